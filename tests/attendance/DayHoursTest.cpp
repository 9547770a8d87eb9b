// The split of the register's days into normal, overtime, double-time and holiday hours, the
// day totals carried into the pay sheet and the overtime after the full hours, each through the
// real engine on register rows whose time pairs give exact hours.

#include "ClockFixture.h"

#include "attendance/logic/ClockError.h"
#include "attendance/logic/ClockWork.h"
#include "attendance/logic/DayHours.h"
#include "attendance/logic/Punches.h"

#include "data/logic/Unitdata.h"

#include "platform/db/Table.h"

#include <gtest/gtest.h>

#include <optional>

using platform::db::Table;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

struct Quiet : attendance::ClockProgress
{
    QStringList events;
    void start(int maximum) override { events << QStringLiteral("start %1").arg(maximum); }
    void step() override { events << QStringLiteral("step"); }
    void reset() override { events << QStringLiteral("reset"); }
};

// A register row's time pairs: IN and OUT of up to two pairs.
struct Pairs
{
    Pairs() = default;
    Pairs(QTime in, QTime out) : in0(in), out0(out) {}
    Pairs(QTime in, QTime out, QTime secondIn, QTime secondOut)
        : in0(in), out0(out), in1(secondIn), out1(secondOut)
    {
    }
    QTime in0, out0, in1, out1;
};

} // namespace

// ---- the split of a day ----

struct SplitCase
{
    const char *name;
    double nhrs;
    Pairs pairs;
    bool holiday;
    bool clockOutForLunch;
    double ure; // what the pairs give
    double whrs, ot1, ot2, hhrs;
};

class DayHours : public ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        setPeriod(kMarchBegin, kMarchEnd);
    }

    void addDay(int nommer, const QDate &day, double nhrs, const Pairs &p, bool holiday = false,
                const QString &dagno = {})
    {
        QList<std::pair<QString, QVariant>> values{{text("No"), nommer},
                                                   {text("Date"), day},
                                                   {text("Dagno"), dagno},
                                                   {text("NHrs"), nhrs},
                                                   {text("Holiday"), holiday}};
        const std::pair<const char *, QTime> times[] = {
            {"In0", p.in0}, {"Out0", p.out0}, {"In1", p.in1}, {"Out1", p.out1}};
        for (const auto &[field, time] : times)
            if (time.isValid())
                values.append({text(field), time});
        addRow(text("register.db"), values);
    }

    // The register rows of an employee in date order: Ure, WHrs, OT1, OT2, HHrs.
    std::vector<std::array<double, 5>> figures(int nommer)
    {
        Table &reg = dm->TableRegister;
        reg.open();
        reg.refresh();
        std::vector<std::array<double, 5>> out;
        dm->Table16.open();
        EXPECT_TRUE(dm->Table16.locate({text("Nommer")}, {nommer}));
        for (reg.first(); !reg.eof(); reg.next()) {
            std::array<double, 5> f{};
            int i = 0;
            for (const char *field : {"Ure", "WHrs", "OT1", "OT2", "HHrs"})
                f[size_t(i++)] = reg.fieldByName(text(field)).asFloat();
            out.push_back(f);
        }
        return out;
    }
};

class DayHoursSplit : public DayHours, public ::testing::WithParamInterface<SplitCase>
{
};

