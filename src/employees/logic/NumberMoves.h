#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace employees {

// One employee as the renumbering of all sees it, in the order of the employee list by number.
struct RenumberEntry
{
    int number = 0;
    QString workGroup;
    bool active = false;
};

// old -> new pairs, applied in order.
using NumberPlan = std::vector<std::pair<int, int>>;

enum class RenumberRefusal
{
    None,
    TooManyEmployees, // 5000 or more employees, a number of 25000 or more, or more than 2000 inactive
    MissingWorkGroup, // an empty work group, or one the work-group table does not hold
};

struct RenumberAllPlan
{
    RenumberRefusal refusal = RenumberRefusal::None;
    // First every employee to a working number (active from 25001, the others from 30001), then
    // every working number down by 25000; kept apart, as a final number can be another's old one.
    NumberPlan toWorking;
    NumberPlan toFinal;
};

// The plan that renumbers all employees: work groups in workGroupsInKeyOrder's order, employees
// within a group in the order given.
RenumberAllPlan planRenumberAll(const std::vector<RenumberEntry> &employees,
                                const QStringList &workGroupsInKeyOrder);

} // namespace employees
