// The incentive window's showing without its widgets: a payroll made from the installed template
// set in a folder under the current directory, with N employees (half of them with two employment
// records, the later one open, the rest with one that ended) and 52 weekly periods, the data
// module's tables open as "Monthly ETI" opens them. Times the pay lines that count, the hours of a
// working day, the employment-date refresh and the employee master read again, twice: the second
// time there is nothing to change. Then, with twelve monthly and 52 period rows per employee,
// every employee's March marked and every tenth without an ID number, times the employees'
// commands and the month summary. Prints
//     show: N employees in X.XX s, again Y.YY s
//     summary: N employees in X.XX s
//     copy: N employees in X.XX s
//     reset: N employees in X.XX s
//     no id: N employees in X.XX s
//     emonth: N employees in X.XX s
//     start dates: N employees, R rows in X.XX s
// Then, with a posted history of the 52 periods (accounts 1, 2 not counting, 12, and 24 every
// fourth period; one paid posted pay sheet a period), the full preparation and the "January"
// variant over the rows it made:
//     prepare: N employees x 52 periods in X.XX s
//     prepare totals: gross G, eti E, hours H
//     prepare january: N employees x 52 periods in X.XX s
// Then the calculation over the prepared rows: the current member with its minimum-wage check, the
// April to July relief, "CALC2" and "Ignore Working Hrs":
//     process: N employees, 12N rows in X.XX s
//     relief: N employees in X.XX s
//     calc2: N employees in X.XX s
//     ignore hours: N employees in X.XX s
// Then month 3 posted for every employee, its report, CSV and PDF (Posting.h):
//     post: N employees, month 3 in X.XX s
//     report: N rows in X.XX s
//     csv: N rows in X.XX s
//     pdf: N rows, P pages in X.XX s
// and exits non-zero when a result stored is not the one expected.
// Usage: bench_eti [employees]   (default 10000; the targets are under 3 s and under 1 s for the
// showing, under 1 s for the summary, under 5 s for the start dates, under 20 s for each
// preparation, under 5 s for the processing, under 3 s for the relief and the hours, under 1 s for
// "CALC2", under 3 s for the posting, under 20 s for the PDF and under 2 s for the others)

#include "Posting.h"
#include "ScratchPayroll.h"

#include "returns/logic/EtiCalculation.h"
#include "returns/logic/EtiEmployeeMonths.h"
#include "returns/logic/EtiPreparation.h"
#include "returns/logic/EtiSummary.h"
#include "returns/logic/EtiWindow.h"

#include "data/logic/EtiState.h"
#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Currency.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QGuiApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <tuple>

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
    bench::newPayroll(home, payroll);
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
        set(staff, "Tool3", true);
        set(staff, "Werksure", 45.0);
        // 23 to 34 in 2024, spread over any number of employees: some young enough for the incentive
        set(staff, "Geboortedatum", QDate(1990, 1, 1).addDays((n * 997) % 4000));
        if (n % 10 != 0)
            set(staff, "ID nommer", QStringLiteral("8001015009087"));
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

// Twelve monthly rows (ETIReport.DB) and 52 period rows (ETI_split.DB) per employee.
void addWorkingRows(const QString &payroll, int employees)
{
    platform::db::Transaction unit(payroll, {QStringLiteral("ETIReport.DB"), QStringLiteral("ETI_split.DB")});
    Table months(payroll, QStringLiteral("ETIReport.DB"));
    months.open();
    Table split(payroll, QStringLiteral("ETI_split.DB"));
    split.open();
    for (int n = 1; n <= employees; ++n) {
        for (int m = 1; m <= 12; ++m) {
            months.append();
            set(months, "No", n);
            set(months, "Month", m);
            set(months, "ETI", 100.25);
            set(months, "ETI_m", 100.0);
            months.post();
        }
        for (int p = 1; p <= 52; ++p) {
            split.append();
            set(split, "Klok", n);
            set(split, "Periode", p);
            split.post();
        }
    }
    unit.commit();
}

// What the history gives, summed as the preparation reads it.
struct HistoryTotals
{
    platform::core::Currency gross, eti, hours;
};

