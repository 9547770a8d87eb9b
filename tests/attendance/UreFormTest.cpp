// The hours-per-weekday screen as a clerk reaches it: from the pay sheet's menu and the main
// window's hidden button, its captions in both languages, the set-up grid and its commands.

#include "HandScreenFixture.h"

#include "attendance/forms/UreForm.h"
#include "paysheet/forms/Bstate.h"
#include "shell/forms/Main.h"
#include "shell/forms/PayrollScreenForms.h"

#include "data/logic/Unitdata.h"

#include "platform/db/Table.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Seam.h"
#include "platform/ui/testing/TestSeam.h"

#include "support/OpenPayrollFixture.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using platform::db::Table;

namespace {

// Reads the captions through the model's horizontal header with DisplayRole, so the tests compare
// what a clerk sees above the columns, in the model's column order, and not the field names of the
// table behind the grid.
QStringList titles(const platform::ui::DbGrid &grid)
{
    QStringList list;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        list << grid.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return list;
}

// Tab texts from left to right, so that a comparison also catches a page in the wrong place.
QStringList tabs(const QTabWidget &pages)
{
    QStringList list;
    for (int i = 0; i < pages.count(); ++i)
        list << pages.tabText(i);
    return list;
}

} // namespace

// The payroll and its main window come from HandScreenTest. The options have to go through the
// constructor because they are fixed before the test body runs; a derived fixture uses that to
// choose the language.
class UreForm : public HandScreenTest
{
protected:
    explicit UreForm(const fixture::OpenPayrollOptions &options = {}) : HandScreenTest(options) {}

    // Shows the screen from the main window's hidden button and runs `during` in it; false when
    // it was not shown.
    bool run(const std::function<void(TUreForm &)> &during)
    {
        // The click handler is called directly, as the button is built hidden. The callback gets
        // the live form, so checks on its controls belong inside it; checks on stored records can
        // follow once run() has returned.
        return shows<TUreForm>(
            QStringLiteral("UreForm"), [this] { open.main->UreButtonClick(); }, during);
    }
};

// Two screens are nested here: the click on the main window shows the pay sheet, whose handler
// runs the menu item, which shows UreForm. Both handlers have to be registered before that click,
// since everything is over when it returns.
TEST_F(UreForm, ThePaySheetsItemOpensItOnTheSetupPageAndLeavesTheSharedTablesOpen)
{
    // Set inside the handlers and checked after the click. A handler that was never called leaves
    // false and an empty page name, so the test fails instead of passing without having looked.
    bool ran = false;
    QString page;
    ui.onForm(QStringLiteral("UreForm"), [&](QDialog &form) {
        auto &hours = static_cast<TUreForm &>(form);
        page = hours.PageControl1->tabText(hours.PageControl1->currentIndex());
        EXPECT_TRUE(hours.UreTable.active());
        platform::ui::click(form, QStringLiteral("BitBtn1"));
    });
    ui.onForm(QStringLiteral("TFormbstaat"), [&](QDialog &screen) {
        ran = static_cast<TFormbstaat &>(screen).runMenuItem(QStringLiteral("Opsie11"));
        platform::ui::click(screen, QStringLiteral("BitBtn1"));
    });
    // An ASSERT, because the checks below mean nothing if the pay sheet's button could not be
    // clicked.
    ASSERT_TRUE(platform::ui::click(*open.main, QStringLiteral("LoneButton")));
    EXPECT_TRUE(ran);
    EXPECT_EQ(page, QStringLiteral("Opstel"));
    EXPECT_TRUE(ui.problems().isEmpty()) << ui.problems().join(QLatin1Char('\n')).toStdString();
}

