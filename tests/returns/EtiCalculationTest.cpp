/*
 * Checks the ETI figures at two levels: first the schedule, bracket, month-end and age functions
 * directly, then the window's commands as they rewrite a table of monthly rows. In the second
 * group addWorker stores an employee with rows, press queues the answers, opens the window and
 * runs one command, and results reads Gross_m and ETI_m back from the table. Rows have to be
 * stored before the press, because the window is shown and finished with inside it. The table
 * persists between presses of one test, so a later pass starts from what an earlier one wrote.
 */
#include "EtiFixture.h"

#include "returns/logic/EtiCalculation.h"
#include "returns/logic/EtiSchedules.h"

#include "data/logic/Age.h"

#include "platform/core/Currency.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <optional>

namespace platform::core {
// Has to sit in Currency's own namespace, where argument-dependent lookup lets GoogleTest find it;
// elsewhere a failure could print raw bytes instead of an amount. The stream's default six
// significant digits can make two unequal amounts look alike, since 1499.9925 prints as 1499.99.
inline void PrintTo(Currency value, std::ostream *out)
{
    *out << value.toDouble();
}
} // namespace platform::core

using platform::core::Currency;
using platform::db::Table;
using platform::ui::Answer;

namespace {

const QString kMonths = QStringLiteral("ETIReport.DB");

// Expected values go through the same conversion to Currency as the stored ones, so the tests can
// compare exactly, down to one unit of 0.0001, with no tolerance for floating-point error.
Currency money(double value)
{
    return Currency(value);
}

// The figures of the published schedules, as the tests state them.
TEST(EtiSchedules, RowsByEffectiveDate)
{
    struct Row
    {
        // The rows below fill these fields by position, so reordering them would silently move
        // figures into other columns.
        QDate from;
        double lower, middle, upper, max1, rate1, taper1, max2, rate2, taper2, wage;
    };
    // The figures of each row join up without a jump. In the 2025 row the rate reaches the maximum
    // at the lower band, 2500 * 0.6 = 1500, and the taper uses it up between middle and upper,
    // (7500 - 5500) * 0.75 = 1500. A new row can be checked by the same two products.
    const Row rows[] = {
        {{2014, 1, 1}, 2000, 4000, 6000, 1000, 0.5, 0.5, 500, 0.25, 0.25, 2000},
        {{2019, 3, 1}, 2000, 4500, 6500, 1000, 0.5, 0.5, 500, 0.25, 0.25, 2000},
        {{2022, 3, 1}, 2000, 4500, 6500, 1500, 0.75, 0.75, 750, 0.375, 0.375, 2000},
        {{2025, 4, 1}, 2500, 5500, 7500, 1500, 0.6, 0.75, 750, 0.3, 0.375, 2500},
    };
    // The checks below compare addresses, so this has to be a view of the same storage that
    // etiScheduleOn points into; a list returned as a copy would fail them even with equal
    // figures.
    const auto schedules = returns::etiSchedules();
    // Stops the test on a length mismatch, since the loop uses one index for both lists.
    ASSERT_EQ(schedules.size(), std::size(rows));
    for (size_t k = 0; k < std::size(rows); ++k) {
        const Row &r = rows[k];
        const returns::EtiSchedule &s = schedules[k];
        SCOPED_TRACE(r.from.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(s.from, r.from);
        EXPECT_EQ(s.bands.lower, money(r.lower));
        EXPECT_EQ(s.bands.middle, money(r.middle));
        EXPECT_EQ(s.bands.upper, money(r.upper));
        EXPECT_EQ(s.firstYear.maximum, money(r.max1));
        EXPECT_EQ(s.firstYear.rate, money(r.rate1));
        EXPECT_EQ(s.firstYear.taper, money(r.taper1));
        EXPECT_EQ(s.secondYear.maximum, money(r.max2));
        EXPECT_EQ(s.secondYear.rate, money(r.rate2));
        EXPECT_EQ(s.secondYear.taper, money(r.taper2));
        EXPECT_EQ(s.wageTest, money(r.wage));

        // In force from its first day; the day before belongs to the row before it, or to none.
        EXPECT_EQ(returns::etiScheduleOn(r.from), &s);
        EXPECT_EQ(returns::etiScheduleOn(r.from.addDays(-1)), k == 0 ? nullptr : &schedules[k - 1]);
    }
    // The last row has no end date, so a day years after it still finds it. An invalid date finds
    // no schedule instead of falling back to the first or last one.
    EXPECT_EQ(returns::etiScheduleOn(QDate(2030, 6, 30)), &schedules[3]);
    EXPECT_EQ(returns::etiScheduleOn(QDate()), nullptr);
}

// Below the lower band the amount is g * rate, from there to the middle the maximum, then the
// maximum less the taper on the excess, and from the upper band on zero. For example, 5000 gives
// 1500 - 0.75 * (5000 - 4500) = 1125, and 6499.99 still gives 0.0075. The values at 4499.99 and
// 4500 pin down the edges. A negative g runs through the first branch, so -100 gives -75.
TEST(EtiSchedules, BracketRule)
{
    const returns::EtiBands bands{money(2000), money(4500), money(6500)};
    const returns::EtiYearFigures year{money(1500), money(0.75), money(0.75)};
    const returns::EtiBands april2025{money(2500), money(5500), money(7500)};
    const returns::EtiYearFigures tapered{money(1500), money(0.6), money(0.75)};
    struct Case
    {
        double g;
        returns::EtiBands bands;
        returns::EtiYearFigures year;
        double amount;
    };
    const Case cases[] = {
        {1000, bands, year, 750},         {1999.99, bands, year, 1499.9925},
        {2000, bands, year, 1500},        {4499.99, bands, year, 1500},
        {4500, bands, year, 1500},        {5000, bands, year, 1125},
        {6499.99, bands, year, 0.0075},   {6500, bands, year, 0},
        {9000, bands, year, 0},           {-100, bands, year, -75}, // no floor
        {2000, april2025, tapered, 1200}, {2500, april2025, tapered, 1500},
        {7000, april2025, tapered, 375},  {7500, april2025, tapered, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(returns::etiBracketAmount(money(c.g), c.bands, c.year), money(c.amount)) << c.g;
}

// The month number comes from the row and the year from the period's end date. A February row
// whose period ends on 2 March 2026 therefore belongs to 28 February 2026, and an April row ending
// on the 25th still counts to the 30th. Month 0 or an invalid date gives an invalid date.
TEST(EtiSchedules, MonthEndInTheYearOfTheLastPeriod)
{
    EXPECT_EQ(returns::etiMonthEnd(2, QDate(2026, 3, 2)), QDate(2026, 2, 28));
    EXPECT_EQ(returns::etiMonthEnd(2, QDate(2024, 3, 1)), QDate(2024, 2, 29));
    EXPECT_EQ(returns::etiMonthEnd(4, QDate(2025, 4, 25)), QDate(2025, 4, 30));
    EXPECT_EQ(returns::etiMonthEnd(12, QDate(2013, 12, 27)), QDate(2013, 12, 31));
    EXPECT_FALSE(returns::etiMonthEnd(0, QDate(2024, 3, 31)).isValid());
    EXPECT_FALSE(returns::etiMonthEnd(3, QDate()).isValid());
}

// Ages in whole years by calendar dates, at the month's end.
TEST(EtiSchedules, AgesInWholeYearsAtTheMonthEnd)
{
    // Someone born on 29 February turns a year older on 1 March in a common year, not on 28
    // February, which decides whether the February 2026 row counts as 17 or 18.
    const QDate leapling(2008, 2, 29);
    EXPECT_EQ(data::ageOn(leapling, QDate(2026, 2, 28)), 17);
    EXPECT_EQ(data::ageOn(leapling, QDate(2026, 3, 1)), 18);
    EXPECT_EQ(data::ageOn(leapling, QDate(2028, 2, 29)), 20);
    EXPECT_EQ(returns::etiAge(leapling, 2, QDate(2026, 3, 2)), 17);
    EXPECT_EQ(returns::etiAge(leapling, 3, QDate(2026, 3, 31)), 18);
    EXPECT_EQ(returns::etiAge(leapling, 2, QDate(2028, 3, 3)), 20);
    // Both periods end on 28 March, before either birthday, yet the second person counts as 30
    // because the age is taken on 31 March. Using the period's end would give 29 for both.
    EXPECT_EQ(returns::etiAge(QDate(1994, 4, 1), 3, QDate(2024, 3, 28)), 29);
    EXPECT_EQ(returns::etiAge(QDate(1994, 3, 31), 3, QDate(2024, 3, 28)), 30);
    EXPECT_EQ(returns::etiAge(QDate(), 3, QDate(2024, 3, 31)), std::nullopt);
    EXPECT_EQ(returns::etiAge(QDate(2024, 4, 1), 3, QDate(2024, 3, 31)), std::nullopt); // not yet born
}

// One monthly row as a case gives it; unset values take the defaults: a March row ending 31
// March 2024 of a full-time employee of 24, employed since 2023, in the fifth qualifying month.
struct Row
{
    double gross = 3000;
    // Above the 160 hours that Gross_m is scaled to, so a full-time row with the default keeps its
    // gross unchanged as Gross_m.
    double hrs = 180;
    double mNo = 5;
    int month = 3;
    QDate perEnd{2024, 3, 31};
    QDate start{2023, 1, 1};
    // Left unset, the field is not written to the row at all, which is different from storing a
    // zero.
    std::optional<double> grossM;     // stored before
    // An amount that none of the passes is expected to compute in these tests. A case that still
    // expects 0.5 afterwards states that the pass left ETI_m alone.
    std::optional<double> etiM = 0.5; // stored before
    bool disQ = false;
};

struct Person
{
    QDate birth{2000, 1, 1};
    bool partTime = false;
    // Stored in Bklere9. The current member's pass gives nothing when it is off, while the older
    // passes and the relief passes ignore it.
    bool after1Oct13 = true;
};

// A case: the person, the row and the Gross_m and ETI_m expected after the pass.
struct Case
{
    const char *what;
    Person person;
    Row row;
    double grossM, etiM;
};

class EtiCalculationFixture : public EtiFixture
{
protected:
    // An employee with one monthly row per entry of `rows`.
    void addWorker(int number, const Person &p, const QList<Row> &rows) const
    {
        addEmployee(number, QStringLiteral("Werker %1").arg(number));
        Values values{{QStringLiteral("Bklere0"), p.partTime}, {QStringLiteral("Bklere9"), p.after1Oct13}};
        // An invalid birth date is not written, which is how the cases without a birth date are
        // set up.
        if (p.birth.isValid())
            values.append({QStringLiteral("Geboortedatum"), p.birth});
        setEmployee(number, values);
        for (const Row &r : rows) {
            Values row{{QStringLiteral("No"), number},         {QStringLiteral("Month"), r.month},
                       {QStringLiteral("Gross"), r.gross},     {QStringLiteral("Hrs"), r.hrs},
                       {QStringLiteral("MNo"), r.mNo},         {QStringLiteral("PerEndDate"), r.perEnd},
                       {QStringLiteral("StartDate"), r.start}, {QStringLiteral("DisQ"), r.disQ},
                       {QStringLiteral("ETI"), 100.0}};
            if (r.grossM)
                row.append({QStringLiteral("Gross_m"), *r.grossM});
            if (r.etiM)
                row.append({QStringLiteral("ETI_m"), *r.etiM});
            addRow(kMonths, row);
        }
    }

    // An employee's rows in month order as {Gross_m, ETI_m}; an empty field reads as -0.0001.
    QList<std::pair<Currency, Currency>> results(int number) const
    {
        Table t(folder(), kMonths);
        // The range below applies to the key of the active index, so the index that starts with
        // the employee number has to be chosen for it to select one employee's rows.
        t.setIndexName(QStringLiteral("num"));
        t.open();
        t.setRange({number}, {number});
        QList<std::pair<Currency, Currency>> rows;
        const auto read = [](const platform::db::Field &f) {
            return f.isNull() ? Currency::fromUnits(-1) : Currency(f.asFloat());
        };
        for (t.first(); !t.eof(); t.next())
            rows.append({read(t.fieldByName(QStringLiteral("Gross_m"))),
                         read(t.fieldByName(QStringLiteral("ETI_m")))});
        return rows;
    }

    // A copy of the window's state taken while it is still open, because the widgets cannot be
    // read once showEti has returned.
    struct Pressed
    {
        bool generateReport = false;
        QString page;
        QString memo;
        QString edit8, edit9;
    };

    // Opens the window, runs `setUp` on it, presses `command` with the answers given; the
    // window's state after it. Earlier-year and relief commands are enabled by their buttons.
    Pressed press(const QString &command, const QList<Answer> &answers,
                  const std::function<void(TFormETI &)> &setUp = {}) const
    {
        Pressed pressed;
        // Drops the messages of earlier presses, so that messages() afterwards lists what this
        // command alone produced.
        ui->clearTranscript();
        for (Answer a : answers)
            ui->answer(a);
        showEti([&](TFormETI &w) {
            // Puts the button and the list into a known state before the command. A pass that
            // leaves them alone then shows an enabled button and "earlier lines", and one that
            // resets them shows the difference.
            w.Button3->setEnabled(true);
            w.Memo3->setPlainText(QStringLiteral("earlier lines"));
            if (setUp)
                setUp(w);
            // The older and relief commands are disabled each time the window opens, so they have
            // to be enabled again on every press, whichever command follows.
            for (const char *enable : {"Button10", "Button11", "Button12", "Button13"})
                EXPECT_TRUE(platform::ui::click(w, QString::fromLatin1(enable)));
            // Starting from this page also gives the later check for TabSheet6 its meaning: the
            // command itself must have changed the page.
            w.PageControl1->setCurrentWidget(w.TabSheet8); // the calculation's commands
            if (command == QLatin1String("Button2"))
                w.Button2Click(); // hidden
            else
                EXPECT_TRUE(platform::ui::click(w, command)) << command.toStdString();
            pressed.generateReport = w.Button3->isEnabled();
            pressed.page = w.PageControl1->currentWidget()->objectName();
            pressed.memo = w.Memo3->toPlainText();
            pressed.edit8 = w.Edit8->text();
            pressed.edit9 = w.Edit9->text();
        });
        return pressed;
    }

    // Answers the confirmation with Yes. The default minimum wage of 0 keeps the wage check from
    // affecting cases with a positive Gross_m; tests of that check pass their own figure.
    Pressed process(const QString &command = QStringLiteral("BitBtn7"),
                    const QString &minimumWage = QStringLiteral("0"))
    {
        return press(command, {Answer::Yes}, [minimumWage](TFormETI &w) { w.Edit10->setText(minimumWage); });
    }

    // Each case an employee of its own, numbered from 1.
    void addCases(const QList<Case> &cases) const
    {
        for (qsizetype k = 0; k < cases.size(); ++k)
            addWorker(int(k + 1), cases.at(k).person, {cases.at(k).row});
    }

    void expectCases(const QList<Case> &cases) const
    {
        for (qsizetype k = 0; k < cases.size(); ++k) {
            const Case &c = cases.at(k);
            const auto rows = results(int(k + 1));
            // Leaves the function at the first employee without exactly one row, since the lines
            // below read row 0. Later cases are then not compared.
            ASSERT_EQ(rows.size(), 1) << c.what;
            EXPECT_EQ(rows.at(0).first, money(c.grossM)) << c.what;
            EXPECT_EQ(rows.at(0).second, money(c.etiM)) << c.what;
        }
    }
};

class EtiCalculation : public EtiCalculationFixture
{
protected:
    // Each case an employee of its own, the command pressed once over all of them.
    void check(const QList<Case> &cases, const QString &command)
    {
        addCases(cases);
        process(command);
        // Checked ahead of the amounts, so that a pass that failed reports its own error before
        // the list of wrong figures that follows from it.
        EXPECT_EQ(ui->problems(), QStringList{});
        expectCases(cases);
    }
};

// `mNo` is the qualifying month: 1 to 12 use the first-year figures, 13 to 24 the second-year
// ones, and 0 or 25 give nothing in the passes by the ordinary schedules.
Row r(double gross, double mNo = 5)
{
    Row row;
    row.gross = gross;
    row.mNo = mNo;
    return row;
}

// Hours under 160 scale the gross up to a 160-hour month and the amount back down: 3000 over 120
// hours gives Gross_m 4000 and three quarters of the amount for 4000.
Row hours(double gross, double hrs)
{
    Row row;
    row.gross = gross;
    row.hrs = hrs;
    return row;
}

// Month and period end are given separately because they may disagree, as in a February row whose
// period ends in March.
Row dated(double gross, int month, const QDate &perEnd, double mNo = 5)
{
    Row row = r(gross, mNo);
    row.month = month;
    row.perEnd = perEnd;
    return row;
}

Row started(const QDate &start)
{
    Row row;
    row.start = start;
    return row;
}

// With zero hours there is no hourly rate to scale, so the pass has to fall back on the Gross_m
// already in the row.
Row storedGrossM(double gross, double stored)
{
    Row row = hours(gross, 0);
    row.grossM = stored;
    return row;
}

// Both are filled by position: birth date, part time, then the 1Oct13 mark.
const Person kPartTime{{2000, 1, 1}, true, true};
const Person kBefore1Oct13{{2000, 1, 1}, false, false};

Person born(const QDate &birth)
{
    return {birth, false, true};
}

// At 120 hours the amount for Gross_m 4000 is cut to 1500 * 120 / 160 = 1125. Full-time hours
// above 160 are not scaled down, so 5000 over 170 stays 5000, but part time is: 5000 / 200 * 160 =
// 4000, with the amount held at the full 1500. With no hours the stored Gross_m of 3000 is kept
// and the amount follows the gross paid, 1500 * 2000 / 3000 = 1000. A stored 0 gives 0 and must
// not be divided by.
TEST_F(EtiCalculation, CurrentMemberByTheScheduleAtTheMonthEnd)
{
    // The cases near a schedule change show which date picks the schedule. The February 2022 row
    // ends on 4 March, yet gets 1000 from the 2019 figures; the period's end date would have
    // picked the 2022 row and given 1500. Likewise a gross of 7000 gives nothing in March 2025 and
    // 1500 - 0.75 * 1500 = 375 in April.
    check(
        {
            // Hours and the 160-hour equivalent.
            {"3000 over 120 hours", {}, hours(3000, 120), 4000, 1125},
            {"5000 over 170 hours", {}, hours(5000, 170), 5000, 1125},
            {"part time, 5000 over 200 hours", kPartTime, hours(5000, 200), 4000, 1500},
            {"no hours, Gross_m kept", {}, storedGrossM(2000, 3000), 3000, 1000},
            {"no hours, Gross_m 0", {}, storedGrossM(2000, 0), 0, 0},
            // The bands of March 2024.
            {"G 1000", {}, r(1000), 1000, 750},
            {"G 1000, second year", {}, r(1000, 15), 1000, 375},
            {"G 2000", {}, r(2000), 2000, 1500},
            {"G 4499.99", {}, r(4499.99), 4499.99, 1500},
            {"G 4500", {}, r(4500), 4500, 1500},
            {"G 5000", {}, r(5000), 5000, 1125},
            {"G 5000, second year", {}, r(5000, 15), 5000, 562.5},
            {"G 6499.99", {}, r(6499.99), 6499.99, 0.0075},
            {"G 6500", {}, r(6500), 6500, 0},
            // Qualifying months.
            {"M 12", {}, r(3000, 12), 3000, 1500},
            {"M 13", {}, r(3000, 13), 3000, 750},
            {"M 24", {}, r(3000, 24), 3000, 750},
            {"M 25", {}, r(3000, 25), 3000, 0},
            {"M 0", {}, r(3000, 0), 3000, 0},
            // Ages in whole years at the month's end, start dates and the 1Oct13 mark.
            {"29 on 31 March 2024", born({1994, 4, 1}), r(3000), 3000, 1500},
            {"30 on 31 March 2024", born({1994, 3, 31}), r(3000), 3000, 0},
            {"17 on 28 February 2026", born({2008, 2, 29}), dated(3000, 2, {2026, 3, 2}), 3000, 0},
            {"18 on 31 March 2026", born({2008, 2, 29}), dated(3000, 3, {2026, 3, 31}), 3000, 1500},
            {"30 on 30 April 2025", born({1995, 4, 28}), dated(3000, 4, {2025, 4, 25}), 3000, 0},
            {"no birth date", born({}), r(3000), 3000, 0},
            {"started 1 October 2013", {}, started({2013, 10, 1}), 3000, 1500},
            {"started 30 September 2013", {}, started({2013, 9, 30}), 3000, 0},
            {"1Oct13 not set", kBefore1Oct13, r(3000), 3000, 0},
            // The schedule in force at the month's end.
            {"April 2025, G 2000", {}, dated(2000, 4, {2025, 4, 30}), 2000, 1200},
            {"April 2025, G 2000, second year", {}, dated(2000, 4, {2025, 4, 30}, 15), 2000, 600},
            {"April 2025, G 2500", {}, dated(2500, 4, {2025, 4, 30}), 2500, 1500},
            {"April 2025, G 5499.99", {}, dated(5499.99, 4, {2025, 4, 30}), 5499.99, 1500},
            {"April 2025, G 6000", {}, dated(6000, 4, {2025, 4, 30}), 6000, 1125},
            {"April 2025, G 6000, second year", {}, dated(6000, 4, {2025, 4, 30}, 15), 6000, 562.5},
            {"April 2025, G 7000", {}, dated(7000, 4, {2025, 4, 30}), 7000, 375},
            {"April 2025, G 7500", {}, dated(7500, 4, {2025, 4, 30}), 7500, 0},
            {"March 2025, G 2000", {}, dated(2000, 3, {2025, 3, 31}), 2000, 1500},
            {"March 2025, G 7000", {}, dated(7000, 3, {2025, 3, 31}), 7000, 0},
            {"February 2022 ending 4 March", {}, dated(3000, 2, {2022, 3, 4}), 3000, 1000},
            {"before the first schedule", born({1990, 1, 1}),
             [] {
                 // The birth date and the start on 1 October 2013 both qualify here, so the zero
                 // can come only from the lack of a schedule for December 2013. With the default
                 // person the age would already rule the row out and the case would show nothing.
                 Row row = dated(3000, 12, {2013, 12, 31});
                 row.start = QDate(2013, 10, 1);
                 return row;
             }(),
             3000, 0},
        },
        QStringLiteral("BitBtn7"));
}

// The row's date does not pick the schedule in this pass: 5000 gives 1000 - 0.5 * 500 = 750 in
// March 2024 and in April 2025 alike. The 1Oct13 mark is not consulted either, but the age limit
// still holds, so 30 at the month's end gives 0.
TEST_F(EtiCalculation, PreviousYearMemberAlwaysByTheMarch2019Schedule)
{
    check(
        {
            {"G 5000", {}, r(5000), 5000, 750},
            {"G 5000, second year", {}, r(5000, 15), 5000, 375},
            {"April 2025, G 5000", {}, dated(5000, 4, {2025, 4, 30}), 5000, 750},
            {"1Oct13 not set", kBefore1Oct13, r(3000), 3000, 1000},
            {"30 on 31 March 2024", born({1994, 3, 31}), r(3000), 3000, 0},
        },
        QStringLiteral("BitBtn13"));
}

// This schedule starts its taper at 4000, so 5000 gives 1000 - 0.5 * 1000 = 500, where the March
// 2019 figures give 750. A negative gross carries through as a negative amount, -100 * 0.5 = -50,
// since this pass has no minimum wage check to turn it into 0.
TEST_F(EtiCalculation, R6000MemberAlwaysByTheJanuary2014Schedule)
{
    check(
        {
            {"G 4000", {}, r(4000), 4000, 1000},
            {"G 5000", {}, r(5000), 5000, 500},
            {"G 6000", {}, r(6000), 6000, 0},
            {"G -100", {}, r(-100), -100, -50},
            {"1Oct13 not set", kBefore1Oct13, r(3000), 3000, 1000},
        },
        QStringLiteral("Button8"));
}

// Answering No has to leave the table, the button and the list as they were. The same row then
// goes through two passes, and its amount tells which schedule was used: 1000 from the previous
// year's member, 1500 from the current one.
TEST_F(EtiCalculation, PassesAskFirstAndEndOnTheSummaryPage)
{
    addWorker(1, {}, {r(3000)});
    const QStringList before = dump(kMonths);
    struct Command
    {
        const char *button, *question;
    };
    for (const Command &c :
         {Command{"BitBtn7", "Determine ETI values ?"}, Command{"BitBtn13", "Determine ETI values ?"},
          Command{"Button8", "Determine prior 2020 ETI values ?"}}) {
        SCOPED_TRACE(c.button);
        Pressed pressed = press(QString::fromLatin1(c.button), {Answer::No});
        EXPECT_EQ(messages(), QStringList{QStringLiteral("confirmation: ") + QString::fromLatin1(c.question) +
                                          QStringLiteral(" -> No")});
        EXPECT_EQ(dump(kMonths), before);
        EXPECT_TRUE(pressed.generateReport);
        EXPECT_EQ(pressed.memo, QStringLiteral("earlier lines"));
    }
    // Yes: the rows written, "Done"; the current member's check replaces the list and disables
    // "Generate Report", the older ones leave both.
    Pressed pressed = process(QStringLiteral("BitBtn13"));
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("confirmation: Determine ETI values ? -> Yes"),
                                       QStringLiteral("message: Done")}));
    EXPECT_EQ(pressed.page, QStringLiteral("TabSheet6"));
    EXPECT_TRUE(pressed.generateReport);
    EXPECT_EQ(pressed.memo, QStringLiteral("earlier lines"));
    EXPECT_EQ(results(1).at(0).second, money(1000));
    pressed = process();
    EXPECT_EQ(pressed.page, QStringLiteral("TabSheet6"));
    EXPECT_FALSE(pressed.generateReport);
    EXPECT_EQ(pressed.memo, QString());
    EXPECT_EQ(results(1).at(0).second, money(1500));
    // Run again: the same rows.
    const QStringList once = dump(kMonths);
    // A second run starts from rows that already hold Gross_m and ETI_m, so equal dumps show that
    // the results do not build on the earlier ones.
    process();
    EXPECT_EQ(dump(kMonths), once);
}

// A Gross_m below the minimum sets ETI_m to 0 and lists the employee once, however many months are
// under it. The test compares Gross_m, not the gross paid: 1500 over 120 hours becomes 2000, which
// is not below 2000, and earns 1500 * 120 / 160 = 1125. A Gross_m of 0 is not listed, while a
// negative one is, and its amount becomes 0 instead of -75.
TEST_F(EtiCalculation, MinimumWageCheck)
{
    addWorker(1, {}, {r(1500), dated(1500, 4, {2024, 4, 26})}); // two months under
    addWorker(2, {}, {r(0)});                                   // Gross_m 0: not listed
    addWorker(3, {}, {r(-100)});                                // negative
    addWorker(4, {}, {r(3000)});                                // above
    addWorker(5, {}, {hours(1500, 120)});                       // Gross_m 2000: passes
    Pressed pressed = process(QStringLiteral("BitBtn7"), QStringLiteral("2000"));
    EXPECT_EQ(ui->problems(), QStringList{});
    EXPECT_EQ(pressed.memo, QStringLiteral("1, Werker 1's Gross_m was under the minimum wage.\n"
                                           "3, Werker 3's Gross_m was under the minimum wage."));
    EXPECT_FALSE(pressed.generateReport);
    EXPECT_EQ(results(1),
              (QList<std::pair<Currency, Currency>>{{money(1500), money(0)}, {money(1500), money(0)}}));
    EXPECT_EQ(results(2).at(0).second, money(0));
    EXPECT_EQ(results(3).at(0), std::pair(money(-100), money(0)));
    EXPECT_EQ(results(4).at(0).second, money(1500));
    EXPECT_EQ(results(5).at(0), std::pair(money(2000), money(1125)));

    // A minimum wage that is no number is refused before anything is written.
    for (const QString &text : {QStringLiteral("abc"), QString()}) {
        SCOPED_TRACE(text.toStdString());
        // The earlier rows are already calculated, and calculating them again would change
        // nothing. This new row has no Gross_m or ETI_m yet, so a pass that wrote anything before
        // refusing the text would show up in the dump.
        addRow(kMonths, {{QStringLiteral("No"), 4},
                         {QStringLiteral("Month"), 5},
                         {QStringLiteral("Gross"), 3000.0},
                         {QStringLiteral("Hrs"), 180.0},
                         {QStringLiteral("MNo"), 6.0},
                         {QStringLiteral("PerEndDate"), QDate(2024, 5, 31)},
                         {QStringLiteral("StartDate"), QDate(2023, 1, 1)}});
        const QStringList before = dump(kMonths);
        // The wage text has to be read before the list is cleared and the button disabled, since
        // both are expected to be untouched after the error.
        pressed = process(QStringLiteral("BitBtn7"), text);
        EXPECT_EQ(messages(),
                  (QStringList{QStringLiteral("confirmation: Determine ETI values ? -> Yes"),
                               QStringLiteral("error: '%1' is not a valid floating point value").arg(text)}));
        EXPECT_EQ(dump(kMonths), before);
        EXPECT_TRUE(pressed.generateReport);
        EXPECT_EQ(pressed.memo, QStringLiteral("earlier lines"));
    }
}

// The pass is one unit over all employees. The refused update hits employee 3, with two employees
// numbered before and one after, so a pass that kept the rows it had already written would change
// the dump. Each employee has an April row because Button6 works on April to July; with March rows
// alone it would never meet the refusal.
TEST_F(EtiCalculation, AFailureAtTheThirdEmployeeLeavesEveryRowAsItWas)
{
    for (int n = 1; n <= 4; ++n)
        addWorker(n, {}, {r(3000), dated(2000, 4, {2024, 4, 26})});
    refuseChanges(kMonths, "UPDATE", QStringLiteral("No"), 3);
    const QStringList before = dump(kMonths);
    for (const char *command : {"BitBtn7", "Button6"}) {
        SCOPED_TRACE(command);
        const Pressed pressed = process(QString::fromLatin1(command));
        const QStringList shown = messages();
        // Expects the confirmation and one error, with no "Done". Reading entry 1 below depends on
        // this size.
        ASSERT_EQ(shown.size(), 2);
        EXPECT_TRUE(shown.at(1).startsWith(QStringLiteral(
            "error: The ETI values of employee 3 Werker 3 could not be calculated; nothing was changed: ")))
            << shown.at(1).toStdString();
        EXPECT_EQ(dump(kMonths), before);
        EXPECT_TRUE(pressed.generateReport);
    }
}

// The command only adds up and asks nothing, so it works on an empty table too and shows zeros.
// The totals are padded to twelve characters with two decimals, and the leading spaces are part of
// the comparison.
TEST_F(EtiCalculation, CrossCheckTotals)
{
    Pressed pressed = press(QStringLiteral("Button1"), {});
    EXPECT_EQ(pressed.edit8, QStringLiteral("        0.00"));
    EXPECT_EQ(pressed.edit9, QStringLiteral("        0.00"));
    EXPECT_EQ(messages(), QStringList{});

    addWorker(1, {}, {r(3000), r(2000)});
    addWorker(2, {}, {r(3000)});
    // ETI 100 on each row; ETI_m 0.5 on each row but one.
    Table t(folder(), kMonths);
    t.open();
    ASSERT_TRUE(t.locate({QStringLiteral("No")}, {2}));
    t.edit();
    t.fieldByName(QStringLiteral("ETI")).setAsFloat(1234.5678);
    t.fieldByName(QStringLiteral("ETI_m")).setAsFloat(-0.25);
    t.post();
    // A row of no employee does not count.
    addRow(kMonths,
           {{QStringLiteral("No"), 99}, {QStringLiteral("ETI"), 5.0}, {QStringLiteral("ETI_m"), 5.0}});
    pressed = press(QStringLiteral("Button1"), {});
    EXPECT_EQ(pressed.edit8, QStringLiteral("     1434.57")); // 100 + 100 + 1234.5678
    EXPECT_EQ(pressed.edit9, QStringLiteral("        0.75")); // 0.5 + 0.5 - 0.25
}

// The two rows differ by one day in their period's end, which fixes the limit as inclusive: the
// row ending 1 January 2015 goes to 180 hours and the one ending 2 January keeps its own.
TEST_F(EtiCalculation, IgnoreWorkingHoursUpToTheFirstOfJanuary2015)
{
    addWorker(1, {}, {dated(3000, 1, {2015, 1, 1}), dated(3000, 1, {2015, 1, 2})});
    Table t(folder(), kMonths);
    // Opens the table anew on each call, so the values are read after the command has run and not
    // from an earlier position or state.
    const auto hoursOf = [this] {
        Table rows(folder(), kMonths);
        rows.setIndexName(QStringLiteral("num"));
        rows.open();
        QList<double> values;
        for (rows.first(); !rows.eof(); rows.next())
            values << rows.fieldByName(QStringLiteral("Hrs")).asFloat();
        return values;
    };
    // Both rows at 120 hours first.
    t.open();
    // addWorker stores 180 hours, the very value the command writes. Without this change a row it
    // had skipped would look the same as one it had processed.
    for (t.first(); !t.eof(); t.next()) {
        t.edit();
        t.fieldByName(QStringLiteral("Hrs")).setAsFloat(120);
        t.post();
    }
    t.close();
    press(QStringLiteral("Button2"), {Answer::No});
    EXPECT_EQ(messages(), QStringList{QStringLiteral("confirmation: Ignore the hrs worked  ? -> No")});
    EXPECT_EQ(hoursOf(), (QList<double>{120, 120}));
    const Pressed pressed = press(QStringLiteral("Button2"), {Answer::Yes});
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("confirmation: Ignore the hrs worked  ? -> Yes"),
                                       QStringLiteral("message: Done")}));
    EXPECT_EQ(pressed.page, QStringLiteral("TabSheet6"));
    EXPECT_EQ(hoursOf(), (QList<double>{180, 120}));
}

