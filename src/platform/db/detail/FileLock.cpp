/*
 * Keeps one descriptor and two counts, shared and exclusive, per table file in a process-wide
 * registry, and backs them with a POSIX lock on the table's lock file. The first hold sets the
 * kernel lock and nested holds of the same kind only count; the last release closes the
 * descriptor, which drops the lock. Registry keys come from keyOf(), so different spellings of an
 * existing path meet in one entry. Outside Unix, acquiring and releasing do nothing and no table
 * is reported as in use.
 */
#include "platform/db/detail/FileLock.h"

#include "platform/db/Errors.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform::db::detail {

namespace {

struct Entry
{
    int fd = -1;
    int shared = 0;
    int exclusive = 0;
};

QHash<QString, Entry> &registry()
{
    static QHash<QString, Entry> r;
    return r;
}

QString keyOf(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

#ifdef Q_OS_UNIX
// F_SETLK does not wait: it fails at once when another process is in the way. Length 0 reaches to
// the end of the file, however long. A new type replaces the lock this process already has, so the
// same call upgrades and downgrades.
bool setLock(int fd, short type)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    return fcntl(fd, F_SETLK, &fl) == 0;
}

int openLockFile(const QString &tablePath)
{
    const QByteArray p = FileLock::lockPath(keyOf(tablePath)).toLocal8Bit();
    int fd = ::open(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // A read-only descriptor still serves F_RDLCK and F_GETLK, though not F_WRLCK.
    if (fd < 0)
        fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
    return fd;
}
#endif

} // namespace

void FileLock::acquireShared(const QString &tablePath, int waitMs, const QString &table)
{
#ifdef Q_OS_UNIX
    const QString key = keyOf(tablePath);
    Entry &e = registry()[key];
    if (e.fd < 0) {
        e.fd = openLockFile(tablePath);
        if (e.fd < 0) {
            registry().remove(key);
            return; // a read-only folder: nothing to mark
        }
    }
    // Under an exclusive hold, F_RDLCK would turn this process's write lock into a read lock, so
    // then only the count goes up.
    if (e.shared == 0 && e.exclusive == 0) {
        QElapsedTimer timer;
        timer.start();
        while (!setLock(e.fd, F_RDLCK)) {
            if (timer.elapsed() >= waitMs) {
                ::close(e.fd);
                registry().remove(key);
                throw TableInUse(QStringLiteral("The table is in use by another user for exclusive work"),
                                 table, QString(), QStringLiteral("open"));
            }
            QThread::msleep(20);
        }
    }
    ++e.shared;
#else
    Q_UNUSED(tablePath)
    Q_UNUSED(waitMs)
    Q_UNUSED(table)
#endif
}

void FileLock::releaseShared(const QString &tablePath)
{
#ifdef Q_OS_UNIX
    const QString key = keyOf(tablePath);
    auto it = registry().find(key);
    if (it == registry().end())
        return;
    if (--it->shared <= 0 && it->exclusive == 0) {
        ::close(it->fd);
        registry().erase(it);
    }
#else
    Q_UNUSED(tablePath)
#endif
}

bool FileLock::inUseByAnother(const QString &tablePath)
{
#ifdef Q_OS_UNIX
    if (!QFileInfo::exists(lockPath(keyOf(tablePath))))
        return false;
    const QString key = keyOf(tablePath);
    // A registered descriptor is reused, because closing a second one on the same file would drop
    // the locks held through the first.
    int fd = registry().contains(key) ? registry()[key].fd : -1;
    const bool temporary = fd < 0;
    if (temporary)
        fd = openLockFile(tablePath);
    if (fd < 0)
        return false;
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    // The question is asked for a write lock, which conflicts with a lock of either kind in
    // another process. This process's own locks are not reported, and F_UNLCK comes back when
    // nothing conflicts.
    const bool busy = fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    if (temporary) {
        // Closing drops this process's locks on the file; none exist, since it was not registered.
        ::close(fd);
    }
    return busy;
#else
    Q_UNUSED(tablePath)
    return false;
#endif
}

void FileLock::acquireExclusive(const QString &tablePath, const QString &table, const QString &operation)
{
#ifdef Q_OS_UNIX
    const QString key = keyOf(tablePath);
    Entry &e = registry()[key];
    if (e.fd < 0) {
        e.fd = openLockFile(tablePath);
        if (e.fd < 0) {
            registry().remove(key);
            return;
        }
    }
    if (e.exclusive == 0 && !setLock(e.fd, F_WRLCK)) {
        // A failed upgrade leaves the read lock as it was, so the entry stays while shared holds
        // still count on it.
        if (e.shared == 0) {
            ::close(e.fd);
            registry().remove(key);
        }
        throw TableInUse(QStringLiteral("The table is in use by another user"), table, QString(), operation);
    }
    ++e.exclusive;
#else
    Q_UNUSED(tablePath)
    Q_UNUSED(table)
    Q_UNUSED(operation)
#endif
}

void FileLock::releaseExclusive(const QString &tablePath)
{
#ifdef Q_OS_UNIX
    const QString key = keyOf(tablePath);
    auto it = registry().find(key);
    if (it == registry().end())
        return;
    if (--it->exclusive > 0)
        return;
    it->exclusive = 0;
    if (it->shared > 0) {
        // Going back to a read lock in one call leaves no moment in which the table looks unused.
        setLock(it->fd, F_RDLCK);
    } else {
        ::close(it->fd);
        registry().erase(it);
    }
#else
    Q_UNUSED(tablePath)
#endif
}

} // namespace platform::db::detail
