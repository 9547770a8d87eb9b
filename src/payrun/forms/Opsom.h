#pragma once

// The period-summary window. CallerCode chooses its use:
//   2  the summary of the pay sheet (also computed by its calculate button);
//   0  the main salary and wage summary of REKENING as the opener filled it, with print;
//   1  the summary per employee over FIRMA's period and employee ranges, with next, previous
//      and print.
// ReportChoice 1 shows the main-summary print button instead of the per-employee one. The
// opener sets BeginDate and EndDate, the date range its reports print.
//
//   data::shellState.CallerCode = 1;
//   TFormOpsom summary;
//   summary.BeginDate = begin; summary.EndDate = end;
//   summary.exec();

#include "payrun/logic/PeriodSummary.h"

#include <QDate>
#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace platform::db {
class DataSource;
class Table;
} // namespace platform::db
namespace platform::report {
struct Document;
}
namespace platform::ui {
class DbGrid;
class DbNavigator;
} // namespace platform::ui

class TProgressForm;

namespace payrun {

// The shared progress window while a period summary runs.
class SummaryProgressWindow : public SummaryProgress
{
public:
    SummaryProgressWindow();
    ~SummaryProgressWindow() override;
    void open(int maximum) override;
    void step() override;
    void release() override;

private:
    std::unique_ptr<TProgressForm> window_;
};

} // namespace payrun

class TFormOpsom : public QDialog
{
    Q_OBJECT

public:
    explicit TFormOpsom(QWidget *parent = nullptr);
    ~TFormOpsom() override;

    // Shows a report in the preview; tests give their own.
    static inline std::function<void(const platform::report::Document &, QWidget *)> preview;

    // The summary of the pay sheet in a unit of work of its own.
    void SpeedButton1Click();
    void NextButtonClick();
    void PreviousButtonClick();
    void PrintMainClick();     // "MAIN SALARY AND WAGE SUMMARY"
    void PrintEmployeeClick(); // "EMPLOYEE SALARY/WAGE SUMMARY"

    QDate BeginDate, EndDate;

    QLabel *DatesLabel = nullptr; // "DATES"
    QLabel *DateLine = nullptr;
    QLabel *NameLabel = nullptr, *NumberLabel = nullptr;
    QLabel *TotalsLabel = nullptr; // "TOTALS"
    QLineEdit *DebitTotal = nullptr, *CreditTotal = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    platform::ui::DbNavigator *DBNavigator1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QPushButton *PrintMainButton = nullptr, *PrintEmployeeButton = nullptr;
    QPushButton *PreviousButton = nullptr, *NextButton = nullptr, *OKButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormActivate();
    void startEmployeeSummary();
    void summariseEmployee();
    void showTotals(const payrun::SummaryTotals &totals);
    void showReport(const platform::report::Document &doc);

    platform::db::DataSource *RekSource = nullptr;   // Table1, REKENING
    std::unique_ptr<platform::db::Table> employees_; // AANSTEL by Nommer, for the per-employee summary
    QString payrollName_;
    bool activated_ = false;
};
