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

#include <QHash>
#include <QString>

namespace platform::db {
class Dataset;
}

namespace attendance {

// The calendar's rows by day code, compared whole and with letter case counting; where two rows
// carry one code, the first in table order counts. A blank Nhrs reads as 0, a blank Holiday as
// not a holiday.
class CalendarLookup
{
public:
    struct Day
    {
        double nhrs = 0;
        bool holiday = false;
    };

    CalendarLookup() = default;
    // Every row of the calendar, from its first; it is left on its first row.
    explicit CalendarLookup(platform::db::Dataset &calendar);

    // The row of that code; nullptr when the calendar has none.
    const Day *find(const QString &code) const;

private:
    QHash<QString, Day> days_;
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

} // namespace attendance
