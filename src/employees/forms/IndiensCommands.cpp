// The employee master form's commands of this part: the active-only filter, the sort orders, the
// search by identity number, the photo, the position close-up, the blinking warning, the name's
// edit entries, the statistics agency's link and the exit.

#include "employees/forms/Indiens.h"
#include "employees/forms/IndiensParts.h"

#include "employees/logic/EmployeeMaster.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Launcher.h"
#include "platform/core/Paths.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

using platform::db::Table;
using platform::db::where;
using platform::ui::handleErrors;
using platform::ui::lang;

// Finds menu entries by the object names addEntry() made from their captions, so the menus and
// widgets must be built before this runs and each name here must exist. "&Edit or rename", for
// example, was stored as "Editorrename1"; rewording a caption changes its name and breaks the
// lookup.
void TFormIndiens::connectCommands()
{
    // Enabling goes together with connecting: addEntry() leaves entries disabled, so one that no
    // command claims stays grey.
    const auto on = [this](const char *name, void (TFormIndiens::*handler)()) {
        QAction *a = action(QString::fromUtf8(name));
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, handler);
    };
    on("Exit1", &TFormIndiens::Exit1Click);
    on("Numericalbutwithinactivepersonslast1", &TFormIndiens::SortNumeries);
    on("Alphabeticallybutwithinactivepersonslast1", &TFormIndiens::SortAlfabeties);
    on("Numericalregardlessifinactive1", &TFormIndiens::SortSNumeries);
    on("ImportPhoto1", &TFormIndiens::ImportPhoto);
    on("RemovePhoto1", &TFormIndiens::RemovePhoto);
    on("Editorrename1", &TFormIndiens::EditOrRename);
    on("EditStatus1", &TFormIndiens::ShowStatusEdit);
    on("AvailableEmployeeNumbers1", &TFormIndiens::AvailableEmployeeNumbers1Click);
    on("Tariff1", &TFormIndiens::Tariff1Click);
    // These four run inside overAllEmployees(), so a list opened from the pay sheet is detached
    // from it while they work.
    onAllEmployees("Profile1", &TFormIndiens::Profile1Click);
    onAllEmployees("Tariffsinactiveincluded1", &TFormIndiens::Tariffsinactiveincluded1Click);
    onAllEmployees("StartandDismissalSummary1", &TFormIndiens::StartandDismissalSummary1Click);
    onAllEmployees("CustomReport1", &TFormIndiens::CustomReport1Click);
    connect(ExitBtn, &QPushButton::clicked, this, &TFormIndiens::Exit1Click);
    connect(CheckBox1, &QCheckBox::clicked, this, &TFormIndiens::CheckBox1Click);
    connect(EditSearchID2, &QLineEdit::textChanged, this, &TFormIndiens::EditSearchID2Change);
    // QComboBox::activated comes from the user's choice, even an unchanged one, and not from code
    // that sets the index. The clicked signal of CheckBox1 likewise ignores setChecked().
    connect(b2, &QComboBox::activated, this, &TFormIndiens::b2CloseUp);
    connect(Timer1, &QTimer::timeout, this, &TFormIndiens::Timer1Timer);
    connect(SICLink, &QPushButton::clicked, this, &TFormIndiens::SICLinkClick);
    connectPayFileCommands();
    connectEquityCommands();
    connectPurgeCommands();
    connectRenumberCommands();
    connectCertificateCommands();
    connectBulkCommands();
}

