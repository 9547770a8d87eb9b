/*
 * Opens workbooks and CSV files through openWorkbook and checks the cells, sizes and error
 * messages that come back. A Python script fills one temporary folder for the whole suite, and the
 * tests fetch its files by name through made; some tests also write files of their own into a
 * separate folder. Regional settings are shared by the whole process, so each test starts from
 * default ones and the earlier ones are put back afterwards. Sheets are mostly compared as one
 * string from describe, with single cells checked where the number behind the text matters.
 */
#include <gtest/gtest.h>

#include "SheetTestSupport.h"
#include "platform/core/Currency.h"
#include "platform/core/IoError.h"
#include "platform/core/RegionalSettings.h"
#include "platform/sheet/CellReference.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/XlsxWriter.h"
#include "support/QtPrint.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

using namespace Qt::StringLiterals;
using namespace platform::sheet;
using platform::core::Currency;
using platform::core::IoError;
using platform::core::RegionalSettings;

namespace {

// The workbooks of make_xlsx.py, made once for the suite.
class WorkbookReaderTest : public ::testing::Test
{
protected:
    // Runs before the first SetUp. The script's output is not needed here, and a failing run has
    // already been recorded by runScript.
    static void SetUpTestSuite()
    {
        folder = std::make_unique<QTemporaryDir>();
        sheettest::runScript(u"make_xlsx.py"_s, {folder->path()});
    }
    // Deletes the folder and its workbooks at the end of the suite instead of leaving that to the
    // destruction of statics.
    static void TearDownTestSuite() { folder.reset(); }

    void SetUp() override
    {
        // A fatal failure here skips the test body, so a script that made nothing gives one clear
        // message per test instead of a string of odd reading errors.
        ASSERT_TRUE(QFileInfo::exists(made(u"hours.xlsx"_s))) << "make_xlsx.py made no workbooks";
        saved = RegionalSettings::current();
        RegionalSettings::setCurrent(RegionalSettings{});
    }
    void TearDown() override { RegionalSettings::setCurrent(saved); }

    static QString made(const QString &name) { return QDir(folder->path()).filePath(name); }

    static std::unique_ptr<QTemporaryDir> folder;
    RegionalSettings saved;
};

std::unique_ptr<QTemporaryDir> WorkbookReaderTest::folder;

} // namespace

TEST_F(WorkbookReaderTest, ActiveSheetGivesEachKindOfCell)
{
    const Sheet sheet = openWorkbook(made(u"active-second.xlsx"_s));
    EXPECT_EQ(sheet.name(), u"Second"_s);
    // A4 and A8 are text that happens to start with an equals sign. The size checked below follows
    // from the outermost cells: A8 gives 8 rows and C7 gives 3 columns.
    EXPECT_EQ(sheettest::describe(sheet),
              u"A1 t Hours | B1 t Rich text | A2 b TRUE | A3 b FALSE | A4 t =1+1 | "
              "A5 n 12.5 | A6 e #DIV/0! | A7 t inline | B7 n 6 | C7 t ab | A8 t =\"x\"&\"y\""_s);
    // describe prints only the text of a cell, so the numbers are checked apart; a TRUE cell also
    // carries the number 1.
    EXPECT_EQ(sheet.cell(5, 1).number, 12.5);
    EXPECT_EQ(sheet.cell(2, 1).number, 1);
    EXPECT_EQ(sheet.cell(7, 2).number, 6);
    EXPECT_EQ(sheet.rowCount(), 8);
    EXPECT_EQ(sheet.columnCount(), 3);
}

TEST_F(WorkbookReaderTest, WorkbookAndItsCsvGiveTheSameCells)
{
    const Sheet xlsx = openWorkbook(made(u"hours.xlsx"_s));
    const Sheet csv = openWorkbook(made(u"hours.csv"_s));
    // Fatal, since the loop below walks exactly this area in both sheets.
    ASSERT_EQ(xlsx.rowCount(), 10);
    ASSERT_EQ(xlsx.columnCount(), 44);
    EXPECT_EQ(csv.rowCount(), 10);
    EXPECT_EQ(csv.columnCount(), 44);
    // Guards the comparison itself: two sheets that were both empty or all text would agree on
    // every cell, so more than 200 of the 440 cells must be numbers.
    int numbers = 0;
    for (int row = 1; row <= 10; ++row) {
        for (int column = 1; column <= 44; ++column) {
            SCOPED_TRACE(cellName(row, column).toStdString());
            const Cell a = xlsx.cell(row, column);
            const Cell b = csv.cell(row, column);
            EXPECT_EQ(a.kind, b.kind);
            EXPECT_EQ(a.number, b.number);
            EXPECT_EQ(a.text, b.text);
            numbers += a.kind == Cell::Kind::Number;
        }
    }
    EXPECT_GT(numbers, 200);
    EXPECT_EQ(xlsx.cell(5, 1).number, 1001);
    // This name and the next hold a comma and double quotes, the characters a CSV file has to
    // quote; the one after holds a letter outside ASCII.
    EXPECT_EQ(xlsx.cell(5, 2).text, u"Botha, Z"_s);
    EXPECT_EQ(xlsx.cell(6, 2).text, u"Sy \"Bly\" Bpk"_s);
    EXPECT_EQ(xlsx.cell(7, 2).text, u"Müller"_s);
    EXPECT_EQ(xlsx.cell(7, 44).kind, Cell::Kind::Text);
    EXPECT_EQ(xlsx.cell(5, 8).number, 12.125);
}

