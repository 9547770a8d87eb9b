/*
 * Ends the service of marked employees: a termination row and the master record are written, and
 * the pay-sheet record is deleted. dismissMarked checks the access level, asks twice, then takes
 * the numbers one at a time. For each it finds the pay-sheet record, opens a transaction, lets
 * terminate write the other two tables and deletes the record before the commit. Since terminate
 * works through tables of its own, the screen's Table12 and TableOntslag are reread at the end.
 */
#include "paysheet/logic/SpeedEntryDismissal.h"

#include "data/logic/TerminationRow.h"
#include "data/logic/Unitdata.h"

#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QScopeGuard>

namespace paysheet {

namespace {

using platform::db::Table;

const QString kNommer = QStringLiteral("Nommer");

// The employee's master record and termination rows, when the master is active.
void terminate(TFormdata &dm, int nommer, const DismissalChoice &choice)
{
    // A separate cursor on the file of Table12, so the search and the edit here do not move the
    // screen's own table.
    Table master(dm.payrollFolder(), dm.Table12.tableName());
    master.setIndexName(QStringLiteral("Snumeries"));
    master.open();
    // With no master record, or an Aktief other than "Aktief", nothing is written here, so an
    // earlier termination is not overwritten; the caller still deletes the pay-sheet record.
    if (!master.findKey({nommer}) ||
        master.fieldByName(QStringLiteral("Aktief")).asString() != QStringLiteral("Aktief"))
        return;

    Table rows(dm.payrollFolder(), dm.TableOntslag.tableName());
    rows.setIndexName(kNommer);
    rows.open();
    rows.setRange({nommer}, {nommer});
    data::postTerminationRow(rows, nommer, choice.date, choice.status, choice.equityReason);

    master.edit();
    // Cut to 30 characters; the longest text of dismissalStatuses, "09 = Kraam /
    // aannemingsverlof", has 29, so the list passes whole.
    master.fieldByName(QStringLiteral("Diensstatus")).setAsString(choice.status.left(30));
    master.fieldByName(QStringLiteral("Aktief")).setAsString(QStringLiteral("Onaktief"));
    master.post();
}

} // namespace

QStringList dismissalStatuses()
{
    return {QStringLiteral("02 = Oorlede"),
            QStringLiteral("03 = Afgetree"),
            QStringLiteral("04 = Ontslaan"),
            QStringLiteral("05 = Kontrak verstryk"),
            QStringLiteral("06 = Bedank"),
            QStringLiteral("07 = Konstruktief ontslaan"),
            QStringLiteral("08 = Werkgewer insolvent"),
            QStringLiteral("09 = Kraam / aannemingsverlof"),
            QStringLiteral("10 = Siekte verlof"),
            QStringLiteral("11 = Afgedank"),
            QStringLiteral("12 = Oorgeplaas na ander tak"),
            QStringLiteral("13 = Dros / verdwyn"),
            QStringLiteral("14 = Besigheid gesluit")};
}

QStringList equityReasons()
{
    return data::equityDismissalReasons();
}

DismissalOutcome dismissMarked(TFormdata &dm, const QList<int> &marked, const DismissalChoice &choice,
                               SpeedEntryDialogue &dialogue)
{
    const int level = data::shellState.AccessLevel;
    if (level == 1 || level == 2 || level == 4) {
        dialogue.tell(SpeedMessage::Error, QStringLiteral("Ongemagtigde operasie - te lae wagwoord"));
        return DismissalOutcome::Refused;
    }
    if (!dialogue.askYesNo(SpeedMessage::Warning,
                           QStringLiteral("Gemerkte persone word ontslaan - is u seker? . Die persone se "
                                          "betaall\u00EAers word verwyder en op onaktief gestel. Die "
                                          "ontslagdatum sal geag word as vandag se datum maar kan geredigeer "
                                          "word.")))
        return DismissalOutcome::Declined;
    if (!dialogue.askYesNo(
            SpeedMessage::Warning,
            QStringLiteral("LAASTE WAARSKUWING : Gemerkte persone word ontslaan - is u seker? . ")))
        return DismissalOutcome::Declined;
    // Tested after both questions, so an empty list is reported only once the user has answered
    // Yes twice.
    if (marked.isEmpty())
        return DismissalOutcome::NothingMarked;

    // Runs on every way out from here, also when an employee fails. A table that is closed or
    // being edited is left alone.
    const auto reread = qScopeGuard([&dm] {
        for (Table *t : {&dm.Table12, &dm.TableOntslag})
            if (t->active() && !t->isEditing())
                t->refresh();
    });
    platform::db::Dataset &paySheet = dm.Table16;
    for (const int nommer : marked) {
        // locate also makes the record current, and deleteRecord below relies on that; a number
        // not shown is passed over before a transaction is opened.
        if (!paySheet.locate({kNommer}, {nommer}))
            continue;
        platform::db::Transaction tx(dm.payrollFolder(), {dm.TableOntslag.tableName(), dm.Table12.tableName(),
                                                          dm.Table16.tableName()});
        terminate(dm, nommer, choice);
        paySheet.deleteRecord();
        tx.commit();
    }
    return DismissalOutcome::Dismissed;
}

} // namespace paysheet
