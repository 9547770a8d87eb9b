/*
 * Sends a support mail from the backup wizard to a real SMTP server on this machine and checks
 * what arrived. The server and its folder are shared by the whole suite, while each test gets its
 * own installation and wizard. A test stores the mail settings with useAccount(), walks to the
 * mail page with toMailPage() and then clicks on. As received mail piles up over the tests, they
 * compare received() with its value before the click and do not expect fixed totals.
 */
#include "WizardFixture.h"

#include "data/logic/MailSettings.h"
#include "platform/ini/IniFile.h"
#include "support/TestServers.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace wizardtest;
using platform::ui::Answer;

namespace {

const QString kAccount = QStringLiteral("loon@plaas.example");
const QString kPassword = QStringLiteral("Pos-Wagw-7");
const QString kSupport = QStringLiteral("hulp@korvel.example");

// The aiosmtpd server of the net tests: STARTTLS and AUTH required, its certificate trusted
// through [Mail] CAFile.
class SupportMailTest : public ::testing::Test
{
protected:
    // Holds the certificate, the log and the received mail, so it must outlive the server.
    static inline std::unique_ptr<QTemporaryDir> dir;
    static inline std::unique_ptr<nettest::TestServer> server;

    Installation inst;
    platform::ui::ScriptedUi ui;

    static QString path(const QString &relative) { return dir->filePath(relative); }

    static void SetUpTestSuite()
    {
        dir = std::make_unique<QTemporaryDir>();
        // The certificate is made out to localhost, the same name useAccount() gives as the
        // server; another name there would not match it.
        nettest::makeCertificate(dir->path(), text("server"), text("localhost"),
                                 text("DNS:localhost,IP:127.0.0.1"));
        server = std::make_unique<nettest::TestServer>();
        server->start(nettest::serverScript(text("smtp_server.py")),
                      {text("--user"), kAccount, text("--password"), kPassword, text("--maildir"),
                       path(text("mail")), text("--certfile"), path(text("server.crt")), text("--keyfile"),
                       path(text("server.key"))},
                      path(text("server.log")));
        server->waitUntilReady();
    }

    static void TearDownTestSuite()
    {
        // The server goes first, as its files lie in the folder removed next.
        server.reset();
        dir.reset();
    }

    void SetUp() override
    {
        inst.addPayroll(text("PAY1"), text("Plaas Een"));
        inst.addPayroll(text("PAY2"), text("Plaas Twee"));
        // Written for each test, because each has a new program folder.
        platform::ini::IniFile(inst.program + text("/KorvelLone.ini"))
            .writeString(text("Mail"), text("CAFile"), path(text("server.crt")));
    }

    // Stores a custom account for the running server. The method and password are open to the
    // caller, so that a test can spoil one and leave the rest valid.
    void useAccount(int method, const QString &password) const
    {
        data::MailSettings s;
        s.method = method;
        s.customServer = text("localhost");
        s.customPort = QString::number(server->port());
        s.customUser = kAccount;
        s.customPassword = password;
        s.supportAddress = kSupport;
        data::writeMailSettings(inst.program, s);
    }

    static int received()
    {
        return int(QDir(path(text("mail"))).entryList({text("*.eml")}, QDir::Files).size());
    }

    static QJsonObject message(int number)
    {
        // Numbers are padded to four digits: message 3 is read from mail/0003.json. A missing or
        // broken file gives an empty object, which then fails the caller's checks.
        return QJsonDocument::fromJson(
                   testsupport::readFile(
                       path(QStringLiteral("mail/%1.json").arg(number, 4, 10, QLatin1Char('0')))))
            .object();
    }

    // Backs up PAY1 and PAY2 to the program folder and answers Yes to forwarding them.
    void toMailPage(TBackupForm &w)
    {
        w.show();
        toBackupPage(w, {text("PAY1"), text("PAY2")}, false);
        // The answer is queued before the click, because the click itself asks the question.
        ui.answer(Answer::Yes);
        w.VoortButton->click();
        ASSERT_EQ(w.NB->currentWidget(), w.StuurEpos);
        w.Edit1->setText(text("Jan"));
        w.Memo1->setPlainText(text("Printer problem"));
        // Drops what the backup said, so the tests see only the lines of the mail page.
        ui.clearTranscript();
    }
};

} // namespace

TEST_F(SupportMailTest, SendsThisRunsArchiveOfTheLastPayroll)
{
    useAccount(data::MailMethodCustom, kPassword);
    // An archive of an earlier run lies beside the new one; the name and hash checks below make
    // sure it is not the one sent.
    testsupport::writeFile(inst.program + text("/PAY2_1.ZIP"), "older");
    TBackupForm w;
    toMailPage(w);
    const int before = received();
    w.VoortButton->click();
    EXPECT_EQ(ui.lines(), QStringList{});
    EXPECT_EQ(w.NB->currentWidget(), w.EposBoodskap);
    EXPECT_EQ(w.VoortButton->text(), text("Finish"));
    ASSERT_EQ(received(), before + 1);

    const QJsonObject meta = message(before + 1);
    EXPECT_EQ(meta[text("rcpt_tos")].toArray(), QJsonArray{kSupport});
    EXPECT_EQ(meta[text("auth")].toObject()[text("login")].toString(), kAccount);
    const QJsonObject mail = meta[text("message")].toObject();
    EXPECT_EQ(mail[text("subject")].toString(), text("Backup Support"));
    // The body joins the name and the text of the page with " : ". It is trimmed because mail
    // transport may add a line end.
    EXPECT_EQ(mail[text("body")].toString().trimmed(), text("Jan : Printer problem"));
    const QJsonArray attachments = mail[text("attachments")].toArray();
    // Two payrolls were backed up, but only the last one's archive is attached.
    ASSERT_EQ(attachments.size(), 1);
    const QJsonObject attachment = attachments[0].toObject();
    EXPECT_EQ(attachment[text("filename")].toString(), text("PAY2.ZIP"));
    const QByteArray archive = testsupport::readFile(inst.program + text("/PAY2.ZIP"));
    EXPECT_EQ(attachment[text("sha256")].toString(),
              QString::fromLatin1(QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex()));

    // The button now reads Finish, and this second click closes the wizard without sending again.
    w.VoortButton->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(SupportMailTest, WithoutAMethodNothingIsSentAndTheWizardWaits)
{
    // 7 stands for a stored number that is no known method; it must be treated like none at all.
    for (int method : {data::MailMethodNone, 7}) {
        SCOPED_TRACE(method);
        // The password is right, so nothing but the method can hold the mail back.
        useAccount(method, kPassword);
        TBackupForm w;
        toMailPage(w);
        const int before = received();
        w.VoortButton->click();
        EXPECT_EQ(ui.lines(), QStringList{"message: Please select an email Method in Company Information,"});
        EXPECT_EQ(w.NB->currentWidget(), w.StuurEpos);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(received(), before);
    }
}

TEST_F(SupportMailTest, AFailedSendSaysSoAndCloses)
{
    // The server refuses this password at login, so the send fails after a connection was made.
    // Unlike a missing method, this closes the wizard.
    useAccount(data::MailMethodCustom, text("verkeerd"));
    TBackupForm w;
    toMailPage(w);
    const int before = received();
    w.VoortButton->click();
    EXPECT_EQ(ui.lines(), QStringList{"message: Didnt send."});
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(received(), before);
}
