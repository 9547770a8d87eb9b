/*
 * Checks the Capitec and FNB pages of BankTransfersTab: their starting texts, the pay files their
 * buttons write and what the user is told. FnbCapitecPages builds the tab alone over two data
 * sources with a fixed date and time, so that a test can fill the fields, queue an answer, click
 * and compare the file by column. PaySheetCapitecDates puts the tab into the form TFormbstaat
 * instead, where controls of both share names. Both fixtures replace static hooks and put them
 * back in TearDown.
 */
#include "PaySheetFixture.h"
#include "StandardBankPayroll.h"

#include "payslips/forms/BankTransfersTab.h"

#include "platform/core/Paths.h"
#include "platform/db/DataSource.h"
#include "platform/db/TableFiles.h"
#include "platform/ui/testing/TestSeam.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using payslips::BankTransfersTab;
using platform::ui::Answer;

namespace {

// The pages "Capitec Bank" and "FNB" over the payroll of the Standard Bank golden files (bank
// payees 1, 5 and 6, R 1 495.25), with a scripted user.
class FnbCapitecPages : public bankfixture::StandardBankPayroll
{
protected:
    // The tab is built last: its date pickers take their day from BankTransfersTab::today when it
    // starts, and it is given pointers to both data sources.
    void SetUp() override
    {
        StandardBankPayroll::SetUp();
        platform::db::TableFiles::copy(fixture::templateHome(), u"BANK.DB"_s, payroll);
        Formdata = dm.get();
        paySheet = std::make_unique<platform::db::DataSource>(&dm->Table16);
        employee = std::make_unique<platform::db::DataSource>(&dm->Table12);
        BankTransfersTab::today = &bankfixture::today;
        // Hour, minute and second have one digit each, so the file shows whether they are padded:
        // 7:05:09 has to appear as 070509.
        BankTransfersTab::timeOfDay = [] { return QTime(7, 5, 9); };
        tab = std::make_unique<BankTransfersTab>(paySheet.get(), employee.get());
    }
    // The tab goes before the data sources it was given. The hooks and Formdata are static or
    // global, so values left in them would reach the tests that follow.
    void TearDown() override
    {
        tab.reset();
        paySheet.reset();
        employee.reset();
        BankTransfersTab::today = payslips::bank::systemToday;
        BankTransfersTab::timeOfDay = [] { return QTime::currentTime(); };
        Formdata = nullptr;
        StandardBankPayroll::TearDown();
    }

    // The page texts that give a PACS file.
    void fillFnb()
    {
        // The three dates are different days, so a date that lands in the wrong column of the file
        // is noticed. The service has to be chosen here, since the page starts without one; index
        // 1 is ONE_DAY.
        tab->Edit55->setText(u"4055"_s);
        tab->Edit56->setText(u"240325"_s);
        tab->Edit59->setText(u"240326"_s);
        tab->Edit57->setText(u"240327"_s);
        tab->Edit60->setText(u"21"_s);
        tab->ComboBox4->setCurrentIndex(1);
    }

    std::unique_ptr<platform::db::DataSource> paySheet, employee;
    platform::ui::ScriptedUi ui;
    // Declared after the data sources and the scripted user, so it is destroyed before them.
    std::unique_ptr<BankTransfersTab> tab;
};

} // namespace

