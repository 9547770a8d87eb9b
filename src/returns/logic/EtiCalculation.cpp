#include "returns/logic/EtiCalculation.h"

#include "returns/logic/EtiErrors.h"

#include "data/logic/Age.h"
#include "data/logic/Unitdata.h"

#include "platform/core/NumberFormat.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace returns {

namespace {

using platform::core::Currency;
using platform::db::Field;
using platform::db::Table;

// A full month's hours: below them a month is pro-rated.
constexpr double kFullMonthHours = 160;
constexpr int kFirstAge = 18;
constexpr int kLastAge = 29;
constexpr int kLastReliefAge = 65;
// "Ignore Working Hrs": the hours set and the last month end they are set in.
constexpr double kIgnoredHours = 180;
const QDate kLastIgnoredDay(2015, 1, 1);
// The first day of employment that qualifies.
const QDate kFirstStartDay(2013, 10, 1);
// The day an empty date reads as.
const QDate kZeroDate(1899, 12, 30);

const QString kNommer = QStringLiteral("Nommer");
const QString kName = QStringLiteral("Van & voorletters");
const QString kNo = QStringLiteral("No");
const QString kGrossM = QStringLiteral("Gross_m");
const QString kEtiM = QStringLiteral("ETI_m");

Currency moneyOf(const Field &field)
{
    return field.isNull() ? Currency() : Currency(field.asFloat());
}

double numberOf(const Field &field)
{
    return field.isNull() ? 0 : field.asFloat();
}

QDate dateOf(const Field &field)
{
    return field.isNull() ? QDate() : field.asDate();
}

bool differs(const Field &field, Currency value)
{
    return field.isNull() || Currency(field.asFloat()) != value;
}

constexpr Currency rands(qint64 whole)
{
    return Currency::fromUnits(whole * Currency::Scale);
}

const EtiBands kReliefBands{rands(2000), rands(4500), rands(6500)};

// a x b / c to four decimals, ties to even; c not 0.
Currency mulDiv(Currency a, Currency b, Currency c)
{
    const __int128 product = static_cast<__int128>(a.units()) * b.units();
    __int128 quotient = product / c.units();
    const __int128 remainder = product % c.units();
    const __int128 twice = (remainder < 0 ? -remainder : remainder) * 2;
    const __int128 divisor = c.units() < 0 ? -static_cast<__int128>(c.units()) : c.units();
    if (twice > divisor || (twice == divisor && quotient % 2 != 0))
        quotient += (product < 0) != (c.units() < 0) ? -1 : 1;
    if (quotient > std::numeric_limits<qint64>::max() || quotient < std::numeric_limits<qint64>::min())
        throw std::overflow_error("currency overflow");
    return Currency::fromUnits(static_cast<qint64>(quotient));
}

bool qualifyingAge(const std::optional<int> &age)
{
    return age && *age >= kFirstAge && *age <= kLastAge;
}

// The schedule a member works a row out by; none: the amount is 0.
const EtiSchedule *scheduleOf(EtiMember member, const QDate &monthEnd)
{
    switch (member) {
    case EtiMember::Current:
        return etiScheduleOn(monthEnd);
    case EtiMember::PreviousYear:
        return etiScheduleOn(QDate(2019, 3, 1));
    case EtiMember::R6000Limit:
        return etiScheduleOn(QDate(2014, 1, 1));
    }
    return nullptr;
}

struct Employee
{
    int number = 0;
    QString name;
    EtiEmployeeFacts facts;
};

// The employees of the employee master in number order.
QList<Employee> readEmployees(const QString &folder, const QString &table)
{
    Table master(folder, table);
    master.setFieldNames({kNommer, kName, QStringLiteral("Geboortedatum"), QStringLiteral("Bklere0"),
                          QStringLiteral("Bklere9")});
    master.setIndexName(QStringLiteral("Snumeries"));
    master.open();
    const Field &number = master.fieldByName(kNommer);
    const Field &name = master.fieldByName(kName);
    const Field &birth = master.fieldByName(QStringLiteral("Geboortedatum"));
    const Field &partTime = master.fieldByName(QStringLiteral("Bklere0"));
    const Field &after = master.fieldByName(QStringLiteral("Bklere9"));
    QList<Employee> employees;
    for (master.first(); !master.eof(); master.next()) {
        if (number.isNull())
            continue; // a record without a number is never stored
        employees.append({number.asInteger(),
                          name.asString(),
                          {dateOf(birth), !partTime.isNull() && partTime.asBoolean(),
                           !after.isNull() && after.asBoolean()}});
    }
    return employees;
}

// The monthly rows of every employee, walked once in employee order through the index num; a
// failure names the employee and rolls every row back.
class MonthRows
{
public:
    MonthRows(TFormdata &dm, const QStringList &fields)
        : folder_(dm.payrollFolder()), employees_(readEmployees(folder_, dm.Table12.tableName())),
          rows_(folder_, dm.TableETI_pers.tableName())
    {
        rows_.setFieldNames(fields);
        rows_.setIndexName(QStringLiteral("num"));
    }

