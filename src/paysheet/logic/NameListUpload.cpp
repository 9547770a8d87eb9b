#include "paysheet/logic/NameListUpload.h"

#include "paysheet/logic/SpeedFileDialogue.h"

#include "data/logic/InstallationSettings.h"
#include "data/logic/MailSettings.h"

#include "platform/core/Codec.h"
#include "platform/core/IoError.h"
#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/ini/IniFile.h"
#include "platform/peer/PeerFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace paysheet {

using platform::core::joinPath;

namespace {

const QString kUpload = QStringLiteral("Upload");
const QString kNotSetUp = QStringLiteral("Please do the Upload Setup in Company information first.");
const QString kNoNameList =
    QStringLiteral("Right click on the table by week 1 and 2 and export the namelist first.");
const QString kConnectionError = QStringLiteral("Error connecting to the server please try again.");

// Stores the file under its own name; false on any failure. No host: nothing to connect to.
bool store(const UploadSettings &settings, const QString &folder, const QString &path)
{
    if (settings.server.host.isEmpty())
        return false;
    try {
        platform::net::FtpClient client(settings.ftp(folder));
        client.upload(path, QFileInfo(path).fileName());
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// A customer's folder that stays inside the upload area: no "." or ".." level, no backslash.
bool insideUploadArea(const QString &folder)
{
    if (folder.contains(QLatin1Char('\\')))
        return false;
    const QStringList levels = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return !levels.isEmpty() && std::none_of(levels.begin(), levels.end(), [](const QString &level) {
        return level == QLatin1String(".") || level == QLatin1String("..");
    });
}

} // namespace

QString UploadSettings::remoteFolder(const QString &folder) const
{
    QString base = basePath;
    if (base.isEmpty()) {
        base = QStringLiteral("public_html");
        if (!siteFolder.isEmpty())
            base += QLatin1Char('/') + siteFolder;
        base += QStringLiteral("/clientuploads");
    }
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
    platform::ini::IniFile ini(joinPath(programFolder, data::InstallationSettingsFile));
    UploadSettings s;
    platform::net::FtpSettings &server = s.server;
    server.host = ini.readString(kUpload, QStringLiteral("Host")).trimmed();
    server.port = ini.readInteger(kUpload, QStringLiteral("Port"), 21);
    server.user = ini.readString(kUpload, QStringLiteral("User"));
    server.tls = ini.readBool(kUpload, QStringLiteral("PlainFtp"), false) ? platform::net::FtpTls::Never
                                                                          : platform::net::FtpTls::Required;
    server.caFile = ini.readString(kUpload, QStringLiteral("CAFile")).trimmed();
    server.timeoutSeconds = 30;
    s.siteFolder = ini.readString(kUpload, QStringLiteral("SiteFolder")).trimmed();
    s.basePath = ini.readString(kUpload, QStringLiteral("BasePath")).trimmed();
    server.password = data::serverPassword(programFolder, kUpload);
    return s;
}

QString uploadFolder(const QString &programFolder)
{
    return platform::ini::IniFile(joinPath(programFolder, data::UploadFile))
        .readString(kUpload, QStringLiteral("Folder"))
        .trimmed();
}

QString nameListFileName(const QString &payrollFolder)
{
    return QFileInfo(platform::core::withoutTrailingSeparator(payrollFolder)).fileName() +
           QStringLiteral("_NameList.csv");
}

QString nameListLogLine(const QString &fileName, const QDateTime &when)
{
    return fileName + QStringLiteral(", ") + platform::core::formatShortDate(when.date()) +
           QStringLiteral(", ") + platform::core::formatLongTime(when.time());
}

void appendNameListLog(const QString &path, const QString &line)
{
    QStringList lines;
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            throw platform::core::IoError::fromFile(file);
        lines = platform::core::decodeLines(file.readAll());
        file.close();
    }
    platform::peer::PeerFile log({.unmappable = platform::peer::Unmappable::Replace});
    for (const QString &l : lines)
        log.add(l);
    log.add(line);
    log.write(path);
}

bool uploadNameList(const NameListUpload &job, SpeedFileDialogue &dialogue)
{
    const QString folder = uploadFolder(job.programFolder);
    if (!insideUploadArea(folder)) {
        dialogue.message(kNotSetUp);
        return false;
    }
    const QString nameList =
        platform::core::findEntryNoCase(job.payrollFolder, nameListFileName(job.payrollFolder));
    if (nameList.isEmpty() || !QFileInfo(nameList).isFile()) {
        dialogue.message(kNoNameList);
        return false;
    }
    const UploadSettings settings = readUploadSettings(job.programFolder);
    if (!store(settings, folder, nameList)) {
        dialogue.message(kConnectionError);
        return false;
    }
    const QString log = platform::core::entryPath(job.homeFolder, NameListLogFile);
    try {
        appendNameListLog(log, nameListLogLine(QFileInfo(nameList).fileName(), job.now));
        if (!store(settings, folder, log))
            dialogue.message(kConnectionError);
    } catch (const platform::core::IoError &e) {
        dialogue.error(QString::fromUtf8(e.what()));
    }
    dialogue.message(QStringLiteral("Uploaded"));
    return true;
}

} // namespace paysheet
