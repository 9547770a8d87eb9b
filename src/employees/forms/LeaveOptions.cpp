/*
 * Builds the two leave dialogs from shared helpers and carries out what their OK buttons start.
 * The date boxes edit the company record through a data source, so each OK handler posts that
 * record before the leave functions use it. The report dialog then stores the leave totals for the
 * chosen range and lets FormVerlof preview them, while the consolidation dialog first asks for
 * confirmation. Formdata has to exist before either dialog is constructed.
 */
#include "employees/forms/LeaveOptions.h"

#include "employees/forms/Verlof.h"
#include "employees/logic/Leave.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Language.h"
#include "platform/db/DataSource.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Seam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// Hands the object back with its own type, so that creating, naming and using a widget fit in one
// expression.
template <class W> W *named(W *w, const char *name)
{
    w->setObjectName(text(name));
    return w;
}

// The data source belongs to the owner, here the dialog. It only points to the dataset, which must
// therefore outlive the dialog.
platform::db::DataSource *source(QObject *owner, const char *name, platform::db::Dataset &d)
{
    auto *s = named(new platform::db::DataSource(owner), name);
    s->setDataSet(&d);
    return s;
}

platform::ui::DbDateEdit *dateBox(QWidget *parent, const char *name, platform::db::DataSource *company,
                                  const char *field)
{
    auto *d = named(new platform::ui::DbDateEdit(parent), name);
    d->setDataSource(company);
    d->setDataField(text(field));
    return d;
}

// Start and end date in the first rows of the grid.
void dates(QWidget *parent, QGridLayout *grid, platform::db::DataSource *company,
           platform::ui::DbDateEdit *&start, platform::ui::DbDateEdit *&end)
{
    grid->addWidget(named(new QLabel(QStringLiteral("Start Date"), parent), "Label1"), 0, 0);
    // The two boxes are returned through the reference parameters into the dialog's members. Grid
    // rows 0 and 1 are taken here, so callers continue at row 2.
    start = dateBox(parent, "DBDateStart", company, "BPerDatum");
    grid->addWidget(start, 0, 1);
    grid->addWidget(named(new QLabel(QStringLiteral("End Date"), parent), "Label2"), 1, 0);
    end = dateBox(parent, "DBDateEnd", company, "EPerDatum");
    grid->addWidget(end, 1, 1);
}

// Only Cancel is connected here. Each constructor connects OK itself, since the handlers differ.
void okCancel(QDialog *dialog, QGridLayout *grid, int row, QPushButton *&ok, QPushButton *&cancel)
{
    auto *buttons = new QHBoxLayout;
    ok = named(new QPushButton(QStringLiteral("OK"), dialog), "BitBtnOK");
    cancel = named(new QPushButton(QStringLiteral("Cancel"), dialog), "BitBtnCancel");
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, row, 0, 1, 2);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

} // namespace

TFormLeaveOptions::TFormLeaveOptions(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormLeaveOptions"));
    TFormdata &dm = *Formdata;
    DataSource1 = source(this, "DataSource1", dm.Tablemagt);
    auto *grid = new QGridLayout(this);
    dates(this, grid, DataSource1, DBDateStart, DBDateEnd);
    grid->addWidget(named(new QLabel(QStringLiteral("Workgroup"), this), "Label3"), 2, 0);
    ComboWorkgroup = named(new QComboBox(this), "ComboWorkgroup");
    {
        // A separate table object on the work group table, so that filling the list does not move
        // the cursor of Table4. It lasts only for this block.
        platform::db::Table groups(dm.payrollFolder(), dm.Table4.tableName());
        groups.setIndexName(QStringLiteral("alfabeties"));
        groups.open();
        for (groups.first(); !groups.eof(); groups.next())
            ComboWorkgroup->addItem(groups.fieldByName(QStringLiteral("Werkspan")).asString());
    }
    ComboWorkgroup->setMinimumWidth(180);
    grid->addWidget(ComboWorkgroup, 2, 1);
    CheckAllWorkgroups =
        named(new QCheckBox(QStringLiteral("Print all Workgroups"), this), "CheckAllWorkgroups");
    grid->addWidget(CheckAllWorkgroups, 3, 0, 1, 2);
    CheckAllDates = named(new QCheckBox(QStringLiteral("Print for all Dates"), this), "CheckAllDates");
    grid->addWidget(CheckAllDates, 4, 0, 1, 2);
    okCancel(this, grid, 5, BitBtnOK, BitBtnCancel);
    connect(BitBtnOK, &QPushButton::clicked, this, &TFormLeaveOptions::OKClick);
}

