// Unemployment insurance by the pay frequency's share of the monthly ceiling, and the union and
// formula deductions between their floors and ceilings.

#include "PayRunFixture.h"

using payrun::RunOptions;
using payrun::RunResult;

namespace {

using UifAndFormulas = PayRunFixture;

RunOptions uifOnly()
{
    RunOptions o;
    o.uifAndFormulas = true;
    return o;
}

const QString Registered = QStringLiteral("Geregistreer");

Row earning(double amount)
{
    return {{QStringLiteral("Hoev1"), 1.0}, {QStringLiteral("Tarief1"), amount}};
}

} // namespace

TEST_F(UifAndFormulas, UnemploymentInsuranceIsCappedAtThePeriodsCeilingWithTheFloorFirst)
{
    struct Case
    {
        const char *frequency;
        double floor, earning, uif;
    };
    // The template's accounts: 1% of every earning, a monthly ceiling of 17 712 on account 12.
    const Case cases[] = {
        {"Maandeliks", 0, 20000, 177.12},
        {"Maandeliks", 0, 9000, 90},
        // 17 712 x 3/13 = 4 087.38; 1% is 40.8738, rounded to cents by the driver.
        {"Weekliks", 0, 5000, 40.87},
        {"Twee Weekliks", 0, 9000, 81.75}, // 17 712 x 6/13 = 8 174.77
        {"Daagliks", 0, 1000, 5.84},       // 17 712 x 3/91 = 583.91
        {"Jaarliks", 0, 300000, 2125.44},
        {"Maandeliks", 5, 0, 5},
        // Outside the table the cap is 0: nothing unless the floor is above what is due.
        {"Elke maand", 0, 20000, 0},
        {"", 5, 20000, 0},
        {"", 5, 300, 5},
    };
    int n = 0;
    for (const Case &c : cases) {
        ++n;
        setCompany({{QStringLiteral("BetaalPeriode"), QString::fromLatin1(c.frequency)}});
        setAccount(12, {{QStringLiteral("Vloer"), c.floor}});
        addEmployee(n, earning(c.earning) + Row{{QStringLiteral("WVF"), Registered}});
        const RunResult result = run(uifOnly());
        ASSERT_TRUE(result.completed) << result.error.toStdString();
        EXPECT_EQ(sheet(n, "Bedrag2"), c.uif) << c.frequency << " " << c.earning;
    }
}

TEST_F(UifAndFormulas, TheCapIsTheEarningLinesRateOfTheCeiling)
{
    // Namibia's social security on the same line: 0.9% of the earnings, N$9 000 a month and at
    // least N$2.70 to 28 February 2025, N$11 000 and N$4.50 from 1 March 2025. South Africa's UIF:
    // 1% of R17 712.
    struct Case
    {
        const char *what;
        double rate, ceiling, floor, earning, contribution;
    };
    const Case cases[] = {
        {"Namibia below the ceiling", 0.9, 9000, 2.70, 8000, 72.00},
        {"Namibia at the ceiling", 0.9, 9000, 2.70, 9000, 81.00},
        {"Namibia above the ceiling", 0.9, 9000, 2.70, 20000, 81.00},
        {"Namibia from March 2025", 0.9, 11000, 4.50, 20000, 99.00},
        {"South Africa at the ceiling", 1.0, 17712, 0, 17712, 177.12},
        {"South Africa above the ceiling", 1.0, 17712, 0, 20000, 177.12},
    };
    int n = 0;
    for (const Case &c : cases) {
        ++n;
        SCOPED_TRACE(c.what);
        for (int line = 1; line <= 10; ++line)
            setAccount(line, {{QStringLiteral("WVF"), c.rate}});
        setAccount(12, {{QStringLiteral("Plafon"), c.ceiling}, {QStringLiteral("Vloer"), c.floor}});
        addEmployee(n, earning(c.earning) + Row{{QStringLiteral("WVF"), Registered}});
        const RunResult result = run(uifOnly());
        ASSERT_TRUE(result.completed) << result.error.toStdString();
        EXPECT_EQ(sheet(n, "Bedrag2"), c.contribution);
    }

    // Lines with different rates: the highest of them sets the cap (0.9% of 9 000), not the lowest.
    for (int line = 2; line <= 10; ++line)
        setAccount(line, {{QStringLiteral("WVF"), 0.5}});
    setAccount(1, {{QStringLiteral("WVF"), 0.9}});
    setAccount(12, {{QStringLiteral("Plafon"), 9000.0}, {QStringLiteral("Vloer"), 2.70}});
    addEmployee(9, earning(20000) + Row{{QStringLiteral("WVF"), Registered}});
    ASSERT_TRUE(run(uifOnly()).completed);
    EXPECT_EQ(sheet(9, "Bedrag2"), 81.00);
}

