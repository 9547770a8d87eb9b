// Time of the five blank attendance registers without a window: a payroll built under the current
// directory from the installed template set, N pay-sheet records in four work groups. Each
// register for everyone is read from the pay sheet, laid out and written to PDF (into `folder`
// when given, else beside the payroll).
//   bench_blank_registers [workers] [folder]      (default 10000)
// Exits non-zero when the name list's page totals do not add up to the workers.

#include "attendance/logic/BlankRegisters.h"

#include "ScratchPayroll.h"

#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/db/Table.h"
#include "platform/report/Engine.h"
#include "platform/report/Render.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRegularExpression>

#include <cstdio>

using platform::core::joinPath;
using platform::db::Table;

namespace {

// Builds a payroll whose size is known, then runs every register kind over it and checks the
// results against that size. makePayroll fills the tables; main opens them through one TFormdata
// and, per register, reads the rows, prepares a document from them and exports it to PDF. A failed
// export ends the run at once, while a wrong count only sets the exit status, so the remaining
// registers are still timed. pageTotals reads the finished document's text back for the name list
// check.
const QStringList kGroups{QStringLiteral("Oes"), QStringLiteral("Pak"), QStringLiteral("O'Brien"),
                          QStringLiteral("Winkel")};

void makePayroll(const QString &home, const QString &folder, int workers)
{
    bench::newPayroll(home, folder, bench::Markers::Copied);
    // One record per entry of kGroups, so the record index doubles as the index into the list.
    bench::fill(folder, QStringLiteral("WSPAN.DB"), kGroups.size(), [](Table &t, qint64 i) {
        t.fieldByName(QStringLiteral("Werkspan")).setAsString(kGroups[i]);
    });
    bench::fill(folder, QStringLiteral("PERIODES.DB"), 1, [](Table &t, qint64) {
        t.fieldByName(QStringLiteral("Periodenr")).setAsInteger(1);
        t.fieldByName(QStringLiteral("Begindatum")).setAsDate(QDate(2026, 3, 1));
        t.fieldByName(QStringLiteral("Einddatum")).setAsDate(QDate(2026, 3, 31));
    });
    bench::setFirst(folder, QStringLiteral("FIRMA.DB"), [](Table &t) {
        t.fieldByName(QStringLiteral("FirmaNaam")).setAsString(QStringLiteral("Plaas Een (Edms) Bpk"));
        // Matches the Periodenr of the single period record filled above, so the company's current
        // period has its dates.
        t.fieldByName(QStringLiteral("Periode")).setAsInteger(1);
    });
    bench::fill(folder, QStringLiteral("BSTAAT.DB"), workers, [](Table &t, qint64 i) {
        t.fieldByName(QStringLiteral("Nommer")).setAsInteger(int(i) + 1);
        t.fieldByName(QStringLiteral("Naam")).setAsString(QStringLiteral("Werker %1").arg(i + 1));
        // The 4 must stay equal to the number of entries in kGroups, or the index leaves the list
        // or skips a group. Worker 1 (i = 0) gets "Pak" and worker 4 wraps round to "Oes".
        t.fieldByName(QStringLiteral("Werkspan")).setAsString(kGroups[(i + 1) % 4]);
        // Cycles through 0, 1 and 2: worker 1 gets 1, worker 3 gets 0.
        t.fieldByName(QStringLiteral("BetaalGrp")).setAsInteger(int((i + 1) % 3));
    });
}

// The sum of the page totals the name list's feet print.
int pageTotals(const platform::report::Document &doc)
{
    // Anchored at both ends, so a text line counts only when it is exactly this sentence and a
    // number. If the report's wording changes, nothing matches and the sum falls to 0.
    static const QRegularExpression total(QStringLiteral("^Total number of people : (\\d+)$"));
    int sum = 0;
    for (const platform::report::Page &page : doc.pages)
        for (const QString &line : page.textLines()) {
            const QRegularExpressionMatch m = total.match(line);
            if (m.hasMatch())
                sum += m.captured(1).toInt();
        }
    return sum;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv); // the layout measures text with fonts
    const QStringList args = app.arguments();
    const int workers = args.size() > 1 ? args[1].toInt() : 10000;
    // Text that is not a number becomes 0 and is refused here too.
    if (workers < 1 || workers > 32767) {
        std::fprintf(stderr, "usage: bench_blank_registers [workers] [folder]   (1 to 32767 workers)\n");
        return 2;
    }
    // Declared before dm, so dm is destroyed first, while the scratch home object still exists.
    bench::ScratchHome home("bench_blank_registers");
    if (!home.isValid())
        return 1;
    const QString out = args.size() > 2 ? args[2] : home.path();
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(out));
        return 1;
    }
    const QString folder = joinPath(home.path(), QStringLiteral("LONE2026"));
    makePayroll(home.path(), folder, workers);
    data::shellState.AccessLevel = 5;

    TFormdata dm;
    dm.setPayrollFolder(folder);
    // Opened and given its index once, ahead of the loop, so this work is in none of the register
    // times.
    dm.Table16.open();
    dm.Table16.setIndexName(QStringLiteral("Numeries"));

    const struct
    {
        attendance::RegisterKind kind;
        const char *name, *file;
    } registers[] = {
        {attendance::RegisterKind::Weekly, "weekly", "Weekly.pdf"},
        {attendance::RegisterKind::TwoWeekly, "two weekly", "TwoWeekly.pdf"},
        {attendance::RegisterKind::Monthly, "monthly", "Monthly.pdf"},
        {attendance::RegisterKind::NameList, "name list", "NameList.pdf"},
        {attendance::RegisterKind::WithComments, "with comments", "RegWCom.pdf"},
    };
    int status = 0;
    for (const auto &r : registers) {
        QElapsedTimer timer;
        timer.start();
        attendance::RegisterChoices choices;
        // The same first and last day as the period record that makePayroll wrote.
        choices.from = QDate(2026, 3, 1);
        choices.to = QDate(2026, 3, 31);
        // The run supplies both halves of the document: its rows become the data source and its
        // headings go into the layout.
        const attendance::RegisterRun run = attendance::readRegister(dm, choices);
        platform::report::MemoryRowSource rows = attendance::registerSource(run.rows);
        platform::report::Sources sources;
        sources.add(QString::fromLatin1(attendance::kRegisterSource), rows);
        const platform::report::Document doc = platform::report::prepare(
            attendance::blankRegister(
                r.kind, attendance::registerDefinition(r.kind, attendance::RegisterOption::Everyone),
                run.headings),
            sources);
        QString error;
        if (!platform::report::exportPdf(doc, joinPath(out, QLatin1String(r.file)), &error)) {
            std::fprintf(stderr, "%s: %s\n", r.name, qPrintable(error));
            return 1;
        }
        // The clock is read here, after the PDF is written, so the time covers reading, layout and
        // export but not the checks that follow.
        std::printf("%s: %d workers, %d pages in %.2f s\n", r.name, int(run.rows.size()), doc.pageCount(),
                    timer.elapsed() / 1000.0);
        // Every register is asked for with RegisterOption::Everyone and makePayroll wrote one
        // BSTAAT.DB record a worker, so the row count must equal workers.
        if (int(run.rows.size()) != workers) {
            std::fprintf(stderr, "%s: %d rows, expected %d\n", r.name, int(run.rows.size()), workers);
            status = 1;
        }
        // Compares the printed pages rather than the rows read: with 10000 workers the feet of all
        // pages must add up to 10000, so people dropped or counted twice during layout show up
        // even when the row count is right.
        if (r.kind == attendance::RegisterKind::NameList && pageTotals(doc) != workers) {
            std::fprintf(stderr, "name list: the page totals add up to %d, expected %d\n", pageTotals(doc),
                         workers);
            status = 1;
        }
    }
    return status;
}
