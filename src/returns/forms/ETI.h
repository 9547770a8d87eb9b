#pragma once

// The employment-tax-incentive window "ETI Monthly distribution", opened maximised by "Monthly
// ETI" on the tables that command opens. One set of texts, whatever the interface language. Its
// members are split by concern:
//   ETI.cpp           the frame, the top panel, the menus and showMonthlyEti
//   ETIPages.cpp      the twelve pages
//   ETILifecycle.cpp  creating, showing and closing, the help file and the tutorial videos
//   ETIEmployees.cpp  the month marks, EMonth, the start dates, the workers without an ID number
//                     and the month summary
//   ETIPreparation.cpp the preparation from pay periods to calendar months
//   ETICalculation.cpp the calculation: the processing family, the relief passes, "CALC2"
//   ETICommands.cpp   the commands of the posting and reports
//
// Creating it reads the minimum wage of ETIini.ini (no payroll open: "0"); showing it fills the
// working state (data::etiState: the pay lines that count, the hours of a working day) and
// refreshes the employees' employment dates; closing it writes the minimum wage back. One
// instance, created at start-up, is never shown.

#include "platform/db/MemDataset.h"

#include <functional>

#include <QDate>
#include <QDialog>
#include <QString>

class QAction;
class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace platform::db {
class DataSource;
}

namespace returns {
struct EtiSummaryTotals;
struct EtiPreparationResult;
class EtiPreparationUi;
struct EtiPassResult;
struct EtiPostingResult;
enum class EtiMember;
enum class EtiRelief;
} // namespace returns

namespace platform::ui {
class DbEdit;
class DbGrid;
class DbNavigator;
class ProgressBar;
} // namespace platform::ui

class TFormETI : public QDialog
{
    Q_OBJECT

public:
    explicit TFormETI(QWidget *parent = nullptr); // FormCreate
    ~TFormETI() override;

    // The installation settings' [ETIHelp] keys of the four tutorial videos, in button order.
    static QStringList tutorialKeys();

    // True while the preparation runs the summary, which then asks no question.
    bool Summarize = false;

    // The day the incentive's bookings are dated; tests fix it.
    static inline std::function<QDate()> today = [] { return QDate::currentDate(); };

    // Data sources over the data module's tables.
    platform::db::DataSource *DataSource12 = nullptr;  // AANSTEL (Table12)
    platform::db::DataSource *DataSource2 = nullptr;   // REKENING (Table1)
    platform::db::DataSource *DataSource6 = nullptr;   // PERIODES (Table6)
    platform::db::DataSource *DataSource16 = nullptr;  // BSTAAT (Table16)
    platform::db::DataSource *DSEti = nullptr;         // ETI_split.db (TableEti)
    platform::db::DataSource *DS_ETI_pers = nullptr;   // ETIReport.DB by employee (TableETI_pers)
    platform::db::DataSource *DS_ETI = nullptr;        // ETIReport.DB by pay sheet (Table_ETI)
    platform::db::DataSource *DS_ETIsummary = nullptr; // ETIMaand.db (Table_ETIsummary)
    platform::db::DataSource *DS_EtiRep1 = nullptr;    // ETIReport1.db (Table_etirep1)
    platform::db::MemDataset CDS_ETIRep;               // the report's title: Label14, one row
    platform::db::DataSource *DS_CDS_ETIRep = nullptr;

