/*
 * Drives the employee search and deletion dialogs, and the removal of inactive employees from the
 * master form, through their controls, with queued answers in place of a user. The fixture adds
 * five employees with pay sheets and leave, and the tests compare the transcript of questions and
 * messages with the numbers left in AANSTEL.DB and LEAVE.DB. The dialogs share the data module's
 * Table12: its current record decides whom the single deletion removes, while the multiple
 * deletion goes by the marks in the grid. Answers must be queued before the click that asks for
 * them.
 */
#include "EmployeeFormFixture.h"

#include "employees/forms/NaamZoem.h"
#include "employees/forms/UitwisWerknemer.h"
#include "employees/logic/Purge.h"

#include "platform/core/Language.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/testing/LayoutCheck.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Transcript lines are compared whole, so the odd spaces and full stops at the end of these
// questions are part of the expected text.
const QString kMulti1 =
    QStringLiteral("Alle data van die gemerkte persone word permanent verwyder - is u seker? .");
const QString kMulti2 =
    QStringLiteral("LAASTE WAARSKUWING : Alle inligting van die gemerkte persone word permanent "
                   "verwyder - hierdie is nie net 'n ontslag opsie nie - is u seker? . ");
const QString kSingle = QStringLiteral("Verwyder persoon permanent - is u seker? ");

// The form in which the transcript records a question that was answered with Yes.
QString yes(const QString &question)
{
    return QStringLiteral("confirmation: ") + question + QStringLiteral(" -> Yes");
}

// Employees 7 and 8 are inactive and next to each other, so a removal that skipped a row after
// deleting one would leave 8 behind. SMITH and BASMIT share "smi" for the search by name.
class EmployeeSearchTest : public EmployeeFormTest
{
protected:
    void SetUp() override
    {
        EmployeeFormTest::SetUp();
        employees::registerPurge();
        addEmployee(3, QStringLiteral("SMITH J"), QStringLiteral("Aktief"));
        addEmployee(7, QStringLiteral("DU TOIT P"), QStringLiteral("Onaktief"));
        addEmployee(8, QStringLiteral("NEL K"), QStringLiteral("Onaktief"));
        addEmployee(12, QStringLiteral("JONES M"), QStringLiteral("Aktief"));
        addEmployee(15, QStringLiteral("BASMIT A"), QStringLiteral("Aktief"));
        for (int n : {3, 7, 8, 12, 15}) {
            // Each number also gets rows outside the master, so that a deletion limited to
            // AANSTEL.DB shows up in leave().
            addPaySheet(n);
            addRow(QStringLiteral("LEAVE.DB"), {{QStringLiteral("KlokNr"), n}});
        }
        openAsMainWindow();
    }

    // Reads the record on which the shared cursor stands, which is how a test sees where a search
    // has moved to.
    int current() { return dm->Table12.fieldByName(QStringLiteral("Nommer")).asInteger(); }
    QVariantList employees() { return column(QStringLiteral("AANSTEL.DB"), QStringLiteral("Nommer")); }
    QVariantList leave() { return column(QStringLiteral("LEAVE.DB"), QStringLiteral("KlokNr")); }

    // A Ctrl+click on the grid row of the employee.
    static void ctrlClick(TNaamZoemForm &form, int number)
    {
        platform::ui::DatasetModel *model = form.DBGrid1->datasetModel();
        // Finds the row by the number shown in column 0. The form must have been shown and its
        // events processed, or the row has no position to click on.
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->data(model->index(row, 0), Qt::DisplayRole).toInt() == number) {
                const QPoint at = form.DBGrid1->visualRect(model->index(row, 1)).center();
                QWidget *view = form.DBGrid1->viewport();
                for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                    // Qt gives the buttons still held after the event, so the press carries the
                    // left button and the release carries none.
                    QMouseEvent event(type, QPointF(at), QPointF(view->mapToGlobal(at)), Qt::LeftButton,
                                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                      Qt::ControlModifier);
                    QApplication::sendEvent(view, &event);
                }
                QApplication::processEvents(); // as between two clicks
                return;
            }
        // Reached only when no row matched, since the loop returns after its click.
        ADD_FAILURE() << "no row of " << number;
    }
};

