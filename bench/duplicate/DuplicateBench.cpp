// Time of the duplicate payroll for a reconciliation without a window: a weekly payroll of N
// workers with a year of history (52 posted pay sheets and 208 transaction rows each), built
// under the current directory and duplicated through the run with its question answered Yes.
//   bench_duplicate [workers]      (default 10000: 520,000 and 2,080,000 history rows)
// Fails unless the copy holds every history row of the live payroll.

#include "ScratchPayroll.h"

#include "returns/logic/DuplicatePayroll.h"
#include "returns/logic/PayrollFolderCopy.h"

#include "platform/core/Paths.h"
#include "platform/db/Table.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>

#include <cstdio>

using platform::core::joinPath;
using platform::db::Table;

namespace {

constexpr int kWeeks = 52;
constexpr int kRowsPerWeek = 4;

qint64 rows(const QString &folder, const QString &table)
{
    Table t(folder, table);
    t.open();
    return t.recordCount();
}

// Used on the live payroll and on the copy alike, so the final check compares the sum of the two
// tables, not each table by itself.
qint64 historyRows(const QString &folder)
{
    return rows(folder, QStringLiteral("BSTAAT1.DB")) + rows(folder, QStringLiteral("TRSAKSIE.DB"));
}

void makePayroll(const QString &home, const QString &folder, int workers)
{
    bench::newPayroll(home, folder, bench::Markers::Copied);
    bench::setFirst(folder, QStringLiteral("FIRMA.DB"), [](Table &t) {
        t.fieldByName(QStringLiteral("FirmaNaam")).setAsString(QStringLiteral("ACME Boerdery"));
        t.fieldByName(QStringLiteral("BetaalPeriode")).setAsString(QStringLiteral("Weekliks"));
        // Period 53, the one after the 52 weeks of history written below.
        t.fieldByName(QStringLiteral("Periode")).setAsInteger(kWeeks + 1);
    });
    bench::fill(folder, QStringLiteral("AANSTEL.DB"), workers, [](Table &t, qint64 i) {
        t.fieldByName(QStringLiteral("Nommer")).setAsInteger(int(i + 1));
        t.fieldByName(QStringLiteral("Van & voorletters"))
            .setAsString(QStringLiteral("Werker %1").arg(i + 1));
    });
    bench::fill(folder, QStringLiteral("BSTAAT.DB"), workers, [](Table &t, qint64 i) {
        t.fieldByName(QStringLiteral("Nommer")).setAsInteger(int(i + 1));
        t.fieldByName(QStringLiteral("Naam")).setAsString(QStringLiteral("Werker %1").arg(i + 1));
    });
    // Rows go week by week, all workers within each. With 10,000 workers, row 25,003 gets Periode
    // 3 and Nommer 5004. The count is widened to 64 bits before the multiplication, and the next
    // fill does the same.
    bench::fill(folder, QStringLiteral("BSTAAT1.DB"), qint64(workers) * kWeeks,
                [workers](Table &t, qint64 i) {
                    t.fieldByName(QStringLiteral("Periode")).setAsInteger(int(i / workers + 1));
                    t.fieldByName(QStringLiteral("Nommer")).setAsInteger(int(i % workers + 1));
                    t.fieldByName(QStringLiteral("Hoev1")).setAsFloat(45);
                    t.fieldByName(QStringLiteral("Tarief1")).setAsFloat(28.79);
                });
    const QDate first(2024, 3, 1);
    bench::fill(folder, QStringLiteral("TRSAKSIE.DB"), qint64(workers) * kWeeks * kRowsPerWeek,
                [workers, first](Table &t, qint64 i) {
                    const int week = int(i / (qint64(workers) * kRowsPerWeek));
                    const int line = int(i % kRowsPerWeek);
                    t.fieldByName(QStringLiteral("Periode")).setAsInteger(week + 1);
                    t.fieldByName(QStringLiteral("Klok")).setAsInteger(int(i / kRowsPerWeek % workers + 1));
                    t.fieldByName(QStringLiteral("Rekening")).setAsInteger(line == 0 ? 1 : 10 + line);
                    // The last day of each seven-day week: 7 March 2024 for week 0 and 27 February
                    // 2025 for week 51.
                    t.fieldByName(QStringLiteral("Datum")).setAsDate(first.addDays(7 * week + 6));
                    if (line == 0)
                        t.fieldByName(QStringLiteral("Krediet")).setAsFloat(1295.55);
                    else
                        t.fieldByName(QStringLiteral("Debiet")).setAsFloat(12.95 * line);
                });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // toInt() gives 0 for text that is not a number, so the test below rejects it along with zero
    // and negative counts.
    const int workers = args.size() > 1 ? args[1].toInt() : 10000;
    if (args.size() > 2 || workers < 1) {
        std::fprintf(stderr, "usage: bench_duplicate [workers]\n");
        return 2;
    }

    // The folder is removed when home is destroyed, so home has to live until the last count at
    // the end of main.
    bench::ScratchHome home("bench_duplicate");
    if (!home.isValid())
        return 1;
    const QString payroll = QStringLiteral("ACME");
    makePayroll(home.path(), joinPath(home.path(), payroll), workers);
    // Counted before the duplicate is made and outside the timed part, as the figure the copy must
    // match.
    const qint64 live = historyRows(joinPath(home.path(), payroll));

    returns::DuplicateSteps steps;
    steps.confirm = [] { return true; };
    QString reason;
    // The step itself can only answer true or false, so the reason for a failed copy is kept in
    // the outer variable for the message below. It stays empty when the run ends without calling
    // this step.
    steps.copy = [&reason](const QString &source, const QString &destination) {
        const returns::FolderCopyResult result = returns::copyPayrollFolder(source, destination);
        reason = result.reason;
        return result.copied;
    };
    QElapsedTimer timer;
    timer.start();
    // The time covers the whole run, not just the copying of files; building the payroll and
    // counting its rows are left out.
    const returns::DuplicateResult result = returns::duplicatePayroll(
        home.path(), payroll, QString::fromLatin1(returns::kAugustDuplicateSuffix), steps);
    const double seconds = timer.elapsed() / 1000.0;
    if (result.outcome != returns::DuplicateOutcome::Copied) {
        std::fprintf(stderr, "the duplicate was not made: %s\n", qPrintable(reason));
        return 1;
    }

    // Counted in the folder the run reports, so the check reads the tables it really made.
    const qint64 copied = historyRows(result.folder);
    std::printf("duplicate: %d workers, %lld history rows in %.2f s\n", workers, copied, seconds);
    if (copied != live) {
        std::fprintf(stderr, "the copy holds %lld history rows, the payroll %lld\n", copied, live);
        return 1;
    }
    return 0;
}
