#pragma once

// State of the pay run shared with the posting and the run reports; data::resetSharedState()
// resets it with the rest. One thread reads and writes it, as the screens do.

#include <QString>

namespace data {

// The statutory counts and totals of the last period summary; each summary replaces them all.
struct PeriodSummary
{
    int NrUif = 0;          // pay-sheet rows registered for unemployment insurance
    int NrSdl = 0;          // rows whose employee is registered for the skills levy
    double PayableUIF = 0;  // twice the employees' unemployment insurance (account 12)
    double LeviableUIF = 0; // PayableUIF / 2 x 100
    double PayableSDL = 0;  // sum of SDLAmount
    double LeviableSDL = 0; // sum of SDLCalcTot
    double PAYE = 0;        // income tax (account 11)
    QString PayableUIFText; // the four amounts right-aligned in 12 with 2 decimals
    QString LeviableUIFText;
    QString PayableSDLText;
    QString LeviableSDLText;

    void reset() { *this = PeriodSummary{}; }
};

inline PeriodSummary periodSummary;

} // namespace data
