#pragma once

// The speed-entry screen "Spoed Inskrywings": the current pay sheet column by column for every
// employee at once, one group of fields a page, over the data module's shared BSTAAT. Opened only
// from the pay-sheet screen, which stays open underneath and is its owner. Its commands act on the
// records shown: BSTAAT in its current order and under the screen's filter.
//
// Its members are split by page group: SpoedPages.cpp (the pages, panels and grids, creation to
// destruction, the piece-work page's master switch), SpoedBulk.cpp (the bulk commands, the pay
// status, the order keys, record moves and the day calendar's commands), SpoedFiles.cpp (the
// day-hour import, the six exports and the name-list upload), SpoedRegister.cpp (what the weekly
// hours register's commands reach of the screen).

#include "paysheet/logic/SpeedEntryDialogue.h"
#include "paysheet/logic/SpeedEntryFills.h"
#include "paysheet/logic/SpeedEntryFilters.h"

#include "data/forms/SpeedEntryContext.h"

#include "platform/db/DataSource.h"

#include <QDate>
#include <QDialog>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace paysheet {
enum class SpeedExport;
} // namespace paysheet

namespace platform::ui {
class DbGrid;
class DbNavigator;
class ProgressBar;
} // namespace platform::ui

class TSpoedForm : public QDialog, public data::SpeedEntryContext
{
    Q_OBJECT

public:
    using DataSource = platform::db::DataSource;
    using DbGrid = platform::ui::DbGrid;

    // Creation: the pay-sheet screen is open with the tables it opens (BSTAAT, AANSTEL following
    // it, FIRMA, PERIODES, REKENING, WSPAN); the screen is its owner.
    explicit TSpoedForm(QWidget *parent = nullptr);
    ~TSpoedForm() override;

    // Today's date for the dismissal date box; tests fix it.
    static inline std::function<QDate()> today = [] { return QDate::currentDate(); };

    // "Fill column with specific account hours": the attendance dialog TFormHoursWorkedChoice,
    // given the captions Beskr1 to Beskr10 of the current record; the ticks after
    // "Combine", nothing after Cancel. Filled by app/StartUp.cpp; empty: the item is disabled.
    static inline std::function<std::optional<paysheet::AccountHoursChoice>(QWidget *parent,
                                                                            const QStringList &captions)>
        chooseAccountHours;

    // The weekly hours register's commands in the register menu: given the screen at the end of
    // its construction. Filled by app/StartUp.cpp; empty: the menu keeps its disabled placeholders.
    static inline std::function<void(data::SpeedEntryContext &screen)> attendanceCommands;

    // data::SpeedEntryContext
    QWidget *window() override { return this; }
    QMenu *registerMenu() override { return RegisterMenu; }
    QMenu *registerExportMenu() override;
    QMenu *etiHoursMenu() override;
    QString hoursPerDayText() const override;
    platform::ui::ProgressBar *progressBar() override { return ProgressBar1; }
    void reloadPaySheetGrids() override;

    // The pages, in order (PageControl1's index).
    enum Page
    {
        RegisterWeek1And2,
        RegisterWeek3And4,
        RegisterWeek5AndSetup,
        RegisterWeek6And7,
        RegisterWeek8,
        PieceWorkHours,
        Quantities,
        Tariffs,
        Earnings,
        Deductions,
        Summary,
        Leave,
        PayGroups,
        PageCount
    };

    // ===== Bulk commands (SpoedBulk.cpp) =====
    void CarryBalancesClick();      // "Carry balances to paysheet"
    void AmountForAllClick();       // "Amount for all"
    void TariffForAllClick();       // "Tariff for all"
    void BetaalClick();             // "'Betaal'"
    void BetaalNieClick();          // "'Betaal nie'"
    void OmgekeerdClick();          // "Omgekeerd"
    void ChangeBetaalStatusClick(); // the Tariffs menu's "Change "Betaal" status"
    void F3ButtonClick();           // order by number, renumber
    void F4ButtonClick();           // order by name, renumber
    void FirstRecordClick();
    void LastRecordClick();
    void NormalWorkDayClick(); // the day calendar's "Change to a normal work day"
    void HolidayClick();       // "Change to a holiday"
    // Whether the calendar's row is drawn bold: its Date within PeriodBeginDate to PeriodEndDate.
    bool DBGrid5DrawColumnCell(int row) const;

