/*
 * Appends fields of fixed width to one line, so the order of the calls is the layout of the
 * record. number() and amount() reduce their value to a sign and a magnitude and share place(),
 * while text(), digits() and filler() append by themselves. Each method checks before it appends,
 * so a RecordError leaves the line as it was.
 */
#include "platform/peer/FixedRecord.h"

#include "platform/core/Codec.h"
#include "platform/peer/Cents.h"
#include "platform/peer/RecordError.h"

namespace platform::peer {

namespace {

void checkWidth(const QString &field, int width)
{
    if (width < 1)
        throw RecordError(field, QStringLiteral("width %1 is not positive").arg(width));
}

QChar padChar(Pad pad)
{
    return pad == Pad::Zeros ? QLatin1Char('0') : QLatin1Char(' ');
}

} // namespace

FixedRecord &FixedRecord::text(const QString &field, const QString &value, int width)
{
    checkWidth(field, width);
    // A line break inside a field would split the record in two for whoever reads the file.
    if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')))
        throw RecordError(field, QStringLiteral("holds a line break"));
    m_line += core::fitLeft(value, width);
    return *this;
}

FixedRecord &FixedRecord::number(const QString &field, qint64 value, int width, Pad pad, Sign sign)
{
    // Negated as unsigned, because the lowest qint64 has no positive counterpart in its own type.
    const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    return place(field, value < 0, magnitude, QString::number(value), width, pad, sign);
}

FixedRecord &FixedRecord::digits(const QString &field, const QString &value, int width, Pad pad)
{
    checkWidth(field, width);
    const QString trimmed = value.trimmed();
    // Compares with "0" to "9" because QChar::isDigit() also accepts the digits of other scripts.
    // A blank between digits is refused too; only the outer ones are trimmed.
    for (const QChar c : trimmed)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw RecordError(field, QStringLiteral("\"%1\" is not all digits").arg(value));
    if (trimmed.size() > width)
        throw RecordError(field, QStringLiteral("\"%1\" needs %2 characters, the field has %3")
                                     .arg(trimmed)
                                     .arg(trimmed.size())
                                     .arg(width));
    m_line += core::padLeft(trimmed, width, padChar(pad));
    return *this;
}

FixedRecord &FixedRecord::amount(const QString &field, double rands, int width, Pad pad, Sign sign)
{
    const auto cents = toCents(rands);
    if (!cents)
        throw RecordError(field, QStringLiteral("%1 is not an amount a record can hold").arg(rands));
    const quint64 magnitude = *cents < 0 ? 0 - quint64(*cents) : quint64(*cents);
    // The field gets the cents without a point, while messages show the amount in rands: -1234.56
    // is placed as 123456 with a minus.
    return place(field, *cents < 0, magnitude, centsText(*cents), width, pad, sign);
}

FixedRecord &FixedRecord::filler(int width, QChar fill)
{
    checkWidth(QStringLiteral("filler"), width);
    m_line += QString(width, fill);
    return *this;
}

QString FixedRecord::toString(int recordLength) const
{
    // Checked because the record would otherwise go out longer than its layout; padding can only
    // lengthen it.
    if (m_line.size() > recordLength)
        throw RecordError(
            QStringLiteral("record"),
            QStringLiteral("%1 characters, the layout has %2").arg(m_line.size()).arg(recordLength));
    return core::padRight(m_line, recordLength);
}

// Writes the sign and digits right-aligned, or throws when they do not fit. `shown` is used only
// in messages, so the caller can word the value its own way.
FixedRecord &FixedRecord::place(const QString &field, bool negative, quint64 magnitude, const QString &shown,
                                int width, Pad pad, Sign sign)
{
    checkWidth(field, width);
    if (negative && sign == Sign::None)
        throw RecordError(field, QStringLiteral("%1 is negative and the field holds no sign").arg(shown));
    const QString digitText = QString::number(magnitude);
    // The minus takes one place of the width: -123 needs 4.
    const int needed = int(digitText.size()) + (negative ? 1 : 0);
    if (needed > width)
        throw RecordError(
            field,
            QStringLiteral("%1 needs %2 characters, the field has %3").arg(shown).arg(needed).arg(width));
    const QString minus = negative ? QStringLiteral("-") : QString();
    // The minus goes before zeros but after blanks: -123 in a width of 6 gives "-00123" or "
    // -123".
    if (pad == Pad::Zeros)
        m_line += minus + core::padLeft(digitText, width - int(minus.size()), QLatin1Char('0'));
    else
        m_line += core::padLeft(minus + digitText, width);
    return *this;
}

} // namespace platform::peer
