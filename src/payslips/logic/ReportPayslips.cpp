/*
 * Builds four payslip layouts as report definitions and binds the datasets they read. Nothing is
 * looked up while a layout is built: bands hold positions in millimetres, placeholders such as
 * [source."field"] and predicates that are evaluated against the current records at print time.
 * The two A4 layouts share a4Content, the two-per-page layout places its own texts, and the
 * dot-matrix layout prints lines composed by matrixLines on a character grid. PayslipSources
 * registers the datasets under the same source:: names the placeholders use, so both sides must
 * change together. In the three graphic layouts printAmountsAsMoney runs last, because it only
 * reaches texts already in the bands.
 */
#include "payslips/logic/ReportPayslips.h"

#include "payslips/logic/PayslipOptions.h"

#include "data/logic/Unitdata.h"

#include "platform/report/Formats.h"

#include <QRegularExpression>

namespace payslips {

using namespace platform::report;

QString balanceField(int line)
{
    return QStringLiteral("Bal%1").arg(line <= 2 ? line + 8 : line - 2);
}

QString deductionField(int line)
{
    return line == 8 ? QStringLiteral("Abeskr8") : QStringLiteral("ABeskr%1").arg(line);
}

namespace {

// Recognises an amount by the text of its placeholder, so a new amount field in a layout stays in
// the general format until its name is added to the pattern or it is given a format directly.
void amountsAsMoney(Band &band)
{
    // The anchors demand that the placeholder is the whole text: [FRDS_Table16."Tarief3"] matches,
    // while "DATE : [Date]" or a label does not. Quantities (Hoev1 and so on), UreGewerk and
    // Verlofbal are not in the list and keep the general format, as does FinalTariff unless the
    // layout formats it itself. The expression is static so that it is compiled once.
    static const QRegularExpression amount(QStringLiteral(
        R"re(^\[[^\]."]+\."(Tarief\d+|Bedr\d+|Bedrag\d+|Bal\d+|TotVerd|Kontver|TotAft|Netto|NKleing|BelasbareBedr)"\]$)re"));
    // Only texts still in the general format are changed, so a format set by the layout wins and a
    // second pass over the same band alters nothing.
    for (TextObject &t : band.texts)
        if (t.format.kind == ValueFormat::Kind::General && amount.match(t.text).hasMatch())
            t.format = ValueFormat::money(2);
}

// Covers everything that can hang from a data band, its group headers and footers included, and
// calls itself for detail bands, so nesting of any depth is reached.
void amountsAsMoney(DataBand &data)
{
    for (Band *b : {&data.band, &data.header, &data.footer})
        amountsAsMoney(*b);
    for (Group &g : data.groups) {
        amountsAsMoney(g.header);
        amountsAsMoney(g.footer);
    }
    for (DataBand &detail : data.details)
        amountsAsMoney(detail);
}

} // namespace

void printAmountsAsMoney(Report &report)
{
    // FR_A4Payslip1 puts its whole content in the report title, so the fixed bands have to be
    // visited as well as the data bands. The list holds pointers because the formats must change
    // in the report's own bands, not in copies.
    for (Band *b : {&report.reportTitle, &report.pageHeader, &report.columnHeader, &report.pageFooter,
                    &report.reportSummary})
        amountsAsMoney(*b);
    for (DataBand &data : report.data)
        amountsAsMoney(data);
}

