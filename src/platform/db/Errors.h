#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

namespace platform::db {

// Every failure of the table engine. The text names the table, the field and the record (when
// one is concerned) and the operation: "Key violation (table BSTAAT.DB, field Nommer, post)".
class DbError : public std::runtime_error
{
public:
    DbError(const QString &message, const QString &table = {}, const QString &field = {},
            const QString &operation = {});

    QString message() const { return message_; } // the plain reason
    QString table() const { return table_; }
    QString field() const { return field_; }
    QString operation() const { return operation_; }
    // The record concerned: its number in the table, kNewRecord, or 0 when none is.
    qint64 record() const { return record_; }
    QString text() const { return QString::fromUtf8(what()); }

    static constexpr qint64 kNewRecord = -1;

protected:
    DbError(const QString &message, const QString &table, const QString &field, qint64 record,
            const QString &operation);

private:
    QString message_, table_, field_, operation_;
    qint64 record_ = 0;
};

// A duplicate value of the primary key or of a unique index. The record stays in edit or
// insert state, so the user can correct it or cancel.
class KeyViolation : public DbError
{
    using DbError::DbError;
};

// Another process (or another table object) changed or deleted the record since it was read.
class RecordChanged : public DbError
{
    using DbError::DbError;
};

// Another process held a lock for longer than the lock wait.
class LockTimeout : public DbError
{
    using DbError::DbError;
};

// Another process holds the folder for a change across many tables, or left one unfinished
// (FolderLock.h). The text names the folder.
class FolderBusy : public LockTimeout
{
    using LockTimeout::LockTimeout;
};

// The table is in use by another process, so exclusive work cannot start.
class TableInUse : public DbError
{
    using DbError::DbError;
};

// The file is not one of our table files (an original Paradox table, or any other file).
class NotOurTable : public DbError
{
    using DbError::DbError;
};

// The file is one of ours, or at least an SQLite file, but damaged: truncated, malformed, or
// missing a part its layout names.
class TableDamaged : public DbError
{
    using DbError::DbError;
};

// A value that does not fit its field's type, width or range: stored so in the file (on read)
// or given to a field (on write). The text names the table, the field and the record.
class BadValue : public DbError
{
public:
    BadValue(const QString &message, const QString &table, const QString &field, qint64 record,
             const QString &operation)
        : DbError(message, table, field, record, operation)
    {
    }
};

// The silent abort: thrown by an event handler to stop the operation that raised the
// event without a message. Whoever shows errors to the user ignores it.
class Abort : public std::exception
{
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] void abortSilently();

} // namespace platform::db
