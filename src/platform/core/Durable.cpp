#include "platform/core/Durable.h"

#include "platform/core/IoError.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace platform::core {

namespace {

void syncPath(const QString &path, int flags, bool folder)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        throw IoError::fromErrno(errno, path);
    const int rc = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    // Some file systems (older network shares) refuse to sync a folder at all.
    if (rc != 0 && !(folder && (error == EINVAL || error == ENOTSUP)))
        throw IoError::fromErrno(error, path);
}

} // namespace

void syncFile(const QString &path)
{
    syncPath(path, O_RDONLY, false);
}

void syncFolder(const QString &path)
{
    syncPath(path, O_RDONLY | O_DIRECTORY, true);
}

void syncTree(const QString &folder)
{
    QStringList folders;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        if (info.isSymLink())
            continue;
        if (info.isDir())
            folders << path;
        else if (info.isFile())
            syncFile(path);
    }
    // Deepest first, so each folder's entries are synced after what they name.
    for (auto f = folders.crbegin(); f != folders.crend(); ++f)
        syncFolder(*f);
    syncFolder(folder);
}

} // namespace platform::core
