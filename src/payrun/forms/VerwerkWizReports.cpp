/*
 * Turns the wizard's ticked boxes into report choices, looks up the payroll name and passes both
 * to the report code with three hooks: a progress window, the caller's way to open the coin
 * window, and a preview. When previewRunReport is set it takes the place of the modal preview
 * window.
 */
#include "payrun/forms/VerwerkWizReports.h"

#include "payrun/forms/Opsom.h"
#include "payrun/forms/VerwerkWizF.h"
#include "payrun/logic/RunReports.h"

#include "data/logic/Unitdata.h"

#include "platform/report/preview/PreviewWindow.h"

#include <QCheckBox>

namespace payrun {

void printWizardReports(TVerwerkWizForm &wizard, const std::function<std::shared_ptr<void>()> &coinWindow)
{
    reports::Choices choices;
    choices.coins = wizard.KleingeldCheck->isChecked();
    choices.summary = wizard.OpsommingCheck->isChecked();
    choices.eWallet = wizard.TjekCheck->isChecked();
    choices.cheque = wizard.CheckBox5->isChecked();
    choices.cash = wizard.KontantCheck->isChecked();
    choices.transfers = wizard.OorplasingCheck->isChecked();

    QString payrollName;
    // A table that is closed or has no records leaves the name empty, and the reports are still
    // requested.
    if (wizard.StelselNaam.active() && !wizard.StelselNaam.isEmpty()) {
        wizard.StelselNaam.first();
        payrollName = wizard.StelselNaam.fieldByName(QStringLiteral("Stelsilnaam")).asString();
    }
    SummaryProgressWindow progress;
    reports::Printer printer;
    printer.progress = &progress;
    printer.coinAnalysis = coinWindow;
    printer.preview = [&wizard](const platform::report::Document &doc) {
        if (previewRunReport) {
            previewRunReport(doc, wizard);
            return;
        }
        platform::report::PreviewWindow window(doc, &wizard);
        window.exec();
    };
    reports::printRunReports(*Formdata, payrollName, choices, printer);
}

} // namespace payrun