TEST_F(UreForm, CaptionsAreAfrikaansWithTheFieldNamesAsTitles)
{
    auto *button = open.main->findChild<QPushButton *>(QStringLiteral("UreButton"));
    ASSERT_NE(button, nullptr);
    // isVisibleTo asks whether the button would show if the main window did, so the answer does
    // not depend on the window being on screen.
    EXPECT_FALSE(button->isVisibleTo(open.main.get())) << "built hidden";
    EXPECT_TRUE(run([](TUreForm &form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Ure"));
        EXPECT_EQ(form.BitBtn1->text(), QStringLiteral("Voltooi"));
        EXPECT_EQ(tabs(*form.PageControl1), (QStringList{QStringLiteral("Tydwerk"), QStringLiteral("Afwesig"),
                                                         QStringLiteral("Opstel")}));
        EXPECT_EQ(form.SpeedButton2->text(), QStringLiteral("Verwerk"));
        // The comparison is exact: this caption has two blanks before "totale", the one of
        // SpeedButton4 has one.
        EXPECT_EQ(form.SpeedButton3->text(), QStringLiteral("POS net ure en verlof  totale - Reset eers"));
        EXPECT_EQ(form.SpeedButton4->text(), QStringLiteral("POS net ure en verlof totale - Voeg by"));
        // Joined into one string, a missing, extra or misplaced column fails a single comparison
        // that prints the whole header.
        EXPECT_EQ(titles(*form.DBGrid1).join(QLatin1Char(',')),
                  QStringLiteral("No,Naam,Ma,Di,Wo,Do,Vr,Sa,So,N,O1,O2"));
        EXPECT_EQ(titles(*form.DBGrid2).join(QLatin1Char(',')),
                  QStringLiteral("No,Naam,ASV,BV,OV,MV,SV,Rede"));
        EXPECT_EQ(titles(*form.DBGrid3).join(QLatin1Char(',')), QStringLiteral("Dag,Vakansie,Normale"));
    }));
}

// Same fixture with the payroll opened in English; run() and the helpers are inherited unchanged.
class UreFormEnglish : public UreForm
{
protected:
    UreFormEnglish() : UreForm({.english = true}) {}
};

TEST_F(UreFormEnglish, CaptionsAndTitlesAreEnglishButTheWeekButtonsAndNotesStayAfrikaans)
{
    EXPECT_TRUE(run([](TUreForm &form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Hours"));
        EXPECT_EQ(form.BitBtn1->text(), QStringLiteral("Done"));
        EXPECT_EQ(tabs(*form.PageControl1), (QStringList{QStringLiteral("Time work"),
                                                         QStringLiteral("Absent"), QStringLiteral("Setup")}));
        EXPECT_EQ(form.SpeedButton1->text(), QStringLiteral("Reset"));
        EXPECT_EQ(form.SpeedButton2->text(), QStringLiteral("Process"));
        EXPECT_EQ(form.SpeedButton3->text(), QStringLiteral("Post - Reset"));
        EXPECT_EQ(form.SpeedButton4->text(), QStringLiteral("Post - Add"));
        EXPECT_EQ(titles(*form.DBGrid1).join(QLatin1Char(',')),
                  QStringLiteral("No,Name,Mo,Tu,We,Th,Fr,Sa,Su,N,O1,O2"));
        EXPECT_EQ(titles(*form.DBGrid2).join(QLatin1Char(',')),
                  QStringLiteral("No,Name,AWOL,PL,UL,HL,ML,Reason"));
        EXPECT_EQ(titles(*form.DBGrid3).join(QLatin1Char(',')), QStringLiteral("Day,Vacation,Normal"));
        // The index counts from 0, so WeekButtons[2] is the button of week3.
        EXPECT_EQ(form.WeekButtons[2]->text(),
                  QStringLiteral("Pos ure vir elke dag en verlof totale vir week3"));
        EXPECT_TRUE(form.Label1->text().startsWith(QStringLiteral("Wanneer u op VERWERK")));
    }));
}

TEST_F(UreForm, TheHiddenButtonKeepsThePaySheetsGate)
{
    // The level has to be set before the button's handler runs. The screen is then never shown, so
    // run() returns false without calling the empty callback, and the refusal is the only line in
    // the transcript.
    data::shellState.AccessLevel = 4;
    EXPECT_FALSE(run([](TUreForm &) {}));
    EXPECT_EQ(ui.lines(), QStringList{QStringLiteral("error: Password too low")});
}

