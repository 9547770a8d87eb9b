#include "support/RenameFault.h"

#include <QByteArray>
#include <QFile>
#include <QMutex>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>

namespace {

QMutex gMutex;
QByteArray gSuffix; // "/<name>", empty while no fault lives
int gLeft = 0;
int gRefused = 0;

} // namespace

// Every rename of the program comes here first (a definition in the program takes precedence
// over the C library's).
extern "C" int rename(const char *from, const char *to)
{
    using Rename = int (*)(const char *, const char *);
    static const auto real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    {
        QMutexLocker lock(&gMutex);
        const size_t n = std::strlen(to);
        if (gLeft > 0 && !gSuffix.isEmpty() && n >= size_t(gSuffix.size()) &&
            std::memcmp(to + n - size_t(gSuffix.size()), gSuffix.constData(), size_t(gSuffix.size())) == 0) {
            --gLeft;
            ++gRefused;
            errno = EACCES;
            return -1;
        }
    }
    return real(from, to);
}

namespace testsupport {

RenameFault::RenameFault(const QString &name, int times)
{
    QMutexLocker lock(&gMutex);
    gSuffix = '/' + QFile::encodeName(name);
    gLeft = times;
    gRefused = 0;
}

RenameFault::~RenameFault()
{
    QMutexLocker lock(&gMutex);
    gSuffix.clear();
    gLeft = 0;
}

int RenameFault::refused() const
{
    QMutexLocker lock(&gMutex);
    return gRefused;
}

} // namespace testsupport
