// The layouts of the blank attendance registers: weekly, two-weekly, monthly, the name list and
// the register with comments, over the rows of kRegisterSource.

#include "attendance/logic/BlankRegisters.h"

#include <QList>

#include <tuple>

#include <numeric>

namespace attendance {

using namespace platform::report;

namespace {

const QString kKey = QStringLiteral(
    "Key: Doctor - DR, Sick Leave - SL, Paid Leave - PL, Unpaid Leave - UL, Humanity Leave - HU");

const Font kText = Font{}.withSize(9);
const Font kBold = kText.withBold();
const Font kTitle = Font{}.withSize(14).withBold();
const Font kCompany = Font{}.withSize(11).withBold();

// A text printed as it stands, brackets and all.
TextObject &fixed(Band &band, const QRectF &rect, const QString &text, const Font &font = kText,
                  HAlign align = HAlign::Left)
{
    TextObject &t = band.addText(
        rect, [text](const Values &) { return text; }, font, align);
    t.clip = true;
    return t;
}

// A text with fields, in a box.
TextObject &cell(Band &band, const QRectF &rect, const QString &text, const Font &font = kText,
                 HAlign align = HAlign::Center)
{
    TextObject &t = band.addText(rect, text, font, align);
    t.vAlign = VAlign::Center;
    t.clip = true;
    t.frame = Frame::box();
    return t;
}

TextObject &heading(Band &band, const QRectF &rect, const QString &text, HAlign align = HAlign::Center)
{
    TextObject &t = fixed(band, rect, text, kBold, align);
    t.vAlign = VAlign::Center;
    t.frame = Frame::box();
    return t;
}

// The widths given, then `count` columns of `width`.
QList<double> widthsWith(QList<double> first, int count, double width)
{
    for (int k = 0; k < count; ++k)
        first << width;
    return first;
}

// Column edges from widths scaled to fill `total` millimetres.
class Columns
{
public:
    Columns(const QList<double> &widths, double total)
    {
        const double sum = std::accumulate(widths.begin(), widths.end(), 0.0);
        double x = 0;
        for (double w : widths) {
            left_ << x;
            x += w * total / sum;
            width_ << x - left_.last();
        }
    }
    double x(int c) const { return left_[c]; }
    // Columns first to last, side by side.
    double span(int first, int last) const { return left_[last] + width_[last] - left_[first]; }
    QRectF rect(int c, double top, double height) const { return {left_[c], top, width_[c], height}; }

private:
    QList<double> left_, width_;
};

// The title line printed once: the register's name with the date line beside it.
void titleBand(Report &r, const QString &name, const RegisterHeadings &h, double width)
{
    r.reportTitle.height = 10;
    fixed(r.reportTitle, {0, 0, width * 0.55, 8}, name, kTitle);
    TextObject &date =
        fixed(r.reportTitle, {width * 0.55, 0, width * 0.45, 8}, h.dateLine, kBold, HAlign::Right);
    date.vAlign = VAlign::Bottom;
}

void printedFooter(Report &r, double width,
                   const QString &printed = QStringLiteral("Printed : [Date] [Time]"))
{
    r.pageFooter.height = 6;
    r.pageFooter.addText({width / 2, 1, width / 2, 5}, printed, kText, HAlign::Right);
}

// The key and the count of the rows printed, after the last row.
void keyAndTotal(Report &r, double width)
{
    r.reportSummary.height = 14;
    fixed(r.reportSummary, {0, 2, width, 5}, kKey);
    r.reportSummary.addText({0, 8, width, 5}, QStringLiteral("Total number of people : [COUNT]"), kBold);
}

Report page(const QString &definition, QPageLayout::Orientation orientation, double margin = 10)
{
    Report r;
    r.title = definition;
    r.page = PageSetup::a4(orientation, margin);
    return r;
}

Report weekly(const QString &definition, const RegisterHeadings &h, bool landscape)
{
    Report r = page(definition, landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    const double width = r.page.contentRect().width();
    // Nr, Name, seven days, Comment, Signature, Insp, FolNr.
    const Columns c({10, 46, 11, 11, 11, 11, 11, 11, 11, 20, 17, 9, 11}, width);

    Band &top = r.reportTitle;
    top.height = 33;
    fixed(top, {0, 0, width * 0.55, 8}, QStringLiteral("ATTENDANCE REGISTER"), kTitle);
    TextObject &date = fixed(top, {width * 0.55, 0, width * 0.45, 8}, h.dateLine, kBold, HAlign::Right);
    date.vAlign = VAlign::Bottom;
    fixed(top, {0, 9, width * 0.6, 6}, h.company, kCompany);
    fixed(top, {width * 0.6, 9, width * 0.4, 6}, h.workTime, kText, HAlign::Right);
    fixed(top, {0, 15, width * 0.6, 6}, h.workgroup);
    fixed(top, {width * 0.6, 15, width * 0.4, 6}, h.breakTime, kText, HAlign::Right);
    const double y = 23, hh = 10;
    heading(top, c.rect(0, y, hh), QStringLiteral("Nr"));
    heading(top, c.rect(1, y, hh), QStringLiteral("Name"), HAlign::Left);
    for (int d = 0; d < 7; ++d)
        heading(top, c.rect(2 + d, y, hh), h.days[std::size_t(d)]);
    heading(top, c.rect(9, y, hh), QStringLiteral("Comment"));
    heading(top, c.rect(10, y, hh), QStringLiteral("Signature"));
    heading(top, c.rect(11, y, hh), QStringLiteral("Insp"));
    heading(top, c.rect(12, y, hh), QStringLiteral("FolNr"));

    Band &row = r.addData(QString::fromLatin1(kRegisterSource), 9).band;
    cell(row, c.rect(0, 0, 9), QStringLiteral("[Nommer]"));
    cell(row, c.rect(1, 0, 9), QStringLiteral("[Naam]"), kText, HAlign::Left);
    for (int k = 2; k <= 11; ++k)
        row.addRect(c.rect(k, 0, 9));
    cell(row, c.rect(12, 0, 9), QStringLiteral("[Line#]"));

    r.pageFooter.height = 6;
    r.pageFooter.addText({0, 1, width / 2, 5}, QStringLiteral("Page nr : [Page#]"));
    printedFooter(r, width, QStringLiteral("Printed : [Date],[Time]"));
    return r;
}

// The page tops of the two-weekly register and the register with comments: company and page,
// the time lines, the work group, and five empty boxes over three columns each from `first`.
double fortnightTop(Band &top, const RegisterHeadings &h, const Columns &c, int first, double width)
{
    fixed(top, {0, 0, width * 0.7, 6}, h.company, kCompany);
    top.addText({width * 0.7, 0, width * 0.3, 6}, QStringLiteral("Page : [Page#]"), kText, HAlign::Right);
    fixed(top, {0, 6, width / 2, 5}, h.workTime);
    fixed(top, {width / 2, 6, width / 2, 5}, h.breakTime);
    fixed(top, {0, 11, width, 5}, h.workgroup);
    for (int b = 0; b < 5; ++b) {
        const int from = first + 3 * b;
        top.addRect({c.x(from), 17, c.span(from, from + 2), 6});
    }
    return 23;
}

Report twoWeekly(const QString &definition, const RegisterHeadings &h)
{
    Report r = page(definition, QPageLayout::Portrait);
    const double width = r.page.contentRect().width();
    // Nr, FolNr, Name, fifteen boxes.
    const Columns c(widthsWith({9, 11, 44}, 15, 8.4), width);
    titleBand(r, QStringLiteral("ATTENDANCE REGISTER"), h, width);

    Band &top = r.pageHeader;
    const double y = fortnightTop(top, h, c, 3, width), hh = 8;
    top.height = y + hh + 1;
    heading(top, c.rect(0, y, hh), QStringLiteral("Nr"));
    heading(top, c.rect(1, y, hh), QStringLiteral("FolNr"));
    heading(top, c.rect(2, y, hh), QStringLiteral("Name"), HAlign::Left);
    for (int d = 0; d < 14; ++d)
        heading(top, c.rect(3 + d, y, hh), h.days[std::size_t(d % 7)]);
    top.addRect(c.rect(17, y, hh));

    Band &row = r.addData(QString::fromLatin1(kRegisterSource), 9).band;
    cell(row, c.rect(0, 0, 9), QStringLiteral("[Nommer]"));
    cell(row, c.rect(1, 0, 9), QStringLiteral("[Line#]"));
    cell(row, c.rect(2, 0, 9), QStringLiteral("[Naam]"), kText, HAlign::Left);
    for (int k = 3; k < 18; ++k)
        row.addRect(c.rect(k, 0, 9));

    keyAndTotal(r, width);
    printedFooter(r, width);
    return r;
}

Report monthly(const QString &definition, const RegisterHeadings &h)
{
    Report r = page(definition, QPageLayout::Landscape, 5);
    const double width = r.page.contentRect().width();
    // Nr, Name, 31 days, VolNr.
    const Columns c(widthsWith({10, 52}, 31, 6.8) << 12, width);
    titleBand(r, QStringLiteral("ATTENDANCE REGISTER"), h, width);

    Band &top = r.pageHeader;
    fixed(top, {0, 0, width * 0.7, 6}, h.company, kCompany);
    top.addText({width * 0.7, 0, width * 0.3, 6}, QStringLiteral("Page : [Page#]"), kText, HAlign::Right);
    fixed(top, {0, 6, width, 5}, h.workgroup);
    fixed(top, {0, 11, width / 2, 5}, h.workTime);
    fixed(top, {width / 2, 11, width / 2, 5}, h.breakTime);
    const double y = 17, hh = 5;
    top.height = y + 2 * hh + 1;
    heading(top, c.rect(0, y, 2 * hh), QStringLiteral("Nr"));
    heading(top, c.rect(1, y, 2 * hh), QStringLiteral("Name"), HAlign::Left);
    for (int d = 0; d < 31; ++d) {
        heading(top, c.rect(2 + d, y, hh), QString::number(d + 1));
        heading(top, c.rect(2 + d, y + hh, hh), h.monthDays[std::size_t(d)]);
    }
    heading(top, c.rect(33, y, 2 * hh), QStringLiteral("VolNr"));

    Band &row = r.addData(QString::fromLatin1(kRegisterSource), 8).band;
    cell(row, c.rect(0, 0, 8), QStringLiteral("[Nommer]"));
    cell(row, c.rect(1, 0, 8), QStringLiteral("[Naam]"), kText, HAlign::Left);
    for (int k = 2; k < 33; ++k)
        row.addRect(c.rect(k, 0, 8));
    cell(row, c.rect(33, 0, 8), QStringLiteral("[Line#]"));

    printedFooter(r, width);
    return r;
}

Report nameList(const QString &definition, const RegisterHeadings &h)
{
    Report r = page(definition, QPageLayout::Portrait);
    const double width = r.page.contentRect().width();
    const Columns c({20, 140, 30}, width);
    titleBand(r, QStringLiteral("NAME LIST"), h, width);

    Band &top = r.pageHeader;
    top.height = 15;
    fixed(top, {0, 0, width * 0.6, 6}, h.company, kCompany);
    fixed(top, {width * 0.6, 0, width * 0.4, 6}, h.workgroup, kText, HAlign::Right);
    const double y = 8;
    fixed(top, c.rect(0, y, 6), QStringLiteral("Nr"), kBold);
    fixed(top, c.rect(1, y, 6), QStringLiteral("Name"), kBold);
    fixed(top, c.rect(2, y, 6), QStringLiteral("FolNr"), kBold, HAlign::Right);

    Band &row = r.addData(QString::fromLatin1(kRegisterSource), 7).band;
    row.addLine({0, 0}, {width, 0});
    for (auto [column, text, align] :
         {std::tuple{0, "[Nommer]", HAlign::Left}, std::tuple{1, "[Naam]", HAlign::Left},
          std::tuple{2, "[Line#]", HAlign::Right}}) {
        TextObject &t = row.addText(c.rect(column, 0, 7), QLatin1String(text), kText, align);
        t.vAlign = VAlign::Center;
        t.clip = true;
    }
    row.addLine({0, 7}, {width, 7});

    r.pageFooter.height = 6;
    r.pageFooter.addText({0, 1, width / 4, 5}, QStringLiteral("Page : [Page#]"));
    r.pageFooter.addText({width / 4, 1, width / 3, 5}, QStringLiteral("Total number of people : [COUNT]"));
    r.pageFooter.addText({width * 7 / 12, 1, width * 5 / 12, 5}, QStringLiteral("Printed : [Date] [Time]"),
                         kText, HAlign::Right);
    return r;
}

Report withComments(const QString &definition, const RegisterHeadings &h)
{
    Report r = page(definition, QPageLayout::Landscape);
    const double width = r.page.contentRect().width();
    // Nr, Name, fifteen cells.
    const Columns c(widthsWith({12, 61}, 15, 13.6), width);
    titleBand(r, QStringLiteral("ATTENDANCE REGISTER"), h, width);

    Band &top = r.pageHeader;
    const double y = fortnightTop(top, h, c, 2, width), hh = 7;
    top.height = y + hh + 1;
    heading(top, c.rect(0, y, hh), QStringLiteral("Nr"));
    heading(top, c.rect(1, y, hh), QStringLiteral("Name"), HAlign::Left);
    for (int k = 0; k < 15; ++k)
        heading(top, c.rect(2 + k, y, hh), h.commentHeadings[std::size_t(k)]);

    const Font small = kText.withSize(8);
    Band &row = r.addData(QString::fromLatin1(kRegisterSource), 5).band;
    cell(row, c.rect(0, 0, 5), QStringLiteral("[Nommer]"), small);
    cell(row, c.rect(1, 0, 5), QStringLiteral("[Naam]"), small, HAlign::Left);
    for (int k = 2; k < 17; ++k)
        row.addRect(c.rect(k, 0, 5));

    keyAndTotal(r, width);
    printedFooter(r, width);
    return r;
}

} // namespace

Report blankRegister(RegisterKind kind, const QString &definition, const RegisterHeadings &headings,
                     bool landscape)
{
    switch (kind) {
    case RegisterKind::Weekly:
        return weekly(definition, headings, landscape);
    case RegisterKind::TwoWeekly:
        return twoWeekly(definition, headings);
    case RegisterKind::Monthly:
        return monthly(definition, headings);
    case RegisterKind::NameList:
        return nameList(definition, headings);
    case RegisterKind::WithComments:
        return withComments(definition, headings);
    }
    return {};
}

} // namespace attendance
