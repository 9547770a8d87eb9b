/*
 * Shapes text, amounts and counts into fixed-width fields for bank records. Amounts in rands are
 * first turned into whole cents, then into digits, and are measured before they are aligned,
 * because the aligning helpers cut without notice. Text and digit helpers treat a negative width
 * as 0.
 */
#include "payslips/logic/bank/BankFieldHelpers.h"

#include "platform/core/Codec.h"
#include "platform/peer/Cents.h"
#include "platform/peer/FixedRecord.h"
#include "platform/peer/RecordError.h"

#include <algorithm>

namespace payslips::bank {

namespace {

// Accepts ASCII digits only; QChar::isDigit would also let through digits of other scripts.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The single way from rands to cents here, so an amount that cannot be converted ends in
// RecordError before any text is made.
qint64 centsOf(double amount)
{
    const std::optional<qint64> cents = platform::peer::toCents(amount);
    if (!cents)
        throw platform::peer::RecordError(QStringLiteral("amount"),
                                          QStringLiteral("%1 is not an amount a file can hold").arg(amount));
    return *cents;
}

} // namespace

TooManyEntries::TooManyEntries(qint64 value, int width)
    : std::runtime_error(QStringLiteral("%1 has more than %2 digits").arg(value).arg(width).toStdString()),
      m_value(value), m_width(width)
{
}

FieldTooWide::FieldTooWide(BankField field, const QString &value, int width, const QString &payee)
    : std::runtime_error(QStringLiteral("%1%2 has more than %3 characters")
                             .arg(payee.isEmpty() ? QString() : payee + QStringLiteral(": "), value)
                             .arg(width)
                             .toStdString()),
      m_field(field), m_value(value), m_width(width), m_payee(payee)
{
}

// The length check must precede RightInField, which keeps the last characters: 1000000000.00 is
// "100000000000" in cents, and cut to 11 it would read as eleven zeros. A minus sign takes up a
// place as well.
QString CentsInField(qint64 cents, int width, QChar fill, BankField field, const QString &payee)
{
    const QString text = CentsToDigits(cents);
    if (text.size() > width)
        throw FieldTooWide(field, platform::peer::centsText(cents), width, payee);
    return RightInField(text, width, fill);
}

QString AmountInField(double amount, int width, QChar fill, BankField field, const QString &payee)
{
    return CentsInField(centsOf(amount), width, fill, field, payee);
}

// The decimal point counts towards the width, so 11 characters hold at most 99999999.99.
QString AmountTextInField(qint64 cents, int width, QChar fill, BankField field, const QString &payee)
{
    const QString text = platform::peer::centsText(cents);
    if (text.size() > width)
        throw FieldTooWide(field, text, width, payee);
    return RightInField(text, width, fill);
}

QString PadToWidth(int width, const QString &text)
{
    return platform::core::fitLeft(text, std::max(width, 0));
}

QString LeftInField(const QString &text, int width, QChar fill)
{
    width = std::max(width, 0);
    const QString kept = text.left(width);
    return kept + QString(width - kept.size(), fill);
}

QString RightInField(const QString &text, int width, QChar fill)
{
    width = std::max(width, 0);
    const QString kept = text.right(width);
    return QString(width - kept.size(), fill) + kept;
}

// Two decimals and a leading zero are kept, so the result has at least three digits: 5 cents is
// "0.05" and becomes "005".
QString CentsToDigits(qint64 cents)
{
    QString text = platform::peer::centsText(cents);
    text.remove(QLatin1Char('.'));
    text.remove(QLatin1Char(','));
    return text;
}

QString AmountToCents(double amount)
{
    return CentsToDigits(centsOf(amount));
}

QString AmountToText(double amount)
{
    return platform::peer::centsText(centsOf(amount));
}

QString DigitsToWidth(int width, const QString &text)
{
    width = std::max(width, 0);
    QString digits;
    for (const QChar c : text) {
        // Tested before appending, so width 0 gives an empty text and surplus digits at the end
        // are dropped: width 4 of "12-345" gives "1234". RightInField then only has to pad.
        if (digits.size() == width)
            break;
        if (isDigit(c))
            digits += c;
    }
    return RightInField(digits, width, QLatin1Char('0'));
}

int DigitCount(const QString &text)
{
    return int(std::count_if(text.begin(), text.end(), isDigit));
}

// The result is `width` characters long only when the text is a single character.
QString RepeatToWidth(int width, const QString &text)
{
    return text.repeated(std::max(width, 0));
}

QString NumberToWidth(int width, qint64 number)
{
    // Negative numbers skip this test, so their sign is not counted as a digit; the record's
    // number field rejects them with RecordError.
    if (number >= 0 && QString::number(number).size() > width)
        throw TooManyEntries(number, width);
    return platform::peer::FixedRecord().number(QStringLiteral("number"), number, width).toString();
}

} // namespace payslips::bank
