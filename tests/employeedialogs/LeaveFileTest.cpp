// The leave file's work over the open pay sheet: the payout onto an earning line and the ranges
// it honours, the employee master's totals (all rows, or those inside the period), consolidation,
// and the deletions.

#include "LeaveFixture.h"

#include "support/QtPrint.h"

#include "employees/forms/Verlof.h"
#include "employees/logic/Leave.h"

#include "platform/core/Paths.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Language.h"
#include "platform/ui/testing/LayoutCheck.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

#include <QFile>
#include <QProcess>

using employees::LeaveDates;
using platform::ui::Answer;

namespace {

// Decodes as UTF-8, so the case tables can hold plain character pointers and still carry accented
// letters.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// Written as the transcript records it, with the kind of message in front. The cases append the
// answer given, such as " -> No".
const QString kQuestion = QStringLiteral(
    "warning: Dra verlof dae oor na die BETAALLêER en na die geselekteerde reknr - is u seker?");

} // namespace

// Each person except number 1 breaks exactly one rule of the payout, so a wrongly paid employee
// points at the rule that failed. Number 6 breaks only the pay group rule and is paid whenever
// that range is not in use.
TEST_F(LeaveFileTest, PayoutFillsTheLineOfEveryEmployeeInsideTheRangesAndRecordsTheDays)
{
    struct Employee
    {
        int number;
        double balance;
        const char *betaal;
        const char *group;
        int payGroup;
    };
    // Numbers 2 and 3 have no positive balance and 4 is marked not to be paid. The group of 5
    // sorts after "N", the end of the work group range, and 6 is in pay group 7, outside 1 to 5.
    const Employee people[] = {
        {1, 12.5, "Betaal", "B span", 1},    {2, 0, "Betaal", "B span", 1},
        {3, -2, "Betaal", "B span", 1},      {4, 5, "Betaal nie", "B span", 1},
        {5, 5, "Betaal", "O'Brien span", 1}, {6, 5, "Betaal", "B span", 7},
        {20, 5, "Betaal", "B span", 1}, // outside BKlok..EKlok
    };
    // BEGIN and EIND count only when GEBRUIK is 1. A missing GEBRUIK and a 0 both leave the pay
    // groups unrestricted, which adds employee 6 to those paid.
    const struct
    {
        const char *name;
        QList<std::pair<const char *, const char *>> keys; // [BETAALGROEP]
        QList<int> paid;
    } cases[] = {
        {"groups used", {{"GEBRUIK", "1"}, {"BEGIN", "1"}, {"EIND", "5"}}, {1}},
        {"groups not used", {{"BEGIN", "1"}, {"EIND", "5"}}, {1, 6}},
        {"groups off", {{"GEBRUIK", "0"}, {"BEGIN", "1"}, {"EIND", "5"}}, {1, 6}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A payout changes pay sheets and adds leave rows, so every case starts from an empty
        // payroll.
        resetPayroll();
        for (const Employee &e : people) {
            addEmployee(e.number, QStringLiteral("Werker %1").arg(e.number));
            addPaySheet(e.number, {{text("Verlofbal"), e.balance},
                                   {text("Tarief1"), 100.0},
                                   {text("Betaal"), text(e.betaal)},
                                   {text("Werkspan"), text(e.group)},
                                   {text("BetaalGrp"), e.payGroup},
                                   {text("Hoev6"), 1.0},
                                   {text("Tarief6"), 2.0}});
        }
        setCompany({{text("BPerDatum"), QDate(2024, 3, 1)},
                    {text("EPerDatum"), QDate(2024, 3, 31)},
                    {text("BKlok"), 1},
                    {text("EKlok"), 10},
                    {text("BWspan"), text("A")},
                    {text("EWspan"), text("N")}});
        // Writing keys does not remove old ones. Without this the GEBRUIK of the first case would
        // still apply in the second, which leaves it out on purpose.
        QFile::remove(platform::core::joinPath(payroll, text("VERWERK.INI")));
        platform::ini::IniFile ini(platform::core::joinPath(payroll, text("VERWERK.INI")));
        for (const auto &[key, value] : c.keys)
            ini.writeString(text("BETAALGROEP"), text(key), text(value));
        // Stands on an employee who is not paid, so the check after the payout shows that the pay
        // sheet returned there and did not stop on the last one paid.
        openLeaveFile(3);

        const int paid = employees::payOutLeave(*dm, 6, 9, employees::readPayGroupRange(payroll));

        EXPECT_EQ(paid, c.paid.size());
        EXPECT_EQ(dm->Table16.fieldByName(text("Nommer")).asInteger(), 3) << "the pay sheet stays";
        for (const Employee &e : people) {
            SCOPED_TRACE(e.number);
            const bool isPaid = c.paid.contains(e.number);
            // Moves the pay sheet, so the check that it stayed on 3 has to come before this loop.
            ASSERT_TRUE(dm->Table16.locate({text("Nommer")}, {e.number}));
            EXPECT_DOUBLE_EQ(dm->Table16.fieldByName(text("Hoev6")).asFloat(), isPaid ? e.balance : 1.0);
            // The rate is Tarief1 times the factor: 100 x 9 = 900. With 12.5 days the amount
            // becomes 11250, while the unpaid keep 1 x 2 = 2.
            EXPECT_DOUBLE_EQ(dm->Table16.fieldByName(text("Tarief6")).asFloat(), isPaid ? 900.0 : 2.0);
            EXPECT_EQ(dm->Table16.fieldByName(text("Beskr6")).asString(),
                      isPaid ? text("Verlof/Leave") : QString());
            EXPECT_DOUBLE_EQ(dm->Table16.fieldByName(text("Bedr6")).asFloat(),
                             isPaid ? e.balance * 900 : 2.0);
            const QList<QVariantList> rows = leaveRows(e.number);
            if (!isPaid) {
                EXPECT_TRUE(rows.isEmpty());
                continue;
            }
            ASSERT_EQ(rows.size(), 1);
            // The row carries the company's period, and the days go into the second of the six day
            // columns, the one titled PL. That way the payout counts as leave taken.
            EXPECT_EQ(rows[0], (QVariantList{QDate(2024, 3, 1), QDate(2024, 3, 31), 0.0, e.balance, 0.0, 0.0,
                                             0.0, 0.0, text("Leave has been paid out")}));
        }
    }
}

// Without GEBRUIK set to 1, or without limits, the range falls back to -9999 to 9999, which lets
// the ordinary group numbers through. Text that is no number gives no factor at all, so a caller
// can tell it from a typed 0.
TEST_F(LeaveFileTest, PayGroupRangeAndFactorAreReadAsTyped)
{
    const struct
    {
        QList<std::pair<const char *, const char *>> keys;
        int begin, end;
    } ranges[] = {
        {{}, -9999, 9999},
        {{{"GEBRUIK", "1"}}, -9999, 9999},
        {{{"GEBRUIK", "1"}, {"BEGIN", "2"}, {"EIND", "4"}}, 2, 4},
        {{{"BEGIN", "2"}, {"EIND", "4"}}, -9999, 9999},
    };
    for (const auto &r : ranges) {
        // Clears the keys of the previous case, otherwise the last one would still find GEBRUIK
        // set to 1.
        QFile::remove(platform::core::joinPath(payroll, text("VERWERK.INI")));
        platform::ini::IniFile ini(platform::core::joinPath(payroll, text("VERWERK.INI")));
        for (const auto &[key, value] : r.keys)
            ini.writeString(text("BETAALGROEP"), text(key), text(value));
        const employees::PayGroupRange got = employees::readPayGroupRange(payroll);
        EXPECT_EQ(got.begin, r.begin);
        EXPECT_EQ(got.end, r.end);
    }
    EXPECT_EQ(employees::readFactor(text("9")), 9.0);
    EXPECT_EQ(employees::readFactor(text("1.5")), 1.5);
    EXPECT_EQ(employees::readFactor(text("abc")), std::nullopt);
    EXPECT_EQ(employees::readFactor(QString()), std::nullopt);
}

// One of employee 1's three rows runs from 25 February to 5 March. The plain totals include it,
// while the totals for a period take only rows that both begin and end inside it.
TEST_F(LeaveFileTest, TotalsCountEveryRowAndTheSummaryOnlyRowsWhollyInsideThePeriod)
{
    addTwoEmployeesWithRows();
    openLeaveFile(2);
    const LeaveDates march{QDate(2024, 3, 1), QDate(2024, 3, 31)};

    employees::storeLeaveTotals(*dm);
    // The March rows give 4, 2, 1, 0, 0.5 and 0.25, and the overlapping row adds 2.5, 1 and 2 to
    // the first, second and fourth.
    EXPECT_EQ(masterTotals(1), (QVariantList{6.5, 3.0, 1.0, 2.0, 0.5, 0.25})) << "all rows";
    // An employee without rows gets zeros written and is not skipped, so totals from an earlier
    // run cannot linger.
    EXPECT_EQ(masterTotals(2), (QVariantList{0.0, 0.0, 0.0, 0.0, 0.0, 0.0})) << "no rows";

    employees::storeLeaveTotals(*dm, march);
    EXPECT_EQ(masterTotals(1), (QVariantList{4.0, 2.0, 1.0, 0.0, 0.5, 0.25})) << "the overlap left out";
    EXPECT_EQ(dm->Table16.fieldByName(text("Nommer")).asInteger(), 2);
    EXPECT_EQ(leaveRows(1).size(), 3) << "rows unchanged";
}

// Consolidation must not change what an employee has in total, so the totals taken before it are
// compared again after every pass.
TEST_F(LeaveFileTest, ConsolidationFoldsThePeriodIntoOneRowPerEmployee)
{
    addTwoEmployeesWithRows();
    setCompany({{text("BKlok"), 1}, {text("EKlok"), 2}});
    openLeaveFile(1);
    employees::storeLeaveTotals(*dm);
    const QVariantList before = masterTotals(1);

    // Repeated on its own result: the row of the previous pass lies inside the period and is
    // folded in turn, so there is still one such row. The third pass changes the reason to show
    // that the row really is replaced.
    for (const char *reason : {"Gekonsolideer", "Gekonsolideer", "Consolidated"}) {
        SCOPED_TRACE(reason);
        employees::consolidateLeave(*dm, text(reason));
        const QList<QVariantList> rows = leaveRows(1);
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0], (QVariantList{QDate(2024, 2, 25), QDate(2024, 3, 5), 2.5, 1.0, 0.0, 2.0, 0.0, 0.0,
                                         text("Oorvleuel")}))
            << "the overlapping row stays";
        // The two rows inside March are summed into one that spans the whole period.
        EXPECT_EQ(rows[1], (QVariantList{QDate(2024, 3, 1), QDate(2024, 3, 31), 4.0, 2.0, 1.0, 0.0, 0.5, 0.25,
                                         text(reason)}));
        EXPECT_EQ(leaveRows(2), (QList<QVariantList>{{QDate(2024, 3, 1), QDate(2024, 3, 31), 0.0, 0.0, 0.0,
                                                      0.0, 0.0, 0.0, text(reason)}}))
            << "a zero row for the employee without rows";
        // The totals are stored values and do not follow the rows by themselves, so they are
        // recomputed before the comparison.
        employees::storeLeaveTotals(*dm);
        EXPECT_EQ(masterTotals(1), before);
    }
}

