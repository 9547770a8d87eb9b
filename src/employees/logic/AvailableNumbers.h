#pragma once

// The lowest employee numbers not in use in the employee list as it is shown (a number hidden by
// the list's filter counts as free).

#include <QList>
#include <QString>

#include <optional>

namespace platform::db {
class Dataset;
}

namespace employees {

// The wanted count typed by the user: a whole number from 1 up, or nothing.
std::optional<int> availableCount(const QString &typed);

// Up to `count` numbers from 1 that no record of the list has, in ascending order; the search
// stops at the largest employee number, 32767. The list keeps its current record.
QList<int> availableNumbers(platform::db::Dataset &employees, int count);

} // namespace employees
