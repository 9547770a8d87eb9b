// Time of the backup a payroll gets at every opening: a payroll of employees with a large
// transaction history and posted pay sheets, archived whole through the table engine.
//   bench_backup [employees] [transactions] [posted-sheets]

#include "ScratchPayroll.h"

#include "shell/logic/PayrollBackup.h"

#include "platform/archive/Archive.h"
#include "platform/core/Paths.h"
#include "platform/db/Table.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using platform::core::joinPath;
using platform::db::Table;

namespace {

// Builds a scratch payroll and times two ways of archiving its folder. main makes the home and
// program folders, installs the home, creates the payroll in it and fills three tables through
// bench::fill, whose callbacks derive field values from the record index. The folder is measured
// before the clock starts, so the walk over its files stays out of both timings. Both archives are
// written to the program folder, outside the payroll being archived.
qint64 folderBytes(const QString &folder)
{
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        bytes += QFileInfo(it.next()).size();
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // toInt gives 0 for text that is not a number: the check below refuses that for employees, but
    // for the other two counts it is a valid request for no records.
    const int employees = args.size() > 1 ? args[1].toInt() : 1000;
    const int transactions = args.size() > 2 ? args[2].toInt() : 500000;
    const int sheets = args.size() > 3 ? args[3].toInt() : 25000;
    // At least one employee is needed because the callbacks below take the index modulo employees,
    // and zero would divide by zero.
    if (employees < 1 || transactions < 0 || sheets < 0) {
        std::fprintf(stderr, "usage: bench_backup [employees] [transactions] [posted-sheets]\n");
        return 2;
    }

    QTemporaryDir temporary;
    const QString home = temporary.filePath(QStringLiteral("home"));
    const QString program = temporary.filePath(QStringLiteral("program"));
    QDir().mkpath(home);
    QDir().mkpath(program);
    bench::installHome(home);
    const QString folder = joinPath(home, QStringLiteral("LONE2024"));
    bench::newPayroll(home, folder);

    bench::fill(folder, QStringLiteral("AANSTEL.DB"), employees, [](Table &t, int i) {
        t.fieldByName(QStringLiteral("Nommer")).setAsInteger(i + 1);
        t.fieldByName(QStringLiteral("Van & voorletters"))
            .setAsString(QStringLiteral("Werker %1").arg(i + 1));
    });
    bench::fill(folder, QStringLiteral("TRSAKSIE.DB"), transactions, [employees](Table &t, int i) {
        // The remainders keep each value in a fixed range starting at 1. With 1000 employees, i =
        // 1000 gives Periode 5, Klok 1, Rekening 1 and Debiet 100.5.
        t.fieldByName(QStringLiteral("Periode")).setAsInteger(1 + i % 12);
        t.fieldByName(QStringLiteral("Klok")).setAsInteger(1 + i % employees);
        t.fieldByName(QStringLiteral("Rekening")).setAsInteger(1 + i % 20);
        t.fieldByName(QStringLiteral("Debiet")).setAsFloat(i % 900 + 0.5);
    });
    bench::fill(folder, QStringLiteral("BSTAAT1.DB"), sheets, [employees](Table &t, int i) {
        t.fieldByName(QStringLiteral("Periode")).setAsInteger(1 + i % 12);
        t.fieldByName(QStringLiteral("Nommer")).setAsInteger(1 + i % employees);
    });

    const double megabytes = folderBytes(folder) / (1024.0 * 1024.0);
    QElapsedTimer timer;
    timer.start();
    shell::writePayrollArchive(folder, joinPath(program, QStringLiteral("LONE2024_autobk_1.zip")));
    const double seconds = timer.elapsed() / 1000.0;
    std::printf("backup: %.1f MB payroll in %.2f s\n", megabytes, seconds);

    // Of that, what the archiver alone takes over the same files.
    timer.restart();
    // A file name of its own keeps this archive from replacing the one just timed.
    platform::archive::createArchive(joinPath(program, QStringLiteral("files.zip")), home, folder);
    std::printf("archiver alone: %.2f s\n", timer.elapsed() / 1000.0);
    return 0;
}
