// The speed-entry screen's pages, panels and grids, its creation, showing, closing and
// destruction, and the switching of the employee master for the piece-work page.

#include "paysheet/forms/Spoed.h"

#include "paysheet/forms/Bstate.h"
#include "paysheet/logic/LeaveSetup.h"
#include "paysheet/logic/NameList.h"
#include "paysheet/logic/PayPeriods.h"
#include "paysheet/logic/ScreenSettings.h"
#include "paysheet/logic/SpeedEntry.h"
#include "paysheet/logic/SpeedEntryDismissal.h"
#include "paysheet/logic/SpeedEntryLeave.h"

#include "data/forms/PeriodCalendarDelegate.h"
#include "data/logic/DayCalendar.h"
#include "data/logic/RegisterFields.h"
#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/Filter.h"
#include "platform/db/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QScopeGuard>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

// Builds the speed-entry dialog and runs it from creation to closing. The constructor makes the
// panels, pages and menus, lets FormCreate fill them, and only then wires the filters, leave and
// tariff commands. The grids show Table16, the pay sheet, except the piece-work grid on Table12,
// the employee master, and the day calendar on TableBSUre. The master follows the pay sheet except
// while the piece-work page is shown; PageControl1Change switches it. Closing passes through done
// and FormClose, which may refuse, and FormDestroy stores the hours-per-day factor. This pointer
// names the living form and is null without one.
TSpoedForm *SpoedForm = nullptr;

using platform::ui::GridColumn;
using platform::ui::handleErrors;

namespace {

// Makes the field names of the numbered pay-sheet lines: "Hoev" and 3 give "Hoev3".
QString numbered(const char *stem, int n)
{
    return QString::fromUtf8(stem) + QString::number(n);
}

GridColumn column(const QString &field, const QString &title = {}, int width = 0, bool readOnly = false)
{
    GridColumn c{field, title, width, readOnly};
    return c;
}

// The leading columns that identify the employee, read-only so that a number or name cannot be
// overtyped on an entry page. With withVolgnr the order is Nommer, Volgnr, Naam.
QList<GridColumn> numberAndName(bool withVolgnr = false)
{
    QList<GridColumn> columns{column(QStringLiteral("Nommer"), {}, 52, true)};
    if (withVolgnr)
        columns << column(QStringLiteral("Volgnr"), {}, 48, true);
    columns << column(QStringLiteral("Naam"), {}, 150, true);
    return columns;
}

// The column shows its numbers with that many decimals in the regional format, a blank field
// empty.
GridColumn withDecimals(GridColumn c, int decimals)
{
    // The lambda copies the number of decimals, since the grid calls it long after this function
    // has returned.
    c.display = [decimals](const QVariant &value) {
        // Tested before the conversion, because a null value converts to 0 and would show as
        // "0.00", like a zero that was really entered.
        if (!value.isValid() || value.isNull())
            return QString();
        // The point is exchanged for the regional separator: 7.5 with two decimals becomes "7.50"
        // and then "7,50" where the separator is a comma. The setting is read at every call, not
        // kept from when the column was made.
        return platform::core::formatFixed(value.toDouble(), decimals)
            .replace(QLatin1Char('.'), platform::core::RegionalSettings::current().decimalSeparator);
    };
    return c;
}

// A register column of weeks 1 to 5 shows its hours with decimals ("#0.00" the days, "#0.0"
// the totals); weeks 6 to 8 keep the general format.
GridColumn hoursColumn(const QString &field, int width, int week, int decimals)
{
    GridColumn c = column(field, {}, width);
    return week <= 5 ? withDecimals(c, decimals) : c;
}

// The seven day hours and the four week totals of a register week.
QList<GridColumn> weekColumns(int week)
{
    QList<GridColumn> columns;
    // Days count from 0 here while weeks count from 1, so the first column of week 1 is
    // registerDayField(1, 0).
    for (int day = 0; day < data::RegisterDays; ++day)
        columns << hoursColumn(data::registerDayField(week, day), 38, week, 2);
    for (const data::RegisterTotal total : {data::RegisterTotal::All, data::RegisterTotal::Normal,
                                            data::RegisterTotal::Overtime1, data::RegisterTotal::Overtime2})
        columns << hoursColumn(data::registerTotalField(week, total), 46, week, 1);
    return columns;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, bool wrap = false)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromUtf8(name));
    l->setWordWrap(wrap);
    return l;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromUtf8(name));
    return b;
}

// The menu owns the action. The object name is the key by which wireCommand finds the item, so
// renaming one here disconnects its command without a message.
QAction *item(QMenu *menu, const char *name, const QString &text)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(QString::fromUtf8(name));
    return a;
}

} // namespace

