#pragma once

// The first clock screen "3800P BIOMETRIC CLOCK DOWNLOAD": on its nine pages a payroll office
// turns the punches of the installation's punch table (Data.db of the home folder) into the
// attendance register and hours of the open payroll's pay sheet. It speaks English whatever the
// interface language.
//
// Opened from the main window's clock button (with the pay-sheet screen created and hidden behind
// it) and from the pay sheet's "3800P Biometric Clock"; either way the company record, the
// period table and the pay sheet (Table16) are open. The screen opens the punch detail, the
// register and its own punch table Tablekdata when it is created and the day calendar when it is
// shown, and closes the four when it closes, after writing every setting back.
//
// Its members are split by concern: Form3800P.cpp (creation, showing, closing, the settings
// shown), Form3800PPages.cpp (the Procedure, Clock Data and Pay Period pages),
// Form3800PAttendancePages.cpp (the Attendance and Detail pages), Form3800PSetupPages.cpp (the
// General Setup, Mobile Setup, Piecework and Clock Manuals pages), Form3800PMenus.cpp (the menu
// bar), Form3800PCommands.cpp (calendar, time slots, resets, name fill, counter, manuals and
// videos), Form3800PImports.cpp (the flash-drive files and backups, the clock numbers, the
// statuses and the double clockings), Form3800PClockImports.cpp (the coin clock, the CSV, HX2600
// and mobile imports), Form3800PHours.cpp (the hours, the day totals, the overtime after the
// full hours and their help texts), Form3800PReports.cpp (the reports, the clock detail PDF and
// the clock-history export), Form3800PPacking.cpp (the packing, "Trim" and "Clear attendance
// from date") and Form3800PSearches.cpp (searches, filters, page change).

#include "attendance/logic/ClockLinks.h"
#include "attendance/logic/ClockSettings.h"
#include "attendance/logic/DayHours.h"
#include "attendance/logic/PayPeriodCalendar.h"

#include "platform/db/DataSource.h"
#include "platform/db/Table.h"

#include <QDate>
#include <QDialog>
#include <QTimeEdit>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace platform::ui {
class DbEdit;
class DbGrid;
class DbNavigator;
class ProgressBar;
} // namespace platform::ui

namespace attendance {

// A time picker that shows and reads its time in the regional long time format.
class ClockTimeEdit : public QTimeEdit
{
    Q_OBJECT

public:
    explicit ClockTimeEdit(QWidget *parent = nullptr);
};

} // namespace attendance

class TForm3800P : public QDialog
{
    Q_OBJECT

public:
    using DataSource = platform::db::DataSource;
    using DbGrid = platform::ui::DbGrid;
    using DbEdit = platform::ui::DbEdit;
    using ClockTimeEdit = attendance::ClockTimeEdit;

    explicit TForm3800P(QWidget *parent = nullptr);
    ~TForm3800P() override;

    // Today's date for the FROM date of step 8; tests fix it.
    static inline std::function<QDate()> today = [] { return QDate::currentDate(); };

    // The pages of PageControl1, in tab order.
    enum Page
    {
        ProcedurePage,
        ClockDataPage,
        PayPeriodPage,
        AttendancePage,
        DetailPage,
        GeneralSetupPage,
        MobileSetupPage,
        PieceworkPage,
        ClockManualsPage,
        PageCount
    };

    // ===== Form state =====
    QDate PeriodBegin, PeriodEnd; // the company's current pay period, set at creation
    int BackupCounter = 1;        // klok.ini [COUNTER] TELLER, shown in "Counter"
    // The clock-driver library that PKLOK.INI names, in the home folder; read when the form is
    // shown and by "Change Fridays to double time", used by nothing yet.
    QString ClockDriverPath;

    // ===== Tables (Form3800P.cpp) =====
    platform::db::Table Tablekdata;        // the punch table Data.db of the home folder, index Tydorder
    DataSource *DataSourcekdata = nullptr; // Tablekdata
    DataSource *DataSource16 = nullptr;    // the pay sheet, Table16
    DataSource *DSRegister = nullptr;      // the register of the current employee, TableRegister
    DataSource *SKlokdetail = nullptr;     // the punch detail of the current employee, Tableklokdetail
    DataSource *DSUre = nullptr;           // the day calendar, TableBSUre
    DataSource *DataSource59 = nullptr;    // the weekly hours list Name.DB, Table27

