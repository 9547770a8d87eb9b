#pragma once

// The pay sheet's display sequence numbers, given afresh each time the screen is created.

#include <functional>

namespace platform::db {
class Dataset;
}

namespace paysheet {

// From the first pay-sheet record to the last, in the order shown: calls step, then Volgnr :=
// 1, 2, 3 ..., and when the employee master holds a record of the same Nommer its Posbenaming
// and Geslag go into Posnaam and Geslag (otherwise they stay). Each record is stored by the
// move to the next; the pay sheet ends on its first record. An error stops the pass where it is.
void assignSequenceNumbers(platform::db::Dataset &paySheet, platform::db::Dataset &master,
                           const std::function<void()> &step);

} // namespace paysheet
