/*
 * Checks how a record of separated fields is written out: quoting, number formats, joining and the
 * error for an amount that cannot be written. Each test builds records through the chained add
 * methods and compares toString() with the exact expected text. The fixture switches the
 * process-wide regional settings to a decimal comma for the length of a test and then puts the old
 * ones back.
 */
#include <gtest/gtest.h>

#include "platform/core/NumberFormat.h"
#include "platform/core/RegionalSettings.h"
#include "platform/peer/CsvRecord.h"
#include "platform/peer/RecordError.h"
#include "support/QtPrint.h"

#include <functional>
#include <limits>

using namespace Qt::StringLiterals;
using platform::core::RegionalSettings;
using platform::peer::CsvRecord;
using platform::peer::RecordError;

namespace {

// Every case runs under a comma decimal separator, the setting that could split a column.
class CsvRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Taken before the change, since the setting is shared with all other tests in the
        // process. TearDown() restores it even when an assertion has ended the test early.
        saved = RegionalSettings::current();
        RegionalSettings comma;
        comma.decimalSeparator = u',';
        RegionalSettings::setCurrent(comma);
    }
    void TearDown() override { RegionalSettings::setCurrent(saved); }

    RegionalSettings saved;
};

} // namespace

TEST_F(CsvRecordTest, FieldIsQuotedOnlyWhenItHoldsTheSeparatorAQuoteOrALineBreak)
{
    // Quoting depends on the record's own separator: "Botha, Zoë" is quoted in a comma record but
    // not in a semicolon one. A quote inside a value is doubled and the whole is quoted, so a lone
    // quote becomes four. Spaces at the ends are kept and do not call for quotes.
    const struct
    {
        QChar separator;
        QString value;
        QString expected;
    } cases[] = {
        {u',', u"Botha"_s, u"Botha"_s},
        {u',', QString(), QString()},
        {u',', u" Zoë Botha "_s, u" Zoë Botha "_s},
        {u',', u"Botha, Zoë"_s, u"\"Botha, Zoë\""_s},
        {u',', u"say \"hi\""_s, u"\"say \"\"hi\"\"\""_s},
        {u',', u"\""_s, u"\"\"\"\""_s},
        {u',', u"two\nlines"_s, u"\"two\nlines\""_s},
        {u',', u"two\r\nlines"_s, u"\"two\r\nlines\""_s},
        {u',', u"O'Brien; Smit"_s, u"O'Brien; Smit"_s},
        {u';', u"Botha, Zoë"_s, u"Botha, Zoë"_s},
        {u';', u"O'Brien; Smit"_s, u"\"O'Brien; Smit\""_s},
        {u'\t', u"a\tb"_s, u"\"a\tb\""_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        EXPECT_EQ(CsvRecord(c.separator).text(c.value).toString(), c.expected);
    }
}

TEST_F(CsvRecordTest, NumbersUseAPointWhateverTheDecimalSeparator)
{
    ASSERT_EQ(platform::core::formatGeneral(1234.5), u"1234,5"_s); // the setting is in force

    // The rounding rows are chosen with care. 7.25 is exact in binary, so 7.3 shows a tie going
    // away from zero, where rounding to even would give 7.2. 1.005 is stored slightly below its
    // written value, yet must give 1.01. -0.004 rounds to zero and must lose its minus sign.
    const struct
    {
        std::function<void(CsvRecord &)> add;
        QString expected;
    } cases[] = {
        {[](CsvRecord &r) { r.number(1234.5); }, u"1234.5"_s},
        {[](CsvRecord &r) { r.number(-0.25); }, u"-0.25"_s},
        {[](CsvRecord &r) { r.number(3.0); }, u"3"_s},
        {[](CsvRecord &r) { r.number(2.5, 2); }, u"2.50"_s},
        {[](CsvRecord &r) { r.number(7.25, 1); }, u"7.3"_s},
        {[](CsvRecord &r) { r.integer(-7); }, u"-7"_s},
        {[](CsvRecord &r) { r.amount(1234.5); }, u"1234.50"_s},
        {[](CsvRecord &r) { r.amount(1.005); }, u"1.01"_s},
        {[](CsvRecord &r) { r.amount(-0.004); }, u"0.00"_s},
        {[](CsvRecord &r) { r.amount(-12.5); }, u"-12.50"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        CsvRecord record;
        c.add(record);
        EXPECT_EQ(record.toString(), c.expected);
    }
}

TEST_F(CsvRecordTest, FieldsAreJoinedInOrder)
{
    CsvRecord record;
    // The empty text still takes up a column: it counts towards the six and shows as two commas in
    // a row before the 3.
    record.text(u"1001"_s).text(u"Botha, Zoë"_s).amount(1234.56).number(7.5, 2).text(QString()).integer(3);
    EXPECT_EQ(record.count(), 6);
    EXPECT_EQ(record.toString(), u"1001,\"Botha, Zoë\",1234.56,7.50,,3"_s);

    CsvRecord semicolon(u';');
    semicolon.text(u"a"_s).number(0.5).text(u"b"_s);
    EXPECT_EQ(semicolon.toString(), u"a;0.5;b"_s);
    EXPECT_EQ(CsvRecord().toString(), QString());
}

TEST_F(CsvRecordTest, AmountThatIsNotFiniteThrowsNamingTheColumn)
{
    CsvRecord record;
    // One field is already present, so the failing amount would be the second; columns are counted
    // from 1.
    record.text(u"1001"_s);
    try {
        record.amount(std::numeric_limits<double>::infinity());
        ADD_FAILURE() << "no error";
    } catch (const RecordError &error) {
        EXPECT_EQ(error.field(), u"column 2"_s);
    }
    // The failed call must leave the record as it was, without even a trailing separator.
    EXPECT_EQ(record.toString(), u"1001"_s);
}