// With references, row 2 and cell B3 stay empty. Without them nothing marks a gap, so the second
// row lands in row 2 and its number in B2, directly after A2.
TEST_F(WorkbookReaderTest, CellsWithoutReferencesFollowTheOneBefore)
{
    const QString expected = u"A1 t a | B1 n 1 | C1 n 2 | A3 t b | C3 n 3"_s;
    EXPECT_EQ(sheettest::describe(openWorkbook(made(u"base.xlsx"_s))), expected);
    EXPECT_EQ(sheettest::describe(openWorkbook(made(u"relative-target.xlsx"_s))), expected);
    EXPECT_EQ(sheettest::describe(openWorkbook(made(u"no-refs.xlsx"_s))),
              u"A1 t a | B1 n 1 | C1 n 2 | A2 t b | B2 n 3"_s);
}

TEST_F(WorkbookReaderTest, ASheetBeyondThePartLimitIsReadAsItInflates)
{
    // Our own workbook, its sheet several times the limit of a part read whole: every cell back.
    QTemporaryDir dir;
    const QString file = dir.filePath(u"History.xlsx"_s);
    constexpr int rows = 3000;
    constexpr int columns = 20;
    const auto text = [](int row, int column) { return u"Employee %1, column %2"_s.arg(row).arg(column); };
    // Eighths are exact in binary, so the values can be compared with ==. Row 300, column 2 gives
    // 11100 % 9973 + 0.25 = 1127.25.
    const auto number = [](int row, int column) { return double(row * 37 % 9973) + column / 8.0; };
    {
        XlsxWriter book(file);
        XlsxSheet &s = book.addSheet(u"Paysheet History"_s);
        for (int row = 1; row <= rows; ++row)
            for (int column = 1; column <= columns; ++column) {
                // Columns 1, 5, 9, 13 and 17 hold text and the other fifteen hold numbers. The
                // check further down has to use the same rule.
                if (column % 4 == 1)
                    s.setText(row, column, text(row, column));
                else
                    s.setNumber(row, column, number(row, column));
            }
        book.save();
    }
    // 256 KiB, passed in place of the default so that 60,000 cells are enough to go well past it.
    constexpr qint64 limit = 256 * 1024;
    const Sheet sheet = openWorkbook(file, limit);
    ASSERT_EQ(sheet.rowCount(), rows);
    ASSERT_EQ(sheet.columnCount(), columns);
    int wrong = 0;
    for (int row = 1; row <= rows; ++row)
        for (int column = 1; column <= columns; ++column) {
            const Cell cell = sheet.cell(row, column);
            const bool same = column % 4 == 1
                                  ? cell.kind == Cell::Kind::Text && cell.text == text(row, column)
                                  : cell.kind == Cell::Kind::Number && cell.number == number(row, column);
            // wrong counts every mismatch, but only the first three are printed, so a broken
            // reader does not flood the log with 60,000 messages.
            if (!same && ++wrong <= 3)
                ADD_FAILURE() << cellName(row, column).toStdString() << ": " << cell.text.toStdString();
        }
    EXPECT_EQ(wrong, 0);

    // A part far beyond what its archive's size inflates to is still refused.
    const QString inflating = made(u"inflating.xlsx"_s);
    // Checks the premise of the refusal: 200 times the file size plus the limit must stay below 8
    // MiB, which holds for an archive of up to 40,632 bytes.
    ASSERT_LT(QFileInfo(inflating).size() * 200 + limit, qint64(8) << 20);
    try {
        openWorkbook(inflating, limit);
        ADD_FAILURE() << "no error";
    } catch (const IoError &error) {
        EXPECT_TRUE(error.systemText().contains(u"xl/worksheets/sheet1.xml is over"_s)) << error.what();
    }
    // With the default limits it is no danger and is read.
    EXPECT_EQ(sheettest::describe(openWorkbook(inflating)), u"A1 t a"_s);
}

