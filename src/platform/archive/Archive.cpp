/*
 * Packs files into zip archives with libzip, lists their entries and unpacks them into an existing
 * folder. New content is built under a temporary name and renamed into place once complete, so a
 * failure before the renaming leaves the existing files as they were. The folder form of
 * createArchive collects its sources and passes them to the list form, which does the writing.
 * extractArchive checks all entries first, then unpacks them into a staging folder, and moves them
 * last. Failures leave through fail() as ArchiveError, and the owning handles and temporary
 * objects clean up on the way out.
 */
#include "platform/archive/Archive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <zip.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::archive {

namespace {

namespace fs = std::filesystem;

// The DOS folder bit in the low half of the external attributes, for readers that do not look at
// the Unix mode in the high half.
constexpr zip_uint32_t kDosDirectory = 0x10;

// Marked noreturn so that callers can use what they have just tested without a return of their
// own.
[[noreturn]] void fail(const QString &archive, const QString &what)
{
    throw ArchiveError(what, archive);
}

// For zip_open, which returns a bare code because there is no archive handle to ask. The text
// belongs to the error object and is copied before that is released.
QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// Uses the same file name encoding as the Qt calls, so both libraries mean the same file when a
// name has accents.
fs::path toPath(const QString &path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

// Flushes a finished file to disk before it is renamed into place.
void syncFile(const QString &path)
{
    // Reading access is enough here, as fsync flushes the file's data whichever descriptor wrote
    // it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Discards instead of closing, because zip_close would write the pending changes. An archive
// abandoned by an exception is therefore not written out.
struct ZipDiscard
{
    void operator()(zip_t *za) const
    {
        if (za)
            zip_discard(za);
    }
};
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

// Closes one entry opened for reading. The handle must go before the archive it was opened from,
// which holds in extractArchive because it lives inside the loop.
struct ZipFileClose
{
    void operator()(zip_file_t *zf) const
    {
        if (zf)
            zip_fclose(zf);
    }
};
using ZipFileHandle = std::unique_ptr<zip_file_t, ZipFileClose>;

ZipHandle openForReading(const QString &archivePath)
{
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &code);
    if (!za)
        fail(archivePath, QStringLiteral("cannot open archive: ") + zipErrorText(code));
    return ZipHandle(za);
}

bool entryIsLink(zip_t *za, zip_uint64_t index)
{
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) != 0)
        return false;
    // The upper 16 bits are a Unix mode only if the entry says it comes from Unix. An attribute of
    // 0xA1FF0000 gives mode 0xA1FF, octal 120777, which is a symbolic link.
    return opsys == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

// A stored name as a clean relative path ("a/b/c"), or an empty string when the name is
// absolute, climbs with "..", or names nothing. Backslashes count as separators, as archives
// written on Windows may use them.
QString safeRelativePath(QString name)
{
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1Char('/')))
        return {};
    // A colon in second place is taken as a drive letter, so "C:/a" and "C:a" are both refused.
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return {};
    QStringList parts;
    // Empty parts and "." drop out: "a\b//./c" becomes "a/b/c", and the folder entry "docs/"
    // becomes "docs".
    for (const QString &part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // Refused even where the path would stay inside, as in "a/../b", so no later step has to
        // resolve it.
        if (part == QLatin1String(".."))
            return {};
        if (part != QLatin1String("."))
            parts << part;
    }
    return parts.join(QLatin1Char('/'));
}

bool isInside(const QString &canonicalRoot, const QString &canonicalPath)
{
    // canonicalFilePath gives an empty text for a path that does not exist or a link that leads
    // nowhere; neither counts as inside.
    if (canonicalPath.isEmpty())
        return false;
    // The slash at the end keeps neighbours apart: "/data/payroll" begins with "/data/pay" but not
    // with "/data/pay/". A root of "/" already has it.
    const QString prefix =
        canonicalRoot.endsWith(QLatin1Char('/')) ? canonicalRoot : canonicalRoot + QLatin1Char('/');
    return canonicalPath == canonicalRoot || canonicalPath.startsWith(prefix);
}

