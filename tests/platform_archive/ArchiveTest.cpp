/*
 * Tests creating, listing and extracting ZIP archives of a payroll folder. createArchive stores
 * names relative to a base folder, and extractArchive puts them back below a target, following the
 * spelling of what is already there. Archives that createArchive would not produce are built with
 * libzip directly, or by changing bytes in a finished file. Most refusal tests then compare the
 * whole target folder with its state before the call, because an extraction must either succeed
 * completely or change nothing.
 */
#include <gtest/gtest.h>

#include "support/TestSupport.h"

#include "platform/archive/Archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <zip.h>

#include <sys/stat.h>

using namespace platform::archive;

using testsupport::randomBytes;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Everything below folder, relative and sorted, folders ending in '/'.
QStringList tree(const QString &folder)
{
    // Calls itself for each subfolder and puts the folder's name in front. The final sort goes by
    // character code: a leading dot comes first, then capitals, then small letters, and the
    // expected lists are written in that order.
    QStringList names;
    QDir dir(folder);
    for (const QFileInfo &info :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // A link is listed as a plain name and not followed, so the walk stays inside the folder
        // and cannot go round in circles.
        if (info.isDir() && !info.isSymLink()) {
            names << info.fileName() + QLatin1Char('/');
            for (const QString &child : tree(info.absoluteFilePath()))
                names << info.fileName() + QLatin1Char('/') + child;
        } else {
            names << info.fileName();
        }
    }
    names.sort();
    return names;
}

struct CraftedEntry
{
    const char *name;
    QByteArray data;
    // False by default, so that ordinary entries can be written with just a name and data.
    bool link = false;
};

