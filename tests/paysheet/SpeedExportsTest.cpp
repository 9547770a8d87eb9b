// The six CSV exports of the speed entry: the records shown in the screen's order, the house CSV
// rules, the file replaced whole, opened in the spreadsheet program.

#include "PaySheetFixture.h"
#include "SpeedFileDialogueRecorder.h"

#include "paysheet/logic/SpeedExports.h"

#include "platform/core/RegionalSettings.h"
#include "platform/db/Filter.h"
#include "platform/sheet/Workbook.h"
#include "support/GoldenFile.h"
#include "support/UnwritableFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using paysheet::SpeedExport;
using platform::core::RegionalSettings;
using platform::db::where;

namespace {

// The screen-order test loops over this list, so an export left out of it is not run there; the
// golden-file test names its own two.
const SpeedExport kAll[] = {SpeedExport::Quantities, SpeedExport::Tariffs, SpeedExport::Earnings,
                            SpeedExport::Deductions, SpeedExport::Summary, SpeedExport::Leave};

// Gives the grid titles T1, T2 and so on, as many as the format's titleCount(). A numbered title
// cannot be mistaken for a fixed header, and it shows which grid column it came from: with a
// titleCount() of 3 the list is T1, T2, T3.
QStringList titles(SpeedExport which)
{
    QStringList t;
    for (int k = 1; k <= paysheet::speedExportFormat(which).titleCount(); ++k)
        t << QStringLiteral("T%1").arg(k);
    return t;
}

// The cells of each row as Python's csv module reads the file (Windows-1252).
QList<int> pythonCellCounts(const QString &path)
{
    QProcess python;
    // A second, independent reader does the counting, so a comma left unquoted shows up as one
    // cell too many. The -I switch keeps Python from picking up environment settings and user
    // packages.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-I"), QStringLiteral("-c"),
                  QStringLiteral("import csv, sys\n"
                                 "with open(sys.argv[1], encoding='cp1252', newline='') as f:\n"
                                 "    print(' '.join(str(len(r)) for r in csv.reader(f)))\n"),
                  path});
    // Python not starting, running past 30 seconds or ending with an error gives an empty list,
    // which matches no expected list of counts, so the test fails and does not pass unnoticed.
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return {};
    QList<int> counts;
    // The script prints one number per row on one line, so "1 15 15 15 15" becomes five counts.
    for (const QByteArray &n : python.readAllStandardOutput().trimmed().split(' '))
        counts << n.toInt();
    return counts;
}

} // namespace

// Runs the exports straight on the data module's tables, without the screen. A test adds its
// employees, calls openWithMaster(), sets an index or filter if it needs one, and then calls
// run(); what the export says is collected in dialogue, and what it opens in ui.
class SpeedExports : public PaySheetTest
{
protected:
    void SetUp() override
    {
        PaySheetTest::SetUp();
        // The settings are shared by the whole process, so the old ones are kept for TearDown. A
        // decimal comma is set on purpose: a number written by the regional settings would come
        // out as 1,5 and split into two cells.
        savedRegional = RegionalSettings::current();
        RegionalSettings comma;
        comma.decimalSeparator = QLatin1Char(',');
        RegionalSettings::setCurrent(comma);
    }
    void TearDown() override
    {
        RegionalSettings::setCurrent(savedRegional);
        PaySheetTest::TearDown();
    }

    // Call this after addEmployee. It leaves the pay sheet in number order on its first record; a
    // test that wants another order sets its index afterwards, as this one would replace it.
    void openWithMaster()
    {
        openTables();
        dm->linkEmployeeMasterToPaySheet();
        paySheet().setIndexName(QStringLiteral("Numeries"));
        paySheet().first();
    }

    platform::db::Dataset &paySheet() { return dm->Table16; }

