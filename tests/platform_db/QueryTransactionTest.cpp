#include "DbTestSupport.h"

#include "platform/db/BatchMove.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QDir>

using namespace platform::db;
using namespace dbtest;

namespace {

TableLayout paySheet()
{
    TableLayout l;
    l.fileName = "BSTAAT.DB";
    l.fields = {fd("Nommer", "S"),         fd("Naam", "A30"), fd("Werkspan", "A20"), fd("Betaal", "A10"),
                fd("Betaalmetode", "A20"), fd("Bedrag", "$"), fd("Datum", "D")};
    l.primaryKey = {"Nommer"};
    l.indexes = {{"Numeries", {"Nommer"}, false, false, false}};
    return l;
}

TableLayout company()
{
    TableLayout l;
    l.fileName = "FIRMA.DB";
    l.fields = {fd("BKlok", "S"), fd("EKlok", "S"), fd("BWSpan", "A20"), fd("EWSpan", "A20")};
    return l;
}

void fillPaySheet(const QString &folder)
{
    Table t(folder, "BSTAAT.DB");
    t.open();
    const struct
    {
        int n;
        const char *naam, *span, *betaal, *metode;
        double bedrag;
    } rows[] = {{1, "O'Brien", "A", "Betaal", "Bankoorplasing", 100.5},
                {2, "Nel", "B", "Betaal", "Kontantuitbetaling", 200},
                {3, "Smit", "C", "Betaal", "Bankoorplasing", 300},
                {4, "Botha", "B", "Hou terug", "Bankoorplasing", 400},
                {5, "Cele", "B", "Betaal", "Bankoorplasing", 500}};
    for (const auto &r : rows) {
        t.append();
        t.fieldByName("Nommer").setAsInteger(r.n);
        t.fieldByName("Naam").setAsString(r.naam);
        t.fieldByName("Werkspan").setAsString(r.span);
        t.fieldByName("Betaal").setAsString(r.betaal);
        t.fieldByName("Betaalmetode").setAsString(r.metode);
        t.fieldByName("Bedrag").setAsFloat(r.bedrag);
        t.fieldByName("Datum").setAsDate(QDate(2024, 3, r.n));
        t.post();
    }
}

void setCompany(const QString &folder, int b, int e, const QString &bs, const QString &es)
{
    Table t(folder, "FIRMA.DB");
    t.open();
    if (t.isEmpty())
        t.append();
    else
        t.edit();
    t.fieldByName("BKlok").setAsInteger(b);
    t.fieldByName("EKlok").setAsInteger(e);
    t.fieldByName("BWSpan").setAsString(bs);
    t.fieldByName("EWSpan").setAsString(es);
    t.post();
}

} // namespace

TEST(QueryTest, JoinsTablesOfTheFolderWithBoundParameters)
{
    Folder f;
    f.create(paySheet());
    f.create(company());
    fillPaySheet(f.path());
    setCompany(f.path(), 1, 4, "A", "B"); // inclusive bounds, text comparison of groups

    Query q;
    q.setDatabaseName(f.path());
    q.setSql(
        "SELECT b.Nommer, b.Naam, b.Bedrag, b.Datum, b.Bedrag * 2 AS Twice FROM \"BSTAAT.DB\" b, Firma f "
        "WHERE b.Betaal = :betaal AND b.Betaalmetode = :metode "
        "AND b.Nommer BETWEEN f.BKlok AND f.EKlok AND b.Werkspan BETWEEN f.BWSpan AND f.EWSpan "
        "ORDER BY b.Nommer");
    q.setParam("betaal", "Betaal");
    q.setParam(":metode", "Bankoorplasing");
    q.open();
    EXPECT_EQ(column(q, "Nommer"), QList<int>({1}));
    EXPECT_EQ(q.tablesUsed().size(), 2);
    EXPECT_EQ(q.fieldByName("Naam").asString(), "O'Brien");
    EXPECT_EQ(q.fieldByName("Datum").type(), FieldType::Date); // kept from the table
    EXPECT_EQ(q.fieldByName("Datum").asDate(), QDate(2024, 3, 1));
    EXPECT_EQ(q.fieldByName("Bedrag").type(), FieldType::Money);
    EXPECT_DOUBLE_EQ(q.fieldByName("Twice").asFloat(), 201.0);
    EXPECT_THROW(q.edit(), DbError); // read-only

    q.close();
    setCompany(f.path(), 1, 5, "A", "C");
    q.open();
    EXPECT_EQ(column(q, "Nommer"), QList<int>({1, 3, 5}));

    // A value with a quote and SQL in it is only a value.
    q.close();
    q.setParam("betaal", "x' OR '1'='1");
    q.open();
    EXPECT_TRUE(q.isEmpty());
}

