/*
 * Runs the labour-allocation window over tables of the shared data module and its own DeptTable.
 * The constructor makes the data sources, then the pages, then the connections; the first show
 * opens the allocation tables and fills the pick lists. The commands ask first, settle what is
 * being typed, and do their work inside writing(), which rereads the tables because the commands
 * write through other objects. Closing goes through done(), which posts pending edits and then
 * lets FormClose close the tables and save the check box. The flags shown_ and closed_ keep
 * opening and closing to one time each.
 */
#include "reports/forms/ToedeelForm.h"

#include "reports/forms/Placed.h"

#include "reports/logic/LabourAllocation.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Seam.h"

#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <exception>

using platform::db::Dataset;
using platform::db::DataSource;
using platform::db::Table;
using platform::ui::handleErrors;
using reports::forms::button;
using reports::forms::label;
using reports::forms::named;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// The names of a list table's name field, in table order, read without moving its cursor.
QStringList names(Dataset &list, const char *field)
{
    QStringList out;
    // A closed table gives an empty list, so a pick list can be filled even when its table failed
    // to open.
    if (!list.active())
        return out;
    const int index = list.fieldIndex(text(field));
    const int count = list.recordCount();
    for (int position = 0; position < count; ++position) {
        const std::vector<QVariant> record = list.recordAt(position);
        // A negative index becomes a huge number as size_t, so this one test skips the record both
        // for a missing field and for a record that is too short.
        if (size_t(index) < record.size())
            out << record[size_t(index)].toString();
    }
    return out;
}

// The allocation tables of the data module, in the order the window opens them.
std::vector<Table *> allocationTables(TFormdata &dm)
{
    return {&dm.Table50, &dm.Table51, &dm.Table53, &dm.Table52};
}

} // namespace

TFormToedeel::TFormToedeel(QWidget *parent) : QDialog(parent)
{
    setObjectName(text("FormToedeel"));
    setWindowTitle(text("Toedelings"));
    setFixedSize(900, 640);

    TFormdata &dm = *Formdata;
    DataSource16 = new DataSource(&dm.Table16, this);
    DataSource53 = new DataSource(&dm.Table53, this);
    DataSource50 = new DataSource(&dm.Table50, this);
    DataSource51 = new DataSource(&dm.Table51, this);
    DataSource1 = new DataSource(&dm.Tablemagt, this);
    DataSource6 = new DataSource(&dm.Table6, this);
    DataSource4 = new DataSource(&dm.Table4, this);
    DeptSource = new DataSource(&DeptTable, this);
    DataSource52 = new DataSource(&dm.Table52, this);

    PageControl1 = named(new QTabWidget(this), "PageControl1");
    PageControl1->setGeometry(4, 4, 892, 582);
    TabSheet1 = named(new QWidget, "TabSheet1");
    TabSheet2 = named(new QWidget, "TabSheet2");
    TabSheet3 = named(new QWidget, "TabSheet3");
    TabSheet4 = named(new QWidget, "TabSheet4");
    TabSheet5 = named(new QWidget, "TabSheet5");
    PageControl1->addTab(TabSheet1, text("Arbeidtoedeling"));
    PageControl1->addTab(TabSheet2, text("Toedeel Geskiedenis"));
    PageControl1->addTab(TabSheet3, text("Projekte"));
    PageControl1->addTab(TabSheet4, text("Aktiwiteite"));
    PageControl1->addTab(TabSheet5, text("Departemente"));
    // The builders use the data sources and tab sheets made above and create the buttons connected
    // below. SpeedButton5, for one, is null until buildHistoryPage has run.
    buildAllocationPage();
    buildListPages();
    buildHistoryPage();

    // The bottom panel.
    Label1 =
        label(this, "Label1", text("STEL EERS DIE PROJEKTE EN AKTIWITEITE OP - SIEN DIE TOEPASLIKE BLADSYE"),
              {8, 598, 760, 30});
    QFont note = Label1->font();
    note.setBold(true);
    note.setItalic(true);
    Label1->setFont(note);
    Label1->setStyleSheet(text("color: red;"));
    BitBtn2 = button(this, "BitBtn2", text("Voltooi"), {792, 598, 100, 30});

    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(SpeedButton1, &QPushButton::clicked, this,
            [this] { handleErrors([this] { SpeedButton1Click(); }); });
    connect(SpeedButton2, &QPushButton::clicked, this,
            [this] { handleErrors([this] { SpeedButton2Click(); }); });
    connect(SpeedButton3, &QPushButton::clicked, this,
            [this] { handleErrors([this] { SpeedButton3Click(); }); });
    connect(SpeedButton4, &QPushButton::clicked, this,
            [this] { handleErrors([this] { SpeedButton4Click(); }); });
    connect(SpeedButton5, &QPushButton::clicked, this,
            [this] { handleErrors([this] { SpeedButton5Click(); }); });

    englishCaptions();
    // Comes after the builders because it sets CheckBox1.
    FormCreate();
}

TFormToedeel::~TFormToedeel()
{
    // Covers a window destroyed without passing through done(); after done() it finds closed_ set
    // and does nothing.
    FormClose();
}

void TFormToedeel::FormCreate()
{
    DeptTable.setDatabaseName(platform::core::programFolder());
    DeptTable.setTableName(text("Dept.DB"));
    try {
        DeptTable.open();
    } catch (const std::exception &e) {
        // The window works without it; the run then writes no department totals.
        platform::ui::error(text("Die departementslys Dept.DB kan nie oopgemaak word nie: ") +
                            QString::fromUtf8(e.what()));
    }
    CheckBox1->setChecked(reports::readCashOnly(Formdata->payrollFolder()));
}

