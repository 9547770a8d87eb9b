// The backup wizard's work: the backups, the restores and the mail to support.

#include "shell/forms/BackupWizard.h"

#include "shell/logic/Backup.h"

#include "platform/core/Paths.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTreeWidget>

namespace {

// Gives the text shown to the user for a caught exception. The cast works on a pointer, so any
// exception that is not an IoError yields null and falls through to what(), read as UTF-8.
QString textOf(const std::exception &e)
{
    if (const auto *io = dynamic_cast<const platform::core::IoError *>(&e))
        return io->systemText();
    return QString::fromUtf8(e.what());
}

} // namespace

void TBackupForm::BackupPayrolls()
{
    const QStringList payrolls = tickedPayrolls();
    const QString drive = chosenDrive();
    // Cleared before the loop so that an earlier run's archive cannot be mailed as this one's.
    // Only the last index fills it: with three payrolls ticked, the archive made at i = 2 is the
    // one kept.
    lastArchive_.clear();
    for (qsizetype i = 0; i < payrolls.size(); ++i) {
        try {
            platform::ui::WaitCursor hourglass;
            const QString archive = shell::backupPayroll(homeFolder_, programFolder_, payrolls.at(i), drive);
            if (i == payrolls.size() - 1)
                lastArchive_ = archive;
        } catch (const shell::GenerationError &e) {
            // A GenerationError stops the whole run and leaves the page showing, whereas other
            // exceptions are reported and the loop goes on with the next payroll. This handler has
            // to stand before the general one, which would otherwise catch it too.
            platform::ui::error(textOf(e));
            return;
        } catch (const std::exception &e) {
            platform::ui::showMessage(QStringLiteral("Exception: ") + textOf(e));
        }
    }
    platform::ui::information(QStringLiteral("Backup complete"));
    const platform::ui::Answer forward = platform::ui::ask(
        {.kind = platform::ui::MessageKind::Information,
         .text = QStringLiteral("Do you want to forward the backup to Korvel Lone Support?"),
         .buttons = platform::ui::Buttons::YesNo});
    if (forward == platform::ui::Answer::Yes)
        showPage(StuurEpos);
    else
        accept();
}

void TBackupForm::RestoreBackup()
{
    bool any = false;
    for (int row = 0; row < BackupList->topLevelItemCount(); ++row)
        any = any || BackupList->topLevelItem(row)->checkState(0) == Qt::Checked;
    if (!any) {
        // The wizard stays, so that a backup can be ticked on the page before.
        platform::ui::error(shell::nothingRestoredText());
        return;
    }
    // Turns false at the first failure but does not end the loop. With three archives ticked and
    // the second failing, the third is still restored; only the closing message is left out.
    bool all = true;
    const QString folder = archiveFolder();
    for (int row = 0; row < BackupList->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = BackupList->topLevelItem(row);
        if (item->checkState(0) != Qt::Checked)
            continue;
        // The wizard takes no input while an archive is restored. Both the normal and the failing
        // path enable it again, the latter before its error box.
        setEnabled(false);
        try {
            platform::ui::WaitCursor hourglass;
            shell::restoreArchive(platform::core::joinPath(folder, item->text(0)), homeFolder_);
            setEnabled(true);
        } catch (const std::exception &e) {
            setEnabled(true);
            all = false;
            platform::ui::error(textOf(e));
        }
    }
    if (all)
        platform::ui::information(QStringLiteral("Restore completed"));
    accept();
}

void TBackupForm::EmailBackupToSupport()
{
    shell::SupportMail result = shell::SupportMail::NoMethod;
    try {
        platform::ui::WaitCursor hourglass;
        result =
            shell::sendBackupToSupport(programFolder_, lastArchive_, Edit1->text(), Memo1->toPlainText());
    } catch (const std::exception &) {
        platform::ui::showMessage(QStringLiteral("Didnt send."));
        accept();
        return;
    }
    // Without a mail method the page stays, with the typed text still in place. An exception
    // closes the wizard instead, and other results lead to the last page.
    if (result == shell::SupportMail::NoMethod) {
        platform::ui::showMessage(QStringLiteral("Please select an email Method in Company Information,"));
        return;
    }
    showPage(EposBoodskap);
}
