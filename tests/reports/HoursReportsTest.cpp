// The hours-worked and sick-leave reports of the report criteria dialog's fifth and sixth items:
// the paid history summed per employee, what prints, the days worked stored in the pay sheet,
// and another workstation holding the pay sheet.

#include "ReportsFixture.h"

#include "reports/forms/ReportPreview.h"
#include "reports/logic/HoursReports.h"

#include "data/logic/Unitdata.h"

#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/ui/Window.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>

using reports::testing::pdfLines;
using reports::testing::ReportsFixture;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// One record of the paid history. A test varies the period, the employee and the exact text of
// `betaal` to place a record inside or outside a report's selection.
struct History
{
    int period, employee;
    const char *betaal;
    double hoev1, hoev2, hoev3, ureGewerk;
};

// Sets up three periods and a selection of periods 1 to 3 and employees 1 to 3, and catches each
// previewed document in `documents`. Derived fixtures add the employees and history, then a test
// calls generate and looks at what was caught.
class HoursFixture : public ::testing::Test
{
protected:
    HoursFixture()
    {
        f.addPeriod(1, {2023, 3, 1}, {2023, 3, 31});
        f.addPeriod(2, {2023, 4, 1}, {2023, 4, 30});
        f.addPeriod(3, {2023, 5, 1}, {2023, 5, 31});
        f.setCompany({{text("FirmaNaam"), text("Kameeldoring Boerdery")},
                      {text("BPeriode"), 1},
                      {text("EPeriode"), 3},
                      {text("BKlok"), 1},
                      {text("EKlok"), 3}});
        // Stores a copy of the document in place of showing it. The hook is global and holds
        // `this`, so the destructor must clear it before `documents` goes away.
        reports::previewHook = [this](const platform::report::Document &doc, QWidget *) {
            documents.push_back(doc);
        };
    }
    ~HoursFixture() override { reports::previewHook = nullptr; }

    void history(const std::vector<History> &rows)
    {
        for (const History &h : rows)
            f.addRow(text("BSTAAT1.DB"), {{text("Periode"), h.period},
                                          {text("Nommer"), h.employee},
                                          {text("Betaal"), text(h.betaal)},
                                          {text("Hoev1"), h.hoev1},
                                          {text("Hoev2"), h.hoev2},
                                          {text("Hoev3"), h.hoev3},
                                          {text("UreGewerk"), h.ureGewerk}});
    }

    // Runs the report chosen by its number in the criteria dialog. The checks after the click hold
    // for failing runs too: the progress bar is hidden, the company data set closed and both
    // filters off, so nothing of one run reaches the next.
    void generate(int choice)
    {
        ASSERT_TRUE(f.runReport(choice, [](TFormkrit &form) {
            ASSERT_TRUE(platform::ui::click(form, text("BitBtn1")));
            EXPECT_TRUE(form.ProgressBar1->isHidden());
            EXPECT_FALSE(form.CDS_StelselInfo.active());
            EXPECT_FALSE(Formdata->Table16.filtered());
            EXPECT_FALSE(Formdata->Table12.filtered());
        }));
    }

    ReportsFixture f;
    std::vector<platform::report::Document> documents;
};

// ---- hours worked ----

class HoursWorkedReport : public HoursFixture
{
protected:
    // Only three kinds of record count for employee 1: paid, in range and spelled "Betaal". The
    // records of 100 are traps: "Betaal nie", the lower-case "betaal", period 4 and employee 4
    // must stay out, and one that slipped in would show at once in the sums.
    HoursWorkedReport()
    {
        f.addEmployee(1, text("Adams J"));
        f.addEmployee(2, text("Botha P"));
        f.addEmployee(3, text("Cele B"));
        f.addEmployee(4, text("Dube S"));
        history({
            {1, 1, "Betaal", 8, 1, 0.5, 9.5},
            {2, 1, "Betaal", 8.5, 0, 0, 8.5},
            {1, 1, "Betaal nie", 100, 100, 100, 100},
            {2, 1, "betaal", 100, 100, 100, 100},
            {4, 1, "Betaal", 100, 100, 100, 100},
            {1, 2, "Betaal", 10, 0, 0, 0},
            {3, 3, "Betaal", 1234.5, 0, 0, 1234.5},
            {3, 4, "Betaal", 100, 100, 100, 100},
        });
    }
};

