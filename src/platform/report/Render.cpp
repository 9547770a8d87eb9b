#include "platform/report/Render.h"
#include "platform/report/TextLayout.h"

#include <QFileInfo>
#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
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

// A line of text as the painter's font shapes it, placed with its layout origin at (0, 0).
struct ShapedLine
{
    QList<QGlyphRun> runs;
    double advance = 0; // device pixels
    double height = 0;  // ascent and descent (unrounded), device pixels
};

// Lines shaped once per font and text for one painter (one device resolution): a report repeats
// its dates, times and amounts on every page, and shaping a text costs far more than drawing its
// glyphs.
class ShapeCache
{
public:
    // Null when the text must go through Qt's own text drawing: right-to-left scripts, where the
    // line's direction decides its glyph order, and underlined fonts, whose line Qt draws.
    const ShapedLine *find(const QPainter &painter, const Font &font, const QString &text)
    {
        if (font.underline || !leftToRight(text))
            return nullptr;
        if (!m_font || !sameFont(m_font->font, font)) {
            m_font = nullptr;
            for (PerFont &f : m_fonts) {
                if (sameFont(f.font, font))
                    m_font = &f;
            }
            if (!m_font)
                m_font = &m_fonts.emplace_back(PerFont{font, {}});
        }
        auto it = m_font->lines.constFind(text);
        if (it != m_font->lines.constEnd())
            return &it.value();
        if (m_font->lines.size() >= kMaxLines)
            m_font->lines.clear();
        return &m_font->lines.insert(text, shape(painter, text)).value();
    }

private:
    static constexpr qsizetype kMaxLines = 20000;

    struct PerFont
    {
        Font font;
        QHash<QString, ShapedLine> lines;
    };

    static bool leftToRight(const QString &text)
    {
        return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x0590; });
    }

    // As QPainter lays out a single line of text in a rectangle: no wrapping, trailing blanks
    // included.
    static ShapedLine shape(const QPainter &painter, const QString &text)
    {
        QTextLayout layout(text, painter.font());
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        option.setTextDirection(Qt::LeftToRight);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
        ShapedLine s;
        s.runs = layout.glyphRuns();
        s.advance = line.horizontalAdvance();
        s.height = line.ascent() + line.descent();
        return s;
    }

    std::deque<PerFont> m_fonts;
    PerFont *m_font = nullptr;
};

// A device coordinate cut to Qt's fixed-point text positions (1/64 pixel, towards zero) before
// the glyphs' offsets are added, as Qt's own line drawing does.
double toTextGrid(double v)
{
    return std::trunc(v * 64.0) / 64.0;
}

void paintText(QPainter &painter, const TextItem &t, double k, TextState &state, ShapeCache &shapes)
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
        const QString &text = t.lines.at(i);
        if (text.isEmpty())
            continue;
        const QRectF line = toDevice(QRectF(x, top + i * t.lineHeight, w, t.lineHeight), k);
        const ShapedLine *shaped = shapes.find(painter, t.font, text);
        if (!shaped) {
            painter.drawText(line, int(align) | Qt::TextSingleLine | Qt::TextDontClip, text);
            continue;
        }
        // Where QPainter::drawText(rect, flags, text) puts the line.
        double dx = 0;
        if (t.hAlign == HAlign::Right)
            dx = line.width() - shaped->advance;
        else if (t.hAlign == HAlign::Center)
            dx = (line.width() - shaped->advance) / 2;
        const double dy = (line.height() - shaped->height) / 2;
        const QPointF origin(toTextGrid(line.left() + dx), toTextGrid(line.top() + dy));
        for (const QGlyphRun &run : shaped->runs)
            painter.drawGlyphRun(origin, run);
    }
}

void paintItems(QPainter &painter, const Page &page, double k, ShapeCache &shapes)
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
            paintText(painter, *t, k, text, shapes);
        }
    }
    painter.restore();
}

} // namespace

QPageLayout pageLayout(const PageSetup &setup)
{
    return QPageLayout(setup.size, setup.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void paintPage(QPainter &painter, const Page &page, double k)
{
    ShapeCache shapes;
    paintItems(painter, page, k, shapes);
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

namespace {

// Writes a PDF whose pages `paintPages` paints through the given function, one call a page.
bool writePdf(const QString &title, const PageSetup &setup, const QString &path, QString *error,
              const std::function<void(const std::function<void(const Page &)> &)> &paintPages)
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
        writer.setPageLayout(pageLayout(setup));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Korvel Lone"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            if (error)
                *error = QStringLiteral("Cannot write the PDF file");
            return false;
        }
        const double k = writer.resolution() / 25.4;
        ShapeCache shapes;
        bool first = true;
        paintPages([&](const Page &page) {
            if (!first)
                writer.newPage();
            first = false;
            paintItems(painter, page, k, shapes);
        });
        painter.end();
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

bool exportPdf(const Document &doc, const QString &path, QString *error)
{
    return writePdf(doc.title, doc.page, path, error, [&](const std::function<void(const Page &)> &paint) {
        for (const Page &page : doc.pages)
            paint(page);
    });
}

bool exportPdf(const Report &report, const Sources &sources, const QString &path, QString *error,
               const RunOptions &options)
{
    return writePdf(report.title, report.page, path, error,
                    [&](const std::function<void(const Page &)> &paint) {
                        preparePages(report, sources, paint, options);
                    });
}

} // namespace platform::report
