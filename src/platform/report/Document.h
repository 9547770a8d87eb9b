#pragma once

#include "platform/report/Report.h"

#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QStringList>

#include <variant>
#include <vector>

namespace platform::report {

// A prepared report: pages of placed items in millimetres from the paper's top left corner.
// Plain data: tests read it, the renderers paint it.

struct TextItem
{
    QRectF rect;       // the object's box (padding included)
    QStringList lines; // already broken to the box's width
    Font font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    double padding = 0;
    double lineHeight = 0; // mm
    QColor color = Qt::black;
};

struct LineItem
{
    QLineF line;
    double width = 0.25;
    QColor color = Qt::black;
};

struct RectItem
{
    QRectF rect;
    double lineWidth = 0; // 0: no border
    QColor lineColor = Qt::black;
    QColor fill; // none when invalid
};

struct ImageItem
{
    QRectF rect; // where the image is drawn, aspect already applied
    QImage image;
};

using Item = std::variant<TextItem, LineItem, RectItem, ImageItem>;

struct Page
{
    std::vector<Item> items;

    // The page's text lines, top to bottom (items in placing order), for checks and search.
    QStringList textLines() const;
};

struct Document
{
    QString title;
    PageSetup page;
    std::vector<Page> pages;

    int pageCount() const { return int(pages.size()); }
};

} // namespace platform::report
