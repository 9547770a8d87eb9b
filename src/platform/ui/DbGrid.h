#pragma once

#include "platform/ui/DataAware.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>
#include <QTimer>

#include <functional>

namespace platform::ui {

// One column of a data grid. Without declared columns a grid shows every field of its dataset.
struct GridColumn
{
    QString field;
    QString title{}; // empty: the field's name
    int width = 0;   // pixels; 0: the view's default
    bool readOnly = false;
    // Optional: the text shown for a value of the field, and how typed text goes into it (a
    // masked password column, for instance). A column with both is edited from empty; one with a
    // display alone (a number format) from the field's own text.
    std::function<QString(const QVariant &value)> display{};
    std::function<void(platform::db::Field &, const QString &)> write{};
    bool titleSet = false; // a title given by setColumnTitle, kept also when empty
    QColor background{};   // the cells' background; invalid: the view's own
    // Names offered in an editable drop-down while a cell is edited; a name typed freely is
    // taken too. Empty: a plain edit.
    QStringList pickList{};
};

// The rows of a dataset for a view: one row per record in the dataset's order (the inserted
// record at the end while inserting), the current record's values live.
class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DatasetModel(QObject *parent = nullptr);

    void setDataSource(platform::db::DataSource *source);
    platform::db::DataSource *dataSource() const { return source_; }
    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return columns_; }
    void setColumnTitle(int column, const QString &title);
    void setPickList(int column, const QStringList &names);
    int columnOf(const QString &field) const; // -1 when absent
    void setReadOnly(bool on) { readOnly_ = on; }
    bool readOnly() const { return readOnly_; }

    int currentRow() const; // the dataset's current record, -1 when none
    // The value of a column's field in a row, as the row shows it; invalid for no such cell.
    QVariant valueAt(int row, int column) const;
    bool isInsertRow(int row) const { return insertRow_ && row == int(rows_.size()); }
    // True while rows come and go; the view's own moves of its current cell then do not move
    // the dataset.
    bool reshaping() const { return reshaping_ > 0; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    // Reads the rows again now. Changes of the set of records are otherwise read once control
    // returns to the event loop (or processPendingMessages()), so a loop that posts many records
    // does not reread them after each post.
    void reload();

signals:
    void currentRowChanged(int row);

private:
    void readRows();
    void syncCurrent();
    void resolve();
    platform::db::Field *fieldAt(int column) const;

    QPointer<platform::db::DataSource> source_;
    std::vector<QMetaObject::Connection> connections_;
    QList<GridColumn> columns_; // declared, or every field of the dataset
    bool declared_ = false;
    std::vector<int> fieldIndexes_; // per column, -1 when the field is missing
    std::vector<std::vector<QVariant>> rows_;
    bool insertRow_ = false;
    bool stale_ = true;
    int reshaping_ = 0;
    QTimer *pending_ = nullptr;
    bool readOnly_ = false;
    platform::db::DatasetState lastState_ = platform::db::DatasetState::Inactive;
};

// A grid over a data source: its columns at least as wide as their titles; moving between rows
// moves the dataset (posting a pending edit),
// typing into a cell edits the field, Insert inserts a record, Ctrl+Delete deletes one after
// "Delete record?", Escape cancels the record's changes.
class DbGrid : public QTableView
{
    Q_OBJECT

public:
    explicit DbGrid(QWidget *parent = nullptr);

    void setDataSource(platform::db::DataSource *source);
    platform::db::DataSource *dataSource() const { return model_->dataSource(); }
    void setColumns(const QList<GridColumn> &columns);
    // False when the grid has no column of the field. An empty title leaves the header empty.
    Q_INVOKABLE bool setColumnTitle(const QString &field, const QString &title);
    // The names a column's editor offers (GridColumn::pickList); false when there is no column
    // of the field.
    bool setPickList(const QString &field, const QStringList &names);
    bool hasColumn(const QString &field) const { return model_->columnOf(field) >= 0; }
    void setReadOnly(bool on);
    bool isReadOnly() const { return model_->readOnly(); }
    DatasetModel *datasetModel() const { return model_; }
    // Whole rows marked: Ctrl+click marks and unmarks a row; nothing else marks one.
    void setMultiSelect(bool on);
    bool multiSelect() const { return multiSelect_; }
    // The values of a field in the marked rows, in row order.
    QVariantList markedValues(const QString &field) const;
    // After an insert into the grid's dataset: the cursor in the new row's first editable cell
    // and the keyboard focus in the grid, so that typing fills the cell.
    void takeInsertedRow();

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyPressEvent(QKeyEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;

private:
    void followDataset();
    int firstEditableColumn() const; // -1 when no cell of the current row takes typing
    void applyWidths();
    void fitTitle(int column); // a column never narrower than its title

    DatasetModel *model_;
    bool following_ = false;
    bool multiSelect_ = false;
};

} // namespace platform::ui
