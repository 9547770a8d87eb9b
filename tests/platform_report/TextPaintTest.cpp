/*
 * Checks that text drawn by the report painter lands where Qt's own boxed text drawing puts it,
 * pixel for pixel on a page image and by the word boxes that pdftotext reads back from a PDF. One
 * table of cells feeds both sides: itemOf and documentOf turn it into a finished document, while
 * drawReference paints the same cells straight through QPainter. The other tests run small reports
 * through prepare and exportPdf to check clipping, centring and page-by-page writing. The PDF
 * tests need the pdftotext program on the search path.
 */
#include "platform/report/Engine.h"
#include "platform/report/Render.h"
#include "platform/report/TextLayout.h"

#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::report;

namespace {

// One line of text in a box, drawn by the report painter and by Qt's boxed text drawing.
struct Cell
{
    const char *label;
    QRectF rect; // mm
    QString text;
    Font font;
    HAlign hAlign;
    VAlign vAlign;
};

const Font kNine = Font{}.withSize(9);

// The boxes lie at least 2 mm apart, so the 4-pixel margin the image test adds, about 0.7 mm at
// 150 dpi, takes in no neighbour. Three cells hold "07:00"; the PDF test counts on that number.
std::vector<Cell> cells()
{
    return {
        {"left top", {10, 10, 30, 6}, QStringLiteral("07:00"), kNine, HAlign::Left, VAlign::Top},
        {"centre centre",
         {45, 10, 18, 5},
         QStringLiteral("IN"),
         kNine.withBold(),
         HAlign::Center,
         VAlign::Center},
        {"right bottom", {70, 10, 20, 8}, QStringLiteral("1,234.50"), kNine, HAlign::Right, VAlign::Bottom},
        {"right, trailing blank", {95, 10, 20, 5}, QStringLiteral("OUT "), kNine, HAlign::Right, VAlign::Top},
        {"title",
         {10, 25, 150, 8},
         QStringLiteral("REPORT -  CLOCK TIMES :"),
         Font{}.withSize(14).withBold(),
         HAlign::Left,
         VAlign::Top},
        {"same text again, centred",
         {10, 40, 33, 5},
         QStringLiteral("07:00"),
         kNine,
         HAlign::Center,
         VAlign::Top},
        {"same text again, right",
         {45, 40, 27, 5},
         QStringLiteral("07:00"),
         kNine,
         HAlign::Right,
         VAlign::Top},
        {"accented name",
         {10, 50, 60, 5},
         QStringLiteral("Kêrel Müller-Ndlovu"),
         kNine,
         HAlign::Left,
         VAlign::Top},
        {"right-to-left text",
         {75, 50, 40, 5},
         QStringLiteral("שלום עולם"),
         kNine,
         HAlign::Right,
         VAlign::Top},
        {"underlined",
         {10, 60, 40, 5},
         QStringLiteral("Totals"),
         [] {
             // Works on a copy, so kNine stays without an underline for the other cells.
             Font f = kNine;
             f.underline = true;
             return f;
         }(),
         HAlign::Center,
         VAlign::Top},
    };
}

// Builds the item with its single line already given, so no report layout takes part. The padding
// of 0.5 and the line height have to agree with lineBox, or the two drawings shift against each
// other.
TextItem itemOf(const Cell &c)
{
    TextItem t;
    t.rect = c.rect;
    t.lines = {c.text};
    t.font = c.font;
    t.hAlign = c.hAlign;
    t.vAlign = c.vAlign;
    t.padding = 0.5;
    t.lineHeight = detail::lineHeight(c.font);
    return t;
}

// The box of the line inside the cell, in device pixels, for Qt's drawText(rect, flags).
QRectF lineBox(const Cell &c, double k)
{
    // The vertical place is worked out here in mm. With a line height of 4, a centred cell 5 high
    // at top 10 puts the line at 10.5, and a bottom-aligned one 8 high puts it at 14.
    const double lh = detail::lineHeight(c.font);
    double top = c.rect.top();
    if (c.vAlign == VAlign::Center)
        top += (c.rect.height() - lh) / 2;
    else if (c.vAlign == VAlign::Bottom)
        top += c.rect.height() - lh;
    // Takes the 0.5 mm padding off both sides and scales by k, the device pixels per mm. The cell
    // at 45 that is 18 wide gives a line from 45.5 to 62.5 mm, 17 wide.
    return QRectF((c.rect.left() + 0.5) * k, top * k, (c.rect.width() - 1) * k, lh * k);
}

// The cell's vAlign is left out because lineBox has already placed the line vertically;
// AlignVCenter only centres the text in a box one line high. TextDontClip lets glyph parts that
// reach over the box be painted whole.
int flagsOf(const Cell &c)
{
    const int h = c.hAlign == HAlign::Left     ? Qt::AlignLeft
                  : c.hAlign == HAlign::Center ? Qt::AlignHCenter
                                               : Qt::AlignRight;
    return h | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
}

void drawReference(QPainter &painter, const std::vector<Cell> &cs, double k)
{
    for (const Cell &c : cs) {
        painter.setFont(detail::qtFont(c.font));
        painter.setPen(Qt::black);
        painter.drawText(lineBox(c, k), flagsOf(c), c.text);
    }
}

Document documentOf(const std::vector<Cell> &cs)
{
    Document doc;
    doc.page = PageSetup::a4(QPageLayout::Landscape);
    doc.pages.resize(1);
    for (const Cell &c : cs)
        doc.pages[0].items.emplace_back(itemOf(c));
    return doc;
}

// pdftotext's word boxes of page 1: "xMin yMin xMax yMax word" per word, in points.
QStringList wordBoxes(const QString &pdf)
{
    // When pdftotext cannot be run the list comes back empty, and two empty lists compare equal.
    // Callers therefore also check for words they know must be there.
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
             QStringLiteral("1"), pdf, QStringLiteral("-")});
    // Waits without a time limit, so the output is complete when it is read.
    p.waitForFinished(-1);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([^\"]+)\" yMin=\"([^\"]+)\" xMax=\"([^\"]+)\" yMax=\"([^\"]+)\">([^<]*)</word>"));
    QStringList out;
    for (auto m = word.globalMatch(html); m.hasNext();) {
        const auto w = m.next();
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(w.captured(1), w.captured(2), w.captured(3), w.captured(4), w.captured(5));
    }
    return out;
}

