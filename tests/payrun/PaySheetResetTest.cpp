// The pay-sheet reset for the next period: each line by its rule, the clock-card exception, the
// balance rule on the post, the fields taken from and given to the employee master, and the
// caller's unit of work undoing all of it after an error.

#include "PayRunFixture.h"

#include "payrun/logic/PaySheetReset.h"

#include "platform/core/Language.h"
#include "platform/db/Filter.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <stdexcept>

using payrun::EarningLine;
using platform::db::Table;

namespace {

// Records what the reset reports so that a test can read it afterwards. Calls are counted rather
// than flagged, so a second start or finish would show, and maximum begins at -1 so that a start
// that never came differs from a start with no records.
struct RecordingProgress : payrun::ResetProgress
{
    void start(int max, const QString &text) override
    {
        maximum = max;
        status = text;
        ++started;
    }
    void step() override { ++steps; }
    void finish() override { ++finished; }
    int maximum = -1, started = 0, steps = 0, finished = 0;
    QString status;
};

class PaySheetReset : public PayRunFixture
{
protected:
    // The reset in a unit of work over the two tables it writes, committed when it returns.
    void reset(bool clockCard = false)
    {
        dm->Table16.open();
        // Commit is reached only when the reset returns. If the reset throws, tx is destroyed
        // uncommitted and its writes to both tables are undone, which
        // AnErrorMidwayLeavesBothTablesAsTheyWere checks.
        platform::db::Transaction tx(payroll, {QStringLiteral("BSTAAT.DB"), QStringLiteral("AANSTEL.DB")});
        payrun::ResetPaySheetsForNewPeriod(*dm, progress, clockCard);
        tx.commit();
    }
    // A stored pay-sheet value, any empty one as the null QVariant.
    QVariant stored(int nommer, const QString &field) const
    {
        // The byte array from toLatin1() is a temporary that lives until the end of this
        // statement, so the pointer is good for the call but must not be kept in a variable.
        const QVariant v = sheetValue(nommer, field.toLatin1().constData());
        // A null that still carries a type, such as a null double, does not compare equal to
        // QVariant(), so it is flattened here to match Empty.
        return v.isNull() ? QVariant() : v;
    }
    // Looks the number up through the Snumeries index on a Table of its own, so the cursors of the
    // data module stay where they are. A missing record gives a marker text, which no test can
    // mistake for an empty field.
    QVariant masterValue(int nommer, const char *field) const
    {
        Table t(payroll, QStringLiteral("AANSTEL.DB"));
        t.setIndexName(QStringLiteral("Snumeries"));
        t.open();
        if (!t.findKey({nommer}))
            return QStringLiteral("<no master>");
        return t.fieldByName(QString::fromLatin1(field)).value();
    }

    // GoogleTest builds a new fixture object for each test, so the counters start afresh there,
    // but two resets within one test add up in the same object.
    RecordingProgress progress;
};

const QVariant Empty;

} // namespace

