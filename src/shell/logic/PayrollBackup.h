#pragma once

#include <QString>

#include <memory>

namespace platform::core {
class WorkFolder;
}

namespace shell {

// A backup archive of a payroll folder that is whole even while other workstations post,
// made in full before it takes the place of archivePath:
//
//   shell::PayrollArchive made(home + "/PAYROLL1", programFolder + "/PAYROLL1.ZIP");
//   ... move the older generations up ...
//   made.place();
//
// Entries are named by their path below the file-system root (archiveRootOf), as a restore
// expects. The tables (the folder's .DB files) are copied through the table engine, all at one
// moment, and each copy passes SQLite's quick check; a unit of work another workstation commits
// meanwhile is in the archive whole or not at all. The engine's journals, super-journals and lock
// files are left out; every other file and folder is archived as it stands.
// The copies and the archive are made in a work folder beside archivePath (".backup-XXXXXX",
// platform/core/WorkFolder.h), which goes when the object goes; work folders that backups killed
// half-way left there are removed first. Nothing else is written beside archivePath until
// place() renames the archive over it.
// Throws platform::core::IoError (the archive's errors among them), platform::db::TableDamaged
// ("Table BSTAAT is damaged; the backup was not made: run the table check") or another
// platform::db::DbError.
class PayrollArchive
{
public:
    PayrollArchive(const QString &payrollFolder, const QString &archivePath);
    ~PayrollArchive();
    PayrollArchive(const PayrollArchive &) = delete;
    PayrollArchive &operator=(const PayrollArchive &) = delete;

    // The work folder, on the file system of archivePath, for what must be kept until the
    // archive is in place (an old generation put aside); it goes with everything in it.
    QString workFolder() const;
    // Puts the archive in place of archivePath (replaced) in one rename. Throws IoError.
    void place();

private:
    std::unique_ptr<platform::core::WorkFolder> work_;
    QString archivePath_;
    QString made_;
};

// PayrollArchive, put in place at once.
void writePayrollArchive(const QString &payrollFolder, const QString &archivePath);

} // namespace shell
