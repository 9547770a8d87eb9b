/*
 * Tests the writers that turn one employee's records into printed text, and the reader that
 * gathers the field values for them. The fixture opens the company, pay sheet and employee master
 * tables on a single employee whose figures can be told apart in the output. Most tests append to
 * a file that already holds one line, so index 0 is that old line and the first statement starts
 * at index 1. Every layout has a fixed number of lines, and the expected indexes are counted from
 * that.
 */
#include "payslips/logic/TextStatements.h"

#include "data/logic/InstallationSettings.h"

#include "platform/core/Codec.h"
#include "platform/core/IoError.h"
#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/ini/IniFile.h"
#include "support/PayrollFixture.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::core::joinPath;

namespace {

// A payroll with one employee on the pay sheet and in the employee master, the data module's
// tables open on that employee, and a program folder of its own.
class TextStatementWriters : public DataModuleTest
{
protected:
    // The regional settings are set to their defaults so that numbers and dates come out alike on
    // every machine. Here the employee master is not linked to the pay sheet, so it is placed on
    // employee 7 by hand.
    void SetUp() override
    {
        DataModuleTest::SetUp();
        platform::core::RegionalSettings::setCurrent({});
        platform::core::setProgramFolder(program.path());
        setCompany({{u"FirmaNaam"_s, u"Kleinplaas Boerdery"_s},
                    {u"BPerDatum"_s, QDate(2023, 4, 1)},
                    {u"EPerDatum"_s, QDate(2023, 4, 30)},
                    {u"WVFNommer"_s, u"U123456789"_s},
                    {u"Ryhoogte"_s, 6}});
        // 160 hours at 25.50 make 4080. The balances are multiples of 11, so a balance taken from
        // the wrong field shows at once, and the accented job title tests the encoding.
        addRow(u"BSTAAT.DB"_s, {{u"Nommer"_s, 7},
                                {u"Naam"_s, u"Mokoena T"_s},
                                {u"Werkspan"_s, u"Wingerd"_s},
                                {u"Beskr1"_s, u"Normal hours"_s},
                                {u"Hoev1"_s, 160},
                                {u"Tarief1"_s, 25.5},
                                {u"ABeskr1"_s, u"PAYE"_s},
                                {u"Bedrag1"_s, 245.5},
                                {u"Bal9"_s, 11.0},
                                {u"Bal10"_s, 22.0},
                                {u"Bal1"_s, 33.0},
                                {u"Bal8"_s, 88.0},
                                {u"Verlofbal"_s, 12.5},
                                {u"Koevert_boodskap"_s, u"Baie dankie"_s},
                                {u"1Th"_s, 7.5},
                                {u"5Su"_s, 4.25}});
        addRow(u"AANSTEL.DB"_s,
               {{u"Nommer"_s, 7}, {u"Posbenaming"_s, u"Kassi\u00e8r"_s}, {u"ID nommer"_s, u"8001"_s}});
        dm->Tablemagt.open();
        dm->Table16.open();
        dm->Table12.open();
        ASSERT_TRUE(dm->Table12.locate({u"Nommer"_s}, {7}));
    }
    // The regional settings hold for the whole process, so they are put back for the tests that
    // follow.
    void TearDown() override
    {
        platform::core::RegionalSettings::setCurrent(savedSettings);
        DataModuleTest::TearDown();
    }

    payslips::StatementRecords records() { return payslips::dataModuleRecords(*dm); }

    // The section is the same in both places an option can live: the payroll's settings file and
    // the installation's file in the program folder.
    void setOption(const QString &folder, const QString &file, const QString &key, const QString &value)
    {
        platform::ini::IniFile(joinPath(folder, file)).writeString(u"TEKSSTAAT"_s, key, value);
    }

    QString target() const { return dir.filePath(u"TSTAAT.TXT"_s); }

    // The target holding one line already, open for writing after it.
    void openTarget(QFile &file)
    {
        testsupport::writeFile(target(), "earlier\r\n");
        // Append is needed, because opening for writing alone would empty the file and lose the
        // line.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
    }

    QStringList written() const { return platform::core::decodeLines(testsupport::readFile(target())); }

    testsupport::SavedFolders savedFolders;
    // Initialised when the fixture is constructed, which is before SetUp changes the current
    // settings.
    platform::core::RegionalSettings savedSettings = platform::core::RegionalSettings::current();
    QTemporaryDir program;
};

} // namespace

