#pragma once

// The returns and payment-history dialog: the posted history of the open payroll and the
// statutory returns made from it. Its members are split by concern:
//   Joernl.cpp           the frame, the English captions and showTabbedJoernaalDlg
//   JoernlPages.cpp      the pages "Tax codes", "Creator info", "Warnings" and
//                        "IRP5 / UIF Text files"
//   JoernlProcedures.cpp the pages "IRP5 Procedure" and "Duplicate Payroll", the procedure
//                        documents, the duplicate payroll and "Set Period for Aug 2013"
//   JoernlHistory.cpp    "Payment history": "Redigeer" and "Herkodeer"
//   JoernlPaymentHistory.cpp "Payment history": the page, its view, renumbering, deleting,
//                        merging and the levy and UIF corrections
//   JoernlCertificate.cpp "IRP5 / IT3(a)"
//   JoernlUif.cpp        "WVF / UIF"
//   JoernlUifData.cpp    "WVF / UIF": the declaration's figures, the name list, the old UI-19
//   JoernlUifFile.cpp    "WVF / UIF": the declaration file, its verdict, the viewers, the mail
//                        and the uploader
//   JoernlUi19.cpp       "WVF / UIF": "New UI19 Report" and "Periods"
//   JoernlNamibia.cpp    "WVF / UIF": the Namibian social-security file; "IRP5 / IT3(a)":
//                        the Namibian certificate values
//   JoernlLifecycle.cpp  creating, showing and closing, and the page handlers
//   JoernlCommands.cpp   the frame's small commands and the payroll-folder copy
//   JoernlPreparation.cpp the certificate preparation and "Change year"
//   JoernlCertificateFile.cpp "Skep SARS lêer" and the field writers
//   JoernlRegistration.cpp "Bundle Registration" and the hidden "Bundle Old"
//   JoernlExports.cpp    the history's, the incentive's and the certificate amounts' exports,
//                        "Remove values of Account 11" and the codes' "Redigeer"
//
//     showTabbedJoernaalDlg(parent, 5, {6}, {});   // as "&IRP5 / IT3a Submissions" opens it
//
// Creating it opens FIRMA, reads its settings and writes the per-year keys; showing it opens
// the tables its pages show; closing it stores its settings and closes those tables again.

#include "returns/logic/CertificatePreparation.h"
#include "returns/logic/CodeFieldWriters.h"
#include "returns/logic/HistoryExports.h"
#include "returns/logic/ReturnsSession.h"

#include "platform/db/Table.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QAction;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace platform::db {
class DataSource;
class Filter;
} // namespace platform::db

namespace platform::ui {
class DateEdit;
class DbComboBox;
class DbEdit;
class DbGrid;
class DbMemo;
class DbNavigator;
class DbText;
class ProgressBar;
} // namespace platform::ui

class TTabbedJoernaalDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TTabbedJoernaalDlg(QWidget *parent = nullptr); // FormCreate
    ~TTabbedJoernaalDlg() override;

    // The shell's log-in dialog, shown modally and freed; its Tag: 1 when a password was
    // accepted (the user and access level are then that password's), 2 when cancelled.
    static inline std::function<int(QWidget *parent)> showLogIn;
    // Today, for the lists of years; tests fix it.
    static inline std::function<QDate()> today = [] { return QDate::currentDate(); };

    returns::ReturnsSession session;

    QTabWidget *PageControl3 = nullptr;
    QPushButton *OKBtn = nullptr; // hidden: the dialog closes from its title bar

    // 0 "IRP5 Procedure".
    QWidget *ProcedurePage = nullptr;
    QLabel *ProcedureNote = nullptr;
    QPlainTextEdit *HelpMemo = nullptr; // "IRP5.hlp", hidden
    // The procedure documents of the home folder, in the page's tab order.
    QPushButton *BitBtn26 = nullptr, *BitBtn27 = nullptr, *BitBtn28 = nullptr, *Button10 = nullptr,
                *BitBtn29 = nullptr, *BitBtn31 = nullptr, *BitBtn33 = nullptr, *BitBtn34 = nullptr,
                *BitBtn35 = nullptr, *BitBtn36 = nullptr, *BitBtn37 = nullptr, *BitBtn38 = nullptr,
                *BitBtn43 = nullptr, *BitBtn41 = nullptr;

    // 1 "Duplicate Payroll".
    QWidget *DuplicatePage = nullptr;
    QPushButton *Button13 = nullptr; // "Make Duplicate Payroll for End of August"
    QPushButton *Button14 = nullptr; // "Make Duplicate Payroll for End of February"

    // 2 "Payment history".
    QWidget *TabSheet10 = nullptr;
    platform::db::DataSource *DataSource21 = nullptr; // TRSAKSIE
    platform::ui::DbGrid *DBGrid2 = nullptr;
    platform::ui::DbNavigator *DBNavigator2 = nullptr; // first, prior, next, last
    platform::ui::DbNavigator *DBNavigator3 = nullptr; // every button, while unlocked
    QPushButton *BitBtn2 = nullptr;                    // "Redigeer"
    QPushButton *SpeedButton1 = nullptr;               // "Herkodeer belastingkodes volgens OPSTELLING"
    platform::ui::ProgressBar *ProgressBar1 = nullptr;
    QLabel *Label75 = nullptr; // the home folder
    // The filter boxes and their values, in the order of the view's conditions.
    QWidget *Panel15 = nullptr, *Panel12 = nullptr, *Panel13 = nullptr, *Panel11 = nullptr;
    QCheckBox *CheckBox2 = nullptr, *CheckBox3 = nullptr, *CheckBox4 = nullptr, *CheckBox5 = nullptr;
    QLineEdit *Edit6 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr, *Edit20 = nullptr;
    QLabel *Label72 = nullptr, *Label82 = nullptr;
    QPushButton *BitBtn21 = nullptr, *BitBtn32 = nullptr; // "Export Pastel", "Export History"
    // The corrections' ranges and commands.
    QLineEdit *Edit10 = nullptr, *Edit11 = nullptr; // "From Period", "To Period"
    QLineEdit *Edit12 = nullptr, *Edit13 = nullptr; // "From worker", "To worker"
    QLabel *Label9 = nullptr, *Label12 = nullptr, *Label79 = nullptr, *Label15 = nullptr, *Label81 = nullptr,
           *Label13 = nullptr, *Label14 = nullptr, *Label80 = nullptr;
    QPushButton *BitBtn16 = nullptr; // "Remove all SDL entries"
    QPushButton *BitBtn11 = nullptr; // "Bring SDL payments into account"
    QPushButton *BitBtn18 = nullptr; // "SDL --> 0.00"
    QPushButton *BitBtn19 = nullptr; // "UIF --> 0.00"
    // Renumbering, deleting and merging.
    QPushButton *Button5 = nullptr, *Button8 = nullptr;
    QLabel *Label38 = nullptr, *Label73 = nullptr, *Label74 = nullptr, *Label87 = nullptr;
    QLineEdit *Edit9 = nullptr;                                   // the other payroll's folder name
    QLineEdit *Edit14 = nullptr;                                  // "Period nr"
    QPushButton *SpeedButton7 = nullptr, *SpeedButton8 = nullptr; // "Add", "Add Period"
    platform::ui::ProgressBar *ProgressBar2 = nullptr;
    QMenu *PopupMenu4 = nullptr; // the grid's exports, wired with them
    // The source of the merges, closed except while one runs.
    platform::db::Table Table1;

    // 3 "Tax codes".
    QWidget *TaxCodesPage = nullptr;
    platform::db::DataSource *DataSource43 = nullptr; // KODES of the program folder
    platform::ui::DbGrid *DBGrid3 = nullptr;
    platform::ui::DbNavigator *DBNavigator4 = nullptr;

    // 4 "Creator info".
    QWidget *CreatorPage = nullptr;
    platform::db::DataSource *DataSource45 = nullptr;    // SKEPPER
    platform::db::DataSource *DataSourceMagt = nullptr;  // FIRMA
    platform::ui::DbNavigator *DBNavigator5 = nullptr;   // SKEPPER: first, edit, post, cancel
    platform::ui::DbNavigator *DBNavigator6 = nullptr;   // FIRMA: the same
    platform::ui::DbComboBox *DBComboBox1 = nullptr;     // Indikator: "TEST", "LIVE"
    platform::ui::DbEdit *DBEditBelastingjaar = nullptr; // read-only
    platform::ui::DbComboBox *DBComboBox2 = nullptr;     // the tax-year box
    platform::ui::DbComboBox *DBComboBox3 = nullptr;     // IRP5NO
    platform::ui::DbEdit *DBEditIRP5NO = nullptr;
    platform::ui::DbMemo *DBMemo1 = nullptr; // GenerasieRekord
    QPushButton *Button1 = nullptr;          // "Change year"
    QPushButton *Button7 = nullptr;          // "Set correct date for bi-annual return"
    QMenu *PopupMenu3 = nullptr;             // of DBEdit18 (FindatumLaaste)
    QAction *SetPeriodforAug20131 = nullptr; // "Set Period for Aug 2013"

    // 5 "IRP5 / IT3(a)".
    QWidget *TabSheet13 = nullptr;
    platform::db::DataSource *DataSource16 = nullptr; // BSTAAT
    platform::db::DataSource *DataSource12 = nullptr; // AANSTEL
    platform::db::DataSource *DataSource44 = nullptr; // Tax.db
    platform::db::DataSource *DS_ETI = nullptr;       // ETIReport.db
    platform::db::DataSource *DSNam = nullptr;        // NamKodes.db
    platform::ui::DbGrid *DBGrid4 = nullptr;          // the pay sheet's employees
    platform::ui::DbGrid *DBGrid5 = nullptr;          // the employee's certificate fields
    QTabWidget *PageControl2 = nullptr;               // "Certificate", "ETI", "Namibia"
    platform::ui::DbGrid *DBGrid6 = nullptr;          // the certificate lines
    platform::ui::DbGrid *DBGrid8 = nullptr;          // the incentive months
    platform::ui::DbGrid *DBGrid14 = nullptr;         // the Namibian values
    QGroupBox *GroupBox1 = nullptr;                   // " Opsies "
    platform::ui::DbEdit *DBEdit1 = nullptr;          // BWspan
    platform::ui::DbEdit *DBEdit2 = nullptr;          // EWspan
    platform::ui::DbEdit *DBEdit3 = nullptr;          // BKlok
    platform::ui::DbEdit *DBEdit4 = nullptr;          // EKlok
    QComboBox *ComboBox3 = nullptr;                   // the reconciliation period
    QLineEdit *Edit15 = nullptr;                      // "Minimum Wage pm"
    QLineEdit *Edit16 = nullptr;                      // the certificate file name
    QPushButton *SpeedButton6 = nullptr;              // "Verwerk betaal geskiedenis"
    QPushButton *SpeedButton2 = nullptr;              // hidden: the preparation itself
    QPushButton *SpeedButton4 = nullptr;              // "Skep SARS lêer"
    QPushButton *SpeedButton5 = nullptr;              // "Rekonsiliasie"
    QPushButton *Button11 = nullptr;                  // "Namibia IRP5"
    QPushButton *Button12 = nullptr;                  // "NAM Verwerk"
    QPushButton *BitBtn30 = nullptr;                  // "Bundle Registration"
    QPushButton *Button6 = nullptr;                   // hidden: "Bundle Old"

    // 6 "WVF / UIF".
    QWidget *TabSheet14 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    platform::ui::DbGrid *DBGrid7 = nullptr;           // "Naamlys"
    QWidget *TabSheet2 = nullptr;                      // "Elektroniese Deklarasie"
    QComboBox *ComboBox2 = nullptr;                    // the UIF file's suffix
    QLineEdit *PreviousDeclaration = nullptr;          // "Vorige opgawe"
    QLineEdit *Edit1 = nullptr;                        // the UIF file's path
    QLineEdit *Edit2 = nullptr;                        // "WVF Plafon (moet korrek wees)"
    platform::ui::DateEdit *DateTimePicker1 = nullptr; // "Old UI19a Report"
    platform::ui::DateEdit *DateTimePicker2 = nullptr;
    // "Naamlys": the name list's menu and its two reports.
    QMenu *PopupMenu1 = nullptr;
    QPushButton *BitBtn17 = nullptr; // "Lys van alle name"
    QPushButton *BitBtn15 = nullptr; // "Lys van persone onaktief"
    QPushButton *BitBtn1 = nullptr;  // hidden: shows the report
    // "Elektroniese Deklarasie": the month, the period range, the processing and the totals.
    QComboBox *ComboBox1 = nullptr; // "Verslag maand"
    platform::ui::DbEdit *DBEditBPeriode = nullptr;
    platform::ui::DbEdit *DBEditEPeriode = nullptr;
    QPushButton *BitBtn3 = nullptr;  // hidden: the processing itself
    QPushButton *BitBtn6 = nullptr;  // "Verwerk betaalgeskiedenis"
    QPushButton *BitBtn13 = nullptr; // "Verwerk - meer as 1 maand"
    QPushButton *BitBtn24 = nullptr; // the Namibian declaration's processing
    QPushButton *BitBtn9 = nullptr;  // "Bou UIF lêer"
    // "Elektroniese Deklarasie": the declaration file, its report copy, the uploader and the mail.
    QPushButton *BitBtn4 = nullptr;  // hidden: the build itself
    QPushButton *BitBtn12 = nullptr; // "Vertoon WVF verslag", after "Bou UIF lêer"
    QPushButton *BitBtn14 = nullptr; // "Vertoon WVF verslag", after "Verwerk - meer as 1 maand"
    QPushButton *BitBtn5 = nullptr;  // "Send E-Mail"
    QPushButton *BitBtn20 = nullptr; // "Send UIF File"
    // "Elektroniese Deklarasie": the Namibian social-security file.
    QPushButton *BitBtn22 = nullptr; // "Namibia Social Security"
    QPushButton *BitBtn23 = nullptr; // hidden: the build itself
    QPushButton *BitBtn25 = nullptr; // "Show Namibia SS Report"
    QPushButton *Button9 = nullptr;  // "Hulp prosedure"
    // "Old UI19a Report".
    platform::db::DataSource *OntslagSource = nullptr; // ONTSLAG of the current employee
    platform::ui::DbGrid *DBGridSpells = nullptr;
    platform::ui::DbMemo *DBMemo2 = nullptr; // RedeVirOntslag
    platform::ui::DbNavigator *DBNavigator1 = nullptr;
    QCheckBox *CheckBox1 = nullptr; // "Gebruik datums"
    QLineEdit *Edit4 = nullptr;     // "Ontslagrede"
    QPlainTextEdit *Memo3 = nullptr, *Memo4 = nullptr, *MemoContribution = nullptr, *Memo6 = nullptr,
                   *Memo7 = nullptr, *Memo8 = nullptr; // the six columns
    QPushButton *Button3 = nullptr;                    // "Druk UI19 vorms"
    QWidget *TabSheet6 = nullptr;                      // "New UI19 Report"
    QLineEdit *Edit19 = nullptr;                       // "ID No Employer :"
    QWidget *TabSheet7 = nullptr;                      // "Periods"
    // "New UI19 Report": the employees, the schedule, the month pick and the calculation.
    platform::db::DataSource *DataSource2 = nullptr;        // Table2, Rekon.db
    platform::db::DataSource *DataSourceSchedule = nullptr; // TableSchedule
    platform::db::DataSource *DataSource6 = nullptr;        // PERIODES
    platform::ui::DbGrid *DBGrid10 = nullptr;               // the employees
    QMenu *PopupMenu5 = nullptr;
    QAction *Calculate1 = nullptr;                  // "Process UIF Data"
    platform::ui::DbGrid *DBGrid9 = nullptr;        // the current employee's schedule
    platform::ui::DbGrid *DBGrid13 = nullptr;       // the month rows, picked by double click
    QLabel *Label99 = nullptr, *Label100 = nullptr; // the picked month and year
    QLineEdit *Edit17 = nullptr, *Edit18 = nullptr; // the first and last employee of the prints
    QPushButton *BitBtn39 = nullptr;                // "CALC"
    QPushButton *BitBtn40 = nullptr;                // "PRINT UI19"
    QPushButton *BitBtn42 = nullptr;                // "PRINT WORKSCHEDULE"
    platform::ui::ProgressBar *ProgressBar3 = nullptr, *ProgressBar4 = nullptr; // months, employees
    QPlainTextEdit *Memo5 = nullptr; // the reasons of the employment record last examined
    // "Periods": the month rows' periods beside the pay periods.
    platform::ui::DbGrid *DBGrid11 = nullptr, *DBGrid12 = nullptr;

    // 7 "Warnings".
    QWidget *WarningsPage = nullptr;
    QPlainTextEdit *Memo1 = nullptr;

    // 8 "IRP5 / UIF Text files".
    QWidget *TextFilesPage = nullptr;
    QPlainTextEdit *Memo2 = nullptr;
    QLineEdit *Edit3 = nullptr; // "Lêernaam"
    QPushButton *BitBtn8 = nullptr;
    QPushButton *BitBtn10 = nullptr;

    // The dialog's own tables: the reconciliation months, the UI-19 schedule whole and as a
    // detail of the employee master, and a second object over the posted pay sheets.
    platform::db::Table Table2, Table3, TableSchedule, table_bstaat1_nuut;

    // The page handlers, run when their page becomes the one shown.
    void TabSheet10Show();
    void TabSheet13Show();
    void TabSheet14Show();

    void CheckBox2Click();    // the four filter boxes: the view again
    void Button5Click();      // "Renumber a period - filter first"
    void Button8Click();      // "Delete a period - filter first"
    void SpeedButton7Click(); // "Add"
    void SpeedButton8Click(); // "Add Period"
    void BitBtn11Click();     // "Bring SDL payments into account"
    void BitBtn18Click();     // "SDL --> 0.00"
    void BitBtn19Click();     // "UIF --> 0.00"
    void BitBtn16Click();     // "Remove all SDL entries"
    void BitBtn2Click();      // "Redigeer"
    void SpeedButton1Click(); // "Herkodeer belastingkodes volgens OPSTELLING"
    void SpeedButton5Click(); // "Rekonsiliasie"
    void Button7Click();      // "Set correct date for bi-annual return"
    void Button1Click();      // "Change year"
    // "Verwerk betaal geskiedenis": the certificate preparation, twice, for the period chosen.
    void SpeedButton6Click();
    // One certificate preparation, its refusal or failure shown.
    returns::PreparationOutcome SpeedButton2Click();
    // "Skep SARS lêer": the reconciliation and certificate file and its warnings list.
    void SpeedButton4Click();
    // "Bundle Registration" and "Bundle Old": the income-tax registration files.
    void BitBtn30Click();
    void Button6Click();
    // The field writers of the record files; their lines gather in fieldWriters.
    returns::CodeFieldWriters fieldWriters;
    QString VA(int maximum, const QString &code, const QString &value, bool mandatory);
    QString VN(int maximum, const QString &code, const QString &value, bool mandatory);
    QString VNPresies(int length, const QString &code, const QString &value, bool mandatory);
    void ComboBox2Change(); // the UIF file's suffix
    void OKBtnClick();

    // "WVF / UIF": the declaration's figures, the name list and the old UI-19 figures.
    void BitBtn3Click();   // the processing
    void BitBtn6Click();   // "Verwerk betaalgeskiedenis"
    void ComboBox1Click(); // "Verslag maand"
    void SetServiceStatusOfMarked(const QString &status);
    void SetReasonCodeOfMarked(const QString &reason);
    void NaGeregistreer1Click();
    void NaOngeregistreer1Click();
    void BitBtn17Click();  // "Lys van alle name"
    void BitBtn15Click();  // "Lys van persone onaktief"
    void BitBtn1Click();   // the report over the employee master as it stands
    void CheckBox1Click(); // "Gebruik datums"
    void Button3Click();   // "Druk UI19 vorms"
    // The hours of the current employee over the current Rekon.db row's periods.
    double SumBstaatHours();
    // "New UI19 Report": the UI-19 schedule; false, with the reason shown, when it failed.
    bool Calculate1Click();
    void BitBtn39Click();    // "CALC"
    void DBGrid13DblClick(); // the month pick
    void BitBtn40Click();    // "PRINT UI19": the declaration of the picked month
    void BitBtn42Click();    // "PRINT WORKSCHEDULE": one preview per employee of the range
    // The clock of the processing's 30-day rule and of the UI-19 figures; tests fix it.
    static inline std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    // The declaration file: the build, its verdict, the report copy, the viewers, the mail and
    // the uploader.
    bool BitBtn4Click();  // the build; false when nothing was written (the reason shown)
    void BitBtn9Click();  // "Bou UIF lêer"
    void BitBtn13Click(); // "Verwerk - meer as 1 maand"
    void BitBtn12Click(); // "Vertoon WVF verslag"
    void BitBtn14Click(); // "Vertoon WVF verslag"
    void BitBtn10Click(); // "Besigtig WVF /  UIF lêer"
    void BitBtn8Click();  // "Besigtig IRP5 lêer"
    void BitBtn5Click();  // "Send E-Mail"
    bool EmailUifFile();  // true when the file was sent
    void BitBtn20Click(); // "Send UIF File"

    // The Namibian social-security file: the processing, the build with its verdict and the
    // report copy.
    void BitBtn24Click(); // "Process payment history"
    void BitBtn22Click(); // "Namibia Social Security"
    bool BitBtn23Click(); // the build; false when nothing was written (the reason shown)
    void BitBtn25Click(); // "Show Namibia SS Report"

    // The Namibian certificate values of "IRP5 / IT3(a)".
    void Button11Click(); // "Namibia IRP5": shows nothing
    void Button12Click(); // "NAM Verwerk"

    // The exports and small commands of "Payment history", "IRP5 / IT3(a)" and "Tax codes"
    // (JoernlExports.cpp).
    QAction *RemovevaluesofAccount111 = nullptr; // PopupMenu4
    QAction *ExportPAYEUIFSDLperemploye1 = nullptr, *ExportUIFperemployee1 = nullptr,
            *ExportSDLperemployee1 = nullptr;
    QMenu *PopupMenu6 = nullptr;       // DBGrid8's
    QList<QAction *> ExportMonth1;     // ExportJan1 to ExportDec1
    QMenu *PopupMenu7 = nullptr;       // DBGrid4's
    QAction *Export1 = nullptr;        // "Export"
    QLabel *LabelCertExport = nullptr; // red, beside DBGrid4
    QMenu *PopupMenu2 = nullptr;       // DBGrid3's
    QAction *Redigeer1 = nullptr;      // "Redigeer"
    void BitBtn21Click();              // "Export Pastel"
    void BitBtn32Click();              // "Export History"
    void RemovevaluesofAccount111Click();
    void ExportMonthClick(int month); // "Export Jan" (1) to "Export Dec" (12)
    void Export1Click();              // IRP5CertData.csv
    void ExportPAYEUIFSDLperemploye1Click();
    void ExportUIFperemployee1Click();
    void ExportSDLperemployee1Click();
    void Redigeer1Click();
    // The procedure documents: each opens its PDF file of the home folder in the desktop's viewer.
    void BitBtn26Click(); // "IRP5 Procedure August 2013"
    void BitBtn27Click(); // "IRP5 Procedure Feb2014"
    void BitBtn28Click(); // "SARS codes 2014 including SIC7"
    void Button10Click(); // "IRP5 Procedure August 2014"
    void BitBtn29Click(); // "IRP5 Procedure Feb2015"
    void BitBtn31Click(); // "IRP5 Procedure Aug2015"
    void BitBtn33Click(); // "IRP5 Procedure Feb2016" and "Aug2016"
    void BitBtn35Click(); // "IRP5 Procedure Feb2017" and "Aug2017"
    void BitBtn37Click(); // "IRP5 Procedure Feb2018"
    void BitBtn38Click(); // "IRP5 Procedure Aug2018"
    void BitBtn43Click(); // "IRP5 Procedure Feb2022"
    void BitBtn41Click(); // "IRP5 Procedure Aug2022"
    void Button9Click();  // "Hulp prosedure" of the UIF declaration

    // The duplicate payroll for the reconciliation of August and of February.
    void Button13Click();
    void Button14Click();
    // "Set Period for Aug 2013": the creator record's tax period 1 March to 31 August 2013.
    void SetPeriodforAug20131Click();

    // Copies the contents of source ("FOLDER/*") into destination, with its progress in the
    // status window; false, with the reason shown, when it did not copy all.
    bool CopyPayrollFolder(const QString &source, const QString &destination);

    // FormClose, however the dialog closes; it stays open while a change to the company or
    // creator record cannot be stored.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *procedurePage();
    QWidget *duplicatePage();
    // "Set Period for Aug 2013" as the context menu of the creator record's last day.
    void addPeriodMenu(QWidget *lastDay);
    void openProcedureDocument(const QString &fileName);
    // "Hulp prosedure" of "Elektroniese Deklarasie", wired.
    QPushButton *declarationHelpButton(QWidget *parent);
    // The duplicate of the open payroll named with suffix.
    void duplicatePayroll(const QString &suffix);
    // Every table over the payroll's files closed, a pending change of the company or creator
    // record stored first (its failure raised, with every table still open).
    void closePayrollTables();
    // What FormClose stores of the dialog's own settings: the reconciliation period and the
    // employer's ID.
    void storeSettings();
    QWidget *historyPage();
    QWidget *taxCodesPage();
    QWidget *creatorPage();
    QWidget *certificatePage();
    QWidget *uifPage();
    QWidget *declarationPage();
    QWidget *oldUi19Page();
    QWidget *ui19Page();    // "New UI19 Report"
    QWidget *periodsPage(); // "Periods"
    // The buttons of the declaration file below the processing's, from `row` of `grid`.
    void declarationFileButtons(QWidget *parent, QGridLayout *grid, int row);
    // The Namibian file's buttons on `row` of `grid`.
    void namibiaButtons(QWidget *parent, QGridLayout *grid, int row);
    // The Namibian certificate buttons of "IRP5 / IT3(a)", one row added to `steps`.
    void namibiaCertificateButtons(QWidget *parent, QBoxLayout *steps);
    // The registration files' buttons of "IRP5 / IT3(a)", one row added to `steps`.
    void registrationButtons(QWidget *parent, QBoxLayout *steps);
    // Stores a change typed into the company or creator record; false, with the reason shown,
    // when it could not be stored.
    bool storeCompanyAndCreator();
    // Loads a written file into the viewer of "IRP5 / UIF Text files"; false, with the error
    // naming it shown and the viewer unchanged, when it cannot be read.
    bool viewFile(const QString &path);
    // Opens a report copy of the payroll folder in the desktop's spreadsheet program.
    void openReportCopy(const QString &name);
    void buildNameListMenu();
    void processDeclaration(); // BitBtn3Click's work, raising its error
    // The name-list reports: the processing over every employee, then the report over those
    // `filter` selects.
    void nameListReport(const platform::db::Filter &filter);
    // A setter of the name list after its question (warning, Yes/No).
    void setMarked(const QString &question, const QString &field, const QString &text);
    // Wires the exports and small commands above to their buttons and context menus.
    void exportCommands();
    // "Export Pastel" and "Export History" once asked: the view into the file, then opened.
    void exportHistoryFile(returns::HistoryFile file);
    // One pay account's totals per employee number into its file.
    void exportAccountTotals(int account);
    // The written file opened in the spreadsheet program; with `named`, "Filename: " and its
    // name after it; a failed open then shows its reason.
    void openExport(const QString &fileName, bool named);
    QWidget *warningsPage();
    QWidget *textFilesPage();
    void englishCaptions();
    // The UIF declaration file in the payroll folder, named for the suffix in ComboBox2.
    QString uifFilePath() const;

    void FormCreate();
    void FormShow();
    // False, with the tables still open, when a pending change of FIRMA or SKEPPER could not be
    // stored and the close is not forced (a forced one drops that change).
    bool FormClose(bool force);
    void pageShown(int index);
    // The grid read-only and silver behind the browse navigator, or editable behind the full one.
    void setHistoryEditable(bool editable);
    void setHistoryColour(bool white);
    // The log-in of "Redigeer" and "Herkodeer": true when it accepted a user of level 3 or 5.
    bool logInToEdit();
    // "Add" and "Add Period": the other payroll's history, or only one period of it.
    void mergeCommand(bool onePeriod);
    // "Bring SDL payments into account" and "SDL --> 0.00".
    void sdlCommand(bool levy);
    // Every table object the dialog opens when shown and closes when it closes.
    QList<platform::db::Dataset *> shownTables();

    QString payrollFolder_;
    bool shown_ = false;
    bool closed_ = false;
};

extern TTabbedJoernaalDlg *TabbedJoernaalDlg;

// Creates the dialog into TabbedJoernaalDlg, makes `page` current, hides the tabs of
// `hiddenTabs`, sets the caption when one is given, shows it modally and frees it.
void showTabbedJoernaalDlg(QWidget *parent, int page, const QList<int> &hiddenTabs, const QString &caption);
