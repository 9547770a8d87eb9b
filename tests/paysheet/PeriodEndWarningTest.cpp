// The period-end warning: the period about to be posted, the employees marked "Betaal nie", and
// its two buttons with the posting run behind "Gaan Voort".

#include "PaySheetFixture.h"

#include "paysheet/forms/Waarskuwing.h"

#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Language.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/Filter.h"
#include "platform/ui/DataControls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <stdexcept>

// Two static values reach beyond a single window: the posting function TFormbstaat::postPeriod and
// the flag PostConfirmed. The tests set both to steer the warning and to see what it did, so
// TearDown puts them back for the next test.
class PeriodEndWarning : public PaySheetTest
{
protected:
    void TearDown() override
    {
        // The posting functions installed by the tests capture local variables by reference. Left
        // in place, a later call would use variables that no longer exist.
        TFormbstaat::postPeriod = nullptr;
        data::shellState.PostConfirmed = false;
        PaySheetTest::TearDown();
    }
    // The warning shown modally over the pay sheet, with during acting on it.
    void show(TFormbstaat &sheet, const std::function<void(TWaarskuwingForm &)> &during)
    {
        // The callback has to be registered before the warning opens, because the modal call below
        // returns only after the window has closed. The cast relies on the form name given here
        // matching the class.
        ui.onForm(QStringLiteral("TWaarskuwingForm"),
                  [&during](QDialog &form) { during(static_cast<TWaarskuwingForm &>(form)); });
        sheet.showPeriodEndWarning();
    }
};

TEST_F(PeriodEndWarning, ListsEveryUnpaidEmployeeOfAllWorkGroupsAndDropsTheFilter)
{
    const auto employee = [this](int nommer, const char *name, const char *betaal, const char *group) {
        addEmployee(nommer, QString::fromUtf8(name),
                    {{QStringLiteral("Betaal"), QString::fromUtf8(betaal)},
                     {QStringLiteral("Werkspan"), QString::fromUtf8(group)}});
    };
    employee(1, "Adams J", "Betaal nie", "A");
    employee(2, "Botha K", "Betaal nie", "B");
    employee(3, "Cele M", "Betaal", "A");
    employee(4, "Dlamini S", "betaal nie", "A"); // not exactly "Betaal nie"
    employee(5, "Esterhuizen P", "Betaal nie", "A");
    auto sheet = create();
    platform::db::Table &paySheet = Formdata->Table16;
    // Leaves employee 2 as the only visible row, as the count below confirms. If the warning read
    // the table through this filter, its list would hold Botha alone.
    paySheet.setFilter(platform::db::FieldRef(QStringLiteral("Werkspan")) == QStringLiteral("B"));
    paySheet.setFiltered(true);
    ASSERT_EQ(paySheet.recordCount(), 1);

    TWaarskuwingForm warning(sheet.get());
    // One line per employee, number then name, without a trailing line break. Employee 3 is to be
    // paid, and employee 4 differs in case, so neither is listed.
    EXPECT_EQ(warning.Memo1->toPlainText().toStdString(), "1 Adams J\n2 Botha K\n5 Esterhuizen P");
    EXPECT_FALSE(paySheet.filtered());
    EXPECT_EQ(paySheet.recordCount(), 5);
    EXPECT_TRUE(warning.Memo1->isReadOnly());
}

TEST_F(PeriodEndWarning, ShowsTheCurrentPeriodsDatesOrFoutWhenItHasNoRow)
{
    struct Case
    {
        int current;
        QString begin, end;
    };
    // Period 1 has a row with the fixture's dates. Period 7 has none, so both dates read "Fout!",
    // while the period number is still shown and the go-on button stays enabled.
    const Case cases[] = {
        {1, platform::core::formatShortDate(periodBegin), platform::core::formatShortDate(periodEnd)},
        {7, QStringLiteral("Fout!"), QStringLiteral("Fout!")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.current);
        setCompany({{QStringLiteral("Periode"), c.current}});
        auto sheet = create();
        {
            // The inner block destroys the warning before the sheet it was built on is reset
            // below.
            TWaarskuwingForm warning(sheet.get());
            EXPECT_EQ(warning.Edit1->text(), c.begin);
            EXPECT_EQ(warning.Edit2->text(), c.end);
            EXPECT_EQ(warning.DBEdit1->text(), QString::number(c.current));
            EXPECT_TRUE(warning.BitBtn1->isEnabled());
        }
        sheet.reset();
        // These tables belong to Formdata, which outlives the sheet. Closing them makes the next
        // pass start without the rows and position of the period just tested.
        for (platform::db::Table *t : {&Formdata->Tablemagt, &Formdata->Table6, &Formdata->Table16})
            t->close();
    }
}

TEST_F(PeriodEndWarning, CancelLeavesPostConfirmedFalseAndPostsNothing)
{
    auto sheet = create();
    int postings = 0;
    TFormbstaat::postPeriod = [&postings](TFormbstaat &, QObject *) { ++postings; };
    data::shellState.PostConfirmed = true; // an earlier posting since the start
    bool clearedOnCreation = false;
    show(*sheet, [&](TWaarskuwingForm &w) {
        // The flag was true before the window opened, so finding it false here proves that opening
        // the warning cleared it.
        clearedOnCreation = !data::shellState.PostConfirmed;
        // Set again so that the false value expected at the end must come from the cancel button
        // and not from the earlier clearing.
        data::shellState.PostConfirmed = true;
        w.BitBtn2->click();
    });
    EXPECT_TRUE(clearedOnCreation);
    EXPECT_FALSE(data::shellState.PostConfirmed);
    EXPECT_EQ(postings, 0);
}

