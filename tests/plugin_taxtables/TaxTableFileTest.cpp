/*
 * Checks how tax tables are found, parsed, refused and cached, using small files written to a
 * temporary folder for each test. Most tests start from one sample table and change its country,
 * years or rebate by text replacement, then load it by folder, country and year. Refusals are
 * compared with the full error text, so rewording a message breaks these tests. The last test
 * walks one cache through a fixed series of file changes, each step relying on the state left by
 * the one before.
 */
#include <gtest/gtest.h>

#include "taxtables/TaxComputation.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

using taxtables::Country;

namespace {

// Brackets read lower limit, base tax, rate in percent; rebates read age, amount. The second base
// agrees with the first bracket: 10% of 100 000 is 10 000. The tests replace exact pieces of this
// text, such as "years 2028 2028", and a replacement that finds nothing changes nothing, so keep
// those pieces intact.
const char flatTable[] = "# a test table\n"
                         "country RSA\n"
                         "years 2028 2028\n"
                         "bracket 0 0 10\n"
                         "bracket 100000 10000 20 # trailing comment\n"
                         "rebate 0 1000\n";

// Replaces whatever the file held. It returns void because ASSERT_TRUE needs that; a failure
// leaves this helper but not the calling test. The file is closed, and so flushed, on return,
// before a loader reads it.
void writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

TEST(TaxTableFiles, ANewTaxYearIsANewFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString error;
    EXPECT_FALSE(taxtables::loadTaxTable(dir.path(), Country::RSA, 2028, &error).has_value());

    writeFile(dir.filePath(QStringLiteral("RSA-2028.txt")), flatTable);
    const auto table = taxtables::loadTaxTable(dir.path(), Country::RSA, 2028, &error);
    ASSERT_TRUE(table.has_value()) << error.toStdString();
    // 150 000 > 100 000: 10 000 + 20% x 50 000 = 20 000 - rebate 1 000 = 19 000.
    EXPECT_DOUBLE_EQ(taxtables::annualTax(*table, 150000, 40), 19000);
}

TEST(TaxTableFiles, ARunOfYearsIsOneFile)
{
    QTemporaryDir dir;
    QByteArray text(flatTable);
    // The country inside the file has to change along with the file name, since the two are
    // checked against each other.
    text.replace("RSA", "SWAZ").replace("years 2028 2028", "years 2028 2030");
    writeFile(dir.filePath(QStringLiteral("SWAZ-2028-2030.txt")), text);
    QString error;
    for (int year : {2028, 2029, 2030})
        EXPECT_TRUE(taxtables::loadTaxTable(dir.path(), Country::SWAZ, year, &error).has_value()) << year;
    // The run includes its last year, 2030, and ends there. The next line asks for a year the file
    // does cover, but for another country.
    EXPECT_FALSE(taxtables::loadTaxTable(dir.path(), Country::SWAZ, 2031, &error).has_value());
    EXPECT_FALSE(taxtables::loadTaxTable(dir.path(), Country::RSA, 2028, &error).has_value());
}

TEST(TaxTableFiles, OverlappingOrMisnamedFilesAreRefused)
{
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("RSA-2028.txt")), flatTable);
        QByteArray run(flatTable);
        run.replace("years 2028 2028", "years 2027 2028");
        writeFile(dir.filePath(QStringLiteral("RSA-2027-2028.txt")), run);
        QString error;
        EXPECT_FALSE(taxtables::loadTaxTable(dir.path(), Country::RSA, 2028, &error).has_value());
        // The names come in name order, not in the order written: the run was written second but
        // is listed first.
        EXPECT_EQ(
            error,
            QStringLiteral("more than one tax table for RSA tax year 2028: RSA-2027-2028.txt, RSA-2028.txt"));
        // The overlap spoils just the shared year; 2027 is covered by the run alone and still
        // loads.
        EXPECT_TRUE(taxtables::loadTaxTable(dir.path(), Country::RSA, 2027, &error).has_value());
    }
    {
        QTemporaryDir dir;
        // The name promises 2029 alone while the text says 2028 to 2029. The asked year lies in
        // both, yet the mismatch is enough to refuse the file.
        writeFile(dir.filePath(QStringLiteral("RSA-2029.txt")),
                  QByteArray(flatTable).replace("2028 2028", "2028 2029"));
        QString error;
        EXPECT_FALSE(taxtables::loadTaxTable(dir.path(), Country::RSA, 2029, &error).has_value());
        EXPECT_EQ(error,
                  QStringLiteral("tax table RSA-2029.txt holds RSA 2028 to 2029, not what its name says"));
    }
}

