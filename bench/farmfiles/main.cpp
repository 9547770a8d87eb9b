// The farm program's three files over a large pay sheet: a payroll made from the installed
// template set in the folder bench_farmfiles under the current directory, with N pay-sheet
// records, 52 periods and 20 work groups. Writes Periods.kb2, Workers.kb2 and Workgroups.kb2 as
// "Korvel Boer" writes them once its question is answered, and prints
//     farm files: N workers in X.XX s                (target under 3 s)
// Exits non-zero when a file fails or Workers.kb2 does not hold N lines.
// Usage: bench_farmfiles [workers]   (default 10000)

#include "ScratchPayroll.h"

#include "reports/logic/FarmProgramFiles.h"

#include "platform/core/Paths.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <exception>

namespace {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

qint64 linesIn(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readAll().count("\r\n");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 workers = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 10000;
    if (workers < 1 || workers > 32767) {
        std::fprintf(stderr, "usage: bench_farmfiles [workers 1..32767]\n");
        return 2;
    }
    bench::ScratchHome home("bench_farmfiles");
    if (!home.isValid())
        return 1;
    const QString folder = platform::core::joinPath(home.path(), s("PLAAS"));
    try {
        bench::newPayroll(home.path(), folder, bench::Markers::Copied);
        bench::fill(folder, s("PERIODES.DB"), 52, [](platform::db::Table &t, qint64 i) {
            const QDate begin = QDate(2026, 3, 2).addDays(7 * i);
            t.fieldByName(s("Periodenr")).setValue(int(i + 1));
            t.fieldByName(s("Begindatum")).setValue(begin);
            t.fieldByName(s("Einddatum")).setValue(begin.addDays(6));
            t.fieldByName(s("Opdateer")).setAsString(i < 26 ? s("JA") : s("NEE"));
        });
        bench::fill(folder, s("WSPAN.DB"), 20, [](platform::db::Table &t, qint64 i) {
            t.fieldByName(s("Werkspan"))
                .setAsString(QStringLiteral("Span %1").arg(i + 1, 2, 10, QLatin1Char('0')));
        });
        bench::fill(folder, s("BSTAAT.DB"), workers, [](platform::db::Table &t, qint64 i) {
            t.fieldByName(s("Nommer")).setValue(int(i + 1));
            t.fieldByName(s("Naam")).setAsString(QStringLiteral("Werker %1").arg(i + 1));
            t.fieldByName(s("Werkspan"))
                .setAsString(QStringLiteral("Span %1").arg(i % 20 + 1, 2, 10, QLatin1Char('0')));
            t.fieldByName(s("Betaal")).setAsString(i % 7 ? s("Betaal") : s("Betaal nie"));
            t.fieldByName(s("Tarief1")).setValue(25.5 + double(i % 40) / 4);
        });
    } catch (const std::exception &e) {
        std::fprintf(stderr, "the payroll cannot be made: %s\n", e.what());
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    try {
        reports::writeFarmFile(folder, reports::kFarmPeriodsFile, reports::farmPeriodLines(folder));
        reports::writeFarmFile(folder, reports::kFarmWorkersFile, reports::farmWorkerLines(folder));
        reports::writeFarmFile(folder, reports::kFarmWorkgroupsFile, reports::farmWorkgroupLines(folder));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "the files cannot be written: %s\n", e.what());
        return 1;
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("farm files: %lld workers in %.2f s\n", static_cast<long long>(workers), seconds);
    std::fflush(stdout);

    const qint64 written = linesIn(platform::core::joinPath(folder, reports::kFarmWorkersFile));
    if (written != workers) {
        std::fprintf(stderr, "Workers.kb2 holds %lld lines, not %lld\n", static_cast<long long>(written),
                     static_cast<long long>(workers));
        return 1;
    }
    return 0;
}
