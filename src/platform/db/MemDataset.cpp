/*
 * Keeps a dataset's records in memory, in a map from a record id to a row of values. A row holds a
 * value for each defined field, in the order of defs_, while the dataset may show fewer fields in
 * another order; columns_, filled on opening, translates between the two. doSelect turns a view
 * into an ordered list of ids, doFind narrows that list, and doFetch copies one row into the
 * record buffer, from which doInsert and doUpdate write back. Code that alters rows_ must also
 * call changed(), because the link index holds copies of keys and ids.
 */
#include "platform/db/MemDataset.h"

#include "platform/db/detail/Value.h"

#include <algorithm>

namespace platform::db {

namespace {

// Keys of link values in the order of in-memory comparisons.
struct KeyLess
{
    // Compares case-sensitively, as the link test in doSelect does, so keys equal there land in
    // one entry here. When one key is the start of the other, the shorter comes first.
    bool operator()(const std::vector<QVariant> &a, const std::vector<QVariant> &b) const
    {
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (const int c = detail::compareValues(a[i], b[i], false))
                return c < 0;
        return a.size() < b.size();
    }
};

// Below this many records a detail is selected by looking at every one.
constexpr size_t kIndexedDetail = 1024;

} // namespace

struct MemDataset::LinkIndex
{
    // Dataset field positions, not positions in defs_; they identify the link the index was built
    // for.
    std::vector<int> fields;
    std::map<std::vector<QVariant>, std::vector<qint64>, KeyLess> rows; // in record order
};

MemDataset::MemDataset(QObject *parent) : Dataset(parent) {}

// Defined here because destroying linkIndex_ needs the complete LinkIndex type.
MemDataset::~MemDataset() = default;

void MemDataset::changed()
{
    // The next linked selection that wants the index builds it anew. A stale one could name an
    // erased id, on which rows_.at() in doSelect would throw.
    linkIndex_.reset();
}

void MemDataset::addField(const QString &name, FieldType type, int size)
{
    if (active())
        fail(QStringLiteral("Fields are added before opening"), QStringLiteral("add field"), name);
    if (type == FieldType::Alpha && size <= 0)
        size = 20;
    defs_ << FieldDef{name, type, size};
}

void MemDataset::setFieldDefs(const QList<FieldDef> &defs)
{
    if (active())
        fail(QStringLiteral("Fields are set before opening"), QStringLiteral("set fields"));
    defs_ = defs;
}

void MemDataset::addIndex(const IndexDef &index)
{
    indexes_ << index;
}

void MemDataset::doOpen()
{
    // Example: with A, B, C defined and C, A declared, columns_ becomes {2, 0}, so dataset field 0
    // reads row element 2. Without declared fields the mapping is one to one.
    columns_.clear();
    if (declaredFieldNames().isEmpty()) {
        for (int i = 0; i < defs_.size(); ++i)
            columns_.push_back(i);
    } else {
        for (const QString &name : declaredFieldNames()) {
            int found = -1;
            for (int i = 0; i < defs_.size(); ++i)
                if (defs_[i].name.compare(name, Qt::CaseInsensitive) == 0)
                    found = i;
            if (found < 0)
                fail(QStringLiteral("Field not found"), QStringLiteral("open"), name);
            columns_.push_back(found);
        }
    }
    for (int c : columns_)
        defineField(defs_[c]);
}

void MemDataset::doClose()
{
    // The records go with the close. The index must go too, since its field positions depend on
    // columns_, which the next opening may fill differently.
    changed();
    rows_.clear();
    autoInc_.clear();
    nextId_ = 1;
}

// Numbering of AutoInc fields starts again at 1, but nextId_ runs on, so an id kept from before
// cannot match a new record.
void MemDataset::emptyDataSet()
{
    // Ends a pending edit before the rows it may refer to disappear.
    if (isEditing())
        cancel();
    changed();
    rows_.clear();
    autoInc_.clear();
    if (active())
        refresh();
}

void MemDataset::addRecord(std::vector<QVariant> values)
{
    // The values come in the order of defs_, not of the dataset's fields. Missing ones become null
    // and surplus ones are dropped.
    values.resize(size_t(defs_.size()));
    changed();
    rows_.emplace(nextId_++, std::move(values));
    markRowsDirty();
}

QVariant MemDataset::rowValue(const std::vector<QVariant> &row, int field) const
{
    return row[size_t(columns_[size_t(field)])];
}

// Resolves a named index from the definitions given to addIndex. Explicit fields, or a name not
// found there, are left to the base class.
std::vector<Dataset::OrderField> MemDataset::orderFor(const QString &indexName, const QStringList &fields)
{
    if (!indexName.isEmpty() && fields.isEmpty()) {
        for (const IndexDef &ix : indexes_)
            if (ix.name.compare(indexName, Qt::CaseInsensitive) == 0) {
                std::vector<OrderField> order;
                for (const QString &n : ix.fields) {
                    Field *f = findField(n);
                    if (!f)
                        fail(QStringLiteral("Index field not found"), QStringLiteral("set index"), n);
                    order.push_back({f->index(), ix.caseInsensitive, ix.descending});
                }
                return order;
            }
    }
    return Dataset::orderFor(indexName, fields);
}

// Returns the ids whose link fields equal the view's link values, building the index when there is
// none or it covers other fields. The pointer goes into the index, so it holds only until the next
// changed() or rebuild.
const std::vector<qint64> *MemDataset::linkedRows(const View &view)
{
    std::vector<int> fields;
    for (const Condition &c : view.link)
        fields.push_back(c.field);
    if (!linkIndex_ || linkIndex_->fields != fields) {
        linkIndex_ = std::make_unique<LinkIndex>();
        linkIndex_->fields = fields;
        for (const auto &[id, row] : rows_) {
            std::vector<QVariant> key;
            key.reserve(fields.size());
            for (int f : fields)
                key.push_back(rowValue(row, f));
            linkIndex_->rows[std::move(key)].push_back(id);
        }
    }
    std::vector<QVariant> key;
    key.reserve(fields.size());
    for (const Condition &c : view.link)
        key.push_back(c.value);
    const auto found = linkIndex_->rows.find(key);
    // No match gives an empty list rather than null, because doSelect takes null to mean that
    // every record must be looked at.
    static const std::vector<qint64> none;
    return found == linkIndex_->rows.end() ? &none : &found->second;
}

std::vector<qint64> MemDataset::doSelect(const View &view)
{
    // With 1023 records all are scanned; from 1024 on the index supplies the candidates.
    const std::vector<qint64> *linked =
        !view.link.empty() && rows_.size() >= kIndexedDetail ? linkedRows(view) : nullptr;
    std::vector<std::pair<qint64, const std::vector<QVariant> *>> picked;
    std::vector<std::pair<qint64, const std::vector<QVariant> *>> candidates;
    if (linked) {
        candidates.reserve(linked->size());
        for (qint64 id : *linked)
            candidates.emplace_back(id, &rows_.at(id));
    } else {
        candidates.reserve(rows_.size());
        for (const auto &[id, row] : rows_)
            candidates.emplace_back(id, &row);
    }
    // The tests run from link to range to filter, and a record that fails one skips the later
    // ones. Candidates from the index pass the link test again, so both paths give the same
    // result.
    for (const auto &[id, rowPointer] : candidates) {
        const std::vector<QVariant> &row = *rowPointer;
        const auto value = [&](int field) { return rowValue(row, field); };
        bool ok = true;
        for (const Condition &c : view.link)
            ok = ok && detail::compareValues(value(c.field), c.value, false) == 0;
        if (ok && view.hasRange) {
            // Both ends of the range belong to it.
            ok = compareKey(view.order, value, view.rangeStart) >= 0 &&
                 compareKey(view.order, value, view.rangeEnd) <= 0;
        }
        if (ok && !view.filter.isAll()) {
            // The filter looks names up in defs_, so it can also test a field that the dataset
            // does not declare.
            ok = evaluate(view.filter.node(), [&](const QString &name, FieldType *type) {
                for (int i = 0; i < defs_.size(); ++i)
                    if (defs_[i].name.compare(name, Qt::CaseInsensitive) == 0) {
                        *type = defs_[i].type;
                        return row[size_t(i)];
                    }
                throw DbError(QStringLiteral("Filter field not found"), displayName(), name,
                              QStringLiteral("filter"));
            });
        }
        if (ok)
            picked.emplace_back(id, &row);
    }
    if (!view.order.empty()) {
        // Being stable, the sort leaves records with equal keys in the order of the candidates.
        std::stable_sort(picked.begin(), picked.end(), [&](const auto &a, const auto &b) {
            for (const OrderField &o : view.order) {
                int c = detail::compareValues(rowValue(*a.second, o.field), rowValue(*b.second, o.field),
                                              o.caseInsensitive);
                if (o.descending)
                    c = -c;
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
    }
    std::vector<qint64> ids;
    ids.reserve(picked.size());
    for (const auto &p : picked)
        ids.push_back(p.first);
    return ids;
}

// Searches within the view and keeps its order. For a nearest search the first id returned is thus
// the first record at or after the key, compared by the view's order and not by the conditions'
// own flags.
std::vector<qint64> MemDataset::doFind(const View &view, const std::vector<Condition> &conds, bool nearest)
{
    std::vector<qint64> found;
    QVariantList key;
    for (const Condition &c : conds)
        key << c.value;
    for (qint64 id : doSelect(view)) {
        const auto &row = rows_.at(id);
        const auto value = [&](int field) { return rowValue(row, field); };
        bool ok = true;
        if (nearest) {
            ok = compareKey(view.order, value, key) >= 0;
        } else {
            for (const Condition &c : conds) {
                const QVariant v = value(c.field);
                // A prefix test makes sense only between two values; if either is null, the
                // ordinary comparison decides.
                if (c.partial && v.isValid() && c.value.isValid())
                    ok = ok &&
                         v.toString().startsWith(c.value.toString(),
                                                 c.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
                else
                    ok = ok && detail::compareValues(v, c.value, c.caseInsensitive) == 0;
            }
        }
        if (ok)
            found.push_back(id);
    }
    return found;
}

bool MemDataset::doFetch(qint64 ref, bool)
{
    auto it = rows_.find(ref);
    if (it == rows_.end())
        return false;
    // Fills all stored fields at once, which leaves nothing for doLoad to bring in later.
    for (int f = 0; f < storedFieldCount(); ++f)
        setBufferValue(f, rowValue(it->second, f));
    return true;
}

QVariant MemDataset::doLoad(int)
{
    return {};
}

qint64 MemDataset::doInsert()
{
    // Starts with nulls, so defined fields that the dataset does not show stay null in the new
    // record.
    std::vector<QVariant> row(size_t(defs_.size()));
    for (int f = 0; f < storedFieldCount(); ++f) {
        if (fieldDef(f).type == FieldType::AutoInc) {
            // The counter starts at 0, so the first number given is 1. A value set by the caller
            // moves it up but never down: after 10 the next is 11, and a later 4 changes nothing.
            int &last = autoInc_[columns_[size_t(f)]];
            if (bufferValue(f).isNull())
                setBufferValue(f, ++last);
            else
                last = std::max(last, bufferValue(f).toInt());
        }
        row[size_t(columns_[size_t(f)])] = bufferValue(f);
    }
    const qint64 id = nextId_++;
    changed();
    rows_.emplace(id, std::move(row));
    return id;
}

void MemDataset::doUpdate(qint64 ref)
{
    auto it = rows_.find(ref);
    if (it == rows_.end())
        throw RecordChanged(QStringLiteral("The record no longer exists"), displayName(), QString(),
                            QStringLiteral("post"));
    changed();
    for (int f = 0; f < storedFieldCount(); ++f)
        if (bufferModified(f))
            it->second[size_t(columns_[size_t(f)])] = bufferValue(f);
}

void MemDataset::doDelete(qint64 ref)
{
    changed();
    // An id that is already gone is no error here, unlike in doUpdate.
    rows_.erase(ref);
}

} // namespace platform::db
