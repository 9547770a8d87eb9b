#pragma once

#include "platform/report/Formats.h"

#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace platform::report {

class Values;

using Predicate = std::function<bool(const Values &)>;
using TextFunction = std::function<QString(const Values &)>;

// Lengths are millimetres throughout; object positions are relative to their band's top left
// corner, which sits on the page's left margin.

struct Font
{
    QString family = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    Font withSize(double s) const
    {
        Font f = *this;
        f.size = s;
        return f;
    }
    Font withBold(bool b = true) const
    {
        Font f = *this;
        f.bold = b;
        return f;
    }
    Font withItalic(bool i = true) const
    {
        Font f = *this;
        f.italic = i;
        return f;
    }
};

enum class HAlign
{
    Left,
    Center,
    Right
};
enum class VAlign
{
    Top,
    Center,
    Bottom
};

// Border lines around an object, side by side.
struct Frame
{
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    double width = 0.25;
    QColor color = Qt::black;

    static Frame box(double width = 0.25) { return {true, true, true, true, width, Qt::black}; }
    static Frame none() { return {}; }
    bool any() const { return left || top || right || bottom; }
};

// Text with fields and expressions in brackets:
//   [Field]  [Source.Field]  [Source."Field name"]   a field of the band's own record, or of
//            another source's record as it was when the band's record was read;
//   [SUM(Field)] [COUNT]          over the records of the group, data band, report or page in scope;
//   [Page#] [TotalPages#] [Line#] [Date] [Time]
// Names are compared without regard to case; "[[" prints one "[".
struct TextObject
{
    QRectF rect;
    QString text;
    TextFunction textFn; // when set, gives the whole text (printed as it stands)
    Font font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = false;
    bool stretch = false; // grows downwards with its text (its band must stretch too)
    bool clip = false;    // cut a line that is wider than the object
    ValueFormat format;   // for every value and sum in the text: one object per differently formatted value
    double padding = 0.5; // left and right
    Frame frame;
    QColor color = Qt::black;
    QColor fill; // none when invalid
    Predicate printWhen;
};

struct LineObject
{
    QPointF from;
    QPointF to;
    double width = 0.25;
    QColor color = Qt::black;
    bool stretchToBand = false; // a vertical line that grows with a stretched band
    Predicate printWhen;
};

struct RectObject
{
    QRectF rect;
    double lineWidth = 0.25; // 0: no border
    QColor lineColor = Qt::black;
    QColor fill; // none when invalid
    bool stretchToBand = false;
    Predicate printWhen;
};

// A picture from a graphic field ("Source.Field" or "Field") or a fixed image.
struct PictureObject
{
    QRectF rect;
    QString field;
    QImage image;
    bool keepAspect = true;
    bool center = true;
    Frame frame;
    Predicate printWhen;
};

struct Band
{
    double height = 0;
    bool stretch = false; // as tall as its content needs, never less than `height`
    bool pageBreakBefore = false;
    bool pageBreakAfter = false;
    bool keepTogether = false; // a data band's record stays on one page with its details
    Predicate printWhen;

    TextObject &addText(const QRectF &rect, const QString &text, const Font &font = {},
                        HAlign align = HAlign::Left);
    TextObject &addText(const QRectF &rect, TextFunction fn, const Font &font = {},
                        HAlign align = HAlign::Left);
    LineObject &addLine(const QPointF &from, const QPointF &to, double width = 0.25);
    RectObject &addRect(const QRectF &rect, double lineWidth = 0.25);
    PictureObject &addPicture(const QRectF &rect, const QString &field);
    PictureObject &addPicture(const QRectF &rect, const QImage &image);

    bool isEmpty() const { return height <= 0 && objects.empty(); }

    struct Object
    {
        enum class Kind
        {
            Text,
            Line,
            Rect,
            Picture
        } kind;
        std::size_t index;
    };
    std::vector<Object> objects; // drawing order
    std::deque<TextObject> texts;
    std::deque<LineObject> lines;
    std::deque<RectObject> rects;
    std::deque<PictureObject> pictures;
};

// Records of a data band split into runs on a key: a header before and a footer after each run.
struct Group
{
    QString key;        // a text with fields, e.g. "[Werkspan]"
    TextFunction keyFn; // instead of `key`
    Band header;
    Band footer;               // its sums cover the run
    bool startNewPage = false; // every run after the first starts a new page
    bool keepTogether = false; // a run that fits on a page is not split over two
};

// One band printed per record of a source.
struct DataBand
{
    QString source;
    Band band;
    Band header; // before the first record
    Band footer; // after the last record; its sums cover the band's records
    Predicate filter;
    // For a detail band: pairs (master field, detail field) that must be equal.
    std::vector<std::pair<QString, QString>> link;
    std::vector<Group> groups;    // outermost first
    std::deque<DataBand> details; // printed under each record, in order
    bool printIfEmpty = true;     // header and footer print even without records

    Group &addGroup(const QString &key);
    DataBand &addDetail(const QString &source, double height);
};

struct PageSetup
{
    QPageSize size = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins = QMarginsF(10, 10, 10, 10);

    static PageSetup a4(QPageLayout::Orientation o = QPageLayout::Portrait, double margin = 10);
    static PageSetup a5(QPageLayout::Orientation o = QPageLayout::Portrait, double margin = 10);
    static PageSetup custom(const QSizeF &portraitMm, const QMarginsF &margins);

    QSizeF paperSize() const;   // as oriented
    QRectF contentRect() const; // inside the margins
};

// The page header, column header and page footer keep their set height on every page (they
// do not stretch); the page header and footer read the first and last record of their page, and
// their sums and counts cover the first data band's records placed on that page.
struct Report
{
    QString title; // the PDF's title
    PageSetup page;
    Band reportTitle; // first on page 1, above the page header
    Band pageHeader;
    Band columnHeader;
    Band pageFooter;
    Band reportSummary; // its sums cover the first data band (or the band of a sum's source)
    bool pageHeaderOnFirstPage = true;
    bool pageFooterOnLastPage = true;
    std::deque<DataBand> data; // master data bands, printed one after the other

    DataBand &addData(const QString &source, double height);
};

} // namespace platform::report
