/*
 * Tests a moment against a pay period: with an end date of 31 March, exactly 1 April 00:00 is
 * still inside.
 */
#include "paysheet/logic/PayPeriod.h"

namespace paysheet {

bool outsidePayPeriod(const QDateTime &now, const QDate &begin, const QDate &end)
{
    if (begin.isValid() && now < begin.startOfDay())
        return true;
    return !end.isValid() || now > end.addDays(1).startOfDay();
}

} // namespace paysheet
