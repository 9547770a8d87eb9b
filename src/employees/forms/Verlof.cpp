/*
 * Builds the leave dialog over the shared tables of Formdata and turns its buttons and menu items
 * into calls to the employees functions that do the leave work. Four data sources tie the controls
 * to those tables, so a search or a navigator click moves the shared Table16 itself, not a copy.
 * The period dates and the employee range are edited in the company record, which is why the
 * commands that total, report or pay out call postCompany first. The payout also runs the pay
 * sheet's options dialog and has to close that dialog's data on every way out.
 */
#include "employees/forms/Verlof.h"

#include "employees/forms/LeaveOptions.h"
#include "employees/logic/Leave.h"
#include "data/forms/PaySheetContext.h"
#include "data/logic/InstallationSettings.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Language.h"
#include "platform/core/Launcher.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/DataSource.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TFormVerlof *FormVerlof = nullptr;

namespace {

using platform::ui::GridColumn;
using platform::ui::NavButton;

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// Returns the widget with its own type, so creating, naming and assigning it fit in one
// expression.
template <class W> W *named(W *w, const char *name)
{
    w->setObjectName(text(name));
    return w;
}

QLabel *label(QWidget *parent, const char *name, const QString &caption)
{
    auto *l = named(new QLabel(caption, parent), name);
    l->setWordWrap(true);
    return l;
}

// The value shown follows the current record of the source, so no handler has to refresh these
// texts when the row changes.
platform::ui::DbText *dbText(QWidget *parent, const char *name, platform::db::DataSource *source,
                             const char *field)
{
    auto *t = named(new platform::ui::DbText(parent), name);
    t->setDataSource(source);
    t->setDataField(text(field));
    t->setMinimumWidth(70);
    return t;
}

platform::ui::DbDateEdit *dateBox(QWidget *parent, const char *name, platform::db::DataSource *source,
                                  const char *field)
{
    auto *d = named(new platform::ui::DbDateEdit(parent), name);
    d->setDataSource(source);
    d->setDataField(text(field));
    return d;
}

const QString kLegend = QStringLiteral("AWOL = absent without leave   PL = paid leave    UL = unpaid leave   "
                                       " SL = sick leave    CL = compas. leave");

// The employee master's totals: caption and field, in the order of the pages.
void addTotals(QWidget *page, QGridLayout *grid, int row, platform::db::DataSource *master,
               const char *prefix)
{
    // These fields are shown on two pages through the same master source, so both pages show the
    // same figures whichever button calculated them last. The prefix keeps the object names apart:
    // "Between" and "BV" give BetweenBV, "Main" and "BV" give MainBV.
    const std::pair<const char *, const char *> totals[] = {{"Opgehoop/Accum.", "Verlofopgehoop"},
                                                            {"BV/PL", "BV"},
                                                            {"OV/UL", "OV"},
                                                            {"SV/SL", "SV"},
                                                            {"MV/CL", "MV"},
                                                            {"ASV/AWOL", "ASV"},
                                                            {"Beskikb/Available", "Beskikb"}};
    int i = 0;
    for (const auto &[caption, field] : totals) {
        const QByteArray name = QByteArray(prefix) + field;
        QLabel *l = label(page, (name + "Label").constData(), text(caption));
        platform::ui::DbText *value = dbText(page, name.constData(), master, field);
        if (QByteArray(field) == "Beskikb") {
            l->setToolTip(QStringLiteral("HUIDIGE PERIODE UITGESLUIT"));
            value->setToolTip(QStringLiteral("HUIDIGE PERIODE UITGESLUIT"));
        }
        grid->addWidget(l, row + i, 0);
        grid->addWidget(value, row + i, 1);
        ++i;
    }
    // After the loop i is the number of totals, which puts the legend directly below them. With
    // row 1 the seven totals take rows 1 to 7 and the legend row 8; a caller that adds more to the
    // same grid has to start at row 9.
    grid->addWidget(label(page, (QByteArray(prefix) + "Legend").constData(), kLegend), row + i, 0, 1, 3);
}

QStringList workGroupNames(TFormdata &dm)
{
    QStringList names;
    // A separate Table object on the same folder and table name, so walking through the work
    // groups does not move dm.Table4 or change its index. The names come in the order of the index
    // chosen before opening.
    platform::db::Table t(dm.payrollFolder(), dm.Table4.tableName());
    t.setIndexName(QStringLiteral("alfabeties"));
    t.open();
    for (t.first(); !t.eof(); t.next())
        names << t.fieldByName(QStringLiteral("Werkspan")).asString();
    return names;
}

// Two sources take part: the list is filled from the pay sheet, while the Nommer of the chosen
// employee goes into the given field of the company record. The choice is thus an edit of that
// record and not just a state of the box.
platform::ui::DbLookupComboBox *employeeList(QWidget *parent, const char *name,
                                             platform::db::DataSource *company, const char *field,
                                             platform::db::DataSource *paySheet)
{
    auto *box = named(new platform::ui::DbLookupComboBox(parent), name);
    box->setDataSource(company);
    box->setDataField(text(field));
    box->setListSource(paySheet);
    box->setKeyField(QStringLiteral("Nommer"));
    box->setListFields({QStringLiteral("Nommer"), QStringLiteral("Naam")});
    box->setMaxVisibleItems(12);
    box->setMinimumWidth(180);
    return box;
}

} // namespace

