// The leave file's reports: the leave summary (with and without its work-group line), the leave
// detail and the leave application. Each reads rows gathered first and is shown in the preview,
// from which it is printed or saved as PDF.

#include "employees/forms/Verlof.h"

#include "employees/logic/Leave.h"
#include "data/logic/Unitdata.h"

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
using platform::report::ValueFormat;
using platform::report::Values;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// Gives an empty text when the company table is closed or has no record, so a report then prints a
// blank company line instead of reading a field that is not there.
QString companyName()
{
    platform::db::Dataset &company = Formdata->Tablemagt;
    if (!company.active() || company.isEmpty())
        return {};
    return company.fieldByName(QStringLiteral("FirmaNaam")).asString();
}

// Column texts: caption, field, left edge and width in mm.
struct Column
{
    const char *caption;
    const char *field;
    double x, width;
};

// Captions as headings and the fields as values (numbers with two decimals) of one line each.
void columns(Band &heading, Band &line, const QList<Column> &cols)
{
    const Font bold = Font{}.withBold();
    for (const Column &c : cols) {
        // Every field except the two named here counts as a number, dates included, and gets a
        // right-aligned heading. A new text column has to be added to this test, or its values
        // would go through the two-decimal number format.
        const bool number = QByteArray(c.field) != "Naam" && QByteArray(c.field) != "VerlofRede";
        const HAlign align = number ? HAlign::Right : HAlign::Left;
        heading.addText({c.x, 0, c.width, 5}, text(c.caption), bold, align).clip = true;
        const QString field = text(c.field);
        const bool isDate = field == QStringLiteral("BDatum") || field == QStringLiteral("EDatum");
        const bool whole = field == QStringLiteral("Nommer");
        // The function runs for the printed rows while the report is prepared, after this loop has
        // ended, so it holds its own copies of the field name and the flags. Nommer 12 stays 12,
        // while a BV of 1.5 is shown with two decimals.
        line.addText(
                {c.x, 0, c.width, 5},
                [field, isDate, whole, number](const Values &v) {
                    const QVariant value = v.value(field);
                    if (isDate)
                        return platform::report::formatValue(value, ValueFormat::date(), v.regional());
                    if (whole || !number)
                        return value.toString();
                    return platform::report::formatValue(value, ValueFormat::number(2), v.regional());
                },
                {}, isDate ? HAlign::Left : align)
            .clip = true;
    }
}

void footer(Report &report, const QString &printed)
{
    report.pageFooter.height = 8;
    report.pageFooter.addLine({0, 1}, {190, 1});
    report.pageFooter.addText({0, 2, 190, 5}, printed);
}

// The three report methods below end here. The window is a local object and the modal call returns
// only when it is closed, so the report and the rows that the callers hold as locals outlive the
// preview.
void showReport(QWidget *parent, const char *name, const Report &report,
                const platform::report::Sources &sources, const QDateTime &now)
{
    platform::report::RunOptions options;
    options.now = now;
    platform::report::PreviewWindow window(platform::report::prepare(report, sources, options), parent);
    window.setObjectName(text(name));
    platform::ui::showModal(window);
}

// Each column starts 1 mm after the one before it ends: Nr takes 0 to 15, Name 16 to 76, Accu 77
// to 93, and Avail ends at 174 + 16 = 190, the full print width. Widening one column means moving
// those to its right.
const QList<Column> kSummaryColumns = {
    {"Nr", "Nommer", 0, 15}, {"Name", "Naam", 16, 60}, {"Accu", "Verlofopgehoop", 77, 16},
    {"PL", "BV", 94, 15},    {"UL", "OV", 110, 15},    {"SL", "SV", 126, 15},
    {"CL", "MV", 142, 15},   {"AWOL", "ASV", 158, 15}, {"Avail", "Beskikb", 174, 16}};

