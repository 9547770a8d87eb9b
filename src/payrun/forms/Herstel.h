#pragma once

// TFormherstel, the tax adjustment screen: the company record's period range, tax tables, tax
// year and pay frequency, the current pay-sheet employee with its employment periods, the two
// runs and the view of the report "Aanpassing.txt". Works on the data module's tables as the
// pay-sheet screen leaves them open (AANSTEL following the pay sheet). Texts in Afrikaans only.
//
//   payrun::openTaxAdjustment(parent); // created, shown modally and freed

#include "payrun/logic/TaxAdjustment.h"

#include "platform/db/DataSource.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QProgressBar;
class QToolButton;

namespace platform::ui {
class DbComboBox;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class DbNavigator;
} // namespace platform::ui

class TFormherstel : public QDialog
{
    Q_OBJECT

public:
    explicit TFormherstel(QWidget *parent = nullptr);

    void FormCreate();
    void SpeedButton9Click(); // the current-year run
    void SpeedButton1Click(); // the previous-year run
    void Button1Click();      // loads the report into the view
    void BitBtn1Click();      // "Terug"

    // The tax-table library the runs use; tests point it elsewhere.
    payrun::TaxTableExchange exchange;

    QGroupBox *GroupBox1 = nullptr;  // "Belasting Kompensasie"
    QPlainTextEdit *Memo1 = nullptr; // the instructions
    platform::ui::DbLookupComboBox *DBLookupComboBox1 = nullptr,
                                   *DBLookupComboBox2 = nullptr; // BPeriode, EPeriode
    platform::ui::DbComboBox *DBComboBox1 = nullptr;             // BelastingTabelle
    platform::ui::DbComboBox *DBComboBox2 = nullptr;             // Belastingjaar
    platform::ui::DbComboBox *DBComboBox3 = nullptr;             // BetaalPeriode
    platform::ui::DbNavigator *DBNavigator1 = nullptr;           // the company record
    QLabel *Label5 = nullptr;                                    // the tax-year note
    QPushButton *Button1 = nullptr;                              // "Besigtig Belasting aanpassingsverslag"
    QToolButton *SpeedButton9 = nullptr, *SpeedButton1 = nullptr;
    QLabel *Label7 = nullptr;                                    // the warning
    platform::ui::DbEdit *DBEdit1 = nullptr, *DBEdit2 = nullptr; // Nommer, Naam
    platform::ui::DbNavigator *DBNavigator2 = nullptr;           // the pay sheet
    platform::ui::DbGrid *DBGrid1 = nullptr;                     // ONTSLAG
    QPushButton *BitBtn1 = nullptr;                              // "Terug"
    QProgressBar *ProgressBar1 = nullptr;                        // never shown
    QPlainTextEdit *Memo2 = nullptr;                             // the report view

private:
    void runAdjustment(payrun::AdjustmentYear year, const QString &question);

    platform::db::DataSource companySource_, periodsSource_, paySheetSource_, employmentSource_;
};

namespace payrun {
// The command's opener: the screen created, shown modally and freed.
void openTaxAdjustment(QWidget *parent);
} // namespace payrun