    // `row(employee)` on each of an employee's rows, then `after(employee)`.
    template <class Row, class After> EtiPassResult walk(Row &&row, After &&after)
    {
        const Employee *current = nullptr;
        try {
            platform::db::Transaction unit(folder_, {rows_.tableName()});
            rows_.open();
            const Field &no = rows_.fieldByName(kNo);
            rows_.first();
            for (const Employee &employee : std::as_const(employees_)) {
                current = &employee;
                while (!rows_.eof() && (no.isNull() || no.asInteger() < employee.number))
                    rows_.next();
                for (; !rows_.eof() && !no.isNull() && no.asInteger() == employee.number; rows_.next())
                    row(employee);
                after(employee);
            }
            current = nullptr;
            rows_.close();
            unit.commit();
        } catch (const std::exception &e) {
            rows_.close();
            const QString who =
                current ? (QString::number(current->number) + QLatin1Char(' ') + current->name).trimmed()
                        : QString();
            return {
                false,
                who.isEmpty()
                    ? QStringLiteral("The ETI values could not be calculated; nothing was changed: %1")
                          .arg(etiErrorText(e))
                    : QStringLiteral(
                          "The ETI values of employee %1 could not be calculated; nothing was changed: %2")
                          .arg(who, etiErrorText(e)),
                {}};
        }
        return {};
    }

    Table &rows() { return rows_; }

private:
    QString folder_;
    QList<Employee> employees_;
    Table rows_;
};

const QStringList kRowFields{QStringLiteral("Nr"),
                             kNo,
                             QStringLiteral("Month"),
                             QStringLiteral("Gross"),
                             kGrossM,
                             kEtiM,
                             QStringLiteral("Hrs"),
                             QStringLiteral("MNo"),
                             QStringLiteral("StartDate"),
                             QStringLiteral("PerEndDate"),
                             QStringLiteral("DisQ")};

EtiMonthValues valuesOf(Table &rows)
{
    EtiMonthValues v;
    const Field &month = rows.fieldByName(QStringLiteral("Month"));
    v.month = month.isNull() ? 0 : month.asInteger();
    v.gross = moneyOf(rows.fieldByName(QStringLiteral("Gross")));
    v.grossM = moneyOf(rows.fieldByName(kGrossM));
    v.hours = numberOf(rows.fieldByName(QStringLiteral("Hrs")));
    v.mNo = numberOf(rows.fieldByName(QStringLiteral("MNo")));
    v.startDate = dateOf(rows.fieldByName(QStringLiteral("StartDate")));
    v.perEndDate = dateOf(rows.fieldByName(QStringLiteral("PerEndDate")));
    const Field &disQ = rows.fieldByName(QStringLiteral("DisQ"));
    v.disQ = !disQ.isNull() && disQ.asBoolean();
    return v;
}

// The row's new values stored where they differ.
void store(Table &rows, const EtiMonthResult &result)
{
    Field &grossM = rows.fieldByName(kGrossM);
    Field &etiM = rows.fieldByName(kEtiM);
    const bool grossChanges = differs(grossM, result.grossM);
    const bool etiChanges = result.etiM && differs(etiM, *result.etiM);
    if (!grossChanges && !etiChanges)
        return;
    rows.edit();
    if (grossChanges)
        grossM.setAsFloat(result.grossM.toDouble());
    if (etiChanges)
        etiM.setAsFloat(result.etiM->toDouble());
    rows.post();
}

} // namespace

