#pragma once

// The benchmarks' yardstick: SQLite alone doing the same inserts, updates and deletes.
//
//   bench::copyFolder(payroll, before);  // the tables as they are before the work
//   ... the timed work on payroll ...
//   {
//       bench::WriteLog log;             // records the rows written from here on
//       ... the same work again, untimed, on a third copy ...
//       log.stop();
//       const double raw = log.replay(before);
//   }
//
// The log takes every row written through SQLite by connections opened while it records (the
// table engine's), with the columns an update changed, and the commits. The replay writes the
// same rows in the same order and commits with the SQLite C API alone: one connection over the
// same table files with their indexes, SQLite's own file layer, prepared statements, the same
// page cache size as the engine's connections.

#include <QString>

#include <memory>

namespace bench {

// False when the environment sets BENCH_NO_RAW (to profile the engine's run alone).
bool rawWanted();

// Copies the files of a folder (not its sub-folders) into another, made when missing.
void copyFolder(const QString &from, const QString &to);

class WriteLog
{
public:
    WriteLog();
    ~WriteLog();
    WriteLog(const WriteLog &) = delete;
    WriteLog &operator=(const WriteLog &) = delete;

    void stop();    // no more rows are recorded
    void restart(); // forgets the rows recorded so far and records again

    struct Counts
    {
        long long inserts = 0, updates = 0, deletes = 0, emptied = 0, commits = 0;
        long long skipped = 0; // rows of tables the replay folder lacks (made by the work itself)
    };
    Counts counts() const { return counts_; }

    // Writes the rows recorded into the tables of folder, which holds the same files as they were
    // before the work; returns the seconds it took. Counts the rows of files folder lacks as
    // skipped.
    double replay(const QString &folder);

    struct Data;

private:
    std::unique_ptr<Data> data_;
    Counts counts_;
};

// "raw SQLite, the same writes (I inserts, U updates, D deletes, C commits): R s; raw/ours Q"
void printRaw(const char *what, const WriteLog &log, double raw, double ours);

} // namespace bench
