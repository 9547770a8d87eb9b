// The allocation history as a clerk reaches it in the labour-allocation window from the pay
// sheet's menu: "Opdateer" copying the allocation rows under the current period, rows added by
// hand, the totals over a range of periods per project, activity and department, a range not
// chosen, tables held by another process, and the page's captions.

#include "AllocationFixture.h"

#include "reports/forms/ToedeelForm.h"

#include "data/logic/Unitdata.h"

#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Seam.h"
#include "platform/ui/testing/LayoutCheck.h"
#include "platform/ui/testing/TestSeam.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>

#include <tuple>

using platform::ui::Answer;
using reports::testing::AllocationPayroll;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// A history row as stored.
struct HistoryRow
{
    // The period is a double because the history is read with asFloat; whole numbers such as 4
    // compare exactly.
    double per;
    QString dept, site, akt;
    double hoev, bedrag;
    // Compares the amounts without a tolerance. The figures used here are whole numbers, so
    // copying and adding them brings no rounding.
    bool operator==(const HistoryRow &o) const
    {
        return std::tie(per, dept, site, akt, hoev, bedrag) ==
               std::tie(o.per, o.dept, o.site, o.akt, o.hoev, o.bedrag);
    }
};

// Lets googletest print a readable row when a comparison of histories fails; it is found through
// the namespace of HistoryRow.
void PrintTo(const HistoryRow &r, std::ostream *out)
{
    *out << "(" << r.per << ", " << r.dept.toStdString() << ", " << r.site.toStdString() << ", "
         << r.akt.toStdString() << ", " << r.hoev << ", " << r.bedrag << ")";
}

using Totals = std::pair<double, double>; // Hoev, Bedrag

// Employees 1 (department "Oes") and 3 (unpaid, "Pak") with master records, 6 on the pay sheet
// without one; their allocation rows as the last run left them; periods 4 to 6, the current 4;
// the payroll's departments "Oes", "Pak" and "Leeg", the installation's list "Oes" and "Pak".
class AllocationHistory : public ::testing::Test
{
protected:
    // Starts from an unseeded payroll, since these tests need rows with amounts already allocated.
    // The payroll is given a reference to `open`, which therefore has to be declared before it.
    explicit AllocationHistory(const fixture::OpenPayrollOptions &options = {})
        : open(options), payroll(open, false)
    {
        // Weeks counted from 1 March: period 4 begins 7 x 3 = 21 days later, on 22 March, and ends
        // on 28 March, the same dates the company record gets below.
        for (int p = 4; p <= 6; ++p)
            payroll.addRow(text("PERIODES.DB"),
                           {{text("Periodenr"), p},
                            {text("Begindatum"), QDate(2024, 3, 1).addDays(7 * (p - 1))},
                            {text("Einddatum"), QDate(2024, 3, 7).addDays(7 * (p - 1))}});
        // BPeriode and EPeriode are the bounds that the history page offers, so a test that
        // chooses nothing totals period 4 alone.
        payroll.setCompany({{text("Periode"), 4},
                            {text("BPerDatum"), QDate(2024, 3, 22)},
                            {text("EPerDatum"), QDate(2024, 3, 28)},
                            {text("BPeriode"), 4},
                            {text("EPeriode"), 4},
                            {text("BWspan"), text("Span A")},
                            {text("EWspan"), text("Span A")},
                            {text("BKlok"), 1},
                            {text("EKlok"), 1}});
        payroll.addEmployee(1, text("Span A"), 1000);
        payroll.addEmployee(3, text("Span B"), 300, text("Betaal nie"));
        // Has no row in AANSTEL.DB, so the history row of this employee must come out without a
        // department and count for none.
        payroll.addEmployee(6, text("Span A"), 20);
        payroll.addRow(text("AANSTEL.DB"), {{text("Nommer"), 1}, {text("Departement"), text("Oes")}});
        payroll.addRow(text("AANSTEL.DB"), {{text("Nommer"), 3}, {text("Departement"), text("Pak")}});
        // The quantities and amounts that the tests add up. By project, Blok 1 has 3 + 5 = 8 and
        // 750 + 7 = 757. By activity, Pluk has 3 + 5 + 2 = 10 and 777. By department, Oes has 3 +
        // 1 = 4 and 1000, while the 20 of employee 6 belongs to none.
        const std::tuple<int, const char *, const char *, double, double> rows[] = {
            {1, "Blok 1", "Pluk", 3, 750.00},
            {1, "Blok 2", "Snoei", 1, 250.00},
            {3, "Blok 1", "Pluk", 5, 7.00},
            {6, "Blok 3", "Pluk", 2, 20.00},
        };
        for (const auto &[person, project, activity, quantity, allocated] : rows)
            payroll.addRow(text("ToeDet.DB"), {{text("Persoon"), person},
                                               {text("Projek"), text(project)},
                                               {text("Aktiwiteit"), text(activity)},
                                               {text("Hoev"), quantity},
                                               {text("Toegedeel"), allocated}});
        for (int n = 1; n <= 3; ++n)
            payroll.addRow(text("ATProjek.DB"), {{text("Nr"), n}, {text("Projek"), text("Blok %1").arg(n)}});
        payroll.addRow(text("ATAktiw.DB"), {{text("Nr"), 1}, {text("Aktiwiteit"), text("Pluk")}});
        payroll.addRow(text("ATAktiw.DB"), {{text("Nr"), 2}, {text("Aktiwiteit"), text("Snoei")}});
        // "Leeg" holds figures of an earlier total, which a total without its rows sets to 0.
        for (const char *d : {"Oes", "Pak", "Leeg"})
            payroll.addRow(text("DEPT.DB"),
                           {{text("Departement"), text(d)}, {text("Hoev"), 9.0}, {text("Bedrag"), 99.0}});
        // The program folder's list gets other figures than the payroll's own, 1 and 11 against 9
        // and 99. A total written to the wrong list would show.
        for (const char *d : {"Oes", "Pak"})
            payroll.addRow(open.home(), text("Dept.DB"),
                           {{text("Departement"), text(d)}, {text("Hoev"), 1.0}, {text("Bedrag"), 11.0}});
    }