void TFormLeaveOptions::OKClick()
{
    TFormdata &dm = *Formdata;
    platform::ui::handleErrors([&] {
        // Must come first: a date still being edited has to be in the company record before
        // periodDates takes the range from it.
        employees::postCompany(dm);
        // All dates are summarised over a range of their own: the company's dates stay as they are.
        const employees::LeaveDates range = CheckAllDates->isChecked()
                                                ? employees::LeaveDates{QDate(1800, 1, 1), QDate(2500, 1, 1)}
                                                : employees::periodDates(dm);
        // The totals are stored even when FormVerlof is null; only the preview is skipped. The
        // return below leaves just the lambda, so the dialog still closes.
        employees::storeLeaveTotals(dm, range);
        if (!FormVerlof)
            return;
        // With all work groups the filter is empty and the flag false, although the name in the
        // combo box is still passed along.
        if (CheckAllWorkgroups->isChecked())
            FormVerlof->previewSummary(platform::db::Filter{}, ComboWorkgroup->currentText(), false);
        else
            FormVerlof->previewSummary(employees::workGroupFilter(ComboWorkgroup->currentText()),
                                       ComboWorkgroup->currentText(), true);
    });
    // Reached after a reported error too, so OK closes this dialog in every case.
    accept();
}

TFormConsolidateOptions::TFormConsolidateOptions(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormConsolidateOptions"));
    TFormdata &dm = *Formdata;
    DataSource1 = source(this, "DataSource1", dm.Tablemagt);
    DataSource16 = source(this, "DataSource16", dm.Table16);
    auto *grid = new QGridLayout(this);
    dates(this, grid, DataSource1, DBDateStart, DBDateEnd);
    // Builds one employee box: it lists number and name from Table16 and keeps the chosen Nommer
    // in the given field of the company record. The two boxes differ only in object name and
    // field, BKlok for the start and EKlok for the end of the range.
    const auto list = [&](const char *name, const char *field) {
        auto *box = named(new platform::ui::DbLookupComboBox(this), name);
        box->setDataSource(DataSource1);
        box->setDataField(text(field));
        box->setListSource(DataSource16);
        box->setKeyField(QStringLiteral("Nommer"));
        box->setListFields({QStringLiteral("Nommer"), QStringLiteral("Naam")});
        box->setMaxVisibleItems(12);
        box->setMinimumWidth(180);
        return box;
    };
    grid->addWidget(named(new QLabel(QStringLiteral("From Empolyee"), this), "Label3"), 2, 0);
    DBLookupFrom = list("DBLookupFrom", "BKlok");
    grid->addWidget(DBLookupFrom, 2, 1);
    grid->addWidget(named(new QLabel(QStringLiteral("To Employee"), this), "Label4"), 3, 0);
    DBLookupTo = list("DBLookupTo", "EKlok");
    grid->addWidget(DBLookupTo, 3, 1);
    okCancel(this, grid, 4, BitBtnOK, BitBtnCancel);
    connect(BitBtnOK, &QPushButton::clicked, this, &TFormConsolidateOptions::OKClick);
}

void TFormConsolidateOptions::OKClick()
{
    TFormdata &dm = *Formdata;
    // If posting fails the dialog stays open, so that the entry can be corrected.
    if (!platform::ui::handleErrors([&] { employees::postCompany(dm); }))
        return;
    // Any answer but Yes closes the dialog without consolidating. The dates and range posted above
    // remain stored.
    if (platform::ui::ask({.kind = platform::ui::MessageKind::Warning,
                           .text = QStringLiteral("Consolidate leave between dates ?"),
                           .buttons = platform::ui::Buttons::YesNo}) != platform::ui::Answer::Yes) {
        accept();
        return;
    }
    platform::ui::handleErrors([&] {
        // The label handed to the consolidation follows the program language at this moment.
        employees::consolidateLeave(dm, platform::core::english() ? QStringLiteral("Consolidated")
                                                                  : QStringLiteral("Gekonsolideer"));
    });
    accept();
}
