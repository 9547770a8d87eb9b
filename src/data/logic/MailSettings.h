#pragma once

// The mail and upload settings of the installation: five files in the program folder, read by
// every part that sends mail or uploads, written by the company setup.
//
//   data::MailSettings s = data::readMailSettings(folder, data::setupMailDefaults(folder));
//   s.gmailUser = ...;  data::writeMailSettings(folder, s);
//   platform::net::SmtpClient(data::mailAccount(s, folder)).send(message);

#include "platform/net/SmtpClient.h"

#include <QString>

#include <stdexcept>

namespace data {

inline const QString MailMethodFile = QStringLiteral("Method.ini");
inline const QString GmailFile = QStringLiteral("Gmail.ini");
inline const QString CustomMailFile = QStringLiteral("CoustomEmail.ini");
inline const QString MailRecipientsFile = QStringLiteral("Emails.ini");
inline const QString UploadFile = QStringLiteral("Upload.ini");

// Method of MailSettings.
inline constexpr int MailMethodNone = -1;
inline constexpr int MailMethodGmail = 0;
inline constexpr int MailMethodCustom = 1;

inline constexpr int GmailPort = 587;

struct MailSettings
{
    int method = MailMethodNone;
    QString gmailUser;     // the Gmail address: sender and account name
    QString gmailPassword; // clear, in memory only
    QString customServer;
    QString customPort; // as typed
    int customTls = 0;  // 0, 1, 2: the TLS choice stored and shown (the net layer uses 1.2 at least)
    QString customUser;
    QString customPassword;
    QString uifAddress;     // recipient of e-mailed UIF declarations
    QString supportAddress; // recipient of e-mailed backups
    QString uploadFolder;   // the installation's upload area
};

// The company setup's defaults: the table's, with the two recipients from [Mail] UIFAddress and
// SupportAddress of the installation settings.
MailSettings setupMailDefaults(const QString &programFolder);

// The eleven values from the five files of programFolder, each absent one from defaults. A
// password stored in clear by an earlier version is read as it is; one that no longer opens
// (the key file lost or replaced) reads as empty.
MailSettings readMailSettings(const QString &programFolder, const MailSettings &defaults);

// Writes all eleven values, the passwords protected. Throws platform::core::IoError or
// platform::secret::SecretError.
void writeMailSettings(const QString &programFolder, const MailSettings &settings);

// The account of settings.method: Gmail through [Mail] GmailHost on port 587, or the custom
// server on its port; the address is user and sender; the certificates are [Mail] CAFile (empty:
// the system's). Throws platform::net::NetError for no method or a port that is not a whole
// number from 0 to 65535, before anything connects.
platform::net::SmtpSettings mailAccount(const MailSettings &settings, const QString &programFolder);

} // namespace data
