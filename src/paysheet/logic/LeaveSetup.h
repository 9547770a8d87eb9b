#pragma once

// Which hour columns count as leave hours: the five boxes of "Leave Setup", kept in
// PieceWorkSetup.ini [PieceWork] "1" to "5" of the payroll folder, and the flags of
// PieceWorkOptions computed from them.

#include <QString>

#include <array>

namespace paysheet {

struct LeaveSetup
{
    // "1" leave hours differ from the ETI hours; "2" normal, "3" first overtime, "4" second
    // overtime, "5" piece-work hours. The defaults are those of a missing key.
    std::array<bool, 5> boxes{false, true, false, false, false};
};

// Reads all five keys; writes nothing.
LeaveSetup readLeaveSetup(const QString &folder);
// Writes the five keys, "1" to "5" in this order.
void writeLeaveSetup(const QString &folder, const LeaveSetup &setup);

// 1, 2, 4 and 8 for boxes "2" to "5", each only while box "1" is ticked; 0 else.
int leaveFlags(const LeaveSetup &setup);
// The flags of the file as it stands: what the pay sheet and the speed entry compute when they
// open and after every save.
int computeLeaveFlags(const QString &folder);

} // namespace paysheet
