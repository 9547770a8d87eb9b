/*
 * Checks that the Procard and eWallet pages of BankTransfersTab pass their texts to the right
 * pay-card writer. The fixture opens the payroll, sets Formdata and the static today clock, and
 * builds the tab over two data sources. The tests compare the initial captions and texts, then
 * fill the boxes, queue an answer, click and compare the transcript and file. The page tests share
 * their golden files with the writers' own tests, so the texts typed here must equal the ones used
 * there.
 */
#include "PayCardPayroll.h"

#include "payslips/forms/BankTransfersTab.h"

#include "platform/db/DataSource.h"
#include "platform/db/TableFiles.h"
#include "platform/ui/testing/TestSeam.h"
#include "support/GoldenFile.h"
#include "support/QtPrint.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using payslips::BankTransfersTab;
using platform::ui::Answer;
using testsupport::readFile;

namespace {

// The Procard and eWallet pages over the pay-card payroll, with a scripted user.
class PayCardPages : public bankfixture::PayCardPayroll
{
protected:
    // The tab is built last because it takes the data sources, and Formdata, the clock and BANK.DB
    // are all in place before its constructor runs.
    void SetUp() override
    {
        PayCardPayroll::SetUp();
        platform::db::TableFiles::copy(fixture::templateHome(), u"BANK.DB"_s, payroll);
        Formdata = dm.get();
        paySheet = std::make_unique<platform::db::DataSource>(&dm->Table16);
        employee = std::make_unique<platform::db::DataSource>(&dm->Table12);
        // The golden payment file holds this day as a day number, so another date would break the
        // comparison.
        BankTransfersTab::today = [] { return QDate(2023, 10, 20); };
        tab = std::make_unique<BankTransfersTab>(paySheet.get(), employee.get());
    }
    void TearDown() override
    {
        // The tab goes before the data sources it was given, and those go before the base fixture
        // takes down the tables they point at.
        tab.reset();
        paySheet.reset();
        employee.reset();
        BankTransfersTab::today = payslips::bank::systemToday;
        Formdata = nullptr;
        PayCardPayroll::TearDown();
    }

    QString labelText(const char *name) const
    {
        // Labels are found by object name. A missing one gives a text that matches no caption, so
        // the comparison fails with a readable message instead of following a null pointer.
        const auto *l = tab->findChild<QLabel *>(QString::fromLatin1(name));
        return l ? l->text() : u"(no label)"_s;
    }

    std::unique_ptr<platform::db::DataSource> paySheet, employee;
    platform::ui::ScriptedUi ui;
    std::unique_ptr<BankTransfersTab> tab;
};

} // namespace

TEST_F(PayCardPages, PagesStartWithTheirInitialTexts)
{
    const struct
    {
        QWidget *page;
        QLineEdit *edit;
        const char *label;
        QString caption, text;
    } edits[] = {
        {tab->ProcardSheet, tab->Edit82, "ProcardLabel82", u"Employee bank statement description"_s,
         QString()},
        {tab->ProcardSheet, tab->Edit83, "ProcardLabel83", u"File name"_s, u"WagesJul14.csv"_s},
        {tab->EWalletSheet, tab->Edit85, "EwalletLabel85", u"Pin Mailer Number"_s, u"12345"_s},
        {tab->EWalletSheet, tab->Edit84, "EwalletLabel84", u"Pro File name"_s, u"ProFile.csv"_s},
        {tab->EWalletSheet, tab->Edit86, "EwalletLabel86", u"Payment File name"_s, u"WagesJul14.csv"_s},
        {tab->EWalletSheet, tab->Edit87, "EwalletLabel87", u"Company Reference"_s, u"Wages"_s},
        {tab->EWalletSheet, tab->Edit88, "EwalletLabel88", u"Recipient Reference"_s, u"Salary"_s},
    };
    for (const auto &e : edits) {
        SCOPED_TRACE(e.label);
        EXPECT_EQ(e.edit->text(), e.text);
        EXPECT_EQ(labelText(e.label), e.caption);
        // The parent is compared as well, because a box with the right text could still sit on the
        // wrong page.
        EXPECT_EQ(e.edit->parentWidget(), e.page);
    }
    EXPECT_EQ(labelText("EwalletLabel6"), u"Pay to Cellphone"_s);
    EXPECT_EQ(tab->ComboBox6->count(), 2);
    EXPECT_EQ(tab->ComboBox6->itemText(0), u"Y"_s);
    EXPECT_EQ(tab->ComboBox6->itemText(1), u"N"_s);
    // No choice is made at the start, so -1 means the user has not yet picked Y or N.
    EXPECT_EQ(tab->ComboBox6->currentIndex(), -1);
    EXPECT_FALSE(tab->ComboBox6->isEditable());
    for (const char *note : {"ProcardCsvNote", "EwalletProCsvNote", "EwalletPaymentCsvNote"})
        EXPECT_EQ(labelText(note), u"The file extention must be .csv"_s) << note;
    EXPECT_EQ(labelText("EwalletPinNote"), u"Pin number for cellphone = Bank Account number = card number"_s);
    const struct
    {
        QPushButton *button;
        QString caption;
    } buttons[] = {
        {tab->Button10, u"Create Procard Payroll File"_s},
        {tab->Button11, u"Create Procard Holder File"_s},
        {tab->Button12, u"eWallet Create Pro File"_s},
        {tab->Button13, u"Payment File"_s},
    };
    for (const auto &b : buttons)
        EXPECT_EQ(b.button->text(), b.caption);
}

