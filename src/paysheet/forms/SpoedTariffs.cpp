// The speed-entry screen's tariff tools on the Tariffs page's right-click menu: an
// amount added to Tarief1, the percentage dialog, and the tariffs carried to the personnel file
// with the overtime tariffs recomputed.

#include "paysheet/forms/Spoed.h"

#include "paysheet/forms/Bstate.h"
#include "paysheet/logic/SpeedEntryTariffs.h"

#include "data/logic/Unitdata.h"

#include "platform/ui/DataAware.h"

#include <QLineEdit>

using platform::ui::handleErrors;

void TSpoedForm::AddToTariff1Click()
{
    handleErrors([this] { paysheet::addToTariff1(Formdata->Table16, dialogue()); });
}

void TSpoedForm::TariffPercentageClick()
{
    handleErrors([] {
        paysheet::prepareTariffPercentage(Formdata->Table16);
        if (Formbstaat)
            Formbstaat->openEmployeeDialog(TFormbstaat::showVerhoging);
    });
}

void TSpoedForm::PostTariffsClick()
{
    handleErrors([this] {
        const QString deeltal = Formbstaat && Formbstaat->Edit12 ? Formbstaat->Edit12->text() : QString();
        paysheet::postTariffsAndOvertime(*Formdata, deeltal, dialogue());
    });
}

void TSpoedForm::wireTariffs()
{
    wireCommand("Increasetariff1addanamount1", &TSpoedForm::AddToTariff1Click);
    wireCommand("increasetariff1percentagewise1", &TSpoedForm::TariffPercentageClick);
    wireCommand("Postnewtariffs1", &TSpoedForm::PostTariffsClick);
}
