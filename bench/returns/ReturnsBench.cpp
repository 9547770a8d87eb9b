// Time of the returns' runs over a large history without a window: a monthly payroll of N
// employees, each with one employment spell and twelve posted periods of twelve coded history
// rows (account 24, "4118", on every third employee, who also has twelve incentive rows), built
// under the current directory.
//   bench_returns [employees]      (default 10000: 1,440,000 history rows)

#include "ScratchPayroll.h"

#include "returns/logic/CertificateFile.h"
#include "returns/logic/CertificatePreparation.h"
#include "returns/logic/HistoryRecode.h"
#include "returns/logic/Reconciliation.h"
#include "returns/logic/UifDeclarationData.h"
#include "returns/logic/UifDeclarationFile.h"

#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/ini/IniFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <array>
#include <cstdio>

using platform::core::joinPath;
using platform::db::Table;

namespace {

// Number of posted periods. The period table gets one more, the open period 13, which is also the
// company's current one.
constexpr int kPeriods = 12;

// Account number and code of one history row; the amount and its debit or credit side are worked
// out when the row is filled.
struct Row
{
    int account;
    const char *code;
};

// The twelve coded rows of one employee and period.
constexpr std::array<Row, 12> kRows{{{1, "3601"},
                                     {2, "3605"},
                                     {3, "3701"},
                                     {4, "3713"},
                                     {5, "3802"},
                                     {11, "4101"},
                                     {12, "4141"},
                                     {13, "4001"},
                                     {14, "4005"},
                                     {21, "4142"},
                                     {22, "4474"},
                                     {6, "3601"}}};

// Creates the payroll and fills its tables from row numbers alone, so the same employee count
// gives the same values. newPayroll comes first because the later steps write into that folder.
// Returns the number of history rows for the printed figures.
qint64 makePayroll(const QString &home, const QString &folder, int employees)
{
    bench::newPayroll(home, folder, bench::Markers::Copied);

    bench::setFirst(folder, QStringLiteral("FIRMA.DB"), [](Table &t) {
        t.fieldByName(QStringLiteral("BetaalPeriode")).setAsString(QStringLiteral("Maandeliks"));
        t.fieldByName(QStringLiteral("BWspan")).setAsString(QString());
        t.fieldByName(QStringLiteral("EWspan")).setAsString(QStringLiteral("zzZZ"));
        t.fieldByName(QStringLiteral("BKlok")).setAsInteger(1);
        t.fieldByName(QStringLiteral("EKlok")).setAsInteger(9999);
        t.fieldByName(QStringLiteral("Belastingjaar")).setAsString(QStringLiteral("2026"));
        // One past the last posted period, in step with the thirteenth row of PERIODES.DB, the
        // only one not marked JA.
        t.fieldByName(QStringLiteral("Periode")).setAsInteger(kPeriods + 1);
        t.fieldByName(QStringLiteral("IRP5NO")).setAsString(QStringLiteral("01000001"));
    });
    bench::setFirst(folder, QStringLiteral("SKEPPER.DB"), [](Table &t) {
        // The tax year runs from 1 March 2025 to 28 February 2026, the same span as the twelve
        // posted periods.
        t.fieldByName(QStringLiteral("FindatumEerste")).setAsDate(QDate(2025, 3, 1));
        t.fieldByName(QStringLiteral("FindatumLaaste")).setAsDate(QDate(2026, 2, 28));
    });
    platform::ini::IniFile ini(joinPath(folder, QStringLiteral("VERWERK.INI")));
    ini.writeString(QStringLiteral("IRP5"), QStringLiteral("SIBWMAKS"), QStringLiteral("0"));
    ini.writeString(QStringLiteral("IRP5"), QStringLiteral("SIBWMAKS65"), QStringLiteral("0"));

    bench::fill(folder, QStringLiteral("PERIODES.DB"), kPeriods + 1, [](Table &t, qint64 i) {
        // Row 0 is March 2025, row 11 February 2026 and row 12 March 2026, the open period.
        const QDate begin = QDate(2025, 3, 1).addMonths(int(i));
        t.fieldByName(QStringLiteral("Periodenr")).setAsInteger(int(i) + 1);
        t.fieldByName(QStringLiteral("Begindatum")).setAsDate(begin);
        // Going one month on and one day back gives the last day whatever the length of the month:
        // 1 February 2026 becomes 28 February.
        t.fieldByName(QStringLiteral("Einddatum")).setAsDate(begin.addMonths(1).addDays(-1));
        t.fieldByName(QStringLiteral("Opdateer"))
            .setAsString(i < kPeriods ? QStringLiteral("JA") : QStringLiteral("NEE"));
    });
    bench::fill(folder, QStringLiteral("AANSTEL.DB"), employees, [](Table &t, qint64 i) {
        t.fieldByName(QStringLiteral("Nommer")).setAsInteger(int(i) + 1);
        t.fieldByName(QStringLiteral("Van & voorletters"))
            .setAsString(QStringLiteral("Werker %1").arg(i + 1));
        // Spreads the birth years over 1960 to 1999 and the months over all twelve; day 1 is valid
        // in each of them.
        t.fieldByName(QStringLiteral("Geboortedatum"))
            .setAsDate(QDate(1960 + int(i % 40), 1 + int(i % 12), 1));
        t.fieldByName(QStringLiteral("RedeKode")).setAsString(QStringLiteral("00 - Nie van toepassing"));
        // Employee numbers are i + 1, so numbers 3, 6, 9 and so on are marked. The incentive rows
        // and the replaced history row below follow the same rule and must change with it.
        t.fieldByName(QStringLiteral("ETI"))
            .setAsString((i + 1) % 3 == 0 ? QStringLiteral("Y") : QStringLiteral("N"));
    });
    // Integer division counts the employees whose number divides by three: 10 employees give 3,
    // hence 36 rows for numbers 3, 6 and 9.
    bench::fill(folder, QStringLiteral("ETIReport.DB"), qint64(employees / 3) * 12, [](Table &t, qint64 i) {
        const int month = int(i % 12) + 1;
        // Twelve consecutive rows belong to one employee: rows 0 to 11 to number 3, rows 12 to 23
        // to number 6.
        t.fieldByName(QStringLiteral("No")).setAsInteger(int(i / 12 + 1) * 3);
        t.fieldByName(QStringLiteral("Month")).setAsInteger(month);
        t.fieldByName(QStringLiteral("MNo")).setAsFloat(double(month));
        t.fieldByName(QStringLiteral("Hrs")).setAsFloat(150.0 + double(i % 20));
        t.fieldByName(QStringLiteral("Gross")).setAsFloat(3000.0 + double(i % 997));
        t.fieldByName(QStringLiteral("ETI")).setAsFloat(double(i % 1001));
        t.fieldByName(QStringLiteral("StartDate")).setAsDate(QDate(2020, 1, 1));
        // Months 3 to 12 fall in 2025 and months 1 and 2 in 2026, as the tax year starts in March.
        // Month 2 ends on 28 February 2026.
        t.fieldByName(QStringLiteral("PerEndDate"))
            .setAsDate(QDate(month >= 3 ? 2025 : 2026, month, 1).addMonths(1).addDays(-1));
    });
    bench::fill(folder, QStringLiteral("BSTAAT.DB"), employees, [](Table &t, qint64 i) {
        t.fieldByName(QStringLiteral("Nommer")).setAsInteger(int(i) + 1);
        t.fieldByName(QStringLiteral("Naam")).setAsString(QStringLiteral("Werker %1").arg(i + 1));
        t.fieldByName(QStringLiteral("Werkspan")).setAsString(QStringLiteral("SPAN%1").arg(i % 5));
    });
    bench::fill(folder, QStringLiteral("Ontslag.db"), employees, [](Table &t, qint64 i) {
        t.fieldByName(QStringLiteral("Nommer")).setAsInteger(int(i) + 1);
        // Start dates fall within 600 days of 1 January 2020, so everyone is in service before the
        // first posted period begins.
        t.fieldByName(QStringLiteral("Indiensdatum")).setAsDate(QDate(2020, 1, 1).addDays(int(i % 600)));
    });
    // Twelve periods of twelve rows make 144 rows per employee, so 10000 employees give 1,440,000.
    const qint64 rows = qint64(employees) * kPeriods * qint64(kRows.size());
    bench::fill(folder, QStringLiteral("TRSAKSIE.DB"), rows, [](Table &t, qint64 i) {
        // Splits the row number into slot, period and employee, the slot changing fastest. Row 155
        // has slot 11 and rest 12, which is period 1 of employee 2. All rows of an employee are
        // thus written together, in period order.
        const int slot = int(i % qint64(kRows.size()));
        const qint64 rest = i / qint64(kRows.size());
        const int period = int(rest % kPeriods) + 1;
        const int employee = int(rest / kPeriods) + 1;
        Row row = kRows[size_t(slot)];
        // Replaces the last row of every third employee instead of adding one, so the row count
        // computed above still holds. Employee 3 gets account 24 here, while employee 4 keeps
        // account 6.
        if (slot == int(kRows.size()) - 1 && employee % 3 == 0)
            row = {24, "4118"};
        // Varies the amounts, cents included: row 1 gives 101.25 and row 999 gives 100 + 2 + 0.75
        // = 102.75.
        const double amount = 100.0 + double(i % 997) + 0.25 * double(i % 4);
        // Read after the replacement above, so account 24 counts as a deduction as well. Accounts
        // above 10 fill the debit field, the others the credit field.
        const bool deduction = row.account > 10;
        t.fieldByName(QStringLiteral("Periode")).setAsInteger(period);
        t.fieldByName(QStringLiteral("Klok")).setAsInteger(employee);
        t.fieldByName(QStringLiteral("Rekening")).setAsInteger(row.account);
        // Dates the row on the last day of its period: 31 March 2025 for period 1, 28 February
        // 2026 for period 12.
        t.fieldByName(QStringLiteral("Datum")).setAsDate(QDate(2025, 3, 1).addMonths(period).addDays(-1));
        t.fieldByName(QStringLiteral("Kode")).setAsString(QString::fromLatin1(row.code));
        t.fieldByName(deduction ? QStringLiteral("Debiet") : QStringLiteral("Krediet")).setAsFloat(amount);
    });
    return rows;
}

} // namespace

