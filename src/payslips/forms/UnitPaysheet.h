#pragma once

// TFormPaysheet, "Paysheet History": the posted pay sheets of every period, narrowed by period,
// employee and work group, with the summary of earnings, the export and editing on request.
// Created, shown modally and destroyed by the pay sheet's "Paysheet History Report".

#include "payslips/logic/PreviousPayslips.h"

#include "platform/db/DataSource.h"
#include "platform/db/MemDataset.h"
#include "platform/db/Table.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace platform::ui {
class DbGrid;
class DbLookupComboBox;
} // namespace platform::ui

namespace payslips {

class TFormPaysheet : public QDialog
{
    Q_OBJECT

public:
    // The data module's FIRMA and PERIODES are open; BSTAAT1 is opened on a table of the dialog's
    // own and WSPAN is opened when closed.
    explicit TFormPaysheet(QWidget *parent = nullptr);

    // A click on box 1 ("Period"), 2 ("Employee") or 3 ("Workgroup") after its tick changed.
    void CheckBoxClick(int box);
    void Button1Click(); // "Datums"
    void BitBtn1Click(); // the summary of earnings
    void Button2Click(); // "Export"
    void Button3Click(); // "Edit"
    void BitBtn2Click(); // close: the boxes unticked, the filter cleared

    // The report dates shown; FIRMA's period dates are never written.
    PeriodDates reportDates() const { return dates_; }

    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr;
    platform::ui::DbLookupComboBox *DBLookupComboBox1 = nullptr; // FIRMA.BPeriode
    QLineEdit *Edit1 = nullptr;                                  // the employee number
    platform::ui::DbLookupComboBox *DBLookupComboBox2 = nullptr; // FIRMA.BWspan
    QLineEdit *DateEdit1 = nullptr, *DateEdit2 = nullptr;        // the report dates
    QPushButton *Button1 = nullptr, *BitBtn1 = nullptr, *Button2 = nullptr, *Button3 = nullptr,
                *BitBtn2 = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;

    platform::db::Table Posted; // BSTAAT1 in period and employee order
    platform::db::MemDataset CDS_PayRep;

public slots:
    // Every close keeps what was chosen in FIRMA and stores a pending change of the grid.
    void done(int result) override;

private:
    void showDates();
    // Runs `action` over the posted pay sheets and comes back to the record that was current.
    void walk(const std::function<void()> &action);

    platform::db::DataSource postedSource_, companySource_, periodSource_, workGroupSource_;
    PeriodDates dates_;
};

} // namespace payslips
