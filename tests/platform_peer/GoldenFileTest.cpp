/*
 * Tests the helpers that other tests use to compare bytes, above all the message they give when
 * the bytes differ. sameBytes compares two arrays in memory, and matchesGolden takes the expected
 * bytes from a file and puts the file's path in front of the report. Both return an
 * AssertionResult, so a mismatch can be examined here as a value without failing the test.
 */
#include <gtest/gtest.h>

#include "support/GoldenFile.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using testsupport::matchesGolden;
using testsupport::sameBytes;

TEST(GoldenFileTest, DifferenceIsReportedAtItsByteLineAndColumn)
{
    // Long enough for the quoted line to be shortened: the difference is at offset 100, and the
    // report starts 60 bytes before it and marks both cut ends with dots.
    const std::string longLine = std::string(100, 'a') + "b" + std::string(100, 'a') + "\n";
    const struct
    {
        QByteArray expected;
        QByteArray actual;
        // Pieces that must occur somewhere in the message, in whatever order. The first one also
        // labels the case, so the list must not be empty.
        std::vector<std::string> reported;
    } cases[] = {
        {"ab\r\ncd\r\nef",
         "ab\r\ncX\r\nef",
         {"offset 5 (line 2, column 2)", "expected byte: 'd' (0x64)", "actual byte:   'X' (0x58)",
          "expected line 2: \"cd\\r\\n\"", "actual line 2:   \"cX\\r\\n\"",
          "lengths: expected 10, actual 10"}},
        {"a\r\nb",
         "a\nb",
         {"offset 1 (line 1, column 2)", "expected byte: \\r (0x0D)", "actual byte:   \\n (0x0A)",
          "expected line 1: \"a\\r\\n\"", "actual line 1:   \"a\\n\"", "lengths: expected 4, actual 3"}},
        {"H1\r\nZo\xEB\r\n",
         "H1\r\nZoe\r\n",
         {"offset 6 (line 2, column 3)", "expected byte: 0xEB", "actual byte:   'e' (0x65)",
          "expected line 2: \"Zo\\xEB\\r\\n\""}},
        {"abc\n",
         "abc",
         {"offset 3 (line 1, column 4)", "actual byte:   end of data", "expected 4, actual 3"}},
        {"", "x", {"offset 0 (line 1, column 1)", "expected byte: end of data", "expected line 1: \"\""}},
        {QByteArray::fromStdString(longLine),
         QByteArray::fromStdString(std::string(100, 'a') + "c" + std::string(100, 'a') + "\n"),
         {"offset 100 (line 1, column 101)", "expected line 1: ...\"" + std::string(60, 'a') + "b",
          std::string(59, 'a') + "\"..."}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reported.front());
        const ::testing::AssertionResult result = sameBytes(c.expected, c.actual);
        // Stops the test here if the bytes are taken as equal, since there would then be no report
        // to search.
        ASSERT_FALSE(result);
        const std::string message = result.message();
        for (const std::string &fragment : c.reported)
            EXPECT_NE(message.find(fragment), std::string::npos) << "missing: " << fragment << "\nin:\n"
                                                                 << message;
    }
}

TEST(GoldenFileTest, EqualBytesPass)
{
    // The byte EB followed by CR is not valid UTF-8, so this passes just when raw bytes are
    // compared.
    EXPECT_TRUE(sameBytes("Zo\xEB\r\n", "Zo\xEB\r\n"));
    EXPECT_TRUE(sameBytes(QByteArray(), QByteArray()));
}

TEST(GoldenFileTest, GoldenFileIsReadFromFixturesOrAnAbsolutePath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString golden = dir.filePath(u"golden.txt"_s);
    testsupport::writeFile(golden, "one\r\ntwo\r\n");

    EXPECT_TRUE(matchesGolden("one\r\ntwo\r\n", golden));
    const ::testing::AssertionResult differs = matchesGolden("one\r\ntwO\r\n", golden);
    ASSERT_FALSE(differs);
    // Searching backwards from position 0 can match at the start alone, so a result of 0 means
    // that the message begins with the path. The offset is 5 bytes for the first line with its CR
    // LF, plus 2 for t and w.
    EXPECT_EQ(std::string(differs.message())
                  .rfind(golden.toStdString() + ": bytes differ at offset 7 (line 2, column 3)", 0),
              0u)
        << differs.message();

    // A relative name is looked up under the fixtures folder. A file that can't be read gives a
    // failed result with the full path, not an exception.
    const ::testing::AssertionResult missing = matchesGolden("x", u"platform_peer/no-such-file.txt"_s);
    ASSERT_FALSE(missing);
    EXPECT_NE(std::string(missing.message())
                  .find("cannot read golden file " +
                        testsupport::fixturePath(u"platform_peer/no-such-file.txt"_s).toStdString()),
              std::string::npos)
        << missing.message();
}
