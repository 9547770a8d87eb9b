// Time of a year-end without a window: a payroll of employees with a large ledger, leave file
// and histories copied into the new year's folder, the histories emptied and the ledger
// appended; then raw SQLite writing the same rows as the reset of the new year (RawSqlite.h).
//   bench_yearend [employees] [ledger-rows] [keep-folder]   (the target is 1.5 s for the default)
// With keep-folder the home folder is built there (it must be empty or absent) and left.

#include "RawSqlite.h"
#include "ScratchPayroll.h"

#include "shell/logic/PayrollFolders.h"
#include "shell/logic/YearEnd.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/db/Table.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>

using platform::core::joinPath;
using platform::db::Table;

namespace {

// Every value follows from the row index and the arguments, so runs with the same arguments
// measure the same data. The employee count must be at least 1, because several rows take i %
// employees; main checks this before calling.
void makePayroll(const QString &home, const QString &folder, int employees, int ledgerRows)
{
    bench::newPayroll(home, folder, bench::Markers::Copied);

    {
        Table firma(folder, QStringLiteral("FIRMA.DB"));
        firma.open();
        firma.first();
        firma.edit();
        // The payroll stands in period 13, the last row of the period table filled next and the
        // only one not marked JA. The year to be closed thus has twelve updated periods and one
        // open one.
        firma.fieldByName(QStringLiteral("Periode")).setAsInteger(13);
        firma.post();
    }
    bench::fill(folder, QStringLiteral("PERIODES.DB"), 13, [](Table &t, int i) {
        // Row 0 is March 2024, row 11 is February 2025 and row 12, the open period, is March 2025.
        const QDate begin = QDate(2024, 3, 1).addMonths(i);
        t.fieldByName(QStringLiteral("Periodenr")).setAsInteger(i + 1);
        t.fieldByName(QStringLiteral("Begindatum")).setAsDate(begin);
        t.fieldByName(QStringLiteral("Einddatum")).setAsDate(begin.addMonths(1).addDays(-1));
        t.fieldByName(QStringLiteral("Opdateer"))
            .setAsString(i < 12 ? QStringLiteral("JA") : QStringLiteral("NEE"));
    });
    bench::fill(folder, QStringLiteral("AANSTEL.DB"), employees, [](Table &t, int i) {
        t.fieldByName(QStringLiteral("Nommer")).setAsInteger(i + 1);
        t.fieldByName(QStringLiteral("Van & voorletters"))
            .setAsString(QStringLiteral("Werker %1").arg(i + 1));
    });
    bench::fill(folder, QStringLiteral("BSTAAT.DB"), employees, [](Table &t, int i) {
        t.fieldByName(QStringLiteral("Nommer")).setAsInteger(i + 1);
        t.fieldByName(QStringLiteral("Betaal")).setAsString(QStringLiteral("Betaal"));
        // Fills Bal1 to Bal10 with values that differ by employee and column: for index 2 they run
        // from 2 to 11.
        for (int b = 1; b <= 10; ++b)
            t.fieldByName(QStringLiteral("Bal%1").arg(b)).setAsFloat(i * 0.5 + b);
    });
    bench::fill(folder, QStringLiteral("SKULD2.DB"), ledgerRows, [employees](Table &t, int i) {
        // The dates go round in 365 days, from 1 March 2024 to 28 February 2025, so no ledger row
        // falls in the open thirteenth period.
        t.fieldByName(QStringLiteral("Datum")).setAsDate(QDate(2024, 3, 1).addDays(i % 365));
        t.fieldByName(QStringLiteral("Verw")).setAsString(QStringLiteral("GEGENEREER"));
        t.fieldByName(QStringLiteral("Besonderhede")).setAsString(QStringLiteral("Betaling/Aftrekking"));
        // Amounts run from 0.25 to 499.25 and the balance falls from 1000 to 1 before starting
        // over. The balance is filler, not a running total of the amounts.
        t.fieldByName(QStringLiteral("Debiet")).setAsFloat(i % 500 + 0.25);
        t.fieldByName(QStringLiteral("Balans")).setAsFloat(1000.0 - i % 1000);
        t.fieldByName(QStringLiteral("Rekening")).setAsInteger(13 + i % 7);
        // Deals the rows out to the employees in turn: with the defaults, 200000 rows over 1000
        // employees make 200 each.
        t.fieldByName(QStringLiteral("Klok")).setAsInteger(1 + i % employees);
    });
    // This and the two histories below have fixed sizes that the arguments do not change, so a run
    // with few employees still copies 50000 leave rows and empties large histories.
    bench::fill(folder, QStringLiteral("LEAVE.DB"), 50000, [employees](Table &t, int i) {
        t.fieldByName(QStringLiteral("KlokNr")).setAsInteger(1 + i % employees);
        t.fieldByName(QStringLiteral("Inkrement")).setAsFloat(1.25);
        t.fieldByName(QStringLiteral("VerlofRede")).setAsString(QStringLiteral("Normale verlof inkrement"));
    });
    bench::fill(folder, QStringLiteral("TRSAKSIE.DB"), 500000, [employees](Table &t, int i) {
        t.fieldByName(QStringLiteral("Periode")).setAsInteger(1 + i % 12);
        t.fieldByName(QStringLiteral("Klok")).setAsInteger(1 + i % employees);
        t.fieldByName(QStringLiteral("Rekening")).setAsInteger(1 + i % 20);
        t.fieldByName(QStringLiteral("Debiet")).setAsFloat(i % 900 + 0.5);
    });
    bench::fill(folder, QStringLiteral("BSTAAT1.DB"), 25000, [employees](Table &t, int i) {
        t.fieldByName(QStringLiteral("Periode")).setAsInteger(1 + i % 12);
        t.fieldByName(QStringLiteral("Nommer")).setAsInteger(1 + i % employees);
    });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int employees = args.size() > 1 ? args[1].toInt() : 1000;
    const int ledgerRows = args.size() > 2 ? args[2].toInt() : 200000;
    // Declared outside the branch so that the temporary folder lasts until main returns, when its
    // destructor removes it. With a keep-folder the pointer stays null and nothing is removed.
    std::unique_ptr<QTemporaryDir> temporary;
    QString home;
    if (args.size() > 3) {
        home = QDir(args[3]).absolutePath();
        QDir().mkpath(home);
    } else {
        temporary = std::make_unique<QTemporaryDir>();
        home = temporary->path();
    }
    // Stops before anything is written into a folder that already holds files. An employee count
    // that is not a number reads as 0 and is refused as well.
    if (employees < 1 || ledgerRows < 0 || !QDir(home).isEmpty()) {
        std::fprintf(stderr, "usage: bench_yearend [employees] [ledger-rows] [keep-folder (empty or new)]\n");
        return 2;
    }

    bench::installHome(home);
    makePayroll(home, joinPath(home, QStringLiteral("LONE2024")), employees, ledgerRows);

    // A year-end into newName; before its new year is reset, beforeReset sees the folder the
    // old year's files were copied into.
    const auto yearEnd = [&](const QString &newName,
                             const std::function<void(const QString &)> &beforeReset) {
        // Declared outside the block because the dates outlive the data module: they are read from
        // the old year here and handed to resetNewYear after the copy.
        shell::KeptDates kept;
        {
            // The module is closed and destroyed before the files are copied, so the old year's
            // tables are no longer open through it by then.
            TFormdata dm;
            dm.setPayrollFolder(joinPath(home, QStringLiteral("LONE2024")));
            kept = shell::takeCurrentPeriodDates(dm);
            dm.closeAll();
        }
        QFile errorLog(joinPath(home, QStringLiteral("LONE2024/Foute.txt")));
        // Truncating gives each year-end an empty log, so the size returned below counts this
        // run's messages only. The value -1 marks a failure, which no file size can be mistaken
        // for.
        if (!errorLog.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return qint64(-1);
        shell::YearEnd run(home, QStringLiteral("LONE2024"), newName);
        if (!run.makeFolder())
            return qint64(-1);
        run.copyFiles(errorLog);
        if (beforeReset) {
            // Until finish, the new year is looked for under a hidden name such as .LONE2026.new-*
            // in the home folder. The leading dot is why the Hidden filter is needed. The callback
            // gets an empty string if no such folder is found.
            const QStringList made = QDir(home).entryList(
                {QLatin1Char('.') + newName + QStringLiteral(".new-*")}, QDir::Dirs | QDir::Hidden);
            beforeReset(made.isEmpty() ? QString() : joinPath(home, made.first()));
        }
        // The order matters: the reset works on the files just copied, and finish comes last,
        // after the callback has seen them as they were.
        run.resetNewYear(kept);
        run.finish();
        // Closed before its size is taken, so that text still in the buffer is counted.
        errorLog.close();
        return errorLog.size();
    };

    QElapsedTimer timer;
    timer.start();
    // The empty callback is false when tested, so the timed run makes no snapshot. The time covers
    // the whole year-end, from reading the dates to closing the log, but not the building of the
    // payroll.
    const qint64 notInUse = yearEnd(QStringLiteral("LONE2025"), {});
    if (notInUse < 0)
        return 1;
    const double seconds = timer.elapsed() / 1000.0;

    std::printf("year-end: %d employees, %d ledger rows: %.2f s\n", employees, ledgerRows, seconds);
    if (notInUse > 0)
        std::printf("files not in use: %lld bytes in Foute.txt\n", notInUse);

    if (bench::rawWanted()) {
        // The new year's tables as copied, for raw SQLite; the year-end again records its writes.
        // (Recording from the start: a table opened while the files are copied is written later.)
        const QString unchanged = joinPath(home, QStringLiteral("UNCHANGED"));
        // The old year is closed a second time into another folder name, as LONE2025 is already
        // taken. The callback first copies the tables and then restarts the log, so the copying
        // comes before the writes of the reset.
        bench::WriteLog log;
        if (yearEnd(QStringLiteral("LONE2026"), [&](const QString &made) {
                bench::copyFolder(made, unchanged);
                log.restart();
            }) < 0)
            return 1;
        log.stop();
        // Replayed on the snapshot, because the new year's own tables have already been reset by
        // then.
        const double raw = log.replay(unchanged);
        // Compared with the time of the first run; the second one also paid for the snapshot and
        // the recording.
        bench::printRaw("year-end", log, raw, seconds);
    }
    return 0;
}
