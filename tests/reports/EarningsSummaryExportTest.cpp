// The summary of earnings of the Excel export window: PaySummary.dat and the workbook against
// hand-written descriptions, the records that count, a second export, the progress, and failures
// that leave no workbook and the earlier PaySummary.dat as it was.

#include "ExcelExportFixture.h"

#include "data/logic/Unitdata.h"

#include "platform/db/Table.h"

#include "platform/sheet/Workbook.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Window.h"
#include "platform_sheet/SheetTestSupport.h"
#include "support/FileSizeLimit.h"
#include "support/GoldenFile.h"
#include "support/RenameFault.h"
#include "support/QtPrint.h"
#include "support/TestSupport.h"
#include "support/UnwritableFolder.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QJsonDocument>
#include <QLabel>
#include <QRegularExpression>

using reports::testing::ExcelExportFixture;
using reports::testing::Painted;
using reports::testing::PaintRecorder;

namespace {

// Reads the literal as UTF-8, which names such as "Müller K" in the golden history depend on.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// The name the first export gives its workbook; a further export to the same folder adds " (2)"
// before the extension.
const QString summaryFile = text("Summary of Earnings.xlsx");

// The spelling counts where the file system tells upper case from lower: a PAYSUMMARY.DAT in the
// same folder is then not found under this path.
QString paySummaryPath(const ExcelExportFixture &x)
{
    return QDir(x.f.open.folder()).filePath(text("PaySummary.dat"));
}

// The bytes of a hand-written hex description (tests/fixtures/reports/*.hex): per line an offset,
// a size and the bytes in hex, "00*N" a run of N zero bytes, "#" to the line's end a comment.
// Each offset must be where the bytes before it end and each size the number of bytes given.
QByteArray assembleHex(const QString &relative)
{
    // Offset and size are decimal, the bytes hexadecimal. A line "0 4 00*3 41" says that nothing
    // stands before it and gives the four bytes 00 00 00 41, so the next line must start with
    // offset 4. A line that breaks a rule reports a failure and returns an empty array;
    // ADD_FAILURE is used since gtest's ASSERT macros cannot stand in a function that returns a
    // value.
    QByteArray bytes;
    const QStringList lines =
        QString::fromUtf8(testsupport::readFile(testsupport::fixturePath(relative))).split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        // What follows the first "#" is cut off before the split, so a line with nothing but a
        // comment counts as blank and needs no offset.
        const QString line = lines[n].section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList tokens = line.split(QRegularExpression(text("\\s+")));
        bool offsetOk = false, sizeOk = false;
        // value() gives an empty string for a token that is not there, so a line without an offset
        // or a size fails the number check and does not read past the list.
        const int offset = tokens.value(0).toInt(&offsetOk);
        const int size = tokens.value(1).toInt(&sizeOk);
        if (!offsetOk || !sizeOk || offset != bytes.size()) {
            ADD_FAILURE() << relative.toStdString() << " line " << n + 1 << ": offset " << offset
                          << " where the bytes before end at " << bytes.size();
            return {};
        }
        const qsizetype before = bytes.size();
        for (const QString &token : tokens.mid(2)) {
            bool ok = false;
            // A run such as "00*12" adds twelve zero bytes; its count is decimal, and the byte
            // before the star has to be written "00".
            if (token.contains(QLatin1Char('*'))) {
                const int run = token.section(QLatin1Char('*'), 1).toInt(&ok);
                ok = ok && token.section(QLatin1Char('*'), 0, 0) == text("00");
                bytes.append(run, '\0');
            } else {
                const int value = token.toInt(&ok, 16);
                // toInt would also take "F" or "041", so the length is checked to hold each byte
                // to two characters.
                ok = ok && token.size() == 2;
                bytes.append(char(value));
            }
            if (!ok) {
                ADD_FAILURE() << relative.toStdString() << " line " << n + 1 << ": \"" << token.toStdString()
                              << "\" is no byte";
                return {};
            }
        }
        // Compares what this line added with the size it states, so a byte left out is reported at
        // its own line and not as a shifted offset further on.
        if (bytes.size() - before != size) {
            ADD_FAILURE() << relative.toStdString() << " line " << n + 1 << ": " << bytes.size() - before
                          << " bytes for a size of " << size;
            return {};
        }
    }
    return bytes;
}

using Values = QList<std::pair<QString, QVariant>>;

