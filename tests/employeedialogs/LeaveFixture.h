#pragma once

// A payroll with its pay sheet open for the leave file: the leave rows follow the employee master,
// which follows the pay sheet.

#include "PaySheetDialogFixture.h"

#include <QDate>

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
};
