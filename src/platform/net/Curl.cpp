#include "platform/net/Curl.h"

#include <QUrl>

#include <algorithm>

#include <mutex>

namespace platform::net::detail {

namespace {

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool isHostCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_') ||
           c == QLatin1Char(':');
}

} // namespace

CurlHandle::CurlHandle()
{
    globalInit();
    curl_ = curl_easy_init();
    if (!curl_)
        throw NetError(QStringLiteral("cannot start a network session"));
    errorBuffer_[0] = '\0';
}

CurlHandle::~CurlHandle()
{
    curl_easy_cleanup(curl_);
}

void CurlHandle::reset(const QString &caFile, int connectTimeoutSeconds, int timeoutSeconds)
{
    curl_easy_reset(curl_);
    replies_.clear();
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
    curl_easy_setopt(curl_, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl_, CURLOPT_DEBUGFUNCTION, &CurlHandle::onDebug);
    curl_easy_setopt(curl_, CURLOPT_DEBUGDATA, this);
}

int CurlHandle::onDebug(CURL *, curl_infotype type, char *data, size_t size, void *self)
{
    if (type == CURLINFO_HEADER_IN) {
        auto *handle = static_cast<CurlHandle *>(self);
        const QString line = QString::fromUtf8(data, qsizetype(size)).trimmed();
        if (!line.isEmpty()) {
            handle->replies_ << line;
            if (handle->replies_.size() > 50)
                handle->replies_.removeFirst();
        }
    }
    return 0;
}

void CurlHandle::perform(const QString &what)
{
    const CURLcode code = curl_easy_perform(curl_);
    if (code == CURLE_OK)
        return;
    long response = 0;
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &response);
    QString cause = QString::fromUtf8(errorBuffer_).trimmed();
    if (cause.isEmpty())
        cause = QString::fromUtf8(curl_easy_strerror(code));
    QString message = what + QStringLiteral(": ") + cause;
    const QString reply = lastReply();
    if (!reply.isEmpty())
        message += QStringLiteral("; server said: ") + reply;
    throw NetError(message, int(code), response, reply);
}

QString CurlHandle::lastReply() const
{
    return replies_.isEmpty() ? QString() : replies_.last();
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
