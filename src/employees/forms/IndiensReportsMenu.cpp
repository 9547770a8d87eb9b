// The employee master form's "Reports" menu. Each report's rows are computed first
// (employees/logic/EmployeeReports.h), then laid out here and shown in the preview, from which
// it is printed or saved as PDF.

#include "employees/forms/Indiens.h"

#include "employees/forms/AvailableNumbers.h"
#include "employees/logic/EmployeeReports.h"
#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Language.h"
#include "platform/core/NumberFormat.h"
#include "platform/db/DataSource.h"
#include "platform/db/Table.h"
#include "platform/report/Engine.h"
#include "platform/report/Formats.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"

using platform::report::Band;
using platform::report::DataBand;
using platform::report::Font;
using platform::report::HAlign;
using platform::report::MemoryRowSource;
using platform::report::Report;
using platform::report::Values;

namespace {

// Turns computed rows into the in-memory source the report engine reads. Each report passes its
// rows through here and then registers the result under the name of the band that prints it. Texts
// find their values by column name, so a name given to valueText has to be one of rows.columns.
MemoryRowSource source(const employees::ReportRows &rows)
{
    MemoryRowSource s(rows.columns);
    for (const QVariantList &r : rows.rows)
        s.append(r);
    return s;
}

QString companyName()
{
    // With the company table closed or without a record the name is empty. The title line then
    // prints blank but keeps its height.
    platform::db::Table &company = Formdata->Tablemagt;
    if (!company.active() || company.isEmpty())
        return {};
    return company.fieldByName(QStringLiteral("FirmaNaam")).asString();
}

// A text printing a column of its band's record as the regional settings write it.
platform::report::TextObject &valueText(Band &band, const QRectF &rect, const QString &column,
                                        const Font &font = {}, HAlign align = HAlign::Left)
{
    // The column name is captured by value because the text is evaluated when the report is
    // prepared, long after this function and its arguments are gone.
    auto &t = band.addText(
        rect,
        [column](const Values &v) {
            return platform::report::formatValue(v.value(column), {}, v.regional());
        },
        font, align);
    // Cuts a long value off at its rectangle, so that it cannot run into the neighbouring column.
    t.clip = true;
    return t;
}

// Sets the page footer for a report of the given width: a rule at 1 and the texts from 2 to 7,
// inside a height of 8. The page text is right-aligned in the last 70 of the width. At 190 it
// starts at 120, exactly where the box with the print date ends, so a narrower report would make
// the two overlap.
void footer(Report &report, double width, const QString &page)
{
    report.pageFooter.height = 8;
    report.pageFooter.addLine({0, 1}, {width, 1});
    report.pageFooter.addText({0, 2, 120, 5}, QStringLiteral("Printed: [Date], [Time]"));
    report.pageFooter.addText({width - 70, 2, 70, 5}, page, {}, HAlign::Right);
}

// Title lines: the report's title, then the payroll and company names.
void titles(Report &report, const QString &title, double width, bool names)
{
    report.title = title;
    report.reportTitle.addText({0, 0, width, 8}, title, Font{}.withBold().withSize(14));
    // The title fills 0 to 8, so further lines start at 9. With names they stand at 9 and 15, y
    // ends at 21 and the band is 24 high; without them the band is 12 high.
    double y = 9;
    if (names) {
        for (const QString &line : {data::shellState.Stelsel, companyName()}) {
            // The lambda keeps its own copy of the line, since the list being looped over no
            // longer exists when the report is prepared.
            report.reportTitle.addText({0, y, width, 6}, [line](const Values &) { return line; }).clip = true;
            y += 6;
        }
    }
    report.reportTitle.height = y + 3;
}

// Last step of the reports laid out here. It prepares the pages from the layout and its sources,
// then blocks until the preview is closed, so the caller's report, rows and sources stay alive for
// as long as the window does.
void preview(QWidget *parent, const QString &name, const Report &report,
             const platform::report::Sources &sources, const QDateTime &now)
{
    platform::report::RunOptions options;
    // The report runs on the time handed in by the form, not on a clock reading of its own.
    options.now = now;
    platform::report::PreviewWindow window(platform::report::prepare(report, sources, options), parent);
    window.setObjectName(name);
    platform::ui::showModal(window);
}

// Asks a number with its caption and prompt; nothing on Cancel; "Invalid number!" and nothing
// on a text that is not a whole number.
std::optional<std::optional<int>> askNumber(const QString &caption, const QString &prompt,
                                            const QString &initial)
{
    // The result has two levels. Cancel leaves the outer optional empty; a text that cannot be
    // parsed gives a filled outer optional with an empty inner one. Callers therefore test both
    // levels before they read the number with a double dereference.
    const std::optional<QString> typed = platform::ui::inputQuery(caption, prompt, initial);
    if (!typed)
        return std::nullopt;
    const std::optional<int> n = employees::parseEmployeeNumber(*typed);
    if (!n)
        platform::ui::error(
            platform::core::lang(QStringLiteral("Invalid number!"), QStringLiteral("Ongeldige nommer!")));
    // Returning n wraps it in a filled outer optional: typing 12 yields 12 inside both levels,
    // typing abc yields an empty inner value after the message.
    return n;
}

} // namespace

