#pragma once

#include "shell/logic/YearEnd.h"

#include <QDialog>

#include <functional>

class QFile;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

// The year-end dialog: copies the open payroll into a new payroll folder for the next tax
// year (shell/logic/YearEnd.h does the work). Its captions are English in both languages.
class TJaarafsDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TJaarafsDlg(QWidget *parent = nullptr);

    // What the payroll screen's command does once its level gate has passed: JaarAfsluit
    // cleared, the dialog shown modally and freed, and closePayroll called when a year-end run
    // passed its last warning.
    static void Execute(QWidget *parent, const std::function<void()> &closePayroll);

    void BitBtn1Click(); // "Proceed with Year End"
    void BitBtn2Click(); // "Cancel"
    void Timer1Timer();  // the warning panel's blink

    QLabel *Panel1 = nullptr; // "WARNING - YEAR END PROCEDURE"
    QTimer *Timer1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Edit1 = nullptr; // the open payroll's name, read-only
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *Edit2 = nullptr; // the new year's name
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QLabel *Label7 = nullptr;
    QListWidget *ListBox1 = nullptr; // "Files not in use": the error log when the run ends
    QPushButton *BitBtn2 = nullptr;

    bool panelRed() const { return panelRed_; }

private:
    void showPanel();
    // Steps 9 to 15, once the log is open; throws on a failure after removing what it built.
    void runYearEnd(QFile &errorLog, const shell::KeptDates &kept);

    bool panelRed_ = true;
};
