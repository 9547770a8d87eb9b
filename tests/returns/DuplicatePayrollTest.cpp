/*
 * Drives the duplicate command from a dialog's two buttons and checks the folders on disk, the
 * shared tables and the message transcript. Button13 makes a copy named after the payroll with
 * _IRP5AUG behind it, Button14 one with _IRP5FEB. A run asks first, and a taken name or an edit
 * that can't be stored stops it while the payroll is still open. After that the tables are closed,
 * the folder is copied and ExitPayRoll tells the main window to close the payroll, even if the
 * copy failed. Two further tests call the logic with stub steps and try the dialog's period
 * command.
 */
#include "PayrollCopyFixture.h"

#include "returns/logic/DuplicatePayroll.h"

#include "support/FileSizeLimit.h"

#include "data/logic/ShellState.h"
#include "shell/forms/PayrollScreenForms.h"

#include "platform/core/Paths.h"
#include "platform/db/ConsistentCopy.h"
#include "platform/db/DataSource.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <map>

using platform::core::joinPath;
using platform::ui::Answer;

namespace {

// Transcript texts start with the kind of message; an answered question also gets " -> Yes" or "
// -> No" behind it, which the tests add.
const QString kQuestion =
    QStringLiteral("information: Make Duplicate Payroll for the IRP5 Reconciliation - are you sure?");
const QString kNameTaken = QStringLiteral("error: The name of the new payroll already exists");
const QString kCopyFailed = QStringLiteral("error: Incorrect source path or destination path");

QString madeMessage(const QString &folder)
{
    return QStringLiteral("message: Close this payroll and open ") + folder +
           QStringLiteral(" just created to run the IRP5 reconciliation!");
}

// Every table of a payroll folder with its rows, each row its fields' texts, read through the
// engine.
std::map<QString, QStringList> tables(const QString &folder)
{
    // Keys are upper case so that two folders compare equal even if their file names differ in
    // letter case.
    std::map<QString, QStringList> all;
    for (const QString &name : platform::db::tableFilesIn(folder)) {
        platform::db::Table t(folder, name);
        t.open();
        // Taking the entry before reading rows gives an empty table a key too, so a table without
        // rows still differs from one that is absent.
        QStringList &rows = all[name.toUpper()];
        for (t.first(); !t.eof(); t.next()) {
            QStringList values;
            for (int i = 0; i < t.fieldCount(); ++i)
                values << t.field(i).asString();
            rows << values.join(QLatin1Char('|'));
        }
    }
    return all;
}

class DuplicatePayroll : public PayrollCopyFixture
{
protected:
    fixture::OpenPayrollOptions options() const override
    {
        fixture::OpenPayrollOptions o;
        o.name = payrollName();
        return o;
    }
    virtual QString payrollName() const { return QStringLiteral("ACME"); }

    // The base goes first because the rows and the file below are written into the payroll it sets
    // up.
    void SetUp() override
    {
        PayrollCopyFixture::SetUp();
        for (int number : {5, 7})
            addRow(QStringLiteral("BSTAAT1.DB"), {{QStringLiteral("Nommer"), number},
                                                  {QStringLiteral("Periode"), 1},
                                                  {QStringLiteral("Hoev1"), 21.5}});
        testsupport::writeFile(open->file(QStringLiteral("VERWERK.INI")),
                               "[TEKSSTAAT]\r\nMETODE=2\r\n[WVF TEKSLEER]\r\nAGTERVOEGSEL=003\r\n");
    }

    // Where the copy belongs: beside the payroll in the home folder, with the suffix added to the
    // open payroll's own name. ACME gives ACME_IRP5AUG.
    QString august() const { return joinPath(open->home(), open->name() + QStringLiteral("_IRP5AUG")); }
    QString february() const { return joinPath(open->home(), open->name() + QStringLiteral("_IRP5FEB")); }

    // The dialog on "Duplicate Payroll", the question answered, the button clicked.
    std::unique_ptr<TTabbedJoernaalDlg> duplicate(const QString &button, Answer answer)
    {
        auto dialog = showDialog(1);
        // The transcript is cleared once the dialog is up, so lines() begins with the question.
        // The answer is queued before the click because the question comes up inside it.
        ui->clearTranscript();
        ui->answer(answer);
        // EXPECT, since ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(platform::ui::click(*dialog, button));
        return dialog;
    }

