/*
 * Runs the commands that alter periods already posted, on the tables of the global Formdata. Two
 * of them ask for an access code first, one compares the access level and one rests on two yes/no
 * questions; a refusal returns before a table is touched. The rebuild and the tax posting create
 * further Table objects on the payroll folder, leave the work to the logic functions and turn a
 * DbError into one message.
 */
#include "payrun/forms/PostedCorrections.h"

#include "payrun/logic/PostedCorrections.h"

#include "data/forms/PaySheetContext.h"
#include "data/logic/ServiceCode.h"
#include "data/logic/ShellState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QLabel>

namespace payrun {

using platform::ui::lang;

namespace {

// Compared for equality in toggleUpdateStatus, so a level above it is refused like one below it.
constexpr int kTopLevel = 5;

// The access code asked with typing hidden; a cancelled prompt fails.
bool accessCodeGiven(const QString &caption)
{
    // An empty optional is a cancelled prompt. It skips the check and ends in the same message as
    // a wrong code, so callers get false with the user already told.
    const std::optional<QString> typed =
        platform::ui::inputPassword(caption, QStringLiteral("Please submit authorization code"));
    if (typed && data::checkServiceCode(platform::core::programFolder(), *typed))
        return true;
    platform::ui::showMessage(QStringLiteral("Invalid code!"));
    return false;
}

QString nothingWritten(const platform::db::DbError &e)
{
    // The second line holds because the logic call is expected to undo its writes before its
    // exception gets here.
    return e.text() + QLatin1Char('\n') +
           lang(QStringLiteral("Nothing of this run was written."),
                QStringLiteral("Niks van hierdie lopie is geskryf nie."));
}

} // namespace

void toggleUpdateStatus()
{
    if (data::shellState.AccessLevel != kTopLevel) {
        platform::ui::warning(lang(QStringLiteral("Access too low"), QStringLiteral("Wagwoord te laag")));
        return;
    }
    togglePostedMark(Formdata->Table6);
}

void changePostedFigures(platform::ui::DbGrid &periodGrid)
{
    if (accessCodeGiven(QStringLiteral("Authorization Code to edit values of Period table")))
        unlockPeriodGrid(periodGrid);
}

void unlockPeriodGrid(platform::ui::DbGrid &periodGrid)
{
    // Asks for no code itself; changePostedFigures does that before it calls. The colour is set on
    // a copy of the grid's palette, so the other colour roles keep their values.
    periodGrid.setReadOnly(false);
    QPalette white = periodGrid.palette();
    white.setColor(QPalette::Base, Qt::white);
    periodGrid.setPalette(white);
    periodGrid.viewport()->update();
}

void rebuildHistoryFromPaysheets(data::PaySheetContext &screen, QLabel *status)
{
    if (!accessCodeGiven(QStringLiteral("Authorization Code")))
        return;
    platform::ui::showMessage(QStringLiteral("Code accepted and updating of this period wil commence"));
    if (platform::ui::ask(
            {.kind = platform::ui::MessageKind::Information,
             .text = QStringLiteral("The selected period should have been deleted prior this "
                                    "operation to prevent double entries - are you sure to proceed?"),
             .buttons = platform::ui::Buttons::YesNo}) != platform::ui::Answer::Yes)
        return;

    TFormdata &dm = *Formdata;
    // The run below holds just the address of this table, so it has to stay alive until
    // rebuildHistory returns.
    platform::db::Table transactions(dm.payrollFolder(), QStringLiteral("TRSAKSIE.DB"));
    platform::ui::ProgressBar *bar = screen.progressBar();
    // Used on the failure path and the success path alike, so the bar and the text are gone before
    // the closing message opens.
    const auto hide = [&] {
        if (bar)
            bar->hide();
        if (status)
            status->hide();
    };
    HistoryRebuild run{.folder = dm.payrollFolder(),
                       .posted = &dm.Table3,
                       .period = &dm.Table6,
                       .employees = &dm.Table12,
                       .transactions = &transactions,
                       .user = data::shellState.Gebruiker,
                       .start =
                           [&](int rows) {
                               if (bar) {
                                   // Brings a bar left over from an earlier run back to 0 before
                                   // it is shown. With 120 rows and a step of 1 it is full after
                                   // 120 calls of step.
                                   bar->setMinimum(0);
                                   bar->setValue(0);
                                   bar->setStep(1);
                                   bar->setMaximum(rows);
                                   bar->show();
                               }
                               if (status) {
                                   status->setText(
                                       QStringLiteral("Reset betaalstrokies gereed vir 'n nuwe periode"));
                                   status->show();
                               }
                               platform::ui::processPendingMessages();
                           },
                       .step =
                           [bar] {
                               if (bar)
                                   bar->stepIt();
                           }};
    try {
        rebuildHistory(run);
    } catch (const platform::db::DbError &e) {
        // Hides the progress first, because the error box holds this function until the user
        // answers it.
        hide();
        platform::ui::error(nothingWritten(e));
        return;
    }
    hide();
    platform::ui::showMessage(QStringLiteral("Update complete"));
}

void postTaxDifferencesOnly()
{
    using platform::ui::Answer;
    const auto yes = [](const char *text) {
        return platform::ui::ask({.kind = platform::ui::MessageKind::Warning,
                                  .text = QString::fromUtf8(text),
                                  .buttons = platform::ui::Buttons::YesNo}) == Answer::Yes;
    };
    if (!yes("Pos net BELASTING BEREKEN vir die gemerk BETAAL?"))
        return;
    // A precondition that the user has to confirm: the current period is the last one posted. A No
    // ends the command with nothing written.
    if (!yes("Die HUIDIGE betaalperiode moet gestel wees op die laaste periode wat gepos is - Is dit reg?"))
        return;
    TFormdata &dm = *Formdata;
    platform::db::Table transactions(dm.payrollFolder(), QStringLiteral("TRSAKSIE.DB"));
    platform::db::Table ledger(dm.payrollFolder(), QStringLiteral("SKULD2.DB"));
    // Declared before the try block so that its count is still at hand for the closing message.
    TaxDifferencesPosted done;
    try {
        done = postTaxDifferences({.folder = dm.payrollFolder(),
                                   .paySheet = &dm.Table16,
                                   .company = &dm.Tablemagt,
                                   .transactions = &transactions,
                                   .ledger = &ledger,
                                   .user = data::shellState.Gebruiker});
    } catch (const platform::db::DbError &e) {
        platform::ui::error(nothingWritten(e));
        return;
    }
    QString text = QStringLiteral("Done!");
    // With 3 employees skipped the message gets a second line with that number; with 0 it stays at
    // one line. The number is filled in after lang has chosen the language, so both texts need the
    // %1.
    if (done.alreadyPosted > 0)
        text += QLatin1Char('\n') +
                lang(QStringLiteral("The same tax difference of %1 employee(s) was posted to this period "
                                    "before and was not posted again."),
                     QStringLiteral("Dieselfde belastingverskil van %1 werknemer(s) is al voorheen na "
                                    "hierdie periode gepos en is nie weer gepos nie."))
                    .arg(done.alreadyPosted);
    platform::ui::showMessage(text);
}

} // namespace payrun
