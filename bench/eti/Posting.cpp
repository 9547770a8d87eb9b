// The posting of one month for every employee and the month's report, its CSV and its PDF, on the
// rows the earlier stages prepared, every employee's March given an incentive due.

#include "Posting.h"

#include "returns/logic/EtiPosting.h"
#include "returns/logic/EtiReport.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/db/MemDataset.h"
#include "platform/db/Filter.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/report/DatasetSource.h"
#include "platform/report/Engine.h"
#include "platform/report/Render.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

// Stands in for the window's progress display: both calls do nothing, so no drawing time enters
// the posting figure.
class NoProgress : public returns::EtiProgress
{
public:
    void begin(const QString &) override {}
    void end() override {}
};

// Gives the time since the last start or restart and starts the next lap at once. Whatever runs
// between two calls therefore counts toward the later one, unless the caller restarts the timer
// first.
double seconds(QElapsedTimer &timer)
{
    const double s = double(timer.nsecsElapsed()) / 1e9;
    timer.restart();
    return s;
}

// Month 3's rows whose ETI differs from their ETI_m.
int unmarkedRows(const QString &payroll)
{
    platform::db::Query q;
    q.setDatabaseName(payroll);
    // COALESCE makes an empty amount count as 0; without it a comparison with NULL would drop the
    // row from the count. Scaling by 10000 and rounding compares to four decimals, so
    // floating-point noise is no difference: 812.5 against an empty ETI is 8125000 against 0 and
    // is counted.
    q.setSql(QStringLiteral("SELECT COUNT(*) AS Unmarked FROM \"ETIReport.DB\" WHERE Month = 3 AND "
                            "ROUND(COALESCE(ETI, 0) * 10000) <> ROUND(COALESCE(ETI_m, 0) * 10000)"));
    q.open();
    q.first();
    return q.fieldByName(QStringLiteral("Unmarked")).asInteger();
}

} // namespace

// Needs one month 3 row per employee already in the payroll, as the counts below are compared with
// employees.
bool benchPostingAndReport(TFormdata &dm, int employees)
{
    bool ok = true;
    // A failed check prints its text and clears ok but does not return, so the later stages still
    // run and print their times.
    const auto check = [&ok](bool good, const char *what) {
        if (!good) {
            std::fprintf(stderr, "%s\n", what);
            ok = false;
        }
    };
    const QString payroll = dm.payrollFolder();
    NoProgress progress;
    QElapsedTimer timer;
    // Every employee due an incentive in March, so that each gets a line of the report.
    {
        platform::db::Transaction unit(payroll, {dm.TableETI_pers.tableName()});
        platform::db::Table months(payroll, dm.TableETI_pers.tableName());
        months.open();
        // Overwrites whatever the calculation left in ETI_m, zero included.
        months.updateWhere(platform::db::where(QStringLiteral("Month")) == 3,
                           {{QStringLiteral("ETI_m"), 812.5}});
        months.close();
        unit.commit();
    }

    // Started only now, so that the update above is not part of the posting time.
    timer.start();
    const returns::EtiPostingResult posted =
        returns::postEti(dm, {3, 3, 1, employees}, returns::EtiPostingKind::NewMonth,
                         {QStringLiteral("bench"), QDate(2025, 12, 27)}, progress);
    std::printf("post: %d employees, month 3 in %.2f s\n", employees, seconds(timer));
    // The converted text lives until the end of this statement, long enough because check prints
    // it before returning.
    check(posted.done, qPrintable(QStringLiteral("post: not done: ") + posted.message));
    check(posted.booked == employees && posted.unbooked.empty(), "post: not one row booked per employee");
    check(unmarkedRows(payroll) == 0, "post: a row of month 3 not marked");

    const returns::EtiReportList list = returns::generateEtiReport(dm, 3);
    std::printf("report: %d rows in %.2f s\n", int(list.lines.size()), seconds(timer));
    check(int(list.lines.size()) == employees, "report: not one line per employee");

    const std::vector<returns::EtiReportLine> lines = returns::readEtiReportLines(payroll);
    check(lines == list.lines, "report: the lines stored are not those listed");
    const QString csvPath = platform::core::joinPath(payroll, QString::fromLatin1(returns::kEtiCsvFileName));
    // Leaves the reading back and comparing of the lines out of the CSV time.
    timer.restart();
    returns::writeEtiCsv(csvPath, lines);
    std::printf("csv: %d rows in %.2f s\n", int(lines.size()), seconds(timer));
    {
        QFile csv(csvPath);
        // The file has two line ends more than it has rows: 10000 rows give 10002. It is read only
        // if it opened.
        check(csv.open(QIODevice::ReadOnly) && csv.readAll().count('\n') == qsizetype(lines.size()) + 2,
              "csv: not one line per row");
    }

    platform::db::MemDataset title;
    title.addField(QStringLiteral("Label14"), platform::db::FieldType::Alpha, 50);
    title.open();
    title.append();
    title.fieldByName(QStringLiteral("Label14")).setAsString(returns::etiReportPeriod(payroll, 3));
    title.post();
    // The PDF time covers building the rows, laying out the pages and writing the file, but not
    // the title.
    timer.restart();
    platform::report::MemoryRowSource rows = returns::etiReportRows(lines);
    platform::report::DatasetSource titleSource(title);
    platform::report::Sources sources;
    sources.add(QString::fromLatin1(returns::kEtiReportSource), rows);
    sources.add(QString::fromLatin1(returns::kEtiReportTitleSource), titleSource);
    const platform::report::Document doc = platform::report::prepare(returns::etiReport(), sources);
    QString error;
    const bool exported = platform::report::exportPdf(
        doc, platform::core::joinPath(payroll, QStringLiteral("ETIReport.pdf")), &error);
    std::printf("pdf: %d rows, %d pages in %.2f s\n", int(lines.size()), int(doc.pages.size()),
                seconds(timer));
    check(exported, qPrintable(QStringLiteral("pdf: not written: ") + error));
    return ok;
}
