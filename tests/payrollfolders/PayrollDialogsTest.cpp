/*
 * Drives the dialogs that create and delete payrolls, on their own and from the main window's
 * start screen, against a home folder of template tables. The answers to questions, file choosers
 * and nested forms are queued in ui before the click that needs them, because that click returns
 * only when the dialogs it opened are done. ui.lines() then gives the transcript of what was
 * shown, in order, and ui.clearTranscript() starts a new one between rounds. What a dialog did is
 * mostly read back from the tables and folders on disk, through handles of the test's own.
 */
#include "TemplateHome.h"
#include "support/QtPrint.h"
#include "support/TestSupport.h"

#include "shell/forms/Main.h"
#include "shell/forms/Skep.h"
#include "shell/forms/Uitwis.h"
#include "shell/logic/Login.h"
#include "shell/logic/PayrollFolders.h"
#include "data/logic/TableSet.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/Table.h"
#include "platform/ui/Language.h"
#include "platform/ui/testing/LayoutCheck.h"
#include "platform/ui/testing/TestSeam.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using platform::ui::Answer;
using platform::ui::click;
using platform::ui::ScriptedUi;
using platform::ui::setText;

namespace {

// Gives each test its own home and program folders and a live Formdata, the global that the forms
// share. The helpers only script input; the checks stay in the tests.
class PayrollDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both folders are set before TFormdata is built, so that it starts out with the test's
        // folders and not those of an earlier test.
        platform::core::setHomeFolder(home.path());
        platform::core::setProgramFolder(program.path());
        data = std::make_unique<TFormdata>();
        Formdata = data.get();
    }
    void TearDown() override
    {
        // The global is cleared before the object goes, so it never points at a deleted one.
        Formdata = nullptr;
        data.reset();
    }

    // The log-in dialog's answer: the password typed, then OK.
    void typePassword(const QString &password)
    {
        // Only registers the handler, which runs when a later click opens the form. The password
        // is captured by value because this call has returned by then.
        ui.onForm(QStringLiteral("TPasswordDlg"), [password](QDialog &d) {
            setText(d, QStringLiteral("Wagwoord"), password);
            click(d, QStringLiteral("OKBtn"));
        });
    }

    // Fills the pages and presses OK on page 7.
    void create(TSkepDlg &dlg, const QString &name, const QString &password, const QString &confirmation)
    {
        // Expects the dialog on page 1. DBEdit1 belongs to page 2 but can be filled from here,
        // since the fields are found by name and not by the page on show.
        setText(dlg, QStringLiteral("Edit1"), name);
        setText(dlg, QStringLiteral("DBEdit1"), QStringLiteral("2019/123456/07"));
        dlg.DateEdit1->setDate(QDate(2026, 3, 1));
        dlg.DateEdit2->setDate(QDate(2026, 3, 31));
        // Six steps lead from page 1 to page 7, the one page on which OK is enabled.
        for (int i = 0; i < 6; ++i)
            click(dlg, QStringLiteral("NextBtn"));
        setText(dlg, QStringLiteral("Edit2"), password);
        setText(dlg, QStringLiteral("Edit3"), confirmation);
        setText(dlg, QStringLiteral("Edit4"), QStringLiteral("Jan Smit"));
        click(dlg, QStringLiteral("OKBtn"));
    }

    // Looks for exactly one entry of this name. A failed ASSERT leaves only this helper, and the
    // calling test goes on with nothing selected.
    void selectName(TUitwisDlg &dlg, const QString &name)
    {
        const auto items = dlg.ListBox1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        items.first()->setSelected(true);
    }

    // Members are destroyed in reverse order, so ui, data and saved are gone before the temporary
    // folders are removed.
    fixture::TemplateHome home;
    QTemporaryDir program;
    testsupport::SavedFolders saved;
    std::unique_ptr<TFormdata> data;
    ScriptedUi ui;
    // Counts the calls of ClosePayroll in the tests that set that callback.
    int closes = 0;
};

