/*
 * Creates payroll folders in a home folder, lists what may be deleted there, checks it and deletes
 * it. A new payroll is built under a hidden name and renamed once complete; a deletion goes the
 * other way, renaming to a hidden name before removing files. As the deletion list leaves out
 * names with a full stop, it shows neither half-built nor half-deleted folders.
 * findUndeletableEntry only looks, and deletePayrollFolder does not repeat its checks, so a caller
 * runs the check first.
 */
#include "shell/logic/PayrollFolders.h"

#include "shell/logic/Login.h"
#include "data/logic/TableSet.h"

#include "platform/core/Durable.h"
#include "platform/core/IoError.h"
#include "platform/core/Paths.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/secret/PasswordHash.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <stdexcept>

namespace shell {

using platform::core::IoError;
using platform::core::joinPath;

namespace {

// Each table is followed by its companion files, and the markers come last. A table that the home
// folder lacks throws ENOENT at its turn; the files copied before it stay in target for the caller
// to remove.
void copyTemplateSet(const QString &homeFolder, const QString &target, const data::CopyStatus &status,
                     bool eng)
{
    auto copyOne = [&](const QString &source) {
        const QString fileName = QFileInfo(source).fileName();
        // The label names the bare file, as the copy into the new folder reads.
        data::CopyFileBlocks(
            [&](const QString &) {
                if (status)
                    status(data::CopyingCaption(fileName, eng));
            },
            source, joinPath(target, fileName), eng);
    };
    for (const QString &table : data::templateCopyOrder()) {
        const QString fileName = table + QStringLiteral(".DB");
        const QString source = platform::db::TableFiles::find(homeFolder, fileName);
        if (source.isEmpty())
            throw IoError::fromErrno(ENOENT, joinPath(homeFolder, fileName));
        copyOne(source);
        for (const QString &companion : platform::db::TableFiles::companions(source))
            copyOne(companion);
    }
    for (const QString &marker : data::markersCopiedToNewPayroll())
        copyOne(platform::core::entryPath(homeFolder, marker));
}

// Works on the copies in folder, so copyTemplateSet must have finished. Only the first user row is
// changed.
void prepareUsersAndPeriods(const QString &folder, const NewPayroll &payroll)
{
    {
        platform::db::Table users(folder, QStringLiteral("WAGWOORD.DB"));
        users.open();
        users.first();
        // The template may bring a user row of its own. That row is taken over; an empty table
        // gets a new one.
        if (users.isEmpty())
            users.append();
        else
            users.edit();
        users.fieldByName(QStringLiteral("Wagwoord")).setAsString(QString());
        // Only a hash of the password goes into the table, never its text.
        users.fieldByName(data::PasswordHashField)
            .setAsString(platform::secret::hashPassword(payroll.password, kLoginHashIterations));
        users.fieldByName(QStringLiteral("Gebruiker")).setAsString(payroll.userName);
        users.post();
        users.close();
    }
    // Emptied first, as the template's own periods would otherwise stay beside the new period 1.
    platform::db::TableFiles::empty(folder, QStringLiteral("PERIODES.DB"));
    platform::db::Table periods(folder, QStringLiteral("PERIODES.DB"));
    periods.open();
    periods.append();
    periods.fieldByName(QStringLiteral("Periodenr")).setAsInteger(1);
    periods.fieldByName(QStringLiteral("Begindatum")).setAsDate(payroll.begin);
    periods.fieldByName(QStringLiteral("Einddatum")).setAsDate(payroll.end);
    periods.fieldByName(QStringLiteral("Opdateer")).setAsString(QStringLiteral("NEE"));
    periods.post();
    periods.close();
}

bool isPdfSubFolder(const QString &name)
{
    for (const QString &pdf : PdfSubFolders)
        if (name.compare(pdf, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QFileInfoList entriesOf(const QString &folder)
{
    // Hidden and System bring in dot files and, on Unix, broken links. An entry missed here would
    // escape the deletion check and still be removed with the folder. NoDotAndDotDot keeps the
    // recursive check from walking into the folder itself or its parent.
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Unsorted);
}

// A file is erasable when we may write it and its folder, and no other workstation has it open.
bool fileErasable(const QFileInfo &file)
{
    // Erasing a link removes the link and not its target, so only the folder that holds it has to
    // be writable.
    if (file.isSymLink())
        return QFileInfo(file.absolutePath()).isWritable();
    if (!file.isWritable() || !QFileInfo(file.absolutePath()).isWritable())
        return false;
    // Only a .db file, in any letter case, is asked about use by other workstations; for the rest
    // the write permissions decide.
    if (file.suffix().compare(QStringLiteral("db"), Qt::CaseInsensitive) == 0) {
        try {
            return !platform::db::TableFiles::isInUseByAnother(file.absolutePath(), file.fileName());
        } catch (const std::exception &) {
            return true; // not one of our tables: an ordinary file
        }
    }
    return true;
}

// Everything in a PDF folder goes with it; its own folders must let us remove their entries.
std::optional<QString> undeletableInTree(const QString &folder)
{
    // Removing an entry needs write access to the folder that holds it, so the folder is tested
    // before its entries, at every depth.
    if (!QFileInfo(folder).isWritable())
        return folder;
    for (const QFileInfo &entry : entriesOf(folder)) {
        // A link to a folder counts as a single entry and is not followed, as it could lead out of
        // the tree or round in a circle.
        if (entry.isDir() && !entry.isSymLink()) {
            if (auto inner = undeletableInTree(entry.absoluteFilePath()))
                return inner;
        } else if (!fileErasable(entry)) {
            return entry.absoluteFilePath();
        }
    }
    return std::nullopt;
}

} // namespace

const QStringList &reservedFolderNames()
{
    static const QStringList names{
        QStringLiteral("OPG"),           QStringLiteral("DATAFILES"),   QStringLiteral("DLL"),
        QStringLiteral("COSTINGMODULE"), QStringLiteral("SENDMAIL"),    QStringLiteral("WEKEKLOK"),
        QStringLiteral("HELPFILES"),     QStringLiteral("EXCELEXPORT"),
    };
    return names;
}

bool isValidPayrollName(const QString &name)
{
    if (name.isEmpty() || name.size() > PayrollNameMaxLength)
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // Compared by character code, because QChar's own letter test would also let through
        // accented and non-Latin letters.
        if (!((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')))
            return false;
    }
    // The list is in capitals and contains() minds the case, so "opg" is raised to "OPG" before it
    // is looked up.
    return !reservedFolderNames().contains(name.toUpper());
}

QString existingPayrollFolder(const QString &homeFolder, const QString &name)
{
    return platform::core::findEntryNoCase(homeFolder, name);
}

QString makeHiddenFolder(const QString &homeFolder, const QString &name, const QString &purpose)
{
    QDir home(homeFolder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The number is padded to eight hexadecimal digits, so NAME "LONE2005" with purpose "new"
        // gives a name such as ".LONE2005.new-0000a1f3".
        const QString hidden = QStringLiteral(".%1.%2-%3")
                                   .arg(name, purpose)
                                   .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        if (!QFileInfo::exists(home.filePath(hidden)) && home.mkdir(hidden))
            return home.filePath(hidden);
        // Another random name cannot help in a home folder that refuses writing, so the remaining
        // attempts are skipped.
        if (!QFileInfo(homeFolder).isWritable())
            break;
    }
    return {};
}

bool createPayroll(const QString &homeFolder, const NewPayroll &payroll, const data::CopyStatus &status,
                   bool eng)
{
    if (payroll.password.isEmpty())
        throw std::invalid_argument("a new payroll needs a password for its first user");
    if (!isValidPayrollName(payroll.name) || !existingPayrollFolder(homeFolder, payroll.name).isEmpty())
        return false;
    const QString hidden = makeHiddenFolder(homeFolder, payroll.name, QStringLiteral("new"));
    if (hidden.isEmpty())
        return false;
    try {
        copyTemplateSet(homeFolder, hidden, status, eng);
        prepareUsersAndPeriods(hidden, payroll);
        const QString target = joinPath(homeFolder, payroll.name);
        // Copying takes time, and another workstation may have made a folder of this name since
        // the first check. At this point that is an exception and no longer a false result, and
        // the handler below removes the hidden folder.
        if (!existingPayrollFolder(homeFolder, payroll.name).isEmpty())
            throw IoError::fromErrno(EEXIST, target);
        // The copies are synced; their folder's entries too before it is listed.
        platform::core::syncFolder(hidden);
        if (!QDir(homeFolder).rename(QFileInfo(hidden).fileName(), payroll.name))
            throw IoError(QStringLiteral("Cannot rename the new folder into place"), target);
    } catch (...) {
        QDir(hidden).removeRecursively();
        throw;
    }
    // The payroll already stands under its final name, so a failed sync is swallowed: an exception
    // here would tell the caller that nothing had been made.
    try {
        platform::core::syncFolder(homeFolder); // the new name; the payroll is whole either way
    } catch (const IoError &) {
    }
    return true;
}

QStringList deletionCandidates(const QString &homeFolder)
{
    QStringList names;
    // Files without an extension are listed along with folders. findUndeletableEntry refuses such
    // a name, since it is not a folder.
    for (const QFileInfo &entry : entriesOf(homeFolder)) {
        const QString name = entry.fileName();
        if (!name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('.')))
            names << name;
    }
    return names;
}

bool isOpgFolder(const QString &name)
{
    return name.toUpper() == QStringLiteral("OPG");
}

std::optional<UndeletableEntry> findUndeletableEntry(const QString &homeFolder, const QString &name)
{
    const QString folder = joinPath(homeFolder, name);
    const QFileInfo folderInfo(folder);
    // The home folder must be writable too, because the deletion starts by renaming an entry in
    // it.
    if (!folderInfo.isDir() || !QFileInfo(homeFolder).isWritable() || !folderInfo.isWritable())
        return UndeletableEntry{folder, false};
    const bool opg = isOpgFolder(name);
    for (const QFileInfo &entry : entriesOf(folder)) {
        const QString path = entry.absoluteFilePath();
        if (!entry.isDir() || entry.isSymLink()) {
            if (!fileErasable(entry))
                return UndeletableEntry{path, false};
            continue;
        }
        // Tested before the "opg" rule, so a PDF folder is searched to any depth there as well,
        // and a problem inside it is reported with inOpgSubFolder false.
        if (isPdfSubFolder(entry.fileName())) {
            if (auto inner = undeletableInTree(path))
                return UndeletableEntry{*inner, false};
            continue;
        }
        // In "opg" a sub-folder "ABC" goes on to the checks below, while "ABC.OLD" or ".ABC" is
        // itself reported as the obstacle.
        const bool opgSubFolder = opg && !entry.fileName().startsWith(QLatin1Char('.')) &&
                                  !entry.fileName().contains(QLatin1Char('.'));
        if (!opgSubFolder)
            return UndeletableEntry{path, false};
        if (!entry.isWritable())
            return UndeletableEntry{path, true};
        // One level only: a folder inside an "opg" sub-folder is an obstacle even when it is
        // empty, but a link to a folder is judged like a file.
        for (const QFileInfo &inner : entriesOf(path))
            if ((inner.isDir() && !inner.isSymLink()) || !fileErasable(inner))
                return UndeletableEntry{inner.absoluteFilePath(), true};
    }
    return std::nullopt;
}

void deletePayrollFolder(const QString &homeFolder, const QString &name)
{
    const QString folder = joinPath(homeFolder, name);
    QDir home(homeFolder);
    QString hidden;
    for (int attempt = 0; attempt < 100 && hidden.isEmpty(); ++attempt) {
        const QString candidate = QStringLiteral(".%1.deleted-%2")
                                      .arg(name)
                                      .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        if (QFileInfo::exists(home.filePath(candidate)))
            continue;
        // Only a name already taken leads to another attempt. A failed rename ends the deletion at
        // once, with the folder still whole under its own name.
        if (!home.rename(name, candidate))
            throw IoError(QStringLiteral("Cannot delete the folder"), folder);
        hidden = home.filePath(candidate);
    }
    if (hidden.isEmpty())
        throw IoError(QStringLiteral("Cannot delete the folder"), folder);
    // After a failure here the remaining files stay under the hidden name and the payroll is gone
    // from the list, so the error carries the hidden path.
    if (!QDir(hidden).removeRecursively())
        throw IoError(QStringLiteral("Cannot delete every file of the folder"), hidden);
}

} // namespace shell