// root/relative with each component that exists in another letter case spelt as on disk, so
// a restore replaces the files it came from whatever case the archive uses.
QString existingSpelling(const QString &root, const QString &relative)
{
    QString current = root;
    bool matching = true;
    for (const QString &part : relative.split(QLatin1Char('/'))) {
        QString name = part;
        // An exact match wins over one in another case. Once a part is found in no spelling,
        // nothing below it can exist, and the rest is taken over as given: with "Data" on disk,
        // "data/New/x" becomes "Data/New/x".
        if (matching && !QFileInfo::exists(QDir(current).filePath(part))) {
            matching = false;
            const QStringList entries = QDir(current).entryList(QDir::AllEntries | QDir::Hidden |
                                                                QDir::System | QDir::NoDotAndDotDot);
            for (const QString &entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    name = entry;
                    matching = true;
                    break;
                }
            }
        }
        current = QDir(current).filePath(name);
    }
    return current;
}

// The deepest existing folder below root that holds every path of relatives, so that files
// staged there move into place by rename and a restore below a file system's root needs no
// write access to the root itself.
QString stagingParent(const QString &root, const QStringList &relatives)
{
    // Starts from the whole first path and is shortened by each path in turn, the first one
    // included. Without paths the result is the root.
    QStringList common = relatives.isEmpty() ? QStringList() : relatives.first().split(QLatin1Char('/'));
    for (const QString &relative : relatives) {
        const QStringList parts = relative.split(QLatin1Char('/'));
        qsizetype n = 0;
        // The last part is never counted, since it names the item and not a folder holding it:
        // "a/b/x" and "a/c/y" leave "a", and "a/b/x" alone leaves "a/b".
        while (n < common.size() && n + 1 < parts.size() && common[n] == parts[n])
            ++n;
        common = common.mid(0, n);
    }
    QDir folder(root);
    for (const QString &part : common) {
        // Stops at the first folder that has yet to be created, as the staging folder needs an
        // existing parent.
        if (!QFileInfo(folder.filePath(part)).isDir())
            break;
        folder.setPath(folder.filePath(part));
    }
    return folder.path();
}

// The canonical form of the nearest part of path that exists.
QString canonicalExistingAncestor(const QString &path)
{
    QFileInfo info(path);
    // A link that leads nowhere counts as found, although exists() says no. Its canonical path is
    // then empty and isInside refuses it, where climbing past it would have hidden the link.
    while (!info.exists() && !info.isSymLink()) {
        const QString parent = info.absolutePath();
        // The root is its own parent; without this test the loop would not end there.
        if (parent == info.absoluteFilePath())
            break;
        info.setFile(parent);
    }
    return info.canonicalFilePath();
}

