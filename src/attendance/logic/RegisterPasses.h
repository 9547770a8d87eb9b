#pragma once

// The commands of the weekly hours register over the pay-sheet records shown (BSTAAT in its
// current order and filter): the speed fill of one day column and the resets.
//
//   attendance::fillRegisterDay(dm.Table16, 2, data::Wednesday, dialogue);   // "Fill Wednesday week2?"
//   attendance::resetRegister(dm.Table16, 0, dialogue);                       // "Reset all weeks of
//   register?"
//
// Every pass is one unit of work: the progress bar from 0 to the records shown, one step a
// record, hidden at the end; the records written one by one with the grids still (the bound
// controls disabled) in one transaction, so a record that cannot be stored shows the data
// layer's error with the employee's number and leaves every record as it was. The pay sheet is
// back on its first record afterwards.

#include <QString>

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

// The frame of every register pass: change runs on each record shown, in edit mode, and the
// record is stored. True when every record was stored; on a failure the error is shown
// ("Employee 3: ..."), every record is as before and false comes back. The silent abort of the
// data module's record rules rolls back the same way and is passed on to the caller.
bool runRegisterPass(platform::db::Table &paySheet, RegisterDialogue &dialogue,
                     const std::function<void(platform::db::Dataset &)> &change);

// The speed fill of week 1 to 5, day 0 (Monday) to 6: fillQuestion (information, Yes/No); the
// input box "Hours worked" / "Number of hours worked ?" / "0", read in the fixed format (else
// "Invalid number of hours!" and nothing changes; Cancel ends with nothing changed); then on
// every record shown the day := the value and the week's four totals blank. True when filled.
bool fillRegisterDay(platform::db::Table &paySheet, int week, int day, RegisterDialogue &dialogue);

// Week 1 to 8: resetQuestion (information, Yes/No), then the week's 11 fields blank on every
// record shown; week 0 all 88 register fields. True when reset.
bool resetRegister(platform::db::Table &paySheet, int week, RegisterDialogue &dialogue);

} // namespace attendance
