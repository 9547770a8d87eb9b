#pragma once

// Deleting one pay period's posted data from the open payroll, without a window.
//
//   QStringList entries = shell::periodEntries(Formdata->payrollFolder()); // "2 - 2024/04/01 tot 2024/04/30"
//   std::optional<int> n = shell::periodNumberOfEntry(entries.last());
//   shell::deletePeriod(*Formdata, *n, {.history = true, .ledger = true, .leave = true});

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class TFormdata;

namespace shell {

// "<Periodenr> - <Begindatum> tot <Einddatum>", the dates in the short date format; an empty
// number or date leaves its place empty.
QString periodEntryText(const QVariant &number, const QDate &begin, const QDate &end);

// One entry for every PERIODES record of the folder, in Periodenr order.
QStringList periodEntries(const QString &payrollFolder);

// The whole number before the first " - " of an entry; nullopt when there is none.
std::optional<int> periodNumberOfEntry(const QString &entry);

// The groups of rows to delete; the names are those of the dialog's tick boxes.
struct PeriodParts
{
    bool history = true; // "Betaalgeskiedenis": TRSAKSIE and BSTAAT1 rows, the PERIODES record
    bool ledger = true;  // "Transaksies": SKULD2 rows "GEGENEREER" on the period's end date
    bool leave = true;   // "Verlof ": LEAVE rows whose EDatum is the period's end date
    bool any() const { return history || ledger || leave; }
};

struct PeriodDeletionProgress
{
    std::function<void(int rows)> start; // the number of rows that will be visited
    std::function<void()> step;          // after each row
};

struct PeriodDeletionCount
{
    int history = 0;      // TRSAKSIE rows
    int postedSheets = 0; // BSTAAT1 rows
    int periods = 0;      // PERIODES records (0 or 1)
    int ledger = 0;       // SKULD2 rows
    int leave = 0;        // LEAVE rows
};

// Deletes the chosen groups of the period as one unit of work, through the data module's
// company (Tablemagt), periods (Table6) and posted pay sheets (Table3, a detail of Table6); the
// other tables through table objects of its own. The rows are found by the period index of
// TRSAKSIE and by filters with the period's number and end date, dates compared as dates: a
// period without an end date matches no ledger or leave row. The PERIODES record of the
// company's current period (FIRMA.Periode) stays. Afterwards Table6 stands on the current
// period. A failure of the engine (a lock held elsewhere) deletes nothing and is thrown.
PeriodDeletionCount deletePeriod(TFormdata &dataModule, int period, const PeriodParts &parts,
                                 const PeriodDeletionProgress &progress = {});

} // namespace shell
