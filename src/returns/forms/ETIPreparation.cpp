// The incentive window's preparation: the table reset ("Reset", hidden), the incremental tables
// ("Button7", hidden), "Prepare ETI data" and the hidden menu item "January".

#include "returns/forms/ETI.h"

#include "returns/logic/EtiPreparation.h"

#include "data/logic/EtiState.h"
#include "data/logic/Unitdata.h"

#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace platform::ui;

namespace {

// The window's questions, progress caption and bar, and pages.
class WindowPreparationUi : public returns::EtiPreparationUi
{
public:
    // Keeps a reference, so the window must outlive this object; runPreparation holds it on its
    // stack for the length of one command.
    explicit WindowPreparationUi(TFormETI &window) : window_(window) {}

    bool confirm(const QString &question) override { return askYesNo(question); }

    // The bar runs from 0 to the number of employees and moves one place per step: with 40
    // employees, 10 steps fill a quarter.
    void beginStage(const QString &caption, int employees) override
    {
        window_.ProgressBar1->setRange(0, employees);
        window_.ProgressBar1->setStep(1);
        window_.ProgressBar1->setValue(0);
        window_.ProgressLabel->setText(caption);
        window_.ProgressLabel->show();
        window_.ProgressBar1->show();
        // The command keeps the event loop busy, so the caption and bar need this chance to be
        // painted before the work starts.
        processPendingMessages();
    }

    // An empty label moves the bar and leaves the last caption standing. Messages are not
    // processed here; the command does that through letMessagesThrough.
    void step(const QString &label) override
    {
        window_.ProgressBar1->stepIt();
        if (!label.isEmpty())
            window_.ProgressLabel->setText(label);
    }

    void endStage() override
    {
        window_.ProgressLabel->hide();
        window_.ProgressBar1->hide();
        processPendingMessages();
    }

    void letMessagesThrough() override { processPendingMessages(); }

    void showAccountSetup() override { window_.PageControl1->setCurrentWidget(window_.TabSheet2); }

private:
    TFormETI &window_;
};

// A failed command's message: the tables out of step as a plain message, anything else as an error.
void showFailure(const returns::EtiPreparationResult &result)
{
    // The case is recognised by its text, so the command must return exactly what
    // etiTablesOutOfStepText gives.
    if (result.message == returns::etiTablesOutOfStepText())
        showMessage(result.message);
    else
        error(result.message);
}

} // namespace

// Having nothing to post counts as success. False means there is no data module or a post failed,
// and callers then stop, because their commands would work without the typed values.
bool TFormETI::postPendingEdits()
{
    if (!Formdata)
        return false;
    TFormdata &dm = *Formdata;
    return handleErrors([&dm] {
        // The active test comes first, so a closed table is never asked whether it is being
        // edited.
        for (platform::db::Table *view : {&dm.Table12, &dm.TableEti, &dm.TableETI_pers, &dm.Table_ETI})
            if (view->active() && view->isEditing())
                view->post();
    });
}

// Works from the cursors: the employee is the current row of Table12 and the period the current
// row of TableEti. Without a folder, or with either table closed or empty, the answer is 0.
double TFormETI::PeriodHoursWorked()
{
    if (payrollFolder_.isEmpty() || !Formdata)
        return 0;
    TFormdata &dm = *Formdata;
    if (!dm.Table12.active() || dm.Table12.isEmpty() || !dm.TableEti.active() || dm.TableEti.isEmpty())
        return 0;
    return returns::periodHoursWorked(
        payrollFolder_, dm.Table12.fieldByName(QStringLiteral("Nommer")).asInteger(),
        dm.TableEti.fieldByName(QStringLiteral("Periode")).asInteger(), data::etiState.EtiDeeltal);
}

// The common path of the preparation commands: post pending edits, run the command with this
// window as its user interface, refresh, report. The command runs after the Formdata test, which
// is why the callers' lambdas may dereference it.
bool TFormETI::runPreparation(
    const std::function<returns::EtiPreparationResult(returns::EtiPreparationUi &)> &command)
{
    if (payrollFolder_.isEmpty() || !Formdata || !postPendingEdits())
        return false;
    WindowPreparationUi ui(*this);
    const returns::EtiPreparationResult result = command(ui);
    // Done for each outcome, and before the failure message, so the grids are already current
    // behind it.
    refreshViews();
    // Only Failed brings up a message. Another outcome that is not Done returns false silently.
    if (result.outcome == returns::EtiPreparationOutcome::Failed)
        showFailure(result);
    return result.outcome == returns::EtiPreparationOutcome::Done;
}

void TFormETI::BitBtn4Click()
{
    runPreparation([](returns::EtiPreparationUi &ui) { return returns::resetEtiTables(*Formdata, ui); });
}

void TFormETI::Button7Click()
{
    runPreparation([](returns::EtiPreparationUi &ui) { return returns::prepareEtiTables(*Formdata, ui); });
}

// The page changes after the passes of a preparation.
void TFormETI::showPreparedRows()
{
    PageControl1->setCurrentWidget(TabSheet2);
    // Lets the first page change take effect before the second one replaces it.
    processPendingMessages();
    PageControl1->setCurrentWidget(TabSheet6);
}

void TFormETI::BitBtn2Click()
{
    prepareData();
}

// True only when both the preparation and the summary succeeded; BitBtn9Click relies on this
// before it generates a report.
bool TFormETI::prepareData()
{
    if (!runPreparation([](returns::EtiPreparationUi &ui) {
            return returns::prepareEtiData(*Formdata, returns::EtiPreparationKind::Full, ui);
        }))
        return false;
    showPreparedRows();
    // Raised just for this run of the summary and lowered before the result is looked at, so a
    // failed summary does not leave it set.
    Summarize = true;
    const bool summarized = runSummary();
    Summarize = false;
    if (!summarized)
        return false; // the prepared rows stay; the summary's message was shown
    Button3->setEnabled(true);
    showMessage(QStringLiteral("Preparation completed"));
    return true;
}

// Unlike prepareData, this runs no summary and does not enable Button3.
void TFormETI::January1Click()
{
    if (!runPreparation([](returns::EtiPreparationUi &ui) {
            return returns::prepareEtiData(*Formdata, returns::EtiPreparationKind::January, ui);
        }))
        return;
    showPreparedRows();
    showMessage(QStringLiteral("Preparation completed"));
}
