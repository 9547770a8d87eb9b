#pragma once

// Opening a payroll without a window: the list of payroll folders, the automatic backup and
// its counter, the company record's normalisation, the hard-disk backups of a payroll and
// their restore.
//
//   for (const shell::PayrollEntry &p : shell::listPayrolls(home)) ...   // Naam, Firmanaam
//   shell::writeAutoBackupChoice(home, name);
//   shell::AutoBackupResult r = shell::runAutoBackup(home, programFolder, name);
//   shell::normaliseFirma(payrollFolder);             // FIRMA down to one record
//   shell::restorePayrollBackup(archive, home, name); // throws on refusal or failure

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace shell {

struct PayrollEntry
{
    QString name;        // the folder's name
    QString companyName; // FirmaNaam of its first FIRMA record
};

// The sub-folders of folder whose name holds no dot and which hold both Firma.db and
// Aanstel1.db (names found without regard to case), in the order the file system gives. A
// company table that cannot be read gives an empty company name.
std::vector<PayrollEntry> listPayrolls(const QString &folder);

inline constexpr int kPayrollNameLength = 100;

// Writes STELSEL (cut to 100 characters) into Autobackup.ini of the home folder.
void writeAutoBackupChoice(const QString &homeFolder, const QString &payrollName);

struct AutoBackupResult
{
    int number = 0;      // the counter stored
    QString archivePath; // programFolder/<name>_autobk_<number>.zip
    bool written = false;
    QString error; // the archiver's text when not written
};

// The next counter after last (1 to 99; 100 becomes 1).
int nextAutoBackupNumber(int last);

// Archives the payroll folder homeFolder/payrollName into the program folder as
// <name>_autobk_<n>.zip (writePayrollArchive: tables whole, journals and lock files left out),
// n following TELLER of the program folder's Autobackup.ini (default 9), entries named by their
// path below the file-system root; stores n as TELLER whether or not the archive could be
// written.
AutoBackupResult runAutoBackup(const QString &homeFolder, const QString &programFolder,
                               const QString &payrollName);

// Deletes FIRMA's records after the first, so that at most one is left. Returns how many
// were deleted.
int normaliseFirma(const QString &payrollFolder);

struct BackupFile
{
    QString name; // file name in the program folder
    QDateTime modified;
};

// The files of the program folder whose names start with payrollName + ".z" (any case).
// Throws platform::core::IoError when the folder cannot be read.
std::vector<BackupFile> listPayrollBackups(const QString &programFolder, const QString &payrollName);

// Replaces the files of homeFolder/payrollName with the entries of the archive that lie in that
// payroll's folder (their stored path below the file-system root, as the backups write it).
// The whole archive is refused before anything is written in the payroll folder (not even a
// lock file) when an entry is absolute, climbs with "..", is a link, would put a folder in the
// place of a file of the payroll or a file in the place of a folder, when it holds no table of
// the payroll ("The archive holds no tables of this payroll"), and whatever extractArchive
// refuses; the entries are extracted to a temporary folder first and moved into place only
// when all came out whole. Files of the payroll the archive does not hold are kept, its tables
// copied through the table engine. Journals, super-journals and lock files are brought in
// neither from the archive nor from the old folder. Every file and folder of the new payroll
// is synced before it takes the old one's place. Refused with "<name> is open on another
// workstation. Close it there and restore again." while another process has one of the
// payroll's tables open; no other process can open one until the restore is done. Throws
// platform::core::IoError (or platform::db::DbError from the kept tables); returns the files
// replaced or added.
QStringList restorePayrollBackup(const QString &archivePath, const QString &homeFolder,
                                 const QString &payrollName);

// Restores the payroll whose files the archive holds below archivedFolder ('/' separated, no
// trailing '/', as archivedPayroll finds it) into homeFolder/payrollName, whatever path it was
// archived from; otherwise as above.
QStringList restorePayrollBackup(const QString &archivePath, const QString &homeFolder,
                                 const QString &payrollName, const QString &archivedFolder);

struct ArchivedPayroll
{
    QString folder; // stored path of the payroll folder: "KorvelLone/PAYROLL1"
    QString name;   // its last part: "PAYROLL1"
};

// The payroll folder an archive holds: the one folder every file entry lies in or below, with
// files of its own (its tables) and a name without a dot. None for an archive with an unsafe entry (absolute,
// "..", a link), with files in no folder or in more than one payroll folder. Throws ArchiveError when the
// archive cannot be read.
std::optional<ArchivedPayroll> archivedPayroll(const QString &archivePath);

// The file-system root an archive's entries are named below, for a folder: its drive ("C:/")
// or "/".
QString archiveRootOf(const QString &folder);

} // namespace shell
