#pragma once

namespace data {

// Money rounded to cents, half up on the third decimal by magnitude, whatever the locale:
// the amount is first written with five decimals (so 0.0049999999 counts as 0.00500), then
// its third decimal decides. 12.345 gives 12.35, -0.345 gives -0.35, 2.995 gives 3.00.
double RoundTo2Decimals(const double &amount);

// How many whole notes or coins of the denomination fit into the amount, counted in whole
// cents (both rounded to cents first): 0.30 by 0.10 gives 3. An amount below 0, and a
// denomination that is not at least one cent, give 0.
int CountDenomination(const double &amount, double denomination);

// The cent rounding of the pay-sheet lines: x times 100 (stored as a double) rounded to the
// nearest whole number, halves to the even neighbour, divided by 100. 0.125 gives 0.12,
// 0.135 gives 0.14.
double RoundToCents(double x);

// The certificate totals' rounding to cents: the double written with 18 significant digits,
// that decimal form rounded at the second decimal, a 5 or more in the third rounding away from
// zero. 12.345 (held just below) gives 12.34, -1234.995 gives -1235.00.
double RoundCentsAt18Digits(double amount);

} // namespace data
