// The labour allocation without its window: the selection, the quick allocation's quantity and
// rows, the spread of earnings over the rows, the totals per project, activity and department,
// and a run that fails part-way.

#include "AllocationFixture.h"

#include "reports/logic/LabourAllocation.h"

#include "data/logic/PaySheetState.h"
#include "data/logic/Unitdata.h"

#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>

#include <set>

using reports::testing::AllocationPayroll;
using reports::testing::AllocationRow;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// Runs the allocation logic on the data module's tables without its window. Tests change the
// company record or the rows through `payroll`, call the logic, and read the rows and totals back
// through `payroll` again.
class LabourAllocation : public ::testing::Test
{
protected:
    LabourAllocation() : payroll(open)
    {
        // Line 1 paid in money, line 2 in kind.
        data::paySheetState.PayLineFlags[1].money = 1;
        data::paySheetState.PayLineFlags[2].money = 0;
        everything();
    }

    // Both work groups and every employee number.
    void everything()
    {
        // An empty first work group sorts before any name, so together with "Span B" as the end it
        // takes in both groups.
        payroll.setCompany({{text("BWspan"), QVariant()},
                            {text("EWspan"), text("Span B")},
                            {text("BKlok"), 0},
                            {text("EKlok"), 9999}});
    }

    // The table is closed and opened again so that the selection is read from the bounds a test
    // has just written.
    reports::AllocationSelection selection()
    {
        Formdata->Tablemagt.close();
        Formdata->Tablemagt.open();
        return reports::readAllocationSelection(Formdata->Tablemagt);
    }

    // Opened on first use and then left open, so the current record carries over from one call to
    // the next within a test.
    platform::db::Dataset &paySheet()
    {
        if (!Formdata->Table16.active())
            Formdata->Table16.open();
        return Formdata->Table16;
    }

    void run(bool cashOnly = false)
    {
        reports::runAllocation(paySheet(), {open.folder(), open.home()}, selection(), cashOnly);
    }

    // The amounts in row order. A row whose amount was never written gives -1, which keeps it
    // apart from a row that was given 0.
    std::vector<double> allocated()
    {
        std::vector<double> list;
        for (const AllocationRow &r : payroll.rows())
            list.push_back(r.allocated.isNull() ? -1 : r.allocated.toDouble());
        return list;
    }

    // `payroll` is built from `open`, so `open` must stay declared first.
    fixture::OpenPayroll open;
    AllocationPayroll payroll;
};

// Employee 1's 1000 splits into 750 and 250, and employee 2's 100 into three equal parts. The
// second pass must give the same totals, which shows that a run starts them afresh and does not
// add to the last ones.
TEST_F(LabourAllocation, TheRunSpreadsEarningsByQuantityAndTotalsEveryProjectActivityAndDepartment)
{
    const double third = 100.0 / 3;
    for (int runs = 1; runs <= 2; ++runs) {
        SCOPED_TRACE(runs);
        run();
        // Employee 3 is not paid, employee 5's quantities add up to 0: both keep theirs.
        EXPECT_EQ(allocated(), (std::vector<double>{750, 250, third, third, third, 7, 10}));
        EXPECT_EQ(third, 33.333333333333336);
        // `of` points to the AllocationPayroll method that reads the total, so one loop can check
        // projects, activities and departments alike.
        struct Total
        {
            std::pair<double, double> (AllocationPayroll::*of)(const QString &) const;
            const char *name;
            double quantity, amount;
        };
        // "Blok 1" is 750 plus one third of 100. "Pluk" is 750 plus two thirds plus the 10 that a
        // skipped row keeps, hence 760 + 200/3. "Blok 3" has no quantity and must come out as 0.
        const Total totals[] = {
            {&AllocationPayroll::project, "Blok 1", 4, 750 + 100.0 / 3},
            {&AllocationPayroll::project, "Blok 2", 3, 250 + 200.0 / 3},
            {&AllocationPayroll::project, "Blok 3", 0, 0},
            {&AllocationPayroll::activity, "Pluk", 5, 760 + 200.0 / 3},
            {&AllocationPayroll::activity, "Snoei", 2, 250 + 100.0 / 3},
            {&AllocationPayroll::department, "Oes", 7, 1150},
            {&AllocationPayroll::department, "Pak", 0, 200},
        };
        for (const Total &t : totals) {
            SCOPED_TRACE(t.name);
            const auto [quantity, amount] = (payroll.*t.of)(text(t.name));
            // The thirds do not add up exactly in floating point, so the totals are compared
            // within a small tolerance.
            EXPECT_NEAR(quantity, t.quantity, 1e-9);
            EXPECT_NEAR(amount, t.amount, 1e-9);
        }
    }
}

