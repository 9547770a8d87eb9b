/*
 * Paints the chosen pages of a prepared report on the caller's printer, one printer page for each,
 * and reports failure through the result and the optional error text. The page layout is set
 * before painting begins.
 */
#include "platform/print/Print.h"

#include "platform/report/Render.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace platform::report {

bool print(const Document &doc, QPrinter &printer, QString *error)
{
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(doc.page));
    if (!doc.title.isEmpty() && printer.docName().isEmpty())
        printer.setDocName(doc.title);
    int from = 0;
    int to = doc.pageCount() - 1;
    // The printer counts pages from 1 and the loop from 0: pages 2 to 3 become 1 to 2, cut at the
    // report's last page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = printer.fromPage() - 1;
        to = std::min(to, printer.toPage() - 1);
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("The printer could not be started");
        return false;
    }
    // Dots per millimetre: 600 dpi gives about 23.6.
    const double k = printer.resolution() / 25.4;
    for (int i = from; i <= to; ++i) {
        // begin() has already opened the first page.
        if (i > from)
            printer.newPage();
        paintPage(painter, doc.pages[std::size_t(i)], k);
    }
    painter.end();
    if (printer.printerState() == QPrinter::Error) {
        if (error)
            *error = QStringLiteral("Printing failed");
        return false;
    }
    return true;
}

} // namespace platform::report
