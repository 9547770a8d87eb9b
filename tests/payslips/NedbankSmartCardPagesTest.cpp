/*
 * Drives the Nedbank, PayAccSys, Bank Windhoek and smart card controls of one BankTransfersTab
 * over real payroll tables, and checks what the user is told, what the boxes show and what is
 * written to disk. The fixture fills and opens the tables, points two data sources at them and
 * builds the tab last. A test that clicks a button first queues an answer in the scripted UI, then
 * reads the transcript and the file. Formdata and the tab's static today clock are shared state,
 * so both are set before the tab is built and put back afterwards.
 */
#include "BankPayroll.h"

#include "payslips/forms/BankTransfersTab.h"

#include "platform/core/Paths.h"
#include "platform/db/DataSource.h"
#include "platform/db/TableFiles.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/testing/TestSeam.h"
#include "support/GoldenFile.h"
#include "support/TestSupport.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using payslips::BankTransfersTab;
using platform::ui::Answer;
using testsupport::readFile;

namespace {

const QString Created = u"information: L\u00eaer suksesvol geskep"_s;

// The pages "Nedbank CSV", "PayAccSys", "Bank Windhoek" and "Smart Card" over the payroll of the
// Nedbank golden files (the ABSA payroll and 45 "SMITH, J"), with two employees paid by
// "Smart Card": 12 Jan Piet Botha, 1500.00, and 14, 321.75.
class NedbankSmartCardPages : public bankfixture::BankPayroll
{
protected:
    // The order matters: employees are added before openTables(), the field changes go through the
    // opened tables, and the tab comes last because it takes the data sources that point into dm.
    void SetUp() override
    {
        BankPayroll::SetUp();
        addEmployee({45, u"SMITH, J"_s, u"Bankoorplasing"_s, u"Betaal"_s, 1234.56, u"198765"_s,
                     u"1002003004"_s, QString(), u"Kantoor"_s});
        addEmployee({12, u"BOTHA JP"_s, u"Smart Card"_s, u"Betaal"_s, 1500.00, QString(), u"6001 2345 6789"_s,
                     QString(), u"Kantoor"_s});
        addEmployee({14, u"BOTHA Z"_s, u"Smart Card"_s, u"Betaal"_s, 321.75, QString(), u"5200-1111"_s,
                     QString(), u"Kantoor"_s});
        openTables();
        change(dm->Table12, 12, u"Volle voorname"_s, u"Jan Piet"_s);
        change(dm->Table12, 12, u"Handelsnaam"_s, u"Botha"_s);
        // Verw12 is the wallet of deduction 2. Giving employee 14 a value here lets the transfer
        // test show that a blank line in the source setup does not wipe it.
        change(dm->Table12, 14, u"Verw12"_s, u"Hotel Wallet"_s);
        platform::db::TableFiles::copy(fixture::templateHome(), u"BANK.DB"_s, payroll);
        Formdata = dm.get();
        paySheet = std::make_unique<platform::db::DataSource>(&dm->Table16);
        employee = std::make_unique<platform::db::DataSource>(&dm->Table12);
        BankTransfersTab::today = &bankfixture::today;
        tab = std::make_unique<BankTransfersTab>(paySheet.get(), employee.get());
    }
    // Undoes SetUp from the top down: the tab uses the data sources and they point at tables in
    // dm, so each goes before what it depends on. The static clock would otherwise carry the test
    // date into later tests.
    void TearDown() override
    {
        tab.reset();
        paySheet.reset();
        employee.reset();
        BankTransfersTab::today = payslips::bank::systemToday;
        Formdata = nullptr;
        BankPayroll::TearDown();
    }

    QString inPayroll(const QString &name) const { return QDir(payroll).filePath(name); }

    QString choice(int nommer, int line)
    {
        goTo(nommer);
        return dm->Table12.fieldByName(u"Verw%1"_s.arg(10 + line)).asString();
    }

    // Declared before the tab so that, if TearDown does not reset them, the tab is still destroyed
    // first.
    std::unique_ptr<platform::db::DataSource> paySheet, employee;
    platform::ui::ScriptedUi ui;
    std::unique_ptr<BankTransfersTab> tab;
};

} // namespace