// Runs the returns one after another on a single payroll, with a separate time for each. The order
// matters, as the reconciliation works on the certificate lines left by the preparation. A bad
// argument exits with 2, a step that fails its check with 1.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // toInt gives 0 for text that is not a number, which the range check below turns into the
    // usage message.
    const int employees = args.size() > 1 ? args[1].toInt() : 10000;
    if (employees < 1 || employees > 9999 * 10) {
        std::fprintf(stderr, "usage: bench_returns [employees]\n");
        return 2;
    }
    // Declared ahead of the data module and the tables, so it is destroyed after them.
    const bench::ScratchHome home("bench_returns");
    if (!home.isValid())
        return 1;
    const QString folder = joinPath(home.path(), QStringLiteral("LONE2026"));
    const qint64 rows = makePayroll(home.path(), folder, employees);
    data::shellState.AccessLevel = 5;

    TFormdata dm;
    dm.setPayrollFolder(folder);
    returns::ReturnsSession session;
    int invalidCodes = 0;
    // Answers yes to every question and only counts the warnings, so the run never waits for a
    // person. The counter is captured by reference and has to outlive this object.
    const returns::CertificatePreparationUi ui{.confirm = [](const QString &) { return true; },
                                               .warning = [&](const QString &) { ++invalidCodes; },
                                               .progress = {}};
    QElapsedTimer timer;
    timer.start();
    const returns::PreparationResult result =
        returns::prepareCertificates(dm, QStringLiteral("202602"), session, ui);
    const double preparation = timer.elapsed() / 1000.0;
    if (result.outcome != returns::PreparationOutcome::Done) {
        std::fprintf(stderr, "certificate preparation did not run: %s\n", qPrintable(result.message));
        return 1;
    }
    std::printf("certificate preparation: %d employees, %lld history rows in %.2f s\n", employees, rows,
                preparation);

    // The certificate file over the prepared lines, from the question to the refilled print tables.
    timer.restart();
    // Takes the same year and month as the preparation, and a fixed date in place of today's.
    const returns::CertificateFileResult certificates = returns::writeCertificateFile(
        dm, QStringLiteral("202602"), QStringLiteral("IRP5.23F"), QDate(2026, 3, 15),
        {.confirm = [](const QString &) { return true; }, .biAnnualReturn = {}});
    if (certificates.outcome != returns::CertificateFileOutcome::Done) {
        std::fprintf(stderr, "certificate file not written: %s\n", qPrintable(certificates.message));
        return 1;
    }
    std::printf("certificate file: %d certificates in %.2f s\n", employees, timer.elapsed() / 1000.0);

    Table accounts(folder, QStringLiteral("REKENING.DB"));
    accounts.open();
    // The codes are read and the history table opened before the timer restarts, so the time below
    // is that of the recoding alone.
    const std::map<int, returns::AccountCodes> codes = returns::payLineCodes(accounts);
    Table history(folder, QStringLiteral("TRSAKSIE.DB"));
    history.open();
    timer.restart();
    returns::recodeHistory(history, codes);
    std::printf("recode: %lld history rows in %.2f s\n", rows, timer.elapsed() / 1000.0);

    // The UIF declaration of the last month, every employee registered.
    {
        // The inner block ends the life of both tables before the data module's own tables are
        // closed and reopened.
        Table company(folder, QStringLiteral("FIRMA.DB"));
        company.open();
        company.first();
        company.edit();
        // Equal bounds select a single period: period 12 is February 2026, the month given as
        // 202602 when the file is written.
        company.fieldByName(QStringLiteral("BPeriode")).setAsInteger(kPeriods);
        company.fieldByName(QStringLiteral("EPeriode")).setAsInteger(kPeriods);
        company.post();
        Table staff(folder, QStringLiteral("AANSTEL.DB"));
        staff.open();
        staff.updateWhere(platform::db::Filter(), {{QStringLiteral("WVF"), QStringLiteral("Geregistreer")}});
    }
    // The index of Table12 is chosen while the table is closed. Closing and reopening happen
    // before the timer restarts, so they are not part of the measured time.
    for (platform::db::Table *t : {&dm.Table1, &dm.Tablemagt, &dm.Table12})
        t->close();
    dm.detachEmployeeMaster();
    dm.Table12.setIndexName(QStringLiteral("SNumeries"));
    for (platform::db::Table *t : {&dm.Table1, &dm.Tablemagt, &dm.Table12})
        t->open();
    timer.restart();
    returns::processUifDeclaration(dm, false, QDateTime::currentDateTime());
    std::printf("uif processing: %d employees, %lld history rows in %.2f s\n", employees, rows,
                timer.elapsed() / 1000.0);

    // The declaration file of that month with its warnings list and report copy.
    timer.restart();
    const returns::UifFileResult file =
        returns::writeUifDeclaration(dm, QStringLiteral("202602"), QStringLiteral("001"));
    // Compares the count as well as the outcome, so a file that leaves out some of the employees
    // also ends the run with an error.
    if (file.outcome != returns::UifFileOutcome::Done || file.employees != employees) {
        std::fprintf(stderr, "uif declaration file was not written: %s\n", qPrintable(file.message));
        return 1;
    }
    std::printf("uif declaration file: %d employees in %.2f s\n", employees, timer.elapsed() / 1000.0);

    // The reconciliation over the preparation's certificate lines: each month row and incentive
    // month one period, twelve incentive rows for every third employee.
    {
        Table months(folder, QStringLiteral("Rekon.db"));
        months.open();
        // Groups the edits of all month rows into one transaction, which takes effect with the
        // commit after the loop.
        platform::db::Transaction tx(folder, {QStringLiteral("Rekon.db")});
        int period = 0;
        for (months.first(); !months.eof(); months.next()) {
            // Numbers the rows in table order, so the first row covers period 1 only, the second
            // period 2 only, and so on.
            ++period;
            months.edit();
            months.fieldByName(QStringLiteral("StartPer")).setAsInteger(period);
            months.fieldByName(QStringLiteral("EndPer")).setAsInteger(period);
            months.post();
        }
        tx.commit();
    }
    {
        Table incentiveMonths(folder, QStringLiteral("ETIMaand.db"));
        incentiveMonths.open();
        for (incentiveMonths.first(); !incentiveMonths.eof(); incentiveMonths.next()) {
            const int month = incentiveMonths.fieldByName(QStringLiteral("Nommer")).asInteger();
            // Turns a calendar month into a period of a year that starts in March: 3 becomes 1, 12
            // becomes 10, 1 becomes 11 and 2 becomes 12.
            const int period = month >= 3 ? month - 2 : month + 10;
            incentiveMonths.edit();
            incentiveMonths.fieldByName(QStringLiteral("BPer")).setAsInteger(period);
            incentiveMonths.fieldByName(QStringLiteral("EPer")).setAsInteger(period);
            incentiveMonths.post();
        }
    }
    bench::fill(folder, QStringLiteral("ETIReport.DB"), qint64(employees / 3) * kPeriods,
                [](Table &t, qint64 i) {
                    const int period = int(i % kPeriods) + 1;
                    t.fieldByName(QStringLiteral("No")).setAsInteger(int(i / kPeriods + 1) * 3);
                    // The reverse of the month conversion above: period 1 gives 3, period 10 gives
                    // 12, period 11 gives 1 and period 12 gives 2. The two must stay in agreement.
                    t.fieldByName(QStringLiteral("Month")).setAsInteger((period + 1) % 12 + 1);
                    t.fieldByName(QStringLiteral("StartPer")).setAsInteger(period);
                    t.fieldByName(QStringLiteral("EndPer")).setAsInteger(period);
                });
    {
        Table months(folder, QStringLiteral("Rekon.db"));
        months.open();
        timer.restart();
        const returns::Reconciliation reconciliation = returns::recomputeReconciliation(months);
        std::printf("reconciliation: %d employees, %lld history rows in %.2f s\n", employees, rows,
                    timer.elapsed() / 1000.0);
        Table paySheet(folder, QStringLiteral("BSTAAT.DB"));
        paySheet.open();
        // The pay sheet has one row per employee, so its row count is the number of certificates
        // to expect.
        if (reconciliation.certificates != paySheet.recordCount()) {
            std::fprintf(stderr, "reconciliation counted %d certificates of %d\n",
                         reconciliation.certificates, int(paySheet.recordCount()));
            return 1;
        }
    }
    return 0;
}
