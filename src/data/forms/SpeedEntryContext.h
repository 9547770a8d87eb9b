#pragma once

// What the speed-entry screen offers the attendance commands it carries (the weekly hours
// register's menu), so that they reach the screen without including it. The screen hands itself
// to its hook once it is built.

#include <QString>

class QMenu;
class QWidget;

namespace platform::ui {
class ProgressBar;
}

namespace data {

class SpeedEntryContext
{
public:
    virtual ~SpeedEntryContext() = default;

    // The speed-entry window, parent of what the commands show.
    virtual QWidget *window() = 0;
    // The register pages' right-click menu (PopupMenu4) and its "Export to Excel" submenu.
    virtual QMenu *registerMenu() = 0;
    virtual QMenu *registerExportMenu() = 0;
    // The quantities page's "ETI Hrs - column" submenu.
    virtual QMenu *etiHoursMenu() = 0;
    // The text of "Hours per day : conversion factor" as typed now.
    virtual QString hoursPerDayText() const = 0;
    // The screen's progress bar, hidden until a command shows it.
    virtual platform::ui::ProgressBar *progressBar() = 0;
    // Every grid over the pay sheet reads its records again.
    virtual void reloadPaySheetGrids() = 0;

protected:
    SpeedEntryContext() = default;
    SpeedEntryContext(const SpeedEntryContext &) = default;
    SpeedEntryContext &operator=(const SpeedEntryContext &) = default;
};

} // namespace data
