// The pay-run driver: the selection, the steps' switches and order, the final cent rounding,
// the bars and the one unit of work.

#include "PayRunFixture.h"

#include "data/logic/TableSet.h"

#include "platform/core/Language.h"
#include "platform/db/Errors.h"
#include "platform/db/TableFiles.h"

using payrun::RunBar;
using payrun::RunOptions;
using payrun::RunResult;

namespace {

using PayRunCalc = PayRunFixture;

// Every step switched on; the rounding difference as the selection ticks it for "Na Onder".
RunOptions allSteps()
{
    // skillsLines is not set here, so the levy step works with whatever lines a new RunOptions
    // starts with.
    RunOptions o;
    o.bonus = true;
    o.leaveByHours = true;
    o.uifAndFormulas = true;
    o.paye = true;
    o.roundingDifference = true;
    return o;
}

} // namespace

// The one employee is marked as not paid, so the filter that run() sets leaves no pay sheet. The
// run must still complete and report to its bars: one start with a maximum of 0, one repaint and
// no step.
TEST_F(PayRunCalc, AnEmptySelectionTouchesNothing)
{
    // 10.125 carries half a cent, so a rounding that reached this unselected sheet would show up
    // in the dump.
    addEmployee(1, {{QStringLiteral("Betaal"), QStringLiteral("Betaal nie")},
                    {QStringLiteral("Bedrag3"), 10.125},
                    {QStringLiteral("LBS"), QStringLiteral("Geregistreer")}});
    const QStringList before = dump("BSTAAT.DB");
    const QStringList employees = dump("AANSTEL.DB");

    // Not even the tax-table library is needed when nobody is selected.
    const RunResult result =
        run(allSteps(), payrun::TaxTableExchange(QStringLiteral("/nowhere/Taxtables.so")));
    EXPECT_TRUE(result.completed) << result.error.toStdString();
    EXPECT_EQ(result.employees, 0);
    EXPECT_EQ(bars.starts, 1);
    EXPECT_EQ(bars.maximum, 0);
    EXPECT_EQ(bars.painted, 1);
    EXPECT_TRUE(bars.steps.empty());
    EXPECT_EQ(dump("BSTAAT.DB"), before);
    EXPECT_EQ(dump("AANSTEL.DB"), employees);
}

TEST_F(PayRunCalc, WithEveryBoxUntickedTheLevyLeaveBalancesAndCentRoundingStillRun)
{
    // 10.125, 10.375 and -0.125 are exact in binary and therefore true ties: 1012.5 cents goes to
    // 1012, 1037.5 to 1038 and -12.5 to -12. Rounding halves away from zero would give 10.13 and
    // -0.13 instead.
    addEmployee(1,
                {{QStringLiteral("Hoev1"), 1.0},
                 {QStringLiteral("Tarief1"), 5000.0},
                 {QStringLiteral("Bedrag3"), 10.125},
                 {QStringLiteral("Bedrag4"), 10.375},
                 {QStringLiteral("Bedrag5"), -0.125},
                 {QStringLiteral("Verlofink"), 1.5}},
                {{QStringLiteral("SkillsDev"), QStringLiteral("Geregistreer")}});
    addEmployee(2, {{QStringLiteral("Bedrag3"), 7.005}});
    addLeave(1, {{QStringLiteral("Inkrement"), 2.0}});

    // A new RunOptions stands for the unticked boxes. With just the first skills line switched on,
    // the expected levy is 1% of 1 x 5000, which is 50.00.
    RunOptions none;
    none.skillsLines.fill(false);
    none.skillsLines[0] = true;
    const RunResult result = run(none);
    ASSERT_TRUE(result.completed) << result.error.toStdString();
    EXPECT_EQ(result.employees, 2);

    // Cents, ties to even.
    EXPECT_EQ(sheet(1, "Bedrag3"), 10.12);
    EXPECT_EQ(sheet(1, "Bedrag4"), 10.38);
    EXPECT_EQ(sheet(1, "Bedrag5"), -0.12);
    EXPECT_EQ(sheet(2, "Bedrag3"), 7.0);
    EXPECT_EQ(sheet(1, "SDLAmount"), 50.0);
    // The balance is the sheet's own 1.5 plus 2.0 from the leave row; the master record takes up
    // just the 2.0.
    EXPECT_EQ(sheet(1, "Verlofbal"), 3.5);
    EXPECT_EQ(master(1, "Verlofopgehoop"), 2.0);
    // Only the leave balances moved for both; the levy only for the registered employee.
    EXPECT_EQ(bars.maximum, 2);
    EXPECT_EQ(bars.count(RunBar::LeaveBalances), 2);
    EXPECT_EQ(bars.count(RunBar::SkillsLevy), 1);
    for (RunBar off : {RunBar::AttendanceBonus, RunBar::Leave, RunBar::Uif, RunBar::Paye, RunBar::Rounding})
        EXPECT_EQ(bars.count(off), 0) << int(off);
}

