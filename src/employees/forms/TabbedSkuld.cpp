/*
 * Builds the two-page accounts dialog over the shared Formdata tables and decides which balances
 * to recompute when it opens. Each showing goes from showEvent to FormShow, which opens Trek,
 * switches the tables' controls back on and picks a recompute by the caller code; hideEvent closes
 * Trek again. The arithmetic is left to the employees functions, which report progress through a
 * callback that steps a bar owned by the pay sheet. Closing has its own order: CloseClick has the
 * balance row closed first and accepts the dialog only when that succeeded.
 */
#include "employees/forms/TabbedSkuld.h"

#include "employees/forms/SkuldUitwis.h"
#include "employees/logic/EmployeeAccounts.h"
#include "data/forms/PaySheetContext.h"
#include "data/logic/Unitdata.h"

#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

// Null until the code that creates the dialog assigns it; the constructor does not register itself
// here.
TTabbedSkuldDlg *TabbedSkuldDlg = nullptr;

namespace {

using platform::ui::GridColumn;
using platform::ui::NavButton;

// The date column both formats and parses with this one pattern, so a cell showing 2024/03/05 can
// be typed back as the same day. Changing it changes what the user may enter as well as what is
// shown.
const QString kLedgerDate = QStringLiteral("yyyy/MM/dd");

platform::ui::DbText *nameText(QWidget *parent, const char *name, platform::db::DataSource *source,
                               const char *field)
{
    auto *text = new platform::ui::DbText(parent);
    text->setObjectName(QString::fromUtf8(name));
    text->setDataSource(source);
    text->setDataField(QString::fromUtf8(field));
    return text;
}

// Offers row changes but no movement buttons; the user picks a row in the grid that shares the
// data source. DBNavigator1 is the reverse, movement only, because its grid is read-only.
platform::ui::DbNavigator *editNavigator(QWidget *parent, const char *name, platform::db::DataSource *source)
{
    auto *nav = new platform::ui::DbNavigator(parent);
    nav->setObjectName(QString::fromUtf8(name));
    nav->setDataSource(source);
    nav->setVisibleButtons({NavButton::Insert, NavButton::Delete, NavButton::Post, NavButton::Cancel});
    return nav;
}

} // namespace

