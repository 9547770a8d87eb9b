/*
 * Fills a batch table with one row per pay-sheet record for an account, and later turns those rows
 * into ledger entries while adjusting the matching balance on the pay sheet. A debit raises the
 * balance and a credit lowers it, both in the proposed amounts and in the posting. Posting removes
 * the account's rows from the batch, so running it again writes nothing until new rows are added.
 */
#include "paysheet/logic/OutsideEnvelope.h"

#include "platform/db/Dataset.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

namespace paysheet {

namespace {

using platform::db::where;

const QString kBatch = QStringLiteral("BuiteBondel.DB");
const QString kLedger = QStringLiteral("SKULD2.DB");
const QString kPaySheet = QStringLiteral("BSTAAT.DB");

// A null amount counts as 0, so callers can add and compare without testing for it.
double amountOf(platform::db::Dataset &d, const QString &field)
{
    return d.fieldByName(field).isNull() ? 0.0 : d.fieldByName(field).asFloat();
}

// A blank may be stored as null or as empty text, so an empty value matches both.
platform::db::Filter emptyOr(const QString &field, const QString &value)
{
    if (value.isEmpty())
        return where(field).isNull() || where(field) == QString();
    return where(field) == value;
}

} // namespace

// Accounts 11 and 12 use Bal9 and Bal10, while 13 to 20 map to Bal1 to Bal8: account 15 gives
// Bal3. Other numbers give an empty name, which addNames and postBatch take as no balance to read
// or change.
QString accountBalanceField(int account)
{
    if (account == 11)
        return QStringLiteral("Bal9");
    if (account == 12)
        return QStringLiteral("Bal10");
    if (account >= 13 && account <= 20)
        return QStringLiteral("Bal%1").arg(account - 12);
    return {};
}

// A balance of 150 gives credit 150 and one of -80 gives debit 80; posting adds the debit and
// subtracts the credit, so both end at 0. The unused side is null, not zero. A balance of 0 falls
// on the debit side.
BatchAmounts cancellingAmounts(double balance)
{
    const double amount = -balance;
    if (amount >= 0)
        return {amount, QVariant()};
    return {QVariant(), balance};
}

platform::db::Filter BatchSelection::filter() const
{
    platform::db::Filter f;
    // The first condition replaces the default filter instead of being joined to it. With nothing
    // selected, the default filter is returned.
    bool first = true;
    auto add = [&](const platform::db::Filter &condition) {
        f = first ? condition : (f && condition);
        first = false;
    };
    // An unset choice adds no condition, whereas one that is set but empty asks for blank fields.
    if (werkspan)
        add(emptyOr(QStringLiteral("Werkspan"), *werkspan));
    if (betaalGrp)
        add(where(QStringLiteral("BetaalGrp")) == *betaalGrp);
    if (geslag)
        add(emptyOr(QStringLiteral("Geslag"), *geslag));
    if (posnaam)
        add(emptyOr(QStringLiteral("Posnaam"), *posnaam));
    if (betaal)
        add(emptyOr(QStringLiteral("Betaal"), *betaal));
    return f;
}

int addNames(platform::db::Dataset &paySheet, platform::db::Dataset &batch, int account, const QDate &today,
             bool withBalances, const std::function<void()> &step)
{
    const QString balanceField = accountBalanceField(account);
    int count = 0;
    for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
        // Rows already in the batch are not looked for here, so a repeated run tries to add every
        // employee again.
        batch.append();
        batch.fieldByName(QStringLiteral("RekeningNo")).setAsInteger(account);
        batch.fieldByName(QStringLiteral("Nommer"))
            .setValue(paySheet.fieldByName(QStringLiteral("Nommer")).value());
        batch.fieldByName(QStringLiteral("Datum")).setAsDate(today);
        // Otherwise both amounts are left unset in the new row.
        if (withBalances && !balanceField.isEmpty()) {
            const BatchAmounts a = cancellingAmounts(amountOf(paySheet, balanceField));
            batch.fieldByName(QStringLiteral("Debiet")).setValue(a.debiet);
            batch.fieldByName(QStringLiteral("Krediet")).setValue(a.krediet);
        }
        batch.post();
        ++count;
        if (step)
            step();
    }
    paySheet.first();
    return count;
}

int postBatch(const QString &folder, int account, const QString &user)
{
    using platform::db::Table;
    const QString balanceField = accountBalanceField(account);
    Table batch(folder, kBatch);
    batch.setIndexName(QStringLiteral("RekeningNo"));
    batch.open();
    // Limits the loop to this account, so rows of other accounts stay in the batch.
    batch.setRange({account}, {account});
    Table ledger(folder, kLedger);
    ledger.open();
    Table paySheet(folder, kPaySheet);
    paySheet.setIndexName(QStringLiteral("Numeries"));
    paySheet.open();
    int written = 0;
    // Each pass deletes the row it handled, so going back to first() reaches the next one; a row
    // left in place would be handled again without end.
    for (batch.first(); !batch.eof(); batch.first()) {
        // One transaction per row ties the ledger entry, the new balance and the deletion
        // together. When a later row throws, the rows committed before it stay posted and are gone
        // from the batch.
        platform::db::Transaction tx(folder, {kLedger, kPaySheet, kBatch});
        const double debiet = amountOf(batch, QStringLiteral("Debiet"));
        const double krediet = amountOf(batch, QStringLiteral("Krediet"));
        // A row whose amounts add up to 0 writes no ledger entry but is still deleted below.
        if (debiet + krediet != 0) {
            ledger.append();
            ledger.fieldByName(QStringLiteral("Rekening")).setAsInteger(account);
            ledger.fieldByName(QStringLiteral("Klok"))
                .setValue(batch.fieldByName(QStringLiteral("Nommer")).value());
            ledger.fieldByName(QStringLiteral("Datum"))
                .setValue(batch.fieldByName(QStringLiteral("Datum")).value());
            ledger.fieldByName(QStringLiteral("Verw"))
                .setValue(batch.fieldByName(QStringLiteral("Verw")).value());
            ledger.fieldByName(QStringLiteral("Besonderhede"))
                .setValue(batch.fieldByName(QStringLiteral("Beskrywing")).value());
            if (debiet != 0)
                ledger.fieldByName(QStringLiteral("Debiet")).setAsFloat(debiet);
            if (krediet != 0)
                ledger.fieldByName(QStringLiteral("Krediet")).setAsFloat(krediet);
            ledger.fieldByName(QStringLiteral("Bygewerk")).setAsString(user);
            ledger.post();
            ++written;
            const QVariant nommer = batch.fieldByName(QStringLiteral("Nommer")).value();
            // The ledger entry stands even when the account has no balance field, the row has no
            // number or the pay sheet has no such employee; then no balance changes.
            if (!balanceField.isEmpty() && !nommer.isNull() && paySheet.findKey({nommer})) {
                paySheet.edit();
                // A balance of 200 with debit 50 and no credit becomes 250.
                paySheet.fieldByName(balanceField)
                    .setAsFloat(amountOf(paySheet, balanceField) + debiet - krediet);
                paySheet.post();
            }
        }
        batch.deleteRecord();
        tx.commit();
    }
    return written;
}

bool batchHasEntries(const QString &folder)
{
    platform::db::Table batch(folder, kBatch);
    batch.setIndexName(QStringLiteral("RekeningNo"));
    batch.open();
    // Covers accounts 11 to 20, the numbers that have a balance field; eof straight after first()
    // means that none of them has a row.
    batch.setRange({11}, {20});
    batch.first();
    return !batch.eof();
}

} // namespace paysheet
