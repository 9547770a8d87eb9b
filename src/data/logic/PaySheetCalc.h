#pragma once

// The calculated amounts of one pay-sheet record, apart from any table.

#include <QString>

#include <array>
#include <optional>

namespace data {

struct PaySheetInput
{
    std::array<double, 10> hoev{};   // Hoev1..Hoev10
    std::array<double, 10> tarief{}; // Tarief1..Tarief10
    std::array<double, 10> bedrag{}; // Bedrag1..Bedrag10, the deductions
    std::array<int, 20> money{};     // money flag of pay lines 1 to 20
    double totHoev1 = 0, bv = 0, ov = 0, sv = 0, mv = 0, ureGewerk = 0;

    bool masterOpen = false; // the employee master's table object is open
    double werksure = 0, verlofbegin = 0;

    QString afronding, afronding1; // cash-rounding unit and direction of the company
    int pieceWorkOptions = 0;
    bool labourCosting = false;
    std::array<bool, 10> costingLines{};
};

// Empty optionals are fields left empty.
struct PaySheetAmounts
{
    std::array<double, 10> bedr{};
    double totVerd = 0, kontver = 0, totAft = 0, netto = 0;
    std::optional<double> nKleing;
    double sickCalc = 0, sickBal = 0;
    std::optional<double> personeelHoev, asv, finalTariff, leaveHrs, costingAmount;
};

PaySheetAmounts calculatePaySheet(const PaySheetInput &in);

// Net pay for cash payout: the net pay (already rounded to cents) rounded to the unit
// ("01c", "05c", "10c", "50c", "R1", "R5", "R10") up, or down for "Na Onder". A negative
// amount is rounded by its magnitude and keeps its sign. Empty for an unknown unit and for
// "R5" and "R10" downwards.
std::optional<double> cashRounding(double netto, const QString &afronding, const QString &afronding1);

} // namespace data