// An archive written with libzip directly, names stored exactly as given.
void craftArchive(const QString &path, const std::vector<CraftedEntry> &entries)
{
    int code = 0;
    // Truncating lets the loops below use one path again for every case.
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(za, nullptr);
    for (const CraftedEntry &entry : entries) {
        // The last argument 0 leaves the buffer with the caller. libzip reads it only in
        // zip_close, so the entries must stay alive until then.
        zip_source_t *source =
            zip_source_buffer(za, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
        const zip_int64_t index = zip_file_add(za, entry.name, source, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << entry.name;
        // For an entry made on Unix the file mode stands in the upper 16 bits of the external
        // attributes: a link with mode 0777 is 0xA1FF, stored as 0xA1FF0000.
        if (entry.link)
            zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    // Nothing is written before this call, so errors in writing show up here.
    ASSERT_EQ(zip_close(za), 0);
}

// The bytes of an archive crafted with stand-in names, each stand-in then replaced by a name
// of the same length: libzip itself never writes one name twice.
void craftRenamed(const QString &path, const std::vector<CraftedEntry> &entries,
                  const std::vector<std::pair<QByteArray, QByteArray>> &renames)
{
    craftArchive(path, entries);
    QByteArray bytes = readFile(path);
    for (const auto &[from, to] : renames) {
        // With equal lengths the name lengths and offsets in the headers remain right. The
        // checksum covers only an entry's data, so it stays valid too.
        ASSERT_EQ(from.size(), to.size());
        ASSERT_TRUE(bytes.contains(from));
        // Replaces every occurrence, which is needed because a ZIP file holds each name twice: in
        // front of the data and in the central directory.
        bytes.replace(from, to);
    }
    writeFile(path, bytes);
}

class ArchiveTest : public ::testing::Test
{
protected:
    QTemporaryDir temp;
    QString base() const { return temp.filePath(QStringLiteral("base")); }
    // Two levels below the base, so that the stored names must begin with "Korvel/PAYROLL1/". The
    // folder itself is not made in SetUp; a test gets it by writing a file into it.
    QString payroll() const { return temp.filePath(QStringLiteral("base/Korvel/PAYROLL1")); }
    QString target() const { return temp.filePath(QStringLiteral("target")); }
    QString zip() const { return temp.filePath(QStringLiteral("PAYROLL1.ZIP")); }

    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        QDir().mkpath(base());
        QDir().mkpath(target());
    }
};

TEST_F(ArchiveTest, RoundTripKeepsPathsBelowTheBaseHiddenFilesFoldersAndBytes)
{
    const QByteArray table = randomBytes(300000);
    // 40000 bytes that compress well, next to random bytes that do not. The archive must come out
    // below 300000 + 4000 bytes, which is only possible if the text is compressed.
    const QByteArray text = QByteArray("line one\r\nline two\r\n").repeated(2000);
    writeFile(payroll() + QStringLiteral("/FIRMA.DB"), table);
    writeFile(payroll() + QStringLiteral("/.hidden"), "hidden");
    writeFile(payroll() + QStringLiteral("/PDF/March payslips.txt"), text);
    QDir().mkpath(payroll() + QStringLiteral("/empty"));
    // Lies below the base but outside the folder being archived, so it must not appear in the
    // list.
    writeFile(base() + QStringLiteral("/Korvel/PAYROLL2/FIRMA.DB"), "other payroll");

    createArchive(zip(), base(), payroll());

    QStringList names;
    for (const Entry &entry : listEntries(zip())) {
        names << entry.name;
        EXPECT_FALSE(entry.isLink);
        if (entry.name.endsWith(QStringLiteral("FIRMA.DB"))) {
            EXPECT_EQ(entry.size, table.size());
            // ZIP keeps times in steps of two seconds, so an exact comparison would fail for odd
            // seconds.
            EXPECT_LE(qAbs(entry.modified.secsTo(
                          QFileInfo(payroll() + QStringLiteral("/FIRMA.DB")).lastModified())),
                      2);
        }
    }
    // Sorted because the order of the entries in the archive is not part of what is tested.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Korvel/PAYROLL1/", "Korvel/PAYROLL1/.hidden", "Korvel/PAYROLL1/FIRMA.DB",
                                  "Korvel/PAYROLL1/PDF/", "Korvel/PAYROLL1/PDF/March payslips.txt",
                                  "Korvel/PAYROLL1/empty/"}));

    // Deflated: the repetitive text shrinks.
    EXPECT_LT(QFileInfo(zip()).size(), table.size() + text.size() / 10);

    // Into a folder where the payroll does not exist yet.
    QTemporaryDir fresh;
    extractArchive(zip(), fresh.path());
    EXPECT_EQ(tree(fresh.path()),
              (QStringList{"Korvel/", "Korvel/PAYROLL1/", "Korvel/PAYROLL1/.hidden",
                           "Korvel/PAYROLL1/FIRMA.DB", "Korvel/PAYROLL1/PDF/",
                           "Korvel/PAYROLL1/PDF/March payslips.txt", "Korvel/PAYROLL1/empty/"}));
    EXPECT_EQ(readFile(fresh.filePath(QStringLiteral("Korvel/PAYROLL1/FIRMA.DB"))), table);

    // Restoring over an older copy replaces the archived files and keeps the others.
    writeFile(target() + QStringLiteral("/Korvel/PAYROLL1/FIRMA.DB"), "old");
    writeFile(target() + QStringLiteral("/Korvel/PAYROLL1/KEEP.DB"), "not in the archive");
    const QStringList extracted = extractArchive(zip(), target());
    // Only files are counted: the table, the hidden file and the text, but none of the folders.
    EXPECT_EQ(extracted.size(), 3);
    const QString restored = target() + QStringLiteral("/Korvel/PAYROLL1");
    EXPECT_EQ(readFile(restored + QStringLiteral("/FIRMA.DB")), table);
    EXPECT_EQ(readFile(restored + QStringLiteral("/.hidden")), QByteArray("hidden"));
    EXPECT_EQ(readFile(restored + QStringLiteral("/PDF/March payslips.txt")), text);
    EXPECT_EQ(readFile(restored + QStringLiteral("/KEEP.DB")), QByteArray("not in the archive"));
    EXPECT_TRUE(QFileInfo(restored + QStringLiteral("/empty")).isDir());
    EXPECT_EQ(tree(target()),
              (QStringList{"Korvel/", "Korvel/PAYROLL1/", "Korvel/PAYROLL1/.hidden",
                           "Korvel/PAYROLL1/FIRMA.DB", "Korvel/PAYROLL1/KEEP.DB", "Korvel/PAYROLL1/PDF/",
                           "Korvel/PAYROLL1/PDF/March payslips.txt", "Korvel/PAYROLL1/empty/"}));
}

