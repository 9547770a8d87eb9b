// The pages "Address and Contact", "Postal", "Equity" and "Medical" of the employee master form.

#include "employees/forms/Indiens.h"
#include "employees/forms/IndiensParts.h"

#include "platform/ui/DataControls.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

using employees::form::addField;
using employees::form::bound;
using employees::form::caption;
using employees::form::note;
using platform::ui::DbComboBox;
using platform::ui::DbEdit;

namespace {

// Makes a combo box tied to one field and offering a fixed list of values. The caller still has to
// place it in a layout.
DbComboBox *choice(QWidget *page, const char *name, platform::db::DataSource *source, const char *field,
                   std::initializer_list<const char *> values)
{
    auto *combo = bound<DbComboBox>(page, QString::fromUtf8(name), source, QString::fromUtf8(field));
    for (const char *v : values)
        combo->addItem(QString::fromUtf8(v));
    // Adding the first item to an empty combo box selects it. Resetting to -1 keeps the box from
    // showing the first value as though the employee had it.
    combo->setCurrentIndex(-1);
    return combo;
}

// The object name passed here is also the one KeyNavigation searches for, so it is more than a
// label for the edit.
DbEdit *edit(QWidget *page, const char *name, platform::db::DataSource *source, const char *field)
{
    return bound<DbEdit>(page, QString::fromUtf8(name), source, QString::fromUtf8(field));
}

// Describes one captioned control as plain text, so that a page's content can be given as a table
// and built in a loop.
struct Row
{
    const char *caption;
    // Must be unique within the form, because the keyboard navigation finds controls by it and
    // would otherwise reach only one of those sharing it.
    const char *name;
    // The column in the data source's table. It need not be unique: two edits may be bound to the
    // same column, as on the postal page.
    const char *field;
};

// A titled box of captioned edits, one per row.
QGroupBox *editBox(QWidget *page, const char *title, const char *name, platform::db::DataSource *source,
                   std::initializer_list<Row> rows)
{
    // The box is a child of the page from the start, but the caller still has to add the returned
    // pointer to a layout.
    auto *box = new QGroupBox(QString::fromUtf8(title), page);
    box->setObjectName(QString::fromUtf8(name));
    auto *grid = new QGridLayout(box);
    // Spare width goes to the edits in column 1, and the captions in column 0 keep their natural
    // size.
    grid->setColumnStretch(1, 1);
    int r = 0;
    for (const Row &row : rows)
        addField(grid, r++, 0, caption(QString::fromUtf8(row.caption), box),
                 edit(box, row.name, source, row.field));
    return box;
}

// The Boolean boxes show and take "False" and "True"; grey while protected, white while editable.
void protectFlag(DbComboBox *flag, bool on)
{
    // Read-only is what actually blocks changes; the colours below only show that state. Both are
    // set here so that they cannot drift apart.
    flag->setReadOnly(on);
    // A copy is changed and then set back, which leaves the palette's other colours as they were.
    QPalette palette = flag->palette();
    const QColor colour = on ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::white);
    palette.setColor(QPalette::Base, colour);
    // Widget styles differ in whether they paint a combo box with the Base or the Button colour,
    // so both get the same one.
    palette.setColor(QPalette::Button, colour);
    flag->setPalette(palette);
}

} // namespace

