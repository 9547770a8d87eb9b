#pragma once

// The termination row (ONTSLAG) that a dismissal writes, shared by the employee's own termination
// and the speed entry's multi dismissal.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform::db {
class Dataset;
}

namespace data {

// The list "Equity dismissal reason": "Resignation" to "Other".
QStringList equityDismissalReasons();

// Of the termination rows that rows shows (one employee's), the last one (the highest Nr) is edited,
// or a new row is appended with Nommer := nommer when there is none; Ontslagdatum := date,
// RedeVirOntslag := status and EquityReason := equityReason; posted.
void postTerminationRow(platform::db::Dataset &rows, const QVariant &nommer, const QDate &date,
                        const QString &status, const QString &equityReason);

} // namespace data
