// The period summary: account totals, payment totals, the balance check and the statutory
// figures, written in the caller's unit of work.

#include "PayRunFixture.h"

#include "payrun/logic/PeriodSummary.h"

#include "data/logic/PaySheetState.h"

#include "platform/core/Language.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

using platform::db::Table;

namespace {

// Counts the calls the summary makes on its progress display. The maximum starts at -1, so that an
// open(0) for an empty pay sheet can be told from no open at all.
struct RecordingProgress : payrun::SummaryProgress
{
    void open(int max) override
    {
        maximum = max;
        ++opened;
    }
    void step() override { ++steps; }
    void release() override { ++released; }
    int maximum = -1, opened = 0, steps = 0, released = 0;
};

class PeriodSummary : public PayRunFixture
{
protected:
    // The summary over every paid employee, in one unit of work as the wizard holds it.
    payrun::SummaryTotals summarise()
    {
        // Reloaded on every run, so that account settings a test has just changed, such as Natura
        // on account 13, count in the next calculation.
        data::loadPayLineFlags(payroll);
        dm->Table16.open();
        // The selection also leaves out employees marked not to be paid, as payee 5 of the
        // pay-method test shows, so the summary works on the filtered rows alone.
        dm->Table16.setFilter(payrun::paySheetSelection(1, 9999, QStringLiteral("A"), QStringLiteral("Z")));
        dm->Table16.setFiltered(true);
        // Names the three tables the summary writes. If the computation throws, commit() is not
        // reached and the transaction ends with its changes undone.
        platform::db::Transaction tx(payroll, {QStringLiteral("BSTAAT.DB"), QStringLiteral("REKENING.DB"),
                                               QStringLiteral("FIRMA.DB")});
        const payrun::SummaryTotals totals = payrun::computePeriodSummary(*dm, progress);
        tx.commit();
        return totals;
    }
    QVariant company(const char *field) const
    {
        // Opens a table of its own, so the test reads the stored record and not what the data
        // module's tables have in their buffers.
        Table t(payroll, QStringLiteral("FIRMA.DB"));
        t.open();
        return t.fieldByName(QString::fromLatin1(field)).value();
    }
    double account(int no, const char *field) const
    {
        Table t(payroll, QStringLiteral("REKENING.DB"));
        // findKey looks the number up in the active index, so the index by account number must be
        // chosen first.
        t.setIndexName(QStringLiteral("numeries"));
        t.open();
        // A missing account gives a value no test expects, so the comparison fails instead of
        // passing as 0.
        if (!t.findKey({no}))
            return -999999;
        return t.fieldByName(QString::fromLatin1(field)).asFloat();
    }
    // A paid employee with one earning (line 1) and deductions on lines 1 to 3.
    void payee(int nommer, const char *method, double earning, double tax = 0, double uif = 0,
               double union_ = 0, const Row &more = {})
    {
        // The quantity is 1, so the rate is the earning itself and the net pay is the earning less
        // the three deductions. Rows in more are added at the end, for fields such as Betaal.
        addEmployee(nommer, Row{{QStringLiteral("Betaalmetode"), QString::fromLatin1(method)},
                                {QStringLiteral("Hoev1"), 1.0},
                                {QStringLiteral("Tarief1"), earning},
                                {QStringLiteral("Bedrag1"), tax},
                                {QStringLiteral("Bedrag2"), uif},
                                {QStringLiteral("Bedrag3"), union_}} +
                                more);
    }

    // Keeps counting over several summarise() calls in one test; a test that checks a later run
    // alone must reset it.
    RecordingProgress progress;
};

const QString Registered = QStringLiteral("Geregistreer");

} // namespace

