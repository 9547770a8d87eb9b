#include "platform/db/Query.h"

#include "platform/db/Database.h"
#include "platform/db/detail/Sqlite.h"
#include "platform/db/detail/TableStore.h"
#include "platform/db/detail/Value.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include <sqlite3.h>

namespace platform::db {

using detail::Context;
using detail::quoteIdent;

namespace {

// Identifiers of an SQL text (bare, "quoted", [bracketed] or `ticked`), skipping string
// literals and comments.
QStringList identifiers(const QString &sql)
{
    QStringList ids;
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'')) {
            for (++i; i < n; ++i)
                if (sql[i] == QLatin1Char('\'')) {
                    if (i + 1 < n && sql[i + 1] == QLatin1Char('\''))
                        ++i;
                    else
                        break;
                }
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int end = int(sql.indexOf(QLatin1String("*/"), i + 2));
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            QString id;
            for (++i; i < n; ++i) {
                if (sql[i] == close) {
                    if (close != QLatin1Char(']') && i + 1 < n && sql[i + 1] == close) {
                        id += close;
                        ++i;
                        continue;
                    }
                    break;
                }
                id += sql[i];
            }
            ++i;
            ids << id;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const int start = i;
            while (i < n &&
                   (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('_') || sql[i] == QLatin1Char('$')))
                ++i;
            ids << sql.mid(start, i - start);
        } else {
            ++i;
        }
    }
    return ids;
}

struct Attached
{
    QString path, fileName;
    QStringList names; // view names the text uses
};

std::vector<Attached> tablesOf(const QString &folder, const QString &sql)
{
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.db")}, QDir::Files);
    std::vector<Attached> out;
    for (const QString &id : identifiers(sql)) {
        for (const QString &file : files) {
            const QString base = file.left(file.lastIndexOf(QLatin1Char('.')));
            if (id.compare(file, Qt::CaseInsensitive) != 0 && id.compare(base, Qt::CaseInsensitive) != 0)
                continue;
            auto it =
                std::find_if(out.begin(), out.end(), [&](const Attached &a) { return a.fileName == file; });
            if (it == out.end()) {
                out.push_back({QDir(folder).filePath(file), file, {}});
                it = out.end() - 1;
            }
            if (!it->names.contains(id, Qt::CaseInsensitive))
                it->names << id;
        }
    }
    return out;
}

void bindParam(sqlite3_stmt *st, int index, const QVariant &v)
{
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, index);
        return;
    }
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        sqlite3_bind_int(st, index, v.toBool() ? 1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
        sqlite3_bind_int64(st, index, v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st, index, v.toDouble());
        return;
    case QMetaType::QDate:
        detail::bindValue(st, index, FieldType::Date, v);
        return;
    case QMetaType::QTime:
        detail::bindValue(st, index, FieldType::Time, v);
        return;
    case QMetaType::QDateTime:
        detail::bindValue(st, index, FieldType::DateTime, v);
        return;
    case QMetaType::QByteArray:
        detail::bindValue(st, index, FieldType::Graphic, v);
        return;
    default:
        detail::bindValue(st, index, FieldType::Memo, v.toString());
        return;
    }
}

} // namespace

Query::Query(QObject *parent) : MemDataset(parent)
{
    setReadOnly(true);
}

void Query::setDatabaseName(const QString &folder)
{
    if (active())
        fail(QStringLiteral("Close the query before pointing it at another folder"),
             QStringLiteral("set folder"));
    folder_ = folder;
}

void Query::setSql(const QString &sql)
{
    if (active())
        close();
    sql_ = sql;
}

void Query::setParam(const QString &name, const QVariant &value)
{
    named_.insert(name.startsWith(QLatin1Char(':')) ? name.mid(1) : name, value);
}

void Query::setParams(const QVariantList &values)
{
    positional_ = values;
}

void Query::clearParams()
{
    named_.clear();
    positional_.clear();
}

QString Query::displayName() const
{
    return objectName().isEmpty() ? QStringLiteral("query") : objectName();
}

QStringList Query::tablesUsed() const
{
    QStringList names;
    for (const Attached &a : tablesOf(Database::forFolder(folder_)->folder(), sql_))
        names << a.fileName;
    return names;
}