namespace {

const Font kText;                                     // Arial 10
const Font kBold = Font().withBold();                 // Arial 10 bold
const Font kHeading = Font().withSize(12).withBold(); // headings and totals
const Font kLarge = Font().withSize(16).withBold();   // the two-per-page title line

// The source name and the field are filled in by one arg call, giving for example
// [FRDS_Table16."Naam"]. The field is quoted because some names hold a blank, such as "ID nommer"
// of the employee source, and the pattern in amountsAsMoney relies on this exact shape.
QString paySheet(const QString &field)
{
    return QStringLiteral("[%1.\"%2\"]").arg(source::PaySheet, field);
}
QString company(const QString &field)
{
    return QStringLiteral("[%1.\"%2\"]").arg(source::Company, field);
}
QString employee(const QString &field)
{
    return QStringLiteral("[%1.\"%2\"]").arg(source::Employee, field);
}

bool balanceChosen(const Values &v, int line)
{
    return v.value(source::Balances, QString::number(line)).toBool();
}

// Decides on the column heading, which is printed as soon as one of the ten lines shows its
// balance and left out when none does.
bool anyBalanceChosen(const Values &v)
{
    for (int line = 1; line <= 10; ++line)
        if (balanceChosen(v, line))
            return true;
    return false;
}

// A null value counts as not set. The callers negate the result, so without a value the parts
// governed by "Twee" and "Fier" are printed.
bool optionSet(const Values &v, const QString &field)
{
    return v.value(source::Options, field).toBool();
}

// Adds one text to the band and returns the stored object, so that a caller can still set its
// format or its print condition. Clipping is switched on for every text placed this way, which
// keeps a long name or address from running into the neighbouring column.
TextObject &text(Band &band, double x, double y, double w, double h, const QString &content,
                 const Font &font = kText, HAlign align = HAlign::Left)
{
    TextObject &t = band.addText(QRectF(x, y, w, h), content, font, align);
    t.clip = true;
    return t;
}

// One page of FR_A4Paysheet's content; `everyBalance` prints all ten balances and the heading.
void a4Content(Band &b, bool everyBalance)
{
    // The usable width: 210 mm of A4 less 10 mm on either side. The running y ends at 259 and the
    // last text is 6 mm high, so the content reaches 265 mm and must stay within the 268 mm both
    // callers reserve. Anything added here uses up the remaining 3 mm.
    const double W = 190;
    double y = 0;
    // Title line.
    b.addRect(QRectF(0, y, W, 8));
    text(b, 2, y + 1, 36, 6, QStringLiteral("PAYSHEET"), kHeading.withItalic());
    text(b, 40, y + 1, 82, 6, paySheet(QStringLiteral("Naam")), kHeading);
    text(b, 124, y + 1, 40, 6, paySheet(QStringLiteral("Alfanommer")), kHeading);
    text(b, 166, y + 1, 22, 6, paySheet(QStringLiteral("Nommer")), kHeading, HAlign::Right);
    y += 9;

    // Company block.
    b.addRect(QRectF(0, y, W, 31));
    text(b, 2, y + 1, 126, 6, company(QStringLiteral("FirmaNaam")), kHeading);
    text(b, 130, y + 1, 58, 6, paySheet(QStringLiteral("Werkspan")), kHeading, HAlign::Center);
    const double row = 4.5;
    // Five rows of 4.5 mm starting 7.5 mm down end at 30 mm, just inside the 31 mm frame drawn
    // above. A sixth row would need a taller frame and a larger step after the block.
    double ly = y + 7.5;
    text(b, 2, ly, 120, row, company(QStringLiteral("Adreslyn2")));
    ly += row;
    text(b, 2, ly, 120, row, company(QStringLiteral("Adreslyn1")));
    ly += row;
    text(b, 2, ly, 120, row, company(QStringLiteral("Adreslyn3")));
    text(b, 124, ly, 26, row, QStringLiteral("Postal code :"));
    text(b, 150, ly, 38, row, company(QStringLiteral("Poskode")));
    ly += row;
    text(b, 2, ly, 36, row, QStringLiteral("Personnel Manager :"));
    text(b, 38, ly, 84, row, company(QStringLiteral("Vraesteller")));
    text(b, 124, ly, 26, row, QStringLiteral("Tel :"));
    text(b, 150, ly, 38, row, company(QStringLiteral("Telefoon")));
    ly += row;
    text(b, 2, ly, 36, row, QStringLiteral("UIF Number"));
    text(b, 38, ly, 84, row, company(QStringLiteral("WVFNommer")));
    y += 33;

    // The area to affix to.
    b.addRect(QRectF(0, y, W, 30));
    text(b, 0, y + 2, W, 9, QStringLiteral("AFFIX HERE"), Font().withSize(18), HAlign::Center);
    y += 32;

    // Job, period and pay method.
    const QString rows[4][5] = {
        {QStringLiteral("Job description :"), employee(QStringLiteral("Posbenaming")),
         QStringLiteral("Tax no :"), employee(QStringLiteral("Belasting nr")), QStringLiteral("PAY METHOD")},
        {QStringLiteral("Pay period from :"), company(QStringLiteral("BPerDatum")),
         QStringLiteral("ID Number :"), employee(QStringLiteral("ID nommer")),
         paySheet(QStringLiteral("Betaalmetode"))},
        {QStringLiteral("to :"), company(QStringLiteral("EPerDatum")), QStringLiteral("Available leave :"),
         paySheet(QStringLiteral("Verlofbal")), employee(QStringLiteral("Taknommer"))},
        {QStringLiteral("Hours worked :"), paySheet(QStringLiteral("UreGewerk")),
         QStringLiteral("Enrolment date :"), employee(QStringLiteral("Datum indiens")),
         employee(QStringLiteral("Bankrekeningnr"))},
    };
    // Each entry is one printed row of five cells. The fifth column reads downwards as a block of
    // its own: the heading PAY METHOD, then Betaalmetode, Taknommer and Bankrekeningnr,
    // independent of the labels to its left.
    for (const auto &r : rows) {
        text(b, 0, y, 32, row, r[0]);
        text(b, 32, y, 36, row, r[1]);
        text(b, 70, y, 30, row, r[2]);
        text(b, 100, y, 44, row, r[3]);
        text(b, 146, y, 44, row, r[4]);
        y += row;
    }
    y += 2;

    // Earnings.
    text(b, 0, y, 70, 6, QStringLiteral("EARNINGS"), kHeading);
    text(b, 72, y, 26, 6, QStringLiteral("AMOUNT"), kHeading, HAlign::Right);
    text(b, 100, y, 30, 6, QStringLiteral("TARIFF"), kHeading, HAlign::Right);
    text(b, 132, y, 34, 6, QStringLiteral("TOT-SUB"), kHeading, HAlign::Right);
    text(b, 168, y, 20, 6, QStringLiteral("N"), kHeading, HAlign::Center);
    y += 6;
    for (int k = 1; k <= 10; ++k) {
        text(b, 0, y, 70, row, paySheet(QStringLiteral("Beskr%1").arg(k)));
        text(b, 72, y, 26, row, paySheet(QStringLiteral("Hoev%1").arg(k)), kText, HAlign::Right);
        text(b, 100, y, 30, row, paySheet(QStringLiteral("Tarief%1").arg(k)), kText, HAlign::Right);
        text(b, 132, y, 34, row, paySheet(QStringLiteral("Bedr%1").arg(k)), kText, HAlign::Right);
        text(b, 168, y, 20, row, QStringLiteral("[%1.N%2]").arg(source::Marks).arg(k), kText, HAlign::Center);
        y += row;
    }
    y += 1;
    text(b, 0, y, 62, 6, QStringLiteral("TAXABLE AMOUNT"), kHeading);
    text(b, 62, y, 34, 6, paySheet(QStringLiteral("BelasbareBedr")), kHeading, HAlign::Right).format =
        ValueFormat::money(2);
    text(b, 100, y, 50, 6, QStringLiteral("TOTAL PACKAGE"), kHeading);
    text(b, 150, y, 38, 6, paySheet(QStringLiteral("TotVerd")), kHeading, HAlign::Right);
    y += 6;
    text(b, 0, y, 110, 6, QStringLiteral("AMOUNT PAYABLE BEFORE DEDUCTIONS"), kHeading);
    text(b, 150, y, 38, 6, paySheet(QStringLiteral("Kontver")), kHeading, HAlign::Right);
    y += 7;

    // Deductions.
    text(b, 0, y, 90, 6, QStringLiteral("DEDUCTIONS"), kHeading);
    text(b, 92, y, 40, 6, QStringLiteral("AMOUNT"), kHeading, HAlign::Right);
    TextObject &heading = text(b, 136, y, 40, 6, QStringLiteral("BALANCE"), kHeading, HAlign::Right);
    // Without a condition the heading is always printed, which is what the single-record page asks
    // for; otherwise it follows the balances chosen.
    if (!everyBalance)
        heading.printWhen = anyBalanceChosen;
    y += 6;
    for (int k = 1; k <= 10; ++k) {
        text(b, 0, y, 90, row, paySheet(deductionField(k)));
        text(b, 92, y, 40, row, paySheet(QStringLiteral("Bedrag%1").arg(k)), kText, HAlign::Right);
        TextObject &balance = text(b, 136, y, 40, row, paySheet(balanceField(k)), kText, HAlign::Right);
        // The line number is captured by value because the condition is evaluated at print time,
        // long after the loop variable is gone.
        if (!everyBalance)
            balance.printWhen = [k](const Values &v) { return balanceChosen(v, k); };
        y += row;
    }
    y += 1;
    const QString totals[3][2] = {{QStringLiteral("TOTAL DEDUCTIONS"), QStringLiteral("TotAft")},
                                  {QStringLiteral("NET CALCULATED"), QStringLiteral("Netto")},
                                  {QStringLiteral("NET PAYABLE"), QStringLiteral("NKleing")}};
    for (const auto &t : totals) {
        text(b, 0, y, 90, 6, t[0], kHeading);
        text(b, 92, y, 40, 6, paySheet(t[1]), kHeading, HAlign::Right);
        y += 6;
    }
    text(b, 0, y, W, 5, paySheet(QStringLiteral("Koevert_boodskap")));
    y += 7;

    // The receipt.
    b.addLine(QPointF(0, y), QPointF(W, y));
    y += 1;
    text(b, 0, y, W, 6, QStringLiteral("PROOF OF ACCEPTANCE"), kHeading, HAlign::Center);
    y += 6;
    // Number, name and net payable are repeated from the top of the page, so the receipt can be
    // read without the rest of the payslip.
    text(b, 0, y, 24, 6, paySheet(QStringLiteral("Nommer")), kHeading);
    text(b, 26, y, 110, 6, paySheet(QStringLiteral("Naam")), kHeading);
    text(b, 140, y, 48, 6, paySheet(QStringLiteral("NKleing")), kHeading, HAlign::Right);
    y += 8;
    text(b, 0, y, 70, 6, QStringLiteral("DATE : [Date]"), kText);
    b.addLine(QPointF(100, y + 5), QPointF(164, y + 5));
    text(b, 166, y, 24, 6, QStringLiteral("SIGNATURE"), kText);
    y += 8;
    text(b, 0, y, W, 6, QStringLiteral("CLEARED : IMMEDIATE HEAD"), kText);
}

} // namespace

