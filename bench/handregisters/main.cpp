// The hand-kept registers of a payroll of N workers made from the installed template set in a
// folder under the current directory (a disk, as a payroll folder is), with the template's
// weekday set-up (Monday to Friday 9 hours, Sunday a holiday). Without a screen it runs
//     reset: N workers in X.XX s          every worker's week from the set-up
//     verwerk: N workers in X.XX s        the weeks split (each Monday 10 hours, 4 hours sick)
//     post reset: N workers in X.XX s     the totals into the pay sheet, 8 hours a day
//     post add: N workers in X.XX s       the totals added
//     post week 3: N workers in X.XX s    the days into week 3
// and exits non-zero unless the first and last worker hold Hoev1 45 and Hoev2 1 after
// "post reset" and the leave file gained 3 N rows over the three posts. Then the attendance
// register of the same workers for 1 to 31 March 2023, the week template Monday to Friday 08:00 to
// 12:00 and 13:00 to 17:00:
//     calendar: N workers in X.XX s          the period calendar
//     create register: N workers in X.XX s   31 rows a worker
//     hours carry: N workers in X.XX s       the hours into the pay sheet
//     leave carry: N workers in X.XX s       4 hours sick on each worker's first row, in days of 9
//     leave reset: N workers in X.XX s       the register's leave emptied
// and exits non-zero unless the first and last worker hold Hoev1 184 and SV 4/9.
// Usage: bench_hand_registers [workers]   (default 10000; the target for 10,000 is under 20 s each)

#include "ScratchPayroll.h"

#include "attendance/logic/AttendanceRegister.h"
#include "attendance/logic/WeekdayHours.h"

#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using platform::db::Table;

