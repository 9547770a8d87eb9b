#pragma once

#include "platform/db/Filter.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace platform::db {
class Dataset;
}

namespace paysheet {

// The pay-sheet balance field of deduction account 11 to 20 ("Bal9", "Bal10", "Bal1" ... "Bal8");
// empty for any other account.
QString accountBalanceField(int account);

// The amounts of an entry that cancels a balance: minus the balance as a debit when that is 0 or
// more, else the balance as a credit.
struct BatchAmounts
{
    QVariant debiet; // null: empty
    QVariant krediet;
};
BatchAmounts cancellingAmounts(double balance);

// The filter panel's choices; an unset one is not ticked. A ticked work group or position may be
// empty (the employees without one).
struct BatchSelection
{
    std::optional<QString> werkspan{};
    std::optional<int> betaalGrp{};
    std::optional<QString> geslag{};
    std::optional<QString> posnaam{};
    std::optional<QString> betaal{};

    bool any() const { return werkspan || betaalGrp || geslag || posnaam || betaal; }
    platform::db::Filter filter() const; // every record when none is ticked
};

// Appends one entry of the account per record of paySheet (its order and filter) to the batch
// table: its Nommer and today's date, the amounts empty or, withBalances, cancelling the balance.
// step runs after each. The pay sheet is left on its first record. Returns the count.
int addNames(platform::db::Dataset &paySheet, platform::db::Dataset &batch, int account, const QDate &today,
             bool withBalances, const std::function<void()> &step = {});

// Posts the entries of one account of BuiteBondel.DB in the folder, first to last: an entry whose
// amounts sum to 0 is removed; any other becomes a SKULD2 row (Bygewerk the user) and changes the
// balance of the employee's pay-sheet record (found by number over the whole pay sheet; none: no
// change). Each entry is one unit of work with its ledger row and balance. Returns the number of
// ledger rows written.
int postBatch(const QString &folder, int account, const QString &user);

// True while any of the accounts 11 to 20 has entries in the batch table.
bool batchHasEntries(const QString &folder);

} // namespace paysheet
