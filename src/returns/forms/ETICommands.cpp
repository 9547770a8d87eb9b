// The incentive window's command of the query sheet. It is connected to its control and does
// nothing yet.

#include "returns/forms/ETI.h"

void TFormETI::Button14Click() {}
