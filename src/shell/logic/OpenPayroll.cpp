#include "shell/logic/OpenPayroll.h"

#include "shell/logic/PayrollBackup.h"

#include "platform/archive/Archive.h"
#include "platform/core/Durable.h"
#include "platform/core/IoError.h"
#include "platform/core/Paths.h"
#include "platform/db/ConsistentCopy.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

namespace shell {

using platform::core::findEntryNoCase;
using platform::core::joinPath;

namespace {

const QString kIniName = QStringLiteral("Autobackup.ini");
const QString kSection = QStringLiteral("AUTOBACKUP");

// Empty when the table cannot be read: the payroll is listed all the same, so that it can
// still be chosen and restored from its backups.
QString firstCompanyName(const QString &folder)
{
    try {
        platform::db::Table firma(folder, QStringLiteral("firma.db"));
        firma.open();
        firma.first();
        QString name = firma.eof() ? QString() : firma.fieldByName(QStringLiteral("FirmaNaam")).asString();
        firma.close();
        return name;
    } catch (const std::exception &) {
        return QString();
    }
}

// The payroll folder's path below the archive root, '/' separated.
QString storedPrefix(const QString &payrollFolder)
{
    const QString absolute = QDir::cleanPath(QFileInfo(payrollFolder).absoluteFilePath());
    return QDir(archiveRootOf(absolute)).relativeFilePath(absolute);
}

bool unsafeEntry(const platform::archive::Entry &e)
{
    if (e.isLink || e.name.startsWith(QLatin1Char('/')) || e.name.startsWith(QLatin1Char('\\')) ||
        (e.name.size() > 1 && e.name.at(1) == QLatin1Char(':')))
        return true;
    const QStringList parts =
        QString(e.name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return parts.contains(QStringLiteral(".."));
}

bool isTableName(const QString &fileName)
{
    return fileName.endsWith(QStringLiteral(".DB"), Qt::CaseInsensitive) &&
           !platform::db::isEngineWorkFile(fileName);
}

// Refuses an entry that would put a folder in the place of a file of the payroll, or a file in
// the place of a folder (a folder above the entry counting too), as extraction would refuse it
// over the payroll itself: the payroll's files are kept beside the archive's.
void refuseKindClash(const QString &payroll, const QString &relative, const platform::archive::Entry &e,
                     const QString &archivePath)
{
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = payroll;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString found = findEntryNoCase(current, parts[i]);
        if (found.isEmpty())
            return;
        const QFileInfo existing(found);
        const bool wantsFolder = i + 1 < parts.size() || e.isDirectory;
        if (existing.isDir() != wantsFolder)
            throw platform::archive::ArchiveError(
                QStringLiteral("refused: entry \"%1\" would put a %2 in the place of the %3 %4")
                    .arg(e.name, wantsFolder ? QStringLiteral("folder") : QStringLiteral("file"),
                         existing.isDir() ? QStringLiteral("folder") : QStringLiteral("file"),
                         QDir::toNativeSeparators(found)),
                archivePath);
        current = found;
    }
}

} // namespace

QString archiveRootOf(const QString &folder)
{
    const QString absolute = QDir::fromNativeSeparators(QFileInfo(folder).absoluteFilePath());
    if (absolute.size() >= 3 && absolute.at(1) == QLatin1Char(':') && absolute.at(2) == QLatin1Char('/'))
        return absolute.left(3);
    return QStringLiteral("/");
}

std::vector<PayrollEntry> listPayrolls(const QString &folder)
{
    std::vector<PayrollEntry> list;
    const QStringList names =
        QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
    for (const QString &name : names) {
        if (name.contains(QLatin1Char('.')))
            continue;
        const QString payroll = joinPath(folder, name);
        if (findEntryNoCase(payroll, QStringLiteral("Firma.db")).isEmpty() ||
            findEntryNoCase(payroll, QStringLiteral("Aanstel1.db")).isEmpty())
            continue;
        list.push_back({name, firstCompanyName(payroll)});
    }
    return list;
}

void writeAutoBackupChoice(const QString &homeFolder, const QString &payrollName)
{
    platform::ini::IniFile ini(joinPath(homeFolder, kIniName));
    ini.writeString(kSection, QStringLiteral("STELSEL"), payrollName.left(kPayrollNameLength));
}

int nextAutoBackupNumber(int last)
{
    const int n = last + 1;
    return (n >= 100 || n < 1) ? 1 : n;
}

AutoBackupResult runAutoBackup(const QString &homeFolder, const QString &programFolder,
                               const QString &payrollName)
{
    platform::ini::IniFile ini(joinPath(programFolder, kIniName));
    AutoBackupResult result;
    result.number = nextAutoBackupNumber(ini.readInteger(kSection, QStringLiteral("TELLER"), 9));
    result.archivePath = joinPath(programFolder, payrollName + QStringLiteral("_autobk_") +
                                                     QString::number(result.number) + QStringLiteral(".zip"));
    const QString source = QFileInfo(joinPath(homeFolder, payrollName)).absoluteFilePath();
    try {
        if (!QFileInfo(source).isDir())
            throw platform::core::IoError(QStringLiteral("The payroll folder does not exist"), source);
        writePayrollArchive(source, result.archivePath);
        result.written = true;
    } catch (const std::exception &e) {
        result.error = QString::fromUtf8(e.what());
    }
    ini.writeInteger(kSection, QStringLiteral("TELLER"), result.number);
    return result;
}

int normaliseFirma(const QString &payrollFolder)
{
    platform::db::Table firma(payrollFolder, QStringLiteral("FIRMA.DB"));
    firma.open();
    int deleted = 0;
    while (firma.recordCount() > 1) {
        firma.last();
        firma.deleteRecord();
        ++deleted;
    }
    firma.close();
    return deleted;
}

std::vector<BackupFile> listPayrollBackups(const QString &programFolder, const QString &payrollName)
{
    std::vector<BackupFile> list;
    const QFileInfo folder(programFolder);
    if (!folder.isDir() || !folder.isReadable())
        throw platform::core::IoError(QStringLiteral("The backup folder cannot be read"), programFolder);
    const QString prefix = payrollName + QStringLiteral(".z");
    const QFileInfoList entries = QDir(programFolder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &info : entries) {
        if (info.fileName().startsWith(prefix, Qt::CaseInsensitive))
            list.push_back({info.fileName(), info.lastModified()});
    }
    return list;
}

std::optional<ArchivedPayroll> archivedPayroll(const QString &archivePath)
{
    QString folder; // the one folder all files lie in, with its trailing '/'
    bool first = true;
    const std::vector<platform::archive::Entry> entries = platform::archive::listEntries(archivePath);
    for (const platform::archive::Entry &e : entries) {
        if (unsafeEntry(e))
            return std::nullopt;
        if (e.isDirectory)
            continue;
        const int slash = e.name.lastIndexOf(QLatin1Char('/'));
        QString own = slash < 0 ? QString() : e.name.left(slash + 1);
        if (first) {
            folder = own;
            first = false;
        }
        while (!own.startsWith(folder, Qt::CaseInsensitive)) {
            const int up = folder.lastIndexOf(QLatin1Char('/'), folder.size() - 2);
            folder = up < 0 ? QString() : folder.left(up + 1);
        }
    }
    if (folder.isEmpty())
        return std::nullopt;
    // A payroll keeps its tables at its top; a folder with only sub-folders holds more than one.
    const bool filesAtTop =
        std::any_of(entries.begin(), entries.end(), [&](const platform::archive::Entry &e) {
            return !e.isDirectory && e.name.size() > folder.size() &&
                   !e.name.mid(folder.size()).contains(QLatin1Char('/'));
        });
    if (!filesAtTop)
        return std::nullopt;
    folder.chop(1);
    const QString name = folder.mid(folder.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.isEmpty() || name.contains(QLatin1Char('.')))
        return std::nullopt;
    return ArchivedPayroll{folder, name};
}

QStringList restorePayrollBackup(const QString &archivePath, const QString &homeFolder,
                                 const QString &payrollName)
{
    const QString payroll = QFileInfo(joinPath(homeFolder, payrollName)).absoluteFilePath();
    return restorePayrollBackup(archivePath, homeFolder, payrollName, storedPrefix(payroll));
}

QStringList restorePayrollBackup(const QString &archivePath, const QString &homeFolder,
                                 const QString &payrollName, const QString &archivedFolder)
{
    const QString payroll = QFileInfo(joinPath(homeFolder, payrollName)).absoluteFilePath();
    const QString prefix = archivedFolder + QLatin1Char('/');

    // Everything that can refuse the archive is asked before anything is written, in the payroll
    // folder above all (not even a lock file is made there).
    bool holdsTable = false;
    for (const platform::archive::Entry &e : platform::archive::listEntries(archivePath)) {
        if (unsafeEntry(e))
            throw platform::archive::ArchiveError(
                QStringLiteral("The archive holds an unsafe entry: ") + e.name, archivePath);
        if (!e.name.startsWith(prefix, Qt::CaseInsensitive) || e.name.size() <= prefix.size())
            continue;
        const QString relative =
            QString(e.name.mid(prefix.size())).replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!e.isDirectory && !relative.contains(QLatin1Char('/')) && isTableName(relative))
            holdsTable = true;
        refuseKindClash(payroll, relative, e, archivePath);
    }
    if (!holdsTable)
        throw platform::archive::ArchiveError(QStringLiteral("The archive holds no tables of this payroll"),
                                              archivePath);
    const auto refuseInUse = [&] {
        throw platform::core::IoError(
            QStringLiteral("%1 is open on another workstation. Close it there and restore again.")
                .arg(payrollName));
    };
    if (QFileInfo(payroll).isDir())
        for (const QString &table : platform::db::tableFilesIn(payroll))
            if (platform::db::TableFiles::isInUseByAnother(payroll, table))
                refuseInUse();

