#pragma once

#include <QString>
#include <QStringList>

namespace platform::core {

// Starting other programs and opening documents. Both report failure to the caller (with a
// text in *error when error is not null), who decides whether to show it. Tests replace the
// launcher through setLauncher.
class Launcher
{
public:
    virtual ~Launcher();

    // Starts program without waiting, with arguments passed as a list (never through a
    // shell), in workingDir (the current folder when empty). program is an absolute path or a
    // bare name looked up in the absolute folders of PATH; a relative path is refused, so a
    // program is never taken from a data folder.
    virtual bool startProgram(const QString &program, const QStringList &arguments, const QString &workingDir,
                              QString *error) = 0;

    // Runs program as startProgram starts it and waits for it to end, at most timeoutMs (then
    // it is ended). False with *error when it cannot be started, does not end in time, or ends
    // with an exit status other than 0; the error is then what the program wrote to its error
    // output (or else its standard output), or its exit status when it wrote nothing.
    virtual bool runProgram(const QString &program, const QStringList &arguments, const QString &workingDir,
                            int timeoutMs, QString *error) = 0;

    // Opens a document (a file path) or a URL ("https://...", "mailto:...") with the
    // desktop's default program.
    virtual bool openDocument(const QString &pathOrUrl, QString *error) = 0;
};

// The real launcher: QProcess and QDesktopServices.
class DesktopLauncher : public Launcher
{
public:
    bool startProgram(const QString &program, const QStringList &arguments, const QString &workingDir,
                      QString *error) override;
    // With a desktop, the hourglass is shown while it waits.
    bool runProgram(const QString &program, const QStringList &arguments, const QString &workingDir,
                    int timeoutMs, QString *error) override;
    bool openDocument(const QString &pathOrUrl, QString *error) override;

    // The absolute path startProgram would run for program, or an empty text with the reason.
    static QString resolveProgram(const QString &program, QString *error);
};

// The launcher in use; setLauncher(nullptr) restores the real one. The caller keeps ownership.
Launcher &launcher();
void setLauncher(Launcher *replacement);

} // namespace platform::core
