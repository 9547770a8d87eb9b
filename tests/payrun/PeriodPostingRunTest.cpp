// The period posting over a payroll: its refusals and questions, the period row and the next
// period, the rows each employee gets, the posted pay sheets, and the one unit of work.

#include "PeriodPostingFixture.h"

#include "payrun/logic/PaySheetReset.h"

#include "payslips/logic/PayslipOptions.h"
#include "payslips/logic/PreviousPayslips.h"

#include "support/PdfText.h"

#include "data/logic/ShellState.h"

#include "platform/core/Language.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/report/Engine.h"
#include "platform/report/Render.h"
#include "platform/ui/testing/TestSeam.h"

using platform::ui::Answer;

namespace {

// The question that opens each posting let through by the access level. A test that expects a
// posting scripts one Yes for it, and a second Yes where the Again question follows.
const QString LastWarning = QStringLiteral("LAST WARNING - Are you want to update this period ?");
const QString Again = QStringLiteral(
    "This period has already been updated. Are you sure this is not an incorrect double update "
    "and that it is required to add another update to this period to complete it?");

QString text(const QVariantMap &row, const char *field)
{
    return row.value(QString::fromLatin1(field)).toString();
}

// A null or missing field reads as 0 here, so tests that care about the difference ask isNull() on
// the value itself.
double number(const QVariantMap &row, const char *field)
{
    return row.value(QString::fromLatin1(field)).toDouble();
}

// Keeps the order of the rows, so comparing the result also checks the order in which the accounts
// were written.
QList<int> accountsOf(const QList<QVariantMap> &rows)
{
    QList<int> accounts;
    for (const QVariantMap &row : rows)
        accounts << row.value(QStringLiteral("Rekening")).toInt();
    return accounts;
}

// One employee earning 1000 with tax 100 and a loan of 25 on a balance of 100, one unpaid.
void twoEmployees(PeriodPostingRun &, const std::function<void(int, const Row &)> &add)
{
    // Rows go in through the callback, a lambda written inside the test, which lets this free
    // function use the fixture's addEmployee. Employee 1 nets 1000 - 100 - 25 = 875.
    add(1, {{QStringLiteral("Hoev1"), 1.0},
            {QStringLiteral("Tarief1"), 1000.0},
            {QStringLiteral("Bedrag1"), 100.0},
            {QStringLiteral("Bedrag3"), 25.0},
            {QStringLiteral("Bal1"), 100.0}});
    add(2, {{QStringLiteral("Betaal"), QStringLiteral("Betaal nie")},
            {QStringLiteral("Hoev1"), 1.0},
            {QStringLiteral("Tarief1"), 500.0}});
}

} // namespace

// Each case spoils one thing, posts, and checks that the tables are unchanged. The payroll is
// built once, so the end of the loop has to undo whatever any case changed.
TEST_F(PeriodPostingRun, RefusalsAndNoAnswersLeaveEveryTableAsItWas)
{
    struct Case
    {
        const char *name;
        std::function<void()> set;
        // Taken in order. An empty list means that the refusal has to come before the first
        // question is asked.
        QList<Answer> answers;
        QStringList lines;
    };
    const QString yes = LastWarning + QStringLiteral(" -> Yes");
    const Case cases[] = {
        {"level 1", [] { data::shellState.AccessLevel = 1; }, {}, {"warning: Password level too low"}},
        {"level 2", [] { data::shellState.AccessLevel = 2; }, {}, {"warning: Password level too low"}},
        {"level 4 in Afrikaans",
         [] {
             data::shellState.AccessLevel = 4;
             platform::core::setEnglish(false);
         },
         {},
         {"warning: Wagwoord vlak te laag"}},
        {"No to the last warning", [] {}, {Answer::No}, {"warning: " + LastWarning + " -> No"}},
        {"an unpaid net pay below 0",
         [this] {
             // There are no earnings, so a deduction of 0.01 makes the net pay -0.01. The record
             // is unpaid and still stops the posting, so the check covers unpaid records too.
             addEmployee(3, {{QStringLiteral("Betaal"), QStringLiteral("Betaal nie")},
                             {QStringLiteral("Bedrag1"), 0.01}});
         },
         {Answer::Yes},
         {"warning: " + yes, "error: There are negative payments - Please correct"}},
        {"No to the repeated update",
         [this] { setPeriodPosted(3, "JA"); },
         {Answer::Yes, Answer::No},
         {"warning: " + yes, "message: " + Again, "information: " + Again + " -> No"}},
        {"no period row",
         [this] {
             // SetUp makes periods 1 to 3 only, so 7 has no row. The message appears after the
             // last warning has been answered Yes.
             setCompany({{QStringLiteral("Periode"), 7}});
         },
         {Answer::Yes},
         {"warning: " + yes, "error: Period 7 is not in the period table - nothing was posted"}},
        {"no period row in Afrikaans",
         [this] {
             setCompany({{QStringLiteral("Periode"), 7}});
             platform::core::setEnglish(false);
         },
         {Answer::Yes},
         {"warning: " + yes, "error: Periode 7 is nie in die periodetabel nie - niks is gepos nie"}},
        {"an unknown pay frequency",
         [this] {
             // Only the capital letter is missing: the pay frequency is matched with its case.
             setCompany({{QStringLiteral("BetaalPeriode"), QStringLiteral("maandeliks")}});
         },
         {Answer::Yes},
         {"warning: " + yes, "warning: First select the pay period, eg. Weekly"}},
    };
    twoEmployees(*this, [this](int n, const Row &r) { addEmployee(n, r); });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Read before c.set() runs, as three of the cases change it.
        const int level = data::shellState.AccessLevel;
        {
            platform::ui::ScriptedUi ui;
            for (Answer a : c.answers)
                ui.answer(a);
            c.set();
            // Dumped after c.set(), so that the case's own changes are not taken for something the
            // posting wrote.
            const QStringList before = everything();
            // A fresh recorder for each case, so the counts of 1 below belong to a single posting.
            screen = {};
            const payrun::PostingResult result = post();
            EXPECT_NE(result.outcome, payrun::PostingOutcome::Posted);
            EXPECT_EQ(ui.lines(), c.lines);
            EXPECT_EQ(ui.problems(), QStringList{});
            EXPECT_EQ(everything(), before);
        }
        EXPECT_FALSE(data::shellState.PostConfirmed);
        // The photo is suspended and restored exactly once in each case, also where the access
        // level stops the posting before any question.
        EXPECT_EQ(screen.suspended, 1);
        EXPECT_EQ(screen.restored, 1);
        data::shellState.AccessLevel = level;
        platform::core::setEnglish(true);
        // The next case starts from the common payroll.
        setCompany({{QStringLiteral("Periode"), 3},
                    {QStringLiteral("BetaalPeriode"), QStringLiteral("Maandeliks")}});
        // Needed after the "JA" case, or the cases after it would be asked the repeated-update
        // question. Removing employee 3 does nothing except after the case that added one.
        setPeriodPosted(3, "NEE");
        removeEmployee(3);
    }
}

