#include "returns/logic/EtiMonths.h"

#include "platform/db/Dataset.h"

namespace returns {

namespace {

constexpr int kMarch = 3;
constexpr int kFebruary = 2;

// The month of an end date; an empty date is the zero date, 30 December 1899.
int monthOf(const QDate &date)
{
    return date.isValid() ? date.month() : 12;
}

} // namespace

data::EtiMonthRangeTable monthPeriodRanges(const QList<PayPeriodRow> &rows)
{
    data::EtiMonthRangeTable ranges{};
    if (rows.isEmpty())
        return ranges;
    const int base = rows.first().periodenr - 1;
    for (const PayPeriodRow &row : rows) {
        data::EtiMonthRange &month = ranges[size_t(monthOf(row.einddatum) - 1)];
        if (month.first == 0)
            month.first = row.periodenr;
        if (monthOf(row.einddatum) != kMarch)
            month.last = row.periodenr;
        else if (row.periodenr - month.last < base + 7)
            month.last = row.periodenr;
    }
    data::EtiMonthRange &february = ranges[kFebruary - 1];
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        const PayPeriodRow &row = rows.at(i);
        if (monthOf(row.einddatum) == kMarch && rows.size() >= 12)
            february.last = row.periodenr;
        if (row.opdateer.toUpper() == QLatin1String("JA"))
            break;
    }
    return ranges;
}

QList<PayPeriodRow> readPayPeriods(platform::db::Dataset &periods)
{
    const int number = periods.fieldIndex(QStringLiteral("Periodenr"));
    const int end = periods.fieldIndex(QStringLiteral("Einddatum"));
    const int posted = periods.fieldIndex(QStringLiteral("Opdateer"));
    QList<PayPeriodRow> rows;
    for (int position = 0;; ++position) {
        const std::vector<QVariant> values = periods.recordAt(position);
        if (values.empty())
            break;
        rows.append({values[size_t(number)].toInt(), values[size_t(end)].toDate(),
                     values[size_t(posted)].toString()});
    }
    return rows;
}

} // namespace returns
