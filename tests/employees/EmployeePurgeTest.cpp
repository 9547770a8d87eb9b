/*
 * Checks that purging employees clears their rows from the payroll tables while the rows of other
 * employees stay. The fixture registers the purge and sets an access level that allows it; seed
 * then fills the tables for a number, a test purges, and rowsOf or counts reads the tables again
 * through cursors of their own. Further tests cover a refusal by access level, a purge cut short
 * by a lock and finished later, the order of progress calls, and the evaluation dialog's own
 * deletion. The data module and the access level are shared state, so a test that changes the
 * level puts it back before it cleans up.
 */
#include "employees/logic/Evalueer.h"
#include "employees/logic/Purge.h"

#include "data/logic/Unitdata.h"

#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/db/WideChange.h"

#include "support/PayrollFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStringList>

#include <map>
#include <utility>

using platform::db::Table;
using platform::db::where;

namespace {

// The number field has a different name from table to table (Nommer, KlokNr, Klok, No, Persoon),
// so a count needs the pair and not the table name alone.
struct TableField
{
    const char *table;
    const char *field;
};

// Every table holding rows of an employee, with its number field, as the payroll lays them out.
const TableField kEmployeeTables[] = {
    {"BSTAAT.DB", "Nommer"},   {"BSTAAT1.DB", "Nommer"},   {"Ontslag.db", "Nommer"},
    {"LEAVE.DB", "KlokNr"},    {"Briewe.DB", "No"},        {"PLIGTE.DB", "KlokNr"},
    {"KURSUSSE.DB", "KlokNr"}, {"VORDER.DB", "KlokNr"},    {"SKULD1.DB", "Klok"},
    {"SKULD2.DB", "Klok"},     {"WAARSKU.DB", "KlokNr"},   {"AANPRYS.DB", "KlokNr"},
    {"PERSOPM.DB", "KlokNr"},  {"PROJEKTE.DB", "Persoon"}, {"EIENSKAP.DB", "Persoon"},
    {"TRSAKSIE.DB", "Klok"},   {"PligVer.DB", "No"},       {"Fingerprints.DB", "No"},
    {"AANSTEL1.DB", "Kloknr"}, {"AANSTEL.DB", "Nommer"},
};

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Gives each test the payroll of the base fixture plus the means to fill and count all tables in
// kEmployeeTables.
class EmployeePurgeTest : public DataModuleTest
{
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        // Formdata gets a plain pointer while dm keeps the ownership, so it must not be used after
        // TearDown.
        Formdata = dm.get();
        employees::registerPurge();
        // Level 5 is one of the levels the purge accepts; the access level test below overrides it
        // case by case.
        data::shellState.AccessLevel = 5;
    }

    void TearDown() override
    {
        // Cleared before the base teardown, so that the global pointer does not outlast the
        // fixture's data module.
        Formdata = nullptr;
        DataModuleTest::TearDown();
    }

    // One row in every employee table for the number, two projects with qualities.
    void seed(int number, const QString &aktief = QStringLiteral("Aktief"))
    {
        for (const TableField &t : kEmployeeTables) {
            const QString table = s(t.table);
            // These two are keyed by project as well and get their rows in the second loop; a row
            // here would upset the counts of 2 that the evaluation test expects.
            if (table == QStringLiteral("PROJEKTE.DB") || table == QStringLiteral("EIENSKAP.DB"))
                continue;
            // The number field is enough for most tables; the conditions below add what particular
            // tables need.
            QList<std::pair<QString, QVariant>> values{{s(t.field), number}};
            // The master row carries the status that inactiveEmployees selects on, and a name such
            // as "PERSOON 4".
            if (table == QStringLiteral("AANSTEL.DB"))
                values << std::pair{QStringLiteral("Aktief"), QVariant(aktief)}
                       << std::pair{QStringLiteral("Van & voorletters"),
                                    QVariant(QStringLiteral("PERSOON %1").arg(number))};
            // The prefix matches both SKULD1.DB and SKULD2.DB, so each gets a row for account 1.
            if (table.startsWith(QStringLiteral("SKULD")))
                values << std::pair{QStringLiteral("Rekening"), QVariant(1)};
            if (table == QStringLiteral("BSTAAT1.DB"))
                values << std::pair{QStringLiteral("Periode"), QVariant(3)};
            addRow(table, values);
        }
        // Two projects with one quality each give a number 2 rows in PROJEKTE.DB and 2 in
        // EIENSKAP.DB, 4 in all, which is the count deleteEmployee has to return.
        for (const char *project : {"BOU", "VERF"}) {
            addRow(QStringLiteral("PROJEKTE.DB"),
                   {{QStringLiteral("Persoon"), number}, {QStringLiteral("Projek"), s(project)}});
            addRow(QStringLiteral("EIENSKAP.DB"), {{QStringLiteral("Persoon"), number},
                                                   {QStringLiteral("Projek"), s(project)},
                                                   {QStringLiteral("Eienskap"), QStringLiteral("Netheid")}});
        }
    }

