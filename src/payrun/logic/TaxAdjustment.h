#pragma once

// The tax adjustment: the income tax of each selected employee recomputed over the company
// record's period range (FIRMA.BPeriode to EPeriode) and the difference to what the range has
// deducted written into the current pay sheet's Bedrag1, with the report "Aanpassing.txt".
//
//   const payrun::AdjustmentOutcome out =
//       payrun::runTaxAdjustment(*Formdata, payrun::AdjustmentYear::Current);
//   if (!out.completed) showError(out.error); else show("Done");
//
// The data module's pay sheet (Table16) is walked as it stands; AANSTEL follows it by Nommer
// (linked for the run when it is not) and ONTSLAG follows AANSTEL. Each employee's Bedrag1 is
// posted as it is computed: a failure later in the run keeps the adjustments before it.

#include "payrun/logic/TaxTableExchange.h"

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>

#include <array>

class TFormdata;

namespace payrun {

enum class AdjustmentYear
{
    Current,  // the posted periods of the range and the current pay sheet's amounts
    Previous, // the posted periods alone, after the year-end
};

// One selected employee, for the length of one run.
struct AdjustmentRecord
{
    int Nommer = 0;
    std::array<double, 25> Amounts{}; // accounts 1 to 24; slot 0 unused
    int DaysWorked = 0;
};

// One employment period of ONTSLAG; a null date is an empty one.
struct EmploymentPeriod
{
    QDate Indiensdatum;
    QDate Ontslagdatum;
};

struct DaysEmployed
{
    qint64 days = 0;  // whole days of the periods within the range (a reversed period subtracts)
    int openRows = 0; // periods without an Ontslagdatum
};

// The days of the periods that fall within begin..end; an open period ends at end, an empty
// Indiensdatum counts as the zero date (30 Dec 1899).
DaysEmployed daysEmployed(const QList<EmploymentPeriod> &periods, QDate begin, QDate end);

// Periods per year by FIRMA.BetaalPeriode; any value other than the seven names gives 1.
double adjustmentPeriodsPerYear(const QString &betaalPeriode);

// Periods worked: (days worked x periods in range) / days in range, the product in whole numbers.
double periodsWorked(int daysWorked, int periodsInRange, int daysInRange);

struct AdjustmentOutcome
{
    bool completed = false; // every selected employee computed: the screen shows "Done"
    QString error;          // why the run stopped
    int adjusted = 0;       // pay-sheet records whose Bedrag1 was written
    QList<AdjustmentRecord> records;
};

// A whole run, steps after the confirmation: the report, the employee checks, the journal totals
// and the computation of every selected employee. Messages are in the one language quoted.
AdjustmentOutcome runTaxAdjustment(TFormdata &dm, AdjustmentYear year,
                                   const TaxTableExchange &exchange = TaxTableExchange());
AdjustmentOutcome runTaxAdjustment(TFormdata &dm, AdjustmentYear year, const TaxTableExchange &exchange,
                                   QChar decimalSeparator);

} // namespace payrun
