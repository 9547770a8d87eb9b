#pragma once

// The summary of earnings of the Excel export window: each employee's ten earning amounts, ten
// quantities and hours totalled over the paid posted pay sheets (BSTAAT1) of a range of periods,
// kept in PaySummary.dat of the payroll folder and written to the workbook "Summary of Earnings".
//
//   const QString path = reports::exportEarningsSummary(*Formdata, {first, last},
//                                                       {payrollName, companyName}, progress);
//   platform::sheet::openInSpreadsheet(path, &reason);
//
// PaySummary.dat holds one record of 223 bytes (little-endian, no padding) for each employee
// number from 1 to the highest of the paid records of every period:
//   0    int32       the employee number
//   4    10 doubles  the totals of Hoev1 to Hoev10, each quantity rounded to four decimals
//   84   double      the total of UreGewerk
//   92   10 int64    the totals of Bedr1 to Bedr10 in ten-thousandths
//   172  byte + 50   the length (0 to 50) and the Windows-1252 bytes of Naam of the latest record
// A number without a paid record in the range keeps zeros and an empty name. Row 1 of the sheet
// names the payroll, the company and the periods, row 2 holds the headers, and from row 3 each
// number with a name has its row, in ascending order.

#include "reports/logic/ReportCriteria.h"
#include "reports/logic/SheetExport.h"

#include <QString>

class TFormdata;

namespace reports {

inline const QString EarningsSummarySheet = QStringLiteral("Summary of Earnings");
inline const QString PaySummaryFile = QStringLiteral("PaySummary.dat");
constexpr int PaySummaryRecordSize = 223;

// Reads the history through the data module's TableExportBS1, which must be open, writes
// PaySummary.dat whole (under a temporary name, renamed over the earlier one) and the workbook,
// and gives the workbook's path. History records of an employee number below 1 have no record and
// count nowhere. A failure throws, and leaves no workbook and PaySummary.dat as it was.
QString exportEarningsSummary(TFormdata &dm, PeriodRange periods, const ExportTitle &title,
                              ExportProgress &progress);

} // namespace reports
