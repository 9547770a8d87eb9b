#pragma once

// The key-violation checker without a window: which tables of a folder it looks at, the test of
// one table, and the rebuild of one table from a copy of itself.
//
//   for (const QString &file : shell::checkableTables(folder))
//       if (!shell::checkTable(folder, file).sound()) ...            // marked "Error"
//   shell::rebuildTable(folder + "/TRSAKSIE.DB", {.start = ..., .step = ...}); // throws on failure

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace shell {

// The copy of the table being rebuilt, beside it in its folder; never listed by a check.
inline const QString kRebuildTable = QStringLiteral("Rebuild.db");

// The files of folder named "*.db" (any case) that do not begin with "." and are not
// "REBUILD.DB" in any case, sorted by name. Empty when the folder cannot be read.
QStringList checkableTables(const QString &folder);

struct TableCheckResult
{
    QStringList problems; // why the table failed; empty when it passed
    bool sound() const { return problems.isEmpty(); }
};

// Opens the table, appends an empty record, posts and deletes it, all in one unit of work that
// is rolled back, so the table keeps its records and its counters whatever step fails; then asks
// the engine to verify the file (TableFiles::verify). Any failure is a problem.
TableCheckResult checkTable(const QString &folder, const QString &fileName);

// A rebuild refused before anything was copied or touched; what() is the text to show.
class RebuildRefused : public std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// "This table is in use on another workstation. Close the payroll there and try again."
QString tableInUseText();

struct RebuildProgress
{
    std::function<void(int records)> start; // the number of records to bring back
    std::function<void(int done)> step;     // after each record
};

// Rebuilds the table at tablePath so that its indexes are written afresh:
// 1. copies it aside as "Rebuild.db" through the engine's consistent copy, and the original
//    engine's companions (.px, .xg0 ... .yg2, .val, .mb) that exist by the block copier;
// 2. makes a table of the same layout and indexes under a hidden name in the same folder;
// 3. appends every record of the copy to it by position, as one transaction;
// 4. compares the counts and gives it the copy's record counters, so that the next new record
//    gets the number it would have had; 5. puts it in the table's place in one rename.
// The table is not touched before that rename, so any failure (a duplicate key among the
// records included) leaves it as it was and removes the hidden table; the Rebuild files stay.
// Throws RebuildRefused (tableInUseText()) while another process has the table open, and
// otherwise platform::db::DbError or platform::core::IoError.
void rebuildTable(const QString &tablePath, const RebuildProgress &progress = {});

} // namespace shell
