// The labour-allocation run over a whole pay sheet: a payroll made from the installed template
// set in a folder under the current directory, with N paid employees of three allocation rows
// each over 50 projects and 50 activities, and 20 departments in the department list. Prints
//     allocation run: N employees, 3N rows in X.XX s
// the spread and the project, activity and department totals (target under 5 s), and exits
// non-zero when a total is not what the earnings add up to. Then the payroll gains a year of
// allocation history, 51 weeks of the run's rows written by the history update itself (periods
// 1 to 51), and with the current period 52 it prints
//     history update: 3N rows in X.XX s          (target under 3 s)
//     history totals: 52 x 3N rows in X.XX s     (over periods 1 to 52, target under 5 s)
// again exiting non-zero when a total is not 52 times what the run allocated.
// Usage: bench_allocation [employees]   (default 10000)

#include "ScratchPayroll.h"

#include "reports/logic/AllocationHistory.h"
#include "reports/logic/LabourAllocation.h"

#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

using platform::db::Table;
using platform::db::Transaction;

namespace {

constexpr int kProjects = 50, kActivities = 50, kDepartments = 20, kRowsEach = 3;

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

void set(Table &t, const char *field, const QVariant &value)
{
    t.fieldByName(text(field)).setValue(value);
}

double earnings(int employee)
{
    return 1000 + employee % 100;
}

QString department(int employee)
{
    return text("Dept %1").arg(employee % kDepartments);
}

// The payroll's tables and the department list; returns the total earnings.
double makePayroll(const QString &home, const QString &payroll, int employees)
{
    bench::newPayroll(home, payroll);
    double total = 0;
    {
        Transaction unit(payroll,
                         {text("BSTAAT.DB"), text("AANSTEL.DB"), text("ToeDet.DB"), text("ATProjek.DB"),
                          text("ATAktiw.DB"), text("DEPT.DB"), text("FIRMA.DB")});
        Table sheet(payroll, text("BSTAAT.DB")), staff(payroll, text("AANSTEL.DB")),
            rows(payroll, text("ToeDet.DB"));
        for (Table *t : {&sheet, &staff, &rows})
            t->open();
        for (int n = 1; n <= employees; ++n) {
            sheet.append();
            set(sheet, "Nommer", n);
            set(sheet, "Naam", text("Werker %1").arg(n));
            set(sheet, "Werkspan", text("Span %1").arg(n % 5));
            set(sheet, "Betaal", text("Betaal"));
            set(sheet, "Hoev1", 1);
            set(sheet, "Tarief1", earnings(n));
            sheet.post();
            total += earnings(n);
            staff.append();
            set(staff, "Nommer", n);
            set(staff, "Van & voorletters", text("Werker %1").arg(n));
            set(staff, "Departement", department(n));
            staff.post();
            for (int k = 0; k < kRowsEach; ++k) {
                rows.append();
                set(rows, "Persoon", n);
                set(rows, "Projek", text("Projek %1").arg((n + k) % kProjects));
                set(rows, "Aktiwiteit", text("Aktiwiteit %1").arg((n * 7 + k) % kActivities));
                set(rows, "Hoev", k + 1);
                rows.post();
            }
        }
        Table projects(payroll, text("ATProjek.DB")), activities(payroll, text("ATAktiw.DB"));
        projects.open();
        activities.open();
        for (int p = 0; p < kProjects; ++p) {
            projects.append();
            set(projects, "Nr", p + 1);
            set(projects, "Projek", text("Projek %1").arg(p));
            projects.post();
        }
        for (int a = 0; a < kActivities; ++a) {
            activities.append();
            set(activities, "Nr", a + 1);
            set(activities, "Aktiwiteit", text("Aktiwiteit %1").arg(a));
            activities.post();
        }
        Table departments(payroll, text("DEPT.DB"));
        departments.open();
        for (int d = 0; d < kDepartments; ++d) {
            departments.append();
            set(departments, "Departement", department(d));
            departments.post();
        }
        Table company(payroll, text("FIRMA.DB"));
        company.open();
        company.first();
        company.edit();
        set(company, "BWspan", QVariant());
        set(company, "EWspan", text("Span 9"));
        set(company, "BKlok", 0);
        set(company, "EKlok", 32767);
        company.post();
        unit.commit();
    }
    Transaction unit(home, {text("Dept.DB")});
    Table list(home, text("Dept.DB"));
    list.open();
    for (int d = 0; d < kDepartments; ++d) {
        list.append();
        set(list, "Departement", text("Dept %1").arg(d));
        list.post();
    }
    unit.commit();
    return total;
}

// The sum of a field over a table.
double sumOf(const QString &folder, const QString &table, const char *field)
{
    Table t(folder, table);
    t.open();
    double sum = 0;
    for (t.first(); !t.eof(); t.next())
        sum += t.fieldByName(text(field)).asFloat();
    return sum;
}

double amounts(const QString &folder, const QString &table)
{
    return sumOf(folder, table, "Bedrag");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int employees = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;

    // On the disk of the current directory, as a payroll folder is.
    QTemporaryDir scratch(QDir::current().filePath(QStringLiteral("bench_allocation-XXXXXX")));
    if (!scratch.isValid()) {
        std::fprintf(stderr, "no scratch folder under %s\n", qPrintable(QDir::currentPath()));
        return 1;
    }
    const QString home = scratch.filePath(QStringLiteral("home"));
    bench::installHome(home);
    const QString payroll = scratch.filePath(QStringLiteral("PAYROLL"));
    QDir().mkpath(payroll);
    const double total = makePayroll(home, payroll, employees);

    data::resetSharedState();
    TFormdata dm;
    dm.setPayrollFolder(payroll);
    dm.Table16.open();
    dm.Tablemagt.open();
    QElapsedTimer timer;
    timer.start();
    reports::runAllocation(dm.Table16, {payroll, home}, reports::readAllocationSelection(dm.Tablemagt),
                           false);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("allocation run: %d employees, %d rows in %.2f s\n", employees, employees * kRowsEach,
                seconds);

    bool ok = true;
    const struct
    {
        const char *what;
        double sum;
    } totals[] = {
        {"projects", amounts(payroll, text("ATProjek.DB"))},
        {"activities", amounts(payroll, text("ATAktiw.DB"))},
        {"allocation rows",
         [&] {
             Table rows(payroll, text("ToeDet.DB"));
             rows.open();
             double sum = 0;
             for (rows.first(); !rows.eof(); rows.next())
                 sum += rows.fieldByName(text("Toegedeel")).asFloat();
             return sum;
         }()},
        {"departments", amounts(home, text("Dept.DB"))},
    };
    for (const auto &t : totals) {
        if (std::abs(t.sum - total) > 1e-6 * total) {
            std::fprintf(stderr, "%s: %.6f instead of %.6f\n", t.what, t.sum, total);
            ok = false;
        }
    }

    // A year of history, then this week's update and the totals over the year.
    constexpr int kWeeks = 52;
    for (int week = 1; week < kWeeks; ++week)
        reports::appendAllocationHistory(dm.Table16, payroll, week);
    {
        Table company(payroll, text("FIRMA.DB"));
        company.open();
        company.first();
        company.edit();
        set(company, "Periode", kWeeks);
        set(company, "BPeriode", 1);
        set(company, "EPeriode", kWeeks);
        company.post();
    }
    dm.Tablemagt.refresh();
    timer.restart();
    const int written = reports::appendAllocationHistory(dm.Table16, payroll,
                                                         dm.Tablemagt.fieldByName(text("Periode")).value());
    std::printf("history update: %d rows in %.2f s\n", written, double(timer.nsecsElapsed()) / 1e9);
    const std::optional<reports::PeriodRange> range = reports::readHistoryPeriods(dm.Tablemagt);
    if (!range) {
        std::fprintf(stderr, "no period range\n");
        return 1;
    }
    timer.restart();
    const int within = reports::totalAllocationHistory(payroll, *range);
    std::printf("history totals: %d rows in %.2f s\n", within, double(timer.nsecsElapsed()) / 1e9);

    const double quantities = double(employees) * (kRowsEach * (kRowsEach + 1) / 2);
    const struct
    {
        const char *what;
        double sum, expected;
    } history[] = {
        {"history rows", double(within), double(kWeeks) * employees * kRowsEach},
        {"project amounts", amounts(payroll, text("ATProjek.DB")), kWeeks * total},
        {"activity amounts", amounts(payroll, text("ATAktiw.DB")), kWeeks * total},
        {"department amounts", amounts(payroll, text("DEPT.DB")), kWeeks * total},
        {"project quantities", sumOf(payroll, text("ATProjek.DB"), "Hoev"), kWeeks * quantities},
        {"department quantities", sumOf(payroll, text("DEPT.DB"), "Hoev"), kWeeks * quantities},
    };
    for (const auto &t : history) {
        if (std::abs(t.sum - t.expected) > 1e-6 * t.expected) {
            std::fprintf(stderr, "%s: %.6f instead of %.6f\n", t.what, t.sum, t.expected);
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
