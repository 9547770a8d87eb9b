/*
 * Checks a money type that holds a whole number of ten-thousandths in 64 bits. Conversion from
 * double and multiplication round to the nearest unit, with ties to the even one, while sums and
 * differences are exact. Results outside the 64-bit range must throw instead of wrapping round.
 * Most expectations compare whole Currency values, so they rest on the conversion cases that come
 * first.
 */
#include <gtest/gtest.h>

#include "platform/core/Currency.h"

#include <cmath>
#include <limits>
#include <stdexcept>

using platform::core::Currency;

TEST(Currency, AssignmentFromDoubleRoundsToTenThousandthsTiesToEven)
{
    struct Case
    {
        double value;
        qint64 units;
    };
    // A tie needs a product that is exactly a half in binary: 0.03125 is 1/32, so times 10000 it
    // is 312.5. Decimal fractions such as 1.23455 are stored slightly off the half and go to the
    // nearer side.
    const Case cases[] = {
        {0, 0},
        {1.2345, 12345},
        {-1.2345, -12345},
        {0.03125, 312}, // 312.5 exactly: to the even 312
        {0.09375, 938}, // 937.5 exactly: to the even 938
        {-0.03125, -312},
        {-0.09375, -938},
        {0.00006, 1},
        {0.00004, 0},
        {1.23455, 12346},   // the double lies above the half
        {12.34565, 123456}, // the double lies below the half
        {1234567.891234, 12345678912},
        {922337203685477.0, 9223372036854770000},
    };
    for (const auto &c : cases) {
        Currency money;
        // Assignment and construction from a double are separate ways in, so both are held to the
        // same units.
        money = c.value;
        EXPECT_EQ(money.units(), c.units) << c.value;
        EXPECT_EQ(Currency(c.value), Currency::fromUnits(c.units)) << c.value;
    }
    EXPECT_DOUBLE_EQ(Currency(12.3456).toDouble(), 12.3456);
}

TEST(Currency, ArithmeticIsExactAndReportsOverflow)
{
    const Currency a(0.1);
    const Currency b(0.2);
    // In units this is 1000 + 2000 = 3000, with no binary fraction involved.
    EXPECT_EQ(a + b, Currency(0.3)); // unlike doubles
    EXPECT_EQ(b - a, a);
    EXPECT_EQ(-a, Currency(-0.1));
    // The product of two unit counts is scaled back by 10000: 25000 * 500 / 10000 = 1250 units, or
    // 0.125.
    EXPECT_EQ(Currency(2.5) * Currency(0.05), Currency(0.125));
    EXPECT_EQ(Currency(0.0001) * Currency(0.5), Currency(0.0));    // 0.00005: ties to the even 0
    EXPECT_EQ(Currency(0.0003) * Currency(0.5), Currency(0.0002)); // 0.00015: ties to the even 0.0002
    // -3 * 5000 / 10000 is -1.5 units; the tie goes to the even -2, so the sign does not change
    // the rounding.
    EXPECT_EQ(Currency(-0.0003) * Currency(0.5), Currency(-0.0002));
    EXPECT_EQ(Currency(1.2345) * Currency(1.0001), Currency::fromUnits(12346)); // 1.23462345
    EXPECT_EQ(Currency(1.5) * qint64(3), Currency(4.5));
    EXPECT_LT(Currency(-1), Currency(0.0001));
    Currency sum;
    sum += Currency(1.25);
    sum -= Currency(0.5);
    EXPECT_EQ(sum, Currency(0.75));

    const Currency max = Currency::fromUnits(std::numeric_limits<qint64>::max());
    EXPECT_THROW(max + Currency(0.0001), std::overflow_error);
    // 1e15 would need 1e19 units, and the 64-bit maximum is about 9.22e18.
    EXPECT_THROW(Currency(1e15), std::overflow_error);
    EXPECT_THROW(max * Currency(2.0), std::overflow_error);
    // NaN has no place in the range at all and gets its own exception type; infinity counts as
    // overflow.
    EXPECT_THROW(Currency(std::nan("")), std::domain_error);
    EXPECT_THROW(Currency(std::numeric_limits<double>::infinity()), std::overflow_error);
}
