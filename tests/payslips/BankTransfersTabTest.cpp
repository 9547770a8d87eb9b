/*
 * Exercises the bank transfers tab as a user would: fills its boxes, clicks its buttons and
 * navigators, and reads back the transcript, the memo, the files and the tables. The fixture
 * builds the tab on two data sources, the pay sheet and the employee master that follows it, with
 * a fixed date and a scripted user whose answers are queued before the click that asks. Tests that
 * look at captions set the language and then build a new tab, while an error text follows the
 * language in force when it is shown.
 */
#include "BankPayroll.h"

#include "payslips/forms/BankTransfersTab.h"

#include "platform/core/Codec.h"

#include "platform/db/DataSource.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/TestSeam.h"
#include "support/GoldenFile.h"
#include "support/QtPrint.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using payslips::BankTransfersTab;
using platform::ui::Answer;
using platform::ui::NavButton;
using testsupport::readFile;

namespace {

// The prefix is the transcript's name for the kind of box; the rest is the exact text the user is
// shown, its punctuation included.
const QString CashfocusQuestionAf =
    u"confirmation: Skep 'n teks betaall\u00eaer wat deur CASHFOCUS gebruik kan word?. Slegs persone met "
    u"betaalmetode \"Bankoorplasing\" en wat gemerk \"Betaal\" is, sal ingesluit word."_s;
const QString IntegratorQuestionEn =
    u"confirmation: Create a pay file that can be imported by the Business Online Integrator?. "
    u"Only bank transfer employees marked \"paid\" (Betaal) will be included."_s;

// The tab over the payroll of the ABSA golden files, its writers talking to a scripted user.
class BankTransfersPage : public bankfixture::BankPayroll
{
protected:
    void SetUp() override
    {
        // The base fixture must come first, because it creates the payroll folder and the data
        // module used below. It copies just three tables, and the page of banks needs BANK.DB as
        // well.
        BankPayroll::SetUp();
        platform::db::TableFiles::copy(fixture::templateHome(), u"BANK.DB"_s, payroll);
        // The global pointer is borrowed from dm, so TearDown() clears it before the base class
        // takes its turn.
        Formdata = dm.get();
        paySheet = std::make_unique<platform::db::DataSource>(&dm->Table16);
        employee = std::make_unique<platform::db::DataSource>(&dm->Table12);
        // The date comes from a replaceable function, fixed here at 25 March 2024 so that written
        // dates can be compared. TearDown() puts the system date back for tests that run later.
        BankTransfersTab::today = &bankfixture::today;
        makeTab();
    }
    void TearDown() override
    {
        // The tab was given plain pointers to both data sources and therefore goes first. The
        // sources refer to tables of dm and go before the base class cleans up.
        tab.reset();
        paySheet.reset();
        employee.reset();
        BankTransfersTab::today = payslips::bank::systemToday;
        Formdata = nullptr;
        BankPayroll::TearDown();
    }

    void makeTab()
    {
        // The old tab is destroyed before the new one is built, so that two tabs are not attached
        // to the same data sources at once.
        tab.reset();
        tab = std::make_unique<BankTransfersTab>(paySheet.get(), employee.get());
        // Both texts are filled because the Cashfocus writer refuses to write when either is
        // empty.
        tab->Edit11->setText(u"Salary and wages for May"_s);
        tab->LeerEdit->setText(u"Cashfocus.txt"_s);
    }
    QString inPayroll(const QString &name) const { return QDir(payroll).filePath(name); }
    QStringList memo() const { return tab->Memo2->toPlainText().split(u'\n'); }

    std::unique_ptr<platform::db::DataSource> paySheet, employee;
    platform::ui::ScriptedUi ui;
    std::unique_ptr<BankTransfersTab> tab;
};

} // namespace

