// "Upload To Cloud" of the speed entry against FTP servers on 127.0.0.1: the name list into the
// customer's folder of the upload area, then the upload log.

#include "SpeedFileDialogueRecorder.h"

#include "paysheet/logic/NameListUpload.h"

#include "data/logic/InstallationSettings.h"
#include "data/logic/MailSettings.h"

#include "platform/core/RegionalSettings.h"
#include "platform/ini/IniFile.h"
#include "platform/secret/Secret.h"
#include "support/TestServers.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

using platform::core::RegionalSettings;

namespace {

const QString kUser = QStringLiteral("uploader");
const QString kPassword = QStringLiteral("Up-L0ad!pw");
// Upload area below a server's root. Its middle segment matches the SiteFolder value that
// settings() writes, so a job without a BasePath setting is expected to end up here.
const QString kBase = QStringLiteral("public_html/korvel/clientuploads");
const QString kNameList = QStringLiteral("Payroll_NameList.csv");
// The comma inside a quoted name and the single byte 0xEA, which is not valid UTF-8 in front of a
// plain t, would expose a transfer that parses or re-encodes the file. The escape ends at the t
// because that is no hex digit.
const QByteArray kNameListBytes = "Number,Name\r\n1,\"Smith, John\"\r\n2,Gen\xEAt Botha\r\n";

// Counts the marker the server writes to its log when a session opens. The log grows over the
// suite, so a caller compares two counts.
int sessions(const QString &log)
{
    return int(testsupport::readFile(log).count("FTP session opened"));
}

} // namespace

class NameListUpload : public ::testing::Test
{
protected:
    // Holds the server roots, certificates and logs of the suite, so it has to exist before
    // startServer is called and is released after the servers that use it.
    static inline std::unique_ptr<QTemporaryDir> servers;
    static inline std::unique_ptr<nettest::TestServer> strict;   // explicit TLS, refuses clear text
    static inline std::unique_ptr<nettest::TestServer> plain;    // clear text only
    static inline std::unique_ptr<nettest::TestServer> misnamed; // a certificate for another host

    static QString at(const QString &relative) { return servers->filePath(relative); }

    // Makes the upload area under a root named after the server, starts the script and waits until
    // it is ready, so a caller can read its port and connect at once. The customer's folder below
    // the area is not made here.
    static void startServer(std::unique_ptr<nettest::TestServer> &server, const QString &name, bool tls,
                            const QString &certificate = QStringLiteral("server"))
    {
        QDir().mkpath(at(name + QLatin1Char('/') + kBase));
        QStringList args{QStringLiteral("--root"),     at(name), QStringLiteral("--user"), kUser,
                         QStringLiteral("--password"), kPassword};
        if (tls)
            args << QStringLiteral("--tls") << QStringLiteral("--certfile")
                 << at(QStringLiteral("server.crt")) << QStringLiteral("--keyfile")
                 << at(QStringLiteral("server.key")) << QStringLiteral("--tls-control-required")
                 << QStringLiteral("--tls-data-required");
        server = std::make_unique<nettest::TestServer>();
        server->start(nettest::serverScript(QStringLiteral("ftp_server.py")), args,
                      at(name + QStringLiteral(".log")));
        server->waitUntilReady();
    }

    static void SetUpTestSuite()
    {
        servers = std::make_unique<QTemporaryDir>();
        nettest::makeCertificate(servers->path(), QStringLiteral("server"), QStringLiteral("localhost"),
                                 QStringLiteral("DNS:localhost,IP:127.0.0.1"));
        nettest::makeCertificate(servers->path(), QStringLiteral("other"), QStringLiteral("upload.example"),
                                 QStringLiteral("DNS:upload.example"));
        startServer(strict, QStringLiteral("strict"), true);
        startServer(plain, QStringLiteral("plain"), false);
        startServer(misnamed, QStringLiteral("misnamed"), true, QStringLiteral("other"));
    }

    static void TearDownTestSuite()
    {
        strict.reset();
        plain.reset();
        misnamed.reset();
        servers.reset();
    }

    // Builds a complete job that succeeds against the strict server; a test then changes what it
    // needs. Date format and clock are fixed, so the log line has known bytes: 2024-03-15 at
    // 10:00:05 gives "2024/03/15, 10:00:05".
    void SetUp() override
    {
        savedRegional = RegionalSettings::current();
        RegionalSettings::setCurrent({}); // yyyy/MM/dd, HH:mm:ss
        job.homeFolder = dir.filePath(QStringLiteral("home"));
        job.payrollFolder = dir.filePath(QStringLiteral("home/Payroll"));
        job.programFolder = dir.filePath(QStringLiteral("program"));
        job.now = QDateTime(QDate(2024, 3, 15), QTime(10, 0, 5));
        QDir().mkpath(job.payrollFolder);
        QDir().mkpath(job.programFolder);
        // A folder of its own on the servers for every test.
        folder = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        settings(*strict);
        setFolder(folder);
        testsupport::writeFile(QDir(job.payrollFolder).filePath(kNameList), kNameListBytes);
    }
    // The regional settings are global, so the ones saved in SetUp are put back for later tests.
    void TearDown() override { RegionalSettings::setCurrent(savedRegional); }

