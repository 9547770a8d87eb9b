#pragma once

// Labour allocation: each selected paid employee's earnings spread over his allocation rows
// (ToeDet) by their quantities, and totalled per project (ATProjek), activity (ATAktiw) and
// department (the installation's department list Dept.DB).
//
//   const auto sel = reports::readAllocationSelection(dm.Tablemagt);
//   reports::runAllocation(dm.Table16, {dm.payrollFolder(), programFolder}, sel, cashOnly);

#include <QHash>
#include <QString>

#include <optional>

namespace platform::db {
class Dataset;
} // namespace platform::db

namespace reports {

// The pay-sheet records the allocation acts on, from the company record's ranges.
struct AllocationSelection
{
    QString fromWorkGroup, toWorkGroup;   // BWspan, EWspan; empty counts as the empty text
    int fromEmployee = 0, toEmployee = 0; // BKlok, EKlok; empty counts as 0

    // Work group within the range by an ordinal, case-sensitive comparison of the whole texts,
    // the number within its range, and the pay status exactly "Betaal".
    bool selects(const QString &workGroup, int employee, const QString &payStatus) const;
};

// From the current record of FIRMA as it stands, posted or not.
AllocationSelection readAllocationSelection(platform::db::Dataset &firma);

// Where the allocation's tables lie.
struct AllocationFolders
{
    QString payroll;     // ToeDet, ATProjek, ATAktiw and the employee master
    QString departments; // the folder of Dept.DB; empty: no department totals
};

// The quantity typed for the quick allocation: "0" and empty are refused with the text
// "Hoeveelheid is nie ingevul nie", text that is no number in the regional format with
// "'TEXT' is not a valid floating point value".
struct QuickQuantity
{
    std::optional<double> value;
    QString refusal; // empty when value holds
};
QuickQuantity readQuickQuantity(const QString &text);

// Adds one ToeDet row (project, activity, quantity) for every selected employee of the pay
// sheet, in employee-number order, as one unit; existing rows stay. The pay sheet is left on its
// first record. Returns the number of rows added.
int addQuickRows(platform::db::Dataset &paySheet, const QString &payrollFolder,
                 const AllocationSelection &selection, const QString &project, const QString &activity,
                 double quantity);

// Removes every ToeDet row of every employee, as one unit.
void resetAllocationRows(const QString &payrollFolder);

// The allocation run. For each selected employee with rows whose quantities S add up to other
// than 0, each row's Toegedeel = E x Hoev / S, unrounded, where E is Kontver when cashOnly, else
// TotVerd. Then each project's and activity's Hoev and Bedrag are the sums of Hoev and Toegedeel
// over the rows of selected employees naming it exactly, and each department's Bedrag and Hoev
// the sums of E and of S over the selected employees whose master record names it exactly.
// ToeDet, ATProjek and ATAktiw are written as one unit, then the department list as another:
// an error leaves the payroll's tables as they were. The pay sheet's cursor does not move.
void runAllocation(platform::db::Dataset &paySheet, const AllocationFolders &folders,
                   const AllocationSelection &selection, bool cashOnly);

// Sums of quantity and amount under one name.
struct NameTotals
{
    double quantity = 0;
    double amount = 0;
};

// Writes Hoev and Bedrag of every row of a totals table from the sums by its name field, 0 and 0
// for a name without any.
void writeNameTotals(platform::db::Dataset &table, const QString &nameField,
                     const QHash<QString, NameTotals> &sums);

// The Departement of each employee's first master record in the payroll's employee master.
QHash<int, QString> masterDepartments(const QString &payrollFolder);

// The setting of "Allocate only cash earnings": [TOEDEEL] MODE of the payroll's VERWERK.INI.
bool readCashOnly(const QString &payrollFolder);
void writeCashOnly(const QString &payrollFolder, bool on);

} // namespace reports
