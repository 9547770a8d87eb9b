#pragma once

// Table engine: datasets with a record cursor over table files, in-memory data and queries.
//
//   #include "platform/db/Table.h"
//   using namespace platform::db;
//
//   Table t;                                  // like a table object of the data module
//   t.setDatabaseName(payrollFolder);         // the folder; file names are found without case
//   t.setTableName("BSTAAT.DB");
//   t.setIndexName("Numeries");               // or setIndexFieldNames({"KlokNr"}); "" = primary key
//   t.open();
//   for (t.first(); !t.eof(); t.next())
//       total += t.fieldByName("Bedrag").asFloat();
//
//   t.append();                               // or insert(), edit()
//   t.fieldByName("Nommer").setAsInteger(7);
//   t.post();                                 // KeyViolation on a duplicate key; state stays Insert
//
//   t.setRange({3}, {9});                     // inclusive, over the current index's fields
//   t.setFilter(where("Betaal") == "Betaal"); t.setFiltered(true);
//   t.locate({"Naam"}, {"O'Brien"}, {.caseInsensitive = true});
//   detail.setMasterLink(&t, {"Nommer"}, {"KlokNr"}); // follows t; append fills KlokNr
//   t.onNewRecord = [](Dataset &d) { d.fieldByName("Betaal").setAsString("Betaal"); };
//   t.beforePost = [](Dataset &d) { if (d.fieldByName("Nommer").isNull()) { d.cancel(); abortSilently(); } };
//   t.beforeDelete = ...; t.beforeDeleteWrites = {"AANSTEL.DB"}; // rule and delete: one unit
//   t.addCalcField("Netto", FieldType::Money); t.onCalcFields = ...;
//
// Several tables written as one unit: Transaction (Transaction.h). SQL over a folder: Query
// (Query.h). Records by position from one table into another: BatchMove (BatchMove.h).
// Table files themselves (create from a layout, copy, move, delete, empty): TableFiles.h.
// In-memory dataset with the same interface: MemDataset (MemDataset.h).
//
// Controls bind to a DataSource (DataSource.h), which forwards the dataset's signals; grids
// read other rows with recordAt() without moving the cursor.
//
// Errors are exceptions derived from DbError (Errors.h): KeyViolation, RecordChanged
// (someone else changed the record since it was read), LockTimeout (another workstation
// held a lock longer than Database::setLockWait), TableInUse, NotOurTable, TableDamaged,
// BadValue (a value that does not fit its field, stored or given). Abort is the silent abort:
// callers that show errors must ignore it.
//
// Several processes may share a folder. Reads made between two turns of the event loop
// share one read lock per table, released when the loop runs again or when this process
// begins or commits any write, so a long job should let pending events through now and then,
// as the screens do.
// Single-threaded, like the screens that use it.

#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Filter.h"
#include "platform/db/TableLayout.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::db {

enum class DatasetState
{
    Inactive,
    Browse,
    Edit,
    Insert
};

class DataSource;

struct LocateOptions
{
    bool caseInsensitive = false;
    bool partialKey = false; // text fields match when they start with the value
};

class Dataset : public QObject
{
    Q_OBJECT

public:
    using Event = std::function<void(Dataset &)>;

    explicit Dataset(QObject *parent = nullptr);
    ~Dataset() override;

    // Lifecycle
    void open();
    void close();
    bool active() const { return state_ != DatasetState::Inactive; }
    void setActive(bool on) { on ? open() : close(); }
    DatasetState state() const { return state_; }
    bool isEditing() const { return state_ == DatasetState::Edit || state_ == DatasetState::Insert; }
    // A field was set since the edit or insert began (a new record's link values and the defaults
    // of onNewRecord do not count).
    bool modified() const { return isEditing() && changedSinceStart_; }