    // ===== Layout (SpoedPages.cpp) =====
    // Data sources over the data module's tables.
    DataSource *DataSource16 = nullptr; // Table16, BSTAAT
    DataSource *DataSource12 = nullptr; // Table12, AANSTEL
    DataSource *BSUreSource = nullptr;  // TableBSUre, BSURE

    // Above the pages.
    QFrame *TopPanel = nullptr;
    QLabel *RightClickNote = nullptr; // "See right click menu on each grid"
    QPushButton *BetaalButton = nullptr, *BetaalNieButton = nullptr, *OmgekeerdButton = nullptr;
    QGroupBox *FilterPanel = nullptr; // "Filters"
    QCheckBox *WorkgroupCheck = nullptr, *PayGroupCheck = nullptr, *GenderCheck = nullptr,
              *PosnaamCheck = nullptr, *BetaalCheck = nullptr;
    QComboBox *WorkgroupBox = nullptr, *GenderBox = nullptr, *PosnaamBox = nullptr, *BetaalBox = nullptr;
    QLineEdit *PayGroupEdit = nullptr;
    QGroupBox *AccountPanel = nullptr;
    QLabel *AccountLabel = nullptr;   // "Select desired account"
    QComboBox *AccountList = nullptr; // every REKENING Beskrywing in number order
    QLabel *FilteredNote = nullptr;   // "Only filtered persons will be processed"
    QPushButton *CarryBalancesButton = nullptr, *AmountForAllButton = nullptr, *TariffForAllButton = nullptr;
    platform::ui::ProgressBar *ProgressBar1 = nullptr;
    QPushButton *ImportFromCloudButton = nullptr, *ImportFromFileButton = nullptr,
                *UploadToCloudButton = nullptr;
    // The hidden carriers of F3 and F4.
    QPushButton *F3Button = nullptr, *F4Button = nullptr;

    // The pages.
    QTabWidget *PageControl1 = nullptr;
    // The pages' captions, two rows of buttons over PageControl1 (its own tab bar is hidden): all
    // thirteen are seen at once on the screen's width.
    QWidget *PageTabs = nullptr;
    QButtonGroup *PageButtons = nullptr;
    std::array<QWidget *, PageCount> Sheets{};
    // Register grids of pages 0 to 4, the day calendar, and one grid a page from 5 on.
    std::array<DbGrid *, 5> RegisterGrids{}; // weeks 1-2, 3-4, 5, 6-7, 8
    DbGrid *DBGrid5 = nullptr;               // the day calendar, BSURE
    DbGrid *PieceWorkGrid = nullptr, *QuantitiesGrid = nullptr, *TariffsGrid = nullptr,
           *EarningsGrid = nullptr, *DeductionsGrid = nullptr, *SummaryGrid = nullptr, *LeaveGrid = nullptr,
           *PayGroupsGrid = nullptr;
    QLineEdit *DeeltalEdit = nullptr; // "Hours per day : conversion factor"
    QLabel *DeductionsNote = nullptr;

    // The leave page.
    platform::ui::DbNavigator *LeaveNavigator = nullptr;
    QPushButton *PostLeaveButton = nullptr;                       // "Post to Leave File"
    QCheckBox *OpeningBalancesCheck = nullptr;                    // "Post opening balances"
    QCheckBox *NoPeriodDatesCheck = nullptr;                      // "Don't use pay period Dates"
    QDateEdit *LeaveBeginDate = nullptr, *LeaveEndDate = nullptr; // "Begin", "End"
    QLabel *LeaveBeginLabel = nullptr, *LeaveEndLabel = nullptr;

    // The pay-groups page and its multi-dismissal panel.
    QPlainTextEdit *PayGroupNotes = nullptr;    // BGroep.txt
    QPushButton *StoorButton = nullptr;         // "Stoor"
    QPushButton *ResetPayGroupButton = nullptr; // "Reset 'n Betaalgroep"
    QFrame *DismissalPanel = nullptr;
    QComboBox *ServiceStatusBox = nullptr;       // "Nuwe diensstatus vir elektroniese WVF deklarasie"
    QDateEdit *DismissalDate = nullptr;          // "Ontslag datum"
    QComboBox *EquityReasonBox = nullptr;        // "Equity dismissal reason"
    QPushButton *MultiDismissalButton = nullptr; // "Multi ontslag"

