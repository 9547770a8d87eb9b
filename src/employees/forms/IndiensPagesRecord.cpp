// The pages "Service Record", "IRP5" and "Bank" of the employee master form.

#include "employees/forms/Indiens.h"
#include "employees/forms/IndiensParts.h"

#include "data/logic/InstallationSettings.h"

#include "platform/core/Paths.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using employees::form::addField;
using employees::form::bound;
using employees::form::caption;
using employees::form::note;
using platform::ui::DbComboBox;
using platform::ui::DbEdit;
using platform::ui::NavButton;

namespace {

// Creates a bound combo box and adds the values in the order given, which is the order the user
// sees.
DbComboBox *choice(QWidget *page, const char *name, platform::db::DataSource *source, const char *field,
                   std::initializer_list<const char *> values)
{
    auto *combo = bound<DbComboBox>(page, QString::fromUtf8(name), source, QString::fromUtf8(field));
    for (const char *v : values)
        combo->addItem(QString::fromUtf8(v));
    // Clears the selection that Qt makes when the first item is added. Without it, the status box,
    // for example, would start out on "Aktief" whatever the record says.
    combo->setCurrentIndex(-1);
    return combo;
}

// Shortens the many single-field rows below. The object name and the field name are independent,
// so two boxes with different names can show the same field.
DbEdit *edit(QWidget *page, const char *name, platform::db::DataSource *source, const char *field)
{
    return bound<DbEdit>(page, QString::fromUtf8(name), source, QString::fromUtf8(field));
}

} // namespace

// Builds the service page over two sources: the current status and start date come from the
// employee record in DataSource12, while the navigator, grid, memo and reason box work on
// DataSourceOntslag. Both must be set before the call.
void TFormIndiens::buildServiceRecord()
{
    QWidget *page = TabSheet4;
    auto *layout = new QVBoxLayout(page);
    auto *top = new QGridLayout;
    // Columns 0 to 2 hold the controls; the empty column 3 takes the spare width and keeps them at
    // the left.
    top->setColumnStretch(3, 1);
    top->addWidget(caption(QStringLiteral("Current status"), page), 0, 0);
    // The status is present twice, as plain text here and as a combo box in the next column, both
    // bound to "Aktief". The text is what the user sees at first.
    DBTextAktief = bound<platform::ui::DbText>(page, QStringLiteral("DBTextAktief"), DataSource12,
                                               QStringLiteral("Aktief"));
    DBTextAktief->setMinimumWidth(90);
    top->addWidget(DBTextAktief, 0, 1);
    DBComboBoxAktief = choice(page, "DBComboBoxAktief", DataSource12, "Aktief", {"Aktief", "Onaktief"});
    // The combo box stays bound while hidden, so showing it later needs no further setup. Its grid
    // cell takes up no room until then.
    DBComboBoxAktief->hide();
    top->addWidget(DBComboBoxAktief, 0, 2);
    top->addWidget(caption(QStringLiteral("Date started"), page), 1, 0);
    top->addWidget(bound<platform::ui::DbDateEdit>(page, QStringLiteral("DBDateIndiens"), DataSource12,
                                                   QStringLiteral("Datum indiens")),
                   1, 1);
    layout->addLayout(top);

    DBNavigatorOntslag = new platform::ui::DbNavigator(page);
    DBNavigatorOntslag->setObjectName(QStringLiteral("DBNavigatorOntslag"));
    DBNavigatorOntslag->setDataSource(DataSourceOntslag);
    // There is no Prior or Next here, unlike on the inner pages of the personnel tab. Moving
    // between the periods one by one is done in the grid below.
    DBNavigatorOntslag->setVisibleButtons({NavButton::First, NavButton::Last, NavButton::Insert,
                                           NavButton::Delete, NavButton::Post, NavButton::Cancel});
    auto *navRow = new QHBoxLayout;
    navRow->addWidget(DBNavigatorOntslag);
    navRow->addStretch(1);
    layout->addLayout(navRow);
    DBGridOntslag = new platform::ui::DbGrid(page);
    DBGridOntslag->setObjectName(QStringLiteral("DBGridOntslag"));
    DBGridOntslag->setDataSource(DataSourceOntslag);
    // The titles replace the stored field names for the two dates. Changing a title is harmless,
    // but changing a field name breaks the link to the table.
    DBGridOntslag->setColumns({{QStringLiteral("Indiensdatum"), QStringLiteral("Date employed"), 130},
                               {QStringLiteral("Ontslagdatum"), QStringLiteral("Date dismissed"), 130},
                               {QStringLiteral("EquityReason"), {}, 300}});
    layout->addWidget(DBGridOntslag, 1);

    // One memo field carries two facts, told apart by line as the note below explains: the reason
    // for termination first, the reason code second. The order of the lines is therefore part of
    // the data. Grid and memo share the height equally.
    layout->addWidget(bound<platform::ui::DbMemo>(page, QStringLiteral("DBMemoRede"), DataSourceOntslag,
                                                  QStringLiteral("RedeVirOntslag")),
                      1);
    layout->addWidget(
        note(QStringLiteral("First Row : Reason of termination ; Second Row : Reason code for non UIF "
                            "contribution"),
             page));
    auto *reason = new QHBoxLayout;
    reason->addWidget(caption(QStringLiteral("Equity reason :"), page));
    // Edits the same field as the third grid column, for the row selected there, with more room
    // for a long text.
    reason->addWidget(edit(page, "DBEditEquityReason", DataSourceOntslag, "EquityReason"), 1);
    layout->addLayout(reason);
}

