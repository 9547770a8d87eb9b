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
#include "payrun/forms/VerwerkWizF.h"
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
    // The pay sheet's processing command opens the processing wizard.
    TFormbstaat::showProcessingWizard = [](QWidget *parent) {
        return platform::ui::runModal<TVerwerkWizForm>(parent);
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
