/*
 * Moves employee numbers through real tables and proves the result by counting rows. employee()
 * adds a master row and related() the rows that belong to it; after a move, counts() must show
 * nothing under the old number and exactly seededRows() under the new one. A second employee is
 * often seeded as a control whose rows must not change. The later tests break a move off halfway,
 * by a lock or by killing the process, and let resumeWideChanges() finish it from the stored plan.
 */
#include "NumberMoveFixture.h"

#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/WideChange.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

namespace {

using employees::changeEmployeeNumberEverywhere;
using employees::NumberMoveRefused;
using employees::NumberPlan;

class RenumberMoveTest : public NumberMoveFixture
{
protected:
    // Returns the refusal text, or an empty string when the move went through. Only
    // NumberMoveRefused is caught, so a database error still fails the test that called it.
    QString refusal(const std::vector<NumberPlan> &phases)
    {
        try {
            changeEmployeeNumberEverywhere(payroll, phases);
        } catch (const NumberMoveRefused &e) {
            return e.message();
        }
        return {};
    }
};

TEST_F(RenumberMoveTest, EveryRowOfAllTwentyTablesMovesAndTheOtherEmployeeStays)
{
    employee(4);
    related(4);
    // Employee 5 gets the same rows as 4 and shows that the move picks rows by number and leaves
    // the rest alone.
    employee(5);
    related(5);
    QStringList steps;
    // Starts below zero so that a first report with done = 0 still counts as progress; after that
    // each report must be higher than the one before.
    int lastDone = -1, total = 0;
    changeEmployeeNumberEverywhere(payroll, {{{4, 12}}},
                                   [&](const employees::EmployeeTable &t, int number, int done, int of) {
                                       // The progress report carries the old number, 4, and not
                                       // the target 12.
                                       EXPECT_EQ(number, 4);
                                       EXPECT_GT(done, lastDone);
                                       lastDone = done;
                                       total = of;
                                       steps << employees::moveStepName(t);
                                   });
    const auto seeded = seededRows();
    for (const auto &[table, n] : counts({4, 5, 12})) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(n.at(4), 0);
        EXPECT_EQ(n.at(12), seeded.at(table));
        EXPECT_EQ(n.at(5), seeded.at(table));
    }
    // Both posted pay sheets of period 3 follow, and the qualities keep their projects.
    platform::db::Table history(payroll, s("BSTAAT1.DB"));
    // Two rows share the number and the period here, so a move that treated that pair as unique
    // would lose one of them.
    history.open();
    history.setFilter(platform::db::where(s("Nommer")) == 12 && platform::db::where(s("Periode")) == 3);
    history.setFiltered(true);
    EXPECT_EQ(history.recordCount(), 2);
    EXPECT_EQ(valueOf(s("EIENSKAP.DB"), s("Persoon"), 12, s("Projek")).toString(), s("BOU"));
    // One report per table, the master last.
    EXPECT_EQ(total, 20);
    EXPECT_EQ(steps.size(), 20);
    EXPECT_TRUE(steps.contains(s("Verlof")) && steps.contains(s("Vorige Betaalstate")) &&
                steps.contains(s("Datum indiens/ontslag")) && steps.contains(s("Rekeninge")) &&
                steps.contains(s("Betaalgeskiedenis")));
    EXPECT_EQ(steps.last(), s("Personeellêer"));
    // The plan is gone.
    EXPECT_TRUE(platform::db::resumeWideChanges(payroll).isEmpty());
}

