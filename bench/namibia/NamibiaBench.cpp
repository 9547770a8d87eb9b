// Time of the Namibian social-security declaration file and of the Namibian certificate values
// without a window: a payroll of N registered employees with every field of their SSCC line
// filled (every tenth one terminated), built under the current directory; the file, FOUTE.TXT
// and SSExcelReport.csv are written. Then each employee is put on the pay sheet with 100 posted
// history rows over ten codes, and "NAM Verwerk" computes every employee's values.
//   bench_namibia [employees]      (default 10000)
// Fails unless the trailer SSCM counts N employees and N NamKodes.db records hold the expected
// gross remuneration.

#include "returns/logic/NamibianCertificate.h"
#include "returns/logic/NamibianSocialSecurity.h"

#include "ScratchPayroll.h"

#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Codec.h"
#include "platform/core/Paths.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

using platform::core::joinPath;
using platform::db::Table;

namespace {

// The payroll folder: the template tables, the company and creator records and the employees.
void makePayroll(const QString &home, const QString &folder, int employees)
{
    bench::newPayroll(home, folder, bench::Markers::Copied);

    // The same three amounts go on each employee and, times the number of employees, into the
    // company record, so that the totals agree with the rows. For 10000 employees TBBB is
    // 90000000.
    const double gross = 9000.0, uif = 8800.0, contribution = 158.40;
    bench::setFirst(folder, QStringLiteral("FIRMA.DB"), [&](Table &t) {
        t.fieldByName(QStringLiteral("WVFNommer")).setAsString(QStringLiteral("12/3456-78"));
        t.fieldByName(QStringLiteral("LBSnommer")).setAsFloat(7123456789.0);
        t.fieldByName(QStringLiteral("Epos")).setAsString(QStringLiteral("loon@plaas.example.na"));
        t.fieldByName(QStringLiteral("TBBB")).setAsFloat(gross * employees);
        t.fieldByName(QStringLiteral("TBUIF")).setAsFloat(uif * employees);
        t.fieldByName(QStringLiteral("TUIF2")).setAsFloat(contribution * employees);
    });
    bench::setFirst(folder, QStringLiteral("SKEPPER.DB"), [](Table &t) {
        t.fieldByName(QStringLiteral("Indikator")).setAsString(QStringLiteral("LIVE"));
        t.fieldByName(QStringLiteral("Kontakpersoon")).setAsString(QStringLiteral("Sanet Pretorius"));
        t.fieldByName(QStringLiteral("Telefoon")).setAsString(QStringLiteral("061 234 5678"));
    });

    Table t(folder, QStringLiteral("AANSTEL.DB"));
    t.open();
    // One transaction spans all the appended rows and is committed once, after the loop.
    platform::db::Transaction tx(folder, {QStringLiteral("AANSTEL.DB")});
    // Holds the table by reference and writes to its current record, so it belongs between append
    // and post.
    const auto set = [&t](const char *field, const QVariant &value) {
        t.fieldByName(QString::fromUtf8(field)).setValue(value);
    };
    for (int i = 0; i < employees; ++i) {
        // True for i = 9, 19, 29 and so on, which are the employees numbered 10, 20, 30; a payroll
        // of fewer than ten has none.
        const bool terminated = i % 10 == 9;
        // Numbers start at 1 although i starts at 0. Days of birth stay within 1 to 28, so the
        // date is valid in every month. The dates of employment run from January 2015 for at most
        // 1999 days, into June 2020, and so come before the leaving date below.
        t.append();
        set("Nommer", i + 1);
        set("Van & voorletters", QStringLiteral("Werker %1 J").arg(i + 1));
        set("WVF", QStringLiteral("Geregistreer"));
        set("Magneetnr", QStringLiteral("%1").arg(55000000 + i));
        set("ID nommer", QStringLiteral("850305 %1").arg(10000 + i % 90000));
        set("Handelsnaam", QStringLiteral("Werker %1").arg(i + 1));
        set("Volle voorname", QStringLiteral("Johannes Ndapewa"));
        set("Geboortedatum", QDate(1960 + i % 40, 1 + i % 12, 1 + i % 28));
        set("Datum indiens", QDate(2015, 1, 1).addDays(i % 2000));
        set("Aktief", terminated ? QStringLiteral("Onaktief") : QStringLiteral("Aktief"));
        // Employees still active keep this field unset. The date falls in the month 202302 that
        // main declares.
        if (terminated)
            set("Datum ontslag", QDate(2023, 2, 15));
        set("Diensstatus", terminated ? QStringLiteral("06 = Resigned") : QStringLiteral("01 = Aktief"));
        set("UIFRedekode", QStringLiteral("00 = Bydraer"));
        set("BBB", gross);
        set("BUIF", uif);
        set("UIF2", contribution);
        set("Taknommer", QStringLiteral("483872"));
        set("Bankrekeningnr", QStringLiteral("%1").arg(62200000000LL + i));
        set("Tipe rekening", i % 2 ? QStringLiteral("Savings account") : QStringLiteral("Current account"));
        t.post();
    }
    tx.commit();
}

// Every employee on the pay sheet, employed from 2020, with ten posted rows a code for ten codes:
// five earnings of 1000.50 a row on lines 1 to 5 and five deductions of 150.25 a row.
struct CodeRows
{
    // Stored in Rekening, while the code goes into Kode as text.
    int account;
    const char *code;
    // One of the two is zero in each row of the table below: earnings are credits and deductions
    // are debits.
    double debit, credit;
};
// One period of one employee. The credits add up to 5 x 1000.50 = 5002.50 and the debits to 5 x
// 150.25 = 751.25; over ten periods the credits make the 50025 that main looks for.
constexpr CodeRows kRows[] = {{1, "3601", 0, 1000.50}, {2, "3605", 0, 1000.50}, {3, "3606", 0, 1000.50},
                              {4, "3701", 0, 1000.50}, {5, "3713", 0, 1000.50}, {11, "4101", 150.25, 0},
                              {12, "4141", 150.25, 0}, {14, "4472", 150.25, 0}, {15, "4473", 150.25, 0},
                              {16, "4474", 150.25, 0}};
// Five codes of ten rows of 1000.50: 10005 each.
constexpr double kExpectedGross = 5 * 10005.0;

// Extends the folder that makePayroll built with what the certificate values need. The employee
// numbers run from 1 to employees, as they do in AANSTEL.DB, so the sheet, Ontslag.db and history
// rows belong to the employees already there.
void addCertificateRows(const QString &home, const QString &folder, int employees)
{
    // The Namibian values table, as the data upgrades give every payroll.
    platform::db::TableFiles::copy(home, QStringLiteral("NamKodes.DB"), folder);
    bench::setFirst(folder, QStringLiteral("FIRMA.DB"), [](Table &t) {
        t.fieldByName(QStringLiteral("BWspan")).setAsString(QString());
        t.fieldByName(QStringLiteral("EWspan")).setAsString(QStringLiteral("zzZZ"));
        // The numbers 1 to 32767 are also the limits main puts on the employee count, so the range
        // leaves no employee out.
        t.fieldByName(QStringLiteral("BKlok")).setAsInteger(1);
        t.fieldByName(QStringLiteral("EKlok")).setAsInteger(32767);
    });
    // Twelve months, from 1 March 2022 to 28 February 2023; the last of them is the month of the
    // declaration file.
    bench::setFirst(folder, QStringLiteral("SKEPPER.DB"), [](Table &t) {
        t.fieldByName(QStringLiteral("FindatumEerste")).setAsDate(QDate(2022, 3, 1));
        t.fieldByName(QStringLiteral("FindatumLaaste")).setAsDate(QDate(2023, 2, 28));
    });
    // Names the three tables that the loop appends to. The company and creator records are already
    // changed by then, outside this transaction.
    platform::db::Transaction tx(
        folder, {QStringLiteral("BSTAAT.DB"), QStringLiteral("Ontslag.db"), QStringLiteral("TRSAKSIE.DB")});
    Table sheet(folder, QStringLiteral("BSTAAT.DB"));
    Table spells(folder, QStringLiteral("Ontslag.db"));
    Table history(folder, QStringLiteral("TRSAKSIE.DB"));
    for (Table *t : {&sheet, &spells, &history})
        t->open();
    for (int i = 1; i <= employees; ++i) {
        sheet.append();
        sheet.fieldByName(QStringLiteral("Nommer")).setAsInteger(i);
        sheet.fieldByName(QStringLiteral("Naam")).setAsString(QStringLiteral("Werker %1 J").arg(i));
        sheet.fieldByName(QStringLiteral("Werkspan")).setAsString(QStringLiteral("Boord"));
        sheet.post();
        spells.append();
        spells.fieldByName(QStringLiteral("Nommer")).setAsInteger(i);
        // Starts before the twelve months set above and gets no end date here, also for the
        // employees to whom makePayroll gave a leaving date.
        spells.fieldByName(QStringLiteral("Indiensdatum")).setAsDate(QDate(2020, 1, 1));
        spells.post();
        // Ten periods of ten codes give 100 rows per employee, so 10000 employees make a million
        // history rows, added in the order employee, period, code.
        for (int period = 1; period <= 10; ++period)
            for (const CodeRows &row : kRows) {
                history.append();
                history.fieldByName(QStringLiteral("Periode")).setAsInteger(period);
                history.fieldByName(QStringLiteral("Klok")).setAsInteger(i);
                history.fieldByName(QStringLiteral("Rekening")).setAsInteger(row.account);
                history.fieldByName(QStringLiteral("Kode")).setAsString(QString::fromLatin1(row.code));
                history.fieldByName(QStringLiteral("Debiet")).setAsFloat(row.debit);
                history.fieldByName(QStringLiteral("Krediet")).setAsFloat(row.credit);
                history.post();
            }
    }
    tx.commit();
}

} // namespace

