#pragma once

// The current incentive list of the Excel export window: every paid employee of the current pay
// sheet (BSTAAT) with the incentive on it and his personal details from the employee master
// (AANSTEL), in the workbook "Current ETI" of the payroll folder.
//
//   const QString path = reports::exportCurrentEti(folder, progress);
//   platform::sheet::openInSpreadsheet(path, &reason);
//
// Row 1 holds the headers. The pay-sheet record in place n, in employee-number order, goes to
// row n + 1 when its Betaal is "Betaal" (exactly); the row of any other record stays empty. A
// paid employee without a master record has empty texts, a tax number of 0 and no dates.

#include "reports/logic/SheetExport.h"

#include <QString>

namespace reports {

inline const QString CurrentEtiSheet = QStringLiteral("Current ETI");

// Reads the pay sheet and the employee master of the folder once each, writes the workbook and
// gives its path; the bar runs from the first place (1) to the number of pay-sheet records, at
// the place of each paid record. A failure throws, and leaves no workbook.
QString exportCurrentEti(const QString &folder, ExportProgress &progress);

} // namespace reports
