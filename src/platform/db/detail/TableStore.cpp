#include "platform/db/detail/TableStore.h"

#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/db/detail/FileLock.h"
#include "platform/db/detail/Value.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace platform::db::detail {

QString indexSqlName(int pos)
{
    return pos == 0 ? QStringLiteral("pk") : QStringLiteral("ix%1").arg(pos);
}

void requireRegularFile(const QString &path, const QString &fileName, const QString &operation)
{
#ifdef Q_OS_UNIX
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        throw DbError(QStringLiteral("Cannot read the table file: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(errno))),
                      fileName, QString(), operation);
    if (!S_ISREG(st.st_mode))
        throw NotOurTable(QStringLiteral("The path is not a regular file, so it is not a table file"),
                          fileName, QString(), operation);
#else
    if (!QFileInfo(path).isFile())
        throw NotOurTable(QStringLiteral("The path is not a regular file, so it is not a table file"),
                          fileName, QString(), operation);
#endif
}

void checkTableFile(Connection &conn, const QString &schema, const QString &fileName,
                    const QString &operation)
{
    // SQLite's own handle of the file: any other handle closed in this process would drop the
    // locks SQLite holds on it (POSIX locks belong to the process).
    sqlite3_file *file = nullptr;
    const QByteArray s = schema.toUtf8();
    if (sqlite3_file_control(conn.handle(), s.constData(), SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        !file || !file->pMethods)
        throw DbError(QStringLiteral("Cannot read the table file"), fileName, QString(), operation);
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        throw DbError(QStringLiteral("Cannot read the table file"), fileName, QString(), operation);
    if (size == 0)
        throw NotOurTable(QStringLiteral("The file is empty, not a table file"), fileName, QString(),
                          operation);
    unsigned char head[100] = {};
    const int rc = file->pMethods->xRead(file, head, int(sizeof head), 0);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) // a short read fills the rest with zeros
        throw DbError(QStringLiteral("Cannot read the table file"), fileName, QString(), operation);
    if (std::memcmp(head, "SQLite format 3\0", 16) == 0) {
        if (size < 512)
            throw TableDamaged(
                QStringLiteral("The table file is damaged: it is cut short, %1 bytes are left").arg(size),
                fileName, QString(), operation);
        return;
    }
    bool paradox = false;
    if (size >= 6) {
        const int headerSize = head[2] | (head[3] << 8);
        const int fileType = head[4];
        const int maxBlocks = head[5];
        paradox = headerSize > 0 && headerSize % 0x800 == 0 && (fileType == 0 || fileType == 2) &&
                  maxBlocks >= 1 && maxBlocks <= 32;
    }
    if (paradox)
        throw NotOurTable(
            QStringLiteral("The file is a Paradox table, not a table of this program; it has to be "
                           "converted before this program can use it"),
            fileName, QString(), operation);
    throw NotOurTable(QStringLiteral("The file is not a table of this program"), fileName, QString(),
                      operation);
}

void requireWritableFormat(int formatVersion, const QString &fileName, const QString &operation)
{
    if (formatVersion > kFormatVersion)
        throw DbError(
            QStringLiteral("The table is of format version %1, newer than the version %2 this program "
                           "writes: it can be read but not changed; a newer program is needed")
                .arg(formatVersion)
                .arg(kFormatVersion),
            fileName, QString(), operation);
}

namespace {

std::vector<TableStore *> &allStores()
{
    static std::vector<TableStore *> stores;
    return stores;
}

// An open or a read of the layout that failed, told as what happened.
[[noreturn]] void raiseOnOpen(Connection &conn, int rc, const QString &schema, const QString &fileName,
                              const Context &ctx)
{
    const int primary = rc & 0xff;
    if (primary == SQLITE_CANTOPEN) {
        // Beside a journal: the journal of an interrupted write cannot be opened to roll it back.
        const char *db = sqlite3_db_filename(conn.handle(), schema.toUtf8().constData());
        if (db && *db && QFileInfo::exists(QFile::decodeName(db) + QStringLiteral("-journal")))
            rc = SQLITE_READONLY_ROLLBACK;
    }
    if (primary == SQLITE_ERROR)
        throw NotOurTable(QStringLiteral("The file is an SQLite database but not a table of this program"),
                          fileName, QString(), ctx.operation);
    raise(conn.handle(), rc, Context{fileName, ctx.operation, ctx.field});
}

// Prepares, steps and finalizes a statement that reads part of the layout; rows go to f.
void readRows(Connection &conn, const QString &sql, const QString &schema, const QString &fileName,
              const Context &ctx, const std::function<void(sqlite3_stmt *)> &f)
{
    sqlite3_stmt *st = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    int rc = sqlite3_prepare_v2(conn.handle(), utf8.constData(), int(utf8.size()), &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        raiseOnOpen(conn, rc, schema, fileName, ctx);
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        try {
            f(st);
        } catch (...) {
            sqlite3_finalize(st);
            throw;
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        raiseOnOpen(conn, rc, schema, fileName, ctx);
}

} // namespace

TableLayout readLayout(Connection &conn, const QString &schema, const QString &fileName, const Context &ctx,
                       int *formatVersion)
{
    const QString s = quoteIdent(schema);
    // One read transaction: the parts of the layout come from one state of the file.
    const bool ownRead = sqlite3_get_autocommit(conn.handle()) != 0;
    if (ownRead)
        conn.exec(QStringLiteral("BEGIN"), ctx);
    struct EndRead
    {
        Connection &c;
        bool on;
        ~EndRead()
        {
            if (on)
                sqlite3_exec(c.handle(), "COMMIT", nullptr, nullptr, nullptr);
        }
    } endRead{conn, ownRead};

    QString format;
    std::optional<qint64> version;
    readRows(conn, QStringLiteral("SELECT key, value FROM %1.meta WHERE key IN ('format', 'version')").arg(s),
             schema, fileName, ctx, [&](sqlite3_stmt *st) {
                 if (columnText(st, 0) == QLatin1String("format"))
                     format = columnText(st, 1);
                 else if (sqlite3_column_type(st, 1) == SQLITE_INTEGER)
                     version = sqlite3_column_int64(st, 1);
             });
    if (format != QLatin1String(kFormat))
        throw NotOurTable(QStringLiteral("The file is an SQLite database but not a table of this program"),
                          fileName, QString(), ctx.operation);
    if (!version)
        throw TableDamaged(QStringLiteral("The table file is damaged: it does not say its format version"),
                           fileName, QString(), ctx.operation);
    if (formatVersion)
        *formatVersion = int(std::clamp<qint64>(*version, 0, 1 << 30));

    TableLayout layout;
    layout.fileName = fileName;
    readRows(conn, QStringLiteral("SELECT name, type FROM %1.fields ORDER BY pos").arg(s), schema, fileName,
             ctx, [&](sqlite3_stmt *st) {
                 const QString name = columnText(st, 0);
                 const auto def = parseFieldType(name, columnText(st, 1));
                 if (!def)
                     throw DbError(QStringLiteral("Unknown field type '%1'").arg(columnText(st, 1)), fileName,
                                   name, ctx.operation);
                 layout.fields << *def;
             });
    readRows(
        conn,
        QStringLiteral("SELECT pos, name, fields, is_unique, nocase, descending FROM %1.indexes ORDER BY pos")
            .arg(s),
        schema, fileName, ctx, [&](sqlite3_stmt *st) {
            const int pos = sqlite3_column_int(st, 0);
            const QStringList fields = columnText(st, 2).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (pos == 0) {
                layout.primaryKey = fields;
                return;
            }
            IndexDef ix;
            ix.name = columnText(st, 1);
            ix.fields = fields;
            ix.unique = sqlite3_column_int(st, 3) != 0;
            ix.caseInsensitive = sqlite3_column_int(st, 4) != 0;
            ix.descending = sqlite3_column_int(st, 5) != 0;
            layout.indexes << ix;
        });
    // Every field of the layout must be a column of the records: SQLite would read the quoted
    // name of a missing one as a text.
    QSet<QString> columns;
    readRows(conn, QStringLiteral("PRAGMA %1.table_info(records)").arg(s), schema, fileName, ctx,
             [&](sqlite3_stmt *st) { columns.insert(columnText(st, 1).toLower()); });
    for (const QString &own : {QStringLiteral("korvel_id"), QStringLiteral("korvel_version")})
        if (!columns.contains(own))
            throw TableDamaged(QStringLiteral("The table file is damaged: its records lack %1").arg(own),
                               fileName, QString(), ctx.operation);
    for (const FieldDef &f : std::as_const(layout.fields))
        if (!columns.contains(f.name.toLower()))
            throw TableDamaged(
                QStringLiteral("The table file is damaged: the layout names a field its records lack"),
                fileName, f.name, ctx.operation);
    return layout;
}

TableStore::TableStore(const QString &path, const QString &fileName, int lockWaitMs)
    : path_(path), name_(fileName)
{
    const Context ctx{fileName, QStringLiteral("open"), {}};
    requireRegularFile(path, fileName, ctx.operation);
    FileLock::acquireShared(path, lockWaitMs, fileName);
    try {
        own_ = std::make_unique<Connection>(path, Connection::Mode::ReadWrite, lockWaitMs, ctx);
        checkTableFile(*own_, QStringLiteral("main"), fileName, ctx.operation);
        layout_ = readLayout(*own_, QStringLiteral("main"), fileName, ctx, &formatVersion_);
        own_->exec(QStringLiteral("PRAGMA journal_mode=DELETE"), ctx);
    } catch (...) {
        own_.reset();
        FileLock::releaseShared(path);
        throw;
    }
    allStores().push_back(this);
}

TableStore::~TableStore()
{
    auto &all = allStores();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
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

void TableStore::completeViews()
{
    for (Table *t : tables_)
        t->completeView();
}

void TableStore::dropReadAhead()
{
    for (Table *t : tables_)
        t->dropAhead();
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

void TableStore::endAllReads()
{
    // A table object may close others while it lets go of its record: go by a copy.
    const std::vector<TableStore *> stores = allStores();
    for (TableStore *s : stores) {
        if (std::find(allStores().begin(), allStores().end(), s) == allStores().end() || s->routed_)
            continue;
        if (s->reading_)
            s->endRead();
        else
            s->releaseReaders(); // without an event loop: statements still stepping hold the lock
    }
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
    requireWritable(operation);
    if (routed_) {
        // The views selected in part are read whole first: the rest is found by its position.
        completeViews();
        ++writes_;
        dropReadAhead(); // what was read ahead may be written now
        f();
        return;
    }
    ++writes_;
    dropReadAhead();
    endAllReads();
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
