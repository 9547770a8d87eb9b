#pragma once

// "Import from File" of the speed entry: the day hours of weeks 1 to 6 from a CSV file into the
// pay-sheet records shown.
//
//   paysheet::runDayHourImport(Formdata->Table16, dialogue);   // "Import from File"
//
// Rows 1 to 4 are headings. From row 5 each row is one record: column A a whole number (the first
// row without one ends the data; it is not compared with the record), column B free, then week w
// day d (0 Monday to 6 Sunday) in column 3 + 7 (w - 1) + d. The n-th data row goes to the n-th
// record in the pay sheet's current order and filter.

#include <QString>

#include <array>
#include <functional>
#include <stdexcept>
#include <vector>

namespace platform::db {
class Table;
}
namespace platform::sheet {
class Sheet;
}

namespace paysheet {

class SpeedFileDialogue;

// The file dialog's filter: "*.csv" under the name "csvonly".
inline const QString DayHourFileFilter = QStringLiteral("csvonly|*.csv");

inline constexpr int DayHourFirstRow = 5;
inline constexpr int DayHourWeeks = 6;

// "1M", "1T", "1W", "1Th", "1F", "1S", "1Su" ... for week 1 to 8 and day 0 (Monday) to 6.
QString dayHourField(int week, int day);
// The file column of week 1 to 6, day 0 to 6: 3 + 7 (week - 1) + day.
int dayHourColumn(int week, int day);

// The hours of one data row, week 1 Monday first; an empty cell is 0.
struct DayHourRow
{
    int fileRow = 0;
    std::array<double, 7 * DayHourWeeks> hours{};
};

// A day cell that is not a number: "'x' is not a valid floating point value (row 6, column D)".
class DayHourError : public std::runtime_error
{
public:
    explicit DayHourError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Every data row of the sheet, checked whole: DayHourError at the first day cell that is not a
// number (a cell the spreadsheet parse leaves as text, a truth value or an error value).
std::vector<DayHourRow> readDayHourRows(const platform::sheet::Sheet &sheet);

// The rows into the records of paySheet in its order and filter, the n-th row into the n-th
// record, each edited and posted by itself, all in one transaction: a record that cannot be
// posted throws platform::db::DbError and leaves every record as it was. Weeks 7 and 8 and the
// week totals are not touched; rows beyond the last record are written nowhere. step runs once
// per record written. Returns the number of records written; the pay sheet is back on its
// first record.
int writeDayHours(platform::db::Table &paySheet, const std::vector<DayHourRow> &rows,
                  const std::function<void()> &step = {});

// The import of the file at path: read and checked whole, then written and "Done". A file that
// cannot be read, a day cell that is not a number or a record that cannot be posted shows the
// error and changes no record. True when it wrote.
bool importDayHours(const QString &path, platform::db::Table &paySheet, SpeedFileDialogue &dialogue,
                    const std::function<void()> &step = {});

// "Import from File": the file dialog (DayHourFileFilter), then importDayHours; cancelled, it
// does nothing and says nothing.
bool runDayHourImport(platform::db::Table &paySheet, SpeedFileDialogue &dialogue,
                      const std::function<void()> &step = {});

} // namespace paysheet
