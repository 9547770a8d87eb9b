#pragma once

// What the pay sheet's line entry does without a window: the key moves of the 3 x 10 entry grid
// and the two employee searches.

#include <QString>

#include <optional>

namespace platform::db {
class Dataset;
}

namespace paysheet {

// The columns of the entry grid: earning quantities, earning tariffs, deduction amounts.
enum class EntryColumn
{
    Quantity,
    Tariff,
    Deduction,
};

// One box of the grid; row 1 to 10 holds earning line and deduction line of that number.
struct EntryBox
{
    EntryColumn column = EntryColumn::Quantity;
    int row = 1;
    friend bool operator==(const EntryBox &, const EntryBox &) = default;
};

enum class EntryKey
{
    Left,
    Up,
    Right,
    Down,
    Enter,
};

// The box that the key moves the focus to, wrapping around at the ends of the grid.
EntryBox entryTarget(EntryBox from, EntryKey key);

// The employee number of a search text that is a whole integer, else nothing.
std::optional<int> searchNumber(const QString &text);

// Number search on the pay sheet: index "Numeries", then the record of that Nommer by key when
// the text is a whole integer; anything else, or no such record, leaves the current record.
void searchPaySheetByNumber(platform::db::Dataset &sheet, const QString &text);

// Name search: index "Numeries", then with the display suspended the first record from the start
// whose Naam in capitals contains the text in capitals; without a match (an empty text matches
// none) the record current before. The display resumes and the pay sheet is refreshed.
void searchPaySheetByName(platform::db::Dataset &sheet, const QString &text);

} // namespace paysheet