// The same, for the main window's commands (its close-payroll command moves the current folder).
class PayrollDialogsThroughMainWindow : public PayrollDialogs
{
};

} // namespace

TEST_F(PayrollDialogs, CreateDialogStepsThroughSevenPages)
{
    TSkepDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Skep van 'n nuwe loonstelsel"));
    EXPECT_EQ(dlg.Page(), 1);
    EXPECT_FALSE(dlg.OKBtn->isEnabled());
    EXPECT_FALSE(dlg.BackBtn->isEnabled());
    EXPECT_TRUE(dlg.NextBtn->isEnabled());
    const QStringList tabs{"Loonstelsel", "Maatskappy", "Adres", "Bank", "Logo", "Periodes", "Wagwoord"};
    for (int page = 1; page <= 7; ++page) {
        // The page control holds just the current page, so its caption is always at index 0
        // whatever the page number.
        EXPECT_EQ(dlg.PageControl1->count(), 1);
        EXPECT_EQ(dlg.PageControl1->tabText(0), tabs[page - 1]);
        // No click on page 7, where Next is disabled: seven pages are seen with six clicks.
        if (page < 7)
            click(dlg, QStringLiteral("NextBtn"));
    }
    EXPECT_EQ(dlg.Page(), 7);
    EXPECT_TRUE(dlg.OKBtn->isEnabled());
    EXPECT_FALSE(dlg.NextBtn->isEnabled());
    // Going back from the last page has to disable OK again, not just leave it as it was.
    click(dlg, QStringLiteral("BackBtn"));
    EXPECT_EQ(dlg.Page(), 6);
    EXPECT_FALSE(dlg.OKBtn->isEnabled());
    EXPECT_EQ(dlg.DBComboBox2->count(), 29);
    EXPECT_EQ(dlg.DBComboBox2->itemText(0), QStringLiteral("ABN Amro Bank"));
    EXPECT_EQ(dlg.DBComboBox3->count(), 7);
    // A name of 8 characters such as LONE2005 fills the field to its limit.
    EXPECT_EQ(dlg.Edit1->maxLength(), 8);
    EXPECT_EQ(dlg.Edit2->maxLength(), 10);
    EXPECT_EQ(ui.problems(), QStringList());
}

TEST_F(PayrollDialogs, CreateDialogShowsThePasswordAndItsConfirmationAsStars)
{
    TSkepDlg dlg;
    for (QLineEdit *edit : {dlg.Edit2, dlg.Edit3}) {
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        // The style hint gives the character code of the mask, so it is compared with the code of
        // the star and not with a string.
        EXPECT_EQ(edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit), int('*'));
    }
    EXPECT_EQ(dlg.Edit4->echoMode(), QLineEdit::Normal);
}

TEST_F(PayrollDialogs, CreateDialogMakesThePayrollWithTheTypedDetails)
{
    TSkepDlg dlg;
    dlg.ClosePayroll = [this] { ++closes; };
    create(dlg, QStringLiteral("LONE2005"), QStringLiteral("Geheim7"), QStringLiteral("Geheim7"));
    EXPECT_EQ(ui.lines(), QStringList{QStringLiteral("information: Nuwe stelsel is suksesvol geskep")});
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // A successful creation calls ClosePayroll twice; the test below shows that it isn't called at
    // all when the passwords differ.
    EXPECT_EQ(closes, 2);

    const QString folder = home.filePath(QStringLiteral("LONE2005"));
    // Opened in the new folder, so the checks see what was written there and not what the dialog
    // still holds.
    platform::db::Table firma(folder, QStringLiteral("FIRMA.DB"));
    firma.open();
    firma.first();
    EXPECT_EQ(firma.fieldByName(QStringLiteral("BPerDatum")).asDate(), QDate(2026, 3, 1));
    EXPECT_EQ(firma.fieldByName(QStringLiteral("EPerDatum")).asDate(), QDate(2026, 3, 31));
    EXPECT_EQ(firma.fieldByName(QStringLiteral("MaatskappyNo")).asString(), QStringLiteral("2019/123456/07"));
    platform::db::Table users(folder, QStringLiteral("WAGWOORD.DB"));
    users.open();
    // The user rows are those of the new payroll, while the installation settings are looked up in
    // the program folder.
    const auto user = shell::LoginCheck(program.path()).logIn(&users, QStringLiteral("Geheim7"));
    ASSERT_TRUE(user);
    EXPECT_EQ(user->name, QStringLiteral("Jan Smit"));
    EXPECT_TRUE(dlg.StatusLabel->text().isEmpty());
}

