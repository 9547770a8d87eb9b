#pragma once

// TEMailPayslips: the pay sheet's PDF payslips of an employee range, one file per paid employee
// in the payroll's PDF folder, in the e-mail mode also mailed to each employee and summed up in a
// mail to the account itself. English only. Created, shown modally and freed by each command.

#include "payslips/forms/ReportPayslipCommands.h"

#include "platform/db/DataSource.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace platform::ui {
class DbLookupComboBox;
}

class TEMailPayslips : public QDialog
{
    Q_OBJECT

public:
    // email: the pay-sheet screen's Email, the mode. The data module's FIRMA, REKENING, BSTAAT
    // and AANSTEL (following the pay sheet) are open.
    TEMailPayslips(const payslips::PayslipScreen &screen, bool email, QWidget *parent = nullptr);

    void Button1Click(); // "Send" / "Create"
    void Button2Click(); // "Cancel"
    void Timer1Timer();

    QLabel *Label1 = nullptr;                                    // "From Employee :"
    QLabel *Label2 = nullptr;                                    // "To Employee :"
    QLabel *Label3 = nullptr;                                    // "EMail Subject :"
    QLabel *Label4 = nullptr;                                    // "EMail Body :"
    platform::ui::DbLookupComboBox *DBLookupComboBox1 = nullptr; // FIRMA.BKlok
    platform::ui::DbLookupComboBox *DBLookupComboBox2 = nullptr; // FIRMA.EKlok
    QLineEdit *Edit1 = nullptr;                                  // the subject
    QPlainTextEdit *Memo1 = nullptr;                             // the body
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QLabel *Panel1 = nullptr; // the busy panel, "Loading"
    QTimer *Timer1 = nullptr; // steps Panel1's caption every second while busy

    // "Cancel", Escape and the close box: the company record's range as it was.
    void reject() override;

    // The busy state of a run: Panel1 in front, the labels hidden, Timer1 running.
    void setBusy(bool busy);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void run();

    payslips::PayslipScreen screen_;
    bool email_ = false;
    platform::db::DataSource companySource_, paySheetSource_;
};

namespace payslips {

// "Create PDF Paysheets" (email false) and "E-Mail Paysheets" (true): the dialog shown modally
// over the screen and freed.
void showEMailPayslips(const PayslipScreen &screen, bool email);

} // namespace payslips
