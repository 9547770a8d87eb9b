/*
 * Drives the log-in, users and payroll-opening dialogs through their own widgets and checks the
 * tables, files, main window and shared access level they leave. A test writes its users,
 * registers handlers with ScriptedUi for the dialogs it expects, and then clicks a button of the
 * main window or runs a dialog modally; the handlers act while the dialog is open. They must be
 * registered before that click, which returns when the modal work is over. ScriptedUi also records
 * forms and messages in order, and most flow checks compare that record.
 */
#include "LoginFixture.h"

#include "shell/forms/Main.h"
#include "shell/forms/OpenBoxdir.h"
#include "shell/forms/Password.h"
#include "shell/forms/Wagw.h"
#include "shell/logic/OpenPayroll.h"
#include "data/logic/Unitdata.h"

#include "platform/archive/Archive.h"
#include "platform/db/Database.h"
#include "platform/db/WideChange.h"
#include "platform/ui/testing/TestSeam.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

using namespace loginfixture;
using namespace platform::ui;
using platform::core::joinPath;

namespace {

// A home folder with its payroll, a data module and a main window, as a run has them.
class FormsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data = std::make_unique<TFormdata>();
        Formdata = data.get();
        // The payroll folder is set before the main window is made, so the window never meets a
        // data module without one.
        Formdata->setPayrollFolder(h.payroll);
        main = std::make_unique<TMainForm>(QStringList{QStringLiteral("korvel")});
        MainForm = main.get();
        main->BitBtn3->setEnabled(true); // as the start-up sequence leaves it
    }
    void TearDown() override
    {
        // Each global pointer is cleared before its object is destroyed, and the window goes
        // before the data module, the reverse of SetUp.
        MainForm = nullptr;
        main.reset();
        Formdata = nullptr;
        data.reset();
        // The hook is static, while tests give it lambdas that refer to their local variables.
        // Left in place it would be called with variables that no longer exist.
        TOpenBoxdir::showBirthdays = nullptr;
    }

    // Gives the window and the current folder the look of an open payroll without a backup, a
    // log-in or a company check. It leaves AccessLevel alone, so a test that depends on the level
    // sets it itself.
    void pretendOpen()
    {
        QDir::setCurrent(h.payroll);
        main->MainPanel->hide();
        main->ButtonPanel->show();
        main->SetStelsel(QStringLiteral("Payroll"));
        main->SetGebruiker(QStringLiteral("Anna"));
    }

    // The password is captured by value, because the handler runs later, when the argument passed
    // here is gone.
    static auto typePassword(const QString &password)
    {
        return [password](QDialog &d) {
            setText(d, QStringLiteral("Wagwoord"), password);
            click(d, QStringLiteral("OKBtn"));
        };
    }

    // First member, so the folders are made before the data module and the window and outlive
    // them.
    Home h;
    std::unique_ptr<TFormdata> data;
    std::unique_ptr<TMainForm> main;
};

// Reads the display text, which is what the user sees, so a masked cell comes back as its stars
// and not as the stored value.
QStringList gridColumn(DbGrid &grid, int column)
{
    QAbstractItemModel *model = grid.model();
    QStringList cells;
    for (int r = 0; r < model->rowCount(); ++r)
        cells << model->data(model->index(r, column), Qt::DisplayRole).toString();
    return cells;
}

// Makes the cell current and sets it through the model, without opening an editor widget. The
// change stays pending until the test clicks nbPost or nbCancel.
void typeInto(DbGrid &grid, int row, int column, const QString &text)
{
    grid.setCurrentIndex(grid.model()->index(row, column));
    grid.model()->setData(grid.model()->index(row, column), text, Qt::EditRole);
}

} // namespace

TEST_F(FormsTest, LogInRefusesAWrongPasswordAndStaysOpenThenAdmits)
{
    setUsers(h.payroll, {{"Anna", "geheim", 3}});
    ScriptedUi ui;
    // Starts below Anna's level 3, so both the refusal (still 1) and the admission (3) can be told
    // apart.
    data::shellState.AccessLevel = 1;
    // Both variables start with a value the test does not expect, so a handler that never ran
    // makes it fail.
    int tag = -1;
    bool hintShown = true;
    ui.onForm(QStringLiteral("TPasswordDlg"), [&](QDialog &d) {
        auto &dlg = static_cast<TPasswordDlg &>(d);
        hintShown = dlg.Label2->isVisible();
        // Differs from the right password in one capital, so the comparison must respect case.
        setText(d, QStringLiteral("Wagwoord"), QStringLiteral("Geheim"));
        click(d, QStringLiteral("OKBtn"));
        EXPECT_TRUE(d.isVisible());
        // Tag tells the outcome: 2 after a refused password, 1 once the user is admitted.
        EXPECT_EQ(dlg.Tag, 2);
        EXPECT_EQ(dlg.Wagwoord->text(), QString());
        EXPECT_EQ(data::shellState.AccessLevel, 1);
        setText(d, QStringLiteral("Wagwoord"), QStringLiteral("geheim"));
        click(d, QStringLiteral("OKBtn"));
    });
    {
        // The block ends the dialog's life before the next check: the users table is open as long
        // as the dialog exists and closed once it is destroyed.
        TPasswordDlg dlg;
        EXPECT_EQ(showModal(dlg), int(QDialog::Accepted));
        tag = dlg.Tag;
        EXPECT_TRUE(Formdata->Tablewagwd.active());
    }
    EXPECT_FALSE(Formdata->Tablewagwd.active());
    EXPECT_EQ(tag, 1);
    EXPECT_FALSE(hintShown);
    EXPECT_EQ(data::shellState.AccessLevel, 3);
    EXPECT_EQ(main->Gebruiker(), QStringLiteral("Anna"));
    // The line of the form comes before the error raised while it was open: a form takes its place
    // in the record when it opens, and its result is filled in later.
    EXPECT_EQ(ui.lines(), (QStringList{"form TPasswordDlg -> accepted", "error: Ongeldige wagwoord"}));
}

