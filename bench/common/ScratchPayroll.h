#pragma once

// The scratch payroll the benchmarks build their rows into:
//
//   bench::ScratchHome home("bench_x");                  // or bench::installHome(folder)
//   if (!home.isValid()) return 1;
//   const QString folder = joinPath(home.path(), "LONE2026");
//   bench::newPayroll(home, folder, bench::Markers::Copied);
//   bench::setFirst(folder, "FIRMA.DB", ...);            // the company record
//   bench::fill(folder, "AANSTEL.DB", n, ...);           // n employees in one unit of work

#include "platform/db/Table.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace bench {

// Installs the table set into home (made when missing), as a new installation makes it.
void installHome(const QString &home);

// A home folder under the current directory (on its disk, as a payroll folder is) named
// name-XXXXXX, removed at the end: the program folder, with the table set installed.
class ScratchHome
{
public:
    explicit ScratchHome(const char *name);
    bool isValid() const { return dir_.isValid(); } // false when it cannot be made (said on stderr)
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// Whether a new payroll also gets the home folder's data-version marker files.
enum class Markers
{
    Left,
    Copied
};

// Makes folder when missing and copies the home folder's template tables into it.
void newPayroll(const QString &home, const QString &folder, Markers markers = Markers::Left);

// Sets the fields of a table's first record, appended when the table is empty.
void setFirst(const QString &folder, const QString &table,
              const std::function<void(platform::db::Table &)> &set);

// Appends count records in one unit of work; set fills the fields of record i (from 0).
void fill(const QString &folder, const QString &table, qint64 count,
          const std::function<void(platform::db::Table &, qint64)> &set);

} // namespace bench