class TextPaintTest : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
};

// Every cell's glyphs land on the pixels Qt's own boxed text drawing gives them: each alignment,
// a trailing blank, a text drawn a second time elsewhere, and the texts Qt draws itself.
TEST_F(TextPaintTest, CellsPaintAsQtsBoxedTextOnAPageImage)
{
    const std::vector<Cell> cs = cells();
    const Document doc = documentOf(cs);
    const double dpi = 150;
    const QImage ours = pageImage(doc, 0, dpi);

    // Takes size and resolution from our image, so a font sized in points comes out equally large
    // in pixels. The format matters too, since QImages of different formats do not compare equal.
    QImage reference(ours.size(), QImage::Format_RGB32);
    reference.setDotsPerMeterX(ours.dotsPerMeterX());
    reference.setDotsPerMeterY(ours.dotsPerMeterY());
    reference.fill(Qt::white);
    {
        // The block ends the painter before the image is compared.
        QPainter painter(&reference);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        drawReference(painter, cs, dpi / 25.4);
    }
    for (const Cell &c : cs) {
        // Converts the cell to whole pixels, rounding outwards: 10 to 40 mm is 59.06 to 236.22
        // pixels at 150 dpi, so columns 59 to 237. The margin of 4 catches glyph edges that reach
        // past the cell.
        const QRect box = QRectF(c.rect.left() * dpi / 25.4, c.rect.top() * dpi / 25.4,
                                 c.rect.width() * dpi / 25.4, c.rect.height() * dpi / 25.4)
                              .toAlignedRect()
                              .adjusted(-4, -4, 4, 4);
        EXPECT_EQ(ours.copy(box), reference.copy(box)) << c.label;
    }
    // The cell comparisons name the cell that differs; this one also finds anything painted
    // outside all the boxes.
    EXPECT_EQ(ours, reference);
}

