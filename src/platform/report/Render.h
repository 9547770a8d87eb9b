#pragma once

#include "platform/report/Document.h"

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

} // namespace platform::report
