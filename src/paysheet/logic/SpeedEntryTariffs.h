#pragma once

// The "Tariffs" page menu of the speed-entry screen: tariff 1 of the records shown raised by an
// amount or a percentage, and carried into the employee master with new overtime tariffs.

#include "paysheet/logic/SpeedEntryDialogue.h"

#include <QString>

#include <optional>

class TFormdata;

namespace platform::db {
class Dataset;
}

namespace paysheet {

// "Increase tariff1 - add an amount": the warning; the amount asked ("0", so Cancel adds 0) in
// the regional number format, else "'x' is not a valid floating point value" before any change;
// index "Numeries", and Tarief1 := Tarief1 + the amount, unrounded, on every record shown, each
// posted, with the progress bar. True when the records were changed.
bool addToTariff1(platform::db::Dataset &paySheet, SpeedEntryDialogue &dialogue);

// "increase tariff1 - percentage wise", before the tariff-increase dialog opens: index
// "Numeries" and IncreaseOnPaySheet set, so that the dialog raises the pay-sheet tariffs.
void prepareTariffPercentage(platform::db::Dataset &paySheet);

// The divisor D of the overtime tariffs: the first ten characters of the pay sheet's "Deeltal"
// read as a point number; nothing for 0 or no number.
std::optional<double> speedOvertimeDivisor(const QString &deeltal);

enum class TariffPostOutcome
{
    Declined,       // No to the first warning: nothing written
    MasterOnly,     // Uurtarief written, No to the overtime question
    DivisorRefused, // Uurtarief written; "Deeltal is nie 'n getal nie." before the first overtime record
    MasterAndOvertime,
};

// "Post new tariffs to personnel file and update overtime rates": the warning; index "Numeries";
// Uurtarief := Tarief1 for every record shown whose master record (Table12, following the pay
// sheet) has its Nommer; then "Bereken nuwe oortyd tariewe ?..." and on Yes Tarief2 and Tarief3
// := Tarief1 x FIRMA.Oortydtarief1 and Oortydtarief2 / D, rounded to cents. The progress bar runs
// through both passes and is hidden after them. Table errors propagate; records before keep theirs.
TariffPostOutcome postTariffsAndOvertime(TFormdata &dm, const QString &deeltal, SpeedEntryDialogue &dialogue);

} // namespace paysheet
