#include "DbTestSupport.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <functional>

using namespace platform::db;
using namespace dbtest;

TEST(TableLayoutTest, TypeLettersRoundTrip)
{
    const QStringList letters = {"A20", "S", "I", "+", "N", "$", "L", "D", "T", "DT", "M240", "G"};
    for (const QString &t : letters) {
        const auto def = parseFieldType(QStringLiteral("F"), t);
        ASSERT_TRUE(def.has_value()) << t.toStdString();
        EXPECT_EQ(typeLetters(*def), t);
    }
    EXPECT_EQ(parseFieldType("F", "A")->size, 20); // a text field without width is 20 wide
    EXPECT_FALSE(parseFieldType("F", "Q").has_value());
    EXPECT_FALSE(parseFieldType("F", "Ax").has_value());
}

TEST(TableTest, TypesAndEmptyValuesRoundTrip)
{
    Folder f;
    TableLayout l;
    l.fileName = "TYPES.DB";
    l.fields = {fd("A", "A5"), fd("S", "S"), fd("I", "I"), fd("Inc", "+"), fd("N", "N"),   fd("Money", "$"),
                fd("L", "L"),  fd("D", "D"), fd("T", "T"), fd("DT", "DT"), fd("M", "M10"), fd("G", "G")};
    f.create(l);
    Table t(f.path(), "types.db"); // found without regard to case
    t.open();
    t.append();
    t.fieldByName("a").setAsString("abcdefgh"); // cut to five
    t.fieldByName("S").setAsInteger(-32768);
    t.fieldByName("I").setAsInteger(2147483647);
    t.fieldByName("N").setAsFloat(0.1 + 0.2);
    t.fieldByName("Money").setAsFloat(1234.5678);
    t.fieldByName("L").setAsBoolean(true);
    t.fieldByName("D").setAsDate(QDate(2024, 2, 29));
    t.fieldByName("T").setAsTime(QTime(7, 30, 15));
    t.fieldByName("DT").setAsDateTime(QDateTime(QDate(2023, 3, 1), QTime(23, 59, 59, 500)));
    t.fieldByName("M").setAsString(QString(5000, QChar('x')));
    t.fieldByName("G").setAsBytes(QByteArray("\x00\x01\xff", 3));
    t.post();
    // A second record that is all empty, and one with zeros and empty text.
    t.append();
    t.post();
    t.append();
    t.fieldByName("A").setAsString("");
    t.fieldByName("N").setAsFloat(0);
    t.post();
    t.close();

    t.open();
    t.first();
    EXPECT_EQ(t.fieldByName("A").asString(), "abcde");
    EXPECT_EQ(t.fieldByName("S").asInteger(), -32768);
    EXPECT_EQ(t.fieldByName("I").asInteger(), 2147483647);
    EXPECT_EQ(t.fieldByName("Inc").asInteger(), 1);
    EXPECT_DOUBLE_EQ(t.fieldByName("N").asFloat(), 0.1 + 0.2);
    EXPECT_DOUBLE_EQ(t.fieldByName("Money").asFloat(), 1234.5678);
    EXPECT_TRUE(t.fieldByName("L").asBoolean());
    EXPECT_EQ(t.fieldByName("D").asDate(), QDate(2024, 2, 29));
    EXPECT_EQ(t.fieldByName("T").asTime(), QTime(7, 30, 15));
    EXPECT_EQ(t.fieldByName("DT").asDateTime(), QDateTime(QDate(2023, 3, 1), QTime(23, 59, 59, 500)));
    EXPECT_EQ(t.fieldByName("M").asString().size(), 5000);
    EXPECT_EQ(t.fieldByName("G").asBytes(), QByteArray("\x00\x01\xff", 3));
    EXPECT_DOUBLE_EQ(t.fieldByName("D").asFloat(), 45351.0);                // day number of 2024-02-29
    EXPECT_DOUBLE_EQ(t.fieldByName("T").asFloat() * 24, 7.5 + 15.0 / 3600); // hours as a day fraction

    t.next(); // all empty
    for (int i = 0; i < t.fieldCount(); ++i) {
        if (t.field(i).name() != "Inc") {
            EXPECT_TRUE(t.field(i).isNull()) << t.field(i).name().toStdString();
        }
    }
    EXPECT_EQ(t.fieldByName("Inc").asInteger(), 2);
    EXPECT_EQ(t.fieldByName("N").asFloat(), 0.0);
    EXPECT_EQ(t.fieldByName("A").asString(), "");
    EXPECT_FALSE(t.fieldByName("D").asDate().isValid());

    t.next(); // zero and empty text are values, not empty fields
    EXPECT_FALSE(t.fieldByName("A").isNull());
    EXPECT_FALSE(t.fieldByName("N").isNull());
    EXPECT_TRUE(t.fieldByName("S").isNull());
    EXPECT_EQ(t.fieldByName("Inc").asInteger(), 3);
}

