// Changes across more tables than one transaction holds: steps, the folder lock, and the
// completion of a change that a killed workstation left unfinished. Other workstations are real
// processes (the wide worker), killed with SIGKILL.
#include "DbTestSupport.h"
#include "WideChangeFixture.h"

#include "platform/core/Language.h"
#include "platform/db/Database.h"
#include "platform/db/FolderLock.h"
#include "support/QtPrint.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

using namespace platform::db;
using namespace widetest;

namespace {

// Folders on tmpfs where there is one: a kill loses nothing written, so the crash tests stay
// true there, and the many commits of the kill loop stay fast.
struct Scratch
{
    // The folder is removed with the object, so every test starts from a fresh one.
    QTemporaryDir dir{
        (QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath()) +
        QStringLiteral("/korvel-wide-XXXXXX")};
    QString path() const { return dir.path(); }
    // Length of the mark that holds other workstations off: the tests expect 1 while a plan is
    // unfinished and 0 once it is completed. A missing file also gives 0.
    qint64 markLength() const { return QFileInfo(QDir(path()).filePath("folder-lock")).size(); }
};

// Runs the worker program on a folder with key=value options. The tests follow its progress by the
// lines it prints and its outcome by its exit code.
struct WideWorker
{
    QProcess p;
    WideWorker(const QString &folder, const QStringList &options)
    {
        p.setProgram(QDir(testsupport::binDir()).filePath("platform_db_wide_worker"));
        p.setArguments(QStringList{folder} + options);
        p.start();
    }
    // Waits for a line of the worker's output; false when it ended first.
    bool waitFor(const QByteArray &line)
    {
        // Buffered lines are read before the state is looked at, so a line printed just before the
        // worker ended is still found. Lines that do not match are dropped; a later call cannot
        // find them.
        for (;;) {
            while (p.canReadLine())
                if (p.readLine().trimmed() == line)
                    return true;
            if (p.state() == QProcess::NotRunning)
                return false;
            p.waitForReadyRead(50);
        }
    }
    // Gives -1 when the worker was ended by a signal, which is what the tests with killAt expect.
    int finish()
    {
        p.waitForFinished(60000);
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    QString errors() { return QString::fromUtf8(p.readAllStandardError()); }
};

// The parameters as the completion message shows them. QJsonObject keeps its keys sorted, hence
// from, perStep, tables, to, whatever order moveParameters lists them in.
QString movedParameters(int from, int to, int perStep)
{
    QStringList tables;
    for (const Numbered &n : numberedTables())
        tables << n.file + ':' + n.field;
    return QStringLiteral("from=%1, perStep=%2, tables=[%3], to=%4")
        .arg(from)
        .arg(perStep)
        .arg(tables.join(", "))
        .arg(to);
}

// Gives each test its own folder with employee 5 in every table, and the move registered in this
// process so that it can run or resume it.
class WideChangeTest : public ::testing::Test
{
protected:
    Scratch f;
    void SetUp() override
    {
        registerWideChange(kMove, moveSteps);
        Database::setLockWait(10000);
        buildFolder(f.path(), 5);
    }
    void TearDown() override
    {
        // The lock wait and the language belong to the process, not to the folder, so a test that
        // changed them would affect the next one.
        Database::setLockWait(10000);
        platform::core::setEnglish(false);
    }
};

} // namespace

TEST_F(WideChangeTest, MovesEveryTableInStepsOfAtMostElevenTables)
{
    QStringList seen;
    const QStringList messages = runWideChange(
        f.path(), kMove, moveParameters(5, 7, kMaxStepTables), [&](const WideStep &s, int index, int count) {
            // Called once per step with an index from 0: 20 tables at 10 to a step give "0/2 10"
            // and "1/2 10".
            seen << QStringLiteral("%1/%2 %3").arg(index).arg(count).arg(s.tables.size());
        });
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(seen, (QStringList{"0/2 10", "1/2 10"}));
    EXPECT_EQ(wholeAt(f.path(), 7, 5, 5), "");
    EXPECT_TRUE(plans(f.path()).isEmpty());
    EXPECT_EQ(f.markLength(), 0);

    // Steps a transaction cannot hold, or that would write the journal, are refused before anything is done.
    registerWideChange("too wide", [](const QString &folder, const QJsonObject &p) {
        auto steps = moveSteps(folder, p);
        // Lower case shows that the journal is recognised whatever the case of its name. With 5
        // tables to a step the last one names 6, within the limit, so only the journal can be the
        // ground for refusal.
        if (p["journal"].toBool())
            steps.back().tables << wideChangeJournal().toLower();
        return steps;
    });
    const struct
    {
        int perStep;
        bool journal;
        const char *says;
    } refused[] = {{kMaxStepTables + 1, false, "names 11 tables; a step takes 1 to 10"},
                   {5, true, "names the journal table"}};
    // The employee is under 7 by now, and must still be there in every table after each refusal.
    for (const auto &c : refused) {
        QJsonObject p = moveParameters(7, 8, c.perStep);
        p["journal"] = c.journal;
        try {
            runWideChange(f.path(), "too wide", p);
            ADD_FAILURE() << c.says;
        } catch (const DbError &e) {
            EXPECT_TRUE(e.text().contains(c.says)) << e.what();
        }
        EXPECT_EQ(wholeAt(f.path(), 7, 8, 5), "");
    }
    // A kind with no registered builder has no steps to run, so the call throws.
    EXPECT_THROW(runWideChange(f.path(), "never registered", moveParameters(7, 8, 4)), DbError);
}

TEST_F(WideChangeTest, DeletesAnEmployeeEverywhereAndRunningItAgainChangesNothing)
{
    registerWideChange("delete employee", [](const QString &folder, const QJsonObject &p) {
        std::vector<WideStep> steps;
        for (int first = 0; first < numberedTables().size(); first += kMaxStepTables) {
            WideStep s;
            const QList<Numbered> part = numberedTables().mid(first, kMaxStepTables);
            for (const Numbered &n : part)
                s.tables << n.file;
            // The number is read from `p` now, because `p` is only a reference and the step runs
            // later.
            s.run = [folder, part, who = p["number"].toInt()] {
                for (const Numbered &n : part)
                    deleteWhere(folder, n.file, n.field, who);
            };
            steps.push_back(s);
        }
        return steps;
    });
    // The second run finds no rows under 5 and must still succeed, leaving the same six rows of
    // employees 3 and 9.
    for (int run = 0; run < 2; ++run) {
        runWideChange(f.path(), "delete employee", {{"number", 5}});
        for (const Numbered &n : numberedTables()) {
            RawFile raw(f.path(), n.file);
            EXPECT_EQ(raw.rows("SELECT DISTINCT \"" + n.field + "\" FROM records ORDER BY 1"),
                      (QStringList{"3", "9"}))
                << n.file.toStdString();
            EXPECT_EQ(raw.count("SELECT count(*) FROM records"), kRowsEach * 2);
        }
    }
}

// Each round starts a move in a worker, kills it after a random delay and resumes here. The folder
// must then be whole on one side or the other, never between, and the next round moves the
// employee back from wherever it ended.
TEST_F(WideChangeTest, KilledAtRandomMomentsIsCompletedAtTheNextOpening)
{
    constexpr int kKills = 60;
    const quint32 seed = qEnvironmentVariableIsSet("KORVEL_WIDE_SEED")
                             ? qEnvironmentVariable("KORVEL_WIDE_SEED").toUInt()
                             : QRandomGenerator::global()->generate();
    std::printf("wide-change kill seed %u (set KORVEL_WIDE_SEED to repeat)\n", seed);
    SCOPED_TRACE(testing::Message() << "seed " << seed << " (set KORVEL_WIDE_SEED to repeat)");
    QRandomGenerator rng(seed);

    // Two runs to their end, there and back, to spread the kills over the time a change takes.
    qint64 spanUs = std::numeric_limits<qint64>::max();
    for (const QStringList &move :
         {QStringList{"from=5", "to=7", "perStep=7"}, QStringList{"from=7", "to=5", "perStep=7"}}) {
        WideWorker calibrate(f.path(), move);
        ASSERT_TRUE(calibrate.waitFor("go"));
        QElapsedTimer timer;
        timer.start();
        ASSERT_EQ(calibrate.finish(), 0) << calibrate.errors().toStdString();
        // Takes the quicker of the two runs, so that delays seldom outlast the change, and at
        // least 2000 microseconds, so that there is a range to draw from.
        spanUs = std::min(spanUs, std::max<qint64>(timer.nsecsElapsed() / 1000, 2000));
    }
    ASSERT_EQ(wholeAt(f.path(), 5, 7, 5), "");

    // `at` is the number the employee has now. The calibration ended with the move back, so it
    // starts at 5.
    int at = 5, resumed = 0, untouched = 0, finished = 0;
    const int perSteps[] = {3, 7, kMaxStepTables};
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(testing::Message() << "kill " << kill);
        const int to = at == 5 ? 7 : 5;
        const int perStep = perSteps[rng.bounded(3)];
        // With a span of 8000 an even kill comes less than 8 ms after "go", an odd one less than 4
        // ms after "step 1".
        const qint64 delayUs = qint64(rng.bounded(quint32(spanUs)));
        WideWorker w(f.path(), {QStringLiteral("from=%1").arg(at), QStringLiteral("to=%1").arg(to),
                                QStringLiteral("perStep=%1").arg(perStep)});
        // Every other kill counts from the first commit, so that many land inside the change.
        ASSERT_TRUE(w.waitFor(kill % 2 ? "step 1" : "go")) << w.errors().toStdString();
        QThread::usleep(quint64(kill % 2 ? delayUs / 2 : delayUs));
        w.p.kill();
        // The process has to be gone before the folder is resumed, as its file locks last until it
        // ends.
        w.p.waitForFinished(10000);

        const QStringList messages = resumeWideChanges(f.path());
        const QString atTarget = wholeAt(f.path(), to, at, 5);
        // Whole at the target without a message means the worker had finished by itself; with a
        // message, the resume found a plan and completed it. Anything else must be whole at the
        // source.
        if (atTarget.isEmpty()) {
            if (messages.isEmpty()) {
                ++finished;
            } else {
                ++resumed;
                // The message carries this round's perStep, which shows that the steps were
                // rebuilt from the stored parameters and not from a default.
                EXPECT_EQ(messages,
                          QStringList{QStringLiteral("'n Onvoltooide verandering is voltooi: %1 (%2)")
                                          .arg(kMove, movedParameters(at, to, perStep))});
            }
            at = to;
        } else {
            // Killed before its first commit: nothing was done, and nothing is reported.
            ASSERT_EQ(wholeAt(f.path(), at, to, 5), "") << "neither whole: " << atTarget.toStdString();
            EXPECT_TRUE(messages.isEmpty());
            ++untouched;
        }
        ASSERT_TRUE(plans(f.path()).isEmpty()) << plans(f.path()).join('\n').toStdString();
        ASSERT_EQ(f.markLength(), 0);
        // Nor is any journal of the killed step left once the folder is opened.
        ASSERT_EQ(QDir(f.path()).entryList({"*-journal", "*-mj*"}, QDir::Files | QDir::Hidden),
                  QStringList());
        ASSERT_TRUE(resumeWideChanges(f.path()).isEmpty()); // reported once
    }
    std::printf("%d kills: %d completed at the next opening, %d before any step, %d after the last\n", kKills,
                resumed, untouched, finished);
    // Without this the test could pass with every kill landing before or after the change. At
    // least 20 of the 60 must have left a plan to complete; the 30 odd kills are timed for that.
    EXPECT_GE(resumed, kKills / 3) << "too few kills landed inside the change";
}

