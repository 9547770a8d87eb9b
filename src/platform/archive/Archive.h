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

// One entry to write: its stored name ('/' separated, below the archive's root) and the
// file whose bytes it holds, or no file for a folder entry. An invalid modified takes the
// file's own time.
struct Source
{
    QString name;
    QString path;
    QDateTime modified;
};

// Writes archivePath from the sources, in the order given, deflated. Built under a temporary
// name beside archivePath and renamed over it only once complete and synced.
void createArchive(const QString &archivePath, const std::vector<Source> &sources);

// Writes archivePath from every file and folder below sourceFolder (recursively, hidden files
// included, symbolic links left out), deflated, each named by its path relative to baseFolder, which must
// contain sourceFolder. The archive is built under a temporary name beside archivePath and renamed over it
// only once complete, so an existing archive survives a failed run.
void createArchive(const QString &archivePath, const QString &baseFolder, const QString &sourceFolder);

// The entries of an archive, in stored order.
std::vector<Entry> listEntries(const QString &archivePath);

// What one extraction may write, counted on the bytes it writes (an archive's stated sizes
// may lie). No real payroll backup comes near the default: table files deflate 5 to 20 times,
// nearly empty ones some 100 times, so 200 times the archive's size, with 256 MiB allowed
// whatever the archive, stops a crafted archive (deflate reaches 1000 times) long before it
// fills the disk. 64 MiB stay free, so that the tables restored can still write journals.
inline constexpr qint64 kMaxExpansion = 200;
inline constexpr qint64 kExpansionFloor = qint64(256) << 20;
inline constexpr qint64 kKeepFree = qint64(64) << 20;

struct ExtractLimits
{
    qint64 maxBytes = 0; // 0: kMaxExpansion times the archive's size plus kExpansionFloor
    qint64 keepFree = kKeepFree;
};

// Extracts every entry below targetFolder, replacing files of the same name (an existing file
// or folder whose name differs only in letter case is the one replaced). The whole archive is
// refused before anything is written when an entry is absolute, holds "..", is a link or would
// land outside targetFolder, when two entries have one name, when two names differ only in
// letter case (a folder spelt two ways included), or when a name is both a file and a folder.
// Entries are extracted into a temporary folder beside their destination first and moved into
// place only when all of them came out whole, so a damaged archive leaves the existing files
// untouched; writing more than the limits allow stops the extraction the same way, the
// temporary folder removed. Files stay that the archive does not hold. Returns the paths of
// the files written.
QStringList extractArchive(const QString &archivePath, const QString &targetFolder,
                           const ExtractLimits &limits = {});

} // namespace platform::archive
