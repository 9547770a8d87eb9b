#pragma once

// The labour-costing window's settings of a payroll, LabourCosting.ini in the payroll folder:
// [Registration] Farm, the farm data folder as typed; [Checked] CheckBox1 to CheckBox10, "1" for
// an earning line that counts towards the costing amount and "0" for one that does not.

#include <QString>

#include <array>

namespace reports {

struct LabourCostingSettings
{
    QString farm;
    std::array<bool, 10> checked{};
};

QString labourCostingSettingsPath(const QString &payrollFolder);

// A missing file or key reads as empty and unticked; any integer but 0 ticks.
LabourCostingSettings readLabourCostingSettings(const QString &payrollFolder);

// Writes all eleven keys; platform::core::IoError when the file cannot be written.
void writeLabourCostingSettings(const QString &payrollFolder, const LabourCostingSettings &settings);

} // namespace reports
