#pragma once

// The pay-sheet screen of the current period: one BSTAAT record per employee with ten earning and
// ten deduction lines, the employee's totals, day hours, leave and worker set-up. It is the hub
// from which the pay run, payslips, bank files, clock forms and imports are started; while it
// exists other screens reach its components through Formbstaat.
//
// Its members are split by concern: BstateLayout.cpp (header, employee bar, pay lines, totals,
// foot, code picker), BstateTabs.cpp (the bottom tabs), BstateFunctionPanel.cpp (the function
// panel and its settings controls), BstateLifecycle.cpp (creation to destruction),
// BstateLeaveSetup.cpp, BstateLines.cpp (line entry, navigation, code picker, line controls),
// BstateEnglish.cpp and BstateContext.cpp (the pay-sheet context of the
// employee dialogs, the hooks and the openers).

#include "data/forms/PaySheetContext.h"
#include "paysheet/logic/LineEntry.h"

#include "platform/db/DataSource.h"
#include "platform/db/MemDataset.h"

#include <QDateTime>
#include <QPoint>
#include <QDialog>

#include <array>
#include <memory>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace platform::db {
class Dataset;
class Table;
} // namespace platform::db

namespace platform::ui {
class DbCheckBox;
class DbComboBox;
class DbEdit;
class DbGrid;
class DbImage;
class DbLookupComboBox;
class DbNavigator;
class ProgressBar;
} // namespace platform::ui

class TFormbstaat : public QDialog, public data::PaySheetContext
{
    Q_OBJECT

public:
    using DbEdit = platform::ui::DbEdit;
    using DataSource = platform::db::DataSource;

    // Creation: the opener has opened the data-module tables the screen binds to, BSTAAT and
    // AANSTEL among them.
    explicit TFormbstaat(QWidget *parent = nullptr);
    ~TFormbstaat() override;

    // Hooks to the screens of other subsystems, installed by app/StartUp.cpp; an empty hook
    // does nothing and gives QDialog::Rejected.
    // TBSOpsies, the payslip options dialog.
    static inline std::function<int(QWidget *parent)> showBSOpsies;
    // Fills the setup page "Payslip Printing" (TabSheet50) over CDS_PayslipBalance.
    static inline std::function<void(QWidget &page, platform::db::MemDataset &balances)> fillPayslipPrinting;
    // The employee dialogs, each shown with this screen as its pay-sheet context (set before the
    // showing, cleared after): TFormIndiens, TFormOntslag, TFormVerlof, TVerhoging and the
    // employee accounts TTabbedSkuldDlg.
    using EmployeeDialog = std::function<int(data::PaySheetContext &paySheet)>;
    static inline EmployeeDialog showFormIndiens, showFormOntslag, showFormVerlof, showVerhoging,
        showTabbedSkuldDlg;
    // Runs one of the employee-dialog hooks with this screen as context.
    int openEmployeeDialog(const EmployeeDialog &hook);
    // The contents of the tab "Oorplasings", built into TabSheet12 over DataSource16 and
    // DataSource12; they hold LeerEdit, Edit11 and Edit55. Empty: the tab holds those three alone.
    static inline std::function<void(QWidget *sheet, DataSource *paySheet, DataSource *employee)>
        buildBankTransfers;

    // Runs once the screen is gone (after showPaySheet and withHiddenPaySheet): the pay files of
    // the employees enrolled while it was open, which it took no new record for.
    static inline std::function<void()> afterClosing;

    // The clock of the date warning and the date pickers; tests fix it.
    static inline std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    // data::PaySheetContext
    QWidget *window() override { return this; }
    platform::ui::ProgressBar *progressBar() override { return ProgressBar1; }
    QString earningLineText(int line) const override;
    int showPayslipOptions() override;
    void closePayslipOptionsData() override;

    // Operations of the screen. FormActivate runs when the screen takes the focus from another
    // window of the program.
    void FormActivate();
    void BitBtn1Click();  // "CLOSE"
    void Button5Click();  // the function panel's "Close"
    void Button1Click();  // "Read date ": sync engagement dates
    void Button6Click();  // the ledger self-test, run at every showing
    void BPButtonClick(); // entry view (up) or code view (down) of the pay lines
    void Redigeer1Click();
    void DBNavigator6Click();
    void PageControl1Change();
    // "Elektroniese bank oorplasing": the function panel shown on the tab "Oorplasings".
    void BankoorplasingsClick();
    // The English captions; the names of those it did not find.
    QStringList SetEnglishCaptions();
    // A click on one of the five "Leave Setup" boxes (CheckBox32Click to CheckBox36Click).
    void LeaveSetupClick(QCheckBox *box);

