/*
 * Checks how the report module turns numbers, dates and other values into text. formatNumber is
 * tested on rounding, grouping and sign; formatValue adds the kind of format and the separators,
 * symbol and date pattern of a Regional. Most checks pass their own Regional, while the last test
 * changes the current settings shared by the process and has to put them back.
 */
#include "platform/report/Formats.h"

#include "platform/core/RegionalSettings.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

using namespace platform::report;

// Rounding comes before grouping and before the sign is chosen. So 999.996 becomes 1000.00 and
// only then gets its separator, and -0.004 becomes 0.00 without a minus.
TEST(ReportFormats, NumbersGroupThousandsAndKeepTheSign)
{
    const Regional r;
    struct Case
    {
        double value;
        int decimals;
        bool thousands;
        const char *expected;
    };
    // 7.25 and 0.5 are exact in binary, so they are true ties: rounding to even would give 7.2 and
    // 0, not the 7.3 and 1 expected here.
    const Case cases[] = {
        {7.25, 1, false, "7.3"}, // half away from zero
        {-7.25, 1, false, "-7.3"},
        {-0.004, 2, false, "0.00"},     // no negative zero
        {999.996, 2, true, "1,000.00"}, // carry into a new group
        {1234567.891, 2, true, "1,234,567.89"},
        {-1234.5, 2, true, "-1,234.50"},
        {123.4, 2, true, "123.40"},
        {123456789012.25, 2, true, "123,456,789,012.25"},
        {0.5, 0, false, "1"},
        {0, 2, true, "0.00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatNumber(c.value, c.decimals, r, c.thousands), QString::fromLatin1(c.expected))
            << c.value;
}

// Money groups thousands and puts the minus before the currency symbol; a plain number format does
// neither grouping nor symbol. The general format goes by the value's own type, so a date takes
// the short date pattern.
TEST(ReportFormats, ValuesFollowTheRegionalSettings)
{
    Regional r;
    r.decimalSeparator = QLatin1Char(',');
    r.thousandsSeparator = QLatin1Char(' ');
    r.currencySymbol = QStringLiteral("R");
    r.shortDate = QStringLiteral("dd/MM/yyyy");
    EXPECT_EQ(formatValue(1234.5, ValueFormat::money(), r), QStringLiteral("R1 234,50"));
    EXPECT_EQ(formatValue(-3.2, ValueFormat::money(), r), QStringLiteral("-R3,20"));
    EXPECT_EQ(formatValue(1234.5, ValueFormat::number(1), r), QStringLiteral("1234,5"));
    // Text that holds a number is formatted as one. It is read with a point even though the output
    // uses a comma, and blanks around it are ignored. Text that is not a number, as on the next
    // line, passes through unchanged.
    EXPECT_EQ(formatValue(QStringLiteral(" 12.5 "), ValueFormat::number(2), r), QStringLiteral("12,50"));
    EXPECT_EQ(formatValue(QStringLiteral("n/a"), ValueFormat::number(2), r), QStringLiteral("n/a"));
    EXPECT_EQ(formatValue(12.25, ValueFormat::general(), r), QStringLiteral("12,25"));
    EXPECT_EQ(formatValue(QDate(2023, 3, 9), ValueFormat::general(), r), QStringLiteral("09/03/2023"));
    EXPECT_EQ(formatValue(QDate(2023, 3, 9), ValueFormat::date(QStringLiteral("d MMMM yyyy")), r),
              QStringLiteral("9 March 2023"));
    EXPECT_EQ(formatValue(QDateTime(QDate(2023, 3, 9), QTime(14, 5, 6)), ValueFormat::time(), r),
              QStringLiteral("14:05:06"));
    // An empty value gives empty text, not a zero amount with a symbol.
    EXPECT_EQ(formatValue(QVariant(), ValueFormat::money(), r), QString());
    EXPECT_EQ(formatValue(true, ValueFormat::general(), r), QStringLiteral("True"));
}

TEST(ReportFormats, TheWorkstationsSettingsNeverGroupThousandsWithTheDecimalSeparator)
{
    using platform::core::RegionalSettings;
    // Kept so that the shared settings can be restored at the end; other tests in the same process
    // may read them.
    const RegionalSettings saved = RegionalSettings::current();
    for (const auto &[decimal, expected] :
         {std::pair{QLatin1Char('.'), "20,000.00"}, std::pair{QLatin1Char(','), "20 000,00"}}) {
        // Starts from the saved settings in each round, so the decimal separator is the one thing
        // set here. With a comma as decimal separator, thousands must be grouped by a blank: 20
        // 000,00.
        RegionalSettings settings = saved;
        settings.decimalSeparator = decimal;
        RegionalSettings::setCurrent(settings);
        EXPECT_EQ(formatValue(20000.0, ValueFormat::money(), Regional::current()),
                  QString::fromLatin1(expected));
    }
    // Reached even when a comparison above fails, because EXPECT_EQ does not leave the function.
    RegionalSettings::setCurrent(saved);
}
