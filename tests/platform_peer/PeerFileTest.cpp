/*
 * Tests how lines become the bytes of an exchange file and how those bytes reach the disk.
 * PeerFile gathers lines and hands them over through toBytes or write, while PeerFileStream takes
 * a line at a time and puts the target in place on commit. The tests hold both to one rule: the
 * target has either its old contents or the complete new ones, and no temporary file stays behind.
 * Failures arrive as IoError with the target's path and a reason.
 */
#include <gtest/gtest.h>

#include "platform/core/IoError.h"
#include "support/FileSizeLimit.h"
#include "platform/peer/PeerFile.h"
#include "support/GoldenFile.h"
#include "support/QtPrint.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <system_error>

#include <csignal>
#include <stdexcept>

#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace platform::peer;
using platform::core::IoError;
using testsupport::readFile;
using testsupport::writeFile;

using testsupport::FileSizeLimit;

namespace {

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder of its
// own, which goes when the fixture is destroyed.
class PeerFileTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works on paths in a
    // folder that was not made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString &name) const { return dir.filePath(name); }
    // Every entry of the folder, hidden ones included.
    QStringList entries() const
    {
        // Hidden and system entries are asked for because a temporary file may have a name that a
        // plain listing leaves out. Sorting by name lets callers compare with a fixed list.
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir dir;
};

} // namespace

// The line end is a terminator by default. One empty line therefore gives CR LF and no lines give
// nothing, but with endsWithLineEnd off both give an empty file.
TEST_F(PeerFileTest, BytesFollowTheEncodingAndLineEnds)
{
    // Both characters outside ASCII exist in Windows-1252, as the single bytes EB and 80, and take
    // two and three bytes in UTF-8. The expected literals are split before the 5 because a hex
    // escape takes in all hex digits that follow, so \x805 would be read as one escape.
    const QStringList lines = {u"Zoë €5"_s, u"a"_s};
    const struct
    {
        const char *what;
        // Options that a case does not name keep their defaults, so a changed default shows up in
        // several cases at once.
        PeerFileOptions options;
        QStringList lines;
        QByteArray expected;
    } cases[] = {
        {"defaults",
         {},
         lines,
         "Zo\xEB \x80"
         "5\r\na\r\n"},
        {"LF",
         {.lineEnd = LineEnd::Lf},
         lines,
         "Zo\xEB \x80"
         "5\na\n"},
        {"UTF-8",
         {.encoding = Encoding::Utf8},
         lines,
         "Zo\xC3\xAB \xE2\x82\xAC"
         "5\r\na\r\n"},
        {"last line open",
         {.endsWithLineEnd = false},
         lines,
         "Zo\xEB \x80"
         "5\r\na"},
        {"one empty line", {}, {QString()}, "\r\n"},
        {"one empty line, open", {.endsWithLineEnd = false}, {QString()}, ""},
        {"no lines", {}, {}, ""},
        {"replaced", {.unmappable = Unmappable::Replace}, {u"Wałęsa"_s}, "Wa??sa\r\n"},
        {"UTF-8 holds all", {.encoding = Encoding::Utf8}, {u"ł"_s}, "\xC5\x82\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PeerFile file(c.options);
        for (const QString &line : c.lines)
            file.add(line);
        EXPECT_TRUE(testsupport::sameBytes(c.expected, file.toBytes()));
    }
}

TEST_F(PeerFileTest, GoldenFixedWidthFile)
{
    // The three kinds of record reach 40 characters differently: the first and last have fields
    // for 25 and are filled with blanks, while the middle one is full at 1 + 6 + 12 + 10 + 11. The
    // accented letter is one byte in the default encoding, so characters and bytes agree.
    PeerFile file;
    file.add(FixedRecord()
                 .text(u"Type"_s, u"H"_s, 1)
                 .digits(u"Date"_s, u"20240325"_s, 8)
                 .text(u"Employer"_s, u"Brandwag BK"_s, 16)
                 .toString(40));
    file.add(FixedRecord()
                 .text(u"Type"_s, u"D"_s, 1)
                 .digits(u"Branch"_s, u"051001"_s, 6)
                 .digits(u"Account"_s, u"62001234567"_s, 12)
                 .amount(u"Amount"_s, 1234.56, 10)
                 .text(u"Name"_s, u"Zoë Botha"_s, 11)
                 .toString(40));
    file.add(FixedRecord()
                 .text(u"Type"_s, u"T"_s, 1)
                 .number(u"Count"_s, 1, 4)
                 .amount(u"Total"_s, 1234.56, 12)
                 .amount(u"Adjustment"_s, -12.5, 8, Pad::Blanks, Sign::LeadingMinus)
                 .toString(40));
    EXPECT_TRUE(testsupport::matchesGolden(file.toBytes(), u"platform_peer/three-records.txt"_s));

    // The same object is written after toBytes was called, so producing the bytes must not use up
    // the lines.
    file.write(path(u"ACB.TXT"_s));
    EXPECT_TRUE(
        testsupport::matchesGolden(readFile(path(u"ACB.TXT"_s)), u"platform_peer/three-records.txt"_s));
}

TEST_F(PeerFileTest, WriteReplacesTheTargetWholeAndKeepsItsPermissions)
{
    const QString target = path(u"EXPORT.CSV"_s);
    // Longer than the new contents on purpose: writing over the old file without shortening it
    // would leave a tail that the comparison catches.
    writeFile(target, "old contents that are longer than the new\r\n");
    // Group read without access for others is set explicitly, so that permissions carried over
    // from the old file can be told from ones given to a new file.
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));

    PeerFile file;
    file.add(CsvRecord().text(u"1001"_s).amount(12.5).toString());
    file.write(target);

    EXPECT_EQ(readFile(target), QByteArray("1001,12.50\r\n"));
    // Keeps the owner, group and other bits and drops Qt's User bits, which describe the current
    // user's access and would upset the comparison.
    const QFile::Permissions ownerGroupOther(0x7077);
    EXPECT_EQ(QFile::permissions(target) & ownerGroupOther,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_EQ(entries(), QStringList{u"EXPORT.CSV"_s});
}