TEST_F(BankTransfersPage, ThePagesComeInOrderInEitherLanguageAndTheResultBoxesStartEmpty)
{
    const QStringList common{u"Std Bank - CATS / NAMPAY"_s,
                             u"Standard BankDomestic"_s,
                             u"ABSA Bank - Cashfocus"_s,
                             u"Nedbank CSV"_s,
                             u"Smart Card"_s,
                             u"Capitec Bank"_s,
                             u"FNB"_s,
                             u"eWallet"_s,
                             u"Procard"_s,
                             u"PayAccSys"_s,
                             u"Bank Windhoek"_s};
    struct Case
    {
        bool english;
        QStringList masterPages;
        QString description, fileName;
    };
    const Case cases[] = {
        {false, {u"Bank besonderhede"_s, u"Banke"_s}, u"Bankstaat beskrywing"_s, u"L\u00eaer naam"_s},
        {true, {u"Banking details"_s, u"Bank"_s}, u"Description on bank statement "_s, u"File name"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.english);
        platform::core::setEnglish(c.english);
        makeTab();
        QStringList captions;
        for (int i = 0; i < tab->count(); ++i)
            captions << tab->tabText(i);
        EXPECT_EQ(captions, common + c.masterPages);
        EXPECT_EQ(tab->findChild<QLabel *>(u"Label113"_s)->text(), c.description);
        EXPECT_EQ(tab->findChild<QLabel *>(u"Label114"_s)->text(), c.fileName);
        for (QLineEdit *box : {tab->Edit20, tab->Edit22}) {
            EXPECT_EQ(box->text(), QString());
            EXPECT_TRUE(box->isReadOnly());
        }
        EXPECT_EQ(tab->Memo2->toPlainText(), QString());
        EXPECT_EQ(tab->ProgressBar3->value(), 0);
    }
    // The loop leaves the English tab behind; the sheet's hint is expected in Afrikaans even
    // there.
    EXPECT_EQ(tab->AbsaSheet->toolTip(), u"Elektroniese bank oorplasings via Cashfocus"_s);
    EXPECT_EQ(tab->tabToolTip(tab->indexOf(tab->AbsaSheet)),
              u"Elektroniese bank oorplasings via Cashfocus"_s);
    EXPECT_EQ(tab->CheckA->toolTip(), u"Write to memo and not to file"_s);
    EXPECT_EQ(tab->CheckC->toolTip(), u"Check current employee"_s);
}

TEST_F(BankTransfersPage, TheTwoFileButtonsAskWriteTheirFileAndLeaveTheResultBoxes)
{
    struct Case
    {
        const char *name;
        // The pointer to member is resolved on the current tab in each pass, since makeTab()
        // replaces the tab and its buttons.
        QPushButton *BankTransfersTab::*button;
        bool english;
        QString question;
        QString golden;
    };
    const Case cases[] = {
        {"Cashfocus", &BankTransfersTab::CashfocusButton, false, CashfocusQuestionAf,
         u"payslips/bank/absa-cashfocus.txt"_s},
        {"Integrator", &BankTransfersTab::IntegratorButton, true, IntegratorQuestionEn,
         u"payslips/bank/absa-boi.txt"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        platform::core::setEnglish(c.english);
        makeTab();
        // The payroll would give 2 and 124450, so 3 and 300 can survive only if the writers leave
        // the boxes alone.
        tab->Edit20->setText(u"3"_s);
        tab->Edit22->setText(u"300"_s);
        ui.clearTranscript();
        // The answer is queued first because click() runs the whole dialogue before it returns.
        ui.answer(Answer::Yes);
        (tab.get()->*c.button)->click();
        EXPECT_EQ(ui.lines(),
                  (QStringList{c.question + u" -> Yes"_s, u"information: Inligting suksesvol uitgevoer"_s}));
        EXPECT_TRUE(testsupport::matchesGolden(readFile(inPayroll(u"Cashfocus.txt"_s)), c.golden));
        EXPECT_EQ(tab->Edit20->text(), u"3"_s);
        EXPECT_EQ(tab->Edit22->text(), u"300"_s);
        EXPECT_EQ(current(), 1);
    }
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(BankTransfersPage, NoOrAnEmptyPageTextWritesNothing)
{
    struct Case
    {
        const char *name;
        Answer answer;
        QString description, fileName;
        QStringList after; // what follows the question
    };
    const QString missing = u"message: Die l\u00eaernaam of bankstaat beskrywing is leeg. Stel eers reg."_s;
    // The question is asked before the texts are looked at: an empty text brings a message after a
    // Yes, and a No ends the run without one.
    const Case cases[] = {
        {"No", Answer::No, u"Salary"_s, u"Cashfocus.txt"_s, {}},
        {"no description", Answer::Yes, QString(), u"Cashfocus.txt"_s, {missing}},
        {"no file name", Answer::Yes, u"Salary"_s, QString(), {missing}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui.clearTranscript();
        tab->Edit11->setText(c.description);
        tab->LeerEdit->setText(c.fileName);
        ui.answer(c.answer);
        tab->CashfocusButton->click();
        const QStringList lines = ui.lines();
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.mid(1), c.after);
        EXPECT_FALSE(QFile::exists(inPayroll(u"Cashfocus.txt"_s)));
    }
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(BankTransfersPage, AnAccountThatDoesNotFitIsRefusedOnTheScreen)
{
    // The record rules would refuse letters in an account, so the value goes past them to reach
    // the writer's own check.
    storeEarlier(5, u"Bankrekeningnr"_s, u"abc"_s);
    ui.answer(Answer::Yes);
    tab->CashfocusButton->click();
    const QStringList lines = ui.lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith(u"warning: Hierdie bankbetalings"_s)) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(u"5 SMITH A"_s)) << lines[1].toStdString();
    EXPECT_FALSE(QFile::exists(inPayroll(u"Cashfocus.txt"_s)));
}

TEST_F(BankTransfersPage, AFileThatCannotBeWrittenShowsAnErrorAndNoCompletion)
{
    // The absolute path points into a folder that does not exist. The writer must report this and
    // not create the folder.
    tab->LeerEdit->setText(inPayroll(u"no such folder/Cashfocus.txt"_s));
    tab->Edit20->setText(u"3"_s);
    ui.answer(Answer::Yes);
    tab->IntegratorButton->click();
    const QStringList lines = ui.lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith(u"error: "_s)) << lines[1].toStdString();
    EXPECT_EQ(tab->Edit20->text(), u"3"_s);
    EXPECT_FALSE(QDir(inPayroll(u"no such folder"_s)).exists());
}

