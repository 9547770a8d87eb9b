// The incentive window's commands on the employees' month marks, "EMonth" and start dates, the
// exclusion of workers without an ID number, and the month summary.

#include "returns/forms/ETI.h"
#include "returns/forms/ETIParts.h"

#include "returns/logic/EtiEmployeeMonths.h"
#include "returns/logic/EtiSummary.h"

#include "data/logic/Unitdata.h"

#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace platform::ui;
using etiforms::askInformation;
using etiforms::askYesNoAs;

namespace {

// The month chosen in a list, 1 = "Jan"; 0 when nothing is chosen.
int chosenMonth(const QComboBox *list)
{
    return list->currentIndex() + 1;
}

} // namespace

namespace etiforms {

void WindowProgress::begin(const QString &caption)
{
    window_.ProgressLabel->setText(caption);
    window_.ProgressLabel->show();
    window_.ProgressBar1->setValue(window_.ProgressBar1->minimum());
    window_.ProgressBar1->show();
    processPendingMessages();
}

void WindowProgress::end()
{
    window_.ProgressLabel->clear();
    window_.ProgressLabel->hide();
    window_.ProgressBar1->hide();
}

} // namespace etiforms

void TFormETI::writeEmployees(const std::function<void()> &work)
{
    if (payrollFolder_.isEmpty() || !Formdata)
        return;
    TFormdata &dm = *Formdata;
    handleErrors([&dm, &work] {
        if (dm.Table12.active() && dm.Table12.isEditing())
            dm.Table12.post();
        work();
    });
    refreshViews();
}

void TFormETI::BitBtn12Click()
{
    if (!askInformation(QStringLiteral(
            "Set all employees for all months to be qualified for ETI - should be done only once "
            "initially?")))
        return;
    writeEmployees([this] { returns::resetMonthMarks(payrollFolder_); });
}

void TFormETI::BitBtn6Click()
{
    if (!askInformation(QStringLiteral("Copy the setup to the following month?")))
        return;
    const int from = chosenMonth(ComboBoxFrom);
    if (from == 0)
        return;
    const int to = chosenMonth(ComboBoxTo);
    if (!returns::isFollowingMonth(from, to)) {
        showMessage(QStringLiteral("Not a following month"));
        return;
    }
    writeEmployees([this, from, to] { returns::copyMonthMark(payrollFolder_, from, to); });
}

void TFormETI::Button4Click()
{
    if (!askYesNoAs(MessageKind::Warning,
                    QStringLiteral("Calculate EMonth - Number of ETI claims in previous pay periods")))
        return;
    writeEmployees([this] { returns::calculateEMonths(payrollFolder_); });
}

void TFormETI::MakeStartDatetheFirstEMploymentDate1Click()
{
    if (!askInformation(QStringLiteral("Set Start date to the very first employment date?")))
        return;
    writeEmployees(
        [this] { returns::setStartDates(payrollFolder_, returns::StartDateChoice::FirstEmployment); });
}

void TFormETI::MakeStartDatetheLastEmploymentDate1Click()
{
    if (!askInformation(QStringLiteral("Set Start date to the start date of the last employment period?")))
        return;
    writeEmployees(
        [this] { returns::setStartDates(payrollFolder_, returns::StartDateChoice::LastEmployment); });
}

void TFormETI::MakeStartDatetheFirstEmploymentDateafter1Oct20131Click()
{
    if (!askInformation(
            QStringLiteral("If exist, set the Start date to the first employment date after 1 Oct 2013?")))
        return;
    writeEmployees(
        [this] { returns::setStartDates(payrollFolder_, returns::StartDateChoice::FirstFrom1October2013); });
}

void TFormETI::Button15Click()
{
    PageControl1->setCurrentWidget(TabSheet4);
    writeEmployees([this] { returns::markEmployeesWithoutIdNumber(payrollFolder_); });
    if (Formdata)
        handleErrors([] {
            if (Formdata->Table12.active())
                Formdata->Table12.first();
        });
}

void TFormETI::showSummaryTotals(const returns::EtiSummaryTotals &totals)
{
    Edit1->setText(returns::summaryTotalText(totals.booked));
    Edit2->setText(returns::summaryTotalText(totals.monthly));
    Edit7->setText(returns::summaryTotalText(totals.difference()));
}

void TFormETI::BitBtn5Click()
{
    if (!Summarize && !askInformation(QStringLiteral("Summarize all employees?")))
        return;
    runSummary();
}

bool TFormETI::runSummary()
{
    if (payrollFolder_.isEmpty() || !Formdata)
        return false;
    etiforms::WindowProgress progress(*this);
    bool done = false;
    handleErrors([this, &progress, &done] {
        showSummaryTotals(returns::summarizeEti(*Formdata, progress));
        done = true;
        information(QStringLiteral("Done"));
    });
    return done;
}
