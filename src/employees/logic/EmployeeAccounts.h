#pragma once

// The employee accounts over the data module's tables: accounts (Table1, REKENING), the balance
// rows of the current account (Table18, SKULD1, in employee-number order), the ledger of the
// current balance row (Table19, SKULD2) and the pay sheet (Table16, BSTAAT). A ledger row's
// Debiet raises what the employee owes and Krediet lowers it; a balance is the debits less the
// credits of the balance row's ledger.

#include <QDate>
#include <QString>

#include <functional>

class TFormdata;

namespace platform::db {
class Dataset;
}

namespace employees {

// Called once per account a recomputation walks (a progress bar's step).
using AccountStep = std::function<void()>;

// The pay-sheet balance field of a deduction account (11 -> Bal9, 12 -> Bal10, 13 to 20 ->
// Bal1 to Bal8); empty for any other account.
QString balanceFieldOf(int account);

// The account a caller number of the pay sheet's balance buttons names: 1 to 8 -> 13 to 20,
// 9 -> 11, 10 -> 12; 0 for any other number.
int accountOfCaller(int callerCode);

// Debits less credits over the ledger's rows as it shows them.
double ledgerBalance(platform::db::Dataset &ledger);

// The pay-sheet copy rule on the pay sheet's current record: for accounts 11 to 20 the balance
// field := balance - the line's deduction amount; Bedrag := NKleing when setNet; posted through
// the data module's rules.
void copyToPaySheet(platform::db::Dataset &paySheet, int account, double balance, bool setNet);

// Moves the accounts to the account with this number and its balance rows to the row of the
// employee, appending one with Balans 0 when the employee has none. False, with nothing changed,
// when there is no such account.
bool locateEmployeeAccount(TFormdata &dm, int account, int employee);

// Running balances of the current balance row's ledger in its order: each row's Balans := the
// debits less the credits of that row and every row before it. One transaction.
void recomputeRunningBalances(TFormdata &dm);

// Every balance row of the accounts from 11 up: Balans := its ledger's balance, copied into the
// pay-sheet record of the same employee (balance field and Bedrag). Running balances and accounts
// 1 to 10 are left alone. The accounts, balance rows and pay sheet end on the records they were
// on. One transaction.
void recomputeAllBalances(TFormdata &dm, const AccountStep &step = {});

// The same for the pay sheet's current employee only.
void recomputePaySheetEmployee(TFormdata &dm, const AccountStep &step = {});

// The closing step: the current balance row gets its ledger's balance; when it is the pay sheet's
// current employee, the account's balance field follows (Bedrag is left alone). Nothing is written
// when the account has no balance rows. One transaction.
void closeBalanceRow(TFormdata &dm);

// What the consolidation dialog asks for.
struct LedgerConsolidation
{
    int fromAccount = 0;
    int toAccount = 0;
    int fromEmployee = 0;
    int toEmployee = 0;
    bool consolidate = false; // false: the rows are removed
    bool upToDate = false;    // only rows dated on or before date
    QDate date;
    QDate today;
    QString user; // Bygewerk of a summary row
};

// Removes, or replaces by one summary row per balance row, the ledger rows of the accounts and
// employees in the bounds (both included): accounts ascending, looked up by number (a missing one
// is skipped). Balances are left alone. One transaction over the ledger. The accounts and balance
// rows end on the records they were on.
void consolidateLedger(TFormdata &dm, const LedgerConsolidation &choice);

} // namespace employees
