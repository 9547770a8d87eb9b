#include "StartUp.h"

#include "employees/forms/Indiens.h"
#include "employees/forms/TabbedSkuld.h"
#include "employees/forms/Verjaarsdag.h"
#include "returns/forms/ETI.h"
#include "shell/forms/Laai.h"
#include "shell/forms/Main.h"
#include "shell/forms/UpgradeStatus.h"
#include "shell/forms/OpenBoxdir.h"
#include "paysheet/forms/Bstate.h"
#include "payrun/forms/WageRun.h"
#include "payslips/forms/ReportPayslipCommands.h"
#include "payslips/logic/PayslipOptions.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"

#include "platform/ui/Seam.h"

namespace {

// Only the main window's closing ends the message loop, whatever else is still shown.
void keepOutOfQuitting(QWidget *window)
{
    window->setAttribute(Qt::WA_QuitOnClose, false);
}

} // namespace

void CreateLongLivedWindows(TLaai &splash)
{
    MainForm = new TMainForm;
    TOpenBoxdir::showBirthdays = [](QWidget *parent) { platform::ui::runModal<TFormVerjaarsdag>(parent); };
    TFormbstaat::showFormIndiens = [](data::PaySheetContext &paySheet) {
        return showEmployeeMasterFromPaySheet(paySheet.window());
    };
    // The payslip options and balances of the pay-sheet screen.
    TFormbstaat::showBSOpsies = [](QWidget *) {
        if (!Formbstaat)
            return int(QDialog::Rejected);
        payslips::PayslipScreen screen{Formbstaat, &Formbstaat->CDS_BSOpsies, &Formbstaat->CDS_PayslipBalance,
                                       &payslips::PayslipDatasets::of(*Formbstaat)};
        return payslips::showOptions(screen);
    };
    TFormbstaat::fillPayslipPrinting = [](QWidget &page, platform::db::MemDataset &balances) {
        payslips::buildPayslipPrintingPage(page, balances);
    };
    Formdata = new TFormdata;
    Formdata->FormCreate(platform::core::homeFolder());
    splash.StepSplashProgress();
    FormUpgradeStatus = new TFormUpgradeStatus;
    keepOutOfQuitting(FormUpgradeStatus);
    FormETI = new TFormETI;
    keepOutOfQuitting(FormETI);
    FormWageRun = new TFormWageRun;
    keepOutOfQuitting(FormWageRun);
    splash.StepSplashProgress();
    TabbedSkuldDlg = new TTabbedSkuldDlg;
    keepOutOfQuitting(TabbedSkuldDlg);
    splash.StepSplashProgress();
}

void FreeLongLivedWindows()
{
    delete TabbedSkuldDlg;
    TabbedSkuldDlg = nullptr;
    delete FormWageRun;
    FormWageRun = nullptr;
    delete FormETI;
    FormETI = nullptr;
    delete FormUpgradeStatus;
    FormUpgradeStatus = nullptr;
    delete MainForm;
    MainForm = nullptr;
    delete Formdata;
    Formdata = nullptr;
}
