/*
 * Builds report definitions in memory and works out page geometry. The add methods append an
 * element with default settings, fill in what they were given and return a reference through which
 * the caller sets the rest. A band keeps its objects in one container per kind, with a separate
 * list of kind and index that records their drawing order.
 */
#include "platform/report/Report.h"

namespace platform::report {

// The deque keeps this reference valid while more texts are added. Entries in `objects` point by
// index, so removing or reordering texts would break them.
TextObject &Band::addText(const QRectF &rect, const QString &text, const Font &font, HAlign align)
{
    TextObject &t = texts.emplace_back();
    t.rect = rect;
    t.text = text;
    t.font = font;
    t.hAlign = align;
    objects.push_back({Object::Kind::Text, texts.size() - 1});
    return t;
}

// Goes through the other overload so that the object is entered in the drawing order exactly once.
TextObject &Band::addText(const QRectF &rect, TextFunction fn, const Font &font, HAlign align)
{
    TextObject &t = addText(rect, QString(), font, align);
    t.textFn = std::move(fn);
    return t;
}

LineObject &Band::addLine(const QPointF &from, const QPointF &to, double width)
{
    LineObject &l = lines.emplace_back();
    l.from = from;
    l.to = to;
    l.width = width;
    objects.push_back({Object::Kind::Line, lines.size() - 1});
    return l;
}

// Indexes count per kind: adding a text, a rectangle and a text records Text 0, Rect 0, Text 1.
RectObject &Band::addRect(const QRectF &rect, double lineWidth)
{
    RectObject &r = rects.emplace_back();
    r.rect = rect;
    r.lineWidth = lineWidth;
    objects.push_back({Object::Kind::Rect, rects.size() - 1});
    return r;
}

PictureObject &Band::addPicture(const QRectF &rect, const QString &field)
{
    PictureObject &p = pictures.emplace_back();
    p.rect = rect;
    p.field = field;
    objects.push_back({Object::Kind::Picture, pictures.size() - 1});
    return p;
}

PictureObject &Band::addPicture(const QRectF &rect, const QImage &image)
{
    PictureObject &p = addPicture(rect, QString());
    p.image = image;
    return p;
}

// Groups sit in a vector, so the next addGroup may invalidate this reference; finish setting up
// one group before adding another.
Group &DataBand::addGroup(const QString &key)
{
    Group &g = groups.emplace_back();
    g.key = key;
    return g;
}

DataBand &DataBand::addDetail(const QString &detailSource, double height)
{
    DataBand &d = details.emplace_back();
    d.source = detailSource;
    d.band.height = height;
    return d;
}

DataBand &Report::addData(const QString &source, double height)
{
    DataBand &d = data.emplace_back();
    d.source = source;
    d.band.height = height;
    return d;
}

PageSetup PageSetup::a4(QPageLayout::Orientation o, double margin)
{
    return {QPageSize(QPageSize::A4), o, QMarginsF(margin, margin, margin, margin)};
}

PageSetup PageSetup::a5(QPageLayout::Orientation o, double margin)
{
    return {QPageSize(QPageSize::A5), o, QMarginsF(margin, margin, margin, margin)};
}

// ExactMatch keeps the given size from being swapped for a standard size that is merely close.
PageSetup PageSetup::custom(const QSizeF &portraitMm, const QMarginsF &m)
{
    return {QPageSize(portraitMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
            QPageLayout::Portrait, m};
}

QSizeF PageSetup::paperSize() const
{
    const QSizeF s = size.size(QPageSize::Millimeter);
    // The stored size stays upright and is turned only here: A4 landscape gives 297 x 210.
    if (orientation == QPageLayout::Landscape)
        return {s.height(), s.width()};
    return s;
}

// Margins apply to the paper as oriented: A4 landscape with 10 mm margins leaves 277 x 190 at (10,
// 10).
QRectF PageSetup::contentRect() const
{
    const QSizeF s = paperSize();
    return QRectF(margins.left(), margins.top(), s.width() - margins.left() - margins.right(),
                  s.height() - margins.top() - margins.bottom());
}

} // namespace platform::report
