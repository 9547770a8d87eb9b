/*
 * Checks the conversion between doubles and text: a general format of at most fifteen significant
 * digits, a fixed format with decimals and a width, and two parsers. formatGeneral and parseNumber
 * take a decimal separator or else use the current RegionalSettings, while parseFixedNumber
 * expects a point whatever those settings are. The tests that change the settings save and restore
 * them, because they are shared by the whole process. Text that is not entirely a number must give
 * nullopt, not a partial value.
 */
#include <gtest/gtest.h>

#include "platform/core/NumberFormat.h"
#include "platform/core/RegionalSettings.h"

#include <cmath>
#include <limits>

using namespace platform::core;

namespace {

struct GeneralCase
{
    double value;
    QChar separator;
    const char *expected;
};

} // namespace

TEST(NumberFormat, GeneralFormatIsShortestTextOfFifteenDigits)
{
    // Fifteen digits hide binary noise: 0.1 + 0.2 is 0.30000000000000004 and becomes 0.3. The
    // pairs around 1e15 and 0.00001 fix where the exponent form begins: 999999999999999 and
    // 0.00001 are written out, 1E15 and 1E-6 are not. Negative zero loses its sign.
    const GeneralCase cases[] = {
        {12345.5, '.', "12345.5"},
        {45.6714579055441, '.', "45.6714579055441"},
        {17.33, '.', "17.33"},
        {52, '.', "52"},
        {2023, '.', "2023"},
        {100, '.', "100"},
        {0.75, '.', "0.75"},
        {0, '.', "0"},
        {-0.0, '.', "0"},
        {-1.5, '.', "-1.5"},
        {0.1 + 0.2, '.', "0.3"},
        {1.0 / 3.0, '.', "0.333333333333333"},
        {2.0 / 3.0, '.', "0.666666666666667"},
        {123456789012345.6, '.', "123456789012346"},
        {999999999999999, '.', "999999999999999"},
        {1234567890, '.', "1234567890"},
        {1e15, '.', "1E15"},
        {-2.5e20, '.', "-2.5E20"},
        {0.00001, '.', "0.00001"},
        {0.000012, '.', "0.000012"},
        {0.000001, '.', "1E-6"},
        {1.5e-7, ',', "1,5E-7"},
        {1234.5, ',', "1234,5"},
        {-0.05, ',', "-0,05"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatGeneral(c.value, c.separator), QString::fromLatin1(c.expected)) << c.value;
}

TEST(NumberFormat, GeneralFormatFollowsTheCurrentRegionalSettings)
{
    const RegionalSettings saved = RegionalSettings::current();
    RegionalSettings comma;
    comma.decimalSeparator = ',';
    RegionalSettings::setCurrent(comma);
    EXPECT_EQ(formatGeneral(45.5), QStringLiteral("45,5"));
    EXPECT_EQ(parseNumber(QStringLiteral("45,5")), 45.5);
    // With a comma as separator a point is refused, not skipped or taken as a digit group mark.
    EXPECT_EQ(parseNumber(QStringLiteral("45.5")), std::nullopt);
    RegionalSettings::setCurrent(saved);
}

TEST(NumberFormat, FixedFormatRoundsHalfAwayFromZeroAndPadsOnTheLeft)
{
    struct Case
    {
        double value;
        int decimals;
        int width;
        const char *expected;
    };
    // 0.125 is exact in binary, so it is a true tie and gives 0.13, where ties to even would give
    // 0.12. A value that rounds to zero loses its minus sign, as -0.001 does. The width is a
    // minimum: 123456789012.50 has fifteen characters and stays whole in a width of 10.
    const Case cases[] = {
        {12.345, 5, 10, "  12.34500"},
        {0.0049999999, 5, 10, "   0.00500"},
        {7.25, 1, 0, "7.3"},
        {-7.25, 1, 0, "-7.3"},
        {0.125, 2, 0, "0.13"},
        {2.5, 0, 0, "3"},
        {-2.5, 0, 4, "  -3"},
        {1.005, 2, 0, "1.00"}, // the double lies below 1.005
        {9.999, 2, 0, "10.00"},
        {-0.001, 2, 5, " 0.00"},
        {0, 2, 0, "0.00"},
        {1234.5, 2, 10, "   1234.50"},
        {123456789012.5, 2, 10, "123456789012.50"},
        {0.5, 0, 0, "1"},
        {1e20, 2, 0, "100000000000000000000.00"},
        {3, 0, 3, "  3"},
        {0.999996, 5, 0, "1.00000"}, // the carry makes a new integer digit
        {-99.9999951, 5, 10, "-100.00000"},
        {1e-7, 5, 0, "0.00000"},
        {-1e-7, 5, 0, "0.00000"},
        {0.000123456, 5, 0, "0.00012"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatFixed(c.value, c.decimals, c.width), QString::fromLatin1(c.expected))
            << c.value << " " << c.decimals;
}

TEST(NumberFormat, ParseNumberTakesTheGivenDecimalSeparator)
{
    struct Case
    {
        const char *text;
        QChar separator;
        // No value means that the text must be refused.
        std::optional<double> expected;
    };
    // Spaces around the number are dropped, but one inside it is not: "1 000" is refused, and so
    // are group separators. A missing digit on one side of the point is allowed, a missing
    // exponent is not. "1e999" is well formed but beyond the range of a double, so it is refused
    // too.
    const Case cases[] = {
        {"12.5", '.', 12.5},
        {" 12.5 ", '.', 12.5},
        {"12,5", ',', 12.5},
        {"12,5", '.', std::nullopt},
        {"12.5", ',', std::nullopt},
        {"1e3", '.', 1000.0},
        {"-3", '.', -3.0},
        {"+3", '.', 3.0},
        {".5", '.', 0.5},
        {"5.", '.', 5.0},
        {"", '.', std::nullopt},
        {"  ", '.', std::nullopt},
        {"abc", '.', std::nullopt},
        {"1 000", '.', std::nullopt},
        {"1e", '.', std::nullopt},
        {"1,000.5", '.', std::nullopt},
        {"-", '.', std::nullopt},
        {"1e999", '.', std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseNumber(QString::fromLatin1(c.text), c.separator), c.expected) << c.text;
}

TEST(NumberFormat, FixedParseIgnoresRegionalSettingsAndAllowsNothingAfterTheNumber)
{
    const RegionalSettings saved = RegionalSettings::current();
    RegionalSettings comma;
    comma.decimalSeparator = ',';
    // A comma is made current so that a parser that looked at the settings would fail on the first
    // line below.
    RegionalSettings::setCurrent(comma);
    EXPECT_EQ(parseFixedNumber(QStringLiteral(" 9.5")), 9.5);
    EXPECT_EQ(parseFixedNumber(QStringLiteral("-1.5e2")), -150.0);
    EXPECT_EQ(parseFixedNumber(QStringLiteral("9,5")), std::nullopt);
    // A leading space is accepted above, a trailing one is not; parseNumber accepts both.
    EXPECT_EQ(parseFixedNumber(QStringLiteral("9.5 ")), std::nullopt);
    EXPECT_EQ(parseFixedNumber(QString()), std::nullopt);
    RegionalSettings::setCurrent(saved);
}
