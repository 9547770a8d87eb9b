#pragma once

// The workbooks of the Excel export window: a workbook of one sheet in the payroll folder, named
// after its sheet, written row by row from the top with cells of five kinds, and the progress an
// export shows on the window while it writes.
//
//   reports::SheetExport book(folder, QStringLiteral("Paysheet History")); // "Paysheet History.xlsx",
//                                                                          // else "... (2).xlsx"
//   book.setColumnWidth(QStringLiteral("A"), QStringLiteral("B"), 10);
//   const reports::SheetCell title[] = {reports::SheetCell::text(u"Payroll:"_s), ...};
//   book.addRow(title);                  // row 1, then 2 ...
//   progress.finish();
//   book.save();                         // until then no file; without it none at all
//   openInSpreadsheet(book.path(), &reason);
//
// An empty cell (SheetCell{}) is not written. A date cell of an empty date is an empty cell.

#include "reports/logic/ReportCriteria.h"

#include "platform/core/Currency.h"
#include "platform/db/ControlsDisabled.h"

#include <QDate>
#include <QString>

#include <array>
#include <memory>
#include <span>

namespace platform::db {
class Field;
class Filter;
class Table;
} // namespace platform::db

namespace platform::sheet {
class XlsxWriter;
class XlsxSheet;
} // namespace platform::sheet

namespace reports {

using platform::core::Currency;

// One cell's value: a 32-bit integer, a text (marked: shown as typed after an apostrophe, so a
// spreadsheet keeps "0012" as text), money of four decimals, a floating number or a date.
struct SheetCell
{
    enum class Kind : quint8
    {
        Empty,
        Integer,
        Text,
        Currency,
        Number,
        Date,
    };

    Kind kind = Kind::Empty;
    bool marked = false; // a text with the quote-prefix mark
    qint64 integer = 0;
    double number = 0;
    Currency money;
    QString text;
    QDate date;

    static SheetCell ofInteger(qint64 value);
    static SheetCell ofText(const QString &value);
    static SheetCell ofMarkedText(const QString &value);
    static SheetCell ofCurrency(Currency value);
    static SheetCell ofNumber(double value);
    static SheetCell ofDate(const QDate &value); // an empty date: an empty cell

    // A field's value as a cell of the kind; a field without a value gives "", 0 or an empty
    // cell (dates). A floating field taken as currency is rounded to four decimals, ties to even.
    static SheetCell fromField(const platform::db::Field &field, Kind kind);

    bool operator==(const SheetCell &) const = default;
};

// What an export shows while it runs: the bar from 0 to its count and the caption above it.
class ExportProgress
{
public:
    virtual ~ExportProgress();
    virtual void start(int minimum, int maximum) = 0; // the position at the minimum
    virtual void setPosition(int position) = 0;
    virtual void setCaption(const QString &caption) = 0;
    // The rows are written: the progress is put away before the workbook is saved.
    virtual void finish() = 0;
};

// The caption of the period exports before each row: "Exporting", "Exporting.", "Exporting..",
// "Exporting...", then "Exporting" again.
class ExportCaption
{
public:
    QString text() const;
    void step();

private:
    int counter_ = 1;
};

// The rows below the rows above them that one sheet holds: a workbook's sheet holds 1,048,576.
// A selection of more rows is refused before anything is written: std::runtime_error with the
// message for the user.
void checkPeriodRowsFit(qint64 rows, int rowsAbove);

// The history records (BSTAAT1) of the periods first to last (none when first is after last) that
// `narrowing` selects too, in the order of the table's index PerNumeries: one stretch of it by
// period. The table's bound controls stay still; the selection is off again however the export
// ends.
class PeriodSelection
{
public:
    PeriodSelection(platform::db::Table &history, PeriodRange periods, const platform::db::Filter &narrowing);
    explicit PeriodSelection(platform::db::Table &history, PeriodRange periods);
    ~PeriodSelection();
    PeriodSelection(const PeriodSelection &) = delete;
    PeriodSelection &operator=(const PeriodSelection &) = delete;

private:
    platform::db::Table &history_;
    platform::db::ControlsDisabled quiet_;
};

// Row 1 of the period exports: A1 "Payroll:", B1 the payroll, C1 "Company Name:", D1 the company.
struct ExportTitle
{
    QString payrollName; // the open payroll as the main window names it
    QString companyName; // FIRMA FirmaNaam
};
std::array<SheetCell, 4> titleRow(const ExportTitle &title);

class SheetExport
{
public:
    // The workbook "<sheet>.xlsx" in the folder, or "<sheet> (2).xlsx" ... when that is taken, with
    // its one sheet; IoError when the folder takes no file.
    SheetExport(const QString &folder, const QString &sheetName);
    ~SheetExport(); // without save(): no file, the temporary ones removed
    SheetExport(const SheetExport &) = delete;
    SheetExport &operator=(const SheetExport &) = delete;

    QString path() const;

    // Columns by their letters ("D" to "BP"), in characters.
    void setColumnWidth(const QString &firstColumn, const QString &lastColumn, int characters);
    // The next row, from column A.
    void addRow(std::span<const SheetCell> cells);
    int rowsWritten() const { return nextRow_ - 1; }
    // Writes the workbook under a temporary name and renames it into place; IoError when it cannot.
    void save();

private:
    std::unique_ptr<platform::sheet::XlsxWriter> book_;
    platform::sheet::XlsxSheet *sheet_ = nullptr;
    int nextRow_ = 1;
};

} // namespace reports
