#include "attendance/logic/ClockDriver.h"

#include "attendance/logic/ClockDriverAbi.h"
#include "attendance/logic/ClockError.h"
#include "attendance/logic/ClockSettings.h"

#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/dynlib/Library.h"

#include <QFile>

#include <vector>

namespace attendance {

namespace {

// The text a call left in its buffer: nothing when the pointer was moved, else up to the first
// 0, the last unit forced to 0.
QString bufferText(std::vector<char16_t> &buffer, const char16_t *after)
{
    if (after != buffer.data())
        return {};
    buffer.back() = 0;
    return QString::fromUtf16(buffer.data());
}

ClockError lineError(int number, const QString &line, const QString &problem)
{
    return ClockError(QStringLiteral("Line %1 (%2): %3").arg(number).arg(line, problem));
}

int wholeNumber(const QString &field, int number, const QString &line)
{
    bool ok = false;
    const int value = field.trimmed().toInt(&ok, 10);
    if (!ok)
        throw lineError(number, line, QStringLiteral("'%1' is not a valid integer value").arg(field));
    return value;
}

} // namespace

bool isBareFileName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

QString clockDriverPath(const QString &programFolder, const QString &homeFolder)
{
    const QString name = ClockSettings::clockDriver(programFolder);
    return isBareFileName(name) ? platform::core::joinPath(homeFolder, name) : QString();
}

bool IsClockDriver(const QString &path)
{
    platform::dynlib::Library library;
    return library.load(path) && library.resolve("Clock_GetHeader") != nullptr;
}

QString GetClockHeader(const QString &path)
{
    platform::dynlib::Library library;
    if (!library.load(path))
        return {};
    const auto getHeader = library.resolveFunction<Clock_GetHeaderFunction>("Clock_GetHeader");
    if (!getHeader)
        return {};
    std::vector<char16_t> buffer(KORVEL_CLOCK_HEADER_BYTES / sizeof(char16_t), 0);
    char16_t *header = buffer.data();
    getHeader(&header);
    library.release();
    return bufferText(buffer, header);
}

std::optional<QString> KryMagneetNr(const QString &programFolder, const QString &homeFolder)
{
    const QString path = clockDriverPath(programFolder, homeFolder);
    if (path.isEmpty())
        return std::nullopt;
    platform::dynlib::Library library;
    if (!library.load(path))
        return std::nullopt;
    const auto readNumber = library.resolveFunction<Clock_ReadNumberFunction>("Clock_ReadNumber");
    if (!readNumber)
        return std::nullopt;
    std::vector<char16_t> buffer(KORVEL_CLOCK_PATH_UNITS, 0);
    char16_t *numberFile = buffer.data();
    readNumber(&numberFile);
    library.release();
    const QStringList lines = readPunchLines(bufferText(buffer, numberFile));
    return lines.isEmpty() ? QString() : lines.constFirst();
}

bool DownloadClockRecords(const QString &driverPath, const QString &recordsPath)
{
    platform::dynlib::Library library;
    if (driverPath.isEmpty() || !library.load(driverPath))
        return false;
    const auto download = library.resolveFunction<Clock_DownloadFunction>("Clock_Download");
    if (!download)
        return false;
    download(reinterpret_cast<const char16_t *>(recordsPath.utf16()));
    library.release();
    return true;
}

QList<FilePunch> convertRecordsFile(const QStringList &lines)
{
    QList<FilePunch> punches;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const int number = int(i + 1);
        const qsizetype firstComma = line.indexOf(QLatin1Char(','));
        const qsizetype secondComma = firstComma < 0 ? -1 : line.indexOf(QLatin1Char(','), firstComma + 1);
        const QString date =
            firstComma < 0 ? QString()
                           : line.mid(firstComma + 1, secondComma < 0 ? -1 : secondComma - firstComma - 1);
        const QString time = secondComma < 0 ? QString() : line.mid(secondComma + 1);
        const QStringList parts = date.split(QLatin1Char('/'));
        if (parts.size() != 3)
            throw lineError(number, line, QStringLiteral("'%1' is not a valid date").arg(date));
        const int day = wholeNumber(parts[0], number, line);
        const int month = wholeNumber(parts[1], number, line);
        int year = wholeNumber(parts[2], number, line);
        if (year >= 0 && year < 100)
            year += 2000;
        FilePunch p;
        p.magneetnr = firstComma < 0 ? line : line.left(firstComma);
        p.datum = QDate(year, month, day);
        if (!p.datum.isValid())
            throw lineError(number, line, QStringLiteral("'%1' is not a valid date").arg(date));
        const std::optional<QTime> tyd = platform::core::parseLongTime(time);
        if (!tyd)
            throw lineError(number, line, notATime(time).message());
        p.tyd = *tyd;
        punches << p;
    }
    return punches;
}

bool ImportRecordsFile(platform::db::Table &punches, const QString &path)
{
    QStringList lines;
    try {
        lines = readPunchLines(path);
    } catch (const std::exception &) {
        return false;
    }
    StorePunches(punches, convertRecordsFile(lines));
    QFile::remove(path);
    return true;
}

} // namespace attendance
