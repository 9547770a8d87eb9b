#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QTime>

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

} // namespace platform::core
