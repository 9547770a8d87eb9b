#include "platform/net/Curl.h"

#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

#include <linux/sockios.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::net::detail {

// What the hooks into libcurl and OpenSSL need and learn about one handle's connections.
struct CurlHandle::Hooks
{
    int (*keepSession)(SSL *, SSL_SESSION *) = nullptr; // libcurl's own session cache
    bool sessionSpent = false;
    int handshakes = 0;    // TLS handshakes under way
    int stallSeconds = 60; // the longest wait for progress
};

namespace {

using Hooks = CurlHandle::Hooks;

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool overOpenSsl()
{
    static const bool openSsl = [] {
        const curl_version_info_data *info = curl_version_info(CURLVERSION_NOW);
        return info && info->ssl_version && std::strncmp(info->ssl_version, "OpenSSL/", 8) == 0;
    }();
    return openSsl;
}

int hooksIndex()
{
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

Hooks *hooksOf(const SSL *ssl)
{
    return static_cast<Hooks *>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), hooksIndex()));
}

int onNewSession(SSL *ssl, SSL_SESSION *session)
{
    Hooks *hooks = hooksOf(ssl);
    if (!hooks)
        return 0;
    hooks->sessionSpent = false;
    return hooks->keepSession ? hooks->keepSession(ssl, session) : 0;
}

void onTlsState(const SSL *ssl, int where, int)
{
    Hooks *hooks = hooksOf(ssl);
    if (!hooks)
        return;
    if (where & SSL_CB_HANDSHAKE_START)
        ++hooks->handshakes;
    if (where & SSL_CB_HANDSHAKE_DONE) {
        hooks->handshakes = std::max(0, hooks->handshakes - 1);
        // A TLS 1.3 ticket resumes one connection; the server sends a new one on it afterwards.
        if (SSL_session_reused(ssl) && SSL_version(ssl) >= TLS1_3_VERSION)
            hooks->sessionSpent = true;
    }
}

// Called for each connection's context once libcurl has set it up, its session callback included.
CURLcode onSslContext(CURL *, void *context, void *self)
{
    auto *ctx = static_cast<SSL_CTX *>(context);
    auto *hooks = static_cast<Hooks *>(self);
    const auto keep = SSL_CTX_sess_get_new_cb(ctx);
    if (keep != &onNewSession)
        hooks->keepSession = keep;
    SSL_CTX_set_ex_data(ctx, hooksIndex(), hooks);
    SSL_CTX_sess_set_new_cb(ctx, &onNewSession);
    SSL_CTX_set_info_callback(ctx, &onTlsState);
    return CURLE_OK;
}

// libcurl closes an upload's data connection as soon as the last bytes are queued. Should the
// server write to it after that (a TLS 1.3 server's session ticket, say), the kernel answers
// with a reset and throws away what was still queued: the server then stores a shortened file
// and reports success. So while anything is unsent, shut the sending side only and read until
// the server closes, or until nothing has moved for the stall time. A peer that goes on
// sending more than such messages (a download given up) is cut off as before.
int closeSocket(void *self, curl_socket_t fd)
{
    const auto *hooks = static_cast<const Hooks *>(self);
    int unsent = 0;
    if (::ioctl(fd, SIOCOUTQ, &unsent) == 0 && unsent > 0 && ::shutdown(fd, SHUT_WR) == 0) {
        using Clock = std::chrono::steady_clock;
        const auto stall = std::chrono::seconds(hooks->stallSeconds);
        auto moved = Clock::now();
        char sink[4096];
        qint64 received = 0;
        for (;;) {
            pollfd wait{fd, POLLIN, 0};
            if (::poll(&wait, 1, 50) > 0) {
                const ssize_t got = ::recv(fd, sink, sizeof sink, 0);
                if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                    break; // closed by the server, which has it all, or gone
                if (got > 0) {
                    received += got;
                    if (received > 65536)
                        break;
                    moved = Clock::now();
                }
            }
            int left = 0;
            if (::ioctl(fd, SIOCOUTQ, &left) != 0)
                break;
            if (left < unsent) {
                unsent = left;
                moved = Clock::now();
            } else if (Clock::now() - moved > stall) {
                break;
            }
        }
    }
    return ::close(fd);
}

bool isHostCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_') ||
           c == QLatin1Char(':');
}

bool watchesASocket(CURLM *multi)
{
    fd_set readable;
    fd_set writable;
    fd_set failed;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    int highest = -1;
    return curl_multi_fdset(multi, &readable, &writable, &failed, &highest) == CURLM_OK && highest >= 0;
}

// A reply that refuses: 4xx or 5xx.
bool isRefusal(const QString &reply)
{
    return reply.size() >= 3 && (reply.at(0) == QLatin1Char('4') || reply.at(0) == QLatin1Char('5')) &&
           reply.at(1).isDigit() && reply.at(2).isDigit();
}

} // namespace

CurlHandle::CurlHandle() : hooks_(std::make_unique<Hooks>())
{
    globalInit();
    open();
    errorBuffer_[0] = '\0';
}

CurlHandle::~CurlHandle()
{
    close();
}

void CurlHandle::open()
{
    multi_ = curl_multi_init();
    curl_ = curl_easy_init();
    if (!multi_ || !curl_) {
        close();
        throw NetError(QStringLiteral("cannot start a network session"));
    }
    *hooks_ = Hooks();
}