TEST_F(EmployeeSearchTest, SearchMovesByNumberAndByPartOfTheName)
{
    {
        TNaamZoemForm form;
        // The dialog switches the shared table to this index while it is open; the check after the
        // block expects Numeries again.
        EXPECT_EQ(dm->Table12.indexName(), QStringLiteral("Snumeries"));
        // The cases run in order on one cursor, so a search that finds nothing must leave the
        // previous result: "12a", 99 and "zzz" all stay on 12, and an empty name stays on 3. The
        // last case goes from 15 back to 12, so the name search also finds records before the
        // current one.
        const struct
        {
            const char *box;
            const char *typed;
            int current;
        } cases[] = {
            {"number", "12", 12}, {"number", "12a", 12}, {"number", "99", 12}, {"name", "zzz", 12},
            {"name", "smi", 3},   {"name", "", 3},       {"number", "15", 15}, {"name", "jon", 12},
        };
        for (const auto &c : cases) {
            // Names the box and the text in a failure, as several cases expect the same number.
            SCOPED_TRACE(std::string(c.box) + " " + c.typed);
            (std::string(c.box) == "number" ? form.EditNommer : form.EditNaam)
                ->setText(QString::fromUtf8(c.typed));
            EXPECT_EQ(current(), c.current);
        }
        // The searches must not leave the table cut off from its controls, or the grid would stop
        // following it.
        EXPECT_FALSE(dm->Table12.controlsDisabled());
    }
    EXPECT_EQ(dm->Table12.indexName(), QStringLiteral("Numeries"));
}

TEST_F(EmployeeSearchTest, EnglishTitlesTheFirstThreeOfFiftyColumns)
{
    // English is needed only while the form is built; the titles checked below keep the language
    // they were given then.
    platform::core::setEnglish(true);
    TNaamZoemForm form;
    platform::core::setEnglish(false);
    QAbstractItemModel *model = form.DBGrid1->model();
    ASSERT_EQ(model->columnCount(), 50);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("No"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Surname & Initials"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Hours"));
    // The last of the 50 columns still has its field name, so only the first three are translated.
    EXPECT_EQ(model->headerData(49, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Alfanommer"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Zoom Employee"));
}

