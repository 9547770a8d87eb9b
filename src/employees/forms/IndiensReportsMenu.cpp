// The employee master form's "Reports" menu: each command creates its window, shows it modally
// and frees it.

#include "employees/forms/Indiens.h"

#include "employees/forms/AvailableNumbers.h"

#include "platform/db/DataSource.h"
#include "platform/ui/Seam.h"

void TFormIndiens::AvailableEmployeeNumbers1Click()
{
    DataSource12->post();
    TFormAvailableNumbers form(this);
    form.ReportTime = ReportTime;
    platform::ui::showModal(form);
}