TEST(QueryTest, TablesReadUnorderedGiveTheSameGroupsWithTheTablesFieldTypes)
{
    Folder f;
    f.create(paySheet());
    fillPaySheet(f.path());
    for (const bool unordered : {false, true}) {
        Query q;
        q.setDatabaseName(f.path());
        q.setUnorderedTables(unordered);
        q.setSql("SELECT Werkspan, MIN(Datum) AS Datum, SUM(Bedrag) AS Bedrag, COUNT(*) AS Rows FROM BSTAAT "
                 "WHERE Betaal = :betaal GROUP BY Werkspan ORDER BY Werkspan");
        q.setParam("betaal", "Betaal");
        q.open();
        QStringList groups;
        for (q.first(); !q.eof(); q.next())
            groups << QStringLiteral("%1 %2 %3 %4")
                          .arg(q.fieldByName("Werkspan").asString(),
                               q.fieldByName("Datum").asDate().toString(Qt::ISODate))
                          .arg(q.fieldByName("Bedrag").asFloat())
                          .arg(q.fieldByName("Rows").asInteger());
        // Written from the pay sheet above: Botha of B is held back.
        EXPECT_EQ(groups, (QStringList{"A 2024-03-01 100.5 1", "B 2024-03-02 700 2", "C 2024-03-03 300 1"}))
            << unordered;
        q.first();
        EXPECT_EQ(q.fieldByName("Werkspan").type(), FieldType::Alpha) << unordered;
    }
}

TEST(QueryTest, RefusesWritesAndTooManyTables)
{
    Folder f;
    f.create(paySheet());
    fillPaySheet(f.path());
    Query q;
    q.setDatabaseName(f.path());
    q.setSql("DELETE FROM BSTAAT");
    EXPECT_THROW(q.open(), DbError);
    Table t(f.path(), "BSTAAT.DB");
    t.open();
    EXPECT_EQ(t.recordCount(), 5);

    QStringList names;
    for (int i = 0; i < 11; ++i) {
        TableLayout l = leaveLayout();
        l.fileName = QStringLiteral("T%1.DB").arg(i);
        f.create(l);
        names << QStringLiteral("SELECT KlokNr FROM T%1").arg(i);
    }
    q.setSql(names.join(" UNION ALL "));
    try {
        q.open();
        FAIL() << "eleven tables accepted";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains("at most 10")) << e.what();
    }
    q.setSql(names.mid(0, 10).join(" UNION ALL "));
    q.open();
    EXPECT_TRUE(q.isEmpty());
}

TEST(QueryTest, AWordOfTheTextThatNamesAnotherKindOfFileIsNoTable)
{
    Folder f;
    f.create(paySheet());
    fillPaySheet(f.path());
    testsupport::writeFile(QDir(f.path()).filePath("NAAM.DB"), "a text, not a table\n");
    QDir(f.path()).mkdir("BEDRAG.DB");
    Query q;
    q.setDatabaseName(f.path());
    q.setSql("SELECT Naam, Bedrag FROM BSTAAT WHERE Nommer = 1");
    q.open();
    EXPECT_EQ(q.fieldByName("Naam").asString(), "O'Brien");
    EXPECT_DOUBLE_EQ(q.fieldByName("Bedrag").asFloat(), 100.5);
}