TEST_F(FormsTest, PasswordFieldsShowHashesInTheLogInAndStarsInTheUsersGrid)
{
    setUsers(h.payroll, {{"Anna", "geheim", 5}});
    {
        TPasswordDlg dlg;
        setText(dlg, QStringLiteral("Wagwoord"), QStringLiteral("geheim"));
        EXPECT_EQ(dlg.Wagwoord->echoMode(), QLineEdit::Password);
        // One sign for each of the six letters typed. The echo mode alone would not tell which
        // sign is drawn, so the displayed text is compared as well.
        EXPECT_EQ(dlg.Wagwoord->displayText(), QStringLiteral("######"));
        EXPECT_EQ(dlg.Wagwoord->maxLength(), 10);
    }
    TFormwagw form;
    const QModelIndex cell = form.DBGrid1->model()->index(0, 1);
    // The delegate is asked for the editor directly, since the form is not shown and no user
    // starts an edit. Column 1 holds the passwords.
    QWidget *editor =
        form.DBGrid1->itemDelegateForColumn(1)->createEditor(form.DBGrid1->viewport(), {}, cell);
    auto *edit = qobject_cast<QLineEdit *>(editor);
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("nuut"));
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit->displayText(), QStringLiteral("****"));
    EXPECT_EQ(edit->maxLength(), 10);
    // Made outside the view's own editing, so the view does not dispose of it.
    delete editor;
}

TEST_F(FormsTest, EmptyUsersTableAdmitsOnlyTheTechnician)
{
    setUsers(h.payroll, {});
    ScriptedUi ui;
    ui.onForm(QStringLiteral("TPasswordDlg"), [](QDialog &d) {
        // A refused password leaves the dialog open, so one handler can make three attempts. With
        // no user rows the default password and an empty one fail, which gives the two errors
        // counted below, and the third attempt is admitted at level 5.
        for (const char *typed : {"Kyv", "", "tumbru"}) {
            setText(d, QStringLiteral("Wagwoord"), QString::fromLatin1(typed));
            click(d, QStringLiteral("OKBtn"));
        }
    });
    TPasswordDlg dlg;
    showModal(dlg);
    EXPECT_EQ(dlg.Tag, 1);
    EXPECT_EQ(data::shellState.AccessLevel, 5);
    EXPECT_EQ(main->Gebruiker(), QStringLiteral("Korvel Lone Technician"));
    EXPECT_EQ(ui.lines().count(QStringLiteral("error: Ongeldige wagwoord")), 2);
}

TEST_F(FormsTest, UsersDialogMasksPasswordsAndRefusesOneAlreadyInUse)
{
    // One user of each kind: a hashed password, one stored in clear, and none. The order matters,
    // as row 2 is Nuwe throughout the test.
    setUsers(h.payroll, {{"Anna", "geheim", 5}, {"Piet", "Oud123", 1, true}, {"Nuwe", "", 2}});
    ScriptedUi ui;
    TFormwagw form;
    EXPECT_EQ(gridColumn(*form.DBGrid1, 0), (QStringList{"Anna", "Piet", "Nuwe"}));
    // Always ten stars, even for Nuwe without a password, so a cell gives away neither the length
    // nor whether there is one.
    EXPECT_EQ(gridColumn(*form.DBGrid1, 1), (QStringList{"**********", "**********", "**********"}));
    for (const QString &cell : gridColumn(*form.DBGrid1, 1))
        EXPECT_FALSE(cell.contains(QStringLiteral("Oud")) || cell.contains(QStringLiteral("pbkdf2")));

    // Nuwe is given Anna's password: refused, nothing stored.
    typeInto(*form.DBGrid1, 2, 1, QStringLiteral("geheim"));
    // The mask is back before anything is posted, so the typed text does not stay readable in the
    // grid.
    EXPECT_EQ(gridColumn(*form.DBGrid1, 1)[2], QStringLiteral("**********"));
    click(form, QStringLiteral("nbPost"));
    EXPECT_EQ(ui.lines(),
              QStringList{"error: This password is already used by another user - choose another password"});
    // The refused value is still pending in the row. Cancelling drops it before the next password
    // is typed.
    click(form, QStringLiteral("nbCancel"));
    EXPECT_EQ(usersOf(h.payroll)[2].hash, QString());

    // A password of its own is stored protected.
    typeInto(*form.DBGrid1, 2, 1, QStringLiteral("eie1"));
    click(form, QStringLiteral("nbPost"));
    const Row nuwe = usersOf(h.payroll)[2];
    // The new password may appear in the hash field alone.
    EXPECT_EQ(nuwe.clear, QString());
    EXPECT_TRUE(platform::secret::checkPassword(QStringLiteral("eie1"), nuwe.hash));
    EXPECT_EQ(gridColumn(*form.DBGrid1, 1)[2], QStringLiteral("**********"));

    // The look-up box lists the five levels and sets the current user's.
    QComboBox &levels = *form.DBLookupComboBox1;
    ASSERT_EQ(levels.count(), 5);
    // Matched on the start, because an entry holds the number followed by the name of the level.
    const int four = levels.findText(QStringLiteral("4"), Qt::MatchStartsWith);
    ASSERT_GE(four, 0);
    levels.setCurrentIndex(four);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so the
    // signal is sent by hand.
    emit levels.activated(four);
    // Choosing a level changes the current row but does not store it; the post does.
    click(form, QStringLiteral("nbPost"));
    EXPECT_EQ(usersOf(h.payroll)[2].level, 4);
    // The box shows the level with its name.
    EXPECT_EQ(form.DBLookupComboBox1->boxText(), QStringLiteral("4  Personeelbestuurder"));
}

