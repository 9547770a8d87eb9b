#include <gtest/gtest.h>

#include "platform/core/RegionalSettings.h"
#include "data/logic/Numeric.h"

#include <QLocale>

#include <cmath>

using data::CountDenomination;
using data::RoundTo2Decimals;
using data::RoundToCents;

namespace {

struct RoundCase
{
    double amount;
    double expected;
};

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

TEST(Numeric, RoundTo2DecimalsIgnoresTheDecimalSeparator)
{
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
