/*
 * Sums the paid history per employee in one pass and uses the sums in two ways: joined to the
 * employee master for the hours report, or stored in the pay sheet, from which the sick-leave rows
 * are read. Storing therefore has to come before reading those rows if the days are to match the
 * chosen periods. Both reports share one layout builder driven by a column list. The report
 * functions fill memory row sources whose column names match the fields the layout refers to, then
 * hand layout and sources to prepare.
 */
#include "reports/logic/HoursReports.h"

#include "reports/logic/ReportParts.h"

#include "data/logic/Unitdata.h"

#include "platform/db/ControlsDisabled.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/report/RowSource.h"

#include <deque>

namespace reports {

using platform::db::Dataset;
using platform::db::Field;
using namespace platform::report;
using namespace reports::parts;

namespace {

double number(const Field &f)
{
    // A NULL figure counts as 0, so it adds nothing to a sum and prints as a zero.
    return f.isNull() ? 0 : f.asFloat();
}

} // namespace

std::map<int, PaidHours> paidHoursPerEmployee(const QString &folder, PeriodRange periods)
{
    platform::db::Query q;
    q.setObjectName(QStringLiteral("PaidHours"));
    q.setDatabaseName(folder);
    // The paid rows are read in stored order ("+" keeps the index on Periode out of it, which would
    // fetch the rows of a long range one by one) and grouped here: a grouped query would first copy
    // every field of the rows read.
    q.setSql(QStringLiteral("SELECT Nommer, Hoev1, Hoev2, Hoev3, UreGewerk FROM BSTAAT1 "
                            "WHERE Betaal = :paid COLLATE BINARY AND +Periode BETWEEN :first AND :last "
                            "AND Nommer IS NOT NULL"));
    // The status is compared as a bound value with binary collation, so "betaal" does not match.
    // BETWEEN includes both ends: periods 3 to 5 read 3, 4 and 5, and a first period above the
    // last finds no rows and gives an empty map.
    q.setParam(QStringLiteral("paid"), QStringLiteral("Betaal"));
    q.setParam(QStringLiteral("first"), periods.first);
    q.setParam(QStringLiteral("last"), periods.last);
    q.open();
    std::map<int, PaidHours> sums;
    const Field &nommer = q.fieldByName(QStringLiteral("Nommer"));
    const Field &h1 = q.fieldByName(QStringLiteral("Hoev1"));
    const Field &h2 = q.fieldByName(QStringLiteral("Hoev2"));
    const Field &h3 = q.fieldByName(QStringLiteral("Hoev3"));
    const Field &ure = q.fieldByName(QStringLiteral("UreGewerk"));
    for (q.first(); !q.eof(); q.next()) {
        // The first row of an employee creates his entry with all sums at 0, and later rows add to
        // it. Since the map finds the entry by number, the rows may come in any order: Hoev1 of
        // 40, NULL and 38 gives 78.
        PaidHours &p = sums[nommer.asInteger()];
        p.hoev1 += number(h1);
        p.hoev2 += number(h2);
        p.hoev3 += number(h3);
        p.ureGewerk += number(ure);
    }
    q.close();
    return sums;
}

std::vector<HoursRow> hoursWorked(const QString &folder, int firstEmployee, int lastEmployee,
                                  PeriodRange periods)
{
    // The history is summed for all employees, and the range below picks the ones wanted. The join
    // is then a lookup in memory instead of a query per employee.
    const std::map<int, PaidHours> sums = paidHoursPerEmployee(folder, periods);
    std::vector<HoursRow> rows;
    platform::db::Table staff(folder, QStringLiteral("AANSTEL.DB"));
    staff.setFieldNames({QStringLiteral("Nommer"), QStringLiteral("Van & voorletters")});
    // The range set below is given in employee numbers, so it depends on this index being the
    // active one.
    staff.setIndexName(QStringLiteral("Snumeries"));
    staff.open();
    staff.setRange({firstEmployee}, {lastEmployee});
    const Field &nommer = staff.fieldByName(QStringLiteral("Nommer"));
    const Field &naam = staff.fieldByName(QStringLiteral("Van & voorletters"));
    for (staff.first(); !staff.eof(); staff.next()) {
        // An employee without paid rows still gets a row, with zero sums. It is hoursWorkedReport
        // that leaves such rows out of the print.
        const auto found = sums.find(nommer.asInteger());
        rows.push_back({nommer.asInteger(), naam.asString().left(50),
                        found == sums.end() ? PaidHours{} : found->second});
    }
    return rows;
}

void storeSickLeaveDays(TFormdata &dm, PeriodRange periods, const SummaryProgress &progress)
{
    // The sums are complete before the pay sheet is touched, so a failure in this query leaves
    // nothing to undo.
    const std::map<int, PaidHours> sums = paidHoursPerEmployee(dm.payrollFolder(), periods);
    platform::db::Table &paySheet = dm.Table16;
    // A closed pay sheet is opened here and stays open afterwards, which sickLeaveRows needs, as
    // it does not open one itself.
    if (!paySheet.active())
        paySheet.open();
    // Being a local object, this holds for the whole walk and ends on return as well as on an
    // exception.
    const platform::db::ControlsDisabled quiet(paySheet);
    if (progress.start)
        progress.start(paySheet.recordCount());
    Field &nommer = paySheet.fieldByName(QStringLiteral("Nommer"));
    Field &days = paySheet.fieldByName(QStringLiteral("TotHoev1"));
    platform::db::Transaction unit(dm.payrollFolder(), {QStringLiteral("BSTAAT.DB")});
    try {
        for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
            const auto found = sums.find(nommer.asInteger());
            // Records without paid rows are written too. Their 0 replaces the days an earlier run
            // with other periods may have stored.
            paySheet.edit();
            days.setAsFloat(found == sums.end() ? 0 : found->second.hoev1);
            paySheet.post();
            if (progress.step)
                progress.step();
        }
        // Reached only when the whole walk has succeeded. An exception from any step, a progress
        // callback included, skips it.
        unit.commit();
    } catch (...) {
        // A failure between edit and post leaves the record in edit state, so that edit is dropped
        // before the error goes on to the caller. After a completed post there is nothing to
        // cancel.
        if (paySheet.isEditing())
            paySheet.cancel();
        throw;
    }
    paySheet.first();
}

