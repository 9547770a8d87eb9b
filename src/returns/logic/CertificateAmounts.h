#pragma once

// The amount part of a certificate record of the income-tax certificate file, written after the
// bank fields and before "9999": the employee's certificate lines (Tax.db), the reason code 4150
// of a certificate without tax, and an incentive employee's monthly lines (ETIReport.DB).
//
//   returns::RecordAmounts amounts{codeTotal, amountCents};
//   returns::writeAmountLines(line, amounts, taxLines, employer);
//   returns::writeReasonCode(line, w, taxLines, employee);
//   if (employee.eti == u"Y"_s)
//       returns::writeIncentiveLines(line, w, amounts, incentiveRows, employee.birthDate, employer);
//
// Every field adds its code to the run's code total (through the RecordLine); every amount adds
// the whole cents of the text written to the run's amount total, so the trailer's 6030 is the
// sum of the file's own values.

#include "returns/logic/CertificateRecord.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace returns {

// One Tax.db line of the employee.
struct CertificateAmountLine
{
    QString code;      // Kode
    double amount = 0; // Bedrag
    QString clearance; // IndKlaring, typed on the certificate page
};

// One ETIReport.DB row of the employee.
struct IncentiveRow
{
    int month = 0;             // Month, 1 = January
    double monthNo = 0;        // MNo, the qualifying month number
    double hours = 0;          // Hrs
    double gross = 0;          // Gross
    double minimum = 0;        // Minimum, an empty field reads 0
    double incentive = 0;      // ETI
    QDate startDate;           // StartDate, invalid when unset
    QDate periodEnd;           // PerEndDate
    bool disqualified = false; // DisQ
};

// The minimum-wage box as a file value: the digits typed with "." as the point, and its cents.
struct MinimumWage
{
    QString text;
    qint64 cents = 0;
};

// The box's text read as an amount: digits with at most one decimal point ("." or the regional
// separator) followed by one or two decimals; blanks around it are dropped. Nothing for any
// other text ("abc", "2 500", "", "1.234").
std::optional<MinimumWage> minimumWageOf(const QString &text, QChar regionalSeparator);

// What the amount part takes from the employer record and the run.
struct CertificateEmployer
{
    bool sdlNumber = false; // the skills-levy reference number (2022) is present
    bool uifNumber = false; // the unemployment-insurance reference number (2024) is present
    MinimumWage minimumWage;
    bool interim = false; // an August ("08") period: only the incentive rows of March to August
    int taxYear = 0;      // the year of assessment (3025)
};

// An amount as the record carries it: whole rands (cents dropped) or rands and cents.
struct WrittenAmount
{
    QString code;
    qint64 cents = 0;
    bool whole = true;
};
using WrittenAmounts = std::vector<WrittenAmount>;

// The run's amount total in whole cents.
struct RecordAmounts
{
    qint64 &cents;
};

// Whole cents as "1234.50" ("-0.05" below zero).
QString centsText(qint64 cents);

// The employee's certificate lines in order: income in whole rands (rounded down), 4101-4149 in
// rands and cents, each written only above zero unless the code is written at zero. By the
// revenue authority's rules of the year of assessment: tax under 4101 goes to 4102 from 2014;
// 3697 and 3698 (from 2017) and 4004, 4025, 4485-4487 (from 2010) are left out with a line;
// 3696 and 3699 are the sums of the income written (from 2017); 4582 and 4583 lie between 20% and
// 80% of their allowances (from 2019, else 80%); 4149 is the sum of 4101, 4102, 4115, 4141 and
// 4142 as written; 4118 is `incentive`, the sum of the 7004 lines, when the employee is under the
// incentive, and is left out otherwise. A figure that differs from its certificate line, and more
// than 20 income or 12 deduction codes, each give a line. Returns what was written.
WrittenAmounts writeAmountLines(RecordLine &line, CodeFieldWriters &w, RecordAmounts amounts,
                                const std::vector<CertificateAmountLine> &lines,
                                const CertificateEmployer &employer, std::optional<qint64> incentive);

// 4150, for a certificate without 4101, 4102 or 4115 written: the first two characters of
// RedeKode, with a line for a reason that is none ("00", empty) or no longer taken ("01").
void writeReasonCode(RecordLine &line, CodeFieldWriters &w, const WrittenAmounts &written,
                     const CertificateEmployee &employee);

// The lump sums written that a directive covers, for the directive groups of the record.
std::vector<DirectiveIncome> directiveIncome(const std::vector<CertificateAmountLine> &lines);

// The month's incentive status: 0 without incentive, 1 in the first twelve qualifying months,
// 2 in months 13 to 24, else 4. A row qualifies at an age of 18 to 29 on its period end, a start
// on or after 1 October 2013, and not disqualified.
int incentiveStatus(const IncentiveRow &row, const QDate &birthDate);

// The incentive lines 7006 to 7004 of each row in order (in an interim file, March to August
// only). A month of status 4 is written as status 0, which the revenue authority takes for a month
// that does not qualify, with its amounts at zero and a line; 7003 carries the minimum wage with
// its cents in every month. Returns the sum of the 7004 lines in cents.
qint64 writeIncentiveLines(RecordLine &line, CodeFieldWriters &w, RecordAmounts amounts,
                           const std::vector<IncentiveRow> &rows, const QDate &birthDate,
                           const CertificateEmployer &employer);
// What the 7004 lines of the rows add up to, in cents.
qint64 incentiveLinesTotal(const std::vector<IncentiveRow> &rows, const QDate &birthDate,
                           const CertificateEmployer &employer);

} // namespace returns