TEST_F(LabourAllocation, CashOnlySpreadsThePartPaidInMoney)
{
    run(true);
    const std::vector<double> after = allocated();
    EXPECT_EQ(after[0], 450);
    EXPECT_EQ(after[1], 150);
    EXPECT_NEAR(payroll.department(text("Oes")).second, 750, 1e-9);
}

// Each row gets earnings times its quantity over the sum of quantities. For -1 and 3 the sum is 2,
// so 100 gives -50 and 150. For 1 and -1 the sum is 0, there is nothing to divide by, and both
// rows stay unwritten.
TEST_F(LabourAllocation, TheSpreadTakesEachEmployeesQuantitiesAsTheyStand)
{
    struct Case
    {
        const char *what;
        std::vector<double> quantities; // employee 2's rows, earnings 100.00
        std::vector<double> expected;   // their Toegedeel after the run; -1: never written
    };
    const Case cases[] = {
        {"one row takes it all", {2}, {100}},
        {"a negative quantity", {-1, 3}, {-50, 150}},
        {"quantities adding up to 0 are skipped", {1, -1}, {-1, -1}},
        {"a quantity of 0 gets nothing", {0, 4}, {0, 100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the rows of the fixture and of the case before, so the list holds employee 2's
        // rows alone.
        reports::resetAllocationRows(open.folder());
        for (double q : c.quantities)
            payroll.addRow(text("ToeDet.DB"), {{text("Persoon"), 2},
                                               {text("Projek"), text("Blok 1")},
                                               {text("Aktiwiteit"), text("Pluk")},
                                               {text("Hoev"), q}});
        run();
        EXPECT_EQ(allocated(), c.expected);
    }
}

TEST_F(LabourAllocation, TheSelectionComparesWorkGroupsAsTheyAreTypedAndEmptyBoundsAsZero)
{
    // Two more employees for the edges: a work group with an apostrophe in its name, and no work
    // group at all.
    payroll.addEmployee(6, text("O'Brien"), 10);
    payroll.addEmployee(7, QString(), 10);
    struct Case
    {
        const char *what;
        QVariant fromGroup, toGroup, fromEmployee, toEmployee;
        std::set<int> given;
    };
    // An empty end group matches only employee 7, who has none. An empty last employee counts as
    // 0, so the range 0 to 0 gives nobody, while an empty first employee is a harmless 0. Employee
    // 3 is not paid and appears in no result.
    const Case cases[] = {
        {"end work group empty", {}, {}, 0, 9999, {7}},
        {"first work group empty", {}, text("Span A"), 0, 9999, {1, 2, 4, 5, 6, 7}},
        {"last employee empty", text("Span A"), text("Span B"), 0, {}, {}},
        {"first employee empty", text("Span A"), text("Span A"), {}, 2, {1, 2}},
        {"O'Brien as both bounds", text("O'Brien"), text("O'Brien"), 0, 9999, {6}},
        {"letter case counts", text("span a"), text("span a"), 0, 9999, {}},
        {"the number range", text("Span A"), text("Span B"), 2, 4, {2, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reports::resetAllocationRows(open.folder());
        payroll.setCompany({{text("BWspan"), c.fromGroup},
                            {text("EWspan"), c.toGroup},
                            {text("BKlok"), c.fromEmployee},
                            {text("EKlok"), c.toEmployee}});
        const int added =
            reports::addQuickRows(paySheet(), open.folder(), selection(), text("Blok 3"), QString(), 1.5);
        std::set<int> given;
        for (const AllocationRow &r : payroll.rows()) {
            given.insert(r.person);
            EXPECT_EQ(r.project, text("Blok 3"));
            EXPECT_EQ(r.activity, QString());
            EXPECT_EQ(r.quantity, 1.5);
        }
        EXPECT_EQ(given, c.given);
        // `given` is a set, so a second row for one employee would make `added` larger than its
        // size.
        EXPECT_EQ(added, int(c.given.size()));
    }
}

// The text "0" counts as not filled in, but "0.0" is accepted as the value 0, so the text decides
// and not the number. A refusal comes without a value, and a value with an empty refusal.
TEST_F(LabourAllocation, TheQuickQuantityRefusesZeroEmptyAndWhatIsNoNumber)
{
    struct Case
    {
        const char *typed;
        std::optional<double> value;
        const char *refusal;
    };
    const Case cases[] = {
        {"0", std::nullopt, "Hoeveelheid is nie ingevul nie"},
        {"", std::nullopt, "Hoeveelheid is nie ingevul nie"},
        {"abc", std::nullopt, "'abc' is not a valid floating point value"},
        {"0.0", 0.0, ""},
        {"2.5", 2.5, ""},
        {"-1", -1.0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const reports::QuickQuantity q = reports::readQuickQuantity(text(c.typed));
        EXPECT_EQ(q.value, c.value);
        EXPECT_EQ(q.refusal, text(c.refusal));
    }
}

TEST_F(LabourAllocation, QuickRowsGoToEveryPaidEmployeeAndKeepTheRowsThere)
{
    // Starts from the last record on purpose: the call must go to the first one itself, or it
    // would miss employees.
    paySheet().last();
    EXPECT_EQ(reports::addQuickRows(paySheet(), open.folder(), selection(), text("Blok 3"), text("Snoei"), 2),
              4);
    const std::vector<AllocationRow> rows = payroll.rows();
    // The fixture's seven rows plus four new ones, which is why the loop below starts at index 7.
    ASSERT_EQ(rows.size(), 11u);
    std::vector<int> added;
    for (size_t i = 7; i < rows.size(); ++i) {
        added.push_back(rows[i].person);
        EXPECT_EQ(rows[i].project, text("Blok 3"));
        EXPECT_EQ(rows[i].activity, text("Snoei"));
        EXPECT_EQ(rows[i].quantity, 2);
    }
    // Employee 3 is left out as not paid; employee 5 gets a row, although the spread skips that
    // employee.
    EXPECT_EQ(added, (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(rows[0].project, text("Blok 1")) << "the rows there stay";
    EXPECT_EQ(paySheet().fieldByName(text("Nommer")).asInteger(), 1) << "back on the first record";
}

TEST_F(LabourAllocation, ResetRemovesTheRowsOfEveryEmployee)
{
    reports::resetAllocationRows(open.folder());
    EXPECT_TRUE(payroll.rows().empty());
}

// The projects table is held by another process, so the run fails on it. Rows, activities and
// departments must then all read as before, with none of the new amounts left behind.
TEST_F(LabourAllocation, ARunThatCannotWriteTheProjectsLeavesTheRowsAndTotalsAsTheyWere)
{
    const std::vector<double> before = allocated();
    const int savedWait = platform::db::Database::lockWait();
    platform::db::Database::setLockWait(200);
    QProcess holder;
    holder.start(QDir(testsupport::binDir()).filePath(text("platform_db_worker")),
                 {text("hold"), open.folder(), text("ATProjek.DB"), text("1500")});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    // The worker answers "ready" before the run starts, so that the run meets the hold.
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("ready"));
    EXPECT_THROW(run(), platform::db::DbError);
    // Put back as soon as the run has failed, so that later reads use the usual wait.
    platform::db::Database::setLockWait(savedWait);
    QDeadlineTimer deadline(10000);
    while (holder.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        holder.waitForFinished(20);
    }
    EXPECT_EQ(allocated(), before);
    // The totals stood at 0 before the run, so any other figure here would be a part of the failed
    // run.
    EXPECT_EQ(payroll.activity(text("Pluk")), (std::pair<double, double>{0, 0}));
    EXPECT_EQ(payroll.department(text("Oes")), (std::pair<double, double>{0, 0}));
}

TEST_F(LabourAllocation, TheCashOnlySettingIsWrittenAsOneOrZeroAndReadBack)
{
    EXPECT_FALSE(reports::readCashOnly(open.folder())) << "false without the key";
    // On comes before off, so the second round shows that "0" overwrites the stored "1".
    for (const bool on : {true, false}) {
        reports::writeCashOnly(open.folder(), on);
        // Opened anew in each round to read what was written to the file, apart from what
        // readCashOnly makes of it.
        const platform::ini::IniFile ini(open.file(text("VERWERK.INI")));
        EXPECT_EQ(ini.readString(text("TOEDEEL"), text("MODE")), text(on ? "1" : "0"));
        EXPECT_EQ(reports::readCashOnly(open.folder()), on);
    }
}

} // namespace
