/*
 * Exercises mailing a UIF file from the declaration page, end to end against local SMTP servers.
 * The suite starts two servers once and shares them; every test gets fresh payroll data and INI
 * values from SetUp, writes mail settings with useAccount and presses the button through send. The
 * outcome is then read from three places: the dialog's transcript, the servers' mail folders and
 * the settings in VERWERK.INI. Mail folders keep their contents from test to test, so counts are
 * compared with one taken just before sending and are not expected to start at zero.
 */
#include "ReturnsFixture.h"

#include "returns/logic/UifMail.h"

#include "support/TestServers.h"

#include "data/logic/MailSettings.h"
#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

const QString kAccount = QStringLiteral("loon@plaas.example");
const QString kPassword = QStringLiteral("Wvf-Wagw-82");
const QString kFund = QStringLiteral("uif@fonds.example");
const QString kCopy = QStringLiteral("afskrif@plaas.example");
// Follows from the employer number that SetUp stores: "U 1234-5678" reduced to its digits gives
// 12345678, and the suffix 001 becomes the extension. Change either one and the dialog looks for
// another file.
const QString kFileName = QStringLiteral("12345678.001");

// Latin-1 maps each byte to one character, so this suits plain ASCII literals only; a UTF-8 "ê"
// would come out as two characters.
QString text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

// The aiosmtpd server of the net tests: STARTTLS and AUTH required, its certificate trusted
// through [Mail] CAFile; a second one with a certificate for another host.
class UifMail : public ReturnsFixture
{
protected:
    static inline std::unique_ptr<QTemporaryDir> dir;
    // Static because the servers live as long as the suite, not a single test.
    static inline std::unique_ptr<nettest::TestServer> server, otherHost;

    static QString path(const QString &relative) { return dir->filePath(relative); }

    static void SetUpTestSuite()
    {
        dir = std::make_unique<QTemporaryDir>();
        nettest::makeCertificate(dir->path(), text("server"), text("localhost"),
                                 text("DNS:localhost,IP:127.0.0.1"));
        // The client connects to "localhost", which this certificate does not name, so a
        // connection to the second server has to fail on the host name check.
        nettest::makeCertificate(dir->path(), text("other"), text("other.invalid"),
                                 text("DNS:other.invalid"));
        // Both certificates trusted: only the host name tells them apart.
        QFile trusted(path(text("trusted.pem")));
        ASSERT_TRUE(trusted.open(QIODevice::WriteOnly));
        trusted.write(testsupport::readFile(path(text("server.crt"))) +
                      testsupport::readFile(path(text("other.crt"))));
        trusted.close();
        const QString script = nettest::serverScript(text("smtp_server.py"));
        // The name selects all of a server's files: "other" gives other.crt, other.key, other-mail
        // and other.log. It must therefore match a name passed to makeCertificate above. Both
        // servers accept the same account, so a login cannot be what sets them apart.
        const auto start = [&](std::unique_ptr<nettest::TestServer> &s, const char *name) {
            const QString n = text(name);
            s = std::make_unique<nettest::TestServer>();
            s->start(script,
                     {text("--user"), kAccount, text("--password"), kPassword, text("--maildir"),
                      path(n + text("-mail")), text("--certfile"), path(n + text(".crt")), text("--keyfile"),
                      path(n + text(".key"))},
                     path(n + text(".log")));
        };
        start(server, "server");
        start(otherHost, "other");
        // Waiting comes after both starts, so the two servers can come up side by side.
        server->waitUntilReady();
        otherHost->waitUntilReady();
    }

    static void TearDownTestSuite()
    {
        // The servers go before the directory, because their certificates, log and mail folders
        // lie in it.
        server.reset();
        otherHost.reset();
        dir.reset();
    }

    void SetUp() override
    {
        ReturnsFixture::SetUp();
        // Pins the dialog's date to 10 February 2026, which makes 202601 the month just ended
        // whenever the tests run.
        TTabbedJoernaalDlg::today = [] { return QDate(2026, 2, 10); };
        setFirst(QStringLiteral("FIRMA.DB"), {{QStringLiteral("WVFNommer"), QStringLiteral("U 1234-5678")}});
        testsupport::writeFile(payrollFile(kFileName), "\"UICR\",\"U2\"\r\n\"UIEM\"\r\n");
        installation().writeString(text("Mail"), text("CAFile"), path(text("trusted.pem")));
        installation().writeString(text("Mail"), text("UIFAddress"), kCopy);
        // A starting value that differs from the 202601 that send picks, so a test can tell
        // whether the month was recorded.
        settings().writeString(text("WVF TEKSLEER"), text("VORIGEMAAND"), text("202512"));
    }

