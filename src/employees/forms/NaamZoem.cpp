/*
 * Shows the employees in a read-only grid with search boxes for number and name, and permanently
 * deletes the marked ones. It works directly on the shared Table12: the constructor puts the table
 * on another index, the searches move its cursor, and the destructor sets the index again for the
 * other users. A deletion run first collects the marked numbers, then makes each person current in
 * Table12 and has a single TUitwisForm delete that record.
 */
#include "employees/forms/NaamZoem.h"

#include "employees/forms/UitwisWerknemer.h"
#include "data/logic/Unitdata.h"

#include "platform/db/DataSource.h"
#include "platform/core/Language.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::core::lang;

namespace {

// The grid's columns in display order. The first three positions are addressed by index for
// titles, widths and the fitting of the name column, so a field inserted before them would shift
// all of that. New fields can be added freely after the third.
const char *const kColumns[] = {"Nommer",
                                "Van & voorletters",
                                "Werksure",
                                "Uurtarief",
                                "ID nommer",
                                "Posbenaming",
                                "Departement",
                                "Verlofinkrement",
                                "Aktief",
                                "LBS",
                                "WVF",
                                "Betaalmetode",
                                "Gradering",
                                "Taalvoorkeur",
                                "Bankrekeningnr",
                                "Tipe rekening",
                                "Taknommer",
                                "Bank",
                                "Huistelefoon",
                                "Geslag",
                                "Huwelikstatus",
                                "Vakbond",
                                "Magneetnr",
                                "Volle voorname",
                                "Belasting nr",
                                "Posadreslyn1",
                                "Posadreslyn2",
                                "IRP5",
                                "AardPersoon",
                                "Handelsnaam",
                                "Voorletters",
                                "Posadreslyn3",
                                "Posadreslyn4",
                                "Geboortedatum",
                                "Poskode",
                                "Paspoortno",
                                "BKnommer",
                                "Bloedgroep",
                                "Allergie",
                                "Naasbestaande",
                                "NaasbTel",
                                "HuisDokter",
                                "DokterTel",
                                "SkillsDev",
                                "Kwalifikasie",
                                "IDGebore",
                                "MoederTaal",
                                "Epos",
                                "Webadres",
                                "Alfanommer"};

} // namespace

