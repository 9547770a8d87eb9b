// The checker's Check: which files of a folder it lists, which it marks, and that a check leaves
// every table as it found it.

#include "TableTools.h"

#include "shell/forms/Checker.h"
#include "shell/forms/Main.h"
#include "shell/logic/TableCheck.h"
#include "data/logic/ShellState.h"

#include "platform/core/Paths.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/ui/Language.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/LayoutCheck.h"
#include "platform/ui/testing/TestSeam.h"
#include "support/DamagedTable.h"
#include "support/QtPrint.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tabletools;
using platform::ui::click;
using platform::ui::ScriptedUi;

namespace {

// Runs the checker form's Check, and TableFiles::verify beside it, over temporary folders of sound
// and damaged tables, and compares the listed rows, marks, tooltips and recorded dialogs with what
// was put there. Damage goes in past the table engine, through raw SQL, a spoilt page or a foreign
// file, so the index or data really disagrees with the layout. Contents are dumped before the
// click and compared after it. The function below gives a payroll the company name that the
// checker's payroll list shows: it edits the first record, or appends one where FIRMA.DB is empty.
void setCompanyName(const QString &payroll, const QString &name)
{
    platform::db::Table firma(payroll, QStringLiteral("FIRMA.DB"));
    firma.open();
    firma.first();
    if (firma.eof())
        firma.append();
    else
        firma.edit();
    firma.fieldByName(QStringLiteral("FirmaNaam")).setAsString(name);
    firma.post();
}

// Joins the two columns of each top-level row with " | ", in list order. An unmarked file
// therefore ends in a blank, as in ".../LEAVE.DB | ", and expected texts must keep that blank.
QStringList rowsOf(const QTreeWidget &list)
{
    QStringList rows;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        rows << list.topLevelItem(i)->text(0) + QStringLiteral(" | ") + list.topLevelItem(i)->text(1);
    return rows;
}

// A folder holding a sound table, a file that is no table of ours, a table whose index no longer
// matches its data, the checker's own copy and a file of another kind.
class KeyViolationCheckTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString folder;

    void SetUp() override
    {
        folder = dir.filePath(QStringLiteral("Payroll"));
        QDir().mkpath(folder);
        createTable(folder, QStringLiteral("LEAVE.DB"));
        // The records get Nr 1 to 3 from the table's counter, as no Nr is given here.
        addRows(folder, QStringLiteral("LEAVE.DB"),
                {{{"KlokNr", 1}, {"BV", 2.5}}, {{"KlokNr", 2}, {"SV", 1.0}}, {{"KlokNr", 3}}});
        // The last number given stays given: the next record is Nr 4 although Nr 3 is gone.
        rawDelete(QStringLiteral("LEAVE.DB"), 3);

        createTable(folder, QStringLiteral("SKULD2.DB"));
        addRows(folder, QStringLiteral("SKULD2.DB"),
                {{{"Rekening", 13}, {"Klok", 1}, {"Debiet", 100.0}},
                 {{"Rekening", 14}, {"Klok", 2}},
                 {{"Rekening", 15}, {"Klok", 3}, {"Krediet", 40.0}}});
        // The ledger's index re-declared over other columns: its entries no longer fit its data.
        rawSql(platform::db::TableFiles::find(folder, QStringLiteral("SKULD2.DB")),
               {QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE INDEX ix1 ON records(\"Klok\", "
                               "\"Datum\", \"Rekening\")' WHERE name = 'ix1'")});

        // The name fits a table but the bytes do not, so the file has to be listed and marked
        // instead of being passed over.
        testsupport::writeFile(QDir(folder).filePath(QStringLiteral("OLD.DB")), QByteArray(4096, '\x01'));
        // Copied only after the rows and the deletion are in, so this is a sound table; its
        // absence from the expected list comes from its name, not from its content.
        platform::db::TableFiles::copy(folder, QStringLiteral("LEAVE.DB"), folder,
                                       QStringLiteral("Rebuild.db"));
        testsupport::writeFile(QDir(folder).filePath(QStringLiteral("x.txt")), "not a table");
        // Ends in .db but starts with a dot, which keeps it off the expected list.
        testsupport::writeFile(QDir(folder).filePath(QStringLiteral(".Hidden.db")), "");
    }

