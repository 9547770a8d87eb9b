/*
 * Runs an FTP client against real local servers and checks transfers, listings, TLS rules, time
 * limits and error details. FtpClientTest starts four script servers once for the suite, each with
 * its own root folder, and its tests put files into or read them from those roots directly, so the
 * client's work is checked independently of the client. VsftpdTest does the same with vsftpd, to
 * cover resuming of TLS sessions over long sequences of calls, and is skipped where that server
 * cannot be used. Files on the servers outlive a test, while the folder for local files is new for
 * each one.
 */
#include <gtest/gtest.h>

#include "support/TestSupport.h"

#include "support/TestServers.h"

#include "platform/net/FtpClient.h"

#include <curl/curl.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>

using namespace platform::net;
using nettest::TestServer;
using nettest::VsftpdServer;

using testsupport::randomBytes;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// The user and password go both to the servers' command lines and into settings(), so a login
// succeeds unless a test changes one of them.
const QString kUser = QStringLiteral("downloader");
const QString kPassword = QStringLiteral("S3cret-Pw!");
// Relative, without a leading slash; the same folder is made below the root of each of the four
// script servers.
const QString kFolder = QStringLiteral("public_html/site/files");

// The servers are static because starting them for each test would be slow; the price is that
// tests see each other's remote files. A test that needs an exact remote state must set it up
// itself.
class FtpClientTest : public ::testing::Test
{
protected:
    static inline std::unique_ptr<QTemporaryDir> dir;
    static inline std::unique_ptr<TestServer> plain;  // clear text only
    static inline std::unique_ptr<TestServer> strict; // explicit TLS, refuses clear text
    static inline std::unique_ptr<TestServer> wrong;  // explicit TLS with a certificate for another name
    static inline std::unique_ptr<TestServer> slow;   // like strict, but reads data connections late

    // Resolves names in the servers' shared folder, with their roots, certificates and logs. Files
    // on the client's side belong in local.
    static QString path(const QString &relative) { return dir->filePath(relative); }

    static void SetUpTestSuite()
    {
        dir = std::make_unique<QTemporaryDir>();
        nettest::makeCertificate(dir->path(), QStringLiteral("server"), QStringLiteral("localhost"),
                                 QStringLiteral("DNS:localhost,IP:127.0.0.1"));
        nettest::makeCertificate(dir->path(), QStringLiteral("wrong"), QStringLiteral("wrong.invalid"),
                                 QStringLiteral("DNS:wrong.invalid"));
        const QStringList account{QStringLiteral("--user"), kUser, QStringLiteral("--password"), kPassword};
        const QString script = nettest::serverScript(QStringLiteral("ftp_server.py"));
        for (const char *root : {"plain", "strict", "wrong", "slow"})
            QDir().mkpath(path(QStringLiteral("%1/%2").arg(QLatin1String(root), kFolder)));
        plain = std::make_unique<TestServer>();
        plain->start(script, account + QStringList{QStringLiteral("--root"), path(QStringLiteral("plain"))},
                     path(QStringLiteral("plain.log")));
        strict = std::make_unique<TestServer>();
        strict->start(script,
                      account + QStringList{QStringLiteral("--root"), path(QStringLiteral("strict")),
                                            QStringLiteral("--tls"), QStringLiteral("--certfile"),
                                            path(QStringLiteral("server.crt")), QStringLiteral("--keyfile"),
                                            path(QStringLiteral("server.key")),
                                            QStringLiteral("--tls-control-required"),
                                            QStringLiteral("--tls-data-required")},
                      path(QStringLiteral("strict.log")));
        wrong = std::make_unique<TestServer>();
        // The two "-required" options are left out here, so it is the client that has to refuse
        // this server when the certificate does not fit.
        wrong->start(script,
                     account + QStringList{QStringLiteral("--root"), path(QStringLiteral("wrong")),
                                           QStringLiteral("--tls"), QStringLiteral("--certfile"),
                                           path(QStringLiteral("wrong.crt")), QStringLiteral("--keyfile"),
                                           path(QStringLiteral("wrong.key"))},
                     path(QStringLiteral("wrong.log")));
        slow = std::make_unique<TestServer>();
        slow->start(script,
                    account + QStringList{QStringLiteral("--root"), path(QStringLiteral("slow")),
                                          QStringLiteral("--tls"), QStringLiteral("--certfile"),
                                          path(QStringLiteral("server.crt")), QStringLiteral("--keyfile"),
                                          path(QStringLiteral("server.key")),
                                          QStringLiteral("--tls-control-required"),
                                          QStringLiteral("--tls-data-required"),
                                          QStringLiteral("--slow-data"), QStringLiteral("0.05")},
                    path(QStringLiteral("slow.log")));
        // The waits come after all four starts, so that the servers start up side by side and not
        // one after the other.
        plain->waitUntilReady();
        strict->waitUntilReady();
        wrong->waitUntilReady();
        slow->waitUntilReady();
    }

