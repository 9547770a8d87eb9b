#include "platform/report/Formats.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

namespace platform::report {

namespace {

// Decimal digits and exponent of |value| to 15 significant digits: value = 0.d1d2... * 10^exp.
struct Decimal
{
    QString digits; // no leading zeros unless the value is zero
    int exponent = 0;
};

Decimal toDecimal(double value)
{
    // "d.dddddddddddddde+XX"
    const QString e = QString::number(std::fabs(value), 'e', 14);
    const int ePos = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(ePos);
    digits.remove(QLatin1Char('.'));
    const int exp = e.mid(ePos + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    return {digits, exp + 1};
}

QString groupThousands(const QString &integer, QChar separator)
{
    if (separator.isNull())
        return integer;
    QString out;
    const int n = int(integer.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out.append(separator);
        out.append(integer.at(i));
    }
    return out;
}

} // namespace

QString formatNumber(double value, int decimals, const Regional &regional, bool thousands)
{
    if (!std::isfinite(value))
        return QString::number(value);
    decimals = std::max(0, decimals);
    const bool negative = value < 0;
    QString intPart = QStringLiteral("0");
    QString fracPart(decimals, QLatin1Char('0'));
    if (value != 0) {
        const Decimal d = toDecimal(value);
        // Place the digits on a fixed grid: integer digits then `decimals` fraction digits,
        // keeping one more digit for rounding.
        const int intDigits = std::max(0, d.exponent);
        QString all;
        if (d.exponent <= 0)
            all = QString(-d.exponent, QLatin1Char('0')) + d.digits;
        else
            all = d.digits;
        // `all` starts at the position 10^(intDigits-1) when exponent > 0, else at 10^-1.
        const int wanted = intDigits + decimals + 1;
        if (all.size() < wanted)
            all.append(QString(wanted - all.size(), QLatin1Char('0')));
        QString kept = all.left(intDigits + decimals);
        const bool roundUp = all.at(intDigits + decimals) >= QLatin1Char('5');
        if (kept.isEmpty())
            kept = QStringLiteral("0");
        if (roundUp) {
            int i = int(kept.size()) - 1;
            for (; i >= 0; --i) {
                if (kept[i] == QLatin1Char('9')) {
                    kept[i] = QLatin1Char('0');
                } else {
                    kept[i] = QChar(kept[i].unicode() + 1);
                    break;
                }
            }
            if (i < 0)
                kept.prepend(QLatin1Char('1'));
        }
        const int fracStart = int(kept.size()) - decimals;
        intPart = kept.left(fracStart);
        fracPart = kept.mid(fracStart);
        while (intPart.size() > 1 && intPart.startsWith(QLatin1Char('0')))
            intPart.remove(0, 1);
        if (intPart.isEmpty())
            intPart = QStringLiteral("0");
    }
    const bool allZero = intPart == QLatin1String("0") && fracPart.count(QLatin1Char('0')) == fracPart.size();
    QString out = thousands ? groupThousands(intPart, regional.thousandsSeparator) : intPart;
    if (decimals > 0)
        out += regional.decimalSeparator + fracPart;
    if (negative && !allZero)
        out.prepend(QLatin1Char('-'));
    return out;
}

QString formatGeneralNumber(double value, const Regional &regional)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == 0)
        return QStringLiteral("0");
    QString s = QString::number(value, 'g', 15);
    return s.replace(QLatin1Char('.'), regional.decimalSeparator);
}

QString formatValue(const QVariant &value, const ValueFormat &format, const Regional &regional)
{
    if (!value.isValid() || value.isNull())
        return {};
    const int type = value.metaType().id();
    const bool numeric = type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int ||
                         type == QMetaType::UInt || type == QMetaType::LongLong ||
                         type == QMetaType::ULongLong || type == QMetaType::Short ||
                         type == QMetaType::UShort;
    switch (format.kind) {
    case ValueFormat::Kind::Number:
    case ValueFormat::Kind::Money: {
        bool ok = numeric;
        double v = 0;
        if (numeric)
            v = value.toDouble();
        else if (type == QMetaType::QString)
            v = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            return value.toString();
        QString s = formatNumber(v, format.decimals, regional,
                                 format.kind == ValueFormat::Kind::Money || format.thousands);
        if (format.kind == ValueFormat::Kind::Money && !regional.currencySymbol.isEmpty()) {
            if (s.startsWith(QLatin1Char('-')))
                s = QLatin1Char('-') + regional.currencySymbol + s.mid(1);
            else
                s.prepend(regional.currencySymbol);
        }
        return s;
    }
    case ValueFormat::Kind::Date:
    case ValueFormat::Kind::Time:
    case ValueFormat::Kind::General:
        break;
    }
    const QString datePattern = format.kind == ValueFormat::Kind::Date && !format.pattern.isEmpty()
                                    ? format.pattern
                                    : regional.shortDate;
    const QString timePattern = format.kind == ValueFormat::Kind::Time && !format.pattern.isEmpty()
                                    ? format.pattern
                                    : regional.longTime;
    switch (type) {
    case QMetaType::QDate:
        return value.toDate().toString(datePattern);
    case QMetaType::QTime:
        return value.toTime().toString(timePattern);
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (format.kind == ValueFormat::Kind::Date)
            return dt.date().toString(datePattern);
        if (format.kind == ValueFormat::Kind::Time)
            return dt.time().toString(timePattern);
        return dt.date().toString(datePattern) + QLatin1Char(' ') + dt.time().toString(timePattern);
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return formatGeneralNumber(value.toDouble(), regional);
    default:
        return value.toString();
    }
}

} // namespace platform::report