TEST_F(WideChangeTest, AnotherWorkstationWaitsOrIsToldTheFolderIsBusy)
{
    // The worker pauses after its first step, long before it reaches this table. Its rows are
    // still the old ones, so only the folder lock can refuse the read.
    const QString last = numberedTables().last().file;
    // The pause of 1000 ms has to outlast both attempts below, which give up after 200 ms each.
    WideWorker mover(f.path(), {"from=5", "to=7", "perStep=4", "pauseAt=1", "pauseMs=1000"});
    ASSERT_TRUE(mover.waitFor("paused")) << mover.errors().toStdString();
    // The first step is committed now: a reader not held off would see the change half done.

    Database::setLockWait(200);
    QElapsedTimer timer;
    timer.start();
    try {
        runWideChange(f.path(), kMove, moveParameters(7, 8, 4));
        FAIL() << "a second change started beside the first";
    } catch (const FolderBusy &e) {
        EXPECT_TRUE(e.text().contains(QDir::toNativeSeparators(QFileInfo(f.path()).canonicalFilePath())))
            << e.what();
        EXPECT_TRUE(e.text().contains("is busy: another user is changing many of its tables")) << e.what();
        // Shows that the attempt gave up on its own wait and did not sit out the worker's pause.
        EXPECT_LT(timer.elapsed(), 900);
    }
    try {
        Table t(f.path(), last);
        t.open();
        FAIL() << "read the folder while another changed it";
    } catch (const FolderBusy &e) {
        EXPECT_TRUE(e.text().contains(QFileInfo(f.path()).canonicalFilePath())) << e.what();
        EXPECT_TRUE(e.text().contains("gave up waiting after 0.2 s")) << e.what();
    }

    // With time enough the reader waits, and reads the change whole.
    Database::setLockWait(10000);
    {
        Table t(f.path(), last);
        t.open();
        // The last table is changed in the last step, so finding 7 here means that the reader was
        // let in only after the whole change.
        EXPECT_EQ(dbtest::column(t, numberedTables().last().field), (QList<int>{3, 3, 3, 7, 7, 7, 9, 9, 9}));
    }
    EXPECT_EQ(mover.finish(), 0) << mover.errors().toStdString();

    // Another change waits for the one under way, then runs on what it left.
    WideWorker back(f.path(), {"from=7", "to=5", "perStep=4", "pauseAt=2", "pauseMs=500"});
    ASSERT_TRUE(back.waitFor("paused"));
    WideWorker after(f.path(), {"from=5", "to=8", "perStep=10", "wait=10000"});
    EXPECT_EQ(after.finish(), 0) << after.errors().toStdString();
    EXPECT_EQ(back.finish(), 0);
    for (const Numbered &n : numberedTables()) {
        RawFile raw(f.path(), n.file);
        EXPECT_EQ(raw.count("SELECT count(*) FROM records WHERE \"" + n.field + "\" IN (5, 7)"), 0)
            << n.file.toStdString();
        // The rows under 8 must be the employee's own, moved from 5 to 7, back to 5 and on to 8
        // with Nota unchanged.
        EXPECT_EQ(
            raw.count("SELECT count(*) FROM records WHERE \"" + n.field + "\" = 8 AND Nota LIKE 'n5-%'"),
            kRowsEach)
            << n.file.toStdString();
    }
}

