/*
 * Sends the payroll's name list to the customer's upload folder, then adds a line to a local log
 * and sends that too. The folder check, the search for the list and its upload follow in that
 * order, and a failure in one of them ends the command. The result depends on the name list alone,
 * not on the log.
 */
#include "paysheet/logic/NameListUpload.h"

#include "paysheet/logic/SpeedFileDialogue.h"

#include "data/logic/UploadSettings.h"

#include "platform/core/Codec.h"
#include "platform/core/IoError.h"
#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/peer/PeerFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace paysheet {

namespace {

const QString kNotSetUp = QStringLiteral("Please do the Upload Setup in Company information first.");
const QString kNoNameList =
    QStringLiteral("Right click on the table by week 1 and 2 and export the namelist first.");
const QString kConnectionError = QStringLiteral("Error connecting to the server please try again.");

// Stores the file under its own name; false on any failure. No host: nothing to connect to.
bool store(const data::UploadSettings &settings, const QString &folder, const QString &path)
{
    if (settings.server.host.isEmpty())
        return false;
    try {
        platform::net::FtpClient client(settings.ftp(folder));
        client.upload(path, QFileInfo(path).fileName());
        return true;
    } catch (const std::exception &) {
        // The reason is dropped here; the caller shows the same message for every failed transfer.
        return false;
    }
}

// A customer's folder that stays inside the upload area: no "." or ".." level, no backslash.
bool insideUploadArea(const QString &folder)
{
    if (folder.contains(QLatin1Char('\\')))
        return false;
    // Empty parts are skipped, so "a//b" counts as two levels, while "/" has none and is refused.
    // A level is refused only when it consists of the dots alone: "a/../b" fails, "a..b" passes.
    const QStringList levels = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return !levels.isEmpty() && std::none_of(levels.begin(), levels.end(), [](const QString &level) {
        return level == QLatin1String(".") || level == QLatin1String("..");
    });
}

} // namespace

QString nameListFileName(const QString &payrollFolder)
{
    // Without the stripping, a path ending in a separator would have an empty file name.
    return QFileInfo(platform::core::withoutTrailingSeparator(payrollFolder)).fileName() +
           QStringLiteral("_NameList.csv");
}

QString nameListLogLine(const QString &fileName, const QDateTime &when)
{
    return fileName + QStringLiteral(", ") + platform::core::formatShortDate(when.date()) +
           QStringLiteral(", ") + platform::core::formatLongTime(when.time());
}

// Nothing is appended in place: the old lines are decoded, added again with the new one last, and
// the file is written whole, so the work grows with the log.
void appendNameListLog(const QString &path, const QString &line)
{
    QStringList lines;
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            throw platform::core::IoError::fromFile(file);
        lines = platform::core::decodeLines(file.readAll());
        // Closed before the write below replaces the same path, which an open handle can block on
        // Windows.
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
    const QString folder = data::uploadFolder(job.programFolder);
    if (!insideUploadArea(folder)) {
        dialogue.message(kNotSetUp);
        return false;
    }
    // Found whatever its letter case, then uploaded and logged under the spelling it has on disk.
    const QString nameList =
        platform::core::findEntryNoCase(job.payrollFolder, nameListFileName(job.payrollFolder));
    // A directory of that name counts as no list.
    if (nameList.isEmpty() || !QFileInfo(nameList).isFile()) {
        dialogue.message(kNoNameList);
        return false;
    }
    const data::UploadSettings settings = data::readUploadSettings(job.programFolder);
    if (!store(settings, folder, nameList)) {
        dialogue.message(kConnectionError);
        return false;
    }
    // The log is touched only after the list has arrived, so a failed upload adds no line.
    const QString log = platform::core::entryPath(job.homeFolder, NameListLogFile);
    try {
        appendNameListLog(log, nameListLogLine(QFileInfo(nameList).fileName(), job.now));
        if (!store(settings, folder, log))
            dialogue.message(kConnectionError);
    } catch (const platform::core::IoError &e) {
        // The list is already on the server by now, so a log that cannot be written is reported
        // without changing the result.
        dialogue.error(QString::fromUtf8(e.what()));
    }
    dialogue.message(QStringLiteral("Uploaded"));
    return true;
}

} // namespace paysheet
