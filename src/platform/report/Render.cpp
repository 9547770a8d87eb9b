#include "platform/report/Render.h"
#include "platform/report/TextLayout.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <optional>

namespace platform::report {

namespace {

QRectF toDevice(const QRectF &r, double k)
{
    return QRectF(r.left() * k, r.top() * k, r.width() * k, r.height() * k);
}

QPen penFor(const QColor &color, double widthMm, double k)
{
    QPen pen(color);
    pen.setWidthF(std::max(widthMm * k, 0.5));
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

bool sameFont(const Font &a, const Font &b)
{
    return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
           a.family == b.family;
}

// The painter's font and pen, set only when a text needs other ones: most texts of a page share
// them, and setting them is costly on a PDF device.
struct TextState
{
    std::optional<Font> font;
    std::optional<QColor> color;
};

void paintText(QPainter &painter, const TextItem &t, double k, TextState &state)
{
    if (t.lines.isEmpty())
        return;
    if (!state.font || !sameFont(*state.font, t.font)) {
        painter.setFont(detail::qtFont(t.font));
        state.font = t.font;
    }
    if (!state.color || *state.color != t.color) {
        painter.setPen(t.color);
        state.color = t.color;
    }
    const double textHeight = t.lines.size() * t.lineHeight;
    double top = t.rect.top();
    if (t.vAlign == VAlign::Center)
        top += (t.rect.height() - textHeight) / 2;
    else if (t.vAlign == VAlign::Bottom)
        top += t.rect.height() - textHeight;
    Qt::Alignment align = Qt::AlignVCenter;
    switch (t.hAlign) {
    case HAlign::Left:
        align |= Qt::AlignLeft;
        break;
    case HAlign::Center:
        align |= Qt::AlignHCenter;
        break;
    case HAlign::Right:
        align |= Qt::AlignRight;
        break;
    }
    const double x = t.rect.left() + t.padding;
    const double w = t.rect.width() - 2 * t.padding;
    for (int i = 0; i < t.lines.size(); ++i) {
        if (t.lines.at(i).isEmpty())
            continue;
        const QRectF line(x, top + i * t.lineHeight, w, t.lineHeight);
        painter.drawText(toDevice(line, k), int(align) | Qt::TextSingleLine | Qt::TextDontClip,
                         t.lines.at(i));
    }
}

} // namespace

QPageLayout pageLayout(const PageSetup &setup)
{
    return QPageLayout(setup.size, setup.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void paintPage(QPainter &painter, const Page &page, double k)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    TextState text;
    for (const Item &item : page.items) {
        if (const auto *r = std::get_if<RectItem>(&item)) {
            if (r->fill.isValid())
                painter.fillRect(toDevice(r->rect, k), r->fill);
            if (r->lineWidth > 0) {
                painter.setPen(penFor(r->lineColor, r->lineWidth, k));
                text.color.reset();
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(toDevice(r->rect, k));
            }
        } else if (const auto *l = std::get_if<LineItem>(&item)) {
            painter.setPen(penFor(l->color, l->width, k));
            text.color.reset();
            painter.drawLine(QLineF(l->line.p1() * k, l->line.p2() * k));
        } else if (const auto *im = std::get_if<ImageItem>(&item)) {
            painter.drawImage(toDevice(im->rect, k), im->image);
        } else if (const auto *t = std::get_if<TextItem>(&item)) {
            paintText(painter, *t, k, text);
        }
    }
    painter.restore();
}

QImage pageImage(const Document &doc, int pageIndex, double dpi)
{
    const QSizeF mm = doc.page.paperSize();
    const double k = dpi / 25.4;
    QImage image(QSize(int(mm.width() * k + 0.5), int(mm.height() * k + 0.5)), QImage::Format_RGB32);
    const int dpm = int(dpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    if (pageIndex >= 0 && pageIndex < doc.pageCount()) {
        QPainter painter(&image);
        paintPage(painter, doc.pages[std::size_t(pageIndex)], k);
    }
    return image;
}

bool exportPdf(const Document &doc, const QString &path, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setPageLayout(pageLayout(doc.page));
        writer.setTitle(doc.title);
        writer.setCreator(QStringLiteral("Korvel Lone"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            if (error)
                *error = QStringLiteral("Cannot write the PDF file");
            return false;
        }
        const double k = writer.resolution() / 25.4;
        for (int i = 0; i < doc.pageCount(); ++i) {
            if (i > 0)
                writer.newPage();
            paintPage(painter, doc.pages[std::size_t(i)], k);
        }
        painter.end();
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace platform::report
