// Several workstations on one payroll folder: other processes are real processes.
#include "DbTestSupport.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <functional>

#include <sqlite3.h>

using namespace platform::db;
using namespace dbtest;

namespace {

// What the program's event loop does between user actions: pending reads end.
void idle()
{
    QCoreApplication::processEvents();
}

class MultiProcessTest : public ::testing::Test
{
protected:
    Folder f;
    void SetUp() override
    {
        f.create(leaveLayout());
        Database::setLockWait(10000);
    }
    void TearDown() override { Database::setLockWait(10000); }
};

} // namespace

TEST_F(MultiProcessTest, ConcurrentPostsLoseNoRecord)
{
    Worker w1({"append", f.path(), "LEAVE.DB", "1000", "150"});
    Worker w2({"append", f.path(), "leave.db", "2000", "150"});
    {
        Table t(f.path(), "LEAVE.DB");
        t.open();
        for (int i = 0; i < 150; ++i) {
            t.append();
            t.fieldByName("KlokNr").setAsInteger(3000 + i);
            t.post();
            idle();
        }
    }
    EXPECT_EQ(w1.finish(), 0) << w1.errors().toStdString();
    EXPECT_EQ(w2.finish(), 0) << w2.errors().toStdString();
    Table t(f.path(), "LEAVE.DB");
    t.open();
    const QList<int> all = column(t, "KlokNr");
    EXPECT_EQ(all.size(), 450);
    EXPECT_EQ(QSet<int>(all.begin(), all.end()).size(), 450);
}

TEST_F(MultiProcessTest, LockHeldByAnotherEndsInClearErrorAfterBoundedWait)
{
    Worker holder({"hold", f.path(), "LEAVE.DB", "2500"});
    holder.waitReady();
    Database::setLockWait(300);
    Table t(f.path(), "LEAVE.DB");
    t.open();
    idle();
    t.append();
    t.fieldByName("KlokNr").setAsInteger(5);
    QElapsedTimer timer;
    timer.start();
    try {
        t.post();
        FAIL() << "posted while another held the lock";
    } catch (const LockTimeout &e) {
        EXPECT_LT(timer.elapsed(), 2000);
        EXPECT_TRUE(e.text().contains("locked by another user; gave up waiting after 0.3 s")) << e.what();
        EXPECT_TRUE(e.text().contains("LEAVE.DB")) << e.what();
    }
    EXPECT_EQ(t.state(), DatasetState::Insert);
    EXPECT_EQ(holder.finish(), 0) << holder.errors().toStdString();
    t.post(); // the lock is free again
    EXPECT_EQ(t.recordCount(), 1);
}

TEST_F(MultiProcessTest, PostOfARecordChangedElsewhereSinceReadRaises)
{
    Table t(f.path(), "LEAVE.DB");
    t.open();
    for (int n : {1, 2}) {
        t.append();
        t.fieldByName("KlokNr").setAsInteger(n);
        t.fieldByName("BV").setAsFloat(1);
        t.post();
    }
    t.first();
    t.edit();
    t.fieldByName("BV").setAsFloat(5);
    idle();
    Worker other({"edit", f.path(), "LEAVE.DB", "1", "9"});
    EXPECT_EQ(other.finish(), 0) << other.errors().toStdString();
    try {
        t.post();
        FAIL() << "overwrote another user's change";
    } catch (const RecordChanged &e) {
        EXPECT_TRUE(e.text().contains("changed by another user")) << e.what();
    }
    EXPECT_EQ(t.state(), DatasetState::Edit);
    t.cancel();
    t.edit(); // editing again starts from the other user's values
    EXPECT_DOUBLE_EQ(t.fieldByName("BV").asFloat(), 9);
    t.fieldByName("BV").setAsFloat(5);
    t.post();

    t.last(); // record 2, deleted by the other before this post
    t.edit();
    t.fieldByName("BV").setAsFloat(7);
    idle();
    Worker remover({"delete", f.path(), "LEAVE.DB", "2"});
    EXPECT_EQ(remover.finish(), 0) << remover.errors().toStdString();
    EXPECT_THROW(t.post(), RecordChanged);
    t.cancel();
    EXPECT_EQ(t.recordCount(), 1);
}

