// The period close on the pay-sheet screen as the program installs it: "<== Update period", the
// real period-end warning, a stand-in posting behind "Gaan Voort", and the screen closing only
// after a posting that went through.

#include "PaySheetFixture.h"

#include "StartUp.h"

#include "data/logic/SharedState.h"

#include "platform/core/Language.h"
#include "platform/db/Table.h"

#include <QPushButton>

#include <stdexcept>

namespace {

class PeriodCloseScreen : public PaySheetTest
{
protected:
    void SetUp() override
    {
        PaySheetTest::SetUp();
        installPeriodClose();
        addEmployee(1, QStringLiteral("Adams J"), {{QStringLiteral("Opmerking"), QStringLiteral("x")}});
        addEmployee(2, QStringLiteral("Botha K"), {{QStringLiteral("Betaal"), QStringLiteral("Betaal nie")}});
    }
    void TearDown() override
    {
        // The hooks and PostConfirmed are shared by all screens in the process, so they are put
        // back here to keep one test from deciding the outcome of the next.
        TFormbstaat::closePeriod = nullptr;
        TFormbstaat::remindBackup = nullptr;
        TFormbstaat::postPeriod = nullptr;
        data::shellState.PostConfirmed = false;
        PaySheetTest::TearDown();
    }
    // The stand-in posting: its last question, then what the posting would leave.
    void postWith(const std::function<void()> &posting)
    {
        // Keeps its own copy of the function, because the hook is called long after postWith() has
        // returned. On No it returns without an error and without touching PostConfirmed, and that
        // flag is what separates a cancelled close from a finished one.
        TFormbstaat::postPeriod = [posting](TFormbstaat &, QObject *) {
            if (!platform::ui::askYesNo(
                    QStringLiteral("LAST WARNING - Are you want to update this period ?")))
                return;
            posting();
        };
    }
    // Every table the close could write, as stored.
    QStringList tables() const
    {
        QStringList rows;
        for (const char *name : {"BSTAAT.DB", "AANSTEL.DB", "FIRMA.DB", "PERIODES.DB"}) {
            platform::db::Table t(payroll, QString::fromLatin1(name));
            t.open();
            for (t.first(); !t.eof(); t.next())
                for (int i = 0; i < t.fieldCount(); ++i)
                    rows << QString::fromLatin1(name) + QLatin1Char(' ') + t.field(i).name() +
                                QLatin1Char('=') + t.field(i).asString();
        }
        return rows;
    }
    // The close run from "<== Update period" on the shown screen: whether the screen was still
    // shown afterwards, and whether the tables were as before the click.
    struct Outcome
    {
        bool open = false;
        bool unchanged = false;
    };
    // Callers prepare the clock, the answers and the window handler first, since the click runs
    // the whole close before it returns. The tables are read again while the screen is still
    // running, before leaving it could write anything.
    Outcome closeFromScreen()
    {
        Outcome outcome;
        run([this, &outcome](TFormbstaat &screen) {
            const QStringList before = tables();
            screen.BitBtn5->click();
            outcome.open = screen.isVisible();
            outcome.unchanged = tables() == before;
        });
        return outcome;
    }
    QString transcript() const { return ui.lines().join(QLatin1Char('\n')); }
};

// The warning window ends as rejected in each case below, even after a posting that went through,
// so this line says nothing about the outcome. The tests read that from PostConfirmed and from the
// screen.
const QString Warning = QStringLiteral("form TWaarskuwingForm -> rejected");

} // namespace

