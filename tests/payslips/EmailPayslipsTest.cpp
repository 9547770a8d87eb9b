/*
 * Sends payslips by e-mail through the dialog TEMailPayslips, or through the functions behind it,
 * and checks what arrives at SMTP servers running on this machine. The servers live for the whole
 * suite, while each test gets its own settings and notes how many mails are already stored. Most
 * tests go through send(), which works the dialog, and then compare the transcript of the scripted
 * user, the files in the PDF folder and the stored mails. Tests that must count, change or hold
 * back a sending put their own function in with setMailTransport, and TearDown takes it out again.
 */
#include "PdfPayslipFixture.h"

#include "payslips/forms/EMailPayslipsUnit.h"

#include "data/logic/InstallationSettings.h"
#include "data/logic/MailSettings.h"

#include "platform/core/Codec.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/testing/TestSeam.h"

#include "support/TestServers.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <unistd.h>

namespace {

// The login at both servers. The same address is the expected sender of each mail and the
// recipient of the summary, so a mail to kUser is the one that carries the list.
const QString kUser = QStringLiteral("loon@plaas.test");
const QString kPassword = QStringLiteral("Pos-Wagw-7");
const QString kSubject = QStringLiteral("Payslip April");
const QString kBody = QStringLiteral("Your payslip is attached.\nRegards");
// One line of the transcript. It appears once for each message that finds no mail method, so its
// count tells how many messages were tried.
const QString kPleaseSelect =
    QStringLiteral("message: Please select an email Method in Company Information,");

// Hex digits in lower case, the form in which the server notes the digest of an attachment.
QString sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Makes a received body comparable with the typed one: mail lines end in CRLF and a final line end
// may be added on the way. "a\r\nb\r\n" becomes "a\nb"; empty lines inside the text stay.
QString lineText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

// The aiosmtpd server of the net tests (STARTTLS and AUTH required) with a certificate for
// 127.0.0.1, and a second one whose certificate names another host; [Mail] CAFile trusts both.
class EmailPayslips : public PdfPayslipTest
{
protected:
    // Holds the certificates, the stored mails and the server logs. It is shared by all tests of
    // the suite, so mails of earlier tests are still in it when a test begins.
    static inline std::unique_ptr<QTemporaryDir> serverDir;
    static inline std::unique_ptr<nettest::TestServer> server, wrongHost;

    static QString serverFile(const QString &name) { return serverDir->filePath(name); }

    // The name gives both the mail directory and the log, and the certificate is a base name:
    // "server" stands for server.crt and server.key, which must exist already. Returns once the
    // server is ready, so that a test can connect at once.
    static void start(nettest::TestServer &s, const QString &name, const QString &certificate)
    {
        s.start(nettest::serverScript(QStringLiteral("smtp_server.py")),
                {QStringLiteral("--user"), kUser, QStringLiteral("--password"), kPassword,
                 QStringLiteral("--maildir"), serverFile(name), QStringLiteral("--certfile"),
                 serverFile(certificate + QStringLiteral(".crt")), QStringLiteral("--keyfile"),
                 serverFile(certificate + QStringLiteral(".key"))},
                serverFile(name + QStringLiteral(".log")));
        s.waitUntilReady();
    }

    // The order matters: the certificates are made first, because trusted.pem is joined from them
    // and the servers are started with them.
    static void SetUpTestSuite()
    {
        serverDir = std::make_unique<QTemporaryDir>();
        nettest::makeCertificate(serverDir->path(), QStringLiteral("server"), QStringLiteral("localhost"),
                                 QStringLiteral("DNS:localhost,IP:127.0.0.1"));
        nettest::makeCertificate(serverDir->path(), QStringLiteral("wrong"), QStringLiteral("wrong.invalid"),
                                 QStringLiteral("DNS:wrong.invalid"));
        // The certificate for the wrong host is trusted too. A refused connection to that server
        // therefore comes from the host name that does not match, and not from an unknown issuer.
        testsupport::writeFile(serverFile(QStringLiteral("trusted.pem")),
                               testsupport::readFile(serverFile(QStringLiteral("server.crt"))) +
                                   testsupport::readFile(serverFile(QStringLiteral("wrong.crt"))));
        server = std::make_unique<nettest::TestServer>();
        start(*server, QStringLiteral("mail"), QStringLiteral("server"));
        wrongHost = std::make_unique<nettest::TestServer>();
        start(*wrongHost, QStringLiteral("wrongmail"), QStringLiteral("wrong"));
    }

