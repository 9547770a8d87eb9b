// The incentive window's calculation: the three processing commands, the relief passes, "CALC2",
// the hidden "Ignore Working Hrs" and the buttons that enable the earlier-year commands.

#include "returns/forms/ETI.h"

#include "returns/logic/EtiCalculation.h"
#include "returns/logic/EtiSummary.h"

#include "data/logic/Unitdata.h"

#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace platform::ui;

bool TFormETI::runCalculation(QWidget *runningPage, const std::function<returns::EtiPassResult()> &pass,
                              returns::EtiPassResult *outcome)
{
    if (!postPendingEdits())
        return false;
    PageControl1->setCurrentWidget(runningPage);
    processPendingMessages();
    returns::EtiPassResult result;
    const bool ran = handleErrors([&pass, &result] { result = pass(); });
    refreshViews();
    handleErrors([] {
        if (Formdata->Table16.active())
            Formdata->Table16.refresh();
    });
    if (!ran)
        return false;
    if (!result.done) {
        error(result.message);
        return false;
    }
    PageControl1->setCurrentWidget(TabSheet6);
    handleErrors([] {
        if (Formdata->Table12.active())
            Formdata->Table12.first();
    });
    if (outcome)
        *outcome = result;
    return true;
}

void TFormETI::runProcessing(returns::EtiMember member, const QString &question)
{
    if (payrollFolder_.isEmpty() || !Formdata || !askYesNo(question))
        return;
    const bool current = member == returns::EtiMember::Current;
    std::optional<platform::core::Currency> minimumWage;
    if (current) {
        // Read before anything is written, so that a text that is no number changes nothing.
        QString message;
        minimumWage = returns::etiMinimumWage(Edit10->text(), &message);
        if (!minimumWage) {
            error(message);
            return;
        }
    }
    returns::EtiPassResult result;
    if (!runCalculation(
            TabSheet2, [member, minimumWage] { return returns::processEti(*Formdata, member, minimumWage); },
            &result))
        return;
    if (current) {
        Memo3->setPlainText(result.underMinimumWage.join(QLatin1Char('\n')));
        Button3->setEnabled(false);
    }
    showMessage(QStringLiteral("Done"));
}

void TFormETI::runRelief(returns::EtiRelief relief, const QString &question)
{
    if (payrollFolder_.isEmpty() || !Formdata || !askYesNo(question))
        return;
    if (runCalculation(
            TabSheet6, [relief] { return returns::processEtiRelief(*Formdata, relief); }, nullptr))
        showMessage(QStringLiteral("Done"));
}

void TFormETI::BitBtn7Click()
{
    runProcessing(returns::EtiMember::Current, QStringLiteral("Determine ETI values ?"));
}

void TFormETI::BitBtn13Click()
{
    runProcessing(returns::EtiMember::PreviousYear, QStringLiteral("Determine ETI values ?"));
}

void TFormETI::Button8Click()
{
    runProcessing(returns::EtiMember::R6000Limit, QStringLiteral("Determine prior 2020 ETI values ?"));
}

void TFormETI::Button6Click()
{
    runRelief(returns::EtiRelief::AprilToJuly, QStringLiteral("Determine ETI values for April to Jul 2020?"));
}

void TFormETI::Button9Click()
{
    runRelief(returns::EtiRelief::AugustToNovember,
              QStringLiteral("Determine ETI values for August to November 2021?"));
}

void TFormETI::Button1Click()
{
    if (payrollFolder_.isEmpty() || !Formdata || !postPendingEdits())
        return;
    handleErrors([this] {
        const returns::EtiCrossCheck sums = returns::etiCrossCheck(payrollFolder_);
        Edit8->setText(returns::summaryTotalText(sums.booked));
        Edit9->setText(returns::summaryTotalText(sums.monthly));
    });
}

void TFormETI::Button2Click()
{
    if (payrollFolder_.isEmpty() || !Formdata || !askYesNo(QStringLiteral("Ignore the hrs worked  ?")))
        return;
    if (runCalculation(
            TabSheet2, [] { return returns::ignoreWorkingHours(*Formdata); }, nullptr))
        showMessage(QStringLiteral("Done"));
}

void TFormETI::Button10Click()
{
    Button9->setEnabled(true);
}

void TFormETI::Button11Click()
{
    Button6->setEnabled(true);
}

void TFormETI::Button12Click()
{
    Button8->setEnabled(true);
}

void TFormETI::Button13Click()
{
    BitBtn13->setEnabled(true);
}
