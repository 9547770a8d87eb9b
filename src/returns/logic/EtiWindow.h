#pragma once

// What the incentive window reads and refreshes when it is created, shown and closed, without a
// widget: its minimum-wage setting, the hours of a working day, the pay lines that count, and the
// employees' employment dates from their employment records.
//
//     returns::EtiDeeltalReading hours = returns::readEtiDeeltal(folder);  // 9 when missing
//     data::etiState.EtiDeeltal = hours.value;
//     if (!hours.error.isEmpty()) platform::ui::error(hours.error);

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <stdexcept>

namespace platform::db {
class Dataset;
class Table;
} // namespace platform::db

namespace returns {

// ETIini.ini of the payroll folder, [ETI] MinWage: the minimum wage per month as text, "0" when
// the file or the key is missing. Written back as it is given.
QString readMinimumWage(const QString &payrollFolder);
void writeMinimumWage(const QString &payrollFolder, const QString &text);

// RESET.INI of the payroll folder, [RESET] DEELTAL: its first five characters as a number in the
// regional format ("." also taken); 9 when the file or the key is missing. Text that is no
// number gives 9 and the conversion's message "'<text>' is not a valid floating point value".
struct EtiDeeltalReading
{
    double value = 9;
    QString error;
};
EtiDeeltalReading readEtiDeeltal(const QString &payrollFolder);

// The ETI value of the REKENING record of each earning pay line 1 to 10 (index 0 = line 1),
// read without moving the cursor; 0 for a line without a record. Records numbered otherwise are
// passed over.
std::array<int, 10> etiAccountFlags(platform::db::Dataset &payLines);

// An employee's last employment record (ONTSLAG); a null date is an empty one.
struct LastEmployment
{
    QDate start; // Indiensdatum
    QDate end;   // Ontslagdatum
};

// The last employment record of each employee by number: Ontslag.db of the payroll folder read
// once, in the order the records were added (Nr).
std::map<int, LastEmployment> lastEmployments(const QString &payrollFolder);

struct EmploymentDates
{
    QDate start; // Datum indiens
    QDate end;   // Datum ontslag

    friend bool operator==(const EmploymentDates &, const EmploymentDates &) = default;
};

// The dates an employee master record takes from the employee's last employment record alone:
// its start when set, its end, empty while the employment is open or when it holds the zero date
// (30 December 1899). Without a record the end is emptied and the start kept.
EmploymentDates refreshedEmploymentDates(const LastEmployment *last, const EmploymentDates &stored);

// A failure of the refresh, naming the employee whose record could not be stored.
class EmploymentDatesError : public std::runtime_error
{
public:
    explicit EmploymentDatesError(const QString &text);
    QString text() const { return QString::fromUtf8(what()); }
};

// Gives every record of the open employee master table whose dates change the refreshed dates
// and posts it (through the table's own rules); unchanged records are not written. All posts are
// one unit of work over the master's table: on a failure every record stays as it was and
// EmploymentDatesError names the employee. Returns the records changed.
int refreshEmploymentDates(platform::db::Table &master, const std::map<int, LastEmployment> &last);
// The same over AANSTEL.DB and Ontslag.db of the payroll folder, through table objects of its own.
int refreshEmploymentDates(const QString &payrollFolder);

} // namespace returns
