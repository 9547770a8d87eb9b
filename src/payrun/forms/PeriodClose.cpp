// The period close of the pay-sheet screen and the backup reminder beside it.

#include "payrun/forms/PeriodClose.h"

#include "payrun/logic/TableGuards.h"
#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Language.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QLabel>

namespace payrun {

QString periodNotEndedText()
{
    return QStringLiteral(
        "Korvel Lone will not allow you to update this period as the end date of the period "
        "has not been reached yet!");
}

QString previousPeriodShownText()
{
    return platform::core::lang(QStringLiteral("Show the current pay period before closing it"),
                                QStringLiteral("Wys eers die huidige betaalperiode voor dit afgesluit word"));
}

QString backupReminderText()
{
    return QStringLiteral("PERSONE WAT NIE GEREELD 'n BETROUBARE RUGSTEUN MAAK NIE, MAG NIE OP 'n REKENAAR "
                          "WERK NIE!!!");
}

void remindBackup()
{
    platform::ui::information(backupReminderText());
}

// The refusals come first and change no shell state. Then the ledger check runs, the user is
// asked, and the screen closes only after a confirmed posting.
void closePeriod(TFormdata &dm, PeriodCloseScreen &screen)
{
    // The screen shows a posted period's pay sheets: there is nothing current to close.
    if (data::shellState.ShowPreviousPeriod) {
        platform::ui::warning(previousPeriodShownText());
        return;
    }

    {
        // The guard is confined to this block, so it has ended before the ledger check and the
        // posting begin.
        const OpenTables open{&dm.Tablemagt};
        dm.Tablemagt.first();
        const QDate end = dm.Tablemagt.fieldByName(QStringLiteral("EPerDatum")).asDate();
        // The end date itself is allowed: with an end of 31 March, 30 March is refused and 31
        // March goes on. An empty end date does not block the close.
        if (end.isValid() && end > screen.today()) {
            platform::ui::showMessage(periodNotEndedText());
            return;
        }
    }

    screen.checkLedger();
    // Shared state may still be true from an earlier close, so it is cleared before the warning
    // screen, whose answer is read from it.
    data::shellState.PostConfirmed = false;
    screen.showPeriodEndWarning();
    if (!data::shellState.PostConfirmed)
        return;
    // The posting has reset the pay sheet in its own unit of work.
    screen.closeScreen();
}

// Bar and label are each optional; a null one is skipped, here and in step and finish.
void ScreenResetProgress::start(int maximum, const QString &status)
{
    if (bar_) {
        bar_->setMinimum(0);
        bar_->setMaximum(maximum);
        bar_->setValue(0);
        bar_->setStep(1);
        bar_->show();
    }
    if (status_) {
        status_->setText(status);
        status_->show();
    }
    platform::ui::processPendingMessages();
}

void ScreenResetProgress::step()
{
    if (bar_)
        bar_->stepIt();
}

void ScreenResetProgress::finish()
{
    if (bar_)
        bar_->hide();
    if (status_)
        status_->hide();
}

} // namespace payrun