bool etiShortHoursMonth(double hours, bool partTime)
{
    return hours < kFullMonthHours || partTime;
}

Currency etiIncentiveRemuneration(const EtiMonthValues &row, bool partTime)
{
    if (!etiShortHoursMonth(row.hours, partTime))
        return row.gross;
    if (row.hours == 0)
        return row.grossM;
    return Currency(row.gross.toDouble() / row.hours * kFullMonthHours);
}

Currency etiProRated(Currency amount, Currency gross, Currency grossM)
{
    if (grossM == Currency())
        return {};
    if (grossM >= gross)
        return mulDiv(amount, gross, grossM);
    return amount;
}

std::optional<int> etiAge(const QDate &birth, int month, const QDate &perEndDate)
{
    const QDate monthEnd = etiMonthEnd(month, perEndDate);
    if (!birth.isValid() || !monthEnd.isValid() || monthEnd < birth)
        return std::nullopt;
    return data::ageOn(birth, monthEnd);
}

bool etiStartQualifies(const QDate &startDate)
{
    return (startDate.isValid() ? startDate : kZeroDate) >= kFirstStartDay;
}

EtiMonthResult etiMonthResult(EtiMember member, const EtiMonthValues &row, const EtiEmployeeFacts &employee)
{
    const bool shortMonth = etiShortHoursMonth(row.hours, employee.partTime);
    const Currency g = etiIncentiveRemuneration(row, employee.partTime);
    const double m = row.mNo;
    const EtiSchedule *schedule = scheduleOf(member, etiMonthEnd(row.month, row.perEndDate));
    Currency amount;
    const bool eligible = schedule && qualifyingAge(etiAge(employee.birth, row.month, row.perEndDate)) &&
                          etiStartQualifies(row.startDate) && !row.disQ &&
                          (member != EtiMember::Current || employee.after1Oct13);
    if (eligible) {
        if (m > 12 && m <= 24)
            amount = etiBracketAmount(g, schedule->bands, schedule->secondYear);
        else if (m > 0 && m <= 12)
            amount = etiBracketAmount(g, schedule->bands, schedule->firstYear);
        if (shortMonth)
            amount = etiProRated(amount, row.gross, g);
    }
    if ((schedule && g >= schedule->bands.upper) || m > 24)
        amount = Currency();
    return {g, amount};
}

bool etiReliefMonth(EtiRelief relief, int month)
{
    switch (relief) {
    case EtiRelief::AprilToJuly:
        return month >= 4 && month <= 7;
    case EtiRelief::AugustToNovember:
        return month >= 8 && month <= 11;
    }
    return false;
}

EtiReliefFigures etiReliefFigures(int age, const QDate &startDate, double mNo)
{
    const auto figures = [](qint64 maximum, qint64 rateUnits) {
        const Currency rate = Currency::fromUnits(rateUnits);
        return EtiYearFigures{rands(maximum), rate, rate};
    };
    const EtiYearFigures other = figures(750, 3750);
    if (age >= kFirstAge && age <= kLastAge && etiStartQualifies(startDate)) {
        if (mNo > 24)
            return {kReliefBands, other};
        if (mNo > 12)
            return {kReliefBands, figures(1250, 6250)};
        if (mNo > 0)
            return {kReliefBands, figures(1750, 8750)};
        return {kReliefBands, std::nullopt};
    }
    return {kReliefBands, other};
}

EtiMonthResult etiReliefResult(const EtiMonthValues &row, const EtiEmployeeFacts &employee)
{
    const Currency g = etiIncentiveRemuneration(row, employee.partTime);
    const std::optional<int> age = etiAge(employee.birth, row.month, row.perEndDate);
    if (!age || *age < kFirstAge || *age > kLastReliefAge || row.disQ)
        return {g, std::nullopt};
    const EtiReliefFigures figures = etiReliefFigures(*age, row.startDate, row.mNo);
    Currency amount;
    if (figures.year)
        amount = etiBracketAmount(g, figures.bands, *figures.year);
    if (etiShortHoursMonth(row.hours, employee.partTime))
        amount = etiProRated(amount, row.gross, g);
    if (g >= figures.bands.upper)
        amount = Currency();
    return {g, amount};
}

