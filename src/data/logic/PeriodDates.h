#pragma once

// The dates of the pay periods by the company's pay frequency (FIRMA.BetaalPeriode), shared by the
// pay-sheet screen's period commands and the period posting.
//
// A monthly period ("Maandeliks") follows the calendar: from a begin day it runs to the day
// before the same day of the next month, and where the next month has no such day (a begin on
// the 29th to the 31st) to that month's last day: 1-30 November, 1-31 December, 25 January to
// 24 February, 31 January to 28 February, 31 March to 30 April. Every other frequency has a
// fixed number of days.

#include <QDate>
#include <QString>

namespace data {

// Days in one period of the pay frequency, compared exactly; 0 for any other value. A month
// counts as 30 days and a year as 365: lengths to pro-rate by, not to date a monthly period.
int periodLength(const QString &frequency);

// The last day of the period that begins on begin: a calendar month for "Maandeliks", otherwise
// begin + periodLength - 1 (so the day before begin for a frequency without a length).
QDate periodEndFrom(const QDate &begin, const QString &frequency);

// The first day of the period that ends on end: for "Maandeliks" the day after the same day of
// the previous month (the previous month's last day when end is its month's last day, or when the
// previous month is shorter), otherwise end - periodLength + 1.
QDate periodBeginFrom(const QDate &end, const QString &frequency);

struct PeriodDates
{
    QDate begin, end;
    bool operator==(const PeriodDates &) const = default;
};

// The period after one that ended on lastEnd: from the next day, by periodEndFrom.
PeriodDates nextPeriod(const QDate &lastEnd, const QString &frequency);

} // namespace data