TEST_F(NedbankSmartCardPages, PagesStartWithTheirInitialTexts)
{
    const struct
    {
        QLineEdit *edit;
        QString text;
        bool readOnly;
    } edits[] = {
        {tab->Edit79, u"Nedbank.csv"_s, false},   {tab->Edit80, QString(), false},
        {tab->Edit81, u"Salary"_s, false},        {tab->Edit50, u"January transfers"_s, false},
        {tab->Edit61, u"Salary / Wage"_s, false}, {tab->Edit62, QString(), false},
        {tab->Edit63, u"PayAccSys.csv"_s, false}, {tab->Edit64, QString(), true},
        {tab->Edit65, QString(), true},           {tab->Edit66, u"7000"_s, false},
        {tab->Edit67, QString(), false},          {tab->Edit90, QString(), false},
        {tab->Edit17, u"SmartCard"_s, false},     {tab->SmartCardExtensionEdit, u"csv"_s, true},
    };
    for (const auto &e : edits) {
        SCOPED_TRACE(e.edit->objectName().toStdString());
        EXPECT_EQ(e.edit->text(), e.text);
        EXPECT_EQ(e.edit->isReadOnly(), e.readOnly);
    }
    for (QDateEdit *picker : {tab->DateTimePicker7, tab->DateTimePicker8, tab->DateTimePicker9})
        EXPECT_EQ(picker->date(), bankfixture::today()) << picker->objectName().toStdString();

    // The order is part of the export: a wallet's number in the file is its position here less
    // one, so "Fuel Wallet" at 2 becomes 1 and "Hotel Wallet" at 4 becomes 3. The blank entry at 0
    // stands for no wallet.
    const QStringList wallets{QString(),
                              u"Primary Wallet"_s,
                              u"Fuel Wallet"_s,
                              u"Transport Wallet"_s,
                              u"Hotel Wallet"_s,
                              u"Canteen Wallet"_s,
                              u"Savings Wallet"_s,
                              u"Water Wallet"_s,
                              u"Electricity Wallet"_s,
                              u"Pension Wallet"_s};
    for (QComboBox *box : tab->WalletBoxes) {
        SCOPED_TRACE(box->objectName().toStdString());
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        EXPECT_EQ(items, wallets);
    }
    QStringList pages;
    for (int i = 0; i < tab->SmartCardPages->count(); ++i)
        pages << tab->SmartCardPages->tabText(i);
    EXPECT_EQ(pages, (QStringList{u"Wallet setup"_s, u"Export"_s}));
}

