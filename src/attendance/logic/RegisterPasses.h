#pragma once

// The commands of the weekly hours register over the pay-sheet records shown (BSTAAT in its
// current order and filter): the speed fill of one day column, the resets, the overtime totals
// and the posting of the totals to the pay-sheet quantities.
//
//   attendance::fillRegisterDay(dm.Table16, 2, data::Wednesday, dialogue);   // "Fill Wednesday week2?"
//   attendance::resetRegister(dm.Table16, 0, dialogue);                       // "Reset all weeks of
//   register?"
//   attendance::computeOvertimeTotals(dm.Table16, dm.TableBSUre, attendance::OvertimeMethod::Daily,
//                                     dialogue);
//   attendance::postRegisterTotals(dm.Table16, true, QStringLiteral("9"), dialogue);
//
// Every pass is one unit of work: the progress bar from 0 to the records shown, one step a
// record, hidden at the end; the records written one by one with the grids still (the bound
// controls disabled) in one transaction, so a record that cannot be stored shows the data
// layer's error with the employee's number and leaves every record as it was. The pay sheet is
// back on its first record afterwards.

#include "attendance/logic/WeeklyRegister.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace platform::db {
class Dataset;
class Table;
} // namespace platform::db

namespace attendance {

enum class RegisterMessage
{
    Plain, // no icon
    Information,
    Warning,
    Error,
    Confirmation,
};

// The questions, messages and progress bar of the register commands. The speed-entry screen
// answers it through the user-interface seam; tests answer it from a script.
class RegisterDialogue
{
public:
    virtual ~RegisterDialogue() = default;
    // A message with OK.
    virtual void tell(RegisterMessage kind, const QString &text) = 0;
    // A question with Yes and No; true on Yes.
    virtual bool askYesNo(RegisterMessage kind, const QString &text) = 0;
    // An input box: the text typed, nothing on Cancel.
    virtual std::optional<QString> inputBox(const QString &caption, const QString &prompt,
                                            const QString &defaultText) = 0;
    // The screen's progress bar: from 0 to maximum, one step, hidden.
    virtual void showProgress(int maximum) = 0;
    virtual void stepProgress() = 0;
    virtual void hideProgress() = 0;
};

// The questions: "Fill Monday week1?" ... "Fill Sunday week5?"; "Reset all weeks of register?"
// (week 0), "Reset week 1?" ... "Reset week 8?".
QString fillQuestion(int week, int day);
QString resetQuestion(int week);

// The frame of every register pass: start (when given) runs once the bar shows, then change on
// each record shown, in edit mode, and the record is stored. True when every record was stored;
// on a failure the error is shown ("Employee 3: ..."; a ClockError of start as it is), every
// record is as before and false comes back. The silent abort of the data module's record rules
// rolls back the same way and is passed on to the caller.
bool runRegisterPass(platform::db::Table &paySheet, RegisterDialogue &dialogue,
                     const std::function<void(platform::db::Dataset &)> &change,
                     const std::function<void()> &start = {});

// The speed fill of week 1 to 5, day 0 (Monday) to 6: fillQuestion (information, Yes/No); the
// input box "Hours worked" / "Number of hours worked ?" / "0", read in the fixed format (else
// "Invalid number of hours!" and nothing changes; Cancel ends with nothing changed); then on
// every record shown the day := the value and the week's four totals blank. True when filled.
bool fillRegisterDay(platform::db::Table &paySheet, int week, int day, RegisterDialogue &dialogue);

// Week 1 to 8: resetQuestion (information, Yes/No), then the week's 11 fields blank on every
// record shown; week 0 all 88 register fields. True when reset.
bool resetRegister(platform::db::Table &paySheet, int week, RegisterDialogue &dialogue);

// "Overtime daily basis" and "Overtime after full hours": the calendar read first (before the
// bar), then on every record shown the 24 totals of weeks 1 to 6 overwritten by weekTotals;
// weeks 7 and 8 and every other field as they were. No question, no message at the end. True
// when every record was stored.
bool computeOvertimeTotals(platform::db::Table &paySheet, platform::db::Dataset &calendar,
                           OvertimeMethod method, RegisterDialogue &dialogue);

// "Post totals to paysheet and convert hrs to days?" / "... and do not convert hrs to days?".
QString postQuestion(bool convert);

// The posting of the totals of weeks 1 to 6 as they stand: postQuestion (information, Yes/No;
// No: nothing, no bar), then the bar; converting reads hoursPerDay in the regional format (0:
// "Hours per day is invalid and now took as 9" and 9 for this run; not a number: "'x' is not a
// valid floating point value", nothing written). Then on every record shown, whatever its pay
// status: Hoev1 the normal hours (divided by the factor when converting), Hoev2 the rate-1
// hours, Hoev3 the rate-2 hours, UreGewerk the week totals, each summed in week order, a blank
// total as 0, overwritten and unrounded. True when posted.
bool postRegisterTotals(platform::db::Table &paySheet, bool convert, const QString &hoursPerDay,
                        RegisterDialogue &dialogue);

// "Special calculation": the calendar read first, then on every record shown the 32 totals of
// weeks 1 to 8 overwritten by specialWeekTotals. No question, no message. True when stored.
bool computeSpecialTotals(platform::db::Table &paySheet, platform::db::Dataset &calendar,
                          RegisterDialogue &dialogue);

// "Add week6 Special Calc": on every record shown week 1's four totals raised by
// weekOneSpecialAddition (a blank total as 0), again at each run. No question, no message.
bool addWeekOneSpecial(platform::db::Table &paySheet, platform::db::Dataset &calendar,
                       RegisterDialogue &dialogue);

// The attendance-bonus days of a record's day hours (weeks 1 to 8, Monday to Sunday): a week is
// full when each of Monday to Friday holds more than 6 hours; its Saturday then counts at 6 hours
// or more. 5 a full week plus the Saturdays that count.
int attendanceDays(const std::array<std::array<double, 7>, 8> &hours);

// "Special Post": the convert question (information, Yes/No), the bar, the factor as in
// postRegisterTotals; then on every record shown the daily-rate layout from the totals of weeks
// 1 to 8 as they stand: the ten descriptions; Hoev1 the normal hours / factor, Hoev2 0, Hoev6
// the rate-1 and Hoev7 the rate-2 hours, UreGewerk the week totals, Hoev5 the Saturday hours / 9
// (unrounded); Tarief2 = Tarief1 - Tarief3, Tarief6 = Tarief2 / 9 x 1.5, Tarief7 = Tarief2 / 9
// x 2, Tarief5 = Tarief1 x 1.5 (to ten-thousandths, ties to even); Hoev10 the attendanceDays,
// Tarief10 5.00, Bedrag9 the days x 5.00. The record rules move Bal7 with Bedrag9. True when
// posted.
bool specialPost(platform::db::Table &paySheet, const QString &hoursPerDay, RegisterDialogue &dialogue);

// The lunch question "Bring into account - unpaid lunch hours ? " (warning, Yes/No) and the input
// box "Specify the lunch time in minutes per day" / "Lunch time in minutes per day" (empty;
// Cancel ends), read in the regional format (else the error "\"x\" is not a valid integer
// value", nothing changed); then on every record shown W1N ... W5N each lowered by minutes / 60
// for every day of its week with 5 hours or more. True when stored.
bool deductLunch(platform::db::Table &paySheet, RegisterDialogue &dialogue);

// "Fill column with normal working hrs": hoursPerDay in the fixed format (else "Die deeltal bevat
// nie 'n geldige waarde nie!"), the confirmation "Maak die \"Uregewerk\" kolom gelyk aan normale
// ure alleen ?" (Yes/No), then UreGewerk := Hoev1 x factor on every record shown, with no bar.
// True when stored.
bool fillHoursWorked(platform::db::Table &paySheet, const QString &hoursPerDay, RegisterDialogue &dialogue);

} // namespace attendance