TEST(TransactionTest, FailureInTheMiddleRollsBackEveryTable)
{
    Folder f;
    f.create(paySheet());
    TableLayout a = leaveLayout();
    a.fileName = "TRSAKSIE.DB";
    f.create(a);
    TableLayout b = leaveLayout();
    b.fileName = "SKULD2.DB";
    b.primaryKey = {"KlokNr"};
    f.create(b);
    fillPaySheet(f.path());

    Table pay(f.path(), "BSTAAT.DB"), trans(f.path(), "TRSAKSIE.DB"), ledger(f.path(), "SKULD2.DB");
    pay.open();
    trans.open();
    ledger.open();
    ledger.append();
    ledger.fieldByName("KlokNr").setAsInteger(1);
    ledger.post();

    auto postPeriod = [&](int ledgerKey) {
        Transaction tx(f.path(), {"BSTAAT.DB", "TRSAKSIE.DB", "SKULD2.DB"});
        for (pay.first(); !pay.eof(); pay.next()) {
            pay.edit();
            pay.fieldByName("Bedrag").setAsFloat(0);
            pay.post();
        }
        trans.append();
        trans.fieldByName("KlokNr").setAsInteger(7);
        trans.post();
        ledger.append();
        ledger.fieldByName("KlokNr").setAsInteger(ledgerKey); // 1 is a duplicate: fails here
        ledger.post();
        tx.commit();
    };
    EXPECT_THROW(postPeriod(1), KeyViolation);
    ledger.cancel();
    pay.first();
    EXPECT_DOUBLE_EQ(pay.fieldByName("Bedrag").asFloat(), 100.5); // open objects reread
    EXPECT_TRUE(trans.isEmpty());
    EXPECT_EQ(ledger.recordCount(), 1);
    {
        Table fresh(f.path(), "BSTAAT.DB");
        fresh.open();
        EXPECT_DOUBLE_EQ(fresh.fieldByName("Bedrag").asFloat(), 100.5);
    }

    postPeriod(2);
    EXPECT_EQ(trans.recordCount(), 1);
    EXPECT_EQ(ledger.recordCount(), 2);
    Table fresh(f.path(), "BSTAAT.DB");
    fresh.open();
    for (fresh.first(); !fresh.eof(); fresh.next())
        EXPECT_DOUBLE_EQ(fresh.fieldByName("Bedrag").asFloat(), 0.0);
}

TEST(TransactionTest, HoldsAtMostElevenTables)
{
    Folder f;
    QStringList names;
    for (int i = 0; i < 12; ++i) {
        TableLayout l = leaveLayout();
        l.fileName = QStringLiteral("T%1.DB").arg(i);
        f.create(l);
        names << l.fileName;
    }
    EXPECT_THROW(Transaction(f.path(), names), DbError);
    Transaction tx(f.path(), names.mid(0, Transaction::kMaxTables));
    Table last(f.path(), names[10]);
    last.open();
    last.append();
    last.post();
    tx.commit();
    EXPECT_EQ(last.recordCount(), 1);
}

// A pay sheet whose delete rule first writes the employee's record, as the data module's does.
class DeleteRuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f.create(paySheet());
        f.create(staffLayout());
        fillPaySheet(f.path());
        Table t(f.path(), "AANSTEL.DB");
        t.open();
        addStaff(t, 2, "Nel", "old");
        pay.open();
        staff.open();
        ASSERT_TRUE(pay.findKey({2}));
        pay.beforeDeleteWrites = {"aanstel.db"};
        pay.beforeDelete = [this](Dataset &d) {
            ++ruleRuns;
            Table s(f.path(), "AANSTEL.DB");
            s.open();
            ASSERT_TRUE(s.findKey({d.fieldByName("Nommer").value()}));
            s.edit();
            s.fieldByName("Werkspan").setAsString("moved");
            s.post();
            staff.refresh();
            if (failAfterWrite)
                throw DbError("after the write");
        };
    }

    QString storedSpan()
    {
        Table t(f.path(), "AANSTEL.DB");
        t.open();
        return t.findKey({2}) ? t.fieldByName("Werkspan").asString() : QString();
    }
    int storedPaySheets()
    {
        Table t(f.path(), "BSTAAT.DB");
        t.open();
        return t.recordCount();
    }

    Folder f;
    Table pay{f.path(), "BSTAAT.DB"}, staff{f.path(), "AANSTEL.DB"};
    bool failAfterWrite = false;
    int ruleRuns = 0;
};

TEST_F(DeleteRuleTest, TheRuleWritesAndTheDeleteAreOneTransaction)
{
    failAfterWrite = true;
    EXPECT_THROW(pay.deleteRecord(), DbError);
    EXPECT_EQ(storedPaySheets(), 5);
    EXPECT_EQ(storedSpan(), "old");
    EXPECT_EQ(staff.fieldByName("Werkspan").asString(), "old"); // the open object reread
    EXPECT_EQ(pay.fieldByName("Nommer").asInteger(), 2);

    failAfterWrite = false;
    pay.deleteRecord();
    EXPECT_EQ(storedPaySheets(), 4);
    EXPECT_EQ(storedSpan(), "moved");
    EXPECT_EQ(pay.fieldByName("Nommer").asInteger(), 3);
}