TEST_F(FormsTest, UsersDialogHelpNamesTheInstallationsInitialPassword)
{
    // Written before the form is made, so the setting is there whenever the form reads it. Home is
    // the program folder too.
    testsupport::writeFile(joinPath(h.home, QStringLiteral("KorvelLone.ini")),
                           "[Wagwoord]\r\nAanvangswagwoord=Begin1\r\n");
    setUsers(h.payroll, {{"Anna", "geheim", 5}});
    ScriptedUi ui;
    TFormwagw form;
    form.show();
    // BitBtn2 swaps the two: the help starts hidden, and showing it hides the grid.
    EXPECT_TRUE(form.Memo1->isHidden());
    click(form, QStringLiteral("BitBtn2"));
    EXPECT_FALSE(form.Memo1->isHidden());
    EXPECT_TRUE(form.DBGrid1->isHidden());
    const QString help = form.Memo1->toPlainText();
    EXPECT_TRUE(
        help.contains(QStringLiteral("'n nuwe een, Begin1 met die gebruikersnaam Gebruiker5 en vlak 5")))
        << help.toStdString();
    // With an initial password of the installation's own, the help may not mention the default
    // one.
    EXPECT_FALSE(help.contains(QStringLiteral("Kyv")));
}

TEST_F(FormsTest, LeavingUsersDialogWithoutALevel5UserCreatesGebruiker5ThenAsksLogIn)
{
    // Anna is the one user with level 5, so deleting her leaves Piet at level 1 and nobody who may
    // manage users.
    setUsers(h.payroll, {{"Anna", "geheim", 5}, {"Piet", "abc", 1}});
    pretendOpen();
    ScriptedUi ui;
    ui.answer(Answer::Yes);
    bool hintShown = false;
    ui.onForm(QStringLiteral("TPasswordDlg"), [&](QDialog &d) {
        // The hint is shown here, where the default user has just been made. In the first log-in
        // test, with Anna as the user, it stays hidden.
        hintShown = static_cast<TPasswordDlg &>(d).Label2->isVisible();
        setText(d, QStringLiteral("Wagwoord"), QStringLiteral("Kyv"));
        click(d, QStringLiteral("OKBtn"));
    });
    ui.onForm(QStringLiteral("TFormwagw"), [](QDialog &d) {
        // nbDelete removes the current record, so the cursor is put on Anna first.
        Formdata->Tablewagwd.first();
        click(d, QStringLiteral("nbDelete"));
        click(d, QStringLiteral("BitBtn1"));
    });
    // The password dialog is opened from within this call, on leaving the users dialog, so the
    // whole exchange is over when it returns.
    runModal<TFormwagw>();
    const QList<Row> rows = usersOf(h.payroll);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].name, QStringLiteral("Piet"));
    // The new user is appended after Piet, with the level that was missing.
    EXPECT_EQ(rows[1].name, QStringLiteral("Gebruiker5"));
    EXPECT_EQ(rows[1].level, 5);
    EXPECT_TRUE(hintShown);
    EXPECT_EQ(data::shellState.AccessLevel, 5);
    EXPECT_EQ(main->Gebruiker(), QStringLiteral("Gebruiker5"));
    // A successful log-in keeps the payroll open; the next test shows that a cancelled one closes
    // it.
    EXPECT_EQ(main->Stelsel(), QStringLiteral("Payroll"));
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(FormsTest, CancellingTheLogInOfTheUsersDialogClosesThePayroll)
{
    setUsers(h.payroll, {{"Anna", "geheim", 5}});
    pretendOpen();
    // Set by hand because pretendOpen() skips the log-in. The last checks need a level that could
    // have been changed.
    data::shellState.AccessLevel = 5;
    ScriptedUi ui;
    ui.onForm(QStringLiteral("TPasswordDlg"), [](QDialog &d) { click(d, QStringLiteral("CancelBtn")); });
    ui.onForm(QStringLiteral("TFormwagw"), [](QDialog &d) { click(d, QStringLiteral("BitBtn1")); });
    runModal<TFormwagw>();
    EXPECT_EQ(main->Stelsel(), QString());
    // isHidden() and not isVisible(): the main window is not shown in this test, so isVisible()
    // would be false for the panel in either state.
    EXPECT_TRUE(main->ButtonPanel->isHidden());
    // Canonical paths, because the temporary folder may be reached through a symbolic link and the
    // two spellings would then differ.
    EXPECT_EQ(QDir(QDir::currentPath()).canonicalPath(), QDir(h.home).canonicalPath());
    EXPECT_EQ(data::shellState.AccessLevel, 5); // a cancelled log-in changes nothing
    EXPECT_FALSE(Formdata->Tablewagwd.active());
}

