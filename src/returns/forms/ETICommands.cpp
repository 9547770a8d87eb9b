// The incentive window's commands of the posting and the reports. They are
// connected to their controls and do nothing yet.

#include "returns/forms/ETI.h"

void TFormETI::BitBtn3Click() {}

void TFormETI::BitBtn8Click() {}

void TFormETI::BitBtn9Click() {}

void TFormETI::BitBtn14Click() {}

void TFormETI::Button3Click() {}

void TFormETI::Button5Click() {}

void TFormETI::Button14Click() {}
