/*
 * Runs the report engine from definition to finished output and checks what lands on the pages. A
 * test fills MemoryRowSource tables, describes bands in a Report, and hands both through Sources
 * to prepare, which yields a Document of pages holding text and image items placed in millimetres.
 * Layout checks read those items directly; tests that also call exportPdf or print read the
 * written PDF back through the pdftext helpers. Where printed amounts matter, the expected values
 * are worked out in the test itself, apart from the engine. Preparation comes first, since export,
 * printing and page images take the Document and not the Report.
 */
#include "support/PdfText.h"

#include "platform/report/Engine.h"
#include "platform/report/Render.h"
#include "platform/print/Print.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace platform::report;

namespace {

// Pins the run's clock, so a printed [Date] and [Time] can be compared with a constant: 2023/06/30
// and 16:45:00.
RunOptions fixedRun()
{
    RunOptions o;
    o.now = QDateTime(QDate(2023, 6, 30), QTime(16, 45, 0));
    return o;
}

// Money text built from whole cents, independent of the formatter under test.
QString money(long long cents)
{
    // The sign is taken off first so that the comma loop and the remainder work on plain digits;
    // with a minus sign left in the string, -123456 cents would gain a comma right after the sign.
    const bool negative = cents < 0;
    const long long c = negative ? -cents : cents;
    QString whole = QString::number(c / 100);
    // Commas go in from the right, so the positions still to come are not shifted by earlier
    // insertions. For 123456789 cents the whole part is 1234567: a comma at 4 gives 1234,567, one
    // at 1 gives 1,234,567, and the cents make it 1,234,567.89. The loop stops above 0, so 100
    // gets no leading comma.
    for (int i = int(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    return (negative ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.') +
           QStringLiteral("%1").arg(c % 100, 2, 10, QLatin1Char('0'));
}

// Returns the zero-based index of the first page with a single line containing the text, or -1.
// Text that wraps over two lines is not found, and a short search text also matches inside longer
// ones, so callers choose it with care.
int pageOf(const Document &doc, const QString &text)
{
    for (int p = 0; p < doc.pageCount(); ++p) {
        for (const QString &line : doc.pages[std::size_t(p)].textLines()) {
            if (line.contains(text))
                return p;
        }
    }
    return -1;
}

// Returns the first matching text item in item order, or nullptr. The pointer refers into the
// document's own page, so it is good only while that document lives and its items stay unchanged.
// The page index must be valid, as it is used without a check.
const TextItem *findText(const Document &doc, int page, const QString &text)
{
    for (const Item &item : doc.pages[std::size_t(page)].items) {
        if (const auto *t = std::get_if<TextItem>(&item)) {
            if (t->lines.join(QLatin1Char('\n')).contains(text))
                return t;
        }
    }
    return nullptr;
}

// GoogleTest builds a new fixture object for each test, so each test writes its PDFs to its own
// temporary directory, which is removed together with the fixture.
class ReportTest : public ::testing::Test
{
protected:
    QString pdfPath(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

// A pay list over 100 employees in three work groups: group totals, a summary, page numbers.
TEST_F(ReportTest, GroupedListExportsToPdfWithTotalsAndPageNumbers)
{
    MemoryRowSource paysheet({QStringLiteral("Nommer"), QStringLiteral("Naam"), QStringLiteral("Werkspan"),
                              QStringLiteral("Netto")});
    // Expected sums are kept in whole cents, so they stay exact while the source receives doubles.
    // Group A, for example, comes to 5014340 cents, printed as 50,143.40, and the whole list to
    // 16246850 cents, or 162,468.50.
    std::map<QString, long long> groupCents;
    std::map<QString, int> groupCount;
    long long totalCents = 0;
    const QStringList groups = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("O'Brien")};
    for (int i = 1; i <= 100; ++i) {
        // Employees 1 to 40 fall in A, 41 to 75 in B and 76 to 100 in O'Brien, giving groups of
        // 40, 35 and 25. The rows of one group stand next to each other, so each group value forms
        // a single run.
        const QString group = groups.at(i <= 40 ? 0 : i <= 75 ? 1 : 2);
        const long long cents = 100000 + i * 1237; // R1,012.37 ...
        paysheet.append({i, QStringLiteral("Employee %1").arg(i), group, double(cents) / 100.0});
        groupCents[group] += cents;
        groupCount[group] += 1;
        totalCents += cents;
    }

    Report r;
    r.title = QStringLiteral("PAY LIST");
    r.reportTitle.height = 12;
    r.reportTitle.addText({0, 0, 190, 10}, QStringLiteral("PAY LIST"), Font{}.withSize(16).withBold());
    r.pageHeader.height = 8;
    r.pageHeader.addText({120, 0, 70, 6}, QStringLiteral("Page : [Page#] of [TotalPages#]"), {},
                         HAlign::Right);
    r.columnHeader.height = 7;
    r.columnHeader.addText({0, 0, 20, 6}, QStringLiteral("Nr"), Font{}.withBold());
    r.columnHeader.addText({20, 0, 100, 6}, QStringLiteral("Name"), Font{}.withBold());
    r.columnHeader.addText({150, 0, 40, 6}, QStringLiteral("Net"), Font{}.withBold(), HAlign::Right);
    r.pageFooter.height = 6;
    r.pageFooter.addText({0, 0, 100, 5}, QStringLiteral("Printed : [Date], [Time]"));
    DataBand &list = r.addData(QStringLiteral("paysheet"), 6);
    list.band.addText({0, 0, 20, 6}, QStringLiteral("[Nommer]"));
    list.band.addText({20, 0, 100, 6}, QStringLiteral("[Naam]"));
    // addText returns the new text object, which lets the format be set on it in the same
    // statement.
    list.band.addText({150, 0, 40, 6}, QStringLiteral("[Netto]"), {}, HAlign::Right).format =
        ValueFormat::money();
    // The group is keyed on the evaluated text of this expression: a change of Werkspan from one
    // record to the next closes one group with its footer and opens another with its header.
    Group &g = list.addGroup(QStringLiteral("[Werkspan]"));
    g.header.height = 7;
    g.header.addText({0, 0, 190, 6}, QStringLiteral("Workgroup: [Werkspan] of [COUNT]"), Font{}.withBold());
    g.footer.height = 7;
    g.footer.addText({0, 0, 150, 6}, QStringLiteral("Group [Werkspan] total ([COUNT] people):"));
    g.footer.addText({150, 0, 40, 6}, QStringLiteral("[SUM(Netto)]"), {}, HAlign::Right).format =
        ValueFormat::money();
    r.reportSummary.height = 8;
    // The summary stands outside the data band, and here the field is named together with its
    // source. The sum covers the three groups together, unlike the group footers, whose sums start
    // again with each group.
    r.reportSummary.addText({0, 0, 150, 6}, QStringLiteral("Total payouts : [SUM(paysheet.Netto)]")).format =
        ValueFormat::money();
    r.reportSummary.addText({0, 6, 150, 6}, QStringLiteral("Total number of people [COUNT]"));

    Sources sources;
    sources.add(QStringLiteral("paysheet"), paysheet);
    const Document doc = prepare(r, sources, fixedRun());
    const QString path = pdfPath(QStringLiteral("list.pdf"));
    QString error;
    ASSERT_TRUE(exportPdf(doc, path, &error)) << error.toStdString();

    const QStringList pages = pdftext::pages(path);
    ASSERT_EQ(pages.size(), doc.pageCount());
    // Later checks index pages[1] and expect the first and last page to differ, so a shorter
    // result has to end the test here.
    ASSERT_GE(pages.size(), 3);
    EXPECT_TRUE(pdftext::info(path).contains(
        QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages.size()))));
    const QString all = pages.join(QLatin1Char('\n'));
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Page : %1 of %2").arg(p + 1).arg(pages.size())))
            << pages[p].toStdString();
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Printed : 2023/06/30, 16:45:00")));
        EXPECT_TRUE(pages[p].contains(QRegularExpression(QStringLiteral("Nr\\s+Name\\s+Net"))));
    }
    for (const auto &[group, cents] : groupCents) {
        // Group names and amounts are escaped because the point in an amount such as 50,143.40
        // would otherwise match any character. The gap before the amount is matched loosely, since
        // the spacing of extracted columns is not fixed, and the closing newline rejects extra
        // digits after the amount.
        const QRegularExpression line(QStringLiteral("Group %1 total \\(%2 people\\):\\s+%3\\n")
                                          .arg(QRegularExpression::escape(group))
                                          .arg(groupCount[group])
                                          .arg(QRegularExpression::escape(money(cents))));
        EXPECT_TRUE(all.contains(line)) << group.toStdString() << " " << money(cents).toStdString();
    }
    // The header is printed ahead of its records, so its [COUNT] has to be known before they are
    // placed. The newline after the count keeps an expected 4 from matching 40.
    for (const auto &[group, count] : groupCount) // a group header knows its group's records
        EXPECT_TRUE(all.contains(QStringLiteral("Workgroup: %1 of %2\n").arg(group).arg(count)));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Total payouts : ") + money(totalCents)));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Total number of people 100")));
    EXPECT_TRUE(pages.first().contains(QStringLiteral("PAY LIST")));
    EXPECT_FALSE(pages[1].contains(QStringLiteral("PAY LIST"))); // the title prints once
    // Every employee printed once, in order.
    int last = -1;
    for (int i = 1; i <= 100; ++i) {
        // The word boundaries keep employee 1 from matching 10 or 100. A missing employee gives
        // -1, which fails the comparison below even on the first round, because last starts at -1.
        const int at = int(all.indexOf(QRegularExpression(QStringLiteral("\\b%1\\s+Employee %1\\b").arg(i))));
        ASSERT_GT(at, last) << i;
        last = at;
    }
}