TEST_P(DayHoursSplit, GivesTheFourFiguresOfTheRule)
{
    const SplitCase &c = GetParam();
    addEmployee(7, text("Botha JP"), text("7"));
    addDay(7, QDate(2023, 3, 6), c.nhrs, c.pairs, c.holiday);
    // A row already split keeps nothing of its old figures.
    Table reg(payroll, text("register.db"));
    reg.open();
    reg.first();
    reg.edit();
    for (const char *field : {"WHrs", "OT1", "OT2", "HHrs"})
        reg.fieldByName(text(field)).setAsFloat(99);
    reg.post();

    const attendance::HoursRule rule = attendance::hoursRule(c.clockOutForLunch, text("60"), text("5"),
                                                             *attendance::allowanceNumber(text("30")));
    Quiet progress;
    attendance::SplitDays(*dm, rule, progress);

    const auto rows = figures(7);
    ASSERT_EQ(rows.size(), 1u);
    const std::array<double, 5> want{c.ure, c.whrs, c.ot1, c.ot2, c.hhrs};
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(rows[0][i], want[i], 1e-9) << i;
    // The pure rule gives the same figures.
    const attendance::DayHours h = attendance::splitDay(c.nhrs, c.ure, c.holiday, rule.lunchMinutes, 5, 30);
    EXPECT_NEAR(h.WHrs, c.whrs, 1e-9);
    EXPECT_NEAR(h.OT1, c.ot1, 1e-9);
    EXPECT_NEAR(h.OT2, c.ot2, 1e-9);
    EXPECT_NEAR(h.HHrs, c.hhrs, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    DayHours, DayHoursSplit,
    ::testing::Values(
        // The excess equal to the allowance is not paid; one above it is paid whole.
        SplitCase{"ExcessEqualToTheAllowance", 9, {{7, 0}, {16, 30}}, false, false, 9.5, 8, 0, 0, 0},
        SplitCase{"ExcessAboveTheAllowance", 9, {{7, 0}, {16, 36}}, false, false, 9.6, 8, 0.6, 0, 0},
        SplitCase{"TwoPairsAddUp", 9, {{7, 0}, {12, 0}, {12, 30}, {17, 6}}, false, false, 9.6, 8, 0.6, 0, 0},
        SplitCase{"ShortDay", 9, {{7, 0}, {14, 0}}, false, false, 7, 6, 0, 0, 0},
        SplitCase{"WorkedNotAboveTheThreshold", 9, {{7, 0}, {11, 30}}, false, false, 4.5, 4.5, 0, 0, 0},
        SplitCase{"BothAtTheThreshold", 5, {{7, 0}, {12, 0}}, false, false, 5, 5, 0, 0, 0},
        // Normal hours at the threshold keep their lunch while worked hours above it lose it.
        SplitCase{"NormalAtTheThresholdWorkedAbove", 5, {{7, 0}, {13, 0}}, false, false, 6, 5, 0, 0, 0},
        SplitCase{"AllOvertimeWithinTheAllowance", 0, {{7, 0}, {7, 24}}, false, false, 0.4, 0, 0, 0, 0},
        SplitCase{"AllOvertime", 0, {{7, 0}, {11, 0}}, false, false, 4, 0, 4, 0, 0},
        SplitCase{"HolidayNotWorked", 9, {}, true, false, 0, 0, 0, 0, 8},
        SplitCase{"HolidayPartlyWorked", 9, {{7, 0}, {13, 0}}, true, false, 6, 0, 0, 5, 3},
        SplitCase{"HolidayWorkedLonger", 9, {{7, 0}, {17, 0}}, true, false, 10, 0, 0, 9, 0},
        SplitCase{"HolidayWithoutNormalHours", 0, {{7, 0}, {13, 0}}, true, false, 6, 0, 0, 5, 0},
        // Clocking out for lunch: nothing is deducted.
        SplitCase{"ClockedOutWithinTheAllowance", 8, {{7, 0}, {15, 24}}, false, true, 8.4, 8, 0, 0, 0},
        SplitCase{"ClockedOutAboveTheAllowance", 8, {{7, 0}, {15, 36}}, false, true, 8.6, 8, 0.6, 0, 0}),
    [](const auto &param) { return std::string(param.param.name); });

struct RuleCase
{
    const char *name;
    bool clockOutForLunch;
    const char *lunch, *threshold;
    const char *error; // none when it converts
    double lunchMinutes;
};

class DayHoursRule : public ::testing::TestWithParam<RuleCase>
{
};

TEST_P(DayHoursRule, ConvertsEveryTextItReadsOrGivesItsError)
{
    const RuleCase &c = GetParam();
    std::optional<attendance::HoursRule> rule;
    QString error;
    try {
        rule = attendance::hoursRule(c.clockOutForLunch, text(c.lunch), text(c.threshold), 30);
    } catch (const attendance::ClockError &e) {
        error = e.message();
    }
    if (c.error) {
        EXPECT_EQ(error, text(c.error));
        return;
    }
    ASSERT_TRUE(rule) << error.toStdString();
    EXPECT_EQ(rule->lunchMinutes, c.lunchMinutes);
    EXPECT_EQ(rule->lunchThresholdHours, 5);
    EXPECT_EQ(rule->allowanceMinutes, 30);
}

INSTANTIATE_TEST_SUITE_P(DayHours, DayHoursRule,
                         ::testing::Values(RuleCase{"LunchMinutes", false, "45", "5", nullptr, 45},
                                           RuleCase{"ClockingOutTakesNoLunch", true, "45", "5", nullptr, 0},
                                           RuleCase{"ClockingOutDoesNotReadTheLunch", true, "abc", "5",
                                                    nullptr, 0},
                                           RuleCase{"LunchNotANumber", false, "abc", "5",
                                                    "'abc' is not a valid floating point value", 0},
                                           RuleCase{"ThresholdNotANumber", true, "60", "x",
                                                    "'x' is not a valid floating point value", 0}),
                         [](const auto &param) { return std::string(param.param.name); });

TEST_F(DayHours, TheAllowanceIsANumberOrItsMessage)
{
    EXPECT_EQ(attendance::allowanceNumber(text("20")), 20.0);
    EXPECT_EQ(attendance::allowanceNumber(text("x")), std::nullopt);
    EXPECT_EQ(attendance::notAnIntegerValue(text("x")), text("\"x\" is not a valid integer value"));
}

// ---- the overtime after the full hours ----

TEST_F(DayHours, RecalcOvertimeMovesHoursBetweenNormalAndOvertimeOnceOnly)
{
    // Hoev1, Hoev2 before and after, with F = 45.
    const struct
    {
        int nommer;
        double hoev1, hoev2, wantHoev1, wantHoev2;
    } cases[] = {{1, 40, 10, 45, 5}, {2, 50, 0, 45, 5}, {3, 30, 5, 35, 0}, {4, 0, 0, 0, 0}};
    for (const auto &c : cases) {
        addEmployee(c.nommer, QStringLiteral("Werker %1").arg(c.nommer), QString::number(c.nommer));
        setSheet(c.nommer, {{text("Hoev1"), c.hoev1}, {text("Hoev2"), c.hoev2}, {text("Hoev3"), 2.0}});
    }
    for (int run = 1; run <= 2; ++run) {
        attendance::RecalcOvertime(dm->Table16, attendance::settingNumber(text("45")));
        Table t(payroll, text("BSTAAT.DB"));
        t.open();
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << "run " << run << " employee " << c.nommer);
            ASSERT_TRUE(t.locate({text("Nommer")}, {c.nommer}));
            EXPECT_NEAR(t.fieldByName(text("Hoev1")).asFloat(), c.wantHoev1, 1e-9);
            EXPECT_NEAR(t.fieldByName(text("Hoev2")).asFloat(), c.wantHoev2, 1e-9);
            EXPECT_EQ(t.fieldByName(text("Hoev3")).asFloat(), 2.0);
        }
    }
}

