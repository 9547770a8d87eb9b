#include "data/logic/TerminationRow.h"

#include "platform/db/Dataset.h"

#include <algorithm>

namespace data {

QStringList equityDismissalReasons()
{
    return {QStringLiteral("Resignation"),
            QStringLiteral("Non-renewal of contract"),
            QStringLiteral("Operational requirement"),
            QStringLiteral("Misconduct"),
            QStringLiteral("Incapacity"),
            QStringLiteral("Other")};
}

void postTerminationRow(platform::db::Dataset &rows, const QVariant &nommer, const QDate &date,
                        const QString &status, const QString &equityReason)
{
    int last = -1;
    for (rows.first(); !rows.eof(); rows.next())
        last = std::max(last, rows.fieldByName(QStringLiteral("Nr")).asInteger());
    if (last >= 0 && rows.locate({QStringLiteral("Nr")}, {last})) {
        rows.edit();
    } else {
        rows.append();
        rows.fieldByName(QStringLiteral("Nommer")).setValue(nommer);
    }
    rows.fieldByName(QStringLiteral("Ontslagdatum")).setAsDate(date);
    rows.fieldByName(QStringLiteral("RedeVirOntslag")).setAsString(status);
    rows.fieldByName(QStringLiteral("EquityReason")).setAsString(equityReason);
    rows.post();
}

} // namespace data
