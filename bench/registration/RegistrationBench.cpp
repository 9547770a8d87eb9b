// Time of the income-tax registration files without a window: a payroll of N employees on the
// pay sheet, each with full business, residential and postal addresses, bank details, one
// employment spell and 15 certificate lines, built under the current directory. "Bundle
// Registration" writes the bundle file, FOUTE.TXT, every certificate number and the print
// tables; "Bundle Old" writes ITReg.txt.
//   bench_registration [employees]      (default 10000)
// Fails unless each file's trailer counts N + 1 records.

#include "returns/logic/RegistrationFile.h"

#include "ScratchPayroll.h"

#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using platform::core::joinPath;
using platform::db::Table;

namespace {

// Each employee takes 18 rows: one master, one pay sheet, one employment spell and 15 certificate
// lines. The default 10,000 employees therefore make 180,000 rows.
void makePayroll(const QString &home, const QString &folder, int employees)
{
    bench::newPayroll(home, folder, bench::Markers::Copied);

    // LBSnommer has ten digits, too many for a 32-bit int, while a double holds it exactly. EKlok
    // 32767 equals the largest employee count main accepts, so each Nommer falls within BKlok to
    // EKlok, and the Werkspan Boord given to everyone sorts before zzZZ.
    bench::setFirst(folder, QStringLiteral("FIRMA.DB"), [](Table &t) {
        const auto set = [&t](const char *field, const QVariant &value) {
            t.fieldByName(QString::fromLatin1(field)).setValue(value);
        };
        set("FirmaNaam", QStringLiteral("Boplaas Boerdery"));
        set("LBSnommer", 7123456784.0);
        set("SDLRefNo", QStringLiteral("L123456784"));
        set("UIFRefNo", QStringLiteral("U123456784"));
        set("SIC", QStringLiteral("01110"));
        set("TradeClass", 1);
        set("Adreslyn2", QStringLiteral("Boplaasweg"));
        set("Adreslyn4", QStringLiteral("Wellington"));
        set("Poskode", QStringLiteral("7655"));
        set("BetaalPeriode", QStringLiteral("Maandeliks"));
        set("IRP5NO", QStringLiteral("01000001"));
        set("BWspan", QString());
        set("EWspan", QStringLiteral("zzZZ"));
        set("BKlok", 1);
        set("EKlok", 32767);
    });
    // The year set here ends in February 2023, the month main passes to the bundle as 202302.
    // Change the dates and that argument together.
    bench::setFirst(folder, QStringLiteral("SKEPPER.DB"), [](Table &t) {
        t.fieldByName(QStringLiteral("Indikator")).setAsString(QStringLiteral("LIVE"));
        t.fieldByName(QStringLiteral("Kontakpersoon")).setAsString(QStringLiteral("Anel Botha"));
        t.fieldByName(QStringLiteral("Telefoon")).setAsString(QStringLiteral("0215550100"));
        t.fieldByName(QStringLiteral("FindatumEerste")).setAsDate(QDate(2022, 3, 1));
        t.fieldByName(QStringLiteral("FindatumLaaste")).setAsDate(QDate(2023, 2, 28));
    });

    // The order matters, because the tables below are picked from this list by index. The same
    // list names the tables of the transaction, so a table added to the loop belongs here too.
    const QStringList tables{QStringLiteral("AANSTEL.DB"), QStringLiteral("BSTAAT.DB"),
                             QStringLiteral("Ontslag.db"), QStringLiteral("TAX.DB")};
    platform::db::Transaction tx(folder, tables);
    Table master(folder, tables[0]), sheet(folder, tables[1]), spells(folder, tables[2]),
        lines(folder, tables[3]);
    for (Table *t : {&master, &sheet, &spells, &lines})
        t->open();
    const auto set = [](Table &t, const char *field, const QVariant &value) {
        t.fieldByName(QString::fromUtf8(field)).setValue(value);
    };
    // Numbers that differ per employee are derived from n. Employee 7 gets tax number 100000007,
    // street number 8 and bank account 62000000007. Street numbers run from 1 to 200 and then
    // repeat, so employee 200 is back at 1.
    for (int n = 1; n <= employees; ++n) {
        // The same name goes into the master, the account holder and the pay sheet, so the three
        // agree for each employee.
        const QString name = QStringLiteral("Werker %1 J").arg(n);
        // The ID number is shared by all employees and starts with 800101, which agrees with the
        // birth date of 1 January 1980. Changing one means changing the other.
        master.append();
        set(master, "Nommer", n);
        set(master, "Van & voorletters", name);
        set(master, "Certificate", QStringLiteral("IRP5"));
        set(master, "AardPersoon", QStringLiteral("A - Individual"));
        set(master, "Handelsnaam", QStringLiteral("Werker %1").arg(n));
        set(master, "Volle voorname", QStringLiteral("Johannes Petrus"));
        set(master, "Voorletters", QStringLiteral("JP"));
        set(master, "ID nommer", QStringLiteral("8001015009087"));
        set(master, "Geboortedatum", QDate(1980, 1, 1));
        set(master, "Belasting nr", QStringLiteral("%1").arg(100000000 + n));
        set(master, "Epos", QStringLiteral("werker%1@boplaas.co.za").arg(n));
        set(master, "Werktel", QStringLiteral("0215550111"));
        set(master, "Cell", QStringLiteral("0825550112"));
        set(master, "BusStreetnr", QStringLiteral("1"));
        set(master, "BusStreet", QStringLiteral("Boplaasweg"));
        set(master, "BusSuburb", QStringLiteral("Wellington"));
        set(master, "BusCity", QStringLiteral("Wellington"));
        set(master, "BusPostal", QStringLiteral("7655"));
        set(master, "ResStreetnr", QString::number(n % 200 + 1));
        set(master, "ResStreet", QStringLiteral("Kerkstraat"));
        set(master, "ResSuburb", QStringLiteral("Wellington"));
        set(master, "ResCity", QStringLiteral("Wellington"));
        set(master, "ResPostal", QStringLiteral("7655"));
        set(master, "PostalisStreet", QStringLiteral("N"));
        set(master, "PostalisBox", QStringLiteral("X"));
        set(master, "POBranch", QStringLiteral("Wellington"));
        set(master, "Poskode", QStringLiteral("7654"));
        set(master, "PostalBoxNo", QString::number(n));
        set(master, "AccountType", 1);
        set(master, "Bankrekeningnr", QString::number(62000000000LL + n));
        set(master, "Taknommer", QStringLiteral("250655"));
        set(master, "Bank", QStringLiteral("FNB"));
        set(master, "Branchname", QStringLiteral("Wellington"));
        set(master, "AccountHolder", name);
        set(master, "Betaalpergewerk", 12.0);
        master.post();

        sheet.append();
        set(sheet, "Nommer", n);
        set(sheet, "Naam", name);
        set(sheet, "Werkspan", QStringLiteral("Boord"));
        sheet.post();

        // Start dates spread over 2,000 days: employee 1 starts on 2 January 2015, employee 2000
        // on 1 January 2015, and the latest date is 22 June 2020. All therefore fall before the
        // tax year set above, and only the start date is filled in.
        spells.append();
        set(spells, "Nommer", n);
        set(spells, "Indiensdatum", QDate(2015, 1, 1).addDays(n % 2000));
        spells.post();

        // Codes run from 3601 to 3615 and amounts from 1000 to 1014, a total of 15,105 per
        // employee. Grp runs from 1 to 9 and then from 1 to 6.
        for (int i = 0; i < 15; ++i) {
            lines.append();
            set(lines, "Nommer", n);
            set(lines, "Grp", 1 + i % 9);
            set(lines, "Kode", QString::number(3601 + i));
            set(lines, "Bedrag", 1000.0 + i);
            lines.post();
        }
    }
    // Committed before main points its own data module at the folder.
    tx.commit();
}

// The record count of the trailer, the file's last line.
QString trailerCount(const QString &fileText)
{
    // Section -1 is the text after the last line feed. If the file ended with a line feed this
    // would be empty, and the count with it.
    const QString last = fileText.section(QLatin1Char('\n'), -1);
    // A last line of 6010,10001,... gives 10001. With any other start the result is an empty
    // string, which matches no expected count, so a missing trailer fails the run.
    return last.startsWith(QLatin1String("6010,")) ? last.section(QLatin1Char(','), 1, 1) : QString();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Text that is not a number becomes 0 here and is turned away by the range check below.
    const int employees = args.size() > 1 ? args[1].toInt() : 10000;
    // The upper limit matches EKlok in makePayroll; raising it alone would put employees beyond
    // that bound. Wrong usage exits with 2, a failed run with 1.
    if (employees < 1 || employees > 32767) {
        std::fprintf(stderr, "usage: bench_registration [employees]   (1 to 32767)\n");
        return 2;
    }
    const bench::ScratchHome home("bench_registration");
    if (!home.isValid())
        return 1;
    const QString folder = joinPath(home.path(), QStringLiteral("LONE2023"));
    makePayroll(home.path(), folder, employees);
    // This is shared state outside dm, set before either file is written.
    data::shellState.AccessLevel = 5;

    TFormdata dm;
    dm.setPayrollFolder(folder);
    // Each question put through confirm is answered yes, so the run needs no window and no user.
    const returns::RegistrationFileUi ui{.confirm = [](const QString &) { return true; },
                                         .biAnnualReturn = {}};
    // For 10,000 employees this is 10001. It is kept as text because the trailer's count is
    // compared as text, digit for digit.
    const QString expected = QString::number(employees + 1);

    QElapsedTimer timer;
    timer.start();
    const returns::CertificateFileResult bundle =
        returns::writeRegistrationFile(dm, QStringLiteral("202302"), ui);
    // The time is read before the checks, so searching the file text for its trailer is not
    // measured.
    const double seconds = timer.elapsed() / 1000.0;
    // Both conditions are needed: an outcome of Done alone does not show that each employee got a
    // record. On failure no time is printed and the old format is not tried.
    if (bundle.outcome != returns::CertificateFileOutcome::Done ||
        trailerCount(bundle.fileText) != expected) {
        std::fprintf(stderr, "registration file counts %s records, not %s: %s\n",
                     qPrintable(trailerCount(bundle.fileText)), qPrintable(expected),
                     qPrintable(bundle.message));
        return 1;
    }
    std::printf("registration: %d employees in %.2f s\n", employees, seconds);

    timer.restart();
    // This runs on the same dm and payroll as the bundle, so it starts from whatever the bundle
    // run left there. Swapping the two could change both timings.
    const returns::CertificateFileResult old = returns::writeOldRegistrationFile(dm, ui);
    const double oldSeconds = timer.elapsed() / 1000.0;
    if (old.outcome != returns::CertificateFileOutcome::Done || trailerCount(old.fileText) != expected) {
        std::fprintf(stderr, "old registration file counts %s records, not %s: %s\n",
                     qPrintable(trailerCount(old.fileText)), qPrintable(expected), qPrintable(old.message));
        return 1;
    }
    std::printf("old registration: %d employees in %.2f s\n", employees, oldSeconds);
    return 0;
}