TEST_F(BankTransfersPage, CheckAFillsTheMemoAndTheBarWithoutAWordOrAFile)
{
    // Starting on record 3 shows that the check walks the whole pay sheet, not just the rest of
    // it.
    goTo(3);
    tab->CheckA->click();
    // The memo must show the same lines that the Cashfocus button writes, decoded here from the
    // bytes of its reference file.
    const QStringList golden = platform::core::decodeLines(
        readFile(testsupport::fixturePath(u"payslips/bank/absa-cashfocus.txt"_s)));
    EXPECT_EQ(memo(), golden);
    // The bar counts the five records of the pay sheet, not the two payees.
    EXPECT_EQ(tab->ProgressBar3->maximum(), 5);
    EXPECT_EQ(tab->ProgressBar3->value(), 5);
    EXPECT_EQ(ui.lines(), QStringList{});
    EXPECT_EQ(current(), 1);
    EXPECT_TRUE(QDir(payroll).entryList({u"*.txt"_s}, QDir::Files).isEmpty());

    // A second run starts from a cleared memo.
    tab->CheckA->click();
    EXPECT_EQ(memo(), golden);
}

TEST_F(BankTransfersPage, CheckCListsACashEmployeeAndCheckDShowsItsMarkersInOrder)
{
    // The last line joins the fields above it with the description, which is cut after 19
    // characters of "Salary and wages for May". The account is zero-filled to 16 digits, and the
    // amount of 500.00 stands in cents, aligned to the right.
    const QStringList lines = {
        u"BankRekeningNr : 0000000010203040"_s,
        u"Van en voorletters : DLAMINI S                     "_s,
        u"Taknommer : 051001"_s,
        u"Datum : 240325"_s,
        u"Bedrag :       50000"_s,
        u"0000000010203040DLAMINI S                     051001Salary and wages fo 240325      50000"_s,
    };
    // Employee 2 is paid in cash and is left out of the file, but this check takes the current
    // record as it is.
    goTo(2);
    tab->CheckC->click();
    EXPECT_EQ(memo(), lines);
    EXPECT_EQ(ui.lines(), QStringList{});
    EXPECT_EQ(current(), 2);

    tab->CheckD->click();
    QStringList markers;
    for (const char *m : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "a", "b", "c"})
        markers << u"message: "_s + QString::fromLatin1(m);
    EXPECT_EQ(ui.lines(), markers);
    EXPECT_EQ(memo(), lines);
    EXPECT_EQ(current(), 2);
}

TEST_F(BankTransfersPage, TheResultBoxesAreSetOnlyThroughTheWritersInterface)
{
    // The two file buttons leave these boxes alone, so the interface is called directly to show
    // that it reaches them.
    tab->fileUi().setResultBoxes(u"2"_s, u"124450"_s);
    EXPECT_EQ(tab->Edit20->text(), u"2"_s);
    EXPECT_EQ(tab->Edit22->text(), u"124450"_s);
}

