/*
 * Puts an SQLite file layer over the default one, so that a table file takes its folder's gate
 * before its first SQLite lock and gives it back after its last. The gate is a POSIX lock on one
 * byte of the folder's lock file, counted per folder in a Gate that all open tables of the folder
 * share. A wide change takes the same byte exclusively through acquireExclusive(), marks itself
 * with setUnfinished() while it holds it, and ends with releaseExclusive(). The registry mutex
 * guards the gates, their counts and the set of marks. A refused shared request is left in a
 * thread-local for takeRefusal().
 */
#include "platform/db/detail/FolderGate.h"

#include "platform/db/Errors.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <mutex>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform::db::detail::FolderGate {

namespace {

// Byte 0 is the gate; byte 1 is taken by a wide change while it waits for the gate, so that a
// steady flow of short reads cannot keep it out.
constexpr off_t kGateByte = 0;
constexpr off_t kPendingByte = 1;

// Lives from the first refGate() to the unrefGate() that finds all counts at zero. With fd at -1
// the folder has no gate and holds are only counted. For example, two tables being read give
// shared = 2 but one kernel lock, which goes when the second one unlocks.
struct Gate
{
    QString folder;
    int fd = -1;
    bool writable = false;
    int refs = 0;      // open table files of the folder, and exclusive holders
    int shared = 0;    // files holding an SQLite lock
    int exclusive = 0; // nested exclusive holds
};

std::mutex &registryMutex()
{
    static std::mutex m;
    return m;
}

QHash<QString, Gate *> &gates()
{
    static QHash<QString, Gate *> g;
    return g;
}

// Folders whose unfinished mark this process set and has not cleared.
QSet<QString> &markedHere()
{
    static QSet<QString> s;
    return s;
}

// Per thread, because SQLite reports only a plain "busy" to the caller: the thread that was
// refused can fetch the reason afterwards without seeing another thread's.
thread_local std::optional<Refused> tRefused;

QString lockPathOf(const QString &folder)
{
    return QDir(folder).filePath(QLatin1String(kLockFile));
}

#ifdef Q_OS_UNIX
// Sets, changes or drops this process's lock on a single byte without waiting. The byte need not
// exist in the file, so an empty lock file can be locked too.
bool lockByte(int fd, short type, off_t at)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = at;
    fl.l_len = 1;
    return fcntl(fd, F_SETLK, &fl) == 0;
}

// Gives the type of a lock another process has on the byte: F_RDLCK for readers, F_WRLCK for a
// wide change. A failed query counts as F_UNLCK.
short heldByOther(int fd, off_t at)
{
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = at;
    fl.l_len = 1;
    return fcntl(fd, F_GETLK, &fl) == 0 ? fl.l_type : short(F_UNLCK);
}
#endif

