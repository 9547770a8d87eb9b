// The period close of the pay-sheet screen over a stand-in screen: the end-date refusal, the
// ledger check, the warning window whose "Gaan Voort" runs a stand-in posting, and the screen
// closing only after a posting that went through; and the backup reminder.

#include "PayRunFixture.h"

#include "payrun/forms/PeriodClose.h"

#include "platform/core/Language.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/TestSeam.h"

#include <QDialog>
#include <QLabel>

using platform::ui::ScriptedUi;

namespace {

// The warning window's stand-in; the test's hook presses its buttons.
class StandInWarning : public QDialog
{
    Q_OBJECT

public:
    // The hook set by onWarning runs after this constructor, once the window is shown, so whatever
    // the hook writes to PostConfirmed replaces the false set here.
    StandInWarning() { data::shellState.PostConfirmed = false; } // as the window does on creation
};

// The pay-sheet screen as the close sees it.
class FakeScreen : public payrun::PeriodCloseScreen
{
public:
    // The day passed in is what the close takes for today. Tests move this day and leave the
    // company's end date alone.
    explicit FakeScreen(QDate day) : day_(day) {}
    QDate today() override { return day_; }
    void checkLedger() override { steps << QStringLiteral("ledger"); }
    void showPeriodEndWarning() override
    {
        // The step is noted before the window opens, and showModal comes back after the hook has
        // ended the window, so a "closed" step can only follow it. The dialog's result is dropped
        // here, which leaves PostConfirmed to tell the close how the posting went.
        steps << QStringLiteral("warning");
        StandInWarning window;
        platform::ui::showModal(window);
    }
    void closeScreen() override { steps << QStringLiteral("closed"); }

    QStringList steps;

private:
    QDate day_;
};

class PeriodClose : public PayRunFixture
{
protected:
    void SetUp() override
    {
        PayRunFixture::SetUp();
        // The period ends on Today, so a FakeScreen built with Today stands exactly on the
        // boundary, the first day on which the close is let through.
        setCompany({{QStringLiteral("EPerDatum"), Today}});
    }
    void TearDown() override
    {
        // shellState is shared by the whole test process. A flag left true here would reach the
        // next test, and ShowPreviousPeriod would make its close refuse at once.
        data::shellState.PostConfirmed = false;
        data::shellState.ShowPreviousPeriod = false;
        PayRunFixture::TearDown();
    }
    // "Gaan Voort" with a posting that goes through (true) or is refused (false), or "Kanselleer".
    enum class Press
    {
        Posted,
        Refused,
        Cancel
    };
    // This only registers the hook; it runs later, inside showModal, when a window of that class
    // name opens. That is why press is captured by value: the parameter is gone by then.
    void onWarning(Press press)
    {
        ui.onForm(QStringLiteral("StandInWarning"), [press](QDialog &window) {
            // Posted and Refused both accept the window and differ in this flag alone, so a close
            // that went by the button pressed would fail the Refused case.
            data::shellState.PostConfirmed = press == Press::Posted;
            if (press == Press::Cancel)
                window.reject();
            else
                window.accept();
        });
    }

    // One transcript serves the whole test, so tests that compare lines() for each case clear it
    // first.
    ScriptedUi ui;
};

} // namespace

TEST_F(PeriodClose, TheEndDateDecidesWhetherTheWarningOpens)
{
    struct Case
    {
        const char *what;
        QDate today;
        QStringList steps, lines;
    };
    // The same text is expected in both languages, as each case is compared with one list of lines
    // whichever language is set.
    const QString refusal =
        QStringLiteral("message: Korvel Lone will not allow you to update this period as the "
                       "end date of the period has not been reached yet!");
    const QString warned = QStringLiteral("form StandInWarning -> rejected");
    // The end date is fixed at Today and the screen's day moves round it: a screen day of Today -
    // 1 means the period ends tomorrow and is refused, while Today and Today + 1 both reach the
    // ledger check and then the warning.
    const Case cases[] = {
        {"end date tomorrow", Today.addDays(-1), {}, {refusal}},
        {"end date today", Today, {QStringLiteral("ledger"), QStringLiteral("warning")}, {warned}},
        {"end date yesterday",
         Today.addDays(1),
         {QStringLiteral("ledger"), QStringLiteral("warning")},
         {warned}},
    };
    // English comes last, so that is the language in force when the loop ends.
    for (bool english : {false, true}) {
        platform::core::setEnglish(english);
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (english ? " in English" : ""));
            ui.clearTranscript();
            // The hook is set for the refused case too. Its empty steps and single refusal line
            // show that no window opened there.
            onWarning(Press::Cancel);
            FakeScreen screen(c.today);
            payrun::closePeriod(*dm, screen);
            EXPECT_EQ(screen.steps, c.steps);
            EXPECT_EQ(ui.lines(), c.lines);
        }
    }
}

