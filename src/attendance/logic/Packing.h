#pragma once

// Packing the punches of the pay period into the attendance register: each employee's punches
// placed into the IN and OUT slots of his register row of their day and recorded in the punch
// detail, then the register's day hours and the punch counts into the pay sheet, then the
// repeated times of the register emptied. The slots hold the time of day (the first clock
// screen) or the full date and time (the second).
//
//   attendance::PackingRun run;
//   run.start = period.begin;
//   run.period = period;
//   run.counts = {true, false, false, false}; // "Use" of Qty5 to Qty8
//   attendance::PackPunches(dm, dm.TableRegister, punches, run, progress);
//
// The run reads the punch table once: its punches grouped by clock number, each employee given
// those of his two numbers in the table's order. A second run over the same punches packs none
// of them twice: a punch the punch detail already records for the employee adds no detail row,
// and one whose time its slots already hold takes no slot. It writes the pay sheet, the register and the
// punch detail in one unit of work of the payroll folder: an error names the employee and leaves
// the three tables as they were before the run.

#include "attendance/logic/ClockWork.h"

#include "data/logic/PeriodDates.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QTime>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class TFormdata;

namespace platform::db {
class Table;
}

namespace attendance {

// What a slot holds: the time of day (register.db) or the date and time (Register2).
enum class SlotKind
{
    TimeOfDay,
    DateAndTime,
};

// The time an overnight OUT closes the day before with (0.9996 of a day), and the day's opening.
inline const QTime kOvernightClose(23, 59, 25, 440);
inline const QTime kMidnightOpen(0, 0, 0);

// One register row as the packing changes it: ten IN and ten OUT slots, each empty (a null
// value) or a QTime or QDateTime by the kind.
struct RegisterDay
{
    QDate date;
    std::array<QVariant, 10> in, out;
    bool changed = false;
};

bool slotFilled(const QVariant &slot);

// Places one punch of the employee, dated within the period, into his days (in date order):
// false when no day has its date (the punch leaves no trace). "IN" takes the first slot whose IN
// and OUT are both empty; "OUT" the first empty OUT, with or without an IN; with ten slots taken
// the punch is not placed (still true). An "OUT" on a day whose In0 is empty that is not his
// first day closes the first open slot (IN, no OUT) of the day before: of the time of day at
// 23:59:25.440, the day then opened at 00:00:00 and the OUT placed as above; of the date and time
// at the punch's moment, which is then placed. Every other status fills no slot. Stored values
// never move. A punch whose time a slot of its kind already holds (an OUT of the date and time
// also on the day before) was packed before: it is not placed again.
bool placePunch(std::vector<RegisterDay> &days, const QDate &date, const QTime &time, const QString &status,
                SlotKind kind);

// The progress of a run: each pass sets its maximum and first position, then steps.
class PackingProgress : public ClockProgress
{
public:
    virtual void startAt(int maximum, int position) = 0;
};

struct PackingRun
{
    QDate start;              // punches dated from this day on
    data::PeriodDates period; // and within the period
    SlotKind slotKind = SlotKind::TimeOfDay;
    bool week6 = true; // the day hours of week-6 rows into the week-1 fields
    // "Use" of Qty5 to Qty8: the counts of "BO5", "BI6", "OI7", "OO8" into Hoev5 to Hoev8.
    std::array<bool, 4> counts{};
    bool cleanUp = true;     // the repeated times emptied at the end
    bool stepCleanUp = true; // the progress stepped during the clean-up
    int progressHead = 0;    // the packing's progress runs from head + 1 to records + head
    // Before the packing, in the same unit of work: the day fields and week totals of these
    // pay-sheet employees emptied (their numbers), and the registers reset.
    std::optional<QSet<int>> resetDayGrid;
    int dayGridRecords = 0; // the progress maximum of that reset
    std::function<void()> resetRegisters;
};

// The run over every pay-sheet record the pay sheet's filter lets through (dm.Table16, from the
// first; reg and dm.Tableklokdetail its details), with the punches `punches` shows (index
// Tydorder). Back on the first record.
void PackPunches(TFormdata &dm, platform::db::Table &reg, platform::db::Table &punches, const PackingRun &run,
                 PackingProgress &progress);

// The pay-sheet numbers of the records the pay sheet's filter lets through, and their count.
QSet<int> shownEmployees(platform::db::Table &paySheet);

// "Trim": every punch the table shows dated before the period's first or after its last day
// deleted, one unit of work of its folder, the progress stepped once a punch; back on the first
// punch, the progress at 0. Returns how many were deleted.
int TrimClockData(platform::db::Table &punches, const data::PeriodDates &period, ClockProgress &progress);

// "Clear": the twenty slots of the register rows dated from .. to (both included) of every
// employee the pay sheet's filter lets through emptied, one unit of work; the hours, the day
// codes, the punch detail and the pay sheet kept. Back on the first record.
void ClearAttendance(TFormdata &dm, const QDate &from, const QDate &to);

} // namespace attendance
