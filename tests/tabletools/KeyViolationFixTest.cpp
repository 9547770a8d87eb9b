// The checker's Fix: a table rebuilt from its copy, and every way a rebuild can fail leaving the
// table as it was.

#include "TableTools.h"

#include "shell/forms/Checker.h"
#include "shell/logic/TableCheck.h"

#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/TestSeam.h"
#include "support/QtPrint.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace tabletools;
using platform::db::TableFiles::find;
using platform::ui::click;
using platform::ui::ScriptedUi;

namespace {

// Puts a table through the checker's rebuild, mostly by the form's Fix button and once by calling
// shell::rebuildTable, and compares rows, raw bytes, record counter and indexes with those from
// before. Each test starts from a new folder with a ledger and a leave table. A test first
// prepares or damages its table, then checked() runs Check and selects the row, and fix() clicks
// the button for that selection; without a selected row Fix does nothing. Dialogs from both steps
// collect in the shared ui, where an empty list means that nothing was reported.
class KeyViolationFixTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString folder;
    // Lives as long as the fixture, so it is in place before a checker is built and still there
    // when the checker is destroyed.
    ScriptedUi ui;

    void SetUp() override
    {
        folder = dir.filePath(QStringLiteral("Payroll"));
        QDir().mkpath(folder);
        createTable(folder, QStringLiteral("SKULD2.DB"));
        // Text, date and amounts are each filled in one row and left out in others, so a rebuild
        // that loses a value or fills an empty field shows in the dump.
        addRows(folder, QStringLiteral("SKULD2.DB"),
                {{{"Rekening", 13}, {"Klok", 1}, {"Verw", QStringLiteral("HAND")}, {"Debiet", 100.0}},
                 {{"Rekening", 14}, {"Klok", 2}, {"Datum", QDate(2024, 4, 30)}},
                 {{"Rekening", 15}, {"Klok", 3}, {"Krediet", 40.0}}});
        createTable(folder, QStringLiteral("LEAVE.DB"));
        addRows(folder, QStringLiteral("LEAVE.DB"), {{{"KlokNr", 1}, {"BV", 2.0}}, {{"KlokNr", 2}}});
    }

    QString path(const QString &table) const { return find(folder, table); }

    // Check, with the table's row chosen for Fix.
    std::unique_ptr<TMainFormChecker> checked(const QString &table)
    {
        auto checker = std::make_unique<TMainFormChecker>();
        checker->PathEdit->setText(folder);
        click(*checker, QStringLiteral("CheckButton"));
        // The separator is part of the match, so that "/LEAVE.DB" cannot select a file whose name
        // merely ends in LEAVE.DB.
        for (int i = 0; i < checker->Errors->topLevelItemCount(); ++i)
            if (checker->Errors->topLevelItem(i)->text(0).endsWith(QDir::separator() + table))
                checker->Errors->topLevelItem(i)->setSelected(true);
        // With no row selected Fix would do nothing, and a test expecting an unchanged table would
        // pass for the wrong reason. It is an EXPECT because gtest's ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_EQ(checker->Errors->selectedItems().size(), 1);
        return checker;
    }

    // The progress bar has to be back at 0 after every Fix, whether the rebuild succeeded, failed
    // or was refused.
    static void fix(TMainFormChecker &checker)
    {
        click(checker, QStringLiteral("Button1"));
        EXPECT_EQ(checker.P->value(), 0);
    }

