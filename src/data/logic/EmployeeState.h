#pragma once

// State of the employee screens that the data module and other subsystems read.

#include <functional>

namespace data {

struct EmployeeState
{
    // While the employee master screen exists, its pay-file refresh; empty otherwise.
    // The data module runs it after each post of an employee record and ignores its errors.
    std::function<void()> FormIndiens;

    void reset() { *this = EmployeeState{}; }
};

inline EmployeeState employeeState;

} // namespace data
