#pragma once

// The pay sheet's bulk tools for hours and tariffs: each walks every record of the pay sheet from
// the first to the last, edits and posts it by itself; step, when given, runs once per record.

#include <QString>

#include <functional>
#include <optional>

namespace platform::db {
class Dataset;
}

namespace paysheet {

using Step = std::function<void()>;

// The "Deeltal" as typed, read whole as a number with the regional decimal separator; nothing
// for 0 or a text that is no number.
std::optional<double> hoursPerDay(const QString &deeltal);

// Hoev1 divided by the divisor, rounded to cents; back on the first record.
void hoursToDays(platform::db::Dataset &paySheet, double divisor, const Step &step = {});

// Hours and minutes written as a decimal (10.15 for 10 h 15 min) as decimal hours, rounded to
// cents; minutes of 60 and more are taken as they stand and a negative quantity keeps its whole
// part.
double decimalHours(double hoursDotMinutes);
// Hoev1 of every record through decimalHours; back on the first record.
void hoursDotMinutesToDecimal(platform::db::Dataset &paySheet, const Step &step = {});

// The day fields of week 1 to 5 ("1M" ... "1Su" for week 1) from a weekly hours list (Ma ... So),
// found by the employee number on the list's index "numeries". A record without a list row keeps
// its hours. The pay sheet is left on its last record.
void copyWeekHours(platform::db::Dataset &paySheet, platform::db::Dataset &week, int weekNo,
                   const Step &step = {});

// Tarief1 into the master's Uurtarief and Hoev1 into its Werksure, for every pay-sheet record whose
// linked master record (the current record of master) has the same Nommer.
void postTariffsToMaster(platform::db::Dataset &paySheet, platform::db::Dataset &master,
                         const Step &step = {});

} // namespace paysheet
