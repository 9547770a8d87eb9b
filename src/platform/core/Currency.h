#pragma once

#include <QtGlobal>

#include <compare>

namespace platform::core {

// Money with four decimal places: a fixed-point number in a 64-bit integer of ten-thousandths.
// A double is taken to the nearest ten-thousandth, ties to even (the product with 10,000 is
// formed in extended precision where the platform has it). Results outside the range throw
// std::overflow_error; a NaN throws std::domain_error.
class Currency
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;
    explicit Currency(double value) : m_units(unitsFrom(value)) {}
    Currency &operator=(double value)
    {
        m_units = unitsFrom(value);
        return *this;
    }

    static constexpr Currency fromUnits(qint64 units)
    {
        Currency c;
        c.m_units = units;
        return c;
    }

    constexpr qint64 units() const { return m_units; } // ten-thousandths
    double toDouble() const { return double(m_units) / double(Scale); }

    Currency operator-() const;
    Currency &operator+=(Currency other);
    Currency &operator-=(Currency other);
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    // The exact product taken to ten-thousandths, ties to even.
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator*(Currency a, qint64 factor);

    friend constexpr bool operator==(Currency, Currency) = default;
    friend constexpr std::strong_ordering operator<=>(Currency a, Currency b)
    {
        return a.m_units <=> b.m_units;
    }

private:
    static qint64 unitsFrom(double value);

    qint64 m_units = 0;
};

} // namespace platform::core
