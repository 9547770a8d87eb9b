/*
 * Splits worked hours into normal time and two overtime rates against a day calendar held in
 * memory. The calendar constructor reads the rows once into a map by day code and two arrays of
 * week sums, so later changes to the table need a new lookup. The weekly functions turn a week
 * number into seven day codes and add up what the daily functions return for them. The full-hours
 * method differs: it derives normal time and rate 1 from the week sums instead.
 */
#include "attendance/logic/WeeklyRegister.h"

#include "data/logic/RegisterFields.h"

#include "platform/db/ControlsDisabled.h"
#include "platform/db/Dataset.h"

#include <algorithm>

namespace attendance {

namespace {

bool isSunday(const QString &code)
{
    // A code shorter than three characters gives a shorter piece here and so is not taken for a
    // Sunday.
    return code.mid(1, 2) == QLatin1String("Su");
}

bool isWeekend(const QString &code)
{
    // Saturday "1S" and Sunday "1Su" both match, as only the second character is tested; the size
    // check guards the access to it.
    return code.size() > 1 && code.at(1) == QLatin1Char('S');
}

double normal(double u, double n)
{
    return std::min(u, n);
}

double beyond(double u, double n)
{
    // For 11 hours against 9, normal gives 9 and this gives 2, so the two parts add up to the
    // hours.
    return u > n ? u - n : 0;
}

// The calendar row of a Monday to Friday that is not a holiday; nullptr for any other day.
const CalendarLookup::Day *plainWeekday(const QString &code, const CalendarLookup &calendar)
{
    const CalendarLookup::Day *day = calendar.find(code);
    return day && !day->holiday && !isWeekend(code) ? day : nullptr;
}

// The day codes of weeks 1 to 8, made once.
const std::array<QString, data::RegisterDays> &codesOf(int week)
{
    static const std::array<std::array<QString, data::RegisterDays>, data::RegisterWeeks> codes = [] {
        std::array<std::array<QString, data::RegisterDays>, data::RegisterWeeks> out;
        for (int w = 1; w <= data::RegisterWeeks; ++w)
            for (int d = 0; d < data::RegisterDays; ++d)
                out[std::size_t(w - 1)][std::size_t(d)] = data::registerDayField(w, d);
        return out;
    }();
    // The index is not checked, so the week must lie between 1 and RegisterWeeks.
    return codes[std::size_t(week - 1)];
}

// The special split of the days of one week by the codes given, the days skipped left out.
WeekTotals specialSplit(const std::array<QString, data::RegisterDays> &codes,
                        const std::array<double, data::RegisterDays> &hours, bool withSaturday,
                        const CalendarLookup &calendar)
{
    WeekTotals t;
    for (std::size_t d = 0; d < codes.size(); ++d) {
        // Skipped ahead of the sums, so Saturday's hours are missing from the total too.
        if (d == std::size_t(data::Saturday) && !withSaturday)
            continue;
        t.total += hours[d];
        t.normal += Norm1(codes[d], hours[d], calendar);
        t.rate1 += OORTYD11(codes[d], hours[d], calendar);
        t.rate2 += OORTYD21(codes[d], hours[d], calendar);
    }
    return t;
}

} // namespace

CalendarLookup::CalendarLookup(platform::db::Dataset &calendar)
{
    const platform::db::ControlsDisabled quiet(calendar);
    platform::db::Field &code = calendar.fieldByName(QStringLiteral("Day"));
    platform::db::Field &nhrs = calendar.fieldByName(QStringLiteral("Nhrs"));
    platform::db::Field &holiday = calendar.fieldByName(QStringLiteral("Holiday"));
    for (calendar.first(); !calendar.eof(); calendar.next()) {
        const QString day = code.asString();
        const Day row{nhrs.isNull() ? 0.0 : nhrs.asFloat(), !holiday.isNull() && holiday.asBoolean()};
        if (!days_.contains(day))
            days_.insert(day, row);
        // The leading digit is the week: "2T" counts for week 2. An empty code becomes 0, which
        // the range check below drops.
        const int week = day.isEmpty() ? 0 : day.at(0).unicode() - '0';
        if (week >= 1 && week <= OvertimeWeeks) {
            // Rows that repeat a code are summed although the map keeps only the first: two "1M"
            // rows of 9 add 18 to week 1.
            full_[std::size_t(week - 1)] += row.nhrs;
            if (row.holiday)
                holiday_[std::size_t(week - 1)] += row.nhrs;
        }
    }
    calendar.first();
}

const CalendarLookup::Day *CalendarLookup::find(const QString &code) const
{
    const auto it = days_.constFind(code);
    return it == days_.constEnd() ? nullptr : &*it;
}

double Norm(const QString &code, double hours, const CalendarLookup &calendar)
{
    const CalendarLookup::Day *day = calendar.find(code);
    if (!day)
        return 0;
    if (day->holiday) {
        // With Nhrs 9, no work gives 9 normal hours, 4 worked give 5 and 12 give 0. OORTYD2 puts
        // the worked hours themselves at rate 2.
        if (hours == 0)
            return day->nhrs;
        return hours < day->nhrs ? day->nhrs - hours : 0;
    }
    return normal(hours, day->nhrs);
}

double OORTYD1(const QString &code, double hours, const CalendarLookup &calendar)
{
    const CalendarLookup::Day *day = calendar.find(code);
    if (!day || day->holiday || isSunday(code))
        return 0;
    return beyond(hours, day->nhrs);
}

double OORTYD2(const QString &code, double hours, const CalendarLookup &calendar)
{
    const CalendarLookup::Day *day = calendar.find(code);
    if (!day)
        return 0;
    return day->holiday || isSunday(code) ? hours : 0;
}

double Norm1(const QString &code, double hours, const CalendarLookup &calendar)
{
    const CalendarLookup::Day *day = plainWeekday(code, calendar);
    return day ? normal(hours, day->nhrs) : 0;
}

double OORTYD11(const QString &code, double hours, const CalendarLookup &calendar)
{
    const CalendarLookup::Day *day = plainWeekday(code, calendar);
    return day ? beyond(hours, day->nhrs) : 0;
}

double OORTYD21(const QString &code, double hours, const CalendarLookup &calendar)
{
    return OORTYD2(code, hours, calendar);
}

WeekTotals weekTotals(OvertimeMethod method, int week, const std::array<double, 7> &hours,
                      const CalendarLookup &calendar)
{
    const auto &days = codesOf(week);
    WeekTotals t;
    for (std::size_t d = 0; d < days.size(); ++d) {
        t.total += hours[d];
        t.rate2 += OORTYD2(days[d], hours[d], calendar);
        if (method == OvertimeMethod::Daily) {
            t.normal += Norm(days[d], hours[d], calendar);
            t.rate1 += OORTYD1(days[d], hours[d], calendar);
        }
    }
    if (method == OvertimeMethod::FullHours) {
        const double full = calendar.fullHours(week);
        // Takes out the rate 2 hours and credits holidays at their full Nhrs. With 9 hours Monday
        // to Friday, Monday a holiday with 4 worked and 10 on each other weekday, x is 44 + 9 - 4
        // = 49, giving 45 normal and 4 at rate 1.
        const double x = t.total + calendar.holidayHours(week) - t.rate2;
        t.normal = x > full ? full : x;
        t.rate1 = x > full ? x - full : 0;
    }
    return t;
}

WeekTotals specialWeekTotals(int week, const std::array<double, 7> &hours, const CalendarLookup &calendar)
{
    return specialSplit(codesOf(std::min(week, SpecialCalendarWeeks)), hours, false, calendar);
}

WeekTotals weekOneSpecialAddition(const std::array<double, 7> &hours, const CalendarLookup &calendar)
{
    // An ordinary Saturday raises only the total, because the three daily functions return 0 for
    // it.
    return specialSplit(codesOf(1), hours, true, calendar);
}

} // namespace attendance