// Posts a pending edit of the employee first, so that the dialog works on saved data, and hands it
// this form's report time.
void TFormIndiens::AvailableEmployeeNumbers1Click()
{
    DataSource12->post();
    TFormAvailableNumbers form(this);
    form.ReportTime = ReportTime;
    platform::ui::showModal(form);
}

// Asks for a first and a last employee number and prints one block of labelled values per
// employee. Cancel or an invalid number at either prompt ends it without a report.
void TFormIndiens::Profile1Click()
{
    platform::ui::handleErrors([&] {
        DataSource12->post();
        const QString caption = QStringLiteral("Profile report");
        const auto from = askNumber(caption, QStringLiteral("Start with employee number"), {});
        if (!from || !*from)
            return;
        const auto to = askNumber(caption, QStringLiteral("End with employee number"), {});
        if (!to || !*to)
            return;
        TFormdata &dm = *Formdata;
        // A second table object on the same dismissal table: reading it leaves the cursor of the
        // shared TableOntslag where it is.
        platform::db::Table services(dm.payrollFolder(), dm.TableOntslag.tableName());
        services.open();
        const employees::ReportRows rows = employees::profileRows(dm.Table12, services, **from, **to);
        Report report;
        titles(report, QStringLiteral("EMPLOYEES GENERAL PERSONAL INFO"), 190, false);
        footer(report, 190, QStringLiteral("Page: [Page#]"));
        const QStringList labels = employees::profileLabels();
        // The band name has to equal the name the rows are registered under in sources below. The
        // height of 0 is a placeholder, replaced once the lines are placed.
        DataBand &band = report.addData(QStringLiteral("Profile"), 0);
        // Keeps one employee's block from being split over two pages.
        band.band.keepTogether = true;
        double y = 2;
        // Labels and columns are paired by index, so profileLabels and the columns of profileRows
        // must keep the same order. Indexes 0 to 13 go down the left half; index 14 starts again
        // at the top, at x 95.
        for (int i = 0; i < labels.size(); ++i) {
            const double x = i < 14 ? 0 : 95;
            if (i == 14)
                y = 2;
            band.band.addText({x, y, 40, 5}, labels[i], Font{}.withBold());
            // The value starts 41 to the right of its label and is 53 wide, so in the left half it
            // ends at 94, just short of the second column at 95.
            valueText(band.band, {x + 41, y, 53, 5}, rows.columns[i]);
            y += 5;
        }
        // Room for 14 lines of 5 below a margin of 2, plus 4 for the rule: 76 high with the rule
        // at 75. More than 14 lines in a half would need a larger height here.
        band.band.height = 2 + 14 * 5 + 4;
        band.band.addLine({0, band.band.height - 1}, {190, band.band.height - 1});
        MemoryRowSource profiles = source(rows);
        platform::report::Sources sources;
        sources.add(QStringLiteral("Profile"), profiles);
        preview(this, QStringLiteral("FR_Profile"), report, sources, ReportTime);
    });
}