// A band whose text stretches past the room left on a page moves whole to the next page,
// and what lies below the text moves down with it.
TEST_F(ReportTest, StretchedBandMovesToTheNextPage)
{
    MemoryRowSource notes({QStringLiteral("Nr"), QStringLiteral("Note")});
    // The 27 short notes take 270 mm of the 277 mm between the margins, so 7 mm are left when note
    // 28 is due.
    for (int i = 1; i <= 27; ++i)
        notes.append({i, QStringLiteral("Short note %1").arg(i)});
    QStringList words;
    for (int i = 1; i <= 60; ++i)
        words << QStringLiteral("word%1").arg(i);
    notes.append({28, words.join(QLatin1Char(' '))});

    Report r;
    DataBand &d = r.addData(QStringLiteral("notes"), 10);
    d.band.stretch = true;
    d.band.addText({0, 0, 15, 5}, QStringLiteral("[Nr]"));
    TextObject &memo = d.band.addText({15, 0, 60, 5}, QStringLiteral("[Note]"));
    memo.wordWrap = true;
    memo.stretch = true;
    // This text starts at 5 mm, exactly where the unstretched memo ends, so the memo's growth has
    // to push it down rather than print over it.
    d.band.addText({15, 5, 60, 5}, QStringLiteral("End of note [Nr]"));

    Sources s;
    s.add(QStringLiteral("notes"), notes);
    const Document doc = prepare(r, s, fixedRun());
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(pageOf(doc, QStringLiteral("Short note 27")), 0);
    // The trailing space keeps "word1 " from matching word10 to word19.
    EXPECT_EQ(pageOf(doc, QStringLiteral("word1 ")), 1);
    const TextItem *moved = findText(doc, 1, QStringLiteral("word1 "));
    ASSERT_NE(moved, nullptr);
    EXPECT_NEAR(moved->rect.top(), 10.0, 0.01); // the top margin of page 2
    EXPECT_GT(moved->lines.size(), 3);
    // The stretched height is exactly the wrapped lines times the line height, with nothing left
    // over from the 5 mm in the definition.
    EXPECT_NEAR(moved->rect.height(), moved->lines.size() * moved->lineHeight, 0.01);
    // Wrapping drops the space at each break, so joining the lines with spaces must give back the
    // original 60 words in order.
    EXPECT_EQ(moved->lines.join(QLatin1Char(' ')), words.join(QLatin1Char(' ')));
    const TextItem *below = findText(doc, 1, QStringLiteral("End of note 28"));
    ASSERT_NE(below, nullptr);
    EXPECT_NEAR(below->rect.top(), moved->rect.bottom(), 0.01);

    const QString path = pdfPath(QStringLiteral("stretch.pdf"));
    ASSERT_TRUE(exportPdf(doc, path));
    const QStringList pages = pdftext::pages(path);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_FALSE(pages[0].contains(QStringLiteral("word1")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("word60")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("End of note 28")));
}

