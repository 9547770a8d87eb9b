/*
 * Computes the derived amounts of one pay-sheet record from plain values, without reading a table
 * or shared state. The earnings are rounded line by line and then summed, the net pay follows from
 * the money lines less the deductions, and cashRounding turns it into the payout. Results whose
 * condition is not met stay empty optionals rather than 0.
 */
#include "data/logic/PaySheetCalc.h"

#include "data/logic/Numeric.h"

#include <cmath>

namespace data {

std::optional<double> cashRounding(double netto, const QString &afronding, const QString &afronding1)
{
    const bool down = afronding1 == QLatin1String("Na Onder");
    qint64 unit = 0; // in cents
    if (afronding == QLatin1String("01c"))
        unit = 1;
    else if (afronding == QLatin1String("05c"))
        unit = 5;
    else if (afronding == QLatin1String("10c"))
        unit = 10;
    else if (afronding == QLatin1String("50c"))
        unit = 50;
    else if (afronding == QLatin1String("R1"))
        unit = 100;
    else if (afronding == QLatin1String("R5") && !down)
        unit = 500;
    else if (afronding == QLatin1String("R10") && !down)
        unit = 1000;
    else
        return std::nullopt;

    // The cents of the amount written with two decimals.
    const double v = RoundTo2Decimals(netto);
    // Whole cents keep the remainder below exact. 12.34 at "05c": 1234 less 4 is 1230, which gives
    // 12.30 for "Na Onder" and 12.35 for any other direction.
    const qint64 cents = std::llround(std::fabs(v) * 100.0);
    qint64 rounded = cents - cents % unit;
    if (!down && rounded != cents)
        rounded += unit;
    const double magnitude = double(rounded) / 100.0;
    return v < 0 ? -magnitude : magnitude;
}

PaySheetAmounts calculatePaySheet(const PaySheetInput &in)
{
    PaySheetAmounts out;
    out.sickCalc = in.totHoev1 / 26;
    out.sickBal = out.sickCalc - in.sv;

    if (in.masterOpen) {
        out.personeelHoev = in.werksure;
        const double asv = in.werksure - in.hoev[0] - in.bv - in.ov - in.sv - in.mv;
        // A difference of exactly 0 leaves the field empty.
        if (asv != 0)
            out.asv = asv;
    }

    for (size_t i = 0; i < 10; ++i) {
        const double product = in.hoev[i] * in.tarief[i];
        out.bedr[i] = RoundToCents(product);
        // Adds the rounded line, so the total agrees with the lines; totVerd takes every line,
        // kontver only those flagged as money.
        out.totVerd += out.bedr[i];
        out.kontver += out.bedr[i] * in.money[i];
    }
    for (size_t j = 0; j < 10; ++j)
        out.totAft += in.bedrag[j] * in.money[10 + j];

    out.netto = RoundTo2Decimals(out.kontver - out.totAft);
    out.nKleing = cashRounding(out.netto, in.afronding, in.afronding1);

    // Without hours worked there is no rate to divide out, and the field stays empty.
    if (in.ureGewerk != 0)
        out.finalTariff = out.totVerd / in.ureGewerk;

    if (in.masterOpen) {
        const int options = in.pieceWorkOptions;
        if (options == 0) {
            // The options are a bit set: 5 is 1 + 4 and adds hoev[0] and hoev[2]. A value below 0
            // or above 15 leaves leaveHrs empty.
            out.leaveHrs = in.ureGewerk;
        } else if (options > 0 && options <= 15) {
            double hours = 0;
            if (options & 1)
                hours += in.hoev[0];
            if (options & 2)
                hours += in.hoev[1];
            if (options & 4)
                hours += in.hoev[2];
            if (options & 8)
                hours += in.verlofbegin;
            out.leaveHrs = hours;
        }
    }

    if (in.labourCosting) {
        // With costing on and no line ticked the amount is 0, not empty.
        double amount = 0;
        for (size_t i = 0; i < 10; ++i)
            if (in.costingLines[i])
                amount += out.bedr[i];
        out.costingAmount = amount;
    }
    return out;
}

} // namespace data
