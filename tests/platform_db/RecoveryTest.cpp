// Table files as a crash, another workstation or a damaged disk leaves them.
#include "DbTestSupport.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/db/WideChange.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform::db;
using namespace dbtest;

namespace {

const QByteArray kJournalMagic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);

void fillLeave(const QString &folder, int records, const QString &name = "LEAVE.DB")
{
    Table t(folder, name);
    t.open();
    Transaction tx(folder, {name});
    for (int i = 1; i <= records; ++i) {
        t.append();
        t.fieldByName("KlokNr").setAsInteger(i);
        t.fieldByName("BV").setAsFloat(1);
        t.post();
    }
    tx.commit();
}

QList<double> bvValues(const QString &folder)
{
    Table t(folder, "LEAVE.DB");
    t.open();
    QList<double> values;
    for (t.first(); !t.eof(); t.next())
        values << t.fieldByName("BV").asFloat();
    return values;
}

QStringList superJournals(const QString &folder)
{
    return QDir(folder).entryList({"*-mj*"}, QDir::Files | QDir::Hidden);
}

class LockWait
{
public:
    explicit LockWait(int ms) { Database::setLockWait(ms); }
    ~LockWait() { Database::setLockWait(10000); }
};

} // namespace

TEST(LayoutReadTest, FailuresSayWhatHappened)
{
    Folder f;
    f.create(leaveLayout());
    fillLeave(f.path(), 3000);
    const QString path = TableFiles::find(f.path(), "LEAVE.DB");
    {
        // Another connection writes the file: a lock error with the wait, not "not ours".
        LockWait wait(300);
        sqlite3 *other = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        try {
            TableFiles::readLayout(f.path(), "LEAVE.DB");
            ADD_FAILURE() << "read the layout under another's exclusive lock";
        } catch (const LockTimeout &e) {
            EXPECT_TRUE(e.text().contains("gave up waiting after 0.3 s")) << e.what();
        }
        Table t(f.path(), "LEAVE.DB");
        EXPECT_THROW(t.open(), LockTimeout);
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    const QByteArray whole = testsupport::readFile(path);
    struct Case
    {
        const char *what;
        qsizetype keep;
        const char *says;
    } cases[] = {{"cut in half", whole.size() / 2, "damaged"}, {"cut to 200 bytes", 200, "cut short"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::writeFile(path, whole.left(c.keep));
        try {
            TableFiles::readLayout(f.path(), "LEAVE.DB");
            ADD_FAILURE() << "read the layout of a damaged file";
        } catch (const TableDamaged &e) {
            EXPECT_TRUE(e.text().contains(c.says)) << e.what();
            EXPECT_TRUE(e.text().contains("LEAVE.DB")) << e.what();
        }
        Table t(f.path(), "LEAVE.DB");
        EXPECT_THROW(t.open(), TableDamaged);
    }
}

TEST(LayoutReadTest, InterruptedWriteIsRolledBackWhereWritableAndNamedWhereNot)
{
    Folder f;
    f.create(leaveLayout());
    fillLeave(f.path(), 3000);
    const QString path = TableFiles::find(f.path(), "LEAVE.DB");
    {
        // A write whose pages reached the file, cut off by a crash: a hot journal.
        Worker w({"spill", f.path(), "LEAVE.DB"});
        w.waitReady();
        w.p.kill();
        w.p.waitForFinished();
    }
    ASSERT_TRUE(testsupport::readFile(path + "-journal").startsWith(kJournalMagic));

    // Where neither file nor folder can be written, the journal cannot be rolled back. Root may
    // write anyway, so the worker then runs as nobody.
    QStringList through;
    if (::geteuid() == 0) {
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (setpriv.isEmpty())
            GTEST_SKIP() << "no setpriv to read the folder as another user";
        through = {setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    const QByteArray folder = QFile::encodeName(f.path());
    for (const QString &file : {path, path + "-journal"})
        ::chmod(QFile::encodeName(file).constData(), 0444);
    ::chmod(folder.constData(), 0555);
    Worker reader({"layout", f.path(), "LEAVE.DB"}, -1, through);
    const int exit = reader.finish();
    const QString said = reader.errors();
    ::chmod(folder.constData(), 0755);
    for (const QString &file : {path, path + "-journal"})
        ::chmod(QFile::encodeName(file).constData(), 0644);
    EXPECT_EQ(exit, 1) << said.toStdString();
    EXPECT_TRUE(said.contains("interrupted write")) << said.toStdString();
    EXPECT_TRUE(said.contains("read-only")) << said.toStdString();
    EXPECT_TRUE(said.contains("LEAVE.DB")) << said.toStdString();

    // Where it can be written, reading the layout rolls the interrupted write back.
    EXPECT_EQ(TableFiles::readLayout(f.path(), "LEAVE.DB").fields.size(), 4);
    EXPECT_FALSE(QFile::exists(path + "-journal"));
    EXPECT_EQ(bvValues(f.path()), QList<double>(3000, 1.0));
    EXPECT_EQ(integrity(path), "ok");
}

TEST(SuperJournalTest, OrphansGoWhenTheFolderIsOpenedAndThoseInUseStay)
{
    Folder f;
    f.create(leaveLayout());
    TableLayout second = leaveLayout();
    second.fileName = "LEAVE2.DB";
    f.create(second);
    fillLeave(f.path(), 1);
    fillLeave(f.path(), 1, "LEAVE2.DB");
    {
        // Killed at the commit point of a transaction over both tables: both journals are hot and
        // name the super-journal.
        Worker w({"crash-commit", f.path(), "LEAVE.DB", "LEAVE2.DB"});
        w.p.waitForFinished(60000);
        ASSERT_EQ(w.p.exitStatus(), QProcess::CrashExit) << w.errors().toStdString();
    }
    const QStringList live = superJournals(f.path());
    ASSERT_EQ(live.size(), 1);
    const QDir dir(f.path());
    // Left over by earlier crashes, named as SQLite names them but by no journal.
    const QString suffix = live[0].right(2) == "00" ? "01" : "00";
    testsupport::writeFile(dir.filePath(live[0].chopped(2) + suffix),
                           testsupport::readFile(dir.filePath(live[0])));
    testsupport::writeFile(dir.filePath("LEAVE2.DB" + live[0].mid(8).chopped(2) + suffix), QByteArray());
    // A file named like one but not quite is no super-journal.
    testsupport::writeFile(dir.filePath("NOTES-mj.TXT"), "kept");

    Database::forFolder(f.path());
    EXPECT_EQ(superJournals(f.path()), QStringList({live[0], "NOTES-mj.TXT"}));

    // Opening the tables rolls the transaction back in both, as one.
    for (const char *name : {"LEAVE.DB", "LEAVE2.DB"}) {
        Table t(f.path(), name);
        t.open();
        EXPECT_EQ(column(t, "KlokNr"), QList<int>({1})) << name;
        EXPECT_EQ(integrity(TableFiles::find(f.path(), name)), "ok") << name;
    }
    EXPECT_EQ(superJournals(f.path()), QStringList({"NOTES-mj.TXT"}));

    // One of a transaction still writing its table stays, even before its journals name it.
    const QString pending = dir.filePath("LEAVE.DB-mj123456978");
    {
        Worker holder({"hold", f.path(), "LEAVE.DB", "60000"});
        holder.waitReady();
        testsupport::writeFile(pending, QFile::encodeName(dir.filePath("LEAVE.DB-journal")) + '\0');
        Database::forFolder(f.path());
        EXPECT_TRUE(QFile::exists(pending));
    }
    Database::forFolder(f.path());
    EXPECT_FALSE(QFile::exists(pending));
}

TEST(SuperJournalTest, AnOrphanWithoutAnyJournalGoesAtTheNextTidyOfAFolderAlreadyOpen)
{
    // A commit killed after its tables' journals were gone and before its super-journal was.
    Folder f;
    f.create(leaveLayout());
    fillLeave(f.path(), 1);
    const std::shared_ptr<Database> open = Database::forFolder(f.path());
    const QString orphan = QDir(f.path()).filePath("LEAVE.DB-mj0A1B2C9D4");
    testsupport::writeFile(orphan, QFile::encodeName(QDir(f.path()).filePath("LEAVE.DB-journal")) + '\0');
    Database::tidyJournals(f.path());
    EXPECT_FALSE(QFile::exists(orphan));
}

TEST(CrashLeftoversTest, TheOpeningAfterAKilledUnitOfWorkLeavesNoJournalAndEveryUnitWholeOrNotAtAll)
{
    const quint32 seed = qEnvironmentVariableIsSet("KORVEL_TEST_SEED")
                             ? qEnvironmentVariable("KORVEL_TEST_SEED").toUInt()
                             : QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "seed " << seed << " (set KORVEL_TEST_SEED to repeat)");
    QRandomGenerator rng(seed);
    Folder f;
    const QStringList tables{"LEAVE1.DB", "LEAVE2.DB", "LEAVE3.DB"};
    for (const QString &name : tables) {
        TableLayout l = leaveLayout();
        l.fileName = name;
        f.create(l);
    }
    auto leftOver = [&] {
        QStringList found;
        for (const QString &name : QDir(f.path()).entryList(QDir::Files | QDir::Hidden))
            if (name.endsWith("-journal") || name.contains("-mj"))
                found << name;
        return found;
    };
    constexpr int kKills = 40;
    int withJournals = 0, notHot = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(testing::Message() << "kill " << kill);
        {
            Worker w({"units", f.path(), tables[0], tables[1], tables[2]});
            w.waitReady();
            QThread::usleep(1000 + rng.bounded(40000u));
            w.p.kill(); // SIGKILL
            w.p.waitForFinished(10000);
        }
        const QStringList left = leftOver();
        if (!left.isEmpty())
            ++withJournals;
        for (const QString &name : left.filter("-journal"))
            if (testsupport::readFile(QDir(f.path()).filePath(name)).left(8) != kJournalMagic)
                ++notHot;

        // The opening of the folder: nothing of the crash is left, and each unit is in all three
        // tables or in none.
        EXPECT_TRUE(resumeWideChanges(f.path()).isEmpty());
        ASSERT_EQ(leftOver(), QStringList()) << "left before the opening: " << left.join(' ').toStdString();
        QList<QList<int>> units;
        for (const QString &name : tables) {
            EXPECT_EQ(integrity(TableFiles::find(f.path(), name)), "ok") << name.toStdString();
            Table t(f.path(), name);
            t.open();
            units << column(t, "KlokNr");
        }
        ASSERT_EQ(units[0], units[1]);
        ASSERT_EQ(units[0], units[2]);
    }
    std::printf("%d units of work over three tables killed: %d left journals or super-journals (%d journals "
                "that were not hot), none left after the opening\n",
                kKills, withJournals, notHot);
    EXPECT_GT(withJournals, kKills / 4) << "too few kills fell inside a unit of work";
}
