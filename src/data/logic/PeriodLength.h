#pragma once

// The length of one pay period by the company's pay frequency (FIRMA.BetaalPeriode), shared by
// the pay-sheet screen's period commands and the period posting.

#include <QString>

namespace data {

// Days in one period of the pay frequency, compared exactly; 0 for any other value. A month is
// always 30 days, a year 365.
int periodLength(const QString &frequency);

} // namespace data