// A text longer than a whole page continues on the next pages; no line is lost.
TEST_F(ReportTest, BandTallerThanAPageContinuesOnTheNextPages)
{
    MemoryRowSource memo({QStringLiteral("Text")});
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("line %1").arg(i);
    // The text holds its own line breaks and word wrap is not switched on, so the 150 entries are
    // the lines that must come out.
    memo.append({lines.join(QLatin1Char('\n'))});
    Report r;
    r.pageFooter.height = 8;
    r.pageFooter.addText({0, 0, 50, 6}, QStringLiteral("Page [Page#]"));
    DataBand &d = r.addData(QStringLiteral("memo"), 5);
    d.band.stretch = true;
    TextObject &t = d.band.addText({0, 0, 100, 5}, QStringLiteral("[Text]"));
    t.stretch = true;
    t.frame = Frame::box();
    Sources s;
    s.add(QStringLiteral("memo"), memo);
    const Document doc = prepare(r, s, fixedRun());
    ASSERT_GE(doc.pageCount(), 3);
    QStringList printed;
    // The footer keeps the lowest 8 mm of the content area, so this is the lower limit for the
    // body text on each page.
    const double footerTop = doc.page.contentRect().bottom() - 8;
    for (const Page &p : doc.pages) {
        for (const Item &item : p.items) {
            const auto *ti = std::get_if<TextItem>(&item);
            // Footer items start with "Page" and are left out, while the memo's lines start with
            // "line". Using value(0) yields an empty string for an item without lines, where
            // indexing would be out of range.
            if (!ti || ti->lines.value(0).startsWith(QStringLiteral("Page")))
                continue;
            // The bottom edge is computed from the number of lines rather than the rectangle, so
            // lines running out of their own frame into the footer would be noticed.
            EXPECT_LE(ti->rect.top() + ti->lines.size() * ti->lineHeight, footerTop + 0.01);
            printed += ti->lines;
        }
    }
    // Comparing the full list in order catches a line that is lost, doubled or swapped where the
    // text is split between pages.
    EXPECT_EQ(printed, lines);
}

