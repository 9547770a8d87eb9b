/*
 * Closes the current payroll, runs the open dialog modally, and closes the payroll again when the
 * dialog reports that no company name was given.
 */
#include "shell/forms/Main.h"
#include "shell/forms/OpenBoxdir.h"

#include "data/logic/SharedState.h"

#include "platform/ui/Seam.h"

void TMainForm::BitBtn3Click()
{
    ClosePayroll1Click();
    data::shellState.GeenFirma = false;
    platform::ui::runModal<TOpenBoxdir>(this);
    if (data::shellState.GeenFirma)
        ClosePayroll1Click();
}
