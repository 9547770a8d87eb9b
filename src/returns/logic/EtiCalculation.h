#pragma once

// The incentive's calculation without a widget: every employee's monthly rows (ETIReport.DB) get
// the month's remuneration for the incentive (Gross_m) and the monthly-based incentive (ETI_m), by
// one of the three members of the processing family or by a relief schedule; the minimum-wage
// check, the cross-check totals and the working-hours override.
//
//     const std::optional<Currency> wage = returns::etiMinimumWage(Edit10->text(), &message);
//     const returns::EtiPassResult r = returns::processEti(*Formdata, returns::EtiMember::Current, wage);
//     if (!r.done) error(r.message); else Memo3->setPlainText(r.underMinimumWage.join('\n'));
//
// Each command writes its rows as one unit of work: an error leaves every row as it was. Ages
// and schedules are taken at the month's end (etiMonthEnd), ages in whole years (data::ageOn).

#include "returns/logic/EtiSchedules.h"

#include "platform/core/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class TFormdata;

namespace returns {

// The members of the processing family.
enum class EtiMember
{
    Current,      // "Process ETI from Mar 2022": the schedule in force at the month's end, 1Oct13 tested
    PreviousYear, // "Process ETI ": always the schedule of 1 March 2019, 1Oct13 not tested
    R6000Limit,   // "ETI Calc R6000 Limit": always the schedule of 1 January 2014, 1Oct13 not tested
};

// The relief passes, each over its fixed run of calendar months.
enum class EtiRelief
{
    AprilToJuly,      // months 4 to 7
    AugustToNovember, // months 8 to 11
};

// What the calculation reads of an employee master record.
struct EtiEmployeeFacts
{
    QDate birth;              // Geboortedatum; null: no age, never eligible
    bool partTime = false;    // Bklere0
    bool after1Oct13 = false; // Bklere9
};

// What the calculation reads of a monthly row.
struct EtiMonthValues
{
    int month = 0; // Month
    platform::core::Currency gross, grossM;
    double hours = 0;            // Hrs
    double mNo = 0;              // MNo, as prepared
    QDate startDate, perEndDate; // null: empty
    bool disQ = false;
};

// A row's new values; without etiM the row's ETI_m is kept.
struct EtiMonthResult
{
    platform::core::Currency grossM;
    std::optional<platform::core::Currency> etiM;

    friend bool operator==(const EtiMonthResult &, const EtiMonthResult &) = default;
};

// A short-hours month: fewer than 160 hours, or a part-time employee's month whatever its hours
// (a part-time month over 160 hours is then taken on its 160-hour equivalent, below Gross).
bool etiShortHoursMonth(double hours, bool partTime);

// Gross_m: Gross; in a short-hours month Gross / Hrs x 160 to four decimals, or the stored value
// when Hrs is 0.
platform::core::Currency etiIncentiveRemuneration(const EtiMonthValues &row, bool partTime);

// A short-hours month's amount: 0 when Gross_m is 0, A x Gross / Gross_m (to four decimals, ties
// to even) when Gross_m is not below Gross, else A.
platform::core::Currency etiProRated(platform::core::Currency amount, platform::core::Currency gross,
                                     platform::core::Currency grossM);

// The age in whole years at the row's month end; none without a birth date or a month end.
std::optional<int> etiAge(const QDate &birth, int month, const QDate &perEndDate);

// The start-date limit of the incentive: employed on or after 1 October 2013.
bool etiStartQualifies(const QDate &startDate);

// A row by a member of the processing family.
EtiMonthResult etiMonthResult(EtiMember member, const EtiMonthValues &row, const EtiEmployeeFacts &employee);

// True when the relief pass computes rows of this calendar month.
bool etiReliefMonth(EtiRelief relief, int month);

// The relief schedule's figures of a row that is computed: qualifying young employees 1750 at
// 0.875 (months 1 to 12), 1250 at 0.625 (13 to 24), 750 at 0.375 (after 24), nothing for month 0
// or before; anyone else of 18 to 65 750 at 0.375; bands 2000 / 4500 / 6500, taper equal to rate.
// The public sources of these figures conflict; they are kept as the window has always had them.
struct EtiReliefFigures
{
    EtiBands bands;
    std::optional<EtiYearFigures> year; // none: the amount is 0
};
EtiReliefFigures etiReliefFigures(int age, const QDate &startDate, double mNo);

// A row by the relief schedule (its month one of the pass's): ETI_m kept for no age, an age below
// 18 or above 65, or DisQ; Gross_m always as the processing pass gives it.
EtiMonthResult etiReliefResult(const EtiMonthValues &row, const EtiEmployeeFacts &employee);

// The minimum wage per month from its text in the regional format; none with the message
// "'<text>' is not a valid floating point value" for a text that is not a number (empty too).
std::optional<platform::core::Currency> etiMinimumWage(const QString &text, QString *message);

// The minimum-wage rule of a row: Gross_m below the minimum sets ETI_m to 0.
bool etiUnderMinimumWage(platform::core::Currency grossM, platform::core::Currency minimum);

struct EtiPassResult
{
    bool done = true;
    QString message; // when not done
    // With the minimum-wage check: per employee listed, "<Nommer>, <Van & voorletters>'s Gross_m
    // was under the minimum wage.", in employee-number order.
    QStringList underMinimumWage;
};

// The processing pass of a member over every employee of the employee master, in number order,
// and each of the employee's rows; with `minimumWage`, then the minimum-wage check: every row
// with Gross_m below it gets ETI_m 0, and each employee with such a row whose Gross_m is not 0
// is listed once. Rows are written only where a value changes.
EtiPassResult processEti(TFormdata &dm, EtiMember member,
                         std::optional<platform::core::Currency> minimumWage = std::nullopt);

// The relief pass: rows of other months are neither read for writing nor changed.
EtiPassResult processEtiRelief(TFormdata &dm, EtiRelief relief);

// "CALC2": the sums of ETI and ETI_m over every row of every employee of the employee master.
struct EtiCrossCheck
{
    platform::core::Currency booked, monthly;
};
EtiCrossCheck etiCrossCheck(const QString &payrollFolder);

// "Ignore Working Hrs": Hrs := 180 in every employee's rows whose PerEndDate (empty: the zero
// date) is on or before 1 January 2015.
EtiPassResult ignoreWorkingHours(TFormdata &dm);

} // namespace returns
