/*
 * Checks how the pay run gets a tax amount from a tax-table library through files: four lines go
 * out in Vraag.txt, the country picks the entry point to call, and the first line of Antwoord.txt
 * comes back as the tax. The probe library answers with the bytes of Probe.answer and lists its
 * calls in Probe.calls, so a test sees each step in the files left in its folder. The library, its
 * entry point and the lock Taxtables.lck must be had before the request is written, and the
 * request before the call. An exchange that fails reports an outcome and an error text, both of
 * which the tests pin.
 */
#include <gtest/gtest.h>

#include "payrun/logic/TaxTableExchange.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using payrun::TaxAnswer;
using payrun::TaxQuestion;
using payrun::TaxTableEntry;
using payrun::TaxTableExchange;

namespace {

QString binFile(const char *name)
{
    return QDir(testsupport::binDir()).filePath(QString::fromLatin1(name));
}

// Each test runs in a payroll folder of its own, made the current folder.
class TaxTableExchangeTest : public ::testing::Test
{
protected:
    // The exchange is given no folder and works in the current one, so the change must succeed
    // before any question. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
    }

    QString path(const QString &name) const { return folder.filePath(name); }

    // A file that cannot be opened reads as "<missing>", which keeps it apart from an empty one.
    QByteArray read(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Opening truncates the old content, and no text mode is set, so "\r\n" reaches the disk as
    // given. A failed ASSERT leaves only this helper; the test itself goes on.
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The probe answers these bytes on its next calls.
    void probeAnswers(const QByteArray &bytes) const { write(QStringLiteral("Probe.answer"), bytes); }

    // Members are destroyed in reverse order, so the folder is removed last, after the probe is
    // gone.
    QTemporaryDir folder;
    testsupport::SavedFolders saved;
    // A new exchange for each test: the library counts calls while it stays loaded, and the tests
    // expect the count to begin at 1.
    TaxTableExchange probe{binFile(PROBE_FILE)};
};

// Amount, age, periods in the year and tax year, in the order of the request's lines. The second
// value has 15 significant digits, which the request must carry in full.
const TaxQuestion question{12345.5, 45.6714579055441, 17.33, 2023};

} // namespace

