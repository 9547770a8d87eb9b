/*
 * Writes workbooks with XlsxWriter and reads most of them back through openpyxl, so that the
 * checks do not depend on the project's own reader. A typical test fills a sheet, saves the book,
 * dumps the file to JSON and looks up cells with cellOf. Sheets have to be filled from top to
 * bottom, because writing values to a row finishes the rows above it. The remaining tests cover
 * what a failed save leaves behind, the choice of a free file name and the opening of a file
 * through the launcher.
 */
#include <gtest/gtest.h>

#include "SheetTestSupport.h"
#include "platform/core/IoError.h"
#include "platform/core/Launcher.h"
#include "platform/core/RegionalSettings.h"
#include "platform/sheet/CellReference.h"
#include "platform/sheet/Spreadsheet.h"
#include "platform/sheet/XlsxWriter.h"
#include "support/QtPrint.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <limits>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace platform::sheet;
using platform::core::Currency;
using platform::core::IoError;
using platform::core::RegionalSettings;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// 192 is C0 in hexadecimal, so a filled cell shows up in the dump as FFC0C0C0, with the opaque
// alpha in front.
const QColor Grey(192, 192, 192);

// Every test gets a fresh folder, which lets it compare the complete list of entries after a save.
// The regional settings are process-wide and decide the date format, so they are reset before each
// test and restored after it.
class XlsxWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        saved = RegionalSettings::current();
        RegionalSettings::setCurrent(RegionalSettings{});
    }
    void TearDown() override { RegionalSettings::setCurrent(saved); }

    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    RegionalSettings saved;
};

// A sheet or cell that the dump lacks gives an empty object, not a failure, so a mistyped name
// shows up as an empty value in the check that follows.
QJsonObject cellOf(const QJsonObject &dump, const QString &sheet, const QString &cell)
{
    return dump[u"cells"_s][sheet][cell].toObject();
}

// The border of a cell is dumped as four edges. Comparing all four shows that a range is bordered
// cell by cell and not just around its outline.
QJsonArray thinEdges()
{
    return QJsonArray{u"thin"_s, u"thin"_s, u"thin"_s, u"thin"_s};
}

} // namespace

