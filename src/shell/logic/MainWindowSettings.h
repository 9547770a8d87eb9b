#pragma once

#include <QString>

#include "data/logic/InstallationSettings.h"

namespace shell {

// The installation's settings for the main window's outside links, from the section
// [MainWindow] of KorvelLone.ini in the program folder. An empty value means the command
// has nothing to open or start and does nothing.
struct MainWindowSettings
{
    QString upgradesPage; // UpgradesPage: the maker's upgrades page ("Check for Updates")
    QString homePage;     // HomePage: the maker's home page, shown on the start screen
    QString backupHelp;   // BackupHelp: the backup help document; a relative name is in the home folder
    QString tableUtility; // TableUtility: absolute path of the table utility ("&Rebuild corrupt data")
};

// Reads the settings from `iniPath`; a missing file or key gives the defaults: no pages, no
// table utility and the help document "BackupRestoreProcedure.pdf".
MainWindowSettings readMainWindowSettings(const QString &iniPath);

// The help document to open: `backupHelp` itself when absolute, else that name in
// `homeFolder` (found without regard to letter case); empty when no such file exists.
QString backupHelpDocument(const MainWindowSettings &settings, const QString &homeFolder);

} // namespace shell
