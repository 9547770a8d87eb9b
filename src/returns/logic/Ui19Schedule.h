#pragma once

// The UI-19 schedule: for every UIF-registered employee and every month row of Rekon.db, the
// remuneration subject to UIF, the hours worked, whether the employee contributed and the
// reasons of the employment record, kept in UI19_schedule.db for the UI-19 prints. The same run
// brings the employee master's UIF fields and the company's UIF totals up to date.
//
//   const returns::Ui19HoursPerDay hours = returns::readUi19HoursPerDay(folder);
//   if (!hours.error.isEmpty()) ... // nothing changed
//   const returns::Ui19RunResult r =
//       returns::runUi19Schedule(*Formdata, months, schedule, {multiMonth, hours.value}, progress);
//
// Each month's history and posted hours come from one query each; the employment records are
// read once; everything is written at the end in one unit of work.

#include "returns/logic/UifDeclarationData.h"

#include <QDate>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

class TFormdata;

namespace platform::db {
class Dataset;
class Table;
} // namespace platform::db

namespace returns {

// A pay period of PERIODES.
struct Ui19Period
{
    QDate begin, end;
};
using Ui19Periods = std::map<int, Ui19Period>;
Ui19Periods readUi19Periods(const QString &folder);

// The calendar year of a month row from the begin of its first period and the end of its last:
// when the two years differ, the first unless 31 December of it lies 16 days or less after
// `startBegin`.
int ui19Year(const QDate &startBegin, const QDate &endEnd);

// A row of Rekon.db; an empty period field is nullopt.
struct Ui19MonthRow
{
    QString month;
    std::optional<int> start, end;
};
// The current row; the rows in the dataset's order, the dataset ending on its first record.
Ui19MonthRow ui19MonthRow(platform::db::Dataset &months);
std::vector<Ui19MonthRow> ui19MonthRows(platform::db::Dataset &months);

// The month pick: the row's year, or the message when a period is not in PERIODES.
inline const QString kInvalidStartPeriod = QStringLiteral("Invalid Start Period");
inline const QString kInvalidEndPeriod = QStringLiteral("Invalid End Period");
struct Ui19MonthPick
{
    QString error; // empty when the row's periods are known
    int year = 0;
};
Ui19MonthPick pickUi19Month(const Ui19Periods &periods, const Ui19MonthRow &row);

// RESET.INI of the payroll folder, [RESET] DEELTAL (default "9"): its first five characters as
// a number with the regional decimal separator, or the conversion's message.
struct Ui19HoursPerDay
{
    double value = 0;
    QString error;
};
Ui19HoursPerDay readUi19HoursPerDay(const QString &payrollFolder);

// An employment record of ONTSLAG: an empty end is an open span.
struct Ui19Spell
{
    QDate start, end;
    QString reasons; // RedeVirOntslag
};
// Every employee's records, each in stored order.
using Ui19Spells = std::unordered_map<int, std::vector<Ui19Spell>>;
Ui19Spells readUi19Spells(const QString &folder, const QString &table);
// The first record whose span holds the date (an open one runs to the day after it), else the
// last one; nullptr without records.
const Ui19Spell *ui19SpellAt(const std::vector<Ui19Spell> &spells, const QDate &reference);

// A registered employee of the run.
struct Ui19Employee
{
    int number = 0;
    bool active = false; // Aktief = "Aktief"
};

// What the run takes besides the tables.
struct Ui19Inputs
{
    UifLineSetup setup;
    bool multiMonth = false; // the remuneration is 100 x the UIF deducted
    double hoursPerDay = 0;
    Ui19Periods periods;
    Ui19Spells spells;
    std::vector<Ui19Employee> employees; // in the run's order
};

// One employee's figures of one month row: the schedule row and the employee-master fields.
struct Ui19EmployeeMonth
{
    int number = 0;
    double gross = 0, remuneration = 0, uif = 0, hours = 0;
    bool contributor = false;  // the UIF deducted is at least 0.01
    bool active = false;       // Diensstatus becomes "01 = Aktief"
    QDate employed, dismissed; // Datum indiens, Datum ontslag as stored; invalid = empty
    QString reasonCode;        // first reason + "#" (+ second reason for a non-contributor)
    QString memo;              // the employment record's reasons, empty without one
};

struct Ui19Month
{
    int year = 0;
    QString month;
    std::vector<Ui19EmployeeMonth> employees; // in the inputs' order
    UifTotals totals;                         // gross, remuneration and twice the UIF
};

// One month row over the history (TRSAKSIE) and the posted pay sheets (BSTAAT1) of `folder`;
// nullopt when its first or last period is not in the inputs' periods. Reads only.
std::optional<Ui19Month> computeUi19Month(const QString &folder, const Ui19Inputs &inputs,
                                          const Ui19MonthRow &row);

struct Ui19RunOptions
{
    bool multiMonth = false;
    double hoursPerDay = 0;
};

// Told as each month row starts (from 1) and as each employee of it is done.
struct Ui19Progress
{
    std::function<void(int row, int rows)> month;
    std::function<void(int done, int employees)> employee;
};

struct Ui19RunResult
{
    int months = 0;       // month rows computed and stored
    bool stopped = false; // a month row with a period not in PERIODES ended the run there
    int rows = 0;         // schedule rows written
    QString memo;         // the reasons of the employment record last examined
    std::optional<double> ceiling;
};

// The calculation: the schedule (`schedule`, over UI19_schedule.db, open, without a master)
// emptied and filled with a row per registered employee (WVF "Geregistreer", as the employee
// master Table12 presents them) and month row of `months` (Rekon.db, in its order) up to the
// first one whose periods are not in PERIODES; then the last month's figures in each of those
// employees (BBB, BUIF, UIF2, Datum indiens, Datum ontslag, UIFRedekode "00 = Bydraer" once
// any month had a contribution, Diensstatus "01 = Aktief" for an active one) and its totals in
// FIRMA (TBBB, TBUIF, TUIF2). One unit of work over the three tables: an error leaves them as
// they were and is thrown. The employee master ends on its first record.
Ui19RunResult runUi19Schedule(TFormdata &dm, platform::db::Dataset &months, platform::db::Table &schedule,
                              const Ui19RunOptions &options, const Ui19Progress &progress = {});

} // namespace returns
