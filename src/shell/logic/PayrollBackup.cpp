/*
 * Archives a payroll folder in two steps, so that a failure while the archive is being built
 * leaves the file at the final path untouched. The constructor copies the tables through one
 * snapshot into a work folder, adds the other files and writes the archive there. place() then
 * renames the result to its final name, and writePayrollArchive runs both in that order.
 */
#include "shell/logic/PayrollBackup.h"

#include "shell/logic/OpenPayroll.h"

#include "platform/archive/Archive.h"
#include "platform/core/Durable.h"
#include "platform/core/IoError.h"
#include "platform/core/WorkFolder.h"
#include "platform/db/ConsistentCopy.h"
#include "platform/db/Errors.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace shell {

namespace {

// One label both for making the work folder and for finding abandoned ones; the two calls must
// agree or leftovers would not be matched.
const QString kWork = QStringLiteral("backup");

[[noreturn]] void refuseDamaged(const QString &table)
{
    throw platform::db::TableDamaged(
        QStringLiteral("Table %1 is damaged; the backup was not made: run the table check")
            .arg(QFileInfo(table).completeBaseName()));
}

} // namespace

PayrollArchive::PayrollArchive(const QString &payrollFolder, const QString &archivePath)
    : archivePath_(QFileInfo(archivePath).absoluteFilePath())
{
    const QFileInfo info(payrollFolder);
    if (!info.isDir())
        throw platform::core::IoError(QStringLiteral("The payroll folder does not exist"), payrollFolder);
    const QString folder = QDir::cleanPath(info.absoluteFilePath());
    const QDir root(archiveRootOf(folder));

    // The work folder is made in the archive's own folder because the rename in place() cannot
    // cross file systems.
    const QString target = QFileInfo(archivePath_).absolutePath();
    platform::core::removeAbandonedWorkFolders(target, kWork);
    work_ = std::make_unique<platform::core::WorkFolder>(target, kWork);
    const QString tables = work_->filePath(QStringLiteral("tables"));
    if (!QDir().mkpath(tables))
        throw platform::core::IoError(QStringLiteral("The folder for the copies could not be made"), tables);

    std::vector<platform::archive::Source> sources;
    QSet<QString> staged;
    {
        platform::db::Snapshot snapshot(folder, platform::db::tableFilesIn(folder));
        // Damage known to the snapshot stops the backup before a table is copied; copyTo can still
        // find more, which ends in the same message.
        if (!snapshot.damaged().isEmpty())
            refuseDamaged(snapshot.damaged().first());
        for (const QString &table : snapshot.tables()) {
            const QString copy = QDir(tables).filePath(table);
            try {
                snapshot.copyTo(table, copy);
            } catch (const platform::db::TableDamaged &) {
                refuseDamaged(table);
            }
            // The bytes come from the copy, but the name and time come from the original:
            // C:/KorvelLone/PAYROLL1/firma.db is stored as KorvelLone/PAYROLL1/firma.db.
            const QString path = QDir(folder).filePath(table);
            sources.push_back({root.relativeFilePath(path), copy, QFileInfo(path).lastModified()});
            staged.insert(table);
        }
    }

    if (root.absolutePath() != folder)
        sources.push_back({root.relativeFilePath(folder), QString(), info.lastModified()});
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        // Links are left out; archivedPayroll and restorePayrollBackup refuse a whole archive for
        // one link entry.
        if (entry.isSymLink())
            continue;
        const QString name = root.relativeFilePath(entry.absoluteFilePath());
        // Tables already staged are skipped only at the top of the payroll; a file of the same
        // name in a sub-folder is still added.
        if (entry.isDir())
            sources.push_back({name, QString(), entry.lastModified()});
        else if (entry.isFile() && !platform::db::isEngineWorkFile(entry.fileName()) &&
                 !(entry.absolutePath() == folder && staged.contains(entry.fileName())))
            sources.push_back({name, entry.absoluteFilePath(), QDateTime()});
    }
    // Directory order is unspecified; sorting fixes it and puts a folder before its contents,
    // PAYROLL1 before PAYROLL1/firma.db.
    std::sort(sources.begin(), sources.end(),
              [](const platform::archive::Source &a, const platform::archive::Source &b) {
                  return a.name < b.name;
              });
    made_ = work_->filePath(QFileInfo(archivePath_).fileName());
    platform::archive::createArchive(made_, sources);
}

PayrollArchive::~PayrollArchive() = default;

QString PayrollArchive::workFolder() const
{
    return work_->path();
}

void PayrollArchive::place()
{
    std::error_code error;
    // Replaces an existing archive of that name, which QFile::rename would refuse; automatic
    // backup numbers return to 1 after 99.
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(made_).toStdString()),
                            std::filesystem::path(QFile::encodeName(archivePath_).toStdString()), error);
    if (error)
        throw platform::core::IoError(QStringLiteral("The backup could not be put in place: ") +
                                          QString::fromStdString(error.message()),
                                      archivePath_);
    try {
        platform::core::syncFolder(QFileInfo(archivePath_).absolutePath());
    } catch (const platform::core::IoError &) {
        // In place either way; the folder's entry reaches the disk with the next sync.
    }
}

void writePayrollArchive(const QString &payrollFolder, const QString &archivePath)
{
    PayrollArchive made(payrollFolder, archivePath);
    made.place();
}

} // namespace shell
