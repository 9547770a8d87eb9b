/*
 * Fills in the edits of a BankTransfersTab, clicks its buttons and checks the files written, the
 * messages shown and the result boxes. The fixture first sets up the payroll and points the shared
 * Formdata, home folder and BankTransfersTab::today at test values, then creates the tab. The
 * scripted ui gives the answer to a confirmation and keeps a transcript, so a test queues its
 * answer before the click and reads the lines afterwards. Tear-down undoes the shared changes for
 * the next test.
 */
#include "StandardBankPayroll.h"

#include "payslips/forms/BankTransfersTab.h"

#include "platform/core/Paths.h"
#include "platform/db/DataSource.h"
#include "platform/db/TableFiles.h"
#include "platform/ui/testing/TestSeam.h"
#include "support/GoldenFile.h"
#include "support/QtPrint.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using payslips::BankTransfersTab;
using platform::ui::Answer;
using testsupport::readFile;

namespace {

// The two Standard Bank pages over the payroll of their golden files, with a scripted user.
class StandardBankPages : public bankfixture::StandardBankPayroll
{
protected:
    void SetUp() override
    {
        StandardBankPayroll::SetUp();
        platform::db::TableFiles::copy(fixture::templateHome(), u"BANK.DB"_s, payroll);
        Formdata = dm.get();
        savedHome = platform::core::homeFolder();
        platform::core::setHomeFolder(dir.path());
        paySheet = std::make_unique<platform::db::DataSource>(&dm->Table16);
        employee = std::make_unique<platform::db::DataSource>(&dm->Table12);
        // Replaced before the tab exists, so that the date pickers can start at the fixture's date
        // and not the machine's.
        BankTransfersTab::today = &bankfixture::today;
        tab = std::make_unique<BankTransfersTab>(paySheet.get(), employee.get());
    }
    // Undoes the set-up from the tab backwards: the tab goes before the two data sources whose raw
    // pointers it was given, and the static today and the home folder are reset because they
    // outlive this fixture.
    void TearDown() override
    {
        tab.reset();
        paySheet.reset();
        employee.reset();
        BankTransfersTab::today = payslips::bank::systemToday;
        platform::core::setHomeFolder(savedHome);
        Formdata = nullptr;
        StandardBankPayroll::TearDown();
    }

    QString savedHome;
    std::unique_ptr<platform::db::DataSource> paySheet, employee;
    platform::ui::ScriptedUi ui;
    std::unique_ptr<BankTransfersTab> tab;
};

} // namespace

TEST_F(StandardBankPages, PagesStartWithTheirInitialTexts)
{
    const struct
    {
        QLineEdit *edit;
        QString text;
    } edits[] = {
        {tab->Edit16, u"January transfers"_s},
        {tab->Edit18, u"Salary / Wage"_s},
        {tab->Edit19, QString()},
        {tab->Edit21, u"Cats.txt"_s},
        {tab->Edit91, u"XX"_s},
        {tab->Edit92, u"SHORTN"_s},
        {tab->Edit93, u"01"_s},
        {tab->Edit68, u"January transfers"_s},
        {tab->Edit69, u"Salary / Wage"_s},
        {tab->Edit70, QString()},
        {tab->Edit71, u"Domestic.txt"_s},
        {tab->Edit74, u"ABCD"_s},
        {tab->Edit75, u"01"_s},
        {tab->Edit76, u"01"_s},
        {tab->Edit77, u"1"_s},
        {tab->Edit78, u"1"_s},
    };
    for (const auto &e : edits)
        EXPECT_EQ(e.edit->text(), e.text) << e.edit->objectName().toStdString();
    EXPECT_EQ(tab->DateTimePicker1->date(), bankfixture::today());
    EXPECT_EQ(tab->DateTimePicker10->date(), bankfixture::today());

    const struct
    {
        QComboBox *box;
        QStringList items;
        bool typable;
    } lists[] = {
        {tab->ComboBox1, {u"TEST"_s, u"LIVE"_s}, false},
        {tab->ComboBox5, {u" "_s, u"Y"_s}, true},
    };
    for (const auto &l : lists) {
        SCOPED_TRACE(l.box->objectName().toStdString());
        QStringList items;
        for (int i = 0; i < l.box->count(); ++i)
            items << l.box->itemText(i);
        EXPECT_EQ(items, l.items);
        EXPECT_EQ(l.box->currentIndex(), -1) << "no choice at the start";
        EXPECT_EQ(l.box->isEditable(), l.typable);
    }
}

