#pragma once

#include <QHash>
#include <QString>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db::detail {

// Where an error happened, for the exception text.
struct Context
{
    QString table;
    QString operation;
    QString field;
};

// The page cache of each table file a connection opens or attaches, as PRAGMA cache_size gives
// it (negative: KiB): 16 MB, so that a year's pay-sheet history stays in memory while it is
// written, instead of spilling pages to disk in the middle of a transaction.
constexpr int kCacheSizePragma = -16384;
// The same for each table file of a transaction, which may change every page of a large table
// (a pay sheet of 10,000 employees and its posted copy): 64 MB, taken only as pages are used.
constexpr int kTransactionCacheSizePragma = -65536;

// Raises the exception that fits an SQLite result code.
[[noreturn]] void raise(sqlite3 *db, int rc, const Context &ctx);

// One SQLite connection with a cache of prepared statements.
class Connection
{
public:
    // mode: rw opens an existing file for reading and writing; create may create it.
    enum class Mode
    {
        ReadWrite,
        Create,
        ReadOnly,
        Memory
    };
    Connection(const QString &path, Mode mode, int lockWaitMs, const Context &ctx);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    sqlite3 *handle() const { return db_; }
    void exec(const QString &sql, const Context &ctx);
    // A cached statement, reset and with its bindings cleared.
    sqlite3_stmt *prepare(const QString &sql, const Context &ctx);
    void clearCache();
    void setLockWait(int ms);
    int lockWait() const { return lockWaitMs_; }

private:
    sqlite3 *db_ = nullptr;
    QHash<QString, sqlite3_stmt *> cache_;
    int lockWaitMs_ = 0;
};

// Steps a statement: true for a row, false when done; raises on error.
bool step(sqlite3 *db, sqlite3_stmt *stmt, const Context &ctx);

QString columnText(sqlite3_stmt *stmt, int column);

} // namespace platform::db::detail
