/*
 * Shows a dataset as a table and keeps the grid's cursor and the dataset's current record
 * together. DatasetModel holds a copy of the rows; signals of the data source either schedule a
 * full reading or refresh just the current record, and each ends in currentRowChanged, which
 * DbGrid answers by moving its cursor. The other way, a cursor move by the user becomes a moveTo
 * on the source, and a typed value goes through setData into the field. The reshaping_ count and
 * the following_ flag keep these two directions from setting each other off.
 */
#include "platform/ui/DbGrid.h"

#include "platform/ui/Seam.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QtDebug>

#include <algorithm>

namespace platform::ui {

using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::DataSource;
using platform::db::Field;
using platform::db::FieldType;

// ---- DatasetModel ----

DatasetModel::DatasetModel(QObject *parent) : QAbstractTableModel(parent), pending_(new QTimer(this))
{
    // A single shot of zero length fires when control returns to the event loop, so a burst of
    // change signals leads to one reading of the dataset.
    pending_->setSingleShot(true);
    pending_->setInterval(0);
    connect(pending_, &QTimer::timeout, this, [this] { readRows(); });
}

void DatasetModel::setDataSource(DataSource *source)
{
    for (const QMetaObject::Connection &c : connections_)
        disconnect(c);
    connections_.clear();
    source_ = source;
    if (source) {
        // Marks the copy as outdated first, so that a reading refused during an edit is made up
        // for later by syncCurrent. The current row is synchronised at once, without waiting for
        // the timer.
        auto changed = [this] {
            stale_ = true;
            if (!source_ || !source_->active())
                readRows(); // nothing to read: empty at once
            else
                pending_->start();
            syncCurrent();
        };
        connections_.push_back(connect(source, &DataSource::activeChanged, this, changed));
        connections_.push_back(connect(source, &DataSource::dataChanged, this, changed));
        connections_.push_back(connect(source, &DataSource::dataSetChanged, this, changed));
        connections_.push_back(connect(source, &DataSource::stateChanged, this, [this] { syncCurrent(); }));
        connections_.push_back(connect(source, &DataSource::currentChanged, this, [this] { syncCurrent(); }));
        connections_.push_back(
            connect(source, &DataSource::fieldChanged, this, [this](int) { syncCurrent(); }));
    }
    // Runs for a null source as well, which empties the table.
    reload();
}

void DatasetModel::setColumns(const QList<GridColumn> &columns)
{
    // A counter and not a flag, as resets can nest. While it is above zero DbGrid ignores cursor
    // changes, which then come from the view rebuilding itself and not from the user.
    ++reshaping_;
    beginResetModel();
    columns_ = columns;
    // An empty list means that no columns are declared: resolve then makes one for each field of
    // the dataset.
    declared_ = !columns.isEmpty();
    resolve();
    endResetModel();
    --reshaping_;
}

void DatasetModel::setColumnTitle(int column, const QString &title)
{
    if (column < 0 || column >= columns_.size())
        return;
    columns_[column].title = title;
    // Remembers that the title was chosen, so that an empty one stays empty instead of falling
    // back to the field name.
    columns_[column].titleSet = true;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void DatasetModel::setPickList(int column, const QStringList &names)
{
    if (column >= 0 && column < columns_.size())
        columns_[column].pickList = names;
}

int DatasetModel::columnOf(const QString &field) const
{
    for (int c = 0; c < columns_.size(); ++c)
        if (columns_[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// Binds each column to a field index, with -1 for a column whose field is unknown or whose dataset
// is not active. Must run inside a model reset, since it can replace the whole column list.
void DatasetModel::resolve()
{
    Dataset *ds = source_ && source_->active() ? source_->dataSet() : nullptr;
    if (!declared_ && ds) {
        QList<GridColumn> all;
        for (const QString &name : ds->fieldNames()) {
            GridColumn c{name};
            const int old = columnOf(name); // keep a title already set
            if (old >= 0) {
                c.title = columns_[old].title;
                c.titleSet = columns_[old].titleSet;
            }
            all << c;
        }
        columns_ = all;
    }
    fieldIndexes_.assign(size_t(columns_.size()), -1);
    for (int c = 0; c < columns_.size(); ++c) {
        if (!ds)
            continue;
        if (Field *f = ds->findField(columns_[c].field))
            fieldIndexes_[size_t(c)] = f->index();
        else
            qWarning() << ds->displayName() << "has no field" << columns_[c].field << "for a grid column";
    }
}

void DatasetModel::reload()
{
    stale_ = true;
    readRows();
}

void DatasetModel::readRows()
{
    Dataset *ds = source_ && source_->active() ? source_->dataSet() : nullptr;
    // readAllRows returns nothing during an edit, so going on would empty the table. stale_ stays
    // set, and syncCurrent starts the timer again once the edit is over.
    if (ds && ds->isEditing())
        return; // again when the record is posted
    // This reading also serves a queued one.
    pending_->stop();
    ++reshaping_;
    beginResetModel();
    resolve();
    rows_.clear();
    insertRow_ = false;
    if (ds) {
        std::vector<int> fields;
        // Columns without a field are left out of the request and put back as empty cells below.
        // Indexes 4, -1, 2 ask for fields 4 and 2; the first value then goes to column 0, the
        // second to column 2, and column 1 stays invalid.
        for (int f : fieldIndexes_)
            if (f >= 0)
                fields.push_back(f);
        std::vector<std::vector<QVariant>> read;
        // An error is shown and leaves the table without rows. As stale_ is cleared all the same,
        // the reading is not repeated until the next change.
        handleErrors([&] { read = readAllRows(*ds, fields); });
        for (std::vector<QVariant> &r : read) {
            std::vector<QVariant> row(fieldIndexes_.size());
            size_t k = 0;
            for (size_t c = 0; c < fieldIndexes_.size(); ++c)
                if (fieldIndexes_[c] >= 0)
                    row[c] = r[k++];
            rows_.push_back(std::move(row));
        }
    }
    stale_ = false;
    endResetModel();
    --reshaping_;
    // Sent after the count has dropped, because followDataset ignores it while the model is
    // reshaping.
    emit currentRowChanged(currentRow());
}

// Brings the extra insert row and the current record's cells in line with the dataset without
// reading the other records.
void DatasetModel::syncCurrent()
{
    Dataset *ds = source_ && source_->active() ? source_->dataSet() : nullptr;
    const bool inserting = ds && ds->state() == DatasetState::Insert;
    if (inserting != insertRow_) {
        ++reshaping_;
        // The new record is shown after the last row read. With 10 rows it takes row 10, and
        // rowCount becomes 11 through insertRow_, which therefore has to change between the begin
        // and end calls.
        const int at = int(rows_.size());
        if (inserting) {
            beginInsertRows({}, at, at);
            insertRow_ = true;
            endInsertRows();
        } else {
            beginRemoveRows({}, at, at);
            insertRow_ = false;
            endRemoveRows();
        }
        --reshaping_;
    }
    // Makes up for the reading that was put off during an edit.
    if (stale_ && ds && !ds->isEditing())
        pending_->start();
    const int row = currentRow();
    if (ds && row >= 0 && !columns_.isEmpty()) {
        // The current record's values as the dataset holds them now.
        if (row < int(rows_.size()))
            for (size_t c = 0; c < fieldIndexes_.size(); ++c)
                if (fieldIndexes_[c] >= 0)
                    rows_[size_t(row)][c] = ds->field(fieldIndexes_[c]).value();
        emit dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
    }
    emit currentRowChanged(row);
}

int DatasetModel::currentRow() const
{
    if (!source_ || !source_->active())
        return -1;
    Dataset *ds = source_->dataSet();
    // While inserting, the row is unknown until syncCurrent has added it. Otherwise the 1-based
    // record number becomes a 0-based row, and a number beyond the rows read gives -1.
    if (ds->state() == DatasetState::Insert)
        return insertRow_ ? int(rows_.size()) : -1;
    const int recNo = ds->recNo();
    return recNo >= 1 && recNo <= int(rows_.size()) ? recNo - 1 : -1;
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size()) + (insertRow_ ? 1 : 0);
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

// Null when the source is inactive, the column is out of range or it has no field. A result that
// is not null therefore also tells the caller that the dataset is there.
Field *DatasetModel::fieldAt(int column) const
{
    if (!source_ || !source_->active() || column < 0 || column >= int(fieldIndexes_.size()) ||
        fieldIndexes_[size_t(column)] < 0)
        return nullptr;
    return &source_->dataSet()->field(fieldIndexes_[size_t(column)]);
}

QVariant DatasetModel::valueAt(int row, int column) const
{
    Field *f = fieldAt(column);
    if (!f)
        return {};
    // The current row is read from the field itself, so a change not yet posted is visible; other
    // rows come from the copy.
    if (row == currentRow())
        return f->value();
    if (row >= 0 && row < int(rows_.size()))
        return rows_[size_t(row)][size_t(column)];
    return {};
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    Field *f = fieldAt(index.column());
    if (!f)
        return {};
    const GridColumn &column = columns_[index.column()];
    // Answered before the check box case, so a logical column can have a background too.
    if (role == Qt::BackgroundRole)
        return column.background.isValid() ? QVariant(column.background) : QVariant();
    const QVariant value = valueAt(index.row(), index.column());
    // A logical field without its own display is a bare check box: it has no text in any role, and
    // null counts as unchecked.
    if (f->type() == FieldType::Logical && !column.display) {
        if (role == Qt::CheckStateRole)
            return value.isValid() && !value.isNull() && value.toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (column.display && role == Qt::DisplayRole)
            return column.display(value);
        // A column that both displays and writes its own way opens its editor empty, since the raw
        // field value is not what the user sees there.
        if (column.display && column.write)
            return QString();
        return fieldText(f->def(), value, role == Qt::EditRole);
    case Qt::TextAlignmentRole:
        switch (f->type()) {
        case FieldType::Short:
        case FieldType::Integer:
        case FieldType::AutoInc:
        case FieldType::Number:
        case FieldType::Money:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columns_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const GridColumn &c = columns_[section];
    return c.title.isEmpty() && !c.titleSet ? c.field : c.title;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    Field *f = fieldAt(index.column());
    // The field is tested first, because the dataSet() call further on needs an active source.
    if (!f || readOnly_ || columns_[index.column()].readOnly || f->isCalculated() ||
        !source_->dataSet()->canModify() || f->type() == FieldType::Graphic)
        return flags;
    // Checkable but not editable, so no text editor opens and firstEditableColumn passes the
    // column by.
    if (f->type() == FieldType::Logical && !columns_[index.column()].display)
        return flags | Qt::ItemIsUserCheckable;
    return flags | Qt::ItemIsEditable;
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    bool ready = false;
    handleErrors([&] {
        // Row 4 is record 5. A row other than the current one is moved to first, which posts a
        // pending edit; the insert row is itself current and needs no move. The edit starts after
        // the move, or it would open the wrong record.
        ready = (index.row() == currentRow() || source_->moveTo(index.row() + 1)) && source_->edit();
    });
    if (!ready)
        return false;
    // Looked up after the move and the edit, as the dataset's handlers ran in between and may have
    // closed it.
    Field *f = fieldAt(index.column());
    if (!f)
        return false;
    const GridColumn &column = columns_[index.column()];
    const bool ok = handleErrors([&] {
        if (role == Qt::CheckStateRole)
            f->setAsBoolean(value.toInt() == Qt::Checked);
        else if (column.write)
            column.write(*f, value.toString());
        else
            setFieldText(*f, value.toString());
    });
    // Done after a refused value as well, so the cell shows what the field really holds.
    syncCurrent();
    return ok;
}

// ---- DbGrid ----

namespace {

// Cells of a column with a pick list are edited in an editable drop-down of its names.
class PickListDelegate final : public QStyledItemDelegate
{
public:
    PickListDelegate(DatasetModel *model, QObject *parent) : QStyledItemDelegate(parent), model_(model) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        const QStringList names = pickList(index);
        if (names.isEmpty())
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("PickList"));
        box->setEditable(true);
        // A name typed by the user is passed to the field but does not join the list.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems(names);
        return box;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            // Adding items selects the first one. Clearing the selection also clears the text, so
            // it has to come before the cell's text is set.
            box->setCurrentIndex(-1);
            box->setEditText(index.data(Qt::EditRole).toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            // Takes the text and not the chosen entry, so a name outside the list reaches setData
            // too.
            model->setData(index, box->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    QStringList pickList(const QModelIndex &index) const
    {
        const QList<GridColumn> &columns = model_->columns();
        return index.column() >= 0 && index.column() < columns.size() ? columns[index.column()].pickList
                                                                      : QStringList();
    }

    DatasetModel *model_;
};

} // namespace

DbGrid::DbGrid(QWidget *parent) : QTableView(parent), model_(new DatasetModel(this))
{
    // Set before the connections below: slots run in the order they were connected, so the view
    // and its header have dealt with a reset by the time applyWidths runs.
    setModel(model_);
    setItemDelegate(new PickListDelegate(model_, this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    connect(model_, &DatasetModel::currentRowChanged, this, [this] { followDataset(); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { applyWidths(); });
}

void DbGrid::setDataSource(DataSource *source)
{
    model_->setDataSource(source);
}

void DbGrid::setColumns(const QList<GridColumn> &columns)
{
    model_->setColumns(columns);
    // The rows are stored column by column for the old layout, so they have to be read again for
    // the new one.
    model_->reload();
    applyWidths();
}

bool DbGrid::setColumnTitle(const QString &field, const QString &title)
{
    const int column = model_->columnOf(field);
    // An unknown field gives -1, which the model ignores; the result tells the caller.
    model_->setColumnTitle(column, title);
    if (column >= 0)
        fitTitle(column);
    return column >= 0;
}

bool DbGrid::setPickList(const QString &field, const QStringList &names)
{
    const int column = model_->columnOf(field);
    model_->setPickList(column, names);
    return column >= 0;
}

void DbGrid::fitTitle(int column)
{
    // As wide as the title needs when it is shown bold, as the current column's is.
    QHeaderView *header = horizontalHeader();
    if (header->isHidden() || column < 0 || column >= header->count())
        return;
    // Widens a column but does not narrow it, so a width set wider by the user is kept.
    const int need = header->sectionSizeHint(column);
    if (columnWidth(column) < need)
        setColumnWidth(column, need);
}

void DbGrid::setReadOnly(bool on)
{
    model_->setReadOnly(on);
    // The triggers restored here are those of the constructor; keep the two in step.
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                       : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
}

void DbGrid::setMultiSelect(bool on)
{
    multiSelect_ = on;
    // Marks made as single cells make no sense as whole rows, and the reverse.
    clearSelection();
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

QItemSelectionModel::SelectionFlags DbGrid::selectionCommand(const QModelIndex &index,
                                                             const QEvent *event) const
{
    // With multiple selection a row is marked or unmarked by pressing the mouse on it with Ctrl.
    // Other clicks and keys leave the marks alone, so the cursor can move without losing them.
    if (!multiSelect_)
        return QTableView::selectionCommand(index, event);
    if (event && event->type() == QEvent::MouseButtonPress &&
        (static_cast<const QMouseEvent *>(event)->modifiers() & Qt::ControlModifier))
        return QItemSelectionModel::Toggle | QItemSelectionModel::Rows;
    return QItemSelectionModel::NoUpdate;
}

QVariantList DbGrid::markedValues(const QString &field) const
{
    QVariantList values;
    DataSource *source = dataSource();
    if (!source || !source->active() || !selectionModel())
        return values;
    Dataset *ds = source->dataSet();
    // Looked up in the dataset and not in the columns, so the field need not be shown. Its
    // position also serves as the index into the record, so both must have the same order.
    const QStringList names = ds->fieldNames();
    int index = -1;
    for (int i = 0; i < names.size() && index < 0; ++i)
        if (names[i].compare(field, Qt::CaseInsensitive) == 0)
            index = i;
    if (index < 0)
        return values;
    QList<int> rows;
    for (const QModelIndex &row : selectionModel()->selectedRows())
        if (!model_->isInsertRow(row.row()))
            rows << row.row();
    // The selection's order is not defined; sorting returns the values from top to bottom.
    std::sort(rows.begin(), rows.end());
    for (const int row : rows) {
        const std::vector<QVariant> record = ds->recordAt(row);
        if (size_t(index) < record.size())
            values << record[size_t(index)];
    }
    return values;
}

void DbGrid::applyWidths()
{
    for (int c = 0; c < model_->columns().size(); ++c) {
        // The declared width comes first and the title may then widen it: width 40 with a title
        // that needs 60 ends at 60.
        if (model_->columns()[c].width > 0)
            setColumnWidth(c, model_->columns()[c].width);
        fitTitle(c);
    }
}

int DbGrid::firstEditableColumn() const
{
    const int row = model_->currentRow();
    for (int c = 0; c < model_->columnCount(); ++c)
        if (!isColumnHidden(c) && (model_->flags(model_->index(row, c)) & Qt::ItemIsEditable))
            return c;
    return -1;
}

void DbGrid::followDataset()
{
    const int row = model_->currentRow();
    if (row < 0 || following_ || model_->reshaping())
        return;
    const QModelIndex now = currentIndex();
    // Already on the record: the column the user is in stays as it is.
    if (now.isValid() && now.row() == row)
        return;
    int column = now.isValid() ? now.column() : 0;
    // A new record: the cursor in its first cell that takes typing.
    const bool inserted = model_->isInsertRow(row);
    if (inserted && firstEditableColumn() >= 0)
        column = firstEditableColumn();
    // setCurrentIndex calls currentChanged, which would otherwise ask the dataset to move to the
    // record it is already on.
    following_ = true;
    setCurrentIndex(model_->index(row, column));
    following_ = false;
    if (inserted)
        scrollTo(currentIndex());
}

void DbGrid::takeInsertedRow()
{
    // Does nothing if the signals of the insert have already moved the cursor there. The focus is
    // taken just when the cursor did reach the new row.
    followDataset();
    if (model_->isInsertRow(currentIndex().row()))
        setFocus(Qt::OtherFocusReason);
}

void DbGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (following_ || model_->reshaping() || !current.isValid() || !dataSource())
        return;
    // A move within the same row concerns the grid alone.
    if (current.row() == model_->currentRow())
        return;
    // The insert row has no record number to move to.
    if (model_->isInsertRow(current.row()))
        return;
    bool moved = false;
    // Leaving a record being edited posts it first, inside moveTo, and that post can be refused.
    handleErrors([&] { moved = dataSource()->moveTo(current.row() + 1); });
    if (!moved) {
        // Refused (a post that failed): back to the dataset's record.
        following_ = true;
        const int row = model_->currentRow();
        if (row >= 0)
            setCurrentIndex(model_->index(row, current.column()));
        following_ = false;
    }
}

void DbGrid::keyPressEvent(QKeyEvent *event)
{
    DataSource *source = dataSource();
    // While a cell editor is open the keys belong to it, so Escape there does not cancel the whole
    // record.
    if (source && source->active() && state() != QAbstractItemView::EditingState) {
        Dataset *ds = source->dataSet();
        const bool editable = !isReadOnly() && ds->canModify();
        if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier && editable) {
            if (handleErrors([ds] { ds->insert(); }))
                takeInsertedRow();
            return;
        }
        if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier && editable &&
            !ds->isEmpty()) {
            if (askYesNo(QStringLiteral("Delete record?")))
                handleErrors([ds] { ds->deleteRecord(); });
            // Returns after a No as well, so the key does not reach the view.
            return;
        }
        if (event->key() == Qt::Key_Escape && ds->isEditing()) {
            handleErrors([ds] { ds->cancel(); });
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

} // namespace platform::ui