// The keys are found by position: entry i belongs to help button i on the last page, so both lists
// must keep the same order. Index 3, for example, is Payout and belongs to the button about paying
// out leave.
QStringList TFormVerlof::helpKeys()
{
    return {QStringLiteral("LeaveTaken"), QStringLiteral("OpeningBalances"), QStringLiteral("LeaveEarned"),
            QStringLiteral("Payout"), QStringLiteral("Reports")};
}

TFormVerlof::TFormVerlof(data::PaySheetContext &paySheet) : QDialog(paySheet.window()), paySheet_(paySheet)
{
    // The global points to the dialog created last; the destructor clears it only if it still
    // points to the dialog being destroyed.
    FormVerlof = this;
    setObjectName(QStringLiteral("FormVerlof"));
    setWindowTitle(QStringLiteral("Leave file"));
    setWindowState(Qt::WindowMaximized);

    CDS_LeaveRep.setObjectName(QStringLiteral("CDS_LeaveRep"));
    // The field is defined before the dataset is opened.
    CDS_LeaveRep.addField(QStringLiteral("Workgroup"), platform::db::FieldType::Alpha, 50);
    CDS_LeaveRep.open();

    TFormdata &dm = *Formdata;
    // The data sources are children of the dialog, but the datasets belong to Formdata and outlive
    // it. The sources are made before the controls because every bound control below needs one.
    const auto source = [this](const char *name, platform::db::Dataset &d) {
        auto *s = named(new platform::db::DataSource(this), name);
        s->setDataSet(&d);
        return s;
    };
    DataSource16 = source("DataSource16", dm.Table16);
    DataSource12 = source("DataSource12", dm.Table12);
    DataSource34 = source("DataSource34", dm.Table34);
    DataSource1 = source("DataSource1", dm.Tablemagt);

    auto *layout = new QVBoxLayout(this);
    MainMenu1 = named(new QMenuBar(this), "MainMenu1");
    layout->setMenuBar(MainMenu1);
    Recalc1 = MainMenu1->addAction(QStringLiteral("Recalc"));
    Recalc1->setObjectName(QStringLiteral("Recalc1"));
    QMenu *deleteMenu = MainMenu1->addMenu(QStringLiteral("Delete"));
    deleteMenu->setObjectName(QStringLiteral("Delete1"));
    DeleteCurrent1 = deleteMenu->addAction(QStringLiteral("Delete leave detail for current employee"));
    DeleteCurrent1->setObjectName(QStringLiteral("DeleteCurrent1"));
    DeleteAll1 = deleteMenu->addAction(QStringLiteral("Delete leave detail for all employees"));
    DeleteAll1->setObjectName(QStringLiteral("DeleteAll1"));
    PrintApplication1 = MainMenu1->addAction(QStringLiteral("Print Leave Application"));
    PrintApplication1->setObjectName(QStringLiteral("PrintApplication1"));

    // The top: who, the pay-sheet navigator, the search, the normal increment, close.
    {
        auto *top = new QHBoxLayout;
        top->addWidget(dbText(this, "DBText1", DataSource12, "Nommer"));
        auto *name = dbText(this, "DBText2", DataSource12, "Van & voorletters");
        name->setMinimumWidth(200);
        top->addWidget(name);
        // Navigation runs on the pay sheet, while the number and name beside it are read from the
        // employee master.
        auto *nav = named(new platform::ui::DbNavigator(this), "DBNavigator1");
        nav->setDataSource(DataSource16);
        nav->setVisibleButtons({NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last});
        top->addWidget(nav);
        top->addWidget(label(this, "Label1", QStringLiteral("Search no :")));
        Edit1 = named(new QLineEdit(this), "Edit1");
        Edit1->setMaximumWidth(80);
        top->addWidget(Edit1);
        auto *second = new QHBoxLayout;
        QLabel *incrementLabel = label(this, "Label2", QStringLiteral("Normale verlof inkrement"));
        incrementLabel->setWordWrap(false);
        second->addWidget(incrementLabel);
        auto *increment = named(new platform::ui::DbEdit(this), "DBEdit1");
        increment->setDataSource(DataSource12);
        increment->setDataField(QStringLiteral("Verlofinkrement"));
        increment->setMaximumWidth(80);
        second->addWidget(increment);
        // Only Post and Cancel are offered, since this navigator serves the increment typed next
        // to it: the value is an edit of the master record until it is posted or cancelled.
        auto *save = named(new platform::ui::DbNavigator(this), "DBNavigator2");
        save->setDataSource(DataSource12);
        save->setVisibleButtons({NavButton::Post, NavButton::Cancel});
        second->addWidget(save);
        second->addStretch();
        top->addStretch();
        auto *close = named(new QPushButton(QStringLiteral("Close"), this), "BitBtnClose");
        connect(close, &QPushButton::clicked, this, &QDialog::accept);
        top->addWidget(close);
        layout->addLayout(top);
        layout->addLayout(second);
    }

    // The leave rows.
    DBGrid1 = named(new platform::ui::DbGrid(this), "DBGrid1");
    DBGrid1->setDataSource(DataSource34);
    // The days with two decimals in the regional format; a changed value is typed anew.
    const auto days = [](const char *field, const char *title) {
        GridColumn c{text(field), text(title), 60};
        // Null gives an empty cell, so it can be told apart from a real zero, which shows two
        // decimals. With a comma as the regional separator, 1.5 becomes 1.50 and then 1,50.
        c.display = [](const QVariant &value) {
            if (value.isNull() || !value.isValid())
                return QString();
            return platform::core::formatFixed(value.toDouble(), 2)
                .replace(QLatin1Char('.'), platform::core::RegionalSettings::current().decimalSeparator);
        };
        return c;
    };
    DBGrid1->setColumns({GridColumn{QStringLiteral("BDatum"), QStringLiteral("Start date"), 90},
                         GridColumn{QStringLiteral("EDatum"), QStringLiteral("End date"), 90},
                         days("Inkrement", "Inc"), days("BV", "PL"), days("OV", "UL"), days("SV", "SL"),
                         days("MV", "CL"), days("ASV", "AWOL"),
                         GridColumn{QStringLiteral("VerlofRede"), QStringLiteral("Reason for leave"), 260},
                         GridColumn{QStringLiteral("KlokNr"), QStringLiteral("Nommer"), 60}});
    // The rows start locked and tinted, so a stray keystroke cannot change leave. RedigeerClick
    // lifts both, and they have to change together because the colour tells the user whether
    // typing works.
    DBGrid1->setReadOnly(true);
    DBGrid1->setStyleSheet(QStringLiteral("QTableView { background-color: #f4f0e0; }"));
    // With this policy Qt builds the context menu from the grid's own actions, so adding Redigeer1
    // to the grid is enough to make it appear on a right click.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    Redigeer1 = new QAction(QStringLiteral("Redigeer"), DBGrid1);
    Redigeer1->setObjectName(QStringLiteral("Redigeer1"));
    DBGrid1->addAction(Redigeer1);
    DBGrid1->setMinimumHeight(160);
    layout->addWidget(DBGrid1, 1);
    DBNavigator3 = named(new platform::ui::DbNavigator(this), "DBNavigator3");
    DBNavigator3->setDataSource(DataSource34);
    DBNavigator3->setVisibleButtons({NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last,
                                     NavButton::Insert, NavButton::Delete, NavButton::Post});
    layout->addWidget(DBNavigator3, 0, Qt::AlignLeft);

    // The page titles are too long for one row of tabs: they are chosen from two rows of buttons.
    PageControl1 = named(new QTabWidget(this), "PageControl1");
    // The hidden tab bar leaves the tool buttons as the only visible way to change pages.
    PageControl1->tabBar()->hide();
    auto *pageButtons = new QButtonGroup(this);
    pageButtons->setExclusive(true);
    auto *pageRows = new QVBoxLayout;
    pageRows->setSpacing(2);
    QHBoxLayout *pageRow = nullptr;
    layout->addLayout(pageRows);
    layout->addWidget(PageControl1);
    // Pages must be created in their final order, because the index decides the layout. Index 0
    // and index 2 each start a row of buttons, and index 1 and index 4 end one with a stretch,
    // which gives a row of two and a row of three. A sixth page would get its button behind the
    // second row's stretch, so these numbers must change along with the number of pages.
    const auto page = [this, pageButtons, pageRows, &pageRow](const char *name, const QString &caption) {
        auto *p = named(new QWidget(PageControl1), name);
        const int index = PageControl1->addTab(p, caption);
        if (index == 0 || index == 2) {
            pageRow = new QHBoxLayout;
            pageRows->addLayout(pageRow);
        }
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("PageButton%1").arg(index + 1));
        b->setText(caption);
        b->setCheckable(true);
        b->setChecked(index == 0);
        pageButtons->addButton(b, index);
        pageRow->addWidget(b);
        if (index == 1 || index == 4)
            pageRow->addStretch();
        return p;
    };
    // The two connections keep the buttons and pages in step both ways: a click selects the page,
    // and a page changed from code checks its button. They do not chase each other, since
    // setChecked does not emit idClicked.
    connect(pageButtons, &QButtonGroup::idClicked, PageControl1, &QTabWidget::setCurrentIndex);
    connect(PageControl1, &QTabWidget::currentChanged, pageButtons, [pageButtons](int index) {
        if (QAbstractButton *b = pageButtons->button(index))
            b->setChecked(true);
    });

    // 1: summaries and consolidation between dates.
    {
        QWidget *p =
            page("TabSheet1",
                 QStringLiteral("Consolidate Leave between dates + Summarised Reports between dates"));
        auto *grid = new QGridLayout(p);
        auto *report = named(new QPushButton(QStringLiteral("Summarised leave totals"), p), "BitBtnSummary");
        auto *consolidate = named(new QPushButton(QStringLiteral("Consolidate"), p), "BitBtnConsolidate");
        connect(report, &QPushButton::clicked, this, &TFormVerlof::SummaryReportClick);
        connect(consolidate, &QPushButton::clicked, this, &TFormVerlof::ConsolidateClick);
        grid->addWidget(report, 0, 0);
        grid->addWidget(consolidate, 1, 0);
        grid->addWidget(label(p, "Label3", QStringLiteral("Start Date")), 2, 0);
        // Both date boxes edit BPerDatum and EPerDatum of the company record itself. There is no
        // private date range for this page, so a change made here also reaches other users of
        // those fields once it is posted.
        grid->addWidget(dateBox(p, "DBDateStart", DataSource1, "BPerDatum"), 2, 1);
        grid->addWidget(label(p, "Label4", QStringLiteral("End Date")), 3, 0);
        grid->addWidget(dateBox(p, "DBDateEnd", DataSource1, "EPerDatum"), 3, 1);
        auto *summarise =
            named(new QPushButton(QStringLiteral("Summarise leave between dates"), p), "BitBtnSummarise");
        connect(summarise, &QPushButton::clicked, this, &TFormVerlof::SummariseClick);
        grid->addWidget(summarise, 4, 0, 1, 2);
        auto *totals = new QGridLayout;
        addTotals(p, totals, 0, DataSource12, "Between");
        // The totals have a grid of their own, set in column 2 beside the buttons and spanning
        // rows 0 to 5, so their row heights do not push the buttons and date boxes apart.
        grid->addLayout(totals, 0, 2, 6, 1);
        grid->setColumnStretch(2, 1);
        grid->setRowStretch(5, 1);
    }

    // 2: the summary and detail reports.
    {
        QWidget *p = page("TabSheet2", QStringLiteral("Leave Summary + Detailled Leave Report"));
        auto *grid = new QGridLayout(p);
        auto *print =
            named(new QPushButton(QStringLiteral("Print Leave Summary Report"), p), "BitBtnPrintSummary");
        connect(print, &QPushButton::clicked, this, &TFormVerlof::PrintSummaryClick);
        grid->addWidget(print, 0, 0, 1, 2);
        auto *group = named(new QGroupBox(QStringLiteral("Per Workgroup"), p), "GroupBoxWorkgroup");
        auto *groupLayout = new QVBoxLayout(group);
        ComboWorkgroup = named(new QComboBox(group), "ComboWorkgroup");
        // Filled once, at construction: a work group added while the dialog is open does not
        // appear until it is created again.
        ComboWorkgroup->addItems(workGroupNames(dm));
        ComboWorkgroup->setMinimumWidth(180);
        CheckPerWorkgroup =
            named(new QCheckBox(QStringLiteral("Print Per Workgroup"), group), "CheckPerWorkgroup");
        groupLayout->addWidget(ComboWorkgroup);
        groupLayout->addWidget(CheckPerWorkgroup);
        grid->addWidget(group, 1, 0, 1, 2);
        grid->addWidget(label(p, "Label5", QStringLiteral("From Employee")), 2, 0);
        // From and To are stored in BKlok and EKlok of the company record. They count only while
        // CheckPerWorkgroup is off; see reportSelection.
        DBLookupFrom = employeeList(p, "DBLookupFrom", DataSource1, "BKlok", DataSource16);
        grid->addWidget(DBLookupFrom, 2, 1);
        grid->addWidget(label(p, "Label6", QStringLiteral("To Employee")), 3, 0);
        DBLookupTo = employeeList(p, "DBLookupTo", DataSource1, "EKlok", DataSource16);
        grid->addWidget(DBLookupTo, 3, 1);
        auto *detail = named(new QPushButton(QStringLiteral("Leave Detail"), p), "BitBtnDetail");
        connect(detail, &QPushButton::clicked, this, &TFormVerlof::LeaveDetailClick);
        grid->addWidget(detail, 4, 0, 1, 2);
        grid->setColumnStretch(2, 1);
        grid->setRowStretch(5, 1);
    }

    // 3: the totals over every row.
    {
        QWidget *p = page("TabSheet3", QStringLiteral("MAIN SUMMARY"));
        auto *grid = new QGridLayout(p);
        auto *recalc = named(new QPushButton(QStringLiteral("Recalc leave totals"), p), "BitBtnRecalc");
        recalc->setToolTip(QStringLiteral("Verlofsyfers word bereken vanaf alle beskikbare rekords."));
        connect(recalc, &QPushButton::clicked, this, &TFormVerlof::RecalcClick);
        grid->addWidget(recalc, 0, 0, 1, 2);
        // The totals start in row 1, below the button, and with the legend they end in row 8, so
        // row 9 is the first free one and takes the stretch.
        addTotals(p, grid, 1, DataSource12, "Main");
        grid->setColumnStretch(2, 1);
        grid->setRowStretch(9, 1);
    }

    // 4: the payout.
    {
        QWidget *p = page("TabSheet4", QStringLiteral("Leave Payout"));
        auto *grid = new QGridLayout(p);
        grid->addWidget(label(p, "Label7", QStringLiteral("Leave available previous periods")), 0, 0);
        grid->addWidget(dbText(p, "DBTextBeskikb", DataSource12, "Beskikb"), 0, 1);
        grid->addWidget(label(p, "Label8", QStringLiteral("Leave for this period")), 1, 0);
        grid->addWidget(dbText(p, "DBTextVerlofink", DataSource16, "Verlofink"), 1, 1);
        grid->addWidget(label(p, "Label9", QStringLiteral("Leave that will be paid out")), 2, 0);
        grid->addWidget(dbText(p, "DBTextVerlofbal", DataSource16, "Verlofbal"), 2, 1);
        auto *heading =
            label(p, "Label10", QStringLiteral("Carry over available leave days to the paysheet."));
        heading->setStyleSheet(QStringLiteral("font-weight: bold"));
        grid->addWidget(heading, 0, 2, 1, 2);
        grid->addWidget(
            label(p, "Label11",
                  QStringLiteral(
                      "Tariff1 in the paysheet file will be used. The factor should be 1 in case the unit "
                      "of tariff1 is in days and it should be 9 in case unit of tariff1 is in hours")),
            1, 2, 2, 2);
        grid->addWidget(label(p, "Label12", QStringLiteral("Factor")), 3, 2);
        // The preset 1 suits a tariff per day, as the text above explains. The entry is free text
        // and is not checked until PayoutClick reads it.
        EditFactor = named(new QLineEdit(QStringLiteral("1"), p), "EditFactor");
        EditFactor->setMaximumWidth(80);
        grid->addWidget(EditFactor, 3, 3);
        grid->addWidget(label(p, "Label13", QStringLiteral("Earning account number")), 4, 2);
        ComboBox1 = named(new QComboBox(p), "ComboBox1");
        for (int line = 4; line <= 10; ++line)
            ComboBox1->addItem(QStringLiteral("Acc %1: ").arg(line) + paySheet_.earningLineText(line));
        // Nothing is preselected, so the user has to choose an account; PayoutClick refuses to go
        // on while the index is negative.
        ComboBox1->setCurrentIndex(-1);
        ComboBox1->setMinimumWidth(200);
        grid->addWidget(ComboBox1, 4, 3);
        auto *warning =
            label(p, "Label14",
                  QStringLiteral("You must click on VERWERK/PROCESS before paying out any leave balances"));
        warning->setStyleSheet(QStringLiteral("color: #b00000"));
        grid->addWidget(warning, 5, 0, 1, 4);
        grid->addWidget(
            label(p, "Label15", QStringLiteral("This option will also updates the  LEAVE file below.")), 6, 0,
            1, 4);
        BitBtnPayout = named(new QPushButton(QStringLiteral("Leave payout"), p), "BitBtnPayout");
        connect(BitBtnPayout, &QPushButton::clicked, this, &TFormVerlof::PayoutClick);
        grid->addWidget(BitBtnPayout, 7, 3);
        grid->setColumnStretch(3, 1);
        grid->setRowStretch(8, 1);
    }

    // 5: help videos.
    {
        QWidget *p = page("TabSheet5", QStringLiteral("Help"));
        auto *box = new QVBoxLayout(p);
        const char *captions[] = {"Enter leave taken.", "Enter opening balances.", "Enter leave earned.",
                                  "Procedure for paying out leave.", "Print of leave reports."};
        for (int i = 0; i < 5; ++i) {
            auto *b = new QPushButton(text(captions[i]), p);
            b->setObjectName(QStringLiteral("BitBtnHelp%1").arg(i + 1));
            // The index is captured by value, so each button keeps its own number after the loop
            // has moved on.
            connect(b, &QPushButton::clicked, this, [this, i] { HelpClick(i); });
            box->addWidget(b, 0, Qt::AlignLeft);
            HelpButtons << b;
        }
        box->addStretch();
    }

    // The handlers are connected after all pages are built, so none of them can run while a
    // control it uses is still missing. The Recalc menu item and the button on the third page
    // share one handler.
    connect(Edit1, &QLineEdit::textChanged, this, &TFormVerlof::SearchChanged);
    connect(Redigeer1, &QAction::triggered, this, &TFormVerlof::RedigeerClick);
    connect(Recalc1, &QAction::triggered, this, &TFormVerlof::RecalcClick);
    connect(DeleteCurrent1, &QAction::triggered, this, &TFormVerlof::DeleteCurrentClick);
    connect(DeleteAll1, &QAction::triggered, this, &TFormVerlof::DeleteAllClick);
    connect(PrintApplication1, &QAction::triggered, this, &TFormVerlof::PrintApplicationClick);
}