    int rowsOf(const QString &table, const QString &field, int number)
    {
        // A new Table is opened for each count, so the result does not depend on the position or
        // filter of a cursor the test already holds.
        Table t(payroll, table);
        t.open();
        t.setFilter(where(field) == number);
        t.setFiltered(true);
        return t.recordCount();
    }

    // Rows per table, per employee 4 and 5.
    std::map<QString, std::pair<int, int>> counts()
    {
        // In each pair, first belongs to employee 4 and second to employee 5. Maps of this form
        // compare with ==, which lets a test check all tables at once.
        std::map<QString, std::pair<int, int>> result;
        for (const TableField &t : kEmployeeTables)
            result[s(t.table)] = {rowsOf(s(t.table), s(t.field), 4), rowsOf(s(t.table), s(t.field), 5)};
        return result;
    }
};

TEST_F(EmployeePurgeTest, PurgeRemovesEveryRowOfTheNumberAndLeavesTheOthers)
{
    seed(4);
    seed(5);
    // Taken before the purge, so that the rows of employee 5 can be compared table by table
    // afterwards.
    const auto before = counts();
    EXPECT_TRUE(employees::purgeEmployees(payroll, {4}).isEmpty());
    for (const auto &[table, n] : counts()) {
        EXPECT_EQ(n.first, 0) << table.toStdString();
        EXPECT_EQ(n.second, before.at(table).second) << table.toStdString();
        // Without this a table that seed did not fill would pass, because 0 rows before equals 0
        // rows after.
        EXPECT_GT(n.second, 0) << table.toStdString();
    }
}

TEST_F(EmployeePurgeTest, SeveralEmployeesInOneChangeGiveTheSameResult)
{
    seed(4);
    seed(5);
    seed(6);
    // 4 and 6 lie on either side of 5, so a purge that treated the list as a range would also
    // remove 5 and fail below.
    employees::purgeEmployees(payroll, {4, 6});
    for (const TableField &t : kEmployeeTables) {
        EXPECT_EQ(rowsOf(s(t.table), s(t.field), 4), 0) << t.table;
        EXPECT_EQ(rowsOf(s(t.table), s(t.field), 6), 0) << t.table;
        EXPECT_GT(rowsOf(s(t.table), s(t.field), 5), 0) << t.table;
    }
}

// The accepted levels are not a threshold: 3 and 5 may purge, while 4 is refused although it is
// higher than 3.
TEST_F(EmployeePurgeTest, AccessLevelDecidesBeforeAnyRowIsTouched)
{
    const struct
    {
        int level;
        bool purged;
    } cases[] = {{3, true}, {5, true}, {1, false}, {2, false}, {4, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.level);
        seed(4);
        seed(5);
        const auto before = counts();
        // Set after seeding and counting, so that only the purge itself runs at the level under
        // test.
        data::shellState.AccessLevel = c.level;
        if (c.purged) {
            employees::purgeEmployees(payroll, {4});
            EXPECT_EQ(rowsOf(QStringLiteral("AANSTEL.DB"), QStringLiteral("Nommer"), 4), 0);
            EXPECT_EQ(rowsOf(QStringLiteral("BSTAAT.DB"), QStringLiteral("Nommer"), 4), 0);
        } else {
            // Written as try and catch because the wording of the refusal is checked too; reaching
            // the line after the call means that nothing was thrown.
            try {
                employees::purgeEmployees(payroll, {4});
                ADD_FAILURE() << "no refusal";
            } catch (const ongemagtig &e) {
                EXPECT_EQ(e.message(), QStringLiteral("Ongemagtigde operasie - te lae wagwoord"));
            }
            // Comparing the whole map shows that no table lost a row, not only the master, so the
            // refusal came before the first removal.
            EXPECT_EQ(counts(), before);
        }
        // Back to an accepted level, because the purge that follows has to empty the tables;
        // otherwise the next case would seed on top of the rows of this one.
        data::shellState.AccessLevel = 5;
        employees::purgeEmployees(payroll, {4, 5});
    }
}