    bool run(const std::function<void(TFormToedeel &)> &during, bool keepTranscript = false)
    {
        return reports::testing::runAllocationWindow(open, ui, during, keepTranscript);
    }

    // The history in row-number order.
    std::vector<HistoryRow> history() const
    {
        // A table object of its own, so the result is what the file holds and not what Table52
        // shows in the window.
        platform::db::Table t(open.folder(), text("MToedeel.DB"));
        t.open();
        std::vector<HistoryRow> list;
        for (t.first(); !t.eof(); t.next())
            list.push_back({t.fieldByName(text("Per")).asFloat(), t.fieldByName(text("Dept")).asString(),
                            t.fieldByName(text("Site")).asString(), t.fieldByName(text("Akt")).asString(),
                            t.fieldByName(text("Hoev")).asFloat(), t.fieldByName(text("Bedrag")).asFloat()});
        return list;
    }

    Totals payrollDepartment(const char *name) const
    {
        return payroll.totals(open.folder(), text("DEPT.DB"), text("Departement"), text(name));
    }

    // Every total of the three projects, two activities and three payroll departments.
    std::vector<Totals> everyTotal() const
    {
        // The expected lists in the tests follow this order: Blok 1, Blok 2, Blok 3, Pluk, Snoei,
        // Oes, Pak, Leeg.
        return {payroll.project(text("Blok 1")), payroll.project(text("Blok 2")),
                payroll.project(text("Blok 3")), payroll.activity(text("Pluk")),
                payroll.activity(text("Snoei")), payrollDepartment("Oes"),
                payrollDepartment("Pak"),        payrollDepartment("Leeg")};
    }

    // Chooses a period in one of the window's period look-ups as a clerk does.
    static void choose(platform::ui::DbLookupComboBox &box, int period)
    {
        // Until the pending messages have run, the box may have no entries and findData would
        // return -1.
        platform::ui::processPendingMessages(); // the lists read
        const int index = box.findData(period);
        ASSERT_GE(index, 0) << period;
        box.setCurrentIndex(index);
        // Setting the index from code does not emit activated() in Qt, which happens only when a
        // user picks an entry, so the signal is sent by hand.
        emit box.activated(index);
    }

