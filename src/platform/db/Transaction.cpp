/*
 * Writes several SQLite table files as one unit through a single connection, with the first
 * table's file as its main database and the others attached as t1, t2 and so on. The constructor
 * gathers the stores, opens and locks their files, and only then routes each store to the
 * connection. commit and rollback both end in finish, which takes the stores off the connection
 * before closing it. active_ is true only between a successful BEGIN and finish, and it makes a
 * second rollback, or the destructor after a commit, do nothing.
 */
#include "platform/db/Transaction.h"

#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/detail/Sqlite.h"
#include "platform/db/detail/TableStore.h"

#include <sqlite3.h>

#include <exception>

namespace platform::db {

using detail::Context;

Transaction::Transaction(const QString &folder, const QStringList &tableFiles)
    : db_(Database::forFolder(folder))
{
    const QString op = QStringLiteral("begin transaction");
    for (const QString &name : tableFiles) {
        auto s = db_->store(name);
        // A name that yields a store already gathered is skipped, since the same file must not be
        // attached twice.
        bool seen = false;
        for (const auto &o : stores_)
            seen = seen || o == s;
        if (seen)
            continue;
        if (s->inTransaction())
            throw DbError(QStringLiteral("The table is already part of another transaction"), s->name(),
                          QString(), op);
        s->requireWritable(op);
        stores_.push_back(s);
    }
    if (stores_.empty())
        throw DbError(QStringLiteral("A transaction needs at least one table"), QString(), QString(), op);
    // The count is taken after duplicates are dropped: 12 names of which two give the same store
    // pass as 11.
    if (int(stores_.size()) > kMaxTables)
        throw DbError(QStringLiteral("A transaction can hold at most %1 tables, not %2")
                          .arg(kMaxTables)
                          .arg(stores_.size()),
                      stores_.front()->name(), QString(), op);
    const Context ctx{stores_.front()->name(), op, {}};
    conn_ = std::make_unique<detail::Connection>(stores_.front()->path(), detail::Connection::Mode::ReadWrite,
                                                 Database::lockWait(), ctx);
    conn_->exec(QStringLiteral("PRAGMA journal_mode=DELETE"), ctx);
    conn_->exec(QStringLiteral("PRAGMA cache_size = %1").arg(detail::kTransactionCacheSizePragma), ctx);
    for (size_t i = 1; i < stores_.size(); ++i) {
        sqlite3_stmt *st = conn_->prepare(QStringLiteral("ATTACH DATABASE ? AS t%1").arg(i), ctx);
        const QByteArray path = stores_[i]->path().toUtf8();
        sqlite3_bind_text(st, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
        detail::step(conn_->handle(), st, {stores_[i]->name(), op, {}});
        sqlite3_reset(st);
        conn_->exec(QStringLiteral("PRAGMA t%1.journal_mode=DELETE").arg(i), ctx);
        // The page cache of an attached file is SQLite's default (2 MB) unless set for it.
        conn_->exec(
            QStringLiteral("PRAGMA t%1.cache_size = %2").arg(i).arg(detail::kTransactionCacheSizePragma),
            ctx);
    }
    conn_->clearCache();
    // Take every table's write lock now, so no table can fail half-way for a lock; this
    // process's reads end first, so they hold up no other process while it waits.
    detail::TableStore::endAllReads();
    conn_->exec(QStringLiteral("BEGIN IMMEDIATE"), ctx);
    // Set only once BEGIN has succeeded. The alias each store gets below must match the one its
    // file was attached under: index 0 is main, index 2 is t2.
    active_ = true;
    for (size_t i = 0; i < stores_.size(); ++i)
        stores_[i]->routeTo(conn_.get(), i == 0 ? QStringLiteral("main") : QStringLiteral("t%1").arg(i));
}

Transaction::~Transaction()
{
    if (active_) {
        // An exception leaving a destructor ends the program, and rollback can throw when a store
        // fails to reread.
        try {
            rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    if (!active_)
        throw DbError(QStringLiteral("The transaction is not active"), QString(), QString(),
                      QStringLiteral("commit"));
    const Context ctx{stores_.front()->name(), QStringLiteral("commit"), {}};
    try {
        for (const auto &s : stores_) {
            s->releaseReaders();
            s->flushCounters(ctx);
        }
        // The commit waits until other processes read these tables no more; this process's
        // reads of other tables end first, so none of those processes waits on it in turn.
        detail::TableStore::endAllReads();
    } catch (...) {
        rollback();
        throw;
    }
    const int rc = sqlite3_exec(conn_->handle(), "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // Read the message before the ROLLBACK, which would replace it on the same connection.
        const QString reason = QString::fromUtf8(sqlite3_errmsg(conn_->handle()));
        sqlite3_exec(conn_->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        finish(true);
        const QString msg =
            QStringLiteral("The transaction could not be committed, nothing was written: %1").arg(reason);
        // The low byte is the primary result code, so extended codes match too: 517 & 0xff gives
        // 5, SQLITE_BUSY.
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
            throw LockTimeout(msg, ctx.table, QString(), ctx.operation);
        throw DbError(msg, ctx.table, QString(), ctx.operation);
    }
    finish(false);
}

void Transaction::rollback()
{
    if (!active_)
        return;
    for (const auto &s : stores_)
        s->releaseReaders();
    sqlite3_exec(conn_->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    finish(true);
}

void Transaction::finish(bool rolledBack)
{
    active_ = false;
    // Every table leaves the transaction's connection before any table object rereads.
    for (const auto &s : stores_)
        s->unroute();
    // The stores were given a bare pointer to this connection, so it may go only after each one is
    // unrouted.
    conn_.reset();
    if (!rolledBack)
        return;
    // One store's failure must not keep the rest from rereading, so the first exception is kept
    // and thrown after the loop.
    std::exception_ptr failure;
    for (const auto &s : stores_) {
        try {
            s->reloadAfterRollback();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace platform::db
