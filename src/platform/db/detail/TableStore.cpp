#include "platform/db/detail/TableStore.h"

#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/db/detail/FileLock.h"
#include "platform/db/detail/Value.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>

namespace platform::db::detail {

QString indexSqlName(int pos)
{
    return pos == 0 ? QStringLiteral("pk") : QStringLiteral("ix%1").arg(pos);
}

void checkTableFile(const QString &path, const QString &fileName)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Cannot read the table file: %1").arg(f.errorString()), fileName,
                      QString(), QStringLiteral("open"));
    const QByteArray head = f.read(100);
    if (head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return;
    if (head.isEmpty())
        throw NotOurTable(QStringLiteral("The file is empty, not a table file"), fileName, QString(),
                          QStringLiteral("open"));
    bool paradox = false;
    if (head.size() >= 6) {
        const auto u = [&](int i) { return quint8(head[i]); };
        const int headerSize = u(2) | (u(3) << 8);
        const int fileType = u(4);
        const int maxBlocks = u(5);
        paradox = headerSize > 0 && headerSize % 0x800 == 0 && (fileType == 0 || fileType == 2) &&
                  maxBlocks >= 1 && maxBlocks <= 32;
    }
    if (paradox)
        throw NotOurTable(
            QStringLiteral("The file is a Paradox table, not a table of this program; it has to be "
                           "converted before this program can use it"),
            fileName, QString(), QStringLiteral("open"));
    throw NotOurTable(QStringLiteral("The file is not a table of this program"), fileName, QString(),
                      QStringLiteral("open"));
}

