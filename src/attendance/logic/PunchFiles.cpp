#include "attendance/logic/PunchFiles.h"

#include "attendance/logic/ClockWork.h"

#include "platform/core/Codec.h"
#include "platform/core/Durable.h"
#include "platform/core/FileWrite.h"
#include "platform/core/IoError.h"
#include "platform/core/Paths.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/db/Table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <array>
#include <functional>

namespace attendance {

namespace {

// The columns of a layout, counted from 1.
struct Columns
{
    int numberWidth;
    int year, month, day, hour, minute, second; // each 2 wide, the year 4
    int status;
};

const Columns &columnsOf(int layout)
{
    static const std::array<Columns, 4> layouts{{{5, 7, 12, 15, 18, 21, 24, 29},
                                                 {9, 11, 16, 19, 22, 25, 28, 33},
                                                 {9, 11, 16, 19, 22, 25, 28, 34},
                                                 {14, 16, 21, 24, 27, 30, 33, 38}}};
    if (layout < 1 || layout > 4)
        throw ClockError(QStringLiteral("There is no punch file layout %1").arg(layout));
    return layouts[size_t(layout - 1)];
}

QString cut(const QString &line, int column, int width)
{
    return line.mid(column - 1, width);
}

QString withoutLeadingBlanks(const QString &text)
{
    qsizetype at = 0;
    while (at < text.size() && text.at(at) <= QLatin1Char(' '))
        ++at;
    return text.mid(at);
}

// The clock number of the line in the layout; empty at the stop.
QString clockNumber(const QString &line, const Columns &c)
{
    return withoutLeadingBlanks(cut(line, 1, c.numberWidth));
}

ClockError lineError(int number, const QString &line, const QString &problem)
{
    return ClockError(QStringLiteral("Line %1 (%2): %3").arg(number).arg(line, problem));
}

int wholeNumber(const QString &line, int lineNumber, int column, int width)
{
    const QString field = cut(line, column, width);
    bool ok = false;
    const int value = field.toInt(&ok, 10);
    if (!ok)
        throw lineError(lineNumber, line, QStringLiteral("'%1' is not a valid integer value").arg(field));
    return value;
}

FilePunch punchOf(const QString &line, int lineNumber, const Columns &c)
{
    FilePunch p;
    p.magneetnr = clockNumber(line, c);
    const int year = wholeNumber(line, lineNumber, c.year, 4);
    const int month = wholeNumber(line, lineNumber, c.month, 2);
    const int day = wholeNumber(line, lineNumber, c.day, 2);
    const int hour = wholeNumber(line, lineNumber, c.hour, 2);
    const int minute = wholeNumber(line, lineNumber, c.minute, 2);
    const int second = wholeNumber(line, lineNumber, c.second, 2);
    p.datum = QDate(year, month, day);
    if (!p.datum.isValid())
        throw lineError(lineNumber, line,
                        QStringLiteral("'%1-%2-%3' is not a valid date")
                            .arg(year, 4, 10, QLatin1Char('0'))
                            .arg(month, 2, 10, QLatin1Char('0'))
                            .arg(day, 2, 10, QLatin1Char('0')));
    p.tyd = QTime(hour, minute, second);
    if (!p.tyd.isValid())
        throw lineError(lineNumber, line,
                        notATime(QStringLiteral("%1:%2:%3")
                                     .arg(hour, 2, 10, QLatin1Char('0'))
                                     .arg(minute, 2, 10, QLatin1Char('0'))
                                     .arg(second, 2, 10, QLatin1Char('0')))
                            .message());
    p.status = punchStatus(cut(line, c.status, 1));
    return p;
}

// True when every line before the stop of the layout converts, and there is at least one.
bool fits(const QStringList &lines, int layout)
{
    const Columns &c = columnsOf(layout);
    int read = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (clockNumber(lines[i], c).isEmpty())
            break;
        try {
            punchOf(lines[i], int(i + 1), c);
        } catch (const ClockError &) {
            return false;
        }
        ++read;
    }
    return read > 0;
}

bool endsInColumn(const QStringList &lines, int layout, int column)
{
    const Columns &c = columnsOf(layout);
    for (const QString &line : lines) {
        if (clockNumber(line, c).isEmpty())
            break;
        qsizetype end = line.size();
        while (end > 0 && line.at(end - 1) <= QLatin1Char(' '))
            --end;
        if (end != column)
            return false;
    }
    return true;
}

// The punches a table holds, as the table tells one from another: by clock number, the date and
// time to the second.
class KnownPunches
{
public:
    bool insert(const QString &magneetnr, const QDate &datum, const QTime &tyd)
    {
        const qint64 when =
            datum.toJulianDay() * 86400 + (tyd.isValid() ? tyd.msecsSinceStartOfDay() / 1000 : -1);
        QSet<qint64> &times = byNumber_[magneetnr];
        const qsizetype before = times.size();
        times.insert(when);
        return times.size() != before;
    }

private:
    QHash<QString, QSet<qint64>> byNumber_;
};

// The table's punches dated from first to last.
void readKnownPunches(const platform::db::Table &punches, const QDate &first, const QDate &last,
                      KnownPunches &known)
{
    platform::db::Table stored(punches.databaseName(), punches.tableName());
    stored.setIndexName(QStringLiteral("Tydorder"));
    stored.setFieldNames({QStringLiteral("Datum"), QStringLiteral("Tyd"), QStringLiteral("Magneetnr")});
    stored.open();
    stored.setRange({first}, {last});
    platform::db::Field &datum = stored.fieldByName(QStringLiteral("Datum"));
    platform::db::Field &tyd = stored.fieldByName(QStringLiteral("Tyd"));
    platform::db::Field &magneetnr = stored.fieldByName(QStringLiteral("Magneetnr"));
    for (stored.first(); !stored.eof(); stored.next())
        known.insert(magneetnr.asString(), datum.asDate(), tyd.asTime());
}

void writeNewFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw platform::core::IoError::fromFile(file);
    try {
        platform::core::writeAll(file, bytes, path);
        platform::core::flushAll(file, path);
        file.close();
        platform::core::syncFile(path);
    } catch (...) {
        file.remove();
        throw;
    }
}

} // namespace