TSpoedForm::TSpoedForm(QWidget *parent) : QDialog(parent)
{
    // Set before anything is built, so that code called during the construction can already reach
    // the form through the pointer.
    SpoedForm = this;
    setObjectName(QStringLiteral("SpoedForm"));
    platform::ui::setCaption(*this, QStringLiteral("Spoed Inskrywings"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    QFont compact(QStringLiteral("Liberation Sans"));
    compact.setPixelSize(12);
    setFont(compact);

    // Formdata is used without a test, here and in most handlers: the data module must exist
    // before the form is created.
    TFormdata &dm = *Formdata;
    // The three sources come before the build steps, which hand them to their grids. The form is
    // their parent and deletes them.
    DataSource16 = new DataSource(&dm.Table16, this);
    DataSource16->setObjectName(QStringLiteral("DataSource16"));
    DataSource12 = new DataSource(&dm.Table12, this);
    DataSource12->setObjectName(QStringLiteral("DataSource12"));
    BSUreSource = new DataSource(&dm.TableBSUre, this);
    BSUreSource->setObjectName(QStringLiteral("BSUreSource"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    // The build order matters. Each panel must exist before it goes into the layout, buildMenus
    // attaches menus to grids that buildPages makes, and connectCommands needs the buttons of the
    // top and bottom panels.
    buildTopPanel();
    layout->addWidget(TopPanel);
    buildPages();
    layout->addWidget(PageTabs);
    layout->addWidget(PageControl1, 1);
    buildBottomPanel();
    layout->addWidget(BottomPanel);
    buildMenus();
    connectCommands();
    connectFileCommands();

    // An error in here is caught, so the wiring below still runs and the form opens with whatever
    // was filled before the failure.
    handleErrors([this] { FormCreate(); });
    // After the creation, so that filling the lists does not rebuild the filter.
    wireFilters();
    wireLeave();
    wireTariffs();
    // An optional hook that may be unset. It comes last, when the menus, grids and connections it
    // can work on are in place.
    if (attendanceCommands)
        handleErrors([this] { attendanceCommands(*this); });
}

// FormDestroy reads DeeltalEdit, which still exists here because Qt deletes the child widgets
// after this body. The pointer is cleared only if it still names this form, so a form created
// later keeps its own entry.
TSpoedForm::~TSpoedForm()
{
    FormDestroy();
    if (SpoedForm == this)
        SpoedForm = nullptr;
}

// The custom policy makes a right click arrive as the signal customContextMenuRequested, to which
// buildMenus connects the grid's menu. The page owns the grid.
TSpoedForm::DbGrid *TSpoedForm::grid(QWidget *page, const char *name, DataSource *source)
{
    auto *g = new DbGrid(page);
    g->setObjectName(QString::fromUtf8(name));
    g->setDataSource(source);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    return g;
}

void TSpoedForm::buildTopPanel()
{
    TopPanel = new QFrame(this);
    TopPanel->setObjectName(QStringLiteral("TopPanel"));
    auto *row = new QHBoxLayout(TopPanel);
    row->setContentsMargins(0, 0, 0, 0);

    auto *status = new QVBoxLayout;
    RightClickNote =
        label(TopPanel, "RightClickNote", QStringLiteral("See right click menu on each grid"), true);
    // Starts from the label's own font and changes the weight alone, so the compact size set in
    // the constructor is kept.
    QFont bold = RightClickNote->font();
    bold.setBold(true);
    RightClickNote->setFont(bold);
    RightClickNote->setFixedWidth(150);
    BetaalButton = button(TopPanel, "BetaalButton", QStringLiteral("'Betaal'"));
    BetaalNieButton = button(TopPanel, "BetaalNieButton", QStringLiteral("'Betaal nie'"));
    OmgekeerdButton = button(TopPanel, "OmgekeerdButton", QStringLiteral("Omgekeerd"));
    status->addWidget(RightClickNote);
    for (QPushButton *b : {BetaalButton, BetaalNieButton, OmgekeerdButton})
        status->addWidget(b);
    status->addStretch();
    row->addLayout(status);

    FilterPanel = new QGroupBox(QStringLiteral("Filters"), TopPanel);
    FilterPanel->setObjectName(QStringLiteral("FilterPanel"));
    FilterPanel->setToolTip(QStringLiteral("Verwerkings by spoedinskrywings sal net gedoen word vir persone "
                                           "volgens filters hierbo geselekteer"));
    auto *filters = new QGridLayout(FilterPanel);
    const auto check = [this](const char *name, const char *text) {
        auto *c = new QCheckBox(QString::fromUtf8(text), FilterPanel);
        c->setObjectName(QString::fromUtf8(name));
        return c;
    };
    const auto list = [this](const char *name) {
        auto *b = new QComboBox(FilterPanel);
        b->setObjectName(QString::fromUtf8(name));
        b->setMinimumWidth(120);
        return b;
    };
    WorkgroupCheck = check("WorkgroupCheck", "Workgroup");
    WorkgroupBox = list("WorkgroupBox");
    PayGroupCheck = check("PayGroupCheck", "Pay group");
    PayGroupEdit = new QLineEdit(FilterPanel);
    PayGroupEdit->setObjectName(QStringLiteral("PayGroupEdit"));
    GenderCheck = check("GenderCheck", "Gender");
    GenderBox = list("GenderBox");
    // Adding to an empty Qt combo box selects the first item, so this list starts on "Manlik" and
    // BetaalBox on "Betaal". The workgroup and job-title lists are put back to no selection in
    // FormCreate.
    GenderBox->addItems({QStringLiteral("Manlik"), QStringLiteral("Vroulik")});
    PosnaamCheck = check("PosnaamCheck", "Posnaam");
    PosnaamBox = list("PosnaamBox");
    BetaalCheck = check("BetaalCheck", "Betaal");
    BetaalBox = list("BetaalBox");
    BetaalBox->addItems({QStringLiteral("Betaal"), QStringLiteral("Betaal nie")});
    filters->addWidget(WorkgroupCheck, 0, 0);
    filters->addWidget(WorkgroupBox, 0, 1);
    filters->addWidget(PayGroupCheck, 1, 0);
    filters->addWidget(PayGroupEdit, 1, 1);
    filters->addWidget(GenderCheck, 2, 0);
    filters->addWidget(GenderBox, 2, 1);
    filters->addWidget(PosnaamCheck, 0, 2);
    filters->addWidget(PosnaamBox, 0, 3);
    filters->addWidget(BetaalCheck, 1, 2);
    filters->addWidget(BetaalBox, 1, 3);
    row->addWidget(FilterPanel);

    AccountPanel = new QGroupBox(TopPanel);
    AccountPanel->setObjectName(QStringLiteral("AccountPanel"));
    auto *account = new QGridLayout(AccountPanel);
    AccountLabel = label(AccountPanel, "AccountLabel", QStringLiteral("Select desired account"));
    AccountList = new QComboBox(AccountPanel);
    AccountList->setObjectName(QStringLiteral("AccountList"));
    AccountList->setMinimumWidth(150);
    FilteredNote =
        label(AccountPanel, "FilteredNote", QStringLiteral("Only filtered persons will be processed"));
    CarryBalancesButton =
        button(AccountPanel, "CarryBalancesButton", QStringLiteral("Carry balances to paysheet"));
    AmountForAllButton = button(AccountPanel, "AmountForAllButton", QStringLiteral("Amount for all"));
    TariffForAllButton = button(AccountPanel, "TariffForAllButton", QStringLiteral("Tariff for all"));
    for (QPushButton *b : {AmountForAllButton, TariffForAllButton})
        b->setToolTip(QStringLiteral("Slegs vir geselekteerde persone"));
    account->addWidget(AccountLabel, 0, 0);
    account->addWidget(AccountList, 0, 1);
    account->addWidget(FilteredNote, 1, 0, 1, 2);
    account->addWidget(CarryBalancesButton, 2, 0, 1, 2);
    account->addWidget(AmountForAllButton, 3, 0);
    account->addWidget(TariffForAllButton, 3, 1);
    row->addWidget(AccountPanel);

    auto *transfer = new QVBoxLayout;
    ProgressBar1 = new platform::ui::ProgressBar(TopPanel);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMaximumHeight(16);
    ProgressBar1->setValue(0);
    // Hidden but for a long command's run; its place kept, so the buttons below stay put.
    QSizePolicy keepPlace = ProgressBar1->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    ProgressBar1->setSizePolicy(keepPlace);
    ProgressBar1->hide();
    ImportFromCloudButton = button(TopPanel, "ImportFromCloudButton", QStringLiteral("Import from Cloud"));
    ImportFromFileButton = button(TopPanel, "ImportFromFileButton", QStringLiteral("Import from File"));
    UploadToCloudButton = button(TopPanel, "UploadToCloudButton", QStringLiteral("Upload To Cloud"));
    transfer->addWidget(ProgressBar1);
    for (QPushButton *b : {ImportFromCloudButton, ImportFromFileButton, UploadToCloudButton})
        transfer->addWidget(b);
    transfer->addStretch();
    row->addLayout(transfer);
    row->addStretch();

    // These two are in no layout. Without the hide calls they would lie in the panel's top left
    // corner, over the other controls.
    F3Button = button(TopPanel, "F3Button", QStringLiteral("F3 = Numeries"));
    F4Button = button(TopPanel, "F4Button", QStringLiteral("F4  = Alfabeties"));
    F3Button->hide();
    F4Button->hide();
}

// The tab widget holds the pages, but its own tab bar is hidden. Two rows of checkable buttons
// take its place, and the two signal connections below keep the pressed button and the shown page
// together in both directions.
void TSpoedForm::buildPages()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setUsesScrollButtons(true);
    PageControl1->setElideMode(Qt::ElideNone);
    // Captions, names, Sheets and button ids share one index, the page number. A new page needs
    // its entry at the same position in both arrays and in the Page values.
    static const char *const captions[PageCount] = {"Register week 1 and 2",
                                                    "Register week 3 and 4",
                                                    "Register week 5 and setup",
                                                    "Register week 6 and 7",
                                                    "Register week 8",
                                                    "PieceWork Hours",
                                                    "Quantities",
                                                    "Tariffs",
                                                    "Earnings",
                                                    "Deductions",
                                                    "Summary",
                                                    "Leave",
                                                    "Pay groups and multi dismissal"};
    static const char *const names[PageCount] = {
        "RegisterSheet1", "RegisterSheet2",  "RegisterSheet3", "RegisterSheet4", "RegisterSheet5",
        "PieceWorkSheet", "QuantitiesSheet", "TariffsSheet",   "EarningsSheet",  "DeductionsSheet",
        "SummarySheet",   "LeaveSheet",      "PayGroupsSheet"};
    PageControl1->tabBar()->hide();
    PageTabs = new QWidget(this);
    PageTabs->setObjectName(QStringLiteral("PageTabs"));
    auto *rows = new QVBoxLayout(PageTabs);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    std::array<QHBoxLayout *, 2> row{new QHBoxLayout, new QHBoxLayout};
    PageButtons = new QButtonGroup(this);
    // Exclusive, so pressing one page button releases the one pressed before, as with tabs.
    PageButtons->setExclusive(true);
    for (int p = 0; p < PageCount; ++p) {
        auto *sheet = new QWidget(PageControl1);
        sheet->setObjectName(QString::fromUtf8(names[p]));
        Sheets[size_t(p)] = sheet;
        PageControl1->addTab(sheet, QString::fromUtf8(captions[p]));
        auto *tab = new QPushButton(QString::fromUtf8(captions[p]), PageTabs);
        tab->setObjectName(QStringLiteral("PageButton%1").arg(p));
        tab->setCheckable(true);
        // A click leaves the keyboard focus where it was. The page buttons are not among
        // KeyFilter's controls, so with the focus on one of them F3 to F7 would do nothing.
        tab->setFocusPolicy(Qt::NoFocus);
        PageButtons->addButton(tab, p);
        // The upper row ends with the piece-work page: pages 0 to 5 go there, six buttons, and
        // pages 6 to 12 into the lower row, seven buttons.
        row[p < PieceWorkHours + 1 ? 0 : 1]->addWidget(tab);
    }
    for (QHBoxLayout *r : row) {
        r->setSpacing(2);
        r->addStretch();
        rows->addLayout(r);
    }
    // Page 0 became current when the first tab was added, before currentChanged was connected, so
    // its button is pressed by hand.
    PageButtons->button(0)->setChecked(true);
    // The signal idClicked comes from a user's click and not from setChecked, so the connection
    // below, which presses the button of the new page, does not call back into this one.
    connect(PageButtons, &QButtonGroup::idClicked, PageControl1, &QTabWidget::setCurrentIndex);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        // Qt reports page -1 when the last tab goes, and no button has that id.
        if (QAbstractButton *tab = PageButtons->button(page))
            tab->setChecked(true);
    });
    // The four page builders place their widgets on Sheets, so they run after the loop that fills
    // it.
    buildRegisterPages();
    buildEntryPages();
    buildLeavePage();
    buildPayGroupsPage();
}

void TSpoedForm::buildRegisterPages()
{
    // Position p stands for page p as well as for RegisterGrids[p]: position 3, for example, is
    // the fourth page and holds weeks 6 and 7.
    static const std::array<QList<int>, 5> weeks{QList<int>{1, 2}, {3, 4}, {5}, {6, 7}, {8}};
    static const char *const gridNames[5] = {"RegisterGrid1", "RegisterGrid2", "RegisterGrid3",
                                             "RegisterGrid4", "RegisterGrid5"};
    for (size_t p = 0; p < weeks.size(); ++p) {
        QWidget *sheet = Sheets[p];
        DbGrid *g = grid(sheet, gridNames[p], DataSource16);
        // The first grid ends up with 24 columns, the number and the name and then eleven for each
        // of its two weeks; a grid with a single week has 13.
        QList<GridColumn> columns = numberAndName();
        for (int week : weeks[p])
            columns << weekColumns(week);
        g->setColumns(columns);
        g->setToolTip(QStringLiteral("SEE RIGHT CLICK MENU"));
        RegisterGrids[p] = g;
    }

    // Weeks 1 and 2, with the legend.
    {
        auto *page = new QVBoxLayout(Sheets[RegisterWeek1And2]);
        page->addWidget(RegisterGrids[0], 1);
        page->addWidget(
            label(Sheets[RegisterWeek1And2], "RegisterLegend",
                  QStringLiteral("1 = Week 1   2 = Week 2       W1TOT = Week 1 total hrs      W1N = "
                                 "Week 1 normal hrs     W1O1 = Week 1 overtime rate 1     W1O2 = Week "
                                 "1 overtime rate 2"),
                  true));
    }
    for (int p : {int(RegisterWeek3And4), int(RegisterWeek6And7), int(RegisterWeek8)}) {
        auto *page = new QVBoxLayout(Sheets[size_t(p)]);
        // Picks the grid that belongs to the page: weeks 3 and 4 take grid 1, weeks 6 and 7 grid 3
        // and week 8 grid 4. Grids 0 and 2 are placed apart, because their pages carry a legend
        // and the calendar.
        page->addWidget(RegisterGrids[size_t(p == RegisterWeek3And4 ? 1 : p == RegisterWeek6And7 ? 3 : 4)]);
    }

    // Week 5, and the day calendar with the factor and its notes.
    QWidget *setup = Sheets[RegisterWeek5AndSetup];
    auto *page = new QHBoxLayout(setup);
    page->addWidget(RegisterGrids[2], 1);
    auto *right = new QVBoxLayout;
    // The calendar stays without rows until FormShow opens TableBSUre and fills it.
    DBGrid5 = grid(setup, "DBGrid5", BSUreSource);
    // Nhrs is the one column open to typing. The holiday mark is changed through the calendar's
    // right-click menu.
    DBGrid5->setColumns({column(QStringLiteral("Day"), {}, 44, true),
                         column(QStringLiteral("Date"), {}, 86, true), column(QStringLiteral("Nhrs"), {}, 54),
                         column(QStringLiteral("Holiday"), {}, 60, true)});
    // The delegate asks the form about each row it draws. DBGrid5 is given as its parent because
    // setItemDelegate does not take ownership.
    DBGrid5->setItemDelegate(
        new data::PeriodCalendarDelegate([this](int row) { return DBGrid5DrawColumnCell(row); }, DBGrid5));
    DBGrid5->setFixedWidth(290);
    auto *factor = new QHBoxLayout;
    factor->addWidget(label(setup, "DeeltalLabel", QStringLiteral("Hours per day : conversion factor")));
    DeeltalEdit = new QLineEdit(setup);
    DeeltalEdit->setObjectName(QStringLiteral("DeeltalEdit"));
    DeeltalEdit->setFixedWidth(60);
    factor->addWidget(DeeltalEdit);
    factor->addStretch();
    right->addLayout(factor);
    right->addWidget(label(setup, "CalendarNote1",
                           QStringLiteral("Use right click menu to change holiday status below"), true));
    auto *calendar = new QHBoxLayout;
    calendar->addWidget(DBGrid5);
    auto *notes = new QVBoxLayout;
    // Starts at 2 because CalendarNote1 is already the note above the calendar; the four texts
    // become CalendarNote2 to CalendarNote5.
    int n = 2;
    for (const char *text : {"Complete normal working hours per day, e.a. 9 from Mon to Fri",
                             "If all hours worked on a Saturday are overtime, then Nhrs for Saturday = 0",
                             "If you normally work 5 hrs on a Saturday then Nhrs = 5",
                             "Normal hours (Nhrs) for a day marked as a holiday must be kept unchanged"}) {
        // Kept in a variable so that the characters behind constData are still there while label
        // reads them.
        const QByteArray name = "CalendarNote" + QByteArray::number(n++);
        notes->addWidget(label(setup, name.constData(), QString::fromUtf8(text), true));
    }
    notes->addStretch();
    calendar->addLayout(notes, 1);
    right->addLayout(calendar, 1);
    page->addLayout(right, 1);
}

void TSpoedForm::buildEntryPages()
{
    // Piece work: the employee master.
    {
        QWidget *sheet = Sheets[PieceWorkHours];
        PieceWorkGrid = grid(sheet, "PieceWorkGrid", DataSource12);
        // Title and field differ: what is typed under "PieceWHrs" goes into the field Verlofbegin
        // of the employee master. Code that looks for this column must use the field name.
        PieceWorkGrid->setColumns(
            {column(QStringLiteral("Nommer"), {}, 52, true),
             column(QStringLiteral("Van & voorletters"), QStringLiteral("Naam"), 200, true),
             column(QStringLiteral("Verlofbegin"), QStringLiteral("PieceWHrs"), 80)});
        auto *page = new QVBoxLayout(sheet);
        page->addWidget(PieceWorkGrid);
    }
    // Both ends count, so lines("Hoev", 1, 10) gives ten columns, Hoev1 to Hoev10.
    const auto lines = [](const char *stem, int from, int to) {
        QList<GridColumn> columns;
        for (int line = from; line <= to; ++line)
            columns << column(numbered(stem, line), {}, 84);
        return columns;
    };
    // Gives the page its layout and hands it back, so that the caller can put something below the
    // grid, as the deductions page does with its note.
    const auto onPage = [this](Page p, DbGrid *g) {
        auto *page = new QVBoxLayout(Sheets[p]);
        page->addWidget(g, 1);
        return page;
    };

    QuantitiesGrid = grid(Sheets[Quantities], "QuantitiesGrid", DataSource16);
    // The quantities and the hours worked as the pay sheet shows them ("#0.00"): a posted
    // quantity is stored unrounded.
    QList<GridColumn> quantities = lines("Hoev", 1, 10);
    for (GridColumn &c : quantities)
        c = withDecimals(c, 2);
    // LeaveHrs and UreOpgehoop are added without withDecimals and keep the general number format,
    // unlike the quantities and UreGewerk beside them.
    QuantitiesGrid->setColumns(
        numberAndName() + quantities +
        QList<GridColumn>{withDecimals(column(QStringLiteral("UreGewerk"), QStringLiteral("ETI Hrs"), 60), 2),
                          column(QStringLiteral("LeaveHrs"), {}, 60),
                          column(QStringLiteral("UreOpgehoop"), QStringLiteral("Hrs accum."), 70)});
    onPage(Quantities, QuantitiesGrid);

    TariffsGrid = grid(Sheets[Tariffs], "TariffsGrid", DataSource16);
    TariffsGrid->setColumns(numberAndName(true) + lines("Tarief", 1, 10) +
                            QList<GridColumn>{column(QStringLiteral("Betaal"), {}, 70)});
    onPage(Tariffs, TariffsGrid);

    EarningsGrid = grid(Sheets[Earnings], "EarningsGrid", DataSource16);
    EarningsGrid->setColumns(
        numberAndName() + lines("Bedr", 1, 10) +
        QList<GridColumn>{column(QStringLiteral("TotVerd"), QStringLiteral("Gross"), 76),
                          column(QStringLiteral("Kontver"), QStringLiteral("Cash portion"), 80)});
    onPage(Earnings, EarningsGrid);

    DeductionsGrid = grid(Sheets[Deductions], "DeductionsGrid", DataSource16);
    // The field names are close: Bedr1 to Bedr10 are the earnings, Bedrag1 to Bedrag10 the
    // deductions. A mix-up still gives a working grid, but with the wrong amounts.
    DeductionsGrid->setColumns(
        numberAndName() + lines("Bedrag", 1, 10) +
        QList<GridColumn>{column(QStringLiteral("TotAft"), QStringLiteral("Total deduct."), 80)});
    QVBoxLayout *deductions = onPage(Deductions, DeductionsGrid);
    DeductionsNote =
        label(Sheets[Deductions], "DeductionsNote",
              QStringLiteral("Tax and UIF will only be calculated during the Process  (Verwerk) option"));
    QFont bold = DeductionsNote->font();
    bold.setBold(true);
    DeductionsNote->setFont(bold);
    deductions->addWidget(DeductionsNote);

    SummaryGrid = grid(Sheets[Summary], "SummaryGrid", DataSource16);
    // A selection of the lines: earnings 1 to 3 and deductions 3 to 5. The loops in setTitles use
    // the same ranges and must change along with these.
    SummaryGrid->setColumns(
        numberAndName(true) +
        QList<GridColumn>{column(QStringLiteral("Tarief1"), QStringLiteral("Tariff"), 70),
                          column(QStringLiteral("Hoev1"), QStringLiteral("Qty"), 60)} +
        lines("Bedr", 1, 3) + lines("Bedrag", 3, 5) +
        QList<GridColumn>{column(QStringLiteral("TotVerd"), QStringLiteral("Gross"), 76),
                          column(QStringLiteral("TotAft"), QStringLiteral("Deductions"), 76),
                          column(QStringLiteral("NKleing"), QStringLiteral("Nett"), 76)});
    onPage(Summary, SummaryGrid);
}

void TSpoedForm::buildLeavePage()
{
    QWidget *sheet = Sheets[Leave];
    LeaveGrid = grid(sheet, "LeaveGrid", DataSource16);
    // The full set of columns for both uses of the page. layoutLeavePage hides those not wanted
    // and gives Verlofink its width and title, so the 64 here is a starting value for that column.
    LeaveGrid->setColumns({column(QStringLiteral("Nommer"), QStringLiteral("Number"), 52, true),
                           column(QStringLiteral("Naam"), QStringLiteral("Name"), 150, true),
                           column(QStringLiteral("Afwesig"), QStringLiteral("AWOL"), 50),
                           column(QStringLiteral("BV"), QStringLiteral("PL"), 50),
                           column(QStringLiteral("OV"), QStringLiteral("UL"), 50),
                           column(QStringLiteral("SV"), QStringLiteral("SL"), 50),
                           column(QStringLiteral("MV"), QStringLiteral("CL"), 50),
                           column(QStringLiteral("Opmerking"), QStringLiteral("Remarks"), 200),
                           column(QStringLiteral("Verlofink"), QStringLiteral("Inc"), 64),
                           column(QStringLiteral("Verlofbal"), QStringLiteral("Balance"), 64, true)});
    auto *page = new QHBoxLayout(sheet);
    auto *left = new QVBoxLayout;
    left->addWidget(LeaveGrid, 1);
    left->addWidget(
        label(sheet, "LeaveLegend",
              QStringLiteral("AWOL = absent without leave   PL = paid leave    UL = unpaid leave    SL = "
                             "sick leave    CL = compas. leave"),
              true));
    page->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    QLabel *remember =
        label(sheet, "LeaveNote", QStringLiteral("Remember to use right click menu on each grid"), true);
    QFont bold = remember->font();
    bold.setBold(true);
    remember->setFont(bold);
    right->addWidget(remember);
    LeaveNavigator = new platform::ui::DbNavigator(sheet);
    LeaveNavigator->setObjectName(QStringLiteral("LeaveNavigator"));
    LeaveNavigator->setDataSource(DataSource16);
    // No insert or delete button is among these: the navigator moves between the pay-sheet records
    // and posts or cancels a change.
    LeaveNavigator->setVisibleButtons({platform::ui::NavButton::First, platform::ui::NavButton::Prior,
                                       platform::ui::NavButton::Next, platform::ui::NavButton::Last,
                                       platform::ui::NavButton::Post, platform::ui::NavButton::Cancel});
    right->addWidget(LeaveNavigator);
    PostLeaveButton = button(sheet, "PostLeaveButton", QStringLiteral("Post to Leave File"));
    right->addWidget(PostLeaveButton);
    OpeningBalancesCheck = new QCheckBox(QStringLiteral("Post opening balances"), sheet);
    OpeningBalancesCheck->setObjectName(QStringLiteral("OpeningBalancesCheck"));
    right->addWidget(OpeningBalancesCheck);
    NoPeriodDatesCheck = new QCheckBox(QStringLiteral("Don't use pay period Dates"), sheet);
    NoPeriodDatesCheck->setObjectName(QStringLiteral("NoPeriodDatesCheck"));
    right->addWidget(NoPeriodDatesCheck);
    auto *dates = new QGridLayout;
    LeaveBeginLabel = label(sheet, "LeaveBeginLabel", QStringLiteral("Begin"));
    LeaveEndLabel = label(sheet, "LeaveEndLabel", QStringLiteral("End"));
    LeaveBeginDate = new platform::ui::DateEdit(sheet);
    LeaveBeginDate->setObjectName(QStringLiteral("LeaveBeginDate"));
    LeaveEndDate = new platform::ui::DateEdit(sheet);
    LeaveEndDate->setObjectName(QStringLiteral("LeaveEndDate"));
    dates->addWidget(LeaveBeginLabel, 0, 0);
    dates->addWidget(LeaveBeginDate, 0, 1);
    dates->addWidget(LeaveEndLabel, 1, 0);
    dates->addWidget(LeaveEndDate, 1, 1);
    right->addLayout(dates);
    // Hidden to agree with the unticked "Don't use pay period Dates"; NoPeriodDatesClick shows
    // them when it is ticked.
    for (QWidget *w :
         std::initializer_list<QWidget *>{LeaveBeginLabel, LeaveEndLabel, LeaveBeginDate, LeaveEndDate})
        w->hide();
    right->addStretch();
    // A layout cannot be given a fixed width in Qt, so the right column is wrapped in a widget
    // that can.
    auto *rightPanel = new QWidget(sheet);
    rightPanel->setObjectName(QStringLiteral("LeaveCommandPanel"));
    rightPanel->setLayout(right);
    rightPanel->setFixedWidth(230);
    page->addWidget(rightPanel);
}

void TSpoedForm::buildPayGroupsPage()
{
    QWidget *sheet = Sheets[PayGroups];
    PayGroupsGrid = grid(sheet, "PayGroupsGrid", DataSource16);
    PayGroupsGrid->setColumns(numberAndName(true) +
                              QList<GridColumn>{column(QStringLiteral("Werkspan"), {}, 100, true),
                                                column(QStringLiteral("Posnaam"), {}, 100),
                                                column(QStringLiteral("BetaalGrp"), {}, 64)});
    // Several rows can be marked at once; MultiDismissalClick reads the employee numbers from
    // these marks.
    PayGroupsGrid->setMultiSelect(true);
    auto *page = new QHBoxLayout(sheet);
    page->addWidget(PayGroupsGrid, 1);

    auto *groups = new QVBoxLayout;
    PayGroupNotes = new QPlainTextEdit(sheet);
    PayGroupNotes->setObjectName(QStringLiteral("PayGroupNotes"));
    PayGroupNotes->setFixedWidth(200);
    groups->addWidget(PayGroupNotes, 1);
    StoorButton = button(sheet, "StoorButton", QStringLiteral("Stoor"));
    ResetPayGroupButton = button(sheet, "ResetPayGroupButton", QStringLiteral("Reset 'n Betaalgroep"));
    groups->addWidget(StoorButton);
    groups->addWidget(ResetPayGroupButton);
    page->addLayout(groups);

    DismissalPanel = new QFrame(sheet);
    DismissalPanel->setObjectName(QStringLiteral("DismissalPanel"));
    DismissalPanel->setFrameShape(QFrame::StyledPanel);
    DismissalPanel->setFixedWidth(250);
    auto *dismissal = new QVBoxLayout(DismissalPanel);
    dismissal->addWidget(
        label(DismissalPanel, "DismissalNote",
              QStringLiteral("Merk eers vooraf die name hierlangaan deur CONTROL SLEUTEL in te hou "
                             "terwyl op die name gekliek word wat verwyder moet word."),
              true));
    dismissal->addWidget(label(DismissalPanel, "ServiceStatusLabel",
                               QStringLiteral("Nuwe diensstatus vir elektroniese WVF deklarasie"), true));
    ServiceStatusBox = new QComboBox(DismissalPanel);
    ServiceStatusBox->setObjectName(QStringLiteral("ServiceStatusBox"));
    ServiceStatusBox->addItems(paysheet::dismissalStatuses());
    // Takes back the first item, which Qt selected when the list was filled. Until the user picks
    // a status, the dismissal gets an empty text instead of one nobody chose.
    ServiceStatusBox->setCurrentIndex(-1);
    dismissal->addWidget(ServiceStatusBox);
    dismissal->addWidget(label(DismissalPanel, "DismissalDateLabel", QStringLiteral("Ontslag datum")));
    DismissalDate = new platform::ui::DateEdit(DismissalPanel);
    DismissalDate->setObjectName(QStringLiteral("DismissalDate"));
    dismissal->addWidget(DismissalDate);
    dismissal->addWidget(
        label(DismissalPanel, "EquityReasonLabel", QStringLiteral("Equity dismissal reason")));
    EquityReasonBox = new QComboBox(DismissalPanel);
    EquityReasonBox->setObjectName(QStringLiteral("EquityReasonBox"));
    EquityReasonBox->addItems(paysheet::equityReasons());
    // Left without a choice for the same reason as the service status above.
    EquityReasonBox->setCurrentIndex(-1);
    dismissal->addWidget(EquityReasonBox);
    MultiDismissalButton = button(DismissalPanel, "MultiDismissalButton", QStringLiteral("Multi ontslag"));
    dismissal->addWidget(MultiDismissalButton);
    dismissal->addStretch();
    page->addWidget(DismissalPanel);
}

void TSpoedForm::buildBottomPanel()
{
    // Placed by hand: the exit button keeps to the right edge as the panel is resized.
    BottomPanel = new QFrame(this);
    BottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    BottomPanel->setFixedHeight(32);
    KeyLegend =
        label(BottomPanel, "KeyLegend",
              QStringLiteral("F3 = Numeries     F4 = Alfabeties    F5 = Vorige bladsy       F6 = Volgende "
                             "bladsy       F7 = Soek volgens no "));
    KeyLegend->move(6, 8);
    KeyLegend->adjustSize();
    UitgangButton = button(BottomPanel, "UitgangButton", QStringLiteral("&Uitgang"));
    // The 0 is a placeholder; the first resize of the panel moves the button to the right. Its 26
    // pixels from 3 downwards end at 29, inside the panel's height of 32.
    UitgangButton->setGeometry(0, 3, 80, 26);
    // The resize event goes to the panel and not to the form, so the form has to listen in on it.
    BottomPanel->installEventFilter(this);
}

// Places the button 85 pixels from the panel's right edge: at a width of 1000 it starts at 915
// and, being 80 wide, ends at 995, which leaves a margin of 5. The event is then passed on, so the
// panel still handles its own resize.
bool TSpoedForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == BottomPanel && event->type() == QEvent::Resize)
        UitgangButton->move(BottomPanel->width() - 85, UitgangButton->y());
    return QDialog::eventFilter(watched, event);
}

