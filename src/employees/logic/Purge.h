#pragma once

// Permanent deletion of employees: every row of their numbers in every table of the register
// (EmployeeTables.h), as one wide change (platform/db/WideChange.h) of the kind "delete
// employees", so that an interrupted deletion is finished at the next opening of the payroll.

#include "employees/logic/EmployeeTables.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform::db {
class Dataset;
}

namespace employees {

inline constexpr char kDeleteEmployeesKind[] = "delete employees";

// Before each table's rows of each employee are deleted.
using PurgeProgress = std::function<void(const EmployeeTable &table, int number)>;

// Registers the handler of "delete employees"; every workstation does at start-up.
void registerPurge();

// Levels 1, 2 and 4 raise ongemagtig("Ongemagtigde operasie - te lae wagwoord") before anything
// is touched. Steps of at most ten tables each, the notes and master records in the last.
// Afterwards the data module's open objects are reread. Returns the messages of unfinished
// changes that were completed first.
QStringList purgeEmployees(const QString &folder, const QList<int> &numbers,
                           const PurgeProgress &progress = {});

// The numbers of the employees whose Aktief is "Onaktief", walking the dataset as it is shown
// (its order and filter) from its first record; the cursor ends past the last.
QList<int> inactiveEmployees(platform::db::Dataset &employees);

// The step names of the removal of inactive employees (Afrikaans only).
QString removalStepName(const EmployeeTable &table);

} // namespace employees
