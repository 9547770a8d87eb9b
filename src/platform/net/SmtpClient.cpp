/*
 * Checks the settings and the message, builds one MIME mail from them and has libcurl send it in a
 * single SMTP transfer. send() runs the address, subject and attachment checks first, then sets
 * the envelope, the headers and the body parts on the curl handle, and last performs the transfer.
 * The recipient list, the header list and the MIME tree are not copied by libcurl, so they have to
 * stay alive until perform() returns. A failed check throws NetError.
 */
#include "platform/net/SmtpClient.h"

#include "platform/net/Curl.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <memory>

namespace platform::net {

namespace {

struct MimeFree
{
    void operator()(curl_mime *mime) const { curl_mime_free(mime); }
};

struct ListFree
{
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

class StringList
{
public:
    void append(const QString &text)
    {
        // libcurl copies the text, so the temporary bytes may go. It returns the same head for a
        // list that has entries and a new head for an empty one; on failure the old list stays
        // owned here.
        curl_slist *grown = curl_slist_append(list_.get(), text.toUtf8().constData());
        if (!grown)
            throw NetError(QStringLiteral("out of memory"));
        // Without the release, reset() would free the old head, which is the list just grown
        // whenever it already had an entry.
        list_.release();
        list_.reset(grown);
    }
    curl_slist *get() const { return list_.get(); }

private:
    std::unique_ptr<curl_slist, ListFree> list_;
};

void requireAddress(const QString &address, const QString &what)
{
    static const QString forbidden = QStringLiteral(" <>,;\"()[]\\");
    const bool ok = address.count(QLatin1Char('@')) == 1 && !address.startsWith(QLatin1Char('@')) &&
                    !address.endsWith(QLatin1Char('@')) &&
                    std::none_of(address.begin(), address.end(), [](QChar c) {
                        return c.unicode() < 0x21 || c.unicode() == 0x7f || forbidden.contains(c);
                    });
    if (!ok)
        throw NetError(QStringLiteral("%1 \"%2\" is not a mail address").arg(what, address));
}

// A header value as RFC 2047 encoded words when it is not plain ASCII.
QString encodeHeader(const QString &text)
{
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
    if (ascii)
        return text;
    QStringList words;
    QByteArray chunk;
    // Goes by whole characters: a surrogate pair is joined before the conversion, so neither half
    // is encoded alone and no character is split between two encoded words.
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString character(text.at(i));
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            character += text.at(++i);
        const QByteArray bytes = character.toUtf8();
        // 45 bytes become 60 base64 characters, and with the 12 of the frame a word has 72, within
        // the 75 that RFC 2047 allows. With two-byte characters a chunk closes at 44 bytes, as the
        // next would make 46.
        if (chunk.size() + bytes.size() > 45) {
            words << QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(chunk.toBase64()) +
                         QStringLiteral("?=");
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty())
        words << QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(chunk.toBase64()) + QStringLiteral("?=");
    // Mail readers drop the blank between neighbouring encoded words, so it does not show up in
    // the text.
    return words.join(QLatin1Char(' '));
}

// Goes by the last suffix alone, in any letter case; the file's content is not looked at. A
// missing or unlisted suffix gets the general binary type.
const char *contentType(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return "application/pdf";
    if (suffix == QLatin1String("zip"))
        return "application/zip";
    if (suffix == QLatin1String("csv"))
        return "text/csv";
    if (suffix == QLatin1String("txt"))
        return "text/plain";
    if (suffix == QLatin1String("xml"))
        return "application/xml";
    return "application/octet-stream";
}

QString crlf(QString text)
{
    // Pairs are folded to a single LF first; otherwise the next step would make two line breaks of
    // each CR LF. "a\r\nb\rc" ends as "a\r\nb\r\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

} // namespace

SmtpClient::SmtpClient(SmtpSettings settings) : settings_(std::move(settings)) {}

QString SmtpClient::send(const MailMessage &message)
{
    // Everything is checked before connecting.
    const QString server = detail::authority(settings_.host, settings_.port);
    requireAddress(settings_.sender, QStringLiteral("sender"));
    if (message.to.isEmpty())
        throw NetError(QStringLiteral("no recipient"));
    for (const QString &to : message.to)
        requireAddress(to, QStringLiteral("recipient"));
    detail::requireSingleLine(message.subject, QStringLiteral("subject"));
    for (const QString &path : message.attachments) {
        const QFileInfo info(path);
        if (!info.isFile() || !info.isReadable())
            throw NetError(QStringLiteral("attachment %1 cannot be read").arg(path));
    }

    detail::CurlHandle curl;
    CURL *c = curl.get();
    curl.reset(settings_.caFile, settings_.connectTimeoutSeconds, settings_.timeoutSeconds);
    // libcurl copies string options, so the temporary byte arrays passed here and below need to
    // last only for the call.
    curl_easy_setopt(c, CURLOPT_URL, (QStringLiteral("smtp://") + server).toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
    // Makes the transfer fail when the server offers no STARTTLS, instead of going on in plain
    // text with the log-in and the mail.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    if (!settings_.user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, settings_.user.toUtf8().constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, settings_.password.toUtf8().constData());
    }
    // The envelope sender and recipients steer delivery; the From and To headers further down are
    // only what the reader sees.
    curl_easy_setopt(c, CURLOPT_MAIL_FROM,
                     (QLatin1Char('<') + settings_.sender + QLatin1Char('>')).toUtf8().constData());
    StringList recipients;
    for (const QString &to : message.to)
        recipients.append(QLatin1Char('<') + to + QLatin1Char('>'));
    // Only the pointer is stored, so the list must be complete here and outlive the transfer.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

    const QString domain = settings_.sender.section(QLatin1Char('@'), 1);
    StringList headers;
    headers.append(QStringLiteral("From: ") + settings_.sender);
    headers.append(QStringLiteral("To: ") + message.to.join(QStringLiteral(", ")));
    headers.append(QStringLiteral("Subject: ") + encodeHeader(message.subject));
    headers.append(QStringLiteral("Date: ") + QDateTime::currentDateTime().toString(Qt::RFC2822Date));
    headers.append(QStringLiteral("Message-ID: <%1@%2>")
                       .arg(QUuid::createUuid().toString(QUuid::WithoutBraces), domain));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    // Declared after the curl handle and therefore freed before it, on a throw as well.
    std::unique_ptr<curl_mime, MimeFree> mime(curl_mime_init(c));
    curl_mimepart *part = curl_mime_addpart(mime.get());
    const QByteArray body = crlf(message.body).toUtf8();
    // The size is passed, so the body is not measured by a terminating zero; libcurl takes its own
    // copy.
    curl_mime_data(part, body.constData(), size_t(body.size()));
    curl_mime_type(part, "text/plain; charset=utf-8");
    // Keeps the encoded lines short and in ASCII, whatever the length and language of the body's
    // lines.
    curl_mime_encoder(part, "quoted-printable");
    for (const QString &path : message.attachments) {
        part = curl_mime_addpart(mime.get());
        // A file can disappear after the check at the top, so the result is tested again. libcurl
        // reads the content only during the transfer, so the files must stay in place until then.
        if (curl_mime_filedata(part, QFile::encodeName(path).constData()) != CURLE_OK)
            throw NetError(QStringLiteral("attachment %1 cannot be read").arg(path));
        // Sends the bare file name in UTF-8, in place of the one libcurl took from the locally
        // encoded path.
        curl_mime_filename(part, QFileInfo(path).fileName().toUtf8().constData());
        curl_mime_type(part, contentType(path));
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    curl.perform(QStringLiteral("Sending mail through %1 failed").arg(server));
    return curl.lastReply();
}

} // namespace platform::net
