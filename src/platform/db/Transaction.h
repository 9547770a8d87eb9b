#pragma once

#include <QStringList>

#include <memory>
#include <vector>

namespace platform::db {

class Database;
namespace detail {
class Connection;
class TableStore;
} // namespace detail

// Several tables of one folder written as one unit: a crash or an error before commit
// leaves every one of them as it was. A stack object: leaving the scope uncommitted rolls back.
//
//   Transaction tx(folder, {"BSTAAT.DB", "BSTAAT1.DB", "TRSAKSIE.DB", "PERIODES.DB"});
//   ... post records through any table objects on these files ...
//   tx.commit();
//
// One transaction holds at most kMaxTables tables: SQLite joins files into one atomic
// commit only within one connection, which holds its main file plus at most 10 attached
// files in Debian's build. Tables not named here keep writing on their own.
// After a rollback the open table objects on these tables reread their records; one whose edit
// or insert began before the transaction keeps it, since it wrote nothing there.
// A table object's delete whose beforeDelete rule writes other tables runs in a transaction of
// its own, or joins one that holds them all (Dataset::beforeDeleteWrites).
class Transaction
{
public:
    static constexpr int kMaxTables = 11;

    Transaction(const QString &folder, const QStringList &tableFiles);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();
    bool active() const { return active_; }

private:
    void finish(bool rolledBack);

    std::shared_ptr<Database> db_;
    std::vector<std::shared_ptr<detail::TableStore>> stores_;
    std::unique_ptr<detail::Connection> conn_;
    bool active_ = false;
};

} // namespace platform::db
