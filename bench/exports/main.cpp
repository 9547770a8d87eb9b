// The workbooks of the Excel export window over a year of posted history: a payroll made from the
// installed template set in the folder bench_exports under the current directory, with E
// employees (every tenth with two ONTSLAG records) and P posted weekly periods, one posted pay
// sheet per employee and period, and E employees on the current pay sheet. Runs the exports named
// (comma-separated; all by default):
//     history   the pay-sheet history of periods 1 to P        (target under 120 s)
//     summary   the summary of earnings of periods 1 to P, PaySummary.dat and the workbook
//                                                               (target under 8 s)
//     eti       the current incentive list of the pay sheet    (target under 3 s)
// and prints, for each,
//     paysheet history: N rows in X.XX s
//     summary of earnings: N history rows, E employees in X.XX s
//     current ETI: E employees in X.XX s
// The workbooks are not opened; they are left in bench_exports/PAYROLL, and the payroll's tables
// removed. Exits non-zero when an export fails or writes another number of rows than the tables
// hold.
// Usage: bench_exports [employees] [periods] [exports]   (default 10000 52)

#include "ScratchPayroll.h"

#include "reports/logic/CurrentEtiExport.h"
#include "reports/logic/EarningsSummaryExport.h"
#include "reports/logic/PaysheetHistoryExport.h"

#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <exception>
#include <functional>

using platform::db::Field;
using platform::db::Table;

namespace {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// Counts the rows begun and the caption changes.
struct Counting final : reports::ExportProgress
{
    int maximum = -1;
    int position = 0;
    int moves = 0; // positions set: one per row written
    bool finished = false;
    void start(int, int m) override { maximum = m; }
    void setPosition(int p) override
    {
        position = p;
        ++moves;
    }
    void setCaption(const QString &) override {}
    void finish() override { finished = true; }
};

// One export timed: its progress, its workbook and whether it ran to its end.
struct Run
{
    const char *what;
    Counting progress;
    QString path;
    double seconds = 0;
    bool ok = true;