    // ===== Menu bar (Form3800PMenus.cpp) =====
    QMenuBar *MainMenu1 = nullptr;
    QMenu *Clock_data_menu1 = nullptr, *Attendance_menu1 = nullptr, *Setup1 = nullptr;
    QAction *Detail1 = nullptr, *Exit1 = nullptr; // "Detail", "E&xit"
    QMenu *Resettodate1 = nullptr, *Processseldata1 = nullptr, *Exportclockhistorytoexcel1 = nullptr;
    QAction *Resetalldata1 = nullptr, *Fillnames1 = nullptr, *ResetCounter1 = nullptr;
    QAction *SelectTOdate1 = nullptr, *SelectFROMdate1 = nullptr;
    QAction *EnterFROMclocknumber1 = nullptr, *EnterTOclocknumber1 = nullptr, *Filter1 = nullptr;
    QAction *Resetattendanceregisterofall1 = nullptr, *Resetattendanceregisterofcurrentperson1 = nullptr;
    QAction *EditTable1 = nullptr;
    QAction *Downloadfromflashdrive1 = nullptr, *Loadfromclockdataharddisk1 = nullptr; // Clock_data_menu
    QAction *Removedoubleclockings1 = nullptr;                                         // Clock_data_menu
    QAction *Autocreateclocknumber1 = nullptr, *RemoveDubbleClockings1 = nullptr;      // Attendance_menu
    QAction *Calcworkinghours1 = nullptr,
            *Determineovertimeafterworkingthefulltime1 = nullptr; // Attendance_menu
    QAction *PDFDetail1 = nullptr, *ExporttoExcel1 = nullptr;     // "Save Clock Data", "Export to Excel"
    QAction *Resettodate2 = nullptr, *ResetandProcess1 = nullptr,
            *Processseldate1 = nullptr;          // Clock_data_menu
    QAction *Clearattendancefromdate1 = nullptr; // Attendance_menu

    // ===== Pop-up menus of the imports and statuses (Form3800PImports.cpp) =====
    QMenu *ImportMenu = nullptr; // "Import Clock Data", at the mouse pointer
    // "3800P : Download from flashdrive", "3800P : Download 2" to "3800P : Download 4": layouts 1 to 4.
    std::array<QAction *, 4> DownloadItems{};
    QAction *Loadclockdatafromharddisk1 = nullptr;
    QMenu *PunchMenu = nullptr; // the punch grid's
    QAction *StatusvolgensWINDOWopstelling1 = nullptr, *Enterstatuschronologically1 = nullptr,
            *Changecurrentstatus1 = nullptr, *Changeallfollowingstatuses1 = nullptr;
    QMenu *PaySheetMenu = nullptr; // the pay-sheet grid's on "Attendance"
    QAction *PaySheetAutocreate1 = nullptr;
    // The hours commands of the pay-sheet grid's menu (Form3800PHours.cpp); the last hidden and disabled.
    QAction *Calcworkinghours2 = nullptr,
            *Determineworkingandovertimehoursanddeductlunchhoursforsingleperson1 = nullptr,
            *Determineovertimeafterworkingthefulltime2 = nullptr,
            *Recalchavethenormaltimenotexceededfulltime1 = nullptr;
    QPushButton *BitBtn13 = nullptr; // hidden "Remove double clockings"

    QTabWidget *PageControl1 = nullptr;
    std::array<QWidget *, PageCount> Sheets{};

    // ===== "Procedure" (Form3800PPages.cpp) =====
    std::array<QLabel *, 9> StepLabels{};        // "Step 1 :" to "Step 9 :"
    std::array<QPushButton *, 9> VideoButtons{}; // the tutorial video left of each step
    QPushButton *Button9 = nullptr;              // "Allocate Clock Numbers"
    QPushButton *ResetClockDataButton = nullptr; // "Reset all data"
    QPushButton *BitBtn19 = nullptr;             // "Import Clock Data"
    QPushButton *BitBtn10 = nullptr;             // "Trim"
    QPushButton *Button8 = nullptr;              // "Set IN / OUT status according to the Time Slots Setup "
    QPushButton *BitBtn3 = nullptr;              // "Reset and Process"
    QDateEdit *DateTimePicker2 = nullptr;        // the FROM date of step 8
    QPushButton *BitBtn9 = nullptr;              // "Process sel. Data"
    QPushButton *WorkProceduresButton = nullptr; // step 9: the two work procedures
    QPushButton *FillNamesButton = nullptr;      // hidden "Fill Names - optional"
    QPushButton *Button3 = nullptr;              // hidden "Reset Spoed ure"
    std::array<QLabel *, 10> ProcedureHelpLabels{}; // the two work procedures, hidden at first
    platform::ui::ProgressBar *ProgressBar1 = nullptr;

