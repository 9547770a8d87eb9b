#pragma once

// The hand-kept attendance register: the week template (RegWeek.db), the period calendar
// (RegPeriode.db), one register row per employee per date (RegInlees.db) with up to three start
// and end times and the day's leave, the hours of a row at the day's rates, and the carries of
// the period's hours and leave into the pay sheet (BSTAAT, through a table object of its own).
// Each command writes in one unit of work: an error leaves every table it writes as it was.

#include "data/logic/PeriodDates.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <array>
#include <functional>
#include <optional>

namespace platform::db {
class Dataset;
class Table;
} // namespace platform::db

namespace attendance {

// "Sondag" .. "Saterdag".
QString afrikaansWeekday(const QDate &date);

// The week template's seven rows, Sunday first, when it is empty.
void seedWeekTemplate(platform::db::Table &week);

// The normal hours of a template weekday: -1 for "Sondag" or "Sunday" (any case), else the hours
// of its two shifts, a shift counted only with both its times and never past midnight.
double weekdayNorm(const QString &dag, std::optional<QTime> begin1, std::optional<QTime> end1,
                   std::optional<QTime> begin2, std::optional<QTime> end2);
// The calculated Norm of the week template.
void addWeekNorm(platform::db::Table &week);

// The day of a register row.
struct RegisterDay
{
    QDate date;
    std::array<std::optional<QTime>, 3> begin{}, end{};
    double normal = 0; // Normale Ure; -1 a Sunday or public holiday
    double bv = 0, ov = 0, sv = 0, mv = 0;
};

// The hours of a day at its rates; 0 where the day has none.
struct RegisterHours
{
    double worked = 0;    // UreGewerk, "Gewerk"
    double hourly = 0;    // Oortyd0, "Uurloon"
    double overtime = 0;  // "Oortyd 1", "Oortyd"
    double doubled = 0;   // "Oortyd 2", "UurX2"
    double doubleDay = 0; // Oortyd3, "DagX2"
    double absent = 0;    // ASV
};

// hoursPerDay is the average normal working day U.
RegisterHours registerHours(const RegisterDay &day, double hoursPerDay);
RegisterDay registerDay(platform::db::Dataset &row);

// The calculated fields UreGewerk, Oortyd0, "Oortyd 1", "Oortyd 2", Oortyd3 and ASV of the
// register, with U read when a row is read; a result of 0 is left empty.
void addRegisterHours(platform::db::Table &reg, std::function<double()> hoursPerDay);

// The hours-per-day text as a number in the regional format; nullopt when it is none.
std::optional<double> registerHoursPerDay(const QString &text);

// "Voer huidige periode in": the calendar rebuilt for the dates, each with its Afrikaans weekday
// and the normal hours and non-midnight times of the template rows of that weekday's name. The
// first date is always written.
void fillRegisterCalendar(platform::db::Table &calendar, platform::db::Table &week,
                          const data::PeriodDates &period);

// "Skep register vir elk volgens periode opstelling": for every pay-sheet record, its register rows
// replaced by one per calendar date (empty times as 00:00). Rows of other numbers are left.
void createRegisters(platform::db::Table &reg, platform::db::Table &paySheet, platform::db::Table &calendar);

// "Dra oor na betaalstate": Hoev1, Hoev2, Hoev3, Hoev5 and UreGewerk of every pay-sheet record,
// the rounded sums of its rows' hours (0 without rows).
void carryRegisterHours(platform::db::Table &paySheet, platform::db::Table &reg, double hoursPerDay);

// "Dra oor na verlof by SPOED": Afwesig, BV, OV, SV, MV of every pay-sheet record, the sums of its
// rows' ASV and leave (in days of hoursPerDay when toDays), and Opmerking "/" and each remark.
void carryRegisterLeave(platform::db::Table &paySheet, platform::db::Table &reg, double hoursPerDay,
                        bool toDays);

// "Reset" on "Verlof": BV, OV, SV, MV and Opmerking of the register rows of every pay-sheet
// employee emptied.
void clearRegisterLeave(platform::db::Table &paySheet, platform::db::Table &reg);

} // namespace attendance
