#pragma once

// The IN and OUT statuses of the punch table's punches, the double clockings of the punch
// table and of the attendance register, and the clock numbers made from employee numbers.
// Each command writes in one unit of work: an error leaves every row as it was and names the
// punch or employee it stopped at.

#include "attendance/logic/ClockSettings.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

#include <optional>
#include <vector>

class TFormdata;

namespace platform::db {
class Dataset;
class Table;
} // namespace platform::db

namespace attendance {

class ClockProgress;

// The status of a punch at this time of day: the windows tested first IN, second IN, second
// OUT, first OUT, bounds included, the last holding the time winning ("IN" or "OUT"); in none
// the status it has.
QString statusByTimeSlots(const QTime &time, const TimeSlots &windows, const QString &status);

// Every punch the table's filter shows, in its order: statusByTimeSlots of its time, the
// progress stepped once a punch. Back on the first punch.
void SetStatusByTimeSlots(platform::db::Table &punches, const TimeSlots &windows, ClockProgress &progress);

// The names of the pay-sheet records its filter shows (empty names left out); the punches of
// those names, in the punch table's order over every date, get IN, OUT, IN ... one run a name,
// in one walk of the whole table. The punch table is left unfiltered on its first punch, the
// pay sheet on its first record.
void EnterStatusChronologically(platform::db::Table &punches, platform::db::Dataset &paySheet);

// "IN" for "OUT" and "OUT" for "IN"; every other status as it is.
QString swappedStatus(const QString &status);
// The current punch's status swapped.
void ChangeCurrentStatus(platform::db::Table &punches);
// The statuses of the current punch and of every later punch of its Naam (the table's order,
// every punch) swapped; the table left unfiltered on that punch.
void ChangeFollowingStatuses(platform::db::Table &punches);

// A punch as the double-clocking walk sees it.
struct PunchStamp
{
    QString magneetnr;
    std::optional<qint64> seconds; // date and time in whole seconds; none without both
};

// Which of the punches, in order, are double clockings of a window (seconds): a punch of another
// number than the reference becomes the reference; one of the same number less than the window
// after it (or dated before it) is a double, the punch after it becoming the reference unseen;
// else it becomes the reference. A punch without a date or time is never a double and becomes
// the reference; a punch after such a reference is none either.
std::vector<bool> doubleClockings(const std::vector<PunchStamp> &punches, double windowSeconds);

// The minutes of "Time for removal of Double Clockings" as a number; the conversion error when
// it is none.
double doubleClockingMinutes(const QString &text);

// The double clockings of the punches the table's filter shows, deleted, the progress stepped
// once a punch and back at 0; the controls still while it runs. Returns how many were deleted.
int RemoveDoubleClockings(platform::db::Table &punches, double windowMinutes, ClockProgress &progress);

// Of ten times of a register row, those equal to the time before them emptied, compared as
// given; empty ones stay empty. True when one was emptied.
bool removeRepeatedTimes(std::vector<QVariant> &times);

// The rows the register shows (one employee's): the repeated IN times and, apart, the repeated
// OUT times emptied, each row changed posted.
void removeRepeatedTimesOfRows(platform::db::Table &reg);

// Every register row of every employee the pay sheet's filter shows: the repeated IN times and,
// apart, the repeated OUT times emptied. The pay sheet back on its first record.
void RemoveRegisterDoubles(TFormdata &dm);

// Every pay-sheet record (the caller removes the filter first): Magneetnr the employee number
// without leading zeros; the progress stepped once a record. Back on the first record.
void AutocreateClockNumbers(platform::db::Table &paySheet, ClockProgress &progress);

} // namespace attendance