    void update(TFormToedeel &form)
    {
        // The answer is queued before the click, because the question is asked while the click is
        // being handled.
        ui.answer(Answer::Yes);
        form.SpeedButton4->click();
    }

    // Runs a command while another process holds a table in a write transaction.
    void whileHeld(const char *table, const std::function<void()> &command)
    {
        const int savedWait = platform::db::Database::lockWait();
        // Shorter than the 1500 passed to the helper, so the command meets a held table for the
        // whole of its wait and fails instead of succeeding late.
        platform::db::Database::setLockWait(200);
        QProcess holder;
        holder.start(QDir(testsupport::binDir()).filePath(text("platform_db_worker")),
                     {text("hold"), open.folder(), text(table), text("1500")});
        // The command may start only after the helper has reported that it holds the table.
        ASSERT_TRUE(holder.waitForReadyRead(10000));
        ASSERT_EQ(holder.readLine().trimmed(), QByteArray("ready"));
        command();
        platform::db::Database::setLockWait(savedWait);
        QDeadlineTimer deadline(10000);
        // Waits for the helper to let go, for at most ten seconds, so that the caller can read the
        // same table straight afterwards.
        while (holder.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            holder.waitForFinished(20);
        }
    }

    // The order of declaration matters: `payroll` refers to `open`, and the hooks, declared last,
    // are restored before the other members are destroyed.
    fixture::OpenPayroll open;
    AllocationPayroll payroll;
    platform::ui::ScriptedUi ui;

private:
    reports::testing::AllocationWindowHooks hooks_;
};

// The same payroll with the English interface; the option has to reach the base constructor
// because `open` is created there.
class AllocationHistoryEnglish : public AllocationHistory
{
protected:
    AllocationHistoryEnglish() : AllocationHistory({.english = true}) {}
};

// What an update for period 4 must write: one row for each allocation row, in their order, with
// the department looked up through the employee. The unpaid employee 3 is included, and employee 6
// has an empty department.
const std::vector<HistoryRow> kPeriod4 = {
    {4, text("Oes"), text("Blok 1"), text("Pluk"), 3, 750.00},
    {4, text("Oes"), text("Blok 2"), text("Snoei"), 1, 250.00},
    {4, text("Pak"), text("Blok 1"), text("Pluk"), 5, 7.00},
    {4, QString(), text("Blok 3"), text("Pluk"), 2, 20.00},
};

TEST_F(AllocationHistory, UpdateAsksAndOnYesWritesEveryAllocationRowUnderTheCurrentPeriod)
{
    struct Case
    {
        Answer answer;
        std::vector<HistoryRow> rows;
    };
    const Case cases[] = {{Answer::No, {}}, {Answer::Yes, kPeriod4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer == Answer::Yes ? "Yes" : "No");
        // Both answers run on the same payroll, so the history is emptied to let each start from
        // nothing.
        platform::db::TableFiles::deleteRecords(open.folder(), text("MToedeel.DB"));
        EXPECT_TRUE(run([&](TFormToedeel &form) {
            EXPECT_TRUE(form.SpeedButton4->isEnabled());
            ui.answer(c.answer);
            form.SpeedButton4->click();
            // The whole transcript is compared, so a second message of any kind would fail the
            // test.
            EXPECT_EQ(
                ui.lines(),
                QStringList{
                    text("confirmation: Opdateer? -> %1").arg(text(c.answer == Answer::Yes ? "Yes" : "No"))})
                << "no closing message";
            // The grid follows the table through queued messages; counting its rows earlier could
            // see the old state.
            platform::ui::processPendingMessages();
            EXPECT_EQ(Formdata->Table52.recordCount(), int(c.rows.size()));
            EXPECT_EQ(form.DBGrid4->model()->rowCount(), int(c.rows.size())) << "the page shows them";
        }));
        EXPECT_EQ(history(), c.rows);
        EXPECT_EQ(payroll.rows().size(), 4u) << "the allocation rows stay";
    }
}