// Opens the lock file when there is one, or makes it when asked. A folder without one has no
// gate; a lock file made later counts from each process's next unit of work on.
void openLockFile(Gate *g, bool create)
{
#ifdef Q_OS_UNIX
    if (g->fd >= 0)
        return;
    const QByteArray p = QFile::encodeName(lockPathOf(g->folder));
    g->fd = ::open(p.constData(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
    g->writable = g->fd >= 0;
    // Without create, a missing file (ENOENT) ends here with fd at -1, which means no gate. Other
    // failures fall back to reading, which is enough for shared holds but leaves writable false.
    if (g->fd < 0 && (create || errno != ENOENT))
        g->fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC); // a read-only folder
#else
    Q_UNUSED(g)
    Q_UNUSED(create)
#endif
}

// Call with the registry mutex held.
Gate *refGate(const QString &folder, bool create)
{
    // A reference into the hash, so that assigning the new Gate also stores it under the folder's
    // key.
    Gate *&g = gates()[folder];
    if (!g) {
        g = new Gate;
        g->folder = folder;
    }
    // Tried at each reference, so a Gate made while the folder had no lock file gets its
    // descriptor once there is one.
    openLockFile(g, create);
    ++g->refs;
    return g;
}

// Needs the registry mutex. The Gate may be deleted here, so callers copy what they still need,
// such as the folder name, beforehand.
void unrefGate(Gate *g)
{
    if (--g->refs > 0 || g->shared > 0 || g->exclusive > 0)
        return;
#ifdef Q_OS_UNIX
    // Closing drops the process's locks on the file: only now, when it holds none.
    if (g->fd >= 0)
        ::close(g->fd);
#endif
    gates().remove(g->folder);
    delete g;
}

// Called when a table file goes from no SQLite lock to one. It does not wait: false becomes
// SQLITE_BUSY in gateLock(), and the retry comes from SQLite.
bool acquireShared(Gate *g)
{
    std::lock_guard<std::mutex> hold(registryMutex());
    // A lock file that has appeared is picked up only while nothing is held. Opened in the middle
    // of a hold, it would give a descriptor whose byte was not locked although the count says so.
    if (g->shared == 0 && g->exclusive == 0)
        openLockFile(g, false);
    // With no gate, or with the process already holding it, counting is enough. Under an exclusive
    // hold a read lock would also downgrade the write lock.
    if (g->fd < 0 || g->shared > 0 || g->exclusive > 0) {
        ++g->shared;
        tRefused.reset();
        return true;
    }
#ifdef Q_OS_UNIX
    // A waiting wide change has this byte write-locked, so new readers are turned away here while
    // those already in finish. Otherwise readers pass through it and let it go as soon as the gate
    // has been tried.
    if (!lockByte(g->fd, F_RDLCK, kPendingByte)) {
        tRefused = Refused{g->folder, Refusal::Held};
        return false;
    }
    const bool got = lockByte(g->fd, F_RDLCK, kGateByte);
    lockByte(g->fd, F_UNLCK, kPendingByte);
    if (!got) {
        tRefused = Refused{g->folder, Refusal::Held};
        return false;
    }
    struct stat st = {};
    // A lock file longer than 0 bytes is the unfinished mark. It is read only after the gate is
    // held, when no other process can be in the middle of a wide change. The process that set the
    // mark may go on working.
    if (fstat(g->fd, &st) == 0 && st.st_size > 0 && !markedHere().contains(g->folder)) {
        lockByte(g->fd, F_UNLCK, kGateByte);
        tRefused = Refused{g->folder, Refusal::Unfinished};
        return false;
    }
#endif
    ++g->shared;
    tRefused.reset();
    return true;
}

void releaseShared(Gate *g)
{
    std::lock_guard<std::mutex> hold(registryMutex());
    if (g->shared <= 0)
        return;
#ifdef Q_OS_UNIX
    // Only the last shared hold drops the byte, and not under an exclusive hold, which needs the
    // same byte write-locked.
    if (--g->shared == 0 && g->exclusive == 0 && g->fd >= 0)
        lockByte(g->fd, F_UNLCK, kGateByte);
#else
    --g->shared;
#endif
}

// The file layer over the default one: table files (SQLite's main files) hold their folder's
// gate while SQLite holds any lock on them. Journals and temporary files pass straight through.
sqlite3_vfs *gRoot = nullptr;
sqlite3_vfs gVfs;

// SQLite allocates szOsFile bytes, aligned for pointers only; the file of the layer below
// follows this header.
struct GateFile
{
    sqlite3_file base;
    sqlite3_io_methods methods;
    Gate *gate;
    int level;
};
// The file below starts right after this header, so the header's size must keep it aligned for
// pointers.
static_assert(sizeof(GateFile) % alignof(void *) == 0);

GateFile *self(sqlite3_file *f)
{
    return reinterpret_cast<GateFile *>(f);
}

sqlite3_file *realOf(sqlite3_file *f)
{
    return reinterpret_cast<sqlite3_file *>(reinterpret_cast<char *>(f) + sizeof(GateFile));
}

#define FORWARD(call) realOf(f)->pMethods->call

// The real file is closed first, so the gate still covers the table while its locks go. A file
// closed with a lock left gives back its shared hold before its reference, or the Gate would
// outlive it.
int gateClose(sqlite3_file *f)
{
    const int rc = FORWARD(xClose)(realOf(f));
    GateFile *g = self(f);
    if (g->gate) {
        if (g->level != SQLITE_LOCK_NONE)
            releaseShared(g->gate);
        std::lock_guard<std::mutex> hold(registryMutex());
        unrefGate(g->gate);
        g->gate = nullptr;
    }
    return rc;
}

int gateRead(sqlite3_file *f, void *p, int n, sqlite3_int64 at)
{
    return FORWARD(xRead)(realOf(f), p, n, at);
}

int gateWrite(sqlite3_file *f, const void *p, int n, sqlite3_int64 at)
{
    return FORWARD(xWrite)(realOf(f), p, n, at);
}

int gateTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    return FORWARD(xTruncate)(realOf(f), size);
}