    // The pay sheet goes in as it stands, with its current index, filter and record, so whatever a
    // test sets on it beforehand decides what is exported.
    bool run(SpeedExport which, const QStringList &gridTitles)
    {
        return paysheet::runSpeedExport(which, payroll, paySheet(), &dm->Table12, gridTitles, dialogue);
    }
    bool run(SpeedExport which) { return run(which, titles(which)); }

    QString exported(SpeedExport which) const
    {
        return payrollFile(paysheet::speedExportFormat(which).fileName);
    }

    RegionalSettings savedRegional;
    RecordingDialogue dialogue;
};

TEST_F(SpeedExports, TariffsAndQuantitiesAsTheGoldenFiles)
{
    // The comma in this name forces the writer to quote the cell; unquoted, the row would have one
    // cell more than the header.
    addEmployee(1, QStringLiteral("Smith, John"),
                {{QStringLiteral("Volgnr"), 1},
                 {QStringLiteral("Tarief1"), 55.5},
                 {QStringLiteral("Tarief2"), 83.25},
                 {QStringLiteral("Hoev1"), 7.5},
                 {QStringLiteral("Hoev2"), 2.0},
                 {QStringLiteral("UreGewerk"), 40.0},
                 {QStringLiteral("UreOpgehoop"), 160.0}},
                true, {{QStringLiteral("ID nommer"), QStringLiteral("8001015009087")}});
    // The ê is one byte in Windows-1252 and two in UTF-8, so the comparison with the golden file
    // also checks the encoding.
    addEmployee(2, QStringLiteral("Genêt Botha"),
                {{QStringLiteral("Volgnr"), 2},
                 {QStringLiteral("Tarief1"), 60.0},
                 {QStringLiteral("Hoev1"), 0.25},
                 {QStringLiteral("Betaal"), QStringLiteral("Betaal nie")}},
                true, {{QStringLiteral("ID nommer"), QStringLiteral("7502025008081")}});
    addEmployee(3, QStringLiteral("Jones"),
                {{QStringLiteral("Volgnr"), 3},
                 {QStringLiteral("Tarief1"), 1250.75},
                 {QStringLiteral("Hoev1"), 12.0},
                 {QStringLiteral("UreOpgehoop"), 8.5}},
                false);
    openWithMaster();
    // Ten line titles. The four empty ones must still take up their cells so that "Piece" stays
    // tenth, and "Sunday, holiday" needs quotes in the header line.
    const QStringList lines{QStringLiteral("Basic"),
                            QStringLiteral("Overtime"),
                            QStringLiteral("Sunday, holiday"),
                            QStringLiteral("Bonus"),
                            QStringLiteral("Night"),
                            QString(),
                            QString(),
                            QString(),
                            QString(),
                            QStringLiteral("Piece")};
    const struct
    {
        SpeedExport which;
        QStringList titles;
        const char *golden;
        // Tariffs has number, increment, name, ten lines, Betaal and ID number: 3 + 10 + 2 = 15.
        // Quantities has number, name, ten lines and two hour columns: 2 + 10 + 2 = 14.
        int cells;
    } cases[] = {
        {SpeedExport::Tariffs, lines + QStringList{QStringLiteral("Betaal")}, "paysheet/Tariffs.csv", 15},
        {SpeedExport::Quantities,
         lines + QStringList{QStringLiteral("ETI Hrs"), QStringLiteral("Hrs accum.")},
         "paysheet/Hoeveelhede.csv", 14},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.golden);
        // The dialogue is emptied for each case, while ui is left to collect both, so that the
        // check after the loop sees the two files opened in order.
        dialogue.lines.clear();
        ASSERT_TRUE(run(c.which, c.titles));
        const QString path = exported(c.which);
        EXPECT_TRUE(testsupport::matchesGolden(testsupport::readFile(path), QString::fromUtf8(c.golden)));
        // Five rows: the title alone in one cell, the header, and three employees.
        EXPECT_EQ(pythonCellCounts(path), (QList<int>{1, c.cells, c.cells, c.cells, c.cells}));
        EXPECT_EQ(dialogue.lines, QStringList{QStringLiteral("Filename: ") + QFileInfo(path).fileName()});
    }
    EXPECT_EQ(ui.lines(), (QStringList{QStringLiteral("open ") + exported(SpeedExport::Tariffs),
                                       QStringLiteral("open ") + exported(SpeedExport::Quantities)}));
}

