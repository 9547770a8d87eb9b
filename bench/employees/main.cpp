// Recomputing every employee-account balance from the ledger and copying it into the pay sheet:
// 2,000 pay-sheet employees on 10 deduction accounts with 12 ledger rows each.

#include "employees/logic/EmployeeAccounts.h"
#include "data/logic/SharedState.h"
#include "data/logic/TableSet.h"
#include "data/logic/Unitdata.h"

#include "platform/db/TableFiles.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // These give 2,000 * 10 = 20,000 balance records and 240,000 ledger rows.
    constexpr int employees = 2000, accounts = 10, rowsPerAccount = 12;

    QTemporaryDir dir;
    const QString folder = dir.path();
    for (const char *name : {"BSTAAT", "FIRMA", "AANSTEL", "REKENING", "SKULD1", "SKULD2"})
        platform::db::TableFiles::create(folder, data::findTable(QString::fromUtf8(name))->layout);
    {
        // One unit of work over the five tables that get rows. AANSTEL is created too but stays
        // empty, so it is not named here.
        platform::db::Transaction tx(folder, {QStringLiteral("BSTAAT.DB"), QStringLiteral("FIRMA.DB"),
                                              QStringLiteral("REKENING.DB"), QStringLiteral("SKULD1.DB"),
                                              QStringLiteral("SKULD2.DB")});
        platform::db::Table firma(folder, QStringLiteral("FIRMA.DB"));
        firma.open();
        firma.append();
        firma.fieldByName(QStringLiteral("Afronding")).setAsString(QStringLiteral("01c"));
        firma.fieldByName(QStringLiteral("Afronding1")).setAsString(QStringLiteral("Na Bo"));
        firma.post();
        platform::db::Table rekening(folder, QStringLiteral("REKENING.DB"));
        rekening.open();
        // The accounts are numbered 11 to 20; the balance and ledger loops below use the same
        // range and must change with it.
        for (int no = 11; no < 11 + accounts; ++no) {
            rekening.append();
            rekening.fieldByName(QStringLiteral("No")).setAsInteger(no);
            rekening.fieldByName(QStringLiteral("Natura")).setAsInteger(1);
            rekening.post();
        }
        platform::db::Table bstaat(folder, QStringLiteral("BSTAAT.DB"));
        platform::db::Table balances(folder, QStringLiteral("SKULD1.DB"));
        platform::db::Table ledger(folder, QStringLiteral("SKULD2.DB"));
        bstaat.open();
        balances.open();
        ledger.open();
        for (int n = 1; n <= employees; ++n) {
            bstaat.append();
            bstaat.fieldByName(QStringLiteral("Nommer")).setAsInteger(n);
            bstaat.fieldByName(QStringLiteral("Hoev1")).setAsFloat(160);
            // The rate runs from 40 to 52 by employee number: n = 15 gives 42.
            bstaat.fieldByName(QStringLiteral("Tarief1")).setAsFloat(40 + n % 13);
            for (int line = 1; line <= 10; ++line)
                bstaat.fieldByName(QStringLiteral("Bedrag%1").arg(line)).setAsFloat(line * 5);
            bstaat.post();
            for (int account = 11; account < 11 + accounts; ++account) {
                // Balans is not set here, so the value checked at the end has to come from the
                // recomputation.
                balances.append();
                balances.fieldByName(QStringLiteral("Klok")).setAsInteger(n);
                balances.fieldByName(QStringLiteral("Rekening")).setAsInteger(account);
                balances.post();
                // Row 0 is a debit of 1200 on 1 March 2025, and rows 1 to 11 are credits of 50 on
                // the first of each later month, up to 1 February 2026. Each account should
                // therefore end at 1200 - 550 = 650. The expected value in the check at the end is
                // written out separately, so it has to follow any change made here.
                for (int row = 0; row < rowsPerAccount; ++row) {
                    ledger.append();
                    ledger.fieldByName(QStringLiteral("Klok")).setAsInteger(n);
                    ledger.fieldByName(QStringLiteral("Rekening")).setAsInteger(account);
                    ledger.fieldByName(QStringLiteral("Datum")).setAsDate(QDate(2025, 3, 1).addMonths(row));
                    ledger.fieldByName(row == 0 ? QStringLiteral("Debiet") : QStringLiteral("Krediet"))
                        .setAsFloat(row == 0 ? 1200 : 50);
                    ledger.post();
                }
            }
        }
        tx.commit();
    }
    // Called after the commit, when the rows in folder are complete, and before the recomputation
    // is timed.
    data::loadPayLineFlags(folder);

    TFormdata dm;
    dm.setPayrollFolder(folder);
    // The data module's tables are opened by hand before the timer starts, so the measured time is
    // that of recomputeAllBalances alone.
    for (platform::db::Table *t : {&dm.Tablemagt, &dm.Table1, &dm.Table16, &dm.Table18, &dm.Table19})
        t->open();
    QElapsedTimer timer;
    timer.start();
    employees::recomputeAllBalances(dm);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;

    // The result, so that a fast run is also a right one.
    platform::db::Table check(folder, QStringLiteral("SKULD1.DB"));
    // A table object apart from the data module's, opened after the recomputation, reads the
    // balances back.
    check.open();
    int wrong = 0;
    // Exact comparison works here because the amounts are whole numbers, which a double holds
    // without rounding. Each record that differs from 650 adds 1.
    for (check.first(); !check.eof(); check.next())
        wrong += check.fieldByName(QStringLiteral("Balans")).asFloat() == 1200 - 11 * 50 ? 0 : 1;

    std::printf("recompute-all: %d employees, %d accounts, %d ledger rows, %.2f s\n", employees, accounts,
                employees * accounts * rowsPerAccount, seconds);
    if (wrong != 0) {
        std::printf("wrong balances: %d\n", wrong);
        return 1;
    }
    // Wrong balances have already returned 1, however fast the run was. Correct ones give 0 under
    // ten seconds and 2 otherwise, so a script can tell a slow run from a wrong one.
    return seconds < 10 ? 0 : 2;
}