// The incentive query sheet in small: every kind of cell, merges, borders, fill, widths, a sum.
TEST_F(XlsxWriterTest, QuerySheetReadsBackThroughOpenpyxl)
{
    const QString file = path(u"query.xlsx"_s);
    {
        XlsxWriter book(file);
        XlsxSheet &s = book.addSheet(u"ETI DATA QUERY SHEET"_s);
        // Row 1, columns 1 to 14, which is A1:N1. Borders and fills instead take two corners, each
        // as row and column.
        s.merge(1, 1, 14, u"ETI DATA QUERY SHEET"_s);
        s.setBorders(1, 1, 1, 14);
        s.setColumnWidth(1, 1, 17);
        s.merge(2, 1, 2, u"Employer Name"_s);
        s.setBorders(2, 1, 2, 2);
        s.setFill(2, 1, 2, 2, Grey);
        s.merge(2, 3, 14, u"Brandwag BK"_s);
        s.setBorders(2, 3, 2, 14);
        s.merge(3, 1, 2, u"PAYE Reference No"_s);
        s.merge(3, 3, 14, u"1234567890"_s);
        s.setText(9, 1, u"Employee Number"_s);
        // Reaches one column past the texts, to O9, so that a cell with borders and fill but no
        // value is covered too.
        s.setBorders(9, 1, 9, 15);
        s.setFill(9, 1, 9, 15, Grey);
        s.setColumnWidth(2, 3, 22);

        s.setInteger(10, 1, 101);
        // The flag marks the cell with a quote prefix, which keeps 0456 as text with its leading
        // zero. In C11 the apostrophe is part of the text itself and no prefix is set.
        s.setText(10, 3, u"0456"_s, true);
        s.setDate(10, 4, QDate(2015, 3, 1));
        // An empty text leaves E10 without a value, yet the borders set below still apply to it.
        s.setText(10, 5, QString());
        s.setText(10, 9, u"=Text(8001015009087,0)"_s);
        s.setNumber(10, 12, 37.25);
        s.setCurrency(10, 13, Currency(1234.5678));
        s.setCurrency(10, 14, Currency(10.5));
        s.setBorders(10, 1, 10, 14);
        s.setText(11, 2, u"0123"_s, true);
        s.setText(11, 3, u"'0123"_s);
        s.setCurrency(11, 14, Currency(20.25));
        s.merge(13, 1, 13, u"ETI for 2015/03"_s);
        // Puts the sum of N10 to N12 into N13 with its result, 10.5 + 20.25 = 30.75, stored beside
        // the formula.
        s.setColumnSum(13, 14, 10, 12, 30.75);
        book.save();
    }
    // The workbook must be the only entry: a temporary file left by the save would show here.
    EXPECT_EQ(sheettest::entries(dir.path()), QStringList{u"query.xlsx"_s});

    const QJsonObject dump = sheettest::dumpWorkbook(file);
    const QString sheet = u"ETI DATA QUERY SHEET"_s;
    EXPECT_EQ(dump[u"sheets"_s].toArray(), QJsonArray{sheet});
    EXPECT_EQ(dump[u"active"_s].toString(), sheet);
    // The ranges come in text order, where A13:M13 precedes A1:N1 because the digit 3 sorts before
    // the colon.
    EXPECT_EQ(dump[u"merges"_s][sheet].toArray(),
              (QJsonArray{u"A13:M13"_s, u"A1:N1"_s, u"A2:B2"_s, u"A3:B3"_s, u"C2:N2"_s, u"C3:N3"_s}));
    const QJsonObject widths = dump[u"widths"_s][sheet].toObject();
    // The stored width is a little more than the 17 asked for. Columns B and C were set by one
    // call and must be equal, while D was never set and has no entry.
    EXPECT_EQ(widths[u"A"_s].toDouble(), 17.7109375);
    EXPECT_EQ(widths[u"B"_s].toDouble(), widths[u"C"_s].toDouble());
    EXPECT_FALSE(widths.contains(u"D"_s));

    for (int column = 1; column <= 14; ++column) {
        SCOPED_TRACE(columnName(column).toStdString());
        EXPECT_EQ(cellOf(dump, sheet, cellName(1, column))[u"border"_s].toArray(), thinEdges());
        EXPECT_EQ(cellOf(dump, sheet, cellName(10, column))[u"border"_s].toArray(), thinEdges());
    }
    EXPECT_EQ(cellOf(dump, sheet, u"A1"_s)[u"value"_s].toString(), u"ETI DATA QUERY SHEET"_s);
    EXPECT_EQ(cellOf(dump, sheet, u"A2"_s)[u"fill"_s].toString(), u"FFC0C0C0"_s);
    EXPECT_EQ(cellOf(dump, sheet, u"B2"_s)[u"fill"_s].toString(), u"FFC0C0C0"_s);
    EXPECT_TRUE(cellOf(dump, sheet, u"C2"_s)[u"fill"_s].isNull());
    EXPECT_EQ(cellOf(dump, sheet, u"C2"_s)[u"value"_s].toString(), u"Brandwag BK"_s);
    // A3 was merged without borders, which shows that the borders of row 2 do not spill over.
    EXPECT_TRUE(cellOf(dump, sheet, u"A3"_s)[u"border"_s].toArray().at(0).isNull());

    const QJsonObject o9 = cellOf(dump, sheet, u"O9"_s);
    EXPECT_TRUE(o9[u"value"_s].isNull());
    EXPECT_EQ(o9[u"border"_s].toArray(), thinEdges());
    EXPECT_EQ(o9[u"fill"_s].toString(), u"FFC0C0C0"_s);

    // Value, type and number format are checked together because they can go wrong apart: M10
    // keeps all four decimals of 1234.5678 although its format shows two, and I10 stays a string
    // although it looks like a formula.
    const struct
    {
        const char *cell;
        QJsonValue value;
        const char *type;
        const char *format;
        bool quotePrefix;
    } cells[] = {
        {"C3", u"1234567890"_s, "s", "General", false},
        {"A10", 101, "n", "General", false},
        {"C10", u"0456"_s, "s", "General", true},
        {"D10", u"2015-03-01T00:00:00"_s, "d", "yyyy/mm/dd", false},
        {"I10", u"=Text(8001015009087,0)"_s, "s", "General", false},
        {"L10", 37.25, "n", "General", false},
        {"M10", 1234.5678, "n", "#,##0.00", false},
        {"B11", u"0123"_s, "s", "General", true},
        {"C11", u"'0123"_s, "s", "General", false},
        {"N13", u"=SUM(N10:N12)"_s, "f", "#,##0.00", false},
    };
    for (const auto &c : cells) {
        SCOPED_TRACE(c.cell);
        const QJsonObject cell = cellOf(dump, sheet, QString::fromLatin1(c.cell));
        EXPECT_EQ(cell[u"value"_s], c.value);
        EXPECT_EQ(cell[u"type"_s].toString(), QString::fromLatin1(c.type));
        EXPECT_EQ(cell[u"format"_s].toString(), QString::fromLatin1(c.format));
        EXPECT_EQ(cell[u"quotePrefix"_s].toBool(), c.quotePrefix);
    }
    EXPECT_EQ(cellOf(dump, sheet, u"N13"_s)[u"cached"_s].toDouble(), 30.75);
    EXPECT_TRUE(cellOf(dump, sheet, u"E10"_s)[u"value"_s].isNull());
}

