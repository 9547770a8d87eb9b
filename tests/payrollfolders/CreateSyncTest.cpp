// A new payroll reaches the disk before it is listed: a power cut after the rename must never
// leave a payroll of empty files.
#include "TemplateHome.h"
#include "support/SyncLog.h"

#include "shell/logic/PayrollFolders.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(CreatePayroll, EveryCopyAndItsFolderAreSyncedBeforeTheFolderIsRenamedIntoPlace)
{
    fixture::TemplateHome home;
    const QString homePath = QFileInfo(home.path()).canonicalFilePath();
    testsupport::SyncLog log;
    ASSERT_TRUE(shell::createPayroll(home.path(),
                                     {.name = QStringLiteral("LONE2005"),
                                      .password = QStringLiteral("Geheim7"),
                                      .userName = QStringLiteral("Jan Smit"),
                                      .begin = QDate(2026, 3, 1),
                                      .end = QDate(2026, 3, 31)},
                                     {}, false));
    const QStringList synced = log.paths();

    // The hidden folder it was built in, as the syncs name it.
    QString hidden;
    for (const QString &path : synced)
        if (path.startsWith(homePath + QStringLiteral("/.LONE2005.new-")))
            hidden = path.section(QLatin1Char('/'), 0, homePath.count(QLatin1Char('/')) + 1);
    ASSERT_FALSE(hidden.isEmpty()) << "no file of the new payroll was synced";
    const qsizetype folderSynced = synced.lastIndexOf(hidden);
    EXPECT_GE(folderSynced, 0) << "the folder's entries were not synced before the rename";

    const QStringList files =
        QDir(home.filePath(QStringLiteral("LONE2005"))).entryList(QDir::Files | QDir::Hidden);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &file : files) {
        if (file.endsWith(QStringLiteral("-lock")))
            continue; // the engine's empty lock files hold nothing to lose
        const qsizetype at = synced.lastIndexOf(hidden + QLatin1Char('/') + file);
        EXPECT_GE(at, 0) << file.toStdString() << " was not synced before the rename";
        EXPECT_LT(at, folderSynced) << file.toStdString();
    }
    // And the rename itself.
    EXPECT_GT(synced.lastIndexOf(homePath), folderSynced);
}