// A company logo from a graphic field (BMP bytes, as the tables keep pictures).
TEST_F(ReportTest, PictureComesFromAGraphicField)
{
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(logo.save(&buffer, "BMP"));

    MemoryRowSource firma({QStringLiteral("FirmaNaam"), QStringLiteral("FirmaLogo")});
    firma.append({QStringLiteral("Acme Farms"), bmp});
    Report r;
    r.reportTitle.height = 40;
    // The report has no data band at all, so the title reads the FIRMA record without a band
    // stepping through the source.
    PictureObject &pic = r.reportTitle.addPicture({0, 0, 60, 60}, QStringLiteral("FIRMA.FirmaLogo"));
    // With centring off, the scaled picture stays in the top left corner of its 60 by 60 mm box.
    pic.center = false;
    r.reportTitle.addText({70, 0, 100, 8}, QStringLiteral("[FirmaNaam]"));
    Sources s;
    s.add(QStringLiteral("FIRMA"), firma);
    const Document doc = prepare(r, s, fixedRun());
    ASSERT_EQ(doc.pageCount(), 1);
    const ImageItem *image = nullptr;
    for (const Item &item : doc.pages[0].items) {
        if (const auto *i = std::get_if<ImageItem>(&item))
            image = i;
    }
    ASSERT_NE(image, nullptr);
    // The 40 by 20 pixel logo is limited by the box width: 60 mm wide gives 30 mm high, placed at
    // the 10 mm margins.
    EXPECT_EQ(image->rect, QRectF(10, 10, 60, 30)); // aspect kept: 2 to 1
    const QImage page = pageImage(doc, 0, 72);
    // Pixels per millimetre at 72 dpi, about 2.83. The point 40, 25 mm lies inside the picture,
    // which ends at 40 mm down; 40, 45 mm lies below it but still inside the box, so it must stay
    // white.
    const double k = 72 / 25.4;
    EXPECT_EQ(page.pixelColor(int(40 * k), int(25 * k)), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(int(40 * k), int(45 * k)), QColor(Qt::white));

    const QString path = pdfPath(QStringLiteral("logo.pdf"));
    ASSERT_TRUE(exportPdf(doc, path));
    const QString images = pdftext::imageList(path);
    // The expected row gives 40 by 20, so the picture is stored at its own pixel size and not
    // resampled to its printed size.
    EXPECT_TRUE(images.contains(QRegularExpression(QStringLiteral("\\n\\s+1\\s+0\\s+image\\s+40\\s+20\\s"))))
        << images.toStdString();
    EXPECT_TRUE(pdftext::pages(path).value(0).contains(QStringLiteral("Acme Farms")));

    // An empty graphic field prints no picture and no error.
    MemoryRowSource noLogo({QStringLiteral("FirmaNaam"), QStringLiteral("FirmaLogo")});
    noLogo.append({QStringLiteral("Acme Farms"), QByteArray()});
    Sources s2;
    s2.add(QStringLiteral("FIRMA"), noLogo);
    const Document plain = prepare(r, s2, fixedRun());
    for (const Item &item : plain.pages[0].items)
        EXPECT_FALSE(std::holds_alternative<ImageItem>(item));
}

