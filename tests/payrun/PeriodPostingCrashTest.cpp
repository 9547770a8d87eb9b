// The period posting killed at random moments: every table it writes is found as before the
// posting or as after it, never between. The posting runs in a worker process killed with
// SIGKILL.

#include "support/PayrollFixture.h"
#include "support/TestSupport.h"

#include "payrun/logic/PeriodPosting.h"

#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>

using platform::db::Table;

namespace {

// The posting's tables, BSTAAT1 last.
const QStringList Written{
    QStringLiteral("BSTAAT.DB"),   QStringLiteral("REKENING.DB"), QStringLiteral("FIRMA.DB"),
    QStringLiteral("PERIODES.DB"), QStringLiteral("TRSAKSIE.DB"), QStringLiteral("SKULD2.DB"),
    QStringLiteral("LEAVE.DB"),    QStringLiteral("AANSTEL.DB"),  QStringLiteral("BSTAAT1.DB")};

// On tmpfs where there is one, so that the many runs stay fast; a kill loses nothing there.
QString scratchBase()
{
    // isWritable() is false for a path that does not exist, so a system without /dev/shm falls
    // back to the temporary folder.
    return QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
}

void set(Table &t, const char *field, const QVariant &value)
{
    t.fieldByName(QString::fromLatin1(field)).setValue(value);
}

// A monthly payroll in period 3 with 300 paid employees, earnings, deductions and balances.
void makePayroll(const QString &folder)
{
    Table firma(folder, QStringLiteral("FIRMA.DB"));
    firma.open();
    firma.first();
    // Works with or without a company row in the folder: an existing first row is changed in
    // place, so there is no second company row.
    if (firma.isEmpty())
        firma.append();
    else
        firma.edit();
    set(firma, "BetaalPeriode", QStringLiteral("Maandeliks"));
    set(firma, "Periode", 3);
    set(firma, "BPerDatum", QDate(2024, 4, 1));
    set(firma, "EPerDatum", QDate(2024, 4, 30));
    set(firma, "Afronding", QStringLiteral("01c"));
    firma.post();

    // The 3 periods, 300 pay sheets and 300 staff rows are written as one unit. FIRMA.DB is not in
    // the list, and its row is posted before the unit begins.
    platform::db::Transaction unit(
        folder, {QStringLiteral("PERIODES.DB"), QStringLiteral("BSTAAT.DB"), QStringLiteral("AANSTEL.DB")});
    Table periods(folder, QStringLiteral("PERIODES.DB"));
    periods.open();
    // Period p starts on the first of month p + 1 and ends on that month's last day: period 1 is 1
    // to 29 February 2024, period 3 is 1 to 30 April, the same dates as in the company row.
    // Periods 1 and 2 are marked as posted, period 3 is not.
    for (int p = 1; p <= 3; ++p) {
        periods.append();
        set(periods, "Periodenr", p);
        set(periods, "Begindatum", QDate(2024, p + 1, 1));
        set(periods, "Einddatum", QDate(2024, p + 1, 1).addMonths(1).addDays(-1));
        set(periods, "Opdateer", p < 3 ? QStringLiteral("JA") : QStringLiteral("NEE"));
        periods.post();
    }
    Table sheet(folder, QStringLiteral("BSTAAT.DB"));
    Table staff(folder, QStringLiteral("AANSTEL.DB"));
    sheet.open();
    staff.open();
    // Records 10, 20 and so on up to 300 are "Betaal nie", so 30 of the 300 are unpaid and the
    // posting meets both kinds. The remainders vary the amounts from one record to the next
    // without any randomness.
    for (int n = 1; n <= 300; ++n) {
        sheet.append();
        set(sheet, "Nommer", n);
        set(sheet, "Naam", QStringLiteral("Werker %1").arg(n));
        set(sheet, "Betaal", n % 10 ? QStringLiteral("Betaal") : QStringLiteral("Betaal nie"));
        // For n = 1 the three lines get quantities 11, 21 and 31, each at a rate of 51.
        for (int line = 1; line <= 3; ++line) {
            set(sheet, QStringLiteral("Hoev%1").arg(line).toLatin1().constData(), double(line * 10 + n % 7));
            set(sheet, QStringLiteral("Tarief%1").arg(line).toLatin1().constData(), 50.0 + n % 13);
        }
        set(sheet, "Bedrag1", 150.0 + n % 11);
        set(sheet, "Bedrag2", 12.5);
        set(sheet, "Bedrag3", 40.0);
        set(sheet, "Bal1", 400.0);
        set(sheet, "Verlofink", 1.25);
        set(sheet, "SDLAmount", 9.0);
        sheet.post();
        // The staff row carries the same number as the pay sheet. The remainders keep the month
        // within 1 to 12 and the day within 1 to 28, so the birth date is valid for each n.
        staff.append();
        set(staff, "Nommer", n);
        set(staff, "Geboortedatum", QDate(1960 + n % 40, 1 + n % 12, 1 + n % 28));
        staff.post();
    }
    unit.commit();
}

// Flattens the tables into one list, in the order of Written, so that two states of a folder can
// be compared with a single ==. Each table gives a line with its name and then one line per row,
// which lets the test find where a table starts.
QStringList dumpAll(const QString &folder)
{
    QStringList all;
    for (const QString &name : Written) {
        Table t(folder, name);
        t.open();
        all << name;
        for (t.first(); !t.eof(); t.next()) {
            QStringList values;
            for (int i = 0; i < t.fieldCount(); ++i)
                values << t.field(i).asString();
            all << values.join(QLatin1Char('|'));
        }
    }
    return all;
}

// Copies plain files of the top level only. QFile::copy does not overwrite, so the target has to
// be a new folder, as it is in each call here.
void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &file : QDir(from).entryInfoList(QDir::Files))
        QFile::copy(file.filePath(), QDir(to).filePath(file.fileName()));
}