// Runs all four buttons on one tab, each case starting on employee 9 and ending on employee 1.
// Edit84 and Edit85 are left alone because their initial ProFile.csv and 12345 are already what
// the golden file needs.
TEST_F(PayCardPages, EachButtonWritesItsFileFromThePageTexts)
{
    tab->Edit82->setText(u"Wages, July"_s);
    tab->Edit83->setText(u"Procard.csv"_s);
    // Index 0 is Y, the pay-to-cellphone choice behind the golden file.
    tab->ComboBox6->setCurrentIndex(0);
    tab->Edit86->setText(u"Payment.csv"_s);
    tab->Edit87->setText(u"Kleinplaas, Ltd"_s);
    tab->Edit88->setText(u"Salary Oct"_s);
    const struct
    {
        const char *what;
        QPushButton *button;
        QString file, golden, done;
    } cases[] = {
        {"payroll", tab->Button10, u"Procard.csv"_s, u"payslips/bank/procard-payroll.csv"_s,
         u"information: Inligting suksesvol uitgevoer"_s},
        {"holders", tab->Button11, u"Procard.csv"_s, u"payslips/bank/procard-holders.csv"_s,
         u"information: Card holder info succesfully created"_s},
        {"pro", tab->Button12, u"ProFile.csv"_s, u"payslips/bank/ewallet-pro.csv"_s,
         u"information: eWallet Pro File info succesfully created"_s},
        {"payment", tab->Button13, u"Payment.csv"_s, u"payslips/bank/ewallet-payment.csv"_s,
         u"information: eWallet Payment File info succesfully created"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        goTo(9);
        ui.clearTranscript();
        ui.answer(Answer::Yes);
        c.button->click();
        const QStringList lines = ui.lines();
        ASSERT_EQ(lines.size(), 2) << lines.join(u'|').toStdString();
        EXPECT_TRUE(lines[0].startsWith(u"confirmation: Create a"_s)) << lines[0].toStdString();
        EXPECT_EQ(lines[1], c.done);
        // The file is compared straight after its click: the payroll and holder buttons both take
        // their name from Edit83, so the second replaces the Procard.csv of the first.
        EXPECT_TRUE(testsupport::matchesGolden(readFile(inPayroll(c.file)), c.golden));
        EXPECT_EQ(current(), 1);
    }
    EXPECT_EQ(ui.problems(), QStringList{});
}

// The name is checked only after the question, so a Yes must be queued and the refusal is the
// second line of the transcript.
TEST_F(PayCardPages, TheProcardButtonsRefuseAnEmptyFileName)
{
    tab->Edit83->clear();
    for (QPushButton *button : {tab->Button10, tab->Button11}) {
        ui.clearTranscript();
        ui.answer(Answer::Yes);
        button->click();
        const QStringList lines = ui.lines();
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[1], u"message: Filename or some fields are empty. Please complete."_s);
    }
    // Looking for any csv file also catches one written under an unexpected name.
    EXPECT_TRUE(QDir(payroll).entryList({u"*.csv"_s}, QDir::Files).isEmpty());
}
