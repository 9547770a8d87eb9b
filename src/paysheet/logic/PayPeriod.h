#pragma once

#include <QDate>
#include <QDateTime>

namespace paysheet {

// True when the moment lies before the period's first day (00:00) or after the day following
// its last day (00:00), so the last day counts as inside until its midnight. A period without
// an end date is never "inside"; one without a begin date has no lower bound.
bool outsidePayPeriod(const QDateTime &now, const QDate &begin, const QDate &end);

} // namespace paysheet