// Checks how fields map to values, and that a table without a record gives empty texts.
TEST_F(TextStatementWriters, ReaderTakesTheCurrentRecordsFields)
{
    const payslips::StatementValues v =
        payslips::readStatementValues(dm->Tablemagt, dm->Table16, dm->Table12);
    EXPECT_EQ(v.firmaNaam, u"Kleinplaas Boerdery"_s);
    EXPECT_EQ(v.ePerDatum, QDate(2023, 4, 30));
    EXPECT_EQ(v.ryhoogte, 6);
    EXPECT_EQ(v.nommer, 7);
    EXPECT_EQ(v.lines[0].description, u"Normal hours"_s);
    EXPECT_DOUBLE_EQ(v.lines[0].amount, 4080); // the pay sheet's calculated amount
    EXPECT_DOUBLE_EQ(v.totVerd, 4080);
    EXPECT_DOUBLE_EQ(v.lines[0].deduction, 245.5);
    // Deduction lines 1 and 2 take Bal9 and Bal10, lines 3 to 10 Bal1 to Bal8.
    EXPECT_DOUBLE_EQ(v.lines[0].balance, 11);
    // From the third line on, index i takes the balance numbered i - 1: index 2 has Bal1 with 33,
    // index 9 has Bal8 with 88.
    EXPECT_DOUBLE_EQ(v.lines[1].balance, 22);
    EXPECT_DOUBLE_EQ(v.lines[2].balance, 33);
    EXPECT_DOUBLE_EQ(v.lines[9].balance, 88);
    // Weeks and days both count from 0 and a week starts on Monday, so "1Th" is [0][3] and "5Su"
    // is [4][6].
    EXPECT_DOUBLE_EQ(v.dayHours[0][3], 7.5);
    EXPECT_DOUBLE_EQ(v.dayHours[4][6], 4.25);
    EXPECT_DOUBLE_EQ(v.verlofbal, 12.5);
    // No value is kept apart from a value of 0.
    EXPECT_FALSE(v.ureGewerk.has_value());
    EXPECT_EQ(v.koevertBoodskap, u"Baie dankie"_s);
    EXPECT_EQ(v.posbenaming, u"Kassi\u00e8r"_s);
    EXPECT_EQ(v.idNommer, u"8001"_s);

    // The record is deleted through a second table object while this one is closed; opening it
    // again gives an empty table.
    dm->Table12.close();
    platform::db::Table employees(payroll, u"AANSTEL.DB"_s);
    employees.open();
    employees.first();
    employees.deleteRecord();
    dm->Table12.open();
    const payslips::StatementValues none =
        payslips::readStatementValues(dm->Tablemagt, dm->Table16, dm->Table12);
    EXPECT_TRUE(none.posbenaming.isEmpty());
    EXPECT_TRUE(none.idNommer.isEmpty());
}

// The options are written between two calls on the same open file. Since the second statement
// follows them, a writer must not keep settings from an earlier call.
TEST_F(TextStatementWriters, A5AppendsAndReadsItsSettingsOnEveryCall)
{
    QFile file(target());
    openTarget(file);
    payslips::WriteTextStatementA5(file, records(), true);
    setOption(payroll, u"verwerk.ini"_s, u"BALANSE"_s, u"1"_s);
    // The day-tariff line is switched on by naming a firm, and the name here is the same as the
    // company's.
    setOption(program.path(), data::InstallationSettingsFile, u"DAGTARIEFFIRMA"_s, u"Kleinplaas Boerdery"_s);
    payslips::WriteTextStatementA5(file, records(), false);
    // Closing writes out what the file object still holds in its buffer, so it must come before
    // the reading.
    file.close();

    const QByteArray bytes = testsupport::readFile(target());
    // Checked on the raw bytes, as decoding into lines would hide the encoding and the line ends.
    EXPECT_TRUE(
        bytes.startsWith("earlier\r\n.\r\n.\r\nPAY SHEET    Kleinplaas Boerdery\r\n\r\n  7  Mokoena T"));
    EXPECT_TRUE(bytes.contains("Kassi\xe8r\r\n")); // Windows-1252
    EXPECT_TRUE(bytes.endsWith(".\r\n"));
    EXPECT_FALSE(bytes.contains('\f'));
    // Equal counts mean that no line ends in a bare line feed.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));

    const QStringList lines = written();
    // The old line plus two statements of 32 lines, so the second statement starts at index 33.
    ASSERT_EQ(lines.size(), 1 + 32 + 32);
    // First call: English, no balances; the second: Afrikaans, balances, the day-tariff line.
    EXPECT_EQ(lines[9], u"EARNINGS          TARIFF   QUAN    SUBTOT C |DEDUCTIONS      AMOUNT"_s);
    // The amount is copied from the line itself, so only the label and its column are checked
    // here.
    EXPECT_EQ(lines[22],
              QString(41, u' ') + u"|"_s + QString(11, u' ') + u"NETTO ROUNDED "_s + lines[22].right(10));
    EXPECT_EQ(lines[33 + 2], u"BETAALSTAAT    Kleinplaas Boerdery"_s);
    EXPECT_EQ(lines[33 + 8],
              u"VERDIENSTES       TARIEF   HOEV    SUBTOT K |AFTREKKINGS     BEDRAG BALANSE"_s);
    EXPECT_EQ(lines[33 + 9].right(10), u"     11.00"_s);
    EXPECT_EQ(lines[33 + 21].left(30), QString(12, u' ') + u"         DAGTARIEF"_s);
    // 160 hours are 160 / 9 days of nine hours, and 4080 divided by that is 229.50, the same as 9
    // times 25.50.
    EXPECT_EQ(lines[33 + 21].mid(30, 10), u"    229.50"_s); // 4080 / (160 / 9)
}

