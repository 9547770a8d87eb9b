#include "WizardFixture.h"

#include "shell/forms/Main.h"

#include "platform/ui/testing/LayoutCheck.h"

#include <QLabel>
#include <QRadioButton>

using namespace wizardtest;
using platform::ui::Answer;

namespace {

class BackupWizardTest : public ::testing::Test
{
protected:
    Installation inst;
    platform::ui::ScriptedUi ui;

    void SetUp() override
    {
        inst.addPayroll(text("PAY1"), text("Plaas Een"));
        inst.addPayroll(text("PAY2"), text("Plaas Twee"));
    }
};

} // namespace

TEST_F(BackupWizardTest, PagesFollowTheChoicesBothWays)
{
    // From the start, the buttons clicked ("n" forward, "b" back) with the choices made first.
    const struct
    {
        const char *clicks;
        bool restore;
        bool drive;
        const char *page;
        bool backEnabled;
        const char *forward;
    } cases[] = {
        {"", false, false, "StartPage", false, "Next"},
        {"n", false, false, "KeusePage", false, "Continue"},
        {"nn", false, false, "StelselPage", true, "Continue"},
        {"nnn", false, false, "WaarPage", true, "Continue"},
        {"nnnn", false, false, "BackupPage", true, "Finish"},
        {"nnnn", false, true, "BackupPage", true, "Finish"},
        {"nnnnb", false, false, "WaarPage", true, "Continue"},
        {"nnnb", false, false, "StelselPage", true, "Continue"},
        {"nnb", false, false, "KeusePage", false, "Continue"},
        {"nb", false, false, "KeusePage", false, "Continue"},
        {"nn", true, false, "WaarPage", true, "Continue"},
        {"nnb", true, false, "KeusePage", false, "Continue"},
        {"nnn", true, false, "BackupsPage", true, "Continue"},
        {"nnn", true, true, "BackupsPage", true, "Continue"},
        {"nnnb", true, false, "WaarPage", true, "Continue"},
        {"nnnn", true, false, "RestorePage", true, "Finish"},
        {"nnnnb", true, false, "BackupsPage", true, "Continue"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.clicks) + (c.restore ? " restore" : " backup") +
                     (c.drive ? " drive" : ""));
        TBackupForm w;
        (c.restore ? w.HerwinCheck : w.RugsteunCheck)->setChecked(true);
        tick(*w.StelselList, {text("PAY2")});
        if (c.drive) {
            w.HDD2check->setChecked(true);
            w.DiskList->setCurrentRow(0);
        }
        for (const char *k = c.clicks; *k; ++k)
            (*k == 'n' ? w.VoortButton : w.TerugButton)->click();
        EXPECT_EQ(w.NB->currentWidget()->objectName(), text(c.page));
        EXPECT_EQ(w.TerugButton->isEnabled(), c.backEnabled);
        EXPECT_EQ(w.VoortButton->text(), text(c.forward));
    }
    EXPECT_EQ(ui.lines(), QStringList{});
}

TEST_F(BackupWizardTest, ControlsShowWhatIsChosen)
{
    TBackupForm w;
    w.show();
    EXPECT_EQ(w.windowTitle(), text("Backup/Restore"));
    EXPECT_TRUE(w.VoortButton->isDefault());
    EXPECT_EQ(w.StelselList->count(), 2);
    EXPECT_EQ(w.StelselList->item(0)->text(), text("PAY1"));
    EXPECT_EQ(w.DiskList->count(), 1);
    EXPECT_FALSE(w.DiskList->isEnabled());
    w.VoortButton->click();
    EXPECT_FALSE(w.Label13->isVisible());
    w.HerwinCheck->setChecked(true);
    EXPECT_TRUE(w.Label13->isVisible());
    w.RugsteunCheck->setChecked(true);
    EXPECT_FALSE(w.Label13->isVisible());
    w.HDD2check->setChecked(true);
    EXPECT_TRUE(w.DiskList->isEnabled());
    w.HddCheck->setChecked(true);
    EXPECT_FALSE(w.DiskList->isEnabled());
}

TEST_F(BackupWizardTest, FoldersWithADotAreNoPayrolls)
{
    QDir().mkpath(inst.home + text("/.verborge"));
    QDir().mkpath(inst.home + text("/Ou.stelsel"));
    QDir().mkpath(inst.home + text("/Leeg"));
    TBackupForm w;
    QStringList rows;
    for (int row = 0; row < w.StelselList->count(); ++row)
        rows << w.StelselList->item(row)->text();
    EXPECT_EQ(rows, (QStringList{"Leeg", "PAY1", "PAY2"}));
}

TEST_F(BackupWizardTest, AnEmptyChoiceIsRefusedAndTheWizardStays)
{
    TBackupForm w;
    w.VoortButton->click();
    w.VoortButton->click();
    w.VoortButton->click(); // nothing ticked
    EXPECT_EQ(w.NB->currentWidget(), w.StelselPage);
    tick(*w.StelselList, {text("PAY1")});
    w.VoortButton->click();
    w.HDD2check->setChecked(true);
    w.VoortButton->click(); // no drive chosen
    EXPECT_EQ(w.NB->currentWidget(), w.WaarPage);
    EXPECT_EQ(ui.lines(), (QStringList{"error: First select a payroll before proceeding",
                                       "error: First select the drive where the backup is to be made"}));
}

