/*
 * Checks the writing of CSV files: field texts for numbers and dates, quoting, encodings, line
 * ends, and the rule that a file appears or changes only on commit. The csv functions make field
 * texts, writeRecord joins them into a line, and commit puts the finished file in place. A writer
 * destroyed without commit leaves the folder as it was. Expected output comes partly from golden
 * files and partly from bytes given here.
 */
#include <gtest/gtest.h>

#include "SheetTestSupport.h"
#include "platform/core/IoError.h"
#include "platform/core/RegionalSettings.h"
#include "platform/sheet/CsvWriter.h"
#include "support/GoldenFile.h"
#include "support/QtPrint.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace platform::sheet;
using platform::core::IoError;
using platform::core::RegionalSettings;
using platform::peer::Encoding;
using platform::peer::LineEnd;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Every case runs under a comma decimal separator, the setting that could split a column.
class CsvWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The settings are shared by the whole program, so they are kept here and put back by
        // TearDown, also when a test changes them again.
        saved = RegionalSettings::current();
        RegionalSettings comma;
        comma.decimalSeparator = u',';
        RegionalSettings::setCurrent(comma);
    }
    void TearDown() override { RegionalSettings::setCurrent(saved); }

    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    RegionalSettings saved;
};

// Gathers what the golden files have to show: records of different lengths, a comma and quotes
// inside fields, rounding and padding. Ł has no place in Windows-1252, unlike ü, so that row also
// shows what becomes of a character the encoding lacks.
void writeEarnings(CsvWriter &csv)
{
    csv.writeRecord({u"PAYSHEET EARNINGS"_s});
    csv.writeRecord({u"Number"_s, u"Name"_s, u"Bedr1"_s});
    csv.writeRecord({csvInteger(1), u"Jansen, P"_s, csvNumber(1250.5)});
    csv.writeRecord({csvInteger(2), u"Sy \"Bly\" Bpk"_s, csvNumber(0.1 + 0.2)});
    csv.writeRecord({csvInteger(3), u"Müller"_s, csvFixed(-12.345, 2)});
    csv.writeRecord({csvInteger(4), u"Łukasz"_s, csvFixed(7.25, 1, 8)});
    csv.writeRecord({csvInteger(5), u"Botha"_s, csvDate(QDate(2024, 3, 31))});
}

} // namespace

TEST_F(CsvWriterTest, EarningsExportMatchesItsGoldenFiles)
{
    // The empty options stand for the defaults, Windows-1252 with CRLF; each other case changes
    // one of them.
    const struct
    {
        const char *golden;
        CsvOptions options;
    } cases[] = {
        {"earnings-1252-crlf.csv", {}},
        {"earnings-1252-lf.csv", {.lineEnd = LineEnd::Lf}},
        {"earnings-utf8-crlf.csv", {.encoding = Encoding::Utf8}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.golden);
        const QString file = path(QString::fromLatin1(c.golden));
        CsvWriter csv(file, c.options);
        writeEarnings(csv);
        // The file has to be committed before it is read, as nothing stands at its path until
        // then.
        csv.commit();
        EXPECT_TRUE(
            testsupport::matchesGolden(readFile(file), u"platform_sheet/"_s + QString::fromLatin1(c.golden)));
    }
}

