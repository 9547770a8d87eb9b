#pragma once

// TFormOpsomRek, the summary per account: the employees of FIRMA's employee range as the report
// criteria dialog's summary left them in AANSTEL (the data module's Table12, filtered to the
// range), with their amount and reference for the account, the total, and the report
// "SUMMARY PER ACCOUNT". Its captions are Afrikaans only.
//
//   TFormOpsomRek window(parent);
//   window.Edit1->setText(total); window.Label6->setText(heading);
//   window.Rekopskrif = heading.left(20); window.Dates = dates;
//   platform::ui::showModal(window);

#include "reports/logic/ReportCriteria.h"

#include "platform/db/DataSource.h"
#include "platform/db/MemDataset.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace platform::ui {
class DbGrid;
}

class TFormOpsomRek : public QDialog
{
    Q_OBJECT

public:
    explicit TFormOpsomRek(QWidget *parent = nullptr);

    void SpeedButton1Click(); // the report, previewed

    // What the report prints besides the employees: the heading of 20 characters and the dates.
    QString Rekopskrif;
    reports::ReportDates Dates;
    platform::db::MemDataset CDS_StelselInfo; // StelselNaam while the report is shown

    QLabel *Label1 = nullptr;                               // "Periode vanaf :"
    QLabel *BeginPeriodText = nullptr, *Label2 = nullptr;   // BPeriode, "tot"
    QLabel *EndPeriodText = nullptr;                        // EPeriode
    QLabel *Label3 = nullptr;                               // "Vanaf werknemer :"
    QLabel *BeginEmployeeText = nullptr, *Label4 = nullptr; // BKlok, "tot"
    QLabel *EndEmployeeText = nullptr;                      // EKlok
    QLabel *AccountText = nullptr;                          // BRek
    QLabel *Label6 = nullptr;                               // the account's heading, whole
    QLabel *Label5 = nullptr;                               // "Totaal :"
    QLineEdit *Edit1 = nullptr;                             // the total
    platform::ui::DbGrid *DBGrid1 = nullptr;                // the employees
    QToolButton *SpeedButton1 = nullptr;                    // print
    QPushButton *BitBtn1 = nullptr;                         // "&Uitgang"

private:
    platform::db::DataSource employeesSource_;
};