TEST(TableTest, AFieldClearedInAnEditIsStoredEmpty)
{
    Folder f;
    f.create(staffLayout());
    Table t(f.path(), "AANSTEL.DB");
    t.open();
    addStaff(t, 1, "Een", "A", 5);
    addStaff(t, 2, "Twee", "B", 6);
    const auto change = [&](int nommer, const QVariant &span, const QVariant &rate) {
        ASSERT_TRUE(t.findKey({nommer}));
        t.edit();
        t.fieldByName("Werkspan").setValue(span);
        t.fieldByName("Uurtarief").setValue(rate);
        t.post();
    };
    change(1, QStringLiteral("X"), 7.0);
    change(2, QVariant(), QVariant()); // the same fields change: the same statement
    change(1, QStringLiteral("Y"), QVariant());
    Table check(f.path(), "AANSTEL.DB");
    check.open();
    ASSERT_TRUE(check.findKey({1}));
    EXPECT_EQ(check.fieldByName("Werkspan").asString(), "Y");
    EXPECT_TRUE(check.fieldByName("Uurtarief").isNull());
    ASSERT_TRUE(check.findKey({2}));
    EXPECT_TRUE(check.fieldByName("Werkspan").isNull());
    EXPECT_TRUE(check.fieldByName("Uurtarief").isNull());
}

TEST(TableTest, ValuesThatDoNotFitAreRefusedWithFieldInText)
{
    Folder f;
    f.create(leaveLayout());
    Table t(f.path(), "LEAVE.DB");
    t.open();
    t.append();
    struct Case
    {
        const char *field;
        QVariant value;
    };
    const Case cases[] = {{"KlokNr", 40000}, {"KlokNr", "12a"}, {"BV", "x"}, {"BDatum", "2024-13-45"}};
    for (const Case &c : cases) {
        try {
            t.fieldByName(c.field).setValue(c.value);
            ADD_FAILURE() << c.field << " accepted " << c.value.toString().toStdString();
        } catch (const DbError &e) {
            EXPECT_EQ(e.field(), c.field);
            EXPECT_TRUE(e.text().contains("LEAVE.DB")) << e.what();
        }
    }
    t.fieldByName("KlokNr").setAsString(""); // empties a number field
    EXPECT_TRUE(t.fieldByName("KlokNr").isNull());
    t.cancel();
    EXPECT_THROW(t.fieldByName("KlokNr").setAsInteger(1), DbError); // browse state
    EXPECT_THROW(t.fieldByName("Nope"), DbError);
}

TEST(TableTest, FieldOrderAndPositionAreKeptAndNamesNeedNoCase)
{
    Folder f;
    f.create(staffLayout());
    Table t(f.path(), "Aanstel.db");
    t.open();
    ASSERT_EQ(t.fieldCount(), 8);
    EXPECT_EQ(t.field(1).name(), "Van & voorletters");
    EXPECT_EQ(t.field(4).name(), "1M");
    EXPECT_EQ(&t.fieldByName("VAN & VOORLETTERS"), &t.field(1));
    addStaff(t, 1, "O'Brien \"Bob\"", "A");
    t.edit();
    t.fieldByName("1M").setAsFloat(2.5);
    t.fieldByName("50c").setAsInteger(50);
    t.post();
    t.refresh();
    EXPECT_EQ(t.field(1).asString(), "O'Brien \"Bob\"");
    EXPECT_EQ(t.field(4).asFloat(), 2.5);
    EXPECT_EQ(t.field(5).asInteger(), 50);
}