    // ===== "Clock Data" (Form3800PPages.cpp) =====
    DbGrid *PunchGrid = nullptr;
    QLineEdit *FromClockEdit = nullptr, *ToClockEdit = nullptr; // "From Clock num :" "1", "to" "9999"
    QCheckBox *CheckBox5 = nullptr;                             // "Filter the clock data table"
    QDateEdit *FilterDateEdit = nullptr;
    QCheckBox *CheckBox7 = nullptr;   // "Filter Date"
    QPushButton *Button1 = nullptr;   // "Export clock history of selected workers to Excel"
    QLineEdit *CounterEdit = nullptr; // "Counter", read-only, its menu "Reset the counter"
    QMenu *CounterMenu = nullptr;
    QPushButton *ResetCounterButton = nullptr; // hidden "Reset Counter"
    QGroupBox *TimeSlotsPanel = nullptr;       // "TIME SLOTS"
    // The IN and OUT slots, each from .. to: IN 1, IN 2, OUT 1, OUT 2.
    std::array<ClockTimeEdit *, 8> TimeSlotPickers{};
    QPushButton *DefaultTimeSlotsButton = nullptr; // "Default Time Slots"
    QPushButton *ClockDataVideoButton = nullptr;

    // ===== "Pay Period" (Form3800PPages.cpp) =====
    DbGrid *DBGrid5 = nullptr;                    // the day calendar
    QPushButton *FridaysButton = nullptr;         // "Change Fridays to double time"
    QPushButton *FillNormalHoursButton = nullptr; // "Fill Normal Hours"
    QLineEdit *LunchEdit = nullptr;               // ETETEE
    ClockTimeEdit *StartingTimePicker = nullptr, *ClosingTimePicker = nullptr;
    QComboBox *ClockLunchBox = nullptr;      // "No", "Yes"
    QLineEdit *LunchThresholdEdit = nullptr; // MINURE

    // ===== "Attendance" (Form3800PAttendancePages.cpp) =====
    DbGrid *RegisterGrid = nullptr;
    DbGrid *PaySheetGrid = nullptr;
    std::array<DbEdit *, 35> DayEdits{}; // 1M to 5Su, week after week
    QComboBox *WorkgroupBox = nullptr;   // "WORKGROUP", the work groups of Table4
    QCheckBox *CheckBox6 = nullptr;      // "Filter workgroup"
    QComboBox *WeekToPrintBox = nullptr; // "Weeknr to print", "1" to "5"
    QLineEdit *SearchNoEdit = nullptr;   // "Search no :"
    QPushButton *BitBtn20 = nullptr, *BitBtn21 = nullptr,
                *BitBtn23 = nullptr; // "Summarize", "Recalc Overtime", "Day Totals"
    QPushButton *PrintButton = nullptr, *BitBtn12 = nullptr,
                *Button7 = nullptr; // "Print", "Detail", "Save Clock Edits"
    QPushButton *Step9HelpButton = nullptr;
    QPlainTextEdit *Step9Memo = nullptr; // the two work procedures, read-only, hidden at first
    platform::ui::ProgressBar *ProgressBar2 = nullptr;
    QPushButton *BitBtn5 = nullptr;           // hidden "Reset all"
    QPushButton *ResetWorkerButton = nullptr; // hidden "Reset current worker without warning"

    // ===== "Detail" (Form3800PAttendancePages.cpp) =====
    DbGrid *DetailGrid = nullptr;
    DbEdit *NumberEdit = nullptr, *NameEdit = nullptr; // the current employee, read-only
    platform::ui::DbNavigator *DetailNavigator = nullptr;
    QLineEdit *SearchNumberEdit = nullptr, *SearchNameEdit = nullptr;
    QComboBox *StatusFilterBox = nullptr; // "Filter"
    QCheckBox *CheckBox8 = nullptr;       // "Filtered"
    DbGrid *WeeklyHoursGrid = nullptr;

    // ===== "General Setup" and "Mobile Setup" (Form3800PSetupPages.cpp) =====
    QLineEdit *DeeltalEdit = nullptr, *FullHoursEdit = nullptr, *DoubleEdit = nullptr,
              *AllowanceEdit = nullptr;
    QPushButton *BitBtn22 = nullptr;                                          // the allowance example
    QLabel *AllowanceExampleLabel = nullptr, *AllowanceExampleText = nullptr; // hidden at first
    QCheckBox *CheckBox9 = nullptr;                                           // "Keep holiday hours separate"
    QLabel *HolidayAccountLabel = nullptr;                                    // "Select Holiday account"
    QComboBox *HolidayAccountBox = nullptr;                                   // an empty entry, "3" to "10"
    QLineEdit *MobileFileEdit = nullptr, *LatitudeEdit = nullptr, *LongitudeEdit = nullptr;

