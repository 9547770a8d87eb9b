// The work of many records in one unit (appends, edits in a scan, records moved out of a range,
// a link or a filter one by one, deletes in a loop, a batch move) leaves the same records, the
// same order in every index and the same calculated values as the same work done record by
// record: each record written on its own, and the view selected again after each post. The
// record rules run on every post either way; a rule failing half-way leaves nothing written.

#include "DbTestSupport.h"

#include "platform/db/BatchMove.h"
#include "platform/db/Filter.h"
#include "platform/db/Transaction.h"

#include <cmath>
#include <functional>

using namespace platform::db;
using dbtest::fd;
using dbtest::Folder;

namespace {

const QString kPosted = QStringLiteral("POST.DB");
const QString kSource = QStringLiteral("SOURCE.DB");
const QString kClocks = QStringLiteral("KLOK.DB");

TableLayout postedLayout(const QString &fileName)
{
    TableLayout l;
    l.fileName = fileName;
    l.fields = {fd("Nr", "+"),     fd("Klok", "S"),   fd("Rekening", "S"),
                fd("Naam", "A20"), fd("Bedrag", "$"), fd("Netto", "$")};
    l.primaryKey = {QStringLiteral("Nr")};
    l.indexes = {{QStringLiteral("klokrek"),
                  {QStringLiteral("Klok"), QStringLiteral("Rekening")},
                  false,
                  false,
                  false},
                 {QStringLiteral("naam"), {QStringLiteral("Naam")}, false, true, false}};
    return l;
}

TableLayout clocksLayout()
{
    TableLayout l;
    l.fileName = kClocks;
    l.fields = {fd("Klok", "S")};
    l.primaryKey = {QStringLiteral("Klok")};
    return l;
}

constexpr int kClockCount = 7;

using Refusal = std::function<bool(Dataset &)>;

// The table object with the rules of the cases: a default on a new record, a rule that rewrites
// a field on every post (and refuses the records refuse names), and a calculated field.
void installRules(Table &t, const Refusal &refuse)
{
    t.addCalcField(QStringLiteral("Dubbel"), FieldType::Money);
    t.onNewRecord = [](Dataset &d) {
        d.fieldByName(QStringLiteral("Naam")).setAsString(QStringLiteral("nuut"));
        d.fieldByName(QStringLiteral("Rekening")).setAsInteger(1);
    };
    t.beforePost = [refuse](Dataset &d) {
        const double amount = d.fieldByName(QStringLiteral("Bedrag")).asFloat();
        if (refuse && refuse(d))
            throw DbError(QStringLiteral("refused"), d.displayName(), QStringLiteral("Bedrag"),
                          QStringLiteral("post"));
        d.fieldByName(QStringLiteral("Netto")).setAsFloat(std::round(amount * 85) / 100);
    };
    t.onCalcFields = [](Dataset &d) {
        d.fieldByName(QStringLiteral("Dubbel"))
            .setAsFloat(d.fieldByName(QStringLiteral("Bedrag")).asFloat() * 2);
    };
}

void seed(const QString &folder, const QString &table, int rows)
{
    Table t(folder, table);
    t.open();
    Transaction tx(folder, {table});
    for (int i = 1; i <= rows; ++i) {
        t.append();
        t.fieldByName(QStringLiteral("Klok")).setAsInteger(i % kClockCount);
        t.fieldByName(QStringLiteral("Rekening")).setAsInteger(1 + i % 3);
        t.fieldByName(QStringLiteral("Naam")).setAsString(QStringLiteral("Rekord %1").arg(i % 50));
        t.fieldByName(QStringLiteral("Bedrag")).setAsFloat(i * 1.25);
        t.post();
    }
    tx.commit();
}

// Every stored field of every record, in each order the table has.
QStringList dump(const QString &folder)
{
    QStringList lines;
    Table t(folder, kPosted);
    t.open();
    for (const QString &index : {QString(), QStringLiteral("klokrek"), QStringLiteral("naam")}) {
        t.setIndexName(index);
        lines << QStringLiteral("order %1").arg(index);
        for (t.first(); !t.eof(); t.next()) {
            QStringList fields;
            for (int i = 0; i < t.fieldCount(); ++i)
                fields << t.field(i).asString();
            lines << fields.join(QLatin1Char('|'));
        }
    }
    return lines;
}

// What a post left in the buffer: the field the rule rewrote and the calculated field.
void observe(Table &t, QStringList &seen)
{
    seen << QStringLiteral("%1 %2 %3")
                .arg(t.fieldByName(QStringLiteral("Nr")).asString(),
                     t.fieldByName(QStringLiteral("Netto")).asString(),
                     t.fieldByName(QStringLiteral("Dubbel")).asString());
}

// A case's work on the table object; afterPost runs after each post (the record-by-record way
// selects the view again there, and has no unit of work).
using Work = std::function<void(const QString &folder, Table &t, QStringList &seen,
                                const std::function<void()> &afterPost)>;

bool inOneUnit = false; // the work runs in one unit of work

struct Case
{
    const char *name;
    int seeded;
    Work work;
};

void appendRows(const QString &, Table &t, QStringList &seen, const std::function<void()> &afterPost)
{
    for (int i = 1; i <= 400; ++i) {
        t.append();
        t.fieldByName(QStringLiteral("Klok")).setAsInteger(i % kClockCount);
        t.fieldByName(QStringLiteral("Bedrag")).setAsFloat(i * 0.75);
        if (i % 5 == 0)
            t.fieldByName(QStringLiteral("Naam")).setAsString(QStringLiteral("Naam %1").arg(i % 9));
        t.post();
        observe(t, seen);
        afterPost();
    }
}

void editInScan(const QString &, Table &t, QStringList &seen, const std::function<void()> &afterPost)
{
    t.setIndexName(QStringLiteral("klokrek"));
    int n = 0;
    for (t.first(); !t.eof(); t.next()) {
        t.edit();
        Field &amount = t.fieldByName(QStringLiteral("Bedrag"));
        // Every third record gets the amount it has: a post that changes nothing.
        amount.setAsFloat(++n % 3 == 0 ? amount.asFloat() : amount.asFloat() + 10);
        t.post();
        observe(t, seen);
        afterPost();
    }
}

void moveOutOfRange(const QString &, Table &t, QStringList &seen, const std::function<void()> &afterPost)
{
    t.setIndexFieldNames({QStringLiteral("Klok")});
    for (int k = 0; k < kClockCount; ++k) {
        t.setRange({k}, {k});
        for (t.first(); !t.eof(); t.first()) {
            t.edit();
            t.fieldByName(QStringLiteral("Klok")).setAsInteger(k + 100);
            t.post();
            observe(t, seen);
            afterPost();
        }
    }
    t.cancelRange();
}

void moveOutOfLink(const QString &folder, Table &t, QStringList &seen, const std::function<void()> &afterPost)
{
    Table clocks(folder, kClocks);
    clocks.open();
    t.setIndexName(QStringLiteral("klokrek"));
    t.setMasterLink(&clocks, {QStringLiteral("Klok")}, {QStringLiteral("Klok")});
    for (clocks.first(); !clocks.eof(); clocks.next())
        for (t.first(); !t.eof(); t.first()) {
            t.edit();
            t.fieldByName(QStringLiteral("Klok"))
                .setAsInteger(t.fieldByName(QStringLiteral("Klok")).asInteger() + 200);
            t.post();
            observe(t, seen);
            afterPost();
        }
    t.clearMasterLink();
}

void moveOutOfFilter(const QString &, Table &t, QStringList &seen, const std::function<void()> &afterPost)
{
    for (int k = 0; k < kClockCount; ++k) {
        t.setFilter(where(QStringLiteral("Klok")) == k && where(QStringLiteral("Rekening")) >= 2);
        t.setFiltered(true);
        for (t.first(); !t.eof(); t.first()) {
            // Raised to 4 while it stays in the filter, then out of it.
            t.edit();
            Field &account = t.fieldByName(QStringLiteral("Rekening"));
            account.setAsInteger(account.asInteger() < 4 ? account.asInteger() + 1 : 0);
            t.post();
            observe(t, seen);
            afterPost();
        }
    }
    t.setFiltered(false);
}

void deleteRange(const QString &, Table &t, QStringList &seen, const std::function<void()> &afterPost)
{
    t.setIndexFieldNames({QStringLiteral("Klok")});
    for (int k : {1, 4, 6}) {
        t.setRange({k}, {k});
        for (t.first(); !t.eof();) {
            t.deleteRecord();
            if (!t.eof())
                observe(t, seen);
            afterPost();
        }
    }
    t.cancelRange();
}

void batchMove(const QString &folder, Table &t, QStringList &seen, const std::function<void()> &afterPost)
{
    Table source(folder, kSource);
    source.open();
    if (!inOneUnit) {
        // Record by record: the same copy by position, one post at a time.
        for (source.first(); !source.eof(); source.next()) {
            t.append();
            for (int i = 0; i < source.fieldCount(); ++i)
                t.field(i).assign(source.field(i));
            t.post();
            observe(t, seen);
            afterPost();
        }
        return;
    }
    t.afterPost = [&](Dataset &) { observe(t, seen); };
    BatchMove::appendRecords(source, t);
    t.afterPost = {};
}

const Case kCases[] = {
    {"appends", 0, appendRows},
    {"edits in a scan", 400, editInScan},
    {"records moved out of a range", 400, moveOutOfRange},
    {"records moved out of a master's link", 400, moveOutOfLink},
    {"records moved out of a filter", 400, moveOutOfFilter},
    {"deletes in a range", 400, deleteRange},
    {"a batch move", 0, batchMove},
};

struct Outcome
{
    QStringList seen, table;
};

Outcome run(const Case &c, bool oneUnit, const Refusal &refuse = {})
{
    Folder f;
    f.create(postedLayout(kPosted));
    f.create(postedLayout(kSource));
    f.create(clocksLayout());
    seed(f.path(), kPosted, c.seeded);
    seed(f.path(), kSource, 300);
    {
        Table clocks(f.path(), kClocks);
        clocks.open();
        for (int k = 0; k < kClockCount; ++k) {
            clocks.append();
            clocks.fieldByName(QStringLiteral("Klok")).setAsInteger(k);
            clocks.post();
        }
    }
    Outcome out;
    {
        Table t(f.path(), kPosted);
        installRules(t, refuse);
        t.open();
        inOneUnit = oneUnit;
        if (oneUnit) {
            Transaction tx(f.path(), {kPosted});
            try {
                c.work(f.path(), t, out.seen, [] {});
                tx.commit();
            } catch (const DbError &e) {
                out.seen << QStringLiteral("failed: %1").arg(e.message());
            }
        } else {
            c.work(f.path(), t, out.seen, [&t] { t.refresh(); });
        }
    }
    out.table = dump(f.path());
    return out;
}

} // namespace

