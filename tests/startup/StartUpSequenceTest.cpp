/*
 * Runs the start-up sequence without a window, against a local FTP server that stays up for the
 * whole suite. Each test places files on the server or in the program folder, adjusts the settings
 * file if needed and calls run(), which reads those settings afresh and reports into
 * RecordingScreen. The checks then follow the version note from download through splitting and
 * comparing to the status line, and cover news, password storage, the home company table and a
 * failing upgrade. Home and program folder are separate here, so downloaded files can be told from
 * payroll data.
 */
#include <gtest/gtest.h>

#include "support/TestServers.h"
#include "data/logic/InstallationSettings.h"
#include "UpgradeFixture.h"

#include "shell/logic/DataVersions.h"
#include "shell/logic/MainWindowSettings.h"
#include "shell/logic/Release.h"
#include "shell/logic/StartUpSequence.h"

#include "platform/core/Paths.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/ini/IniFile.h"
#include "platform/secret/Secret.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

using namespace upgradetest;
using platform::core::joinPath;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

const QString kUser = QStringLiteral("korvel");
// Given both to the server and to the settings file, so a download works only if the password
// comes through protecting and reading back unchanged, blank and punctuation included.
const QString kPassword = QStringLiteral("Af-Laai 7!");
// Names the note in three places that must agree: the server's folder, the program folder and the
// VersionNote setting.
const QString kNote = QStringLiteral("KLVersion.txt");
const QString kLatest = QStringLiteral("YOU ARE CURRENTLY WORKING ON THE LATEST VERSION OF KORVEL LONE");
const QString kNewUpdate = QStringLiteral(
    "A new update for KORVEL LONE is available. Please close KORVEL LONE before running the UPDATE.");

// The start screen as the sequence leaves it, and every box in order.
class RecordingScreen : public shell::StartScreen
{
public:
    void setStatusLine(const QString &text) override { status = text; }
    void setNotifications(const QString &text) override { news = text; }
    void showMessageLine(const QString &m) override
    {
        messageLine = m;
        messageShown = true;
    }
    void hideMessageLine() override { messageShown = false; }
    void enableFolderCommands(bool on) override { folderCommands = on; }
    void enableSelectPayroll() override { selectPayroll = true; }
    // Both kinds of box go into one list with a prefix, so a test can check kind, text and order
    // together.
    void message(const QString &text) override { boxes << QStringLiteral("message: ") + text; }
    void error(const QString &text) override { boxes << QStringLiteral("error: ") + text; }

    QString status, news, messageLine;
    bool messageShown = true; // as the window is created
    // Both start disabled, so a true value proves that the sequence enabled them. The screen has
    // no call to disable selectPayroll again.
    bool folderCommands = false, selectPayroll = false;
    QStringList boxes;
};

// A port on 127.0.0.1 where nothing listens.
int closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing leaves the port at 0, which asks the system to pick a free one; getsockname then
    // tells which it was.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    ::close(fd);
    // The socket never called listen and is closed by now, so a connection to this port is
    // refused. The port is stored in network byte order and is converted here.
    return ntohs(a.sin_port);
}

class StartUpSequenceTest : public ::testing::Test
{
protected:
    // Shared by the tests of this suite. The folder is created before the server, which serves
    // from it, and is released after it.
    static inline std::unique_ptr<QTemporaryDir> serverDir;
    static inline std::unique_ptr<nettest::TestServer> server;

    static QString remote(const QString &name)
    {
        return serverDir->filePath(QStringLiteral("public_html/korvel/files/") + name);
    }

    static void SetUpTestSuite()
    {
        serverDir = std::make_unique<QTemporaryDir>();
        // An empty name yields the files folder itself, which must exist before a test can put a
        // note there.
        QDir().mkpath(remote(QString()));
        server = std::make_unique<nettest::TestServer>();
        server->start(nettest::serverScript(QStringLiteral("ftp_server.py")),
                      {QStringLiteral("--root"), serverDir->path(), QStringLiteral("--user"), kUser,
                       QStringLiteral("--password"), kPassword},
                      serverDir->filePath(QStringLiteral("ftp.log")));
        server->waitUntilReady();
    }

    static void TearDownTestSuite()
    {
        // Stops the server before its root folder, which also holds its log, is deleted.
        server.reset();
        serverDir.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        home = dir.filePath(QStringLiteral("home"));
        program = dir.filePath(QStringLiteral("program"));
        makeHome(home);
        QDir().mkpath(program);
        // Must come before protect() is called below, so that the password is protected with the
        // key folder that the sequence will use.
        platform::secret::setKeyFolder(program);
        // The server folder outlives the single test, so a note or news file from an earlier test
        // would otherwise be downloaded here.
        QFile::remove(remote(kNote));
        QFile::remove(remote(shell::NotificationsFile));
        writeSettings(server->port(), platform::secret::protect(kPassword));
    }

