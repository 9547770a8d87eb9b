#pragma once

// Workbooks read as values: the active sheet of an xlsx workbook, or a CSV file as a spreadsheet
// program parses it.
//
//   #include "platform/sheet/Workbook.h"
//
//   const platform::sheet::Sheet sheet = platform::sheet::openWorkbook(path);   // IoError when unreadable
//   for (int row = 5; sheet.cell(row, 1).kind == Cell::Kind::Number; ++row)
//       hours = sheet.cell(row, 3).number;
//
// The format is judged by the content, not the name: a ZIP archive is an xlsx workbook, the
// OLE2 signature (.xls, or a protected workbook) is refused, anything else is CSV. Nothing is
// extracted to disk and nothing is evaluated: a formula gives its stored result.

#include <QString>

#include <cstdint>
#include <vector>

namespace platform::sheet {

struct Cell
{
    enum class Kind : std::uint8_t
    {
        Empty,
        Number,
        Text,
        Boolean,
        Error,
    };

    Kind kind = Kind::Empty;
    double number = 0; // a number as stored; 1 or 0 for a boolean; 0 otherwise
    // The text; for a number its general format with "." ("12.5"), for a boolean "TRUE" or
    // "FALSE", for an error its code ("#DIV/0!").
    QString text;
};

// The values of one sheet, addressed by row and column from 1.
class Sheet
{
public:
    QString name() const { return m_name; }
    // The last row and column that hold a value; 0 for an empty sheet.
    int rowCount() const { return m_rowCount; }
    int columnCount() const { return m_columnCount; }
    // An empty cell outside the sheet.
    Cell cell(int row, int column) const;

    // Building, for the readers.
    void setName(const QString &name) { m_name = name; }
    // Cells come row by row; within a row in any column order. A later value replaces one at
    // the same place.
    void setNumber(int row, int column, double value);
    void setText(int row, int column, const QString &text);
    void setBoolean(int row, int column, bool value);
    void setError(int row, int column, const QString &code);

private:
    struct Slot
    {
        int column;
        Cell::Kind kind;
        union {
            double number;      // numbers and booleans
            std::uint32_t text; // text and error cells: an index into m_texts
        };
    };
    struct Row
    {
        int number;
        std::vector<Slot> cells; // by column
    };

    void put(int row, const Slot &slot);
    const Row *findRow(int row) const;

    QString m_name;
    std::vector<Row> m_rows; // by row number
    std::vector<QString> m_texts;
    int m_rowCount = 0;
    int m_columnCount = 0;
};

// Parts read whole (and CSV files) larger than this are refused.
constexpr qint64 DefaultMaxPartSize = qint64(256) * 1024 * 1024;

// The active sheet of the workbook at `path`. The sheet's part is read as it inflates, so it may
// be larger than maxPartSize: up to platform::archive::kMaxExpansion times the workbook file's
// size plus maxPartSize, what no real workbook exceeds and a crafted one does. Throws
// platform::core::IoError naming the file when it cannot be read, is an .xls or protected
// workbook, or is damaged (a part over its limit uncompressed or unlike its stated size, XML with
// a DOCTYPE, a reference beyond XFD1048576, a shared-string index out of range).
Sheet openWorkbook(const QString &path, qint64 maxPartSize = DefaultMaxPartSize);

} // namespace platform::sheet
