/*
 * Puts three file-copy functions through the same situations and compares how they behave. The
 * copy() helper picks one of them by a Member value, so a single loop can hold all three to the
 * same contents and the same errors. They part ways on a missing source: CopyFileBlocks raises an
 * IoError, CopyFileLogged writes the path to the log and CopyFileByBlocks passes over it silently.
 * The fixture gives a test its own temporary folder and an empty in-memory log, which gathers
 * lines over all the copies of that test.
 */
#include <gtest/gtest.h>

#include "support/TestSupport.h"

#include "platform/core/Codec.h"
#include "platform/core/IoError.h"
#include "data/logic/BlockCopy.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

using platform::core::IoError;

using testsupport::randomBytes;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// The ASSERT macros return from this helper only, so a failed write marks the test failed but lets
// the caller run on. The file is closed, and its bytes flushed, when it goes out of scope.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A marker rather than empty bytes, so that a copy that was not made cannot pass for a correct
    // copy of the empty source.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

enum class Member
{
    Blocks,
    Logged,
    ByBlocks
};

void copy(Member member, const QString &source, const QString &destination, QIODevice &log)
{
    switch (member) {
    case Member::Blocks:
        // The empty braces pass no caption callback, so this also covers copying without one.
        data::CopyFileBlocks({}, source, destination, false);
        break;
    case Member::Logged:
        data::CopyFileLogged(source, destination, log);
        break;
    case Member::ByBlocks:
        data::CopyFileByBlocks(source, destination);
        break;
    }
}

class BlockCopy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        log.open(QIODevice::WriteOnly);
    }
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QBuffer log;
};

} // namespace

TEST_F(BlockCopy, EveryMemberCopiesTheContentsByteForByte)
{
    for (const Member member : {Member::Blocks, Member::Logged, Member::ByBlocks}) {
        // Empty, a single byte, then one below, at and one above 8194, and finally 3 * 8194 + 7 =
        // 24589 bytes, which leaves a short remainder after three full runs.
        for (const int size : {0, 1, 8193, 8194, 8195, 3 * 8194 + 7}) {
            const QByteArray contents = randomBytes(size);
            writeBytes(path("Firma.db"), contents);
            // 40000 bytes is more than the largest source, so a copy that did not cut the old file
            // short would leave a tail and fail the comparison.
            writeBytes(path("copy.db"), randomBytes(40000)); // an existing, larger destination
            copy(member, path("Firma.db"), path("copy.db"), log);
            EXPECT_EQ(readBytes(path("copy.db")), contents) << int(member) << " size " << size;
        }
    }
    // CopyFileLogged was given this log six times; a copy that succeeds must add nothing.
    EXPECT_TRUE(log.data().isEmpty());
}

TEST_F(BlockCopy, CopyFileBlocksShowsTheDestinationOnceInEitherLanguage)
{
    writeBytes(path("Firma.db"), randomBytes(20000));
    QStringList shown;
    const auto show = [&shown](const QString &caption) { shown << caption; };
    // The last argument chooses the language: false gives the Afrikaans caption, true the English
    // one. Comparing the whole list also catches a second call for one copy.
    data::CopyFileBlocks(show, path("Firma.db"), path("a.db"), false);
    data::CopyFileBlocks(show, path("Firma.db"), path("b.db"), true);
    EXPECT_EQ(shown,
              (QStringList{QString::fromUtf8("Kopieër ... ") + path("a.db"), "Copying ... " + path("b.db")}));
}

TEST_F(BlockCopy, AMissingSourceRaisesOrIsLoggedOrPassedOver)
{
    QStringList shown;
    // Caught by hand instead of with EXPECT_THROW, because the path and system text inside the
    // error are checked too.
    try {
        data::CopyFileBlocks([&shown](const QString &caption) { shown << caption; }, path("Missing.db"),
                             path("out1.db"), false);
        FAIL() << "no error";
    } catch (const IoError &error) {
        EXPECT_EQ(error.path(), path("Missing.db"));
        EXPECT_FALSE(error.systemText().isEmpty());
    }
    // The caption is shown before the source turns out to be missing, so one call is expected
    // although nothing was copied.
    EXPECT_EQ(shown.size(), 1);
    EXPECT_FALSE(QFile::exists(path("out1.db")));

    // The ê makes the encoding visible: it is one byte, EA, in Windows-1252 but two in UTF-8.
    const QString source = path(QString::fromUtf8("Oud/Lêer.db"));
    data::CopyFileLogged(source, path("out2.db"), log);
    EXPECT_FALSE(QFile::exists(path("out2.db")));
    EXPECT_EQ(log.data(), platform::core::toWindows1252(source) + "\r\n");
    // The literal is split because a hex escape takes in every hex digit that follows, and the e
    // of "er" would be read as part of it.
    EXPECT_TRUE(log.data().endsWith("/Oud/L\xea"
                                    "er.db\r\n"));
    data::CopyFileLogged(path("Firma.db"), path("out2.db"), log); // also missing: one more line
    EXPECT_EQ(log.data().count('\n'), 2);

    data::CopyFileByBlocks(path("Missing.db"), path("out3.db"));
    EXPECT_FALSE(QFile::exists(path("out3.db")));
}

TEST_F(BlockCopy, AFullDiskOrAMissingFolderReachesTheCaller)
{
    writeBytes(path("Firma.db"), randomBytes(8195));
    const QString nowhere = path("no/such/folder/Firma.db");
    for (const Member member : {Member::Blocks, Member::Logged, Member::ByBlocks}) {
        // The log stands in only for a missing source. A destination that cannot be written raises
        // from all three, CopyFileLogged included.
        EXPECT_THROW(copy(member, path("Firma.db"), nowhere, log), IoError) << int(member);
        // On Linux this device opens normally and refuses writes with "no space left", so the
        // failure comes from writing, not from opening. Where the device does not exist this part
        // is skipped.
        if (QFile::exists(QStringLiteral("/dev/full"))) {
            try {
                copy(member, path("Firma.db"), QStringLiteral("/dev/full"), log);
                ADD_FAILURE() << "no error on a full disk, member " << int(member);
            } catch (const IoError &error) {
                // The error names the file at fault, here the destination; with a missing source
                // it names the source.
                EXPECT_EQ(error.path(), QStringLiteral("/dev/full"));
            }
        }
    }
    EXPECT_TRUE(log.data().isEmpty());
}

TEST_F(BlockCopy, ReadOnlySourcesAndBareNamesAndCopiesOntoThemselves)
{
    const QByteArray contents = randomBytes(9000);
    writeBytes(path("Template.db"), contents);
    QFile::setPermissions(path("Template.db"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);

    {
        // Puts the current folder back at the end of this block, before the temporary folder is
        // removed.
        testsupport::SavedFolders saved;
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
        // A bare name has no folder part and must land in the current folder, which is why that
        // was changed first.
        data::CopyFileByBlocks(path("Template.db"), QStringLiteral("Bare.db"));
        data::CopyFileByBlocks(QStringLiteral("Bare.db"), path("./Bare.db")); // one file under two names
    }

    // Had the copy onto itself emptied the destination before reading, these 9000 bytes would be
    // gone.
    EXPECT_EQ(readBytes(path("Bare.db")), contents);
}