TEST_F(EmployeePurgeTest, InterruptedAtTheMasterIsCompletedAtTheNextOpening)
{
    seed(4);
    seed(5);
    // The lock wait is a static setting of Database and not part of the fixture, so the old value
    // is kept to be put back.
    const int savedWait = platform::db::Database::lockWait();
    // Much shorter than the 5000 the holder is given, so the purge gives up on AANSTEL.DB while
    // the other process still has it.
    platform::db::Database::setLockWait(200);
    // Another workstation holds AANSTEL.DB in a write transaction, long enough that the steps
    // before the master's are done within it on a loaded machine too.
    QProcess holder;
    holder.start(QDir(testsupport::binDir()).filePath(QStringLiteral("platform_db_worker")),
                 {QStringLiteral("hold"), payroll, QStringLiteral("AANSTEL.DB"), QStringLiteral("5000")});
    // The worker's "ready" line is awaited before the purge starts; without it the purge could
    // reach the master before the lock is taken and simply succeed.
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("ready"));
    EXPECT_THROW(employees::purgeEmployees(payroll, {4}), platform::db::DbError);
    platform::db::Database::setLockWait(savedWait);
    // The holder has to end before the checks and the resumption, since both need AANSTEL.DB, the
    // table it was holding.
    ASSERT_TRUE(holder.waitForFinished(15000));
    EXPECT_EQ(holder.exitCode(), 0) << holder.readAllStandardError().toStdString();
    // The steps before the master's are done; the employee is still listed.
    EXPECT_EQ(rowsOf(QStringLiteral("AANSTEL.DB"), QStringLiteral("Nommer"), 4), 1);
    // The row in AANSTEL1.DB is also still there, so this table is not among the steps completed
    // before the failure, although progress names it ahead of the master.
    EXPECT_EQ(rowsOf(QStringLiteral("AANSTEL1.DB"), QStringLiteral("Kloknr"), 4), 1);
    EXPECT_EQ(rowsOf(QStringLiteral("BSTAAT.DB"), QStringLiteral("Nommer"), 4), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("Fingerprints.DB"), QStringLiteral("No"), 4), 0);

    // One unfinished change is found and completed, and the message carries its name and its
    // numbers. The numbers are not passed in here, so they come from what the interrupted purge
    // left behind.
    EXPECT_EQ(
        platform::db::resumeWideChanges(payroll),
        QStringList{QStringLiteral("'n Onvoltooide verandering is voltooi: delete employees (numbers=[4])")});
    // After the resumption the result equals that of an uninterrupted purge: no row of 4 in any
    // table, and employee 5 still present in each.
    for (const auto &[table, n] : counts()) {
        EXPECT_EQ(n.first, 0) << table.toStdString();
        EXPECT_GT(n.second, 0) << table.toStdString();
    }
}

TEST_F(EmployeePurgeTest, ProgressNamesEachTableForEachEmployeeMasterLast)
{
    seed(4);
    seed(5);
    QStringList seen;
    // The callback gets the table and the number; joined as "BSTAAT.DB 4" they record the order of
    // the calls.
    employees::purgeEmployees(payroll, {4, 5}, [&](const employees::EmployeeTable &t, int number) {
        seen << QStringLiteral("%1 %2").arg(t.table).arg(number);
    });
    // 20 tables times 2 employees gives 40 calls.
    EXPECT_EQ(seen.size(), 40);
    EXPECT_EQ(seen.first(), QStringLiteral("BSTAAT.DB 4"));
    // Positions 36 to 39 are the last two tables. Both numbers are handled for one table before
    // the next begins, and the master closes the list.
    EXPECT_EQ(seen.mid(36), (QStringList{QStringLiteral("AANSTEL1.DB 4"), QStringLiteral("AANSTEL1.DB 5"),
                                         QStringLiteral("AANSTEL.DB 4"), QStringLiteral("AANSTEL.DB 5")}));
}