    // Top panel.
    QFrame *TopPanel = nullptr;
    QPushButton *Button15 = nullptr;                   // "Disable ETI for workers with no ID"
    QLabel *LabelMinWage = nullptr;                    // "Minimum Wage pm     R"
    QLineEdit *Edit10 = nullptr;                       // the minimum wage
    QPushButton *BitBtn1 = nullptr;                    // "Help file", hidden
    QPushButton *BitBtn4 = nullptr;                    // "Reset", hidden
    QPushButton *Button2 = nullptr;                    // "Ignore Working Hrs", hidden
    platform::ui::DbEdit *DBEdit1 = nullptr;           // Nommer, read only
    platform::ui::DbEdit *DBEdit2 = nullptr;           // Van & voorletters, read only
    platform::ui::DbNavigator *DBNavigator1 = nullptr; // first, prior, next, last employee
    QLabel *LabelCheckPeriods = nullptr;
    QFrame *PanelPrepare = nullptr;                    // green
    QPushButton *BitBtn2 = nullptr;                    // "Prepare ETI data"
    QFrame *PanelProcess = nullptr;                    // yellow
    QPushButton *BitBtn7 = nullptr;                    // "Process ETI from Mar 2022"
    QLabel *ProgressLabel = nullptr;                   // hidden when idle
    platform::ui::ProgressBar *ProgressBar1 = nullptr; // hidden when idle
    QLabel *LabelSequence = nullptr;                   // red, bold

    // The twelve pages; their tab bar is hidden and PageTabs shows their captions in three rows
    // of buttons, one button a page, shown while its page's tab is visible.
    QTabWidget *PageControl1 = nullptr;
    QWidget *PageTabs = nullptr;
    QButtonGroup *PageButtons = nullptr;
    // A page's tab shown or hidden, with its button.
    void setPageVisible(int page, bool visible);

    // 1 "Procedure / Prosedure vir die Covid19 Periode".
    QWidget *TabSheet1 = nullptr;
    QPlainTextEdit *ProcedureMemo = nullptr;
    QLabel *LabelReportsAgain = nullptr; // red
    QPushButton *Button13 = nullptr;     // "PREVIOUS YEAR 2021- PROCESS ETI"
    QPushButton *Button10 = nullptr;     // "PREVIOUS YEAR - Enable  Emergency Covid"
    QPushButton *Button11 = nullptr;     // "TWO YEARS AGO -Enable Covid Relief ETI"
    QPushButton *Button12 = nullptr;     // "THREE YEARS AGO - Enable ETI limit R6000"

    // 2 "ETI Account Setup".
    QWidget *TabSheet2 = nullptr;
    platform::ui::DbGrid *DBGridAccounts = nullptr;
    QLabel *LabelAccounts = nullptr;

    // 3 "Pay Periods".
    QWidget *TabSheet3 = nullptr;
    platform::ui::DbGrid *DBGridPeriods = nullptr;

    // 4 "Employees".
    QWidget *TabSheet4 = nullptr;
    platform::ui::DbGrid *DBGridEmployees = nullptr;
    QLabel *LabelEmployees = nullptr;
    QPushButton *BitBtn12 = nullptr;   // "RESET"
    QLabel *LabelCopy = nullptr;       // "COPY monthly setup "
    QComboBox *ComboBoxFrom = nullptr; // "Jan" to "Dec"
    QComboBox *ComboBoxTo = nullptr;
    QLabel *LabelFollowing = nullptr;
    QPushButton *BitBtn6 = nullptr; // "COPY"
    QPushButton *Button4 = nullptr; // "Calc EMonth", disabled
    QLabel *LabelCalcEMonth = nullptr;
    QPushButton *Button7 = nullptr; // "Button7", hidden

    // 5 "Per Period Information" (tab hidden).
    QWidget *TabSheet5 = nullptr;
    platform::ui::DbGrid *DBGridPeriodRows = nullptr;

    // 6 "Personal file summary".
    QWidget *TabSheet6 = nullptr;
    platform::ui::DbGrid *DBGridEmployeeList = nullptr;
    platform::ui::DbGrid *DBGridMonths = nullptr;

    // 7 "Paysheet file summary" (tab hidden).
    QWidget *TabSheet7 = nullptr;
    platform::ui::DbGrid *DBGridPaySheet = nullptr;
    platform::ui::DbGrid *DBGridPaySheetMonths = nullptr;