// The order is a contract with summaryValues, which fills a row by position: two values swapped
// there would still compile and print under the wrong heading. Each field of kSummaryColumns has
// to occur here, since the columns look their values up by name.
const QStringList kSummaryFields = {
    QStringLiteral("Nommer"), QStringLiteral("Naam"), QStringLiteral("Verlofopgehoop"),
    QStringLiteral("BV"),     QStringLiteral("OV"),   QStringLiteral("SV"),
    QStringLiteral("MV"),     QStringLiteral("ASV"),  QStringLiteral("Beskikb")};

QVariantList summaryValues(const employees::LeaveSummaryRow &r)
{
    return {r.number,    r.name,      r.totals.inkrement, r.totals.bv, r.totals.ov,
            r.totals.sv, r.totals.mv, r.totals.asv,       r.available};
}

} // namespace

// Holds the group name as a row of CDS_LeaveRep while the report runs, gathers the leave totals,
// lays out the page and shows it. The call returns after the preview is closed, and only then is
// the group row removed.
void TFormVerlof::previewSummary(const platform::db::Filter &which, const QString &group, bool withGroupLine)
{
    CDS_LeaveRep.append();
    CDS_LeaveRep.fieldByName(QStringLiteral("Workgroup")).setAsString(group);
    CDS_LeaveRep.post();
    // Empties CDS_LeaveRep when the method is left, also through an exception from gathering or
    // printing. Without it the group row would stay behind and the next report would add a second
    // one.
    struct Remove
    {
        platform::db::MemDataset &d;
        ~Remove() { d.emptyDataSet(); }
    } remove{CDS_LeaveRep};

    MemoryRowSource rows(kSummaryFields);
    for (const employees::LeaveSummaryRow &r : employees::leaveSummary(*Formdata, which))
        rows.append(summaryValues(r));

    Report report;
    report.title = QStringLiteral("LEAVE REPORT");
    const Font bold = Font{}.withBold();
    // y is the top of the next title line in mm: the company name at 9, the work group at 15. The
    // band's height therefore comes to 15 + 6 + 2 = 23 with the group line and 17 without it.
    double y = 0;
    report.reportTitle.addText({0, y, 190, 8}, QStringLiteral("LEAVE REPORT"), bold.withSize(14));
    y += 9;
    report.reportTitle.addText({0, y, 190, 6}, [name = companyName()](const Values &) { return name; }).clip =
        true;
    y += 6;
    if (withGroupLine) {
        const QString name = CDS_LeaveRep.fieldByName(QStringLiteral("Workgroup")).asString();
        report.reportTitle
            .addText({0, y, 190, 6}, [name](const Values &) { return QStringLiteral("Workgroup : ") + name; })
            .clip = true;
        y += 6;
    }
    report.reportTitle.height = y + 2;
    DataBand &band = report.addData(QStringLiteral("Leave"), 5);
    band.header.height = 7;
    columns(band.header, band.band, kSummaryColumns);
    footer(report, QStringLiteral("Printed : [date], [Time]"));

    platform::report::Sources sources;
    sources.add(QStringLiteral("Leave"), rows);
    showReport(this, withGroupLine ? "FR_LeaveRep" : "FR_LeaveRep2", report, sources, reportTime());
}

