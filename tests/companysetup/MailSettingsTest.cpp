/*
 * Checks how mail settings travel between a settings structure and the ini files of one folder,
 * and how they become an SMTP account. The tests write through writeMailSettings or lay down raw
 * files, read back with readMailSettings, and compare either the fields or the exact bytes.
 * Passwords get extra care: they must be stored in protected form, depend on a key file in the
 * same folder, and still be readable from older clear text. The last tests pass settings to
 * mailAccount, which also reads the installation settings and throws when no usable account
 * results.
 */
#include <gtest/gtest.h>

#include "data/logic/InstallationSettings.h"
#include "data/logic/MailSettings.h"

#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/net/NetError.h"
#include "platform/secret/Secret.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace {

// The temporary folder belongs to one test object, and googletest makes a new object per test, so
// files and keys left by one test never reach another.
class MailSettingsTest : public ::testing::Test
{
protected:
    QString file(const QString &name) const { return platform::core::joinPath(folder.path(), name); }
    QByteArray bytes(const QString &name) const { return testsupport::readFile(file(name)); }
    void installation(const QString &section, const QString &key, const QString &value) const
    {
        // Lands in the same folder that the tests hand to setupMailDefaults and mailAccount, which
        // is how a value set here reaches them.
        platform::ini::IniFile(file(data::InstallationSettingsFile)).writeString(section, key, value);
    }

    QTemporaryDir folder;
};

// The two accounts differ in user and password, so a mix-up between the Gmail and the custom
// fields shows in the comparisons.
data::MailSettings filled()
{
    data::MailSettings s;
    s.method = data::MailMethodCustom;
    s.gmailUser = QStringLiteral("loon@gmail.com");
    s.gmailPassword = QStringLiteral("app-pw-gmail");
    s.customServer = QStringLiteral("mail.plaas.co.za");
    s.customPort = QStringLiteral("465");
    s.customTls = 2;
    s.customUser = QStringLiteral("loon@plaas.co.za");
    s.customPassword = QStringLiteral("custom-pw");
    s.uifAddress = QStringLiteral("uif@labour.example");
    s.supportAddress = QStringLiteral("help@korvel.example");
    s.uploadFolder = QStringLiteral("PLAAS01");
    return s;
}

TEST_F(MailSettingsTest, AFreshFolderReadsTheSetupDefaultsAndWritesEveryFileAsTheOldProgramDid)
{
    installation(QStringLiteral("Mail"), QStringLiteral("UIFAddress"), QStringLiteral("uif@labour.example"));
    installation(QStringLiteral("Mail"), QStringLiteral("SupportAddress"),
                 QStringLiteral("help@korvel.example"));
    const data::MailSettings s =
        data::readMailSettings(folder.path(), data::setupMailDefaults(folder.path()));
    EXPECT_EQ(s.method, -1);
    EXPECT_EQ(s.customTls, 0);
    EXPECT_EQ(s.gmailUser, QString());
    EXPECT_EQ(s.customPassword, QString());
    EXPECT_EQ(s.uifAddress, QStringLiteral("uif@labour.example"));
    EXPECT_EQ(s.supportAddress, QStringLiteral("help@korvel.example"));

    // Writes back exactly what was read, with nothing filled in by the user. The byte comparisons
    // pin the section names, the key order, the CRLF line ends and that empty values still get
    // their key. An empty password stays an empty value and gets no protected form.
    data::writeMailSettings(folder.path(), s);
    EXPECT_EQ(bytes(QStringLiteral("Method.ini")), QByteArray("[Email]\r\nMethod=-1\r\n"));
    EXPECT_EQ(bytes(QStringLiteral("Gmail.ini")), QByteArray("[Email]\r\nUsername=\r\nPassword=\r\n"));
    // Method in this file is customTls, here 0. The chosen mail method is the key of the same name
    // in Method.ini, here -1, so the two must not be confused.
    EXPECT_EQ(bytes(QStringLiteral("CoustomEmail.ini")),
              QByteArray("[Email]\r\nServer=\r\nPort=\r\nMethod=0\r\nUsername=\r\nPassword=\r\n"));
    EXPECT_EQ(bytes(QStringLiteral("Emails.ini")),
              QByteArray("[Email]\r\nUIF=uif@labour.example\r\nKorvelLone=help@korvel.example\r\n"));
    EXPECT_EQ(bytes(QStringLiteral("Upload.ini")), QByteArray("[Upload]\r\nFolder=\r\n"));
}