// The envelope fills indexes 1 to 36. The A6 statement at position 2 takes 16 lines, 37 to 52, and
// the one at position 3 takes 17, starting at 53.
TEST_F(TextStatementWriters, HoursEnvelopeAndA6AppendTheirLines)
{
    QFile file(target());
    openTarget(file);
    payslips::WriteHoursEnvelopeA5(file, records(), true);
    payslips::WriteTextStatementA6(file, records(), false, 2);
    payslips::WriteTextStatementA6(file, records(), false, 3);
    file.close();

    const QStringList lines = written();
    ASSERT_EQ(lines.size(), 1 + 36 + 16 + 17);
    EXPECT_EQ(lines[1], u"PAY SHEET    Kleinplaas Boerdery"_s);
    EXPECT_EQ(lines[26],
              QString(10, u' ') + u"   Week1       0.0     0.0     0.0     7.5     0.0     0.0     0.0"_s);
    // 4.25 is exact in binary, so printf would round it to the even 4.2; the writer has to round
    // the half up.
    EXPECT_EQ(lines[30].right(8), u"     4.3"_s);
    EXPECT_EQ(lines[37], u"."_s);
    EXPECT_EQ(lines[38], u"BETAALSTAAT    Kleinplaas Boerdery"_s);
    EXPECT_EQ(lines[39], u"  7  -  Mokoena T  -  Kassi\u00e8r  -  Wingerd"_s);
    // BALANSE has not been set here, and the A6 statement prints the balance all the same.
    EXPECT_EQ(lines[43].right(10), u"     11.00"_s); // balances always
    EXPECT_EQ(lines[52], u"."_s);
    EXPECT_EQ(lines[53], u"."_s);
}

// This writer gets a path and opens the file itself on each call. Two calls give two payslips of
// 38 lines, the second starting at index 39.
TEST_F(TextStatementWriters, PayslipOpensTheExistingTargetForAppending)
{
    testsupport::writeFile(target(), "earlier\r\n");
    payslips::WriteTextPayslip(target(), records());
    payslips::WriteTextPayslip(target(), records());
    const QStringList lines = written();
    ASSERT_EQ(lines.size(), 1 + 38 + 38);
    EXPECT_EQ(lines[1], QString(56, u' ') + u"Wingerd         7                       25.50      "_s);
    EXPECT_EQ(lines[39], lines[1]);

    const QString missing = dir.filePath(u"LPT9"_s);
    EXPECT_THROW(payslips::WriteTextPayslip(missing, records()), platform::core::IoError);
    // Opening for append would normally create the file, so the writer has to insist that it
    // exists already.
    EXPECT_FALSE(QFile::exists(missing));
}

// A file opened for reading only makes each write fail, which must come out as an exception and
// not be passed over.
TEST_F(TextStatementWriters, AFailedWriteIsAnInputOutputError)
{
    testsupport::writeFile(target(), "earlier\r\n");
    QFile file(target());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_THROW(payslips::WriteTextStatementA5(file, records(), true), platform::core::IoError);
    EXPECT_THROW(payslips::WriteTextStatementA6(file, records(), true, 1), platform::core::IoError);
    file.close();
    EXPECT_EQ(testsupport::readFile(target()), QByteArray("earlier\r\n"));
}