int gateSync(sqlite3_file *f, int flags)
{
    return FORWARD(xSync)(realOf(f), flags);
}

int gateFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return FORWARD(xFileSize)(realOf(f), size);
}

// The gate comes before the table's own lock, and is given back if that lock fails. Later steps
// up, such as SHARED to RESERVED, find level above NONE and leave the gate alone, so each file
// counts once.
int gateLock(sqlite3_file *f, int level)
{
    GateFile *g = self(f);
    if (g->gate && g->level == SQLITE_LOCK_NONE && level >= SQLITE_LOCK_SHARED) {
        if (!acquireShared(g->gate))
            return SQLITE_BUSY; // SQLite's busy handler retries within the lock wait
        const int rc = FORWARD(xLock)(realOf(f), level);
        if (rc != SQLITE_OK) {
            releaseShared(g->gate);
            return rc;
        }
        g->level = level;
        return rc;
    }
    const int rc = FORWARD(xLock)(realOf(f), level);
    if (rc == SQLITE_OK)
        g->level = std::max(g->level, level);
    return rc;
}

// The reverse order of gateLock(): the table's lock goes first, then the gate. A step down to
// SHARED keeps the gate. At NONE it is released even when the layer below reports an error, so
// that a folder does not stay held.
int gateUnlock(sqlite3_file *f, int level)
{
    GateFile *g = self(f);
    const int rc = FORWARD(xUnlock)(realOf(f), level);
    if (level == SQLITE_LOCK_NONE && g->level != SQLITE_LOCK_NONE) {
        if (g->gate)
            releaseShared(g->gate);
        g->level = SQLITE_LOCK_NONE;
    } else if (rc == SQLITE_OK) {
        g->level = std::min(g->level, level);
    }
    return rc;
}

int gateCheckReserved(sqlite3_file *f, int *out)
{
    return FORWARD(xCheckReservedLock)(realOf(f), out);
}

int gateFileControl(sqlite3_file *f, int op, void *arg)
{
    return FORWARD(xFileControl)(realOf(f), op, arg);
}

int gateSectorSize(sqlite3_file *f)
{
    return FORWARD(xSectorSize)(realOf(f));
}

int gateDeviceCharacteristics(sqlite3_file *f)
{
    return FORWARD(xDeviceCharacteristics)(realOf(f));
}

int gateShmMap(sqlite3_file *f, int page, int size, int extend, void volatile **pp)
{
    return FORWARD(xShmMap)(realOf(f), page, size, extend, pp);
}

int gateShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    return FORWARD(xShmLock)(realOf(f), offset, n, flags);
}

void gateShmBarrier(sqlite3_file *f)
{
    FORWARD(xShmBarrier)(realOf(f));
}

int gateShmUnmap(sqlite3_file *f, int deleteFlag)
{
    return FORWARD(xShmUnmap)(realOf(f), deleteFlag);
}

int gateFetch(sqlite3_file *f, sqlite3_int64 at, int n, void **pp)
{
    return FORWARD(xFetch)(realOf(f), at, n, pp);
}

int gateUnfetch(sqlite3_file *f, sqlite3_int64 at, void *p)
{
    return FORWARD(xUnfetch)(realOf(f), at, p);
}

#undef FORWARD

