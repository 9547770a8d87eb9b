/*
 * Checks how other programs and documents are started, using real shell scripts in temporary
 * folders. DesktopLauncher does the actual work, and launcher() hands out the current Launcher,
 * which setLauncher can replace by a test double. The cases cover starting without waiting for the
 * result, running to the end with a time limit, and the error text left by each kind of failure.
 * They need a Unix system with /bin/sh, touch, sleep and cp.
 */
#include <gtest/gtest.h>

#include "platform/core/Launcher.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

using namespace platform::core;

namespace {

// Polls every 20 ms until the file exists and gives up after 10 seconds, so a program that never
// makes it fails the test instead of hanging it.
bool waitForFile(const QString &path)
{
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(path)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

// Starts nothing and notes what was asked for. Programs report success and documents report
// failure, so a caller sees both outcomes pass through the Launcher interface. Started and run
// programs share one list.
class RecordingLauncher : public Launcher
{
public:
    bool startProgram(const QString &program, const QStringList &, const QString &, QString *) override
    {
        started << program;
        return true;
    }
    bool runProgram(const QString &program, const QStringList &, const QString &, int, QString *) override
    {
        started << program;
        return true;
    }
    bool openDocument(const QString &pathOrUrl, QString *error) override
    {
        // The caller may pass null when it does not want the text.
        if (error)
            *error = QStringLiteral("refused");
        opened << pathOrUrl;
        return false;
    }
    QStringList started;
    QStringList opened;
};

} // namespace

TEST(Launcher, StartsAProgramWithArgumentsAsAListInTheWorkingFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString error;
    // A name a shell would split or expand arrives as one argument.
    const QString name = QStringLiteral("a b;$(echo c)*.txt");
    ASSERT_TRUE(launcher().startProgram(QStringLiteral("touch"), {name}, dir.path(), &error))
        << error.toStdString();
    // A successful start does not mean that touch has finished, so the file is waited for.
    EXPECT_TRUE(waitForFile(dir.filePath(name)));
    // Exactly one file with the literal name shows that the semicolon, the space, the $( ) and the
    // star were not interpreted.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
}

TEST(Launcher, ReportsAProgramThatCannotStart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile script(dir.filePath(QStringLiteral("tool")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n");
    script.close();
    // The script is made executable so that the cases naming it are refused for how they name it,
    // not for its permissions.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    DesktopLauncher real;
    struct Case
    {
        QString program;
        QString workingDir;
    };
    // The last case names a good program and can fail only on its missing working folder.
    const Case cases[] = {
        {QString(), QString()},
        {QStringLiteral("/nonexistent/DTUTIL32.EXE"), QString()},
        {QStringLiteral("no-such-program-korvel"), QString()},
        {QStringLiteral("./tool"), dir.path()}, // relative: never taken from a data folder
        {QStringLiteral("tool"), dir.path()},   // not on PATH, though in the working folder
        {dir.path(), QString()},                // a folder
        {QStringLiteral("touch"), dir.filePath(QStringLiteral("missing"))},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(real.startProgram(c.program, {}, c.workingDir, &error)) << c.program.toStdString();
        // A refusal must also leave a text that can be shown to the user.
        EXPECT_FALSE(error.isEmpty()) << c.program.toStdString();
    }
    // The same script is accepted by its absolute path, which shows that the file itself was fit
    // to run.
    EXPECT_EQ(DesktopLauncher::resolveProgram(dir.filePath(QStringLiteral("tool")), nullptr),
              dir.filePath(QStringLiteral("tool")));
}

TEST(Launcher, RunsAProgramToItsEndAndReportsHowItFailed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Writes an executable shell script into the temporary folder and returns its full path. The
    // file is closed before use, so that its text is on disk and it is no longer open for writing
    // when it is run.
    const auto script = [&](const QString &name, const QByteArray &body) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return file.fileName();
    };
    DesktopLauncher real;
    QString error;
    // Waited for: what it does late is done when the call returns.
    const QString done = dir.filePath(QStringLiteral("done"));
    // The script gets its own path as $1 and copies itself to $2 after 0.3 seconds, well within
    // the limit of 5000 ms.
    EXPECT_TRUE(real.runProgram(script(QStringLiteral("late"), "sleep 0.3\ncp \"$1\" \"$2\"\n"),
                                {dir.filePath(QStringLiteral("late")), done}, QString(), 5000, &error))
        << error.toStdString();
    // Checked once, without polling: a call that returned early would find no file here.
    EXPECT_TRUE(QFileInfo::exists(done));

    // The expected text is what the program wrote to standard error, or to standard output when
    // that is all there is. A silent program is reported by its file name and exit status, and one
    // past its limit by the time allowed: 300 ms becomes 0.3 seconds.
    const struct
    {
        const char *name;
        QByteArray body;
        int timeoutMs;
        QString error;
    } failures[] = {
        {"says", "echo 'lp: The printer or class does not exist.' >&2\nexit 1\n", 5000,
         QStringLiteral("lp: The printer or class does not exist.")},
        {"stdout", "echo 'no queue'\nexit 2\n", 5000, QStringLiteral("no queue")},
        {"quiet", "exit 3\n", 5000, QStringLiteral("quiet ended with exit status 3")},
        {"hangs", "sleep 30\n", 300, QStringLiteral("hangs did not end within 0.3 seconds")},
    };
    for (const auto &c : failures) {
        SCOPED_TRACE(c.name);
        // Keeps the text of the previous case from passing for this one.
        error.clear();
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(
            real.runProgram(script(QString::fromLatin1(c.name), c.body), {}, QString(), c.timeoutMs, &error));
        EXPECT_EQ(error, c.error);
        // The hanging script sleeps for 30 seconds, so this bound fails if the call waits for it
        // despite the 300 ms limit.
        EXPECT_LT(timer.elapsed(), 5000);
    }
    EXPECT_FALSE(real.runProgram(QStringLiteral("no-such-program-korvel"), {}, QString(), 1000, &error));
    EXPECT_EQ(error, QStringLiteral("Program not found: no-such-program-korvel"));
}

TEST(Launcher, ReportsAMissingDocument)
{
    QString error;
    EXPECT_FALSE(DesktopLauncher().openDocument(QStringLiteral("/nonexistent/Help.pdf"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Help.pdf")));
    EXPECT_FALSE(DesktopLauncher().openDocument(QString(), &error));
}

TEST(Launcher, CanBeReplacedAndRestored)
{
    RecordingLauncher fake;
    // The launcher is replaced for the whole process by a pointer to a local object, so it has to
    // be put back before this test returns. The checks in between are EXPECT, which carry on after
    // a failure; an ASSERT could leave the pointer behind.
    setLauncher(&fake);
    QString error;
    EXPECT_TRUE(launcher().startProgram(QStringLiteral("Wendro.exe"), {}, QString(), &error));
    EXPECT_FALSE(launcher().openDocument(QStringLiteral("https://example.org/help"), &error));
    EXPECT_EQ(error, QStringLiteral("refused"));
    EXPECT_EQ(fake.started, QStringList{"Wendro.exe"});
    EXPECT_EQ(fake.opened, QStringList{"https://example.org/help"});
    setLauncher(nullptr);
    // The cast gives null for any other type, so this shows that passing null brought the desktop
    // launcher back.
    EXPECT_NE(dynamic_cast<DesktopLauncher *>(&launcher()), nullptr);
}