// Leaves a change half done by a kill, once for each language of the message, and checks that
// others are refused until a resume completes and reports it.
TEST_F(WideChangeTest, UnfinishedChangeIsHiddenUntilTheNextOpeningReportsItOnce)
{
    const struct
    {
        bool english;
        const char *text;
    } cases[] = {{false, "'n Onvoltooide verandering is voltooi: %1 (%2)"},
                 {true, "An unfinished change was completed: %1 (%2)"}};
    int from = 5, to = 7;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        WideWorker killed(f.path(), {QStringLiteral("from=%1").arg(from), QStringLiteral("to=%1").arg(to),
                                     "perStep=4", "killAt=2"});
        EXPECT_EQ(killed.finish(), -1);
        // 20 tables at 4 to a step make 5 steps, of which 2 were done at the kill. The journal
        // holds the parameters as compact JSON.
        EXPECT_EQ(plans(f.path()),
                  QStringList{kMove + '|' +
                              QJsonDocument(moveParameters(from, to, 4)).toJson(QJsonDocument::Compact) +
                              "|5|2"});

        // Half done, and held back from every other workstation until it is completed.
        Database::setLockWait(100);
        try {
            Table t(f.path(), "LEAVE.DB");
            t.open();
            FAIL() << "read a change left half done";
        } catch (const FolderBusy &e) {
            EXPECT_TRUE(e.text().contains("holds a change of many tables that was not finished")) << e.what();
            EXPECT_TRUE(e.text().contains(QFileInfo(f.path()).canonicalFilePath())) << e.what();
        }

        // Set before the resume, because the process that completes the change writes the message,
        // not the one that started it.
        platform::core::setEnglish(c.english);
        EXPECT_EQ(resumeWideChanges(f.path()),
                  QStringList{QString::fromUtf8(c.text).arg(kMove, movedParameters(from, to, 4))});
        // The plan is gone after the first resume, so there is nothing left to report.
        EXPECT_TRUE(resumeWideChanges(f.path()).isEmpty());
        EXPECT_EQ(wholeAt(f.path(), to, from, 5), "");
        Table t(f.path(), "LEAVE.DB");
        t.open(); // the folder is free again
        // The first case leaves the employee under 7, so the second has to move from 7 to 5.
        std::swap(from, to);
    }
}

