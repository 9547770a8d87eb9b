#pragma once

// "Print a payslip of a previous  period" (BitBtn23Click of the pay-sheet screen): the question,
// TFormKoev for the pay-sheet type and the employee range, and the preview over the posted pay
// sheets of the shown period.

#include "platform/db/DataSource.h"

#include <QDialog>

class QPushButton;

namespace platform::ui {
class DbComboBox;
class DbLookupComboBox;
} // namespace platform::ui

namespace payslips {

class PayslipDatasets;

// TFormKoev: FIRMA.Koevert from the five types, BKlok and EKlok from the posted pay sheets
// `posted` shows. Every way of closing posts the company record.
class TFormKoev : public QDialog
{
    Q_OBJECT

public:
    // The data module's FIRMA is open; created on its first record.
    explicit TFormKoev(platform::db::DataSource &posted, QWidget *parent = nullptr);

    platform::ui::DbComboBox *DBComboBox1 = nullptr;             // Koevert
    platform::ui::DbLookupComboBox *DBLookupComboBox1 = nullptr; // "From", BKlok
    platform::ui::DbLookupComboBox *DBLookupComboBox2 = nullptr; // "to", EKlok
    QPushButton *BitBtn1 = nullptr;                              // OK

public slots:
    void done(int result) override;

private:
    platform::db::DataSource company_;
};

// What the command uses of the pay-sheet screen.
struct PreviousPayslipScreen
{
    QWidget *window = nullptr;
    platform::db::DataSource *posted = nullptr; // DataSource16, on the posted pay sheets
    PayslipDatasets *datasets = nullptr;        // CDS_PrevPayslip
};

// The command. The employee master follows the posted record while the preview is shown and is
// left open or closed as it was; the shown posted record is current again afterwards.
void printPreviousPayslips(PreviousPayslipScreen &screen);
// The same on the pay-sheet screen `window`, whose `posted` shows the posted pay sheets.
void printPreviousPayslips(QWidget &window, platform::db::DataSource &posted);

} // namespace payslips