// Each export reports its count and total in a different place: Bank Windhoek in Edit20 and
// Edit22, PayAccSys in Edit64 and Edit65, and Nedbank in neither pair. The table of cases pins
// both pairs for every button, so a result written to the wrong boxes fails.
TEST_F(NedbankSmartCardPages, ButtonsWriteTheirFilesAndTheirOwnResultBoxes)
{
    tab->Edit62->setText(u"Company ref"_s);
    tab->Edit67->setText(u"Salary March"_s);
    tab->Edit90->setText(u"SalaryMar2024"_s);
    tab->DateTimePicker8->setDate(QDate(2024, 3, 20));
    tab->DateTimePicker9->setDate(QDate(2024, 3, 25));
    const struct
    {
        const char *what;
        QPushButton *button;
        QString file;
        QString golden;
        QString done;
        QStringList catsBoxes;
        QStringList ownBoxes;
    } cases[] = {
        {"Nedbank",
         tab->BitBtn28,
         u"Nedbank.csv"_s,
         u"payslips/bank/nedbank.csv"_s,
         u"information: Inligting suksesvol uitgevoer"_s,
         {QString(), QString()},
         {QString(), QString()}},
        {"PayAccSys",
         tab->BitBtn17,
         u"PayAccSys.csv"_s,
         u"payslips/bank/payaccsys.csv"_s,
         Created,
         {QString(), QString()},
         {u"3"_s, u"247906"_s}},
        {"Windhoek",
         tab->BitBtn18,
         u"SalaryMar2024"_s,
         u"payslips/bank/windhoek.txt"_s,
         Created,
         {u"3"_s, u"247906"_s},
         {QString(), QString()}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the 3 and 247906 left by PayAccSys would still stand in its boxes when the
        // Windhoek case checks that they are empty.
        for (QLineEdit *box : {tab->Edit20, tab->Edit22, tab->Edit64, tab->Edit65})
            box->clear();
        // Starting away from the first employee gives the later check of current() a meaning: the
        // export has to end on employee 1, not merely stay where it was.
        goTo(45);
        ui.clearTranscript();
        ui.answer(Answer::Yes);
        c.button->click();
        const QStringList lines = ui.lines();
        // One question and one closing message are expected. The assertion stops the test before
        // lines[1] is read from a shorter list.
        ASSERT_EQ(lines.size(), 2) << lines.join(u'|').toStdString();
        EXPECT_TRUE(lines[0].startsWith(u"confirmation: "_s));
        EXPECT_EQ(lines[1], c.done);
        EXPECT_TRUE(testsupport::matchesGolden(readFile(inPayroll(c.file)), c.golden));
        EXPECT_EQ((QStringList{tab->Edit20->text(), tab->Edit22->text()}), c.catsBoxes);
        EXPECT_EQ((QStringList{tab->Edit64->text(), tab->Edit65->text()}), c.ownBoxes);
        EXPECT_EQ(current(), 1);
    }
    EXPECT_EQ(ui.problems(), QStringList{});
}

// Follows one wallet choice from the combo box through the transfer to the export file. The choice
// is not saved first, so the transfer has to pick up the pending edit as well.
TEST_F(NedbankSmartCardPages, WalletChosenOnThePageIsTransferredAndExported)
{
    goTo(12);
    EXPECT_EQ(tab->WalletNommerEdit->text(), u"12"_s);
    EXPECT_EQ(tab->WalletVoornameEdit->text(), u"Jan Piet"_s);
    EXPECT_EQ(tab->WalletHandelsnaamEdit->text(), u"Botha"_s);
    // Deduction 1 on the fuel wallet, chosen as the user does and left unsaved.
    QComboBox *box = tab->WalletBoxes[0];
    const int fuel = box->findText(u"Fuel Wallet"_s);
    box->setCurrentIndex(fuel);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex(), so the signal
    // is sent by hand to run the page's handler.
    emit box->activated(fuel);

    ui.answer(Answer::No);
    tab->BitBtn26->click();
    EXPECT_EQ(choice(14, 1), QString()) << "No transfers nothing";

    // choice() has moved to employee 14, and the transfer copies the setup of the current
    // employee, so 12 must be current again.
    goTo(12);
    ui.clearTranscript();
    ui.answer(Answer::Yes);
    tab->BitBtn26->click();
    EXPECT_EQ(ui.lines(),
              QStringList{u"warning: Transfer the current wallet setup to all employees? -> Yes"_s});
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(choice(12, 1), u"Fuel Wallet"_s);
    EXPECT_EQ(choice(14, 1), u"Fuel Wallet"_s);
    // Employee 12 has no wallet on deduction 2, and that blank is not copied over the one stored
    // for 14.
    EXPECT_EQ(choice(14, 2), u"Hotel Wallet"_s);
    EXPECT_EQ(choice(5, 1), QString()) << "a bank payee";
    goTo(14);
    EXPECT_EQ(tab->WalletBoxes[1]->currentText(), u"Hotel Wallet"_s);

    // Gives deduction 1 of employee 12 an amount; employee 14 gets none, which is why the 14 lines
    // below carry 0.
    change(dm->Table16, 12, u"Bedrag1"_s, 100.0);
    tab->Edit17->setText(u"Wallets"_s);
    ui.clearTranscript();
    ui.answer(Answer::Yes);
    tab->BitBtn27->click();
    EXPECT_EQ(ui.lines(), (QStringList{u"confirmation: Create Smart Card export file? -> Yes"_s, Created}));
    // Each deduction line with a wallet gives a row, even for an amount of 0, and the net pay
    // follows as a row for wallet 0. Thus 12 has 100 on wallet 1 and 1500 on wallet 0. Employee 14
    // has no names here, so those two fields stay empty.
    EXPECT_EQ(QString::fromLatin1(readFile(inPayroll(u"Wallets.csv"_s))),
              u"12,100,Jan Piet,Botha,6001 2345 6789,1\r\n"
              u"12,1500,Jan Piet,Botha,6001 2345 6789,0\r\n"
              u"14,0,,,5200-1111,1\r\n"
              u"14,0,,,5200-1111,3\r\n"
              u"14,321.75,,,5200-1111,0\r\n"_s);
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(ui.problems(), QStringList{});
}