TEST_F(FormsTest, EscapeInTheUsersDialogStillRecreatesTheLevel5UserAndAsksLogIn)
{
    setUsers(h.payroll, {{"Anna", "geheim", 5}, {"Piet", "abc", 1}});
    pretendOpen();
    ScriptedUi ui;
    ui.answer(Answer::Yes);
    // Counted, because leaving by Escape must ask for the log-in exactly once, just as the button
    // does.
    int logIns = 0;
    ui.onForm(QStringLiteral("TPasswordDlg"), [&](QDialog &d) {
        ++logIns;
        click(d, QStringLiteral("CancelBtn"));
    });
    ui.onForm(QStringLiteral("TFormwagw"), [](QDialog &d) {
        Formdata->Tablewagwd.first();
        click(d, QStringLiteral("nbDelete"));
        // The key goes straight to the dialog, so the test does not depend on which widget has the
        // focus. sendEvent() returns after delivery, so the event can live on the stack.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&d, &escape);
    });
    runModal<TFormwagw>();
    const QList<Row> rows = usersOf(h.payroll);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].name, QStringLiteral("Gebruiker5"));
    EXPECT_EQ(rows[1].level, 5);
    EXPECT_EQ(logIns, 1);
    EXPECT_EQ(main->Stelsel(), QString()); // the cancelled log-in closed the payroll
}

TEST_F(FormsTest, OpeningAPayrollBacksUpLogsInAndLeavesOneCompanyRecord)
{
    setUsers(h.payroll, {{"Anna", "geheim", 3}});
    {
        platform::db::Table firma(h.payroll, QStringLiteral("FIRMA.DB"));
        firma.open();
        while (!firma.isEmpty()) {
            firma.first();
            firma.deleteRecord();
        }
        // Three company rows, of which the first must win: its name is in the list and the window
        // title, and opening has to bring the count down to one.
        for (const char *n : {"Een Bk", "Twee", "Drie"}) {
            firma.append();
            firma.fieldByName(QStringLiteral("FirmaNaam")).setAsString(QString::fromLatin1(n));
            firma.post();
        }
    }
    ScriptedUi ui;
    int birthdays = 0;
    // Replaces what would show the birthdays, so the test can count the calls and no further
    // window opens.
    TOpenBoxdir::showBirthdays = [&](QWidget *) { ++birthdays; };
    ui.onForm(QStringLiteral("TPasswordDlg"), typePassword(QStringLiteral("geheim")));
    ui.onForm(QStringLiteral("TOpenBoxdir"), [](QDialog &d) {
        auto &box = static_cast<TOpenBoxdir &>(d);
        // A failed ASSERT leaves this handler and not the test, so the checks after the click
        // still run.
        ASSERT_EQ(box.StelList->topLevelItemCount(), 1);
        EXPECT_EQ(box.StelList->topLevelItem(0)->text(1), QStringLiteral("Een Bk"));
        // Open is disabled until a payroll is selected; selecting the row also puts the folder
        // name in the box.
        EXPECT_FALSE(box.OKButton->isEnabled());
        box.StelList->topLevelItem(0)->setSelected(true);
        EXPECT_EQ(box.StaticText1->text(), QStringLiteral("Payroll"));
        click(d, QStringLiteral("OKButton"));
    });
    click(*main, QStringLiteral("BitBtn3"));

    // The order is part of the check: the backup is complete before the password is asked for.
    EXPECT_EQ(ui.lines(), (QStringList{"form TOpenBoxdir -> accepted", "message: Auto backup complete",
                                       "form TPasswordDlg -> accepted"}))
        << ui.lines().join('|').toStdString();
    EXPECT_EQ(QDir(QDir::currentPath()).canonicalPath(), QDir(h.payroll).canonicalPath());
    EXPECT_EQ(Formdata->payrollFolder(), joinPath(h.home, QStringLiteral("Payroll")));
    EXPECT_TRUE(QFileInfo::exists(joinPath(h.home, QStringLiteral("Payroll_autobk_10.zip"))));
    EXPECT_EQ(main->Stelsel(), QStringLiteral("Payroll"));
    EXPECT_EQ(main->Gebruiker(), QStringLiteral("Anna"));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Een Bk"));
    EXPECT_FALSE(main->ButtonPanel->isHidden());
    EXPECT_EQ(data::shellState.AccessLevel, 3);
    EXPECT_EQ(birthdays, 1);
    platform::db::Table firma(h.payroll, QStringLiteral("FIRMA.DB"));
    firma.open();
    EXPECT_EQ(firma.recordCount(), 1);
    firma.close();
    Formdata->CDS_StelselNaam.first();
    EXPECT_EQ(Formdata->CDS_StelselNaam.fieldByName(QStringLiteral("StelselNaam")).asString(),
              QStringLiteral("Payroll"));
}

