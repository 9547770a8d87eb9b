// The pay sheet's imports over a large pay sheet: a payroll made from the installed template set in
// a folder under the current directory, with N pay-sheet records, and a file of each format with
// a line per employee, each read, checked and written as the pay sheet's import commands do it.
// Prints
//     earnings import: N lines in X.XX s
//     deductions import: N lines in X.XX s
//     special import: N lines in X.XX s
//     piece-work import: 3N lines in X.XX s
// and exits non-zero when a record does not hold what its line gives.
// Usage: bench_imports [employees]   (default 10000, at most 32767; the target is under 3 s each,
// under 4 s for the piece work of three slots per employee)

#include "ScratchPayroll.h"

#include "reports/logic/PaySheetImports.h"
#include "reports/logic/PieceWorkImport.h"

#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Codec.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

using platform::db::Table;

namespace {

QString name(const char *prefix, int i)
{
    return QString::fromLatin1(prefix) + QString::number(i);
}

void makePaySheet(const QString &home, const QString &payroll, int employees)
{
    bench::newPayroll(home, payroll);
    platform::db::Transaction unit(payroll, {QStringLiteral("BSTAAT.DB")});
    Table sheet(payroll, QStringLiteral("BSTAAT.DB"));
    sheet.open();
    for (int n = 1; n <= employees; ++n) {
        sheet.append();
        sheet.fieldByName(QStringLiteral("Nommer")).setAsInteger(n);
        sheet.fieldByName(QStringLiteral("Naam")).setAsString(QStringLiteral("Werker %1").arg(n));
        sheet.fieldByName(QStringLiteral("Betaal")).setAsString(QStringLiteral("Betaal"));
        for (int i = 1; i <= 10; ++i) {
            sheet.fieldByName(name("Hoev", i)).setAsFloat(99);
            sheet.fieldByName(name("Tarief", i)).setAsFloat(9);
            sheet.fieldByName(name("Bedrag", i)).setAsFloat(100);
            sheet.fieldByName(name("Bal", i)).setAsFloat(1000);
        }
        sheet.post();
    }
    unit.commit();
}

QString writeFile(const QString &folder, const char *fileName, const QStringList &lines)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(fileName));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(platform::core::encodeLines(lines)) < 0)
        throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}

struct Expected
{
    const char *field;
    double value;
};

// Every record against what its line gives; false after the first few that differ are named.
bool check(const QString &payroll, const char *what, const std::vector<Expected> &expected)
{
    Table sheet(payroll, QStringLiteral("BSTAAT.DB"));
    sheet.open();
    int wrong = 0;
    for (sheet.first(); !sheet.eof(); sheet.next()) {
        for (const Expected &e : expected) {
            const double stored = sheet.fieldByName(QString::fromLatin1(e.field)).asFloat();
            if (std::abs(stored - e.value) > 1e-9 && ++wrong <= 5)
                std::fprintf(stderr, "%s: employee %d has %s %.6f instead of %.6f\n", what,
                             sheet.fieldByName(QStringLiteral("Nommer")).asInteger(), e.field, stored,
                             e.value);
        }
    }
    return wrong == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int employees = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    if (employees < 1 || employees > 32767) {
        std::fprintf(stderr, "employees: 1 to 32767\n");
        return 2;
    }

    QTemporaryDir scratch(QDir::current().filePath(QStringLiteral("bench_imports-XXXXXX")));
    if (!scratch.isValid()) {
        std::fprintf(stderr, "no scratch folder under %s\n", qPrintable(QDir::currentPath()));
        return 1;
    }
    const QString home = scratch.filePath(QStringLiteral("home"));
    bench::installHome(home);
    const QString payroll = scratch.filePath(QStringLiteral("PAYROLL"));
    QDir().mkpath(payroll);
    makePaySheet(home, payroll, employees);

    QStringList earnings, deductions, pieceWork;
    QStringList special = {QStringLiteral("Company,Employee,Wage,Overtime 1.5,Overtime 2.0,Lemons,Navels,"
                                          "G-Fruit,Midknight pick,Nadorcott pick,N/S Allowance,Bonus,"
                                          "Leave Pay, Savings Payout"),
                           QString()};
    for (int n = 1; n <= employees; ++n) {
        earnings << QStringLiteral("%1,8.5,3,1,4,,0,7,8,9,10").arg(n);
        deductions << QStringLiteral("%1,104.12,30,25.24,254,,0,54,58,5,68").arg(n);
        special << QStringLiteral("Korvel Lone,%1,22.2,33.3,44.4,15,10,5,5,20,30,16,18,150").arg(n);
        pieceWork << QStringLiteral("%1,6,Lemons,12.5,1.25").arg(n)
                  << QStringLiteral("%1,7,Navels,3,2").arg(n) << QStringLiteral("%1,8,G-Fruit,40,0.5").arg(n);
    }

    data::resetSharedState();
    TFormdata dm;
    dm.setPayrollFolder(payroll);
    dm.Table16.setIndexName(QStringLiteral("Numeries"));
    dm.Table16.open();

    using Import = std::function<void(TFormdata &, const QString &)>;
    const auto format = [](reports::ImportFormat f) -> Import {
        return [f](TFormdata &into, const QString &path) { reports::importIntoPaySheet(into, f, path); };
    };
    const struct
    {
        const char *what;
        Import import;
        QString path;
        int lines;
        std::vector<Expected> expected;
    } runs[] = {
        {"earnings import",
         format(reports::ImportFormat::Earnings),
         writeFile(scratch.path(), "earnings.txt", earnings),
         employees,
         {{"Hoev1", 8.5}, {"Hoev5", 99}, {"Hoev6", 0}, {"Hoev10", 10}, {"UreGewerk", 12.5}}},
        {"deductions import",
         format(reports::ImportFormat::Deductions),
         writeFile(scratch.path(), "deductions.txt", deductions),
         employees,
         {{"Bedrag1", 104.12}, {"Bedrag5", 100}, {"Bal9", 995.88}, {"Bal1", 1074.76}, {"Bal3", 1000}}},
        {"special import",
         format(reports::ImportFormat::Special),
         writeFile(scratch.path(), "special.txt", special),
         employees,
         {{"Tarief1", 22.2}, {"Tarief9", 25}, {"Tarief4", 16}, {"Bedrag9", -150}, {"Bal7", 1250}}},
        {"piece-work import",
         reports::importPieceWork,
         writeFile(scratch.path(), "piecework.txt", pieceWork),
         3 * employees,
         {{"Hoev6", 12.5},
          {"Tarief6", 1.25},
          {"Hoev7", 3},
          {"Tarief7", 2},
          {"Hoev8", 40},
          {"Tarief8", 0.5},
          {"Hoev9", 9},
          {"Tarief5", 18}}},
    };
    bool ok = true;
    for (const auto &run : runs) {
        QElapsedTimer timer;
        timer.start();
        try {
            run.import(dm, run.path);
        } catch (const reports::ImportFailure &failure) {
            std::fprintf(stderr, "%s: %s\n", run.what, qPrintable(failure.text()));
            return 1;
        }
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        std::printf("%s: %d lines in %.2f s\n", run.what, run.lines, seconds);
        std::fflush(stdout);
        ok = check(payroll, run.what, run.expected) && ok;
    }
    dm.closeAll();
    return ok ? 0 : 1;
}
