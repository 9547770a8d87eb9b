/*
 * Checks fixed-width records and the cents arithmetic behind amounts, chiefly through tables of
 * cases. A table row holds a small function that adds one field to a record built for that row, so
 * rows share no state. Good values are compared with the record's text; bad ones must throw
 * RecordError with the field's name and an exact message, and leave the record as it was. The
 * later tests chain several fields into one record and then call toCents and centsText directly.
 * The rounding must agree in both places: 1.005 gives 00101 as a field and 101 from toCents.
 */
#include <gtest/gtest.h>

#include "platform/peer/Cents.h"
#include "platform/peer/FixedRecord.h"
#include "platform/peer/RecordError.h"
#include "support/QtPrint.h"

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;
using namespace platform::peer;

namespace {

// One good field: add runs on an empty record, so expected is the text of the whole record and its
// length is the field's width.
struct FieldCase
{
    const char *what;
    std::function<void(FixedRecord &)> add;
    QString expected;
};

// One refused field. The message is compared whole, so a change to its wording, or to how a value
// is written in it, has to be made here too.
struct ErrorCase
{
    const char *what;
    std::function<void(FixedRecord &)> add;
    QString field;
    std::string message;
};

} // namespace

// Text is aligned left and cut when too long, whereas numbers are aligned right and are never cut.
// The sign takes one place of the width: -42 in 5 places is -0042 with zeros, but two blanks and
// then -42 with blanks.
TEST(FixedRecordTest, FieldsAreAlignedAndPaddedToTheirWidth)
{
    // Amounts are written as whole cents without a point, so 1234.56 in 10 places is 0000123456.
    // The sign is settled after rounding: -0.004 becomes 0 cents and is accepted by a field that
    // holds no sign, while -0.005 becomes -1 cent and needs LeadingMinus.
    const FieldCase cases[] = {
        {"text padded", [](FixedRecord &r) { r.text(u"Name"_s, u"Botha"_s, 8); }, u"Botha   "_s},
        {"text cut", [](FixedRecord &r) { r.text(u"Name"_s, u"Bothasrivier"_s, 5); }, u"Botha"_s},
        {"text empty", [](FixedRecord &r) { r.text(u"Name"_s, QString(), 3); }, u"   "_s},
        {"text exact", [](FixedRecord &r) { r.text(u"Name"_s, u"Zoë"_s, 3); }, u"Zoë"_s},
        {"zeros", [](FixedRecord &r) { r.number(u"N"_s, 42, 5); }, u"00042"_s},
        {"blanks", [](FixedRecord &r) { r.number(u"N"_s, 42, 5, Pad::Blanks); }, u"   42"_s},
        {"full width", [](FixedRecord &r) { r.number(u"N"_s, 12345, 5); }, u"12345"_s},
        {"zero", [](FixedRecord &r) { r.number(u"N"_s, 0, 3); }, u"000"_s},
        {"positive with sign option",
         [](FixedRecord &r) { r.number(u"N"_s, 42, 5, Pad::Zeros, Sign::LeadingMinus); }, u"00042"_s},
        {"minus before zeros",
         [](FixedRecord &r) { r.number(u"N"_s, -42, 5, Pad::Zeros, Sign::LeadingMinus); }, u"-0042"_s},
        {"minus after blanks",
         [](FixedRecord &r) { r.number(u"N"_s, -42, 5, Pad::Blanks, Sign::LeadingMinus); }, u"  -42"_s},
        {"minus fills width",
         [](FixedRecord &r) { r.number(u"N"_s, -1234, 5, Pad::Zeros, Sign::LeadingMinus); }, u"-1234"_s},
        {"smallest integer",
         [](FixedRecord &r) {
             // The smallest qint64 has 19 digits, so with the minus it fills 20 places exactly.
             // Its magnitude is one more than the largest qint64, so code that negates the value
             // before writing the digits would overflow here.
             r.number(u"N"_s, std::numeric_limits<qint64>::min(), 20, Pad::Zeros, Sign::LeadingMinus);
         },
         u"-9223372036854775808"_s},
        {"branch code", [](FixedRecord &r) { r.digits(u"Branch"_s, u"051001"_s, 6); }, u"051001"_s},
        {"digits zero padded", [](FixedRecord &r) { r.digits(u"Account"_s, u"1234"_s, 6); }, u"001234"_s},
        {"digits blanks dropped", [](FixedRecord &r) { r.digits(u"Account"_s, u" 1234 "_s, 6, Pad::Blanks); },
         u"  1234"_s},
        {"digits empty", [](FixedRecord &r) { r.digits(u"Account"_s, QString(), 4); }, u"0000"_s},
        {"amount in cents", [](FixedRecord &r) { r.amount(u"Amount"_s, 1234.56, 10); }, u"0000123456"_s},
        {"amount half cent up", [](FixedRecord &r) { r.amount(u"Amount"_s, 1.005, 5); }, u"00101"_s},
        {"amount 2.675", [](FixedRecord &r) { r.amount(u"Amount"_s, 2.675, 5); }, u"00268"_s},
        {"amount negative half cent",
         [](FixedRecord &r) { r.amount(u"Amount"_s, -0.005, 5, Pad::Zeros, Sign::LeadingMinus); },
         u"-0001"_s},
        {"amount largest", [](FixedRecord &r) { r.amount(u"Amount"_s, 19999999.99, 10); }, u"1999999999"_s},
        {"amount binary sum", [](FixedRecord &r) { r.amount(u"Amount"_s, 0.1 + 0.2, 4); }, u"0030"_s},
        {"amount rounds to zero, no sign", [](FixedRecord &r) { r.amount(u"Amount"_s, -0.004, 3); },
         u"000"_s},
        {"amount blanks",
         [](FixedRecord &r) { r.amount(u"Amount"_s, -7.5, 6, Pad::Blanks, Sign::LeadingMinus); },
         u"  -750"_s},
        {"filler", [](FixedRecord &r) { r.filler(3, u'*'); }, u"***"_s},
    };
    for (const FieldCase &c : cases) {
        // Adds the row's label to a failure reported inside the loop, which would otherwise show
        // just the shared source line.
        SCOPED_TRACE(c.what);
        FixedRecord record;
        c.add(record);
        EXPECT_EQ(record.toString(), c.expected);
    }
}

