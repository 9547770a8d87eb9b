/*
 * Opens a workbook file as one sheet and keeps its cells sparsely. openWorkbook() chooses the
 * reader by the first bytes and not by the extension: an OLE2 file is refused, a zip is read as
 * XLSX and anything else as CSV. Values enter through the set functions, which end in put(); it
 * keeps rows and cells sorted, and cell() relies on that order for its binary searches.
 */
#include "platform/sheet/Workbook.h"

#include "platform/core/IoError.h"
#include "platform/core/NumberFormat.h"
#include "platform/sheet/WorkbookReaders.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace platform::sheet {

using core::IoError;

namespace {

const char Ole2Signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

bool isZip(const QByteArray &head)
{
    // The size test has to come first, as head[2] and head[3] do not exist in a shorter file.
    return head.size() >= 4 && head.startsWith("PK") &&
           ((head[2] == 3 && head[3] == 4) || (head[2] == 5 && head[3] == 6) ||
            (head[2] == 7 && head[3] == 8));
}

} // namespace

namespace detail {

void throwDamaged(const QString &path, const QString &reason)
{
    // The message shows only the file name; the full path goes along as the second argument.
    throw IoError(
        QStringLiteral("%1 is damaged and cannot be read (%2).").arg(QFileInfo(path).fileName(), reason),
        path);
}

} // namespace detail

Cell Sheet::cell(int row, int column) const
{
    Cell result;
    const Row *found = findRow(row);
    if (!found)
        return result;
    const auto it = std::lower_bound(found->cells.begin(), found->cells.end(), column,
                                     [](const Slot &slot, int c) { return slot.column < c; });
    // lower_bound gives the first slot at or after the column, so with columns 2 and 5 filled,
    // asking for 3 lands on 5 and the cell comes back empty.
    if (it == found->cells.end() || it->column != column)
        return result;
    result.kind = it->kind;
    switch (it->kind) {
    case Cell::Kind::Number:
        result.number = it->number;
        result.text = core::formatGeneral(it->number, QLatin1Char('.'));
        break;
    case Cell::Kind::Boolean:
        result.number = it->number;
        result.text = it->number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        break;
    case Cell::Kind::Text:
    case Cell::Kind::Error:
        result.text = m_texts[it->text];
        break;
    case Cell::Kind::Empty:
        break;
    }
    return result;
}

const Sheet::Row *Sheet::findRow(int row) const
{
    const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), row,
                                     [](const Row &r, int number) { return r.number < number; });
    // The pointer goes into m_rows and holds only until put() adds a row.
    return it != m_rows.end() && it->number == row ? &*it : nullptr;
}

void Sheet::setNumber(int row, int column, double value)
{
    Slot slot{column, Cell::Kind::Number, {}};
    slot.number = value;
    put(row, slot);
}

void Sheet::setText(int row, int column, const QString &text)
{
    // The slot stores an index into m_texts, so the text is appended first. Overwriting a cell
    // later leaves its old text in the list, which keeps the other indexes valid.
    m_texts.push_back(text);
    Slot slot{column, Cell::Kind::Text, {}};
    slot.text = std::uint32_t(m_texts.size() - 1);
    put(row, slot);
}

void Sheet::setBoolean(int row, int column, bool value)
{
    Slot slot{column, Cell::Kind::Boolean, {}};
    slot.number = value ? 1.0 : 0.0;
    put(row, slot);
}

void Sheet::setError(int row, int column, const QString &code)
{
    m_texts.push_back(code);
    Slot slot{column, Cell::Kind::Error, {}};
    slot.text = std::uint32_t(m_texts.size() - 1);
    put(row, slot);
}

void Sheet::put(int row, const Slot &slot)
{
    auto rowIt = m_rows.end();
    // Values that arrive in row order are appended without a search; only an earlier row needs
    // one.
    if (m_rows.empty() || m_rows.back().number < row) {
        m_rows.push_back(Row{row, {}});
        rowIt = m_rows.end() - 1;
    } else if (m_rows.back().number == row) {
        rowIt = m_rows.end() - 1;
    } else {
        rowIt = std::lower_bound(m_rows.begin(), m_rows.end(), row,
                                 [](const Row &r, int number) { return r.number < number; });
        // rowIt cannot be the end here, because the last row's number is greater than row.
        if (rowIt->number != row)
            rowIt = m_rows.insert(rowIt, Row{row, {}});
    }
    std::vector<Slot> &cells = rowIt->cells;
    if (cells.empty() || cells.back().column < slot.column) {
        cells.push_back(slot);
    } else {
        const auto it = std::lower_bound(cells.begin(), cells.end(), slot.column,
                                         [](const Slot &s, int c) { return s.column < c; });
        // A second value for the same cell replaces the first.
        if (it != cells.end() && it->column == slot.column)
            *it = slot;
        else
            cells.insert(it, slot);
    }
    // These are the highest numbers used, not counts of what is stored: one value in N10 raises
    // them to at least 10 and 14.
    m_rowCount = std::max(m_rowCount, row);
    m_columnCount = std::max(m_columnCount, slot.column);
}

Sheet openWorkbook(const QString &path, qint64 maxPartSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw IoError::fromFile(file);
    // peek() leaves the read position at the start, so readAll() below still gets these bytes.
    const QByteArray head = file.peek(8);
    if (head == QByteArray(Ole2Signature, 8))
        throw IoError(
            QStringLiteral("%1 is an Excel 97-2003 workbook (.xls) or a protected workbook, which cannot be "
                           "read. Save it as an Excel workbook (.xlsx) or as CSV and try again.")
                .arg(QFileInfo(path).fileName()),
            path);
    if (isZip(head)) {
        file.close();
        return detail::readXlsx(path, maxPartSize);
    }
    // Checked before reading, so that an oversized file is not loaded into memory.
    if (file.size() > maxPartSize)
        detail::throwDamaged(path, QStringLiteral("over %1 MiB").arg(maxPartSize / (1024 * 1024)));
    const QByteArray bytes = file.readAll();
    // readAll() has no failure result of its own, so the error is asked for separately.
    if (file.error() != QFileDevice::NoError)
        throw IoError::fromFile(file);
    Sheet sheet = detail::readCsv(bytes);
    sheet.setName(QFileInfo(path).completeBaseName());
    return sheet;
}

} // namespace platform::sheet
