// The backup reminder beside the period close.

#include "paysheet/forms/Bstate.h"

#include "platform/ui/DataAware.h"

void TFormbstaat::OnthouomterugsteunvoorPos1Click()
{
    if (remindBackup)
        platform::ui::handleErrors([] { remindBackup(); });
}
