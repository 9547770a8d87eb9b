/*
 * Pins down two ways of rounding money and the counting of notes and coins. RoundTo2Decimals takes
 * halves away from zero as they appear in decimal text, while RoundToCents takes them to the even
 * cent: 0.125 becomes 0.13 in the first and 0.12 in the second. One table of known results serves
 * both the plain test and the one under a comma locale, and roundByText is the reference that
 * RoundTo2Decimals must match bit for bit.
 */
#include <gtest/gtest.h>

#include "platform/core/NumberFormat.h"
#include "platform/core/RegionalSettings.h"
#include "data/logic/Numeric.h"

#include <QLocale>

#include <bit>
#include <cmath>
#include <iomanip>
#include <random>
#include <vector>

using data::CountDenomination;
using data::RoundTo2Decimals;
using data::RoundToCents;

namespace {

struct RoundCase
{
    double amount;
    double expected;
};

// The five-decimal text decides, not the exact binary value: 0.0049999999 reads 0.00500, its third
// decimal is 5, and the result is 0.01. In the same way 1.005, stored slightly below that value,
// still gives 1.01.
const RoundCase roundCases[] = {
    {0, 0},          {12.345, 12.35},      {12.344, 12.34},    {-12.345, -12.35},
    {-0.345, -0.35}, {1.005, 1.01},        {2.994, 2.99},      {2.995, 3.00},
    {-2.995, -3.00}, {0.0049999999, 0.01}, {0.004, 0},         {-0.004, 0},
    {0.125, 0.13},   {99.995, 100.00},     {1234.56, 1234.56}, {-1234.5649, -1234.56},
};

void expectRoundingCases()
{
    for (const auto &c : roundCases) {
        const double amount = c.amount;
        EXPECT_EQ(RoundTo2Decimals(amount), c.expected) << c.amount;
        EXPECT_EQ(amount, c.amount); // the argument is not changed
    }
}

} // namespace

TEST(Numeric, RoundTo2DecimalsIsHalfUpOnTheThirdDecimalByMagnitude)
{
    expectRoundingCases();
    EXPECT_FALSE(std::signbit(RoundTo2Decimals(-0.001))); // no negative zero

    // More than ten digits before the point are not cut; the sum of the parts may lie an ulp
    // from the nearest double of the cents.
    EXPECT_DOUBLE_EQ(RoundTo2Decimals(12345678901.234), 12345678901.23);
    EXPECT_DOUBLE_EQ(RoundTo2Decimals(98765432109.876), 98765432109.88);
    EXPECT_DOUBLE_EQ(RoundTo2Decimals(-98765432109.876), -98765432109.88);
}

namespace {

// The rounding as it is defined: the text of the amount with five decimals in ten places, its
// integer part and its first three decimals.
double roundByText(double amount)
{
    const QString text = platform::core::formatFixed(amount, 5, 10);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const int d1 = text.at(point + 1).digitValue();
    const int d2 = text.at(point + 2).digitValue();
    const int d3 = text.at(point + 3).digitValue();
    // The sign is dropped so that the decimals add to the magnitude: -12.345 gives 12 + 0.34 +
    // 0.01 = 12.35, and the last line makes it negative again.
    const double integerPart =
        std::fabs(platform::core::parseFixedNumber(text.left(point).trimmed()).value_or(0.0));
    // The order of divisions, widenings and narrowings matters: the caller compares bits, and
    // another order could end one ulp away.
    double r = double(static_cast<long double>(integerPart) + (static_cast<long double>(double(d1) / 10.0) +
                                                               static_cast<long double>(double(d2) / 100.0)));
    if (d3 >= 5)
        r = double(static_cast<long double>(r) + 0.01L);
    // An amount of -0.001 would otherwise leave as negative zero, which equals 0.0 but has other
    // bits.
    if (r == 0.0)
        return 0.0;
    return amount < 0 ? -r : r;
}

} // namespace