void TSpoedForm::buildMenus()
{
    const auto menu = [this](const char *name) {
        auto *m = new QMenu(this);
        m->setObjectName(QString::fromUtf8(name));
        return m;
    };
    // Commands that other parts of the screen's work bring: there, disabled until they come.
    const auto later = [](QMenu *m, const char *name, const QString &text) {
        // The item waits under its object name. wireCommand looks that name up, connects the
        // command and enables the item.
        QAction *a = item(m, name, text);
        a->setEnabled(false);
        return a;
    };
    // The stem keeps the object names apart, as several menus carry the same pair: "Tariffs" gives
    // TariffsFirst and TariffsLast. The temporary QByteArray lives to the end of the full
    // statement, so constData is valid for the call.
    const auto firstLast = [this](QMenu *m, const char *stem) {
        connect(item(m, (QByteArray(stem) + "First").constData(), QStringLiteral("First record")),
                &QAction::triggered, this, [this] { FirstRecordClick(); });
        connect(item(m, (QByteArray(stem) + "Last").constData(), QStringLiteral("Last record")),
                &QAction::triggered, this, [this] { LastRecordClick(); });
    };

    // The register pages' menu; its commands are the attendance handlers'.
    RegisterMenu = menu("RegisterMenu");
    later(RegisterMenu, "Resetregister1", QStringLiteral("Reset register"));
    later(RegisterMenu, "Speedentries1", QStringLiteral("Speed entries"));
    later(RegisterMenu, "Calctotals1", QStringLiteral("Calc totals"));
    later(RegisterMenu, "Posttopaysheet1", QStringLiteral("Post to paysheet"));
    QMenu *registerExport = RegisterMenu->addMenu(QStringLiteral("Export to Excel"));
    registerExport->setObjectName(QStringLiteral("RegisterExport"));
    // It sits in a submenu, but wireCommand still finds it, since findChild searches through all
    // levels below the form.
    later(registerExport, "NumbersandNames1", QStringLiteral("Numbers and Names"));

    CalendarMenu = menu("CalendarMenu");
    connect(item(CalendarMenu, "Changetoanormalworkday1", QStringLiteral("Change to a normal work day")),
            &QAction::triggered, this, [this] { NormalWorkDayClick(); });
    connect(item(CalendarMenu, "Changetoaholiday1", QStringLiteral("Change to a holiday")),
            &QAction::triggered, this, [this] { HolidayClick(); });

    PieceWorkMenu = menu("PieceWorkMenu");
    later(PieceWorkMenu, "FillPieceWHrswithanumber1", QStringLiteral("Fill PieceWHrs with a number"));

    QuantitiesMenu = menu("QuantitiesMenu");
    firstLast(QuantitiesMenu, "Quantities");
    QMenu *eti = QuantitiesMenu->addMenu(QStringLiteral("ETI Hrs - column"));
    eti->setObjectName(QStringLiteral("ETIHrscolumn1"));
    later(eti, "Fillcolumnwithspecificaccounthours1",
          QStringLiteral("Fill column with specific account hours"));
    later(eti, "Fillcolumnwithanumber1", QStringLiteral("Fill column with a number"));
    later(QuantitiesMenu, "ExportpaysheetqtystoExcel1", QStringLiteral("Export paysheet qty's to Excel"));

    TariffsMenu = menu("TariffsMenu");
    later(TariffsMenu, "Increasetariff1addanamount1", QStringLiteral("Increase tariff1 - add an amount"));
    later(TariffsMenu, "increasetariff1percentagewise1",
          QStringLiteral("increase tariff1 - percentage wise"));
    later(TariffsMenu, "Postnewtariffs1",
          QStringLiteral("Post new tariffs to personnel file and update overtime rates"));
    firstLast(TariffsMenu, "Tariffs");
    connect(item(TariffsMenu, "ChangeBetaalstatus1", QStringLiteral("Change \"Betaal\" status")),
            &QAction::triggered, this, [this] { ChangeBetaalStatusClick(); });
    later(TariffsMenu, "ExporttariffstoExcel1", QStringLiteral("Export tariffs to Excel"));

    EarningsMenu = menu("EarningsMenu");
    later(EarningsMenu, "ExportearningstoExcel1", QStringLiteral("Export earnings to Excel"));
    firstLast(EarningsMenu, "Earnings");

    DeductionsMenu = menu("DeductionsMenu");
    later(DeductionsMenu, "ExportdeductionstoExcel1", QStringLiteral("Export deductions to Excel"));
    firstLast(DeductionsMenu, "Deductions");

    SummaryMenu = menu("SummaryMenu");
    later(SummaryMenu, "ExportsummarytoExcel1", QStringLiteral("Export summary to Excel"));
    firstLast(SummaryMenu, "Summary");

    LeaveMenu = menu("LeaveMenu");
    later(LeaveMenu, "Resetpage1", QStringLiteral("Reset page"));
    item(LeaveMenu, "Determineabsence1", QStringLiteral("Determine absence"))->setEnabled(false);
    item(LeaveMenu, "Determineleaveincrement1",
         QStringLiteral("Determine leave increment - 1hr for every 17 hrs"))
        ->setEnabled(false); // shown disabled; nothing enables them
    later(LeaveMenu, "ExporttoExcel1", QStringLiteral("Export to Excel"));

    // Each grid opens its menu where it is clicked; the pay-groups grid has none.
    const auto popup = [this](DbGrid *g, QMenu *m) {
        // For a scroll area such as a grid Qt gives the click position relative to the viewport,
        // not the frame and headers, so the viewport does the conversion to screen coordinates.
        connect(g, &QWidget::customContextMenuRequested, this,
                [g, m](const QPoint &at) { m->popup(g->viewport()->mapToGlobal(at)); });
    };
    for (DbGrid *g : RegisterGrids)
        popup(g, RegisterMenu);
    popup(DBGrid5, CalendarMenu);
    popup(PieceWorkGrid, PieceWorkMenu);
    popup(QuantitiesGrid, QuantitiesMenu);
    popup(TariffsGrid, TariffsMenu);
    popup(EarningsGrid, EarningsMenu);
    popup(DeductionsGrid, DeductionsMenu);
    popup(SummaryGrid, SummaryMenu);
    popup(LeaveGrid, LeaveMenu);
    // Undoes the custom policy set in grid(), which would turn a right click here into a signal
    // without a listener.
    PayGroupsGrid->setContextMenuPolicy(Qt::DefaultContextMenu);
}