TEST_F(WideChangeTest, PlanOfAnUnknownKindStopsTheOpeningAndChangesNothing)
{
    // The kind option makes the worker store its plan under a name this process has not
    // registered. Three steps are committed before the kill, so there is half-done work to
    // protect.
    WideWorker killed(f.path(),
                      {"from=5", "to=7", "perStep=4", "killAt=3", "kind=renumber from a newer release"});
    EXPECT_EQ(killed.finish(), -1);
    // Holds the plan lines and every row of the twenty tables in a fixed order, so a changed row,
    // step count or plan makes it differ.
    auto snapshot = [&] {
        QStringList all = plans(f.path());
        for (const Numbered &n : numberedTables())
            all << RawFile(f.path(), n.file).rows("SELECT * FROM records ORDER BY korvel_id");
        return all;
    };
    const QStringList before = snapshot();
    ASSERT_EQ(plans(f.path()).size(), 1);
    // Both ways in must refuse: the resume, and a new change of a known kind, which would
    // otherwise work on tables left half moved.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (attempt == 0)
                resumeWideChanges(f.path());
            else
                runWideChange(f.path(), kMove, moveParameters(5, 8, 4)); // nor does another change start
            ADD_FAILURE() << "opened past a plan of an unknown kind";
        } catch (const DbError &e) {
            EXPECT_TRUE(
                e.text().startsWith("'n Onvoltooide verandering van 'n onbekende soort verhoed dat gids "))
                << e.what();
            EXPECT_TRUE(e.text().contains(
                ": renumber from a newer release (from=5, perStep=4, tables=[LEAVE.DB:KlokNr"))
                << e.what();
            EXPECT_TRUE(e.text().contains("Niks is verander nie.")) << e.what();
        }
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(f.markLength(), 1); // still hidden from other workstations
    }
}