TEST_F(PayrollDialogs, CreateDialogRefusesDifferentPasswordsAndBadNames)
{
    // Compared again at the end: none of the five refusals may leave a folder or file behind in
    // home.
    const QStringList before = home.entries();
    {
        TSkepDlg dlg;
        dlg.ClosePayroll = [this] { ++closes; };
        // The two passwords differ only in the case of one letter, which is enough for a refusal.
        // The dialog stays on page 7 so the user can correct them.
        create(dlg, QStringLiteral("LONE2005"), QStringLiteral("Geheim7"), QStringLiteral("geheim7"));
        EXPECT_EQ(ui.lines(),
                  QStringList{QStringLiteral("error: Wagwoorde is nie dieselfde nie - stel eers reg!")});
        EXPECT_EQ(closes, 0);
        EXPECT_EQ(dlg.Page(), 7);
    }
    {
        // The transcript grows through the whole test; without this the error of the first block
        // would still be in the comparison.
        ui.clearTranscript();
        TSkepDlg dlg;
        // Two empty passwords are equal and so get past the check for a difference; the refusal
        // has to come from the check for an empty one.
        create(dlg, QStringLiteral("LONE2005"), QString(), QString());
        EXPECT_EQ(ui.lines(),
                  QStringList{QStringLiteral("error: Lees eers 'n wagwoord in vir die nuwe stelsel")});
    }
    // One message covers both an invalid and an existing name, so the transcript is the same for
    // all three.
    for (const QString &name : {QStringLiteral("dll"), QStringLiteral("A B"), QStringLiteral("A/B")}) {
        ui.clearTranscript();
        TSkepDlg dlg;
        create(dlg, name, QStringLiteral("x"), QStringLiteral("x"));
        EXPECT_EQ(ui.lines(), QStringList{QStringLiteral(
                                  "error: Die naam van die nuwe stelsel is ongeldig of bestaan reeds")})
            << name.toStdString();
        EXPECT_NE(dlg.result(), QDialog::Accepted);
    }
    EXPECT_EQ(home.entries(), before);
}

TEST_F(PayrollDialogs, CommaInTheNameWarnsAndClearsItAtTheNextKeyRelease)
{
    TSkepDlg dlg;
    dlg.Edit1->setText(QStringLiteral("LONE"));
    // Press and release are sent as separate events, because the warning belongs to the first and
    // the clearing to the second.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","));
    QCoreApplication::sendEvent(dlg.Edit1, &press);
    EXPECT_EQ(ui.lines(), QStringList{QStringLiteral("warning: Gebruik slegs A-Z en 0-9")});
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","));
    QCoreApplication::sendEvent(dlg.Edit1, &release);
    // The whole name goes, LONE included, and not just the comma.
    EXPECT_TRUE(dlg.Edit1->text().isEmpty());
}

