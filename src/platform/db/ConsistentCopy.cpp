/*
 * Holds the SQLite table files of one folder so that they can be copied as of a single moment, or
 * keeps other processes out of them. The Snapshot constructor sets aside what SQLite cannot read,
 * marks the rest as shared, opens a connection to each and begins all the reads together; copyTo
 * then draws on those same connections. ExclusiveFolder takes the exclusive mark on every table
 * instead. Both give up what they took when destroyed.
 */
#include "platform/db/ConsistentCopy.h"

#include "platform/core/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/detail/FileLock.h"
#include "platform/db/detail/Sqlite.h"
#include "platform/db/detail/TableStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>

namespace platform::db {

using detail::Connection;
using detail::Context;
using detail::FileLock;

namespace {

const QString kSnapshot = QStringLiteral("snapshot");

// A path that names the same lock entry at release as at acquisition, whatever happens to
// the folder meanwhile.
QString lockKey(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

} // namespace

bool isEngineWorkFile(const QString &fileName)
{
    // Matches "Staff.DB-journal", "Staff.DB-mj0A1F" and ".Staff.DB.copying", but not
    // "Staff.DB.copying", which lacks the leading dot.
    static const QRegularExpression pattern(
        QStringLiteral("-(journal|lock|wal|shm|mj[0-9a-f]+)$|^\\..+\\.(copying|creating)$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(QFileInfo(fileName).fileName()).hasMatch();
}

QStringList tableFilesIn(const QString &folder)
{
    QStringList tables;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // suffix() is what follows the last dot, so "Staff.DB-journal" yields "DB-journal" and is
    // passed over.
    for (const QFileInfo &info : entries)
        if (!info.isSymLink() && info.isFile() &&
            info.suffix().compare(QLatin1String("DB"), Qt::CaseInsensitive) == 0)
            tables << info.fileName();
    return tables;
}

struct Snapshot::Held
{
    QString name;
    QString path;
    bool marked = false;
    bool reading = false;
    std::unique_ptr<Connection> conn;

    // The flags let an entry be destroyed at whatever stage it reached. The connection closes
    // before the mark goes, so the file is no longer open here when another process may take it
    // exclusively.
    ~Held()
    {
        endRead();
        conn.reset();
        if (marked)
            FileLock::releaseShared(path);
    }
    void endRead()
    {
        if (reading)
            sqlite3_exec(conn->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        reading = false;
    }
    // Starts the read: SQLITE_OK, or the code that stopped it.
    int beginRead()
    {
        // BEGIN alone takes no lock on the file; the SELECT does, and the transaction keeps it
        // after the statement is finalized. reading is set in between, so that a failed SELECT
        // still gets its ROLLBACK.
        int rc = sqlite3_exec(conn->handle(), "BEGIN", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return rc;
        reading = true;
        sqlite3_stmt *st = nullptr;
        rc = sqlite3_prepare_v2(conn->handle(), "SELECT count(*) FROM sqlite_schema", -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW)
                rc = SQLITE_OK;
        }
        sqlite3_finalize(st);
        return rc;
    }
};

Snapshot::Snapshot(const QString &folder, const QStringList &tableFiles)
{
    QSet<QString> seen;
    for (const QString &wanted : tableFiles) {
        const QString path = platform::core::findEntryNoCase(folder, wanted);
        if (path.isEmpty())
            throw DbError(QStringLiteral("Table file not found in %1").arg(QDir::toNativeSeparators(folder)),
                          wanted, QString(), kSnapshot);
        const QString name = QFileInfo(path).fileName();
        if (seen.contains(name.toLower()))
            continue;
        seen.insert(name.toLower());
        if (QFileInfo(path).size() == 0) {
            others_ << name; // SQLite would take it for an empty database
            continue;
        }
        auto h = std::make_unique<Held>();
        h->name = name;
        h->path = lockKey(path);
        held_.push_back(std::move(h));
    }
    for (auto &h : held_) {
        // marked is set only after success, so if this throws, just the marks already obtained are
        // released.
        FileLock::acquireShared(h->path, Database::lockWait(), h->name);
        h->marked = true;
    }
    for (auto &h : held_) {
        const Context ctx{h->name, kSnapshot, {}};
        // Read-write where allowed, so an interrupted write is rolled back, not copied.
        const QFileInfo info(h->path);
        // Rolling back needs a writable folder as well, since SQLite deletes the journal beside
        // the table.
        const bool writable = info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
        // The wait of 0 makes a busy file report at once, so the loop below can let go of the
        // other tables instead of waiting with them held.
        h->conn = std::make_unique<Connection>(
            h->path, writable ? Connection::Mode::ReadWrite : Connection::Mode::ReadOnly, 0, ctx);
    }

    QElapsedTimer waited;
    waited.start();
    // Each round gets all the reads or keeps none: with the third of three tables busy, the first
    // two are rolled back too, and after a random 2 to 11 ms all three begin again.
    for (;;) {
        int rc = SQLITE_OK;
        Held *stopped = nullptr;
        for (auto &h : held_) {
            rc = h->beginRead();
            if (rc != SQLITE_OK) {
                stopped = h.get();
                break;
            }
        }
        if (!stopped)
            break;
        for (auto &h : held_)
            h->endRead();
        // Extended codes carry the primary one in the low byte: SQLITE_BUSY_RECOVERY, 261, gives
        // 5, SQLITE_BUSY.
        const int primary = rc & 0xff;
        const Context ctx{stopped->name, kSnapshot, {}};
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
            // Not readable as a database: left out, to be copied as the bytes it is.
            others_ << stopped->name;
            try {
                detail::checkTableFile(*stopped->conn, QStringLiteral("main"), stopped->name, kSnapshot);
                damaged_ << stopped->name; // an SQLite file all the same
            } catch (const TableDamaged &) {
                damaged_ << stopped->name;
            } catch (const DbError &) {
                // someone else's file
            }
            // Destroys the entry, closing its connection and releasing its mark; stopped must not
            // be used after this. The next round starts without a pause, and with no table left it
            // ends the loop at once.
            held_.erase(
                std::find_if(held_.begin(), held_.end(), [&](const auto &h) { return h.get() == stopped; }));
            continue;
        }
        if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED)
            detail::raise(stopped->conn->handle(), rc, ctx);
        // Checked after a failed round, so at least one is tried; the limit covers all tables
        // together.
        if (waited.elapsed() >= Database::lockWait())
            throw LockTimeout(QStringLiteral("Table is locked by another user; gave up waiting after %1 s")
                                  .arg(Database::lockWait() / 1000.0, 0, 'f', 1),
                              ctx.table, QString(), ctx.operation);
        // Apart for a moment, so the writer in the way can finish.
        QThread::msleep(2 + QRandomGenerator::global()->bounded(10));
    }
    others_.sort();
    damaged_.sort();
}

// Defaulted here because Held is an incomplete type in the header.
Snapshot::~Snapshot() = default;

QStringList Snapshot::tables() const
{
    QStringList names;
    for (const auto &h : held_)
        names << h->name;
    return names;
}

void Snapshot::copyTo(const QString &tableFile, const QString &destination) const
{
    const Context ctx{tableFile, QStringLiteral("copy"), {}};
    const Held *from = nullptr;
    for (const auto &h : held_)
        if (h->name.compare(tableFile, Qt::CaseInsensitive) == 0)
            from = h.get();
    if (!from)
        throw DbError(QStringLiteral("The table is not part of the snapshot"), tableFile, QString(),
                      ctx.operation);
    // An old journal left beside the destination would be played back onto the new copy.
    QFile::remove(destination);
    QFile::remove(destination + QStringLiteral("-journal"));
    try {
        Connection to(destination, Connection::Mode::Create, Database::lockWait(), ctx);
        sqlite3_backup *b = sqlite3_backup_init(to.handle(), "main", from->conn->handle(), "main");
        if (!b)
            detail::raise(to.handle(), sqlite3_errcode(to.handle()), ctx);
        // -1 copies every page in one step, and only SQLITE_DONE means success. The backup is
        // finished before rc is examined, so that a failure releases it too.
        const int rc = sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE)
            detail::raise(to.handle(), rc, ctx);
        // The pages are copied as they are: a damaged one would be carried on unseen.
        sqlite3_stmt *st = to.prepare(QStringLiteral("PRAGMA quick_check(1)"), ctx);
        // A result without a row gives an empty text, which counts as damage below.
        const QString found = detail::step(to.handle(), st, ctx) ? detail::columnText(st, 0) : QString();
        sqlite3_reset(st);
        if (found != QLatin1String("ok"))
            throw TableDamaged(QStringLiteral("The table file is damaged: %1").arg(found), tableFile,
                               QString(), ctx.operation);
    } catch (...) {
        // Unwinding has already closed the connection to the copy, so the file is no longer open
        // here.
        QFile::remove(destination);
        throw;
    }
}

ExclusiveFolder::ExclusiveFolder(const QString &folder, const QString &operation)
{
    // Asked first without making a lock file: a refusal leaves the folder as it was.
    const QStringList tables = tableFilesIn(folder);
    for (const QString &name : tables)
        if (FileLock::inUseByAnother(QDir(folder).filePath(name)))
            throw TableInUse(QStringLiteral("The table is in use by another user"), name, QString(),
                             operation);
    // Another process can open a table after the check above, so an acquisition may still fail.
    // The destructor does not run for a constructor that throws, hence the release in the handler.
    try {
        for (const QString &name : tables) {
            const QString path = lockKey(QDir(folder).filePath(name));
            FileLock::acquireExclusive(path, name, operation);
            held_ << path;
        }
    } catch (...) {
        for (const QString &path : std::as_const(held_))
            FileLock::releaseExclusive(path);
        throw;
    }
}

ExclusiveFolder::~ExclusiveFolder()
{
    for (const QString &path : std::as_const(held_))
        FileLock::releaseExclusive(path);
}

} // namespace platform::db
