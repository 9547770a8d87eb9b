#pragma once

// The hours of the attendance register's days and their totals on the pay sheet: each day split
// into normal hours worked (WHrs), overtime (OT1), double time (OT2) and holiday hours paid but
// not worked (HHrs); the day totals and period sums carried into the pay sheet; and the overtime
// once the full hours of the pay period are worked.
//
//   const attendance::HoursRule rule = attendance::hoursRule(false, "60", "5", 30);   // may throw
//   attendance::SplitDays(dm, rule, progress);                       // every employee shown
//   attendance::PostDayTotals(dm, settings.holidaySeparate, 5, progress);
//   attendance::RecalcOvertime(dm.Table16, attendance::settingNumber("45"));
//
// Each command writes in one unit of work: an error leaves every row and record as it was and
// names the employee. Nothing is rounded.

#include <QString>

#include <optional>
#include <vector>

class TFormdata;

namespace platform::db {
class Table;
}

namespace attendance {

class ClockProgress;

struct DayHours
{
    double WHrs = 0, OT1 = 0, OT2 = 0, HHrs = 0;
};

// One day: normal := NHrs - L/60 when NHrs > M, worked := Ure - L/60 when Ure > M (each tested
// apart, strictly, before any deduction). A holiday pays worked as OT2 and, when worked is less
// than normal, the rest as HHrs. Otherwise worked up to normal is WHrs; an excess above A/60 is
// OT1 in full and one up to A/60 is not paid. L and A in minutes, M in hours.
DayHours splitDay(double NHrs, double Ure, bool holiday, double L, double M, double A);

// The lunch minutes L, the threshold M and the allowance A of splitDay.
struct HoursRule
{
    double lunchMinutes = 0;
    double lunchThresholdHours = 0;
    double allowanceMinutes = 0;
};

// A setting's text as a number in the regional format; its conversion error (ClockError) when
// it is none.
double settingNumber(const QString &text);

// The allowance's text as a number in the regional format, none when it is not a number; and
// the message then shown: "\"x\" is not a valid integer value".
std::optional<double> allowanceNumber(const QString &text);
QString notAnIntegerValue(const QString &text);

// The rule of the hours commands, every text converted before anything is written: L is 0 when
// the employee clocks out for lunch (its text then not read); a text that is not a number is its
// conversion error (ClockError).
HoursRule hoursRule(bool clockOutForLunch, const QString &lunchMinutes, const QString &lunchThreshold,
                    double allowanceMinutes);

// Which pay-sheet records a command works on: every one the pay sheet's filter lets through,
// from the first, the pay sheet back on its first record afterwards; or the current one alone,
// which stays current.
enum class Employees
{
    Shown,
    Current,
};

// Every register row of the employees (dm.TableRegister, the current employee's rows in date
// order): splitDay of its NHrs, Ure and Holiday, the four figures written in the order WHrs,
// OT1, OT2, HHrs. The progress runs from 0 to the records shown, a step an employee, and back
// at 0 at the end.
void SplitDays(TFormdata &dm, const HoursRule &rule, ClockProgress &progress,
               Employees employees = Employees::Shown);

// The sums of one employee's register rows as the pay sheet receives them.
struct ClockDay
{
    QString dagno;
    double NHrs = 0, WHrs = 0, OT1 = 0, OT2 = 0, HHrs = 0;
};
struct DayTotals
{
    // The pay-sheet day field each row names (dayField, week 6 into week 1) and its total
    // WHrs + OT1 + OT2 + HHrs, in row order: a later row of the same field overwrites.
    std::vector<std::pair<QString, double>> days;
    double worked = 0, overtime = 0, doubleTime = 0, holidayWorked = 0, holidayHours = 0;
    double hoursWorked = 0; // UreGewerk: every sum, each hour once
};
// In the separate mode OT2 of a row with OT2 > 0 and NHrs > 0 is holiday work, not double time.
DayTotals dayTotals(const std::vector<ClockDay> &rows, bool separate);

// The day totals into the pay sheet: for each employee the day fields its rows name, Hoev1 =
// worked + holiday hours, Hoev2 = overtime, Hoev3 = double time; in the separate mode the
// holiday account's quantity (account 3 to 10, Hoev3 overwritten for 3) = 2 x holiday worked +
// holiday hours; UreGewerk. An employee without rows gets 0 and keeps the day fields. The
// progress as SplitDays'.
void PostDayTotals(TFormdata &dm, bool separate, int account, ClockProgress &progress,
                   Employees employees = Employees::Shown);

// Overtime after the full hours F of the pay period: on every record the filter lets through
// with T = Hoev1 + Hoev2 > 0, Hoev1 = min(T, F) and Hoev2 = T - Hoev1. Back on the first record.
void RecalcOvertime(platform::db::Table &paySheet, double fullHours);

} // namespace attendance