TEST_F(UifAndFormulas, NotRegisteredClearsTheLineOnlyWhereTheRunComputesIt)
{
    addEmployee(1, earning(20000) + Row{{QStringLiteral("WVF"), QStringLiteral("Ongeregistreer")},
                                        {QStringLiteral("A_Vas2"), 2},
                                        {QStringLiteral("Bedrag2"), 12.5}});
    addEmployee(2, earning(20000) + Row{{QStringLiteral("A_Vas2"), 1}, {QStringLiteral("Bedrag2"), 12.5}});
    ASSERT_TRUE(run(uifOnly()).completed);
    EXPECT_EQ(sheet(1, "Bedrag2"), 0.0);
    EXPECT_EQ(sheet(2, "Bedrag2"), 12.5);
    EXPECT_EQ(bars.count(payrun::RunBar::Uif), 2);
}

TEST_F(UifAndFormulas, UnionAndFormulaLinesLieBetweenFloorAndCeiling)
{
    // Union dues of 0.5% and a formula deduction of 1% on account 15, both on earning line 1.
    setAccount(1, {{QStringLiteral("Vakb"), 0.5}, {QStringLiteral("Rek15"), 1.0}});
    setAccount(13, {{QStringLiteral("Vloer"), 10.0}, {QStringLiteral("Plafon"), 50.0}});
    setAccount(15, {{QStringLiteral("Plafon"), 100.0}});
    struct Case
    {
        double earning, union_, formula;
    };
    const Case cases[] = {
        {7500, 37.50, 75},    // within both
        {7501, 37.51, 75.01}, // 37.505 is rounded half up before the floor and ceiling
        {1000, 10, 10},       // 5 is below the floor
        {12000, 50, 100},     // 60 and 120 are above the ceilings
    };
    const Row computed{{QStringLiteral("Vakbond"), Registered},
                       {QStringLiteral("A_Vas3"), 2},
                       {QStringLiteral("A_Vas5"), 2},
                       {QStringLiteral("Bedrag4"), 4.44}};
    int n = 0;
    for (const Case &c : cases)
        addEmployee(++n, earning(c.earning) + computed);
    ASSERT_TRUE(run(uifOnly()).completed);
    n = 0;
    for (const Case &c : cases) {
        ++n;
        EXPECT_EQ(sheet(n, "Bedrag3"), c.union_) << c.earning;
        EXPECT_EQ(sheet(n, "Bedrag5"), c.formula) << c.earning;
        EXPECT_EQ(sheet(n, "Bedrag4"), 4.44) << c.earning; // account 14 has no ceiling
    }
}

TEST_F(UifAndFormulas, LinesTheRunDoesNotComputeKeepTheirAmounts)
{
    setAccount(
        1, {{QStringLiteral("Vakb"), 0.5}, {QStringLiteral("Rek14"), 2.0}, {QStringLiteral("Rek19"), 1.0}});
    setAccount(13, {{QStringLiteral("Plafon"), 50.0}});
    setAccount(14, {{QStringLiteral("Plafon"), 500.0}});
    setAccount(19, {{QStringLiteral("Plafon"), 500.0}});
    const Row amounts{{QStringLiteral("Bedrag3"), 12.34}, {QStringLiteral("Bedrag4"), 23.45},
                      {QStringLiteral("Bedrag9"), 34.56}, {QStringLiteral("A_Vas3"), 2},
                      {QStringLiteral("A_Vas4"), 2},      {QStringLiteral("A_Vas9"), 2}};
    // Not a union member: neither the union nor any formula line is touched.
    addEmployee(1, earning(10000) + amounts +
                       Row{{QStringLiteral("Vakbond"), QStringLiteral("Ongeregistreer")}});
    // A member whose union line is not computed by the run, and one whose union has no ceiling.
    addEmployee(2, earning(10000) + amounts +
                       Row{{QStringLiteral("Vakbond"), Registered}, {QStringLiteral("A_Vas3"), 1}});
    ASSERT_TRUE(run(uifOnly()).completed);
    EXPECT_EQ(sheet(1, "Bedrag3"), 12.34);
    EXPECT_EQ(sheet(1, "Bedrag4"), 23.45);
    EXPECT_EQ(sheet(1, "Bedrag9"), 34.56);
    EXPECT_EQ(sheet(2, "Bedrag3"), 12.34);
    EXPECT_EQ(sheet(2, "Bedrag4"), 200.0);
    EXPECT_EQ(sheet(2, "Bedrag9"), 100.0);

    setAccount(13, {{QStringLiteral("Plafon"), 0.0}});
    addEmployee(3, earning(10000) + amounts + Row{{QStringLiteral("Vakbond"), Registered}});
    ASSERT_TRUE(run(uifOnly()).completed);
    EXPECT_EQ(sheet(3, "Bedrag3"), 12.34);
    EXPECT_EQ(sheet(3, "Bedrag4"), 200.0);
}