// Adds the two fields that make a record count as paid and give it a name; a record without
// "Betaal" in this exact spelling adds nothing to the summary. The list is taken by value, so the
// caller's own stays as it was.
Values paid(const char *name, Values more = {})
{
    more.prepend({text("Naam"), text(name)});
    more.prepend({text("Betaal"), text("Betaal")});
    return more;
}

// The golden case: employee 2 paid in periods 1 to 3 (the last written first, so the name is the
// latest period's by the index and not by the order written), not paid in period 5; employee 5
// paid in period 4; employee 4 paid only in period 14.
void addGoldenHistory(ExcelExportFixture &x)
{
    // The fixture's constructor has put history of its own in this table, and those records would
    // otherwise count in the totals and in the size of the file.
    x.clearTable(text("BSTAAT1.DB"));
    x.addHistory(
        3, 2,
        paid("Botha JA", {{text("Hoev1"), 8.33333}, {text("Bedr1"), 1041.67}, {text("UreGewerk"), 9.25}}));
    for (int period : {1, 2})
        x.addHistory(
            period, 2,
            paid("Botha J", {{text("Hoev1"), 8.0}, {text("Bedr1"), 1000.0}, {text("UreGewerk"), 9.0}}));
    x.addHistory(4, 5, paid("Müller K", {{text("Bedr3"), 250.50}}));
    // Unpaid, with 100 hours against the 8 or so of the paid periods, so counting it would change
    // employee 2's total plainly.
    x.addHistory(
        5, 2,
        {{text("Betaal"), text("Betaal nie")}, {text("Naam"), text("Botha J")}, {text("Hoev1"), 100.0}});
    x.addHistory(14, 4, paid("Nel P", {{text("Bedr1"), 900.0}}));
}

// Gives an empty object when the text is not valid JSON, since a failed parse yields a null
// document.
QJsonObject description(const char *name)
{
    return QJsonDocument::fromJson(testsupport::readFile(testsupport::fixturePath(text(name)))).object();
}

// The employee numbers of rows 3 on, and what row 1 and 2 hold beside them.
struct Sheet
{
    // Counts the two rows above the employees as well, so a sheet with no employee still has 2.
    int rows = 0;
    QString periods; // E1
    QStringList numbers;
};

// Rows and columns count from 1, which makes cell (1, 5) E1. The numbers are taken down to the
// last row in use, so a gap between employees would show up as an empty text in the list.
Sheet readSheet(const QString &path)
{
    const platform::sheet::Sheet sheet = platform::sheet::openWorkbook(path);
    Sheet s{sheet.rowCount(), sheet.cell(1, 5).text, {}};
    for (int row = 3; row <= sheet.rowCount(); ++row)
        s.numbers << sheet.cell(row, 1).text;
    return s;
}

class EarningsSummaryExport : public ::testing::Test
{
protected:
    // Opens the window, runs one export in it and closes it again. A failed ASSERT in here leaves
    // this helper only, and the test that called it goes on to its own checks.
    void exportPeriods(int first, int last)
    {
        ASSERT_TRUE(x.runWindow(
            [&](TFormExcelExport &form) { ExcelExportFixture::exportSummary(form, first, last); }));
    }

    ExcelExportFixture x;
};

// The full comparison, byte for byte for the record file and cell by cell for the workbook; the
// tests after it vary one thing at a time and look at less.
TEST_F(EarningsSummaryExport, GoldenCaseWritesTheRecordFileAndTheSheet)
{
    addGoldenHistory(x);
    exportPeriods(1, 12);

    const QByteArray records = testsupport::readFile(paySummaryPath(x));
    // The highest employee number with a paid record is 5, and 5 x 223 = 1115. Numbers 1, 3 and 4
    // have no pay in periods 1 to 12 and get no row on the sheet, yet they take their place in the
    // file.
    EXPECT_EQ(records.size(), 1115) << "five records of 223 bytes";
    EXPECT_TRUE(testsupport::sameBytes(assembleHex(text("reports/paysummary.hex")), records));

    ASSERT_EQ(x.workbooks(), QStringList{summaryFile});
    EXPECT_EQ(reports::testing::differencesFromDescription(sheettest::dumpWorkbook(x.workbook(summaryFile)),
                                                           description("reports/earnings-summary.json")),
              QStringList{});
    // The window closes as rejected after a successful export too, so that line says nothing about
    // success; the opened workbook does.
    EXPECT_EQ(x.f.ui.lines(), (QStringList{text("form TFormExcelExport -> rejected"),
                                           text("open ") + x.workbook(summaryFile)}))
        << "no closing message";
}