TEST_F(PeriodPostingRun, ThePeriodRowGetsTheStatisticsSetOrAdded)
{
    struct Case
    {
        const char *posted;
        QList<Answer> answers;
        int nrWkn, nrUif;
        double paye, payableUif;
    };
    // Stored before: 5 records, 1 registered, PAYE 1000, UIF 20; this posting 2, 1, 100, 2 x 10.
    const Case cases[] = {
        {"NEE", {Answer::Yes}, 2, 1, 100, 20},
        {"JA", {Answer::Yes, Answer::Yes}, 7, 2, 1100, 40},
        {"X", {Answer::Yes}, 7, 2, 1100, 40},
    };
    addEmployee(1, {{QStringLiteral("Hoev1"), 1.0},
                    {QStringLiteral("Tarief1"), 1000.0},
                    {QStringLiteral("Bedrag1"), 100.0},
                    {QStringLiteral("Bedrag2"), 10.0},
                    {QStringLiteral("WVF"), QStringLiteral("Geregistreer")}});
    // Unpaid with a PAYE of -300. If this record were counted, the posted PAYE would be -200 and
    // the registered number 2, so the expected 100 and 1 show that it is left out.
    addEmployee(2, {{QStringLiteral("Betaal"), QStringLiteral("Betaal nie")},
                    {QStringLiteral("Bedrag1"), -300.0},
                    {QStringLiteral("WVF"), QStringLiteral("Geregistreer")}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.posted);
        // Each posting moves the company to the next period, so it is set back to 3 before the
        // next case.
        setCompany({{QStringLiteral("Periode"), 3}});
        platform::db::Table periods(payroll, QStringLiteral("PERIODES.DB"));
        periods.open();
        ASSERT_TRUE(periods.locate({QStringLiteral("Periodenr")}, {3}));
        periods.edit();
        const Row stored{{QStringLiteral("Opdateer"), QString::fromLatin1(c.posted)},
                         {QStringLiteral("NrWkn"), 5},
                         {QStringLiteral("NrUif"), 1},
                         {QStringLiteral("PAYE"), 1000.0},
                         {QStringLiteral("PayableUIF"), 20.0},
                         {QStringLiteral("LeviableUIF"), 1000.0},
                         {QStringLiteral("NrETI"), 4},
                         {QStringLiteral("ETI"), 250.0}};
        for (const auto &[field, value] : stored)
            periods.fieldByName(field).setValue(value);
        periods.post();
        // The stored figures are written and the table closed before the posting opens it.
        periods.close();

        platform::ui::ScriptedUi ui;
        for (Answer a : c.answers)
            ui.answer(a);
        EXPECT_EQ(post().outcome, payrun::PostingOutcome::Posted);
        EXPECT_EQ(ui.problems(), QStringList{});
        EXPECT_TRUE(data::shellState.PostConfirmed);
        const QVariantMap row = rowsOf("PERIODES.DB", "Periodenr", 3).value(0);
        EXPECT_EQ(text(row, "Opdateer"), QStringLiteral("JA"));
        EXPECT_EQ(number(row, "NrWkn"), c.nrWkn); // the unpaid record counts
        EXPECT_EQ(number(row, "NrUif"), c.nrUif); // it does not
        EXPECT_EQ(number(row, "PAYE"), c.paye);
        EXPECT_EQ(number(row, "PayableUIF"), c.payableUif);
        // Follows from the UIF at a factor of 50: 20 gives 1000 when set, and the stored 1000 plus
        // another 1000 gives 2000 when added.
        EXPECT_EQ(number(row, "LeviableUIF"), c.payableUif * 50);
        // The stored 4 and 250 must become 0 in all three cases, also in the two that add the
        // other figures.
        EXPECT_EQ(number(row, "NrETI"), 0);
        EXPECT_EQ(number(row, "ETI"), 0);
        EXPECT_EQ(data::shellState.CallerCode, 2);
    }
}

