#pragma once

// Which pay periods count in which calendar month for the incentive: a period belongs to the
// month in which it ends, March being the periods at the start of the tax year and February
// ending with the period that closes the year.

#include "data/logic/EtiState.h"

#include <QDate>
#include <QList>
#include <QString>

namespace platform::db {
class Dataset;
}

namespace returns {

// A row of PERIODES as the month ranges read it.
struct PayPeriodRow
{
    int periodenr = 0;
    QDate einddatum; // null when empty: read as the zero date (30 December 1899, a December)
    QString opdateer;
};

// The month ranges of the pay periods, given in key order:
//  - forward, each period is the month's first when the month has none yet and its last, except
//    in March, whose last moves only while Periodenr - (last of March) < first Periodenr - 1 + 7;
//  - then backwards from the last period, ending after the first one whose Opdateer in capitals
//    is "JA" (or after the first period): with 12 periods or more, each period ending in March
//    becomes February's last, the earliest of them staying.
// No periods: every month 0 to 0.
data::EtiMonthRangeTable monthPeriodRanges(const QList<PayPeriodRow> &rows);

// The rows of an open PERIODES dataset in its order, read without moving its cursor.
QList<PayPeriodRow> readPayPeriods(platform::db::Dataset &periods);

} // namespace returns