TEST_F(PeriodClose, TheScreenClosesOnlyAfterAPostingThatWentThrough)
{
    struct Case
    {
        const char *what;
        Press press;
        // The flag's value before the close starts. With true, the last case shows that a
        // confirmation from an earlier posting does not close the screen when the user cancels
        // this time.
        bool confirmedBefore;
        QStringList steps;
    };
    const QStringList open{QStringLiteral("ledger"), QStringLiteral("warning")};
    const Case cases[] = {
        {"posted", Press::Posted, false, open + QStringList{QStringLiteral("closed")}},
        {"posting refused or declined", Press::Refused, false, open},
        {"cancelled", Press::Cancel, false, open},
        {"cancelled after an earlier posting", Press::Cancel, true, open},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        onWarning(c.press);
        data::shellState.PostConfirmed = c.confirmedBefore;
        FakeScreen screen(Today);
        const QStringList tables[] = {dump("BSTAAT.DB"), dump("FIRMA.DB"), dump("AANSTEL.DB")};
        payrun::closePeriod(*dm, screen);
        EXPECT_EQ(screen.steps, c.steps);
        EXPECT_EQ(data::shellState.PostConfirmed, c.press == Press::Posted);
        EXPECT_EQ(dump("BSTAAT.DB"), tables[0]);
        EXPECT_EQ(dump("FIRMA.DB"), tables[1]);
        EXPECT_EQ(dump("AANSTEL.DB"), tables[2]);
    }
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(PeriodClose, APreviousPeriodOnTheScreenIsRefusedBeforeAnythingElse)
{
    data::shellState.ShowPreviousPeriod = true;
    for (bool english : {false, true}) {
        platform::core::setEnglish(english);
        ui.clearTranscript();
        // Today would pass the end-date check, so the refusal can only come from
        // ShowPreviousPeriod. The empty steps show that it comes before the ledger check.
        FakeScreen screen(Today);
        payrun::closePeriod(*dm, screen);
        EXPECT_EQ(screen.steps, QStringList{});
        EXPECT_EQ(ui.lines(),
                  QStringList{english
                                  ? QStringLiteral("warning: Show the current pay period before closing it")
                                  : QStringLiteral("warning: Wys eers die huidige betaalperiode voor dit "
                                                   "afgesluit word")});
    }
}

TEST_F(PeriodClose, TheBackupReminderOnlyShowsItsText)
{
    for (bool english : {false, true}) {
        platform::core::setEnglish(english);
        ui.clearTranscript();
        payrun::remindBackup();
        // The Afrikaans text is expected under both language settings.
        EXPECT_EQ(ui.lines(),
                  QStringList{QStringLiteral("information: PERSONE WAT NIE GEREELD 'n BETROUBARE "
                                             "RUGSTEUN MAAK NIE, MAG NIE OP 'n REKENAAR WERK NIE!!!")});
    }
}

TEST_F(PeriodClose, TheScreensBarAndStatusShowTheResetAndHideAfterwards)
{
    QWidget window;
    auto *bar = new platform::ui::ProgressBar(&window);
    auto *status = new QLabel(&window);
    // The window must be shown first: in Qt a child of a hidden window reports isVisible() as
    // false, whatever was called on the child.
    window.show();
    // Both widgets start hidden so that the visibility checked below is the work of start().
    bar->hide();
    status->hide();
    payrun::ScreenResetProgress progress(bar, status);
    progress.start(3, payrun::resetStatusText());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->text(), QStringLiteral("Reset betaalstrokies gereed vir 'n nuwe periode"));
    EXPECT_EQ(bar->maximum(), 3);
    EXPECT_EQ(bar->value(), 0);
    progress.step();
    progress.step();
    EXPECT_EQ(bar->value(), 2);
    // Called after two steps of three: finish() has to hide both widgets even when the bar has not
    // reached its maximum.
    progress.finish();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(status->isVisible());
}

#include "PeriodCloseTest.moc"