TEST_F(DeleteRuleTest, InsideATransactionTheDeleteJoinsItOnlyWhenItHoldsTheRuleTables)
{
    {
        Transaction tx(f.path(), {"BSTAAT.DB", "AANSTEL.DB"});
        pay.deleteRecord();
        EXPECT_EQ(ruleRuns, 1);
        tx.rollback(); // the surrounding transaction decides: both come back
    }
    EXPECT_EQ(storedPaySheets(), 5);
    EXPECT_EQ(storedSpan(), "old");

    ASSERT_TRUE(pay.findKey({2}));
    {
        Transaction tx(f.path(), {"BSTAAT.DB"});
        try {
            pay.deleteRecord();
            ADD_FAILURE() << "deleted with the employee table outside the transaction";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.text().contains("not part of the transaction")) << e.what();
            EXPECT_EQ(e.table(), "aanstel.db");
        }
        EXPECT_EQ(ruleRuns, 1); // refused before the rule ran
        tx.commit();
    }
    EXPECT_EQ(storedPaySheets(), 5);
}

TEST(TransactionTest, RollbackKeepsAnEditBegunBeforeItAndDropsOneBegunInIt)
{
    Folder f;
    f.create(staffLayout());
    Table before(f.path(), "AANSTEL.DB"), inside(f.path(), "AANSTEL.DB");
    before.open();
    addStaff(before, 1, "Een", "A");
    addStaff(before, 2, "Twee", "A");
    inside.open();
    ASSERT_TRUE(before.findKey({1}));
    before.edit();
    before.fieldByName("Werkspan").setAsString("typed");
    {
        Transaction tx(f.path(), {"AANSTEL.DB"});
        ASSERT_TRUE(inside.findKey({2}));
        inside.edit();
        inside.fieldByName("Werkspan").setAsString("in the transaction");
        tx.rollback();
    }
    EXPECT_EQ(inside.state(), DatasetState::Browse);
    EXPECT_EQ(inside.fieldByName("Werkspan").asString(), "A");
    ASSERT_EQ(before.state(), DatasetState::Edit);
    EXPECT_EQ(before.fieldByName("Werkspan").asString(), "typed");
    before.post(); // its record version is the file's again
    Table check(f.path(), "AANSTEL.DB");
    check.open();
    EXPECT_EQ(column(check, "Nommer"), QList<int>({1, 2}));
    ASSERT_TRUE(check.findKey({1}));
    EXPECT_EQ(check.fieldByName("Werkspan").asString(), "typed");
}

