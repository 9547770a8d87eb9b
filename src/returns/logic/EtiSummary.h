#pragma once

// The incentive's month summary without a widget: ETIMaand.db's twelve month rows get the month's
// first and last pay period and, over every employee of the employee master, the incentive booked
// (ETIReport.DB ETI) and the monthly-based one (ETI_m).
//
//     EtiSummaryTotals totals = returns::summarizeEti(dm, progress);
//     Edit1->setText(returns::summaryTotalText(totals.booked));

#include "data/logic/EtiState.h"

#include "platform/core/Currency.h"

#include <QString>

#include <array>

class TFormdata;

namespace returns {

// The progress caption and bar of the window that runs the summary.
class EtiProgress
{
public:
    virtual ~EtiProgress() = default;
    // Caption and bar shown; pending messages let through once.
    virtual void begin(const QString &caption) = 0;
    virtual void end() = 0; // caption hidden and cleared, bar hidden
};

// Sums per calendar month, index 0 = January, and their grand totals.
struct EtiMonthSums
{
    std::array<platform::core::Currency, 12> booked{};  // ETI
    std::array<platform::core::Currency, 12> monthly{}; // ETI_m
};

struct EtiSummaryTotals
{
    platform::core::Currency booked;
    platform::core::Currency monthly;
    platform::core::Currency difference() const { return booked - monthly; }
};

// The rows of ETIReport.DB of the payroll folder whose No has an employee record, summed per
// Month; rows of a Month outside 1 to 12 do not count.
EtiMonthSums etiMonthSums(const QString &payrollFolder);

// The summary: month ranges of PERIODES by the incentive's rule (the stored working ranges stay),
// the sums, and every ETIMaand.db row numbered 1 to 12 given BPer, EPer, ETI_per and ETI_m;
// other rows stay. Posts only the rows that change, in one unit of work; the data module's view
// of the table is read again. Returns the grand totals.
EtiSummaryTotals summarizeEti(TFormdata &dm, EtiProgress &progress);

// The summary in two steps, for a command that writes ETIMaand.db in a unit of work of its own:
// the month ranges of PERIODES by the incentive's rule, then the month rows written as
// summarizeEti writes them, through a Transaction over ETIMaand.db that the caller holds (the
// view is not read again). writeEtiSummary returns the grand totals.
data::EtiMonthRangeTable etiSummaryRanges(TFormdata &dm);
EtiSummaryTotals writeEtiSummary(TFormdata &dm, const data::EtiMonthRangeTable &ranges,
                                 const EtiMonthSums &sums);

// A grand total as the summary page shows it: two decimals, a point, right-aligned in 12
// characters (wider when needed).
QString summaryTotalText(platform::core::Currency value);

} // namespace returns