TEST_F(PeriodEndWarning, GoOnRunsThePostingOnceHiddenAndKeepsWhatItSet)
{
    auto sheet = create();
    int postings = 0;
    QObject *sender = nullptr;
    bool hiddenWhilePosting = false;
    bool confirmedBefore = true;
    TWaarskuwingForm *shown = nullptr;
    TFormbstaat::postPeriod = [&](TFormbstaat &, QObject *from) {
        ++postings;
        sender = from;
        // The null check keeps the result false if posting were to run before the callback has
        // recorded the window.
        hiddenWhilePosting = shown && !shown->isVisible();
        confirmedBefore = data::shellState.PostConfirmed;
        // Stands for a posting that succeeded. The flag must still be true after the window has
        // closed, so nothing may clear it once the posting has run.
        data::shellState.PostConfirmed = true;
    };
    show(*sheet, [&](TWaarskuwingForm &w) {
        shown = &w;
        // Raised on purpose: confirmedBefore can be false only if the click clears the flag before
        // it calls the posting function.
        data::shellState.PostConfirmed = true;
        w.BitBtn1->click();
        // The click runs the posting before it returns, so its effects can be checked here while
        // the window and its button still exist.
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(sender, w.BitBtn1);
    });
    EXPECT_EQ(postings, 1);
    EXPECT_TRUE(hiddenWhilePosting);
    EXPECT_FALSE(confirmedBefore);
    EXPECT_TRUE(data::shellState.PostConfirmed);
}

TEST_F(PeriodEndWarning, APostingThatRaisesStillClosesTheWindow)
{
    auto sheet = create();
    // Throws before anything sets PostConfirmed, so the flag has to stay false. The exception must
    // not reach the test either; its text is expected among the lines the user interface recorded.
    TFormbstaat::postPeriod = [](TFormbstaat &, QObject *) {
        throw std::runtime_error("the posting failed");
    };
    // Starts as false, so the test also fails if the warning never opens and the callback never
    // runs.
    bool closed = false;
    show(*sheet, [&](TWaarskuwingForm &w) {
        w.BitBtn1->click();
        closed = !w.isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_FALSE(data::shellState.PostConfirmed);
    EXPECT_TRUE(ui.lines().join(QLatin1Char('\n')).contains(QStringLiteral("the posting failed")))
        << ui.lines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PeriodEndWarning, EnglishChangesThePanelTheFirstTextAndTheButtonsOnly)
{
    auto sheet = create();
    for (bool english : {false, true}) {
        SCOPED_TRACE(english);
        // The language is set before the window is built, since the texts are checked straight
        // after construction.
        platform::core::setEnglish(english);
        TWaarskuwingForm w(sheet.get());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Waarskuwing"));
        EXPECT_EQ(w.Panel1->text(), english ? QStringLiteral("WARNING") : QStringLiteral("WAARSKUWING"));
        // Compares two booleans, so this also fails if the Afrikaans window shows the English
        // text.
        EXPECT_EQ(w.Label1->text().startsWith(QStringLiteral("This procedure will do a Period End")),
                  english);
        EXPECT_EQ(w.BitBtn1->text(), english ? QStringLiteral("OK") : QStringLiteral("Gaan Voort"));
        EXPECT_EQ(w.BitBtn2->text(), english ? QStringLiteral("Cancel") : QStringLiteral("Kanselleer"));
        // From here on the expected values do not depend on the language: these labels stay
        // Afrikaans in the English window, as does the title above.
        EXPECT_EQ(w.Label3->text(), QStringLiteral("Periode wat gepos word :"));
        EXPECT_EQ(w.Label7->text(), QStringLiteral("Persone met betaalstate gemerk \"Nie Betaal\""));
        EXPECT_TRUE(w.Label2->text().startsWith(QStringLiteral("Persone wat gemerk is")));
        EXPECT_EQ(w.size(), QSize(485, 585));
        EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    }
}

TEST_F(PeriodEndWarning, ThePanelBlinksBetweenWhiteOnRedAndRedOnWhite)
{
    auto sheet = create();
    TWaarskuwingForm w(sheet.get());
    EXPECT_EQ(w.Timer1->interval(), 300);
    EXPECT_TRUE(w.Timer1->isActive());
    // Returns the background first and the text colour second, so white with red means red letters
    // on white.
    const auto colours = [&w] {
        return std::pair{w.Panel1->palette().color(QPalette::Window),
                         w.Panel1->palette().color(QPalette::WindowText)};
    };
    EXPECT_EQ(colours(), std::pair(QColor(Qt::white), QColor(Qt::red)));
    // Calls the tick handler directly, which avoids waiting 300 ms. One call swaps the two colours
    // and a second call restores them.
    w.Timer1Timer();
    EXPECT_EQ(colours(), std::pair(QColor(Qt::red), QColor(Qt::white)));
    w.Timer1Timer();
    EXPECT_EQ(colours(), std::pair(QColor(Qt::white), QColor(Qt::red)));
}