void addEntries(zip_t *za, const QString &archivePath, const std::vector<Source> &sources)
{
    for (const Source &source : sources) {
        const QByteArray name = source.name.toUtf8();
        // An empty path marks a folder, which has a name in the archive but no content to read.
        const bool isDir = source.path.isEmpty();
        zip_int64_t index = -1;
        zip_uint32_t attributes = 0;
        if (isDir) {
            index = zip_dir_add(za, name.constData(), ZIP_FL_ENC_UTF_8);
            attributes = (zip_uint32_t(S_IFDIR | 0755) << 16) | kDosDirectory;
        } else {
            // Only names the file: libzip reads it during zip_close, so the sources have to stay
            // in place until then.
            zip_source_t *zs = zip_source_file(za, QFile::encodeName(source.path).constData(), 0, 0);
            if (!zs)
                fail(archivePath, QStringLiteral("cannot read %1: %2")
                                      .arg(source.path, QString::fromUtf8(zip_strerror(za))));
            index = zip_file_add(za, name.constData(), zs, ZIP_FL_ENC_UTF_8);
            // libzip takes over the source only when the entry was added; after a failure it still
            // has to be freed here.
            if (index < 0)
                zip_source_free(zs);
            attributes = zip_uint32_t(S_IFREG | 0644) << 16;
        }
        if (index < 0)
            fail(archivePath,
                 QStringLiteral("cannot add %1: %2").arg(source.name, QString::fromUtf8(zip_strerror(za))));
        const auto i = zip_uint64_t(index);
        // The fastest level: a payroll is archived at every opening, and the default level takes
        // some ten times as long over table files for little smaller archives.
        if (!isDir && zip_set_file_compression(za, i, ZIP_CM_DEFLATE, 1) != 0)
            fail(archivePath, QStringLiteral("cannot compress %1: %2")
                                  .arg(source.name, QString::fromUtf8(zip_strerror(za))));
        // Without a time given, a file entry keeps the one libzip takes from the source file. A
        // folder has no such source, so its time must come from the caller.
        if (source.modified.isValid())
            zip_file_set_mtime(za, i, source.modified.toSecsSinceEpoch(), 0);
        // The mode is stored as a Unix one, with fixed rights for files and for folders whatever
        // the originals had.
        zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX, attributes);
    }
}

// Refuses an archive two of whose entries would come out as one file or folder: the same
// name twice, names that differ only in letter case (which a file system may or may not tell
// apart), or a name that is a file in one entry and a folder in another.
template <typename Items> void refuseNameClashes(const QString &archivePath, const Items &items)
{
    QSet<QString> entries;
    struct Seen
    {
        QString spelling;
        bool isDirectory;
    };
    QHash<QString, Seen> paths; // by lower case: each entry and each folder above one
    auto note = [&](const QString &path, bool isDirectory) {
        // A folder shared by many entries is noted again for each of them and passes, as long as
        // its spelling and kind stay the same.
        const auto it = paths.constFind(path.toLower());
        if (it == paths.cend()) {
            paths.insert(path.toLower(), {path, isDirectory});
            return;
        }
        // Applies to folders above an entry as well: "Data/a" and "data/b" are refused although
        // their file names differ.
        if (it->spelling != path)
            fail(archivePath, QStringLiteral("refused: \"%1\" and \"%2\" differ only in letter case")
                                  .arg(it->spelling, path));
        if (it->isDirectory != isDirectory)
            fail(archivePath, QStringLiteral("refused: \"%1\" is both a file and a folder").arg(path));
    };
    for (const auto &item : items) {
        // Tested apart from note(), which would let a second entry of the same name and kind
        // through.
        if (entries.contains(item.relative))
            fail(archivePath, QStringLiteral("refused: it holds \"%1\" twice").arg(item.relative));
        entries.insert(item.relative);
        note(item.relative, item.isDirectory);
        // Notes each folder above the entry: "a/b/c" adds "a" and "a/b". An entry that is a file
        // named "a" then clashes with them, in whichever order the two come.
        for (qsizetype slash = item.relative.indexOf(QLatin1Char('/')); slash > 0;
             slash = item.relative.indexOf(QLatin1Char('/'), slash + 1))
            note(item.relative.left(slash), true);
    }
}

} // namespace

