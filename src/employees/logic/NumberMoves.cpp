#include "employees/logic/NumberMoves.h"

namespace employees {

namespace {

constexpr int kWorkingOffset = 25000;
constexpr int kFirstActiveWorking = 25001;
constexpr int kFirstInactiveWorking = 30001;
constexpr int kMostEmployees = 4999;
constexpr int kMostInactive = 2000;

} // namespace

RenumberAllPlan planRenumberAll(const std::vector<RenumberEntry> &employees,
                                const QStringList &workGroupsInKeyOrder)
{
    RenumberAllPlan plan;
    int inactive = 0;
    for (const RenumberEntry &e : employees) {
        if (e.number >= kWorkingOffset)
            plan.refusal = RenumberRefusal::TooManyEmployees;
        if (!e.active)
            ++inactive;
    }
    if (static_cast<qsizetype>(employees.size()) > kMostEmployees || inactive > kMostInactive)
        plan.refusal = RenumberRefusal::TooManyEmployees;
    if (plan.refusal != RenumberRefusal::None)
        return plan;
    for (const RenumberEntry &e : employees) {
        if (e.workGroup.isEmpty() || !workGroupsInKeyOrder.contains(e.workGroup)) {
            plan.refusal = RenumberRefusal::MissingWorkGroup;
            return plan;
        }
    }
    int nextActive = kFirstActiveWorking;
    int nextInactive = kFirstInactiveWorking;
    for (const QString &group : workGroupsInKeyOrder) {
        for (const RenumberEntry &e : employees) {
            if (e.workGroup != group)
                continue;
            const int working = e.active ? nextActive++ : nextInactive++;
            plan.toWorking.emplace_back(e.number, working);
        }
    }
    for (const auto &[old, working] : plan.toWorking)
        plan.toFinal.emplace_back(working, working - kWorkingOffset);
    return plan;
}

} // namespace employees
