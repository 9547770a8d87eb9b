#include "employees/logic/Termination.h"

#include "data/logic/Unitdata.h"

#include "platform/db/Transaction.h"

#include <algorithm>

namespace employees {

void terminateEmployee(TFormdata &dm, const TerminationChoice &choice)
{
    const int level = data::shellState.AccessLevel;
    if (level == 1 || level == 2 || level == 4)
        throw ongemagtig(QStringLiteral("Ongemagtigde operasie - te lae wagwoord"));
    if (dm.Table16.isEmpty())
        return;

    platform::db::Transaction tx(
        dm.payrollFolder(), {dm.TableOntslag.tableName(), dm.Table12.tableName(), dm.Table16.tableName()});
    platform::db::Dataset &master = dm.Table12;
    if (master.active() && !master.isEmpty() &&
        master.fieldByName(QStringLiteral("Aktief")).asString() == QStringLiteral("Aktief")) {
        platform::db::Dataset &rows = dm.TableOntslag;
        if (!rows.active())
            rows.open();
        // The row with the highest Nr, or a new one.
        int last = -1;
        for (rows.first(); !rows.eof(); rows.next())
            last = std::max(last, rows.fieldByName(QStringLiteral("Nr")).asInteger());
        if (last >= 0 && rows.locate({QStringLiteral("Nr")}, {last}))
            rows.edit();
        else
            rows.append();
        rows.fieldByName(QStringLiteral("Ontslagdatum")).setAsDate(choice.date);
        rows.fieldByName(QStringLiteral("RedeVirOntslag")).setAsString(choice.status);
        rows.fieldByName(QStringLiteral("EquityReason")).setAsString(choice.equityReason);
        rows.post();

        master.edit();
        master.fieldByName(QStringLiteral("Diensstatus")).setAsString(choice.status.left(30));
        master.fieldByName(QStringLiteral("Aktief")).setAsString(QStringLiteral("Onaktief"));
        master.fieldByName(QStringLiteral("Terminated")).setAsBoolean(true);
        master.post();
    }
    dm.Table16.deleteRecord();
    tx.commit();
}

} // namespace employees
