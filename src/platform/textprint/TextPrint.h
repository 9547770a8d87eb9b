#pragma once

// Text files printed on one of the two line-printer ports, each a printer queue of the print
// command (default "lp"): the command runs with "-d QUEUE FILE", or "FILE" alone for the
// default queue, as an argument list and never through a shell, and is waited for.

#include <QString>

namespace platform::textprint {

// How long the print command is waited for: as long as a table lock is.
inline constexpr int kPrintWaitMs = 10000;

struct Settings
{
    QString command = QStringLiteral("lp");
    QString lpt1; // queue of "LPT1"; empty: the default queue
    QString lpt2;
    int waitMs = kPrintWaitMs;
};

// Section [Printers] of an INI file: Command, LPT1, LPT2; a missing file or key keeps the default.
Settings readSettings(const QString &iniPath);

// Runs the print command for file on port "LPT1" or "LPT2" and waits for it to end (it has then
// taken the file). False with the reason in *error when the port is another, or when the command
// cannot be started, does not end in time or fails: "Could not print: " ("Kon nie druk nie: ")
// and the command's own message.
bool printFile(const QString &file, const QString &port, const Settings &settings, QString *error = nullptr);

// parent/name, a folder for the program's own use that only its owner may enter (mode 0700):
// made when missing; an existing one is tightened to 0700. Throws platform::core::IoError when it
// cannot be made, or is a link, not a folder or another user's.
QString privateFolder(const QString &parent, const QString &name);

} // namespace platform::textprint