    // 8 "Summary all Employees".
    QWidget *TabSheet8 = nullptr;
    platform::ui::DbGrid *DBGridSummary = nullptr;
    QLineEdit *Edit1 = nullptr; // "Total ETI Pay Period based"
    QLineEdit *Edit2 = nullptr; // "Total ETI Monthly based"
    QLineEdit *Edit7 = nullptr; // "Difference"
    QLineEdit *Edit8 = nullptr; // under "Dubbel check"
    QLineEdit *Edit9 = nullptr;
    QPushButton *BitBtn5 = nullptr;  // "Summarize"
    QPushButton *Button1 = nullptr;  // "CALC2"
    QPushButton *BitBtn13 = nullptr; // "Process ETI ", disabled
    QPushButton *Button8 = nullptr;  // "ETI Calc R6000 Limit", disabled
    QPushButton *Button6 = nullptr;  // "ONLY FOR COVID RELIEF  : Process ETI Apr2020-Jul2020", disabled
    QPushButton *Button9 = nullptr;  // "ONLY FOR COVID RELIEF  : Process ETI Aug2021-Nov2021", disabled
    QPlainTextEdit *Memo3 = nullptr; // employees under the minimum wage
    QLabel *LabelEMonthNote = nullptr;
    QLabel *LabelOldCommands = nullptr;

    // 9 "ETI Corrections and POST ETI".
    QWidget *TabSheet9 = nullptr;
    QGroupBox *PanelCorrections = nullptr;  // "ETI Corrections / ETI Update"
    QLineEdit *Edit3 = nullptr;             // "From Month (1-12) :"
    QLineEdit *Edit4 = nullptr;             // "To Month (1-12):"
    QLineEdit *Edit5 = nullptr;             // "From Employee :"
    QLineEdit *Edit6 = nullptr;             // "To Employee :"
    QGroupBox *GroupAction = nullptr;       // "Action"
    QRadioButton *RadioButton1 = nullptr;   // "New month ETI Update", chosen
    QRadioButton *RadioButton2 = nullptr;   // "Correction on ETI"
    QPushButton *BitBtn3 = nullptr;         // "Post or Adjust  ETI  for employees and months selected above"
    QFrame *PanelPostMonth = nullptr;       // hidden
    QComboBox *ComboBoxPostMonth = nullptr; // "Select Month": 1 to 12
    QPushButton *BitBtn14 = nullptr;        // "Post ETI"

    // 10 "Report".
    QWidget *TabSheet10 = nullptr;
    platform::ui::DbGrid *DBGridReport = nullptr;
    QComboBox *ComboBoxReportMonth = nullptr; // 1 to 12
    QPushButton *Button3 = nullptr;           // "Generate Report", disabled until a preparation or a posting
    QPushButton *BitBtn8 = nullptr;           // "PRINT REPORT"
    QPushButton *BitBtn9 = nullptr;           // "GENERATE REPORT", hidden
    QPushButton *Button5 = nullptr;           // "Export to CSV"
    QPushButton *Button14 = nullptr;          // "ETI Query Report"
    platform::ui::ProgressBar *ProgressBar2 = nullptr; // hidden while no query sheet is written

    // 11 "YouTube Tutoriale".
    QWidget *TabSheet11 = nullptr;
    QPushButton *SpeedButton1 = nullptr; // "ETI Aanvanklike Setup"
    QPushButton *SpeedButton2 = nullptr; // "ETI Tydens Lone"
    QPushButton *SpeedButton3 = nullptr; // "ETI Procedure"
    QPushButton *SpeedButton4 = nullptr; // "ETI Corrections"

    // 12 "PART TIME ETI NOTICE / COVID19 RELIEF NOTICE" (tab hidden at creation).
    QWidget *TabSheet12 = nullptr;
    QPlainTextEdit *NoticeMemo = nullptr;