// Each pair is checked from disabled to enabled in one window. The second opening finds the
// commands disabled again, so the enabling is not remembered.
TEST_F(EtiCalculation, EnableButtonsEnableTheirCommandForTheOpeningOnly)
{
    showEti([](TFormETI &w) {
        const std::pair<const char *, QPushButton *> pairs[] = {{"Button13", w.BitBtn13},
                                                                {"Button12", w.Button8},
                                                                {"Button11", w.Button6},
                                                                {"Button10", w.Button9}};
        for (const auto &[button, command] : pairs) {
            EXPECT_FALSE(command->isEnabled()) << button;
            EXPECT_TRUE(platform::ui::click(w, QString::fromLatin1(button)));
            EXPECT_TRUE(command->isEnabled()) << button;
        }
    });
    showEti([](TFormETI &w) {
        for (QPushButton *command : {w.BitBtn13, w.Button8, w.Button6, w.Button9})
            EXPECT_FALSE(command->isEnabled()) << command->objectName().toStdString();
    });
}

class EtiReliefSchedules : public EtiCalculationFixture
{
};

// April 2024 rows (month end 30 April 2024).
Row april(double gross, double mNo = 5)
{
    // The period ends on the 26th, four days before the month does, so someone born on 30 April
    // 1994 is 30 for this row although still 29 when the period ends.
    return dated(gross, 4, {2024, 4, 26}, mNo);
}