TEST(FixedRecordTest, ValuesThatDoNotFitThrowNamingTheField)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The width needed is counted in the characters written, not in those of the message:
    // 1000000.00 is 100000000 cents, hence 9 characters. It is also counted after rounding: 99.995
    // becomes 10000 cents, which needs 5 places although 99.99 would fit in 4.
    const ErrorCase cases[] = {
        {"number too wide", [](FixedRecord &r) { r.number(u"Count"_s, 123456, 5); }, u"Count"_s,
         "Field \"Count\": 123456 needs 6 characters, the field has 5"},
        {"negative without sign", [](FixedRecord &r) { r.number(u"Count"_s, -1, 5); }, u"Count"_s,
         "Field \"Count\": -1 is negative and the field holds no sign"},
        {"minus makes it too wide",
         [](FixedRecord &r) { r.number(u"Count"_s, -12345, 5, Pad::Zeros, Sign::LeadingMinus); }, u"Count"_s,
         "Field \"Count\": -12345 needs 6 characters, the field has 5"},
        {"account too long", [](FixedRecord &r) { r.digits(u"Account"_s, u"123456789012"_s, 11); },
         u"Account"_s, "Field \"Account\": \"123456789012\" needs 12 characters, the field has 11"},
        {"account not digits", [](FixedRecord &r) { r.digits(u"Account"_s, u"12-34"_s, 11); }, u"Account"_s,
         "Field \"Account\": \"12-34\" is not all digits"},
        {"amount too wide", [](FixedRecord &r) { r.amount(u"Amount"_s, 1000000.0, 8); }, u"Amount"_s,
         "Field \"Amount\": 1000000.00 needs 9 characters, the field has 8"},
        {"amount rounds up past width", [](FixedRecord &r) { r.amount(u"Amount"_s, 99.995, 4); }, u"Amount"_s,
         "Field \"Amount\": 100.00 needs 5 characters, the field has 4"},
        {"negative amount without sign", [](FixedRecord &r) { r.amount(u"Amount"_s, -12.5, 8); }, u"Amount"_s,
         "Field \"Amount\": -12.50 is negative and the field holds no sign"},
        {"amount not a number", [nan](FixedRecord &r) { r.amount(u"Amount"_s, nan, 8); }, u"Amount"_s,
         "Field \"Amount\": nan is not an amount a record can hold"},
        {"text with line break", [](FixedRecord &r) { r.text(u"Name"_s, u"Zoë\r\nBotha"_s, 20); }, u"Name"_s,
         "Field \"Name\": holds a line break"},
        {"no width", [](FixedRecord &r) { r.text(u"Name"_s, u"Zoë"_s, 0); }, u"Name"_s,
         "Field \"Name\": width 0 is not positive"},
    };
    for (const ErrorCase &c : cases) {
        SCOPED_TRACE(c.what);
        FixedRecord record;
        // A good field goes in first, so that the check after the error can tell an untouched
        // record from one that was emptied or half extended.
        record.text(u"Type"_s, u"D"_s, 1);
        try {
            c.add(record);
            // Reached when add returns without throwing. The failure is not fatal, so the record's
            // text is still checked and the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const RecordError &error) {
            EXPECT_EQ(error.field(), c.field);
            // Wrapping what() in a string makes the comparison one of contents; two char pointers
            // would be compared by address.
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        EXPECT_EQ(record.toString(), u"D"_s); // nothing of the failed field was added
    }
}

