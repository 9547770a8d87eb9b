/*
 * Reads the main window's link settings from an ini file and turns the configured help name into
 * the path of an existing file, or an empty string.
 */
#include "shell/logic/MainWindowSettings.h"

#include <QDir>
#include <QFileInfo>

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
    // An empty setting ends here, before it could be joined to the home folder as a name.
    if (settings.backupHelp.isEmpty())
        return QString();
    const QString document = QDir::isAbsolutePath(settings.backupHelp)
                                 ? settings.backupHelp
                                 : platform::core::entryPath(homeFolder, settings.backupHelp);
    // isFile is false for a folder as well as for a missing path, so neither is returned.
    return QFileInfo(document).isFile() ? document : QString();
}

} // namespace shell
