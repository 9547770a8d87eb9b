/*
 * Drives the custom mail fields of the company setup dialog against a real local SMTP server, then
 * checks both the message the user sees and the mail the server wrote to disk. One server and one
 * temporary directory serve the whole suite, so a test counts the mails already there and judges
 * the difference. A test opens the dialog, presses the test button and reads the transcript in ui,
 * while the server's JSON files tell who logged in and what arrived. The certificate has to exist
 * before the server starts, and its path has to be in the settings before a dialog sends.
 */
#include "CompanySetupFixture.h"

#include "support/TestServers.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The server is started with this pair as its login and the tests type the same pair into the
// dialog. The ini text in the last test spells the user name out again, so a change here has to be
// made there too.
const QString kAddress = QStringLiteral("loon@plaas.example");
const QString kPassword = QStringLiteral("Pos-Wagw-7");

// The aiosmtpd server of the net tests: STARTTLS and AUTH required, its certificate for
// localhost and 127.0.0.1 trusted through [Mail] CAFile.
class TestMailTest : public CompanySetupTest
{
protected:
    // Static because SetUpTestSuite runs once, before a test object exists. Both pointers are null
    // until then, so path() may not be called earlier.
    static inline std::unique_ptr<QTemporaryDir> dir;
    static inline std::unique_ptr<nettest::TestServer> server;

    static QString path(const QString &relative) { return dir->filePath(relative); }

    static void SetUpTestSuite()
    {
        dir = std::make_unique<QTemporaryDir>();
        // The base name "server" is what the server.crt and server.key paths further down rely on.
        nettest::makeCertificate(dir->path(), QStringLiteral("server"), QStringLiteral("localhost"),
                                 QStringLiteral("DNS:localhost,IP:127.0.0.1"));
        server = std::make_unique<nettest::TestServer>();
        server->start(nettest::serverScript(QStringLiteral("smtp_server.py")),
                      {QStringLiteral("--user"), kAddress, QStringLiteral("--password"), kPassword,
                       QStringLiteral("--maildir"), path(QStringLiteral("mail")),
                       QStringLiteral("--certfile"), path(QStringLiteral("server.crt")),
                       QStringLiteral("--keyfile"), path(QStringLiteral("server.key"))},
                      path(QStringLiteral("server.log")));
        // Without this wait the first test could press the button before the server listens and
        // see a failure message.
        server->waitUntilReady();
    }

    static void TearDownTestSuite()
    {
        // The server goes first, because its mail, log and key files lie in the directory that is
        // removed next.
        server.reset();
        dir.reset();
    }

    void SetUp() override
    {
        // The certificate the server presents is itself named as the CA file, which lets the
        // dialog's TLS check accept it.
        writeInstallationSetting(text("Mail"), text("CAFile"), path(QStringLiteral("server.crt")));
    }

    static int received()
    {
        // Before the first mail the directory may not exist yet; entryList then gives an empty
        // list and the count is 0.
        return int(
            QDir(path(QStringLiteral("mail"))).entryList({QStringLiteral("*.eml")}, QDir::Files).size());
    }

    static QJsonObject message(int number)
    {
        // The number is padded to four digits, so 7 reads mail/0007.json. Content that is not JSON
        // gives an empty object, and the caller's comparisons then fail on empty values.
        return QJsonDocument::fromJson(
                   testsupport::readFile(
                       path(QStringLiteral("mail/%1.json").arg(number, 4, 10, QLatin1Char('0')))))
            .object();
    }

    // Sets all the custom fields on each call, so a case in a loop inherits nothing from the one
    // before. The port is text so that a test can enter something that is no number.
    static void fillCustom(TTabbedOpstelDlg &dialog, const QString &port, const QString &password)
    {
        dialog.CustomServer->setText(text("localhost"));
        dialog.CustomPort->setText(port);
        dialog.CustomTlsBox->setCurrentIndex(0);
        dialog.CustomEmail->setText(kAddress);
        dialog.CustomPassword->setText(password);
    }
};