// Detail records under each master record, linked by number; the master filter, the detail
// footer's sums, other sources read as they were with each record.
TEST_F(ReportTest, DetailBandsPrintTheirMastersRecords)
{
    MemoryRowSource employees({QStringLiteral("Nommer"), QStringLiteral("Naam"), QStringLiteral("Betaal")});
    employees.append({1, QStringLiteral("Adams"), QStringLiteral("Betaal")});
    employees.append({2, QStringLiteral("Botha"), QStringLiteral("Nee")});
    employees.append({3, QStringLiteral("Cele"), QStringLiteral("Betaal")});
    MemoryRowSource service({QStringLiteral("Nommer"), QStringLiteral("Start"), QStringLiteral("Days")});
    service.append({1, QDate(2020, 1, 6), 10.5});
    service.append({3, QDate(2021, 2, 1), 4.0});
    service.append({1, QDate(2022, 3, 1), 2.25});
    service.append({2, QDate(2019, 5, 5), 99.0});

    Report r;
    DataBand &m = r.addData(QStringLiteral("AANSTEL"), 6);
    // Botha fails this filter, so his 99 service days must not reach a detail band or the final
    // sum, and [Line#] goes from 1 for Adams to 2 for Cele.
    m.filter = [](const Values &v) {
        return v[QStringLiteral("Betaal")].toString() == QLatin1String("Betaal");
    };
    m.band.addText({0, 0, 100, 6}, QStringLiteral("Employee [Nommer] [Naam] #[Line#]"));
    DataBand &d = m.addDetail(QStringLiteral("service"), 5);
    // Pairs the master's number with the detail's. The service rows are not sorted by number, so
    // the two rows of employee 1 have to be picked out from around the row of employee 3.
    d.link = {{QStringLiteral("Nommer"), QStringLiteral("Nommer")}};
    d.band.addText({10, 0, 100, 5}, QStringLiteral("Start Date [Start] days [Days] of [AANSTEL.Naam]"));
    d.footer.height = 5;
    // Adams gets 10.5 + 2.25 = 12.75 in 2. The two decimals apply to the sum, so Cele's 4 prints
    // as 4.00 here but as 4 in the unformatted detail line, while the count stays a whole number.
    d.footer.addText({10, 0, 100, 5}, QStringLiteral("Days total [SUM(Days)] in [COUNT]")).format =
        ValueFormat::number(2);
    r.reportSummary.height = 5;
    // In the summary the plain [COUNT] counts master records, giving 2 people, while the sum
    // covers the detail rows that were printed: 12.75 + 4 = 16.75.
    r.reportSummary.addText({0, 0, 100, 5}, QStringLiteral("All days [SUM(service.Days)], [COUNT] people"));

    Sources s;
    s.add(QStringLiteral("AANSTEL"), employees).add(QStringLiteral("service"), service);
    const Document doc = prepare(r, s, fixedRun());
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(
        doc.pages[0].textLines(),
        (QStringList{QStringLiteral("Employee 1 Adams #1"),
                     QStringLiteral("Start Date 2020/01/06 days 10.5 of Adams"),
                     QStringLiteral("Start Date 2022/03/01 days 2.25 of Adams"),
                     QStringLiteral("Days total 12.75 in 2"), QStringLiteral("Employee 3 Cele #2"),
                     QStringLiteral("Start Date 2021/02/01 days 4 of Cele"),
                     QStringLiteral("Days total 4.00 in 1"), QStringLiteral("All days 16.75, 2 people")}));
}

// Page breaks: one payslip per page (no blank page at the end), two 134 mm payslips per A4
// page, a group that starts a page, and a group kept together.
TEST_F(ReportTest, PageBreaksAndPayslipsPerPage)
{
    MemoryRowSource slips({QStringLiteral("Nommer"), QStringLiteral("Werkspan")});
    for (int i = 1; i <= 5; ++i)
        slips.append({i, i <= 2 ? QStringLiteral("A") : QStringLiteral("B")});
    // The same Sources object serves the four reports below, so each prepare call has to read the
    // rows again from the first one.
    Sources s;
    s.add(QStringLiteral("BSTAAT"), slips);

    Report one;
    DataBand &d1 = one.addData(QStringLiteral("BSTAAT"), 100);
    d1.band.pageBreakAfter = true;
    d1.band.addText({0, 0, 50, 6}, QStringLiteral("PAYSHEET [Nommer]"));
    const Document perPage = prepare(one, s, fixedRun());
    // Five pages and not six: the break after the last payslip opens no further page.
    ASSERT_EQ(perPage.pageCount(), 5);
    for (int p = 0; p < 5; ++p)
        EXPECT_EQ(perPage.pages[std::size_t(p)].textLines(),
                  QStringList{QStringLiteral("PAYSHEET %1").arg(p + 1)});

    Report two;
    two.page = PageSetup::a4();
    // Two bands take 268 of the 277 mm and a third does not fit, so five payslips fill three
    // pages.
    DataBand &d2 = two.addData(QStringLiteral("BSTAAT"), 134);
    d2.band.addText({0, 10, 50, 6}, QStringLiteral("PAYSHEET [Nommer]"));
    const Document twoPerPage = prepare(two, s, fixedRun());
    ASSERT_EQ(twoPerPage.pageCount(), 3);
    EXPECT_EQ(twoPerPage.pages[0].textLines(),
              (QStringList{QStringLiteral("PAYSHEET 1"), QStringLiteral("PAYSHEET 2")}));
    const TextItem *second = findText(twoPerPage, 0, QStringLiteral("PAYSHEET 2"));
    ASSERT_NE(second, nullptr);
    // Top margin of 10, the first band of 134, then the text's own offset of 10 inside the second
    // band: 154 mm.
    EXPECT_NEAR(second->rect.top(), 10 + 134 + 10, 0.01);

    Report grouped;
    DataBand &d3 = grouped.addData(QStringLiteral("BSTAAT"), 6);
    d3.band.addText({0, 0, 50, 6}, QStringLiteral("[Nommer]"));
    d3.addGroup(QStringLiteral("[Werkspan]")).startNewPage = true;
    const Document byGroup = prepare(grouped, s, fixedRun());
    // Group A stays on the page that is already open, so starting a new page for the first group
    // leaves no blank page in front.
    ASSERT_EQ(byGroup.pageCount(), 2);
    EXPECT_EQ(byGroup.pages[1].textLines(),
              (QStringList{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}));

    Report kept;
    kept.reportTitle.height = 250; // leaves 27 mm on page 1
    DataBand &d4 = kept.addData(QStringLiteral("BSTAAT"), 6);
    d4.band.addText({0, 0, 50, 6}, QStringLiteral("[Nommer]"));
    Group &g = d4.addGroup(QStringLiteral("[Werkspan]"));
    // Group A needs a header and two rows, 18 mm, and fits in the 27 mm, leaving 9. Group B needs
    // 24 mm and moves as a whole, so page 2 carries its header and three rows.
    g.keepTogether = true;
    g.header.height = 6;
    g.header.addText({0, 0, 50, 6}, QStringLiteral("Group [Werkspan]"));
    const Document together = prepare(kept, s, fixedRun());
    ASSERT_EQ(together.pageCount(), 2);
    EXPECT_EQ(pageOf(together, QStringLiteral("Group A")), 0);
    EXPECT_EQ(pageOf(together, QStringLiteral("Group B")), 1); // 4 bands of 6 mm do not fit in 9 mm
    EXPECT_EQ(together.pages[1].textLines().size(), 4);
}

