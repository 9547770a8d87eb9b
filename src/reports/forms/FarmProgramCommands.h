#pragma once

// The pay-sheet screen's "Korvel Boer": after "Are you sure you want to export files for Korvel
// Boer?" (OK and Cancel) it writes Periods.kb2, Workers.kb2 and Workgroups.kb2 into the payroll
// folder, each whole or not at all, shows "Exported NAME" or "Error while exporting NAME" after
// each and "Done" at the end. English whatever the interface language.
//
//   TFormbstaat::korvelBoerExport = [](TFormbstaat &) { reports::exportFarmProgramFiles(); };
//
// The data module's PERIODES, BSTAAT and WSPAN are left on their last records, as a walk through
// them leaves them; a pay-sheet record being edited is saved first, so its file holds the edit.

namespace reports {

void exportFarmProgramFiles();

} // namespace reports