    platform::ini::IniFile installation() const
    {
        return platform::ini::IniFile(platform::core::joinPath(open->home(), text("KorvelLone.ini")));
    }
    platform::ini::IniFile settings() const
    {
        return platform::ini::IniFile(payrollFile(text("VERWERK.INI")));
    }
    QString payrollFile(const QString &name) const { return platform::core::joinPath(folder(), name); }
    QString programFile(const QString &name) const { return platform::core::joinPath(open->home(), name); }

    // Rewrites the mail settings in the program folder on each call, which also brings back files
    // that an earlier loop round deleted. The port comes from the running server, and the default
    // recipient is a comma-separated list of two addresses.
    void useAccount(int method, const QString &password, const nettest::TestServer &to,
                    const QString &uif = kFund + QStringLiteral(", ") + kCopy) const
    {
        data::MailSettings s;
        s.method = method;
        s.customServer = text("localhost");
        s.customPort = QString::number(to.port());
        s.customTls = 2;
        s.customUser = kAccount;
        s.customPassword = password;
        s.uifAddress = uif;
        data::writeMailSettings(open->home(), s);
    }

    // Counts the .eml files in the named server's mail folder, one for each accepted message.
    static int received(const char *server = "server")
    {
        return int(QDir(path(text(server) + text("-mail"))).entryList({text("*.eml")}, QDir::Files).size());
    }

    // Reads the server's JSON record of a message, numbered from 1 and padded to four digits:
    // message(1) opens server-mail/0001.json. The number of the newest message is thus received()
    // after the sending.
    static QJsonObject message(int number)
    {
        return QJsonDocument::fromJson(
                   testsupport::readFile(
                       path(QStringLiteral("server-mail/%1.json").arg(number, 4, 10, QLatin1Char('0')))))
            .object();
    }

    // "Send E-Mail" on the declaration page for January 2026 and the suffix.
    void send(const QString &suffix = QStringLiteral("001")) const
    {
        auto dialog = showDialog(6);
        dialog->ComboBox1->setCurrentIndex(dialog->ComboBox1->findText(text("202601")));
        dialog->ComboBox2->setCurrentText(suffix);
        // Overwritten once the dialog is open, so that a later "001" can only come from the button
        // press.
        settings().writeString(text("WVF TEKSLEER"), text("AGTERVOEGSEL"), text("000"));
        // Drops whatever opening the dialog reported, leaving only the lines caused by the click.
        ui->clearTranscript();
        dialog->BitBtn5->click();
    }

    QString setting(const char *key) const { return settings().readString(text("WVF TEKSLEER"), text(key)); }
};

} // namespace

TEST_F(UifMail, SendsTheDeclarationToTheFund)
{
    useAccount(data::MailMethodCustom, kPassword, *server);
    const int before = received();
    send();
    EXPECT_EQ(ui->lines(), QStringList{"message: Sent"});
    ASSERT_EQ(received(), before + 1);
    const QJsonObject meta = message(before + 1);
    // The single comma-separated setting must reach the server as two separate envelope
    // recipients.
    EXPECT_EQ(meta[text("rcpt_tos")].toArray(), (QJsonArray{kFund, kCopy}));
    EXPECT_EQ(meta[text("mail_from")].toString(), kAccount);
    EXPECT_EQ(meta[text("auth")].toObject()[text("login")].toString(), kAccount);
    const QJsonObject mail = meta[text("message")].toObject();
    EXPECT_EQ(mail[text("from")].toString(), kAccount);
    EXPECT_EQ(mail[text("subject")].toString(), text("Declarations"));
    EXPECT_EQ(mail[text("body")].toString().trimmed(), text("Please find UIF file attached"));
    const QJsonArray attachments = mail[text("attachments")].toArray();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments[0].toObject()[text("filename")].toString(), kFileName);
    // Comparing hashes shows that the attachment arrived byte for byte, including the CRLF line
    // ends written in SetUp.
    EXPECT_EQ(attachments[0].toObject()[text("sha256")].toString(),
              QString::fromLatin1(QCryptographicHash::hash(testsupport::readFile(payrollFile(kFileName)),
                                                           QCryptographicHash::Sha256)
                                      .toHex()));
    EXPECT_EQ(setting("AGTERVOEGSEL"), text("001"));
    EXPECT_EQ(setting("VORIGEMAAND"), text("202601"));
}