// Ages 18 to 29 get 1750 in the first year and 1250 in the second; outside months 1 to 24, or with
// a start before 1 October 2013, they fall to the 750 that ages 30 to 65 get. That amount tapers
// too: 5000 gives 750 - 0.375 * 500 = 562.5. Those under 18, over 65, without a birth date or
// disqualified keep the stored ETI_m, here 0.5, instead of getting 0.
TEST_F(EtiReliefSchedules, AmountsByGroup)
{
    const Person forty = born({1984, 1, 1});
    const Person young = born({1999, 1, 1});
    const QList<Case> cases{
        {"40, G 3000", forty, april(3000), 3000, 750},
        {"40, G 5000", forty, april(5000), 5000, 562.5},
        {"40, G 6500", forty, april(6500), 6500, 0},
        {"25, M 3", young, april(3000, 3), 3000, 1750},
        {"25, M 15", young, april(3000, 15), 3000, 1250},
        {"25, 3000 over 120 hours", young,
         [] {
             Row row = april(3000, 3);
             // Short hours work as in the ordinary passes: Gross_m is 3000 / 120 * 160 = 4000 and
             // the amount 1750 * 120 / 160 = 1312.5.
             row.hrs = 120;
             return row;
         }(),
         4000, 1312.5},
        {"25, M 0", young, april(3000, 0), 3000, 0},
        {"25, M 30", young, april(3000, 30), 3000, 750},
        {"25, started 30 September 2013", young,
         [] {
             Row row = april(3000, 3);
             row.start = QDate(2013, 9, 30);
             return row;
         }(),
         3000, 750},
        {"30 on 30 April 2024", born({1994, 4, 30}), april(3000, 3), 3000, 750},
        {"29 on 30 April 2024", born({1994, 5, 1}), april(3000, 3), 3000, 1750},
        {"65 on 30 April 2024", born({1958, 5, 1}), april(3000), 3000, 750},
        {"66 on 30 April 2024: kept", born({1958, 4, 30}), april(3000), 3000, 0.5},
        {"17: kept, Gross_m rewritten", born({2007, 1, 1}),
         [] {
             // Fewer hours make Gross_m differ from the gross, which shows that it is rewritten to
             // 4000 even where ETI_m is kept.
             Row row = april(3000);
             row.hrs = 120;
             return row;
         }(),
         4000, 0.5},
        {"no birth date: kept", born({}), april(3000), 3000, 0.5},
        {"disqualified: kept", forty,
         [] {
             Row row = april(3000);
             row.disQ = true;
             return row;
         }(),
         3000, 0.5},
        {"1Oct13 not set", {{1999, 1, 1}, false, false}, april(3000, 3), 3000, 1750},
    };
    addCases(cases);
    const Pressed pressed = process(QStringLiteral("Button6"));
    EXPECT_EQ(messages(),
              (QStringList{QStringLiteral("confirmation: Determine ETI values for April to Jul 2020? -> Yes"),
                           QStringLiteral("message: Done")}));
    EXPECT_EQ(pressed.page, QStringLiteral("TabSheet6"));
    EXPECT_TRUE(pressed.generateReport);
    EXPECT_EQ(pressed.memo, QStringLiteral("earlier lines"));
    expectCases(cases);
    // Run twice: the same.
    const QStringList once = dump(kMonths);
    process(QStringLiteral("Button6"));
    EXPECT_EQ(dump(kMonths), once);
}