TFormVerlof::~TFormVerlof()
{
    // The check matters when a second dialog was created before this one is destroyed: the pointer
    // then belongs to the newer one and must stay.
    if (FormVerlof == this)
        FormVerlof = nullptr;
}

void TFormVerlof::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once, for instance after being hidden. The flag limits the
    // positioning to the first time, so that a later show does not take the user away from the
    // employee reached since.
    if (shown_)
        return;
    shown_ = true;
    bool ok = false;
    // BStaatNommer is read here and not in the constructor, so it can still be set between
    // creation and showing. If it is empty or not a whole number, the pay sheet stays on its
    // current row.
    const int number = BStaatNommer.trimmed().toInt(&ok);
    if (ok)
        platform::ui::handleErrors([&] { Formdata->Table16.locate({QStringLiteral("Nommer")}, {number}); });
}

// Runs at every change of the text, not on Enter: typing 123 looks for 1, then 12, then 123. Text
// that is not a whole number, an empty box included, gives the message and leaves the row alone.
void TFormVerlof::SearchChanged(const QString &typed)
{
    bool ok = false;
    const int number = typed.trimmed().toInt(&ok);
    if (!ok) {
        platform::ui::error(QStringLiteral("'%1' is not a valid integer value").arg(typed));
        return;
    }
    platform::ui::handleErrors([&] { Formdata->Table16.locate({QStringLiteral("Nommer")}, {number}); });
}