// A plan outlives an error as well as a kill. The test makes a step fail, removes the cause, and
// lets the next change complete the old plan before its own work.
TEST_F(WideChangeTest, StepThatFailsLeavesItsPlanAndTheNextChangeCompletesItFirst)
{
    // Employee 7 already has a balance row that the move would duplicate: the third step fails.
    {
        Table t(f.path(), "SKULD1.DB");
        t.open();
        t.append();
        t.fieldByName("Klok").setAsInteger(7);
        // SKULD1.DB has the key (Klok, Reel), so moving (5, 2) to 7 collides with this row. It is
        // the tenth table, in the third step of 4.
        t.fieldByName("Reel").setAsInteger(2);
        t.post();
    }
    EXPECT_THROW(runWideChange(f.path(), kMove, moveParameters(5, 7, 4)), KeyViolation);
    // The line reads kind, parameters, steps, done; section 2 onward is "5|2", the two committed
    // steps before the failing one.
    EXPECT_EQ(plans(f.path()).value(0).section('|', 2), "5|2");
    EXPECT_EQ(f.markLength(), 1);
    {
        // This workstation was told, and may mend what stopped it.
        Table t(f.path(), "SKULD1.DB");
        t.open();
        // The failed step was rolled back, so the only row at (7, 2) is the one added above, not
        // the employee's.
        ASSERT_TRUE(t.locate({"Klok", "Reel"}, {7, 2}));
        t.deleteRecord();
    }
    // The employee is under 7 throughout only once the old plan is completed, so the move from 7
    // to 8 depends on that order. The one message is about the old plan, with its own perStep of
    // 4.
    EXPECT_EQ(runWideChange(f.path(), kMove, moveParameters(7, 8, 10)),
              QStringList{QStringLiteral("'n Onvoltooide verandering is voltooi: %1 (%2)")
                              .arg(kMove, movedParameters(5, 7, 4))});
    for (const Numbered &n : numberedTables())
        EXPECT_EQ(
            RawFile(f.path(), n.file)
                .count("SELECT count(*) FROM records WHERE \"" + n.field + "\" = 8 AND Nota LIKE 'n5-%'"),
            kRowsEach)
            << n.file.toStdString();
    EXPECT_TRUE(plans(f.path()).isEmpty());
    EXPECT_EQ(f.markLength(), 0);
}

