#pragma once

#include "platform/report/Document.h"
#include "platform/report/Engine.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QPrinter;
class QScrollArea;
class QComboBox;
class QToolButton;

namespace platform::report {

// The report preview: pages, zoom, first/previous/next/last, print and save as PDF. Its title
// is the document's title, the report's caption.
// Child widgets carry object names for tests: "firstButton", "previousButton", "nextButton",
// "lastButton", "zoomBox", "pageSetupButton", "printButton", "pdfButton", "closeButton",
// "pageLabel", "pageView".
class PreviewWindow : public QDialog
{
    Q_OBJECT

public:
    explicit PreviewWindow(Document doc, QWidget *parent = nullptr);

    // Asked before printing: sets the printer up, false cancels (default: the print dialog).
    void setPrinterSetup(std::function<bool(QPrinter &)> setup) { m_printerSetup = std::move(setup); }
    // Asked for the PDF file name, empty cancels (default: a save dialog).
    void setPdfPathChooser(std::function<QString()> chooser) { m_pdfPath = std::move(chooser); }
    // Told of a failed print or export (default: a warning box).
    void setErrorSink(std::function<void(const QString &)> sink) { m_error = std::move(sink); }
    // Page setup: `rebuild` prepares the report again on another paper; the button shows only
    // when it is set. `chooser` asks for the paper (default: the page setup dialog).
    void setRebuild(std::function<Document(const PageSetup &)> rebuild);
    void setPageSetupChooser(std::function<std::optional<PageSetup>(const PageSetup &)> chooser)
    {
        m_pageSetupChooser = std::move(chooser);
    }

    const Document &document() const { return m_doc; }
    int currentPage() const { return m_page; } // from 0
    double zoom() const { return m_zoom; }     // 1.0 = actual size
    // The page fitted to the window's width, following its size ("Page width" in the zoom box):
    // how a page in landscape opens. setZoom ends it.
    bool fitsPageWidth() const { return m_fitWidth; }

    void showPage(int index);
    void setZoom(double zoom);
    bool printDocument();
    bool savePdf();
    bool pageSetup();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    double pageWidthZoom() const;

    Document m_doc;
    int m_page = 0;
    double m_zoom = 1.0;
    bool m_fitWidth = false;
    std::function<bool(QPrinter &)> m_printerSetup;
    std::function<QString()> m_pdfPath;
    std::function<void(const QString &)> m_error;
    std::function<Document(const PageSetup &)> m_rebuild;
    std::function<std::optional<PageSetup>(const PageSetup &)> m_pageSetupChooser;
    QToolButton *m_pageSetupButton = nullptr;
    QLabel *m_view = nullptr;
    QLabel *m_pageLabel = nullptr;
    QScrollArea *m_scroll = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QToolButton *m_first = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QToolButton *m_last = nullptr;
};

// Shows a prepared report modally in the preview.
void preview(const Document &doc, QWidget *parent = nullptr);

// Prepares a report and shows it modally; its page setup prepares it again on other paper.
void preview(const Report &report, const Sources &sources, const RunOptions &options = {},
             QWidget *parent = nullptr);

} // namespace platform::report
