/*
 * Exercises the page of the setup dialog that shows raw payroll tables in a grid behind a
 * password. The tests script the prompt through the ui seam, press the edit button and look at the
 * lock state; once unlocked, they choose a table and compare the data set behind the grid and
 * navigator with the data module's own object. Closing the dialog or moving the focus out of the
 * notebook must lock the page again. Others follow the stored password from clear text or nothing
 * to a hash, and an inserted row down to the table file.
 */
#include "CompanySetupFixture.h"

#include "shell/forms/Password1.h"
#include "data/logic/InstallationSettings.h"
#include "data/logic/Unitdata.h"

#include "platform/db/DataSource.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/testing/LayoutCheck.h"

#include <QApplication>
#include <QTest>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

class RawTablesTest : public CompanySetupTest
{
protected:
    // "Redigeer" with the password typed into the prompt and OK clicked.
    void unlockWith(TTabbedOpstelDlg &dialog, const QString &password)
    {
        // The answer must be registered before the click, because the click is what brings up the
        // prompt.
        ui.onForm(text("TPasswordDlg1"), [password](QDialog &d) {
            platform::ui::setText(d, text("Password"), password);
            platform::ui::click(d, text("OKBtn"));
        });
        dialog.RedigeerBtn->click();
    }

    static bool locked(TTabbedOpstelDlg &dialog)
    {
        // True only when all four signs agree. Its negation therefore means just that at least one
        // sign is off, so a test that needs a full unlock has to check the signs one by one.
        return dialog.DBGrid1->isReadOnly() && !dialog.TableBox->isEnabled() && !dialog.tablesUnlocked() &&
               dialog.DBGrid1->palette().color(QPalette::Base) != QColor(Qt::white);
    }

    static void choose(TTabbedOpstelDlg &dialog, const QString &table)
    {
        const int index = dialog.TableBox->findText(table);
        // A failed assertion leaves only this helper, and the calling test carries on.
        ASSERT_GE(index, 0);
        dialog.TableBox->setCurrentIndex(index);
        // The handler is called directly, so the choice does not depend on the combo box reporting
        // an index that was set from code.
        dialog.TableBoxChange(index);
    }

    // Pay accounts 901 and 902 with one employee-account row each.
    void addAccountRows() const
    {
        // Opened straight from the payroll folder, so the rows are in the files before a test
        // opens the dialog.
        platform::db::Table accounts(open.folder(), text("REKENING.DB"));
        platform::db::Table balances(open.folder(), text("SKULD1.DB"));
        accounts.open();
        balances.open();
        // Account 901 gets employee 5 and account 902 employee 7, so a row shown under the wrong
        // account can be told by its number.
        for (const auto &[account, employee] : {std::pair{901, 5}, std::pair{902, 7}}) {
            accounts.append();
            accounts.fieldByName(text("No")).setAsInteger(account);
            accounts.fieldByName(text("Beskrywing")).setAsString(text("Lening %1").arg(account));
            accounts.post();
            balances.append();
            balances.fieldByName(text("Klok")).setAsInteger(employee);
            balances.fieldByName(text("Rekening")).setAsInteger(account);
            balances.fieldByName(text("Balans")).setAsFloat(100.0);
            balances.post();
        }
    }

    QString storedPassword() const
    {
        // Reads the file anew at every call, so it shows what is stored at that moment.
        return platform::ini::IniFile(programFile(data::InstallationSettingsFile))
            .readString(text("WAGWOORD"), text("TABELWAGWOORD"));
    }
};

