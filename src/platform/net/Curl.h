#pragma once

// libcurl plumbing shared by the FTP and SMTP clients; not for use outside this layer.

#include "platform/net/NetError.h"

#include <QString>
#include <QStringList>

#include <memory>

#include <curl/curl.h>

namespace platform::net::detail {

// One easy handle driven by its own multi handle, which keeps the open connection between
// operations; reset between operations keeps it too.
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

    // Runs the transfer; on failure throws NetError with "<what>: <cause>" followed by
    // "; server said: <reply>" when the server refused the command that failed.
    void perform(const QString &what);

    // The last reply line to the last command before QUIT.
    QString lastReply() const { return reply_; }

    // True when the only TLS session this handle could offer has already resumed a TLS 1.3
    // connection and the server has sent no new one since: such a ticket is refused.
    bool tlsSessionSpent() const;

    // Closes every connection and forgets the TLS sessions.
    void reopen();

    struct Hooks;

private:
    static int onDebug(CURL *, curl_infotype type, char *data, size_t size, void *self);
    void open();
    void close();

    CURLM *multi_ = nullptr;
    CURL *curl_ = nullptr;
    std::unique_ptr<Hooks> hooks_;
    char errorBuffer_[CURL_ERROR_SIZE];
    QString reply_;
    bool quitting_ = false;
};

// "host:port" as a URL authority ("[::1]:21" for IPv6); throws NetError for a host that
// holds anything but a name or an address.
QString authority(const QString &host, int port);

// Percent-encodes each '/'-separated segment of a remote path.
QString encodePath(const QString &path);

// Refuses text that could end a protocol line.
void requireSingleLine(const QString &text, const QString &what);

} // namespace platform::net::detail