TEST(TableTest, DeclaredFieldSubsetShowsOnlyThoseFields)
{
    Folder f;
    f.create(staffLayout());
    {
        Table all(f.path(), "AANSTEL.DB");
        all.open();
        addStaff(all, 4, "Smit", "B", 12.5);
    }
    Table t(f.path(), "AANSTEL.DB");
    t.setFieldNames({"Nommer", "Uurtarief"});
    t.open();
    EXPECT_EQ(t.fieldNames(), QStringList({"Nommer", "Uurtarief"}));
    EXPECT_EQ(t.findField("Werkspan"), nullptr);
    EXPECT_DOUBLE_EQ(t.field(1).asFloat(), 12.5);
    t.edit();
    t.field(1).setAsFloat(20);
    t.post();
    Table all(f.path(), "AANSTEL.DB");
    all.open();
    EXPECT_EQ(all.fieldByName("Werkspan").asString(), "B"); // untouched by the subset's post
    EXPECT_DOUBLE_EQ(all.fieldByName("Uurtarief").asFloat(), 20);
}

TEST(TableTest, CursorMovesThroughRecords)
{
    Folder f;
    f.create(staffLayout());
    Table t(f.path(), "AANSTEL.DB");
    t.open();
    EXPECT_TRUE(t.isEmpty());
    EXPECT_TRUE(t.eof());
    EXPECT_TRUE(t.bof());
    EXPECT_THROW(t.edit(), DbError);
    for (int n : {30, 10, 20})
        addStaff(t, n, QStringLiteral("N%1").arg(n), "A");
    EXPECT_EQ(t.recordCount(), 3);
    EXPECT_EQ(column(t, "Nommer"), QList<int>({10, 20, 30})); // primary key order
    t.last();
    EXPECT_EQ(t.fieldByName("Nommer").asInteger(), 30);
    EXPECT_TRUE(t.eof());
    t.prior();
    EXPECT_EQ(t.fieldByName("Nommer").asInteger(), 20);
    EXPECT_EQ(t.recNo(), 2);
    t.first();
    t.prior();
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.fieldByName("Nommer").asInteger(), 10);
    t.moveBy(2);
    EXPECT_EQ(t.fieldByName("Nommer").asInteger(), 30);
}

TEST(TableTest, InsertionOrderWithoutPrimaryKeyAndDelete)
{
    Folder f;
    f.create(leaveLayout());
    Table t(f.path(), "LEAVE.DB");
    t.open();
    for (int n : {5, 3, 9, 1}) {
        t.append();
        t.fieldByName("KlokNr").setAsInteger(n);
        t.post();
    }
    EXPECT_EQ(column(t, "KlokNr"), QList<int>({5, 3, 9, 1}));
    t.first();
    t.next();
    t.deleteRecord(); // the cursor goes to the next record
    EXPECT_EQ(t.fieldByName("KlokNr").asInteger(), 9);
    t.last();
    t.deleteRecord(); // at the end it goes to the new last
    EXPECT_EQ(t.fieldByName("KlokNr").asInteger(), 9);
    EXPECT_EQ(column(t, "KlokNr"), QList<int>({5, 9}));
    while (!t.isEmpty()) {
        t.first();
        t.deleteRecord();
    }
    EXPECT_TRUE(t.eof());
}