// Runs work with the employee table cut loose from the pay sheet and, if withInactive is set,
// without its active-only filter, then puts both back. If the preparation fails, work is not run.
void TFormIndiens::overAllEmployees(const std::function<void()> &work, bool withInactive)
{
    TFormdata &dm = *Formdata;
    Table &employees = dm.Table12;
    // Opened from the pay sheet, the list follows the pay sheet's employee.
    const bool followsPaySheet = employees.master() == &dm.Table16;
    // True only if there is a filter to lift and the caller wants it lifted. With withInactive
    // false and the filter on, this is false and the filter is left alone throughout.
    const bool activeOnly = withInactive && employees.filtered();
    // Stays an invalid QVariant when the pay sheet is closed or empty; the restore then skips its
    // search for the row.
    QVariant shown;
    if (!handleErrors([&] {
            // Posted first, so that a pending edit is stored before the link, the filter or the
            // refresh moves the table off its record.
            DataSource12->post();
            if (followsPaySheet) {
                if (dm.Table16.active() && !dm.Table16.isEmpty())
                    shown = dm.Table16.fieldByName(QStringLiteral("Nommer")).value();
                dm.detachEmployeeMaster();
                employees.refresh();
            }
            if (activeOnly)
                employees.setFiltered(false);
        }))
        return;
    // The destructor does the restoring, so it happens on every way out of work(), an exception
    // included. Its steps sit in handleErrors() because an exception leaving a destructor would
    // end the program.
    struct Restore
    {
        TFormdata &dm;
        bool followsPaySheet, activeOnly;
        QVariant shown;
        ~Restore()
        {
            handleErrors([this] {
                Table &employees = dm.Table12;
                // work may leave a record in edit; it is posted before the filter and the link
                // change.
                if (employees.isEditing())
                    employees.post();
                if (activeOnly)
                    employees.setFiltered(true);
                if (!followsPaySheet)
                    return;
                // The pay sheet back on its employee, the list following it again.
                if (shown.isValid() && dm.Table16.active())
                    dm.Table16.locate({QStringLiteral("Nommer")}, {shown});
                // Linked after the locate above, so the refresh follows the row the pay sheet was
                // on before.
                dm.linkEmployeeMasterToPaySheet();
                employees.refresh();
            });
        }
    } restore{dm, followsPaySheet, activeOnly, shown};
    work();
}

// The counterpart of the lambda in connectCommands() for handlers that must run under
// overAllEmployees().
void TFormIndiens::onAllEmployees(const char *actionName, void (TFormIndiens::*handler)(), bool withInactive)
{
    QAction *a = action(QString::fromUtf8(actionName));
    a->setEnabled(true);
    connect(a, &QAction::triggered, this, allEmployees(handler, withInactive));
}

// Captures by value, since the closure is kept by a connection and runs long after this call has
// returned.
std::function<void()> TFormIndiens::allEmployees(void (TFormIndiens::*handler)(), bool withInactive)
{
    return [this, handler, withInactive] {
        overAllEmployees([this, handler] { (this->*handler)(); }, withInactive);
    };
}

// Sees the events of the name and number fields, on which buildTopBar() installs it. The click is
// passed on to the base class as well, so the field still gets it; the menu opens at the field's
// lower left corner.
bool TFormIndiens::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // While the name is being edited, a click places the cursor.
        if (watched == DBEditNaam && DBEditNaam->isReadOnly())
            PopupMenuName->popup(DBEditNaam->mapToGlobal(QPoint(0, DBEditNaam->height())));
        else if (watched == DBEditNommer)
            PopupMenuNumber->popup(DBEditNommer->mapToGlobal(QPoint(0, DBEditNommer->height())));
    }
    return QDialog::eventFilter(watched, event);
}

// The expression is set before filtering is switched on, and filtering is switched off before the
// expression is cleared, so the table is never filtered by a stale or empty expression in between.
void TFormIndiens::CheckBox1Click()
{
    Table &employees = Formdata->Table12;
    const bool activeOnly = CheckBox1->isChecked();
    handleErrors([&] {
        if (activeOnly) {
            employees.setFilter(where(QStringLiteral("Aktief")) == QStringLiteral("Aktief"));
            employees.setFiltered(true);
        } else {
            employees.setFiltered(false);
            employees.setFilter({});
        }
    });
}

// The three sort commands only choose an index of the table; the active-only filter is not
// touched.
void TFormIndiens::SortNumeries()
{
    handleErrors([] { Formdata->Table12.setIndexName(QStringLiteral("Numeries")); });
}

void TFormIndiens::SortAlfabeties()
{
    handleErrors([] { Formdata->Table12.setIndexName(QStringLiteral("Alfabeties")); });
}

// Differs by one letter from the index "Numeries", which puts inactive persons last; this one
// orders by number regardless of status.
void TFormIndiens::SortSNumeries()
{
    handleErrors([] { Formdata->Table12.setIndexName(QStringLiteral("Snumeries")); });
}

// Runs on each change of the text, so the search follows the typing, and clearing the box calls it
// with an empty string.
void TFormIndiens::EditSearchID2Change()
{
    const QString text = EditSearchID2->text();
    handleErrors([&] { employees::findIdNumber(Formdata->Table12, text); });
}

