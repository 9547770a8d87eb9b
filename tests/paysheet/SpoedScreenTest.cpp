// Issue 30's controls of the real speed-entry screen: the filter panel and the pay-group box, the
// keys F3 to F7, the pay-groups page, the leave page, the fills, the multi dismissal and the tariff
// tools, each reached as the user reaches it (a click, a key, a menu item).

#include "SpeedScreenFixture.h"
#include "StartUp.h"

#include "paysheet/logic/LeaveSetup.h"
#include "paysheet/logic/SpeedEntryDismissal.h"

#include "attendance/forms/HoursWorkedChoice.h"

#include "data/logic/SharedState.h"

#include "platform/ui/DbGrid.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using platform::ui::Answer;

namespace {

// A key pressed in a control, as the user presses it.
void press(QWidget *control, int key, const QString &text = {})
{
    // Sent straight to the control and handled before sendEvent returns, so the caller can check
    // the effect on the next line. A key the control ignores goes on to its parents, as Qt does
    // for real key presses.
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(control, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(control, &up);
}

// The enabled check reports a greyed-out item here, by name, instead of as a missing effect later.
// The ASSERT leaves just this helper, not the calling test.
void trigger(TSpoedForm &form, const char *name)
{
    auto *a = form.findChild<QAction *>(QString::fromUtf8(name));
    ASSERT_NE(a, nullptr) << name;
    EXPECT_TRUE(a->isEnabled()) << name;
    a->trigger();
}

// Walks the screen's own Table16, so the list follows its present filter and order. The walk moves
// the current record and leaves it on the first one; a test that needs another current record must
// set it afterwards.
QList<int> shownNumbers()
{
    platform::db::Table &sheet = Formdata->Table16;
    QList<int> out;
    for (sheet.first(); !sheet.eof(); sheet.next())
        out << sheet.fieldByName(QStringLiteral("Nommer")).asInteger();
    sheet.first();
    return out;
}

} // namespace

// What depends on the open screen is read inside the function given to speedEntry; what was
// written to the tables and files is checked after it returns.
class SpoedScreen : public SpeedScreenTest
{
protected:
    // 1 Anna (A, paid), 2 Ben (A, unpaid), 3 Carl (B, paid), 4 Dawid (A, unpaid).
    void addStaff()
    {
        const struct
        {
            int nommer;
            const char *naam, *werkspan, *betaal;
        } staff[] = {{1, "Anna", "A", "Betaal"},
                     {2, "Ben", "A", "Betaal nie"},
                     {3, "Carl", "B", "Betaal"},
                     {4, "Dawid", "A", "Betaal nie"}};
        // The work group goes to both the pay sheet and the master. Volgnr starts at 99, a number
        // far from 1 to 4, so that renumbering by the screen can be seen.
        for (const auto &s : staff)
            addEmployee(s.nommer, QString::fromUtf8(s.naam),
                        {{QStringLiteral("Werkspan"), QString::fromUtf8(s.werkspan)},
                         {QStringLiteral("Betaal"), QString::fromUtf8(s.betaal)},
                         {QStringLiteral("Volgnr"), 99}},
                        true, {{QStringLiteral("Werkspan"), QString::fromUtf8(s.werkspan)}});
        // The groups that the tests look up by text in WorkgroupBox.
        addRow(QStringLiteral("WSPAN.DB"), {{QStringLiteral("Werkspan"), QStringLiteral("A")}});
        addRow(QStringLiteral("WSPAN.DB"), {{QStringLiteral("Werkspan"), QStringLiteral("B")}});
    }