TEST_F(MailSettingsTest, EveryValueComesBackAndThePasswordsAreStoredProtectedOnly)
{
    data::writeMailSettings(folder.path(), filled());
    // Both files are searched for both passwords, so a password written to the wrong file is
    // caught too.
    for (const char *name : {"Gmail.ini", "CoustomEmail.ini"}) {
        const QByteArray stored = bytes(QString::fromLatin1(name));
        EXPECT_TRUE(stored.contains("Password=$aesgcm$1$")) << name;
        EXPECT_FALSE(stored.contains("app-pw-gmail")) << name;
        EXPECT_FALSE(stored.contains("custom-pw")) << name;
    }
    // Method=2 is customTls from filled(). Only the start is compared, because the protected
    // password text that follows is not fixed here.
    EXPECT_TRUE(bytes(QStringLiteral("CoustomEmail.ini"))
                    .startsWith("[Email]\r\nServer=mail.plaas.co.za\r\nPort=465\r\nMethod=2\r\nUsername=loon@"
                                "plaas.co.za\r\n"));
    // Empty defaults are passed, so the values expected below can only have come from the files.
    const data::MailSettings back = data::readMailSettings(folder.path(), {});
    const data::MailSettings want = filled();
    EXPECT_EQ(back.method, want.method);
    EXPECT_EQ(back.gmailUser, want.gmailUser);
    EXPECT_EQ(back.gmailPassword, want.gmailPassword);
    EXPECT_EQ(back.customServer, want.customServer);
    EXPECT_EQ(back.customPort, want.customPort);
    EXPECT_EQ(back.customTls, want.customTls);
    EXPECT_EQ(back.customUser, want.customUser);
    EXPECT_EQ(back.customPassword, want.customPassword);
    EXPECT_EQ(back.uifAddress, want.uifAddress);
    EXPECT_EQ(back.supportAddress, want.supportAddress);
    EXPECT_EQ(back.uploadFolder, want.uploadFolder);
}

TEST_F(MailSettingsTest, AClearPasswordOfAnEarlierVersionIsReadAndStoredProtectedAtTheNextSave)
{
    // The name is spelled in another case than the Gmail.ini written elsewhere. The save must
    // update this very file: on a case-sensitive file system a second file under the other
    // spelling would leave the clear password here, and the checks below would fail.
    testsupport::writeFile(file(QStringLiteral("gmail.INI")),
                           QByteArray("[Email]\r\nUsername=loon@gmail.com\r\nPassword=secret\r\n"));
    data::MailSettings s = data::readMailSettings(folder.path(), {});
    EXPECT_EQ(s.gmailPassword, QStringLiteral("secret"));
    data::writeMailSettings(folder.path(), s);
    const QByteArray stored = bytes(QStringLiteral("gmail.INI")); // found without regard to case
    EXPECT_TRUE(stored.contains("$aesgcm$1$"));
    EXPECT_FALSE(stored.contains("secret"));
    // Reading again shows that the protected form still yields the same password, not merely that
    // the clear text is gone.
    EXPECT_EQ(data::readMailSettings(folder.path(), {}).gmailPassword, QStringLiteral("secret"));
}

TEST_F(MailSettingsTest, APasswordWhoseKeyIsLostReadsEmptyAndTheRestStays)
{
    data::writeMailSettings(folder.path(), filled());
    // The save above must have created the key file. Without this assertion a missing key file
    // would let the test go on without having removed anything.
    ASSERT_TRUE(QFile::remove(file(QString::fromLatin1(platform::secret::kKeyFileName))));
    const data::MailSettings s = data::readMailSettings(folder.path(), {});
    // A password that can no longer be unprotected comes back empty and does not stop the read, so
    // the plain fields next to it, such as the custom user, survive.
    EXPECT_EQ(s.gmailPassword, QString());
    EXPECT_EQ(s.customPassword, QString());
    EXPECT_EQ(s.customUser, QStringLiteral("loon@plaas.co.za"));
    EXPECT_EQ(s.uploadFolder, QStringLiteral("PLAAS01"));
}

