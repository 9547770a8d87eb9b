/*
 * Keeps the returns dialog's choices in two ini files of the payroll folder. The constructor joins
 * the folder with the two file names and stores just those paths; each method then opens its own
 * IniFile, so no value is cached here and calls can come in any order. The exception is
 * writeYearKeys, which overwrites a key that registrationFileName reads.
 */
#include "returns/logic/ReturnsSettings.h"

#include "returns/logic/NumberChecks.h"

#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"

namespace returns {

namespace {

const QString kIrp5 = QStringLiteral("IRP5");
const QString kUif = QStringLiteral("WVF TEKSLEER");

} // namespace

ReturnsSettings::ReturnsSettings(const QString &payrollFolder)
    : verwerk_(platform::core::joinPath(payrollFolder, QStringLiteral("VERWERK.INI"))),
      employerIni_(platform::core::joinPath(payrollFolder, QStringLiteral("EmployerID.ini")))
{
}

QString ReturnsSettings::reconciliationPeriod() const
{
    return platform::ini::IniFile(verwerk_).readString(kIrp5, QStringLiteral("RECONPER"),
                                                       QStringLiteral("201308"));
}

void ReturnsSettings::setReconciliationPeriod(const QString &period)
{
    platform::ini::IniFile(verwerk_).writeString(kIrp5, QStringLiteral("RECONPER"), period);
}

QString ReturnsSettings::uifSuffix() const
{
    return platform::ini::IniFile(verwerk_).readString(kUif, QStringLiteral("AGTERVOEGSEL"),
                                                       QStringLiteral("001"));
}

void ReturnsSettings::setUifSuffix(const QString &suffix)
{
    platform::ini::IniFile(verwerk_).writeString(kUif, QStringLiteral("AGTERVOEGSEL"), suffix);
}

QString ReturnsSettings::previousDeclaration() const
{
    return platform::ini::IniFile(verwerk_).readString(kUif, QStringLiteral("VORIGEMAAND"),
                                                       QStringLiteral("GEEN"));
}

void ReturnsSettings::setPreviousDeclaration(const QString &month)
{
    platform::ini::IniFile(verwerk_).writeString(kUif, QStringLiteral("VORIGEMAAND"), month);
}

QString ReturnsSettings::employerId() const
{
    // No default is passed here, unlike the reads from VERWERK.INI, so a missing key gives
    // whatever IniFile::readString returns without one.
    return platform::ini::IniFile(employerIni_).readString(QStringLiteral("ID"), QStringLiteral("EMPLOYER"));
}

void ReturnsSettings::setEmployerId(const QString &id)
{
    platform::ini::IniFile(employerIni_).writeString(QStringLiteral("ID"), QStringLiteral("EMPLOYER"), id);
}

// Overwrites the keys without looking at what they hold, so a value set by hand in one of them
// lasts until the next call. LEGGER15F is among them: after this call registrationFileName gives
// "IRP5.15F" again.
void ReturnsSettings::writeYearKeys()
{
    platform::ini::IniFile ini(verwerk_);
    for (int year = 2014; year <= 2022; ++year) {
        const QString key = QStringLiteral("SIBWM") + QString::number(year);
        ini.writeString(kIrp5, key, QStringLiteral("0"));
        ini.writeString(kIrp5, key + QLatin1Char('A'), QStringLiteral("0"));
    }
    // 2014 has one file without a season letter; from 2015 a February and an August file.
    ini.writeString(kIrp5, QStringLiteral("LEGGER14"), QStringLiteral("IRP5.14"));
    ini.writeString(kIrp5, QStringLiteral("LEGGER14A"), QStringLiteral("IRP5.14A"));
    // The number and the season letter form both key and file name: 15 with F writes LEGGER15F =
    // "IRP5.15F", 23 with A writes LEGGER23A = "IRP5.23A".
    for (int year = 15; year <= 23; ++year) {
        for (const QChar season : {QLatin1Char('F'), QLatin1Char('A')}) {
            const QString suffix = QString::number(year) + season;
            ini.writeString(kIrp5, QStringLiteral("LEGGER") + suffix, QStringLiteral("IRP5.") + suffix);
        }
    }
}

QString ReturnsSettings::registrationFileName() const
{
    return platform::ini::IniFile(verwerk_).readString(kIrp5, QStringLiteral("LEGGER15F"),
                                                       QStringLiteral("IRP5.15F"));
}

QString uifFileName(const QString &wvfNumber, const QString &suffix)
{
    // The suffix is appended as given, so "001" makes the name end in ".001"; the point is there
    // even when the suffix is empty.
    return DigitsOnlyPadded(8, wvfNumber) + QLatin1Char('.') + suffix;
}

} // namespace returns
