#pragma once

// "External transactions": batches of movements outside the pay envelope per deduction account
// 11 to 20, in BuiteBondel.DB, posted to the employee-account ledger and the pay-sheet balances.
// The pay sheet has the shared tables open; English captions whatever the interface language.

#include "paysheet/logic/OutsideEnvelope.h"

#include "platform/db/DataSource.h"
#include "platform/db/Table.h"

#include <QDate>
#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace platform::ui {
class DbGrid;
class DbNavigator;
} // namespace platform::ui

class TBuiteBondelForm : public QDialog
{
    Q_OBJECT

public:
    explicit TBuiteBondelForm(QWidget *parent = nullptr);
    ~TBuiteBondelForm() override;

    // Today's date of new entries; tests fix it.
    static inline std::function<QDate()> today = [] { return QDate::currentDate(); };

    void Button1Click(); // "Post to account"
    void Button2Click(); // "Vee bondel uit"
    void Button3Click(); // "with balances"
    void Button4Click(); // "Done"
    void Button5Click(); // "Add names"
    // The filter panel's choices onto the shared BSTAAT; false (with the message) for a pay group
    // that is no whole number, and then the filter stays as it was.
    bool ApplyFilter();

    platform::db::Table BondelTable;                 // BuiteBondel.DB
    platform::db::Table NaamTable;                   // BSTAAT, for the entries' names
    platform::db::DataSource *DataSource1 = nullptr; // REKENING 11 to 20
    platform::db::DataSource *DataSource2 = nullptr; // the entries of the account

    platform::ui::DbGrid *DBGrid1 = nullptr;
    platform::ui::DbNavigator *DBNavigator1 = nullptr;
    platform::ui::DbGrid *DBGrid2 = nullptr;
    platform::ui::DbNavigator *DBNavigator2 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr,
                *Button5 = nullptr;
    QCheckBox *CheckBox1 = nullptr; // "Werkspan"
    QCheckBox *CheckBox2 = nullptr; // "BetaalGrp"
    QCheckBox *CheckBox3 = nullptr; // "Geslag"
    QCheckBox *CheckBox4 = nullptr; // "Posnaam"
    QCheckBox *CheckBox5 = nullptr; // "Betaal"
    QComboBox *ComboBox1 = nullptr; // work groups
    QLineEdit *Edit1 = nullptr;     // pay group
    QComboBox *ComboBox3 = nullptr; // "Manlik", "Vroulik"
    QComboBox *ComboBox4 = nullptr; // positions
    QComboBox *ComboBox5 = nullptr; // "Betaal", "Betaal nie"

public slots:
    void done(int result) override;

private:
    int currentAccount();
    void pullNames(bool withBalances);
    void FormClose();

    paysheet::BatchSelection selection_;
    bool closed_ = false;
};