    // What lies in the home folder, hidden folders too, but not the engine's lock files, which
    // come and go with the tables opened.
    QStringList home() const
    {
        QStringList names;
        for (const QString &name :
             QDir(open->home()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
            if (!platform::db::isEngineWorkFile(name))
                names << name;
        return names;
    }

    // The name refused after the question, with the payroll, the dialog and the home folder
    // as they were.
    void expectRefused(const TTabbedJoernaalDlg &dialog, const QStringList &before) const
    {
        // The whole transcript is compared: the name is refused after the user has said yes, and
        // nothing follows the refusal.
        EXPECT_EQ(ui->lines(), (QStringList{kQuestion + QStringLiteral(" -> Yes"), kNameTaken}));
        EXPECT_FALSE(data::shellState.ExitPayRoll);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dm().Table21.active());
        EXPECT_EQ(home(), before);
    }
};

class DuplicateOfADuplicate : public DuplicatePayroll
{
protected:
    QString payrollName() const override { return QStringLiteral("ACME_IRP5AUG"); }
};

} // namespace

TEST_F(DuplicatePayroll, YesCopiesThePayrollWholeAndClosesIt)
{
    // Read before the click, as the state that both the copy and the live payroll must match
    // afterwards.
    const std::map<QString, QStringList> live = tables(folder());
    const auto dialog = duplicate(QStringLiteral("Button13"), Answer::Yes);
    const QByteArray verwerk = testsupport::readFile(open->file(QStringLiteral("VERWERK.INI")));

    // Looked at before any table of the copy is opened, which makes its lock files.
    const QStringList copied = entries(august());
    EXPECT_TRUE(copied.filter(QStringLiteral("-lock")).isEmpty())
        << copied.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(copied.filter(QStringLiteral("-journal")).isEmpty());
    EXPECT_TRUE(copied.filter(QStringLiteral("WORKJRNL"), Qt::CaseInsensitive).isEmpty());
    EXPECT_EQ(testsupport::readFile(joinPath(august(), QStringLiteral("PDFPayslips/a.pdf"))), pdf);
    ASSERT_TRUE(verwerk.contains("AGTERVOEGSEL=003\r\n"));
    EXPECT_EQ(testsupport::readFile(joinPath(august(), QStringLiteral("VERWERK.INI"))), verwerk);
    // Map equality covers the set of tables, their rows and the row order. The count below it
    // guards against both sides being equally empty.
    EXPECT_EQ(tables(august()), live);
    EXPECT_EQ(tables(august())[QStringLiteral("TRSAKSIE.DB")].size(), 3);

    EXPECT_EQ(ui->lines(), (QStringList{kQuestion + QStringLiteral(" -> Yes"), madeMessage(august())}));
    // The dialog leaves the closing of the payroll to its caller: it sets this flag, ends as
    // accepted and keeps the company table open.
    EXPECT_TRUE(data::shellState.ExitPayRoll);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The company record again over the live payroll, which the main window closes next.
    EXPECT_TRUE(dm().Tablemagt.active());
    EXPECT_EQ(dm().Tablemagt.databaseName(), folder());
    EXPECT_FALSE(dm().Table21.active());
    EXPECT_EQ(tables(folder()), live);
    EXPECT_EQ(ui->problems(), QStringList{});
}

// From the main window's "&IRP5 / IT3a Submissions", the user lands on the start screen.
TEST_F(DuplicatePayroll, TheMainWindowClosesThePayrollAfterTheDuplicate)
{
    shell::payrollScreenForms.returnsDialog = [](QWidget *parent, const shell::ReturnsDialogSetup &s) {
        showTabbedJoernaalDlg(parent, s.page, s.hiddenTabs, s.caption);
    };
    ui->answer(Answer::Yes);
    // Registered before the main window's click, since the dialog is run from inside that call and
    // the callback has to press its button there.
    ui->onForm(QStringLiteral("TTabbedJoernaalDlg"), [](QDialog &d) {
        auto *pages = d.findChild<QTabWidget *>(QStringLiteral("PageControl3"));
        ASSERT_NE(pages, nullptr);
        pages->setCurrentIndex(1);
        platform::ui::click(d, QStringLiteral("Button14"));
    });
    open->main->SpeedButton10Click();
    shell::payrollScreenForms.returnsDialog = nullptr;
    EXPECT_FALSE(open->isOpen());
    EXPECT_FALSE(platform::core::findEntryNoCase(february(), QStringLiteral("Firma.db")).isEmpty());
    EXPECT_TRUE(ui->lines().contains(madeMessage(february())));
    EXPECT_TRUE(ui->lines().contains(QStringLiteral("form TTabbedJoernaalDlg -> accepted")));
}

TEST_F(DuplicatePayroll, ASecondRunOfOneSeasonIsRefusedAndTheOtherSeasonStillWorks)
{
    duplicate(QStringLiteral("Button13"), Answer::Yes);
    // The flag is up after the first run, yet expectRefused wants it down, so opening the dialog
    // or running the command again has to clear it.
    ASSERT_TRUE(data::shellState.ExitPayRoll);
    const QStringList before = home();
    const QStringList augustFiles = entries(august());

    const auto dialog = duplicate(QStringLiteral("Button13"), Answer::Yes);
    expectRefused(*dialog, before);
    EXPECT_EQ(entries(august()), augustFiles);
    dialog->reject();

    duplicate(QStringLiteral("Button14"), Answer::Yes);
    EXPECT_EQ(ui->lines(), (QStringList{kQuestion + QStringLiteral(" -> Yes"), madeMessage(february())}));
    EXPECT_EQ(tables(february())[QStringLiteral("TRSAKSIE.DB")].size(), 3);
}

// What already has the duplicate's name, in any letter case, is left alone.
TEST_F(DuplicatePayroll, ANameAlreadyTakenIsRefusedWithNothingChanged)
{
    // Two folders and one plain file, in three spellings. Each blocks the name ACME_IRP5AUG, also
    // on a file system where the spellings could exist side by side.
    const struct
    {
        const char *name;
        bool folder;
    } cases[] = {{"ACME_IRP5AUG", true}, {"acme_irp5aug", true}, {"Acme_Irp5Aug", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString taken = joinPath(open->home(), QString::fromLatin1(c.name));
        if (c.folder)
            testsupport::writeFile(joinPath(taken, QStringLiteral("eie.txt")), "eie");
        else
            testsupport::writeFile(taken, "eie");
        const QStringList before = home();

        const auto dialog = duplicate(QStringLiteral("Button13"), Answer::Yes);
        expectRefused(*dialog, before);
        if (c.folder) {
            EXPECT_EQ(entries(taken), QStringList{QStringLiteral("eie.txt")});
        }
        dialog->reject();
        // Without this removal the obstacle of one case would cause the refusal in the next.
        ASSERT_TRUE(c.folder ? QDir(taken).removeRecursively() : QFile::remove(taken));
    }
}

TEST_F(DuplicateOfADuplicate, GetsASecondSuffix)
{
    const auto dialog = duplicate(QStringLiteral("Button14"), Answer::Yes);
    // The suffix is added to the full name and doesn't replace the one already there.
    const QString twice = joinPath(open->home(), QStringLiteral("ACME_IRP5AUG_IRP5FEB"));
    EXPECT_EQ(ui->lines(), (QStringList{kQuestion + QStringLiteral(" -> Yes"), madeMessage(twice)}));
    EXPECT_EQ(tables(twice)[QStringLiteral("AANSTEL.DB")].size(), 2);
}

TEST_F(DuplicatePayroll, NoChangesNothing)
{
    const QStringList before = home();
    // No ends the run at the question: no message follows, the tables stay open and the dialog
    // stays up.
    const auto dialog = duplicate(QStringLiteral("Button13"), Answer::No);
    EXPECT_EQ(ui->lines(), QStringList{kQuestion + QStringLiteral(" -> No")});
    EXPECT_EQ(home(), before);
    EXPECT_FALSE(data::shellState.ExitPayRoll);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dm().Table21.active());
}

// The copy fails part-way: no half payroll is left to be listed or to block the next try.
TEST_F(DuplicatePayroll, ACopyThatFailsLeavesNoFolderAndTheNextTrySucceeds)
{
    // Two MiB against the limit of one MiB set below makes the write of this file fail.
    testsupport::writeFile(joinPath(folder(), QStringLiteral("zz-groot.bin")),
                           QByteArray(2 * 1024 * 1024, 'x'));
    const QStringList before = home();
    std::unique_ptr<TTabbedJoernaalDlg> dialog;
    {
        // Lifted at the end of the block; the second try further down writes the same file and
        // would fail under it.
        testsupport::FileSizeLimit limit(1024 * 1024);
        dialog = duplicate(QStringLiteral("Button13"), Answer::Yes);
    }
    const QStringList lines = ui->lines();
    // Three lines are expected: the question, a specific error and then the general one. The
    // second must differ from the third, or the cause would be lost.
    ASSERT_EQ(lines.size(), 3) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines[0], kQuestion + QStringLiteral(" -> Yes"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("error: "))) << lines[1].toStdString();
    EXPECT_NE(lines[1], kCopyFailed);
    EXPECT_EQ(lines[2], kCopyFailed);
    EXPECT_EQ(home(), before); // neither the folder nor the copy's hidden work folder
    // The tables were already closed when the copy failed, so the payroll is left just as after a
    // success.
    EXPECT_TRUE(data::shellState.ExitPayRoll);
    EXPECT_FALSE(dialog->isVisible());
    dialog.reset();