TEST_F(DayHours, RecalcOvertimeSplitsOnlyTheEmployeesTheFilterShows)
{
    addEmployee(3, text("O'Brien P"), text("3"), {}, text("O'Brien"));
    addEmployee(7, text("Botha JP"), text("7"), {}, text("Boord"));
    for (int n : {3, 7})
        setSheet(n, {{text("Hoev1"), 40.0}, {text("Hoev2"), 10.0}});
    Table &sheet = dm->Table16;
    sheet.open();
    sheet.setFilter(attendance::workGroupFilter(text("O'Brien")));
    sheet.setFiltered(true);
    attendance::RecalcOvertime(sheet, 45);
    sheet.setFiltered(false);
    Table t(payroll, text("BSTAAT.DB"));
    t.open();
    ASSERT_TRUE(t.locate({text("Nommer")}, {3}));
    EXPECT_EQ(t.fieldByName(text("Hoev1")).asFloat(), 45);
    ASSERT_TRUE(t.locate({text("Nommer")}, {7}));
    EXPECT_EQ(t.fieldByName(text("Hoev1")).asFloat(), 40);
    EXPECT_EQ(t.fieldByName(text("Hoev2")).asFloat(), 10);
}

// ---- the day totals ----

// A register row as the hours leave it.
struct Row
{
    const char *dagno;
    double nhrs, whrs, ot1, ot2, hhrs;
};

struct TotalsCase
{
    const char *name;
    std::vector<Row> rows;
    bool separate;
    int account;
    // Pay-sheet fields after the totals, each the value wanted (the others set before to 50).
    std::vector<std::pair<const char *, double>> want;
};

