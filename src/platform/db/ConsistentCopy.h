#pragma once

#include <QStringList>

#include <memory>
#include <vector>

namespace platform::db {

// Files SQLite and the engine keep beside a live table: rollback journals ("-journal"),
// super-journals of units of work ("<table>-mj..."), write-ahead logs ("-wal", "-shm"), the
// engine's lock files ("-lock") and its tables still being written (".<name>.copying",
// ".<name>.creating"). They belong to the folder they were made in: beside another copy of the
// table a journal would be played back onto it. Never copied, archived or restored.
bool isEngineWorkFile(const QString &fileName);

// The names of the regular files at the top of folder that are tables by name ("<Name>.DB", any
// case), as spelt on disk, sorted.
QStringList tableFilesIn(const QString &folder);

// Several tables of one folder held at one moment, for copies that fit together: a unit of
// work another process commits meanwhile (a Transaction over several of them) is in every
// copy or in none.
//
//   Snapshot s(payroll, tableFilesIn(payroll));
//   for (const QString &t : s.tables()) s.copyTo(t, staging + "/" + t);
//
// Each table gets the engine's shared mark (waiting while another process works on it
// exclusively) and a read transaction of its own connection (one connection can attach only
// a few files). SQLite writes a file of a unit of work only while no reader holds that file,
// and keeps every file it wrote from readers until the whole unit is done: once all reads
// have begun, the files stand as at one moment and stay so until the snapshot ends. A busy
// file makes every read start again, so a commit half-way is never waited on while holding
// the others. Gives up with LockTimeout after the lock wait. A table left with an interrupted
// write (a crashed process) is rolled back first, where the folder may be written.
// Hold it only for the copies: writers of the folder wait for it to end.
class Snapshot
{
public:
    Snapshot(const QString &folder, const QStringList &tableFiles);
    ~Snapshot();
    Snapshot(const Snapshot &) = delete;
    Snapshot &operator=(const Snapshot &) = delete;

    // The tables held, as spelt on disk.
    QStringList tables() const;
    // The files named that SQLite cannot read (empty ones, leftovers of the original engine,
    // damaged ones): not held; copy them as plain files.
    QStringList others() const { return others_; }
    // Those of them that are SQLite files, but damaged.
    QStringList damaged() const { return damaged_; }

    // Writes the table as the snapshot holds it to destination (replaced), through SQLite, and
    // runs SQLite's quick check on the copy: TableDamaged (nothing left at destination) when the
    // table holds damaged pages.
    void copyTo(const QString &tableFile, const QString &destination) const;

private:
    struct Held;
    std::vector<std::unique_ptr<Held>> held_;
    QStringList others_;
    QStringList damaged_;
};

// Every table of a folder kept from other processes for one scope, for work that replaces
// the folder: takes the engine's exclusive mark on each table file, so that no other
// process can open one meanwhile. Throws TableInUse (naming the table) when another process
// has one of them open; nothing is held then.
class ExclusiveFolder
{
public:
    explicit ExclusiveFolder(const QString &folder, const QString &operation);
    ~ExclusiveFolder();
    ExclusiveFolder(const ExclusiveFolder &) = delete;
    ExclusiveFolder &operator=(const ExclusiveFolder &) = delete;

private:
    QStringList held_;
};

} // namespace platform::db