// Unlocks the grid for the rest of the dialog's life; no handler here locks it again.
void TFormVerlof::RedigeerClick()
{
    DBGrid1->setReadOnly(false);
    DBGrid1->setStyleSheet(QStringLiteral("QTableView { background-color: white; }"));
}

void TFormVerlof::HelpClick(int index)
{
    // The file is read at each click, so a changed address works without reopening the dialog. An
    // index outside helpKeys gives an empty key instead of an invalid access.
    const platform::ini::IniFile ini(
        platform::core::joinPath(platform::core::programFolder(), data::InstallationSettingsFile));
    const QString address = ini.readString(QStringLiteral("LeaveHelp"), helpKeys().value(index)).trimmed();
    // A help subject without an address is passed over silently; only a failure to open an
    // existing address is reported.
    if (address.isEmpty())
        return;
    QString failure;
    if (!platform::core::launcher().openDocument(address, &failure))
        platform::ui::error(failure);
}

// No dates are passed, so the totals cover all leave rows. SummariseClick makes the same call with
// the period dates.
void TFormVerlof::RecalcClick()
{
    platform::ui::handleErrors([&] {
        employees::postCompany(*Formdata);
        employees::storeLeaveTotals(*Formdata);
    });
}

void TFormVerlof::SummariseClick()
{
    platform::ui::handleErrors([&] {
        employees::postCompany(*Formdata);
        // The dates are read after postCompany, so a date just typed in the boxes counts. The
        // result is shown in the same fields as the full totals, and RecalcClick brings the full
        // totals back.
        employees::storeLeaveTotals(*Formdata, employees::periodDates(*Formdata));
    });
}