TEST_F(PayrollDialogs, DeleteAsksAndLogsInAgainstThatPayroll)
{
    // Made directly, without the create dialog, and before the delete dialog is built, so that its
    // list has the name.
    ASSERT_TRUE(shell::createPayroll(home.path(),
                                     {.name = QStringLiteral("LONE2005"),
                                      .password = QStringLiteral("Geheim7"),
                                      .userName = QStringLiteral("Jan"),
                                      .begin = QDate(2026, 3, 1),
                                      .end = QDate(2026, 3, 31)},
                                     {}, false));
    const QString folder = home.filePath(QStringLiteral("LONE2005"));
    // These two sub-folders are among those a delete accepts and removes with the payroll; the
    // next test has one that it doesn't accept.
    testsupport::writeFile(folder + QStringLiteral("/PDFPayslips/Slip.pdf"), "%PDF");
    testsupport::writeFile(folder + QStringLiteral("/PDFKlokDetail/Klok.pdf"), "%PDF");

    TUitwisDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Select the company to delete"));
    EXPECT_FALSE(dlg.DeleteBtn->isEnabled());
    selectName(dlg, QStringLiteral("LONE2005"));
    EXPECT_TRUE(dlg.DeleteBtn->isEnabled());

    // Answering No ends the round before any log-in: the transcript below has no password form
    // between the two questions.
    ui.answer(Answer::No);
    click(dlg, QStringLiteral("DeleteBtn"));
    typePassword(QStringLiteral("geheim7")); // refused; the dialog is then cancelled
    ui.answer(Answer::Yes);
    click(dlg, QStringLiteral("DeleteBtn"));
    // Neither the No nor the failed log-in may have touched the folder.
    EXPECT_TRUE(QFileInfo::exists(folder));
    EXPECT_EQ(ui.lines(), (QStringList{QStringLiteral("warning: Delete 'LONE2005' permanently? -> No"),
                                       QStringLiteral("warning: Delete 'LONE2005' permanently? -> Yes"),
                                       QStringLiteral("form TPasswordDlg -> rejected"),
                                       QStringLiteral("error: Ongeldige wagwoord")}));

    ui.clearTranscript();
    // The same dialog goes on after the failed tries with the selection still in place, so no name
    // is picked again.
    typePassword(QStringLiteral("Geheim7"));
    ui.answer(Answer::Yes);
    click(dlg, QStringLiteral("DeleteBtn"));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(ui.lines(), (QStringList{QStringLiteral("warning: Delete 'LONE2005' permanently? -> Yes"),
                                       QStringLiteral("form TPasswordDlg -> accepted"),
                                       QStringLiteral("information: 'LONE2005' was successfully deleted")}));
    // The log-in served only to permit the delete; the access level must be back at the default
    // afterwards and not stay at that of the payroll's user.
    EXPECT_EQ(data::shellState.AccessLevel, data::DefaultUserLevel);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(ui.problems(), QStringList());
}

TEST_F(PayrollDialogs, DeleteStopsAtAnExtraSubFolderAndDeletesNothing)
{
    ASSERT_TRUE(shell::createPayroll(home.path(),
                                     {.name = QStringLiteral("LONE2005"),
                                      .password = QStringLiteral("pw"),
                                      .userName = QStringLiteral("Jan"),
                                      .begin = QDate(2026, 3, 1),
                                      .end = QDate(2026, 3, 31)},
                                     {}, false));
    const QString folder = home.filePath(QStringLiteral("LONE2005"));
    // A sub-folder that a payroll doesn't normally have stops the delete, even after the right
    // password.
    testsupport::writeFile(folder + QStringLiteral("/Extra/Note.txt"), "x");
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    TUitwisDlg dlg;
    selectName(dlg, QStringLiteral("LONE2005"));
    typePassword(QStringLiteral("pw"));
    ui.answer(Answer::Yes);
    click(dlg, QStringLiteral("DeleteBtn"));
    // The third line, after the question and the log-in. value() gives an empty string when the
    // transcript is shorter, so the test fails on the comparison instead of reading past the end.
    EXPECT_EQ(ui.lines().value(2), QStringLiteral("error: Daar was 'n fout met die uitwis van '") +
                                       QDir(folder).filePath(QStringLiteral("Extra")) + QStringLiteral("'"));
    // The list is unchanged down to the last file, so the sub-folders have to be checked before
    // the first removal.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_NE(dlg.result(), QDialog::Accepted);
}

