#include "platform/report/TextLayout.h"

#include <QFontMetricsF>
#include <QImage>

#include <map>
#include <tuple>

namespace platform::report::detail {

namespace {

// Metrics are taken on a 1200 dpi device, the PDF writer's resolution.
constexpr double kMeasureDpi = 1200.0;
constexpr double kMmPerPx = 25.4 / kMeasureDpi;

const QImage &measureDevice()
{
    static const QImage device = [] {
        QImage img(8, 8, QImage::Format_Mono);
        const int dpm = int(kMeasureDpi / 0.0254 + 0.5);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return device;
}

const QFontMetricsF &metrics(const Font &font)
{
    using Key = std::tuple<QString, double, bool, bool, bool>;
    static std::map<Key, QFontMetricsF> cache;
    const Key key{font.family, font.size, font.bold, font.italic, font.underline};
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, QFontMetricsF(qtFont(font), &measureDevice())).first;
    return it->second;
}

double widthOf(const QFontMetricsF &fm, const QString &s)
{
    return fm.horizontalAdvance(s) * kMmPerPx;
}

QString cutToWidth(const QString &line, const QFontMetricsF &fm, double width, bool fromLeft)
{
    if (widthOf(fm, line) <= width)
        return line;
    int lo = 0;
    int hi = int(line.size());
    while (lo < hi) { // the longest part that fits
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
void wrapParagraph(const QString &para, const QFontMetricsF &fm, double width, QStringList &out)
{
    if (para.isEmpty()) {
        out.append(QString());
        return;
    }
    const QStringList words = para.split(QLatin1Char(' '));
    QString line;
    bool lineStarted = false;
    for (const QString &word : words) {
        QString candidate = lineStarted ? line + QLatin1Char(' ') + word : word;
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
        while (widthOf(fm, rest) > width && rest.size() > 1) {
            QString head = cutToWidth(rest, fm, width, false);
            if (head.isEmpty())
                head = rest.left(1);
            out.append(head);
            rest = rest.mid(head.size());
        }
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
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

double lineHeight(const Font &font)
{
    return metrics(font).lineSpacing() * kMmPerPx;
}

double textWidth(const QString &text, const Font &font)
{
    return widthOf(metrics(font), text);
}

QStringList breakLines(const QString &text, const Font &font, double width, bool wrap, bool clip,
                       HAlign align)
{
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = normal.split(QLatin1Char('\n'));
    const QFontMetricsF &fm = metrics(font);
    QStringList out;
    for (const QString &para : paragraphs) {
        if (wrap && width > 0)
            wrapParagraph(para, fm, width, out);
        else if (clip)
            out.append(cutToWidth(para, fm, std::max(0.0, width), align == HAlign::Right));
        else
            out.append(para);
    }
    return out;
}

} // namespace platform::report::detail
