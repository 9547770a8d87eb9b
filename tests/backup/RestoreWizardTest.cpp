/*
 * Clicks through the restore half of the backup wizard and checks its messages, its pages and the
 * files on disk. PAY1 starts with the company name Plaas Een; a test backs it up or crafts an
 * archive, changes the name to a Verander text and restores, so the name read back tells whether
 * the restore took effect. What the wizard says lands in the ScriptedUi and is compared as a full
 * list, so an extra message fails a test as much as a missing one.
 */
#include "WizardFixture.h"
#include "BackupFixture.h"

#include "shell/logic/Backup.h"
#include "shell/logic/OpenPayroll.h"

#include <QRadioButton>

using namespace wizardtest;
using backuptest::craftArchive;
using platform::ui::Answer;

namespace {

class RestoreWizardTest : public ::testing::Test
{
protected:
    Installation inst;
    platform::ui::ScriptedUi ui;

    void SetUp() override { inst.addPayroll(text("PAY1"), text("Plaas Een")); }

    // Restores the rows ticked from the program folder or the drive.
    void restore(const QStringList &rows, bool fromDrive)
    {
        // An ASSERT that fails here leaves this helper only; the calling test goes on with its own
        // checks.
        TBackupForm w;
        w.show();
        toBackupsPage(w, fromDrive);
        ASSERT_EQ(w.NB->currentWidget(), w.BackupsPage);
        tick(*w.BackupList, rows);
        w.VoortButton->click();
        ASSERT_EQ(w.NB->currentWidget(), w.RestorePage);
        w.VoortButton->click();
        // The wizard closes once something was ticked, even if each archive was refused, so the
        // refusal tests can use this helper too.
        EXPECT_FALSE(w.isVisible());
    }
};

} // namespace

TEST_F(RestoreWizardTest, ListsEveryZipWithItsTimeSorted)
{
    // The files hold a single letter and no zip data: the list goes by the extension, in capitals
    // or not, and does not open the archives.
    testsupport::writeFile(inst.drive + text("b.zip"), "x");
    testsupport::writeFile(inst.drive + text("A.ZIP"), "x");
    testsupport::writeFile(inst.drive + text("notes.txt"), "x");
    const QDateTime when(QDate(2026, 3, 4), QTime(14, 5, 6));
    // Qt sets a file time only on an open file, hence the open before and the close after.
    QFile a(inst.drive + text("A.ZIP"));
    ASSERT_TRUE(a.open(QIODevice::ReadWrite));
    ASSERT_TRUE(a.setFileTime(when, QFileDevice::FileModificationTime));
    a.close();
    // The format is in force only while the page is filled and is unset before the first check, so
    // a failed ASSERT cannot leave it to later tests. With day 4 and month 3, a swapped order
    // would show as 03/04/2026.
    qputenv("KORVEL_SHORT_DATE_FORMAT", "dd/MM/yyyy");
    TBackupForm w;
    toBackupsPage(w, true);
    qunsetenv("KORVEL_SHORT_DATE_FORMAT");
    ASSERT_EQ(w.BackupList->topLevelItemCount(), 2);
    EXPECT_EQ(w.BackupList->headerItem()->text(0), text("Payroll"));
    EXPECT_EQ(w.BackupList->headerItem()->text(1), text("Last Backup"));
    EXPECT_EQ(w.BackupList->topLevelItem(0)->text(0), text("A.ZIP"));
    EXPECT_EQ(w.BackupList->topLevelItem(1)->text(0), text("b.zip"));
    EXPECT_EQ(w.BackupList->topLevelItem(0)->text(1), text("04/03/2026 14:05:06"));
}

