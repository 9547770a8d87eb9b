/*
 * Rounds money to cents in three ways that differ on ties and on binary noise, and counts how
 * often a note or coin goes into an amount. Two of the roundings read the decimal digits of the
 * amount, the third works on its product with 100. They are not interchangeable: 0.125 gives 0.13
 * from RoundTo2Decimals and 0.12 from RoundToCents.
 */
#include "data/logic/Numeric.h"

#include "platform/core/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace data {

namespace {

// Ties to even, whatever the floating-point rounding mode.
double roundHalfEven(double x)
{
    double whole = std::floor(x);
    const double rest = x - whole;
    // For -12.5 floor gives -13 with a rest of 0.5; fmod(-13, 2) is -1, not 0, so the result moves
    // up to the even -12.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    return whole;
}

} // namespace

double RoundTo2Decimals(const double &amount)
{
    if (!std::isfinite(amount))
        return amount;
    // The digits of "  12.34500": the integer part, then the first three decimals.
    const platform::core::FixedDigits text = platform::core::fixedDigits(amount, 5);
    const char *digits = text.digits.data();
    const int point = text.integerDigits;
    const int d1 = digits[point] - '0';
    const int d2 = digits[point + 1] - '0';
    const int d3 = digits[point + 2] - '0';
    double integerPart = 0;
    std::from_chars(digits, digits + point, integerPart);

    const double tenths = double(d1) / 10.0;
    const double hundredths = double(d2) / 100.0;
    double r = double(static_cast<long double>(integerPart) +
                      (static_cast<long double>(tenths) + static_cast<long double>(hundredths)));
    // 2.995 arrives here as 2.99 with d3 = 5 and becomes 3.00: the addition carries, the digits
    // are not touched.
    if (d3 >= 5)
        r = double(static_cast<long double>(r) + 0.01L);
    // Keeps -0.001 from coming back as minus zero.
    if (r == 0.0)
        return 0.0;
    return amount < 0 ? -r : r;
}

int CountDenomination(const double &amount, double denomination)
{
    if (!std::isfinite(amount) || !std::isfinite(denomination))
        return 0;
    const double rounded = RoundTo2Decimals(amount);
    const double unit = std::round(RoundTo2Decimals(denomination) * 100.0);
    if (rounded < 0 || unit < 1.0)
        return 0;
    // 0.29 * 100 is 28.999999999999996; without the round, floor would lose a cent.
    const double cents = std::round(rounded * 100.0);
    // Capped before the cast, as converting a double beyond int is undefined.
    return int(std::min(std::floor(cents / unit), double(INT_MAX)));
}

double RoundToCents(double x)
{
    if (!std::isfinite(x))
        return x;
    const double hundredfold = x * 100.0;
    return roundHalfEven(hundredfold) / 100.0;
}

double RoundCentsAt18Digits(double amount)
{
    if (amount == 0 || !std::isfinite(amount))
        return amount;
    // "d.ddddddddddddddddde+XX": 18 digits, the first of weight 10^XX.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17e", std::fabs(amount));
    int digits[18];
    int n = 0;
    const char *p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9' && n < 18)
            digits[n++] = *p - '0';
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    // Digit i has weight 10^(exponent - i): the cents end at i = exponent + 2.
    const int lastCent = exponent + 2;
    // From 1e15 up the 18 digits end at the cent or before it. Leaving here also keeps the indexes
    // below within digits.
    if (lastCent >= 17)
        return amount; // no decimals below the cent are held
    long long cents = 0;
    for (int i = 0; i <= lastCent; ++i)
        cents = cents * 10 + digits[i];
    const int decider = lastCent + 1;
    // 0.005 has exponent -3, so lastCent is -1, the loop adds nothing and digit 0, a 5, makes one
    // cent. For 0.0005 the decider is -1 and the result stays 0.
    if (decider >= 0 && decider < n && digits[decider] >= 5)
        ++cents;
    const double rounded = double(cents) / 100.0;
    return amount < 0 ? -rounded : rounded;
}

} // namespace data