TEST(PaySheetResetRules, EarningLinesByRuleAndClockCard)
{
    // The master and the old line share no number, so a result shows where it came from: 173.33
    // and 25 from the master, 8 and 40 kept from the line, 0 from the reset.
    const payrun::MasterPay master{173.33, 25};
    const EarningLine before{8.0, 40.0};
    struct Case
    {
        const char *what;
        int line, rule;
        bool clock;
        EarningLine after;
    };
    const Case cases[] = {
        {"rule 6 from the master", 1, 6, false, {173.33, 25.0}},
        {"rule 6, line 2, clock card keeps the quantity", 2, 6, true, {8.0, 25.0}},
        {"rule 6, line 4, clock card has no effect", 4, 6, true, {173.33, 25.0}},
        {"rule 4 keeps the tariff", 5, 4, false, {0.0, 40.0}},
        {"rule 4, line 1, clock card keeps the quantity", 1, 4, true, {8.0, 40.0}},
        {"rule 0, line 3, clock card keeps the quantity", 3, 0, true, {8.0, 0.0}},
        {"rule 0, line 4, clock card zeroes both", 4, 0, true, {0.0, 0.0}},
        {"rule 0 zeroes both", 1, 0, false, {0.0, 0.0}},
        {"rule 1 unchanged", 1, 1, false, before},
        {"rule 2 unchanged", 2, 2, true, before},
        {"rule 3 unchanged", 3, 3, false, before},
        {"rule 7 unchanged", 1, 7, false, before},
        {"rule -1 unchanged", 1, -1, false, before},
        {"rule 5 tariff 0", 6, 5, false, {8.0, 0.0}},
        {"rule 5, line 1, clock card tariff 0", 1, 5, true, {8.0, 0.0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const EarningLine after = payrun::resetEarningLine(c.line, c.rule, before, master, c.clock);
        EXPECT_EQ(after.quantity, c.after.quantity);
        EXPECT_EQ(after.tariff, c.after.tariff);
    }
    // An empty line that its rule leaves stays empty.
    EXPECT_EQ(payrun::resetEarningLine(1, 1, {}, master, false), EarningLine{});
    // Rule 4 writes its 0 even where no quantity was stored, but the tariff it keeps stays empty
    // instead of turning into 0.
    EXPECT_EQ(payrun::resetEarningLine(5, 4, {}, master, false), (EarningLine{0.0, std::nullopt}));
}

TEST(PaySheetResetRules, DeductionAmountsByRule)
{
    struct Case
    {
        int rule;
        std::optional<double> amount;
        double balance;
        std::optional<double> after;
    };
    // Rules 0, 5 and 6 give 0, also from an empty amount. Rule 3 cuts an instalment by the part of
    // the balance below zero and stops at 0: 30 with -20 gives 10, 30 with -40 gives 0. A negative
    // rule 3 amount becomes 0 too, and an empty one stays empty unless the balance is negative.
    // Rules 1, 2, 4 and 9 return the amount as it was, whatever the balance.
    const Case cases[] = {
        {0, 50.0, 70, 0.0},   {5, 50.0, 70, 0.0},  {6, 50.0, 70, 0.0},   {1, 30.0, 40, 30.0},
        {2, 30.0, -40, 30.0}, {3, 30.0, 40, 30.0}, {4, 30.0, -40, 30.0}, {3, 30.0, -20, 10.0},
        {3, 30.0, -40, 0.0},  {3, -5.0, 12, 0.0},  {3, 30.0, -30, 0.0},  {3, {}, -20, 0.0},
        {3, {}, 10, {}},      {9, -5.0, 12, -5.0}, {0, {}, 5, 0.0},
    };
    for (const Case &c : cases) {
        // The -999 only labels an empty amount in the failure message; the call below gets the
        // optional itself.
        SCOPED_TRACE(testing::Message() << "rule " << c.rule << ", amount " << c.amount.value_or(-999)
                                        << ", balance " << c.balance);
        EXPECT_EQ(payrun::resetDeductionAmount(c.rule, c.amount, c.balance), c.after);
    }
}

// The worked rows on the ten deduction lines, after the posting lowered the balance of the paid
// employee; the unpaid one carries the same lines, which the posting left alone.
TEST_F(PaySheetReset, DeductionLinesThroughTheBalanceRule)
{
    struct Line
    {
        int rule;
        double amount, balance, amountAfter, balanceAfter;
    };
    const Line lines[10] = {
        {0, 50, 70, 0, 120},  {5, 50, 70, 0, 120}, {6, 50, 70, 0, 120}, {1, 30, 40, 30, 40},
        {2, 30, 40, 30, 40},  {3, 30, 40, 30, 40}, {4, 30, 40, 30, 40}, {3, 30, -20, 10, 0},
        {3, 30, -40, 0, -10}, {3, -5, 12, 0, 7},
    };
    const auto balanceField = [](int line) {
        return QStringLiteral("Bal%1").arg(line <= 2 ? line + 8 : line - 2);
    };
    Row values;
    for (int n = 1; n <= 10; ++n) {
        const Line &l = lines[n - 1];
        values << std::pair{QStringLiteral("A_Vas%1").arg(n), QVariant(l.rule)}
               << std::pair{QStringLiteral("Bedrag%1").arg(n), QVariant(l.amount)}
               << std::pair{balanceField(n), QVariant(l.balance)};
    }
    const Row active{{QStringLiteral("Aktief"), QStringLiteral("Aktief")}};
    addEmployee(1, values, active);
    // Same rows, but marked as not paid. Both employees must end with the same figures, because
    // the reset works from the stored amount and balance and not from the pay status.
    addEmployee(2, values + Row{{QStringLiteral("Betaal"), QStringLiteral("Betaal nie")}}, active);
    reset();
    for (int nommer : {1, 2}) {
        for (int n = 1; n <= 10; ++n) {
            SCOPED_TRACE(testing::Message() << "employee " << nommer << ", line " << n);
            const Line &l = lines[n - 1];
            EXPECT_EQ(stored(nommer, QStringLiteral("Bedrag%1").arg(n)), QVariant(l.amountAfter));
            EXPECT_EQ(stored(nommer, balanceField(n)), QVariant(l.balanceAfter));
        }
    }
}

TEST_F(PaySheetReset, EarningLinesAsStoredWithTheClockCard)
{
    const Row lines{
        {QStringLiteral("Vas1"), 6}, {QStringLiteral("Hoev1"), 160.0}, {QStringLiteral("Tarief1"), 20.0},
        {QStringLiteral("Vas2"), 4}, {QStringLiteral("Hoev2"), 12.0},  {QStringLiteral("Tarief2"), 30.0},
        {QStringLiteral("Vas3"), 0}, {QStringLiteral("Hoev3"), 5.0},   {QStringLiteral("Tarief3"), 40.0},
        {QStringLiteral("Vas4"), 0}, {QStringLiteral("Hoev4"), 2.0},   {QStringLiteral("Tarief4"), 50.0},
        {QStringLiteral("Vas5"), 6}, {QStringLiteral("Hoev5"), 1.0},   {QStringLiteral("Tarief5"), 1.0},
        {QStringLiteral("Vas6"), 1}, {QStringLiteral("Tarief6"), 9.0}};
    const Row master{{QStringLiteral("Werksure"), 173.33}, {QStringLiteral("Uurtarief"), 25.0}};
    struct Expect
    {
        int line;
        QVariant quantity, tariff;
    };
    for (bool clock : {false, true}) {
        SCOPED_TRACE(clock ? "clock card" : "no clock card");
        const int nommer = clock ? 2 : 1;
        // The first pass left the table opened by reset(), so it is closed before another employee
        // is added. The second pass resets employee 1 again as well, but only the new employee is
        // checked.
        dm->Table16.close();
        addEmployee(nommer, lines, master);
        reset(clock);
        const Expect expected[] = {
            {1, clock ? 160.0 : 173.33, 25.0},
            {2, clock ? 12.0 : 0.0, 30.0},
            {3, clock ? 5.0 : 0.0, 0.0},
            {4, 0.0, 0.0},
            {5, 173.33, 25.0},
            {6, Empty, 9.0},
            {7, 0.0, 0.0}, // no rule stored: rule 0
        };
        for (const Expect &e : expected) {
            SCOPED_TRACE(e.line);
            EXPECT_EQ(stored(nommer, QStringLiteral("Hoev%1").arg(e.line)), e.quantity);
            EXPECT_EQ(stored(nommer, QStringLiteral("Tarief%1").arg(e.line)), e.tariff);
        }
    }
}

TEST_F(PaySheetReset, PayStatusLeaveRemarkAndRegistrationsForEveryRecord)
{
    const auto marks = [](const char *uif, const char *tax, const char *union_) {
        return Row{{QStringLiteral("WVF"), QString::fromLatin1(uif)},
                   {QStringLiteral("LBS"), QString::fromLatin1(tax)},
                   {QStringLiteral("Vakbond"), QString::fromLatin1(union_)}};
    };
    // OV is stored as 0.0 so that the checks below show a zero being emptied too, not just an
    // amount. Verlofink starts at 9.0, a value no master holds, so a leftover would be noticed.
    const Row leave{{QStringLiteral("BV"), 1.0},       {QStringLiteral("OV"), 0.0},
                    {QStringLiteral("SV"), 2.5},       {QStringLiteral("MV"), 3.0},
                    {QStringLiteral("Afwesig"), 4.0},  {QStringLiteral("Opmerking"), QStringLiteral("Siek")},
                    {QStringLiteral("Verlofink"), 9.0}};
    // An active employee marked "Betaal nie", one no longer active, and one more in another group.
    addEmployee(
        1,
        Row{{QStringLiteral("Betaal"), QStringLiteral("Betaal nie")}} + leave +
            marks("Geregistreer", "Geregistreer", "Ongeregistreer"),
        Row{{QStringLiteral("Aktief"), QStringLiteral("Aktief")}, {QStringLiteral("Verlofinkrement"), 1.25}} +
            marks("Ongeregistreer", "Ongeregistreer", "Geregistreer"));
    addEmployee(2, leave + marks("Ongeregistreer", "Geregistreer", "Geregistreer"),
                Row{{QStringLiteral("Aktief"), QStringLiteral("Nie aktief")},
                    {QStringLiteral("Verlofinkrement"), 1.5}} +
                    marks("Geregistreer", "Geregistreer", "Geregistreer"));
    addEmployee(3, leave + Row{{QStringLiteral("Werkspan"), QStringLiteral("B")}},
                {{QStringLiteral("Aktief"), QStringLiteral("Aktief")}});
    // A filter the window would have removed is dropped too.
    dm->Table16.open();
    // Only employee 3 matches this filter. Were it still active during the reset, employees 1 and
    // 2 would be skipped, and the maximum and step count of 3 checked below would come out lower.
    dm->Table16.setFilter(platform::db::FieldRef(QStringLiteral("Werkspan")) == QStringLiteral("B"));
    dm->Table16.setFiltered(true);

    reset();

    // The status follows Aktief on the master, not the old mark: employee 1 goes from "Betaal nie"
    // to "Betaal", while employee 2, no longer active, ends as "Betaal nie".
    EXPECT_EQ(sheetText(1, "Betaal"), QStringLiteral("Betaal"));
    EXPECT_EQ(sheetText(2, "Betaal"), QStringLiteral("Betaal nie"));
    EXPECT_EQ(sheetText(3, "Betaal"), QStringLiteral("Betaal"));
    EXPECT_EQ(sheet(1, "Verlofink"), 1.25);
    EXPECT_EQ(sheet(2, "Verlofink"), 1.5);
    // Employee 3 has no Verlofinkrement, so the old 9.0 gives way to an empty value, not to 0.
    EXPECT_EQ(stored(3, QStringLiteral("Verlofink")), Empty);
    for (int nommer : {1, 2, 3}) {
        SCOPED_TRACE(nommer);
        for (const char *field : {"BV", "OV", "SV", "MV", "Afwesig"})
            EXPECT_TRUE(sheetValue(nommer, field).isNull()) << field;
        EXPECT_EQ(sheetText(nommer, "Opmerking"), QString());
    }
    const auto masterMarks = [this](int nommer) {
        return QStringList{masterValue(nommer, "WVF").toString(), masterValue(nommer, "LBS").toString(),
                           masterValue(nommer, "Vakbond").toString()};
    };
    // The marks travel from the pay sheet to the master, the opposite way to the leave increment.
    // Each of employee 1's three marks differed between the two tables, so a copy in the wrong
    // direction, or none, fails here.
    EXPECT_EQ(masterMarks(1), (QStringList{QStringLiteral("Geregistreer"), QStringLiteral("Geregistreer"),
                                           QStringLiteral("Ongeregistreer")}));
    EXPECT_EQ(masterMarks(2), (QStringList{QStringLiteral("Ongeregistreer"), QStringLiteral("Geregistreer"),
                                           QStringLiteral("Geregistreer")}));
    EXPECT_EQ(masterMarks(3), (QStringList{QString(), QString(), QString()}));

    EXPECT_EQ(progress.started, 1);
    EXPECT_EQ(progress.maximum, 3);
    EXPECT_EQ(progress.steps, 3);
    EXPECT_EQ(progress.finished, 1);
    EXPECT_EQ(progress.status, QStringLiteral("Reset betaalstrokies gereed vir 'n nuwe periode"));
}

TEST_F(PaySheetReset, TheClosedPeriodsRunResultsAreClearedAndTheCreditEntitlementKept)
{
    // What the last run wrote for the closed period, on a line kept for the next one.
    addEmployee(1,
                {{QStringLiteral("Vas1"), 1},
                 {QStringLiteral("Hoev1"), 1.0},
                 {QStringLiteral("Tarief1"), 5250.0},
                 {QStringLiteral("BelasbareBedr"), 5666.68},
                 {QStringLiteral("SDLCalcTot"), 5666.68},
                 {QStringLiteral("SDLAmount"), 56.6668},
                 {QStringLiteral("MedCreditGranted"), 183.75},
                 {QStringLiteral("Medcapped"), 364.0}},
                {{QStringLiteral("Aktief"), QStringLiteral("Aktief")}});

    reset();

    // These are emptied rather than set to 0, so the sheet does not look as if a run had produced
    // zeros for the new period.
    for (const char *field : {"BelasbareBedr", "SDLCalcTot", "SDLAmount", "MedCreditGranted"})
        EXPECT_TRUE(sheetValue(1, field).isNull()) << field;
    // The credit the employee is entitled to is what the next run reads.
    EXPECT_EQ(sheet(1, "Medcapped"), 364.0);
    // Rule 1 keeps the line, so clearing the run results must not reach the tariff.
    EXPECT_EQ(sheet(1, "Tarief1"), 5250.0);
}

TEST_F(PaySheetReset, AnErrorMidwayLeavesBothTablesAsTheyWere)
{
    for (int n = 1; n <= 3; ++n)
        addEmployee(n,
                    {{QStringLiteral("A_Vas1"), 0},
                     {QStringLiteral("Bedrag1"), 50.0},
                     {QStringLiteral("Bal9"), 70.0},
                     {QStringLiteral("Opmerking"), QStringLiteral("x")},
                     {QStringLiteral("WVF"), QStringLiteral("Geregistreer")}},
                    {{QStringLiteral("Aktief"), QStringLiteral("Aktief")}});
    const QStringList before[] = {dump("BSTAAT.DB"), dump("AANSTEL.DB")};
    // A table error on the second pay-sheet record, after the real balance rule ran.
    auto rule = dm->Table16.beforePost;
    // Wraps the installed handler instead of replacing it, so the balance has already been
    // adjusted on the record when the error comes. The throw is tied to Nommer 2, which lets
    // another record be posted and gives the rollback something to undo.
    dm->Table16.beforePost = [&rule](platform::db::Dataset &d) {
        rule(d);
        if (d.fieldByName(QStringLiteral("Nommer")).asInteger() == 2)
            throw std::runtime_error("record locked");
    };
    EXPECT_THROW(reset(), std::runtime_error);
    // The progress must end on the error path as well, and neither table may be left in edit mode
    // with a half-changed record.
    EXPECT_EQ(progress.finished, 1);
    EXPECT_FALSE(dm->Table16.isEditing());
    EXPECT_FALSE(dm->Table12.isEditing());
    EXPECT_EQ(dump("BSTAAT.DB"), before[0]);
    EXPECT_EQ(dump("AANSTEL.DB"), before[1]);
}

TEST_F(PaySheetReset, APaySheetWithoutItsEmployeeRecordIsRefused)
{
    addEmployee(1, {{QStringLiteral("Opmerking"), QStringLiteral("x")}});
    addRow(QStringLiteral("BSTAAT.DB"),
           {{QStringLiteral("Nommer"), 4}, {QStringLiteral("Opmerking"), QStringLiteral("x")}});
    addEmployee(7);
    addRow(QStringLiteral("BSTAAT.DB"), {{QStringLiteral("Nommer"), 9}});
    EXPECT_EQ(payrun::orphanPaySheets(*dm), (QList<int>{4, 9}));

    const QStringList before[] = {dump("BSTAAT.DB"), dump("AANSTEL.DB")};
    try {
        reset();
        ADD_FAILURE() << "the reset went through";
    } catch (const payrun::OrphanPaySheets &e) {
        // orphanPaySheets lists both numbers, but the reset stops at the first sheet it cannot
        // match, so its exception carries only 4. Catching by hand instead of using EXPECT_THROW
        // gives access to those numbers.
        EXPECT_EQ(e.numbers(), QList<int>{4});
    }
    EXPECT_EQ(dump("BSTAAT.DB"), before[0]);
    EXPECT_EQ(dump("AANSTEL.DB"), before[1]);

    // The language is a global setting. Afrikaans comes second, so English is off again when the
    // test ends.
    for (bool english : {true, false}) {
        platform::core::setEnglish(english);
        EXPECT_EQ(
            payrun::orphanPaySheetsText({4, 9}),
            english ? QStringLiteral("No employee record for pay sheet(s) 4, 9 - nothing was posted")
                    : QStringLiteral("Geen werknemerrekord vir betaalstaat(e) 4, 9 nie - niks is gepos nie"));
    }
}
