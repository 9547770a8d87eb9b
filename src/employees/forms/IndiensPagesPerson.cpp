// The pages "Name List", "Personal Info" and "Appointment" of the employee master form.

#include "employees/forms/Indiens.h"
#include "employees/forms/IndiensParts.h"

#include "data/logic/Age.h"
#include "data/logic/Unitdata.h"

#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using employees::form::addField;
using employees::form::bound;
using employees::form::caption;
using employees::form::note;
using platform::ui::DbComboBox;
using platform::ui::DbDateEdit;
using platform::ui::DbEdit;
using platform::ui::DbLookupComboBox;

namespace {

// Turns a braced list of UTF-8 literals into the QStringList that QComboBox-style addItems takes.
// The order is kept, and an empty list gives an empty result.
QStringList items(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *item : list)
        out << QString::fromUtf8(item);
    return out;
}

// Makes a combo box through bound() for one field and fills it with a fixed set of values. The
// sibling file for the record pages has its own helper of the same name; both sit in unnamed
// namespaces, so they do not clash, but a change to one does not reach the other.
DbComboBox *choice(QWidget *page, const char *name, platform::db::DataSource *source, const char *field,
                   std::initializer_list<const char *> values)
{
    auto *combo = bound<DbComboBox>(page, QString::fromUtf8(name), source, QString::fromUtf8(field));
    combo->addItems(items(values));
    // A Qt combo box selects its first entry when items are added to an empty list. Going back to
    // -1 keeps the box blank, so that "Getroud", for example, does not appear as the marital
    // status before a record supplies one.
    combo->setCurrentIndex(-1);
    return combo;
}

// Shortens the field lists below: name and field are plain literals here and are converted once,
// in this place.
DbEdit *edit(QWidget *page, const char *name, platform::db::DataSource *source, const char *field)
{
    return bound<DbEdit>(page, QString::fromUtf8(name), source, QString::fromUtf8(field));
}

// A look-up of a classifier table by its key field.
DbLookupComboBox *lookup(QWidget *page, const char *name, platform::db::DataSource *source, const char *field,
                         platform::db::DataSource *list, const char *key)
{
    // Two data sources meet in this control: source and field say where the chosen value belongs
    // in the employee record, while list and key say where the choices come from.
    auto *combo = bound<DbLookupComboBox>(page, QString::fromUtf8(name), source, QString::fromUtf8(field));
    combo->setListSource(list);
    // The field and the key are separate arguments although the calls in buildAppointment() pass
    // equal names, such as "Gradering" for both. Renaming a column in the classifier table affects
    // the key alone.
    combo->setKeyField(QString::fromUtf8(key));
    return combo;
}

} // namespace

// Fills the first tab with a read-only list of employees above a search row. TabSheet1 and
// DataSource12 must exist before the call, and the call must come once, since a Qt widget accepts
// a single top-level layout.
void TFormIndiens::buildNameList()
{
    QWidget *page = TabSheet1;
    auto *layout = new QVBoxLayout(page);
    DBGrid1 = new platform::ui::DbGrid(page);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DataSource12);
    // A column is given as field name, title and width in pixels. The names must match the
    // dataset's fields to the letter, including the spaces and the ampersand in "Van &
    // voorletters".
    DBGrid1->setColumns({{QStringLiteral("Nommer"), {}, 70},
                         {QStringLiteral("Van & voorletters"), {}, 300},
                         {QStringLiteral("ID nommer"), {}, 150},
                         {QStringLiteral("Paspoortno"), {}, 150},
                         {QStringLiteral("Uurtarief"), {}, 100}});
    // The list is for finding a person. The ID number and passport number shown here are edited on
    // the personal page and the tariff on the appointment page, through the same DataSource12.
    DBGrid1->setReadOnly(true);
    // The stretch of 1 gives the grid the spare height, so the search row below keeps its natural
    // size.
    layout->addWidget(DBGrid1, 1);

    auto *row = new QHBoxLayout;
    row->addWidget(caption(QStringLiteral("Search ID"), page));
    EditSearchID1 = new QLineEdit(page);
    EditSearchID1->setObjectName(QStringLiteral("EditSearchID1"));
    EditSearchID1->setFixedWidth(180);
    // The search box and the duplicate button start disabled, and nothing in this method enables
    // them.
    EditSearchID1->setEnabled(false);
    row->addWidget(EditSearchID1);
    BitBtnDuplicateID1 = new QPushButton(QStringLiteral("Find duplicate IDno's"), page);
    BitBtnDuplicateID1->setObjectName(QStringLiteral("BitBtnDuplicateID1"));
    BitBtnDuplicateID1->setEnabled(false);
    row->addWidget(BitBtnDuplicateID1);
    row->addStretch(1);
    layout->addLayout(row);
}