    // The main menu, hidden, and the two pop-up menus on no control.
    QMenuBar *MainMenu1 = nullptr;
    QMenu *PrepareETI1 = nullptr;
    QAction *January1 = nullptr; // the only item with a command
    QMenu *ProcessETI1 = nullptr;
    QMenu *UpdateETI1 = nullptr;
    QMenu *Reports1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *MakeStartDatetheFirstEMploymentDate1 = nullptr;
    QAction *MakeStartDatetheLastEmploymentDate1 = nullptr;
    QAction *MakeStartDatetheFirstEmploymentDateafter1Oct20131 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *EnableReport1 = nullptr;
    QAction *DisableReport1 = nullptr;

    void FormCreate();
    void FormShow();
    void FormClose();
    void BitBtn1Click(); // the help document
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();

    // The summary's three grand totals into Edit1, Edit2 and Edit7.
    void showSummaryTotals(const returns::EtiSummaryTotals &totals);

    // The commands of the preparation, calculation, summary, posting and reports.
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void BitBtn8Click();
    void BitBtn9Click();
    void BitBtn12Click();
    void BitBtn13Click();
    void BitBtn14Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Button10Click();
    void Button11Click();
    void Button12Click();
    void Button13Click();
    void Button14Click();
    void Button15Click();
    void January1Click();
    void MakeStartDatetheFirstEMploymentDate1Click();
    void MakeStartDatetheLastEmploymentDate1Click();
    void MakeStartDatetheFirstEmploymentDateafter1Oct20131Click();

    // The hours of the current employee (Table12) in the period of the current per-period row
    // (TableEti).
    double PeriodHoursWorked();

    // FormClose, however a shown window closes.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QFrame *topPanel();
    void buildMenus();
    QWidget *procedurePage();
    QWidget *accountsPage();
    QWidget *periodsPage();
    QWidget *employeesPage();
    QWidget *periodRowsPage();
    QWidget *personalSummaryPage();
    QWidget *paySheetSummaryPage();
    QWidget *summaryPage();
    QWidget *correctionsPage();
    QWidget *reportPage();
    QWidget *tutorialsPage();
    QWidget *noticePage();
    void connectCommands();
    void openTutorial(int index);
    // The grids' views read again after a write through table objects of the window's own.
    void refreshViews();
    // Runs a command that writes through table objects of its own: an edit pending in the
    // employee grid is posted first, an error is shown, and the views are read again. Nothing
    // while no payroll is open.
    void writeEmployees(const std::function<void()> &work);
    // The month summary; false when it failed (its message shown).
    bool runSummary();
    // An edit pending in a view of the incentive's tables posted; false when it failed.
    bool postPendingEdits();
    // A preparation command through the window's questions and progress, with its failure shown
    // and the views read again; true when it was done. Nothing while no payroll is open.
    bool
    runPreparation(const std::function<returns::EtiPreparationResult(returns::EtiPreparationUi &)> &command);
    void showPreparedRows();
    // A calculation command after its question: pending edits posted, `runningPage` shown while
    // `pass` runs, the views read again; its failure shown, else the "Personal file summary" page
    // and the first employee. True when it was done, with its result in `outcome`.
    bool runCalculation(QWidget *runningPage, const std::function<returns::EtiPassResult()> &pass,
                        returns::EtiPassResult *outcome);
    void runProcessing(returns::EtiMember member, const QString &question);
    void runRelief(returns::EtiRelief relief, const QString &question);
    // "Prepare ETI data" with its summary; true when it was done.
    bool prepareData();
    // Refused below the levels that may book, with its message; true when admitted.
    bool bookingAdmitted();
    // After a booking: the views read again, its failure or the months not booked shown; true
    // when it was done.
    bool bookingShown(const returns::EtiPostingResult &result);

    QString payrollFolder_; // empty while no payroll is open
    bool shown_ = false;
    bool closed_ = false;
};

extern TFormETI *FormETI;

// "Monthly ETI": a new window into FormETI, shown modally and freed; FormETI then names the
// start-up instance again.
void showMonthlyEti(QWidget *parent);