// Without the replace option a character that has no code is an error. Line and character count
// from 1: the third character of the second line is at fault. The target's old bytes must survive,
// as the failure comes before anything replaces them.
TEST_F(PeerFileTest, UnmappableCharacterFailsNamingTheFileLineAndCharacter)
{
    const QString target = path(u"BANK.TXT"_s);
    writeFile(target, "old\r\n");
    PeerFile file;
    file.add(u"Botha"_s).add(u"Wałęsa"_s);
    try {
        file.write(target);
        ADD_FAILURE() << "no error";
    } catch (const IoError &error) {
        EXPECT_EQ(error.path(), target);
        EXPECT_EQ(error.systemText(), u"line 2, character 3: \"ł\" (U+0142) has no Windows-1252 code"_s);
    }
    EXPECT_THROW(file.toBytes(), IoError);
    EXPECT_EQ(readFile(target), QByteArray("old\r\n"));
    EXPECT_EQ(entries(), QStringList{u"BANK.TXT"_s});
}

TEST_F(PeerFileTest, CharacterOutsideTheBasicPlaneIsReportedWhole)
{
    PeerFile file;
    // This character takes two UTF-16 units in a QString. The report must join them into one code
    // point, U+1F600, and not name half of the pair.
    file.add(u"a😀"_s);
    try {
        file.toBytes();
        ADD_FAILURE() << "no error";
    } catch (const IoError &error) {
        EXPECT_EQ(error.systemText(), u"line 1, character 2: \"😀\" (U+1F600) has no Windows-1252 code"_s);
    }
}