TEST_F(FormsTest, OpeningAPayrollCompletesAChangeLeftUnfinishedAndSaysSoOnce)
{
    namespace db = platform::db;
    setUsers(h.payroll, {{"Anna", "geheim", 3}});
    {
        db::Table firma(h.payroll, QStringLiteral("FIRMA.DB"));
        firma.open();
        // Works whether or not the template has a company row, and leaves a name, so that opening
        // does not stop to ask for one.
        if (firma.isEmpty())
            firma.append();
        else
            firma.edit();
        firma.fieldByName(QStringLiteral("FirmaNaam")).setAsString(QStringLiteral("Een Bk"));
        firma.post();
        db::Table leave(h.payroll, QStringLiteral("LEAVE.DB"));
        leave.open();
        // Two rows with the same number, so the move has more than one row to change.
        for (int i = 0; i < 2; ++i) {
            leave.append();
            leave.fieldByName(QStringLiteral("KlokNr")).setAsInteger(5);
            leave.post();
        }
    }
    // Two steps, the second failing the first time: the plan waits in the payroll.
    auto failures = std::make_shared<int>(1);
    // The registered function may be called after this block of the test, so it shares ownership
    // of the counter and does not refer to a local variable. It builds its steps from the folder
    // and the stored parameters alone, which lets an opening rebuild them.
    db::registerWideChange(
        QStringLiteral("move employee number"), [failures](const QString &folder, const QJsonObject &p) {
            const int from = p[QStringLiteral("from")].toInt(), to = p[QStringLiteral("to")].toInt();
            std::vector<db::WideStep> steps;
            // The steps capture by value, because they run after this function has returned and
            // its parameters are gone.
            steps.push_back({QStringLiteral("Verlof"), {QStringLiteral("LEAVE.DB")}, [=] {
                                 db::moveValue(folder, QStringLiteral("LEAVE.DB"), QStringLiteral("KlokNr"),
                                               from, to);
                             }});
            steps.push_back({QStringLiteral("Rekeninge"), {QStringLiteral("SKULD2.DB")}, [=] {
                                 // The counter starts at 1: the first run sees 1 > 0, lowers it to
                                 // 0 and throws before SKULD2.DB is touched. The next run sees 0
                                 // and does the move.
                                 if ((*failures)-- > 0)
                                     throw db::DbError(QStringLiteral("the disk is full"));
                                 db::moveValue(folder, QStringLiteral("SKULD2.DB"), QStringLiteral("Klok"),
                                               from, to);
                             }});
            return steps;
        });
    // The error reaches the caller, and the change stays on record for the next opening.
    EXPECT_THROW(db::runWideChange(h.payroll, QStringLiteral("move employee number"),
                                   {{QStringLiteral("from"), 5}, {QStringLiteral("to"), 7}}),
                 db::DbError);

    // The first opening completes the change and reports it. The second must have nothing left to
    // report.
    for (int opening = 0; opening < 2; ++opening) {
        // A new record for each round, so the lines of the first opening do not count in the
        // second.
        ScriptedUi ui;
        TOpenBoxdir::showBirthdays = [](QWidget *) {};
        ui.onForm(QStringLiteral("TPasswordDlg"), typePassword(QStringLiteral("geheim")));
        ui.onForm(QStringLiteral("TOpenBoxdir"), [](QDialog &d) {
            auto &box = static_cast<TOpenBoxdir &>(d);
            box.StelList->topLevelItem(0)->setSelected(true);
            click(d, QStringLiteral("OKButton"));
        });
        click(*main, QStringLiteral("BitBtn3"));
        QStringList expected = {"form TOpenBoxdir -> accepted", "message: Auto backup complete",
                                "form TPasswordDlg -> accepted"};
        // Completed before the automatic backup copies the payroll.
        if (opening == 0)
            expected.insert(
                1, "message: 'n Onvoltooide verandering is voltooi: move employee number (from=5, to=7)");
        EXPECT_EQ(ui.lines(), expected) << ui.lines().join('|').toStdString();
        // Back to the main menu, so the second round goes through a full opening again.
        main->ClosePayroll1Click();
    }
    db::Table leave(h.payroll, QStringLiteral("LEAVE.DB"));
    leave.open();
    leave.first();
    EXPECT_EQ(leave.fieldByName(QStringLiteral("KlokNr")).asInteger(), 7);
}

