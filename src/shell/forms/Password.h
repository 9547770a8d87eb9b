#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

// The log-in dialog. Callers read Tag once it has closed: 1 logged in, 2 refused or cancelled.
// It sets data::shellState.AccessLevel and the main window's user on success only.
class TPasswordDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TPasswordDlg(QWidget *parent = nullptr);
    ~TPasswordDlg() override;

    int Tag = 0;

    QLabel *Label1 = nullptr; // "Password:"
    QLabel *Label2 = nullptr; // hint naming the initial password
    QLineEdit *Wagwoord = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    void OKBtnClick();
    void CancelBtnClick();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void FormShow();
};