TEST_F(RestoreWizardTest, AFolderThatCannotBeReadIsReported)
{
    TBackupForm w;
    // The folder goes after the wizard is built but before the page reads it. The drive list still
    // names it, as the fixture's lister returns a fixed path.
    QDir(inst.drive).removeRecursively();
    toBackupsPage(w, true);
    EXPECT_EQ(w.NB->currentWidget(), w.BackupsPage);
    EXPECT_EQ(ui.lines(),
              QStringList{"error: There was an error reading the backup directory. Click ' Go Back ' "
                          "and try again"});
}

TEST_F(RestoreWizardTest, BringsTheBackedUpCompanyBack)
{
    shell::backupPayroll(inst.home, inst.program, text("PAY1"), QString());
    // Changed after the backup, so only a real restore can bring Plaas Een back.
    Installation::setCompany(inst.folder(text("PAY1")), text("Verander"));
    restore({text("PAY1.ZIP")}, false);
    EXPECT_EQ(ui.lines(), QStringList{"information: Restore completed"});
    EXPECT_EQ(Installation::company(inst.folder(text("PAY1"))), text("Plaas Een"));
}

TEST_F(RestoreWizardTest, AnArchiveFromElsewhereComesIntoThisHomeFolder)
{
    shell::backupPayroll(inst.home, inst.program, text("PAY1"), QString());
    // The payroll's path inside the archive is relative to the archive root, not to the home
    // folder; the extracted files are found under the same path.
    const QString stored = QDir(shell::archiveRootOf(inst.home)).relativeFilePath(inst.folder(text("PAY1")));
    QTemporaryDir out;
    platform::archive::extractArchive(inst.program + text("/PAY1.ZIP"), out.path());
    const QString firma = out.filePath(stored + text("/FIRMA.DB"));
    // The same files are packed again under other/place/PAY1, so just the last folder name still
    // matches this installation.
    platform::archive::createArchive(inst.drive + text("PAY1.ZIP"),
                                     {{text("other/place/PAY1"), QString(), {}},
                                      {text("other/place/PAY1/FIRMA.DB"), firma, {}},
                                      {text("other/place/PAY1/PDFPayslips/Maart.pdf"),
                                       out.filePath(stored + text("/PDFPayslips/Maart.pdf")),
                                       {}}});
    Installation::setCompany(inst.folder(text("PAY1")), text("Verander"));
    restore({text("PAY1.ZIP")}, true);
    EXPECT_EQ(ui.lines(), QStringList{"information: Restore completed"});
    EXPECT_EQ(Installation::company(inst.folder(text("PAY1"))), text("Plaas Een"));
    // The foreign path must not appear under either base it could be resolved against, the home
    // folder or the archive root.
    EXPECT_FALSE(QFileInfo::exists(inst.home + text("/other")));
    EXPECT_FALSE(QFileInfo::exists(QDir(shell::archiveRootOf(inst.home)).filePath(text("other"))));
}

TEST_F(RestoreWizardTest, ArchivesThatAreNoPayrollBackupAreRefusedWithNothingWritten)
{
    // The raw bytes are kept, so that even a rewrite with the same company name would be noticed.
    const QByteArray before = testsupport::readFile(inst.folder(text("PAY1")) + text("/FIRMA.DB"));
    // Four ways to be no payroll backup: a path that climbs out with "..", two payroll folders in
    // one archive, a dot in the folder name, and a table in no folder at all. Each has a FIRMA.DB,
    // so that file alone is not enough.
    craftArchive(inst.drive + text("ESCAPE.ZIP"), {{"x/PAY1/FIRMA.DB", "evil"}, {"x/PAY1/../../x", "evil"}});
    craftArchive(inst.drive + text("TWO.ZIP"), {{"k/PAY1/FIRMA.DB", "a"}, {"k/PAY2/FIRMA.DB", "b"}});
    craftArchive(inst.drive + text("DOT.ZIP"), {{"k/PAY.1/FIRMA.DB", "a"}});
    craftArchive(inst.drive + text("LOOSE.ZIP"), {{"FIRMA.DB", "a"}});
    restore({text("ESCAPE.ZIP"), text("TWO.ZIP"), text("DOT.ZIP"), text("LOOSE.ZIP")}, true);
    // The messages come in the order of the sorted list, not in the order the names were given to
    // restore().
    EXPECT_EQ(ui.lines(), (QStringList{"error: DOT.ZIP holds no payroll backup.",
                                       "error: ESCAPE.ZIP holds no payroll backup.",
                                       "error: LOOSE.ZIP holds no payroll backup.",
                                       "error: TWO.ZIP holds no payroll backup."}));
    // Hidden entries are listed too, so a leftover working folder with a leading dot would fail
    // this.
    EXPECT_EQ(QDir(inst.home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"PAY1"});
    // Where the climbing entry would land if x/PAY1 were mapped to the home folder's PAY1:
    // home/PAY1/../../x is x beside home.
    EXPECT_FALSE(QFileInfo::exists(inst.dir.filePath(text("x"))));
    EXPECT_EQ(testsupport::readFile(inst.folder(text("PAY1")) + text("/FIRMA.DB")), before);
}