TTabbedSkuldDlg::TTabbedSkuldDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TabbedSkuldDlg"));
    // English in both interface languages.
    setWindowTitle(QStringLiteral("Accounts"));

    DataSource2 = new platform::db::DataSource(this);
    DataSource2->setObjectName(QStringLiteral("DataSource2"));
    DataSource18 = new platform::db::DataSource(this);
    DataSource18->setObjectName(QStringLiteral("DataSource18"));
    DataSource19 = new platform::db::DataSource(this);
    DataSource19->setObjectName(QStringLiteral("DataSource19"));
    dsrek = new platform::db::DataSource(this);
    dsrek->setObjectName(QStringLiteral("dsrek"));
    // Formdata must exist before the dialog is constructed: the sources are bound here and nowhere
    // else in this class. Without it the widgets are still built, but their sources have no table
    // behind them.
    if (Formdata) {
        DataSource2->setDataSet(&Formdata->Table1);
        DataSource18->setDataSet(&Formdata->Table18);
        DataSource19->setDataSet(&Formdata->Table19);
        dsrek->setDataSet(&Formdata->Trek);
    }

    auto *layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Rekeninge"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Transaksies"));
    layout->addWidget(PageControl1);

    // "Rekeninge": the accounts on the left, the account's balance rows on the right.
    {
        auto *page = new QHBoxLayout(TabSheet1);
        auto *left = new QVBoxLayout;
        DBGrid1 = new platform::ui::DbGrid(TabSheet1);
        DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
        DBGrid1->setDataSource(DataSource2);
        // Each column gives the table's field name, then the heading, then the width. The field
        // names have to match the table, while the headings can be changed freely.
        DBGrid1->setColumns({GridColumn{QStringLiteral("No"), QStringLiteral("No"), 40},
                             GridColumn{QStringLiteral("Beskrywing"), QStringLiteral("Description"), 200}});
        // Accounts are only chosen here, not edited, which is why this grid is read-only and
        // DBGrid2 beside it is not.
        DBGrid1->setReadOnly(true);
        DBGrid1->setMinimumWidth(280);
        left->addWidget(DBGrid1);
        DBNavigator1 = new platform::ui::DbNavigator(TabSheet1);
        DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
        DBNavigator1->setDataSource(DataSource2);
        DBNavigator1->setVisibleButtons(
            {NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last});
        left->addWidget(DBNavigator1);
        page->addLayout(left);

        auto *right = new QVBoxLayout;
        auto *buttons = new QHBoxLayout;
        BitBtn1 = new QPushButton(QStringLiteral("Herbereken"), TabSheet1);
        BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
        BitBtn1->setToolTip(QStringLiteral("Druk eenkeer om almal se skuldbalanse te herbereken"));
        BitBtn3 = new QPushButton(QStringLiteral("Remove/Consolidate transactions"), TabSheet1);
        BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
        BitBtn2 = new QPushButton(QStringLiteral("Close"), TabSheet1);
        BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
        buttons->addWidget(BitBtn1);
        buttons->addWidget(BitBtn3);
        buttons->addStretch();
        buttons->addWidget(BitBtn2);
        right->addLayout(buttons);
        auto *who = new QHBoxLayout;
        Label1 = new QLabel(QStringLiteral("Number/Name"), TabSheet1);
        Label1->setObjectName(QStringLiteral("Label1"));
        DBText1 = nameText(TabSheet1, "DBText1", dsrek, "Nommer");
        DBText1->setMinimumWidth(50);
        DBText2 = nameText(TabSheet1, "DBText2", dsrek, "Van & voorletters");
        who->addWidget(Label1);
        who->addWidget(DBText1);
        who->addWidget(DBText2, 1);
        right->addLayout(who);
        DBNavigator2 = editNavigator(TabSheet1, "DBNavigator2", DataSource18);
        right->addWidget(DBNavigator2, 0, Qt::AlignLeft);
        DBGrid2 = new platform::ui::DbGrid(TabSheet1);
        DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
        DBGrid2->setDataSource(DataSource18);
        DBGrid2->setColumns({GridColumn{QStringLiteral("Klok"), QStringLiteral("No"), 60},
                             GridColumn{QStringLiteral("Balans"), QStringLiteral("Balance"), 110},
                             GridColumn{QStringLiteral("Rekening"), QStringLiteral("Account"), 70}});
        right->addWidget(DBGrid2);
        page->addLayout(right, 1);
    }

    // "Transaksies": the ledger of the balance row.
    {
        auto *page = new QVBoxLayout(TabSheet2);
        auto *top = new QHBoxLayout;
        DBNavigator3 = editNavigator(TabSheet2, "DBNavigator3", DataSource19);
        top->addWidget(DBNavigator3);
        Label2 = new QLabel(QStringLiteral("Number/Name"), TabSheet2);
        Label2->setObjectName(QStringLiteral("Label2"));
        DBText3 = nameText(TabSheet2, "DBText3", dsrek, "Nommer");
        DBText3->setMinimumWidth(50);
        DBText4 = nameText(TabSheet2, "DBText4", dsrek, "Van & voorletters");
        top->addSpacing(12);
        top->addWidget(Label2);
        top->addWidget(DBText3);
        top->addWidget(DBText4, 1);
        BitBtn4 = new QPushButton(QStringLiteral("Close"), TabSheet2);
        BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
        top->addWidget(BitBtn4);
        page->addLayout(top);
        DBGrid3 = new platform::ui::DbGrid(TabSheet2);
        DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
        DBGrid3->setDataSource(DataSource19);
        GridColumn date{QStringLiteral("Datum"), QStringLiteral("Date"), 90};
        // An empty field gives an invalid QDate, whose text is empty, so a row without a date
        // shows a blank cell.
        date.display = [](const QVariant &value) { return value.toDate().toString(kLedgerDate); };
        // Typed text is trimmed and stored as a date when it fits the pattern. Anything else, such
        // as 2024/02/30 or an emptied cell, goes to setFieldText as plain text, so the general
        // field rules decide what happens to it.
        date.write = [](platform::db::Field &field, const QString &text) {
            const QDate typed = QDate::fromString(text.trimmed(), kLedgerDate);
            if (typed.isValid())
                field.setAsDate(typed);
            else
                platform::ui::setFieldText(field, text);
        };
        // The date column is passed by value, so its display and write functions have to be set
        // before this call.
        DBGrid3->setColumns({date, GridColumn{QStringLiteral("Verw"), QStringLiteral("Reference"), 80},
                             GridColumn{QStringLiteral("Besonderhede"), QStringLiteral("Description"), 200},
                             GridColumn{QStringLiteral("Debiet"), QStringLiteral("Debit"), 85},
                             GridColumn{QStringLiteral("Krediet"), QStringLiteral("Credit"), 85},
                             GridColumn{QStringLiteral("Balans"), QStringLiteral("Balance"), 85},
                             GridColumn{QStringLiteral("Bygewerk"), QStringLiteral("Entry by"), 100},
                             GridColumn{QStringLiteral("Rekening"), QStringLiteral("Account"), 65},
                             GridColumn{QStringLiteral("Klok"), QStringLiteral("No"), 50}});
        page->addWidget(DBGrid3);
    }

    connect(BitBtn1, &QPushButton::clicked, this, &TTabbedSkuldDlg::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TTabbedSkuldDlg::CloseClick);
    connect(BitBtn3, &QPushButton::clicked, this, &TTabbedSkuldDlg::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TTabbedSkuldDlg::CloseClick);
    // Both close buttons answer Escape.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The shortcut takes Escape ahead of QDialog, whose own handling would reject the dialog
    // without running the closing step in CloseClick.
    connect(escape, &QShortcut::activated, this, &TTabbedSkuldDlg::CloseClick);

    resize(960, 480);
    platform::ui::removeCloseBox(*this);
    platform::ui::fitCaption(*this);
}

