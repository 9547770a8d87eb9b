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
