#include "returns/logic/EtiMonths.h"

#include <gtest/gtest.h>

#include <QDate>

#include <functional>
#include <ostream>

namespace {

using returns::PayPeriodRow;
using Range = data::EtiMonthRange;

// Periods first..last, period k ending end(k), posted ("JA") up to and including postedTo.
QList<PayPeriodRow> periods(int first, int last, const std::function<QDate(int)> &end, int postedTo)
{
    QList<PayPeriodRow> rows;
    for (int k = first; k <= last; ++k)
        rows.append({k, end(k), k <= postedTo ? QStringLiteral("JA") : QStringLiteral("NEE")});
    return rows;
}

QDate weekly(int k)
{
    return QDate(2023, 3, 3).addDays(7 * (k - 1));
}

// Monthly, period 1 ending 31 March 2023.
QDate monthly(int k)
{
    return QDate(2023, 4, 1).addMonths(k - 1).addDays(-1);
}

struct Case
{
    const char *name;
    QList<PayPeriodRow> rows;
    QList<std::pair<int, Range>> expected; // calendar month, range
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

class EtiMonthRanges : public ::testing::TestWithParam<Case>
{
};

TEST_P(EtiMonthRanges, PeriodsCountInTheMonthTheyEnd)
{
    const Case &c = GetParam();
    const data::EtiMonthRangeTable ranges = returns::monthPeriodRanges(c.rows);
    for (const auto &[month, range] : c.expected) {
        EXPECT_EQ(ranges[size_t(month - 1)].first, range.first) << "month " << month;
        EXPECT_EQ(ranges[size_t(month - 1)].last, range.last) << "month " << month;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Weekly, EtiMonthRanges,
    ::testing::Values(
        Case{"MarchAndJanuary", periods(1, 52, weekly, 52), {{3, {1, 5}}, {1, {45, 48}}, {4, {6, 9}}}},
        Case{"OpenPeriodOnFirstMarchEndsFebruary", periods(1, 53, weekly, 52), {{2, {49, 53}}, {3, {1, 5}}}},
        Case{"PostedYearEndPeriodEndsFebruaryBeforeTheNextOne",
             periods(1, 54, weekly, 53),
             {{2, {49, 53}}, {3, {1, 5}}}},
        Case{"TwoOpenMarchPeriodsTheEarliestEndsFebruary",
             periods(1, 54, weekly, 52),
             {{2, {49, 53}}, {3, {1, 5}}}}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    Monthly, EtiMonthRanges,
    ::testing::Values(
        Case{"ThirteenthPeriodEndingInMarchEndsFebruary",
             periods(1, 13, monthly, 12),
             {{2, {12, 13}}, {3, {1, 1}}, {4, {2, 2}}, {1, {11, 11}}}},
        Case{"FewerThanTwelvePeriodsLeaveFebruaryEmpty",
             periods(1, 5, monthly, 0),
             {{3, {1, 1}}, {2, {0, 0}}}},
        Case{
            "UnpostedYearWalksBackToTheFirstPeriod", periods(1, 12, monthly, 0), {{2, {12, 1}}, {3, {1, 1}}}},
        Case{"MarchAfterSixFebruaryPeriodsHasNoLast",
             periods(
                 1, 7, [](int k) { return k <= 6 ? QDate(2024, 2, 3 + k) : QDate(2024, 3, 10); }, 0),
             {{3, {7, 0}}, {2, {1, 6}}}},
        Case{"NoPeriods", {}, {{1, {0, 0}}, {2, {0, 0}}, {3, {0, 0}}, {12, {0, 0}}}}),
    caseName);

} // namespace
