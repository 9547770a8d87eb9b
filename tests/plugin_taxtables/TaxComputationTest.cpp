#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "taxtables/TaxComputation.h"

#include <QDir>

using taxtables::Country;

namespace {

QString shippedTables()
{
    return QDir(testsupport::binDir()).filePath(QStringLiteral("taxtables"));
}

taxtables::TaxTable shippedTable(Country country, int year)
{
    QString error;
    auto table = taxtables::loadTaxTable(shippedTables(), country, year, &error);
    EXPECT_TRUE(table.has_value()) << error.toStdString();
    return table.value_or(taxtables::TaxTable{});
}

struct TaxCase
{
    const char *what;
    Country country;
    int year;
    double periodAmount;
    double age;
    double periodsPerYear;
    double expected; // worked out by hand from the published brackets, see each case
};

// clang-format off
const TaxCase taxCases[] = {
    // 300 000 > 237 100: 42 678 + 26% x 62 900 (16 354) = 59 032; less primary 17 235 = 41 797 a year.
    {"RSA 2025, 40, R300 000 a year", Country::RSA, 2025, 300000, 40, 1, 41797},
    // 41 797 / 12 = 3 483.0833..., R3 483.08 a month once rounded to cents.
    {"RSA 2025, 40, R25 000 a month", Country::RSA, 2025, 25000, 40, 12, 41797.0 / 12},
    // 59 032 less primary and secondary (17 235 + 9 444 = 26 679) = 32 353 a year.
    {"RSA 2025, 65, R25 000 a month", Country::RSA, 2025, 25000, 65, 12, 32353.0 / 12},
    // Just under 65: the secondary rebate does not apply yet.
    {"RSA 2025, 64.99, R25 000 a month", Country::RSA, 2025, 25000, 64.99, 12, 41797.0 / 12},
    // 59 032 less all three rebates (17 235 + 9 444 + 3 145 = 29 824) = 29 208 a year = 2 434 a month.
    {"RSA 2025, 75, R25 000 a month", Country::RSA, 2025, 25000, 75, 12, 2434},
    // 18% x 95 000 = 17 100, below the primary rebate 17 235: no tax.
    {"RSA 2025, 40, R95 000 a year (below threshold)", Country::RSA, 2025, 95000, 40, 1, 0},
    // 5 000 x 52 = 260 000: 42 678 + 26% x 22 900 (5 954) = 48 632 - 17 235 = 31 397; / 52.
    {"RSA 2025, 40, R5 000 a week", Country::RSA, 2025, 5000, 40, 52, 31397.0 / 52},
    // Annual equivalent 2.5 (tax adjustment): 120 000 x 2.5 = 300 000, 41 797 a year, / 2.5 = 16 718.80.
    {"RSA 2025, 40, annual equivalent 2.5", Country::RSA, 2025, 120000, 40, 2.5, 16718.8},
    // 800 000 > 708 310: published base 207 448 + 41% x 91 690 (37 592.90) = 245 040.90 - 14 067
    // = 230 973.90 (a recomputed base of 207 447.40 would give 230 973.30).
    {"RSA 2019, 40, R800 000 a year (published base)", Country::RSA, 2019, 800000, 40, 1, 230973.9},
    // 1 000 000 > 701 300: 208 587 + 41% x 298 700 (122 467) = 331 054 - 13 257 = 317 797.
    {"RSA 2016, 40, R1 000 000 a year (top bracket)", Country::RSA, 2016, 1000000, 40, 1, 317797},
    // 300 000 > 245 100: 44 118 + 26% x 54 900 (14 274) = 58 392 - 17 820 = 40 572.
    {"RSA 2027, 40, R300 000 a year", Country::RSA, 2027, 300000, 40, 1, 40572},
    // Old table, 120 000 > 100 000: 9 000 + 25% x 20 000 = 14 000; no rebates.
    {"NAM 2024, N$120 000 a year", Country::NAM, 2024, 120000, 40, 1, 14000},
    // New table from 1 March 2024, 120 000 > 100 000: 18% x 20 000 = 3 600.
    {"NAM 2025, N$120 000 a year", Country::NAM, 2025, 120000, 40, 1, 3600},
    // Same a month: 10 000 x 12 = 120 000, 3 600 / 12 = 300; age plays no part.
    {"NAM 2025, 70, N$10 000 a month", Country::NAM, 2025, 10000, 70, 12, 300},
    // Old table, 40 000 is below 50 000: no tax.
    {"NAM 2024, N$40 000 a year", Country::NAM, 2024, 40000, 40, 1, 0},
    // 150 000 is not above 150 000: 20 000 + 25% x 50 000 = 32 500 - general 8 200 = 24 300.
    {"SWAZ 2025, 40, E150 000 a year", Country::SWAZ, 2025, 150000, 40, 1, 24300},
    // 32 500 less general and elderly (8 200 + 2 700 = 10 900) = 21 600.
    {"SWAZ 2025, 61, E150 000 a year", Country::SWAZ, 2025, 150000, 61, 1, 21600},
    // The elderly rebate applies from 60.
    {"SWAZ 2025, 60, E150 000 a year", Country::SWAZ, 2025, 150000, 60, 1, 21600},
    // 20% x 41 000 = 8 200, all taken by the general rebate.
    {"SWAZ 2025, 40, E41 000 a year (tax-free level)", Country::SWAZ, 2025, 41000, 40, 1, 0},
    // 250 000 > 200 000: 47 500 + 33% x 50 000 (16 500) = 64 000 - 8 200 = 55 800; / 12 = 4 650.
    {"SWAZ 2027, 40, E250 000 a year monthly", Country::SWAZ, 2027, 250000.0 / 12, 40, 12, 4650},
    // Nothing earned, or a negative amount: no tax.
    {"RSA 2025, nothing earned", Country::RSA, 2025, 0, 40, 12, 0},
    {"RSA 2025, negative amount", Country::RSA, 2025, -1000, 40, 12, 0},
};
// clang-format on

} // namespace