void TSpoedForm::connectCommands()
{
    connect(CarryBalancesButton, &QPushButton::clicked, this, [this] { CarryBalancesClick(); });
    connect(AmountForAllButton, &QPushButton::clicked, this, [this] { AmountForAllClick(); });
    connect(TariffForAllButton, &QPushButton::clicked, this, [this] { TariffForAllClick(); });
    connect(BetaalButton, &QPushButton::clicked, this, [this] { BetaalClick(); });
    connect(BetaalNieButton, &QPushButton::clicked, this, [this] { BetaalNieClick(); });
    connect(OmgekeerdButton, &QPushButton::clicked, this, [this] { OmgekeerdClick(); });
    connect(F3Button, &QPushButton::clicked, this, [this] { F3ButtonClick(); });
    connect(F4Button, &QPushButton::clicked, this, [this] { F4ButtonClick(); });
    // Goes the same way as the window's close button: Qt's close ends in done, so FormClose runs
    // and can keep the form open.
    connect(UitgangButton, &QPushButton::clicked, this, [this] { close(); });
    // Connected to toggled and not clicked, so the columns also follow when the program changes
    // the box.
    connect(OpeningBalancesCheck, &QCheckBox::toggled, this, [this] { layoutLeavePage(); });
    // Connected after the pages are built, so adding the tabs does not run the handler. It does
    // run for the start page that FormCreate selects.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) { PageControl1Change(page); });

    // Laid out here; their commands come with the filters, the leave posting, the tariff tools,
    // the imports and the exports.
    for (QWidget *w : std::initializer_list<QWidget *>{
             WorkgroupCheck, PayGroupCheck, GenderCheck, PosnaamCheck, BetaalCheck, WorkgroupBox,
             PayGroupEdit, GenderBox, PosnaamBox, BetaalBox, ImportFromCloudButton, ImportFromFileButton,
             UploadToCloudButton, PostLeaveButton, NoPeriodDatesCheck, StoorButton, ResetPayGroupButton,
             MultiDismissalButton})
        w->setEnabled(false);
}

