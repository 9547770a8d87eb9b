/*
 * Checks the small functions that build the fixed-width fields of the bank files: cutting and
 * filling text, turning amounts into cents, and writing numbers with leading noughts. Text that is
 * too long is cut, at the end or at the front depending on the helper, whereas a number too wide
 * for its field is refused with an exception.
 */
#include "payslips/logic/bank/BankFieldHelpers.h"

#include "platform/core/RegionalSettings.h"
#include "platform/peer/RecordError.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;
using namespace payslips::bank;

TEST(BankFieldHelpers, TextHelpersCutAndFillAsEachSays)
{
    const struct
    {
        const char *what;
        QString actual;
        QString expected;
    } cases[] = {
        {"account digits", DigitsToWidth(12, u"62 1234-5678"_s), u"006212345678"_s},
        {"account cut to its first digits", DigitsToWidth(5, u"62 1234-5678"_s), u"62123"_s},
        {"branch", DigitsToWidth(6, u"12 34-5"_s), u"012345"_s},
        {"no digits", DigitsToWidth(6, u"abc"_s), u"000000"_s},
        {"other scripts' digits dropped", DigitsToWidth(4, u"1\u0663\u06F42"_s), u"0012"_s},
        {"right keeps the last", RightInField(u"1234567890123"_s, 12, u' '), u"234567890123"_s},
        {"left keeps the first", LeftInField(u"1234567890123"_s, 12, u' '), u"123456789012"_s},
        {"right filled", RightInField(u"050"_s, 11, u'0'), u"00000000050"_s},
        {"left filled", LeftInField(u"REF-0001"_s, 13, u'*'), u"REF-0001*****"_s},
        {"padded", PadToWidth(10, u"SMITH A"_s), u"SMITH A   "_s},
        {"cut", PadToWidth(5, u"SMITH A"_s), u"SMITH"_s},
        {"repeated", RepeatToWidth(4, u"0"_s), u"0000"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(BankFieldHelpers, AmountsAreWholeCentsWithoutSeparators)
{
    // The settings are global to the program, so they are saved here and put back at the end. The
    // decimal comma shows that AmountToText writes a point whatever the region.
    const platform::core::RegionalSettings saved = platform::core::RegionalSettings::current();
    platform::core::RegionalSettings comma;
    comma.decimalSeparator = u',';
    platform::core::RegionalSettings::setCurrent(comma);

    const struct
    {
        // Halves round away from nought in decimal terms: 2.675 is held as slightly less in
        // binary, yet gives 268, and -12.345 gives -1235. Small amounts keep at least three
        // digits, as in 050.
        double amount;
        const char *cents;
        const char *text;
    } cases[] = {
        {1234.5, "123450", "1234.50"},
        {0.5, "050", "0.50"},
        {12, "1200", "12.00"},
        {1234.567, "123457", "1234.57"},
        {2.675, "268", "2.68"},
        {0, "000", "0.00"},
        {-0.05, "-005", "-0.05"},
        {-12.345, "-1235", "-12.35"},
        {1234567.89, "123456789", "1234567.89"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(AmountToCents(c.amount), QString::fromLatin1(c.cents));
        EXPECT_EQ(AmountToText(c.amount), QString::fromLatin1(c.text));
    }
    EXPECT_EQ(CentsToDigits(50), u"050"_s);
    EXPECT_EQ(CentsToDigits(-5), u"-005"_s);
    EXPECT_EQ(RightInField(AmountToCents(0.50), 11, u' '), QString(8, u' ') + u"050"_s);
    EXPECT_EQ(RightInField(AmountToCents(0.50), 11, u'0'), u"00000000050"_s);
    // Infinity has no cents, so it must throw rather than put some digits in a file.
    EXPECT_THROW(AmountToCents(std::numeric_limits<double>::infinity()), platform::peer::RecordError);

    platform::core::RegionalSettings::setCurrent(saved);
}

TEST(BankFieldHelpers, NumberToWidthRefusesMoreDigitsThanItsField)
{
    EXPECT_EQ(NumberToWidth(3, 7), u"007"_s);
    EXPECT_EQ(NumberToWidth(3, 123), u"123"_s);
    EXPECT_EQ(NumberToWidth(6, 0), u"000000"_s);
    try {
        NumberToWidth(3, 1234);
        // Reached when nothing was thrown; without it the test would pass although the number had
        // been cut.
        ADD_FAILURE() << "1234 was put into 3 characters";
    } catch (const TooManyEntries &e) {
        // The exception carries the number and the width, so whoever catches it can name both.
        EXPECT_EQ(e.value(), 1234);
        EXPECT_EQ(e.width(), 3);
    }
    EXPECT_THROW(NumberToWidth(3, -1), platform::peer::RecordError);
}
