/*
 * Loads daily hours from a spreadsheet into the pay sheet. The workbook is first read completely
 * into rows in memory, so a bad cell stops the import before any record changes. The rows are then
 * written inside one transaction, the first row to the first record and so on in the sheet's
 * current order. The outer functions ask for the file and turn the expected kinds of failure into
 * dialogue messages and a false result.
 */
#include "paysheet/logic/DayHourImport.h"

#include "paysheet/logic/SpeedFileDialogue.h"

#include "data/logic/RegisterFields.h"

#include "platform/core/IoError.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/sheet/CellReference.h"
#include "platform/sheet/Workbook.h"

#include <cmath>
#include <limits>
#include <optional>

namespace paysheet {

using platform::sheet::Cell;

namespace {

// Column A as a whole number, as the cell's text converts: a fraction, text or an empty cell
// gives nothing.
std::optional<int> wholeNumber(const Cell &cell)
{
    // The limits are tested before the cast, because converting a double outside the range of int
    // is undefined behaviour.
    if (cell.kind != Cell::Kind::Number || std::trunc(cell.number) != cell.number ||
        cell.number < double(std::numeric_limits<int>::min()) ||
        cell.number > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(cell.number);
}

double hours(const Cell &cell, int row, int column)
{
    switch (cell.kind) {
    case Cell::Kind::Empty:
        return 0;
    case Cell::Kind::Number:
        return cell.number;
    // A text cell is refused even if it looks like a number; the message names the cell by row and
    // column letter.
    default:
        throw DayHourError(QStringLiteral("'%1' is not a valid floating point value (row %2, column %3)")
                               .arg(cell.text)
                               .arg(row)
                               .arg(platform::sheet::columnName(column)));
    }
}

} // namespace

DayHourError::DayHourError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

QString dayHourField(int week, int day)
{
    return data::registerDayField(week, day);
}

// Columns count from 1 and the days start at C: week 1 day 0 gives 3, week 2 day 3 gives 3 + 7 + 3
// = 13, which is column M.
int dayHourColumn(int week, int day)
{
    return 3 + 7 * (week - 1) + day;
}

std::vector<DayHourRow> readDayHourRows(const platform::sheet::Sheet &sheet)
{
    std::vector<DayHourRow> rows;
    // Column A decides only where the data ends: the first row without a whole number there stops
    // the reading, even if more rows follow. The number itself is not kept.
    for (int row = DayHourFirstRow; wholeNumber(sheet.cell(row, 1)); ++row) {
        DayHourRow r;
        r.fileRow = row;
        for (int week = 1; week <= DayHourWeeks; ++week)
            for (int day = 0; day < 7; ++day) {
                const int column = dayHourColumn(week, day);
                // Subtracting 3 makes column C index 0, so the hours lie week by week and day by
                // day.
                r.hours[std::size_t(column - 3)] = hours(sheet.cell(row, column), row, column);
            }
        rows.push_back(r);
    }
    return rows;
}

int writeDayHours(platform::db::Table &paySheet, const std::vector<DayHourRow> &rows,
                  const std::function<void()> &step)
{
    // Filled in the same week and day order as DayHourRow::hours, so that one index k serves both
    // in the write loop.
    std::vector<platform::db::Field *> fields;
    for (int week = 1; week <= DayHourWeeks; ++week)
        for (int day = 0; day < 7; ++day)
            fields.push_back(&paySheet.fieldByName(dayHourField(week, day)));
    const platform::db::ControlsDisabled quiet(paySheet);
    platform::db::Transaction tx(paySheet.databaseName(), {paySheet.tableName()});
    int written = 0;
    try {
        paySheet.first();
        for (const DayHourRow &row : rows) {
            // Rows beyond the last record are left out without an error; records beyond the last
            // row keep their hours.
            if (paySheet.eof())
                break;
            if (step)
                step();
            paySheet.edit();
            for (std::size_t k = 0; k < fields.size(); ++k)
                fields[k]->setAsFloat(row.hours[k]);
            paySheet.post();
            ++written;
            paySheet.next();
        }
    } catch (...) {
        // The open edit is cancelled before the rollback, and the exception then goes on to the
        // caller. An exception from step takes this path too.
        if (paySheet.isEditing())
            paySheet.cancel();
        tx.rollback();
        paySheet.first();
        throw;
    }
    tx.commit();
    paySheet.first();
    return written;
}

bool importDayHours(const QString &path, platform::db::Table &paySheet, SpeedFileDialogue &dialogue,
                    const std::function<void()> &step)
{
    try {
        // The inner call finishes reading before writeDayHours begins. Exceptions of other types
        // than those caught below pass through to the caller.
        writeDayHours(paySheet, readDayHourRows(platform::sheet::openWorkbook(path)), step);
    } catch (const DayHourError &e) {
        dialogue.error(e.message());
        return false;
    } catch (const platform::core::IoError &e) {
        dialogue.error(QString::fromUtf8(e.what()));
        return false;
    } catch (const platform::db::DbError &e) {
        dialogue.error(e.text());
        return false;
    }
    dialogue.message(QStringLiteral("Done"));
    return true;
}

bool runDayHourImport(platform::db::Table &paySheet, SpeedFileDialogue &dialogue,
                      const std::function<void()> &step)
{
    const std::optional<QString> path = dialogue.openFileName(DayHourFileFilter);
    // When no file is chosen the result is false, and neither a message nor an error is shown.
    return path && importDayHours(*path, paySheet, dialogue, step);
}

} // namespace paysheet
