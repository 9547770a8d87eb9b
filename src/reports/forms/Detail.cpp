/*
 * Shows payroll transactions on screen per employee and per account for the selected periods, adds
 * them up on request and prints them through a preview. Employees is the master of Accounts, and
 * Transactions is set up against Accounts, so the two navigators decide what the grid shows.
 * FormActivate() works out the ranges and lists and fills the datasets; it runs through build() on
 * the first showing, when the user returns to the application and after a preview. The ranges_ and
 * lists_ it leaves behind also feed the printed report, so it has to run before
 * SpeedButton2Click(). Once done() has closed the datasets, build() does nothing more.
 */
#include "reports/forms/Detail.h"

#include "reports/forms/ReportPreview.h"

#include "reports/logic/AccountTotals.h"

#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/NumberFormat.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

using platform::db::Dataset;
using platform::db::Table;
using platform::ui::handleErrors;
using platform::ui::NavButton;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 540;

// Returns the widget with its own type, so that creating, naming and assigning fit in one
// expression. The names matter: the English captions are keyed by them.
template <class W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, const QRect &at)
{
    auto *l = named(new QLabel(text, parent), name);
    l->setGeometry(at);
    return l;
}

// A null date gives an empty text. The grid's date columns use the same yyyy/MM/dd form.
QString shownDate(const platform::db::Field &field)
{
    return field.isNull() ? QString() : field.asDate().toString(QStringLiteral("yyyy/MM/dd"));
}

} // namespace

