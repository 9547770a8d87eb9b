/*
 * Builds an export workbook row by row. A SheetCell carries one value and its kind, and
 * SheetExport::addRow uses the kind to choose the writer call, each row going below the last.
 * PeriodSelection filters a history table for as long as it lives, checkPeriodRowsFit throws when
 * a selection is too long for one sheet, and ExportCaption supplies a moving progress text. The
 * workbook's path is fixed when SheetExport is constructed, but save has to be called explicitly.
 */
#include "reports/logic/SheetExport.h"

#include "platform/db/Field.h"
#include "platform/db/Filter.h"
#include "platform/db/Table.h"
#include "platform/sheet/CellReference.h"
#include "platform/sheet/Spreadsheet.h"
#include "platform/sheet/XlsxWriter.h"

#include <stdexcept>

namespace reports {

SheetCell SheetCell::ofInteger(qint64 value)
{
    SheetCell c;
    c.kind = Kind::Integer;
    c.integer = value;
    return c;
}

SheetCell SheetCell::ofText(const QString &value)
{
    SheetCell c;
    c.kind = Kind::Text;
    c.text = value;
    return c;
}

// addRow passes the mark on for text cells only; on another kind it would have no effect.
SheetCell SheetCell::ofMarkedText(const QString &value)
{
    SheetCell c = ofText(value);
    c.marked = true;
    return c;
}

SheetCell SheetCell::ofCurrency(Currency value)
{
    SheetCell c;
    c.kind = Kind::Currency;
    c.money = value;
    return c;
}

SheetCell SheetCell::ofNumber(double value)
{
    SheetCell c;
    c.kind = Kind::Number;
    c.number = value;
    return c;
}

// An invalid date gives the default cell, the same result fromField returns for Kind::Empty.
SheetCell SheetCell::ofDate(const QDate &value)
{
    SheetCell c;
    if (value.isValid()) {
        c.kind = Kind::Date;
        c.date = value;
    }
    return c;
}

// The kind asked for decides the cell, not the field's own type. A null field becomes 0, empty
// text or zero money; only as a date does it give the default cell.
SheetCell SheetCell::fromField(const platform::db::Field &field, Kind kind)
{
    const bool empty = field.isNull();
    switch (kind) {
    case Kind::Empty:
        break;
    case Kind::Integer:
        return ofInteger(empty ? 0 : field.asInteger());
    case Kind::Text:
        return ofText(empty ? QString() : field.asString());
    case Kind::Currency:
        return ofCurrency(empty ? Currency() : Currency(field.asFloat()));
    case Kind::Number:
        return ofNumber(empty ? 0.0 : field.asFloat());
    case Kind::Date:
        return ofDate(empty ? QDate() : field.asDate());
    }
    return {};
}

ExportProgress::~ExportProgress() = default;

QString ExportCaption::text() const
{
    // The number of dots is one less than the counter, so the counter must not fall below 1: 1
    // shows none and 4 shows three.
    return QStringLiteral("Exporting") + QString(counter_ - 1, QLatin1Char('.'));
}

void ExportCaption::step()
{
    // Runs 1, 2, 3, 4 and back to 1, so the dots grow to three and then vanish.
    counter_ = counter_ == 4 ? 1 : counter_ + 1;
}

void checkPeriodRowsFit(qint64 rows, int rowsAbove)
{
    // With two rows above, the limit is MaxRows - 2; exactly that many rows still pass.
    const qint64 room = qint64(platform::sheet::MaxRows) - rowsAbove;
    if (rows > room)
        throw std::runtime_error(QStringLiteral("The periods chosen hold %1 rows, more than one sheet holds "
                                                "(%2). Choose fewer periods.")
                                     .arg(rows)
                                     .arg(room)
                                     .toStdString());
}

PeriodSelection::PeriodSelection(platform::db::Table &history, PeriodRange periods,
                                 const platform::db::Filter &narrowing)
    : history_(history), quiet_(history)
{
    // Bounds on both sides only: a range's upper bound also admits an empty period, which makes
    // the engine sort the whole selection apart from the index.
    using platform::db::where;
    // Both bounds must hold, so a range such as 5 to 3 selects nothing. The filter is set before
    // it is switched on.
    history.setFilter(where(QStringLiteral("Periode")) >= periods.first &&
                      where(QStringLiteral("Periode")) <= periods.last && narrowing);
    history.setFiltered(true);
}

// Relies on a default Filter adding no condition when joined to the bounds; the destructor uses
// the same value to clear the table's filter.
PeriodSelection::PeriodSelection(platform::db::Table &history, PeriodRange periods)
    : PeriodSelection(history, periods, platform::db::Filter())
{
}

// An exception leaving a destructor would end the program, so it is caught here. A filter the
// table had before the selection is not put back.
PeriodSelection::~PeriodSelection()
{
    try {
        history_.setFiltered(false);
        history_.setFilter(platform::db::Filter());
    } catch (...) {
        // a table closed under the export: no selection left to switch off
    }
}

std::array<SheetCell, 4> titleRow(const ExportTitle &title)
{
    return {SheetCell::ofText(QStringLiteral("Payroll:")), SheetCell::ofText(title.payrollName),
            SheetCell::ofText(QStringLiteral("Company Name:")), SheetCell::ofText(title.companyName)};
}

// The free file name is chosen here, so path() can be asked before save. sheet_ points to the
// sheet addSheet returned and must not be used once book_ is gone.
SheetExport::SheetExport(const QString &folder, const QString &sheetName)
    : book_(std::make_unique<platform::sheet::XlsxWriter>(platform::sheet::freeFileName(folder, sheetName))),
      sheet_(&book_->addSheet(sheetName))
{
}

// Defined here because destroying the unique_ptr needs the complete type XlsxWriter.
SheetExport::~SheetExport() = default;

QString SheetExport::path() const
{
    return book_->path();
}

void SheetExport::setColumnWidth(const QString &firstColumn, const QString &lastColumn, int characters)
{
    // The parser wants a full cell name, so "C" is passed as "C1" and only the column of the
    // result is used.
    const auto first = platform::sheet::parseCellName(firstColumn + QLatin1Char('1'));
    const auto last = platform::sheet::parseCellName(lastColumn + QLatin1Char('1'));
    if (!first || !last)
        throw std::invalid_argument(
            QStringLiteral("%1 to %2 are not columns").arg(firstColumn, lastColumn).toStdString());
    sheet_->setColumnWidth(first->column, last->column, characters);
}

void SheetExport::addRow(std::span<const SheetCell> cells)
{
    // The row is counted even when the span is empty, so an empty call leaves a blank row.
    const int row = nextRow_++;
    int column = 0;
    for (const SheetCell &cell : cells) {
        // Counted before the kind is looked at, so an Empty cell still takes up its column: after
        // text and an Empty cell, the third cell lands in column 3.
        ++column;
        switch (cell.kind) {
        case SheetCell::Kind::Empty:
            break;
        case SheetCell::Kind::Integer:
            sheet_->setInteger(row, column, cell.integer);
            break;
        case SheetCell::Kind::Text:
            sheet_->setText(row, column, cell.text, cell.marked);
            break;
        case SheetCell::Kind::Currency:
            sheet_->setCurrency(row, column, cell.money);
            break;
        case SheetCell::Kind::Number:
            sheet_->setNumber(row, column, cell.number);
            break;
        case SheetCell::Kind::Date:
            sheet_->setDate(row, column, cell.date);
            break;
        }
    }
}

void SheetExport::save()
{
    book_->save();
}

} // namespace reports
