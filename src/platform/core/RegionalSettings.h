#pragma once

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace platform::core {

// The workstation's regional settings as the program uses them. Formats use Qt's date and
// time syntax ("yyyy/MM/dd", "HH:mm:ss").
struct RegionalSettings
{
    QChar decimalSeparator = QLatin1Char('.');
    QString shortDateFormat = QStringLiteral("yyyy/MM/dd");
    QString longTimeFormat = QStringLiteral("HH:mm:ss");

    // The settings in force: fromLocale() with the installation's override applied, until
    // setCurrent() fixes them.
    static const RegionalSettings &current();
    static void setCurrent(const RegionalSettings &settings);

    // The process locale's settings; the defaults above where the locale is "C"/POSIX.
    static RegionalSettings fromLocale();

    // fromLocale() with the installation's override: the environment variables
    // KORVEL_DECIMAL_SEPARATOR, KORVEL_SHORT_DATE_FORMAT and KORVEL_LONG_TIME_FORMAT,
    // each used when set and not empty.
    static RegionalSettings installation();

    bool operator==(const RegionalSettings &) const = default;
};

// A date in the short date format, a time in the long time format of the current settings.
QString formatShortDate(const QDate &date);
QString formatLongTime(const QTime &time);

// A time as the workstation reads one: in the long time format, with an hour, minute or second
// of one digit too ("7:00:00" under "HH:mm:ss"), or as 24-hour "H:mm:ss" or "H:mm". Nothing when
// the text is no time of day ("25:00:00").
std::optional<QTime> parseLongTime(const QString &text);
// A date and time in the short date format, a blank and the long time format. Nothing when the
// text is not one.
std::optional<QDateTime> parseShortDateLongTime(const QString &text);

} // namespace platform::core