// Times the declaration first and the certificate values second, over one payroll and one
// TFormdata. Each check returns 1 before the next stage begins, so a time is printed only for
// output that passed its check. A bad employee count returns 2 before a folder is made.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // toInt gives 0 for text that is not a number, and the range check then refuses it.
    const int employees = args.size() > 1 ? args[1].toInt() : 10000;
    if (employees < 1 || employees > 32767) {
        std::fprintf(stderr, "usage: bench_namibia [employees]   (1 to 32767)\n");
        return 2;
    }
    const bench::ScratchHome home("bench_namibia");
    if (!home.isValid())
        return 1;
    const QString folder = joinPath(home.path(), QStringLiteral("LONE2023"));
    makePayroll(home.path(), folder, employees);
    // No log-in takes place in this program, so the level is put into the shared state directly,
    // before dm is used.
    data::shellState.AccessLevel = 5;

    TFormdata dm;
    dm.setPayrollFolder(folder);
    QElapsedTimer timer;
    // Started after the payroll is built, so that the figure covers the declaration alone.
    timer.start();
    const returns::UifFileResult result =
        returns::writeSocialSecurityDeclaration(dm, QStringLiteral("202302"), QStringLiteral("001"));
    const double seconds = timer.elapsed() / 1000.0;
    if (result.outcome != returns::UifFileOutcome::Done) {
        std::fprintf(stderr, "ss file was not written: %s\n", qPrintable(result.message));
        return 1;
    }

    // The count the trailer declares, read back from the file written.
    QFile file(QDir::fromNativeSeparators(result.filePath));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "ss file cannot be read: %s\n", qPrintable(result.filePath));
        return 1;
    }
    const QStringList lines = platform::core::decodeLines(file.readAll());
    const QStringList trailer = lines.isEmpty() ? QStringList() : lines.last().split(QLatin1Char('|'));
    // value() gives an empty string for a field that is not there, so a short or empty file fails
    // the comparison below instead of being read out of range.
    const QString declared = trailer.value(6);
    // The quotes are part of the field as it stands in the file. Two lines are expected besides
    // one per employee, so 10000 employees need 10002 lines.
    if (trailer.value(0) != QLatin1String("\"SSCM\"") || declared != QString::number(employees) ||
        lines.size() != employees + 2) {
        std::fprintf(stderr, "ss file counts %s employees in %lld lines, not %d\n", qPrintable(declared),
                     static_cast<long long>(lines.size()), employees);
        return 1;
    }
    std::printf("ss file: %d employees in %.2f s\n", employees, seconds);

    // Done after the first measurement, so the declaration is timed on a payroll without these
    // rows, and building them is in neither figure.
    addCertificateRows(home.path(), folder, employees);
    dm.Tablemagt.close(); // the build left it open on the record as it was
    // Collects the warnings, since a single one makes the run fail even when the outcome is Done.
    QStringList warnings;
    timer.restart();
    const returns::NamCertificateResult values = returns::computeNamibianCertificates(
        dm, {.warning = [&warnings](const QString &text) { warnings << text; }, .progress = {}});
    const double valueSeconds = timer.elapsed() / 1000.0;
    if (values.outcome != returns::NamCertificateOutcome::Done || values.employees != employees ||
        !warnings.isEmpty()) {
        std::fprintf(stderr, "certificate values were not computed for %d employees (%d): %s %s\n", employees,
                     values.employees, qPrintable(values.message), qPrintable(warnings.join(u' ')));
        return 1;
    }
    int right = 0;
    {
        Table stored(folder, QStringLiteral("NamKodes.DB"));
        stored.open();
        // The equality can be exact: a double holds 1000.50 without rounding, and so also the sum
        // of the fifty credit rows, 50025.
        for (stored.first(); !stored.eof(); stored.next())
            if (stored.fieldByName(QStringLiteral("T3699")).asFloat() == kExpectedGross)
                ++right;
    }
    // A missing record lowers the count just as a wrong value does.
    if (right != employees) {
        std::fprintf(stderr, "%d of %d NamKodes.db records hold T3699 = %.2f\n", right, employees,
                     kExpectedGross);
        return 1;
    }
    std::printf("certificate values: %d employees in %.2f s\n", employees, valueSeconds);
    return 0;
}
