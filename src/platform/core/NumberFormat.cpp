/*
 * Formats and parses numbers through their decimal digits, independent of the C locale. For
 * output, decimalDigits gives rounded significant digits and an exponent; formatGeneral lays these
 * out in plain or exponent notation, and fixedDigits places them on a grid that formatFixed turns
 * into aligned text. For input, scanNumber copies the number into a plain ASCII form for
 * std::from_chars, and the parse functions around it decide which blanks are allowed and that
 * nothing else follows. The overloads without a separator read the regional settings at each call.
 */
#include "platform/core/NumberFormat.h"

#include "platform/core/RegionalSettings.h"

#include <cmath>
#include <charconv>
#include <cstdlib>
#include <system_error>
#include <string>

namespace platform::core {

namespace {

// The value's decimal digits rounded to `significant` digits (at most 18): digits without
// leading zeros and the decimal exponent of the first digit (value = 0.d1d2... x 10^(exponent+1)).
struct Digits
{
    bool negative = false;
    char digits[20] = {};
    int count = 0;    // 0 for zero
    int exponent = 0; // power of ten of the first digit
};

// The value must be finite, since the loop below expects digits and an exponent; both formatting
// functions deal with NaN and infinity before they come here.
Digits decimalDigits(double value, int significant)
{
    Digits result;
    result.negative = std::signbit(value) && value != 0.0;
    // Zero leaves count at 0, which formatGeneral tests for and which leaves the grid of
    // fixedDigits all zeros. Negative zero gets no sign.
    if (value == 0.0)
        return result;
    char buffer[64];
    // Scientific form has one digit before the point, hence significant - 1 after it: 1234.5 at 15
    // digits becomes "1.23450000000000e+03". to_chars rounds correctly, so no scaling by powers of
    // ten adds an error of its own.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, significant - 1);
    const char *p = buffer;
    for (; p < written.ptr && *p != 'e'; ++p)
        if (*p != '.')
            result.digits[result.count++] = *p;
    ++p; // after the 'e': a sign and the exponent's digits
    const bool negativeExponent = *p == '-';
    int exponent = 0;
    for (++p; p < written.ptr; ++p)
        exponent = exponent * 10 + (*p - '0');
    result.exponent = negativeExponent ? -exponent : exponent;
    return result;
}

void trimTrailingZeros(Digits &d)
{
    // Zeros of whole numbers go too: 1200 keeps the digits "12" with exponent 3, and formatGeneral
    // puts the zeros back.
    while (d.count > 0 && d.digits[d.count - 1] == '0')
        --d.count;
}

} // namespace

QString formatGeneral(double value, QChar decimalSeparator)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Rounding comes before the choice of notation, so 999999999999999.9 becomes 1 with exponent
    // 15 and reads "1E15".
    Digits d = decimalDigits(value, 15);
    trimTrailingZeros(d);
    if (d.count == 0)
        return QStringLiteral("0");

    QString text;
    if (d.negative)
        text += QLatin1Char('-');
    const int count = d.count;
    if (d.exponent >= 15 || d.exponent < -5) {
        text += QLatin1Char(d.digits[0]);
        if (count > 1) {
            text += decimalSeparator;
            text += QString::fromLatin1(d.digits + 1, count - 1);
        }
        text += QLatin1Char('E');
        text += QString::number(d.exponent);
        return text;
    }
    if (d.exponent < 0) {
        text += QLatin1Char('0');
        text += decimalSeparator;
        // The exponent fixes the zeros after the separator: 0.00125 has the digits "125" and
        // exponent -3, so two zeros come first.
        text += QString(-d.exponent - 1, QLatin1Char('0'));
        text += QString::fromLatin1(d.digits, count);
        return text;
    }
    // The number of digits before the separator. 1200 has "12" and whole 4, so two zeros are
    // added; 12.5 has "125" and whole 2, so the text splits after "12".
    const int whole = d.exponent + 1;
    if (count <= whole) {
        text += QString::fromLatin1(d.digits, count);
        text += QString(whole - count, QLatin1Char('0'));
    } else {
        text += QString::fromLatin1(d.digits, whole);
        text += decimalSeparator;
        text += QString::fromLatin1(d.digits + whole, count - whole);
    }
    return text;
}

QString formatGeneral(double value)
{
    return formatGeneral(value, RegionalSettings::current().decimalSeparator);
}