TEST_F(BackupWizardTest, CancelAsksAndOnlyYesCloses)
{
    TBackupForm w;
    w.show();
    ui.answer(Answer::No).answer(Answer::Yes);
    w.BitBtn3->click();
    EXPECT_TRUE(w.isVisible());
    w.BitBtn3->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(ui.lines(), (QStringList{"confirmation: Cancel backup / restore process? -> No",
                                       "confirmation: Cancel backup / restore process? -> Yes"}));
}

TEST_F(BackupWizardTest, BacksUpTheTickedPayrollsAndGoesOnPastOneThatFails)
{
    testsupport::writeFile(inst.program + text("/PAY1.ZIP"), "old PAY1");
    testsupport::writeFile(inst.program + text("/PAY1_1.ZIP"), "older PAY1");
    TBackupForm w;
    w.show();
    toBackupPage(w, {text("PAY1"), text("PAY2")}, false);
    ASSERT_EQ(w.NB->currentWidget(), w.BackupPage);
    QDir(inst.folder(text("PAY1"))).removeRecursively(); // gone after it was ticked
    ui.answer(Answer::No);
    w.VoortButton->click();
    const QStringList lines = ui.lines();
    ASSERT_EQ(lines.size(), 3) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[0].startsWith(text("message: Exception: "))) << lines[0].toStdString();
    EXPECT_EQ(lines.mid(1),
              (QStringList{"information: Backup complete",
                           "information: Do you want to forward the backup to Korvel Lone Support? -> No"}));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(testsupport::readFile(inst.program + text("/PAY1.ZIP")), QByteArray("old PAY1"));
    EXPECT_EQ(testsupport::readFile(inst.program + text("/PAY1_1.ZIP")), QByteArray("older PAY1"));
    EXPECT_TRUE(entryNames(inst.program + text("/PAY2.ZIP")).size() > 0);
}

TEST_F(BackupWizardTest, ToADriveAndOnToTheMailPage)
{
    TBackupForm w;
    w.show();
    toBackupPage(w, {text("PAY1")}, true);
    ui.answer(Answer::Yes);
    w.VoortButton->click();
    EXPECT_EQ(w.NB->currentWidget(), w.StuurEpos);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(QFileInfo::exists(inst.drive + text("PAY1.ZIP")));
    EXPECT_FALSE(QFileInfo::exists(inst.program + text("/PAY1.ZIP")));
    EXPECT_EQ(testsupport::readFile(inst.program + text("/SendData.inf")),
              (text("ZIP") + inst.drive + text("PAY1.ZIP\r\n")).toUtf8());
}

TEST_F(BackupWizardTest, TutorialButtonsOpenTheirPagesWhenSet)
{
    {
        TBackupForm w;
        w.SpeedButton1->click();
        w.SpeedButton2->click();
        EXPECT_EQ(ui.lines(), QStringList{});
    }
    testsupport::writeFile(inst.program + text("/KorvelLone.ini"),
                           "[Links]\r\nBackupTutorial=https://video.example/rugsteun\r\n"
                           "AutoBackupTutorial=https://video.example/outo\r\n");
    TBackupForm w;
    w.SpeedButton1->click();
    w.SpeedButton2->click();
    EXPECT_EQ(ui.lines(),
              (QStringList{"open https://video.example/rugsteun", "open https://video.example/outo"}));
}

TEST_F(BackupWizardTest, EveryPageLaysOutWhole)
{
    testsupport::writeFile(inst.program + text("/PAY1.ZIP"), "x");
    TBackupForm w;
    w.show();
    w.HerwinCheck->setChecked(true);
    for (int i = 0; i < w.NB->count(); ++i) {
        w.NB->setCurrentIndex(i);
        SCOPED_TRACE(w.NB->currentWidget()->objectName().toStdString());
        EXPECT_EQ(platform::ui::checkLayout(w).lines(), QStringList{});
    }
}

TEST_F(BackupWizardTest, AGenerationThatCannotMoveEndsTheRun)
{
    for (int g = 0; g <= 7; ++g)
        testsupport::writeFile(
            inst.program + (g == 0 ? text("/PAY1.ZIP") : QStringLiteral("/PAY1_%1.ZIP").arg(g)), "old");
    QDir().mkpath(inst.program + text("/PAY1_8.ZIP/vol")); // cannot be deleted to make room
    TBackupForm w;
    w.show();
    toBackupPage(w, {text("PAY1"), text("PAY2")}, false);
    w.VoortButton->click();
    const QStringList lines = ui.lines();
    ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[0].startsWith(text("error: The oldest backup could not be deleted")))
        << lines[0].toStdString();
    EXPECT_EQ(w.NB->currentWidget(), w.BackupPage);
    EXPECT_FALSE(QFileInfo::exists(inst.program + text("/PAY2.ZIP")));
}

TEST_F(BackupWizardTest, TheStartScreenButtonOpensTheWizard)
{
    TMainForm main({text("korvel")});
    main.BitBtn6->setEnabled(true);
    ui.answer(Answer::Yes); // the wizard left with Cancel
    main.BitBtn6->click();
    EXPECT_EQ(ui.lines(), (QStringList{"form TBackupForm -> rejected",
                                       "confirmation: Cancel backup / restore process? -> Yes"}));
}
