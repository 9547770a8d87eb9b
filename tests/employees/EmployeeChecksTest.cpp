/*
 * Exercises the duplicate checks, the blacklist listing and the loading of enrolled fingerprints
 * on plain lists and in-memory datasets. The duplicate checks take pairs of employee number and
 * key and give back two text lists, which are compared whole, order included. The listing and
 * fingerprint tests open MemDataset objects with field layouts looked up through data::findTable,
 * so the field names they use have to exist in those layouts. The listing test depends on its
 * order: a refusal is asked for before the person is listed, then again on the same dataset
 * afterwards.
 */
#include "employees/logic/EmployeeChecks.h"
#include "data/logic/TableSet.h"

#include "platform/db/MemDataset.h"

#include <gtest/gtest.h>

using namespace employees;

namespace {

const QString X = QStringLiteral("8001015009087");

// check is a plain function pointer, so duplicateIds and duplicateAccounts run through the same
// loop. An entry of employees is the employee number followed by the key to compare.
struct DuplicateCase
{
    const char *name;
    DuplicateReport (*check)(const QList<Keyed> &);
    QList<Keyed> employees;
    QStringList lines;
    QStringList messages;
};

} // namespace

TEST(EmployeeChecksTest, DuplicatesAreReportedOncePerLaterHolder)
{
    // X without its last digit, so 12 characters instead of 13. Two employees who share it each
    // get a line and no message, unlike the holders of X.
    const QString twelve = QStringLiteral("800101500908");
    // Only the first holder of a matched key gets a line, and each later holder is paired with
    // that first one, not with the one before it: X held by 12, 15 and 20 gives the line for 12
    // and the messages 12 / 15 and 12 / 20. Empty keys, as for 13 and 16, give neither. Accounts
    // match on the whole text, so 6200 of employee 8 is no duplicate of 62001.
    const DuplicateCase cases[] = {
        {"identity numbers",
         duplicateIds,
         {{12, X}, {13, QString()}, {15, X}, {16, QString()}, {20, X}},
         {X + QStringLiteral(",12")},
         {X + QStringLiteral(",12 / ") + X + QStringLiteral(",15"),
          X + QStringLiteral(",12 / ") + X + QStringLiteral(",20")}},
        {"12-character identity numbers are never matched",
         duplicateIds,
         {{30, twelve}, {31, twelve}},
         {twelve + QStringLiteral(",30"), twelve + QStringLiteral(",31")},
         {}},
        {"bank accounts, empty ones passed over",
         duplicateAccounts,
         {{3, QStringLiteral("62001")},
          {4, QString()},
          {5, QStringLiteral("62001")},
          {6, QString()},
          {8, QStringLiteral("6200")}},
         {QStringLiteral("62001,3"), QStringLiteral("6200,8")},
         {QStringLiteral("62001,3 / 62001,5")}},
    };
    for (const DuplicateCase &c : cases) {
        // Adds the case name to a failure message; the EXPECT checks let the loop go on to the
        // next case.
        SCOPED_TRACE(c.name);
        const DuplicateReport report = c.check(c.employees);
        EXPECT_EQ(report.lines, c.lines);
        EXPECT_EQ(report.messages, c.messages);
    }
}

