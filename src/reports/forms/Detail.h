#pragma once

// TFormdetail, the detail report per employee and account: the employees of FIRMA's employee
// range, each with the accounts of its account range, and the posted transactions (TRSAKSIE) of
// the account shown over its period range; the totals of the account shown on request, and the
// report of them all. The report criteria dialog shows it modally for its third report item.
//
//   TFormdetail detail(parent);
//   detail.Dates = {begin, end};     // the report's date line
//   detail.suspendDisplay();         // resumed by the build
//   platform::ui::showModal(detail);
//
// The lists are built again at every activation of the window (its first showing, the return
// from the preview or from another program) and held by the window itself, so two workstations
// running the report do not share them. A build that failed shows its message and is not tried
// again by the next return from another program.

#include "reports/logic/DetailReport.h"

#include "platform/db/DataSource.h"
#include "platform/db/MemDataset.h"
#include "platform/db/Table.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace platform::ui {
class DbGrid;
class DbNavigator;
class DbText;
} // namespace platform::ui

class TFormdetail : public QDialog
{
    Q_OBJECT

public:
    explicit TFormdetail(QWidget *parent = nullptr);
    ~TFormdetail() override;

    // The display updates of the three lists stand still until the next build.
    void suspendDisplay();

    void FormActivate();      // builds the lists and shows the first employee
    void SpeedButton1Click(); // the totals of the account shown
    void SpeedButton2Click(); // the report, previewed
    void FormClose();         // closes the three lists

    // The report's "From" and "To" dates (BeginDate, EndDate of the criteria dialog).
    reports::ReportDates Dates;

    // The employees (REPDET1's layout), their accounts (REPDET2's) and the transactions of the
    // account shown.
    reports::WorkList Employees{QStringLiteral("REPDET1.DB")};
    reports::WorkList Accounts{QStringLiteral("REPDET2.DB")};
    platform::db::Table Transactions;
    platform::db::MemDataset CDS_StelselInfo; // StelselNaam while the report is shown

    QLabel *Label1 = nullptr;                                     // "NAAM :"
    platform::ui::DbText *DBText1 = nullptr;                      // the employee's Naam
    QLabel *Label2 = nullptr, *Label3 = nullptr;                  // "PERIODE :", "Vanaf"
    QLabel *BeginDateText = nullptr;                              // BPerDatum
    QLabel *Label4 = nullptr;                                     // "Tot"
    QLabel *EndDateText = nullptr;                                // EPerDatum
    QLabel *Label5 = nullptr;                                     // "REKENING :"
    platform::ui::DbText *DBText2 = nullptr;                      // the account's Beskrywing
    platform::ui::DbNavigator *DBNavigator1 = nullptr;            // previous, next employee
    platform::ui::DbNavigator *DBNavigator2 = nullptr;            // previous, next account
    QLabel *Label6 = nullptr, *Label7 = nullptr;                  // "Hoeveelheid", "Debiet Totaal"
    QLabel *Label8 = nullptr, *Label9 = nullptr;                  // "Krediet Totaal", "Netto"
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr;                 // quantity, debit total
    QLineEdit *Edit3 = nullptr, *Edit4 = nullptr;                 // credit total, net
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr; // totals, print
    platform::ui::DbGrid *DBGrid1 = nullptr;                      // the transactions
    QPushButton *BitBtn1 = nullptr;                               // "&Voltooi", closes with OK

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // FormActivate with its error shown; never while one runs.
    void build();
    void applicationStateChanged(Qt::ApplicationState state);

    platform::db::DataSource employeesSource_, accountsSource_, transactionsSource_;
    reports::DetailRanges ranges_; // of the last build
    reports::DetailLists lists_;
    bool shown_ = false, building_ = false, closed_ = false;
    // A return from another program builds again unless a build has run since the program was
    // left, or the last build failed (its message would come back at every return).
    bool builtSinceLeft_ = true, lastBuildFailed_ = false;
};
