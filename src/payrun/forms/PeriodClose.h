#pragma once

// The period close of the pay-sheet screen ("Pos = sluit periode af", "Update current period"):
// the end-date check, the ledger check and repair, then the period-end warning, whose
// "Gaan Voort" runs the posting; once that went through, the screen closes. The pay sheet's reset
// for the next period runs inside the posting's unit of work (PaySheetReset.h).
//
// app/StartUp.cpp gives the pay-sheet screen to the close through PeriodCloseScreen:
//   TFormbstaat::closePeriod = [](TFormbstaat &s) { Adapter a(s); payrun::closePeriod(*Formdata, a); };

#include "payrun/logic/PaySheetReset.h"

#include <QDate>
#include <QString>

class QLabel;
class TFormdata;

namespace platform::ui {
class ProgressBar;
}

namespace payrun {

// What the close needs of the pay-sheet screen.
class PeriodCloseScreen
{
public:
    virtual ~PeriodCloseScreen() = default;
    // The screen's clock (TFormbstaat::now).
    virtual QDate today() = 0;
    // The ledger check and repair (Button6Click).
    virtual void checkLedger() = 0;
    // The period-end warning TWaarskuwingForm, created, shown modally and released.
    virtual void showPeriodEndWarning() = 0;
    // The screen closed by its own closing steps.
    virtual void closeScreen() = 0;
};

// The close over the data module's company record (Tablemagt, opened when closed) and
// data::shellState (PostConfirmed, ShowPreviousPeriod).
void closePeriod(TFormdata &dm, PeriodCloseScreen &screen);

// The texts of the close.
QString periodNotEndedText();
QString previousPeriodShownText();

// "Onthou om te rugsteun net voor Pos", "Backup to FLASH DRIVE": the reminder alone.
void remindBackup();
QString backupReminderText();

// The pay-sheet screen's bar and status label as the reset's progress.
class ScreenResetProgress : public ResetProgress
{
public:
    ScreenResetProgress(platform::ui::ProgressBar *bar, QLabel *status) : bar_(bar), status_(status) {}
    void start(int maximum, const QString &status) override;
    void step() override;
    void finish() override;

private:
    platform::ui::ProgressBar *bar_;
    QLabel *status_;
};

} // namespace payrun