TEST_F(BankTransfersPage, BankingDetailsShowTheCurrentEmployeeAndSaveOrCancelItsRecord)
{
    change(dm->Table12, 1, u"Bank"_s, u"ABSA Bank"_s);
    goTo(1);
    tab->BankBox->reloadList();
    EXPECT_EQ(tab->NommerEdit->text(), u"1"_s);
    EXPECT_EQ(tab->NaamEdit->text(), u"M\u00dcLLER J"_s);
    EXPECT_TRUE(tab->NommerEdit->isReadOnly());
    EXPECT_TRUE(tab->NaamEdit->isReadOnly());
    EXPECT_EQ(tab->BetaalmetodeBox->currentText(), u"Bankoorplasing"_s);
    EXPECT_EQ(tab->BankBox->currentText(), u"ABSA Bank"_s);
    EXPECT_EQ(tab->TipeRekeningBox->currentText(), u"Lopende rekening"_s);
    EXPECT_EQ(tab->RekeningEdit->text(), u"62 1234-5678"_s);
    EXPECT_EQ(tab->TakEdit->text(), u"250655"_s);
    EXPECT_EQ(tab->Verw20Edit->text(), u"REF-0001"_s);

    QStringList methods, types;
    for (int i = 0; i < tab->BetaalmetodeBox->count(); ++i)
        methods << tab->BetaalmetodeBox->itemText(i);
    EXPECT_EQ(methods, (QStringList{u"Bankoorplasing"_s, u"eWallet"_s, u"Kontantuitbetaling"_s, u"ProCard"_s,
                                    u"Smart Card"_s, u"Tjekbetaling"_s}));
    for (int i = 0; i < tab->TipeRekeningBox->count(); ++i)
        types << tab->TipeRekeningBox->itemText(i);
    EXPECT_EQ(types, (QStringList{u"Lopende rekening"_s, u"Current account"_s, u"Spaarrekening"_s,
                                  u"Savings account"_s, u"Transmissierekening"_s, u"Transmission account"_s,
                                  u"Verbandrekening"_s, u"Bond account"_s, u"Aandele rekening"_s,
                                  u"Subscription Share account"_s, u"Smart Card"_s}));

    // Next and previous move the pay sheet; the details follow its employee.
    tab->PaySheetNavigator->click(NavButton::Next);
    // The navigator moves the pay sheet alone; the account box changes because the master table is
    // linked to it by employee number.
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(tab->RekeningEdit->text(), u"10203040"_s);
    tab->PaySheetNavigator->click(NavButton::Prior);
    EXPECT_EQ(current(), 1);

    // A typed change is kept by Post and dropped by Cancel.
    tab->RekeningEdit->setText(u"111"_s);
    // In Qt, setText() does not emit textEdited, the signal for typing, so it is sent by hand to
    // make the control treat the text as a user's change.
    emit tab->RekeningEdit->textEdited(u"111"_s);
    tab->EmployeeNavigator->click(NavButton::Cancel);
    EXPECT_EQ(dm->Table12.fieldByName(u"Bankrekeningnr"_s).asString(), u"62 1234-5678"_s);
    EXPECT_EQ(tab->RekeningEdit->text(), u"62 1234-5678"_s);
    tab->TakEdit->setText(u"632005"_s);
    emit tab->TakEdit->textEdited(u"632005"_s);
    tab->EmployeeNavigator->click(NavButton::Post);
    // A second table object on the same file shows what was stored, not what the data module holds
    // in memory.
    platform::db::Table stored(payroll, u"AANSTEL.DB"_s);
    stored.open();
    ASSERT_TRUE(stored.locate({u"Nommer"_s}, {1}));
    EXPECT_EQ(stored.fieldByName(u"Taknommer"_s).asString(), u"632005"_s);

    // An account with a letter O for a zero is not stored; the reason is shown.
    for (const bool english : {false, true}) {
        platform::core::setEnglish(english);
        ui.clearTranscript();
        tab->RekeningEdit->setText(u"62O12345678"_s);
        emit tab->RekeningEdit->textEdited(u"62O12345678"_s);
        tab->EmployeeNavigator->click(NavButton::Post);
        EXPECT_EQ(ui.lines(), QStringList{english ? u"error: Account number may contain digits only"_s
                                                  : u"error: Rekeningnommer mag slegs syfers bevat"_s});
        // The refused text is still in the box, so Cancel brings the stored account back before
        // the next pass.
        tab->EmployeeNavigator->click(NavButton::Cancel);
    }
    platform::core::setEnglish(false);
    stored.refresh();
    EXPECT_EQ(stored.fieldByName(u"Bankrekeningnr"_s).asString(), u"62 1234-5678"_s);
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(BankTransfersPage, TheBanksPageAddsABankThatTheDetailsCanChoose)
{
    dm->Table7.first();
    const int before = dm->Table7.recordCount();
    tab->BankNavigator->click(NavButton::Insert);
    dm->Table7.fieldByName(u"Bank"_s).setAsString(u"Kleinbank"_s);
    tab->BankNavigator->click(NavButton::Post);
    EXPECT_EQ(dm->Table7.recordCount(), before + 1);
    // The list of the bank box is reloaded so that it takes in the record just posted; findText()
    // would give -1 for a name it lacks.
    tab->BankBox->reloadList();
    EXPECT_GE(tab->BankBox->findText(u"Kleinbank"_s), 0);
    platform::db::Table stored(payroll, u"BANK.DB"_s);
    stored.open();
    EXPECT_TRUE(stored.locate({u"Bank"_s}, {u"Kleinbank"_s}));
}