    // Cursor
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int distance);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    int recordCount();
    bool isEmpty();
    int recNo(); // 1-based position in the current order, 0 when none
    // For grids: the values of the record at a position (0-based) of the current order,
    // calculated fields included, without moving the cursor or raising events. Empty when
    // there is no such record.
    std::vector<QVariant> recordAt(int position);
    void refresh(); // reread the records, staying on the current one where it still exists

    // Editing. Moving the cursor while editing posts first.
    void edit();
    void insert(); // like append: the record takes its place in the table's order on post
    void append();
    void post();
    void cancel();
    void deleteRecord();

    // Fields: stored fields in their order (or the declared subset), then calculated fields.
    int fieldCount() const { return int(fields_.size()); }
    Field &field(int index);
    Field &fieldByName(const QString &name); // without regard to case; DbError when absent
    Field *findField(const QString &name);
    // The field's position in the field list, which is its place in recordAt's values; -1 when
    // the dataset has no such field.
    int fieldIndex(const QString &name);
    QStringList fieldNames() const;
    // Before open: the only stored fields this object shows, in this order.
    void setFieldNames(const QStringList &names);
    // Before open: a field not stored, set by onCalcFields on every fetch and, after a change of
    // the record, before the next read of a calculated field.
    void addCalcField(const QString &name, FieldType type, int size = 0);

    // Order
    void setIndexName(const QString &name); // "" = primary key (or insertion order)
    QString indexName() const { return indexName_; }
    void setIndexFieldNames(const QStringList &fields);
    QStringList indexFieldNames() const; // the fields of the current order

    // Ranges on the current order's leading fields, bounds inclusive.
    void setRange(const QVariantList &start, const QVariantList &end);
    void cancelRange();

    // Filters: a typed predicate and/or onFilterRecord, in force while filtered is on.
    void setFilter(const Filter &filter);
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }

    // Searches in the current order, range and filter; move to the record found.
    bool locate(const QStringList &fields, const QVariantList &values, LocateOptions options = {});
    bool findKey(const QVariantList &keyValues);     // exact, on the current order's fields
    void findNearest(const QVariantList &keyValues); // first record whose key is >= the values

    // Master-detail: this dataset shows the records whose detailFields equal the master's
    // masterFields in the master's current record; append and insert fill them in.
    void setMasterLink(Dataset *master, const QStringList &masterFields, const QStringList &detailFields);
    void setMasterSource(DataSource *source, const QStringList &masterFields,
                         const QStringList &detailFields);
    void clearMasterLink();
    Dataset *master() const { return master_; }

    // Data-aware controls: while disabled, no change signals are sent.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return controlsDisabled_ > 0; }

    // Name used in error texts (the table file, or the object's name).
    virtual QString displayName() const;
    virtual bool canModify() const { return true; }

    // Events. A handler may throw Abort (abortSilently()) to stop the operation.
    Event onNewRecord; // after a new record is set up (link fields filled); Abort cancels it
    Event beforeEdit;  // Abort keeps Browse
    Event afterEdit;   // in Edit, with the record as read again for editing
    Event beforePost;  // Abort leaves the record as it is (in edit/insert unless cancelled)
    Event afterPost;
    Event beforeDelete; // Abort keeps the record
    // The tables (files of this dataset's folder) that beforeDelete writes. A table object then
    // runs the rule and the delete as one transaction over its own table and these, so a failure
    // anywhere leaves them all as they were; already in a transaction, it joins that one, which
    // must hold them too.
    QStringList beforeDeleteWrites;
    Event afterDelete;
    Event onCalcFields;                            // set the calculated fields from the current record
    Event afterScroll;                             // after the cursor moved to another record
    std::function<bool(Dataset &)> onFilterRecord; // false hides the record (while filtered)

    // What a back end is asked to select (used by the back ends, not by callers).
    struct OrderField
    {
        int field; // index into fields_
        bool caseInsensitive = false;
        bool descending = false;
    };
    struct Condition
    {
        int field;
        QVariant value; // canonical
        bool caseInsensitive = false;
        bool partial = false;
    };
    struct View
    {
        std::vector<OrderField> order;
        std::vector<Condition> link; // equality, empty values match empty fields
        bool hasRange = false;
        QVariantList rangeStart, rangeEnd; // canonical, over order's leading fields
        Filter filter;                     // All when not filtered
    };

signals:
    void activeChanged(bool active);
    void stateChanged(DatasetState state);
    void dataChanged();    // the set or order of records changed
    void currentChanged(); // another record is current, or its values were replaced
    void fieldChanged(int index);

