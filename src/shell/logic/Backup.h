#pragma once

// The backup wizard's work without its window: payroll folders and drives to choose from, the
// archives of a folder, a backup with its generations, the restore of an archive and the mail
// to support.
//
//   for (const QString &name : shell::listPayrollFolders(home)) ...
//   QString a = shell::backupPayroll(home, program, name, {});        // P/NAME.ZIP, generations
//   QString b = shell::backupPayroll(home, program, name, drive);     // drive/NAME.ZIP
//   QString n = shell::restoreArchive(program + "/NAME.ZIP", home);   // the payroll restored
//   shell::sendBackupToSupport(program, a, "Jan", "Printer problem");

#include "platform/core/IoError.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace shell {

inline constexpr int kBackupGenerations = 8; // NAME_1.ZIP (newest) to NAME_8.ZIP

// What a restore with no backup ticked says, instead of that it is complete.
inline QString nothingRestoredText()
{
    return QStringLiteral("Nothing was restored: no backup was ticked.");
}

// The sub-folders of folder whose names hold no dot (so none starting with "."), sorted.
QStringList listPayrollFolders(const QString &folder);

// Every mounted volume one can write to (no pseudo or read-only file system), as its root path
// ending in '/'.
QStringList writableVolumes();

struct ArchiveFile
{
    QString name; // as on the disk
    QDateTime modified;
};

// The files of folder whose names end in ".ZIP" in any case, sorted by name. Throws
// platform::core::IoError when the folder cannot be read.
std::vector<ArchiveFile> listBackupArchives(const QString &folder);

// A generation could not be moved up; the backup run stops.
class GenerationError : public platform::core::IoError
{
public:
    using IoError::IoError;
};

// Moves NAME.ZIP, NAME_1.ZIP ... up by one in folder: the longest run of them that exists from
// NAME.ZIP on, up to NAME_7.ZIP; a run reaching NAME_7.ZIP first puts NAME_8.ZIP aside into
// asideFolder (on the same file system), to go with that folder. Files after a gap stay. A
// rename that fails puts back the ones made and throws GenerationError; the object that goes
// without keep() puts them all back too, so the generations stand as they were.
class GenerationMove
{
public:
    GenerationMove(const QString &folder, const QString &payrollName, const QString &asideFolder);
    ~GenerationMove();
    GenerationMove(const GenerationMove &) = delete;
    GenerationMove &operator=(const GenerationMove &) = delete;

    void keep() { kept_ = true; }

private:
    void putBack() noexcept;

    std::vector<std::pair<QString, QString>> moved_; // from, to, in the order made
    bool kept_ = false;
};

// Archives homeFolder/payrollName (PayrollArchive) to drive/NAME.ZIP, replacing it, or with no
// drive to programFolder/NAME.ZIP, moving the generations up once the new archive is whole.
// Then SendData.inf in programFolder names it. Returns the archive's path. Throws GenerationError,
// platform::core::IoError or platform::db::DbError, leaving every archive as it was.
QString backupPayroll(const QString &homeFolder, const QString &programFolder, const QString &payrollName,
                      const QString &drive);

// Restores the payroll an archive holds into homeFolder, under the name it has in the archive,
// through restorePayrollBackup. Returns that name. Throws platform::core::IoError ("<archive>
// holds no payroll backup." for an archive that holds no single payroll folder).
QString restoreArchive(const QString &archivePath, const QString &homeFolder);

enum class SupportMail
{
    Sent,
    NoMethod, // Method.ini names neither Gmail nor an own server: nothing sent
};

// Mails the archive to the support address (Emails.ini KorvelLone, or [Mail] SupportAddress),
// "Backup Support", the body "<sender> : <description>", through the installation's account.
// Throws platform::net::NetError when the archive is missing or sending fails.
SupportMail sendBackupToSupport(const QString &programFolder, const QString &archivePath,
                                const QString &sender, const QString &description);

struct TutorialLinks
{
    QString backup;     // [Links] BackupTutorial
    QString autoBackup; // [Links] AutoBackupTutorial
};

// From KorvelLone.ini of the program folder; empty when unset.
TutorialLinks readTutorialLinks(const QString &programFolder);

} // namespace shell