    // The servers go before the folder, because their roots, certificates and logs are in it.
    static void TearDownTestSuite()
    {
        plain.reset();
        strict.reset();
        wrong.reset();
        slow.reset();
        dir.reset();
    }

    // Gives settings that work for the given server, so a test changes just the value it is about.
    // The certificate itself serves as the CA file; for the server "wrong" it is therefore the
    // wrong one and has to be replaced.
    static FtpSettings settings(const TestServer &server, FtpTls tls)
    {
        FtpSettings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = server.port();
        s.user = kUser;
        s.password = kPassword;
        s.remoteFolder = kFolder;
        s.tls = tls;
        s.caFile = path(QStringLiteral("server.crt"));
        s.connectTimeoutSeconds = 5;
        s.timeoutSeconds = 10;
        return s;
    }

    // Not static: each test gets a new, empty folder, which lets the tests compare its complete
    // listing.
    QTemporaryDir local;
};

TEST_F(FtpClientTest, DownloadsABinaryFileWholeInClearTextOrOverTls)
{
    // A megabyte of random bytes will contain zeros, CRs and LFs, so a transfer in text mode or
    // one that stops at a zero byte would change the data.
    const QByteArray data = randomBytes(1 << 20);
    writeFile(path(QStringLiteral("plain/") + kFolder + QStringLiteral("/version.txt")), data);
    writeFile(path(QStringLiteral("strict/") + kFolder + QStringLiteral("/version.txt")), data);
    const struct
    {
        const char *name;
        TestServer *server;
        FtpTls tls;
    } cases[] = {
        {"clear text", plain.get(), FtpTls::IfOffered},
        {"TLS offered", strict.get(), FtpTls::IfOffered},
        {"TLS required", strict.get(), FtpTls::Required},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = local.filePath(QStringLiteral("version.txt"));
        // The target exists already in each round, so the download has to replace a file, not just
        // create one.
        writeFile(target, "copy of an earlier start");
        FtpClient client(settings(*c.server, c.tls));
        client.download(QStringLiteral("version.txt"), target);
        EXPECT_EQ(readFile(target), data);
        // Nothing but the target may remain, hidden files included: a partial file under another
        // name would fail this.
        EXPECT_EQ(QDir(local.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"version.txt"});
    }
}

TEST_F(FtpClientTest, FailedDownloadLeavesTheEarlierLocalFileIntact)
{
    const QString target = local.filePath(QStringLiteral("notifications.txt"));
    writeFile(target, "news of an earlier start");

    FtpClient client(settings(*strict, FtpTls::Required));
    try {
        client.download(QStringLiteral("notifications.txt"), target);
        FAIL() << "a missing remote file was downloaded";
    } catch (const NetError &e) {
        // 550 is FTP's reply for a file that is not available; it has to arrive both as a number
        // and as the server's text.
        EXPECT_EQ(e.responseCode(), 550);
        EXPECT_TRUE(e.serverReply().startsWith(QStringLiteral("550"))) << e.serverReply().toStdString();
        EXPECT_NE(std::string(e.what()).find("notifications.txt"), std::string::npos) << e.what();
    }

    FtpSettings badLogin = settings(*strict, FtpTls::Required);
    badLogin.password = QStringLiteral("Wrong-Pw-123");
    try {
        FtpClient(badLogin).download(QStringLiteral("notifications.txt"), target);
        FAIL() << "a wrong password was accepted";
    } catch (const NetError &e) {
        EXPECT_EQ(e.curlCode(), CURLE_LOGIN_DENIED);
        EXPECT_EQ(e.responseCode(), 530);
        // The message may end up on a screen or in a log, so it must not contain the password that
        // was tried.
        EXPECT_EQ(std::string(e.what()).find("Wrong-Pw-123"), std::string::npos) << e.what();
    }

    // Checked after both failures: neither the missing file nor the refused login may truncate the
    // target or leave a second file.
    EXPECT_EQ(readFile(target), QByteArray("news of an earlier start"));
    EXPECT_EQ(QDir(local.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"notifications.txt"});
}

