#pragma once

// The resets of the first clock screen: the attendance register of one employee or of every
// employee the pay sheet shows, and all clock data. Each asks nothing (the screen asks first)
// and writes in one unit of work: an error leaves every table as it was and names the employee.

#include "data/logic/PeriodDates.h"

#include <QString>

class TFormdata;

namespace platform::db {
class Dataset;
class Table;
} // namespace platform::db

namespace attendance {

class ClockProgress;

// The current pay-sheet employee (Table16): the day fields 1M to 5Su and the week totals W1tot,
// W1N, W1O1, W1O2 to W5tot, W5N, W5O1, W5O2 emptied and the record posted; the employee's punch
// detail (Tableklokdetail) and register rows (TableRegister) deleted, whatever filter they show; then one
// register row per day of the period, in date order, with Date, DOW (weekdayName), and Dagno, NHrs and
// Holiday of the calendar (TableBSUre) row of that date. A date without a calendar row takes the values of
// the last earlier date that had one; before any had, an empty code, 0 hours and no holiday.
void ResetWorkerRegister(TFormdata &dm, const data::PeriodDates &period);

// Every pay-sheet record the pay sheet's filter lets through, from the first: the day fields and
// totals emptied, the progress stepped once a record (its maximum the record count); then the
// progress back at 0 and ResetWorkerRegister for each. Back on the first record.
void ResetAllRegisters(TFormdata &dm, const data::PeriodDates &period, ClockProgress &progress);
// The same within a unit of work the caller holds over the pay sheet, register and punch detail.
void resetAllRegistersWithin(TFormdata &dm, const data::PeriodDates &period, ClockProgress &progress);

// The current pay-sheet record's day fields and week totals emptied and the record posted.
void emptyDayGrid(platform::db::Dataset &paySheet);
// "Reset Spoed ure": emptyDayGrid on every record the pay sheet's filter lets through, from the
// first, the progress stepped once a record (its maximum the record count); one unit of work.
// Back on the first record.
void ResetDayGrid(platform::db::Table &paySheet, ClockProgress &progress);

// "Reset all data": every record of the home folder's punch table Data.db (every payroll's
// punches), and of register.db and Klokdetail.db of the open payroll, deleted through the table
// engine, each table in one unit, its layout and indexes kept (also while another workstation
// has it open); the progress stepped once a table, its maximum 3, and back at 0 at the end.
void ResetClockData(TFormdata &dm, const QString &homeFolder, ClockProgress &progress);

} // namespace attendance