// Lays out the personal page as two caption-and-field pairs side by side, with the photo in a
// column of its own on the right. Single controls go through addField(), whose third argument
// picks the left pair (0) or the right pair (1). Rows that need two widgets in one cell are placed
// by hand in grid columns 0 and 1 or 2 and 3.
void TFormIndiens::buildPersonalInfo()
{
    QWidget *page = TabSheet2;
    auto *outer = new QHBoxLayout(page);
    auto *grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    outer->addLayout(grid, 1);
    platform::db::DataSource *s = DataSource12;

    addField(grid, 0, 0, caption(QStringLiteral("3030:  Surname"), page), edit(page, "a2", s, "Handelsnaam"));
    // The initials share their cell with a hint, so a nested row layout is used and both parts are
    // added to the grid directly, at row 1, columns 0 and 1.
    auto *initials = new QHBoxLayout;
    DbEdit *a3 = edit(page, "a3", s, "Voorletters");
    a3->setFixedWidth(70);
    initials->addWidget(a3);
    initials->addWidget(note(QStringLiteral("No spaces or full stop between letters"), page), 1);
    grid->addWidget(caption(QStringLiteral("3050:  Initials"), page), 1, 0);
    grid->addLayout(initials, 1, 1);
    addField(grid, 2, 0, caption(QStringLiteral("3040:  First two names"), page),
             edit(page, "a5", s, "Volle voorname"));
    addField(
        grid, 3, 0, caption(QStringLiteral("Marital status"), page),
        choice(page, "a9", s, "Huwelikstatus", {"Getroud", "Ongetroud", "Geskei", "Weduwee", "Wewenaar"}));
    addField(grid, 4, 0, caption(QStringLiteral("Gender"), page),
             choice(page, "a6", s, "Geslag", {"Manlik", "Vroulik"}));
    addField(grid, 5, 0, caption(QStringLiteral("Preferred language"), page),
             choice(page, "a8", s, "MoederTaal",
                    {"English", "Afrikaans", "IsiXhosa", "SeSotho", "SePedi", "SeTswana", "TshiVenda",
                     "XiTsonga", "IsiNdebele", "SiSwati", "IsiZulu"}));
    addField(grid, 6, 0, caption(QStringLiteral("3080:  Date of birth"), page),
             bound<DbDateEdit>(page, QStringLiteral("a7"), s, QStringLiteral("Geboortedatum")));
    a12 = edit(page, "a12", s, "Ouderdom1");
    // The box shows a value worked out from the birth date instead of the content of its field, so
    // typing into it is blocked.
    a12->setReadOnly(true);
    // The calculated age is a fraction of years for the tax; the box shows whole years.
    a12->setDisplay([](platform::db::Dataset &record) {
        // The age is derived afresh from the birth date of the record passed in. A missing birth
        // date, or a data module that does not exist, gives an empty box; the test must stay ahead
        // of the asDate() and today() calls that depend on it.
        const platform::db::Field &birth = record.fieldByName(QStringLiteral("Geboortedatum"));
        if (birth.isNull() || !Formdata)
            return QString();
        return QString::number(data::ageOn(birth.asDate(), Formdata->today()));
    });
    addField(grid, 7, 0, caption(QStringLiteral("Age"), page), a12);
    // Row 8 lies below the last field of either pair, so the note can span the four columns.
    grid->addWidget(
        note(QStringLiteral("Ouderdom is verpligtend vir die belastingberekening. Persone ouer as 65 jaar "
                            "val in 'n ander belastingskaal. Die rekenaar se datum moet ook reg wees."),
             page, QStringLiteral("LabelAgeNote")),
        8, 0, 1, 4);

    addField(grid, 0, 1, caption(QStringLiteral("3060:  ID number"), page),
             edit(page, "a10", s, "ID nommer"));
    addField(grid, 1, 1, caption(QStringLiteral("3070:  Passport number"), page),
             edit(page, "a11", s, "Paspoortno"));
    auto *country = new QHBoxLayout;
    DbEdit *a4 = edit(page, "a4", s, "PasspCountry");
    a4->setFixedWidth(60);
    country->addWidget(a4);
    BitBtnCountryCodes = new QPushButton(QStringLiteral("Country codes"), page);
    BitBtnCountryCodes->setObjectName(QStringLiteral("BitBtnCountryCodes"));
    BitBtnCountryCodes->setEnabled(false);
    country->addWidget(BitBtnCountryCodes);
    country->addStretch(1);
    // Row 2 of the right pair is left free by the addField() calls around it, which use rows 1 and
    // 3. Moving one of them means moving this row too.
    grid->addWidget(caption(QStringLiteral("3075:  Passport Country"), page), 2, 2);
    grid->addLayout(country, 2, 3);
    addField(grid, 3, 1, caption(QStringLiteral("3065:  Alternate ID Type"), page),
             edit(page, "DBEdit41", s, "AltID"));
    addField(grid, 4, 1, caption(QStringLiteral("3066:  Alternate ID Number"), page),
             edit(page, "DBEdit42", s, "AltIDNo"));
    addField(grid, 5, 1, caption(QStringLiteral("Criminal record"), page),
             edit(page, "a13", s, "Krimrekord"));
    auto *search = new QHBoxLayout;
    EditSearchID2 = new QLineEdit(page);
    EditSearchID2->setObjectName(QStringLiteral("EditSearchID2"));
    EditSearchID2->setMinimumWidth(130);
    search->addWidget(EditSearchID2, 1);
    BitBtnDuplicateID2 = new QPushButton(QStringLiteral("Find duplicate IDno's"), page);
    BitBtnDuplicateID2->setObjectName(QStringLiteral("BitBtnDuplicateID2"));
    BitBtnDuplicateID2->setEnabled(false);
    search->addWidget(BitBtnDuplicateID2);
    grid->addWidget(caption(QStringLiteral("Search ID"), page), 6, 2);
    grid->addLayout(search, 6, 3);
    // Rows 0 to 8 are in use, so the empty row 9 takes the spare height and keeps the fields
    // together at the top.
    grid->setRowStretch(9, 1);

    auto *photo = new QVBoxLayout;
    photo->addWidget(caption(QStringLiteral("Photo"), page));
    a14 = bound<platform::ui::DbImage>(page, QStringLiteral("a14"), s, QStringLiteral("FotoKlein"));
    a14->setFixedSize(170, 200);
    photo->addWidget(a14);
    QLabel *photoNote = note(QStringLiteral("Regsklik vir die kieslys om 'n foto in te voer of te verwyder"),
                             page, QStringLiteral("LabelPhotoNote"));
    // The same width as the picture, 170, so the text does not make the photo column wider than
    // the photo.
    photoNote->setFixedWidth(170);
    photo->addWidget(photoNote);
    photo->addStretch(1);
    outer->addLayout(photo);
}

