#pragma once

// Corrections to posted periods that write tables: the posted mark of a period, the history of a
// posted period written again from its posted pay sheets, and the income-tax differences of the
// pay sheet posted on their own.

#include <QString>

#include <functional>

namespace platform::db {
class Dataset;
class Table;
} // namespace platform::db

namespace payrun {

// The current period's Opdateer: "NEE" becomes "JA", anything else (empty too) "NEE"; posted.
void togglePostedMark(platform::db::Dataset &periods);

// The reference written by the rebuild and by the tax-difference posting, cut to the field.
inline constexpr int kReferenceWidth = 10;

struct HistoryRebuild
{
    QString folder;                    // the payroll folder of the tables below
    platform::db::Dataset *posted;     // BSTAAT1 rows of the period, in employee-number order
    platform::db::Dataset *period;     // the PERIODES row of that period
    platform::db::Dataset *employees;  // AANSTEL, for the birth date of the row's employee
    platform::db::Table *transactions; // TRSAKSIE of folder
    QString user;
    std::function<void(int rows)> start; // the number of posted rows, before the first
    std::function<void()> step;          // once per posted row
};

// Writes the transaction rows of every paid posted row by the posting's account rules (the
// medical credit granted and the additional credit included), in place of the rows an earlier
// rebuild wrote for the period (its Periode and its reference), all in one transaction: a table
// error leaves the earlier rows and none of the new. The number of rows written.
int rebuildHistory(const HistoryRebuild &run);

struct TaxDifferencePosting
{
    QString folder;
    platform::db::Dataset *paySheet;   // BSTAAT, in its order and under its filter
    platform::db::Dataset *company;    // FIRMA: Periode and EPerDatum
    platform::db::Table *transactions; // TRSAKSIE of folder
    platform::db::Table *ledger;       // SKULD2 of folder
    QString user;
};

struct TaxDifferencesPosted
{
    int posted = 0;        // employees whose rows were written
    int alreadyPosted = 0; // employees whose same difference the period holds already
};

// A transaction row of account 11 and its ledger row for every paid pay-sheet record whose
// Bedrag1 is not 0, both tables in one transaction. A difference is a change to what the period
// deducted, so a later one is added to an earlier; only the same difference again (the period
// holds a transaction row with the reference, the employee, the date and the same amount) is not
// written twice.
TaxDifferencesPosted postTaxDifferences(const TaxDifferencePosting &run);

} // namespace payrun
