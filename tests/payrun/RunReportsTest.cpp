// The run reports read back from their PDFs: the payment lists per pay method, the bank
// transfers per bank and the summary's statutory lines.

#include "PayRunFixture.h"

#include "payrun/logic/RunReports.h"

#include "support/PdfText.h"

#include "platform/db/Table.h"
#include "platform/report/Render.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace reports = payrun::reports;

namespace {

// Each test writes its own payees, builds a report document from them and compares the text read
// back from the exported PDF. The checks therefore cover what reaches the page, headings and
// number formats included, and not just the figures handed to the report.
class RunReports : public PayRunFixture
{
protected:
    void SetUp() override
    {
        PayRunFixture::SetUp();
        // The two dates come back in the report heads as "From: 2025/02/01 To: 2025/02/28". The
        // number range 1 to 100 and the groups A to M are the ones the summary test repeats when
        // it filters the pay sheet itself.
        setCompany({{QStringLiteral("FirmaNaam"), QStringLiteral("Boegoe Boerdery")},
                    {QStringLiteral("BKlok"), 1},
                    {QStringLiteral("EKlok"), 100},
                    {QStringLiteral("BWspan"), QStringLiteral("A")},
                    {QStringLiteral("EWspan"), QStringLiteral("M")},
                    {QStringLiteral("BPerDatum"), QDate(2025, 2, 1)},
                    {QStringLiteral("EPerDatum"), QDate(2025, 2, 28)}});
        // A fixed clock makes the "Printed" line predictable: 10:30 on 20 February 2025 prints as
        // "2025/02/20, 10:30:00".
        options.now = QDateTime(QDate(2025, 2, 20), QTime(10, 30));
    }
    // Adds one employee paid by the given method. The account number is "40" followed by the
    // employee number, so employee 2 has account 402 and a row mixed up with another shows in the
    // bank list.
    void payee(int nommer, const char *name, const char *method, double bedrag, const QString &bank = {})
    {
        // Bedrag holds the same figure as one unit at Tarief1, so the stored net and the earning
        // line agree. A new amount must go into both.
        addEmployee(nommer,
                    {{QStringLiteral("Naam"), QString::fromUtf8(name)},
                     {QStringLiteral("Betaalmetode"), QString::fromLatin1(method)},
                     {QStringLiteral("Bedrag"), bedrag},
                     {QStringLiteral("Hoev1"), 1.0},
                     {QStringLiteral("Tarief1"), bedrag}},
                    {{QStringLiteral("Bank"), bank},
                     {QStringLiteral("Taknommer"), QStringLiteral("632005")},
                     {QStringLiteral("Bankrekeningnr"), QStringLiteral("40%1").arg(nommer)},
                     {QStringLiteral("Tipe rekening"), QStringLiteral("Tjek")}});
    }
    // The PDF's text, every page, with runs of blanks made one.
    QString readBack(const platform::report::Document &doc)
    {
        // The counter goes up before it is used, so a test that renders several reports gets
        // report1.pdf, report2.pdf and so on, and one does not overwrite another.
        const QString path = QDir(dir.path()).filePath(QStringLiteral("report%1.pdf").arg(++written));
        QString error;
        EXPECT_TRUE(platform::report::exportPdf(doc, path, &error)) << error.toStdString();
        // Blanks and tabs are folded because the gaps between columns depend on the layout. Line
        // breaks are kept, so an expected string that spans several columns matches only if these
        // stand on one line of the page.
        return pdftext::pages(path)
            .join(QLatin1Char('\n'))
            .replace(QRegularExpression(QStringLiteral("[ \t]+")), QStringLiteral(" "));
    }
    reports::Options options;
    int written = 0;
};

} // namespace

