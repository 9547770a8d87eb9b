/*
 * Checks how the main window's settings are read from an ini file and how the backup help document
 * is then looked up. Each test builds its own temporary folder, which is removed when the test
 * ends. The name held in backupHelp is what backupHelpDocument resolves, against the home folder
 * or as a full path, and an empty string means that no document was found.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "shell/logic/MainWindowSettings.h"
#include "data/logic/InstallationSettings.h"
#include "support/TestSupport.h"

using testsupport::writeFile;

TEST(MainWindowSettings, MissingFileGivesNoLinksAndTheHomeFolderHelpDocument)
{
    QTemporaryDir folder;
    // The folder is empty, so the reader works from defaults: empty links, but a file name for the
    // help document.
    const auto settings = shell::readMainWindowSettings(folder.filePath(data::InstallationSettingsFile));
    EXPECT_EQ(settings.upgradesPage, QString());
    EXPECT_EQ(settings.homePage, QString());
    EXPECT_EQ(settings.tableUtility, QString());
    EXPECT_EQ(settings.backupHelp, QStringLiteral("BackupRestoreProcedure.pdf"));
    EXPECT_EQ(shell::backupHelpDocument(settings, folder.path()), QString()); // not there
}

TEST(MainWindowSettings, ReadsTheConfiguredLinksWithoutRegardToCase)
{
    QTemporaryDir folder;
    // Section and keys are in lower or mixed case, and one line has blanks round its equals sign,
    // which must not end up in the value.
    writeFile(folder.filePath(QStringLiteral("korvellone.INI")),
              "[mainwindow]\r\nupgradespage=https://example.org/upgrades\r\n"
              "HomePage = https://example.org\r\nTableUtility=/opt/tables/dtutil\r\n"
              "BackupHelp=Help/Backup.pdf\r\n");
    const auto settings = shell::readMainWindowSettings(folder.filePath(data::InstallationSettingsFile));
    EXPECT_EQ(settings.upgradesPage, QStringLiteral("https://example.org/upgrades"));
    EXPECT_EQ(settings.homePage, QStringLiteral("https://example.org"));
    EXPECT_EQ(settings.tableUtility, QStringLiteral("/opt/tables/dtutil"));
    EXPECT_EQ(settings.backupHelp, QStringLiteral("Help/Backup.pdf"));
}

TEST(MainWindowSettings, HelpDocumentIsFoundInTheHomeFolderOrTakenAsGivenWhenItExists)
{
    QTemporaryDir home;
    writeFile(home.filePath(QStringLiteral("BACKUPRESTOREPROCEDURE.PDF")), "%PDF");
    shell::MainWindowSettings settings;
    settings.backupHelp = QStringLiteral("BackupRestoreProcedure.pdf");
    // The result carries the spelling found on disk, not the one in the setting, so it also opens
    // where file names are case-sensitive.
    EXPECT_EQ(shell::backupHelpDocument(settings, home.path()),
              home.filePath(QStringLiteral("BACKUPRESTOREPROCEDURE.PDF")));
    QTemporaryDir elsewhere;
    writeFile(elsewhere.filePath(QStringLiteral("Backup.pdf")), "%PDF");
    settings.backupHelp = elsewhere.filePath(QStringLiteral("Backup.pdf"));
    EXPECT_EQ(shell::backupHelpDocument(settings, home.path()),
              elsewhere.filePath(QStringLiteral("Backup.pdf")));
    settings.backupHelp = elsewhere.filePath(QStringLiteral("Missing.pdf"));
    EXPECT_EQ(shell::backupHelpDocument(settings, home.path()), QString());
    // An empty setting must give no document, not the home folder's own path.
    settings.backupHelp.clear();
    EXPECT_EQ(shell::backupHelpDocument(settings, home.path()), QString());
}