    // The pre-run checks and the processing wizard (BstatePreRun.cpp).
    // TVerwerkWizForm, shown modally and freed; an empty hook does nothing.
    static inline std::function<int(QWidget *parent)> showProcessingWizard;
    // F5 "Verwerk en druk opsommings": overtime tariffs, the negative-pay check, the
    // registrations into the master, then the wizard with this screen hidden.
    void Verwerk1Click();
    QAction *Verwerk1 = nullptr;

    // The hours and tariff tools of the tab "Tariewe" and the menus (BstateTariffs.cpp).
    void BitBtn13Click(); // Overtime tariffs
    void Button4Click();  // Tariff increase
    void BitBtn21Click(); // Hours to days
    void Hoursdotminutesconverttodecimalhoursforaccount11Click();
    // "Ure vanaf Week1" to "Ure vanaf Week5": the day hours of week 1 to 5 from its list.
    void UrevanafWeekClick(int week);
    void Posaangepastetariewenapersoneeler1Click(); // Post tariffs to the master file
    QLabel *Label68 = nullptr;                      // the note on the Deeltal
    DbEdit *DBEditOortyd1 = nullptr;                // FIRMA.Oortydtarief1
    DbEdit *DBEditOortyd2 = nullptr;                // FIRMA.Oortydtarief2
    QPushButton *BitBtn21 = nullptr, *BitBtn13 = nullptr, *Button4 = nullptr;
    // The menus of these tools and of the carried hours, for the screen's menu bar.
    QMenu *Spesialeformules1 = nullptr; // "Spesiale formules en funksies"
    QMenu *Klokdata1 = nullptr;         // "Clock data processing"
    QMenu *VEQ62001 = nullptr;          // "VEQ6200 + QZ3 + QZ4"
    QAction *Tariefaanpassing1 = nullptr, *Posaangepastetariewenapersoneeler1 = nullptr,
            *Berekenoortydtariewe1 = nullptr, *Skakelureomnadae1 = nullptr,
            *Hoursdotminutesconverttodecimalhoursforaccount11 = nullptr;
    std::array<QAction *, 5> UrevanafWeek{}; // UrevanafWeek11 to UrevanafWeek51