void Query::doOpen()
{
    const QString op = QStringLiteral("open query");
    const Context ctx{displayName(), op, {}};
    const QString folder = Database::forFolder(folder_)->folder();
    std::vector<Attached> tables = tablesOf(folder, sql_);
    if (int(tables.size()) > kMaxTables)
        fail(QStringLiteral("A query can use at most %1 tables, this one names %2")
                 .arg(kMaxTables)
                 .arg(tables.size()),
             op);

    detail::Connection conn(QString(), detail::Connection::Mode::Memory, Database::lockWait(), ctx);
    QHash<QString, TableLayout> layouts; // by schema
    std::optional<NotOurTable> skipped;
    int n = 0;
    QHash<QString, QString> fileOf; // schema -> table file, for error texts
    for (const Attached &a : tables) {
        const QString schema = QStringLiteral("t%1").arg(n + 1);
        // Read-write where allowed, so the journal of an interrupted write is rolled back;
        // query_only keeps the query from writing.
        const QFileInfo info(a.path);
        const bool writable = info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
        try {
            // Attaching reads the file: its opening bytes are checked first, through SQLite.
            detail::requireRegularFile(a.path, a.fileName, op);
            detail::Connection file(a.path, detail::Connection::Mode::ReadOnly, Database::lockWait(),
                                    {a.fileName, op, {}});
            detail::checkTableFile(file, QStringLiteral("main"), a.fileName, op);
        } catch (const NotOurTable &e) {
            skipped = e; // a word of the text that happens to name some other file
            continue;
        }
        const QString uri = QStringLiteral("file:%1?mode=%2")
                                .arg(QString::fromUtf8(QUrl::toPercentEncoding(a.path, "/")),
                                     writable ? QStringLiteral("rw") : QStringLiteral("ro"));
        sqlite3_stmt *st = conn.prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(schema), ctx);
        const QByteArray u = uri.toUtf8();
        sqlite3_bind_text(st, 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        detail::step(conn.handle(), st, {a.fileName, op, {}});
        sqlite3_reset(st);
        ++n;
        fileOf.insert(schema, a.fileName);
        const TableLayout layout = detail::readLayout(conn, schema, a.fileName, {a.fileName, op, {}});
        layouts.insert(schema, layout);
        QStringList cols;
        for (const FieldDef &f : layout.fields)
            cols << quoteIdent(f.name);
        // The order clause keeps SQLite from folding the view into a grouped text.
        const QString order = unordered_ ? QString() : QStringLiteral(" ORDER BY korvel_id");
        for (const QString &name : a.names)
            conn.exec(QStringLiteral("CREATE TEMP VIEW %1 AS SELECT %2 FROM %3.records%4")
                          .arg(quoteIdent(name), cols.join(QStringLiteral(", ")), schema, order),
                      ctx);
    }
    conn.exec(QStringLiteral("PRAGMA query_only = 1"), ctx);
    // A large sort of a grouped text takes helper threads.
    if (unordered_)
        conn.exec(QStringLiteral("PRAGMA threads = %1").arg(kSortThreads), ctx);

    sqlite3_stmt *st = nullptr;
    const QByteArray text = sql_.toUtf8();
    int rc = sqlite3_prepare_v2(conn.handle(), text.constData(), int(text.size()), &st, nullptr);
    if (rc != SQLITE_OK) {
        if (skipped)
            throw *skipped;
        detail::raise(conn.handle(), rc, ctx);
    }
    struct Finalize
    {
        sqlite3_stmt *s;
        ~Finalize() { sqlite3_finalize(s); }
    } guard{st};
    if (!sqlite3_stmt_readonly(st))
        fail(QStringLiteral("A query only reads; this text would change data"), op);
    for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i) {
        const char *name = sqlite3_bind_parameter_name(st, i);
        if (name && (name[0] == ':' || name[0] == '@' || name[0] == '$')) {
            const QString key = QString::fromUtf8(name + 1);
            auto it = std::find_if(named_.keyBegin(), named_.keyEnd(), [&](const QString &k) {
                return k.compare(key, Qt::CaseInsensitive) == 0;
            });
            if (it == named_.keyEnd())
                fail(QStringLiteral("No value for parameter %1").arg(QString::fromUtf8(name)), op);
            bindParam(st, i, named_.value(*it));
        } else {
            if (i - 1 >= positional_.size())
                fail(QStringLiteral("No value for parameter %1").arg(i), op);
            bindParam(st, i, positional_[i - 1]);
        }
    }

    // Field types: from the table a column comes from, else from the values.
    const int columns = sqlite3_column_count(st);
    QList<FieldDef> defs;
    std::vector<bool> known(size_t(columns), false);
    QStringList originOf; // the table file a column comes from
    for (int c = 0; c < columns; ++c) {
        FieldDef def{QString::fromUtf8(sqlite3_column_name(st, c)), FieldType::Alpha, 1};
        const char *dbName = sqlite3_column_database_name(st, c);
        const char *origin = sqlite3_column_origin_name(st, c);
        if (dbName && origin && layouts.contains(QString::fromUtf8(dbName))) {
            const TableLayout &l = layouts[QString::fromUtf8(dbName)];
            const int fi = l.fieldIndex(QString::fromUtf8(origin));
            if (fi >= 0) {
                def.type = l.fields[fi].type;
                def.size = l.fields[fi].size;
                known[size_t(c)] = true;
            }
        }
        originOf << (dbName ? fileOf.value(QString::fromUtf8(dbName)) : QString());
        defs << def;
    }
    std::vector<std::vector<QVariant>> rows;
    std::vector<int> kinds(size_t(columns), SQLITE_NULL);
    std::vector<int> widths(size_t(columns), 1);
    while (detail::step(conn.handle(), st, ctx)) {
        std::vector<QVariant> row(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            if (known[size_t(c)]) {
                try {
                    row[size_t(c)] = detail::readValue(st, c, defs[c]);
                } catch (const detail::Misfit &m) {
                    throw BadValue(QStringLiteral("%1, in row %2 of the result of %3")
                                       .arg(m.reason)
                                       .arg(rows.size() + 1)
                                       .arg(displayName()),
                                   originOf[c], QString::fromUtf8(sqlite3_column_origin_name(st, c)), 0, op);
                }
                continue;
            }
            const int kind = sqlite3_column_type(st, c);
            switch (kind) {
            case SQLITE_INTEGER:
                row[size_t(c)] = qint64(sqlite3_column_int64(st, c));
                break;
            case SQLITE_FLOAT:
                row[size_t(c)] = sqlite3_column_double(st, c);
                break;
            case SQLITE_TEXT: {
                const QString s = detail::columnText(st, c);
                widths[size_t(c)] = std::max(widths[size_t(c)], int(s.size()));
                row[size_t(c)] = s;
                break;
            }
            case SQLITE_BLOB:
                row[size_t(c)] = detail::readValue(st, c, FieldDef{QString(), FieldType::Graphic, 0});
                break;
            default:
                break;
            }
            int &k = kinds[size_t(c)];
            if (kind != SQLITE_NULL && k != SQLITE_TEXT && k != SQLITE_BLOB)
                k = (k == SQLITE_FLOAT && kind == SQLITE_INTEGER) ? SQLITE_FLOAT : kind;
        }
        rows.push_back(std::move(row));
    }
    for (int c = 0; c < columns; ++c) {
        if (known[size_t(c)])
            continue;
        switch (kinds[size_t(c)]) {
        case SQLITE_INTEGER: {
            bool fits = true;
            for (const auto &r : rows)
                if (r[size_t(c)].isValid())
                    fits = fits && std::abs(r[size_t(c)].toLongLong()) <= 2147483647LL;
            defs[c].type = fits ? FieldType::Integer : FieldType::Number;
            defs[c].size = 0;
            break;
        }
        case SQLITE_FLOAT:
            defs[c].type = FieldType::Number;
            defs[c].size = 0;
            break;
        case SQLITE_BLOB:
            defs[c].type = FieldType::Graphic;
            defs[c].size = 0;
            break;
        default:
            defs[c].type = FieldType::Alpha;
            defs[c].size = widths[size_t(c)];
            break;
        }
        for (auto &r : rows)
            r[size_t(c)] = detail::canonical(defs[c], r[size_t(c)]);
    }
    setFieldDefs(defs);
    for (auto &r : rows)
        addRecord(std::move(r));
    MemDataset::doOpen();
}

} // namespace platform::db
