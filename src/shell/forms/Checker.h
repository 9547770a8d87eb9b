#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace platform::ui {
class ProgressBar;
}

// The key violation checker: tests every table of one payroll folder with a write and the
// engine's verification, and rebuilds a chosen table so that its indexes are written afresh.
// Opened from the start screen, while no payroll is open; its captions are English.
class TMainFormChecker : public QDialog
{
    Q_OBJECT

public:
    explicit TMainFormChecker(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QTreeWidget *StelList = nullptr; // "Naam", "Firmanaam"
    QLabel *Label2 = nullptr;
    QLineEdit *PathEdit = nullptr;
    QPushButton *CheckButton = nullptr;
    QPushButton *Button1 = nullptr; // "Fix"
    QPushButton *ExitButton = nullptr;
    platform::ui::ProgressBar *P = nullptr;
    QTreeWidget *Errors = nullptr; // "Filename", "Error"

    void StelListClick();
    void CheckButtonClick();
    void Button1Click();
    void ExitButtonClick();

private:
    void FormCreate();
};
