// The Namibian certificate values: the code sums, their roundings and totals, the certificate
// kind and dates, and "NAM Verwerk" and "Namibia IRP5" on the returns dialog's page
// "IRP5 / IT3(a)" with its tab "Namibia".

#include "ReturnsFixture.h"

#include "returns/logic/NamibianCertificate.h"

#include "platform/db/Errors.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/testing/TestSeam.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>

#include <map>
#include <optional>
#include <set>
#include <vector>

using platform::core::Currency;
using platform::ui::Answer;

namespace {

// Both texts are compared whole against the reason field RedeKode. Tax above zero leads to kIrp5
// whatever the reason was; without tax, a reason beginning "00" turns into kIt3a.
const QString kIt3a = QStringLiteral("02 - Vergoeding is minder as belastingdrempel");
const QString kIrp5 = QStringLiteral("00 - Nie van toepassing");
// The transcript is compared as a whole list, so a run that yields just this line also gave no
// warning, message or error.
const QString kQuestion = QStringLiteral("confirmation: Generate Namibia IRP5s ? -> Yes");
// Follows the question in the transcript, because the year is checked after the user has answered
// Yes.
const QString kDateMessage = QStringLiteral(
    "information: Finansiële jaar se datum nie reg op bladsy SKEPPER INFO nie. Stel eers reg.");

// The account decides the sign of the amount. On income accounts such as 1 and 2 the credit counts
// up, so a debit of 12.60 gives -12.60. On deduction accounts such as 11, 14 and 16 the debit
// counts up, so a credit of 40 on account 16 gives -40.
struct Row
{
    int account;
    const char *code;
    double debit, credit;
};

// The 18 amount fields, each 0 unless given.
std::map<QString, double> fields(std::map<QString, double> given)
{
    // try_emplace leaves a given amount alone and fills in the names that are absent. A name in
    // the given map that is no certificate field stays as an extra entry, so the comparison with
    // amounts() then fails.
    for (const returns::NamField &f : returns::kNamFields)
        given.try_emplace(QString::fromLatin1(f.name), 0.0);
    return given;
}

} // namespace

// --- the code sums and their roundings ------------------------------------------------------

TEST(NamibianCertificateAmounts, RoundsToCentsAndToWholeUnits)
{
    // Each amount is checked against both roundings. The whole units are cut from the amount
    // already rounded to cents: 999.995 becomes 1000.00 and then 1000, while 123.99 has nothing to
    // round and is cut to 123.
    const struct
    {
        double amount, cents, whole;
    } cases[] = {
        {1234.125, 1234.13, 1234}, // a true half goes away from zero
        {-1234.125, -1234.13, -1234},
        {1.005, 1.01, 1}, // held just below 1.005 as a double
        {2.675, 2.68, 2},
        {123.99, 123.99, 123}, // whole units toward zero
        {-12.60, -12.60, -12},
        {999.995, 1000.00, 1000}, // cents first, then the cut
        {-999.995, -1000.00, -1000},
        {0.0049, 0.00, 0},
        {12.3449, 12.34, 12},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount);
        // The exact binary value of 1.005 lies below the half and would round to 1.00. The
        // expected 1.01 holds because the half is judged on the Currency value and not on the
        // double.
        EXPECT_EQ(returns::roundCentsHalfAway(Currency(c.amount)), Currency(c.cents));
        EXPECT_EQ(returns::roundWholeUnits(Currency(c.amount)), Currency(c.whole));
    }
}

