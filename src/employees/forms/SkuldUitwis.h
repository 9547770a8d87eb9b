#pragma once

// The account consolidation dialog: for a range of accounts and of pay-sheet employees it removes
// the ledger rows, or replaces them by one summary row per balance row, optionally only the rows
// up to a date. Opened by the employee-accounts dialog, which recomputes the balances afterwards.

#include "platform/db/MemDataset.h"

#include <QDate>
#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace platform::db {
class DataSource;
}

namespace platform::ui {
class DateEdit;
class DbLookupComboBox;
} // namespace platform::ui

class TSkuldUitwisForm : public QDialog
{
    Q_OBJECT

public:
    // Opens the pay sheet (Table16) for its employee lists when it is closed; the destructor
    // closes it again then.
    explicit TSkuldUitwisForm(QWidget *parent = nullptr);
    ~TSkuldUitwisForm() override;

    // Today's date for the picker and the summary rows; tests fix it.
    static inline std::function<QDate()> today = [] { return QDate::currentDate(); };

    QRadioButton *RadioButton1 = nullptr; // "Verwyder Transaksies"
    QRadioButton *RadioButton2 = nullptr; // "Konsolideer Transaksies"
    QGroupBox *GroupBox1 = nullptr;       // " Rekening "
    QGroupBox *GroupBox2 = nullptr;       // " Werknemer "
    // Accounts from and to, employees from and to, bound to the four fields of ClientDataSet1.
    platform::ui::DbLookupComboBox *DBLookupComboBox1 = nullptr, *DBLookupComboBox2 = nullptr,
                                   *DBLookupComboBox3 = nullptr, *DBLookupComboBox4 = nullptr;
    QCheckBox *CheckBox1 = nullptr; // "Tot op datum"
    platform::ui::DateEdit *DateTimePicker1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // "Gaan Voort"
    QPushButton *BitBtn2 = nullptr; // "Kanselleer"

    // The four choices: VanRekening, TotRekening, VanWerknemer, TotWerknemer.
    platform::db::MemDataset ClientDataSet1;

    void CheckBox1Click();
    void BitBtn1Click();

private:
    platform::db::DataSource *DataSourceChoice = nullptr;
    platform::db::DataSource *DataSourceAccounts = nullptr;
    platform::db::DataSource *DataSourcePaySheet = nullptr;
    bool paySheetWasOpen_ = false;
};