TEST_F(PeerFileTest, FailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    PeerFile file;
    // 64 KiB in one line, well above the 4096-byte limit set further down, so that write can't
    // finish.
    file.add(QString(64 * 1024, u'x'));

    // A folder that does not exist: nothing can be created.
    const QString inMissing = path(u"missing/BANK.TXT"_s);
    try {
        file.write(inMissing);
        ADD_FAILURE() << "no error";
    } catch (const IoError &error) {
        EXPECT_EQ(error.path(), inMissing);
    }
    EXPECT_TRUE(entries().isEmpty());

    // A target that is a folder: the temporary file is written, the rename fails.
    const QString folder = path(u"BANK.TXT"_s);
    // The folder exists because a file is written inside it; that file shows afterwards that the
    // folder was not replaced or emptied.
    writeFile(folder + u"/inside.txt"_s, "kept");
    try {
        file.write(folder);
        ADD_FAILURE() << "no error";
    } catch (const IoError &error) {
        EXPECT_EQ(error.path(), folder);
    }
    EXPECT_EQ(readFile(folder + u"/inside.txt"_s), QByteArray("kept"));
    EXPECT_EQ(entries(), QStringList{u"BANK.TXT"_s});

    // The disk fills midway: the old file keeps every byte.
    const QString target = path(u"ACB.TXT"_s);
    writeFile(target, "old\r\n");
    {
        // The limit belongs to this block, so the checks after it run once the object is gone.
        // Going past a file size limit fails with EFBIG, which is the reason expected below.
        FileSizeLimit limit(4096);
        try {
            file.write(target);
            ADD_FAILURE() << "no error";
        } catch (const IoError &error) {
            EXPECT_EQ(error.path(), target);
            // The system's own reason, not Qt's "Unknown error" for a short write.
            EXPECT_EQ(error.systemText(), QString::fromStdString(std::generic_category().message(EFBIG)));
        }
    }
    EXPECT_EQ(readFile(target), QByteArray("old\r\n"));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(entries(), (QStringList{u"ACB.TXT"_s, u"BANK.TXT"_s}));
}

// The whole file serves as the reference: for the same lines and options, the stream must leave
// the same bytes on disk.
TEST_F(PeerFileTest, StreamWritesLineByLineWhatTheWholeFileWould)
{
    const struct
    {
        const char *what;
        PeerFileOptions options;
    } cases[] = {
        {"defaults", {}},
        {"LF, last line open", {.lineEnd = LineEnd::Lf, .endsWithLineEnd = false}},
        {"UTF-8", {.encoding = Encoding::Utf8}},
    };
    // Far more than the stream holds before it writes.
    QStringList lines;
    for (int i = 0; i < 20000; ++i)
        lines << QStringLiteral("%1,Zoë Botha,%2").arg(i).arg(i * 12.5);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PeerFile whole(c.options);
        for (const QString &line : lines)
            whole.add(line);
        const QString target = path(u"EXPORT.CSV"_s);
        // Removes what the previous case committed; without this the check that no target exists
        // before commit would fail from the second case on.
        QFile::remove(target);
        PeerFileStream stream(target, c.options);
        for (const QString &line : lines)
            stream.add(line);
        // With 20000 lines added, much has already been written out, yet the target's name must
        // not appear until commit.
        EXPECT_FALSE(QFile::exists(target));
        stream.commit();
        EXPECT_TRUE(testsupport::sameBytes(whole.toBytes(), readFile(target)));
        // After commit the stream is closed to new lines, and adding one is a programming error,
        // hence logic_error and not IoError.
        EXPECT_THROW(stream.add(u"late"_s), std::logic_error);
        EXPECT_EQ(entries(), QStringList{u"EXPORT.CSV"_s});
    }
}

TEST_F(PeerFileTest, StreamWithoutCommitOrWithABadLineLeavesTheTarget)
{
    const QString target = path(u"BANK.TXT"_s);
    writeFile(target, "old\r\n");
    {
        // Leaving the block destroys the stream without a commit, which must drop its lines and
        // its temporary file.
        PeerFileStream stream(target);
        stream.add(u"Botha"_s);
    }
    {
        PeerFileStream stream(target);
        stream.add(u"Botha"_s);
        stream.add(u"Smit"_s);
        try {
            // The bad line throws from add itself, not later from commit, and the line number
            // counts all lines given to this stream so far.
            stream.add(u"Wałęsa"_s);
            ADD_FAILURE() << "no error";
        } catch (const IoError &error) {
            EXPECT_EQ(error.path(), target);
            EXPECT_EQ(error.systemText(), u"line 3, character 3: \"ł\" (U+0142) has no Windows-1252 code"_s);
        }
    }
    EXPECT_EQ(readFile(target), QByteArray("old\r\n"));
    EXPECT_EQ(entries(), QStringList{u"BANK.TXT"_s});
    // A folder that does not exist is found out in the constructor, before a line is added.
    EXPECT_THROW(PeerFileStream(path(u"missing/BANK.TXT"_s)), IoError);
}
