#include <gtest/gtest.h>

#include "platform/dynlib/Library.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Calls an entry point of the built library in a folder of its own, as the program does.
class TaxTablesLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
    }
    void TearDown() override { qunsetenv("KORVEL_DECIMAL_SEPARATOR"); }

    // Writes the request (unless null), calls the entry, and returns the answer file's bytes.
    QByteArray ask(const char *entry, const QByteArray &request)
    {
        if (!request.isNull()) {
            QFile file(folder.filePath(QStringLiteral("Vraag.txt")));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(request);
        }
        QFile::remove(folder.filePath(QStringLiteral("Antwoord.txt")));
        platform::dynlib::Library library;
        const QString path = QDir(testsupport::binDir()).filePath(QStringLiteral(TAXTABLES_FILE));
        EXPECT_TRUE(library.load(path)) << library.errorString().toStdString();
        const auto call = library.resolveFunction<void (*)()>(entry);
        EXPECT_NE(call, nullptr) << library.errorString().toStdString();
        if (call)
            call();
        return read(QStringLiteral("Antwoord.txt"));
    }

    QByteArray read(const QString &name) const
    {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir folder;
    testsupport::SavedFolders saved;
};

} // namespace

TEST_F(TaxTablesLibraryTest, AnswersThePeriodTaxOfEachCountry)
{
    struct Case
    {
        const char *entry;
        QByteArray request;
        QByteArray answer; // worked out by hand from the published brackets
    };
    const Case cases[] = {
        // 25 000 x 12 = 300 000: 42 678 + 26% x 62 900 - 17 235 = 41 797; / 12 = 3 483.0833...
        {"BelastRSA", "25000\r\n40\r\n12\r\n2025\r\n", "3483.08333333333\r\n"},
        // At 75 all three rebates: 59 032 - 29 824 = 29 208; / 12 = 2 434.
        {"BelastRSA", "25000\r\n75.2\r\n12\r\n2025\r\n", "2434\r\n"},
        // Below the threshold: 7 000 x 12 = 84 000, 18% = 15 120 < 17 235.
        {"BelastRSA", "7000\r\n40\r\n12\r\n2025\r\n", "0\r\n"},
        // 120 000 from 1 March 2024: 18% x 20 000 = 3 600; before: 9 000 + 25% x 20 000 = 14 000.
        {"BelastNAM", "120000\r\n40\r\n1\r\n2025\r\n", "3600\r\n"},
        {"BelastNAM", "120000\r\n40\r\n1\r\n2024\r\n", "14000\r\n"},
        // 150 000: 20 000 + 25% x 50 000 = 32 500 less 8 200 at 40, less 10 900 at 61.
        {"BelastSWAZ", "150000\r\n40\r\n1\r\n2025\r\n", "24300\r\n"},
        {"BelastSWAZ", "150000\r\n61\r\n1\r\n2025\r\n", "21600\r\n"},
        // Lines ended by LF alone are read too; 5 000 x 52 = 260 000: 48 632 - 17 235 = 31 397; / 52.
        {"BelastRSA", "5000\n40\n52\n2025\n", "603.788461538462\r\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ask(c.entry, c.request), c.answer) << c.entry << " " << c.request.constData();
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Taxtables.log"))));
}

TEST_F(TaxTablesLibraryTest, ReadsAndWritesTheRegionalDecimalSeparator)
{
    qputenv("KORVEL_DECIMAL_SEPARATOR", ",");
    // 25 000 x 12 at 40,5: 41 797 / 12 as before, written with a comma.
    EXPECT_EQ(ask("BelastRSA", "25000\r\n40,5\r\n12\r\n2025\r\n"), "3483,08333333333\r\n");
    // 150 000,5 at 61 in Eswatini, above 150 000: 32 500 + 30% x 0,5 = 32 500,15 - 10 900 = 21 600,15.
    EXPECT_EQ(ask("BelastSWAZ", "150000,5\r\n61\r\n1\r\n2025\r\n"), "21600,15\r\n");
    // A point is not the separator then.
    EXPECT_EQ(ask("BelastRSA", "25000\r\n40.5\r\n12\r\n2025\r\n"),
              "0\r\nrequest line 2 (age) \"40.5\" is not a number\r\n");
}

TEST_F(TaxTablesLibraryTest, ARequestItCannotComputeGetsZeroAndTheReasonInTheLog)
{
    struct Case
    {
        QByteArray request;
        QByteArray reason;
    };
    const Case cases[] = {
        {"25000\r\n40\r\n0\r\n2025\r\n", "periods per year 0: no tax computed"},
        {"25000\r\n40\r\n-12\r\n2025\r\n", "periods per year -12: no tax computed"},
        {"-25000\r\n40\r\n12\r\n2025\r\n", "taxable amount -25000 is negative"},
        {"25000\r\n-1\r\n12\r\n2025\r\n", "age -1 is negative"},
        {"25000\r\nabc\r\n12\r\n2025\r\n", "request line 2 (age) \"abc\" is not a number"},
        // Read and quoted back in Windows-1252: byte E9 is "é".
        {"25000\r\n4\xe9\r\n12\r\n2025\r\n", "request line 2 (age) \"4\xe9\" is not a number"},
        {"25000\r\n40\r\n12\r\n\r\n", "request line 4 (tax year) \"\" is not a number"},
        {"25000\r\n40\r\n12\r\n2025.5\r\n", "request line 4 (tax year) \"2025.5\" is not a year"},
        {"25000\r\n40\r\n12\r\n", "request line 4 (tax year) is missing"},
        {"25000\r\n40\r\n12\r\n2015\r\n", "no tax table for RSA tax year 2015"},
        {"25000\r\n40\r\n12\r\n2028\r\n", "no tax table for RSA tax year 2028"},
    };
    QByteArray log;
    for (const Case &c : cases) {
        EXPECT_EQ(ask("BelastRSA", c.request), "0\r\n" + c.reason + "\r\n") << c.request.constData();
        log = read(QStringLiteral("Taxtables.log"));
        EXPECT_TRUE(log.endsWith("BelastRSA: " + c.reason + "; answered 0\r\n")) << log.constData();
    }
    EXPECT_EQ(log.count("\r\n"), qsizetype(std::size(cases))); // one line per request, appended

    QFile::remove(folder.filePath(QStringLiteral("Vraag.txt")));
    EXPECT_EQ(ask("BelastNAM", QByteArray()), "0\r\nVraag.txt cannot be read: No such file or directory\r\n");
}
