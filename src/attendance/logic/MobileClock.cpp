#include "attendance/logic/MobileClock.h"

#include "attendance/logic/ClockDriver.h"
#include "attendance/logic/ClockError.h"
#include "attendance/logic/ClockWork.h"

#include "data/logic/InstallationSettings.h"

#include "platform/core/Codec.h"
#include "platform/core/IoError.h"
#include "platform/core/Paths.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"

#include <QFile>
#include <QHash>

#include <cmath>

namespace attendance {

namespace {

const QString kServer = QStringLiteral("MobileClock");

ClockError lineError(int number, const QString &line, const QString &problem)
{
    return ClockError(QStringLiteral("Line %1 (%2): %3").arg(number).arg(line, problem));
}

// The text from `at` to the next comma (or the end), `at` moved past that comma.
QString upToComma(const QString &line, qsizetype &at)
{
    if (at > line.size()) {
        return {};
    }
    const qsizetype comma = line.indexOf(QLatin1Char(','), at);
    const QString part = line.mid(at, comma < 0 ? -1 : comma - at);
    at = comma < 0 ? line.size() + 1 : comma + 1;
    return part;
}

} // namespace

std::optional<double> readDegrees(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double distanceFrom(double lat, double lon, double siteLat, double siteLon)
{
    const double d = std::sqrt((lat - siteLat) * (lat - siteLat) + (lon - siteLon) * (lon - siteLon));
    return std::round(d * 1000.0) / 1000.0;
}

MobileFile convertMobileFile(const QList<QByteArray> &lines, const QString &siteLat, const QString &siteLon)
{
    const std::optional<double> referenceLat = readDegrees(siteLat);
    const std::optional<double> referenceLon = readDegrees(siteLon);
    MobileFile file;
    bool stopped = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        file.backupLines << lines[i];
        const QString line = platform::core::fromWindows1252(lines[i]);
        qsizetype at = 0;
        const QString number = upToComma(line, at);
        stopped = stopped || number.isEmpty();
        if (stopped)
            continue;
        const QString stamp = line.mid(at, 19);
        at += 20;
        const QString status = upToComma(line, at);
        const QString lat = upToComma(line, at);
        const QString lon = at <= line.size() ? line.mid(at) : QString();
        const auto part = [&](int from, int width) {
            const QString digits = stamp.mid(from, width);
            bool ok = false;
            const int value = digits.trimmed().toInt(&ok, 10);
            if (!ok)
                throw lineError(int(i + 1), line,
                                QStringLiteral("'%1' is not a valid integer value").arg(digits));
            return value;
        };
        FilePunch p;
        p.magneetnr = number;
        p.datum = QDate(part(0, 4), part(5, 2), part(8, 2));
        if (!p.datum.isValid())
            throw lineError(int(i + 1), line, QStringLiteral("'%1' is not a valid date").arg(stamp.left(10)));
        p.tyd = QTime(part(11, 2), part(14, 2), part(17, 2));
        if (!p.tyd.isValid())
            throw lineError(int(i + 1), line, notATime(stamp.mid(11)).message());
        p.status = status.left(5);
        const std::optional<double> punchLat = readDegrees(lat);
        const std::optional<double> punchLon = readDegrees(lon);
        if (punchLat && punchLon && referenceLat && referenceLon)
            p.position = PunchPosition{*punchLat, *punchLon,
                                       distanceFrom(*punchLat, *punchLon, *referenceLat, *referenceLon)};
        else
            p.position = PunchPosition{};
        file.punches << p;
    }
    return file;
}

QString mobileBackupFileName(const QDate &day, int counter)
{
    return QStringLiteral("Tazu_") + backupFileName(day, counter);
}

int ReadMobileFile(platform::db::Table &punches, const QString &path, const QString &homeFolder,
                   const QDate &today, int counter, const QString &siteLat, const QString &siteLon)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        throw platform::core::IoError::fromFile(source);
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        throw platform::core::IoError::fromFile(source);
    source.close();
    const MobileFile file = convertMobileFile(platform::core::splitLines(bytes), siteLat, siteLon);
    const int used = freeBackupCounter(homeFolder, today, counter, QStringLiteral("Tazu_"));
    const QString backup = platform::core::joinPath(homeFolder, mobileBackupFileName(today, used));
    QByteArray copy;
    for (const QByteArray &line : file.backupLines)
        copy += line + "\r\n";
    StorePunchesWithBackup(punches, file.punches, backup, copy);
    return used;
}