const sqlite3_io_methods kMethods = {3,
                                     gateClose,
                                     gateRead,
                                     gateWrite,
                                     gateTruncate,
                                     gateSync,
                                     gateFileSize,
                                     gateLock,
                                     gateUnlock,
                                     gateCheckReserved,
                                     gateFileControl,
                                     gateSectorSize,
                                     gateDeviceCharacteristics,
                                     gateShmMap,
                                     gateShmLock,
                                     gateShmBarrier,
                                     gateShmUnmap,
                                     gateFetch,
                                     gateUnfetch};

int gateOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    GateFile *g = self(file);
    sqlite3_file *real = realOf(file);
    // SQLite calls xClose only on a file whose pMethods is set, so it stays null until the file is
    // complete.
    g->base.pMethods = nullptr;
    g->gate = nullptr;
    g->level = SQLITE_LOCK_NONE;
    const int rc = gRoot->xOpen(gRoot, name, real, flags, outFlags);
    // A failed open may still leave the file below with methods. It is closed here, because SQLite
    // sees no methods on ours and will not close it.
    if (rc != SQLITE_OK || !real->pMethods) {
        if (real->pMethods)
            real->pMethods->xClose(real);
        return rc == SQLITE_OK ? SQLITE_CANTOPEN : rc;
    }
    g->methods = kMethods;
    // SQLite uses shared memory calls from version 2 and xFetch from version 3. With the lower
    // version of the two layers, a file below at version 1 is never asked for methods it lacks.
    g->methods.iVersion = std::min(real->pMethods->iVersion, 3);
    // Only the main database file carries the folder's gate. Temporary files can come without a
    // name.
    if (name && (flags & SQLITE_OPEN_MAIN_DB)) {
        const QString folder = folderKey(QFileInfo(QString::fromUtf8(name)).absolutePath());
        std::lock_guard<std::mutex> hold(registryMutex());
        g->gate = refGate(folder, false);
    }
    g->base.pMethods = &g->methods;
    return SQLITE_OK;
}

// This and the forwarders after it hand gRoot down as the file system, not the one SQLite passed,
// because the layer below expects its own object.
int rootDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    return gRoot->xDelete(gRoot, name, syncDir);
}

int rootAccess(sqlite3_vfs *, const char *name, int flags, int *out)
{
    return gRoot->xAccess(gRoot, name, flags, out);
}

int rootFullPathname(sqlite3_vfs *, const char *name, int n, char *out)
{
    return gRoot->xFullPathname(gRoot, name, n, out);
}

void *rootDlOpen(sqlite3_vfs *, const char *name)
{
    return gRoot->xDlOpen(gRoot, name);
}

void rootDlError(sqlite3_vfs *, int n, char *out)
{
    gRoot->xDlError(gRoot, n, out);
}

void (*rootDlSym(sqlite3_vfs *, void *handle, const char *symbol))(void)
{
    return gRoot->xDlSym(gRoot, handle, symbol);
}

void rootDlClose(sqlite3_vfs *, void *handle)
{
    gRoot->xDlClose(gRoot, handle);
}

int rootRandomness(sqlite3_vfs *, int n, char *out)
{
    return gRoot->xRandomness(gRoot, n, out);
}

int rootSleep(sqlite3_vfs *, int micro)
{
    return gRoot->xSleep(gRoot, micro);
}

int rootCurrentTime(sqlite3_vfs *, double *out)
{
    return gRoot->xCurrentTime(gRoot, out);
}

int rootGetLastError(sqlite3_vfs *, int n, char *out)
{
    return gRoot->xGetLastError(gRoot, n, out);
}

int rootCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *out)
{
    return gRoot->xCurrentTimeInt64(gRoot, out);
}

} // namespace

