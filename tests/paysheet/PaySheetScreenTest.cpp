/*
 * Follows the pay-sheet screen from creation to closing: its first view, the numbering of records,
 * the pay-line boxes, the date warning, the evaluation lists and the captions. Each test writes
 * its rows and sets the shared state first, because the constructor already reads and changes the
 * tables. Live controls are checked in a callback inside the modal loop, which must end with the
 * close button. Stored results are checked after closing, mostly through separate table objects.
 * Messages are read from the scripted UI's transcript, which some tests clear so that they count
 * only their own.
 */
#include "PaySheetFixture.h"

#include "StartUp.h"

#include "data/forms/Progress.h"
#include "data/logic/SharedState.h"
#include "paysheet/logic/PayPeriod.h"

#include "platform/db/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Language.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using platform::ui::NavButton;

namespace {

QString caption(QWidget &form, const char *name)
{
    // A missing component gives null, and qobject_cast passes null through, so an unknown name and
    // a component that is not a label both end in the marker text. The marker carries the name,
    // which makes the failed comparison readable.
    QObject *c = form.findChild<QObject *>(QString::fromUtf8(name));
    if (auto *label = qobject_cast<QLabel *>(c))
        return label->text();
    return QStringLiteral("<no label %1>").arg(QString::fromUtf8(name));
}

// The English captions of the bank-transfer tab's pages and its banking details, which the
// start-up installs into the screen; every other name of the caption list is a component of the
// screen itself.
const QStringList kBankTabComponents{"TabSheet5", "TabSheet32", "Label224", "Label225", "Label226",
                                     "Label227",  "Label228",   "Label229", "Label231"};

// Top-level progress windows still in existence.
int progressWindows()
{
    int n = 0;
    // The list includes hidden windows, so a progress form that was only hidden and not destroyed
    // is still counted.
    for (QWidget *w : QApplication::topLevelWidgets())
        n += qobject_cast<TProgressForm *>(w) != nullptr;
    return n;
}

} // namespace

using PaySheetScreen = PaySheetTest;