TEST_F(PeriodPostingRun, TheNextPeriodIsTheLaterRowOrOneAppendedByThePayFrequency)
{
    struct Case
    {
        const char *frequency;
        QDate lastEnd;
        QDate begin, end;
    };
    // The new period begins the day after the last end. From 9 March a week runs to the 15th and
    // two weeks to the 22nd. The month from 31 January 2025 ends on 28 February itself, since
    // there is no 31st to stop a day short of; the year from 29 February 2024 ends on 27 February
    // 2025.
    const Case cases[] = {
        // A month follows the calendar: to the day before the same day of the next month, or to the
        // next month's last day where it has no such day.
        {"Maandeliks", {2024, 4, 30}, {2024, 5, 1}, {2024, 5, 31}},
        {"Maandeliks", {2023, 11, 30}, {2023, 12, 1}, {2023, 12, 31}},
        {"Maandeliks", {2024, 1, 31}, {2024, 2, 1}, {2024, 2, 29}},
        {"Maandeliks", {2025, 2, 24}, {2025, 2, 25}, {2025, 3, 24}},
        {"Maandeliks", {2025, 1, 30}, {2025, 1, 31}, {2025, 2, 28}},
        {"Weekliks", {2024, 3, 8}, {2024, 3, 9}, {2024, 3, 15}}, // Friday to the next Saturday to Friday
        {"Daagliks", {2024, 3, 8}, {2024, 3, 9}, {2024, 3, 9}},
        {"Twee Weekliks", {2024, 3, 8}, {2024, 3, 9}, {2024, 3, 22}},
        {"Jaarliks", {2024, 2, 28}, {2024, 2, 29}, {2025, 2, 27}},
    };
    addEmployee(1, {{QStringLiteral("Hoev1"), 1.0}, {QStringLiteral("Tarief1"), 100.0}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frequency);
        setCompany({{QStringLiteral("Periode"), 3},
                    {QStringLiteral("BetaalPeriode"), QString::fromLatin1(c.frequency)}});
        // Drops period 3 and the period 4 appended by the case before, which leaves rows 1 and 2.
        removePeriodsAfter(2);
        // The start date is six days before the end for any frequency; the expected dates follow
        // from the end date alone.
        addPeriod(3, c.lastEnd.addDays(-6), c.lastEnd);
        platform::ui::ScriptedUi ui;
        ui.answer(Answer::Yes);
        const payrun::PostingResult result = post();
        EXPECT_EQ(result.outcome, payrun::PostingOutcome::Posted);
        EXPECT_EQ(result.nextPeriod, 4);
        const QList<QVariantMap> periods = rows("PERIODES.DB");
        // Periods 1, 2 and 3 and the one appended.
        ASSERT_EQ(periods.size(), 4);
        EXPECT_EQ(number(periods[3], "Periodenr"), 4);
        EXPECT_EQ(periods[3].value(QStringLiteral("Begindatum")).toDate(), c.begin);
        EXPECT_EQ(periods[3].value(QStringLiteral("Einddatum")).toDate(), c.end);
        EXPECT_EQ(text(periods[3], "Opdateer"), QStringLiteral("NEE"));
        const QVariantMap company = rows("FIRMA.DB").value(0);
        EXPECT_EQ(number(company, "Periode"), 4);
        // The company's dates stay those of the posted period.
        EXPECT_EQ(company.value(QStringLiteral("EPerDatum")).toDate(), QDate(2024, 4, 30));
    }

    // A later row present: none is added and the company moves to it.
    removePeriodsAfter(2);
    addPeriod(3, {2024, 4, 1}, {2024, 4, 30});
    // Number 4 is skipped on purpose: the posting has to take the next row that exists, not the
    // posted number plus one.
    addPeriod(5, {2024, 5, 1}, {2024, 5, 31});
    setCompany({{QStringLiteral("Periode"), 3}});
    platform::ui::ScriptedUi ui;
    ui.answer(Answer::Yes);
    EXPECT_EQ(post().nextPeriod, 5);
    // Still the rows 1, 2, 3 and 5.
    EXPECT_EQ(rows("PERIODES.DB").size(), 4);
    EXPECT_EQ(number(rows("FIRMA.DB").value(0), "Periode"), 5);
}

