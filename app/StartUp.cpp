#include "StartUp.h"

#include "employees/forms/TabbedSkuld.h"
#include "returns/forms/ETI.h"
#include "shell/forms/Laai.h"
#include "shell/forms/Main.h"
#include "shell/forms/WageRun.h"

void CreateLongLivedWindows(TLaai &splash)
{
    MainForm = new TMainForm;
    // The data module Formdata is created here.
    splash.StepSplashProgress();
    // The upgrade-status window FormUpgradeStatus is created here.
    FormETI = new TFormETI;
    FormWageRun = new TFormWageRun;
    splash.StepSplashProgress();
    TabbedSkuldDlg = new TTabbedSkuldDlg;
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
    delete MainForm;
    MainForm = nullptr;
}
