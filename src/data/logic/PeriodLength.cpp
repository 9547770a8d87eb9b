/*
 * Looks a pay frequency up in a fixed table of Afrikaans names; the match is case-sensitive, so
 * "weekliks" gives 0.
 */
#include "data/logic/PeriodLength.h"

#include <utility>

namespace data {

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

} // namespace data
