#pragma once

// Column fills of the speed-entry screen: the hours worked (UreGewerk) of the records shown from one
// number or from the earning lines' quantities, and the piece-work hours (AANSTEL.Verlofbegin) of
// the master records shown.

#include "paysheet/logic/SpeedEntryDialogue.h"

#include <QString>

#include <array>
#include <optional>

namespace platform::db {
class Dataset;
}

namespace paysheet {

// A decimal number with a point as the separator whatever the regional settings ("7.5"; "7,5" is
// none), blanks around it allowed.
std::optional<double> pointNumber(const QString &text);

// "Fill column with a number": the hours asked ("9.00" at first), refused with "Die blokkie bevat
// nie 'n geldige waarde nie!" unless a point number; the confirmation; UreGewerk := the number on
// every record shown, each posted; back on the first record. True when the records were filled.
bool fillHoursWorked(platform::db::Dataset &paySheet, SpeedEntryDialogue &dialogue);

// "Fill PieceWHrs with a number": the same with "Please fill in a valid number." for Verlofbegin of
// every employee master record shown (the master detached from the pay sheet, filtered by the
// screen's "Workgroup" and "Gender").
bool fillPieceWorkHours(platform::db::Dataset &master, SpeedEntryDialogue &dialogue);

// The ticks of the account-hours dialog: earning lines 1 to 10 and "PieceWHrs".
struct AccountHoursChoice
{
    std::array<bool, 10> lines{};
    bool pieceWork = false;
};

// "Combine": the factor text (the screen's hours-per-day box) read as a point number, else "Die
// deeltal bevat nie 'n geldige waarde nie!" and nothing changes; then "Combine the totals of the
// earning accounts?"; on Yes UreGewerk := Hoev1 x factor (line 1 ticked) + the ticked Hoev2 to
// Hoev10 + Verlofbegin of the master record that follows the pay sheet ("PieceWHrs" ticked; 0 when
// it shows none of that Nommer), for every record shown, each posted; back on the first record.
bool combineAccountHours(platform::db::Dataset &paySheet, platform::db::Dataset &master,
                         const QString &factorText, const AccountHoursChoice &choice,
                         SpeedEntryDialogue &dialogue);

} // namespace paysheet