// An edit inside a transaction may start from the record as it was read in it; a write to the
// file since, by any table object, makes it read the record again.
TEST(TransactionTest, AnEditStartsFromTheRecordAsStoredNow)
{
    const struct
    {
        const char *name;
        bool byKey;       // onto the record by its key, else by moving from the first
        bool otherWrites; // another table object changes the record between the read and the edit
    } cases[] = {{"moved, unchanged", false, false},
                 {"moved, changed", false, true},
                 {"found, unchanged", true, false},
                 {"found, changed", true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        f.create(staffLayout());
        Table reader(f.path(), "AANSTEL.DB"), other(f.path(), "AANSTEL.DB");
        reader.open();
        for (int n = 1; n <= 3; ++n)
            addStaff(reader, n, QStringLiteral("Naam %1").arg(n), "A", n);
        other.open();
        {
            Transaction tx(f.path(), {"AANSTEL.DB"});
            if (c.byKey) {
                ASSERT_TRUE(reader.findKey({2}));
            } else {
                reader.first();
                reader.next();
            }
            ASSERT_EQ(reader.fieldByName("Nommer").asInteger(), 2);
            EXPECT_EQ(reader.fieldByName("Werkspan").asString(), "A");
            if (c.otherWrites) {
                ASSERT_TRUE(other.findKey({2}));
                other.edit();
                other.fieldByName("Werkspan").setAsString("other");
                other.post();
            }
            reader.edit();
            EXPECT_EQ(reader.fieldByName("Werkspan").asString(), c.otherWrites ? "other" : "A");
            EXPECT_EQ(reader.fieldByName("Van & voorletters").asString(), "Naam 2"); // not read before
            reader.fieldByName("Uurtarief").setAsFloat(9);
            EXPECT_NO_THROW(reader.post());
            tx.commit();
        }
        Table check(f.path(), "AANSTEL.DB");
        check.open();
        ASSERT_TRUE(check.findKey({2}));
        EXPECT_EQ(check.fieldByName("Werkspan").asString(), c.otherWrites ? "other" : "A");
        EXPECT_EQ(check.fieldByName("Van & voorletters").asString(), "Naam 2");
        EXPECT_DOUBLE_EQ(check.fieldByName("Uurtarief").asFloat(), 9.0);
        ASSERT_TRUE(check.findKey({3}));
        EXPECT_DOUBLE_EQ(check.fieldByName("Uurtarief").asFloat(), 3.0);
    }
}

TEST(BatchMoveTest, AppendsByPositionIntoANewerLayout)
{
    Folder oldYear, newYear;
    TableLayout old = leaveLayout();
    old.fileName = "SKULD2.DB";
    oldYear.create(old);
    TableLayout newer = old;
    newer.fields[0].name = "Datum"; // names may differ: position counts
    newer.fields[2].size = 40;
    newer.fields << fd("Ekstra", "N");
    newYear.create(newer);
    {
        Table t(oldYear.path(), "SKULD2.DB");
        t.open();
        for (int i = 1; i <= 3; ++i) {
            t.append();
            t.fieldByName("BDatum").setAsDate(QDate(2024, 1, i));
            t.fieldByName("VerlofRede").setAsString(QStringLiteral("r%1").arg(i));
            t.fieldByName("KlokNr").setAsInteger(i);
            t.post();
        }
    }
    int progressed = 0;
    EXPECT_EQ(BatchMove::append(oldYear.path(), "SKULD2.DB", newYear.path(), "SKULD2.DB",
                                [&](int n) { progressed = n; }),
              3);
    EXPECT_EQ(progressed, 3);
    EXPECT_EQ(BatchMove::append(oldYear.path(), "SKULD2.DB", newYear.path(), "SKULD2.DB"), 3);
    Table t(newYear.path(), "SKULD2.DB");
    t.open();
    EXPECT_EQ(t.recordCount(), 6);
    EXPECT_EQ(t.fieldByName("Datum").asDate(), QDate(2024, 1, 1));
    EXPECT_EQ(t.fieldByName("VerlofRede").asString(), "r1");
    EXPECT_TRUE(t.fieldByName("Ekstra").isNull());
    t.close();

    EXPECT_EQ(BatchMove::copy(oldYear.path(), "SKULD2.DB", newYear.path(), "SKULD2.DB"), 3);
    t.open();
    EXPECT_EQ(t.recordCount(), 3);

    // The other way would lose a field: refused, and the destination is untouched.
    EXPECT_THROW(BatchMove::append(newYear.path(), "SKULD2.DB", oldYear.path(), "SKULD2.DB"), DbError);
}

TEST(BatchMoveTest, CopiesTheLeadingFieldsAndRecordsAskedForWithProgress)
{
    Folder f;
    TableLayout src = leaveLayout();
    src.fileName = "SRC.DB";
    f.create(src);
    TableLayout dst;
    dst.fileName = "DST.DB";
    dst.fields = {fd("Datum", "D"), fd("Dae", "N")};
    f.create(dst);
    Table s(f.path(), "SRC.DB"), d(f.path(), "DST.DB");
    s.open();
    for (int n : {1, 2, 3}) {
        s.append();
        s.fieldByName("BDatum").setAsDate(QDate(2024, 5, n));
        s.fieldByName("BV").setAsFloat(n * 1.5);
        s.fieldByName("KlokNr").setAsInteger(n);
        s.post();
    }
    d.open();
    EXPECT_THROW(BatchMove::appendRecords(s, d), DbError);                // four fields into two
    EXPECT_THROW(BatchMove::appendRecords(s, d, {.fields = 5}), DbError); // more than the source has
    QList<int> progress;
    EXPECT_EQ(BatchMove::appendRecords(
                  s, d, {.fields = 2, .records = 2, .progress = [&](int n) { progress << n; }}),
              2);
    EXPECT_EQ(progress, QList<int>({1, 2}));
    d.first();
    EXPECT_EQ(d.fieldByName("Datum").asDate(), QDate(2024, 5, 1));
    d.last();
    EXPECT_DOUBLE_EQ(d.fieldByName("Dae").asFloat(), 3.0);
    EXPECT_EQ(d.recordCount(), 2);
}

TEST(BatchMoveTest, FailurePartWayLeavesDestinationAsItWas)
{
    Folder f;
    TableLayout src = leaveLayout();
    src.fileName = "SRC.DB";
    f.create(src);
    TableLayout dst = leaveLayout();
    dst.fileName = "DST.DB";
    dst.primaryKey = {"KlokNr"};
    f.create(dst);
    Table s(f.path(), "SRC.DB");
    s.open();
    for (int n : {1, 2, 2, 3}) {
        s.append();
        s.fieldByName("KlokNr").setAsInteger(n);
        s.post();
    }
    EXPECT_THROW(BatchMove::append(f.path(), "SRC.DB", f.path(), "DST.DB"), KeyViolation);
    Table d(f.path(), "DST.DB");
    d.open();
    EXPECT_TRUE(d.isEmpty());
}
