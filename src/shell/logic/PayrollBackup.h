#pragma once

#include <QString>

namespace shell {

// A backup archive of a payroll folder that is whole even while other workstations post:
//
//   shell::writePayrollArchive(home + "/PAYROLL1", programFolder + "/PAYROLL1_autobk_10.zip");
//
// Entries are named by their path below the file-system root (archiveRootOf), as a restore
// expects. The tables (the folder's .DB files) are copied through the table engine, all at one
// moment, into a folder beside the archive and archived from there under their own names; a
// unit of work another workstation commits meanwhile is in the archive whole or not at all.
// The engine's journals, super-journals and lock files are left out; every other file and
// folder is archived as it stands. The archive replaces archivePath only once complete.
// Throws platform::core::IoError (the archive's errors among them) or platform::db::DbError.
void writePayrollArchive(const QString &payrollFolder, const QString &archivePath);

} // namespace shell
