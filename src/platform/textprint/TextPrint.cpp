#include "platform/textprint/TextPrint.h"

#include "platform/core/Launcher.h"
#include "platform/ini/IniFile.h"

#include <QStringList>

namespace platform::textprint {

Settings readSettings(const QString &iniPath)
{
    Settings s;
    const platform::ini::IniFile ini(iniPath);
    const QString section = QStringLiteral("Printers");
    const QString command = ini.readString(section, QStringLiteral("Command")).trimmed();
    if (!command.isEmpty())
        s.command = command;
    s.lpt1 = ini.readString(section, QStringLiteral("LPT1")).trimmed();
    s.lpt2 = ini.readString(section, QStringLiteral("LPT2")).trimmed();
    return s;
}

bool printFile(const QString &file, const QString &port, const Settings &settings, QString *error)
{
    QString queue;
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
    return platform::core::launcher().startProgram(settings.command, arguments, QString(), error);
}

} // namespace platform::textprint
