/*
 * Shows a prepared Document page by page in a dialog, with zoom, printing, PDF export and optional
 * page setup. The controls change m_page, m_zoom, m_fitWidth or m_doc, and render() then redraws
 * the label, button states and page image from them. The dialogs for printer, PDF path, page setup
 * and errors sit behind callable members, so the methods that use them depend only on the returned
 * choice. Page setup works only after setRebuild(), because another page format means preparing
 * the document anew.
 */
#include "platform/report/preview/PreviewWindow.h"
#include "platform/report/Render.h"
#include "platform/print/Print.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace platform::report {

namespace {

// Zoom 1.0 means 96 pixels per inch, so a page 210 mm wide takes about 794 pixels.
constexpr double kScreenDpi = 96.0;

QToolButton *toolButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

PreviewWindow::PreviewWindow(Document doc, QWidget *parent) : QDialog(parent), m_doc(std::move(doc))
{
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(m_doc.title.isEmpty() ? QStringLiteral("Preview") : m_doc.title);
    resize(900, 1000);

    m_printerSetup = [this](QPrinter &printer) {
        QPrintDialog dialog(&printer, this);
        // An empty document still gets the range 1 to 1, so the maximum never falls below the
        // minimum.
        dialog.setMinMax(1, std::max(1, m_doc.pageCount()));
        return dialog.exec() == QDialog::Accepted;
    };
    m_pdfPath = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Save as PDF"),
                                            m_doc.title + QStringLiteral(".pdf"),
                                            QStringLiteral("PDF files (*.pdf)"));
    };
    m_pageSetupChooser = [this](const PageSetup &current) -> std::optional<PageSetup> {
        QPrinter printer(QPrinter::HighResolution);
        // This printer only carries the layout into the dialog and back; nothing is printed with
        // it.
        printer.setPageLayout(
            QPageLayout(current.size, current.orientation, current.margins, QPageLayout::Millimeter));
        QPageSetupDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        const QPageLayout layout = printer.pageLayout();
        // Margins are read back in millimetres, the unit in which they were passed in above.
        return PageSetup{layout.pageSize(), layout.orientation(), layout.margins(QPageLayout::Millimeter)};
    };
    m_error = [this](const QString &message) {
        QMessageBox box(QMessageBox::Warning, windowTitle(), message, QMessageBox::Ok, this);
        // Plain text keeps characters such as "<" in a message from being taken as markup.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };

    auto *bar = new QHBoxLayout;
    m_first = toolButton(this, QStringLiteral("firstButton"), QStringLiteral("|<"));
    m_previous = toolButton(this, QStringLiteral("previousButton"), QStringLiteral("<"));
    m_next = toolButton(this, QStringLiteral("nextButton"), QStringLiteral(">"));
    m_last = toolButton(this, QStringLiteral("lastButton"), QStringLiteral(">|"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setTextFormat(Qt::PlainText);
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("zoomBox"));
    // The item data is the zoom factor, 0.75 for 75%. The 0.0 here is no real zoom but marks the
    // fitted mode, which the handler below recognises by its zoom > 0 test.
    m_zoomBox->addItem(QStringLiteral("Page width"), 0.0);
    for (int percent : {50, 75, 100, 125, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    // A page on its side is wider than the window: it opens fitted to the width, so that its
    // right-hand columns show.
    m_fitWidth = m_doc.page.orientation == QPageLayout::Landscape;
    // Done before the signal is connected, so choosing the initial entry does not call the handler
    // while the view is still missing. In fitted mode the zoom is worked out in resizeEvent.
    m_zoomBox->setCurrentIndex(m_fitWidth ? 0 : m_zoomBox->findData(1.0));
    m_pageSetupButton = toolButton(this, QStringLiteral("pageSetupButton"), QStringLiteral("Page setup"));
    // Hidden until setRebuild() supplies a way to prepare the document again.
    m_pageSetupButton->setVisible(false);
    auto *printButton = toolButton(this, QStringLiteral("printButton"), QStringLiteral("Print"));
    auto *pdfButton = toolButton(this, QStringLiteral("pdfButton"), QStringLiteral("Save as PDF"));
    auto *closeButton = toolButton(this, QStringLiteral("closeButton"), QStringLiteral("Close"));
    for (QWidget *w : {static_cast<QWidget *>(m_first), static_cast<QWidget *>(m_previous),
                       static_cast<QWidget *>(m_pageLabel), static_cast<QWidget *>(m_next),
                       static_cast<QWidget *>(m_last), static_cast<QWidget *>(m_zoomBox)})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(m_pageSetupButton);
    bar->addWidget(printButton);
    bar->addWidget(pdfButton);
    bar->addWidget(closeButton);

    m_view = new QLabel;
    m_view->setObjectName(QStringLiteral("pageView"));
    m_view->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    // The scroll area takes ownership of the label, which is why it was created without a parent.
    m_scroll->setWidget(m_view);
    // Lets the label fill the viewport, so a page smaller than the window is centred in it.
    m_scroll->setWidgetResizable(true);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QToolButton::clicked, this, [this] { showPage(0); });
    // May ask for page -1; showPage brings any index into range.
    connect(m_previous, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { showPage(m_doc.pageCount() - 1); });
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        const double zoom = m_zoomBox->itemData(index).toDouble();
        if (zoom > 0) {
            setZoom(zoom);
            return;
        }
        // setZoom() is not used here because it would switch the fitted mode off again.
        m_fitWidth = true;
        m_zoom = pageWidthZoom();
        render();
    });
    connect(m_pageSetupButton, &QToolButton::clicked, this, [this] { pageSetup(); });
    connect(printButton, &QToolButton::clicked, this, [this] { printDocument(); });
    connect(pdfButton, &QToolButton::clicked, this, [this] { savePdf(); });
    connect(closeButton, &QToolButton::clicked, this, &QDialog::accept);

    render();
}

