#pragma once

#include "platform/db/Dataset.h"

#include <map>
#include <memory>

namespace platform::db {

// A dataset held in memory, with the interface of a table (the data module's CDS_
// datasets, report datasets, query results). Its records go when it is closed.
//   MemDataset cds; cds.addField("StelselNaam", FieldType::Alpha, 50); cds.open();
//   cds.append(); cds.fieldByName("StelselNaam").setAsString(name); cds.post();
class MemDataset : public Dataset
{
    Q_OBJECT

public:
    explicit MemDataset(QObject *parent = nullptr);
    ~MemDataset() override;

    void addField(const QString &name, FieldType type, int size = 0); // before open
    void setFieldDefs(const QList<FieldDef> &defs);                   // before open
    QList<FieldDef> fieldDefs() const { return defs_; }
    void addIndex(const IndexDef &index); // named orders for setIndexName

    void emptyDataSet(); // all records removed, fields kept
    void setReadOnly(bool on) { readOnly_ = on; }
    bool canModify() const override { return !readOnly_; }

protected:
    void doOpen() override;
    void doClose() override;
    std::vector<qint64> doSelect(const View &view) override;
    bool doFetch(qint64 ref, bool complete) override;
    QVariant doLoad(int field) override;
    qint64 doInsert() override;
    void doUpdate(qint64 ref) override;
    void doDelete(qint64 ref) override;
    std::vector<qint64> doFind(const View &view, const std::vector<Condition> &conds, bool nearest) override;
    std::vector<OrderField> orderFor(const QString &indexName, const QStringList &fields) override;

    // For fillers such as Query: adds a record as it is, without events.
    void addRecord(std::vector<QVariant> values);

private:
    QVariant rowValue(const std::vector<QVariant> &row, int field) const;
    // The records of a large detail by the values of its link fields, made at its first select
    // and dropped by any change of the records, so that following the master reads only its own.
    struct LinkIndex;
    const std::vector<qint64> *linkedRows(const View &view);
    void changed();
    std::unique_ptr<LinkIndex> linkIndex_;

    QList<FieldDef> defs_;
    QList<IndexDef> indexes_;
    std::vector<int> columns_; // position in defs_ of each stored dataset field
    std::map<qint64, std::vector<QVariant>> rows_;
    qint64 nextId_ = 1;
    std::map<int, int> autoInc_;
    bool readOnly_ = false;
};

} // namespace platform::db
