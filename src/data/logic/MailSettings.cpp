/*
 * Keeps the e-mail setup in INI files of the program folder and turns it into an SMTP account.
 * readMailSettings fills gaps from the defaults it is given, for which setupMailDefaults takes two
 * addresses from the installation settings, and writeMailSettings stores the same keys again.
 * mailAccount then picks the Gmail or the custom values by method. Passwords are protected on
 * writing and opened on reading, so a MailSettings in memory holds them in clear.
 */
#include "data/logic/MailSettings.h"

#include "data/logic/InstallationSettings.h"

#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/net/NetError.h"
#include "platform/secret/Secret.h"

#include <QRegularExpression>

namespace data {

namespace {

// kEmail and kUpload are sections of the mail and upload files, kMail is a section of the
// installation settings; the others are keys.
const QString kEmail = QStringLiteral("Email");
const QString kUpload = QStringLiteral("Upload");
const QString kUsername = QStringLiteral("Username");
const QString kPassword = QStringLiteral("Password");
const QString kMethod = QStringLiteral("Method");
const QString kMail = QStringLiteral("Mail");

platform::ini::IniFile settingsFile(const QString &folder, const QString &name)
{
    return platform::ini::IniFile(platform::core::joinPath(folder, name));
}

// A protected value, or the clear one of an earlier version; empty when it does not open.
QString readPassword(const QString &programFolder, const platform::ini::IniFile &ini,
                     const QString &defaultValue)
{
    // Testing for the key, not for an empty value, keeps a password stored as empty apart from one
    // that was not stored; only the latter takes the default.
    if (!ini.keyExists(kEmail, kPassword))
        return defaultValue;
    // The SecretBox is made inside the try, so a SecretError from its construction also gives an
    // empty password; other exceptions pass through.
    try {
        return platform::secret::SecretBox(programFolder).unprotect(ini.readString(kEmail, kPassword));
    } catch (const platform::secret::SecretError &) {
        return {};
    }
}

QString installationSetting(const QString &programFolder, const QString &key,
                            const QString &defaultValue = {})
{
    return settingsFile(programFolder, InstallationSettingsFile).readString(kMail, key, defaultValue);
}

} // namespace

// Only the two addresses come from the installation settings; the other members keep the initial
// values of MailSettings.
MailSettings setupMailDefaults(const QString &programFolder)
{
    MailSettings s;
    s.uifAddress = installationSetting(programFolder, QStringLiteral("UIFAddress"));
    s.supportAddress = installationSetting(programFolder, QStringLiteral("SupportAddress"));
    return s;
}

MailSettings readMailSettings(const QString &programFolder, const MailSettings &defaults)
{
    MailSettings s;
    // Each key falls back to its own default, so a partly filled file is completed value by value.
    s.method = settingsFile(programFolder, MailMethodFile).readInteger(kEmail, kMethod, defaults.method);
    const platform::ini::IniFile gmail = settingsFile(programFolder, GmailFile);
    s.gmailUser = gmail.readString(kEmail, kUsername, defaults.gmailUser);
    s.gmailPassword = readPassword(programFolder, gmail, defaults.gmailPassword);
    const platform::ini::IniFile custom = settingsFile(programFolder, CustomMailFile);
    s.customServer = custom.readString(kEmail, QStringLiteral("Server"), defaults.customServer);
    s.customPort = custom.readString(kEmail, QStringLiteral("Port"), defaults.customPort);
    // The key Method has another use in this file: here it holds customTls, in MailMethodFile the
    // chosen method.
    s.customTls = custom.readInteger(kEmail, kMethod, defaults.customTls);
    s.customUser = custom.readString(kEmail, kUsername, defaults.customUser);
    s.customPassword = readPassword(programFolder, custom, defaults.customPassword);
    const platform::ini::IniFile recipients = settingsFile(programFolder, MailRecipientsFile);
    s.uifAddress = recipients.readString(kEmail, QStringLiteral("UIF"), defaults.uifAddress);
    s.supportAddress = recipients.readString(kEmail, QStringLiteral("KorvelLone"), defaults.supportAddress);
    s.uploadFolder = settingsFile(programFolder, UploadFile)
                         .readString(kUpload, QStringLiteral("Folder"), defaults.uploadFolder);
    return s;
}

void writeMailSettings(const QString &programFolder, const MailSettings &s)
{
    // The box is made before the first write, so if its construction throws, no settings file has
    // been changed yet.
    const platform::secret::SecretBox box(programFolder);
    settingsFile(programFolder, MailMethodFile).writeInteger(kEmail, kMethod, s.method);
    platform::ini::IniFile gmail = settingsFile(programFolder, GmailFile);
    gmail.writeString(kEmail, kUsername, s.gmailUser);
    gmail.writeString(kEmail, kPassword, box.protect(s.gmailPassword));
    platform::ini::IniFile custom = settingsFile(programFolder, CustomMailFile);
    custom.writeString(kEmail, QStringLiteral("Server"), s.customServer);
    custom.writeString(kEmail, QStringLiteral("Port"), s.customPort);
    custom.writeInteger(kEmail, kMethod, s.customTls);
    custom.writeString(kEmail, kUsername, s.customUser);
    custom.writeString(kEmail, kPassword, box.protect(s.customPassword));
    platform::ini::IniFile recipients = settingsFile(programFolder, MailRecipientsFile);
    recipients.writeString(kEmail, QStringLiteral("UIF"), s.uifAddress);
    recipients.writeString(kEmail, QStringLiteral("KorvelLone"), s.supportAddress);
    settingsFile(programFolder, UploadFile).writeString(kUpload, QStringLiteral("Folder"), s.uploadFolder);
}

platform::net::SmtpSettings mailAccount(const MailSettings &settings, const QString &programFolder)
{
    platform::net::SmtpSettings account;
    switch (settings.method) {
    case MailMethodGmail:
        // The installation setting GmailHost can replace the host; the port comes from the
        // constant GmailPort.
        account.host =
            installationSetting(programFolder, QStringLiteral("GmailHost"), QStringLiteral("smtp.gmail.com"));
        account.port = GmailPort;
        account.user = settings.gmailUser;
        account.password = settings.gmailPassword;
        break;
    case MailMethodCustom: {
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
        const QString typed = settings.customPort.trimmed();
        // The pattern refuses signs and inner blanks and allows at most five digits, so toInt
        // cannot overflow: " 587 " gives 587, "99999" is converted but fails the range test below,
        // and an empty text or "+25" gives -1.
        const int port = digits.match(typed).hasMatch() ? typed.toInt() : -1;
        if (port < 0 || port > 65535)
            throw platform::net::NetError(
                QStringLiteral("The mail server's port \"%1\" is not a number from 0 to 65535")
                    .arg(settings.customPort));
        account.host = settings.customServer.trimmed();
        account.port = port;
        account.user = settings.customUser;
        account.password = settings.customPassword;
        break;
    }
    default:
        // Any other method number ends here, so an account without a host is not returned for it.
        throw platform::net::NetError(QStringLiteral("No e-mail method is chosen"));
    }
    // The log-in name doubles as the sender for both methods, so it has to be usable as an e-mail
    // address.
    account.sender = account.user;
    account.caFile = installationSetting(programFolder, QStringLiteral("CAFile"));
    return account;
}

} // namespace data