// Builds the appointment page from classifier look-ups, fixed choices and plain fields of
// DataSource12. The sources for the look-ups (DataSource10, 8, 9 and 4) must be set before the
// call, because their pointers are handed over here.
void TFormIndiens::buildAppointment()
{
    QWidget *page = TabSheet3;
    auto *grid = new QGridLayout(page);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    platform::db::DataSource *s = DataSource12;

    b2 = lookup(page, "b2", s, "Posbenaming", DataSource10, "Posbenaming");
    addField(grid, 0, 0, caption(QStringLiteral("Appointment"), page), b2);
    addField(grid, 1, 0, caption(QStringLiteral("Grading"), page),
             lookup(page, "b12", s, "Gradering", DataSource8, "Gradering"));
    addField(grid, 2, 0, caption(QStringLiteral("Department"), page),
             lookup(page, "b13", s, "Departement", DataSource9, "Departement"));
    // Spelt as the wizard, the data module and the pay run spell the registrations.
    addField(grid, 3, 0, caption(QStringLiteral("Skillsdevelopment"), page),
             choice(page, "b9", s, "SkillsDev", {"Geregistreer", "Ongeregistreer"}));
    addField(grid, 4, 0, caption(QStringLiteral("Leave increment"), page),
             edit(page, "b11", s, "Verlofinkrement"));
    addField(grid, 5, 0, caption(QStringLiteral("Social Security Nr"), page),
             edit(page, "DBEdit6", s, "Alfanommer"));
    addField(grid, 6, 0, caption(QStringLiteral("Clock Number"), page),
             edit(page, "DBEdit1", s, "Magneetnr"));

    addField(grid, 0, 1, caption(QStringLiteral("Language paysheet"), page),
             choice(page, "DBComboBox1", s, "Taalvoorkeur", {"Engels", "Afrikaans", "Tswana"}));
    addField(grid, 1, 1, caption(QStringLiteral("Hrs in pay period"), page), edit(page, "b3", s, "Werksure"));
    addField(grid, 2, 1, caption(QStringLiteral("Tariff"), page), edit(page, "b4", s, "Uurtarief"));
    DbEdit *salary = edit(page, "b5", s, "Tot");
    // The salary is shown but not typed here, while the hours and the tariff above it stay
    // editable.
    salary->setReadOnly(true);
    addField(grid, 3, 1, caption(QStringLiteral("Salary"), page), salary);
    addField(grid, 4, 1, caption(QStringLiteral("Qualifications"), page),
             edit(page, "DBEdit2", s, "Kwalifikasie"));
    addField(grid, 5, 1, caption(QStringLiteral("Pay method"), page),
             choice(page, "e1", s, "Betaalmetode", {"", "Bankoorplasing", "Kontantuitbetaling"}));

    // Kept on the form, hidden: work group and registrations.
    struct Hidden
    {
        const char *caption;
        QWidget *control;
    };
    // The controls are created while the array is being filled, with the page as their parent, so
    // they are bound to the employee record like the visible ones.
    const Hidden hidden[] = {
        {"Workgroup", lookup(page, "b1", s, "Werkspan", DataSource4, "Werkspan")},
        {"Income Tax", choice(page, "b6", s, "LBS", {"Geregistreer", "Ongeregistreer"})},
        {"Unemployment", choice(page, "b7", s, "WVF", {"Geregistreer", "Ongeregistreer"})},
        {"Special formula", choice(page, "b8", s, "Vakbond", {"Geregistreer", "Ongeregistreer"})},
    };
    // The left pair uses rows 0 to 6, so the hidden controls take rows 7, 8, 9 and 10. The counter
    // ends at 11, which is the row that gets the stretch. A further visible field on the left
    // needs a higher start value.
    int row = 7;
    for (const Hidden &h : hidden) {
        QLabel *label = caption(QString::fromUtf8(h.caption), page);
        addField(grid, row++, 0, label, h.control);
        // The caption and the control are hidden separately, since hiding one leaves the other on
        // the page. Qt layouts reserve no space for hidden widgets, so these rows leave no gap.
        label->hide();
        h.control->hide();
    }
    grid->setRowStretch(row, 1);
}