void TFormToedeel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Qt sends a show event each time the window is shown, but the tables are opened on the first
    // only. FormShow goes before FormActivate, which would otherwise read the pick lists from
    // closed tables.
    if (shown_)
        return;
    shown_ = true;
    FormShow();
    FormActivate();
}

void TFormToedeel::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Activation can arrive before the first show has opened the tables, hence the test of shown_.
    // Later, each return to the window reads the pick lists again and brings the first page to the
    // front.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && shown_)
        FormActivate();
}

void TFormToedeel::FormShow()
{
    // One handler surrounds the whole loop, so the first failure ends it: if Table51 does not
    // open, Table53 and Table52 are not tried. The other methods therefore test active() before
    // they use a table.
    handleErrors([] {
        for (Table *t : allocationTables(*Formdata))
            t->open();
    });
}

void TFormToedeel::FormActivate()
{
    PageControl1->setCurrentWidget(TabSheet1);
    TFormdata &dm = *Formdata;
    handleErrors([&] {
        ToeGrid->setPickList(text("Projek"), names(dm.Table50, "Projek"));
        ToeGrid->setPickList(text("Aktiwiteit"), names(dm.Table51, "Aktiwiteit"));
    });
}

void TFormToedeel::BitBtn2Click()
{
    // QDialog turns the close into reject() and so into done(), the same path that Escape and the
    // title bar take.
    close();
}

void TFormToedeel::done(int result)
{
    // What is typed into a grid is stored before the window goes; a store that fails keeps it.
    if (!closed_ && !postPending())
        return;
    FormClose();
    QDialog::done(result);
}

// Stops at the first table that fails to post; those posted before it stay posted. The pay sheet,
// Table16, is not among them.
bool TFormToedeel::postPending()
{
    TFormdata &dm = *Formdata;
    for (Table *t : {&dm.Table53, &dm.Table50, &dm.Table51, &dm.Table52, &DeptTable}) {
        if (t->active() && t->isEditing() && !handleErrors([t] { t->post(); }))
            return false;
    }
    return true;
}

void TFormToedeel::FormClose()
{
    if (closed_)
        return;
    // Set before the work, so that a second call, such as the one from the destructor, returns at
    // once.
    closed_ = true;
    TFormdata &dm = *Formdata;
    // The reverse of the opening order 50, 51, 53, 52, with DeptTable last. Each close has its own
    // try, so one failure does not keep the others open or the check box from being saved.
    for (Table *t : {&dm.Table52, &dm.Table53, &dm.Table51, &dm.Table50, &DeptTable}) {
        try {
            t->close();
        } catch (...) { // a table that will not close is closed with the payroll
        }
    }
    handleErrors([this] { reports::writeCashOnly(Formdata->payrollFolder(), CheckBox1->isChecked()); });
}

void TFormToedeel::reread()
{
    TFormdata &dm = *Formdata;
    // The payroll's department classifier too, which the pay-sheet screen keeps open.
    for (Table *t : {&dm.Table53, &dm.Table50, &dm.Table51, &dm.Table52, &dm.Table9, &DeptTable})
        if (t->active() && !t->isEditing())
            t->refresh();
}

void TFormToedeel::writing(const std::function<void()> &command)
{
    try {
        command();
    } catch (...) {
        // A command that failed may already have written some rows, so the tables are reread here
        // too. The exception then goes on to the handleErrors around the click.
        reread();
        throw;
    }
    reread();
}

void TFormToedeel::SpeedButton1Click()
{
    if (!platform::ui::askYesNo(text("Doen spoed indelings?")))
        return;
    // Checked before anything is posted, so a refused quantity leaves the pending edits as they
    // were.
    const reports::QuickQuantity quantity = reports::readQuickQuantity(Edit1->text());
    if (!quantity.value) {
        platform::ui::error(quantity.refusal);
        return;
    }
    if (!postPending())
        return;
    TFormdata &dm = *Formdata;
    const QString project = DBLookupComboBox1->currentText();
    const QString activity = DBLookupComboBox2->currentText();
    writing([&] {
        reports::addQuickRows(dm.Table16, dm.payrollFolder(), reports::readAllocationSelection(dm.Tablemagt),
                              project, activity, *quantity.value);
    });
}

void TFormToedeel::SpeedButton2Click()
{
    if (!platform::ui::askYesNo(text("Reset huidige toedelings?")))
        return;
    TFormdata &dm = *Formdata;
    // Also needed for the display: reread() passes over a table being edited, so with the edit
    // still open the grid would keep showing the old rows.
    if (dm.Table53.active() && dm.Table53.isEditing())
        dm.Table53.cancel(); // the rows go, the one being typed too
    writing([&] { reports::resetAllocationRows(dm.payrollFolder()); });
}

void TFormToedeel::SpeedButton3Click()
{
    if (!platform::ui::askYesNo(text("Toedelings word volgens die opsies gedoen.  Gaan voort?")))
        return;
    // The run gets folders, not the window's tables, so rows still being typed have to be stored
    // first.
    if (!postPending())
        return;
    TFormdata &dm = *Formdata;
    // An empty department folder tells the run that DeptTable did not open in FormCreate.
    const reports::AllocationFolders folders{dm.payrollFolder(),
                                             DeptTable.active() ? DeptTable.databaseName() : QString()};
    writing([&] {
        reports::runAllocation(dm.Table16, folders, reports::readAllocationSelection(dm.Tablemagt),
                               CheckBox1->isChecked());
    });
}

void showLabourAllocation(QWidget *parent)
{
    TFormToedeel form(parent);
    platform::ui::showModal(form);
}
