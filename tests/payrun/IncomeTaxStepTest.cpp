// The income-tax step: the taxable amount, the medical credit, the exchange with the shipped
// library (South Africa, 2025) and with the probe, and what the run does when the library fails.

#include "PayRunFixture.h"

#include "data/logic/Age.h"

#include "platform/core/Language.h"
#include "support/TestSupport.h"

#include <QDir>

using payrun::RunOptions;
using payrun::RunResult;

namespace {

using IncomeTaxStep = PayRunFixture;

RunOptions payeOnly()
{
    RunOptions o;
    o.paye = true;
    return o;
}

const QString Registered = QStringLiteral("Geregistreer");

Row earning(double amount)
{
    return {{QStringLiteral("Hoev1"), 1.0}, {QStringLiteral("Tarief1"), amount}};
}

} // namespace

TEST_F(IncomeTaxStep, TaxFromTheShippedTablesWithTheMedicalCredit)
{
    // A medical-aid line: deduction line 6 (account 16), taxable whatever its percentage.
    setAccount(16, {{QStringLiteral("Bel"), 100.0}});
    const Row medical{{QStringLiteral("Kode16"), QStringLiteral("4005")},
                      {QStringLiteral("Bedrag6"), 1500.0}};
    struct Case
    {
        const char *what;
        double earning;
        double age;
        Row extra;
        double taxable, tax, credit;
    };
    const Case cases[] = {
        // 240 000 a year: 42 678 + 26% x 2 900 - 17 235 = 26 197; / 12.
        {"20 000 at 40", 20000, 40, {}, 20000, 2183.08, 0},
        // Under 65 the contribution stays taxable and the credit comes off the tax.
        {"64.9 with a 4005 line", 20000, 64.9, medical + Row{{QStringLiteral("Medcapped"), 332.0}}, 20000,
         1851.08, 332},
        // 65 for the tax year: the contribution stays taxable and the credit comes off as under 65:
        // 43 432 - 17 235 - 9 444 = 16 753; / 12 = 1 396.08, less 332.
        {"65.0 with a 4005 line", 20000, 65.0, medical + Row{{QStringLiteral("Medcapped"), 332.0}}, 20000,
         1064.08, 332},
        // 66, the member alone (R364 a month in 2024/25 and 2025/26): 1 396.08 - 364.
        {"66, member only", 20000, 66, medical + Row{{QStringLiteral("Medcapped"), 364.0}}, 20000, 1032.08,
         364},
        {"a credit without a 4005 line",
         20000,
         40,
         {{QStringLiteral("Medcapped"), 332.0}},
         20000,
         2183.08,
         0},
        // 108 000 x 18% = 19 440 - 17 235 = 2 205; / 12 = 183.75, all of it met by the credit.
        {"9 000 with the credit above the tax",
         9000,
         40,
         {{QStringLiteral("Kode16"), QStringLiteral("4005")},
          {QStringLiteral("Bedrag6"), 800.0},
          {QStringLiteral("Medcapped"), 364.0}},
         9000,
         0,
         183.75},
    };
    int n = 0;
    for (const Case &c : cases) {
        ++n;
        addEmployee(n,
                    earning(c.earning) + c.extra +
                        Row{{QStringLiteral("LBS"), Registered}, {QStringLiteral("A_Vas1"), 2}},
                    {}, c.age);
    }
    const RunResult result = run(payeOnly());
    ASSERT_TRUE(result.completed) << result.error.toStdString();
    EXPECT_TRUE(result.warning.isEmpty()) << result.warning.toStdString();
    n = 0;
    for (const Case &c : cases) {
        ++n;
        EXPECT_EQ(sheet(n, "BelasbareBedr"), c.taxable) << c.what;
        EXPECT_EQ(sheet(n, "Bedrag1"), c.tax) << c.what;
        EXPECT_EQ(sheet(n, "MedCreditGranted"), c.credit) << c.what;
    }
    // The entitlement stays as entered.
    EXPECT_EQ(sheet(6, "Medcapped"), 364.0);
}

