#pragma once

// The start-up sequence on the main window and the upgrade-status window.
//
//   MainFormStartUp = RunStartUpSequence;   // the program, before the main window is shown
//   ... TMainForm::FormShow runs it at the first showing.

#include "shell/logic/StartUpSequence.h"
#include "shell/logic/UpgradeProgress.h"

#include <functional>

class TFormUpgradeStatus;
class TMainForm;

// The upgrade-status window's lines and bars as the upgrades drive them.
class UpgradeStatusProgress : public shell::UpgradeProgress
{
public:
    explicit UpgradeStatusProgress(TFormUpgradeStatus &window) : window_(window) {}

    void showWindow() override;
    void hideWindow() override;
    void startPayrolls(int count, const QString &line) override;
    void setPayrollLine(const QString &line) override;
    void stepPayroll() override;
    void endPayrolls() override;
    void startTable(const QString &line, int records) override;
    void stepRecord() override;
    void endTable() override;
    void processMessages() override;

private:
    TFormUpgradeStatus &window_;
};

// The main window's start screen as the sequence drives it; boxes go through platform::ui.
class MainFormStartScreen : public shell::StartScreen
{
public:
    explicit MainFormStartScreen(TMainForm &form) : form_(form) {}

    void setStatusLine(const QString &text) override;
    void setNotifications(const QString &text) override;
    void showMessageLine(const QString &message) override;
    void hideMessageLine() override;
    void enableFolderCommands(bool enabled) override;
    void enableSelectPayroll() override;
    void message(const QString &text) override;
    void error(const QString &text) override;

private:
    TMainForm &form_;
};

// The sequence with the home and program folders, the settings of the program folder, the
// data module's company table (when the data module exists) and the upgrade-status window
// (when it exists).
void RunStartUpSequence(TMainForm &form);

// What the main window's first showing runs; while unset it only enables "&Select a payroll to
// work in".
extern std::function<void(TMainForm &)> MainFormStartUp;
