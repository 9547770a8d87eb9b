// Restores over a payroll that a crash or another workstation left behind.
#include "BackupFixture.h"

#include "shell/logic/OpenPayroll.h"
#include "support/SyncLog.h"

#include "platform/archive/Archive.h"
#include "platform/core/IoError.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QMap>

using namespace backuptest;

namespace {

QList<int> unitsOf(int first, int last)
{
    QList<int> tellers;
    for (int unit = first; unit <= last; ++unit)
        tellers << unit << unit;
    return tellers;
}

QStringList workFilesIn(const QString &folder)
{
    QStringList found;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (isJournalOrLock(name))
            found << name;
    return found;
}

// The payroll's files and folders below it ("" for itself), without lock files.
QStringList treeOf(const QString &folder)
{
    QStringList names{QString()};
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.endsWith(QStringLiteral("-lock")))
            names << QDir(folder).relativeFilePath(path);
    }
    return names;
}

// Every file and folder below folder with its bytes ("/" after a folder's name).
QMap<QString, QByteArray> bytesBelow(const QString &folder)
{
    QMap<QString, QByteArray> found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        if (QFileInfo(path).isDir())
            found.insert(name + QLatin1Char('/'), QByteArray());
        else
            found.insert(name, testsupport::readFile(path));
    }
    return found;
}

} // namespace

