#pragma once

// Text files printed on one of the two line-printer ports, each a printer queue of the print
// command (default "lp"): the command runs with "-d QUEUE FILE", or "FILE" alone for the
// default queue, as an argument list and never through a shell.

#include <QString>

namespace platform::textprint {

struct Settings
{
    QString command = QStringLiteral("lp");
    QString lpt1; // queue of "LPT1"; empty: the default queue
    QString lpt2;
};

// Section [Printers] of an INI file: Command, LPT1, LPT2; a missing file or key keeps the default.
Settings readSettings(const QString &iniPath);

// Starts the print command for file on port "LPT1" or "LPT2" without waiting; false with the
// reason in *error when it cannot be started or the port is another.
bool printFile(const QString &file, const QString &port, const Settings &settings, QString *error = nullptr);

} // namespace platform::textprint