// FormShow touches tables and may fail, and Qt does not support exceptions leaving an event
// handler, so it runs inside handleErrors.
void TTabbedSkuldDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    platform::ui::handleErrors([this] { FormShow(); });
}

// Counterpart of the open in FormShow. Being tied to hiding rather than to a button, it runs
// whichever way the dialog goes away.
void TTabbedSkuldDlg::hideEvent(QHideEvent *event)
{
    if (Formdata)
        Formdata->Trek.close();
    QDialog::hideEvent(event);
}

// Prepares the tables and recomputes what the caller needs. It runs on each showing and again from
// BitBtn3Click while the dialog is still visible, so its steps must bear repeating with Trek
// already open.
void TTabbedSkuldDlg::FormShow()
{
    PageControl1->setCurrentWidget(TabSheet2);
    if (!Formdata)
        return;
    TFormdata &dm = *Formdata;
    dm.Trek.open();
    // Disabling can be nested, so one enable may not be enough: a table disabled twice passes
    // through the inner loop twice. Any level left over would keep the grids from following their
    // tables.
    for (platform::db::Dataset *d :
         {static_cast<platform::db::Dataset *>(&dm.Table1), static_cast<platform::db::Dataset *>(&dm.Table18),
          static_cast<platform::db::Dataset *>(&dm.Table19)})
        while (d->controlsDisabled())
            d->enableControls();

    const int code = data::shellState.CallerCode;
    // A non-zero result names the single account this caller is interested in. The order of the
    // tests matters: Nommer is read only when Table16 has a row, and the balances are recomputed
    // only after the employee's account was located, since recomputeRunningBalances gets no
    // account or number of its own. Codes 11 and 13 are reached only when accountOfCaller gives 0;
    // other codes recompute nothing.
    if (const int account = employees::accountOfCaller(code); account != 0) {
        if (dm.Table16.active() && !dm.Table16.isEmpty() &&
            employees::locateEmployeeAccount(dm, account,
                                             dm.Table16.fieldByName(QStringLiteral("Nommer")).asInteger()))
            employees::recomputeRunningBalances(dm);
    } else if (code == 11) {
        // Caller 11 recomputes everybody. The accounts page is brought forward and pending
        // messages are handled first, so that it can be painted before the long run; the ledger
        // page returns afterwards.
        PageControl1->setCurrentWidget(TabSheet1);
        platform::ui::processPendingMessages();
        startBar();
        employees::recomputeAllBalances(dm, [this] { stepBar(); });
        hideBar();
        PageControl1->setCurrentWidget(TabSheet2);
    } else if (code == 13) {
        // Caller 13 recomputes just the pay sheet's employee and stays on the ledger page.
        startBar();
        employees::recomputePaySheetEmployee(dm, [this] { stepBar(); });
        hideBar();
    }

    // The comparison is strict: 75 rows give no advice, 76 do. It comes last, so the rows are
    // counted after the recompute.
    if (dm.Table19.active() && dm.Table19.recordCount() > kAdviceRows)
        platform::ui::showMessage(QStringLiteral("You can reduce , remove or consolidate the transactions - "
                                                 "see \"Finance/Consol/Accounts page/Remove or "
                                                 "Consolidate button\""));
}