void PreviewWindow::showPage(int index)
{
    // For an empty document this is 0 rather than -1, since std::clamp needs its lower bound not
    // to exceed the upper.
    const int last = std::max(0, m_doc.pageCount() - 1);
    m_page = std::clamp(index, 0, last);
    render();
}

void PreviewWindow::setZoom(double zoom)
{
    // A fixed zoom ends the fitted mode, so later resizing of the window leaves it alone.
    m_fitWidth = false;
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    render();
}

double PreviewWindow::pageWidthZoom() const
{
    // Page width in pixels at zoom 1. With about 794 pixels for 210 mm and a room of 1000, the
    // result is a zoom of about 1.26.
    const double pagePixels = m_doc.page.paperSize().width() / 25.4 * kScreenDpi;
    // The room beside a vertical scroll bar, which a page taller than the window brings.
    const int room = m_scroll->maximumViewportSize().width() -
                     m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll) - 8;
    // Without a page width or any room there is nothing to fit, so the current zoom is kept and a
    // division by zero avoided.
    if (pagePixels <= 0 || room <= 0)
        return m_zoom;
    return std::clamp(room / pagePixels, 0.1, 8.0);
}

void PreviewWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Only the fitted mode follows the window size; a fixed zoom needs no new image.
    if (m_fitWidth) {
        m_zoom = pageWidthZoom();
        render();
    }
}

void PreviewWindow::render()
{
    const int count = m_doc.pageCount();
    m_pageLabel->setText(count == 0 ? QStringLiteral("No pages")
                                    : QStringLiteral("Page %1 of %2").arg(m_page + 1).arg(count));
    // m_page counts from 0 while the label counts from 1. On the last page m_page + 1 equals
    // count, which turns the forward buttons off; with no pages all four are off.
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < count);
    m_last->setEnabled(m_page + 1 < count);
    const double ratio = devicePixelRatioF();
    // The image is drawn with the screen's pixel ratio and then marked with it, so it keeps its
    // size but gains detail: at ratio 2 and zoom 1 it is drawn at 192 dpi and shown as large as at
    // 96.
    QImage image = pageImage(m_doc, m_page, kScreenDpi * m_zoom * ratio);
    image.setDevicePixelRatio(ratio);
    m_view->setPixmap(QPixmap::fromImage(image));
}

void PreviewWindow::setRebuild(std::function<Document(const PageSetup &)> rebuild)
{
    // The function is kept and called later from pageSetup(), so whatever it refers to must live
    // as long as the window can use it. An empty function hides the button again.
    m_rebuild = std::move(rebuild);
    m_pageSetupButton->setVisible(bool(m_rebuild));
}

bool PreviewWindow::pageSetup()
{
    if (!m_rebuild || !m_pageSetupChooser)
        return false;
    // The chooser starts from the current document's page, so repeated changes build on the last
    // one chosen; an empty result means cancelled and leaves the document as it is.
    const std::optional<PageSetup> chosen = m_pageSetupChooser(m_doc.page);
    if (!chosen)
        return false;
    m_doc = m_rebuild(*chosen);
    // The new document may have fewer pages, so the index is clamped again: from page 9 of 10, a
    // rebuild to 6 pages lands on page 6.
    showPage(m_page);
    return true;
}

bool PreviewWindow::printDocument()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_doc.title);
    // Refusing the setup returns false without a message; m_error is called only when the printing
    // itself fails.
    if (!m_printerSetup || !m_printerSetup(printer))
        return false;
    QString error;
    if (!print(m_doc, printer, &error)) {
        if (m_error)
            m_error(error);
        return false;
    }
    return true;
}

bool PreviewWindow::savePdf()
{
    const QString path = m_pdfPath ? m_pdfPath() : QString();
    // An empty path means that no file was chosen, so this ends quietly and not as an error.
    if (path.isEmpty())
        return false;
    QString error;
    if (!exportPdf(m_doc, path, &error)) {
        if (m_error)
            m_error(error);
        return false;
    }
    return true;
}

void preview(const Document &doc, QWidget *parent)
{
    PreviewWindow window(doc, parent);
    // Blocks until the window is closed; the window works on its own copy of the document.
    window.exec();
}

void preview(const Report &report, const Sources &sources, const RunOptions &options, QWidget *parent)
{
    PreviewWindow window(prepare(report, sources, options), parent);
    // Capturing by reference works because exec() returns only when the window is closed, while
    // report, sources and options are still alive.
    window.setRebuild([&](const PageSetup &page) {
        // The page is changed in a copy, so the caller's report keeps its own setup.
        Report changed = report;
        changed.page = page;
        return prepare(changed, sources, options);
    });
    window.exec();
}

} // namespace platform::report
