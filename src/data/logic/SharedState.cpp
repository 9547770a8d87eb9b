/*
 * Calls the reset of each shared state in turn; a new state needs its own line here.
 */
#include "data/logic/SharedState.h"

#include "platform/core/Language.h"

namespace data {

void resetSharedState()
{
    shellState.reset();
    paySheetState.reset();
    periodSummary.reset();
    employeeState.reset();
    etiState.reset();
    platform::core::setEnglish(false);
}

} // namespace data
