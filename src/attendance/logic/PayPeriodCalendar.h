#pragma once

// The clock screens' view of the pay period: its bounds, the day calendar (BSURE) dated and
// marked for it, the normal hours of its weekdays, and the day codes and weekday names the
// registers carry.

#include "data/logic/PeriodDates.h"

#include <QDate>
#include <QString>
#include <QTime>

class TFormdata;

namespace platform::db {
class Table;
}

namespace attendance {

// The pay period of the company's current period (FIRMA.Periode): when PERIODES holds it, its
// Begindatum and Einddatum, also written into the company record's BPerDatum and EPerDatum and
// posted; otherwise the company record's BPerDatum and EPerDatum as they stand. Opens the
// company record and the period table when they are closed.
data::PeriodDates payPeriodBounds(TFormdata &dm);

enum class HolidayMode
{
    Sunday, // every Sunday row a holiday
    Friday, // "Change Fridays to double time": Sundays not, Fridays a holiday
};

// Dates every calendar row from the Monday on or before periodBegin (the company's BPerDatum),
// one day a row in file order, and marks the holidays of the mode; every other row keeps its
// Holiday, and Nhrs is not touched. One unit of work; back on the first row.
void FillPayPeriodCalendar(platform::db::Table &calendar, const QDate &periodBegin, HolidayMode mode);

// "Fill Normal Hours": (closing - starting) x 24 rounded to one decimal as "0.0" shows it (half
// away from zero), less lunchMinutes / 60 when the employee clocks out for lunch. lunchMinutes is
// read only then; a text that is not a number is its conversion error (ClockError).
double normalHours(const QTime &starting, const QTime &closing, bool clockOutForLunch,
                   const QString &lunchMinutes);

// Nhrs = normalHours(...) on every calendar row whose day code, in capitals, ends in "M", "T",
// "W", "F" or "TH" (the Monday to Friday rows); the Saturday and Sunday rows keep theirs. An
// error comes before any row changes. One unit of work; back on the first row.
void fillNormalHours(platform::db::Table &calendar, const QTime &starting, const QTime &closing,
                     bool clockOutForLunch, const QString &lunchMinutes);

// The weekday name of the register's DOW: "Sunday", "Monday", ..., "Friday", "Saterday" (so spelt).
QString weekdayName(const QDate &date);

// The pay-sheet day field a day code names: "1M" to "5Su" the field of that name; "6M" to "6Su"
// the week-1 field of the same weekday when withWeek6, otherwise none; any other code none
// (an empty text).
QString dayField(const QString &code, bool withWeek6);

} // namespace attendance
