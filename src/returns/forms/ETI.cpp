// The incentive window's frame: the top panel, the pages in tab order, the menus and its showing.

#include "returns/forms/ETI.h"
#include "returns/forms/ETIParts.h"
#include "returns/forms/JoernlParts.h"

#include "data/logic/Unitdata.h"

#include "platform/db/DataSource.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QAction>
#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

// Builds the incentive dialog in its constructor and runs it modally from showMonthlyEti. The
// constructor works in a fixed order: data sources first, as the controls bind to them, then
// menus, top panel and pages, which fill the button and action members, and connectCommands after
// them, as it reads those members. Page numbers from 0 are the shared key between the tab widget,
// the page buttons and setPageVisible. showEvent and done pair FormShow with FormClose through
// shown_ and closed_. The global FormETI names the running window only while showMonthlyEti is
// active.
TFormETI *FormETI = nullptr;

using namespace platform::ui;
using etiforms::button;
using platform::db::DataSource;
using returnsforms::fieldEdit;
using returnsforms::plainLabel;

namespace {

// A panel in a colour of its own around one button.
QFrame *colouredPanel(const QString &name, const QString &colour, QPushButton *content, QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    // The selector carries the panel's own object name, so the colour stops at this frame and does
    // not spread to the button inside it. The name must therefore be set and be usable in a style
    // sheet selector.
    panel->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: %2; }").arg(name, colour));
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(6, 4, 6, 4);
    // The button arrives as a child of the surrounding panel and moves into the coloured one,
    // which then owns it.
    content->setParent(panel);
    layout->addWidget(content);
    return panel;
}

// The owner frees the source. A null dataset is passed on as it is, which is the case without a
// data module.
DataSource *source(platform::db::Dataset *dataset, const QString &name, QObject *owner)
{
    auto *s = new DataSource(dataset, owner);
    s->setObjectName(name);
    return s;
}

} // namespace