// Follows one folder from locked, to unlocked with a read still open, to free, and starts a worker
// at each stage to see whether another process gets in.
TEST(FolderLockTest, HeldUntilTheOutermostEndsAndWhileThisProcessStillReads)
{
    Scratch f;
    registerWideChange(kMove, moveSteps);
    buildFolder(f.path(), 5);
    const QStringList tryAChange = {"from=5", "to=7", "perStep=10", "wait=100"};
    Table t(f.path(), "LEAVE.DB");
    t.open();
    t.first(); // a read under way, until the event loop next runs
    {
        FolderLock outer(f.path());
        {
            // With a wait of 0 this succeeds only because a nested lock does not compete with the
            // outer one. Its end must not release the folder, which the next worker checks.
            FolderLock inner(f.path(), 0); // this process holds it already
        }
        WideWorker kept(f.path(), tryAChange);
        // The worker ends with 4 when the folder stays busy past its wait of 100 ms.
        EXPECT_EQ(kept.finish(), 4) << kept.errors().toStdString();
        t.edit(); // this process's own tables stay usable
        t.fieldByName("Bedrag").setAsFloat(1);
        t.post();
        // Starts a read again after the post, so that one is under way when the outer lock ends.
        t.first();
    }
    // The lock is gone, but the open read alone must still keep a change out.
    WideWorker whileReading(f.path(), tryAChange);
    EXPECT_EQ(whileReading.finish(), 4);
    EXPECT_TRUE(whileReading.errors().contains("is busy: another user is working in it"));
    QCoreApplication::processEvents(); // idle: the read ends
    WideWorker free(f.path(), tryAChange);
    EXPECT_EQ(free.finish(), 0) << free.errors().toStdString();
}
