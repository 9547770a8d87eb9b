#include "platform/core/WorkFolder.h"

#include "platform/core/IoError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::core {

namespace {

const char kHeld[] = ".held";

QString prefixOf(const QString &kind)
{
    return QLatin1Char('.') + kind + QLatin1Char('-');
}

// An exclusive lock of the open file, without waiting. It belongs to this open file: another
// open of the same file, in this process or another, is refused it.
bool lockExclusive(int fd)
{
#ifdef F_OFD_SETLK
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
#else
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
#endif
}

// Removes a work folder held here: its lock file last, so that a process killed half-way
// leaves a folder still known as a work folder, or an empty one.
bool removeHeld(const QString &folder)
{
    const QDir dir(folder);
    bool removed = true;
    for (const QFileInfo &entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.fileName() == QLatin1String(kHeld))
            continue;
        if (entry.isDir() && !entry.isSymLink())
            removed = QDir(entry.absoluteFilePath()).removeRecursively() && removed;
        else
            removed = QFile::remove(entry.absoluteFilePath()) && removed;
    }
    return removed && QFile::remove(dir.filePath(QLatin1String(kHeld))) &&
           ::rmdir(QFile::encodeName(folder).constData()) == 0;
}

} // namespace

WorkFolder::WorkFolder(const QString &parent, const QString &kind)
{
    // A sweep of another process may take a folder just made, before it is held: made again.
    for (int attempt = 0; attempt < 10; ++attempt) {
        QByteArray pattern =
            QFile::encodeName(QDir(parent).filePath(prefixOf(kind) + QStringLiteral("XXXXXX")));
        if (!::mkdtemp(pattern.data()))
            throw IoError::fromErrno(errno, QFile::decodeName(pattern));
        const QString folder = QFile::decodeName(pattern);
        const QByteArray held = QFile::encodeName(QDir(folder).filePath(QLatin1String(kHeld)));
        const int fd = ::open(held.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            const int error = errno;
            if (error == ENOENT)
                continue;
            ::rmdir(pattern.constData());
            throw IoError::fromErrno(error, QFile::decodeName(held));
        }
        if (!lockExclusive(fd)) {
            const int error = errno;
            ::close(fd);
            if (error == EAGAIN || error == EACCES || error == EWOULDBLOCK)
                continue; // a sweep has it and removes it
            QDir(folder).removeRecursively();
            throw IoError::fromErrno(error, QFile::decodeName(held));
        }
        struct stat st = {};
        if (::fstat(fd, &st) != 0 || st.st_nlink == 0) {
            ::close(fd); // taken by a sweep, which removed it
            continue;
        }
        path_ = folder;
        fd_ = fd;
        return;
    }
    throw IoError(QStringLiteral("A work folder could not be made"), parent);
}

WorkFolder::~WorkFolder()
{
    removeHeld(path_);
    ::close(fd_);
}

QString WorkFolder::filePath(const QString &name) const
{
    return QDir(path_).filePath(name);
}

QStringList removeAbandonedWorkFolders(const QString &parent, const QString &kind)
{
    QStringList removed;
    const QString prefix = prefixOf(kind);
    const QFileInfoList entries = QDir(parent).entryInfoList(
        {prefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() || !entry.fileName().startsWith(prefix))
            continue;
        const QString folder = entry.absoluteFilePath();
        const QByteArray held = QFile::encodeName(QDir(folder).filePath(QLatin1String(kHeld)));
        const int fd = ::open(held.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            // Killed before it was held: nothing is in it, or it is not a work folder at all.
            if (errno == ENOENT && ::rmdir(QFile::encodeName(folder).constData()) == 0)
                removed << entry.fileName();
            continue;
        }
        if (lockExclusive(fd)) {
            // Held here now: no one else works in it, and no one can take it up again.
            if (removeHeld(folder))
                removed << entry.fileName();
        }
        ::close(fd);
    }
    return removed;
}

} // namespace platform::core