// A step that uses a control or a source has to stay below the one that creates it: topPanel binds
// to DataSource12, and connectCommands needs the buttons from the pages as well as those from the
// top panel.
TFormETI::TFormETI(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormETI"));
    setWindowTitle(QStringLiteral("ETI Monthly distribution"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    // The dataset gets its single text field of 50 characters and is opened here, but no row is
    // added at this point.
    CDS_ETIRep.setObjectName(QStringLiteral("CDS_ETIRep"));
    CDS_ETIRep.addField(QStringLiteral("Label14"), platform::db::FieldType::Alpha, 50);
    CDS_ETIRep.open();

    // The data module's tables; without a data module (no payroll was ever pointed at) the
    // sources stay empty.
    TFormdata *dm = Formdata;
    // Turns a pointer to a table member of the data module into that table's address. The null
    // test comes before the member is reached, so a missing module gives a null dataset for each
    // of the sources below.
    const auto of = [dm](platform::db::Table TFormdata::*table) -> platform::db::Dataset * {
        return dm ? &(dm->*table) : nullptr;
    };
    DataSource12 = source(of(&TFormdata::Table12), QStringLiteral("DataSource12"), this);
    DataSource2 = source(of(&TFormdata::Table1), QStringLiteral("DataSource2"), this);
    DataSource6 = source(of(&TFormdata::Table6), QStringLiteral("DataSource6"), this);
    DataSource16 = source(of(&TFormdata::Table16), QStringLiteral("DataSource16"), this);
    DSEti = source(of(&TFormdata::TableEti), QStringLiteral("DSEti"), this);
    DS_ETI_pers = source(of(&TFormdata::TableETI_pers), QStringLiteral("DS_ETI_pers"), this);
    DS_ETI = source(of(&TFormdata::Table_ETI), QStringLiteral("DS_ETI"), this);
    DS_ETIsummary = source(of(&TFormdata::Table_ETIsummary), QStringLiteral("DS_ETIsummary"), this);
    DS_EtiRep1 = source(of(&TFormdata::Table_etirep1), QStringLiteral("DS_EtiRep1"), this);
    DS_CDS_ETIRep = source(&CDS_ETIRep, QStringLiteral("DS_CDS_ETIRep"), this);

    auto *layout = new QVBoxLayout(this);
    // The menus come first because the layout takes MainMenu1 on the next line, and
    // connectCommands later needs January1 and the pop-up items.
    buildMenus();
    layout->setMenuBar(MainMenu1);
    layout->addWidget(TopPanel = topPanel());

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Each entry pairs the member that will hold a page with the method that builds it. The
    // position is the page number used in the rest of the constructor, so moving an entry also
    // shifts its title, its button and the numbers given to setPageVisible.
    const std::pair<QWidget * TFormETI::*, QWidget *(TFormETI::*)()> pages[] = {
        {&TFormETI::TabSheet1, &TFormETI::procedurePage},
        {&TFormETI::TabSheet2, &TFormETI::accountsPage},
        {&TFormETI::TabSheet3, &TFormETI::periodsPage},
        {&TFormETI::TabSheet4, &TFormETI::employeesPage},
        {&TFormETI::TabSheet5, &TFormETI::periodRowsPage},
        {&TFormETI::TabSheet6, &TFormETI::personalSummaryPage},
        {&TFormETI::TabSheet7, &TFormETI::paySheetSummaryPage},
        {&TFormETI::TabSheet8, &TFormETI::summaryPage},
        {&TFormETI::TabSheet9, &TFormETI::correctionsPage},
        {&TFormETI::TabSheet10, &TFormETI::reportPage},
        {&TFormETI::TabSheet11, &TFormETI::tutorialsPage},
        {&TFormETI::TabSheet12, &TFormETI::noticePage}};
    // Matched to the pages by position alone; a page added or moved above needs the same change
    // here and in the loop bounds of 12.
    const char *const titles[] = {"Procedure / Prosedure vir die Covid19 Periode",
                                  "ETI Account Setup",
                                  "Pay Periods",
                                  "Employees",
                                  "Per Period Information",
                                  "Personal file summary",
                                  "Paysheet file summary",
                                  "Summary all Employees",
                                  "ETI Corrections and POST ETI",
                                  "Report",
                                  "YouTube Tutoriale",
                                  "PART TIME ETI NOTICE / COVID19 RELIEF NOTICE"};
    // The builder runs first and its result is then stored in the member. Names count from 1 and
    // page numbers from 0: i = 4 builds "TabSheet5", titled "Per Period Information".
    for (int i = 0; i < 12; ++i) {
        QWidget *page = (this->*pages[i].second)();
        page->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        this->*pages[i].first = page;
        PageControl1->addTab(page, QString::fromUtf8(titles[i]));
    }
    // Only the bar is hidden. The tabs keep their texts and their visible state, and the buttons
    // below take their captions from them.
    PageControl1->tabBar()->hide();
    PageTabs = new QWidget(this);
    PageTabs->setObjectName(QStringLiteral("PageTabs"));
    auto *rows = new QVBoxLayout(PageTabs);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    PageButtons = new QButtonGroup(this);
    PageButtons->setExclusive(true);
    QHBoxLayout *row = nullptr;
    for (int page = 0; page < 12; ++page) {
        // A new row starts at pages 0, 5 and 9, which gives rows of five, four and three buttons.
        if (page == 0 || page == 5 || page == 9) {
            // The stretch closes the row before it, keeping its buttons to the left. The last row
            // has no successor and gets its stretch after the loop.
            if (row)
                row->addStretch(1);
            rows->addLayout(row = new QHBoxLayout);
            row->setSpacing(2);
        }
        auto *tab = new QPushButton(PageControl1->tabText(page), PageTabs);
        tab->setObjectName(QStringLiteral("PageButton%1").arg(page + 1));
        tab->setCheckable(true);
        // A click on a page button does not take the keyboard focus.
        tab->setFocusPolicy(Qt::NoFocus);
        // The button's id is the page number, so idClicked can feed setCurrentIndex directly.
        PageButtons->addButton(tab, page);
        row->addWidget(tab);
    }
    row->addStretch(1);
    // The first page became current when it was added, before currentChanged was connected, so its
    // button has to be marked by hand.
    PageButtons->button(0)->setChecked(true);
    connect(PageButtons, &QButtonGroup::idClicked, PageControl1, &QTabWidget::setCurrentIndex);
    // Covers page changes made by code as well as by a click. Marking a button with setChecked
    // does not emit idClicked, so the two connections do not chase each other.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        if (QAbstractButton *tab = PageButtons->button(page))
            tab->setChecked(true);
    });
    // Possible only now that both the tab and its button exist, since setPageVisible changes the
    // two together.
    setPageVisible(4, false); // "Per Period Information"
    setPageVisible(6, false); // "Paysheet file summary"
    layout->addWidget(PageTabs);
    layout->addWidget(PageControl1, 1);

    connectCommands();
    // The size and the centring apply when the user restores the window, because it opens
    // maximised.
    resize(1024, 768);
    centreOnScreen(*this);
    setWindowState(Qt::WindowMaximized);
    // Runs last, when the controls exist and the commands are connected.
    FormCreate();
}

