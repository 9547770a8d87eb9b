#pragma once

// The speed-entry screen's filter panel and its search keys: which pay-sheet records (BSTAAT,
// Table16) and which employee master records (AANSTEL, Table12) the screen shows, their display
// numbers, the search by number and the reset of one pay group.
//
//   paysheet::SpeedFilterBoxes boxes{.workgroupOn = true, .workgroup = u"A"_s};
//   paysheet::applySpeedFilter(dm.Table16, dm.Table12, boxes, dialogue); // on every click

#include "paysheet/logic/SpeedEntryDialogue.h"

#include "platform/db/Filter.h"

#include <QChar>
#include <QString>

#include <optional>

namespace platform::db {
class Dataset;
}

namespace paysheet {

// The five check boxes of "Filters" with their values as shown.
struct SpeedFilterBoxes
{
    bool workgroupOn = false;
    QString workgroup{}; // Werkspan
    bool payGroupOn = false;
    QString payGroup{}; // BetaalGrp, as typed
    bool genderOn = false;
    QString gender{}; // Geslag: "Manlik" or "Vroulik"
    bool posnaamOn = false;
    QString posnaam{};
    bool betaalOn = false;
    QString betaal{}; // "Betaal" or "Betaal nie"
};

struct SpeedFilters
{
    bool on = false;                 // at least one box ticked
    platform::db::Filter paySheet{}; // the ticked conditions, joined by "and" in the boxes' order
    platform::db::Filter master{};   // "Workgroup" and "Gender" alone; every record when neither
};

// The filter of the employee master (AANSTEL), which only the piece-work page shows on its own:
// "Workgroup" and "Gender" of the boxes while the master does not follow the pay sheet, and no
// filter while it does (the pay sheet's filter alone selects the records shown, and each one's
// master record is its own employee's).
void filterMasterOnItsOwn(platform::db::Dataset &master, const platform::db::Dataset &paySheet,
                          const SpeedFilterBoxes &boxes);

// The filters of the boxes; nothing when "Pay group" is ticked with a text that is not a whole
// number (an empty text included).
std::optional<SpeedFilters> speedFilters(const SpeedFilterBoxes &boxes);

// "Ongeldige heelgetal": a pay group that is no whole number, and every key typed into the pay-group
// box that is not a digit 0 to 9.
QString invalidPayGroupText();
bool isPayGroupDigit(QChar key);

// Sets the filters of the boxes on the pay sheet and, by filterMasterOnItsOwn, the master (both
// off when no box is ticked) and numbers the records shown. A pay group that is no whole number tells
// invalidPayGroupText() and leaves both filters and the numbers as they were; false then.
bool applySpeedFilter(platform::db::Dataset &paySheet, platform::db::Dataset &master,
                      const SpeedFilterBoxes &boxes, SpeedEntryDialogue &dialogue);

// Volgnr := 1, 2, 3 ... over the records shown in the current order, each edited and posted, with
// the data-aware controls suspended (resumed also when a record fails); back on the first record.
void renumberShown(platform::db::Dataset &paySheet);

enum class SpeedOrder
{
    ByNumber, // F3: index "Numeries"
    ByName,   // F4: index "Alfabeties"
};

// F3 and F4: the order set, then renumberShown.
void orderAndRenumber(platform::db::Dataset &paySheet, SpeedOrder order);

// F5 and F6: the page before or after page on a screen of pageCount pages, wrapping at the ends.
int neighbourPage(int page, int pageCount, bool forward);

// The whole number of a text as the search and the pay-group reset read it; nothing otherwise.
std::optional<int> speedWholeNumber(const QString &text);

// F7: index "Numeries" (no renumbering), "SOEK VOLGENS NOMMER" asked; a text that is not a whole
// number tells "Ongeldige nommer" and searches 1. The record of that Nommer among those shown
// becomes current; without one the current record stays. True when one was found.
bool searchShownByNumber(platform::db::Dataset &paySheet, SpeedEntryDialogue &dialogue);

// "Reset 'n Betaalgroep": the number asked ("Ongeldige nommer" ends), the warning; then the pay
// sheet's filter off (the boxes keep their state, the screen's next filter click applies them
// again), index "Numeries", and every record whose BetaalGrp is that number (an empty one is 0)
// gets an empty BetaalGrp, posted one by one with the controls suspended; back on the first record.
// Returns the number of records cleared, or nothing when the command ended before any change.
std::optional<int> resetPayGroup(platform::db::Dataset &paySheet, SpeedEntryDialogue &dialogue);

} // namespace paysheet
