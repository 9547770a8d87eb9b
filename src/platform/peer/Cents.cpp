#include "platform/peer/Cents.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace platform::peer {

std::optional<qint64> toCents(double rands)
{
    if (!std::isfinite(rands))
        return std::nullopt;
    if (rands == 0.0)
        return 0;
    // d.dddddddddddddde±x: 15 digits, the first one worth 10^x rands.
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(rands), std::chars_format::scientific, 14)
            .ptr;
    const std::string text(buffer, end);
    const std::size_t e = text.find('e');
    qint64 digits = 0;
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            digits = digits * 10 + (text[i] - '0');
    // digits is the amount in units of 10^(x - 14) rands, that is 10^(x - 12) cents.
    const int shift = std::atoi(text.c_str() + e + 1) - 12;
    qint64 cents = 0;
    if (shift > 3) {
        return std::nullopt;
    } else if (shift >= 0) {
        cents = digits;
        for (int i = 0; i < shift; ++i)
            cents *= 10;
    } else if (shift >= -15) {
        qint64 unit = 1;
        for (int i = 0; i < -shift; ++i)
            unit *= 10;
        cents = digits / unit + (digits % unit * 2 >= unit ? 1 : 0);
    } // below that the 15 digits are all under half a cent
    return rands < 0 ? -cents : cents;
}

QString centsText(qint64 cents)
{
    const quint64 magnitude = cents < 0 ? 0 - quint64(cents) : quint64(cents);
    QString text = cents < 0 ? QStringLiteral("-") : QString();
    text += QString::number(magnitude / 100);
    text += QLatin1Char('.');
    text += QString::number(magnitude % 100).rightJustified(2, QLatin1Char('0'));
    return text;
}

} // namespace platform::peer