    // The carried hours on the tab "Funksies" (BstateFunctions.cpp).
    void BitBtn48Click(); // Accumulate hours
    void BitBtn49Click(); // Carry accumulated hours
    void BitBtn50Click(); // Add hours
    void Vorigegewerkteureoordranabetaallegger1Click();
    void Telurebybestaandeure1Click();
    QTabWidget *PageControl10 = nullptr;
    QWidget *CarryHoursSheet = nullptr, *AddHoursSheet = nullptr;
    platform::ui::DbLookupComboBox *BeginPeriodBox = nullptr, *EndPeriodBox = nullptr; // BPeriode, EPeriode
    QComboBox *CarryLineBox = nullptr; // "Verdienste rekeningnommer", "4" to "10"
    QLineEdit *UreEdit = nullptr;      // "Ure"
    QComboBox *AddLineBox = nullptr;   // "Reknr", "1" to "10"
    QPushButton *BitBtn48 = nullptr, *BitBtn49 = nullptr, *BitBtn50 = nullptr;
    QAction *Vorigegewerkteureoordranabetaallegger1 = nullptr, *Telurebybestaandeure1 = nullptr;
    // The pay periods: the page "Periodes" of "Opstelling" (BstatePeriods.cpp).
    // TPeriodeVerwyderForm, the period-delete dialog, shown modally and freed.
    static inline std::function<void(QWidget *parent)> showPeriodDelete;
    // "UIF SDL PAYE Reconsiliation" (BitBtn4Click).
    static inline std::function<void(TFormbstaat &screen)> uifSdlPayeReconciliation;
    // The posting command (Possluitperiodeaf1Click), the posting itself (BitBtn19Click, run by
    // the period-end warning with its button as sender) and the period grid's two corrections of
    // posted periods; until they are installed these commands do nothing.
    static inline std::function<void(TFormbstaat &screen)> closePeriod;
    static inline std::function<void(TFormbstaat &screen, QObject *sender)> postPeriod;
    static inline std::function<void(TFormbstaat &screen)> toggleUpdateStatus, changePostedFigures;
    void Possluitperiodeaf1Click(); // "Pos = sluit periode af", "Update current period", BitBtn5
    void BitBtn19Click(QObject *sender);
    void Wysigopdateerstatus1Click();
    void Wysigsyfersreedsgepos1Click();
    // TWaarskuwingForm, shown modally and freed; for the posting command.
    int showPeriodEndWarning();
    // The backup reminder of "Onthou om te rugsteun net voor Pos" and "Backup to FLASH DRIVE"
    // (BstateClose.cpp); until it is installed the command does nothing.
    static inline std::function<void()> remindBackup;
    void OnthouomterugsteunvoorPos1Click();
    void Button2Click();                       // "Voeg volgende periode by"
    void Button3Click();                       // "Verwyder 'n periode"
    void PeriodEditClick();                    // "Redigeer": unlocks the period editing
    void Begindatumvanperiodeisvandag1Click(); // the grid's popup
    void Einddatumvanperiodeisvandag1Click();
    void DateTimePicker4CloseUp(); // "Begin datum verandering"
    void DateTimePicker5CloseUp(); // "Einddatum verandering"
    void SyncCompanyDates();       // leaving the grid, closing "Huidige periodenr"
    QWidget *TabSheet7 = nullptr;  // "Periodes"
    platform::ui::DbGrid *DBGrid8 = nullptr;
    QPushButton *Button2 = nullptr, *Button3 = nullptr, *BitBtn4 = nullptr, *PeriodEditButton = nullptr,
                *BitBtn19 = nullptr;
    QDateEdit *DateTimePicker4 = nullptr, *DateTimePicker5 = nullptr;
    platform::ui::DbComboBox *BetaalPeriodeBox = nullptr;
    platform::ui::DbLookupComboBox *PeriodeLookup = nullptr;
    QMenu *PeriodPopup = nullptr;
    bool periodsUnlocked = false;

    // The tab "Two or more updates to the same period", TabSheet44 (BstateSamePeriod.cpp).
    void buildSamePeriodTab();
    void DBLookupComboBox7CloseUp();                             // every closing of the list's drop-down
    platform::ui::DbLookupComboBox *DBLookupComboBox7 = nullptr; // FIRMA.Periode from PERIODES

    // Browsing the posted pay sheets of earlier periods (BstateBrowse.cpp).
    void SpeedButton36Click(); // previous period, "VorigePeriode"
    void SpeedButton35Click(); // next period, "VolgendePeriode"
    QAction *VorigePeriode = nullptr, *VolgendePeriode = nullptr;
    // The debt-account printouts of the tab "Rekening uitdrukke" (BstateAccounts.cpp).
    // The employee-accounts dialog shown without waiting, with CallerCode 12, while an account
    // printout runs, and hidden after it; empty hooks do nothing.
    static inline std::function<void(data::PaySheetContext &paySheet)> showAccountsWindow;
    static inline std::function<void()> hideAccountsWindow;
    void BitBtn10Click();               // "Druk Rekening Detail"
    void BitBtn3Click();                // "Druk Rekening opsomming"
    QComboBox *RekeningKeuse = nullptr; // "Kies die verlangde rekening"
    QPushButton *BitBtn10 = nullptr;
    QPushButton *BitBtn3 = nullptr;

    // The PDF and e-mailed payslips (TEMailPayslips). The items "Create PDF Paysheets"
    // (CreatePDFPaysheets1 in "Report", 2 in "Basiese loon prosedures", 3 in "Basic wage
    // procedures") run the hook of their name, which sets Email false; "E-Mail Paysheets"
    // (EMailPayslips1, EMailPaysheets1, EMailPaysheets2 at the same places) set it true. Each then
    // shows the dialog modally and frees it; an empty hook does nothing.
    bool Email = false;
    static inline std::function<void(TFormbstaat &screen)> CreatePDFPaysheets1Click, CreatePDFPaysheets2Click,
        CreatePDFPaysheets3Click, EMailPaysheets1Click, EMailPaysheets2Click, EMailPayslips1Click;

