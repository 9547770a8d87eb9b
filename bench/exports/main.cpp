// The workbooks of the Excel export window over a year of posted history: a payroll made from the
// installed template set in the folder bench_exports under the current directory, with E
// employees (every tenth with two ONTSLAG records) and P posted weekly periods, one posted pay
// sheet per employee and period. Runs the exports named (comma-separated; all by default):
//     history   the pay-sheet history of periods 1 to P
// and prints, for each,
//     paysheet history: N rows in X.XX s
// The workbooks are not opened; they are left in bench_exports/PAYROLL, and the payroll's tables
// removed. Exits non-zero when an export fails or writes another number of rows than the history
// holds.
// Usage: bench_exports [employees] [periods] [exports]   (default 10000 52; target under 120 s)

#include "ScratchPayroll.h"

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
    bool finished = false;
    void start(int m) override { maximum = m; }
    void setPosition(int p) override { position = p; }
    void setCaption(const QString &) override {}
    void finish() override { finished = true; }
};

void makePayroll(const QString &home, const QString &payroll, int employees, int periods)
{
    bench::newPayroll(home, payroll);

    const QDate start(2024, 3, 1);
    {
        platform::db::Transaction unit(payroll, {s("PERIODES.DB"), s("AANSTEL.DB"), s("Ontslag.db")});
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
        for (int n = 1; n <= employees; ++n) {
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
            paid.setAsString(n % 50 ? s("Betaal") : s("Betaal nie"));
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
    const QStringList exports = (argc > 3 ? QString::fromLocal8Bit(argv[3]) : s("history"))
                                    .split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &name : exports) {
        if (name != s("history")) {
            std::fprintf(stderr, "no export %s (history)\n", qPrintable(name));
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
        if (exports.contains(s("history"))) {
            Counting progress;
            QElapsedTimer timer;
            timer.start();
            QString path;
            try {
                path = reports::exportPaysheetHistory(dm, {1, periods},
                                                      {s("PAYROLL"), s("Brandwag Boerdery")}, progress);
            } catch (const std::exception &e) {
                std::fprintf(stderr, "paysheet history: %s\n", e.what());
                ok = false;
            }
            const double seconds = double(timer.nsecsElapsed()) / 1e9;
            std::printf("paysheet history: %d rows in %.2f s\n", progress.position, seconds);
            std::fflush(stdout);
            if (ok && (progress.maximum != expected || progress.position != expected || !progress.finished ||
                       !QFileInfo::exists(path))) {
                std::fprintf(stderr, "paysheet history: %d of %d rows, %s\n", progress.position, expected,
                             QFileInfo::exists(path) ? "written" : "no workbook");
                ok = false;
            }
        }
        dm.closeAll();
    }

    // The workbooks stay; the tables go.
    QDir(home).removeRecursively();
    QDir folder(payroll);
    for (const QString &file : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (!file.endsWith(s(".xlsx"), Qt::CaseInsensitive))
            folder.remove(file);
    }
    return ok ? 0 : 1;
}
