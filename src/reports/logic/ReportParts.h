#pragma once

// Pieces the layouts of the reports share: text objects cut at their edge, and columns of a
// record with their headings.

#include "platform/report/Report.h"

#include <QString>

#include <span>

namespace reports::parts {

// A text object that cuts a line wider than itself, its values in `format`.
inline platform::report::TextObject &put(platform::report::Band &band, const QRectF &rect,
                                         const QString &text, const platform::report::Font &font,
                                         platform::report::HAlign align = platform::report::HAlign::Left,
                                         platform::report::ValueFormat format = {})
{
    platform::report::TextObject &o = band.addText(rect, text, font, align);
    o.clip = true;
    o.format = std::move(format);
    return o;
}

// A column of a report's rows: its heading, the field it prints, where (mm) and how.
struct Column
{
    const char *heading;
    const char *field;
    double x, width;
    platform::report::HAlign align;
    platform::report::ValueFormat format;
};

// The columns' headings, or their fields ("[Field]"), side by side at y on a band.
inline void putHeadings(platform::report::Band &band, std::span<const Column> columns, double y,
                        double height, const platform::report::Font &font)
{
    for (const Column &c : columns)
        put(band, {c.x, y, c.width, height}, QString::fromLatin1(c.heading), font, c.align);
}
inline void putFields(platform::report::Band &band, std::span<const Column> columns, double y, double height,
                      const platform::report::Font &font)
{
    for (const Column &c : columns)
        put(band, {c.x, y, c.width, height}, QStringLiteral("[%1]").arg(QString::fromLatin1(c.field)), font,
            c.align, c.format);
}

} // namespace reports::parts
