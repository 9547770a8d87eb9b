#pragma once

// The questions, messages and progress bar of the speed-entry passes. The passes ask and tell
// through this; the speed-entry screen answers it through the house's user-interface seam, and
// tests answer it from a script.

#include <QString>

#include <functional>
#include <utility>

namespace paysheet {

enum class SpeedMessage
{
    Plain, // no icon (ShowMessage)
    Information,
    Warning,
    Error,
    Confirmation,
};

class SpeedEntryDialogue
{
public:
    virtual ~SpeedEntryDialogue() = default;
    // A message with OK.
    virtual void tell(SpeedMessage kind, const QString &text) = 0;
    // A question with Yes and No; true on Yes.
    virtual bool askYesNo(SpeedMessage kind, const QString &text) = 0;
    // An input box: the text typed, or defaultText on Cancel.
    virtual QString inputBox(const QString &caption, const QString &prompt, const QString &defaultText) = 0;
    // The screen's progress bar: shown from 0 to maximum, one step, hidden. Nothing by default.
    virtual void showProgress(int maximum) { static_cast<void>(maximum); }
    virtual void stepProgress() {}
    virtual void hideProgress() {}
};

} // namespace paysheet
