#pragma once

// The employment tax incentive's schedules by the day they came into force, the bracket rule that
// turns a month's remuneration into the incentive, and the day a monthly row is judged on.
//
//     const returns::EtiSchedule *s = returns::etiScheduleOn(returns::etiMonthEnd(3, perEndDate));
//     Currency amount = s ? returns::etiBracketAmount(g, s->bands, s->firstYear) : Currency();

#include "platform/core/Currency.h"

#include <QDate>

#include <span>

namespace returns {

// The remuneration bands: lower L, middle U and upper T.
struct EtiBands
{
    platform::core::Currency lower, middle, upper;
};

// One qualifying year's figures: the maximum X, the rate r below L and the taper t above U.
struct EtiYearFigures
{
    platform::core::Currency maximum, rate, taper;
};

struct EtiSchedule
{
    QDate from; // in force from this day until the next row's
    EtiBands bands;
    EtiYearFigures firstYear;  // qualifying months 1 to 12
    EtiYearFigures secondYear; // qualifying months 13 to 24
    // The monthly wage below which no incentive may be claimed where no wage regulating measure
    // applies, at 160 hours a month.
    platform::core::Currency wageTest;
};

// Every schedule, oldest first.
std::span<const EtiSchedule> etiSchedules();

// The schedule in force on `day`; none (nullptr) before the first or for an invalid day.
const EtiSchedule *etiScheduleOn(const QDate &day);

// The incentive of remuneration g: r x g below L, X from L to below U, X - t x (g - U) from U to
// below T, 0 from T on. No floor under g: a negative g gives a negative amount.
platform::core::Currency etiBracketAmount(platform::core::Currency g, const EtiBands &bands,
                                          const EtiYearFigures &year);

// The day a monthly row is judged on: the last day of its calendar month (1 to 12) in the year of
// its PerEndDate, so February's row ends on 28 or 29 February even when its last pay period ends
// in March. Invalid for a month outside 1 to 12 or an invalid PerEndDate.
QDate etiMonthEnd(int month, const QDate &perEndDate);

} // namespace returns
