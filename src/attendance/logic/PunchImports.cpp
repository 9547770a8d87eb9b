#include "attendance/logic/PunchImports.h"

#include "attendance/logic/ClockError.h"

#include "platform/core/RegionalSettings.h"

#include <QLocale>

namespace attendance {

namespace {

ClockError lineError(int number, const QString &line, const QString &problem)
{
    return ClockError(QStringLiteral("Line %1 (%2): %3").arg(number).arg(line, problem));
}

QDate shortDate(const QString &text, int number, const QString &line)
{
    const QDate date =
        QLocale::c().toDate(text.trimmed(), platform::core::RegionalSettings::current().shortDateFormat);
    if (!date.isValid())
        throw lineError(number, line, QStringLiteral("'%1' is not a valid date").arg(text));
    return date;
}

QTime longTime(const QString &text, int number, const QString &line)
{
    const std::optional<QTime> time = platform::core::parseLongTime(text);
    if (!time)
        throw lineError(number, line, notATime(text).message());
    return *time;
}

QString field(const QStringList &fields, int number)
{
    return number <= fields.size() ? fields[number - 1] : QString();
}

} // namespace

QList<FilePunch> convertCsvPunches(const QStringList &lines)
{
    QList<FilePunch> punches;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const int number = int(i + 1);
        const QStringList fields = line.split(QLatin1Char(','));
        if (field(fields, 1) == QLatin1String("Date"))
            continue;
        FilePunch p;
        p.datum =
            shortDate(QString(field(fields, 1)).replace(QLatin1Char('-'), QLatin1Char('/')), number, line);
        p.tyd = longTime(field(fields, 2), number, line);
        p.naam = field(fields, 5);
        const QString id = field(fields, 6);
        bool ok = false;
        const int employee = id.trimmed().toInt(&ok, 10);
        if (!ok)
            throw lineError(number, line, QStringLiteral("'%1' is not a valid integer value").arg(id));
        p.magneetnr = QString::number(employee);
        punches << p;
    }
    return punches;
}

QList<FilePunch> convertHx2600Export(const QStringList &lines)
{
    QList<FilePunch> punches;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const int number = int(i + 1);
        FilePunch p;
        QString clock = line.mid(9, 10);
        qsizetype zeros = 0;
        while (zeros < clock.size() && clock.at(zeros) == QLatin1Char('0'))
            ++zeros;
        p.magneetnr = clock.mid(zeros);
        p.datum = shortDate(line.mid(45, 10), number, line);
        p.tyd = longTime(line.mid(57, 8), number, line);
        punches << p;
    }
    return punches;
}

QList<FilePunch> convertHx2600Update(const QStringList &lines)
{
    QList<FilePunch> punches;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const int number = int(i + 1);
        const QStringList fields = line.split(QLatin1Char('\t'));
        const QString stamp = field(fields, 7);
        FilePunch p;
        p.magneetnr = field(fields, 3);
        p.datum = shortDate(stamp.left(10), number, line);
        p.tyd = longTime(stamp.mid(11, 19), number, line);
        punches << p;
    }
    return punches;
}

int ImportPunchFile(platform::db::Table &punches, const QString &path, PunchFileKind kind)
{
    const QStringList lines = readPunchLines(path);
    QList<FilePunch> read;
    switch (kind) {
    case PunchFileKind::Csv:
        read = convertCsvPunches(lines);
        break;
    case PunchFileKind::Hx2600Export:
        read = convertHx2600Export(lines);
        break;
    case PunchFileKind::Hx2600Update:
        read = convertHx2600Update(lines);
        break;
    }
    return StorePunches(punches, read);
}

} // namespace attendance
