// The main window's commands, its first showing and its closing.

#include "shell/forms/Main.h"
#include "data/logic/InstallationSettings.h"
#include "shell/forms/StartUpScreen.h"
#include "data/logic/Unitdata.h"

#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusTipEvent>

#include <exception>
#include <filesystem>
#include <system_error>

#include "platform/core/IoError.h"
#include "platform/core/Launcher.h"
#include "platform/core/Paths.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"
#include "shell/forms/BackupWizard.h"
#include "shell/forms/TerugVoering.h"

bool TMainForm::event(QEvent *event)
{
    // The hint of the control under the mouse goes to status panel 0 and nowhere else.
    if (event->type() == QEvent::StatusTip) {
        HintHandler(static_cast<QStatusTipEvent *>(event)->tip());
        // QMainWindow would otherwise show the tip as a temporary status bar message, which covers
        // the panels while it is displayed.
        return true;
    }
    return QMainWindow::event(event);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on the release of the left button only; other events, the press included, go on to the
    // label as usual.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == Label11) {
            runCommand(&TMainForm::Label11Click);
            return true;
        }
        if (watched == Label12) {
            runCommand(&TMainForm::Label12Click);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!shownOnce) {
        // Set before the call, so a show event arriving while FormShow is still running cannot
        // start the sequence again. Later showings, such as after a hide, skip it.
        shownOnce = true;
        FormShow();
    }
}

void TMainForm::FormShow()
{
    // When a start-up routine is set it takes over completely, including the enabling of BitBtn3.
    if (MainFormStartUp)
        MainFormStartUp(*this);
    else
        BitBtn3->setEnabled(true);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (FormCloseQuery()) {
        FormClose();
        event->accept();
    } else {
        event->ignore();
    }
}

bool TMainForm::FormCloseQuery()
{
    // runCommand reports a failure instead of throwing out of the close event, so the answer is
    // true even then, and a home folder that cannot be entered does not keep the window open.
    runCommand(&TMainForm::ClosePayroll1Click);
    return true;
}

void TMainForm::FormClose()
{
    // Without a data module there are no tables to close.
    if (!Formdata)
        return;
    Formdata->Tablewagwd.close();
    Formdata->Tabletoegangd.close();
    Formdata->CDS_StelselNaam.close();
}

// The order matters on failure: the tables are closed first, and if the folder change throws, the
// screen, the user and GeenFirma stay as they were.
void TMainForm::ClosePayroll1Click()
{
    if (Formdata)
        Formdata->closeAll();
    const QString home = platform::core::homeFolder();
    std::error_code error;
    // The error_code overload does not throw on a failed change, so the failure can be rethrown as
    // an IoError that carries the folder.
    std::filesystem::current_path(std::filesystem::path(home.toStdU16String()), error);
    if (error)
        throw platform::core::IoError(QString::fromStdString(error.message()), home, error.value());
    showStartScreen();
    SetGebruiker(QString());
    platform::ui::setCaption(*this, QString());
    data::shellState.GeenFirma = false;
}

void TMainForm::Blacklist1Click()
{
    // Called directly, not through runCommand, so an exception skips the black list and reaches
    // the runCommand that started this command.
    ClosePayroll1Click();
    if (showBlackList)
        showBlackList(this);
}

void TMainForm::BitBtn7Click()
{
    // Leads to closeEvent, which closes the payroll first.
    close();
}

void TMainForm::runCommand(void (TMainForm::*command)())
{
    try {
        (this->*command)();
    } catch (const std::exception &error) {
        showCommandError(error);
    }
}

void TMainForm::showCommandError(const std::exception &error)
{
    platform::ui::error(QString::fromUtf8(error.what()));
}

shell::MainWindowSettings TMainForm::links() const
{
    // Nothing is kept in the window; the settings are requested anew on each call.
    return shell::readMainWindowSettings(
        platform::core::joinPath(platform::core::programFolder(), data::InstallationSettingsFile));
}

// Starting or opening the outside links reports nothing when it fails.

void TMainForm::BitBtn5Click()
{
    // An empty setting means there is nothing to start, and the click does nothing.
    const QString utility = links().tableUtility;
    if (!utility.isEmpty())
        platform::core::launcher().startProgram(utility, {}, QString(), nullptr);
}

void TMainForm::BitBtn9Click()
{
    const QString document = shell::backupHelpDocument(links(), platform::core::homeFolder());
    if (!document.isEmpty())
        platform::core::launcher().openDocument(document, nullptr);
}

void TMainForm::BitBtn6Click()
{
    platform::ui::runModal<TBackupForm>(this);
}

void TMainForm::Label11Click()
{
    const QString page = links().upgradesPage;
    if (!page.isEmpty())
        platform::core::launcher().openDocument(page, nullptr);
    // The window closes whether or not a page was set or could be opened.
    close();
}

void TMainForm::Label12Click()
{
    const QString page = links().homePage;
    if (!page.isEmpty())
        platform::core::launcher().openDocument(page, nullptr);
}

void TMainForm::Feedback1Click()
{
    platform::ui::runModal<TTerugVoeringForm>(this);
}
