#pragma once

// "Toedelings": labour allocation. The pay sheet's paid employees with their allocation rows,
// the options that select them, quick rows for all of them, the allocation run and the reset
// ("Arbeidtoedeling"); the allocation history ("Toedeel Geskiedenis"); the projects, activities
// and the installation's department list with the totals the run writes. Captions English under
// the English flag; the bottom note, "CashPortion", the check box and every message in both.

#include "platform/db/DataSource.h"
#include "platform/db/Table.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace platform::ui {
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class DbNavigator;
} // namespace platform::ui

class TFormToedeel : public QDialog
{
    Q_OBJECT

public:
    explicit TFormToedeel(QWidget *parent = nullptr);
    ~TFormToedeel() override;

    void FormActivate();      // the allocation page shown, the pick lists read again
    void BitBtn2Click();      // "Voltooi"
    void SpeedButton1Click(); // "Verwerk": quick rows
    void SpeedButton2Click(); // "Reset"
    void SpeedButton3Click(); // "Toedelings": the allocation run
    void SpeedButton4Click(); // "Opdateer": the allocation rows into the history
    void SpeedButton5Click(); // "Genereer Verslae": the history's totals over the period range

    platform::db::Table DeptTable; // Dept.DB of the program folder

    platform::db::DataSource *DataSource16 = nullptr; // the pay sheet
    platform::db::DataSource *DataSource53 = nullptr; // ToeDet of the current employee
    platform::db::DataSource *DataSource50 = nullptr; // ATProjek
    platform::db::DataSource *DataSource51 = nullptr; // ATAktiw
    platform::db::DataSource *DataSource1 = nullptr;  // FIRMA
    platform::db::DataSource *DataSource6 = nullptr;  // PERIODES
    platform::db::DataSource *DataSource4 = nullptr;  // WSPAN
    platform::db::DataSource *DeptSource = nullptr;   // DeptTable
    platform::db::DataSource *DataSource52 = nullptr; // MToedeel

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr, *TabSheet3 = nullptr, *TabSheet4 = nullptr,
            *TabSheet5 = nullptr;
    QLabel *Label1 = nullptr; // the red note of the bottom panel
    QPushButton *BitBtn2 = nullptr;

    platform::ui::DbGrid *NaamGrid = nullptr, *ToeGrid = nullptr;
    platform::ui::DbNavigator *DBNavigator1 = nullptr, *DBNavigator2 = nullptr;
    QPushButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr,
                *SpeedButton4 = nullptr;
    QGroupBox *GroupBox1 = nullptr; // " Opsies "
    platform::ui::DbLookupComboBox *DBLookupPeriode = nullptr, *DBLookupBWspan = nullptr,
                                   *DBLookupEWspan = nullptr;
    platform::ui::DbEdit *DBEditBKlok = nullptr, *DBEditEKlok = nullptr;
    platform::ui::DbNavigator *DBNavigator3 = nullptr;
    QCheckBox *CheckBox1 = nullptr; // "Allocate only cash earnings"
    QGroupBox *GroupBox2 = nullptr; // " Spoed Indelings "
    platform::ui::DbLookupComboBox *DBLookupComboBox1 = nullptr, *DBLookupComboBox2 = nullptr;
    QLineEdit *Edit1 = nullptr; // "Hoeveelhede"

    platform::ui::DbGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr, *DBGrid3 = nullptr;
    platform::ui::DbNavigator *DBNavigator4 = nullptr, *DBNavigator5 = nullptr, *DBNavigator6 = nullptr;
    QPushButton *SpeedButton6 = nullptr, *SpeedButton7 = nullptr, *SpeedButton8 = nullptr; // "Druk", unbound

    // The history page.
    platform::ui::DbNavigator *DBNavigator7 = nullptr;
    platform::ui::DbGrid *DBGrid4 = nullptr;
    QGroupBox *GroupBox3 = nullptr; // " Opsies "
    platform::ui::DbLookupComboBox *DBLookupVanPeriode = nullptr, *DBLookupNaPeriode = nullptr;
    QPushButton *SpeedButton5 = nullptr;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildAllocationPage();
    void buildListPages();
    void buildHistoryPage();
    void englishCaptions();
    void FormCreate();
    void FormShow();
    void FormClose();
    // Stores what is being typed into the window's own tables; false when a store failed.
    bool postPending();
    // The window's tables read again after a command wrote them through its own.
    void reread();
    // Runs a command that writes the tables through its own objects, then rereads them.
    void writing(const std::function<void()> &command);

    bool shown_ = false;
    bool closed_ = false;
};

// Creates the window, shows it modally and frees it.
void showLabourAllocation(QWidget *parent);