    // Opens the table anew for each call, so the count comes from what has been posted.
    int leaveRows() const
    {
        platform::db::Table t(payroll, QStringLiteral("LEAVE.DB"));
        t.open();
        return t.recordCount();
    }
};

// Controls and actions are found by object name, so renaming one in the form breaks this list.
TEST_F(SpoedScreen, IssueThirtysControlsAreEnabled)
{
    speedEntry(QStringLiteral("SpoedSpeed1"), [](TSpoedForm &form) {
        for (const char *name :
             {"WorkgroupCheck", "PayGroupCheck", "GenderCheck", "PosnaamCheck", "BetaalCheck", "WorkgroupBox",
              "PayGroupEdit", "GenderBox", "PosnaamBox", "BetaalBox", "PostLeaveButton", "NoPeriodDatesCheck",
              "StoorButton", "ResetPayGroupButton", "MultiDismissalButton"})
            EXPECT_TRUE(form.findChild<QWidget *>(QString::fromUtf8(name))->isEnabled()) << name;
        for (const char *name :
             {"NumbersandNames1", "FillPieceWHrswithanumber1", "Fillcolumnwithanumber1", "Resetpage1",
              "Increasetariff1addanamount1", "increasetariff1percentagewise1", "Postnewtariffs1"})
            EXPECT_TRUE(form.findChild<QAction *>(QString::fromUtf8(name))->isEnabled()) << name;
        // Without the attendance dialog's hook the account-hours fill stays disabled.
        for (const char *name :
             {"Determineabsence1", "Determineleaveincrement1", "Fillcolumnwithspecificaccounthours1"})
            EXPECT_FALSE(form.findChild<QAction *>(QString::fromUtf8(name))->isEnabled()) << name;
        // The dismissal lists start without a choice, the date is today.
        EXPECT_EQ(form.ServiceStatusBox->currentIndex(), -1);
        EXPECT_EQ(form.EquityReasonBox->currentIndex(), -1);
        // The date is the one that SetUp fixes through TSpoedForm::today, which keeps the test
        // independent of the day it runs.
        EXPECT_EQ(form.DismissalDate->date(), QDate(2024, 3, 15));
        QStringList statuses;
        for (int i = 0; i < form.ServiceStatusBox->count(); ++i)
            statuses << form.ServiceStatusBox->itemText(i);
        // Compares the order as well as the texts.
        EXPECT_EQ(statuses, paysheet::dismissalStatuses());
    });
    EXPECT_EQ(ui.problems(), QStringList{});
}

// The two filters combine: work group A leaves 1, 2 and 4, and "Betaal nie" then leaves 2 and 4.
TEST_F(SpoedScreen, FilterBoxesClickedShowTheirRecordsNumberedAndUntickingShowsAll)
{
    addStaff();
    QList<int> groupAUnpaid, all, volgnr;
    speedEntry(QStringLiteral("SpoedSpeed1"), [&](TSpoedForm &form) {
        // Both values are chosen before the boxes are ticked, so each click applies a filter that
        // already has its value.
        form.WorkgroupBox->setCurrentIndex(form.WorkgroupBox->findText(QStringLiteral("A")));
        form.BetaalBox->setCurrentIndex(form.BetaalBox->findText(QStringLiteral("Betaal nie")));
        form.WorkgroupCheck->click();
        form.BetaalCheck->click();
        groupAUnpaid = shownNumbers();
        // Read while both filters are on: the two records shown have gone from 99 to 1 and 2.
        volgnr = {paySheetField(2, QStringLiteral("Volgnr")).toInt(),
                  paySheetField(4, QStringLiteral("Volgnr")).toInt()};
        form.BetaalCheck->click();
        form.WorkgroupCheck->click();
        all = shownNumbers();
    });
    EXPECT_EQ(groupAUnpaid, (QList<int>{2, 4}));
    EXPECT_EQ(volgnr, (QList<int>{1, 2}));
    EXPECT_EQ(all, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(messages(ui), QStringList{});
}

TEST_F(SpoedScreen, PayGroupBoxRefusesNonDigitsButTakesTheKeyAndFiltersWhenLeft)
{
    addStaff();
    // The -1 is no employee's number. It makes the empty list expected below proof that the
    // reading took place.
    QList<int> shown, leftShown{-1};
    QString typed;
    speedEntry(QStringLiteral("SpoedSpeed1"), [&](TSpoedForm &form) {
        form.PayGroupEdit->setFocus();
        // "7" passes in silence, while x and y each bring a message and still land in the box.
        // Backspace brings a third and removes the y, which leaves "7x".
        QTest::keyClicks(form.PayGroupEdit, QStringLiteral("7xy"));
        QTest::keyClick(form.PayGroupEdit, Qt::Key_Backspace); // refused too, and still deletes
        typed = form.PayGroupEdit->text();
        // Setting the text presses no key, so the one further message comes from ticking the box.
        form.PayGroupEdit->setText(QStringLiteral("abc"));
        form.PayGroupCheck->click(); // not a whole number: the filter stays off
        shown = shownNumbers();
        form.PayGroupEdit->setText(QStringLiteral("5"));
        // The event is sent directly, so leaving the box does not depend on which window has the
        // focus. It applies the filter with 5.
        QFocusEvent left(QEvent::FocusOut);
        QApplication::sendEvent(form.PayGroupEdit, &left);
        leftShown = shownNumbers();  // nobody is in pay group 5
        form.PayGroupCheck->click(); // unticked, so that leaving the box asks nothing
    });
    EXPECT_EQ(leftShown, QList<int>{});
    EXPECT_EQ(typed, QStringLiteral("7x")) << "the keys still reach the box";
    EXPECT_EQ(shown, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(messages(ui), QStringList(4, QStringLiteral("message: Ongeldige heelgetal")))
        << "x, y, backspace, and the ticked box";
}

// Each key goes to a different control, a button, a list or a grid, to show that the form answers
// it wherever the focus is.
TEST_F(SpoedScreen, FunctionKeysTurnPagesOrderAndSearch)
{
    addStaff();
    // Meant for the search box that F7 opens; not being a number, it brings the "Ongeldige nommer"
    // message.
    ui.answerText(QStringLiteral("x"));
    speedEntry(QStringLiteral("SpoedSpeed1"), [&](TSpoedForm &form) {
        // F6 leads from the pay-groups page to RegisterWeek1And2, and F5 leads back again.
        form.PageControl1->setCurrentIndex(TSpoedForm::PayGroups);
        press(form.UitgangButton, Qt::Key_F6);
        EXPECT_EQ(form.PageControl1->currentIndex(), TSpoedForm::RegisterWeek1And2);
        press(form.AccountList, Qt::Key_F5);
        EXPECT_EQ(form.PageControl1->currentIndex(), TSpoedForm::PayGroups);
        press(form.PayGroupsGrid, Qt::Key_F4);
        EXPECT_EQ(shownNumbers(), (QList<int>{1, 2, 3, 4})); // Anna, Ben, Carl, Dawid
        // Moves to Dawid, number 4, so that standing on 1 after F7 is the key's effect and not
        // where shownNumbers left the table.
        Formdata->Table16.last();
        press(form.BetaalButton, Qt::Key_F7);
        EXPECT_EQ(Formdata->Table16.fieldByName(QStringLiteral("Nommer")).asInteger(), 1);
    });
    EXPECT_EQ(messages(ui).filter(QStringLiteral("Ongeldige nommer")).size(), 1);
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(SpoedScreen, StoorWritesTheNotesAndResetClearsAPayGroup)
{
    addEmployee(1, QStringLiteral("Anna"), {{QStringLiteral("BetaalGrp"), 3}});
    addEmployee(2, QStringLiteral("Ben"), {{QStringLiteral("BetaalGrp"), 4}});
    // The pay group to clear, then the confirmation. Saving the notes takes no answer from the
    // queue.
    ui.answerText(QStringLiteral("3")).answer(Answer::Yes);
    speedEntry(QStringLiteral("SpoedSpeed1"), [](TSpoedForm &form) {
        form.PayGroupNotes->setPlainText(QStringLiteral("3 = Kêrels\n4 = Ander"));
        form.StoorButton->click();
        form.ResetPayGroupButton->click();
    });
    QFile notes(payrollFile(QStringLiteral("BGroep.txt")));
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    // The file holds one byte per character, ê being EA, and CR LF line ends, with one added after
    // the last line. The text in the box has plain line feeds and none at its end.
    EXPECT_EQ(notes.readAll(), QByteArray("3 = K\xEArels\r\n4 = Ander\r\n"));
    // A cleared pay group may be stored as null or as an empty text; both count as cleared.
    EXPECT_TRUE(paySheetField(1, QStringLiteral("BetaalGrp")).isNull() ||
                paySheetField(1, QStringLiteral("BetaalGrp")).toString().isEmpty());
    EXPECT_EQ(paySheetField(2, QStringLiteral("BetaalGrp")).toInt(), 4);
    EXPECT_EQ(ui.problems(), QStringList{});
}

// Each posting writes one row for each of the paid employees, 1 and 3, so two postings make four
// rows. The first runs with the Betaal filter off and still leaves out the unpaid.
TEST_F(SpoedScreen, PostToLeaveFileWritesThePaidAndOpeningBalancesUntickBetaal)
{
    addStaff();
    // One confirmation for each posting.
    ui.answer(Answer::Yes).answer(Answer::Yes);
    bool betaalAfter = true;
    speedEntry(QStringLiteral("SpoedSpeed1"), [&](TSpoedForm &form) {
        form.PageControl1->setCurrentIndex(TSpoedForm::Leave);
        form.PostLeaveButton->click(); // leave taken, pay-period dates
        // Ticked so that there is something to undo: choosing opening balances has to take the
        // tick away again.
        form.BetaalBox->setCurrentIndex(form.BetaalBox->findText(QStringLiteral("Betaal")));
        form.BetaalCheck->click();
        form.OpeningBalancesCheck->click();
        form.NoPeriodDatesCheck->click();
        // Asks whether the date box would show if the form did, so the answer rests on the tick
        // and the page, not on the form being on the screen.
        EXPECT_TRUE(form.LeaveBeginDate->isVisibleTo(&form));
        EXPECT_EQ(form.LeaveBeginDate->date(), QDate(2024, 3, 15));
        EXPECT_EQ(form.LeaveEndDate->date(), QDate(2024, 3, 15));
        form.PostLeaveButton->click(); // opening balances, custom dates
        betaalAfter = form.BetaalCheck->isChecked();
        // Had the filter stayed on "Betaal", this would be 1 and 3.
        EXPECT_EQ(shownNumbers(), (QList<int>{1, 2, 3, 4})) << "the filter rebuilt without Betaal";
        form.NoPeriodDatesCheck->click();
        EXPECT_FALSE(form.LeaveBeginDate->isVisibleTo(&form));
    });
    EXPECT_EQ(leaveRows(), 4) << "two paid employees, twice";
    EXPECT_FALSE(betaalAfter);
    // Keeps the lines that contain "Post ", here the two confirmations, and so checks their
    // wording and order apart from other messages.
    EXPECT_EQ(
        messages(ui).filter(QStringLiteral("Post ")),
        (QStringList{QStringLiteral("confirmation: Post values to Leave File with Pay Period dates? -> Yes"),
                     QStringLiteral("confirmation: Post opening balances with coustom dates? -> Yes")}));
    EXPECT_EQ(ui.problems(), QStringList{});
}

// BV is one of the columns emptied, whereas the balance in Verlofbal has to survive at 10.
TEST_F(SpoedScreen, ResetPageEmptiesTheLeaveColumns)
{
    addEmployee(1, QStringLiteral("Anna"),
                {{QStringLiteral("BV"), 2.0}, {QStringLiteral("Verlofbal"), 10.0}});
    ui.answer(Answer::Yes);
    speedEntry(QStringLiteral("SpoedSpeed1"), [](TSpoedForm &form) { trigger(form, "Resetpage1"); });
    // Null and empty text both count as emptied.
    EXPECT_TRUE(paySheetField(1, QStringLiteral("BV")).isNull() ||
                paySheetField(1, QStringLiteral("BV")).toString().isEmpty());
    EXPECT_EQ(paySheetField(1, QStringLiteral("Verlofbal")).toDouble(), 10.0);
    EXPECT_EQ(ui.problems(), QStringList{});
}

// No filter is set, so all four records are filled, the unpaid Ben and Dawid included.
TEST_F(SpoedScreen, FillColumnWithANumberFillsUreGewerk)
{
    addStaff();
    // The number for the column, then the confirmation.
    ui.answerText(QStringLiteral("7.5")).answer(Answer::Yes);
    speedEntry(QStringLiteral("SpoedSpeed1"),
               [](TSpoedForm &form) { trigger(form, "Fillcolumnwithanumber1"); });
    for (int n : {1, 2, 3, 4})
        EXPECT_EQ(paySheetField(n, QStringLiteral("UreGewerk")).toDouble(), 7.5) << n;
    EXPECT_EQ(ui.problems(), QStringList{});
}

// "Fill column with specific account hours" through the attendance dialog, as app/StartUp.cpp
// installs it: the captions of the current record, the ticks, then the pass with the factor box.
TEST_F(SpoedScreen, FillColumnWithSpecificAccountHoursCombinesTheTickedLines)
{
    // Has to come before the screen is opened: without the hook the menu item stays disabled, and
    // trigger would report it.
    installSpeedEntryHours();
    // Hoev3 is the decoy: its line is not ticked, so its 100 must not appear in the total. The 4
    // from the master's Verlofbegin comes in through CheckBox11.
    addEmployee(1, QStringLiteral("Anna"),
                {{QStringLiteral("Beskr1"), QStringLiteral("Basic")},
                 {QStringLiteral("Beskr2"), QStringLiteral("Overtime")},
                 {QStringLiteral("Hoev1"), 2.0},
                 {QStringLiteral("Hoev2"), 3.0},
                 {QStringLiteral("Hoev3"), 100.0}},
                true, {{QStringLiteral("Verlofbegin"), 4.0}});
    addEmployee(2, QStringLiteral("Ben"), {{QStringLiteral("Hoev1"), 1.0}, {QStringLiteral("Hoev2"), 1.5}});
    // The factor applies to the first line alone: Anna gets 2 * 1.5 + 3 + 4 = 10 and Ben 1 * 1.5 +
    // 1.5 = 3. In the other cases UreGewerk keeps the 0 it was reset to.
    const struct
    {
        const char *factor;
        bool combine;
        Answer answer;
        double anna, ben;
        QStringList messages;
    } cases[] = {
        {"1.5",
         true,
         Answer::Yes,
         2 * 1.5 + 3 + 4,
         1 * 1.5 + 1.5,
         {QStringLiteral("confirmation: Combine the totals of the earning accounts? -> Yes")}},
        {"1,5",
         true,
         Answer::Yes,
         0,
         0,
         {QStringLiteral("message: Die deeltal bevat nie 'n geldige waarde nie!")}},
        {"1.5",
         true,
         Answer::No,
         0,
         0,
         {QStringLiteral("confirmation: Combine the totals of the earning accounts? -> No")}},
        {"1.5", false, Answer::Yes, 0, 0, {}},
    };
    for (const auto &c : cases) {
        ui.clearTranscript();
        // Back to 0 before each case, so that the 10 and 3 of the first case cannot pass for a
        // later one's result. The table is closed again before the screen opens.
        for (int n : {1, 2}) {
            platform::db::Table t(payroll, QStringLiteral("BSTAAT.DB"));
            t.open();
            ASSERT_TRUE(t.locate({QStringLiteral("Nommer")}, {n}));
            t.edit();
            t.fieldByName(QStringLiteral("UreGewerk")).setAsFloat(0);
            t.post();
        }
        QStringList captions;
        // Registered anew for each case, because it refers to that case's captions and values.
        ui.onForm(QStringLiteral("TFormHoursWorkedChoice"), [&](QDialog &dialog) {
            auto &choice = static_cast<TFormHoursWorkedChoice &>(dialog);
            for (QCheckBox *box : choice.LineBoxes)
                captions << box->text();
            EXPECT_EQ(choice.windowTitle(), QStringLiteral("Select Accounts"));
            // Ticks the first two lines and CheckBox11, then leaves by BitBtn2 to combine or by
            // BitBtn1 to give up.
            choice.LineBoxes[0]->setChecked(true);
            choice.LineBoxes[1]->setChecked(true);
            choice.CheckBox11->setChecked(true);
            (c.combine ? choice.BitBtn2 : choice.BitBtn1)->click();
        });
        // The confirmation comes just where the lines are combined with a valid factor. An answer
        // queued in the other cases would be left over.
        if (c.combine && QByteArray(c.factor) == "1.5")
            ui.answer(c.answer);
        speedEntry(QStringLiteral("SpoedSpeed1"), [&](TSpoedForm &form) {
            form.DeeltalEdit->setText(QString::fromUtf8(c.factor));
            trigger(form, "Fillcolumnwithspecificaccounthours1");
        });
        // The captions come from the current record, Anna's: Beskr1, Beskr2, and an empty text for
        // the third line, which has no description.
        EXPECT_EQ(captions.mid(0, 3),
                  (QStringList{QStringLiteral("Basic"), QStringLiteral("Overtime"), QString()}))
            << c.factor;
        // Exact comparison works here, since 1.5 and the sums made with it have exact binary
        // values.
        EXPECT_EQ(paySheetField(1, QStringLiteral("UreGewerk")).toDouble(), c.anna) << c.factor;
        EXPECT_EQ(paySheetField(2, QStringLiteral("UreGewerk")).toDouble(), c.ben) << c.factor;
        EXPECT_EQ(messages(ui), c.messages) << c.factor;
        EXPECT_EQ(ui.problems(), QStringList{});
    }
    // The hook is static and outlasts the test; left in place, it would enable the menu item that
    // the first test expects to be disabled.
    TSpoedForm::chooseAccountHours = nullptr;
}

// The dismissal shows in two places: the marked employees leave the pay sheet, and their masters
// become inactive with the status chosen.
TEST_F(SpoedScreen, MultiOntslagDismissesTheMarkedRows)
{
    addStaff();
    ui.answer(Answer::Yes).answer(Answer::Yes);
    speedEntry(QStringLiteral("SpoedSpeed1"), [](TSpoedForm &form) {
        form.PageControl1->setCurrentIndex(TSpoedForm::PayGroups);
        // Lets the newly chosen page be laid out first, since the cell positions asked for below
        // depend on it.
        platform::ui::processPendingMessages();
        platform::ui::DbGrid *grid = form.PayGroupsGrid;
        // Rows count from 0, so these are Carl and Anna, numbers 3 and 1. Marking the lower one
        // first leaves the current row above it.
        for (int row : {2, 0}) {
            const QRect cell = grid->visualRect(grid->model()->index(row, 1));
            // Ctrl adds the row to those marked instead of replacing them. The click goes to the
            // viewport because visualRect gives positions within it.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
            platform::ui::processPendingMessages();
        }
        form.ServiceStatusBox->setCurrentIndex(
            form.ServiceStatusBox->findText(QStringLiteral("06 = Bedank")));
        form.MultiDismissalButton->click();
        // Checked while the screen is still open: the dismissed rows are gone from the list at
        // once.
        EXPECT_EQ(shownNumbers(), (QList<int>{2, 4}));
    });
    EXPECT_EQ(masterField(1, QStringLiteral("Aktief")).toString(), QStringLiteral("Onaktief"));
    // Carl's status and Anna's inactive state are each checked on one of the two, so both marked
    // rows must have been handled.
    EXPECT_EQ(masterField(3, QStringLiteral("Diensstatus")).toString(), QStringLiteral("06 = Bedank"));
    EXPECT_EQ(masterField(2, QStringLiteral("Aktief")).toString(), QStringLiteral("Aktief"));
    EXPECT_EQ(ui.problems(), QStringList{});
}

// The second tool works on what the first one wrote: 100 + 12.5 = 112.5 on the pay sheet, and the
// same 112.5 then in the master's Uurtarief.
TEST_F(SpoedScreen, TariffMenuAddsAnAmountAndPostsTariffsToTheMaster)
{
    addEmployee(1, QStringLiteral("Anna"), {{QStringLiteral("Tarief1"), 100.0}});
    // All answers are queued before the screen opens, in the order in which the two menu items ask
    // for them.
    ui.answer(Answer::Yes).answerText(QStringLiteral("12.5")); // add an amount
    ui.answer(Answer::Yes).answer(Answer::No);                 // post, no overtime
    speedEntry(QStringLiteral("SpoedSpeed1"), [](TSpoedForm &form) {
        form.PageControl1->setCurrentIndex(TSpoedForm::Tariffs);
        trigger(form, "Increasetariff1addanamount1");
        trigger(form, "Postnewtariffs1");
        EXPECT_FALSE(form.ProgressBar1->isVisible());
    });
    EXPECT_DOUBLE_EQ(paySheetField(1, QStringLiteral("Tarief1")).toDouble(), 112.5);
    EXPECT_DOUBLE_EQ(masterField(1, QStringLiteral("Uurtarief")).toDouble(), 112.5);
    EXPECT_EQ(ui.problems(), QStringList{});
}

// With work group B shown, Carl alone gets the 4.25. It is written to Verlofbegin in the employee
// master, not to a pay-sheet column.
TEST_F(SpoedScreen, FillPieceWHrsOnThePieceWorkPageFillsTheMastersOfTheWorkGroup)
{
    addStaff();
    ui.answerText(QStringLiteral("4.25")).answer(Answer::Yes);
    speedEntry(QStringLiteral("SpoedSpeed1"), [](TSpoedForm &form) {
        form.WorkgroupBox->setCurrentIndex(form.WorkgroupBox->findText(QStringLiteral("B")));
        form.WorkgroupCheck->click();
        form.PageControl1->setCurrentIndex(TSpoedForm::PieceWorkHours);
        trigger(form, "FillPieceWHrswithanumber1");
    });
    EXPECT_EQ(masterField(3, QStringLiteral("Verlofbegin")).toDouble(), 4.25);
    // These masters were added without Verlofbegin, so null means that the fill never reached
    // them.
    for (int n : {1, 2, 4})
        EXPECT_TRUE(masterField(n, QStringLiteral("Verlofbegin")).isNull()) << n;
    EXPECT_EQ(ui.problems(), QStringList{});
}

// Leave earned on the piece-work hours: the "Quantities" grid shows each row's LeaveHrs from its
// own employee's PieceWHrs, not the current employee's; a filter on the work group, which the
// employee master of record 2 no longer has, changes nothing of that.
TEST_F(SpoedScreen, TheQuantitiesGridShowsEachRowsOwnLeaveHours)
{
    paysheet::LeaveSetup setup;
    setup.boxes = {true, false, false, false, true}; // leave hours on the piece-work hours alone
    // Written before the screen is opened, so that it is there when the screen needs it.
    paysheet::writeLeaveSetup(payroll, setup);
    // Hours of 10, 20 and 30 tell the rows apart. Employee 2 is in group A on the pay sheet but in
    // B in the master, so a filter that also hid masters would lose its hours.
    for (const int n : {1, 2, 3})
        addEmployee(n, QStringLiteral("Werker %1").arg(n),
                    {{QStringLiteral("Werkspan"), QStringLiteral("A")}}, true,
                    {{QStringLiteral("Verlofbegin"), 10.0 * n},
                     {QStringLiteral("Werkspan"), n == 2 ? QStringLiteral("B") : QStringLiteral("A")}});
    addRow(QStringLiteral("WSPAN.DB"), {{QStringLiteral("Werkspan"), QStringLiteral("A")}});
    QList<QList<double>> seen;
    speedEntry(
        QStringLiteral("SpoedSpeed1"),
        [&](TSpoedForm &form) {
            form.PageControl1->setCurrentIndex(TSpoedForm::Quantities);
            platform::ui::DatasetModel *model = form.QuantitiesGrid->datasetModel();
            const int leave = model->columnOf(QStringLiteral("LeaveHrs"));
            // Leaves just this function if the column is missing. The screen is still closed as
            // usual, and the comparison of seen then fails too.
            ASSERT_GE(leave, 0);
            // Reloads first, so each reading gets its values afresh instead of those the grid held
            // before.
            const auto rows = [&] {
                model->reload();
                QList<double> hours;
                for (int row = 0; row < model->rowCount(); ++row)
                    hours << model->valueAt(row, leave).toDouble();
                return hours;
            };
            seen << rows();
            // Makes employee 3 current: if the hours came from the current employee, the rows
            // would read 30, 30, 30.
            Formdata->Table16.last(); // another current employee
            seen << rows();
            form.WorkgroupBox->setCurrentIndex(form.WorkgroupBox->findText(QStringLiteral("A")));
            // All three rows stay, as the pay sheet has them in group A, and row 2 must still read
            // 20.
            form.WorkgroupCheck->click();
            seen << rows();
        },
        [](TFormbstaat &) {
            // Closed with the filter set: the pay sheet's employee master is not filtered.
            EXPECT_FALSE(Formdata->Table12.filtered());
        });
    // One list for each reading: as opened, with another current employee, and with the filter on.
    EXPECT_EQ(seen, (QList<QList<double>>{{10, 20, 30}, {10, 20, 30}, {10, 20, 30}}));
    EXPECT_EQ(ui.problems(), QStringList{});
}

// The filter on B leaves Carl, so the list has a single row under its headings.
TEST_F(SpoedScreen, NumbersAndNamesWritesTheListOfTheRecordsShownAndOpensIt)
{
    addStaff();
    speedEntry(QStringLiteral("SpoedSpeed1"), [](TSpoedForm &form) {
        form.WorkgroupBox->setCurrentIndex(form.WorkgroupBox->findText(QStringLiteral("B")));
        form.WorkgroupCheck->click();
        trigger(form, "NumbersandNames1");
    });
    QFile list(payrollFile(QStringLiteral("Payroll_NameList.csv")));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // Compares the end of the file, so whatever stands before the headings does not matter.
    // Nothing may follow Carl's row.
    EXPECT_TRUE(list.readAll().endsWith("Number,Name,Workgroup\r\n3,Carl,B\r\n"));
    // The opening of the file is recorded in the transcript, as one "open " line.
    EXPECT_EQ(messages(ui).filter(QStringLiteral("open ")).size(), 1);
    EXPECT_EQ(ui.problems(), QStringList{});
}

// A function set in place of the increase dialog records that it was called and returns Accepted,
// so the test covers the way there and not the dialog.
TEST_F(SpoedScreen, TariffPercentageSetsTheIndexAndOpensTheIncreaseDialogOverThePaySheet)
{
    addEmployee(1, QStringLiteral("Anna"));
    bool opened = false, onPaySheet = false;
    TFormbstaat::showVerhoging = [&](data::PaySheetContext &) {
        opened = true;
        // Read while the dialog would be open, which is when the flag has to be set.
        onPaySheet = data::employeeState.IncreaseOnPaySheet;
        return int(QDialog::Accepted);
    };
    speedEntry(QStringLiteral("SpoedSpeed1"),
               [](TSpoedForm &form) { trigger(form, "increasetariff1percentagewise1"); });
    // Static like the other hooks, and it refers to this test's local variables, so it must not
    // outlive them.
    TFormbstaat::showVerhoging = nullptr;
    EXPECT_TRUE(opened);
    EXPECT_TRUE(onPaySheet);
    EXPECT_EQ(ui.problems(), QStringList{});
}