std::vector<SickLeaveRow> sickLeaveRows(Dataset &paySheet)
{
    std::vector<SickLeaveRow> rows;
    // A closed pay sheet gives an empty list and not an error, so the report then has no rows.
    if (!paySheet.active())
        return rows;
    const platform::db::ControlsDisabled quiet(paySheet);
    const Field &nommer = paySheet.fieldByName(QStringLiteral("Nommer"));
    const Field &naam = paySheet.fieldByName(QStringLiteral("Naam"));
    const Field &days = paySheet.fieldByName(QStringLiteral("TotHoev1"));
    const Field &leave = paySheet.fieldByName(QStringLiteral("SickCalc"));
    const Field &taken = paySheet.fieldByName(QStringLiteral("SV"));
    const Field &balance = paySheet.fieldByName(QStringLiteral("SickBal"));
    // The walk moves the dataset's own cursor. The caller's position is not restored; the dataset
    // ends on its first record.
    for (paySheet.first(); !paySheet.eof(); paySheet.next())
        rows.push_back({nommer.asInteger(), naam.asString(), number(days), number(leave), number(taken),
                        number(balance)});
    paySheet.first();
    return rows;
}

// ---- the layouts ----

namespace {

// The data band and the row source are tied together by this name, so layout and report functions
// must both use it.
const QString kRows = QStringLiteral("Rows");
const QString kCompany = QStringLiteral("FIRMA");

const Font kText{QStringLiteral("Arial"), 9};
// This and kTitle are initialised at start-up in order of definition, so kText has to stay above
// the fonts and column lists built from it.
const Font kBold = kText.withBold();
const Font kTitle = Font{QStringLiteral("Arial"), 12}.withBold();

// Number, name and four figures across the page.
const double kFigure = 26;
Column column(int i, const char *heading, const char *field)
{
    if (i == 0)
        return {heading, field, 0, 16, HAlign::Left, ValueFormat::general()};
    if (i == 1)
        return {heading, field, 17, 66, HAlign::Left, ValueFormat::general()};
    // Figure columns are 26 wide with a gap of 1, so each starts 27 after the one before: i = 2 at
    // 84, i = 3 at 84 + 27 = 111, i = 5 at 84 + 81 = 165.
    return {heading, field,         84 + (i - 2) * (kFigure + 1),
            kFigure, HAlign::Right, ValueFormat::number(2, true)};
}

// The title, the column headings on every page, the rows and the page footer of both reports.
Report hoursLayout(const QString &title, const std::vector<Column> &columns)
{
    Report r;
    r.title = title;
    r.page = PageSetup::a4(QPageLayout::Portrait, 10);
    // Widths are worked out from this page: 210 mm less two margins of 10 leaves 190, and each
    // half is 95. A page put into the report later does not move the parts placed here.
    const double w = r.page.contentRect().width();

    Band &t = r.reportTitle;
    t.height = 22;
    put(t, {0, 0, w, 7}, title, kTitle, HAlign::Center);
    // The arg call gives "[FIRMA.FirmaNaam]", a reference to the source that addHeading registers
    // under the same name. Renaming the source or its column needs both places changed.
    put(t, {0, 9, w / 2, 5}, QStringLiteral("[%1.FirmaNaam]").arg(kCompany), kBold);
    put(t, {w / 2, 9, w / 2, 5}, QStringLiteral("[%1.StelselNaam]").arg(source::PayrollName), kBold,
        HAlign::Right);
    t.addText({0, 15, w, 5}, periodsLine, kText).clip = true;

    r.pageHeader.height = 7;
    // Headings and row fields are placed from the same column list, so a heading stays above its
    // figures when a column moves.
    putHeadings(r.pageHeader, columns, 0.5, 5, kBold);
    r.pageHeader.addLine({0, 6}, {w, 6});

    DataBand &rows = r.addData(kRows, 5);
    putFields(rows.band, columns, 0, 5, kText);

    r.pageFooter.height = 7;
    r.pageFooter.addLine({0, 0.5}, {w, 0.5});
    put(r.pageFooter, {0, 1.5, w / 2, 5}, QStringLiteral("Page : [Page#]"), kText);
    put(r.pageFooter, {w / 2, 1.5, w / 2, 5}, QStringLiteral("Printed : [Date], [Time]"), kText,
        HAlign::Right);
    return r;
}

// The field names must match the source columns in hoursWorkedReport as spelled there, including
// the small h in "Tothoev2".
const std::vector<Column> kHoursColumns = {
    column(0, "Number", "Nommer"),       column(1, "Employee Name", "Naam"),
    column(2, "Hrs", "TotHoev1"),        column(3, "Overtime 1.5", "Tothoev2"),
    column(4, "Overtime 2", "TotHoev3"), column(5, "Hours worked", "TotUreGewerk"),
};

const std::vector<Column> kSickColumns = {
    column(0, "Number", "Nommer"),  column(1, "Employee Name", "Naam"), column(2, "Days", "TotHoev1"),
    column(3, "Leave", "SickCalc"), column(4, "Taken", "SV"),           column(5, "Balance", "SickBal"),
};

void addHeading(Sources &sources, std::deque<MemoryRowSource> &owned, const HoursHeading &heading)
{
    // The sources go into the caller's deque and not into locals, so they still exist when the
    // caller runs prepare.
    owned.emplace_back(QStringList{QStringLiteral("FirmaNaam")});
    owned.back().append({heading.company});
    owned.emplace_back(QStringList{QStringLiteral("BPeriode"), QStringLiteral("BeginDate"),
                                   QStringLiteral("EPeriode"), QStringLiteral("EndDate")});
    // The values follow the order of the column names above. A date that is not valid goes in as
    // an empty value.
    owned.back().append(
        {heading.periods.first, heading.dates.begin.isValid() ? QVariant(heading.dates.begin) : QVariant(),
         heading.periods.last, heading.dates.end.isValid() ? QVariant(heading.dates.end) : QVariant()});
    owned.emplace_back(QStringList{QStringLiteral("StelselNaam")});
    owned.back().append({heading.payroll.left(50)});
    // Counted from the end, the three sources just added are company, dates and payroll name,
    // whatever the deque held before.
    sources.add(kCompany, owned[owned.size() - 3]);
    sources.add(source::Dates, owned[owned.size() - 2]);
    sources.add(source::PayrollName, owned[owned.size() - 1]);
}

} // namespace

