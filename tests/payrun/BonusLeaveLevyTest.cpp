// The attendance bonus, the two leave increments, the leave balances and the skills levy.

#include "PayRunFixture.h"

using payrun::RunOptions;
using payrun::RunResult;

namespace {

using BonusLeaveLevy = PayRunFixture;

// Employees whose SkillsDev holds this text are levied in the skills test. The one holding another
// text keeps its old sheet values.
const QString Registered = QStringLiteral("Geregistreer");

} // namespace

// Hoev1 is held against the minimum of 1. When it is reached, Hoev4 takes over Hoev1, and Bedr4 is
// Hoev4 times Tarief4: 21 x 15 = 315. With 0.5 the quantity becomes 0 and the old tariff of 9
// stays.
TEST_F(BonusLeaveLevy, AttendanceBonusForAtLeastTheMinimumQuantity)
{
    struct Case
    {
        const char *what;
        int formula;
        bool payLater, ignoreAmount;
        // The two Before values are stored in the row ahead of the run, so a case can tell a field
        // that was left alone from one that was overwritten.
        double hoev1, tarief1, tarief4Before, bedrag9Before;
        double hoev4, tarief4, bedr4, bedrag9;
        const char *aBeskr9;
    };
    // Bedrag9 shows the choice best. Paying later puts the 315 there, and an ordinary bonus clears
    // the old 7.5. Below the minimum the 7.5 survives, unless paying later is on, which writes 0
    // and still sets the description. The percentage works on Tarief1: 10% of 250 is 25, and 21 x
    // 25 = 525.
    const Case cases[] = {
        {"fixed amount", 0, false, false, 21, 250, 0, 7.5, 21, 15, 315, 0, ""},
        {"paid later", 0, true, false, 21, 250, 0, 7.5, 21, 15, 315, 315, "Bonus Spaar"},
        {"the tariff kept", 0, false, true, 21, 250, 12.5, 7.5, 21, 12.5, 262.5, 0, ""},
        {"10 per cent of the tariff", 1, false, false, 21, 250, 0, 7.5, 21, 25, 525, 0, ""},
        {"below the minimum", 0, false, false, 0.5, 250, 9, 7.5, 0, 9, 0, 7.5, ""},
        {"below the minimum, paid later", 0, true, false, 0.5, 250, 9, 7.5, 0, 9, 0, 0, "Bonus Spaar"},
    };
    // One employee per case; each run computes them all, so each is checked after its own run.
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Hoev4 starts at 3, which no case expects, so a quantity the run failed to write would
        // show.
        addEmployee(++n, {{QStringLiteral("Hoev1"), c.hoev1},
                          {QStringLiteral("Tarief1"), c.tarief1},
                          {QStringLiteral("Hoev4"), 3.0},
                          {QStringLiteral("Tarief4"), c.tarief4Before},
                          {QStringLiteral("Bedrag9"), c.bedrag9Before}});
        RunOptions o;
        o.bonus = true;
        o.bonusFormula = c.formula;
        o.payLater = c.payLater;
        o.ignoreFixedAmount = c.ignoreAmount;
        o.minimumQuantity = QStringLiteral("1");
        o.fixedAmount = QStringLiteral("15.00");
        o.percentage = QStringLiteral("10");
        const RunResult result = run(o);
        ASSERT_TRUE(result.completed) << result.error.toStdString();
        EXPECT_EQ(sheet(n, "Hoev4"), c.hoev4);
        EXPECT_EQ(sheet(n, "Tarief4"), c.tarief4);
        EXPECT_EQ(sheet(n, "Bedrag9"), c.bedrag9);
        EXPECT_EQ(sheetText(n, "ABeskr9"), QString::fromLatin1(c.aBeskr9));
        // The key lookup puts Table16 on this employee's record. The field read after it depends
        // on that position.
        ASSERT_TRUE(dm->Table16.findKey({n}));
        EXPECT_EQ(dm->Table16.fieldByName(QStringLiteral("Bedr4")).asFloat(), c.bedr4);
    }
}

