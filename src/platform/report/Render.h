#pragma once

#include "platform/report/Document.h"
#include "platform/report/Engine.h"

#include <QImage>
#include <QPageLayout>
#include <QString>

class QPainter;

namespace platform::report {

// The paper size and orientation of a page setup, without margins (pages are laid out whole).
QPageLayout pageLayout(const PageSetup &setup);

// Paints one page on a painter whose device coordinates start at the paper's top left corner,
// `pixelsPerMm` device pixels to the millimetre. Fonts follow the device's resolution.
void paintPage(QPainter &painter, const Page &page, double pixelsPerMm);

// The page as an image at `dpi` (white paper), for previews and checks.
QImage pageImage(const Document &doc, int pageIndex, double dpi);

// Writes the document as a PDF with selectable text; no window. The file is written under a
// temporary name and renamed when complete, so a failure leaves no partial file.
bool exportPdf(const Document &doc, const QString &path, QString *error = nullptr);

// Lays the report out and writes it as a PDF page by page, never holding the whole document
// (as prepare and exportPdf, for long reports). Throws ReportError for a faulty definition, and
// then leaves no file.
bool exportPdf(const Report &report, const Sources &sources, const QString &path, QString *error = nullptr,
               const RunOptions &options = {});

} // namespace platform::report