Report hoursWorkedLayout()
{
    Report r = hoursLayout(QStringLiteral("NUMBER OF HOURS WORKED"), kHoursColumns);
    // hoursLayout adds a single data band, so the front one is the band of the employee rows, and
    // the sums go into its footer.
    DataBand &rows = r.data.front();
    // A box with the captions over the sums.
    Band &f = rows.footer;
    f.height = 15;
    const double left = kHoursColumns[1].x;
    const double right = kHoursColumns.back().x + kHoursColumns.back().width;
    f.addRect({left, 2, right - left, 12});
    // Starting at 2 skips number and name, which have no sum. For i = 2 the caption is "Hrs" and
    // the sum field "[SUM(TotHoev1)]".
    for (size_t i = 2; i < kHoursColumns.size(); ++i) {
        const Column &c = kHoursColumns[i];
        put(f, {c.x, 3, c.width, 5}, QString::fromLatin1(c.heading), kBold, HAlign::Right);
        put(f, {c.x, 8, c.width, 5}, QStringLiteral("[SUM(%1)]").arg(QString::fromLatin1(c.field)), kBold,
            HAlign::Right, ValueFormat::number(2, true));
    }
    put(f, {left + 1, 8, 40, 5}, QStringLiteral("Totals :"), kBold);
    return r;
}

