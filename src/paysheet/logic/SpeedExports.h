#pragma once

// The six CSV exports of the speed entry's grids: a title line, a header line and one line per
// pay-sheet record shown, in the pay sheet's current order and filter; the file in the payroll
// folder, replaced whole, then opened in the spreadsheet program.
//
//   paysheet::runSpeedExport(paysheet::SpeedExport::Tariffs, dm.payrollFolder(), dm.Table16,
//                            &dm.Table12, titlesOfTheTariffColumns, dialogue);
//
// Windows-1252, CR LF; a cell holding a comma, a quote or a line break is quoted; numbers with
// "." whatever the regional settings; an empty field is an empty cell.

#include <QString>
#include <QStringList>

namespace platform::db {
class Dataset;
}

namespace paysheet {

class SpeedFileDialogue;

enum class SpeedExport
{
    Quantities, // "Export paysheet qty's to Excel"
    Tariffs,    // "Export tariffs to Excel"
    Earnings,   // "Export earnings to Excel"
    Deductions, // "Export deductions to Excel"
    Summary,    // "Export summary to Excel"
    Leave,      // "Export to Excel" on "Leave"
};

struct SpeedExportFormat
{
    QString fileName;   // "Tariffs.csv"
    QString title;      // "PAYSHEET TARIFFS"
    QStringList fields; // the pay-sheet field of each column; "ID nommer" is the master's
    // The header cell of each column; an empty one takes the next of the caller's titles.
    QStringList headers;
    int titleCount() const; // how many grid titles the header takes
};

// The columns, left to right, with the grid titles each needs:
//   Quantities: Number, Name, titles of Hoev1 to Hoev10, UreGewerk, UreOpgehoop (12)
//   Tariffs:    Number, Inc, Name, titles of Tarief1 to Tarief10, Betaal (11), ID number
//   Earnings:   Number, Name, titles of Bedr1 to Bedr10, TotVerd, Kontver (12)
//   Deductions: Number, Name, titles of Bedrag1 to Bedrag10 (10), Total deduction
//   Summary:    Number, Name, NO, titles of Tarief1, Hoev1, Bedr1 to Bedr3, Bedrag3 to Bedrag5 (8),
//               Gross, Tot deduct, Nett
//   Leave:      Number, Name, titles of Verlofbal, Verlofink, Afwesig, BV, OV, SV, MV, Opmerking (8)
const SpeedExportFormat &speedExportFormat(SpeedExport which);

// Writes the export to path from the records of paySheet, which is back on its record afterwards.
// master is the employee master following the pay sheet (the Tariffs' "ID number", empty when the
// record has no master record); titles are the grid's current column titles, titleCount() of
// them. Throws platform::core::IoError naming the file when it cannot be written (also when it is
// there and marked read-only), and then the earlier file is as it was; std::invalid_argument for
// the wrong number of titles.
void writeSpeedExport(SpeedExport which, const QString &path, platform::db::Dataset &paySheet,
                      platform::db::Dataset *master, const QStringList &titles);

// The command: the file written in payrollFolder, opened in the spreadsheet program, then
// "Filename: " and its name. A file that cannot be written shows the error and opens nothing; a
// spreadsheet program that cannot be started shows its reason. True when the file was written.
bool runSpeedExport(SpeedExport which, const QString &payrollFolder, platform::db::Dataset &paySheet,
                    platform::db::Dataset *master, const QStringList &titles, SpeedFileDialogue &dialogue);

} // namespace paysheet