// The pay sheet stands on employee 1 while the range holds only 2. The range decides who is
// consolidated, not the current record.
TEST_F(LeaveFileTest, ConsolidationLeavesEmployeesOutsideTheRangeAlone)
{
    addTwoEmployeesWithRows();
    setCompany({{text("BKlok"), 2}, {text("EKlok"), 2}});
    openLeaveFile(1);
    employees::consolidateLeave(*dm, text("Gekonsolideer"));
    EXPECT_EQ(leaveRows(1).size(), 3);
    EXPECT_EQ(leaveRows(2).size(), 1);
}

TEST_F(LeaveFileTest, DeletesTheCurrentEmployeesRowsOrEveryRow)
{
    addTwoEmployeesWithRows();
    // Gives employee 2 a row, so the first deletion has something it must spare and the second
    // something to remove.
    addLeave(2, QDate(2024, 1, 1), QDate(2024, 1, 2), 1, {}, text("Twee"));
    openLeaveFile(1);
    employees::deleteCurrentLeave(*dm);
    EXPECT_TRUE(leaveRows(1).isEmpty());
    EXPECT_EQ(leaveRows(2).size(), 1);

    employees::deleteAllLeave(*dm);
    EXPECT_TRUE(leaveRows(2).isEmpty());
    EXPECT_TRUE(dm->Table34.active()) << "open again";
}