TEST(TaxComputation, PeriodTaxFromThePublishedBrackets)
{
    for (const TaxCase &c : taxCases) {
        const auto table = shippedTable(c.country, c.year);
        EXPECT_NEAR(taxtables::periodTax(table, c.periodAmount, c.age, c.periodsPerYear), c.expected, 1e-6)
            << c.what;
    }
}

TEST(TaxComputation, MonthlyTaxRoundsToTheFiguresCents)
{
    // 41 797 / 12 = 3 483.0833...: R3 483.08 to the cent.
    const double tax = taxtables::periodTax(shippedTable(Country::RSA, 2025), 25000, 40, 12);
    EXPECT_EQ(qRound64(tax * 100), 348308);
}

TEST(TaxTableFiles, EveryShippedYearLoadsAndYearsOutsideAreRefused)
{
    struct Coverage
    {
        Country country;
        int first;
        int last;
    };
    for (const Coverage c : {Coverage{Country::RSA, 2016, 2027}, Coverage{Country::NAM, 2014, 2027},
                             Coverage{Country::SWAZ, 2014, 2027}}) {
        const QString code = taxtables::countryCode(c.country);
        for (int year = c.first; year <= c.last; ++year) {
            QString error;
            const auto table = taxtables::loadTaxTable(shippedTables(), c.country, year, &error);
            ASSERT_TRUE(table.has_value())
                << code.toStdString() << " " << year << ": " << error.toStdString();
            EXPECT_EQ(table->country, c.country);
            EXPECT_LE(table->firstYear, year);
            EXPECT_GE(table->lastYear, year);
        }
        for (int year : {c.first - 1, c.last + 1}) {
            QString error;
            EXPECT_FALSE(taxtables::loadTaxTable(shippedTables(), c.country, year, &error).has_value());
            EXPECT_EQ(error, QStringLiteral("no tax table for %1 tax year %2").arg(code).arg(year));
        }
    }
}

TEST(TaxTableFiles, NamibiaChangesTablesOnFirstMarch2024)
{
    // Tax year 2024 ends on 29 February 2024; 2025 is the first year with the N$100 000 threshold.
    EXPECT_EQ(shippedTable(Country::NAM, 2024).brackets.at(1).lowerLimit, 50000);
    EXPECT_EQ(shippedTable(Country::NAM, 2025).brackets.at(1).lowerLimit, 100000);
}
