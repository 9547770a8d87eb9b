// The removal of inactive employees: 2,000 employees, every second one inactive, each with about
// 200 related rows (leave, accounts and their ledger, posted pay sheets, transaction history, and
// one row each of the pay sheet, terminations, duties, fingerprints and notes); then raw SQLite
// writing the same rows (RawSqlite.h) and the ratio.
//   bench_purge [employees]   (the target is 2 s for 2,000 and the time per row the same for more)

#include "employees/logic/EmployeeTables.h"
#include "employees/logic/Purge.h"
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

int kEmployees = 2000; // or the first argument

// Appends count rows per employee to a table, the number in field, in one transaction.
void fill(const QString &folder, const char *table, const char *field, int count,
          const std::function<void(Table &, int row)> &more = {})
{
    const QString name = QString::fromUtf8(table);
    platform::db::Transaction tx(folder, {name});
    Table t(folder, name);
    t.open();
    for (int n = 1; n <= kEmployees; ++n)
        for (int row = 0; row < count; ++row) {
            t.append();
            t.fieldByName(QString::fromUtf8(field)).setAsInteger(n);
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1)
        kEmployees = std::max(2, std::atoi(argv[1]));
    data::resetSharedState();
    QElapsedTimer seeding;
    seeding.start();
    QTemporaryDir dir;
    const QString folder = dir.path();
    QStringList tables;
    for (const employees::EmployeeTable &t : employees::employeeTables())
        tables << QFileInfo(t.table).baseName();
    tables << QStringLiteral("PROJLYS") << QStringLiteral("EIENSLYS");
    for (const QString &name : tables)
        platform::db::TableFiles::create(folder, data::findTable(name)->layout);

    fill(folder, "AANSTEL.DB", "Nommer", 1, [](Table &t, int) {
        const int n = t.fieldByName(QStringLiteral("Nommer")).asInteger();
        t.fieldByName(QStringLiteral("Aktief"))
            .setAsString(n % 2 ? QStringLiteral("Onaktief") : QStringLiteral("Aktief"));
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
    const qint64 before = rowCount(folder);
    std::fprintf(stderr, "seeded %lld rows in %.2f s\n", static_cast<long long>(before),
                 double(seeding.nsecsElapsed()) / 1e9);

    // The same tables twice more: one as they are before, for raw SQLite, and one to record the
    // purge's writes on.
    QTemporaryDir unchanged, again;
    bench::copyFolder(folder, unchanged.path());
    bench::copyFolder(folder, again.path());

    employees::registerPurge();
    data::shellState.AccessLevel = 5;
    const auto purge = [](const QString &payroll) {
        Table list(payroll, QStringLiteral("AANSTEL.DB"));
        list.setIndexName(QStringLiteral("Snumeries"));
        list.open();
        const QList<int> inactive = employees::inactiveEmployees(list);
        list.close();
        employees::purgeEmployees(payroll, inactive);
        return inactive.size();
    };
    QElapsedTimer timer;
    timer.start();
    const qsizetype inactive = purge(folder);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;

    const qint64 removed = before - rowCount(folder);
    std::printf("remove-inactive: %lld of %d employees, %lld rows, %.2f s\n",
                static_cast<long long>(inactive), kEmployees, static_cast<long long>(removed), seconds);

    if (!bench::rawWanted())
        return 0;
    bench::WriteLog log;
    purge(again.path());
    log.stop();
    const double raw = log.replay(unchanged.path());
    bench::printRaw("remove-inactive", log, raw, seconds);
    return 0;
}