TEST_F(PayrollDialogs, OpgGoesWithoutALogIn)
{
    // A folder with a year folder inside, which goes along with it. No password is scripted, and
    // the transcript shows that no log-in form was opened.
    testsupport::writeFile(home.filePath(QStringLiteral("opg/2026/IRP5.txt")), "x");
    TUitwisDlg dlg;
    selectName(dlg, QStringLiteral("opg"));
    ui.answer(Answer::Yes);
    click(dlg, QStringLiteral("DeleteBtn"));
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("opg"))));
    EXPECT_EQ(ui.lines(), (QStringList{QStringLiteral("warning: Delete 'opg' permanently? -> Yes"),
                                       QStringLiteral("information: 'opg' was successfully deleted")}));
}

TEST_F(PayrollDialogs, CreateDialogInEnglishReplacesThePageOneTextsAndButtons)
{
    platform::ui::setEnglish(true); // the scripted interface restores the language afterwards
    TSkepDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Create a new company"));
    EXPECT_EQ(dlg.Label1->text(), QStringLiteral("Name of new company"));
    EXPECT_EQ(dlg.Label2->text(), QStringLiteral("Example of a company name:  WAGE2019"));
    EXPECT_EQ(dlg.OKBtn->text(), QStringLiteral("OK"));
    EXPECT_EQ(dlg.CancelBtn->text(), QStringLiteral("Cancel"));
    // Next and the page captions stay in Afrikaans in the English dialog; the title, the page one
    // labels, OK and Cancel change.
    EXPECT_EQ(dlg.NextBtn->text(), QStringLiteral("Volgende"));
    EXPECT_EQ(dlg.PageControl1->tabText(0), QStringLiteral("Loonstelsel"));
}

TEST_F(PayrollDialogs, LogoIsLoadedAndClearedOnTheTemplateRecord)
{
    const QString bmp = home.filePath(QStringLiteral("Logo.bmp"));
    // No valid picture on purpose: the bytes are stored as they are read, so the comparison is on
    // the exact content.
    testsupport::writeFile(bmp, "BM-not-really-a-picture");
    // Opens the table anew at each call and so sees only what the dialog has already posted to the
    // file in home.
    auto templateLogo = [&] {
        platform::db::Table firma(home.path(), QStringLiteral("FIRMA.DB"));
        firma.open();
        firma.first();
        return firma.fieldByName(QStringLiteral("FirmaLogo")).asBytes();
    };
    TSkepDlg dlg;
    // Four steps from page 1 to page 5, the one with the logo.
    for (int i = 0; i < 4; ++i)
        click(dlg, QStringLiteral("NextBtn"));
    ui.choosePath(bmp);
    click(dlg, QStringLiteral("BrowseFoto"));
    EXPECT_EQ(templateLogo(), QByteArray("BM-not-really-a-picture"));
    // Clearing asks first: No must leave the stored logo as it is, and only Yes empties the field.
    ui.answer(Answer::No);
    click(dlg, QStringLiteral("ClearFoto"));
    EXPECT_EQ(templateLogo(), QByteArray("BM-not-really-a-picture"));
    ui.answer(Answer::Yes);
    click(dlg, QStringLiteral("ClearFoto"));
    EXPECT_TRUE(templateLogo().isEmpty());
    EXPECT_EQ(ui.lines().value(0), QStringLiteral("open file Kies Firma Logo... -> ") + bmp);
    EXPECT_EQ(ui.problems(), QStringList());
}

TEST_F(PayrollDialogs, CancelDiscardsWhatWasNotPosted)
{
    TSkepDlg dlg;
    // The dialog edits FIRMA.DB in the home folder, the template record itself, so a value posted
    // in spite of Cancel would stay there.
    setText(dlg, QStringLiteral("DBEdit1"), QStringLiteral("1999/000001/07"));
    click(dlg, QStringLiteral("CancelBtn"));
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    platform::db::Table firma(home.path(), QStringLiteral("FIRMA.DB"));
    firma.open();
    firma.first();
    EXPECT_NE(firma.fieldByName(QStringLiteral("MaatskappyNo")).asString(), QStringLiteral("1999/000001/07"));
}

