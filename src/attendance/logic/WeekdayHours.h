#pragma once

// The hours-per-weekday register: the weekday set-up (UreOpstel.DB, Monday to Sunday), one week
// per employee in Ure.DB, the week split into normal, overtime and holiday hours, and the posts of
// the week into the pay sheet (BSTAAT) and the leave file (LEAVE). Each command writes in one unit
// of work: an error leaves every table it writes as it was.

#include <QString>

#include <array>
#include <optional>

class TFormdata;

namespace platform::db {
class Dataset;
class Table;
} // namespace platform::db

namespace attendance {

// Monday first, Sunday last.
using WeekHours = std::array<double, 7>;

struct WeekdaySetup
{
    WeekHours normal{};
    std::array<bool, 7> holiday{};
};

// The seven set-up rows in their stored order; a ClockError "Die opstelling moet presies sewe dae
// hê." when there are more or fewer.
WeekdaySetup readWeekdaySetup(platform::db::Dataset &setup);

struct WeekSplit
{
    double normal = 0, overtime = 0, holiday = 0, absent = 0; // N, O1, O2, ASV
};

// A holiday weekday's hours are holiday hours; another's count as normal up to its normal hours
// and as overtime above. Absence is the normal hours of the weekdays that are not holidays less
// the normal hours worked, never below 0.
WeekSplit splitWeek(const WeekHours &worked, const WeekdaySetup &setup);

// "Reset": Ure.DB emptied, then one row per pay-sheet record in key order (every record, whatever
// the pay sheet's filter) with No, Naam and the set-up's normal hours Monday to Sunday.
void resetWeek(platform::db::Table &ure, platform::db::Dataset &setup, platform::db::Table &paySheet);

// "Verwerk": N, O1, O2 and ASV of every Ure.DB row from its day hours (empty: 0).
void processWeek(platform::db::Table &ure, platform::db::Dataset &setup);

// The answer to "Gemiddelde ure per dag": the divisor, a whole number of at least 1, or the
// message to show.
struct HoursPerDay
{
    int divisor = 0;
    QString refusal; // empty when the divisor holds
};
HoursPerDay readHoursPerDay(const QString &answer);

enum class WeekPost
{
    TotalsReplace,
    TotalsAdd,
    Days
};

// The week of every Ure.DB row in key order into the employee's pay-sheet record (Table16, found
// by Nommer whatever the filter; none: the pay sheet left alone for the row): Hoev1 to Hoev3 set
// to or added with N, O1, O2, or the seven day fields of week 1 to 5; and, when the row has leave
// hours, a LEAVE row (Table34) of those hours divided by hoursPerDay, dated by the company's
// current period (Tablemagt). BSTAAT and LEAVE in one unit of work.
void postWeek(TFormdata &dm, platform::db::Table &ure, WeekPost post, int hoursPerDay, int week = 0);

} // namespace attendance
