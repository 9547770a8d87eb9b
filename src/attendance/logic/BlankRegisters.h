#pragma once

// The blank attendance registers printed for filling in by hand: the day-column names and time
// texts a payroll keeps in Begindag.ini, the heading values and the pay-sheet records a register
// lists, as plain data; then the five layouts (BRegistReports.cpp) over those rows.
//
//   Begindag.ini (payroll folder)  [WEEKSDAG] DAG1 to DAG7; [TYD] AAN, AF

#include "platform/report/Report.h"
#include "platform/report/RowSource.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class TFormdata;

namespace platform::db {
class Dataset;
} // namespace platform::db

namespace attendance {

inline const QString RegisterSettingsFileName = QStringLiteral("Begindag.ini");

// The texts of Begindag.ini, as the form's boxes hold them.
struct RegisterSettings
{
    std::array<QString, 7> days{QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wen"),
                                QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat"),
                                QStringLiteral("Sun")};   // DAG1 ... DAG7
    QString workTime = QStringLiteral("07h00 to 17h00");  // AAN
    QString breakTime = QStringLiteral("13h00 to 14h00"); // AF

    bool operator==(const RegisterSettings &) const = default;
};

// Writes all nine keys with their defaults when `folder` has no Begindag.ini (the name found
// without regard to case); a file that is there is left as it is. IoError when it cannot.
void ensureRegisterSettings(const QString &folder);
// The nine keys, each missing one giving its default.
RegisterSettings readRegisterSettings(const QString &folder);
// Writes the nine keys, keeping the rest of the file.
void writeRegisterSettings(const QString &folder, const RegisterSettings &settings);

// The two-letter English name ("Su", "Mo", "Tu", "We", "Th", "Fr", "Sa") of the weekday of
// `start` plus `day` minus one.
QString ShortDayName(int day, const QDate &start);

enum class RegisterOption
{
    Everyone,
    PerWorkgroup,
    PerGroup,
};

enum class RegisterKind
{
    Weekly,
    TwoWeekly,
    Monthly,
    NameList,
    WithComments,
};

// What a register command takes from the form.
struct RegisterChoices
{
    RegisterOption option = RegisterOption::Everyone;
    QString payGroup;       // "Group", a number in the regional format or empty
    RegisterSettings texts; // "Day 1" ... "Day 7", "Time Worked:", "Time off:"
    bool alternativeDates = false;
    QDate from, to; // the two pickers; the first one also dates the monthly weekdays
};

// Which pay-sheet records a register lists.
struct RegisterSelection
{
    RegisterOption option = RegisterOption::Everyone;
    QString workgroup;              // Per Workgroup: Werkspan equal to it, exactly
    std::optional<double> payGroup; // Per Group: BetaalGrp equal to it; none: empty or 0
};

// "Group" read as a number in the regional format; none when it is empty. ClockError "'x' is
// not a valid floating point value" for any other text.
std::optional<double> readPayGroup(const QString &text);

struct RegisterRow
{
    int nommer = 0;
    QString naam;

    bool operator==(const RegisterRow &) const = default;
};

// The pay-sheet records `selection` lists, in the table's current order and filter; the table
// back on the record it was on.
std::vector<RegisterRow> registerRows(platform::db::Dataset &paySheet, const RegisterSelection &selection);

// From, " To ", To in the short date format; empty when either date is.
QString registerDateLine(const QDate &from, const QDate &to);

// The values a register prints above its rows.
struct RegisterHeadings
{
    QString company;   // FirmaNaam
    QString dateLine;  // registerDateLine
    QString workTime;  // "Time Worked : " and the text, or empty
    QString breakTime; // "Time Off : " and the text, or empty
    QString workgroup; // "Workgroup : " and BWspan for Per Workgroup, else empty
    std::array<QString, 7> days;
    std::array<QString, 31> monthDays;       // ShortDayName(d, first picker)
    std::array<QString, 15> commentHeadings; // days 1 to 5, each followed by "A", "B"
};

struct RegisterRun
{
    RegisterHeadings headings;
    std::vector<RegisterRow> rows;
};

// One register command's data: the pay group read first (ClockError before anything else);
// the company record (Tablemagt: FirmaNaam, Periode, BWspan as its current record holds it),
// the period's dates from PERIODES (Table6) unless the alternative dates are chosen, and the
// pay sheet's records (Table16).
RegisterRun readRegister(TFormdata &dm, const RegisterChoices &choices);

// The report definition a command shows for an option ("FR_WeeklyReg2" ...); `landscape` only
// for the weekly one.
QString registerDefinition(RegisterKind kind, RegisterOption option, bool landscape = false);

// The rows as the layouts' source kRegisterSource ("Nommer", "Naam").
inline constexpr const char *kRegisterSource = "Register";
platform::report::MemoryRowSource registerSource(const std::vector<RegisterRow> &rows);

// A command's layout, titled `definition`, over kRegisterSource. Every box empty but the
// number, the name and the running line number; the print date and time those of the run.
platform::report::Report blankRegister(RegisterKind kind, const QString &definition,
                                       const RegisterHeadings &headings, bool landscape = false);

} // namespace attendance