void TFormIndiens::ImportPhoto()
{
    const std::optional<QString> file =
        platform::ui::openFileName({.title = {},
                                    .filter = QStringLiteral("Bitmaps (*.bmp)|*.bmp"),
                                    .defaultExtension = QStringLiteral("BMP"),
                                    .initialDir = platform::core::programFolder(),
                                    .fileName = {}});
    // A cancelled dialog and a file that fails to load both end here, before anything is posted.
    if (!file || !a14->loadFromFile(*file))
        return;
    handleErrors([this] { DataSource12->post(); });
}

void TFormIndiens::RemovePhoto()
{
    if (!platform::ui::askYesNo(
            lang(QStringLiteral("Remove current image ?"), QStringLiteral("Verwyder huidige beeld ?"))))
        return;
    // Posts only when clearImage() reports success, so a failed removal saves nothing.
    if (!a14->clearImage())
        return;
    handleErrors([this] { DataSource12->post(); });
}

// Offers two independent changes after a position is chosen: declining the tariff still leads to
// the question on duties and benefits. Both use the row of the positions table found first, so
// nothing may move that table in between.
void TFormIndiens::b2CloseUp()
{
    TFormdata &dm = *Formdata;
    Table &employee = dm.Table12;
    Table &positions = dm.Table10;
    bool found = false;
    handleErrors([&] {
        const QString position = employee.fieldByName(QStringLiteral("Posbenaming")).asString();
        // The order of the tests matters: an empty position or a closed table is not searched. If
        // an error cuts this short, found stays false and no question is asked.
        found = !position.isEmpty() && positions.active() &&
                positions.locate({QStringLiteral("Posbenaming")}, {position});
    });
    if (!found)
        return;
    if (platform::ui::askYesNo(lang(
            QStringLiteral("Change the tariff to the one specified at Admin/Setup/Positions ?"),
            QStringLiteral("Verander die tarief vir die persoon soos opgestel by Admin/Opstel/Poste ?"))))
        handleErrors([&] { employees::applyPositionTariff(employee, positions, dm.Table16); });
    if (!platform::ui::askYesNo(lang(
            QStringLiteral("Change the duties and benefits to those specified at Admin/Setup/Positions ?"),
            QStringLiteral("Verander die Pligte en Voordele vir die persoon soos opgestel vir die pos by "
                           "Admin/Opstel/Poste ?"))))
        return;
    // Opened from the pay sheet, the duty tables are not open: they are for this step.
    std::vector<Table *> opened;
    handleErrors([&] {
        for (Table *t : {&dm.Table56, &dm.Table58}) {
            if (!t->active()) {
                t->open();
                // Noted only after open() succeeded, so the loop at the end closes just what this
                // step opened. If Table56 was open and Table58 was not, only Table58 is closed
                // again.
                opened.push_back(t);
            }
        }
        // Table58 goes before Table56 here, the reverse of the loop above.
        employees::replaceDutiesAndBenefits(employee, positions, dm.Table58, dm.Table56);
    });
    // One handleErrors() per table, so a failed close does not keep the next one open.
    for (Table *t : opened)
        handleErrors([t] { t->close(); });
}

// Each tick swaps the text between red and the form's button colour. At the 400 ms interval set in
// buildBottomPanel() a full blink takes 800 ms.
void TFormIndiens::Timer1Timer()
{
    warningRed_ = !warningRed_;
    QPalette colours = LabelWarning->palette();
    colours.setColor(QPalette::WindowText, warningRed_ ? QColor(Qt::red) : palette().color(QPalette::Button));
    LabelWarning->setPalette(colours);
}

// Clearing read-only also stops eventFilter() from opening the name's menu on a left click, so the
// mouse can be used to edit.
void TFormIndiens::EditOrRename()
{
    DBEditNaam->setReadOnly(false);
    employees::form::setGrey(DBEditNaam, false);
    DBEditNaam->setFocus();
}

void TFormIndiens::ShowStatusEdit()
{
    DBComboBoxAktief->show();
}

// The button's text is itself the address that is opened, so changing the caption changes the
// target.
void TFormIndiens::SICLinkClick()
{
    QString failure;
    if (!platform::core::launcher().openDocument(SICLink->text(), &failure))
        platform::ui::error(failure);
}

// Shared by the Exit entry and the exit button; it ends the dialog with the rejected result and
// posts nothing itself.
void TFormIndiens::Exit1Click()
{
    reject();
}