    // Data sources over the data module's tables.
    DataSource *DataSource16 = nullptr; // Table16, BSTAAT; every pay-line control
    DataSource *DataSource12 = nullptr; // Table12, AANSTEL
    DataSource *DataSource1 = nullptr;  // Tablemagt, FIRMA
    DataSource *DataSource6 = nullptr;  // Table6, PERIODES
    DataSource *DSWerkspan = nullptr;   // Table26, WSPAN
    DataSource *DataSource4 = nullptr;  // Table4, WSPAN by name
    DataSource *Ontslagsource = nullptr;
    DataSource *DataSource43 = nullptr; // Table43, KODES
    DataSource *DataSource5 = nullptr;  // Table5, BOODSK

    // In-memory datasets read by the payslips.
    platform::db::MemDataset CDS_BSOpsies;       // filled by TBSOpsies
    platform::db::MemDataset CDS_PayslipBalance; // fields "1" to "10"
    platform::db::MemDataset CDS_StelselInfo;    // StalselNaam

    // Header.
    QFrame *Panel17 = nullptr;
    DbEdit *DBEdit69 = nullptr;  // PERIODES.Periodenr
    DbEdit *DBEdit195 = nullptr; // FIRMA.Periode
    DbEdit *BPerDatumEdit = nullptr;
    DbEdit *EPerDatumEdit = nullptr;
    QLineEdit *Edit51 = nullptr; // the payroll's name
    QToolButton *SpeedButton36 = nullptr;
    QToolButton *SpeedButton35 = nullptr;
    QPushButton *BitBtn23 = nullptr;
    QPushButton *BitBtn5 = nullptr;

    // Employee bar.
    QFrame *Panel28 = nullptr;
    QPushButton *BPButton = nullptr;
    platform::ui::DbNavigator *DBNavigator1 = nullptr;
    platform::ui::DbNavigator *DBNavigator2 = nullptr;
    DbEdit *EditNommer = nullptr;
    DbEdit *DBEdit11 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QFrame *SearchPanel = nullptr;
    QLineEdit *NommerEdit = nullptr;
    QLineEdit *NaamEdit = nullptr;

    // Pay lines; arrays hold lines 1 to 10 (objectNames "EditHoev", "EditHoev2" ... "EditHoev10").
    QFrame *BetaalPanel = nullptr;
    QFrame *Panel8 = nullptr;
    QFrame *VerdienstePanel = nullptr, *VerdienstePanel1 = nullptr, *VerdienstePanel2 = nullptr;
    QFrame *AftrekkingsPanel = nullptr, *AftrekkingsPanel1 = nullptr, *AftrekkingsPanel2 = nullptr;
    std::array<DbEdit *, 10> EditBeskr{}, EditHoev{}, EditTarief{}, EditVas{}, EditInd{};
    std::array<QLineEdit *, 10> UnitBoxes{};   // Edit1 to Edit10
    std::array<DbEdit *, 10> AmountBoxes{};    // DBEdit1 to DBEdit10, Bedr1 to Bedr10
    std::array<QCheckBox *, 20> MarkerBoxes{}; // per line 1 to 20: CheckBox1-10, CheckBox12-21
    std::array<DbEdit *, 20> CodeBoxes{};      // Kode01 to Kode20
    std::array<QToolButton *, 20> CodeButtons{};
    std::array<DbEdit *, 10> EditABeskr{}, EditBedrag{}, BalanceBoxes{}, EditA_Vas{}, EditKlaring{};
    std::array<QToolButton *, 10> AccountButtons{}; // SpeedButton14, 18, 6 to 13

    // Code picker.
    QFrame *Panel4 = nullptr;
    QRadioButton *RadioButton1 = nullptr; // "Binnelandse kodes"
    QRadioButton *RadioButton2 = nullptr; // "Buitelandse kodes"
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QPushButton *TerugButton = nullptr;

    // Bottom tabs.
    QTabWidget *PageControl7 = nullptr;
    QWidget *HoursLeaveSheet = nullptr, *HoursWorkedSheet = nullptr, *LeaveThisPeriodSheet = nullptr,
            *WorkerSetupSheet = nullptr;
    QPlainTextEdit *HoursHelpMemo = nullptr;
    QPlainTextEdit *LeaveHelpMemo = nullptr;

    // Totals.
    QFrame *Panel24 = nullptr;