    // ===== "Piecework" and "Clock Manuals" (Form3800PSetupPages.cpp) =====
    std::array<DbEdit *, 4> QuantityEdits{};      // Hoev5 to Hoev8
    std::array<DbEdit *, 4> DescriptionEdits{};   // Beskr5 to Beskr8
    std::array<QCheckBox *, 4> PieceWorkChecks{}; // CheckBox1 to CheckBox4 "Use"
    QPushButton *MountedScannerButton = nullptr, *PortableScannerButton = nullptr,
                *FacialScannerButton = nullptr;

    // ===== Commands (Form3800PCommands.cpp) =====
    void FridaysClick();         // "Change Fridays to double time"
    void FillNormalHoursClick(); // "Fill Normal Hours"
    void DefaultTimeSlotsClick();
    void ResetAllRegistersClick();   // "Reset attendance register of all", "Reset all"
    void ResetWorkerRegisterClick(); // "... of current person - NO WARNING", "Reset current worker without
                                     // warning"
    void ResetClockDataClick();      // "Reset all data", "&Reset all data"
    void FillNamesClick();           // "&Fill names", "Fill Names - optional"
    void ResettheCounterClick();     // "Reset the counter": shows "Reset Counter"
    void ResetCounterClick();        // "Reset Counter", "Reset &Counter"
    void ManualClick(attendance::ClockManual manual);
    void VideoClick(attendance::ClockVideo video);
    void CheckBox9Click();       // the holiday account display
    void HolidayAccountChange(); // a holiday account chosen

    // ===== Imports, statuses and double clockings (Form3800PImports.cpp) =====
    void ImportClockDataClick();          // "Import Clock Data": the import menu at the mouse pointer
    void ReadAttlogFileClick(int layout); // "3800P : Download from flashdrive" (1) to "... 4"
    void LoadBackupFileClick();           // "Load clockdata from harddisk, ..."
    // "Allocate Clock Numbers" (with progress and "Done") or "Autocreate clock number".
    void AutocreateClockNumbersClick(bool allocate);
    // "Set IN / OUT status according to the Time Slots Setup " (with progress and "Done") or the
    // punch grid's "Status according Time Slots setup".
    void StatusByTimeSlotsClick(bool fromButton);
    void EnterStatusChronologicallyClick();
    void ChangeCurrentStatusClick();
    void ChangeAllFollowingStatusesClick();
    void RemoveDoubleClockingsClick(); // "Remove do&uble clockings", hidden "Remove double clockings"
    void RemoveRegisterDoublesClick(); // "Remove Double Clockings"

    // ===== The coin clock, the CSV, HX2600 and mobile imports (Form3800PClockImports.cpp) =====
    QAction *MobileDownload1 = nullptr, *MobileImport1 = nullptr, *CSVImport1 = nullptr,
            *ImportHX26001 = nullptr, *ImportHX2600Update1 = nullptr, *DownloadCoinsystem1 = nullptr;
    QAction *AutocreateMobilenumberasclocknumber1 = nullptr, *ReadCoin1 = nullptr, *ReadCoin2 = nullptr;
    QAction *ImportCSVFileFormat1 = nullptr; // Clock_data_menu
    void Button2Click();                     // "Download Coin system"
    void ReadCoin1Click();                   // "ReadCoin and place in Magneetnr"
    void ReadCoin2Click();                   // "Read Coin and place in Alfanr"
    void Button4Click();                     // "CSV Import"
    void Button5Click();                     // "Import HX2600"
    void Button6Click();                     // "Import HX2600 Update"
    void BitBtn17Click();                    // "Mobile Download"
    void BitBtn18Click();                    // "Mobile Import"
    void AutocreateMobilenumberasclocknumber1Click();
    void ImportCSVFileFormat1Click(); // the info box of the CSV format

    // ===== Hours, day totals and their help (Form3800PHours.cpp) =====
    // "Summarize", "Determine working and overtime hours and deduct lunch hours" (every employee
    // shown) or "... for single person" (the current one).
    void Calcworkinghours1Click();
    void Determineworkingandovertimehoursanddeductlunchhoursforsingleperson1Click();
    // "Recalc Overtime", "Determine overtime after working the full time"; and the hidden
    // "Recalc having the normal time not exceeded the fulltime" with its own question.
    void BitBtn21Click();
    void Recalchavethenormaltimenotexceededfulltime1Click();
    void BitBtn23Click();       // "Day Totals"
    void BitBtn22Click();       // the allowance example shown or hidden
    void WorkProceduresClick(); // the Procedure page's ten step labels shown or hidden
    void Step9HelpClick();      // "Step 9 Help": the memo shown or hidden

