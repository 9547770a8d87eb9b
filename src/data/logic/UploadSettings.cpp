/*
 * Reads the upload server's settings from ini files in the program folder and works out the remote
 * path for an upload. readUploadSettings fills one UploadSettings, and ftp() then copies its
 * server part and sets the path on the copy, so the same settings can serve several folders.
 * uploadFolder reads the folder name from a separate ini file.
 */
#include "data/logic/UploadSettings.h"

#include "data/logic/InstallationSettings.h"
#include "data/logic/MailSettings.h"

#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"

namespace data {

using platform::core::joinPath;

namespace {

const QString kUpload = QStringLiteral("Upload");

} // namespace

QString UploadSettings::remoteFolder(const QString &folder) const
{
    QString base = basePath;
    // An explicit base path replaces the default entirely, and siteFolder is then ignored. With no
    // base path, site folder "abc" gives "public_html/abc/clientuploads".
    if (base.isEmpty()) {
        base = QStringLiteral("public_html");
        if (!siteFolder.isEmpty())
            base += QLatin1Char('/') + siteFolder;
        base += QStringLiteral("/clientuploads");
    }
    // Trailing slashes go first so that the join adds exactly one: "/data//" with folder "x" gives
    // "/data/x".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return folder.isEmpty() ? base : base + QLatin1Char('/') + folder;
}

platform::net::FtpSettings UploadSettings::ftp(const QString &folder) const
{
    platform::net::FtpSettings s = server;
    s.remoteFolder = remoteFolder(folder);
    return s;
}

UploadSettings readUploadSettings(const QString &programFolder)
{
    platform::ini::IniFile ini(joinPath(programFolder, InstallationSettingsFile));
    UploadSettings s;
    platform::net::FtpSettings &server = s.server;
    server.host = ini.readString(kUpload, QStringLiteral("Host")).trimmed();
    server.port = ini.readInteger(kUpload, QStringLiteral("Port"), 21);
    server.user = ini.readString(kUpload, QStringLiteral("User"));
    // A missing PlainFtp key counts as false, so encryption is dropped only by an explicit
    // setting.
    server.tls = ini.readBool(kUpload, QStringLiteral("PlainFtp"), false) ? platform::net::FtpTls::Never
                                                                          : platform::net::FtpTls::Required;
    server.caFile = ini.readString(kUpload, QStringLiteral("CAFile")).trimmed();
    server.timeoutSeconds = 30;
    s.siteFolder = ini.readString(kUpload, QStringLiteral("SiteFolder")).trimmed();
    s.basePath = ini.readString(kUpload, QStringLiteral("BasePath")).trimmed();
    server.password = serverPassword(programFolder, kUpload);
    return s;
}

QString uploadFolder(const QString &programFolder)
{
    return platform::ini::IniFile(joinPath(programFolder, UploadFile))
        .readString(kUpload, QStringLiteral("Folder"))
        .trimmed();
}

} // namespace data
