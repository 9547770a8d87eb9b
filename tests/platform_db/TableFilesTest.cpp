#include "DbTestSupport.h"

#include "platform/db/BatchMove.h"

#include <QDir>
#include <QFile>

using namespace platform::db;
using namespace dbtest;

namespace {

void fillLeave(const QString &folder, QList<int> numbers)
{
    Table t(folder, "LEAVE.DB");
    t.open();
    for (int n : numbers) {
        t.append();
        t.fieldByName("KlokNr").setAsInteger(n);
        t.post();
    }
}

QList<int> leaveNumbers(const QString &folder, const QString &name = "LEAVE.DB")
{
    Table t(folder, name);
    t.open();
    return column(t, "KlokNr");
}

} // namespace

TEST(TableFilesTest, CreateStoresLayoutAndRefusesToOverwrite)
{
    Folder f;
    f.create(staffLayout());
    const TableLayout back = TableFiles::readLayout(f.path(), "aanstel.DB");
    ASSERT_EQ(back.fields.size(), staffLayout().fields.size());
    for (int i = 0; i < back.fields.size(); ++i) {
        EXPECT_EQ(back.fields[i].name, staffLayout().fields[i].name);
        EXPECT_EQ(typeLetters(back.fields[i]), typeLetters(staffLayout().fields[i]));
    }
    EXPECT_EQ(back.primaryKey, QStringList({"Nommer"}));
    ASSERT_EQ(back.indexes.size(), 2);
    EXPECT_TRUE(back.indexes[0].caseInsensitive);
    EXPECT_EQ(back.indexes[1].fields, QStringList({"Werkspan", "Nommer"}));
    EXPECT_THROW(f.create(staffLayout()), DbError);

    TableLayout bad = leaveLayout();
    bad.fileName = "BAD.DB";
    bad.primaryKey = {"Missing"};
    EXPECT_THROW(f.create(bad), DbError);
    EXPECT_FALSE(TableFiles::exists(f.path(), "BAD.DB"));
}

TEST(TableFilesTest, CopyMoveRenameAndDeleteCarryCompanions)
{
    Folder a, b;
    a.create(leaveLayout());
    fillLeave(a.path(), {1, 2});
    // A leftover of the original engine beside the table travels with it.
    QFile px(QDir(a.path()).filePath("leave.px"));
    ASSERT_TRUE(px.open(QIODevice::WriteOnly));
    px.write("old");
    px.close();

    TableFiles::copy(a.path(), "leave.db", b.path());
    EXPECT_EQ(leaveNumbers(b.path()), QList<int>({1, 2}));
    EXPECT_TRUE(QFile::exists(QDir(b.path()).filePath("LEAVE.px")));

    TableFiles::rename(b.path(), "LEAVE.DB", "LEAVE2.DB");
    EXPECT_FALSE(TableFiles::exists(b.path(), "LEAVE.DB"));
    EXPECT_FALSE(QFile::exists(QDir(b.path()).filePath("LEAVE.px")));
    EXPECT_TRUE(QFile::exists(QDir(b.path()).filePath("LEAVE2.px")));
    EXPECT_EQ(leaveNumbers(b.path(), "leave2.db"), QList<int>({1, 2}));

    fillLeave(a.path(), {3});
    TableFiles::copy(a.path(), "LEAVE.DB", b.path(), "LEAVE2.DB"); // replaces the destination
    EXPECT_EQ(leaveNumbers(b.path(), "LEAVE2.DB"), QList<int>({1, 2, 3}));

    TableFiles::move(b.path(), "LEAVE2.DB", a.path(), "MOVED.DB");
    EXPECT_FALSE(TableFiles::exists(b.path(), "LEAVE2.DB"));
    EXPECT_EQ(leaveNumbers(a.path(), "MOVED.DB"), QList<int>({1, 2, 3}));

    TableFiles::remove(a.path(), "LEAVE.DB");
    EXPECT_FALSE(TableFiles::exists(a.path(), "LEAVE.DB"));
    EXPECT_FALSE(QFile::exists(QDir(a.path()).filePath("leave.px")));

    Table open(a.path(), "MOVED.DB");
    open.open();
    EXPECT_THROW(TableFiles::remove(a.path(), "MOVED.DB"), DbError); // open here: refused
}

TEST(TableFilesTest, MoveOntoAnExistingTableReplacesItWholeOrNotAtAll)
{
    Folder a, b;
    a.create(leaveLayout());
    fillLeave(a.path(), {1, 2});
    b.create(leaveLayout());
    fillLeave(b.path(), {7});

    {
        // The target is open here: the move is refused and both tables stay as they were.
        Table target(b.path(), "leave.db");
        target.open();
        EXPECT_THROW(TableFiles::move(a.path(), "LEAVE.DB", b.path(), "leave.db"), DbError);
    }
    EXPECT_EQ(leaveNumbers(a.path()), QList<int>({1, 2}));
    EXPECT_EQ(leaveNumbers(b.path()), QList<int>({7}));

    // Spelled in another letter case, the existing table is replaced, not doubled.
    TableFiles::move(a.path(), "LEAVE.DB", b.path(), "leave.db");
    EXPECT_FALSE(TableFiles::exists(a.path(), "LEAVE.DB"));
    EXPECT_EQ(leaveNumbers(b.path()), QList<int>({1, 2}));
    const QStringList tables = QDir(b.path()).entryList({"*.db", "*.DB"}, QDir::Files);
    EXPECT_EQ(tables.size(), 1) << tables.join(", ").toStdString();
}