TNaamZoemForm::TNaamZoemForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NaamZoemForm"));
    platform::ui::setCaption(*this, lang(QStringLiteral("Zoom Employee"), QStringLiteral("Zoem name")));
    TFormdata &dm = *Formdata;
    // Changes the index on the shared table, not on a copy, so it applies to everything using
    // Table12 until the destructor runs. The findKey calls below pass an employee number while
    // this index is in force. An error is reported and the dialog is still built.
    platform::ui::handleErrors([&] { dm.Table12.setIndexName(QStringLiteral("Snumeries")); });
    DataSource1 = new platform::db::DataSource(&dm.Table12, this);

    auto *layout = new QVBoxLayout(this);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *search = new QGridLayout(Panel1);
    search->setContentsMargins(0, 0, 0, 0);
    auto *numberCaption =
        new QLabel(lang(QStringLiteral("Search number"), QStringLiteral("Soek nommer")), Panel1);
    numberCaption->setObjectName(QStringLiteral("Label1"));
    auto *nameCaption = new QLabel(lang(QStringLiteral("Search name"), QStringLiteral("Soek naam")), Panel1);
    nameCaption->setObjectName(QStringLiteral("Label2"));
    EditNommer = new QLineEdit(Panel1);
    EditNommer->setObjectName(QStringLiteral("EditNommer"));
    EditNaam = new QLineEdit(Panel1);
    EditNaam->setObjectName(QStringLiteral("EditNaam"));
    search->addWidget(numberCaption, 0, 0);
    search->addWidget(EditNommer, 0, 1);
    search->addWidget(nameCaption, 1, 0);
    search->addWidget(EditNaam, 1, 1);
    search->setColumnStretch(1, 1); // the boxes reach the panel's right edge
    layout->addWidget(Panel1);

    Label3 = new QLabel(
        QStringLiteral("Merk eers vooraf die name hieronder deur CONTROL SLEUTEL in te hou terwyl op "
                       "die name gekliek word wat verwyder moet word en kliek dan op MULTI VERWYDER "
                       ". Let wel : Hierdie opsie is nie dieselfde as Multi Ontslag nie !!"),
        this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    layout->addWidget(Label3);
    auto *marked = new QHBoxLayout;
    Label4 = new QLabel(
        QString::fromUtf8("DIE MULTI VERWYDER OPSIE VERWYDER ALLE LêERS PERMANENT VAN DIE GEMERKTE "
                          "PERSONE"),
        this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);
    QFont bold = Label4->font();
    bold.setBold(true);
    Label4->setFont(bold);
    // Shows the name of the current record of Table12, which follows the cursor and not the marks
    // in the grid.
    DBTextNaam = new platform::ui::DbText(this);
    DBTextNaam->setObjectName(QStringLiteral("DBTextNaam"));
    DBTextNaam->setDataSource(DataSource1);
    DBTextNaam->setDataField(QStringLiteral("Van & voorletters"));
    DBTextNaam->setMinimumWidth(220);
    marked->addWidget(Label4, 1);
    marked->addWidget(DBTextNaam);
    layout->addLayout(marked);

    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    QList<platform::ui::GridColumn> columns;
    for (const char *field : kColumns)
        columns << platform::ui::GridColumn{QString::fromUtf8(field)};
    // Only the first three headings are replaced for English; the other columns get no title of
    // their own here.
    if (platform::core::english()) {
        columns[0].title = QStringLiteral("No");
        columns[1].title = QStringLiteral("Surname & Initials");
        columns[2].title = QStringLiteral("Hours");
    }
    columns[0].width = 60;
    columns[2].width = 70;
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->setColumns(columns);
    DBGrid1->setReadOnly(true);
    // Needed for the deletion, which asks the grid for the numbers of all marked rows.
    DBGrid1->setMultiSelect(true);
    layout->addWidget(DBGrid1, 1);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *bottom = new QHBoxLayout(Panel2);
    bottom->setContentsMargins(0, 0, 5, 0); // the close button keeps 5 px from the right edge
    BitBtnMulti = new QPushButton(QStringLiteral("Multi Verwyder"), Panel2);
    BitBtnMulti->setObjectName(QStringLiteral("BitBtnMulti"));
    LabelStatus = new QLabel(Panel2);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    // Hidden until a deletion reports its first step.
    LabelStatus->setVisible(false);
    BitBtn1 = new QPushButton(lang(QStringLiteral("E&xit"), QStringLiteral("Terug")), Panel2);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    bottom->addWidget(BitBtnMulti);
    bottom->addWidget(LabelStatus, 1);
    bottom->addStretch();
    bottom->addWidget(BitBtn1);
    layout->addWidget(Panel2);

    // Both searches run on each change of the text, without a button or Enter.
    connect(EditNommer, &QLineEdit::textChanged, this, &TNaamZoemForm::EditNommerChange);
    connect(EditNaam, &QLineEdit::textChanged, this, &TNaamZoemForm::EditNaamChange);
    connect(BitBtnMulti, &QPushButton::clicked, this, &TNaamZoemForm::BitBtnMultiClick);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    resize(760, 520);
    platform::ui::fitCaption(*this);
}

// Puts the table on the index Numeries, whatever index it had before the dialog opened. Formdata
// is tested because the dialog may be destroyed when the data module no longer exists.
TNaamZoemForm::~TNaamZoemForm()
{
    if (Formdata)
        platform::ui::handleErrors([] { Formdata->Table12.setIndexName(QStringLiteral("Numeries")); });
}

// Moves the list to the typed number while it is being typed: entering 123 looks up 1, then 12,
// then 123.
void TNaamZoemForm::EditNommerChange()
{
    bool ok = false;
    const int number = EditNommer->text().toInt(&ok);
    // An empty box, letters or a number too large for an int leave the list where it is.
    if (!ok)
        return;
    platform::ui::handleErrors([number] {
        platform::db::Table &list = Formdata->Table12;
        if (list.active())
            list.findKey({number});
    });
}

