#pragma once

#include <QHash>
#include <QString>

#include <memory>

namespace platform::db {

namespace detail {
class TableStore;
}

// A folder of table files (a payroll folder, or the home folder of templates). One object
// per folder per process, shared by every table object, query and transaction on it. Making
// it removes the super-journals a crash left over in the folder.
class Database
{
public:
    static std::shared_ptr<Database> forFolder(const QString &folder);

    QString folder() const { return folder_; }
    // Full path of a file in the folder, found without regard to case (platform::core::entryPath);
    // folder + name when absent.
    QString pathOf(const QString &fileName) const;
    bool exists(const QString &fileName) const;

    // What a crash left beside the tables of a folder, tidied at its opening: every table beside a
    // journal is opened once for writing, so that an interrupted write is rolled back; a journal
    // still there then holds nothing to roll back (a write killed before any of it reached its
    // table) and goes, and so does a super-journal that no journal names any more. A table that
    // another process is writing, or that is not one SQLite reads, is left as it is; nothing waits.
    static void tidyJournals(const QString &folder);

    // Bounded wait for another process's lock, for every table of every folder (ms).
    static void setLockWait(int ms);
    static int lockWait();

    std::shared_ptr<detail::TableStore> store(const QString &fileName);
    std::shared_ptr<detail::TableStore> openStore(const QString &fileName) const; // only if open

    explicit Database(QString folder);

private:
    QString folder_;
    mutable QHash<QString, std::weak_ptr<detail::TableStore>> stores_;
};

} // namespace platform::db
