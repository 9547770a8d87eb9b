/*
 * Decides which pay-sheet and master records the screen shows and keeps Volgnr in step with them.
 * The ticked boxes go through speedFilters, which builds both conditions without touching a table;
 * applySpeedFilter then sets them and ends with renumberShown, because a changed selection needs
 * new numbers. Searching, ordering and the pay-group reset work on the same pay sheet and set its
 * index themselves, so the order they choose remains afterwards.
 */
#include "paysheet/logic/SpeedEntryFilters.h"

#include "platform/db/Dataset.h"

#include <QScopeGuard>

namespace paysheet {

namespace {

using platform::db::Dataset;
using platform::db::Filter;
using platform::db::where;

const QString kNumeries = QStringLiteral("Numeries");
const QString kBetaalGrp = QStringLiteral("BetaalGrp");

} // namespace

// Accepts an optional sign and digits, with blanks around them: " -12 " gives -12, while "", "+",
// "1.5" and "1 2" give nothing.
std::optional<int> speedWholeNumber(const QString &text)
{
    const QString t = text.trimmed();
    int digitsFrom = 0;
    if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-')))
        digitsFrom = 1;
    if (t.size() == digitsFrom)
        return std::nullopt;
    for (qsizetype i = digitsFrom; i < t.size(); ++i)
        if (t.at(i) < QLatin1Char('0') || t.at(i) > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const int n = t.toInt(&ok);
    // Digits alone are not enough: 2147483648 is one above the largest int and gives nothing.
    if (!ok)
        return std::nullopt;
    return n;
}

// Each ticked box adds one "and" condition to an initially empty filter. Pay group, Posnaam and
// Betaal go to the pay sheet alone, so on can be true while the master filter is still empty.
std::optional<SpeedFilters> speedFilters(const SpeedFilterBoxes &boxes)
{
    SpeedFilters f;
    f.on = boxes.workgroupOn || boxes.payGroupOn || boxes.genderOn || boxes.posnaamOn || boxes.betaalOn;
    if (boxes.workgroupOn) {
        f.paySheet = f.paySheet && where(QStringLiteral("Werkspan")) == boxes.workgroup;
        f.master = f.master && where(QStringLiteral("Werkspan")) == boxes.workgroup;
    }
    if (boxes.payGroupOn) {
        const std::optional<int> group = speedWholeNumber(boxes.payGroup);
        if (!group)
            return std::nullopt;
        f.paySheet = f.paySheet && where(kBetaalGrp) == *group;
    }
    if (boxes.genderOn) {
        f.paySheet = f.paySheet && where(QStringLiteral("Geslag")) == boxes.gender;
        f.master = f.master && where(QStringLiteral("Geslag")) == boxes.gender;
    }
    if (boxes.posnaamOn)
        f.paySheet = f.paySheet && where(QStringLiteral("Posnaam")) == boxes.posnaam;
    if (boxes.betaalOn)
        f.paySheet = f.paySheet && where(QStringLiteral("Betaal")) == boxes.betaal;
    return f;
}

QString invalidPayGroupText()
{
    return QStringLiteral("Ongeldige heelgetal");
}

bool isPayGroupDigit(QChar key)
{
    return key >= QLatin1Char('0') && key <= QLatin1Char('9');
}

bool applySpeedFilter(Dataset &paySheet, Dataset &master, const SpeedFilterBoxes &boxes,
                      SpeedEntryDialogue &dialogue)
{
    // Built before anything is set, so an unreadable pay group leaves the tables as they were.
    const std::optional<SpeedFilters> f = speedFilters(boxes);
    if (!f) {
        dialogue.tell(SpeedMessage::Plain, invalidPayGroupText());
        return false;
    }
    paySheet.setFilter(f->on ? f->paySheet : Filter());
    paySheet.setFiltered(f->on);
    filterMasterOnItsOwn(master, paySheet, boxes);
    renumberShown(paySheet);
    return true;
}

// The link is looked at when this is called, so after the master is attached or detached the
// filter changes only with the next call.
void filterMasterOnItsOwn(Dataset &master, const Dataset &paySheet, const SpeedFilterBoxes &boxes)
{
    // Following the pay sheet, the master shows each shown record's own employee, whatever its
    // work group or gender there.
    const bool onItsOwn = master.master() != &paySheet;
    // A reduced copy of the boxes, so that f.on below speaks for the master alone: with just
    // Betaal ticked the pay sheet is filtered and the master is not.
    SpeedFilterBoxes masterBoxes;
    masterBoxes.workgroupOn = onItsOwn && boxes.workgroupOn;
    masterBoxes.workgroup = boxes.workgroup;
    masterBoxes.genderOn = onItsOwn && boxes.genderOn;
    masterBoxes.gender = boxes.gender;
    const SpeedFilters f = *speedFilters(masterBoxes); // no pay group: always a filter
    master.setFilter(f.on ? f.master : Filter());
    master.setFiltered(f.on);
}

// Records hidden by the filter are not visited and keep their old Volgnr, so a number may occur
// twice in the whole pay sheet.
void renumberShown(Dataset &paySheet)
{
    paySheet.disableControls();
    const auto resume = qScopeGuard([&paySheet] { paySheet.enableControls(); });
    platform::db::Field &volgnr = paySheet.fieldByName(QStringLiteral("Volgnr"));
    int n = 0;
    for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
        paySheet.edit();
        volgnr.setAsInteger(++n);
        paySheet.post();
    }
    paySheet.first();
}

void orderAndRenumber(Dataset &paySheet, SpeedOrder order)
{
    // The index comes first, because renumberShown counts in whatever order is set.
    paySheet.setIndexName(order == SpeedOrder::ByNumber ? kNumeries : QStringLiteral("Alfabeties"));
    renumberShown(paySheet);
}

int neighbourPage(int page, int pageCount, bool forward)
{
    if (pageCount <= 0)
        return 0;
    // Adding pageCount before the second remainder handles the step back from page 0: with 5
    // pages, -1 % 5 is -1 in C++, and (-1 + 5) % 5 is 4. Forward from page 4 gives 0.
    return ((forward ? page + 1 : page - 1) % pageCount + pageCount) % pageCount;
}

bool searchShownByNumber(Dataset &paySheet, SpeedEntryDialogue &dialogue)
{
    // Set before the question, so the order by number stays even when the box is cancelled, which
    // searches the default 1.
    paySheet.setIndexName(kNumeries);
    const QString typed = dialogue.inputBox(QStringLiteral("SOEK VOLGENS NOMMER"),
                                            QStringLiteral("Verlangde no"), QStringLiteral("1"));
    std::optional<int> number = speedWholeNumber(typed);
    if (!number) {
        dialogue.tell(SpeedMessage::Plain, QStringLiteral("Ongeldige nommer"));
        number = 1;
    }
    return paySheet.locate({QStringLiteral("Nommer")}, {*number});
}

std::optional<int> resetPayGroup(Dataset &paySheet, SpeedEntryDialogue &dialogue)
{
    const std::optional<int> group = speedWholeNumber(dialogue.inputBox(
        QStringLiteral("Betaalgroep te reset"), QStringLiteral("Nommer"), QStringLiteral("0")));
    if (!group) {
        dialogue.tell(SpeedMessage::Plain, QStringLiteral("Ongeldige nommer"));
        return std::nullopt;
    }
    if (!dialogue.askYesNo(
            SpeedMessage::Warning,
            QStringLiteral("Verwyder die betaalgroep nommer by alle persone wat die nommer het - "
                           "ongeselekteerdes ook?")))
        return std::nullopt;
    // Taken off only after the Yes, so that the loop also reaches the records the filter hides, as
    // the warning says.
    paySheet.setFilter(Filter());
    paySheet.setFiltered(false);
    paySheet.setIndexName(kNumeries);

    paySheet.disableControls();
    const auto resume = qScopeGuard([&paySheet] { paySheet.enableControls(); });
    platform::db::Field &betaalGrp = paySheet.fieldByName(kBetaalGrp);
    int cleared = 0;
    for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
        // An empty BetaalGrp is matched as 0, so a reset of 0 also edits, posts and counts the
        // records that are already empty.
        if ((betaalGrp.isNull() ? 0 : betaalGrp.asInteger()) != *group)
            continue;
        paySheet.edit();
        betaalGrp.clear();
        paySheet.post();
        ++cleared;
    }
    paySheet.first();
    return cleared;
}

} // namespace paysheet
