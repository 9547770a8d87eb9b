#pragma once

#include "platform/db/TableLayout.h"
#include "platform/db/detail/Sqlite.h"

#include <QObject>

#include <functional>
#include <optional>
#include <memory>
#include <vector>

namespace platform::db {
class Table;
}

namespace platform::db::detail {

// Schema of a table file:
//   meta(key, value)                    format marker "korvel-table", format version, counters
//   fields(pos, name, type)             the layout, type letters as the layouts write them
//   indexes(pos, name, fields, ...)     pos 0 is the primary key (name ""), then secondaries
//   records(korvel_id, korvel_version, <fields in stored order>)
// korvel_id keeps insertion order and never repeats (meta "lastid" remembers the highest given);
// korvel_version counts the writes of a record, so a post can tell that someone else changed the record since
// it was read.
constexpr const char *kFormat = "korvel-table";
constexpr int kFormatVersion = 1;

// Reads the layout of an open table connection ("main" or an attached schema), and its format
// version. A lock held elsewhere is a LockTimeout, a damaged file TableDamaged, a file of
// someone else's NotOurTable.
TableLayout readLayout(Connection &conn, const QString &schema, const QString &fileName, const Context &ctx,
                       int *formatVersion = nullptr);
// Refuses what is not a regular file before anything opens it: a FIFO would block the open.
void requireRegularFile(const QString &path, const QString &fileName, const QString &operation);
// Checks the opening bytes of a file open on conn (schema "main" or attached) through SQLite's
// own file handle: NotOurTable for an empty, Paradox or other file, TableDamaged for a cut one.
// No other handle ever opens a table file: closing it would drop this process's locks on it.
void checkTableFile(Connection &conn, const QString &schema, const QString &fileName,
                    const QString &operation);
// A table of a newer format than this program writes can be read, not changed.
void requireWritableFormat(int formatVersion, const QString &fileName, const QString &operation);
QString indexSqlName(int pos); // "pk" for 0, "ix<pos>" otherwise

// One open table file in this process, shared by every table object on it.
class TableStore
{
public:
    TableStore(const QString &path, const QString &fileName, int lockWaitMs);
    ~TableStore();

    const QString &path() const { return path_; }
    const QString &name() const { return name_; }
    const TableLayout &layout() const { return layout_; }

    Connection &connection() { return routed_ ? *routed_ : *own_; }
    sqlite3 *db() { return connection().handle(); }
    QString schema() const { return schema_; }
    QString records() const; // qualified name of the records table
    QString qualified(const QString &table) const;
    sqlite3_stmt *prepare(const QString &sql, const Context &ctx) { return connection().prepare(sql, ctx); }

    bool inTransaction() const { return routed_ != nullptr; }
    bool reading() const { return reading_; }              // within a read transaction
    void routeTo(Connection *conn, const QString &schema); // all reads and writes go through conn
    void unroute();
    void reloadAfterRollback(); // table objects reread what the rollback undid

    // Runs f as one write: inside the surrounding transaction, or in one of its own.
    void write(const QString &operation, const std::function<void()> &f);
    int formatVersion() const { return formatVersion_; }
    void requireWritable(const QString &operation) const
    {
        requireWritableFormat(formatVersion_, name_, operation);
    }

    // Reads between two idle moments share one read transaction, so a scan takes the file
    // lock once; the read ends when the event loop next runs and before this process begins
    // or commits any write (endAllReads), so other processes are never held up for long.
    void beginRead();
    void endRead();
    // Before this process waits for a write lock: every table of every folder ends its read, so
    // no shared lock of this process holds up another process that in turn holds up this one.
    static void endAllReads();

    void attach(Table *t) { tables_.push_back(t); }
    void detach(Table *t);
    void releaseReaders(); // table objects drop pending reads
    void dropReadAhead();  // table objects drop the records they read ahead
    void completeViews();  // table objects read the rest of a view selected in part
    void tablesChanged();  // table objects reread (after emptying)

    qint64 nextAutoInc(int layoutField, const Context &ctx);
    qint64 nextRecordId(const Context &ctx); // for korvel_id
    // Inside a transaction the counters are kept here and written once, before the commit.
    void flushCounters(const Context &ctx);
    // Changes whenever the store is routed elsewhere; SQL texts cached against it stay valid.
    int routeGeneration() const { return generation_; }
    quint64 writeCount() const { return writes_; } // the writes begun on the file through this store
    void setLockWait(int ms) { own_->setLockWait(ms); }

private:
    QString path_, name_;
    std::unique_ptr<Connection> own_;
    Connection *routed_ = nullptr;
    QString schema_ = QStringLiteral("main");
    TableLayout layout_;
    int formatVersion_ = 0;
    std::vector<Table *> tables_;
    bool reading_ = false;
    int generation_ = 0;
    quint64 writes_ = 0;
    QHash<int, QString> autoIncSql_;
    QHash<int, qint64> counters_;  // while routed: the last number given, not yet written
    std::optional<qint64> lastId_; // likewise for korvel_id
    qint64 nextCounter(const QString &key, const QString &maxSql, const Context &ctx,
                       std::optional<qint64> &cache);
    QObject timerContext_;
};

} // namespace platform::db::detail
