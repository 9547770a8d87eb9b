/*
 * Drives the preview window as a user would, by finding its buttons and boxes by object name and
 * clicking them, and checks the pages, the zoom, printing, PDF export and page setup. Small
 * helpers build a report and prepare it into a Document, which the window then shows. Dialogs are
 * replaced by functions set on the window, so the tests run without anyone to answer them. Page
 * setup also needs a rebuild function, because a Document is already laid out for its paper.
 */
#include "support/PdfText.h"

#include "platform/report/Engine.h"
#include "platform/report/preview/PreviewWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace platform::report;

namespace {

// Each row prints one line and then ends the page, so the number of rows decides the number of
// pages. The break after the last row adds no empty page: three rows give three pages.
Report threePageReport()
{
    Report r;
    r.title = QStringLiteral("Preview test");
    DataBand &d = r.addData(QStringLiteral("rows"), 20);
    d.band.pageBreakAfter = true;
    d.band.addText({0, 0, 100, 8}, QStringLiteral("Payslip [Nommer], page [Page#] of [TotalPages#]"));
    return r;
}

Document threePages()
{
    MemoryRowSource rows({QStringLiteral("Nommer")});
    for (int i = 1; i <= 3; ++i)
        rows.append({i});
    const Report r = threePageReport();
    Sources s;
    s.add(QStringLiteral("rows"), rows);
    return prepare(r, s); // the document holds its own copy of the values
}

// Finds a child by type and object name. A missing one is recorded with its name before the null
// pointer goes back to the caller, which tells which name no longer matches.
template <typename T> T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

TEST(ReportPreview, StepsThroughPagesAndZooms)
{
    PreviewWindow w(threePages());
    QLabel *label = child<QLabel>(w, "pageLabel");
    QLabel *view = child<QLabel>(w, "pageView");
    EXPECT_EQ(label->text(), QStringLiteral("Page 1 of 3"));
    EXPECT_FALSE(child<QToolButton>(w, "previousButton")->isEnabled());
    child<QToolButton>(w, "nextButton")->click();
    child<QToolButton>(w, "nextButton")->click();
    EXPECT_EQ(label->text(), QStringLiteral("Page 3 of 3"));
    EXPECT_FALSE(child<QToolButton>(w, "nextButton")->isEnabled());
    child<QToolButton>(w, "previousButton")->click();
    // currentPage counts from 0 while the label counts from 1, so page 2 of 3 is index 1.
    EXPECT_EQ(w.currentPage(), 1);
    child<QToolButton>(w, "firstButton")->click();
    EXPECT_EQ(w.currentPage(), 0);
    child<QToolButton>(w, "lastButton")->click();
    EXPECT_EQ(w.currentPage(), 2);

    const int width100 = view->pixmap().width();
    // An A4 page is 210 mm wide, which at 96 dots per inch is about 794 pixels at 100%. The pixmap
    // is counted in device pixels, hence the screen's ratio; 2 pixels are allowed for rounding.
    EXPECT_NEAR(width100, 210 / 25.4 * 96 * w.devicePixelRatioF(), 2);
    QComboBox *zoom = child<QComboBox>(w, "zoomBox");
    zoom->setCurrentIndex(zoom->findText(QStringLiteral("200%")));
    EXPECT_DOUBLE_EQ(w.zoom(), 2.0);
    EXPECT_NEAR(view->pixmap().width(), 2 * width100, 2);
}

TEST(ReportPreview, ALandscapePageOpensFittedToTheWindowsWidthUnderTheReportsCaption)
{
    Report r = threePageReport();
    r.page = PageSetup::a4(QPageLayout::Landscape);
    r.title = QStringLiteral("LIST OF BANK TRANSFERS");
    MemoryRowSource rows({QStringLiteral("Nommer")});
    rows.append({1});
    Sources s;
    s.add(QStringLiteral("rows"), rows);
    PreviewWindow w(prepare(r, s));
    // The window has to be shown so that its layout is done and the scroll area has a real width
    // to fit the page into.
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("LIST OF BANK TRANSFERS"));
    QComboBox *zoom = child<QComboBox>(w, "zoomBox");
    EXPECT_EQ(zoom->currentText(), QStringLiteral("Page width"));
    EXPECT_TRUE(w.fitsPageWidth());
    auto *scroll = w.findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    // The pixmap's width is in device pixels and the viewport's is not, so it is divided by the
    // ratio before the two are compared.
    const double shown = child<QLabel>(w, "pageView")->pixmap().width() / w.devicePixelRatioF();
    EXPECT_LE(shown, scroll->viewport()->width());
    // The page may not be wider than the viewport, nor more than 40 pixels narrower; without this
    // lower bound a tiny page would pass as fitted.
    EXPECT_GT(shown, scroll->viewport()->width() - 40);
    EXPECT_LT(w.zoom(), 1.0); // 297 mm do not fit at actual size