// Employee 1 gets 8 + 8.5 = 16.50 normal hours and 9.5 + 8.5 = 18.00 hours worked. With employee
// 3's 1,234.50 the totals become 1,251.00 and 1,252.50.
TEST_F(HoursWorkedReport, SumsThePaidHistoryAndPrintsTheRowsWithHoursWorked)
{
    generate(5);
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0].page.orientation, QPageLayout::Portrait);
    const QStringList lines = pdfLines(documents[0]);
    const QStringList expected = {
        text("NUMBER OF HOURS WORKED"),
        text("Kameeldoring Boerdery LONE2024"),
        text("Periods : From : 1 2023/03/01 To : 3 2023/05/31"),
        text("Number Employee Name Hrs Overtime 1.5 Overtime 2 Hours worked"),
        text("1 Adams J 16.50 1.00 0.50 18.00"),
        text("3 Cele B 1,234.50 0.00 0.00 1,234.50"),
        text("Hrs Overtime 1.5 Overtime 2 Hours worked"),
        text("Totals : 1,251.00 1.00 0.50 1,252.50"),
    };
    // The one line more than expected is the footer. It carries the time of printing, so only its
    // start is compared.
    ASSERT_EQ(lines.size(), expected.size() + 1) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines.mid(0, expected.size()), expected);
    EXPECT_TRUE(lines.back().startsWith(text("Page : 1 Printed : "))) << lines.back().toStdString();
}

// Employee 2 has 10 normal hours but 0 hours worked. The row is in the result, yet the report
// neither prints it nor adds its 10 to the totals, so hours worked alone decides.
TEST_F(HoursWorkedReport, EveryEmployeeOfTheRangeHasARowAndOneWithoutHoursWorkedIsNotPrinted)
{
    const std::vector<reports::HoursRow> rows = reports::hoursWorked(f.open.folder(), 1, 3, {1, 3});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].nommer, 2);
    EXPECT_EQ(rows[1].hours, (reports::PaidHours{10, 0, 0, 0}));
    const QStringList lines = pdfLines(reports::hoursWorkedReport({}, {rows[1]}));
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains(text("Botha"))) << line.toStdString();
    EXPECT_TRUE(lines.contains(text("Totals : 0.00 0.00 0.00 0.00")))
        << lines.join(QLatin1Char('|')).toStdString();
}

// With period 5 as start and 3 as end no record can match. A document is still made, with zero
// totals, rather than an error or a full list.
TEST_F(HoursWorkedReport, AStartPeriodAfterTheEndPrintsNoEmployee)
{
    f.setCompany({{text("BPeriode"), 5}, {text("EPeriode"), 3}});
    generate(5);
    ASSERT_EQ(documents.size(), 1u);
    const QStringList lines = pdfLines(documents[0]);
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains(text("Adams")) || line.contains(text("Cele"))) << line.toStdString();
    EXPECT_TRUE(lines.contains(text("Totals : 0.00 0.00 0.00 0.00")))
        << lines.join(QLatin1Char('|')).toStdString();
}

// ---- sick leave ----

class SickLeaveReport : public HoursFixture
{
protected:
    // Each employee starts with a day count that a run must replace or leave alone: 3 and 4 for
    // employees 1 and 2, and 7 for employee 9, who is outside the range although there is paid
    // history for that number.
    SickLeaveReport()
    {
        const struct
        {
            int nommer;
            const char *naam;
            double sv, totHoev1;
        } sheet[] = {{1, "Adams J", 0.5, 3}, {2, "Botha P", 0, 4}, {9, "Ndlovu P", 0, 7}};
        for (const auto &s : sheet)
            f.addRow(text("BSTAAT.DB"), {{text("Nommer"), s.nommer},
                                         {text("Naam"), text(s.naam)},
                                         {text("Betaal"), text("Betaal")},
                                         {text("SV"), s.sv},
                                         {text("TotHoev1"), s.totHoev1}});
        history({
            {1, 1, "Betaal", 26, 0, 0, 0},
            {2, 1, "Betaal", 26, 0, 0, 0},
            {3, 1, "Betaal nie", 26, 0, 0, 0},
            {2, 9, "Betaal", 26, 0, 0, 0},
        });
    }

    // Reads the stored day counts by employee number through a table object of its own, so it
    // shows what is in the table and not what the screen's object has in its buffer.
    std::map<int, double> days()
    {
        platform::db::Table t(f.open.folder(), text("BSTAAT.DB"));
        t.open();
        std::map<int, double> out;
        for (t.first(); !t.eof(); t.next())
            out[t.fieldByName(text("Nommer")).asInteger()] = t.fieldByName(text("TotHoev1")).asFloat();
        return out;
    }
};

// `days` is the whole pay sheet after the run, including employees the run must not touch; `rows`
// holds the printed lines between heading and footer.
struct SickCase
{
    const char *name;
    int firstPeriod, lastPeriod;
    std::map<int, double> days;
    std::vector<const char *> rows;
};

