// The labour-allocation window as a clerk reaches it from the pay sheet's menu: its captions in
// both languages, its messages, the pick lists, the cash-only setting, the reset, and a missing
// department list.

#include "AllocationFixture.h"

#include "StartUp.h"

#include "reports/forms/ToedeelForm.h"
#include "reports/logic/LabourAllocation.h"

#include "paysheet/forms/Bstate.h"
#include "shell/forms/Main.h"
#include "shell/forms/PayrollScreenForms.h"

#include "data/logic/Unitdata.h"

#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Language.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Seam.h"
#include "platform/ui/testing/LayoutCheck.h"
#include "platform/ui/testing/TestSeam.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

using platform::ui::Answer;
using reports::testing::AllocationPayroll;
using reports::testing::AllocationRow;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// Takes the display text of the horizontal headers from the grid's model, in column order, so
// comparing the result with a list checks the number and order of the columns as well as their
// wording.
QStringList titles(const platform::ui::DbGrid &grid)
{
    QStringList list;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        list << grid.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return list;
}

QStringList tabs(const QTabWidget &pages)
{
    QStringList list;
    for (int i = 0; i < pages.count(); ++i)
        list << pages.tabText(i);
    return list;
}

// Every test follows one path: the constructor fills the payroll, run() opens the window and hands
// it to a lambda that sets fields and clicks buttons, and ui supplies the answers to the questions
// and keeps the transcript of what was shown. Results are read through Formdata's tables while the
// window is open, and through payroll.rows() or payroll.project() once run() has returned.
class AllocationWindow : public ::testing::Test
{
protected:
    // Gives the window one period, March 2024, and two work groups, then points the company
    // settings at that period with a selection from Span A to Span B and from 0 to 9999. Tests
    // that start the run take these settings as they are, so narrowing either range can change the
    // amounts they expect.
    explicit AllocationWindow(const fixture::OpenPayrollOptions &options = {}) : open(options), payroll(open)
    {
        payroll.addRow(text("PERIODES.DB"), {{text("Periodenr"), 1},
                                             {text("Begindatum"), QDate(2024, 3, 1)},
                                             {text("Einddatum"), QDate(2024, 3, 31)}});
        payroll.addRow(text("WSPAN.DB"), {{text("Werkspan"), text("Span A")}});
        payroll.addRow(text("WSPAN.DB"), {{text("Werkspan"), text("Span B")}});
        payroll.setCompany({{text("Periode"), 1},
                            {text("BPerDatum"), QDate(2024, 3, 1)},
                            {text("EPerDatum"), QDate(2024, 3, 31)},
                            {text("BWspan"), text("Span A")},
                            {text("EWspan"), text("Span B")},
                            {text("BKlok"), 0},
                            {text("EKlok"), 9999}});
    }

    // Opens the window, calls during with the live form and returns after the window has closed,
    // so the form must not be used outside the lambda. The tests expect true from it.
    // keepTranscript is for a test that needs the messages shown before its lambda starts, as with
    // the missing department list.
    bool run(const std::function<void(TFormToedeel &)> &during, bool keepTranscript = false)
    {
        return reports::testing::runAllocationWindow(open, ui, during, keepTranscript);
    }

    // Must stay declared before payroll, which is constructed from it: members are initialised in
    // declaration order, whatever order the initialiser list has.
    fixture::OpenPayroll open;
    AllocationPayroll payroll;
    platform::ui::ScriptedUi ui;

private:
    // Being last, it is constructed after open, payroll and ui and destroyed before them.
    reports::testing::AllocationWindowHooks hooks_;
};

// Differs from the base only in the option it passes, so both languages run on the same seeded
// data and a difference in a result comes from the language.
class AllocationWindowEnglish : public AllocationWindow
{
protected:
    AllocationWindowEnglish() : AllocationWindow({.english = true}) {}
};

// The captions of one language.
struct Captions
{
    // The tests fill this struct by position, so the order of the fields must match the brace
    // lists below. Two neighbours of the same type, such as projects and activities, could be
    // swapped without a compile error and would then be compared with the wrong grid.
    const char *title, *done;
    QStringList pages, names, rows, projects, activities, departments;
    const char *reset, *run, *update, *options;
    QStringList optionLabels;
    const char *quick;
    QStringList quickLabels;
    const char *add;
};