    // Foot.
    QFrame *Panel5 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QLabel *Label97 = nullptr;
    platform::ui::ProgressBar *ProgressBar1 = nullptr;

    // Function panel.
    QFrame *Panel1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet39 = nullptr, *TabSheet22 = nullptr, *TabSheet23 = nullptr, *TabSheet11 = nullptr,
            *TabSheet12 = nullptr, *TabSheet3 = nullptr, *TabSheet10 = nullptr, *TabSheet13 = nullptr,
            *TabSheet2 = nullptr, *TabSheet44 = nullptr;
    QPushButton *Button5 = nullptr;
    QTabWidget *PageControl4 = nullptr; // the setup pages of "Opstelling"
    QWidget *TabSheet6 = nullptr;       // "Tariewe"
    QWidget *TabSheet50 = nullptr;      // "Payslip Printing"
    QWidget *LeaveSetupSheet = nullptr;
    platform::ui::DbNavigator *DBNavigator6 = nullptr;
    std::array<QListWidget *, 11> EvaluationLists{}; // ListBox1 to ListBox11

    // Settings kept in RESET.INI.
    QLineEdit *Edit12 = nullptr;     // "Deeltal"
    QCheckBox *CheckBox11 = nullptr; // "Klokkaart word gebruik"
    QLineEdit *LeerEdit = nullptr;
    QLineEdit *Edit11 = nullptr;
    QLineEdit *Edit55 = nullptr;
    std::array<QLineEdit *, 10> ClothingEdits{}; // Edit24 to Edit33, never shown
    std::array<QLineEdit *, 10> ToolEdits{};     // Edit34 to Edit43, never shown

    // "Leave Setup".
    std::array<QCheckBox *, 5> LeaveBoxes{}; // CheckBox32 to CheckBox36
    QFrame *LeaveHoursPanel = nullptr;       // the four boxes after the first
    QPushButton *Button1 = nullptr;          // "Read date ", hidden

    // Line entry, navigation, searches, code picker and line controls (BstateLines.cpp).
    void PreviousEmployee(); // PgUp, "Vorige werknemer = Page up"
    void NextEmployee();     // PgDn, "Volgende werknemer = Page Down"
    void FirstEmployee();
    void LastEmployee();
    void EditBedragExit(int line); // EditBedragExit to EditBedrag10Exit
    void NommerEditChange();
    void NaamEditChange();
    // EditBeskrDblClick to EditBeskr10DblClick (lines 1-10), EditABeskrDblClick to
    // EditABeskr10DblClick (lines 11-20): the pay-line setup of the line.
    void DescriptionDblClick(int line);
    // The employee-account button of deduction line 1 to 10 (SpeedButton14, 18, 6 to 13).
    void AccountButtonClick(int line);
    // The code button of line 1 to 20: the code picker for that line.
    void CodeButtonClick(int line);
    void DBGrid1DblClick();
    void TerugButtonClick();
    void VerdienstePanelResize();
    void AftrekkingsPanelResize();
    void Redigeer();
    void PageControl4Change();
    // PgUp and PgDn in the control step through the employees; other keys keep their meaning.
    void stepWithPageKeys(QWidget *control);
    // The box of the entry grid.
    DbEdit *entryBox(const paysheet::EntryBox &box) const;

