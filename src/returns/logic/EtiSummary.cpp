#include "returns/logic/EtiSummary.h"

#include "returns/logic/EtiMonths.h"

#include "data/logic/Unitdata.h"

#include "platform/core/NumberFormat.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <cmath>

namespace returns {

namespace {

using platform::core::Currency;
using platform::db::Field;
using platform::db::Table;

Currency unitsOf(const Field &field)
{
    return Currency::fromUnits(field.isNull() ? 0 : std::llround(field.asFloat()));
}

bool differs(const Field &field, int value)
{
    return field.isNull() || field.asInteger() != value;
}

bool differs(const Field &field, Currency value)
{
    return field.isNull() || Currency(field.asFloat()) != value;
}

} // namespace

EtiMonthSums etiMonthSums(const QString &payrollFolder)
{
    platform::db::Query sums;
    sums.setDatabaseName(payrollFolder);
    // Money is summed in ten-thousandths, whole numbers, so that no cent is lost to rounding.
    sums.setSql(QStringLiteral(
        "SELECT r.Month AS Month, SUM(CAST(ROUND(r.ETI * 10000) AS INTEGER)) AS Booked, "
        "SUM(CAST(ROUND(r.ETI_m * 10000) AS INTEGER)) AS Monthly "
        "FROM \"ETIReport.DB\" r WHERE r.Month BETWEEN :first AND :last "
        "AND r.No IN (SELECT a.Nommer FROM AANSTEL a WHERE a.Nommer IS NOT NULL) GROUP BY r.Month"));
    sums.setParam(QStringLiteral("first"), 1);
    sums.setParam(QStringLiteral("last"), 12);
    sums.open();
    EtiMonthSums result;
    const Field &month = sums.fieldByName(QStringLiteral("Month"));
    const Field &booked = sums.fieldByName(QStringLiteral("Booked"));
    const Field &monthly = sums.fieldByName(QStringLiteral("Monthly"));
    for (sums.first(); !sums.eof(); sums.next()) {
        const size_t m = size_t(month.asInteger() - 1);
        result.booked[m] = unitsOf(booked);
        result.monthly[m] = unitsOf(monthly);
    }
    return result;
}

data::EtiMonthRangeTable etiSummaryRanges(TFormdata &dm)
{
    Table periods(dm.payrollFolder(), dm.Table6.tableName());
    periods.setFieldNames(
        {QStringLiteral("Periodenr"), QStringLiteral("Einddatum"), QStringLiteral("Opdateer")});
    periods.open(); // in key order
    return monthPeriodRanges(readPayPeriods(periods));
}

EtiSummaryTotals writeEtiSummary(TFormdata &dm, const data::EtiMonthRangeTable &ranges,
                                 const EtiMonthSums &sums)
{
    Table months(dm.payrollFolder(), dm.Table_ETIsummary.tableName());
    months.setIndexName(QStringLiteral("numeries"));
    months.open();
    Field &nommer = months.fieldByName(QStringLiteral("Nommer"));
    Field &first = months.fieldByName(QStringLiteral("BPer"));
    Field &last = months.fieldByName(QStringLiteral("EPer"));
    Field &booked = months.fieldByName(QStringLiteral("ETI_per"));
    Field &monthly = months.fieldByName(QStringLiteral("ETI_m"));
    for (months.first(); !months.eof(); months.next()) {
        const int n = nommer.isNull() ? 0 : nommer.asInteger();
        if (n < 1 || n > 12)
            continue;
        const data::EtiMonthRange &range = ranges[size_t(n - 1)];
        const Currency b = sums.booked[size_t(n - 1)];
        const Currency m = sums.monthly[size_t(n - 1)];
        if (!differs(first, range.first) && !differs(last, range.last) && !differs(booked, b) &&
            !differs(monthly, m))
            continue;
        months.edit();
        first.setAsInteger(range.first);
        last.setAsInteger(range.last);
        booked.setAsFloat(b.toDouble());
        monthly.setAsFloat(m.toDouble());
        months.post();
    }
    EtiSummaryTotals totals;
    for (size_t m = 0; m < 12; ++m) {
        totals.booked += sums.booked[m];
        totals.monthly += sums.monthly[m];
    }
    return totals;
}

EtiSummaryTotals summarizeEti(TFormdata &dm, EtiProgress &progress)
{
    const data::EtiMonthRangeTable ranges = etiSummaryRanges(dm);
    progress.begin(QStringLiteral("Summarize all employees"));
    EtiMonthSums sums;
    try {
        sums = etiMonthSums(dm.payrollFolder());
    } catch (...) {
        progress.end();
        throw;
    }
    progress.end();

    EtiSummaryTotals totals;
    {
        platform::db::Transaction unit(dm.payrollFolder(), {dm.Table_ETIsummary.tableName()});
        totals = writeEtiSummary(dm, ranges, sums);
        unit.commit();
    }
    if (dm.Table_ETIsummary.active())
        dm.Table_ETIsummary.refresh();
    return totals;
}

QString summaryTotalText(Currency value)
{
    return platform::core::formatFixed(value.toDouble(), 2, 12);
}

} // namespace returns