TEST(TableTest, WritesOfARecordChangedThroughAnotherObjectSinceReadAreRefused)
{
    Folder f;
    f.create(staffLayout());
    Table mine(f.path(), "AANSTEL.DB"), other(f.path(), "AANSTEL.DB");
    mine.open();
    for (int n : {1, 2, 3})
        addStaff(mine, n, QStringLiteral("N%1").arg(n), "A");
    other.open();
    const auto changeElsewhere = [&](int nommer) {
        ASSERT_TRUE(other.findKey({nommer}));
        other.edit();
        other.fieldByName("Werkspan").setAsString("B");
        other.post();
    };
    const auto refused = [](const std::function<void()> &write, const char *says, const char *operation) {
        try {
            write();
            ADD_FAILURE() << "wrote over another object's change (" << operation << ")";
        } catch (const RecordChanged &e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(says));
            EXPECT_EQ(e.operation(), QString::fromLatin1(operation));
        }
    };

    ASSERT_TRUE(mine.findKey({1}));
    mine.edit();
    mine.fieldByName("Werkspan").setAsString("C");
    changeElsewhere(1);
    refused([&] { mine.post(); },
            "The record was changed by another user since it was read; cancel and edit it again", "post");
    mine.cancel();

    ASSERT_TRUE(mine.findKey({2}));
    changeElsewhere(2);
    refused([&] { mine.deleteRecord(); }, "The record was changed by another user since it was read",
            "delete");
    EXPECT_EQ(mine.recordCount(), 3);

    ASSERT_TRUE(mine.findKey({3}));
    mine.edit();
    mine.fieldByName("Werkspan").setAsString("C");
    ASSERT_TRUE(other.findKey({3}));
    other.deleteRecord();
    refused([&] { mine.post(); }, "The record was deleted by another user", "post");
    mine.cancel();
    mine.refresh();
    EXPECT_EQ(column(mine, "Nommer"), QList<int>({1, 2}));

    // A record someone else deleted already leaves nothing to delete.
    ASSERT_TRUE(mine.findKey({2}));
    ASSERT_TRUE(other.findKey({2}));
    other.deleteRecord();
    EXPECT_NO_THROW(mine.deleteRecord());
    EXPECT_EQ(column(mine, "Nommer"), QList<int>({1}));
}

TEST(TableTest, KeyViolationLeavesRecordInInsertOrEditState)
{
    Folder f;
    f.create(staffLayout());
    Table t(f.path(), "AANSTEL.DB");
    t.open();
    addStaff(t, 1, "A", "X");
    addStaff(t, 2, "B", "X");

    t.append();
    t.fieldByName("Nommer").setAsInteger(1);
    try {
        t.post();
        FAIL() << "duplicate key posted";
    } catch (const KeyViolation &e) {
        EXPECT_TRUE(e.text().contains("AANSTEL.DB")) << e.what();
        EXPECT_TRUE(e.text().contains("post")) << e.what();
    }
    EXPECT_EQ(t.state(), DatasetState::Insert);
    t.fieldByName("Nommer").setAsInteger(3);
    t.post();
    EXPECT_EQ(t.recordCount(), 3);

    t.first();
    t.edit();
    t.fieldByName("Nommer").setAsInteger(2);
    EXPECT_THROW(t.post(), KeyViolation);
    EXPECT_EQ(t.state(), DatasetState::Edit);
    t.cancel();
    EXPECT_EQ(t.fieldByName("Nommer").asInteger(), 1);

    // One empty key is a value like any other: a second empty key is a duplicate.
    t.append();
    t.post();
    t.append();
    EXPECT_THROW(t.post(), KeyViolation);
    t.cancel();
    EXPECT_EQ(t.recordCount(), 4);
}

TEST(TableTest, UniqueSecondaryIndexRefusesDuplicates)
{
    Folder f;
    TableLayout l = leaveLayout();
    l.fileName = "UNIQ.DB";
    l.indexes = {{"ByRede", {"VerlofRede"}, true, false, false}};
    f.create(l);
    Table t(f.path(), "UNIQ.DB");
    t.open();
    t.append();
    t.fieldByName("VerlofRede").setAsString("Siek");
    t.post();
    t.append();
    t.fieldByName("VerlofRede").setAsString("Siek");
    EXPECT_THROW(t.post(), KeyViolation);
}

TEST(TableTest, IndexesChooseOrderByNameWithoutCase)
{
    Folder f;
    f.create(staffLayout());
    Table t(f.path(), "AANSTEL.DB");
    t.open();
    addStaff(t, 1, "van Wyk", "B");
    addStaff(t, 2, "Adams", "B");
    addStaff(t, 3, "botha", "A");
    addStaff(t, 4, "Cele", "A");
    t.setIndexName("SNUMERIES"); // case-insensitive index on the name
    EXPECT_EQ(column(t, "Nommer"), QList<int>({2, 3, 4, 1}));
    t.setIndexName("span");
    EXPECT_EQ(column(t, "Nommer"), QList<int>({3, 4, 1, 2}));
    t.setIndexFieldNames({"Uurtarief", "Nommer"});
    EXPECT_EQ(t.indexFieldNames(), QStringList({"Uurtarief", "Nommer"}));
    EXPECT_THROW(t.setIndexName("nope"), DbError);
    t.setIndexName("");
    EXPECT_EQ(column(t, "Nommer"), QList<int>({1, 2, 3, 4}));
    EXPECT_EQ(t.indexNames(), QStringList({"Snumeries", "Span"}));
}