// The date fields start with the text "yymmdd", which is no date; a page left like this is
// refused, as a later test shows.
TEST_F(FnbCapitecPages, PagesStartWithTheirInitialTexts)
{
    const struct
    {
        QLineEdit *edit;
        QString text;
    } edits[] = {
        {tab->Edit45, u"1"_s},           {tab->Edit46, u"SALARY"_s}, {tab->Edit48, u"MAY SALARIES"_s},
        {tab->Edit49, u"Capitec.txt"_s}, {tab->Edit56, u"yymmdd"_s}, {tab->Edit59, u"yymmdd"_s},
        {tab->Edit57, u"yymmdd"_s},      {tab->Edit58, u"0001"_s},   {tab->Edit60, u"1"_s},
        {tab->Edit52, QString()},        {tab->Edit53, QString()},   {tab->Edit54, u"FNB_salaries.txt"_s},
    };
    for (const auto &e : edits)
        EXPECT_EQ(e.edit->text(), e.text) << e.edit->objectName().toStdString();
    EXPECT_EQ(tab->DateTimePicker4->date(), bankfixture::today());
    EXPECT_EQ(tab->DateTimePicker5->date(), bankfixture::today());

    QStringList services;
    for (int i = 0; i < tab->ComboBox4->count(); ++i)
        services << tab->ComboBox4->itemText(i);
    // Each service is padded to ten characters. The file takes the text with its spaces, as in
    // "0001ONE_DAY   " further down.
    EXPECT_EQ(services, (QStringList{u"SAMEDAY   "_s, u"ONE_DAY   "_s, u"TWO_DAY   "_s, u"FIVE_DAY  "_s,
                                     u"REAL_TIME "_s, u"CORP_SSV  "_s}));
    EXPECT_EQ(tab->ComboBox4->currentIndex(), -1) << "no choice at the start";
    EXPECT_FALSE(tab->ComboBox4->isEditable());
    EXPECT_EQ(tab->FnbPacsButton->text(), u"Create FNB offline capture Import file  in PACS"_s);
}

TEST_F(FnbCapitecPages, CapitecButtonWritesTheFileAndFillsTheResultBoxes)
{
    // Send date and action date differ, so each can be told apart in the file.
    tab->DateTimePicker4->setDate(QDate(2024, 3, 22));
    tab->DateTimePicker5->setDate(QDate(2024, 3, 26));
    // Queued before the click, because the question is asked and answered while click() runs.
    ui.answer(Answer::Yes);
    tab->SpeedButton55->click();
    const QStringList shown = ui.lines();
    ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[0].startsWith(u"confirmation: Skep 'n teks betaall\u00eaer wat deur CAPITEC"_s));
    EXPECT_EQ(shown[1], u"information: L\u00eaer suksesvol geskep"_s);
    const QStringList lines = linesOf(inPayroll(u"Capitec.txt"_s));
    ASSERT_EQ(lines.size(), 6);
    // The slice ends in 20240322, then 070509 from the fixed time, then 00.
    EXPECT_EQ(lines[0].mid(6, 28), u"0196100000012024032207050900"_s) << "cycle, send date and time";
    EXPECT_EQ(lines[1].mid(66, 6), u"240326"_s) << "action date";
    EXPECT_EQ(lines[1].mid(88, 20).trimmed(), u"SALARY"_s);
    EXPECT_EQ(lines[4].mid(78, 30).trimmed(), u"MAY SALARIES"_s);
    EXPECT_EQ(tab->Edit20->text(), u"4"_s);
    // The total is in cents without a separator: R 1 495.25 gives 149525.
    EXPECT_EQ(tab->Edit22->text(), u"149525"_s);
    EXPECT_EQ(ui.problems(), QStringList{});
}