TEST_F(PeriodSummary, AnEmptyPaySheetGivesZerosAndABalancedCheck)
{
    // The results live in a global, so a value left here would show up below if a run only added
    // to it.
    payrun::periodSummary.NrUif = 7; // every run replaces what the last left
    const payrun::SummaryTotals totals = summarise();
    EXPECT_EQ(totals.debit, 0);
    EXPECT_EQ(totals.credit, 0);
    for (const char *f : {"Tjek", "Gnote", "Bankoorp", "Knt", "Net"})
        EXPECT_EQ(company(f).toDouble(), 0) << f;
    // The check text holds the difference in ten characters with four decimals, while the
    // statutory texts use twelve with two.
    EXPECT_EQ(company("FBoodsk").toString(), QStringLiteral("    0.0000"));
    EXPECT_EQ(payrun::periodSummary.NrUif, 0);
    EXPECT_EQ(payrun::periodSummary.PayableUIFText, QStringLiteral("        0.00"));
    // The progress is opened with 0 records and still released once, so an empty run leaves no
    // display behind.
    EXPECT_EQ(progress.maximum, 0);
    EXPECT_EQ(progress.released, 1);
}

TEST_F(PeriodSummary, PaymentsAccountsAndPaidAmountsFollowThePayMethods)
{
    // Cash rounded up to R1: net 100.40 is paid 101, so 0.60 is rounded off per row.
    setCompany({{QStringLiteral("Afronding"), QStringLiteral("R1")}});
    // All four selected payees come to 100.40 net by different deductions, for example 150.40 - 40
    // - 10, so each is paid 101 and only the pay method tells them apart.
    payee(1, "Tjekbetaling", 150.40, 40, 10);
    payee(2, "Kontantuitbetaling", 110.40, 10);
    payee(3, "ProCard", 100.40);
    payee(4, "Bankoorplasing", 100.40);
    payee(5, "Kontantuitbetaling", 500, 0, 0, 0, {{QStringLiteral("Betaal"), QStringLiteral("Betaal nie")}});
    const payrun::SummaryTotals totals = summarise();

    EXPECT_EQ(company("Tjek").toDouble(), 101);
    EXPECT_EQ(company("Gnote").toDouble(), 101);
    // ProCard and Bankoorplasing share this total: 101 + 101.
    EXPECT_EQ(company("Bankoorp").toDouble(), 202);
    // The earnings before deductions: 150.40 + 110.40 + 100.40 + 100.40. Less the deductions of 60
    // that leaves 401.60, against 404 paid out, which gives the -2.40 below. The balance check
    // still reads zero, so it has to allow for the rounding.
    EXPECT_EQ(company("Knt").toDouble(), 461.60);
    EXPECT_NEAR(company("Net").toDouble(), -2.40, 1e-9);
    EXPECT_EQ(company("FBoodsk").toString(), QStringLiteral("    0.0000"));
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(sheet(n, "Bedrag"), 101) << n;
    EXPECT_EQ(sheet(5, "Bedrag"), 0); // outside the selection

    EXPECT_EQ(account(1, "Krediet"), 461.60);
    EXPECT_EQ(account(1, "Debiet"), 0);
    // Tax of 40 and 10 from the first two payees; with the 10 on account 12 it makes the total
    // debit of 60.
    EXPECT_EQ(account(11, "Debiet"), 50);
    EXPECT_EQ(account(11, "Krediet"), 0);
    EXPECT_EQ(account(12, "Debiet"), 10);
    EXPECT_EQ(totals.debit, 60);
    EXPECT_EQ(totals.credit, 461.60);
    EXPECT_EQ(payrun::periodSummary.PAYE, 50);
    // Four and not five, because the maximum counts the selected records and each of them gives
    // one step.
    EXPECT_EQ(progress.maximum, 4);
    EXPECT_EQ(progress.steps, 4);
    EXPECT_EQ(progress.released, 1);
}