Document hoursWorkedReport(const HoursHeading &heading, const std::vector<HoursRow> &rows,
                           const PageSetup &page, const RunOptions &options)
{
    // The layout is built anew for each call, so the caller's page changes this report alone.
    Report r = hoursWorkedLayout();
    r.page = page;
    std::deque<MemoryRowSource> owned;
    Sources sources;
    addHeading(sources, owned, heading);
    MemoryRowSource printed{{QStringLiteral("Nommer"), QStringLiteral("Naam"), QStringLiteral("TotHoev1"),
                             QStringLiteral("Tothoev2"), QStringLiteral("TotHoev3"),
                             QStringLiteral("TotUreGewerk")}};
    // UreGewerk alone decides: a row with 0 there is dropped whatever its other figures are. The
    // footer sums run over the printed source, so they leave dropped rows out as well.
    for (const HoursRow &row : rows)
        if (row.hours.ureGewerk != 0)
            printed.append({row.nommer, row.naam, row.hours.hoev1, row.hours.hoev2, row.hours.hoev3,
                            row.hours.ureGewerk});
    sources.add(kRows, printed);
    return prepare(r, sources, options);
}

Report sickLeaveLayout()
{
    return hoursLayout(QStringLiteral("SPECIAL SICK LEAVE REPORT : SICK LEAVE ALLOCATED"), kSickColumns);
}

Document sickLeaveReport(const HoursHeading &heading, const std::vector<SickLeaveRow> &rows,
                         const PageSetup &page, const RunOptions &options)
{
    Report r = sickLeaveLayout();
    r.page = page;
    std::deque<MemoryRowSource> owned;
    Sources sources;
    addHeading(sources, owned, heading);
    // The names are those of kSickColumns, and the values appended below must keep this order.
    MemoryRowSource printed{{QStringLiteral("Nommer"), QStringLiteral("Naam"), QStringLiteral("TotHoev1"),
                             QStringLiteral("SickCalc"), QStringLiteral("SV"), QStringLiteral("SickBal")}};
    for (const SickLeaveRow &row : rows)
        printed.append({row.nommer, row.naam, row.days, row.leave, row.taken, row.balance});
    sources.add(kRows, printed);
    return prepare(r, sources, options);
}

} // namespace reports