int StorePunches(platform::db::Table &punches, const QList<FilePunch> &read,
                 const std::function<void()> &also)
{
    const OpenWhile open(punches);
    QDate first, last;
    for (const FilePunch &p : read) {
        if (!first.isValid() || p.datum < first)
            first = p.datum;
        if (!last.isValid() || p.datum > last)
            last = p.datum;
    }
    KnownPunches known;
    if (first.isValid())
        readKnownPunches(punches, first, last, known);
    const platform::db::ControlsDisabled frozen(punches);
    platform::db::Transaction unit = unitOf({&punches});
    platform::db::Field &datum = punches.fieldByName(QStringLiteral("Datum"));
    platform::db::Field &tyd = punches.fieldByName(QStringLiteral("Tyd"));
    platform::db::Field &magneetnr = punches.fieldByName(QStringLiteral("Magneetnr"));
    platform::db::Field &status = punches.fieldByName(QStringLiteral("Status"));
    platform::db::Field &naam = punches.fieldByName(QStringLiteral("Naam"));
    platform::db::Field &lat = punches.fieldByName(QStringLiteral("Lat"));
    platform::db::Field &lon = punches.fieldByName(QStringLiteral("Lon"));
    platform::db::Field &distance = punches.fieldByName(QStringLiteral("Distance"));
    int stored = 0;
    for (const FilePunch &p : read) {
        if (!known.insert(p.magneetnr, p.datum, p.tyd))
            continue;
        punches.append();
        datum.setAsDate(p.datum);
        tyd.setAsTime(p.tyd);
        magneetnr.setAsString(p.magneetnr);
        status.setAsString(p.status);
        if (!p.naam.isEmpty())
            naam.setAsString(p.naam);
        if (p.position) {
            lat.setAsFloat(p.position->lat);
            lon.setAsFloat(p.position->lon);
            distance.setAsFloat(p.position->distance);
        }
        punches.post();
        ++stored;
    }
    if (also)
        also();
    unit.commit();
    return stored;
}

