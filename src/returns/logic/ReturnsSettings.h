#pragma once

// The settings the returns dialog keeps in the payroll folder: VERWERK.INI sections [IRP5]
// and [WVF TEKSLEER], and EmployerID.ini [ID]. Every read goes to the file afresh; a write
// changes only its key (platform/ini).

#include <QString>

namespace returns {

class ReturnsSettings
{
public:
    explicit ReturnsSettings(const QString &payrollFolder);

    // [IRP5] RECONPER: the reconciliation period last chosen, "201308" when none was kept.
    QString reconciliationPeriod() const;
    void setReconciliationPeriod(const QString &period);

    // [WVF TEKSLEER] AGTERVOEGSEL: the UIF file's suffix, "001" when none was kept.
    QString uifSuffix() const;
    void setUifSuffix(const QString &suffix);
    // [WVF TEKSLEER] VORIGEMAAND: the month of the last e-mailed declaration, "GEEN" when none.
    QString previousDeclaration() const;
    void setPreviousDeclaration(const QString &month);

    // EmployerID.ini [ID] EMPLOYER: the employer's identity number on the UI-19 forms.
    QString employerId() const;
    void setEmployerId(const QString &id);

    // The per-year keys of [IRP5] as every opening of the dialog sets them: "0" into SIBWM2014,
    // SIBWM2014A ... SIBWM2022A, then the certificate file name of each February (F) and August
    // (A) return from 2014 to 2023 (LEGGER14 = "IRP5.14" ... LEGGER23A = "IRP5.23A").
    void writeYearKeys();

    // [IRP5] LEGGER15F: the registration bundle file's name, "IRP5.15F" when none was kept.
    QString registrationFileName() const;

private:
    QString verwerk_;
    QString employerIni_;
};

// The UIF declaration file's name: the first eight digits of the company's UIF number
// (WVFNommer), zeros in front when it has fewer, a point and the suffix.
QString uifFileName(const QString &wvfNumber, const QString &suffix);

} // namespace returns
