// Table::appendRecords: many records appended through one statement store what as many appends
// and posts store, as one unit of work, with the refusals of the other whole-table changes.

#include "DbTestSupport.h"

#include "platform/db/Transaction.h"

#include <functional>

using namespace platform::db;
using dbtest::fd;
using dbtest::Folder;

namespace {

const QString kLedger = QStringLiteral("GROOT.DB");

// A ledger numbered by the table, with a unique reference.
TableLayout ledgerLayout()
{
    TableLayout l;
    l.fileName = kLedger;
    l.fields = {fd("Nr", "+"),     fd("Klok", "S"),  fd("Naam", "A5"),
                fd("Bedrag", "$"), fd("Datum", "D"), fd("Verwysing", "A8")};
    l.primaryKey = {QStringLiteral("Nr")};
    l.indexes = {{QStringLiteral("klok"), {QStringLiteral("Klok")}, false, false, false},
                 {QStringLiteral("verwysing"), {QStringLiteral("Verwysing")}, true, false, false}};
    return l;
}

const QStringList kGiven{QStringLiteral("Klok"), QStringLiteral("Naam"), QStringLiteral("Bedrag"),
                         QStringLiteral("Datum"), QStringLiteral("Verwysing")};

// Every stored field of every record in row-number order, then in Klok order.
QStringList dump(const QString &folder)
{
    QStringList lines;
    Table t(folder, kLedger);
    t.open();
    for (const QString &index : {QString(), QStringLiteral("klok")}) {
        t.setIndexName(index);
        for (t.first(); !t.eof(); t.next()) {
            QStringList fields;
            for (int i = 0; i < t.fieldCount(); ++i)
                fields << (t.field(i).isNull() ? QStringLiteral("-") : t.field(i).asString());
            lines << fields.join(QLatin1Char('|'));
        }
    }
    return lines;
}

// Two records there before, appended and posted.
void seed(const QString &folder)
{
    Table t(folder, kLedger);
    t.open();
    for (int klok : {4, 2}) {
        t.append();
        t.fieldByName(QStringLiteral("Klok")).setAsInteger(klok);
        t.fieldByName(QStringLiteral("Verwysing")).setAsString(QStringLiteral("S%1").arg(klok));
        t.post();
    }
}

// The records of the cases: a text longer than its field, a number given as text, empty values.
const std::vector<std::vector<QVariant>> kRecords{
    {3, QStringLiteral("Langer as vyf"), 10.25, QDate(2026, 3, 31), QStringLiteral("R1")},
    {QStringLiteral("1"), QString(), QVariant(), QVariant(), QStringLiteral("R2")},
    {3, QStringLiteral("Ons"), -4.5, QDate(2026, 1, 1), QVariant()},
};

struct Ledger : ::testing::Test
{
    void SetUp() override
    {
        folder.create(ledgerLayout());
        seed(folder.path());
    }
    Folder folder;
};

} // namespace

TEST_F(Ledger, AppendRecordsStoresWhatAppendsAndPostsStore)
{
    Folder posted;
    posted.create(ledgerLayout());
    seed(posted.path());
    {
        Table t(posted.path(), kLedger);
        t.open();
        for (const std::vector<QVariant> &record : kRecords) {
            t.append();
            for (int i = 0; i < kGiven.size(); ++i)
                t.fieldByName(kGiven[i]).setValue(record[size_t(i)]);
            t.post();
        }
    }
    Table t(folder.path(), kLedger);
    t.open();
    Table other(folder.path(), kLedger);
    other.open();
    ASSERT_EQ(other.recordCount(), 2);
    EXPECT_EQ(t.appendRecords(kGiven, kRecords), 3);
    EXPECT_EQ(dump(folder.path()), dump(posted.path()));
    // Written by hand: numbered on from the records there, the text cut to its field, "1" a number.
    EXPECT_EQ(dump(folder.path()).mid(0, 5),
              (QStringList{QStringLiteral("1|4|-|-|-|S4"), QStringLiteral("2|2|-|-|-|S2"),
                           QStringLiteral("3|3|Lange|10.25|2026/03/31|R1"), QStringLiteral("4|1||-|-|R2"),
                           QStringLiteral("5|3|Ons|-4.5|2026/01/01|-")}));
    // Both table objects on the file present them.
    EXPECT_EQ(t.recordCount(), 5);
    EXPECT_EQ(other.recordCount(), 5);
    // A record appended afterwards the usual way is numbered on from them.
    t.append();
    t.fieldByName(QStringLiteral("Klok")).setAsInteger(9);
    t.fieldByName(QStringLiteral("Verwysing")).setAsString(QStringLiteral("R9"));
    t.post();
    EXPECT_EQ(t.fieldByName(QStringLiteral("Nr")).asInteger(), 6);
}