TEST_F(PeriodPostingRun, EachPaidEmployeeGetsBalancesLeaveTransactionAndLedgerRows)
{
    // 1: loan line 3 of 25 on a balance of 100, tax refund of 40 on line 1, overtime with a
    // negative amount, medical aid on lines 2 and 7, aged 65 with an additional credit.
    addEmployee(1,
                {{QStringLiteral("Hoev1"), 1.0},
                 {QStringLiteral("Tarief1"), 1000.0},
                 {QStringLiteral("Beskr1"), QStringLiteral("Salaris")},
                 {QStringLiteral("Kode01"), QStringLiteral("3601")},
                 {QStringLiteral("Ind1"), QStringLiteral("J")},
                 {QStringLiteral("Hoev2"), 1.0},
                 {QStringLiteral("Tarief2"), 300.0},
                 {QStringLiteral("Kode02"), QStringLiteral("3810")},
                 {QStringLiteral("Hoev7"), 1.0},
                 {QStringLiteral("Tarief7"), 500.0},
                 {QStringLiteral("Kode07"), QStringLiteral("3810")},
                 {QStringLiteral("Hoev4"), -2.0},
                 {QStringLiteral("Tarief4"), 10.0},
                 {QStringLiteral("Bedrag1"), -40.0},
                 {QStringLiteral("Bal9"), 200.0},
                 {QStringLiteral("Bedrag3"), 25.0},
                 {QStringLiteral("Bal1"), 100.0},
                 {QStringLiteral("ABeskr3"), QStringLiteral("Lening")},
                 {QStringLiteral("Kode13"), QStringLiteral("4005")},
                 {QStringLiteral("Klaring3"), QStringLiteral("F77")},
                 {QStringLiteral("Verlofink"), 1.25},
                 {QStringLiteral("ETI"), 50.0},
                 {QStringLiteral("MedCreditGranted"), 183.75},
                 {QStringLiteral("SDLAmount"), 12.0}},
                {}, 65.0);
    // 2: paid, every amount 0, aged 64.5; the entitlement without a credit granted.
    addEmployee(2, {{QStringLiteral("Medcapped"), 364.0}, {QStringLiteral("ETI"), 50.0}}, {}, 64.5);
    // 3: unpaid.
    addEmployee(3, {{QStringLiteral("Betaal"), QStringLiteral("Betaal nie")},
                    {QStringLiteral("Hoev1"), 1.0},
                    {QStringLiteral("Tarief1"), 800.0},
                    {QStringLiteral("Bedrag3"), 25.0},
                    {QStringLiteral("Bal1"), 100.0}});
    platform::ui::ScriptedUi ui;
    ui.answer(Answer::Yes);
    ASSERT_EQ(post().outcome, payrun::PostingOutcome::Posted);

    // The deduction of 25 lowers the balance from 100 to 75. The refund is a deduction of -40, so
    // 200 - (-40) = 240. Employee 3 is unpaid and keeps the 100.
    EXPECT_EQ(sheet(1, "Bal1"), 75);
    EXPECT_EQ(sheet(1, "Bal9"), 240);
    EXPECT_EQ(sheet(3, "Bal1"), 100);

    const QList<QVariantMap> first = rowsOf("TRSAKSIE.DB", "Klok", 1);
    EXPECT_EQ(accountsOf(first), (QList<int>{1, 2, 4, 7, 11, 13, 21, 22, 23, 25}));
    for (const QVariantMap &row : first) {
        EXPECT_EQ(number(row, "Periode"), 3);
        EXPECT_EQ(row.value(QStringLiteral("Datum")).toDate(), QDate(2024, 4, 30));
        EXPECT_EQ(text(row, "Verwysing"), QStringLiteral("GEGENEREER"));
        EXPECT_EQ(text(row, "Bygewerk"), QStringLiteral("Betaalmeester"));
    }
    // Gives an empty map if the account is missing, so a check against a text or an amount other
    // than 0 then fails instead of reading past the list.
    const auto account = [&](int no) {
        for (const QVariantMap &row : first)
            if (number(row, "Rekening") == no)
                return row;
        return QVariantMap();
    };
    EXPECT_EQ(text(account(1), "Beskrywing"), QStringLiteral("Salaris"));
    EXPECT_EQ(text(account(1), "Kode"), QStringLiteral("3601"));
    EXPECT_EQ(text(account(1), "Ind"), QStringLiteral("J"));
    EXPECT_EQ(number(account(1), "Krediet"), 1000);
    // -2 * 10 = -20 stays a negative credit. An earnings line is not turned over to the debit
    // side, unlike the negative deduction on account 11.
    EXPECT_EQ(number(account(4), "Krediet"), -20);
    EXPECT_EQ(number(account(4), "Hoev"), -2);
    // A deduction of 25 is a debit of 25, and the refund of -40 becomes a credit of 40. Tarief
    // keeps the sign of the amount and Hoev is 1 for both.
    for (const auto &[no, tarief, debiet, krediet] :
         {std::tuple{11, -40.0, 0.0, 40.0}, std::tuple{13, 25.0, 25.0, 0.0}}) {
        SCOPED_TRACE(no);
        EXPECT_EQ(number(account(no), "Tarief"), tarief);
        EXPECT_EQ(number(account(no), "Hoev"), 1);
        EXPECT_EQ(number(account(no), "Debiet"), debiet);
        EXPECT_EQ(number(account(no), "Krediet"), krediet);
    }
    EXPECT_EQ(text(account(13), "Beskrywing"), QStringLiteral("Lening"));
    EXPECT_EQ(text(account(13), "Kode"), QStringLiteral("4005"));
    EXPECT_EQ(text(account(13), "Klaringno"), QStringLiteral("F77"));
    EXPECT_EQ(number(account(22), "Debiet"), 500);
    EXPECT_EQ(text(account(22), "Kode"), QStringLiteral("4493"));
    EXPECT_EQ(number(account(23), "Debiet"), 183.75);
    EXPECT_EQ(number(account(25), "Debiet"), 50);
    EXPECT_EQ(number(account(21), "Debiet"), 12);

    // The ledger has one row for each of the two deduction lines with a balance, on the opposite
    // side from the transactions: the refund is a debit of 40 here and the loan instalment a
    // credit of 25.
    const QList<QVariantMap> ledger = rows("SKULD2.DB");
    ASSERT_EQ(ledger.size(), 2);
    EXPECT_EQ(accountsOf(ledger), (QList<int>{11, 13}));
    EXPECT_EQ(number(ledger[0], "Debiet"), 40);
    EXPECT_EQ(number(ledger[0], "Krediet"), 0);
    EXPECT_EQ(number(ledger[1], "Debiet"), 0);
    EXPECT_EQ(number(ledger[1], "Krediet"), 25);
    for (const QVariantMap &row : ledger) {
        EXPECT_EQ(number(row, "Klok"), 1);
        EXPECT_EQ(text(row, "Verw"), QStringLiteral("GEGENEREER"));
        EXPECT_EQ(text(row, "Besonderhede"), QStringLiteral("Betaling/Aftrekking"));
        EXPECT_EQ(text(row, "Bygewerk"), QStringLiteral("Betaalmeester"));
        EXPECT_EQ(row.value(QStringLiteral("Datum")).toDate(), QDate(2024, 4, 30));
        // The balance is left null, which is not the same as a stored 0; number() could not show
        // the difference.
        EXPECT_TRUE(row.value(QStringLiteral("Balans")).isNull());
    }

    // The one with nothing to post and the unpaid one: no transaction rows.
    EXPECT_TRUE(rowsOf("TRSAKSIE.DB", "Klok", 2).isEmpty());
    // Employee 2 is paid and has an ETI of 50, yet that and the entitlement bring no rows when the
    // pay sheet's amounts are all 0.
    EXPECT_TRUE(rowsOf("TRSAKSIE.DB", "Klok", 3).isEmpty());

    const QList<QVariantMap> leave = rows("LEAVE.DB");
    // One leave row for each paid employee, also for employee 2 who earned no increment; the
    // unpaid one gets none.
    ASSERT_EQ(leave.size(), 2);
    EXPECT_EQ(number(leave[0], "KlokNr"), 1);
    EXPECT_EQ(number(leave[0], "Inkrement"), 1.25);
    EXPECT_EQ(number(leave[1], "KlokNr"), 2);
    EXPECT_EQ(number(leave[1], "Inkrement"), 0);
    // number() would read a null as 0 too, so this line is what proves that a 0 was stored.
    EXPECT_FALSE(leave[1].value(QStringLiteral("Inkrement")).isNull());
    for (const QVariantMap &row : leave) {
        EXPECT_EQ(row.value(QStringLiteral("BDatum")).toDate(), QDate(2024, 4, 1));
        EXPECT_EQ(row.value(QStringLiteral("EDatum")).toDate(), QDate(2024, 4, 30));
        EXPECT_EQ(text(row, "VerlofRede"), QStringLiteral("Normale verlof inkrement"));
        for (const char *kind : {"BV", "OV", "SV", "MV", "ASV"})
            EXPECT_FALSE(row.value(QString::fromLatin1(kind)).isNull()) << kind;
    }
    // The posted pay sheets hold all three records, the unpaid one included.
    EXPECT_EQ(rows("BSTAAT1.DB").size(), 3);
}