namespace {

// Lays out and previews the tariff list for whatever dataset it is given. The two menu items share
// it and differ only in the dataset they pass.
void tariffReport(QWidget *parent, platform::db::Dataset &employees, const QDateTime &now)
{
    const employees::ReportRows rows = employees::tariffRows(employees);
    Report report;
    report.page = platform::report::PageSetup::a4(QPageLayout::Landscape);
    titles(report, QStringLiteral("Tariffs - Confidential"), 277, true);
    footer(report, 277, QStringLiteral("Page [Page#]"));
    struct Column
    {
        const char *title, *field;
        double width;
        HAlign align;
    };
    // One entry gives both the heading and the column below it. The widths add up to 273, which
    // has to stay within the 277 used for the titles and footer.
    static const Column columns[] = {{"No", "Nommer", 15, HAlign::Right},
                                     {"Name", "Naam", 70, HAlign::Left},
                                     {"JobName", "Posnaam", 40, HAlign::Left},
                                     {"Grading", "Gradering", 35, HAlign::Left},
                                     {"Tariff", "Uurtarief", 22, HAlign::Right},
                                     {"ID Number", "IDNommer", 35, HAlign::Left},
                                     {"Start Date", "IndiensDatum", 28, HAlign::Left},
                                     {"Dismissal Date", "OntslagDatum", 28, HAlign::Left}};
    report.columnHeader.height = 7;
    DataBand &band = report.addData(QStringLiteral("Tariffs"), 5);
    double x = 0;
    for (const Column &c : columns) {
        // Each box is 2 narrower than its column. Without that gap the right-aligned tariff would
        // touch the left-aligned ID number beside it.
        report.columnHeader.addText({x, 0, c.width - 2, 5}, QString::fromUtf8(c.title), Font{}.withBold(),
                                    c.align);
        const QString field = QString::fromUtf8(c.field);
        if (field == QStringLiteral("Uurtarief")) // an amount, to the cent
            band.band.addText(
                {x, 0, c.width - 2, 5},
                [field](const Values &v) {
                    // Formats the number directly instead of through valueText, so 45.5 shows two
                    // decimals like its neighbours. An empty tariff converts to 0 and prints as
                    // zero.
                    return platform::core::formatFixed(v.value(field).toDouble(), 2);
                },
                {}, c.align);
        else
            valueText(band.band, {x, 0, c.width - 2, 5}, field, {}, c.align);
        x += c.width;
    }
    report.columnHeader.addLine({0, 6}, {x, 6});
    MemoryRowSource tariffs = source(rows);
    platform::report::Sources sources;
    sources.add(QStringLiteral("Tariffs"), tariffs);
    preview(parent, QStringLiteral("FR_Tarrif"), report, sources, now);
}

} // namespace

// Prints the tariffs from Query5 and leaves the query open or closed as it was found.
void TFormIndiens::Tariff1Click()
{
    platform::ui::handleErrors([&] {
        DataSource12->post();
        platform::db::Query &active = Formdata->Query5;
        const bool wasActive = active.active();
        // Closing and reopening runs the query again, so that an edit posted just above is in the
        // result even if the query was already open.
        active.close();
        active.open();
        // Closes the query when the block is left, by an exception as well, unless it was open
        // beforehand. It acts after tariffReport returns, which is after the preview has closed.
        struct Close
        {
            platform::db::Query &q;
            bool keep;
            ~Close()
            {
                if (!keep)
                    q.close();
            }
        } close{active, wasActive};
        tariffReport(this, active, ReportTime);
    });
}

// Prints the same layout from the employee table itself instead of Query5.
void TFormIndiens::Tariffsinactiveincluded1Click()
{
    platform::ui::handleErrors([&] {
        DataSource12->post();
        TFormdata &dm = *Formdata;
        // The employee shown in the form is remembered by number and located again after the
        // report, so the form returns to the same person.
        const QVariant current = dm.Table12.fieldByName(QStringLiteral("Nommer")).value();
        tariffReport(this, dm.Table12, ReportTime);
        dm.Table12.locate({QStringLiteral("Nommer")}, {current});
    });
}