TEST(BulkPathTest, OneUnitOfWorkLeavesWhatRecordByRecordWorkLeaves)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        const Outcome reference = run(c, false);
        const Outcome bulk = run(c, true);
        ASSERT_FALSE(reference.seen.isEmpty());
        EXPECT_EQ(bulk.seen, reference.seen);
        EXPECT_EQ(bulk.table, reference.table);
    }
}

TEST(BulkPathTest, ARuleThatFailsHalfWayLeavesNothingWritten)
{
    const auto amount = [](double a) {
        return [a](Dataset &d) { return d.fieldByName(QStringLiteral("Bedrag")).asFloat() == a; };
    };
    const auto record = [](int nr) {
        return [nr](Dataset &d) { return d.fieldByName(QStringLiteral("Nr")).asInteger() == nr; };
    };
    // Each refusal falls in the middle of its case's work.
    const struct
    {
        const Case &work;
        Refusal refuse;
    } cases[] = {{kCases[0], amount(0.75 * 200)},
                 {kCases[1], record(150)},
                 {kCases[2], record(203)},
                 {kCases[6], amount(1.25 * 150)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.work.name);
        QStringList untouched;
        {
            Folder f;
            f.create(postedLayout(kPosted));
            seed(f.path(), kPosted, c.work.seeded);
            untouched = dump(f.path());
        }
        const Outcome failed = run(c.work, true, c.refuse);
        ASSERT_FALSE(failed.seen.isEmpty());
        EXPECT_EQ(failed.seen.last(), QStringLiteral("failed: refused"));
        EXPECT_GT(failed.seen.size(), 10); // records were posted before the refusal
        EXPECT_EQ(failed.table, untouched);
    }
}