    // The export ran, finished its rows, wrote its workbook and `counted` holds; otherwise says
    // what it wrote instead of `rows` rows.
    bool check(bool counted, int rows) const
    {
        std::fflush(stdout);
        if (!ok)
            return false;
        const bool written = QFileInfo::exists(path);
        if (counted && progress.finished && written)
            return true;
        std::fprintf(stderr, "%s: %d of %d rows, %s\n", what, progress.moves, rows,
                     written ? "written" : "no workbook");
        return false;
    }
};

Run timed(const char *what, const std::function<QString(Counting &)> &work)
{
    Run run{what, {}, {}, 0, true};
    QElapsedTimer timer;
    timer.start();
    try {
        run.path = work(run.progress);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s: %s\n", what, e.what());
        run.ok = false;
    }
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    return run;
}

void makePayroll(const QString &home, const QString &payroll, int employees, int periods)
{
    bench::newPayroll(home, payroll);

    const QDate start(2024, 3, 1);
    {
        platform::db::Transaction unit(payroll,
                                       {s("PERIODES.DB"), s("AANSTEL.DB"), s("Ontslag.db"), s("BSTAAT.DB")});
        Table periodTable(payroll, s("PERIODES.DB"));
        periodTable.open();
        for (int p = 1; p <= periods; ++p) {
            periodTable.append();
            periodTable.fieldByName(s("Periodenr")).setAsInteger(p);
            periodTable.fieldByName(s("Begindatum")).setAsDate(start.addDays(7 * (p - 1)));
            periodTable.fieldByName(s("Einddatum")).setAsDate(start.addDays(7 * p - 1));
            periodTable.fieldByName(s("Opdateer")).setAsString(s("JA"));
            periodTable.post();
        }
        Table staff(payroll, s("AANSTEL.DB"));
        staff.open();
        Table services(payroll, s("Ontslag.db"));
        services.open();
        Table paySheet(payroll, s("BSTAAT.DB"));
        paySheet.open();
        for (int n = 1; n <= employees; ++n) {
            paySheet.append();
            paySheet.fieldByName(s("Nommer")).setAsInteger(n);
            paySheet.fieldByName(s("Naam")).setAsString(QStringLiteral("Werker %1").arg(n));
            paySheet.fieldByName(s("Posnaam")).setAsString(s("Plukker"));
            paySheet.fieldByName(s("Betaal")).setAsString(n % 50 == 1 ? s("Betaal nie") : s("Betaal"));
            paySheet.fieldByName(s("ETI")).setAsFloat(double(n % 1000) + 0.5);
            paySheet.post();
            staff.append();
            staff.fieldByName(s("Nommer")).setAsInteger(n);
            staff.fieldByName(s("Van & voorletters")).setAsString(QStringLiteral("Werker %1").arg(n));
            staff.fieldByName(s("ID nommer")).setAsString(QStringLiteral("%1").arg(8001015000000LL + n));
            staff.fieldByName(s("Belasting nr")).setAsString(QStringLiteral("%1").arg(1000000000LL + n));
            staff.fieldByName(s("Geboortedatum")).setAsDate(QDate(1960 + n % 40, 1 + n % 12, 1 + n % 28));
            staff.fieldByName(s("Geslag")).setAsString(n % 2 ? s("Manlik") : s("Vroulik"));
            staff.fieldByName(s("Designation")).setAsString(s("African"));
            staff.fieldByName(s("Posbenaming")).setAsString(s("Plukker"));
            staff.post();
            const int rows = n % 10 == 0 ? 2 : 1;
            for (int r = 0; r < rows; ++r) {
                services.append();
                services.fieldByName(s("Nommer")).setAsInteger(n);
                services.fieldByName(s("Indiensdatum"))
                    .setAsDate(QDate(2015, 1, 5).addDays(n % 300 + 400 * r));
                if (rows == 2 && r == 0)
                    services.fieldByName(s("Ontslagdatum")).setAsDate(start.addDays(n % (7 * periods)));
                services.post();
            }
        }
        unit.commit();
    }

    // The posted pay sheets, a period a unit.
    Table history(payroll, s("BSTAAT1.DB"));
    history.open();
    Field &period = history.fieldByName(s("Periode"));
    Field &number = history.fieldByName(s("Nommer"));
    Field &name = history.fieldByName(s("Naam"));
    Field &group = history.fieldByName(s("Werkspan"));
    Field &method = history.fieldByName(s("Betaalmetode"));
    Field &paid = history.fieldByName(s("Betaal"));
    Field &message = history.fieldByName(s("Koevert_boodskap"));
    std::vector<Field *> money;
    for (const char *field : {"Totverd", "Kontver", "Totaft", "Netto", "Nkleing", "BelasbareBedr",
                              "SDLCalcTot", "SDLAmount", "Medcapped", "ETI"})
        money.push_back(&history.fieldByName(s(field)));
    for (const char *stem : {"Bedr", "Bedrag", "Tarief", "Bal"}) {
        for (int k = 1; k <= 10; ++k)
            money.push_back(&history.fieldByName(s(stem) + QString::number(k)));
    }
    std::vector<Field *> numbers;
    for (int k = 1; k <= 10; ++k)
        numbers.push_back(&history.fieldByName(QStringLiteral("Hoev%1").arg(k)));
    for (const char *field : {"UreGewerk", "Verlofink", "Verlofbal"})
        numbers.push_back(&history.fieldByName(s(field)));
    for (int p = 1; p <= periods; ++p) {
        platform::db::Transaction unit(payroll, {s("BSTAAT1.DB")});
        for (int n = 1; n <= employees; ++n) {
            history.append();
            period.setAsInteger(p);
            number.setAsInteger(n);
            name.setAsString(QStringLiteral("Werker %1").arg(n));
            group.setAsString(QStringLiteral("Span %1").arg(n % 17));
            method.setAsString(s("Kontant"));
            paid.setAsString(n % 50 == 1 ? s("Betaal nie") : s("Betaal"));
            if (n % 25 == 0)
                message.setAsString(s("Welgedaan met die oes"));
            for (size_t k = 0; k < money.size(); ++k)
                money[k]->setAsFloat(double((n + p) % 997) + double(k) * 1.25);
            for (size_t k = 0; k < numbers.size(); ++k)
                numbers[k]->setAsFloat(double(k) + double(n % 9) / 3.0);
            history.post();
        }
        unit.commit();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int employees = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const int periods = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 52;
    const QStringList known{s("history"), s("summary"), s("eti")};
    const QStringList exports =
        argc > 3 ? QString::fromLocal8Bit(argv[3]).split(QLatin1Char(','), Qt::SkipEmptyParts) : known;
    for (const QString &name : exports) {
        if (!known.contains(name)) {
            std::fprintf(stderr, "no export %s (%s)\n", qPrintable(name),
                         qPrintable(known.join(QLatin1Char(','))));
            return 2;
        }
    }

    // On the disk of the current directory, as a payroll folder is; an earlier run's goes.
    QDir work(QDir::current().filePath(s("bench_exports")));
    if (work.exists() && !work.removeRecursively()) {
        std::fprintf(stderr, "cannot empty %s\n", qPrintable(work.path()));
        return 1;
    }
    const QString home = work.filePath(s("home"));
    const QString payroll = work.filePath(s("PAYROLL"));
    QDir().mkpath(payroll);
    bench::installHome(home);
    makePayroll(home, payroll, employees, periods);
    const int expected = employees * periods;

    bool ok = true;
    data::resetSharedState();
    {
        TFormdata dm;
        dm.setPayrollFolder(payroll);
        for (Table *t : {&dm.Table6, &dm.TableExportBS1, &dm.TableExport2, &dm.TableExport3, &dm.Table12,
                         &dm.TableOntslag})
            t->open();
        const reports::ExportTitle title{s("PAYROLL"), s("Brandwag Boerdery")};
        // Every employee but 1, 51, 101 ... is paid.
        const int paid = employees - (employees + 49) / 50;
        if (exports.contains(s("history"))) {
            const Run run = timed("paysheet history", [&](Counting &progress) {
                return reports::exportPaysheetHistory(dm, {1, periods}, title, progress);
            });
            std::printf("paysheet history: %d rows in %.2f s\n", run.progress.position, run.seconds);
            ok = run.check(run.progress.maximum == expected && run.progress.position == expected, expected) &&
                 ok;
        }
        if (exports.contains(s("summary"))) {
            const Run run = timed("summary of earnings", [&](Counting &progress) {
                return reports::exportEarningsSummary(dm, {1, periods}, title, progress);
            });
            std::printf("summary of earnings: %d history rows, %d employees in %.2f s\n", expected,
                        run.progress.maximum, run.seconds);
            const qint64 recordBytes = QFileInfo(QDir(payroll).filePath(reports::PaySummaryFile)).size();
            if (run.ok && recordBytes != qint64(employees) * reports::PaySummaryRecordSize)
                std::fprintf(stderr, "summary of earnings: %lld bytes of records\n",
                             static_cast<long long>(recordBytes));
            ok = run.check(run.progress.maximum == employees && run.progress.moves == paid &&
                               recordBytes == qint64(employees) * reports::PaySummaryRecordSize,
                           paid) &&
                 ok;
        }
        if (exports.contains(s("eti"))) {
            const Run run = timed("current ETI", [&](Counting &progress) {
                return reports::exportCurrentEti(payroll, progress);
            });
            std::printf("current ETI: %d employees in %.2f s\n", run.progress.maximum, run.seconds);
            ok = run.check(run.progress.maximum == employees && run.progress.moves == paid, paid) && ok;
        }
        dm.closeAll();
    }

    // The workbooks and PaySummary.dat stay; the tables go.
    QDir(home).removeRecursively();
    QDir folder(payroll);
    for (const QString &file : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (!file.endsWith(s(".xlsx"), Qt::CaseInsensitive) && file != reports::PaySummaryFile)
            folder.remove(file);
    }
    return ok ? 0 : 1;
}
