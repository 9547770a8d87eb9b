/*
 * Collects the numbers in use into a set by walking the list, then counts up from 1 and keeps the
 * gaps.
 */
#include "employees/logic/AvailableNumbers.h"

#include "platform/db/ControlsDisabled.h"
#include "platform/db/Dataset.h"

#include <set>

namespace employees {

std::optional<int> availableCount(const QString &typed)
{
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    if (!ok || n < 1)
        return std::nullopt;
    return n;
}

QList<int> availableNumbers(platform::db::Dataset &employees, int count)
{
    constexpr int kLargestNumber = 32767;
    std::set<int> used;
    if (employees.active() && !employees.isEmpty()) {
        const QVariant current = employees.fieldByName(QStringLiteral("Nommer")).value();
        const platform::db::ControlsDisabled quiet(employees);
        for (employees.first(); !employees.eof(); employees.next())
            used.insert(employees.fieldByName(QStringLiteral("Nommer")).asInteger());
        // The walk ends past the last record, so the earlier one is found again by its number,
        // while the controls are still disabled.
        employees.locate({QStringLiteral("Nommer")}, {current});
    }
    QList<int> free;
    // With 1, 2 and 4 in use and a count of 2, this gives 3 and 5.
    for (int candidate = 1; candidate <= kLargestNumber && free.size() < count; ++candidate)
        if (!used.count(candidate))
            free << candidate;
    return free;
}

} // namespace employees
