// The employee master form's life: creation, each showing, each activation, closing, its two
// openers and the pay-file refresh the data module runs while it exists.

#include "employees/forms/Indiens.h"

#include "employees/logic/EmployeeMaster.h"
#include "data/forms/Progress.h"
#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

using platform::db::DatasetState;
using platform::db::DataSource;
using platform::db::Table;
using platform::ui::handleErrors;
using platform::ui::lang;

// The open form, set by showEmployeeMasterFromMainWindow for as long as its modal run lasts, and
// null otherwise. It does not own the form.
TFormIndiens *FormIndiens = nullptr;

TFormIndiens::TFormIndiens(QWidget *parent) : QDialog(parent)
{
    // The callback captures this, so it may stay set only while the form exists; the destructor
    // and the catch below both clear it.
    data::employeeState.FormIndiens = [this] { refreshPayFileAfterPost(); };
    try {
        FormCreate();
    } catch (...) {
        // When a constructor throws, the class's own destructor does not run. Without this reset
        // the callback would go on pointing at a form that was never finished.
        data::employeeState.FormIndiens = nullptr;
        throw;
    }
}

TFormIndiens::~TFormIndiens()
{
    data::employeeState.FormIndiens = nullptr;
    // The pointer is cleared only when it names this form, so destroying another instance leaves
    // it alone.
    if (FormIndiens == this)
        FormIndiens = nullptr;
}

void TFormIndiens::FormCreate()
{
    // Tested before Formdata is dereferenced below. The exception passes through the constructor
    // to whoever opens the form, and no half-built form remains.
    if (!Formdata || Formdata->payrollFolder().isEmpty())
        throw std::runtime_error("The employee master form needs the data module of an open payroll");
    TFormdata &dm = *Formdata;
    setObjectName(QStringLiteral("FormIndiens"));
    setWindowTitle(QStringLiteral("KORVEL LONE - EMPLOYEE INFORMATION"));

    // Makes a data source owned by the form and findable by its object name.
    const auto source = [this](platform::db::Dataset &d, const char *name) {
        auto *s = new DataSource(&d, this);
        s->setObjectName(QString::fromUtf8(name));
        return s;
    };
    // The sources must exist before the page builders run, since those hand the pointers, such as
    // DataSource12, to the controls they create.
    DataSource12 = source(dm.Table12, "DataSource12");
    DataSourceOntslag = source(dm.TableOntslag, "DataSourceOntslag");
    DataSource10 = source(dm.Table10, "DataSource10");
    DataSource8 = source(dm.Table8, "DataSource8");
    DataSource9 = source(dm.Table9, "DataSource9");
    DataSource7 = source(dm.Table7, "DataSource7");
    DataSource4 = source(dm.Table4, "DataSource4");
    DataSourcemagt = source(dm.Tablemagt, "DataSourcemagt");

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(4);
    buildMenus();
    layout->setMenuBar(MainMenu1);

    auto *top = new QFrame(this);
    top->setObjectName(QStringLiteral("Panel1"));
    buildTopBar(top);
    layout->addWidget(top);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    const char *const pages[] = {"Name List",
                                 "Personal Info",
                                 "Appointment",
                                 "Service Record",
                                 "IRP5",
                                 "Bank",
                                 "Address and Contact",
                                 "Postal",
                                 "Equity",
                                 "Medical",
                                 "Promotions Warnings Training etc",
                                 "Setup"};
    // Addresses of the twelve page members, in the order of the titles above. Index 8, for
    // instance, gives the title "Equity", the object name TabSheet9 and the member TabSheet9.
    QWidget **sheets[] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4,  &TabSheet5,  &TabSheet6,
                          &TabSheet7, &TabSheet8, &TabSheet9, &TabSheet10, &TabSheet11, &TabSheet12};
    // The bound must equal the length of both arrays, so a new page needs a title, a member and a
    // higher count.
    for (int i = 0; i < 12; ++i) {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        PageControl1->addTab(page, QString::fromUtf8(pages[i]));
        *sheets[i] = page;
    }
    // Twelve tabs in one row on the screen the program is made for.
    PageControl1->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 6px; }"));
    layout->addWidget(PageControl1, 1);
    // Each page builder fills a page made by the loop above, so none of them may move ahead of it.
    buildNameList();
    buildPersonalInfo();
    buildAppointment();
    buildServiceRecord();
    buildIrp5();
    buildBank();
    buildAddress();
    buildPostal();
    buildEquity();
    buildMedical();
    buildPersonnel();
    buildSetup();

    auto *bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("Panel2"));
    buildBottomPanel(bottom);
    layout->addWidget(bottom);

    buildPopupMenus();
    connectCommands();
    connectPersonnelCommands();
    connectCheckCommands();
    // Follows the builders because it finds its controls by name and does so only once.
    installKeyNavigation();

    Edit1->setText(data::shellState.Stelsel);
    ToEng();
    ToEngPages();
    platform::ui::removeCloseBox(*this);
    setWindowState(Qt::WindowMaximized);
    Timer1->start();
}