// All three buttons write to the same file name. PACS takes its text from Edit52, while Enterprise
// and ACB take theirs from Edit53, and both texts come out in capitals.
TEST_F(FnbCapitecPages, FnbButtonsWriteTheirFilesAndLeaveTheResultBoxes)
{
    fillFnb();
    tab->Edit52->setText(u"lone maart"_s);
    tab->Edit53->setText(u"maart"_s);
    const QString file = inPayroll(u"FNB_salaries.txt"_s);
    const struct
    {
        const char *what;
        QPushButton *button;
        QString entryClass;
        // The 66 characters start with the entry class 21. PACS then has 16 + 10 + 10 + 8 + 22
        // characters, Enterprise 6 + 5 + 25 + 8 + 22.
        QString firstCredit; // positions 65 to 130 of the first "10" record
    } cases[] = {
        {"PACS", tab->FnbPacsButton, u"21"_s,
         u"210000Kleinplaas"_s + u"LONE MAART"_s + u"M\u00dcLLER J  "_s + u"M\u00dcLLER J"_s +
             QString(22, u' ')},
        {"Enterprise", tab->FnbEnterpriseButton, u"21"_s,
         u"210000"_s + u"MAART"_s + QString(25, u' ') + u"M\u00dcLLER J"_s + QString(7 + 15, u' ')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Removed so that the file read below is the one written by this button.
        QFile::remove(file);
        // A mark that must survive the click: unlike the Capitec button, these do not fill the
        // result boxes.
        tab->Edit20->setText(u"x"_s);
        ui.clearTranscript();
        ui.answer(Answer::Yes);
        tab->Edit60->setText(c.entryClass);
        c.button->click();
        EXPECT_EQ(ui.lines(),
                  (QStringList{u"confirmation: Create a pay file that can be imported by FNB OFFLINE CAPTURE "
                               u"SYSTEMS?. Only bank transfer employees marked \"paid\" (Betaal) will be "
                               u"included. -> Yes"_s,
                               u"information: Inligting suksesvol uitgevoer"_s}));
        const QStringList lines = linesOf(file);
        ASSERT_EQ(lines.size(), 8);
        // Starts with 4055 from Edit55 and ends with the dates of Edit56 and Edit57, 240325 and
        // 240327.
        EXPECT_EQ(lines[0].mid(14, 20), u"40550021240325240327"_s);
        EXPECT_EQ(lines[1].mid(36, 14), u"0001ONE_DAY   "_s);
        EXPECT_EQ(lines[2].mid(64, 66), c.firstCredit);
        EXPECT_EQ(tab->Edit20->text(), u"x"_s);
    }

    QFile::remove(file);
    ui.clearTranscript();
    ui.answer(Answer::Yes);
    tab->Edit60->setText(u"1"_s);
    tab->FnbAcbButton->click();
    ASSERT_EQ(ui.lines().size(), 2);
    EXPECT_TRUE(
        ui.lines()[0].startsWith(u"confirmation: Create a pay file that can be imported by FNB ACB"_s));
    const QStringList acb = linesOf(file);
    ASSERT_EQ(acb.size(), 8);
    EXPECT_EQ(acb[1].mid(18, 6), u"240325"_s);
    EXPECT_EQ(acb[2].mid(46, 1) + acb[2].mid(70, 20).trimmed(), u"1MAART"_s);
    EXPECT_EQ(ui.problems(), QStringList{});
}

// Only Edit55 is filled, so the creation date still reads "yymmdd". The user is asked first and
// the fields are checked after the Yes; the warning names the field, and no file is left behind.
TEST_F(FnbCapitecPages, FnbPageLeftAtItsInitialTextsNamesTheFieldAndWritesNothing)
{
    tab->Edit55->setText(u"4055"_s);
    ui.answer(Answer::Yes);
    tab->FnbPacsButton->click();
    const QStringList shown = ui.lines();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1], u"warning: Creation date (yymmdd): 'n datum as jjmmdd nodig"_s);
    EXPECT_FALSE(QFile::exists(inPayroll(u"FNB_salaries.txt"_s)));
    EXPECT_EQ(ui.problems(), QStringList{});
}

namespace {

class PaySheetCapitecDates : public PaySheetTest
{
protected:
    void TearDown() override
    {
        // The builder is a static hook of the form. Left in place, it would add the tab to the
        // form in later tests.
        TFormbstaat::buildBankTransfers = nullptr;
        BankTransfersTab::today = payslips::bank::systemToday;
        PaySheetTest::TearDown();
    }
};

} // namespace

// The screen's period pickers and the Capitec page's share the names DateTimePicker4 and 5.
TEST_F(PaySheetCapitecDates, ShowingTheScreenSetsItsOwnPickersAndLeavesTheCapitecOnes)
{
    addEmployee(1, u"Een"_s);
    QDate periodPickers[2];
    // The first run has no bank tab and gives the dates the form's own pickers should show.
    run([&](TFormbstaat &form) {
        periodPickers[0] = form.DateTimePicker4->date();
        periodPickers[1] = form.DateTimePicker5->date();
    });
    TFormbstaat::buildBankTransfers = payslips::buildBankTransfersTab;
    // Set before the form is built, because the tab's pickers take their day then.
    BankTransfersTab::today = [] { return QDate(2024, 1, 2); };
    run([&](TFormbstaat &form) {
        EXPECT_EQ(form.DateTimePicker4->date(), periodPickers[0]);
        EXPECT_EQ(form.DateTimePicker5->date(), periodPickers[1]);
        auto *tab = form.TabSheet12->findChild<BankTransfersTab *>();
        // Ends the function given to run() if the tab was not built, before the pointer is used.
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->DateTimePicker4->date(), QDate(2024, 1, 2));
        EXPECT_EQ(tab->DateTimePicker5->date(), QDate(2024, 1, 2));
    });
}