TEST(FixedRecordTest, RecordIsItsFieldsInOrderPaddedToTheRecordLength)
{
    FixedRecord record;
    // The field methods return the record, which lets the calls be chained, and the order of the
    // calls is the order of the columns.
    record.text(u"Type"_s, u"D"_s, 1).digits(u"Branch"_s, u"51001"_s, 6).amount(u"Amount"_s, 12.34, 7);
    // The widths add up: 1 + 6 + 7 = 14. The length counts the fields alone, before any padding to
    // a record length.
    EXPECT_EQ(record.length(), 14);
    EXPECT_EQ(record.toString(), u"D0510010001234"_s);
    EXPECT_EQ(record.toString(18), u"D0510010001234    "_s);
    EXPECT_EQ(record.toString(14), u"D0510010001234"_s);
    // One place less than the 14 in use is an error; the record is not cut to fit.
    EXPECT_THROW(record.toString(13), RecordError);
}

// Rounding goes by the decimal number that was meant, not by the binary value stored. A plain
// multiply and round gives 28 for 0.285, because the product falls just below 28.5; the expected
// answer is 29.
TEST(FixedRecordTest, CentsRoundHalfAwayFromZeroOnTheDecimalValue)
{
    const struct
    {
        double rands;
        // Empty for input that must be refused: infinity, not a number, or an amount too large to
        // keep its cents. That differs from 0, which is a valid result for tiny amounts and for
        // negative zero.
        std::optional<qint64> cents;
    } cases[] = {
        {1.005, 101}, // binary 1.00499999999999989...
        {2.675, 268}, // binary 2.67499999999999982...
        {-0.005, -1},
        {0.285, 29}, // times 100 is 28.499999999999996
        {0.125, 13}, // a true tie goes away from zero, not to even
        {-1234.565, -123457},
        {0.1 + 0.2, 30},
        {1234.56, 123456},
        {19999999.99, 1999999999},
        {9999999999999.99, 999999999999999}, // fifteen digits, the most kept
        {0.00499999, 0},
        {-0.0049, 0},
        {1e-300, 0},
        {-0.0, 0},
        {1e16, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rands);
        EXPECT_EQ(toCents(c.rands), c.cents);
    }
}

TEST(FixedRecordTest, CentsTextHasTwoDecimalsAndAPoint)
{
    EXPECT_EQ(centsText(0), u"0.00"_s);
    EXPECT_EQ(centsText(-5), u"-0.05"_s);
    EXPECT_EQ(centsText(123456), u"1234.56"_s);
    // Here the argument is a number of cents at the very bottom of qint64, which the text has to
    // show without negating it in 64 bits.
    EXPECT_EQ(centsText(std::numeric_limits<qint64>::min()), u"-92233720368547758.08"_s);
}
