// The renumbering of all employees: 1,000 employees in 10 work groups, every fifth one inactive,
// each with the purge benchmark's about 200 related rows, numbered from 3 in steps of 3; then
// raw SQLite writing the same rows (RawSqlite.h) and the ratio.
//   bench_renumber [employees]   (2 to 4999, the most a payroll renumbers; the target is 2 s for
//                                 1,000 and the time per row the same for more)

#include "employees/logic/EmployeeTables.h"
#include "employees/logic/NumberMoves.h"
#include "data/logic/SharedState.h"
#include "data/logic/TableSet.h"

#include "RawSqlite.h"

#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

using platform::db::Table;

namespace {

int kEmployees = 1000; // or the first argument
constexpr int kGroups = 10;

int numberOf(int employee)
{
    return 3 * employee;
}

// Appends count rows per employee to a table, the number in field, in one transaction.
void fill(const QString &folder, const char *table, const char *field, int count,
          const std::function<void(Table &, int row)> &more = {})
{
    const QString name = QString::fromUtf8(table);
    platform::db::Transaction tx(folder, {name});
    Table t(folder, name);
    t.open();
    for (int e = 1; e <= kEmployees; ++e)
        for (int row = 0; row < count; ++row) {
            t.append();
            t.fieldByName(QString::fromUtf8(field)).setAsInteger(numberOf(e));
            if (more)
                more(t, row);
            t.post();
        }
    tx.commit();
}

qint64 rowCount(const QString &folder)
{
    qint64 rows = 0;
    for (const employees::EmployeeTable &t : employees::employeeTables()) {
        Table table(folder, t.table);
        table.open();
        rows += table.recordCount();
    }
    return rows;
}

QString groupName(int n)
{
    return QStringLiteral("SPAN %1").arg(n % kGroups);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1)
        kEmployees = std::clamp(std::atoi(argv[1]), 2, 4999);
    data::resetSharedState();
    QElapsedTimer seeding;
    seeding.start();
    QTemporaryDir dir;
    const QString folder = dir.path();
    QStringList tables;
    for (const employees::EmployeeTable &t : employees::employeeTables())
        tables << QFileInfo(t.table).baseName();
    tables << QStringLiteral("PROJLYS") << QStringLiteral("EIENSLYS") << QStringLiteral("WSPAN");
    for (const QString &name : tables)
        platform::db::TableFiles::create(folder, data::findTable(name)->layout);
    {
        Table groups(folder, QStringLiteral("WSPAN.DB"));
        groups.open();
        for (int g = 0; g < kGroups; ++g) {
            groups.append();
            groups.fieldByName(QStringLiteral("Werkspan")).setAsString(groupName(g));
            groups.post();
        }
    }
    fill(folder, "AANSTEL.DB", "Nommer", 1, [](Table &t, int) {
        const int n = t.fieldByName(QStringLiteral("Nommer")).asInteger();
        t.fieldByName(QStringLiteral("Aktief"))
            .setAsString(n % 5 ? QStringLiteral("Aktief") : QStringLiteral("Onaktief"));
        t.fieldByName(QStringLiteral("Werkspan")).setAsString(groupName(n));
    });
    fill(folder, "BSTAAT.DB", "Nommer", 1);
    fill(folder, "Ontslag.db", "Nommer", 1);
    fill(folder, "PligVer.DB", "No", 1);
    fill(folder, "Fingerprints.DB", "No", 1);
    fill(folder, "AANSTEL1.DB", "Kloknr", 1);
    fill(folder, "LEAVE.DB", "KlokNr", 12);
    fill(folder, "BSTAAT1.DB", "Nommer", 12,
         [](Table &t, int row) { t.fieldByName(QStringLiteral("Periode")).setAsInteger(row + 1); });
    fill(folder, "SKULD1.DB", "Klok", 10,
         [](Table &t, int row) { t.fieldByName(QStringLiteral("Rekening")).setAsInteger(11 + row); });
    fill(folder, "SKULD2.DB", "Klok", 40,
         [](Table &t, int row) { t.fieldByName(QStringLiteral("Rekening")).setAsInteger(11 + row % 10); });
    fill(folder, "TRSAKSIE.DB", "Klok", 120,
         [](Table &t, int row) { t.fieldByName(QStringLiteral("Periode")).setAsInteger(1 + row % 12); });
    const qint64 rows = rowCount(folder);
    std::fprintf(stderr, "seeded %lld rows in %.2f s\n", static_cast<long long>(rows),
                 double(seeding.nsecsElapsed()) / 1e9);

    // The same tables twice more: one as they are before, for raw SQLite, and one to record the
    // renumbering's writes on.
    QTemporaryDir unchanged, again;
    bench::copyFolder(folder, unchanged.path());
    bench::copyFolder(folder, again.path());

    employees::registerNumberMoves();
    QElapsedTimer timer;
    timer.start();
    const employees::RenumberAllResult result = employees::renumberAllEmployees(folder);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (result.refusal != employees::RenumberRefusal::None) {
        std::fprintf(stderr, "refused\n");
        return 1;
    }
    // Every row is under a number from 1 to the count of active ones, or from 5001 on.
    const int active = kEmployees - kEmployees / 5;
    qint64 placed = 0;
    for (const employees::EmployeeTable &t : employees::employeeTables()) {
        Table table(folder, t.table);
        table.open();
        for (table.first(); !table.eof(); table.next()) {
            const int n = table.fieldByName(t.numberField).asInteger();
            placed += (n >= 1 && n <= active) || (n >= 5001 && n <= 5000 + kEmployees - active);
        }
    }
    if (placed != rows) {
        std::fprintf(stderr, "%lld of %lld rows renumbered\n", static_cast<long long>(placed),
                     static_cast<long long>(rows));
        return 1;
    }
    std::printf("renumber-all: %d employees, %lld rows, %.2f s\n", kEmployees, static_cast<long long>(rows),
                seconds);

    if (!bench::rawWanted())
        return 0;
    bench::WriteLog log;
    employees::renumberAllEmployees(again.path());
    log.stop();
    const double raw = log.replay(unchanged.path());
    bench::printRaw("renumber-all", log, raw, seconds);
    return 0;
}