// Deleting every row needs the table to itself. When that fails, the error has to reach the
// caller, the rows have to remain and the module's own table has to be open again.
TEST_F(LeaveFileTest, DeleteAllChangesNothingWhileAnotherWorkstationHoldsTheTable)
{
    addTwoEmployeesWithRows();
    openLeaveFile(1);
    // Another process keeps the leave table open until it is killed.
    QProcess other;
    other.start(holderProgram(), {text("open"), payroll, text("LEAVE.DB"), text("60000")});
    // The holder's first output is taken as the sign that it has the table open. Deleting before
    // that could succeed and make the test depend on timing.
    ASSERT_TRUE(other.waitForReadyRead(20000)) << "the holder did not start";
    EXPECT_THROW(employees::deleteAllLeave(*dm), platform::db::DbError);
    other.kill();
    // Waits for the process to end, so that it no longer holds the table when the rows are read
    // and is not still running when the QProcess is destroyed.
    other.waitForFinished();
    EXPECT_EQ(leaveRows(1).size(), 3);
    EXPECT_TRUE(dm->Table34.active());
}

namespace {

// Asks the model for the headers in column order, so a moved column fails the comparison as well
// as a renamed one.
QStringList gridTitles(platform::ui::DbGrid *grid)
{
    QStringList out;
    for (int c = 0; c < grid->datasetModel()->columnCount(); ++c)
        out << grid->datasetModel()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return out;
}

// GoogleTest prints a std::string readably and shows a line by line difference when texts of
// several lines disagree.
std::string joined(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

// Removes all white space, line breaks included, so that the spacing and wrapping of printed text
// do not matter. The text searched for has to lose its blanks too.
QString squeezed(QString s)
{
    return s.remove(QRegularExpression(QStringLiteral("\\s+")));
}

} // namespace

TEST_F(LeaveFileTest, FormShowsTitlesPagesAndEarningLinesInBothLanguages)
{
    addPayoutPayroll();
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english);
        platform::ui::setEnglish(english);
        openLeaveFile(1);
        TFormVerlof form(leaveSheet);
        // The global pointer refers to the form only while it lives. The check after the loop
        // shows that destroying the form clears it.
        EXPECT_EQ(FormVerlof, &form);
        form.show();
        QApplication::processEvents();
        EXPECT_EQ(form.windowTitle(), text("Leave file"));
        EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(
            gridTitles(form.DBGrid1),
            (QStringList{text("Start date"), text("End date"), text("Inc"), text("PL"), text("UL"),
                         text("SL"), text("CL"), text("AWOL"), text("Reason for leave"), text("Nommer")}));
        EXPECT_EQ(form.DBGrid1->datasetModel()->rowCount(), 2) << "employee 1's rows";
        const auto cell = [&](int row, int column) {
            return form.DBGrid1->datasetModel()->index(row, column).data().toString();
        };
        EXPECT_EQ(cell(0, 2), text("1.50")) << "days with two decimals";
        EXPECT_EQ(cell(1, 7), text("0.25"));
        EXPECT_EQ(cell(0, 5), QString()) << "an empty field stays empty";
        EXPECT_TRUE(form.DBGrid1->isReadOnly());
        // The grid opens read-only, and this menu action is what unlocks it for editing.
        form.Redigeer1->trigger();
        EXPECT_FALSE(form.DBGrid1->isReadOnly());
        QStringList lines;
        for (int i = 0; i < form.ComboBox1->count(); ++i)
            lines << form.ComboBox1->itemText(i);
        EXPECT_EQ(lines, (QStringList{text("Acc 4: Verdienste 4"), text("Acc 5: Verdienste 5"),
                                      text("Acc 6: Verdienste 6"), text("Acc 7: Verdienste 7"),
                                      text("Acc 8: Verdienste 8"), text("Acc 9: Verdienste 9"),
                                      text("Acc 10: Verdienste 10")}));
        // Nothing is preselected, so the payout can insist on a deliberate choice of line.
        EXPECT_EQ(form.ComboBox1->currentIndex(), -1);
        EXPECT_EQ(form.EditFactor->text(), text("1"));
        QStringList tabs;
        for (int i = 0; i < form.PageControl1->count(); ++i) {
            tabs << form.PageControl1->tabText(i);
            // Only the current page is laid out and shown, so each one is selected and its events
            // are processed before the check.
            form.PageControl1->setCurrentIndex(i);
            QApplication::processEvents();
            EXPECT_EQ(joined(platform::ui::checkLayout(form).lines()), std::string());
        }
        EXPECT_EQ(tabs,
                  (QStringList{text("Consolidate Leave between dates + Summarised Reports between dates"),
                               text("Leave Summary + Detailled Leave Report"), text("MAIN SUMMARY"),
                               text("Leave Payout"), text("Help")}));
        // Closes the tables at the end of each pass, since the next one opens the leave file again
        // for a new form.
        dm->closeAll();
    }
    EXPECT_EQ(FormVerlof, nullptr);
}