    // A wider window fits again; a zoom chosen ends the fitting.
    const double fitted = w.zoom();
    w.resize(w.width() + 200, w.height());
    // Lets pending events such as layout updates run before the new zoom is read.
    QApplication::processEvents();
    EXPECT_GT(w.zoom(), fitted);
    zoom->setCurrentIndex(zoom->findText(QStringLiteral("100%")));
    EXPECT_FALSE(w.fitsPageWidth());
    EXPECT_DOUBLE_EQ(w.zoom(), 1.0);

    // Upright pages open at actual size.
    PreviewWindow upright(threePages());
    EXPECT_FALSE(upright.fitsPageWidth());
    EXPECT_EQ(child<QComboBox>(upright, "zoomBox")->currentText(), QStringLiteral("100%"));
    EXPECT_EQ(upright.windowTitle(), QStringLiteral("Preview test"));
}

TEST(ReportPreview, PrintsAndSavesAsPdf)
{
    QTemporaryDir dir;
    PreviewWindow w(threePages());
    QStringList errors;
    // Errors are collected in a list, which allows them to be counted at the end.
    w.setErrorSink([&](const QString &m) { errors << m; });

    const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
    w.setPdfPathChooser([&] { return saved; });
    child<QToolButton>(w, "pdfButton")->click();
    const QStringList pages = pdftext::pages(saved);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Payslip 3, page 3 of 3")));

    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    // Stands in for the print dialog: it sends the output to a PDF file, picks pages 2 to 3, and
    // returns true to go ahead.
    w.setPrinterSetup([&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        return true;
    });
    child<QToolButton>(w, "printButton")->click();
    const QStringList printedPages = pdftext::pages(printed);
    ASSERT_EQ(printedPages.size(), 2);
    // The first printed sheet is page 2 of the document and still says of 3: page numbers were
    // fixed when the report was prepared and do not follow the print range.
    EXPECT_TRUE(printedPages[0].contains(QStringLiteral("Payslip 2, page 2 of 3")));

    // Cancelled dialogs do nothing; a failed export is told.
    const QString cancelled = dir.filePath(QStringLiteral("cancelled.pdf"));
    w.setPrinterSetup([](QPrinter &) { return false; });
    EXPECT_FALSE(w.printDocument());
    w.setPdfPathChooser([] { return QString(); });
    EXPECT_FALSE(w.savePdf());
    w.setPdfPathChooser([&] { return dir.filePath(QStringLiteral("missing/x.pdf")); });
    EXPECT_FALSE(w.savePdf());
    // Three calls returned false, but just the export into a missing folder is an error.
    // Cancelling the printer setup or the file choice is silent.
    EXPECT_EQ(errors.size(), 1);
}

// The page setup prepares the report again on the paper chosen.
TEST(ReportPreview, PageSetupPreparesTheReportAgain)
{
    // The rows and sources are declared before the window because its rebuild function refers to
    // them and reads them again on a change of page.
    MemoryRowSource rows({QStringLiteral("Nommer")});
    for (int i = 1; i <= 3; ++i)
        rows.append({i});
    Sources s;
    s.add(QStringLiteral("rows"), rows);
    const Report r = threePageReport();
    PreviewWindow w(prepare(r, s));
    EXPECT_FALSE(w.pageSetup()); // no way to prepare it again
    w.setRebuild([&](const PageSetup &page) {
        // Works on a copy, so the original report keeps its own page setup and can be prepared
        // again for another choice.
        Report changed = r;
        changed.page = page;
        return prepare(changed, s);
    });
    // Receives the page now in use and returns the new one; the optional leaves room for an answer
    // without a choice.
    w.setPageSetupChooser([](const PageSetup &current) -> std::optional<PageSetup> {
        EXPECT_EQ(current.orientation, QPageLayout::Portrait);
        return PageSetup::a5(QPageLayout::Landscape, 5);
    });
    // Moves off the first page, so that the check below shows the page being kept when the
    // document is replaced.
    w.showPage(2);
    child<QToolButton>(w, "pageSetupButton")->click();
    EXPECT_EQ(w.document().page.paperSize().toSize(), QSize(210, 148));
    EXPECT_EQ(w.document().pageCount(), 3);
    EXPECT_EQ(w.currentPage(), 2);
    // The text sits at 0, 0 in its band, so its place on the page is the new margin of 5 on both
    // sides. This shows that the items were laid out again, not just the paper size changed.
    EXPECT_EQ(std::get<TextItem>(w.document().pages[0].items[0]).rect.topLeft(), QPointF(5, 5));
}

} // namespace
