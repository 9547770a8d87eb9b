#pragma once

// The pay sheet's day calendar (BSURE): one row per day code, "1M" to "8Su" in file order,
// Monday to Sunday week after week. The speed entry and the clock screens date its rows from
// the Monday on or before the period's first day.

#include <QDate>

#include <functional>

namespace platform::db {
class Dataset;
}

namespace data {

// The Monday on or before the period's first day.
QDate calendarStart(const QDate &periodBegin);

// Every calendar row, in table order from the first, gets that Monday and the days after it,
// one a row; onRow, when given, runs on each row (in edit, its date set) before it is posted.
// Back on the first row.
using CalendarRowStep = std::function<void(platform::db::Dataset &calendar, const QDate &day)>;
void fillCalendar(platform::db::Dataset &calendar, const QDate &periodBegin,
                  const CalendarRowStep &onRow = {});

// A day from the period's first to its last day, both included.
bool withinPeriod(const QDate &day, const QDate &begin, const QDate &end);

} // namespace data
