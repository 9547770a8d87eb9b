#include <gtest/gtest.h>

#include "platform/core/WorkFolder.h"
#include "support/QtPrint.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

using namespace platform::core;

namespace {

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(WorkFolder, IsHiddenBesideItsParentsFilesAndGoesWithWhatItHolds)
{
    QTemporaryDir parent;
    QString path;
    {
        WorkFolder work(parent.path(), QStringLiteral("backup"));
        path = work.path();
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(parent.path()).absoluteFilePath());
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QLatin1String(".backup-")));
        testsupport::writeFile(work.filePath(QStringLiteral("tables/FIRMA.DB")), "copy");
        EXPECT_EQ(entriesOf(parent.path()), QStringList{QFileInfo(path).fileName()});
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(entriesOf(parent.path()), QStringList());
}

TEST(WorkFolder, OnlyTheFoldersNoLiveProcessHoldsAreRemovedAsAbandoned)
{
    QTemporaryDir parent;
    auto held = std::make_unique<WorkFolder>(parent.path(), QStringLiteral("backup"));
    testsupport::writeFile(held->filePath(QStringLiteral("PAYROLL.ZIP")), "half an archive");
    const QString heldName = QFileInfo(held->path()).fileName();
    // Left by processes that died: one with its lock file, one killed before it had one.
    testsupport::writeFile(parent.filePath(QStringLiteral(".backup-dead01/.held")), QByteArray());
    testsupport::writeFile(parent.filePath(QStringLiteral(".backup-dead01/tables/BSTAAT.DB")), "pay");
    QDir(parent.path()).mkdir(QStringLiteral(".backup-dead02"));
    // Not work folders: no lock file but something in it, another kind, a file of the name.
    testsupport::writeFile(parent.filePath(QStringLiteral(".backup-other/notes.txt")), "mine");
    testsupport::writeFile(parent.filePath(QStringLiteral(".restore-dead03/.held")), QByteArray());
    testsupport::writeFile(parent.filePath(QStringLiteral(".backup-file")), "a file");

    QStringList removed = removeAbandonedWorkFolders(parent.path(), QStringLiteral("backup"));
    removed.sort();
    EXPECT_EQ(removed, (QStringList{QStringLiteral(".backup-dead01"), QStringLiteral(".backup-dead02")}));
    QStringList expected{QStringLiteral(".backup-file"), QStringLiteral(".backup-other"), heldName,
                         QStringLiteral(".restore-dead03")};
    expected.sort();
    EXPECT_EQ(entriesOf(parent.path()), expected);
    EXPECT_EQ(testsupport::readFile(held->filePath(QStringLiteral("PAYROLL.ZIP"))),
              QByteArray("half an archive"));

    // Let go, it goes itself: nothing is left for a sweep.
    const QString path = held->path();
    held.reset();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(removeAbandonedWorkFolders(parent.path(), QStringLiteral("backup")), QStringList());
}