TEST_F(UreForm, OnlyNormalHoursTakeTypingAndAClickTogglesTheHolidayMark)
{
    EXPECT_TRUE(run([](TUreForm &form) {
        QAbstractItemModel *model = form.DBGrid3->model();
        // Row 1 is the second weekday, Di; the columns are Dag, Vakansie and Normale. The same row
        // is read back from the file at the end.
        const QModelIndex day = model->index(1, 0), holiday = model->index(1, 1), normal = model->index(1, 2);
        EXPECT_FALSE(model->flags(day) & Qt::ItemIsEditable);
        EXPECT_FALSE(model->flags(holiday) & Qt::ItemIsEditable);
        EXPECT_TRUE(model->flags(normal) & Qt::ItemIsEditable);

        // The form must be shown with the set-up page in front before visualRect is asked, so that
        // the cell is laid out and the mouse click lands on it.
        form.show();
        form.PageControl1->setCurrentWidget(form.TabSheet3);
        const QRect cell = form.DBGrid3->visualRect(holiday);
        QTest::mouseClick(form.DBGrid3->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(model->data(holiday, Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // The second click clears the mark and the third sets it again. Ending on a marked cell
        // lets the check on the file tell a stored mark from one that was never written.
        QTest::mouseClick(form.DBGrid3->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseClick(form.DBGrid3->viewport(), Qt::LeftButton, {}, cell.center());
        form.OpstelTable.post();
    }));
    // A table object of its own reads the file after the post, so the mark is checked as stored
    // and not as the grid holds it.
    Table setup(open.folder(), QStringLiteral("UreOpstel.DB"));
    setup.open();
    setup.first();
    setup.next();
    EXPECT_EQ(setup.fieldByName(QStringLiteral("Dag")).asString(), QStringLiteral("Di"));
    EXPECT_TRUE(setup.fieldByName(QStringLiteral("Vakansie")).asBoolean()) << "three clicks leave it marked";
}

TEST_F(UreForm, APostAsksTheHoursPerDayAndRefusesWhatCannotDivide)
{
    struct Case
    {
        std::optional<QString> answer; // nullopt: Cancel
        QString shown;                 // the error box, empty when none
        // Also decides the expected number of leave rows: above 0 the post went through and left
        // one row, at 0 it was refused or cancelled and left none.
        double hoev1;
    };
    // Cases share one payroll and nothing is cleared between them, so the accepted answer has to
    // stay last: after it Hoev1 holds 45 and the leave row exists, and a refused case could no
    // longer expect 0.
    const Case cases[] = {
        {std::nullopt, {}, 0},
        {QStringLiteral("8.5"), QStringLiteral("error: 8.5 is nie 'n geldige hoeveelheid ure nie."), 0},
        {QStringLiteral("agt"), QStringLiteral("error: agt is nie 'n geldige hoeveelheid ure nie."), 0},
        {QString(), QStringLiteral("error:  is nie 'n geldige hoeveelheid ure nie."), 0},
        {QStringLiteral("0"), QStringLiteral("error: Ongeldige aantal ure per dag : 0"), 0},
        {QStringLiteral("-8"), QStringLiteral("error: Ongeldige aantal ure per dag : -8"), 0},
        {QStringLiteral("8"), {}, 45},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer.value_or(QStringLiteral("(cancel)")).toStdString());
        EXPECT_TRUE(run([&](TUreForm &form) {
            // Reset makes the week rows, SV gets 9 leave hours so that a post has a leave row to
            // write, and Process works out the totals. Without this order the post would have no
            // normal hours to bring to Hoev1.
            form.SpeedButton1Click();
            form.UreTable.first();
            form.UreTable.edit();
            form.UreTable.fieldByName(QStringLiteral("SV")).setAsFloat(9);
            form.UreTable.post();
            form.SpeedButton2Click();
            // Drops what was shown so far, so the comparison below covers the post alone.
            ui.clearTranscript();
            // The answer is queued before the click, because the input box is answered while the
            // click is still running.
            if (c.answer)
                ui.answerText(*c.answer);
            else
                ui.cancelText();
            form.SpeedButton3->click();
            // The transcript shows an empty answer as Cancel; the error line tells them apart.
            const QString typed = c.answer.value_or(QString());
            QStringList expected{QStringLiteral("input Korvel Lone: Gemiddelde ure per dag -> ") +
                                 (typed.isEmpty() ? QStringLiteral("Cancel") : typed)};
            if (!c.shown.isEmpty())
                expected << c.shown;
            EXPECT_EQ(ui.lines().join(QLatin1Char('\n')).toStdString(),
                      expected.join(QLatin1Char('\n')).toStdString());
        }));
        EXPECT_DOUBLE_EQ(sheet(1, "Hoev1"), c.hoev1);
        EXPECT_EQ(leaveRows(), c.hoev1 > 0 ? 1 : 0);
    }
}

TEST_F(UreForm, ASetUpOfSixDaysIsRefusedAndChangesNothing)
{
    {
        // The inner block ends this table object's life before the screen opens its own tables on
        // the same file.
        Table setup(open.folder(), QStringLiteral("UreOpstel.DB"));
        setup.open();
        setup.last();
        setup.deleteRecord();
    }
    EXPECT_TRUE(run([&](TUreForm &form) {
        ui.clearTranscript();
        form.SpeedButton1->click();
        EXPECT_EQ(ui.lines(), QStringList{QStringLiteral("error: Die opstelling moet presies sewe dae hê.")});
        // Reset gives every pay-sheet employee a week row; an empty table shows that it stopped
        // before the first one.
        EXPECT_TRUE(form.UreTable.isEmpty());
    }));
}
