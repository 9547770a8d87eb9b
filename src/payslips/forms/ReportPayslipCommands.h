#pragma once

// The report payslip commands of the pay-sheet screen ("One payslip per page", "Two payslips per
// page", "Dot Matrix Payslip"), the options commands that show TBSOpsies on its own, and the
// setup page "Payslip Printing".

#include <QString>

#include <functional>

class QDialog;
class QMenu;
class QWidget;
class TBSOpsies;

namespace platform::db {
class MemDataset;
}

namespace payslips {

class PayslipDatasets;

// What the commands use of the pay-sheet screen.
struct PayslipScreen
{
    QWidget *window = nullptr;
    platform::db::MemDataset *options = nullptr;  // CDS_BSOpsies
    platform::db::MemDataset *balances = nullptr; // CDS_PayslipBalance
    PayslipDatasets *datasets = nullptr;          // lives as long as the screen
};

enum class PayslipLayout
{
    OnePerPage, // FR_A4Paysheet
    TwoPerPage, // FR_DoublePaysheet
    DotMatrix,  // FR_A5MatrixPayslip
};

// The refusal while the screen shows a previous period.
QString previousPeriodRefusal();

// Shows the options dialog modally (after `hide` has hidden what the caller hides); its result.
int showOptions(PayslipScreen &screen, const std::function<void(TBSOpsies &)> &hide = {});

// One command: the options without the pay-sheet type, the marks, the selection, the preview;
// afterwards the selection off, the marks gone and the options record closed, also after an error.
void printReportPayslips(PayslipScreen &screen, PayslipLayout layout);

// "Opsies - kies eers en voltooi" and "Word gebruik moenie uithaal": the dialog with nothing
// hidden, then back on the employee that was current, the options record closed.
void chooseOptionsFirst(PayslipScreen &screen);

// Fills the setup page "Payslip Printing" with its text and CheckBox22 to CheckBox31; each showing
// of the page captions tick k with deduction line k of the current pay-sheet record and sets it
// from field k of balances; a click stores the tick there at once.
void buildPayslipPrintingPage(QWidget &page, platform::db::MemDataset &balances);

// The menus that hold the submenu "Payslip".
enum class PayslipMenu
{
    Basiese, // "Basiese loon prosedures"
    Basic,   // "Basic wage procedures"
    Report,  // "Report"
};

// Adds the submenu "Payslip" with "One payslip per page", "Two payslips per page" and "Dot Matrix
// Payslip", named as in that menu (Onepayslipperpage2, wopayslipsperpage2, DotMatrixPayslip1 in
// "Basiese loon prosedures" ...); each runs its command on the screen `screen` gives, an error
// shown.
QMenu *addPayslipMenu(QMenu &menu, PayslipMenu which, std::function<PayslipScreen()> screen);

} // namespace payslips