// Goes through showPaySheet instead of create, so the opener's own duties are covered too:
// creating the form, passing the name, and afterwards clearing the global pointer and closing the
// tables.
TEST_F(PaySheetScreen, OpensThroughItsOpenerAsTheWageRunLeavesTheTables)
{
    addEmployee(7, QStringLiteral("Botha J"), {{QStringLiteral("Beskr4"), QStringLiteral("Bonus")}});
    // Starts from "Na Onder" because the screen is expected to change it; further down the same
    // field must read "Na Bo".
    setCompany({{QStringLiteral("Afronding1"), QStringLiteral("Na Onder")}});
    openTables();
    // All checks of the open screen sit in the handler. Without this flag the test could pass
    // although the handler was never called.
    bool seen = false;
    ui.onForm(QStringLiteral("TFormbstaat"), [&](QDialog &dialog) {
        auto &form = static_cast<TFormbstaat &>(dialog);
        seen = true;
        EXPECT_EQ(Formbstaat, &form);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Korvel Lone 2023f"));
        EXPECT_EQ(form.size(), QSize(1025, 690));
        EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
        // The opener was given "Plaas1" while the shared state says "Payroll". The different names
        // show that this box takes the argument, whereas the stored system name checked below
        // stays "Payroll".
        EXPECT_EQ(form.Edit51->text(), QStringLiteral("Plaas1"));
        EXPECT_TRUE(form.Edit51->isReadOnly());
        EXPECT_FALSE(form.BitBtn23->isEnabled());
        EXPECT_TRUE(form.DBEdit11->isReadOnly());
        EXPECT_EQ(form.DBEdit11->text(), QStringLiteral("Botha J"));
        EXPECT_EQ(form.DBEdit11->toolTip(), QStringLiteral("Sien regskliek menu"));
        EXPECT_EQ(form.PageControl7->currentWidget(), form.WorkerSetupSheet);
        EXPECT_FALSE(form.Panel1->isVisible());
        EXPECT_FALSE(form.ProgressBar1->isVisible());
        EXPECT_FALSE(form.Label97->isVisible());
        // The entry view of the pay lines, in front of the code picker.
        EXPECT_TRUE(form.VerdienstePanel1->isVisible());
        EXPECT_FALSE(form.VerdienstePanel2->isVisible());
        // The width equals the distance between the two left edges, so the panel ends exactly
        // where the entry view begins and neither covers the other.
        EXPECT_EQ(form.VerdienstePanel->width(), form.VerdienstePanel1->x() - form.VerdienstePanel->x());
        // Among sibling widgets a later child is drawn on top, so the higher index means that
        // BetaalPanel lies in front of Panel4.
        EXPECT_GT(form.children().indexOf(form.BetaalPanel), form.children().indexOf(form.Panel4));
        EXPECT_TRUE(data::paySheetState.PaySheetOpen);
        EXPECT_FALSE(data::shellState.ShowPreviousPeriod);
        EXPECT_EQ(dm->Tablemagt.fieldByName(QStringLiteral("Afronding1")).asString(),
                  QStringLiteral("Na Bo"));
        EXPECT_EQ(form.CDS_StelselInfo.fieldByName(QStringLiteral("StalselNaam")).asString(),
                  QStringLiteral("Payroll"));
        EXPECT_EQ(form.earningLineText(4), QStringLiteral("Bonus"));
        EXPECT_EQ(form.progressBar(), form.ProgressBar1);
        EXPECT_EQ(form.window(), &form);
        // The employee master follows the pay sheet.
        EXPECT_EQ(dm->Table12.master(), &dm->Table16);
        platform::ui::click(form, QStringLiteral("BitBtn1"));
    });
    // Blocks until the handler has clicked the close button, so everything below sees the state
    // after closing.
    paysheet::showPaySheet(nullptr, QStringLiteral("Plaas1"));
    EXPECT_TRUE(seen);
    EXPECT_EQ(Formbstaat, nullptr);
    EXPECT_FALSE(data::paySheetState.PaySheetOpen);
    EXPECT_EQ(masterField(7, QStringLiteral("Nommer")).toInt(), 7);
    EXPECT_EQ(paySheetField(7, QStringLiteral("Volgnr")).toInt(), 1);
    for (platform::db::Table *table :
         {&dm->Table16, &dm->Table12, &dm->Tablemagt, &dm->Table1, &dm->Table6, &dm->TableOntslag})
        EXPECT_FALSE(table->active()) << table->objectName().toStdString();
    EXPECT_EQ(ui.problems(), QStringList{});
}

