#pragma once

// TBSOpsies, the payslip options dialog: the ranges and period of the company record, the
// options record CDS_BSOpsies of the pay-sheet screen and the VERWERK.INI keys. Created, shown
// modally and freed by each command; the command may hide parts of it first. Only "Accept" sets
// the company's period dates; a close that cannot store the choices (a full disk) shows its
// message, leaves the options record empty and ends with data::PayslipOptionsNotStored.

#include "platform/db/DataSource.h"
#include "platform/db/MemDataset.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::ui {
class DbComboBox;
class DbLookupComboBox;
} // namespace platform::ui

class TBSOpsies : public QDialog
{
    Q_OBJECT

public:
    // options: the screen's CDS_BSOpsies, made anew and empty here. The data module's FIRMA,
    // PERIODES, WSPAN and BSTAAT are open.
    explicit TBSOpsies(platform::db::MemDataset &options, QWidget *parent = nullptr);

    void BitBtn1Click(); // "Accept"
    void CheckBox2Click();

    QGroupBox *GroupBox1 = nullptr; // "Pay sheet type", never shown
    QGroupBox *GroupBox2 = nullptr; // "Period"
    QGroupBox *GroupBox3 = nullptr; // "Workgroup"
    QGroupBox *GroupBox4 = nullptr; // "Employee"
    QGroupBox *GroupBox5 = nullptr; // "Payment groups"
    QLineEdit *PeriodEdit = nullptr;
    platform::ui::DbComboBox *DBComboBox1 = nullptr; // Koevert
    platform::ui::DbLookupComboBox *DBLookupComboBox1 = nullptr,
                                   *DBLookupComboBox2 = nullptr; // BWspan, EWspan
    platform::ui::DbLookupComboBox *DBLookupComboBox3 = nullptr, *DBLookupComboBox4 = nullptr; // BKlok, EKlok
    QCheckBox *CheckBox1 = nullptr;  // "Print A5 Text State Balances", never shown
    QCheckBox *CheckBox2 = nullptr;  // "Also use pay groups"
    QCheckBox *CheckBox3 = nullptr;  // "Delete signature on A4 payslip"
    QCheckBox *CheckBox4 = nullptr;  // "Delete Net Earning on top - 2 Payslips/A4"
    QCheckBox *CheckBox5 = nullptr;  // "Do not show Tax+UIF JTD values", never shown
    QCheckBox *CheckBox6 = nullptr;  // "Do not show avl leave"
    QCheckBox *DirekCheck = nullptr; // "Print directly to printer", never shown
    QLineEdit *Edit1 = nullptr;      // "Start payment group"
    QLineEdit *Edit2 = nullptr;      // "End of payment group"
    QLineEdit *Edit3 = nullptr;      // band height of the two-on-A4 envelopes, never shown
    QPushButton *BitBtn1 = nullptr;

public slots:
    // Every close, by "Accept" or the close box, writes the settings once.
    void done(int result) override;

private:
    void FormCreate();
    void FormClose(bool accepted);
    void setGroupEditsEnabled(bool on);

    platform::db::MemDataset &options_;
    platform::db::DataSource companySource_, workGroupSource_, paySheetSource_;
    bool closed_ = false;
};
