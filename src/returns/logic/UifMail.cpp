#include "returns/logic/UifMail.h"

#include "data/logic/MailSettings.h"

#include "platform/net/NetError.h"

#include <QFileInfo>

#include <exception>

namespace returns {

QStringList uifRecipients(const QString &text)
{
    QStringList recipients;
    for (const QString &part : text.split(QLatin1Char(',')))
        if (const QString address = part.trimmed(); !address.isEmpty())
            recipients.append(address);
    return recipients;
}

UifMailResult emailUifFile(const QString &programFolder, const QString &filePath)
{
    // What a send without an own server's settings uses: words that reach no server.
    data::MailSettings defaults = data::setupMailDefaults(programFolder);
    defaults.customServer = QStringLiteral("Server");
    defaults.customPort = QStringLiteral("PortNumber");
    defaults.customUser = QStringLiteral("Email");
    defaults.customPassword = QStringLiteral("Password");
    const data::MailSettings settings = data::readMailSettings(programFolder, defaults);
    if (settings.method != data::MailMethodGmail && settings.method != data::MailMethodCustom)
        return {UifMailOutcome::NoMethod, {}};
    try {
        if (filePath.isEmpty() || !QFileInfo(filePath).isFile())
            throw platform::net::NetError(QStringLiteral("The UIF file to send does not exist: ") + filePath);
        platform::net::MailMessage message;
        message.to = uifRecipients(settings.uifAddress);
        if (message.to.isEmpty())
            throw platform::net::NetError(QStringLiteral("No UIF recipient is set"));
        message.subject = QStringLiteral("Declarations");
        message.body = QStringLiteral("Please find UIF file attached");
        message.attachments = {filePath};
        platform::net::SmtpClient(data::mailAccount(settings, programFolder)).send(message);
        return {UifMailOutcome::Sent, {}};
    } catch (const std::exception &e) {
        return {UifMailOutcome::NotSent, QString::fromUtf8(e.what())};
    }
}

QString uifMailText(UifMailOutcome outcome)
{
    switch (outcome) {
    case UifMailOutcome::Sent:
        return QStringLiteral("Sent");
    case UifMailOutcome::NotSent:
        return QStringLiteral("Didnt send.");
    case UifMailOutcome::NoMethod:
        break;
    }
    return QStringLiteral("Please select an email Method in Company Information,");
}

} // namespace returns