void TFormIndiens::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Skipping them keeps FormShow from resetting the page and focus in the middle of
    // work.
    if (!event->spontaneous())
        FormShow();
}

void TFormIndiens::FormShow()
{
    TFormdata &dm = *Formdata;
    // The returns inside leave only this lambda, so the page and focus are still set after it. An
    // exception in an early step skips the remaining ones.
    handleErrors([&] {
        employees::writeFingerIni(platform::core::homeFolder(), data::shellState.Stelsel);
        dm.TableFPrints.open();
        if (dm.Table12.active())
            employees::deleteFirstWithoutNumber(dm.Table12);
        // showEmployeeMasterFromPaySheet sets this flag and later writes to the current record of
        // Table16. Reading the table through here would move it off that record.
        if (data::paySheetState.PaySheetOpen)
            return;
        // The pay sheet read once from its end, with the progress window.
        struct Progress
        {
            // Ties the progress window to the scope, so it is deleted and its pointer reset on
            // each early return below and also when an exception is thrown.
            Progress() { ProgressForm = new TProgressForm; }
            ~Progress()
            {
                delete ProgressForm;
                ProgressForm = nullptr;
            }
        } progress;
        ProgressForm->StatusLabel->setText(
            platform::ui::lang(QStringLiteral("Open personal files"), QStringLiteral("Open personeellêers")));
        platform::ui::processPendingMessages();
        Table &paySheet = dm.Table16;
        if (!paySheet.active())
            return;
        // One step per record: with 40 records the maximum is 40.
        ProgressForm->Progress->setMaximum(paySheet.recordCount());
        if (paySheet.isEmpty())
            return;
        // The walk leaves the pay sheet at its beginning and not on the record where it stood
        // before.
        for (paySheet.last(); !paySheet.bof(); paySheet.prior())
            ProgressForm->Progress->stepIt();
    });
    Boodskap = true;
    PageControl1->setCurrentWidget(TabSheet1);
    DBEditNaam->setFocus();
}

void TFormIndiens::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Qt sends ActivationChange both when the window gains and when it loses activation; the
    // second test keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TFormIndiens::FormActivate()
{
    // The pay sheet keeps the pay lines filled while it is open.
    if (data::paySheetState.PaySheetOpen)
        return;
    // Read again at each activation, so changes made while another window was active are picked
    // up.
    handleErrors([] { data::loadPayLineFlags(Formdata->payrollFolder()); });
}

// QDialog's accept and reject both end here, so overriding this one method puts FormClose in front
// of each of them.
void TFormIndiens::done(int result)
{
    // Returning without calling the base keeps the dialog open and its modal loop running.
    if (!FormClose())
        return;
    QDialog::done(result);
}

bool TFormIndiens::FormClose()
{
    TFormdata &dm = *Formdata;
    // The filter goes first, before any record is posted. It stays off even if a failed post then
    // keeps the form open, and the check box is unticked to match.
    if (dm.Table12.active() && dm.Table12.filtered()) {
        handleErrors([&] {
            dm.Table12.setFiltered(false);
            dm.Table12.setFilter({});
        });
        // Unticking the box would otherwise signal a change, and whatever is connected to it would
        // act on a filter already removed.
        const QSignalBlocker blocker(CheckBox1);
        CheckBox1->setChecked(false);
    }
    // Every table of the form with a pending edit is posted, details before their masters. A new
    // detail record is posted when something was typed into it and dropped when nothing was; a
    // new employee record is left to its caller. A post that fails keeps the form open.
    for (DataSource *source : editedSources()) {
        platform::db::Dataset *table = source->dataSet();
        if (!table || !table->active() || !table->isEditing())
            continue;
        if (table->state() == DatasetState::Insert) {
            // The form may therefore close with a new employee record still pending in Table12.
            if (source == DataSource12)
                continue;
            // A new record in which nothing was typed is cancelled, so closing does not store
            // blank detail records.
            if (!table->modified()) {
                handleErrors([table] { table->cancel(); });
                continue;
            }
        }
        handleErrors([source] { source->post(); });
        // The table's state tells whether the post worked, as handleErrors gives nothing back
        // here. Tables earlier in the list stay posted; later ones are not tried until the next
        // attempt to close.
        if (table->isEditing())
            return false;
    }
    // Pairs with the open in FormShow and is reached only when no post has failed.
    handleErrors([&] { dm.TableFPrints.close(); });
    return true;
}