    // The key folder is global to the process and would otherwise still point into this test's
    // deleted directory.
    void TearDown() override { platform::secret::setKeyFolder(QString()); }

    // Stores the password exactly as given: callers pass it protected, in clear, damaged or empty.
    // A second call overwrites the values written by SetUp.
    void writeSettings(int port, const QString &password, const QString &host = QStringLiteral("127.0.0.1"))
    {
        platform::ini::IniFile ini(joinPath(program, data::InstallationSettingsFile));
        const QString s = QStringLiteral("Download");
        ini.writeString(s, QStringLiteral("Host"), host);
        ini.writeInteger(s, QStringLiteral("Port"), port);
        ini.writeString(s, QStringLiteral("SiteFolder"), QStringLiteral("korvel"));
        ini.writeString(s, QStringLiteral("User"), kUser);
        ini.writeString(s, QStringLiteral("Password"), password);
        ini.writeString(s, QStringLiteral("VersionNote"), kNote);
    }

    bool run()
    {
        shell::StartUpOptions options;
        options.homeFolder = home;
        options.programFolder = program;
        // Read on every run, so changes made by writeSettings after SetUp take effect.
        options.settings = shell::readStartUpSettings(program);
        // Set after reading, as the assignment above replaces the whole settings object.
        options.settings.download.timeoutSeconds = 10;
        options.release = shell::Release;
        return shell::RunStartUpSequence(screen, progress, options);
    }

    QTemporaryDir dir;
    QString home, program;
    RecordingScreen screen;
    RecordingProgress progress;
};

