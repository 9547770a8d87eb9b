#include "attendance/logic/ClockError.h"

namespace attendance {

ClockError notATime(const QString &text)
{
    return ClockError(QStringLiteral("'%1' is not a valid time").arg(text));
}

ClockError notANumber(const QString &text)
{
    return ClockError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

} // namespace attendance