    // Deletes through the table engine by record number. A failed ASSERT returns from this helper
    // only, not from SetUp; the row count checked at the start of the first test would then show 3
    // instead of 2.
    void rawDelete(const QString &table, int nr)
    {
        platform::db::Table t(folder, table);
        t.open();
        ASSERT_TRUE(t.locate({QStringLiteral("Nr")}, {nr}));
        t.deleteRecord();
    }

    // Builds the text rowsOf gives for a file of this folder. An empty mark stands for a sound
    // table and still leaves the closing blank.
    QString row(const QString &file, const char *mark) const
    {
        return folder + QDir::separator() + file + QStringLiteral(" | ") + QString::fromLatin1(mark);
    }
};

TEST_F(KeyViolationCheckTest, MarksTheBrokenFilesAndLeavesEveryTableAsItWas)
{
    const QStringList leave = dump(folder, QStringLiteral("LEAVE.DB"));
    const QStringList ledger = dump(folder, QStringLiteral("SKULD2.DB"));
    // Three rows added and one deleted; a wrong start would make the comparisons after the check
    // worthless.
    ASSERT_EQ(leave.size(), 2);
    ASSERT_EQ(ledger.size(), 3);

    ScriptedUi ui;
    TMainFormChecker checker;
    checker.PathEdit->setText(folder);
    click(checker, QStringLiteral("CheckButton"));

    // Check completes the typed path with a separator, and the file names in the list carry that
    // completed path.
    EXPECT_EQ(checker.PathEdit->text(), folder + QDir::separator());
    // The order counts: the rows come sorted by name. Rebuild.db, x.txt and .Hidden.db must not
    // appear at all.
    EXPECT_EQ(rowsOf(*checker.Errors),
              (QStringList{row(QStringLiteral("LEAVE.DB"), ""), row(QStringLiteral("OLD.DB"), "Error"),
                           row(QStringLiteral("SKULD2.DB"), "Error")}));
    // Problems are told in the list alone, so even two broken files bring up no dialog.
    EXPECT_EQ(ui.lines(), QStringList());
    EXPECT_EQ(ui.problems(), QStringList());

    EXPECT_EQ(dump(folder, QStringLiteral("LEAVE.DB")), leave);
    EXPECT_EQ(dump(folder, QStringLiteral("SKULD2.DB")), ledger);
    // The highest Nr left in LEAVE.DB is 2, so a counter worked out anew from the rows would give
    // 3; 4 shows that the stored counter survived. This comes after the dumps because asking for a
    // number uses it up.
    EXPECT_EQ(nextNumber(folder, QStringLiteral("LEAVE.DB"), QStringLiteral("Nr")), 4);
    EXPECT_EQ(nextNumber(folder, QStringLiteral("SKULD2.DB"), QStringLiteral("Nr")), 4);
}

TEST_F(KeyViolationCheckTest, VerifyNamesTheIndexThatDisagreesWithItsData)
{
    // The lower-case name must find LEAVE.DB, and a sound table yields an empty list.
    EXPECT_EQ(platform::db::TableFiles::verify(folder, QStringLiteral("leave.db")), QStringList());
    const QStringList problems = platform::db::TableFiles::verify(folder, QStringLiteral("SKULD2.DB"));
    // SQLite finds the entries that do not fit, told by the layout's name of the index; the
    // engine finds the declaration that is not the layout's.
    EXPECT_TRUE(problems.contains(
        QStringLiteral("Table SKULD2 is damaged: record 1 is missing from index 'RekeningKlok'")))
        << problems.join(QLatin1Char('\n')).toStdString();
    // Both messages concern one index: its entries still follow the old columns while its
    // declaration names the new order, so data and declaration are reported separately.
    EXPECT_TRUE(problems.contains(QStringLiteral(
        "Index 'RekeningKlok' is kept over (Klok, Datum, Rekening) instead of (Rekening, Klok, Datum)")))
        << problems.join(QLatin1Char('\n')).toStdString();
    // A file that cannot be read as a table gives one problem, not a list of follow-on errors.
    EXPECT_EQ(platform::db::TableFiles::verify(folder, QStringLiteral("OLD.DB")).size(), 1);
}