// Gathers two flat row sets, one row per employee and one per leave row, and lets the report join
// them again by employee number. An employee that leaveDetail returns without leave rows still
// goes into the first set.
void TFormVerlof::previewDetail(const platform::db::Filter &which)
{
    MemoryRowSource people({QStringLiteral("Nommer"), QStringLiteral("Naam"), QStringLiteral("Beskikb")});
    // The values appended below follow this order. The employee number is repeated on each leave
    // row because the detail band is linked by it.
    const QStringList rowFields{QStringLiteral("Nommer"), QStringLiteral("BDatum"),
                                QStringLiteral("EDatum"), QStringLiteral("Inkrement"),
                                QStringLiteral("BV"),     QStringLiteral("OV"),
                                QStringLiteral("SV"),     QStringLiteral("MV"),
                                QStringLiteral("ASV"),    QStringLiteral("VerlofRede")};
    MemoryRowSource rows(rowFields);
    for (const employees::LeaveDetail &d : employees::leaveDetail(*Formdata, which)) {
        people.append({d.employee.number, d.employee.name, d.employee.available});
        for (const employees::LeaveRow &r : d.rows)
            rows.append({d.employee.number, r.begin, r.end, r.days.inkrement, r.days.bv, r.days.ov, r.days.sv,
                         r.days.mv, r.days.asv, r.reason});
    }

    Report report;
    report.title = QStringLiteral("LEAVE DETAIL");
    const Font bold = Font{}.withBold();
    report.pageHeader.height = 16;
    report.pageHeader.addText({0, 0, 140, 8}, QStringLiteral("LEAVE DETAIL"), bold.withSize(14));
    report.pageHeader.addText({0, 9, 140, 6}, [name = companyName()](const Values &) { return name; }).clip =
        true;
    report.pageHeader.addText({140, 9, 50, 6}, QStringLiteral("Page : [page#]"), {}, HAlign::Right);

    // The 14 mm hold the employee's line, from 2 to 8 mm, and the column headings under it, from
    // 8.5 to 13.5.
    DataBand &employeesBand = report.addData(QStringLiteral("Employees"), 14);
    employeesBand.band.keepTogether = true;
    employeesBand.band
        .addText(
            {0, 2, 120, 6},
            [](const Values &v) {
                return v.value(QStringLiteral("Nommer")).toString() + QStringLiteral("  ") +
                       v.value(QStringLiteral("Naam")).toString();
            },
            bold.withSize(11))
        .clip = true;
    employeesBand.band.addText({120, 2, 40, 6}, QStringLiteral("Available Leave :"), bold);
    employeesBand.band.addText(
        {160, 2, 30, 6},
        [](const Values &v) {
            return platform::report::formatValue(v.value(QStringLiteral("Beskikb")), ValueFormat::number(2),
                                                 v.regional());
        },
        bold, HAlign::Right);
    // Never becomes part of the report: columns() needs a band for its headings, and the loop
    // below copies them from here into the employee band.
    Band heading;
    DataBand &detail = employeesBand.addDetail(QStringLiteral("Rows"), 5);
    // Joins the two sources on the employee number; without the link an employee's own leave rows
    // could not be told from those of the others.
    detail.link = {{QStringLiteral("Nommer"), QStringLiteral("Nommer")}};
    const QList<Column> cols = {{"Begin Date", "BDatum", 0, 22},
                                {"End Date", "EDatum", 23, 22},
                                {"Increment", "Inkrement", 46, 18},
                                {"PL", "BV", 65, 14},
                                {"UL", "OV", 80, 14},
                                {"SL", "SV", 95, 14},
                                {"CL", "MV", 110, 14},
                                {"AWOL", "ASV", 125, 14},
                                {"Reason", "VerlofRede", 141, 49}};
    columns(heading, detail.band, cols);
    // The heading row under the employee's line.
    for (std::size_t i = 0; i < heading.texts.size(); ++i) {
        platform::report::TextObject t = heading.texts[i];
        // Only the top changes, so each heading keeps the left edge and width of its column and
        // stands over the values.
        t.rect.moveTop(8.5);
        employeesBand.band.addText(t.rect, t.text, t.font, t.hAlign).clip = true;
    }

    // The shared footer has room for one line only. Here the explanation of the abbreviations runs
    // from 2 to 7 mm and the print time from 8 to 13.
    report.pageFooter.height = 14;
    report.pageFooter.addLine({0, 1}, {190, 1});
    report.pageFooter
        .addText({0, 2, 190, 5},
                 QStringLiteral("PL = Paid Leave ; UL = Unpaid Leave ; SL = Sick Leave ; CL = "
                                "Compassionate Leave ; AWOL = Absence without Leave"))
        .wordWrap = true;
    report.pageFooter.addText({0, 8, 190, 5}, QStringLiteral("Printed : [date], [time]"));

    platform::report::Sources sources;
    sources.add(QStringLiteral("Employees"), people).add(QStringLiteral("Rows"), rows);
    showReport(this, "FR_LeaveDet", report, sources, reportTime());
}