void TFormIndiens::buildAddress()
{
    // Contact details stand on the left and the two addresses on the right. The stretch factors 3
    // and 2 give the left column three fifths of the spare width.
    QWidget *page = TabSheet7;
    platform::db::DataSource *s = DataSource12;
    auto *layout = new QHBoxLayout(page);
    auto *contact = new QVBoxLayout;
    // DBEdit4, DBEdit5, d6, d7 and d8 also occur in the keyboard rules, where Down leads from d6
    // to d7 and on to d8. The last three edits have no rule there, so arrow and page keys do
    // nothing extra in them.
    contact->addWidget(editBox(page, "Contact", "GroupBoxContact", s,
                               {{"3125:  Email address", "DBEdit4", "Epos"},
                                {"Website", "DBEdit5", "Webadres"},
                                {"Contact number", "d6", "Huistelefoon"},
                                {"Next of kin", "d7", "Naasbestaande"},
                                {"Relative number", "d8", "NaasbTel"},
                                {"Mobile no", "DBEditCell", "Cell"},
                                {"3136:  Work Tel no", "DBEditWerktel", "Werktel"},
                                {"3137:  Work Fax", "DBEditFax", "Fax"}}));
    // Takes up the spare height, so the box stays at the top instead of being stretched.
    contact->addStretch(1);
    layout->addLayout(contact, 3);
    auto *addresses = new QVBoxLayout;
    // Both address boxes write to the employee record through the same source, but to separate
    // columns, with no copying between them.
    addresses->addWidget(editBox(page, "Business address", "GroupBoxBusiness", s,
                                 {{"3144:  Unit number", "DBEditBusUnitnr", "BusUnitnr"},
                                  {"3145:  Complex", "DBEditBusComplex", "BusComplex"},
                                  {"3146:  Street number", "DBEditBusStreetnr", "BusStreetnr"},
                                  {"3147:  Street or farm", "DBEditBusStreet", "BusStreet"},
                                  {"3148:  Suburb", "DBEditBusSuburb", "BusSuburb"},
                                  {"3149:  City or town", "DBEditBusCity", "BusCity"},
                                  {"3150:  Postal code", "DBEditBusPostal", "BusPostal"},
                                  {"3151:  Country code", "DBEditCountryCode", "CountryCode"}}));
    addresses->addWidget(editBox(page, "Residential address", "GroupBoxResidential", s,
                                 {{"3211:  Unit number", "DBEditResUnitnr", "ResUnitnr"},
                                  {"3212:  Complex", "DBEditResComplex", "ResComplex"},
                                  {"3213:  Street number", "DBEditResStreetnr", "ResStreetnr"},
                                  {"3214:  Street or farm", "DBEditResStreet", "ResStreet"},
                                  {"3215:  Suburb", "DBEditResSuburb", "ResSuburb"},
                                  {"3216:  City or town", "DBEditResCity", "ResCity"},
                                  {"3217:  Postal code", "DBEditResPostal", "ResPostal"},
                                  {"3285:  Country code", "DBEditCCodeRes", "CCodeRes"}}));
    addresses->addStretch(1);
    layout->addLayout(addresses, 2);
}

