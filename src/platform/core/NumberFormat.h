#pragma once

#include <QChar>
#include <QString>

#include <optional>
#include <string>

namespace platform::core {

// The "general number format": the shortest text of the value rounded to 15 significant
// digits, no thousands separator, no trailing zeros, no separator for whole numbers, a
// leading "-" when negative; exponent notation ("1E15", "1.5E-7") for magnitudes of 1E15
// and above or below 0.00001.
QString formatGeneral(double value, QChar decimalSeparator);
QString formatGeneral(double value); // with RegionalSettings::current()

// Fixed-point text with `decimals` decimals and "." as the separator whatever the locale, no
// thousands separator, "-" before the first digit of a negative value, right-aligned with
// leading blanks in `width` characters (a longer text is not cut). Rounding to the decimals
// shown is half away from zero on the value taken to 18 significant digits: 7.25 with one
// decimal gives "7.3".
QString formatFixed(double value, int decimals, int width = 0);

// The digits formatFixed shows of a finite value, without sign, point or blanks: the integer
// part (leading zeros and all, at least one digit), then `decimals` decimals.
struct FixedDigits
{
    bool negative = false; // a "-" is shown
    std::string digits;
    int integerDigits = 1; // those before the point
};
FixedDigits fixedDigits(double value, int decimals);

// A number in the regional format: optional blanks around it, an optional sign, digits with
// an optional decimal separator and decimals, an optional exponent. No thousands separator.
std::optional<double> parseNumber(const QString &text, QChar decimalSeparator);
std::optional<double> parseNumber(const QString &text); // with RegionalSettings::current()

// A number in the fixed format that ignores the regional settings: optional leading blanks,
// an optional sign, digits with an optional point and decimals, an optional exponent, and
// nothing after them.
std::optional<double> parseFixedNumber(const QString &text);

} // namespace platform::core