void createArchive(const QString &archivePath, const std::vector<Source> &sources)
{
    const QFileInfo target(archivePath);
    // Placed in the target's own folder, since a rename works only within one file system. The
    // temporary file removes itself if an error is thrown.
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!temp.open())
        fail(archivePath, QStringLiteral("cannot create a temporary file: ") + temp.errorString());
    // libzip opens the file by name, so only the reserved name is needed from here on.
    temp.close();
    const QString tempPath = QFileInfo(temp.fileName()).absoluteFilePath();

    int code = 0;
    // ZIP_TRUNCATE makes libzip disregard the content of the file that already stands under this
    // name.
    ZipHandle za(zip_open(QFile::encodeName(tempPath).constData(), ZIP_TRUNCATE, &code));
    if (!za)
        fail(archivePath, QStringLiteral("cannot create archive: ") + zipErrorText(code));
    addEntries(za.get(), archivePath, sources);
    // Asked now because a successful zip_close frees the handle.
    const bool empty = zip_get_num_entries(za.get(), 0) == 0;
    // The sources are read and compressed here, so a file that has become unreadable shows up at
    // this point. After a failure the handle is still valid and is discarded by its owner.
    if (zip_close(za.get()) != 0)
        fail(archivePath,
             QStringLiteral("cannot write archive: ") + QString::fromUtf8(zip_strerror(za.get())));
    // zip_close has already freed the archive; the owner must let go of it or it would be freed
    // twice.
    za.release();

    if (empty) {
        // libzip removes an archive without entries; an empty folder still gets a valid file.
        QFile file(tempPath);
        // The end record alone: a signature of 4 bytes and 18 zero bytes, 22 in all, for no
        // entries and no comment.
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')) != 22)
            fail(archivePath, QStringLiteral("cannot write archive: ") + file.errorString());
    }
    syncFile(tempPath);
    std::error_code error;
    // Replaces an earlier archive in one step. It comes after the flush, so the name does not
    // point to data that is still unwritten.
    fs::rename(toPath(tempPath), toPath(target.absoluteFilePath()), error);
    if (error)
        fail(archivePath,
             QStringLiteral("cannot replace archive: ") + QString::fromStdString(error.message()));
}

void createArchive(const QString &archivePath, const QString &baseFolder, const QString &sourceFolder)
{
    const QFileInfo baseInfo(baseFolder);
    const QFileInfo sourceInfo(sourceFolder);
    if (!baseInfo.isDir())
        fail(archivePath, QStringLiteral("base folder %1 does not exist").arg(baseFolder));
    if (!sourceInfo.isDir())
        fail(archivePath, QStringLiteral("folder %1 does not exist").arg(sourceFolder));
    // Links and ".." are resolved on both sides before comparing, as isInside only compares texts.
    const QString base = baseInfo.canonicalFilePath();
    const QString source = sourceInfo.canonicalFilePath();
    if (!isInside(base, source))
        fail(archivePath, QStringLiteral("folder %1 is not below %2").arg(sourceFolder, baseFolder));

    QStringList paths;
    // Does not follow links to folders, so a link back to a parent cannot make the walk endless.
    QDirIterator it(sourceFolder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    // Makes the order of entries independent of the disk, and puts a folder before what it holds,
    // as "a" sorts before "a/b".
    paths.sort();
    const QDir baseDir(base);
    // The source folder gets an entry of its own unless it is the base, for which no relative name
    // would remain.
    if (baseDir.absolutePath() != sourceInfo.absoluteFilePath())
        paths.prepend(sourceFolder);

    std::vector<Source> sources;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        // Tested first because isDir and isFile look at what a link points to.
        if (info.isSymLink())
            continue;
        if (info.isDir())
            sources.push_back({baseDir.relativeFilePath(path), QString(), info.lastModified()});
        else if (info.isFile())
            sources.push_back({baseDir.relativeFilePath(path), path, QDateTime()});
        // sockets, pipes and devices are left out
    }
    createArchive(archivePath, sources);
}

// Reports the entries as stored, links and unusual names included; the refusals belong to
// extractArchive. A size the archive does not state is given as 0, and a missing time leaves the
// date invalid.
std::vector<Entry> listEntries(const QString &archivePath)
{
    ZipHandle za = openForReading(archivePath);
    std::vector<Entry> entries;
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za.get(), zip_uint64_t(i), 0, &st) != 0)
            fail(archivePath, QString::fromUtf8(zip_strerror(za.get())));
        Entry entry;
        entry.name = QString::fromUtf8(st.name);
        entry.size = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
        if (st.valid & ZIP_STAT_MTIME)
            entry.modified = QDateTime::fromSecsSinceEpoch(st.mtime);
        entry.isDirectory = entry.name.endsWith(QLatin1Char('/'));
        entry.isLink = entryIsLink(za.get(), zip_uint64_t(i));
        entries.push_back(entry);
    }
    return entries;
}