Report FR_A4Paysheet()
{
    Report r;
    r.title = QStringLiteral("One payslip per page");
    r.page = PageSetup::a4(QPageLayout::Portrait, 10);
    // The band repeats for each pay-sheet record. At 268 mm only one fits in the 277 mm between
    // the margins, so every record gets a page of its own without an explicit page break.
    DataBand &d = r.addData(source::PaySheet, 268);
    a4Content(d.band, false);
    printAmountsAsMoney(r);
    return r;
}

Report FR_A4Payslip1()
{
    Report r;
    r.title = QStringLiteral("Payslip");
    r.page = PageSetup::a4(QPageLayout::Portrait, 10);
    // The content sits in the report title and no data band is added, so nothing steps through the
    // pay sheet and the placeholders read the record it stands on. The height has to be set by
    // hand here, where addData takes it as an argument.
    r.reportTitle.height = 268;
    a4Content(r.reportTitle, true);
    printAmountsAsMoney(r);
    return r;
}

Report FR_DoublePaysheet()
{
    Report r;
    r.title = QStringLiteral("Two payslips per page");
    r.page = PageSetup::a4(QPageLayout::Portrait, 10);
    // Half of 268 mm: two bands fill a page and a third no longer fits. The content ends at 106
    // mm, which leaves 28 mm free at the foot of each half.
    DataBand &d = r.addData(source::PaySheet, 134);
    Band &b = d.band;
    double y = 10; // the blank strip
    text(b, 0, y, 50, 8, QStringLiteral("PAYSHEET"), kLarge);
    text(b, 52, y, 138, 8, company(QStringLiteral("FirmaNaam")), kLarge);
    y += 9;
    const double row = 4.5;
    text(b, 0, y, 16, row, paySheet(QStringLiteral("Nommer")), kBold);
    text(b, 17, y, 70, row, paySheet(QStringLiteral("Naam")), kBold);
    // The net payable beside the name is left out when option "Twee" is set; the NET ROUNDED total
    // further down prints the same field regardless.
    text(b, 88, y, 32, row, paySheet(QStringLiteral("NKleing")), kBold, HAlign::Right).printWhen =
        [](const Values &v) { return !optionSet(v, QStringLiteral("Twee")); };
    text(b, 124, y, 66, row, employee(QStringLiteral("Posbenaming")), kText, HAlign::Right);
    y += row + 0.5;
    text(b, 0, y, 23, row, QStringLiteral("Period: From"), kBold);
    text(b, 23, y, 22, row, company(QStringLiteral("BPerDatum")));
    text(b, 46, y, 7, row, QStringLiteral("To"), kBold);
    text(b, 53, y, 22, row, company(QStringLiteral("EPerDatum")));
    text(b, 77, y, 14, row, QStringLiteral("ID No:"), kBold);
    text(b, 91, y, 36, row, employee(QStringLiteral("ID nommer")));
    text(b, 129, y, 16, row, QStringLiteral("Tax No:"), kBold);
    text(b, 145, y, 45, row, employee(QStringLiteral("Belasting nr")));
    y += row + 1;

    // Earnings and deductions side by side.
    const double top = y;
    // One table of columns serves both the headings and the ten lines, so they stay aligned when a
    // width changes. The first five columns are the earnings and end at 95 mm, the last three are
    // the deductions and start at 96 mm; the divider is drawn at 95.5 mm between them. The last
    // column ends at 190 mm, the page width.
    const struct
    {
        double x, w;
        HAlign align;
    } cols[8] = {{0, 32, HAlign::Left},    {32, 18, HAlign::Right}, {50, 21, HAlign::Right},
                 {71, 18, HAlign::Right},  {89, 6, HAlign::Center}, {96, 38, HAlign::Left},
                 {134, 24, HAlign::Right}, {158, 32, HAlign::Right}};
    const QString headings[8] = {QStringLiteral("EARNINGS"), QStringLiteral("AMOUNT"),
                                 QStringLiteral("QUANTITY"), QStringLiteral("SUB-TOT"),
                                 QStringLiteral("N"),        QStringLiteral("DEDUCTIONS"),
                                 QStringLiteral("AMOUNT"),   QStringLiteral("BALANCE")};
    for (int c = 0; c < 8; ++c) {
        TextObject &t = text(b, cols[c].x, y, cols[c].w, row, headings[c], kBold, cols[c].align);
        if (c == 7)
            t.printWhen = anyBalanceChosen;
    }
    y += row;
    b.addLine(QPointF(0, y), QPointF(190, y));
    for (int k = 1; k <= 10; ++k) {
        const QString cells[8] = {paySheet(QStringLiteral("Beskr%1").arg(k)),
                                  paySheet(QStringLiteral("Tarief%1").arg(k)),
                                  paySheet(QStringLiteral("Hoev%1").arg(k)),
                                  paySheet(QStringLiteral("Bedr%1").arg(k)),
                                  QStringLiteral("[%1.Label%2]").arg(source::PrevMarks).arg(17 + k),
                                  paySheet(deductionField(k)),
                                  paySheet(QStringLiteral("Bedrag%1").arg(k)),
                                  paySheet(balanceField(k))};
        for (int c = 0; c < 8; ++c) {
            TextObject &t = text(b, cols[c].x, y, cols[c].w, 4.2, cells[c], kText, cols[c].align);
            // Index 7 is the balance column, the only one with a condition; the heading loop above
            // singles out the same index.
            if (c == 7)
                t.printWhen = [k](const Values &v) { return balanceChosen(v, k); };
        }
        y += 4.2;
    }
    // The frame can only be drawn now that y holds the bottom of the tenth line: from 29.5 mm to
    // 76 mm plus half a millimetre of space.
    b.addRect(QRectF(0, top, 190, y - top + 0.5));
    b.addLine(QPointF(95.5, top), QPointF(95.5, y + 0.5));
    y += 2;

    // Totals in three columns.
    const auto pair = [&](double x, double labelWidth, const QString &label, const QString &value,
                          const ValueFormat &format = ValueFormat::general()) {
        TextObject &l = text(b, x, y, labelWidth, row, label, kBold);
        TextObject &v = text(b, x + labelWidth, y, 25, row, value, kBold, HAlign::Right);
        v.format = format;
        return std::pair<TextObject *, TextObject *>(&l, &v);
    };
    const auto [leaveLabel, leave] =
        pair(0, 32, QStringLiteral("Available leave:"), paySheet(QStringLiteral("Verlofbal")));
    // Label and value are separate texts, so both need the condition; with it on one alone, option
    // "Fier" would leave half of the pair on the payslip.
    const Predicate leaveShown = [](const Values &v) { return !optionSet(v, QStringLiteral("Fier")); };
    leaveLabel->printWhen = leaveShown;
    leave->printWhen = leaveShown;
    pair(62, 34, QStringLiteral("GROSS INCOME :"), paySheet(QStringLiteral("TotVerd")));
    pair(123, 42, QStringLiteral("TOTAL DEDUCTIONS :"), paySheet(QStringLiteral("TotAft")));
    y += row;
    pair(0, 32, QStringLiteral("Hours Worked :"), paySheet(QStringLiteral("UreGewerk")));
    pair(123, 42, QStringLiteral("NET :"), paySheet(QStringLiteral("Netto")));
    y += row;
    // FinalTariff is not among the names printAmountsAsMoney recognises, so its format has to be
    // given here.
    pair(0, 32, QStringLiteral("Avg Tariff :"), paySheet(QStringLiteral("FinalTariff")),
         ValueFormat::money(2));
    pair(123, 42, QStringLiteral("NET ROUNDED :"), paySheet(QStringLiteral("NKleing")));
    y += row + 1;
    text(b, 0, y, 70, row, paySheet(QStringLiteral("Koevert_boodskap")));
    text(b, 72, y, 33, row, QStringLiteral("CASH EARNINGS :"), kBold);
    text(b, 105, y, 23, row, paySheet(QStringLiteral("Kontver")), kBold, HAlign::Right);
    text(b, 130, y, 36, row, paySheet(QStringLiteral("Werkspan")));
    text(b, 166, y, 24, row, QStringLiteral("[Date]"), kText, HAlign::Right);
    y += row;
    text(b, 0, y, 24, row, QStringLiteral("UIF Number:"), kBold);
    text(b, 24, y, 38, row, company(QStringLiteral("WVFNommer")));
    text(b, 64, y, 16, row, QStringLiteral("Contact:"), kBold);
    text(b, 80, y, 50, row, company(QStringLiteral("Vraesteller")));
    text(b, 132, y, 9, row, QStringLiteral("Tel:"), kBold);
    text(b, 141, y, 49, row, company(QStringLiteral("Telefoon")));
    y += row;
    text(b, 0, y, 17, row, QStringLiteral("Address:"), kBold);
    text(b, 17, y, 56, row, company(QStringLiteral("Adreslyn1")));
    text(b, 75, y, 56, row, company(QStringLiteral("Adreslyn2")));
    text(b, 130, y, 20, row, QStringLiteral("Postcode:"), kBold);
    text(b, 150, y, 40, row, company(QStringLiteral("Poskode")));
    printAmountsAsMoney(r);
    return r;
}