// The title comes first on page 1 with the page header below it; a title on a page of its
// own and a title taller than a page.
TEST_F(ReportTest, TitleComesBeforeThePageHeader)
{
    MemoryRowSource rows({QStringLiteral("Nommer")});
    rows.append({1});
    rows.append({2});
    Sources s;
    s.add(QStringLiteral("rows"), rows);
    Report r;
    r.reportTitle.height = 20;
    r.reportTitle.addText({0, 0, 100, 8}, QStringLiteral("TITLE"));
    r.pageHeader.height = 8;
    r.pageHeader.addText({0, 0, 100, 8}, QStringLiteral("Header [Page#]"));
    DataBand &d = r.addData(QStringLiteral("rows"), 8);
    // The break takes effect between rows: row 1 stays under the title and header on page 1, and
    // row 2 opens page 2.
    d.band.pageBreakBefore = true;
    d.band.addText({0, 0, 100, 8}, QStringLiteral("Row [Nommer]"));
    const Document doc = prepare(r, s, fixedRun());
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.pages[0].textLines(),
              (QStringList{QStringLiteral("TITLE"), QStringLiteral("Header 1"), QStringLiteral("Row 1")}));
    // Margin of 10 plus the title's 20 mm puts the header at 30 mm.
    EXPECT_NEAR(findText(doc, 0, QStringLiteral("Header 1"))->rect.top(), 30, 0.01);
    EXPECT_EQ(doc.pages[1].textLines(), (QStringList{QStringLiteral("Header 2"), QStringLiteral("Row 2")}));

    r.reportTitle.pageBreakAfter = true;
    const Document own = prepare(r, s, fixedRun());
    // Title page plus one page for each row. The break after the title and the break before row 1
    // fall together and make one new page, not two.
    ASSERT_EQ(own.pageCount(), 3);
    EXPECT_EQ(own.pages[0].textLines(), (QStringList{QStringLiteral("TITLE"), QStringLiteral("Header 1")}));

    Report tall;
    // At 400 mm the title exceeds the 277 mm of content, so the text at 390 mm lands on page 2,
    // where the rows follow in the room that remains.
    tall.reportTitle.height = 400;
    tall.reportTitle.addText({0, 0, 100, 8}, QStringLiteral("TOP"));
    tall.reportTitle.addText({0, 390, 100, 8}, QStringLiteral("BOTTOM"));
    tall.addData(QStringLiteral("rows"), 8).band.addText({0, 0, 100, 8}, QStringLiteral("Row [Nommer]"));
    const Document split = prepare(tall, s, fixedRun());
    ASSERT_EQ(split.pageCount(), 2);
    EXPECT_EQ(pageOf(split, QStringLiteral("TOP")), 0);
    EXPECT_EQ(pageOf(split, QStringLiteral("BOTTOM")), 1);
    EXPECT_EQ(pageOf(split, QStringLiteral("Row 2")), 1);
}

