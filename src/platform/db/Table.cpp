#include "platform/db/Table.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/db/detail/TableStore.h"
#include "platform/db/detail/Value.h"

#include <QSet>

#include <algorithm>
#include <optional>

#include <sqlite3.h>

namespace platform::db {

using detail::Context;
using detail::quoteIdent;

struct Table::Sql
{
    QStringList where;
    std::vector<std::pair<FieldType, QVariant>> binds;

    void bind(FieldType t, const QVariant &v) { binds.emplace_back(t, v); }
    QString whereClause() const
    {
        return where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    }
    void apply(sqlite3_stmt *st) const
    {
        for (size_t i = 0; i < binds.size(); ++i)
            detail::bindValue(st, int(i) + 1, binds[i].first, binds[i].second);
    }
};

Table::Table(QObject *parent) : Dataset(parent) {}

Table::Table(const QString &folder, const QString &tableName, QObject *parent)
    : Dataset(parent), folder_(folder), tableName_(tableName)
{
}

Table::~Table()
{
    close();
}

void Table::setDatabaseName(const QString &folder)
{
    if (active())
        fail(QStringLiteral("Close the table before pointing it at another folder"),
             QStringLiteral("set folder"));
    folder_ = folder;
}

void Table::setTableName(const QString &fileName)
{
    if (active())
        fail(QStringLiteral("Close the table before changing its file"), QStringLiteral("set table"));
    tableName_ = fileName;
}

QString Table::displayName() const
{
    if (store_)
        return store_->name();
    return tableName_.isEmpty() ? objectName() : tableName_;
}

TableLayout Table::layout() const
{
    if (!store_)
        throw DbError(QStringLiteral("Table is not open"), displayName(), QString(),
                      QStringLiteral("layout"));
    return store_->layout();
}

QStringList Table::indexNames() const
{
    QStringList names;
    if (store_)
        for (const IndexDef &ix : store_->layout().indexes)
            names << ix.name;
    return names;
}

void Table::doOpen()
{
    if (tableName_.isEmpty())
        fail(QStringLiteral("No table name set"), QStringLiteral("open"));
    db_ = Database::forFolder(folder_);
    store_ = db_->store(tableName_);
    const TableLayout &layout = store_->layout();
    columns_.clear();
    if (declaredFieldNames().isEmpty()) {
        for (int i = 0; i < layout.fields.size(); ++i)
            columns_.push_back(i);
    } else {
        for (const QString &name : declaredFieldNames()) {
            const int i = layout.fieldIndex(name);
            if (i < 0) {
                store_.reset();
                throw DbError(QStringLiteral("Field not found in the table"), tableName_, name,
                              QStringLiteral("open"));
            }
            columns_.push_back(i);
        }
    }
    quoted_.clear();
    for (int c : columns_) {
        defineField(layout.fields[c]);
        quoted_.push_back(quoteIdent(layout.fields[c].name));
    }
    hot_.clear();
    hotColumn_.assign(columns_.size(), -1);
    hotChanged_ = true;
    keyChecks_.clear();
    const auto addKeyCheck = [&](const QStringList &fields, const char *what) {
        if (fields.isEmpty())
            return;
        KeyCheck key{fields, {}, {}, what};
        for (const QString &name : fields) {
            const int li = layout.fieldIndex(name);
            int shown = -1;
            for (size_t f = 0; f < columns_.size(); ++f)
                if (columns_[f] == li)
                    shown = int(f);
            key.layoutFields.push_back(li);
            key.bufferFields.push_back(shown);
        }
        keyChecks_.push_back(std::move(key));
    };
    addKeyCheck(layout.primaryKey, "key");
    for (const IndexDef &ix : layout.indexes)
        if (ix.unique)
            addKeyCheck(ix.fields, "unique index value");
    store_->attach(this);
}

void Table::doClose()
{
    coldSelect_.clear();
    finalizeFetch();
    if (store_) {
        store_->detach(this);
        store_.reset();
    }
    db_.reset();
}

QString Table::column(int field) const
{
    return quoted_[size_t(field)];
}

std::vector<Dataset::OrderField> Table::orderFor(const QString &indexName, const QStringList &fields)
{
    const TableLayout &layout = store_->layout();
    auto toOrder = [&](const QStringList &names, bool ci, bool desc) {
        std::vector<OrderField> order;
        for (const QString &n : names) {
            Field *f = findField(n);
            if (!f)
                fail(QStringLiteral("Index field is not among the fields of this table object"),
                     QStringLiteral("set index"), n);
            order.push_back({f->index(), ci, desc});
        }
        return order;
    };
    if (!fields.isEmpty()) {
        // An index over exactly these fields lends its letter-case rule.
        for (const IndexDef &ix : layout.indexes) {
            bool same = ix.fields.size() == fields.size();
            for (int i = 0; same && i < fields.size(); ++i)
                same = ix.fields[i].compare(fields[i], Qt::CaseInsensitive) == 0;
            if (same)
                return toOrder(fields, ix.caseInsensitive, ix.descending);
        }
        return toOrder(fields, false, false);
    }
    if (indexName.isEmpty())
        return toOrder(layout.primaryKey, false, false);
    for (const IndexDef &ix : layout.indexes)
        if (ix.name.compare(indexName, Qt::CaseInsensitive) == 0)
            return toOrder(ix.fields, ix.caseInsensitive, ix.descending);
    if (indexName.compare(QLatin1String("primary"), Qt::CaseInsensitive) == 0)
        return toOrder(layout.primaryKey, false, false);
    fail(QStringLiteral("Index '%1' not found").arg(indexName), QStringLiteral("set index"));
}

namespace {

QString collate(bool ci)
{
    return ci ? QStringLiteral(" COLLATE NOCASE") : QString();
}

bool isNullValue(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

} // namespace

void Table::viewWhere(const View &view, Sql &sql) const
{
    for (const Condition &c : view.link) {
        if (isNullValue(c.value)) {
            sql.where << column(c.field) + QStringLiteral(" IS NULL");
        } else {
            sql.where << column(c.field) + QStringLiteral(" = ?");
            sql.bind(fieldDef(c.field).type, c.value);
        }
    }
    if (view.hasRange) {
        const auto &order = view.order;
        const bool equal = view.rangeStart == view.rangeEnd;
        if (equal) {
            for (int i = 0; i < view.rangeStart.size(); ++i) {
                const OrderField &o = order[size_t(i)];
                if (isNullValue(view.rangeStart[i])) {
                    sql.where << column(o.field) + QStringLiteral(" IS NULL");
                } else {
                    sql.where << column(o.field) + QStringLiteral(" = ?") + collate(o.caseInsensitive);
                    sql.bind(fieldDef(o.field).type, view.rangeStart[i]);
                }
            }
        } else {
            // key >= start and key <= end, compared field by field, empty lowest.
            std::function<QString(int, const QVariantList &, bool)> bound =
                [&](int i, const QVariantList &vals, bool lower) -> QString {
                const OrderField &o = order[size_t(i)];
                const QString f = column(o.field);
                const QString c = collate(o.caseInsensitive);
                const FieldType t = fieldDef(o.field).type;
                const QVariant &v = vals[i];
                const bool last = i + 1 == vals.size();
                const bool up = lower != o.descending; // looking for values above v
                if (last) {
                    if (isNullValue(v))
                        return up ? QStringLiteral("1") : f + QStringLiteral(" IS NULL");
                    sql.bind(t, v);
                    return up ? QStringLiteral("%1 >= ?%2").arg(f, c)
                              : QStringLiteral("(%1 <= ?%2 OR %1 IS NULL)").arg(f, c);
                }
                QString strict, eq;
                if (isNullValue(v)) {
                    strict = up ? f + QStringLiteral(" IS NOT NULL") : QStringLiteral("0");
                    eq = f + QStringLiteral(" IS NULL");
                    return QStringLiteral("(%1 OR (%2 AND %3))").arg(strict, eq, bound(i + 1, vals, lower));
                }
                sql.bind(t, v);
                strict = up ? QStringLiteral("%1 > ?%2").arg(f, c)
                            : QStringLiteral("(%1 < ?%2 OR %1 IS NULL)").arg(f, c);
                sql.bind(t, v);
                eq = QStringLiteral("%1 = ?%2").arg(f, c);
                return QStringLiteral("(%1 OR (%2 AND %3))").arg(strict, eq, bound(i + 1, vals, lower));
            };
            if (!view.rangeStart.isEmpty())
                sql.where << bound(0, view.rangeStart, true);
            if (!view.rangeEnd.isEmpty())
                sql.where << bound(0, view.rangeEnd, false);
        }
    }
    if (!view.filter.isAll()) {
        const TableLayout &layout = store_->layout();
        std::function<QString(const Filter::Node *)> compile = [&](const Filter::Node *n) -> QString {
            using Op = Filter::Op;
            switch (n->op) {
            case Op::All:
                return QStringLiteral("1");
            case Op::And:
            case Op::Or: {
                // Parameters bind in text order: compile left before right.
                const QString left = compile(n->left.get());
                const QString right = compile(n->right.get());
                return QStringLiteral("(%1 %2 %3)")
                    .arg(left, n->op == Op::And ? QStringLiteral("AND") : QStringLiteral("OR"), right);
            }
            case Op::Not:
                return QStringLiteral("(NOT %1)").arg(compile(n->left.get()));
            default:
                break;
            }
            const int li = layout.fieldIndex(n->field);
            if (li < 0)
                throw DbError(QStringLiteral("Filter field not found"), displayName(), n->field,
                              QStringLiteral("filter"));
            const FieldDef &def = layout.fields[li];
            const QString f = quoteIdent(def.name);
            const QString c = collate(n->caseInsensitive);
            if (n->op == Op::IsNull)
                return f + QStringLiteral(" IS NULL");
            if (n->op == Op::NotNull)
                return f + QStringLiteral(" IS NOT NULL");
            if (n->op == Op::In) {
                QStringList marks;
                for (const QVariant &x : n->values) {
                    const QVariant v = detail::canonical(def, x);
                    if (isNullValue(v))
                        continue;
                    marks << QStringLiteral("?");
                    sql.bind(def.type, v);
                }
                if (marks.isEmpty())
                    return QStringLiteral("0");
                return QStringLiteral("(%1%2 IN (%3))").arg(f, c, marks.join(QLatin1Char(',')));
            }
            if (n->op == Op::StartsWith) {
                const QString prefix = n->value.toString();
                sql.bind(FieldType::Memo, prefix);
                return QStringLiteral("(substr(%1, 1, %2) = ?%3)").arg(f).arg(prefix.size()).arg(c);
            }
            const QVariant v = detail::canonical(def, n->value);
            if (isNullValue(v))
                return QStringLiteral("0");
            static const char *ops[] = {"", "=", "<>", "<", "<=", ">", ">="};
            sql.bind(def.type, v);
            return QStringLiteral("(%1 %2 ?%3)").arg(f, QLatin1String(ops[int(n->op)]), c);
        };
        sql.where << compile(view.filter.node());
    }
}

namespace {

QString orderBy(const std::vector<Dataset::OrderField> &order, const std::function<QString(int)> &column)
{
    QStringList parts;
    for (const auto &o : order)
        parts << column(o.field) + collate(o.caseInsensitive) +
                     (o.descending ? QStringLiteral(" DESC") : QString());
    parts << QStringLiteral("korvel_id");
    return QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
}

} // namespace

std::vector<qint64> Table::doSelect(const View &view)
{
    endStream();
    dropAhead();
    auto sql = std::make_shared<Sql>();
    // A master's detail selects the same text for every master record, and a loop over the
    // employees the same range: the text of a view of order, link and one key alone is kept for
    // its shape, and only the values are bound anew.
    const std::vector<int> shape = viewShape(view);
    QString tail;
    if (!shape.empty() && shape == selectShape_) {
        tail = selectTail_;
        viewBinds(view, *sql);
    } else {
        viewWhere(view, *sql);
        tail = QStringLiteral(" FROM %1%2%3")
                   .arg(store_->records(), sql->whereClause(),
                        orderBy(view.order, [this](int f) { return column(f); }));
        selectShape_ = shape;
    }
    const Context ctx{displayName(), QStringLiteral("read"), {}};
    store_->beginRead();
    selectTail_ = tail;
    selectBinds_ = sql;
    selectWrites_ = store_->writeCount();
    std::vector<qint64> ids;
    // The records at the top of the view come with the fields read so far, in the same pass
    // (a detail's few records need no second one); the rest by id, read as the cursor gets there.
    // Only within one read, so that both passes see the same records. Within one read (of its
    // own or a transaction's) the rest of the view is asked for only when the cursor or a count
    // needs it, or before the read ends or the file is written: a table opened and then given a
    // master, range or filter reads little more than that.
    const bool oneRead = store_->inTransaction() || store_->reading();
    const bool partial = oneRead;
    const int ahead =
        hot_.empty() || !oneRead ? 0 : std::clamp(kAheadValues / int(hot_.size()), 1, kAheadRows);
    if (ahead > 0) {
        if (aheadTextHot_ != hot_ || aheadTextTail_ != tail) {
            QString cols;
            for (int f : hot_)
                cols += QStringLiteral(", ") + quoted_[size_t(f)];
            aheadText_ = QStringLiteral("SELECT korvel_id, korvel_version%1%2 LIMIT ?").arg(cols, tail);
            aheadTextHot_ = hot_;
            aheadTextTail_ = tail;
        }
        sqlite3_stmt *st = store_->prepare(aheadText_, ctx);
        sql->apply(st);
        sqlite3_bind_int(st, int(sql->binds.size()) + 1, ahead);
        aheadHot_ = hot_;
        const size_t width = aheadHot_.size();
        bool keep = true;
        while (detail::step(store_->db(), st, ctx)) {
            ids.push_back(sqlite3_column_int64(st, 0));
            if (!keep)
                continue;
            try {
                for (size_t i = 0; i < width; ++i)
                    aheadValues_.push_back(detail::readValue(st, int(i) + 2, fieldDef(aheadHot_[i])));
            } catch (const detail::Misfit &) {
                keep = false; // read when fetched, which names the record
                aheadValues_.resize(aheadVersions_.size() * width);
                continue;
            }
            aheadVersions_.push_back(sqlite3_column_int64(st, 1));
        }
        sqlite3_reset(st);
        aheadIds_.assign(ids.begin(), ids.begin() + qsizetype(aheadVersions_.size()));
        aheadMark_ = markNow();
        if (int(ids.size()) < ahead)
            return ids;
    }
    const int first = ahead == 0 && partial ? kFirstRows : -1;
    if (ahead == 0 || !partial)
        selectIds(ids, first);
    if (partial && int(ids.size()) == std::max(ahead, first))
        markRowsPartial();
    return ids;
}

// What the text of a view's select depends on besides its values, for a view of order, link
// conditions and a range of one key; empty for any other view.
std::vector<int> Table::viewShape(const View &view) const
{
    std::vector<int> shape;
    if (!view.filter.isAll() || (view.hasRange && view.rangeStart != view.rangeEnd))
        return shape;
    shape.push_back(store_->routeGeneration());
    for (const OrderField &o : view.order)
        shape.push_back(o.field * 4 + (o.caseInsensitive ? 2 : 0) + (o.descending ? 1 : 0));
    shape.push_back(-1);
    for (const Condition &c : view.link)
        shape.push_back(c.field * 2 + (isNullValue(c.value) ? 1 : 0));
    if (view.hasRange) {
        shape.push_back(-2);
        for (const QVariant &v : view.rangeStart)
            shape.push_back(isNullValue(v) ? 1 : 0);
    }
    return shape;
}

// The values viewWhere binds, in its order, for a view viewShape gives a shape.
void Table::viewBinds(const View &view, Sql &sql) const
{
    for (const Condition &c : view.link)
        if (!isNullValue(c.value))
            sql.bind(fieldDef(c.field).type, c.value);
    if (view.hasRange)
        for (int i = 0; i < view.rangeStart.size(); ++i)
            if (!isNullValue(view.rangeStart[i]))
                sql.bind(fieldDef(view.order[size_t(i)].field).type, view.rangeStart[i]);
}

std::optional<bool> Table::doInView(qint64 ref, const View &view)
{
    const std::vector<int> shape = viewShape(view);
    Sql sql;
    if (shape.empty() || shape != inViewShape_) {
        viewWhere(view, sql);
        inViewText_ =
            QStringLiteral("SELECT 1 FROM %1 WHERE korvel_id = ?%2")
                .arg(store_->records(),
                     sql.where.isEmpty() ? QString()
                                         : QStringLiteral(" AND ") + sql.where.join(QStringLiteral(" AND ")));
        inViewShape_ = shape;
    } else {
        viewBinds(view, sql);
    }
    const Context ctx{displayName(), QStringLiteral("read"), {}};
    sqlite3_stmt *st = store_->prepare(inViewText_, ctx);
    sqlite3_bind_int64(st, 1, ref);
    for (size_t i = 0; i < sql.binds.size(); ++i)
        detail::bindValue(st, int(i) + 2, sql.binds[i].first, sql.binds[i].second);
    const bool in = detail::step(store_->db(), st, ctx);
    sqlite3_reset(st);
    return in;
}

// The ids of the view after those known, at most limit of them (-1: all).
void Table::selectIds(std::vector<qint64> &ids, int limit)
{
    const Context ctx{displayName(), QStringLiteral("read"), {}};
    sqlite3_stmt *st =
        store_->prepare(QStringLiteral("SELECT korvel_id%1 LIMIT ? OFFSET ?").arg(selectTail_), ctx);
    selectBinds_->apply(st);
    sqlite3_bind_int(st, int(selectBinds_->binds.size()) + 1, limit);
    sqlite3_bind_int(st, int(selectBinds_->binds.size()) + 2, int(ids.size()));
    while (detail::step(store_->db(), st, ctx))
        ids.push_back(sqlite3_column_int64(st, 0));
    sqlite3_reset(st);
}

bool Table::doSelectNext(std::vector<qint64> &rows)
{
    // The scan is on the last record known, the current one: its values go into the buffer and
    // the scan steps on, to the next record of the view or its end.
    if (!streaming_ || streamBroken_ || lazy_ != stream_ || streamRow_ != int(rows.size()) - 1)
        return false;
    keepValues();
    lazy_ = nullptr;
    const Context ctx{displayName(), QStringLiteral("read"), {}};
    if (!detail::step(store_->db(), stream_, ctx)) {
        sqlite3_reset(stream_);
        streaming_ = false;
        markRowsComplete();
        return true;
    }
    rows.push_back(sqlite3_column_int64(stream_, 0));
    ++streamRow_;
    streamLeads_ = true;
    return true;
}

void Table::doSelectMore(std::vector<qint64> &rows)
{
    // Still within the read of the select: completeRows() runs before a read ends.
    selectIds(rows, -1);
}

void Table::dropAhead()
{
    aheadIds_.clear();
    aheadVersions_.clear();
    aheadValues_.clear();
    aheadMark_ = {};
}

bool Table::fetchAhead(qint64 ref)
{
    const int pos = fetchPosition();
    if (pos < 0 || pos >= int(aheadIds_.size()) || aheadIds_[size_t(pos)] != ref)
        return false;
    version_ = aheadVersions_[size_t(pos)];
    markUnloaded();
    const size_t width = aheadHot_.size();
    for (size_t i = 0; i < width; ++i)
        setBufferValue(aheadHot_[i], aheadValues_[size_t(pos) * width + i]);
    lazyRef_ = ref; // the other fields are read by id when asked for
    readMark_ = aheadMark_;
    return true;
}

std::vector<qint64> Table::doFind(const View &view, const std::vector<Condition> &conds, bool nearest)
{
    Sql sql;
    viewWhere(view, sql);
    if (nearest) {
        View key;
        key.order = view.order;
        key.hasRange = true;
        for (const Condition &c : conds)
            key.rangeStart << c.value;
        Sql k;
        std::vector<Condition> none;
        // Reuse the range builder for "key >= values".
        View onlyStart = key;
        viewWhere(onlyStart, k);
        sql.where << k.where;
        sql.binds.insert(sql.binds.end(), k.binds.begin(), k.binds.end());
    } else {
        for (const Condition &c : conds) {
            const QString f = column(c.field);
            const QString col = collate(c.caseInsensitive);
            if (isNullValue(c.value)) {
                sql.where << f + QStringLiteral(" IS NULL");
            } else if (c.partial) {
                const QString prefix = c.value.toString();
                sql.where << QStringLiteral("substr(%1, 1, %2) = ?%3").arg(f).arg(prefix.size()).arg(col);
                sql.bind(FieldType::Memo, prefix);
            } else {
                sql.where << QStringLiteral("%1 = ?%2").arg(f, col);
                sql.bind(fieldDef(c.field).type, c.value);
            }
        }
    }
    const bool needAll = filtered() && onFilterRecord;
    const QString text = QStringLiteral("SELECT korvel_id FROM %1%2%3%4")
                             .arg(store_->records(), sql.whereClause(),
                                  orderBy(view.order, [this](int f) { return column(f); }),
                                  needAll ? QString() : QStringLiteral(" LIMIT 1"));
    const Context ctx{displayName(), nearest ? QStringLiteral("find nearest") : QStringLiteral("locate"), {}};
    store_->beginRead();
    sqlite3_stmt *st = store_->prepare(text, ctx);
    sql.apply(st);
    std::vector<qint64> ids;
    while (detail::step(store_->db(), st, ctx))
        ids.push_back(sqlite3_column_int64(st, 0));
    sqlite3_reset(st);
    return ids;
}

sqlite3_stmt *Table::prepareOwn(const QString &text, const QString &op)
{
    sqlite3_stmt *st = nullptr;
    const QByteArray utf8 = text.toUtf8();
    const int rc = sqlite3_prepare_v3(store_->db(), utf8.constData(), int(utf8.size()),
                                      SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK)
        detail::raise(store_->db(), rc, Context{displayName(), op, {}});
    return st;
}

// The fetch statement reads the version and the "hot" fields: those read so far. A scan
// that reads three fields of a 250-field record makes SQLite decode those three only.
sqlite3_stmt *Table::fetchStatement()
{
    if (fetch_ && fetchDb_ == store_->db() && !hotChanged_) {
        sqlite3_reset(fetch_);
        return fetch_;
    }
    if (fetch_)
        sqlite3_finalize(fetch_);
    fetch_ = nullptr;
    QString cols;
    for (size_t i = 0; i < hot_.size(); ++i)
        cols += QStringLiteral(", ") + quoted_[size_t(hot_[i])];
    fetch_ = prepareOwn(
        QStringLiteral("SELECT korvel_version%1 FROM %2 WHERE korvel_id = ?").arg(cols, store_->records()));
    fetchDb_ = store_->db();
    fetchHot_ = hot_;
    std::fill(hotColumn_.begin(), hotColumn_.end(), -1);
    for (size_t i = 0; i < fetchHot_.size(); ++i)
        hotColumn_[size_t(fetchHot_[i])] = int(i) + 1;
    hotChanged_ = false;
    return fetch_;
}

void Table::finalizeFetch()
{
    dropAhead();
    selectShape_.clear(); // texts are made anew for the next connection or table
    inViewShape_.clear();
    aheadTextHot_.clear();
    aheadTextTail_.clear();
    lazy_ = nullptr;
    if (fetch_)
        sqlite3_finalize(fetch_);
    fetch_ = nullptr;
    fetchDb_ = nullptr;
    if (stream_)
        sqlite3_finalize(stream_);
    stream_ = nullptr;
    streamDb_ = nullptr;
    streaming_ = false;
    selectBinds_.reset();
    if (insert_)
        sqlite3_finalize(insert_);
    insert_ = nullptr;
    insertDb_ = nullptr;
    if (full_)
        sqlite3_finalize(full_);
    full_ = nullptr;
    fullDb_ = nullptr;
    if (update_)
        sqlite3_finalize(update_);
    update_ = nullptr;
    updateDb_ = nullptr;
    updateFields_.clear();
}

void Table::endStream()
{
    if (lazy_ && lazy_ == stream_)
        keepRecord(false); // the current record keeps its values
    else if (stream_ && streaming_)
        sqlite3_reset(stream_);
    streaming_ = false;
}

// Moving forward from the first record of the view reads the records with one statement
// in view order, as a plain SQLite scan does; any other move looks the record up by id.
bool Table::fetchFromStream(qint64 ref)
{
    constexpr int kMaxSkip = 32; // a stream starts near the top of the view only
    const Context ctx{displayName(), QStringLiteral("read"), {}};
    const int pos = fetchPosition();
    const auto &rows = viewRows();
    if (!streaming_) {
        // It starts after the records read ahead.
        // Nor after this select's records were written: a scan that needs a sort would sort
        // them again for every record, and the records are read by id as cheaply.
        const int base = int(aheadIds_.size());
        if (!selectBinds_ || store_->writeCount() != selectWrites_ || pos < base || pos > base + kMaxSkip ||
            pos >= int(rows.size()) || rows[size_t(pos)] != ref ||
            (base > 0 && rows[size_t(base - 1)] != aheadIds_.back()))
            return false;
        if (!stream_ || streamDb_ != store_->db() || streamHot_ != hot_ || streamTail_ != selectTail_) {
            if (stream_)
                sqlite3_finalize(stream_);
            stream_ = nullptr;
            QString cols;
            for (int f : hot_)
                cols += QStringLiteral(", ") + quoted_[size_t(f)];
            stream_ = prepareOwn(QStringLiteral("SELECT korvel_id, korvel_version%1%2 LIMIT -1 OFFSET ?")
                                     .arg(cols, selectTail_));
            streamDb_ = store_->db();
            streamHot_ = hot_;
            streamTail_ = selectTail_;
            streamColumn_.assign(columns_.size(), -1);
            for (size_t i = 0; i < streamHot_.size(); ++i)
                streamColumn_[size_t(streamHot_[i])] = int(i) + 2;
        }
        sqlite3_reset(stream_);
        sqlite3_clear_bindings(stream_);
        selectBinds_->apply(stream_);
        sqlite3_bind_int(stream_, int(selectBinds_->binds.size()) + 1, base);
        streaming_ = true;
        streamLeads_ = false;
        streamRow_ = base - 1;
        for (int i = base; i < pos; ++i) {
            if (!detail::step(store_->db(), stream_, ctx) ||
                sqlite3_column_int64(stream_, 0) != rows[size_t(i)]) {
                endStream();
                return false;
            }
            ++streamRow_;
        }
    }
    // A stream that leads is on the record asked for already (doSelectNext), or of no use.
    bool on = streamLeads_ && streamRow_ == pos;
    if (!streamLeads_ && detail::step(store_->db(), stream_, ctx)) {
        ++streamRow_;
        on = true;
    }
    streamLeads_ = false;
    if (!on || sqlite3_column_int64(stream_, 0) != ref) {
        endStream();
        return false;
    }
    version_ = sqlite3_column_int64(stream_, 1);
    lazy_ = stream_;
    lazyColumn_ = &streamColumn_;
    return true;
}

bool Table::doFetch(qint64 ref, bool complete)
{
    if (streamBroken_) {
        streamBroken_ = false;
        endStream();
    }
    if (lazy_ && lazy_ != stream_) { // the buffer is about to be replaced: no need to decode the old record
        sqlite3_reset(lazy_);
    }
    lazy_ = nullptr;
    readMark_ = {};
    const Context ctx{displayName(), QStringLiteral("read"), {}};
    store_->beginRead();
    if (!complete && fetchAhead(ref))
        return true;
    if (!complete && fetchFromStream(ref)) {
        markUnloaded();
        lazyRef_ = ref;
        readMark_ = markNow();
        return true;
    }
    endStream();
    if (complete)
        return fetchComplete(ref);
    sqlite3_stmt *st = fetchStatement();
    sqlite3_bind_int64(st, 1, ref);
    if (!detail::step(store_->db(), st, ctx)) {
        sqlite3_reset(st);
        return false;
    }
    version_ = sqlite3_column_int64(st, 0);
    markUnloaded();
    lazy_ = st;
    lazyColumn_ = &hotColumn_;
    lazyRef_ = ref;
    readMark_ = markNow();
    return true;
}

Table::ReadMark Table::markNow() const
{
    if (!store_->inTransaction())
        return {};
    return {store_->routeGeneration(), store_->writeCount()};
}

// Inside a transaction no other process writes the file, and this one writes it through its
// store only: a record read in it is stored as read until the store writes again. The fields
// not read yet are read by id when asked for.
bool Table::doKeepForEdit(qint64 ref)
{
    if (ref != lazyRef_ || readMark_.route < 0 || readMark_ != markNow())
        return false;
    std::optional<BadValue> bad; // a value that does not fit stays unread, to raise when read
    keepPending(bad);
    return true;
}

// The whole record in one read, as an edit takes it. A stored value that does not fit its field
// raises once every other field is in the buffer; it stays unread, to raise when it is read.
bool Table::fetchComplete(qint64 ref)
{
    const Context ctx{displayName(), QStringLiteral("read"), {}};
    if (!full_ || fullDb_ != store_->db()) {
        if (full_)
            sqlite3_finalize(full_);
        full_ = nullptr;
        QString cols;
        for (int f = 0; f < storedFieldCount(); ++f)
            cols += QStringLiteral(", ") + quoted_[size_t(f)];
        full_ = prepareOwn(QStringLiteral("SELECT korvel_version%1 FROM %2 WHERE korvel_id = ?")
                               .arg(cols, store_->records()));
        fullDb_ = store_->db();
    }
    sqlite3_stmt *st = full_;
    sqlite3_reset(st);
    sqlite3_bind_int64(st, 1, ref);
    try {
        if (!detail::step(store_->db(), st, ctx)) {
            sqlite3_reset(st);
            return false;
        }
    } catch (...) {
        sqlite3_reset(st);
        throw;
    }
    version_ = sqlite3_column_int64(st, 0);
    markUnloaded();
    lazyRef_ = ref;
    readMark_ = markNow();
    std::optional<BadValue> bad;
    for (int f = 0; f < storedFieldCount(); ++f) {
        try {
            setBufferValue(f, stored(st, f + 1, f));
        } catch (const BadValue &e) {
            if (!bad)
                bad = e;
        }
    }
    sqlite3_reset(st);
    if (bad)
        throw *bad;
    return true;
}

QVariant Table::doLoad(int field)
{
    // Without a pending read, a field left unread (its stored value did not fit) is read again.
    const int col = lazy_ ? (*lazyColumn_)[size_t(field)] : -1;
    if (col > 0)
        return stored(lazy_, col, field);
    // A field not read before: from now on the fetch statements and the read ahead of a select
    // bring it too, and a scan restarts its stream with it on the next move.
    if (std::find(hot_.begin(), hot_.end(), field) == hot_.end()) {
        hot_.push_back(field);
        hotChanged_ = true;
        if (lazy_ == stream_)
            streamBroken_ = true;
    }
    // The records read ahead lack it too: the next ones are read with it instead.
    if (!lazy_ && !aheadIds_.empty() &&
        std::find(aheadHot_.begin(), aheadHot_.end(), field) == aheadHot_.end())
        dropAhead();
    const Context ctx{displayName(), QStringLiteral("read"), fieldDef(field).name};
    sqlite3_stmt *st = store_->prepare(QStringLiteral("SELECT %1 FROM %2 WHERE korvel_id = ?")
                                           .arg(quoted_[size_t(field)], store_->records()),
                                       ctx);
    sqlite3_bind_int64(st, 1, lazyRef_);
    QVariant v;
    if (detail::step(store_->db(), st, ctx))
        v = stored(st, 0, field);
    sqlite3_reset(st);
    return v;
}

QVariant Table::stored(sqlite3_stmt *st, int column, int field) const
{
    try {
        return detail::readValue(st, column, fieldDef(field));
    } catch (const detail::Misfit &m) {
        throw BadValue(m.reason, displayName(), fieldDef(field).name, lazyRef_, QStringLiteral("read"));
    }
}

// The values the scan holds for the current record go into the buffer; one that does not fit
// stays unread, to raise when it is read.
void Table::keepValues()
{
    for (int f : streamHot_) { // the fields of the scan, on which the record is
        if (bufferLoaded(f))
            continue;
        const int col = (*lazyColumn_)[size_t(f)];
        if (col <= 0)
            continue;
        try {
            setBufferValue(f, stored(lazy_, col, f));
        } catch (const BadValue &) {
        }
    }
}

void Table::doDrop()
{
    if (lazy_)
        sqlite3_reset(lazy_);
    if (lazy_ == stream_)
        streaming_ = false;
    lazy_ = nullptr;
}

void Table::doRelease()
{
    keepRecord(true);
}

// The current record's values go into the buffer and the statement that read them lets go.
// A stored value that does not fit its field raises when strict; otherwise (a read ended by the
// event loop or by a write) the field stays unread, to raise when it is read.
void Table::keepRecord(bool strict)
{
    if (!lazy_)
        return;
    std::optional<BadValue> bad;
    const bool cold = keepPending(bad);
    if (cold) {
        const Context ctx{displayName(), QStringLiteral("read"), {}};
        try {
            // The text names every field the object shows: made once per open and route.
            const QString records = store_->records();
            if (coldSelect_.isEmpty() || coldRecords_ != records) {
                QStringList cols;
                for (int f = 0; f < storedFieldCount(); ++f)
                    cols << quoted_[size_t(f)];
                coldSelect_ = QStringLiteral("SELECT %1 FROM %2 WHERE korvel_id = ?")
                                  .arg(cols.join(QStringLiteral(", ")), records);
                coldRecords_ = records;
            }
            sqlite3_stmt *st = store_->prepare(coldSelect_, ctx);
            sqlite3_bind_int64(st, 1, lazyRef_);
            if (detail::step(store_->db(), st, ctx)) {
                for (int f = 0; f < storedFieldCount(); ++f)
                    if (!bufferLoaded(f))
                        keepStored(f, st, f, bad);
            }
            sqlite3_reset(st);
        } catch (const DbError &) {
            if (strict)
                throw;
            // The fields not read yet are read when asked for.
        }
    }
    if (strict && bad)
        throw *bad;
}

void Table::keepStored(int field, sqlite3_stmt *st, int column, std::optional<BadValue> &bad)
{
    try {
        setBufferValue(field, stored(st, column, field));
    } catch (const BadValue &e) {
        if (!bad)
            bad = e;
    }
}

// The values the pending read holds go into the buffer and its statement lets go: true when
// fields it does not hold are still unread.
bool Table::keepPending(std::optional<BadValue> &bad)
{
    if (!lazy_)
        return false;
    bool cold = false;
    for (int f = 0; f < storedFieldCount(); ++f) {
        if (bufferLoaded(f))
            continue;
        const int col = (*lazyColumn_)[size_t(f)];
        if (col > 0)
            keepStored(f, lazy_, col, bad);
        else
            cold = true;
    }
    sqlite3_reset(lazy_);
    if (lazy_ == stream_)
        streaming_ = false;
    lazy_ = nullptr;
    return cold;
}

void Table::releaseReader()
{
    completeView(); // the rest of the view as this read sees it
    dropAhead();
    keepRecord(false);
    if (fetch_ && store_ && fetchDb_ != nullptr)
        sqlite3_reset(fetch_);
}

void Table::completeView()
{
    try {
        completeRows();
    } catch (const DbError &) {
        markRowsDirty(); // selected again when next needed
    }
}

void Table::enterTransaction()
{
    editsBeforeTransaction_ = editSerialNow();
    routeChanged();
}

void Table::routeChanged()
{
    completeRows();
    keepRecord(false);
    finalizeFetch();
}

void Table::reloadAfterRollback()
{
    // An edit or insert begun before the transaction and not posted in it wrote nothing there:
    // it keeps what the user typed, and its record version is the one the file has again.
    if (isEditing() && editSerial() <= editsBeforeTransaction_) {
        markRowsDirty();
        return;
    }
    invalidateAfterRollback();
}

void Table::runAsOneWrite(const QStringList &tables, const std::function<void()> &work)
{
    QStringList names{tableName_};
    for (const QString &name : tables)
        if (db_->exists(name)) // a table that is not there cannot be written
            names << name;
    if (names.size() == 1) {
        work();
        return;
    }
    if (store_->inTransaction()) {
        for (const QString &name : names) {
            const auto other = db_->openStore(name);
            if (!other || !other->inTransaction() || &other->connection() != &store_->connection())
                throw DbError(QStringLiteral("The table is not part of the transaction that holds %1")
                                  .arg(displayName()),
                              name, QString(), QStringLiteral("delete"));
        }
        work();
        return;
    }
    Transaction tx(folder_, names);
    work();
    tx.commit();
}

void Table::reloadAfterChange()
{
    markRowsDirty();
    if (active() && !isEditing())
        refresh();
}

void Table::checkUniqueKeys(std::optional<qint64> self)
{
    for (const KeyCheck &key : keyChecks_)
        checkNullKeys(key, self);
}

void Table::checkNullKeys(const KeyCheck &key, std::optional<qint64> self)
{
    // An edit that changes none of the key's fields leaves the record's key as it was.
    if (self && std::none_of(key.bufferFields.begin(), key.bufferFields.end(),
                             [&](int f) { return f >= 0 && bufferModified(f); }))
        return;
    // A field of an edit not read yet holds its stored value: read now.
    const auto valueOf = [&](size_t i) {
        const int f = key.bufferFields[i];
        return f < 0 ? QVariant() : bufferLoaded(f) ? bufferValue(f) : field(f).value();
    };
    bool anyNull = false;
    for (size_t i = 0; i < key.bufferFields.size() && !anyNull; ++i)
        anyNull = key.bufferFields[i] < 0 || isNullValue(valueOf(i));
    if (!anyNull)
        return; // the unique index itself refuses duplicates without empty values
    refuseEmptyKeyTwice(key, valueOf, self);
}

void Table::refuseEmptyKeyTwice(const KeyCheck &key, const std::function<QVariant(size_t)> &valueOf,
                                std::optional<qint64> self)
{
    const TableLayout &layout = store_->layout();
    Sql sql;
    for (size_t i = 0; i < key.layoutFields.size(); ++i) {
        const int li = key.layoutFields[i];
        sql.where << quoteIdent(layout.fields[li].name) + QStringLiteral(" IS ?");
        sql.bind(layout.fields[li].type, valueOf(i));
    }
    if (self) {
        sql.where << QStringLiteral("korvel_id <> ?");
        sql.bind(FieldType::Integer, *self);
    }
    const Context ctx{displayName(), QStringLiteral("post"), key.fields.join(QLatin1Char(';'))};
    sqlite3_stmt *st = store_->prepare(
        QStringLiteral("SELECT 1 FROM %1%2 LIMIT 1").arg(store_->records(), sql.whereClause()), ctx);
    sql.apply(st);
    const bool dup = detail::step(store_->db(), st, ctx);
    sqlite3_reset(st);
    if (dup)
        throw KeyViolation(
            QStringLiteral("Key violation: another record has the same %1").arg(QLatin1String(key.what)),
            displayName(), key.fields.join(QLatin1Char(';')), QStringLiteral("post"));
}

// The one decision that a write guarded by the record's version (korvel_version as read) found
// the record changed or deleted by someone else: called when that write touched no row.
void Table::raiseIfChangedElsewhere(qint64 ref, WriteKind kind)
{
    const QString op = kind == WriteKind::Post ? QStringLiteral("post") : QStringLiteral("delete");
    const Context ctx{displayName(), op, {}};
    sqlite3_stmt *ex =
        store_->prepare(QStringLiteral("SELECT 1 FROM %1 WHERE korvel_id = ?").arg(store_->records()), ctx);
    sqlite3_bind_int64(ex, 1, ref);
    const bool exists = detail::step(store_->db(), ex, ctx);
    sqlite3_reset(ex);
    if (exists)
        throw RecordChanged(kind == WriteKind::Post
                                ? QStringLiteral("The record was changed by another user since it was read; "
                                                 "cancel and edit it again")
                                : QStringLiteral("The record was changed by another user since it was read"),
                            displayName(), QString(), op);
    if (kind == WriteKind::Post)
        throw RecordChanged(QStringLiteral("The record was deleted by another user"), displayName(),
                            QString(), op);
    // A delete of a record someone else deleted already has nothing left to do.
}

namespace {

QString keyFieldsOfError(const TableLayout &layout, sqlite3 *db)
{
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
    Q_UNUSED(layout)
    const int colon = msg.indexOf(QLatin1Char(':'));
    return colon >= 0 ? msg.mid(colon + 1).trimmed().replace(QStringLiteral("records."), QString())
                      : QString();
}

} // namespace

// Texts go in as UTF-8 from one buffer of the table object, read by SQLite in place: every
// parameter with a value is bound again before the statement runs again. A parameter keeps its
// value across a reset, so one that holds NULL already (as every parameter of a statement just
// prepared does) is not bound again. nulls[i]: parameter firstParam + i holds NULL.
void Table::bindBuffer(sqlite3_stmt *st, int firstParam, const std::vector<int> &fields,
                       std::vector<char> &nulls)
{
    if (nulls.size() < fields.size())
        nulls.resize(fields.size(), 1);
    qsizetype room = 0;
    for (int f : fields)
        if (detail::holds<QString>(bufferValue(f)))
            room += detail::valueAs<QString>(bufferValue(f)).size() * 3;
    if (text_.size() < room)
        text_.resize(room);
    char *out = text_.data();
    int param = firstParam;
    for (size_t i = 0; i < fields.size(); ++i, ++param) {
        const QVariant &v = bufferValue(fields[i]);
        if (detail::isEmptyValue(v)) {
            if (!nulls[i])
                sqlite3_bind_null(st, param);
            nulls[i] = 1;
            continue;
        }
        nulls[i] = 0;
        const FieldType type = fieldDef(fields[i]).type;
        if ((type == FieldType::Alpha || type == FieldType::Memo) && detail::holds<QString>(v)) {
            char *end = utf8_.appendToBuffer(out, detail::valueAs<QString>(v));
            sqlite3_bind_text(st, param, out, int(end - out), SQLITE_STATIC);
            out = end;
        } else {
            detail::bindValue(st, param, type, v);
        }
    }
}

qint64 Table::doInsert()
{
    const TableLayout &layout = store_->layout();
    qint64 id = 0;
    std::vector<int> autoFields; // those the table numbers itself (not given a value)
    for (int f = 0; f < storedFieldCount(); ++f)
        if (fieldDef(f).type == FieldType::AutoInc && !bufferValue(f).isValid())
            autoFields.push_back(f);
    try {
        store_->write(QStringLiteral("post"), [&] {
            const Context ctx{displayName(), QStringLiteral("post"), {}};
            for (int f : autoFields)
                if (!bufferValue(f).isValid())
                    setBufferValue(f, int(store_->nextAutoInc(columns_[size_t(f)], ctx)));
            checkUniqueKeys(std::nullopt);
            if (!insert_ || insertDb_ != store_->db()) {
                if (insert_)
                    sqlite3_finalize(insert_);
                insert_ = nullptr;
                QStringList cols, marks;
                for (int f = 0; f < storedFieldCount(); ++f) {
                    cols << column(f);
                    marks << QStringLiteral("?");
                }
                insert_ = prepareOwn(
                    QStringLiteral("INSERT INTO %1(korvel_id, korvel_version%2%3) VALUES(?, 1%2%4)")
                        .arg(store_->records(), cols.isEmpty() ? QString() : QStringLiteral(", "),
                             cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
                insertDb_ = store_->db();
                insertNulls_.clear();
            }
            const qint64 newId = store_->nextRecordId(ctx);
            sqlite3_stmt *st = insert_;
            sqlite3_reset(st);
            sqlite3_bind_int64(st, 1, newId);
            if (int(allFields_.size()) != storedFieldCount()) {
                allFields_.resize(size_t(storedFieldCount()));
                for (int f = 0; f < storedFieldCount(); ++f)
                    allFields_[size_t(f)] = f;
            }
            bindBuffer(st, 2, allFields_, insertNulls_);
            const int rc = sqlite3_step(st);
            if (rc != SQLITE_DONE) {
                sqlite3_reset(st);
                const QString keys = keyFieldsOfError(layout, store_->db());
                if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
                    throw KeyViolation(QStringLiteral("Key violation: another record has the same key"),
                                       displayName(), keys, QStringLiteral("post"));
                detail::raise(store_->db(), rc, ctx);
            }
            sqlite3_reset(st);
            id = newId;
        });
    } catch (...) {
        for (int f : autoFields)
            setBufferValue(f, QVariant());
        throw;
    }
    version_ = 1;
    return id;
}

void Table::doUpdate(qint64 ref)
{
    const TableLayout &layout = store_->layout();
    std::vector<int> &changed = changed_;
    changed.clear();
    for (int f = 0; f < storedFieldCount(); ++f)
        if (bufferModified(f))
            changed.push_back(f);
    if (changed.empty())
        return;
    store_->write(QStringLiteral("post"), [&] {
        const Context ctx{displayName(), QStringLiteral("post"), {}};
        checkUniqueKeys(ref);
        // One statement of the table object's own for the last set of changed fields: a walk
        // that posts the same fields of every record builds and prepares its text once.
        if (!update_ || updateDb_ != store_->db() || updateFields_ != changed) {
            if (update_)
                sqlite3_finalize(update_);
            update_ = nullptr;
            updateDb_ = nullptr;
            updateFields_.clear();
            QStringList sets;
            for (int f : changed)
                sets << column(f) + QStringLiteral(" = ?");
            update_ = prepareOwn(QStringLiteral("UPDATE %1 SET %2, korvel_version = korvel_version + 1 WHERE "
                                                "korvel_id = ? AND korvel_version = ?")
                                     .arg(store_->records(), sets.join(QStringLiteral(", "))),
                                 ctx.operation);
            updateDb_ = store_->db();
            updateFields_ = changed;
            updateNulls_.clear();
        }
        sqlite3_stmt *st = update_;
        sqlite3_reset(st);
        bindBuffer(st, 1, changed, updateNulls_);
        int i = int(changed.size()) + 1;
        sqlite3_bind_int64(st, i++, ref);
        sqlite3_bind_int64(st, i++, version_);
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) {
            if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
                throw KeyViolation(QStringLiteral("Key violation: another record has the same key"),
                                   displayName(), keyFieldsOfError(layout, store_->db()),
                                   QStringLiteral("post"));
            detail::raise(store_->db(), rc, ctx);
        }
        if (sqlite3_changes(store_->db()) == 0)
            raiseIfChangedElsewhere(ref, WriteKind::Post);
    });
    ++version_;
}

void Table::doDelete(qint64 ref)
{
    store_->write(QStringLiteral("delete"), [&] {
        const Context ctx{displayName(), QStringLiteral("delete"), {}};
        sqlite3_stmt *st =
            store_->prepare(QStringLiteral("DELETE FROM %1 WHERE korvel_id = ? AND korvel_version = ?")
                                .arg(store_->records()),
                            ctx);
        sqlite3_bind_int64(st, 1, ref);
        sqlite3_bind_int64(st, 2, version_);
        detail::step(store_->db(), st, ctx);
        sqlite3_reset(st);
        if (sqlite3_changes(store_->db()) == 0)
            raiseIfChangedElsewhere(ref, WriteKind::Delete);
    });
}

void Table::requireWholeChange(const QString &op, bool hasRules) const
{
    if (!active())
        fail(QStringLiteral("Dataset is not open"), op);
    if (readOnly_)
        fail(QStringLiteral("The table is read-only"), op);
    if (isEditing())
        fail(QStringLiteral("Post or cancel the record being edited first"), op);
    if (hasRules)
        fail(QStringLiteral("A table with record rules is changed record by record"), op);
    if (filtered() && onFilterRecord)
        fail(QStringLiteral("A filter of records in code selects them one by one"), op);
}

int Table::writeWhere(const QString &op, const QString &head,
                      const std::vector<std::pair<FieldType, QVariant>> &values, const Filter &narrowing)
{
    View view = currentView();
    if (!narrowing.isAll())
        view.filter = view.filter.isAll() ? narrowing : view.filter && narrowing;
    Sql where;
    viewWhere(view, where);
    int changed = 0;
    store_->write(op, [&] {
        const Context ctx{displayName(), op, {}};
        sqlite3_stmt *st = store_->prepare(head + where.whereClause(), ctx);
        int param = 1;
        for (const auto &[type, v] : values)
            detail::bindValue(st, param++, type, v);
        for (const auto &[type, v] : where.binds)
            detail::bindValue(st, param++, type, v);
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE)
            detail::raise(store_->db(), rc, ctx);
        changed = sqlite3_changes(store_->db());
    });
    store_->tablesChanged();
    return changed;
}

int Table::updateWhere(const Filter &narrowing, const QList<std::pair<QString, QVariant>> &values)
{
    const QString op = QStringLiteral("update");
    requireWholeChange(op, beforePost || afterPost);
    if (values.isEmpty())
        return 0;
    store_->requireWritable(op);
    const TableLayout &layout = store_->layout();
    QStringList keyFields = layout.primaryKey;
    for (const IndexDef &index : layout.indexes)
        if (index.unique)
            keyFields += index.fields;
    QStringList assignments;
    std::vector<std::pair<FieldType, QVariant>> assigned;
    for (const auto &[name, value] : values) {
        const int li = layout.fieldIndex(name);
        if (li < 0)
            throw DbError(QStringLiteral("Field not found"), displayName(), name, op);
        const FieldDef &def = layout.fields[li];
        if (def.type == FieldType::AutoInc || keyFields.contains(def.name, Qt::CaseInsensitive))
            fail(QStringLiteral("A key field is changed record by record"), op, def.name);
        QVariant v;
        try {
            v = detail::canonical(def, value);
        } catch (const DbError &e) {
            throw BadValue(e.message(), displayName(), def.name, 0, op);
        }
        assignments << quoteIdent(def.name) + QStringLiteral(" = ?");
        assigned.emplace_back(def.type, v);
    }
    return writeWhere(op,
                      QStringLiteral("UPDATE %1 SET %2, korvel_version = korvel_version + 1")
                          .arg(store_->records(), assignments.join(QStringLiteral(", "))),
                      assigned, narrowing);
}

int Table::deleteWhere(const Filter &narrowing)
{
    const QString op = QStringLiteral("delete");
    requireWholeChange(op, beforeDelete || afterDelete);
    store_->requireWritable(op);
    return writeWhere(op, QStringLiteral("DELETE FROM %1").arg(store_->records()), {}, narrowing);
}

int Table::appendRecords(const QStringList &fields, const std::vector<std::vector<QVariant>> &records)
{
    const QString op = QStringLiteral("append");
    requireWholeChange(op, beforePost || afterPost || onNewRecord);
    if (master())
        fail(QStringLiteral("A detail table is appended record by record"), op);
    if (records.empty())
        return 0;
    store_->requireWritable(op);
    const TableLayout &layout = store_->layout();
    std::vector<int> given; // the layout field of each value
    for (const QString &name : fields) {
        const int li = layout.fieldIndex(name);
        if (li < 0)
            throw DbError(QStringLiteral("Field not found"), displayName(), name, op);
        given.push_back(li);
    }
    std::vector<int> numbered; // the auto-increment fields without a value given
    for (int li = 0; li < int(layout.fields.size()); ++li)
        if (layout.fields[li].type == FieldType::AutoInc &&
            std::find(given.begin(), given.end(), li) == given.end())
            numbered.push_back(li);
    QStringList cols, marks;
    for (const std::vector<int> *list : {&given, &numbered})
        for (int li : *list) {
            cols << quoteIdent(layout.fields[li].name);
            marks << QStringLiteral("?");
        }
    const QString text = QStringLiteral("INSERT INTO %1(korvel_id, korvel_version%2%3) VALUES(?, 1%2%4)")
                             .arg(store_->records(), cols.isEmpty() ? QString() : QStringLiteral(", "),
                                  cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    store_->write(op, [&] {
        const Context ctx{displayName(), op, {}};
        sqlite3_stmt *st = store_->prepare(text, ctx);
        std::vector<QVariant> values(given.size() + numbered.size());
        for (const std::vector<QVariant> &record : records) {
            if (record.size() != given.size())
                fail(QStringLiteral("A record holds %1 values for %2 fields")
                         .arg(record.size())
                         .arg(given.size()),
                     op);
            for (size_t i = 0; i < given.size(); ++i) {
                const FieldDef &def = layout.fields[given[i]];
                try {
                    values[i] = detail::canonical(def, record[i]);
                } catch (const DbError &e) {
                    throw BadValue(e.message(), displayName(), def.name, DbError::kNewRecord, op);
                }
            }
            for (size_t i = 0; i < numbered.size(); ++i)
                values[given.size() + i] = int(store_->nextAutoInc(numbered[i], ctx));
            for (const KeyCheck &key : keyChecks_) {
                const auto valueOf = [&](size_t k) {
                    for (size_t i = 0; i < given.size(); ++i)
                        if (given[i] == key.layoutFields[k])
                            return values[i];
                    for (size_t i = 0; i < numbered.size(); ++i)
                        if (numbered[i] == key.layoutFields[k])
                            return values[given.size() + i];
                    return QVariant();
                };
                bool anyNull = false;
                for (size_t k = 0; k < key.layoutFields.size() && !anyNull; ++k)
                    anyNull = isNullValue(valueOf(k));
                if (anyNull)
                    refuseEmptyKeyTwice(key, valueOf, std::nullopt);
            }
            sqlite3_bind_int64(st, 1, store_->nextRecordId(ctx));
            for (size_t i = 0; i < values.size(); ++i) {
                const int li = i < given.size() ? given[i] : numbered[i - given.size()];
                detail::bindValue(st, int(i) + 2, layout.fields[li].type, values[i]);
            }
            const int rc = sqlite3_step(st);
            sqlite3_reset(st);
            if (rc != SQLITE_DONE) {
                if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
                    throw KeyViolation(QStringLiteral("Key violation: another record has the same key"),
                                       displayName(), keyFieldsOfError(layout, store_->db()), op);
                detail::raise(store_->db(), rc, ctx);
            }
        }
    });
    store_->tablesChanged();
    return int(records.size());
}

} // namespace platform::db