TEST_F(WorkbookReaderTest, OurWorkbookReadsBackWhole)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"Paysheet History.xlsx"_s);
    // The rows are filled from top to bottom, the order the writer demands, and the file can be
    // opened only after save.
    XlsxWriter book(file);
    XlsxSheet &s = book.addSheet(u"Paysheet History"_s);
    s.merge(1, 1, 3, u"Payroll:"_s);
    s.setText(2, 1, u"=SUM(A1)"_s);
    s.setText(2, 2, u"0123"_s, true);
    // _x0041_ is how the workbook format escapes the letter A, so the literal text comes back
    // unchanged only if writer and reader treat the underscore form properly. The control
    // character \x01 cannot stand in XML as it is.
    s.setText(2, 3, u"tab\tand\nline_x0041_\x01"_s);
    s.setInteger(3, 1, -42);
    s.setNumber(3, 2, 1234.5678);
    // The sum is slightly more than 0.3 as a double; as Currency it comes back as plain 0.3.
    s.setCurrency(3, 3, Currency(0.1 + 0.2));
    // Comes back as the day number 45382, since the reader gives dates as numbers: 45292 is 1
    // January 2024 and 31 March is 90 days later.
    s.setDate(3, 4, QDate(2024, 3, 31));
    // Styles A4, B4 and D4 without giving them a value, and they must not show up in the
    // description.
    s.setBorders(3, 1, 4, 4);
    s.setCurrency(4, 3, Currency(1.25));
    // Sums C3 to C5 into C6. The last argument is the result stored beside the formula, 0.3 + 1.25
    // = 1.55, and that number is what the reader gives.
    s.setColumnSum(6, 3, 3, 5, 1.55);
    book.addSheet(u"Other"_s).setText(1, 1, u"not active"_s);
    book.save();

    // The first sheet added is the active one.
    const Sheet sheet = openWorkbook(file);
    EXPECT_EQ(sheet.name(), u"Paysheet History"_s);
    EXPECT_EQ(sheettest::describe(sheet),
              u"A1 t Payroll: | A2 t =SUM(A1) | B2 t 0123 | C2 t tab\tand\nline_x0041_\x01 | "
              "A3 n -42 | B3 n 1234.5678 | C3 n 0.3 | D3 n 45382 | C4 n 1.25 | C6 n 1.55"_s);
    EXPECT_EQ(sheet.cell(3, 2).number, 1234.5678);
}

TEST_F(WorkbookReaderTest, UnreadableFilesAreRefusedNamingTheFile)
{
    QTemporaryDir dir;
    const QString xls = dir.filePath(u"Hours.xls"_s);
    // Eight signature bytes and 504 zeros, 512 bytes in all, are enough to get the advice on
    // saving in another format instead of the message about a damaged file.
    testsupport::writeFile(xls, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'));
    try {
        openWorkbook(xls);
        ADD_FAILURE() << "no error";
    } catch (const IoError &error) {
        EXPECT_EQ(error.path(), xls);
        EXPECT_EQ(error.systemText(),
                  u"Hours.xls is an Excel 97-2003 workbook (.xls) or a protected workbook, which "
                  "cannot be read. Save it as an Excel workbook (.xlsx) or as CSV and try again."_s);
    }

    // Each file is paired with a fragment of its message. The limits are tested one step past the
    // end: XFE is the column after XFD, and 1048577 the row after 1048576.
    const struct
    {
        const char *file;
        const char *reason;
    } damaged[] = {
        {"no-workbook.xlsx", "no xl/workbook.xml"},
        {"truncated.xlsx", "Not a zip archive"},
        {"doctype.xlsx", "document type declaration"},
        {"beyond-column.xlsx", "XFE1 is beyond XFD1048576"},
        {"beyond-row.xlsx", "row 1048577 is beyond XFD1048576"},
        {"string-index.xlsx", "shared string 2 of cell B1 is out of range"},
        {"oversized.xlsx", "over 256 MiB uncompressed"},
        {"understated.xlsx", "xl/worksheets/sheet1.xml is unlike its stated size"},
    };
    for (const auto &c : damaged) {
        SCOPED_TRACE(c.file);
        const QString file = made(QString::fromLatin1(c.file));
        try {
            openWorkbook(file);
            ADD_FAILURE() << "no error";
        } catch (const IoError &error) {
            EXPECT_EQ(error.path(), file);
            // The message opens with the bare file name, while path() holds the full path.
            EXPECT_TRUE(error.systemText().startsWith(QString::fromLatin1(c.file) + u" is damaged"_s))
                << error.what();
            EXPECT_TRUE(error.systemText().contains(QString::fromLatin1(c.reason))) << error.what();
        }
    }
    EXPECT_THROW(openWorkbook(dir.filePath(u"missing.xlsx"_s)), IoError);
}
