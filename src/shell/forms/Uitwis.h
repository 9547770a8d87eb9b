#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

// Removes a payroll folder, with everything in it, from the home folder after a log-in against
// that payroll's own users; the home folder's "opg" folder goes without a log-in.
class TUitwisDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TUitwisDlg(QWidget *parent = nullptr);

    // The log-in against the users of the payroll in folder; true when it succeeded. The
    // default points the data module's users table at folder and shows TPasswordDlg.
    std::function<bool(const QString &folder)> LogIn;

    void ListBox1Click();
    void DeleteBtnClick();
    void Timer1Timer();

    QLabel *Label1 = nullptr; // the warning text
    QListWidget *ListBox1 = nullptr;
    QPushButton *DeleteBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QLabel *Panel1 = nullptr; // the blinking "WAARSKUWING"
    QTimer *Timer1 = nullptr;

private:
    void FormCreate();
    bool logInTo(const QString &folder);
    bool blinkRed = false;
};
