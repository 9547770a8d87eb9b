#pragma once

#include <QStringList>

namespace data {

// The banks an employer can choose, in the order they are offered: the create-payroll dialog's
// bank list and the initial rows of the BANK table.
const QStringList &bankNames();

} // namespace data
