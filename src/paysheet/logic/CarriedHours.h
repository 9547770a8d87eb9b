#pragma once

// Hours moved into the quantity of an earning line for the whole pay sheet: hours worked in
// earlier periods summed into UreOpgehoop and carried into a line, or a number of hours added to a
// line of the selected paid employees.

#include <QString>

#include <optional>

namespace platform::db {
class Dataset;
}

namespace paysheet {

// UreOpgehoop of every pay-sheet record := the sum of UreGewerk of its employee's posted records
// (BSTAAT1) of the periods from begin to end, both included; 0 when there are none. posted is read
// whole, in one pass; the pay sheet ends on its first record.
void accumulateHours(platform::db::Dataset &paySheet, platform::db::Dataset &posted, int begin, int end);

// Every record edited and posted; with a line (4 to 10) chosen its Hoev := UreOpgehoop. The pay
// sheet ends on its first record.
void carryAccumulatedHours(platform::db::Dataset &paySheet, std::optional<int> line);

// The employees that Add hours reaches: bounds included, the work group compared as text by
// character codes (an empty one as the empty text), and Betaal "Betaal".
struct HoursSelection
{
    QString fromWorkGroup, toWorkGroup;
    int fromEmployee = 0, toEmployee = 0;
    int fromPayGroup = -9999, toPayGroup = 9999;
};
bool selectedForHours(platform::db::Dataset &paySheet, const HoursSelection &selection);

// Every selected record edited and posted; with a line (1 to 10) chosen its Hoev gets hours added.
void addHours(platform::db::Dataset &paySheet, const HoursSelection &selection, std::optional<int> line,
              double hours);

// The pay-group range of VERWERK.INI [BETAALGROEP] in the folder: -9999 to 9999 unless GEBRUIK,
// else BEGIN to EIND. A bound that is no whole number throws std::invalid_argument with the text
// "'x' is not a valid integer value".
std::pair<int, int> payGroupRange(const QString &payrollFolder);

// A line chosen in one of the drop-down lists: its text as a number, nothing for none.
std::optional<int> chosenLine(const QString &text);

} // namespace paysheet
