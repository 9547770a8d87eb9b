// Time of the UI-19 schedule's calculation without a window: a monthly payroll of N registered
// employees, twelve month rows of one period each, six history rows per employee and period
// (four earnings, the income tax and the UIF), a posted pay sheet per employee and period and
// one employment spell each, built under the current directory. Then the UI-19 declaration of
// the first month for every employee, prepared and exported to PDF.
//   bench_ui19 [employees]      (default 10000)

#include "ScratchPayroll.h"

#include "returns/logic/Ui19Reports.h"
#include "returns/logic/Ui19Schedule.h"

#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/db/Table.h"
#include "platform/report/Engine.h"
#include "platform/report/Render.h"

#include <QGuiApplication>
#include <QElapsedTimer>

#include <cstdio>

using platform::core::joinPath;
using platform::db::Table;

namespace {

// Sizes both the data and the check at the end: the default 10000 employees give 10000 x 12 x 6 =
// 720000 history rows, and the calculation must then return 12 x 10000 = 120000 schedule rows.
constexpr int kMonths = 12;
constexpr int kHistoryRows = 6;
// Indexed by a history row's slot, 0 to 5. The number also picks the column the amount goes to:
// accounts above 10 are debited, the others credited, so slots 0 to 3 are credits and slots 4 and
// 5 debits.
constexpr int kAccounts[kHistoryRows] = {1, 2, 3, 4, 11, 12};

// Values come from the row index alone, so two runs with the same employee count fill in the same
// data. The tables that are edited rather than filled sit in blocks of their own, so each Table
// object is gone before the next step starts.
void makePayroll(const QString &home, const QString &folder, int employees)
{
    bench::newPayroll(home, folder, bench::Markers::Copied);

    {
        Table lines(folder, QStringLiteral("REKENING.DB"));
        lines.open();
        for (lines.first(); !lines.eof(); lines.next()) {
            const int line = lines.fieldByName(QStringLiteral("No")).asInteger();
            lines.edit();
            lines.fieldByName(QStringLiteral("WVF")).setAsFloat(line <= 3 ? 1 : 0);
            lines.fieldByName(QStringLiteral("Plafon")).setAsFloat(line == 12 ? 17712 : 0);
            lines.post();
        }
    }
    bench::fill(folder, QStringLiteral("PERIODES.DB"), kMonths, [](Table &t, qint64 i) {
        // Row 0 runs from 1 to 31 March 2025 and row 11 from 1 to 28 February 2026. Adding a month
        // and taking off a day finds the month's end whatever its length.
        const QDate begin = QDate(2025, 3, 1).addMonths(int(i));
        t.fieldByName(QStringLiteral("Periodenr")).setAsInteger(int(i) + 1);
        t.fieldByName(QStringLiteral("Begindatum")).setAsDate(begin);
        t.fieldByName(QStringLiteral("Einddatum")).setAsDate(begin.addMonths(1).addDays(-1));
        t.fieldByName(QStringLiteral("Opdateer")).setAsString(QStringLiteral("JA"));
    });
    {
        Table months(folder, QStringLiteral("Rekon.db"));
        months.open();
        // Ties each existing month row to one period by position: the first row starts and ends at
        // period 1, the second at period 2. The rows must already be there, as this loop only
        // edits them.
        int period = 0;
        for (months.first(); !months.eof(); months.next()) {
            ++period;
            months.edit();
            months.fieldByName(QStringLiteral("StartPer")).setAsInteger(period);
            months.fieldByName(QStringLiteral("EndPer")).setAsInteger(period);
            months.post();
        }
    }
    bench::fill(folder, QStringLiteral("AANSTEL.DB"), employees, [](Table &t, qint64 i) {
        // Employee numbers run from 1 without gaps. The spells, pay sheets and history rows below
        // work out the same numbers from their own index, so the numbering has to change in all of
        // them together.
        t.fieldByName(QStringLiteral("Nommer")).setAsInteger(int(i) + 1);
        t.fieldByName(QStringLiteral("Van & voorletters"))
            .setAsString(QStringLiteral("Werker %1").arg(i + 1));
        t.fieldByName(QStringLiteral("WVF")).setAsString(QStringLiteral("Geregistreer"));
        t.fieldByName(QStringLiteral("Aktief")).setAsString(QStringLiteral("Aktief"));
    });
    bench::fill(folder, QStringLiteral("Ontslag.db"), employees, [](Table &t, qint64 i) {
        t.fieldByName(QStringLiteral("Nommer")).setAsInteger(int(i) + 1);
        // Start dates repeat after 600 employees, from 1 January 2020 to 22 August 2021, so
        // everyone is in service before the first period begins.
        t.fieldByName(QStringLiteral("Indiensdatum")).setAsDate(QDate(2020, 1, 1).addDays(int(i % 600)));
        // Indexes 0, 10, 20 and so on, which are employees 1, 11 and 21, leave on 31 December
        // 2025, inside the tenth period. The others get no end date and no reason.
        if (i % 10 == 0) {
            t.fieldByName(QStringLiteral("Ontslagdatum")).setAsDate(QDate(2025, 12, 31));
            t.fieldByName(QStringLiteral("RedeVirOntslag"))
                .setAsString(QStringLiteral("06 = Resigned\r\nMoved"));
        }
    });
    bench::fill(folder, QStringLiteral("BSTAAT1.DB"), qint64(employees) * kMonths, [](Table &t, qint64 i) {
        // The twelve sheets of one employee lie together: row 13 is period 2 of employee 2.
        t.fieldByName(QStringLiteral("Periode")).setAsInteger(int(i % kMonths) + 1);
        t.fieldByName(QStringLiteral("Nommer")).setAsInteger(int(i / kMonths) + 1);
        // Twelve divides by both 3 and 4, so these values depend on the period alone: period 1
        // gets 20, period 2 gets 21, and the 172.5 hours fall in periods 1, 5 and 9 for every
        // employee.
        t.fieldByName(QStringLiteral("Hoev1")).setAsFloat(20 + double(i % 3));
        t.fieldByName(QStringLiteral("UreGewerk")).setAsFloat(i % 4 == 0 ? 172.5 : 0);
    });
    bench::fill(folder, QStringLiteral("TRSAKSIE.DB"), qint64(employees) * kMonths * kHistoryRows,
                [](Table &t, qint64 i) {
                    // The index is taken apart from the fastest-changing part to the slowest:
                    // slot, period, employee. Row 80 has slot 2 and rest 13, so it is account 3,
                    // period 2 of employee 2.
                    const int slot = int(i % kHistoryRows);
                    const qint64 rest = i / kHistoryRows;
                    const int period = int(rest % kMonths) + 1;
                    const int employee = int(rest / kMonths) + 1;
                    const int account = kAccounts[slot];
                    // The last term adds 0, half a cent or a whole cent, so some amounts do not
                    // end on a cent. Row 80 gives 100 + 80 + 0.01 = 180.01, row 1 gives 101.005.
                    const double amount = 100.0 + double(i % 997) + 0.005 * double(i % 3);
                    t.fieldByName(QStringLiteral("Periode")).setAsInteger(period);
                    t.fieldByName(QStringLiteral("Klok")).setAsInteger(employee);
                    t.fieldByName(QStringLiteral("Rekening")).setAsInteger(account);
                    t.fieldByName(account > 10 ? QStringLiteral("Debiet") : QStringLiteral("Krediet"))
                        .setAsFloat(amount);
                });
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv); // the PDF export lays text out with fonts
    const QStringList args = app.arguments();
    const int employees = args.size() > 1 ? args[1].toInt() : 10000;
    // Text that is not a number reads as 0 and is refused here too, before any folder is made.
    // Wrong usage returns 2, a failed run 1.
    if (employees < 1 || employees > 32767) {
        std::fprintf(stderr, "usage: bench_ui19 [employees]   (1 to 32767)\n");
        return 2;
    }
    const bench::ScratchHome home("bench_ui19");
    if (!home.isValid())
        return 1;
    const QString folder = joinPath(home.path(), QStringLiteral("LONE2026"));
    makePayroll(home.path(), folder, employees);
    data::shellState.AccessLevel = 5;