// Employee 2 alone is registered for the skills levy, so that bar stops at 1 while the others
// reach 3. No leave rows are added, yet the leave balances tick for all three: that bar counts
// employees handled, not balances changed.
TEST_F(PayRunCalc, EveryStepTicksItsBarOncePerEmployee)
{
    // The answer has to be in the payroll folder before the run starts. The probe replies with it
    // in place of a real tax calculation, so the counts do not depend on the tax tables.
    probeAnswers("100\r\n");
    for (int n = 1; n <= 3; ++n)
        addEmployee(
            n, {{QStringLiteral("LBS"), QStringLiteral("Geregistreer")}, {QStringLiteral("UreGewerk"), 34.0}},
            {{QStringLiteral("SkillsDev"), n == 2 ? QStringLiteral("Geregistreer") : QString()}});
    const RunResult result = run(allSteps(), probe());
    ASSERT_TRUE(result.completed) << result.error.toStdString();
    EXPECT_EQ(bars.maximum, 3);
    for (RunBar bar : {RunBar::AttendanceBonus, RunBar::Leave, RunBar::Uif, RunBar::Paye, RunBar::Rounding,
                       RunBar::LeaveBalances})
        EXPECT_EQ(bars.count(bar), 3) << int(bar);
    EXPECT_EQ(bars.count(RunBar::SkillsLevy), 1);
    // 34 / 17 = 2, and 2 / 9 is about 0.22. EXPECT_EQ compares doubles exactly, so the two
    // divisions stay in this order; 34 / 153 could differ in the last bit.
    EXPECT_EQ(sheet(2, "Verlofink"), 34.0 / 17 / 9);
}

TEST_F(PayRunCalc, RoundingDifferenceOnlyWhenCashIsRoundedDown)
{
    // Earnings are 1 x 1234.56. Bedrag10 starts at 3.33, already whole cents, so a change there
    // can come only from the rounding-difference step and not from the final cent rounding.
    const Row earns{{QStringLiteral("Hoev1"), 1.0},
                    {QStringLiteral("Tarief1"), 1234.56},
                    {QStringLiteral("Bedrag10"), 3.33}};
    addEmployee(1, earns);
    setCompany({{QStringLiteral("Afronding"), QStringLiteral("R1")},
                {QStringLiteral("Afronding1"), QStringLiteral("Na Bo")}});

    // The option is taken from the company record through applySelectionDefaults, so both the
    // choice and its effect on the run are covered.
    RunOptions options;
    payrun::applySelectionDefaults(*dm, options);
    EXPECT_FALSE(options.roundingDifference);
    ASSERT_TRUE(run(options).completed);
    EXPECT_EQ(sheet(1, "Bedrag10"), 3.33);

    // Only the direction changes; the unit of R1 set above still applies. Rounding 1234.56 down to
    // a whole rand gives 1234, and the 0.56 left over replaces the 3.33 in Bedrag10 rather than
    // being added to it.
    setCompany({{QStringLiteral("Afronding1"), QStringLiteral("Na Onder")}});
    payrun::applySelectionDefaults(*dm, options);
    EXPECT_TRUE(options.roundingDifference);
    ASSERT_TRUE(run(options).completed);
    EXPECT_EQ(sheet(1, "Bedrag10"), 0.56);
    dm->Tablemagt.open(); // the cash rounding reads the company's unit
    dm->Table16.findKey({1});
    EXPECT_EQ(dm->Table16.fieldByName(QStringLiteral("Netto")).asFloat(), 1234.0);
    EXPECT_EQ(dm->Table16.fieldByName(QStringLiteral("NKleing")).asFloat(), 1234.0);
    // bars is not cleared between the two runs, so a total of 1 also proves that the first run
    // skipped this step.
    EXPECT_EQ(bars.count(RunBar::Rounding), 1);
}

