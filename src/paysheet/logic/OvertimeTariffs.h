#pragma once

// The overtime tariffs of the pay sheet from tariff 1: Tarief2 and Tarief3 are Tarief1 times the
// company's normal and Sunday overtime factors, divided by the "Deeltal" of the pay sheet.

#include <QString>

#include <functional>
#include <optional>

namespace platform::db {
class Dataset;
}

namespace paysheet {

// The divisor as typed in "Deeltal": a number in its first 10 characters, with the regional
// decimal separator; nothing for 0 or a text that is not a number.
std::optional<double> overtimeDivisor(const QString &deeltal);

// The message when overtimeDivisor gives nothing.
QString overtimeDivisorError();

// Every record of the pay sheet in its order, first to last, edited and posted one by one;
// step runs before each record.
void recalculateOvertimeTariffs(platform::db::Dataset &paySheet, double normalFactor, double sundayFactor,
                                double divisor, const std::function<void()> &step = {});

} // namespace paysheet