// A number that cannot be read is ignored silently when the form is shown, but reported when it is
// typed into the search box. In both cases the pay sheet stays where it was.
TEST_F(LeaveFileTest, ShowingMovesToTheNumberGivenAndSearchMovesOrComplains)
{
    addPayoutPayroll();
    openLeaveFile(1);
    const struct
    {
        const char *number;
        int expected;
    } shows[] = {{"3", 3}, {"x", 1}, {"", 1}};
    for (const auto &s : shows) {
        SCOPED_TRACE(s.number);
        // The case with "3" moves the pay sheet, so each case is put back on 1, the place the
        // unreadable numbers should leave it.
        ASSERT_TRUE(dm->Table16.locate({text("Nommer")}, {1}));
        TFormVerlof form(leaveSheet);
        // Set before the form is shown, because the move takes place on showing.
        form.BStaatNommer = text(s.number);
        form.show();
        QApplication::processEvents();
        EXPECT_EQ(dm->Table16.fieldByName(text("Nommer")).asInteger(), s.expected);
        EXPECT_EQ(dm->Table12.fieldByName(text("Nommer")).asInteger(), s.expected) << "the master follows";
    }

    TFormVerlof form(leaveSheet);
    ui.clearTranscript();
    // No key or button follows: the change of text alone starts the search. A text set by code
    // does not emit textEdited, so the search cannot depend on that signal.
    form.Edit1->setText(text("2"));
    QApplication::processEvents();
    EXPECT_EQ(dm->Table16.fieldByName(text("Nommer")).asInteger(), 2);
    EXPECT_EQ(leaveRows(2).size(), form.DBGrid1->datasetModel()->rowCount());
    form.Edit1->setText(text("2x"));
    // Clearing the box is a change as well and brings its own message about the empty text.
    form.Edit1->clear();
    EXPECT_EQ(dm->Table16.fieldByName(text("Nommer")).asInteger(), 2);
    EXPECT_EQ(joined(ui.lines()), joined({text("error: '2x' is not a valid integer value"),
                                          text("error: '' is not a valid integer value")}));
}

