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

// Reads the layout of an open table connection ("main" or an attached schema).
TableLayout readLayout(Connection &conn, const QString &schema, const QString &fileName, const Context &ctx);
// Checks that path is one of our table files; NotOurTable otherwise.
void checkTableFile(const QString &path, const QString &fileName);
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
    void routeTo(Connection *conn, const QString &schema); // all reads and writes go through conn
    void unroute();
    void reloadAfterRollback(); // table objects reread what the rollback undid

    // Runs f as one write: inside the surrounding transaction, or in one of its own.
    void write(const QString &operation, const std::function<void()> &f);

    // Reads between two idle moments share one read transaction, so a scan takes the file
    // lock once; the read ends when the event loop next runs, before any write, and before
    // a transaction takes the table, so other processes are never held up for long.
    void beginRead();
    void endRead();

    void attach(Table *t) { tables_.push_back(t); }
    void detach(Table *t);
    void releaseReaders(); // table objects drop pending reads
    void tablesChanged();  // table objects reread (after emptying)

    qint64 nextAutoInc(int layoutField, const Context &ctx);
    qint64 nextRecordId(const Context &ctx); // for korvel_id
    // Inside a transaction the counters are kept here and written once, before the commit.
    void flushCounters(const Context &ctx);
    // Changes whenever the store is routed elsewhere; SQL texts cached against it stay valid.
    int routeGeneration() const { return generation_; }
    void setLockWait(int ms) { own_->setLockWait(ms); }

private:
    QString path_, name_;
    std::unique_ptr<Connection> own_;
    Connection *routed_ = nullptr;
    QString schema_ = QStringLiteral("main");
    TableLayout layout_;
    std::vector<Table *> tables_;
    bool reading_ = false;
    int generation_ = 0;
    QHash<int, QString> autoIncSql_;
    QHash<int, qint64> counters_;  // while routed: the last number given, not yet written
    std::optional<qint64> lastId_; // likewise for korvel_id
    qint64 nextCounter(const QString &key, const QString &maxSql, const Context &ctx,
                       std::optional<qint64> &cache);
    QObject timerContext_;
};

} // namespace platform::db::detail