TEST_F(PeriodPostingRun, PostedPaySheetsCopyEveryRecordUnderThePostedPeriod)
{
    // Chosen so that the totals differ from one another: 2 * 600 = 1200 earned, 12 + 30 = 42
    // deducted, 1158 net.
    addEmployee(1, {{QStringLiteral("UreGewerk"), 176.0},
                    {QStringLiteral("Hoev1"), 2.0},
                    {QStringLiteral("Tarief1"), 600.0},
                    {QStringLiteral("A_Vas3"), 4},
                    {QStringLiteral("Bedrag2"), 12.0},
                    {QStringLiteral("Bal2"), 80.0},
                    {QStringLiteral("Bedrag4"), 30.0},
                    {QStringLiteral("Magneetnr"), QStringLiteral("M-17")},
                    {QStringLiteral("Klaring5"), QStringLiteral("K5")},
                    {QStringLiteral("3Th"), 7.5},
                    {QStringLiteral("W2O1"), 1.5},
                    {QStringLiteral("SDLCalcTot"), 1200.0},
                    {QStringLiteral("Alfanommer"), QStringLiteral("A-001")}});
    addEmployee(2,
                {{QStringLiteral("Betaal"), QStringLiteral("Betaal nie")}, {QStringLiteral("Naam"), "Nie"}});
    // Posts period 3 twice. The first posting marks it as done and moves the company on, so the
    // second round sets the period back and needs a second Yes for the repeated update.
    for (int posting = 1; posting <= 2; ++posting) {
        setCompany({{QStringLiteral("Periode"), 3}});
        platform::ui::ScriptedUi ui;
        ui.answer(Answer::Yes);
        if (posting == 2)
            ui.answer(Answer::Yes);
        ASSERT_EQ(post().outcome, payrun::PostingOutcome::Posted) << posting;
        EXPECT_EQ(ui.problems(), QStringList{});
    }
    const QList<QVariantMap> posted = rows("BSTAAT1.DB");
    // Two records in each set, in the order they were posted: indexes 0 and 1 are the first
    // posting, 2 and 3 the second.
    ASSERT_EQ(posted.size(), 4); // two sets
    for (const QVariantMap &row : posted)
        EXPECT_EQ(number(row, "Periode"), 3);
    const QVariantMap first = posted[0];
    EXPECT_EQ(number(first, "Nommer"), 1);
    EXPECT_EQ(number(first, "UreGewerk"), 176);
    EXPECT_EQ(number(first, "A_Vas3"), 4);
    EXPECT_EQ(number(first, "Bedr1"), 1200); // calculated on the pay sheet, stored plain
    EXPECT_EQ(number(first, "Totverd"), 1200);
    EXPECT_EQ(number(first, "Totaft"), 42);
    EXPECT_EQ(number(first, "Netto"), 1158);
    EXPECT_EQ(number(first, "Nkleing"), 1158);
    EXPECT_EQ(number(first, "Bedrag"), 1158); // the summary's paid amount
    EXPECT_EQ(number(first, "Bal2"), 80);     // as the pay sheet held it: after this period's deduction
    EXPECT_EQ(text(first, "Magneetnr"), QStringLiteral("M-17"));
    EXPECT_EQ(text(first, "Klaring5"), QStringLiteral("K5"));
    EXPECT_EQ(number(first, "3Th"), 7.5);
    EXPECT_EQ(number(first, "W2O1"), 1.5);
    EXPECT_EQ(number(first, "SDLCalcTot"), 1200);
    EXPECT_EQ(text(first, "Alfanommer"), QStringLiteral("A-001"));
    EXPECT_EQ(text(posted[1], "Betaal"), QStringLiteral("Betaal nie"));
    // The first posting lowered the pay sheet's balance for the next period; the second set shows that.
    EXPECT_EQ(number(posted[2], "Bal2"), 50);
    // Bedrag4 of 30 comes off Bal2 at each posting: 80 in the first copy, 50 in the second, and 20
    // left on the pay sheet.
    EXPECT_EQ(sheet(1, "Bal2"), 20);
}

