#pragma once

// The employee master form: one employee of AANSTEL at a time on twelve pages, with the top bar
// of name, number and navigators, the menus of the employee commands and the bottom panel of
// warnings and progress. It edits the data module's tables (Formdata), which its openers open.
//
// Its members live in several files: IndiensLifecycle.cpp (creation, showing, activation,
// closing, the openers, the pay-file refresh), IndiensFrame.cpp (top bar, bottom panel, menus),
// IndiensPages*.cpp (the pages), IndiensCommands.cpp (the commands of the pages and menus),
// IndiensCaptions.cpp (the English captions), IndiensKeys.cpp (the keyboard navigation),
// IndiensReports.cpp (the reports of the personnel pages) and IndiensPayFile.cpp (pay file and
// enrolment).
//
// Menu entries and controls of commands that are not built yet exist disabled; the command that
// wires one enables it. Component names (objectName) are those of the original form where known
// (a2, b4, DBEdit6, c3, e5 ...).

#include "employees/logic/Equity.h"
#include "employees/logic/NumberMoves.h"
#include "platform/db/MemDataset.h"

#include <QDateTime>
#include <QDialog>
#include <QHash>
#include <QList>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;

namespace employees {
struct BulkCommand;
}

namespace platform::db {
class DataSource;
}

namespace platform::ui {
class DbComboBox;
class DbDateEdit;
class DbEdit;
class DbGrid;
class DbImage;
class DbLookupComboBox;
class DbMemo;
class DbNavigator;
class DbText;
class ProgressBar;
} // namespace platform::ui

class TFormIndiens : public QDialog
{
    Q_OBJECT

public:
    // Needs the data module pointed at the open payroll; its openers open the tables. While it
    // exists the data module's employee post runs its pay-file refresh.
    explicit TFormIndiens(QWidget *parent = nullptr);
    ~TFormIndiens() override;

    // The show-messages switch: set each time the form is shown; the enrolment wizard clears it.
    bool Boodskap = true;

    // Data sources of the data module's tables shown here.
    platform::db::DataSource *DataSource12 = nullptr;      // Table12, AANSTEL
    platform::db::DataSource *DataSourceOntslag = nullptr; // TableOntslag, service record
    platform::db::DataSource *DataSource10 = nullptr;      // Table10, POSNAAM
    platform::db::DataSource *DataSource8 = nullptr;       // Table8, GRAD
    platform::db::DataSource *DataSource9 = nullptr;       // Table9, DEPT
    platform::db::DataSource *DataSource7 = nullptr;       // Table7, BANK
    platform::db::DataSource *DataSource4 = nullptr;       // Table4, WSPAN
    platform::db::DataSource *DataSourcemagt = nullptr;    // Tablemagt, FIRMA

    // Menus.
    QMenuBar *MainMenu1 = nullptr;
    QMenu *PopupMenuName = nullptr;      // left click on the name
    QMenu *PopupMenuNumber = nullptr;    // left click on the number
    QMenu *PopupMenuNameRight = nullptr; // right click on the name: "Edit", "Remove Commas "
    QMenu *PopupMenuPhoto = nullptr;     // right click on the photo
    // A menu entry (any menu of the form) by objectName, or nullptr.
    QAction *action(const QString &name) const;

    // Top bar.
    platform::ui::DbEdit *DBEditNaam = nullptr;        // Van & voorletters
    platform::ui::DbEdit *DBEditNommer = nullptr;      // Nommer
    platform::ui::DbNavigator *DBNavigator1 = nullptr; // first, prior
    platform::ui::DbNavigator *DBNavigator2 = nullptr; // next, last
    platform::ui::DbNavigator *DBNavigator3 = nullptr; // post, cancel
    QLineEdit *Edit1 = nullptr;                        // the payroll's name
    QCheckBox *CheckBox1 = nullptr;                    // "Show only active employee's"
    QPushButton *ExitBtn = nullptr;

