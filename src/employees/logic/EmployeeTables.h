#pragma once

// The tables that hold rows of one employee, by employee number: what a permanent deletion
// removes and a renumbering moves. A subsystem whose tables hold employee rows adds them here.

#include "platform/db/TableLayout.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

#include <optional>
#include <vector>

namespace platform::db {
class Table;
}

namespace employees {

struct EmployeeTable
{
    QString table;       // file name in the payroll folder
    QString numberField; // the field holding the employee number
    QString stepAfrikaans;
    QString stepEnglish;
};

// In deletion order; the notes and the master record (AANSTEL1, AANSTEL) come last.
const std::vector<EmployeeTable> &employeeTables();

// The step name in the interface language.
QString stepName(const EmployeeTable &table);

// AANSTEL or AANSTEL1: the master record and its notes.
bool isMasterTable(const EmployeeTable &table);

// The tables in steps of at most a wide change's table count; tables sharing a step name stay in
// one step (SKULD1 with SKULD2), and the master record and its notes form the last.
std::vector<std::vector<EmployeeTable>> employeeTableSteps();

// The order that keeps a table's rows of one employee together as its file does: the primary
// key ("") or an index whose first field is the number field; nothing when none is.
std::optional<QString> orderByNumber(const platform::db::TableLayout &layout, const QString &numberField);

// For a table without such an order: the primary key of every row under the numbers, with the
// row's number, in one pass over the table (a pass per 30,000 numbers, below SQLite's least
// limit of bound values). The table's filter is off after.
std::vector<std::pair<int, QVariantList>> rowsUnder(platform::db::Table &t, const QString &field,
                                                    const QList<int> &numbers);

} // namespace employees