TEST_F(CsvWriterTest, FieldTextsIgnoreTheDecimalSeparator)
{
    // Sums lose their binary remainder, so 0.1 + 0.2 gives 0.3. Halves round away from zero: 7.25
    // becomes 7.3, and width 8 puts five blanks before it. The width is a minimum, so 12345678.5
    // keeps its 10 characters at width 8. An invalid date gives an empty field.
    const struct
    {
        QString actual;
        QString expected;
    } cases[] = {
        {csvNumber(1250.5), u"1250.5"_s},
        {csvNumber(0.1 + 0.2), u"0.3"_s},
        {csvNumber(-3), u"-3"_s},
        {csvNumber(1e15), u"1E15"_s},
        {csvFixed(-12.345, 2), u"-12.35"_s},
        {csvFixed(7.25, 1, 8), u"     7.3"_s},
        {csvFixed(1234.5, 2, 10), u"   1234.50"_s},
        {csvFixed(12345678.5, 1, 8), u"12345678.5"_s},
        {csvInteger(-7), u"-7"_s},
        {csvDate(QDate(2024, 3, 31)), u"2024/03/31"_s},
        {csvDate(QDate()), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.actual, c.expected);

    RegionalSettings dayFirst;
    dayFirst.shortDateFormat = u"dd/MM/yyyy"_s;
    RegionalSettings::setCurrent(dayFirst);
    // Dates do follow the regional settings, unlike the decimal point.
    EXPECT_EQ(csvDate(QDate(2024, 3, 31)), u"31/03/2024"_s);
}

TEST_F(CsvWriterTest, RawLineIsWrittenAsGiven)
{
    const QString file = path(u"General_equity.csv"_s);
    CsvWriter csv(file);
    // The quotes are written as they stand, neither doubled nor wrapped in others, and only the
    // line end is added.
    csv.writeRawLine(u"\"Occupational Levels\",\"Male\",\"Total\""_s);
    csv.writeRecord({u"Top management"_s, csvInteger(2), csvInteger(3)});
    csv.commit();
    EXPECT_TRUE(testsupport::sameBytes("\"Occupational Levels\",\"Male\",\"Total\"\r\nTop management,2,3\r\n",
                                       readFile(file)));
}

TEST_F(CsvWriterTest, NeverQuotingRefusesAFieldThatNeedsQuotes)
{
    const QString file = path(u"ACB.CSV"_s);
    // In each list the last field is the one that needs quotes, because the check below looks for
    // it in the message.
    const QStringList refused[] = {
        {u"1"_s, u"Jansen, P"_s},
        {u"Sy \"Bly\""_s},
        {u"two\nlines"_s},
        {u"cr\r"_s},
    };
    for (const QStringList &fields : refused) {
        SCOPED_TRACE(fields.join(u'|').toStdString());
        CsvWriter csv(file, {.quoting = Quoting::Never});
        csv.writeRecord({u"051001"_s, u"O'Brien"_s, u"1250.50"_s});
        try {
            csv.writeRecord(fields);
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument &error) {
            EXPECT_TRUE(QString::fromStdString(error.what()).contains(fields.last())) << error.what();
            EXPECT_TRUE(QString::fromStdString(error.what()).contains(u"line 2"_s)) << error.what();
        }
    }
    // All four writers are gone without a commit, and none of them left a file behind.
    EXPECT_TRUE(sheettest::entries(dir.path()).isEmpty());

    CsvWriter csv(file, {.quoting = Quoting::Never});
    csv.writeRecord({u"051001"_s, u"O'Brien"_s, u"1250.50"_s});
    csv.commit();
    EXPECT_EQ(readFile(file), QByteArray("051001,O'Brien,1250.50\r\n"));
}

TEST_F(CsvWriterTest, EarlierFileStaysUntilCommit)
{
    const QString missing = path(u"missing/Earnings.csv"_s);
    try {
        // The constructor itself must throw when the folder does not exist, before any record is
        // written.
        CsvWriter csv(missing);
        ADD_FAILURE() << "no error";
    } catch (const IoError &error) {
        EXPECT_EQ(error.path(), missing);
    }

    const QString file = path(u"Earnings.csv"_s);
    writeFile(file, "earlier\r\n");
    {
        // The writer ends here without commit, so its records must be dropped and the earlier file
        // kept.
        CsvWriter csv(file);
        writeEarnings(csv);
    }
    EXPECT_EQ(readFile(file), QByteArray("earlier\r\n"));
    EXPECT_EQ(sheettest::entries(dir.path()), QStringList{u"Earnings.csv"_s});

    // The disk fills: commit fails naming the file, which keeps every byte.
    {
        CsvWriter csv(file);
        // A record takes at least 17 bytes, so 2000 of them need over 34,000, far beyond the limit
        // of 4096 set below.
        for (int i = 0; i < 2000; ++i)
            csv.writeRecord({csvInteger(i), u"Jansen, P"_s, csvNumber(i * 1.5)});
        // Set only after the records are written, so the error is expected from commit and not
        // from writeRecord.
        testsupport::FileSizeLimit limit(4096);
        try {
            csv.commit();
            ADD_FAILURE() << "no error";
        } catch (const IoError &error) {
            EXPECT_EQ(error.path(), file);
        }
    }
    EXPECT_EQ(readFile(file), QByteArray("earlier\r\n"));
    EXPECT_EQ(sheettest::entries(dir.path()), QStringList{u"Earnings.csv"_s});

    {
        CsvWriter csv(file);
        writeEarnings(csv);
        csv.commit();
        // A record after commit is an error of the caller, not of the disk, hence logic_error. The
        // golden file compared below shows that "late" did not get into the output.
        EXPECT_THROW(csv.writeRecord({u"late"_s}), std::logic_error);
    }
    EXPECT_TRUE(testsupport::matchesGolden(readFile(file), u"platform_sheet/earnings-1252-crlf.csv"_s));
}
