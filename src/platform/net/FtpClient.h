#pragma once

#include "platform/net/NetError.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace platform::net {

enum class FtpTls
{
    Never,     // clear text only
    IfOffered, // explicit TLS (AUTH TLS) when the server offers it, clear text otherwise
    Required,  // explicit TLS or no connection
};

struct FtpSettings
{
    QString host;
    int port = 21;
    QString user;
    QString password;
    QString remoteFolder; // below the log-in folder, levels separated by '/'
    FtpTls tls = FtpTls::IfOffered;
    QString caFile; // PEM certificates to trust; empty: the system's
    int connectTimeoutSeconds = 15;
    int timeoutSeconds = 60; // longest wait for a reply or for transfer progress
};

// An FTP session: passive mode, binary transfers, IPv4, no proxy. A connection is kept open
// between calls on one client; over TLS every data connection resumes the TLS session, and
// when one spent the client's TLS 1.3 ticket without bringing a new one the next call logs in
// again. Every failure throws NetError.
class FtpClient
{
public:
    explicit FtpClient(FtpSettings settings);
    ~FtpClient();
    FtpClient(const FtpClient &) = delete;
    FtpClient &operator=(const FtpClient &) = delete;

    // Fetches remoteFolder/remoteName into localPath. The data goes to a temporary file beside
    // localPath that replaces it only once the transfer is complete, so a failure leaves the
    // earlier local file as it was.
    void download(const QString &remoteName, const QString &localPath);

    // Stores localPath as remoteFolder/remoteName, creating missing remote folders.
    void upload(const QString &localPath, const QString &remoteName);

    // The names in remoteFolder, or in its sub-folder folder.
    QStringList list(const QString &folder = {});

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform::net
