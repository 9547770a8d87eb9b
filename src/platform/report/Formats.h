#pragma once

#include <QString>
#include <QVariant>

namespace platform::report {

// The regional settings as reports print them: the program's regional settings plus the
// thousands separator and currency symbol of money values. Tests fix them.
struct Regional
{
    // platform::core's current settings, with the defaults below for the rest.
    static Regional current();

    QChar decimalSeparator = QLatin1Char('.');
    QChar thousandsSeparator = QLatin1Char(',');
    QString currencySymbol;                           // printed before money values when set
    QString shortDate = QStringLiteral("yyyy/MM/dd"); // Qt date pattern
    QString longTime = QStringLiteral("HH:mm:ss");    // Qt time pattern
};

// How a text object prints the values of its fields and sums.
struct ValueFormat
{
    enum class Kind
    {
        General, // numbers in shortest form, dates in the short date, text as it stands
        Number,  // fixed decimals, optionally with thousands separators
        Money,   // fixed decimals, thousands separators, the currency symbol in front
        Date,    // `pattern` (Qt date pattern), or the short date when empty
        Time,    // `pattern`, or the long time when empty
    };
    Kind kind = Kind::General;
    int decimals = 2;
    bool thousands = false;
    QString pattern;

    static ValueFormat general() { return {}; }
    static ValueFormat number(int decimals, bool thousands = false)
    {
        return {Kind::Number, decimals, thousands, {}};
    }
    // "%2.2m": money with two decimals.
    static ValueFormat money(int decimals = 2) { return {Kind::Money, decimals, true, {}}; }
    static ValueFormat date(QString pattern = {}) { return {Kind::Date, 0, false, std::move(pattern)}; }
    static ValueFormat time(QString pattern = {}) { return {Kind::Time, 0, false, std::move(pattern)}; }
};

// A number with `decimals` places, rounded as platform::core::formatFixed rounds (half away
// from zero on 18 significant digits); thousands grouped when asked.
QString formatNumber(double value, int decimals, const Regional &regional, bool thousands);

// The general number format of platform::core (shortest text, 15 significant digits).
QString formatGeneralNumber(double value, const Regional &regional);

// A field value as a report prints it; a null or invalid value prints as empty text.
QString formatValue(const QVariant &value, const ValueFormat &format, const Regional &regional);

} // namespace platform::report