void TFormIndiens::buildPostal()
{
    // The top grid holds the indicator and the care-of questions. Below it stand three panels side
    // by side, titled with the indicator values 2, 3 and 4; value 1 needs no panel, as it refers
    // to the residential address.
    QWidget *page = TabSheet8;
    platform::db::DataSource *s = DataSource12;
    auto *layout = new QVBoxLayout(page);

    auto *top = new QGridLayout;
    top->setColumnStretch(2, 1);
    top->addWidget(caption(QStringLiteral("3288 : Postal Address structure indicator"), page), 0, 0);
    // All three panels are built whatever this box holds. The choice selects a meaning and does
    // not decide which controls exist.
    DbComboBox *indicator = choice(page, "DBComboBoxPostal3218", s, "Postal3218", {"1", "2", "3", "4"});
    indicator->setMinimumWidth(60);
    top->addWidget(indicator, 0, 1);
    auto *meanings = new QVBoxLayout;
    for (const char *meaning :
         {"1 : Postal Address same as Residential Address", "2 : Structured Postal Address",
          "3 : Structured Physical Address (not the same as Residential Address)    ",
          "4 : Unstructured 4 line Postal Address"})
        meanings->addWidget(caption(QString::fromUtf8(meaning), page));
    top->addLayout(meanings, 0, 2);
    top->addWidget(
        caption(QStringLiteral("3279 : Is the Postal Address a C/O - care of Yes (Y) or No (N)"), page), 1,
        0);
    DbComboBox *careOf = choice(page, "DBComboBoxPostalisCO", s, "PostalisCO", {"Y", "N"});
    careOf->setMinimumWidth(60);
    top->addWidget(careOf, 1, 1);
    top->addWidget(
        note(QStringLiteral("3283 : Person or organization that will pass the mail on to the final "
                            "recipient"),
             page),
        2, 0);
    // Spans columns 1 and 2, so the name gets the wide column that holds the list of meanings
    // above it.
    top->addWidget(edit(page, "DBEdit44", s, "CareOfPerson"), 2, 1, 1, 2);
    layout->addLayout(top);

    auto *panels = new QHBoxLayout;
    // Built by hand and not with editBox, because it starts with two combo boxes and editBox makes
    // only edits.
    auto *box = new QGroupBox(QStringLiteral("2 : Structured Postal Address"), page);
    box->setObjectName(QStringLiteral("GroupBoxPostal2"));
    auto *grid = new QGridLayout(box);
    grid->setColumnStretch(1, 1);
    addField(grid, 0, 0, caption(QStringLiteral("Box or bag"), box),
             choice(box, "DBComboBoxBoxOrBag", s, "BoxOrBag", {"PO_BOX", "PRIVATE_BAG"}));
    addField(grid, 1, 0, caption(QStringLiteral("Private bag"), box),
             choice(box, "DBComboBoxPostalisBag", s, "PostalisBag", {"", "X"}));
    const Row boxRows[] = {
        {"3251", "DBEditPostal3251", "Postal3251"},         {"3280", "DBEditPostal3280", "Postal3280"},
        {"Post office", "DBEditPOBranch", "POBranch"},      {"Postal code", "DBEditPoskode", "Poskode"},
        {"Box number", "DBEditPostalBoxNo", "PostalBoxNo"}, {"Country code", "DBEdit45", "CCodePostal"}};
    // Rows 0 and 1 are taken by the combo boxes. The six edits fill rows 2 to 7, which leaves r at
    // 8 for the stretch below them.
    int r = 2;
    for (const Row &row : boxRows)
        addField(grid, r++, 0, caption(QString::fromUtf8(row.caption), box),
                 edit(box, row.name, s, row.field));
    grid->setRowStretch(r, 1);
    // Added without a stretch factor, unlike the next two panels, so those two share the spare
    // width.
    panels->addWidget(box);
    // The address lines d1 to d4 use the columns Posadreslyn1 to Posadreslyn4, which the fourth
    // panel uses as well. The postal code and country code here have columns of their own,
    // PoskodeRes and CCodeStreet.
    panels->addWidget(editBox(page, "3 : Structured Physical Address", "GroupBoxPostal3", s,
                              {{"Unit number", "DBEditPostalUnitNo", "PostalUnitNo"},
                               {"Complex", "DBEditPostalComplex", "PostalComplex"},
                               {"Street number", "d1", "Posadreslyn1"},
                               {"Street or farm name", "d2", "Posadreslyn2"},
                               {"Suburb", "d3", "Posadreslyn3"},
                               {"City", "d4", "Posadreslyn4"},
                               {"Postal code", "d5", "PoskodeRes"},
                               {"Country code", "DBEdit46", "CCodeStreet"}}),
                      1);
    // A second view of stored values, not a separate address: DBEdit48 and d1 both edit
    // Posadreslyn1. Poskode and CCodePostal are likewise shared with the second panel. In the
    // keyboard rules DBEdit48 has the same neighbours as d1, so Down there leads to d2 in the
    // third panel.
    panels->addWidget(editBox(page, "4 : Unstructured 4 line Postal Address", "GroupBoxPostal4", s,
                              {{"Address line 1", "DBEdit48", "Posadreslyn1"},
                               {"Address line 2", "DBEdit49", "Posadreslyn2"},
                               {"Address line 3", "DBEdit50", "Posadreslyn3"},
                               {"Address line 4", "DBEdit53", "Posadreslyn4"},
                               {"Postal code", "DBEdit51", "Poskode"},
                               {"Country code", "DBEdit52", "CCodePostal"}}),
                      1);
    // The search finds the boxes as children of the page, so it works before the panel layout is
    // attached. A box created after this loop would keep its style's own title alignment.
    for (QGroupBox *panel : page->findChildren<QGroupBox *>())
        panel->setAlignment(Qt::AlignLeft);
    layout->addLayout(panels);
    layout->addStretch(1);
}