    TFormdata dm;
    dm.setPayrollFolder(folder);
    dm.detachEmployeeMaster();
    // The index is chosen while Table12 is still closed; the loop below opens it together with the
    // other two.
    dm.Table12.setIndexName(QStringLiteral("SNumeries"));
    for (Table *t : {&dm.Table1, &dm.Tablemagt, &dm.Table12})
        t->open();
    Table months(folder, QStringLiteral("Rekon.db"));
    months.open();
    Table schedule(folder, QStringLiteral("UI19_schedule.db"));
    schedule.open();

    // Started only now, so that building the payroll and opening the tables stay out of the
    // calculation's time.
    QElapsedTimer timer;
    timer.start();
    const returns::Ui19RunResult result = returns::runUi19Schedule(dm, months, schedule, {false, 9});
    const double seconds = timer.elapsed() / 1000.0;
    std::printf("ui19 calculation: %d employees x %d months in %.2f s, %d rows\n", employees, kMonths,
                seconds, result.rows);
    // A time means nothing if the work was not all done, so a run that does not give one row per
    // employee and month fails.
    if (result.rows != kMonths * employees) {
        std::fprintf(stderr, "expected %d rows\n", kMonths * employees);
        return 1;
    }

    // The second measurement takes in reading the people and the schedule rows, building the
    // declaration, laying out the report and writing the PDF.
    timer.restart();
    months.first();
    const QString month = months.fieldByName(QStringLiteral("Month")).asString();
    Table employeesRead(folder, QStringLiteral("AANSTEL.DB"));
    employeesRead.open();
    // The calculation filled the schedule for all twelve months. The filter must be on before the
    // rows are read below, so that they match the month named in the declaration.
    schedule.setFilter(platform::db::where(QStringLiteral("Month")) == month);
    schedule.setFiltered(true);
    const returns::Ui19Declaration declaration = returns::ui19Declaration(
        returns::readUi19People(employeesRead), returns::readUi19ScheduleRows(schedule), month,
        QStringLiteral("2025"), QStringLiteral("7001015009087"), returns::readUi19Employer(dm));
    platform::report::MemoryRowSource lines = returns::ui19DeclarationRows(declaration);
    platform::report::Sources sources;
    // The rows are registered under the declaration's source name before prepare runs, since that
    // is where the report gets its data.
    sources.add(QString::fromLatin1(returns::kUi19DeclarationSource), lines);
    const platform::report::Document doc =
        platform::report::prepare(returns::ui19DeclarationReport(declaration), sources);
    QString error;
    if (!platform::report::exportPdf(doc, joinPath(home.path(), QStringLiteral("UI19.pdf")), &error)) {
        std::fprintf(stderr, "export: %s\n", qPrintable(error));
        return 1;
    }
    const double printSeconds = timer.elapsed() / 1000.0;
    std::printf("ui19 print: %d rows, %d pages in %.2f s\n", int(declaration.lines.size()), doc.pageCount(),
                printSeconds);
    // An empty declaration would still print and show a fine time, so it counts as a failure.
    if (declaration.lines.empty()) {
        std::fprintf(stderr, "expected contributors\n");
        return 1;
    }
    return 0;
}
