#include "shell/forms/Main.h"
#include "shell/forms/Checker.h"
#include "shell/forms/Skep.h"
#include "shell/forms/Uitwis.h"

#include "platform/ui/Seam.h"

#include <memory>

void TMainForm::BitBtn2Click()
{
    auto dialog = std::make_unique<TSkepDlg>(this);
    dialog->ClosePayroll = [this] { ClosePayroll1Click(); };
    platform::ui::showModal(*dialog);
}

void TMainForm::BitBtn4Click()
{
    ClosePayroll1Click();
    platform::ui::runModal<TUitwisDlg>(this);
    // Its log-in was against the payroll to delete; the start screen shows no user.
    SetGebruiker(QString());
}

void TMainForm::BitBtn8Click()
{
    platform::ui::runModal<TMainFormChecker>(this);
}