TEST_F(RunReports, TheCashListNamesEachPayeeWithTheTotalAndTheDeclaration)
{
    // The three cash payees add up to 1234.56 + 800 + 65.44 = 2100.00. The cheque payee would lift
    // the total to 2600.00 and the head count to 4 if the pay method were ignored.
    payee(1, "Anna Botha", "Kontantuitbetaling", 1234.56);
    payee(2, "Piet Mokoena", "Kontantuitbetaling", 800);
    payee(3, "Sarah Dlamini", "Kontantuitbetaling", 65.44);
    payee(4, "Jan Tjek", "Tjekbetaling", 500);
    const QList<reports::Payee> cash = reports::payees(*dm, reports::PayeeList::Cash);
    ASSERT_EQ(cash.size(), 3);
    const QString text = readBack(reports::payeeListReport(reports::PayeeList::Cash, QStringLiteral("Plaas"),
                                                           reports::readCompany(*dm), cash, options));
    // The whole amounts are written with two decimals in the report: 800 must come back as
    // "800.00". A failure prints the missing piece and then the full text of the PDF.
    for (const char *expected :
         {"CASH PAYMENT LIST", "Boegoe Boerdery", "Page : 1", "Date: From: 2025/02/01 To: 2025/02/28",
          "Nr Name Workgroup Net Signature", "1 Anna Botha A 1234.56", "2 Piet Mokoena A 800.00",
          "3 Sarah Dlamini A 65.44", "Total: 2100.00", "Total number of people 3",
          "Printed : 2025/02/20, 10:30:00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // The wording comes from cashDeclaration() and is not repeated here, so a change of text needs
    // no change in the test. Each of its lines has to come through the PDF unbroken to be found.
    for (const QString &line : reports::cashDeclaration())
        EXPECT_TRUE(text.contains(line)) << line.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Jan Tjek")));
}

TEST_F(RunReports, AListWithoutPayeesPrintsItsHeadingsAndZeros)
{
    // The heads and the wording of the total differ per list, down to "Payouts" against "payouts",
    // so each case carries its own strings.
    struct Case
    {
        reports::PayeeList list;
        const char *title, *heads, *total;
    };
    const Case cases[] = {
        {reports::PayeeList::Cash, "CASH PAYMENT LIST", "Nr Name Workgroup Net Signature", "Total: 0.00"},
        {reports::PayeeList::Cheque, "CHEQUE PAYMENT LIST", "Nr Name Workgroup Amount Ref Nr Date Signature",
         "Total Payouts : 0.00"},
        {reports::PayeeList::EWallet, "eWALLET PAYMENTS", "Nr Name Workgroup Amount Ref Nr Date Signature",
         "Total payouts : 0.00"},
    };
    // The one employee is paid by bank transfer, so the payroll is not empty but all three lists
    // are.
    payee(1, "Anna Botha", "Bankoorplasing", 100, QStringLiteral("ABSA"));
    for (const Case &c : cases) {
        const QList<reports::Payee> none = reports::payees(*dm, c.list);
        EXPECT_TRUE(none.isEmpty());
        // The empty list is still rendered: having no payees must give a page with heads and zero
        // totals, not a missing report.
        const QString text = readBack(reports::payeeListReport(c.list, QStringLiteral("Plaas"),
                                                               reports::readCompany(*dm), none, options));
        for (const char *expected : {c.title, c.heads, c.total, "Total number of people 0"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    }
}

TEST_F(RunReports, BankTransfersArePrintedPerBankOfTheBankTable)
{
    {
        // The table lives in a block of its own, so it is gone before addRow writes to the same
        // file.
        platform::db::Table banks(payroll, QStringLiteral("BANK.DB"));
        banks.open();
        // Rows already in BANK.DB would appear in banks() and break the exact comparison below.
        // Going back to the first row before each delete keeps the cursor on a record until none
        // is left.
        while (!banks.isEmpty()) {
            banks.first();
            banks.deleteRecord();
        }
    }
    addRow(QStringLiteral("BANK.DB"), {{QStringLiteral("Bank"), QStringLiteral("ABSA")}});
    addRow(QStringLiteral("BANK.DB"), {{QStringLiteral("Bank"), QStringLiteral("Nedbank")}});
    // Four payees cover the cases: two for ABSA, one whose bank is not in the table, and one with
    // ABSA as bank who is paid in cash.
    payee(1, "Anna Botha", "Bankoorplasing", 1000, QStringLiteral("ABSA"));
    payee(2, "Piet Mokoena", "Bankoorplasing", 250.5, QStringLiteral("ABSA"));
    payee(3, "Sarah Dlamini", "Bankoorplasing", 300, QStringLiteral("Capitec")); // in no row
    payee(4, "Jan Kontant", "Kontantuitbetaling", 50, QStringLiteral("ABSA"));
    // The banks come from the rows of BANK.DB and not from the employees: Capitec is missing
    // although an employee has it, and Nedbank is there although nobody does.
    ASSERT_EQ(reports::banks(payroll), (QStringList{QStringLiteral("ABSA"), QStringLiteral("Nedbank")}));

    const reports::Company company = reports::readCompany(*dm);
    const QString absa =
        readBack(reports::bankTransferReport(QStringLiteral("Plaas"), company, QStringLiteral("ABSA"),
                                             reports::bankTransfers(*dm, QStringLiteral("ABSA")), options));
    // The total is 1000 + 250.50 = 1250.50 over two people, so the cash payee's 50 is not in it.
    for (const char *expected :
         {"LIST OF BANK TRANSFERS", "Nr Name Bank Branch Nr Bank Account Nr Type of Account Amount",
          "1 Anna Botha ABSA 632005 401 Tjek 1000.00", "2 Piet Mokoena ABSA 632005 402 Tjek 250.50",
          "Total amount 1250.50", "Total number of people 2", "Printed : 2025/02/20, 10:30:00"})
        EXPECT_TRUE(absa.contains(QString::fromUtf8(expected))) << expected << "\n" << absa.toStdString();
    // Having the right bank is not enough; the pay method must be a bank transfer as well.
    EXPECT_FALSE(absa.contains(QStringLiteral("Jan Kontant")));

    // A bank without transfers still gives a report, with a count of 0.
    const QList<reports::BankTransfer> nedbank = reports::bankTransfers(*dm, QStringLiteral("Nedbank"));
    EXPECT_TRUE(nedbank.isEmpty());
    const QString empty = readBack(reports::bankTransferReport(QStringLiteral("Plaas"), company,
                                                               QStringLiteral("Nedbank"), nedbank, options));
    EXPECT_TRUE(empty.contains(QStringLiteral("Total number of people 0"))) << empty.toStdString();
    // A payee whose bank has no row in BANK.DB is on neither bank's list.
    EXPECT_FALSE(absa.contains(QStringLiteral("Sarah Dlamini")));
    EXPECT_FALSE(empty.contains(QStringLiteral("Sarah Dlamini")));
}

TEST_F(RunReports, TheSummaryPrintsItsStatutoryLinesAndIsRecomputedEachTime)
{
    addEmployee(1,
                {{QStringLiteral("Betaalmetode"), QStringLiteral("Kontantuitbetaling")},
                 {QStringLiteral("Hoev1"), 1.0},
                 {QStringLiteral("Tarief1"), 20000.0},
                 {QStringLiteral("Bedrag2"), 177.12},
                 {QStringLiteral("WVF"), QStringLiteral("Geregistreer")},
                 {QStringLiteral("SDLAmount"), 200.0},
                 {QStringLiteral("SDLCalcTot"), 20000.0}},
                {{QStringLiteral("SkillsDev"), QStringLiteral("Geregistreer")}});
    data::loadPayLineFlags(payroll);
    dm->Table16.open();
    // The selection is the one in the company record: numbers 1 to 100, groups A to M. The test
    // sets it up itself before calling printRunReports.
    dm->Table16.setFilter(payrun::paySheetSelection(1, 100, QStringLiteral("A"), QStringLiteral("M")));
    dm->Table16.setFiltered(true);

    QStringList previews;
    reports::Printer printer;
    printer.options = options;
    // The PDF is read back inside the callback, while the document passed by reference is still
    // there. The list is not cleared between runs, so the second run's text is previews[1].
    printer.preview = [&](const platform::report::Document &doc) { previews << readBack(doc); };
    reports::Choices onlySummary;
    // With coins and cash turned off the other defaults leave a single preview, the summary.
    onlySummary.coins = onlySummary.cash = false;
    reports::printRunReports(*dm, QStringLiteral("Plaas"), onlySummary, printer);
    ASSERT_EQ(previews.size(), 1);
    // The UIF payable is twice the employee's deduction, 2 x 177.12 = 354.24, and the leviable
    // amount is the one of which that is 2%: 354.24 / 0.02 = 17712.00.
    for (const char *expected :
         {"PAY PERIOD SUMMARY", "Account Debit Credit", "Nr of uif contributors 1",
          "Uif payable amount 354.24", "Uif leviable amount 17712.00", "Nr of contributors 1",
          "SDL payable amount 200.00", "SDL leviable amount 20000.00", "Cash pay outs 19822.88",
          "Total gross earnings 20000.00", "Printed: 2025/02/20, 10:30:00"})
        EXPECT_TRUE(previews[0].contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                       << previews[0].toStdString();

    // Back, then Next again: the summary is computed afresh.
    dm->Table16.first();
    // The pay sheet is changed between the two runs and posted, so the second summary has a new
    // figure to pick up.
    dm->Table16.edit();
    dm->Table16.fieldByName(QStringLiteral("Bedrag2")).setAsFloat(100);
    dm->Table16.post();
    reports::printRunReports(*dm, QStringLiteral("Plaas"), onlySummary, printer);
    ASSERT_EQ(previews.size(), 2);
    // With a deduction of 100 the UIF payable becomes 2 x 100 = 200.00 and the cash pay out 20000
    // - 100 = 19900.00. The old 354.24 here would mean that the first result was kept.
    EXPECT_TRUE(previews[1].contains(QStringLiteral("Uif payable amount 200.00")))
        << previews[1].toStdString();
    EXPECT_TRUE(previews[1].contains(QStringLiteral("Cash pay outs 19900.00"))) << previews[1].toStdString();
}

TEST_F(RunReports, TheReportsFollowInOrderAndAnErrorStopsTheRest)
{
    payee(1, "Anna Botha", "Kontantuitbetaling", 100);
    dm->Table16.open(); // as the wizard leaves it
    QStringList titles;
    int coinWindows = 0;
    reports::Printer printer;
    printer.options = options;
    // This stands in for the coin window: it counts the calls and returns an empty pointer, so no
    // window is opened.
    printer.coinAnalysis = [&] {
        ++coinWindows;
        return std::shared_ptr<void>();
    };
    printer.preview = [&](const platform::report::Document &doc) { titles << doc.title; };
    reports::Choices all{true, true, true, true, true, true};
    // No Bank.db in the payroll folder: the bank lists fail after the others.
    for (const QString &name : QDir(payroll).entryList(QDir::Files)) {
        // The name is compared without regard to case, so the file is found under any spelling,
        // also where the file system tells them apart.
        if (name.compare(QStringLiteral("BANK.DB"), Qt::CaseInsensitive) == 0) {
            ASSERT_TRUE(QFile::remove(QDir(payroll).filePath(name)));
        }
    }
    // The error must reach the caller and not be swallowed by the run.
    EXPECT_ANY_THROW(reports::printRunReports(*dm, QStringLiteral("Plaas"), all, printer));
    // Comparing the whole list checks the order as well as the content: five titles, and none for
    // a bank list, which was the step that failed.
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("WAGES COIN ANALYSIS"), QStringLiteral("PAY PERIOD SUMMARY"),
                           QStringLiteral("eWALLET PAYMENTS"), QStringLiteral("CHEQUE PAYMENT LIST"),
                           QStringLiteral("CASH PAYMENT LIST")}));
    EXPECT_EQ(coinWindows, 1);
    // The tables must be left usable after an exception too: Table12 has to have Table16 as its
    // master.
    EXPECT_EQ(dm->Table12.master(), &dm->Table16);
}