TableLayout readLayout(Connection &conn, const QString &schema, const QString &fileName, const Context &ctx)
{
    const QString s = quoteIdent(schema);
    sqlite3_stmt *st = nullptr;
    {
        const QString sql = QStringLiteral("SELECT value FROM %1.meta WHERE key = 'format'").arg(s);
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(conn.handle(), utf8.constData(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            throw NotOurTable(
                QStringLiteral("The file is an SQLite database but not a table of this program"), fileName,
                QString(), ctx.operation);
        }
        const bool ok = sqlite3_step(st) == SQLITE_ROW && columnText(st, 0) == QLatin1String(kFormat);
        sqlite3_finalize(st);
        if (!ok)
            throw NotOurTable(
                QStringLiteral("The file is an SQLite database but not a table of this program"), fileName,
                QString(), ctx.operation);
    }
    TableLayout layout;
    layout.fileName = fileName;
    st = conn.prepare(QStringLiteral("SELECT name, type FROM %1.fields ORDER BY pos").arg(s), ctx);
    while (step(conn.handle(), st, ctx)) {
        const QString name = columnText(st, 0);
        const auto def = parseFieldType(name, columnText(st, 1));
        if (!def)
            throw DbError(QStringLiteral("Unknown field type '%1'").arg(columnText(st, 1)), fileName, name,
                          ctx.operation);
        layout.fields << *def;
    }
    sqlite3_reset(st);
    st = conn.prepare(
        QStringLiteral("SELECT pos, name, fields, is_unique, nocase, descending FROM %1.indexes ORDER BY pos")
            .arg(s),
        ctx);
    while (step(conn.handle(), st, ctx)) {
        const int pos = sqlite3_column_int(st, 0);
        const QStringList fields = columnText(st, 2).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (pos == 0) {
            layout.primaryKey = fields;
            continue;
        }
        IndexDef ix;
        ix.name = columnText(st, 1);
        ix.fields = fields;
        ix.unique = sqlite3_column_int(st, 3) != 0;
        ix.caseInsensitive = sqlite3_column_int(st, 4) != 0;
        ix.descending = sqlite3_column_int(st, 5) != 0;
        layout.indexes << ix;
    }
    sqlite3_reset(st);
    return layout;
}

TableStore::TableStore(const QString &path, const QString &fileName, int lockWaitMs)
    : path_(path), name_(fileName)
{
    checkTableFile(path, fileName);
    const Context ctx{fileName, QStringLiteral("open"), {}};
    FileLock::acquireShared(path, lockWaitMs, fileName);
    try {
        own_ = std::make_unique<Connection>(path, Connection::Mode::ReadWrite, lockWaitMs, ctx);
        own_->exec(QStringLiteral("PRAGMA journal_mode=DELETE"), ctx);
        layout_ = readLayout(*own_, QStringLiteral("main"), fileName, ctx);
    } catch (...) {
        own_.reset();
        FileLock::releaseShared(path);
        throw;
    }
}

TableStore::~TableStore()
{
    if (reading_)
        sqlite3_exec(own_->handle(), "COMMIT", nullptr, nullptr, nullptr);
    own_.reset();
    FileLock::releaseShared(path_);
}

QString TableStore::records() const
{
    return quoteIdent(schema_) + QStringLiteral(".records");
}

QString TableStore::qualified(const QString &table) const
{
    return quoteIdent(schema_) + QLatin1Char('.') + table;
}

void TableStore::detach(Table *t)
{
    tables_.erase(std::remove(tables_.begin(), tables_.end(), t), tables_.end());
}

void TableStore::releaseReaders()
{
    for (Table *t : tables_)
        t->releaseReader();
}

void TableStore::tablesChanged()
{
    for (Table *t : tables_)
        t->reloadAfterChange();
}

void TableStore::beginRead()
{
    // Without an event loop nothing would end the read: each statement then reads alone.
    if (routed_ || reading_ || !QCoreApplication::instance())
        return;
    own_->exec(QStringLiteral("BEGIN"), Context{name_, QStringLiteral("read"), {}});
    reading_ = true;
    QTimer::singleShot(0, &timerContext_, [this] { endRead(); });
}

void TableStore::endRead()
{
    if (!reading_)
        return;
    releaseReaders();
    reading_ = false;
    sqlite3_exec(own_->handle(), "COMMIT", nullptr, nullptr, nullptr);
}

void TableStore::routeTo(Connection *conn, const QString &schema)
{
    endRead();
    for (Table *t : tables_)
        t->enterTransaction();
    routed_ = conn;
    schema_ = schema;
    ++generation_;
    autoIncSql_.clear();
    counters_.clear();
    lastId_.reset();
}

void TableStore::unroute()
{
    for (Table *t : tables_)
        t->routeChanged();
    routed_ = nullptr;
    schema_ = QStringLiteral("main");
    ++generation_;
    autoIncSql_.clear();
    counters_.clear();
    lastId_.reset();
}

void TableStore::reloadAfterRollback()
{
    // A table object may close or open others while it rereads: go by a copy.
    const std::vector<Table *> tables = tables_;
    for (Table *t : tables)
        if (std::find(tables_.begin(), tables_.end(), t) != tables_.end())
            t->reloadAfterRollback();
}

void TableStore::write(const QString &operation, const std::function<void()> &f)
{
    if (routed_) {
        f();
        return;
    }
    endRead();
    const Context ctx{name_, operation, {}};
    own_->exec(QStringLiteral("BEGIN IMMEDIATE"), ctx);
    try {
        f();
        own_->exec(QStringLiteral("COMMIT"), ctx);
    } catch (...) {
        sqlite3_exec(own_->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

qint64 TableStore::nextAutoInc(int layoutField, const Context &ctx)
{
    if (routed_) {
        auto c = counters_.find(layoutField);
        if (c != counters_.end())
            return ++*c;
    }
    // The next number is above both the stored counter and the highest value held.
    auto it = autoIncSql_.find(layoutField);
    if (it == autoIncSql_.end())
        it = autoIncSql_.insert(
            layoutField, QStringLiteral("SELECT max(coalesce((SELECT value FROM %1 WHERE key = ?1), 0), "
                                        "coalesce((SELECT max(%2) FROM %3), 0)) + 1")
                             .arg(qualified(QStringLiteral("meta")),
                                  quoteIdent(layout_.fields[layoutField].name), records()));
    sqlite3_stmt *st = prepare(*it, ctx);
    const QByteArray key = QByteArrayLiteral("autoinc:") + layout_.fields[layoutField].name.toUtf8();
    sqlite3_bind_text(st, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
    const qint64 next = step(db(), st, ctx) ? sqlite3_column_int64(st, 0) : 1;
    sqlite3_reset(st);
    if (routed_) {
        counters_.insert(layoutField, next);
        return next;
    }
    st = prepare(QStringLiteral("INSERT OR REPLACE INTO %1(key, value) VALUES(?, ?)")
                     .arg(qualified(QStringLiteral("meta"))),
                 ctx);
    sqlite3_bind_text(st, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(st, 2, next);
    step(db(), st, ctx);
    sqlite3_reset(st);
    return next;
}

qint64 TableStore::nextRecordId(const Context &ctx)
{
    if (routed_ && lastId_)
        return ++*lastId_;
    sqlite3_stmt *st =
        prepare(QStringLiteral("SELECT max(coalesce((SELECT value FROM %1 WHERE key = 'lastid'), 0), "
                               "coalesce((SELECT max(korvel_id) FROM %2), 0)) + 1")
                    .arg(qualified(QStringLiteral("meta")), records()),
                ctx);
    const qint64 next = step(db(), st, ctx) ? sqlite3_column_int64(st, 0) : 1;
    sqlite3_reset(st);
    if (routed_) {
        lastId_ = next;
        return next;
    }
    st = prepare(QStringLiteral("INSERT OR REPLACE INTO %1(key, value) VALUES('lastid', ?)")
                     .arg(qualified(QStringLiteral("meta"))),
                 ctx);
    sqlite3_bind_int64(st, 1, next);
    step(db(), st, ctx);
    sqlite3_reset(st);
    return next;
}

void TableStore::flushCounters(const Context &ctx)
{
    const QString sql = QStringLiteral("INSERT OR REPLACE INTO %1(key, value) VALUES(?, ?)")
                            .arg(qualified(QStringLiteral("meta")));
    auto put = [&](const QByteArray &key, qint64 value) {
        sqlite3_stmt *st = prepare(sql, ctx);
        sqlite3_bind_text(st, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, value);
        step(db(), st, ctx);
        sqlite3_reset(st);
    };
    for (auto c = counters_.cbegin(); c != counters_.cend(); ++c)
        put(QByteArrayLiteral("autoinc:") + layout_.fields[c.key()].name.toUtf8(), c.value());
    if (lastId_)
        put(QByteArrayLiteral("lastid"), *lastId_);
    counters_.clear();
    lastId_.reset();
}

} // namespace platform::db::detail