    // Bottom panel.
    platform::ui::DbText *LabelWarning = nullptr; // IDGebore, blinking
    QTimer *Timer1 = nullptr;
    platform::ui::ProgressBar *ProgressBar1 = nullptr; // renumbering
    QLabel *StatusLabel1 = nullptr;                    // renumbering: the employee's number
    QLabel *StatusLabel2 = nullptr;                    // renumbering: the step

    // Pages, in tab order.
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;  // "Name List"
    QWidget *TabSheet2 = nullptr;  // "Personal Info"
    QWidget *TabSheet3 = nullptr;  // "Appointment"
    QWidget *TabSheet4 = nullptr;  // "Service Record"
    QWidget *TabSheet5 = nullptr;  // "IRP5"
    QWidget *TabSheet6 = nullptr;  // "Bank"
    QWidget *TabSheet7 = nullptr;  // "Address and Contact"
    QWidget *TabSheet8 = nullptr;  // "Postal"
    QWidget *TabSheet9 = nullptr;  // "Equity"
    QWidget *TabSheet10 = nullptr; // "Medical"
    QWidget *TabSheet11 = nullptr; // "Promotions Warnings Training etc"
    QWidget *TabSheet12 = nullptr; // "Setup"

    // "Name List".
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QLineEdit *EditSearchID1 = nullptr;        // "Search ID": exact match
    QPushButton *BitBtnDuplicateID1 = nullptr; // "Find duplicate IDno's"

    // "Personal Info".
    platform::ui::DbImage *a14 = nullptr; // FotoKlein
    platform::ui::DbEdit *a12 = nullptr;  // Ouderdom1, read-only
    QLineEdit *EditSearchID2 = nullptr;   // "Search ID": anywhere in the number
    QPushButton *BitBtnDuplicateID2 = nullptr;
    QPushButton *BitBtnCountryCodes = nullptr;

    // "Appointment".
    platform::ui::DbLookupComboBox *b2 = nullptr; // Posbenaming

    // "Service Record".
    platform::ui::DbText *DBTextAktief = nullptr;
    platform::ui::DbComboBox *DBComboBoxAktief = nullptr; // hidden until the name's "Edit"
    platform::ui::DbGrid *DBGridOntslag = nullptr;
    platform::ui::DbNavigator *DBNavigatorOntslag = nullptr;

    // "IRP5".
    QPushButton *SICLink = nullptr;      // the statistics agency's site; hidden when none is set
    QPushButton *SpeedButton8 = nullptr; // "Create Paysheets for IRP5 purposes"

    // "Bank".
    QPushButton *BitBtnDuplicateBank = nullptr;

    // "Address and Contact", "Postal", "Equity", "Medical" (IndiensPagesAddress.cpp).
    QList<platform::ui::DbComboBox *> EquityFlags; // the seven Boolean boxes, grey until "edit"
    QMenu *PopupMenuEquity = nullptr;              // their right click: "edit", "protect"
    void EquityEditClick();
    void EquityProtectClick();

    // "Promotions Warnings Training etc" (IndiensPagesPersonnel.cpp): its panel is shown by
    // "&Other info"; the inner pages edit the employee's detail tables.
    platform::db::DataSource *DataSource17 = nullptr;      // Table17, AANSTEL1
    platform::db::DataSource *DataSource56 = nullptr;      // Table56, PligVer
    platform::db::DataSource *DataSource32 = nullptr;      // Table32, VORDER
    platform::db::DataSource *DataSource33 = nullptr;      // Table33, KURSUSSE
    platform::db::DataSource *DataSource13 = nullptr;      // Table13, WAARSKU
    platform::db::DataSource *DataSource14 = nullptr;      // Table14, AANPRYS
    platform::db::DataSource *DataSource15 = nullptr;      // Table15, PERSOPM
    platform::db::DataSource *DataSourceFPrints = nullptr; // TableFPrints, fingerprints
    QWidget *PanelOther = nullptr;
    QTabWidget *PageControl2 = nullptr;
    platform::ui::DbMemo *DBMemoKursus = nullptr; // read-only side memo of "Kursusse"
    QPushButton *BitBtnKursusMemo = nullptr;      // shows and hides it
    void OtherInfoClick();
    void KursusMemoClick();

