/*
 * Checks a program, folder or document first, so that a failure names what is missing, and only
 * then hands it to QProcess or QDesktopServices. startProgram and runProgram share
 * preparedProcess, which resolves the program and sets up the process; the first then detaches it,
 * the second waits and reads how it ended. openDocument turns its text into a URL instead.
 * Failures go through fail, which accepts a null error pointer. Callers reach all this through
 * launcher(), which prefers a replacement set earlier over its own static instance.
 */
#include "platform/core/Launcher.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QUrl>

#include <memory>

namespace platform::core {

namespace {

// Not owned: whoever sets a replacement must call setLauncher(nullptr) before destroying it, or
// launcher() returns a dangling reference.
Launcher *replacementLauncher = nullptr;

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

bool isRunnable(const QFileInfo &info)
{
    return info.isFile() && info.isExecutable();
}

// "https://x", "mailto:x" and "file:///x" are URLs; "C:\x" and plain paths are not.
bool looksLikeUrl(const QString &text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // No colon gives -1 and a drive letter puts it at 1, so both fall out here; "mailto:x" has it
    // at 6.
    if (colon < 2)
        return false;
    const QUrl url(text, QUrl::StrictMode);
    // The scheme must reach exactly to the first colon. In "notes/a:b" the colon belongs to the
    // path and the scheme is empty, so the text counts as a file.
    return url.isValid() && url.scheme().size() == colon;
}

} // namespace

Launcher::~Launcher() = default;

QString DesktopLauncher::resolveProgram(const QString &program, QString *error)
{
    if (program.trimmed().isEmpty()) {
        fail(error, QStringLiteral("No program is configured"));
        return QString();
    }
    if (QDir::isAbsolutePath(program)) {
        if (!isRunnable(QFileInfo(program))) {
            fail(error,
                 QStringLiteral("Program not found or not executable: ") + QDir::toNativeSeparators(program));
            return QString();
        }
        return program;
    }
    // Both kinds of slash are refused on every platform, so only a bare name goes on to the
    // search.
    if (program.contains(QLatin1Char('/')) || program.contains(QLatin1Char('\\'))) {
        fail(error, QStringLiteral("Program path is not absolute: ") + program);
        return QString();
    }
    const QStringList folders = qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString &folder : folders) {
        // An entry such as "." would make the result depend on the current folder. Among the
        // remaining folders the first with a runnable file wins.
        if (!QDir::isAbsolutePath(folder))
            continue;
        const QFileInfo candidate(QDir(folder).filePath(program));
        if (isRunnable(candidate))
            return candidate.absoluteFilePath();
    }
    fail(error, QStringLiteral("Program not found: ") + program);
    return QString();
}

namespace {

// The process that runs program in workingDir, or nullptr with *error when the program or the
// folder is not there.
std::unique_ptr<QProcess> preparedProcess(const QString &program, const QStringList &arguments,
                                          const QString &workingDir, QString *error)
{
    const QString path = DesktopLauncher::resolveProgram(program, error);
    // resolveProgram has already put the reason in *error.
    if (path.isEmpty())
        return nullptr;
    if (!workingDir.isEmpty() && !QFileInfo(workingDir).isDir()) {
        fail(error, QStringLiteral("Folder not found: ") + QDir::toNativeSeparators(workingDir));
        return nullptr;
    }
    auto process = std::make_unique<QProcess>();
    process->setProgram(path);
    process->setArguments(arguments);
    if (!workingDir.isEmpty())
        process->setWorkingDirectory(workingDir);
    // The program reads end of file at once instead of waiting for input that nobody will give.
    process->setStandardInputFile(QProcess::nullDevice());
    return process;
}

} // namespace

bool DesktopLauncher::startProgram(const QString &program, const QStringList &arguments,
                                   const QString &workingDir, QString *error)
{
    const std::unique_ptr<QProcess> process = preparedProcess(program, arguments, workingDir, error);
    if (!process)
        return false;
    // A detached program lives on after this QProcess is destroyed at the return. Success says
    // only that it started, not how it ends.
    if (!process->startDetached())
        return fail(error, process->errorString());
    return true;
}

bool DesktopLauncher::runProgram(const QString &program, const QStringList &arguments,
                                 const QString &workingDir, int timeoutMs, QString *error)
{
    const std::unique_ptr<QProcess> started = preparedProcess(program, arguments, workingDir, error);
    if (!started)
        return false;
    QProcess &process = *started;
    const QString name = QFileInfo(process.program()).fileName();
    // The cursor belongs to QGuiApplication; in a console program the wait goes on without it.
    const bool desktop = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    if (desktop)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // Override cursors stack, so the one set above needs exactly one restore. The guard gives it
    // on each return below, failures included.
    const auto restoreCursor = qScopeGuard([desktop] {
        if (desktop)
            QGuiApplication::restoreOverrideCursor();
    });
    process.start();
    if (!process.waitForStarted(timeoutMs))
        return fail(error, process.errorString());
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // kill() does not wait for the end, so this gives the process up to a second to go before
        // its QProcess is destroyed.
        process.waitForFinished(1000);
        // Three significant digits keep the time short: 1500 ms reads "1.5" and 2000 ms reads "2".
        return fail(
            error,
            QStringLiteral("%1 did not end within %2 seconds").arg(name).arg(timeoutMs / 1000.0, 0, 'g', 3));
    }
    // Tested before the exit code, which means nothing after a crash.
    if (process.exitStatus() == QProcess::CrashExit)
        return fail(error, QStringLiteral("%1 ended abnormally").arg(name));
    if (process.exitCode() == 0)
        return true;
    QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (said.isEmpty())
        said = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    if (said.isEmpty())
        said = QStringLiteral("%1 ended with exit status %2").arg(name).arg(process.exitCode());
    return fail(error, said);
}

bool DesktopLauncher::openDocument(const QString &pathOrUrl, QString *error)
{
    if (pathOrUrl.trimmed().isEmpty())
        return fail(error, QStringLiteral("No document given"));
    QUrl url;
    if (looksLikeUrl(pathOrUrl)) {
        url = QUrl(pathOrUrl, QUrl::StrictMode);
    } else {
        const QFileInfo info(pathOrUrl);
        if (!info.exists())
            return fail(error, QStringLiteral("File not found: ") + QDir::toNativeSeparators(pathOrUrl));
        // The URL needs an absolute path; a relative one is taken from the current folder, as the
        // existence check above took it.
        url = QUrl::fromLocalFile(info.absoluteFilePath());
    }
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return fail(error, QStringLiteral("No desktop to open ") + pathOrUrl);
    if (!QDesktopServices::openUrl(url))
        return fail(error, QStringLiteral("No program could open ") + pathOrUrl);
    return true;
}

Launcher &launcher()
{
    static DesktopLauncher desktop;
    return replacementLauncher ? *replacementLauncher : desktop;
}

void setLauncher(Launcher *replacement)
{
    replacementLauncher = replacement;
}

} // namespace platform::core