TEST_F(EarningsSummaryExport, CountsThePaidRecordsOfTheRange)
{
    struct Case
    {
        const char *name;
        bool golden;     // the golden case's history first
        Values extraRow; // a further history record, when it names a period
        int first, last; // 0: not chosen
        QStringList numbers;
        int records; // of PaySummary.dat
    };
    // A record for a different name with an amount of 10. The payment text is passed through as
    // given, which lets a case try "betaal" in lower case.
    const auto row = [](int period, int number, const char *paidAs) {
        return Values{{text("Periode"), period},
                      {text("Nommer"), number},
                      {text("Betaal"), text(paidAs)},
                      {text("Naam"), text("Ander")},
                      {text("Bedr1"), 10.0}};
    };
    // The rows and the file follow different rules. A row needs a paid record within the chosen
    // periods and a name in the latest one, while the file runs to the highest number paid in any
    // period. So employee 9, paid in period 20, gets no row for 1 to 12 but brings the file to 9
    // records. A bound that is not chosen acts as 0: 0 to 3 still finds employee 2, and 1 to 0
    // finds nobody.
    const Case cases[] = {
        {"no paid record anywhere", false, row(1, 3, "Betaal nie"), 1, 12, {}, 0},
        {"a first period after the last", true, {}, 5, 3, {}, 5},
        {"the first period not chosen", true, {}, 0, 3, {text("2")}, 5},
        {"the last period not chosen", true, {}, 1, 0, {}, 5},
        {"one period", true, {}, 4, 4, {text("5")}, 5},
        {"\"betaal\" is not paid", true, row(2, 3, "betaal"), 1, 12, {text("2"), text("5")}, 5},
        {"a paid employee 0 is passed over", true, row(2, 0, "Betaal"), 1, 12, {text("2"), text("5")}, 5},
        {"a paid employee -1 is passed over", true, row(2, -1, "Betaal"), 1, 12, {text("2"), text("5")}, 5},
        {"the highest paid number sizes the file",
         true,
         row(20, 9, "Betaal"),
         1,
         12,
         {text("2"), text("5")},
         9},
        {"an unpaid higher number does not", true, row(2, 9, "Betaal nie"), 1, 12, {text("2"), text("5")}, 5},
        {"the latest record without a name gives no row",
         true,
         Values{{text("Periode"), 6}, {text("Nommer"), 5}, {text("Betaal"), text("Betaal")}},
         1,
         12,
         {text("2")},
         5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new payroll for each case, so the history added for one case cannot count in the next.
        ExcelExportFixture fresh;
        if (c.golden)
            addGoldenHistory(fresh);
        else
            fresh.clearTable(text("BSTAAT1.DB"));
        // An empty list means the case adds nothing to the history it starts from.
        if (!c.extraRow.isEmpty())
            fresh.f.addRow(text("BSTAAT1.DB"), c.extraRow);
        ASSERT_TRUE(fresh.runWindow(
            [&](TFormExcelExport &form) { ExcelExportFixture::exportSummary(form, c.first, c.last); }));
        // A workbook is expected even where nobody qualifies; it then holds just the two top rows.
        ASSERT_EQ(fresh.workbooks(), QStringList{summaryFile})
            << fresh.f.ui.lines().join(u'\n').toStdString();
        const Sheet sheet = readSheet(fresh.workbook(summaryFile));
        EXPECT_EQ(sheet.numbers, c.numbers);
        EXPECT_EQ(sheet.rows, 2 + c.numbers.size()) << "rows 1 and 2, then no gaps";
        // The heading repeats the bounds as they were set, so it reads 5 to 3 for a reversed range
        // and shows 0 for one that was not chosen.
        EXPECT_EQ(sheet.periods, QStringLiteral("Periodno from : %1 to : %2").arg(c.first).arg(c.last));
        const QFileInfo file(paySummaryPath(fresh));
        EXPECT_TRUE(file.exists());
        // From an empty file, when nobody was ever paid, to 9 x 223 = 2007 bytes. Existence is
        // checked separately above because the size of a missing file is 0 as well.
        EXPECT_EQ(file.size(), qint64(c.records) * 223);
    }
}

TEST_F(EarningsSummaryExport, ASecondExportRewritesTheFileFromZeroAndWritesASecondWorkbook)
{
    addGoldenHistory(x);
    // Both exports run in the same open window, so totals or a selection kept from the first would
    // show in the second.
    ASSERT_TRUE(x.runWindow([&](TFormExcelExport &form) {
        ExcelExportFixture::exportSummary(form, 1, 12);
        ExcelExportFixture::exportSummary(form, 1, 12);
    }));
    EXPECT_TRUE(testsupport::sameBytes(assembleHex(text("reports/paysummary.hex")),
                                       testsupport::readFile(paySummaryPath(x))))
        << "the same totals, not doubled";
    const QString second = text("Summary of Earnings (2).xlsx");
    // The list is sorted by name, and a space sorts before a point, which puts the "(2)" workbook
    // first.
    ASSERT_EQ(x.workbooks(), (QStringList{second, summaryFile}));
    const QJsonObject expected = description("reports/earnings-summary.json");
    for (const QString &name : {summaryFile, second})
        EXPECT_EQ(
            reports::testing::differencesFromDescription(sheettest::dumpWorkbook(x.workbook(name)), expected),
            QStringList{})
            << name.toStdString();
    // Picks the entries with "PaySummary" in their name, so a leftover named after the record file
    // would appear beside it.
    EXPECT_EQ(sheettest::entries(x.f.open.folder()).filter(text("PaySummary")),
              QStringList{text("PaySummary.dat")})
        << "no temporary file left";
}

TEST_F(EarningsSummaryExport, AnEarlierFileOfAnotherSpellingIsReplaced)
{
    addGoldenHistory(x);
    const QString other = QDir(x.f.open.folder()).filePath(text("PAYSUMMARY.DAT"));
    // Three records of filler, 669 bytes, against the 1115 the export writes, so an untouched or
    // partly overwritten file cannot match.
    testsupport::writeFile(other, QByteArray(3 * 223, 'x'));
    exportPeriods(1, 12);
    EXPECT_TRUE(
        testsupport::sameBytes(assembleHex(text("reports/paysummary.hex")), testsupport::readFile(other)));
    // Where the file system tells the two spellings apart, this shows that no second file was made
    // beside the old one.
    EXPECT_FALSE(QFileInfo::exists(paySummaryPath(x))) << "one file, under the name it had";
}

// The bar follows employee numbers and the label follows rows. The bar's maximum is 7, the highest
// paid number, and it jumps from 3 to 5 and from 5 to 7 over the employees without a row.
TEST_F(EarningsSummaryExport, TheBarStandsAtEachNumberWrittenAndTheLabelCyclesPerRow)
{
    x.clearTable(text("BSTAAT1.DB"));
    // Numbers 1 to 7; 4 and 6 have no paid record in the range.
    for (int number : {1, 2, 3, 5, 7})
        x.addHistory(1, number, paid("Werker", {{text("Bedr1"), 1.0}}));
    // Paid, but in period 20, outside the chosen 1 to 2, so this employee has no row either.
    x.addHistory(20, 6, paid("Buite"));
    std::vector<Painted> painted;
    ASSERT_TRUE(x.runWindow([&](TFormExcelExport &form) {
        ASSERT_TRUE(platform::ui::click(form, text("Button3")));
        // The steps of exportSummary are taken one by one, so that the recorder starts after the
        // choices are made and just before the click that exports.
        ExcelExportFixture::choose(*form.DBLookupComboBox1, 1);
        ExcelExportFixture::choose(*form.DBLookupComboBox2, 2);
        PaintRecorder recorder(form);
        ASSERT_TRUE(platform::ui::click(form, text("Button4")));
        // Copied out, as the recorder ends with this callback and the frames are examined after
        // the window has closed.
        painted = recorder.painted;
        EXPECT_FALSE(form.Panel1->isVisible());
    }));
    // The panel comes up with its own caption before the first row.
    std::erase_if(painted, [](const Painted &p) { return !p.progressShown; });
    // Removes frames from the front only: the fourth row's label is also "Exporting...", and
    // erasing by text throughout would lose that row.
    while (!painted.empty() && painted.front().label == text("Exporting..."))
        painted.erase(painted.begin());
    QStringList labels;
    QList<int> positions;
    for (const Painted &p : painted) {
        labels << p.label;
        positions << p.position;
        EXPECT_EQ(p.maximum, 7);
    }
    // Four texts in turn, then from the start again: employee 5 is the fourth row and has three
    // points, employee 7 the fifth and has none. Equal lists also mean one repaint for each row,
    // no more.
    EXPECT_EQ(labels, (QStringList{text("Exporting"), text("Exporting."), text("Exporting.."),
                                   text("Exporting..."), text("Exporting")}));
    EXPECT_EQ(positions, (QList<int>{1, 2, 3, 5, 7}));
    EXPECT_EQ(readSheet(x.workbook(summaryFile)).numbers,
              (QStringList{text("1"), text("2"), text("3"), text("5"), text("7")}));
}

// ---- failures ----

class EarningsSummaryFailure : public EarningsSummaryExport
{
protected:
    // The folder is listed last, so the earlier PaySummary.dat belongs to the state that
    // expectNothingChanged compares with.
    void SetUp() override
    {
        addGoldenHistory(x);
        testsupport::writeFile(paySummaryPath(x), earlier);
        before = sheettest::entries(x.f.open.folder());
    }

    // The error shown, nothing opened; no workbook, no temporary file, the earlier file as it was.
    void expectNothingChanged()
    {
        // Compares the names in the folder, so a workbook or a temporary file left behind fails
        // here; the content of the earlier file is compared next.
        EXPECT_EQ(sheettest::entries(x.f.open.folder()), before);
        EXPECT_EQ(testsupport::readFile(paySummaryPath(x)), earlier);
        const QStringList lines = x.f.ui.lines();
        // The error takes the place that the opened workbook has after a good export. The count is
        // asserted first because both lines are then read by index.
        ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
        EXPECT_EQ(lines[0], text("form TFormExcelExport -> rejected"));
        EXPECT_TRUE(lines[1].startsWith(text("error: "))) << lines[1].toStdString();
    }

    // 31 characters seven times over make 217 bytes, less than one record of 223, so an export's
    // result cannot be mistaken for it.
    const QByteArray earlier = QByteArray("the totals of an earlier export").repeated(7);
    QStringList before;
};

TEST_F(EarningsSummaryFailure, AnUnwritablePayrollFolderShowsTheErrorAndKeepsTheEarlierFile)
{
    {
        // Lives in a block of its own, so the folder is writable again before the state is
        // checked. Where the folder cannot be made unwritable the test is skipped, as the export
        // would simply succeed.
        testsupport::UnwritableFolder readOnly(x.f.open.folder());
        if (!readOnly.ok())
            GTEST_SKIP() << "this file system cannot make a folder unwritable for root";
        ASSERT_TRUE(x.runWindow([&](TFormExcelExport &form) {
            ExcelExportFixture::exportSummary(form, 1, 12);
            EXPECT_FALSE(form.Panel1->isVisible());
            // The golden history has six records, counting the unpaid one and the one of period
            // 14, so a range or payment selection still in force after the failure would give
            // fewer.
            EXPECT_EQ(Formdata->TableExportBS1.recordCount(), 6) << "the selection off";
        }));
    }
    expectNothingChanged();
}

TEST_F(EarningsSummaryFailure, AWorkbookTheDiskCannotTakeLeavesNeitherFileChanged)
{
    ASSERT_TRUE(x.runWindow([&](TFormExcelExport &form) {
        ASSERT_TRUE(platform::ui::click(form, text("Button3")));
        ExcelExportFixture::choose(*form.DBLookupComboBox1, 1);
        ExcelExportFixture::choose(*form.DBLookupComboBox2, 2);
        {
            // PaySummary.dat (1,115 bytes) fits; the workbook does not.
            const testsupport::FileSizeLimit full(4096);
            ASSERT_TRUE(platform::ui::click(form, text("Button4")));
        }
        EXPECT_FALSE(form.Panel1->isVisible());
    }));
    expectNothingChanged();
}

TEST_F(EarningsSummaryFailure, ARecordFileThatCannotReplaceTheEarlierOneTakesTheWorkbookAway)
{
    {
        const testsupport::RenameFault refused(text("PaySummary.dat"));
        exportPeriods(1, 12);
        // One refusal proves that the export came as far as replacing the record file, and that
        // the error checked below did not come from an earlier step.
        EXPECT_EQ(refused.refused(), 1);
    }
    expectNothingChanged();
}

} // namespace
