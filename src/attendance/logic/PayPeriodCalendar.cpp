#include "attendance/logic/PayPeriodCalendar.h"

#include "attendance/logic/ClockError.h"
#include "attendance/logic/ClockWork.h"

#include "data/logic/DayCalendar.h"
#include "data/logic/Unitdata.h"

#include "platform/core/NumberFormat.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <optional>

namespace attendance {

namespace {

const QString kDay = QStringLiteral("Day");
const QString kHoliday = QStringLiteral("Holiday");

bool isWeekdayCode(const QString &code)
{
    const QString upper = code.toUpper();
    for (const char *end : {"M", "T", "W", "F", "TH"})
        if (upper.endsWith(QString::fromLatin1(end)))
            return true;
    return false;
}

} // namespace

data::PeriodDates payPeriodBounds(TFormdata &dm)
{
    const OpenWhile company(dm.Tablemagt), periods(dm.Table6);
    platform::db::Table &firma = dm.Tablemagt;
    firma.first();
    const QVariant period = firma.fieldByName(QStringLiteral("Periode")).value();
    if (!period.isNull() && dm.Table6.locate({QStringLiteral("Periodenr")}, {period})) {
        const QDate begin = dm.Table6.fieldByName(QStringLiteral("Begindatum")).asDate();
        const QDate end = dm.Table6.fieldByName(QStringLiteral("Einddatum")).asDate();
        firma.edit();
        firma.fieldByName(QStringLiteral("BPerDatum")).setAsDate(begin);
        firma.fieldByName(QStringLiteral("EPerDatum")).setAsDate(end);
        firma.post();
        return {begin, end};
    }
    return {firma.fieldByName(QStringLiteral("BPerDatum")).asDate(),
            firma.fieldByName(QStringLiteral("EPerDatum")).asDate()};
}

void FillPayPeriodCalendar(platform::db::Table &calendar, const QDate &periodBegin, HolidayMode mode)
{
    const OpenWhile open(calendar);
    platform::db::Transaction unit = unitOf({&calendar});
    data::fillCalendar(calendar, periodBegin, [mode](platform::db::Dataset &row, const QDate &day) {
        platform::db::Field &holiday = row.fieldByName(kHoliday);
        if (day.dayOfWeek() == Qt::Sunday)
            holiday.setAsBoolean(mode == HolidayMode::Sunday);
        else if (day.dayOfWeek() == Qt::Friday && mode == HolidayMode::Friday)
            holiday.setAsBoolean(true);
    });
    unit.commit();
}

double normalHours(const QTime &starting, const QTime &closing, bool clockOutForLunch,
                   const QString &lunchMinutes)
{
    std::optional<double> lunch;
    if (clockOutForLunch) {
        lunch = platform::core::parseNumber(lunchMinutes);
        if (!lunch)
            throw notANumber(lunchMinutes);
    }
    const double day = double(starting.msecsTo(closing)) / 3600000.0;
    double hours = *platform::core::parseFixedNumber(platform::core::formatFixed(day, 1));
    if (lunch)
        hours -= *lunch / 60;
    return hours;
}

void fillNormalHours(platform::db::Table &calendar, const QTime &starting, const QTime &closing,
                     bool clockOutForLunch, const QString &lunchMinutes)
{
    const double hours = normalHours(starting, closing, clockOutForLunch, lunchMinutes);
    const OpenWhile open(calendar);
    platform::db::Transaction unit = unitOf({&calendar});
    for (calendar.first(); !calendar.eof(); calendar.next()) {
        if (!isWeekdayCode(calendar.fieldByName(kDay).asString()))
            continue;
        calendar.edit();
        calendar.fieldByName(QStringLiteral("Nhrs")).setAsFloat(hours);
        calendar.post();
    }
    unit.commit();
    calendar.first();
}

QString weekdayName(const QDate &date)
{
    static const char *const names[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                        "Friday", "Saterday", "Sunday"};
    const int day = date.dayOfWeek(); // 1 Monday .. 7 Sunday, 0 for an invalid date
    return day >= 1 ? QString::fromLatin1(names[day - 1]) : QString();
}

QString dayField(const QString &code, bool withWeek6)
{
    if (code.size() < 2)
        return {};
    const QChar week = code.at(0);
    const QString day = code.mid(1);
    bool weekday = false;
    for (const char *d : {"M", "T", "W", "Th", "F", "S", "Su"})
        weekday = weekday || day == QLatin1String(d);
    if (!weekday)
        return {};
    if (week >= QLatin1Char('1') && week <= QLatin1Char('5'))
        return code;
    if (week == QLatin1Char('6') && withWeek6)
        return QStringLiteral("1") + day;
    return {};
}

} // namespace attendance
