#pragma once

// State of the employee screens that the data module and other subsystems read.

#include <functional>
#include <vector>

namespace data {

struct EmployeeState
{
    // While the employee master screen exists, its pay-file refresh, which reports its own
    // failures; empty otherwise. The data module runs it after each post of an employee record.
    std::function<void()> FormIndiens;
    // A tariff increase raises the pay sheet's Tarief1 and copies it to the employee master; set
    // by its callers.
    bool IncreaseOnPaySheet = false;
    // True while the employee search deletes several marked employees one after the other.
    bool MultiDeleteRun = false;
    // Employees given no pay file because the pay sheet was open (it refuses new records then),
    // by number, in the order they came; their pay files are made when the pay sheet closes.
    std::vector<int> PayFilesToFollow;

    void reset() { *this = EmployeeState{}; }
};

inline EmployeeState employeeState;

} // namespace data
