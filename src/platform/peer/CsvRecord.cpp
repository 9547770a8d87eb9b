/*
 * Builds one CSV line from left to right: each typed method turns its value into text and hands it
 * to append(), which places the separators. Only text() quotes, and a value that is refused leaves
 * the line unchanged.
 */
#include "platform/peer/CsvRecord.h"

#include "platform/core/NumberFormat.h"
#include "platform/peer/Cents.h"
#include "platform/peer/RecordError.h"

namespace platform::peer {

CsvRecord::CsvRecord(QChar separator) : m_separator(separator) {}

CsvRecord &CsvRecord::text(const QString &value)
{
    const QChar quote = QLatin1Char('"');
    if (value.contains(m_separator) || value.contains(quote) || value.contains(QLatin1Char('\r')) ||
        value.contains(QLatin1Char('\n'))) {
        // Inner quotes are doubled before the outer ones go on: a"b becomes "a""b".
        QString quoted = value;
        quoted.replace(quote, QStringLiteral("\"\""));
        append(quote + quoted + quote);
    } else {
        append(value);
    }
    return *this;
}

CsvRecord &CsvRecord::integer(qint64 value)
{
    append(QString::number(value));
    return *this;
}

CsvRecord &CsvRecord::number(double value)
{
    append(core::formatGeneral(value, QLatin1Char('.')));
    return *this;
}

CsvRecord &CsvRecord::number(double value, int decimals)
{
    append(core::formatFixed(value, decimals));
    return *this;
}

CsvRecord &CsvRecord::amount(double rands)
{
    const auto cents = toCents(rands);
    // The column in the message counts from 1, and this field is not yet in m_count.
    if (!cents)
        throw RecordError(QStringLiteral("column %1").arg(m_count + 1),
                          QStringLiteral("%1 is not an amount a record can hold").arg(rands));
    append(centsText(*cents));
    return *this;
}

void CsvRecord::append(const QString &field)
{
    // Goes by the count and not by an empty line, so an empty first field still gets its
    // separator: "" and then "a" give ",a".
    if (m_count++ > 0)
        m_line += m_separator;
    m_line += field;
}

} // namespace platform::peer