protected:
    // Back end of a dataset.
    virtual void doOpen() = 0; // calls defineField for each stored field shown
    virtual void doClose() = 0;
    // The records of the view in its order; a back end may give the first ones only and call
    // markRowsPartial(), and gives the rest when doSelectMore is asked for them.
    virtual std::vector<qint64> doSelect(const View &view) = 0;
    virtual void doSelectMore(std::vector<qint64> &rows) { Q_UNUSED(rows) }
    // One more record of a partial view when the back end has it at hand (its scan is on the
    // last record known): true when it appended one, or found the view ends (then it calls
    // markRowsComplete()).
    virtual bool doSelectNext(std::vector<qint64> &rows)
    {
        Q_UNUSED(rows)
        return false;
    }
    // Loads a record into the buffer (may leave fields unloaded for doLoad); false if gone.
    virtual bool doFetch(qint64 ref, bool complete) = 0;
    // True when the buffer holds record ref as it is stored, so an edit need not read it again
    // (the back end then keeps what it read and ends its pending reads).
    virtual bool doKeepForEdit(qint64 ref)
    {
        Q_UNUSED(ref)
        return false;
    }
    virtual QVariant doLoad(int field) = 0;
    // Whether a record just written still belongs to the view; nothing when the back end cannot
    // tell without selecting the view again.
    virtual std::optional<bool> doInView(qint64 ref, const View &view)
    {
        Q_UNUSED(ref)
        Q_UNUSED(view)
        return std::nullopt;
    }
    virtual void doRelease() {}            // keep the current record's values, end pending reads
    virtual void doDrop() { doRelease(); } // the buffer is about to be replaced
    // The back end's mark of the current record as read (kept across recordAt).
    virtual qint64 doVersion() const { return 0; }
    virtual void doSetVersion(qint64) {}
    virtual qint64 doInsert() = 0;
    virtual void doUpdate(qint64 ref) = 0;
    virtual void doDelete(qint64 ref) = 0;
    // Records in view order meeting the conditions (or, when nearest, with the order key >= the
    // values of conds); the caller takes the first it can fetch. Empty when none.
    virtual std::vector<qint64> doFind(const View &view, const std::vector<Condition> &conds,
                                       bool nearest) = 0;
    virtual std::vector<OrderField> orderFor(const QString &indexName, const QStringList &fields);
    // Runs work as one unit of writing over this dataset's own records and the tables named;
    // a back end without table files just runs it.
    virtual void runAsOneWrite(const QStringList &tables, const std::function<void()> &work) { work(); }

    void defineField(const FieldDef &def);
    int storedFieldCount() const { return storedCount_; }
    const FieldDef &fieldDef(int i) const { return fields_[size_t(i)]->def(); }
    const QStringList &declaredFieldNames() const { return declared_; }

    // Buffer access for back ends.
    void setBufferValue(int field, const QVariant &canonicalValue);
    const QVariant &bufferValue(int field) const { return values_[size_t(field)]; }
    bool bufferLoaded(int field) const { return loaded_[size_t(field)] != 0; }
    bool bufferModified(int field) const { return modified_[size_t(field)] != 0; }
    void markUnloaded();
    void markRowsDirty() { rowsDirty_ = true; }
    void markRowsPartial() { rowsPartial_ = true; } // within doSelect
    void markRowsComplete() { rowsPartial_ = false; }
    void completeRows(); // a back end about to lose what it needs to give the rest
    // While doFetch runs for a cursor move: the records of the view and the position fetched
    // (-1 for other fetches).
    const std::vector<qint64> &viewRows() const { return rows_; }
    int fetchPosition() const { return fetchPos_; }

    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

    [[noreturn]] void fail(const QString &message, const QString &operation, const QString &field = {}) const;

    // In-memory evaluation used by MemDataset and for onFilterRecord.
    static bool evaluate(const Filter::Node *node,
                         const std::function<QVariant(const QString &, FieldType *)> &value);
    static int compareKey(const std::vector<OrderField> &order, const std::function<QVariant(int)> &a,
                          const QVariantList &b);

    // What the back end is asked to select now: the order, master link, range and filter.
    View currentView();

    // After a transaction rolled back: the records shown may be stale.
    void invalidateAfterRollback();
    // Grows with every edit or insert begun in this process; editSerial() is the one of the edit
    // or insert in progress. A back end tells by it what began before a transaction.
    static quint64 editSerialNow();
    quint64 editSerial() const { return editSerial_; }

private:
    friend class Field;
    const QVariant &valueOf(int field);
    void setValueOf(int field, const QVariant &v);
    void requireActive(const char *operation) const;
    void checkBrowse(); // posts an edit
    void ensureRows();
    void allRows();             // every record of the view in rows_
    int positionOf(qint64 ref); // in rows_, -1 when not in the view
    int position();             // pos_, found when not known yet
    static constexpr int kUnknownPos = -2;
    bool fetchAt(int pos, int direction);
    void clearBuffer();
    void afterMove(bool scrolled);
    void computeCalcFields();
    void calcAfterFetch();
    void notifyDetails();
    void masterChanged();
    bool editChangesView();
    std::optional<bool> inViewAfterEdit();
    void emitCurrent();
    void emitData();
    void emitState();
    void startNew();
    QVariantList linkValues() const;
    std::vector<Condition> conditionsFor(const QStringList &fields, const QVariantList &values, bool ci,
                                         bool partial, const char *operation);

    std::vector<std::unique_ptr<Field>> fields_;
    QHash<QString, int> byName_;      // case-folded name -> field
    QHash<QString, int> byExactName_; // name as spelt -> the field byName_ gives
    int storedCount_ = 0;
    QStringList declared_;
    struct CalcDef
    {
        QString name;
        FieldType type;
        int size;
    };
    std::vector<CalcDef> calcDefs_;

    std::vector<QVariant> values_;
    std::vector<uint8_t> loaded_, modified_;

    DatasetState state_ = DatasetState::Inactive;
    std::vector<qint64> rows_;
    bool rowsDirty_ = true;
    bool rowsPartial_ = false; // rows_ holds the first records of the view only
    int pos_ = -1;
    int fetchPos_ = -1;
    std::optional<qint64> current_;
    std::optional<qint64> beforeInsert_;
    quint64 editSerial_ = 0;
    bool changedSinceStart_ = false;
    bool eof_ = true, bof_ = true;

    QString indexName_;
    QStringList indexFields_;
    std::vector<OrderField> order_;
    bool hasRange_ = false;
    QVariantList rangeStartRaw_, rangeEndRaw_;
    Filter filter_;
    bool filtered_ = false;

    Dataset *master_ = nullptr;
    QStringList masterFields_, detailFields_;
    std::vector<Dataset *> details_;
    QVariantList lastLink_;
    bool linkValid_ = false;

    int controlsDisabled_ = 0;
    bool watched_ = false; // some object listens to the change signals
    bool inCalc_ = false;
    bool inFilter_ = false;
    bool calcStale_ = false; // a stored field changed since the calculated fields were worked out
};

} // namespace platform::db