TEST(NamibianCertificateAmounts, SumsRoundsAndTotalsOneEmployee)
{
    // Income codes are cut to whole units while deductions keep their cents. The second case gives
    // 1000.75 to 1000 and -12.60 to -12, so 3699 is 988; the third gives 1234.125 to 1234.13,
    // which with 200 makes 1434.13 in 4497.
    const struct
    {
        const char *what;
        std::vector<Row> rows;
        std::map<int, double> expected; // every other code is 0
    } cases[] = {
        {"income of 1000.75", {{1, "3601", 0, 1000.75}}, {{3601, 1000}, {3699, 1000}}},
        {"and a negative 3605 of 12.60",
         {{1, "3601", 0, 1000.75}, {2, "3605", 12.60, 0}},
         {{3601, 1000}, {3605, -12}, {3699, 988}}},
        {"tax of 1234.125 and a pension of 200 on account 14",
         {{11, "4101", 1234.125, 0}, {14, "4472", 200, 0}},
         {{4101, 1234.13}, {4472, 200}, {4497, 1434.13}}},
        {"tax deducted and reversed", {{11, "4101", 300, 0}, {11, "4101", 0, 300}}, {}},
        {"UIF doubled", {{12, "4141", 55.10, 0}}, {{4141, 110.20}}},
        {"rows coded 3699 and 4497 are replaced",
         {{1, "3601", 0, 100}, {1, "3699", 0, 500}, {14, "4497", 70, 0}},
         {{3601, 100}, {3699, 100}}},
        {"the sum is exact before it is rounded",
         {{11, "4101", 100.11, 0}, {11, "4101", 0.005, 0}},
         {{4101, 100.12}, {4497, 100.12}}},
        {"income on a deduction account counts against it",
         {{16, "3713", 0, 40}},
         {{3713, -40}, {3699, -40}}},
        {"every income code of 3601 to 3999 into 3699",
         {{1, "3601", 0, 10}, {1, "3999", 0, 1}, {1, "3600", 0, 1000}, {1, "4000", 0, 1000}},
         {{3601, 10}, {3999, 1}, {3600, 1000}, {4000, 1000}, {3699, 11}}},
        {"4472 to 4475 and 4101 into 4497",
         {{14, "4472", 1, 0},
          {14, "4473", 2, 0},
          {14, "4474", 4, 0},
          {14, "4475", 8, 0},
          {11, "4101", 16, 0},
          {14, "4476", 32, 0}},
         {{4472, 1}, {4473, 2}, {4474, 4}, {4475, 8}, {4101, 16}, {4476, 32}, {4497, 31}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, because addNamHistoryRow adds to what the object already holds.
        returns::NamCodeAmounts amounts;
        // Rows coded 3699 and 4497 are accepted here like others. Their amounts disappear later,
        // when setNamTotals puts its own sums in their place: 500 on 3699 gives way to 100, and 70
        // on 4497 to 0.
        for (const Row &r : c.rows)
            EXPECT_EQ(returns::addNamHistoryRow(amounts, QString::fromLatin1(r.code), r.account,
                                                Currency(r.debit), Currency(r.credit)),
                      returns::NamRowCode::Added);
        // Rounding comes after the last row, so it works on the sum of a code: 100.11 and 0.005
        // make 100.115, which becomes 100.12. The totals follow, so that they add up the rounded
        // amounts a reader sees on the certificate.
        returns::roundNamCodeAmounts(amounts);
        returns::setNamTotals(amounts);
        // Walks the whole range of codes, not just the expected ones, so an amount that lands on a
        // wrong code is caught too.
        for (int code = 1; code <= returns::kNamLastCode; ++code) {
            const auto it = c.expected.find(code);
            EXPECT_EQ(amounts[code], Currency(it == c.expected.end() ? 0.0 : it->second)) << "code " << code;
        }
    }
}

TEST(NamibianCertificateAmounts, CodesThatAreNoCertificateCode)
{
    // A code is a whole number from 1 to 9999, and a leading blank is allowed. Blank text is told
    // apart from a wrong code because the run passes over it silently but warns of the other.
    const struct
    {
        const char *code;
        returns::NamRowCode read;
    } cases[] = {
        {"", returns::NamRowCode::Empty},       {"  ", returns::NamRowCode::Empty},
        {"41A1", returns::NamRowCode::Invalid}, {"12345", returns::NamRowCode::Invalid},
        {"0", returns::NamRowCode::Invalid},    {"-5", returns::NamRowCode::Invalid},
        {"4.1", returns::NamRowCode::Invalid},  {"1", returns::NamRowCode::Added},
        {"9999", returns::NamRowCode::Added},   {" 3601", returns::NamRowCode::Added},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        returns::NamCodeAmounts amounts;
        // The credit of 5 is not zero, so a row that is accepted has a real amount to leave
        // behind.
        EXPECT_EQ(returns::addNamHistoryRow(amounts, QString::fromLatin1(c.code), 1, Currency(), Currency(5)),
                  c.read);
        // A rejected row must not leave an entry for its code, not even one of 0.
        EXPECT_EQ(amounts.codes().size(), c.read == returns::NamRowCode::Added ? 1u : 0u);
    }
    EXPECT_EQ(returns::namInvalidCodeText(QStringLiteral("41A1")), QStringLiteral("Kode is ongeldig (41A1)"));
}

TEST(NamibianCertificateAmounts, DatesOfTheCertificate)
{
    // The certificate year that the spells are held against; a result is pulled in to these days
    // where a spell starts before or ends after them.
    const QDate first(2022, 3, 1), last(2023, 2, 28);
    using Spells = QList<std::pair<QDate, QDate>>;
    // Each pair is the first and last day of a spell; an invalid last day means the employee is
    // still in service.
    const struct
    {
        const char *what;
        Spells spells;
        QDate start, end;
    } cases[] = {
        {"left before the year: the end stays before the start",
         {{QDate(2019, 1, 1), QDate(2021, 12, 31)}},
         first,
         QDate(2021, 12, 31)},
        {"engaged in the year and still employed", {{QDate(2022, 6, 15), {}}}, QDate(2022, 6, 15), last},
        {"no spell: the whole year", {}, first, last},
        {"an empty start", {{QDate(), QDate(2022, 8, 31)}}, first, QDate(2022, 8, 31)},
        {"an end after the year", {{QDate(2022, 4, 1), QDate(2023, 5, 31)}}, QDate(2022, 4, 1), last},
        {"the last spell walked",
         {{QDate(2022, 9, 1), {}}, {QDate(2019, 1, 1), QDate(2022, 5, 31)}},
         first,
         QDate(2022, 5, 31)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The last spell in the list decides both dates, and nothing of an earlier one remains:
        // after the open spell from 2022-09-01, the spell 2019-01-01 to 2022-05-31 gives
        // 2022-03-01 to 2022-05-31. An end before the year is kept as it is, so it can precede the
        // start. The outer parentheses keep the macro from splitting the braces at the comma.
        EXPECT_EQ(returns::namCertificateDates(c.spells, first, last),
                  (returns::NamCertificateDates{c.start, c.end}));
    }
}

TEST(NamibianCertificateAmounts, KindOfTheCertificate)
{
    // Tax of a single cent is enough for IRP5. Zero and negative tax count alike as no tax, and
    // then the reason matters: "00" alone is enough to change it, but "0", an empty reason or
    // another number is left alone.
    const struct
    {
        double tax;
        const char *reason;
        bool changes;
        QString newReason, certificate;
    } cases[] = {
        {0.01, "05 - Iets anders", true, kIrp5, QStringLiteral("IRP5")},
        {0, "00 - Nie van toepassing", true, kIt3a, QStringLiteral("IT3(a)")},
        {-5, "00", true, kIt3a, QStringLiteral("IT3(a)")},
        {0, "05 - Iets anders", false, {}, {}},
        {0, "", false, {}, {}},
        {0, "0", false, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        const returns::NamCertificateKind kind =
            returns::namCertificateKind(Currency(c.tax), QString::fromLatin1(c.reason));
        // When nothing changes, reason and certificate stay empty, so a caller has to look at
        // changes before it stores them.
        EXPECT_EQ(kind.changes, c.changes);
        EXPECT_EQ(kind.reason, c.newReason);
        EXPECT_EQ(kind.certificate, c.certificate);
    }
}

// --- "NAM Verwerk" --------------------------------------------------------------------------

// The financial year 2022-03-01 to 2023-02-28, the certificate codes as installed, and employees
// 3, 5, 8 and 12 in the work groups "A" and "B", each employed since 2020 with the reason code
// "00 - Nie van toepassing".
class NamibianCertificateValues : public ReturnsFixture
{
protected:
    void SetUp() override
    {
        ReturnsFixture::SetUp();
        // Wide enough to take in all four employees; tests that need fewer narrow it themselves.
        setRange(QString(), QStringLiteral("zzZZ"), 1, 9999);
        setYear(QDate(2022, 3, 1), QDate(2023, 2, 28));
        for (const auto &[number, group] :
             {std::pair{3, "A"}, std::pair{5, "B"}, std::pair{8, "A"}, std::pair{12, "B"}}) {
            addEmployee(number, QStringLiteral("Werker %1").arg(number));
            // Starting from "00" makes a processed employee recognisable: without tax the run
            // turns this reason into kIt3a.
            setEmployee(number, {{QStringLiteral("RedeKode"), kIrp5}});
            // Has to follow addEmployee, since setSheet edits a pay sheet row that must already
            // exist and adds none.
            setSheet(number, QString::fromLatin1(group));
            addSpell(number, QDate(2020, 1, 1));
        }
    }

    // Both ends belong to the range, so "B" to "B" takes group B and 5 to 5 takes employee 5. The
    // group comparison heeds case: a range starting at "b" lies beyond the groups "A" and "B".
    void setRange(const QString &fromGroup, const QString &toGroup, int fromNumber, int toNumber) const
    {
        setFirst(QStringLiteral("FIRMA.DB"), {{QStringLiteral("BWspan"), fromGroup},
                                              {QStringLiteral("EWspan"), toGroup},
                                              {QStringLiteral("BKlok"), fromNumber},
                                              {QStringLiteral("EKlok"), toNumber}});
    }

    // An invalid date is written as an empty field, which is how the tests make a year that has
    // not been set.
    void setYear(const QDate &first, const QDate &last) const
    {
        setFirst(QStringLiteral("Skepper.db"),
                 {{QStringLiteral("FindatumEerste"), first.isValid() ? QVariant(first) : QVariant()},
                  {QStringLiteral("FindatumLaaste"), last.isValid() ? QVariant(last) : QVariant()}});
    }

    void setSheet(int number, const QString &group) const
    {
        platform::db::Table t(folder(), QStringLiteral("BSTAAT.DB"));
        t.open();
        // A failed ASSERT leaves just this helper, not the test that called it; the test runs on
        // with the group unchanged.
        ASSERT_TRUE(t.locate({QStringLiteral("Nommer")}, {number}));
        t.edit();
        t.fieldByName(QStringLiteral("Werkspan")).setAsString(group);
        t.post();
    }

    void removeSpells(int number) const
    {
        platform::db::Table t(folder(), QStringLiteral("Ontslag.db"));
        t.open();
        // Deleting brings the following record under the cursor, so next() is called only when
        // nothing was deleted. Calling it in both cases would skip the second of two adjoining
        // spells.
        for (t.first(); !t.eof();)
            if (t.fieldByName(QStringLiteral("Nommer")).asInteger() == number)
                t.deleteRecord();
            else
                t.next();
    }

    // Adds one transaction to the history. Rows of one employee and code in different periods are
    // summed by the run; the period also settles the order in which they are read.
    void post(int number, const Row &row, int period = 1) const
    {
        addRow(QStringLiteral("Trsaksie.DB"), {{QStringLiteral("Periode"), period},
                                               {QStringLiteral("Klok"), number},
                                               {QStringLiteral("Rekening"), row.account},
                                               {QStringLiteral("Kode"), QString::fromLatin1(row.code)},
                                               {QStringLiteral("Debiet"), row.debit},
                                               {QStringLiteral("Krediet"), row.credit}});
    }

    void empty(const QString &table) const
    {
        platform::db::Table t(folder(), table);
        t.open();
        // Goes back to the first record before each delete, so the loop does not depend on where
        // the cursor stands after one.
        while (!t.isEmpty()) {
            t.first();
            t.deleteRecord();
        }
    }

    // "NAM Verwerk" on the page "IRP5 / IT3(a)" of the dialog as it is shown, the question
    // answered as given: the transcript.
    QStringList run(Answer answer = Answer::Yes)
    {
        // Page 5 is "IRP5 / IT3(a)". The dialog lives only for this call; a test that prepares it
        // or looks at it after the run keeps its own and uses click().
        auto dialog = showDialog(5);
        return click(*dialog, answer);
    }

    QStringList click(TTabbedJoernaalDlg &dialog, Answer answer = Answer::Yes)
    {
        // Drops the lines that opening the dialog or an earlier run may have left, so the result
        // belongs to this click alone. The answer must be given beforehand, because the question
        // comes up while the click is being handled.
        ui->clearTranscript();
        ui->answer(answer);
        platform::ui::click(dialog, QStringLiteral("Button12"));
        return ui->lines();
    }

    // The employee's NamKodes.db records in the order they were made: field to value.
    std::vector<std::map<QString, QVariant>> records(int number) const
    {
        std::vector<std::map<QString, QVariant>> result;
        platform::db::Table t(folder(), QStringLiteral("NamKodes.DB"));
        t.open();
        // Walks the table instead of locating the employee, since there can be several records for
        // one employee and the tests depend on their order.
        for (t.first(); !t.eof(); t.next()) {
            if (t.fieldByName(QStringLiteral("Empl")).asInteger() != number)
                continue;
            std::map<QString, QVariant> record;
            // Takes in all fields, including those that are no certificate amount, so comparing
            // two records also shows a changed name, number or extra column.
            for (int i = 0; i < t.fieldCount(); ++i)
                record[t.field(i).name()] = t.field(i).value();
            result.push_back(record);
        }
        return result;
    }

    // The amounts of the employee's only record.
    std::optional<std::map<QString, double>> amounts(int number) const
    {
        const auto all = records(number);
        // No record and more than one both give nullopt, which equals no map of amounts. A
        // comparison with fields() therefore also proves that there is exactly one record.
        if (all.size() != 1)
            return std::nullopt;
        std::map<QString, double> result;
        // An empty field reads as 0 here, so this helper does not tell an empty amount from a
        // stored zero.
        for (const returns::NamField &f : returns::kNamFields)
            result[QString::fromLatin1(f.name)] = all.front().at(QString::fromLatin1(f.name)).toDouble();
        return result;
    }

    QVariant master(int number, const QString &field) const
    {
        platform::db::Table t(folder(), QStringLiteral("AANSTEL.DB"));
        t.open();
        // An unknown employee gives an invalid value, which reads as empty text in certificate().
        if (!t.locate({QStringLiteral("Nommer")}, {number}))
            return {};
        return t.fieldByName(field).value();
    }

    // The certificate fields of the employee master: reason, kind and the two dates.
    QStringList certificate(int number) const
    {
        QStringList values;
        for (const char *field : {"RedeKode", "Certificate", "Datum indiens", "Datum ontslag"}) {
            const QVariant v = master(number, QString::fromLatin1(field));
            // Dates become ISO text so that they can be compared as plain strings; a field that
            // was never filled gives an empty one. Callers take mid(2) when they want just the two
            // dates.
            values << (v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString());
        }
        return values;
    }

    // Every row of the two tables the run writes, as text.
    QStringList dump() const
    {
        // Taken before and after a run, this shows a row that was added, removed or changed. The
        // table name in front keeps the rows of the two tables apart.
        QStringList rows;
        for (const char *table : {"AANSTEL.DB", "NamKodes.DB"}) {
            platform::db::Table t(folder(), QString::fromLatin1(table));
            t.open();
            for (t.first(); !t.eof(); t.next()) {
                QStringList values{QString::fromLatin1(table)};
                for (int i = 0; i < t.fieldCount(); ++i)
                    values << t.field(i).asString();
                rows << values.join(QLatin1Char('|'));
            }
        }
        return rows;
    }
};

TEST_F(NamibianCertificateValues, WithoutTransactionsOnlyTheKindChanges)
{
    // Without tax and with a reason other than "00" there is no new kind, and the two dates are
    // then not written either, as the empty values expected for employee 5 show.
    setEmployee(5, {{QStringLiteral("RedeKode"), QStringLiteral("05 - Iets anders")}});
    EXPECT_EQ(run(), QStringList{kQuestion});
    for (const int number : {3, 5, 8, 12})
        EXPECT_TRUE(records(number).empty()) << number;
    EXPECT_EQ(certificate(3), (QStringList{kIt3a, QStringLiteral("IT3(a)"), QStringLiteral("2022-03-01"),
                                           QStringLiteral("2023-02-28")}));
    EXPECT_EQ(certificate(5),
              (QStringList{QStringLiteral("05 - Iets anders"), QString(), QString(), QString()}));
    EXPECT_EQ(ui->problems(), QStringList{});
}

TEST_F(NamibianCertificateValues, StoresTheAmountsAndTheKind)
{
    // In the last case each code has an amount of its own, so a value stored in a neighbouring
    // field is noticed. Its totals are 1 + 2 + ... + 11 = 66 for T3699 and 0.12 + 0.13 + 0.15 +
    // 0.14 + 0.01 = 0.55 for T4497.
    const struct
    {
        const char *what;
        std::vector<Row> rows;
        std::map<QString, double> stored;
        QString reason, certificate;
    } cases[] = {
        {"income of 1000.75", {{1, "3601", 0, 1000.75}}, {{"C3601", 1000}, {"T3699", 1000}}, kIt3a, "IT3(a)"},
        {"and 3605 of -12.60",
         {{1, "3601", 0, 1000.75}, {2, "3605", 12.60, 0}},
         {{"C3601", 1000}, {"C3605", -12}, {"T3699", 988}},
         kIt3a,
         "IT3(a)"},
        {"tax of 1234.125 and a pension of 200",
         {{11, "4101", 1234.125, 0}, {14, "4472", 200, 0}},
         {{"D4101", 1234.13}, {"D4472", 200}, {"T4497", 1434.13}},
         kIrp5,
         "IRP5"},
        {"tax deducted and reversed, with income",
         {{11, "4101", 300, 0}, {11, "4101", 0, 300}, {1, "3601", 0, 5000}},
         {{"C3601", 5000}, {"T3699", 5000}},
         kIt3a,
         "IT3(a)"},
        {"UIF of 55.10 reaches no field", {{12, "4141", 55.10, 0}}, {}, kIt3a, "IT3(a)"},
        {"rows coded 3699 and 4497",
         {{1, "3601", 0, 100}, {1, "3699", 0, 500}, {14, "4497", 70, 0}},
         {{"C3601", 100}, {"T3699", 100}},
         kIt3a,
         "IT3(a)"},
        {"every field of its own code",
         {{1, "3601", 0, 1},
          {1, "3606", 0, 2},
          {1, "3805", 0, 3},
          {1, "3602", 0, 4},
          {1, "3603", 0, 5},
          {1, "3604", 0, 6},
          {1, "3605", 0, 7},
          {1, "3816", 0, 8},
          {1, "3701", 0, 9},
          {1, "3713", 0, 10},
          {1, "3607", 0, 11},
          {14, "4472", 0.12, 0},
          {14, "4473", 0.13, 0},
          {14, "4475", 0.15, 0},
          {14, "4474", 0.14, 0},
          {11, "4101", 0.01, 0}},
         {{"C3601", 1},
          {"C3606", 2},
          {"C3805", 3},
          {"C3602", 4},
          {"C3603", 5},
          {"C3604", 6},
          {"C3605", 7},
          {"C3816", 8},
          {"C3701", 9},
          {"C3713", 10},
          {"C3607", 11},
          {"T3699", 66},
          {"D4472", 0.12},
          {"D4473", 0.13},
          {"D4475", 0.15},
          {"D4474", 0.14},
          {"T4497", 0.55},
          {"D4101", 0.01}},
         kIrp5,
         "IRP5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Both tables are cleared so that neither rows nor a record of the case before can count
        // towards this one.
        empty(QStringLiteral("Trsaksie.DB"));
        empty(QStringLiteral("NamKodes.DB"));
        // The case before may have left kIt3a, which a run without tax does not touch. The check
        // of the reason would then pass without the run having set it.
        setEmployee(3, {{QStringLiteral("RedeKode"), kIrp5}});
        for (const Row &r : c.rows)
            post(3, r);
        EXPECT_EQ(run(), QStringList{kQuestion});
        // For the UIF case this asks for a record with 18 zeros, not for the lack of one: code
        // 4141 has no field but still leads to a record. An unlisted code such as 1234 does not
        // make a new one.
        EXPECT_EQ(amounts(3), fields(c.stored));
        EXPECT_EQ(certificate(3), (QStringList{c.reason, c.certificate, QStringLiteral("2022-03-01"),
                                               QStringLiteral("2023-02-28")}));
    }
}

TEST_F(NamibianCertificateValues, EachEmployeeHasOnlyHisOwnRowsAndDates)
{
    // Rows of employees not on the pay sheet (1 and 20) lie before, between and after them.
    post(1, {1, "3601", 0, 7000});
    // Two periods of the same employee: 100 and 200 must come together as 300.
    post(3, {1, "3601", 0, 100}, 1);
    post(3, {1, "3601", 0, 200}, 2);
    post(4, {1, "3601", 0, 7000});
    post(8, {1, "3601", 0, 800});
    post(20, {1, "3601", 0, 7000});
    // The spell since 2020 has to go first, so that the one starting within the year is the only
    // one.
    removeSpells(3);
    addSpell(3, QDate(2022, 6, 15));
    removeSpells(5); // no spell: the whole year, not employee 3's dates
    EXPECT_EQ(run(), QStringList{kQuestion});
    EXPECT_EQ(amounts(3), fields({{"C3601", 300}, {"T3699", 300}}));
    EXPECT_EQ(amounts(8), fields({{"C3601", 800}, {"T3699", 800}}));
    // An employee without transactions gets no record, yet his kind and dates are still set, as
    // the check of his dates below shows.
    EXPECT_TRUE(records(5).empty());
    EXPECT_TRUE(records(4).empty());
    EXPECT_EQ(certificate(3).mid(2),
              (QStringList{QStringLiteral("2022-06-15"), QStringLiteral("2023-02-28")}));
    EXPECT_EQ(certificate(5).mid(2),
              (QStringList{QStringLiteral("2022-03-01"), QStringLiteral("2023-02-28")}));
}

TEST_F(NamibianCertificateValues, DatesOfTheEmploymentSpells)
{
    removeSpells(3);
    // This spell ends before the year begins, and the run stores the end as it stands: 2022-03-01
    // to 2021-12-31.
    addSpell(3, QDate(2019, 1, 1), QDate(2021, 12, 31));
    removeSpells(8);
    addSpell(8, QDate(2019, 1, 1), QDate(2022, 5, 31));
    // The later spell is walked last and decides: the start is 2022-09-01, and as it is still open
    // the end is the last day of the year.
    addSpell(8, QDate(2022, 9, 1));
    EXPECT_EQ(run(), QStringList{kQuestion});
    EXPECT_EQ(certificate(3).mid(2),
              (QStringList{QStringLiteral("2022-03-01"), QStringLiteral("2021-12-31")}));
    EXPECT_EQ(certificate(8).mid(2),
              (QStringList{QStringLiteral("2022-09-01"), QStringLiteral("2023-02-28")}));
}

TEST_F(NamibianCertificateValues, CodesThatAreNoNumberAreWarnedOfOncePerRow)
{
    post(3, {1, "41A1", 0, 10});
    // An empty code gives no warning, and its 20 is not counted anywhere.
    post(3, {1, "", 0, 20});
    post(3, {1, "12345", 0, 30});
    // The same wrong code again in another period: the warning is given per row and not once per
    // code.
    post(3, {1, "41A1", 0, 40}, 2);
    post(3, {1, "3601", 0, 50});
    post(5, {1, "41A1", 0, 60}); // employee 5 is out of range: not read
    setRange(QStringLiteral("A"), QStringLiteral("A"), 1, 9999);
    // In the history's order: employee, account, period.
    EXPECT_EQ(run(), (QStringList{kQuestion, QStringLiteral("warning: Kode is ongeldig (41A1)"),
                                  QStringLiteral("warning: Kode is ongeldig (12345)"),
                                  QStringLiteral("warning: Kode is ongeldig (41A1)")}));
    // Wrong codes do not stop the run; the valid row of 50 is still stored.
    EXPECT_EQ(amounts(3), fields({{"C3601", 50}, {"T3699", 50}}));
}

TEST_F(NamibianCertificateValues, ARerunUpdatesTheFirstRecordAndKeepsWhatWasTyped)
{
    // Employee 3 gets two records beforehand. The run writes its amounts into the first, keeps the
    // texts typed there and leaves the second wholly alone.
    addRow(QStringLiteral("NamKodes.DB"), {{QStringLiteral("Empl"), 3},
                                           {QStringLiteral("N4472"), QStringLiteral("Namib Pensioen")},
                                           {QStringLiteral("R4472"), QStringLiteral("PF/123")}});
    addRow(QStringLiteral("NamKodes.DB"), {{QStringLiteral("Empl"), 3},
                                           {QStringLiteral("C3601"), 1.0},
                                           {QStringLiteral("N4474"), QStringLiteral("Tweede")}});
    post(3, {1, "3601", 0, 1000});
    post(8, {1, "3601", 0, 800});
    const auto secondBefore = records(3).at(1);
    // The second pass shows that amounts are replaced and not added up: 1000 stays 1000. Employee
    // 8 has no record at first, so pass 0 makes one and pass 1 must find it again instead of
    // making another.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(run(), QStringList{kQuestion});
        const auto all = records(3);
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[0].at(QStringLiteral("C3601")).toDouble(), 1000.0);
        EXPECT_EQ(all[0].at(QStringLiteral("N4472")).toString(), QStringLiteral("Namib Pensioen"));
        EXPECT_EQ(all[0].at(QStringLiteral("R4472")).toString(), QStringLiteral("PF/123"));
        EXPECT_EQ(all[1], secondBefore);
        EXPECT_EQ(amounts(8), fields({{"C3601", 800}, {"T3699", 800}}));
    }
}

TEST_F(NamibianCertificateValues, AnEarlierRunsAmountsGiveWayToZeros)
{
    Values earlier{{QStringLiteral("Empl"), 3},
                   {QStringLiteral("C3601"), 1000.0},
                   {QStringLiteral("T3699"), 1000.0},
                   {QStringLiteral("D4101"), 150.0},
                   {QStringLiteral("N4472"), QStringLiteral("Namib Pensioen")},
                   {QStringLiteral("R4475"), QStringLiteral("RF/9")},
                   {QStringLiteral("EKSTRA"), QStringLiteral("nota")}};
    addRow(QStringLiteral("NamKodes.DB"), earlier);
    // Empl has to remain the first entry of the list, as the employee number is changed here by
    // position.
    earlier[0].second = 8;
    addRow(QStringLiteral("NamKodes.DB"), earlier);
    // Employee 3 has no rows at all and employee 8 only one of an unlisted code. Both have an old
    // record, which must be set to zero rather than keep the 1000 and 150.
    post(8, {1, "1234", 0, 500}); // an amount, but of no listed code
    post(12, {1, "1234", 0, 500});
    EXPECT_EQ(run(), QStringList{kQuestion});
    for (const int number : {3, 8}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(amounts(number), fields({}));
        const auto record = records(number).at(0);
        EXPECT_EQ(record.at(QStringLiteral("N4472")).toString(), QStringLiteral("Namib Pensioen"));
        EXPECT_EQ(record.at(QStringLiteral("R4475")).toString(), QStringLiteral("RF/9"));
        EXPECT_EQ(record.at(QStringLiteral("EKSTRA")).toString(), QStringLiteral("nota"));
    }
    // The same unlisted code, but no earlier record: none is made just to hold zeros.
    EXPECT_TRUE(records(12).empty());
}

TEST_F(NamibianCertificateValues, OnlyTheEmployeesInTheRanges)
{
    // Group and number must both fit. For "A" to "A" with 8 to 12, employee 3 fails on the number
    // and 12 on the group, which leaves 8.
    const struct
    {
        const char *fromGroup, *toGroup;
        int fromNumber, toNumber;
        std::set<int> processed;
    } cases[] = {
        {"B", "B", 1, 9999, {5, 12}},
        {"A", "B", 5, 8, {5, 8}},
        {"", "zzZZ", 5, 5, {5}},
        {"A", "A", 8, 12, {8}},
        {"", "zzZZ", 1, 9999, {3, 5, 8, 12}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.fromGroup << ".." << c.toGroup << " " << c.fromNumber << ".." << c.toNumber);
        // A processed employee is recognised by the reason turning into kIt3a, so the reasons
        // changed by the case before must be put back first.
        for (const int number : {3, 5, 8, 12})
            setEmployee(number, {{QStringLiteral("RedeKode"), kIrp5}});
        setRange(QString::fromLatin1(c.fromGroup), QString::fromLatin1(c.toGroup), c.fromNumber, c.toNumber);
        EXPECT_EQ(run(), QStringList{kQuestion});
        std::set<int> processed;
        for (const int number : {3, 5, 8, 12})
            if (master(number, QStringLiteral("RedeKode")).toString() == kIt3a)
                processed.insert(number);
        EXPECT_EQ(processed, c.processed);
    }
}

TEST_F(NamibianCertificateValues, ARangeWithoutAnyoneDoesNothingAtAll)
{
    post(3, {1, "3601", 0, 1000});
    // With the year empty, a run that got as far as the date check would show kDateMessage. The
    // question alone shows that an empty range ends the run before that.
    setYear({}, {});
    const QStringList before = dump();
    for (const auto &[from, to] : {std::pair{"b", "zzZZ"}, std::pair{"C", "Z"}}) {
        SCOPED_TRACE(from);
        setRange(QString::fromLatin1(from), QString::fromLatin1(to), 1, 9999);
        EXPECT_EQ(run(), QStringList{kQuestion});
        EXPECT_EQ(dump(), before);
    }
}

TEST_F(NamibianCertificateValues, TheFinancialYearMustBeSet)
{
    post(3, {1, "3601", 0, 1000});
    // Either day missing is enough to refuse the run, and 1 January 2000 counts as a day that was
    // not set, even when the other day is valid.
    const struct
    {
        const char *what;
        QDate first, last;
    } cases[] = {
        {"both empty", {}, {}},
        {"no first day", {}, QDate(2023, 2, 28)},
        {"no last day", QDate(2022, 3, 1), {}},
        {"the first day on 1 January 2000", QDate(2000, 1, 1), QDate(2023, 2, 28)},
        {"the last day on 1 January 2000", QDate(2022, 3, 1), QDate(2000, 1, 1)},
    };
    // Can be taken once for all cases, because setYear writes to Skepper.db and dump() reads only
    // the two tables a run changes.
    const QStringList before = dump();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        setYear(c.first, c.last);
        EXPECT_EQ(run(), (QStringList{kQuestion, kDateMessage}));
        EXPECT_EQ(dump(), before);
    }
}

TEST_F(NamibianCertificateValues, AnsweredNoNothingChanges)
{
    post(3, {1, "3601", 0, 1000});
    const QStringList before = dump();
    EXPECT_EQ(run(Answer::No), QStringList{QStringLiteral("confirmation: Generate Namibia IRP5s ? -> No")});
    EXPECT_EQ(dump(), before);
}

TEST_F(NamibianCertificateValues, AFailureLeavesBothTablesAsTheyWereAndNamesTheEmployee)
{
    for (const int number : {3, 5, 8, 12})
        post(number, {1, "3601", 0, 100.0 * number});
    // Employee 5 has a record already and employee 3 has none, so the failure at employee 8 must
    // undo both an updated record and a new one.
    addRow(QStringLiteral("NamKodes.DB"), {{QStringLiteral("Empl"), 5}, {QStringLiteral("C3601"), 1.0}});
    // The third employee's amount is beyond what money holds.
    post(8, {11, "4101", 1e16, 0});
    const QStringList before = dump();
    const QStringList lines = run();
    // Stops the test here if the error line is missing, since lines[1] is read next.
    ASSERT_EQ(lines.size(), 2);
    // Only the fixed beginning is compared; what follows the colon is the text of the failure
    // itself.
    EXPECT_TRUE(
        lines[1].startsWith(QStringLiteral("error: Die Namibiese sertifikaatwaardes is nie bereken nie en "
                                           "niks is verander nie. Fout by werknemer Werker 8 / 8: ")))
        << lines[1].toStdString();
    EXPECT_EQ(dump(), before);
}

TEST_F(NamibianCertificateValues, ATableErrorLeavesBothTablesAsTheyWere)
{
    for (const int number : {3, 5, 8, 12})
        post(number, {1, "3601", 0, 100.0 * number});
    const QStringList before = dump();
    // Calls the calculation without the dialog, so the outcome and message come back as a value.
    // The progress callback serves to raise a table error in the middle of the run.
    const returns::NamCertificateResult result = returns::computeNamibianCertificates(
        dm(), {.warning = {}, .progress = [](int done, int total) {
                   EXPECT_EQ(total, 4);
                   // The count is of employees finished: at 2 the employees 3 and 5 are done and 8
                   // is next, which is why the message names Werker 8. The exception does not
                   // reach the caller but becomes the outcome Failed.
                   if (done == 2)
                       throw platform::db::DbError(QStringLiteral("disk full"));
               }});
    EXPECT_EQ(result.outcome, returns::NamCertificateOutcome::Failed);
    EXPECT_TRUE(result.message.endsWith(QStringLiteral("Werker 8 / 8: disk full")))
        << result.message.toStdString();
    EXPECT_EQ(dump(), before);
}

TEST_F(NamibianCertificateValues, TheHistoryLosesItsFilterAndThePaySheetIsOnItsFirstRecord)
{
    for (int i = 0; i < 3; ++i)
        post(7, {1, "3601", 0, 10});
    post(3, {1, "3601", 0, 1000});
    auto dialog = showDialog(2);
    dialog->Edit7->setText(QStringLiteral("7"));
    dialog->CheckBox3->click();
    // Makes sure that the filter really holds before the run: 3 of the 4 history rows are of
    // employee 7.
    ASSERT_EQ(dm().Table21.recordCount(), 3);
    dialog->PageControl3->setCurrentIndex(5);
    // Moves the pay sheet off its first record, or its standing on employee 3 afterwards would
    // prove nothing.
    ASSERT_TRUE(dm().Table16.locate({QStringLiteral("Nommer")}, {12}));
    EXPECT_EQ(click(*dialog), QStringList{kQuestion});
    EXPECT_FALSE(dm().Table21.filtered());
    EXPECT_EQ(dm().Table21.recordCount(), 4);
    EXPECT_TRUE(dialog->CheckBox3->isChecked()); // the box stays ticked
    EXPECT_EQ(dm().Table16.fieldByName(QStringLiteral("Nommer")).asInteger(), 3);
    // With the pay sheet back on employee 3, the tables shown beside it must already give his new
    // amounts and kind, without being opened again.
    EXPECT_EQ(dm().TableNam.fieldByName(QStringLiteral("C3601")).asFloat(), 1000.0);
    EXPECT_EQ(dm().Table12.fieldByName(QStringLiteral("Certificate")).asString(), QStringLiteral("IT3(a)"));
}

TEST_F(NamibianCertificateValues, NamesTypedOnTheTabAreStoredBeforeTheRun)
{
    post(3, {1, "3601", 0, 1000});
    addRow(QStringLiteral("NamKodes.DB"), {{QStringLiteral("Empl"), 3}});
    auto dialog = showDialog(5);
    dialog->PageControl2->setCurrentIndex(2);
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("DBEditN4472"));
    ASSERT_NE(name, nullptr);
    // insert() changes the text as typing does and puts the record into editing, but leaves it
    // unposted.
    name->insert(QStringLiteral("Namib Pensioen")); // typed, the box not left
    ASSERT_TRUE(dm().TableNam.isEditing());
    // The run must post the pending edit before it writes its amounts. The name and the 1000 then
    // end up in the same record, and no editing state remains.
    EXPECT_EQ(click(*dialog), QStringList{kQuestion});
    EXPECT_FALSE(dm().TableNam.isEditing());
    const auto all = records(3);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].at(QStringLiteral("N4472")).toString(), QStringLiteral("Namib Pensioen"));
    EXPECT_EQ(all[0].at(QStringLiteral("C3601")).toDouble(), 1000.0);
    EXPECT_EQ(ui->problems(), QStringList{});
}