// Read back from the PDF: the same words at the same places as Qt's boxed text drawing writes them.
TEST_F(TextPaintTest, CellsExportAsQtsBoxedTextToPdf)
{
    const std::vector<Cell> cs = cells();
    const Document doc = documentOf(cs);
    const QString ours = m_dir.filePath(QStringLiteral("ours.pdf"));
    ASSERT_TRUE(exportPdf(doc, ours));

    const QString theirs = m_dir.filePath(QStringLiteral("reference.pdf"));
    {
        // Resolution and layout are set before the painter starts, as it takes its metrics from
        // the writer. At 1200 dpi the scale is 1200 / 25.4, about 47.24 units per mm. The painter
        // is destroyed before the writer, and both before pdftotext reads the file.
        QPdfWriter writer(theirs);
        writer.setResolution(1200);
        writer.setPageLayout(pageLayout(doc.page));
        QPainter painter(&writer);
        drawReference(painter, cs, writer.resolution() / 25.4);
    }
    const QStringList words = wordBoxes(ours);
    EXPECT_EQ(words, wordBoxes(theirs));
    EXPECT_TRUE(words.filter(QStringLiteral("1,234.50")).size() == 1)
        << words.join(QLatin1Char('\n')).toStdString();
    // The leading blank and the end anchor match the word field alone, not the coordinates before
    // it.
    EXPECT_EQ(words.filter(QRegularExpression(QStringLiteral(" 07:00$"))).size(), 3);
}

// A right-aligned cell too narrow for its text keeps the text's end, flush with the box's right
// edge less its padding; a centred one is as far from both edges.
TEST_F(TextPaintTest, ClippedAndCentredCellsReadBackInsideTheirBoxes)
{
    MemoryRowSource rows({QStringLiteral("Naam")});
    rows.append({QStringLiteral("Abrahamse-Vermeulen")});
    Report r;
    // With the margin of 10 mm, the band's x of 0 lies 10 mm from the page edge. The clipped box
    // thus spans 10 to 30 mm and the centred one 60 to 100 mm.
    r.page = PageSetup::a4(QPageLayout::Portrait, 10);
    DataBand &band = r.addData(QStringLiteral("rows"), 6);
    TextObject &right = band.band.addText({0, 0, 20, 5}, QStringLiteral("[Naam]"), kNine, HAlign::Right);
    right.clip = true;
    band.band.addText({50, 0, 40, 5}, QStringLiteral("IN"), kNine, HAlign::Center);
    Sources s;
    s.add(QStringLiteral("rows"), rows);
    const Document doc = prepare(r, s);
    const QString pdf = m_dir.filePath(QStringLiteral("clip.pdf"));
    ASSERT_TRUE(exportPdf(doc, pdf));

    const double pt = 72 / 25.4;
    const QStringList words = wordBoxes(pdf);
    // Stops the test here if a word is missing, since the code below indexes the list.
    ASSERT_EQ(words.size(), 2) << words.join(QLatin1Char('\n')).toStdString();
    // The fields are xMin, yMin, xMax, yMax and the word, so 0 and 2 are the left and right edges
    // and 4 is the text.
    const QStringList cut = words.at(0).split(QLatin1Char(' '));
    const QString shown = cut.at(4);
    EXPECT_TRUE(QStringLiteral("Abrahamse-Vermeulen").endsWith(shown)) << shown.toStdString();
    // The full name has 19 characters, so a shorter ending means that its front was cut off.
    EXPECT_LT(shown.size(), 19);
    EXPECT_GE(cut.at(0).toDouble(), 10 * pt - 0.01);   // inside the box's left edge
    // The box ends at 30 mm and the padding takes 0.5, which leaves 29.5 mm or about 83.6 points.
    EXPECT_NEAR(cut.at(2).toDouble(), 29.5 * pt, 1.0); // flush right, less the padding

    const QStringList in = words.at(1).split(QLatin1Char(' '));
    ASSERT_EQ(in.at(4), QStringLiteral("IN"));
    const double leftGap = in.at(0).toDouble() - 60 * pt;
    const double rightGap = 100 * pt - in.at(2).toDouble();
    EXPECT_NEAR(leftGap, rightGap, 0.5);
    // More than 10 mm free on the left of a 40 mm box, and about as much on the right, shows that
    // the word stays narrow and is not stretched to the box.
    EXPECT_GT(leftGap, 10 * pt);
}