// File names on Linux are case-sensitive, so without a search for the existing spelling the
// restored files would land beside the old ones. One name also uses backslashes, which have to
// count as separators.
TEST_F(ArchiveTest, RestoreReplacesFilesWhoseNamesDifferOnlyInCase)
{
    const QString crafted = temp.filePath(QStringLiteral("windows.zip"));
    craftArchive(crafted, {{"KorvelLone\\PAYROLL1\\FIRMA.DB", "company, new"},
                           {"KorvelLone/PAYROLL1/Aanstel1.db", "employees, new"}});
    writeFile(target() + QStringLiteral("/korvellone/Payroll1/Firma.db"), "company, old");
    writeFile(target() + QStringLiteral("/korvellone/Payroll1/AANSTEL1.DB"), "employees, old");

    extractArchive(crafted, target());
    // No second folder or file has appeared, and the old spelling is kept throughout.
    EXPECT_EQ(tree(target()),
              (QStringList{"korvellone/", "korvellone/Payroll1/", "korvellone/Payroll1/AANSTEL1.DB",
                           "korvellone/Payroll1/Firma.db"}));
    EXPECT_EQ(readFile(target() + QStringLiteral("/korvellone/Payroll1/Firma.db")),
              QByteArray("company, new"));
    EXPECT_EQ(readFile(target() + QStringLiteral("/korvellone/Payroll1/AANSTEL1.DB")),
              QByteArray("employees, new"));
}

// The base has no name relative to itself, so it gets no entry. By default libzip leaves no file
// behind for an archive without entries, yet here a readable one is required.
TEST_F(ArchiveTest, EmptyFolderAsBaseGivesAReadableEmptyArchive)
{
    createArchive(zip(), base(), base());
    EXPECT_TRUE(listEntries(zip()).empty());
    EXPECT_TRUE(extractArchive(zip(), target()).isEmpty());
}

TEST_F(ArchiveTest, ExistingArchiveIsReplacedOnlyByACompleteOne)
{
    writeFile(zip(), "previous archive");
    EXPECT_THROW(createArchive(zip(), base(), base() + QStringLiteral("/missing")), ArchiveError);
    // The payroll lies inside the temporary folder, not the other way round, so no relative name
    // could be formed.
    EXPECT_THROW(createArchive(zip(), payroll(), temp.path()), ArchiveError); // source outside the base
    EXPECT_EQ(readFile(zip()), QByteArray("previous archive"));

    writeFile(payroll() + QStringLiteral("/FIRMA.DB"), "new");
    createArchive(zip(), base(), payroll());
    // The entry for the payroll folder and the one for its file.
    EXPECT_EQ(listEntries(zip()).size(), 2u);
    // No temporary files are left beside the archive.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"PAYROLL1.ZIP"});
}

