/*
 * Runs FTP downloads, uploads and name listings over one libcurl handle that lives as long as the
 * client, so a log-in can serve several calls. Each operation first has the handle reset and given
 * its URL, log-in and TLS options, then adds its own callbacks and blocks in the transfer, which
 * throws NetError on failure. That order matters: the reset clears every option set before it.
 */
#include "platform/net/FtpClient.h"

#include "platform/net/Curl.h"

#include <QFile>
#include <QSaveFile>
#include <QUrl>

namespace platform::net {

using detail::CurlHandle;

struct FtpClient::Private
{
    FtpSettings settings;
    CurlHandle curl;

    QString location() const { return detail::authority(settings.host, settings.port); }

    // Resets the handle for a transfer of path (below the remote folder) and returns what to
    // name in errors.
    QString prepare(const QString &path, bool folder)
    {
        // Checked before encoding, which would hide a line break as %0A.
        detail::requireSingleLine(path, QStringLiteral("remote name"));
        detail::requireSingleLine(settings.remoteFolder, QStringLiteral("remote folder"));
        // Folder "/in/new/" and path "a b.txt" give "in/new/a%20b.txt": empty segments drop out,
        // so the URL stays relative to the log-in folder.
        QString full = detail::encodePath(settings.remoteFolder);
        const QString tail = detail::encodePath(path);
        if (!tail.isEmpty())
            full += (full.isEmpty() ? QString() : QStringLiteral("/")) + tail;
        QString url = QStringLiteral("ftp://") + location() + QLatin1Char('/') + full;
        // The closing slash makes libcurl list a folder instead of fetching a file; with an empty
        // path the URL already ends in one.
        if (folder && !full.isEmpty())
            url += QLatin1Char('/');

        // Each data connection must resume the control connection's TLS session, and a TLS 1.3
        // ticket resumes one connection only. The server sends a new ticket on every data
        // connection, but libcurl mostly closes an upload's connection before that arrives:
        // then log in afresh for new tickets rather than offer the spent one.
        if (curl.tlsSessionSpent())
            curl.reopen();
        // Taken only now, because reopening replaces the easy handle and an earlier pointer would
        // dangle.
        CURL *c = curl.get();
        curl.reset(settings.caFile, settings.connectTimeoutSeconds, settings.timeoutSeconds);
        // libcurl copies string options, so these temporary buffers may go at the end of the
        // statement.
        curl_easy_setopt(c, CURLOPT_URL, url.toUtf8().constData());
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
        if (!settings.user.isEmpty()) { // else anonymous
            curl_easy_setopt(c, CURLOPT_USERNAME, settings.user.toUtf8().constData());
            curl_easy_setopt(c, CURLOPT_PASSWORD, settings.password.toUtf8().constData());
        }
        curl_easy_setopt(c, CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V4));
        curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 1L); // passive: EPSV, then PASV
        curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
        long useSsl = CURLUSESSL_NONE;
        if (settings.tls == FtpTls::IfOffered)
            useSsl = CURLUSESSL_TRY;
        else if (settings.tls == FtpTls::Required)
            useSsl = CURLUSESSL_ALL;
        curl_easy_setopt(c, CURLOPT_USE_SSL, useSsl);
        curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
        // Both arguments are filled in at once, so a "%1" inside a remote name is left alone.
        return QStringLiteral("ftp://%1/%2").arg(location(), QUrl::fromPercentEncoding(full.toUtf8()));
    }
};

namespace {

// A failed write returns -1, which as size_t differs from the byte count offered, and libcurl then
// ends the transfer with a write error.
size_t writeToDevice(char *data, size_t size, size_t count, void *device)
{
    return size_t(static_cast<QIODevice *>(device)->write(data, qint64(size * count)));
}

size_t appendToBuffer(char *data, size_t size, size_t count, void *buffer)
{
    static_cast<QByteArray *>(buffer)->append(data, qsizetype(size * count));
    return size * count;
}

// 0 marks the end of the file; a read error must abort instead, or -1 would pass as a huge count.
size_t readFromDevice(char *data, size_t size, size_t count, void *device)
{
    const qint64 n = static_cast<QIODevice *>(device)->read(data, qint64(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

} // namespace

// Throws NetError if libcurl gives no handles; no connection is made before the first operation.
FtpClient::FtpClient(FtpSettings settings) : d(std::make_unique<Private>())
{
    d->settings = std::move(settings);
}

FtpClient::~FtpClient() = default;

void FtpClient::download(const QString &remoteName, const QString &localPath)
{
    const QString source = d->prepare(remoteName, false);
    QSaveFile out(localPath);
    if (!out.open(QIODevice::WriteOnly))
        throw NetError(QStringLiteral("Download of %1 failed: cannot write %2: %3")
                           .arg(source, localPath, out.errorString()));
    CURL *c = d->curl.get();
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &writeToDevice);
    // The callback casts the void pointer back to QIODevice, so exactly that type must go in.
    curl_easy_setopt(c, CURLOPT_WRITEDATA, static_cast<QIODevice *>(&out));
    d->curl.perform(QStringLiteral("Download of %1 failed").arg(source)); // out discards its data
    if (!out.commit())
        throw NetError(QStringLiteral("Download of %1 failed: cannot write %2: %3")
                           .arg(source, localPath, out.errorString()));
}

void FtpClient::upload(const QString &localPath, const QString &remoteName)
{
    const QString target = d->prepare(remoteName, false);
    QFile in(localPath);
    if (!in.open(QIODevice::ReadOnly))
        throw NetError(QStringLiteral("Upload to %1 failed: cannot read %2: %3")
                           .arg(target, localPath, in.errorString()));
    CURL *c = d->curl.get();
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &readFromDevice);
    curl_easy_setopt(c, CURLOPT_READDATA, static_cast<QIODevice *>(&in));
    // Lets libcurl report an upload that ends short of this size.
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(in.size()));
    curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR));
    d->curl.perform(QStringLiteral("Upload of %1 to %2 failed").arg(localPath, target));
}

QStringList FtpClient::list(const QString &folder)
{
    const QString source = d->prepare(folder, true);
    QByteArray listing;
    CURL *c = d->curl.get();
    curl_easy_setopt(c, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &appendToBuffer);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &listing);
    d->curl.perform(QStringLiteral("Listing of %1 failed").arg(source));
    QStringList names;
    for (const QByteArray &line : listing.split('\n')) {
        // "a.txt\r\nb.txt\r\n" splits into "a.txt\r", "b.txt\r" and an empty rest, giving two
        // names.
        const QByteArray name = line.endsWith('\r') ? line.chopped(1) : line;
        if (!name.isEmpty())
            names << QString::fromUtf8(name);
    }
    return names;
}

} // namespace platform::net