// Per employee and period: a wage of 400 to 1800 on account 1, which counts, an allowance on
// account 2, which does not, a deduction on account 12 and, every fourth period, an incentive
// booked on account 24; one paid posted pay sheet with 45 hours, or 5 days at 9 hours every
// third employee.
HistoryTotals addHistory(const QString &payroll, int employees)
{
    using platform::core::Currency;
    {
        Table lines(payroll, QStringLiteral("REKENING.DB"));
        lines.open();
        for (int line : {1, 2}) {
            if (lines.locate({QStringLiteral("No")}, {line}))
                lines.edit();
            else {
                lines.append();
                set(lines, "No", line);
            }
            set(lines, "ETI", line == 1 ? 1 : 0);
            lines.post();
        }
    }
    HistoryTotals totals;
    platform::db::Transaction unit(payroll, {QStringLiteral("TRSAKSIE.DB"), QStringLiteral("BSTAAT1.DB")});
    Table history(payroll, QStringLiteral("TRSAKSIE.DB"));
    history.setFieldNames({QStringLiteral("Nr"), QStringLiteral("Periode"), QStringLiteral("Klok"),
                           QStringLiteral("Rekening"), QStringLiteral("Debiet"), QStringLiteral("Krediet")});
    history.open();
    Table sheets(payroll, QStringLiteral("BSTAAT1.DB"));
    sheets.setFieldNames({QStringLiteral("Nr"), QStringLiteral("Periode"), QStringLiteral("Nommer"),
                          QStringLiteral("Betaal"), QStringLiteral("Hoev1"), QStringLiteral("UreGewerk")});
    sheets.open();
    const auto book = [&history](int n, int p, int account, double debit, double credit) {
        history.append();
        set(history, "Periode", p);
        set(history, "Klok", n);
        set(history, "Rekening", account);
        if (debit != 0)
            set(history, "Debiet", debit);
        if (credit != 0)
            set(history, "Krediet", credit);
        history.post();
    };
    for (int n = 1; n <= employees; ++n)
        for (int p = 1; p <= 52; ++p) {
            const double wage = 400 + (n * 37 + p * 11) % 1401 + 0.25 * (p % 4);
            book(n, p, 1, 0, wage);
            book(n, p, 2, 0, 50.5);
            book(n, p, 12, 12.34, 0);
            totals.gross += Currency(wage);
            if (p % 4 == 0) {
                const double incentive = 250 + n % 100 + 0.5;
                book(n, p, 24, incentive, 0);
                totals.eti += Currency(incentive);
            }
            sheets.append();
            set(sheets, "Periode", p);
            set(sheets, "Nommer", n);
            set(sheets, "Betaal", QStringLiteral("Betaal"));
            if (n % 3 == 0) {
                set(sheets, "Hoev1", 5.0);
            } else {
                set(sheets, "Hoev1", 40.0);
                set(sheets, "UreGewerk", 45.0);
            }
            sheets.post();
            totals.hours += Currency(45.0);
        }
    unit.commit();
    return totals;
}

// The sums of every employee's monthly rows.
HistoryTotals monthTotals(const QString &payroll)
{
    HistoryTotals totals;
    Table months(payroll, QStringLiteral("ETIReport.DB"));
    months.setFieldNames(
        {QStringLiteral("Nr"), QStringLiteral("Gross"), QStringLiteral("ETI"), QStringLiteral("Hrs")});
    months.open();
    for (months.first(); !months.eof(); months.next()) {
        totals.gross += platform::core::Currency(months.fieldByName(QStringLiteral("Gross")).asFloat());
        totals.eti += platform::core::Currency(months.fieldByName(QStringLiteral("ETI")).asFloat());
        totals.hours += platform::core::Currency(months.fieldByName(QStringLiteral("Hrs")).asFloat());
    }
    return totals;
}

bool operator==(const HistoryTotals &a, const HistoryTotals &b)
{
    return a.gross == b.gross && a.eti == b.eti && a.hours == b.hours;
}

class Unattended : public returns::EtiPreparationUi
{
public:
    bool confirm(const QString &) override { return true; }
    void beginStage(const QString &, int) override {}
    void step(const QString &) override {}
    void endStage() override {}
    void letMessagesThrough() override {}
    void showAccountSetup() override {}
};

class NoProgress : public returns::EtiProgress
{
public:
    void begin(const QString &) override {}
    void end() override {}
};

