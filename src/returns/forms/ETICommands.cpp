// The incentive window's commands of the calculation, the posting and the reports. They are
// connected to their controls and do nothing yet.

#include "returns/forms/ETI.h"

void TFormETI::BitBtn3Click() {}

void TFormETI::BitBtn7Click() {}

void TFormETI::BitBtn8Click() {}

void TFormETI::BitBtn9Click() {}

void TFormETI::BitBtn13Click() {}

void TFormETI::BitBtn14Click() {}

void TFormETI::Button1Click() {}

void TFormETI::Button2Click() {}

void TFormETI::Button3Click() {}

void TFormETI::Button5Click() {}

void TFormETI::Button6Click() {}

void TFormETI::Button8Click() {}

void TFormETI::Button9Click() {}

void TFormETI::Button10Click() {}

void TFormETI::Button11Click() {}

void TFormETI::Button12Click() {}

void TFormETI::Button13Click() {}

void TFormETI::Button14Click() {}
