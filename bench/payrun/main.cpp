// The pay run over N employees of a payroll made from the installed template set in a folder
// under the current directory, every step ticked, cash rounded down, income tax from the
// shipped tax-table library. For each size prints
//     employees N: calculation C s, tax exchange X s, writing W s
//     pay run N: T s in all
//     totals N: PAYE P, UIF U, SDL S
// then raw SQLite writing the same rows (RawSqlite.h) and the ratio, and exits non-zero when a
// registered employee has no tax.
// Usage: bench_payrun [sizes]   (default 1000 10000; the target is 2 s for 10000 in all)

#include "RawSqlite.h"
#include "ScratchPayroll.h"

#include "payrun/logic/PayRun.h"

#include "data/logic/PaySheetState.h"
#include "data/logic/Unitdata.h"

#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

using platform::db::Table;

namespace {

// RunCalculations takes a progress object; this one ignores the calls, so no display work enters
// the timings.
struct NoBars : payrun::RunProgress
{
    void start(int) override {}
    void step(payrun::RunBar) override {}
};

// Takes a QVariant so that numbers, texts and dates go through one call. The table must be in an
// append or edit, and the caller posts.
void set(Table &t, const char *field, const QVariant &value)
{
    t.fieldByName(QString::fromLatin1(field)).setValue(value);
}

// Changes only the fields listed, so the rest of the account keeps its template values. The number
// is looked up through the table's current index; a number that is not there throws, because the
// run would otherwise go on without the intended setting.
void setAccount(Table &accounts, int no, std::initializer_list<std::pair<const char *, double>> values)
{
    if (!accounts.findKey({no}))
        throw std::runtime_error("no account " + std::to_string(no));
    accounts.edit();
    for (const auto &[field, value] : values)
        set(accounts, field, value);
    accounts.post();
}

// Fills a fresh payroll in three steps: the company settings, the accounts, and then the employees
// with their leave rows. The values depend only on the employee number, so two builds of the same
// size get the same figures.
void makePayroll(const QString &home, const QString &payroll, int employees)
{
    bench::newPayroll(home, payroll);

    Table firma(payroll, QStringLiteral("FIRMA.DB"));
    firma.open();
    firma.first();
    firma.edit();
    set(firma, "BetaalPeriode", QStringLiteral("Maandeliks"));
    set(firma, "Belastingjaar", 2025.0);
    set(firma, "BelastingTabelle", QStringLiteral("R.S.A."));
    set(firma, "Afronding", QStringLiteral("10c"));
    set(firma, "Afronding1", QStringLiteral("Na Onder"));
    firma.post();

    // Union dues and two formula deductions (pension, provident fund) on the earning lines.
    Table accounts(payroll, QStringLiteral("REKENING.DB"));
    // setAccount looks accounts up by number, so this index has to be chosen before its first
    // call.
    accounts.setIndexName(QStringLiteral("numeries"));
    accounts.open();
    for (int line = 1; line <= 3; ++line)
        setAccount(accounts, line, {{"Vakb", 1.0}, {"Rek14", 7.5}, {"Rek15", 2.0}});
    setAccount(accounts, 13, {{"Vloer", 10.0}, {"Plafon", 150.0}});
    setAccount(accounts, 14, {{"Plafon", 5000.0}, {"Bel", 100.0}});
    setAccount(accounts, 15, {{"Plafon", 2000.0}, {"Bel", 100.0}});
    setAccount(accounts, 16, {{"Bel", 100.0}});

    // Covers the rows of all employees in the three tables, with one commit after the loop.
    platform::db::Transaction unit(
        payroll, {QStringLiteral("BSTAAT.DB"), QStringLiteral("AANSTEL.DB"), QStringLiteral("LEAVE.DB")});
    Table sheet(payroll, QStringLiteral("BSTAAT.DB"));
    Table staff(payroll, QStringLiteral("AANSTEL.DB"));
    Table leave(payroll, QStringLiteral("LEAVE.DB"));
    sheet.open();
    staff.open();
    leave.open();
    const QString registered = QStringLiteral("Geregistreer");
    for (int n = 1; n <= employees; ++n) {
        // For n = 1 this gives group B, 174 hours at 86.37, 1 at 129.55 and 1 at 172.74. The
        // groups run from A to E, and UreGewerk equals Hoev1.
        sheet.append();
        set(sheet, "Nommer", n);
        set(sheet, "Naam", QStringLiteral("Werker %1").arg(n));
        set(sheet, "Werkspan", QString(QLatin1Char(char('A' + n % 5))));
        set(sheet, "Betaal", QStringLiteral("Betaal"));
        set(sheet, "Hoev1", 173.0 + n % 11);
        set(sheet, "Tarief1", 85.0 + (n % 97) * 1.37);
        set(sheet, "Hoev2", double(n % 9));
        set(sheet, "Tarief2", 127.5 + (n % 97) * 2.05);
        set(sheet, "Hoev3", double(n % 4));
        set(sheet, "Tarief3", 170.0 + (n % 97) * 2.74);
        set(sheet, "UreGewerk", 173.0 + n % 11);
        // Everyone is registered for LBS, so totalsOf expects tax from every employee.
        for (const char *field : {"LBS", "WVF", "Vakbond"})
            set(sheet, field, registered);
        for (const char *field : {"A_Vas1", "A_Vas2", "A_Vas3", "A_Vas4", "A_Vas5"})
            set(sheet, field, 2);
        set(sheet, "BV", double(n % 3));
        // Employees 3, 6, 9 and so on, 333 out of 1000; they are also the ones whose BV above is
        // 0.
        if (n % 3 == 0) {
            set(sheet, "Kode16", QStringLiteral("4005"));
            set(sheet, "Bedrag6", 1850.0);
            set(sheet, "Medcapped", 364.0);
        }
        sheet.post();
        staff.append();
        set(staff, "Nommer", n);
        set(staff, "Van & voorletters", QStringLiteral("Werker %1").arg(n));
        set(staff, "Geboortedatum", QDate(1960 + n % 45, 1 + n % 12, 1 + n % 28));
        set(staff, "SkillsDev", registered);
        staff.post();
        // Three rows with the same increment: the first has neither BV nor SV, the second has BV 2
        // and the third SV 1.
        for (int row = 0; row < 3; ++row) {
            leave.append();
            set(leave, "KlokNr", n);
            set(leave, "Inkrement", 1.25);
            set(leave, "BV", row == 1 ? 2.0 : 0.0);
            set(leave, "SV", row == 2 ? 1.0 : 0.0);
            leave.post();
        }
    }
    unit.commit();
}

struct Totals
{
    double paye = 0, uif = 0, sdl = 0;
    // The only figure here that decides the exit code; the sums are just printed.
    int untaxed = 0;
};

// Opens the sheet anew after the run has closed its tables, so it sums what was stored. A
// registered employee counts as untaxed when Bedrag1 is null, zero or negative.
Totals totalsOf(const QString &payroll)
{
    Totals t;
    Table sheet(payroll, QStringLiteral("BSTAAT.DB"));
    sheet.open();
    for (sheet.first(); !sheet.eof(); sheet.next()) {
        const auto &tax = sheet.fieldByName(QStringLiteral("Bedrag1"));
        if (sheet.fieldByName(QStringLiteral("LBS")).asString() == QLatin1String("Geregistreer") &&
            (tax.isNull() || tax.asFloat() <= 0))
            ++t.untaxed;
        t.paye += tax.asFloat();
        t.uif += sheet.fieldByName(QStringLiteral("Bedrag2")).asFloat();
        t.sdl += sheet.fieldByName(QStringLiteral("SDLAmount")).asFloat();
    }
    return t;
}

} // namespace