TEST_F(NamibianCertificateValues, ARecordAddedOnTheTabBelongsToTheCurrentEmployee)
{
    auto dialog = showDialog(5);
    dialog->PageControl2->setCurrentIndex(2);
    ASSERT_TRUE(dm().Table16.locate({QStringLiteral("Nommer")}, {8}));
    QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    // sendEvent delivers the key at once, so the state can be checked on the next line without
    // running an event loop.
    QCoreApplication::sendEvent(dialog->DBGrid14, &insert);
    ASSERT_EQ(dm().TableNam.state(), platform::db::DatasetState::Insert);
    dm().TableNam.fieldByName(QStringLiteral("N4473")).setAsString(QStringLiteral("Voorsorg"));
    // The test never sets Empl; that records(8) finds the row shows the number was taken from the
    // current pay sheet record.
    dm().TableNam.post();
    const auto all = records(8);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].at(QStringLiteral("N4473")).toString(), QStringLiteral("Voorsorg"));
    // Moving the pay sheet to an employee without a record empties the view, so the new one is
    // tied to employee 8.
    ASSERT_TRUE(dm().Table16.locate({QStringLiteral("Nommer")}, {5}));
    EXPECT_TRUE(dm().TableNam.isEmpty());
}

TEST_F(NamibianCertificateValues, TheGridShowsTheAmountsInTheirOrder)
{
    auto dialog = showDialog(5);
    QStringList columns;
    for (int i = 0; i < dialog->DBGrid14->model()->columnCount(); ++i)
        columns << dialog->DBGrid14->model()->headerData(i, Qt::Horizontal).toString();
    // The order is not by number: C3805 follows C3606, D4475 comes before D4474, and D4101 stands
    // after its total T4497.
    EXPECT_EQ(columns,
              (QStringList{"C3601", "C3606", "C3805", "C3602", "C3603", "C3604", "C3605", "C3816", "C3701",
                           "C3713", "C3607", "T3699", "D4472", "D4473", "D4475", "D4474", "T4497", "D4101"}));
    EXPECT_FALSE(dialog->DBGrid14->isReadOnly());
}

TEST_F(NamibianCertificateValues, NamibiaIrp5ShowsNothing)
{
    post(3, {1, "3601", 0, 1000});
    const QStringList before = dump();
    auto dialog = showDialog(5);
    // The button is clicked directly and not through click(), so the transcript has to be cleared
    // here.
    ui->clearTranscript();
    ASSERT_EQ(dialog->Button11->text(), QStringLiteral("Namibia IRP5"));
    platform::ui::click(*dialog, QStringLiteral("Button11"));
    EXPECT_EQ(ui->lines(), QStringList{});
    // Besides the silent transcript, no such form may exist under the dialog, and neither table
    // may have changed.
    EXPECT_EQ(dialog->findChild<QDialog *>(QStringLiteral("FormNamIRP5")), nullptr);
    EXPECT_EQ(dump(), before);
}
