/*
 * Lets the user choose what the payslip run prints: ranges of work groups and employees, pay
 * groups and a few layout switches. The range lists edit the company record directly, while the
 * switches start from the options kept for the payroll folder. Accept checks the pay groups and
 * puts the choices into the options dataset handed in by the caller. Every way of closing goes
 * through done(), which stores the switches and posts the company record, and reports a special
 * result if that fails.
 */
#include "payslips/forms/BSOpsies.h"

#include "payslips/logic/PayslipOptions.h"

#include "data/forms/PaySheetContext.h"
#include "data/logic/Unitdata.h"

#include "platform/core/RegionalSettings.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::ui::DbComboBox;
using platform::ui::DbLookupComboBox;

namespace {

const QColor kGrey(0xD4, 0xD0, 0xC8);

// Returns the widget with its own type, so that it can be created, named and stored in a member in
// one expression.
template <class W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

void setBase(QWidget *widget, const QColor &colour)
{
    // Works on a copy of the widget's palette, so its other colours stay as they are.
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, colour);
    widget->setPalette(p);
}

} // namespace

// Formdata must exist before the dialog does, because the three data sources take the addresses of
// its tables. The options dataset is kept by reference and has to outlive the dialog.
TBSOpsies::TBSOpsies(platform::db::MemDataset &options, QWidget *parent)
    : QDialog(parent), options_(options), companySource_(&Formdata->Tablemagt),
      workGroupSource_(&Formdata->Table4), paySheetSource_(&Formdata->Table16)
{
    setObjectName(QStringLiteral("BSOpsies"));
    // The work-group lists below take their rows from this table.
    if (!Formdata->Table4.active())
        Formdata->Table4.open();
    setWindowTitle(QStringLiteral("Options"));
    auto *layout = new QVBoxLayout(this);

    GroupBox2 = named(new QGroupBox(QStringLiteral("Period"), this), QStringLiteral("GroupBox2"));
    auto *period = new QVBoxLayout(GroupBox2);
    PeriodEdit = named(new QLineEdit(GroupBox2), QStringLiteral("PeriodEdit"));
    PeriodEdit->setReadOnly(true);
    PeriodEdit->setEnabled(false);
    setBase(PeriodEdit, kGrey);
    period->addWidget(PeriodEdit);
    period->addWidget(
        named(new QLabel(QStringLiteral("Only current period envelopes are printed here"), GroupBox2),
              QStringLiteral("Label1")));
    layout->addWidget(GroupBox2);

    GroupBox1 = named(new QGroupBox(QStringLiteral("Pay sheet type"), this), QStringLiteral("GroupBox1"));
    auto *type = new QVBoxLayout(GroupBox1);
    DBComboBox1 = named(new DbComboBox(GroupBox1), QStringLiteral("DBComboBox1"));
    DBComboBox1->addItems({QStringLiteral("A5 Loonkoevert"), QStringLiteral("A5 Teksstaat"),
                           QStringLiteral("A4 Loonkoevert"), QStringLiteral("A4 Loonstaat"),
                           QStringLiteral("A4 Betaalstaat"), QStringLiteral("URB Formaat"),
                           QStringLiteral("A6 Teksstaat"), QStringLiteral("2Koeverte op A4"),
                           QStringLiteral("A4 Stoorkoevert"), QStringLiteral("A5 Ure Koevert")});
    DBComboBox1->setDataSource(&companySource_);
    DBComboBox1->setDataField(QStringLiteral("Koevert"));
    type->addWidget(DBComboBox1);
    CheckBox1 = named(new QCheckBox(QStringLiteral("Print A5 Text State Balances"), GroupBox1),
                      QStringLiteral("CheckBox1"));
    type->addWidget(CheckBox1);
    Edit3 = named(new QLineEdit(GroupBox1), QStringLiteral("Edit3"));
    type->addWidget(Edit3);
    layout->addWidget(GroupBox1);
    // The group is hidden but not idle: CheckBox1 and Edit3 are still filled from the stored
    // options and written back on closing. Removing them would drop those two settings.
    GroupBox1->hide();

    // The two list parameters are references to pointers, so the call fills the dialog's members
    // as well as building the row.
    const auto range = [&](const QString &name, const QString &caption, DbLookupComboBox *&from,
                           const QString &fromName, DbLookupComboBox *&to, const QString &toName) {
        auto *box = named(new QGroupBox(caption, this), name);
        auto *row = new QHBoxLayout(box);
        row->addWidget(new QLabel(QStringLiteral("From"), box));
        from = named(new DbLookupComboBox(box), fromName);
        row->addWidget(from, 1);
        row->addWidget(new QLabel(QStringLiteral("to"), box));
        to = named(new DbLookupComboBox(box), toName);
        row->addWidget(to, 1);
        layout->addWidget(box);
        return box;
    };
    GroupBox3 =
        range(QStringLiteral("GroupBox3"), QStringLiteral("Workgroup"), DBLookupComboBox1,
              QStringLiteral("DBLookupComboBox1"), DBLookupComboBox2, QStringLiteral("DBLookupComboBox2"));
    GroupBox4 =
        range(QStringLiteral("GroupBox4"), QStringLiteral("Employee"), DBLookupComboBox3,
              QStringLiteral("DBLookupComboBox3"), DBLookupComboBox4, QStringLiteral("DBLookupComboBox4"));
    // This table copies the pointers, so it must come after both calls of range(). Each list takes
    // its rows from one table and stores the chosen key in a field of the company record: picking
    // an employee in the first employee list sets BKlok to that Nommer.
    const struct
    {
        DbLookupComboBox *box;
        const char *field;
        platform::db::DataSource *list;
        const char *key;
    } bindings[4] = {{DBLookupComboBox1, "BWspan", &workGroupSource_, "Werkspan"},
                     {DBLookupComboBox2, "EWspan", &workGroupSource_, "Werkspan"},
                     {DBLookupComboBox3, "BKlok", &paySheetSource_, "Nommer"},
                     {DBLookupComboBox4, "EKlok", &paySheetSource_, "Nommer"}};
    for (const auto &b : bindings) {
        b.box->setListSource(b.list);
        b.box->setKeyField(QString::fromLatin1(b.key));
        // Only the employee lists show a name beside the number.
        if (b.list == &paySheetSource_)
            b.box->setListFields({QStringLiteral("Nommer"), QStringLiteral("Naam")});
        b.box->setDataSource(&companySource_);
        b.box->setDataField(QString::fromLatin1(b.field));
    }

    GroupBox5 = named(new QGroupBox(QStringLiteral("Payment groups"), this), QStringLiteral("GroupBox5"));
    auto *groups = new QGridLayout(GroupBox5);
    CheckBox2 =
        named(new QCheckBox(QStringLiteral("Also use pay groups"), GroupBox5), QStringLiteral("CheckBox2"));
    groups->addWidget(CheckBox2, 0, 0, 1, 2);
    groups->addWidget(new QLabel(QStringLiteral("Start payment group"), GroupBox5), 1, 0);
    Edit1 = named(new QLineEdit(GroupBox5), QStringLiteral("Edit1"));
    groups->addWidget(Edit1, 1, 1);
    groups->addWidget(new QLabel(QStringLiteral("End of payment group"), GroupBox5), 2, 0);
    Edit2 = named(new QLineEdit(GroupBox5), QStringLiteral("Edit2"));
    groups->addWidget(Edit2, 2, 1);
    layout->addWidget(GroupBox5);

    const auto tick = [&](const QString &name, const QString &caption) {
        auto *box = named(new QCheckBox(caption, this), name);
        layout->addWidget(box);
        return box;
    };
    CheckBox3 = tick(QStringLiteral("CheckBox3"), QStringLiteral("Delete signature on A4 payslip"));
    CheckBox4 =
        tick(QStringLiteral("CheckBox4"), QStringLiteral("Delete Net Earning on top - 2 Payslips/A4"));
    CheckBox6 = tick(QStringLiteral("CheckBox6"), QStringLiteral("Do not show avl leave"));
    DirekCheck = tick(QStringLiteral("DirekCheck"), QStringLiteral("Print directly to printer"));
    // Hidden like the tax switch below, yet both keep their stored value, because FormClose()
    // writes back what FormCreate() loaded into them.
    DirekCheck->hide();
    CheckBox5 = tick(QStringLiteral("CheckBox5"), QStringLiteral("Do not show Tax+UIF JTD values"));
    CheckBox5->hide();

    auto *note =
        named(new QLabel(QStringLiteral("To change which Balances are printed. Go to Setup + Opstelling + "
                                        "Payslip Printing."),
                         this),
              QStringLiteral("Label2"));
    note->setWordWrap(true);
    layout->addWidget(note);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = named(new QPushButton(QStringLiteral("Accept"), this), QStringLiteral("BitBtn1"));
    // Keeps the Enter key in an edit field from pressing Accept and closing the dialog.
    BitBtn1->setAutoDefault(false);
    buttons->addWidget(BitBtn1);
    layout->addLayout(buttons);

    // An error while accepting is handled here. If it comes before accept() is reached, the dialog
    // stays open.
    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { platform::ui::handleErrors([this] { BitBtn1Click(); }); });
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });

    // Runs after all widgets exist, since it fills them.
    platform::ui::handleErrors([this] { FormCreate(); });
    // Measured after the hidden parts have been hidden, so that they take up no height.
    setFixedSize(440, sizeHint().height());
    if (parent)
        platform::ui::keepCentredOnOwner(*this);
    else
        platform::ui::centreOnScreen(*this);
}

