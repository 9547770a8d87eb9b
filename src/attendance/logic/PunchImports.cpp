#include "attendance/logic/PunchImports.h"

#include "attendance/logic/ClockError.h"

#include "platform/core/RegionalSettings.h"

#include <QHash>
#include <QLocale>

namespace attendance {

namespace {

ClockError lineError(int number, const QString &line, const QString &problem)
{
    return ClockError(QStringLiteral("Line %1 (%2): %3").arg(number).arg(line, problem));
}

// Dates and times read once per text: a file repeats the same few many times.
class Reader
{
public:
    QDate shortDate(const QString &text, int number, const QString &line)
    {
        auto known = dates_.constFind(text);
        if (known == dates_.constEnd())
            known = dates_.insert(
                text, QLocale::c().toDate(text.trimmed(),
                                          platform::core::RegionalSettings::current().shortDateFormat));
        if (!known->isValid())
            throw lineError(number, line, QStringLiteral("'%1' is not a valid date").arg(text));
        return *known;
    }

    QTime longTime(const QString &text, int number, const QString &line)
    {
        auto known = times_.constFind(text);
        if (known == times_.constEnd())
            known = times_.insert(text, platform::core::parseLongTime(text).value_or(QTime()));
        if (!known->isValid())
            throw lineError(number, line, notATime(text).message());
        return *known;
    }

private:
    QHash<QString, QDate> dates_;
    QHash<QString, QTime> times_;
};

QString field(const QStringList &fields, int number)
{
    return number <= fields.size() ? fields[number - 1] : QString();
}

} // namespace

QList<FilePunch> convertCsvPunches(const QStringList &lines)
{
    Reader read;
    QList<FilePunch> punches;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const int number = int(i + 1);
        const QStringList fields = line.split(QLatin1Char(','));
        if (field(fields, 1) == QLatin1String("Date"))
            continue;
        FilePunch p;
        p.datum = read.shortDate(QString(field(fields, 1)).replace(QLatin1Char('-'), QLatin1Char('/')),
                                 number, line);
        p.tyd = read.longTime(field(fields, 2), number, line);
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
    Reader read;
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
        p.datum = read.shortDate(line.mid(45, 10), number, line);
        p.tyd = read.longTime(line.mid(57, 8), number, line);
        punches << p;
    }
    return punches;
}

QList<FilePunch> convertHx2600Update(const QStringList &lines)
{
    Reader read;
    QList<FilePunch> punches;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const int number = int(i + 1);
        const QStringList fields = line.split(QLatin1Char('\t'));
        const QString stamp = field(fields, 7);
        FilePunch p;
        p.magneetnr = field(fields, 3);
        p.datum = read.shortDate(stamp.left(10), number, line);
        p.tyd = read.longTime(stamp.mid(11, 19), number, line);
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
