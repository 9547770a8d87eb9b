#pragma once

#include <QMainWindow>
#include <QStringList>

#include <exception>
#include <functional>

#include "shell/logic/MainWindowSettings.h"

class QAction;
class QEvent;
class QCloseEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;
class QWidget;

// The program's main window and the carrier of the run's shared state. Two screens share its
// client area: the start screen (`MainPanel`) while no payroll is open and the payroll screen
// (`ButtonPanel`) while one is.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    // Reads the command line of the running application.
    explicit TMainForm(QWidget *parent = nullptr);
    // `commandLine` as QCoreApplication::arguments() gives it, the program first.
    explicit TMainForm(const QStringList &commandLine, QWidget *parent = nullptr);

    // The open payroll's folder name and the logged-in user, kept in data::shellState (which
    // also holds ExitPayRoll, JaarAfsluit and GeenFirma) and shown in the status bar.
    QString Stelsel() const;
    void SetStelsel(const QString &value);
    QString Gebruiker() const;
    void SetGebruiker(const QString &value);

    // The two screens of the client area. The payroll screen shows the open payroll's name and
    // the reports menu at the payroll screen's size; the start screen hides them again.
    void showPayrollScreen(const QString &payrollName);
    void showStartScreen();

    // Title panel.
    QFrame *TitlePanel = nullptr;
    QLabel *Label17 = nullptr; // the release
    QLabel *Label11 = nullptr; // "Check for Updates"

    // Status bar panels: 0 the hint, 1 the user, 2 the payroll.
    QLabel *StatusPanel[3] = {nullptr, nullptr, nullptr};

    // Start screen.
    QFrame *MainPanel = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn5 = nullptr;
    QPushButton *BitBtn6 = nullptr;
    QPushButton *BitBtn7 = nullptr;
    QPushButton *BitBtn4 = nullptr;
    QPushButton *BitBtn8 = nullptr;
    QPushButton *BitBtn9 = nullptr;
    QLabel *Label10 = nullptr;  // status line of the start-up sequence
    QLineEdit *Edit1 = nullptr; // message received
    QLabel *Label12 = nullptr;  // the maker's web address

    // Payroll screen.
    QFrame *ButtonPanel = nullptr;
    QLabel *StaticText1 = nullptr;   // the open payroll's folder name
    QPlainTextEdit *Memo1 = nullptr; // notifications

    // Menus.
    QMenu *Reports1 = nullptr;
    QMenu *Finansies1 = nullptr; // hidden: "&Toedelings"
    QAction *Blacklist1 = nullptr;
    QAction *Feedback1 = nullptr;
    QMenu *PopupMenu1 = nullptr;

    // Closes the open payroll and shows the start screen; safe when none is open.
    // Throws platform::core::IoError when the home folder cannot be made current.
    void ClosePayroll1Click();

    // The start screen's commands.
    void BitBtn3Click();
    void BitBtn7Click();
    void BitBtn2Click(); // create a payroll
    void BitBtn4Click(); // delete a payroll
    void BitBtn8Click(); // the key violation checker
    void BitBtn5Click();
    void BitBtn9Click();
    void BitBtn6Click(); // the backup and restore wizard
    void Label11Click();
    void Label12Click();
    void Feedback1Click();

    // "&Black list": closes the open payroll, then shows the black list through this hook, set
    // at start-up.
    static inline std::function<void(QWidget *parent)> showBlackList;
    void Blacklist1Click();

    // The payroll screen's commands (MainPayrollCommands.cpp): each checks the access level,
    // prepares the data module's tables its target expects, shows the target and closes what
    // it opened.
    void Indiensneming1Click();    // "&Enrolment + Personal Data"
    void SpeedButton9Click();      // "&Process Clock Data"
    void UreButtonClick();         // "Ure", hidden
    void RegisterButtonClick();    // "Register", hidden
    void ToedelingButtonClick();   // "Toedeling", hidden
    void Toedelings1Click();       // "&Toedelings" of the hidden menu "&Finansies"
    void DoenLone1Click();         // "&Wage Run + Dismissals"
    void IRP5ButtonClick();        // "&UIF Declaration"
    void SpeedButton7Click();      // "Monthly ETI"
    void SpeedButton6Click();      // "Export to Excel"
    void SpeedButton10Click();     // "&IRP5 / IT3a Submissions"
    void JaarafsluitButtonClick(); // "&Year End"
    void OpstelButtonClick();      // "Company &Information"
    void Wagwoorde1Click();        // "&Change Passwords"
    // The report items, ReportChoice 1 to 6, and the attendance registers.
    void MainSummary1Click();
    void SummaryperEmployee1Click();
    void DetailedEmployeereport1Click();
    void SummaryperAccount1Click();
    void Daysandhoursworked1Click();
    void Determin1Click();
    void PrintingofAttendanceRegisters1Click();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate(const QStringList &commandLine);
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void HintHandler(const QString &hint);

    void buildTitlePanel();
    void buildStartScreen();
    void buildPayrollScreen();
    void buildMenus();
    void buildStatusBar();
    void connectCommands();
    void connectPayrollCommands();
    void showReport(int choice);
    // Steps shared by the wage-run and clock commands up to the company's period dates; false
    // when the command ends there.
    bool prepareWageRun(bool clockData);
    void setScreenSize(int height);
    // Runs a command of the window, showing an I/O error instead of letting it escape the event loop.
    void runCommand(void (TMainForm::*command)());
    void showCommandError(const std::exception &error);
    shell::MainWindowSettings links() const;

    bool shownOnce = false;
};

// The main window, reachable from every screen.
extern TMainForm *MainForm;