// In a unit of work an edit starts from the record as read, with the fields not read yet left
// to read: a key of those fields is the record's own still, whatever another record holds.
TEST(BulkPathTest, AnEditThatLeavesItsKeyAloneIsNotRefusedForAnotherRecordsEmptyKey)
{
    Folder f;
    TableLayout l;
    l.fileName = QStringLiteral("UNIEK.DB");
    l.fields = {fd("Id", "S"), fd("Kode", "A10"), fd("Naam", "A20")};
    l.primaryKey = {QStringLiteral("Id")};
    l.indexes = {{QStringLiteral("kode"), {QStringLiteral("Kode")}, true, false, false}};
    f.create(l);
    Table t(f.path(), l.fileName);
    t.open();
    for (const int id : {1, 2}) {
        t.append();
        t.fieldByName(QStringLiteral("Id")).setAsInteger(id);
        if (id == 2) // the first has an empty key
            t.fieldByName(QStringLiteral("Kode")).setAsString(QStringLiteral("X"));
        t.post();
    }
    t.close();

    Table edit(f.path(), l.fileName);
    edit.open();
    Transaction tx(f.path(), {l.fileName});
    ASSERT_TRUE(edit.findKey({2}));
    edit.edit();
    edit.fieldByName(QStringLiteral("Naam")).setAsString(QStringLiteral("nuwe naam"));
    EXPECT_NO_THROW(edit.post());
    // A key changed to the empty value another record holds is refused all the same.
    edit.edit();
    edit.fieldByName(QStringLiteral("Kode")).clear();
    EXPECT_THROW(edit.post(), KeyViolation);
    edit.cancel();
    tx.commit();

    Table check(f.path(), l.fileName);
    check.open();
    ASSERT_TRUE(check.findKey({2}));
    EXPECT_EQ(check.fieldByName(QStringLiteral("Naam")).asString(), QStringLiteral("nuwe naam"));
    EXPECT_EQ(check.fieldByName(QStringLiteral("Kode")).asString(), QStringLiteral("X"));
}