void TFormIndiens::buildEquity()
{
    // The first four rows are ordinary choices that can be changed at once. The seven flags after
    // them start protected and are unlocked together from a context menu.
    QWidget *page = TabSheet9;
    platform::db::DataSource *s = DataSource12;
    auto *grid = new QGridLayout(page);
    grid->setColumnStretch(1, 1);
    addField(grid, 0, 0, caption(QStringLiteral("Designation"), page),
             choice(page, "DBComboBoxDesignation", s, "Designation",
                    {"African", "Coloured", "Indian", "White", "Non designated"}));
    addField(grid, 1, 0, caption(QStringLiteral("Function"), page),
             choice(page, "DBComboBoxFunction", s, "Function", {"Operational", "Supportive"}));
    addField(grid, 2, 0, caption(QStringLiteral("Occupation Category"), page),
             choice(page, "DBComboBoxCategory", s, "Category",
                    {"Legislators, senior officials, managers", "Professionals",
                     "Technicians and associate professionals", "Clerks", "Service and sales workers",
                     "Skilled agricultural and fishery workers", "Craft and related trades workers",
                     "Plant and machine operators and assemblers", "Elementary occupations"}));
    addField(grid, 3, 0, caption(QStringLiteral("Occupation Level"), page),
             choice(page, "DBComboBoxLevel", s, "Level",
                    {"Top management", "Senior management",
                     "Professionally qualified and experienced, mid managemid",
                     "Skilled technical and academically qualified, jr management,supervisors",
                     "Semi-skilled", "Unskilled"}));

    // One menu serves all the flags, and its two entries act on the whole set, not on the flag
    // that was clicked.
    PopupMenuEquity = new QMenu(this);
    PopupMenuEquity->setObjectName(QStringLiteral("PopupMenuEquity"));
    // Both entries are enabled explicitly, whatever state addEntry gives a new one.
    addEntry(PopupMenuEquity, QStringLiteral("edit"), QStringLiteral("EquityEdit1"))->setEnabled(true);
    addEntry(PopupMenuEquity, QStringLiteral("protect"), QStringLiteral("EquityProtect1"))->setEnabled(true);
    const Row flags[] = {{"Disabled person", "DBComboBoxDisabled", "Disabled"},
                         {"Recruited this period", "DBComboBoxRecruited", "Recruited"},
                         {"Promoted this period", "DBComboBoxPromoted", "Promoted"},
                         {"Include in report", "DBComboBoxEquity", "Equity"},
                         {"Terminated this per", "DBComboBoxTerminated", "Terminated"},
                         {"Trained this period", "DBComboBoxTrained", "Trained"},
                         {"Permanent", "DBComboBoxPermanent", "Permanent"}};
    // Continues below the four choices. The seven flags take rows 4 to 10, the note row 11, and
    // the stretch row 12.
    int row = 4;
    for (const Row &f : flags) {
        DbComboBox *flag = choice(page, f.name, s, f.field, {"False", "True"});
        // Starts grey and read-only, so a flag cannot be changed by accident before "edit" is
        // chosen from the menu.
        protectFlag(flag, true);
        // With this policy Qt emits a signal on a right click instead of showing a menu of the
        // widget's own; the connection below depends on it.
        flag->setContextMenuPolicy(Qt::CustomContextMenu);
        // The flag is captured by value because each turn of the loop has its own. The click
        // position is relative to that flag, while popup expects screen coordinates, hence the
        // mapping.
        connect(flag, &QWidget::customContextMenuRequested, this,
                [this, flag](const QPoint &at) { PopupMenuEquity->popup(flag->mapToGlobal(at)); });
        // Edit and protect reach the flags only through this list, so a flag not added here would
        // stay read-only for good.
        EquityFlags << flag;
        addField(grid, row++, 0, caption(QString::fromUtf8(f.caption), page), flag);
    }
    grid->addWidget(note(QStringLiteral("See rightclick menu"), page, QStringLiteral("LabelEquityNote")),
                    row++, 1);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(2, 1);
}

// Unlocks all seven flags at once. They stay unlocked when another employee is shown, since the
// state belongs to the controls and not to the record.
void TFormIndiens::EquityEditClick()
{
    for (DbComboBox *flag : EquityFlags)
        protectFlag(flag, false);
}

// Locks the flags against further input. Nothing is posted or undone here, so a value already
// changed is left as it stands.
void TFormIndiens::EquityProtectClick()
{
    for (DbComboBox *flag : EquityFlags)
        protectFlag(flag, true);
}

// The names f1 to f4 tie these edits to the keyboard rules, where Enter goes round in a ring: f1,
// f2, f3, f4 and back to f1. Down instead pairs f1 with f3 and f2 with f4.
void TFormIndiens::buildMedical()
{
    QWidget *page = TabSheet10;
    platform::db::DataSource *s = DataSource12;
    auto *grid = new QGridLayout(page);
    grid->setColumnStretch(1, 1);
    // Column 2 holds nothing but has the same stretch as the edits' column, so the edits get only
    // half of the spare width.
    grid->setColumnStretch(2, 1);
    addField(grid, 0, 0, caption(QStringLiteral("Blood Type"), page), edit(page, "f1", s, "Bloedgroep"));
    addField(grid, 1, 0, caption(QStringLiteral("Allergic info"), page), edit(page, "f2", s, "Allergie"));
    addField(grid, 2, 0, caption(QStringLiteral("Family docter"), page), edit(page, "f3", s, "HuisDokter"));
    addField(grid, 3, 0, caption(QStringLiteral("GP Telephone"), page), edit(page, "f4", s, "DokterTel"));
    // The empty row below the four edits takes the spare height and keeps them together at the
    // top.
    grid->setRowStretch(4, 1);
}
