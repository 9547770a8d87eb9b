// The backup wizard's way through its pages, and the lists it offers.

#include "shell/forms/BackupWizard.h"

#include "shell/logic/Backup.h"

#include "platform/core/Launcher.h"
#include "platform/core/RegionalSettings.h"
#include "platform/ui/Seam.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>

// Chooses the next step from the page now showing. A backup goes through StartPage, KeusePage,
// StelselPage, WaarPage and BackupPage; a restore skips StelselPage and ends with BackupsPage and
// RestorePage. StuurEpos is not reached from here but from BackupPayrolls, after the user agrees
// to forward the archive.
void TBackupForm::VoortButtonClick()
{
    QWidget *current = NB->currentWidget();
    if (current == StartPage) {
        showPage(KeusePage);
    } else if (current == KeusePage) {
        showPage(RugsteunCheck->isChecked() ? StelselPage : WaarPage);
    } else if (current == StelselPage) {
        if (tickedPayrolls().isEmpty()) {
            platform::ui::error(QStringLiteral("First select a payroll before proceeding"));
            return;
        }
        showPage(WaarPage);
    } else if (current == WaarPage) {
        // Without this test a missing choice would go unnoticed: chosenDrive returns an empty
        // string for it, which archiveFolder takes to mean the program folder.
        if (HDD2check->isChecked() && DiskList->currentItem() == nullptr) {
            platform::ui::error(QStringLiteral("First select the drive where the backup is to be made"));
            return;
        }
        if (RugsteunCheck->isChecked()) {
            showPage(BackupPage);
        } else {
            // Read afresh on each way forward, because the user may have gone back and picked
            // another drive. Ticks set earlier are lost with the old rows.
            ListBackupArchives();
            showPage(BackupsPage);
        }
    } else if (current == BackupPage) {
        BackupPayrolls();
    } else if (current == BackupsPage) {
        showPage(RestorePage);
    } else if (current == RestorePage) {
        RestoreBackup();
    } else if (current == StuurEpos) {
        EmailBackupToSupport();
    } else if (current == EposBoodskap) {
        accept();
    }
}

void TBackupForm::TerugButtonClick()
{
    QWidget *current = NB->currentWidget();
    if (current == StelselPage)
        showPage(KeusePage);
    else if (current == WaarPage)
        showPage(RugsteunCheck->isChecked() ? StelselPage : KeusePage);
    else if (current == BackupPage || current == BackupsPage)
        showPage(WaarPage);
    else if (current == RestorePage || current == StuurEpos)
        showPage(BackupsPage);
}

void TBackupForm::BitBtn3Click()
{
    reject();
}

// QDialog sends Escape and the close box here as well, so one question covers them all. The
// wizard's own endings call accept(), which does not pass through here and closes without asking.
void TBackupForm::reject()
{
    if (platform::ui::askYesNo(QStringLiteral("Cancel backup / restore process?")))
        QDialog::reject();
}

void TBackupForm::SpeedButton1Click()
{
    // The links are read again at each click, and an empty one makes the button do nothing.
    const QString page = shell::readTutorialLinks(programFolder_).backup;
    if (!page.isEmpty())
        platform::core::launcher().openDocument(page, nullptr);
}

void TBackupForm::SpeedButton2Click()
{
    const QString page = shell::readTutorialLinks(programFolder_).autoBackup;
    if (!page.isEmpty())
        platform::core::launcher().openDocument(page, nullptr);
}

// Page changes go through here rather than straight to NB, so that the button caption and the Back
// state follow the page.
void TBackupForm::showPage(QWidget *page)
{
    NB->setCurrentWidget(page);
    UpdateWizardButtons();
}

void TBackupForm::UpdateWizardButtons()
{
    QWidget *current = NB->currentWidget();
    TerugButton->setEnabled(current != StartPage && current != KeusePage);
    // The caption goes by page, not by whether the wizard will close: BackupPage says "Finish"
    // although the mail pages may still follow it.
    const bool last = current == BackupPage || current == RestorePage || current == EposBoodskap;
    VoortButton->setText(last ? QStringLiteral("Finish") : QStringLiteral("Continue"));
}

void TBackupForm::ListPayrollFolders()
{
    StelselList->clear();
    for (const QString &name : shell::listPayrollFolders(homeFolder_)) {
        // Passing the list as parent appends the item. The check box appears only once a check
        // state has been set, so the Unchecked below is needed.
        auto *item = new QListWidgetItem(name, StelselList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TBackupForm::ListDrives()
{
    // Clearing also drops the current item, so chosenDrive returns an empty string until a row
    // becomes current again.
    DiskList->clear();
    DiskList->addItems(DriveLister ? DriveLister() : shell::writableVolumes());
}

void TBackupForm::ListBackupArchives()
{
    BackupList->clear();
    // The archives are fetched before the first row is made, so a failed read leaves the list
    // empty instead of half filled.
    try {
        for (const shell::ArchiveFile &file : shell::listBackupArchives(archiveFolder())) {
            auto *item = new QTreeWidgetItem(BackupList);
            item->setText(0, file.name);
            item->setText(1, platform::core::formatShortDate(file.modified.date()) + QLatin1Char(' ') +
                                 platform::core::formatLongTime(file.modified.time()));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
        }
    } catch (const platform::core::IoError &) {
        platform::ui::error(QStringLiteral(
            "There was an error reading the backup directory. Click ' Go Back ' and try again"));
    }
}

QStringList TBackupForm::tickedPayrolls() const
{
    // Names come out in list order, not in the order of ticking. BackupPayrolls relies on the last
    // of them when it keeps the archive for the mail.
    QStringList names;
    for (int row = 0; row < StelselList->count(); ++row)
        if (StelselList->item(row)->checkState() == Qt::Checked)
            names << StelselList->item(row)->text();
    return names;
}

QString TBackupForm::chosenDrive() const
{
    if (!HDD2check->isChecked() || DiskList->currentItem() == nullptr)
        return QString();
    return DiskList->currentItem()->text();
}

// Serves both the listing and the restore. Rows hold bare file names, so RestoreBackup must join
// them to the same folder they were listed from.
QString TBackupForm::archiveFolder() const
{
    const QString drive = chosenDrive();
    return drive.isEmpty() ? programFolder_ : drive;
}