// The records are entered as 9, 2, 5 and must be numbered by employee: 2 gets 1, 5 gets 2 and 9
// gets 3. The same pass takes position and gender from the master where there is one. Employee 4,
// added later, shifts the numbers of 5 and 9 at the next creation.
TEST_F(PaySheetScreen, NumbersTheRecordsInEmployeeOrderEachTimeItIsCreated)
{
    addEmployee(9, QStringLiteral("Nege"), {}, true,
                {{QStringLiteral("Posbenaming"), QStringLiteral("Voorman")},
                 {QStringLiteral("Geslag"), QStringLiteral("Manlik")}});
    addEmployee(2, QStringLiteral("Twee"));
    // Written without a master record, so the pass finds nothing to copy and must leave these two
    // values as they are.
    addEmployee(5, QStringLiteral("Vyf"),
                {{QStringLiteral("Posnaam"), QStringLiteral("Trekkerdrywer")},
                 {QStringLiteral("Geslag"), QStringLiteral("Vroulik")}},
                false);
    run();
    EXPECT_EQ(paySheetField(9, QStringLiteral("Volgnr")).toInt(), 3);
    EXPECT_EQ(paySheetField(2, QStringLiteral("Volgnr")).toInt(), 1);
    EXPECT_EQ(paySheetField(5, QStringLiteral("Volgnr")).toInt(), 2);
    EXPECT_EQ(paySheetField(9, QStringLiteral("Posnaam")).toString(), QStringLiteral("Voorman"));
    EXPECT_EQ(paySheetField(9, QStringLiteral("Geslag")).toString(), QStringLiteral("Manlik"));
    // No master record: the pay sheet keeps its own.
    EXPECT_EQ(paySheetField(5, QStringLiteral("Posnaam")).toString(), QStringLiteral("Trekkerdrywer"));
    EXPECT_EQ(paySheetField(5, QStringLiteral("Geslag")).toString(), QStringLiteral("Vroulik"));

    addEmployee(4, QStringLiteral("Vier"));
    run();
    // Pairs of employee number and expected sequence number: the new employee 4 takes 2, and 5 and
    // 9 move up to 3 and 4.
    const std::pair<int, int> expected[] = {{2, 1}, {4, 2}, {5, 3}, {9, 4}};
    for (const auto &[nommer, volgnr] : expected)
        EXPECT_EQ(paySheetField(nommer, QStringLiteral("Volgnr")).toInt(), volgnr) << nommer;
    EXPECT_EQ(progressWindows(), 0);

    // An error stops the pass: it is shown, the display resumes and the window goes.
    ui.clearTranscript();
    openTables();
    // Closed after openTables and before the constructor, so the numbering fails in the middle of
    // its work. create cannot be used here, since it would open the table again.
    dm->Table12.close(); // the master the numbering looks in
    auto form = std::make_unique<TFormbstaat>();
    // The transcript was cleared just before, so exactly one line means the error was shown once
    // and not repeated for each record.
    ASSERT_EQ(ui.lines().size(), 1);
    EXPECT_TRUE(ui.lines().value(0).startsWith(QStringLiteral("error: ")))
        << ui.lines().value(0).toStdString();
    // The pass holds the display of both tables still while it runs. If an error skipped the
    // release, the controls would stop following their records.
    EXPECT_FALSE(dm->Table16.controlsDisabled());
    EXPECT_FALSE(dm->Table12.controlsDisabled());
    EXPECT_EQ(progressWindows(), 0);
    EXPECT_EQ(ProgressForm, nullptr);
}

TEST_F(PaySheetScreen, MarkerAndUnitBoxesFollowTheAccountsAtCreationAndActivation)
{
    addEmployee(1, QStringLiteral("Een"));
    // Eighteen accounts: line 1 in kind (Natura 0), line 2 paid in money, line 3 an employer's
    // contribution (2), line 18 in kind with its own texts.
    {
        // Lives in a block of its own, so this table object is gone before the screen opens the
        // same file.
        platform::db::Table rekening(payroll, QStringLiteral("REKENING.DB"));
        rekening.open();
        for (rekening.last(); rekening.fieldByName(QStringLiteral("No")).asInteger() > 18; rekening.last())
            rekening.deleteRecord();
        const std::tuple<int, int, const char *> accounts[] = {
            {1, 0, "Dag"}, {2, 1, "Uur"}, {3, 2, "Stuk"}, {18, 0, "Lening"}};
        for (const auto &[no, natura, unit] : accounts) {
            ASSERT_TRUE(rekening.findKey({no}));
            rekening.edit();
            rekening.fieldByName(QStringLiteral("Natura")).setAsInteger(natura);
            rekening.fieldByName(QStringLiteral("Eenh")).setAsString(QString::fromUtf8(unit));
            rekening.fieldByName(QStringLiteral("Beskrywing"))
                .setAsString(QStringLiteral("Rekening %1").arg(no));
            rekening.post();
        }
    }
    run([this](TFormbstaat &form) {
        const std::pair<int, bool> markers[] = {{1, true},  {2, false}, {3, true}, {4, false},
                                                {18, true}, {19, true}, {20, true}};
        for (const auto &[line, ticked] : markers) {
            EXPECT_EQ(form.MarkerBoxes[size_t(line - 1)]->isChecked(), ticked) << line;
            EXPECT_FALSE(form.MarkerBoxes[size_t(line - 1)]->isEnabled()) << line;
        }
        EXPECT_EQ(form.UnitBoxes[0]->text(), QStringLiteral("Dag"));
        EXPECT_EQ(form.UnitBoxes[2]->text(), QStringLiteral("Stuk"));
        for (int line : {19, 20}) {
            EXPECT_EQ(data::paySheetState.PayLineFlags[line].money, 0) << line;
            EXPECT_EQ(data::paySheetState.PayLineTexts[line].description, QStringLiteral("Rekening 18"))
                << line;
            EXPECT_EQ(data::paySheetState.PayLineTexts[line].unit, QStringLiteral("Lening")) << line;
        }
        EXPECT_EQ(data::paySheetState.PayLineFlags[2].money, 1);

        // Activation, as after a dialog that relinked the master and changed line 2.
        dm->Table12.clearMasterLink();
        ASSERT_TRUE(dm->Table1.findKey({2}));
        dm->Table1.edit();
        dm->Table1.fieldByName(QStringLiteral("Natura")).setAsInteger(0);
        dm->Table1.fieldByName(QStringLiteral("Eenh")).setAsString(QStringLiteral("Week"));
        dm->Table1.post();
        QDialog dialog(&form); // a dialog the screen opened, closed again
        // Opening and closing a child dialog gives the activation back to the screen, which is the
        // event under test. The call after it delivers events still waiting, so the checks do not
        // run too early.
        platform::ui::showModal(dialog);
        QApplication::processEvents();
        EXPECT_TRUE(form.MarkerBoxes[1]->isChecked());
        EXPECT_EQ(form.UnitBoxes[1]->text(), QStringLiteral("Week"));
        EXPECT_EQ(dm->Table12.master(), &dm->Table16);
    });
}

