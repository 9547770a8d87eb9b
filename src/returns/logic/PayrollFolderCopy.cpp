/*
 * Builds a complete duplicate of a folder tree under a temporary name and puts it in place with a
 * single rename. The paths are normalised and checked first, and a refused check returns a reason
 * before anything is written. A recursive walk then copies each folder in turn, database tables
 * first, plain files next, sub-folders last. Failures inside the walk travel as exceptions and
 * become the result's reason at the outermost call.
 */
#include "returns/logic/PayrollFolderCopy.h"

#include "platform/core/Durable.h"
#include "platform/core/IoError.h"
#include "platform/core/Paths.h"
#include "platform/core/WorkFolder.h"
#include "platform/db/ConsistentCopy.h"
#include "platform/db/Errors.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace returns {

using platform::core::IoError;
using platform::core::joinPath;

namespace {

// Hidden and system entries are listed so that they are copied and also make a destination count
// as not empty. Without NoDotAndDotDot the recursion would enter "." and "..".
constexpr QDir::Filters kEntries = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// The folder a source names: a trailing "/*" (or "\*") means its contents, as the folder does.
QString sourceFolder(const QString &source)
{
    QString folder = source;
    if (folder.endsWith(QLatin1String("/*")) || folder.endsWith(QLatin1String("\\*")))
        folder.chop(2);
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

// Links are left out whether they point to files or folders, so the walk does not leave the source
// tree through one.
bool copied(const QFileInfo &entry)
{
    return !entry.isSymLink() && !platform::db::isEngineWorkFile(entry.fileName());
}

// Uses the same filter as the copy, because the figure is the total shown beside the progress
// count.
int filesBelow(const QString &folder)
{
    int count = 0;
    QDirIterator it(folder, kEntries, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        if (entry.isFile() && copied(entry))
            ++count;
    }
    return count;
}

class FolderCopy
{
public:
    // The whole tree is scanned here, so the total is known before the first progress call.
    FolderCopy(const QString &root, const FolderCopyProgress &progress)
        : root_(root), progress_(progress), total_(filesBelow(root))
    {
    }

    // The files of `from` into the existing folder `to`, then its sub-folders.
    void copy(const QString &from, const QString &to)
    {
        // Declared outside the block because the plain-file pass still needs the names after the
        // snapshot has gone.
        QStringList tables;
        {
            // The snapshot covers this folder's tables only and ends with the block, before plain
            // files are copied and before the recursion opens another for a sub-folder.
            platform::db::Snapshot snapshot(from, platform::db::tableFilesIn(from));
            tables = snapshot.tables();
            for (const QString &table : tables) {
                step(joinPath(from, table));
                snapshot.copyTo(table, joinPath(to, table));
            }
        }
        const QFileInfoList entries = QDir(from).entryInfoList(kEntries, QDir::Name);
        for (const QFileInfo &entry : entries) {
            // The tables are already in place by now, and QFile::copy refuses an existing target,
            // so copying one again would fail the whole run.
            if (!copied(entry) || !entry.isFile() || tables.contains(entry.fileName()))
                continue;
            step(entry.absoluteFilePath());
            copyFile(entry.absoluteFilePath(), joinPath(to, entry.fileName()));
        }
        for (const QFileInfo &entry : entries) {
            if (!copied(entry) || !entry.isDir())
                continue;
            const QString sub = joinPath(to, entry.fileName());
            if (!QDir().mkdir(sub))
                throw IoError(QStringLiteral("The folder could not be made"), sub);
            copy(entry.absoluteFilePath(), sub);
        }
    }

private:
    // Reports before counting: with three files the callback sees 0, 1 and 2 done of 3.
    void step(const QString &path)
    {
        if (progress_)
            progress_(QDir(root_).relativeFilePath(path), done_, total_);
        ++done_;
    }

    static void copyFile(const QString &from, const QString &to)
    {
        QFile source(from);
        if (!source.copy(to)) {
            // A partly written target is removed before the error is raised.
            QFile::remove(to);
            throw IoError(source.errorString(), from);
        }
    }

    QString root_;
    FolderCopyProgress progress_;
    int total_ = 0;
    int done_ = 0;
};

} // namespace

FolderCopyResult copyPayrollFolder(const QString &source, const QString &destination,
                                   const FolderCopyProgress &progress)
{
    const QString from = sourceFolder(source);
    const QString to = QDir::cleanPath(QFileInfo(destination).absoluteFilePath());
    const QFileInfo target(to);
    if (!QFileInfo(from).isDir())
        return {false, QStringLiteral("The source folder does not exist: ") + QDir::toNativeSeparators(from)};
    // The added slash keeps siblings apart: "/data/A2" is not inside "/data/A", but "/data/A/x"
    // is. A copy into its own source would meet its own output.
    if (to == from || to.startsWith(from + QLatin1Char('/')))
        return {false, QStringLiteral("The destination lies inside the source folder: ") +
                           QDir::toNativeSeparators(to)};
    if (target.exists() && (!target.isDir() || !QDir(to).isEmpty(kEntries)))
        return {false,
                QStringLiteral("The destination is not an empty folder: ") + QDir::toNativeSeparators(to)};
    // The work folder is made in this parent, so the final rename stays within one folder.
    const QString parent = target.absolutePath();
    if (!QFileInfo(parent).isDir())
        return {false, QStringLiteral("The destination's folder does not exist: ") +
                           QDir::toNativeSeparators(parent)};

    try {
        // The hidden folder of a copy to the same destination that was killed goes first.
        const QString kind = target.fileName() + QStringLiteral(".copy");
        platform::core::removeAbandonedWorkFolders(parent, kind);
        platform::core::WorkFolder staging(parent, kind);
        FolderCopy(from, progress).copy(from, staging.path());
        // What marks the folder as work under way is not part of the copy.
        if (!QFile::remove(staging.filePath(QStringLiteral(".held"))))
            throw IoError(QStringLiteral("The work folder could not be finished"), staging.path());
        // The contents are flushed before the rename, so that the final name does not appear ahead
        // of the data it stands for.
        platform::core::syncTree(staging.path());
        // An empty folder already at the destination is replaced by the rename.
        std::error_code error;
        std::filesystem::rename(staging.path().toStdU16String(), to.toStdU16String(), error);
        if (error)
            throw IoError(QString::fromLocal8Bit(error.message()), to, error.value());
        try {
            platform::core::syncFolder(parent);
        } catch (const IoError &) {
            // The copy is whole in its place either way.
        }
    } catch (const std::exception &e) {
        return {false, QString::fromUtf8(e.what())};
    }
    return {true, {}};
}

} // namespace returns
