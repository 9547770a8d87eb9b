#pragma once

// Brings the employees' engagement dates in the master file up to date from their last
// employment row and clears their incentive mark; run each time the pay sheet is shown.

namespace platform::db {
class Dataset;
}

namespace paysheet {

// For every pay-sheet record: the linked master record (master follows paySheet, terminations
// follows master) takes `Datum indiens` from the Indiensdatum of its last termination row, and
// an ETI mark "X" is cleared. An employee without a termination row, or whose last row has no
// engagement date, keeps the date; one without a master record is passed over. Records are
// stored only when they change; an error stops the pass and what is stored stays.
void syncEngagementDates(platform::db::Dataset &paySheet, platform::db::Dataset &master,
                         platform::db::Dataset &terminations);

} // namespace paysheet