// Prints each employee in a number range with the service periods below. The range prompts start
// out with the numbers of the first and last record of the list.
void TFormIndiens::StartandDismissalSummary1Click()
{
    platform::ui::handleErrors([&] {
        DataSource12->post();
        TFormdata &dm = *Formdata;
        platform::db::Table &list = dm.Table12;
        // An empty list has no first or last number to offer, so nothing is asked.
        if (list.isEmpty())
            return;
        const QVariant current = list.fieldByName(QStringLiteral("Nommer")).value();
        list.first();
        const QString first = list.fieldByName(QStringLiteral("Nommer")).asString();
        list.last();
        const QString last = list.fieldByName(QStringLiteral("Nommer")).asString();
        // The cursor goes back before the prompts open, so the form behind them shows the employee
        // it showed before.
        list.locate({QStringLiteral("Nommer")}, {current});
        const QString caption = QStringLiteral("Employees");
        const auto from = askNumber(caption, QStringLiteral("From Employee Number?"), first);
        if (!from || !*from)
            return;
        const auto to = askNumber(caption, QStringLiteral("To Employee Number?"), last);
        if (!to || !*to)
            return;
        platform::db::Table services(dm.payrollFolder(), dm.TableOntslag.tableName());
        services.open();
        // Two row sets come back: one for the employees and one for their services, tied together
        // by Nommer.
        const employees::SummaryRows rows = employees::summaryRows(list, services, **from, **to);
        Report report;
        titles(report, QStringLiteral("Start and Dismissal Dates - Summary"), 190, true);
        footer(report, 190, QStringLiteral("Page: [Page#]"));
        DataBand &people = report.addData(QStringLiteral("Employees"), 7);
        const Font bold = Font{}.withBold();
        valueText(people.band, {0, 1, 15, 5}, QStringLiteral("Nommer"), bold, HAlign::Right);
        valueText(people.band, {18, 1, 90, 5}, QStringLiteral("Naam"), bold);
        valueText(people.band, {110, 1, 25, 5}, QStringLiteral("Beskrywing"));
        valueText(people.band, {136, 1, 54, 5}, QStringLiteral("ID"));
        DataBand &served = people.addDetail(QStringLiteral("Services"), 5);
        // Pairs the Nommer of both row sets, so each employee gets only the services with the same
        // number. The services rows need that column although it is not printed.
        served.link = {{QStringLiteral("Nommer"), QStringLiteral("Nommer")}};
        served.header.height = 5;
        served.header.addText({18, 0, 30, 5}, QStringLiteral("Start Date"), Font{}.withSize(8));
        served.header.addText({50, 0, 30, 5}, QStringLiteral("Dismissal Date"), Font{}.withSize(8));
        served.header.addText({82, 0, 100, 5}, QStringLiteral("Equity Reason"), Font{}.withSize(8));
        valueText(served.band, {18, 0, 30, 5}, QStringLiteral("Start Date"));
        valueText(served.band, {50, 0, 30, 5}, QStringLiteral("Dismissal Date"));
        valueText(served.band, {82, 0, 108, 5}, QStringLiteral("Equity Reason"));
        MemoryRowSource employeeRows = source(rows.employees);
        MemoryRowSource serviceRows = source(rows.services);
        platform::report::Sources sources;
        // These names tie the sources to the outer and the detail band; renaming one side alone
        // breaks the connection.
        sources.add(QStringLiteral("Employees"), employeeRows).add(QStringLiteral("Services"), serviceRows);
        preview(this, QStringLiteral("FR_StartAndDismassal"), report, sources, ReportTime);
    });
}

// Prints the employee list on a landscape page, one line per employee, with the columns as
// employeeInfoRows delivers them.
void TFormIndiens::CustomReport1Click()
{
    platform::ui::handleErrors([&] {
        DataSource12->post();
        // The snapshot of the list as it is now; the preview shows it whatever changes meanwhile.
        const employees::ReportRows rows = employees::employeeInfoRows(Formdata->Table12);
        Report report;
        report.page = platform::report::PageSetup::a4(QPageLayout::Landscape);
        titles(report, QStringLiteral("Employee Info"), 277, false);
        footer(report, 277, QStringLiteral("Page: [Page#]"));
        // Indexed by the column number of the rows: there are 17 widths, so employeeInfoRows may
        // return at most 17 columns, and a change of its columns has to be followed here. The
        // widths add up to 257 of the 277 available.
        static const double widths[] = {9, 30, 20, 17, 14, 14, 14, 11, 10, 16, 10, 13, 14, 16, 18, 14, 17};
        report.columnHeader.height = 8;
        DataBand &band = report.addData(QStringLiteral("Employee Info"), 4.5);
        const Font small = Font{}.withSize(6.5);
        double x = 0;
        for (int i = 0; i < rows.columns.size(); ++i) {
            // The column name serves both as heading and as key to the value. Headings wrap
            // because many columns are only 10 to 14 wide; the box is 7 high to hold more than one
            // line.
            report.columnHeader.addText({x, 0, widths[i] - 1, 7}, rows.columns[i], small.withBold())
                .wordWrap = true;
            valueText(band.band, {x, 0, widths[i] - 1, 4.5}, rows.columns[i], small);
            x += widths[i];
        }
        report.columnHeader.addLine({0, 7.5}, {x, 7.5});
        MemoryRowSource info = source(rows);
        platform::report::Sources sources;
        sources.add(QStringLiteral("Employee Info"), info);
        preview(this, QStringLiteral("CDS_EmployeeInfo"), report, sources, ReportTime);
    });
}
