#include "shell/logic/MainWindowSettings.h"

#include <QDir>

#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"

namespace shell {

MainWindowSettings readMainWindowSettings(const QString &iniPath)
{
    const platform::ini::IniFile ini(iniPath);
    const QString section = QStringLiteral("MainWindow");
    MainWindowSettings settings;
    settings.upgradesPage = ini.readString(section, QStringLiteral("UpgradesPage"));
    settings.homePage = ini.readString(section, QStringLiteral("HomePage"));
    settings.backupHelp =
        ini.readString(section, QStringLiteral("BackupHelp"), QStringLiteral("BackupRestoreProcedure.pdf"));
    settings.tableUtility = ini.readString(section, QStringLiteral("TableUtility"));
    return settings;
}

QString backupHelpDocument(const MainWindowSettings &settings, const QString &homeFolder)
{
    if (settings.backupHelp.isEmpty())
        return QString();
    if (QDir::isAbsolutePath(settings.backupHelp))
        return settings.backupHelp;
    return platform::core::entryPath(homeFolder, settings.backupHelp);
}

} // namespace shell