    duplicate(QStringLiteral("Button13"), Answer::Yes);
    EXPECT_EQ(ui->lines(), (QStringList{kQuestion + QStringLiteral(" -> Yes"), madeMessage(august())}));
    EXPECT_EQ(testsupport::readFile(joinPath(august(), QStringLiteral("zz-groot.bin"))).size(),
              2 * 1024 * 1024);
}

// A change typed into the creator record before the command is in the copy, not lost.
TEST_F(DuplicatePayroll, APendingChangeIsStoredIntoTheCopy)
{
    // duplicate() can't serve here, as it opens its own dialog and clicks at once; the edit has to
    // be made in between.
    auto dialog = showDialog(1);
    ASSERT_TRUE(dialog->DataSource45->edit());
    dm().Table45.fieldByName(QStringLiteral("Kontakpersoon")).setAsString(QStringLiteral("Thandi"));
    ui->answer(Answer::Yes);
    ASSERT_TRUE(platform::ui::click(*dialog, QStringLiteral("Button13")));
    // Both folders are read, because the edit has to be stored in the live payroll as well as
    // reach the copy.
    for (const QString &payroll : {folder(), august()}) {
        platform::db::Table creator(payroll, QStringLiteral("SKEPPER.DB"));
        creator.open();
        EXPECT_EQ(creator.fieldByName(QStringLiteral("Kontakpersoon")).asString(), QStringLiteral("Thandi"))
            << payroll.toStdString();
    }
}