    // ===== Reports and exports (Form3800PReports.cpp) =====
    void PrintClick();      // "Print": the weekly hours of "Weeknr to print"
    void BitBtn12Click();   // "Detail": the range dialog, then the clock times report
    void Button7Click();    // "Save Clock Edits": "Save Clock Detail?", then the clock detail PDF
    void PDFDetail1Click(); // "Save Clock Data": the clock detail PDF without a question
    void Button1Click();    // "Export clock history of selected workers to Excel", "Export to Excel"

    // ===== Packing, trimming and clearing (Form3800PPacking.cpp) =====
    enum class ProcessMode
    {
        Full,     // "Reset and Process"
        FromDate, // "Process sel. Data", from the day of DateTimePicker2
    };
    void ProcessClockData(ProcessMode mode);
    void Button3Click();         // "Reset Spoed ure": the day fields and week totals, after its question
    void TrimClockDataClick();   // "Trim", "Reset to date"
    void ClearAttendanceClick(); // "Clear attendance from date": the dialog TFormClearAttendance

    // ===== Searches, filters and pages (Form3800PSearches.cpp) =====
    void SearchNoChange();     // "Search no :"
    void SearchNumberChange(); // "Search Number"
    void SearchNameChange();   // "Search Name"
    void CheckBox5Click();     // "Filter the clock data table"
    void CheckBox7Click();     // "Filter Date"
    void CheckBox6Click();     // "Filter workgroup"
    void StatusFilterChange(); // "Filter"
    void CheckBox8Click();     // "Filtered"
    void PageControl1Change();
    void EditTableClick(); // "EditTable": Day and Date of the calendar editable
    // Shows a page and puts the focus on a control of it.
    void showPage(Page page, QWidget *focus = nullptr);

public slots:
    // Every way of closing ends here: the settings written and the four tables closed once.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Creation, showing and closing (Form3800P.cpp).
    void FormCreate();
    void FormShow();
    void FormClose();
    attendance::ClockFolders folders() const;
    void showSettings(); // the settings into their controls
    void takeSettings(); // the controls into the settings
    attendance::TimeSlots shownTimeSlots() const;
    void showPieceWorkAndCounter();
    void fillPayPeriodCalendar(attendance::HolidayMode mode);
    void readClockDriver();

    // Building (the pages' files).
    void buildMenus();
    void buildProcedurePage();
    void buildClockDataPage();
    void buildPayPeriodPage();
    void buildAttendancePage();
    void buildDetailPage();
    void buildGeneralSetupPage();
    void buildMobileSetupPage();
    void buildPieceworkPage();
    void buildClockManualsPage();
    void connectCommands();
    void buildImportMenus();
    void connectImports();
    void connectClockImports();
    void ReadCoinClick(const QString &field);
    // A punch file kept in a backup read (the counter of the backup shown), then the name fill;
    // no file chosen: the name fill alone.
    void readWithBackup(const std::optional<QString> &path, const std::function<int(const QString &)> &read);
    void refreshPunches();
    void connectSearches();
    void connectHours();
    void connectReports();
    void connectPacking();
    void saveClockDetail();
    bool inPeriod(int calendarRow) const; // the day calendar's row dated within the pay period
    void hoursCommand(attendance::Employees employees);
    void recalcOvertime(const char *question);
    // The holiday account of the day totals (3 to 10, 0 when holiday hours are not kept apart);
    // none after "Please choose a holiday account and try again." when they are, without one.
    std::optional<int> holidayAccountForTotals();

    // The pay-sheet grid's columns Acc4 to Acc10 (Hoev4 to Hoev10) for the holiday account.
    void showHolidayAccount();
    // A search's move of the pay sheet, the record in edit stored first.
    bool moveToEmployee(const QString &text);
    // The punch table's filter of the "Clock Data" page: by clock number, with the day when asked.
    void filterPunches(bool onTheDay);
    void refreshClockTables();

    attendance::ClockSettings settings_;
    bool showed_ = false;
    bool closed_ = false;
};

namespace attendance {

// "3800P Biometric Clock": the screen created, shown modally and freed.
void show3800P(QWidget *parent);

} // namespace attendance