// A view read in part in a unit of work is read whole before any object writes the table:
// another object's insert or delete does not shift the records the scan has still to visit.
TEST(BulkPathTest, AViewReadInPartInAUnitOfWorkIsReadWholeBeforeAnotherObjectWrites)
{
    for (const bool deletes : {false, true}) {
        SCOPED_TRACE(deletes ? "another object deletes" : "another object appends");
        Folder f;
        f.create(postedLayout(kPosted));
        seed(f.path(), kPosted, 400);
        Transaction tx(f.path(), {kPosted});
        Table scan(f.path(), kPosted), other(f.path(), kPosted);
        scan.open(); // selected in the unit of work
        other.open();
        QList<int> visited;
        for (scan.first(); !scan.eof(); scan.next()) {
            visited << scan.fieldByName(QStringLiteral("Nr")).asInteger();
            if (visited.size() != 10)
                continue;
            if (deletes) {
                ASSERT_TRUE(other.findKey({30})); // among the records the select gave first
                other.deleteRecord();
            } else {
                other.append();
                other.fieldByName(QStringLiteral("Klok")).setAsInteger(3);
                other.post();
            }
        }
        tx.commit();
        QList<int> expected;
        for (int nr = 1; nr <= 400; ++nr)
            if (!deletes || nr != 30)
                expected << nr;
        EXPECT_EQ(visited, expected);
    }
}
