#pragma once

// The summary of the pay sheet: totals per pay account into REKENING, payments per pay method,
// the cash earnings, the rounding and the balance check into FIRMA, the paid amount into each
// BSTAAT row, and the statutory counts and totals into payrun::periodSummary.
//
//   platform::db::Transaction tx(folder, {"BSTAAT.DB", "REKENING.DB", "FIRMA.DB"});
//   const payrun::SummaryTotals totals = payrun::computePeriodSummary(*Formdata, progress);
//   tx.commit();
//
// It reads the pay sheet (Table16) as its filter leaves it, AANSTEL (Table12) following it by
// Nommer, REKENING (Table1) and FIRMA (Tablemagt), opening those that are closed. It writes
// inside its caller's unit of work and opens none itself.

#include "data/logic/PayRunState.h"

#include <QString>

#include <stdexcept>

class TFormdata;

namespace payrun {

// The figures the summary leaves for the posting and the run reports (shared state of the data
// layer).
using data::PeriodSummary;
using data::periodSummary;

// The progress window of the summary, supplied by the caller.
class SummaryProgress
{
public:
    virtual ~SummaryProgress() = default;
    virtual void open(int maximum) = 0;
    virtual void step() = 0; // advances and repaints
    virtual void release() = 0;
};

// An account of REKENING outside 1 to 20; raised before anything is written.
class AccountRangeError : public std::out_of_range
{
public:
    explicit AccountRangeError(int account);
    int account() const { return account_; }

private:
    int account_;
};

struct SummaryTotals
{
    double debit = 0;
    double credit = 0;
};

// Amounts as the summary prints them: fixed decimals, right-aligned in `width`, '.' whatever the
// locale.
QString fixedText(double value, int width, int decimals);

// The texts of the balance check.
QString unbalancedText();

// The summary over the pay sheet's records as filtered. The progress window is released on
// every path.
SummaryTotals computePeriodSummary(TFormdata &dm, SummaryProgress &progress);

// One employee's history: for each REKENING account the sums of the TRSAKSIE Debiet and Krediet
// of the employee's rows in the periods firstPeriod to lastPeriod, stored in the account's
// Debiet and Krediet; the totals over all accounts.
SummaryTotals summariseEmployee(TFormdata &dm, int employee, int firstPeriod, int lastPeriod);

} // namespace payrun