// The row's month number alone decides whether a pass touches it: the first question names 2020,
// yet these 2021 rows for April and July are computed. The months lie on both sides of each limit.
// Untouched rows keep 111 and 222, so not even Gross_m is rewritten there.
TEST_F(EtiReliefSchedules, OnlyTheirMonthsAreTouched)
{
    const int months[] = {3, 4, 7, 8, 11, 12};
    QList<Row> rows;
    for (int month : months) {
        Row row = dated(3000, month, {2021, month, 20});
        row.grossM = 111;
        row.etiM = 222;
        rows << row;
    }
    addWorker(1, born({1984, 1, 1}), rows);
    struct Pass
    {
        const char *button, *question;
        // Grows from pass to pass, as the second one runs on the same table and must leave the
        // months of the first as they are.
        QList<int> computed; // the months computed so far
    };
    const Pass passes[] = {
        {"Button6", "Determine ETI values for April to Jul 2020?", {4, 7}},
        {"Button9", "Determine ETI values for August to November 2021?", {4, 7, 8, 11}},
    };
    for (const Pass &p : passes) {
        SCOPED_TRACE(p.button);
        process(QString::fromLatin1(p.button));
        EXPECT_EQ(messages(), (QStringList{QStringLiteral("confirmation: ") +
                                               QString::fromLatin1(p.question) + QStringLiteral(" -> Yes"),
                                           QStringLiteral("message: Done")}));
        // `this->` is needed because the new variable already hides the method of the same name
        // inside its own initializer.
        const auto results = this->results(1);
        ASSERT_EQ(results.size(), 6);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(results.at(k), p.computed.contains(months[k]) ? std::pair(money(3000), money(750))
                                                                    : std::pair(money(111), money(222)))
                << months[k];
    }
}

} // namespace
