/*
 * Checks how CSV bytes become a sheet: decoding, splitting into records and fields, and turning
 * fields into number or text cells. Most tests write bytes to a temporary file through read, open
 * it as a workbook and compare the cells, often as one line of text from sheettest::describe. The
 * last test calls splitCsv and decodeCsv directly to see the fields before they become cells.
 */
#include <gtest/gtest.h>

#include "SheetTestSupport.h"
#include "platform/core/RegionalSettings.h"
#include "platform/sheet/CsvReader.h"
#include "platform/sheet/Workbook.h"
#include "support/QtPrint.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace platform::sheet;
using platform::core::RegionalSettings;

namespace {

class CsvReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The settings are shared by the whole program, so TearDown puts the saved ones back.
        saved = RegionalSettings::current();
        RegionalSettings comma;
        // Under this separator "12,5" could pass for one number, so the cases prove that the comma
        // still splits fields and the point still marks decimals.
        comma.decimalSeparator = u',';
        RegionalSettings::setCurrent(comma);
    }
    void TearDown() override { RegionalSettings::setCurrent(saved); }

    // Each call overwrites the same Import.csv, so a returned sheet has to stand on its own. The
    // sheet takes its name from this file.
    Sheet read(const QByteArray &bytes)
    {
        const QString file = dir.filePath(u"Import.csv"_s);
        testsupport::writeFile(file, bytes);
        return openWorkbook(file);
    }

    QTemporaryDir dir;
    RegionalSettings saved;
};

} // namespace

TEST_F(CsvReaderTest, FieldsBecomeCellsAsASpreadsheetProgramParsesThem)
{
    const struct
    {
        const char *what;
        QByteArray bytes;
        // Each cell is given as address, n for number or t for text, and value. Empty cells are
        // left out, so "a,,c" gives only A1 and C1.
        QString cells; // sheettest::describe
    } cases[] = {
        {"quoted comma", "1,\"a,b\",2.5\r\n", u"A1 n 1 | B1 t a,b | C1 n 2.5"_s},
        {"blanks around a number", " 12 ,x\r\n", u"A1 n 12 | B1 t x"_s},
        {"point is a decimal", "12.5\r\n", u"A1 n 12.5"_s},
        {"comma splits", "12,5\r\n", u"A1 n 12 | B1 n 5"_s},
        {"signs and exponent", "-3,+4,1E3,1e-2\r\n", u"A1 n -3 | B1 n 4 | C1 n 1000 | D1 n 0.01"_s},
        {"not plain decimals", "8:30,1 000,12.5.1,0x10,inf,R12\r\n",
         u"A1 t 8:30 | B1 t 1 000 | C1 t 12.5.1 | D1 t 0x10 | E1 t inf | F1 t R12"_s},
        {"empty fields are empty", "a,,c\r\n,\r\n\r\nd\r\n", u"A1 t a | C1 t c | A4 t d"_s},
        {"quoted line break", "\"two\r\nlines\",x\r\ny\r\n", u"A1 t two\r\nlines | B1 t x | A2 t y"_s},
        {"doubled quotes", "\"say \"\"hi\"\"\",\"\"\r\n", u"A1 t say \"hi\""_s},
        {"quote inside unquoted", "5\" disk,O\"Brien\r\n", u"A1 t 5\" disk | B1 t O\"Brien"_s},
        {"text after closing quote", "\"ab\"cd,e\r\n", u"A1 t abcd | B1 t e"_s},
        {"quoted number", "\"12.5\",\" x \"\r\n", u"A1 n 12.5 | B1 t  x "_s},
        {"no final line end", "a,b", u"A1 t a | B1 t b"_s},
        {"lone CR is a character", "a\rb,c\r\n", u"A1 t a\rb | B1 t c"_s},
        {"Windows-1252",
         "M\xFCller,\x80"
         "5\r\n",
         u"A1 t Müller | B1 t €5"_s},
        {"UTF-8 after a byte-order mark", "\xEF\xBB\xBFM\xC3\xBCller\r\n", u"A1 t Müller"_s},
        {"empty file", "", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sheettest::describe(read(c.bytes)), c.cells);
    }
}

