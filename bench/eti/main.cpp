// The incentive window's showing without its widgets: a payroll made from the installed template
// set in a folder under the current directory, with N employees (half of them with two employment
// records, the later one open, the rest with one that ended) and 52 weekly periods, the data
// module's tables open as "Monthly ETI" opens them. Times the pay lines that count, the hours of a
// working day, the employment-date refresh and the employee master read again, twice: the second
// time there is nothing to change. Prints
//     show: N employees in X.XX s, again Y.YY s
// and exits non-zero when the dates stored are not those of the last employment records.
// Usage: bench_eti [employees]   (default 10000; the targets are under 3 s and under 1 s)

#include "returns/logic/EtiWindow.h"

#include "data/logic/EngineTableStore.h"
#include "data/logic/EtiState.h"
#include "data/logic/Installation.h"
#include "data/logic/SharedState.h"
#include "data/logic/TableSet.h"
#include "data/logic/Unitdata.h"

#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using platform::db::Table;

namespace {

void set(Table &t, const char *field, const QVariant &value)
{
    t.fieldByName(QString::fromLatin1(field)).setValue(value);
}

QDate lastStart(int n)
{
    return n % 2 == 0 ? QDate(2022, 1, 1).addDays(n % 300) : QDate(2015, 3, 1).addDays(n % 300);
}

void makePayroll(const QString &home, const QString &payroll, int employees)
{
    for (const QString &name : data::templateCopyOrder())
        platform::db::TableFiles::copy(home, name + QStringLiteral(".db"), payroll);
    platform::db::Transaction unit(
        payroll, {QStringLiteral("PERIODES.DB"), QStringLiteral("AANSTEL.DB"), QStringLiteral("Ontslag.db")});
    Table periods(payroll, QStringLiteral("PERIODES.DB"));
    periods.open();
    const QDate start(2024, 3, 1);
    for (int p = 1; p <= 52; ++p) {
        periods.append();
        set(periods, "Periodenr", p);
        set(periods, "Begindatum", start.addDays(7 * (p - 1)));
        set(periods, "Einddatum", start.addDays(7 * p - 1));
        set(periods, "Opdateer", QStringLiteral("JA"));
        periods.post();
    }
    Table staff(payroll, QStringLiteral("AANSTEL.DB"));
    staff.open();
    Table employment(payroll, QStringLiteral("Ontslag.db"));
    employment.open();
    for (int n = 1; n <= employees; ++n) {
        staff.append();
        set(staff, "Nommer", n);
        set(staff, "Van & voorletters", QStringLiteral("Werker %1").arg(n));
        staff.post();
        if (n % 2 == 0) {
            employment.append();
            set(employment, "Nommer", n);
            set(employment, "Indiensdatum", QDate(2015, 3, 1));
            set(employment, "Ontslagdatum", QDate(2020, 5, 31));
            employment.post();
        }
        employment.append();
        set(employment, "Nommer", n);
        set(employment, "Indiensdatum", lastStart(n));
        if (n % 2 != 0)
            set(employment, "Ontslagdatum", QDate(2021, 8, 31));
        employment.post();
    }
    unit.commit();
}

void show(TFormdata &dm)
{
    data::etiState.EtiAccountFlags = returns::etiAccountFlags(dm.Table1);
    data::etiState.EtiDeeltal = returns::readEtiDeeltal(dm.payrollFolder()).value;
    returns::refreshEmploymentDates(dm.payrollFolder());
    dm.Table12.refresh();
    dm.Table12.first();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int employees = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;

    QTemporaryDir scratch(QDir::current().filePath(QStringLiteral("bench_eti-XXXXXX")));
    if (!scratch.isValid()) {
        std::fprintf(stderr, "no scratch folder under %s\n", qPrintable(QDir::currentPath()));
        return 1;
    }
    const QString home = scratch.filePath(QStringLiteral("home"));
    data::EngineTableStore store;
    data::installTableSet(store, {home, home, {}});
    const QString payroll = scratch.filePath(QStringLiteral("PAYROLL"));
    QDir().mkpath(payroll);
    makePayroll(home, payroll, employees);

    data::resetSharedState();
    TFormdata dm;
    dm.setPayrollFolder(payroll);
    dm.detachEmployeeMaster();
    dm.Table12.setIndexName(QStringLiteral("SNumeries"));
    for (Table *t :
         {&dm.Table6, &dm.Table12, &dm.TableEti, &dm.Table16, &dm.Table21, &dm.Table1, &dm.Table_ETI,
          &dm.TableETI_pers, &dm.Table_ETIsummary, &dm.Tablemagt, &dm.TableOntslag, &dm.Table_etirep1})
        t->open();

    QElapsedTimer timer;
    timer.start();
    show(dm);
    const double first = double(timer.nsecsElapsed()) / 1e9;
    timer.restart();
    show(dm);
    const double again = double(timer.nsecsElapsed()) / 1e9;
    std::printf("show: %d employees in %.2f s, again %.2f s\n", employees, first, again);

    bool ok = true;
    Table staff(payroll, QStringLiteral("AANSTEL.DB"));
    staff.open();
    for (staff.first(); !staff.eof(); staff.next()) {
        const int n = staff.fieldByName(QStringLiteral("Nommer")).asInteger();
        const QDate start = staff.fieldByName(QStringLiteral("Datum indiens")).asDate();
        const QVariant end = staff.fieldByName(QStringLiteral("Datum ontslag")).value();
        const QDate wantEnd = n % 2 == 0 ? QDate() : QDate(2021, 8, 31);
        if (start != lastStart(n) || (end.isNull() ? QDate() : end.toDate()) != wantEnd) {
            std::fprintf(stderr, "employee %d: dates not those of the last employment record\n", n);
            ok = false;
            break;
        }
    }
    dm.closeAll();
    return ok ? 0 : 1;
}
