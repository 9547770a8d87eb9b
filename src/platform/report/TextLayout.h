#pragma once

// Font metrics and line breaking shared by the layout and the renderers (internal).

#include "platform/report/Report.h"

#include <QFont>
#include <QStringList>

namespace platform::report::detail {

QFont qtFont(const Font &font);

// Line spacing of a font, mm.
double lineHeight(const Font &font);

// Width of a text on one line, mm.
double textWidth(const QString &text, const Font &font);

// Splits a text into the lines it prints as in a box `width` mm wide: at line breaks, and at
// blanks (or inside a word longer than the box) when `wrap`; with `clip` a line too wide
// for the box is cut (from the left for right-aligned text).
QStringList breakLines(const QString &text, const Font &font, double width, bool wrap, bool clip,
                       HAlign align);

} // namespace platform::report::detail