TEST(EmployeeChecksTest, ListingAnEmployee)
{
    platform::db::MemDataset list;
    list.setFieldDefs(data::findTable(QStringLiteral("Blacklist.db"))->layout.fields);
    list.open();
    const ListedEmployee employee{
        X,
        QStringLiteral("Smit J"),
        QStringLiteral("Johannes Petrus"),
        QStringLiteral("Posbus 4"),
        QStringLiteral("Paarl"),
        QString(),
        QStringLiteral("7646"),
    };
    // The two numbers differ only in their last digit, so the Faksimilie check below, which
    // expects the one ending in 5, catches a swap.
    const ListingCompany company{QStringLiteral("Acme Bpk"), QStringLiteral("0219031234"),
                                 QStringLiteral("0219031235"), QStringLiteral("info@acme.co.za")};
    const QString reason = QStringLiteral("Diefstal");
    // An empty string means no refusal. This has to be asked before listEmployee, because X is
    // refused once it is in the list.
    EXPECT_EQ(employeeListingRefusal(list, X, reason), QString());
    listEmployee(list, employee, company, QStringLiteral("ANNA"), QDate(2024, 3, 15), reason);

    struct Case
    {
        const char *name;
        QString id;
        QString reason;
        const char *refusal;
    };
    // The cases pin the order of the checks. An unlisted number of 15 characters gets as far as
    // the missing reason, while 16 characters or none is refused on the number itself. X has no
    // reason either, yet the answer is that the person is already listed, so that check wins over
    // the reason.
    const Case cases[] = {
        {"16 characters", QStringLiteral("8001015009087123"), reason, "ID nommer is ongeldig!"},
        {"empty", QString(), reason, "ID nommer is ongeldig!"},
        {"no reason", QStringLiteral("800101500908712"), QString(), "Rede is plasing is leeg!"},
        {"listed, no reason", X, QString(), "Die betrokke persoon is reeds gelys"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(employeeListingRefusal(list, c.id, c.reason), QString::fromUtf8(c.refusal));
    }

    // The lambda below reads whichever record the dataset stands on, so the test stops here if the
    // listing was not stored.
    ASSERT_TRUE(blacklist::isListed(list, X));
    const auto text = [&](const char *f) { return list.fieldByName(QLatin1String(f)).asString(); };
    EXPECT_EQ(text("Van"), QStringLiteral("Smit J"));
    EXPECT_EQ(text("Vollename"), QStringLiteral("Johannes Petrus"));
    EXPECT_EQ(text("Adreslyn2"), QStringLiteral("Paarl"));
    EXPECT_EQ(text("Poskode"), QStringLiteral("7646"));
    EXPECT_EQ(text("Kontak"), QStringLiteral("ANNA"));
    EXPECT_EQ(text("Selfoon"), QString());
    EXPECT_EQ(text("LysMaatskappy"), QStringLiteral("Acme Bpk"));
    EXPECT_EQ(text("Faksimilie"), QStringLiteral("0219031235"));
    EXPECT_EQ(text("Rede"), reason);
    EXPECT_EQ(list.fieldByName(QStringLiteral("DatumGelys")).asDate(), QDate(2024, 3, 15));
}

TEST(EmployeeChecksTest, LoadingFromAnEmptyEnrolmentLeavesTheRowAsItIs)
{
    const auto fields = [](const char *table) {
        return data::findTable(QLatin1String(table))->layout.fields;
    };
    platform::db::MemDataset enrolled, prints;
    enrolled.setFieldDefs(fields("fingerprint.DB"));
    prints.setFieldDefs(fields("Fingerprints.DB"));
    enrolled.open();
    prints.open();
    prints.append();
    prints.fieldByName(QStringLiteral("Print1")).setAsString(QStringLiteral("template-1"));
    prints.post();
    // An empty source gives false and must not touch the destination: the stored template stays
    // and the dataset is not left in edit mode.
    EXPECT_FALSE(loadFingerprints(enrolled, prints));
    EXPECT_EQ(prints.fieldByName(QStringLiteral("Print1")).asString(), QStringLiteral("template-1"));
    EXPECT_FALSE(prints.isEditing());

    enrolled.append();
    enrolled.fieldByName(QStringLiteral("Print1")).setAsString(QStringLiteral("nuut"));
    enrolled.post();
    // With a source record the existing row is overwritten rather than joined by a second one: the
    // count stays 1 and template-1 becomes nuut.
    EXPECT_TRUE(loadFingerprints(enrolled, prints));
    EXPECT_EQ(prints.recordCount(), 1);
    EXPECT_EQ(prints.fieldByName(QStringLiteral("Print1")).asString(), QStringLiteral("nuut"));
}