TEST_F(MailSettingsTest, AnotherReadersDefaultsFillOnlyWhatTheFilesLack)
{
    // Only UIF is present. The support address is missing from a file that exists, while the
    // method and TLS values have no file at all; both kinds of gap must fall back to the defaults.
    testsupport::writeFile(file(QStringLiteral("Emails.ini")),
                           QByteArray("[Email]\r\nUIF=set@uif.example\r\n"));
    data::MailSettings defaults;
    defaults.method = data::MailMethodGmail;
    defaults.customTls = 1;
    defaults.uifAddress = QStringLiteral("default@uif.example");
    defaults.supportAddress = QStringLiteral("default@support.example");
    const data::MailSettings s = data::readMailSettings(folder.path(), defaults);
    EXPECT_EQ(s.method, data::MailMethodGmail);
    EXPECT_EQ(s.customTls, 1);
    EXPECT_EQ(s.uifAddress, QStringLiteral("set@uif.example"));
    EXPECT_EQ(s.supportAddress, QStringLiteral("default@support.example"));
}

TEST_F(MailSettingsTest, GmailGoesToTheConfiguredHostOnPort587WithTheAddressAsUserAndSender)
{
    data::MailSettings s = filled();
    s.method = data::MailMethodGmail;
    platform::net::SmtpSettings account = data::mailAccount(s, folder.path());
    EXPECT_EQ(account.host, QStringLiteral("smtp.gmail.com"));
    // filled() carries custom port 465, so 587 here also shows that the custom fields do not leak
    // into the Gmail account.
    EXPECT_EQ(account.port, 587);
    EXPECT_EQ(account.user, QStringLiteral("loon@gmail.com"));
    EXPECT_EQ(account.sender, QStringLiteral("loon@gmail.com"));
    EXPECT_EQ(account.password, QStringLiteral("app-pw-gmail"));
    EXPECT_EQ(account.caFile, QString());

    // Written between two calls with the same settings object: mailAccount must look up the
    // installation settings on every call, as s itself does not change. The host and the CA file
    // follow; the port stays 587.
    installation(QStringLiteral("Mail"), QStringLiteral("GmailHost"), QStringLiteral("smtp.relay.example"));
    installation(QStringLiteral("Mail"), QStringLiteral("CAFile"), QStringLiteral("/etc/korvel/ca.pem"));
    account = data::mailAccount(s, folder.path());
    EXPECT_EQ(account.host, QStringLiteral("smtp.relay.example"));
    EXPECT_EQ(account.port, 587);
    EXPECT_EQ(account.caFile, QStringLiteral("/etc/korvel/ca.pem"));
}

TEST_F(MailSettingsTest, TheCustomPortMustBeAWholeNumberFrom0To65535)
{
    // Covers both ends of the range and the values just outside: 65535 passes, 65536 and -1 do
    // not. Surrounding blanks are dropped, so " 587 " gives 587, but a plus sign or a decimal part
    // is refused. The eleven-digit number does not fit an int and must be refused, not wrapped
    // into range.
    const struct
    {
        const char *typed;
        std::optional<int> port; // nullopt: refused
    } cases[] = {
        {"465", 465},
        {"0", 0},
        {"65535", 65535},
        {" 587 ", 587},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"65536", std::nullopt},
        {"-1", std::nullopt},
        {"+25", std::nullopt},
        {"25.0", std::nullopt},
        {"99999999999", std::nullopt},
    };
    data::MailSettings s = filled();
    for (const auto &c : cases) {
        // Only the port text changes from case to case, so a refusal can have no other cause.
        s.customPort = QString::fromLatin1(c.typed);
        if (c.port) {
            const platform::net::SmtpSettings account = data::mailAccount(s, folder.path());
            EXPECT_EQ(account.port, *c.port) << c.typed;
            EXPECT_EQ(account.host, QStringLiteral("mail.plaas.co.za"));
            EXPECT_EQ(account.user, QStringLiteral("loon@plaas.co.za"));
            EXPECT_EQ(account.sender, QStringLiteral("loon@plaas.co.za"));
            EXPECT_EQ(account.password, QStringLiteral("custom-pw"));
        } else {
            EXPECT_THROW(data::mailAccount(s, folder.path()), platform::net::NetError) << c.typed;
        }
    }
}

TEST_F(MailSettingsTest, NoMethodChosenGivesNoAccount)
{
    data::MailSettings s = filled();
    s.method = data::MailMethodNone;
    // Both accounts are completely filled in, so the exception comes from the missing choice
    // alone.
    EXPECT_THROW(data::mailAccount(s, folder.path()), platform::net::NetError);
}

} // namespace