namespace {

void set(Table &t, const char *field, const QVariant &value)
{
    t.fieldByName(QString::fromLatin1(field)).setValue(value);
}

void makePayroll(const QString &home, const QString &payroll, int workers)
{
    bench::newPayroll(home, payroll);
    platform::db::Transaction unit(payroll, {QStringLiteral("FIRMA.DB"), QStringLiteral("BSTAAT.DB")});
    Table firma(payroll, QStringLiteral("FIRMA.DB"));
    firma.open();
    firma.first();
    firma.isEmpty() ? firma.append() : firma.edit();
    set(firma, "Periode", 1);
    set(firma, "BPerDatum", QDate(2024, 3, 1));
    set(firma, "EPerDatum", QDate(2024, 3, 31));
    firma.post();
    Table sheet(payroll, QStringLiteral("BSTAAT.DB"));
    sheet.open();
    for (int n = 1; n <= workers; ++n) {
        sheet.append();
        set(sheet, "Nommer", n);
        set(sheet, "Naam", QStringLiteral("Werker %1").arg(n));
        set(sheet, "Betaal", QStringLiteral("Betaal"));
        sheet.post();
    }
    unit.commit();
}

void timed(const char *name, int workers, const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    std::printf("%s: %d workers in %.2f s\n", name, workers, double(timer.nsecsElapsed()) / 1e9);
    std::fflush(stdout);
}

int leaveRows(const QString &payroll)
{
    Table leave(payroll, QStringLiteral("LEAVE.DB"));
    leave.open();
    return leave.recordCount();
}

bool holds(const QString &payroll, int worker)
{
    Table sheet(payroll, QStringLiteral("BSTAAT.DB"));
    sheet.open();
    if (!sheet.locate({QStringLiteral("Nommer")}, {worker}))
        return false;
    const double hoev1 = sheet.fieldByName(QStringLiteral("Hoev1")).asFloat();
    const double hoev2 = sheet.fieldByName(QStringLiteral("Hoev2")).asFloat();
    if (hoev1 == 45 && hoev2 == 1)
        return true;
    std::fprintf(stderr, "worker %d: Hoev1 %g, Hoev2 %g (want 45 and 1)\n", worker, hoev1, hoev2);
    return false;
}

bool registers(const QString &payroll, int workers)
{
    Table week(payroll, QStringLiteral("RegWeek.db")), calendar(payroll, QStringLiteral("RegPeriode.db")),
        sheet(payroll, QStringLiteral("BStaat.db")), reg(payroll, QStringLiteral("RegInlees.db"));
    reg.setIndexName(QStringLiteral("No"));
    for (Table *t : {&week, &calendar, &sheet, &reg})
        t->open();
    attendance::seedWeekTemplate(week);
    for (week.first(); !week.eof(); week.next()) {
        const QString dag = week.fieldByName(QStringLiteral("Dag")).asString();
        if (dag == QLatin1String("Sondag") || dag == QLatin1String("Saterdag"))
            continue;
        week.edit();
        set(week, "Begin1", QTime(8, 0));
        set(week, "Eind1", QTime(12, 0));
        set(week, "Begin2", QTime(13, 0));
        set(week, "Eind2", QTime(17, 0));
        week.post();
    }
    timed("calendar", workers, [&] {
        attendance::fillRegisterCalendar(calendar, week, {QDate(2023, 3, 1), QDate(2023, 3, 31)});
    });
    timed("create register", workers, [&] { attendance::createRegisters(reg, sheet, calendar); });
    timed("hours carry", workers, [&] { attendance::carryRegisterHours(sheet, reg, 9); });
    {
        platform::db::Transaction unit(payroll, {reg.tableName()});
        int last = 0;
        for (reg.first(); !reg.eof(); reg.next()) {
            const int no = reg.fieldByName(QStringLiteral("No")).asInteger();
            if (no == last)
                continue;
            last = no;
            reg.edit();
            set(reg, "SV", 4.0);
            reg.post();
        }
        unit.commit();
    }
    timed("leave carry", workers, [&] { attendance::carryRegisterLeave(sheet, reg, 9, true); });
    timed("leave reset", workers, [&] { attendance::clearRegisterLeave(sheet, reg); });
    bool ok = reg.recordCount() == 31 * workers;
    if (!ok)
        std::fprintf(stderr, "the register holds %d rows (want %d)\n", reg.recordCount(), 31 * workers);
    for (int worker : {1, workers}) {
        if (!sheet.locate({QStringLiteral("Nommer")}, {worker}))
            return false;
        const double hoev1 = sheet.fieldByName(QStringLiteral("Hoev1")).asFloat();
        const double sv = sheet.fieldByName(QStringLiteral("SV")).asFloat();
        if (hoev1 != 184 || sv != 4.0 / 9) {
            std::fprintf(stderr, "worker %d: Hoev1 %g, SV %g (want 184 and 4/9)\n", worker, hoev1, sv);
            ok = false;
        }
    }
    return ok;
}

bool run(int workers)
{
    QTemporaryDir scratch(QDir::current().filePath(QStringLiteral("bench_hand_registers-XXXXXX")));
    if (!scratch.isValid()) {
        std::fprintf(stderr, "no scratch folder under %s\n", qPrintable(QDir::currentPath()));
        return false;
    }
    const QString home = scratch.filePath(QStringLiteral("home"));
    bench::installHome(home);
    const QString payroll = scratch.filePath(QStringLiteral("PAYROLL"));
    QDir().mkpath(payroll);
    makePayroll(home, payroll, workers);

    data::resetSharedState();
    TFormdata dm;
    dm.setPayrollFolder(payroll);
    Table ure(payroll, QStringLiteral("Ure.DB")), setup(payroll, QStringLiteral("UreOpstel.DB"));
    ure.open();
    setup.open();
    dm.Table16.open();
    dm.Table34.open();
    dm.Tablemagt.open();
    const int leaveBefore = leaveRows(payroll);

    timed("reset", workers, [&] { attendance::resetWeek(ure, setup, dm.Table16); });
    {
        platform::db::Transaction unit(payroll, {ure.tableName()});
        for (ure.first(); !ure.eof(); ure.next()) {
            ure.edit();
            set(ure, "Ma", 10.0);
            set(ure, "SV", 4.0);
            ure.post();
        }
        unit.commit();
    }
    timed("verwerk", workers, [&] { attendance::processWeek(ure, setup); });
    timed("post reset", workers,
          [&] { attendance::postWeek(dm, ure, attendance::WeekPost::TotalsReplace, 8); });
    bool ok = holds(payroll, 1) && holds(payroll, workers);
    timed("post add", workers, [&] { attendance::postWeek(dm, ure, attendance::WeekPost::TotalsAdd, 8); });
    timed("post week 3", workers, [&] { attendance::postWeek(dm, ure, attendance::WeekPost::Days, 8, 3); });
    ure.close();
    setup.close();
    dm.closeAll();
    const int gainedLeave = leaveRows(payroll) - leaveBefore;
    const int gained = gainedLeave;
    if (gained != 3 * workers) {
        std::fprintf(stderr, "the leave file gained %d rows (want %d)\n", gained, 3 * workers);
        ok = false;
    }
    return registers(payroll, workers) && ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int workers = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    if (workers < 1) {
        std::fprintf(stderr, "usage: bench_hand_registers [workers]\n");
        return 2;
    }
    return run(workers) ? 0 : 1;
}