// Expects a freshly opened window: the quantity must still be "0" and the first page in front. The
// note in Label1 and the caption of CheckBox1 are compared with literals instead of fields of
// Captions, because they read the same in both languages. EXPECT is used throughout, so one run
// reports every caption that differs.
void expectCaptions(TFormToedeel &form, const Captions &c)
{
    EXPECT_EQ(form.windowTitle(), text(c.title));
    EXPECT_EQ(form.BitBtn2->text(), text(c.done));
    EXPECT_EQ(form.Label1->text(),
              text("STEL EERS DIE PROJEKTE EN AKTIWITEITE OP - SIEN DIE TOEPASLIKE BLADSYE"));
    EXPECT_TRUE(form.Label1->font().bold() && form.Label1->font().italic());
    EXPECT_TRUE(form.Label1->styleSheet().contains(text("red")));
    EXPECT_EQ(tabs(*form.PageControl1), c.pages);
    EXPECT_EQ(titles(*form.NaamGrid), c.names);
    EXPECT_EQ(titles(*form.ToeGrid), c.rows);
    EXPECT_EQ(titles(*form.DBGrid1), c.projects);
    EXPECT_EQ(titles(*form.DBGrid2), c.activities);
    EXPECT_EQ(titles(*form.DBGrid3), c.departments);
    EXPECT_EQ(form.SpeedButton2->text(), text(c.reset));
    EXPECT_EQ(form.SpeedButton3->text(), text(c.run));
    EXPECT_EQ(form.SpeedButton4->text(), text(c.update));
    EXPECT_EQ(form.GroupBox1->title(), text(c.options));
    QStringList options;
    // The labels are found by object name, and the order of the names fixes the order of
    // optionLabels: Label2 is compared with "Periode" or "Period", and Label6 with "Eind
    // Werknemer" or "Last employee".
    for (const char *name : {"Label2", "Label3", "Label4", "Label5", "Label6"})
        options << form.findChild<QLabel *>(text(name))->text();
    EXPECT_EQ(options, c.optionLabels);
    EXPECT_EQ(form.CheckBox1->text(), text("Allocate only cash earnings"));
    EXPECT_EQ(form.GroupBox2->title(), text(c.quick));
    QStringList quick;
    for (const char *name : {"Label7", "Label8", "Label9"})
        quick << form.findChild<QLabel *>(text(name))->text();
    EXPECT_EQ(quick, c.quickLabels);
    EXPECT_EQ(form.Edit1->text(), text("0"));
    EXPECT_EQ(form.SpeedButton1->text(), text(c.add));
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet1);
    // Runs once per language, as captions of different length can fit in one and not in the other.
    // Comparing the lines with an empty list makes a failure print each layout problem.
    EXPECT_EQ(platform::ui::checkLayout(form).lines(), QStringList{});
}

TEST_F(AllocationWindow, ThePaySheetsItemOpensItWithAfrikaansCaptions)
{
    EXPECT_TRUE(run([](TFormToedeel &form) {
        expectCaptions(form, {"Toedelings",
                              "Voltooi",
                              {text("Arbeidtoedeling"), text("Toedeel Geskiedenis"), text("Projekte"),
                               text("Aktiwiteite"), text("Departemente")},
                              {text("No"), text("Werkspan"), text("Naam"), text("Totale Verdienstes"),
                               text("CashPortion")},
                              {text("Projek"), text("Aktiwiteit"), text("Hoev"), text("Toegedeel")},
                              {text("Nr"), text("Projek"), text("Hoev"), text("Bedrag")},
                              {text("Nr"), text("Aktiwiteit"), text("Hoev"), text("Bedrag")},
                              {text("Departement"), text("Hoev"), text("Bedrag")},
                              "Reset",
                              "Toedelings",
                              "Opdateer",
                              " Opsies ",
                              {text("Periode"), text("Begin Werkspan"), text("Eind Werkspan"),
                               text("Begin Werknemer"), text("Eind Werknemer")},
                              " Spoed Indelings ",
                              {text("Projek"), text("Aktiwiteit"), text("Hoeveelhede")},
                              "Verwerk"});
        EXPECT_TRUE(Formdata->Table53.active());
        EXPECT_EQ(form.DeptTable.recordCount(), 2);
    }));
    // Checked after run() has returned, since the tables are in use for as long as the window is
    // open; Table53 was seen active inside the lambda.
    for (platform::db::Table *t :
         {&Formdata->Table50, &Formdata->Table51, &Formdata->Table52, &Formdata->Table53})
        EXPECT_FALSE(t->active()) << "closed with the window";
}

