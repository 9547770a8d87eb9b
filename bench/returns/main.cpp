// The UIF declaration's processing of one month over a payroll of N registered employees made
// from the installed template set in a folder under the current directory: each employee with
// three earning lines and the contribution in each of three periods and one employment spell.
// Prints
//     uif processing: N employees, R history rows in X.XX s
// and exits non-zero when the figures are not those of the rows.
// Usage: bench_returns [employees]   (default 10000; the target is under 8 s)

#include "returns/logic/UifDeclarationData.h"

#include "data/logic/EngineTableStore.h"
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

#include <cmath>
#include <cstdio>

using platform::db::Table;

namespace {

// Writes one field of the current record. The caller must have called edit or append before and
// must call post afterwards. QVariant lets the same helper take numbers, text and dates.
void set(Table &t, const QString &field, const QVariant &value)
{
    t.fieldByName(field).setValue(value);
}

// Copies the template tables into the payroll folder, then adds the company periods, account
// lines, employees, spells and history. Returns the number of history rows written.
int makePayroll(const QString &home, const QString &payroll, int employees)
{
    for (const QString &name : data::templateCopyOrder())
        platform::db::TableFiles::copy(home, name + QStringLiteral(".db"), payroll);

    // Both period bounds are set to 2, so only the middle one of the three periods counts; the
    // totals checked in main() depend on this.
    Table firma(payroll, QStringLiteral("FIRMA.DB"));
    firma.open();
    firma.first();
    firma.edit();
    set(firma, QStringLiteral("BPeriode"), 2);
    set(firma, QStringLiteral("EPeriode"), 2);
    firma.post();

    Table lines(payroll, QStringLiteral("REKENING.DB"));
    lines.open();
    for (int line = 1; line <= 20; ++line) {
        if (lines.locate({QStringLiteral("No")}, {line}))
            lines.edit();
        else {
            lines.append();
            set(lines, QStringLiteral("No"), line);
        }
        set(lines, QStringLiteral("WVF"), line <= 3 ? 1.0 : 0.0);
        set(lines, QStringLiteral("Plafon"), line == 12 ? 17712.0 : 0.0);
        lines.post();
    }

    int rows = 0;
    // One transaction covers the three tables the loop writes, instead of one per record. A
    // further table written there would have to be added to this list.
    platform::db::Transaction unit(
        payroll, {QStringLiteral("AANSTEL.DB"), QStringLiteral("Trsaksie.DB"), QStringLiteral("Ontslag.db")});
    Table staff(payroll, QStringLiteral("AANSTEL.DB"));
    Table history(payroll, QStringLiteral("Trsaksie.DB"));
    Table spells(payroll, QStringLiteral("Ontslag.db"));
    staff.open();
    history.open();
    spells.open();
    for (int n = 1; n <= employees; ++n) {
        staff.append();
        set(staff, QStringLiteral("Nommer"), n);
        set(staff, QStringLiteral("Van & voorletters"), QStringLiteral("Werker %1").arg(n));
        set(staff, QStringLiteral("WVF"), QStringLiteral("Geregistreer"));
        set(staff, QStringLiteral("Aktief"), QStringLiteral("Aktief"));
        staff.post();
        // The month runs from 1 to 12 for any number: employee 11 starts in December and employee
        // 12 in January.
        spells.append();
        set(spells, QStringLiteral("Nommer"), n);
        set(spells, QStringLiteral("Indiensdatum"), QDate(2015, 1 + n % 12, 1));
        spells.post();
        // Three periods of four accounts give 12 rows per employee, 120,000 for 10000 employees.
        // The tuples must all have the same type, so the zero amounts are written as 0.0; a plain
        // 0 would not compile.
        for (int period = 1; period <= 3; ++period)
            for (const auto &[account, debit, credit] :
                 {std::tuple{1, 0.0, 4000.0}, std::tuple{2, 0.0, 500.0}, std::tuple{3, 0.0, 250.0},
                  std::tuple{12, 47.5, 0.0}}) {
                history.append();
                set(history, QStringLiteral("Klok"), n);
                set(history, QStringLiteral("Periode"), period);
                set(history, QStringLiteral("Rekening"), account);
                set(history, QStringLiteral("Debiet"), debit);
                set(history, QStringLiteral("Krediet"), credit);
                history.post();
                ++rows;
            }
    }
    unit.commit();
    return rows;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int employees = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;

    // Qt replaces the X characters to make a unique name and removes the folder when this object
    // is destroyed. It is declared before the data module, so the module goes first.
    QTemporaryDir scratch(QDir::current().filePath(QStringLiteral("bench_returns-XXXXXX")));
    if (!scratch.isValid()) {
        std::fprintf(stderr, "no scratch folder under %s\n", qPrintable(QDir::currentPath()));
        return 1;
    }
    const QString home = scratch.filePath(QStringLiteral("home"));
    data::EngineTableStore store;
    // Has to run before makePayroll, which copies its tables out of this home folder.
    data::installTableSet(store, {home, home, {}});
    const QString payroll = scratch.filePath(QStringLiteral("PAYROLL"));
    QDir().mkpath(payroll);
    const int rows = makePayroll(home, payroll, employees);

    data::resetSharedState();
    TFormdata dm;
    dm.setPayrollFolder(payroll);
    for (platform::db::Table *t : {&dm.Table1, &dm.Tablemagt})
        t->open();
    // The index is chosen before the table is opened, and all three tables are open before the
    // timer starts.
    dm.Table12.setIndexName(QStringLiteral("SNumeries"));
    dm.Table12.open();

    QElapsedTimer timer;
    timer.start();
    // A fixed date and time keeps the input the same from run to run.
    const returns::UifTotals totals =
        returns::processUifDeclaration(dm, false, QDateTime(QDate(2025, 5, 1), QTime(9, 0)));
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("uif processing: %d employees, %d history rows in %.2f s\n", employees, rows, seconds);
    dm.closeAll();

    // Per employee in period 2: BBB 4750.00, BUIF 4750.00, contributions 2 x 47.50.
    const bool ok = std::abs(totals.bbb - 4750.0 * employees) < 0.005 &&
                    std::abs(totals.buif - 4750.0 * employees) < 0.005 &&
                    std::abs(totals.uif2 - 95.0 * employees) < 0.005;
    // For 10000 employees the sums must be 47,500,000.00 twice and 950,000.00. The tolerance of
    // half a cent leaves room for floating-point rounding only; counting periods 1 and 3 as well
    // would give three times as much.
    if (!ok)
        std::fprintf(stderr, "wrong totals: %.2f %.2f %.2f\n", totals.bbb, totals.buif, totals.uif2);
    return ok ? 0 : 1;
}