// A target must lie from 1 to 32767 and must not be in use. Leftover rows without an employee
// block the move in some tables, such as LEAVE.DB, but are replaced in others, such as Ontslag.db.
// The refusal names the table on its second line.
TEST_F(RenumberMoveTest, TargetsAreCheckedBeforeAnyRowMoves)
{
    employee(4);
    related(4);
    employee(5);
    related(5);
    const struct
    {
        const char *leftoverTable; // a row under 12 that no employee holds
        const char *field;
        int target;
        const char *refusal; // empty: moved
    } cases[] = {
        {"", "", 5, "Die nommer bestaan reeds!\nAANSTEL.DB"},
        {"", "", 0, "Ongeldige nommer!"},
        {"", "", 32768, "Ongeldige nommer!"},
        {"", "", -3, "Ongeldige nommer!"},
        {"LEAVE.DB", "KlokNr", 12, "Die nommer bestaan reeds!\nLEAVE.DB"},
        {"BSTAAT1.DB", "Nommer", 12, "Die nommer bestaan reeds!\nBSTAAT1.DB"},
        {"SKULD2.DB", "Klok", 12, "Die nommer bestaan reeds!\nSKULD2.DB"},
        {"Ontslag.db", "Nommer", 12, ""},
        {"PligVer.DB", "No", 12, ""},
        {"Fingerprints.DB", "No", 12, ""},
        {"", "", 32767, ""},
    };
    // The number the moving employee has now. Each successful case moves it back to 4, so every
    // case starts from the same place.
    int at = 4;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.leftoverTable << " " << c.target);
        if (*c.leftoverTable)
            addRow(s(c.leftoverTable), {{s(c.field), c.target}});
        // Counted after the leftover is added, so the comparison after a refusal also shows that
        // the leftover itself was not touched.
        const auto before = counts({at, 5, 12});
        EXPECT_EQ(refusal({{{at, c.target}}}), s(c.refusal));
        if (*c.refusal) {
            EXPECT_EQ(counts({at, 5, 12}), before);
            if (*c.leftoverTable) // the leftover goes, for the next case
                platform::db::deleteWhere(payroll, s(c.leftoverTable), s(c.field), c.target);
            continue;
        }
        // The leftover is cleared, not merged into the employee's rows.
        for (const auto &[table, n] : counts({at, c.target})) {
            EXPECT_EQ(n.at(at), 0) << table.toStdString();
            // Exactly the seeded count: a leftover that survived beside the moved rows would make
            // it one higher.
            EXPECT_EQ(n.at(c.target), seededRows().at(table)) << table.toStdString();
        }
        at = c.target;
        // Back, for the next case.
        changeEmployeeNumberEverywhere(payroll, {{{at, 4}}});
        at = 4;
    }
}

// Each phase finds its targets free: 1 goes to 25001 and 2 to 25002, which empties 1 and 2, and
// only then do 25001 and 25002 move on to 2 and 1.
TEST_F(RenumberMoveTest, TwoPhasesSwapNumbersWithoutMixingRows)
{
    employee(1);
    // The last argument is the debit in SKULD2.DB. It marks whose rows they are, because both
    // employees have equal row counts and counting alone could not tell a swap from no change.
    related(1, true, 1, 100);
    employee(2);
    related(2, true, 1, 200);
    // 1 <-> 2 through working numbers: the final numbers are each other's old ones.
    changeEmployeeNumberEverywhere(payroll, {{{1, 25001}, {2, 25002}}, {{25001, 2}, {25002, 1}}});
    for (const auto &[table, n] : counts({1, 2, 25001, 25002})) {
        EXPECT_EQ(n.at(1), seededRows().at(table)) << table.toStdString();
        EXPECT_EQ(n.at(2), seededRows().at(table)) << table.toStdString();
        EXPECT_EQ(n.at(25001) + n.at(25002), 0) << table.toStdString();
    }
    // The debit of 100 was seeded for employee 1 and must now stand under 2, and the 200 of
    // employee 2 under 1.
    EXPECT_EQ(valueOf(s("SKULD2.DB"), s("Klok"), 2, s("Debiet")).toDouble(), 100.0);
    EXPECT_EQ(valueOf(s("SKULD2.DB"), s("Klok"), 1, s("Debiet")).toDouble(), 200.0);
    EXPECT_EQ(valueOf(s("AANSTEL.DB"), s("Nommer"), 2, s("Van & voorletters")).toString(), s("PERSOON 1"));
}