// Builds the widgets and links the datasets but opens none of the three; that waits for
// FormActivate(). The data sources only receive the addresses of the member datasets.
TFormdetail::TFormdetail(QWidget *parent)
    : QDialog(parent), employeesSource_(&Employees), accountsSource_(&Accounts),
      transactionsSource_(&Transactions)
{
    setObjectName(QStringLiteral("Formdetail"));
    setWindowTitle(QStringLiteral("Detail verslae per werknemer per rekening oor 'n gegewe periode"));
    setFixedSize(kWidth, kHeight);

    Employees.setIndexName(QStringLiteral("numeries"));
    Accounts.setIndexName(QStringLiteral("numeries"));
    // Limits Accounts to the rows whose Nommer equals that of the current employee, so moving in
    // Employees changes the accounts on offer.
    Accounts.setMasterLink(&Employees, {QStringLiteral("Nommer")}, {QStringLiteral("Nommer")});
    Transactions.setObjectName(QStringLiteral("Transactions"));
    reports::setUpDetailTransactions(Transactions, Accounts);
    // SpeedButton2Click() reads the payroll's name through this dataset, so it is defined before
    // any button can be pressed.
    reports::definePayrollName(CDS_StelselInfo);

    Label1 = label(this, "Label1", QStringLiteral("NAAM :"), QRect(12, 14, 84, 20));
    DBText1 = named(new platform::ui::DbText(this), "DBText1");
    DBText1->setGeometry(100, 14, 340, 20);
    DBText1->setDataSource(&employeesSource_);
    DBText1->setDataField(QStringLiteral("Naam"));
    DBNavigator1 = named(new platform::ui::DbNavigator(this), "DBNavigator1");
    DBNavigator1->setDataSource(&employeesSource_);
    // Only moving is offered; the navigator gives no way to add, change or delete an employee.
    DBNavigator1->setVisibleButtons({NavButton::Prior, NavButton::Next});
    DBNavigator1->button(NavButton::Prior)->setToolTip(QStringLiteral("Vorige persoon"));
    DBNavigator1->button(NavButton::Next)->setToolTip(QStringLiteral("Volgende persoon"));
    DBNavigator1->setGeometry(450, 12, 60, 24);

    Label2 = label(this, "Label2", QStringLiteral("PERIODE :"), QRect(12, 44, 84, 20));
    Label3 = label(this, "Label3", QStringLiteral("Vanaf"), QRect(100, 44, 48, 20));
    BeginDateText = label(this, "BeginDateText", QString(), QRect(150, 44, 90, 20));
    Label4 = label(this, "Label4", QStringLiteral("Tot"), QRect(246, 44, 40, 20));
    EndDateText = label(this, "EndDateText", QString(), QRect(288, 44, 90, 20));

    Label5 = label(this, "Label5", QStringLiteral("REKENING :"), QRect(12, 74, 84, 20));
    DBText2 = named(new platform::ui::DbText(this), "DBText2");
    DBText2->setGeometry(100, 74, 340, 20);
    DBText2->setDataSource(&accountsSource_);
    DBText2->setDataField(QStringLiteral("Beskrywing"));
    DBNavigator2 = named(new platform::ui::DbNavigator(this), "DBNavigator2");
    DBNavigator2->setDataSource(&accountsSource_);
    DBNavigator2->setVisibleButtons({NavButton::Prior, NavButton::Next});
    DBNavigator2->button(NavButton::Prior)->setToolTip(QStringLiteral("Vorige rekening"));
    DBNavigator2->button(NavButton::Next)->setToolTip(QStringLiteral("Volgende rekening"));
    DBNavigator2->setGeometry(450, 72, 60, 24);

    SpeedButton1 = named(new QToolButton(this), "SpeedButton1");
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    SpeedButton1->setGeometry(530, 12, 32, 32);
    SpeedButton2 = named(new QToolButton(this), "SpeedButton2");
    SpeedButton2->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    SpeedButton2->setGeometry(570, 12, 32, 32);

    // The four total boxes, each under its caption.
    const struct
    {
        // The captions and boxes are references to the member pointers, so the loop below assigns
        // Label6 to Label9 and Edit1 to Edit4 themselves, not copies.
        QLabel *&caption;
        const char *captionName;
        const char *text;
        QLineEdit *&box;
        const char *boxName;
    } totals[] = {{Label6, "Label6", "Hoeveelheid", Edit1, "Edit1"},
                  {Label7, "Label7", "Debiet Totaal", Edit2, "Edit2"},
                  {Label8, "Label8", "Krediet Totaal", Edit3, "Edit3"},
                  {Label9, "Label9", "Netto", Edit4, "Edit4"}};
    // Boxes are 130 wide with a gap of 10, so they start at 12, 152, 292 and 432, and the last
    // ends at 562.
    int x = 12;
    for (const auto &t : totals) {
        t.caption = label(this, t.captionName, QString::fromLatin1(t.text), QRect(x, 104, 130, 20));
        t.box = named(new QLineEdit(this), t.boxName);
        t.box->setGeometry(x, 126, 130, 24);
        t.box->setReadOnly(true);
        t.box->setAlignment(Qt::AlignRight);
        x += 140;
    }

    DBGrid1 = named(new platform::ui::DbGrid(this), "DBGrid1");
    // Leaves 12 pixels on either side: 800 - 24 = 776 wide. The height is 540 - 216 = 324, so the
    // grid ends at 484, 12 above the button that starts at 496.
    DBGrid1->setGeometry(12, 160, kWidth - 24, kHeight - 216);
    DBGrid1->setDataSource(&transactionsSource_);
    // Gives an empty cell for a null or invalid value instead of formatting it as a date.
    const auto date = [](const QVariant &v) {
        return v.isNull() || !v.isValid() ? QString() : v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    };
    // The English titles below refer to these columns by the same field names, as in
    // "DBGrid1/Datum", so a change to a field name must be made in both places.
    DBGrid1->setColumns({{QStringLiteral("Periode"), {}, 60},
                         {QStringLiteral("Datum"), {}, 80, false, date},
                         {QStringLiteral("Verwysing"), {}, 80},
                         {QStringLiteral("Beskrywing"), {}, 160},
                         {QStringLiteral("Hoev"), {}, 60},
                         {QStringLiteral("Tarief"), {}, 70},
                         {QStringLiteral("Debiet"), {}, 80},
                         {QStringLiteral("Krediet"), {}, 80},
                         {QStringLiteral("Bygewerk"), {}, 90}});
    DBGrid1->setReadOnly(true);

    BitBtn1 = named(new QPushButton(QStringLiteral("&Voltooi"), this), "BitBtn1");
    // Keeps the 12 pixel margin: the button runs from 680 to 788 across and from 496 to 528 down.
    BitBtn1->setGeometry(kWidth - 120, kHeight - 44, 108, 32);

    // The click handlers run inside handleErrors, as build() does with FormActivate(), so that an
    // error is dealt with there and does not escape from the slot into Qt's event loop.
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { handleErrors([this] { SpeedButton1Click(); }); });
    connect(SpeedButton2, &QToolButton::clicked, this,
            [this] { handleErrors([this] { SpeedButton2Click(); }); });
    // accept() passes through done(), which closes the datasets.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    // Has to come after the widgets are created and named, since the entries go by object name.
    // The entry with the empty name is the window title.
    platform::ui::toEnglish(
        *this,
        {{QString(),
          QStringLiteral("Detailed report per employee and per account for the span of specified periods")},
         {QStringLiteral("Label1"), QStringLiteral("NAME:")},
         {QStringLiteral("Label2"), QStringLiteral("PERIOD:")},
         {QStringLiteral("Label3"), QStringLiteral("From")},
         {QStringLiteral("Label4"), QStringLiteral("to")},
         {QStringLiteral("Label5"), QStringLiteral("ACCOUNT:")},
         {QStringLiteral("Label6"), QStringLiteral("Quantity")},
         {QStringLiteral("Label7"), QStringLiteral("Debit total")},
         {QStringLiteral("Label8"), QStringLiteral("Credit total")},
         {QStringLiteral("Label9"), QStringLiteral("Balance")},
         {QStringLiteral("BitBtn1"), QStringLiteral("Done")},
         {QStringLiteral("DBGrid1/Periode"), QStringLiteral("Period")},
         {QStringLiteral("DBGrid1/Datum"), QStringLiteral("Date")},
         {QStringLiteral("DBGrid1/Verwysing"), QStringLiteral("Reference")},
         {QStringLiteral("DBGrid1/Beskrywing"), QStringLiteral("Description")},
         {QStringLiteral("DBGrid1/Hoev"), QStringLiteral("Qty")},
         {QStringLiteral("DBGrid1/Tarief"), QStringLiteral("Tariff")},
         {QStringLiteral("DBGrid1/Debiet"), QStringLiteral("Debit")},
         {QStringLiteral("DBGrid1/Krediet"), QStringLiteral("Credit")},
         {QStringLiteral("DBGrid1/Bygewerk"), QStringLiteral("Added by")}});
    platform::ui::centreOnScreen(*this);
    // With this form as the receiver, the connection ends when the form is destroyed.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &TFormdetail::applicationStateChanged);
}

