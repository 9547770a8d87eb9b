/*
 * Collects an account range, an employee range, the mode and an optional end date, and passes them
 * to employees::consolidateLedger in one LedgerConsolidation. The four lookup boxes write into a
 * single record of the in-memory ClientDataSet1, and BitBtn1Click reads the ranges back from
 * there, not from the boxes. The lists come from Table1 and Table16 of Formdata, which must exist
 * before the dialog is created.
 */
#include "employees/forms/SkuldUitwis.h"

#include "employees/logic/EmployeeAccounts.h"
#include "data/logic/Unitdata.h"

#include "platform/db/DataSource.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The order matters: the constructor binds boxes 1 to 4 to indexes 0 to 3, and BitBtn1Click reads
// its bounds by the same indexes.
const QString kFields[4] = {QStringLiteral("VanRekening"), QStringLiteral("TotRekening"),
                            QStringLiteral("VanWerknemer"), QStringLiteral("TotWerknemer")};

// Builds a box with two bindings: its rows come from list, while the key of the chosen row is
// stored in field of choice. The drop-down shows both key and text.
platform::ui::DbLookupComboBox *lookup(QWidget *parent, const char *name, platform::db::DataSource *choice,
                                       const QString &field, platform::db::DataSource *list, const char *key,
                                       const char *text)
{
    auto *box = new platform::ui::DbLookupComboBox(parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setDataSource(choice);
    box->setDataField(field);
    box->setListSource(list);
    box->setKeyField(QString::fromUtf8(key));
    box->setListFields({QString::fromUtf8(key), QString::fromUtf8(text)});
    box->setMaxVisibleItems(15);
    box->view()->setMinimumWidth(350);
    box->setMinimumWidth(90);
    return box;
}

QGroupBox *range(QWidget *parent, const char *name, const QString &title, QWidget *from, QWidget *to)
{
    auto *group = new QGroupBox(title, parent);
    group->setObjectName(QString::fromUtf8(name));
    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("vanaf"), from);
    form->addRow(QStringLiteral("tot"), to);
    return group;
}

} // namespace

TSkuldUitwisForm::TSkuldUitwisForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SkuldUitwisForm"));
    platform::ui::setCaption(*this, QStringLiteral("Konsolideer/Verwyder Transaksies"));

    for (const QString &field : kFields)
        ClientDataSet1.addField(field, platform::db::FieldType::Integer);
    ClientDataSet1.open();
    // The lookup boxes need a current record to write to. Its fields are null until a choice is
    // made, which is what BitBtn1Click tests.
    ClientDataSet1.append();

    TFormdata &dm = *Formdata;
    // Must be read before open(), or the destructor could not tell whether this dialog opened the
    // table.
    paySheetWasOpen_ = dm.Table16.active();
    dm.Table16.open();

    DataSourceChoice = new platform::db::DataSource(&ClientDataSet1, this);
    DataSourceAccounts = new platform::db::DataSource(&dm.Table1, this);
    DataSourcePaySheet = new platform::db::DataSource(&dm.Table16, this);

    auto *layout = new QVBoxLayout(this);
    RadioButton1 = new QRadioButton(QStringLiteral("Verwyder Transaksies"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("Konsolideer Transaksies"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    layout->addWidget(RadioButton1);
    layout->addWidget(RadioButton2);

    DBLookupComboBox1 = lookup(this, "DBLookupComboBox1", DataSourceChoice, kFields[0], DataSourceAccounts,
                               "No", "Beskrywing");
    DBLookupComboBox2 = lookup(this, "DBLookupComboBox2", DataSourceChoice, kFields[1], DataSourceAccounts,
                               "No", "Beskrywing");
    DBLookupComboBox3 =
        lookup(this, "DBLookupComboBox3", DataSourceChoice, kFields[2], DataSourcePaySheet, "Nommer", "Naam");
    DBLookupComboBox4 =
        lookup(this, "DBLookupComboBox4", DataSourceChoice, kFields[3], DataSourcePaySheet, "Nommer", "Naam");
    auto *groups = new QHBoxLayout;
    GroupBox1 = range(this, "GroupBox1", QStringLiteral(" Rekening "), DBLookupComboBox1, DBLookupComboBox2);
    GroupBox2 = range(this, "GroupBox2", QStringLiteral(" Werknemer "), DBLookupComboBox3, DBLookupComboBox4);
    groups->addWidget(GroupBox1);
    groups->addWidget(GroupBox2);
    layout->addLayout(groups);

    auto *date = new QHBoxLayout;
    CheckBox1 = new QCheckBox(QStringLiteral("Tot op datum"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    DateTimePicker1 = new platform::ui::DateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDate(today());
    date->addWidget(CheckBox1);
    date->addWidget(DateTimePicker1);
    date->addStretch();
    layout->addLayout(date);

    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Gaan Voort"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Kanselleer"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);

    connect(CheckBox1, &QCheckBox::toggled, this, &TSkuldUitwisForm::CheckBox1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TSkuldUitwisForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // The check box starts unchecked and toggled has not fired, so this call gives the date its
    // matching disabled look.
    CheckBox1Click();
    platform::ui::fitCaption(*this);
}

TSkuldUitwisForm::~TSkuldUitwisForm()
{
    ClientDataSet1.close();
    // A caller that had Table16 open keeps it open. The null test covers a Formdata that is
    // already gone.
    if (Formdata && !paySheetWasOpen_)
        Formdata->Table16.close();
}

void TSkuldUitwisForm::CheckBox1Click()
{
    const bool on = CheckBox1->isChecked();
    DateTimePicker1->setEnabled(on);
    QPalette colours = DateTimePicker1->palette();
    // Reads the colour from the dialog's palette, not the picker's own: after one switch to off
    // the picker's Base already holds the Button colour, and switching on again would keep it.
    colours.setColor(QPalette::Base, palette().color(on ? QPalette::Base : QPalette::Button));
    DateTimePicker1->setPalette(colours);
}

void TSkuldUitwisForm::BitBtn1Click()
{
    int bounds[4] = {};
    for (int i = 0; i < 4; ++i) {
        const platform::db::Field &field = ClientDataSet1.fieldByName(kFields[i]);
        // An unset bound stops the action before the ledger is touched. With both accounts chosen
        // but no first employee, i = 2 reports the error and returns, so a missing choice is not
        // taken for a number.
        if (field.isNull()) {
            platform::ui::error(QStringLiteral("'' is not a valid integer value"));
            return;
        }
        bounds[i] = field.asInteger();
    }
    employees::LedgerConsolidation choice;
    choice.fromAccount = bounds[0];
    choice.toAccount = bounds[1];
    choice.fromEmployee = bounds[2];
    choice.toEmployee = bounds[3];
    // The two radio buttons exclude each other, so this one tells both modes: false means remove.
    choice.consolidate = RadioButton2->isChecked();
    choice.upToDate = CheckBox1->isChecked();
    // Sent along even when the check box is off; upToDate tells whether the date counts.
    choice.date = DateTimePicker1->date();
    choice.today = today();
    choice.user = data::shellState.Gebruiker;
    // accept() follows success only; after an error the dialog stays open with the choices kept.
    if (platform::ui::handleErrors([&] { employees::consolidateLedger(*Formdata, choice); }))
        accept();
}