    // Points the job at a server. The entries in more are written last and so replace a default
    // such as CAFile. Keys a call does not write stay in the file, which lives in the test's own
    // directory. The password goes in as clear text on every call.
    void settings(const nettest::TestServer &server, const QList<std::pair<QString, QString>> &more = {})
    {
        platform::ini::IniFile ini(QDir(job.programFolder).filePath(data::InstallationSettingsFile));
        const QString s = QStringLiteral("Upload");
        ini.writeString(s, QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
        ini.writeInteger(s, QStringLiteral("Port"), server.port());
        ini.writeString(s, QStringLiteral("User"), kUser);
        ini.writeString(s, QStringLiteral("Password"), kPassword);
        ini.writeString(s, QStringLiteral("SiteFolder"), QStringLiteral("korvel"));
        ini.writeString(s, QStringLiteral("CAFile"), at(QStringLiteral("server.crt")));
        for (const auto &[key, value] : more)
            ini.writeString(s, key, value);
    }
    void setFolder(const QString &name)
    {
        platform::ini::IniFile(QDir(job.programFolder).filePath(data::UploadFile))
            .writeString(QStringLiteral("Upload"), QStringLiteral("Folder"), name);
    }

    // Clears the recorded lines first, so a check after a second upload sees that run's messages
    // alone.
    bool upload()
    {
        dialogue.lines.clear();
        return paysheet::uploadNameList(job, dialogue);
    }

    // Path on disk of a file in this test's folder on the named server. It builds on kBase and the
    // folder member, so it does not follow a BasePath setting or a later setFolder.
    QString remote(const QString &server, const QString &name) const
    {
        return at(server + QLatin1Char('/') + kBase + QLatin1Char('/') + folder + QLatin1Char('/') + name);
    }
    QString localLog() const { return QDir(job.homeFolder).filePath(paysheet::NameListLogFile); }

    QTemporaryDir dir;
    paysheet::NameListUpload job;
    QString folder;
    RegionalSettings savedRegional;
    RecordingDialogue dialogue;
};

TEST_F(NameListUpload, TheNameListArrivesAndTheLogFollowsItLineByLine)
{
    ASSERT_TRUE(upload());
    EXPECT_EQ(dialogue.lines, QStringList{QStringLiteral("Uploaded")});
    EXPECT_EQ(testsupport::readFile(remote(QStringLiteral("strict"), kNameList)), kNameListBytes);
    const QByteArray one = "Payroll_NameList.csv, 2024/03/15, 10:00:05\r\n";
    EXPECT_EQ(testsupport::readFile(localLog()), one);
    EXPECT_EQ(testsupport::readFile(remote(QStringLiteral("strict"), paysheet::NameListLogFile)), one);

    // The second run shows that the local log grows at its end and that the server's copy again
    // equals the whole of it.
    job.now = QDateTime(QDate(2024, 3, 15), QTime(14, 30, 0));
    ASSERT_TRUE(upload());
    EXPECT_EQ(dialogue.lines, QStringList{QStringLiteral("Uploaded")});
    const QByteArray two = one + "Payroll_NameList.csv, 2024/03/15, 14:30:00\r\n";
    EXPECT_EQ(testsupport::readFile(localLog()), two);
    EXPECT_EQ(testsupport::readFile(remote(QStringLiteral("strict"), paysheet::NameListLogFile)), two);

    // The clear password written by hand is stored protected once read.
    const QString stored =
        platform::ini::IniFile(QDir(job.programFolder).filePath(data::InstallationSettingsFile))
            .readString(QStringLiteral("Upload"), QStringLiteral("Password"));
    EXPECT_TRUE(platform::secret::isProtected(stored)) << stored.toStdString();
}

TEST_F(NameListUpload, NoFolderOrNoNameListSaysSoWithoutConnecting)
{
    // The three folder cases keep the name list, so their message can come from the folder alone.
    // In Acme/../../.. the first step up cancels Acme and the other two climb out of the upload
    // area. The case without a name list is last because its file is removed and not written back.
    const struct
    {
        const char *what;
        QString folder;
        bool nameList;
        QString message;
    } cases[] = {
        {"no folder", QString(), true,
         QStringLiteral("Please do the Upload Setup in Company information first.")},
        {"only blanks", QStringLiteral("  "), true,
         QStringLiteral("Please do the Upload Setup in Company information first.")},
        {"a folder out of the upload area", QStringLiteral("Acme/../../.."), true,
         QStringLiteral("Please do the Upload Setup in Company information first.")},
        {"no name list", QStringLiteral("Acme"), false,
         QStringLiteral("Right click on the table by week 1 and 2 and export the namelist first.")},
    };
    const QString serverLog = at(QStringLiteral("strict.log"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        setFolder(c.folder);
        if (!c.nameList)
            QFile::remove(QDir(job.payrollFolder).filePath(kNameList));
        // strict.log also holds the sessions of other tests, so the check is for no increase, not
        // for zero.
        const int before = sessions(serverLog);
        EXPECT_FALSE(upload());
        EXPECT_EQ(dialogue.lines, QStringList{c.message});
        EXPECT_EQ(sessions(serverLog), before) << "no connection";
        EXPECT_FALSE(QFile::exists(localLog()));
    }
}

TEST_F(NameListUpload, AServerThatIsGoneGivesTheMessageAndNoLogLine)
{
    // Started and stopped again, so that the settings name a port that had a listener and now has
    // none.
    std::unique_ptr<nettest::TestServer> gone;
    startServer(gone, QStringLiteral("gone"), true);
    settings(*gone);
    gone->stop();
    EXPECT_FALSE(upload());
    EXPECT_EQ(dialogue.lines,
              QStringList{QStringLiteral("Error connecting to the server please try again.")});
    EXPECT_FALSE(QFile::exists(localLog()));
}

TEST_F(NameListUpload, AConnectionThatIsNotSafeIsRefused)
{
    const struct
    {
        const char *what;
        const char *server;
        const nettest::TestServer *at;
        QList<std::pair<QString, QString>> more;
    } cases[] = {
        {"a plain server while TLS is required", "plain", plain.get(), {}},
        {"a certificate nobody trusts", "strict", strict.get(), {{QStringLiteral("CAFile"), QString()}}},
        {"a certificate for another host",
         "misnamed",
         misnamed.get(),
         {{QStringLiteral("CAFile"), at(QStringLiteral("other.crt"))}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Writes host, port and CAFile afresh before the case's own entries, so a CAFile of the
        // case before does not carry over.
        settings(*c.at, c.more);
        EXPECT_FALSE(upload());
        EXPECT_EQ(dialogue.lines,
                  QStringList{QStringLiteral("Error connecting to the server please try again.")});
        // Looks at the server's disk: the refusal has to come before the name list is stored, and
        // the local log gets no line for it.
        EXPECT_FALSE(QFile::exists(remote(QString::fromUtf8(c.server), kNameList)));
        EXPECT_FALSE(QFile::exists(localLog()));
    }
}

// The plain server refused above is accepted once PlainFtp is 1. BasePath replaces the whole of
// kBase, not just its SiteFolder part: the file lands in plain/area/in, then the test's folder.
// remote() would insert kBase, so the path is put together by hand.
TEST_F(NameListUpload, PlainFtpOnlyByTheSettingIntoABasePathOfItsOwn)
{
    settings(*plain, {{QStringLiteral("PlainFtp"), QStringLiteral("1")},
                      {QStringLiteral("BasePath"), QStringLiteral("area/in")}});
    ASSERT_TRUE(upload());
    EXPECT_EQ(dialogue.lines, QStringList{QStringLiteral("Uploaded")});
    EXPECT_EQ(
        testsupport::readFile(at(QStringLiteral("plain/area/in/") + folder + QLatin1Char('/') + kNameList)),
        kNameListBytes);
}

TEST_F(NameListUpload, ALogThatCannotBeStoredIsSaidAndTheUploadStillEnds)
{
    // A folder of the log's name where the log should go: its store is refused.
    QDir().mkpath(remote(QStringLiteral("strict"), paysheet::NameListLogFile));
    // The name list is stored although the log is refused, so the upload returns true and both
    // messages appear, the error first. The local log keeps its line even when the server's copy
    // fails.
    ASSERT_TRUE(upload());
    EXPECT_EQ(dialogue.lines, (QStringList{QStringLiteral("Error connecting to the server please try again."),
                                           QStringLiteral("Uploaded")}));
    EXPECT_EQ(testsupport::readFile(remote(QStringLiteral("strict"), kNameList)), kNameListBytes);
    EXPECT_EQ(testsupport::readFile(localLog()),
              QByteArray("Payroll_NameList.csv, 2024/03/15, 10:00:05\r\n"));
}
