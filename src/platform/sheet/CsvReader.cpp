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

// RFC 4180: fields separated by commas, records by LF or CR LF; a field that starts with a quote
// runs to the closing quote, holding commas, line breaks and doubled quotes. A quote inside an
// unquoted field is a character; text after a closing quote is kept as written.
Sheet readCsv(const QByteArray &bytes)
{
    const QString text =
        bytes.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(bytes.mid(3)) : core::fromWindows1252(bytes);
    Sheet sheet;
    int row = 1;
    int column = 1;
    QString field;
    const qsizetype size = text.size();
    qsizetype i = 0;
    bool lineHasContent = false;
    while (i < size) {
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
                field += text[i++];
            }
            lineHasContent = true;
            continue;
        }
        if (c == u',') {
            putField(sheet, row, column++, field);
            field.clear();
            lineHasContent = true;
            ++i;
            continue;
        }
        if (c == u'\n' || (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')) {
            putField(sheet, row, column, field);
            field.clear();
            i += c == u'\r' ? 2 : 1;
            ++row;
            column = 1;
            lineHasContent = false;
            continue;
        }
        field += c;
        lineHasContent = true;
        ++i;
    }
    if (lineHasContent)
        putField(sheet, row, column, field);
    return sheet;
}

} // namespace platform::sheet::detail