TEST_F(EmployeePurgeTest, EvaluationsGoProjectAfterItsQualities)
{
    seed(4);
    seed(5);
    // An employee without projects is passed over.
    addRow(QStringLiteral("AANSTEL.DB"),
           {{QStringLiteral("Nommer"), 7}, {QStringLiteral("Aktief"), QStringLiteral("Aktief")}});
    {
        // The dialog lives in its own block, so its tables are gone before the rows are counted.
        TTabbedevalueerDlg evaluations(payroll);
        EXPECT_EQ(evaluations.deleteEmployee(7), 0);
        // The return value counts the removed rows, here 2 projects and 2 qualities; employee 7
        // above has neither and gives 0.
        EXPECT_EQ(evaluations.deleteEmployee(4), 4);
        // The deletion must leave both tables open, as the dialog goes on using them.
        EXPECT_TRUE(evaluations.Table1.active() && evaluations.Table5.active());
    }
    EXPECT_EQ(rowsOf(QStringLiteral("PROJEKTE.DB"), QStringLiteral("Persoon"), 4), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("EIENSKAP.DB"), QStringLiteral("Persoon"), 4), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("PROJEKTE.DB"), QStringLiteral("Persoon"), 5), 2);
    EXPECT_EQ(rowsOf(QStringLiteral("EIENSKAP.DB"), QStringLiteral("Persoon"), 5), 2);

    // No quality outlives its project, also one whose project row is missing.
    addRow(QStringLiteral("EIENSKAP.DB"), {{QStringLiteral("Persoon"), 5},
                                           {QStringLiteral("Projek"), QStringLiteral("WEG")},
                                           {QStringLiteral("Eienskap"), QStringLiteral("Netheid")}});
    // The quality for "WEG" has no project row, so a removal that only walked from projects to
    // their qualities would miss it.
    employees::purgeEmployees(payroll, {5});
    EXPECT_EQ(rowsOf(QStringLiteral("EIENSKAP.DB"), QStringLiteral("Persoon"), 5), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("PROJEKTE.DB"), QStringLiteral("Persoon"), 5), 0);
}

TEST_F(EmployeePurgeTest, InactiveEmployeesAsTheListShowsThem)
{
    seed(4, QStringLiteral("Onaktief"));
    seed(5, QStringLiteral("Onaktief"));
    seed(6);
    seed(7, QStringLiteral("Onaktief"));
    // A reference to the data module's own table, so the index and the filter set here act on the
    // shared list.
    Table &list = dm->Table12;
    list.setIndexName(QStringLiteral("Snumeries"));
    list.open();
    EXPECT_EQ(employees::inactiveEmployees(list), (QList<int>{4, 5, 7}));
    // With only active employees showing, the result is empty: inactiveEmployees works on the rows
    // the list shows, not on the whole table.
    list.setFilter(where(QStringLiteral("Aktief")) == QStringLiteral("Aktief"));
    list.setFiltered(true);
    EXPECT_EQ(employees::inactiveEmployees(list), QList<int>{});
    // The filter has to go first, or the purge below would be given an empty list of numbers.
    list.setFiltered(false);

    // Adjacent inactive employees both go; the open list follows.
    employees::purgeEmployees(payroll, employees::inactiveEmployees(list));
    // Of 4, 5, 6 and 7 only the active 6 is left. The count comes from the list opened before the
    // purge, so the open cursor sees the removals.
    EXPECT_EQ(list.recordCount(), 1);
    list.first();
    EXPECT_EQ(list.fieldByName(QStringLiteral("Nommer")).asInteger(), 6);
}

// Only 12 of the 20 tables are listed with a wording; LEAVE.DB and Briewe.DB share one.
TEST_F(EmployeePurgeTest, RemovalStepNamesFollowTheRemovalWording)
{
    const std::map<QString, QString> expected = {
        {QStringLiteral("BSTAAT.DB"), QStringLiteral("Betaalstaat")},
        {QStringLiteral("BSTAAT1.DB"), QStringLiteral("Betaalstaat geskiedenis")},
        {QStringLiteral("LEAVE.DB"), QStringLiteral("Verlof en briewe")},
        {QStringLiteral("Briewe.DB"), QStringLiteral("Verlof en briewe")},
        {QStringLiteral("PLIGTE.DB"), QStringLiteral("Benutting")},
        {QStringLiteral("KURSUSSE.DB"), QStringLiteral("Kursusse")},
        {QStringLiteral("VORDER.DB"), QStringLiteral("Bevorderings")},
        {QStringLiteral("SKULD2.DB"), QStringLiteral("Skuldrekeninge")},
        {QStringLiteral("PERSOPM.DB"), QStringLiteral("Waarskuwings")},
        {QStringLiteral("EIENSKAP.DB"), QStringLiteral("Evaluerings")},
        {QStringLiteral("TRSAKSIE.DB"), QStringLiteral("Betaalgeskiedenis")},
        {QStringLiteral("AANSTEL.DB"), QStringLiteral("Personeellêer")},
    };
    int found = 0;
    for (const employees::EmployeeTable &t : employees::employeeTables()) {
        const auto it = expected.find(t.table);
        if (it == expected.end())
            continue;
        ++found;
        EXPECT_EQ(employees::removalStepName(t), it->second) << t.table.toStdString();
    }
    // Tables without an expected wording are skipped in the loop, so this count is what catches an
    // expected name that employeeTables does not contain.
    EXPECT_EQ(found, int(expected.size()));
}

} // namespace
