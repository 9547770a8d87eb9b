/*
 * Keeps the labour-costing choices of one payroll in an ini file. The reader and the writer share
 * the path function and the key builder, so a key written by one is found by the other; a change
 * to either helper cuts off settings already stored.
 */
#include "reports/logic/LabourCostingSettings.h"

#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"

namespace reports {

namespace {

const QString kRegistration = QStringLiteral("Registration");
const QString kFarm = QStringLiteral("Farm");
const QString kChecked = QStringLiteral("Checked");

// Turns the zero-based array index into the one-based key of the file: index 0 gives CheckBox1,
// index 9 gives CheckBox10.
QString checkKey(size_t line)
{
    return QStringLiteral("CheckBox%1").arg(line + 1);
}

} // namespace

QString labourCostingSettingsPath(const QString &payrollFolder)
{
    return platform::core::joinPath(payrollFolder, QStringLiteral("LabourCosting.ini"));
}

LabourCostingSettings readLabourCostingSettings(const QString &payrollFolder)
{
    const platform::ini::IniFile ini(labourCostingSettingsPath(payrollFolder));
    LabourCostingSettings s;
    s.farm = ini.readString(kRegistration, kFarm);
    for (size_t i = 0; i < s.checked.size(); ++i)
        s.checked[i] = ini.readBool(kChecked, checkKey(i));
    return s;
}

void writeLabourCostingSettings(const QString &payrollFolder, const LabourCostingSettings &settings)
{
    platform::ini::IniFile ini(labourCostingSettingsPath(payrollFolder));
    ini.writeString(kRegistration, kFarm, settings.farm);
    for (size_t i = 0; i < settings.checked.size(); ++i)
        ini.writeBool(kChecked, checkKey(i), settings.checked[i]);
}

} // namespace reports