void TSpoedForm::layoutLeavePage()
{
    const paysheet::LeavePageColumns layout = paysheet::leavePageColumns(OpeningBalancesCheck->isChecked());
    platform::ui::DatasetModel *model = LeaveGrid->datasetModel();
    for (int c = 0; c < model->columnCount(); ++c) {
        // Columns are matched by field name and not by position, so their order in buildLeavePage
        // can change without touching this loop.
        const QString field = model->columns()[c].field;
        LeaveGrid->setColumnHidden(c, !layout.shown.contains(field));
        if (field == QLatin1String("Verlofink")) {
            // The width goes first: setting the title may widen the column, and a width set
            // afterwards would undo that.
            LeaveGrid->setColumnWidth(c, layout.verlofinkWidth);
            LeaveGrid->setColumnTitle(field, layout.verlofinkTitle); // widens it for the title
        }
    }
}

// ---- Creation to destruction ----

void TSpoedForm::FormCreate()
{
    TFormdata &dm = *Formdata;
    const QString folder = paysheet::payrollFolder();
    // 1. The leave flags, as the pay sheet computes them.
    data::paySheetState.PieceWorkOptions = paysheet::computeLeaveFlags(folder);

    // 2. The current period's dates into the company record.
    dm.Table16.refresh();
    // Company data is read from the first record of Tablemagt; the period number and both period
    // dates below depend on the table standing there.
    dm.Tablemagt.first();
    // The dates are brought up to date only when the period table is open and holds the current
    // period. Otherwise the company record keeps the dates it has.
    if (dm.Table6.active() &&
        dm.Table6.findKey({dm.Tablemagt.fieldByName(QStringLiteral("Periode")).value()}))
        paysheet::syncCompanyDates(dm.Table6, dm.Tablemagt);
    // Read after the step above, so the shared state gets the dates of the current period and not
    // those from before the update.
    data::shellState.PeriodBeginDate = dm.Tablemagt.fieldByName(QStringLiteral("BPerDatum")).asDate();
    data::shellState.PeriodEndDate = dm.Tablemagt.fieldByName(QStringLiteral("EPerDatum")).asDate();

    // 3. The dismissal date.
    DismissalDate->setDate(today());

    // 4. The work groups in name order and the job titles. POSNAAM is closed again only when it
    // was not open already (the pay sheet keeps it open for its job-title list).
    {
        platform::db::Table groups(dm.payrollFolder(), QStringLiteral("WSPAN.DB"));
        groups.setIndexName(QStringLiteral("alfabeties"));
        groups.open();
        for (groups.first(); !groups.eof(); groups.next())
            WorkgroupBox->addItem(groups.fieldByName(QStringLiteral("Werkspan")).asString());
    }
    {
        const bool wasOpen = dm.Table10.active();
        dm.Table10.open();
        // The guard also closes the table when reading a record fails. Closing it while it was
        // open before would empty it under the pay sheet's list.
        const auto close = qScopeGuard([&] {
            if (!wasOpen)
                dm.Table10.close();
        });
        for (dm.Table10.first(); !dm.Table10.eof(); dm.Table10.next())
            PosnaamBox->addItem(dm.Table10.fieldByName(QStringLiteral("Posbenaming")).asString());
    }
    // Filling the lists selected their first items, and this clears them again. It must happen
    // before wireFilters connects the lists, or it would start a filter run.
    WorkgroupBox->setCurrentIndex(-1);
    PosnaamBox->setCurrentIndex(-1);

    // 5. The pay-group notes.
    PayGroupNotes->setPlainText(paysheet::loadPayGroupNotes(folder).join(QLatin1Char('\n')));

    // 6. The whole screen.
    if (QScreen *s = screen())
        setGeometry(s->availableGeometry());

    // 7. The first page.
    const int start = data::shellState.SpeedEntryStartPage;
    // 1 opens the deductions page, 2 the leave page, and whatever other value the quantities page.
    // The form is not visible yet, so PageControl1Change does not detach the employee master here.
    PageControl1->setCurrentIndex(start == 1 ? Deductions : start == 2 ? Leave : Quantities);

    // 8. The hours-per-day factor.
    DeeltalEdit->setText(paysheet::readResetSettings(folder).deeltal);

    // 9. Column titles and the account list.
    setTitles();

    // 10. The exit button in English; the rest keeps its designed text.
    if (platform::ui::english())
        UitgangButton->setText(QStringLiteral("Exit"));

    // 11. The leave page.
    layoutLeavePage();
}