    // Lists the names that start with a dot, which needs QDir::Hidden. The tests expect none after
    // a rebuild, failed or not, so no work file stays behind.
    QStringList hiddenEntries() const
    {
        return QDir(folder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
            .filter(QRegularExpression(QStringLiteral("^\\.")));
    }
};

TEST_F(KeyViolationFixTest, RebuildsABrokenIndexWithEveryRecordAndKeepsTheCopies)
{
    const QStringList rows = dump(folder, QStringLiteral("SKULD2.DB"));
    // Only the declaration changes; the records and the existing index entries stay, so the rows
    // dumped above remain the right answer.
    rawSql(path(QStringLiteral("SKULD2.DB")),
           {QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE INDEX ix1 ON records(\"Klok\", \"Datum\", "
                           "\"Rekening\")' WHERE name = 'ix1'")});
    // Makes sure the damage took hold, as otherwise the rebuild of a sound table would prove
    // nothing.
    ASSERT_NE(platform::db::TableFiles::verify(folder, QStringLiteral("SKULD2.DB")), QStringList());
    // A leftover of the original engine goes aside with the table.
    testsupport::writeFile(QDir(folder).filePath(QStringLiteral("SKULD2.PX")), "primary index blocks");

    // The checker returned by checked() is a temporary that lives to the end of this statement,
    // long enough for the click.
    fix(*checked(QStringLiteral("SKULD2.DB")));

    EXPECT_EQ(ui.lines(), QStringList());
    EXPECT_EQ(dump(folder, QStringLiteral("SKULD2.DB")), rows);
    EXPECT_EQ(platform::db::TableFiles::verify(folder, QStringLiteral("SKULD2.DB")), QStringList());
    // The table as it stood before the rebuild is kept as Rebuild.db with the same records, and
    // its side file goes along as Rebuild.px.
    EXPECT_EQ(dump(folder, QStringLiteral("Rebuild.db")), rows);
    EXPECT_EQ(testsupport::readFile(find(folder, QStringLiteral("Rebuild.px"))),
              QByteArray("primary index blocks"));
    EXPECT_EQ(hiddenEntries(), QStringList());
}

TEST_F(KeyViolationFixTest, DuplicateKeyHiddenByTheBrokenIndexLeavesTheTableByteForByte)
{
    // The primary index re-declared over two fields lets a second record with Nr 1 in.
    rawSql(path(QStringLiteral("LEAVE.DB")),
           {QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE UNIQUE INDEX pk ON records(\"Nr\", "
                           "\"KlokNr\")' WHERE name = 'pk'")});
    // Nr 1 already exists with KlokNr 1. The changed index compares the pair, so (1, 9) gets in
    // beside (1, 1), where an index over Nr alone would refuse it.
    rawSql(path(QStringLiteral("LEAVE.DB")),
           {QStringLiteral(
               "INSERT INTO records(korvel_id, korvel_version, \"Nr\", \"KlokNr\") VALUES (50, 1, 1, 9)")});
    const auto checker = checked(QStringLiteral("LEAVE.DB"));
    EXPECT_EQ(checker->Errors->selectedItems().first()->text(1), QStringLiteral("Error"));
    // Read after Check and right before Fix, so a difference could come only from Fix.
    const QByteArray before = testsupport::readFile(path(QStringLiteral("LEAVE.DB")));

    fix(*checker);

    ASSERT_EQ(ui.lines().size(), 1);
    // The rebuilt table has its proper key again, so the second Nr 1 fails there and the rebuild
    // stops.
    EXPECT_TRUE(ui.lines().first().startsWith(QStringLiteral("error: Key violation")))
        << ui.lines().first().toStdString();
    EXPECT_EQ(testsupport::readFile(path(QStringLiteral("LEAVE.DB"))), before);
    EXPECT_EQ(hiddenEntries(), QStringList());
    // Two rows from SetUp and the inserted one: the copy is made before the failure and stays,
    // with the duplicate in it.
    EXPECT_EQ(dump(folder, QStringLiteral("Rebuild.db")).size(), 3);
}

TEST_F(KeyViolationFixTest, RefusesATableAnotherWorkstationHasOpen)
{
    Workstation other({QStringLiteral("open"), folder, QStringLiteral("LEAVE.DB"), QStringLiteral("20000")});
    // Fix may run only once the other workstation really has the table open; otherwise it would
    // find nothing to refuse.
    ASSERT_TRUE(other.ready());
    const auto checker = checked(QStringLiteral("LEAVE.DB"));
    const QByteArray before = testsupport::readFile(path(QStringLiteral("LEAVE.DB")));

    fix(*checker);

    EXPECT_EQ(ui.lines(),
              QStringList{QStringLiteral("error: This table is in use on another workstation. Close the "
                                         "payroll there and try again.")});
    EXPECT_EQ(testsupport::readFile(path(QStringLiteral("LEAVE.DB"))), before);
    // The refusal comes before any copy is made, unlike the key violation, which leaves Rebuild.db
    // behind.
    EXPECT_TRUE(find(folder, QStringLiteral("Rebuild.db")).isEmpty());
}

TEST_F(KeyViolationFixTest, TheRebuiltTableKeepsItsRecordCounter)
{
    // Numbers 3 and 4 were given to records deleted since: the next new record is still 5.
    addRows(folder, QStringLiteral("LEAVE.DB"), {{{"KlokNr", 3}}, {{"KlokNr", 4}}});
    {
        // The inner block ends this table's life before the counter is read and the rebuild
        // starts.
        platform::db::Table t(folder, QStringLiteral("LEAVE.DB"));
        t.open();
        for (const int nr : {4, 3}) {
            ASSERT_TRUE(t.locate({QStringLiteral("Nr")}, {nr}));
            t.deleteRecord();
        }
    }
    // Asking uses the number up: 5 now means 6 after the rebuild. Counting on from the highest
    // record left after the deletions would give 3 here.
    ASSERT_EQ(nextNumber(folder, QStringLiteral("LEAVE.DB"), QStringLiteral("Nr")), 5);
    const QStringList rows = dump(folder, QStringLiteral("LEAVE.DB"));

    fix(*checked(QStringLiteral("LEAVE.DB")));

    EXPECT_EQ(ui.lines(), QStringList());
    EXPECT_EQ(dump(folder, QStringLiteral("LEAVE.DB")), rows);
    EXPECT_EQ(nextNumber(folder, QStringLiteral("LEAVE.DB"), QStringLiteral("Nr")), 6);
}

TEST_F(KeyViolationFixTest, ASoundTableComesBackAsItWasWithItsIndexes)
{
    const QStringList rows = dump(folder, QStringLiteral("LEAVE.DB"));
    const platform::db::TableLayout layout =
        platform::db::TableFiles::readLayout(folder, QStringLiteral("LEAVE.DB"));
    // The -1 tells a start that was never called from one called with 0 records.
    int started = -1, stepped = 0;
    // Called without the form, to watch the progress calls: start gets the number of records, here
    // 2, and step comes once for each. The lower-case path must still reach LEAVE.DB.
    shell::rebuildTable(QDir(folder).filePath(QStringLiteral("leave.db")),
                        {.start = [&](int records) { started = records; }, .step = [&](int) { ++stepped; }});
    EXPECT_EQ(started, 2);
    EXPECT_EQ(stepped, 2);
    EXPECT_EQ(dump(folder, QStringLiteral("LEAVE.DB")), rows);
    const platform::db::TableLayout after =
        platform::db::TableFiles::readLayout(folder, QStringLiteral("LEAVE.DB"));
    EXPECT_EQ(after.primaryKey, layout.primaryKey);
    ASSERT_EQ(after.indexes.size(), layout.indexes.size());
    EXPECT_EQ(after.indexes.first().fields, layout.indexes.first().fields);
    // Spelt as before: a table found without regard to case keeps its name.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("LEAVE.DB"))).fileName(), QStringLiteral("LEAVE.DB"));
}

} // namespace
