#pragma once

// The revenue authority's rules for the codes of a certificate that both the certificate file's
// writers and its check need: which codes count as income or deductions, which amounts carry
// cents, which lump sums need a directive, and how the income totals 3696 and 3699 and the
// remuneration part of allowances 4582 and 4583 are made up. Amounts are in whole cents.

#include <QtGlobal>

#include <map>

namespace returns::rules {

// Income codes (the totals 3696 to 3699 not included), at most 20 on a certificate.
bool incomeCode(int code);
// Deduction and contribution codes (the total 4497 not included), at most 12 on a certificate.
bool deductionCode(int code);
// Amounts written in rands and cents; every other amount is whole rands, its cents dropped.
bool centsCode(int code);
// A lump sum that is paid under a directive, whose directive group 3230-3233 the certificate needs.
bool lumpSumDirectiveCode(int code);
// The income codes a directive group may name in 3232 in the year of assessment.
bool directiveSourceCode(int code, int year);

// From the 2017 year: the non-taxable income 3696 and the taxable income 3699 of the income
// amounts by code (3622/3672 and 3835/3885 go to 3696 while together at most R5 000, 3922 while
// at most R300 000).
struct IncomeTotals
{
    qint64 nonTaxable = 0; // 3696
    qint64 taxable = 0;    // 3699
};
IncomeTotals incomeTotals(const std::map<int, qint64> &amounts);

// From the 2019 year: the allowances whose remuneration part is 4582 (3701, 3802, 3816) and 4583
// (the foreign 3751, 3852, 3866); the part must lie between 20% and 80% of them.
qint64 allowanceBase(const std::map<int, qint64> &amounts, int partCode);
bool allowancePartWithin(qint64 part, qint64 base);

} // namespace returns::rules