TEST_F(PayRunCalc, SelectionTicksUifAndPayeByTheSelectedRegistrations)
{
    addEmployee(1, {{QStringLiteral("WVF"), QStringLiteral("Ongeregistreer")}});
    addEmployee(2, {{QStringLiteral("Betaal"), QStringLiteral("Betaal nie")},
                    {QStringLiteral("LBS"), QStringLiteral("Geregistreer")},
                    {QStringLiteral("WVF"), QStringLiteral("Geregistreer")}});
    // The defaults are judged on the sheets that Table16 lets through. This test does not call
    // run(), so it must set the same filter itself.
    dm->Table16.open();
    dm->Table16.setFilter(payrun::paySheetSelection(1, 9999, QStringLiteral("A"), QStringLiteral("Z")));
    dm->Table16.setFiltered(true);
    RunOptions options;
    // Both start as true to show that applySelectionDefaults clears a tick as well as setting one.
    options.paye = options.uifAndFormulas = true;
    payrun::applySelectionDefaults(*dm, options);
    EXPECT_FALSE(options.paye); // employee 2 is not paid, so not selected
    EXPECT_FALSE(options.uifAndFormulas);

    // Employee 3 has a Vakbond registration and no WVF one, which is enough to tick the combined
    // UIF and formula step but leaves PAYE off.
    addEmployee(3, {{QStringLiteral("Vakbond"), QStringLiteral("Geregistreer")}});
    // Table16 has been open since before this employee was added, so it is refreshed to take in
    // the new sheet.
    dm->Table16.refresh();
    payrun::applySelectionDefaults(*dm, options);
    EXPECT_TRUE(options.uifAndFormulas);
    EXPECT_FALSE(options.paye);
}

TEST_F(PayRunCalc, PayeSeesThePensionThatTheFormulaStepWrote)
{
    // The pension is 5% of 20 000, which is 1 000 and well under the ceiling of 5 000, so the
    // ceiling plays no part in the result.
    setAccount(1, {{QStringLiteral("Rek14"), 5.0}});
    setAccount(14, {{QStringLiteral("Plafon"), 5000.0}, {QStringLiteral("Bel"), 100.0}});
    addEmployee(1, {{QStringLiteral("Hoev1"), 1.0},
                    {QStringLiteral("Tarief1"), 20000.0},
                    {QStringLiteral("LBS"), QStringLiteral("Geregistreer")},
                    {QStringLiteral("Vakbond"), QStringLiteral("Geregistreer")},
                    {QStringLiteral("A_Vas1"), 2},
                    {QStringLiteral("A_Vas4"), 2}});
    // Both steps must run together and in order. If PAYE came first it would tax the full 20 000,
    // because Bedrag4 would not yet hold the 1 000 that lowers the taxable amount to 19 000.
    RunOptions options;
    options.uifAndFormulas = options.paye = true;
    const RunResult result = run(options);
    ASSERT_TRUE(result.completed) << result.error.toStdString();
    // 19 000 x 12 = 228 000: 18% = 41 040 - 17 235 = 23 805 a year, 1 983.75 a month.
    EXPECT_EQ(sheet(1, "Bedrag4"), 1000.0);
    EXPECT_EQ(sheet(1, "BelasbareBedr"), 19000.0);
    EXPECT_EQ(sheet(1, "Bedrag1"), 1983.75);
}

