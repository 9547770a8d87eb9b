#include "platform/core/Currency.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace platform::core {

namespace {

[[noreturn]] void overflow()
{
    throw std::overflow_error("currency value out of range");
}

} // namespace

qint64 Currency::unitsFrom(double value)
{
    if (std::isnan(value))
        throw std::domain_error("currency value is not a number");
    const long double scaled = static_cast<long double>(value) * static_cast<long double>(Scale);
    // The integers nearest the range's ends that a long double holds exactly.
    constexpr long double limit = 9223372036854775807.0L;
    if (!(scaled > -limit && scaled < limit))
        overflow();
    long double whole = std::floor(scaled);
    const long double rest = scaled - whole;
    if (rest > 0.5L || (rest == 0.5L && std::fmod(whole, 2.0L) != 0.0L))
        whole += 1.0L;
    return static_cast<qint64>(whole);
}

Currency Currency::operator-() const
{
    if (m_units == std::numeric_limits<qint64>::min())
        overflow();
    return fromUnits(-m_units);
}

Currency &Currency::operator+=(Currency other)
{
    if (__builtin_add_overflow(m_units, other.m_units, &m_units))
        overflow();
    return *this;
}

Currency &Currency::operator-=(Currency other)
{
    if (__builtin_sub_overflow(m_units, other.m_units, &m_units))
        overflow();
    return *this;
}

Currency operator*(Currency a, Currency b)
{
    const __int128 product = static_cast<__int128>(a.m_units) * b.m_units;
    __int128 quotient = product / Currency::Scale;
    const __int128 remainder = product % Currency::Scale; // same sign as product
    const __int128 twice = remainder < 0 ? -2 * remainder : 2 * remainder;
    if (twice > Currency::Scale || (twice == Currency::Scale && quotient % 2 != 0))
        quotient += product < 0 ? -1 : 1;
    if (quotient > std::numeric_limits<qint64>::max() || quotient < std::numeric_limits<qint64>::min())
        overflow();
    return Currency::fromUnits(static_cast<qint64>(quotient));
}

Currency operator*(Currency a, qint64 factor)
{
    qint64 units = 0;
    if (__builtin_mul_overflow(a.m_units, factor, &units))
        overflow();
    return Currency::fromUnits(units);
}

} // namespace platform::core
