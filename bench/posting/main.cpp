// The period posting of a payroll of N employees made from the installed template set in a
// folder under the current directory: five earning and six deduction lines with amounts, the
// summary, the period row, every employee's rows and the posted pay sheets in one unit. Prints
//     posting: N employees in X.XX s
//     processor time: P.PP s
// then the same on a second copy with the pay-sheet reset in the unit, as the close runs it:
//     close with reset: N employees in X.XX s
// each followed by raw SQLite writing the same rows (RawSqlite.h) and the ratio, and exits
// non-zero when the posting did not complete or wrote the wrong number of rows.
// Usage: bench_posting [employees]   (default 10000; the targets are 1.2 s and 1.5 s)

#include "RawSqlite.h"
#include "ScratchPayroll.h"

#include "payrun/logic/PaySheetReset.h"
#include "payrun/logic/PeriodPosting.h"

#include "data/logic/PaySheetState.h"
#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <tuple>

using platform::db::Table;

namespace {

struct Quiet : payrun::PostingScreen
{
    void showProgress(int) override {}
    void stepProgress() override {}
    void hideProgress() override {}
    void showStatus(const QString &) override {}
    void hideStatus() override {}
    void suspendPhoto() override {}
    void restorePhoto() override {}
};

struct NoProgress : payrun::ResetProgress
{
    void start(int, const QString &) override {}
    void step() override {}
    void finish() override {}
};

struct AlwaysYes : payrun::PostingDialogue
{
    void tell(payrun::PostingMessage, const QString &text) override
    {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    }
    bool askYesNo(payrun::PostingMessage, const QString &) override { return true; }
};

void set(Table &t, const QString &field, const QVariant &value)
{
    t.fieldByName(field).setValue(value);
}

void makePayroll(const QString &home, const QString &payroll, int employees)
{
    bench::newPayroll(home, payroll);

    Table firma(payroll, QStringLiteral("FIRMA.DB"));
    firma.open();
    firma.first();
    firma.edit();
    set(firma, QStringLiteral("BetaalPeriode"), QStringLiteral("Maandeliks"));
    set(firma, QStringLiteral("Periode"), 3);
    set(firma, QStringLiteral("BPerDatum"), QDate(2024, 4, 1));
    set(firma, QStringLiteral("EPerDatum"), QDate(2024, 4, 30));
    set(firma, QStringLiteral("Afronding"), QStringLiteral("10c"));
    set(firma, QStringLiteral("Afronding1"), QStringLiteral("Na Bo"));
    firma.post();

    platform::db::Transaction unit(
        payroll, {QStringLiteral("PERIODES.DB"), QStringLiteral("BSTAAT.DB"), QStringLiteral("AANSTEL.DB")});
    Table periods(payroll, QStringLiteral("PERIODES.DB"));
    periods.open();
    for (int p = 1; p <= 3; ++p) {
        periods.append();
        set(periods, QStringLiteral("Periodenr"), p);
        set(periods, QStringLiteral("Begindatum"), QDate(2024, p + 1, 1));
        set(periods, QStringLiteral("Einddatum"), QDate(2024, p + 1, 1).addMonths(1).addDays(-1));
        set(periods, QStringLiteral("Opdateer"), p < 3 ? QStringLiteral("JA") : QStringLiteral("NEE"));
        periods.post();
    }
    Table sheet(payroll, QStringLiteral("BSTAAT.DB"));
    Table staff(payroll, QStringLiteral("AANSTEL.DB"));
    sheet.open();
    staff.open();
    for (int n = 1; n <= employees; ++n) {
        sheet.append();
        set(sheet, QStringLiteral("Nommer"), n);
        set(sheet, QStringLiteral("Naam"), QStringLiteral("Werker %1").arg(n));
        set(sheet, QStringLiteral("Betaal"), QStringLiteral("Betaal"));
        for (int line = 1; line <= 5; ++line) {
            set(sheet, QStringLiteral("Beskr%1").arg(line), QStringLiteral("Verdienste %1").arg(line));
            set(sheet, QStringLiteral("Hoev%1").arg(line), double(line * 8 + n % 7));
            set(sheet, QStringLiteral("Tarief%1").arg(line), 60.0 + n % 13 + line);
        }
        set(sheet, QStringLiteral("Kode05"), QStringLiteral("3810"));
        for (int line = 1; line <= 6; ++line) {
            set(sheet, QStringLiteral("ABeskr%1").arg(line), QStringLiteral("Aftrekking %1").arg(line));
            set(sheet, QStringLiteral("Bedrag%1").arg(line), 10.0 * line + n % 5);
        }
        set(sheet, QStringLiteral("Bal1"), 5000.0);
        set(sheet, QStringLiteral("Verlofink"), 1.25);
        set(sheet, QStringLiteral("SDLAmount"), 12.0);
        set(sheet, QStringLiteral("MedCreditGranted"), 364.0);
        sheet.post();
        staff.append();
        set(staff, QStringLiteral("Nommer"), n);
        set(staff, QStringLiteral("Geboortedatum"), QDate(1950 + n % 50, 1 + n % 12, 1 + n % 28));
        staff.post();
    }
    unit.commit();
}

int rowsOf(const QString &payroll, const char *table)
{
    Table t(payroll, QString::fromLatin1(table));
    t.open();
    return t.recordCount();
}

struct Run
{
    payrun::PostingOutcome outcome = payrun::PostingOutcome::Failed;
    QString error;
    double seconds = 0;
    double cpuSeconds = 0;
};

// Posts the folder's period, with the pay-sheet reset before the commit when asked.
Run post(const QString &payroll, bool reset)
{
    data::resetSharedState();
    data::loadPayLineFlags(payroll);
    TFormdata dm;
    dm.today = [] { return QDate(2025, 2, 20); };
    dm.setPayrollFolder(payroll);
    Quiet screen;
    AlwaysYes dialogue;
    NoProgress progress;
    payrun::PostingOptions options{.accessLevel = 5, .user = QStringLiteral("Bench")};
    if (reset)
        options.beforeCommit = [&] { payrun::ResetPaySheetsForNewPeriod(dm, progress, false); };
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpuStart = std::clock();
    const payrun::PostingResult result = payrun::postPeriod(dm, options, screen, dialogue);
    Run run{result.outcome, result.error, double(timer.nsecsElapsed()) / 1e9,
            double(std::clock() - cpuStart) / CLOCKS_PER_SEC};
    dm.closeAll();
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int employees = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;

    // On the disk of the current directory, as a payroll folder is.
    QTemporaryDir scratch(QDir::current().filePath(QStringLiteral("bench_posting-XXXXXX")));
    if (!scratch.isValid()) {
        std::fprintf(stderr, "no scratch folder under %s\n", qPrintable(QDir::currentPath()));
        return 1;
    }
    const QString home = scratch.filePath(QStringLiteral("home"));
    bench::installHome(home);
    const QString payroll = scratch.filePath(QStringLiteral("PAYROLL"));
    QDir().mkpath(payroll);
    makePayroll(home, payroll, employees);

    const QString second = scratch.filePath(QStringLiteral("PAYROLL2"));
    QDir().mkpath(second);
    makePayroll(home, second, employees);

    // Each payroll as it is before, for raw SQLite, and again to record the writes on.
    const QString unchanged = scratch.filePath(QStringLiteral("UNCHANGED")),
                  again = scratch.filePath(QStringLiteral("AGAIN"));
    const QString unchanged2 = scratch.filePath(QStringLiteral("UNCHANGED2")),
                  again2 = scratch.filePath(QStringLiteral("AGAIN2"));
    if (bench::rawWanted()) {
        bench::copyFolder(payroll, unchanged);
        bench::copyFolder(payroll, again);
        bench::copyFolder(second, unchanged2);
        bench::copyFolder(second, again2);
    }

    const Run posting = post(payroll, false);
    std::printf("posting: %d employees in %.2f s\n", employees, posting.seconds);
    std::printf("processor time: %.2f s\n",
                posting.cpuSeconds); // the rest is waiting for the disk or the processor
    const Run close = post(second, true);
    std::printf("close with reset: %d employees in %.2f s\n", employees, close.seconds);
    std::printf("processor time: %.2f s\n", close.cpuSeconds);
    if (bench::rawWanted()) {
        for (const auto &[what, from, to, reset, ours] :
             {std::tuple{"posting", again, unchanged, false, posting.seconds},
              std::tuple{"close with reset", again2, unchanged2, true, close.seconds}}) {
            bench::WriteLog log;
            post(from, reset);
            log.stop();
            const double raw = log.replay(to);
            bench::printRaw(what, log, raw, ours);
        }
    }

    bool ok = true;
    for (const auto &[folder, run] : {std::pair{payroll, posting}, std::pair{second, close}}) {
        const int transactions = rowsOf(folder, "TRSAKSIE.DB");
        const int ledger = rowsOf(folder, "SKULD2.DB");
        const int posted = rowsOf(folder, "BSTAAT1.DB");
        std::printf("rows: %d transactions, %d ledger, %d posted pay sheets\n", transactions, ledger, posted);
        // Per employee: five earnings, six deductions, skills levy, medical aid, medical credit.
        if (run.outcome != payrun::PostingOutcome::Posted || transactions != employees * 14 ||
            ledger != employees * 6 || posted != employees) {
            std::fprintf(stderr, "the posting did not complete as expected: %s\n", qPrintable(run.error));
            ok = false;
        }
    }
    // The reset zeroes the first deduction line (rule 0) on every pay sheet.
    Table sheet(second, QStringLiteral("BSTAAT.DB"));
    sheet.open();
    for (sheet.first(); !sheet.eof(); sheet.next())
        if (sheet.fieldByName(QStringLiteral("Bedrag1")).asFloat() != 0) {
            std::fprintf(stderr, "pay sheet %d was not reset\n",
                         sheet.fieldByName(QStringLiteral("Nommer")).asInteger());
            ok = false;
            break;
        }
    return ok ? 0 : 1;
}