TEST_F(PeriodCloseScreen, BeforeTheLastDayOnlyTheMessage)
{
    // No window handler or answer is set up here: the clock of the fixture lies before the period
    // end, and the close must stop at the message without opening the warning window.
    const Outcome outcome = closeFromScreen();
    EXPECT_TRUE(outcome.open);
    EXPECT_TRUE(outcome.unchanged);
    EXPECT_EQ(ui.lines(),
              (QStringList{QStringLiteral("form TFormbstaat -> rejected"),
                           QStringLiteral("message: Korvel Lone will not allow you to update this period "
                                          "as the end date of the period has not been reached yet!")}))
        << transcript().toStdString();
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(PeriodCloseScreen, OnTheLastDayTheWarningDecides)
{
    // One minute before midnight on the last day: the day itself already counts as reached, not
    // just the day after it.
    TFormbstaat::now = [] { return QDateTime(periodEnd, QTime(23, 59)); };
    struct Case
    {
        const char *what;
        const char *button;
        std::optional<platform::ui::Answer> lastWarning;
        bool posted;
        QStringList lines;
    };
    const QString last =
        QStringLiteral("confirmation: LAST WARNING - Are you want to update this period ? -> ");
    // The case that posts comes last, because it sets PostConfirmed and nothing in the loop clears
    // the flag again; an earlier place would spoil the check of the cases after it.
    const Case cases[] = {
        {"Kanselleer", "BitBtn2", {}, false, {Warning}},
        {"Gaan Voort, No to the last warning",
         "BitBtn1",
         platform::ui::Answer::No,
         false,
         {Warning, last + QStringLiteral("No")}},
        {"Gaan Voort, Yes",
         "BitBtn1",
         platform::ui::Answer::Yes,
         true,
         {Warning, last + QStringLiteral("Yes")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ui.clearTranscript();
        int postings = 0;
        postWith([&postings] {
            ++postings;
            data::shellState.PostConfirmed = true;
        });
        // After Kanselleer the question is never asked, so no answer is queued that a later case
        // could pick up by mistake.
        if (c.lastWarning)
            ui.answer(*c.lastWarning);
        ui.onForm(QStringLiteral("TWaarskuwingForm"),
                  [&c](QDialog &window) { platform::ui::click(window, QString::fromLatin1(c.button)); });
        const Outcome outcome = closeFromScreen();
        // The screen closes only in the case that set PostConfirmed. Both Kanselleer and No leave
        // it open.
        EXPECT_EQ(outcome.open, !c.posted);
        EXPECT_EQ(data::shellState.PostConfirmed, c.posted);
        EXPECT_EQ(postings, c.posted ? 1 : 0);
        EXPECT_EQ(ui.lines(), QStringList{QStringLiteral("form TFormbstaat -> rejected")} + c.lines)
            << transcript().toStdString();
        EXPECT_EQ(ui.problems(), QStringList{});
        EXPECT_TRUE(outcome.unchanged); // the stand-in posting writes nothing
    }
}

TEST_F(PeriodCloseScreen, APostingErrorClosesTheWindowShowsTheMessageOnceAndKeepsTheScreen)
{
    // Three days after the period end, which shows that a late close is still allowed to reach the
    // posting.
    TFormbstaat::now = [] { return QDateTime(periodEnd.addDays(3), QTime(8, 0)); };
    // Thrown after the Yes and before PostConfirmed is set, so the screen sees an error and an
    // unset flag together and has to stay open.
    postWith([] { throw std::runtime_error("BSTAAT.DB: record locked by another workstation"); });
    ui.answer(platform::ui::Answer::Yes);
    ui.onForm(QStringLiteral("TWaarskuwingForm"),
              [](QDialog &window) { platform::ui::click(window, QStringLiteral("BitBtn1")); });
    const Outcome outcome = closeFromScreen();
    EXPECT_TRUE(outcome.open);
    EXPECT_TRUE(outcome.unchanged);
    EXPECT_FALSE(data::shellState.PostConfirmed);
    const QStringList lines = ui.lines();
    // Counts the message instead of comparing the whole transcript, to catch it being shown a
    // second time on its way from the warning window to the screen.
    EXPECT_EQ(lines.filter(QStringLiteral("record locked by another workstation")).size(), 1)
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("form TWaarskuwingForm")).size(), 1);
}

TEST_F(PeriodCloseScreen, TheBackupReminderChangesNothing)
{
    // The reminder has one Afrikaans text for both languages, so the expected lines are the same
    // in each pass.
    for (bool english : {false, true}) {
        platform::core::setEnglish(english);
        ui.clearTranscript();
        bool unchanged = false;
        run([this, &unchanged](TFormbstaat &screen) {
            const QStringList before = tables();
            // Calls the handler directly rather than through a menu, and compares the tables
            // around that call alone.
            screen.OnthouomterugsteunvoorPos1Click();
            unchanged = tables() == before;
        });
        EXPECT_TRUE(unchanged);
        EXPECT_EQ(ui.lines(),
                  (QStringList{
                      QStringLiteral("form TFormbstaat -> rejected"),
                      QStringLiteral("information: PERSONE WAT NIE GEREELD 'n BETROUBARE RUGSTEUN MAAK NIE, "
                                     "MAG NIE OP 'n REKENAAR WERK NIE!!!")}))
            << transcript().toStdString();
    }
}
