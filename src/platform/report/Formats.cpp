/*
 * Turns numbers, dates and field values into the text a report prints. Formatting starts at
 * formatValue, where the Number and Money kinds go through formatNumber and the other kinds are
 * settled by the type the value holds. Rounding and the shortest number form come from
 * platform::core; the code here adds separators, sign and currency symbol. Settings arrive as a
 * Regional argument, and only Regional::current reads the program's own.
 */
#include "platform/report/Formats.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/RegionalSettings.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

namespace platform::report {

namespace {

// Puts a separator wherever a multiple of three digits remains: "1234567" gets one before index 1
// (six left) and index 4 (three left). Takes digits only, since a sign would count as a digit and
// "-123" would become "-,123".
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

// The currency symbol is not filled in here, so Money values print without one until the caller
// sets it.
Regional Regional::current()
{
    const core::RegionalSettings &c = core::RegionalSettings::current();
    Regional r;
    r.decimalSeparator = c.decimalSeparator;
    // Thousands are never grouped with the decimal separator: a blank where that is a comma.
    if (c.decimalSeparator == QLatin1Char(','))
        r.thousandsSeparator = QLatin1Char(' ');
    r.shortDate = c.shortDateFormat;
    r.longTime = c.longTimeFormat;
    return r;
}

// The sign is taken off before grouping and put back last. With 2 decimals, grouping and the
// default separators, -1234.5 goes from "-1234.50" to "1234", "1,234" and finally "-1,234.50".
QString formatNumber(double value, int decimals, const Regional &regional, bool thousands)
{
    // Infinities and NaN have no digits to round or group.
    if (!std::isfinite(value))
        return core::formatGeneral(value, regional.decimalSeparator);
    const QString fixed = core::formatFixed(value, decimals);
    const bool negative = fixed.startsWith(QLatin1Char('-'));
    const QString digits = negative ? fixed.mid(1) : fixed;
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString integer = point < 0 ? digits : digits.left(point);
    if (thousands)
        integer = groupThousands(integer, regional.thousandsSeparator);
    QString out = negative ? QStringLiteral("-") + integer : integer;
    if (point >= 0)
        out += regional.decimalSeparator + digits.mid(point + 1);
    return out;
}

QString formatGeneralNumber(double value, const Regional &regional)
{
    return core::formatGeneral(value, regional.decimalSeparator);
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
        // Text is read with a point as decimal separator, whatever the regional one: " 12.5 "
        // counts as a number, "12,5" does not.
        if (numeric)
            v = value.toDouble();
        else if (type == QMetaType::QString)
            v = value.toString().trimmed().toDouble(&ok);
        // What is not a number prints as it stands, untrimmed, rather than as zero.
        if (!ok)
            return value.toString();
        QString s = formatNumber(v, format.decimals, regional,
                                 format.kind == ValueFormat::Kind::Money || format.thousands);
        if (format.kind == ValueFormat::Kind::Money && !regional.currencySymbol.isEmpty()) {
            // The symbol goes between sign and digits: "-5.00" with "$" gives "-$5.00".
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
    // A pattern applies only to its own kind; a time value under the Date kind still prints in the
    // long time.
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
    // Integers end here too: they have no decimal separator to adapt.
    default:
        return value.toString();
    }
}

} // namespace platform::report
