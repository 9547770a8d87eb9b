/*
 * Gives callers one shared state object, created on the first call.
 */
#include "payslips/logic/PayslipsState.h"

namespace payslips {

PayslipsState &payslipsState()
{
    static PayslipsState state;
    return state;
}

} // namespace payslips
