#pragma once

// The permanent deletion of the employee master's current employee (Table12): every row of the
// employee in every table of the payroll. The search dialog also runs it hidden, once for each
// marked employee, while data::employeeState.MultiDeleteRun is set.

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;

class TUitwisForm : public QDialog
{
    Q_OBJECT

public:
    explicit TUitwisForm(QWidget *parent = nullptr);
    ~TUitwisForm() override;

    QLabel *PanelWarning = nullptr; // "WAARSKUWING", blinking
    QLabel *Label1 = nullptr;       // do not use it to dismiss
    QLabel *Label2 = nullptr;       // only after the year-end
    QLabel *Label3 = nullptr;       // keep the previous year's payroll
    QLineEdit *EditNaam = nullptr;
    QLineEdit *EditNommer = nullptr;
    QLabel *LabelFiles = nullptr; // "Leêrs"
    QListWidget *CheckListBox1 = nullptr;
    QLabel *Label4 = nullptr;       // registers and clock details
    QLabel *LabelStatus = nullptr;  // the step, while deleting
    QPushButton *BitBtn1 = nullptr; // "Verwyder"
    QPushButton *BitBtn2 = nullptr; // "Kanselleer"
    QTimer *Timer1 = nullptr;

    // The search dialog's status line during its run.
    std::function<void(const QString &)> showStep;

    // The deletion of the current employee; false when it was declined or failed.
    bool BitBtn1Click();
    void Timer1Timer();
    bool warningRed() const { return red_; }

private:
    void CheckListBox1ClickCheck(QListWidgetItem *item);
    void status(const QString &text);
    bool red_ = false;
};