TEST_F(FormsTest, APayrollAnotherWorkstationIsChangingAcrossManyTablesIsBusyAfterOneLockWait)
{
    setUsers(h.payroll, {{"Anna", "geheim", 3}});
    QProcess other; // holds the payroll for a change across many tables
    // A process of its own, because the test is about a lock held by another workstation.
    other.start(
        joinPath(testsupport::binDir(), QStringLiteral("platform_db_worker")),
        {QStringLiteral("wide-hold"), h.payroll, QStringLiteral("LEAVE.DB"), QStringLiteral("30000")});
    // Waits until the worker has printed a line or has ended. If it ended without one, the line
    // read below is empty and the assertion shows its error output.
    while (!other.canReadLine() && other.state() != QProcess::NotRunning)
        other.waitForReadyRead(100);
    ASSERT_EQ(other.readLine().trimmed(), QByteArray("ready")) << other.readAllStandardError().toStdString();

    constexpr int kWait = 1500;
    // A short wait keeps the test quick. It applies to the whole process and not to one table, so
    // it must be put back afterwards.
    platform::db::Database::setLockWait(kWait);
    ScriptedUi ui;
    qint64 waited = -1;
    ui.onForm(QStringLiteral("TOpenBoxdir"), [&](QDialog &d) {
        static_cast<TOpenBoxdir &>(d).StelList->topLevelItem(0)->setSelected(true);
        QElapsedTimer timer;
        timer.start();
        click(d, QStringLiteral("OKButton"));
        waited = timer.elapsed();
        // The failed opening leaves the dialog open, so the handler closes it; otherwise the click
        // on the main window would not come back.
        d.reject();
    });
    click(*main, QStringLiteral("BitBtn3"));
    // Put back before the first assertion that can leave the test, so the short wait can't reach
    // later tests.
    platform::db::Database::setLockWait(10000);
    other.kill();
    other.waitForFinished();

    // The form and one error: the opening stops at the lock, before the backup and the log-in.
    ASSERT_EQ(ui.lines().size(), 2) << ui.lines().join('|').toStdString();
    EXPECT_TRUE(
        ui.lines()[1].startsWith(QStringLiteral("error: Folder ")) &&
        ui.lines()[1].contains(QStringLiteral("is busy: another user is changing many of its tables")))
        << ui.lines()[1].toStdString();
    // Between 1400 and 2700 ms. One wait takes 1500, and two in a row would take at least 3000, so
    // the upper bound catches an opening that waits a second time after the first has run out.
    EXPECT_GE(waited, kWait - 100);
    EXPECT_LT(waited, 2 * kWait - 300) << "waited twice";
    EXPECT_EQ(main->Stelsel(), QString());
}

TEST_F(FormsTest, CancelledLogInAtOpeningClosesThePayrollAndKeepsTheDialogOpen)
{
    setUsers(h.payroll, {{"Anna", "geheim", 3}});
    ScriptedUi ui;
    bool stillOpen = false;
    ui.onForm(QStringLiteral("TPasswordDlg"), [](QDialog &d) { click(d, QStringLiteral("CancelBtn")); });
    ui.onForm(QStringLiteral("TOpenBoxdir"), [&](QDialog &d) {
        auto &box = static_cast<TOpenBoxdir &>(d);
        box.StelList->topLevelItem(0)->setSelected(true);
        click(d, QStringLiteral("OKButton"));
        // Read inside the handler, while the dialog still exists and before anything else closes
        // it.
        stillOpen = d.isVisible();
    });
    click(*main, QStringLiteral("BitBtn3"));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(QDir(QDir::currentPath()).canonicalPath(), QDir(h.home).canonicalPath());
    EXPECT_EQ(main->Stelsel(), QString());
    EXPECT_TRUE(main->ButtonPanel->isHidden());
}

TEST_F(FormsTest, UnreadableCompanyTableAfterLogInIsReportedAndClosesThePayroll)
{
    setUsers(h.payroll, {{"Anna", "geheim", 3}});
    ScriptedUi ui;
    ui.onForm(QStringLiteral("TPasswordDlg"), typePassword(QStringLiteral("geheim")));
    bool stayedOpen = false;
    ui.onForm(QStringLiteral("TOpenBoxdir"), [&](QDialog &d) {
        auto &box = static_cast<TOpenBoxdir &>(d);
        ASSERT_EQ(box.StelList->topLevelItemCount(), 1);
        box.StelList->topLevelItem(0)->setSelected(true);
        // Damaged after the list has been filled, so the payroll can still be chosen and the error
        // comes during the opening. findEntryNoCase gives the file's real spelling, so the
        // existing table is overwritten and no second file is made.
        testsupport::writeFile(platform::core::findEntryNoCase(h.payroll, QStringLiteral("Firma.db")),
                               testsupport::randomBytes(3000));
        click(d, QStringLiteral("OKButton"));
        stayedOpen = d.isVisible();
    });
    click(*main, QStringLiteral("BitBtn3"));

    EXPECT_TRUE(stayedOpen);
    // The dialog, the backup message, the log-in and then the error, so the damage is reported
    // after the user was admitted.
    ASSERT_EQ(ui.lines().size(), 4) << ui.lines().join('|').toStdString();
    EXPECT_TRUE(ui.lines()[3].startsWith(QStringLiteral("error: "))) << ui.lines()[3].toStdString();
    EXPECT_EQ(main->Stelsel(), QString());
    EXPECT_TRUE(main->ButtonPanel->isHidden());
    EXPECT_EQ(QDir(QDir::currentPath()).canonicalPath(), QDir(h.home).canonicalPath());
}

