// The pay period as the clock screens see it: its bounds, the day calendar dated and marked for
// it, the normal hours of the weekdays, the day codes and weekday names, and the texts of dates.

#include "ClockFixture.h"

#include "attendance/logic/ClockError.h"
#include "attendance/logic/ClockText.h"
#include "attendance/logic/PayPeriodCalendar.h"

#include "data/logic/DayCalendar.h"

#include "platform/core/RegionalSettings.h"

#include <gtest/gtest.h>

using attendance::HolidayMode;

namespace {

// A copy of one calendar row, detached from the table, so a test can refill the calendar and still
// compare the new rows with an earlier list.
struct Row
{
    QString day;
    QDate date;
    double nhrs = 0;
    bool holiday = false;
};

// The calendar's rows in file order, through a table object of its own.
QList<Row> rows(const QString &payroll)
{
    // This is a second table object on the same file, so reading the rows leaves the cursor and
    // the active state of the data module's own table alone. The check that the fill closes its
    // table depends on that.
    platform::db::Table calendar(payroll, QStringLiteral("BSure.db"));
    calendar.open();
    QList<Row> out;
    for (calendar.first(); !calendar.eof(); calendar.next())
        out.append({calendar.fieldByName(QStringLiteral("Day")).asString(),
                    calendar.fieldByName(QStringLiteral("Date")).asDate(),
                    calendar.fieldByName(QStringLiteral("Nhrs")).asFloat(),
                    calendar.fieldByName(QStringLiteral("Holiday")).asBoolean()});
    return out;
}

// The result points into the caller's list, so that list must outlive it and stay unchanged; do
// not pass the result of rows() directly and keep the pointer. An unknown day code gives null.
const Row *rowOf(const QList<Row> &list, const char *day)
{
    for (const Row &r : list)
        if (r.day == QLatin1String(day))
            return &r;
    return nullptr;
}

} // namespace

class PayPeriodCalendar : public ClockTest
{
protected:
    // Hands out the data module's table by reference, so setRow and the functions under test work
    // on one shared object.
    platform::db::Table &calendar() { return dm->TableBSUre; }

    // Sets one row's field, as the user does in the calendar grid.
    void setRow(const char *day, const char *field, const QVariant &value)
    {
        platform::db::Table &c = calendar();
        c.open();
        // The locate comes first because the edit applies to the current row. A failed ASSERT
        // leaves only this helper: the calling test runs on with the row unset, though it is
        // already marked as failed.
        ASSERT_TRUE(c.locate({QStringLiteral("Day")}, {QString::fromLatin1(day)}));
        c.edit();
        c.fieldByName(QString::fromLatin1(field)).setValue(value);
        c.post();
    }
};

