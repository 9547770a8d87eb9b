/*
 * Dates the rows of a calendar table from the Monday of a period's first week and tests days
 * against a period.
 */
#include "data/logic/DayCalendar.h"

#include "platform/db/Dataset.h"

namespace data {

QDate calendarStart(const QDate &periodBegin)
{
    // A Wednesday (3) goes back two days, a Sunday (7) six, and a Monday stays.
    return periodBegin.addDays(1 - periodBegin.dayOfWeek()); // Monday is 1, Sunday 7
}

void fillCalendar(platform::db::Dataset &calendar, const QDate &periodBegin, const CalendarRowStep &onRow)
{
    QDate day = calendarStart(periodBegin);
    for (calendar.first(); !calendar.eof(); calendar.next()) {
        calendar.edit();
        calendar.fieldByName(QStringLiteral("Date")).setAsDate(day);
        if (onRow)
            onRow(calendar, day);
        calendar.post();
        day = day.addDays(1);
    }
    calendar.first();
}

bool withinPeriod(const QDate &day, const QDate &begin, const QDate &end)
{
    // An invalid day could pass if begin were invalid too, so validity is tested first.
    return day.isValid() && day >= begin && day <= end;
}

} // namespace data
