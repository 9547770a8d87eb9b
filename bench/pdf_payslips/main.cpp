// The PDF payslips of a payroll of 1,000 paid employees, made from the installed template set in
// a scratch folder under `folder` (the current directory by default), one file per employee.
// Prints
//     pdf payslips: 1000 files in X.XX s
// and exits non-zero when a file is missing. Target: under 5 s.
// Usage: bench_pdf_payslips [folder]

#include "ScratchPayroll.h"

#include "payslips/logic/PayslipOptions.h"
#include "payslips/logic/PdfPayslips.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/db/MemDataset.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

using platform::db::Table;

namespace {

// This one number sets the pay sheets built, the EKlok bound in FIRMA.DB and the count checked at
// the end, so changing it keeps the three in step.
constexpr int kEmployees = 1000;

void set(Table &t, const char *field, const QVariant &value)
{
    t.fieldByName(QString::fromLatin1(field)).setValue(value);
}

void makePayroll(const QString &home, const QString &payroll)
{
    bench::newPayroll(home, payroll);

    Table firma(payroll, QStringLiteral("FIRMA.DB"));
    // The bounds set here take in everyone built below: Werkspan A to E sorts before zzz, and
    // Nommer 1 to 1000 lies between BKlok and EKlok. Narrower bounds could leave employees out and
    // fail the final count.
    firma.open();
    firma.first();
    firma.edit();
    set(firma, "FirmaNaam", QStringLiteral("Kleinplaas Boerdery"));
    set(firma, "Periode", 4);
    set(firma, "BWspan", QString());
    set(firma, "EWspan", QStringLiteral("zzz"));
    set(firma, "BKlok", 1);
    set(firma, "EKlok", kEmployees);
    firma.post();

    // FIRMA.DB is already posted by now, as this unit names only the two tables filled in the
    // loop. Their 2,000 rows are committed together.
    platform::db::Transaction unit(payroll, {QStringLiteral("BSTAAT.DB"), QStringLiteral("AANSTEL.DB")});
    Table sheet(payroll, QStringLiteral("BSTAAT.DB"));
    Table staff(payroll, QStringLiteral("AANSTEL.DB"));
    sheet.open();
    staff.open();
    // The remainders vary the rows but give the same data on each run. Employee 7 gets Werkspan C,
    // 180 hours at 94.59 and 7 overtime hours at 141.85. When n divides by 9 the overtime quantity
    // is 0, so the line has a description and a rate but no hours.
    for (int n = 1; n <= kEmployees; ++n) {
        sheet.append();
        set(sheet, "Nommer", n);
        set(sheet, "Naam", QStringLiteral("Werker %1").arg(n));
        set(sheet, "Werkspan", QString(QLatin1Char(char('A' + n % 5))));
        set(sheet, "Betaal", QStringLiteral("Betaal"));
        set(sheet, "Beskr1", QStringLiteral("Wage"));
        set(sheet, "Hoev1", 173.0 + n % 11);
        set(sheet, "Tarief1", 85.0 + (n % 97) * 1.37);
        set(sheet, "Beskr2", QStringLiteral("Overtime"));
        set(sheet, "Hoev2", double(n % 9));
        set(sheet, "Tarief2", 127.5 + (n % 97) * 2.05);
        set(sheet, "BelasbareBedr", 15000.0 + n);
        sheet.post();
        // Integer division pairs the names: employees 1 and 2 are both WERKER 1, and 999 and 1000
        // are both WERKER 500.
        staff.append();
        set(staff, "Nommer", n);
        // Two employees to a surname, so that every second file looks for a free suffix.
        set(staff, "Van & voorletters", QStringLiteral("WERKER %1").arg((n + 1) / 2));
        staff.post();
    }
    unit.commit();
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QGuiApplication is constructed, so this must come first.
    // A platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString under = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    // The folder is deleted when this object goes out of scope, so payroll and PDFs last only for
    // the run. It is declared before dm and therefore outlives it.
    QTemporaryDir scratch(QDir(under).filePath(QStringLiteral("bench_pdf_payslips-XXXXXX")));
    if (!scratch.isValid()) {
        std::fprintf(stderr, "no scratch folder under %s\n", qPrintable(under));
        return 1;
    }
    const QString home = scratch.filePath(QStringLiteral("home"));
    bench::installHome(home);
    const QString payroll = scratch.filePath(QStringLiteral("PAYROLL"));
    QDir().mkpath(payroll);
    makePayroll(home, payroll);
    platform::core::setProgramFolder(scratch.path());

    TFormdata dm;
    dm.setPayrollFolder(payroll);
    for (Table *t : {&dm.Tablemagt, &dm.Table1, &dm.Table4, &dm.Table6, &dm.Table16})
        t->open();
    dm.linkEmployeeMasterToPaySheet();
    dm.Table12.open();
    platform::db::MemDataset options;
    payslips::defineOptionsRecord(options);
    platform::db::MemDataset balances;
    // The fields are named 1 to 10 and must exist before the dataset is opened. The single record
    // is posted with none of them set.
    for (int k = 1; k <= 10; ++k)
        balances.addField(QString::number(k), platform::db::FieldType::Logical);
    balances.open();
    balances.append();
    balances.post();
    payslips::PayslipDatasets datasets;

    const QString folder = payslips::pdfFolder(QStringLiteral("PAYROLL"));
    QElapsedTimer clock;
    // Building the payroll and opening the tables above stay outside the measured time.
    clock.start();
    QList<payslips::PdfPayslip> made;
    try {
        made = payslips::writePdfPayslips(dm, options, balances, datasets, folder);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    // Files are counted on disk as well as in the returned list: two payslips written under one
    // name would still be two list entries but only one file.
    const qsizetype files = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files).size();
    std::printf("pdf payslips: %lld files in %.2f s\n", static_cast<long long>(files), seconds);
    dm.closeAll();
    platform::core::setProgramFolder(QString());
    if (made.size() != kEmployees || files != kEmployees) {
        std::fprintf(stderr, "%lld payslips made, %lld files, %d expected\n",
                     static_cast<long long>(made.size()), static_cast<long long>(files), kEmployees);
        return 1;
    }
    return 0;
}
