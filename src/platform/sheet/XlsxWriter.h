#pragma once

// xlsx workbooks filled cell by cell, rows streamed top to bottom.
//
//   #include "platform/sheet/XlsxWriter.h"
//   using namespace platform::sheet;
//
//   XlsxWriter book(freeFileName(folder, u"ETI DATA QUERY SHEET"_s));
//   XlsxSheet &sheet = book.addSheet(u"ETI DATA QUERY SHEET"_s);
//   sheet.merge(1, 1, 14, u"ETI DATA QUERY SHEET"_s);
//   sheet.setBorders(1, 1, 1, 14);
//   sheet.setColumnWidth(1, 1, 17);
//   sheet.setInteger(10, 1, 101);
//   sheet.setDate(10, 4, startDate);                  // shown in the regional short date
//   sheet.setCurrency(10, 13, gross);                 // "#,##0.00"
//   sheet.setColumnSum(13, 14, 10, 12, total);        // "=SUM(N10:N12)", the total stored
//   book.save();                                      // temporary name, then renamed
//   if (!openInSpreadsheet(book.path(), &error)) ...  // the caller's own message
//
// Rows and columns count from 1. A row takes values and styles until a value is written to a
// later row; touching a finished row throws std::logic_error. Styles may be given for later
// rows too, and column widths at any time before save(). Only the current row is held in
// memory (libxlsxwriter's constant-memory mode, its temporary files in the destination folder).
// A text cell is never a formula; the only formula is the column sum, built from references.

#include "platform/core/Currency.h"

#include <QColor>
#include <QDate>
#include <QString>

#include <memory>
#include <vector>

namespace platform::sheet {

namespace detail {
struct XlsxBook;
struct XlsxSheetState;
} // namespace detail

class XlsxWriter;

class XlsxSheet
{
public:
    ~XlsxSheet();
    XlsxSheet(const XlsxSheet &) = delete;
    XlsxSheet &operator=(const XlsxSheet &) = delete;

    QString name() const;

    // A text, even one starting with "=". quotePrefix is the spreadsheet's text-entry mark (a
    // leading "'" typed into a cell): `text` is given without the "'" and the cell gets the
    // quote-prefix style, so "0123" stays text when edited. Over 32,767 characters throws
    // std::invalid_argument.
    void setText(int row, int column, const QString &text, bool quotePrefix = false);
    void setInteger(int row, int column, qint64 value);
    void setNumber(int row, int column, double value);           // the General format
    void setCurrency(int row, int column, core::Currency value); // four decimals, "#,##0.00"
    // Days since 1899-12-30 in the regional short date (spreadsheetDateFormat); a null date is 0.
    void setDate(int row, int column, const QDate &date);
    // "=SUM(N10:N13)" over rows firstRow to lastRow of `column`, with the total stored for readers
    // that do not recalculate. It takes the number format of the last number written in that
    // range of the column.
    void setColumnSum(int row, int column, int firstRow, int lastRow, double storedTotal);

    // Columns firstColumn to lastColumn of `row` merged, `text` in the first (so the row must
    // still take values). A merge over an earlier one, or of one cell, throws
    // std::invalid_argument.
    void merge(int row, int firstColumn, int lastColumn, const QString &text);
    // A thin line on every edge of every cell of the range.
    void setBorders(int firstRow, int firstColumn, int lastRow, int lastColumn);
    // A solid fill; a later fill of a cell replaces an earlier one.
    void setFill(int firstRow, int firstColumn, int lastRow, int lastColumn, const QColor &color);
    // Widths in characters of the default font, 0 to 255.
    void setColumnWidth(int firstColumn, int lastColumn, double characters);

private:
    friend class XlsxWriter;
    explicit XlsxSheet(std::unique_ptr<detail::XlsxSheetState> state);

    std::unique_ptr<detail::XlsxSheetState> m_state;
};

class XlsxWriter
{
public:
    // Creates the temporary file beside `path`; IoError naming `path` when it cannot.
    explicit XlsxWriter(const QString &path);
    // Without save() the temporary files go and `path` stays as it was.
    ~XlsxWriter();
    XlsxWriter(const XlsxWriter &) = delete;
    XlsxWriter &operator=(const XlsxWriter &) = delete;

    // A name of 1 to 31 characters, none of []:*?/\, not starting or ending with "'", not
    // that of an earlier sheet (letter case aside); else std::invalid_argument. The workbook
    // holds exactly the sheets added, the first active.
    XlsxSheet &addSheet(const QString &name);

    // Writes the workbook under a temporary name in the destination folder and renames it over
    // `path`. A failure throws IoError with the library's text, and an earlier file stays. Once.
    void save();

    QString path() const;

private:
    std::unique_ptr<detail::XlsxBook> m_book;
    std::vector<std::unique_ptr<XlsxSheet>> m_sheets;
};

// Qt's date format as spreadsheet number-format codes: "yyyy/MM/dd" gives "yyyy/mm/dd",
// "dd/MM/yyyy" gives "dd/mm/yyyy"; other letters and quoted text are kept as literals.
QString spreadsheetDateFormat(const QString &qtFormat);

} // namespace platform::sheet
