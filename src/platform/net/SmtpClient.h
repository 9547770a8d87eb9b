#pragma once

#include "platform/net/NetError.h"

#include <QString>
#include <QStringList>

namespace platform::net {

struct SmtpSettings
{
    QString host;
    int port = 587;
    QString user; // empty: no log-in
    QString password;
    QString sender; // the sender's address
    QString caFile; // PEM certificates to trust; empty: the system's
    int connectTimeoutSeconds = 15;
    int timeoutSeconds = 60; // longest wait for a reply or for progress while sending
};

struct MailMessage
{
    QStringList to; // recipients' addresses
    QString subject;
    QString body;            // plain text
    QStringList attachments; // files, sent under their own names
};

// Sends mail through one account with explicit TLS (STARTTLS, required), the server's
// certificate and host name verified and TLS 1.2 at least, whatever older choice a setting
// holds. Every failure throws NetError with the server's text.
class SmtpClient
{
public:
    explicit SmtpClient(SmtpSettings settings);

    // Sends message and returns the server's reply to it ("250 ...").
    QString send(const MailMessage &message);

private:
    SmtpSettings settings_;
};

} // namespace platform::net