// The page header and footer count and sum the records placed on their own page; a page
// without records counts none, and the summary still covers them all.
TEST_F(ReportTest, PageBandsCountAndSumTheirPagesRecords)
{
    MemoryRowSource rows({QStringLiteral("Nommer"), QStringLiteral("Days")});
    for (int i = 1; i <= 25; ++i)
        rows.append({i, 1});
    Sources s;
    s.add(QStringLiteral("rows"), rows);
    Report r;
    r.page = PageSetup::custom({100, 120}, QMarginsF(10, 10, 10, 10)); // 100 mm of content
    r.reportTitle.height = 10;
    r.reportTitle.addText({0, 0, 80, 8}, QStringLiteral("TITLE"));
    r.pageHeader.height = 10;
    // The header is placed above the rows it counts, so its value depends on rows that are laid
    // out after it.
    r.pageHeader.addText({0, 0, 80, 8}, QStringLiteral("Head [COUNT]"));
    r.pageFooter.height = 10;
    r.pageFooter.addText({0, 0, 80, 8}, QStringLiteral("Foot [COUNT] [SUM(Days)]"));
    r.addData(QStringLiteral("rows"), 10).band.addText({0, 0, 80, 8}, QStringLiteral("Row [Nommer]"));
    r.reportSummary.height = 75;
    // The forced break produces a page without records, where the header and footer must show 0
    // while the summary still shows 25.
    r.reportSummary.pageBreakBefore = true;
    r.reportSummary.addText({0, 0, 80, 8}, QStringLiteral("All [COUNT]"));

    // Page 1: title, header and 7 rows; pages 2 and 3: header and 8 rows; page 4: header and the
    // last 2 rows; page 5: the summary alone.
    const Document doc = prepare(r, s, fixedRun());
    ASSERT_EQ(doc.pageCount(), 5);
    // Days is 1 in each row, so the sum matches the row count; it is held as text because the
    // comparison is with printed text. The counts add up to 25.
    const struct
    {
        int rows;
        const char *days;
    } expected[] = {{7, "7"}, {8, "8"}, {8, "8"}, {2, "2"}, {0, "0"}};
    for (int p = 0; p < 5; ++p) {
        SCOPED_TRACE(p);
        const QStringList lines = doc.pages[std::size_t(p)].textLines();
        // contains on a string list compares whole lines, so "Head 2" would not be satisfied by
        // "Head 25".
        EXPECT_TRUE(lines.contains(QStringLiteral("Head %1").arg(expected[p].rows)))
            << lines.join(u'|').toStdString();
        EXPECT_TRUE(lines.contains(
            QStringLiteral("Foot %1 %2").arg(expected[p].rows).arg(QLatin1String(expected[p].days))))
            << lines.join(u'|').toStdString();
    }
    EXPECT_EQ(pageOf(doc, QStringLiteral("All 25")), 4);
}

// Objects and bands printed on a condition, texts given by code, the page header reading the
// first record of its page, alignment inside fixed column widths.
TEST_F(ReportTest, ConditionsCodeTextsAndPageHeaderRecords)
{
    MemoryRowSource rows(
        {QStringLiteral("Nommer"), QStringLiteral("ID"), QStringLiteral("Pasport"), QStringLiteral("Show")});
    // Odd numbers get an ID and an empty passport, even numbers the reverse; number 1 becomes
    // 8001015000001. Only number 5 has Show set to false.
    for (int i = 1; i <= 60; ++i)
        rows.append({i, i % 2 ? QStringLiteral("8001015%1").arg(i, 6, 10, QLatin1Char('0')) : QString(),
                     i % 2 ? QString() : QStringLiteral("P%1").arg(i), i != 5});
    Report r;
    r.pageHeader.height = 6;
    r.pageHeader.addText({0, 0, 100, 6}, QStringLiteral("From employee [Nommer]"));
    DataBand &d = r.addData(QStringLiteral("rows"), 6);
    d.band.printWhen = [](const Values &v) { return v[QStringLiteral("Show")].toBool(); };
    d.band.addText({0, 0, 100, 6}, [](const Values &v) {
        const QString id = v[QStringLiteral("ID")].toString();
        if (!id.isEmpty())
            return QStringLiteral("ID: ") + id;
        return QStringLiteral("Passport NR: ") + v[QStringLiteral("Pasport")].toString();
    });
    TextObject &hidden = d.band.addText({100, 0, 40, 6}, QStringLiteral("even"));
    hidden.printWhen = [](const Values &v) { return v[QStringLiteral("Nommer")].toInt() % 2 == 0; };
    TextObject &cut = d.band.addText({150, 0, 12, 6}, QStringLiteral("[Nommer] ABCDEFGHIJKLMNOP"));
    cut.clip = true;
    Sources s;
    s.add(QStringLiteral("rows"), rows);
    const Document doc = prepare(r, s, fixedRun());
    ASSERT_EQ(doc.pageCount(), 2);
    const QStringList p1 = doc.pages[0].textLines();
    EXPECT_EQ(p1.value(0), QStringLiteral("From employee 1"));
    EXPECT_EQ(p1.value(1), QStringLiteral("ID: 8001015000001"));
    // Row 1 gives two lines, its ID and the narrow column, since "even" is suppressed there. Row 2
    // therefore starts at index 3 and is the first to show "even", at index 4.
    EXPECT_EQ(p1.value(3), QStringLiteral("Passport NR: P2"));
    EXPECT_EQ(p1.value(4), QStringLiteral("even"));
    EXPECT_TRUE(p1.contains(QStringLiteral("ID: 8001015000003")));
    EXPECT_FALSE(p1.contains(QStringLiteral("ID: 8001015000005"))); // band 5 hidden
    EXPECT_TRUE(p1.contains(QStringLiteral("ID: 8001015000007")));
    const QString firstOnPage2 = doc.pages[1].textLines().value(1);
    const QString header2 = doc.pages[1].textLines().value(0);
    ASSERT_TRUE(header2.startsWith(QStringLiteral("From employee ")));
    // The prefix "From employee " is 14 characters long. Below the 6 mm header there is room for
    // 45 bands of 6 mm, so page 2 has to begin beyond employee 40.
    const int n = header2.mid(14).toInt();
    EXPECT_GT(n, 40);
    // The header must name the record in the first band of its own page. Both kinds of text end in
    // the employee number, so this holds for an ID line and a passport line alike.
    EXPECT_TRUE(firstOnPage2.endsWith(QString::number(n))) << firstOnPage2.toStdString();
    const TextItem *clipped = findText(doc, 0, QStringLiteral("1 ABC"));
    ASSERT_NE(clipped, nullptr);
    // Clipping shortens the stored line itself, so the text that does not fit in 12 mm is absent
    // from the item and not merely hidden when drawn.
    EXPECT_LT(clipped->lines.value(0).size(), QStringLiteral("1 ABCDEFGHIJKLMNOP").size());
}

