#pragma once

#include "platform/db/TableLayout.h"

#include <QStringList>

namespace platform::db {

// Table files as files: a table is "<Name>.DB" (an SQLite file holding the records, the
// layout and the indexes) plus any companions of the same base name that exist: our
// "-journal" (an interrupted write, which must stay with its table) and leftovers of the
// original engine (PX, MB, VAL, XGn, YGn). Copy, move, rename and delete handle them
// together. File names are found without regard to case; new files take the given spelling.
namespace TableFiles {

// Creates a table file from a layout (the installation step that builds the template set).
// Fails when the file exists, unless replace is set.
void create(const QString &folder, const TableLayout &layout, bool replace = false);

QString find(const QString &folder, const QString &fileName); // full path, or empty
bool exists(const QString &folder, const QString &fileName);
QStringList companions(const QString &tablePath); // existing companion paths

// Layout stored in a table file; NotOurTable for a file that is not one of ours.
TableLayout readLayout(const QString &folder, const QString &fileName);
// Throws NotOurTable with a clear text when the file is not one of our tables.
void check(const QString &folder, const QString &fileName);

// A consistent copy, even while others use the source; replaces the destination.
void copy(const QString &srcFolder, const QString &srcName, const QString &dstFolder,
          const QString &dstName = {});
void move(const QString &srcFolder, const QString &srcName, const QString &dstFolder,
          const QString &dstName = {});
void rename(const QString &folder, const QString &oldName, const QString &newName);
void remove(const QString &folder, const QString &fileName);

// All records deleted, layout and indexes kept. Needs the table free of other processes.
void empty(const QString &folder, const QString &fileName);

// Every record deleted as one write, inside the caller's Transaction when one holds the table;
// layout, indexes and record counters kept. Other processes may have the table open: their table
// objects find the records gone at their next read.
void deleteRecords(const QString &folder, const QString &fileName);

// Gives the table dstName the record counters of srcName where they are ahead of its own: the
// last number each auto-increment field gave (fields matched by name) and the last record id.
// For a table refilled from a copy of itself, so that a number once given is not given again.
void keepCounters(const QString &srcFolder, const QString &srcName, const QString &dstFolder,
                  const QString &dstName);

// True while another process has the table open (ask before exclusive work).
bool isInUseByAnother(const QString &folder, const QString &fileName);

// The problems found in a table file: SQLite's integrity check (an index that no longer matches
// its records, damaged pages), the engine's own check that the stored records and indexes are
// as the file's layout declares them, and a read of every stored value as its field's type.
// Damage is told in words, naming the table ("Table BSTAAT is damaged: field Nommer of record
// 3: 'abc' is stored where an integer belongs"). Empty when the table is sound; a file that is
// not one of our tables, or not a regular file at all, gives one problem saying so, at once.
// Throws DbError when the file cannot be read (a lock held too long elsewhere).
QStringList verify(const QString &folder, const QString &fileName);

// Gives a table a newer layout in place: fields appended at the end, text widths grown.
// Every existing field keeps its position, name and type.
void upgradeLayout(const QString &folder, const QString &fileName, const TableLayout &newLayout);

} // namespace TableFiles

} // namespace platform::db