TEST_F(EmployeeSearchTest, MultiDeleteRemovesTheMarkedEmployeesOnly)
{
    TNaamZoemForm form;
    form.show();
    // Lets the grid lay out its rows before the clicks are aimed at them.
    QApplication::processEvents();
    ctrlClick(form, 3);
    ctrlClick(form, 8);
    ctrlClick(form, 15);
    ctrlClick(form, 12);
    ctrlClick(form, 12); // marked and unmarked again
    // A second Ctrl+click takes a mark away, so 12 is not in the list although it was clicked
    // last.
    EXPECT_EQ(form.DBGrid1->markedValues(QStringLiteral("Nommer")), (QVariantList{3, 8, 15}));
    // One answer for each of the two warnings.
    ui.answer(platform::ui::Answer::Yes).answer(platform::ui::Answer::Yes);
    form.BitBtnMulti->click();
    EXPECT_EQ(ui.lines(), (QStringList{yes(kMulti1), yes(kMulti2), QStringLiteral("message: Voltooi")}));
    EXPECT_EQ(employees(), (QVariantList{7, 12}));
    EXPECT_EQ(leave(), (QVariantList{7, 12}));
    // While this flag is set the single deletion asks nothing, so it must be off again once the
    // run is over.
    EXPECT_FALSE(data::employeeState.MultiDeleteRun);
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(EmployeeSearchTest, MultiDeleteWithoutMarksOrWithANoDeletesNothing)
{
    TNaamZoemForm form;
    form.show();
    QApplication::processEvents();
    // A plain click makes a row current without marking it.
    form.EditNommer->setText(QStringLiteral("7"));
    ui.answer(platform::ui::Answer::Yes).answer(platform::ui::Answer::Yes);
    form.BitBtnMulti->click();
    // Even with nothing to delete, both questions and the closing message appear.
    EXPECT_EQ(ui.lines(), (QStringList{yes(kMulti1), yes(kMulti2), QStringLiteral("message: Voltooi")}));

    ctrlClick(form, 3);
    ui.clearTranscript();
    ui.answer(platform::ui::Answer::Yes).answer(platform::ui::Answer::No);
    form.BitBtnMulti->click();
    EXPECT_EQ(ui.lines(), (QStringList{yes(kMulti1), QStringLiteral("confirmation: ") + kMulti2 +
                                                         QStringLiteral(" -> No")}));
    // Checked once for both tries: the one without marks and the one refused at the second
    // question.
    EXPECT_EQ(employees(), (QVariantList{3, 7, 8, 12, 15}));
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(EmployeeSearchTest, SingleDeletionAsksUnlessInAMultiRun)
{
    // The dialog takes its employee from the current record of Table12, so the record is chosen
    // before the dialog is built.
    ASSERT_TRUE(dm->Table12.locate({QStringLiteral("Nommer")}, {12}));
    {
        TUitwisForm form;
        EXPECT_EQ(form.EditNommer->text(), QStringLiteral("12"));
        ui.answer(platform::ui::Answer::No);
        // False tells the caller that nothing was deleted, true that the employee is gone.
        EXPECT_FALSE(form.BitBtn1Click());
        EXPECT_EQ(employees(), (QVariantList{3, 7, 8, 12, 15}));
        ui.answer(platform::ui::Answer::Yes);
        EXPECT_TRUE(form.BitBtn1Click());
    }
    EXPECT_EQ(ui.lines(), (QStringList{QStringLiteral("confirmation: ") + kSingle + QStringLiteral(" -> No"),
                                       yes(kSingle)}));
    EXPECT_EQ(employees(), (QVariantList{3, 7, 8, 15}));
    EXPECT_EQ(leave(), (QVariantList{3, 7, 8, 15}));

    ui.clearTranscript();
    // As in a multiple deletion, whose questions were already answered: the dialog must delete
    // without asking again, which the empty transcript confirms.
    data::employeeState.MultiDeleteRun = true;
    ASSERT_TRUE(dm->Table12.locate({QStringLiteral("Nommer")}, {3}));
    TUitwisForm quiet;
    EXPECT_TRUE(quiet.BitBtn1Click());
    EXPECT_EQ(ui.lines(), QStringList{});
    EXPECT_EQ(employees(), (QVariantList{7, 8, 15}));
}

TEST_F(EmployeeSearchTest, SingleDeletionRefusedAtALowLevelKeepsEverything)
{
    // Overrides the level after the fixture has set everything up, so only the deletion is
    // refused.
    data::shellState.AccessLevel = 2;
    ASSERT_TRUE(dm->Table12.locate({QStringLiteral("Nommer")}, {12}));
    TUitwisForm form;
    ui.answer(platform::ui::Answer::Yes);
    EXPECT_FALSE(form.BitBtn1Click());
    EXPECT_EQ(ui.lines().value(1), QStringLiteral("error: Ongemagtigde operasie - te lae wagwoord"));
    EXPECT_EQ(employees(), (QVariantList{3, 7, 8, 12, 15}));
    EXPECT_EQ(leave(), (QVariantList{3, 7, 8, 12, 15}));
}

TEST_F(EmployeeSearchTest, FileListUntickingAnotherEntryUnticksTheFirstAndThePanelBlinks)
{
    TUitwisForm form;
    QListWidget &list = *form.CheckListBox1;
    ASSERT_EQ(list.count(), 8);
    // The user cannot change the ticks, but setCheckState still works from code, and that is how
    // the steps below drive the list.
    EXPECT_FALSE(list.isEnabled());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(list.item(i)->checkState(), Qt::Checked) << i;
    list.item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(list.item(1)->checkState(), Qt::Checked); // the first alone changes nothing else
    list.item(0)->setCheckState(Qt::Checked);
    // Unticking entry 4 takes the tick off entry 0 as well, which the line before had put back for
    // this check.
    list.item(4)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(list.item(0)->checkState(), Qt::Unchecked);
    list.item(4)->setCheckState(Qt::Checked);
    EXPECT_EQ(list.item(0)->checkState(), Qt::Unchecked); // ticking again leaves the first alone

    EXPECT_EQ(form.Timer1->interval(), 400);
    const bool red = form.warningRed();
    // Reads the background and text colours anew at each call, so calls before and after a tick
    // can be compared.
    const auto colours = [&form] {
        return std::pair{form.PanelWarning->palette().color(QPalette::Window),
                         form.PanelWarning->palette().color(QPalette::WindowText)};
    };
    const auto first = colours();
    // Called directly, so the test does not wait for the 400 ms timer. One tick swaps the two
    // colours and the second swaps them back.
    form.Timer1Timer();
    EXPECT_NE(form.warningRed(), red);
    EXPECT_EQ(colours(), (std::pair{first.second, first.first}));
    form.Timer1Timer();
    EXPECT_EQ(colours(), first);
}

TEST_F(EmployeeSearchTest, RemoveInactiveEmployees)
{
    const QStringList questions = {
        QStringLiteral(
            "Verwyder almal wat op onaktief gestel is? Hierdie prosedure moet slegs na jaarafsluting "
            "gedoen word - is u seker?"),
        QStringLiteral("Verwyder almal wat op onaktief gestel is? Het u 'n rugsteun gemaak?"),
        QStringLiteral("Alle data van die onaktiewe persone word permanent verwyder - is u seker? ."),
        QStringLiteral("LAASTE WAARSKUWING - Verwyder almal wat op onaktief gestel is? - IS U SEKER?")};
    // The cases share one set of data, so the one that really removes employees comes last; the
    // first two must leave all five.
    const struct
    {
        const char *name;
        bool activeOnly;
        int yesAnswers;
        QVariantList left;
    } cases[] = {
        {"fourth No", false, 3, {3, 7, 8, 12, 15}},
        {"active only", true, 4, {3, 7, 8, 12, 15}},
        {"two adjacent inactive", false, 4, {3, 12, 15}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ui.clearTranscript();
        // With 3 yes answers the fourth one queued is No; with 4 all are Yes.
        for (int i = 0; i < 4; ++i)
            ui.answer(i < c.yesAnswers ? platform::ui::Answer::Yes : platform::ui::Answer::No);
        QString indexAfter;
        showForm([&](TFormIndiens &form) {
            // Limits the list to active employees, so there is no inactive one to remove; the
            // second click below undoes it.
            if (c.activeOnly)
                form.CheckBox1->click();
            form.action(QStringLiteral("Removeinactiveemployees1"))->trigger();
            // Read while the form is still open, to see that the removal itself put the index
            // back.
            indexAfter = dm->Table12.indexName();
            EXPECT_FALSE(form.StatusLabel1->isVisible());
            if (c.activeOnly)
                form.CheckBox1->click();
        });
        QStringList expected;
        // A No ends the questions, so i runs up to and including yesAnswers: for 3 that is three
        // times Yes and one No. The limit of 4 matters when all are Yes.
        for (int i = 0; i < 4 && i <= c.yesAnswers; ++i)
            expected << QStringLiteral("confirmation: ") + questions[i] +
                            (i < c.yesAnswers ? QStringLiteral(" -> Yes") : QStringLiteral(" -> No"));
        // The closing message also comes in the active only case, where nothing was removed.
        if (c.yesAnswers == 4)
            expected << QStringLiteral("message: Voltooi");
        QStringList lines = ui.lines();
        // Lines about forms being shown are left out, as only questions and messages are compared.
        lines.removeIf([](const QString &l) { return l.startsWith(QStringLiteral("form ")); });
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(employees(), c.left);
        EXPECT_EQ(leave(), c.left);
        EXPECT_EQ(indexAfter, QStringLiteral("Numeries"));
    }
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(EmployeeSearchTest, BothDialogsPassTheLayoutCheckInBothLanguages)
{
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english);
        // Set before the dialogs are built, since they take their texts in the constructor.
        platform::core::setEnglish(english);
        {
            TNaamZoemForm search;
            search.show();
            QApplication::processEvents();
            EXPECT_EQ(platform::ui::checkLayout(search).lines(), QStringList{});
            const int width = search.DBGrid1->viewport()->width();
            // The name column takes the width the other two leave, less 7 pixels.
            EXPECT_EQ(search.DBGrid1->columnWidth(1),
                      width - search.DBGrid1->columnWidth(0) - search.DBGrid1->columnWidth(2) - 7);
            // right() is the last pixel inside the button, hence the extra 1: in a panel 200 wide
            // a right() of 194 leaves a gap of 5.
            EXPECT_EQ(search.Panel2->width() - search.BitBtn1->geometry().right() - 1, 5);
            EXPECT_EQ(search.EditNaam->geometry().right(), search.Panel1->width() - 1);
        }
        TUitwisForm deletion;
        deletion.show();
        QApplication::processEvents();
        EXPECT_EQ(platform::ui::checkLayout(deletion).lines(), QStringList{});
    }
    // The language is global, so it is put back for the tests that follow.
    platform::core::setEnglish(false);
}

} // namespace
