#pragma once

// The incentive's per-employee settings on the employee master: the twelve month marks (true: the
// employee does not qualify in that calendar month), "EMonth" (months already claimed in earlier
// employments) and the start date of the per-period working rows. Without a widget:
//
//     returns::copyMonthMark(folder, 3, 4);           // April's mark := March's, every employee
//     returns::markEmployeesWithoutIdNumber(folder);  // no ID number: no month qualifies
//
// Each command writes its table as one unit of work and posts only the records that change; a
// record it cannot store (held by another workstation) leaves every record as it was and raises
// EtiEmployeeError naming the employee.

#include <QDate>
#include <QList>
#include <QString>

#include <map>
#include <stdexcept>

namespace platform::db {
class Table;
}

namespace returns {

// The employee master's field of month m's mark, 1 = January ... 12 = December: Tool1 to Tool9,
// Tool0, BKlere1, Bklere2 (Booleans; blank reads as false). Empty outside 1 to 12.
QString monthMarkField(int month);

// One employment record (ONTSLAG); a null date is an empty one.
struct EmploymentPeriod
{
    QDate start; // Indiensdatum
    QDate end;   // Ontslagdatum
};

// Each employee's employment records by number, in the order they were added: Ontslag.db of the
// payroll folder read once.
using EmploymentHistory = std::map<int, QList<EmploymentPeriod>>;
EmploymentHistory employmentHistory(const QString &payrollFolder);

// A record that could not be stored, naming the employee; nothing was changed.
class EtiEmployeeError : public std::runtime_error
{
public:
    explicit EtiEmployeeError(const QString &text);
    QString text() const { return QString::fromUtf8(what()); }
};

// Each returns the records posted; the Table overloads walk an open table of the caller's (the
// employee master, or ETI_split.db), the folder overloads tables of their own.

// The twelve marks of every employee made blank (empty, not false).
int resetMonthMarks(platform::db::Table &master);
int resetMonthMarks(const QString &payrollFolder);

// True when `to` is the month after `from` (December then January), both 1 to 12.
bool isFollowingMonth(int from, int to);

// For every employee the mark of `to` := that of `from`, a blank staying blank. std::invalid_argument,
// before anything is read, when `to` does not follow `from`.
int copyMonthMark(platform::db::Table &master, int from, int to);
int copyMonthMark(const QString &payrollFolder, int from, int to);

// Every employee whose ID nommer is empty or blanks only gets all twelve marks true; the others
// keep theirs.
int markEmployeesWithoutIdNumber(platform::db::Table &master);
int markEmployeesWithoutIdNumber(const QString &payrollFolder);

// The months of incentive that earlier employment records used since 1 October 2013: over the
// records first to last, one that ended before that day or has no end, and one with the start and
// end dates of the last record, adds nothing; any other adds the whole part of
// (end - S) / 365.25 * 12 + 1 with S the later of its start and 1 October 2013, counted in days,
// and nothing when it ends before it starts.
int emonthCount(const QList<EmploymentPeriod> &periods);

// Oorpakgrootte ("EMonth") of every employee := emonthCount of the employee's records, as a whole
// number in text ("0" without records).
int calculateEMonths(platform::db::Table &master, const EmploymentHistory &history);
int calculateEMonths(const QString &payrollFolder);

enum class StartDateChoice
{
    FirstEmployment,       // the first record's start
    LastEmployment,        // the last record's start
    FirstFrom1October2013, // the first start on or after 1 October 2013, else the last record's
};

// The start date the choice takes from an employee's records; null (empty) without records.
QDate chosenStartDate(const QList<EmploymentPeriod> &periods, StartDateChoice choice);

// StartDate of every ETI_split.db row of an employee in `dates` := the employee's date (null:
// empty); rows of other numbers stay.
int setStartDates(platform::db::Table &split, const std::map<int, QDate> &dates);
// Over every employee of the employee master.
int setStartDates(const QString &payrollFolder, StartDateChoice choice);

} // namespace returns
