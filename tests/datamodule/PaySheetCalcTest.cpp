/*
 * Checks the pay sheet arithmetic as plain functions, with no database: calculatePaySheet turns a
 * PaySheetInput into totals, hours and costing, and cashRounding brings a net amount to a coin or
 * note. The input arrays count from 0 while pay lines count from 1, and the money flags of the
 * deductions start at index 10. Results that may be missing are optionals, so the tests tell "no
 * value" from zero. Several tests change one input step by step, which makes the order of their
 * lines matter.
 */
#include "data/logic/PaySheetCalc.h"

#include <gtest/gtest.h>

using data::calculatePaySheet;
using data::cashRounding;
using data::PaySheetInput;

TEST(PaySheetCalc, EarningAmountsRoundCentsHalvesToEven)
{
    // Exact halves go to the even cent: 2.5 x 0.05 = 0.125 becomes 0.12 and 3 x 0.015 = 0.045
    // becomes 0.04, but 0.135 becomes 0.14.
    const struct
    {
        double hoev, tarief, bedr;
    } cases[] = {
        {2.5, 0.05, 0.12}, {1, 0.125, 0.12}, {1, 0.135, 0.14}, {160, 25.5, 4080.0}, {3, 0.015, 0.04}};
    for (const auto &c : cases) {
        PaySheetInput in;
        in.hoev[0] = c.hoev;
        in.tarief[0] = c.tarief;
        EXPECT_DOUBLE_EQ(calculatePaySheet(in).bedr[0], c.bedr) << c.hoev << " x " << c.tarief;
    }
}

TEST(PaySheetCalc, MoneyFlagsChooseWhatCountsInCashPay)
{
    PaySheetInput in;
    in.hoev = {10, 2, 1};
    in.tarief = {100, 50, 30};
    in.money[0] = 1; // line 1 in money
    in.money[1] = 0; // line 2 in kind
    in.money[2] = 1; // line 3 in money
    in.bedrag = {200, 77, 0.005};
    in.money[10] = 1; // deduction line 1 in money
    in.money[11] = 0; // deduction line 2 an employer contribution
    in.money[12] = 1;
    const auto out = calculatePaySheet(in);
    // All three lines count here: 1000 + 100 + 30. The cash figure on the next line leaves out the
    // 100 in kind.
    EXPECT_DOUBLE_EQ(out.totVerd, 1130);
    EXPECT_DOUBLE_EQ(out.kontver, 1030);
    EXPECT_DOUBLE_EQ(out.totAft, 200.005);
    // Cash earnings less deductions: 1030 - 200.005 = 829.995, rounded only now.
    EXPECT_DOUBLE_EQ(out.netto, 830.00); // 829.995 half up
}

TEST(PaySheetCalc, CashRoundingByUnitAndDirection)
{
    const struct
    {
        double netto;
        const char *unit, *direction;
        // Empty means there is no rule for this unit and direction, as with R5 and R10 downwards
        // or an unknown unit. An amount already on a multiple stays put: 125.00 to R5 upwards is
        // 125, while 120.01 becomes 125.
        std::optional<double> expected;
    } cases[] = {
        {123.47, "05c", "Na Bo", 123.50},
        {123.47, "05c", "Na Onder", 123.45},
        {123.45, "05c", "Na Bo", 123.45},
        {123.45, "05c", "Na Onder", 123.45},
        {123.42, "05c", "Na Bo", 123.45},
        {123.49, "10c", "Na Bo", 123.50},
        {123.49, "10c", "Na Onder", 123.40},
        {123.51, "50c", "Na Bo", 124.00},
        {123.49, "50c", "Na Onder", 123.00},
        {123.51, "50c", "Na Onder", 123.50},
        {123.01, "R1", "Na Bo", 124.00},
        {123.99, "R1", "Na Onder", 123.00},
        {123.47, "R5", "Na Bo", 125},
        {127.00, "R5", "Na Bo", 130},
        {125.00, "R5", "Na Bo", 125},
        {120.00, "R5", "Na Bo", 120},
        {120.01, "R5", "Na Bo", 125},
        {120.01, "R10", "Na Bo", 130},
        {120.00, "R10", "Na Bo", 120},
        {123.47, "01c", "Na Onder", 123.47},
        {123.47, "R5", "Na Onder", std::nullopt},
        {123.47, "R10", "Na Onder", std::nullopt},
        {123.47, "R2", "Na Bo", std::nullopt},
        {123.47, "", "Na Bo", std::nullopt},
        {123.47, "05c", "", 123.50}, // any direction but down rounds up
        // A negative net pay is rounded by its magnitude and keeps its sign.
        {-123.47, "05c", "Na Bo", -123.50},
        {-123.47, "05c", "Na Onder", -123.45},
        {-120.01, "R5", "Na Bo", -125},
    };
    for (const auto &c : cases) {
        const auto got = cashRounding(c.netto, QString::fromUtf8(c.unit), QString::fromUtf8(c.direction));
        // Asserted first, because reading an empty optional below would be undefined.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.netto << " " << c.unit << " " << c.direction;
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.expected) << c.netto << " " << c.unit << " " << c.direction;
        }
    }
    for (const char *unit : {"01c", "05c", "10c", "50c", "R1", "R5", "R10"}) {
        for (const char *direction : {"Na Bo", "Na Onder"}) {
            const QString u = QString::fromUtf8(unit);
            // R5 and R10 have no downward rule, so zero is not expected back for them.
            if (QString::fromUtf8(direction) == QLatin1String("Na Onder") && u.startsWith(QLatin1Char('R')) &&
                u != QLatin1String("R1"))
                continue; // no rule
            // An empty optional does not equal 0.0, so this also requires that a rule was found.
            EXPECT_EQ(cashRounding(0.0, u, QString::fromUtf8(direction)), 0.0) << unit << " " << direction;
        }
    }
}