void TFormVerlof::DeleteCurrentClick()
{
    // Only an explicit Yes goes on; any other answer leaves the leave rows as they are.
    if (platform::ui::ask({.kind = platform::ui::MessageKind::Warning,
                           .text = QStringLiteral("Delete all leave detail for current person ?"),
                           .buttons = platform::ui::Buttons::YesNo}) != platform::ui::Answer::Yes)
        return;
    platform::ui::handleErrors([&] { employees::deleteCurrentLeave(*Formdata); });
}

void TFormVerlof::DeleteAllClick()
{
    // Asked separately from the deletion for one person, with a text that names all employees,
    // since the two menu items lie next to each other.
    if (platform::ui::ask({.kind = platform::ui::MessageKind::Warning,
                           .text = QStringLiteral("Delete all leave detail for all employees ?"),
                           .buttons = platform::ui::Buttons::YesNo}) != platform::ui::Answer::Yes)
        return;
    platform::ui::handleErrors([&] { employees::deleteAllLeave(*Formdata); });
}

platform::db::Filter TFormVerlof::reportSelection()
{
    // The two selections exclude each other. With the box checked only the work group counts and
    // the From and To employees are ignored; otherwise only the employee range counts.
    if (CheckPerWorkgroup->isChecked())
        return employees::workGroupFilter(ComboWorkgroup->currentText());
    return employees::employeeRangeFilter(*Formdata);
}

