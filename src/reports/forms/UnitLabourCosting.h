#pragma once

// "Labour Costing": the farm program's data folder, its orchards, products and farm activities
// read from Farmdatafiles.db into lists of the window's own, and the earning lines whose sum is
// each employee's costing amount on the pay sheet while the window is shown. English whatever
// the interface language. The folder and the ticks are kept in LabourCosting.ini of the payroll;
// the lists live only while the window is open and nothing is written back to the farm program.

#include "platform/db/MemDataset.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace platform::db {
class DataSource;
}

namespace platform::ui {
class DbGrid;
class DbNavigator;
} // namespace platform::ui

class TFormLabourCosting : public QDialog
{
    Q_OBJECT

public:
    explicit TFormLabourCosting(QWidget *parent = nullptr);
    ~TFormLabourCosting() override;

    void Button1Click();      // "Select Dir"
    void SpeedButton1Click(); // "Import Orchards"
    void SpeedButton2Click(); // "Import Products"
    void SpeedButton3Click(); // "Import Farm Activities"

    platform::db::MemDataset CDS_OrchAndProd; // Code (20), Description (50)
    platform::db::MemDataset CDS_FActivities; // Activities (50)
    platform::db::DataSource *DS_OrchAndProd = nullptr, *DS_FActivities = nullptr;
    platform::db::DataSource *DataSource16 = nullptr; // the data module's pay sheet

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr, *TabSheet3 = nullptr, *TabSheet4 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr; // the farm data folder
    QPushButton *Button1 = nullptr;
    platform::ui::DbNavigator *DBNavigator1 = nullptr, *DBNavigator2 = nullptr, *DBNavigator3 = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr, *DBGrid3 = nullptr;
    QGroupBox *GroupBox1 = nullptr;           // "Earning Accounts"
    std::array<QCheckBox *, 10> CheckBoxes{}; // CheckBox1 to CheckBox10

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void CheckBoxClick();
    void FormClose();
    // The ticks into the data module's mask, the pay sheet recalculated.
    void applyTicks();
    void import(int which);

    bool shown_ = false;
    bool closed_ = false;
};

// The window while it exists.
extern TFormLabourCosting *FormLabourCosting;

namespace reports {

// "Korvel Boer Labour Costing": creates the window into FormLabourCosting, shows it modally and
// frees it.
void showLabourCosting(QWidget *parent);

} // namespace reports