namespace {

constexpr int kMatrixLines = 28;
constexpr int kMatrixWidth = 70;
constexpr double kColumn = 25.4 / 10; // mm per character
constexpr double kLine = 25.4 / 6;    // mm per line

// A grid of fixed-width lines; text placed beyond a line's end extends it with blanks.
class Grid
{
public:
    // The parentheses create 28 empty strings, so that put can index any line from 0 to 27
    // straight away.
    Grid() : m_lines(kMatrixLines) {}

    // Writes a cell of exactly the given width: longer text is cut at its right end, also in a
    // right-aligned cell, and shorter text is padded, so "12.5" right-aligned in 6 columns becomes
    // two blanks and "12.5". As the cell replaces as many characters as it holds, nothing after it
    // shifts, and a later call overwrites an earlier one. The line must lie between 0 and 27.
    void put(int line, int column, int width, const QString &text, bool right = false)
    {
        QString cell = text.left(width);
        cell = right ? cell.rightJustified(width) : cell.leftJustified(width);
        QString &l = m_lines[line];
        if (l.size() < column + width)
            l = l.leftJustified(column + width);
        l.replace(column, width, cell);
    }

    QStringList lines() const
    {
        QStringList out;
        // Each line is taken as a copy, so trimming leaves the grid itself untouched. Lines
        // without text stay in the result as empty strings, which keeps the index of a line equal
        // to its row on paper.
        for (QString l : m_lines) {
            while (l.endsWith(QLatin1Char(' ')))
                l.chop(1);
            out << l;
        }
        return out;
    }

private:
    QStringList m_lines;
};

} // namespace

