// The year-end run through the dialog: what the new year holds, what it leaves behind, what the
// error log names, and what a failure leaves.
#include "YearEndFixture.h"

#include "support/SyncLog.h"

#include "shell/logic/YearEnd.h"

#include "platform/core/Codec.h"
#include "platform/db/TableFiles.h"

#include <QBuffer>
#include <QProcess>
#include <QRegularExpression>

#include <functional>

using platform::core::joinPath;
using platform::ui::Answer;
using platform::ui::ScriptedUi;
using yearend::rowsOf;

namespace {

// The dialog's showing comes first in the transcript: the run happens while it is shown.
const QString Form = QStringLiteral("form TJaarafsDlg -> accepted");

// In the order they are asked. The transcript records the answer with the text, hence the "->
// Yes". The dates in the second are those of the fixture's period 13, the period FIRMA stands at.
const QString Questions[] = {
    QStringLiteral("warning: Proceed with year end? -> Yes"),
    QStringLiteral(
        "warning: Your next pay period will be from 2025/03/01 to 2025/03/31. If not so, first correct "
        "or update the last period. Proceed with Year End? -> Yes"),
    QStringLiteral("warning: LAST WARNING - Year End procedure will start - are you sure? -> Yes"),
};

// What a completed run shows after its questions. With the form at index 0 and the questions at 1
// to 3, these start at index 4, which is why the tests compare lines.mid(4) with this list.
const QStringList Done{
    QStringLiteral("message: Year End Done - In the future you must work on LONE2025"),
    QStringLiteral(
        "message: You can now clear balances on payslips and transactions of debt accounts - See "
        "\"Wages/Special functions/Consol/Accounts page/Remove and Consolidate button\" - TO BE DONE ON "
        "LONE2025 .You are currently in LONE2024."),
};

// The array behind a namespace-scope initializer_list lives as long as the list itself, so the
// tests can pass it by value.
const std::initializer_list<Answer> AllYes{Answer::Yes, Answer::Yes, Answer::Yes};

// The new year is built in a folder whose name starts with a dot and is renamed when finished. An
// entry found here after a run is therefore a build folder left behind.
QStringList hiddenEntries(const QString &home)
{
    return yearend::homeEntries(home).filter(QRegularExpression(QStringLiteral("^\\.")));
}

// Matches the text anywhere in the name, so "LEAVE.DB-journal" is found by its table-specific name
// and returned without its path.
QStringList journalsIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("-journal"));
}

} // namespace