TEST_F(PeriodSummary, TheBalanceCheckMarksADifferenceOfACentInEitherLanguage)
{
    // A union deduction paid in kind is not taken off the net pay, so it is the difference.
    setAccount(13, {{QStringLiteral("Natura"), 0}});
    struct Case
    {
        double difference;
        bool english;
        QString expected;
    };
    // The limit lies above 0.0089 and no higher than 0.009, so nearly a cent already counts as a
    // difference. Below it the amount itself is stored, in either language; from it on the stored
    // text is a message in the language set at the time of the run.
    const Case cases[] = {
        {0.01, true, QStringLiteral("Payments is not the same as totals")},
        {0.01, false, QStringLiteral("Uitbetalings klop nie met totaal nie")},
        {0.005, true, QStringLiteral("    0.0050")},
        {0.0089, false, QStringLiteral("    0.0089")},
        {0.009, true, QStringLiteral("Payments is not the same as totals")},
    };
    int n = 0;
    for (const Case &c : cases) {
        ++n;
        // Set before the summary runs, because the message is stored as finished text and not
        // translated when read.
        platform::core::setEnglish(c.english);
        addEmployee(n, {{QStringLiteral("Betaalmetode"), QStringLiteral("Kontantuitbetaling")},
                        {QStringLiteral("Hoev1"), 1.0},
                        {QStringLiteral("Tarief1"), 100.0},
                        {QStringLiteral("Bedrag3"), c.difference}});
        summarise();
        EXPECT_EQ(company("FBoodsk").toString(), c.expected) << c.difference << " " << c.english;
        // Removes this case's pay-sheet row, or its difference would be added to the next one:
        // 0.005 after 0.01 would come out as 0.015 and give the message instead of the amount.
        Table t(payroll, QStringLiteral("BSTAAT.DB"));
        t.open();
        ASSERT_TRUE(t.findKey({n}));
        t.deleteRecord();
    }
}

// Registration decides the counts but not the levy sums. The three employees differ in which of
// the two they are registered for and in whether they carry amounts, so a count taken from the
// amounts would come out wrong.
TEST_F(PeriodSummary, StatutoryCountsAndTotals)
{
    addEmployee(1,
                {{QStringLiteral("Hoev1"), 1.0},
                 {QStringLiteral("Tarief1"), 20000.0},
                 {QStringLiteral("Bedrag1"), 3000.0},
                 {QStringLiteral("Bedrag2"), 177.12},
                 {QStringLiteral("WVF"), Registered},
                 {QStringLiteral("SDLAmount"), 200.0},
                 {QStringLiteral("SDLCalcTot"), 20000.0}},
                {{QStringLiteral("SkillsDev"), Registered}});
    // Registered for WVF without a deduction, so this employee raises NrUif but adds nothing to
    // the payable amount. For the skills levy it is the reverse: not registered, yet the 50.5 and
    // the 5050 are included in the sums.
    addEmployee(2,
                {{QStringLiteral("Hoev1"), 1.0},
                 {QStringLiteral("Tarief1"), 5000.0},
                 {QStringLiteral("WVF"), Registered},
                 {QStringLiteral("SDLAmount"), 50.5},
                 {QStringLiteral("SDLCalcTot"), 5050.0}},
                {{QStringLiteral("SkillsDev"), QStringLiteral("Nie geregistreer")}});
    // Registered for the skills levy with no levy amount, which brings NrSdl to 2 together with
    // employee 1.
    addEmployee(3, {{QStringLiteral("Hoev1"), 1.0}, {QStringLiteral("Tarief1"), 100.0}},
                {{QStringLiteral("SkillsDev"), Registered}});
    summarise();
    const payrun::PeriodSummary &s = payrun::periodSummary;
    EXPECT_EQ(s.NrUif, 2);
    EXPECT_EQ(s.NrSdl, 2);
    // Twice the deduction of 177.12, and the leviable amount is 100 times that deduction. The
    // skills levy figures are plain sums: 200 + 50.5 and 20000 + 5050.
    EXPECT_DOUBLE_EQ(s.PayableUIF, 354.24);
    EXPECT_DOUBLE_EQ(s.LeviableUIF, 17712.00);
    EXPECT_DOUBLE_EQ(s.PayableSDL, 250.5);
    EXPECT_DOUBLE_EQ(s.LeviableSDL, 25050);
    EXPECT_DOUBLE_EQ(s.PAYE, 3000);
    EXPECT_EQ(s.PayableUIFText, QStringLiteral("      354.24"));
    EXPECT_EQ(s.LeviableUIFText, QStringLiteral("    17712.00"));
    EXPECT_EQ(s.PayableSDLText, QStringLiteral("      250.50"));
    EXPECT_EQ(s.LeviableSDLText, QStringLiteral("    25050.00"));
}

