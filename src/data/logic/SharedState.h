#pragma once

// Every subsystem's shared state, and one call that puts all of it back as at start-up.

#include "data/logic/EmployeeState.h"
#include "data/logic/EtiState.h"
#include "data/logic/PayRunState.h"
#include "data/logic/PaySheetState.h"
#include "data/logic/ShellState.h"

namespace data {

// Resets the shell's, the pay sheet's, the pay run's, the employees' and the incentive window's
// shared state and the interface language (Afrikaans).
void resetSharedState();

} // namespace data
