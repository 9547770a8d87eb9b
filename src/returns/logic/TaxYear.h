#pragma once

// "Change year": the financial year of the creator record (SKEPPER) and the current-year keys
// of VERWERK.INI [IRP5] (SIBWMAKS, SIBWMAKS65, LEGGER) for one tax year, the calendar year in
// which it ends. The years 2001 to 2023 have their keys and defaults as the dialog has always
// read them; every later year follows one rule.
//
//   if (auto row = returns::taxYearRow(QStringLiteral("2026")))   // 2025-03-01 .. 2026-02-28
//       returns::changeTaxYear(Formdata->Table45, folder, *row);

#include <QDate>
#include <QString>

#include <optional>

namespace platform::db {
class Dataset;
}

namespace returns {

struct TaxYearRow
{
    QDate first, last;              // 1 March of the year before, the end of February
    QString maxKey, maxDefault;     // the maximum for employees under 65
    QString max65Key, max65Default; // for those of 65 and older
    QString fileKey, fileDefault;   // the certificate file name
};

// The row of a tax year given as its text ("2023"); nothing for an empty text, a year before
// 2001 or one that is not four digits.
std::optional<TaxYearRow> taxYearRow(const QString &taxYear);

struct TaxYearValues
{
    QString max, max65, file;
};

// The row's three per-year keys as VERWERK.INI of the payroll folder holds them, each with its
// default.
TaxYearValues taxYearValues(const TaxYearRow &row, const QString &payrollFolder);

// Sets the creator record's FindatumEerste and FindatumLaaste (the open dataset on SKEPPER;
// a record is made when it has none) and posts it, then writes SIBWMAKS, SIBWMAKS65 and LEGGER
// in that order.
void changeTaxYear(platform::db::Dataset &creator, const QString &payrollFolder, const TaxYearRow &row);

} // namespace returns
