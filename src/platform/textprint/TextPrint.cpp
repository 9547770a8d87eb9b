/*
 * Prints a text file by running an external command, and prepares folders that only their owner
 * may enter. The settings read from the INI file are handed by the caller to the print call, which
 * picks the queue for the port, builds the argument list and waits for the launcher. A failed
 * print comes back as false with a message, while a folder that cannot be used is reported by
 * throwing IoError.
 */
#include "platform/textprint/TextPrint.h"

#include "platform/core/IoError.h"
#include "platform/core/Language.h"
#include "platform/core/Launcher.h"
#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <unistd.h>

namespace platform::textprint {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

} // namespace

Settings readSettings(const QString &iniPath)
{
    Settings s;
    const platform::ini::IniFile ini(iniPath);
    const QString section = QStringLiteral("Printers");
    const QString command = ini.readString(section, QStringLiteral("Command")).trimmed();
    // A blank Command keeps the default, since there must be a program to run; a blank queue is
    // stored as it is and later means no "-d".
    if (!command.isEmpty())
        s.command = command;
    s.lpt1 = ini.readString(section, QStringLiteral("LPT1")).trimmed();
    s.lpt2 = ini.readString(section, QStringLiteral("LPT2")).trimmed();
    return s;
}

bool printFile(const QString &file, const QString &port, const Settings &settings, QString *error)
{
    QString queue;
    // The match is exact and case-sensitive, so "lpt1" ends in the error branch.
    if (port == QLatin1String("LPT1"))
        queue = settings.lpt1;
    else if (port == QLatin1String("LPT2"))
        queue = settings.lpt2;
    else {
        if (error)
            *error = QStringLiteral("Unknown printer port %1").arg(port);
        return false;
    }
    QStringList arguments;
    if (!queue.isEmpty())
        arguments << QStringLiteral("-d") << queue;
    arguments << file;
    QString said;
    if (platform::core::launcher().runProgram(settings.command, arguments, QString(), settings.waitMs, &said))
        return true;
    if (error)
        *error =
            platform::core::lang(QStringLiteral("Could not print: "), QStringLiteral("Kon nie druk nie: ")) +
            said;
    return false;
}

QString privateFolder(const QString &parent, const QString &name)
{
    const QString path = platform::core::joinPath(parent, name);
    QFileInfo info(path);
    // exists() follows links and is false for a dangling one, so isSymLink() keeps such a link
    // away from mkdir and leaves it to the refusal below.
    if (!info.exists() && !info.isSymLink()) {
        // mkdir also fails when another process made the folder a moment earlier; that is accepted
        // here and still has to pass the checks below.
        if (!QDir().mkdir(path, kOwnerOnly) && !QFileInfo(path).isDir())
            throw platform::core::IoError(QStringLiteral("The folder cannot be made"), path);
        info = QFileInfo(path);
    }
    if (info.isSymLink() || !info.isDir())
        throw platform::core::IoError(QStringLiteral("Not a folder of the program's own"), path);
    if (info.ownerId() != uint(geteuid()))
        throw platform::core::IoError(QStringLiteral("The folder belongs to another user"), path);
    // Qt repeats the current user's own rights as the User flags, so these are masked out too.
    // What remains is for group or others: 0750 leaves two group flags and is reset to 0700.
    if ((info.permissions() &
         ~(kOwnerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser)) != 0 &&
        !QFile::setPermissions(path, kOwnerOnly))
        throw platform::core::IoError(QStringLiteral("The folder cannot be made private"), path);
    return path;
}

} // namespace platform::textprint