// The bar belongs to the pay sheet, so it is missing when no pay sheet is set or when that has no
// bar; the recompute then runs without one. Ten steps take it from 0 to 10.
void TTabbedSkuldDlg::startBar()
{
    platform::ui::ProgressBar *bar = paySheet_ ? paySheet_->progressBar() : nullptr;
    if (!bar)
        return;
    bar->setRange(0, 10);
    bar->setStep(1);
    bar->setValue(0);
    bar->show();
}

// Called back from inside a recompute. Pending messages are handled even when there is no bar,
// because the recompute otherwise holds up the window's painting.
void TTabbedSkuldDlg::stepBar()
{
    if (platform::ui::ProgressBar *bar = paySheet_ ? paySheet_->progressBar() : nullptr)
        bar->stepIt();
    platform::ui::processPendingMessages();
}

void TTabbedSkuldDlg::hideBar()
{
    if (platform::ui::ProgressBar *bar = paySheet_ ? paySheet_->progressBar() : nullptr)
        bar->hide();
}

// Passes no progress callback, so unlike the recomputes in FormShow this one does not move the pay
// sheet's bar.
void TTabbedSkuldDlg::BitBtn1Click()
{
    if (Formdata)
        platform::ui::handleErrors([] { employees::recomputeAllBalances(*Formdata); });
}

// handleErrors returns false when closing the row failed, and accept is then skipped. Accepting
// hides the dialog and so closes Trek, which means the row is dealt with while Trek is still open.
// Without Formdata there is no row to close and the dialog simply accepts.
void TTabbedSkuldDlg::CloseClick()
{
    // A row that cannot be stored keeps the dialog open.
    if (!Formdata || platform::ui::handleErrors([] { employees::closeBalanceRow(*Formdata); }))
        accept();
}

void TTabbedSkuldDlg::BitBtn3Click()
{
    // The consolidation dialog comes over this one, which then opens again as when shown.
    platform::ui::runModal<TSkuldUitwisForm>(this);
    // This dialog stayed visible beneath the other one, so no show event can be relied on and
    // FormShow is called directly. It may cover only one account, or nothing, depending on the
    // caller code; the full recompute after it brings the balances of all employees in line with
    // the changed ledger. An error in FormShow skips that recompute, as both share one handler.
    platform::ui::handleErrors([this] {
        FormShow();
        if (Formdata)
            employees::recomputeAllBalances(*Formdata);
    });
}