TEST_F(PayRunCalc, ATableErrorLeavesEveryRecordAsItWasAndNamesTheEmployee)
{
    // Every employee is given something to change in several steps: tax, levy, leave and a Bedrag3
    // that is not whole cents. Any write that survived the failure would therefore show in one of
    // the two dumps.
    probeAnswers("250\r\n");
    for (int n = 1; n <= 5; ++n) {
        addEmployee(n,
                    {{QStringLiteral("Hoev1"), 1.0},
                     {QStringLiteral("Tarief1"), 8000.0 + n},
                     {QStringLiteral("LBS"), QStringLiteral("Geregistreer")},
                     {QStringLiteral("WVF"), QStringLiteral("Geregistreer")},
                     {QStringLiteral("A_Vas1"), 2},
                     {QStringLiteral("Bedrag3"), 1.005}},
                    {{QStringLiteral("SkillsDev"), QStringLiteral("Geregistreer")}});
        addLeave(n, {{QStringLiteral("Inkrement"), 1.25}, {QStringLiteral("BV"), 0.5}});
    }
    const QStringList sheetsBefore = dump("BSTAAT.DB");
    const QStringList employeesBefore = dump("AANSTEL.DB");

    // The pay sheet of employee 3 cannot be written.
    const auto rule = dm->Table16.beforePost;
    // The original rule is captured by value and runs first, so the other employees post as usual.
    // For employee 3 the exception leaves beforePost, which stops the post before the record is
    // written.
    dm->Table16.beforePost = [rule](platform::db::Dataset &d) {
        rule(d);
        if (d.fieldByName(QStringLiteral("Nommer")).asInteger() == 3)
            throw platform::db::DbError(QStringLiteral("disk I/O error"), QStringLiteral("BSTAAT.DB"),
                                        QString(), QStringLiteral("post"));
    };
    const RunResult result = run(allSteps(), probe());
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(result.failedEmployee, 3);
    EXPECT_EQ(result.error,
              QStringLiteral("The calculation stopped at employee 3: disk I/O error (table BSTAAT.DB, "
                             "post). No record was changed."));
    EXPECT_EQ(dump("BSTAAT.DB"), sheetsBefore);
    EXPECT_EQ(dump("AANSTEL.DB"), employeesBefore);
    // The data module's own objects read the records as they are again.
    dm->Table16.findKey({1});
    // Still 1.005 and not the rounded 1.00, so the data module is not holding on to values from
    // the abandoned run.
    EXPECT_EQ(dm->Table16.fieldByName(QStringLiteral("Bedrag3")).asFloat(), 1.005);

    // Mended, the same run computes everyone.
    dm->Table16.beforePost = rule;
    // The recorder adds up across runs, so it is emptied before the second one.
    bars = {};
    const RunResult again = run(allSteps(), probe());
    ASSERT_TRUE(again.completed) << again.error.toStdString();
    EXPECT_EQ(again.employees, 5);
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(sheet(n, "Bedrag1"), 250.0) << n;
        EXPECT_EQ(sheet(n, "Bedrag3"), 1.0) << n;
        // One increment of 1.25. Had the failed run left its leave update behind, employees
        // handled before the failure would now stand at 2.50.
        EXPECT_EQ(master(n, "Verlofopgehoop"), 1.25) << n;
    }
}

TEST_F(PayRunCalc, AnEmployeeWithoutAMasterRecordStopsTheRunInAfrikaans)
{
    // SetUp switches to English before each test of this fixture, so the language need not be put
    // back here.
    platform::core::setEnglish(false);
    addEmployee(1, {{QStringLiteral("Bedrag3"), 2.345}});
    // addEmployee writes a master record too, so this sheet is added directly. It still needs the
    // work group and the paid mark to fall within the selection.
    addRow(QStringLiteral("BSTAAT.DB"), {{QStringLiteral("Nommer"), 2},
                                         {QStringLiteral("Werkspan"), QStringLiteral("A")},
                                         {QStringLiteral("Betaal"), QStringLiteral("Betaal")}});
    const QStringList before = dump("BSTAAT.DB");
    const RunResult result = run();
    EXPECT_FALSE(result.completed);
    // Employee 1 is sound, and its 2.345 would be rounded by a completed run; the unchanged dump
    // below shows that it was not kept.
    EXPECT_EQ(result.failedEmployee, 2);
    EXPECT_EQ(result.error,
              QStringLiteral("Die berekening het by werknemer 2 gestop: daar is geen werknemerrekord met "
                             "hierdie nommer nie. Geen rekord is verander nie."));
    EXPECT_EQ(dump("BSTAAT.DB"), before);
}

TEST_F(PayRunCalc, APaySheetNotYetUpgradedIsRefusedBeforeAnythingChanges)
{
    platform::db::TableLayout before = data::findTable(QStringLiteral("BSTAAT"))->layout;
    // The test relies on this field being the last one. If the layout grows, it stops here instead
    // of removing the wrong field.
    ASSERT_EQ(before.fields.last().name, QStringLiteral("MedCreditGranted"));
    before.fields.removeLast();
    // The table is recreated in the old shape before any row is added, so the employee below is
    // stored in a sheet without the field.
    platform::db::TableFiles::create(payroll, before, true);
    addEmployee(1, {{QStringLiteral("Bedrag3"), 2.345}});
    const QStringList sheets = dump("BSTAAT.DB");
    const RunResult result = run();
    EXPECT_FALSE(result.completed);
    // This wording differs from the message for a run that stops at an employee: the layout is
    // checked before the first one, so no bar has moved either.
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("The calculation cannot start: ")));
    EXPECT_TRUE(result.error.contains(QStringLiteral("MedCreditGranted"))) << result.error.toStdString();
    EXPECT_EQ(dump("BSTAAT.DB"), sheets);
    EXPECT_TRUE(bars.steps.empty());
}