QStringList matrixLines(const FieldLookup &value, const Regional &regional, const QDate &printed)
{
    // The three lookups turn a value into text with the regional settings before Grid cuts or pads
    // it. They use the general format throughout; this layout does not go through
    // printAmountsAsMoney.
    const auto pay = [&](const QString &field) {
        return formatValue(value(source::PaySheet, field), ValueFormat::general(), regional);
    };
    const auto firm = [&](const QString &field) {
        return formatValue(value(source::Company, field), ValueFormat::general(), regional);
    };
    const auto emp = [&](const QString &field) {
        return formatValue(value(source::Employee, field), ValueFormat::general(), regional);
    };
    bool anyBalance = false;
    std::array<bool, 10> chosen{};
    for (int k = 1; k <= 10; ++k) {
        chosen[std::size_t(k - 1)] = value(source::Balances, QString::number(k)).toBool();
        anyBalance = anyBalance || chosen[std::size_t(k - 1)];
    }

    Grid g;
    g.put(0, 0, 8, QStringLiteral("PAYSHEET"));
    g.put(0, 9, 47, firm(QStringLiteral("FirmaNaam")));
    g.put(1, 0, 6, pay(QStringLiteral("Nommer")));
    g.put(1, 6, 29, pay(QStringLiteral("Naam")));
    g.put(1, 35, 21, pay(QStringLiteral("Posnaam")));
    g.put(2, 0, 13, QStringLiteral("Period: From:"));
    g.put(2, 13, 10, firm(QStringLiteral("BPerDatum")));
    g.put(2, 23, 3, QStringLiteral("To:"));
    g.put(2, 26, 10, firm(QStringLiteral("EPerDatum")));
    g.put(2, 36, 3, QStringLiteral("ID:"));
    g.put(2, 39, 13, emp(QStringLiteral("ID nommer")));
    g.put(3, 0, 7, QStringLiteral("Tax no:"));
    g.put(3, 7, 19, emp(QStringLiteral("Belasting nr")));
    g.put(3, 26, 10, QStringLiteral("Werkspan :"));
    g.put(3, 36, 20, pay(QStringLiteral("Werkspan")));
    g.put(5, 0, 17, QStringLiteral("EARNINGS"));
    g.put(5, 18, 6, QStringLiteral("AMOUNT"));
    g.put(5, 25, 6, QStringLiteral("TARIFF"));
    g.put(5, 32, 8, QStringLiteral("SUBTOTAL"));
    g.put(5, 41, 12, QStringLiteral("DEDUCTIONS"));
    g.put(5, 54, 6, QStringLiteral("AMOUNT"));
    if (anyBalance)
        g.put(5, 61, 7, QStringLiteral("Balance"));
    for (int k = 1; k <= 10; ++k) {
        // Deduction and earning line k share row 5 + k, so the ten lines fill rows 6 to 15 and row
        // 16 stays free above the totals. The cells leave column 40 unused for the vertical rule.
        const int line = 5 + k;
        g.put(line, 0, 17, pay(QStringLiteral("Beskr%1").arg(k)));
        g.put(line, 18, 6, pay(QStringLiteral("Hoev%1").arg(k)), true);
        g.put(line, 25, 6, pay(QStringLiteral("Tarief%1").arg(k)), true);
        g.put(line, 32, 8, pay(QStringLiteral("Bedr%1").arg(k)), true);
        g.put(line, 41, 12, pay(deductionField(k)));
        g.put(line, 54, 6, pay(QStringLiteral("Bedrag%1").arg(k)), true);
        if (chosen[std::size_t(k - 1)])
            g.put(line, 61, 7, pay(balanceField(k)), true);
    }
    g.put(17, 13, 16, QStringLiteral("GROSS EARNINGS :"), true);
    g.put(17, 29, 11, pay(QStringLiteral("TotVerd")), true);
    g.put(17, 41, 18, QStringLiteral("TOTAL DEDUCTIONS :"), true);
    g.put(17, 59, 9, pay(QStringLiteral("TotAft")), true);
    g.put(18, 14, 15, QStringLiteral("CASH EARNINGS :"), true);
    g.put(18, 29, 11, pay(QStringLiteral("Kontver")), true);
    g.put(18, 47, 12, QStringLiteral("NET INCOME :"), true);
    g.put(18, 59, 9, pay(QStringLiteral("Netto")), true);
    g.put(19, 0, 14, QStringLiteral("Hours worked :"));
    g.put(19, 14, 26, pay(QStringLiteral("UreGewerk")));
    g.put(19, 45, 14, QStringLiteral("NET PAID OUT :"), true);
    g.put(19, 59, 9, pay(QStringLiteral("NKleing")), true);
    g.put(20, 0, 17, QStringLiteral("AVAILABLE LEAVE :"));
    g.put(20, 17, 7, pay(QStringLiteral("Verlofbal")));
    g.put(20, 24, 4, QStringLiteral("DAYS"));
    g.put(20, 41, 10, formatValue(printed, ValueFormat::date(), regional));
    g.put(22, 0, 8, QStringLiteral("UIF NO :"));
    g.put(22, 8, 15, firm(QStringLiteral("WVFNommer")));
    g.put(22, 23, 9, QStringLiteral("CONTACT :"));
    g.put(22, 32, 25, firm(QStringLiteral("Vraesteller")));
    g.put(23, 0, 11, QStringLiteral("TELEPHONE :"));
    g.put(23, 11, 13, firm(QStringLiteral("Telefoon")));
    g.put(23, 30, 13, QStringLiteral("POSTAL CODE :"));
    g.put(23, 43, 18, firm(QStringLiteral("Poskode")));
    g.put(24, 0, 9, QStringLiteral("ADDRESS :"));
    g.put(24, 9, 26, firm(QStringLiteral("Adreslyn1")));
    g.put(25, 9, 26, firm(QStringLiteral("Adreslyn2")));
    g.put(26, 9, 26, firm(QStringLiteral("Adreslyn4")));

    // The rules: across on lines 4 and 21, down column 40 between them.
    const QString across = QString(kMatrixWidth, QLatin1Char('-'));
    // The rules are drawn last because they overwrite: the dashes fill all 70 columns first, then
    // column 40 receives a "+" where the rules cross and a "|" on the rows between. Text reaching
    // into column 40 on these rows would lose a character.
    g.put(4, 0, kMatrixWidth, across);
    g.put(21, 0, kMatrixWidth, across);
    for (int line = 4; line <= 21; ++line)
        g.put(line, 40, 1, line == 4 || line == 21 ? QStringLiteral("+") : QStringLiteral("|"));
    return g.lines();
}