    // ===== The menu bar, its commands and the hidden carriers (BstateMenus.cpp) =====
    // Hooks of the commands whose screens belong to other subsystems, filled in app/StartUp.cpp.
    // An item whose hook is empty when the screen is created is there but disabled.
    using Command = std::function<void(TFormbstaat &screen)>;
    static inline Command show3800P, show3800Q;            // TForm3800P, TForm3800Q
    static inline Command showAttendanceRegisters;         // TAboutBox "Bywoningsregisters"
    static inline Command showHoursForm, showRegisterForm; // TUreForm, TRegisterForm
    static inline Command importFormats, importEarnings, importDeductions, specialImport; // ekslerFormat1 ...
    static inline Command importFromFile, importFromCloud; // "KorvelBoer PieceWork Import"
    static inline Command showSpeedEntry;                  // TSpoedForm, SpeedEntryStartPage set first
    static inline Command showTaxAdjustment;               // TFormherstel
    static inline Command printPayEnvelopes;               // Drukloonkoevertebetaalstate1Click
    static inline Command showLabourAllocation;            // TFormToedeel: "Doen Arbeidtoedeling", "Costing"
    static inline Command reprintA5Statements;             // HerdrukvanA5Teksstate1Click
    static inline Command showAnnualBonus;                 // TBonusBerekeningForm
    static inline Command postTaxDifferences; // Posbelastingverskilleallenliknadietransaksieler1Click
    // "Verslae slegs vir huidige periode", in menu order.
    static inline Command reportOptionsFirst, earningsSheet, deductionsSheet, quantities1To5, quantities6To10,
        debtBalances, uifReport, account13Report, contributionReports, skillsLevyReport, exportWages,
        exportEtiList;
    static inline Command showPaysheetHistory, rebuildHistory; // "Payment History"
    static inline Command korvelBoerExport, korvelBoerLabourCosting;
    static inline Command previousPayslip; // BitBtn23Click, "Old payslips"
    // The submenu "Payslip" of "Basiese loon prosedures" (0), "Basic wage procedures" (1) and
    // "Report" (2); empty: the three items there, disabled.
    static inline std::function<void(QMenu &menu, int which, TFormbstaat &screen)> addPayslipMenu;
    // The payslip options with only the ranges: "Pay sheet type", "Period" and "Print directly to
    // printer" hidden; empty: nothing shown, QDialog::Rejected.
    static inline std::function<int(TFormbstaat &screen)> showRangeOptions;
    // The current employee's number as text while "Go to the Leave File" opens the leave file
    // through showFormVerlof (BStaatNommer of TFormVerlof); empty otherwise, as from "Verlof".
    QString LeaveFileNommer;
    // The PDF and e-mail items, each running the hook of its name (CreatePDFPaysheets1Click ...).
    QAction *CreatePDFPaysheets1 = nullptr, *CreatePDFPaysheets2 = nullptr, *CreatePDFPaysheets3 = nullptr,
            *EMailPaysheets1 = nullptr, *EMailPaysheets2 = nullptr, *EMailPayslips1 = nullptr;
    // ===== end of the menu hooks =====

    QMenuBar *MainMenu1 = nullptr;
    QMenu *MENU1 = nullptr, *Basieseloonprosedures1 = nullptr, *Basicwageprocedures1 = nullptr,
          *Report1 = nullptr;
    QAction *SpoedSpeed1 = nullptr, *Verwerk2 = nullptr, *EXIT1 = nullptr, *SETUP1 = nullptr;
    // Runs a menu item's command (what its trigger runs); false when the item is unknown or disabled.
    bool runMenuItem(const QString &name);
    void Belastingaanpassing1Click();        // Tax adjustment
    void Bywoningsregister1Click();          // Attendance registers
    void BesigtigPersoneeller1Click();       // Employee file
    void Verlof1Click();                     // Leave file without an employee
    void Ontslag1Click();                    // Dismissal
    void Konsolideerskuldrekeninge1Click();  // Account consolidation, CallerCode 0
    void SETUP1Click();                      // the function panel on "Opstelling" / "Periodes"
    void SpeedEntry(int startPage);          // SpeedEntryStartPage, then the speed-entry hook
    void BuitekoeverttransaksiesClick();     // TBuiteBondelForm
    void BitBtn2Click();                     // "Word gebruik moenie uithaal": reportOptionsFirst
    QPushButton *BitBtn2 = nullptr;          // hidden
    QPushButton *Button6 = nullptr;          // "Herbou skuld2.db", hidden
    QPushButton *EnterLeaveButton = nullptr; // "Enter Leave Taken"