TEST_F(XlsxWriterTest, DateFormatFollowsTheRegionalShortDate)
{
    // Qt's month letters MM become mm, and quoted or unknown letters become literals with a
    // backslash each. The quoted character in the sixth case loses its quotes, and the doubled
    // quote in the seventh stands for one apostrophe.
    const struct
    {
        QString qt;
        QString codes;
    } cases[] = {
        {u"yyyy/MM/dd"_s, u"yyyy/mm/dd"_s},
        {u"dd/MM/yyyy"_s, u"dd/mm/yyyy"_s},
        {u"d.M.yy"_s, u"d.m.yy"_s},
        {u"dd MMM yyyy"_s, u"dd mmm yyyy"_s},
        {u"dddd, d MMMM yyyy"_s, u"dddd\\, d mmmm yyyy"_s},
        {u"yyyy'年'MM"_s, u"yyyy\\年mm"_s},
        {u"dd''MM"_s, u"dd\\'mm"_s},
        {u"yyyy-MM-ddTe"_s, u"yyyy-mm-dd\\T\\e"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.qt.toStdString());
        EXPECT_EQ(spreadsheetDateFormat(c.qt), c.codes);
    }

    RegionalSettings dayFirst;
    dayFirst.shortDateFormat = u"dd/MM/yyyy"_s;
    // Set before the sheet is written, so that its dates take this format; TearDown undoes it.
    RegionalSettings::setCurrent(dayFirst);
    const QString file = path(u"dates.xlsx"_s);
    XlsxWriter book(file);
    XlsxSheet &s = book.addSheet(u"Dates"_s);
    s.setDate(1, 1, QDate(2024, 3, 31));
    s.setDate(2, 1, QDate());
    book.save();
    const QJsonObject dump = sheettest::dumpWorkbook(file);
    EXPECT_EQ(cellOf(dump, u"Dates"_s, u"A1"_s)[u"value"_s].toString(), u"2024-03-31T00:00:00"_s);
    EXPECT_EQ(cellOf(dump, u"Dates"_s, u"A1"_s)[u"format"_s].toString(), u"dd/mm/yyyy"_s);
    // A null date is day 0, which openpyxl reads as a time of day.
    EXPECT_EQ(cellOf(dump, u"Dates"_s, u"A2"_s)[u"value"_s].toString(), u"00:00:00"_s);
}