TEST_F(PeriodPostingRun, PostedBalancesAreThoseAfterThePeriodsDeduction)
{
    // A loan of 1 000 paid off at 100 a period (an instalment, rule 3) and the income tax of 20 000
    // a month (2 183.08 in 2024/25), run, posted and reset twice.
    addEmployee(1,
                {{QStringLiteral("Vas1"), 1},
                 {QStringLiteral("Hoev1"), 1.0},
                 {QStringLiteral("Tarief1"), 20000.0},
                 {QStringLiteral("LBS"), QStringLiteral("Geregistreer")},
                 {QStringLiteral("A_Vas1"), 2},
                 {QStringLiteral("A_Vas3"), 3},
                 {QStringLiteral("ABeskr3"), QStringLiteral("Lening")},
                 {QStringLiteral("Bal1"), 1000.0}},
                {{QStringLiteral("Aktief"), QStringLiteral("Aktief")}});
    // The instalment entered on the pay sheet: its balance shows what is left after it.
    dm->Table16.open();
    // The instalment is entered through the data module's own table. The assertion after the post
    // shows that this moves the balance from 1000 to 900 before anything is posted.
    ASSERT_TRUE(dm->Table16.locate({QStringLiteral("Nommer")}, {1}));
    dm->Table16.edit();
    dm->Table16.fieldByName(QStringLiteral("Bedrag3")).setAsFloat(100);
    dm->Table16.post();
    ASSERT_EQ(sheet(1, "Bal1"), 900);

    // The reset needs something to report its progress to; nothing about it is checked here.
    struct NoProgress : payrun::ResetProgress
    {
        void start(int, const QString &) override {}
        void step() override {}
        void finish() override {}
    } progress;
    payrun::RunOptions paye;
    paye.paye = true;
    // Each round runs the pay calculation, posts, and resets the sheets for the next period. The
    // company is not set back, so the rounds post periods 3 and 4, and neither meets the
    // repeated-update question.
    for (int posting = 1; posting <= 2; ++posting) {
        SCOPED_TRACE(posting);
        const payrun::RunResult result = run(paye);
        ASSERT_TRUE(result.completed) << result.error.toStdString();
        platform::ui::ScriptedUi ui;
        ui.answer(Answer::Yes);
        // The reset is handed over as the step before the commit, so it lands in the same unit as
        // the posting: either both are kept or neither is.
        ASSERT_EQ(post([&] { payrun::ResetPaySheetsForNewPeriod(*dm, progress, false); }).outcome,
                  payrun::PostingOutcome::Posted)
            << ui.lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(ui.problems(), QStringList{});
    }

    const QList<QVariantMap> posted = rows("BSTAAT1.DB");
    ASSERT_EQ(posted.size(), 2);
    EXPECT_EQ(number(posted[0], "Periode"), 3);
    EXPECT_EQ(number(posted[0], "Bedrag3"), 100);
    // The balance on the sheet goes 900, 800, 700, one instalment a round, and each copy holds the
    // value from before its round's drop: 900 for period 3, 800 for period 4.
    EXPECT_EQ(number(posted[0], "Bal1"), 900);
    EXPECT_EQ(number(posted[0], "Bedrag1"), 2183.08);
    EXPECT_EQ(number(posted[0], "Bal9"), -2183.08);
    EXPECT_EQ(number(posted[1], "Periode"), 4);
    EXPECT_EQ(number(posted[1], "Bal1"), 800);
    // The tax balance runs on from one period to the next: 2 * -2183.08 = -4366.16.
    EXPECT_EQ(number(posted[1], "Bal9"), -4366.16);
    // The live pay sheet counts the next instalment already, as its reset needs.
    EXPECT_EQ(sheet(1, "Bal1"), 700);
    EXPECT_EQ(sheet(1, "Bedrag3"), 100);
    // The run's taxable amount is posted with its period and not carried into the next.
    EXPECT_EQ(number(posted[1], "BelasbareBedr"), 20000);
    EXPECT_TRUE(sheetValue(1, "BelasbareBedr").isNull());
    // The previous-period payslip of the first posted period prints its balance.
    dm->Tablemagt.open();
    dm->Table1.open();
    dm->Table6.open();
    dm->Table3.open();
    // Table12 is closed before its master link is set and opened again afterwards, so that it
    // follows the employee on which Table3 stands.
    dm->Table12.close();
    dm->Table12.setMasterLink(&dm->Table3, {QStringLiteral("Nommer")}, {QStringLiteral("Nommer")});
    dm->Table12.open();
    // Period 3 is picked although the company has moved on twice since, so the payslip has to take
    // its balance from the posted copy: 900, not the live 700.
    ASSERT_TRUE(dm->Table6.locate({QStringLiteral("Periodenr")}, {3}));
    dm->Table3.first();
    payslips::PayslipDatasets datasets;
    QStringList pages;
    {
        payslips::PreviousPrintout printout(dm->Table3, dm->Table6, dm->Table1, datasets.CDS_PrevPayslip,
                                            QStringLiteral("A4 Betaalstaat"), 1, 1);
        ASSERT_TRUE(printout.valid());
        const payslips::PreviousPayslipSources sources(*dm, datasets, printout.dates());
        const QString pdf = QDir(payroll).filePath(QStringLiteral("previous.pdf"));
        ASSERT_TRUE(platform::report::exportPdf(
            platform::report::prepare(payslips::FR_PrevPayslip(), sources.sources()), pdf));
        pages = pdftext::pages(pdf);
    }
    ASSERT_EQ(pages.size(), 1);
    QString loan;
    // simplified() turns each run of spaces into one, so the comparison does not depend on the
    // column widths in the PDF text.
    for (const QString &l : pages[0].split(QLatin1Char('\n')))
        if (l.contains(QStringLiteral("Lening")))
            loan = l.simplified();
    EXPECT_EQ(loan, QStringLiteral("Lening 100.00 900.00")) << loan.toStdString(); // amounts as money

    // The ledger: one instalment and one tax deduction a period.
    const QList<QVariantMap> ledger = rows("SKULD2.DB");
    // Two postings with one tax row and one loan row each.
    ASSERT_EQ(ledger.size(), 4);
    EXPECT_EQ(accountsOf(ledger), (QList<int>{11, 13, 11, 13}));
    for (const QVariantMap &row : ledger)
        EXPECT_EQ(number(row, "Krediet"), number(row, "Rekening") == 11 ? 2183.08 : 100);
}