TEST_F(RawTablesTest, OnlyTheExactPasswordUnlocksAndAWrongOneSaysNothing)
{
    // Wrong case, a missing letter, a trailing blank and an empty entry must all fail. The right
    // password comes last because the page stays unlocked after it, and an earlier place would
    // spoil the cases behind it.
    const struct
    {
        const char *typed;
        bool unlocks;
    } cases[] = {{"klawero", false}, {"KLAWER", false}, {"KLAWERO ", false}, {"", false}, {"KLAWERO", true}};
    auto dialog = openDialog();
    EXPECT_TRUE(locked(*dialog));
    EXPECT_EQ(dialog->TableBox->currentIndex(), -1);
    for (const auto &c : cases) {
        // Clearing first leaves only this round's lines. The single prompt line expected below
        // then proves that no message followed a wrong password.
        ui.clearTranscript();
        unlockWith(*dialog, QString::fromLatin1(c.typed));
        EXPECT_EQ(ui.lines(), QStringList{text("form TPasswordDlg1 -> accepted")}) << c.typed;
        EXPECT_EQ(!locked(*dialog), c.unlocks) << c.typed;
    }
    // Checked singly, since the negated locked() above would pass with only one of these changed.
    EXPECT_FALSE(dialog->DBGrid1->isReadOnly());
    EXPECT_EQ(dialog->DBGrid1->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_TRUE(dialog->TableBox->isEnabled());
    closeDialog(*dialog);
}

TEST_F(RawTablesTest, CancellingThePromptLeavesThePageLocked)
{
    auto dialog = openDialog();
    // The right password is typed, so only the Cancel button can be the reason that the page stays
    // locked.
    ui.onForm(text("TPasswordDlg1"), [](QDialog &d) {
        platform::ui::setText(d, text("Password"), text("KLAWERO"));
        platform::ui::click(d, text("CancelBtn"));
    });
    dialog->RedigeerBtn->click();
    EXPECT_TRUE(locked(*dialog));
    closeDialog(*dialog);
}

TEST_F(RawTablesTest, ThePromptHasItsCaptionsAndMasksThePassword)
{
    TPasswordDlg1 prompt;
    EXPECT_EQ(prompt.windowTitle(), text("Password Dialog"));
    EXPECT_EQ(prompt.Label1->text(), text("Enter password:"));
    EXPECT_EQ(prompt.OKBtn->text(), text("OK"));
    EXPECT_TRUE(prompt.OKBtn->isDefault());
    EXPECT_EQ(prompt.CancelBtn->text(), text("Cancel"));
    EXPECT_EQ(prompt.Password->echoMode(), QLineEdit::Password);
    prompt.show();
    EXPECT_EQ(platform::ui::checkLayout(prompt).lines(), QStringList());
}

TEST_F(RawTablesTest, TheInstallationKeepsTheShippedPasswordOnlyAsAHash)
{
    // Nothing is stored beforehand, so the hash found at the end was put there while the dialog
    // was in use.
    EXPECT_EQ(storedPassword(), QString());
    auto dialog = openDialog();
    unlockWith(*dialog, text("KLAWERO"));
    EXPECT_FALSE(locked(*dialog));
    closeDialog(*dialog);
    EXPECT_TRUE(storedPassword().startsWith(text("pbkdf2-sha256$")));
    EXPECT_FALSE(programBytes(data::InstallationSettingsFile).contains("KLAWERO"));
}

TEST_F(RawTablesTest, AClearValueOfAnEarlierFileUnlocksAndIsThenStoredHashed)
{
    writeInstallationSetting(text("WAGWOORD"), text("TABELWAGWOORD"), text("abc"));
    auto dialog = openDialog();
    unlockWith(*dialog, text("KLAWERO"));
    EXPECT_TRUE(locked(*dialog));
    // The refused attempt has already left a hash in the file, so the unlocking below is matched
    // against the hash and no longer against the clear text.
    EXPECT_TRUE(storedPassword().startsWith(text("pbkdf2-sha256$")));
    unlockWith(*dialog, text("abc"));
    EXPECT_FALSE(locked(*dialog));
    // The equals sign ties the search to the start of a value, so the same three letters inside
    // the hash text do not count.
    EXPECT_FALSE(programBytes(data::InstallationSettingsFile).contains("=abc"));
    closeDialog(*dialog);
}

TEST_F(RawTablesTest, ClosingLocksThePageFirstAndTheLastTableStaysShown)
{
    auto dialog = openDialog();
    unlockWith(*dialog, text("KLAWERO"));
    choose(*dialog, text("Aanstel"));
    ASSERT_NE(dialog->DBGrid1->dataSource(), nullptr);
    EXPECT_EQ(dialog->DBGrid1->dataSource()->dataSet(), &Formdata->Table12);
    EXPECT_EQ(dialog->DBNavigator4->dataSource()->dataSet(), &Formdata->Table12);
    bool lockedWhenClosed = false;
    // The state is caught at the moment the dialog reports that it has finished. Looking only
    // after closeDialog would not tell whether the lock came before or after that signal.
    QObject::connect(dialog.get(), &QDialog::finished, [&] { lockedWhenClosed = locked(*dialog); });
    closeDialog(*dialog);
    EXPECT_TRUE(lockedWhenClosed);
    EXPECT_EQ(dialog->TableBox->currentIndex(), -1);
    // The choice is cleared, but the grid keeps its data set: locking resets the combo box and
    // does not detach the table.
    EXPECT_EQ(dialog->DBGrid1->dataSource()->dataSet(), &Formdata->Table12);
}

TEST_F(RawTablesTest, TheFocusLeavingTheNotebookLocksThePage)
{
    auto dialog = openDialog();
    unlockWith(*dialog, text("KLAWERO"));
    choose(*dialog, text("Firma"));
    // Page index 3 must be current and the window active, because Qt gives keyboard focus to a
    // widget only when it is visible in the active window.
    dialog->PageControl1->setCurrentIndex(3);
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    dialog->DBGrid1->setFocus();
    // The starting point must be inside the notebook; otherwise the next steps would not show the
    // focus leaving it.
    ASSERT_EQ(QApplication::focusWidget(), dialog->DBGrid1);
    dialog->TableBox->setFocus(); // within the notebook
    EXPECT_FALSE(locked(*dialog));
    dialog->OKBtn->setFocus(); // the header panel, outside the notebook
    EXPECT_TRUE(locked(*dialog));
    EXPECT_EQ(dialog->TableBox->currentIndex(), -1);
    EXPECT_EQ(dialog->DBGrid1->dataSource()->dataSet(), &Formdata->Tablemagt);
    closeDialog(*dialog);
}

TEST_F(RawTablesTest, EachChoiceShowsTheDataModulesOwnObject)
{
    TFormdata &dm = *Formdata;
    // The list names do not reveal the member: BStaat is Table16 and Firma is Tablemagt. Addresses
    // are compared, so a second data set opened on the same file would fail.
    const std::pair<const char *, platform::db::Dataset *> cases[] = {
        {"Rekening", &dm.Table1}, {"Periodes", &dm.Table6}, {"BStaat", &dm.Table16}, {"Aanstel", &dm.Table12},
        {"Firma", &dm.Tablemagt}, {"Kodes", &dm.Table43},   {"Skuld1", &dm.Table18},
    };
    auto dialog = openDialog();
    // Equals the number of cases above, so a choice added to the dialog also needs its case here.
    EXPECT_EQ(dialog->TableBox->count(), 7);
    unlockWith(*dialog, text("KLAWERO"));
    for (const auto &[name, table] : cases) {
        choose(*dialog, QString::fromLatin1(name));
        EXPECT_EQ(dialog->DBGrid1->dataSource()->dataSet(), table) << name;
        EXPECT_EQ(dialog->DBNavigator4->dataSource()->dataSet(), table) << name;
    }
    closeDialog(*dialog);
}

TEST_F(RawTablesTest, AnEditInTheSkuld1GridGoesThroughItsLinkToTheCurrentAccount)
{
    addAccountRows();
    auto dialog = openDialog();
    TFormdata &dm = *Formdata;
    // Moves the data module to the second account before the dialog shows Skuld1. Seeing 902 and
    // not 901 then proves that the link follows the current record.
    ASSERT_TRUE(dm.Table1.findKey({QVariant(902)}));
    unlockWith(*dialog, text("KLAWERO"));
    choose(*dialog, text("Skuld1"));
    // Only the rows of the current pay account show, and a new row takes its number.
    EXPECT_EQ(dm.Table18.recordCount(), 1);
    EXPECT_EQ(dm.Table18.fieldByName(text("Rekening")).asInteger(), 902);
    dialog->DBNavigator4->click(platform::ui::NavButton::Insert);
    // Only the employee number is filled in; the account number has to come from the link.
    dm.Table18.fieldByName(text("Klok")).setAsInteger(8);
    dialog->DBNavigator4->click(platform::ui::NavButton::Post);
    EXPECT_EQ(dm.Table18.recordCount(), 2);
    closeDialog(*dialog);
    // The dialog is gone before the file is read through a separate table, which has no link and
    // so sees the rows of both accounts.
    dialog.reset();
    platform::db::Table rows(open.folder(), text("SKULD1.DB"));
    rows.open();
    // Stays 0 when no row for employee 8 was stored, so a lost row fails the check just as a wrong
    // account does. Number 8 is not among the rows added at the start.
    int forAccount = 0;
    for (rows.first(); !rows.eof(); rows.next())
        if (rows.fieldByName(text("Klok")).asInteger() == 8)
            forAccount = rows.fieldByName(text("Rekening")).asInteger();
    EXPECT_EQ(forAccount, 902);
}

} // namespace