// "Reset" and the column title "CashPortion" are the same here as in the Afrikaans test, so they
// are not forgotten translations in this list.
TEST_F(AllocationWindowEnglish, CaptionsAndTitlesAreEnglishButTheNoteAndCheckBoxStay)
{
    EXPECT_TRUE(run([](TFormToedeel &form) {
        expectCaptions(
            form,
            {"Costing",
             "Done",
             {text("Costing"), text("History"), text("Projects"), text("Activities"), text("Departments")},
             {text("No"), text("Work group"), text("Name"), text("Total Earnings"), text("CashPortion")},
             {text("Project"), text("Activity"), text("Qty"), text("Costed")},
             {text("Nr"), text("Project"), text("Qty"), text("Amount")},
             {text("Nr"), text("Activity"), text("Qty"), text("Amount")},
             {text("Department"), text("Qty"), text("Amount")},
             "Reset",
             "Costing",
             "Update",
             " Options ",
             {text("Period"), text("Start with work group"), text("End with work group"),
              text("First employee"), text("Last employee")},
             " Speed entries ",
             {text("Project"), text("Activity"), text("Quantity")},
             "Add"});
    }));
}

// Drives three buttons from a table of cases and compares the whole transcript of each click, so
// an extra message fails as surely as a missing one. No case gets as far as changing data: either
// the quantity is refused after Yes, or the question is answered No.
TEST_F(AllocationWindowEnglish, TheMessagesAreAfrikaansInEitherLanguage)
{
    EXPECT_TRUE(run([this](TFormToedeel &form) {
        struct Case
        {
            const char *quantity;
            // A pointer to member, so the table can name a button without a form; it is bound to
            // the open form at the click.
            QPushButton *TFormToedeel::*button;
            QStringList shown;
        };
        const Case cases[] = {
            {"0",
             &TFormToedeel::SpeedButton1,
             {text("confirmation: Doen spoed indelings? -> Yes"),
              text("error: Hoeveelheid is nie ingevul nie")}},
            {"abc",
             &TFormToedeel::SpeedButton1,
             {text("confirmation: Doen spoed indelings? -> Yes"),
              text("error: 'abc' is not a valid floating point value")}},
            {"0",
             &TFormToedeel::SpeedButton3,
             {text("confirmation: Toedelings word volgens die opsies gedoen.  Gaan voort? -> No")}},
            {"0", &TFormToedeel::SpeedButton2, {text("confirmation: Reset huidige toedelings? -> No")}},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.shown.join(QLatin1Char('|')).toStdString());
            // Without this the lines of the earlier cases would still be in ui.lines() and the
            // exact comparison would fail from the second case on.
            ui.clearTranscript();
            // The answer follows from the expected lines: two lines mean the question was accepted
            // and an error came after it, one line means the question was refused. For "abc" that
            // gives Yes and then the conversion error; for the reset it gives No and nothing more.
            ui.answer(c.shown.size() == 2 ? Answer::Yes : Answer::No);
            form.Edit1->setText(text(c.quantity));
            (form.*c.button)->click();
            EXPECT_EQ(ui.lines(), c.shown);
        }
    }));
    EXPECT_EQ(payroll.rows().size(), 7u) << "nothing added, nothing removed";
    // A run would leave an amount here: the test without a department list finds about 783.33 in
    // the second value for the same project.
    EXPECT_EQ(payroll.project(text("Blok 1")), (std::pair<double, double>{0, 0})) << "nothing run";
}