TEST(KeyViolationCheckDamage, EveryDamagedTableIsMarkedAndToldInWordsAndAFifoIsNotWaitedOn)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Payroll"));
    QDir().mkpath(folder);
    createTable(folder, QStringLiteral("FIRMA.DB"));
    addRows(folder, QStringLiteral("FIRMA.DB"), {{{"FirmaNaam", QStringLiteral("Plaas")}}});
    createTable(folder, QStringLiteral("AANSTEL.DB"));
    addRows(folder, QStringLiteral("AANSTEL.DB"), {{{"Nommer", 1}}, {{"Nommer", 2}}});
    // Written by SQL because SQLite lets text stand in a column meant for integers. The second
    // record is hit, which is why the message below speaks of record 2.
    rawSql(platform::db::TableFiles::find(folder, QStringLiteral("AANSTEL.DB")),
           {QStringLiteral("UPDATE records SET \"Nommer\" = 'abc' WHERE korvel_id = 2")});
    createTable(folder, QStringLiteral("LEAVE.DB"));
    QList<Row> leave;
    // Many rows, so that the file has a page of records for damageARecordPage to spoil; the ASSERT
    // below stops the test if nothing was damaged.
    for (int i = 1; i <= 400; ++i)
        leave << Row{{"KlokNr", i}, {"BV", 1.5}};
    addRows(folder, QStringLiteral("LEAVE.DB"), leave);
    ASSERT_GT(
        testsupport::damageARecordPage(platform::db::TableFiles::find(folder, QStringLiteral("LEAVE.DB"))),
        0);
    // Named like a table so that the check meets it. Opening a FIFO for reading normally blocks
    // until a writer opens it, which would hang the check.
    const QString fifo = QDir(folder).filePath(QStringLiteral("BSTAAT.DB"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);

    // Should the check wait on the FIFO, a writer comes after a while to end the wait.
    std::atomic<bool> done = false, waitedOn = false;
    // Gives the check 200 rounds of 50 ms, about ten seconds, before it steps in. After that it
    // keeps trying until done is set, since a check that waits once may wait again on a later
    // open.
    std::thread watchdog([&] {
        for (int i = 0; i < 200 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        while (!done) {
            // With O_NONBLOCK, opening a FIFO for writing fails while nobody has it open for
            // reading. A valid descriptor therefore proves that a reader is there, and the open
            // itself releases that reader.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                waitedOn = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    ScriptedUi ui;
    TMainFormChecker checker;
    checker.PathEdit->setText(folder);
    click(checker, QStringLiteral("CheckButton"));
    // Must be set before the join, because the watchdog's second loop ends on nothing else.
    done = true;
    watchdog.join();
    EXPECT_FALSE(waitedOn) << "the check waited on the FIFO";

    QHash<QString, QString> told; // file -> the problems shown over its mark
    for (int i = 0; i < checker.Errors->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = checker.Errors->topLevelItem(i);
        // Keyed by bare file name, so the lookups below need not repeat the temporary folder.
        const QString file = QFileInfo(row->text(0)).fileName();
        // FIRMA.DB is the one sound table here; the other three files must all be marked.
        EXPECT_EQ(row->text(1), file == QLatin1String("FIRMA.DB") ? QString() : QStringLiteral("Error"))
            << file.toStdString();
        told.insert(file, row->toolTip(1));
    }
    // Three tables and the FIFO: none is dropped from the list for being unreadable.
    EXPECT_EQ(told.keys().size(), 4);
    EXPECT_TRUE(told.value(QStringLiteral("BSTAAT.DB"))
                    .contains(QStringLiteral("The path is not a regular file, so it is not a table file")))
        << told.value(QStringLiteral("BSTAAT.DB")).toStdString();
    // The tooltip holds one problem per line. Splitting it demands this sentence as a whole line,
    // not as part of a longer one.
    EXPECT_TRUE(told.value(QStringLiteral("AANSTEL.DB"))
                    .split(QLatin1Char('\n'))
                    .contains(QStringLiteral("Table AANSTEL is damaged: field Nommer of record 2: 'abc' is "
                                             "stored where an integer belongs")))
        << told.value(QStringLiteral("AANSTEL.DB")).toStdString();
    const QString damage = told.value(QStringLiteral("LEAVE.DB"));
    // Which page was spoilt is not fixed here, so only the start of the message is compared.
    EXPECT_TRUE(damage.contains(QStringLiteral("Table LEAVE is damaged: page "))) << damage.toStdString();
    // SQLite's integrity check may head its findings with a line such as "*** in database main
    // ***"; that heading must not reach the user.
    EXPECT_FALSE(damage.contains(QStringLiteral("***"))) << damage.toStdString();
    EXPECT_EQ(ui.lines(), QStringList());
}

TEST(KeyViolationCheckFolders, EmptyFolderListsNothingAndFixWithoutARowDoesNothing)
{
    QTemporaryDir dir;
    ScriptedUi ui;
    TMainFormChecker checker;
    checker.PathEdit->setText(dir.path());
    click(checker, QStringLiteral("CheckButton"));
    EXPECT_EQ(checker.Errors->topLevelItemCount(), 0);
    // Button1 is Fix, and with an empty list no row can be selected for it.
    click(checker, QStringLiteral("Button1"));
    // Hidden entries are included, so neither a rebuild copy nor a dotted work file may be left in
    // the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_EQ(ui.lines(), QStringList());
}

TEST(KeyViolationCheckFolders, ListsThePayrollsOfTheCurrentFolderAndChecksATypedDottedOne)
{
    testsupport::SavedFolders saved;
    QTemporaryDir home;
    // Three cases: a payroll that is listed, one with the same tables whose dotted name keeps it
    // off the list, and a folder without tables.
    for (const char *name : {"LONE2024", "LONE.2023", "Leeg"}) {
        const QString payroll = QDir(home.path()).filePath(QString::fromLatin1(name));
        QDir().mkpath(payroll);
        if (QLatin1String(name) == QLatin1String("Leeg"))
            continue; // no payroll without its tables
        for (const char *table : {"FIRMA.DB", "AANSTEL1.DB"})
            createTable(payroll, QString::fromLatin1(table));
        setCompanyName(payroll, QStringLiteral("Plaas ") + QString::fromLatin1(name));
    }
    QDir::setCurrent(home.path());
    // The shared state outlives a test, so it is emptied before the form is built and again at the
    // end.
    data::shellState.reset();

    ScriptedUi ui;
    TMainFormChecker checker;
    // Taken from the current folder and not from home, because the system may spell a temporary
    // folder reached through a link differently.
    const QString here = QDir::toNativeSeparators(QDir::currentPath()) + QDir::separator();
    EXPECT_EQ(checker.PathEdit->text(), here);
    EXPECT_EQ(rowsOf(*checker.StelList), QStringList{QStringLiteral("LONE2024 | Plaas LONE2024")});

    // Selecting a payroll fills in the path, still without the closing separator that Check adds,
    // and records the payroll in the shared state.
    checker.StelList->topLevelItem(0)->setSelected(true);
    EXPECT_EQ(checker.PathEdit->text(), here + QStringLiteral("LONE2024"));
    EXPECT_EQ(data::shellState.Stelsel, QStringLiteral("LONE2024"));

    // A path typed by hand bypasses the list, and the part after the dot must not be taken for a
    // file extension.
    checker.PathEdit->setText(here + QStringLiteral("LONE.2023"));
    click(checker, QStringLiteral("CheckButton"));
    EXPECT_EQ(rowsOf(*checker.Errors), (QStringList{here + QStringLiteral("LONE.2023/AANSTEL1.DB | "),
                                                    here + QStringLiteral("LONE.2023/FIRMA.DB | ")}));
    EXPECT_EQ(ui.lines(), QStringList());
    data::shellState.reset();
}

TEST(KeyViolationCheckScreen, TheStartScreenOpensItModally)
{
    testsupport::SavedFolders saved;
    QTemporaryDir home;
    platform::core::setHomeFolder(home.path());
    platform::core::setProgramFolder(home.path());
    ScriptedUi ui;
    TMainForm main({QStringLiteral("korvel")});
    // MainForm points at a local object here, so it is set back to null before that object goes
    // out of scope.
    MainForm = &main;
    main.BitBtn8->click();
    MainForm = nullptr;
    // The scripted UI records the modal form and ends it as rejected; without that the click would
    // not return.
    EXPECT_EQ(ui.lines(), QStringList{QStringLiteral("form TMainFormChecker -> rejected")});
}

TEST(KeyViolationCheckScreen, WholeAtItsSizeInBothLanguages)
{
    for (const bool english : {false, true}) {
        ScriptedUi ui;
        // Set before the form is built, so that the form comes up in that language. The title is
        // expected to be the same in both.
        platform::ui::setEnglish(english);
        TMainFormChecker checker;
        checker.show();
        EXPECT_EQ(checker.windowTitle(), QStringLiteral("Key Violation Checker"));
        EXPECT_EQ(platform::ui::checkLayout(checker).lines(), QStringList());
    }
}

} // namespace
