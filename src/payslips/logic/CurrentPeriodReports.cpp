/*
 * Builds the printed layouts and the CSV exports of the current pay period. The layout functions
 * only assemble bands whose bracketed expressions name a source and a field; CurrentPeriodSources
 * ties those names to datasets. The two summaries take most column heads from a separate head
 * record, which fillSummaryHeads has to fill before they are printed. An export runs in two steps:
 * collect walks the pay sheet into plain rows, then a writer turns these into a file without
 * touching a dataset. rangeFilter and exportSelects apply the same four bounds, one as a dataset
 * filter, the other as a test on values.
 */
#include "payslips/logic/CurrentPeriodReports.h"

#include "payslips/logic/ReportPayslips.h"

#include "data/logic/PaySheetState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/IoError.h"
#include "platform/db/Dataset.h"
#include "platform/db/MemDataset.h"
#include "platform/sheet/CsvWriter.h"

#include <QFileInfo>

#include <algorithm>

namespace payslips {

using platform::db::Dataset;
using platform::db::Filter;
using platform::db::where;
using platform::report::Band;
using platform::report::Font;
using platform::report::HAlign;
using platform::report::PageSetup;
using platform::report::Report;
using platform::report::TextObject;
using platform::report::ValueFormat;
using platform::sheet::csvDate;
using platform::sheet::csvInteger;
using platform::sheet::csvNumber;

Ranges readRanges(Dataset &firma)
{
    Ranges r;
    r.fromWorkGroup = firma.fieldByName(QStringLiteral("BWspan")).asString();
    r.toWorkGroup = firma.fieldByName(QStringLiteral("EWspan")).asString();
    r.fromEmployee = firma.fieldByName(QStringLiteral("BKlok")).asInteger();
    r.toEmployee = firma.fieldByName(QStringLiteral("EKlok")).asInteger();
    return r;
}

// Both bounds of both ranges are inclusive, and the record must also carry "Betaal" in its Betaal
// field. exportSelects applies the same bounds to the exports, so a change of the selection
// belongs in both.
Filter rangeFilter(const Ranges &r)
{
    const auto group = where(QStringLiteral("Werkspan"));
    Filter workGroup = group >= r.fromWorkGroup && group <= r.toWorkGroup;
    // An open lower bound means "from the start", so records with no work group at all are let in
    // as well. With a lower bound given they have to satisfy the comparisons like the others.
    if (r.fromWorkGroup.isEmpty())
        workGroup = workGroup || group.isNull();
    return workGroup && where(QStringLiteral("Nommer")).between(r.fromEmployee, r.toEmployee) &&
           where(QStringLiteral("Betaal")) == QStringLiteral("Betaal");
}

// Account 12 selects on Bedrag2 and any other number on Bedrag3, the same choice accountList makes
// for its contribution column. If the two differ, the list prints a column other than the one it
// was selected on. The work group and employee ranges play no part here.
Filter contributorFilter(int account)
{
    const QString field = account == 12 ? QStringLiteral("Bedrag2") : QStringLiteral("Bedrag3");
    return where(QStringLiteral("Betaal")) == QStringLiteral("Betaal") && where(field) != 0;
}

// The work group is compared as text, character by character and with case. For the range B to D,
// "Cx" passes but "Da" does not, because it sorts after "D"; a lower-case "c" fails too, as it
// sorts after the capitals. An empty work group passes only when the lower bound is empty as well.
bool exportSelects(const Ranges &r, const QString &workGroup, int employee, const QString &betaal)
{
    return QString::compare(workGroup, r.fromWorkGroup, Qt::CaseSensitive) >= 0 &&
           QString::compare(workGroup, r.toWorkGroup, Qt::CaseSensitive) <= 0 && employee >= r.fromEmployee &&
           employee <= r.toEmployee && betaal == QStringLiteral("Betaal");
}

// Writes the heads into the one record that both summaries read, so it must run again, with the
// matching deductions flag, when the other summary is to be printed. Labels 3 to 12 take the first
// head row, 19 to 28 the second, 14 and 18 the work group bounds; descriptionColumn in summary
// counts on this numbering.
void fillSummaryHeads(platform::db::MemDataset &cds, const std::array<QString, 20> &descriptions,
                      bool deductions, const Ranges &ranges)
{
    if (!cds.active())
        cds.open();
    // The record is reused once it exists. Appending on each call would leave several head
    // records, and the layouts would read whichever is current.
    if (cds.isEmpty())
        cds.append();
    else
        cds.edit();
    // Entries 0 to 9 describe the earnings and 10 to 19 the deductions. With deductions set, k = 2
    // takes entry 12 and fills Label5 and Label21.
    const std::size_t first = deductions ? 10 : 0;
    for (std::size_t k = 0; k < 10; ++k) {
        const QString &d = descriptions[first + k];
        // A description is split after ten characters: one of 13 gives 10 on the first row and 3
        // on the second, and anything past 20 is dropped. For a short one mid() returns an empty
        // string, which also clears a second row left by an earlier call.
        cds.fieldByName(QStringLiteral("Label%1").arg(3 + int(k))).setAsString(d.left(10));
        cds.fieldByName(QStringLiteral("Label%1").arg(19 + int(k))).setAsString(d.mid(10, 10));
    }
    cds.fieldByName(QStringLiteral("Label14")).setAsString(ranges.fromWorkGroup);
    cds.fieldByName(QStringLiteral("Label18")).setAsString(ranges.toWorkGroup);
    cds.post();
}

std::array<QString, 20> payLineDescriptions()
{
    std::array<QString, 20> d;
    for (int line = 1; line <= 20; ++line)
        d[std::size_t(line - 1)] = data::paySheetState.PayLineTexts[line].description;
    return d;
}

// ---------------------------------------------------------------------------------------------
// Layouts

namespace {

const Font kText = Font{}.withSize(8);
const Font kSmall = Font{}.withSize(7);
// Takes its size from kText and so has to stay below it: constants at namespace scope are
// initialised from top to bottom.
const Font kBold = kText.withBold();
const Font kTitle = Font{}.withSize(14).withBold();

// Yields an expression such as "[source.BPerDatum]", not a value. The source part is the constant
// under which CurrentPeriodSources registers the company table.
QString company(const char *field)
{
    return QStringLiteral("[%1.%2]").arg(source::Company, QString::fromLatin1(field));
}

QString payrollName()
{
    return QStringLiteral("[%1.StalselNaam]").arg(source::SystemInfo);
}

// All text of the layouts passes through here, so clipping is set for each box and a long name
// cannot run into the next column. The object is returned so that the caller can still set its
// number format.
TextObject &text(Band &band, double x, double y, double w, double h, const QString &content,
                 const Font &font = kText, HAlign align = HAlign::Left)
{
    TextObject &t = band.addText(QRectF(x, y, w, h), content, font, align);
    t.clip = true;
    return t;
}

// A column of a list: its heads (one or two rows), the value it prints and whether the totals
// row sums it.
struct Column
{
    double width;
    QString head1, head2;
    QString value; // "[Field]" or "[Source.Field]"
    // Decides the right alignment of heads and values and the two-decimal format. It is
    // independent of summed: the head counts in FR_SDLUIF are summed without being money.
    bool money = false;
    bool summed = false;
    // The bare field name, without the brackets value carries, since addRows wraps it itself:
    // "Bedr1" becomes "[SUM(Bedr1)]".
    QString sumField; // the summed field, when summed
};

Column textColumn(double width, const QString &head, const QString &value)
{
    return {width, head, {}, value, false, false, {}};
}

// Columns made here are totalled by default; a layout that wants no total has to clear summed
// afterwards, as accountList does for its last column.
Column moneyColumn(double width, const QString &head1, const QString &head2, const QString &field)
{
    return {width, head1, head2, QStringLiteral("[%1]").arg(field), true, true, field};
}

// The heads on two rows at `y`, a line under them.
void addHeads(Band &band, double y, const std::vector<Column> &columns, const Font &font)
{
    double x = 0;
    for (const Column &c : columns) {
        const HAlign align = c.money ? HAlign::Right : HAlign::Left;
        text(band, x, y, c.width, 4, c.head1, font, align);
        if (!c.head2.isEmpty())
            text(band, x, y + 4, c.width, 4, c.head2, font, align);
        x += c.width;
    }
    // After the loop x is the full width of the columns, so the line ends with the last one. It
    // lies 8.5 below y, under two rows of 4, and the band must be high enough for it: y = 5 needs
    // at least 13.5, hence the 14 in FR_SDLUIF.
    band.addLine(QPointF(0, y + 8.5), QPointF(x, y + 8.5));
}

// The data band over `sourceName` and the totals row in the report summary.
void addRows(Report &r, const QString &sourceName, const std::vector<Column> &columns,
             const QString &totalsLabel, const Font &font)
{
    auto &data = r.addData(sourceName, 4.5);
    double x = 0;
    for (const Column &c : columns) {
        TextObject &t =
            text(data.band, x, 0, c.width, 4.5, c.value, font, c.money ? HAlign::Right : HAlign::Left);
        if (c.money)
            t.format = ValueFormat::money(2);
        x += c.width;
    }
    // Sets the height for a single totals row. A layout that adds more to the summary has to raise
    // it after calling addRows, or this line undoes the change.
    r.reportSummary.height = 7;
    r.reportSummary.addLine(QPointF(0, 0.5), QPointF(x, 0.5));
    // The label spans the first two columns, so the list needs at least two, and neither should be
    // summed or its total would print over the label.
    text(r.reportSummary, 0, 1.5, columns[0].width + columns[1].width, 4.5, totalsLabel, kBold);
    // Starts again at the left edge so that each total stands exactly under its column; columns
    // without a total still advance x.
    x = 0;
    for (const Column &c : columns) {
        if (c.summed) {
            TextObject &t =
                text(r.reportSummary, x, 1.5, c.width, 4.5, QStringLiteral("[SUM(%1)]").arg(c.sumField),
                     font.withBold(), c.money ? HAlign::Right : HAlign::Left);
            if (c.money)
                t.format = ValueFormat::money(2);
        }
        x += c.width;
    }
}

// "Printed: [date], [time]" on the left, the page number on the right when asked.
void addFoot(Report &r, const QString &printed, bool pageNumber)
{
    // The width comes from the page, so the paper size and orientation must be set before this is
    // called. Layouts that already print the page number in their page header pass false for
    // pageNumber.
    const double w = r.page.contentRect().width();
    r.pageFooter.height = 6;
    r.pageFooter.addLine(QPointF(0, 0.5), QPointF(w, 0.5));
    text(r.pageFooter, 0, 1, 90, 4.5, printed + QStringLiteral("[Date], [Time]"), kSmall);
    if (pageNumber)
        text(r.pageFooter, w - 40, 1, 40, 4.5, QStringLiteral("Page: [Page#]"), kSmall, HAlign::Right);
}

Report summary(bool deductions)
{
    Report r;
    r.title = deductions ? QStringLiteral("Summary - deductions") : QStringLiteral("Summary - earnings");
    r.page = PageSetup::a4(QPageLayout::Landscape);
    const double w = r.page.contentRect().width();

    Band &t = r.reportTitle;
    t.height = 24;
    text(t, 0, 0, 150, 7,
         deductions ? QStringLiteral("SUMMARY - DEDUCTIONS") : QStringLiteral("SUMMARY - EARNINGS"), kTitle);
    text(t, w - 100, 0, 100, 5, payrollName(), kBold, HAlign::Right);
    const QString sum = source::SumEarnings;
    // One arg() call replaces every occurrence of %1, so the source name goes into both labels.
    text(t, 0, 9, 160, 5, QStringLiteral("From Workgroup : [%1.Label14]   To : [%1.Label18]").arg(sum),
         kText);
    text(t, 0, 15, 160, 5,
         QStringLiteral("From Period : %1   To : %2").arg(company("BPerDatum"), company("EPerDatum")), kText);

    r.pageHeader.height = 5;
    text(r.pageHeader, w - 40, 0, 40, 4.5, QStringLiteral("Page : [Page#]"), kSmall, HAlign::Right);

    std::vector<Column> columns{textColumn(12, QStringLiteral("Nr"), QStringLiteral("[Nommer]")),
                                textColumn(45, QStringLiteral("Name"), QStringLiteral("[Naam]"))};
    // k runs from 0 to 9 and picks the label pair that fillSummaryHeads wrote for the same line: k
    // = 4 reads Label7 and Label23. The heads are thus looked up in the head record and not fixed
    // in the layout.
    const auto descriptionColumn = [&](int k, const QString &field) {
        return moneyColumn(18, QStringLiteral("[%1.Label%2]").arg(sum).arg(3 + k),
                           QStringLiteral("[%1.Label%2]").arg(sum).arg(19 + k), field);
    };
    // Both branches add up to the same width: 12 + 45 for number and name, ten columns of 18 and
    // two of 20 make 277. Earnings are the Bedr fields and deductions the Bedrag fields, names
    // that are easily confused.
    if (!deductions) {
        for (int k = 0; k < 10; ++k)
            columns.push_back(descriptionColumn(k, QStringLiteral("Bedr%1").arg(k + 1)));
        columns.push_back(moneyColumn(20, QStringLiteral("Gross"), {}, QStringLiteral("TotVerd")));
        columns.push_back(moneyColumn(20, QStringLiteral("Cash Portion"), {}, QStringLiteral("Kontver")));
    } else {
        columns.push_back(moneyColumn(20, QStringLiteral("Cash Portion"), {}, QStringLiteral("Kontver")));
        for (int k = 0; k < 10; ++k)
            columns.push_back(descriptionColumn(k, QStringLiteral("Bedrag%1").arg(k + 1)));
        columns.push_back(moneyColumn(20, QStringLiteral("Nett-Rounded"), {}, QStringLiteral("NKleing")));
    }
    r.columnHeader.height = 10;
    addHeads(r.columnHeader, 0, columns, kSmall.withBold());
    addRows(r, source::PaySheet, columns, QStringLiteral("Totals : "), kSmall);
    addFoot(r, QStringLiteral("Printed : "), false);
    return r;
}

// Prints five consecutive quantity fields starting at firstLine: 1 gives Hoev1 to Hoev5, 6 gives
// Hoev6 to Hoev10. The widths come to 18 + 62 + 5 * 22 = 190.
Report quantities(int firstLine)
{
    Report r;
    r.title = QStringLiteral("Quantities");
    r.page = PageSetup::a4(QPageLayout::Portrait);
    const double w = r.page.contentRect().width();

    Band &t = r.reportTitle;
    t.height = 24;
    text(t, 0, 0, 100, 7, QStringLiteral("Quantities"), kTitle);
    text(t, w - 90, 0, 90, 5, company("FirmaNaam"), kBold, HAlign::Right);
    text(t, w - 90, 6, 90, 5, payrollName(), kText, HAlign::Right);
    text(t, 0, 9, 100, 5, QStringLiteral("Period: %1 - %2").arg(company("BPerDatum"), company("EPerDatum")));
    text(t, 0, 15, 100, 5, QStringLiteral("Group: %1 to: %2").arg(company("BWspan"), company("EWspan")));

    std::vector<Column> columns{textColumn(18, QStringLiteral("Number"), QStringLiteral("[Nommer]")),
                                textColumn(62, QStringLiteral("Name"), QStringLiteral("[Naam]"))};
    for (int k = firstLine; k < firstLine + 5; ++k)
        columns.push_back(
            moneyColumn(22, QStringLiteral("Quantity%1").arg(k), {}, QStringLiteral("Hoev%1").arg(k)));
    r.columnHeader.height = 10;
    addHeads(r.columnHeader, 0, columns, kBold);
    addRows(r, source::PaySheet, columns, QStringLiteral("Totals :"), kText);
    addFoot(r, QStringLiteral("Printed: "), true);
    return r;
}

Report accountList(int account)
{
    Report r;
    r.title = QStringLiteral("Name List - Account%1").arg(account);
    r.page = PageSetup::a4(QPageLayout::Portrait);
    const double w = r.page.contentRect().width();

    Band &t = r.reportTitle;
    t.height = 18;
    text(t, 0, 0, 110, 7, QStringLiteral("Name List - Account%1").arg(account), kTitle);
    text(t, w - 80, 0, 80, 5, company("FirmaNaam"), kBold, HAlign::Right);
    text(t, w - 80, 6, 80, 5, payrollName(), kText, HAlign::Right);
    text(t, 0, 9, 120, 5,
         QStringLiteral("Period: %1   %2 to %3")
             .arg(company("Periode"), company("BPerDatum"), company("EPerDatum")));

    // Only %1 is filled here; %2 stays open and each later arg() call puts a field name into it.
    // The quotes keep a name with a space, such as "Tipe rekening", together as one field.
    const QString employee = QStringLiteral("[%1.\"%2\"]").arg(source::Employee);
    // Has to name the same field as contributorFilter does for this account.
    const QString contribution = account == 12 ? QStringLiteral("Bedrag2") : QStringLiteral("Bedrag3");
    std::vector<Column> columns{
        textColumn(15, QStringLiteral("NO"), QStringLiteral("[Nommer]")),
        textColumn(55, QStringLiteral("NAME"), QStringLiteral("[Naam]")),
        account == 12
            ? textColumn(35, QStringLiteral("CONTIBUTOR'S NO"), employee.arg(QStringLiteral("Magneetnr")))
            : textColumn(35, QStringLiteral("NUMBER"), employee.arg(QStringLiteral("Tipe rekening"))),
        moneyColumn(28, QStringLiteral("CONTRIBUTION"), {}, contribution),
        moneyColumn(28, QStringLiteral("BASIC WAGE"), {}, QStringLiteral("Bedr1")),
        moneyColumn(29, QStringLiteral("GROSS"), {}, QStringLiteral("TotVerd")),
    };
    // GROSS is printed without a total. This acts on whatever column stands last, so a column
    // added after it would lose its total instead.
    columns.back().summed = false;
    r.columnHeader.height = 10;
    addHeads(r.columnHeader, 0, columns, kBold);
    addRows(r, source::PaySheet, columns, QStringLiteral("Totals:"), kText);
    // Must follow addRows, which sets the height to 7. The count of employees starts at 7 and is
    // 4.5 high, so it needs 11.5 of the 13.
    r.reportSummary.height = 13;
    text(r.reportSummary, 0, 7, 70, 4.5, QStringLiteral("Number of Employees: [COUNT]"), kBold);
    addFoot(r, QStringLiteral("Printed: "), true);
    return r;
}

} // namespace

Report FR_SumEarnings()
{
    return summary(false);
}

Report FR_SumDetuctions()
{
    return summary(true);
}

Report FR_Hoev1()
{
    return quantities(1);
}

Report FR_Hoev2()
{
    return quantities(6);
}

Report FR_Balans()
{
    Report r;
    r.title = QStringLiteral("Balance Totals");
    r.page = PageSetup::a4(QPageLayout::Landscape);
    const double w = r.page.contentRect().width();

    Band &t = r.reportTitle;
    t.height = 14;
    text(t, 0, 0, 120, 7, QStringLiteral("Balance Totals"), kTitle);
    text(t, w - 100, 0, 100, 5, company("FirmaNaam"), kBold, HAlign::Right);
    text(t, w - 100, 6, 100, 5, payrollName(), kText, HAlign::Right);

    std::vector<Column> columns{textColumn(15, QStringLiteral("Nr"), QStringLiteral("[Nommer]")),
                                textColumn(62, QStringLiteral("Name"), QStringLiteral("[Naam]"))};
    // Balance k takes its head from deduction field k + 2, so Bal1 stands under the text of
    // deduction field 3 and Bal8 under that of field 10. The head is itself a field expression,
    // evaluated when the page is printed.
    for (int k = 1; k <= 8; ++k)
        columns.push_back(moneyColumn(25, QStringLiteral("[%1]").arg(deductionField(k + 2)), {},
                                      QStringLiteral("Bal%1").arg(k)));
    // The heads are the descriptions of the page's first record: the page head reads it.
    r.pageHeader.height = 16;
    text(r.pageHeader, 0, 0, 120, 5,
         QStringLiteral("Period: %1 to %2").arg(company("BPerDatum"), company("EPerDatum")));
    text(r.pageHeader, w - 40, 0, 40, 5, QStringLiteral("Page: [Page#]"), kSmall, HAlign::Right);
    addHeads(r.pageHeader, 6, columns, kBold);
    addRows(r, source::PaySheet, columns, QStringLiteral("Totals:"), kText);
    addFoot(r, QStringLiteral("Printed: "), false);
    return r;
}

Report FR_Account12()
{
    return accountList(12);
}

Report FR_Account13()
{
    return accountList(13);
}

Report FR_SDLUIF()
{
    Report r;
    r.title = QStringLiteral("SDL UIF and PAYE Reconciliation");
    r.page = PageSetup::a4(QPageLayout::Landscape);
    const double w = r.page.contentRect().width();

    Band &t = r.reportTitle;
    t.height = 12;
    text(t, 0, 0, 170, 7, QStringLiteral("Report : SDL UIF and PAYE Reconciliation"), kTitle);
    text(t, w - 100, 0, 100, 5, company("FirmaNaam"), kBold, HAlign::Right);

    // A number of people: summed in the totals row like an amount, but left-aligned and without
    // decimals, because money stays false.
    const auto count = [](const QString &head, const QString &field) {
        Column c{16, head, {}, QStringLiteral("[%1]").arg(field), false, true, field};
        return c;
    };
    std::vector<Column> columns{
        textColumn(12, QStringLiteral("Per"), QStringLiteral("[Periodenr]")),
        textColumn(22, QStringLiteral("Start Date"), QStringLiteral("[Begindatum]")),
        textColumn(22, QStringLiteral("End Date"), QStringLiteral("[Einddatum]")),
        textColumn(12, QStringLiteral("Upd"), QStringLiteral("[Opdateer]")),
        count(QStringLiteral("All"), QStringLiteral("NrWkn")),
        count(QStringLiteral("UIF"), QStringLiteral("NrUif")),
        count(QStringLiteral("SDL"), QStringLiteral("NrSdl")),
        moneyColumn(26, QStringLiteral("UIF"), {}, QStringLiteral("PayableUIF")),
        moneyColumn(26, QStringLiteral("SDL"), {}, QStringLiteral("PayableSDL")),
        moneyColumn(26, QStringLiteral("PAYE"), {}, QStringLiteral("PAYE")),
        moneyColumn(28, QStringLiteral("UIF"), {}, QStringLiteral("LeviableUIF")),
        moneyColumn(28, QStringLiteral("SDL"), {}, QStringLiteral("LeviableSDL")),
        moneyColumn(26, QStringLiteral("Total"), {}, QStringLiteral("Total")),
    };
    r.columnHeader.height = 14;
    // The positions follow from the column widths below them: the four text columns end at 12 + 22
    // + 22 + 12 = 68, three counts of 16 reach 116, three contributions of 26 reach 194 and two
    // leviable amounts of 28 reach 250. Changing a width above means working these out again.
    const struct
    {
        double x, width;
        const char *caption;
    } groups[] = {{68, 48, "Number of employees"}, {116, 78, "Contributions"}, {194, 56, "Leviable Amount"}};
    for (const auto &g : groups) {
        text(r.columnHeader, g.x, 0, g.width, 4.5, QString::fromLatin1(g.caption), kBold, HAlign::Center);
        // The line is drawn in by 1 at both ends, so that the lines of neighbouring groups do not
        // join.
        r.columnHeader.addLine(QPointF(g.x + 1, 4.7), QPointF(g.x + g.width - 1, 4.7));
    }
    addHeads(r.columnHeader, 5, columns, kBold);
    addRows(r, source::Periods, columns, QStringLiteral("TOTALS"), kText);
    return r;
}

// The names registered here are the ones the layouts put in their brackets. The sumEarnings
// dataset should be the one given to fillSummaryHeads, as the summaries read their heads from it.
CurrentPeriodSources::CurrentPeriodSources(TFormdata &dm, Dataset &sumEarnings, Dataset &systemInfo)
    : m_paySheet(dm.Table16), m_company(dm.Tablemagt), m_employee(dm.Table12), m_periods(dm.Table6),
      m_sumEarnings(sumEarnings), m_systemInfo(systemInfo)
{
    m_sources.add(source::PaySheet, m_paySheet)
        .add(source::Company, m_company)
        .add(source::Employee, m_employee)
        .add(source::Periods, m_periods)
        .add(source::SumEarnings, m_sumEarnings)
        .add(source::SystemInfo, m_systemInfo);
}

// ---------------------------------------------------------------------------------------------
// Exports

namespace {

// Walks the pay sheet's selected records, `read` filling a row; employee-number order.
template <class Row, class Read> std::vector<Row> collect(TFormdata &dm, const Ranges &ranges, Read read)
{
    Dataset &paySheet = dm.Table16;
    std::vector<Row> rows;
    // Remembers the employee number so that the walk can return to this record. On an empty pay
    // sheet the variant stays invalid and the return is skipped.
    const QVariant current =
        paySheet.isEmpty() ? QVariant() : paySheet.fieldByName(QStringLiteral("Nommer")).value();
    // Keeps attached controls from following each step of the walk. Each way out of the function
    // has to enable them again.
    paySheet.disableControls();
    try {
        for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
            const int nommer = paySheet.fieldByName(QStringLiteral("Nommer")).asInteger();
            // The ranges are tested in code, record by record, so the dataset's own filter is left
            // as it was.
            if (!exportSelects(ranges, paySheet.fieldByName(QStringLiteral("Werkspan")).asString(), nommer,
                               paySheet.fieldByName(QStringLiteral("Betaal")).asString()))
                continue;
            Row row;
            row.nommer = nommer;
            row.naam = paySheet.fieldByName(QStringLiteral("Naam")).asString();
            read(paySheet, row);
            rows.push_back(std::move(row));
        }
        if (current.isValid())
            paySheet.locate({QStringLiteral("Nommer")}, {current});
    } catch (...) {
        // Pairs with disableControls when a field read or a callback throws; the exception then
        // goes on to the caller.
        paySheet.enableControls();
        throw;
    }
    paySheet.enableControls();
    // The walk follows whatever order the table has, so the rows are sorted afterwards. Rows with
    // the same number keep the order in which they were read.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row &a, const Row &b) { return a.nommer < b.nommer; });
    return rows;
}

// The value stays a variant so that a null field can still be told from a zero when the file is
// written.
QVariant valueOf(Dataset &d, const QString &field)
{
    return d.fieldByName(field).value();
}

void readEarnings(Dataset &paySheet, std::array<QVariant, 10> &earnings)
{
    for (int k = 1; k <= 10; ++k)
        earnings[std::size_t(k - 1)] = valueOf(paySheet, QStringLiteral("Bedr%1").arg(k));
}

// A null or missing value becomes an empty cell, while a stored 0 is written as a number.
QString number(const QVariant &v)
{
    return v.isNull() || !v.isValid() ? QString() : csvNumber(v.toDouble());
}

QString date(const QVariant &v)
{
    return v.isNull() || !v.isValid() ? QString() : csvDate(v.toDate());
}

QString boolean(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
}

// A file marked read-only is not replaced, whoever runs the program.
void refuseReadOnly(const QString &path)
{
    const QFileInfo target(path);
    // The owner's write bit is tested besides isWritable() because an administrator may be able to
    // write to a file marked read-only: with mode 0444, root gets true from isWritable(), yet the
    // missing bit still refuses it. A path that does not exist yet passes.
    if (target.exists() && (!target.isWritable() || !target.permission(QFile::WriteOwner)))
        throw platform::core::IoError(QStringLiteral("Permission denied"), path);
}

QStringList heading(const QString &title, const QDate &from, const QDate &to)
{
    return {title, QStringLiteral("Vanaf datum:"), csvDate(from), QStringLiteral("Tot datum:"), csvDate(to)};
}

} // namespace

