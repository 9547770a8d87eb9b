#include "platform/net/Curl.h"

#include <QUrl>

#include <algorithm>
#include <cstring>
#include <mutex>

#include <openssl/ssl.h>
#include <sys/select.h>

namespace platform::net::detail {

// What the OpenSSL hooks learn about one handle's TLS connections.
struct CurlHandle::Tls
{
    int (*keepSession)(SSL *, SSL_SESSION *) = nullptr; // libcurl's own session cache
    bool sessionSpent = false;
    int handshakes = 0; // handshakes under way
};

namespace {

using Tls = CurlHandle::Tls;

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

int tlsIndex()
{
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

Tls *tlsOf(const SSL *ssl)
{
    return static_cast<Tls *>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), tlsIndex()));
}

int onNewSession(SSL *ssl, SSL_SESSION *session)
{
    Tls *tls = tlsOf(ssl);
    if (!tls)
        return 0;
    tls->sessionSpent = false;
    return tls->keepSession ? tls->keepSession(ssl, session) : 0;
}

void onTlsState(const SSL *ssl, int where, int)
{
    Tls *tls = tlsOf(ssl);
    if (!tls)
        return;
    if (where & SSL_CB_HANDSHAKE_START)
        ++tls->handshakes;
    if (where & SSL_CB_HANDSHAKE_DONE) {
        tls->handshakes = std::max(0, tls->handshakes - 1);
        // A TLS 1.3 ticket resumes one connection; the server sends a new one on it afterwards.
        if (SSL_session_reused(ssl) && SSL_version(ssl) >= TLS1_3_VERSION)
            tls->sessionSpent = true;
    }
}

// Called for each connection's context once libcurl has set it up, its session callback included.
CURLcode onSslContext(CURL *, void *context, void *self)
{
    auto *ctx = static_cast<SSL_CTX *>(context);
    auto *tls = static_cast<Tls *>(self);
    const auto keep = SSL_CTX_sess_get_new_cb(ctx);
    if (keep != &onNewSession)
        tls->keepSession = keep;
    SSL_CTX_set_ex_data(ctx, tlsIndex(), tls);
    SSL_CTX_sess_set_new_cb(ctx, &onNewSession);
    SSL_CTX_set_info_callback(ctx, &onTlsState);
    return CURLE_OK;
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

CurlHandle::CurlHandle() : tls_(std::make_unique<Tls>())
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
    *tls_ = Tls();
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
    return tls_->sessionSpent;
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
    if (overOpenSsl()) {
        curl_easy_setopt(curl_, CURLOPT_SSL_CTX_FUNCTION, &onSslContext);
        curl_easy_setopt(curl_, CURLOPT_SSL_CTX_DATA, tls_.get());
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
    tls_->handshakes = 0;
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
        const bool blind = tls_->handshakes > 0 || !watchesASocket(multi_);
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