class DayTotals : public DayHours, public ::testing::WithParamInterface<TotalsCase>
{
protected:
    // The fields every case starts from: every day field and quantity 50.
    static QList<std::pair<QString, QVariant>> before()
    {
        QList<std::pair<QString, QVariant>> values;
        for (const char *f : {"1M", "1T", "1Su", "2W", "5Su", "Hoev1", "Hoev2", "Hoev3", "Hoev4", "Hoev5",
                              "Hoev10", "UreGewerk"})
            values.append({text(f), 50.0});
        return values;
    }
    void addRows(int nommer, const std::vector<Row> &rows)
    {
        QDate day(2023, 3, 1);
        for (const Row &r : rows) {
            addRow(text("register.db"), {{text("No"), nommer},
                                         {text("Date"), day},
                                         {text("Dagno"), text(r.dagno)},
                                         {text("NHrs"), r.nhrs},
                                         {text("WHrs"), r.whrs},
                                         {text("OT1"), r.ot1},
                                         {text("OT2"), r.ot2},
                                         {text("HHrs"), r.hhrs}});
            day = day.addDays(1);
        }
    }
    std::map<QString, double> sheetOf(int nommer)
    {
        Table t(payroll, text("BSTAAT.DB"));
        t.open();
        std::map<QString, double> out;
        EXPECT_TRUE(t.locate({text("Nommer")}, {nommer}));
        for (const auto &[field, value] : before())
            out[field] = t.fieldByName(field).asFloat();
        return out;
    }
};

TEST_P(DayTotals, CarryTheRegisterIntoThePaySheet)
{
    const TotalsCase &c = GetParam();
    addEmployee(7, text("Botha JP"), text("7"));
    setSheet(7, before());
    addRows(7, c.rows);
    std::map<QString, double> want;
    for (const auto &[field, value] : before())
        want[field] = value.toDouble();
    for (const auto &[field, value] : c.want)
        want[text(field)] = value;
    // A second run gives the same.
    for (int run = 1; run <= 2; ++run) {
        Quiet progress;
        attendance::PostDayTotals(*dm, c.separate, c.account, progress);
        EXPECT_EQ(progress.events, (QStringList{text("start 1"), text("step"), text("reset")}));
        const std::map<QString, double> got = sheetOf(7);
        for (const auto &[field, value] : want)
            EXPECT_NEAR(got.at(field), value, 1e-9) << field.toStdString() << " run " << run;
    }
}

const std::vector<Row> kWeek{
    {"1M", 9, 8, 1, 0, 0},  // a working day with an hour's overtime
    {"1Su", 0, 0, 0, 6, 0}, // a Sunday worked
    {"2W", 8, 0, 0, 5, 3},  // a public holiday partly worked
};

INSTANTIATE_TEST_SUITE_P(
    DayTotals, DayTotals,
    ::testing::Values(
        TotalsCase{"Normal",
                   kWeek,
                   false,
                   0,
                   {{"1M", 9},
                    {"1Su", 6},
                    {"2W", 8},
                    {"Hoev1", 11},
                    {"Hoev2", 1},
                    {"Hoev3", 11},
                    {"UreGewerk", 23}}},
        TotalsCase{"HolidaySeparateOnAccount5",
                   kWeek,
                   true,
                   5,
                   {{"1M", 9},
                    {"1Su", 6},
                    {"2W", 8},
                    {"Hoev1", 11},
                    {"Hoev2", 1},
                    {"Hoev3", 6},
                    {"Hoev5", 13},
                    {"UreGewerk", 23}}},
        // Account 3 leaves the Sunday's double time out of every quantity.
        TotalsCase{"HolidaySeparateOnAccount3",
                   kWeek,
                   true,
                   3,
                   {{"1M", 9},
                    {"1Su", 6},
                    {"2W", 8},
                    {"Hoev1", 11},
                    {"Hoev2", 1},
                    {"Hoev3", 13},
                    {"UreGewerk", 23}}},
        // The holiday hours not worked count in Hoev1 and again on the account.
        TotalsCase{"HolidayNotWorkedOnAccount4",
                   {{"2W", 8, 0, 0, 0, 8}},
                   true,
                   4,
                   {{"2W", 8}, {"Hoev1", 8}, {"Hoev2", 0}, {"Hoev3", 0}, {"Hoev4", 8}, {"UreGewerk", 8}}},
        // Week 6 lands on week 1's field, after it.
        TotalsCase{"WeekSixOverwritesWeekOne",
                   {{"1T", 8, 4, 0, 0, 0}, {"6T", 8, 7, 0, 0, 0}},
                   false,
                   0,
                   {{"1T", 7}, {"Hoev1", 11}, {"Hoev2", 0}, {"Hoev3", 0}, {"UreGewerk", 11}}},
        TotalsCase{"ACodeOfNoFieldCountsInTheSumsOnly",
                   {{"", 8, 2, 0, 0, 0}, {"9X", 8, 3, 1, 0, 0}},
                   false,
                   0,
                   {{"Hoev1", 5}, {"Hoev2", 1}, {"Hoev3", 0}, {"UreGewerk", 6}}},
        // An employee without rows: the four sums 0, the day fields kept.
        TotalsCase{"NoRows", {}, false, 0, {{"Hoev1", 0}, {"Hoev2", 0}, {"Hoev3", 0}, {"UreGewerk", 0}}},
        TotalsCase{"NoRowsSeparate",
                   {},
                   true,
                   10,
                   {{"Hoev1", 0}, {"Hoev2", 0}, {"Hoev3", 0}, {"Hoev10", 0}, {"UreGewerk", 0}}}),
    [](const auto &param) { return std::string(param.param.name); });

