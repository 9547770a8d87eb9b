// Time of the payment-history page's commands over a large history without a window: a monthly
// payroll of N pay-sheet records with twelve posted periods of eight rows per worker (accounts 1,
// 2, 5, 11, 12, 13, 21 coded "4142", and 24), built from the installed template set under the
// current directory, and a second payroll of as many other workers for the merge.
//   bench_history [workers]      (default 10000: 960,000 history rows)
// Each command prints "<name>: X.XX s, R rows"; a wrong count ends the run with exit code 1.
// "remove" runs before "sdl": the posted history carries the levy, which "sdl" does not add again.

#include "ScratchPayroll.h"

#include "returns/logic/PaymentHistory.h"

#include "platform/core/Paths.h"
#include "platform/db/Table.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <array>
#include <cstdio>
#include <functional>

using platform::core::joinPath;
using platform::db::Table;

namespace {

constexpr int kPeriods = 12;
constexpr std::array<int, 8> kAccounts{1, 2, 5, 11, 12, 13, 21, 24};

// A payroll of workers first + 1 to first + workers with their posted history.
void makePayroll(const QString &home, const QString &folder, int workers, int first = 0)
{
    bench::newPayroll(home, folder);
    bench::fill(folder, QStringLiteral("BSTAAT.DB"), workers, [first](Table &t, qint64 i) {
        t.fieldByName(QStringLiteral("Nommer")).setAsInteger(first + int(i) + 1);
        t.fieldByName(QStringLiteral("Naam")).setAsString(QStringLiteral("Werker %1").arg(first + i + 1));
    });
    const qint64 rows = qint64(workers) * kPeriods * qint64(kAccounts.size());
    bench::fill(folder, QStringLiteral("TRSAKSIE.DB"), rows, [first](Table &t, qint64 i) {
        const int account = kAccounts[size_t(i % qint64(kAccounts.size()))];
        const qint64 rest = i / qint64(kAccounts.size());
        const int period = int(rest % kPeriods) + 1;
        const int worker = first + int(rest / kPeriods) + 1;
        const double amount = 100.0 + double(i % 997) + 0.25 * double(i % 4);
        t.fieldByName(QStringLiteral("Periode")).setAsInteger(period);
        t.fieldByName(QStringLiteral("Klok")).setAsInteger(worker);
        t.fieldByName(QStringLiteral("Rekening")).setAsInteger(account);
        t.fieldByName(QStringLiteral("Datum")).setAsDate(QDate(2025, 3, 1).addMonths(period).addDays(-1));
        t.fieldByName(account > 10 ? QStringLiteral("Debiet") : QStringLiteral("Krediet")).setAsFloat(amount);
        if (account == 21) {
            t.fieldByName(QStringLiteral("Kode")).setAsString(QStringLiteral("4142"));
            t.fieldByName(QStringLiteral("Beskrywing"))
                .setAsString(QStringLiteral("Employer SDL contribution"));
        }
    });
}

// Times one command and prints its line; false when its count is not the one expected.
bool timed(const char *name, qint64 expected, const std::function<qint64()> &command)
{
    QElapsedTimer timer;
    timer.start();
    const qint64 rows = command();
    std::printf("%s: %.2f s, %lld rows\n", name, double(timer.elapsed()) / 1000.0, rows);
    std::fflush(stdout);
    if (rows != expected) {
        std::fprintf(stderr, "%s: %lld rows, expected %lld\n", name, rows, expected);
        return false;
    }
    return true;
}

void filterOnPeriod(Table &history, int period)
{
    returns::HistoryBoxes boxes;
    boxes[returns::PeriodBox] = {true, QString::number(period)};
    returns::applyHistoryView(history, returns::historyView(boxes));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int workers = args.size() > 1 ? args[1].toInt() : 10000;
    if (workers < 1 || workers > 30000) {
        std::fprintf(stderr, "usage: bench_history [workers]\n");
        return 2;
    }
    const bench::ScratchHome home("bench_history");
    if (!home.isValid())
        return 1;
    const QString folder = joinPath(home.path(), QStringLiteral("LONE2026"));
    const QString second = joinPath(home.path(), QStringLiteral("TWEEDE"));
    makePayroll(home.path(), folder, workers);
    // The other payroll's workers are its own, numbered on from this payroll's.
    makePayroll(home.path(), second, workers, workers);

    const qint64 n = workers;
    const qint64 perPeriod = n * qint64(kAccounts.size());
    Table history(folder, QStringLiteral("TRSAKSIE.DB"));
    history.setIndexName(QStringLiteral("klokrekper"));
    history.open();
    Table paySheet(folder, QStringLiteral("BSTAAT.DB"));
    paySheet.setIndexName(QStringLiteral("Numeries"));
    paySheet.open();
    const QString file = history.tableName();

    bool right = timed("filter", perPeriod, [&] {
        filterOnPeriod(history, 3);
        history.first();
        return qint64(history.recordCount());
    });
    // The posting's levy rows go first: a pair with a levy row gets no other.
    right &= timed("remove", kPeriods * n, [&] {
        returns::clearHistoryFilter(history);
        return qint64(returns::removeSdlEntries(history));
    });
    right &= timed("sdl", kPeriods * n, [&] {
        return qint64(returns::appendCorrections(history, returns::CorrectionKind::Sdl, [&] {
            return returns::sdlCorrections(folder, file, paySheet, 1, kPeriods, true);
        }));
    });
    right &= timed("uif", kPeriods * n, [&] {
        return qint64(returns::appendCorrections(history, returns::CorrectionKind::Uif, [&] {
            return returns::uifCorrections(folder, file, 1, kPeriods, 1, workers);
        }));
    });
    // Period 12 now holds its seven posted rows other than the levy, the levy row and the UIF
    // zero row of every worker.
    const qint64 period12 = perPeriod + n;
    right &= timed("renumber", period12, [&] {
        filterOnPeriod(history, 12);
        return qint64(returns::renumberView(history, 13));
    });
    right &= timed("delete", period12, [&] {
        filterOnPeriod(history, 13);
        return qint64(returns::deleteView(history));
    });
    returns::clearHistoryFilter(history);
    Table source;
    right &= timed("merge", perPeriod, [&] {
        const returns::MergeSource from = returns::mergeSource(home.path(), QStringLiteral("TWEEDE"), folder);
        return qint64(returns::mergeHistory(source, from, history, 3).appended);
    });
    return right ? 0 : 1;
}