TEST_F(PaySheetScreen, AFirstRecordWithoutNumberIsDeletedThroughTheDataModulesRule)
{
    struct Case
    {
        int level;
        bool deleted;
        QStringList messages;
    };
    // The order matters. Level 3 deletes the nameless record and leaves one; the next pass then
    // adds a new one, which level 1 may not delete, so two remain.
    const Case cases[] = {
        {3, true, {}},
        {1, false, {QStringLiteral("error: Ongemagtigde operasie - te lae wagwoord")}},
    };
    addEmployee(3, QStringLiteral("Drie"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        {
            platform::db::Table sheet(payroll, QStringLiteral("BSTAAT.DB"));
            sheet.open();
            // One record means that only employee 3 is there, so the record without a number is
            // added. The check keeps a second one from piling up if a pass did not delete it.
            if (sheet.recordCount() == 1)
                addRow(QStringLiteral("BSTAAT.DB"),
                       {{QStringLiteral("Naam"), QStringLiteral("Sonder nommer")}});
        }
        data::shellState.AccessLevel = c.level;
        ui.clearTranscript();
        bool opened = false;
        run([&](TFormbstaat &form) {
            opened = true;
            EXPECT_EQ(form.PageControl7->currentWidget(), form.WorkerSetupSheet);
        });
        EXPECT_TRUE(opened);
        QStringList messages = ui.lines();
        // Closing the form writes a line of its own. It is taken out so that only messages about
        // the deletion are compared.
        messages.removeAll(QStringLiteral("form TFormbstaat -> rejected"));
        EXPECT_EQ(messages, c.messages);
        platform::db::Table sheet(payroll, QStringLiteral("BSTAAT.DB"));
        sheet.open();
        // A refused deletion must leave the record in place and still let the screen open, as the
        // opened flag shows.
        EXPECT_EQ(sheet.recordCount(), c.deleted ? 1 : 2);
    }
}

TEST_F(PaySheetScreen, WarnsOnceWhenTheComputerDateLiesOutsideThePeriod)
{
    // The bounds: the first day from its start, the last day until its midnight.
    const QDate &begin = periodBegin, &end = periodEnd;
    // With a period of 1 to 31 March, 1 April 00:00:00 still counts as inside and one second later
    // is outside. At the other end, 29 February 23:59:59 is outside, 2024 being a leap year.
    const std::pair<QDateTime, bool> moments[] = {
        {QDateTime(begin, QTime(0, 0)), false},
        {QDateTime(end, QTime(23, 59)), false},
        {QDateTime(end.addDays(1), QTime(0, 0)), false},
        {QDateTime(begin.addDays(-1), QTime(23, 59, 59)), true},
        {QDateTime(end.addDays(1), QTime(0, 0, 1)), true},
    };
    for (const auto &[moment, outside] : moments)
        EXPECT_EQ(paysheet::outsidePayPeriod(moment, begin, end), outside)
            << moment.toString(Qt::ISODate).toStdString();
    EXPECT_TRUE(paysheet::outsidePayPeriod(QDateTime(begin, QTime(12, 0)), begin, QDate())); // no end date

    // The screen shows it once, in both languages.
    addEmployee(1, QStringLiteral("Een"));
    const QString warning =
        QStringLiteral("Computer date is not within current pay period. Tax tables and age "
                       "calculations is dependant on computer date.");
    // Counts only messages with exactly this text, so other lines in the transcript do not disturb
    // the result.
    const auto warnings = [&] {
        int n = 0;
        for (const platform::ui::Shown &s : ui.shown())
            n += s.what == platform::ui::Shown::What::Message && s.text == warning;
        return n;
    };
    struct Case
    {
        QDateTime moment;
        bool english;
        int shown;
    };
    // The warning is the same English sentence in both languages. The first case lies inside the
    // period and must show none; the other two lie just outside it, one on each side.
    const Case cases[] = {
        {QDateTime(periodEnd, QTime(23, 59)), false, 0},
        {QDateTime(periodBegin.addDays(-1), QTime(23, 59, 59)), false, 1},
        {QDateTime(periodEnd.addDays(1), QTime(0, 0, 1)), true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.moment.toString(Qt::ISODate).toStdString() + (c.english ? " English" : ""));
        platform::ui::setEnglish(c.english);
        // Copies the moment into the lambda, since the static clock outlives this loop.
        TFormbstaat::now = [moment = c.moment] { return moment; };
        ui.clearTranscript();
        run();
        EXPECT_EQ(warnings(), c.shown) << ui.lines().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(PaySheetScreen, ClosingPutsThePaySheetSourceBackOnThePaySheet)
{
    addEmployee(1, QStringLiteral("Een"));
    // The test keeps the form instead of calling run, because the data source has to be looked at
    // after closing, when run would already have freed it.
    auto form = create();
    ui.onForm(QStringLiteral("TFormbstaat"), [this](QDialog &dialog) {
        auto &screen = static_cast<TFormbstaat &>(dialog);
        dm->Table3.open();
        // Puts the screen into the state of browsing a posted period. Closing then has to point
        // the source back to Table16 and close Table3.
        screen.DataSource16->setDataSet(&dm->Table3); // the posted-period view
        platform::ui::click(screen, QStringLiteral("BitBtn1"));
    });
    platform::ui::showModal(*form);
    EXPECT_EQ(form->DataSource16->dataSet(), &dm->Table16);
    EXPECT_FALSE(dm->Table3.active());
}

TEST_F(PaySheetScreen, HiddenCreationWritesNothingAndLeavesThePaySheetOpenFlag)
{
    addEmployee(1, QStringLiteral("Een"));
    openTables();
    bool ran = false;
    // The callback runs before this call returns, with the form alive but not shown. Afterwards
    // the global pointer is null and the tables are closed.
    paysheet::withHiddenPaySheet(nullptr, QStringLiteral("Payroll"), [&] {
        ran = true;
        ASSERT_NE(Formbstaat, nullptr);
        EXPECT_EQ(Formbstaat->Edit51->text(), QStringLiteral("Payroll"));
        EXPECT_FALSE(Formbstaat->isVisible());
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(Formbstaat, nullptr);
    // Differs from showPaySheet, after which the flag is false. Callers of the hidden form find it
    // still set.
    EXPECT_TRUE(data::paySheetState.PaySheetOpen);
    for (const char *file : {"RESET.INI", "PaySlipSettings.ini", "PieceWorkSetup.ini"})
        EXPECT_FALSE(QFileInfo::exists(payrollFile(QString::fromUtf8(file)))) << file;
    EXPECT_FALSE(dm->Table16.active());
    EXPECT_FALSE(dm->Table12.active());
}

// An employee enrolled while the screen was open (from its personnel files) has waited for it to
// close: the start-up's hook then gives the employee a pay file and balance rows.
TEST_F(PaySheetScreen, EmployeesEnrolledWhileItWasOpenGetTheirPayFilesOnceItHasClosed)
{
    // Installs the function that runs after closing. It is static, so the test clears it again
    // below.
    installPayFilesAfterPaySheet();
    addEmployee(1, QStringLiteral("Een"));
    // Employee 2 gets a master record only. The pay-sheet record expected at the end must
    // therefore come from the hook.
    addRow(QStringLiteral("AANSTEL.DB"), {{QStringLiteral("Nommer"), 2},
                                          {QStringLiteral("Van & voorletters"), QStringLiteral("Nuut")},
                                          {QStringLiteral("Aktief"), QStringLiteral("Aktief")}});
    openTables();
    bool closedFirst = false;
    ui.onForm(QStringLiteral("TFormbstaat"), [&](QDialog &dialog) {
        data::employeeState.PayFilesToFollow = {2};
        platform::ui::click(dialog, QStringLiteral("BitBtn1"));
        // Taken right after the click: the screen already counts as closed, yet employee 2 has no
        // pay-sheet record. This proves the order, closing first and pay files second.
        closedFirst = !data::paySheetState.PaySheetOpen &&
                      paySheetField(2, QStringLiteral("Naam")) == QVariant(QStringLiteral("<no record>"));
    });
    paysheet::showPaySheet(nullptr, QStringLiteral("Payroll"));
    TFormbstaat::afterClosing = nullptr;
    EXPECT_TRUE(closedFirst);
    EXPECT_EQ(paySheetField(2, QStringLiteral("Naam")), QVariant(QStringLiteral("Nuut")));
    platform::db::Table balances(payroll, QStringLiteral("SKULD1.DB"));
    balances.open();
    int rows = 0;
    // The comparison adds 1 for each balance row of employee 2 and 0 for the others. The test asks
    // only for more than none, not for a fixed number.
    for (balances.first(); !balances.eof(); balances.next())
        rows += balances.fieldByName(QStringLiteral("Klok")).asInteger() == 2;
    EXPECT_GT(rows, 0);
    EXPECT_TRUE(data::employeeState.PayFilesToFollow.empty());
    EXPECT_EQ(ui.problems(), QStringList());
}

TEST_F(PaySheetScreen, EvaluationListsShowTheEmployeesScores)
{
    // Scores in the lists' order: Bekwaamheid, Gedrag, Houding, Lojaliteit, Fisiek, Geestes,
    // Kwaliteit, Werktempo, Netheid, Teenwoordig, Betroubaar.
    const char *const fields[11] = {"Bekwaamheid", "Gedrag",      "Houding",   "Lojaliteit",
                                    "Fisiek",      "Geestes",     "Kwaliteit", "Werktempo",
                                    "Netheid",     "Teenwoordig", "Betroubaar"};
    // A score is also the row to be selected, counted from 0, so the score 5 expects row 5. The
    // two sets differ in nearly every place, so lists that failed to refresh would be noticed.
    const int first[11] = {1, 2, 3, 4, 5, 0, 5, 4, 3, 2, 1};
    const int second[11] = {5, 5, 0, 0, 1, 1, 2, 2, 3, 3, 4};
    Values one, two;
    for (int i = 0; i < 11; ++i) {
        one << std::pair{QString::fromUtf8(fields[i]), QVariant(first[i])};
        two << std::pair{QString::fromUtf8(fields[i]), QVariant(second[i])};
    }
    addEmployee(1, QStringLiteral("Een"), {}, true, one);
    addEmployee(2, QStringLiteral("Twee"), {}, true, two);
    run([&](TFormbstaat &form) {
        // Reads the selected rows afresh at each call, in the order of EvaluationLists, which has
        // to match the order of the field names above.
        const auto rows = [&form] {
            std::vector<int> r;
            for (QListWidget *list : form.EvaluationLists)
                r.push_back(list->currentRow());
            return r;
        };
        form.Panel1->show();
        // Hidden first, so that the check below proves that turning to this page brings the panel
        // back.
        form.Panel4->hide();
        form.PageControl1->setCurrentWidget(form.TabSheet22);
        EXPECT_EQ(rows(), std::vector<int>(first, first + 11));
        EXPECT_TRUE(form.Panel4->isVisible());
        EXPECT_TRUE(form.BetaalPanel->isVisible());
        // Moves on through the navigator and not through the table, so the whole path from the
        // button over the record to the lists is covered.
        form.DBNavigator6->button(NavButton::Next)->click();
        EXPECT_EQ(dm->Table16.fieldByName(QStringLiteral("Nommer")).asInteger(), 2);
        EXPECT_EQ(rows(), std::vector<int>(second, second + 11));
        form.Button5->click();
        EXPECT_FALSE(form.Panel1->isVisible());
    });
}

TEST_F(PaySheetScreen, OffersItselfToTheEmployeeDialogsAndThePayslipOptions)
{
    addEmployee(1, QStringLiteral("Een"));
    run([](TFormbstaat &form) {
        // An empty hook counts as a dialog that was cancelled, so the callers need no separate
        // check for a missing one.
        EXPECT_EQ(form.showPayslipOptions(), int(QDialog::Rejected)); // no dialog installed
        QWidget *parent = nullptr;
        TFormbstaat::showBSOpsies = [&](QWidget *p) {
            parent = p;
            // Leaves the data open as a real dialog would, which gives closePayslipOptionsData
            // something to close.
            Formbstaat->CDS_BSOpsies.open();
            return int(QDialog::Accepted);
        };
        EXPECT_EQ(form.showPayslipOptions(), int(QDialog::Accepted));
        EXPECT_EQ(parent, &form);
        form.closePayslipOptionsData();
        EXPECT_FALSE(form.CDS_BSOpsies.active());

        EXPECT_EQ(form.openEmployeeDialog(TFormbstaat::showFormOntslag), int(QDialog::Rejected));
        data::PaySheetContext *given = nullptr;
        const TFormbstaat::EmployeeDialog dialog = [&](data::PaySheetContext &paySheet) {
            given = &paySheet;
            return int(QDialog::Accepted);
        };
        EXPECT_EQ(form.openEmployeeDialog(dialog), int(QDialog::Accepted));
        // The form is a dialog as well as a context, so the context part can have another address
        // than the form. The cast makes both sides pointers to the same part.
        EXPECT_EQ(given, static_cast<data::PaySheetContext *>(&form));
    });
}

TEST_F(PaySheetScreen, EnglishCaptionsReplaceTheDesignedOnes)
{
    addEmployee(1, QStringLiteral("Een"));
    struct Case
    {
        const char *name;
        const char *afrikaans;
        const char *english;
    };
    const Case cases[] = {
        {"Label4", "Pay out", "Net Payment"},
        {"Label21", "Net Earning", "Calculated"},
        {"Label2", "Vas", "Set"},
        {"Label42", "Vas", "Rst"},
        {"Label17", "Kode", "Code"},
        {"Label10", "Klaringno", "Clearance no"},
        {"Label32", "Verdienstes", "Earnings"},
    };
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Afrikaans");
        // The screen picks its captions while it is being created, so the language has to be set
        // before run.
        platform::ui::setEnglish(english);
        run([&](TFormbstaat &form) {
            EXPECT_EQ(form.windowTitle(),
                      english ? QStringLiteral("Do Wages") : QStringLiteral("Korvel Lone 2023f"));
            for (const Case &c : cases)
                EXPECT_EQ(caption(form, c.name), QString::fromUtf8(english ? c.english : c.afrikaans))
                    << c.name;
            EXPECT_EQ(form.CheckBox11->text(), english ? QStringLiteral("Clocking system present")
                                                       : QStringLiteral("Klokkaart word gebruik"));
            EXPECT_EQ(form.PageControl1->tabText(form.PageControl1->indexOf(form.TabSheet12)),
                      english ? QStringLiteral("Bank Transfers") : QStringLiteral("Oorplasings"));
            // Returns the names from the caption list that the screen does not contain. In English
            // these are exactly the nine components of the bank tab, in that order; in Afrikaans
            // nothing is replaced and the list is empty. A renamed label would turn up here as an
            // extra entry.
            EXPECT_EQ(form.SetEnglishCaptions(), english ? kBankTabComponents : QStringList{});
        });
    }
}
