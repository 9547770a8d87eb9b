#pragma once

#include "platform/db/MemDataset.h"

#include <QHash>

namespace platform::db {

// Read-only SQL over the tables of one folder. Each table the text names is attached under
// its own name, bare ("BSTAAT") or as the file name in quotes ("BSTAAT.DB"), so the SQL
// reads like the original local SQL. Values go in as parameters, never into the text:
//
//   Query q;
//   q.setDatabaseName(folder);
//   q.setSql("SELECT b.Nommer, b.Naam FROM BSTAAT b, FIRMA f "
//            "WHERE b.Betaal = :betaal AND b.Nommer BETWEEN f.BKlok AND f.EKlok");
//   q.setParam("betaal", "Betaal");
//   q.open(); // then a read-only dataset like any other
//
// One query names at most kMaxTables tables (Debian's SQLite attaches at most 10 files to
// a connection). Columns taken straight from a table keep its field types.
class Query : public MemDataset
{
    Q_OBJECT

public:
    static constexpr int kMaxTables = 10;

    explicit Query(QObject *parent = nullptr);

    void setDatabaseName(const QString &folder);
    QString databaseName() const { return folder_; }
    void setSql(const QString &sql);
    QString sql() const { return sql_; }
    void setParam(const QString &name, const QVariant &value); // ":name" in the text
    void setParams(const QVariantList &values);                // "?" in the text, in order
    void clearParams();
    // Each table is read in the order of its records unless set: a text whose result does not
    // hang on the order the rows are read in (grouped sums, a complete ORDER BY of its own) may
    // set it, so that SQLite reads the table straight, through its indexes where they serve, and
    // sorts a large result with up to kSortThreads helper threads.
    void setUnorderedTables(bool on) { unordered_ = on; }
    static constexpr int kSortThreads = 4;

    // The tables the text names, as found in the folder (for callers that check).
    QStringList tablesUsed() const;

    QString displayName() const override;

protected:
    void doOpen() override;

private:
    QString folder_, sql_;
    QHash<QString, QVariant> named_;
    QVariantList positional_;
    bool unordered_ = false;
};

} // namespace platform::db