TEST(TaxTableExchangeRequest, FourLinesInTheGeneralNumberFormat)
{
    struct Case
    {
        TaxQuestion question;
        QChar separator;
        QByteArray bytes;
    };
    // Numbers have up to 15 significant digits and no padding: 52 stays "52", and 4380 / 2172 =
    // 2.016574585635359... becomes 2.01657458563536. The separator replaces only the decimal
    // point, and the last line ends in "\r\n" too.
    const Case cases[] = {
        {question, QLatin1Char('.'), "12345.5\r\n45.6714579055441\r\n17.33\r\n2023\r\n"},
        {question, QLatin1Char(','), "12345,5\r\n45,6714579055441\r\n17,33\r\n2023\r\n"},
        {{12345.5, 45.6714579055441, 52, 2023},
         QLatin1Char(','),
         "12345,5\r\n45,6714579055441\r\n52\r\n2023\r\n"},
        {{-150.25, 0, 0, 2025}, QLatin1Char('.'), "-150.25\r\n0\r\n0\r\n2025\r\n"},
        // The tax adjustment's annual equivalent 12 / (2172 / 365).
        {{8000, 30, 12 / (2172.0 / 365), 2025},
         QLatin1Char('.'),
         "8000\r\n30\r\n2.01657458563536\r\n2025\r\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(payrun::requestText(c.question, c.separator), c.bytes) << c.bytes.constData();
}

// The match is exact: a missing dot, lower case or a trailing space already sends the country to
// BelastNAM, the entry for whatever is not recognised, the empty name included.
TEST(TaxTableExchangeRequest, EntryChosenByTheTaxTableCountry)
{
    struct Case
    {
        const char *country;
        TaxTableEntry entry;
    };
    const Case cases[] = {
        {"R.S.A.", TaxTableEntry::BelastRSA},  {"Swaziland", TaxTableEntry::BelastSWAZ},
        {"Namibia", TaxTableEntry::BelastNAM}, {"", TaxTableEntry::BelastNAM},
        {"RSA", TaxTableEntry::BelastNAM},     {"r.s.a.", TaxTableEntry::BelastNAM},
        {"R.S.A. ", TaxTableEntry::BelastNAM}, {"Eswatini", TaxTableEntry::BelastNAM},
    };
    for (const Case &c : cases)
        EXPECT_EQ(payrun::taxTableEntry(QString::fromLatin1(c.country)), c.entry) << c.country;
}

TEST_F(TaxTableExchangeTest, WritesTheRequestCallsTheChosenEntryAndReadsTheAnswer)
{
    probeAnswers("1234.567\r\n");
    const TaxAnswer answer = probe.ask(QStringLiteral("R.S.A."), question, QLatin1Char('.'));
    ASSERT_TRUE(answer.answered()) << answer.error.toStdString();
    EXPECT_DOUBLE_EQ(answer.tax, 1234.567); // as read, unrounded
    EXPECT_TRUE(answer.note.isEmpty());
    EXPECT_EQ(read(QStringLiteral("Probe.Vraag.txt")), "12345.5\r\n45.6714579055441\r\n17.33\r\n2023\r\n");
    // The line above has pinned the content, so two missing files cannot pass as equal here.
    EXPECT_EQ(read(QStringLiteral("Vraag.txt")), read(QStringLiteral("Probe.Vraag.txt")));
    EXPECT_EQ(read(QStringLiteral("Antwoord.txt")), "1234.567\r\n"); // left as the library wrote it
    payrun::ExchangeLock after;                                      // the exchange let go of its lock
    QString error;
    EXPECT_TRUE(after.acquire(path(QStringLiteral("Taxtables.lck")), 0, &error)) << error.toStdString();
    // Needed before the next question: a lock held by another object shuts the exchange out even
    // within one process.
    after.release();

    // The separator serves both ways, for writing the request and for reading 1234,564. What
    // follows on the second line is handed on as the note.
    probeAnswers("1234,564\r\n0 is why\r\n");
    const TaxAnswer comma = probe.ask(QStringLiteral("Swaziland"), question, QLatin1Char(','));
    ASSERT_TRUE(comma.answered()) << comma.error.toStdString();
    EXPECT_DOUBLE_EQ(comma.tax, 1234.564);
    EXPECT_EQ(comma.note, QStringLiteral("0 is why"));
    EXPECT_EQ(read(QStringLiteral("Probe.Vraag.txt")), "12345,5\r\n45,6714579055441\r\n17,33\r\n2023\r\n");

    probeAnswers("1\r\n");
    // All three go to BelastNAM and make up calls 3 to 5 in the list below.
    for (const char *country : {"Namibia", "", "Botswana"})
        EXPECT_TRUE(probe.ask(QString::fromLatin1(country), question, QLatin1Char('.')).answered());

    // Each question loads and releases the library, but the exchange holds it from its first
    // question on, as the program binds the entry points at its start: the library keeps what it
    // read (its call count goes on).
    EXPECT_EQ(read(QStringLiteral("Probe.calls")),
              "BelastRSA 1\nBelastSWAZ 2\nBelastNAM 3\nBelastNAM 4\nBelastNAM 5\n");
}

// No Probe.answer is written here. If the old 999 were left in place it would be taken for the
// tax; the recorded call shows that the failure comes from reading the answer, not from an earlier
// step.
TEST_F(TaxTableExchangeTest, AStaleAnswerIsOverwrittenSoALibraryThatWritesNothingFails)
{
    write(QStringLiteral("Antwoord.txt"), "999\r\n");
    const TaxAnswer answer = probe.ask(QStringLiteral("R.S.A."), question, QLatin1Char('.'));
    EXPECT_EQ(answer.outcome, TaxAnswer::Outcome::Failed);
    EXPECT_EQ(answer.error, QStringLiteral("Antwoord.txt holds no answer"));
    EXPECT_EQ(read(QStringLiteral("Antwoord.txt")), "   \r\n"); // its first line blanked
    EXPECT_EQ(read(QStringLiteral("Probe.calls")), "BelastRSA 1\n");
}

TEST_F(TaxTableExchangeTest, AnAnswerThatIsNotANumberFails)
{
    struct Case
    {
        QByteArray bytes;
        QChar separator;
        QString error;
    };
    // Only the first line counts, so a number on the second does not help. The separator is
    // strict: 1234.5 fails where a comma is set, and thousands separators are refused.
    const Case cases[] = {
        {"", QLatin1Char('.'), QStringLiteral("Antwoord.txt holds no answer")},
        {"\r\n1234.5\r\n", QLatin1Char('.'), QStringLiteral("Antwoord.txt holds no answer")},
        {"abc\r\n", QLatin1Char('.'),
         QStringLiteral("'abc' in Antwoord.txt is not a valid floating point value")},
        {"1234.5\r\n", QLatin1Char(','),
         QStringLiteral("'1234.5' in Antwoord.txt is not a valid floating point value")},
        {"1,234.50\r\n", QLatin1Char('.'),
         QStringLiteral("'1,234.50' in Antwoord.txt is not a valid floating point value")},
    };
    for (const Case &c : cases) {
        probeAnswers(c.bytes);
        const TaxAnswer answer = probe.ask(QStringLiteral("R.S.A."), question, c.separator);
        EXPECT_EQ(answer.outcome, TaxAnswer::Outcome::Failed) << c.bytes.constData();
        EXPECT_EQ(answer.error, c.error);
    }
}

TEST_F(TaxTableExchangeTest, AnotherWorkstationsExchangeIsWaitedForAndNotDisturbed)
{
    probeAnswers("100\r\n");
    // Blanking the old answer must wait for the lock, or this text would be lost to its owner.
    write(QStringLiteral("Antwoord.txt"), "their answer\r\n");
    payrun::ExchangeLock theirs;
    QString error;
    ASSERT_TRUE(theirs.acquire(path(QStringLiteral("Taxtables.lck")), 0, &error)) << error.toStdString();

    TaxTableExchange waiting(binFile(PROBE_FILE));
    waiting.setLockTimeout(200);
    const TaxAnswer answer = waiting.ask(QStringLiteral("R.S.A."), question, QLatin1Char('.'));
    EXPECT_EQ(answer.outcome, TaxAnswer::Outcome::Failed);
    EXPECT_EQ(answer.error,
              QStringLiteral("The tax-table exchange in %1 is in use by another workstation (Taxtables.lck)")
                  .arg(QDir(folder.path()).absolutePath()));
    // Neither their request nor their answer was touched, and the library was not called.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Vraag.txt"))));
    EXPECT_EQ(read(QStringLiteral("Antwoord.txt")), "their answer\r\n");
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Probe.calls"))));

    theirs.release();
    // The same object succeeds once the lock is free, so a timeout leaves nothing behind that
    // blocks later questions.
    EXPECT_TRUE(waiting.ask(QStringLiteral("R.S.A."), question, QLatin1Char('.')).answered());
}

TEST_F(TaxTableExchangeTest, ALibraryThatCannotBeLoadedIsAnErrorAndNoExchangeTakesPlace)
{
    const TaxTableExchange missing(path(QStringLiteral("nowhere/Taxtables.so")));
    TaxAnswer answer = missing.ask(QStringLiteral("R.S.A."), question, QLatin1Char('.'));
    EXPECT_EQ(answer.outcome, TaxAnswer::Outcome::LibraryNotLoaded);
    EXPECT_FALSE(answer.answered());
    EXPECT_EQ(answer.error,
              QStringLiteral("Library %1: file not found").arg(path(QStringLiteral("nowhere/Taxtables.so"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Vraag.txt"))));

    probeAnswers("100\r\n");
    // This library loads but lacks BelastSWAZ. Only the entry the country needs has to be there,
    // so Namibia is still answered below.
    const TaxTableExchange partial(binFile(PARTIAL_PROBE_FILE));
    answer = partial.ask(QStringLiteral("Swaziland"), question, QLatin1Char('.'));
    EXPECT_EQ(answer.outcome, TaxAnswer::Outcome::LibraryNotLoaded);
    EXPECT_TRUE(answer.error.startsWith(
        QStringLiteral("Library %1 has no entry point BelastSWAZ").arg(binFile(PARTIAL_PROBE_FILE))))
        << answer.error.toStdString();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Vraag.txt"))));
    EXPECT_TRUE(partial.ask(QStringLiteral("Namibia"), question, QLatin1Char('.')).answered());
}

TEST_F(TaxTableExchangeTest, ARequestThatCannotBeWrittenFailsBeforeTheCall)
{
    // A directory under the request's name makes opening it for writing fail whatever rights the
    // user has.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Vraag.txt")));
    probeAnswers("100\r\n");
    const TaxAnswer answer = probe.ask(QStringLiteral("R.S.A."), question, QLatin1Char('.'));
    EXPECT_EQ(answer.outcome, TaxAnswer::Outcome::Failed);
    EXPECT_TRUE(
        answer.error.startsWith(path(QStringLiteral("Vraag.txt")) + QStringLiteral(" cannot be written: ")))
        << answer.error.toStdString();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Probe.calls"))));
}

// A bare file name is joined to the program's folder, while an absolute path is kept as it is.
TEST(TaxTableExchangeLibrary, AConfiguredFileNameIsTakenInTheProgramFolder)
{
    EXPECT_EQ(TaxTableExchange().libraryPath(),
              QDir(QCoreApplication::applicationDirPath()).filePath(payrun::TaxTablesLibraryFileName));
    EXPECT_EQ(TaxTableExchange(QStringLiteral("/opt/tax/Other.so")).libraryPath(),
              QStringLiteral("/opt/tax/Other.so"));
}

TEST_F(TaxTableExchangeTest, TheShippedLibraryAnswersThePayRunsQuestion)
{
    // 25 000 x 12 = 300 000 for 2025 at 40: 42 678 + 26% x 62 900 - 17 235 = 41 797 a year;
    // 41 797 / 12 = 3 483.0833... a month.
    const TaxTableExchange shipped(binFile(TAXTABLES_FILE));
    const TaxAnswer answer = shipped.ask(QStringLiteral("R.S.A."), {25000, 40, 12, 2025}, QLatin1Char('.'));
    ASSERT_TRUE(answer.answered()) << answer.error.toStdString();
    // The answer is for one period, hence the division by 12. The tolerance allows for the
    // number's passage through text, yet a tax rounded to 3483.08 would be 0.0033 off and fail.
    EXPECT_NEAR(answer.tax, 41797.0 / 12, 1e-9);
    EXPECT_TRUE(answer.note.isEmpty());
}

TEST_F(TaxTableExchangeTest, AnotherProcessHoldingTheLockKeepsOutTheExchangeUntilItEnds)
{
    // Another program on the payroll folder takes the lock (a plain POSIX record lock), then dies.
    QProcess other;
    // Mode 'a' creates the lock file if need be without emptying it. The script prints only once
    // it has the lock, so reading "locked" proves it is held, and the sleep keeps it held while
    // the exchange tries.
    other.start(QStringLiteral("python3"), {QStringLiteral("-c"),
                                            QStringLiteral("import fcntl, sys, time\n"
                                                           "f = open(sys.argv[1], 'a')\n"
                                                           "fcntl.lockf(f, fcntl.LOCK_EX)\n"
                                                           "print('locked', flush=True)\n"
                                                           "time.sleep(60)\n"),
                                            path(QStringLiteral("Taxtables.lck"))});
    ASSERT_TRUE(other.waitForReadyRead(10000)) << "python3 did not start";
    ASSERT_EQ(other.readAll().trimmed(), "locked");

    probeAnswers("100\r\n");
    TaxTableExchange waiting(binFile(PROBE_FILE));
    waiting.setLockTimeout(100);
    EXPECT_EQ(waiting.ask(QStringLiteral("R.S.A."), question, QLatin1Char('.')).outcome,
              TaxAnswer::Outcome::Failed);

    other.kill();
    // kill() returns at once; without this wait the next question could still meet the lock and
    // time out.
    other.waitForFinished();
    // The lock went with the process: nothing stale is left to wait for.
    const TaxAnswer answer = waiting.ask(QStringLiteral("R.S.A."), question, QLatin1Char('.'));
    EXPECT_TRUE(answer.answered()) << answer.error.toStdString();
}

TEST_F(TaxTableExchangeTest, ASessionLoadsAndLocksOnceForAllItsQuestions)
{
    probeAnswers("1\r\n");
    {
        // The session holds the lock from here to the end of the block, which is why the probe can
        // ask again right after it.
        payrun::TaxTableSession session(probe, QStringLiteral("Namibia"));
        ASSERT_TRUE(session.isOpen()) << session.openFailure().error.toStdString();
        TaxTableExchange other(binFile(PROBE_FILE));
        other.setLockTimeout(50);
        // The longer amount comes first: "200.5" then "100" would leave old bytes at the end if
        // Vraag.txt were not cut to its new length.
        for (double amount : {200.5, 100.0}) {
            write(QStringLiteral("Antwoord.txt"), "stale\r\n");
            probeAnswers(QByteArray::number(amount / 10) + "\r\n");
            const TaxAnswer answer = session.ask({amount, 30, 12, 2025}, QLatin1Char('.'));
            ASSERT_TRUE(answer.answered()) << answer.error.toStdString();
            EXPECT_DOUBLE_EQ(answer.tax, amount / 10);
            EXPECT_EQ(read(QStringLiteral("Vraag.txt")),
                      QByteArray::number(amount) +
                          "\r\n30\r\n12\r\n2025\r\n"); // a shorter request leaves no tail
            // Another workstation waits for the whole session, not one question.
            EXPECT_EQ(other.ask(QStringLiteral("Namibia"), question, QLatin1Char('.')).outcome,
                      TaxAnswer::Outcome::Failed);
        }
        // Only the session's two questions are listed: the other exchange was turned away before
        // its call.
        EXPECT_EQ(read(QStringLiteral("Probe.calls")), "BelastNAM 1\nBelastNAM 2\n");
    }
    EXPECT_TRUE(probe.ask(QStringLiteral("Namibia"), question, QLatin1Char('.')).answered());

    const TaxTableExchange missing(path(QStringLiteral("nowhere/Taxtables.so")));
    payrun::TaxTableSession none(missing, QStringLiteral("R.S.A."));
    EXPECT_FALSE(none.isOpen());
    EXPECT_EQ(none.openFailure().outcome, TaxAnswer::Outcome::LibraryNotLoaded);
    // A session that did not open may still be asked; it gives the outcome of the failed opening.
    EXPECT_EQ(none.ask(question, QLatin1Char('.')).outcome, TaxAnswer::Outcome::LibraryNotLoaded);
}
