#pragma once

// The incentive window's working state, shared by every instance of the window and kept from one
// opening to the next for the whole run; data::resetSharedState() puts it back as at start.

#include <array>

namespace data {

// First and last pay period counted in a calendar month; 0 for none.
struct EtiMonthRange
{
    int first = 0;
    int last = 0;

    friend bool operator==(const EtiMonthRange &, const EtiMonthRange &) = default;
};

// Twelve calendar months, index 0 = January ... 11 = December.
using EtiMonthRangeTable = std::array<EtiMonthRange, 12>;

struct EtiState
{
    // Per earning pay line 1 to 10 (index 0 = line 1): the ETI value of its REKENING record, a
    // multiplier of the line's amount; 0 for a line without a record.
    std::array<int, 10> EtiAccountFlags{};
    // Per calendar month: the pay periods the preparation counts in it.
    EtiMonthRangeTable EtiMonthRanges{};
    // Hours of one working day (RESET.INI [RESET] DEELTAL).
    double EtiDeeltal = 9;

    void reset() { *this = EtiState{}; }
};

inline EtiState etiState;

} // namespace data