TEST(YearEndRunTest, TheNewYearKeepsThePayrollAndStartsAtPeriodOneWhileTheOldYearStaysAsItWas)
{
    ScriptedUi ui;
    yearend::YearEndPayroll open;
    const QString old = open.folder();
    const QString next = open.next();
    const auto before = yearend::checksums(old);
    const QList<QStringList> ledger = rowsOf(old, QStringLiteral("SKULD2.DB"));
    // The fixture adds four ledger rows and deletes the first, which leaves three with a gap in
    // their numbers. The later row-for-row comparison would fail if the copy numbered them afresh.
    ASSERT_EQ(ledger.size(), 3);

    const yearend::Shown shown = yearend::runYearEnd(ui, open, QStringLiteral("LONE2025"), AllYes);
    EXPECT_EQ(shown.lines, (QStringList{Form, Questions[0], Questions[1], Questions[2]} + Done));
    EXPECT_EQ(ui.problems(), QStringList());
    EXPECT_EQ(shown.filesNotInUse, QStringList());
    EXPECT_TRUE(QFileInfo(old + QStringLiteral("/Foute.txt")).isFile());
    // The log is created even when there is nothing to report, so a clean run leaves it present
    // and empty.
    EXPECT_EQ(testsupport::readFile(old + QStringLiteral("/Foute.txt")), QByteArray());
    EXPECT_TRUE(data::shellState.JaarAfsluit);
    EXPECT_FALSE(open.isOpen());
    EXPECT_EQ(hiddenEntries(open.home()), QStringList());

    // Reset: one period, the company at period 1, empty histories; the ledger rebuilt row for row.
    const QList<QStringList> periods = rowsOf(next, QStringLiteral("PERIODES.DB"));
    // The fixture's thirteen periods shrink to one, which takes over the dates of period 13 under
    // number 1. Asserting the count first matters because fieldOfFirst looks at the first record
    // and would not notice others.
    ASSERT_EQ(periods.size(), 1);
    EXPECT_EQ(yearend::fieldOfFirst(next, QStringLiteral("PERIODES.DB"), QStringLiteral("Periodenr")).toInt(),
              1);
    // NEE is what the fixture gives its current period 13; the twelve before it have JA.
    EXPECT_EQ(
        yearend::fieldOfFirst(next, QStringLiteral("PERIODES.DB"), QStringLiteral("Opdateer")).toString(),
        QStringLiteral("NEE"));
    EXPECT_EQ(
        yearend::fieldOfFirst(next, QStringLiteral("PERIODES.DB"), QStringLiteral("Begindatum")).toDate(),
        QDate(2025, 3, 1));
    EXPECT_EQ(
        yearend::fieldOfFirst(next, QStringLiteral("PERIODES.DB"), QStringLiteral("Einddatum")).toDate(),
        QDate(2025, 3, 31));
    EXPECT_EQ(yearend::fieldOfFirst(next, QStringLiteral("FIRMA.DB"), QStringLiteral("Periode")).toInt(), 1);
    EXPECT_EQ(yearend::fieldOfFirst(next, QStringLiteral("FIRMA.DB"), QStringLiteral("BPerDatum")).toDate(),
              QDate(2025, 3, 1));
    EXPECT_EQ(yearend::fieldOfFirst(next, QStringLiteral("FIRMA.DB"), QStringLiteral("EPerDatum")).toDate(),
              QDate(2025, 3, 31));
    // The fixture put rows into each of these, so a count of zero shows that they were emptied.
    for (const char *table : {"BSTAAT1.DB", "TRSAKSIE.DB", "MToedeel.DB"})
        EXPECT_EQ(rowsOf(next, QString::fromLatin1(table)).size(), 0) << table;
    EXPECT_EQ(rowsOf(next, QStringLiteral("SKULD2.DB")), ledger);

    // Carried over unchanged.
    for (const char *table :
         {"BSTAAT.DB", "AANSTEL.DB", "LEAVE.DB", "SKULD1.DB", "WAGWOORD.DB", "REKENING.DB"}) {
        EXPECT_EQ(rowsOf(next, QString::fromLatin1(table)), rowsOf(old, QString::fromLatin1(table))) << table;
        // Two empty tables would also compare equal, so the comparison above counts for something
        // only if there are rows.
        EXPECT_FALSE(rowsOf(next, QString::fromLatin1(table)).isEmpty()) << table;
    }
    QStringList carried = yearend::CarriedMarkers;
    carried << QStringLiteral("BGroep.txt") << QStringLiteral("Verwerk.ini") << QStringLiteral("Reset.ini")
            << QStringLiteral("Begindag.ini") << QStringLiteral("skills.ini");
    for (const QString &name : carried) {
        ASSERT_TRUE(QFileInfo::exists(joinPath(next, name))) << name.toStdString();
        EXPECT_EQ(testsupport::readFile(joinPath(next, name)), testsupport::readFile(joinPath(old, name)))
            << name.toStdString();
    }
    // These all exist in the old folder by now: the fixture wrote the first four, and this run
    // wrote Foute.txt. Their absence here means they were left behind, not that there was nothing
    // to copy.
    for (const char *name : {"Ver2019d.txt", "Ver2021d.txt", "PDFPayslips", "Other.txt", "Foute.txt"})
        EXPECT_FALSE(QFileInfo::exists(joinPath(next, QString::fromLatin1(name)))) << name;
    EXPECT_EQ(journalsIn(next), QStringList());

    // The old year changed only in its company record's dates and its error log.
    EXPECT_EQ(yearend::fieldOfFirst(old, QStringLiteral("FIRMA.DB"), QStringLiteral("BPerDatum")).toDate(),
              QDate(2025, 3, 1));
    EXPECT_EQ(yearend::fieldOfFirst(old, QStringLiteral("FIRMA.DB"), QStringLiteral("Periode")).toInt(), 13);
    // Foute.txt is taken out of the later map alone because it did not exist before the run, while
    // FIRMA.DB is in both. Comparing whole maps also catches a file that was added or removed, not
    // just one whose bytes changed.
    auto after = yearend::checksums(old);
    after.remove(QStringLiteral("Foute.txt"));
    after.remove(QStringLiteral("FIRMA.DB"));
    auto unchanged = before;
    unchanged.remove(QStringLiteral("FIRMA.DB"));
    EXPECT_EQ(after, unchanged);
}

