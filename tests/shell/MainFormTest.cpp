/*
 * Checks the main window in its two states, the start screen and the payroll screen, and the ways
 * back from the second to the first. pretendPayrollOpen sets by hand what an open payroll leaves
 * behind, and expectStartScreenAfterClosing checks that closing undid it. Part of that state lies
 * outside the form and outlives it: the process's current folder, the interface language and the
 * flags in data::shellState. The tests therefore start from folders of their own, and a form is
 * expected to reset the language and flags when it is built.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>

#include "platform/core/IoError.h"
#include "platform/core/Paths.h"
#include "platform/ui/Language.h"
#include "platform/ui/testing/TestSeam.h"
#include "shell/forms/Main.h"
#include "data/logic/SharedState.h"
#include "support/TestSupport.h"

namespace {

// Each test runs with a home folder of its own and gets the process's current folder back.
class MainFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(elsewhere.isValid());
        platform::core::setHomeFolder(home.path());
        // Starts away from the home folder, so that a later move to it can be seen.
        ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    }

    // What an opened payroll leaves on the window.
    static void pretendPayrollOpen(TMainForm &form)
    {
        form.MainPanel->hide();
        form.ButtonPanel->show();
        form.Reports1->menuAction()->setVisible(true);
        form.SetStelsel(QStringLiteral("Plaas1"));
        form.SetGebruiker(QStringLiteral("Annatjie"));
        form.StaticText1->setText(QStringLiteral("Plaas1"));
        form.setWindowTitle(QStringLiteral("Plaas Een (Edms) Bpk"));
        // A global flag, not part of the form: left set, it would carry over into the next test.
        data::shellState.GeenFirma = true;
    }

    static void expectStartScreenAfterClosing(TMainForm &form, const QString &home)
    {
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link, giving one folder two spellings.
        EXPECT_EQ(QDir(QDir::currentPath()).canonicalPath(), QDir(home).canonicalPath());
        // isHidden looks at the panel's own state, whereas isVisible would also be false whenever
        // the window itself is not showing.
        EXPECT_FALSE(form.MainPanel->isHidden());
        EXPECT_TRUE(form.ButtonPanel->isHidden());
        EXPECT_FALSE(form.Reports1->menuAction()->isVisible());
        EXPECT_EQ(form.Stelsel(), QString());
        EXPECT_EQ(form.Gebruiker(), QString());
        EXPECT_EQ(form.StatusPanel[1]->text(), QString());
        EXPECT_EQ(form.StatusPanel[2]->text(), QString());
        // Closing leaves the title empty and the window 405 high, unlike a newly built form, which
        // has the title "Korvel Lone" and a height of 730.
        EXPECT_EQ(form.windowTitle(), QString());
        EXPECT_EQ(form.size(), QSize(1020, 405));
        EXPECT_FALSE(data::shellState.GeenFirma);
    }

    QTemporaryDir home;
    QTemporaryDir elsewhere;
    // Declared after the temporary folders and so destroyed before them: the process leaves a
    // folder before it is deleted.
    testsupport::SavedFolders saved;
};

QPushButton *button(const TMainForm &form, const char *name)
{
    // Finds the button by object name and gives null when there is none, so a renamed button shows
    // up here and not at compile time.
    return form.findChild<QPushButton *>(QLatin1String(name));
}

} // namespace

TEST_F(MainFormTest, EnglishFlagComesFromTheFirstArgumentOnly)
{
    platform::ui::ScriptedUi ui; // gives the interface language back afterwards
    TMainForm english({QStringLiteral("korvel"), QStringLiteral("/eng")});
    EXPECT_TRUE(platform::ui::english());
    // The switch comes second here, so it does not count, and building this form must also undo
    // the English set by the one before.
    TMainForm second({QStringLiteral("korvel"), QStringLiteral("Plaas1"), QStringLiteral("/ENG")});
    EXPECT_FALSE(platform::ui::english());
    // Switched on by hand, so the last check passes only if the form itself turns English off when
    // it gets no argument.
    platform::ui::setEnglish(true);
    TMainForm none({QStringLiteral("korvel")});
    EXPECT_FALSE(platform::ui::english());
}

TEST_F(MainFormTest, StartsOnTheStartScreenWithItsStateCleared)
{
    TMainForm form({QStringLiteral("korvel")});
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Korvel Lone"));
    EXPECT_EQ(form.size(), QSize(1020, 730));
    // The form is not shown in this test; size and panel state are what the constructor alone
    // leaves.
    EXPECT_EQ(form.minimumSize(), form.maximumSize()); // not resizable
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form.Label17->text(), QStringLiteral("2023f"));
    EXPECT_EQ(form.Label11->text(), QStringLiteral("Check for Updates"));
    EXPECT_EQ(form.TitlePanel->height(), 109);

    EXPECT_FALSE(form.MainPanel->isHidden());
    EXPECT_TRUE(form.ButtonPanel->isHidden());
    EXPECT_FALSE(form.Reports1->menuAction()->isVisible());
    // For an action this is its own setting and does not depend on the window being on screen.
    EXPECT_TRUE(form.Blacklist1->isVisible());
    EXPECT_TRUE(form.Feedback1->isVisible());
    EXPECT_EQ(form.Blacklist1->text(), QStringLiteral("&Black list"));
    EXPECT_EQ(form.Feedback1->text(), QStringLiteral("&Feedback"));

    EXPECT_EQ(form.Stelsel(), QString());
    EXPECT_EQ(form.Gebruiker(), QString());
    EXPECT_FALSE(data::paySheetState.LabourCosting);
    EXPECT_FALSE(data::shellState.GeenFirma);
    EXPECT_FALSE(data::shellState.ExitPayRoll);
    EXPECT_FALSE(data::shellState.JaarAfsluit);

    const int widths[3] = {330, 150, 150};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(form.StatusPanel[i]->width(), widths[i]) << i;
}

TEST_F(MainFormTest, StartScreenButtonsThreeFiveAndSixStartDisabled)
{
    TMainForm form({QStringLiteral("korvel")});
    // Captions are compared whole, with the & that marks the shortcut letter and any trailing
    // space, as in "&Delete a payroll ".
    const struct
    {
        const char *name;
        const char *caption;
        bool enabled;
    } buttons[] = {
        {"BitBtn3", "&Select a payroll to work in", false}, {"BitBtn2", "C&reate a new payroll", true},
        {"BitBtn5", "&Rebuild corrupt data", false},        {"BitBtn6", "&Backup / Restore ", false},
        {"BitBtn7", "Close payroll and E&xit ", true},      {"BitBtn4", "&Delete a payroll ", true},
        {"BitBtn8", "&Fix key violation errors", true},     {"BitBtn9", "Backup Help", true},
    };
    for (const auto &b : buttons) {
        QPushButton *found = button(form, b.name);
        // Stops the test before a missing button is dereferenced below.
        ASSERT_NE(found, nullptr) << b.name;
        EXPECT_EQ(found->text(), QString::fromUtf8(b.caption)) << b.name;
        EXPECT_EQ(found->isEnabled(), b.enabled) << b.name;
    }
}

TEST_F(MainFormTest, FirstShowingMakesTheProgramUsable)
{
    TMainForm form({QStringLiteral("korvel")});
    form.show();
    // Showing the form is what enables this button; the same button is disabled on a form that was
    // only built. The other two stay off, here with an empty home folder.
    EXPECT_TRUE(form.BitBtn3->isEnabled());
    EXPECT_FALSE(form.BitBtn5->isEnabled());
    EXPECT_FALSE(form.BitBtn6->isEnabled());
}

TEST_F(MainFormTest, WritersShowUserAndPayrollInTheirStatusPanels)
{
    TMainForm form({QStringLiteral("korvel")});
    form.SetGebruiker(QStringLiteral("Annatjie"));
    form.SetStelsel(QStringLiteral("Plaas1"));
    EXPECT_EQ(form.Gebruiker(), QStringLiteral("Annatjie"));
    EXPECT_EQ(form.Stelsel(), QStringLiteral("Plaas1"));
    // The writers update the value and its panel together: panel 1 holds the user, panel 2 the
    // payroll. Panel 0 stays free for hints.
    EXPECT_EQ(form.StatusPanel[1]->text(), QStringLiteral("Annatjie"));
    EXPECT_EQ(form.StatusPanel[2]->text(), QStringLiteral("Plaas1"));
    EXPECT_EQ(form.StatusPanel[0]->text(), QString());
}

TEST_F(MainFormTest, HintOfTheControlUnderTheMouseGoesToPanelZero)
{
    TMainForm form({QStringLiteral("korvel")});
    form.show();
    // The three points are the position in the widget, in the window and on the screen. Sending
    // the event directly means the real mouse pointer plays no part.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(form.BitBtn2, &enter);
    EXPECT_EQ(form.StatusPanel[0]->text(), form.BitBtn2->statusTip());
    // Without this, a button with no hint would pass the comparison above, empty against empty.
    EXPECT_FALSE(form.StatusPanel[0]->text().isEmpty());
    // The user and payroll panels stay in place beside the hint.
    EXPECT_TRUE(form.StatusPanel[1]->isVisible());
    EXPECT_TRUE(form.StatusPanel[2]->isVisible());
}

TEST_F(MainFormTest, ClosingThePayrollShowsTheStartScreenWhetherOrNotOneIsOpen)
{
    // Closing with nothing open must end in the same state as closing a payroll, with no error.
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "payroll open" : "none open");
        // Repeated in the loop because the first round ends in the home folder; without it the
        // second could not show that closing moves there.
        ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
        TMainForm form({QStringLiteral("korvel")});
        form.show();
        if (open)
            pretendPayrollOpen(form);
        form.ClosePayroll1Click();
        expectStartScreenAfterClosing(form, home.path());
    }
}

TEST_F(MainFormTest, BackToMainMenuClosesThePayroll)
{
    TMainForm form({QStringLiteral("korvel")});
    form.show();
    pretendPayrollOpen(form);
    // Goes through the button, where the test above calls the handler directly; the outcome must
    // be the same.
    button(form, "SpeedButton5")->click();
    expectStartScreenAfterClosing(form, home.path());
}

TEST_F(MainFormTest, BlackListClosesThePayrollBeforeTheListShows)
{
    TMainForm form({QStringLiteral("korvel")});
    form.show();
    pretendPayrollOpen(form);
    bool startScreenUnderList = false;
    int shown = 0;
    // A static hook shared by all forms. It holds references to the locals of this test, so it has
    // to be cleared before they go out of scope.
    TMainForm::showBlackList = [&](QWidget *parent) {
        ++shown;
        EXPECT_EQ(parent, &form);
        // Taken while the list is being shown: looking only afterwards could not tell whether the
        // payroll closed before or after it.
        startScreenUnderList =
            !form.MainPanel->isHidden() && form.ButtonPanel->isHidden() && form.Stelsel().isEmpty();
    };
    form.Blacklist1->trigger();
    TMainForm::showBlackList = nullptr;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(startScreenUnderList);
    expectStartScreenAfterClosing(form, home.path());
}

TEST_F(MainFormTest, ClosingWithTheHomeFolderGoneRaisesTheIoError)
{
    TMainForm form({QStringLiteral("korvel")});
    form.show();
    pretendPayrollOpen(form);
    // The folder does not exist, so it cannot be made the current one.
    platform::core::setHomeFolder(home.filePath(QStringLiteral("removed")));
    EXPECT_THROW(form.ClosePayroll1Click(), platform::core::IoError);
    // The failure must come before anything is changed: the current folder is the old one and the
    // payroll screen is still up.
    EXPECT_EQ(QDir(QDir::currentPath()).canonicalPath(), QDir(elsewhere.path()).canonicalPath());
    EXPECT_FALSE(form.ButtonPanel->isHidden());
}

TEST_F(MainFormTest, CloseAndExitClosesTheWindowAndThePayroll)
{
    TMainForm form({QStringLiteral("korvel")});
    form.show();
    pretendPayrollOpen(form);
    form.BitBtn7->click();
    // Closing only hides the window here. The form object lives until the end of the test, so its
    // fields can still be read below.
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(QDir(QDir::currentPath()).canonicalPath(), QDir(home.path()).canonicalPath());
    EXPECT_EQ(form.Stelsel(), QString());
}

TEST_F(MainFormTest, PayrollScreenHoldsItsCommandsAndTheNotifications)
{
    TMainForm form({QStringLiteral("korvel")});
    const char *const names[] = {"ByvoegButton",      "SpeedButton9", "LoneButton",     "IRP5Button",
                                 "SpeedButton7",      "SpeedButton6", "SpeedButton4",   "SpeedButton10",
                                 "JaarafsluitButton", "OpstelButton", "WagwoordButton", "SpeedButton5"};
    for (const char *name : names) {
        QPushButton *found = button(form, name);
        ASSERT_NE(found, nullptr) << name;
        // Being inside the panel is what makes these buttons appear and disappear with the payroll
        // screen.
        EXPECT_TRUE(form.ButtonPanel->isAncestorOf(found)) << name;
    }
    EXPECT_EQ(button(form, "SpeedButton5")->text(), QStringLiteral("&Back to MAIN MENU"));
    EXPECT_TRUE(form.ButtonPanel->isAncestorOf(form.Memo1));
    EXPECT_TRUE(form.Memo1->isReadOnly());
    // The count takes in separators, which Qt also keeps as actions. The Reports menu and the
    // popup menu must have equally many, so an entry added to one needs this number looked at for
    // both.
    EXPECT_EQ(form.Reports1->actions().size(), 7);
    EXPECT_EQ(form.PopupMenu1->actions().size(), 7);
}