std::vector<WageRow> wageRows(TFormdata &dm, const Ranges &ranges)
{
    return collect<WageRow>(dm, ranges, [](Dataset &p, WageRow &row) {
        readEarnings(p, row.earnings);
        row.gross = valueOf(p, QStringLiteral("TotVerd"));
        row.cash = valueOf(p, QStringLiteral("Kontver"));
        for (int k = 1; k <= 10; ++k)
            row.deductions[std::size_t(k - 1)] = valueOf(p, QStringLiteral("Bedrag%1").arg(k));
        row.net = valueOf(p, QStringLiteral("NKleing"));
        row.hours = valueOf(p, QStringLiteral("UreGewerk"));
    });
}

std::vector<EtiRow> etiRows(TFormdata &dm, const Ranges &ranges)
{
    Dataset &employee = dm.Table12;
    // The employee table is read at its current record for each pay sheet row and is not
    // positioned here, so the personal details are right only while it follows the pay sheet. If
    // it is closed or empty these values stay invalid and end up as empty cells.
    return collect<EtiRow>(dm, ranges, [&employee](Dataset &p, EtiRow &row) {
        readEarnings(p, row.earnings);
        row.gross = valueOf(p, QStringLiteral("TotVerd"));
        row.eti = valueOf(p, QStringLiteral("ETI"));
        if (employee.active() && !employee.isEmpty()) {
            row.birth = valueOf(employee, QStringLiteral("Geboortedatum"));
            row.age = valueOf(employee, QStringLiteral("Ouderdom1"));
            row.engaged = valueOf(employee, QStringLiteral("Datum indiens"));
            row.post = valueOf(employee, QStringLiteral("Posbenaming"));
            row.candidate = valueOf(employee, QStringLiteral("ETICandidate"));
        }
    });
}