// Number 5001 is both the old number of an active employee and the new number of inactive employee
// 9, so the run works only if the old holder leaves before the new one arrives.
TEST_F(RenumberMoveTest, RenumberAllByWorkGroupActiveFromOneOthersFrom5001)
{
    workGroups({s("A"), s("B"), s("O'Brien")});
    for (const auto &[number, group, active] : std::vector<std::tuple<int, const char *, bool>>{
             {7, "A", true}, {3, "A", true}, {1, "B", true}, {9, "B", false}, {5001, "O'Brien", true}}) {
        employee(number, s(group), active);
        // The debit is ten times the old number, which lets the check below trace each row to its
        // first owner: new number 2 must show 70, from old number 7.
        related(number, true, 1, number * 10.0);
    }
    const auto result = employees::renumberAllEmployees(payroll);
    ASSERT_EQ(result.refusal, employees::RenumberRefusal::None);
    EXPECT_EQ(result.employees, 5);
    // old -> new: 3 -> 1, 7 -> 2, 1 -> 3, 5001 -> 4, 9 -> 5001; each row follows its employee.
    const std::map<int, int> moved = {{3, 1}, {7, 2}, {1, 3}, {5001, 4}, {9, 5001}};
    for (const auto &[old, now] : moved) {
        SCOPED_TRACE(testing::Message() << old << " -> " << now);
        EXPECT_EQ(valueOf(s("AANSTEL.DB"), s("Nommer"), now, s("Van & voorletters")).toString(),
                  QStringLiteral("PERSOON %1").arg(old));
        EXPECT_EQ(valueOf(s("SKULD2.DB"), s("Klok"), now, s("Debiet")).toDouble(), old * 10.0);
        for (const auto &[table, n] : counts({now}))
            EXPECT_EQ(n.at(now), seededRows().at(table)) << table.toStdString();
    }
    // 7 and 9 are the old numbers that nobody receives again, and 25001 and 30001 are the first
    // working numbers of the active and the inactive. None of them may keep a row.
    for (const auto &[table, n] : counts({7, 9, 25001, 30001}))
        for (const auto &[number, rows] : n)
            EXPECT_EQ(rows, 0) << table.toStdString() << " " << number;
}

TEST_F(RenumberMoveTest, RenumberAllRefusalsChangeNothing)
{
    const struct
    {
        const char *group; // of employee 8
        bool inWorkGroups;
        employees::RenumberRefusal refusal;
    } cases[] = {
        {"", true, employees::RenumberRefusal::MissingWorkGroup},
        {"Z", false, employees::RenumberRefusal::MissingWorkGroup},
    };
    workGroups({s("A")});
    employee(4);
    related(4);
    // The related rows of 8 are seeded once and stay for both cases; only its master row is added
    // and deleted inside the loop.
    related(8);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.group);
        employee(8, s(c.group));
        // Includes 1 and 2, the numbers a run would have handed out, so a renumbering that had
        // begun would show here.
        const auto before = counts({1, 2, 4, 8});
        EXPECT_EQ(employees::renumberAllEmployees(payroll).refusal, c.refusal);
        EXPECT_EQ(counts({1, 2, 4, 8}), before);
        platform::db::deleteWhere(payroll, s("AANSTEL.DB"), s("Nommer"), 8);
    }
    // A number from 25000 on.
    employee(25000);
    EXPECT_EQ(employees::renumberAllEmployees(payroll).refusal, employees::RenumberRefusal::TooManyEmployees);
    EXPECT_EQ(rowsOf(s("AANSTEL.DB"), s("Nommer"), 4), 1);
}

