/*
 * Takes the place of the C library's rename and refuses chosen target names with EACCES until a
 * count runs out. RenameFault objects set and clear the shared names and counters under the mutex.
 * A second object replaces the settings of the first, and the end of either clears them.
 */
#include "support/RenameFault.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMutex>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>

namespace {

QMutex gMutex;
QList<QByteArray> gSuffixes; // "/<name>" each, empty while no fault lives
int gLeft = 0;
int gRefused = 0;

} // namespace

// Every rename of the program comes here first (a definition in the program takes precedence
// over the C library's).
extern "C" int rename(const char *from, const char *to)
{
    using Rename = int (*)(const char *, const char *);
    // RTLD_NEXT looks past this definition; a plain lookup could find this function again and
    // recurse without end.
    static const auto real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    {
        QMutexLocker lock(&gMutex);
        const size_t n = std::strlen(to);
        const auto matches = [&](const QByteArray &suffix) {
            return n >= size_t(suffix.size()) && std::memcmp(to + n - size_t(suffix.size()),
                                                             suffix.constData(), size_t(suffix.size())) == 0;
        };
        // The leading slash makes the whole file name count: "/a.db" matches "/tmp/a.db" but not
        // "/tmp/ba.db". All names share one count.
        if (gLeft > 0 && std::any_of(gSuffixes.cbegin(), gSuffixes.cend(), matches)) {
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
    gSuffixes = {'/' + QFile::encodeName(name)};
    gLeft = times;
    gRefused = 0;
}

RenameFault::RenameFault(const QStringList &names, int times)
{
    QMutexLocker lock(&gMutex);
    gSuffixes.clear();
    for (const QString &name : names)
        gSuffixes << '/' + QFile::encodeName(name);
    gLeft = times;
    gRefused = 0;
}

RenameFault::~RenameFault()
{
    QMutexLocker lock(&gMutex);
    // The number refused stays until the next fault is set.
    gSuffixes.clear();
    gLeft = 0;
}

int RenameFault::refused() const
{
    QMutexLocker lock(&gMutex);
    return gRefused;
}

} // namespace testsupport
