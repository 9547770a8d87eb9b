// The returns dialog's certificate preparation ("Verwerk betaal geskiedenis") and the tax year
// change ("Change year").

#include "returns/forms/Joernl.h"

#include "returns/logic/CertificatePreparation.h"
#include "returns/logic/TaxYear.h"
#include "returns/logic/WarningsList.h"

#include "data/logic/Unitdata.h"

#include "platform/db/DataSource.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"

#include <QComboBox>
#include <QPlainTextEdit>

using namespace platform::ui;

returns::PreparationOutcome TTabbedJoernaalDlg::SpeedButton2Click()
{
    returns::CertificatePreparationUi preparationUi{
        .confirm = [](const QString &question) { return askYesNo(question); },
        .warning = [](const QString &text) { warning(text); },
        .progress =
            [](int done, int) {
                if (done % 50 == 0)
                    processPendingMessages();
            }};
    const returns::PreparationResult result =
        returns::prepareCertificates(*Formdata, ComboBox3->currentText(), session, preparationUi);
    switch (result.outcome) {
    case returns::PreparationOutcome::Declined:
        break;
    case returns::PreparationOutcome::Refused:
        information(result.message);
        break;
    case returns::PreparationOutcome::Failed:
        error(result.message);
        break;
    case returns::PreparationOutcome::Done:
        if (result.warningLines > 0)
            Memo1->setPlainText(returns::WarningsList::load(Formdata->payrollFolder()));
        break;
    }
    return result.outcome;
}

void TTabbedJoernaalDlg::SpeedButton6Click()
{
    const QString period = ComboBox3->currentText();
    if (period.isEmpty()) {
        information(QStringLiteral("No reconciliation period has been selected - see combobox above"));
        return;
    }
    if (period.mid(4, 2) == QLatin1String("08"))
        Button7Click();
    // A refusal or a failure is not run again: it would only be repeated.
    bool wentThrough = false;
    for (int run = 0; run < 2; ++run) {
        const returns::PreparationOutcome outcome = SpeedButton2Click();
        if (outcome == returns::PreparationOutcome::Done)
            wentThrough = true;
        else if (outcome != returns::PreparationOutcome::Declined)
            break;
    }
    if (session.CertificateErrorsFound)
        information(QStringLiteral("Sien die foute bladsy en korrigeer eers / See fault page and make "
                                   "corrections before continue "));
    if (wentThrough)
        information(QStringLiteral("Done"));
}

void TTabbedJoernaalDlg::Button1Click()
{
    handleErrors([&] {
        TFormdata &dm = *Formdata;
        if (dm.Tablemagt.isEditing())
            DataSourceMagt->post();
        const std::optional<returns::TaxYearRow> row =
            returns::taxYearRow(dm.Tablemagt.fieldByName(QStringLiteral("Belastingjaar")).asString());
        if (!row)
            return;
        returns::changeTaxYear(dm.Table45, payrollFolder_, *row);
    });
}