TEST_F(BonusLeaveLevy, NumbersThatAreNotNumbersStopTheRun)
{
    // The third decimal in Bedrag3 would make any rounding left behind by the stopped run visible
    // in the dump.
    addEmployee(1, {{QStringLiteral("Hoev1"), 21.0}, {QStringLiteral("Bedrag3"), 1.005}});
    const QStringList before = dump("BSTAAT.DB");
    RunOptions o;
    o.bonus = true;
    o.fixedAmount = QStringLiteral("15,00"); // the separator is a point
    RunResult result = run(o);
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(result.error,
              QStringLiteral("The calculation stopped at employee 1: '15,00' is not a valid floating "
                             "point value. No record was changed."));
    EXPECT_EQ(dump("BSTAAT.DB"), before);

    // With a comma as the workstation's separator the same text is read.
    o.decimalSeparator = QLatin1Char(',');
    result = run(o);
    ASSERT_TRUE(result.completed) << result.error.toStdString();
    EXPECT_EQ(sheet(1, "Tarief4"), 15.0);
}

TEST_F(BonusLeaveLevy, LeaveIncrementByHoursWorkedOrFromTheEmployee)
{
    struct Case
    {
        const char *what;
        bool byHours, convert;
        const char *hoursPerDay;
        double verlofink;
    };
    // LeaveHrs are the hours worked (UreGewerk) of 170, one hour of leave for every 17.
    const Case cases[] = {
        {"hours", true, false, "9", 10},
        {"days of 9 hours", true, true, "9", 10.0 / 9}, // 1.1111
        {"0 hours a day counts as 1", true, true, "0", 10},
        {"from the employee", false, false, "9", 1.25},
    };
    // One employee serves all four cases, so each run must overwrite the Verlofink of the run
    // before. 170 / 17 = 10 hours, while 1.25 can only come from the employee record.
    addEmployee(1, {{QStringLiteral("UreGewerk"), 170.0}}, {{QStringLiteral("Verlofinkrement"), 1.25}});
    for (const Case &c : cases) {
        RunOptions o;
        o.leaveByHours = c.byHours;
        // Exactly one of the two sources is switched on in each case.
        o.leaveFromEmployee = !c.byHours;
        o.convertToDays = c.convert;
        o.hoursPerDay = QString::fromLatin1(c.hoursPerDay);
        o.hoursPerLeaveHour = QStringLiteral("17");
        const RunResult result = run(o);
        ASSERT_TRUE(result.completed) << result.error.toStdString();
        // The comparison is exact, so 10.0 / 9 has to arrive unrounded.
        EXPECT_EQ(sheet(1, "Verlofink"), c.verlofink) << c.what;
    }
    // One employee over four runs gives four steps: the count adds up across runs.
    EXPECT_EQ(bars.count(payrun::RunBar::Leave), 4);
}

// Unlike the hours per day, where 0 counts as 1, a 0 here stops the run. The stored increment of 2
// must survive it.
TEST_F(BonusLeaveLevy, NoHoursPerLeaveHourIsRefusedNotDividedBy)
{
    addEmployee(1, {{QStringLiteral("UreGewerk"), 170.0}, {QStringLiteral("Verlofink"), 2.0}});
    RunOptions o;
    o.leaveByHours = true;
    o.hoursPerLeaveHour = QStringLiteral("0");
    const RunResult result = run(o);
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(result.error,
              QStringLiteral("The calculation stopped at employee 1: the hours worked for one hour of "
                             "leave may not be 0. No record was changed."));
    EXPECT_EQ(sheet(1, "Verlofink"), 2.0);
}