TEST_F(DayHours, TheHoursThenTheTotalsFollowTheFilterAndEachEmployeesOwnRows)
{
    addEmployee(3, text("O'Brien P"), text("3"), {}, text("O'Brien"));
    addEmployee(7, text("Botha JP"), text("7"), {}, text("Boord"));
    addEmployee(9, text("Daniels K"), text("9"), {}, text("O'Brien"));
    for (int n : {3, 7, 9}) {
        setSheet(n, {{text("Hoev1"), 1.0}, {text("1M"), 1.0}});
        addDay(n, QDate(2023, 3, 6), 9, {{7, 0}, {16, 36}}, false, text("2M"));
        addDay(n, QDate(2023, 3, 12), 0, {{7, 0}, {11, 0}}, true, text("2Su"));
    }
    Table &sheet = dm->Table16;
    sheet.open();
    sheet.setFilter(attendance::workGroupFilter(text("O'Brien")));
    sheet.setFiltered(true);
    Quiet progress;
    attendance::SplitDays(*dm, attendance::hoursRule(false, text("60"), text("5"), 30), progress);
    attendance::PostDayTotals(*dm, false, 0, progress);
    EXPECT_EQ(progress.events, (QStringList{text("start 2"), text("step"), text("step"), text("reset"),
                                            text("start 2"), text("step"), text("step"), text("reset")}));
    EXPECT_EQ(sheet.fieldByName(text("Nommer")).asInteger(), 3);
    sheet.setFiltered(false);

    Table t(payroll, text("BSTAAT.DB"));
    t.open();
    for (int n : {3, 9}) {
        SCOPED_TRACE(n);
        const auto rows = figures(n);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_NEAR(rows[0][1], 8, 1e-9);
        EXPECT_NEAR(rows[0][2], 0.6, 1e-9);
        EXPECT_NEAR(rows[1][3], 4, 1e-9);
        ASSERT_TRUE(t.locate({text("Nommer")}, {n}));
        EXPECT_NEAR(t.fieldByName(text("2M")).asFloat(), 8.6, 1e-9);
        EXPECT_NEAR(t.fieldByName(text("2Su")).asFloat(), 4, 1e-9);
        EXPECT_NEAR(t.fieldByName(text("Hoev1")).asFloat(), 8, 1e-9);
        EXPECT_NEAR(t.fieldByName(text("Hoev2")).asFloat(), 0.6, 1e-9);
        EXPECT_NEAR(t.fieldByName(text("Hoev3")).asFloat(), 4, 1e-9);
        EXPECT_NEAR(t.fieldByName(text("UreGewerk")).asFloat(), 12.6, 1e-9);
        EXPECT_EQ(t.fieldByName(text("1M")).asFloat(), 1);
    }
    // The employee of the other group: neither rows nor record touched.
    const auto rows = figures(7);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(dm->TableRegister.fieldByName(text("WHrs")).isNull());
    ASSERT_TRUE(t.locate({text("Nommer")}, {7}));
    EXPECT_EQ(t.fieldByName(text("Hoev1")).asFloat(), 1);
    EXPECT_TRUE(t.fieldByName(text("2M")).isNull());
}

TEST_F(DayHours, AFailingEmployeeLeavesEveryRowAndRecordAsItWas)
{
    addEmployee(3, text("Adams P"), text("3"));
    addEmployee(7, text("Botha JP"), text("7"));
    for (int n : {3, 7})
        addDay(n, QDate(2023, 3, 6), 9, {{7, 0}, {16, 0}});
    // The progress stops the run at the second employee.
    struct Failing : attendance::ClockProgress
    {
        int steps = 0;
        void start(int) override {}
        void step() override
        {
            if (++steps == 2)
                throw std::runtime_error("stopped");
        }
        void reset() override {}
    } progress;
    EXPECT_THROW(
        attendance::SplitDays(*dm, attendance::hoursRule(false, text("60"), text("5"), 30), progress),
        std::runtime_error);
    Table reg(payroll, text("register.db"));
    reg.open();
    for (reg.first(); !reg.eof(); reg.next())
        EXPECT_TRUE(reg.fieldByName(text("WHrs")).isNull());
}