const SickCase kSick[] = {
    {"FiftyTwoPaidDays",
     1,
     3,
     {{1, 52}, {2, 0}, {9, 7}},
     {"1 Adams J 52.00 2.00 0.50 1.50", "2 Botha P 0.00 0.00 0.00 0.00"}},
    {"AStartPeriodAfterTheEnd",
     5,
     3,
     {{1, 0}, {2, 0}, {9, 7}},
     {"1 Adams J 0.00 0.00 0.50 -0.50", "2 Botha P 0.00 0.00 0.00 0.00"}},
};

class SickLeaveCases : public SickLeaveReport, public ::testing::WithParamInterface<SickCase>
{
};

TEST_P(SickLeaveCases, StoresTheDaysWorkedOfTheRangeAndPrintsEveryRow)
{
    const SickCase &c = GetParam();
    f.setCompany({{text("BPeriode"), c.firstPeriod}, {text("EPeriode"), c.lastPeriod}});
    generate(6);
    EXPECT_EQ(days(), c.days);
    ASSERT_EQ(documents.size(), 1u);
    const QStringList lines = pdfLines(documents[0]);
    QStringList expected = {text("SPECIAL SICK LEAVE REPORT : SICK LEAVE ALLOCATED"),
                            text("Kameeldoring Boerdery LONE2024")};
    // Period 5 has no record, so the heading shows its number without dates.
    expected << (c.firstPeriod == 1 ? text("Periods : From : 1 2023/03/01 To : 3 2023/05/31")
                                    : text("Periods : From : 5 To : 3 2023/05/31"));
    expected << text("Number Employee Name Days Leave Taken Balance");
    for (const char *row : c.rows)
        expected << text(row);
    ASSERT_EQ(lines.size(), expected.size() + 1) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines.mid(0, expected.size()), expected);
    EXPECT_TRUE(lines.back().startsWith(text("Page : 1 Printed : "))) << lines.back().toStdString();
}

INSTANTIATE_TEST_SUITE_P(SickLeaveReport, SickLeaveCases, ::testing::ValuesIn(kSick),
                         [](const auto &param) { return std::string(param.param.name); });

// Employee 1 would go from 3 to 52 before the error at employee 2. Finding 3 again shows that the
// run is stored as a whole or not at all, and that no report is shown after a failure.
TEST_F(SickLeaveReport, AnErrorAtALaterRecordLeavesTheEarlierOnesAsTheyWere)
{
    const std::map<int, double> before = days();
    platform::db::Table &sheet = Formdata->Table16;
    const auto saved = sheet.beforePost;
    // The handler that was there still runs first, so the record is prepared as usual before the
    // error is thrown.
    sheet.beforePost = [saved](platform::db::Dataset &d) {
        if (saved)
            saved(d);
        if (d.fieldByName(text("Nommer")).asInteger() == 2)
            throw platform::db::DbError(text("Disk full"), text("BSTAAT.DB"));
    };
    generate(6);
    // A failed ASSERT in generate returns from generate only, so this line is still reached and
    // the handler does not outlive the test.
    sheet.beforePost = saved;
    EXPECT_EQ(days(), before);
    EXPECT_TRUE(documents.empty());
}

TEST_F(SickLeaveReport, AnotherWorkstationHoldingThePaySheetLeavesEveryDayCountAsItWas)
{
    const std::map<int, double> before = days();
    // The lock wait is set for the whole process, so the old value is kept to put back afterwards.
    const int savedWait = platform::db::Database::lockWait();
    platform::db::Database::setLockWait(200);
    QProcess holder;
    holder.start(QDir(testsupport::binDir()).filePath(text("platform_db_worker")),
                 {text("hold"), f.open.folder(), text("BSTAAT.DB"), text("1500")});
    // Waiting for the worker's "ready" makes sure the table is held before the report tries to
    // write; otherwise the run could win the race and succeed.
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("ready"));
    generate(6);
    QDeadlineTimer deadline(10000);
    // Waits in short steps and keeps handling events, for ten seconds at most. The day counts are
    // read only after the holder has ended, so the hold cannot disturb the reading.
    while (holder.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        holder.waitForFinished(20);
    }
    platform::db::Database::setLockWait(savedWait);
    ASSERT_EQ(holder.state(), QProcess::NotRunning);
    EXPECT_EQ(days(), before);
    EXPECT_TRUE(documents.empty());
    const QStringList lines = f.ui.lines();
    ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lines[1].startsWith(text("error: "))) << lines[1].toStdString();
}

} // namespace