TEST_F(UifMail, WithoutAUifRecipientTheInstallationsAddress)
{
    useAccount(data::MailMethodCustom, kPassword, *server);
    // With the fund's own entry gone, the address falls back to UIFAddress in KorvelLone.ini,
    // which SetUp set to kCopy.
    platform::ini::IniFile(programFile(data::MailRecipientsFile)).eraseKey(text("Email"), text("UIF"));
    const int before = received();
    send();
    EXPECT_EQ(ui->lines(), QStringList{"message: Sent"});
    ASSERT_EQ(received(), before + 1);
    EXPECT_EQ(message(before + 1)[text("rcpt_tos")].toArray(), QJsonArray{kCopy});
}

TEST_F(UifMail, FailuresSendNothingAndKeepThePreviousReturn)
{
    // Each row breaks one thing only. An empty password means the correct one, so the later rows
    // fail for their own reason and not at the login.
    const struct
    {
        const char *what;
        const char *password;
        bool otherHostServer;
        bool noServerSettings;
        bool noFile;
    } cases[] = {
        {"wrong password", "verkeerd", false, false, false},
        {"no CoustomEmail.ini", "", false, true, false},
        {"the file missing", "", false, false, true},
        {"a certificate for another host", "", true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        useAccount(data::MailMethodCustom, *c.password ? text(c.password) : kPassword,
                   c.otherHostServer ? *otherHost : *server);
        if (c.noServerSettings) {
            ASSERT_TRUE(QFile::remove(programFile(data::CustomMailFile)));
        }
        if (c.noFile) {
            ASSERT_TRUE(QFile::remove(payrollFile(kFileName)));
        }
        // Both mailboxes are watched, since the last row talks to the other server and a delivery
        // there would not show in the first count.
        const int before = received(), beforeOther = received("other");
        send();
        EXPECT_EQ(ui->lines(), QStringList{"message: Didnt send."});
        EXPECT_EQ(received(), before);
        EXPECT_EQ(received("other"), beforeOther);
        EXPECT_EQ(setting("VORIGEMAAND"), text("202512"));
        // The suffix is kept even though sending failed; only the month waits for success.
        EXPECT_EQ(setting("AGTERVOEGSEL"), text("001"));
        // The dialog shows the same short message for every failure, so the function is called
        // directly to check that it gives a reason and that the reason does not reveal the
        // password.
        const returns::UifMailResult result = returns::emailUifFile(open->home(), payrollFile(kFileName));
        EXPECT_EQ(result.outcome, returns::UifMailOutcome::NotSent);
        EXPECT_FALSE(result.reason.isEmpty());
        EXPECT_FALSE(result.reason.contains(kPassword)) << result.reason.toStdString();
        // Puts the file back for the next row, which would otherwise fail for want of a file and
        // never test the certificate.
        if (c.noFile)
            testsupport::writeFile(payrollFile(kFileName), "\"UICR\"\r\n");
    }
}

TEST_F(UifMail, WithoutAMethodNothingIsSent)
{
    // The first round deletes the method file; useAccount writes it again for the second, which
    // tests a stored method of 2.
    for (const bool noMethodFile : {true, false}) {
        SCOPED_TRACE(noMethodFile ? "no Method.ini" : "Method 2");
        useAccount(2, kPassword, *server);
        if (noMethodFile) {
            ASSERT_TRUE(QFile::remove(programFile(data::MailMethodFile)));
        }
        const int before = received();
        send();
        EXPECT_EQ(ui->lines(), QStringList{"message: Please select an email Method in Company Information,"});
        EXPECT_EQ(received(), before);
        EXPECT_EQ(setting("VORIGEMAAND"), text("202512"));
        EXPECT_EQ(setting("AGTERVOEGSEL"), text("001"));
    }
}

TEST_F(UifMail, OnlyAFileOfThePayrollFolderIsAttached)
{
    useAccount(data::MailMethodCustom, kPassword, *server);
    testsupport::writeFile(platform::core::joinPath(open->home(), kFileName), "\"UICR\"\r\n");
    const int before = received();
    send(text("/../../001"));
    // The slashes make the suffix unfit for a file name, so the dialog reports an error and does
    // not try to send. fromUtf8 is needed here for the "ê".
    EXPECT_EQ(ui->lines(),
              QStringList{QString::fromUtf8("error: Die agtervoegsel \"/../../001\" kan nie 'n WVF "
                                            "lêer benoem nie: gebruik net letters en syfers.")});
    EXPECT_EQ(received(), before);
    EXPECT_EQ(setting("VORIGEMAAND"), text("202512"));
}