TEST(Restore, ARefusedArchiveLeavesThePayrollFolderByteForByte)
{
    const struct
    {
        const char *what;
        std::vector<std::pair<const char *, QByteArray>> entries; // below the payroll's stored path
        std::pair<QByteArray, QByteArray> renamed;
        const char *says;
    } cases[] = {
        {"a folder in the place of a file",
         {{"UNIT1.DB", "table"}, {"Notas.txt/", {}}},
         {},
         "would put a folder in the place of the file"},
        {"a file below a file",
         {{"UNIT1.DB", "table"}, {"Notas.txt/ou.txt", "x"}},
         {},
         "in the place of the file"},
        {"a file in the place of a folder",
         {{"UNIT1.DB", "table"}, {"PDFPayslips", "x"}},
         {},
         "would put a file in the place of the folder"},
        {"only a journal",
         {{"UNIT1.DB-journal", "journal"}},
         {},
         "The archive holds no tables of this payroll"},
        {"no table, only a note", {{"Notas.txt", "nuut"}}, {}, "The archive holds no tables of this payroll"},
        {"a name twice", {{"UNIT1.DB", "a"}, {"UNIT1.D~", "b"}}, {"UNIT1.D~", "UNIT1.DB"}, "twice"},
        {"names that differ only in letter case", {{"UNIT1.DB", "a"}, {"unit1.db", "b"}}, {}, "letter case"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Payroll p;
        commitUnits(p.folder, 1, 2);
        // No process holds them now: a restore that is refused must not make them again.
        for (const QString &name : QDir(p.folder).entryList({QStringLiteral("*-lock")}, QDir::Files))
            ASSERT_TRUE(QFile::remove(QDir(p.folder).filePath(name)));
        const QMap<QString, QByteArray> before = bytesBelow(p.folder);

        const QString stored =
            QDir(shell::archiveRootOf(p.folder)).relativeFilePath(p.folder) + QLatin1Char('/');
        std::vector<QByteArray> names;
        for (const auto &e : c.entries)
            names.push_back(stored.toUtf8() + e.first);
        std::vector<std::pair<const char *, QByteArray>> entries;
        for (size_t i = 0; i < names.size(); ++i)
            entries.emplace_back(names[i].constData(), c.entries[i].second);
        const QString archive = p.program + QStringLiteral("/Payroll.ZIP");
        craftArchive(archive, entries, c.renamed);

        try {
            const QStringList replaced =
                shell::restorePayrollBackup(archive, p.home, QStringLiteral("Payroll"));
            ADD_FAILURE() << "restored " << replaced.size() << " files";
        } catch (const platform::core::IoError &e) {
            EXPECT_TRUE(e.systemText().contains(QString::fromLatin1(c.says))) << e.what();
        }
        EXPECT_EQ(bytesBelow(p.folder), before);
        EXPECT_EQ(QDir(p.home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"Payroll"});
    }
}

TEST(Restore, OverAPayrollACrashLeftHalfCommittedOpensClean)
{
    const quint32 seed = testSeed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    const struct
    {
        const char *what;
        bool byteCopy; // a backup of the crashed folder as earlier versions took it, journals and all
    } cases[] = {{"a backup taken before the crash", false}, {"a byte copy holding the journals", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Payroll p;
        commitUnits(p.folder, 1, 5);
        const shell::AutoBackupResult backup =
            shell::runAutoBackup(p.home, p.program, QStringLiteral("Payroll"));
        ASSERT_TRUE(backup.written) << backup.error.toStdString();
        commitUnits(p.folder, 6, 12);

        // Another workstation dies in the commit of a unit over the three tables.
        Worker crash({QStringLiteral("crash"), p.folder, QString::number(seed)});
        ASSERT_EQ(crash.finish(), -1) << crash.p.readAllStandardError().toStdString();
        const QStringList left = workFilesIn(p.folder);
        ASSERT_EQ(left.filter(QStringLiteral("-journal")).size(), 3) << left.join(' ').toStdString();
        ASSERT_EQ(left.filter(QStringLiteral("-mj")).size(), 1) << left.join(' ').toStdString();

        QString archive = backup.archivePath;
        if (c.byteCopy) {
            archive = p.program + QStringLiteral("/Payroll.ZIP");
            platform::archive::createArchive(archive, QStringLiteral("/"), p.folder);
        }
        shell::restorePayrollBackup(archive, p.home, QStringLiteral("Payroll"));

        EXPECT_EQ(workFilesIn(p.folder), QStringList());
        std::vector<TableState> states;
        for (const QString &table : kTables) {
            states.push_back(readTable(QDir(p.folder).filePath(table)));
            EXPECT_EQ(states.back().integrity, QStringLiteral("ok")) << table.toStdString();
            platform::db::Table t(p.folder, table);
            EXPECT_NO_THROW(t.open()) << table.toStdString();
        }
        if (!c.byteCopy) {
            EXPECT_EQ(states[0].tellers, unitsOf(1, 5));
        }
        EXPECT_EQ(states[0].tellers, states[1].tellers);
        EXPECT_EQ(states[0].tellers, states[2].tellers);
        EXPECT_EQ(testsupport::readFile(p.folder + QStringLiteral("/Notas.txt")), QByteArray("nota"));
    }
}

TEST(Restore, IsRefusedWhileAnotherWorkstationHasThePayrollOpen)
{
    Payroll p;
    commitUnits(p.folder, 1, 3);
    const shell::AutoBackupResult backup = shell::runAutoBackup(p.home, p.program, QStringLiteral("Payroll"));
    ASSERT_TRUE(backup.written) << backup.error.toStdString();
    commitUnits(p.folder, 4, 4);
    {
        Worker open({QStringLiteral("open"), p.folder, QStringLiteral("unit2.db"), QStringLiteral("60000")});
        ASSERT_TRUE(open.waitReady());
        try {
            shell::restorePayrollBackup(backup.archivePath, p.home, QStringLiteral("Payroll"));
            ADD_FAILURE() << "restored over a payroll in use";
        } catch (const platform::core::IoError &e) {
            EXPECT_STREQ(e.what(),
                         "Payroll is open on another workstation. Close it there and restore again.");
        }
        EXPECT_EQ(readTable(p.folder + QStringLiteral("/UNIT1.DB")).tellers, unitsOf(1, 4));
        EXPECT_EQ(QDir(p.home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"Payroll"});
    }
    // Closed there, the restore goes ahead.
    shell::restorePayrollBackup(backup.archivePath, p.home, QStringLiteral("Payroll"));
    EXPECT_EQ(readTable(p.folder + QStringLiteral("/UNIT1.DB")).tellers, unitsOf(1, 3));
}

TEST(Restore, EveryFileAndFolderIsSyncedBeforeTheNewPayrollTakesThePlaceOfTheOld)
{
    Payroll p;
    commitUnits(p.folder, 1, 2);
    const shell::AutoBackupResult backup = shell::runAutoBackup(p.home, p.program, QStringLiteral("Payroll"));
    ASSERT_TRUE(backup.written) << backup.error.toStdString();
    // Files the archive does not hold are kept: a table, a note and a folder of its own.
    testsupport::writeFile(p.folder + QStringLiteral("/Nuut.txt"), "bly");
    testsupport::writeFile(p.folder + QStringLiteral("/Ekstra/Lys.txt"), "bly ook");
    platform::db::TableFiles::copy(p.folder, QStringLiteral("UNIT1.DB"), p.folder,
                                   QStringLiteral("EKSTRA.DB"));

    const QString home = QFileInfo(p.home).canonicalFilePath();
    const QString stored =
        QDir(QStringLiteral("/")).relativeFilePath(QFileInfo(p.folder).canonicalFilePath());
    testsupport::SyncLog log;
    shell::restorePayrollBackup(backup.archivePath, p.home, QStringLiteral("Payroll"));
    const QStringList synced = log.paths();

    // The staged payroll, home/.restore-XXXXXX/<its path below the root>, as the syncs name it.
    QString staged;
    for (const QString &path : synced)
        if (path.startsWith(home + QStringLiteral("/.restore-")) &&
            path.endsWith(QLatin1Char('/') + stored) &&
            path.count(QLatin1Char('/')) ==
                home.count(QLatin1Char('/')) + 1 + stored.count(QLatin1Char('/')) + 1)
            staged = path;
    ASSERT_FALSE(staged.isEmpty()) << "the staged payroll was not synced: " << synced.join(' ').toStdString();
    const qsizetype folderSynced = synced.lastIndexOf(staged);

    const QStringList tree = treeOf(p.folder);
    EXPECT_TRUE(tree.contains(QStringLiteral("Ekstra/Lys.txt")) &&
                tree.contains(QStringLiteral("EKSTRA.DB")));
    for (const QString &name : tree) {
        const QString path = name.isEmpty() ? staged : staged + QLatin1Char('/') + name;
        const qsizetype at = synced.lastIndexOf(path);
        EXPECT_GE(at, 0) << name.toStdString() << " was not synced before the swap";
        EXPECT_LE(at, folderSynced) << name.toStdString();
    }
    EXPECT_GT(synced.lastIndexOf(home), folderSynced);
}