TFormETI::~TFormETI() = default;

// Use this rather than setTabVisible alone: the real tab bar is hidden, so without the second step
// the user would still see the page's button. A number without a button changes only the tab.
void TFormETI::setPageVisible(int page, bool visible)
{
    PageControl1->setTabVisible(page, visible);
    if (QAbstractButton *tab = PageButtons->button(page))
        tab->setVisible(visible);
}

// Needs DataSource12 to be set already, as the two employee fields and the navigator bind to it.
// The panel is returned for the caller to place in the window's layout.
QFrame *TFormETI::topPanel()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("TopPanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *rows = new QVBoxLayout(panel);
    rows->setContentsMargins(6, 4, 6, 4);

    auto *first = new QHBoxLayout;
    Button15 =
        button(QStringLiteral("Button15"), QStringLiteral("Disable ETI for workers with no ID"), panel);
    first->addWidget(Button15);
    first->addSpacing(12);
    LabelMinWage = plainLabel(QStringLiteral("LabelMinWage"), QStringLiteral("Minimum Wage pm     R"), panel);
    first->addWidget(LabelMinWage);
    Edit10 = new QLineEdit(panel);
    Edit10->setObjectName(QStringLiteral("Edit10"));
    Edit10->setFixedWidth(90);
    first->addWidget(Edit10);
    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("Help file"), panel);
    // The hidden buttons of this row are still created, because connectCommands connects them by
    // their members.
    BitBtn1->hide();
    first->addWidget(BitBtn1);
    BitBtn4 = button(QStringLiteral("BitBtn4"), QStringLiteral("Reset"), panel);
    BitBtn4->setToolTip(QStringLiteral("Create new working tables"));
    BitBtn4->hide();
    first->addWidget(BitBtn4);
    Button2 = button(QStringLiteral("Button2"), QStringLiteral("Ignore Working Hrs"), panel);
    Button2->hide();
    first->addWidget(Button2);
    first->addStretch(1);
    DBEdit1 = fieldEdit(QStringLiteral("DBEdit1"), DataSource12, QStringLiteral("Nommer"), panel);
    DBEdit1->setReadOnly(true);
    DBEdit1->setFixedWidth(70);
    first->addWidget(DBEdit1);
    DBEdit2 = fieldEdit(QStringLiteral("DBEdit2"), DataSource12, QStringLiteral("Van & voorletters"), panel);
    DBEdit2->setReadOnly(true);
    DBEdit2->setFixedWidth(230);
    first->addWidget(DBEdit2);
    DBNavigator1 = new DbNavigator(panel);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    // The navigator shares its source with the two fields before it, so a move to another employee
    // shows in both at once.
    DBNavigator1->setDataSource(DataSource12);
    DBNavigator1->setVisibleButtons({NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last});
    // Measured after the choice of buttons, so that the width fits the four that are shown.
    DBNavigator1->setFixedWidth(DBNavigator1->sizeHint().width());
    first->addWidget(DBNavigator1);
    rows->addLayout(first);

    auto *second = new QHBoxLayout;
    LabelCheckPeriods = plainLabel(
        QStringLiteral("LabelCheckPeriods"),
        QStringLiteral(
            "Please check correctness of the Start- and End Period numbers for each month number in "
            "the \"Personal File Summary\" page below. Please contact us if not."),
        panel);
    LabelCheckPeriods->setWordWrap(true);
    second->addWidget(LabelCheckPeriods, 1);
    // The button member is assigned inside the argument list, so BitBtn2 is set by the time the
    // panel is returned; BitBtn7 below is done the same way.
    PanelPrepare = colouredPanel(
        QStringLiteral("PanelPrepare"), QStringLiteral("#00c000"),
        BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("Prepare ETI data"), panel), panel);
    second->addWidget(PanelPrepare);
    PanelProcess = colouredPanel(
        QStringLiteral("PanelProcess"), QStringLiteral("yellow"),
        BitBtn7 = button(QStringLiteral("BitBtn7"), QStringLiteral("Process ETI from Mar 2022"), panel),
        panel);
    second->addWidget(PanelProcess);
    rows->addLayout(second);

    auto *third = new QHBoxLayout;
    LabelSequence = plainLabel(
        QStringLiteral("LabelSequence"),
        QStringLiteral("Please follow the steps in the sequence as described in the tab \"PROCEDURE\""),
        panel);
    LabelSequence->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    third->addWidget(LabelSequence);
    third->addSpacing(12);
    ProgressLabel = plainLabel(QStringLiteral("ProgressLabel"), QStringLiteral("Progress indicator"), panel);
    ProgressLabel->hide();
    third->addWidget(ProgressLabel);
    ProgressBar1 = new ProgressBar(panel);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();
    third->addWidget(ProgressBar1, 1);
    // While the bar is hidden this stretch takes the free width and keeps the red sentence to the
    // left; once shown, the bar shares that width with it.
    third->addStretch(1);
    rows->addLayout(third);
    return panel;
}

