/*
 * Turns a key press into the next box of the entry grid, and moves the pay sheet to a searched
 * employee. The grid part is pure calculation on column and row. Both searches first switch the
 * pay sheet to the same index, then either look the number up by key or scan the names one by one.
 */
#include "paysheet/logic/LineEntry.h"

#include "platform/db/Dataset.h"

#include <QScopeGuard>

namespace paysheet {

namespace {

// Row 1 wraps to row 10, so moving up stays inside the grid.
int before(int row)
{
    return row == 1 ? 10 : row - 1;
}

int after(int row)
{
    return row == 10 ? 1 : row + 1;
}

// Row r + 1 of the column, or the first row of the next column after row 10.
EntryBox onward(EntryColumn column, int row, EntryColumn wrapColumn)
{
    return row == 10 ? EntryBox{wrapColumn, 1} : EntryBox{column, row + 1};
}

const QString kNumeries = QStringLiteral("Numeries");
const QString kNommer = QStringLiteral("Nommer");

} // namespace

// Enter differs from Right: it runs through the earnings line by line, then the deductions. From
// Tariff 3 it goes to Quantity 4, from Tariff 10 to Deduction 1, and from Deduction 10 back to
// Quantity 1. Left and Right change the row at the outer columns, so Left from Quantity 1 lands on
// Deduction 10.
EntryBox entryTarget(EntryBox from, EntryKey key)
{
    const int r = from.row;
    using C = EntryColumn;
    switch (from.column) {
    case C::Quantity:
        switch (key) {
        case EntryKey::Left:
            return {C::Deduction, before(r)};
        case EntryKey::Up:
            return {C::Quantity, before(r)};
        case EntryKey::Right:
        case EntryKey::Enter:
            return {C::Tariff, r};
        case EntryKey::Down:
            return {C::Quantity, after(r)};
        }
        break;
    case C::Tariff:
        switch (key) {
        case EntryKey::Left:
            return {C::Quantity, r};
        case EntryKey::Up:
            return {C::Tariff, before(r)};
        case EntryKey::Right:
            return {C::Deduction, r};
        case EntryKey::Down:
            return {C::Tariff, after(r)};
        case EntryKey::Enter:
            return onward(C::Quantity, r, C::Deduction);
        }
        break;
    case C::Deduction:
        switch (key) {
        case EntryKey::Left:
            return {C::Tariff, r};
        case EntryKey::Up:
            return {C::Deduction, before(r)};
        case EntryKey::Right:
            return {C::Quantity, after(r)};
        case EntryKey::Down:
            return onward(C::Deduction, r, C::Deduction);
        case EntryKey::Enter:
            return onward(C::Deduction, r, C::Quantity);
        }
        break;
    }
    return from;
}

std::optional<int> searchNumber(const QString &text)
{
    bool ok = false;
    // ok turns false for text such as "12a" and for numbers beyond the range of int.
    const int number = text.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

void searchPaySheetByNumber(platform::db::Dataset &sheet, const QString &text)
{
    sheet.setIndexName(kNumeries);
    if (const std::optional<int> number = searchNumber(text))
        sheet.findKey({*number});
}

void searchPaySheetByName(platform::db::Dataset &sheet, const QString &text)
{
    sheet.setIndexName(kNumeries);
    {
        sheet.disableControls();
        // Resumes the display at the end of this block, before the refresh below, even when the
        // scan throws.
        const auto resume = qScopeGuard([&sheet] { sheet.enableControls(); });
        // The scan moves the cursor, so the employee number is kept to find the way back; an empty
        // sheet has none.
        const QVariant remembered = sheet.isEmpty() ? QVariant() : sheet.fieldByName(kNommer).value();
        const QString wanted = text.toUpper();
        bool found = false;
        if (!wanted.isEmpty())
            for (sheet.first(); !sheet.eof(); sheet.next())
                if (sheet.fieldByName(QStringLiteral("Naam")).asString().toUpper().contains(wanted)) {
                    found = true;
                    break;
                }
        if (!found && remembered.isValid())
            sheet.locate({kNommer}, {remembered});
    }
    sheet.refresh();
}

} // namespace paysheet