TEST_F(CsvReaderTest, LineEndsAndByteOrderMarkGiveTheSameCells)
{
    const QByteArray lines[] = {"Period,Number,Name\r\n", "3,1001,\"Botha, Z\"\r\n",
                                "3,1002,M\xC3\xBCller\r\n"};
    const QByteArray crlf = lines[0] + lines[1] + lines[2];
    QByteArray lf = crlf;
    // The quoted name holds no line break, so the replacement changes nothing but line ends.
    lf.replace("\r\n", "\n");
    const Sheet expected = read("\xEF\xBB\xBF" + crlf);
    EXPECT_EQ(expected.rowCount(), 3);
    EXPECT_EQ(expected.columnCount(), 3);
    EXPECT_EQ(expected.cell(2, 3).text, u"Botha, Z"_s);
    EXPECT_EQ(expected.cell(3, 3).text, u"Müller"_s);
    EXPECT_EQ(sheettest::describe(read("\xEF\xBB\xBF" + lf)), sheettest::describe(expected));
    QByteArray unmarked = lf;
    // Turns the two UTF-8 bytes of ü into the single Windows-1252 byte. Without a byte-order mark
    // the file is read in that encoding and gives the same cells.
    unmarked.replace("M\xC3\xBCller", "M\xFCller");
    EXPECT_EQ(sheettest::describe(read(unmarked)), sheettest::describe(expected));
}

TEST_F(CsvReaderTest, CellsOutsideTheSheetAreEmpty)
{
    const Sheet sheet = read("1,2\r\n3\r\n");
    EXPECT_EQ(sheet.rowCount(), 2);
    // The widest record sets the column count, although the second one has a single field.
    EXPECT_EQ(sheet.columnCount(), 2);
    EXPECT_EQ(sheet.name(), u"Import"_s);
    // Rows and columns count from 1. The pairs are a gap in a short row, one row too far, one
    // column too far, and two positions before the first cell.
    for (const auto &[row, column] : {std::pair{2, 2}, {3, 1}, {1, 3}, {0, 0}, {-1, 1}}) {
        const Cell cell = sheet.cell(row, column);
        EXPECT_EQ(cell.kind, Cell::Kind::Empty) << row << "," << column;
        EXPECT_TRUE(cell.text.isEmpty());
    }
    EXPECT_EQ(sheet.cell(2, 1).number, 3);
    EXPECT_EQ(sheet.cell(2, 1).text, u"3"_s);
}

TEST_F(CsvReaderTest, SplitKeepsFieldsAsWrittenAndNamesTheLineEachRecordStartsOn)
{
    const std::vector<CsvLine> records =
        splitCsv(u"007, 1.50 ,\"a,\"\"b\"\"\"\r\n\r\n\"two\nlines\",x\"y\nlast,"_s, 3);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].line, 3);
    // Splitting only removes the quoting: leading zeros and blanks stay, as no number is read at
    // this stage.
    EXPECT_EQ(records[0].fields, (QStringList{u"007"_s, u" 1.50 "_s, u"a,\"b\""_s}));
    EXPECT_EQ(records[1].line, 4);
    // A blank line is a record with one empty field, and a comma at the end of the text below adds
    // an empty last field.
    EXPECT_EQ(records[1].fields, QStringList{QString()});
    EXPECT_EQ(records[2].line, 5);
    EXPECT_EQ(records[2].fields, (QStringList{u"two\nlines"_s, u"x\"y"_s}));
    EXPECT_EQ(records[3].line, 7);
    EXPECT_EQ(records[3].fields, (QStringList{u"last"_s, QString()}));
    // A final line end starts no further record, and empty text has no records at all.
    EXPECT_TRUE(splitCsv(u"only\r\n"_s).size() == 1 && splitCsv(QString()).empty());
    EXPECT_EQ(decodeCsv("\xEF\xBB\xBFHendri\xC3\xAB"), u"Hendri\u00EB"_s);
    EXPECT_EQ(decodeCsv("Hendri\xEB"), u"Hendri\u00EB"_s);
}