TEST_F(PayrollDialogs, WarningPanelBlinksBetweenRedOnWhiteAndWhiteOnRed)
{
    TUitwisDlg dlg;
    EXPECT_EQ(dlg.Panel1->text(), QStringLiteral("WAARSKUWING"));
    EXPECT_EQ(dlg.Timer1->interval(), 400);
    const QColor text = dlg.Panel1->palette().color(QPalette::WindowText);
    const QColor back = dlg.Panel1->palette().color(QPalette::Window);
    // Without this, equal colours would let the swap below pass with nothing changed.
    EXPECT_NE(text, back);
    // Called directly, so the test needn't wait 400 ms for the timer. One call swaps the two
    // colours: the text takes the old background and the background the old text colour.
    dlg.Timer1Timer();
    EXPECT_EQ(dlg.Panel1->palette().color(QPalette::WindowText), back);
    EXPECT_EQ(dlg.Panel1->palette().color(QPalette::Window), text);
}

TEST_F(PayrollDialogsThroughMainWindow, StartScreenButtonsOpenBothDialogs)
{
    TMainForm main({QStringLiteral("korvel")});
    // Must be in place before the click, which runs the dialog to its end. The form name
    // guarantees the type for the cast.
    ui.onForm(QStringLiteral("TSkepDlg"), [this](QDialog &d) {
        create(static_cast<TSkepDlg &>(d), QStringLiteral("WAGE2019"), QStringLiteral("pw1"),
               QStringLiteral("pw1"));
    });
    main.BitBtn2->click();
    EXPECT_TRUE(QFileInfo(home.filePath(QStringLiteral("WAGE2019"))).isDir());
    // After the creation the current folder is the home folder, not the new payroll's.
    EXPECT_EQ(QDir::currentPath(), QDir(home.path()).absolutePath());

    // No handler is registered for this form, so the scripted interface ends it as rejected, which
    // is enough to show that the button opens it.
    main.BitBtn4->click();
    EXPECT_EQ(ui.lines(), (QStringList{QStringLiteral("form TSkepDlg -> accepted"),
                                       QStringLiteral("information: Nuwe stelsel is suksesvol geskep"),
                                       QStringLiteral("form TUitwisDlg -> rejected")}));
}

TEST_F(PayrollDialogs, CopyFailureSaysTheNewCompanyWasRemoved)
{
    // Without this template table the copying fails part of the way. The name is looked up without
    // regard to case because the file on disk may be spelt differently.
    ASSERT_TRUE(QFile::remove(platform::core::findEntryNoCase(home.path(), QStringLiteral("SKULD1.DB"))));
    // Taken after the removal, so that the comparison at the end fails only for remains of the new
    // payroll.
    const QStringList before = home.entries();
    TSkepDlg dlg;
    create(dlg, QStringLiteral("LONE2005"), QStringLiteral("pw"), QStringLiteral("pw"));
    // Stops here if there is no line, since first() below needs one.
    ASSERT_EQ(ui.lines().size(), 1);
    EXPECT_TRUE(ui.lines().first().startsWith(QStringLiteral("error: ")));
    EXPECT_TRUE(ui.lines().first().contains(QStringLiteral("SKULD1")));
    EXPECT_TRUE(ui.lines().first().endsWith(QStringLiteral("Die onvoltooide nuwe stelsel is verwyder.")));
    EXPECT_EQ(home.entries(), before);
    EXPECT_NE(dlg.result(), QDialog::Accepted);
}

TEST_F(PayrollDialogs, CreateDialogPagesAreWholeInBothLanguages)
{
    // Page 6 had its pay-frequency list under the caption of the first date.
    for (const bool english : {false, true}) {
        platform::ui::setEnglish(english);
        TSkepDlg dlg;
        // The dialog has to be shown: isVisible() is false for a child of a hidden window.
        dlg.show();
        const QSize size = dlg.size();
        for (int page = 1; page <= 7; ++page) {
            EXPECT_EQ(platform::ui::checkLayout(dlg).lines(), QStringList())
                << page << (english ? " English" : "");
            EXPECT_EQ(dlg.size(), size) << page; // the dialog keeps its size from page to page
            if (page == 6) {
                EXPECT_TRUE(dlg.DBComboBox3->isVisible());
            }
            // Calls the slot itself instead of clicking. It also runs once on page 7, after the
            // checks of that page.
            dlg.NextBtnClick();
        }
    }
}