    // "Setup" (IndiensPagesSetup.cpp): the classifier tables.
    platform::db::DataSource *DataSource58 = nullptr; // Table58, PosDet of the current position
    QTabWidget *PageControl3 = nullptr;

    // The reports of the personnel pages (IndiensReports.cpp): previewed, printed, exported.
    // Their "Printed:" time; the current time when invalid.
    QDateTime ReportTime;
    void PrintSubjects(bool all);
    void PrintWarnings(bool all);
    void PrintNotes(bool all);

    // The employment-equity statistics of "E&quity" (IndiensEquity.cpp): the counting tables of
    // the run, and the report datasets holding one record while a report is shown.
    employees::EquityCounts CategoryCounts{employees::EquityTable::Categories};
    employees::EquityCounts LevelCounts{employees::EquityTable::Levels};
    employees::EquityCounts TerminationCounts{employees::EquityTable::Terminations};
    platform::db::MemDataset CDS_OccupatCat, CDS_OccupatCatT;
    // Counts, fills the datasets and previews the command's report (FR_OccupatCat,
    // FR_OccupatLevels or FR_Termination); the datasets are emptied after.
    void EquityReport(const employees::EquityCommand &command);
    void connectEquityCommands();
    // "Reports" > "Available Employee Numbers" (IndiensReportsMenu.cpp).
    void AvailableEmployeeNumbers1Click();
    void Profile1Click();
    void Tariff1Click();                  // the active employees
    void Tariffsinactiveincluded1Click(); // the list as shown
    void StartandDismissalSummary1Click();
    void CustomReport1Click(); // the fixed layout "Employee Info" over a snapshot of the list

    // The pay-file refresh: the employee's pay-sheet record follows its name, language and second
    // number. Errors propagate.
    void BitBtn5Click();
    // The refresh as the data module runs it after each employee post: a failure is shown, "The
    // pay sheet could not be updated: " and the engine's message; the employee stays posted.
    void refreshPayFileAfterPost();

    // Commands.
    void CheckBox1Click();
    void SortNumeries();
    void SortAlfabeties();
    void SortSNumeries();
    void EditSearchID2Change();
    void ImportPhoto();
    void RemovePhoto();
    void b2CloseUp();
    void Timer1Timer();
    void EditOrRename();
    void ShowStatusEdit();
    void SICLinkClick();
    void Exit1Click();

    // The pay file and enrolment (IndiensPayFile.cpp): the plain creation, the conditional
    // creation (messages while Boodskap), the reappointment, the tax year's pay files and the
    // add-employee wizard.
    void Createanewpayfileforcurrentemployee1Click();
    void BitBtn9Click();
    void Reappointcurrentemplyee1Click();
    void SpeedButton8Click();
    void Addanemployee1Click();

    // The search dialog and the permanent deletions (IndiensPurge.cpp): of the current employee,
    // and of every inactive employee of the list as it is shown.
    void DeleteEmployeeClick();
    void ZoomClick();
    void RemoveInactiveClick();

    // The number commands (IndiensRenumber.cpp): renumber the current employee (BitBtn7Click) or
    // all (BitBtn6Click) behind the service code, and consolidate workers with the same ID.
    void BitBtn7Click();
    void BitBtn6Click();
    void ConsolidateworkerswithsameID1Click();

    // The bulk corrections of "Grou&p", each over the list as it is shown, the exact "Search ID"
    // of "Name List" and "Scale" (IndiensBulk.cpp).
    void BulkCorrectionClick(const employees::BulkCommand &command);
    void EditSearchID1Change();
    void Increase1Click(); // by 110/100
    void Decrease1Click(); // by 90/100

