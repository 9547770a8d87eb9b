#pragma once

#include <functional>

namespace platform::db {

class Dataset;

// Work a destructor owes, such as switching off a filter that a command set. It can meet a table
// error (an edit that cannot be posted, a table another workstation holds), which must never
// leave the destructor: the error is written to the log and the cleanup ends there.
//
//   ~Restore() { platform::db::cleanUp("pay-sheet filter", [&] { sheet.setFiltered(false); }); }
void cleanUp(const char *what, const std::function<void()> &work) noexcept;

// The dataset's filter switched off and emptied, as a cleanup.
void liftFilter(Dataset &dataset) noexcept;

} // namespace platform::db