TEST(TaxTableFiles, UnsoundTablesAreRefusedWithTheLine)
{
    struct Bad
    {
        const char *text;
        const char *error;
    };
    // Each text has one fault, and lines count from 1. The last two have no bad line to point at:
    // what is missing shows once the whole text is read, so their message carries no number.
    const Bad cases[] = {
        {"country RSA\nyears 2028 2028\nbracket 0 0 18\nbraket 100 10 20\n",
         "line 4: unknown keyword \"braket\""},
        {"country RSA\nyears 2028 2028\nbracket 0 0 18\nbracket 0 10 20\n",
         "line 4: brackets must start at 0 and rise"},
        {"country RSA\nyears 2028 2028\nbracket 100 0 18\n", "line 3: brackets must start at 0 and rise"},
        {"country RSA\nyears 2028 2028\nbracket 0 0 180\n",
         "line 3: bracket amounts must not be negative, the rate 0 to 100"},
        {"country RSA\nyears 2028 2028\nbracket 0 0 1,8\n", "line 3: expected \"bracket LOWER BASE RATE\""},
        {"country RSA\nyears 2028 2028\nbracket 0 0 18\nrebate -1 100\n",
         "line 4: rebate age and amount must not be negative"},
        {"country ZAR\n", "line 1: unknown country \"ZAR\""},
        {"country RSA\nyears 2029 2028\n", "line 2: expected one \"years FIRST LAST\" with FIRST <= LAST"},
        {"country RSA\nbracket 0 0 18\n", "a table needs a country, its years and at least one bracket"},
        {"", "a table needs a country, its years and at least one bracket"},
    };
    for (const Bad &c : cases) {
        QString error;
        EXPECT_FALSE(taxtables::parseTaxTable(c.text, &error).has_value()) << c.text;
        EXPECT_EQ(error, QString::fromLatin1(c.error)) << c.text;
    }
}

TEST(TaxTableFiles, AMissingFolderIsAnError)
{
    // A missing folder has its own message, distinct from a folder that lacks the year.
    QString error;
    EXPECT_FALSE(
        taxtables::loadTaxTable(QStringLiteral("/nonexistent/taxtables"), Country::NAM, 2025, &error));
    EXPECT_EQ(error, QStringLiteral("tax-table folder /nonexistent/taxtables not found"));
}

TEST(TaxTableCache, ATableIsReadOnceAndAgainWhenItsFileOrTheFolderChanges)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("RSA-2028.txt"));
    writeFile(file, flatTable);
    // A known time in the past, so that it can be put back exactly after a rewrite and later moved
    // forward by a clear margin.
    const QDateTime written = QDateTime::currentDateTime().addSecs(-60);
    QFile stamped(file);
    // setFileTime needs an open file, and WriteOnly would empty it. The stamp comes after the
    // write, which sets the time itself.
    ASSERT_TRUE(stamped.open(QIODevice::ReadWrite));
    ASSERT_TRUE(stamped.setFileTime(written, QFileDevice::FileModificationTime));
    stamped.close();
    taxtables::TaxTableCache cache;
    QString error;
    const taxtables::TaxTable *table = cache.find(dir.path(), Country::RSA, 2028, &error);
    ASSERT_NE(table, nullptr) << error.toStdString();
    EXPECT_DOUBLE_EQ(taxtables::annualTax(*table, 150000, 40), 19000);

    // Another rebate of the same length, the file's time put back: still the table as read.
    writeFile(file, QByteArray(flatTable).replace("rebate 0 1000", "rebate 0 2000"));
    ASSERT_TRUE(stamped.open(QIODevice::ReadWrite));
    ASSERT_TRUE(stamped.setFileTime(written, QFileDevice::FileModificationTime));
    stamped.close();
    table = cache.find(dir.path(), Country::RSA, 2028, &error);
    ASSERT_NE(table, nullptr) << error.toStdString();
    // The file now says 2 000, so 19 000 can come only from the table read earlier; a fresh read
    // would give 18 000.
    EXPECT_DOUBLE_EQ(taxtables::annualTax(*table, 150000, 40), 19000);

    // A newer file is read again.
    ASSERT_TRUE(stamped.open(QIODevice::ReadWrite));
    // Only the time moves here; the text is still the one with the 2 000 rebate.
    ASSERT_TRUE(stamped.setFileTime(written.addSecs(5), QFileDevice::FileModificationTime));
    stamped.close();
    table = cache.find(dir.path(), Country::RSA, 2028, &error);
    ASSERT_NE(table, nullptr) << error.toStdString();
    // 20 000 less the new rebate of 2 000: the changed text has now been read.
    EXPECT_DOUBLE_EQ(taxtables::annualTax(*table, 150000, 40), 18000);

    // A file added to the folder is seen: now two cover the year.
    QThread::msleep(20); // past the file system's clock step, so the folder's time moves
    QByteArray run(flatTable);
    run.replace("years 2028 2028", "years 2027 2028");
    writeFile(dir.filePath(QStringLiteral("RSA-2027-2028.txt")), run);
    // The table held for 2028 must not be handed out once a second file claims the same year.
    EXPECT_EQ(cache.find(dir.path(), Country::RSA, 2028, &error), nullptr);
    EXPECT_EQ(error, QStringLiteral(
                         "more than one tax table for RSA tax year 2028: RSA-2027-2028.txt, RSA-2028.txt"));

    // The same wait as before, so the removal also gets a folder time of its own.
    QThread::msleep(20);
    ASSERT_TRUE(QFile::remove(file));
    table = cache.find(dir.path(), Country::RSA, 2028, &error);
    ASSERT_NE(table, nullptr) << error.toStdString();
    // First year 2027 shows that the answer now comes from the run, not from the removed file's
    // table.
    EXPECT_EQ(table->firstYear, 2027);

    // Kept from before the removal, for both the lookup and the expected message. With the folder
    // gone, the cache must report that rather than answer from memory.
    const QString folder = dir.path();
    dir.remove();
    EXPECT_EQ(cache.find(folder, Country::RSA, 2028, &error), nullptr);
    EXPECT_EQ(error, QStringLiteral("tax-table folder %1 not found").arg(folder));
}