TEST(PaySheetCalc, AbsenceWithoutLeaveIsEmptyWhenNothingIsMissing)
{
    PaySheetInput in;
    in.masterOpen = true;
    in.werksure = 176;
    in.hoev[0] = 160;
    in.bv = 8;
    in.sv = 8;
    auto out = calculatePaySheet(in);
    // 160 worked + 8 + 8 makes the full 176, so nothing is missing and asv is empty, not zero.
    EXPECT_EQ(out.personeelHoev, 176.0);
    EXPECT_FALSE(out.asv.has_value());
    in.hoev[0] = 150;
    out = calculatePaySheet(in);
    // 150 + 8 + 8 = 166, which is 10 short of 176.
    EXPECT_EQ(out.asv, 10.0);
    // Closing the master takes away the results that depend on it, although werksure still holds
    // 176 in the input.
    in.masterOpen = false;
    out = calculatePaySheet(in);
    EXPECT_FALSE(out.asv.has_value());
    EXPECT_FALSE(out.personeelHoev.has_value());
    EXPECT_FALSE(out.leaveHrs.has_value());
}

TEST(PaySheetCalc, LeaveHoursByPieceWorkOptions)
{
    PaySheetInput in;
    in.masterOpen = true;
    // The hours 1, 2 and 4 and the leave base 8 are powers of two, so a sum shows exactly which of
    // them were added.
    in.hoev = {1, 2, 4};
    in.verlofbegin = 8;
    in.ureGewerk = 100;
    // The options work as a set of bits, one for each source: 5 adds 1 + 4 and 15 adds all four.
    // Zero falls back to the 100 of ureGewerk, and values outside 0 to 15 give no hours.
    const struct
    {
        int options;
        std::optional<double> hours;
    } cases[] = {{0, 100},          {1, 1}, {2, 2}, {4, 4}, {5, 5}, {8, 8}, {15, 15}, {16, std::nullopt},
                 {-1, std::nullopt}};
    for (const auto &c : cases) {
        in.pieceWorkOptions = c.options;
        EXPECT_EQ(calculatePaySheet(in).leaveHrs, c.hours) << c.options;
    }
}

TEST(PaySheetCalc, SickLeaveTariffAndCosting)
{
    PaySheetInput in;
    in.totHoev1 = 260;
    in.sv = 3;
    in.hoev = {10, 5};
    in.tarief = {20, 30};
    auto out = calculatePaySheet(in);
    EXPECT_DOUBLE_EQ(out.sickCalc, 10);
    // The calculated 10 less the 3 in sv.
    EXPECT_DOUBLE_EQ(out.sickBal, 7);
    EXPECT_FALSE(out.finalTariff.has_value());
    EXPECT_FALSE(out.costingAmount.has_value());

    in.ureGewerk = 10;
    in.labourCosting = true;
    out = calculatePaySheet(in);
    // All earnings over the hours worked: (10 x 20 + 5 x 30) / 10 = 35.
    EXPECT_DOUBLE_EQ(*out.finalTariff, 35);
    // With costing on but no line chosen the amount is zero, not empty. Choosing index 1 then
    // gives 5 x 30 = 150.
    EXPECT_EQ(out.costingAmount, 0.0);
    in.costingLines[1] = true;
    EXPECT_EQ(calculatePaySheet(in).costingAmount, 150.0);
}
