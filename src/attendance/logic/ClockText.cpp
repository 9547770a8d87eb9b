#include "attendance/logic/ClockText.h"

#include "attendance/logic/ClockError.h"

#include "platform/core/RegionalSettings.h"

namespace attendance {

QString StripSymbols(const QString &text)
{
    static const QString symbols = QStringLiteral("!\"#$%&'()*,./:;[]^_|@");
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!symbols.contains(c))
            out += c;
    return out;
}

QDateTime Datumtyd(const QDate &date, const QTime &time)
{
    const QString text =
        platform::core::formatShortDate(date) + QLatin1Char(' ') + platform::core::formatLongTime(time);
    const std::optional<QDateTime> read = platform::core::parseShortDateLongTime(text);
    if (!read)
        throw ClockError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    return *read;
}

} // namespace attendance
