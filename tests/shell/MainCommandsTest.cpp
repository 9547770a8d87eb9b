#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QApplication>
#include <QMouseEvent>

#include "platform/core/Paths.h"
#include "platform/ui/testing/TestSeam.h"
#include "platform/core/Launcher.h"
#include "shell/forms/Main.h"
#include "support/TestSupport.h"

namespace {

// Records what would be started or opened, and starts and opens nothing.
class RecordingLauncher : public platform::core::Launcher
{
public:
    // Registers itself for the whole process and unregisters on destruction. Keep one alive at a
    // time: the first to go would clear the launcher for the other as well.
    RecordingLauncher() { platform::core::setLauncher(this); }
    ~RecordingLauncher() override { platform::core::setLauncher(nullptr); }

    bool startProgram(const QString &program, const QStringList &arguments, const QString &,
                      QString *) override
    {
        // Program and arguments are joined by single spaces after the verb, so a start without
        // arguments reads "start /opt/tables/dtutil".
        lines << (QStringList{QStringLiteral("start"), program} + arguments).join(QLatin1Char(' '));
        // Reporting success keeps the calling code on its normal path, with no error to show.
        return true;
    }
    bool runProgram(const QString &program, const QStringList &arguments, const QString &, int,
                    QString *) override
    {
        lines << (QStringList{QStringLiteral("run"), program} + arguments).join(QLatin1Char(' '));
        return true;
    }
    bool openDocument(const QString &pathOrUrl, QString *) override
    {
        lines << QStringLiteral("open ") + pathOrUrl;
        return true;
    }

    QStringList lines;
};

// A left click on a link label, as the mouse gives it.
void clickLabel(QLabel *label)
{
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, label->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(label, &press);
    // The press lists the left button as held, the release lists none: Qt leaves the button that
    // caused a release out of the held buttons.
    QMouseEvent release(QEvent::MouseButtonRelease, at, label->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // sendEvent delivers at once, so the effect of the click can be checked as soon as this
    // returns, and the event may live on the stack.
    QApplication::sendEvent(label, &release);
}

class MainCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(program.isValid());
        platform::core::setHomeFolder(home.path());
        platform::core::setProgramFolder(program.path());
    }

    // Call this before building the form, as the home page address is already expected on its
    // label once it is shown.
    void configureLinks()
    {
        testsupport::writeFile(QDir(program.path()).filePath(QStringLiteral("KorvelLone.ini")),
                               "[MainWindow]\r\nUpgradesPage=https://example.org/upgrades\r\n"
                               "HomePage=https://example.org\r\nTableUtility=/opt/tables/dtutil\r\n");
        testsupport::writeFile(QDir(home.path()).filePath(QStringLiteral("BackupRestoreProcedure.pdf")),
                               "%PDF-1.4\n");
    }

    QTemporaryDir home;
    QTemporaryDir program;
    // Built before SetUp changes the folders and, being the last member, destroyed first, so the
    // old folders are back before the temporary ones are deleted.
    testsupport::SavedFolders saved;
};

} // namespace

TEST_F(MainCommandsTest, OutsideLinksDoNothingWhenNoneIsConfigured)
{
    RecordingLauncher ui;
    TMainForm form({QStringLiteral("korvel")});
    form.show();
    // The button starts out disabled, and click() does nothing on a disabled button.
    form.BitBtn5->setEnabled(true);
    form.BitBtn5->click();
    form.BitBtn9->click();
    clickLabel(form.Label12);
    EXPECT_EQ(form.Label12->text(), QString());
    EXPECT_EQ(ui.lines, QStringList{});
    EXPECT_TRUE(form.isVisible());

    // "Check for Updates" ends the program all the same.
    clickLabel(form.Label11);
    EXPECT_EQ(ui.lines, QStringList{});
    EXPECT_FALSE(form.isVisible());
}

TEST_F(MainCommandsTest, OutsideLinksOpenWhatIsConfigured)
{
    configureLinks();
    RecordingLauncher ui;
    TMainForm form({QStringLiteral("korvel")});
    form.show();
    EXPECT_EQ(form.Label12->text(), QStringLiteral("https://example.org"));
    form.BitBtn5->setEnabled(true);
    form.BitBtn5->click();
    form.BitBtn9->click();
    clickLabel(form.Label12);
    // Clicked last because this link also closes the form.
    clickLabel(form.Label11);
    // The lines are in click order: table utility, backup procedure, home page, upgrades page.
    EXPECT_EQ(ui.lines,
              (QStringList{QStringLiteral("start /opt/tables/dtutil"),
                           QStringLiteral("open ") +
                               QDir(home.path()).filePath(QStringLiteral("BackupRestoreProcedure.pdf")),
                           QStringLiteral("open https://example.org"),
                           QStringLiteral("open https://example.org/upgrades")}));
    EXPECT_FALSE(form.isVisible());
}

TEST_F(MainCommandsTest, FeedbackShowsTheAfrikaansNoteUntilGaanTerug)
{
    platform::ui::ScriptedUi ui;
    // The form is started in English on purpose: the note and its button are expected in Afrikaans
    // all the same.
    TMainForm form({QStringLiteral("korvel"), QStringLiteral("/ENG")});
    form.show();
    // Set before the command is triggered, since the script has to be ready when the dialog opens.
    ui.onForm(QStringLiteral("TTerugVoeringForm"), [](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Terugvoering"));
        // Equal minimum and maximum sizes mean the dialog cannot be resized.
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
        auto *note = platform::ui::component<QPlainTextEdit>(dialog, QStringLiteral("Memo1"));
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->isReadOnly());
        EXPECT_TRUE(note->toPlainText().contains(QStringLiteral("gebruikersforum")));
        auto *back = platform::ui::component<QPushButton>(dialog, QStringLiteral("BitBtn1"));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->text(), QStringLiteral("Gaan Terug"));
        // Closes the dialog through its own button, which is what records "accepted" below.
        platform::ui::click(dialog, QStringLiteral("BitBtn1"));
    });
    form.Feedback1->trigger();
    EXPECT_EQ(ui.lines(), QStringList{QStringLiteral("form TTerugVoeringForm -> accepted")});
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(MainCommandsTest, HomeFolderThatCannotBeMadeCurrentIsShownAsAnError)
{
    platform::ui::ScriptedUi ui;
    TMainForm form({QStringLiteral("korvel")});
    form.show();
    // Sets the window by hand to look as if a payroll were open, so there is something to lose
    // when closing fails.
    form.MainPanel->hide();
    form.ButtonPanel->show();
    form.SetStelsel(QStringLiteral("Plaas1"));
    // Changed only after the form is up, so the failure occurs on the way back to the main menu
    // and not while starting.
    platform::core::setHomeFolder(QDir(home.path()).filePath(QStringLiteral("removed")));
    form.findChild<QPushButton *>(QStringLiteral("SpeedButton5"))->click();
    ASSERT_EQ(ui.lines().size(), 1);
    EXPECT_TRUE(ui.lines().at(0).startsWith(QStringLiteral("error: "))) << ui.lines().at(0).toStdString();
    EXPECT_TRUE(ui.lines().at(0).contains(QStringLiteral("removed")));
    // The payroll screen and its name must survive: a close that fails leaves the payroll open.
    EXPECT_FALSE(form.ButtonPanel->isHidden());
    EXPECT_EQ(form.Stelsel(), QStringLiteral("Plaas1"));
}