// FormClose follows this order and stops at the first failure. DataSourceOntslag stands before
// DataSource12, so if its post fails the employee's own edit stays pending. A source left out of
// the list is not posted on closing.
QList<DataSource *> TFormIndiens::editedSources() const
{
    return {DataSource17, DataSource56,      DataSource32,      DataSource33, DataSource13, DataSource14,
            DataSource15, DataSourceFPrints, DataSourceOntslag, DataSource12, DataSource58, DataSource10,
            DataSource8,  DataSource9,       DataSource7,       DataSource4};
}

void TFormIndiens::BitBtn5Click()
{
    TFormdata &dm = *Formdata;
    // An open Table16 is used directly, so the refresh works on the same table object as the rest
    // of the program.
    if (dm.Table16.active()) {
        employees::refreshPayFile(dm.Table12, dm.Table16);
        return;
    }
    // With Table16 closed, a local table on the same pay sheet does the work and goes away on
    // return, leaving Table16 closed. Errors pass to the caller.
    Table paySheet(dm.payrollFolder(), dm.Table16.tableName());
    paySheet.open();
    employees::refreshPayFile(dm.Table12, paySheet);
}

// Called through the callback set in the constructor. Database and standard exceptions end here as
// a message, so a failed refresh does not reach the code that invoked the callback.
void TFormIndiens::refreshPayFileAfterPost()
{
    const auto report = [](const QString &reason) {
        platform::ui::error(lang(QStringLiteral("The pay sheet could not be updated: "),
                                 QStringLiteral("Die betaalstaat kon nie opgedateer word nie: ")) +
                            reason);
    };
    try {
        BitBtn5Click();
    } catch (const platform::db::Abort &) {
        // A record rule declined silently.
    } catch (const platform::db::DbError &e) {
        report(e.text());
    } catch (const std::exception &e) {
        report(QString::fromUtf8(e.what()));
    }
}

// Runs the form modally and returns its result. If the constructor throws, FormIndiens has not
// been touched yet.
int showEmployeeMasterFromMainWindow(QWidget *parent)
{
    std::unique_ptr<TFormIndiens> form(new TFormIndiens(parent));
    FormIndiens = form.get();
    struct Clear
    {
        // Declared after the form and so destroyed before it: the global pointer is already null
        // when the form's destructor starts.
        ~Clear() { FormIndiens = nullptr; }
    } clear;
    return platform::ui::showModal(*form);
}

int showEmployeeMasterFromPaySheet(QWidget *parent)
{
    TFormdata &dm = *Formdata;
    // Must be set before the form is created and shown, since FormShow and FormActivate both test
    // it.
    data::paySheetState.PaySheetOpen = true;
    struct Close
    {
        // The guard exists before the tables are opened, so if opening Table10 fails, Table9 is
        // still closed. On a normal run the tables close after the pay sheet has been updated.
        ~Close()
        {
            handleErrors([] {
                Formdata->Table9.close();
                Formdata->Table10.close();
            });
        }
    } close;
    dm.Table9.open();
    dm.Table10.open();
    const int result = showEmployeeMasterFromMainWindow(parent);
    // Copies two values from the current employee to the current pay sheet record once the form
    // has closed, whatever result it returned.
    handleErrors([&] {
        Table &paySheet = dm.Table16;
        Table &employee = dm.Table12;
        // Both tables need a current record; with either one closed or empty the copy is skipped.
        if (!paySheet.active() || !employee.active() || paySheet.isEmpty() || employee.isEmpty())
            return;
        // Edit and post enclose both assignments, so an exception between them leaves before the
        // post. Posnaam takes its value from Posbenaming, while Geslag has the same name in both
        // tables.
        paySheet.edit();
        paySheet.fieldByName(QStringLiteral("Posnaam"))
            .setAsString(employee.fieldByName(QStringLiteral("Posbenaming")).asString());
        paySheet.fieldByName(QStringLiteral("Geslag"))
            .setAsString(employee.fieldByName(QStringLiteral("Geslag")).asString());
        paySheet.post();
    });
    return result;
}
