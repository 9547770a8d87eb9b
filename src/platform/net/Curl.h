#pragma once

// libcurl plumbing shared by the FTP and SMTP clients; not for use outside this layer.

#include "platform/net/NetError.h"

#include <QString>
#include <QStringList>

#include <curl/curl.h>

namespace platform::net::detail {

// One easy handle; reset between operations keeps its open connection.
class CurlHandle
{
public:
    CurlHandle();
    ~CurlHandle();
    CurlHandle(const CurlHandle &) = delete;
    CurlHandle &operator=(const CurlHandle &) = delete;

    CURL *get() const { return curl_; }

    // Clears every option, then sets the ones every operation uses: timeouts, no proxy, no
    // signals, certificate and host name checks, TLS 1.2 at least, and capture of the server's
    // replies (only replies: commands, which carry the password, are never kept).
    void reset(const QString &caFile, int connectTimeoutSeconds, int timeoutSeconds);

    // Runs the transfer; on failure throws NetError with "<what>: <cause>; server said: <reply>".
    void perform(const QString &what);

    // The last reply line the server sent.
    QString lastReply() const;

private:
    static int onDebug(CURL *, curl_infotype type, char *data, size_t size, void *self);

    CURL *curl_;
    char errorBuffer_[CURL_ERROR_SIZE];
    QStringList replies_;
};

// "host:port" as a URL authority ("[::1]:21" for IPv6); throws NetError for a host that
// holds anything but a name or an address.
QString authority(const QString &host, int port);

// Percent-encodes each '/'-separated segment of a remote path.
QString encodePath(const QString &path);

// Refuses text that could end a protocol line.
void requireSingleLine(const QString &text, const QString &what);

} // namespace platform::net::detail