TEST(VersionNote, FirstLineSplitsIntoVersionTitleAndMessage)
{
    struct Case
    {
        const char *line, *version, *title, *message;
    };
    // A separator that is absent acts as if it stood just before the line. Without a caret the
    // version is empty and the title starts at the first character; without a star the title is
    // empty and the message is the whole line. In "Star*before^caret" the star comes first, so the
    // version runs to the caret, the title is empty and the message starts after the star.
    const Case cases[] = {
        {"2024a^New tax tables*Please update", "2024a", "New tax tables", "Please update"},
        {"2023f^Korvel Lone* ", "2023f", "Korvel Lone", " "},
        {"2024a^Title*a*b^c", "2024a", "Title", "a*b^c"},
        {"No caret*Message", "", "No caret", "Message"},
        {"2024a^No star", "2024a", "", "2024a^No star"},
        {"Star*before^caret", "Star*before", "", "before^caret"},
        {"", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const shell::VersionNote note = shell::splitVersionNote(QString::fromUtf8(c.line));
        EXPECT_EQ(note.version, QString::fromUtf8(c.version));
        EXPECT_EQ(note.title, QString::fromUtf8(c.title));
        EXPECT_EQ(note.message, QString::fromUtf8(c.message));
    }
    using shell::VersionOutcome;
    EXPECT_EQ(shell::compareVersion(QStringLiteral("2024a"), QStringLiteral("2023f")), VersionOutcome::Newer);
    EXPECT_EQ(shell::compareVersion(QStringLiteral("2023g"), QStringLiteral("2023f")), VersionOutcome::Newer);
    EXPECT_EQ(shell::compareVersion(QStringLiteral("2023f"), QStringLiteral("2023f")),
              VersionOutcome::Latest);
    // The comparison minds case: capital F sorts before small f, so 2023F counts as older. An
    // empty version sorts before everything.
    EXPECT_EQ(shell::compareVersion(QStringLiteral("2023F"), QStringLiteral("2023f")), VersionOutcome::Older);
    EXPECT_EQ(shell::compareVersion(QString(), QStringLiteral("2023f")), VersionOutcome::Older);
    // Pairs are replaced in a single pass: three blanks become two, four become two, and one stays
    // one.
    EXPECT_EQ(shell::collapseDoubleBlanks(QStringLiteral("a   b    c d")), QStringLiteral("a  b  c d"));
}

TEST_F(StartUpSequenceTest, DownloadedVersionNoteDecidesTheStatusAndTheMessageLine)
{
    struct Case
    {
        const char *name;
        QByteArray note;
        QStringList boxes;
        QString status;
        bool messageShown;
        QString messageLine;
    };
    // A message of one blank hides the line, as in the first case, and text after the first line
    // of the note plays no part. An empty note is a failed check, not an old release, because it
    // gives no version to compare.
    const QList<Case> cases{
        {"same release, no message",
         "2023f^Korvel Lone 2023f* \r\nsecond line*ignored\r\n",
         {},
         kLatest,
         false,
         {}},
        {"newer release",
         "2024a^New tax tables*Please update\r\n",
         {QStringLiteral("message: ") + kNewUpdate},
         QStringLiteral("PLEASE CLOSE KORVEL LONE AND UPDATE TO 2024a : New tax tables"),
         true,
         QStringLiteral("Please update")},
        // The server names an earlier release than this one: none is newer.
        {"older release", "2022z^Old*Still here", {}, kLatest, true, QStringLiteral("Still here")},
        {"empty note",
         "",
         {},
         shell::CheckFailedText + QStringLiteral("the version note names no version"),
         true,
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the boxes and flags of the previous case, which would otherwise be counted again.
        screen = RecordingScreen();
        writeFile(remote(kNote), c.note);
        EXPECT_TRUE(run());
        // The downloaded note replaces the copy from the previous case byte for byte, even when it
        // is empty.
        EXPECT_EQ(readFile(joinPath(program, kNote)), c.note);
        EXPECT_EQ(screen.boxes, c.boxes);
        EXPECT_EQ(screen.status, c.status);
        EXPECT_EQ(screen.messageShown, c.messageShown);
        // While the line is hidden its text is not defined by the test, so it is compared only
        // when shown.
        if (c.messageShown) {
            EXPECT_EQ(screen.messageLine, c.messageLine);
        }
        EXPECT_TRUE(screen.selectPayroll);
        EXPECT_TRUE(screen.folderCommands);
    }
}

TEST_F(StartUpSequenceTest, NoteThatNeverArrivedEndsTheStatusWithTheReasonAndStillEnablesTheOpenCommand)
{
    // SetUp removed the note from the server and the program folder is new, so there is neither a
    // download nor an earlier copy.
    EXPECT_TRUE(run());
    EXPECT_EQ(screen.boxes, QStringList());
    EXPECT_TRUE(screen.status.startsWith(shell::CheckFailedText + QStringLiteral("Connection failed! ")))
        << screen.status.toStdString();
    // The status must be longer than the fixed prefix, which shows that a reason follows it.
    EXPECT_GT(screen.status.size(), (shell::CheckFailedText + QStringLiteral("Connection failed! ")).size());
    EXPECT_TRUE(screen.selectPayroll);
}

TEST_F(StartUpSequenceTest, NewsIsShownWithRunsOfTwoBlanksHalved)
{
    writeFile(remote(kNote), "2023f^x* ");
    writeFile(remote(shell::NotificationsFile), "Nuwe  belastingtabelle   beskikbaar\r\nBel    ons\r\n");
    EXPECT_TRUE(run());
    // Two blanks became one, three became two and four became two. Line ends are reduced to a
    // plain newline, and the last one is dropped.
    EXPECT_EQ(screen.news, QStringLiteral("Nuwe belastingtabelle  beskikbaar\nBel  ons"));
    EXPECT_EQ(screen.boxes, QStringList{});
}

TEST_F(StartUpSequenceTest, UnreachableServerSaysSoOnceAndTheEarlierCopiesAreUsed)
{
    // An earlier copy that names a newer release is still good evidence, so it decides the status
    // even though the server cannot be reached. Compare the next test, where the copy names the
    // running release.
    writeFile(joinPath(program, kNote), "2024a^New tax tables*Please update");
    writeFile(joinPath(program, shell::NotificationsFile), "Ou  nuus");
    writeSettings(closedPort(), platform::secret::protect(kPassword));
    EXPECT_TRUE(run());
    // The copy of an earlier start still names the new release; the failure shows no box.
    EXPECT_EQ(screen.boxes, (QStringList{QStringLiteral("message: ") + kNewUpdate}));
    EXPECT_EQ(screen.status, QStringLiteral("PLEASE CLOSE KORVEL LONE AND UPDATE TO 2024a : New tax tables"));
    // Blanks are halved in an earlier copy too, not just in a fresh download.
    EXPECT_EQ(screen.news, QStringLiteral("Ou nuus"));
}

TEST_F(StartUpSequenceTest, FailedTransferLeavesTheEarlierCopy)
{
    // The server answers, but neither file is there: nothing is replaced.
    writeFile(joinPath(program, kNote), "2023f^Ou* ");
    writeFile(joinPath(program, shell::NotificationsFile), "Ou nuus");
    EXPECT_TRUE(run());
    EXPECT_EQ(screen.boxes, QStringList());
    EXPECT_EQ(readFile(joinPath(program, kNote)), "2023f^Ou* ");
    EXPECT_EQ(readFile(joinPath(program, shell::NotificationsFile)), "Ou nuus");
    // The earlier copy cannot tell that this is still the latest release: the failure is shown.
    EXPECT_TRUE(screen.status.startsWith(shell::CheckFailedText + QStringLiteral("Connection failed! ")))
        << screen.status.toStdString();
    // Lists hidden files as well, so a partly downloaded note left under a similar name would be
    // found.
    EXPECT_EQ(QDir(program).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("KLVersion")),
              QStringList{kNote});
}

TEST_F(StartUpSequenceTest, WithoutAServerNothingIsFetchedAndNothingIsSaid)
{
    // This note would announce an update if it were fetched, so the empty box list below proves
    // that an empty host stops the download.
    writeFile(remote(kNote), "2024a^x*y");
    writeSettings(server->port(), QString(), QString());
    EXPECT_TRUE(run());
    EXPECT_EQ(screen.boxes, QStringList{});
    EXPECT_FALSE(QFile::exists(joinPath(program, kNote)));
    EXPECT_EQ(screen.status, shell::NoUpdateServerText);
    EXPECT_TRUE(screen.selectPayroll);
}

TEST_F(StartUpSequenceTest, DownloadPasswordWrittenInClearIsStoredProtected)
{
    writeSettings(server->port(), kPassword);
    writeFile(remote(kNote), "2023f^x* ");
    EXPECT_TRUE(run());
    // The latest-release status needs the note from the server, so the password written in clear
    // also served for this first download.
    EXPECT_EQ(screen.status, kLatest);
    const QString stored = platform::ini::IniFile(joinPath(program, data::InstallationSettingsFile))
                               .readString(QStringLiteral("Download"), QStringLiteral("Password"));
    EXPECT_TRUE(platform::secret::isProtected(stored));
    EXPECT_FALSE(stored.contains(kPassword));
    // Reading the settings again gives the clear password back, so callers need not know how it is
    // stored.
    EXPECT_EQ(shell::readStartUpSettings(program).download.password, kPassword);
}

TEST_F(StartUpSequenceTest, DamagedProtectedPasswordIsNeitherUsedNorProtectedOverTheOriginal)
{
    // Replaces the first ten characters with a prefix of the same length, giving a value that
    // still looks protected but cannot be read back.
    const QString damaged = QStringLiteral("$aesgcm$2$") + platform::secret::protect(kPassword).mid(10);
    writeSettings(server->port(), damaged);
    EXPECT_EQ(shell::readStartUpSettings(program).download.password, QString());
    // The stored text must stay as it was. Protecting it again would wrap the damaged value as if
    // it were a password typed in clear.
    EXPECT_EQ(platform::ini::IniFile(joinPath(program, data::InstallationSettingsFile))
                  .readString(QStringLiteral("Download"), QStringLiteral("Password")),
              damaged);
}

TEST_F(StartUpSequenceTest, HomeCompanyTableKeepsItsFirstRecordOrStaysEmpty)
{
    writeFile(remote(kNote), "2023f^x* ");
    addRows(home, QStringLiteral("FIRMA.DB"),
            {{{QStringLiteral("FirmaNaam"), QStringLiteral("Tweede")}},
             {{QStringLiteral("FirmaNaam"), QStringLiteral("Derde")}}});
    EXPECT_TRUE(run());
    // Sjabloon is the record that makeHome put there; the two added after it are removed.
    EXPECT_EQ(column(home, QStringLiteral("FIRMA.DB"), QStringLiteral("FirmaNaam")),
              QVariantList{QStringLiteral("Sjabloon")});

    // An emptied home table stays empty, unlike a payroll's company table, which gains one empty
    // record when it is restructured.
    platform::db::TableFiles::empty(home, QStringLiteral("FIRMA.DB"));
    EXPECT_TRUE(run());
    EXPECT_EQ(recordCount(home, QStringLiteral("FIRMA.DB")), 0);
}

TEST_F(StartUpSequenceTest, UpgradeErrorEndsTheSequenceWithTheOpenCommandDisabled)
{
    writeFile(remote(kNote), "2023f^x* ");
    makeOldPayroll(home, QStringLiteral("Plaas1"), QStringLiteral("Plaas Een"));
    // Leaves the payroll without a table that the upgrade has to restructure, so the failure comes
    // from the payroll and not from the templates.
    platform::db::TableFiles::remove(joinPath(home, QStringLiteral("Plaas1")), QStringLiteral("BSTAAT.DB"));
    EXPECT_FALSE(run());
    ASSERT_EQ(screen.boxes.size(), 1);
    EXPECT_TRUE(screen.boxes[0].startsWith(QStringLiteral("error: "))) << screen.boxes[0].toStdString();
    EXPECT_TRUE(screen.boxes[0].contains(QStringLiteral("Bstaat.DB"), Qt::CaseInsensitive));
    // The status still shows the data check, so the sequence ended before it could report on the
    // version, although a valid note was on the server.
    EXPECT_EQ(screen.status, shell::CheckingDataText);
    EXPECT_FALSE(screen.selectPayroll);
    // No marker at all was written, so the payroll is not recorded as having reached any data
    // version.
    EXPECT_EQ(markersIn(joinPath(home, QStringLiteral("Plaas1"))), QStringList{});
}

} // namespace