TEST_F(PeriodPostingRun, PostedPaySheetsKeepTheCreditGrantedThatAccount23Carries)
{
    // Both employees have the entitlement of 364 and only the first has a credit granted, so a
    // posting that took Medcapped for the amount would give employee 2 a row on account 23 as
    // well.
    addEmployee(1, {{QStringLiteral("Medcapped"), 364.0}, {QStringLiteral("MedCreditGranted"), 183.75}});
    addEmployee(2, {{QStringLiteral("Medcapped"), 364.0}}); // entitled, nothing granted
    platform::ui::ScriptedUi ui;
    ui.answer(Answer::Yes);
    ASSERT_EQ(post().outcome, payrun::PostingOutcome::Posted);

    const QList<QVariantMap> posted = rows("BSTAAT1.DB");
    ASSERT_EQ(posted.size(), 2);
    const QList<QVariantMap> credit = rowsOf("TRSAKSIE.DB", "Rekening", 23);
    ASSERT_EQ(credit.size(), 1);
    EXPECT_EQ(number(credit[0], "Klok"), 1);
    EXPECT_EQ(number(credit[0], "Debiet"), number(posted[0], "MedCreditGranted"));
    EXPECT_EQ(number(posted[0], "MedCreditGranted"), 183.75);
    EXPECT_EQ(number(posted[0], "Medcapped"), 364);
    // Must stay null: number() would accept a stored 0 just as well.
    EXPECT_TRUE(posted[1].value(QStringLiteral("MedCreditGranted")).isNull());
}

