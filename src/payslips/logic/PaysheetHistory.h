#pragma once

// The pay-sheet history browser over the posted pay sheets: the filter of its three boxes, its
// report dates and the export file.

#include "payslips/logic/PreviousPayslips.h"

#include "platform/db/Filter.h"

#include <QString>

#include <optional>

namespace platform::db {
class Dataset;
}

namespace payslips {

// The three boxes and what goes with each.
struct HistoryChoice
{
    bool period = false;
    int periode = 0; // FIRMA.BPeriode
    bool employee = false;
    QString employeeText = {}; // as typed
    bool workGroup = false;
    QString workGroupText = {}; // FIRMA.BWspan
};

// The filter: period, employee and work group (trimmed) joined by AND; none ticked selects every
// record. An employee number that is not a whole number gives no filter and sets `error` to
// "'x' is not a valid integer value".
std::optional<platform::db::Filter> historyFilter(const HistoryChoice &choice, QString *error = nullptr);

// "Datums": the first period's Begindatum to the last period's Einddatum, in PERIODES' order,
// read without moving it; empty dates when it has no record.
PeriodDates allPeriodDates(platform::db::Dataset &periodes);

// Paysheet_Export.csv in the payroll folder.
QString paysheetExportPath(const QString &payrollFolder);

// The export over the posted pay sheets as shown (filter included), from the first record to the
// last: Windows-1252, CR LF, a name holding a comma quoted. Throws IoError when it cannot write.
void writePaysheetExport(platform::db::Dataset &posted, const QString &path);

} // namespace payslips
