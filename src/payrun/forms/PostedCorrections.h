#pragma once

// The pay-sheet screen's commands that correct posted periods, over the data module's tables.
// The screen runs them through its hooks.

class QLabel;

namespace data {
class PaySheetContext;
}

namespace platform::ui {
class DbGrid;
}

namespace payrun {

// 'Wysig "opdateer" status.': the posted mark of the current period, at access level 5 only.
void toggleUpdateStatus();
// "Wysig syfers reeds gepos": the right access code makes the period grid editable and white.
void changePostedFigures(platform::ui::DbGrid &periodGrid);
// The period grid editable and white, as the right code leaves it.
void unlockPeriodGrid(platform::ui::DbGrid &periodGrid);
// "Rebuild History from Paysheets": the selected period's history from its posted pay sheets,
// on the screen's progress bar with status the screen's status text.
void rebuildHistoryFromPaysheets(data::PaySheetContext &screen, QLabel *status);
// "Pos belasting verskille alleenlik na die transaksie lêer": the income-tax line of the pay
// sheet posted on its own.
void postTaxDifferencesOnly();

} // namespace payrun
