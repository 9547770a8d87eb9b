#pragma once

// The figures of the old UI-19 form per employment spell (pay frequency, earnings and the
// contributor's amount per pay period, dates and reason), and the hours worked of a period range
// for the UI-19 schedule.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class TFormdata;

namespace platform::db {
class Dataset;
class Table;
} // namespace platform::db

namespace returns {

// Days of one pay period for FIRMA's BetaalPeriode: "Weekliks" 7, "Twee Weekliks" 14,
// "Vier Weekliks" 28, "Maandeliks" 30.5, "Daagliks" 1, any other 0.
double daysPerPeriod(const QString &frequency);

struct PeriodRange
{
    int first = 0, last = 0;
    double days = 0; // D2 - D1 + 1, with the fraction of a day of the times
};
// The periods (PERIODES, in period order) of a span: the period holding D1, else the first; the
// earliest period ending on or after D2, else the last.
PeriodRange periodRangeForDates(platform::db::Dataset &periods, const QDateTime &d1, const QDateTime &d2);

// An amount of the form's columns: two decimals, right-aligned in 12 characters.
QString ui19Amount(double amount);

// What the six columns show, one line per spell.
struct Ui19Columns
{
    QStringList frequency, earnings, contribution, begin, end, reason;
};

struct Ui19Options
{
    bool useDates = false; // "Gebruik datums": the span below instead of the ONTSLAG rows
    QDate begin, end;
    QString reason; // "Ontslagrede"
};

// Every employee of FIRMA's ranges (Werkspan BWspan to EWspan, Nommer BKlok to EKlok), each
// emptying the columns first: the columns of the last one. `showSelection` hears the history
// selection of each line before its sums. The employee master ends on its first record.
Ui19Columns oldUi19Forms(TFormdata &dm, const Ui19Options &options, const QDateTime &now,
                         const std::function<void(const QString &selection)> &showSelection);

// The hours worked of an employee over the posted pay sheets (Bstaat1, PerNumeries) of periods
// startPeriod to endPeriod: the UreGewerk sum when it is not 0, else the Hoev1 sum (days) x
// hoursPerDay; 0 when hoursPerDay is 0. The table is left unfiltered.
double sumBstaatHours(platform::db::Table &postedSheets, int employee, int startPeriod, int endPeriod,
                      double hoursPerDay);
// The hours of posted pay sheets from their summed days (Hoev1) and hours worked (UreGewerk).
double postedHoursWorked(double days, double hours, double hoursPerDay);

} // namespace returns
