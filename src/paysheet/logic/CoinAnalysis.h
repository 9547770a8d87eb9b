#pragma once

// The coin analysis of the cash payees: how many notes and coins of each denomination make up
// each payee's cash-rounded net pay. One KLEING.DB row per payee (emptied first), the totals
// per denomination in rand and their sum in FIRMA.
//
//   const paysheet::CoinTotals totals = paysheet::runCoinAnalysis(*Formdata, messages);
//
// Reads the pay sheet (Table16) as its filter leaves it and FIRMA (Tablemagt) for the largest
// note and the employee-number and work-group ranges; writes KLEING.DB (Table2) and FIRMA.

#include <QString>

#include <array>
#include <optional>

class TFormdata;

namespace paysheet {

// The fourteen denominations in order, largest first.
constexpr int kDenominations = 14;
struct Denomination
{
    const char *caption; // "R200" ... "1c"
    const char *column;  // of KLEING.DB
    const char *total;   // of FIRMA
    qint64 cents;
};
const std::array<Denomination, kDenominations> &denominations();

// Lets pending window messages through, so the window repaints; supplied by the caller.
class PendingMessages
{
public:
    virtual ~PendingMessages() = default;
    virtual void letThrough() = 0;
};

// Counts per denomination; a note column the largest note does not name at all is empty.
using Breakdown = std::array<std::optional<int>, kDenominations>;

// The notes from `largest` ("R10", "R20", "R50", "R100" or "R200") down to R10, those above
// it 0, then the coins; the remainder is kept in whole cents. Any other `largest` leaves every
// note empty and every coin 0.
Breakdown breakDown(double amount, const QString &largest);

struct CoinTotals
{
    std::array<int, kDenominations> counts{}; // total count per denomination
    double total = 0;                         // sum of the rows' amounts
};

CoinTotals runCoinAnalysis(TFormdata &dm, PendingMessages &messages);

// A count as the window shows it: right-aligned in 5.
QString countText(int count);

} // namespace paysheet