// Works through the sizes one after another. A failed run or an untaxed employee is counted and
// the next size still runs; the exit code is 1 if there was any failure.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLocal8Bit(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {1000, 10000};

    // On the disk of the current directory, as a payroll folder is.
    QTemporaryDir scratch(QDir::current().filePath(QStringLiteral("bench_payrun-XXXXXX")));
    if (!scratch.isValid()) {
        std::fprintf(stderr, "no scratch folder under %s\n", qPrintable(QDir::currentPath()));
        return 1;
    }
    const QString home = scratch.filePath(QStringLiteral("home"));
    bench::installHome(home);

    int failures = 0;
    for (int employees : sizes) {
        const QString payroll = scratch.filePath(QStringLiteral("PAYROLL%1").arg(employees));
        QDir().mkpath(payroll);
        makePayroll(home, payroll, employees);
        const QString unchanged = payroll + QStringLiteral("-UNCHANGED"),
                      again = payroll + QStringLiteral("-AGAIN");
        // Copied before the first run, because a run changes the payroll: one copy is for the
        // logged second run, the other is handed to the replay.
        if (bench::rawWanted()) {
            bench::copyFolder(payroll, unchanged);
            bench::copyFolder(payroll, again);
        }
        // One complete run on a folder. It resets the shared state and makes a new TFormdata each
        // time, so that nothing carries over from an earlier size or run. The logged run passes
        // null for the timings.
        const auto runOn = [&](const QString &folder, payrun::RunTimings *timings) {
            QDir::setCurrent(folder); // the tax exchange's files live in the payroll folder
            data::resetSharedState();
            data::loadPayLineFlags(folder);
            TFormdata dm;
            // A fixed date keeps the results the same whatever day the bench is run.
            dm.today = [] { return QDate(2025, 2, 20); };
            dm.setPayrollFolder(folder);
            dm.Table16.open();
            // The bounds take in the numbers 1 to N and the groups A to E that makePayroll hands
            // out.
            dm.Table16.setFilter(
                payrun::paySheetSelection(1, employees, QStringLiteral("A"), QStringLiteral("Z")));
            dm.Table16.setFiltered(true);

            payrun::RunOptions options;
            options.bonus = true;
            options.leaveByHours = true;
            options.uifAndFormulas = true;
            options.paye = true;
            payrun::applySelectionDefaults(dm, options);
            NoBars bars;
            const payrun::RunResult result =
                payrun::RunCalculations(dm, options, bars, payrun::TaxTableExchange(), timings);
            dm.closeAll();
            // The current directory belongs to the whole process, so it is moved out of the
            // payroll folder again.
            QDir::setCurrent(scratch.path());
            return result;
        };
        payrun::RunTimings timings;
        const payrun::RunResult result = runOn(payroll, &timings);
        if (!result.completed) {
            std::fprintf(stderr, "employees %d: %s\n", employees, qPrintable(result.error));
            ++failures;
            continue;
        }
        // Timings are in nanoseconds. Calculation is not measured itself but is what remains of
        // the total: 2.0 s in all with 0.3 s exchange and 0.5 s writing leaves 1.2 s.
        const double exchange = double(timings.taxExchange) / 1e9;
        const double writing = double(timings.writing) / 1e9;
        const double calculation = double(timings.total) / 1e9 - exchange - writing;
        std::printf("employees %d: calculation %.3f s, tax exchange %.3f s, writing %.3f s\n", employees,
                    calculation, exchange, writing);
        std::printf("pay run %d: %.3f s in all\n", employees, double(timings.total) / 1e9);
        const Totals totals = totalsOf(payroll);
        std::printf("totals %d: PAYE %.2f, UIF %.2f, SDL %.4f\n", employees, totals.paye, totals.uif,
                    totals.sdl);
        std::fflush(stdout);
        // Counts as a failure but does not skip the raw comparison below.
        if (totals.untaxed > 0) {
            std::fprintf(stderr, "employees %d: %d registered employees have no tax\n", employees,
                         totals.untaxed);
            ++failures;
        }
        if (bench::rawWanted()) {
            // The log covers only the second run and is stopped before the replay. The ratio uses
            // the total of the first run, which had no log.
            bench::WriteLog log;
            runOn(again, nullptr);
            log.stop();
            const double raw = log.replay(unchanged);
            bench::printRaw(QStringLiteral("pay run %1").arg(employees).toUtf8().constData(), log, raw,
                            double(timings.total) / 1e9);
            std::fflush(stdout);
        }
    }
    return failures == 0 ? 0 : 1;
}