void TFormETI::buildMenus()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Takes the member by reference, so the call itself sets it. The menu's entry in the bar is
    // hidden as well as the bar.
    const auto menu = [this](QMenu *&into, const QString &name, const QString &title) {
        into = MainMenu1->addMenu(title);
        into->setObjectName(name);
        into->menuAction()->setObjectName(name);
        into->menuAction()->setVisible(false);
    };
    menu(PrepareETI1, QStringLiteral("PrepareETI1"), QStringLiteral("Prepare ETI"));
    // "May" is not on the menu.
    for (const char *month : {"January", "February", "March", "April", "June", "July", "August", "September",
                              "October", "November", "December"}) {
        QAction *item = PrepareETI1->addAction(QString::fromUtf8(month));
        // The name is the month followed by "1", so "January" becomes "January1", the only item
        // kept in a member and connected later.
        item->setObjectName(QString::fromUtf8(month) + QStringLiteral("1"));
        item->setVisible(false);
        if (item->objectName() == QLatin1String("January1"))
            January1 = item;
    }
    menu(ProcessETI1, QStringLiteral("ProcessETI1"), QStringLiteral("Process ETI"));
    menu(UpdateETI1, QStringLiteral("UpdateETI1"), QStringLiteral("Update ETI"));
    menu(Reports1, QStringLiteral("Reports1"), QStringLiteral("Reports"));
    MainMenu1->hide();

    const auto item = [](QMenu *menuOf, const QString &name, const QString &caption) {
        QAction *action = menuOf->addAction(caption);
        action->setObjectName(name);
        return action;
    };
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    MakeStartDatetheFirstEMploymentDate1 =
        item(PopupMenu1, QStringLiteral("MakeStartDatetheFirstEMploymentDate1"),
             QStringLiteral("Make Start Date the First Employment Date"));
    MakeStartDatetheLastEmploymentDate1 =
        item(PopupMenu1, QStringLiteral("MakeStartDatetheLastEmploymentDate1"),
             QStringLiteral("Make Start Date the Last Employment Date"));
    MakeStartDatetheFirstEmploymentDateafter1Oct20131 =
        item(PopupMenu1, QStringLiteral("MakeStartDatetheFirstEmploymentDateafter1Oct20131"),
             QStringLiteral("Make Start Date the First Employment Date after 1 Oct 2013"));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    EnableReport1 = item(PopupMenu2, QStringLiteral("EnableReport1"), QStringLiteral("EnableReport"));
    DisableReport1 = item(PopupMenu2, QStringLiteral("DisableReport1"), QStringLiteral("DisableReport"));
}