// Column titles come from the pay sheet's current record: its texts Beskr1 to Beskr10 name the
// earnings lines and ABeskr1 to ABeskr10 the deduction lines. One record stands for the whole
// grid, since a column has a single title. The account list is filled here as well.
void TSpoedForm::setTitles()
{
    TFormdata &dm = *Formdata;
    platform::db::Table &sheet = dm.Table16;
    // The active test comes first, so isEmpty is not asked of a closed table. Without a record the
    // titles taken from the sheet are passed as empty texts.
    const bool any = sheet.active() && !sheet.isEmpty();
    const auto text = [&](const QString &field) {
        return any ? sheet.fieldByName(field).asString() : QString();
    };
    for (int line = 1; line <= 10; ++line) {
        const QString beskr = text(numbered("Beskr", line));
        // Quantity, tariff and amount of one line share a description: Beskr4 heads Hoev4, Tarief4
        // and Bedr4 on their three pages.
        QuantitiesGrid->setColumnTitle(numbered("Hoev", line), beskr);
        TariffsGrid->setColumnTitle(numbered("Tarief", line), beskr);
        EarningsGrid->setColumnTitle(numbered("Bedr", line), beskr);
        DeductionsGrid->setColumnTitle(numbered("Bedrag", line), text(numbered("ABeskr", line)));
    }
    SummaryGrid->setColumnTitle(QStringLiteral("Tarief1"), QStringLiteral("Tariff"));
    SummaryGrid->setColumnTitle(QStringLiteral("Hoev1"), QStringLiteral("Qty"));
    for (int line = 1; line <= 3; ++line)
        SummaryGrid->setColumnTitle(numbered("Bedr", line), text(numbered("Beskr", line)));
    for (int line = 3; line <= 5; ++line)
        SummaryGrid->setColumnTitle(numbered("Bedrag", line), text(numbered("ABeskr", line)));

    // Emptied first, so that a second call does not list the accounts twice.
    AccountList->clear();
    platform::db::Table accounts(dm.payrollFolder(), QStringLiteral("REKENING.DB"));
    accounts.setIndexName(QStringLiteral("numeries"));
    accounts.open();
    for (accounts.first(); !accounts.eof(); accounts.next())
        AccountList->addItem(accounts.fieldByName(QStringLiteral("Beskrywing")).asString());
    // The first account is chosen when there is one; -1 stands for no choice when the file is
    // empty.
    AccountList->setCurrentIndex(AccountList->count() > 0 ? 0 : -1);
}

void TSpoedForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. They are passed over, so FormShow does not fill the calendar again under the
    // user's hands.
    if (!event->spontaneous()) {
        // A form shown again must go through FormClose again when it is closed.
        closed_ = false;
        handleErrors([this] { FormShow(); });
    }
}

void TSpoedForm::FormShow()
{
    TFormdata &dm = *Formdata;
    dm.TableBSUre.open();
    // The calendar is laid out from the first day of the pay period, so the table must be open and
    // the company record must hold the period dates set in FormCreate.
    data::fillCalendar(dm.TableBSUre, dm.Tablemagt.fieldByName(QStringLiteral("BPerDatum")).asDate());
    shownPage_ = PageControl1->currentIndex();
    // PageControl1Change does not detach the master while the form is hidden. If the form appears
    // on the piece-work page, that work is done now.
    if (shownPage_ == PieceWorkHours)
        PageControl1Change(shownPage_);
}

// Leaving the piece-work page links the employee master to the pay sheet again, and entering it
// sets the master free to be listed by itself. Moves between other pages touch neither table.
// shownPage_ remembers the page being left, since Qt reports only the new one.
void TSpoedForm::PageControl1Change(int page)
{
    TFormdata &dm = *Formdata;
    const int left = shownPage_;
    shownPage_ = page;
    if (left == PieceWorkHours && page != PieceWorkHours)
        handleErrors([this] { attachMaster(); });
    if (page == PieceWorkHours && isVisible())
        handleErrors([this, &dm] {
            // The link is undone before the index and the filter are set, because a master that
            // follows the pay sheet cannot list the employees on its own.
            dm.detachEmployeeMaster();
            dm.Table12.setIndexName(QStringLiteral("SNumeries"));
            // The page lists the employees of the "Workgroup" and "Gender" chosen.
            paysheet::filterMasterOnItsOwn(dm.Table12, dm.Table16, filterBoxes());
            dm.Table16.refresh();
            dm.Table12.refresh();
            // Starts the list at its top, as the master still stood where the pay sheet had put
            // it.
            dm.Table12.first();
        });
}

