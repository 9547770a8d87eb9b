// The summaries of the report criteria dialog over a year of posted history: a payroll made from
// the installed template set in a folder under the current directory, with E employees and P
// posted weekly periods of four transactions each per employee (accounts 1, 11, 12 and 13).
// Prints
//     main summary: N transactions in X.XX s
// the main summary's totals per account over periods 1 to P into REKENING (target under 3 s);
//     detail lists: E employees x 20 accounts in X.XX s
// the detail report's lists for employees 1 to E and accounts 1 to 20, then the first 100
// employees' accounts one after the other, each with its transactions of periods 1 to P read
// (target under 2 s);
//     detail report rows: N transactions in X.XX s
// the printed detail report's rows over those ranges, without rendering (target under 10 s);
//     account summary: E employees in X.XX s
//     hours worked: N history rows in X.XX s
//     sick leave: E employees in X.XX s
// the summary per account of account 13 into AANSTEL, the hours worked and the sick-leave days
// into BSTAAT over a year of posted pay sheets, one BSTAAT1 row per employee and week, periods 1
// to P (computation and writes, no preview; targets under 3 s each);
// and exits non-zero when a figure is not the one the rows add up to.
// Usage: bench_summaries [employees] [periods]   (default 10000 52)

#include "ScratchPayroll.h"

#include "reports/logic/AccountSummary.h"
#include "reports/logic/AccountTotals.h"
#include "reports/logic/HoursReports.h"
#include "reports/logic/DetailReport.h"

#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>

using platform::db::Table;
using reports::Currency;

