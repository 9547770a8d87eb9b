/*
 * Ends the service of the pay sheet's current employee: a termination row is written, the master
 * is marked inactive and the pay-sheet record is deleted, all in one transaction.
 */
#include "employees/logic/Termination.h"

#include "data/logic/TerminationRow.h"
#include "data/logic/Unitdata.h"

#include "platform/db/Transaction.h"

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
    // An employee who is no longer "Aktief" gets no further termination row, yet the pay-sheet
    // record is still removed.
    if (master.active() && !master.isEmpty() &&
        master.fieldByName(QStringLiteral("Aktief")).asString() == QStringLiteral("Aktief")) {
        if (!dm.TableOntslag.active())
            dm.TableOntslag.open();
        data::postTerminationRow(dm.TableOntslag, master.fieldByName(QStringLiteral("Nommer")).value(),
                                 choice.date, choice.status, choice.equityReason);

        master.edit();
        master.fieldByName(QStringLiteral("Diensstatus")).setAsString(choice.status.left(30));
        master.fieldByName(QStringLiteral("Aktief")).setAsString(QStringLiteral("Onaktief"));
        master.fieldByName(QStringLiteral("Terminated")).setAsBoolean(true);
        master.post();
    }
    // Comes last because the master follows the pay sheet: deleting earlier would move Table12 off
    // this employee before it was marked.
    dm.Table16.deleteRecord();
    tx.commit();
}

} // namespace employees