// A record read before a transaction began may have been changed by another workstation
// meanwhile: an edit in the transaction reads it again, also after a look at another record
// (recordAt) read that one inside the transaction.
TEST_F(MultiProcessTest, AnEditInATransactionStartsFromAChangeMadeElsewhereBeforeIt)
{
    for (const bool lookInside : {false, true}) {
        SCOPED_TRACE(lookInside ? "another record looked at inside" : "read before only");
        Folder g;
        g.create(leaveLayout());
        Table t(g.path(), "LEAVE.DB");
        t.open();
        for (int n : {1, 2}) {
            t.append();
            t.fieldByName("KlokNr").setAsInteger(n);
            t.fieldByName("BV").setAsFloat(n);
            t.post();
        }
        t.first();
        EXPECT_DOUBLE_EQ(t.fieldByName("BV").asFloat(), 1);
        idle();
        Worker other({"edit", g.path(), "LEAVE.DB", "1", "9"});
        ASSERT_EQ(other.finish(), 0) << other.errors().toStdString();
        Transaction tx(g.path(), {"LEAVE.DB"});
        if (lookInside) {
            EXPECT_EQ(t.recordAt(1).size(), size_t(t.fieldCount()));
        }
        t.edit();
        EXPECT_DOUBLE_EQ(t.fieldByName("BV").asFloat(), 9);
        t.fieldByName("BV").setAsFloat(5);
        EXPECT_NO_THROW(t.post());
        tx.commit();
    }
}

TEST_F(MultiProcessTest, TableInUseByAnotherCanBeAskedBeforeExclusiveWork)
{
    EXPECT_FALSE(TableFiles::isInUseByAnother(f.path(), "LEAVE.DB"));
    {
        Table mine(f.path(), "LEAVE.DB");
        mine.open();
        EXPECT_FALSE(TableFiles::isInUseByAnother(f.path(), "LEAVE.DB")); // this process is no other
    }
    Worker user({"open", f.path(), "LEAVE.DB", "1500"});
    user.waitReady();
    EXPECT_TRUE(TableFiles::isInUseByAnother(f.path(), "leave.db"));
    try {
        TableFiles::empty(f.path(), "LEAVE.DB");
        FAIL() << "emptied a table another process uses";
    } catch (const TableInUse &e) {
        EXPECT_TRUE(e.text().contains("in use by another user")) << e.what();
    }
    EXPECT_THROW(TableFiles::remove(f.path(), "LEAVE.DB"), TableInUse);
    EXPECT_EQ(user.finish(), 0) << user.errors().toStdString();
    EXPECT_FALSE(TableFiles::isInUseByAnother(f.path(), "LEAVE.DB"));
    TableFiles::empty(f.path(), "LEAVE.DB");
}

TEST_F(MultiProcessTest, EveryRecordIsDeletedWhileAnotherProcessHasTheTableOpen)
{
    Table mine(f.path(), "LEAVE.DB");
    mine.open();
    for (int klok = 1; klok <= 3; ++klok) {
        mine.append();
        mine.fieldByName("KlokNr").setAsInteger(klok);
        mine.post();
    }
    Worker user({"open", f.path(), "LEAVE.DB", "1500"});
    user.waitReady();
    ASSERT_TRUE(TableFiles::isInUseByAnother(f.path(), "LEAVE.DB"));
    {
        Transaction tx(f.path(), {"LEAVE.DB"});
        TableFiles::deleteRecords(f.path(), "LEAVE.DB");
        EXPECT_TRUE(mine.isEmpty());
    } // rolled back
    EXPECT_EQ(column(mine, "KlokNr"), QList<int>({1, 2, 3}));
    TableFiles::deleteRecords(f.path(), "leave.db");
    EXPECT_TRUE(mine.isEmpty()); // the open object sees it at once
    EXPECT_EQ(user.finish(), 0) << user.errors().toStdString();
    EXPECT_EQ(TableFiles::readLayout(f.path(), "LEAVE.DB").indexes.size(), 1);
    EXPECT_EQ(TableFiles::verify(f.path(), "LEAVE.DB"), QStringList());
}

TEST_F(MultiProcessTest, ReadingATableOfAnOpenTransactionKeepsItsLocks)
{
    // POSIX locks belong to the process: a file handle of anyone but SQLite, closed, would drop
    // the locks of the transaction, and another process would write into the table under it.
    Folder other;
    struct Case
    {
        const char *what;
        std::function<void()> touch;
    } cases[] = {
        {"read layout", [&] { EXPECT_EQ(TableFiles::readLayout(f.path(), "LEAVE.DB").fields.size(), 4); }},
        {"check", [&] { TableFiles::check(f.path(), "leave.db"); }},
        {"copy", [&] { TableFiles::copy(f.path(), "LEAVE.DB", other.path()); }},
        {"query",
         [&] {
             Query q;
             q.setDatabaseName(f.path());
             q.setSql("SELECT KlokNr FROM LEAVE");
             q.open();
         }},
    };
    const QString path = TableFiles::find(f.path(), "LEAVE.DB");
    Table t(f.path(), "LEAVE.DB");
    t.open();
    int posted = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Transaction tx(f.path(), {"LEAVE.DB"});
        t.append();
        t.fieldByName("KlokNr").setAsInteger(++posted);
        t.post();
        c.touch();
        Worker w({"append", f.path(), "LEAVE.DB", "900", "1"}, 300);
        EXPECT_EQ(w.finish(), 1) << "another process posted into the table the transaction holds";
        EXPECT_TRUE(w.errors().contains("locked by another user"));
        EXPECT_NO_THROW(tx.commit());
        EXPECT_EQ(integrity(path), "ok");
    }
    EXPECT_EQ(column(t, "KlokNr"), QList<int>({1, 2, 3, 4}));
}