void writeWagesCsv(const QString &path, const QDate &from, const QDate &to,
                   const std::array<QString, 20> &descriptions, const std::vector<WageRow> &rows)
{
    // Comes before the writer is created, so a refused path is never opened for writing.
    refuseReadOnly(path);
    platform::sheet::CsvWriter csv(path);
    csv.writeRecord(heading(QStringLiteral("Lone en Salarisse"), from, to));
    // Heads and rows are built separately and must keep the same order: number and name, ten
    // earnings, gross and cash, ten deductions, net and hours, 26 cells in all.
    QStringList head{QStringLiteral("Nommer"), QStringLiteral("Naam")};
    for (std::size_t k = 0; k < 10; ++k)
        head << descriptions[k];
    head << QStringLiteral("Bruto") << QStringLiteral("Kontantverdienste");
    for (std::size_t k = 10; k < 20; ++k)
        head << descriptions[k];
    head << QStringLiteral("Netto Kontant") << QStringLiteral("Ure gewerk");
    csv.writeRecord(head);
    for (const WageRow &row : rows) {
        QStringList fields{csvInteger(row.nommer), row.naam};
        for (const QVariant &v : row.earnings)
            fields << number(v);
        fields << number(row.gross) << number(row.cash);
        for (const QVariant &v : row.deductions)
            fields << number(v);
        fields << number(row.net) << number(row.hours);
        csv.writeRecord(fields);
    }
    // Reached only after every record was written; an exception on the way leaves commit uncalled.
    csv.commit();
}