// Undoes the links while all three datasets still exist, starting at the detail end, so none is
// left pointing at a master that is already gone.
TFormdetail::~TFormdetail()
{
    Transactions.clearMasterLink();
    Accounts.clearMasterLink();
}

// Needs no matching call to enable: FormActivate() releases the controls however often they were
// disabled, including the times counted here.
void TFormdetail::suspendDisplay()
{
    for (Dataset *d : std::initializer_list<Dataset *>{&Employees, &Accounts, &Transactions})
        d->disableControls();
}

void TFormdetail::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first showing builds. Later rebuilds come from the application becoming active or
    // from the end of a preview.
    if (shown_)
        return;
    shown_ = true;
    build();
}

// The single way into FormActivate(). It refuses to start again while a build is running, for
// instance when an error box makes the application state change, and it refuses after closing,
// when a build would open the datasets again.
void TFormdetail::build()
{
    if (building_ || closed_)
        return;
    building_ = true;
    // Remembered so that coming back to the application does not repeat a build that has just
    // failed. The flag is set anew by every build, so a later success clears it.
    lastBuildFailed_ = !handleErrors([this] { FormActivate(); });
    builtSinceLeft_ = true;
    building_ = false;
}

// Rebuilds once for each return to the application. Leaving clears builtSinceLeft_, the next
// activation builds and sets it, and a further activation without leaving does nothing.
void TFormdetail::applicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive) {
        // A state change during a build is not the user leaving, so it must not cause another
        // build.
        if (!building_)
            builtSinceLeft_ = false;
        return;
    }
    // Requiring this form to be the active modal widget keeps it from rebuilding underneath a
    // preview or message box opened on top of it.
    if (!builtSinceLeft_ && !lastBuildFailed_ && isVisible() && QApplication::activeModalWidget() == this)
        build();
    // Set even when the build was skipped, so this return counts as handled.
    builtSinceLeft_ = true;
}