// Reads the members at the moment of the call, so the top panel, the pages and the menus must all
// have been built. A button created later, or left null, would stay without its command.
void TFormETI::connectCommands()
{
    const std::pair<QPushButton *, void (TFormETI::*)()> buttons[] = {
        {BitBtn1, &TFormETI::BitBtn1Click},           {BitBtn2, &TFormETI::BitBtn2Click},
        {BitBtn3, &TFormETI::BitBtn3Click},           {BitBtn4, &TFormETI::BitBtn4Click},
        {BitBtn5, &TFormETI::BitBtn5Click},           {BitBtn6, &TFormETI::BitBtn6Click},
        {BitBtn7, &TFormETI::BitBtn7Click},           {BitBtn8, &TFormETI::BitBtn8Click},
        {BitBtn9, &TFormETI::BitBtn9Click},           {BitBtn12, &TFormETI::BitBtn12Click},
        {BitBtn13, &TFormETI::BitBtn13Click},         {BitBtn14, &TFormETI::BitBtn14Click},
        {Button1, &TFormETI::Button1Click},           {Button2, &TFormETI::Button2Click},
        {Button3, &TFormETI::Button3Click},           {Button4, &TFormETI::Button4Click},
        {Button5, &TFormETI::Button5Click},           {Button6, &TFormETI::Button6Click},
        {Button7, &TFormETI::Button7Click},           {Button8, &TFormETI::Button8Click},
        {Button9, &TFormETI::Button9Click},           {Button10, &TFormETI::Button10Click},
        {Button11, &TFormETI::Button11Click},         {Button12, &TFormETI::Button12Click},
        {Button13, &TFormETI::Button13Click},         {Button14, &TFormETI::Button14Click},
        {Button15, &TFormETI::Button15Click},         {SpeedButton1, &TFormETI::SpeedButton1Click},
        {SpeedButton2, &TFormETI::SpeedButton2Click}, {SpeedButton3, &TFormETI::SpeedButton3Click},
        {SpeedButton4, &TFormETI::SpeedButton4Click}};
    // The handlers take no argument; Qt drops the checked state that clicked carries, and likewise
    // for triggered below.
    for (const auto &[b, handler] : buttons)
        connect(b, &QPushButton::clicked, this, handler);
    const std::pair<QAction *, void (TFormETI::*)()> items[] = {
        {January1, &TFormETI::January1Click},
        {MakeStartDatetheFirstEMploymentDate1, &TFormETI::MakeStartDatetheFirstEMploymentDate1Click},
        {MakeStartDatetheLastEmploymentDate1, &TFormETI::MakeStartDatetheLastEmploymentDate1Click},
        {MakeStartDatetheFirstEmploymentDateafter1Oct20131,
         &TFormETI::MakeStartDatetheFirstEmploymentDateafter1Oct20131Click}};
    for (const auto &[action, handler] : items)
        connect(action, &QAction::triggered, this, handler);
}

void TFormETI::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored. FormShow must not run again for it.
    if (event->spontaneous())
        return;
    shown_ = true;
    // Cleared on each showing, so that a window shown again also gets its own FormClose.
    closed_ = false;
    FormShow();
}

// Accepting and rejecting a QDialog both end here, which makes it the one place for FormClose. A
// window that was never shown skips it.
void TFormETI::done(int result)
{
    if (shown_ && !closed_) {
        // Set before the call, so that a further done() from within FormClose does not run it a
        // second time.
        closed_ = true;
        FormClose();
    }
    QDialog::done(result);
}

void showMonthlyEti(QWidget *parent)
{
    // Kept before the new window exists, since FormETI is overwritten below.
    TFormETI *const startUpInstance = FormETI;
    struct Restore
    {
        TFormETI *instance;
        // Runs on every way out, an exception included. As `form` is declared later it is
        // destroyed first, so FormETI still names the window during its destruction and only then
        // goes back.
        ~Restore() { FormETI = instance; }
    } restore{startUpInstance};
    const auto form = std::make_unique<TFormETI>(parent);
    // Assigned after construction: while the constructor and FormCreate run, FormETI still holds
    // its earlier value.
    FormETI = form.get();
    platform::ui::showModal(*form);
}