TEST_F(FtpClientTest, UploadCreatesMissingFoldersAndTheListingShowsTheFile)
{
    const QByteArray data = randomBytes(300000);
    const QString source = local.filePath(QStringLiteral("PAYROLL1.ZIP"));
    writeFile(source, data);

    FtpClient client(settings(*strict, FtpTls::Required));
    // The folder "upload area" does not exist yet, and the blank in its name has to survive the
    // way through the URL to the server and back in the listing below.
    client.upload(source, QStringLiteral("upload area/PAYROLL1.ZIP"));
    EXPECT_EQ(
        readFile(path(QStringLiteral("strict/") + kFolder + QStringLiteral("/upload area/PAYROLL1.ZIP"))),
        data);
    EXPECT_EQ(client.list(QStringLiteral("upload area")), QStringList{"PAYROLL1.ZIP"});

    // The same client downloads it again.
    client.download(QStringLiteral("upload area/PAYROLL1.ZIP"), local.filePath(QStringLiteral("back.zip")));
    EXPECT_EQ(readFile(local.filePath(QStringLiteral("back.zip"))), data);

    // A missing local file is reported as the same NetError as a network failure, so callers need
    // to catch just one type.
    EXPECT_THROW(client.upload(local.filePath(QStringLiteral("missing.zip")), QStringLiteral("x.zip")),
                 NetError);
}

TEST_F(FtpClientTest, UploadArrivesWholeWhenTheServersSessionTicketComesLate)
{
    // The server reads the client's last handshake message on the data connection, and sends
    // its session ticket, only after the client has queued all the data; most of it has not
    // left the client then. Closing on that data used to lose it, and the server said 226.
    const QByteArray data = randomBytes(100000);
    const QString source = local.filePath(QStringLiteral("PAYROLL1.ZIP"));
    writeFile(source, data);
    const QString stored = path(QStringLiteral("slow/") + kFolder + QStringLiteral("/PAYROLL1.ZIP"));
    FtpClient client(settings(*slow, FtpTls::Required));
    // Whether data is lost depends on timing, so one good round proves little. Removing the stored
    // file first makes sure that each round looks at its own upload and not at the one before.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        QFile::remove(stored);
        client.upload(source, QStringLiteral("PAYROLL1.ZIP"));
        const QByteArray arrived = readFile(stored);
        EXPECT_EQ(arrived.size(), data.size());
        // EXPECT_EQ would print both arrays, 100000 bytes each, on a failure; the size compared
        // above already tells how much is missing.
        EXPECT_TRUE(arrived == data);
    }
}

TEST_F(FtpClientTest, ListsTheRemoteFolder)
{
    writeFile(path(QStringLiteral("plain/") + kFolder + QStringLiteral("/a.txt")), "a");
    writeFile(path(QStringLiteral("plain/") + kFolder + QStringLiteral("/b file.txt")), "b");
    QStringList names = FtpClient(settings(*plain, FtpTls::Never)).list();
    names.sort();
    // Looks for the two names and does not compare the whole list, since other tests leave files
    // such as version.txt in this folder.
    EXPECT_TRUE(names.contains(QStringLiteral("a.txt"))) << names.join(',').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("b file.txt"))) << names.join(',').toStdString();
    EXPECT_THROW(FtpClient(settings(*plain, FtpTls::Never)).list(QStringLiteral("no such folder")), NetError);
}

TEST_F(FtpClientTest, RequiredTlsRefusesAServerWithoutIt)
{
    try {
        FtpClient(settings(*plain, FtpTls::Required)).list();
        FAIL() << "connected in clear text";
    } catch (const NetError &e) {
        // The specific code matters: a failed login or a lost connection would also throw, but
        // would not show that the missing TLS was the reason.
        EXPECT_EQ(e.curlCode(), CURLE_USE_SSL_FAILED) << e.what();
    }
    // A server that insists on TLS refuses a client that never offers it.
    EXPECT_THROW(FtpClient(settings(*strict, FtpTls::Never)).list(), NetError);
}

TEST_F(FtpClientTest, CertificateForAnotherHostIsRefused)
{
    writeFile(path(QStringLiteral("wrong/") + kFolder + QStringLiteral("/version.txt")), "version");
    const QString target = local.filePath(QStringLiteral("version.txt"));
    // IfOffered is tried as well: it allows a server without TLS, but a certificate that fails the
    // check must not lead to a connection without the check or without TLS.
    for (const FtpTls tls : {FtpTls::IfOffered, FtpTls::Required}) {
        FtpSettings s = settings(*wrong, tls);
        s.caFile = path(QStringLiteral("wrong.crt")); // trusted, but not for 127.0.0.1
        try {
            FtpClient(s).download(QStringLiteral("version.txt"), target);
            FAIL() << "a certificate for another host was accepted";
        } catch (const NetError &e) {
            EXPECT_EQ(e.curlCode(), CURLE_PEER_FAILED_VERIFICATION) << e.what();
        }
        // An untrusted certificate is refused as well.
        s.caFile = path(QStringLiteral("server.crt"));
        EXPECT_THROW(FtpClient(s).download(QStringLiteral("version.txt"), target), NetError);
        // The connection fails before any data arrives, and not even an empty target may be
        // created.
        EXPECT_FALSE(QFileInfo::exists(target));
    }
}

