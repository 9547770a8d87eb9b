/*
 * Compares bytes exactly and, when they differ, builds a message that points at the first
 * difference. matchesGolden reads the whole golden file and leaves the comparison to sameBytes,
 * which finds the offset and has describeByte and showLine put both sides into readable form. Line
 * ends are not converted, so CR LF against LF counts as a difference.
 */
#include "support/GoldenFile.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <string>

namespace testsupport {

namespace {

// Gives two capital digits after the prefix, so 10 becomes "0x0A". showLine cuts off the first two
// characters to make its "\x" form and relies on that prefix.
std::string hex(unsigned char b)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%02X", b);
    return buffer;
}

std::string describeByte(const QByteArray &bytes, qsizetype offset)
{
    // The offset equals the size when one array is the beginning of the other, so this test has to
    // come before the byte is read.
    if (offset >= bytes.size())
        return "end of data";
    const auto b = static_cast<unsigned char>(bytes.at(offset));
    if (b == '\r')
        return "\\r (0x0D)";
    if (b == '\n')
        return "\\n (0x0A)";
    if (b == '\t')
        return "\\t (0x09)";
    if (b >= 0x20 && b < 0x7F)
        return std::string("'") + char(b) + "' (" + hex(b) + ")";
    return hex(b);
}

// The bytes from `start` up to and including the next LF, escaped and quoted; long lines
// are cut to a window around `column`.
std::string showLine(const QByteArray &bytes, qsizetype start, qsizetype column)
{
    qsizetype end = bytes.indexOf('\n', start);
    // The LF belongs to the line shown; a last line without one runs to the end of the data.
    end = end < 0 ? bytes.size() : end + 1;
    constexpr qsizetype reach = 60;
    // The column counts from 1, so the differing byte is at start + column - 1. With start 0 and
    // column 100 that is byte 99, and the window runs from 39 up to but not including 159, or to
    // the end of the line if that comes sooner.
    const qsizetype from = std::max(start, start + column - 1 - reach);
    const qsizetype to = std::min(end, start + column - 1 + reach);
    std::string text = from > start ? "..." : "";
    text += '"';
    for (qsizetype i = from; i < to; ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        if (b == '\r')
            text += "\\r";
        else if (b == '\n')
            text += "\\n";
        else if (b == '\t')
            text += "\\t";
        else if (b == '\\' || b == '"')
            text += std::string("\\") + char(b);
        else if (b >= 0x20 && b < 0x7F)
            text += char(b);
        else
            text += "\\x" + hex(b).substr(2);
    }
    text += '"';
    if (to < end)
        text += "...";
    return text;
}

} // namespace

::testing::AssertionResult sameBytes(const QByteArray &expected, const QByteArray &actual)
{
    if (expected == actual)
        return ::testing::AssertionSuccess();
    qsizetype offset = 0;
    while (offset < expected.size() && offset < actual.size() && expected.at(offset) == actual.at(offset))
        ++offset;
    // Both agree up to the offset, so the line and column are the same in each.
    const qsizetype lineStart = offset == 0 ? 0 : expected.left(offset).lastIndexOf('\n') + 1;
    const qsizetype line = expected.left(offset).count('\n') + 1;
    const qsizetype column = offset - lineStart + 1;
    return ::testing::AssertionFailure()
           << "bytes differ at offset " << offset << " (line " << line << ", column " << column << ")\n"
           << "  expected byte: " << describeByte(expected, offset) << "\n"
           << "  actual byte:   " << describeByte(actual, offset) << "\n"
           << "  expected line " << line << ": " << showLine(expected, lineStart, column) << "\n"
           << "  actual line " << line << ":   " << showLine(actual, lineStart, column) << "\n"
           << "  lengths: expected " << expected.size() << ", actual " << actual.size();
}

::testing::AssertionResult matchesGolden(const QByteArray &actual, const QString &goldenPath)
{
    const QString path = QDir::isAbsolutePath(goldenPath) ? goldenPath : fixturePath(goldenPath);
    QFile file(path);
    // A golden file that cannot be read fails here, so it never passes for an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "cannot read golden file " << path.toStdString() << ": "
                                             << file.errorString().toStdString();
    const ::testing::AssertionResult result = sameBytes(file.readAll(), actual);
    if (result)
        return result;
    return ::testing::AssertionFailure() << path.toStdString() << ": " << result.message();
}

} // namespace testsupport