FixedDigits fixedDigits(double value, int decimals)
{
    decimals = std::max(decimals, 0);
    const Digits d = decimalDigits(value, 18);
    FixedDigits out;
    // Digits placed on a fixed grid: position 0 is the first integer digit or, for values
    // below 1, the units digit "0".
    out.integerDigits = std::max(d.exponent + 1, 1);
    std::string &grid = out.digits;
    grid.assign(std::size_t(out.integerDigits + decimals), '0');
    bool roundUp = false;
    for (int i = 0; i < d.count; ++i) {
        // Digit i is worth 10^(exponent - i), and the units digit sits at integerDigits - 1. The 5
        // of 0.05, with exponent -2, therefore lands at position 2, the second decimal.
        const int position = out.integerDigits - 1 - (d.exponent - i);
        if (position < 0)
            continue;
        if (position < int(grid.size()))
            grid[std::size_t(position)] = d.digits[i];
        else if (position == int(grid.size()))
            roundUp = d.digits[i] >= '5';
    }
    // The carry turns nines into zeros until it meets a smaller digit. 9.96 with one decimal goes
    // from "99" to "00", and the 1 put in front makes "100" with two integer digits, that is 10.0.
    if (roundUp) {
        int i = int(grid.size()) - 1;
        for (; i >= 0; --i) {
            if (grid[std::size_t(i)] == '9') {
                grid[std::size_t(i)] = '0';
            } else {
                ++grid[std::size_t(i)];
                break;
            }
        }
        if (i < 0) {
            grid.insert(grid.begin(), '1');
            ++out.integerDigits;
        }
    }
    // A value rounded to nothing loses its sign: -0.04 with one decimal shows "0.0".
    out.negative = d.negative && grid.find_first_not_of('0') != std::string::npos;
    return out;
}

QString formatFixed(double value, int decimals, int width)
{
    decimals = std::max(decimals, 0);
    if (!std::isfinite(value)) {
        // These texts have no decimals, so the separator passed plays no part; the padding keeps
        // them in the column.
        QString text = formatGeneral(value, QLatin1Char('.'));
        if (text.size() < width)
            text.prepend(QString(width - text.size(), QLatin1Char(' ')));
        return text;
    }
    const FixedDigits f = fixedDigits(value, decimals);
    const std::size_t point = std::size_t(f.integerDigits);
    std::size_t firstDigit = f.digits.find_first_not_of('0');
    // For 0.25 the first digit other than zero lies after the point, so the start moves back to
    // the units digit and the text keeps its "0".
    if (firstDigit == std::string::npos || firstDigit >= point)
        firstDigit = point - 1; // the units digit
    // The text is built in place, blanks first: exports write millions of these.
    const qsizetype length =
        (f.negative ? 1 : 0) + qsizetype(point - firstDigit) + (decimals > 0 ? 1 + qsizetype(decimals) : 0);
    QString text(std::max<qsizetype>(length, width), QLatin1Char(' '));
    // Writing starts after the padding, so length must match exactly what the steps below write.
    QChar *out = text.data() + (text.size() - length);
    if (f.negative)
        *out++ = QLatin1Char('-');
    for (std::size_t i = firstDigit; i < point; ++i)
        *out++ = QLatin1Char(f.digits[i]);
    if (decimals > 0) {
        *out++ = QLatin1Char('.');
        for (std::size_t i = point; i < point + std::size_t(decimals); ++i)
            *out++ = QLatin1Char(f.digits[i]);
    }
    return text;
}

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Parses sign, digits, separator, decimals and exponent from `pos`; returns the value and
// leaves `pos` after the number, or nothing when no number starts there.
std::optional<double> scanNumber(const QString &text, qsizetype &pos, QChar separator)
{
    // Holds the number as from_chars wants it, with "." for the separator asked for.
    std::string plain;
    qsizetype i = pos;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        plain += char(text[i++].unicode());
    int digits = 0;
    while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
        plain += char(text[i++].unicode());
        ++digits;
    }
    if (i < text.size() && text[i] == separator) {
        plain += '.';
        ++i;
        while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
            plain += char(text[i++].unicode());
            ++digits;
        }
    }
    // Digits on one side of the separator are enough, so "5." and ".5" pass with a point, while a
    // lone sign or separator does not.
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            exponent += char(text[j++].unicode());
        int exponentDigits = 0;
        while (j < text.size() && text[j] >= QLatin1Char('0') && text[j] <= QLatin1Char('9')) {
            exponent += char(text[j++].unicode());
            ++exponentDigits;
        }
        // An "e" commits to an exponent: "12e" is refused as a whole, not read as 12 with a rest.
        if (exponentDigits == 0)
            return std::nullopt;
        plain += exponent;
        i = j;
    }
    double value = 0;
    const char *first = plain.data();
    // from_chars takes a leading minus but no plus.
    if (*first == '+')
        ++first;
    const auto parsed = std::from_chars(first, plain.data() + plain.size(), value);
    // Values out of range, such as 1e999, are refused. pos moves only on success.
    if (parsed.ec != std::errc() || parsed.ptr != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    pos = i;
    return value;
}

} // namespace

std::optional<double> parseNumber(const QString &text, QChar decimalSeparator)
{
    qsizetype pos = 0;
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    const auto value = scanNumber(text, pos, decimalSeparator);
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    // The number and its blanks must use up the text: "12 " passes, "12 kg" does not.
    if (!value || pos != text.size())
        return std::nullopt;
    return value;
}

std::optional<double> parseNumber(const QString &text)
{
    return parseNumber(text, RegionalSettings::current().decimalSeparator);
}

std::optional<double> parseFixedNumber(const QString &text)
{
    qsizetype pos = 0;
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    const auto value = scanNumber(text, pos, QLatin1Char('.'));
    // Trailing blanks are not skipped here, unlike in parseNumber, so "12 " gives nothing.
    if (!value || pos != text.size())
        return std::nullopt;
    return value;
}

} // namespace platform::core