    // The servers go before the directory, since they store their mails and logs in it.
    static void TearDownTestSuite()
    {
        server.reset();
        wrongHost.reset();
        serverDir.reset();
    }

    // The base class comes first because programDir and payroll are used right after it. The
    // CAFile entry has to be there before a test sends, or the certificates made for this suite
    // would not be accepted.
    void SetUp() override
    {
        PdfPayslipTest::SetUp();
        folder = payslips::pdfFolder(QDir(payroll).dirName());
        platform::ini::IniFile(QDir(programDir.path()).filePath(data::InstallationSettingsFile))
            .writeString(QStringLiteral("Mail"), QStringLiteral("CAFile"),
                         serverFile(QStringLiteral("trusted.pem")));
        useOwnServer(QString::number(server->port()), kPassword);
        // The servers keep the mails of earlier tests, so a test counts from here: received() is
        // compared with before plus the mails it expects, and mail(n) adds before to its number.
        before = received();
    }

    // The transport is kept outside the fixture and the functions given to it capture the test or
    // its local variables, so it must not stay set after the test.
    void TearDown() override
    {
        payslips::setMailTransport({});
        PdfPayslipTest::TearDown();
    }

    // The port is a text so that a test can store one that is no number, such as "x". The method
    // can be set apart from the account, which lets a test combine an unknown method with details
    // that are otherwise right.
    void useOwnServer(const QString &port, const QString &password, int method = data::MailMethodCustom)
    {
        data::MailSettings s;
        s.method = method;
        s.customServer = QStringLiteral("127.0.0.1");
        s.customPort = port;
        s.customTls = 2;
        s.customUser = kUser;
        s.customPassword = password;
        data::writeMailSettings(programDir.path(), s);
    }

    // Writes the Method entry alone and leaves the account details as they are, so it can take the
    // method away in the middle of a run.
    void setMethod(int method)
    {
        platform::ini::IniFile(QDir(programDir.path()).filePath(data::MailMethodFile))
            .writeInteger(QStringLiteral("Email"), QStringLiteral("Method"), method);
    }

    // Counts the .eml files; a directory that does not exist yet counts as 0.
    static int received(const QString &maildir = QStringLiteral("mail"))
    {
        return int(QDir(serverFile(maildir)).entryList({QStringLiteral("*.eml")}, QDir::Files).size());
    }

    // The n-th mail of this test.
    QJsonObject mail(int n) const
    {
        // The server numbers its mails from 1 with four digits and writes a .json beside them.
        // With 5 mails stored before the test, mail(1) reads mail/0006.json.
        return QJsonDocument::fromJson(
                   testsupport::readFile(
                       serverFile(QStringLiteral("mail/%1.json").arg(before + n, 4, 10, QLatin1Char('0')))))
            .object();
    }

    QString file(const QString &name) const { return QDir(folder).filePath(name); }

    // The expected bytes of the list file, encoded by the same function for each test. Without
    // lines it is the header alone, which is what a run without payslips sends.
    static QByteArray mailList(const QStringList &lines)
    {
        return platform::core::encodeLines(
            QStringList{QStringLiteral("EmployeeNr, EmployeeName, EmployeeEMail")} + lines);
    }

