#pragma once

#include "platform/core/IoError.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

// ZIP archives for backups and restores.
namespace platform::archive {

// Any failure to write, read or extract an archive: systemText() says what failed, path() is
// the archive.
class ArchiveError : public platform::core::IoError
{
public:
    ArchiveError(const QString &what, const QString &archive) : IoError(what, archive) {}
};

struct Entry
{
    QString name;       // stored path, '/' separated
    qint64 size = 0;    // uncompressed
    QDateTime modified; // local time
    bool isDirectory = false;
    bool isLink = false;
};

// Writes archivePath from every file and folder below sourceFolder (recursively, hidden files
// included, symbolic links left out), deflated, each named by its path relative to baseFolder, which must
// contain sourceFolder. The archive is built under a temporary name beside archivePath and renamed over it
// only once complete, so an existing archive survives a failed run.
void createArchive(const QString &archivePath, const QString &baseFolder, const QString &sourceFolder);

// The entries of an archive, in stored order.
std::vector<Entry> listEntries(const QString &archivePath);

// Extracts every entry below targetFolder, replacing files of the same name (an existing file
// or folder whose name differs only in letter case is the one replaced). The whole archive is
// refused before anything is written when an entry is absolute, holds "..", is a link or would
// land outside targetFolder. Entries are extracted into a temporary folder beside their
// destination first and moved into place only when all of them came out whole, so a damaged
// archive leaves the existing files untouched. Files stay that the archive does not hold.
// Returns the paths of the files written.
QStringList extractArchive(const QString &archivePath, const QString &targetFolder);

} // namespace platform::archive