// Reopens the options dataset and fills the widgets from the payroll folder's stored options and
// the current period. "Also use pay groups" and "Do not show avl leave" are not loaded and so
// start unticked for each new dialog.
void TBSOpsies::FormCreate()
{
    options_.close();
    options_.open();

    const payslips::VerwerkOptions o = payslips::readVerwerkOptions(Formdata->payrollFolder());
    DirekCheck->setChecked(o.metode);
    CheckBox1->setChecked(o.balanse);
    CheckBox3->setChecked(o.signature);
    CheckBox4->setChecked(o.delnetto);
    CheckBox5->setChecked(o.jtd);
    Edit3->setText(o.tweeOpA4);
    // Matches the unticked pay-group box; the edits open only through CheckBox2Click().
    setGroupEditsEnabled(false);

    TFormdata &dm = *Formdata;
    const QVariant current = dm.Tablemagt.fieldByName(QStringLiteral("Periode")).value();
    QString period = current.toString();
    // The dates are added only when the period is found, so otherwise the number stands alone.
    // Finding it also moves the period table to that record.
    if (dm.Table6.active() && dm.Table6.locate({QStringLiteral("Periodenr")}, {current}))
        period +=
            QStringLiteral("   ") +
            platform::core::formatShortDate(dm.Table6.fieldByName(QStringLiteral("Begindatum")).asDate()) +
            QStringLiteral(" - ") +
            platform::core::formatShortDate(dm.Table6.fieldByName(QStringLiteral("Einddatum")).asDate());
    PeriodEdit->setText(period);
}