// Returns the files put in place, with the spelling they have on disk; folders are created but not
// listed. The target must exist already, and anything refused in the checks is refused before a
// single file is written.
QStringList extractArchive(const QString &archivePath, const QString &targetFolder,
                           const ExtractLimits &limits)
{
    const QFileInfo targetInfo(targetFolder);
    if (!targetInfo.isDir())
        fail(archivePath, QStringLiteral("target folder %1 does not exist").arg(targetFolder));
    // The canonical form is the base for every isInside test below, which compares against
    // canonical paths.
    const QString root = targetInfo.canonicalFilePath();
    ZipHandle za = openForReading(archivePath);

    // Every entry is checked before anything is written.
    struct Item
    {
        zip_uint64_t index;
        QString relative;    // in the staging folder
        QString destination; // in place
        bool isDirectory;
        QDateTime modified;
    };
    std::vector<Item> items;
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = zip_uint64_t(i);
        zip_stat_t st;
        if (zip_stat_index(za.get(), index, 0, &st) != 0)
            fail(archivePath, QString::fromUtf8(zip_strerror(za.get())));
        const QString name = QString::fromUtf8(st.name);
        if (entryIsLink(za.get(), index))
            fail(archivePath, QStringLiteral("refused: entry \"%1\" is a link").arg(name));
        const QString relative = safeRelativePath(name);
        if (relative.isEmpty())
            fail(archivePath, QStringLiteral("refused: entry \"%1\" has an unsafe path").arg(name));
        // The spelling on disk is settled before the test for the root, so that a link whose name
        // differs only in case is found and followed by that test.
        const QString destination = existingSpelling(root, relative);
        if (!isInside(root, canonicalExistingAncestor(destination)))
            fail(archivePath,
                 QStringLiteral("refused: entry \"%1\" would land outside %2").arg(name, targetFolder));
        // Taken from the stored name, because safeRelativePath has removed the separator at the
        // end. Both kinds are accepted, as it accepts both.
        const bool isDirectory = name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
        const QFileInfo existing(destination);
        // A file cannot be renamed over a folder, nor a folder made where a file stands, so this
        // is found out before anything has moved.
        if (existing.exists() && existing.isDir() != isDirectory)
            fail(archivePath, QStringLiteral("entry \"%1\" clashes with %2").arg(name, destination));
        QDateTime modified;
        if (st.valid & ZIP_STAT_MTIME)
            modified = QDateTime::fromSecsSinceEpoch(st.mtime);
        items.push_back({index, relative, destination, isDirectory, modified});
    }

    refuseNameClashes(archivePath, items);

    QStringList relatives;
    // The "/." gives a folder one more part, so stagingParent may choose the folder itself:
    // "a/b/." leaves "a/b", where "a/b" would leave only "a".
    for (const Item &item : items)
        relatives << QDir(root).relativeFilePath(item.destination) +
                         (item.isDirectory ? QStringLiteral("/.") : QString());
    const QString stagingFolder = stagingParent(root, relatives);
    // Deletes itself with all it holds when the function ends, whether by return or by an error.
    QTemporaryDir staging(stagingFolder + QStringLiteral("/.restore-XXXXXX"));
    if (!staging.isValid())
        fail(archivePath, QStringLiteral("cannot create a temporary folder in %1: %2")
                              .arg(stagingFolder, staging.errorString()));
    const QDir stage(staging.path());

    // The limits count what is written, whatever sizes the archive states.
    const qint64 expansionLimit = limits.maxBytes > 0
                                      ? limits.maxBytes
                                      : kMaxExpansion * QFileInfo(archivePath).size() + kExpansionFloor;
    qint64 budget = expansionLimit;
    bool spaceBound = false;
    const QStorageInfo storage(staging.path());
    // The tighter of the two limits becomes the budget. With 500 MiB free, 200 to be kept and a
    // limit of 1024, it is 300 and spaceBound selects the message about the disk. If less is free
    // than must be kept, the budget is negative and the first byte is refused.
    if (storage.isValid() && storage.bytesAvailable() >= 0 &&
        storage.bytesAvailable() - limits.keepFree < budget) {
        budget = storage.bytesAvailable() - limits.keepFree;
        spaceBound = true;
    }
    // Runs over all entries together, so many small files count as much as one large one.
    qint64 written = 0;

    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (const Item &item : items) {
        const QString path = stage.filePath(item.relative);
        if (item.isDirectory) {
            if (!QDir().mkpath(path))
                fail(archivePath, QStringLiteral("cannot create folder %1").arg(item.relative));
            continue;
        }
        // An archive need not hold entries for its folders, so the parents are made for each file.
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            fail(archivePath, QStringLiteral("cannot create folder for %1").arg(item.relative));
        ZipFileHandle in(zip_fopen_index(za.get(), item.index, 0));
        if (!in)
            fail(archivePath, QStringLiteral("cannot read %1: %2")
                                  .arg(item.relative, QString::fromUtf8(zip_strerror(za.get()))));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            fail(archivePath, QStringLiteral("cannot write %1: %2").arg(item.relative, out.errorString()));
        for (;;) {
            const zip_int64_t n = zip_fread(in.get(), buffer.data(), zip_uint64_t(buffer.size()));
            if (n < 0)
                fail(archivePath, QStringLiteral("cannot read %1: %2")
                                      .arg(item.relative, QString::fromUtf8(zip_file_strerror(in.get()))));
            if (n == 0)
                break;
            written += n;
            // Compared before the block is written, so the staged data does not grow past the
            // budget. A long entry is stopped partway and not after it has been unpacked in full.
            if (written > budget) {
                if (spaceBound)
                    fail(archivePath, QStringLiteral("refused: extracting it would leave less than %1 MiB "
                                                     "free on the disk of %2")
                                          .arg(limits.keepFree >> 20)
                                          .arg(targetFolder));
                fail(archivePath,
                     QStringLiteral("refused: it expands to more than %1 bytes, more than a backup holds")
                         .arg(expansionLimit));
            }
            if (out.write(buffer.constData(), n) != n)
                fail(archivePath,
                     QStringLiteral("cannot write %1: %2").arg(item.relative, out.errorString()));
        }
        // flush hands Qt's own buffer to the system, and fsync then brings it to the disk; in the
        // other order the last bytes could be missed.
        if (!out.flush() || ::fsync(out.handle()) != 0)
            fail(archivePath, QStringLiteral("cannot write %1: %2").arg(item.relative, out.errorString()));
        // Set after the last write, which would change the time again, and before close, since Qt
        // sets it only on an open file.
        if (item.modified.isValid())
            out.setFileTime(item.modified, QFileDevice::FileModificationTime);
        out.close();
    }

    // Every entry came out whole: move them into place.
    QStringList extracted;
    // Uses the destinations found during the checks, so existing files are replaced under their
    // own spelling.
    for (const Item &item : items) {
        const QString &destination = item.destination;
        if (item.isDirectory) {
            if (!QDir().mkpath(destination))
                fail(archivePath, QStringLiteral("cannot create folder %1").arg(destination));
            continue;
        }
        if (!QDir().mkpath(QFileInfo(destination).absolutePath()))
            fail(archivePath, QStringLiteral("cannot create folder for %1").arg(destination));
        std::error_code error;
        // std::filesystem replaces an existing file, where QFile::rename refuses to. The staging
        // folder was placed so that this stays a rename and not a copy.
        fs::rename(toPath(stage.filePath(item.relative)), toPath(destination), error);
        if (error)
            fail(archivePath, QStringLiteral("cannot replace %1: %2")
                                  .arg(destination, QString::fromStdString(error.message())));
        extracted << destination;
    }
    return extracted;
}

} // namespace platform::archive