TEST(Numeric, RoundTo2DecimalsEqualsTheRoundingOfItsText)
{
    std::vector<double> amounts;
    // Half a cent and its neighbours, whole cents, and amounts that carry into a new digit.
    for (long long cents : {0LL, 1LL, 99LL, 100LL, 12345LL, 99999LL, 100000000LL, 1234567890123LL})
        for (int thousandths : {-1, 0, 4, 5, 6, 9})
            for (int ulps = -2; ulps <= 2; ++ulps) {
                // With 99 cents and 5 thousandths x starts at 0.995, then moves by up to two
                // representable values down or up.
                double x = double(cents) / 100.0 + thousandths / 1000.0;
                for (int u = 0; u < std::abs(ulps); ++u)
                    x = std::nextafter(x, ulps < 0 ? -INFINITY : INFINITY);
                amounts.push_back(x);
                amounts.push_back(-x);
            }
    for (double x : {0.015625, 0.109375, 99.999995, 999999.999995, 1e15 + 0.5, 1e17, 1e-9, 5e-3})
        amounts.insert(amounts.end(), {x, -x});
    // The fixed seed lets a failing run be repeated. Drawing the exponent first gives small
    // amounts as much weight as large ones.
    std::mt19937_64 random(20261227);
    for (int i = 0; i < 20000; ++i) {
        const double magnitude = std::pow(10.0, std::uniform_real_distribution<double>(-4, 13)(random));
        amounts.push_back(std::uniform_real_distribution<double>(-magnitude, magnitude)(random));
    }
    // Plain equality of doubles would let 0.0 and -0.0 pass as the same. Seventeen digits are
    // enough to name the failing double exactly.
    for (double amount : amounts)
        ASSERT_EQ(std::bit_cast<quint64>(RoundTo2Decimals(amount)),
                  std::bit_cast<quint64>(roundByText(amount)))
            << std::setprecision(17) << amount;
}

TEST(Numeric, RoundTo2DecimalsIgnoresTheDecimalSeparator)
{
    // The regional settings are shared by the whole process, so they are put back for later tests.
    // The expectations in between do not return early, so a wrong result does not skip that step.
    const auto saved = platform::core::RegionalSettings::current();
    platform::core::RegionalSettings comma;
    comma.decimalSeparator = ',';
    platform::core::RegionalSettings::setCurrent(comma);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    expectRoundingCases();
    QLocale::setDefault(QLocale::c());
    platform::core::RegionalSettings::setCurrent(saved);
}

TEST(Numeric, CountDenominationCountsWholeCents)
{
    struct Case
    {
        double amount;
        double denomination;
        int expected;
    };
    // Counting in whole cents matters: 0.3 / 0.1 as doubles is just below 3 and would truncate to
    // 2, but 30 / 10 gives 3. A negative amount gives 0, as does a denomination that is zero,
    // negative or, like 0.001, rounds to no cents. A count too large for int stops at 2147483647.
    const Case cases[] = {
        {0, 5, 0},         {25, 5, 5},      {24.99, 5, 4},   {0.30, 0.10, 3},
        {0.3, 0.1, 3},     {5, 5, 1},       {-5, 5, 0},      {0.29999999, 0.1, 3},
        {1234.56, 200, 6}, {0.05, 0.05, 1}, {0.04, 0.05, 0}, {19.99, 0.01, 1999},
        {100, 0, 0},       {100, -5, 0},    {100, 0.001, 0}, {1e20, 0.01, 2147483647},
    };
    for (const auto &c : cases) {
        const double amount = c.amount;
        EXPECT_EQ(CountDenomination(amount, c.denomination), c.expected)
            << c.amount << " by " << c.denomination;
    }
}

TEST(Numeric, RoundToCentsRoundsHalvesToEven)
{
    struct Case
    {
        double quantity;
        double tariff;
        double expected;
    };
    // Halves go to the even cent: 0.125 to 0.12 and 0.135 to 0.14. The product 3 x 0.335 comes out
    // as the double just above 1.005, so it is no tie and rises to 1.01.
    const Case cases[] = {
        {2.5, 0.05, 0.12},      {1, 0.125, 0.12},   {1, 0.135, 0.14},      {1, 0.145, 0.14},
        {1, 0.015, 0.02},       {1, -0.125, -0.12}, {1, 0.005, 0},         {3, 0.335, 1.01},
        {1, 1234.565, 1234.56}, {7.5, 0.1, 0.75},   {40, 25.3125, 1012.5},
    };
    for (const auto &c : cases) {
        const double amount = c.quantity * c.tariff;
        EXPECT_EQ(RoundToCents(amount), c.expected) << c.quantity << " x " << c.tariff;
    }

    const auto saved = platform::core::RegionalSettings::current();
    platform::core::RegionalSettings comma;
    comma.decimalSeparator = ',';
    platform::core::RegionalSettings::setCurrent(comma);
    EXPECT_EQ(RoundToCents(2.5 * 0.05), 0.12);
    EXPECT_EQ(RoundToCents(1 * 0.135), 0.14);
    platform::core::RegionalSettings::setCurrent(saved);
}
