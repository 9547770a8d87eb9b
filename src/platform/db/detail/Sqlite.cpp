/*
 * Opens SQLite connections through the folder gate, keeps their prepared statements for reuse, and
 * turns SQLite result codes into the exceptions of Errors.h. Errors from exec(), prepare() and
 * step() end in raise(), which picks the exception by code and adds the table, field and operation
 * of the Context. The lock wait of each connection is kept by its handle, because raise() gets
 * only the handle and names the wait in its text.
 */
#include "platform/db/detail/Sqlite.h"

#include "platform/db/Errors.h"
#include "platform/db/detail/FolderGate.h"

#include <sqlite3.h>

namespace platform::db::detail {

namespace {

// The lock wait of each open connection, for the text of a lock timeout.
QHash<sqlite3 *, int> &lockWaits()
{
    static QHash<sqlite3 *, int> waits;
    return waits;
}

} // namespace

// Must run on the thread of the failed call, before further calls on the connection: both the
// SQLite message and the gate's refusal belong to the last failure.
void raise(sqlite3 *db, int rc, const Context &ctx)
{
    const QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // The low byte is the general code: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5,
    // SQLITE_BUSY.
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        const int waited = db ? lockWaits().value(db, -1) : -1;
        // A refusal by the folder gate reaches SQLite as an ordinary busy. The note left by the
        // gate tells it apart from a lock on the table itself.
        if (const auto refused = FolderGate::takeRefusal())
            throw FolderBusy(FolderGate::busyText(refused->folder, refused->reason, waited), ctx.table,
                             ctx.field, ctx.operation);
        const QString after =
            waited >= 0 ? QStringLiteral(" after %1 s").arg(waited / 1000.0, 0, 'f', 1) : QString();
        throw LockTimeout(QStringLiteral("Table is locked by another user; gave up waiting%1").arg(after),
                          ctx.table, ctx.field, ctx.operation);
    }
    // The full code is compared here, as the general one also covers NOT NULL and CHECK failures.
    if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
        throw KeyViolation(QStringLiteral("Key violation"), ctx.table, ctx.field, ctx.operation);
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
        throw TableDamaged(QStringLiteral("The table file is damaged: %1").arg(detail), ctx.table, ctx.field,
                           ctx.operation);
    // Has to come before the general read-only case, which its low byte would match as well.
    if (rc == SQLITE_READONLY_ROLLBACK)
        throw DbError(
            QStringLiteral("An interrupted write left a journal beside the table that has to be rolled "
                           "back before the table can be read, and the table or its folder is "
                           "read-only here; open it once where it can be written"),
            ctx.table, ctx.field, ctx.operation);
    if (primary == SQLITE_READONLY)
        throw DbError(QStringLiteral("The table cannot be written: %1").arg(detail), ctx.table, ctx.field,
                      ctx.operation);
    throw DbError(detail, ctx.table, ctx.field, ctx.operation);
}

Connection::Connection(const QString &path, Mode mode, int lockWaitMs, const Context &ctx)
{
    // Before the open, so that the file is opened through the gate's layer.
    FolderGate::install();
    // NOMUTEX leaves out SQLite's own locking of the connection, so two threads must not use it at
    // the same time.
    int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
    switch (mode) {
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Mode::Memory:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY;
        break;
    }
    const QByteArray file = mode == Mode::Memory ? QByteArray(":memory:") : path.toUtf8();
    const int rc = sqlite3_open_v2(file.constData(), &db_, flags, nullptr);
    // A failed open can still return a handle, which holds the message and has to be closed. The
    // destructor does not run when the constructor throws.
    if (rc != SQLITE_OK) {
        const QString detail = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw DbError(QStringLiteral("Cannot open %1: %2").arg(path, detail), ctx.table, ctx.field,
                      ctx.operation);
    }
    // Without extended codes raise() would not see a unique key apart from other constraints, nor
    // a pending rollback apart from a plain read-only file.
    sqlite3_extended_result_codes(db_, 1);
    if (mode != Mode::Memory) {
        // A quoted name that is no column is an error, not a text: a field missing from the
        // records must not read as its own name. (Query texts keep the old rule.)
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    }
    setLockWait(lockWaitMs);
    sqlite3_exec(db_, QByteArray("PRAGMA cache_size = " + QByteArray::number(kCacheSizePragma)).constData(),
                 nullptr, nullptr, nullptr);
    // Every page is checked as SQLite reads it, so that an entry whose place lies off its page
    // stops the read or the write of that page instead of being written over.
    sqlite3_exec(db_, "PRAGMA cell_size_check = ON", nullptr, nullptr, nullptr);
}

Connection::~Connection()
{
    // The entry goes while the handle is still ours, since a later connection may get the same
    // address. Statements are finalized before the close, which would otherwise stay pending until
    // the last of them is gone.
    lockWaits().remove(db_);
    clearCache();
    sqlite3_close_v2(db_);
}

void Connection::setLockWait(int ms)
{
    lockWaitMs_ = ms;
    lockWaits().insert(db_, ms);
    // A wait of 0 or less turns the busy handler off, so a lock conflict is reported at once.
    sqlite3_busy_timeout(db_, ms);
}

void Connection::exec(const QString &sql, const Context &ctx)
{
    char *err = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    // The separate message is not needed, as raise() reads it from the connection; freeing null is
    // allowed.
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        raise(db_, rc, ctx);
}

// The connection owns the statement, so callers must not finalize it. The same SQL text gives the
// same statement: asking for it again resets it and ends a read still going on with it.
sqlite3_stmt *Connection::prepare(const QString &sql, const Context &ctx)
{
    auto it = cache_.find(sql);
    if (it != cache_.end()) {
        sqlite3_reset(*it);
        sqlite3_clear_bindings(*it);
        return *it;
    }
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                                      &stmt, nullptr);
    if (rc != SQLITE_OK)
        raise(db_, rc, ctx);
    cache_.insert(sql, stmt);
    return stmt;
}

void Connection::clearCache()
{
    for (sqlite3_stmt *s : std::as_const(cache_))
        sqlite3_finalize(s);
    cache_.clear();
}

bool step(sqlite3 *db, sqlite3_stmt *stmt, const Context &ctx)
{
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The reset ends the failed statement, so that a cached one does not stay active after the
    // throw.
    sqlite3_reset(stmt);
    raise(db, rc, ctx);
}

QString columnText(sqlite3_stmt *stmt, int column)
{
    // SQL NULL gives a null QString, an empty text an empty one that is not null. The text is
    // copied, since SQLite's pointer does not outlast the next step or reset.
    const auto *t = sqlite3_column_text(stmt, column);
    return t ? QString::fromUtf8(reinterpret_cast<const char *>(t)) : QString();
}

} // namespace platform::db::detail
