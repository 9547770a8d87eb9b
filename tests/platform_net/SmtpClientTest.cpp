/*
 * Sends mail through the client to SMTP servers running on the loopback address and checks what it
 * reports as well as what the servers stored. The servers and their certificates are set up once
 * for the whole suite; each test takes a fresh settings object, alters what it wants to provoke,
 * and sends. A success is judged by the files in a server's mail folder, a refusal by the NetError
 * thrown. The main mail folder is shared and keeps growing, so tests compare its file count before
 * and after a send. Cases that need Exim are passed over where its program is absent.
 */
#include <gtest/gtest.h>

#include "support/TestSupport.h"

#include "support/TestServers.h"

#include "platform/net/SmtpClient.h"

#include <curl/curl.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>

using namespace platform::net;
using nettest::TestServer;

using testsupport::randomBytes;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

const QString kUser = QStringLiteral("payroll@example.test");
const QString kPassword = QStringLiteral("Mail-Pw-42");
const QString kRefused = QStringLiteral("nobody@example.test"); // the server refuses mail for it

QString sha256(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

class SmtpClientTest : public ::testing::Test
{
protected:
    // Static because GoogleTest builds a new fixture object for every test, while these have to
    // outlive them all.
    static inline std::unique_ptr<QTemporaryDir> dir;
    static inline std::unique_ptr<TestServer> good;          // STARTTLS and AUTH required
    static inline std::unique_ptr<TestServer> wrong;         // the same with a certificate for another name
    static inline std::unique_ptr<nettest::EximServer> exim; // Debian's Exim, refusing kRefused too

    static QString path(const QString &relative) { return dir->filePath(relative); }

    static void SetUpTestSuite()
    {
        // Comes first, since path() dereferences dir and everything below is placed inside that
        // folder.
        dir = std::make_unique<QTemporaryDir>();
        nettest::makeCertificate(dir->path(), QStringLiteral("server"), QStringLiteral("localhost"),
                                 QStringLiteral("DNS:localhost,IP:127.0.0.1"));
        nettest::makeCertificate(dir->path(), QStringLiteral("wrong"), QStringLiteral("wrong.invalid"),
                                 QStringLiteral("DNS:wrong.invalid"));
        const QString script = nettest::serverScript(QStringLiteral("smtp_server.py"));
        const QStringList account{QStringLiteral("--user"), kUser, QStringLiteral("--password"), kPassword};
        // start() does not wait for the process, so the servers come up side by side; the waiting
        // is done at the end of this function.
        good = std::make_unique<TestServer>();
        good->start(script,
                    account + QStringList{QStringLiteral("--maildir"), path(QStringLiteral("mail")),
                                          QStringLiteral("--certfile"), path(QStringLiteral("server.crt")),
                                          QStringLiteral("--keyfile"), path(QStringLiteral("server.key")),
                                          QStringLiteral("--refuse-recipient"), kRefused},
                    path(QStringLiteral("good.log")));
        wrong = std::make_unique<TestServer>();
        wrong->start(script,
                     account + QStringList{QStringLiteral("--maildir"), path(QStringLiteral("wrongmail")),
                                           QStringLiteral("--certfile"), path(QStringLiteral("wrong.crt")),
                                           QStringLiteral("--keyfile"), path(QStringLiteral("wrong.key"))},
                     path(QStringLiteral("wrong.log")));
        // Exim is installed only where no other mail server is (scripts/setup.sh); without it the
        // Exim rows are left out.
        if (QFile::exists(QStringLiteral("/usr/sbin/exim4"))) {
            exim = std::make_unique<nettest::EximServer>();
            exim->start(path(QStringLiteral("exim")), path(QStringLiteral("server.crt")),
                        path(QStringLiteral("server.key")), kUser, kPassword, kRefused);
        }
        // port() is still 0 until this has read the port the kernel picked, so settings() must not
        // be called for a server earlier.
        good->waitUntilReady();
        wrong->waitUntilReady();
    }

    static void TearDownTestSuite()
    {
        // The servers stop before dir goes, because deleting the QTemporaryDir removes the folder
        // holding their logs, keys and mail.
        good.reset();
        wrong.reset();
        exim.reset();
        dir.reset();
    }

    // A working set of values for the given server; tests change single fields of the copy, so a
    // failure can be put down to that change.
    static SmtpSettings settings(const TestServer &server)
    {
        SmtpSettings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = server.port();
        s.user = kUser;
        s.password = kPassword;
        s.sender = kUser;
        // The server's certificate is self-signed, so the certificate itself serves as the CA that
        // vouches for it.
        s.caFile = path(QStringLiteral("server.crt"));
        s.connectTimeoutSeconds = 5;
        s.timeoutSeconds = 10;
        return s;
    }

    // Counts the stored messages by their .eml files, leaving out the .json files beside them. A
    // folder that does not exist yet counts as 0.
    static int saved(const QString &maildir)
    {
        return int(QDir(path(maildir)).entryList({QStringLiteral("*.eml")}, QDir::Files).size());
    }

    static MailMessage testMail()
    {
        MailMessage m;
        m.to = {QStringLiteral("support@example.test")};
        m.subject = QStringLiteral("Test Email from Korvel Lone");
        m.body = QStringLiteral("This is a Test Email sent from Korvel Lone");
        return m;
    }

    // Made anew for each test and deleted with it, so attachment files of one test are not seen by
    // another.
    QTemporaryDir local;
};

TEST_F(SmtpClientTest, MailWithTwoAttachmentsArrivesWhole)
{
    // Random data of this length holds practically every byte value, including NUL, CR and LF, so
    // an encoding that damages binary content changes the digest compared below.
    const QByteArray pdf = QByteArray("%PDF-1.4\n") + randomBytes(200000);
    const QByteArray zip = QByteArray("PK\x03\x04", 4) + randomBytes(120000);
    const QString pdfPath = local.filePath(QStringLiteral("Payslip 2023-03 Nommer 7.pdf"));
    const QString zipPath = local.filePath(QStringLiteral("PAYROLL1.ZIP"));
    writeFile(pdfPath, pdf);
    writeFile(zipPath, zip);

    MailMessage m;
    m.to = {QStringLiteral("support@example.test"), QStringLiteral("uif@example.test")};
    // The dash and the ä are outside ASCII, so the subject survives only if the header is encoded
    // and decoded properly.
    m.subject = QStringLiteral("Salarisstrokie – Maart 2023 (Wägwoord nie ingesluit nie)");
    // A line holding a single dot ends the message in SMTP unless the sender doubles it; without
    // that the last two lines would be lost.
    m.body = QStringLiteral("Jan Smit : backup attached\n.\nline after a lone dot\nR1 234,56 €");
    m.attachments = {pdfPath, zipPath};

    const int before = saved(QStringLiteral("mail"));
    const QString reply = SmtpClient(settings(*good)).send(m);
    EXPECT_TRUE(reply.startsWith(QStringLiteral("250"))) << reply.toStdString();
    // An ASSERT, because the checks below read files whose names are derived from this count.
    ASSERT_EQ(saved(QStringLiteral("mail")), before + 1);

    // The server numbers its files from 1, padded to four digits: with before = 0 the base is
    // mail/0001, to which .json and .eml are added.
    const QString base = path(QStringLiteral("mail/%1").arg(before + 1, 4, 10, QLatin1Char('0')));
    const QJsonObject meta = QJsonDocument::fromJson(readFile(base + QStringLiteral(".json"))).object();
    EXPECT_EQ(meta[QStringLiteral("mail_from")].toString(), kUser);
    // These are the recipients given in the SMTP dialogue, not those in the message header, and
    // their order counts.
    EXPECT_EQ(meta[QStringLiteral("rcpt_tos")].toArray(),
              (QJsonArray{QStringLiteral("support@example.test"), QStringLiteral("uif@example.test")}));
    EXPECT_EQ(meta[QStringLiteral("auth")].toObject()[QStringLiteral("login")].toString(), kUser);
    const QString protocol = meta[QStringLiteral("tls")].toArray().at(1).toString();
    EXPECT_TRUE(protocol == QStringLiteral("TLSv1.2") || protocol == QStringLiteral("TLSv1.3"))
        << protocol.toStdString();

    const QJsonObject message = meta[QStringLiteral("message")].toObject();
    EXPECT_EQ(message[QStringLiteral("subject")].toString(), m.subject);
    EXPECT_EQ(message[QStringLiteral("from")].toString(), kUser);
    EXPECT_EQ(message[QStringLiteral("defects")].toArray(), QJsonArray());
    QString body = message[QStringLiteral("body")].toString();
    // Mail lines travel with CRLF endings. Turning them back, and trimming the line end after the
    // body, makes the text comparable with m.body.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(body.trimmed(), m.body);

    const QJsonArray attachments = message[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(attachments.size(), 2);
    // In the order of m.attachments, as the loop compares by index. The upper-case .ZIP extension
    // must still give application/zip.
    const struct
    {
        QString name;
        QString type;
        QByteArray data;
    } expected[] = {
        {QStringLiteral("Payslip 2023-03 Nommer 7.pdf"), QStringLiteral("application/pdf"), pdf},
        {QStringLiteral("PAYROLL1.ZIP"), QStringLiteral("application/zip"), zip},
    };
    for (int i = 0; i < 2; ++i) {
        const QJsonObject a = attachments.at(i).toObject();
        EXPECT_EQ(a[QStringLiteral("filename")].toString(), expected[i].name);
        EXPECT_EQ(a[QStringLiteral("content_type")].toString(), expected[i].type);
        EXPECT_EQ(a[QStringLiteral("size")].toInt(), expected[i].data.size());
        EXPECT_EQ(a[QStringLiteral("sha256")].toString(), sha256(expected[i].data));
    }

    // The leading line break in both searches makes sure that a header line starts there, not that
    // the word merely occurs in some text.
    const QByteArray raw = readFile(base + QStringLiteral(".eml"));
    EXPECT_TRUE(raw.contains("\r\nDate: ")) << raw.left(600).toStdString();
    EXPECT_TRUE(raw.contains("\r\nMessage-ID: <")) << raw.left(600).toStdString();
}

TEST_F(SmtpClientTest, RefusedLogInReportsTheServersText)
{
    SmtpSettings s = settings(*good);
    s.password = QStringLiteral("Not-The-Pw");
    const int before = saved(QStringLiteral("mail"));
    try {
        SmtpClient(s).send(testMail());
        FAIL() << "a wrong password was accepted";
    } catch (const NetError &e) {
        EXPECT_EQ(e.curlCode(), CURLE_LOGIN_DENIED);
        EXPECT_TRUE(e.serverReply().startsWith(QStringLiteral("535"))) << e.serverReply().toStdString();
        EXPECT_NE(std::string(e.what()).find("535"), std::string::npos) << e.what();
        // The error text may quote the server but must not contain the password that was tried.
        EXPECT_EQ(std::string(e.what()).find("Not-The-Pw"), std::string::npos) << e.what();
    }
    EXPECT_EQ(saved(QStringLiteral("mail")), before);
}

TEST_F(SmtpClientTest, RefusalQuotesTheServersReplyToTheCommandThatFailed)
{
    // libcurl sends QUIT after the failure; the "221" reply to it must not stand in for the refusal.
    MailMessage refusedRecipient = testMail();
    // The first address is acceptable and only the second is refused. The unchanged count at the
    // end shows that the mail is then not delivered to the first one either.
    refusedRecipient.to = {QStringLiteral("support@example.test"), kRefused};
    SmtpSettings noLogIn = settings(*good);
    // With no user the client is expected not to log in, so the server turns it away at MAIL.
    noLogIn.user.clear();
    SmtpSettings atExim = settings(*good);
    // Exim uses the same certificate and account, so only the port differs. The 0 is merely a
    // filler when Exim is absent, as the rows using it are then skipped.
    atExim.port = exim ? exim->port() : 0;
    SmtpSettings eximNoLogIn = atExim;
    eximNoLogIn.user.clear();
    const struct
    {
        const char *name;
        SmtpSettings settings;
        MailMessage message;
        const char *cause;
        QString reply;
    } cases[] = {
        {"refused recipient", settings(*good), refusedRecipient, "RCPT failed: 550",
         QStringLiteral("550 5.1.1 <nobody@example.test>: Recipient address rejected")},
        {"send without log-in", noLogIn, testMail(), "MAIL failed: 530",
         QStringLiteral("530 5.7.0 Authentication required")},
        {"refused recipient, Exim", atExim, refusedRecipient, "RCPT failed: 550",
         QStringLiteral("550 5.1.1 <nobody@example.test>: Recipient address rejected")},
        {"send without log-in, Exim", eximNoLogIn, testMail(), "MAIL failed: 550",
         QStringLiteral("550 5.7.0 Authentication required")},
    };
    const int before = saved(QStringLiteral("mail"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Exim rows are recognised by their name alone, so a new one must end in "Exim" too.
        if (!exim && QByteArray(c.name).endsWith("Exim"))
            continue;
        try {
            SmtpClient(c.settings).send(c.message);
            FAIL() << "the mail was sent";
        } catch (const NetError &e) {
            const QString text = QString::fromStdString(e.what());
            EXPECT_TRUE(text.endsWith(QLatin1String(c.cause) + QStringLiteral("; server said: ") + c.reply))
                << e.what();
            EXPECT_EQ(e.serverReply(), c.reply);
            // The code is the first three characters of the reply, so "530 5.7.0 Authentication
            // required" gives 530.
            EXPECT_EQ(e.responseCode(), c.reply.left(3).toLong());
        }
    }
    EXPECT_EQ(saved(QStringLiteral("mail")), before);
}

TEST_F(SmtpClientTest, ServerWhoseCertificateDoesNotMatchIsRefused)
{
    SmtpSettings s = settings(*wrong);
    s.caFile = path(QStringLiteral("wrong.crt")); // trusted, but issued for wrong.invalid
    try {
        SmtpClient(s).send(testMail());
        FAIL() << "a certificate for another host was accepted";
    } catch (const NetError &e) {
        // The certificate is trusted here, which leaves the host name as the reason for the
        // failure.
        EXPECT_EQ(e.curlCode(), CURLE_PEER_FAILED_VERIFICATION) << e.what();
    }
    s.caFile.clear(); // the system's store does not know the self-signed certificate
    EXPECT_THROW(SmtpClient(s).send(testMail()), NetError);
    // The reverse case: this certificate fits the host, so the missing trust is what must cause
    // the refusal.
    s = settings(*good);
    s.caFile.clear();
    EXPECT_THROW(SmtpClient(s).send(testMail()), NetError);
    // An absolute 0 works here because no test expects a mail to get through to this server.
    EXPECT_EQ(saved(QStringLiteral("wrongmail")), 0);
}

TEST_F(SmtpClientTest, UnusableMessagesAreRefusedBeforeConnecting)
{
    const int before = saved(QStringLiteral("mail"));
    MailMessage missing = testMail();
    // No file of this name is written to the test's own folder, so the attachment cannot be read.
    missing.attachments = {local.filePath(QStringLiteral("PAYROLL9.ZIP"))};
    MailMessage injected = testMail();
    // Put into the header unchecked, the line break would end the subject and start a Bcc header
    // of its own.
    injected.subject = QStringLiteral("Hello\r\nBcc: someone@example.test");
    MailMessage badRecipient = testMail();
    // Here the ">" would close the address and the line break would begin a second RCPT command.
    badRecipient.to = {QStringLiteral("a@example.test>\r\nRCPT TO:<b@example.test")};
    MailMessage noRecipient = testMail();
    noRecipient.to.clear();
    // The settings are the working ones, so the message alone can be the reason for each refusal.
    for (const MailMessage &m : {missing, injected, badRecipient, noRecipient})
        EXPECT_THROW(SmtpClient(settings(*good)).send(m), NetError) << m.subject.toStdString();

    SmtpSettings badPort = settings(*good);
    badPort.port = 0;
    EXPECT_THROW(SmtpClient(badPort).send(testMail()), NetError);
    EXPECT_EQ(saved(QStringLiteral("mail")), before);

    // The plain test mail goes through.
    EXPECT_NO_THROW(SmtpClient(settings(*good)).send(testMail()));
    // Exactly one more file: the refused messages left nothing behind, and the same server still
    // takes a proper one.
    EXPECT_EQ(saved(QStringLiteral("mail")), before + 1);
}

} // namespace