// The question is asked again before the refusal, so the transcript shows two confirmations and
// one error. The history must still hold four rows, and the totals must be those of a single copy:
// Blok 1 has 8 and 757, not 16 and 1514.
TEST_F(AllocationHistory, ASecondUpdateOfThePeriodIsRefusedSoItsTotalsAreNotDoubled)
{
    EXPECT_TRUE(run([this](TFormToedeel &form) {
        update(form);
        update(form);
        EXPECT_EQ(ui.lines(),
                  (QStringList{text("confirmation: Opdateer? -> Yes"), text("confirmation: Opdateer? -> Yes"),
                               text("error: Periode 4 is reeds opgedateer: niks is bygevoeg nie")}));
        form.PageControl1->setCurrentWidget(form.TabSheet2);
        form.SpeedButton5->click();
        EXPECT_EQ(ui.problems(), QStringList{});
        platform::ui::processPendingMessages();
        EXPECT_EQ(Formdata->Table52.recordCount(), 4);
        EXPECT_EQ(form.DBGrid4->model()->rowCount(), 4) << "every row shown after the totals";
        // The first project has to be the current record again after the totals have been written,
        // with 3 + 5 = 8.
        EXPECT_EQ(Formdata->Table50.fieldByName(text("Hoev")).asFloat(), 8) << "the page shows Blok 1's";
    }));
    EXPECT_EQ(history(), kPeriod4);
    // Leeg goes from its earlier 9 and 99 to 0 and 0, because no history row names it.
    const std::vector<Totals> expected = {{8, 757.00}, {1, 250.00},  {2, 20.00}, {10, 777.00},
                                          {1, 250.00}, {4, 1000.00}, {5, 7.00},  {0, 0}};
    EXPECT_EQ(everyTotal(), expected);
    // These figures were put in the program folder by the constructor and must survive the totals,
    // which go to the payroll's own department table.
    for (const char *d : {"Oes", "Pak"})
        EXPECT_EQ(payroll.department(text(d)), (Totals{1, 11.00})) << d << ": the installation's list stays";
}

TEST_F(AllocationHistory, UpdateStampsThePeriodChosenOnTheAllocationPageAndTheTotalsTakeTheRange)
{
    struct Case
    {
        int from, to;
        std::vector<Totals> totals;
    };
    // Period 5 alone gives the same totals as one copy, since its rows repeat those of period 4.
    // Periods 4 to 5 give twice as much, for instance 2 x 757 = 1514 for Blok 1. A range from 6 to
    // 5 matches nothing, and coming last it also has to clear the figures of the case before it.
    const Case cases[] = {
        {5,
         5,
         {{8, 757.00}, {1, 250.00}, {2, 20.00}, {10, 777.00}, {1, 250.00}, {4, 1000.00}, {5, 7.00}, {0, 0}}},
        {4,
         5,
         {{16, 1514.00},
          {2, 500.00},
          {4, 40.00},
          {20, 1554.00},
          {2, 500.00},
          {8, 2000.00},
          {10, 14.00},
          {0, 0}}},
        {6, 5, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    };
    EXPECT_TRUE(run([&](TFormToedeel &form) {
        update(form);
        // The second update is accepted because the history has no rows for period 5 yet; the
        // refusal goes by period.
        choose(*form.DBLookupPeriode, 5);
        update(form);
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
            choose(*form.DBLookupVanPeriode, c.from);
            choose(*form.DBLookupNaPeriode, c.to);
            form.SpeedButton5->click();
            // Checked in each round, so a failure is reported for the range that caused it.
            EXPECT_EQ(ui.problems(), QStringList{});
            EXPECT_EQ(everyTotal(), c.totals);
        }
    }));
    std::vector<HistoryRow> expected = kPeriod4;
    // Takes each row by value, so the period can be changed without touching the shared constant.
    for (HistoryRow r : kPeriod4) {
        r.per = 5;
        expected.push_back(r);
    }
    EXPECT_EQ(history(), expected);
}

