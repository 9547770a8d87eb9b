/*
 * Tests whether the ledger table takes a write, and rebuilds it by filling a template copy from
 * the existing records. The rebuild works on side files in the payroll folder and replaces the
 * ledger in its last step.
 */
#include "paysheet/logic/LedgerRepair.h"

#include "platform/db/BatchMove.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"

#include <exception>

namespace paysheet {

namespace {

const QString Ledger = QStringLiteral("SKULD2.DB");
const QString DamagedCopy = QStringLiteral("SKULD3.DB");
const QString Rebuilt = QStringLiteral("SKULD2N.DB"); // the new ledger while it is filled

} // namespace

bool ledgerAcceptsWrites(const QString &payrollFolder)
{
    try {
        platform::db::Table probe(payrollFolder, QStringLiteral("Skuld2.db"));
        probe.open();
        probe.append();
        probe.post();
        probe.deleteRecord();
        probe.close();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void rebuildLedger(const QString &payrollFolder, const QString &homeFolder)
{
    using namespace platform::db;
    // Stands outside the try because nothing half-built exists yet if this copy fails.
    TableFiles::copy(payrollFolder, Ledger, payrollFolder, DamagedCopy);
    try {
        TableFiles::copy(homeFolder, Ledger, payrollFolder, Rebuilt);
        BatchMove::append(payrollFolder, DamagedCopy, payrollFolder, Rebuilt);
        TableFiles::move(payrollFolder, Rebuilt, payrollFolder, Ledger);
    } catch (...) {
        try {
            TableFiles::remove(payrollFolder, Rebuilt);
        } catch (const std::exception &) {
            // The half-built copy stays; the ledger itself is untouched.
        }
        // Rethrows the error of the rebuild, not one from the clean-up, which the inner handler
        // has already swallowed.
        throw;
    }
}

} // namespace paysheet