TEST(TableTest, PostedRecordTakesItsPlaceInOrder)
{
    Folder f;
    f.create(staffLayout());
    Table t(f.path(), "AANSTEL.DB");
    t.open();
    addStaff(t, 10, "A", "X");
    addStaff(t, 30, "C", "X");
    addStaff(t, 20, "B", "X");
    EXPECT_EQ(t.fieldByName("Nommer").asInteger(), 20); // cursor stays on the posted record
    EXPECT_EQ(t.recNo(), 2);
    t.next();
    EXPECT_EQ(t.fieldByName("Nommer").asInteger(), 30);
}

namespace {

// KlokNr 1..n with BV = 10 * KlokNr.
Table &numbered(Folder &f, Table &t, int n)
{
    f.create(leaveLayout());
    t.setDatabaseName(f.path());
    t.setTableName("LEAVE.DB");
    t.open();
    for (int i = 1; i <= n; ++i) {
        t.append();
        t.fieldByName("KlokNr").setAsInteger(i);
        t.fieldByName("BV").setAsFloat(10.0 * i);
        t.fieldByName("VerlofRede").setAsString(QStringLiteral("r%1").arg(i));
        t.post();
    }
    t.refresh();
    return t;
}

} // namespace

TEST(TableScanTest, FieldsFirstReadMidScanAndBackwardMovesGiveRightValues)
{
    Folder f;
    Table t;
    numbered(f, t, 60);
    t.setIndexName("Numeries");
    int i = 0;
    for (t.first(); !t.eof(); t.next()) {
        ++i;
        ASSERT_EQ(t.fieldByName("KlokNr").asInteger(), i);
        if (i >= 20) { // a field not read before joins in the middle of the scan
            ASSERT_DOUBLE_EQ(t.fieldByName("BV").asFloat(), 10.0 * i);
        }
        if (i == 40) {
            ASSERT_EQ(t.fieldByName("VerlofRede").asString(), "r40");
        }
    }
    EXPECT_EQ(i, 60);
    // Forward, back and forward again.
    QList<int> seen;
    t.first();
    for (int step : {1, 1, 1, -1, -1, 1, 1, 1, 1}) {
        step > 0 ? t.next() : t.prior();
        seen << t.fieldByName("KlokNr").asInteger();
    }
    EXPECT_EQ(seen, QList<int>({2, 3, 4, 3, 2, 3, 4, 5, 6}));
    // The values survive a read that ends while the cursor rests on a record.
    t.first();
    t.next();
    t.refresh();
    EXPECT_EQ(t.fieldByName("VerlofRede").asString(), "r2");
}

TEST(TableScanTest, RecordAtOfOthersLeavesTheCurrentRecordsUnreadFieldsItsOwn)
{
    // A grid or an export reads every row by position while the cursor rests on one found.
    Folder f;
    Table t;
    t.addCalcField("Dubbel", FieldType::Number);
    t.onCalcFields = [](Dataset &ds) {
        ds.fieldByName("Dubbel").setAsFloat(2 * ds.fieldByName("KlokNr").asFloat());
    };
    numbered(f, t, 3);
    t.setIndexName("Numeries");
    ASSERT_TRUE(t.locate({"KlokNr"}, {2}));
    const int bv = t.fieldByName("BV").index();
    const int rede = t.fieldByName("VerlofRede").index();
    QVariantList rows;
    for (int position = 0; position < 3; ++position) {
        const std::vector<QVariant> row = t.recordAt(position);
        rows << row[size_t(bv)] << row[size_t(rede)];
    }
    EXPECT_EQ(rows, (QVariantList{10.0, QStringLiteral("r1"), 20.0, QStringLiteral("r2"), 30.0,
                                  QStringLiteral("r3")}));
    EXPECT_EQ(t.fieldByName("VerlofRede").asString(), "r2");
}