// The cases follow the order of the command: a line must be chosen, the question answered Yes, the
// options accepted and the factor readable. Each case stops one step later than the one before,
// and only the last may write anything.
TEST_F(LeaveFileTest, PayoutCommandAsksAndStopsBeforeAnyChange)
{
    const struct
    {
        const char *name;
        int line;
        const char *factor;
        // Empty where the command stops before it asks, so that no unused answer is left waiting
        // for a later case.
        std::optional<Answer> answer;
        bool accept;
        QStringList lines;
        int optionsShown;
        bool paid;
    } cases[] = {
        {"no line",
         -1,
         "9",
         std::nullopt,
         true,
         {text("message: No transferring account is selected!")},
         0,
         false},
        {"answered No", 2, "9", Answer::No, true, {kQuestion + text(" -> No")}, 0, false},
        {"options rejected", 2, "9", Answer::Yes, false, {kQuestion + text(" -> Yes")}, 1, false},
        {"factor abc",
         2,
         "abc",
         Answer::Yes,
         true,
         {kQuestion + text(" -> Yes"), text("error: 'abc' is not a valid floating point value")},
         1,
         false},
        {"paid", 2, "9", Answer::Yes, true, {kQuestion + text(" -> Yes")}, 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        resetPayroll();
        addPayoutPayroll();
        openLeaveFile(1);
        // The fixture's sheet outlives the pass, so its options function is kept here and put back
        // at the end. Otherwise one rejecting case would make the later ones reject too.
        const auto accepting = leaveSheet.options;
        if (!c.accept)
            leaveSheet.options = [] { return int(QDialog::Rejected); };
        leaveSheet.optionsShown = leaveSheet.optionsClosed = 0;
        const QList<QVariantList> sheet = contents(text("BSTAAT.DB"));
        const QList<QVariantList> rows = contents(text("LEAVE.DB"));
        TFormVerlof form(leaveSheet);
        form.ComboBox1->setCurrentIndex(c.line);
        form.EditFactor->setText(text(c.factor));
        if (c.answer)
            ui.answer(*c.answer);
        ui.clearTranscript();
        form.BitBtnPayout->click();
        EXPECT_EQ(joined(ui.lines()), joined(c.lines));
        EXPECT_EQ(leaveSheet.optionsShown, c.optionsShown);
        // The options have to be closed even when they were rejected or the factor then turned out
        // to be unreadable.
        EXPECT_EQ(leaveSheet.optionsClosed, c.optionsShown) << "closed whenever it was shown";
        if (!c.paid) {
            // Whole tables are compared, so a partial write to any employee fails, not just one to
            // the chosen line.
            EXPECT_EQ(contents(text("BSTAAT.DB")), sheet);
            EXPECT_EQ(contents(text("LEAVE.DB")), rows);
        } else {
            for (const int n : {1, 2, 3}) {
                EXPECT_DOUBLE_EQ(valueOf(text("BSTAAT.DB"), text("Nommer"), n, text("Hoev6")).toDouble(),
                                 12.5);
                EXPECT_DOUBLE_EQ(valueOf(text("BSTAAT.DB"), text("Nommer"), n, text("Tarief6")).toDouble(),
                                 900);
                EXPECT_EQ(leaveRows(n).last().last(), text("Leave has been paid out"));
            }
        }
        leaveSheet.options = accepting;
    }
    EXPECT_EQ(ui.problems(), QStringList{});
}

// Two of the five buttons have an address, one has only blanks and two have no key at all. Blanks
// count as empty, so five clicks open two addresses.
TEST_F(LeaveFileTest, HelpButtonsOpenTheirAddressesAndAnEmptyOneNothing)
{
    addPayoutPayroll();
    openLeaveFile(1);
    {
        platform::ini::IniFile ini(platform::core::joinPath(program.path(), text("KorvelLone.ini")));
        ini.writeString(text("LeaveHelp"), text("LeaveTaken"), text("https://video.example/taken"));
        ini.writeString(text("LeaveHelp"), text("Payout"), text("https://video.example/payout"));
        ini.writeString(text("LeaveHelp"), text("Reports"), text("  "));
    }
    TFormVerlof form(leaveSheet);
    EXPECT_EQ(form.HelpButtons.size(), 5);
    QStringList captions;
    for (QPushButton *b : form.HelpButtons) {
        captions << b->text();
        b->click();
    }
    EXPECT_EQ(captions, (QStringList{text("Enter leave taken."), text("Enter opening balances."),
                                     text("Enter leave earned."), text("Procedure for paying out leave."),
                                     text("Print of leave reports.")}));
    EXPECT_EQ(ui.lines(), (QStringList{text("open https://video.example/taken"),
                                       text("open https://video.example/payout")}));
}

TEST_F(LeaveFileTest, MenuDeletionsAskFirst)
{
    addPayoutPayroll();
    openLeaveFile(1);
    TFormVerlof form(leaveSheet);
    // The answers are used up in the order given, one for each question, so every deletion is
    // first refused and then confirmed.
    ui.answer(Answer::No).answer(Answer::Yes).answer(Answer::No).answer(Answer::Yes);
    form.DeleteCurrent1->trigger();
    EXPECT_EQ(leaveRows(1).size(), 2);
    form.DeleteCurrent1->trigger();
    EXPECT_TRUE(leaveRows(1).isEmpty());
    form.DeleteAll1->trigger();
    // The row of employee 2 shows two things: deleting for the current person spared it, and
    // refusing to delete for everyone kept it.
    EXPECT_EQ(leaveRows(2).size(), 1);
    form.DeleteAll1->trigger();
    EXPECT_TRUE(leaveRows(2).isEmpty());
    EXPECT_EQ(ui.lines(), (QStringList{text("warning: Delete all leave detail for current person ? -> No"),
                                       text("warning: Delete all leave detail for current person ? -> Yes"),
                                       text("warning: Delete all leave detail for all employees ? -> No"),
                                       text("warning: Delete all leave detail for all employees ? -> Yes")}));
}

TEST_F(LeaveFileTest, ReportsPrintTheirEmployeesRowsAndCaptions)
{
    addPayoutPayroll();
    // Ends the range at 2, so employee 3 is the one the summary has to leave out.
    setCompany({{text("EKlok"), 2}});
    openLeaveFile(1);
    TFormVerlof form(leaveSheet);
    // A fixed time makes the printed line predictable; the reports print this value.
    form.ReportTime = QDateTime(QDate(2024, 3, 10), QTime(10, 15));

    // Without "Print Per Workgroup": a blank group and only BKlok..EKlok, the totals recalculated.
    const QString summary = reportText("FR_LeaveRep", [&] { form.PrintSummaryClick(); });
    for (const char *s :
         {"LEAVE REPORT", "Voorbeeld Boerdery", "Nr", "Name", "Accu", "PL", "UL", "SL", "CL", "AWOL", "Avail",
          "Werker 1", "Werker 2", "4.00", "0.25", "Printed : 2024/03/10, 10:15:00"})
        EXPECT_TRUE(summary.contains(text(s))) << s << "\n" << summary.toStdString();
    EXPECT_FALSE(summary.contains(text("Werker 3")));
    // With the white space gone, the heading "Nr" follows the label directly only if no group name
    // was printed between them.
    EXPECT_TRUE(squeezed(summary).contains(text("Workgroup:Nr"))) << "a blank work group";
    // The summary's working rows are cleared after printing, so a second report does not start
    // with those of the first.
    EXPECT_EQ(form.CDS_LeaveRep.recordCount(), 0);

    // Per work group: only that group's employees, with their rows and the legend.
    form.CheckPerWorkgroup->setChecked(true);
    // With a group chosen only its employees are printed, which here brings in 1 and leaves out 2.
    form.ComboWorkgroup->setCurrentText(text("A span"));
    const QString detail = squeezed(reportText("FR_LeaveDet", [&] { form.LeaveDetailClick(); }));
    for (const char *s :
         {"LEAVE DETAIL", "Voorbeeld Boerdery", "Page : 1", "Werker 1", "Available Leave :", "Begin Date",
          "End Date", "Increment", "Reason", "2024/03/01", "2024/03/15", "Maart 1", "2024/03/16", "Maart 2",
          "PL = Paid Leave ; UL = Unpaid Leave ; SL = Sick Leave ; CL = Compassionate Leave ; AWOL = Absence "
          "without Leave",
          "Printed : 2024/03/10, 10:15:00"})
        EXPECT_TRUE(detail.contains(squeezed(text(s)))) << s;
    // Written without the blank because the report text was squeezed. With the blank it could
    // never be found and the check would prove nothing.
    EXPECT_FALSE(detail.contains(text("Werker2")));
    // Employee 1 has two rows, both expected above, so this reason could only come from somebody
    // else's.
    EXPECT_FALSE(detail.contains(text("Desember")));

    // The application of the current employee.
    ASSERT_TRUE(dm->Table16.locate({text("Nommer")}, {1}));
    const QString application = squeezed(reportText("FR_LeaveAppl", [&] { form.PrintApplicationClick(); }));
    // Verlofbal = accumulated 4 - paid 2 + increment 1.25.
    for (const char *s : {"LEAVE APPLICATION", "Voorbeeld Boerdery", "Werker 1", "Department :", "Afdeling 1",
                          "Available leave (current period included as if full time worked) :", "3.25",
                          "Humanity leave", "Name in block letters", "Rejection reason"})
        EXPECT_TRUE(application.contains(squeezed(text(s)))) << s;
    EXPECT_EQ(ui.problems(), QStringList{});
}
