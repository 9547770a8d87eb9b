// Deleting one pay period from a year of history, and rebuilding the history table:
//   TRSAKSIE 500,000 rows (1,000 employees x 20 accounts x 25 periods), BSTAAT1 25,000,
//   SKULD2 100,000 (4 generated rows per employee and period) and LEAVE 25,000.
// Prints "period delete: <n> rows in <s> s" for period 7 with every group ticked (target under
// 1.0 s), then "rebuild TRSAKSIE: <n> rows in <s> s" (target under 6 s).
// Usage: bench_tabletools [employees]   (default 1000)

#include "shell/logic/PeriodDeletion.h"
#include "shell/logic/TableCheck.h"
#include "data/logic/TableSet.h"
#include "data/logic/Unitdata.h"

#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using platform::db::Table;

namespace {

constexpr int kPeriods = 25;
constexpr int kAccounts = 20;
constexpr int kLedgerRows = 4;

QDate endOf(int period)
{
    return QDate(2024, 3, 1).addDays(14 * period - 1);
}

// Appends rows in one unit of work; fill sets the fields of row i.
void fillTable(const QString &folder, const QString &name, int rows,
               const std::function<void(Table &, int)> &fill)
{
    Table t(folder, name);
    t.open();
    platform::db::Transaction unit(folder, {name});
    for (int i = 0; i < rows; ++i) {
        t.append();
        fill(t, i);
        t.post();
    }
    unit.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int employees = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    QTemporaryDir dir;
    const QString folder = dir.path();
    for (const char *name : {"FIRMA", "PERIODES", "TRSAKSIE", "BSTAAT1", "SKULD2", "LEAVE"})
        platform::db::TableFiles::create(folder, data::findTable(QString::fromLatin1(name))->layout);

    auto set = [](Table &t, const char *field, const QVariant &value) {
        t.fieldByName(QString::fromLatin1(field)).setValue(value);
    };
    fillTable(folder, QStringLiteral("FIRMA.DB"), 1, [&](Table &t, int) { set(t, "Periode", kPeriods); });
    fillTable(folder, QStringLiteral("PERIODES.DB"), kPeriods, [&](Table &t, int i) {
        set(t, "Periodenr", i + 1);
        set(t, "Begindatum", endOf(i + 1).addDays(-13));
        set(t, "Einddatum", endOf(i + 1));
    });
    fillTable(folder, QStringLiteral("TRSAKSIE.DB"), employees * kAccounts * kPeriods, [&](Table &t, int i) {
        set(t, "Klok", i / (kAccounts * kPeriods) + 1);
        set(t, "Rekening", i % kAccounts + 1);
        set(t, "Periode", (i / kAccounts) % kPeriods + 1);
        set(t, "Debiet", 100.0 + i % 97);
    });
    fillTable(folder, QStringLiteral("BSTAAT1.DB"), employees * kPeriods, [&](Table &t, int i) {
        set(t, "Nommer", i / kPeriods + 1);
        set(t, "Periode", i % kPeriods + 1);
    });
    fillTable(folder, QStringLiteral("SKULD2.DB"), employees * kLedgerRows * kPeriods, [&](Table &t, int i) {
        set(t, "Klok", i / (kLedgerRows * kPeriods) + 1);
        set(t, "Rekening", 13 + i % kLedgerRows);
        set(t, "Verw", QStringLiteral("GEGENEREER"));
        set(t, "Datum", endOf((i / kLedgerRows) % kPeriods + 1));
        set(t, "Debiet", 50.0);
    });
    fillTable(folder, QStringLiteral("LEAVE.DB"), employees * kPeriods, [&](Table &t, int i) {
        set(t, "KlokNr", i / kPeriods + 1);
        set(t, "EDatum", endOf(i % kPeriods + 1));
        set(t, "Inkrement", 1.25);
    });

    TFormdata dm;
    dm.setPayrollFolder(folder);
    dm.Tablemagt.open();
    dm.Table6.open();
    QElapsedTimer timer;
    timer.start();
    const shell::PeriodDeletionCount done = shell::deletePeriod(dm, 7, {});
    const double deleteSeconds = double(timer.nsecsElapsed()) / 1e9;
    const int deleted = done.history + done.postedSheets + done.periods + done.ledger + done.leave;
    std::printf("period delete: %d rows in %.3f s\n", deleted, deleteSeconds);
    dm.closeAll();

    int rebuilt = 0;
    timer.restart();
    shell::rebuildTable(QDir(folder).filePath(QStringLiteral("TRSAKSIE.DB")),
                        {.start = [&](int records) { rebuilt = records; }, .step = {}});
    const double rebuildSeconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("rebuild TRSAKSIE: %d rows in %.3f s\n", rebuilt, rebuildSeconds);
    return 0;
}