    // The black list, the duplicate checks, the clean-ups and the fingerprint commands
    // (IndiensChecks.cpp).
    void BlacklistEmployeeClick();
    void CheckBlacklistClick();
    void DuplicateIdsClick();  // IDCheck.txt in the payroll folder
    void DuplicateBankClick(); // BankCheck.txt
    void ClearIdNumbersClick();
    void RemoveCommasClick();
    void FingerprintAssignClick(); // [Fingerprint] EnrolProgram, not waited for
    void FingerprintFindClick();   // [Fingerprint] FindProgram
    void FingerprintClearClick();
    void FingerprintLoadClick(); // fingerprint.DB of the home folder

    // The tax-number and certificate-data files (IndiensCertificates.cpp): the three exports in
    // the payroll folder, opened in the spreadsheet program; the tax-number import from the
    // revenue authority's file; the two imports of IRP5data.csv; the format info box, brought
    // over the pages; the passport country codes.
    QWidget *PanelInfo = nullptr;
    QPlainTextEdit *MemoInfo = nullptr;
    QPushButton *BitBtnInfoOkay = nullptr; // "Okay": hides the box
    void ExportTaxNumbersClick();
    void ExportIrp5DataClick();
    void GeneralReportClick();
    void ImportTaxNumbersClick();
    void ImportIrp5DataClick();
    void ImportIrp5Data2Click();
    void FormatInfoClick();
    void CountryCodesClick();

    // Closing: runs the closing steps, and stays open when a pending edit cannot be posted.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void FormActivate();
    bool FormClose(); // false when a pending edit could not be posted
    // Runs a command over every employee: opened from the pay sheet the list shows its employee
    // alone, so it is detached for the command and follows the pay sheet (on the employee it
    // showed) again afterwards; withInactive also lifts the active-only filter meanwhile.
    void overAllEmployees(const std::function<void()> &work, bool withInactive = false);
    std::function<void()> allEmployees(void (TFormIndiens::*handler)(), bool withInactive = false);
    // The menu entry enabled and running its command over every employee.
    void onAllEmployees(const char *actionName, void (TFormIndiens::*handler)(), bool withInactive = false);
    // The data sources of every table the form edits, details before their masters.
    QList<platform::db::DataSource *> editedSources() const;

    void buildTopBar(QWidget *bar);
    void buildBottomPanel(QWidget *panel);
    void buildMenus();
    void buildPopupMenus();
    void buildNameList();
    void buildPersonalInfo();
    void buildAppointment();
    void buildServiceRecord();
    void buildIrp5();
    void buildBank();
    void connectCommands();
    void connectPayFileCommands();
    void connectPurgeCommands();
    void connectRenumberCommands();
    void connectCertificateCommands();
    void buildFormatInfo();
    void connectBulkCommands();
    // The labels and bar of the bottom panel while numbers move (barSteps 0: no bar).
    employees::MoveProgress moveProgress(int barSteps);
    void showMoveStatus(bool on, int barSteps);
    void ToEng();
    void buildAddress();
    void buildPostal();
    void buildEquity();
    void buildMedical();
    void buildPersonnel();
    void buildSetup();
    void connectPersonnelCommands();
    void connectCheckCommands();
    void installKeyNavigation();
    void ToEngPages();

    QAction *addEntry(QMenu *menu, const QString &caption, const QString &name = {});
    QMenu *addSubmenu(QMenu *menu, const QString &caption);

    QHash<QString, int> entryNames_; // component names given to menu entries, by stem
    bool warningRed_ = false;
};

extern TFormIndiens *FormIndiens;

// Opens the form from the main window's employee command, whose gate and tables come first:
// creates it into FormIndiens, shows it modally, frees it and clears FormIndiens, also when it
// fails. The form's result.
int showEmployeeMasterFromMainWindow(QWidget *parent);

// Opens the form from the pay sheet, whose current record the employee master follows: sets
// PaySheetOpen, opens DEPT and POSNAAM, shows the form; afterwards the pay-sheet record gets the
// employee's position and gender and is posted, and DEPT and POSNAAM are closed. The form's
// result.
int showEmployeeMasterFromPaySheet(QWidget *parent);
