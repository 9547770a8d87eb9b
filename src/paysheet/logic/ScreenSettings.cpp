/*
 * Moves the screen's settings between plain values and two INI files in a payroll folder. Each
 * read or write builds its own IniFile for the folder it is given, so no settings are kept here
 * between calls. Readers and writers share the names below and listKey, which keeps the keys the
 * same in both directions. payrollFolder depends on the shared shell state, so its result follows
 * the value of Stelsel at the time of the call.
 */
#include "paysheet/logic/ScreenSettings.h"

#include "data/logic/ShellState.h"

#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"

namespace paysheet {

namespace {

// These names are part of the stored format: with a changed name the values in existing files are
// no longer found and the defaults come back.
const QString kResetIni = QStringLiteral("RESET.INI");
const QString kPayslipIni = QStringLiteral("PaySlipSettings.ini");
const QString kReset = QStringLiteral("RESET");
const QString kCashfocus = QStringLiteral("CASHFOCUS");
const QString kFnb = QStringLiteral("FNBCAPTURE");
const QString kKlere = QStringLiteral("KLERE");
const QString kTools = QStringLiteral("TOOLS");
const QString kBalance = QStringLiteral("Balance");

platform::ini::IniFile iniIn(const QString &folder, const QString &name)
{
    return platform::ini::IniFile(platform::core::joinPath(folder, name));
}

} // namespace

QString payrollFolder()
{
    return platform::core::joinPath(platform::core::homeFolder(), data::shellState.Stelsel);
}

QString listKey(const QString &stem, int item)
{
    // The remainder turns 10 into 0 and leaves 1 to 9 as they are.
    return stem + QString::number(item % 10);
}

ResetSettings readResetSettings(const QString &folder)
{
    const platform::ini::IniFile ini = iniIn(folder, kResetIni);
    ResetSettings s;
    // Each member is passed as its own fallback, so the defaults stand only in the struct.
    s.deeltal = ini.readString(kReset, QStringLiteral("DEELTAL"), s.deeltal);
    s.klokkaart = ini.readString(kReset, QStringLiteral("KLOKKAART"), s.klokkaart);
    s.leernaam = ini.readString(kCashfocus, QStringLiteral("LEERNAAM"), s.leernaam);
    s.bankstaat = ini.readString(kCashfocus, QStringLiteral("BANKSTAAT"), s.bankstaat);
    s.clientCode = ini.readString(kFnb, QStringLiteral("CLIENTCODE"), s.clientCode);
    for (int item = 1; item <= 10; ++item) {
        // Item 10 sits at index 9 and is read from "Klere0". Items without a default in the struct
        // fall back to an empty text.
        QString &klere = s.klere[size_t(item - 1)];
        klere = ini.readString(kKlere, listKey(QStringLiteral("Klere"), item), klere);
        QString &tool = s.tools[size_t(item - 1)];
        tool = ini.readString(kTools, listKey(QStringLiteral("Tool"), item), tool);
    }
    return s;
}

void writeResetSettings(const QString &folder, const ResetSettings &s)
{
    platform::ini::IniFile ini = iniIn(folder, kResetIni);
    // Values still at their default are written too, so after a save the file holds them
    // explicitly.
    ini.writeString(kReset, QStringLiteral("DEELTAL"), s.deeltal);
    ini.writeString(kReset, QStringLiteral("KLOKKAART"), s.klokkaart);
    ini.writeString(kCashfocus, QStringLiteral("LEERNAAM"), s.leernaam);
    ini.writeString(kCashfocus, QStringLiteral("BANKSTAAT"), s.bankstaat);
    ini.writeString(kFnb, QStringLiteral("CLIENTCODE"), s.clientCode);
    for (int item = 1; item <= 10; ++item)
        ini.writeString(kKlere, listKey(QStringLiteral("Klere"), item), s.klere[size_t(item - 1)]);
    for (int item = 1; item <= 10; ++item)
        ini.writeString(kTools, listKey(QStringLiteral("Tool"), item), s.tools[size_t(item - 1)]);
}

bool clockCardInUse(const QString &klokkaart)
{
    // The comparison is exact: an empty text or "nee" counts as in use.
    return klokkaart != QLatin1String("NEE");
}

QString klokkaartValue(bool inUse)
{
    return inUse ? QStringLiteral("JA") : QStringLiteral("NEE");
}

std::array<bool, 10> readPayslipBalances(const QString &folder)
{
    const platform::ini::IniFile ini = iniIn(folder, kPayslipIni);
    std::array<bool, 10> balances{};
    for (int line = 1; line <= 10; ++line)
        balances[size_t(line - 1)] = ini.readBool(kBalance, QString::number(line), false);
    return balances;
}

void writePayslipBalances(const QString &folder, const std::array<bool, 10> &balances)
{
    platform::ini::IniFile ini = iniIn(folder, kPayslipIni);
    // Unticked lines are stored as well, so an earlier true is overwritten.
    for (int line = 1; line <= 10; ++line)
        ini.writeBool(kBalance, QString::number(line), balances[size_t(line - 1)]);
}

} // namespace paysheet