    // The dialog in the e-mail mode, subject and body typed, "Send" clicked.
    void send(platform::ui::ScriptedUi &ui, int expectedResult = QDialog::Accepted)
    {
        // The constructor's second argument selects the e-mail mode. The click runs the whole
        // mailing before it returns, so the result can be read on the next line.
        TEMailPayslips dialog(screen, true);
        platform::ui::setText(dialog, QStringLiteral("Edit1"), kSubject);
        platform::ui::setText(dialog, QStringLiteral("Memo1"), kBody);
        platform::ui::click(dialog, QStringLiteral("Button1"));
        EXPECT_EQ(dialog.result(), expectedResult);
        // The dialog is never shown here, so isVisible() would be false in any case; isVisibleTo()
        // tells whether the panel itself was hidden again. This and the stopped timer must hold
        // for runs that fail as well.
        EXPECT_FALSE(dialog.Panel1->isVisibleTo(&dialog));
        EXPECT_FALSE(dialog.Timer1->isActive());
        EXPECT_EQ(ui.problems(), QStringList{});
    }

    // Checks the envelope, the login and the message separately, since the recipient of the
    // envelope and the "to" of the message could differ. The attachment is compared by its digest,
    // so content has to be the exact bytes of the file.
    void expectSentTo(const QJsonObject &meta, const QString &to, const QString &subject, const QString &body,
                      const QString &attachment, const QByteArray &content)
    {
        EXPECT_EQ(meta[QStringLiteral("mail_from")].toString(), kUser);
        EXPECT_EQ(meta[QStringLiteral("rcpt_tos")].toArray(), QJsonArray{to});
        EXPECT_EQ(meta[QStringLiteral("auth")].toObject()[QStringLiteral("login")].toString(), kUser);
        // The server notes the TLS details of the connection; null would mean that the mail came
        // unencrypted.
        EXPECT_FALSE(meta[QStringLiteral("tls")].isNull());
        const QJsonObject message = meta[QStringLiteral("message")].toObject();
        EXPECT_EQ(message[QStringLiteral("to")].toString(), to);
        EXPECT_EQ(message[QStringLiteral("subject")].toString(), subject);
        EXPECT_EQ(lineText(message[QStringLiteral("body")].toString()), body);
        const QJsonArray attachments = message[QStringLiteral("attachments")].toArray();
        // Guards attachments[0] below. A failure leaves this helper only, and the calling test
        // goes on.
        ASSERT_EQ(attachments.size(), 1) << to.toStdString();
        const QJsonObject a = attachments[0].toObject();
        EXPECT_EQ(a[QStringLiteral("filename")].toString(), attachment);
        EXPECT_EQ(a[QStringLiteral("sha256")].toString(), sha256(content)) << attachment.toStdString();
    }