// Reads the ranges, then the lists for those ranges, then filters and fills the datasets; each
// step uses the result of the one before. It may run many times while the form is open.
void TFormdetail::FormActivate()
{
    TFormdata &dm = *Formdata;
    Table &company = dm.Tablemagt;
    if (!company.active())
        company.open();
    ranges_ = reports::detailRanges(company);
    // Also written to the shared pay sheet state, so code elsewhere that reads it sees the period
    // range of this form.
    data::paySheetState.FilterBeginPeriod = ranges_.periods.first;
    data::paySheetState.FilterEndPeriod = ranges_.periods.last;
    // An empty company table has no record to read the dates from, so both labels stay blank.
    BeginDateText->setText(company.isEmpty() ? QString()
                                             : shownDate(company.fieldByName(QStringLiteral("BPerDatum"))));
    EndDateText->setText(company.isEmpty() ? QString()
                                           : shownDate(company.fieldByName(QStringLiteral("EPerDatum"))));

    // Kept in a member because the printed report is made from the same lists as the screen.
    lists_ = reports::detailLists(dm.payrollFolder(), ranges_);
    // Keeps the grid, texts and navigators from following every step of the reload.
    for (Dataset *d : std::initializer_list<Dataset *>{&Employees, &Accounts, &Transactions})
        d->disableControls();
    // Releases the controls when the function is left, also by an exception; otherwise the form
    // would stay frozen after a failed load. The loop runs until nothing is disabled, because
    // suspendDisplay() may have added to the count.
    struct Resume
    {
        TFormdetail &form;
        ~Resume()
        {
            for (Dataset *d :
                 std::initializer_list<Dataset *>{&form.Employees, &form.Accounts, &form.Transactions})
                while (d->controlsDisabled())
                    d->enableControls();
        }
    } resume{*this};
    // Set before Transactions is opened below, so the period filter is already in place at the
    // first opening.
    reports::filterDetailPeriods(Transactions, ranges_.periods);
    reports::loadDetailLists(Employees, Accounts, lists_);
    // Opened by the first build only. On a rebuild it stays open, and just the filter and the
    // lists are renewed.
    if (!Transactions.active()) {
        Transactions.setDatabaseName(dm.payrollFolder());
        Transactions.open();
    }
    // Master first: moving Employees decides which accounts are shown, and the account decides the
    // transactions. A rebuild therefore returns to the first employee.
    Employees.first();
    Accounts.first();
    Transactions.first();
}

// All four boxes are filled from one result, so the net amount belongs to the same rows as the
// debit and credit beside it.
void TFormdetail::SpeedButton1Click()
{
    const reports::DetailTotals t = reports::detailTotals(Transactions);
    Edit1->setText(platform::core::formatFixed(t.quantity, 2, 12));
    Edit2->setText(reports::totalText(t.debit));
    Edit3->setText(reports::totalText(t.credit));
    Edit4->setText(reports::totalText(t.net()));
}

void TFormdetail::SpeedButton2Click()
{
    TFormdata &dm = *Formdata;
    const reports::PayrollNameRecord payrollName(CDS_StelselInfo, data::shellState.Stelsel);

    reports::DetailHeading heading;
    // The name is read only from an open table that has a record; otherwise the heading goes
    // without a company.
    if (dm.Tablemagt.active() && !dm.Tablemagt.isEmpty())
        heading.company = dm.Tablemagt.fieldByName(QStringLiteral("FirmaNaam")).asString();
    heading.payroll = payrollName.name();
    heading.dates = Dates;
    // Gathered from the payroll folder with the kept ranges and lists, not from the form's own
    // datasets, so the report does not depend on the employee and account now selected.
    const std::vector<reports::DetailEmployeeSection> rows =
        reports::detailReportRows(dm.payrollFolder(), ranges_, lists_);
    const platform::report::Document doc = reports::detailReport(heading, rows);
    // The preview can ask for the report again with another page setup. The callback lays out the
    // same rows without reading them again, and it holds heading and rows by reference, so it must
    // not be used after this function returns.
    reports::previewReport(doc, this, [&](const platform::report::PageSetup &page) {
        return reports::detailReport(heading, rows, page);
    });
    // The window is active again.
    build();
}

void TFormdetail::FormClose()
{
    // Set before the datasets are closed, so nothing that happens during closing can start a build
    // and open them again.
    closed_ = true;
    Transactions.close();
    Accounts.close();
    Employees.close();
}

// accept() and reject() both end here, so the datasets are closed whichever way the dialog is
// left, and before the caller gets the result.
void TFormdetail::done(int result)
{
    FormClose();
    QDialog::done(result);
}
