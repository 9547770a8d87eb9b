/*
 * Works out what an employee owes on an account by summing the ledger's debits and credits, then
 * stores the result in the balance row and, for the deduction accounts, in the pay sheet. Control
 * runs down linked tables: the current account decides which balance rows show, and the current
 * balance row decides which ledger shows, so ledgerBalance means something only once both are
 * placed. The runs over several balance rows share one frame: places kept, controls quiet, one
 * transaction, the walk, then the commit. Only consolidateLedger adds or removes ledger rows.
 */
#include "employees/logic/EmployeeAccounts.h"

#include "data/logic/Unitdata.h"

#include "platform/db/Transaction.h"

#include <QVariant>

using platform::db::Dataset;

namespace employees {

namespace {

const QString kNo = QStringLiteral("No");
// Klok of a balance row and Nommer of the pay sheet hold the same employee number; the
// recomputations match the two tables on them.
const QString kKlok = QStringLiteral("Klok");
const QString kNommer = QStringLiteral("Nommer");
const QString kBalans = QStringLiteral("Balans");
const QString kDebiet = QStringLiteral("Debiet");
const QString kKrediet = QStringLiteral("Krediet");

int intOf(Dataset &d, const QString &field)
{
    return d.fieldByName(field).asInteger();
}

// Keeps the current records of the accounts, balance rows and pay sheet, by key, and moves back
// to them when it goes.
class KeepPlaces
{
public:
    explicit KeepPlaces(TFormdata &dm) : dm_(dm)
    {
        if (dm.Table1.active() && !dm.Table1.isEmpty())
            account_ = dm.Table1.fieldByName(kNo).value();
        if (dm.Table18.active() && !dm.Table18.isEmpty())
            employee_ = dm.Table18.fieldByName(kKlok).value();
        if (dm.Table16.active() && !dm.Table16.isEmpty())
            paySheet_ = dm.Table16.fieldByName(kNommer).value();
    }
    // The account goes first because Table18 shows the rows of the current account; looking for
    // the employee earlier would search another account's rows. The catch-all is needed because an
    // exception leaving a destructor ends the program.
    ~KeepPlaces()
    {
        try {
            if (account_.isValid() && dm_.Table1.active())
                dm_.Table1.locate({kNo}, {account_});
            if (employee_.isValid() && dm_.Table18.active())
                dm_.Table18.locate({kKlok}, {employee_});
            if (paySheet_.isValid() && dm_.Table16.active())
                dm_.Table16.locate({kNommer}, {paySheet_});
        } catch (...) {
            // A table closed or gone since; its place does not matter then.
        }
    }
    KeepPlaces(const KeepPlaces &) = delete;
    KeepPlaces &operator=(const KeepPlaces &) = delete;

private:
    TFormdata &dm_;
    // Stays invalid for a table that was closed or empty at the start, which the destructor takes
    // as no place to go back to.
    QVariant account_, employee_, paySheet_;
};

// Bound controls stay still while a run walks the tables, and are told once at the end.
class QuietControls
{
public:
    // The pointers are copied into a vector because the array behind an initializer_list does not
    // outlive the declaration. The datasets must outlive this object.
    explicit QuietControls(std::initializer_list<Dataset *> sets) : sets_(sets)
    {
        for (Dataset *d : sets_)
            d->disableControls();
    }
    ~QuietControls()
    {
        for (Dataset *d : sets_)
            d->enableControls();
    }
    // A copy would enable the controls a second time for a single disable.
    QuietControls(const QuietControls &) = delete;
    QuietControls &operator=(const QuietControls &) = delete;

private:
    std::vector<Dataset *> sets_;
};

void saveBalance(Dataset &balances, double balance)
{
    balances.edit();
    balances.fieldByName(kBalans).setAsFloat(balance);
    balances.post();
}

} // namespace

QString balanceFieldOf(int account)
{
    if (account == 11)
        return QStringLiteral("Bal9");
    if (account == 12)
        return QStringLiteral("Bal10");
    if (account >= 13 && account <= 20)
        return QStringLiteral("Bal%1").arg(account - 12);
    return {};
}

// Caller n leads to the account whose pay-sheet field is Bal n: caller 3 gives account 15, for
// which balanceFieldOf gives Bal3, and caller 9 gives account 11, hence Bal9.
int accountOfCaller(int callerCode)
{
    if (callerCode >= 1 && callerCode <= 8)
        return 12 + callerCode;
    if (callerCode == 9)
        return 11;
    if (callerCode == 10)
        return 12;
    return 0;
}

// Moves the ledger from its first row to past its last, so a caller that needs a current row must
// place it again. Debits of 500 and 200 with a credit of 150 give 550; an empty ledger gives 0.
double ledgerBalance(Dataset &ledger)
{
    double debit = 0, credit = 0;
    for (ledger.first(); !ledger.eof(); ledger.next()) {
        debit += ledger.fieldByName(kDebiet).asFloat();
        credit += ledger.fieldByName(kKrediet).asFloat();
    }
    return debit - credit;
}

void copyToPaySheet(Dataset &paySheet, int account, double balance, bool setNet)
{
    paySheet.edit();
    const QString field = balanceFieldOf(account);
    if (!field.isEmpty()) {
        // The deduction column is numbered differently from the balance field: account 13 pairs
        // Bal1 with Bedrag3, account 11 pairs Bal9 with Bedrag1. With a balance of 550 and 100 in
        // Bedrag3, Bal1 becomes 450.
        const double deduction = paySheet.fieldByName(QStringLiteral("Bedrag%1").arg(account - 10)).asFloat();
        paySheet.fieldByName(field).setAsFloat(balance - deduction);
    }
    // Stands outside the account test, so an account above 20 still sets Bedrag although it has no
    // balance field.
    if (setNet)
        paySheet.fieldByName(QStringLiteral("Bedrag"))
            .setAsFloat(paySheet.fieldByName(QStringLiteral("NKleing")).asFloat());
    paySheet.post();
}

bool locateEmployeeAccount(TFormdata &dm, int account, int employee)
{
    if (!dm.Table1.locate({kNo}, {account}))
        return false;
    // The right account must be current by now, since the new row is given only Klok and Balans
    // here. The second lookup makes the employee's row current wherever the post left the table.
    if (!dm.Table18.locate({kKlok}, {employee})) {
        dm.Table18.append();
        dm.Table18.fieldByName(kKlok).setAsInteger(employee);
        dm.Table18.fieldByName(kBalans).setAsFloat(0);
        dm.Table18.post();
        dm.Table18.locate({kKlok}, {employee});
    }
    return true;
}

void recomputeRunningBalances(TFormdata &dm)
{
    Dataset &ledger = dm.Table19;
    QuietControls quiet{&ledger};
    // Declared after quiet and so destroyed before it: the transaction is over by the time bound
    // controls wake up.
    platform::db::Transaction tx(dm.payrollFolder(), {dm.Table19.tableName()});
    double sum = 0;
    for (ledger.first(); !ledger.eof(); ledger.next()) {
        // Rows of debit 100, credit 30 and debit 50 get the balances 100, 70 and 120.
        sum += ledger.fieldByName(kDebiet).asFloat() - ledger.fieldByName(kKrediet).asFloat();
        ledger.edit();
        ledger.fieldByName(kBalans).setAsFloat(sum);
        ledger.post();
    }
    tx.commit();
    ledger.first();
}

void recomputeAllBalances(TFormdata &dm, const AccountStep &step)
{
    // Declared first so that it goes last: the tables move back only after the transaction has
    // ended and the controls are enabled again.
    KeepPlaces places(dm);
    QuietControls quiet{&dm.Table1, &dm.Table18, &dm.Table19, &dm.Table16};
    platform::db::Transaction tx(dm.payrollFolder(), {dm.Table18.tableName(), dm.Table16.tableName()});
    Dataset &paySheet = dm.Table16;
    for (dm.Table1.first(); !dm.Table1.eof(); dm.Table1.next()) {
        const int account = intOf(dm.Table1, kNo);
        if (account < 11)
            continue;
        // Balance rows and pay sheet are both in employee-number order: one merge per account.
        paySheet.first();
        for (dm.Table18.first(); !dm.Table18.eof(); dm.Table18.next()) {
            const int employee = intOf(dm.Table18, kKlok);
            const double balance = ledgerBalance(dm.Table19);
            // The pay sheet only moves forward, which is why both tables must be in ascending
            // number order. With pay-sheet numbers 3, 5, 9 and balance rows 5, 7, 9, row 5 passes
            // 3 and matches, row 7 stops at 9 without a match, and row 9 matches there.
            while (!paySheet.eof() && intOf(paySheet, kNommer) < employee)
                paySheet.next();
            if (!paySheet.eof() && intOf(paySheet, kNommer) == employee)
                copyToPaySheet(paySheet, account, balance, true);
            saveBalance(dm.Table18, balance);
        }
        // An empty std::function throws when called, and the default argument is an empty one.
        if (step)
            step();
    }
    tx.commit();
}

void recomputePaySheetEmployee(TFormdata &dm, const AccountStep &step)
{
    if (dm.Table16.isEmpty())
        return;
    KeepPlaces places(dm);
    // The pay sheet is not listed because it does not move here: copyToPaySheet writes to its
    // current record, which has to remain the one `employee` was read from.
    QuietControls quiet{&dm.Table1, &dm.Table18, &dm.Table19};
    const int employee = intOf(dm.Table16, kNommer);
    platform::db::Transaction tx(dm.payrollFolder(), {dm.Table18.tableName(), dm.Table16.tableName()});
    for (dm.Table1.first(); !dm.Table1.eof(); dm.Table1.next()) {
        const int account = intOf(dm.Table1, kNo);
        if (account < 11)
            continue;
        for (dm.Table18.first(); !dm.Table18.eof(); dm.Table18.next()) {
            if (intOf(dm.Table18, kKlok) != employee)
                continue;
            const double balance = ledgerBalance(dm.Table19);
            saveBalance(dm.Table18, balance);
            copyToPaySheet(dm.Table16, account, balance, true);
        }
        if (step)
            step();
    }
    tx.commit();
}

void closeBalanceRow(TFormdata &dm)
{
    if (!dm.Table1.active() || !dm.Table18.active() || dm.Table1.isEmpty() || dm.Table18.isEmpty())
        return;
    const int account = intOf(dm.Table1, kNo);
    const int employee = intOf(dm.Table18, kKlok);
    platform::db::Transaction tx(dm.payrollFolder(), {dm.Table18.tableName(), dm.Table16.tableName()});
    const double balance = ledgerBalance(dm.Table19);
    // ledgerBalance has run the ledger past its end; this gives it a current row again.
    dm.Table19.first();
    saveBalance(dm.Table18, balance);
    // The field test spares the pay sheet a post that would change nothing when the account is
    // outside 11 to 20; the balance row itself is written for any account.
    if (dm.Table16.active() && !dm.Table16.isEmpty() && intOf(dm.Table16, kNommer) == employee &&
        !balanceFieldOf(account).isEmpty())
        copyToPaySheet(dm.Table16, account, balance, false);
    tx.commit();
}

void consolidateLedger(TFormdata &dm, const LedgerConsolidation &choice)
{
    KeepPlaces places(dm);
    QuietControls quiet{&dm.Table1, &dm.Table18, &dm.Table19};
    Dataset &ledger = dm.Table19;
    platform::db::Transaction tx(dm.payrollFolder(), {dm.Table19.tableName()});
    for (int account = choice.fromAccount; account <= choice.toAccount; ++account) {
        if (!dm.Table1.locate({kNo}, {account}))
            continue;
        for (dm.Table18.first(); !dm.Table18.eof(); dm.Table18.next()) {
            const int employee = intOf(dm.Table18, kKlok);
            if (employee < choice.fromEmployee || employee > choice.toEmployee)
                continue;
            double debit = 0, credit = 0;
            ledger.first();
            while (!ledger.eof()) {
                if (choice.upToDate && ledger.fieldByName(QStringLiteral("Datum")).asDate() > choice.date) {
                    ledger.next();
                    continue;
                }
                debit += ledger.fieldByName(kDebiet).asFloat();
                credit += ledger.fieldByName(kKrediet).asFloat();
                // Deleting brings the following row into place, so only the branch that keeps a
                // row calls next(); calling it here as well would pass over rows.
                ledger.deleteRecord();
            }
            // The sums are tested one by one, not their difference: debits of 100 against credits
            // of 100 still get a summary row. Appending after the sweep keeps the new row from
            // being swept up itself.
            if (choice.consolidate && (debit != 0 || credit != 0)) {
                ledger.append();
                ledger.fieldByName(QStringLiteral("Datum"))
                    .setAsDate(choice.upToDate ? choice.date : choice.today);
                ledger.fieldByName(QStringLiteral("Besonderhede"))
                    .setAsString(QStringLiteral("Transaksies gekonsolideer"));
                ledger.fieldByName(kDebiet).setAsFloat(debit);
                ledger.fieldByName(kKrediet).setAsFloat(credit);
                // Debits of 300 and 200 with a credit of 150 become one row of 500, 150 and 350.
                // Its net equals that of the rows it replaces, so ledgerBalance gives the same
                // result as before.
                ledger.fieldByName(kBalans).setAsFloat(debit - credit);
                ledger.fieldByName(QStringLiteral("Bygewerk")).setAsString(choice.user);
                ledger.post();
            }
        }
    }
    tx.commit();
}

} // namespace employees