// Each bad name is refused for the whole archive: climbing out with "..", absolute paths,
// backslash and drive forms, and an entry marked as a link.
TEST_F(ArchiveTest, CraftedEntriesAreRefusedBeforeAnythingIsWritten)
{
    const struct
    {
        const char *name;
        bool link;
    } cases[] = {
        {"../x", false},           {"a/../../x", false}, {"/tmp/absolute-x", false}, {"..\\x", false},
        {"C:\\Windows\\x", false}, {"C:x", false},       {"link-to-etc", true},      {"..", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString crafted = temp.filePath(QStringLiteral("crafted.zip"));
        // The harmless entry comes first, so an extraction that checked names only as it went
        // along would leave good.txt in the target.
        craftArchive(crafted, {{"good.txt", "good"}, {c.name, "evil", c.link}});
        EXPECT_THROW(extractArchive(crafted, target()), ArchiveError);
        EXPECT_TRUE(tree(target()).isEmpty()) << tree(target()).join(' ').toStdString();
        // This is where "../x" would end up, since the target lies directly in the temporary
        // folder.
        EXPECT_FALSE(QFileInfo::exists(temp.filePath(QStringLiteral("x"))));
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/absolute-x")));
    }
}

// The entry's name is harmless here. It is a link already in the target that leads out of it, so
// checking names alone would not be enough.
TEST_F(ArchiveTest, EntryThroughALinkLeavingTheTargetIsRefused)
{
    const QString outside = temp.filePath(QStringLiteral("outside"));
    QDir().mkpath(outside);
    ASSERT_TRUE(QFile::link(outside, target() + QStringLiteral("/Korvel")));
    const QString crafted = temp.filePath(QStringLiteral("crafted.zip"));
    craftArchive(crafted, {{"Korvel/FIRMA.DB", "evil"}});
    EXPECT_THROW(extractArchive(crafted, target()), ArchiveError);
    EXPECT_TRUE(tree(outside).isEmpty());
}

TEST_F(ArchiveTest, DamagedArchiveLeavesTheExistingFilesUntouched)
{
    writeFile(payroll() + QStringLiteral("/AANSTEL1.DB"), "employees, new");
    // Random data hardly shrinks, so the compressed entry is long enough for the byte changed
    // below to fall within it.
    writeFile(payroll() + QStringLiteral("/FIRMA.DB"), randomBytes(100000));
    createArchive(zip(), base(), payroll());

    // Flip a byte in the middle of the last file's data, past the first file's.
    QByteArray bytes = readFile(zip());
    // These four bytes start the header in front of an entry's data. The length is given so that
    // exactly they are searched for.
    const qsizetype lastHeader = bytes.lastIndexOf(QByteArray("PK\x03\x04", 4));
    ASSERT_GT(lastHeader, 0);
    // 30 is the fixed part of that header, and 30000 bytes further on lies well inside the data.
    // XOR with a value other than 0 is certain to change the byte.
    bytes[lastHeader + 30 + 30000] = char(bytes[lastHeader + 30 + 30000] ^ 0x5a);
    writeFile(zip(), bytes);

    writeFile(target() + QStringLiteral("/Korvel/PAYROLL1/AANSTEL1.DB"), "employees, old");
    writeFile(target() + QStringLiteral("/Korvel/PAYROLL1/FIRMA.DB"), "company, old");
    EXPECT_THROW(extractArchive(zip(), target()), ArchiveError);
    // The first entry is intact and is still not restored: all entries have to be read and checked
    // before any existing file is replaced.
    EXPECT_EQ(readFile(target() + QStringLiteral("/Korvel/PAYROLL1/AANSTEL1.DB")),
              QByteArray("employees, old"));
    EXPECT_EQ(readFile(target() + QStringLiteral("/Korvel/PAYROLL1/FIRMA.DB")), QByteArray("company, old"));
    EXPECT_EQ(tree(target()), (QStringList{"Korvel/", "Korvel/PAYROLL1/", "Korvel/PAYROLL1/AANSTEL1.DB",
                                           "Korvel/PAYROLL1/FIRMA.DB"}));
}

TEST_F(ArchiveTest, MissingOrForeignFilesGiveErrorsNamingTheArchive)
{
    try {
        listEntries(zip());
        // Reached only if no exception came. FAIL returns from the test and does not throw, so the
        // handler below does not catch it.
        FAIL() << "no error";
    } catch (const ArchiveError &e) {
        EXPECT_NE(std::string(e.what()).find("PAYROLL1.ZIP"), std::string::npos) << e.what();
    }
    // Here the file exists but has no ZIP structure, a different failure from the absent file
    // above.
    writeFile(zip(), "not a zip file at all");
    EXPECT_THROW(extractArchive(zip(), target()), ArchiveError);
}

// Two entries that would end up as one file, or as a file and a folder of one name, make the
// result depend on their order, so the archive as a whole is refused.
TEST_F(ArchiveTest, EntriesThatWouldComeOutAsOneAreRefusedBeforeAnythingIsWritten)
{
    const struct
    {
        const char *what;
        std::vector<CraftedEntry> entries;
        // Needed only for the exact duplicate; the other pairs are different names to libzip and
        // can be added as they are.
        std::vector<std::pair<QByteArray, QByteArray>> renames;
    } cases[] = {
        {"one name twice",
         {{"Korvel/PAYROLL1/FIRMA.DB", "first"}, {"Korvel/PAYROLL1/FIRMA.XX", "second"}},
         {{"FIRMA.XX", "FIRMA.DB"}}},
        {"one name twice, once with backslashes",
         {{"Korvel/PAYROLL1/FIRMA.DB", "first"}, {"Korvel\\PAYROLL1\\FIRMA.DB", "second"}},
         {}},
        {"names that differ only in case",
         {{"Korvel/PAYROLL1/FIRMA.DB", "upper"}, {"Korvel/PAYROLL1/Firma.db", "lower"}},
         {}},
        {"a folder spelt two ways",
         {{"Korvel/PAYROLL1/FIRMA.DB", "one"}, {"Korvel/payroll1/AANSTEL1.DB", "two"}},
         {}},
        {"a file that is a folder too",
         {{"Korvel/PAYROLL2", "file"}, {"Korvel/PAYROLL2/FIRMA.DB", "in it"}},
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(target() + QStringLiteral("/Korvel/PAYROLL1/FIRMA.DB"), "existing");
        const QString crafted = temp.filePath(QStringLiteral("twins.zip"));
        craftRenamed(crafted, c.entries, c.renames);
        // Listing still shows both entries, which proves that the pair is really in the archive
        // and that the refusal belongs to the extraction.
        ASSERT_EQ(listEntries(crafted).size(), c.entries.size());
        EXPECT_THROW(extractArchive(crafted, target()), ArchiveError);
        EXPECT_EQ(tree(target()), (QStringList{"Korvel/", "Korvel/PAYROLL1/", "Korvel/PAYROLL1/FIRMA.DB"}));
        EXPECT_EQ(readFile(target() + QStringLiteral("/Korvel/PAYROLL1/FIRMA.DB")), QByteArray("existing"));
    }
}

// Sets the uncompressed size an archive states for an entry, in its local and central headers.
void stateSize(const QString &path, const QByteArray &name, quint32 size)
{
    QByteArray bytes = readFile(path);
    int patched = 0;
    const struct
    {
        QByteArray signature;
        // Offsets from the signature: the name starts at 30 in the local header and at 46 in the
        // central one, the uncompressed size at 22 and 24.
        int nameAt, sizeAt;
    } headers[] = {{QByteArray("PK\x03\x04", 4), 30, 22}, {QByteArray("PK\x01\x02", 4), 46, 24}};
    for (const auto &h : headers)
        for (qsizetype at = bytes.indexOf(h.signature); at >= 0; at = bytes.indexOf(h.signature, at + 1))
            if (bytes.mid(at + h.nameAt, name.size()) == name) {
                // Lowest byte first, as ZIP stores its numbers: 1000 is 0x3E8 and becomes E8 03 00
                // 00.
                for (int i = 0; i < 4; ++i)
                    bytes[at + h.sizeAt + i] = char((size >> (8 * i)) & 0xff);
                ++patched;
            }
    // One local and one central header. Any other count means that the name was not found or
    // matched too often, and the file is then left as it was.
    ASSERT_EQ(patched, 2);
    writeFile(path, bytes);
}

TEST_F(ArchiveTest, ExtractionStopsPastItsLimitsRemovingWhatItStaged)
{
    // 8 MiB of zeros deflate to some 8 KiB: a small archive that writes much.
    const QString bomb = temp.filePath(QStringLiteral("bomb.zip"));
    craftArchive(bomb, {{"Korvel/PAYROLL1/FIRMA.DB", "small"},
                        {"Korvel/PAYROLL1/ZEROS.DB", QByteArray(8 << 20, '\0')}});
    // Makes sure the archive really is small, so that a limit on the archive's own size could not
    // explain the refusals.
    ASSERT_LT(QFileInfo(bomb).size(), 64 * 1024);
    // The same, saying it holds 1000 bytes: what is written counts, not what is stated.
    const QString lying = temp.filePath(QStringLiteral("lying.zip"));
    QFile::copy(bomb, lying);
    stateSize(lying, "Korvel/PAYROLL1/ZEROS.DB", 1000);
    writeFile(target() + QStringLiteral("/Korvel/PAYROLL1/FIRMA.DB"), "existing");

    // The size of the whole disk can never be free once anything is stored on it, so asking for
    // this much must fail on any machine.
    const qint64 wholeDisk = QStorageInfo(target()).bytesTotal();
    const struct
    {
        const char *what;
        QString archive;
        // The first value bounds the bytes written, here 1 MiB against 8 MiB of zeros. The second
        // is the free space that must remain, and 0 asks for none.
        ExtractLimits limits;
    } refused[] = {
        {"more than the limit", bomb, {1 << 20, 0}},
        {"more than the limit, stated as less", lying, {1 << 20, 0}},
        {"less free space left than asked for", bomb, {0, wholeDisk}},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(extractArchive(c.archive, target(), c.limits), ArchiveError);
        EXPECT_EQ(tree(target()), (QStringList{"Korvel/", "Korvel/PAYROLL1/", "Korvel/PAYROLL1/FIRMA.DB"}));
        // The small first entry would have fitted within the limit, but it is not put in place
        // when a later one fails.
        EXPECT_EQ(readFile(target() + QStringLiteral("/Korvel/PAYROLL1/FIRMA.DB")), QByteArray("existing"));
    }
    // Within its limit it comes out whole.
    extractArchive(bomb, target(), {16 << 20, 0});
    EXPECT_EQ(QFileInfo(target() + QStringLiteral("/Korvel/PAYROLL1/ZEROS.DB")).size(), 8 << 20);
}

} // namespace
