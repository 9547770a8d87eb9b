#pragma once

// The tariff increase: the pay sheet's Tarief1 raised by a percentage and the employee master's
// Uurtarief set to the result.

#include <QString>

#include <functional>
#include <optional>

class TFormdata;

namespace employees {

// The percentage typed, read with the regional decimal separator ("." is accepted too); nullopt
// when the text is not a number.
std::optional<double> readPercentage(const QString &text);

// Tarief1 of the pay sheet's current record (Table16) := Tarief1 x (1 + percentage / 100),
// unrounded, posted; the employee master that follows it (Table12) gets Uurtarief := the new
// Tarief1 when there is one.
void raiseTariff(TFormdata &dm, double percentage);

// The same for every pay-sheet record, first to last, calling step after each, in one
// transaction; the pay sheet ends on its last record.
void raiseAllTariffs(TFormdata &dm, double percentage, const std::function<void()> &step = {});

} // namespace employees