// The name in the history is compared with case: a row for "Blok 2" gives that project 1 and 100,
// one for "blok 2" gives it nothing. In the second case the project still holds the first case's
// total, so the 0 also shows that old figures are cleared.
TEST_F(AllocationHistory, ARowAddedByHandCountsWhereItsNameMatchesExactly)
{
    struct Case
    {
        const char *site;
        Totals blok2;
    };
    const Case cases[] = {{"Blok 2", {1, 100.00}}, {"blok 2", {0, 0}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.site);
        platform::db::TableFiles::deleteRecords(open.folder(), text("MToedeel.DB"));
        EXPECT_TRUE(run([&](TFormToedeel &form) {
            form.PageControl1->setCurrentWidget(form.TabSheet2);
            // The table behind the page's grid, so the row is added as if typed there. Department
            // and activity are left empty, which does not keep it from counting for its project.
            platform::db::Table &rows = Formdata->Table52;
            rows.append();
            rows.fieldByName(text("Per")).setAsFloat(4);
            rows.fieldByName(text("Site")).setAsString(text(c.site));
            rows.fieldByName(text("Hoev")).setAsFloat(1);
            rows.fieldByName(text("Bedrag")).setAsFloat(100);
            rows.post();
            form.SpeedButton5->click();
            EXPECT_EQ(ui.problems(), QStringList{});
        }));
        EXPECT_EQ(payroll.project(text("Blok 2")), c.blok2);
        EXPECT_EQ(payroll.project(text("Blok 1")), (Totals{0, 0}));
    }
}

TEST_F(AllocationHistory, AnUnchosenBoundOrAHeldTableChangesNothing)
{
    // Figures of an earlier total, and one row already in the history.
    payroll.addRow(text("MToedeel.DB"), {{text("Per"), 3.0},
                                         {text("Dept"), text("Oes")},
                                         {text("Site"), text("Blok 1")},
                                         {text("Akt"), text("Pluk")},
                                         {text("Hoev"), 2.0},
                                         {text("Bedrag"), 30.0}});
    // Gives the projects and activities figures of their own, 9 and 99. If they were 0, a total
    // that wrongly cleared them would go unnoticed.
    platform::db::Table projects(open.folder(), text("ATProjek.DB")),
        activities(open.folder(), text("ATAktiw.DB"));
    for (platform::db::Table *t : {&projects, &activities}) {
        t->open();
        for (t->first(); !t->eof(); t->next()) {
            t->edit();
            t->fieldByName(text("Hoev")).setAsFloat(9);
            t->fieldByName(text("Bedrag")).setAsFloat(99);
            t->post();
        }
        // Closed before any window is opened, so these objects do not stay attached to tables that
        // the commands work on.
        t->close();
    }
    const std::vector<HistoryRow> rowsBefore = history();
    const std::vector<Totals> totalsBefore = everyTotal();

    // Only the end of the range is emptied; the English test below empties the start. One missing
    // bound is enough for the refusal.
    payroll.setCompany({{text("EPeriode"), QVariant()}});
    EXPECT_TRUE(run([this](TFormToedeel &form) {
        form.SpeedButton5->click();
        EXPECT_EQ(ui.lines(), QStringList{text("error: Kies eers die van- en na-periode")});
    }));
    EXPECT_EQ(everyTotal(), totalsBefore);

    // The range takes in the history row of period 3. If the totals were written after all, Blok 1
    // would change from 9 and 99 to 2 and 30.
    payroll.setCompany({{text("BPeriode"), 1}, {text("EPeriode"), 9}});
    struct Case
    {
        const char *held;
        QPushButton *TFormToedeel::*button;
    };
    // Pairs each command with a table it has to write. The history holds no rows of the current
    // period 4, so the update is not turned down as a repeat. For the totals just the department
    // table is held, yet the projects and activities must also keep their old figures.
    const Case cases[] = {{"MToedeel.DB", &TFormToedeel::SpeedButton4},
                          {"DEPT.DB", &TFormToedeel::SpeedButton5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.held);
        EXPECT_TRUE(run([&](TFormToedeel &form) {
            whileHeld(c.held, [&] {
                ui.answer(Answer::Yes);
                (form.*c.button)->click();
            });
            const QStringList shown = ui.lines();
            ASSERT_FALSE(shown.isEmpty());
            // Only the last line is examined, since the update has asked its question before it
            // fails.
            EXPECT_TRUE(shown.last().startsWith(text("error: ")))
                << shown.join(QLatin1Char('|')).toStdString();
        }));
        // whileHeld has waited for the helper to end, so this read is not held up by it.
        EXPECT_EQ(history(), rowsBefore);
        EXPECT_EQ(everyTotal(), totalsBefore);
    }
}