void TBSOpsies::setGroupEditsEnabled(bool on)
{
    for (QLineEdit *edit : {Edit1, Edit2}) {
        // The texts are cleared on both switching on and switching off, so unticking the box and
        // ticking it again loses what was typed.
        edit->clear();
        edit->setEnabled(on);
        // A widget's own palette still holds the grey set earlier, so the normal colour is taken
        // from the dialog.
        setBase(edit, on ? palette().color(QPalette::Active, QPalette::Base) : kGrey);
    }
}

void TBSOpsies::CheckBox2Click()
{
    setGroupEditsEnabled(CheckBox2->isChecked());
}

// Checks the pay groups, writes the single options record and closes the dialog. Nothing is
// written to the dataset until both group numbers have been read as whole numbers.
void TBSOpsies::BitBtn1Click()
{
    // These bounds go into the record when pay groups are not used.
    int from = payslips::kNoPayGroups;
    int to = 9999;
    if (CheckBox2->isChecked()) {
        for (QLineEdit *edit : {Edit1, Edit2})
            if (!payslips::wholeNumber(edit->text())) {
                platform::ui::error(payslips::notAnIntegerMessage(edit->text()));
                // Returning without accept() leaves the dialog open with the typed texts in place
                // for correction.
                return;
            }
        from = *payslips::wholeNumber(Edit1->text());
        to = *payslips::wholeNumber(Edit2->text());
    }
    // Reuses a record that is already there, so accepting does not add a second one.
    if (options_.isEmpty())
        options_.append();
    else
        options_.edit();
    options_.fieldByName(QStringLiteral("BeginBetaalGroep")).setAsInteger(from);
    options_.fieldByName(QStringLiteral("EindBetaalGroep")).setAsInteger(to);
    options_.fieldByName(QStringLiteral("Een")).setAsBoolean(CheckBox3->isChecked());
    options_.fieldByName(QStringLiteral("Twee")).setAsBoolean(CheckBox4->isChecked());
    options_.fieldByName(QStringLiteral("Drie")).setAsBoolean(CheckBox5->isChecked());
    options_.fieldByName(QStringLiteral("Fier")).setAsBoolean(CheckBox6->isChecked());
    options_.post();
    // Leads to done() with the accepted result, and so on to FormClose(). The options record must
    // be posted before this, because a failure there empties the dataset again.
    accept();
}

