#pragma once

// The tariff increase: raises Tarief1 of the pay sheet's current employee or of every pay-sheet
// employee by a percentage and sets the employee master's Uurtarief to the result. Its callers
// set IncreaseOnPaySheet, create it, show it modally and free it; it stays open after each run.

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform::ui {
class ProgressBar;
}

class TVerhoging : public QDialog
{
    Q_OBJECT

public:
    explicit TVerhoging(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;           // "Persentasie verhoging"
    QGroupBox *RadioGroup1 = nullptr;     // " Werknemers "
    QRadioButton *RadioButton1 = nullptr; // the current employee
    QRadioButton *RadioButton2 = nullptr; // every employee
    platform::ui::ProgressBar *ProgressBar1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // "Verwerk"
    QPushButton *BitBtn2 = nullptr; // "Terug"

    void BitBtn1Click();
};