    int before = 0;
};

// Three payslips are made and two of them mailed; the third mail is the summary. Employees 1 and 2
// are both SMITH J, so the second file gets the suffix _1, and comparing the attachments shows
// that neither receives the payslip of the other.
TEST_F(EmailPayslips, EachAddressGetsItsPayslipAndTheAccountTheListOfThoseMailed)
{
    platform::ui::ScriptedUi ui;
    {
        // This dialog is only looked at in its starting state; send() builds another one.
        TEMailPayslips dialog(screen, true);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Email PDF Payslips"));
        EXPECT_EQ(dialog.Button1->text(), QStringLiteral("Send"));
        for (QWidget *w : {static_cast<QWidget *>(dialog.Label3), static_cast<QWidget *>(dialog.Label4),
                           static_cast<QWidget *>(dialog.Edit1), static_cast<QWidget *>(dialog.Memo1)})
            EXPECT_TRUE(w->isVisibleTo(&dialog)) << w->objectName().toStdString();
        EXPECT_TRUE(dialog.Edit1->text().isEmpty());
        EXPECT_TRUE(dialog.Memo1->toPlainText().isEmpty());
    }
    send(ui);
    EXPECT_EQ(ui.lines(), (QStringList{QStringLiteral("message: Created pdf files and emailed them."),
                                       QStringLiteral("open ") + folder}));

    // Employee 3 has no address: a file, no mail, no line.
    EXPECT_EQ(files(), (QStringList{"BOTHA P_4.pdf", "SMITH J_4.pdf", "SMITH J_4_1.pdf"}));
    // Stops the test here if a mail is missing, because mail(1) to mail(3) would then read files
    // that do not exist.
    ASSERT_EQ(received(), before + 3);
    expectSentTo(mail(1), kJohn, kSubject, kBody, QStringLiteral("SMITH J_4.pdf"),
                 testsupport::readFile(file(QStringLiteral("SMITH J_4.pdf"))));
    // The address of 30 characters is used and listed whole.
    expectSentTo(mail(2), kJane, kSubject, kBody, QStringLiteral("SMITH J_4_1.pdf"),
                 testsupport::readFile(file(QStringLiteral("SMITH J_4_1.pdf"))));
    // The list goes to the account's own address and names the two who were mailed, without
    // employee 3.
    expectSentTo(mail(3), kUser, payslips::SummarySubject, payslips::SummaryBody, payslips::MailListFile,
                 mailList({QStringLiteral("1, SMITH J, ") + kJohn, QStringLiteral("2, SMITH J, ") + kJane}));
    // The list file is removed from the PDF folder once the summary is sent. When the summary
    // cannot go out, it stays there.
    EXPECT_FALSE(QFile::exists(file(payslips::MailListFile)));
    expectCleanedUp();
}

TEST_F(EmailPayslips, NoPaidEmployeeInTheRangeStillSendsTheListWithItsHeaderOnly)
{
    // The range 5 to 10 lies above the employees 1 to 3, so no payslip is left to make.
    setCompany({{QStringLiteral("BKlok"), 5}, {QStringLiteral("EKlok"), 10}});
    // The table is already open; the refresh lets it see the changed company row.
    dm->Tablemagt.refresh();
    platform::ui::ScriptedUi ui;
    send(ui);
    EXPECT_EQ(ui.lines(), (QStringList{QStringLiteral("message: Created pdf files and emailed them."),
                                       QStringLiteral("open ") + folder}));
    EXPECT_EQ(files(), QStringList{});
    ASSERT_EQ(received(), before + 1);
    expectSentTo(mail(1), kUser, payslips::SummarySubject, payslips::SummaryBody, payslips::MailListFile,
                 mailList({}));
}

// Four different causes must end in the same way: the run goes on after a failed mail, still makes
// the three files and names both employees in one message. The summary fails too but gets no line
// there.
TEST_F(EmailPayslips, EveryFailedSendNamesItsEmployeeAndEveryFileIsStillMade)
{
    const struct
    {
        const char *what;
        QString port;
        QString password;
        int method;
    } cases[] = {
        {"wrong password", QString::number(server->port()), QStringLiteral("verkeerd"),
         data::MailMethodCustom},
        {"port x", QStringLiteral("x"), kPassword, data::MailMethodCustom},
        {"certificate of another host", QString::number(wrongHost->port()), kPassword,
         data::MailMethodCustom},
        {"method 5", QString::number(server->port()), kPassword, 5},
    };
    // Taken once before the loop, so a mail that slips through in one case also fails the cases
    // after it.
    const int wrongBefore = received(QStringLiteral("wrongmail"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the files of the case before would still be there, and files() could not
        // show that this case made its own.
        QDir(folder).removeRecursively();
        useOwnServer(c.port, c.password, c.method);
        platform::ui::ScriptedUi ui;
        send(ui);
        EXPECT_EQ(ui.lines(),
                  (QStringList{QStringLiteral("message: Error sending Emails.\n1 Smith John\n2 Smith Jane"),
                               QStringLiteral("open ") + folder}));
        EXPECT_EQ(files(), (QStringList{"BOTHA P_4.pdf", "SMITH J_4.pdf", "SMITH J_4_1.pdf"}));
        EXPECT_EQ(received(), before);
        EXPECT_EQ(received(QStringLiteral("wrongmail")), wrongBefore);
        expectCleanedUp();
    }
}

// Calls the function behind the dialog, because the dialog's message names the employees but not
// the reasons.
TEST_F(EmailPayslips, TheReasonsOfFailedSendsNeverHoldThePassword)
{
    useOwnServer(QString::number(server->port()), QStringLiteral("verkeerd-7"));
    const payslips::EmailRun run = payslips::emailPdfPayslips(*dm, options, balances, datasets, folder,
                                                              programDir.path(), kSubject, kBody, {});
    // Both reasons are read by index below.
    ASSERT_EQ(run.failed.size(), 2);
    EXPECT_TRUE(run.delivered.isEmpty());
    EXPECT_EQ(run.summary, payslips::MailSent::Failed);
    for (const QString &reason : {run.failed[0].reason, run.failed[1].reason, run.summaryReason}) {
        EXPECT_FALSE(reason.isEmpty());
        // Looks for the start of the password without its "-7", so that a reason holding just a
        // part of it is found as well.
        EXPECT_FALSE(reason.contains(QStringLiteral("verkeerd"))) << reason.toStdString();
    }
}

// A missing file and a stored MailMethodNone both count as no method. The check comes before the
// export: the dialog is not accepted and not even the PDF folder is made.
TEST_F(EmailPayslips, NoMethodAtTheStartShowsTheSetupMessageAndMakesNothing)
{
    for (const bool absent : {true, false}) {
        SCOPED_TRACE(absent ? "Method.ini absent" : "Method -1");
        // SetUp has written this file. It is removed in both rounds, so in the second it holds
        // nothing but the method.
        QFile::remove(QDir(programDir.path()).filePath(data::MailMethodFile));
        if (!absent)
            setMethod(data::MailMethodNone);
        platform::ui::ScriptedUi ui;
        send(ui, 0);
        EXPECT_EQ(ui.lines(),
                  QStringList{QStringLiteral(
                      "message: Please setup Email in the Company Information Form on the Main Menu.")});
        EXPECT_FALSE(QFileInfo::exists(folder));
        EXPECT_EQ(received(), before);
    }
}

TEST_F(EmailPayslips, TheMethodIsReadAgainForEveryMessage)
{
    // The first mail goes out, then the method is taken away.
    payslips::setMailTransport(
        [this](const platform::net::SmtpSettings &account, const platform::net::MailMessage &message) {
            platform::net::SmtpClient(account).send(message);
            setMethod(data::MailMethodNone);
        });
    platform::ui::ScriptedUi ui;
    send(ui);
    // The first of the two equal lines belongs to Jane's mail, the second to the summary. Only
    // Jane is listed as failed, since the summary is not an employee's mail.
    EXPECT_EQ(ui.lines(), (QStringList{kPleaseSelect, kPleaseSelect,
                                       QStringLiteral("message: Error sending Emails.\n2 Smith Jane"),
                                       QStringLiteral("open ") + folder}));
    ASSERT_EQ(received(), before + 1);
    EXPECT_EQ(mail(1)[QStringLiteral("rcpt_tos")].toArray(), QJsonArray{kJohn});
    // With no method for the summary the list stays, naming the delivered mail only.
    EXPECT_EQ(testsupport::readFile(file(payslips::MailListFile)),
              mailList({QStringLiteral("1, SMITH J, ") + kJohn}));
    expectCleanedUp();
}

// Tries the address check alone first, then a whole run in which one employee has two addresses in
// the field. That payslip is made but not mailed, and the others are not held up.
TEST_F(EmailPayslips, AnAddressThatIsNotOneAddressIsAFailedSendWithoutAConnection)
{
    const struct
    {
        const char *address;
        bool one;
    } cases[] = {
        {"a@b.test", true},
        {"a@b.test, c@d.test", false},
        {"a@b.test;c@d.test", false},
        {"a@b.test\nc@d.test", false},
        {"a@b.test\r\nBcc: c@d.test", false},
        {"plaas.test", false},
    };
    // A line break inside an address could begin a further header line, as the case with Bcc does,
    // so it is refused like a comma or semicolon.
    for (const auto &c : cases)
        EXPECT_EQ(payslips::isOneAddress(QString::fromUtf8(c.address)), c.one) << c.address;

    // Employee 5 needs both rows: this one carries the address, the one in BSTAAT.DB marks the
    // employee as paid.
    addRow(QStringLiteral("AANSTEL.DB"), {{QStringLiteral("Nommer"), 5},
                                          {QStringLiteral("Van & voorletters"), QStringLiteral("DU TOIT A")},
                                          {QStringLiteral("Epos"), QStringLiteral("a@b.test, c@d.test")}});
    addRow(QStringLiteral("BSTAAT.DB"), {{QStringLiteral("Nommer"), 5},
                                         {QStringLiteral("Naam"), QStringLiteral("Du Toit Anna")},
                                         {QStringLiteral("Betaal"), QStringLiteral("Betaal")}});
    dm->Table16.refresh();
    int connections = 0;
    // Counts each message handed to the transport and still sends it. Had the bad address got this
    // far, the count would be 4.
    payslips::setMailTransport(
        [&](const platform::net::SmtpSettings &account, const platform::net::MailMessage &message) {
            ++connections;
            platform::net::SmtpClient(account).send(message);
        });
    const payslips::EmailRun run = payslips::emailPdfPayslips(*dm, options, balances, datasets, folder,
                                                              programDir.path(), kSubject, kBody, {});
    // The three payslips of the fixture and the one of employee 5, whose failed mail does not undo
    // the file.
    EXPECT_EQ(run.made.size(), 4);
    ASSERT_EQ(run.failed.size(), 1);
    EXPECT_EQ(run.failed[0].payslip.nommer, 5);
    EXPECT_EQ(run.delivered.size(), 2);
    EXPECT_EQ(run.summary, payslips::MailSent::Sent);
    EXPECT_EQ(connections, 3); // two employees and the summary
    ASSERT_EQ(received(), before + 3);
    expectSentTo(mail(3), kUser, payslips::SummarySubject, payslips::SummaryBody, payslips::MailListFile,
                 mailList({QStringLiteral("1, SMITH J, ") + kJohn, QStringLiteral("2, SMITH J, ") + kJane}));
}

// Nothing goes over the network: the transport only keeps what it is given, and a transport that
// returns normally counts as sent.
TEST_F(EmailPayslips, TheGmailAccountGoesToTheGmailHostOnPort587)
{
    data::MailSettings s;
    s.method = data::MailMethodGmail;
    s.gmailUser = QStringLiteral("kleinplaas@gmail.test");
    s.gmailPassword = QStringLiteral("app-wagwoord");
    data::writeMailSettings(programDir.path(), s);
    // The GmailHost entry replaces the host, which is why a test name is expected below.
    platform::ini::IniFile(QDir(programDir.path()).filePath(data::InstallationSettingsFile))
        .writeString(QStringLiteral("Mail"), QStringLiteral("GmailHost"), QStringLiteral("smtp.gmail.test"));
    QList<std::pair<platform::net::SmtpSettings, platform::net::MailMessage>> handed;
    payslips::setMailTransport(
        [&](const platform::net::SmtpSettings &account, const platform::net::MailMessage &message) {
            handed.append({account, message});
        });

    const QString attachment = file(QStringLiteral("SMITH J_4.pdf"));
    EXPECT_EQ(payslips::sendPayslipMail(programDir.path(), kJohn, kSubject, kBody, attachment),
              payslips::MailSent::Sent);
    // An empty recipient stands for the account's own address, as the last check shows; the
    // summary is addressed in this way.
    EXPECT_EQ(payslips::sendPayslipMail(programDir.path(), QString(), payslips::SummarySubject,
                                        payslips::SummaryBody, attachment),
              payslips::MailSent::Sent);
    ASSERT_EQ(handed.size(), 2);
    for (const auto &[account, message] : handed) {
        EXPECT_EQ(account.host, QStringLiteral("smtp.gmail.test"));
        EXPECT_EQ(account.port, 587);
        EXPECT_EQ(account.user, s.gmailUser);
        EXPECT_EQ(account.sender, s.gmailUser);
        EXPECT_EQ(account.password, s.gmailPassword);
        // The CAFile entry written by SetUp applies to the Gmail account as well.
        EXPECT_EQ(account.caFile, serverFile(QStringLiteral("trusted.pem")));
        EXPECT_EQ(message.attachments, QStringList{attachment});
    }
    EXPECT_EQ(handed[0].second.to, QStringList{kJohn});
    EXPECT_EQ(handed[0].second.subject, kSubject);
    EXPECT_EQ(handed[0].second.body, kBody);
    EXPECT_EQ(handed[1].second.to, QStringList{s.gmailUser});
}

TEST_F(EmailPayslips, AnExportErrorStopsTheRunWithItsMessageAndNothingIsSent)
{
    // The PDF folder is a place that exists but takes no files, whoever runs the test.
    QDir().mkpath(QFileInfo(folder).path());
    // The link can be made only while the folder does not exist; symlink() fails on an existing
    // path, and the check would stop the test.
    ASSERT_EQ(::symlink("/proc/self", QFile::encodeName(folder).constData()), 0);
    platform::ui::ScriptedUi ui;
    send(ui, 0);
    // A single line means that the run ended at the first employee: no later error, no message
    // about mails and no opening of the folder.
    ASSERT_EQ(ui.lines().size(), 1);
    EXPECT_TRUE(
        ui.lines()[0].startsWith(QStringLiteral("error: The payslip of 1 Smith John could not be made")))
        << ui.lines()[0].toStdString();
    EXPECT_EQ(received(), before);
    expectCleanedUp();
}

TEST_F(EmailPayslips, TheBusyPanelCoversTheFormAndItsCaptionStepsEverySecond)
{
    TEMailPayslips dialog(screen, true);
    // isVisible() is true only inside a window that is shown, so unlike in send() the dialog has
    // to be on screen here.
    dialog.show();
    EXPECT_FALSE(dialog.Panel1->isVisible());
    dialog.setBusy(true);
    EXPECT_TRUE(dialog.Panel1->isVisible());
    EXPECT_EQ(dialog.Panel1->text(), QStringLiteral("Loading"));
    for (QLabel *label : {dialog.Label1, dialog.Label2, dialog.Label3, dialog.Label4})
        EXPECT_FALSE(label->isVisible()) << label->objectName().toStdString();
    EXPECT_TRUE(dialog.Timer1->isActive());
    EXPECT_EQ(dialog.Timer1->interval(), 1000);

    // One dot is added per step up to three, then the caption starts again without dots. Any text
    // outside this cycle stays as it is, such as "Busy" or a caption with four dots.
    const struct
    {
        const char *from, *to;
    } steps[] = {{"Loading", "Loading."},   {"Loading.", "Loading.."}, {"Loading..", "Loading..."},
                 {"Loading...", "Loading"}, {"Busy", "Busy"},          {"Loading....", "Loading...."}};
    for (const auto &s : steps) {
        dialog.Panel1->setText(QString::fromUtf8(s.from));
        // Called directly, so the test does not wait for the timer's second.
        dialog.Timer1Timer();
        EXPECT_EQ(dialog.Panel1->text(), QString::fromUtf8(s.to)) << s.from;
    }

    dialog.setBusy(false);
    EXPECT_FALSE(dialog.Panel1->isVisible());
    EXPECT_FALSE(dialog.Timer1->isActive());
    for (QLabel *label : {dialog.Label1, dialog.Label2, dialog.Label3, dialog.Label4})
        EXPECT_TRUE(label->isVisible()) << label->objectName().toStdString();
}

} // namespace