TEST_F(Ledger, AppendRecordsIsOneUnitOfWork)
{
    const QStringList before = dump(folder.path());
    Table t(folder.path(), kLedger);
    t.open();
    const struct
    {
        const char *name;
        std::vector<std::vector<QVariant>> records;
    } failing[] = {
        {"a value that does not fit its field, in the last record",
         {kRecords[0], kRecords[1], {3, QString(), QStringLiteral("tien"), QVariant(), QVariant()}}},
        {"a unique value another record holds",
         {kRecords[0], {5, QString(), 1.0, QVariant(), QStringLiteral("S4")}}},
        {"a unique value twice among them", {kRecords[0], kRecords[0]}},
        {"an empty unique value twice among them", {kRecords[2], kRecords[2]}},
        {"a record of too few values", {kRecords[0], {1, QString()}}},
    };
    for (const auto &c : failing) {
        EXPECT_THROW(t.appendRecords(kGiven, c.records), DbError) << c.name;
        EXPECT_EQ(dump(folder.path()), before) << c.name;
    }
    {
        Transaction unit(folder.path(), {kLedger});
        EXPECT_EQ(t.appendRecords(kGiven, kRecords), 3);
        // Left uncommitted.
    }
    EXPECT_EQ(dump(folder.path()), before);
    EXPECT_EQ(t.recordCount(), 2);
    {
        Transaction unit(folder.path(), {kLedger});
        EXPECT_EQ(t.appendRecords(kGiven, kRecords), 3);
        unit.commit();
    }
    EXPECT_EQ(t.recordCount(), 5);
}

TEST_F(Ledger, AppendRecordsRefusesWhatWouldSkipARule)
{
    const struct
    {
        const char *name;
        std::function<void(Table &)> setUp;
        QStringList fields;
    } cases[] = {
        {"a default on a new record", [](Table &t) { t.onNewRecord = [](Dataset &) {}; }, kGiven},
        {"a rule on post", [](Table &t) { t.beforePost = [](Dataset &) {}; }, kGiven},
        {"a rule after post", [](Table &t) { t.afterPost = [](Dataset &) {}; }, kGiven},
        {"a record being edited",
         [](Table &t) {
             t.first();
             t.edit();
         },
         kGiven},
        {"a read-only table", [](Table &t) { t.setReadOnly(true); }, kGiven},
        {"a field the table lacks",
         [](Table &) {},
         {QStringLiteral("Klok"), QStringLiteral("Naam"), QStringLiteral("Bedrag"), QStringLiteral("Datum"),
          QStringLiteral("Geen")}},
    };
    const QStringList before = dump(folder.path());
    for (const auto &c : cases) {
        Table t(folder.path(), kLedger);
        t.open();
        c.setUp(t);
        EXPECT_THROW(t.appendRecords(c.fields, kRecords), DbError) << c.name;
        if (t.isEditing())
            t.cancel();
    }
    // A detail table fills its link fields on each append: record by record.
    Table master(folder.path(), kLedger);
    master.open();
    Table detail(folder.path(), kLedger);
    detail.setIndexName(QStringLiteral("klok"));
    detail.open();
    detail.setMasterLink(&master, {QStringLiteral("Klok")}, {QStringLiteral("Klok")});
    EXPECT_THROW(detail.appendRecords(kGiven, kRecords), DbError);
    EXPECT_EQ(dump(folder.path()), before);
    Table closed(folder.path(), kLedger);
    EXPECT_THROW(closed.appendRecords(kGiven, kRecords), DbError);
}