TEST(YearEndRunTest, WithoutTheCurrentPeriodInPeriodesTheCompanyKeepsAndUsesItsOwnDates)
{
    ScriptedUi ui;
    yearend::YearEndPayroll open;
    {
        // The inner block destroys this Table before the run starts on the same file.
        platform::db::Table periods(open.folder(), QStringLiteral("PERIODES.DB"));
        periods.open();
        // FIRMA stands at period 13, so this is the record the run would take its dates from. With
        // it gone, FIRMA's own dates remain: 2025/02/01 to 2025/02/28.
        ASSERT_TRUE(periods.locate({QStringLiteral("Periodenr")}, {13}));
        periods.deleteRecord();
    }
    const yearend::Shown shown = yearend::runYearEnd(ui, open, QStringLiteral("LONE2025"), AllYes);
    // The second question sits at index 2, after the form's line and the first question; without
    // this check a shorter transcript would be indexed past its end.
    ASSERT_GE(shown.lines.size(), 3);
    EXPECT_EQ(shown.lines[2],
              QStringLiteral("warning: Your next pay period will be from 2025/02/01 to 2025/02/28. If "
                             "not so, first correct or update the last period. Proceed with Year "
                             "End? -> Yes"));
    EXPECT_EQ(shown.lines.mid(4), Done);
    const QString next = open.next();
    // The dates shown in the question must be the ones written, both to the new PERIODES record
    // and to the new FIRMA.
    EXPECT_EQ(
        yearend::fieldOfFirst(next, QStringLiteral("PERIODES.DB"), QStringLiteral("Begindatum")).toDate(),
        QDate(2025, 2, 1));
    EXPECT_EQ(
        yearend::fieldOfFirst(next, QStringLiteral("PERIODES.DB"), QStringLiteral("Einddatum")).toDate(),
        QDate(2025, 2, 28));
    EXPECT_EQ(yearend::fieldOfFirst(next, QStringLiteral("FIRMA.DB"), QStringLiteral("EPerDatum")).toDate(),
              QDate(2025, 2, 28));
}

TEST(YearEndRunTest, NoToAnyQuestionCopiesNothingAndLeavesThePayrollOpen)
{
    struct Case
    {
        QList<Answer> answers;
        // The first Yes already writes period 13's dates to FIRMA, before the second question
        // shows them, and a later No does not take that back. So only a No to the first question
        // leaves 2025/02/01; the other two cases end with 2025/03/01.
        QDate companyBegin; // FIRMA's BPerDatum afterwards
    } cases[] = {{{Answer::No}, QDate(2025, 2, 1)},
                 {{Answer::Yes, Answer::No}, QDate(2025, 3, 1)},
                 {{Answer::Yes, Answer::Yes, Answer::No}, QDate(2025, 3, 1)}};
    for (const Case &c : cases) {
        ScriptedUi ui;
        yearend::YearEndPayroll open;
        const QStringList before = yearend::homeEntries(open.home());
        for (Answer a : c.answers)
            ui.answer(a);
        // The button's handler is called on a dialog that was never run through Execute, so the
        // transcript has no form line and its length equals the number of answers.
        TJaarafsDlg dlg(open.main.get());
        dlg.Edit2->setText(QStringLiteral("LONE2025"));
        dlg.BitBtn1Click();
        EXPECT_EQ(ui.lines().size(), c.answers.size()) << ui.lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(ui.lines().last().endsWith(QStringLiteral("-> No")));
        EXPECT_EQ(ui.problems(), QStringList());
        EXPECT_FALSE(data::shellState.JaarAfsluit);
        EXPECT_TRUE(open.isOpen());
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(yearend::homeEntries(open.home()), before);
        // The error log is not created until the last question has been answered with Yes.
        EXPECT_FALSE(QFileInfo::exists(open.file(QStringLiteral("Foute.txt"))));
        EXPECT_EQ(
            yearend::fieldOfFirst(open.folder(), QStringLiteral("FIRMA.DB"), QStringLiteral("BPerDatum"))
                .toDate(),
            c.companyBegin);
        EXPECT_FALSE(open.data->Tablemagt.active());
        EXPECT_FALSE(open.data->Table6.active());
    }
}