TEST_F(RestoreWizardTest, APayrollOpenElsewhereIsNotRestoredAndCompletedIsNotClaimed)
{
    inst.addPayroll(text("PAY2"), text("Plaas Twee"));
    shell::backupPayroll(inst.home, inst.program, text("PAY1"), QString());
    shell::backupPayroll(inst.home, inst.program, text("PAY2"), QString());
    Installation::setCompany(inst.folder(text("PAY1")), text("Verander Een"));
    Installation::setCompany(inst.folder(text("PAY2")), text("Verander Twee"));
    {
        // The worker is another process that keeps the table open for 60000 ms, long enough to
        // outlast the restore. Going on before it reports ready could let the restore win the
        // race.
        backuptest::Worker open({text("open"), inst.folder(text("PAY1")), text("firma.db"), text("60000")});
        ASSERT_TRUE(open.waitReady());
        restore({text("PAY1.ZIP"), text("PAY2.ZIP")}, false);
    }
    // PAY2 is restored below, yet no completed message may follow the error: one refused payroll
    // withholds it for the whole run.
    EXPECT_EQ(ui.lines(),
              QStringList{"error: PAY1 is open on another workstation. Close it there and restore again."});
    EXPECT_EQ(Installation::company(inst.folder(text("PAY1"))), text("Verander Een"));
    EXPECT_EQ(Installation::company(inst.folder(text("PAY2"))), text("Plaas Twee"));
}

TEST_F(RestoreWizardTest, FinishWithNothingTickedSaysNothingWasRestoredAndStays)
{
    shell::backupPayroll(inst.home, inst.program, text("PAY1"), QString());
    Installation::setCompany(inst.folder(text("PAY1")), text("Verander"));
    TBackupForm w;
    w.show();
    toBackupsPage(w, false);
    ASSERT_EQ(w.BackupList->topLevelItemCount(), 1);
    // The page can be left with no row ticked; the complaint comes at the finish.
    w.VoortButton->click();
    ASSERT_EQ(w.NB->currentWidget(), w.RestorePage);
    w.VoortButton->click();
    EXPECT_EQ(ui.lines(), QStringList{"error: Nothing was restored: no backup was ticked."});
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.NB->currentWidget(), w.RestorePage);
    EXPECT_EQ(Installation::company(inst.folder(text("PAY1"))), text("Verander"));
    // Ticked on the page before, it is restored.
    w.TerugButton->click();
    // The same wizard goes on after the error, so its list must still be filled and accept ticks
    // after going back.
    tick(*w.BackupList, {text("PAY1.ZIP")});
    w.VoortButton->click();
    w.VoortButton->click();
    // The transcript still holds the earlier error, hence only the last line is compared.
    EXPECT_EQ(ui.lines().last(), text("information: Restore completed"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Installation::company(inst.folder(text("PAY1"))), text("Plaas Een"));
}
