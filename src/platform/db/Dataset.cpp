/*
 * Keeps a list of record references and a buffer for one record, and builds cursor moves, editing,
 * searching and master-detail links on them; the do... methods reach the stored data. Whatever
 * alters the view sets rowsDirty_, and ensureRows selects again when the rows are next needed.
 * fetchAt then brings a record into the buffer, where valueOf loads stored fields on first read
 * and computes stale calculated ones. Changes gather in the buffer until post writes them; moving
 * the cursor posts them too, through checkBrowse. A finished move ends in afterMove, which runs
 * the handler, then the details, then the signal.
 */
#include "platform/db/Dataset.h"

#include "platform/db/DataSource.h"
#include "platform/db/detail/Value.h"

#include <algorithm>

namespace platform::db {

using detail::canonical;
using detail::compareValues;

// ---- Field ----

QVariant Field::value() const
{
    return ds_->valueOf(index_);
}

bool Field::isNull() const
{
    const QVariant &v = ds_->valueOf(index_);
    return detail::isEmptyValue(v) || v.isNull();
}

QString Field::asString() const
{
    const QVariant &v = ds_->valueOf(index_);
    if (detail::holds<QString>(v))
        return detail::valueAs<QString>(v);
    if (!v.isValid() || v.isNull())
        return QString();
    switch (def_.type) {
    case FieldType::Number:
    case FieldType::Money:
        // Fifteen significant digits hide the binary tail of a double: a stored 0.1 + 0.2 reads as
        // 0.3, not 0.30000000000000004.
        return QString::number(v.toDouble(), 'g', 15);
    case FieldType::Logical:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Date:
        return v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    case FieldType::Time:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::DateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    case FieldType::Graphic:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

int Field::asInteger() const
{
    const QVariant &v = ds_->valueOf(index_);
    if (detail::holds<int>(v))
        return detail::valueAs<int>(v);
    if (!v.isValid() || v.isNull())
        return 0;
    switch (def_.type) {
    case FieldType::Number:
    case FieldType::Money:
        // Rounds to the nearest integer, and in the default rounding mode a half goes to the even
        // neighbour: 2.5 gives 2 and 3.5 gives 4.
        return int(std::llrint(v.toDouble()));
    case FieldType::Alpha:
    case FieldType::Memo: {
        bool ok = false;
        const int n = v.toString().trimmed().toInt(&ok);
        // Null has already returned 0 above, but a text that is not a number, even one of blanks
        // only, is an error and not a zero.
        if (!ok)
            throw DbError(QStringLiteral("'%1' is not a valid integer").arg(v.toString()), ds_->displayName(),
                          def_.name, QStringLiteral("read"));
        return n;
    }
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        // The cast cuts the fraction off, so the time of day in a date-time does not count.
        return int(detail::toDayNumber(v, def_.type));
    default:
        return v.toInt();
    }
}

double Field::asFloat() const
{
    const QVariant &v = ds_->valueOf(index_);
    if (detail::holds<double>(v))
        return detail::valueAs<double>(v);
    if (!v.isValid() || v.isNull())
        return 0.0;
    switch (def_.type) {
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return detail::toDayNumber(v, def_.type);
    case FieldType::Alpha:
    case FieldType::Memo: {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            throw DbError(QStringLiteral("'%1' is not a valid number").arg(v.toString()), ds_->displayName(),
                          def_.name, QStringLiteral("read"));
        return d;
    }
    default:
        return v.toDouble();
    }
}

bool Field::asBoolean() const
{
    const QVariant &v = ds_->valueOf(index_);
    if (!v.isValid() || v.isNull())
        return false;
    // Only the word "true", in any case, counts as true. Other texts, such as "1" or "yes", read
    // as false without an error, unlike asInteger, which throws on a text it cannot read.
    if (def_.type == FieldType::Alpha || def_.type == FieldType::Memo)
        return v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return v.toBool();
}

QDate Field::asDate() const
{
    const QVariant &v = ds_->valueOf(index_);
    if (!v.isValid() || v.isNull())
        return {};
    if (def_.type == FieldType::DateTime)
        return v.toDateTime().date();
    if (def_.type == FieldType::Date)
        return v.toDate();
    // A field of another type is converted by the rules that setting a date field uses, through a
    // throwaway definition. The DbError raised for a value that cannot be converted reaches the
    // caller.
    return canonical(FieldDef{def_.name, FieldType::Date, 0}, v).toDate();
}

QTime Field::asTime() const
{
    const QVariant &v = ds_->valueOf(index_);
    if (!v.isValid() || v.isNull())
        return {};
    if (def_.type == FieldType::DateTime)
        return v.toDateTime().time();
    if (def_.type == FieldType::Time)
        return v.toTime();
    return canonical(FieldDef{def_.name, FieldType::Time, 0}, v).toTime();
}

QDateTime Field::asDateTime() const
{
    const QVariant &v = ds_->valueOf(index_);
    if (!v.isValid() || v.isNull())
        return {};
    return canonical(FieldDef{def_.name, FieldType::DateTime, 0}, v).toDateTime();
}

QByteArray Field::asBytes() const
{
    const QVariant &v = ds_->valueOf(index_);
    if (!v.isValid() || v.isNull())
        return {};
    if (def_.type == FieldType::Graphic)
        return v.toByteArray();
    return v.toString().toUtf8();
}

void Field::setValue(const QVariant &v)
{
    ds_->setValueOf(index_, v);
}

void Field::setAsString(const QString &v)
{
    // Emptying the text of a number, date or other non-text field means null; passed on as it is,
    // the empty text would have to be converted to the field's type. Text fields take it
    // unchanged.
    if (v.isEmpty() && def_.type != FieldType::Alpha && def_.type != FieldType::Memo)
        setValue(QVariant());
    else
        setValue(v);
}

// ---- Dataset ----

namespace {
// One counter for every dataset: edit and startNew each take the next number, so comparing two
// serials tells which of two datasets began its edit later.
quint64 gEditSerial = 0;
}

Dataset::Dataset(QObject *parent) : QObject(parent) {}

quint64 Dataset::editSerialNow()
{
    return gEditSerial;
}

// Undoes the links on both sides, so that neither a detail nor the master keeps a pointer to this
// object. Details are not selected again here: they keep their rows, and their next selection has
// no link condition, because currentView adds one only when there is a master.
Dataset::~Dataset()
{
    for (Dataset *d : details_)
        d->master_ = nullptr;
    if (master_) {
        auto &v = master_->details_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

QString Dataset::displayName() const
{
    return objectName();
}

void Dataset::fail(const QString &message, const QString &operation, const QString &field) const
{
    throw DbError(message, displayName(), field, operation);
}

void Dataset::requireActive(const char *operation) const
{
    if (!active())
        fail(QStringLiteral("Dataset is not open"), QString::fromLatin1(operation));
}

void Dataset::defineField(const FieldDef &def)
{
    // A field's index is its place in this list, and values_, loaded_ and modified_ are addressed
    // by the same number, so fields are only ever added at the end.
    fields_.emplace_back(new Field(this, int(fields_.size()), def, false));
}

void Dataset::setFieldNames(const QStringList &names)
{
    if (active())
        fail(QStringLiteral("The field list cannot change while the dataset is open"),
             QStringLiteral("set fields"));
    declared_ = names;
}

void Dataset::addCalcField(const QString &name, FieldType type, int size)
{
    if (active())
        fail(QStringLiteral("Calculated fields are added before opening"), QStringLiteral("add field"), name);
    calcDefs_.push_back({name, type, size});
}

void Dataset::open()
{
    if (active())
        return;
    fields_.clear();
    doOpen();
    // Splits the field list: indexes below storedCount_ are stored fields, those from it on are
    // calculated. doOpen must have defined every stored field by now, since valueOf decides by
    // this number whether to load a field or to compute it.
    storedCount_ = int(fields_.size());
    for (const CalcDef &c : calcDefs_)
        fields_.emplace_back(new Field(this, int(fields_.size()), FieldDef{c.name, c.type, c.size}, true));
    byName_.clear();
    byExactName_.clear();
    for (int i = int(fields_.size()) - 1; i >= 0; --i) // the first of equal names wins
        byName_.insert(fields_[size_t(i)]->name().toCaseFolded(), i);
    // Names as spelt, to the same fields: most lookups need no case folding.
    byExactName_.clear();
    for (const auto &f : fields_)
        byExactName_.insert(f->name(), byName_.value(f->name().toCaseFolded()));
    values_.assign(fields_.size(), QVariant());
    // Marked as loaded although empty: there is no record yet, so a read must give null and not
    // ask the back end.
    loaded_.assign(fields_.size(), 1);
    modified_.assign(fields_.size(), 0);
    try {
        order_ = orderFor(indexName_, indexFields_);
    } catch (...) {
        doClose();
        fields_.clear();
        throw;
    }
    state_ = DatasetState::Browse;
    rowsDirty_ = true;
    current_.reset();
    linkValid_ = false;
    emit activeChanged(true);
    emitState();
    first();
    emitData();
}

// An edit under way is not posted here: its changes go with the buffer, so a caller that wants
// them kept posts first. The state is already Inactive when the signals go out. The details are
// told last and then find null link values, as linkValues reads only from an open master.
void Dataset::close()
{
    if (!active())
        return;
    doDrop();
    doClose();
    state_ = DatasetState::Inactive;
    rows_.clear();
    rowsPartial_ = false;
    rowsDirty_ = true;
    pos_ = -1;
    current_.reset();
    eof_ = bof_ = true;
    fields_.clear();
    byName_.clear();
    byExactName_.clear();
    values_.clear();
    loaded_.clear();
    modified_.clear();
    emit activeChanged(false);
    emitState();
    emitData();
    notifyDetails();
}

Field &Dataset::field(int index)
{
    if (index < 0 || index >= fieldCount())
        fail(QStringLiteral("No field at position %1").arg(index), QStringLiteral("field by position"));
    return *fields_[size_t(index)];
}

int Dataset::fieldIndex(const QString &name)
{
    const Field *f = findField(name);
    return f ? f->index() : -1;
}

Field *Dataset::findField(const QString &name)
{
    if (!byName_.isEmpty()) {
        // Most callers spell the name as the layout does: found without folding its case.
        const auto exact = byExactName_.constFind(name);
        if (exact != byExactName_.constEnd())
            return fields_[size_t(*exact)].get();
        const auto it = byName_.constFind(name.toCaseFolded());
        return it == byName_.constEnd() ? nullptr : fields_[size_t(*it)].get();
    }
    // Until open has built the maps, fields may already exist, as while doOpen defines them. They
    // are then searched in order, which again lets the first of equal names win.
    for (auto &f : fields_)
        if (f->name().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

Field &Dataset::fieldByName(const QString &name)
{
    if (Field *f = findField(name))
        return *f;
    if (!active())
        fail(QStringLiteral("Dataset is not open"), QStringLiteral("field by name"), name);
    fail(QStringLiteral("Field not found"), QStringLiteral("field by name"), name);
}

QStringList Dataset::fieldNames() const
{
    QStringList names;
    for (const auto &f : fields_)
        names << f->name();
    return names;
}

// ---- order, range, filter ----

std::vector<Dataset::OrderField> Dataset::orderFor(const QString &indexName, const QStringList &fields)
{
    // Turns field names into ascending, case-sensitive order entries. A name that is not a field
    // throws before order_ is touched, because the callers assign only the finished result.
    std::vector<OrderField> order;
    for (const QString &name : fields) {
        Field *f = findField(name);
        if (!f)
            fail(QStringLiteral("Index field not found"), QStringLiteral("set index"), name);
        order.push_back({f->index(), false, false});
    }
    if (!indexName.isEmpty() && fields.isEmpty())
        fail(QStringLiteral("Index '%1' not found").arg(indexName), QStringLiteral("set index"));
    return order;
}

// An index name and a list of index fields exclude each other, so setting one clears the other. On
// a closed dataset the choice is only noted, and open checks it. On an open one a refused index
// puts the old settings back, with order_ and the rows as they were.
void Dataset::setIndexName(const QString &name)
{
    if (active())
        checkBrowse();
    const QString oldName = indexName_;
    const QStringList oldFields = indexFields_;
    indexName_ = name;
    indexFields_.clear();
    if (!active())
        return;
    try {
        order_ = orderFor(indexName_, indexFields_);
    } catch (...) {
        indexName_ = oldName;
        indexFields_ = oldFields;
        throw;
    }
    // The range values belong to the fields of the old order by position, so they mean nothing
    // under the new one.
    hasRange_ = false;
    refresh();
}

void Dataset::setIndexFieldNames(const QStringList &fields)
{
    if (active())
        checkBrowse();
    const QString oldName = indexName_;
    const QStringList oldFields = indexFields_;
    indexName_.clear();
    indexFields_ = fields;
    if (!active())
        return;
    try {
        order_ = orderFor(indexName_, indexFields_);
    } catch (...) {
        indexName_ = oldName;
        indexFields_ = oldFields;
        throw;
    }
    hasRange_ = false;
    refresh();
}

QStringList Dataset::indexFieldNames() const
{
    QStringList names;
    for (const OrderField &o : order_)
        names << fields_[size_t(o.field)]->name();
    return names;
}

// Values pair with the index fields by position, and there may be fewer of them: with the order
// Dept, Code, a start and end of {5} concern Dept alone. Each value is converted to its field's
// type, so that it compares like a stored one. The cursor goes to the first record, whereas
// cancelRange tries to stay where it is.
void Dataset::setRange(const QVariantList &start, const QVariantList &end)
{
    requireActive("set range");
    checkBrowse();
    if (start.size() > int(order_.size()) || end.size() > int(order_.size()))
        fail(QStringLiteral("The range has more values than the index has fields"),
             QStringLiteral("set range"));
    rangeStartRaw_ = start;
    rangeEndRaw_ = end;
    for (int i = 0; i < start.size(); ++i)
        rangeStartRaw_[i] = canonical(fields_[size_t(order_[size_t(i)].field)]->def(), start[i]);
    for (int i = 0; i < end.size(); ++i)
        rangeEndRaw_[i] = canonical(fields_[size_t(order_[size_t(i)].field)]->def(), end[i]);
    hasRange_ = true;
    rowsDirty_ = true;
    first();
    emitData();
}

void Dataset::cancelRange()
{
    if (!hasRange_)
        return;
    hasRange_ = false;
    if (active())
        refresh();
}

void Dataset::setFilter(const Filter &filter)
{
    filter_ = filter;
    // With filtering off the new filter is only kept; setFiltered(true) puts it to use later.
    if (active() && filtered_) {
        checkBrowse();
        rowsDirty_ = true;
        first();
        emitData();
    }
}

void Dataset::setFiltered(bool on)
{
    if (filtered_ == on)
        return;
    filtered_ = on;
    if (active()) {
        checkBrowse();
        rowsDirty_ = true;
        first();
        emitData();
    }
}

// ---- view and cursor ----

QVariantList Dataset::linkValues() const
{
    QVariantList values;
    for (const QString &name : masterFields_) {
        QVariant v;
        // A master that is closed or has no record gives a null for each link field, so the list
        // always matches detailFields_ in length. A new master record not yet posted counts too:
        // its values are read from the buffer.
        if (master_ && master_->active() && (master_->current_ || master_->state_ == DatasetState::Insert)) {
            Field *mf = master_->findField(name);
            if (!mf)
                throw DbError(QStringLiteral("Master field not found"), master_->displayName(), name,
                              QStringLiteral("master link"));
            v = mf->value();
        }
        values << v;
    }
    return values;
}

Dataset::View Dataset::currentView()
{
    View view;
    view.order = order_;
    if (master_) {
        const QVariantList values = linkValues();
        for (int i = 0; i < detailFields_.size(); ++i) {
            Field *f = findField(detailFields_[i]);
            if (!f)
                fail(QStringLiteral("Link field not found"), QStringLiteral("master link"), detailFields_[i]);
            view.link.push_back({f->index(), canonical(f->def(), values.value(i)), false, false});
        }
        // Remembers what the rows were selected by. masterChanged compares against it to skip a
        // needless selection, and inViewAfterEdit uses it to judge an edited record.
        lastLink_ = values;
        linkValid_ = true;
    }
    if (hasRange_) {
        view.hasRange = true;
        view.rangeStart = rangeStartRaw_;
        view.rangeEnd = rangeEndRaw_;
    }
    if (filtered_)
        view.filter = filter_;
    return view;
}

void Dataset::ensureRows()
{
    if (!rowsDirty_)
        return;
    // Cleared before doSelect, so that only a new selection handed over in part leaves it set.
    rowsPartial_ = false;
    rows_ = doSelect(currentView());
    if (filtered_ && onFilterRecord) {
        // The handler must judge every record, so a selection given in part is completed first.
        // Each record passes through the one buffer, and the current record is fetched back
        // afterwards. inFilter_ keeps calculated fields from being computed meanwhile. If the
        // handler throws, rowsDirty_ is still set, so the next call selects again and the
        // half-judged list is not used.
        allRows();
        std::vector<qint64> kept;
        kept.reserve(rows_.size());
        inFilter_ = true;
        try {
            for (qint64 ref : rows_) {
                if (!doFetch(ref, false))
                    continue;
                if (onFilterRecord(*this))
                    kept.push_back(ref);
            }
        } catch (...) {
            inFilter_ = false;
            throw;
        }
        inFilter_ = false;
        rows_.swap(kept);
        if (current_ && !doFetch(*current_, false))
            current_.reset();
    }
    rowsDirty_ = false;
    pos_ = -1;
    if (current_) {
        // A view of every record given in part holds the current one for sure: where, is found
        // when its position is asked.
        const bool whole = !master_ && !hasRange_ && !filtered_;
        const auto it = std::find(rows_.begin(), rows_.end(), *current_);
        pos_ = it != rows_.end()       ? int(it - rows_.begin())
               : rowsPartial_ && whole ? kUnknownPos
                                       : positionOf(*current_);
    }
}

// Settles a position left open by ensureRows. This may read the rest of the view, so code that can
// do without the number tests pos_ itself, as refresh does.
int Dataset::position()
{
    if (pos_ == kUnknownPos)
        pos_ = current_ ? positionOf(*current_) : -1;
    return pos_;
}

void Dataset::allRows()
{
    if (!rowsPartial_)
        return;
    rowsPartial_ = false;
    doSelectMore(rows_);
}

void Dataset::completeRows()
{
    // Rows due to be selected again are not worth completing: ensureRows will replace them.
    if (!rowsDirty_)
        allRows();
}

int Dataset::positionOf(qint64 ref)
{
    auto it = std::find(rows_.begin(), rows_.end(), ref);
    if (it == rows_.end() && rowsPartial_) {
        const auto known = rows_.size();
        allRows();
        // Only the added part is searched: with 100 references held and 250 afterwards, the search
        // starts at index 100. This relies on doSelectMore appending and leaving the earlier ones
        // in place.
        it = std::find(rows_.begin() + qsizetype(known), rows_.end(), ref);
    }
    return it == rows_.end() ? -1 : int(it - rows_.begin());
}

void Dataset::clearBuffer()
{
    for (QVariant &v : values_)
        detail::clearValue(v);
    // Everything counts as loaded, or valueOf would ask the back end for fields of a record that
    // is no longer in the buffer.
    std::fill(loaded_.begin(), loaded_.end(), 1);
    std::fill(modified_.begin(), modified_.end(), 0);
}

void Dataset::markUnloaded()
{
    // Stored fields are now read one by one through doLoad, when valueOf first asks for them.
    // Until then values_ still holds what was there before, so it must not be read directly.
    // Calculated fields are left out, as calcStale_ governs them.
    std::fill_n(loaded_.begin(), storedCount_, uint8_t(0));
    std::fill_n(modified_.begin(), storedCount_, uint8_t(0));
}

void Dataset::setBufferValue(int field, const QVariant &v)
{
    // Leaves modified_ alone: this is a value coming from the record, not a change to be posted.
    detail::assignValue(values_[size_t(field)], v);
    loaded_[size_t(field)] = 1;
}

// Loads the record at pos; when it has gone (deleted elsewhere), drops it and tries the
// neighbour in the given direction. False when no record is left there.
bool Dataset::fetchAt(int pos, int direction)
{
    for (;;) {
        if (pos >= int(rows_.size()))
            allRows();
        if (pos < 0 || pos >= int(rows_.size()))
            break;
        fetchPos_ = pos;
        const bool found = doFetch(rows_[size_t(pos)], false);
        fetchPos_ = -1;
        if (found) {
            pos_ = pos;
            current_ = rows_[size_t(pos)];
            std::fill(modified_.begin(), modified_.end(), 0);
            calcAfterFetch();
            return true;
        }
        // With references 7, 8, 9 and record 8 gone, a fetch at position 1 going forward finds 9
        // there after the removal; going backward it steps to position 0 and finds 7.
        rows_.erase(rows_.begin() + pos);
        if (direction < 0)
            --pos;
    }
    // Nothing there: the current record stays current, with its values.
    if (current_) {
        // The removals above may have shifted the rows, so the old position cannot be kept. False
        // is returned in either case; callers that need an empty cursor, such as first, reset it
        // themselves.
        pos_ = positionOf(*current_);
        if (!doFetch(*current_, false)) {
            current_.reset();
            clearBuffer();
        } else {
            calcAfterFetch();
        }
    }
    return false;
}

// Calculated fields may read the detail records, which follow a move only after it (afterMove):
// with details they are worked out when one is next read.
void Dataset::calcAfterFetch()
{
    if (details_.empty() || calcDefs_.empty())
        computeCalcFields();
    else
        calcStale_ = true;
}

void Dataset::afterMove(bool scrolled)
{
    // The handler runs before the details follow, so it still sees them on the records of the
    // former master. refresh passes false, since selecting anew is not a scroll.
    if (scrolled && afterScroll)
        afterScroll(*this);
    notifyDetails();
    if (!details_.empty() && !calcDefs_.empty())
        calcStale_ = true; // a handler may have read them before the details followed
    emitCurrent();
}

// Leaves the editing state by posting, not by cancelling. An error in the post goes up through the
// calling move, which has then not yet touched the cursor.
void Dataset::checkBrowse()
{
    if (isEditing())
        post();
}

void Dataset::first()
{
    requireActive("first");
    checkBrowse();
    doDrop(); // the buffer is replaced: the record left need not be read in full
    // Selected anew, the view need not be searched for the record left (which reads it whole).
    const std::optional<qint64> left = current_;
    if (rowsDirty_)
        current_.reset();
    try {
        ensureRows();
    } catch (...) {
        current_ = left;
        throw;
    }
    if (!fetchAt(0, 1)) {
        pos_ = -1;
        // No record and both end flags set is how an empty view looks to callers.
        current_.reset();
        clearBuffer();
        computeCalcFields();
        eof_ = bof_ = true;
    } else {
        bof_ = true;
        // Stays false even when there is just one record, so a loop of first, test of the end,
        // next visits it. Only the following next, finding nothing further, sets the flag.
        eof_ = false;
    }
    afterMove(true);
}

void Dataset::last()
{
    requireActive("last");
    checkBrowse();
    doDrop(); // the buffer is replaced: the record left need not be read in full
    ensureRows();
    // The last record is known only once the whole view has been read, so on a large table this
    // costs more than first.
    allRows();
    if (!fetchAt(int(rows_.size()) - 1, -1)) {
        pos_ = -1;
        current_.reset();
        clearBuffer();
        computeCalcFields();
        eof_ = bof_ = true;
    } else {
        eof_ = true;
        bof_ = false;
    }
    afterMove(true);
}

void Dataset::next()
{
    requireActive("next");
    checkBrowse();
    ensureRows();
    if (position() < 0 && !current_) {
        eof_ = true;
        return;
    }
    // Walking forward extends a partial view piece by piece; only when doSelectNext cannot extend
    // it is the whole remainder read.
    if (pos_ + 1 >= int(rows_.size()) && rowsPartial_ && !doSelectNext(rows_))
        allRows();
    if (pos_ + 1 < int(rows_.size()) && fetchAt(pos_ + 1, 1)) {
        bof_ = false;
        afterMove(true);
        return;
    }
    // The cursor stays on the last record and only the flag changes, so its values can still be
    // read at the end.
    eof_ = true;
}

void Dataset::prior()
{
    requireActive("prior");
    checkBrowse();
    ensureRows();
    if (position() <= 0) {
        bof_ = true;
        return;
    }
    if (fetchAt(pos_ - 1, -1)) {
        eof_ = false;
        afterMove(true);
        return;
    }
    bof_ = true;
}

// Goes one record at a time, so each step runs its handlers and moves the details. From record 4
// of 5, moveBy(3) reaches 5, the second step sets eof_, and the third is not made.
void Dataset::moveBy(int distance)
{
    for (; distance > 0 && !eof_; --distance)
        next();
    for (; distance < 0 && !bof_; ++distance)
        prior();
}

int Dataset::recordCount()
{
    requireActive("record count");
    ensureRows();
    allRows();
    return int(rows_.size());
}

bool Dataset::isEmpty()
{
    requireActive("record count");
    ensureRows();
    return rows_.empty() && state_ != DatasetState::Insert;
}

int Dataset::recNo()
{
    if (!active() || state_ == DatasetState::Insert)
        return 0;
    ensureRows();
    // Counts from 1. A current record that has left the view has position -1 and so gives 0, the
    // same as a closed dataset or a new record.
    return position() + 1;
}

std::vector<QVariant> Dataset::recordAt(int position)
{
    requireActive("read record");
    ensureRows();
    if (position >= int(rows_.size()))
        allRows();
    if (position < 0 || position >= int(rows_.size()))
        return {};
    // Only while browsing does the buffer equal the stored record. During an edit the current
    // position is fetched like any other, so the result lacks the unposted changes.
    if (position == pos_ && state_ == DatasetState::Browse) {
        std::vector<QVariant> out(values_.size());
        for (int i = 0; i < fieldCount(); ++i)
            out[size_t(i)] = valueOf(i);
        return out;
    }
    // Borrow the buffer: keep the current record (and any edit) aside, load the other one,
    // compute its calculated fields, then put everything back. The current record is read whole
    // first: the back end reads a field left unread from the record it fetched last.
    doRelease();
    if (current_ && state_ != DatasetState::Insert)
        for (int i = 0; i < storedCount_; ++i)
            valueOf(i);
    auto values = values_;
    auto loaded = loaded_;
    auto modified = modified_;
    const auto state = state_;
    const auto current = current_;
    const int pos = pos_;
    // The version belongs to the record in the buffer and is replaced by the fetch below. Put back
    // afterwards, it lets an edit under way go on against the version it began with.
    const qint64 version = doVersion();
    const bool stale = calcStale_;
    std::vector<QVariant> out;
    state_ = DatasetState::Browse;
    try {
        if (doFetch(rows_[size_t(position)], true)) {
            current_ = rows_[size_t(position)];
            computeCalcFields();
            // Stays empty when the record has gone meanwhile, so callers must check the size
            // before they index the result.
            out = values_;
        }
    } catch (...) {
        values_ = values;
        loaded_ = loaded;
        modified_ = modified;
        state_ = state;
        current_ = current;
        pos_ = pos;
        doSetVersion(version);
        calcStale_ = stale;
        throw;
    }
    values_ = std::move(values);
    loaded_ = std::move(loaded);
    modified_ = std::move(modified);
    state_ = state;
    current_ = current;
    pos_ = pos;
    doSetVersion(version);
    calcStale_ = stale;
    return out;
}

// Selects again and stays on the same record if it can. Otherwise it takes the record now at the
// old position. Pending changes are posted first, and the after-scroll handler does not run.
void Dataset::refresh()
{
    requireActive("refresh");
    checkBrowse();
    const std::optional<qint64> keep = current_;
    const int oldPos = position();
    rowsDirty_ = true;
    doDrop();
    ensureRows();
    bool found = false;
    if (keep && pos_ == kUnknownPos) {
        // Stays on the record without knowing where it is in the view yet.
        found = doFetch(*keep, false);
        if (found) {
            current_ = keep;
            std::fill(modified_.begin(), modified_.end(), 0);
            computeCalcFields();
        }
    } else if (keep && pos_ >= 0) {
        found = fetchAt(pos_, 1);
    }
    if (!found) {
        if (oldPos >= int(rows_.size()))
            allRows();
        // When the last of five records (position 4) has gone, the position is cut to 3, the new
        // last one. A record that had no position starts from 0. In an empty view 0 is tried as
        // well, and fetchAt finds nothing there.
        found = fetchAt(std::clamp(oldPos, 0, std::max(0, int(rows_.size()) - 1)), -1);
    }
    if (!found) {
        pos_ = -1;
        current_.reset();
        clearBuffer();
        computeCalcFields();
    }
    eof_ = bof_ = !found;
    emitData();
    afterMove(false);
}

void Dataset::invalidateAfterRollback()
{
    if (!active())
        return;
    // The edit is thrown away before refresh is called, because refresh would otherwise post it
    // through checkBrowse and write again what was just rolled back.
    if (isEditing()) {
        clearBuffer();
        state_ = DatasetState::Browse;
        emitState();
    }
    refresh();
}

// ---- values ----

const QVariant &Dataset::valueOf(int field)
{
    // The reference returned points into the buffer, so it must be copied by a caller that goes on
    // to move, edit or close the dataset.
    if (!active())
        fail(QStringLiteral("Dataset is not open"), QStringLiteral("read"), fields_[size_t(field)]->name());
    if (field >= storedCount_) {
        if (calcStale_)
            computeCalcFields();
    } else if (!loaded_[size_t(field)]) {
        // Read into a local first: when doLoad throws, the field stays marked as unread and the
        // next read tries again.
        QVariant v = doLoad(field);
        values_[size_t(field)].swap(v);
        loaded_[size_t(field)] = 1;
    }
    return values_[size_t(field)];
}

void Dataset::setValueOf(int field, const QVariant &v)
{
    Field &f = *fields_[size_t(field)];
    if (!f.isCalculated()) {
        // Stored fields can be set only during an edit or insert, while calculated ones can be set
        // whenever the dataset is open, as onCalcFields runs while browsing.
        if (!isEditing())
            fail(QStringLiteral("Dataset is not in edit or insert mode"), QStringLiteral("set field"),
                 f.name());
        if (f.type() == FieldType::AutoInc && state_ == DatasetState::Edit && !inCalc_)
            fail(QStringLiteral("An auto-increment field cannot be changed"), QStringLiteral("set field"),
                 f.name());
    } else if (!active()) {
        fail(QStringLiteral("Dataset is not open"), QStringLiteral("set field"), f.name());
    }
    QVariant &slot = values_[size_t(field)];
    // An edit that sets a field to the value it holds changes nothing: the post writes only the
    // fields that changed, and nothing when none did.
    const bool same = !f.isCalculated() && state_ == DatasetState::Edit && loaded_[size_t(field)] &&
                      !modified_[size_t(field)];
    // An untouched 5 set to 5 is ignored. After 5 has become 6, setting 5 again still counts as a
    // change, since the slot no longer shows what is stored. A field not yet loaded is marked as
    // changed without a comparison.
    if (detail::isEmptyValue(v)) {
        if (same && detail::isEmptyValue(slot))
            return;
        detail::clearValue(slot);
    } else if (detail::isCanonical(f.def(), v)) {
        if (same && detail::sameValue(slot, v))
            return;
        detail::assignValue(slot, v);
    } else {
        QVariant value;
        try {
            // Converted apart from the slot, so a value that does not fit leaves the field as it
            // was. The error is raised again with the dataset, field and record it concerns.
            value = canonical(f.def(), v);
        } catch (const DbError &e) {
            const qint64 record = state_ == DatasetState::Insert ? DbError::kNewRecord : current_.value_or(0);
            throw BadValue(e.message(), displayName(), f.name(), record, QStringLiteral("set field"));
        }
        if (same && detail::sameValue(slot, value))
            return;
        slot = std::move(value);
    }
    loaded_[size_t(field)] = 1;
    // A calculated field is never marked as modified and sends no signal: it is not part of what a
    // post writes.
    if (f.isCalculated())
        return;
    modified_[size_t(field)] = 1;
    changedSinceStart_ = true;
    // Calculated fields follow the change; they are worked out when one is next read, so a run
    // of changes costs one calculation.
    if (!calcDefs_.empty() && !inCalc_ && !inFilter_)
        calcStale_ = true;
    if (watched_ && !controlsDisabled())
        emit fieldChanged(field);
}

void Dataset::computeCalcFields()
{
    if (calcDefs_.empty() || inCalc_ || inFilter_)
        return;
    calcStale_ = false;
    // Blanked before the handler runs, so a field it does not set is null and does not keep the
    // value of another record.
    for (int i = storedCount_; i < fieldCount(); ++i)
        values_[size_t(i)] = QVariant();
    if (!onCalcFields || (!current_ && state_ != DatasetState::Insert))
        return;
    // Stops the handler from starting itself again. A calculated field it reads gives what it has
    // set so far, or null.
    inCalc_ = true;
    try {
        onCalcFields(*this);
    } catch (...) {
        inCalc_ = false;
        throw;
    }
    inCalc_ = false;
}

// ---- editing ----

void Dataset::edit()
{
    requireActive("edit");
    if (isEditing())
        return;
    if (!canModify())
        fail(QStringLiteral("Dataset is read-only"), QStringLiteral("edit"));
    if (!current_)
        fail(QStringLiteral("There is no record to edit"), QStringLiteral("edit"));
    if (beforeEdit)
        beforeEdit(*this);
    // When the back end cannot keep the record as already read, it is fetched anew, and the edit
    // then starts from that copy. If the record has gone, the rows are marked for selecting again
    // and the caller gets RecordChanged, with the state still Browse.
    if (!doKeepForEdit(*current_)) {
        doDrop();
        if (!doFetch(*current_, true)) {
            rowsDirty_ = true;
            current_.reset();
            clearBuffer();
            throw RecordChanged(QStringLiteral("The record was deleted by another user"), displayName(),
                                QString(), QStringLiteral("edit"));
        }
    }
    std::fill(modified_.begin(), modified_.end(), 0);
    state_ = DatasetState::Edit;
    editSerial_ = ++gEditSerial;
    changedSinceStart_ = false;
    // The record as read for the edit: its calculated fields are worked out when one is read.
    if (!calcDefs_.empty())
        calcStale_ = true;
    emitState();
    emitCurrent();
    if (afterEdit)
        afterEdit(*this);
}

void Dataset::startNew()
{
    requireActive("append");
    checkBrowse();
    if (!canModify())
        fail(QStringLiteral("Dataset is read-only"), QStringLiteral("append"));
    doDrop();
    // Kept so that cancel can go back to this record; current_ itself is not changed until the
    // post.
    beforeInsert_ = current_;
    clearBuffer();
    state_ = DatasetState::Insert;
    editSerial_ = ++gEditSerial;
    if (master_) {
        const QVariantList values = linkValues();
        for (int i = 0; i < detailFields_.size(); ++i)
            if (Field *f = findField(detailFields_[i])) {
                // A new detail record starts with the link values of its master, so it belongs to
                // it without the caller's help. They are marked as modified although nobody set
                // them through a field.
                values_[size_t(f->index())] = canonical(f->def(), values.value(i));
                modified_[size_t(f->index())] = 1;
            }
    }
    try {
        if (onNewRecord)
            onNewRecord(*this);
    } catch (...) {
        // The handler may have cancelled or posted the record itself; only an insert still open is
        // undone.
        if (state_ == DatasetState::Insert)
            cancel();
        throw;
    }
    if (state_ != DatasetState::Insert)
        return;
    // Link values and defaults set by onNewRecord do not count as changes. In edit the flag is
    // cleared before afterEdit runs, so what that handler sets does count.
    changedSinceStart_ = false;
    computeCalcFields();
    emitState();
    emitCurrent();
}

// The same as append: the place of a new record follows from the order of the view once it is
// posted, not from the cursor.
void Dataset::insert()
{
    startNew();
}

void Dataset::append()
{
    startNew();
}

void Dataset::post()
{
    requireActive("post");
    if (!isEditing())
        return;
    if (beforePost)
        beforePost(*this);
    if (!isEditing())
        return; // the handler cancelled
    // An edit that changed no field the view selects or orders by keeps the records and their
    // order, so walking a table while posting each record stays one pass.
    bool reselect = state_ == DatasetState::Insert || editChangesView();
    const bool inserted = state_ == DatasetState::Insert;
    if (inserted) {
        // If doInsert or doUpdate throws, the state and the buffer stay as they are, so the input
        // can be corrected and posted again.
        const qint64 ref = doInsert();
        current_ = ref;
    } else {
        doUpdate(*current_);
        // A record that the edit took out of the view leaves the others as they were: they need
        // not be selected again (a loop that moves records out of a range one by one).
        if (reselect && !rowsDirty_ && pos_ >= 0 && pos_ < int(rows_.size()) &&
            rows_[size_t(pos_)] == *current_ && !(filtered_ && onFilterRecord)) {
            std::optional<bool> in = inViewAfterEdit();
            if (!in)
                in = doInView(*current_, currentView());
            if (in && !*in) {
                // Say a view linked to Dept 5 holds a record just changed to Dept 6: its reference
                // goes and the other rows stay. The record remains current with its values
                // although it is out of the view, so recNo gives 0.
                rows_.erase(rows_.begin() + pos_);
                pos_ = -1;
                reselect = false;
            }
        }
    }
    state_ = DatasetState::Browse;
    // Cleared only now, because editChangesView and inViewAfterEdit read these marks to see what
    // the edit touched.
    std::fill(modified_.begin(), modified_.end(), 0);
    if (reselect)
        rowsDirty_ = true;
    beforeInsert_.reset();
    eof_ = bof_ = false;
    // A new record may have been numbered by the table: calculated at once. An edited record is
    // as it was in the buffer: calculated when a calculated field is next read.
    if (inserted)
        computeCalcFields();
    else if (!calcDefs_.empty())
        calcStale_ = true;
    emitState();
    if (afterPost)
        afterPost(*this);
    emitData();
    emitCurrent();
    notifyDetails();
}

namespace {

// Collects the field names of the whole filter tree. A field used twice is listed twice, which
// only means that it is tested twice.
void filterFields(const Filter::Node *node, QStringList &names)
{
    if (!node)
        return;
    if (!node->field.isEmpty())
        names << node->field;
    filterFields(node->left.get(), names);
    filterFields(node->right.get(), names);
}

} // namespace

// Whether the record just edited is still in the view, where the conditions its edit changed
// are exact comparisons of the buffer with the link values or the key of a one-key range:
// numbers, dates, logical fields and texts compared letter for letter. Nothing otherwise.
std::optional<bool> Dataset::inViewAfterEdit()
{
    if (filtered_)
        return std::nullopt; // the filter is evaluated where the records are
    const auto exact = [](FieldType t, bool caseInsensitive) {
        switch (t) {
        case FieldType::Alpha:
        case FieldType::Memo:
            return !caseInsensitive;
        case FieldType::Graphic:
            return false;
        default:
            return true;
        }
    };
    // false: the record leaves the view; nothing: cannot tell; true: this condition holds.
    const auto holds = [&](int field, const QVariant &wanted, bool caseInsensitive) -> std::optional<bool> {
        if (!modified_[size_t(field)])
            return true; // as when the record was selected
        const FieldDef &def = fields_[size_t(field)]->def();
        if (!exact(def.type, caseInsensitive))
            return std::nullopt;
        const QVariant &now = values_[size_t(field)];
        if (detail::isEmptyValue(wanted) || wanted.isNull())
            return detail::isEmptyValue(now);
        if (detail::holds<double>(now) && detail::holds<double>(wanted)) // 0 and -0 are equal keys
            return detail::valueAs<double>(now) == detail::valueAs<double>(wanted);
        return detail::sameValue(now, wanted);
    };
    // A condition that fails does not end the check: if a later one cannot be decided, the answer
    // is still nothing, and post asks the back end.
    bool in = true;
    if (master_) {
        // The rows are judged by the link values they were selected with, not by those the master
        // has now.
        if (!linkValid_)
            return std::nullopt;
        for (int i = 0; i < detailFields_.size(); ++i) {
            Field *f = findField(detailFields_[i]);
            if (!f)
                return std::nullopt;
            QVariant wanted;
            try {
                wanted = canonical(f->def(), lastLink_.value(i));
            } catch (const DbError &) {
                return std::nullopt;
            }
            const std::optional<bool> h = holds(f->index(), wanted, false);
            if (!h)
                return std::nullopt;
            in = in && *h;
        }
    }
    if (hasRange_) {
        // Only a range whose start and end are equal is a plain test for equality. With {5} to
        // {5}, a field changed to 6 is out; with {1} to {9}, the question is left to the back end.
        if (rangeStartRaw_ != rangeEndRaw_)
            return std::nullopt;
        for (int i = 0; i < rangeStartRaw_.size(); ++i) {
            const OrderField &o = order_[size_t(i)];
            const std::optional<bool> h = holds(o.field, rangeStartRaw_[i], o.caseInsensitive);
            if (!h)
                return std::nullopt;
            in = in && *h;
        }
    }
    return in;
}

bool Dataset::editChangesView()
{
    if (rowsDirty_ || pos_ < 0 || (filtered_ && onFilterRecord))
        return true;
    const auto changed = [this](const QString &name) {
        // A name that cannot be found or belongs to a calculated field counts as changed: a
        // needless selection costs time, but a missed one would leave wrong rows.
        const Field *f = findField(name);
        return !f || f->isCalculated() || modified_[size_t(f->index())] != 0;
    };
    // This covers a range as well, since its values apply to the leading fields of the order.
    for (const OrderField &o : order_)
        if (modified_[size_t(o.field)] != 0)
            return true;
    for (const QString &name : detailFields_)
        if (changed(name))
            return true;
    if (filtered_) {
        QStringList names;
        filterFields(filter_.node(), names);
        for (const QString &name : names)
            if (changed(name))
                return true;
    }
    return false;
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    const bool wasInsert = state_ == DatasetState::Insert;
    state_ = DatasetState::Browse;
    clearBuffer();
    // A cancelled insert returns to the record that was current before it; a cancelled edit stays
    // where it was. In both cases the record is fetched again, as the buffer was just emptied, and
    // if it has gone the cursor goes to the first record.
    if (wasInsert)
        current_ = beforeInsert_;
    beforeInsert_.reset();
    if (current_) {
        ensureRows();
        if (!doFetch(*current_, false)) {
            current_.reset();
            rowsDirty_ = true;
        } else {
            computeCalcFields();
        }
    }
    if (!current_) {
        ensureRows();
        if (!fetchAt(0, 1)) {
            clearBuffer();
            eof_ = bof_ = true;
        }
    }
    emitState();
    emitCurrent();
    notifyDetails();
}

void Dataset::deleteRecord()
{
    requireActive("delete");
    // A record not yet posted exists only in the buffer, so deleting it means cancelling, and no
    // delete handler runs.
    if (state_ == DatasetState::Insert) {
        cancel();
        return;
    }
    if (state_ == DatasetState::Edit)
        cancel();
    if (!canModify())
        fail(QStringLiteral("Dataset is read-only"), QStringLiteral("delete"));
    if (!current_)
        fail(QStringLiteral("There is no record to delete"), QStringLiteral("delete"));
    runAsOneWrite(beforeDeleteWrites, [this] {
        if (beforeDelete)
            beforeDelete(*this);
        // Tested again because beforeDelete may have moved the cursor or lost the record.
        if (!current_)
            fail(QStringLiteral("There is no record to delete"), QStringLiteral("delete"));
        ensureRows();
        doDrop();
        doDelete(*current_);
    });
    const int at = position();
    if (at >= 0 && at < int(rows_.size()) && rows_[size_t(at)] == *current_)
        rows_.erase(rows_.begin() + at);
    else
        rowsDirty_ = true;
    // Forgotten before any rows are selected, so that neither ensureRows nor fetchAt goes looking
    // for the deleted record.
    current_.reset();
    ensureRows();
    if (at >= int(rows_.size()))
        allRows();
    // The following record takes the freed place: after deleting position 1 of five, the cursor
    // stays at 1. After deleting position 4, four rows remain and min(4, 3) gives 3. With none
    // left the target is -1, which fetchAt refuses.
    const int target = std::min(std::max(at, 0), int(rows_.size()) - 1);
    if (!fetchAt(target, -1)) {
        pos_ = -1;
        clearBuffer();
        computeCalcFields();
        eof_ = bof_ = true;
    } else {
        eof_ = bof_ = false;
    }
    if (afterDelete)
        afterDelete(*this);
    emitData();
    afterMove(true);
}

// ---- searching ----

std::vector<Dataset::Condition> Dataset::conditionsFor(const QStringList &fields, const QVariantList &values,
                                                       bool ci, bool partial, const char *operation)
{
    if (fields.size() != values.size())
        fail(QStringLiteral("%1 fields but %2 values").arg(fields.size()).arg(values.size()),
             QString::fromLatin1(operation));
    std::vector<Condition> conds;
    for (int i = 0; i < fields.size(); ++i) {
        Field *f = findField(fields[i]);
        if (!f)
            fail(QStringLiteral("Field not found"), QString::fromLatin1(operation), fields[i]);
        QVariant v;
        try {
            v = canonical(f->def(), values[i]);
        } catch (const DbError &e) {
            fail(e.message(), QString::fromLatin1(operation), f->name());
        }
        // A partial key applies to text fields only; in the same search, a number or date must
        // match in full.
        conds.push_back(
            {f->index(), v, ci, partial && (f->type() == FieldType::Alpha || f->type() == FieldType::Memo)});
    }
    return conds;
}

bool Dataset::locate(const QStringList &fields, const QVariantList &values, LocateOptions options)
{
    requireActive("locate");
    checkBrowse();
    const auto conds = conditionsFor(fields, values, options.caseInsensitive, options.partialKey, "locate");
    ensureRows();
    const View view = currentView();
    const std::vector<qint64> found = doFind(view, conds, false);
    for (qint64 ref : found) {
        // A match outside the rows of the present view is passed over. When none remains, false is
        // returned and the cursor has not moved, though a pending edit has been posted.
        const int at = positionOf(ref);
        if (at < 0)
            continue;
        if (fetchAt(at, 1)) {
            eof_ = bof_ = false;
            afterMove(true);
            return true;
        }
    }
    return false;
}

bool Dataset::findKey(const QVariantList &keyValues)
{
    const QStringList names = indexFieldNames();
    if (keyValues.size() > names.size())
        fail(QStringLiteral("More key values than index fields"), QStringLiteral("find key"));
    // Fewer values than index fields are allowed and match the leading ones: with the index Dept,
    // Code, {5} looks for Dept 5 with any Code.
    return locate(names.mid(0, int(keyValues.size())), keyValues);
}

void Dataset::findNearest(const QVariantList &keyValues)
{
    requireActive("find nearest");
    checkBrowse();
    const QStringList names = indexFieldNames();
    if (keyValues.size() > names.size())
        fail(QStringLiteral("More key values than index fields"), QStringLiteral("find nearest"));
    const auto conds =
        conditionsFor(names.mid(0, int(keyValues.size())), keyValues, false, false, "find nearest");
    ensureRows();
    const View view = currentView();
    for (qint64 ref : doFind(view, conds, true)) {
        const int at = positionOf(ref);
        if (at >= 0 && fetchAt(at, 1)) {
            eof_ = bof_ = false;
            afterMove(true);
            return;
        }
    }
    // Nothing suitable was found: the cursor ends on the last record with eof_ set, which tells
    // this apart from a hit, where both flags are false.
    last();
    eof_ = true;
}

// ---- master-detail ----

void Dataset::setMasterLink(Dataset *master, const QStringList &masterFields, const QStringList &detailFields)
{
    if (master == this)
        fail(QStringLiteral("A dataset cannot be its own master"), QStringLiteral("master link"));
    if (masterFields.size() != detailFields.size())
        fail(QStringLiteral("Master and detail field lists differ in length"), QStringLiteral("master link"));
    // Walks up from the proposed master. If A is already the master of B, linking A under B goes
    // from B to A and is refused; otherwise notifyDetails would pass the change round without end.
    for (Dataset *m = master; m; m = m->master_)
        if (m == this)
            fail(QStringLiteral("Master links would form a loop"), QStringLiteral("master link"));
    if (active())
        checkBrowse();
    // An open dataset that already had a master is selected once here without a link and again
    // below with the new one.
    clearMasterLink();
    master_ = master;
    masterFields_ = masterFields;
    detailFields_ = detailFields;
    if (master_)
        master_->details_.push_back(this);
    linkValid_ = false;
    if (active()) {
        rowsDirty_ = true;
        first();
        emitData();
    }
}

void Dataset::setMasterSource(DataSource *source, const QStringList &masterFields,
                              const QStringList &detailFields)
{
    if (!source || !source->dataSet())
        fail(QStringLiteral("The master data source has no dataset"), QStringLiteral("master link"));
    // The source is used only to find its dataset now. Pointing it at another dataset later does
    // not move this link.
    setMasterLink(source->dataSet(), masterFields, detailFields);
}

void Dataset::clearMasterLink()
{
    if (!master_)
        return;
    auto &v = master_->details_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    master_ = nullptr;
    masterFields_.clear();
    detailFields_.clear();
    linkValid_ = false;
    if (active()) {
        checkBrowse();
        rowsDirty_ = true;
        first();
        emitData();
    }
}

void Dataset::notifyDetails()
{
    // A copy is walked, because handlers run by a detail may link or unlink details and so change
    // details_.
    const auto details = details_;
    for (Dataset *d : details)
        d->masterChanged();
}

void Dataset::masterChanged()
{
    if (!active())
        return;
    const QVariantList values = linkValues();
    // The same link values mean the same rows, so the detail keeps its place. One being edited is
    // still posted and goes to its first record. That first call ends in afterMove, which passes
    // the change on to its own details.
    if (linkValid_ && !rowsDirty_ && values == lastLink_ && !isEditing())
        return;
    checkBrowse();
    rowsDirty_ = true;
    first();
    emitData();
}

// ---- signals ----

void Dataset::disableControls()
{
    ++controlsDisabled_;
}

void Dataset::enableControls()
{
    // Calls may be nested, and only the one that brings the count back to zero tells the controls
    // to catch up. A call without a matching disableControls does nothing.
    if (controlsDisabled_ == 0)
        return;
    if (--controlsDisabled_ == 0) {
        emit dataChanged();
        emit currentChanged();
    }
}

void Dataset::connectNotify(const QMetaMethod &)
{
    // Set by the first connection of any kind; before that, the emit helpers skip their signals,
    // which spares the cost on datasets nobody watches.
    watched_ = true;
}

void Dataset::disconnectNotify(const QMetaMethod &)
{
    // Stays on: one more check per change is cheaper than counting connections.
}

void Dataset::emitCurrent()
{
    if (watched_ && !controlsDisabled())
        emit currentChanged();
}

void Dataset::emitData()
{
    if (watched_ && !controlsDisabled())
        emit dataChanged();
}

void Dataset::emitState()
{
    if (watched_ && !controlsDisabled())
        emit stateChanged(state_);
}

// ---- in-memory evaluation ----

bool Dataset::evaluate(const Filter::Node *node,
                       const std::function<QVariant(const QString &, FieldType *)> &value)
{
    if (!node)
        return true;
    using Op = Filter::Op;
    switch (node->op) {
    case Op::All:
        return true;
    case Op::And:
        return evaluate(node->left.get(), value) && evaluate(node->right.get(), value);
    case Op::Or:
        return evaluate(node->left.get(), value) || evaluate(node->right.get(), value);
    case Op::Not:
        return !evaluate(node->left.get(), value);
    default:
        break;
    }
    FieldType type = FieldType::Alpha;
    const QVariant v = value(node->field, &type);
    const bool isNull = !v.isValid() || v.isNull();
    if (node->op == Op::IsNull)
        return isNull;
    if (node->op == Op::NotNull)
        return !isNull;
    // Null fails every comparison, "not equal" included. A Not node around "equal" turns that into
    // true, however, so the two forms differ on null.
    if (isNull)
        return false;
    const FieldDef def{node->field, type, 0};
    if (node->op == Op::In) {
        for (const QVariant &x : node->values) {
            const QVariant c = canonical(def, x);
            // List entries that convert to null are skipped and never match; an empty list gives
            // false.
            if (c.isValid() && compareValues(v, c, node->caseInsensitive) == 0)
                return true;
        }
        return false;
    }
    if (node->op == Op::StartsWith)
        return v.toString().startsWith(node->value.toString(),
                                       node->caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    const QVariant c = canonical(def, node->value);
    if (!c.isValid())
        return false;
    const int r = compareValues(v, c, node->caseInsensitive);
    switch (node->op) {
    case Op::Eq:
        return r == 0;
    case Op::Ne:
        return r != 0;
    case Op::Lt:
        return r < 0;
    case Op::Le:
        return r <= 0;
    case Op::Gt:
        return r > 0;
    case Op::Ge:
        return r >= 0;
    default:
        return false;
    }
}

int Dataset::compareKey(const std::vector<OrderField> &order, const std::function<QVariant(int)> &a,
                        const QVariantList &b)
{
    // Compares only as many fields as the key has values, so with the order Dept, Code the key {5}
    // equals every record of Dept 5. Where Code is descending, a record with 12 against a key of
    // 10 gives a negative result, because it comes earlier in the view.
    for (int i = 0; i < b.size() && i < int(order.size()); ++i) {
        int c = compareValues(a(order[size_t(i)].field), b[i], order[size_t(i)].caseInsensitive);
        if (order[size_t(i)].descending)
            c = -c;
        if (c != 0)
            return c;
    }
    return 0;
}

} // namespace platform::db