TEST_F(FtpClientTest, CertificateErrorSaysSoAndQuotesNoReply)
{
    // The server's last reply is the "234" to AUTH TLS: it explains nothing.
    const struct
    {
        const char *name;
        const char *caFile;
        const char *cause;
    } cases[] = {
        {"issued for another host", "wrong.crt", "target host name '127.0.0.1'"},
        {"not trusted", "server.crt", "SSL certificate problem"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FtpSettings s = settings(*wrong, FtpTls::Required);
        s.caFile = path(QString::fromLatin1(c.caFile));
        try {
            FtpClient(s).list();
            FAIL() << "the certificate was accepted";
        } catch (const NetError &e) {
            const std::string text = e.what();
            EXPECT_NE(text.find("the server's certificate failed verification: "), std::string::npos) << text;
            EXPECT_NE(text.find(c.cause), std::string::npos) << text;
            EXPECT_EQ(text.find("server said"), std::string::npos) << text;
            EXPECT_EQ(text.find("AUTH TLS successful"), std::string::npos) << text;
            EXPECT_TRUE(e.serverReply().isEmpty()) << e.serverReply().toStdString();
            // 0 together with the empty reply means that no server answer is offered as the cause,
            // though one had been received.
            EXPECT_EQ(e.responseCode(), 0);
        }
    }
}

TEST_F(FtpClientTest, ServerThatNeverAnswersTimesOut)
{
    const nettest::SilentServer silent;
    FtpSettings s = settings(*plain, FtpTls::IfOffered);
    s.port = silent.port();
    // One second in place of the 10 from settings(). The limit of 8000 ms below leaves room for a
    // slow machine and still lies under those 10 seconds.
    s.timeoutSeconds = 1;
    QElapsedTimer timer;
    timer.start();
    try {
        FtpClient(s).download(QStringLiteral("version.txt"), local.filePath(QStringLiteral("version.txt")));
        FAIL() << "no error from a silent server";
    } catch (const NetError &e) {
        EXPECT_EQ(e.curlCode(), CURLE_OPERATION_TIMEDOUT) << e.what();
    }
    EXPECT_LT(timer.elapsed(), 8000);
}

TEST_F(FtpClientTest, UnusableSettingsAreRefusedBeforeConnecting)
{
    FtpSettings s = settings(*plain, FtpTls::Never);
    // In a URL the slash would end the host, and the rest would be taken as part of the path.
    s.host = QStringLiteral("127.0.0.1/evil");
    EXPECT_THROW(FtpClient(s).list(), NetError);
    // Starts again from good settings, so that each refusal has a single cause.
    s = settings(*plain, FtpTls::Never);
    // TCP ports end at 65535.
    s.port = 70000;
    EXPECT_THROW(FtpClient(s).list(), NetError);
    s = settings(*plain, FtpTls::Never);
    // A line end closes an FTP command, so this name would reach the server as a command for x
    // followed by a second one, DELE a.txt.
    EXPECT_THROW(
        FtpClient(s).download(QStringLiteral("x\r\nDELE a.txt"), local.filePath(QStringLiteral("x"))),
        NetError);
}

// Debian's vsftpd requires every data connection to resume the control connection's TLS session.
class VsftpdTest : public ::testing::Test
{
protected:
    static inline std::unique_ptr<QTemporaryDir> dir;
    static inline std::unique_ptr<VsftpdServer> tls13;
    static inline std::unique_ptr<VsftpdServer> tls12; // capped at TLS 1.2

    // Leaves the pointers null when vsftpd cannot be used. SetUp then skips each test, so none of
    // them is dereferenced, and resetting them in the teardown does nothing.
    static void SetUpTestSuite()
    {
        if (!VsftpdServer::whyNot().isEmpty())
            return;
        dir = std::make_unique<QTemporaryDir>();
        nettest::makeCertificate(dir->path(), QStringLiteral("server"), QStringLiteral("localhost"),
                                 QStringLiteral("DNS:localhost,IP:127.0.0.1"));
        const QString certificate = dir->filePath(QStringLiteral("server.crt"));
        const QString key = dir->filePath(QStringLiteral("server.key"));
        tls13 = std::make_unique<VsftpdServer>();
        // The last argument caps the server at TLS 1.2: false here, true for the other one.
        tls13->start(dir->filePath(QStringLiteral("tls13")), certificate, key, false);
        tls12 = std::make_unique<VsftpdServer>();
        tls12->start(dir->filePath(QStringLiteral("tls12")), certificate, key, true);
    }

    static void TearDownTestSuite()
    {
        tls13.reset();
        tls12.reset();
        dir.reset();
    }

    // Asks again for the reason, because a skip belongs to a single test; after GTEST_SKIP in
    // SetUp the test body does not run.
    void SetUp() override
    {
        const QString why = VsftpdServer::whyNot();
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
    }

    // User and password come from the server, and no remote folder is set: names are relative to
    // the login folder, which the tests reach on disk through root().
    static FtpSettings settings(const VsftpdServer &server)
    {
        FtpSettings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = server.port();
        s.user = server.user();
        s.password = server.password();
        s.tls = FtpTls::Required;
        s.caFile = dir->filePath(QStringLiteral("server.crt"));
        s.connectTimeoutSeconds = 5;
        s.timeoutSeconds = 10;
        return s;
    }

    QTemporaryDir local;
};

// Mixes uploads, listings and downloads on one client, since each opens a new data connection that
// has to resume the session of the control connection. Both protocol versions are run because they
// hand out sessions differently: TLS 1.3 sends its tickets after the handshake, so they can arrive
// while data is already moving.
TEST_F(VsftpdTest, EverySequenceOfCallsOnOneClientResumesTheTlsSession)
{
    const QByteArray big = randomBytes(3 << 20);
    const struct
    {
        const char *name;
        VsftpdServer *server;
        int rounds;
        QString protocol;
        QString otherProtocol;
    } cases[] = {
        {"TLS 1.3", tls13.get(), 100, QStringLiteral("TLSv1.3"), QStringLiteral("TLSv1.2")},
        {"TLS 1.2", tls12.get(), 20, QStringLiteral("TLSv1.2"), QStringLiteral("TLSv1.3")},
    };
    const QString source = local.filePath(QStringLiteral("up.txt"));
    const QString target = local.filePath(QStringLiteral("back.txt"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.server->root() + QStringLiteral("/empty.txt"), QByteArray());
        writeFile(c.server->root() + QStringLiteral("/big.bin"), big);
        FtpClient client(settings(*c.server));
        // Set before each call, so that the handler below can say which call of which round
        // failed.
        QString step;
        try {
            for (int i = 0; i < c.rounds; ++i) {
                // The text differs in each round: round 7 expects "upload 7", so a file left from
                // round 6 cannot pass.
                const QByteArray data = "upload " + QByteArray::number(i);
                writeFile(source, data);
                step = QStringLiteral("upload %1").arg(i);
                client.upload(source, QStringLiteral("up.txt"));
                step = QStringLiteral("listing %1").arg(i);
                // A failed ASSERT leaves the whole test, whereas a NetError is caught below and
                // the next protocol still gets its turn.
                ASSERT_TRUE(client.list().contains(QStringLiteral("up.txt")));
                step = QStringLiteral("download %1").arg(i);
                client.download(QStringLiteral("up.txt"), target);
                ASSERT_EQ(readFile(target), data);
            }
            // Two uploads in a row, then an empty and a large download after an upload.
            step = QStringLiteral("two uploads in a row");
            client.upload(source, QStringLiteral("up.txt"));
            client.upload(source, QStringLiteral("up.txt"));
            step = QStringLiteral("empty download");
            // With an empty file the data connection closes without having carried a byte, which
            // must count as a complete download and empty the target.
            client.download(QStringLiteral("empty.txt"), target);
            EXPECT_EQ(readFile(target), QByteArray());
            step = QStringLiteral("upload before the large download");
            client.upload(source, QStringLiteral("up.txt"));
            step = QStringLiteral("large download");
            client.download(QStringLiteral("big.bin"), target);
            EXPECT_EQ(readFile(target), big);
        } catch (const NetError &e) {
            ADD_FAILURE() << step.toStdString() << ": " << e.what();
        }
        // The log tells what the client cannot: that the server used the intended TLS version and
        // no other, and that it did not complain of a data connection without session reuse.
        // Without the version check, both cases could run on the same protocol unnoticed.
        const QString log = c.server->log();
        EXPECT_TRUE(log.contains(QStringLiteral("SSL version: ") + c.protocol));
        EXPECT_FALSE(log.contains(QStringLiteral("SSL version: ") + c.otherProtocol));
        EXPECT_FALSE(log.contains(QStringLiteral("No SSL session reuse")));
    }
}

} // namespace
