#pragma once

// The processing wizard's settings files: VERWERK.INI (its choices, read when it opens and written
// at every page change) and skills.ini (the skills-levy lines and percentage, shared with the
// skills-levy dialog), both in the payroll folder; the tax years it offers.
//
//   platform::ini::IniFile ini(platform::core::joinPath(folder, payrun::WizardSettingsFileName));
//   payrun::WizardSettings s = payrun::readWizardSettings(ini, employees, groups);
//   ... s.endEmployee is a position in the list of employees, -1 for none ...
//   payrun::writeWizardSettings(ini, s, employees, groups);

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace platform::ini {
class IniFile;
}

namespace payrun {

inline const QString WizardSettingsFileName = QStringLiteral("VERWERK.INI");
inline const QString SkillsSettingsFileName = QStringLiteral("skills.ini");

struct WizardSettings
{
    // Positions in the employee and work-group lists; -1 leaves a list without a choice.
    int beginEmployee = 0;
    int endEmployee = -1;
    int beginGroup = 0;
    int endGroup = -1;

    // [KEUSE]
    bool bonus = false;
    bool leaveByHours = false;
    bool leaveFromEmployee = false;
    // [REGISTER]
    bool convertToDays = true;
    QString hoursPerDay = QStringLiteral("9");
    QString hoursPerLeaveHour = QStringLiteral("17");
    // [BONUS]
    int bonusFormula = 0;
    bool payLater = false;
    QString minimumQuantity = QStringLiteral("1");
    QString fixedAmount = QStringLiteral("1.00");
    QString percentage = QStringLiteral("1");
    // [VERSLAE]; the coin analysis, summary and cash list are written, never read.
    bool coinAnalysis = true;
    bool summary = true;
    bool eWallet = false;
    bool cashList = true;
    bool transferList = false;
};

// The settings for lists of these lengths. A missing end is the last item; an end stored as the
// last item is the last item again however the list has grown; a position outside its list is
// no choice.
WizardSettings readWizardSettings(const platform::ini::IniFile &ini, int employees, int groups);
// Every key; with each end position, whether it was the last item of its list.
void writeWizardSettings(platform::ini::IniFile &ini, const WizardSettings &settings, int employees,
                         int groups);

// The skills-levy settings: item i for pay line i + 1.
struct SkillsSettings
{
    std::array<bool, 20> lines{};
    QString percentage = QStringLiteral("1");
};

// The default of each item as read; an item without one is not read and starts unticked.
using SkillsDefaults = std::array<std::optional<bool>, 20>;
// The wizard's: earning lines ticked, income tax (item 10) never read, other deductions unticked.
SkillsDefaults wizardSkillsDefaults();

// skills.ini beside the pay-line table.
QString skillsSettingsPath(const QString &payLineFolder);
SkillsSettings readSkillsSettings(const platform::ini::IniFile &ini, const SkillsDefaults &defaults);
// All twenty items and the percentage.
void writeSkillsSettings(platform::ini::IniFile &ini, const SkillsSettings &settings);

// The employee number of an item "1234 - Name" of the wizard's employee lists: the text before
// the first "-"; 0 when it is not a number.
int employeeNumberOfItem(const QString &item);

// The tax years to choose from: "2016" up to the last year that a table file in the folder covers
// ("RSA-2027.txt", "NAM-2014-2024.txt"), at least up to "2023".
QStringList taxYearChoices(const QString &tablesFolder);
// The folder of the tables shipped beside the tax-table library.
QString shippedTaxTablesFolder();

} // namespace payrun
