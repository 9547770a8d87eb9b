#pragma once

#include <QString>

namespace paysheet {

// The self-test of the employee-account ledger SKULD2 of a payroll folder: through a table object
// of its own, an empty row appended, posted and deleted. False when any step fails (the file cannot
// be opened, read or written).
bool ledgerAcceptsWrites(const QString &payrollFolder);

// Rebuilds SKULD2 from its own records: the damaged table copied to SKULD3, a fresh table from the
// home folder's template filled with every record of SKULD3 beside the ledger, and put in its place
// only when complete. On an error SKULD2 is as it was (SKULD3 beside it when that copy was made)
// and the error is thrown. Every table object on SKULD2 must be closed.
void rebuildLedger(const QString &payrollFolder, const QString &homeFolder);

} // namespace paysheet
