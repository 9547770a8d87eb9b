#include "support/SyncLog.h"

#include <QFile>
#include <QMutex>

#include <dlfcn.h>
#include <unistd.h>

namespace {

QMutex gMutex;
QStringList *gLog = nullptr;

QString pathOf(int fd)
{
    char buffer[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(link.constData(), buffer, sizeof buffer);
    return n > 0 ? QFile::decodeName(QByteArray(buffer, int(n))) : QString();
}

} // namespace

// Every fsync of the program comes here first (a definition in the program takes precedence
// over the C library's).
extern "C" int fsync(int fd)
{
    using Fsync = int (*)(int);
    static const auto real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    const int rc = real(fd);
    if (rc == 0) {
        QMutexLocker lock(&gMutex);
        if (gLog)
            gLog->append(pathOf(fd));
    }
    return rc;
}

namespace testsupport {

SyncLog::SyncLog()
{
    QMutexLocker lock(&gMutex);
    gLog = new QStringList;
}

SyncLog::~SyncLog()
{
    QMutexLocker lock(&gMutex);
    delete gLog;
    gLog = nullptr;
}

QStringList SyncLog::paths() const
{
    QMutexLocker lock(&gMutex);
    return gLog ? *gLog : QStringList();
}

} // namespace testsupport