TEST(TableScanTest, EditingEveryRecordOfAScanInATransactionVisitsEachOnce)
{
    Folder f;
    Table t;
    numbered(f, t, 50);
    t.setIndexName("Numeries");
    {
        platform::db::Transaction tx(f.path(), {"LEAVE.DB"});
        for (t.first(); !t.eof(); t.next()) {
            t.edit();
            t.fieldByName("BV").setAsFloat(t.fieldByName("BV").asFloat() + 1);
            t.post();
        }
        tx.commit();
    }
    Table check(f.path(), "LEAVE.DB");
    check.open();
    int n = 0;
    for (check.first(); !check.eof(); check.next()) {
        ++n;
        EXPECT_DOUBLE_EQ(check.fieldByName("BV").asFloat(),
                         10.0 * check.fieldByName("KlokNr").asInteger() + 1);
    }
    EXPECT_EQ(n, 50);
}

TEST(TableScanTest, RecordsReadWithTheSelectShowWhatTheFileHolds)
{
    // A select brings the top of the view with the fields read so far; the rest come as the
    // cursor gets there. Both must show the file as it is, also after writes of other objects.
    Folder f;
    f.create(leaveLayout());
    Table t(f.path(), "LEAVE.DB");
    t.open();
    {
        Transaction tx(f.path(), {"LEAVE.DB"});
        for (int i = 1; i <= 600; ++i) {
            t.append();
            t.fieldByName("KlokNr").setAsInteger(i);
            t.fieldByName("BV").setAsFloat(10.0 * i);
            t.fieldByName("VerlofRede").setAsString(QStringLiteral("r%1").arg(i));
            t.post();
        }
        tx.commit();
    }
    t.setIndexName("Numeries");
    t.first();
    t.fieldByName("KlokNr").asInteger();
    t.fieldByName("BV").asFloat();
    auto scan = [&] {
        QList<int> wrong;
        int i = 0;
        for (t.first(); !t.eof(); t.next()) {
            ++i;
            const int n = t.fieldByName("KlokNr").asInteger();
            if (n != i || t.fieldByName("BV").asFloat() != 10.0 * n ||
                (i % 97 == 0 && t.fieldByName("VerlofRede").asString() != QStringLiteral("r%1").arg(n)))
                wrong << i;
        }
        EXPECT_EQ(i, 600);
        return wrong;
    };
    t.refresh();
    EXPECT_EQ(scan(), QList<int>());
    t.refresh(); // VerlofRede was read too: the select brings three fields now
    EXPECT_EQ(scan(), QList<int>());
    t.last();
    t.prior();
    EXPECT_EQ(t.fieldByName("KlokNr").asInteger(), 599);

    // Another object on the table writes records this one read with its select.
    Table other(f.path(), "LEAVE.DB");
    other.open();
    other.setIndexName("Numeries");
    auto setBv = [&](int klok, double bv) {
        ASSERT_TRUE(other.locate({"KlokNr"}, {klok}));
        other.edit();
        other.fieldByName("BV").setAsFloat(bv);
        other.post();
    };
    t.first();
    t.refresh();
    setBv(2, 21);
    t.next();
    EXPECT_DOUBLE_EQ(t.fieldByName("BV").asFloat(), 21);
    {
        Transaction tx(f.path(), {"LEAVE.DB"});
        t.first();
        t.refresh();
        setBv(3, 31);
        t.next();
        t.next();
        EXPECT_DOUBLE_EQ(t.fieldByName("BV").asFloat(), 31);
        tx.commit();
    }
    // A record deleted among those read with the select: the others keep their values.
    t.refresh();
    t.first();
    t.next();
    t.deleteRecord();
    QList<int> order;
    for (int k = 0; k < 4 && !t.eof(); ++k, t.next())
        order << t.fieldByName("KlokNr").asInteger() << int(t.fieldByName("BV").asFloat());
    EXPECT_EQ(order, QList<int>({3, 31, 4, 40, 5, 50, 6, 60}));
}