void CurlHandle::close()
{
    // The multi handle holds the connections: closing it ends them (FTP and SMTP send QUIT).
    if (multi_)
        curl_multi_cleanup(multi_);
    if (curl_)
        curl_easy_cleanup(curl_);
    multi_ = nullptr;
    curl_ = nullptr;
}

void CurlHandle::reopen()
{
    close();
    open();
}

bool CurlHandle::tlsSessionSpent() const
{
    return hooks_->sessionSpent;
}

void CurlHandle::reset(const QString &caFile, int connectTimeoutSeconds, int timeoutSeconds)
{
    curl_easy_reset(curl_);
    reply_.clear();
    quitting_ = false;
    errorBuffer_[0] = '\0';
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_PROXY, "");
    curl_easy_setopt(curl_, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, long(qMax(1, connectTimeoutSeconds)));
    // A server that stops answering, or a transfer that stops moving, fails after timeoutSeconds.
    const long stall = qMax(1, timeoutSeconds);
    curl_easy_setopt(curl_, CURLOPT_SERVER_RESPONSE_TIMEOUT, stall);
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, stall);
    curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl_, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    if (!caFile.isEmpty())
        curl_easy_setopt(curl_, CURLOPT_CAINFO, caFile.toLocal8Bit().constData());
    hooks_->stallSeconds = int(stall);
    curl_easy_setopt(curl_, CURLOPT_CLOSESOCKETFUNCTION, &closeSocket);
    curl_easy_setopt(curl_, CURLOPT_CLOSESOCKETDATA, hooks_.get());
    if (overOpenSsl()) {
        curl_easy_setopt(curl_, CURLOPT_SSL_CTX_FUNCTION, &onSslContext);
        curl_easy_setopt(curl_, CURLOPT_SSL_CTX_DATA, hooks_.get());
    }
    curl_easy_setopt(curl_, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl_, CURLOPT_DEBUGFUNCTION, &CurlHandle::onDebug);
    curl_easy_setopt(curl_, CURLOPT_DEBUGDATA, this);
}

int CurlHandle::onDebug(CURL *, curl_infotype type, char *data, size_t size, void *self)
{
    auto *handle = static_cast<CurlHandle *>(self);
    if (type == CURLINFO_HEADER_OUT) {
        // A command: the replies before it answered the one before. Only QUIT is told apart;
        // the text of a command is never kept.
        handle->quitting_ =
            QByteArray(data, qsizetype(size)).trimmed().compare("QUIT", Qt::CaseInsensitive) == 0;
        if (!handle->quitting_)
            handle->reply_.clear();
    } else if (type == CURLINFO_HEADER_IN && !handle->quitting_) {
        const QString line = QString::fromUtf8(data, qsizetype(size)).trimmed();
        if (!line.isEmpty())
            handle->reply_ = line;
    }
    return 0;
}

void CurlHandle::perform(const QString &what)
{
    hooks_->handshakes = 0;
    CURLMcode status = curl_multi_add_handle(multi_, curl_);
    CURLcode code = CURLE_OK;
    int running = 1;
    while (status == CURLM_OK) {
        status = curl_multi_perform(multi_, &running);
        if (status != CURLM_OK || running == 0)
            break;
        // libcurl 7.88 sometimes waits on too little: on nothing at all while it starts an FTP
        // data connection, and on the data connection alone while its TLS handshake waits for
        // the server, which starts it only on the transfer command, so the replies to the
        // commands before go unnoticed. Then look again soon instead of after a second.
        const bool blind = hooks_->handshakes > 0 || !watchesASocket(multi_);
        status = curl_multi_poll(multi_, nullptr, 0, blind ? 2 : 1000, nullptr);
    }
    int queued = 0;
    while (const CURLMsg *message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == curl_)
            code = message->data.result;
    }
    curl_multi_remove_handle(multi_, curl_);
    if (status != CURLM_OK)
        throw NetError(what + QStringLiteral(": ") + QString::fromUtf8(curl_multi_strerror(status)));
    if (code == CURLE_OK)
        return;

    QString cause = QString::fromUtf8(errorBuffer_).trimmed();
    if (cause.isEmpty())
        cause = QString::fromUtf8(curl_easy_strerror(code));
    if (code == CURLE_PEER_FAILED_VERIFICATION)
        cause = QStringLiteral("the server's certificate failed verification: ") + cause;
    QString message = what + QStringLiteral(": ") + cause;
    // Only a refusal explains a failure; a positive reply (such as "234" before a failed TLS
    // handshake) is not quoted.
    const QString reply = isRefusal(reply_) ? reply_ : QString();
    if (!reply.isEmpty())
        message += QStringLiteral("; server said: ") + reply;
    throw NetError(message, int(code), reply.left(3).toLong(), reply);
}

QString authority(const QString &host, int port)
{
    if (host.isEmpty() || !std::all_of(host.begin(), host.end(), isHostCharacter))
        throw NetError(QStringLiteral("invalid server name \"%1\"").arg(host));
    if (port < 1 || port > 65535)
        throw NetError(QStringLiteral("invalid port %1 for server %2").arg(port).arg(host));
    const QString name = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return name + QLatin1Char(':') + QString::number(port);
}

QString encodePath(const QString &path)
{
    QStringList segments;
    for (const QString &segment : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        segments << QString::fromLatin1(QUrl::toPercentEncoding(segment));
    return segments.join(QLatin1Char('/'));
}

void requireSingleLine(const QString &text, const QString &what)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            throw NetError(QStringLiteral("%1 holds a line break").arg(what));
    }
}

} // namespace platform::net::detail
