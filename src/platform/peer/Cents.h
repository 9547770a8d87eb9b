#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace platform::peer {

// Rands as whole cents, half away from zero at the cent, on the value taken to 15
// significant digits: the decimal the amount was typed or computed as, not the binary
// fraction beside it. 1.005 gives 101, 2.675 gives 268, -0.005 gives -1, 0.1 + 0.2 gives 30.
// Nothing for an amount that is not finite or of 10^16 rands and more.
std::optional<qint64> toCents(double rands);

// Cents as rands with two decimals and "." whatever the locale: -5 gives "-0.05".
QString centsText(qint64 cents);

} // namespace platform::peer
