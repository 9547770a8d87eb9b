#pragma once

// A payroll with labour-allocation rows: five employees on the pay sheet, their allocation rows,
// three projects, two activities and two departments in the program folder's department list.
//
//   employee  work group  Betaal      TotVerd  Kontver  department  rows (project, activity, qty)
//   1         Span A      Betaal      1000.00   600.00  Oes         (Blok 1, Pluk, 3) (Blok 2, Snoei, 1)
//   2         Span A      Betaal       100.00   100.00  Oes         (Blok 1, Pluk, 1) (Blok 2, Pluk, 1)
//                                                                   (Blok 2, Snoei, 1)
//   3         Span B      Betaal nie   300.00   300.00  Pak         (Blok 1, Pluk, 2), Toegedeel 7.00
//   4         Span A      Betaal       200.00   200.00  Pak         none
//   5         Span A      Betaal        50.00    50.00  Oes         (blok 1, Pluk, 0), Toegedeel 10.00
//
// Pay line 1 is paid in money, line 2 in kind (employee 1's 400.00).

#include "support/OpenPayrollFixture.h"

#include "paysheet/forms/Bstate.h"
#include "shell/forms/PayrollScreenForms.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

class TFormToedeel;

namespace platform::ui {
class ScriptedUi;
} // namespace platform::ui

namespace reports::testing {

// A row of ToeDet as stored.
struct AllocationRow
{
    int person = 0;
    QString project, activity;
    double quantity = 0;
    QVariant allocated; // Toegedeel; null when never written
};

class AllocationPayroll
{
public:
    // Without the employees and rows above when `seeded` is false (the lists stay empty too).
    explicit AllocationPayroll(fixture::OpenPayroll &open, bool seeded = true);

    // Appends a row to a table of the folder through a table object of its own.
    static void addRow(const QString &folder, const QString &table,
                       const QList<std::pair<QString, QVariant>> &values);
    void addRow(const QString &table, const QList<std::pair<QString, QVariant>> &values);
    // A paid employee on the pay sheet: line 1's quantity 1 at the tariff.
    void addEmployee(int number, const QString &workGroup, double earnings,
                     const QString &status = QStringLiteral("Betaal"));
    void setCompany(const QList<std::pair<QString, QVariant>> &values);

    // The ToeDet rows in row-number order.
    std::vector<AllocationRow> rows() const;
    // Hoev and Bedrag of the row of a totals table named so in its name field.
    std::pair<double, double> totals(const QString &folder, const QString &table, const QString &nameField,
                                     const QString &name) const;
    std::pair<double, double> project(const QString &name) const;
    std::pair<double, double> activity(const QString &name) const;
    std::pair<double, double> department(const QString &name) const;

    fixture::OpenPayroll &open;
};

// The pay-sheet screen's opener and the allocation window's hook installed for a test, and
// restored when it ends.
class AllocationWindowHooks
{
public:
    AllocationWindowHooks();
    ~AllocationWindowHooks();

private:
    shell::PayrollScreenForms savedForms_;
    TFormbstaat::Command savedHook_;
};

// Opens the pay sheet from the main window, the allocation window from its menu, and runs
// `during` in it with the transcript cleared unless told to keep it; false when it was not shown.
bool runAllocationWindow(fixture::OpenPayroll &open, platform::ui::ScriptedUi &ui,
                         const std::function<void(TFormToedeel &)> &during, bool keepTranscript = false);

} // namespace reports::testing