void StorePunchesWithBackup(platform::db::Table &punches, const QList<FilePunch> &read,
                            const QString &backupPath, const QByteArray &backup)
{
    bool made = false;
    try {
        StorePunches(punches, read, [&] {
            writeNewFile(backupPath, backup);
            made = true;
        });
    } catch (...) {
        if (made)
            QFile::remove(backupPath);
        throw;
    }
}

QString punchStatus(const QString &character)
{
    static const std::array<const char *, 6> codes{"IN", "OUT", "BO5", "BI6", "OI7", "OO8"};
    if (character.size() == 1 && character.at(0) >= QLatin1Char('0') && character.at(0) <= QLatin1Char('5'))
        return QString::fromLatin1(codes[size_t(character.at(0).unicode() - '0')]);
    return character;
}

PunchFile convertPunchFile(const QStringList &lines, int layout, bool specialLines)
{
    const Columns &c = columnsOf(layout);
    PunchFile file;
    bool stopped = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (specialLines && lines[i].startsWith(QLatin1String("CH")))
            continue;
        if (specialLines && lines[i].startsWith(QLatin1String("SN"))) {
            if (++i == lines.size())
                break;
        }
        const QString &line = lines[i];
        file.backupLines << line;
        stopped = stopped || clockNumber(line, c).isEmpty();
        if (!stopped)
            file.punches << punchOf(line, int(i + 1), c);
    }
    return file;
}

int backupLayout(const QStringList &lines)
{
    for (int layout : {1, 2, 4})
        if (fits(lines, layout))
            return layout == 2 && endsInColumn(lines, 2, 34) ? 3 : layout;
    return 1;
}

QString backupFileName(const QDate &day, int counter)
{
    return QStringLiteral("%1%2%3_%4.dat").arg(day.year()).arg(day.month()).arg(day.day()).arg(counter);
}

int nextBackupCounter(int counter)
{
    const int next = counter + 1;
    return next >= 100 || next < 1 ? 1 : next;
}

int freeBackupCounter(const QString &folder, const QDate &day, int counter, const QString &prefix)
{
    int candidate = counter;
    for (int tried = 0; tried < 99; ++tried) {
        candidate = nextBackupCounter(candidate);
        if (platform::core::findEntryNoCase(folder, prefix + backupFileName(day, candidate)).isEmpty())
            return candidate;
    }
    throw ClockError(QStringLiteral("Every backup name of today is taken in ") + folder);
}

QString flashDriveFolder(const QString &fallback, const QString &user, const QStringList &roots)
{
    if (!user.isEmpty() && !user.contains(QLatin1Char('/')) && user != QLatin1String("..") &&
        user != QLatin1String("."))
        for (const QString &root : roots) {
            const QString folder = platform::core::joinPath(root, user);
            if (QFileInfo(folder).isDir())
                return folder;
        }
    return fallback;
}

QStringList readPunchLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::core::IoError::fromFile(file);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw platform::core::IoError::fromFile(file);
    return platform::core::decodeLines(bytes);
}

int ReadAttlogFile(platform::db::Table &punches, const QString &path, int layout, const QString &homeFolder,
                   const QDate &today, int counter)
{
    const PunchFile file = convertPunchFile(readPunchLines(path), layout, layout <= 3);
    const int used = freeBackupCounter(homeFolder, today, counter);
    const QString backup = platform::core::joinPath(homeFolder, backupFileName(today, used));
    StorePunchesWithBackup(punches, file.punches, backup, platform::core::encodeLines(file.backupLines));
    return used;
}

int LoadBackupFile(platform::db::Table &punches, const QString &path)
{
    const QStringList lines = readPunchLines(path);
    const int layout = backupLayout(lines);
    StorePunches(punches, convertPunchFile(lines, layout, false).punches);
    return layout;
}

} // namespace attendance