namespace {

void set(Table &t, const char *field, const QVariant &value)
{
    t.fieldByName(QString::fromLatin1(field)).setValue(value);
}

// An employee's amounts in ten-thousandths: wages on account 1, tax, UIF and union on 11 to 13.
qint64 wagesUnits(int employee)
{
    return 15000000 + qint64(employee % 100) * 2500; // R1500.00 + n % 100 times R0.25
}
constexpr qint64 kTaxUnits = 1502500;  // R150.25
constexpr qint64 kUifUnits = 150000;   // R15.00
constexpr qint64 kUnionUnits = 123456; // R12.3456

// Each week's posted pay sheet of an employee: days, overtime at 1.5 and 2, and hours worked.
constexpr double kDays = 5, kOvertime1 = 1.5, kOvertime2 = 0.5, kHoursWorked = 47;

// The expected totals per account: debit of account 1, credits of 11 to 13.
std::map<int, reports::DebitCredit> makePayroll(const QString &home, const QString &payroll, int employees,
                                                int periods)
{
    bench::newPayroll(home, payroll);

    std::map<int, reports::DebitCredit> expected;
    {
        platform::db::Transaction unit(payroll,
                                       {QStringLiteral("PERIODES.DB"), QStringLiteral("AANSTEL.DB")});
        Table periodTable(payroll, QStringLiteral("PERIODES.DB"));
        periodTable.open();
        const QDate start(2024, 3, 1);
        for (int p = 1; p <= periods; ++p) {
            periodTable.append();
            set(periodTable, "Periodenr", p);
            set(periodTable, "Begindatum", start.addDays(7 * (p - 1)));
            set(periodTable, "Einddatum", start.addDays(7 * p - 1));
            set(periodTable, "Opdateer", QStringLiteral("JA"));
            periodTable.post();
        }
        Table staff(payroll, QStringLiteral("AANSTEL.DB"));
        staff.open();
        for (int n = 1; n <= employees; ++n) {
            staff.append();
            set(staff, "Nommer", n);
            set(staff, "Van & voorletters", QStringLiteral("Werker %1").arg(n));
            staff.post();
        }
        unit.commit();
    }

    {
        platform::db::Transaction unit(payroll, {QStringLiteral("BSTAAT.DB")});
        Table sheet(payroll, QStringLiteral("BSTAAT.DB"));
        sheet.open();
        for (int n = 1; n <= employees; ++n) {
            sheet.append();
            set(sheet, "Nommer", n);
            set(sheet, "Naam", QStringLiteral("Werker %1").arg(n));
            set(sheet, "Betaal", QStringLiteral("Betaal"));
            set(sheet, "SV", 1.0);
            sheet.post();
        }
        unit.commit();
    }
    Table posted(payroll, QStringLiteral("BSTAAT1.DB"));
    posted.open();
    for (int p = 1; p <= periods; ++p) {
        platform::db::Transaction unit(payroll, {QStringLiteral("BSTAAT1.DB")});
        for (int n = 1; n <= employees; ++n) {
            posted.append();
            set(posted, "Periode", p);
            set(posted, "Nommer", n);
            set(posted, "Naam", QStringLiteral("Werker %1").arg(n));
            set(posted, "Betaal", QStringLiteral("Betaal"));
            set(posted, "Hoev1", kDays);
            set(posted, "Hoev2", kOvertime1);
            set(posted, "Hoev3", kOvertime2);
            set(posted, "UreGewerk", kHoursWorked);
            posted.post();
        }
        unit.commit();
    }
    posted.close();

    Table history(payroll, QStringLiteral("TRSAKSIE.DB"));
    history.open();
    for (int p = 1; p <= periods; ++p) {
        platform::db::Transaction unit(payroll, {QStringLiteral("TRSAKSIE.DB")});
        for (int n = 1; n <= employees; ++n) {
            const std::pair<int, qint64> rows[] = {
                {1, wagesUnits(n)}, {11, kTaxUnits}, {12, kUifUnits}, {13, kUnionUnits}};
            for (const auto &[account, units] : rows) {
                const Currency amount = Currency::fromUnits(units);
                history.append();
                set(history, "Periode", p);
                set(history, "Klok", n);
                set(history, "Rekening", account);
                set(history, "Datum", QDate(2024, 3, 1).addDays(7 * p - 1));
                set(history, "Verwysing", QStringLiteral("POS"));
                set(history, account == 1 ? "Debiet" : "Krediet", amount.toDouble());
                history.post();
                reports::DebitCredit &total = expected[account];
                (account == 1 ? total.debit : total.credit) += amount;
            }
        }
        unit.commit();
    }
    return expected;
}

// The detail report's lists and rows over employees 1 to E, accounts 1 to 20 and every period.
bool benchDetailReport(const QString &payroll, int employees, int periods,
                       const std::map<int, reports::DebitCredit> &expected)
{
    bool ok = true;
    const reports::DetailRanges ranges{{1, periods}, 1, employees, 1, 20};
    constexpr int kShownEmployees = 100;
    {
        QElapsedTimer timer;
        timer.start();
        reports::WorkList staff(QStringLiteral("REPDET1.DB")), accounts(QStringLiteral("REPDET2.DB"));
        staff.setIndexName(QStringLiteral("numeries"));
        accounts.setIndexName(QStringLiteral("numeries"));
        accounts.setMasterLink(&staff, {QStringLiteral("Nommer")}, {QStringLiteral("Nommer")});
        Table transactions;
        transactions.setDatabaseName(payroll);
        reports::setUpDetailTransactions(transactions, accounts);
        reports::filterDetailPeriods(transactions, ranges.periods);
        reports::loadDetailLists(staff, accounts, reports::detailLists(payroll, ranges));
        transactions.open();
        qint64 shown = 0;
        int listed = 0;
        staff.first();
        for (int e = 0; e < kShownEmployees && !staff.eof(); ++e, staff.next())
            for (accounts.first(); !accounts.eof(); accounts.next(), ++listed)
                for (transactions.first(); !transactions.eof(); transactions.next())
                    ++shown;
        const int listedEmployees = staff.recordCount();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        std::printf("detail lists: %d employees x %d accounts in %.2f s\n", listedEmployees,
                    ranges.lastAccount - ranges.firstAccount + 1, seconds);
        const int shownEmployees = std::min(kShownEmployees, employees);
        if (listedEmployees != employees || listed != shownEmployees * 20 ||
            shown != qint64(shownEmployees) * periods * 4) {
            std::fprintf(stderr, "detail lists: %d employees, %d accounts shown, %lld transactions\n",
                         listedEmployees, listed, shown);
            ok = false;
        }
        transactions.close();
        accounts.clearMasterLink();
    }
    {
        QElapsedTimer timer;
        timer.start();
        const std::vector<reports::DetailEmployeeSection> rows = reports::detailReportRows(payroll, ranges);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        qint64 count = 0;
        std::map<int, reports::DebitCredit> sums;
        for (const reports::DetailEmployeeSection &e : rows)
            for (const reports::DetailAccountSection &a : e.accounts) {
                count += qint64(a.rows.size());
                sums[a.rekening] += {a.debiet, a.krediet};
            }
        std::printf("detail report rows: %lld transactions in %.2f s\n", count, seconds);
        if (count != qint64(employees) * periods * 4 || sums != expected) {
            std::fprintf(stderr, "detail report rows: %lld transactions, or other sums\n", count);
            ok = false;
        }
    }
    return ok;
}

// The summary per account of account 13, the hours worked and the sick-leave days over
// employees 1 to E and periods 1 to P, each timed on its own.
bool benchHours(TFormdata &dm, int employees, int periods)
{
    bool ok = true;
    const QString payroll = dm.payrollFolder();
    const auto filter = [&](Table &t) {
        t.open();
        t.setFilter(platform::db::where(QStringLiteral("Nommer")).between(1, employees));
        t.setFiltered(true);
    };
    {
        QElapsedTimer timer;
        timer.start();
        dm.Table12.setIndexName(QStringLiteral("SNumeries"));
        filter(dm.Table12);
        const Currency total =
            reports::storeAccountSummary(dm, {13, QStringLiteral("Vakbond")}, {1, periods});
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        std::printf("account summary: %d employees in %.2f s\n", employees, seconds);
        if (total != Currency::fromUnits(-kUnionUnits * employees * periods)) {
            std::fprintf(stderr, "account summary: total %s\n", qPrintable(reports::totalText(total)));
            ok = false;
        }
        dm.Table12.close();
    }
    {
        QElapsedTimer timer;
        timer.start();
        const std::vector<reports::HoursRow> rows = reports::hoursWorked(payroll, 1, employees, {1, periods});
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        std::printf("hours worked: %lld history rows in %.2f s\n", qint64(employees) * periods, seconds);
        const bool right = std::all_of(rows.begin(), rows.end(), [&](const reports::HoursRow &r) {
            return r.hours == reports::PaidHours{kDays * periods, kOvertime1 * periods, kOvertime2 * periods,
                                                 kHoursWorked * periods};
        });
        if (int(rows.size()) != employees || !right) {
            std::fprintf(stderr, "hours worked: %d rows, or other sums\n", int(rows.size()));
            ok = false;
        }
    }
    {
        QElapsedTimer timer;
        timer.start();
        filter(dm.Table16);
        reports::storeSickLeaveDays(dm, {1, periods});
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        std::printf("sick leave: %d employees in %.2f s\n", employees, seconds);
        int right = 0;
        for (dm.Table16.first(); !dm.Table16.eof(); dm.Table16.next())
            if (dm.Table16.fieldByName(QStringLiteral("TotHoev1")).asFloat() == kDays * periods)
                ++right;
        if (right != employees) {
            std::fprintf(stderr, "sick leave: %d of %d pay-sheet rows right\n", right, employees);
            ok = false;
        }
    }
    dm.closeAll();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int employees = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const int periods = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 52;

    // On the disk of the current directory, as a payroll folder is.
    QTemporaryDir scratch(QDir::current().filePath(QStringLiteral("bench_summaries-XXXXXX")));
    if (!scratch.isValid()) {
        std::fprintf(stderr, "no scratch folder under %s\n", qPrintable(QDir::currentPath()));
        return 1;
    }
    const QString home = scratch.filePath(QStringLiteral("home"));
    bench::installHome(home);
    const QString payroll = scratch.filePath(QStringLiteral("PAYROLL"));
    QDir().mkpath(payroll);
    const std::map<int, reports::DebitCredit> expected = makePayroll(home, payroll, employees, periods);

    data::resetSharedState();
    TFormdata dm;
    dm.setPayrollFolder(payroll);
    QElapsedTimer timer;
    timer.start();
    const reports::DebitCredit grand = reports::storeMainSummary(dm, {1, periods});
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("main summary: %lld transactions in %.2f s\n", qint64(employees) * periods * 4, seconds);

    bool ok = true;
    reports::DebitCredit sum;
    Table accounts(payroll, QStringLiteral("REKENING.DB"));
    accounts.open();
    for (accounts.first(); !accounts.eof(); accounts.next()) {
        const int no = accounts.fieldByName(QStringLiteral("No")).asInteger();
        const auto found = expected.find(no);
        const reports::DebitCredit want = found == expected.end() ? reports::DebitCredit{} : found->second;
        const reports::DebitCredit stored{
            Currency(accounts.fieldByName(QStringLiteral("Debiet")).asFloat()),
            Currency(accounts.fieldByName(QStringLiteral("Krediet")).asFloat())};
        if (!(stored == want)) {
            std::fprintf(
                stderr, "account %d: %s / %s instead of %s / %s\n", no,
                qPrintable(reports::totalText(stored.debit)), qPrintable(reports::totalText(stored.credit)),
                qPrintable(reports::totalText(want.debit)), qPrintable(reports::totalText(want.credit)));
            ok = false;
        }
        sum += want;
    }
    if (!(grand == sum)) {
        std::fprintf(stderr, "the grand totals differ from the accounts' sums\n");
        ok = false;
    }
    dm.closeAll();

    if (!benchDetailReport(payroll, employees, periods, expected))
        ok = false;
    if (!benchHours(dm, employees, periods))
        ok = false;
    return ok ? 0 : 1;
}