// Values go in row by row: the first value in row 3 finishes row 2, and from then on rows 1 and 2
// refuse values, styles, merges and sums. Since invalid_argument and out_of_range both derive from
// logic_error, the checks for logic_error would accept them as well, but not the other way round.
TEST_F(XlsxWriterTest, FinishedRowIsRefusedAndKeepsWhatItHeld)
{
    const QString file = path(u"rows.xlsx"_s);
    XlsxWriter book(file);
    XlsxSheet &s = book.addSheet(u"Rows"_s);
    s.setText(2, 1, u"two"_s);
    s.setText(2, 3, u"more of two"_s);
    s.setBorders(4, 1, 5, 2); // rows ahead take styles
    s.setText(3, 1, u"three"_s);
    EXPECT_THROW(s.setText(2, 2, u"late"_s), std::logic_error);
    EXPECT_THROW(s.setNumber(1, 1, 1), std::logic_error);
    // The range reaches into the open row 3, but it starts in the finished row 2 and is refused
    // for that.
    EXPECT_THROW(s.setBorders(2, 1, 3, 1), std::logic_error);
    EXPECT_THROW(s.setFill(1, 1, 1, 1, Grey), std::logic_error);
    EXPECT_THROW(s.merge(2, 4, 5, u"late"_s), std::logic_error);
    EXPECT_THROW(s.setColumnSum(2, 4, 5, 6, 0), std::logic_error);
    s.setText(3, 2, u"three again"_s); // the open row still takes values
    s.setColumnWidth(1, 1, 30);        // widths come any time
    // A merge needs at least two columns, and it may not overlap an earlier one: columns 4 to 6
    // would share D3 with the merge of columns 3 to 4.
    EXPECT_THROW(s.merge(3, 2, 2, u"one cell"_s), std::invalid_argument);
    s.merge(3, 3, 4, u"merged"_s);
    EXPECT_THROW(s.merge(3, 4, 6, u"over it"_s), std::invalid_argument);
    EXPECT_THROW(s.setText(0, 1, u"x"_s), std::out_of_range);
    // Row 1 is finished too, but the column is out of range, and that is the error that must win.
    EXPECT_THROW(s.setText(1, MaxColumns + 1, u"x"_s), std::out_of_range);
    EXPECT_THROW(s.setNumber(3, 9, std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
    // One character more than the 32,767 a cell can hold in Excel.
    EXPECT_THROW(s.setText(3, 9, QString(32768, u'x')), std::invalid_argument);
    EXPECT_THROW(s.setColumnSum(3, 5, 1, 4, 0), std::invalid_argument); // it would add itself
    book.save();
    EXPECT_THROW(s.setText(9, 1, u"after"_s), std::logic_error);
    EXPECT_THROW(book.save(), std::logic_error);

    const QJsonObject dump = sheettest::dumpWorkbook(file);
    const QJsonObject cells = dump[u"cells"_s][u"Rows"_s].toObject();
    // The keys are sorted, and the refused calls leave no trace: there is no A1, B2 or I3. A4 to
    // B5 are listed for their borders alone.
    EXPECT_EQ(cells.keys(),
              (QStringList{u"A2"_s, u"A3"_s, u"A4"_s, u"A5"_s, u"B3"_s, u"B4"_s, u"B5"_s, u"C2"_s, u"C3"_s}));
    EXPECT_EQ(cells[u"A2"_s][u"value"_s].toString(), u"two"_s);
    EXPECT_EQ(cells[u"B3"_s][u"value"_s].toString(), u"three again"_s);
    EXPECT_EQ(cells[u"B5"_s][u"border"_s].toArray(), thinEdges());
    EXPECT_EQ(dump[u"merges"_s][u"Rows"_s].toArray(), QJsonArray{u"C3:D3"_s});
}

TEST_F(XlsxWriterTest, SheetNamesAreCheckedAndTheBookHoldsOnlyThoseAdded)
{
    XlsxWriter book(path(u"names.xlsx"_s));
    // 32 characters is one too many, as the accepted name of 31 below shows. An apostrophe is
    // refused at either end of a name.
    const QString refused[] = {u"A:B"_s, QString(),    QString(32, u'x'), u"a[1]"_s,    u"a*"_s,
                               u"a?"_s,  u"Sheet/1"_s, u"back\\"_s,       u"'quoted"_s, u"end'"_s};
    for (const QString &name : refused) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_THROW(book.addSheet(name), std::invalid_argument);
    }
    book.addSheet(QString(31, u'x'));
    book.addSheet(u"Paysheet History"_s);
    // Names are compared without regard to case, as in Excel, so this one is a duplicate.
    EXPECT_THROW(book.addSheet(u"PAYSHEET history"_s), std::invalid_argument);
    book.save();
    EXPECT_EQ(sheettest::dumpWorkbook(book.path())[u"sheets"_s].toArray(),
              (QJsonArray{QString(31, u'x'), u"Paysheet History"_s}));

    XlsxWriter empty(path(u"empty.xlsx"_s));
    // A book without sheets cannot be saved.
    EXPECT_THROW(empty.save(), std::logic_error);
}

TEST_F(XlsxWriterTest, FailedOrAbandonedSaveKeepsTheEarlierFile)
{
    const QString file = path(u"History.xlsx"_s);
    writeFile(file, "earlier workbook");
    const auto fill = [](XlsxSheet &s) {
        for (int row = 1; row <= 200; ++row) {
            for (int column = 1; column <= 20; ++column)
                s.setText(row, column, u"cell %1 %2"_s.arg(row).arg(column));
        }
    };
    {
        // Destroyed without a save, which must leave the earlier file as it was and no temporary
        // file beside it.
        XlsxWriter book(file);
        fill(book.addSheet(u"Paysheet History"_s));
    }
    EXPECT_EQ(readFile(file), QByteArray("earlier workbook"));
    EXPECT_EQ(sheettest::entries(dir.path()), QStringList{u"History.xlsx"_s});

    {
        XlsxWriter book(file);
        fill(book.addSheet(u"Paysheet History"_s));
        // Set only after the cells are filled, and lifted at the end of this block, before the
        // file is read again. The 4,000 texts do not fit in 4096 bytes, so the writing fails.
        testsupport::FileSizeLimit limit(4096);
        try {
            book.save();
            ADD_FAILURE() << "no error";
        } catch (const IoError &error) {
            // The error must name the file the caller asked for, whatever file was being written
            // at the time.
            EXPECT_EQ(error.path(), file);
            EXPECT_FALSE(error.systemText().isEmpty());
        }
    }
    EXPECT_EQ(readFile(file), QByteArray("earlier workbook"));
    EXPECT_EQ(sheettest::entries(dir.path()), QStringList{u"History.xlsx"_s});

    // The constructor itself throws when the folder does not exist, so no cells are filled in
    // vain.
    EXPECT_THROW(XlsxWriter(path(u"missing/History.xlsx"_s)), IoError);
}

TEST_F(XlsxWriterTest, FreeFileNameCountsPastTakenNames)
{
    // Counting starts at 2 and ignores case when it looks for taken names, so the third case goes
    // on to 3. In the last case the plain name is free and is used although number 2 exists.
    const struct
    {
        QStringList present;
        QString expected;
    } cases[] = {
        {{}, u"Paysheet History.xlsx"_s},
        {{u"Paysheet History.xlsx"_s}, u"Paysheet History (2).xlsx"_s},
        {{u"PAYSHEET HISTORY.XLSX"_s, u"Paysheet History (2).xlsx"_s}, u"Paysheet History (3).xlsx"_s},
        {{u"Paysheet History (2).xlsx"_s}, u"Paysheet History.xlsx"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.present.join(u", "_s).toStdString());
        // A folder for each case, so that the files of one do not count as taken in the next.
        QTemporaryDir folder;
        for (const QString &name : c.present)
            writeFile(QDir(folder.path()).filePath(name), "x");
        EXPECT_EQ(freeFileName(folder.path(), u"Paysheet History"_s),
                  QDir(folder.path()).filePath(c.expected));
    }
    EXPECT_EQ(freeFileName(dir.path(), u"Earnings"_s, u"csv"_s), path(u"Earnings.csv"_s));
    // The name must be a plain file name; one that leads out of the folder is refused, not
    // resolved.
    EXPECT_THROW(freeFileName(dir.path(), u"../up"_s), std::invalid_argument);
}

namespace {

// Puts itself in place as the program's launcher for as long as it lives and notes each document
// it is asked to open, so no real program starts during the test.
class RecordingLauncher : public platform::core::Launcher
{
public:
    RecordingLauncher() { platform::core::setLauncher(this); }
    ~RecordingLauncher() override { platform::core::setLauncher(nullptr); }

    bool startProgram(const QString &, const QStringList &, const QString &, QString *) override
    {
        // Starting or running a program is not expected here and simply fails, without a note in
        // lines.
        return false;
    }
    bool runProgram(const QString &, const QStringList &, const QString &, int, QString *) override
    {
        return false;
    }
    bool openDocument(const QString &pathOrUrl, QString *error) override
    {
        // Noted before the refusal is decided, so refused documents appear in lines as well.
        lines << u"open "_s + pathOrUrl;
        if (refuse && error)
            *error = u"No program could open "_s + pathOrUrl;
        return !refuse;
    }

    QStringList lines;
    bool refuse = false;
};

} // namespace

TEST_F(XlsxWriterTest, OpenInSpreadsheetGoesThroughTheLauncher)
{
    RecordingLauncher launcher;
    QString error;
    EXPECT_TRUE(openInSpreadsheet(path(u"Earnings.csv"_s), &error));
    launcher.refuse = true;
    EXPECT_FALSE(openInSpreadsheet(path(u"Book.xlsx"_s), &error));
    // The launcher's own message must reach the caller unchanged.
    EXPECT_EQ(error, u"No program could open "_s + path(u"Book.xlsx"_s));
    EXPECT_EQ(launcher.lines,
              (QStringList{u"open "_s + path(u"Earnings.csv"_s), u"open "_s + path(u"Book.xlsx"_s)}));
}