// Prints a form for the master's current employee: one row with name, department and leave
// balance, and below them frames to be filled in by hand. With no employee to print for, it ends
// without opening a preview.
void TFormVerlof::PrintApplicationClick()
{
    platform::ui::handleErrors([&] {
        platform::db::Dataset &master = Formdata->Table12;
        if (!master.active() || master.isEmpty())
            return;
        MemoryRowSource one({QStringLiteral("Nommer"), QStringLiteral("Naam"), QStringLiteral("Departement"),
                             QStringLiteral("Verlofbal")});
        one.append({master.fieldByName(QStringLiteral("Nommer")).value(),
                    master.fieldByName(QStringLiteral("Van & voorletters")).asString(),
                    master.fieldByName(QStringLiteral("Departement")).asString(),
                    master.fieldByName(QStringLiteral("Verlofbal")).asFloat()});

        Report report;
        report.title = QStringLiteral("LEAVE APPLICATION");
        const Font bold = Font{}.withBold();
        report.reportTitle.height = 20;
        report.reportTitle
            .addText(
                {0, 0, 190, 7}, [name = companyName()](const Values &) { return name; }, bold.withSize(12))
            .clip = true;
        report.reportTitle.addText({0, 9, 190, 8}, QStringLiteral("LEAVE APPLICATION"), bold.withSize(14));

        // The single row gives a single band. Its 200 mm cover the lowest frame, which ends at 166
        // + 5 + 16 = 187.
        DataBand &band = report.addData(QStringLiteral("Employee"), 200);
        Band &b = band.band;
        b.addText(
             {0, 0, 190, 6},
             [](const Values &v) {
                 return v.value(QStringLiteral("Nommer")).toString() + QStringLiteral("  ") +
                        v.value(QStringLiteral("Naam")).toString();
             },
             bold)
            .clip = true;
        b.addText({0, 8, 30, 6}, QStringLiteral("Department :"));
        b.addText({30, 8, 160, 6}, [](const Values &v) {
             return v.value(QStringLiteral("Departement")).toString();
         }).clip = true;
        b.addText({0, 15, 150, 6},
                  QStringLiteral("Available leave (current period included as if full time worked) :"));
        b.addText(
            {150, 15, 40, 6},
            [](const Values &v) {
                return platform::report::formatValue(v.value(QStringLiteral("Verlofbal")),
                                                     ValueFormat::number(2), v.regional());
            },
            bold, HAlign::Right);
        // Boxes to fill in by hand: caption above, an empty frame below.
        const auto box = [&b](double x, double y, double w, double h, const char *caption) {
            b.addText({x, y, w, 5}, text(caption));
            b.addRect({x, y + 5, w, h});
        };
        box(0, 25, 60, 8, "Begin Date");
        box(65, 25, 60, 8, "End Date");
        box(0, 40, 190, 16, "Reason for leave");
        b.addText({0, 60, 60, 5}, QStringLiteral("Classification"), bold);
        // The five tick boxes stand 7 mm apart at 66, 73, 80, 87 and 94; the last ends at 99,
        // clear of the signature box at 104. A sixth would end at 106 and run into it.
        double y = 66;
        for (const char *kind :
             {"Unpaid leave", "Paid leave", "Sick leave", "Humanity leave", "Absent without leave"}) {
            b.addRect({0, y, 5, 5});
            b.addText({8, y, 80, 5}, text(kind));
            y += 7;
        }
        box(0, 104, 90, 10, "Signature");
        box(100, 104, 90, 10, "Approved");
        box(0, 121, 90, 8, "Name in block letters");
        box(100, 121, 90, 10, "Signature");
        box(0, 136, 90, 8, "Date");
        box(100, 136, 90, 8, "Date approved");
        box(0, 151, 90, 8, "Date requested");
        box(100, 151, 90, 8, "Alternate date");
        box(0, 166, 190, 16, "Rejection reason");
        footer(report, QStringLiteral("Printed : [date], [time]"));

        platform::report::Sources sources;
        sources.add(QStringLiteral("Employee"), one);
        showReport(this, "FR_LeaveAppl", report, sources, reportTime());
    });
}