// Adds quick rows for the third project and then runs the allocation in the same window, so the
// amounts checked afterwards already include the new rows.
TEST_F(AllocationWindow, QuickRowsTakeTheChosenNamesAndTheRunFillsTheGrids)
{
    EXPECT_TRUE(run([this](TFormToedeel &form) {
        // The pick lists are filled by messages still waiting in the queue. Choosing an index
        // before they are handled would act on a list without its entries, and no project would be
        // selected.
        platform::ui::processPendingMessages(); // the lists read
        // The index counts from zero, so 2 is "Blok 3". The activity is left unchosen, which is
        // why the new row's Aktiwiteit is expected to be empty.
        form.DBLookupComboBox1->setCurrentIndex(2);
        form.Edit1->setText(text("2"));
        // Two answers are queued because two questions follow: the first Yes goes to the quick
        // entries, the second to the run. They are used in the order of the clicks below.
        ui.answer(Answer::Yes).answer(Answer::Yes);
        form.SpeedButton1->click();
        form.SpeedButton3->click();
        EXPECT_EQ(ui.problems(), QStringList{});
        // Employee 1's rows shown, the quick one last.
        EXPECT_EQ(Formdata->Table16.fieldByName(text("Nommer")).asInteger(), 1);
        Formdata->Table53.last();
        EXPECT_EQ(Formdata->Table53.fieldByName(text("Projek")).asString(), text("Blok 3"));
        EXPECT_EQ(Formdata->Table53.fieldByName(text("Aktiwiteit")).asString(), QString());
        // An amount of 1000 is divided by quantity: the quick row holds 2 of a total of 6, which
        // gives 333.33. The comparison is exact, so the expected value is written as a
        // multiplication followed by a division; computed in another order it could differ in the
        // last bit.
        EXPECT_EQ(Formdata->Table53.fieldByName(text("Toegedeel")).asFloat(), 1000.0 * 2 / 6);
        form.DeptTable.first();
        EXPECT_EQ(form.DeptTable.fieldByName(text("Bedrag")).asFloat(), 1150);
    }));
    std::vector<int> quick;
    for (const AllocationRow &r : payroll.rows())
        if (r.project == text("Blok 3"))
            quick.push_back(r.person);
    // One quick row per listed person, in the order in which rows() returns them; person 3 gets
    // none.
    EXPECT_EQ(quick, (std::vector<int>{1, 2, 4, 5}));
}

// The row is appended and filled but never posted by the test, so it reaches the table only if the
// window stores it, once before the run and once on closing.
TEST_F(AllocationWindow, ARowBeingTypedIsStoredBeforeTheRunAndBeforeTheWindowCloses)
{
    struct Case
    {
        const char *what;
        bool run;         // the run, else "Voltooi"
        double allocated; // the typed row's Toegedeel afterwards (employee 4 earns 200.00); -1: never written
    };
    const Case cases[] = {
        {"Toedelings", true, 200},
        {"Voltooi", false, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the rows before each case, so the typed row is the only one left and the count
        // of exactly one below holds for the second case too.
        reports::resetAllocationRows(open.folder());
        EXPECT_TRUE(run([&](TFormToedeel &form) {
            // Moves to employee 4 first, because the appended row belongs to the employee that is
            // current in Table16; the person is checked after closing.
            Formdata->Table16.findKey({4});
            Formdata->Table53.append();
            Formdata->Table53.fieldByName(text("Projek")).setAsString(text("Blok 3"));
            Formdata->Table53.fieldByName(text("Hoev")).setAsFloat(2);
            if (c.run) {
                // Queued only for the run, which asks before it starts. The typed row is then
                // employee 4's only one and takes 2 of 2 parts of 200.00, so all of it.
                ui.answer(Answer::Yes);
                form.SpeedButton3->click();
            }
            form.BitBtn2->click();
        }));
        const std::vector<AllocationRow> rows = payroll.rows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].person, 4);
        EXPECT_EQ(rows[0].quantity, 2);
        // A null amount is turned into -1 to keep "never written" apart from a written zero.
        // Closing with "Voltooi" stores the row without allocating, so its amount stays null.
        EXPECT_EQ(rows[0].allocated.isNull() ? -1 : rows[0].allocated.toDouble(), c.allocated);
    }
}

// Posts a fourth project while the window is open and shows that the grid's pick list changes at
// FormActivate and not at the post.
TEST_F(AllocationWindow, AProjectAddedReachesThePickListAtTheNextActivation)
{
    EXPECT_TRUE(run([](TFormToedeel &form) {
        // Looks the column up by field name and returns a copy of its list at each call, so the
        // calls before and after the activation see the state of that moment.
        const auto pickList = [&form] {
            const int column = form.ToeGrid->datasetModel()->columnOf(text("Projek"));
            return form.ToeGrid->datasetModel()->columns()[column].pickList;
        };
        EXPECT_EQ(pickList(), (QStringList{text("Blok 1"), text("Blok 2"), text("Blok 3")}));
        const int activity = form.ToeGrid->datasetModel()->columnOf(text("Aktiwiteit"));
        EXPECT_EQ(form.ToeGrid->datasetModel()->columns()[activity].pickList,
                  (QStringList{text("Pluk"), text("Snoei")}));
        // Leaves the first page, so that the last check proves the activation itself brings
        // TabSheet1 back to the front.
        form.PageControl1->setCurrentWidget(form.TabSheet3);
        Formdata->Table50.append();
        Formdata->Table50.fieldByName(text("Nr")).setAsInteger(4);
        Formdata->Table50.fieldByName(text("Projek")).setAsString(text("Blok 4"));
        Formdata->Table50.post();
        EXPECT_EQ(pickList().size(), 3) << "not before the activation";
        form.FormActivate();
        EXPECT_EQ(pickList(), (QStringList{text("Blok 1"), text("Blok 2"), text("Blok 3"), text("Blok 4")}));
        EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet1);
    }));
}