// Foute.txt names the tables that could not be opened, as the procedure spells their paths;
// tables and files that are copied only when present, and companion files, never appear in it.
TEST(YearEndRunTest, TheErrorLogNamesOnlyTablesThatCouldNotBeOpened)
{
    // One way of disturbing the old folder, with what the run must make of it. arrange works on a
    // fresh payroll before the run, and check compares the two folders after it.
    struct Case
    {
        const char *what;
        std::function<void(yearend::YearEndPayroll &)> arrange;
        QStringList logged;                                          // file names, joined to the old folder
        std::function<void(const QString &, const QString &)> check; // old folder, new folder
    };
    // A layout with a single field is enough: the test needs one record that it can find again in
    // the new year.
    const auto tydLayout = [] {
        platform::db::TableLayout l;
        l.fileName = QStringLiteral("Tyddata.db");
        l.fields = {*platform::db::parseFieldType(QStringLiteral("KlokNr"), QStringLiteral("S"))};
        return l;
    };
    const Case cases[] = {
        {"REKON.DB missing; an optional table with companions present, a companion without its table",
         [&](yearend::YearEndPayroll &p) {
             platform::db::TableFiles::remove(p.folder(), QStringLiteral("REKON.DB"));
             platform::db::TableFiles::create(p.folder(), tydLayout());
             yearend::addRow(p.folder(), QStringLiteral("Tyddata.db"), {{"KlokNr", 7}});
             // The case of this name and of aanstel.xg1 below differs on purpose from the names
             // checked afterwards. Companions have to be found whatever their case, and they
             // arrive under the table's own spelling: TYDDATA.PX as Tyddata.px, aanstel.xg1 as
             // AANSTEL.XG1.
             p.write(QStringLiteral("TYDDATA.PX"), "index");
             // Companions follow their table: with no Tydweek.db in the folder, this file must
             // stay behind, and without an entry in the log.
             p.write(QStringLiteral("Tydweek.px"), "a companion without its table");
             p.write(QStringLiteral("aanstel.xg1"), "secondary index");
         },
         {QStringLiteral("REKON.DB")},
         [](const QString &old, const QString &next) {
             EXPECT_FALSE(QFileInfo::exists(next + QStringLiteral("/REKON.DB")));
             EXPECT_EQ(rowsOf(next, QStringLiteral("Tyddata.db")), rowsOf(old, QStringLiteral("Tyddata.db")));
             EXPECT_EQ(testsupport::readFile(next + QStringLiteral("/Tyddata.px")), QByteArray("index"));
             EXPECT_EQ(testsupport::readFile(next + QStringLiteral("/AANSTEL.XG1")),
                       QByteArray("secondary index"));
             EXPECT_FALSE(QFileInfo::exists(next + QStringLiteral("/Tydweek.px")));
         }},
        {"KOEVERT.DB a folder",
         [](yearend::YearEndPayroll &p) {
             platform::db::TableFiles::remove(p.folder(), QStringLiteral("KOEVERT.DB"));
             // An entry of the right name exists, but a folder cannot be opened as a file, so it
             // is logged just like an absent table and nothing of that name is made in the new
             // year.
             QDir(p.folder()).mkdir(QStringLiteral("KOEVERT.DB"));
         },
         {QStringLiteral("KOEVERT.DB")},
         [](const QString &, const QString &next) {
             EXPECT_FALSE(QFileInfo::exists(next + QStringLiteral("/KOEVERT.DB")));
         }},
        {"KOEVERT.DB not one of our tables; optional tables absent",
         [](yearend::YearEndPayroll &p) {
             platform::db::TableFiles::remove(p.folder(), QStringLiteral("KOEVERT.DB"));
             // The file can be opened, so it is not logged, although its content is no table. It
             // is copied byte for byte, which shows that the copying step does not depend on
             // reading records from this one.
             p.write(QStringLiteral("KOEVERT.DB"), "Paradox bytes, not ours");
             platform::db::TableFiles::remove(p.folder(), QStringLiteral("UI19_schedule.db"));
             platform::db::TableFiles::remove(p.folder(), QStringLiteral("Name.DB"));
         },
         {},
         [](const QString &old, const QString &next) {
             EXPECT_EQ(testsupport::readFile(next + QStringLiteral("/KOEVERT.DB")),
                       QByteArray("Paradox bytes, not ours"));
             for (const char *name :
                  {"Tyddata.db", "Tydweek.db", "UI19_schedule.db", "Opsies.DB", "Name.DB", "skofte.DB"}) {
                 // Checks the arrangement itself: the new year's lack of these tables says
                 // something about optional tables only if the old folder lacks them too. The
                 // search ignores case, so a differently spelled file would not slip past.
                 EXPECT_TRUE(platform::core::findEntryNoCase(old, QString::fromLatin1(name)).isEmpty())
                     << name;
                 EXPECT_TRUE(platform::core::findEntryNoCase(next, QString::fromLatin1(name)).isEmpty())
                     << name;
             }
         }},
    };
    for (const Case &c : cases) {
        ScriptedUi ui;
        yearend::YearEndPayroll open;
        c.arrange(open);
        const yearend::Shown shown = yearend::runYearEnd(ui, open, QStringLiteral("LONE2025"), AllYes);
        EXPECT_EQ(shown.lines.mid(4), Done) << c.what;
        QStringList paths;
        // The log holds full paths, in the order given here. For the last case the list is empty,
        // and so is the expected log.
        for (const QString &name : c.logged)
            paths << joinPath(open.folder(), name);
        EXPECT_EQ(testsupport::readFile(open.file(QStringLiteral("Foute.txt"))),
                  platform::core::encodeLines(paths))
            << c.what;
        // The dialog's list must repeat the log, entry for entry.
        EXPECT_EQ(shown.filesNotInUse, paths) << c.what;
        c.check(open.folder(), open.next());
    }
}