// Called before each connection is opened; once_flag lets the first call do the work and makes
// others wait for it. Without a default file system nothing is registered, and SQLite is left as
// it was.
void install()
{
#ifdef Q_OS_UNIX
    static std::once_flag once;
    std::call_once(once, [] {
        // Before SQLite starts (finding a file system starts it): no count of the memory in use,
        // which would take a lock around every allocation. Refused, harmlessly, when started.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        gRoot = sqlite3_vfs_find(nullptr);
        if (!gRoot)
            return;
        gVfs = sqlite3_vfs{};
        // Version 3 adds system call hooks that are not forwarded here, so 2 is the most this
        // layer may claim.
        gVfs.iVersion = std::min(gRoot->iVersion, 2);
        // Room for both files in the one block SQLite allocates: the header first, then what the
        // layer below asks for.
        gVfs.szOsFile = int(sizeof(GateFile)) + gRoot->szOsFile;
        gVfs.mxPathname = gRoot->mxPathname;
        gVfs.zName = "korvel-folder-gate";
        gVfs.xOpen = gateOpen;
        gVfs.xDelete = rootDelete;
        gVfs.xAccess = rootAccess;
        gVfs.xFullPathname = rootFullPathname;
        gVfs.xDlOpen = rootDlOpen;
        gVfs.xDlError = rootDlError;
        gVfs.xDlSym = rootDlSym;
        gVfs.xDlClose = rootDlClose;
        gVfs.xRandomness = rootRandomness;
        gVfs.xSleep = rootSleep;
        gVfs.xCurrentTime = rootCurrentTime;
        gVfs.xGetLastError = rootGetLastError;
        if (gVfs.iVersion >= 2)
            gVfs.xCurrentTimeInt64 = rootCurrentTimeInt64;
        // Registered as default, so connections that name no file system go through it. SQLite
        // keeps the pointer, hence the static gVfs.
        sqlite3_vfs_register(&gVfs, 1);
    });
#endif
}