    // Staged beside the payroll so the files move into place by rename; an archive refused while
    // it comes out (a name twice, a size past the limits) leaves only the staging, which goes.
    QDir().mkpath(homeFolder);
    QTemporaryDir stage(joinPath(homeFolder, QStringLiteral(".restore-XXXXXX")));
    if (!stage.isValid())
        throw platform::core::IoError(stage.errorString(), homeFolder);
    platform::archive::extractArchive(archivePath, stage.path());

    // No other workstation may open the payroll until it has been replaced: its tables would
    // go on writing into the old files.
    std::optional<platform::db::ExclusiveFolder> exclusive;
    if (QFileInfo(payroll).isDir()) {
        try {
            exclusive.emplace(payroll, QStringLiteral("restore"));
        } catch (const platform::db::TableInUse &) {
            refuseInUse();
        }
    }

    const QString stagedPayroll = findEntryNoCase(stage.path(), prefix.chopped(1));
    if (stagedPayroll.isEmpty())
        throw platform::archive::ArchiveError(QStringLiteral("The archive could not be read"), archivePath);

    // The archive's files, as they will stand in the payroll. Journals and lock files are
    // never brought in (older backups hold them): played back onto the restored tables, a
    // journal would damage them.
    QStringList replaced;
    QDirIterator restored(stagedPayroll, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (restored.hasNext()) {
        const QString path = restored.next();
        if (platform::db::isEngineWorkFile(path)) {
            if (!QFile::remove(path))
                throw platform::core::IoError(QStringLiteral("The file could not be left out"), path);
            continue;
        }
        replaced << platform::core::entryPath(payroll, QDir(stagedPayroll).relativeFilePath(path));
    }

    // Files the archive does not hold stay: the staged payroll receives them too, so it is
    // complete before it takes the payroll's place. Its journals and lock files stay behind;
    // a table is copied through the engine, which first rolls back an interrupted write.
    if (QFileInfo::exists(payroll)) {
        QStringList keptTables;
        for (const QString &table : platform::db::tableFilesIn(payroll))
            if (!QFileInfo::exists(platform::core::entryPath(stagedPayroll, table)))
                keptTables << table;
        {
            platform::db::Snapshot tables(payroll, keptTables);
            for (const QString &table : tables.tables())
                tables.copyTo(table, joinPath(stagedPayroll, table));
        }
        QDirIterator kept(payroll, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (kept.hasNext()) {
            const QString from = kept.next();
            if (platform::db::isEngineWorkFile(from))
                continue;
            const QString to = platform::core::entryPath(stagedPayroll, QDir(payroll).relativeFilePath(from));
            if (QFileInfo::exists(to))
                continue;
            QDir().mkpath(QFileInfo(to).absolutePath());
            if (!QFile::copy(from, to))
                throw platform::core::IoError(QStringLiteral("The file could not be kept"), from);
        }
    }

    // On the disk before the swap, so a power cut leaves the old payroll or a whole new one.
    platform::core::syncTree(stagedPayroll);

    // Two renames in one folder swap the payrolls: a failure leaves the old payroll whole.
    const QString old = joinPath(stage.path(), QStringLiteral(".replaced"));
    const bool hadPayroll = QFileInfo::exists(payroll);
    if (hadPayroll && !QDir().rename(payroll, old))
        throw platform::core::IoError(QStringLiteral("The payroll could not be replaced"), payroll);
    if (!QDir().rename(stagedPayroll, payroll)) {
        if (hadPayroll)
            QDir().rename(old, payroll);
        throw platform::core::IoError(QStringLiteral("The payroll could not be replaced"), payroll);
    }
    try {
        platform::core::syncFolder(homeFolder); // the swap itself; the payroll is whole either way
    } catch (const platform::core::IoError &) {
    }
    return replaced;
}

} // namespace shell