void TFormVerlof::PrintSummaryClick()
{
    platform::ui::handleErrors([&] {
        employees::postCompany(*Formdata);
        // The totals are stored afresh without dates, so the report does not print figures left
        // over from a summary between two dates.
        employees::storeLeaveTotals(*Formdata);
        // The work group's name goes along only when the selection is by work group. The test must
        // match the one in reportSelection, or the name would not fit the rows.
        previewSummary(reportSelection(),
                       CheckPerWorkgroup->isChecked() ? ComboWorkgroup->currentText() : QString(), true);
    });
}

void TFormVerlof::LeaveDetailClick()
{
    platform::ui::handleErrors([&] {
        // Unlike the summary, the detail preview needs no stored totals, so posting the company
        // record is the only preparation.
        employees::postCompany(*Formdata);
        previewDetail(reportSelection());
    });
}

void TFormVerlof::PayoutClick()
{
    // The account is checked before the question is asked, so the user is not made to confirm a
    // payout that cannot start.
    const int index = ComboBox1->currentIndex();
    if (index < 0) {
        platform::ui::showMessage(QStringLiteral("No transferring account is selected!"));
        return;
    }
    if (platform::ui::ask(
            {.kind = platform::ui::MessageKind::Warning,
             .text = QStringLiteral("Dra verlof dae oor na die BETAALLêER en na die geselekteerde "
                                    "reknr - is u seker?"),
             .buttons = platform::ui::Buttons::YesNo}) != platform::ui::Answer::Yes)
        return;
    TFormdata &dm = *Formdata;
    platform::ui::handleErrors([&] { employees::postCompany(dm); });
    // Closed without "Accept": no ranges were chosen, so nothing is paid out.
    if (paySheet_.showPayslipOptions() != QDialog::Accepted) {
        paySheet_.closePayslipOptionsData();
        return;
    }
    // Read only after the options dialog was accepted, because the ranges are chosen there.
    const employees::PayGroupRange groups = employees::readPayGroupRange(dm.payrollFolder());
    const std::optional<double> factor = employees::readFactor(EditFactor->text());
    // By now the options dialog has run, so this exit has to close its data as well, just like the
    // declined dialog above and the normal end below. A new return added after showPayslipOptions
    // needs the same call.
    if (!factor) {
        platform::ui::error(
            QStringLiteral("'%1' is not a valid floating point value").arg(EditFactor->text()));
        paySheet_.closePayslipOptionsData();
        return;
    }
    // With the third entry chosen the index is 2 and the leave goes to account 6.
    platform::ui::handleErrors([&] { employees::payOutLeave(dm, 4 + index, *factor, groups); });
    paySheet_.closePayslipOptionsData();
}

void TFormVerlof::SummaryReportClick()
{
    // Posted before the modal dialog opens, so that it starts from the dates now in the boxes.
    // ConsolidateClick keeps the same order.
    platform::ui::handleErrors([&] { employees::postCompany(*Formdata); });
    platform::ui::runModal<TFormLeaveOptions>(this);
}

void TFormVerlof::ConsolidateClick()
{
    platform::ui::handleErrors([&] { employees::postCompany(*Formdata); });
    platform::ui::runModal<TFormConsolidateOptions>(this);
}

QDateTime TFormVerlof::reportTime() const
{
    // A valid ReportTime fixes the time for all reports. Without one the clock is read at each
    // call, so a caller that needs one time in several places should keep the result.
    return ReportTime.isValid() ? ReportTime : QDateTime::currentDateTime();
}
