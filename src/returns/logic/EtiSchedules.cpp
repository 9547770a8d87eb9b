#include "returns/logic/EtiSchedules.h"

#include <array>

namespace returns {

namespace {

using platform::core::Currency;

constexpr Currency rands(qint64 whole)
{
    return Currency::fromUnits(whole * Currency::Scale);
}

// A rate in ten-thousandths: 0.375 is rate(3750).
constexpr Currency rate(qint64 units)
{
    return Currency::fromUnits(units);
}

const std::array<EtiSchedule, 4> kSchedules{{
    // Employment Tax Incentive Act 26 of 2013, s7 as enacted, and SARS's page on the incentive:
    // R2 000 / R4 000 / R6 000; R1 000 and R500 a month; wage test R2 000 (s4).
    {QDate(2014, 1, 1),
     {rands(2000), rands(4000), rands(6000)},
     {rands(1000), rate(5000), rate(5000)},
     {rands(500), rate(2500), rate(2500)},
     rands(2000)},
    // SARS's page on the incentive "from March 2019": the bands move to R4 500 and R6 500.
    {QDate(2019, 3, 1),
     {rands(2000), rands(4500), rands(6500)},
     {rands(1000), rate(5000), rate(5000)},
     {rands(500), rate(2500), rate(2500)},
     rands(2000)},
    // The Act's s7 as amended, deemed effective 1 March 2022: R1 500 and R750 a month.
    {QDate(2022, 3, 1),
     {rands(2000), rands(4500), rands(6500)},
     {rands(1500), rate(7500), rate(7500)},
     {rands(750), rate(3750), rate(3750)},
     rands(2000)},
    // SARS's notice of 1 April 2025: R2 500 / R5 500 / R7 500; 60 % and 30 % below R2 500, the
    // taper staying 0.75 and 0.375; wage test R2 500.
    {QDate(2025, 4, 1),
     {rands(2500), rands(5500), rands(7500)},
     {rands(1500), rate(6000), rate(7500)},
     {rands(750), rate(3000), rate(3750)},
     rands(2500)},
}};

} // namespace

std::span<const EtiSchedule> etiSchedules()
{
    return kSchedules;
}

const EtiSchedule *etiScheduleOn(const QDate &day)
{
    if (!day.isValid())
        return nullptr;
    const EtiSchedule *found = nullptr;
    for (const EtiSchedule &schedule : kSchedules)
        if (schedule.from <= day)
            found = &schedule;
    return found;
}

Currency etiBracketAmount(Currency g, const EtiBands &bands, const EtiYearFigures &year)
{
    if (g < bands.lower)
        return year.rate * g;
    if (g < bands.middle)
        return year.maximum;
    if (g < bands.upper)
        return year.maximum - year.taper * (g - bands.middle);
    return {};
}

QDate etiMonthEnd(int month, const QDate &perEndDate)
{
    if (month < 1 || month > 12 || !perEndDate.isValid())
        return {};
    const QDate first(perEndDate.year(), month, 1);
    return first.addDays(first.daysInMonth() - 1);
}

} // namespace returns