TEST_F(TestMailTest, TheCustomTestMailGoesFromTheFieldsToTheAddressItself)
{
    auto dialog = openDialog();
    fillCustom(*dialog, QString::number(server->port()), kPassword);
    // Taken before the click, since mails of other tests may lie in the same directory.
    const int before = received();
    dialog->CustomTestBtn->click();
    EXPECT_EQ(ui.lines(), QStringList{text("message: Sent Test Email.")});
    // Asserted rather than expected: without the new mail, message(before + 1) would have no file
    // to read.
    ASSERT_EQ(received(), before + 1);

    const QJsonObject meta = message(before + 1);
    EXPECT_EQ(meta[text("mail_from")].toString(), kAddress);
    // Comparing the whole array also rules out a second recipient.
    EXPECT_EQ(meta[text("rcpt_tos")].toArray(), QJsonArray{kAddress});
    EXPECT_EQ(meta[text("auth")].toObject()[text("login")].toString(), kAddress);
    const QJsonObject mail = meta[text("message")].toObject();
    EXPECT_EQ(mail[text("from")].toString(), kAddress);
    EXPECT_EQ(mail[text("to")].toString(), kAddress);
    EXPECT_EQ(mail[text("subject")].toString(), text("Test Email from Korvel Lone"));
    QString body = mail[text("body")].toString();
    // Mail travels with CRLF line ends and may gain a final one. One closing newline is dropped,
    // so a body ending in two would still fail.
    body.replace(text("\r\n"), text("\n"));
    if (body.endsWith(QLatin1Char('\n')))
        body.chop(1);
    EXPECT_EQ(body, text("This is a Test Email sent from Korvel Lone"));
    // Nothing is stored by a test mail.
    EXPECT_FALSE(QFile::exists(programFile(text("CoustomEmail.ini"))));
    EXPECT_FALSE(QFile::exists(programFile(text("Method.ini"))));
    dialog->done(QDialog::Rejected);
}

TEST_F(TestMailTest, EveryFailureSaysDidntSend)
{
    // A second server that is started and then stopped gives a port that did work a moment ago.
    // Its own mail directory keeps it out of the count made by received().
    nettest::TestServer stopped;
    stopped.start(nettest::serverScript(QStringLiteral("smtp_server.py")),
                  {QStringLiteral("--user"), kAddress, QStringLiteral("--password"), kPassword,
                   QStringLiteral("--maildir"), path(QStringLiteral("stopped")), QStringLiteral("--certfile"),
                   path(QStringLiteral("server.crt")), QStringLiteral("--keyfile"),
                   path(QStringLiteral("server.key"))},
                  path(QStringLiteral("stopped.log")));
    stopped.waitUntilReady();
    // Read while the server still runs, then kept as text for the case table.
    const QString stoppedPort = QString::number(stopped.port());
    stopped.stop();

    const QString port = QString::number(server->port());
    // The first case reaches the running server with a bad password and the second finds nothing
    // listening. The others fail on the port text: not a number, empty, one above the highest port
    // 65535, and negative.
    const struct
    {
        const char *what;
        QString port;
        QString password;
    } cases[] = {
        {"wrong password", port, text("wrong")},  {"stopped server", stoppedPort, kPassword},
        {"port abc", text("abc"), kPassword},     {"empty port", QString(), kPassword},
        {"port 65536", text("65536"), kPassword}, {"port -1", text("-1"), kPassword},
    };
    auto dialog = openDialog();
    const int before = received();
    for (const auto &c : cases) {
        // The transcript is compared as a whole, so the line of the previous case has to go first.
        ui.clearTranscript();
        fillCustom(*dialog, c.port, c.password);
        dialog->CustomTestBtn->click();
        EXPECT_EQ(ui.lines(), QStringList{text("message: Didnt send.")}) << c.what;
    }
    EXPECT_EQ(received(), before);
    dialog->done(QDialog::Rejected);
}

TEST_F(TestMailTest, AClearPasswordOfAnEarlierVersionLogsInAndIsThenStoredProtected)
{
    // Written before the dialog opens, so that the dialog loads it. Nothing is typed in this test,
    // and a successful login therefore proves the clear password was read from the file.
    writeProgramFile(text("CoustomEmail.ini"),
                     "[Email]\r\nServer=localhost\r\nPort=" + QByteArray::number(server->port()) +
                         "\r\nMethod=0\r\nUsername=loon@plaas.example\r\nPassword=" + kPassword.toLatin1() +
                         "\r\n");
    auto dialog = openDialog();
    const int before = received();
    dialog->CustomTestBtn->click();
    EXPECT_EQ(ui.lines(), QStringList{text("message: Sent Test Email.")});
    ASSERT_EQ(received(), before + 1);
    EXPECT_EQ(message(before + 1)[text("auth")].toObject()[text("login")].toString(),
              kAddress); // its password taken
    dialog->done(QDialog::Rejected);
    const QByteArray stored = programBytes(text("CoustomEmail.ini"));
    // Two checks are needed: this one shows the new form was written, the next that the clear text
    // is left nowhere in the file.
    EXPECT_TRUE(stored.contains("Password=$aesgcm$1$"));
    EXPECT_FALSE(stored.contains(kPassword.toLatin1()));
}

} // namespace
