#pragma once

// The scratch payroll the benchmarks build their rows into:
//
//   bench::installHome(home);                            // the table set of a new installation
//   bench::newPayroll(home, folder, bench::Markers::Copied);
//   bench::setFirst(folder, "FIRMA.DB", ...);            // the company record
//   bench::fill(folder, "AANSTEL.DB", n, ...);           // n employees in one unit of work

#include "platform/db/Table.h"

#include <QString>

#include <functional>

namespace bench {

// Installs the table set into home (made when missing), as a new installation makes it.
void installHome(const QString &home);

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
