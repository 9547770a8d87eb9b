/*
 * Derives the overtime rates Tarief2 and Tarief3 from Tarief1 over a whole pay sheet. The typed
 * divisor is parsed first; the pass over the records divides by the number it is given without
 * testing it, so a caller goes on only when overtimeDivisor returned a value.
 */
#include "paysheet/logic/OvertimeTariffs.h"

#include "data/logic/Numeric.h"

#include "platform/core/NumberFormat.h"
#include "platform/db/Dataset.h"

namespace paysheet {

std::optional<double> overtimeDivisor(const QString &deeltal)
{
    // The cut comes before the trim, so leading spaces use up part of the 10 characters.
    const std::optional<double> d = platform::core::parseNumber(deeltal.left(10).trimmed());
    if (!d || *d == 0)
        return std::nullopt;
    return d;
}

QString overtimeDivisorError()
{
    return QStringLiteral("Deeltal is nie 'n getal nie.");
}

void recalculateOvertimeTariffs(platform::db::Dataset &paySheet, double normalFactor, double sundayFactor,
                                double divisor, const std::function<void()> &step)
{
    platform::db::Field &tarief1 = paySheet.fieldByName(QStringLiteral("Tarief1"));
    platform::db::Field &tarief2 = paySheet.fieldByName(QStringLiteral("Tarief2"));
    platform::db::Field &tarief3 = paySheet.fieldByName(QStringLiteral("Tarief3"));
    for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
        if (step)
            step();
        paySheet.edit();
        const double base = tarief1.asFloat();
        // Rounding comes last: a base of 20, a factor of 1.5 and a divisor of 9 give 3.33.
        tarief2.setAsFloat(data::RoundTo2Decimals(base * normalFactor / divisor));
        tarief3.setAsFloat(data::RoundTo2Decimals(base * sundayFactor / divisor));
        paySheet.post();
    }
}

} // namespace paysheet
