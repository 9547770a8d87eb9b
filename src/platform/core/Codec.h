#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform::core {

// Windows-1252 ("the ANSI code page"). Characters it cannot hold are written as "?"; the five
// bytes it leaves undefined decode to the control characters of the same number, so any byte
// sequence survives a decode and encode unchanged.
QByteArray toWindows1252(const QString &text);
QString fromWindows1252(const QByteArray &bytes);
bool isWindows1252(const QString &text); // every character representable

// Lines of a text file exchanged with peers: each line followed by CR LF, in Windows-1252.
QByteArray encodeLines(const QStringList &lines);

// Lines of an imported text file in Windows-1252: split at LF, a trailing CR cut from each
// line; a final line end does not start another line.
QStringList decodeLines(const QByteArray &bytes);
// The same lines as bytes, undecoded.
QList<QByteArray> splitLines(const QByteArray &bytes);

// Fixed-column text.
// The text cut to its first `width` characters or padded with blanks on the right.
QString fitLeft(const QString &text, int width);
// The text padded on the left with `fill` to `width` characters; a longer text is not cut.
QString padLeft(const QString &text, int width, QChar fill = QLatin1Char(' '));
// The text padded on the right with `fill` to `width` characters; a longer text is not cut.
QString padRight(const QString &text, int width, QChar fill = QLatin1Char(' '));
// A whole number right-aligned in `width` characters; a longer number is not cut.
QString formatInteger(qint64 value, int width = 0);

} // namespace platform::core
