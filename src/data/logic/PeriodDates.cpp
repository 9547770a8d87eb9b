#include "data/logic/PeriodDates.h"

#include <utility>

namespace data {

namespace {

bool monthly(const QString &frequency)
{
    return frequency == QLatin1String("Maandeliks");
}

bool lastDayOfMonth(const QDate &day)
{
    return day.day() == day.daysInMonth();
}

} // namespace

int periodLength(const QString &frequency)
{
    static const std::pair<const char *, int> lengths[] = {
        {"Weekliks", 7},    {"Twee Weekliks", 14}, {"Drie Weekliks", 21}, {"Vier Weekliks", 28},
        {"Maandeliks", 30}, {"Jaarliks", 365},     {"Daagliks", 1},
    };
    for (const auto &[name, days] : lengths)
        if (frequency == QLatin1String(name))
            return days;
    return 0;
}

QDate periodEndFrom(const QDate &begin, const QString &frequency)
{
    if (!monthly(frequency) || !begin.isValid())
        return begin.addDays(periodLength(frequency) - 1);
    // addMonths keeps the day, or takes the month's last day where the month has no such day.
    const QDate sameDay = begin.addMonths(1);
    return sameDay.day() == begin.day() ? sameDay.addDays(-1) : sameDay;
}

QDate periodBeginFrom(const QDate &end, const QString &frequency)
{
    if (!monthly(frequency) || !end.isValid())
        return end.addDays(1 - periodLength(frequency));
    // A period to a month's last day is that calendar month.
    if (lastDayOfMonth(end))
        return QDate(end.year(), end.month(), 1);
    return end.addMonths(-1).addDays(1);
}

PeriodDates nextPeriod(const QDate &lastEnd, const QString &frequency)
{
    const QDate begin = lastEnd.addDays(1);
    return {begin, periodEndFrom(begin, frequency)};
}

} // namespace data