// The totals on the employee record are rebuilt from the leave rows: 1.5 + 1.25 = 2.75 accrued and
// 2 in BV. The sheet's own BV of 1 lowers the balance but isn't added to the employee's BV. SV and
// ASV are totalled without entering the balance.
TEST_F(BonusLeaveLevy, LeaveBalancesCountThisPeriodOnTopOfTheLeaveFile)
{
    addEmployee(1, {{QStringLiteral("BV"), 1.0}}, {{QStringLiteral("Verlofinkrement"), 1.5}});
    addLeave(1, {{QStringLiteral("Inkrement"), 1.5}, {QStringLiteral("SV"), 0.5}});
    addLeave(
        1, {{QStringLiteral("Inkrement"), 1.25}, {QStringLiteral("BV"), 2.0}, {QStringLiteral("ASV"), 0.25}});
    // The old totals of 9 and 4 are there to be replaced. If the run added to them or skipped an
    // employee without leave rows, they would remain.
    addEmployee(2, {}, {{QStringLiteral("Verlofopgehoop"), 9.0}, {QStringLiteral("BV"), 4.0}});
    addLeave(3, {{QStringLiteral("Inkrement"), 50.0}}); // someone else's
    RunOptions o;
    o.leaveFromEmployee = true;
    ASSERT_TRUE(run(o).completed);
    // 1.5 + (2.75 - 2) - 1.
    EXPECT_EQ(sheet(1, "Verlofbal"), 1.25);
    EXPECT_EQ(master(1, "Verlofopgehoop"), 2.75);
    EXPECT_EQ(master(1, "BV"), 2.0);
    EXPECT_EQ(master(1, "SV"), 0.5);
    EXPECT_EQ(master(1, "ASV"), 0.25);
    EXPECT_EQ(master(1, "OV"), 0.0);
    // Without leave rows the totals go back to 0.
    EXPECT_EQ(master(2, "Verlofopgehoop"), 0.0);
    EXPECT_EQ(master(2, "BV"), 0.0);
    EXPECT_EQ(sheet(2, "Verlofbal"), 0.0);
}

// For employee 1 the base is 8 000 + 2 000 - 100 = 9 900, and 1% of that is 99. The 55 in Bedrag3
// stays out because its line isn't ticked.
TEST_F(BonusLeaveLevy, SkillsLevyOnTheTickedLinesInCurrencyUnits)
{
    const Row registered{{QStringLiteral("SkillsDev"), Registered}};
    // Items 0 and 1 add earnings 8 000 and 2 000, item 11 subtracts deduction line 2.
    addEmployee(1,
                {{QStringLiteral("Hoev1"), 1.0},
                 {QStringLiteral("Tarief1"), 8000.0},
                 {QStringLiteral("Hoev2"), 1.0},
                 {QStringLiteral("Tarief2"), 2000.0},
                 {QStringLiteral("Bedrag2"), 100.0},
                 {QStringLiteral("Bedrag3"), 55.0}},
                registered);
    // 1 234.57 less 0.003: 1% of 1 234.567 is 12.34567, kept to four decimals.
    addEmployee(2,
                {{QStringLiteral("Hoev1"), 1.0},
                 {QStringLiteral("Tarief1"), 1234.57},
                 {QStringLiteral("Bedrag2"), 0.003}},
                registered);
    // The starting values match no computed result, so finding them again proves that an employee
    // who isn't registered is passed over rather than cleared.
    addEmployee(3,
                {{QStringLiteral("Hoev1"), 1.0},
                 {QStringLiteral("Tarief1"), 8000.0},
                 {QStringLiteral("SDLCalcTot"), 1.5},
                 {QStringLiteral("SDLAmount"), 0.015}},
                {{QStringLiteral("SkillsDev"), QStringLiteral("Ongeregistreer")}});
    RunOptions o;
    // All flags are cleared first, so the total rests only on the three ticked next.
    o.skillsLines.fill(false);
    o.skillsLines[0] = o.skillsLines[1] = o.skillsLines[11] = true;
    o.skillsPercentage = QStringLiteral("1");
    ASSERT_TRUE(run(o).completed);
    EXPECT_EQ(sheet(1, "SDLCalcTot"), 9900.0);
    EXPECT_EQ(sheet(1, "SDLAmount"), 99.0);
    EXPECT_EQ(sheet(2, "SDLCalcTot"), 1234.567);
    EXPECT_EQ(sheet(2, "SDLAmount"), 12.3457);
    EXPECT_EQ(sheet(3, "SDLCalcTot"), 1.5);
    EXPECT_EQ(sheet(3, "SDLAmount"), 0.015);
    // Only the two registered employees move this bar. The check comes before the second run,
    // which could add to the count.
    EXPECT_EQ(bars.count(payrun::RunBar::SkillsLevy), 2);

    // A percentage that is not a number levies nothing, without a message.
    o.skillsPercentage = QStringLiteral("een");
    // The base is still computed in this run, but the amount drops from 99 to 0 instead of keeping
    // the earlier levy.
    const RunResult result = run(o);
    ASSERT_TRUE(result.completed) << result.error.toStdString();
    EXPECT_EQ(sheet(1, "SDLCalcTot"), 9900.0);
    EXPECT_EQ(sheet(1, "SDLAmount"), 0.0);
}
