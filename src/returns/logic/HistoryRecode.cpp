/*
 * Copies three fields of the account setup onto posted history rows. payLineCodes reads them into
 * a map keyed by account number, and recodeHistory then runs one update per map entry inside a
 * single transaction.
 */
#include "returns/logic/HistoryRecode.h"

#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

namespace returns {

using platform::db::where;

std::map<int, AccountCodes> payLineCodes(platform::db::Dataset &accounts)
{
    std::map<int, AccountCodes> codes;
    for (int account = 1; account <= 20; ++account) {
        if (!accounts.locate({QStringLiteral("No")}, {account}))
            continue;
        codes[account] = {accounts.fieldByName(QStringLiteral("Kode")).value(),
                          accounts.fieldByName(QStringLiteral("Klaringno")).value(),
                          accounts.fieldByName(QStringLiteral("Indikator")).value()};
    }
    return codes;
}

int recodeHistory(platform::db::Table &history, const std::map<int, AccountCodes> &codes,
                  const std::function<void(int rowsDone)> &progress)
{
    // The commit follows the last update, so an exception from an update or from the progress
    // callback skips it.
    platform::db::Transaction unit(history.databaseName(), {history.tableName()});
    int done = 0;
    for (const auto &[account, code] : codes) {
        // The count runs across accounts: updates of 5 and then 3 rows report 5, then 8.
        done += history.updateWhere(where(QStringLiteral("Rekening")) == account,
                                    {{QStringLiteral("Kode"), code.kode},
                                     {QStringLiteral("Klaringno"), code.klaringno},
                                     {QStringLiteral("Ind"), code.indikator}});
        if (progress)
            progress(done);
    }
    unit.commit();
    return done;
}

} // namespace returns