// Step 13 appends the old ledger: a ledger that is not one of our tables stops the run there.
TEST(YearEndRunTest, AFailureMidwayShowsTheErrorAndLeavesNoNewYearBehind)
{
    ScriptedUi ui;
    yearend::YearEndPayroll open;
    platform::db::TableFiles::remove(open.folder(), QStringLiteral("SKULD2.DB"));
    // A foreign KOEVERT.DB is merely copied, but the ledger's records have to be read to be
    // appended, so the same kind of content stops the run here.
    open.write(QStringLiteral("SKULD2.DB"), "not a table");
    const QStringList before = yearend::homeEntries(open.home());

    const yearend::Shown shown = yearend::runYearEnd(ui, open, QStringLiteral("LONE2025"), AllYes);
    // The form, three questions and one error: the closing messages must not follow a failure. It
    // is an ASSERT because the lines below index up to 4.
    ASSERT_EQ(shown.lines.size(), 5) << shown.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(shown.lines.first(4), (QStringList{Form, Questions[0], Questions[1], Questions[2]}));
    EXPECT_TRUE(shown.lines[4].startsWith(QStringLiteral("error: "))) << shown.lines[4].toStdString();
    EXPECT_TRUE(shown.lines[4].contains(QStringLiteral("SKULD2"))) << shown.lines[4].toStdString();
    // This listing includes hidden entries, so it would also show a half-built folder that had not
    // been renamed yet.
    EXPECT_EQ(yearend::homeEntries(open.home()), before);
    // By the time the copying fails, the payroll has already been closed and the flag set; the
    // failure does not reopen it.
    EXPECT_TRUE(data::shellState.JaarAfsluit);
    EXPECT_FALSE(open.isOpen());
}

