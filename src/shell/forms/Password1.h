#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The raw-table password prompt of the company setup's "Tables" page.
class TPasswordDlg1 : public QDialog
{
    Q_OBJECT

public:
    explicit TPasswordDlg1(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr; // "Enter password:"
    QLineEdit *Password = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};
