#include "shell/forms/Main.h"
#include "shell/forms/OpenBoxdir.h"

#include "platform/ui/Seam.h"

void TMainForm::BitBtn3Click()
{
    ClosePayroll1Click();
    GeenFirma = false;
    platform::ui::runModal<TOpenBoxdir>(this);
    if (GeenFirma)
        ClosePayroll1Click();
}