TEST(TableFilesTest, EmptyKeepsLayoutAndRestartsAutoIncrement)
{
    Folder f;
    TableLayout l;
    l.fileName = "BSTAAT1.DB";
    l.fields = {fd("Nr", "+"), fd("Periode", "S"), fd("Nommer", "S")};
    l.primaryKey = {"Nr"};
    l.indexes = {{"PerNumeries", {"Periode", "Nommer"}, false, false, false}};
    f.create(l);
    Table t(f.path(), "BSTAAT1.DB");
    t.open();
    for (int i = 0; i < 3; ++i) {
        t.append();
        t.fieldByName("Periode").setAsInteger(1);
        t.post();
    }
    EXPECT_EQ(t.fieldByName("Nr").asInteger(), 3);
    TableFiles::empty(f.path(), "BSTAAT1.DB");
    EXPECT_TRUE(t.isEmpty()); // the open object sees it at once
    t.append();
    t.post();
    EXPECT_EQ(t.fieldByName("Nr").asInteger(), 1);
    EXPECT_EQ(TableFiles::readLayout(f.path(), "BSTAAT1.DB").indexes.size(), 1);
}

TEST(TableFilesTest, DeletingEveryRecordKeepsTheRecordCounter)
{
    Folder f;
    TableLayout l;
    l.fileName = "Data.db";
    l.fields = {fd("Nr", "+"), fd("Magneetnr", "A20")};
    l.primaryKey = {"Nr"};
    f.create(l);
    Table t(f.path(), "Data.db");
    t.open();
    for (int i = 0; i < 3; ++i) {
        t.append();
        t.post();
    }
    TableFiles::deleteRecords(f.path(), "Data.db");
    EXPECT_TRUE(t.isEmpty());
    t.append();
    t.post();
    EXPECT_EQ(t.fieldByName("Nr").asInteger(), 4); // no number is given twice
}

TEST(TableFilesTest, KeepCountersCarriesTheNumbersGivenOverToARefilledTable)
{
    Folder f;
    TableLayout l;
    l.fileName = "BSTAAT1.DB";
    l.fields = {fd("Nr", "+"), fd("Periode", "S")};
    l.primaryKey = {"Nr"};
    f.create(l);
    {
        Table t(f.path(), "BSTAAT1.DB");
        t.open();
        for (int i = 0; i < 5; ++i) {
            t.append();
            t.post();
        }
        t.last(); // numbers 4 and 5 go again
        t.deleteRecord();
        t.last();
        t.deleteRecord();
    }
    TableFiles::copy(f.path(), "BSTAAT1.DB", f.path(), "COPY.DB");
    TableFiles::empty(f.path(), "BSTAAT1.DB");
    BatchMove::append(f.path(), "COPY.DB", f.path(), "BSTAAT1.DB");

    TableFiles::keepCounters(f.path(), "copy.db", f.path(), "BSTAAT1.DB");
    Table t(f.path(), "BSTAAT1.DB");
    t.open();
    EXPECT_EQ(column(t, "Nr"), QList<int>({1, 2, 3}));
    t.append();
    t.post();
    EXPECT_EQ(t.fieldByName("Nr").asInteger(), 6);
    t.close();
    // A counter ahead already stays as it is.
    TableFiles::keepCounters(f.path(), "COPY.DB", f.path(), "BSTAAT1.DB");
    t.open();
    t.append();
    t.post();
    EXPECT_EQ(t.fieldByName("Nr").asInteger(), 7);
}

TEST(TableFilesTest, UpgradeAppendsFieldsAndWidensText)
{
    Folder f;
    f.create(leaveLayout());
    fillLeave(f.path(), {7});
    TableLayout newer = leaveLayout();
    newer.fields[2].size = 50;
    newer.fields << fd("Inkrement", "N");
    TableFiles::upgradeLayout(f.path(), "LEAVE.DB", newer);
    Table t(f.path(), "LEAVE.DB");
    t.open();
    EXPECT_EQ(t.fieldCount(), 5);
    EXPECT_EQ(t.field(3).asInteger(), 7);
    EXPECT_TRUE(t.field(4).isNull());
    t.edit();
    t.fieldByName("VerlofRede").setAsString(QString(60, 'r'));
    t.post();
    EXPECT_EQ(t.fieldByName("VerlofRede").asString().size(), 50);
    t.close();

    TableLayout moved = newer;
    moved.fields.swapItemsAt(0, 1); // a field that changes position is refused
    EXPECT_THROW(TableFiles::upgradeLayout(f.path(), "LEAVE.DB", moved), DbError);
}
