// What a backup leaves beside its archives: nothing, whether it was killed half-way or found a
// damaged table.
#include "BackupFixture.h"

#include "shell/logic/Backup.h"
#include "shell/logic/OpenPayroll.h"
#include "support/DamagedTable.h"

#include "platform/archive/Archive.h"
#include "platform/db/Errors.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace backuptest;

namespace {

const QString kPayroll = QStringLiteral("Payroll");

// What the program folder may hold after backups of the payroll.
bool isBackupsOwn(const QString &name)
{
    static const QRegularExpression own(QStringLiteral(
        "^Payroll(_[1-8])?\\.ZIP$|^Payroll_autobk_[0-9]+\\.zip$|^SendData\\.inf$|^Autobackup\\.ini$"));
    return own.match(name).hasMatch();
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

qint64 bytesBelow(const QString &path)
{
    if (!QFileInfo(path).isDir())
        return QFileInfo(path).size();
    qint64 bytes = 0;
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        bytes += QFileInfo(it.next()).size();
    return bytes;
}

// Records in every table at once, in one unit of work.
void fillTables(const QString &folder, int records)
{
    std::vector<std::unique_ptr<platform::db::Table>> tables;
    for (const QString &name : kTables) {
        tables.push_back(std::make_unique<platform::db::Table>(folder, name));
        tables.back()->open();
    }
    platform::db::Transaction tx(folder, kTables);
    for (auto &t : tables)
        for (int r = 1; r <= records; ++r) {
            t->append();
            t->fieldByName(QStringLiteral("Teller")).setAsInteger(r);
            t->fieldByName(QStringLiteral("Tekst"))
                .setAsString(QString(200, QLatin1Char('a' + char(r % 26))));
            t->post();
        }
    tx.commit();
}

} // namespace

TEST(BackupLeftovers, BackupsKilledAtRandomMomentsLeaveNothingOnceTheNextOneHasRun)
{
    const quint32 seed = testSeed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    QRandomGenerator rng(seed);
    Payroll p;
    fillTables(p.folder, 12000); // some megabytes, so that a backup takes a while

    auto backup = [&](const char *kind) {
        return std::make_unique<Worker>(
            QStringList{QStringLiteral("backup"), p.home, p.program, kPayroll, QString::fromLatin1(kind)});
    };
    // How long a whole backup takes here: the kills fall anywhere in it.
    qint64 whole = 0;
    {
        auto w = backup("wizard");
        ASSERT_TRUE(w->waitReady());
        QElapsedTimer timer;
        timer.start();
        ASSERT_EQ(w->finish(), 0);
        whole = timer.elapsed();
    }

    constexpr int kKills = 20;
    int midway = 0, leftovers = 0;
    qint64 mostBytes = 0;
    for (int i = 0; i < kKills; ++i) {
        auto w = backup(i % 2 == 0 ? "wizard" : "auto");
        ASSERT_TRUE(w->waitReady());
        QThread::msleep(rng.bounded(quint32(whole) + 1));
        if (w->running()) {
            w->p.kill(); // SIGKILL
            ++midway;
        }
        w->p.waitForFinished(10000);
        // Each backup removed what the killed ones before it left: only the last one's is here.
        QStringList left;
        qint64 bytes = 0;
        for (const QString &name : entriesOf(p.program))
            if (!isBackupsOwn(name)) {
                left << name;
                bytes += bytesBelow(QDir(p.program).filePath(name));
            }
        EXPECT_LE(left.size(), 1) << "after kill " << i + 1 << ": " << left.join(' ').toStdString();
        leftovers += left.isEmpty() ? 0 : 1;
        mostBytes = std::max(mostBytes, bytes);
    }
    std::printf("%d backups (%lld ms each when whole) killed at random, %d of them half-way: %d left a work "
                "folder (at most %lld bytes), each removed by the next backup\n",
                kKills, static_cast<long long>(whole), midway, leftovers, static_cast<long long>(mostBytes));
    EXPECT_GT(midway, kKills / 2);
    EXPECT_GT(leftovers, 0) << "no kill fell inside a backup";

    // One clean backup of each kind, and only the archives are left, each of them whole.
    shell::backupPayroll(p.home, p.program, kPayroll, QString());
    const shell::AutoBackupResult automatic = shell::runAutoBackup(p.home, p.program, kPayroll);
    ASSERT_TRUE(automatic.written) << automatic.error.toStdString();
    const QString table =
        QDir(shell::archiveRootOf(p.folder)).relativeFilePath(p.folder) + QStringLiteral("/UNIT1.DB");
    for (const QString &name : entriesOf(p.program)) {
        EXPECT_TRUE(isBackupsOwn(name)) << name.toStdString();
        if (!name.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive))
            continue;
        QStringList names;
        for (const platform::archive::Entry &e :
             platform::archive::listEntries(QDir(p.program).filePath(name)))
            names << e.name;
        EXPECT_TRUE(names.contains(table)) << name.toStdString();
    }
}

TEST(BackupLeftovers, ADamagedTableStopsTheBackupWithItsNameAndTheEarlierArchiveStays)
{
    const struct
    {
        const char *what;
        std::function<void(const QString &table)> damage;
    } cases[] = {
        {"a page of records", [](const QString &t) { ASSERT_GT(testsupport::damageARecordPage(t), 0); }},
        {"the file's header",
         [](const QString &t) {
             QFile f(t);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.seek(16); // the page size: 7 is none
             f.write(QByteArray("\x00\x07", 2));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Payroll p;
        fillTables(p.folder, 400);
        const QString earlier = shell::backupPayroll(p.home, p.program, kPayroll, QString());
        const shell::AutoBackupResult earlierAuto = shell::runAutoBackup(p.home, p.program, kPayroll);
        ASSERT_TRUE(earlierAuto.written) << earlierAuto.error.toStdString();
        const QByteArray archived = testsupport::readFile(earlier);
        const QStringList before = entriesOf(p.program);
        c.damage(platform::db::TableFiles::find(p.folder, QStringLiteral("UNIT2.DB")));

        try {
            shell::backupPayroll(p.home, p.program, kPayroll, QString());
            ADD_FAILURE() << "backed up a damaged table";
        } catch (const platform::db::TableDamaged &e) {
            EXPECT_STREQ(e.what(), "Table UNIT2 is damaged; the backup was not made: run the table check");
        }
        const shell::AutoBackupResult automatic = shell::runAutoBackup(p.home, p.program, kPayroll);
        EXPECT_FALSE(automatic.written);
        EXPECT_EQ(automatic.error,
                  QStringLiteral("Table UNIT2 is damaged; the backup was not made: run the table check"));

        EXPECT_EQ(testsupport::readFile(earlier), archived);
        EXPECT_EQ(entriesOf(p.program), before);
        EXPECT_FALSE(QFileInfo::exists(p.program + QStringLiteral("/Payroll_1.ZIP")));
    }
}