// The source has a field but no records, so these faults have to be found from the definition
// itself and not while a record is being printed.
TEST_F(ReportTest, FaultyDefinitionsAreReported)
{
    MemoryRowSource rows({QStringLiteral("Nommer")});
    Sources s;
    s.add(QStringLiteral("rows"), rows);
    const auto withText = [&](const QString &text) {
        Report r;
        r.addData(QStringLiteral("rows"), 5).band.addText({0, 0, 10, 5}, text);
        return r;
    };
    EXPECT_THROW(prepare(withText(QStringLiteral("[Nomer]")), s), ReportError);
    EXPECT_THROW(prepare(withText(QStringLiteral("[rows.Naam]")), s), ReportError);
    EXPECT_THROW(prepare(withText(QStringLiteral("[SUM(Bedrag)]")), s), ReportError);
    // The opening bracket is not closed, which is an error and not literal text.
    EXPECT_THROW(prepare(withText(QStringLiteral("Page [Page#")), s), ReportError);
    // Accepted forms: a doubled opening bracket, and a source and field name written in another
    // letter case, with the field in quotes.
    EXPECT_NO_THROW(prepare(withText(QStringLiteral("[[Nommer] [ROWS.\"nommer\"]")), s));
    Report r;
    r.addData(QStringLiteral("missing"), 5);
    EXPECT_THROW(prepare(r, s), ReportError);
}

// Page size and orientation reach the PDF and the printer; a failed export leaves no file.
TEST_F(ReportTest, PageSetupPrintingAndFailedExport)
{
    MemoryRowSource rows({QStringLiteral("Nommer")});
    rows.append({7});
    Report r;
    r.page = PageSetup::a5(QPageLayout::Landscape, 15);
    r.addData(QStringLiteral("rows"), 6).band.addText({0, 0, 50, 6}, QStringLiteral("Number [Nommer]"));
    Sources s;
    s.add(QStringLiteral("rows"), rows);
    const Document doc = prepare(r, s, fixedRun());
    EXPECT_EQ(doc.pages[0].items.size(), 1u);
    // The band starts at the 15 mm margins given to the page setup. std::get throws if the only
    // item is not a text, which also fails the test.
    EXPECT_EQ(std::get<TextItem>(doc.pages[0].items[0]).rect.topLeft(), QPointF(15, 15));

    const QString path = pdfPath(QStringLiteral("a5.pdf"));
    ASSERT_TRUE(exportPdf(doc, path));
    const QString info = pdftext::info(path);
    // A5 landscape is 210 by 148 mm, about 595.3 by 419.5 points; the pattern accepts 419 or 420
    // so that rounding does not matter.
    EXPECT_TRUE(info.contains(
        QRegularExpression(QStringLiteral("Page size:\\s+595\\S* x 4(19|20)\\S* pts \\(A5\\)"))))
        << info.toStdString();

    // Printing goes to a PDF file, so no real printer is needed. The printer is given no page size
    // here, so the A5 found below comes from the document.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString printed = pdfPath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(printed);
    ASSERT_TRUE(print(doc, printer));
    EXPECT_TRUE(pdftext::pages(printed).value(0).contains(QStringLiteral("Number 7")));
    EXPECT_TRUE(pdftext::info(printed).contains(QStringLiteral("(A5)")));

    // The folder does not exist, so the file cannot be opened: the export returns false and fills
    // in the error text.
    const QString bad = pdfPath(QStringLiteral("no/such/folder/x.pdf"));
    QString error;
    EXPECT_FALSE(exportPdf(doc, bad, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(bad));
}

} // namespace