TEST_F(StandardBankPages, PageButtonsWriteTheirFilesAndFillTheResultBoxes)
{
    tab->Edit19->setText(u"KLEINPLAAS SALARIS"_s);
    tab->Edit70->setText(u"KLEINPLAAS"_s);
    // Index 0 is TEST in ComboBox1 and the single blank in ComboBox5. Both boxes start at -1, and
    // the Domestic button writes nothing without a choice in ComboBox1.
    tab->ComboBox1->setCurrentIndex(0);
    tab->ComboBox5->setCurrentIndex(0);
    const QString created = u"information: L\u00eaer suksesvol geskep"_s;
    const struct
    {
        const char *what;
        QPushButton *button;
        QString file;
        QString golden; // empty: the file's lines are checked instead
        QString done;
    } cases[] = {
        {"CATS", tab->CatsButton, inPayroll(u"Cats.txt"_s), u"payslips/bank/stdbank-cats.txt"_s, created},
        {"NAMPAY", tab->BitBtn20, inPayroll(u"Cats.txt"_s), u"payslips/bank/nampay.txt"_s, created},
        {"Domestic", tab->DomesticButton, inPayroll(u"Domestic.txt"_s),
         u"payslips/bank/stdbank-domestic.txt"_s, created},
        {"master batch", tab->MasterCreateButton, QDir(dir.path()).filePath(u"BankTransfer.txt"_s), QString(),
         u"information: Master Batch file is created suc."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The result boxes and the transcript are emptied in each round, because all four cases
        // expect the same 3 and 149525, and figures left by the previous button would pass.
        tab->Edit20->clear();
        tab->Edit22->clear();
        ui.clearTranscript();
        // Queued before the click, as click() runs the button's handler before it returns.
        ui.answer(Answer::Yes);
        c.button->click();
        const QStringList lines = ui.lines();
        ASSERT_EQ(lines.size(), 2) << lines.join(u'|').toStdString();
        EXPECT_TRUE(lines[0].startsWith(u"confirmation: "_s));
        EXPECT_EQ(lines[1], c.done);
        if (!c.golden.isEmpty()) {
            // CATS and NAMPAY both write Cats.txt, so the comparison must follow each click
            // directly, before the next button replaces the file.
            EXPECT_TRUE(testsupport::matchesGolden(readFile(c.file), c.golden));
        } else {
            const QStringList written = linesOf(c.file);
            ASSERT_EQ(written.size(), 4);
            EXPECT_EQ(written[0].left(10), u"SB20240325"_s);
        }
        // Three payees, then their total in cents without a separator: 1234.50 + 10.00 + 250.75 =
        // 1495.25, shown as 149525.
        EXPECT_EQ(tab->Edit20->text(), u"3"_s);
        EXPECT_EQ(tab->Edit22->text(), u"149525"_s);
    }
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(StandardBankPages, DomesticButtonWithoutATestOrLiveChoiceSaysSoAndWritesNothing)
{
    // ComboBox1 stays at -1 here. The user still answers Yes, so the refusal follows the
    // confirmation as the second line of the transcript, and neither Domestic.txt nor a count in
    // Edit20 appears.
    tab->Edit70->setText(u"KLEINPLAAS"_s);
    ui.answer(Answer::Yes);
    tab->DomesticButton->click();
    const QStringList lines = ui.lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], u"warning: TEST / LIVE: kies TEST of LIVE"_s);
    EXPECT_FALSE(QFile::exists(inPayroll(u"Domestic.txt"_s)));
    EXPECT_EQ(tab->Edit20->text(), QString());
}
