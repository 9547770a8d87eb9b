#include "platform/sheet/CsvReader.h"

#include "platform/core/Codec.h"
#include "platform/core/NumberFormat.h"
#include "platform/sheet/WorkbookReaders.h"

namespace platform::sheet::detail {

namespace {

// One field as a spreadsheet program takes it: a plain decimal with "." is a number, an empty
// field is empty, everything else is text as written.
void putField(Sheet &sheet, int row, int column, const QString &field)
{
    if (field.isEmpty())
        return;
    if (const auto number = core::parseFixedNumber(field.trimmed()))
        sheet.setNumber(row, column, *number);
    else
        sheet.setText(row, column, field);
}

} // namespace

// One field at a time, as splitCsv gives them.
Sheet readCsv(const QByteArray &bytes)
{
    Sheet sheet;
    int row = 1;
    for (const CsvLine &record : splitCsv(decodeCsv(bytes))) {
        int column = 1;
        for (const QString &field : record.fields)
            putField(sheet, row, column++, field);
        ++row;
    }
    return sheet;
}

} // namespace platform::sheet::detail

namespace platform::sheet {

std::vector<CsvLine> splitCsv(const QString &text, int firstLine)
{
    std::vector<CsvLine> records;
    const qsizetype size = text.size();
    qsizetype i = 0;
    int line = firstLine;
    while (i < size) {
        CsvLine record;
        record.line = line;
        QString field;
        bool ended = false;
        while (i < size && !ended) {
            const QChar c = text[i];
            if (c == u'"' && field.isEmpty()) {
                // A quoted field, up to the quote not followed by another.
                ++i;
                while (i < size) {
                    if (text[i] == u'"') {
                        if (i + 1 < size && text[i + 1] == u'"') {
                            field += u'"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (text[i] == u'\n')
                        ++line;
                    field += text[i++];
                }
                continue;
            }
            if (c == u',') {
                record.fields << field;
                field.clear();
                ++i;
                continue;
            }
            if (c == u'\n' || (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')) {
                i += c == u'\r' ? 2 : 1;
                ++line;
                ended = true;
                continue;
            }
            field += c;
            ++i;
        }
        record.fields << field;
        records.push_back(std::move(record));
    }
    return records;
}

QString decodeCsv(const QByteArray &bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(bytes.mid(3)) : core::fromWindows1252(bytes);
}

} // namespace platform::sheet