// Another workstation changed the company record meanwhile: the run stops before anything is
// closed or made, the change typed here kept in the open dialog.
TEST_F(DuplicatePayroll, APendingChangeThatCannotBeStoredStopsTheRun)
{
    const auto dialog = showDialog(1);
    ASSERT_TRUE(dialog->DataSourceMagt->edit());
    dm().Tablemagt.fieldByName(QStringLiteral("Surname")).setAsString(QStringLiteral("Mokoena"));
    // This outside change comes after the edit has begun, so the record being edited is out of
    // date when the command tries to store it. The two touch different fields, Surname and
    // Position, and still conflict.
    setFirst(QStringLiteral("FIRMA.DB"), {{QStringLiteral("Position"), QStringLiteral("Boekhouer")}});
    const QStringList before = home();
    ui->clearTranscript();
    ui->answer(Answer::Yes);
    ASSERT_TRUE(platform::ui::click(*dialog, QStringLiteral("Button13")));
    ASSERT_EQ(ui->lines().size(), 2);
    EXPECT_TRUE(ui->lines()[1].startsWith(QStringLiteral("error: "))) << ui->lines()[1].toStdString();
    EXPECT_NE(ui->lines()[1], kNameTaken);
    EXPECT_EQ(home(), before);
    EXPECT_FALSE(data::shellState.ExitPayRoll);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dm().Tablemagt.isEditing());
    EXPECT_TRUE(dm().Table21.active());
    // Drops the edit, which would otherwise still be pending when the dialog and the fixture go.
    dm().Tablemagt.cancel();
}

