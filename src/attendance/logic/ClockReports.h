#pragma once

// The first clock screen's reports and exports as plain rows, then their layouts: the weekly
// hours list (Name.DB) and its heading, the clock times of the listed employees (the report and
// the clock detail PDF in the payroll's PDFKlokDetail folder), and the clock-history file.
// Shared with the second clock screen and the packing's raw reports.

#include "platform/report/Engine.h"
#include "platform/report/Report.h"
#include "platform/report/RowSource.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class TFormdata;

namespace platform::db {
class Dataset;
class Table;
} // namespace platform::db

namespace attendance {

// The seven cells of a printed week: the pay-sheet day field of each column and its heading.
// Column k is weekday firstDayIndex + k of the week; past Sunday it runs into the next week, and a
// week 6 into the week-1 fields, where the day totals store it.
struct WeekColumns
{
    std::array<QString, 7> fields;   // "1W", "1Th" ...
    std::array<QString, 7> headings; // "Wed", "Thu" ...
};
WeekColumns weekColumns(int firstDayIndex, int week);

// The weekday index (0 Monday ... 6 Sunday) of the day calendar's row dated `day`, from its code
// after the week digit ("M", "T", "W", "Th", "F", "S", "Su"); none when no row has that date.
std::optional<int> calendarDayIndex(platform::db::Table &calendar, const QDate &day);

// The heading record of the weekly hours report (CDS_KlokReport).
struct WeeklyHeading
{
    QString workgroup;               // Label7
    std::array<QString, 7> headings; // Label11 ... Label17
    QString firstDate, lastDate;     // Label4, Label5, short date texts
};

// "Print": Name.DB (Table27) emptied and filled in one unit of work with a record per employee
// the pay sheet shows, in its order; the pay sheet back on its first record. `workgroup` is the
// group filtered on, or empty for "All workgroups".
WeeklyHeading fillWeeklyList(TFormdata &dm, int week, const QDate &periodBegin, const QString &workgroup);

// The in-memory heading record's fields, all text of 30.
void defineWeeklyHeading(platform::db::Dataset &heading);
void putWeeklyHeading(platform::db::Dataset &heading, const WeeklyHeading &values);

// Report sources: "Name" the weekly list, "KlokReport" its heading, "Firma" the company record.
platform::report::Report FR_KlokReport();

// One register row of the clock times reports.
struct ClockLine
{
    QDate date;
    double normal = 0, overtime = 0, doubleTime = 0, holiday = 0; // WHrs, OT1, OT2, HHrs
    std::array<QTime, 9> in{}, out{};                             // In0 ... In8, Out0 ... Out8
};

struct ClockEmployee
{
    int nommer = 0;
    QString naam;
    std::vector<ClockLine> lines; // in date order
};

// The employees the pay sheet shows, in its order, with their register rows; the pay sheet back
// on the record it was on.
std::vector<ClockEmployee> clockTimesRows(TFormdata &dm);

// The two layouts over sources "Employee" and "Line" (ClockTimesSources): A4 landscape with four
// IN/OUT pairs, and the 450 x 297 mm detail page with nine.
platform::report::Report FR_KlokReport2();
platform::report::Report FR_PDFKlokDetail();

// The rows as the layouts' sources: each employee's lines follow him.
class ClockTimesSources
{
public:
    explicit ClockTimesSources(const std::vector<ClockEmployee> &rows);
    ~ClockTimesSources();
    ClockTimesSources(const ClockTimesSources &) = delete;
    ClockTimesSources &operator=(const ClockTimesSources &) = delete;

    const platform::report::Sources &sources() const { return sources_; }

private:
    class Employees;
    class Lines;
    std::unique_ptr<Employees> employees_;
    std::unique_ptr<Lines> lines_;
    platform::report::Sources sources_;
};

// "Clk_" + the period's first and last date (short date, StripSymbols) joined by "_", + suffix.
QString clockDetailFileName(const QDate &first, const QDate &last, const QString &suffix);
// <program folder>/<open payroll>/PDFKlokDetail.
QString clockDetailFolder();

// The clock detail PDF of the employees the pay sheet shows, for the company record's BPerDatum
// and EPerDatum, written (replacing one of that name) into clockDetailFolder(), made when missing.
// Returns the path; an error of the layout or the file throws with its message.
QString clockDetailPdf(TFormdata &dm, const QString &suffix);

// The clock-history file name in the payroll folder.
inline const QString ClockHistoryFileName = QStringLiteral("Klok_geskiedenis.csv");

// Writes the punches `punches` shows, in its order, with the two heading lines (Windows-1252,
// CR LF, a field quoted only when it holds a comma, a quote or a line break), whole or not at all;
// IoError naming the file when it cannot. The cursor ends on the first punch.
void writeClockHistory(const QString &path, platform::db::Dataset &punches);

} // namespace attendance
