#pragma once

// The settings the pay-sheet screen keeps in the payroll folder: its RESET.INI keys and the
// payslip balance choices of PaySlipSettings.ini.

#include <QString>

#include <array>

namespace paysheet {

// The open payroll's folder: the home folder and the payroll's folder name (shellState.Stelsel).
QString payrollFolder();

// RESET.INI of the payroll folder, as the screen holds it in its controls.
struct ResetSettings
{
    QString deeltal = QStringLiteral("9");              // [RESET] DEELTAL: Edit12
    QString klokkaart = QStringLiteral("NEE");          // [RESET] KLOKKAART, as stored
    QString leernaam = QStringLiteral("Cashfocus.txt"); // [CASHFOCUS] LEERNAAM: LeerEdit
    QString bankstaat = QStringLiteral("Salary/Wage");  // [CASHFOCUS] BANKSTAAT: Edit11
    QString clientCode = QStringLiteral("4055");        // [FNBCAPTURE] CLIENTCODE: Edit55
    std::array<QString, 10> klere{QStringLiteral("Oorpak"),
                                  QStringLiteral("Werkskoene")};     // Klere1..9, Klere0
    std::array<QString, 10> tools{QStringLiteral("Snoeisk\u00EAr")}; // Tool1..9, Tool0
};

// Missing keys give the defaults above.
ResetSettings readResetSettings(const QString &folder);
// Writes every key one at a time, so keys and sections another screen wrote since the reading
// stay and the rest of the file keeps its bytes.
void writeResetSettings(const QString &folder, const ResetSettings &settings);

// "Klokkaart word gebruik": ticked unless the stored value is exactly "NEE"; stored "JA" or "NEE".
bool clockCardInUse(const QString &klokkaart);
QString klokkaartValue(bool clockCardInUse);

// The key of item 1 to 10 of the clothing and tool lists: "Klere1" to "Klere9", then "Klere0".
QString listKey(const QString &stem, int item);

// PaySlipSettings.ini [Balance] "1" to "10": whether payslips print the balance of deduction
// line 1 to 10 (default false).
std::array<bool, 10> readPayslipBalances(const QString &folder);
void writePayslipBalances(const QString &folder, const std::array<bool, 10> &balances);

} // namespace paysheet