// Uses two separate openings: the first starts unticked and is closed with "Voltooi", the second
// builds a new form, so a ticked box there can only come from the stored setting. The ini file is
// read in between to pin the section, the key and the value "1".
TEST_F(AllocationWindow, TheCashOnlyBoxIsWrittenAtCloseAndReadAtTheNextOpening)
{
    EXPECT_TRUE(run([](TFormToedeel &form) {
        EXPECT_FALSE(form.CheckBox1->isChecked());
        form.CheckBox1->setChecked(true);
        form.BitBtn2->click();
    }));
    const platform::ini::IniFile ini(open.file(text("VERWERK.INI")));
    EXPECT_EQ(ini.readString(text("TOEDEEL"), text("MODE")), text("1"));
    EXPECT_TRUE(run([](TFormToedeel &form) { EXPECT_TRUE(form.CheckBox1->isChecked()); }));
}

TEST_F(AllocationWindow, ResetAsksAndOnYesEmptiesTheRowsOfEveryEmployee)
{
    // No has to come first: it must find the seven rows still there, and Yes removes them for
    // good.
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        EXPECT_TRUE(run([&](TFormToedeel &form) {
            ui.answer(answer);
            form.SpeedButton2->click();
            // Table53 shows the rows of the current employee, so this tells only that the open
            // grid follows the answer. The count after closing covers all employees.
            EXPECT_EQ(Formdata->Table53.isEmpty(), answer == Answer::Yes);
        }));
        EXPECT_EQ(payroll.rows().size(), answer == Answer::Yes ? 0u : 7u);
    }
}

TEST_F(AllocationWindow, WithoutTheDepartmentListTheWindowSaysSoOnceAndStillRuns)
{
    // Removed before the window opens, and from home(), not from the folder() that holds the
    // allocation rows.
    platform::db::TableFiles::remove(open.home(), text("Dept.DB"));
    EXPECT_TRUE(run(
        [this](TFormToedeel &form) {
            EXPECT_FALSE(form.DeptTable.active());
            EXPECT_EQ(form.DBGrid3->model()->rowCount(), 0);
            ui.answer(Answer::Yes);
            form.SpeedButton3->click();
            EXPECT_EQ(ui.problems(), QStringList{});
        },
        true));
    // The transcript covers the opening, the run and the closing, so the count of one also shows
    // that the run does not repeat the message. Only the start of the line is compared, because
    // the reason after the colon can vary.
    const QStringList lines = ui.lines();
    ASSERT_FALSE(lines.isEmpty());
    int said = 0;
    for (const QString &line : lines)
        if (line.startsWith(text("error: Die departementslys Dept.DB kan nie oopgemaak word nie: ")))
            ++said;
    EXPECT_EQ(said, 1) << lines.join(QLatin1Char('\n')).toStdString();
    // 750 plus a third of 100 is about 783.33. A third has no exact binary value, hence the
    // tolerance.
    EXPECT_NEAR(payroll.project(text("Blok 1")).second, 750 + 100.0 / 3, 1e-9) << "the run went on";
}

TEST_F(AllocationWindow, TheMainWindowsTriggersAreHiddenAndOpenTheWindow)
{
    auto *button = open.main->findChild<QPushButton *>(text("ToedelingButton"));
    ASSERT_NE(button, nullptr);
    // Asks whether the button would show if the main window did, so it tests the button's own
    // hidden state even when the main window is not on screen.
    EXPECT_FALSE(button->isVisibleTo(open.main.get()));
    ASSERT_NE(open.main->Finansies1, nullptr);
    EXPECT_FALSE(open.main->Finansies1->menuAction()->isVisible());
    EXPECT_EQ(open.main->Finansies1->title(), text("&Finansies"));
    int shown = 0;
    // Counts each opening of the window by its form name. The two triggers below are called
    // directly, as a user cannot reach them while hidden, and must each open it once, which makes
    // 2.
    ui.onForm(text("FormToedeel"), [&](QDialog &) { ++shown; });
    open.main->ToedelingButtonClick();
    auto *item = open.main->Finansies1->findChild<QAction *>(text("Toedelings1"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), text("&Toedelings"));
    item->trigger();
    EXPECT_EQ(shown, 2);
}

} // namespace