std::optional<Currency> etiMinimumWage(const QString &text, QString *message)
{
    const std::optional<double> number = platform::core::parseNumber(text);
    if (!number || !std::isfinite(*number)) {
        if (message)
            *message = QStringLiteral("'%1' is not a valid floating point value").arg(text);
        return std::nullopt;
    }
    return Currency(*number);
}

bool etiUnderMinimumWage(Currency grossM, Currency minimum)
{
    return grossM < minimum;
}

EtiPassResult processEti(TFormdata &dm, EtiMember member, std::optional<Currency> minimumWage)
{
    MonthRows rows(dm, kRowFields);
    QStringList listed;
    bool marked = false;
    EtiPassResult result = rows.walk(
        [&](const Employee &employee) {
            EtiMonthResult values = etiMonthResult(member, valuesOf(rows.rows()), employee.facts);
            if (minimumWage && etiUnderMinimumWage(values.grossM, *minimumWage)) {
                values.etiM = Currency();
                if (values.grossM != Currency())
                    marked = true;
            }
            store(rows.rows(), values);
        },
        [&](const Employee &employee) {
            if (marked)
                listed << QStringLiteral("%1, %2's Gross_m was under the minimum wage.")
                              .arg(employee.number)
                              .arg(employee.name);
            marked = false;
        });
    if (result.done && minimumWage)
        result.underMinimumWage = listed;
    return result;
}

EtiPassResult processEtiRelief(TFormdata &dm, EtiRelief relief)
{
    MonthRows rows(dm, kRowFields);
    return rows.walk(
        [&](const Employee &employee) {
            const Field &month = rows.rows().fieldByName(QStringLiteral("Month"));
            if (month.isNull() || !etiReliefMonth(relief, month.asInteger()))
                return;
            store(rows.rows(), etiReliefResult(valuesOf(rows.rows()), employee.facts));
        },
        [](const Employee &) {});
}

EtiCrossCheck etiCrossCheck(const QString &payrollFolder)
{
    platform::db::Query sums;
    sums.setDatabaseName(payrollFolder);
    // Summed in ten-thousandths, whole numbers, so that no cent is lost to rounding.
    sums.setSql(QStringLiteral("SELECT SUM(CAST(ROUND(COALESCE(r.ETI, 0) * 10000) AS INTEGER)) AS Booked, "
                               "SUM(CAST(ROUND(COALESCE(r.ETI_m, 0) * 10000) AS INTEGER)) AS Monthly "
                               "FROM \"ETIReport.DB\" r "
                               "WHERE r.No IN (SELECT a.Nommer FROM AANSTEL a WHERE a.Nommer IS NOT NULL)"));
    sums.open();
    sums.first();
    const auto units = [&sums](const char *name) {
        const Field &f = sums.fieldByName(QString::fromLatin1(name));
        return Currency::fromUnits(f.isNull() ? 0 : std::llround(f.asFloat()));
    };
    EtiCrossCheck result;
    if (!sums.eof()) {
        result.booked = units("Booked");
        result.monthly = units("Monthly");
    }
    return result;
}

EtiPassResult ignoreWorkingHours(TFormdata &dm)
{
    MonthRows rows(dm, {QStringLiteral("Nr"), kNo, QStringLiteral("Month"), QStringLiteral("Hrs"),
                        QStringLiteral("PerEndDate")});
    return rows.walk(
        [&](const Employee &) {
            Table &t = rows.rows();
            Field &hours = t.fieldByName(QStringLiteral("Hrs"));
            const QDate end = dateOf(t.fieldByName(QStringLiteral("PerEndDate")));
            if ((end.isValid() ? end : kZeroDate) > kLastIgnoredDay)
                return;
            if (!hours.isNull() && hours.asFloat() == kIgnoredHours)
                return;
            t.edit();
            hours.setAsFloat(kIgnoredHours);
            t.post();
        },
        [](const Employee &) {});
}

} // namespace returns