TEST_F(FormsTest, NoToEitherRestoreQuestionRestoresNothing)
{
    const QString archive = joinPath(h.home, QStringLiteral("Payroll.ZIP"));
    // "oud" goes into the archive and "nuut" is written afterwards, so the content of the file
    // tells whether a restore took place.
    testsupport::writeFile(joinPath(h.payroll, QStringLiteral("Notas.txt")), "oud");
    platform::archive::createArchive(archive, QStringLiteral("/"), h.payroll);
    testsupport::writeFile(joinPath(h.payroll, QStringLiteral("Notas.txt")), "nuut");

    // Runs the dialog once with the given answers and returns the record. Each run has its own
    // ScriptedUi, so no answer is left over for the next.
    const auto restoreWith = [&](QList<Answer> answers) {
        ScriptedUi ui;
        for (Answer a : answers)
            ui.answer(a);
        ui.onForm(QStringLiteral("TOpenBoxdir"), [](QDialog &d) {
            auto &box = static_cast<TOpenBoxdir &>(d);
            box.StelList->topLevelItem(0)->setSelected(true);
            click(d, QStringLiteral("BitBtn3"));
            // Showing the backups disables Open, even though the payroll was selected.
            EXPECT_FALSE(box.OKButton->isEnabled());
            ASSERT_EQ(box.StelselList1->topLevelItemCount(), 1);
            box.StelselList1->topLevelItem(0)->setCheckState(0, Qt::Checked);
            // Ticking an item from code is not a click by the user, so the click handler is called
            // directly.
            box.StelselList1Click();
            click(d, QStringLiteral("BitBtn2"));
        });
        runModal<TOpenBoxdir>();
        return ui.lines();
    };
    // One answer is enough: No to the first question ends it. The second run gets past the first
    // question and stops at the other.
    restoreWith({Answer::No});
    EXPECT_EQ(testsupport::readFile(joinPath(h.payroll, QStringLiteral("Notas.txt"))), QByteArray("nuut"));
    restoreWith({Answer::Yes, Answer::No});
    EXPECT_EQ(testsupport::readFile(joinPath(h.payroll, QStringLiteral("Notas.txt"))), QByteArray("nuut"));
    // The same steps with Yes twice do restore, which proves that the two runs before left the
    // file alone because of the No.
    const QStringList lines = restoreWith({Answer::Yes, Answer::Yes});
    EXPECT_TRUE(lines.contains(QStringLiteral("information: Restoring of selected payroll complete")));
    EXPECT_EQ(testsupport::readFile(joinPath(h.payroll, QStringLiteral("Notas.txt"))), QByteArray("oud"));
}

TEST_F(FormsTest, RestoreWithNoBackupTickedAsksNothingAndSaysNothingWasRestored)
{
    const QString archive = joinPath(h.home, QStringLiteral("Payroll.ZIP"));
    platform::archive::createArchive(archive, QStringLiteral("/"), h.payroll);
    // Kept to show afterwards that the company table has the same bytes as before.
    const QByteArray firma =
        testsupport::readFile(platform::core::findEntryNoCase(h.payroll, QStringLiteral("Firma.db")));
    ScriptedUi ui;
    ui.onForm(QStringLiteral("TOpenBoxdir"), [](QDialog &d) {
        auto &box = static_cast<TOpenBoxdir &>(d);
        box.StelList->topLevelItem(0)->setSelected(true);
        click(d, QStringLiteral("BitBtn3"));
        ASSERT_EQ(box.StelselList1->topLevelItemCount(), 1);
        box.StelselList1Click(); // a row clicked, none ticked
        click(d, QStringLiteral("BitBtn2"));
    });
    runModal<TOpenBoxdir>();
    // The full record is compared, so a question asked without a ticked backup would show up as an
    // extra line.
    EXPECT_EQ(ui.lines(),
              (QStringList{QStringLiteral("form TOpenBoxdir -> rejected"),
                           QStringLiteral("error: Nothing was restored: no backup was ticked.")}));
    EXPECT_EQ(testsupport::readFile(platform::core::findEntryNoCase(h.payroll, QStringLiteral("Firma.db"))),
              firma);
}