// The run's names never leave the home folder.
TEST(DuplicatePayrollName, ANameThatIsNotOneFolderOfTheHomeIsNeverMade)
{
    // home lies one level below the temporary root, so a folder made beside it would show up in
    // the root's listing.
    QTemporaryDir root;
    const QString home = joinPath(root.path(), QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(joinPath(home, QStringLiteral("ACME"))));
    // Most of these would leave home or mean home itself: ../ACME with its suffix points to
    // ACME_IRP5AUG beside home, ACME with /../../x to x beside home, and an empty name or a dot to
    // home.
    const struct
    {
        QString payroll, suffix;
    } cases[] = {
        {QStringLiteral(".."), QStringLiteral("_IRP5AUG")},
        {QStringLiteral("../ACME"), QStringLiteral("_IRP5AUG")},
        {QStringLiteral("ACME"), QStringLiteral("/../../x")},
        {QStringLiteral("ACME\\x"), QStringLiteral("_IRP5AUG")},
        {QString(), QString()},
        {QStringLiteral("."), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.payroll.toStdString() + c.suffix.toStdString());
        bool closed = false, copied = false;
        returns::DuplicateSteps steps;
        // Yes to the question, so that only the name can cause the refusal.
        steps.confirm = [] { return true; };
        steps.closeTables = [&] { closed = true; };
        steps.copy = [&](const QString &, const QString &) { return copied = true; };
        const returns::DuplicateResult result = returns::duplicatePayroll(home, c.payroll, c.suffix, steps);
        EXPECT_EQ(result.outcome, returns::DuplicateOutcome::NameTaken);
        EXPECT_FALSE(closed);
        EXPECT_FALSE(copied);
    }
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("home")});
    EXPECT_EQ(QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("ACME")});
}

// On a payroll of any year, without a question or a message.
TEST_F(DuplicatePayroll, SetPeriodForAug2013WritesTheHalfYearOf2013)
{
    const struct
    {
        const char *what;
        bool record;
    } cases[] = {{"a 2023 creator record", true}, {"no creator record yet", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The creator table is emptied in a block of its own, so this table object is gone
            // before the dialog is opened.
            platform::db::Table creator(folder(), QStringLiteral("SKEPPER.DB"));
            creator.open();
            while (!creator.isEmpty()) {
                creator.first();
                creator.deleteRecord();
            }
        }
        if (c.record)
            setFirst(QStringLiteral("SKEPPER.DB"), {{QStringLiteral("FindatumEerste"), QDate(2022, 3, 1)},
                                                    {QStringLiteral("FindatumLaaste"), QDate(2023, 2, 28)}});
        setFirst(QStringLiteral("FIRMA.DB"), {{QStringLiteral("Belastingjaar"), 2023}});
        const auto dialog = showDialog(4);
        auto *lastDay = dialog->findChild<QWidget *>(QStringLiteral("DBEdit18"));
        ASSERT_NE(lastDay, nullptr);
        ASSERT_EQ(dialog->PopupMenu3->parent(), lastDay);
        EXPECT_EQ(lastDay->contextMenuPolicy(), Qt::CustomContextMenu);
        ASSERT_EQ(dialog->PopupMenu3->actions().size(), 1);
        EXPECT_EQ(dialog->PopupMenu3->actions().first()->text(), QStringLiteral("Set Period for Aug 2013"));
        ui->clearTranscript();
        ASSERT_TRUE(platform::ui::click(*dialog, QStringLiteral("SetPeriodforAug20131")));
        EXPECT_EQ(ui->lines(), QStringList{});
        // The command stores the record itself instead of leaving the edit open for the user.
        EXPECT_FALSE(dm().Table45.isEditing());

        platform::db::Table creator(folder(), QStringLiteral("SKEPPER.DB"));
        creator.open();
        // One record in both cases: an existing one is changed, a missing one is added.
        ASSERT_EQ(creator.recordCount(), 1);
        EXPECT_EQ(creator.fieldByName(QStringLiteral("FindatumLaaste")).asDate(), QDate(2013, 8, 31));
        EXPECT_EQ(creator.fieldByName(QStringLiteral("FindatumEerste")).asDate(), QDate(2013, 3, 1));
    }
}
