// The income-tax step: the taxable amount, the medical credit, the exchange with the shipped
// library (South Africa, 2025) and with the probe, and what the run does when the library fails.

#include "PayRunFixture.h"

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
    // A medical-aid line: deduction line 6 (account 16), wholly deductible for 65 and over.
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
        // 65 for the tax year: 222 000 x 18% = 39 960 - 17 235 - 9 444 = 13 281; / 12; no credit.
        {"65.0 with a 4005 line", 20000, 65.0, medical + Row{{QStringLiteral("Medcapped"), 332.0}}, 18500,
         1106.75, 0},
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
    EXPECT_EQ(sheet(5, "Medcapped"), 364.0);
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