TEST_F(SpeedExports, EachExportHoldsTheRecordsShownInTheScreensOrder)
{
    // "Betaal nie" for 2, 4 and 5; alphabetically 5, 2, 4.
    const struct
    {
        int nommer;
        const char *naam;
        const char *betaal;
    } employees[] = {{1, "Adams", "Betaal"},
                     {2, "Botha", "Betaal nie"},
                     {3, "Cronje", "Betaal"},
                     {4, "Du Toit", "Betaal nie"},
                     {5, "Abrahams", "Betaal nie"}};
    for (const auto &e : employees)
        addEmployee(
            e.nommer, QString::fromUtf8(e.naam),
            {{QStringLiteral("Betaal"), QString::fromUtf8(e.betaal)}, {QStringLiteral("Hoev1"), 1.5}});
    openWithMaster();
    // By name the five are Abrahams, Adams, Botha, Cronje, Du Toit; the filter then leaves 5, 2,
    // 4. Number order would give 2, 4, 5, so the index in use shows in the result.
    paySheet().setIndexName(QStringLiteral("Alfabeties"));
    paySheet().setFilter(where(QStringLiteral("Betaal")) == QStringLiteral("Betaal nie"));
    paySheet().setFiltered(true);
    paySheet().first();
    // Botha is the middle one of the three shown. An export that left the pay sheet on its first
    // or last record would end on 5 or 4, not on 2.
    paySheet().next(); // on Botha
    for (SpeedExport which : kAll) {
        const paysheet::SpeedExportFormat &format = paysheet::speedExportFormat(which);
        SCOPED_TRACE(format.fileName.toStdString());
        ASSERT_TRUE(run(which));
        const platform::sheet::Sheet sheet = platform::sheet::openWorkbook(exported(which));
        EXPECT_EQ(sheet.cell(1, 1).text, format.title);
        EXPECT_EQ(sheet.cell(2, 1).text, QStringLiteral("Number"));
        // An empty entry in the format's headers is filled from the grid titles, so if the last
        // header is empty the last T title is expected there.
        EXPECT_EQ(sheet.cell(2, int(format.headers.size())).text,
                  format.headers.last().isEmpty() ? titles(which).last() : format.headers.last());
        // Title, header and the three filtered records.
        EXPECT_EQ(sheet.rowCount(), 5);
        QList<int> numbers;
        for (int row = 3; row <= sheet.rowCount(); ++row)
            numbers << int(sheet.cell(row, 1).number);
        EXPECT_EQ(numbers, (QList<int>{5, 2, 4}));
        // indexOf counts from 0 and the sheet's columns from 1, hence the added 1.
        EXPECT_EQ(sheet.cell(3, int(format.headers.indexOf(QStringLiteral("Name"))) + 1).text,
                  QStringLiteral("Abrahams"));
        EXPECT_EQ(paySheet().fieldByName(QStringLiteral("Nommer")).asInteger(), 2) << "back on its record";
    }
    // Quantities, summary: Hoev1 under a comma separator; the summary's "NO" is the sequence
    // number, empty here.
    EXPECT_TRUE(testsupport::readFile(exported(SpeedExport::Quantities)).contains("\r\n5,Abrahams,1.5,"));
    // The columns run Number, Name, NO, Tariff, Qty. No tariff was given either, so two empty
    // cells stand before 1.5.
    EXPECT_TRUE(testsupport::readFile(exported(SpeedExport::Summary)).contains("\r\n5,Abrahams,,,1.5,"));
}

