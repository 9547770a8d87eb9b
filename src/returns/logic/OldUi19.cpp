#include "returns/logic/OldUi19.h"

#include "data/logic/Numeric.h"
#include "data/logic/Unitdata.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/Table.h"

namespace returns {

using data::RoundTo2Decimals;
using platform::db::where;

namespace {

constexpr double kMsecsPerDay = 86400000.0;

QString shownDate(const QDate &date)
{
    return date.isValid() ? platform::core::formatShortDate(date) : QString();
}

// One line of the columns for D1 to D2.
void addLine(TFormdata &dm, Ui19Columns &columns, int employee, const QDateTime &d1, const QDateTime &d2,
             const QString &frequency, const std::function<void(const QString &)> &showSelection)
{
    const PeriodRange range = periodRangeForDates(dm.Table6, d1, d2);
    if (showSelection)
        showSelection(QStringLiteral("(Periode <= %1) AND (Periode >= %2) AND (Klok = %3)")
                          .arg(range.last)
                          .arg(range.first)
                          .arg(employee));
    platform::db::Table history(dm.payrollFolder(), dm.Table21.tableName());
    history.setIndexName(QStringLiteral("klokrekper"));
    history.setFilter(where(QStringLiteral("Klok")) == employee &&
                      where(QStringLiteral("Periode")).between(range.first, range.last) &&
                      where(QStringLiteral("Rekening")) == 12);
    history.setFiltered(true);
    history.open();
    double u = 0;
    for (history.first(); !history.eof(); history.next())
        u = RoundTo2Decimals(u + history.fieldByName(QStringLiteral("Debiet")).asFloat() -
                             history.fieldByName(QStringLiteral("Krediet")).asFloat());
    const double factor = daysPerPeriod(frequency);
    columns.frequency << frequency;
    columns.earnings << ui19Amount(RoundTo2Decimals(u * 100 / range.days * factor));
    columns.contribution << ui19Amount(RoundTo2Decimals(u * 2 / range.days * factor));
}

} // namespace

double daysPerPeriod(const QString &frequency)
{
    if (frequency == QLatin1String("Weekliks"))
        return 7;
    if (frequency == QLatin1String("Twee Weekliks"))
        return 14;
    if (frequency == QLatin1String("Vier Weekliks"))
        return 28;
    if (frequency == QLatin1String("Maandeliks"))
        return 30.5;
    if (frequency == QLatin1String("Daagliks"))
        return 1;
    return 0;
}

PeriodRange periodRangeForDates(platform::db::Dataset &periods, const QDateTime &d1, const QDateTime &d2)
{
    PeriodRange range;
    auto &number = periods.fieldByName(QStringLiteral("Periodenr"));
    auto &begin = periods.fieldByName(QStringLiteral("Begindatum"));
    auto &end = periods.fieldByName(QStringLiteral("Einddatum"));
    periods.last();
    range.last = number.asInteger();
    periods.first();
    range.first = number.asInteger();
    const QDate from = d1.date(), to = d2.date();
    for (periods.first(); !periods.eof(); periods.next())
        if (begin.asDate() <= from && from <= end.asDate())
            range.first = number.asInteger();
    for (periods.last(); !periods.bof(); periods.prior())
        if (to <= end.asDate())
            range.last = number.asInteger();
    range.days = d1.msecsTo(d2) / kMsecsPerDay + 1;
    return range;
}

QString ui19Amount(double amount)
{
    return platform::core::formatFixed(amount, 2, 12);
}

Ui19Columns oldUi19Forms(TFormdata &dm, const Ui19Options &options, const QDateTime &now,
                         const std::function<void(const QString &selection)> &showSelection)
{
    platform::db::Dataset &company = dm.Tablemagt;
    company.first();
    const QString firstGroup = company.fieldByName(QStringLiteral("BWspan")).asString();
    const QString lastGroup = company.fieldByName(QStringLiteral("EWspan")).asString();
    const int firstEmployee = company.fieldByName(QStringLiteral("BKlok")).asInteger();
    const int lastEmployee = company.fieldByName(QStringLiteral("EKlok")).asInteger();
    const QString frequency = company.fieldByName(QStringLiteral("BetaalPeriode")).asString();

    Ui19Columns columns;
    platform::db::Table &employees = dm.Table12;
    for (employees.first(); !employees.eof(); employees.next()) {
        const QString group = employees.fieldByName(QStringLiteral("Werkspan")).asString();
        const int number = employees.fieldByName(QStringLiteral("Nommer")).asInteger();
        if (QString::compare(group, firstGroup, Qt::CaseSensitive) < 0 ||
            QString::compare(group, lastGroup, Qt::CaseSensitive) > 0 || number < firstEmployee ||
            number > lastEmployee)
            continue;
        columns = {};
        if (options.useDates) {
            const QDateTime d1 = options.begin.startOfDay(), d2 = options.end.startOfDay();
            if (d1.msecsTo(d2) <= 0)
                continue;
            columns.begin << shownDate(options.begin);
            columns.end << shownDate(options.end);
            columns.reason << options.reason;
            addLine(dm, columns, number, d1, d2, frequency, showSelection);
            continue;
        }
        platform::db::Table spells(dm.payrollFolder(), dm.TableOntslag.tableName());
        spells.setFilter(where(QStringLiteral("Nommer")) == number);
        spells.setFiltered(true);
        spells.open();
        for (spells.first(); !spells.eof(); spells.next()) {
            const QDate start = spells.fieldByName(QStringLiteral("Indiensdatum")).asDate();
            const QDate end = spells.fieldByName(QStringLiteral("Ontslagdatum")).asDate();
            const QDateTime d1 = start.startOfDay();
            const QDateTime d2 = end.isValid() ? end.startOfDay() : now;
            if (!start.isValid() || d1.msecsTo(d2) <= 0)
                continue;
            columns.begin << shownDate(start);
            columns.end << shownDate(end);
            columns.reason << spells.fieldByName(QStringLiteral("RedeVirOntslag")).asString();
            addLine(dm, columns, number, d1, d2, frequency, showSelection);
        }
    }
    employees.first();
    return columns;
}

double sumBstaatHours(platform::db::Table &postedSheets, int employee, int startPeriod, int endPeriod,
                      double hoursPerDay)
{
    postedSheets.setFilter(where(QStringLiteral("Nommer")) == employee &&
                           where(QStringLiteral("Periode")).between(startPeriod, endPeriod));
    postedSheets.setFiltered(true);
    double days = 0, hours = 0;
    struct Unfilter
    {
        platform::db::Table &t;
        ~Unfilter()
        {
            t.setFiltered(false);
            t.setFilter(platform::db::Filter());
        }
    } unfilter{postedSheets};
    for (postedSheets.first(); !postedSheets.eof(); postedSheets.next()) {
        days += postedSheets.fieldByName(QStringLiteral("Hoev1")).asFloat();
        hours += postedSheets.fieldByName(QStringLiteral("UreGewerk")).asFloat();
    }
    return postedHoursWorked(days, hours, hoursPerDay);
}

double postedHoursWorked(double days, double hours, double hoursPerDay)
{
    if (hoursPerDay == 0)
        return 0;
    return hours != 0 ? hours : days * hoursPerDay;
}

} // namespace returns