TEST_F(PeriodPostingRun, AnErrorInTheUnitRollsEveryTableBack)
{
    twoEmployees(*this, [this](int n, const Row &r) { addEmployee(n, r); });
    addEmployee(4, {{QStringLiteral("Hoev1"), 1.0},
                    {QStringLiteral("Tarief1"), 700.0},
                    {QStringLiteral("Bedrag2"), 7.0},
                    {QStringLiteral("SDLAmount"), 7.0}});
    const QStringList before = everything();
    int written = 0;
    // Fails the third transaction row, when two have already been posted in the same unit, so
    // there is something for the rollback to undo.
    dm->Table21.beforePost = [&](platform::db::Dataset &) {
        if (++written == 3)
            throw platform::db::DbError(QStringLiteral("disk I/O error"), QStringLiteral("TRSAKSIE.DB"));
    };
    {
        platform::ui::ScriptedUi ui;
        ui.answer(Answer::Yes);
        const payrun::PostingResult result = post();
        EXPECT_EQ(result.outcome, payrun::PostingOutcome::Failed);
        // The last warning and then the error; the text of the exception has to reach the user.
        ASSERT_EQ(ui.lines().size(), 2);
        EXPECT_TRUE(ui.lines()[1].startsWith(QStringLiteral("error: "))) << ui.lines()[1].toStdString();
        EXPECT_TRUE(ui.lines()[1].contains(QStringLiteral("disk I/O error"))) << ui.lines()[1].toStdString();
    }
    // No further transaction row was tried after the one that failed.
    EXPECT_EQ(written, 3);
    EXPECT_FALSE(data::shellState.PostConfirmed);
    EXPECT_EQ(everything(), before);
    // The failure path must still clear the screen: the bar is hidden and the photo restored.
    EXPECT_TRUE(screen.log.contains(QStringLiteral("progress hidden")));
    EXPECT_EQ(screen.restored, 1);

    // The same payroll posts once the fault is gone.
    dm->Table21.beforePost = nullptr;
    // The first scripted user ended with its block, so this one starts with an empty transcript
    // and its own answer.
    platform::ui::ScriptedUi ui;
    ui.answer(Answer::Yes);
    EXPECT_EQ(post().outcome, payrun::PostingOutcome::Posted);
    EXPECT_TRUE(data::shellState.PostConfirmed);
}

TEST_F(PeriodPostingRun, TheStepBeforeTheCommitSeesThePostingAndCanUndoIt)
{
    twoEmployees(*this, [this](int n, const Row &r) { addEmployee(n, r); });
    const QStringList before = everything();
    // -1 tells a step that never ran from one that ran and saw an empty table.
    int copiesSeen = -1;
    {
        platform::ui::ScriptedUi ui;
        ui.answer(Answer::Yes);
        // The step opens the table inside the unit and must already see both copies. Its exception
        // then has to undo them: the outcome is Failed and the dump equals the one taken before.
        const payrun::PostingResult result = post([&] {
            platform::db::Table copies(payroll, QStringLiteral("BSTAAT1.DB"));
            copies.open();
            copiesSeen = copies.recordCount();
            throw platform::db::DbError(QStringLiteral("reset failed"), QStringLiteral("AANSTEL.DB"));
        });
        EXPECT_EQ(result.outcome, payrun::PostingOutcome::Failed);
        EXPECT_TRUE(result.error.contains(QStringLiteral("reset failed"))) << result.error.toStdString();
    }
    EXPECT_EQ(copiesSeen, 2);
    EXPECT_FALSE(data::shellState.PostConfirmed);
    EXPECT_EQ(everything(), before);
    // The eight tables that everything() dumps and AANSTEL.DB, which has to be in the unit for a
    // reset that runs before the commit.
    EXPECT_EQ(payrun::postingTables().size(), 9);
    EXPECT_TRUE(payrun::postingTables().contains(QStringLiteral("AANSTEL.DB")));
}

TEST_F(PeriodPostingRun, TheScreenShowsEachStageAndTheRunsOfTheBar)
{
    twoEmployees(*this, [this](int n, const Row &r) { addEmployee(n, r); });
    platform::ui::ScriptedUi ui;
    ui.answer(Answer::Yes);
    ASSERT_EQ(post().outcome, payrun::PostingOutcome::Posted);
    // The three walks each set the bar to 2, the number of records. The status is hidden after the
    // first two, and the last one ends by hiding the bar.
    EXPECT_EQ(
        screen.log,
        (QStringList{
            "progress 2", "status Toets of daar betaalstrokies met negatiewe netto uitbetalings is",
            "status hidden", "progress 2",
            QStringLiteral("status Die inligting op die betaalstrokies word oorgedra na permanente lêers"),
            "status hidden", "progress 2", "status Betaalstrokies vir latere naslaan en druk word geskep",
            "progress hidden"}));
    // 2 records * 3 walks = 6, so the unpaid record moves the bar as well.
    EXPECT_EQ(screen.steps, 6); // every record in each of the three walks
    EXPECT_EQ(screen.suspended, 1);
    EXPECT_EQ(screen.restored, 1);
}

TEST_F(PeriodPostingRun, ATableHeldElsewhereFailsTheUnitAtItsStart)
{
    twoEmployees(*this, [this](int n, const Row &r) { addEmployee(n, r); });
    const QStringList before = everything();
    // The wait is one setting for the whole process. It is kept here and put back below so that
    // later tests do not run with the shortened one.
    const int wait = platform::db::Database::lockWait();
    platform::db::Database::setLockWait(200);
    {
        // Holding a single table of the nine is enough to make the whole posting fail.
        platform::db::Transaction other(payroll, {QStringLiteral("TRSAKSIE.DB")});
        platform::ui::ScriptedUi ui;
        ui.answer(Answer::Yes);
        const payrun::PostingResult result = post();
        EXPECT_EQ(result.outcome, payrun::PostingOutcome::Failed);
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_EQ(ui.lines().value(1), QStringLiteral("error: ") + result.error);
        // Lets go of the table before the dump at the end reads it.
        other.rollback();
    }
    // The checks in the block are EXPECTs, which do not leave the test when they fail, so this
    // line is still reached.
    platform::db::Database::setLockWait(wait);
    EXPECT_FALSE(data::shellState.PostConfirmed);
    EXPECT_EQ(everything(), before);
}
