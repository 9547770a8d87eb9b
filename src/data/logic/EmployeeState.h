#pragma once

// State of the employee screens that the data module and other subsystems read.

#include <functional>

namespace data {

struct EmployeeState
{
    // While the employee master screen exists, its pay-file refresh; empty otherwise.
    // The data module runs it after each post of an employee record and ignores its errors.
    std::function<void()> FormIndiens;
    // A tariff increase raises the pay sheet's Tarief1 and copies it to the employee master; set
    // by its callers.
    bool IncreaseOnPaySheet = false;
    // True while the employee search deletes several marked employees one after the other.
    bool MultiDeleteRun = false;

    void reset() { *this = EmployeeState{}; }
};

inline EmployeeState employeeState;

} // namespace data
