/*
 * Writes records of text fields as CSV lines to a peer-file stream and formats numbers and dates
 * as field texts. writeRecord() builds a whole line before adding it to the stream; the target
 * file is replaced only by commit(), which the caller must call last.
 */
#include "platform/sheet/CsvWriter.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/RegionalSettings.h"
#include "platform/peer/CsvRecord.h"

#include <stdexcept>

namespace platform::sheet {

namespace {

peer::PeerFileOptions streamOptions(const CsvOptions &options)
{
    return {.encoding = options.encoding,
            .lineEnd = options.lineEnd,
            .endsWithLineEnd = true,
            .unmappable = peer::Unmappable::Replace};
}

bool needsQuotes(const QString &field)
{
    return field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) ||
           field.contains(QLatin1Char('\r')) || field.contains(QLatin1Char('\n'));
}

} // namespace

CsvWriter::CsvWriter(const QString &path, CsvOptions options)
    : m_options(options), m_stream(path, streamOptions(options))
{
}

void CsvWriter::writeRecord(const QStringList &fields)
{
    peer::CsvRecord record;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // The throw comes before the stream is touched, so nothing of the refused record is
        // written and the line number is that of the line it would have been.
        if (m_options.quoting == Quoting::Never && needsQuotes(fields.at(i)))
            throw std::invalid_argument(
                QStringLiteral("%1, line %2, field %3: \"%4\" holds a comma, a quote or a "
                               "line break and cannot be written unquoted")
                    .arg(m_stream.path())
                    .arg(m_stream.lineCount() + 1)
                    .arg(i + 1)
                    .arg(fields.at(i))
                    .toStdString());
        record.text(fields.at(i));
    }
    m_stream.add(record.toString());
}

void CsvWriter::writeRawLine(const QString &text)
{
    // The text skips the check in writeRecord(), even with Quoting::Never.
    m_stream.add(text);
}

void CsvWriter::commit()
{
    m_stream.commit();
}

QString csvNumber(double value)
{
    // A record of a single field yields the number's text alone, without a comma.
    return peer::CsvRecord().number(value).toString();
}

QString csvFixed(double value, int decimals, int width)
{
    return core::formatFixed(value, decimals, width);
}

QString csvInteger(qint64 value)
{
    return peer::CsvRecord().integer(value).toString();
}

QString csvDate(const QDate &date)
{
    return date.isValid() ? core::formatShortDate(date) : QString();
}

} // namespace platform::sheet