TEST(TaxAge, WholeYearsByCalendarDatesOnTheLastDayOfTheTaxYear)
{
    struct Case
    {
        QDate birth, day;
        int age;
    };
    const Case cases[] = {
        {{1961, 2, 28}, {2026, 2, 28}, 65}, // the birthday on the tax year's last day
        {{1961, 3, 1}, {2026, 2, 28}, 64},
        {{1961, 3, 1}, {2026, 3, 1}, 65},
        {{1960, 2, 29}, {2025, 2, 28}, 64}, // 29 February is reached on 1 March in a common year
        {{1960, 2, 29}, {2025, 3, 1}, 65},
        {{1960, 2, 29}, {2024, 2, 29}, 64}, // and on the day itself in a leap year
        {{1951, 2, 28}, {2026, 2, 28}, 75},
        {{1952, 2, 29}, {2027, 2, 28}, 74},
        {{1952, 2, 29}, {2028, 2, 29}, 76}, // 2027/28 ends on 29 February 2028
        {{1953, 3, 1}, {2028, 2, 29}, 74},
        {{1961, 2, 28}, {2028, 2, 29}, 67},
        {{2025, 3, 1}, {2025, 2, 28}, 0}, // not yet born
        {{}, {2026, 2, 28}, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(data::ageOn(c.birth, c.day), c.age)
            << c.birth.toString().toStdString() << " on " << c.day.toString().toStdString();

    // The tax year 2026 runs from 1 March 2025 to 28 February 2026; the Eswatini tables read it as
    // the year of assessment to 30 June 2026.
    EXPECT_EQ(data::taxYearEnd(2026, QStringLiteral("R.S.A.")), QDate(2026, 2, 28));
    EXPECT_EQ(data::taxYearEnd(2024, QStringLiteral("R.S.A.")), QDate(2024, 2, 29));
    EXPECT_EQ(data::taxYearEnd(2026, QStringLiteral("Namibia")), QDate(2026, 2, 28));
    EXPECT_EQ(data::taxYearEnd(2026, QStringLiteral("Swaziland")), QDate(2026, 6, 30));
    EXPECT_EQ(data::taxYearOf(QDate(2025, 3, 1)), 2026);
    EXPECT_EQ(data::taxYearOf(QDate(2026, 2, 28)), 2026);
    EXPECT_EQ(data::taxAge(QDate(1961, 5, 1), 2026, QStringLiteral("Swaziland")), 65);
    EXPECT_EQ(data::taxAge(QDate(1961, 5, 1), 2026, QStringLiteral("R.S.A.")), 64);
    // A birth date left at the zero day counts as none, as the employee's calculated age has it.
    EXPECT_EQ(data::taxAge(QDate(1899, 12, 30), 2026), 0);
}

TEST_F(IncomeTaxStep, TheAgeOnTheTaxYearsLastDayDecidesTheRebates)
{
    // R25 129 a month, 301 548 a year. 2026 (2025/26): 42 678 + 26% x 64 448 = 59 434.48, less
    // 17 235 under 65, 26 679 from 65 and 29 824 from 75. 2027 (2026/27): 44 118 + 26% x 56 448 =
    // 58 794.48, less 17 820, 27 585 and 30 834. The tables hold no year 2028 (2027/28).
    struct Case
    {
        QDate birth;
        int taxYear;
        const char *age; // as the request carries it
        double tax;
    };
    const Case cases[] = {
        {{1961, 2, 28}, 2026, "65", 2729.62}, {{1961, 3, 1}, 2026, "64", 3516.62},
        {{1960, 2, 29}, 2026, "65", 2729.62}, {{1951, 2, 28}, 2026, "75", 2467.54},
        {{1952, 2, 29}, 2026, "73", 2729.62}, {{1961, 2, 28}, 2027, "66", 2600.79},
        {{1961, 3, 1}, 2027, "65", 2600.79},  {{1960, 2, 29}, 2027, "66", 2600.79},
        {{1951, 2, 28}, 2027, "76", 2330.04}, {{1952, 2, 29}, 2027, "74", 2600.79},
    };
    int n = 0;
    for (const Case &c : cases) {
        ++n;
        SCOPED_TRACE(c.birth.toString().toStdString() + " in " + std::to_string(c.taxYear));
        // The run a week before the tax year's end.
        dm->today = [&c] { return QDate(c.taxYear, 2, 20); };
        setCompany({{QStringLiteral("Belastingjaar"), double(c.taxYear)}});
        addEmployee(n,
                    earning(25129) + Row{{QStringLiteral("LBS"), Registered}, {QStringLiteral("A_Vas1"), 2}},
                    {{QStringLiteral("Geboortedatum"), c.birth}});
        const RunResult result = run(payeOnly());
        ASSERT_TRUE(result.completed) << result.error.toStdString();
        EXPECT_EQ(sheet(n, "Bedrag1"), c.tax);
        // The highest number is asked last: the request left behind is this employee's.
        EXPECT_EQ(fileInPayroll("Vraag.txt"),
                  QByteArray("25129\r\n") + c.age + "\r\n12\r\n" + QByteArray::number(c.taxYear) + "\r\n");
    }
}

TEST_F(IncomeTaxStep, TheMedicalCreditIsTakenAtEveryAgeInEveryTaxYear)
{
    // Born 1 January 1948: 68 at the end of 2016 and 72 at the end of 2020, with a medical-aid line.
    // 240 000 a year. 2016: 32 742 + 26% x 58 100 = 47 848 - 13 257 - 7 407 = 27 184; / 12 =
    // 2 265.33, less the credit of 270. 2020: 35 253 + 26% x 44 150 = 46 732 - 14 220 - 7 794 =
    // 24 718; / 12 = 2 059.83, less 310.
    struct Case
    {
        int taxYear;
        double credit, tax;
    };
    const Case cases[] = {{2016, 270, 1995.33}, {2020, 310, 1749.83}};
    int n = 0;
    for (const Case &c : cases) {
        ++n;
        SCOPED_TRACE(c.taxYear);
        setCompany({{QStringLiteral("Belastingjaar"), double(c.taxYear)}});
        addEmployee(n,
                    earning(20000) + Row{{QStringLiteral("LBS"), Registered},
                                         {QStringLiteral("A_Vas1"), 2},
                                         {QStringLiteral("Kode14"), QStringLiteral("4005")},
                                         {QStringLiteral("Bedrag4"), 1500.0},
                                         {QStringLiteral("Medcapped"), c.credit}},
                    {{QStringLiteral("Geboortedatum"), QDate(1948, 1, 1)}});
        const RunResult result = run(payeOnly());
        ASSERT_TRUE(result.completed) << result.error.toStdString();
        EXPECT_EQ(sheet(n, "BelasbareBedr"), 20000);
        EXPECT_EQ(sheet(n, "Bedrag1"), c.tax);
        EXPECT_EQ(sheet(n, "MedCreditGranted"), c.credit);
    }
}

TEST_F(IncomeTaxStep, WhoseTaxIsWrittenAndHowOften)
{
    addEmployee(1, earning(20000) + Row{{QStringLiteral("LBS"), Registered},
                                        {QStringLiteral("A_Vas1"), 1},
                                        {QStringLiteral("Bedrag1"), 55.5},
                                        {QStringLiteral("BelasbareBedr"), 7.0}});
    addEmployee(2, earning(20000) + Row{{QStringLiteral("LBS"), QStringLiteral("Ongeregistreer")},
                                        {QStringLiteral("A_Vas1"), 2},
                                        {QStringLiteral("Bedrag1"), 44.0},
                                        {QStringLiteral("BelasbareBedr"), 7.0}});
    addEmployee(3, earning(20000) + Row{{QStringLiteral("A_Vas1"), 1},
                                        {QStringLiteral("Bedrag1"), 33.0},
                                        {QStringLiteral("BelasbareBedr"), 7.0}});
    const RunResult result = run(payeOnly());
    ASSERT_TRUE(result.completed) << result.error.toStdString();
    // Registered, tax not computed by the run: asked, but only the taxable amount is cleared.
    EXPECT_EQ(sheet(1, "Bedrag1"), 55.5);
    EXPECT_EQ(sheet(1, "BelasbareBedr"), 0.0);
    // Not registered: nothing asked, the tax cleared where the run computes it.
    EXPECT_EQ(sheet(2, "Bedrag1"), 0.0);
    EXPECT_EQ(sheet(2, "BelasbareBedr"), 0.0);
    EXPECT_EQ(sheet(3, "Bedrag1"), 33.0);
    EXPECT_EQ(sheet(3, "BelasbareBedr"), 0.0);
    EXPECT_EQ(bars.count(payrun::RunBar::Paye), 3);
}

TEST_F(IncomeTaxStep, PeriodsPerYearByThePayFrequency)
{
    // 4 500 x 52 = 234 000: 18% = 42 120 - 17 235 = 24 885 a year; / 52 = 478.557...
    setCompany({{QStringLiteral("BetaalPeriode"), QStringLiteral("Weekliks")}});
    addEmployee(1, earning(4500) + Row{{QStringLiteral("LBS"), Registered}, {QStringLiteral("A_Vas1"), 2}});
    RunResult result = run(payeOnly());
    ASSERT_TRUE(result.completed) << result.error.toStdString();
    EXPECT_EQ(sheet(1, "Bedrag1"), 478.56);

    // An unknown frequency sends 0 periods; the library's note is passed on, its 0 stands.
    setCompany({{QStringLiteral("BetaalPeriode"), QStringLiteral("Maandeliks ")}});
    addEmployee(2, earning(4500) + Row{{QStringLiteral("LBS"), Registered}, {QStringLiteral("A_Vas1"), 2}});
    result = run(payeOnly());
    ASSERT_TRUE(result.completed) << result.error.toStdString();
    EXPECT_EQ(sheet(1, "Bedrag1"), 0.0);
    EXPECT_EQ(sheet(2, "Bedrag1"), 0.0);
    ASSERT_EQ(result.notes.size(), 1);
    EXPECT_EQ(result.notes[0].text, QStringLiteral("periods per year 0: no tax computed"));
    EXPECT_EQ(result.notes[0].employees, (QList<int>{1, 2}));
}

TEST_F(IncomeTaxStep, TheAnswerIsRoundedToCentsHalfUp)
{
    struct Case
    {
        QByteArray answer;
        double tax;
    };
    const Case cases[] = {{"1234.567\r\n", 1234.57}, {"1234.564\r\n", 1234.56}, {"1234.565\r\n", 1234.57}};
    addEmployee(1,
                earning(12345.5) + Row{{QStringLiteral("LBS"), Registered}, {QStringLiteral("A_Vas1"), 2}});
    for (const Case &c : cases) {
        probeAnswers(c.answer);
        const RunResult result = run(payeOnly(), probe());
        ASSERT_TRUE(result.completed) << result.error.toStdString();
        EXPECT_EQ(sheet(1, "Bedrag1"), c.tax) << c.answer.constData();
    }
    // The request as the exchange writes it: amount, age, periods and year.
    EXPECT_EQ(fileInPayroll("Probe.Vraag.txt"), "12345.5\r\n40\r\n12\r\n2025\r\n");
    EXPECT_EQ(fileInPayroll("Vraag.txt"), fileInPayroll("Probe.Vraag.txt"));
}

TEST_F(IncomeTaxStep, OneLoadAnswersTheWholeRun)
{
    probeAnswers("10\r\n");
    for (int n = 1; n <= 3; ++n)
        addEmployee(n, earning(1000.0 * n) +
                           Row{{QStringLiteral("LBS"), Registered}, {QStringLiteral("A_Vas1"), 2}});
    const RunResult result = run(payeOnly(), probe());
    ASSERT_TRUE(result.completed) << result.error.toStdString();
    EXPECT_EQ(fileInPayroll("Probe.calls"), "BelastRSA 1\nBelastRSA 2\nBelastRSA 3\n");
    EXPECT_EQ(fileInPayroll("Probe.Vraag.txt"), "3000\r\n40\r\n12\r\n2025\r\n"); // the last question
}

TEST_F(IncomeTaxStep, ALibraryThatCannotBeLoadedStopsTheRunBeforeAnythingChanges)
{
    addEmployee(1, earning(20000) + Row{{QStringLiteral("LBS"), Registered},
                                        {QStringLiteral("A_Vas1"), 2},
                                        {QStringLiteral("Bedrag1"), 99.0},
                                        {QStringLiteral("Bedrag3"), 1.005}});
    const QStringList sheets = dump("BSTAAT.DB");
    const QStringList employees = dump("AANSTEL.DB");
    const QString missing = QDir(payroll).filePath(QStringLiteral("nowhere/Taxtables.so"));
    RunResult result = run(payeOnly(), payrun::TaxTableExchange(missing));
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(
        result.error,
        QStringLiteral("The tax-table library cannot be loaded: Library %1: file not found").arg(missing));
    EXPECT_EQ(dump("BSTAAT.DB"), sheets);
    EXPECT_EQ(dump("AANSTEL.DB"), employees);
    EXPECT_TRUE(bars.steps.empty());

    // A library without the country's entry, in Afrikaans.
    platform::core::setEnglish(false);
    setCompany({{QStringLiteral("BelastingTabelle"), QStringLiteral("Swaziland")}});
    const QString partial = QDir(testsupport::binDir()).filePath(QStringLiteral(PARTIAL_PROBE_FILE));
    result = run(payeOnly(), payrun::TaxTableExchange(partial));
    EXPECT_FALSE(result.completed);
    EXPECT_TRUE(result.error.startsWith(
        QStringLiteral("Die belastingtabel-biblioteek kan nie gelaai word nie: Library %1 has no entry point "
                       "BelastSWAZ")
            .arg(partial)))
        << result.error.toStdString();
    EXPECT_EQ(dump("BSTAAT.DB"), sheets);
}

TEST_F(IncomeTaxStep, AMissingAnswerUndoesTheRun)
{
    for (int n = 1; n <= 2; ++n)
        addEmployee(n, earning(5000) + Row{{QStringLiteral("LBS"), Registered},
                                           {QStringLiteral("A_Vas1"), 2},
                                           {QStringLiteral("Bedrag3"), 1.005}});
    const QStringList sheets = dump("BSTAAT.DB");
    const RunResult result = run(payeOnly(), probe()); // no Probe.answer: the probe writes nothing
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(result.failedEmployee, 1);
    EXPECT_EQ(result.error,
              QStringLiteral("The calculation stopped at employee 1: Antwoord.txt holds no answer. "
                             "No record was changed."));
    EXPECT_EQ(dump("BSTAAT.DB"), sheets);
    EXPECT_EQ(bars.count(payrun::RunBar::Paye), 1); // the failing step still moved its bar
}

TEST_F(IncomeTaxStep, NotesOfTheLibraryAreGatheredIntoOneWarning)
{
    probeAnswers("100\r\nno tax table for RSA tax year 2030\r\n");
    for (int n : {4, 7})
        addEmployee(n,
                    earning(5000) + Row{{QStringLiteral("LBS"), Registered}, {QStringLiteral("A_Vas1"), 2}});
    addEmployee(9, earning(5000));
    const RunResult result = run(payeOnly(), probe());
    ASSERT_TRUE(result.completed) << result.error.toStdString();
    EXPECT_EQ(sheet(4, "Bedrag1"), 100.0); // the results stand
    EXPECT_EQ(sheet(7, "Bedrag1"), 100.0);
    EXPECT_EQ(result.warning,
              QStringLiteral("The tax-table library added a note to its answer; the tax stands as "
                             "it answered:\nno tax table for RSA tax year 2030 (employees 4, 7)"));

    platform::core::setEnglish(false);
    probeAnswers("0\r\nperiods per year 0: no tax computed\r\n");
    const RunResult afrikaans = run(payeOnly(), probe());
    ASSERT_TRUE(afrikaans.completed) << afrikaans.error.toStdString();
    EXPECT_EQ(
        afrikaans.warning,
        QStringLiteral("Die belastingtabel-biblioteek het 'n nota by sy antwoord gevoeg; die belasting staan "
                       "soos dit geantwoord het:\nperiods per year 0: no tax computed (werknemers 4, 7)"));
}