TEST(TableScanTest, AViewReadInPartsActsAsAWholeOne)
{
    // A select gives the first records of its view; the rest come when the cursor, a count or
    // a search needs them, or before the read ends.
    Folder f;
    f.create(leaveLayout());
    {
        Table t(f.path(), "LEAVE.DB");
        t.open();
        Transaction tx(f.path(), {"LEAVE.DB"});
        for (int i = 1; i <= 300; ++i) {
            t.append();
            t.fieldByName("KlokNr").setAsInteger(i);
            t.post();
        }
        tx.commit();
    }
    auto fresh = [&](Table &t) {
        QCoreApplication::processEvents();
        t.setDatabaseName(f.path());
        t.setTableName("LEAVE.DB");
        t.setIndexName("Numeries");
        t.open();
    };
    struct Case
    {
        const char *what;
        std::function<void(Table &)> run;
    } cases[] = {
        {"count", [](Table &t) { EXPECT_EQ(t.recordCount(), 300); }},
        {"last",
         [](Table &t) {
             t.last();
             EXPECT_EQ(t.fieldByName("KlokNr").asInteger(), 300);
             EXPECT_EQ(t.recNo(), 300);
         }},
        {"scan", [](Table &t) { EXPECT_EQ(column(t, "KlokNr").size(), 300); }},
        {"locate",
         [](Table &t) {
             ASSERT_TRUE(t.locate({"KlokNr"}, {250}));
             EXPECT_EQ(t.recNo(), 250);
             t.next();
             EXPECT_EQ(t.fieldByName("KlokNr").asInteger(), 251);
         }},
        {"record at", [](Table &t) { EXPECT_EQ(t.recordAt(200).at(3).toInt(), 201); }},
        {"a field first read mid-way",
         [](Table &t) {
             int i = 0;
             for (t.first(); !t.eof(); t.next()) {
                 ++i;
                 EXPECT_EQ(t.fieldByName("KlokNr").asInteger(), i);
                 if (i >= 100) {
                     EXPECT_TRUE(t.fieldByName("BV").isNull());
                 }
             }
             EXPECT_EQ(i, 300);
         }},
        {"another order on a record far in",
         [](Table &t) {
             t.last();
             t.setIndexName(""); // selected anew: the record stays current
             EXPECT_EQ(t.fieldByName("KlokNr").asInteger(), 300);
             EXPECT_EQ(t.recNo(), 300);
             t.prior();
             EXPECT_EQ(t.fieldByName("KlokNr").asInteger(), 299);
             t.last();
             t.setIndexName("Numeries");
             t.next();
             EXPECT_TRUE(t.eof());
             EXPECT_EQ(t.fieldByName("KlokNr").asInteger(), 300);
             t.setIndexName("");
             t.first();
             EXPECT_EQ(t.fieldByName("KlokNr").asInteger(), 1);
         }},
        {"count and back mid-way",
         [](Table &t) {
             t.moveBy(100);
             EXPECT_EQ(t.recordCount(), 300);
             t.prior();
             t.prior();
             EXPECT_EQ(t.fieldByName("KlokNr").asInteger(), 99);
             t.moveBy(3);
             EXPECT_EQ(t.fieldByName("KlokNr").asInteger(), 102);
         }},
        {"read ends",
         [](Table &t) {
             QCoreApplication::processEvents();
             EXPECT_EQ(column(t, "KlokNr").size(), 300);
         }},
        {"delete at the edge",
         [](Table &t) {
             t.moveBy(63);
             EXPECT_EQ(t.fieldByName("KlokNr").asInteger(), 64);
             t.deleteRecord();
             EXPECT_EQ(t.fieldByName("KlokNr").asInteger(), 65);
             EXPECT_EQ(t.recordCount(), 299);
             t.append();
             t.fieldByName("KlokNr").setAsInteger(64);
             t.post();
         }},
        {"written by another",
         [&](Table &t) {
             Table other(f.path(), "LEAVE.DB");
             other.open();
             other.append();
             other.fieldByName("KlokNr").setAsInteger(301);
             other.post();
             EXPECT_EQ(column(t, "KlokNr").size(), 300); // as the view was selected
             t.refresh();
             EXPECT_EQ(t.recordCount(), 301);
             other.last();
             other.deleteRecord();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Table t;
        fresh(t);
        c.run(t);
    }
    Table t;
    fresh(t);
    QList<int> expected;
    for (int i = 1; i <= 300; ++i)
        expected << i;
    EXPECT_EQ(column(t, "KlokNr"), expected);
    t.close();

    // A stored value that does not fit, far into the scan, is an error there, not a silent 0.
    rawExec(TableFiles::find(f.path(), "LEAVE.DB"),
            "UPDATE records SET KlokNr = 'abc' WHERE korvel_id = 150");
    fresh(t);
    t.setIndexName(""); // insertion order
    int read = 0;
    try {
        for (t.first(); !t.eof(); t.next()) {
            t.fieldByName("KlokNr").asInteger();
            ++read;
        }
        ADD_FAILURE() << "read every record";
    } catch (const BadValue &e) {
        EXPECT_EQ(e.record(), 150);
    }
    EXPECT_EQ(read, 148); // records 1 to 149 but 64, deleted and posted anew above
}

TEST(TableTest, DatesAreStoredAsIsoTextAndReadBackOnTheirDayInEveryYear)
{
    Folder f;
    f.create(staffLayout());
    const struct
    {
        QDate date;
        const char *stored;
    } cases[] = {{QDate(999, 12, 31), "0999-12-31"},
                 {QDate(1000, 1, 1), "1000-01-01"},
                 {QDate(1899, 12, 30), "1899-12-30"},
                 {QDate(2024, 3, 9), "2024-03-09"},
                 {QDate(9999, 12, 31), "9999-12-31"}};
    {
        Table t(f.path(), "AANSTEL.DB");
        t.open();
        int n = 0;
        for (const auto &c : cases) {
            t.append();
            t.fieldByName("Nommer").setAsInteger(++n);
            t.fieldByName("Datum indiens").setAsDate(c.date);
            t.post();
        }
    }
    Table t(f.path(), "AANSTEL.DB");
    t.open();
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(t.findKey({++n}));
        EXPECT_EQ(t.fieldByName("Datum indiens").asDate(), c.date);
        Query q;
        q.setDatabaseName(f.path());
        q.setSql(QStringLiteral("SELECT Nommer FROM AANSTEL WHERE \"Datum indiens\" = '%1'")
                     .arg(QLatin1String(c.stored)));
        q.open();
        EXPECT_EQ(q.recordCount(), 1);
    }
}

TEST(TableTest, AnEmptyKeyOfAFieldTheTableObjectDoesNotShowIsStillOneValue)
{
    Folder f;
    f.create(staffLayout());
    Table t(f.path(), "AANSTEL.DB");
    t.setFieldNames({"Van & voorletters", "Werkspan"}); // not the key Nommer
    t.setIndexName("Snumeries");
    t.open();
    t.append();
    t.fieldByName("Werkspan").setAsString("Bou");
    t.post();
    t.append();
    t.fieldByName("Werkspan").setAsString("Kombuis");
    EXPECT_THROW(t.post(), KeyViolation);
    t.cancel();
    EXPECT_EQ(t.recordCount(), 1);
}

TEST(TableTest, StoredTimesReadAsTheyWereWrittenAndATimeOutOfRangeIsAnError)
{
    const struct
    {
        const char *stored;
        QTime read; // invalid: not a time
    } cases[] = {
        {"07:30:15", QTime(7, 30, 15)}, {"23:59:59.500", QTime(23, 59, 59, 500)},
        {"00:00:00", QTime(0, 0)},      {"07:30", QTime(7, 30)},
        {"24:00:00", QTime()},          {"07:60:00", QTime()},
        {"07:3a:00", QTime()},          {"07:30:00.5x0", QTime()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        Folder f;
        TableLayout l;
        l.fileName = "TIMES.DB";
        l.fields = {fd("N", "S"), fd("T", "T")};
        f.create(l);
        {
            Table t(f.path(), "TIMES.DB");
            t.open();
            t.append();
            t.fieldByName("N").setAsInteger(1);
            t.fieldByName("T").setAsTime(QTime(8, 0));
            t.post();
        }
        rawExec(TableFiles::find(f.path(), "TIMES.DB"),
                QStringLiteral("UPDATE records SET \"T\" = '%1'").arg(QString::fromLatin1(c.stored)));
        Table t(f.path(), "TIMES.DB");
        t.open();
        if (c.read.isValid()) {
            EXPECT_EQ(t.fieldByName("T").asTime(), c.read);
        } else {
            EXPECT_THROW(t.fieldByName("T").asTime(), BadValue);
        }
    }
}
