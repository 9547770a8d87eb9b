#pragma once

// The "Leave" page of the speed-entry screen: the leave taken in the period, or the opening leave
// balances, of the paid records shown posted into the leave file (LEAVE), and the page's reset.
//
//   paysheet::LeavePosting mode{.openingBalances = box1, .customDates = box2, .begin = b, .end = e};
//   paysheet::postLeave(*Formdata, mode, boxes, dialogue);

#include "paysheet/logic/SpeedEntryDialogue.h"
#include "paysheet/logic/SpeedEntryFilters.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class TFormdata;

namespace platform::db {
class Dataset;
}

namespace paysheet {

struct LeavePosting
{
    bool openingBalances = false; // "Post opening balances"
    bool customDates = false;     // "Don't use pay period Dates": the two dates below
    QDate begin{}, end{};         // "Begin" and "End"
};

// The "Leave" page's grid by the state of "Post opening balances": the fields shown, in order,
// and the title and width of the Verlofink column (shown only with the opening balances).
struct LeavePageColumns
{
    QStringList shown{};
    QString verlofinkTitle{};
    int verlofinkWidth = 0;
};
LeavePageColumns leavePageColumns(bool openingBalances);

// The question of the mode ("Post opening balances with coustom dates?" ...).
QString leavePostingQuestion(const LeavePosting &mode);

// "Post to Leave File": the mode's question (No ends, nothing said); then one LEAVE row for every
// record shown (Table16) whose Betaal is exactly "Betaal", with the record's own Nommer as KlokNr,
// the period dates of FIRMA (Tablemagt) or the mode's dates, and the leave taken (Inkrement 0,
// BV, OV, SV, MV, ASV from Afwesig, VerlofRede from Opmerking) or the opening balance (Inkrement
// from Verlofink, the rest 0, VerlofRede "Opening Balance"); an empty value is 0. Opening balances
// then clear Afwesig, BV, OV, SV, MV, Opmerking and Verlofink (empty) of the records that got a
// row, and untick "Betaal" in boxes, rebuilding the filter when it was ticked; the records of
// another pay status keep what was typed. Back on the first record, "Done". Returns the number of
// rows written, or nothing after No. A table error propagates; the rows before it stay.
std::optional<int> postLeave(TFormdata &dm, const LeavePosting &mode, SpeedFilterBoxes &boxes,
                             SpeedEntryDialogue &dialogue);

// "Reset page": "Reset leave ?"; on Yes BV, OV, SV, MV, Afwesig, Opmerking and Verlofink of every
// record shown are emptied (Verlofbal kept), each record posted; back on the first record. False
// after No.
bool resetLeavePage(platform::db::Dataset &paySheet, SpeedEntryDialogue &dialogue);

} // namespace paysheet