// Accept, Escape and the window's close button all end here, which makes it the one place for
// storing. The base class is called last and in each case, so the dialog closes even when storing
// failed; the caller learns of the failure from the result.
void TBSOpsies::done(int result)
{
    if (!closed_) {
        // Set before the work starts, so a further call, even one that arrives while FormClose()
        // is running, does not store a second time.
        closed_ = true;
        const bool accepted = result == QDialog::Accepted;
        if (!platform::ui::handleErrors([this, accepted] { FormClose(accepted); })) {
            // Nothing half stored: no options record, the range lists' change dropped.
            platform::ui::handleErrors([this] {
                if (options_.active())
                    options_.emptyDataSet();
                if (Formdata->Tablemagt.isEditing())
                    Formdata->Tablemagt.cancel();
            });
            result = data::PayslipOptionsNotStored;
        }
    }
    QDialog::done(result);
}

// Also runs when the dialog is dismissed without Accept. The switches and changed range lists are
// then stored all the same; only the copying of the period dates depends on accepted.
void TBSOpsies::FormClose(bool accepted)
{
    payslips::VerwerkOptions o;
    o.metode = DirekCheck->isChecked();
    o.balanse = CheckBox1->isChecked();
    o.signature = CheckBox3->isChecked();
    o.delnetto = CheckBox4->isChecked();
    o.jtd = CheckBox5->isChecked();
    o.tweeOpA4 = Edit3->text();
    // Comes before the company record is posted, so if it throws, done() can still cancel the
    // pending range changes. With the pay-group box unticked, both group texts are empty here.
    payslips::writeVerwerkOptions(Formdata->payrollFolder(), o,
                                  {CheckBox2->isChecked(), Edit1->text(), Edit2->text()});

    TFormdata &dm = *Formdata;
    platform::db::Dataset &firma = dm.Tablemagt;
    const QVariant current = firma.fieldByName(QStringLiteral("Periode")).value();
    if (accepted && dm.Table6.active() && dm.Table6.locate({QStringLiteral("Periodenr")}, {current})) {
        // The range lists may already have put the record into edit mode. In that case their
        // changes and the two period dates are posted together.
        if (!firma.isEditing())
            firma.edit();
        firma.fieldByName(QStringLiteral("BPerDatum"))
            .setValue(dm.Table6.fieldByName(QStringLiteral("Begindatum")).value());
        firma.fieldByName(QStringLiteral("EPerDatum"))
            .setValue(dm.Table6.fieldByName(QStringLiteral("Einddatum")).value());
        firma.post();
    }
    // Reached with an edit still pending when the block above was skipped, for instance when a
    // range was changed and the dialog was closed without Accept.
    if (firma.isEditing())
        firma.post();
}
