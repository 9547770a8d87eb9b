#pragma once

// "Multi ontslag" on the page "Pay groups and multi dismissal": every employee marked in the page's
// grid is terminated, made inactive and taken off the pay sheet.

#include "paysheet/logic/SpeedEntryDialogue.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class TFormdata;

namespace paysheet {

// "Nuwe diensstatus vir elektroniese WVF deklarasie": "02 = Oorlede" to "14 = Besigheid gesluit".
QStringList dismissalStatuses();
// "Equity dismissal reason": "Resignation" to "Other".
QStringList equityReasons();

struct DismissalChoice
{
    QDate date{};           // "Ontslag datum"
    QString status{};       // the status chosen, empty when none
    QString equityReason{}; // the reason chosen, empty when none
};

enum class DismissalOutcome
{
    Refused,       // the access level may not delete pay-sheet records; nothing asked or written
    Declined,      // No to a warning
    NothingMarked, // both warnings answered Yes, no row marked
    Dismissed,
};

// At access levels 1, 2 and 4 "Ongemagtigde operasie - te lae wagwoord" and nothing else. Then
// the two warnings; then, per marked employee number in the order given, when the pay sheet
// (Table16) shows that record, one unit of work over ONTSLAG, AANSTEL and BSTAAT: an "Aktief"
// master record gets the choice in its last termination row (the highest Nr; a new one when there
// is none) and Diensstatus := the status, Aktief := "Onaktief"; the pay-sheet record is deleted
// in any case. No closing message. A table error rolls that employee back and propagates; the
// employees before it stay dismissed.
DismissalOutcome dismissMarked(TFormdata &dm, const QList<int> &marked, const DismissalChoice &choice,
                               SpeedEntryDialogue &dialogue);

} // namespace paysheet
