#pragma once

// What the speed entry's file commands (day-hour import, exports, name-list upload) ask and
// show. The screen answers through the user-interface seam; tests script and record it.

#include <QString>

#include <optional>

namespace paysheet {

class SpeedFileDialogue
{
public:
    virtual ~SpeedFileDialogue() = default;
    // The file dialog: filter as platform::ui::FileQuestion takes it; nothing when cancelled.
    virtual std::optional<QString> openFileName(const QString &filter) = 0;
    virtual void message(const QString &text) = 0; // a message box with OK
    virtual void error(const QString &text) = 0;   // an error box with OK
};

} // namespace paysheet
