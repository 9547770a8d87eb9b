#pragma once

// TFormkrit, the report criteria dialog of the main window's six report items: the period,
// employee and account ranges, bound to the company record FIRMA, and "Generate", which runs the
// report of ReportChoice (1 main summary, 2 summary per employee, 3 detail report, 4 summary per
// account, 5 hours worked, 6 sick leave). Its captions are English whatever the language. It works
// on the data module's tables as the report items open them: FIRMA, PERIODES, AANSTEL in employee
// order without a master, REKENING and TRSAKSIE.
//
//   data::shellState.ReportChoice = 1;
//   platform::ui::runModal<TFormkrit>(parent); // Formkrit while it exists
//
// The period summary window of the pay run is shown through the hook showPeriodSummary, which
// app/StartUp.cpp fills.

#include "reports/logic/HoursReports.h"

#include "platform/db/DataSource.h"
#include "platform/db/MemDataset.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::ui {
class DbLookupComboBox;
class ProgressBar;
} // namespace platform::ui

class TFormkrit : public QDialog
{
    Q_OBJECT

public:
    explicit TFormkrit(QWidget *parent = nullptr);
    ~TFormkrit() override;

    // What the dialog sets on the period summary window before it shows it modally. Its compute
    // button is hidden in both uses; CallerCode is set (0 main summary, 1 per employee) before.
    struct PeriodSummary
    {
        bool printMainShown = false;     // PrintMainButton
        bool printEmployeeShown = false; // PrintEmployeeButton
        // DebitTotal and CreditTotal as shown; the summary per employee computes its own.
        std::optional<QString> debitTotal, creditTotal;
        QDate beginDate, endDate; // from CDS_Dates
    };
    // Creates the window, sets it up as asked, shows it modally and frees it.
    static inline std::function<void(QWidget *parent, const PeriodSummary &)> showPeriodSummary;

    void FormCreate();   // the groups and boxes of ReportChoice, and the captions
    void BitBtn1Click(); // "Generate": runs the report of ReportChoice
    void BitBtn2Click(); // "Done"
    void Edit1Change(const QString &text);
    void Edit2Change(const QString &text);
    void DBLookupComboBox1Exit();
    void DBLookupComboBox2Exit();

    // The reports of ReportChoice 3 to 6.
    void runDetailReport();
    void runAccountSummary();
    void runHoursWorked();
    void runSickLeave();

    QGroupBox *GroupBox1 = nullptr;              // " Periods "
    QGroupBox *GroupBox2 = nullptr;              // " Employees "
    QGroupBox *GroupBox3 = nullptr;              // " Accounts "
    QLabel *Label1 = nullptr, *Label2 = nullptr; // periods "From", "To"
    QLabel *Label3 = nullptr, *Label4 = nullptr; // employees "From", "To"
    QLabel *Label5 = nullptr;                    // "Search"
    QLabel *Label6 = nullptr, *Label7 = nullptr; // accounts "From", "To"
    platform::ui::DbLookupComboBox *DBLookupComboBox1 = nullptr,
                                   *DBLookupComboBox2 = nullptr; // BPeriode, EPeriode
    platform::ui::DbLookupComboBox *DBLookupComboBox3 = nullptr, *DBLookupComboBox4 = nullptr; // BKlok, EKlok
    platform::ui::DbLookupComboBox *DBLookupComboBox5 = nullptr, *DBLookupComboBox6 = nullptr; // BRek, ERek
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr;      // the employee number searched, start and end
    QCheckBox *CheckBox1 = nullptr;                    // "Use other"
    QComboBox *ComboBox1 = nullptr;                    // the employer accounts 21 to 24
    QPushButton *BitBtn1 = nullptr;                    // "Generate"
    QPushButton *BitBtn2 = nullptr;                    // "Done", the default button
    platform::ui::ProgressBar *ProgressBar1 = nullptr; // shown while the reports 4 to 6 run

    // The report dates of a run (BeginDate, EndDate): one record from "Generate" to the end of its
    // run; reports::source::Dates.
    platform::db::MemDataset CDS_Dates;
    // The heading of the account summarised (Rekopskrif), read through DSKrit.
    platform::db::MemDataset ClientDataSet1;
    platform::db::DataSource DSKrit;
    // The payroll's name (StelselNaam); reports::source::PayrollName.
    platform::db::MemDataset CDS_StelselInfo;

private:
    reports::SummaryProgress showProgress(); // the progress bar shown at 0 of the count, stepped
    reports::HoursHeading hoursHeading(const QString &payroll);
    void runMainSummary();
    void runEmployeeSummary();
    void searchEmployee(const QString &text, const QString &rangeField);
    void storePeriodDate(const QString &periodField, const QString &dateField, bool begin);

    platform::db::DataSource companySource_, periodsSource_, employeesSource_, accountsSource_;
};

extern TFormkrit *Formkrit;