    // Below the pages.
    QFrame *BottomPanel = nullptr;
    QLabel *KeyLegend = nullptr;
    QPushButton *UitgangButton = nullptr; // "&Uitgang", "Exit"

    // The right-click menus.
    QMenu *RegisterMenu = nullptr, *CalendarMenu = nullptr, *PieceWorkMenu = nullptr,
          *QuantitiesMenu = nullptr, *TariffsMenu = nullptr, *EarningsMenu = nullptr,
          *DeductionsMenu = nullptr, *SummaryMenu = nullptr, *LeaveMenu = nullptr;

    // ===== Files and cloud (SpoedFiles.cpp) =====
    void ImportFromFileClick(); // "Import from File": the day hours of a CSV file
    void UploadToCloudClick();  // "Upload To Cloud": the name list to the upload area
    // The six right-click exports, and the current titles of the grid's columns that each takes.
    void ExportClick(paysheet::SpeedExport which);
    QStringList exportTitles(paysheet::SpeedExport which) const;
    // Enables and connects the file buttons and export items (called once, at construction).
    void connectFileCommands();

    // Lays the leave page out for the state of "Post opening balances".
    void layoutLeavePage();

public slots:
    // Every way of closing ends here: the closing steps run once, then the dialog closes. A record
    // that cannot be numbered keeps the screen open.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTopPanel();
    void buildPages();
    void buildRegisterPages();
    void buildEntryPages();
    void buildLeavePage();
    void buildPayGroupsPage();
    void buildBottomPanel();
    void buildMenus();
    void connectCommands();
    DbGrid *grid(QWidget *page, const char *name, DataSource *source);

    void FormCreate();
    void FormShow();
    bool FormClose();
    void FormDestroy();
    void setTitles();
    void PageControl1Change(int page);
    void attachMaster();

    void payStatus(int change);
    // The account chosen in the list and its text, for the questions.
    int accountPosition() const;
    QString accountText() const;

    int shownPage_ = -1;
    bool closed_ = false;
    bool destroyed_ = false;

public:
    // ===== Filters, keys, pay groups, leave, dismissal, fills and tariff tools =====
    // SpoedFilters.cpp: the filter panel, F3-F7, the pay-groups page, "Numbers and Names".
    paysheet::SpeedFilterBoxes filterBoxes() const; // the five boxes as shown
    void FilterChange();                            // every box click, list change, pay group left
    void FunctionKey(int key);                      // Qt::Key_F3 to Qt::Key_F7
    void StoorClick();
    void ResetPayGroupClick();
    void NumbersAndNamesClick();
    // SpoedLeave.cpp: the leave page, the column fills, multi dismissal.
    void PostLeaveClick();
    void NoPeriodDatesClick();
    void ResetLeavePageClick();
    void FillHoursWorkedClick();
    void FillPieceWorkHoursClick();
    void FillAccountHoursClick(); // the dialog through chooseAccountHours, then the pass
    void MultiDismissalClick();
    // SpoedTariffs.cpp: the tariff tools of the Tariffs menu.
    void AddToTariff1Click();
    void TariffPercentageClick();
    void PostTariffsClick();
    // The passes' questions, messages and progress through the user-interface seam.
    paysheet::SpeedEntryDialogue &dialogue();

private:
    void wireFilters();
    void wireLeave();
    void wireTariffs();
    // The menu item of that object name runs click, and is enabled.
    void wireCommand(const char *name, void (TSpoedForm::*click)());
    std::unique_ptr<paysheet::SpeedEntryDialogue> dialogue_;
    // ===== end of the filters and tools =====
};

// The screen while it exists.
extern TSpoedForm *SpoedForm;

namespace paysheet {

// The opener: the screen with the pay sheet as owner, shown modally, freed.
void showSpeedEntry(QWidget *paySheet);

} // namespace paysheet
