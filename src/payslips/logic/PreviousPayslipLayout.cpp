/*
 * Builds the payslip reports for a previous period entirely in code: each layout places texts,
 * lines and boxes in millimetres on one data band that repeats per posted record. The texts mostly
 * hold placeholders such as [source."field"], which are resolved by source name when the report
 * runs. previousPayslipLayout turns a layout name into a finished report, and
 * PreviousPayslipSources registers the datasets under the names that the placeholders use, so a
 * source renamed or added on one side must change on the other. Three of the compact layouts share
 * one builder, the two-per-page layout reuses its content with other columns, and the full-page
 * layout is drawn separately.
 */
#include "payslips/logic/PayslipOptions.h"
#include "payslips/logic/PreviousPayslips.h"
#include "payslips/logic/ReportPayslips.h"

#include "data/logic/Unitdata.h"

#include "platform/report/Formats.h"

namespace payslips {

using namespace platform::report;

namespace {

const Font kText;                                     // Arial 10
const Font kBold = Font().withBold();                 // labels
const Font kHeading = Font().withSize(12).withBold(); // title line and totals
// At 16 points a line is about 5.6 mm high, so this font needs the 8 or 9 mm cells it is given; in
// a 4.5 or 5 mm cell the clipping in text() would cut it.
const Font kLarge = Font().withSize(16).withBold();

// Both arguments go into one arg() call, so they are replaced in a single pass and a "%" inside a
// field name could not be taken for a place marker.
QString posted(const QString &field)
{
    return QStringLiteral("[%1.\"%2\"]").arg(source::PaySheet, field);
}
QString company(const QString &field)
{
    return QStringLiteral("[%1.\"%2\"]").arg(source::Company, field);
}
// The quotes around the field are needed here: names such as "ID nommer" and "Belasting nr"
// contain spaces.
QString employee(const QString &field)
{
    return QStringLiteral("[%1.\"%2\"]").arg(source::Employee, field);
}
// Reads the one-row source that PreviousPayslipSources fills with the begin and end date, not a
// field of the pay sheet. Only BPerDatum and EPerDatum exist there.
QString period(const QString &field)
{
    return QStringLiteral("[%1.\"%2\"]").arg(kPrevPeriodSource, field);
}
QString mark(int line)
{
    return QStringLiteral("[%1.\"Label%2\"]").arg(source::PrevMarks).arg(17 + line);
}

TextObject &text(Band &band, double x, double y, double w, double h, const QString &content,
                 const Font &font = kText, HAlign align = HAlign::Left)
{
    // Clipping keeps a long name or description inside its own rectangle instead of running over
    // the neighbouring column. The object is returned so that a caller can set its format at once,
    // in the same statement.
    TextObject &t = band.addText(QRectF(x, y, w, h), content, font, align);
    t.clip = true;
    return t;
}

// The compact payslip: FR_PrevPayslip1, FR_PrevPayslip2 and FR_PrevPayslip4 over "FRDS_Table16",
// 106 mm high, with quantities, balances and the envelope message; FR_PrevPayslip3 (twoOnA4) over
// "FRDS_Table3", about 135 mm high, with rates, the average tariff and neither balances nor message.
void compactContent(Band &b, bool twoOnA4)
{
    const Font small = Font().withSize(9);
    const Font smallBold = small.withBold();
    const double row = 4.5;
    // The source chosen here must be the one the caller gave to addData: compactReport uses
    // source::PaySheet with false, FR_PrevPayslip3 uses kPostedSource with true. Otherwise the
    // fields would not belong to the records the band steps through.
    const auto field = [twoOnA4](const QString &name) {
        return QStringLiteral("[%1.\"%2\"]").arg(twoOnA4 ? kPostedSource : source::PaySheet, name);
    };
    // y is the top of the current line, and each block moves it down by its own height. Both
    // variants add up to 9 + 5.5 + 6 + 4.5 + 45 + 1 + 15 + 5 + 5 = 96, and the last line of 5 ends
    // at 101 mm. An added block pushes down all that follows and must still fit the lowest band,
    // which is 128 mm.
    double y = 0;
    text(b, 0, y, 50, 8, QStringLiteral("PAYSHEET"), kLarge);
    text(b, 52, y, 138, 8, company(QStringLiteral("FirmaNaam")), kLarge);
    y += 9;
    text(b, 0, y, 16, 5, field(QStringLiteral("Nommer")), kBold);
    text(b, 18, y, 90, 5, field(QStringLiteral("Naam")), kBold);
    text(b, 110, y, 80, 5, employee(QStringLiteral("Posbenaming")), kText, HAlign::Right);
    y += 5.5;
    text(b, 0, y, 26, 5, QStringLiteral("Period: From"), kBold);
    text(b, 26, y, 22, 5, period(QStringLiteral("BPerDatum")));
    text(b, 49, y, 8, 5, QStringLiteral("To"), kBold);
    text(b, 57, y, 22, 5, period(QStringLiteral("EPerDatum")));
    text(b, 82, y, 16, 5, QStringLiteral("ID No:"), kBold);
    text(b, 98, y, 36, 5, employee(QStringLiteral("ID nommer")));
    text(b, 136, y, 18, 5, QStringLiteral("Tax No:"), kBold);
    text(b, 154, y, 36, 5, employee(QStringLiteral("Belasting nr")));
    y += 6;

    // content is a plain function pointer, so the lambdas stored in it may capture nothing. That
    // is why they return bare field names, and field(), which captures twoOnA4, is applied only
    // when the cell is drawn.
    struct Column
    {
        double x, w;
        const char *heading;
        HAlign align;
        QString (*content)(int line); // the posted field of line k; none: the mark
    };
    const auto beskr = [](int k) { return QStringLiteral("Beskr%1").arg(k); };
    const auto tarief = [](int k) { return QStringLiteral("Tarief%1").arg(k); };
    const auto hoev = [](int k) { return QStringLiteral("Hoev%1").arg(k); };
    const auto bedr = [](int k) { return QStringLiteral("Bedr%1").arg(k); };
    const auto bedrag = [](int k) { return QStringLiteral("Bedrag%1").arg(k); };
    // The same heading can stand over different fields: AMOUNT on the earnings side shows Hoev in
    // the two-per-page layout but Tarief in the others. The narrow mark column is headed "N" or
    // "C", the same letters that previousPayslipType returns for these layouts. Both sets end at
    // 190 mm (166 + 24 and 168 + 22), the full width of the ruled lines.
    const QList<Column> columns = twoOnA4
                                      ? QList<Column>{{0, 44, "EARNINGS", HAlign::Left, beskr},
                                                      {44, 22, "AMOUNT", HAlign::Right, hoev},
                                                      {66, 22, "RATE", HAlign::Right, tarief},
                                                      {88, 24, "SUB-TOT", HAlign::Right, bedr},
                                                      {112, 6, "N", HAlign::Center, nullptr},
                                                      {120, 46, "DEDUCTIONS", HAlign::Left, deductionField},
                                                      {166, 24, "AMOUNT", HAlign::Right, bedrag}}
                                      : QList<Column>{{0, 38, "EARNINGS", HAlign::Left, beskr},
                                                      {38, 20, "AMOUNT", HAlign::Right, tarief},
                                                      {58, 20, "QUANTITY", HAlign::Right, hoev},
                                                      {78, 20, "SUB-TOT", HAlign::Right, bedr},
                                                      {98, 6, "C", HAlign::Center, nullptr},
                                                      {106, 38, "DEDUCTIONS", HAlign::Left, deductionField},
                                                      {144, 22, "AMOUNT", HAlign::Right, bedrag},
                                                      {168, 22, "BALANCE", HAlign::Right, balanceField}};
    b.addLine(QPointF(0, y), QPointF(190, y));
    for (const Column &c : columns)
        text(b, c.x, y, c.w, row, QString::fromLatin1(c.heading), smallBold, c.align);
    y += row;
    b.addLine(QPointF(0, y), QPointF(190, y));
    // Earnings line k and deduction line k share a row although they are unrelated. Ten rows of
    // 4.5 mm take 45 mm, whether or not the lines are filled.
    for (int k = 1; k <= 10; ++k) {
        // A column without a content function prints the mark. mark() already returns a complete
        // placeholder on the marks source, so it must not be wrapped in field() as well.
        for (const Column &c : columns)
            text(b, c.x, y, c.w, row, c.content ? field(c.content(k)) : mark(k), small, c.align);
        y += row;
    }
    b.addLine(QPointF(0, y), QPointF(190, y));
    y += 1;

    // Label and value pairs in three columns of 64 mm.
    const auto pair = [&b](int column, double top, const QString &label,
                           const QString &value) -> TextObject & {
        // Column 2 starts at 128, its value at 168, and with 22 mm the value ends at 190, flush
        // with the table. A fourth column would fall outside the page width.
        const double x = column * 64;
        text(b, x, top, 40, 5, label, kBold);
        return text(b, x + 40, top, 22, 5, value, kText, column == 0 ? HAlign::Left : HAlign::Right);
    };
    // Both branches move y down by 15 mm in total, so the footer starts at the same height, 86 mm,
    // in either layout. A line added to one branch shifts the footer of that layout only.
    if (twoOnA4) {
        pair(0, y, QStringLiteral("Available leave:"), field(QStringLiteral("Verlofbal")));
        pair(1, y, QStringLiteral("GROSS INCOME"), field(QStringLiteral("TotVerd")));
        pair(2, y, QStringLiteral("TOTAL DEDUCTIONS"), field(QStringLiteral("TotAft")));
        y += 5;
        pair(0, y, QStringLiteral("Hours Worked:"), field(QStringLiteral("UreGewerk")));
        pair(2, y, QStringLiteral("CALCULATE NET"), field(QStringLiteral("Netto")));
        y += 5;
        // This value gets its format explicitly through the reference that pair() returns, before
        // printAmountsAsMoney goes over the whole report.
        pair(0, y, QStringLiteral("Avg Total"), field(QStringLiteral("FinalTariff"))).format =
            ValueFormat::money(2);
        pair(2, y, QStringLiteral("NET ROUNDED"), field(QStringLiteral("NKleing")));
        y += 5;
        pair(0, y, QStringLiteral("CASH EARNINGS"), field(QStringLiteral("Kontver")));
    } else {
        pair(0, y, QStringLiteral("Hours Worked:"), field(QStringLiteral("UreGewerk")));
        pair(1, y, QStringLiteral("GROSS INCOME"), field(QStringLiteral("TotVerd")));
        pair(2, y, QStringLiteral("TOTAL DEDUCTIONS"), field(QStringLiteral("TotAft")));
        y += 5;
        pair(0, y, QStringLiteral("Available leave:"), field(QStringLiteral("Verlofbal")));
        pair(1, y, QStringLiteral("CASH EARNINGS"), field(QStringLiteral("Kontver")));
        pair(2, y, QStringLiteral("CALCULATE NET"), field(QStringLiteral("Netto")));
        y += 5;
        pair(2, y, QStringLiteral("NET ROUNDED"), field(QStringLiteral("NKleing")));
        y += 5;
        // The message is 140 mm wide and y is not advanced after it, because the date and time go
        // on the same line from x = 140.
        text(b, 0, y, 140, 5, field(QStringLiteral("Koevert_boodskap")));
    }
    // These placeholders have no source name, so they do not depend on the datasets registered in
    // PreviousPayslipSources.
    text(b, 140, y, 50, 5, QStringLiteral("[Date] [Time]"), kText, HAlign::Right);
    y += 5;
    text(b, 0, y, 24, 5, QStringLiteral("UIF Number:"), kBold);
    text(b, 24, y, 40, 5, company(QStringLiteral("WVFNommer")));
    text(b, 66, y, 16, 5, QStringLiteral("Contact:"), kBold);
    text(b, 82, y, 60, 5, company(QStringLiteral("Vraesteller")));
    text(b, 144, y, 10, 5, QStringLiteral("Tel:"), kBold);
    text(b, 154, y, 36, 5, company(QStringLiteral("Telefoon")));
    y += 5;
    text(b, 0, y, 18, 5, QStringLiteral("Address:"), kBold);
    text(b, 18, y, 62, 5, company(QStringLiteral("Adreslyn1")));
    text(b, 82, y, 62, 5, company(QStringLiteral("Adreslyn2")));
    text(b, 144, y, 20, 5, QStringLiteral("Postcode:"), kBold);
    text(b, 164, y, 26, 5, company(QStringLiteral("Poskode")));
}

// The band runs over source::PaySheet, which is why the content is built with false. The money
// formatting comes last because it is applied to the report as a whole, after its texts have been
// added.
Report compactReport(const QString &title, const PageSetup &page, double bandHeight)
{
    Report r;
    r.title = title;
    r.page = page;
    DataBand &d = r.addData(source::PaySheet, bandHeight);
    compactContent(d.band, false);
    printAmountsAsMoney(r);
    return r;
}

} // namespace

// Printable area of A4 upright with 10 mm margins: 297 - 20 = 277 mm high and 210 - 20 = 190 mm
// wide. A band of 277 fills the page, so each employee gets a sheet of his own although the
// content ends at 101 mm.
Report FR_PrevPayslip1()
{
    return compactReport(QStringLiteral("Previous period payslips - A4 Loonstaat"),
                         PageSetup::a4(QPageLayout::Portrait, 10), 277);
}

// Differs from FR_PrevPayslip1 in its title only; page, band height and content are the same.
Report FR_PrevPayslip2()
{
    return compactReport(QStringLiteral("Previous period payslips - A4 Loonkoevert"),
                         PageSetup::a4(QPageLayout::Portrait, 10), 277);
}

// A5 on its side leaves 148 - 20 = 128 mm, which the band fills, so there is one payslip per
// sheet. The width is again 190 mm, so the same column positions fit.
Report FR_PrevPayslip4()
{
    return compactReport(QStringLiteral("Previous period payslips - A5"),
                         PageSetup::a5(QPageLayout::Landscape, 10), 128);
}

// Two bands of 135 mm take 270 of the 277 mm available, which puts two employees on one sheet.
// Above 138.5 mm the second would no longer fit on the page.
Report FR_PrevPayslip3()
{
    Report r;
    r.title = QStringLiteral("Previous period payslips - 2Koeverte op A4");
    r.page = PageSetup::a4(QPageLayout::Portrait, 10);
    DataBand &d = r.addData(kPostedSource, 135);
    compactContent(d.band, true);
    printAmountsAsMoney(r);
    return r;
}

Report FR_PrevPayslip()
{
    Report r;
    r.title = QStringLiteral("Previous period payslips - A4 Betaalstaat");
    r.page = PageSetup::a4(QPageLayout::Portrait, 10);
    // The content below ends at 265 mm, so it fits this band, and the band fits the 277 mm page.
    // There are only 3 mm left before a further line would pass the end of the band.
    DataBand &d = r.addData(source::PaySheet, 268);
    Band &b = d.band;
    const double W = 190;
    const double row = 4.5;
    double y = 0;

    b.addRect(QRectF(0, y, W, 8));
    text(b, 2, y + 1, 36, 6, QStringLiteral("PAYSHEET"), kHeading);
    text(b, 40, y + 1, 82, 6, posted(QStringLiteral("Naam")), kHeading);
    text(b, 124, y + 1, 30, 6, posted(QStringLiteral("Nommer")), kHeading, HAlign::Right);
    text(b, 156, y + 1, 32, 6, posted(QStringLiteral("Alfanommer")), kHeading);
    y += 9;

    b.addRect(QRectF(0, y, W, 31));
    text(b, 2, y + 1, 186, 6, company(QStringLiteral("FirmaNaam")), kHeading);
    // A second cursor for the lines inside the box, so that y stays at its top edge. Five lines of
    // 4.5 mm from 7.5 end at 30, just inside the 31 mm box.
    double ly = y + 7.5;
    text(b, 2, ly, 120, row, company(QStringLiteral("Adreslyn2")));
    ly += row;
    text(b, 2, ly, 120, row, company(QStringLiteral("Adreslyn1")));
    text(b, 124, ly, 64, row, posted(QStringLiteral("Werkspan")), kBold);
    ly += row;
    text(b, 2, ly, 120, row, company(QStringLiteral("Adreslyn3")));
    text(b, 124, ly, 24, row, QStringLiteral("Postcode :"), kBold);
    text(b, 148, ly, 40, row, company(QStringLiteral("Poskode")));
    ly += row;
    text(b, 2, ly, 38, row, QStringLiteral("Personnel Manager:"), kBold);
    text(b, 40, ly, 82, row, company(QStringLiteral("Vraesteller")));
    text(b, 124, ly, 24, row, QStringLiteral("Tel:"), kBold);
    text(b, 148, ly, 40, row, company(QStringLiteral("Telefoon")));
    ly += row;
    text(b, 2, ly, 38, row, QStringLiteral("UIF Number:"), kBold);
    text(b, 40, ly, 82, row, company(QStringLiteral("WVFNommer")));
    y += 33;

    b.addRect(QRectF(0, y, W, 30));
    text(b, 0, y + 2, W, 9, QStringLiteral("Attach Here"), kLarge, HAlign::Center);
    y += 32;

    // Each row holds label, value, label, value and a fifth cell. The fifth cells form a block of
    // their own read downwards: the heading PAYMENT METHOD, then three values without labels. That
    // is why only row 0 prints its last cell in bold.
    const QString rows[4][5] = {
        {QStringLiteral("Job title:"), employee(QStringLiteral("Posbenaming")), QStringLiteral("Tax no:"),
         employee(QStringLiteral("Belasting nr")), QStringLiteral("PAYMENT METHOD")},
        {QStringLiteral("Period from:"), period(QStringLiteral("BPerDatum")), QStringLiteral("ID no :"),
         employee(QStringLiteral("ID nommer")), posted(QStringLiteral("Betaalmetode"))},
        {QStringLiteral("to:"), period(QStringLiteral("EPerDatum")), QStringLiteral("Available leave:"),
         posted(QStringLiteral("Verlofbal")), employee(QStringLiteral("Taknommer"))},
        {QStringLiteral("Hours Worked:"), posted(QStringLiteral("UreGewerk")),
         QStringLiteral("Date of submission:"), employee(QStringLiteral("Datum indiens")),
         employee(QStringLiteral("Bankrekeningnr"))},
    };
    for (int i = 0; i < 4; ++i) {
        const auto &line = rows[i];
        text(b, 0, y, 28, row, line[0], kBold);
        text(b, 28, y, 36, row, line[1]);
        text(b, 66, y, 36, row, line[2], kBold);
        text(b, 102, y, 42, row, line[3]);
        text(b, 146, y, 44, row, line[4], i == 0 ? kBold : kText);
        y += row;
    }
    y += 2;

    text(b, 0, y, 70, 6, QStringLiteral("EARNINGS"), kHeading);
    text(b, 72, y, 26, 6, QStringLiteral("AMOUNT"), kHeading, HAlign::Right);
    text(b, 100, y, 30, 6, QStringLiteral("TARIFF"), kHeading, HAlign::Right);
    text(b, 132, y, 34, 6, QStringLiteral("SUB-TOT"), kHeading, HAlign::Right);
    text(b, 168, y, 20, 6, QStringLiteral("C"), kHeading, HAlign::Center);
    y += 6;
    // Here the ten earnings lines have the full width to themselves and the deductions follow in a
    // second table, unlike the compact payslip. Hoev has its two-decimal money format set by hand,
    // as BelasbareBedr has below.
    for (int k = 1; k <= 10; ++k) {
        text(b, 0, y, 70, row, posted(QStringLiteral("Beskr%1").arg(k)));
        text(b, 72, y, 26, row, posted(QStringLiteral("Hoev%1").arg(k)), kText, HAlign::Right).format =
            ValueFormat::money(2);
        text(b, 100, y, 30, row, posted(QStringLiteral("Tarief%1").arg(k)), kText, HAlign::Right);
        text(b, 132, y, 34, row, posted(QStringLiteral("Bedr%1").arg(k)), kText, HAlign::Right);
        text(b, 168, y, 20, row, mark(k), kText, HAlign::Center);
        y += row;
    }
    y += 1;
    text(b, 0, y, 62, 6, QStringLiteral("TAXABLE AMOUNTS"), kHeading);
    text(b, 62, y, 34, 6, posted(QStringLiteral("BelasbareBedr")), kHeading, HAlign::Right).format =
        ValueFormat::money(2);
    // TotVerd and Kontver are the fields that the compact payslip labels GROSS INCOME and CASH
    // EARNINGS. Only the captions differ, so a change to either field shows in all the layouts.
    text(b, 100, y, 50, 6, QStringLiteral("TOTAL PACKAGE"), kHeading);
    text(b, 150, y, 38, 6, posted(QStringLiteral("TotVerd")), kHeading, HAlign::Right);
    y += 6;
    text(b, 0, y, 110, 6, QStringLiteral("AMOUNT PAYABLE FOR DEDUCTIONS"), kHeading);
    text(b, 150, y, 38, 6, posted(QStringLiteral("Kontver")), kHeading, HAlign::Right);
    y += 7;

    text(b, 0, y, 90, 6, QStringLiteral("DEDUCTIONS"), kHeading);
    text(b, 92, y, 40, 6, QStringLiteral("AMOUNT"), kHeading, HAlign::Right);
    text(b, 136, y, 40, 6, QStringLiteral("BALANCE"), kHeading, HAlign::Right);
    y += 6;
    // deductionField and balanceField turn the line number into a field name, and the compact
    // payslip uses them too, so both keep the same order of deductions.
    for (int k = 1; k <= 10; ++k) {
        text(b, 0, y, 90, row, posted(deductionField(k)));
        text(b, 92, y, 40, row, posted(QStringLiteral("Bedrag%1").arg(k)), kText, HAlign::Right);
        text(b, 136, y, 40, row, posted(balanceField(k)), kText, HAlign::Right);
        y += row;
    }
    y += 1;
    // Caption and bare field name; posted() adds the source when the row is drawn. NKleing is the
    // amount the compact payslip calls NET ROUNDED, and the receipt part below prints it again.
    const QString totals[3][2] = {{QStringLiteral("TOTAL DEDUCTIONS"), QStringLiteral("TotAft")},
                                  {QStringLiteral("CALCULATE NET"), QStringLiteral("Netto")},
                                  {QStringLiteral("NET PAYABLE"), QStringLiteral("NKleing")}};
    for (const auto &t : totals) {
        text(b, 0, y, 90, 6, t[0], kHeading);
        text(b, 92, y, 40, 6, posted(t[1]), kHeading, HAlign::Right);
        y += 6;
    }
    text(b, 0, y, W, 5, posted(QStringLiteral("Koevert_boodskap")));
    y += 7;

    b.addLine(QPointF(0, y), QPointF(W, y));
    y += 1;
    text(b, 0, y, W, 6, QStringLiteral("ACKNOWLEDGEMENT OF RECEIPT"), kHeading, HAlign::Center);
    y += 6;
    text(b, 0, y, 24, 6, posted(QStringLiteral("Nommer")), kHeading);
    text(b, 26, y, 110, 6, posted(QStringLiteral("Naam")), kHeading);
    text(b, 140, y, 48, 6, posted(QStringLiteral("NKleing")), kHeading, HAlign::Right);
    y += 8;
    text(b, 0, y, 70, 6, QStringLiteral("Date: [Date]"), kBold);
    // Drawn 5 mm below the top of the 6 mm text line, so that it runs near the foot of the word
    // SIGNATURE beside it.
    b.addLine(QPointF(100, y + 5), QPointF(164, y + 5));
    text(b, 166, y, 24, 6, QStringLiteral("SIGNATURE"), kBold);
    y += 8;
    text(b, 0, y, W, 6, QStringLiteral("APPROVAL: IMMEDIATE HEAD"), kBold);
    printAmountsAsMoney(r);
    return r;
}

// The names must match, including case, those that previousPayslipType returns. Any other name
// gives the A5 layout without an error, the same fallback that previousPayslipType has.
Report previousPayslipLayout(const QString &layout)
{
    if (layout == QLatin1String("FR_PrevPayslip"))
        return FR_PrevPayslip();
    if (layout == QLatin1String("FR_PrevPayslip1"))
        return FR_PrevPayslip1();
    if (layout == QLatin1String("FR_PrevPayslip2"))
        return FR_PrevPayslip2();
    if (layout == QLatin1String("FR_PrevPayslip3"))
        return FR_PrevPayslip3();
    return FR_PrevPayslip4();
}

// dm.Table3 is bound twice, as source::PaySheet and as kPostedSource, so one set of sources serves
// every layout, whichever of the two names its band uses.
PreviousPayslipSources::PreviousPayslipSources(TFormdata &dm, PayslipDatasets &datasets,
                                               const PeriodDates &dates)
    : m_posted(dm.Table3), m_postedDirect(dm.Table3), m_company(dm.Tablemagt), m_employee(dm.Table12),
      m_marks(datasets.CDS_PrevPayslip), m_period({QStringLiteral("BPerDatum"), QStringLiteral("EPerDatum")})
{
    // The values go in the order of the columns declared above: BPerDatum takes the begin date,
    // EPerDatum the end date. This single row serves all employees of the printout.
    m_period.append({dates.begin, dates.end});
    m_sources.add(source::PaySheet, m_posted)
        .add(kPostedSource, m_postedDirect)
        .add(source::Company, m_company)
        .add(source::Employee, m_employee)
        .add(source::PrevMarks, m_marks)
        .add(kPrevPeriodSource, m_period);
}

} // namespace payslips