TEST_F(SpeedExports, ASecondExportReplacesTheFile)
{
    addEmployee(1, QStringLiteral("Adams"), {{QStringLiteral("Hoev1"), 1.0}});
    addEmployee(2, QStringLiteral("Botha"), {{QStringLiteral("Hoev1"), 2.0}});
    openWithMaster();
    ASSERT_TRUE(run(SpeedExport::Quantities));
    // The value changes between the two runs, so a first file left in place would still show 1 and
    // fail below.
    paySheet().edit();
    paySheet().fieldByName(QStringLiteral("Hoev1")).setAsFloat(9.25);
    paySheet().post();
    ASSERT_TRUE(run(SpeedExport::Quantities));
    const QList<QByteArray> lines = testsupport::readFile(exported(SpeedExport::Quantities)).split('\n');
    ASSERT_EQ(lines.size(), 5); // four lines and the empty text after the last line end
    EXPECT_TRUE(lines[2].startsWith("1,Adams,9.25,")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith("2,Botha,2,")) << lines[3].toStdString();
    // The pattern finds names that start with a dot, which a plain listing leaves out.
    EXPECT_TRUE(QDir(payroll).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden).isEmpty())
        << "no temporary file left";
}

TEST_F(SpeedExports, AReadOnlyFileIsKeptAndAMissingSpreadsheetProgramIsSaid)
{
    addEmployee(1, QStringLiteral("Adams"));
    openWithMaster();

    // A file marked read-only is kept as it is.
    const QString held = exported(SpeedExport::Deductions);
    testsupport::writeFile(held, "held");
    // On Unix-like systems a file can be replaced by renaming another over it even when it is
    // read-only, as only the folder's permission counts. The folder stays writable here, so this
    // case differs from the read-only folder in the next test.
    QFile::setPermissions(held, QFile::ReadOwner);
    EXPECT_FALSE(run(SpeedExport::Deductions));
    QFile::setPermissions(held, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(testsupport::readFile(held), QByteArray("held"));
    ASSERT_EQ(dialogue.lines.size(), 1);
    EXPECT_TRUE(dialogue.lines[0].startsWith(QStringLiteral("error: "))) << dialogue.lines[0].toStdString();
    EXPECT_TRUE(dialogue.lines[0].contains(QStringLiteral("Deductions.csv")));
    EXPECT_EQ(ui.lines(), QStringList{}) << "nothing opened";

    // No spreadsheet program: the file is written and kept, the reason shown, no file name.
    dialogue.lines.clear();
    // Only the opening fails, so run() still returns true: its result tells whether the file was
    // written.
    ui.failLaunches(QStringLiteral("No program for CSV files"));
    EXPECT_TRUE(run(SpeedExport::Leave));
    EXPECT_TRUE(QFile::exists(exported(SpeedExport::Leave)));
    EXPECT_EQ(dialogue.lines, QStringList{QStringLiteral("error: No program for CSV files")});
}

TEST_F(SpeedExports, AReadOnlyPayrollFolderGivesTheErrorNoFileAndOpensNothing)
{
    addEmployee(1, QStringLiteral("Adams"));
    openWithMaster();
    {
        // The folder is unwritable only within this block; the guard ends before the checks look
        // into the folder.
        testsupport::UnwritableFolder readOnly(payroll);
        if (!readOnly.ok())
            GTEST_SKIP() << "this file system cannot make a folder unwritable for root";
        EXPECT_FALSE(run(SpeedExport::Earnings));
    }
    EXPECT_FALSE(QFile::exists(exported(SpeedExport::Earnings)));
    // ASSERT stops the test here if there is no line, as the next checks read the first one.
    ASSERT_EQ(dialogue.lines.size(), 1);
    EXPECT_TRUE(dialogue.lines[0].startsWith(QStringLiteral("error: "))) << dialogue.lines[0].toStdString();
    EXPECT_TRUE(dialogue.lines[0].contains(QStringLiteral("Earnings.csv")));
    EXPECT_EQ(ui.lines(), QStringList{}) << "nothing opened";
}