// A workstation that died writing a table left its rollback journal beside it: the new year
// receives the table as it last stood complete, and no journal.
TEST(YearEndRunTest, ATableWithAnInterruptedWriteArrivesAsItsLastCommittedState)
{
    ScriptedUi ui;
    yearend::YearEndPayroll open;
    // Read before the worker touches the table, as the state that has to arrive.
    const QList<QStringList> committed = rowsOf(open.folder(), QStringLiteral("LEAVE.DB"));
    QProcess worker;
    worker.start(QDir(testsupport::binDir()).filePath(QStringLiteral("yearend_worker")),
                 {QStringLiteral("crash"), open.folder(), QStringLiteral("LEAVE.DB"),
                  QStringLiteral("VerlofRede"), QStringLiteral("half written")});
    ASSERT_TRUE(worker.waitForFinished(30000));
    // The worker must die in the middle of its write. A normal exit would mean that it ended in an
    // orderly way and there is no interrupted write to test.
    ASSERT_EQ(worker.exitStatus(), QProcess::CrashExit) << worker.readAllStandardError().toStdString();
    // Confirms the starting point: without a journal left beside the table, the comparison below
    // would prove nothing about recovery.
    ASSERT_EQ(journalsIn(open.folder()), QStringList{QStringLiteral("LEAVE.DB-journal")});

    const yearend::Shown shown = yearend::runYearEnd(ui, open, QStringLiteral("LONE2025"), AllYes);
    EXPECT_EQ(shown.lines.mid(4), Done);
    // SQLite keeps the old pages in the journal until a write is committed, so a copy of the table
    // file taken without regard to it could carry "half written" pages along. Equal rows show that
    // the write was rolled back first.
    EXPECT_EQ(rowsOf(open.next(), QStringLiteral("LEAVE.DB")), committed);
    EXPECT_EQ(journalsIn(open.next()), QStringList());
}

// A power cut after the rename must never leave a new year of empty or missing files.
TEST(YearEndRunTest, TheNewYearIsSyncedBeforeItIsRenamedIntoPlace)
{
    yearend::YearEndPayroll open;
    // Links in the path are resolved, because the logged paths are matched against this one as
    // plain text.
    const QString home = QFileInfo(open.home()).canonicalFilePath();
    testsupport::SyncLog log;
    {
        // Drives the steps without the dialog, in the order they depend on: the hidden folder is
        // made, filled, reset to the given period, and moved to its final name by finish().
        shell::YearEnd run(open.home(), open.name(), QStringLiteral("LONE2025"));
        ASSERT_TRUE(run.makeFolder());
        // Takes the place of Foute.txt in memory, so the log adds no file to the folders.
        QBuffer errorLog;
        errorLog.open(QIODevice::WriteOnly);
        run.copyFiles(errorLog);
        run.resetNewYear({QDate(2025, 3, 1), QDate(2025, 3, 31)});
        run.finish();
    }
    const QStringList synced = log.paths();
    QString hidden;
    // The folder's name ends in a part that is not known in advance, so it is recovered from a
    // logged path. With home "/tmp/x", which has two slashes, sections 0 to 3 of
    // "/tmp/x/.LONE2025.new-ab/FIRMA.DB" give "/tmp/x/.LONE2025.new-ab".
    for (const QString &path : synced)
        if (path.startsWith(home + QStringLiteral("/.LONE2025.new-")))
            hidden = path.section(QLatin1Char('/'), 0, home.count(QLatin1Char('/')) + 1);
    ASSERT_FALSE(hidden.isEmpty()) << "no file of the new year was synced";
    // The last sync counts, since an entry added after an earlier one would not be covered by it.
    // If the folder was never synced, this is -1 and the next check fails.
    const qsizetype folderSynced = synced.lastIndexOf(hidden);
    EXPECT_GE(folderSynced, 0) << "the folder's entries were not synced before the rename";
    const QStringList files = QDir(open.next()).entryList(QDir::Files | QDir::Hidden);
    // Keeps the loop from passing on an empty or nearly empty folder.
    ASSERT_GT(files.size(), 50);
    for (const QString &file : files) {
        if (file.endsWith(QStringLiteral("-lock")))
            continue; // the engine's empty lock files hold nothing to lose
        // The files are listed under their final folder but were synced under the hidden one, so
        // the path is put together from the hidden name.
        const qsizetype at = synced.lastIndexOf(hidden + QLatin1Char('/') + file);
        EXPECT_GE(at, 0) << file.toStdString() << " was not synced before the rename";
        // Content first, then the folder that names it: each file's last sync has to come before
        // the folder's last.
        EXPECT_LT(at, folderSynced) << file.toStdString();
    }
    // The rename changes the home folder's own entries, so home must be synced after the new
    // folder for the new name to survive a power cut.
    EXPECT_GT(synced.lastIndexOf(home), folderSynced);
}