// Written page by page from the report, the PDF is the one the prepared document gives: the same
// words at the same places on every page, page numbers included; a faulty report leaves no file.
TEST_F(TextPaintTest, ReportWrittenPageByPageMatchesItsPreparedDocument)
{
    // 120 rows of 5 mm need 600 mm, while an A5 page is 210 mm high, so the report takes at least
    // three pages.
    MemoryRowSource rows({QStringLiteral("Nommer"), QStringLiteral("Tyd")});
    for (int i = 1; i <= 120; ++i)
        rows.append({i, QTime(7, i % 60)});
    Report r;
    r.title = QStringLiteral("TIMES");
    r.page = PageSetup::a5(QPageLayout::Portrait, 10);
    r.pageHeader.height = 6;
    // The total stands in the header of the first page too, so the page-by-page export has to know
    // the page count before it writes that page.
    r.pageHeader.addText({0, 0, 60, 5}, QStringLiteral("Page : [Page#] of [TotalPages#]"));
    DataBand &band = r.addData(QStringLiteral("rows"), 5);
    band.band.addText({0, 0, 20, 5}, QStringLiteral("[Nommer]"), kNine, HAlign::Right);
    band.band.addText({25, 0, 20, 5}, QStringLiteral("[Tyd]"), kNine, HAlign::Center).format =
        ValueFormat::time(QStringLiteral("HH:mm"));
    Sources s;
    s.add(QStringLiteral("rows"), rows);
    RunOptions options;
    // Both exports get the same clock time, so nothing taken from it can differ between them.
    options.now = QDateTime(QDate(2023, 6, 30), QTime(16, 45));

    const Document doc = prepare(r, s, options);
    ASSERT_GT(doc.pageCount(), 2);
    const QString whole = m_dir.filePath(QStringLiteral("whole.pdf"));
    ASSERT_TRUE(exportPdf(doc, whole));
    const QString streamed = m_dir.filePath(QStringLiteral("streamed.pdf"));
    ASSERT_TRUE(exportPdf(r, s, streamed, nullptr, options));

    // Unlike wordBoxes this keeps the whole output for all pages, page elements included, so page
    // sizes and breaks are compared as well. The creation date is taken out because the two files
    // are written at different moments.
    const auto allWords = [](const QString &pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        p.waitForFinished(-1);
        QString html = QString::fromUtf8(p.readAllStandardOutput());
        html.remove(QRegularExpression(QStringLiteral("<meta name=\"CreationDate\"[^>]*>")));
        return html;
    };
    const QString words = allWords(streamed);
    EXPECT_EQ(words, allWords(whole));
    // Finding the last row's number shows that the streamed file runs to the end of the data.
    EXPECT_TRUE(words.contains(QStringLiteral(">120</word>")));
    EXPECT_EQ(words.count(QStringLiteral("<page ")), doc.pageCount());

    // Changes a copy, so r stays valid. The source has a column "Nommer" but none called "Nomer",
    // and that must raise the error.
    Report faulty = r;
    faulty.data.front().band.addText({50, 0, 20, 5}, QStringLiteral("[Nomer]"));
    const QString none = m_dir.filePath(QStringLiteral("faulty.pdf"));
    EXPECT_THROW(exportPdf(faulty, s, none), ReportError);
    EXPECT_FALSE(QFile::exists(none));
}

} // namespace