QString mobileDownloadName(const QString &payrollFolder)
{
    const platform::ini::IniFile ini(platform::core::joinPath(payrollFolder, QStringLiteral("RESET.INI")));
    const QString section = QStringLiteral("MOBILE_CLOCK"), key = QStringLiteral("FILENAME");
    return ini.keyExists(section, key) ? ini.readString(section, key) : QStringLiteral("sss.txt");
}

QString refusedDownloadName(const QString &name)
{
    const QString lower = name.toLower();
    const qsizetype dot = lower.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : lower.mid(dot + 1);
    const bool payrollFile = extension == QLatin1String("db") || extension == QLatin1String("px") ||
                             extension == QLatin1String("mb") || extension == QLatin1String("val") ||
                             extension == QLatin1String("ini") || extension.startsWith(QLatin1String("xg")) ||
                             extension.startsWith(QLatin1String("yg")) ||
                             lower.endsWith(QLatin1String("-lock")) ||
                             lower.endsWith(QLatin1String("-journal"));
    if (isBareFileName(name) && !payrollFile)
        return {};
    return QStringLiteral("The download file name is not allowed: ") + name;
}

platform::net::FtpSettings mobileClockServer(const QString &programFolder)
{
    const platform::ini::IniFile ini(platform::core::joinPath(programFolder, data::InstallationSettingsFile));
    platform::net::FtpSettings server;
    server.host = ini.readString(kServer, QStringLiteral("Host")).trimmed();
    server.port = ini.readInteger(kServer, QStringLiteral("Port"), 21);
    server.user = ini.readString(kServer, QStringLiteral("User"));
    server.remoteFolder = ini.readString(kServer, QStringLiteral("Folder")).trimmed();
    server.tls = ini.readBool(kServer, QStringLiteral("PlainFtp"), false) ? platform::net::FtpTls::Never
                                                                          : platform::net::FtpTls::Required;
    server.caFile = ini.readString(kServer, QStringLiteral("CAFile")).trimmed();
    server.timeoutSeconds = 30;
    server.password = data::serverPassword(programFolder, kServer);
    return server;
}

MobileDownload RunKLreg(const QString &payrollFolder, const QString &programFolder)
{
    const QString name = mobileDownloadName(payrollFolder);
    const QString refused = refusedDownloadName(name);
    if (!refused.isEmpty())
        throw ClockError(refused);
    try {
        const platform::net::FtpSettings server = mobileClockServer(programFolder);
        if (server.host.isEmpty())
            return MobileDownload::Failed;
        platform::net::FtpClient client(server);
        client.download(name, platform::core::entryPath(payrollFolder, name));
    } catch (const std::exception &) {
        return MobileDownload::Failed;
    }
    return MobileDownload::Done;
}

QString mobileClockNumber(const QString &cell)
{
    return QStringLiteral("+27") + cell.mid(1);
}

int AutocreateMobileNumbers(platform::db::Table &paySheet, ClockProgress &progress)
{
    const OpenWhile open(paySheet);
    QHash<int, QString> cells;
    {
        platform::db::Table employees(paySheet.databaseName(), QStringLiteral("AANSTEL.DB"));
        employees.open();
        platform::db::Field &nommer = employees.fieldByName(QStringLiteral("Nommer"));
        platform::db::Field &cell = employees.fieldByName(QStringLiteral("Cell"));
        for (employees.first(); !employees.eof(); employees.next())
            cells.insert(nommer.asInteger(), cell.asString());
    }
    const platform::db::ControlsDisabled frozen(paySheet);
    platform::db::Transaction unit = unitOf({&paySheet});
    platform::db::Field &nommer = paySheet.fieldByName(QStringLiteral("Nommer"));
    platform::db::Field &alfanommer = paySheet.fieldByName(QStringLiteral("Alfanommer"));
    progress.start(paySheet.recordCount());
    int written = 0;
    for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
        naming([&] { return employeeText(paySheet); },
               [&] {
                   const auto cell = cells.constFind(nommer.asInteger());
                   if (cell == cells.constEnd())
                       return;
                   const QString number = mobileClockNumber(*cell);
                   if (alfanommer.asString() != number) {
                       paySheet.edit();
                       alfanommer.setAsString(number);
                       paySheet.post();
                   }
                   ++written;
               });
        progress.step();
    }
    unit.commit();
    paySheet.first();
    progress.reset();
    return written;
}

} // namespace attendance