TEST_F(PayPeriodCalendar, RowsAreDatedFromTheMondayOnOrBeforeThePeriodAndSundaysMarked)
{
    attendance::FillPayPeriodCalendar(calendar(), kMarchBegin, HolidayMode::Sunday);
    const QList<Row> list = rows(payroll);
    // Eight weeks of seven days: with 1M on 27 February 2023, the last row falls on Sunday 23
    // April.
    ASSERT_EQ(list.size(), 56);
    EXPECT_EQ(list.first().day, QStringLiteral("1M"));
    EXPECT_EQ(list.first().date, QDate(2023, 2, 27));
    ASSERT_TRUE(rowOf(list, "1Su"));
    EXPECT_EQ(rowOf(list, "1Su")->date, QDate(2023, 3, 5));
    for (int i = 0; i < list.size(); ++i) {
        // The row's position in the file is its distance in days from the first Monday, so 1Su at
        // index 6 is 27 February plus 6, which is 5 March.
        EXPECT_EQ(list[i].date, QDate(2023, 2, 27).addDays(i));
        if (list[i].date.dayOfWeek() == Qt::Sunday) {
            EXPECT_TRUE(list[i].holiday) << list[i].day.toStdString();
        }
    }
    EXPECT_FALSE(calendar().active()); // opened for the fill only

    struct Case
    {
        QDate begin, monday;
    };
    // A Monday start stays put, a Sunday start goes back the full six days (30 April to 24 April),
    // and a Saturday goes back five, here across a month end. The same rows are dated again for
    // each case, so a fill has to replace the earlier dates.
    const QList<Case> cases{{QDate(2023, 5, 1), QDate(2023, 5, 1)},   // a Monday
                            {QDate(2023, 4, 30), QDate(2023, 4, 24)}, // a Sunday
                            {QDate(2023, 3, 4), QDate(2023, 2, 27)}}; // a Saturday
    for (const Case &c : cases) {
        EXPECT_EQ(data::calendarStart(c.begin), c.monday);
        attendance::FillPayPeriodCalendar(calendar(), c.begin, HolidayMode::Sunday);
        EXPECT_EQ(rows(payroll).first().date, c.monday) << c.begin.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(PayPeriodCalendar, MarksOfTheUserStayAndFridayModeMovesTheHolidaysToFridays)
{
    setRow("2T", "Holiday", true); // a public holiday on a Tuesday
    setRow("3Su", "Holiday", true);
    setRow("2W", "Nhrs", 7.5);
    attendance::FillPayPeriodCalendar(calendar(), kMarchBegin, HolidayMode::Sunday);
    // A second fill for another period shows that marks belong to the day code and not to the
    // date: 2T moves from 7 March to 4 April and must keep its holiday mark, as 2W keeps its 7.5
    // hours.
    attendance::FillPayPeriodCalendar(calendar(), QDate(2023, 4, 1), HolidayMode::Sunday);
    QList<Row> list = rows(payroll);
    EXPECT_TRUE(rowOf(list, "2T")->holiday);
    EXPECT_DOUBLE_EQ(rowOf(list, "2W")->nhrs, 7.5);

    // Friday mode clears every Sunday, including 3Su which was set by hand above, while the
    // Tuesday mark must survive.
    attendance::FillPayPeriodCalendar(calendar(), kMarchBegin, HolidayMode::Friday);
    list = rows(payroll);
    for (const Row &r : list) {
        if (r.date.dayOfWeek() == Qt::Sunday) {
            EXPECT_FALSE(r.holiday) << r.day.toStdString();
        }
        if (r.date.dayOfWeek() == Qt::Friday) {
            EXPECT_TRUE(r.holiday) << r.day.toStdString();
        }
    }
    EXPECT_TRUE(rowOf(list, "2T")->holiday);
    EXPECT_FALSE(rowOf(list, "2W")->holiday);
    EXPECT_DOUBLE_EQ(rowOf(list, "2W")->nhrs, 7.5);
    EXPECT_DOUBLE_EQ(rowOf(list, "1M")->nhrs, 9.0);
}

TEST_F(PayPeriodCalendar, NormalHoursFillTheWeekdaysOnly)
{
    // Hours of 4.0 on one Saturday differ from every result in the cases below, so a fill that
    // wrote to weekends would show up.
    setRow("1S", "Nhrs", 4.0);
    setRow("1Su", "Nhrs", 0.0);
    struct Case
    {
        QTime starting, closing;
        bool lunchOut;
        const char *lunch;
        double hours;
    };
    // With lunchOut set, the lunch minutes come off before rounding: 7:30 to 16:20 is 8 h 50 min,
    // less 30 is 8 h 20 min, or 8.33, which gives 8.3. Neighbouring cases have different results,
    // so hours left over from the previous pass cannot satisfy the next one.
    const QList<Case> cases{{QTime(8, 0), QTime(17, 0), false, "60", 9.0},
                            {QTime(8, 0), QTime(17, 0), true, "60", 8.0},
                            {QTime(7, 30), QTime(16, 20), false, "30", 8.8}, // 8 h 50 min to one decimal
                            {QTime(7, 30), QTime(16, 20), true, "30", 8.3},
                            {QTime(7, 30), QTime(16, 20), false, "x", 8.8}, // lunch not read
                            {QTime(8, 0), QTime(8, 3), false, "0", 0.1}};   // 0.05 away from zero
    for (const Case &c : cases) {
        const QString lunch = QString::fromLatin1(c.lunch);
        EXPECT_DOUBLE_EQ(attendance::normalHours(c.starting, c.closing, c.lunchOut, lunch), c.hours)
            << c.hours;
        attendance::fillNormalHours(calendar(), c.starting, c.closing, c.lunchOut, lunch);
        for (const Row &r : rows(payroll)) {
            // Saturday codes end in S and Sunday codes in u, so this test does not catch Sundays.
            if (r.day.endsWith(QLatin1Char('S')))
                EXPECT_DOUBLE_EQ(r.nhrs, r.day == QLatin1String("1S") ? 4.0 : 0.0) << r.day.toStdString();
            else if (r.day.endsWith(QLatin1String("Su")))
                EXPECT_DOUBLE_EQ(r.nhrs, 0.0) << r.day.toStdString();
            else
                EXPECT_DOUBLE_EQ(r.nhrs, c.hours) << r.day.toStdString();
        }
    }
}

TEST_F(PayPeriodCalendar, ALunchTextThatIsNoNumberChangesNoRow)
{
    const QList<Row> before = rows(payroll);
    try {
        // The same "x" passes when lunchOut is false, because the text is then not needed. Here it
        // must be converted, and the conversion has to fail before the first row is written.
        attendance::fillNormalHours(calendar(), QTime(8, 0), QTime(17, 0), true, QStringLiteral("x"));
        FAIL() << "no conversion error";
    } catch (const attendance::ClockError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'x' is not a valid floating point value"));
    }
    const QList<Row> after = rows(payroll);
    // Equal sizes are asserted first because the loop uses one index for both lists.
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i)
        EXPECT_DOUBLE_EQ(after[i].nhrs, before[i].nhrs);
}

TEST_F(PayPeriodCalendar, ThePeriodComesFromThePeriodTableOrElseTheCompanyRecord)
{
    setPeriod(QDate(2023, 2, 1), QDate(2023, 2, 28), false);
    addRow(QStringLiteral("PERIODES.DB"), {{QStringLiteral("Periodenr"), 1},
                                           {QStringLiteral("Begindatum"), kMarchBegin},
                                           {QStringLiteral("Einddatum"), kMarchEnd}});
    // Period 1 has a row in the period table, so its March dates must win over the February dates
    // set at the start.
    EXPECT_EQ(attendance::payPeriodBounds(*dm), (data::PeriodDates{kMarchBegin, kMarchEnd}));
    dm->Tablemagt.open();
    // Asking for the bounds is more than a read: afterwards the company record must hold the
    // period's dates too.
    EXPECT_EQ(dm->Tablemagt.fieldByName(QStringLiteral("BPerDatum")).asDate(), kMarchBegin);
    EXPECT_EQ(dm->Tablemagt.fieldByName(QStringLiteral("EPerDatum")).asDate(), kMarchEnd);
    dm->Tablemagt.close();

    // The current period without its row: the company record's own dates.
    setCompany({{QStringLiteral("Periode"), 2},
                {QStringLiteral("BPerDatum"), QDate(2023, 4, 1)},
                {QStringLiteral("EPerDatum"), QDate(2023, 4, 30)}});
    // The test added a row for period 1 only, so period 2 finds none and the April dates come
    // back.
    EXPECT_EQ(attendance::payPeriodBounds(*dm), (data::PeriodDates{QDate(2023, 4, 1), QDate(2023, 4, 30)}));
}

TEST_F(PayPeriodCalendar, DayCodesNameThePaySheetDayFields)
{
    // Weeks 1 to 5 name their own field whatever the flag says. Week 6 reuses the fields of week 1
    // when the flag is set (6Th gives 1Th) and otherwise gives an empty text. Other weeks, unknown
    // or missing day letters, lower case and two-digit weeks also give an empty text rather than
    // an error.
    const QList<std::tuple<const char *, bool, const char *>> cases{
        {"1M", false, "1M"},  {"5Su", false, "5Su"}, {"3Th", true, "3Th"}, {"6M", true, "1M"},
        {"6Th", true, "1Th"}, {"6Su", true, "1Su"},  {"6M", false, ""},    {"7M", true, ""},
        {"0M", true, ""},     {"1X", true, ""},      {"1", true, ""},      {"", true, ""},
        {"1m", true, ""},     {"10M", true, ""}};
    for (const auto &[code, week6, field] : cases)
        EXPECT_EQ(attendance::dayField(QString::fromLatin1(code), week6), QString::fromLatin1(field)) << code;

    // 5 to 11 March 2023 runs from Sunday to Saturday, so each weekday is met once.
    const QList<std::pair<QDate, const char *>> names{
        {QDate(2023, 3, 5), "Sunday"},    {QDate(2023, 3, 6), "Monday"},   {QDate(2023, 3, 7), "Tuesday"},
        {QDate(2023, 3, 8), "Wednesday"}, {QDate(2023, 3, 9), "Thursday"}, {QDate(2023, 3, 10), "Friday"},
        {QDate(2023, 3, 11), "Saterday"}};
    for (const auto &[date, name] : names)
        EXPECT_EQ(attendance::weekdayName(date), QString::fromLatin1(name));
}

TEST_F(PayPeriodCalendar, SymbolsAreStrippedAndTheWorkingMomentKeepsWholeSeconds)
{
    // Slashes go but hyphens stay, so whether a date text shrinks to bare digits depends on its
    // separator. Spaces and the signs in the last case are kept as well. A text made up only of
    // stripped symbols becomes empty, which Qt compares equal to the null QString().
    const QList<std::pair<QString, QString>> cases{
        {QStringLiteral("2023/03/01"), QStringLiteral("20230301")},
        {QStringLiteral("2023-03-01"), QStringLiteral("2023-03-01")},
        {QStringLiteral("!\"#$%&'()*,./:;[]^_|@"), QString()},
        {QStringLiteral("a b"), QStringLiteral("a b")},
        {QStringLiteral("Clk_1.3:4@x"), QStringLiteral("Clk134x")},
        {QStringLiteral("{}~+-=<>?"), QStringLiteral("{}~+-=<>?")}};
    for (const auto &[in, out] : cases)
        EXPECT_EQ(attendance::StripSymbols(in), out) << in.toStdString();

    // The 789 milliseconds are dropped. This check comes before the regional settings are
    // replaced, since the result depends on them.
    EXPECT_EQ(attendance::Datumtyd(QDate(2024, 1, 5), QTime(7, 30, 0, 789)),
              QDateTime(QDate(2024, 1, 5), QTime(7, 30, 0)));
    platform::core::RegionalSettings regional;
    regional.shortDateFormat = QStringLiteral("dd/MM/yyyy");
    // A long time format without seconds costs the moment its seconds: 7:30:59 becomes 7:30:00,
    // cut off and not rounded up to 7:31.
    regional.longTimeFormat = QStringLiteral("HH:mm");
    platform::core::RegionalSettings::setCurrent(regional);
    EXPECT_EQ(attendance::Datumtyd(QDate(2024, 1, 5), QTime(7, 30, 59)),
              QDateTime(QDate(2024, 1, 5), QTime(7, 30)));
}