TEST_F(PayrollDialogs, CreateDialogShowsAndReadsDatesInTheShortDateFormat)
{
    // The settings hold for the whole process, so they are kept here and put back once the dialog
    // is gone.
    const platform::core::RegionalSettings before = platform::core::RegionalSettings::current();
    platform::core::RegionalSettings dayFirst;
    dayFirst.shortDateFormat = QStringLiteral("dd/MM/yyyy");
    platform::core::RegionalSettings::setCurrent(dayFirst);
    {
        TSkepDlg dlg;
        EXPECT_EQ(dlg.DateEdit1->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        // Writes into the edit's inner line and has it interpreted, so the date passes through the
        // text format as if typed; setDate would skip that.
        const auto type = [](QDateEdit *edit, const QString &text) {
            edit->findChild<QLineEdit *>()->setText(text);
            edit->interpretText();
        };
        // The day and month can be mistaken for each other here: the stored date must be 1 April,
        // not 4 January. The end date, 30/04, has no month-first reading at all.
        type(dlg.DateEdit1, QStringLiteral("01/04/2026"));
        type(dlg.DateEdit2, QStringLiteral("30/04/2026"));
        // The pages are filled by hand because create() would set its own dates over the typed
        // ones. Edit4 stays empty, and the payroll is made all the same.
        setText(dlg, QStringLiteral("Edit1"), QStringLiteral("LONE2006"));
        for (int i = 0; i < 6; ++i)
            click(dlg, QStringLiteral("NextBtn"));
        setText(dlg, QStringLiteral("Edit2"), QStringLiteral("pw"));
        setText(dlg, QStringLiteral("Edit3"), QStringLiteral("pw"));
        click(dlg, QStringLiteral("OKBtn"));
    }
    platform::core::RegionalSettings::setCurrent(before);
    // The typed dates are checked in the periods table; the earlier test found its dates in the
    // company record.
    platform::db::Table periods(home.filePath(QStringLiteral("LONE2006")), QStringLiteral("PERIODES.DB"));
    periods.open();
    periods.first();
    EXPECT_EQ(periods.fieldByName(QStringLiteral("Begindatum")).asDate(), QDate(2026, 4, 1));
    EXPECT_EQ(periods.fieldByName(QStringLiteral("Einddatum")).asDate(), QDate(2026, 4, 30));
}

TEST_F(PayrollDialogs, AfterARefusedNameThePagesKeepWhatWasTypedAndTakeCorrections)
{
    // ClosePayroll isn't set here, and the creation at the end still succeeds without it.
    TSkepDlg dlg;
    create(dlg, QStringLiteral("dll"), QStringLiteral("pw"), QStringLiteral("pw"));
    ASSERT_EQ(ui.lines(), QStringList{QStringLiteral(
                              "error: Die naam van die nuwe stelsel is ongeldig of bestaan reeds")});
    auto *number = dlg.findChild<platform::ui::DbEdit *>(QStringLiteral("DBEdit1"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text(), QStringLiteral("2019/123456/07"));
    // A refused attempt must not leave the fields locked, or no correction could be typed.
    EXPECT_FALSE(number->isReadOnly());

    // Corrected on page 2 and renamed on page 1, the second OK makes the payroll with both.
    for (int i = 0; i < 5; ++i)
        click(dlg, QStringLiteral("BackBtn"));
    setText(dlg, QStringLiteral("DBEdit1"), QStringLiteral("2020/654321/07"));
    click(dlg, QStringLiteral("BackBtn"));
    setText(dlg, QStringLiteral("Edit1"), QStringLiteral("LONE2006"));
    // Five steps back led to page 2 and one more to page 1, so six lead to page 7 again. The
    // passwords aren't typed again: the fields still hold those of the first attempt.
    for (int i = 0; i < 6; ++i)
        click(dlg, QStringLiteral("NextBtn"));
    click(dlg, QStringLiteral("OKBtn"));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    platform::db::Table firma(home.filePath(QStringLiteral("LONE2006")), QStringLiteral("FIRMA.DB"));
    firma.open();
    firma.first();
    EXPECT_EQ(firma.fieldByName(QStringLiteral("MaatskappyNo")).asString(), QStringLiteral("2020/654321/07"));
    EXPECT_EQ(ui.problems(), QStringList());
}

TEST_F(PayrollDialogsThroughMainWindow, CreateDialogTakesTheFirstKeysInItsNameAndStaysCentredOnTheMainWindow)
{
    TMainForm main({QStringLiteral("korvel")});
    main.show();
    QString typed;
    // Filled by the handler and checked after the dialog has closed. Capturing by reference works
    // because the click below returns only after the handler has run.
    QList<int> offCentre;
    ui.onForm(QStringLiteral("TSkepDlg"), [&](QDialog &d) {
        auto &dlg = static_cast<TSkepDlg &>(d);
        // The distance is the sum of the horizontal and vertical offsets. One pixel is allowed at
        // the end because centres are rounded to whole pixels.
        const auto centred = [&] {
            return (d.frameGeometry().center() - main.frameGeometry().center()).manhattanLength();
        };
        offCentre << centred();
        QWidget *focused = d.focusWidget(); // the tab bar took the first keys
        EXPECT_EQ(focused, dlg.Edit1);
        // The expectation above doesn't stop the handler, so a missing focus widget is skipped
        // here.
        if (focused)
            QTest::keyClicks(focused, QStringLiteral("dll"));
        typed = dlg.Edit1->text();
        for (int i = 0; i < 6; ++i)
            click(d, QStringLiteral("NextBtn"));
        setText(d, QStringLiteral("Edit2"), QStringLiteral("pw"));
        setText(d, QStringLiteral("Edit3"), QStringLiteral("pw"));
        click(d,
              QStringLiteral("OKBtn")); // refused, after the main window has gone to the start screen's size
        offCentre << centred();
    });
    main.BitBtn2->click();
    EXPECT_EQ(typed, QStringLiteral("dll"));
    EXPECT_EQ(main.height(), 405);
    // Two measurements, before and after the refusal; without this check the loop would pass on an
    // empty list if the handler never ran.
    EXPECT_EQ(offCentre.size(), 2);
    for (int distance : offCentre)
        EXPECT_LE(distance, 1);
}

TEST_F(PayrollDialogsThroughMainWindow, TheStartScreenShowsNoUserAfterTheDeleteDialogsLogIn)
{
    ASSERT_TRUE(shell::createPayroll(home.path(),
                                     {.name = QStringLiteral("LONE2005"),
                                      .password = QStringLiteral("Geheim7"),
                                      .userName = QStringLiteral("Jan"),
                                      .begin = QDate(2026, 3, 1),
                                      .end = QDate(2026, 3, 31)},
                                     {}, false));
    TMainForm main({QStringLiteral("korvel")});
    // The global is set so that forms can reach this main window, and cleared below before the
    // window goes out of scope.
    MainForm = &main;
    typePassword(QStringLiteral("Geheim7"));
    ui.answer(Answer::Yes);
    // Runs inside the click on BitBtn4. Its own click on Delete then uses up the Yes and the
    // password queued above, while this form is still open.
    ui.onForm(QStringLiteral("TUitwisDlg"), [this](QDialog &d) {
        selectName(static_cast<TUitwisDlg &>(d), QStringLiteral("LONE2005"));
        click(d, QStringLiteral("DeleteBtn"));
    });
    main.BitBtn4->click();
    MainForm = nullptr;
    // The folder is gone, so the log-in did take place; the empty user name and status panel below
    // therefore show that it left nothing on the start screen.
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("LONE2005"))));
    EXPECT_EQ(main.Gebruiker(), QString());
    EXPECT_EQ(main.StatusPanel[1]->text(), QString());
    EXPECT_EQ(ui.problems(), QStringList());
}
