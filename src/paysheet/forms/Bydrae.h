#pragma once

// "Contributions": the pairs of employer's and employee's accounts (BYDRAES, the data module's
// BydraeTable, open while the form lives) and the contribution report of the current pair.
// English captions in both languages.
//
//   paysheet::showBydraeForm(payScreen); // created, shown modally, freed

#include "platform/db/Table.h"

#include <QDateTime>
#include <QDialog>

#include <functional>

class QPushButton;

namespace platform::db {
class DataSource;
}
namespace platform::ui {
class DbGrid;
class DbLookupComboBox;
class DbNavigator;
} // namespace platform::ui

class TBydraeForm : public QDialog
{
    Q_OBJECT

public:
    explicit TBydraeForm(QWidget *parent = nullptr);
    ~TBydraeForm() override;

    // The time printed on the report; tests fix it.
    static inline std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    void PrintClick(); // "Print Contribution Report": the preview "FR_Bydrae"
    void DoneClick();  // "Done"

    platform::ui::DbGrid *DBGrid1 = nullptr;
    platform::ui::DbNavigator *DBNavigator1 = nullptr;
    platform::ui::DbLookupComboBox *WerkgewerRekening = nullptr; // "Employer account"
    platform::ui::DbLookupComboBox *WerknemerRekening = nullptr; // "Employee account"
    QPushButton *PrintButton = nullptr, *DoneButton = nullptr;

private:
    platform::db::Table accounts_;                   // REKENING for the look-ups
    platform::db::DataSource *DataSource1 = nullptr; // BYDRAES
    platform::db::DataSource *DataSource2 = nullptr; // REKENING
};

namespace paysheet {
void showBydraeForm(QWidget *parent);
}