TEST_F(FormsTest, CompanyWithoutANameIsAskedForOneAndDecliningClosesThePayroll)
{
    setUsers(h.payroll, {{"Anna", "geheim", 3}});
    // Changes the name in the first company row and leaves the rest of the row as it is.
    const auto setCompany = [&](const QString &name) {
        platform::db::Table firma(h.payroll, QStringLiteral("FIRMA.DB"));
        firma.open();
        firma.first();
        firma.edit();
        firma.fieldByName(QStringLiteral("FirmaNaam")).setAsString(name);
        firma.post();
    };
    // The counter belongs to the calling block, and the hook keeps a reference to it. The next
    // call replaces the hook, and TearDown clears the last one.
    const auto open = [&](ScriptedUi &ui, int &birthdays) {
        TOpenBoxdir::showBirthdays = [&](QWidget *) { ++birthdays; };
        ui.onForm(QStringLiteral("TPasswordDlg"), typePassword(QStringLiteral("geheim")));
        ui.onForm(QStringLiteral("TOpenBoxdir"), [](QDialog &d) {
            static_cast<TOpenBoxdir &>(d).StelList->topLevelItem(0)->setSelected(true);
            click(d, QStringLiteral("OKButton"));
        });
        click(*main, QStringLiteral("BitBtn3"));
    };

    setCompany(QString());
    {
        ScriptedUi ui;
        // Declines the request for a name, so the opening must stop with a warning and without
        // showing the birthdays.
        ui.cancelText();
        int birthdays = 0;
        open(ui, birthdays);
        EXPECT_TRUE(
            ui.lines().contains(QStringLiteral("warning: Geen firma naam is gespesifiseer nie - stel reg")))
            << ui.lines().join('|').toStdString();
        EXPECT_EQ(birthdays, 0);
        EXPECT_EQ(main->Stelsel(), QString()); // closed again by the caller
        EXPECT_TRUE(main->ButtonPanel->isHidden());
    }
    {
        ScriptedUi ui;
        // The name typed here has to reach the window title and, as the last check shows, the
        // company table itself.
        ui.answerText(QStringLiteral("Nuwe Firma"));
        int birthdays = 0;
        open(ui, birthdays);
        EXPECT_EQ(birthdays, 1);
        EXPECT_EQ(main->windowTitle(), QStringLiteral("Nuwe Firma"));
        EXPECT_EQ(main->Stelsel(), QStringLiteral("Payroll"));
        // The state left by the declined attempt must be gone once a name is given.
        EXPECT_FALSE(data::shellState.GeenFirma);
    }
    platform::db::Table firma(h.payroll, QStringLiteral("FIRMA.DB"));
    firma.open();
    firma.first();
    EXPECT_EQ(firma.fieldByName(QStringLiteral("FirmaNaam")).asString(), QStringLiteral("Nuwe Firma"));
}

TEST_F(FormsTest, OpeningAndClosingGiveTheMainWindowEachScreensSizeAndCaption)
{
    setUsers(h.payroll, {{"Anna", "geheim", 3}});
    {
        platform::db::Table firma(h.payroll, QStringLiteral("FIRMA.DB"));
        firma.open();
        firma.first();
        firma.edit();
        firma.fieldByName(QStringLiteral("FirmaNaam")).setAsString(QStringLiteral("Een Bk"));
        firma.post();
    }
    ScriptedUi ui;
    ui.onForm(QStringLiteral("TPasswordDlg"), typePassword(QStringLiteral("geheim")));
    ui.onForm(QStringLiteral("TOpenBoxdir"), [](QDialog &d) {
        static_cast<TOpenBoxdir &>(d).StelList->topLevelItem(0)->setSelected(true);
        click(d, QStringLiteral("OKButton"));
    });
    // Must be shown: windowHandle() is null until the native window exists, and the title checks
    // below use it.
    main->show();
    // Called with no payroll open, to bring the window to the size and caption of the main menu
    // before the first round.
    main->ClosePayroll1Click();
    // Two rounds, to show that closing returns to 405 high and opening to 730 each time, with no
    // drift from one round to the next.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(main->size(), QSize(1020, 405));
        click(*main, QStringLiteral("BitBtn3"));
        // Fatal, because the sizes and captions below mean nothing if the payroll did not open.
        ASSERT_FALSE(main->ButtonPanel->isHidden()) << ui.lines().join('|').toStdString();
        EXPECT_EQ(main->size(), QSize(1020, 730));
        EXPECT_EQ(main->windowTitle(), QStringLiteral("Een Bk"));
        // The title of the native window is what the window system draws, and it can differ from
        // the widget's own title, as it does after closing.
        EXPECT_EQ(main->windowHandle()->title(), main->windowTitle());
        click(*main, QStringLiteral("SpeedButton5")); // "&Back to MAIN MENU"
        EXPECT_EQ(main->size(), QSize(1020, 405));
        // Empty, so the window system would show the program's name: the title bar gets a blank.
        EXPECT_EQ(main->windowTitle(), QString());
        EXPECT_FALSE(main->windowHandle()->title().isEmpty());
        EXPECT_TRUE(main->windowHandle()->title().trimmed().isEmpty());
    }
}

TEST_F(FormsTest, ClickingThePayrollAgainAfterShowBackupsEnablesOpen)
{
    // Two bytes and no real archive: the file is listed as a backup and is not restored here.
    testsupport::writeFile(joinPath(h.home, QStringLiteral("Payroll.ZIP")), "PK");
    ScriptedUi ui;
    TOpenBoxdir box;
    // Shown first, so the list is laid out and visualItemRect() gives a place that a mouse click
    // can hit.
    box.show();
    // The pointer is used again after the backups are shown, so the list must keep its items and
    // not be refilled in between.
    QTreeWidgetItem *row = box.StelList->topLevelItem(0);
    // A real click, because setSelected() on a row that is already selected changes nothing and
    // emits no signal. The second click must enable Open even so.
    const auto clickRow = [&] {
        QTest::mouseClick(box.StelList->viewport(), Qt::LeftButton, {},
                          box.StelList->visualItemRect(row).center());
    };
    clickRow();
    EXPECT_TRUE(box.OKButton->isEnabled());
    click(box, QStringLiteral("BitBtn3"));
    EXPECT_FALSE(box.OKButton->isEnabled());
    EXPECT_EQ(box.StelselList1->topLevelItemCount(), 1);
    clickRow();
    EXPECT_TRUE(row->isSelected());
    EXPECT_TRUE(box.OKButton->isEnabled());
    EXPECT_EQ(box.height(), 370);
    EXPECT_EQ(ui.problems(), QStringList());
}
