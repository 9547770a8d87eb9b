#pragma once

// The UI-19 prints from the schedule: the employers' declaration of one month and, per employee,
// the work schedule of all months. The rows are worked out first as plain data, then rendered:
//
//   const auto range = returns::ui19Range(Edit17->text(), Edit18->text(), &error);
//   const returns::Ui19Declaration d = returns::ui19Declaration(people, rows, month, year, id, employer);
//   platform::report::MemoryRowSource lines = returns::ui19DeclarationRows(d);
//   prepare(returns::ui19DeclarationReport(d), {kUi19DeclarationSource: lines}, options);

#include "platform/report/Report.h"
#include "platform/report/RowSource.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TFormdata;

namespace platform::db {
class Dataset;
} // namespace platform::db

namespace returns {

// A typed whole number, leading blanks allowed; nullopt and "'x' is not a valid integer value"
// in *error when it is none.
std::optional<int> wholeNumber(const QString &text, QString *error);

// The employee range typed on the page; nullopt and "'x' is not a valid integer value" when a
// bound is not a whole number.
struct Ui19Range
{
    int from = 0, to = 0;
};
std::optional<Ui19Range> ui19Range(const QString &from, const QString &to, QString *error);

// FIRMA and SKEPPER as the two prints show them.
struct Ui19Employer
{
    QString uifReference, payeReference, tradingName, registration, email; // FIRMA
    QStringList physical;                                                  // FIRMA Adreslyn1-4, Poskode
    QStringList postal;                                                    // SKEPPER Adreslyn1, 2, Poskode
    QString phone, contact;                                                // SKEPPER Telefoon, Kontakpersoon
};
Ui19Employer readUi19Employer(TFormdata &dm);

// An employee of the range, from the employee master.
struct Ui19Person
{
    int number = 0;
    QString surname, initials, idNumber, passport, name; // Handelsnaam ... Van & voorletters
    QDate employed, dismissed;                           // invalid = empty
};
// The records `employees` presents, in number order.
std::vector<Ui19Person> readUi19People(platform::db::Dataset &employees);

// A row of UI19_schedule.db.
struct Ui19ScheduleRow
{
    int number = 0; // KL_Nom
    int year = 0;
    QString month;
    double remuneration = 0, hours = 0;
    QString contributor, reasonCode;
};
// The records `schedule` presents, in its order.
std::vector<Ui19ScheduleRow> readUi19ScheduleRows(platform::db::Dataset &schedule);

// "04 = Dismissed#..." gives "04": the first two characters before the "#".
QString ui19TerminationCode(const QString &reasonCode);
// "#07 Employees in receipt ..." gives "07": the first two characters after the "#", trimmed.
QString ui19NonContributingCode(const QString &reasonCode);

struct Ui19DeclarationLine
{
    QString surname, initials, idOrPassport;
    double remuneration = 0, hours = 0;
    QDate employed, dismissed;
    QString terminationCode, contributor;
};

struct Ui19Declaration
{
    QString year, month, employerId; // Label100, Label99, Edit19
    Ui19Employer employer;
    std::vector<Ui19DeclarationLine> lines; // the contributors of the month, in number order
};

// One line per schedule row of `month` with Contributor "YES" of each person, in the people's
// order.
Ui19Declaration ui19Declaration(const std::vector<Ui19Person> &people,
                                const std::vector<Ui19ScheduleRow> &rows, const QString &month,
                                const QString &year, const QString &employerId, const Ui19Employer &employer);

inline constexpr const char *kUi19DeclarationSource = "UI19";
platform::report::MemoryRowSource ui19DeclarationRows(const Ui19Declaration &declaration);
platform::report::Report ui19DeclarationReport(const Ui19Declaration &declaration);

struct Ui19WorkScheduleLine
{
    int year = 0;
    QString month;
    double remuneration = 0, hours = 0;
    QString contributor, nonContributing;
};

struct Ui19WorkSchedule
{
    Ui19Person person;
    std::vector<Ui19WorkScheduleLine> lines; // the person's schedule rows, in the schedule's order
};

// One schedule per person, in the people's order; a person without rows gets one without lines.
std::vector<Ui19WorkSchedule> ui19WorkSchedules(const std::vector<Ui19Person> &people,
                                                const std::vector<Ui19ScheduleRow> &rows);

inline constexpr const char *kUi19WorkScheduleSource = "WorkSched";
platform::report::MemoryRowSource ui19WorkScheduleRows(const Ui19WorkSchedule &schedule);
platform::report::Report ui19WorkScheduleReport(const Ui19WorkSchedule &schedule,
                                                const Ui19Employer &employer);

} // namespace returns
