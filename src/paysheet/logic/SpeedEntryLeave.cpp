/*
 * Moves the leave figures typed on the pay sheet into the leave file, as opening balances or as
 * leave for a period, and clears them on request. postLeave asks, settles the two dates, appends
 * one leave row per shown record to be paid, and in the opening-balance mode then clears the
 * fields it has used. resetLeavePage clears the same fields without writing to the leave file.
 * Both clear through clearLeaveFields, so one list of names governs them.
 */
#include "paysheet/logic/SpeedEntryLeave.h"

#include "data/logic/Unitdata.h"

#include "platform/db/Table.h"

#include <QScopeGuard>
#include <QSet>

namespace paysheet {

namespace {

using platform::db::Dataset;

const QString kBetaal = QStringLiteral("Betaal");
// All the leave entries of a pay-sheet record. leavePageColumns offers Verlofink in the
// opening-balance mode and the other six in the normal mode; clearing takes all seven in either
// case.
const char *const kLeaveFields[] = {"BV", "OV", "SV", "MV", "Afwesig", "Opmerking", "Verlofink"};

double orZero(Dataset &d, const char *field)
{
    return d.fieldByName(QString::fromUtf8(field)).asFloat();
}

// Works on the current record, which the caller must have put into edit mode; posting is also left
// to the caller.
void clearLeaveFields(Dataset &paySheet)
{
    for (const char *f : kLeaveFields)
        paySheet.fieldByName(QString::fromUtf8(f)).clear();
}

} // namespace

LeavePageColumns leavePageColumns(bool openingBalances)
{
    if (openingBalances)
        return {{QStringLiteral("Nommer"), QStringLiteral("Naam"), QStringLiteral("Verlofink")},
                QStringLiteral("Opening Balance"),
                100};
    return {{QStringLiteral("Nommer"), QStringLiteral("Naam"), QStringLiteral("Afwesig"),
             QStringLiteral("BV"), QStringLiteral("OV"), QStringLiteral("SV"), QStringLiteral("MV"),
             QStringLiteral("Opmerking"), QStringLiteral("Verlofbal")},
            QStringLiteral("Inc"),
            64};
}

QString leavePostingQuestion(const LeavePosting &mode)
{
    if (mode.openingBalances)
        return mode.customDates ? QStringLiteral("Post opening balances with coustom dates?")
                                : QStringLiteral("Post opening balances with Pay Period dates?");
    return mode.customDates ? QStringLiteral("Post values to Leave File with coustom dates?")
                            : QStringLiteral("Post values to Leave File with Pay Period dates?");
}

std::optional<int> postLeave(TFormdata &dm, const LeavePosting &mode, SpeedFilterBoxes &boxes,
                             SpeedEntryDialogue &dialogue)
{
    if (!dialogue.askYesNo(SpeedMessage::Confirmation, leavePostingQuestion(mode)))
        return std::nullopt;

    QDate begin = mode.begin, end = mode.end;
    // Without custom dates, those in mode are ignored and the pay period is read from the first
    // record of Tablemagt, which is opened if need be.
    if (!mode.customDates) {
        if (!dm.Tablemagt.active())
            dm.Tablemagt.open();
        dm.Tablemagt.first();
        begin = dm.Tablemagt.fieldByName(QStringLiteral("BPerDatum")).asDate();
        end = dm.Tablemagt.fieldByName(QStringLiteral("EPerDatum")).asDate();
    }

    Dataset &paySheet = dm.Table16;
    // A cursor of its own on the file of Table34, so the appends do not move the screen's table;
    // refreshLeave brings the new rows into view.
    platform::db::Table leave(dm.payrollFolder(), dm.Table34.tableName());
    leave.open();
    // The numbers that got a leave row. The clearing pass below goes by these, and as a set it
    // holds a number once however many rows were written for it.
    QSet<int> written;
    const auto refreshLeave = [&dm] {
        if (dm.Table34.active() && !dm.Table34.isEditing())
            dm.Table34.refresh();
    };
    {
        // The inner block ends the guard's life before any pay-sheet field is cleared; it also
        // runs when a row fails, so the rows already posted are shown.
        const auto reread = qScopeGuard(refreshLeave);
        for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
            if (paySheet.fieldByName(kBetaal).asString() != kBetaal)
                continue;
            const int nommer = paySheet.fieldByName(QStringLiteral("Nommer")).asInteger();
            leave.append();
            leave.fieldByName(QStringLiteral("KlokNr")).setAsInteger(nommer);
            leave.fieldByName(QStringLiteral("BDatum")).setAsDate(begin);
            leave.fieldByName(QStringLiteral("EDatum")).setAsDate(end);
            const bool opening = mode.openingBalances;
            // The mode decides which side is filled: an opening balance with Verlofink 12 gives
            // Inkrement 12 and zeros in BV, OV, SV, MV and ASV, while a normal posting with BV 2
            // gives BV 2 and Inkrement 0.
            leave.fieldByName(QStringLiteral("Inkrement"))
                .setAsFloat(opening ? orZero(paySheet, "Verlofink") : 0);
            for (const char *f : {"BV", "OV", "SV", "MV"})
                leave.fieldByName(QString::fromUtf8(f)).setAsFloat(opening ? 0 : orZero(paySheet, f));
            leave.fieldByName(QStringLiteral("ASV")).setAsFloat(opening ? 0 : orZero(paySheet, "Afwesig"));
            leave.fieldByName(QStringLiteral("VerlofRede"))
                .setAsString(opening ? QStringLiteral("Opening Balance")
                                     : paySheet.fieldByName(QStringLiteral("Opmerking")).asString());
            leave.post();
            written.insert(nommer);
        }
    }

    if (mode.openingBalances) {
        for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
            if (!written.contains(paySheet.fieldByName(QStringLiteral("Nommer")).asInteger()))
                continue;
            paySheet.edit();
            clearLeaveFields(paySheet);
        }
        if (paySheet.isEditing())
            paySheet.post();
        paySheet.first();
        // The caller's own Betaal box is unticked, and this must come before applySpeedFilter,
        // which reads the boxes to show the other records again and renumber them. If it was not
        // ticked, the filter and the numbers stay.
        const bool wasTicked = boxes.betaalOn;
        boxes.betaalOn = false;
        if (wasTicked)
            applySpeedFilter(paySheet, dm.Table12, boxes, dialogue);
    } else {
        // A normal posting leaves the typed figures on the pay sheet; resetLeavePage is the
        // command that clears them.
        paySheet.first();
    }
    dialogue.tell(SpeedMessage::Plain, QStringLiteral("Done"));
    return int(written.size());
}

bool resetLeavePage(Dataset &paySheet, SpeedEntryDialogue &dialogue)
{
    if (!dialogue.askYesNo(SpeedMessage::Confirmation, QStringLiteral("Reset leave ?")))
        return false;
    // Takes every record shown whatever its Betaal, unlike postLeave, which skips those not marked
    // "Betaal".
    for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
        paySheet.edit();
        clearLeaveFields(paySheet);
        paySheet.post();
    }
    paySheet.first();
    return true;
}

} // namespace paysheet
