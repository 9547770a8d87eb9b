#pragma once

#include "data/logic/BlockCopy.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace shell {

// Creating and deleting payroll folders in the home folder, without a window.
//
//   NewPayroll p{.name = "LONE2005", .password = pw, .userName = "Jan", .begin = b, .end = e};
//   if (!createPayroll(home, p, status, Eng))      // IoError/DbError on a failed copy,
//       error(...invalid or already exists...);    // after the half-built folder is removed
//
//   if (auto problem = findUndeletableEntry(home, name)) // nothing deleted
//       error(...problem->path...);
//   else
//       deletePayrollFolder(home, name);

// Folder names that are never payrolls, in capitals.
const QStringList &reservedFolderNames();

// 1 to 8 characters, each A-Z, a-z or 0-9, and not a name that is never a payroll: the name
// becomes a folder name, so nothing else can reach the file system.
bool isValidPayrollName(const QString &name);

inline constexpr int PayrollNameMaxLength = 8;

struct NewPayroll
{
    QString name;
    QString password;
    QString userName; // Gebruiker of the first user
    QDate begin;      // the first pay period
    QDate end;
};

// The folder of name in home, found without regard to case; empty when there is none.
QString existingPayrollFolder(const QString &homeFolder, const QString &name);

// A fresh folder home/.NAME.PURPOSE-xxxxxxxx, which no list shows; empty when none can be made.
QString makeHiddenFolder(const QString &homeFolder, const QString &name, const QString &purpose);

// Builds the new payroll in a hidden folder of home (its name starts with "."): the template
// set copied file by file through CopyFileBlocks (status shows each bare file name), the first
// WAGWOORD row given the password in protected form and the user name, PERIODES emptied and
// given period 1; then renames it to home/name. False, with nothing made, when the name is not
// valid or a folder of that name exists (in any case). An empty password throws
// std::invalid_argument first, as a user without one could never log in. Any other failure removes the hidden
// folder and throws (platform::core::IoError, platform::db::DbError).
bool createPayroll(const QString &homeFolder, const NewPayroll &payroll, const data::CopyStatus &status,
                   bool eng);

// The delete dialog's list: the entries of home whose names have no extension and do not
// start with a full stop, in the file system's order.
QStringList deletionCandidates(const QString &homeFolder);

// "opg" in any case: its sub-folders are deleted with it, without a log-in.
bool isOpgFolder(const QString &name);

// The sub-folders removed with a payroll, names compared without case.
inline const QStringList PdfSubFolders{QStringLiteral("PDFPayslips"), QStringLiteral("PDFKlokDetail")};

struct UndeletableEntry
{
    QString path;        // full path of the entry that cannot be erased
    bool inOpgSubFolder; // its message is English in both languages
};

// Checks that every entry of home/name can be erased: files writable and not in use by
// another workstation, no sub-folder but the two PDF folders (for "opg" also its own
// sub-folders, which may hold files only). The first entry that cannot be, or nothing.
std::optional<UndeletableEntry> findUndeletableEntry(const QString &homeFolder, const QString &name);

// Renames home/name to a hidden name, so no list shows it, then removes it with everything in
// it. Throws platform::core::IoError when the rename fails (nothing deleted) or when the hidden
// folder cannot be removed completely.
void deletePayrollFolder(const QString &homeFolder, const QString &name);

} // namespace shell