// Goes to the first employee, counted from the top of the list, whose name contains the typed text
// anywhere. Both sides are put in upper case, so smit also finds Smith. Each change of the text
// scans again from the first record.
void TNaamZoemForm::EditNaamChange()
{
    const QString text = EditNaam->text().toUpper();
    platform::ui::handleErrors([&text] {
        platform::db::Table &list = Formdata->Table12;
        if (!list.active())
            return;
        // Keeps the grid and the name text from following every record the scan passes; they are
        // updated once when the controls are enabled again.
        list.disableControls();
        const int before = list.recNo();
        bool found = false;
        if (!text.isEmpty())
            for (list.first(); !list.eof() && !found; list.next())
                if (list.fieldByName(QStringLiteral("Van & voorletters"))
                        .asString()
                        .toUpper()
                        .contains(text)) {
                    found = true;
                    // Leaving the loop here skips the next() of the loop header, so the cursor
                    // stays on the match.
                    break;
                }
        // Without a match, or with an empty box, the cursor returns to its old record. Record
        // numbers count from 1: for record 5 it goes to the first and moves 4 on. A number of 0
        // means there was no current record to return to.
        if (!found && before > 0) {
            list.first();
            list.moveBy(before - 1);
        }
        list.enableControls();
    });
}

// Deletes the marked employees one after another, after two confirmations. The second question
// appears only if the first was answered with Yes, and a No to either one ends the method before
// anything is changed.
void TNaamZoemForm::BitBtnMultiClick()
{
    if (!platform::ui::askYesNo(
            QStringLiteral("Alle data van die gemerkte persone word permanent verwyder - is u seker? .")) ||
        !platform::ui::askYesNo(
            QStringLiteral("LAASTE WAARSKUWING : Alle inligting van die gemerkte persone word "
                           "permanent verwyder - hierdie is nie net 'n ontslag opsie nie - is u "
                           "seker? . ")))
        return;
    // The numbers are taken out of the grid before the first deletion, because the rows the marks
    // refer to disappear during the run.
    const QVariantList numbers = DBGrid1->markedValues(QStringLiteral("Nommer"));
    // Shared state, seen outside this form too: it stays set for the whole run and is cleared only
    // after the deletion form in the block below has been destroyed.
    data::employeeState.MultiDeleteRun = true;
    {
        TUitwisForm deletion(this);
        // Lets the deletion form report its progress in this dialog's status label. An empty step
        // hides the label again.
        deletion.showStep = [this](const QString &step) {
            LabelStatus->setText(step);
            LabelStatus->setVisible(!step.isEmpty());
        };
        for (const QVariant &number : numbers) {
            // Stays false if the number is not found or the lookup fails. That person is then
            // skipped and the run goes on, so the deletion never starts on whatever record
            // happened to be current.
            bool current = false;
            platform::ui::handleErrors([&] { current = Formdata->Table12.findKey({number}); });
            // The deletion is called only once findKey has made the person current. A result of
            // false stops the run and leaves the remaining marked employees untouched.
            if (current && !deletion.BitBtn1Click())
                break;
        }
    }
    data::employeeState.MultiDeleteRun = false;
    // The marks belong to rows that may be gone by now, so none are kept for a next run.
    DBGrid1->clearSelection();
    platform::ui::showMessage(QStringLiteral("Voltooi"));
}

// Gives the name column the width left over by the number and hours columns, less 7 pixels. With a
// viewport of 600 and columns of 60 and 70 that is 463. The columns after the third are not
// counted and lie beyond the right edge.
void TNaamZoemForm::fitNameColumn()
{
    const int width = DBGrid1->viewport()->width() - DBGrid1->columnWidth(0) - DBGrid1->columnWidth(2) - 7;
    // A very narrow grid can leave nothing or a negative width; the column then keeps the width it
    // has.
    if (width > 0)
        DBGrid1->setColumnWidth(1, width);
}

void TNaamZoemForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    fitNameColumn();
}

// Fits the column when the dialog appears as well, so that the first display does not depend on a
// later resize.
void TNaamZoemForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    fitNameColumn();
}
