#pragma once

// "Ure": attendance kept as hours per weekday. The weekday set-up once ("Opstel"), every
// employee's week from it ("Tydwerk": "Reset", then "Verwerk" splits it), the week's leave
// ("Afwesig"), and the posts of the week into the pay sheet and the leave file. Captions and
// column titles English under the English flag; the week buttons, labels, procedure and messages
// Afrikaans in both.

#include "attendance/logic/WeekdayHours.h"

#include "platform/db/DataSource.h"
#include "platform/db/Table.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace platform::ui {
class DbGrid;
class DbNavigator;
} // namespace platform::ui

class TUreForm : public QDialog
{
    Q_OBJECT

public:
    explicit TUreForm(QWidget *parent = nullptr);
    ~TUreForm() override;

    void SpeedButton1Click();       // "Reset"
    void SpeedButton2Click();       // "Verwerk"
    void SpeedButton3Click();       // "POS net ure en verlof  totale - Reset eers"
    void SpeedButton4Click();       // "POS net ure en verlof totale - Voeg by"
    void WeekButtonClick(int week); // "Pos ure vir elke dag en verlof totale vir week1" .. 5

    platform::db::Table UreTable;                    // Ure.DB of the payroll folder
    platform::db::Table OpstelTable;                 // UreOpstel.DB
    platform::db::DataSource *DataSource1 = nullptr; // UreTable
    platform::db::DataSource *DataSource2 = nullptr; // OpstelTable

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr, *TabSheet3 = nullptr; // Tydwerk, Afwesig, Opstel
    QPushButton *BitBtn1 = nullptr;                                           // "Voltooi"
    platform::ui::DbNavigator *DBNavigator1 = nullptr, *DBNavigator2 = nullptr, *DBNavigator3 = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr, *DBGrid3 = nullptr;
    QPushButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr,
                *SpeedButton4 = nullptr;
    QPushButton *WeekButtons[5] = {};            // Button1 .. Button5
    QLabel *Label1 = nullptr, *Label2 = nullptr; // the notes of "Afwesig"
    QLabel *Label3 = nullptr, *Label4 = nullptr; // "PROSEDURE" and the procedure
    QLabel *Label5 = nullptr;                    // the red note of "Opstel"

public slots:
    void done(int result) override;

private:
    void postWeek(attendance::WeekPost post, int week);
    void FormClose();

    bool closed_ = false;
};

// Creates the form, shows it modally and frees it.
void showUreForm(QWidget *parent);
