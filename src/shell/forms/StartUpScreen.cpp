/*
 * Connects the start-up sequence to real widgets. Two adapters turn its abstract screen and
 * progress calls into changes on the main window and the upgrade-status window, and
 * RunStartUpSequence builds them and passes them on with the folders, settings and company table.
 * The adapters hold references to the windows, so the windows must outlive them. The sequence
 * decides what happens and when; the code here decides how it is shown.
 */
#include "shell/forms/StartUpScreen.h"

#include "shell/forms/Main.h"
#include "shell/forms/UpgradeStatus.h"
#include "shell/logic/Release.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

std::function<void(TMainForm &)> MainFormStartUp;

void UpgradeStatusProgress::showWindow()
{
    window_.show();
}

void UpgradeStatusProgress::hideWindow()
{
    window_.hide();
}

// Sets range and position before showing the bar, so a second run does not start where the last
// one stopped. With a count of 3 the range is 0 to 3 and the step is 1.
void UpgradeStatusProgress::startPayrolls(int count, const QString &line)
{
    window_.ProgressBar1->setMinimum(0);
    window_.ProgressBar1->setMaximum(count);
    window_.ProgressBar1->setValue(0);
    window_.ProgressBar1->setStep(1);
    window_.ProgressBar1->show();
    window_.Label1->setText(line);
    window_.Label1->show();
}

void UpgradeStatusProgress::setPayrollLine(const QString &line)
{
    window_.Label1->setText(line);
}

void UpgradeStatusProgress::stepPayroll()
{
    window_.ProgressBar1->stepIt();
}

// Clears the text as well as hiding the label, so an old payroll line cannot reappear with the
// label.
void UpgradeStatusProgress::endPayrolls()
{
    window_.ProgressBar1->hide();
    window_.Label1->clear();
    window_.Label1->hide();
}

void UpgradeStatusProgress::startTable(const QString &line, int records)
{
    window_.ProgressBar2->setMinimum(0);
    window_.ProgressBar2->setMaximum(records);
    window_.ProgressBar2->setValue(0);
    window_.ProgressBar2->setStep(1);
    window_.ProgressBar2->show();
    window_.Label2->setText(line);
    window_.Label2->show();
}

void UpgradeStatusProgress::stepRecord()
{
    window_.ProgressBar2->stepIt();
}

void UpgradeStatusProgress::endTable()
{
    window_.ProgressBar2->hide();
    window_.Label2->clear();
    window_.Label2->hide();
}

// Handles waiting events so that the lines and bars can repaint while an upgrade keeps control.
void UpgradeStatusProgress::processMessages()
{
    platform::ui::processPendingMessages();
}

void MainFormStartScreen::setStatusLine(const QString &text)
{
    form_.Label10->setText(text);
}

void MainFormStartScreen::setNotifications(const QString &text)
{
    form_.Memo1->setPlainText(text);
}

namespace {

// Finds the caption by object name, so renaming that label makes this return null; both callers
// test for null and then leave the caption alone.
QLabel *messageCaption(TMainForm &form)
{
    return form.findChild<QLabel *>(QStringLiteral("Label5"));
}

} // namespace

void MainFormStartScreen::showMessageLine(const QString &message)
{
    form_.Edit1->setText(message);
    form_.Edit1->show();
    if (QLabel *caption = messageCaption(form_))
        caption->show();
}

void MainFormStartScreen::hideMessageLine()
{
    form_.Edit1->hide();
    if (QLabel *caption = messageCaption(form_))
        caption->hide();
}

void MainFormStartScreen::enableFolderCommands(bool enabled)
{
    form_.BitBtn5->setEnabled(enabled);
    form_.BitBtn6->setEnabled(enabled);
}

void MainFormStartScreen::enableSelectPayroll()
{
    form_.BitBtn3->setEnabled(true);
}

void MainFormStartScreen::message(const QString &text)
{
    platform::ui::showMessage(text);
}

void MainFormStartScreen::error(const QString &text)
{
    platform::ui::error(text);
}

void RunStartUpSequence(TMainForm &form)
{
    MainFormStartScreen screen(form);
    // Takes the progress calls when there is no upgrade-status window, so the sequence gets a
    // valid reference either way.
    shell::UpgradeProgress none;
    std::unique_ptr<UpgradeStatusProgress> window;
    if (FormUpgradeStatus)
        window = std::make_unique<UpgradeStatusProgress>(*FormUpgradeStatus);
    shell::StartUpOptions options;
    options.homeFolder = platform::core::homeFolder();
    options.programFolder = platform::core::programFolder();
    options.settings = shell::readStartUpSettings(options.programFolder);
    options.release = shell::Release;
    // The address of the data module's own table, not a copy; null means there is no data module.
    options.companyTable = Formdata ? &Formdata->Tablemagt : nullptr;
    // The screen, progress object and options are locals, so the sequence may use them only until
    // it returns.
    shell::RunStartUpSequence(screen, window ? static_cast<shell::UpgradeProgress &>(*window) : none,
                              options);
}
