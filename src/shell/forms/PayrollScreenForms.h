#pragma once

// The forms of other subsystems that the payroll screen's commands show, reached through
// openers that app/StartUp.cpp installs. An opener only creates, shows and frees its form: the
// command has already passed its gate and prepared the tables. With an empty opener the command
// does its gate, preparations and closing and shows nothing.

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace shell {

// How the returns dialog is shown: its active page, the pages whose tabs are hidden, and a
// caption (empty: its own).
struct ReturnsDialogSetup
{
    int page = 0;
    QList<int> hiddenTabs;
    QString caption;
};

struct PayrollScreenForms
{
    std::function<void(QWidget *parent)> employeeMaster; // TFormIndiens into FormIndiens
    // TFormbstaat into Formbstaat, Edit51 set to the payroll's folder name, shown modally, freed.
    std::function<void(QWidget *parent, const QString &payrollName)> paySheet;
    // The pay sheet created and left unshown while the first clock form runs.
    std::function<void(QWidget *parent, const QString &payrollName)> clockData;
    std::function<void(QWidget *parent, const ReturnsDialogSetup &setup)> returnsDialog;
    std::function<void(QWidget *parent)> monthlyEti;          // a new TFormETI into FormETI
    std::function<void(QWidget *parent)> excelExport;         // TFormExcelExport
    std::function<void(QWidget *parent)> reportCriteria;      // TFormkrit, reading ReportChoice
    std::function<void(QWidget *parent)> attendanceRegisters; // TAboutBox
    // What the report commands' unshown TAboutBox does: Begindag.ini made when missing.
    std::function<void(QWidget *parent)> prepareAttendanceRegisters;
    std::function<void(QWidget *parent)> hoursForm;        // TUreForm
    std::function<void(QWidget *parent)> registerForm;     // TRegisterForm
    std::function<void(QWidget *parent)> labourAllocation; // TFormToedeel
};

inline PayrollScreenForms payrollScreenForms;

} // namespace shell