void writeEtiCsv(const QString &path, const QDate &from, const QDate &to, const std::vector<EtiRow> &rows)
{
    refuseReadOnly(path);
    platform::sheet::CsvWriter csv(path);
    csv.writeRecord(heading(QStringLiteral("ETI verslag"), from, to));
    // Written raw because the commas already separate the cells; writeRecord takes one string per
    // cell. The 19 names must match the order and number of the fields built for each row below.
    csv.writeRawLine(
        QStringLiteral("Number,Name,Acc1,Acc2,Acc3,Acc4,Acc5,Acc6,Acc7,Acc8,Acc9,Acc10,Total,ETI "
                       "amount,DOB,Age,DateEnrolled,Post,ETICandidate"));
    int count = 0;
    double total = 0;
    for (const EtiRow &row : rows) {
        QStringList fields{csvInteger(row.nommer), row.naam};
        for (const QVariant &v : row.earnings)
            fields << number(v);
        fields << number(row.gross) << number(row.eti) << date(row.birth) << number(row.age)
               << date(row.engaged) << (row.post.isNull() ? QString() : row.post.toString())
               << boolean(row.candidate);
        csv.writeRecord(fields);
        // Only positive amounts enter the closing count and total; a null counts as 0 here and is
        // passed over, though its row is still written. Amounts of 1000, null, 0 and 500 give a
        // count of 2 and a total of 1500.
        if (row.eti.toDouble() > 0) {
            ++count;
            total += row.eti.toDouble();
        }
    }
    csv.writeRawLine(QStringLiteral("Number of ETI employee,Total Amount"));
    csv.writeRawLine(csvInteger(count) + QStringLiteral(",R ") + platform::sheet::csvFixed(total, 2, 12));
    csv.commit();
}

} // namespace payslips