// Builds the tax certificate page. Rows 0 and 1 hold wide choices, rows 2 to 8 hold two
// caption-and-field pairs side by side, and row 9 holds the paysheet command. The third argument
// of addField() picks the left or right pair, so a new field needs a row that is free on its own
// side.
void TFormIndiens::buildIrp5()
{
    QWidget *page = TabSheet5;
    auto *grid = new QGridLayout(page);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    platform::db::DataSource *s = DataSource12;

    grid->addWidget(caption(QStringLiteral("3020:  Nature of person"), page), 0, 0);
    // The entries are long sentences, so the box spans columns 1 to 3 instead of going through
    // addField(). The reason code below does the same.
    grid->addWidget(choice(page, "c1", s, "AardPersoon",
                           {"A = Individual with an identity or passport number",
                            "B = Individual without an identity or passport number",
                            "C = Director of a private company or Member of a close corporation", "D = Trust",
                            "E = Company or close corporation", "F = Partnerships", "G = Corporation",
                            "H = Employment company (personal service company / CC)", "M = Asylum Seekers",
                            "N = Pensioner", "R = Refugee"}),
                    0, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("Reason code"), page), 1, 0);
    grid->addWidget(choice(page, "c2", s, "RedeKode",
                           {"00 - Not applicable", "01 - Invalid miv 2003 - Do not use",
                            "02 - Compensation is less than tax threshold", "03 - Sub-contractor",
                            "04 - Non-taxable income", "05 - Exempt foreign income",
                            "06 - Directors' remuneration", "07 - Labor broker with valid IRP 30"}),
                    1, 1, 1, 3);

    addField(grid, 2, 0, caption(QStringLiteral("Company"), page), edit(page, "c3", s, "BKnommer"));
    addField(grid, 3, 0, caption(QStringLiteral("3100:  Tax number"), page),
             edit(page, "c4", s, "Belasting nr"));
    addField(grid, 4, 0, caption(QStringLiteral("3230 : Directive no"), page),
             edit(page, "c5", s, "Aanwysingsnommer"));
    // "Ja" and "Nee" are values of the bound field as well as labels. Translating them here would
    // put them out of step with records that already hold these words.
    addField(grid, 5, 0, caption(QStringLiteral("Over deduction"), page),
             choice(page, "c6", s, "Ooraftrekking", {"Ja", "Nee"}));
    addField(grid, 6, 0, caption(QStringLiteral("Fixed rate"), page),
             choice(page, "c7", s, "Vastekoers", {"Ja", "Nee"}));
    auto *sic = new QHBoxLayout;
    DbEdit *c13 = edit(page, "c13", s, "SIC");
    c13->setFixedWidth(80);
    sic->addWidget(c13);
    // The address comes from the installation's settings, looked up from the program folder, and
    // is read once when the page is built. A later change shows up when the form is built again.
    const QString site = data::statisticsSite(platform::core::programFolder());
    SICLink = new QPushButton(site, page);
    SICLink->setObjectName(QStringLiteral("SICLink"));
    // Flat, with a hand cursor and blue text, the push button looks like a link yet keeps the
    // clicked() signal of a button.
    SICLink->setFlat(true);
    SICLink->setCursor(Qt::PointingHandCursor);
    // Works on a copy of the palette, changes the text colour and sets the copy back, so the
    // button's other colours stay as they were.
    QPalette linkColour = SICLink->palette();
    linkColour.setColor(QPalette::ButtonText, Qt::blue);
    SICLink->setPalette(linkColour);
    // Without a configured address there is nothing to open, so the button is hidden and the code
    // box stands alone in the row.
    SICLink->setVisible(!site.isEmpty());
    sic->addWidget(SICLink);
    sic->addStretch(1);
    grid->addWidget(caption(QStringLiteral("3263:  Employee SIC7"), page), 7, 0);
    grid->addLayout(sic, 7, 1);
    // The ID number here and the passport number in the right pair are bound to the same fields as
    // on the personal page. They are second views of one record, not separate values.
    addField(grid, 8, 0, caption(QStringLiteral("3060:  ID number"), page),
             edit(page, "c15", s, "ID nommer"));

    addField(grid, 2, 1, caption(QStringLiteral("3010:  IRP5 no"), page), edit(page, "c8", s, "IRP5"));
    addField(grid, 3, 1, caption(QStringLiteral("3200:  Pay periods"), page),
             edit(page, "c9", s, "Betaalper"));
    DbEdit *worked = edit(page, "c10", s, "Betaalpergewerk");
    // The number of periods worked is produced by the program, as the tooltip tells the user.
    // Read-only blocks typing, and the grey look shows this before the user tries.
    worked->setReadOnly(true);
    worked->setToolTip(QStringLiteral("Die program sal self die nommer genereer"));
    employees::form::setGrey(worked, true);
    addField(grid, 4, 1, caption(QStringLiteral("3210:  Periods worked"), page), worked);
    // These strings are the possible certificate types. The surrounding fields are bound to the
    // same employee record, so the choice applies to the current person.
    addField(grid, 5, 1, caption(QStringLiteral("3015:  Certificate Type"), page),
             choice(page, "c11", s, "Certificate", {"IRP5", "IT3(a)", "ITREG"}));
    addField(grid, 6, 1, caption(QStringLiteral("3026:  Tax Incentive"), page),
             choice(page, "c12", s, "ETI", {"", "X"}));
    auto *sez = new QLineEdit(QStringLiteral("ZAR"), page);
    sez->setObjectName(QStringLiteral("c14"));
    addField(grid, 7, 1, caption(QStringLiteral("3264:  Employee SEZ"), page), sez);
    addField(grid, 8, 1, caption(QStringLiteral("3070:  Passport number"), page),
             edit(page, "c16", s, "Paspoortno"));

    auto *create = new QHBoxLayout;
    SpeedButton8 = new QPushButton(QStringLiteral("Create Paysheets for IRP5 purposes"), page);
    SpeedButton8->setObjectName(QStringLiteral("SpeedButton8"));
    // The command starts disabled, and nothing in this method enables it.
    SpeedButton8->setEnabled(false);
    create->addWidget(SpeedButton8);
    // The tax year comes from DataSourcemagt and not from the employee record like the bound
    // fields above. It is there to show which year the command concerns, so it cannot be edited
    // here.
    DbEdit *taxYear = edit(page, "c17", DataSourcemagt, "Belastingjaar");
    taxYear->setReadOnly(true);
    taxYear->setFixedWidth(80);
    create->addWidget(taxYear);
    create->addStretch(1);
    // The command row spans the four columns in row 9, below the last pair in row 8. The empty row
    // 10 then takes the spare height.
    grid->addLayout(create, 9, 0, 1, 4);
    grid->setRowStretch(10, 1);
}