// Resolving links matters: two spellings of a folder must give one Gate, since a second descriptor
// on the lock file would drop the process's locks when closed. An empty name is the current
// folder, and one that does not exist keeps its absolute path.
QString folderKey(const QString &folder)
{
    const QFileInfo info(folder.isEmpty() ? QDir::currentPath() : folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// Each successful call, nested or not, takes one reference and needs its own releaseExclusive().
// On failure the reference is given back before the throw.
void acquireExclusive(const QString &folder, int waitMs)
{
    // The registry stays locked while waiting: other threads of this process wait with it.
    std::lock_guard<std::mutex> hold(registryMutex());
    Gate *g = refGate(folderKey(folder), true);
    if (g->exclusive > 0) {
        ++g->exclusive;
        return;
    }
#ifdef Q_OS_UNIX
    // F_WRLCK needs a descriptor open for writing; without this check the loops below would retry
    // until the time ran out and report the folder as busy.
    if (!g->writable) {
        const QString name = g->folder;
        unrefGate(g);
        throw DbError(QStringLiteral("Cannot lock folder %1: its lock file cannot be written")
                          .arg(QDir::toNativeSeparators(name)),
                      QString(), QString(), QStringLiteral("lock folder"));
    }
    QElapsedTimer timer;
    timer.start();
    // The reason is asked for and the name copied before unrefGate(), which may close the
    // descriptor and delete the Gate. Readers in the folder give InUse; another wide change, or no
    // success on the pending byte, gives Held.
    auto giveUp = [&](bool pending) {
        const Refusal reason =
            heldByOther(g->fd, kGateByte) == F_WRLCK || pending ? Refusal::Held : Refusal::InUse;
        const QString name = g->folder;
        unrefGate(g);
        throw FolderBusy(busyText(name, reason, waitMs), QString(), QString(), QStringLiteral("lock folder"));
    };
    // One timer covers both loops: with waitMs 5000 and 3000 ms spent here, about 2000 ms are left
    // for the gate. A wait of 0 still makes one attempt at each byte.
    while (!lockByte(g->fd, F_WRLCK, kPendingByte)) {
        if (timer.elapsed() >= waitMs)
            giveUp(true);
        QThread::msleep(10);
    }
    while (!lockByte(g->fd, F_WRLCK, kGateByte)) {
        if (timer.elapsed() >= waitMs) {
            // Dropped explicitly, because the descriptor stays open when tables of the folder are
            // open here, and the byte would go on turning readers away.
            lockByte(g->fd, F_UNLCK, kPendingByte);
            giveUp(false);
        }
        QThread::msleep(10);
    }
    // Once the gate is write-locked it keeps others out by itself.
    lockByte(g->fd, F_UNLCK, kPendingByte);
#else
    Q_UNUSED(waitMs)
#endif
    g->exclusive = 1;
}

namespace {

// The gate of a folder this process holds, by the key it was taken under (the folder may have
// been moved since) or by the folder's present key.
Gate *known(const QString &folder)
{
    if (Gate *g = gates().value(folder))
        return g;
    return gates().value(folderKey(folder));
}

} // namespace

void prepare(const QString &folder)
{
    std::lock_guard<std::mutex> hold(registryMutex());
    // Taking and returning a reference creates the file. The descriptor stays open only if the
    // folder's Gate is in use otherwise.
    unrefGate(refGate(folderKey(folder), true));
}

void releaseExclusive(const QString &folder)
{
    std::lock_guard<std::mutex> hold(registryMutex());
    Gate *g = known(folder);
    if (!g || g->exclusive <= 0)
        return;
    if (--g->exclusive == 0) {
#ifdef Q_OS_UNIX
        // Files of this process still reading keep the gate shared.
        lockByte(g->fd, g->shared > 0 ? F_RDLCK : F_UNLCK, kGateByte);
#endif
    }
    // Gives back the reference of the matching acquireExclusive(), so it runs for nested releases
    // too, and after the byte was changed, since the Gate may go here.
    unrefGate(g);
}

void setUnfinished(const QString &folder, bool on)
{
    std::lock_guard<std::mutex> hold(registryMutex());
    Gate *g = known(folder);
    if (!g || g->exclusive <= 0)
        throw DbError(QStringLiteral("The folder must be locked to mark a change"), QString(), QString(),
                      QStringLiteral("mark change"));
#ifdef Q_OS_UNIX
    // The length is the mark: 1 byte when set, 0 when cleared. Setting it is synced, so that it is
    // on disk before the change begins. Changing the length through the held descriptor leaves the
    // byte locks alone.
    const bool ok = ftruncate(g->fd, on ? 1 : 0) == 0 && (!on || fsync(g->fd) == 0);
    if (!ok)
        throw DbError(QStringLiteral("Cannot write the lock file of folder %1")
                          .arg(QDir::toNativeSeparators(g->folder)),
                      QString(), QString(), QStringLiteral("mark change"));
#endif
    if (on)
        markedHere().insert(g->folder);
    else
        markedHere().remove(g->folder);
}

bool unfinished(const QString &folder)
{
    // Asks for the size without opening the file, since closing another descriptor would drop this
    // process's locks. A missing lock file has size 0 and so counts as finished.
    return QFileInfo(lockPathOf(folderKey(folder))).size() > 0;
}

std::optional<Refused> takeRefusal()
{
    std::optional<Refused> r;
    r.swap(tRefused);
    return r;
}

// A negative waitedMs leaves the waiting time out; 1500 gives "1.5 s". The unfinished text does
// not mention a wait.
QString busyText(const QString &folder, Refusal reason, int waitedMs)
{
    const QString where = QDir::toNativeSeparators(folder);
    const QString after =
        waitedMs >= 0 ? QStringLiteral("; gave up waiting after %1 s").arg(waitedMs / 1000.0, 0, 'f', 1)
                      : QString();
    switch (reason) {
    case Refusal::Held:
        // Both places are filled in one call, so a "%2" inside a folder name is not taken for a
        // placeholder.
        return QStringLiteral("Folder %1 is busy: another user is changing many of its tables%2")
            .arg(where, after);
    case Refusal::InUse:
        return QStringLiteral("Folder %1 is busy: another user is working in it%2").arg(where, after);
    case Refusal::Unfinished:
        break;
    }
    return QStringLiteral(
               "Folder %1 holds a change of many tables that was not finished; it is completed when the "
               "folder is opened again")
        .arg(where);
}

} // namespace platform::db::detail::FolderGate