Report FR_A5MatrixPayslip()
{
    Report r;
    r.title = QStringLiteral("Dot Matrix Payslip");
    // The margins leave 180.4 by 130.4 mm. The 70 columns need 177.8 mm and the 28 lines about
    // 118.5 mm, so one payslip fits a sheet and a second does not.
    r.page = PageSetup::custom(QSizeF(210.8, 148.4), QMarginsF(15.2, 13.5, 15.2, 4.5));
    DataBand &d = r.addData(source::PaySheet, kMatrixLines * kLine);
    Font mono;
    mono.family = QStringLiteral("Courier New");
    mono.size = 12; // 10 characters per inch
    // Every line is a text object of its own at a fixed height, so the vertical spacing follows
    // kLine instead of the line spacing of the font.
    for (int line = 0; line < kMatrixLines; ++line) {
        TextObject &t = d.band.addText(
            QRectF(0, line * kLine, kMatrixWidth * kColumn + 1, kLine),
            [line](const Values &v) {
                // Each of the 28 texts composes the complete payslip from the current record and
                // keeps one line of it, so the texts share no state and depend on no printing
                // order. The inner function refers to v, which is sound because matrixLines only
                // calls it before returning.
                const QStringList lines = matrixLines(
                    [&v](const QString &src, const QString &field) { return v.value(src, field); },
                    v.regional(), v.now().date());
                return lines.value(line);
            },
            mono);
        // Without padding the first character starts at the left edge of the box and the columns
        // keep to the grid; the box is 1 mm wider than 70 characters so that clipping does not
        // touch the last one.
        t.padding = 0;
        t.clip = true;
    }
    return r;
}

PayslipSources::PayslipSources(TFormdata &dm, platform::db::Dataset &options, platform::db::Dataset &balances,
                               PayslipDatasets &datasets)
    : m_paySheet(dm.Table16), m_company(dm.Tablemagt), m_employee(dm.Table12),
      m_marks(datasets.CDS_PayrolNature), m_options(options), m_balances(balances),
      m_prevMarks(datasets.CDS_PrevPayslip)
{
    // All seven sources are registered whichever layout is printed: Marks serves the A4 pages,
    // Options and PrevMarks the two-per-page layout, Balances the layouts with chosen balances.
    // The sources collection is declared after the dataset members, so it is built after them and
    // destroyed before them; keep that order in the class.
    m_sources.add(source::PaySheet, m_paySheet)
        .add(source::Company, m_company)
        .add(source::Employee, m_employee)
        .add(source::Marks, m_marks)
        .add(source::Options, m_options)
        .add(source::Balances, m_balances)
        .add(source::PrevMarks, m_prevMarks);
}

} // namespace payslips
