/*
 * Shows the real main window and checks what a user sees once start-up has finished. The fixture
 * builds a home folder in a temporary directory, points the program's global folders at it and
 * hooks RunStartUpSequence into MainFormStartUp. Each test writes its version note, and where
 * needed news and an old payroll, to disk before it shows a TMainForm. It then reads back the
 * labels and buttons, and after an upgrade also the payroll's markers and the global upgrade
 * window.
 */
#include <gtest/gtest.h>

#include "UpgradeFixture.h"

#include "shell/forms/Main.h"
#include "shell/forms/StartUpScreen.h"
#include "shell/forms/UpgradeStatus.h"
#include "shell/logic/DataVersions.h"
#include "shell/logic/StartUpSequence.h"
#include "data/logic/TableSet.h"

#include "platform/core/Paths.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/TestSeam.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace upgradetest;
using platform::core::joinPath;

namespace {

class MainFormStartUpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        home = dir.path();
        makeHome(home);
        platform::core::setHomeFolder(home);
        platform::core::setProgramFolder(home);
        // The fixture owns this global window. It has to exist before a form is shown, because the
        // upgrade started by the form leaves its progress in it.
        FormUpgradeStatus = new TFormUpgradeStatus;
        MainFormStartUp = RunStartUpSequence;
    }

    void TearDown() override
    {
        MainFormStartUp = nullptr;
        delete FormUpgradeStatus;
        FormUpgradeStatus = nullptr;
    }

    QTemporaryDir dir;
    // Constructed before SetUp changes the global folders and, being declared after dir, destroyed
    // before the temporary folder is removed.
    testsupport::SavedFolders saved;
    QString home;
    platform::ui::ScriptedUi ui;
};

TEST_F(MainFormStartUpTest, FirstShowingUpgradesThePayrollsAndFillsTheStartScreen)
{
    makeOldPayroll(home, QStringLiteral("Plaas1"), QStringLiteral("Plaas Een"));
    // Splits at the caret and the star into version 2024a, title "New tax tables" and a message
    // with bold tags, which must reach Edit1 as plain characters.
    testsupport::writeFile(joinPath(home, QStringLiteral("KorvelLoneVersion.txt")),
                           "2024a^New tax tables*<b>Please</b> update\r\n");
    testsupport::writeFile(joinPath(home, shell::NotificationsFile), "Hallo  w\xearld\r\n");

    TMainForm form({QStringLiteral("korvel")});
    form.show();

    ASSERT_EQ(ui.lines().size(), 1) << ui.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(ui.lines()[0].contains(QStringLiteral(
        "A new update for KORVEL LONE is available. Please close KORVEL LONE before running the UPDATE.")));
    EXPECT_EQ(form.Label10->text(),
              QStringLiteral("PLEASE CLOSE KORVEL LONE AND UPDATE TO 2024a : New tax tables"));
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("<b>Please</b> update"));
    EXPECT_FALSE(form.Edit1->isHidden());
    // The two blanks became one, byte EA was read as ê, and the closing line break was dropped.
    EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("Hallo w\u00earld"));
    EXPECT_TRUE(form.BitBtn3->isEnabled());
    EXPECT_TRUE(form.BitBtn5->isEnabled());
    EXPECT_TRUE(form.BitBtn6->isEnabled());

    // Sorted because the two lists are compared position by position.
    QStringList markers = data::markerMasters();
    markers.sort();
    EXPECT_EQ(markersIn(joinPath(home, QStringLiteral("Plaas1"))), markers);
    // The upgrade window went away with its lines emptied; its bars ended full.
    EXPECT_FALSE(FormUpgradeStatus->isVisible());
    // isHidden reports the label's own state; isVisible would be false for any label in a closed
    // window.
    EXPECT_TRUE(FormUpgradeStatus->Label1->isHidden());
    EXPECT_EQ(FormUpgradeStatus->Label1->text(), QString());
    EXPECT_TRUE(FormUpgradeStatus->Label2->isHidden());
    EXPECT_EQ(FormUpgradeStatus->ProgressBar1->value(), FormUpgradeStatus->ProgressBar1->maximum());
    // The record bar ends on the last table restructured: 2023a's pay sheet of two records.
    EXPECT_EQ(FormUpgradeStatus->ProgressBar2->value(), 2);
    EXPECT_EQ(FormUpgradeStatus->ProgressBar2->maximum(), 2);
}

TEST_F(MainFormStartUpTest, SameReleaseWithoutMessageHidesTheMessageLine)
{
    // The single blank after the star counts as no message, and 2023f is the running release.
    testsupport::writeFile(joinPath(home, QStringLiteral("KorvelLoneVersion.txt")), "2023f^Korvel Lone* ");
    TMainForm form({QStringLiteral("korvel")});
    form.show();
    EXPECT_EQ(ui.lines(), QStringList{});
    EXPECT_EQ(form.Label10->text(),
              QStringLiteral("YOU ARE CURRENTLY WORKING ON THE LATEST VERSION OF KORVEL LONE"));
    EXPECT_TRUE(form.Edit1->isHidden());
    const auto *caption = form.findChild<QLabel *>(QStringLiteral("Label5"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("MESSAGE RECEIVED :"));
    EXPECT_TRUE(caption->isHidden());
    EXPECT_TRUE(form.BitBtn3->isEnabled());
}

} // namespace
