/*
 * Works out the program's decimal separator and date and time formats, and turns dates and times
 * into text and back with them. The system locale's values are laid over the built-in defaults,
 * then environment variables over those; the result is kept for the whole process in one optional
 * guarded by a mutex. The formatting and parsing functions fetch it from there, so setCurrent
 * affects them all from then on.
 */
#include "platform/core/RegionalSettings.h"

#include <QLocale>
#include <QMutex>
#include <QRegularExpression>
#include <QtGlobal>

#include <optional>

namespace platform::core {

namespace {

QMutex settingsMutex;
std::optional<RegionalSettings> fixedSettings;

// Qt's long time formats carry a time zone ("t"); the program's times never do.
QString withoutTimeZone(QString format)
{
    // Takes the blanks before the run of t's too: "HH:mm:ss t" and "HH:mm:ss tttt" both become
    // "HH:mm:ss".
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    format.remove(zone);
    return format.trimmed();
}

} // namespace

RegionalSettings RegionalSettings::fromLocale()
{
    RegionalSettings settings;
    const QLocale locale = QLocale::system();
    // Returns before Qt's own C formats can replace the defaults.
    if (locale.language() == QLocale::C)
        return settings;
    const QString point = locale.decimalPoint();
    if (!point.isEmpty())
        settings.decimalSeparator = point.at(0);
    const QString date = locale.dateFormat(QLocale::ShortFormat);
    if (!date.isEmpty())
        settings.shortDateFormat = date;
    const QString time = withoutTimeZone(locale.timeFormat(QLocale::LongFormat));
    if (!time.isEmpty())
        settings.longTimeFormat = time;
    return settings;
}

RegionalSettings RegionalSettings::installation()
{
    RegionalSettings settings = fromLocale();
    const QString point = qEnvironmentVariable("KORVEL_DECIMAL_SEPARATOR");
    if (!point.isEmpty())
        settings.decimalSeparator = point.at(0);
    const QString date = qEnvironmentVariable("KORVEL_SHORT_DATE_FORMAT");
    if (!date.isEmpty())
        settings.shortDateFormat = date;
    const QString time = qEnvironmentVariable("KORVEL_LONG_TIME_FORMAT");
    if (!time.isEmpty())
        settings.longTimeFormat = time;
    return settings;
}

const RegionalSettings &RegionalSettings::current()
{
    QMutexLocker lock(&settingsMutex);
    // Locale and environment are read once, at the first call, and not at all if setCurrent came
    // earlier.
    if (!fixedSettings)
        fixedSettings = installation();
    return *fixedSettings;
}

void RegionalSettings::setCurrent(const RegionalSettings &settings)
{
    QMutexLocker lock(&settingsMutex);
    fixedSettings = settings;
}

QString formatShortDate(const QDate &date)
{
    // Only the pattern follows the settings: the C locale keeps month and day names English
    // whatever the system locale.
    return QLocale::c().toString(date, RegionalSettings::current().shortDateFormat);
}

QString formatLongTime(const QTime &time)
{
    return QLocale::c().toString(time, RegionalSettings::current().longTimeFormat);
}

std::optional<QTime> parseLongTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    const QString format = RegionalSettings::current().longTimeFormat;
    // Turns "HH:mm:ss" into "H:m:s", which takes one digit or two. "7:00:00" fails the first
    // format and passes this one; "7:30" gets through only at "H:m".
    QString oneDigit = format;
    for (const char *pair : {"HH", "hh", "mm", "ss"})
        oneDigit.replace(QString::fromLatin1(pair), QString(QLatin1Char(pair[0])));
    for (const QString &f : {format, oneDigit, QStringLiteral("H:m:s"), QStringLiteral("H:m")}) {
        const QTime t = QLocale::c().toTime(trimmed, f);
        if (t.isValid())
            return t;
    }
    return std::nullopt;
}

std::optional<QDateTime> parseShortDateLongTime(const QString &text)
{
    const RegionalSettings &rs = RegionalSettings::current();
    const QDateTime dt =
        QLocale::c().toDateTime(text.trimmed(), rs.shortDateFormat + QLatin1Char(' ') + rs.longTimeFormat);
    if (!dt.isValid())
        return std::nullopt;
    return dt;
}

} // namespace platform::core