template <class Work> double timed(Work &&work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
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
    QGuiApplication app(argc, argv); // the PDF lays its text out with fonts
    const int employees = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;

    QTemporaryDir scratch(QDir::current().filePath(QStringLiteral("bench_eti-XXXXXX")));
    if (!scratch.isValid()) {
        std::fprintf(stderr, "no scratch folder under %s\n", qPrintable(QDir::currentPath()));
        return 1;
    }
    const QString home = scratch.filePath(QStringLiteral("home"));
    bench::installHome(home);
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

    addWorkingRows(payroll, employees);
    NoProgress progress;
    returns::EtiSummaryTotals totals;
    std::printf("summary: %d employees in %.2f s\n", employees,
                timed([&] { totals = returns::summarizeEti(dm, progress); }));
    const auto check = [&ok](bool good, const char *what) {
        if (!good) {
            std::fprintf(stderr, "%s\n", what);
            ok = false;
        }
    };
    check(totals.booked == platform::core::Currency::fromUnits(qint64(employees) * 12 * 1002500) &&
              totals.monthly == platform::core::Currency::fromUnits(qint64(employees) * 12 * 1000000),
          "summary: totals not those of the rows");
    int changed = 0;
    std::printf("copy: %d employees in %.2f s\n", employees,
                timed([&] { changed = returns::copyMonthMark(payroll, 3, 4); }));
    check(changed == employees, "copy: not every employee's April changed");
    std::printf("reset: %d employees in %.2f s\n", employees,
                timed([&] { changed = returns::resetMonthMarks(payroll); }));
    check(changed == employees, "reset: not every employee changed");
    std::printf("no id: %d employees in %.2f s\n", employees,
                timed([&] { changed = returns::markEmployeesWithoutIdNumber(payroll); }));
    check(changed == employees / 10, "no id: not every tenth employee changed");
    std::printf("emonth: %d employees in %.2f s\n", employees,
                timed([&] { changed = returns::calculateEMonths(payroll); }));
    check(changed == employees, "emonth: not every employee changed");
    std::printf("start dates: %d employees, %d rows in %.2f s\n", employees, employees * 52, timed([&] {
                    changed = returns::setStartDates(payroll, returns::StartDateChoice::FirstEmployment);
                }));
    check(changed == employees * 52, "start dates: not every period row changed");

    const HistoryTotals generated = addHistory(payroll, employees);
    show(dm); // the pay lines that count
    Unattended unattended;
    returns::EtiPreparationResult prepared;
    std::printf("prepare: %d employees x 52 periods in %.2f s\n", employees, timed([&] {
                    prepared = returns::prepareEtiData(dm, returns::EtiPreparationKind::Full, unattended);
                }));
    check(prepared.outcome == returns::EtiPreparationOutcome::Done, "prepare: not done");
    const HistoryTotals totalsFull = monthTotals(payroll);
    std::printf("prepare totals: gross %.2f, eti %.2f, hours %.2f\n", totalsFull.gross.toDouble(),
                totalsFull.eti.toDouble(), totalsFull.hours.toDouble());
    check(totalsFull == generated, "prepare: totals not those of the history");
    std::printf("prepare january: %d employees x 52 periods in %.2f s\n", employees, timed([&] {
                    prepared = returns::prepareEtiData(dm, returns::EtiPreparationKind::January, unattended);
                }));
    check(prepared.outcome == returns::EtiPreparationOutcome::Done,
          qPrintable(QStringLiteral("prepare january: not done: ") + prepared.message));
    check(monthTotals(payroll) == generated, "prepare january: totals not those of the history");

    // The calculation, every row put in the fifth qualifying month first (the employees are 23 to
    // 34); the rows' ETI_m are then summed apart.
    {
        platform::db::Transaction unit(payroll, {QStringLiteral("ETIReport.DB")});
        Table months(payroll, QStringLiteral("ETIReport.DB"));
        months.setFieldNames({QStringLiteral("Nr"), QStringLiteral("MNo")});
        months.open();
        for (months.first(); !months.eof(); months.next()) {
            months.edit();
            set(months, "MNo", 5.0);
            months.post();
        }
        unit.commit();
    }
    returns::EtiPassResult pass;
    std::printf("process: %d employees, %d rows in %.2f s\n", employees, employees * 12, timed([&] {
                    pass =
                        returns::processEti(dm, returns::EtiMember::Current, platform::core::Currency(2000));
                }));
    check(pass.done, qPrintable(QStringLiteral("process: not done: ") + pass.message));
    const auto monthlySum = [&payroll] {
        platform::core::Currency sum;
        bool positive = false, bounded = true;
        Table months(payroll, QStringLiteral("ETIReport.DB"));
        months.setFieldNames({QStringLiteral("Nr"), QStringLiteral("ETI_m")});
        months.open();
        for (months.first(); !months.eof(); months.next()) {
            const platform::core::Currency value(months.fieldByName(QStringLiteral("ETI_m")).asFloat());
            sum += value;
            positive = positive || value > platform::core::Currency();
            bounded =
                bounded && value >= platform::core::Currency() && value <= platform::core::Currency(1500);
        }
        return std::tuple(sum, positive, bounded);
    };
    const auto processed = monthlySum();
    check(std::get<1>(processed), "process: no row got an incentive");
    check(std::get<2>(processed), "process: an incentive below 0 or above 1500");
    std::printf("relief: %d employees in %.2f s\n", employees,
                timed([&] { pass = returns::processEtiRelief(dm, returns::EtiRelief::AprilToJuly); }));
    check(pass.done, qPrintable(QStringLiteral("relief: not done: ") + pass.message));
    returns::EtiCrossCheck sums;
    std::printf("calc2: %d employees in %.2f s\n", employees,
                timed([&] { sums = returns::etiCrossCheck(payroll); }));
    check(sums.monthly == std::get<0>(monthlySum()), "calc2: ETI_m total not that of the rows");
    check(sums.booked == generated.eti, "calc2: ETI total not that of the history");
    std::printf("ignore hours: %d employees in %.2f s\n", employees,
                timed([&] { pass = returns::ignoreWorkingHours(dm); }));
    check(pass.done, "ignore hours: not done");
    check(monthTotals(payroll) == generated, "ignore hours: hours of months after 2014 changed");
    check(benchPostingAndReport(dm, employees), "posting and report: not as expected");

    dm.closeAll();
    return ok ? 0 : 1;
}
