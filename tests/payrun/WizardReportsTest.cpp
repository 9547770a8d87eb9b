// The processing wizard's page "Verslae": its boxes choose the run reports.

#include "PayRunFixture.h"

#include "payrun/forms/VerwerkWizF.h"
#include "payrun/forms/VerwerkWizReports.h"

#include "data/logic/PaySheetState.h"

#include "platform/db/Table.h"
#include "platform/report/Document.h"

#include <QCheckBox>

namespace {

// Drives the wizard page against a small payroll and records the reports it would preview. SetUp
// points the shared Formdata at the fixture's data module, fills one period and one cash-paid
// employee, and replaces the preview hook, so that each document lands in titles and texts instead
// of a window. A test then opens the tables, shows the wizard, sets its boxes and calls
// printWizardReports, in that order. TearDown takes the hook and the shared pointer away again
// before the base fixture goes.
class WizardReports : public PayRunFixture
{
protected:
    void SetUp() override
    {
        PayRunFixture::SetUp();
        Formdata = dm.get();
        data::shellState.Stelsel = QStringLiteral("Loonstaat Noord");
        // The company's period number picks the PERIODES.DB row added next, so the two numbers
        // have to agree.
        setCompany({{QStringLiteral("Periode"), 1}});
        addRow(QStringLiteral("PERIODES.DB"), {{QStringLiteral("Periodenr"), 1},
                                               {QStringLiteral("Begindatum"), QDate(2025, 2, 1)},
                                               {QStringLiteral("Einddatum"), QDate(2025, 2, 28)}});
        addEmployee(1, {{QStringLiteral("Betaalmetode"), QStringLiteral("Kontantuitbetaling")},
                        {QStringLiteral("Hoev1"), 1.0},
                        {QStringLiteral("Tarief1"), 500.0}});
        // The hook stores one title and one text for each document, so an index found in titles
        // also selects that document's text. The lines of all its pages are joined with newlines.
        payrun::previewRunReport = [this](const platform::report::Document &doc, TVerwerkWizForm &) {
            titles << doc.title;
            QStringList lines;
            for (const platform::report::Page &p : doc.pages)
                lines << p.textLines();
            texts << lines.join(QLatin1Char('\n'));
        };
    }
    void TearDown() override
    {
        // The hook captures this fixture and outlives it, so it is cleared before anything else is
        // taken down.
        payrun::previewRunReport = nullptr;
        data::resetSharedState();
        Formdata = nullptr;
        PayRunFixture::TearDown();
    }

    // The tables as the pay-sheet screen leaves them open, AANSTEL following BSTAAT.
    void openAsThePaySheetLeavesThem()
    {
        data::loadPayLineFlags(payroll);
        for (platform::db::Table *t :
             {&dm->Tablemagt, &dm->Table6, &dm->Table16, &dm->Table12, &dm->Table4, &dm->Table1})
            t->open();
        // The company row is made current and the tables are open before the employee link is set
        // up.
        dm->Tablemagt.first();
        dm->linkEmployeeMasterToPaySheet();
    }

    QStringList titles, texts;
};

} // namespace

// With no box ticked the coin analysis, the summary and the cash list still come. The eWallet and
// cheque lists, when ticked, go between the summary and the cash list.
TEST_F(WizardReports, TheTickedBoxesChooseTheReportsInTheirOrder)
{
    struct Case
    {
        bool eWallet, cheque, transfers;
        QStringList expected;
    };
    const QString coins = QStringLiteral("WAGES COIN ANALYSIS"),
                  summary = QStringLiteral("PAY PERIOD SUMMARY"), cash = QStringLiteral("CASH PAYMENT LIST");
    const Case cases[] = {
        {false, false, false, {coins, summary, cash}},
        {true,
         true,
         false,
         {coins, summary, QStringLiteral("eWALLET PAYMENTS"), QStringLiteral("CHEQUE PAYMENT LIST"), cash}},
    };
    openAsThePaySheetLeavesThem();
    TVerwerkWizForm wizard;
    wizard.show(); // keeps the payroll's name for the reports
    for (const Case &c : cases) {
        // One wizard serves both cases, so the captured reports are emptied and all three boxes
        // are set anew on each turn.
        titles.clear();
        texts.clear();
        wizard.TjekCheck->setChecked(c.eWallet);
        wizard.CheckBox5->setChecked(c.cheque);
        wizard.OorplasingCheck->setChecked(c.transfers);
        int coinWindows = 0;
        // The callback stands in for opening the coin window. It returns an empty pointer and
        // counts its calls, of which there must be exactly one in each run.
        payrun::printWizardReports(wizard, [&coinWindows] {
            ++coinWindows;
            return std::shared_ptr<void>();
        });
        EXPECT_EQ(titles, c.expected);
        EXPECT_EQ(coinWindows, 1);
        // The next two checks index texts directly, so a shorter list has to end the test here.
        ASSERT_GE(texts.size(), 2);
        EXPECT_TRUE(texts[0].contains(QStringLiteral("Loonstaat Noord"))) << texts[0].toStdString();
        EXPECT_TRUE(texts[1].contains(QStringLiteral("Loonstaat Noord"))) << texts[1].toStdString();
    }
    wizard.reject();
}

TEST_F(WizardReports, TransferListsArePreviewedOnlyForBanksWithPayeesInTheSelection)
{
    // Numbers 1 to 100 take in all three employees, so employee 3 is left out for his payment mark
    // and not for his number.
    setCompany({{QStringLiteral("BKlok"), 1},
                {QStringLiteral("EKlok"), 100},
                {QStringLiteral("BWspan"), QStringLiteral("A")},
                {QStringLiteral("EWspan"), QStringLiteral("M")}});
    // Three banks are listed, but only FNB has a payee in this run: ABSA has just the unpaid
    // employee 3 and Nedbank has nobody. One transfer list is therefore expected.
    for (const char *bank : {"ABSA", "FNB", "Nedbank"})
        addRow(QStringLiteral("Bank.db"), {{QStringLiteral("Bank"), QString::fromUtf8(bank)}});
    addEmployee(2, {{QStringLiteral("Betaalmetode"), QStringLiteral("Bankoorplasing")}},
                {{QStringLiteral("Bank"), QStringLiteral("FNB")}});
    // Paid by transfer but not paid this period: no list for his bank.
    addEmployee(3,
                {{QStringLiteral("Betaalmetode"), QStringLiteral("Bankoorplasing")},
                 {QStringLiteral("Betaal"), QStringLiteral("Betaal nie")}},
                {{QStringLiteral("Bank"), QStringLiteral("ABSA")}});
    openAsThePaySheetLeavesThem();
    TVerwerkWizForm wizard;
    wizard.show();
    wizard.OorplasingCheck->setChecked(true);
    payrun::printWizardReports(wizard, [] { return std::shared_ptr<void>(); });
    EXPECT_EQ(titles.count(QStringLiteral("LIST OF BANK TRANSFERS")), 1) << titles.join(u',').toStdString();
    const qsizetype list = titles.indexOf(QStringLiteral("LIST OF BANK TRANSFERS"));
    // indexOf gives -1 when the title is absent, which must not be used as an index into texts.
    ASSERT_GE(list, 0);
    EXPECT_TRUE(texts[list].contains(QStringLiteral("Werker 2"))) << texts[list].toStdString();
    wizard.reject();
}
