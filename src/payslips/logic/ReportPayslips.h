#pragma once

// The report payslips: one per A4 page, the single page of the current record, two per A4 page
// and the dot-matrix payslip, as report definitions over the pay sheet and its datasets.

#include "platform/report/DatasetSource.h"
#include "platform/report/Engine.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QStringList>

#include <functional>

class TFormdata;

namespace platform::db {
class Dataset;
}

namespace payslips {

class PayslipDatasets;

// The report datasets, by the names the definitions use.
namespace source {
inline const QString PaySheet = QStringLiteral("FRDS_Table16");        // BSTAAT
inline const QString Company = QStringLiteral("FRDS_Table1");          // FIRMA
inline const QString Employee = QStringLiteral("Dataset12");           // AANSTEL
inline const QString Marks = QStringLiteral("FRDS_A4PayrollNatura");   // CDS_PayrolNature
inline const QString Options = QStringLiteral("FRDS_BSOpsies");        // CDS_BSOpsies
inline const QString Balances = QStringLiteral("FRDS_PayslipBalance"); // CDS_PayslipBalance
inline const QString PrevMarks = QStringLiteral("FRDS_PrevPayslip");   // CDS_PrevPayslip
} // namespace source

// The pay-sheet field of deduction line k's balance: Bal9, Bal10, then Bal1 to Bal8.
QString balanceField(int line);
// The description field of deduction line k (line 8 is spelled Abeskr8).
QString deductionField(int line);

// The amounts of a payslip layout (tariffs, line amounts, deductions, balances and the totals)
// print as money, two decimals with the regional separators, like its formatted amounts. Texts
// that are a single amount field without a format of their own are given it.
void printAmountsAsMoney(platform::report::Report &report);

platform::report::Report FR_A4Paysheet();
// The current pay-sheet record on one page, every balance shown.
platform::report::Report FR_A4Payslip1();
platform::report::Report FR_DoublePaysheet();
platform::report::Report FR_A5MatrixPayslip();

// The 28 lines of a dot-matrix payslip at 10 characters per inch, without trailing blanks.
using FieldLookup = std::function<QVariant(const QString &source, const QString &field)>;
QStringList matrixLines(const FieldLookup &value, const platform::report::Regional &regional,
                        const QDate &printed);

// The sources of the layouts over the data module's tables and the screen's datasets; the
// employee master is expected to follow the pay sheet.
class PayslipSources
{
public:
    PayslipSources(TFormdata &dm, platform::db::Dataset &options, platform::db::Dataset &balances,
                   PayslipDatasets &datasets);
    PayslipSources(const PayslipSources &) = delete;
    PayslipSources &operator=(const PayslipSources &) = delete;

    const platform::report::Sources &sources() const { return m_sources; }

private:
    platform::report::DatasetSource m_paySheet, m_company, m_employee, m_marks, m_options, m_balances,
        m_prevMarks;
    platform::report::Sources m_sources;
};

} // namespace payslips
