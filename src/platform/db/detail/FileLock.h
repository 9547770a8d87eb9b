#pragma once

#include <QString>

namespace platform::db::detail {

// Marks a table as in use by this process, so other processes can ask before exclusive
// work. One shared lock per process and table file, kept on "<file>-lock" beside it.
// POSIX record locks belong to the process, so every lock of a file goes through here.
class FileLock
{
public:
    // Takes the shared mark, waiting up to waitMs while another process works exclusively.
    static void acquireShared(const QString &tablePath, int waitMs, const QString &table);
    static void releaseShared(const QString &tablePath);
    // True when another process holds the table (shared or exclusive).
    static bool inUseByAnother(const QString &tablePath);
    // Exclusive work: fails at once with TableInUse when another process has the table.
    static void acquireExclusive(const QString &tablePath, const QString &table, const QString &operation);
    static void releaseExclusive(const QString &tablePath);
    static QString lockPath(const QString &tablePath) { return tablePath + QStringLiteral("-lock"); }
};

// Exclusive use of a table file for one scope.
class ExclusiveUse
{
public:
    ExclusiveUse(const QString &tablePath, const QString &table, const QString &operation) : path_(tablePath)
    {
        FileLock::acquireExclusive(tablePath, table, operation);
    }
    ~ExclusiveUse() { FileLock::releaseExclusive(path_); }
    ExclusiveUse(const ExclusiveUse &) = delete;
    ExclusiveUse &operator=(const ExclusiveUse &) = delete;

private:
    QString path_;
};

} // namespace platform::db::detail