    // ===== The personnel admin tabs (BstateAdmin.cpp) =====
    void BitBtn9Click();                // "Huidige boodskap vir almal"
    void LetterPictureClick(QPoint at); // a click on the letter picture, in its coordinates
    void SpeedButton39Click();          // "Druk Brief"
    void EvaluationChosen(int list, int item);
    void EvaluationEditClick();      // "Redigeer" of "Evaluering"
    void EvaluationExcelClick();     // "Excel"
    void Bereken1Click();            // the statistics
    void Berekenstatistieke1Click(); // the menu items: the tab "Statistiek" first
    void Voernuwebeeldin1Click();    // "Voer nuwe beeld in..."
    void Verwyderhuidigebeeld1Click();
    void ClockingClick();  // "Start with biometric clocking"
    void HelpIndexClick(); // "Korvel Lone - Help Index"
    QTabWidget *PageControlAdmin = nullptr, *PageControlEmployee = nullptr;
    QWidget *TabSheet8 = nullptr, *TabSheet25 = nullptr, *TabSheet29 = nullptr, *BiometricSheet = nullptr;
    QLabel *LetterPicture = nullptr;
    platform::ui::DbImage *FotoImage = nullptr; // AANSTEL.FotoKlein
    QMenu *FotoPopup = nullptr;
    QPushButton *BitBtn9 = nullptr, *SpeedButton39 = nullptr, *EvaluationEdit = nullptr,
                *EvaluationExcel = nullptr, *StatisticsButton = nullptr, *ClockingButton = nullptr;
    QLineEdit *MansEdit = nullptr, *VroueEdit = nullptr, *TotalEdit = nullptr;
    QLabel *HelpIndexLabel = nullptr;
    platform::ui::DbGrid *DBGrid3 = nullptr, *DBGrid10 = nullptr, *MessagesGrid = nullptr;
    DataSource *DataSource57 = nullptr; // Table57, Briewe.DB
    DataSource *DeptSource = nullptr;   // Dept.db on DeptTable
    std::unique_ptr<platform::db::Table> DeptTable;
    bool evaluationUnlocked = false;
    // ===== end of the admin tabs =====

    int CodeTargetLine = 0;                          // the line the code picker fills, 1 to 20
    QMenu *Navigasie1 = nullptr;                     // "Navigasie", for the screen's menu bar
    platform::ui::DbCheckBox *DBCheckBox1 = nullptr; // Opstelling

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLineEntry();
    std::optional<paysheet::EntryBox> entryBoxOf(const QObject *control) const;
    void moveEmployee(const std::function<void(platform::db::Dataset &)> &move);

protected:
    void showEvent(QShowEvent *event) override;

public slots:
    // Every way of closing ends here: the closing steps run once, then the dialog closes. A pay
    // sheet that cannot be stored keeps the screen open.
    void done(int result) override;

private:
    void buildDataSources();
    void buildHeader();
    void buildEmployeeBar();
    void buildPayLines();
    void buildCodePicker();
    void buildTotals();
    void buildFoot();
    void buildBottomTabs();
    void buildFunctionPanel();
    void buildEvaluationTab();
    void buildMenus();
    void buildHiddenCarriers();
    void buildAdminTabs();
    void lockEvaluation(bool locked);
    void buildSetupPages();
    void buildBankTransfersTab();
    void buildAccountsTab();
    void buildHiddenSettings();
    void buildPreRunCommand();
    void buildTariffTools();
    void buildCarriedHours();
    void buildPeriodsPage();
    void buildBrowsing();
    // Shows the employee's posted pay sheet of the period; without one the controls show nothing
    // (the employee was absent from that period).
    void searchPosted(int period, int nommer);
    void showBrowsing(bool browsing);
    int browsedNommer_ = 0; // the employee whose posted pay sheets are browsed
    void bindSixthWeek(bool bound);
    void setTabOrder();

    void FormCreate();
    void FormShow();
    // "Computer date is not within current pay period ..." when `moment` lies outside it.
    void warnOutsidePayPeriod(const QDateTime &moment);
    bool FormClose();
    void FormDestroy();

    void readSettings();
    void writeSettings();
    void fillPayLines();
    void numberRecords();
    // The employee master follows the pay sheet; both refreshed.
    void linkMaster();
    void saveLeaveSetup();
    void writeLeaveBoxes();
    void loadLeaveSetup();

    bool closed_ = false;
    bool backFromRun_ = false;    // shown again after the processing wizard or the tax adjustment
    bool busy_ = false;           // activating or closing
    bool focusInProgram_ = false; // a window of the program had the focus before the last change
};

// The screen while it exists.
extern TFormbstaat *Formbstaat;

namespace paysheet {

// "&Wage Run + Dismissals": the screen into Formbstaat, the payroll's name in Edit51, shown
// modally and freed (also after an error).
void showPaySheet(QWidget *parent, const QString &payrollName);

// "&Process Clock Data": the screen created without being shown, with the payroll's name in
// Edit51, in existence while run runs, then freed; it writes no settings file.
void withHiddenPaySheet(QWidget *parent, const QString &payrollName, const std::function<void()> &run);

} // namespace paysheet