// The way back from the piece-work page, also used by FormClose. The boxes are read afresh, so a
// "Workgroup" or "Gender" changed while the page was open counts. The master is refreshed before
// the pay sheet, whose records refer to it.
void TSpoedForm::attachMaster()
{
    TFormdata &dm = *Formdata;
    dm.linkEmployeeMasterToPaySheet();
    paysheet::filterMasterOnItsOwn(dm.Table12, dm.Table16, filterBoxes());
    dm.Table12.refresh();
    dm.Table16.refresh();
}

// In Qt accept, reject and the window's close button all end here, which makes it the one place to
// refuse. When FormClose returns false the base class is not called and the dialog stays open.
// closed_ keeps the closing work from running twice for one showing.
void TSpoedForm::done(int result)
{
    if (!closed_) {
        if (!FormClose())
            return;
        closed_ = true;
    }
    QDialog::done(result);
}

// Returns true only when the master is linked again and every record is numbered. On false the
// user stays in the form and can try again.
bool TSpoedForm::FormClose()
{
    TFormdata &dm = *Formdata;
    // 1. The deductions page, the master following the pay sheet again.
    PageControl1->setCurrentIndex(Deductions);
    // Done on every closing. Changing the page above has linked the master already if the
    // piece-work page was open, but not if another page was.
    if (!handleErrors([this] { attachMaster(); }))
        return false;
    // 2 to 6. All records, in number order, numbered 1 to N.
    ProgressBar1->show();
    // Set as the last step of the block below. An error on the way skips that step, so the flag
    // still tells after handleErrors whether the numbering was completed.
    bool numbered = false;
    handleErrors([&] {
        // Without this the grids would follow the table through every record while it is numbered.
        dm.Table16.disableControls();
        // Runs on success and on failure, so the grids are not left frozen. The inner handleErrors
        // is needed because an exception that leaves a guard's destructor would end the program.
        const auto resume = qScopeGuard([&] {
            dm.Table16.enableControls();
            handleErrors([&dm] {
                dm.Table16.first();
                dm.TableBSUre.close();
            });
        });
        // A record still being edited is stored first. If that fails, the error ends the block
        // before the filter is removed, and the form stays open.
        if (dm.Table16.isEditing())
            dm.Table16.post();
        // The filter goes before the count and the numbering; with it on, the hidden employees
        // would be left out of both.
        dm.Table16.setFilter(platform::db::Filter());
        dm.Table16.setFiltered(false);
        // The bar's maximum counts the records numbered, all of them.
        ProgressBar1->setMaximum(std::max(1, dm.Table16.recordCount()));
        ProgressBar1->setValue(0);
        // The callback moves the bar on one step and lets the screen be redrawn while the loop is
        // running.
        paysheet::numberAllByEmployee(dm.Table16, [this] {
            ProgressBar1->stepIt();
            platform::ui::processPendingMessages();
        });
        numbered = true;
    });
    if (!numbered)
        return false;
    ProgressBar1->setValue(0);
    ProgressBar1->hide();
    return true;
}

// Guarded by destroyed_, so the factor is stored and the calendar closed once, even if this is
// called before the destructor runs.
void TSpoedForm::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    // The data module may already be gone when the program shuts down; there is then no table left
    // to close.
    if (Formdata)
        handleErrors([] { Formdata->TableBSUre.close(); });
    // The factor into RESET.INI, and into the pay sheet's box, so that the pay sheet's closing
    // stores what was typed here and its tools read it.
    const QString factor = DeeltalEdit->text();
    handleErrors([&factor] { paysheet::writeHoursPerDay(paysheet::payrollFolder(), factor); });
    // The pay-sheet form need not exist. Without it the value in the settings file is the one that
    // stays.
    if (Formbstaat && Formbstaat->Edit12)
        Formbstaat->Edit12->setText(factor);
}

namespace paysheet {

// The form type is passed and not a form, so each call gets a form built anew, with its lists,
// titles and start page read from the tables as they are then. Formdata must be there before the
// call.
void showSpeedEntry(QWidget *paySheet)
{
    platform::ui::runModal<TSpoedForm>(paySheet);
}

} // namespace paysheet
