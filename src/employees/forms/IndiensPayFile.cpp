// The employee master form's pay-file and enrolment commands.

#include "employees/forms/Indiens.h"

#include "employees/forms/ByvoegWiz.h"
#include "employees/logic/PayFile.h"
#include "data/logic/Unitdata.h"

#include "platform/ui/DataAware.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"

#include <QAction>
#include <QPushButton>

using platform::ui::handleErrors;
using platform::ui::lang;

void TFormIndiens::connectPayFileCommands()
{
    const auto on = [this](std::initializer_list<const char *> names, void (TFormIndiens::*handler)()) {
        for (const char *name : names) {
            QAction *a = action(QString::fromUtf8(name));
            a->setEnabled(true);
            connect(a, &QAction::triggered, this, handler);
        }
    };
    on({"Createanewpayfileforcurrentemployee1", "Createapayfile1", "Createpayfile1"},
       &TFormIndiens::Createanewpayfileforcurrentemployee1Click);
    on({"Reappointcurrentemplyee1", "Reappoint1", "Reappoint2"},
       &TFormIndiens::Reappointcurrentemplyee1Click);
    on({"Addanemployee1", "Addemployee1", "Addemployee2"}, &TFormIndiens::Addanemployee1Click);
    SpeedButton8->setEnabled(true);
    connect(SpeedButton8, &QPushButton::clicked, this, allEmployees(&TFormIndiens::SpeedButton8Click));
}

void TFormIndiens::Createanewpayfileforcurrentemployee1Click()
{
    // The open pay sheet takes no new record: the pay file follows when it closes, and the user
    // is told so (or that the employee has one).
    if (data::paySheetState.PaySheetOpen) {
        handleErrors([] {
            employees::createPayFileIfMissing(*Formdata,
                                              [](const QString &text) { platform::ui::showMessage(text); });
        });
        return;
    }
    handleErrors([] { employees::createPayFile(*Formdata); });
}

void TFormIndiens::BitBtn9Click()
{
    employees::Notify notify;
    if (Boodskap)
        notify = [](const QString &text) { platform::ui::showMessage(text); };
    handleErrors([&] { employees::createPayFileIfMissing(*Formdata, notify); });
}

void TFormIndiens::Reappointcurrentemplyee1Click()
{
    TFormdata &dm = *Formdata;
    QString question;
    if (!handleErrors([&] { question = employees::reappointQuestion(dm); }))
        return;
    if (!platform::ui::askYesNo(question))
        return;
    employees::Notify notify;
    if (Boodskap)
        notify = [](const QString &text) { platform::ui::showMessage(text); };
    handleErrors([&] { employees::reappoint(dm, dm.today(), notify); });
}

void TFormIndiens::SpeedButton8Click()
{
    if (!platform::ui::askYesNo(employees::taxYearQuestion()))
        return;
    handleErrors([] { employees::createTaxYearPayFiles(*Formdata); });
}

void TFormIndiens::Addanemployee1Click()
{
    TFormdata &dm = *Formdata;
    bool ready = false;
    handleErrors([&] {
        ready = dm.Table4.active() && !dm.Table4.isEmpty() && dm.Table10.active() && !dm.Table10.isEmpty() &&
                !dm.Table10.fieldByName(QStringLiteral("Posbenaming")).asString().isEmpty();
    });
    if (!ready) {
        platform::ui::showMessage(lang(QStringLiteral("Positions and / or workgroups has not been set up."),
                                       QStringLiteral("Poste en / of werkspanne is nie opgestel nie.")));
        return;
    }
    // The form stays visible behind the modal wizard: hiding a modal dialog ends its own modal
    // loop, which would close the form as soon as the wizard closes.
    // The wizard's lookups by number lead with the number.
    handleErrors([&] { dm.Table12.setIndexName(QStringLiteral("Snumeries")); });
    struct Restore
    {
        ~Restore()
        {
            handleErrors([] { Formdata->Table12.setIndexName(QStringLiteral("Numeries")); });
        }
    } restore;
    handleErrors([this] { platform::ui::runModal<TByvoegWizForm>(this); });
}
