#pragma once

#include "platform/db/Dataset.h"

#include <QStringEncoder>

#include <memory>

struct sqlite3_stmt;
struct sqlite3;

namespace platform::db {

class Database;
namespace detail {
class TableStore;
}

// A dataset over one table file of a folder: the table object of the data module.
//   Table t; t.setDatabaseName(folder); t.setTableName("LEAVE.DB"); t.open();
// Without setFieldNames it shows every stored field in file order.
class Table : public Dataset
{
    Q_OBJECT

public:
    explicit Table(QObject *parent = nullptr);
    Table(const QString &folder, const QString &tableName, QObject *parent = nullptr);
    ~Table() override;

    void setDatabaseName(const QString &folder); // closed tables only
    QString databaseName() const { return folder_; }
    void setTableName(const QString &fileName); // closed tables only
    QString tableName() const { return tableName_; }

    TableLayout layout() const; // of the open table
    QStringList indexNames() const;
    QString displayName() const override;
    // A read-only table refuses edits, inserts and deletes; the controls bound to it show only.
    void setReadOnly(bool on) { readOnly_ = on; }
    bool readOnly() const { return readOnly_; }
    bool canModify() const override { return !readOnly_; }

    // Gives the fields their values in every record the table presents (its master link, range
    // and filter) that `narrowing` selects too, in one statement, and returns the number of
    // records changed. Inside a Transaction over the table it is part of that unit. For
    // corrections of tables without record rules: it refuses a table object with beforePost or
    // afterPost, a filter with onFilterRecord in force, a record being edited, and fields of
    // the primary key, a unique index or auto-increment. Values are fitted to their fields as
    // a post fits them.
    //   history.updateWhere(where("Rekening") == 1, {{"Kode", "3601"}, {"Ind", "Y"}});
    int updateWhere(const Filter &narrowing, const QList<std::pair<QString, QVariant>> &values);
    // Deletes every record the table presents that `narrowing` selects too, in one statement,
    // and returns the number deleted; the same unit of work and refusals as updateWhere, with
    // beforeDelete and afterDelete in place of the post events.
    //   history.deleteWhere(where("Kode") == QStringLiteral("4142"));
    int deleteWhere(const Filter &narrowing);
    // Appends records as as many appends and posts would store them (auto-increment fields
    // numbered, values fitted to their fields, keys checked) through one statement prepared
    // once, and returns the number appended. Each record holds the values of `fields` in their
    // order, an empty QVariant leaving its field empty. Inside a Transaction over the table it is
    // part of that unit, else a unit of its own. It refuses what updateWhere refuses, a table
    // object with onNewRecord and a detail table.
    //   history.appendRecords({"Periode", "Klok"}, {{3, 5}, {3, 7}});
    int appendRecords(const QStringList &fields, const std::vector<std::vector<QVariant>> &records);

private:
    friend class detail::TableStore;
    void releaseReader();
    void completeView();
    void keepRecord(bool strict);
    void keepValues();
    bool keepPending(std::optional<BadValue> &bad);
    void keepStored(int field, sqlite3_stmt *st, int column, std::optional<BadValue> &bad);
    void enterTransaction(); // the store now reads and writes through a transaction's connection
    void routeChanged();     // the store now reads and writes through another connection
    void reloadAfterChange();
    void reloadAfterRollback();

    void runAsOneWrite(const QStringList &tables, const std::function<void()> &work) override;
    // updateWhere's and deleteWhere's refusals; the statement `head` over the view narrowed, with
    // `values` bound before the view's own, as one write: the records changed.
    void requireWholeChange(const QString &op, bool hasRules) const;
    int writeWhere(const QString &op, const QString &head,
                   const std::vector<std::pair<FieldType, QVariant>> &values, const Filter &narrowing);

    void doOpen() override;
    void doClose() override;
    std::vector<qint64> doSelect(const View &view) override;
    void doSelectMore(std::vector<qint64> &rows) override;
    bool doSelectNext(std::vector<qint64> &rows) override;
    void selectIds(std::vector<qint64> &ids, int limit);
    bool doFetch(qint64 ref, bool complete) override;
    bool doKeepForEdit(qint64 ref) override;
    QVariant doLoad(int field) override;
    void doRelease() override;
    void doDrop() override;
    qint64 doVersion() const override { return version_; }
    void doSetVersion(qint64 v) override // the buffer is one read before: an edit reads it again
    {
        version_ = v;
        readMark_ = {};
    }
    qint64 doInsert() override;
    void doUpdate(qint64 ref) override;
    void doDelete(qint64 ref) override;
    std::optional<bool> doInView(qint64 ref, const View &view) override;
    std::vector<qint64> doFind(const View &view, const std::vector<Condition> &conds, bool nearest) override;
    std::vector<OrderField> orderFor(const QString &indexName, const QStringList &fields) override;