// Builds the bank page for the current employee in DataSource12, again as two pairs of caption and
// field. DataSource7 must be set beforehand, as it supplies the list of banks.
void TFormIndiens::buildBank()
{
    QWidget *page = TabSheet6;
    auto *grid = new QGridLayout(page);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    platform::db::DataSource *s = DataSource12;

    // A look-up with its own list: the choices come from the "Bank" column of DataSource7, and the
    // employee's field of the same name is the one being edited.
    auto *bank = bound<platform::ui::DbLookupComboBox>(page, QStringLiteral("e2"), s, QStringLiteral("Bank"));
    bank->setListSource(DataSource7);
    bank->setKeyField(QStringLiteral("Bank"));
    // Whether the bank is required depends on the pay method, which is chosen on the appointment
    // page. The tooltip states the rule; this method does not check it.
    bank->setToolTip(
        QStringLiteral("Verpligte veld SLEGS indien betaalmetode 'Bankoorplasing' of 'Tjekbetaling' is"));
    addField(grid, 0, 0, caption(QStringLiteral("3243:  Bank name"), page), bank);
    addField(grid, 1, 0, caption(QStringLiteral("3242:  Branch code"), page),
             edit(page, "e3", s, "Taknommer"));
    // Five kinds of account are listed in Afrikaans and in English, followed by "Smart Card". The
    // same kind can thus be picked under two names, and code that tests this field has to allow
    // for both.
    addField(grid, 2, 0, caption(QStringLiteral("Account type"), page),
             choice(page, "e4", s, "Tipe rekening",
                    {"Lopende rekening", "Current account", "Spaarrekening", "Savings account",
                     "Transmissierekening", "Transmission account", "Verbandrekening", "Bond account",
                     "Andele rekening", "Subscription Share account", "Smart Card"}));
    // Separate from the wording chosen above: this box takes a digit typed by hand, and the note
    // in row 4 gives the meanings. A savings account, for instance, is 2.
    addField(grid, 3, 0, caption(QStringLiteral("3240 : Account type IRP5"), page),
             edit(page, "e6", s, "AccountType"));
    grid->addWidget(note(QStringLiteral("0=Cash 1=Current 2=Savings 3=Transmission 4=Bond 5=CreditCard  "
                                        "6=SubscriptionShare 7=Foreign "),
                         page),
                    4, 0, 1, 4);

    addField(grid, 0, 1, caption(QStringLiteral("3241:  Account number"), page),
             edit(page, "e5", s, "Bankrekeningnr"));
    addField(grid, 1, 1, caption(QStringLiteral("3245:  Account Holder  Name"), page),
             edit(page, "e7", s, "AccountHolder"));
    addField(grid, 2, 1, caption(QStringLiteral("3244:  Bank Branch Name "), page),
             edit(page, "e8", s, "Branchname"));
    auto *relation = new QHBoxLayout;
    // The entries are bare digits, so the caption beside the box has to carry their meaning; 2,
    // for example, stands for a joint account. Entries and caption must be changed together.
    DbComboBox *e9 = choice(page, "e9", s, "HolderRelation", {"1", "2", "3"});
    // A box sized for one digit would be very narrow, so a minimum width is set.
    e9->setMinimumWidth(60);
    relation->addWidget(e9);
    relation->addWidget(caption(QStringLiteral("1 = Own ; 2 = Joint ; 3 = Third Party"), page));
    relation->addStretch(1);
    // Row 3 of the right pair is placed by hand in columns 2 and 3, because its cell holds a row
    // layout with the box and its legend.
    grid->addWidget(caption(QStringLiteral("3246: Account Holder Relationship"), page), 3, 2);
    grid->addLayout(relation, 3, 3);

    auto *check = new QHBoxLayout;
    BitBtnDuplicateBank = new QPushButton(QStringLiteral("Find duplicate banking details"), page);
    BitBtnDuplicateBank->setObjectName(QStringLiteral("BitBtnDuplicateBank"));
    // The duplicate check starts disabled, like the duplicate buttons on the name list and
    // personal pages.
    BitBtnDuplicateBank->setEnabled(false);
    check->addWidget(BitBtnDuplicateBank);
    check->addStretch(1);
    grid->addLayout(check, 5, 0, 1, 4);
    // Row 5 is the last one in use, so the empty row 6 absorbs the spare height and the fields
    // stay at the top.
    grid->setRowStretch(6, 1);
}