// Another workstation holds TRSAKSIE.DB, of the second step, while the move runs.
TEST_F(RenumberMoveTest, InterruptedByALockIsCompletedAtTheNextOpening)
{
    employee(4);
    related(4);
    employee(5);
    related(5);
    // The lock wait is a setting shared by the whole process, so it is saved here and put back
    // after the move. At 200 it runs out well before the holder's 1200.
    const int savedWait = platform::db::Database::lockWait();
    platform::db::Database::setLockWait(200);
    QProcess holder;
    holder.start(QDir(testsupport::binDir()).filePath(s("employees_move_worker")),
                 {s("hold"), payroll, s("TRSAKSIE.DB"), s("Klok"), s("1200")});
    // The move may start only after the holder has reported ready; otherwise it could pass
    // TRSAKSIE.DB before the lock is there.
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("ready"));
    // EXPECT_THROW does not end the test, so the old lock wait is restored even when nothing is
    // thrown.
    EXPECT_THROW(changeEmployeeNumberEverywhere(payroll, {{{4, 12}}}), platform::db::DbError);
    platform::db::Database::setLockWait(savedWait);
    // The holder must be gone before the resume below, which has to write to the table it held.
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_EQ(holder.exitCode(), 0) << holder.readAllStandardError().toStdString();
    // The first step is done; the history and the master still have the old number.
    EXPECT_EQ(rowsOf(s("LEAVE.DB"), s("KlokNr"), 12), 2);
    // The step that met the lock left its row under 4, although the leave rows had already moved
    // to 12.
    EXPECT_EQ(rowsOf(s("TRSAKSIE.DB"), s("Klok"), 4), 1);
    EXPECT_EQ(rowsOf(s("AANSTEL.DB"), s("Nommer"), 4), 1);

    EXPECT_EQ(
        platform::db::resumeWideChanges(payroll),
        QStringList{s("'n Onvoltooide verandering is voltooi: move employee numbers (phases=[[[4, 12]]])")});
    for (const auto &[table, n] : counts({4, 12, 5})) {
        EXPECT_EQ(n.at(4), 0) << table.toStdString();
        EXPECT_EQ(n.at(12), seededRows().at(table)) << table.toStdString();
        EXPECT_EQ(n.at(5), seededRows().at(table)) << table.toStdString();
    }
}

// A workstation killed inside a step of the move (SIGKILL, before that step's commit).
TEST_F(RenumberMoveTest, KilledInsideAStepIsCompletedAtTheNextOpening)
{
    // One kill falls in the step of a related table, the other in that of the master, which moves
    // last. Both must end in the same finished state.
    for (const char *killAt : {"PROJEKTE.DB", "AANSTEL.DB"}) {
        SCOPED_TRACE(killAt);
        employee(4);
        related(4);
        employee(5);
        related(5);
        QProcess worker;
        worker.start(QDir(testsupport::binDir()).filePath(s("employees_move_worker")),
                     {s("move"), payroll, s("4"), s("12"), s(killAt)});
        ASSERT_TRUE(worker.waitForFinished(20000));
        // A crash exit proves that the worker was killed. Had it ended normally, the move might be
        // complete and the resume would prove nothing.
        EXPECT_EQ(worker.exitStatus(), QProcess::CrashExit) << worker.readAllStandardError().toStdString();
        // Killed after the first step's commit: the plan is there to finish.
        EXPECT_EQ(platform::db::resumeWideChanges(payroll),
                  QStringList{s(
                      "'n Onvoltooide verandering is voltooi: move employee numbers (phases=[[[4, 12]]])")});
        for (const auto &[table, n] : counts({4, 12, 5})) {
            EXPECT_EQ(n.at(4), 0) << table.toStdString();
            EXPECT_EQ(n.at(12), seededRows().at(table)) << table.toStdString();
            EXPECT_EQ(n.at(5), seededRows().at(table)) << table.toStdString();
        }
        // A second resume has nothing to report, so finishing the move also removed its plan.
        EXPECT_TRUE(platform::db::resumeWideChanges(payroll).isEmpty());
        // Empties every table for the next round, which seeds 4 and 5 again. Each table names its
        // own number field, and 4 needs no deleting because its rows are now under 12.
        for (const employees::EmployeeTable &t : employees::employeeTables())
            for (const int n : {5, 12})
                platform::db::deleteWhere(payroll, t.table, t.numberField, n);
    }
}

} // namespace