// The 300 appears in none of the cash, cheque or bank totals, but the check has to count it, or it
// would report a difference of 300. The paid amount is still written to the pay sheet.
TEST_F(PeriodSummary, AnEWalletPayeeKeepsTheCheckBalancedButIsInNoPaymentTotal)
{
    payee(1, "eWallet", 300);
    payee(2, "Kontantuitbetaling", 100, 10);
    summarise();
    EXPECT_EQ(company("FBoodsk").toString(), QStringLiteral("    0.0000"));
    EXPECT_EQ(company("Gnote").toDouble(), 90);
    EXPECT_EQ(company("Tjek").toDouble() + company("Bankoorp").toDouble(), 0);
    EXPECT_EQ(sheet(1, "Bedrag"), 300);
}

// The first run commits a valid state. The rounding setting and the second payee then make sure
// that another completed run would change the tables, so equal dumps afterwards mean that nothing
// was kept.
TEST_F(PeriodSummary, AnAccountOutsideTheRangeChangesNothing)
{
    payee(1, "Kontantuitbetaling", 100, 10);
    summarise();
    setCompany({{QStringLiteral("Afronding"), QStringLiteral("R1")}});
    payee(2, "Kontantuitbetaling", 50.5);
    addRow(QStringLiteral("REKENING.DB"),
           {{QStringLiteral("No"), 21}, {QStringLiteral("Beskrywing"), QStringLiteral("X")}});
    // summarise() leaves this table open, so it is closed here for the next run to open it afresh
    // with the new payee.
    dm->Table16.close();
    // Taken after account 21 and the second payee are added, so the dumps hold the setup of the
    // failing run and differ only if that run leaves something behind.
    const QStringList before[] = {dump("BSTAAT.DB"), dump("REKENING.DB"), dump("FIRMA.DB")};
    // Without the reset the release of the first run would count too, and the 1 expected below
    // would be 2.
    progress = {};
    EXPECT_THROW(summarise(), payrun::AccountRangeError);
    // The progress must be released on the way out of the exception as well, or the display would
    // stay open after a failed run.
    EXPECT_EQ(progress.released, 1);
    EXPECT_EQ(dump("BSTAAT.DB"), before[0]);
    EXPECT_EQ(dump("REKENING.DB"), before[1]);
    EXPECT_EQ(dump("FIRMA.DB"), before[2]);
}

TEST_F(PeriodSummary, PerEmployeeTheHistoryOfThePeriodRangeIsSummedPerAccount)
{
    // Employees 1 and 2 with a row in each of periods 1 to 5, on accounts 1 and 11.
    for (int klok : {1, 2})
        for (int periode = 1; periode <= 5; ++periode) {
            // The period number is added to the credit so that the sum shows which periods were
            // taken: 2 to 4 give 102 + 103 + 104 = 309 for employee 1 and 202 + 203 + 204 = 609
            // for employee 2.
            addRow(QStringLiteral("TRSAKSIE.DB"), {{QStringLiteral("Klok"), klok},
                                                   {QStringLiteral("Periode"), periode},
                                                   {QStringLiteral("Rekening"), 1},
                                                   {QStringLiteral("Krediet"), 100.0 * klok + periode}});
            addRow(QStringLiteral("TRSAKSIE.DB"), {{QStringLiteral("Klok"), klok},
                                                   {QStringLiteral("Periode"), periode},
                                                   {QStringLiteral("Rekening"), 11},
                                                   {QStringLiteral("Debiet"), 10.0 * klok}});
        }
    struct Case
    {
        int klok;
        double credit1, debit11;
    };
    // Both employees are summarised on the same accounts with no reset between them. The second
    // call must replace the first one's figures, or account 1 would show 309 + 609 = 918.
    for (const Case &c : {Case{1, 309, 30}, Case{2, 609, 60}}) {
        const payrun::SummaryTotals totals = payrun::summariseEmployee(*dm, c.klok, 2, 4);
        EXPECT_EQ(account(1, "Krediet"), c.credit1) << c.klok;
        EXPECT_EQ(account(11, "Debiet"), c.debit11) << c.klok;
        EXPECT_EQ(account(1, "Debiet"), 0) << c.klok;
        // An account without history in the range has to read 0, not be missing or keep an old
        // amount.
        EXPECT_EQ(account(5, "Krediet"), 0) << c.klok;
        EXPECT_EQ(totals.credit, c.credit1) << c.klok;
        EXPECT_EQ(totals.debit, c.debit11) << c.klok;
    }
}