// One posting in a process of its own, started on construction. The caller waits for "go" first,
// so that start-up time counts neither in the measured run nor in the delay before a kill.
struct Worker
{
    QProcess p;
    explicit Worker(const QString &folder)
    {
        p.setProgram(QDir(testsupport::binDir()).filePath(QStringLiteral("payrun_posting_worker")));
        p.setArguments({folder});
        p.start();
    }
    // Returns false if the process ended, or never started, without saying "go". Lines are read
    // before the state is looked at, so a "go" from a process that has just exited is still found.
    bool waitForGo()
    {
        for (;;) {
            while (p.canReadLine())
                if (p.readLine().trimmed() == "go")
                    return true;
            if (p.state() == QProcess::NotRunning)
                return false;
            p.waitForReadyRead(50);
        }
    }
    // A process that crashed or was killed gives -1, which cannot be taken for the exit code 0 of
    // a finished posting.
    int finish()
    {
        p.waitForFinished(120000);
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    QString errors() { return QString::fromUtf8(p.readAllStandardError()); }
};

} // namespace

TEST(PeriodPostingCrash, KilledAnywhereEveryTableIsAsBeforeOrAsAfter)
{
    {
        // Sorted copies are compared, since only the set of names matters here and Written itself
        // must keep BSTAAT1.DB last. A table missing from Written could be left half written
        // without the dump showing it.
        QStringList unit = payrun::postingTables(), dumped = Written;
        unit.sort();
        dumped.sort();
        ASSERT_EQ(dumped, unit) << "the dump must cover every table of the posting's unit";
    }
    constexpr int kKills = 25;
    // Setting the variable repeats the random fractions. The delays still scale with the run time
    // measured below, so they are not the same to the microsecond.
    const quint32 seed = qEnvironmentVariableIsSet("KORVEL_POSTING_SEED")
                             ? qEnvironmentVariable("KORVEL_POSTING_SEED").toUInt()
                             : QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "seed " << seed << " (set KORVEL_POSTING_SEED to repeat)");
    QRandomGenerator rng(seed);

    QTemporaryDir scratch(scratchBase() + QStringLiteral("/korvel-posting-XXXXXX"));
    const QString original = scratch.filePath(QStringLiteral("original"));
    {
        // The basic payroll is made in a temporary folder that goes away with this block; the copy
        // in original is then filled with the 300 employees.
        QTemporaryDir made;
        copyFolder(fixture::makePayroll(made), original);
    }
    makePayroll(original);
    const QStringList before = dumpAll(original);

    // Three runs to their end, timed from the start of the posting; the longest one counts.
    qint64 spanUs = 1000;
    QStringList after;
    for (int run = 0; run < 3; ++run) {
        const QString whole = scratch.filePath(QStringLiteral("whole%1").arg(run));
        copyFolder(original, whole);
        Worker full(whole);
        ASSERT_TRUE(full.waitForGo()) << full.errors().toStdString();
        // Started after "go", the same point from which the delays of the kills are counted.
        QElapsedTimer timer;
        timer.start();
        ASSERT_EQ(full.finish(), 0) << full.errors().toStdString();
        // Keeps the longest of the three runs and never less than the starting 1000 us, so the
        // delays always have a span to spread over.
        spanUs = std::max<qint64>(spanUs, timer.nsecsElapsed() / 1000);
        const QStringList found = dumpAll(whole);
        // The first run has nothing to be compared with. The later ones must match it exactly,
        // because a killed folder is judged by equality with this dump.
        if (run > 0) {
            ASSERT_EQ(found, after) << "two postings of one payroll differ";
        }
        after = found;
    }
    // If the two states were equal, a killed folder could not be told to be one or the other.
    ASSERT_NE(after, before);
    // BSTAAT1 is dumped last: one posted row per employee.
    ASSERT_EQ(after.size() - after.indexOf(QStringLiteral("BSTAAT1.DB")) - 1, 300);

    int untouched = 0, posted = 0;
    // With a span of 10000 us and a random fraction of 0.5, kill 0 comes at 0.5 / 25 * 1.2 * 10000
    // = 240 us and kill 24 at 11760 us. From kill 21 on the moment lies beyond the longest timed
    // run, as 21 / 25 * 1.2 = 1.008.
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(testing::Message() << "kill " << kill);
        const QString folder = scratch.filePath(QStringLiteral("kill%1").arg(kill));
        copyFolder(original, folder);
        // Spread over 0 to 1.2 times the run: one random moment in each 25th of it.
        const qint64 delayUs = qint64((kill + rng.generateDouble()) / kKills * 1.2 * double(spanUs));
        Worker w(folder);
        ASSERT_TRUE(w.waitForGo()) << w.errors().toStdString();
        QThread::usleep(quint64(delayUs));
        // On Unix this sends SIGKILL, so the worker gets no chance to roll back or tidy up. The
        // wait that follows lets it end before its tables are read.
        w.p.kill();
        w.p.waitForFinished(10000);

        const QStringList found = dumpAll(folder);
        if (found == before)
            ++untouched;
        else if (found == after)
            ++posted;
        else
            ADD_FAILURE() << "killed after " << delayUs << " us of " << spanUs
                          << ": the tables are neither as before nor as after the posting";
        // The dump compares field values alone, so each table's files are checked separately; an
        // empty list is expected.
        for (const QString &name : Written)
            EXPECT_EQ(platform::db::TableFiles::verify(folder, name), QStringList{}) << name.toStdString();
        // Removed after each kill so that the 25 copies do not pile up in the scratch folder.
        QDir(folder).removeRecursively();
    }
    std::printf("posting killed %d times in a run of %lld ms: %d as before, %d as after\n", kKills,
                spanUs / 1000, untouched, posted);
    // Both outcomes must occur at least once. If the kills all fell on one side of the posting,
    // the run would say nothing about the time in between.
    EXPECT_GT(untouched, 0);
    EXPECT_GT(posted, 0);
}