TEST_F(MultiProcessTest, CrossReadAndPostOfTwoWorkstationsDoNotWaitOnEachOther)
{
    // One reads LEAVE and posts to LEAVE2, the other reads LEAVE2 and posts to LEAVE, both at
    // once: a read that kept its shared lock until the event loop ran would hold up the other's
    // commit, which holds up this one's.
    TableLayout second = leaveLayout();
    second.fileName = "LEAVE2.DB";
    f.create(second);
    for (const char *name : {"LEAVE.DB", "LEAVE2.DB"}) {
        Table t(f.path(), name);
        t.open();
        t.append();
        t.fieldByName("KlokNr").setAsInteger(0);
        t.post();
    }
    constexpr int kLockWait = 4000;
    constexpr int kRounds = 3;
    Worker a({"cross", f.path(), "LEAVE.DB", "LEAVE2.DB", QString::number(kRounds)}, kLockWait);
    Worker b({"cross", f.path(), "LEAVE2.DB", "LEAVE.DB", QString::number(kRounds)}, kLockWait);
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(a.waitFor("read")) << a.errors().toStdString();
        ASSERT_TRUE(b.waitFor("read")) << b.errors().toStdString();
        QElapsedTimer timer;
        timer.start();
        a.say("go");
        b.say("go");
        ASSERT_TRUE(a.waitFor("posted")) << a.errors().toStdString();
        ASSERT_TRUE(b.waitFor("posted")) << b.errors().toStdString();
        EXPECT_LT(timer.elapsed(), kLockWait / 2);
    }
    EXPECT_EQ(a.finish(), 0) << a.errors().toStdString();
    EXPECT_EQ(b.finish(), 0) << b.errors().toStdString();
    for (const char *name : {"LEAVE.DB", "LEAVE2.DB"}) {
        Table t(f.path(), name);
        t.open();
        EXPECT_EQ(column(t, "KlokNr"), QList<int>({0, 1, 2, 3})) << name;
    }
}

TEST(ForeignFileTest, ParadoxAndOtherFilesAreRefusedClearly)
{
    Folder f;
    // The opening bytes of an original Paradox table: record size, header size 0x0800,
    // file type 0 (keyed), 2 KB blocks.
    QByteArray paradox(2048, '\0');
    paradox[0] = char(0x2a);
    paradox[2] = char(0x00);
    paradox[3] = char(0x08);
    paradox[4] = char(0x00);
    paradox[5] = char(0x02);
    struct Case
    {
        const char *file;
        QByteArray bytes;
        const char *says;
    } cases[] = {{"FIRMA.DB", paradox, "Paradox table"},
                 {"NOTES.DB", QByteArray("just some text\n"), "not a table of this program"},
                 {"EMPTY.DB", QByteArray(), "empty"}};
    for (const Case &c : cases) {
        QFile file(QDir(f.path()).filePath(c.file));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        Table t(f.path(), c.file);
        try {
            t.open();
            ADD_FAILURE() << c.file << " opened";
        } catch (const NotOurTable &e) {
            EXPECT_TRUE(e.text().contains(c.says)) << e.what();
            EXPECT_TRUE(e.text().contains(c.file)) << e.what();
        }
        EXPECT_FALSE(t.active());
        EXPECT_THROW(TableFiles::readLayout(f.path(), c.file), NotOurTable);
    }
    // An SQLite file of someone else's is no table of ours either.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(f.path()).filePath("OTHER.DB").toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE records(a)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    Table other(f.path(), "OTHER.DB");
    try {
        other.open();
        ADD_FAILURE() << "foreign SQLite file opened";
    } catch (const NotOurTable &e) {
        EXPECT_TRUE(e.text().contains("not a table of this program")) << e.what();
    }
    Table missing(f.path(), "MISSING.DB");
    EXPECT_THROW(missing.open(), DbError);
}