    struct Sql;
    enum class WriteKind
    {
        Post,
        Delete
    };
    void raiseIfChangedElsewhere(qint64 ref, WriteKind kind);
    QString column(int field) const;
    QVariant stored(sqlite3_stmt *st, int column, int field) const; // BadValue when it does not fit
    void bindBuffer(sqlite3_stmt *st, int firstParam, const std::vector<int> &fields,
                    std::vector<char> &nulls);
    void viewWhere(const View &view, Sql &sql) const;
    std::vector<int> viewShape(const View &view) const;
    void viewBinds(const View &view, Sql &sql) const;
    struct KeyCheck
    {
        QStringList fields;
        std::vector<int> layoutFields, bufferFields; // the field shown last for each, or -1
        const char *what;
    };
    void checkNullKeys(const KeyCheck &key, std::optional<qint64> self);
    // Refuses a key with an empty field that another record holds too (SQLite's unique index
    // lets such keys pass): valueOf(i) is the value of the key's field i.
    void refuseEmptyKeyTwice(const KeyCheck &key, const std::function<QVariant(size_t)> &valueOf,
                             std::optional<qint64> self);
    void checkUniqueKeys(std::optional<qint64> self);
    bool fetchComplete(qint64 ref);
    sqlite3_stmt *fetchStatement();
    sqlite3_stmt *prepareOwn(const QString &text, const QString &op = QStringLiteral("read"));
    bool fetchFromStream(qint64 ref);
    bool fetchAhead(qint64 ref);
    void dropAhead();
    void endStream();
    void finalizeFetch();

    QString folder_, tableName_;
    bool readOnly_ = false;
    QString coldSelect_, coldRecords_; // the statement that reads every shown field, and its table
    std::shared_ptr<Database> db_;
    std::shared_ptr<detail::TableStore> store_;
    std::vector<int> columns_; // layout position of each stored dataset field
    qint64 version_ = 0;
    // The state of the file a record was read in: the store's route and its count of writes
    // then (no route: read outside a transaction).
    struct ReadMark
    {
        int route = -1;
        quint64 writes = 0;
        bool operator==(const ReadMark &) const = default;
    };
    ReadMark markNow() const;
    ReadMark readMark_, aheadMark_;      // of the buffer's record; of the records read ahead
    quint64 editsBeforeTransaction_ = 0; // editSerialNow() when the store entered its transaction
    std::vector<QString> quoted_;        // quoted column name of each stored dataset field
    std::vector<int> hot_, fetchHot_, hotColumn_;
    bool hotChanged_ = true;
    sqlite3_stmt *lazy_ = nullptr;
    qint64 lazyRef_ = 0;
    const std::vector<int> *lazyColumn_ = nullptr; // field -> column of lazy_, or -1
    // The forward scan in view order.
    sqlite3_stmt *stream_ = nullptr;
    sqlite3 *streamDb_ = nullptr;
    bool streaming_ = false;
    int streamRow_ = -1;       // the position in the view of the record the stream is on
    bool streamLeads_ = false; // it is on a record the cursor has not fetched yet
    std::vector<int> streamHot_, streamColumn_;
    QString selectTail_, streamTail_;
    std::vector<int> selectShape_; // of the view selectTail_ was made for (empty: made anew)
    quint64 selectWrites_ = 0;     // the store's count of writes at the select
    QString inViewText_;           // whether a record is in the view, for views of inViewShape_
    std::vector<int> inViewShape_;
    QString aheadText_, aheadTextTail_; // the select that reads ahead, and the tail it was made of
    std::vector<int> aheadTextHot_;
    std::shared_ptr<Sql> selectBinds_;
    bool streamBroken_ = false;
    sqlite3_stmt *fetch_ = nullptr;
    sqlite3 *fetchDb_ = nullptr;
    sqlite3_stmt *insert_ = nullptr;
    sqlite3 *insertDb_ = nullptr;
    sqlite3_stmt *full_ = nullptr; // the version and every shown field of a record
    sqlite3 *fullDb_ = nullptr;
    sqlite3_stmt *update_ = nullptr; // the UPDATE of the fields in updateFields_
    sqlite3 *updateDb_ = nullptr;
    std::vector<int> updateFields_, changed_;
    std::vector<char> insertNulls_, updateNulls_; // the parameters bound NULL
    std::vector<KeyCheck> keyChecks_;             // the primary key, then the unique indexes
    // The records at the top of the view, read with the select: ids, versions and the values of
    // aheadHot_ (row by row). Dropped when the read ends or the table is written.
    static constexpr int kAheadValues = 1024, kAheadRows = 256;
    static constexpr int kFirstRows = 64; // ids a select gives before the cursor asks for more
    std::vector<qint64> aheadIds_, aheadVersions_;
    std::vector<QVariant> aheadValues_;
    std::vector<int> aheadHot_;
    std::vector<int> allFields_; // 0 .. stored fields - 1
    QByteArray text_;            // the texts bound to the last write, as UTF-8
    QStringEncoder utf8_{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
};

} // namespace platform::db
