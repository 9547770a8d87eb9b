#pragma once

// The pay-sheet history export of the Excel export window: every posted pay sheet (BSTAAT1) of a
// range of periods as one row of 80 cells of the workbook "Paysheet History" in the payroll folder,
// with a few personnel details and the engagement and termination dates from the employee master,
// and the period's first and last day.
//
//   const QString path = reports::exportPaysheetHistory(*Formdata, {first, last},
//                                                       {payrollName, companyName}, progress);
//   platform::sheet::openInSpreadsheet(path, &reason);
//
// Row 1 names the payroll and the company, row 2 holds the headers, and from row 3 the history
// records come in period and employee order, paid or not. The employee master, its ONTSLAG records
// and the periods are read once before the rows; the rows are written as they are read.

#include "reports/logic/ReportCriteria.h"
#include "reports/logic/SheetExport.h"

#include <QDate>
#include <QString>

#include <array>
#include <unordered_map>
#include <vector>

class TFormdata;

namespace platform::db {
class Dataset;
class Field;
} // namespace platform::db

namespace reports {

inline const QString PaysheetHistorySheet = QStringLiteral("Paysheet History");

constexpr int HistoryColumns = 80; // A to CB
using HistoryRow = std::array<SheetCell, HistoryColumns>;

// The headers of row 2, "Period" to "Date Dismissed".
const std::array<QString, HistoryColumns> &historyHeaders();

// One ONTSLAG record: an engagement (Indiensdatum) and a termination (Ontslagdatum); either may be
// empty.
struct Service
{
    QDate engaged, terminated;
};

// What a row takes from the employee master (AANSTEL) by the row's employee number.
struct MasterDetails
{
    QString id;                    // ID nommer
    QString passport;              // Paspoortno
    QString taxNumber;             // Belasting nr
    QDate birth;                   // Geboortedatum
    QString gender;                // Geslag
    QString equity;                // Designation
    QString position;              // Posbenaming
    std::vector<Service> services; // the employee's ONTSLAG records in that table's order
};

struct HistoryLookups
{
    std::unordered_map<int, MasterDetails> employees; // by Nommer
    std::unordered_map<int, Period> periods;          // PERIODES by Periodenr
};

// The employee master, the ONTSLAG records of its employees and the periods of the payroll
// folder, each table read once.
HistoryLookups readHistoryLookups(const QString &folder);

// "Date Employed" and "Date Dismissed" of a row: the employee's first engagement date; then, for
// each ONTSLAG record in order, a termination within the period sets both to that record's dates,
// and an engagement within the period sets the engagement date (the first and last day count as
// within). An empty date is within no period. Without the period (not in PERIODES) no record is
// within it.
struct EmploymentDates
{
    QDate employed, dismissed;
    bool operator==(const EmploymentDates &) const = default;
};
EmploymentDates employmentDates(const std::vector<Service> &services, const Period *period);

// The cells of the current record of a history dataset (the fields of BSTAAT1), looked up once.
class HistoryRowFiller
{
public:
    explicit HistoryRowFiller(platform::db::Dataset &history);

    // All 80 cells; those whose source is not found (an employee not in the master, a period
    // not in PERIODES) stay empty.
    void fill(const HistoryLookups &lookups, HistoryRow &row) const;

private:
    std::vector<const platform::db::Field *> own_; // the history columns A to BP, in order
    const platform::db::Field *number_ = nullptr;  // Nommer
    const platform::db::Field *period_ = nullptr;  // Periode
    const platform::db::Field *message_ = nullptr; // Koevert_boodskap
};

// Writes the workbook of the history records with first <= Periode <= last (none when first is
// after last) through the data module's TableExportBS1, which must be open, and gives its path.
// The selection is off again however it ends. A failure throws, and leaves no workbook.
QString exportPaysheetHistory(TFormdata &dm, PeriodRange periods, const ExportTitle &title,
                              ExportProgress &progress);

} // namespace reports
