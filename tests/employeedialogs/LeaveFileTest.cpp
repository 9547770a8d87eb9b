// The leave file's work over the open pay sheet: the payout onto an earning line and the ranges
// it honours, the employee master's totals (all rows, or those inside the period), consolidation,
// and the deletions.

#include "LeaveFixture.h"

#include "employees/logic/Leave.h"

#include "platform/core/Paths.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"

#include <QFile>
#include <QProcess>

using employees::LeaveDates;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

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
    const Employee people[] = {
        {1, 12.5, "Betaal", "B span", 1},    {2, 0, "Betaal", "B span", 1},
        {3, -2, "Betaal", "B span", 1},      {4, 5, "Betaal nie", "B span", 1},
        {5, 5, "Betaal", "O'Brien span", 1}, {6, 5, "Betaal", "B span", 7},
        {20, 5, "Betaal", "B span", 1}, // outside BKlok..EKlok
    };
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
        QFile::remove(platform::core::joinPath(payroll, text("VERWERK.INI")));
        platform::ini::IniFile ini(platform::core::joinPath(payroll, text("VERWERK.INI")));
        for (const auto &[key, value] : c.keys)
            ini.writeString(text("BETAALGROEP"), text(key), text(value));
        openLeaveFile(3);

        const int paid = employees::payOutLeave(*dm, 6, 9, employees::readPayGroupRange(payroll));

        EXPECT_EQ(paid, c.paid.size());
        EXPECT_EQ(dm->Table16.fieldByName(text("Nommer")).asInteger(), 3) << "the pay sheet stays";
        for (const Employee &e : people) {
            SCOPED_TRACE(e.number);
            const bool isPaid = c.paid.contains(e.number);
            ASSERT_TRUE(dm->Table16.locate({text("Nommer")}, {e.number}));
            EXPECT_DOUBLE_EQ(dm->Table16.fieldByName(text("Hoev6")).asFloat(), isPaid ? e.balance : 1.0);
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
            EXPECT_EQ(rows[0], (QVariantList{QDate(2024, 3, 1), QDate(2024, 3, 31), 0.0, e.balance, 0.0, 0.0,
                                             0.0, 0.0, text("Leave has been paid out")}));
        }
    }
}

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

TEST_F(LeaveFileTest, TotalsCountEveryRowAndTheSummaryOnlyRowsWhollyInsideThePeriod)
{
    addTwoEmployeesWithRows();
    openLeaveFile(2);
    const LeaveDates march{QDate(2024, 3, 1), QDate(2024, 3, 31)};

    employees::storeLeaveTotals(*dm);
    EXPECT_EQ(masterTotals(1), (QVariantList{6.5, 3.0, 1.0, 2.0, 0.5, 0.25})) << "all rows";
    EXPECT_EQ(masterTotals(2), (QVariantList{0.0, 0.0, 0.0, 0.0, 0.0, 0.0})) << "no rows";

    employees::storeLeaveTotals(*dm, march);
    EXPECT_EQ(masterTotals(1), (QVariantList{4.0, 2.0, 1.0, 0.0, 0.5, 0.25})) << "the overlap left out";
    EXPECT_EQ(dm->Table16.fieldByName(text("Nommer")).asInteger(), 2);
    EXPECT_EQ(leaveRows(1).size(), 3) << "rows unchanged";
}

TEST_F(LeaveFileTest, ConsolidationFoldsThePeriodIntoOneRowPerEmployee)
{
    addTwoEmployeesWithRows();
    setCompany({{text("BKlok"), 1}, {text("EKlok"), 2}});
    openLeaveFile(1);
    employees::storeLeaveTotals(*dm);
    const QVariantList before = masterTotals(1);

    for (const char *reason : {"Gekonsolideer", "Gekonsolideer", "Consolidated"}) {
        SCOPED_TRACE(reason);
        employees::consolidateLeave(*dm, text(reason));
        const QList<QVariantList> rows = leaveRows(1);
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0], (QVariantList{QDate(2024, 2, 25), QDate(2024, 3, 5), 2.5, 1.0, 0.0, 2.0, 0.0, 0.0,
                                         text("Oorvleuel")}))
            << "the overlapping row stays";
        EXPECT_EQ(rows[1], (QVariantList{QDate(2024, 3, 1), QDate(2024, 3, 31), 4.0, 2.0, 1.0, 0.0, 0.5, 0.25,
                                         text(reason)}));
        EXPECT_EQ(leaveRows(2), (QList<QVariantList>{{QDate(2024, 3, 1), QDate(2024, 3, 31), 0.0, 0.0, 0.0,
                                                      0.0, 0.0, 0.0, text(reason)}}))
            << "a zero row for the employee without rows";
        employees::storeLeaveTotals(*dm);
        EXPECT_EQ(masterTotals(1), before);
    }
}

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
    addLeave(2, QDate(2024, 1, 1), QDate(2024, 1, 2), 1, {}, text("Twee"));
    openLeaveFile(1);
    employees::deleteCurrentLeave(*dm);
    EXPECT_TRUE(leaveRows(1).isEmpty());
    EXPECT_EQ(leaveRows(2).size(), 1);

    employees::deleteAllLeave(*dm);
    EXPECT_TRUE(leaveRows(2).isEmpty());
    EXPECT_TRUE(dm->Table34.active()) << "open again";
}

TEST_F(LeaveFileTest, DeleteAllChangesNothingWhileAnotherWorkstationHoldsTheTable)
{
    addTwoEmployeesWithRows();
    openLeaveFile(1);
    // Another process keeps the leave table open until it is killed.
    QProcess other;
    other.start(holderProgram(), {text("open"), payroll, text("LEAVE.DB"), text("60000")});
    ASSERT_TRUE(other.waitForReadyRead(20000)) << "the holder did not start";
    EXPECT_THROW(employees::deleteAllLeave(*dm), platform::db::DbError);
    other.kill();
    other.waitForFinished();
    EXPECT_EQ(leaveRows(1).size(), 3);
    EXPECT_TRUE(dm->Table34.active());
}
