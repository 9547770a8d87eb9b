/*
 * Exercises the bank transfers tab inside the real pay-sheet screen. The screen makes the tab
 * through a static builder hook, so the fixture sets the hook before any screen is run and clears
 * it afterwards. Each run shows a screen, hands it to a callback and closes it; RESET.INI in the
 * payroll folder carries the kept settings from one run to the next. The language, the clock of
 * the tab and the hooks are shared by all tests, so whoever changes one puts it back.
 */
#include "PaySheetFixture.h"

#include "payslips/forms/BankTransfersTab.h"
#include "payslips/forms/ReportPayslipCommands.h"

#include "platform/ini/IniFile.h"
#include "platform/ui/Language.h"

#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using payslips::BankTransfersTab;
using platform::ini::IniFile;

namespace {

// The pay-sheet screen with the bank tab the start-up installs.
class PaySheetBankTab : public PaySheetTest
{
protected:
    void SetUp() override
    {
        PaySheetTest::SetUp();
        // Without the hook the screen comes up with no bank tab, and tabOf throws.
        TFormbstaat::buildBankTransfers = payslips::buildBankTransfersTab;
        addEmployee(1, u"Een"_s);
    }
    void TearDown() override
    {
        TFormbstaat::buildBankTransfers = nullptr;
        PaySheetTest::TearDown();
    }
    QString reset(const char *section, const char *key) const
    {
        // Opens the file anew on each call, so it sees what the last run stored. The "<missing>"
        // default separates an absent key from an empty one.
        return IniFile(payrollFile(u"RESET.INI"_s))
            .readString(QString::fromUtf8(section), QString::fromUtf8(key), u"<missing>"_s);
    }
    static BankTransfersTab &tabOf(TFormbstaat &form)
    {
        auto *tab = form.TabSheet12->findChild<BankTransfersTab *>();
        // The result is a reference and cannot be null, so a missing tab ends the test with a
        // message instead of a crash.
        if (!tab)
            throw std::runtime_error("no bank tab on the pay sheet");
        return *tab;
    }
};

} // namespace

TEST_F(PaySheetBankTab, TheTabHoldsTheThreeSettingsWhichTheScreenKeepsAndNothingElse)
{
    testsupport::writeFile(payrollFile(u"RESET.INI"_s),
                           "[CASHFOCUS]\r\nLEERNAAM=Absa.txt\r\nBANKSTAAT=Lone Maart\r\n"
                           "[FNBCAPTURE]\r\nCLIENTCODE=9876\r\n");
    run([](TFormbstaat &form) {
        BankTransfersTab &tab = tabOf(form);
        // The screen loads and stores these settings through its own pointers, so they have to be
        // the very edits of the tab and not copies.
        EXPECT_EQ(form.LeerEdit, tab.LeerEdit);
        EXPECT_EQ(form.Edit11, tab.Edit11);
        EXPECT_EQ(form.Edit55, tab.Edit55);
        EXPECT_EQ(tab.LeerEdit->text(), u"Absa.txt"_s);
        EXPECT_EQ(tab.Edit11->text(), u"Lone Maart"_s);
        EXPECT_EQ(tab.Edit55->text(), u"9876"_s);
        tab.LeerEdit->setText(u"Nuut.txt"_s);
        tab.Edit11->setText(u"Salaris"_s);
        tab.Edit55->setText(u"1111"_s);
        // Edit20 and Memo2 are changed as well but belong to no stored setting; the second run
        // expects them empty again.
        tab.Edit20->setText(u"4"_s);
        tab.Memo2->setPlainText(u"ou lyn"_s);
    });
    // Read after the run has returned, since the settings are checked as the closed screen left
    // them.
    EXPECT_EQ(reset("CASHFOCUS", "LEERNAAM"), u"Nuut.txt"_s);
    EXPECT_EQ(reset("CASHFOCUS", "BANKSTAAT"), u"Salaris"_s);
    EXPECT_EQ(reset("FNBCAPTURE", "CLIENTCODE"), u"1111"_s);

    run([](TFormbstaat &form) {
        BankTransfersTab &tab = tabOf(form);
        EXPECT_EQ(tab.LeerEdit->text(), u"Nuut.txt"_s);
        EXPECT_EQ(tab.Edit20->text(), QString());
        EXPECT_EQ(tab.Memo2->toPlainText(), QString());
    });
}

TEST_F(PaySheetBankTab, BankoorplasingsClickShowsThePanelOnTheBankTabAndDoesNothingElse)
{
    run([this](TFormbstaat &form) {
        // Starts on another page, so that the switch to the bank tab can be seen.
        form.PageControl1->setCurrentWidget(form.TabSheet13);
        EXPECT_FALSE(form.Panel1->isVisible());
        // Drops what opening the screen wrote, leaving only the lines of the click.
        ui.clearTranscript();
        form.BankoorplasingsClick();
        EXPECT_TRUE(form.Panel1->isVisible());
        EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet12);
        EXPECT_EQ(ui.lines(), QStringList{});
    });
    EXPECT_FALSE(QFile::exists(payrollFile(u"Cashfocus.txt"_s)));
}

TEST_F(PaySheetBankTab, ShowingTheScreenSetsTheCatsActionDateAndLeavesTheDomesticOne)
{
    // Replaced before the run because the tab reads the date while it is being made. It differs
    // from the screen's 15 March 2024, so each picker shows which source it used.
    BankTransfersTab::today = [] { return QDate(2024, 1, 2); };
    run([](TFormbstaat &form) {
        BankTransfersTab &tab = tabOf(form);
        EXPECT_EQ(tab.DateTimePicker1->date(), QDate(2024, 3, 15)) << "the screen's date when shown";
        EXPECT_EQ(tab.DateTimePicker10->date(), QDate(2024, 1, 2)) << "today when the tab was made";
    });
    // Puts the real clock back for later tests.
    BankTransfersTab::today = payslips::bank::systemToday;
}

TEST_F(PaySheetBankTab, InEnglishEveryNameOfTheCaptionListIsOnTheScreen)
{
    // The printing page is filled through a hook of its own; without it the heading looked up
    // below would not exist.
    TFormbstaat::fillPayslipPrinting = payslips::buildPayslipPrintingPage;
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Afrikaans");
        // Set before the screen is made, so the whole screen is built in that language.
        platform::ui::setEnglish(english);
        run([english](TFormbstaat &form) {
            // An empty list means that no caption was left without its control, in either
            // language.
            EXPECT_EQ(form.SetEnglishCaptions(), QStringList());
            // The balances page keeps its own heading, which the caption list does not name.
            auto *heading = form.TabSheet50->findChild<QLabel *>(u"PayslipBalancesLabel"_s);
            // A failed ASSERT leaves only the lambda, so the language and the hook are still reset
            // after the loop.
            ASSERT_NE(heading, nullptr);
            EXPECT_EQ(heading->text(), u"Select which Balances should be printed on the Payslips."_s);
            EXPECT_EQ(form.PageControl1->tabText(form.PageControl1->indexOf(form.TabSheet12)),
                      english ? u"Bank Transfers"_s : u"Oorplasings"_s);
        });
    }
    platform::ui::setEnglish(false);
    TFormbstaat::fillPayslipPrinting = nullptr;
}
