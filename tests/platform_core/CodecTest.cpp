/*
 * Checks the conversion between Unicode text and Windows-1252 bytes, the splitting and joining of
 * lines, and the helpers that lay text and integers out in fixed columns. Results are compared
 * with literal bytes as well as by a round trip, so two mistakes that cancel each other still
 * show. The edge cases fix what happens to empty input, mixed line ends and values wider than
 * their column.
 */
#include <gtest/gtest.h>

#include "platform/core/Codec.h"

using namespace platform::core;

TEST(Codec, Windows1252RoundTripsEveryByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // The code page leaves a few byte values unassigned, such as 0x81; these too need a character
    // of their own, or they would not come back.
    const QString text = fromWindows1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(toWindows1252(text), all);
}

TEST(Codec, Windows1252MapsTheHighCharacters)
{
    EXPECT_EQ(fromWindows1252(QByteArray("\x80\x92\xEB\x9F")), QString::fromUtf8("€’ëŸ"));
    // A \x escape takes in every hex digit that follows, so the r and the spaces are what end
    // these escapes.
    EXPECT_EQ(toWindows1252(QString::fromUtf8("Kopieër € – ™")), QByteArray("Kopie\xEBr \x80 \x96 \x99"));
    // Outside the code page: one "?" per character, a surrogate pair included.
    EXPECT_EQ(toWindows1252(QString::fromUtf8("Ā😀x")), QByteArray("??x"));
    EXPECT_TRUE(isWindows1252(QString::fromUtf8("Lêer naam €")));
    EXPECT_FALSE(isWindows1252(QString::fromUtf8("Ā")));
}

TEST(Codec, LinesAreWrittenWithCrLfAndReadWithEitherEnd)
{
    // Every line gets its CR LF, the last one included, and a null string is written as an empty
    // line.
    EXPECT_EQ(encodeLines({QStringLiteral("a"), QString::fromUtf8("ë"), QString()}),
              QByteArray("a\r\n\xEB\r\n\r\n"));
    EXPECT_EQ(decodeLines(QByteArray("a\r\nb\nc")), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(decodeLines(QByteArray("a\r\n")), (QStringList{"a"}));
    // A line end closes a line and opens no new one: two of them give "a" and one empty line, not
    // two.
    EXPECT_EQ(decodeLines(QByteArray("a\r\n\r\n")), (QStringList{"a", ""}));
    // Only the CR directly before the LF belongs to the line end; an earlier one is data.
    EXPECT_EQ(decodeLines(QByteArray("x,\r\r\n")), (QStringList{"x,\r"}));
    EXPECT_TRUE(decodeLines(QByteArray()).isEmpty());
}

TEST(Codec, FixedColumnHelpers)
{
    EXPECT_EQ(fitLeft(QStringLiteral("SALARY"), 10), QStringLiteral("SALARY    "));
    EXPECT_EQ(fitLeft(QStringLiteral("ABCDEFGHIJKL"), 10), QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(fitLeft(QStringLiteral("ABC"), 0), QString());
    EXPECT_EQ(padLeft(QStringLiteral("12"), 5, '0'), QStringLiteral("00012"));
    // Unlike fitLeft, the pad helpers and formatInteger treat the width as a minimum and cut
    // nothing off.
    EXPECT_EQ(padLeft(QStringLiteral("123456"), 3), QStringLiteral("123456"));
    EXPECT_EQ(padRight(QStringLiteral("ab"), 4), QStringLiteral("ab  "));
    EXPECT_EQ(padRight(QStringLiteral("abcdef"), 4), QStringLiteral("abcdef"));
    EXPECT_EQ(formatInteger(7, 3), QStringLiteral("  7"));
    EXPECT_EQ(formatInteger(-12, 2), QStringLiteral("-12"));
    EXPECT_EQ(formatInteger(1234, 3), QStringLiteral("1234"));
}
