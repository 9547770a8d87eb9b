/*
 * Measures text in millimetres and breaks it into the lines that fit a box. breakLines splits a
 * text into paragraphs and passes each to wrapParagraph or cutToWidth, or keeps it whole; all of
 * them measure through the Measure that metrics() holds for the font. These Measure objects and
 * their width caches are static state shared by all callers without a lock, so calls must not
 * overlap on different threads.
 */
#include "platform/report/TextLayout.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <map>
#include <tuple>

namespace platform::report::detail {

namespace {

// Metrics are taken on a 1200 dpi device, the PDF writer's resolution.
constexpr double kMeasureDpi = 1200.0;
// An inch is 25.4 mm, so 600 pixels at 1200 dpi come to 12.7 mm.
constexpr double kMmPerPx = 25.4 / kMeasureDpi;

const QImage &measureDevice()
{
    static const QImage device = [] {
        QImage img(8, 8, QImage::Format_Mono);
        // 1200 / 0.0254 is about 47244.09; adding 0.5 before the cast rounds to the nearest whole
        // number, 47244.
        const int dpm = int(kMeasureDpi / 0.0254 + 0.5);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return device;
}

// A font's metrics with the widths of the texts measured in it: reports repeat their dates,
// times and amounts, and measuring a text shapes it.
class Measure
{
public:
    explicit Measure(const QFont &font) : m_fm(font, &measureDevice()) {}

    const QFontMetricsF &fm() const { return m_fm; }

    double width(const QString &s)
    {
        auto it = m_widths.constFind(s);
        if (it != m_widths.constEnd())
            return it.value();
        // Emptying the whole cache at the limit bounds its memory; dropped widths are simply
        // measured again when asked for.
        if (m_widths.size() >= kMaxWidths)
            m_widths.clear();
        const double w = m_fm.horizontalAdvance(s) * kMmPerPx;
        m_widths.insert(s, w);
        return w;
    }

private:
    static constexpr qsizetype kMaxWidths = 50000;
    QFontMetricsF m_fm;
    QHash<QString, double> m_widths;
};

Measure &metrics(const Font &font)
{
    using Key = std::tuple<QString, double, bool, bool, bool>;
    static std::map<Key, Measure> cache;
    // Skips building a key and searching the map when the font is the same as in the previous
    // call. The pointer stays valid because std::map does not move its entries on insertion and
    // none is erased.
    static Measure *last = nullptr;
    static Font lastFont;
    if (last && lastFont.size == font.size && lastFont.bold == font.bold && lastFont.italic == font.italic &&
        lastFont.underline == font.underline && lastFont.family == font.family)
        return *last;
    const Key key{font.family, font.size, font.bold, font.italic, font.underline};
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, Measure(qtFont(font))).first;
    last = &it->second;
    lastFont = font;
    return it->second;
}

double widthOf(Measure &m, const QString &s)
{
    return m.width(s);
}

QString cutToWidth(const QString &line, Measure &fm, double width, bool fromLeft)
{
    if (widthOf(fm, line) <= width)
        return line;
    int lo = 0;
    int hi = int(line.size());
    while (lo < hi) { // the longest part that fits
        // Rounding up makes the search end: with lo 3 and hi 4 it tries 4, and either bound then
        // moves. Rounding down would try 3 forever. If not even one character fits, lo stays 0 and
        // the result is empty.
        const int mid = (lo + hi + 1) / 2;
        const QString part = fromLeft ? line.right(mid) : line.left(mid);
        if (widthOf(fm, part) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return fromLeft ? line.right(lo) : line.left(lo);
}

// Breaks one paragraph at blanks; a word wider than the box is broken inside.
void wrapParagraph(const QString &para, Measure &fm, double width, QStringList &out)
{
    // An empty paragraph still yields one line, so blank lines in the text keep their place.
    if (para.isEmpty()) {
        out.append(QString());
        return;
    }
    const QStringList words = para.split(QLatin1Char(' '));
    QString line;
    bool lineStarted = false;
    for (const QString &word : words) {
        QString candidate = lineStarted ? line + QLatin1Char(' ') + word : word;
        // Repeated blanks give empty words, which are joined like others, so the blanks survive
        // within a line.
        if (widthOf(fm, candidate) <= width || (!lineStarted && word.isEmpty())) {
            line = candidate;
            lineStarted = true;
            continue;
        }
        if (lineStarted) {
            out.append(line);
            line.clear();
            lineStarted = false;
        }
        QString rest = word;
        // At least one character is taken per turn, so the loop ends even when the box is narrower
        // than a character.
        while (widthOf(fm, rest) > width && rest.size() > 1) {
            QString head = cutToWidth(rest, fm, width, false);
            if (head.isEmpty())
                head = rest.left(1);
            out.append(head);
            rest = rest.mid(head.size());
        }
        // The remainder stays open, so the next word may still join it on the same line.
        line = rest;
        lineStarted = true;
    }
    if (lineStarted)
        out.append(line);
}

} // namespace

QFont qtFont(const Font &font)
{
    QFont f(font.family);
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    // Kerning and hinting are off because hinting fits glyphs to the pixel grid, which would make
    // widths depend on the resolution.
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

double lineHeight(const Font &font)
{
    return metrics(font).fm().lineSpacing() * kMmPerPx;
}

double textWidth(const QString &text, const Font &font)
{
    return widthOf(metrics(font), text);
}

QStringList breakLines(const QString &text, const Font &font, double width, bool wrap, bool clip,
                       HAlign align)
{
    Measure &fm = metrics(font);
    QStringList out;
    const auto breakParagraph = [&](const QString &para) {
        if (wrap && width > 0)
            wrapParagraph(para, fm, width, out);
        else if (clip)
            out.append(cutToWidth(para, fm, std::max(0.0, width), align == HAlign::Right));
        else
            out.append(para);
    };
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        breakParagraph(text);
        return out;
    }
    QString normal = text;
    // The pair is replaced first; otherwise "\r\n" would become two breaks and add an empty line.
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &para : normal.split(QLatin1Char('\n')))
        breakParagraph(para);
    return out;
}

} // namespace platform::report::detail
