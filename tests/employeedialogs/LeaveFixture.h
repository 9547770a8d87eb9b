#pragma once

// A payroll with its pay sheet open for the leave file: the leave rows follow the employee master,
// which follows the pay sheet.

#include "PaySheetDialogFixture.h"

#include <QDate>
#include <QDialog>

#include <functional>

// The pay-sheet screen as the leave file sees it; its payslip options dialog is played by a
// function that writes the ranges as that dialog would and gives its result.
class LeavePaySheet final : public data::PaySheetContext
{
public:
    LeavePaySheet() : bar(&widget) { bar.hide(); }
    QWidget *window() override { return &widget; }
    platform::ui::ProgressBar *progressBar() override { return &bar; }
    QString earningLineText(int line) const override
    {
        return line >= 4 && line <= 10 ? QStringLiteral("Verdienste %1").arg(line) : QString();
    }
    int showPayslipOptions() override
    {
        ++optionsShown;
        return options ? options() : int(QDialog::Rejected);
    }
    void closePayslipOptionsData() override { ++optionsClosed; }

    std::function<int()> options;
    int optionsShown = 0, optionsClosed = 0;
    QWidget widget;
    platform::ui::ProgressBar bar;
};

class LeaveFileTest : public PaySheetDialogTest
{
protected:
    // The pay sheet open on the employee given, with the leave rows and work groups.
    void openLeaveFile(int current);
    // Employees, pay sheets and leave rows removed, the tables closed.
    void resetPayroll();

    // days: BV, OV, SV, MV, ASV.
    void addLeave(int employee, const QDate &begin, const QDate &end, double earned,
                  const QList<double> &days, const QString &reason);
    // Employees 1 and 2 on the pay sheet, the period March 2024; employee 1 has a row that overlaps
    // the period and two inside it, employee 2 none.
    void addTwoEmployeesWithRows();

    // The employee's rows in the order they were added: BDatum, EDatum, Inkrement, BV, OV, SV, MV,
    // ASV, VerlofRede.
    QList<QVariantList> leaveRows(int employee);
    // The master's Verlofopgehoop, BV, OV, SV, MV, ASV.
    QVariantList masterTotals(int employee);
    // The path of a program that opens a table and holds it until killed.
    static QString holderProgram();

    // Employees 1 to 3 on the pay sheet in work groups "A span", "O'Brien span", "O'Brien span",
    // with rows and a company record; the options dialog accepts the ranges 1..3 and "A".."Z".
    void addPayoutPayroll();
    // The text of a report the form previews on the action, saved as PDF; empty when none.
    QString reportText(const char *report, const std::function<void()> &action);

    LeavePaySheet leaveSheet;
};
