#pragma once

// The installation's upload server, [Upload] of KorvelLone.ini in the program folder: Host, Port
// (21), User, Password (stored protected; a clear value is protected when read), SiteFolder,
// BasePath (default "public_html/" SiteFolder "/clientuploads"), PlainFtp (default false:
// explicit TLS 1.2 or more is required, with the server's certificate and host name verified),
// CAFile (the PEM certificates trusted; empty: the system's).
//
//   const data::UploadSettings s = data::readUploadSettings(platform::core::programFolder());
//   platform::net::FtpClient client(s.ftp(customerFolder));

#include "platform/net/FtpClient.h"

#include <QString>

namespace data {

struct UploadSettings
{
    // Host, port, account (the password clear, in memory only), TLS and trusted certificates;
    // its remoteFolder is set by ftp().
    platform::net::FtpSettings server;
    QString siteFolder;
    QString basePath; // empty: "public_html", the site folder, "clientuploads"

    // The base path and then folder, levels separated by "/".
    QString remoteFolder(const QString &folder) const;
    // The server with remoteFolder(folder).
    platform::net::FtpSettings ftp(const QString &folder) const;
};

// From KorvelLone.ini of programFolder; a clear password is written back protected. A stored
// password that does not open under this installation's key reads as empty.
UploadSettings readUploadSettings(const QString &programFolder);

// [Upload] Folder of Upload.ini in programFolder, without blanks around it.
QString uploadFolder(const QString &programFolder);

} // namespace data
