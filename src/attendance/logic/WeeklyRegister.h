#pragma once

// The day split of the weekly hours register: one day's hours divided into normal time and
// overtime at rates 1 and 2 by the day calendar (BSURE).
//
//   const attendance::CalendarLookup calendar(dm.TableBSUre);   // once per run
//   const double normal = attendance::Norm(QStringLiteral("2T"), 11.0, calendar);   // 9 when Nhrs is 9
//
// A day code is the register's day field name ("1M" ... "8Su"): a Sunday has "Su" as its second
// and third characters, a Saturday "S" alone as its second; the rest are Monday to Friday.
// Results are not rounded.
//
// The four totals of a week by either overtime method:
//   const attendance::WeekTotals t = attendance::weekTotals(attendance::OvertimeMethod::FullHours,
//                                                           1, {10, 10, 10, 10, 10, 0, 0}, calendar);
//   // t.total 50, t.normal 45, t.rate1 5, t.rate2 0 with 9 hours Monday to Friday

#include <QHash>
#include <QString>

#include <array>

namespace platform::db {
class Dataset;
}

namespace attendance {

// The weeks whose totals the overtime methods compute.
inline constexpr int OvertimeWeeks = 6;

// The calendar's rows by day code, compared whole and with letter case counting; where two rows
// carry one code, the first in table order counts. A blank Nhrs reads as 0, a blank Holiday as
// not a holiday. Beside them the week sums of every row: the full hours of week 1 to 6 (the Nhrs
// of each row whose code begins with the week's digit, holidays included) and its holiday hours
// (those of its rows marked Holiday); rows of other weeks count in neither.
class CalendarLookup
{
public:
    struct Day
    {
        double nhrs = 0;
        bool holiday = false;
    };

    CalendarLookup() = default;
    // Every row of the calendar, from its first, its bound grid still during the walk; it is
    // left on its first row.
    explicit CalendarLookup(platform::db::Dataset &calendar);

    // The row of that code; nullptr when the calendar has none.
    const Day *find(const QString &code) const;
    // Week 1 to OvertimeWeeks.
    double fullHours(int week) const { return full_[std::size_t(week - 1)]; }
    double holidayHours(int week) const { return holiday_[std::size_t(week - 1)]; }

private:
    QHash<QString, Day> days_;
    std::array<double, OvertimeWeeks> full_{};
    std::array<double, OvertimeWeeks> holiday_{};
};

// u the hours worked, n the day's Nhrs. A code without a calendar row gives 0 from all six.
// Holiday: n when u is exactly 0, n - u when u < n, else 0. Otherwise min(u, n).
double Norm(const QString &code, double hours, const CalendarLookup &calendar);
// Holiday and Sunday: 0. Otherwise u - n when u > n, else 0.
double OORTYD1(const QString &code, double hours, const CalendarLookup &calendar);
// Holiday and Sunday: u. Otherwise 0.
double OORTYD2(const QString &code, double hours, const CalendarLookup &calendar);
// Norm on a Monday to Friday that is not a holiday; else 0.
double Norm1(const QString &code, double hours, const CalendarLookup &calendar);
// OORTYD1 on a Monday to Friday that is not a holiday; else 0.
double OORTYD11(const QString &code, double hours, const CalendarLookup &calendar);
// u on a holiday or a Sunday; else 0.
double OORTYD21(const QString &code, double hours, const CalendarLookup &calendar);

enum class OvertimeMethod
{
    Daily,     // "Overtime daily basis": every day split on its own
    FullHours, // "Overtime after full hours": rate 1 once the week's full hours are used up
};

// A week's totals: W1tot, W1N, W1O1, W1O2.
struct WeekTotals
{
    double total = 0;
    double normal = 0;
    double rate1 = 0;
    double rate2 = 0;
};

// The totals of week 1 to OvertimeWeeks from its seven day hours, Monday to Sunday (a blank day
// as 0), unrounded. total = the seven days summed in order. Daily: normal, rate 1 and rate 2 the
// sums of Norm, OORTYD1 and OORTYD2 over the week's day codes. Full hours: rate 2 the sum of
// OORTYD2; X = total + holiday hours - rate 2; normal = min(X, full hours), rate 1 what X
// exceeds the full hours by (none when equal).
WeekTotals weekTotals(OvertimeMethod method, int week, const std::array<double, 7> &hours,
                      const CalendarLookup &calendar);

// The weeks whose calendar codes the special calculation reads; later weeks take this week's.
inline constexpr int SpecialCalendarWeeks = 5;

// "Special calculation" of week 1 to 8 from its seven day hours, Monday to Sunday, unrounded:
// Saturday left out of all four; total = Monday to Friday + Sunday; normal, rate 1 and rate 2
// the sums of Norm1, OORTYD11 and OORTYD21 over those six days by the codes of the week (weeks 6
// to 8 by those of week 5).
WeekTotals specialWeekTotals(int week, const std::array<double, 7> &hours, const CalendarLookup &calendar);

// "Add week6 Special Calc": what week 1's seven day hours add to its totals: total = all seven
// days, Saturday included; normal, rate 1 and rate 2 the sums of Norm1, OORTYD11 and OORTYD21
// over "1M" ... "1Su" (a Saturday marked a holiday gives its hours to rate 2).
WeekTotals weekOneSpecialAddition(const std::array<double, 7> &hours, const CalendarLookup &calendar);

} // namespace attendance