// The captions of the history page in one language.
struct HistoryCaptions
{
    const char *page;
    QStringList columns;
    const char *options, *from, *to, *generate, *print;
};

// Checks everything on the page that depends on the language, together with two things that do
// not: the fields behind the period boxes and the layout.
void expectHistoryCaptions(TFormToedeel &form, const HistoryCaptions &c)
{
    EXPECT_EQ(form.PageControl1->tabText(1), text(c.page));
    QStringList titles;
    for (int column = 0; column < form.DBGrid4->model()->columnCount(); ++column)
        titles << form.DBGrid4->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(titles, c.columns);
    EXPECT_EQ(form.GroupBox3->title(), text(c.options));
    // These labels are looked up by object name; a renamed label would give a null pointer here
    // and not a failed comparison.
    EXPECT_EQ(form.findChild<QLabel *>(text("Label10"))->text(), text(c.from));
    EXPECT_EQ(form.findChild<QLabel *>(text("Label11"))->text(), text(c.to));
    EXPECT_EQ(form.SpeedButton5->text(), text(c.generate));
    for (QPushButton *print : {form.SpeedButton6, form.SpeedButton7, form.SpeedButton8})
        EXPECT_EQ(print->text(), text(c.print));
    // The boxes edit these two fields of the company record, which is why setting them with
    // setCompany() decides what the page shows.
    EXPECT_EQ(form.DBLookupVanPeriode->link().dataField(), text("BPeriode"));
    EXPECT_EQ(form.DBLookupNaPeriode->link().dataField(), text("EPeriode"));
    // Brings the history page to the front first, so that the layout check looks at its controls
    // as displayed.
    form.PageControl1->setCurrentWidget(form.TabSheet2);
    EXPECT_EQ(platform::ui::checkLayout(form).lines(), QStringList{});
}

TEST_F(AllocationHistory, ThePageHasAfrikaansCaptions)
{
    EXPECT_TRUE(run([](TFormToedeel &form) {
        platform::ui::processPendingMessages();
        expectHistoryCaptions(form, {"Toedeel Geskiedenis",
                                     {text("Per"), text("Dept"), text("Projek"), text("Aktiwiteit"),
                                      text("Hoev"), text("Bedrag")},
                                     " Opsies ",
                                     "Van Periode",
                                     "Na Periode",
                                     "Genereer Verslae",
                                     "Druk"});
        // The box displays the period number held in BPeriode, which the constructor set to 4.
        EXPECT_EQ(form.DBLookupVanPeriode->boxText(), text("4")) << "the chosen period's number";
    }));
}

// Answers No and leaves the start of the range empty, so that both messages can be read without
// anything being written. They keep their Afrikaans wording although the captions are English.
TEST_F(AllocationHistoryEnglish, ThePageHasEnglishCaptionsAndTheMessagesStayAfrikaans)
{
    payroll.setCompany({{text("BPeriode"), QVariant()}});
    EXPECT_TRUE(run([this](TFormToedeel &form) {
        expectHistoryCaptions(form, {"History",
                                     {text("Period"), text("Department"), text("Project"), text("Activity"),
                                      text("Qty"), text("Amount")},
                                     " Options ",
                                     "From period",
                                     "To period",
                                     "Generate reports",
                                     "Print"});
        EXPECT_EQ(form.SpeedButton4->text(), text("Update"));
        ui.answer(Answer::No);
        form.SpeedButton4->click();
        form.SpeedButton5->click();
        EXPECT_EQ(ui.lines(), (QStringList{text("confirmation: Opdateer? -> No"),
                                           text("error: Kies eers die van- en na-periode")}));
    }));
}

} // namespace
