/*
 * Leads the user through a chain of pages in one dialog and hands the collected answers to the
 * employees functions that write the new records. buildPages() creates the widgets, fillLists()
 * loads the choices from the payroll's tables, and NextBtnClick() and BackBtnClick() move between
 * pages, with checks before a page that needs answers is left. The widgets themselves hold the
 * answers until the end, when choices() copies them into one structure; only the duties of the
 * picked position are kept apart, in duties_. On the last page Next starts AddName() or
 * AddEnkelNaam(), which both write through write() and then accept the dialog. Page changes do not
 * refresh the buttons by themselves, so the handlers call updateButtons() afterwards.
 */
#include "employees/forms/ByvoegWiz.h"

#include "employees/forms/Indiens.h"

#include "data/logic/Unitdata.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/Table.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <stdexcept>

using platform::db::Table;
using platform::ui::handleErrors;

namespace {

// Every fixed text on the pages comes through here or through heading().
QLabel *label(const QString &text, QWidget *parent, bool wrap = false)
{
    auto *l = new QLabel(text, parent);
    // Plain text keeps Qt from guessing at rich text, so a caption with angle brackets or
    // ampersand codes appears as written.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(wrap);
    return l;
}

// Copies the label's own font and changes only the weight, so family and size still follow the
// application's style.
QLabel *heading(const QString &text, QWidget *parent)
{
    QLabel *l = label(text, parent, true);
    QFont font = l->font();
    font.setBold(true);
    l->setFont(font);
    return l;
}

// A group of the two choices "Registered" and "Not registered"; the first is returned.
QRadioButton *registration(QGroupBox *group, const QString &name, bool registered)
{
    // The name is also the stem of the buttons' object names: "LBS" gives "LBSRegistered" and
    // "LBSNotRegistered".
    group->setObjectName(name);
    auto *layout = new QHBoxLayout(group);
    auto *yes = new QRadioButton(QStringLiteral("Registered"), group);
    yes->setObjectName(name + QStringLiteral("Registered"));
    auto *no = new QRadioButton(QStringLiteral("Not registered"), group);
    no->setObjectName(name + QStringLiteral("NotRegistered"));
    layout->addWidget(yes);
    layout->addWidget(no);
    layout->addStretch(1);
    (registered ? yes : no)->setChecked(true);
    // Radio buttons with the same parent exclude each other, so the state of this one button tells
    // the whole answer: unchecked means "Not registered".
    return yes;
}

// The item chosen in a list, or nullptr.
QListWidgetItem *selected(const QListWidget *list)
{
    // A QListWidget allows a single selection unless told otherwise, so the first item is the only
    // one. The current item would not do as a test, because an item can be current without being
    // selected.
    const QList<QListWidgetItem *> items = list->selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

// The object name is the only thing set; the field starts empty, which checkPosPage() and
// checkEnkelNaamPage() each treat in their own way.
QLineEdit *edit(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

} // namespace

TByvoegWizForm::TByvoegWizForm(QWidget *parent) : QDialog(parent)
{
    // Checked before any widget is built, because fillLists() and the later handlers use Formdata
    // without testing it again.
    if (!Formdata || Formdata->payrollFolder().isEmpty())
        throw std::runtime_error("The add-employee wizard needs the data module of an open payroll");
    setObjectName(QStringLiteral("ByvoegWizForm"));
    setWindowTitle(QStringLiteral("Add employee"));
    // The order matters: fillLists() adds to lists that buildPages() creates, and updateButtons()
    // reads the current page and widgets of several pages.
    buildPages();
    fillLists();
    Pages->setCurrentWidget(Hoeveel);
    updateButtons();
    platform::ui::removeCloseBox(*this);
}

// Builds every page at once, whichever path the user will take, so handlers may read widgets of
// pages that were never shown. The progress bar and the button row lie outside the stack and stay
// in place while the pages change.
void TByvoegWizForm::buildPages()
{
    auto *layout = new QVBoxLayout(this);
    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    layout->addWidget(Pages, 1);
    // Stores the new page in the member before returning its layout. The lines after each call
    // rely on this, as they pass that member as the parent of the page's widgets.
    const auto page = [this](QWidget *&p, const char *name) {
        // Created without a parent; addWidget() below gives it to the stack, which then owns it.
        p = new QWidget;
        p->setObjectName(QString::fromUtf8(name));
        Pages->addWidget(p);
        return new QVBoxLayout(p);
    };

    QVBoxLayout *hoeveel = page(Hoeveel, "Hoeveel");
    hoeveel->addWidget(heading(QStringLiteral("Select the number of employees you wish to add"), Hoeveel));
    HoevCheck = new QGroupBox(QStringLiteral(" Number of employees "), Hoeveel);
    HoevCheck->setObjectName(QStringLiteral("HoevCheck"));
    auto *hoevLayout = new QVBoxLayout(HoevCheck);
    HoevSingle = new QRadioButton(QStringLiteral("Single employee"), HoevCheck);
    HoevSingle->setObjectName(QStringLiteral("HoevSingle"));
    HoevMany = new QRadioButton(QStringLiteral("More than one employee"), HoevCheck);
    HoevMany->setObjectName(QStringLiteral("HoevMany"));
    HoevSingle->setChecked(true);
    hoevLayout->addWidget(HoevSingle);
    hoevLayout->addWidget(HoevMany);
    hoeveel->addWidget(HoevCheck);
    hoeveel->addStretch(1);

    QVBoxLayout *werkspan = page(Werkspan, "Werkspan");
    werkspan->addWidget(heading(QStringLiteral("Select one of the following work groups"), Werkspan));
    werkspan->addWidget(label(QStringLiteral("Work group"), Werkspan));
    WerkspanList = new QListWidget(Werkspan);
    WerkspanList->setObjectName(QStringLiteral("WerkspanList"));
    werkspan->addWidget(WerkspanList, 1);

    QVBoxLayout *geregistreer = page(Geregistreer, "Geregistreer");
    geregistreer->addWidget(heading(QStringLiteral("PAYE"), Geregistreer));
    geregistreer->addWidget(
        label(QStringLiteral("PAYE will only deduct if earnings are above threshold."), Geregistreer, true));
    // PAYE, UIF and SDL start as registered, while the deduction formulas below start as not
    // registered.
    LBS = new QGroupBox(QStringLiteral(" PAYE "), Geregistreer);
    LBSRegistered = registration(LBS, QStringLiteral("LBS"), true);
    WVF = new QGroupBox(QStringLiteral(" UIF "), Geregistreer);
    WVFRegistered = registration(WVF, QStringLiteral("WVF"), true);
    SkillsDev = new QGroupBox(QStringLiteral(" SDL "), Geregistreer);
    SkillsDevRegistered = registration(SkillsDev, QStringLiteral("SkillsDev"), true);
    geregistreer->addWidget(LBS);
    geregistreer->addWidget(WVF);
    geregistreer->addWidget(SkillsDev);
    geregistreer->addWidget(heading(QStringLiteral("DEDUCT FORMULA"), Geregistreer));
    geregistreer->addWidget(
        label(QStringLiteral("Register the deduction formulas only where a deduction is a "
                             "percentage of an earning, such as a pension of 7.5% of the "
                             "basic wage."),
              Geregistreer, true));
    Vakbond = new QGroupBox(QStringLiteral(" Deduct formula (See Help -->) "), Geregistreer);
    VakbondRegistered = registration(Vakbond, QStringLiteral("Vakbond"), false);
    geregistreer->addWidget(Vakbond);
    geregistreer->addStretch(1);

    QVBoxLayout *pos = page(Pos, "Pos");
    auto *posGrid = new QGridLayout;
    pos->addLayout(posGrid, 1);
    posGrid->addWidget(label(QStringLiteral("Position"), Pos), 0, 0);
    PosList = new QListWidget(Pos);
    PosList->setObjectName(QStringLiteral("PosList"));
    // The list spans rows 1 to 7. The fields take rows 1 to 6, and row 7 holds nothing but the
    // stretch set below, so spare height goes there instead of spreading the fields apart.
    posGrid->addWidget(PosList, 1, 0, 7, 1);
    const auto field = [&](int row, const char *caption, QWidget *control) {
        QLabel *l = label(QString::fromUtf8(caption), Pos);
        l->setBuddy(control);
        posGrid->addWidget(l, row, 1);
        posGrid->addWidget(control, row, 2);
    };
    HoevEdit = edit(QStringLiteral("HoevEdit"), Pos);
    TariefEdit = edit(QStringLiteral("TariefEdit"), Pos);
    VerlofEdit = edit(QStringLiteral("VerlofEdit"), Pos);
    BetaalCombo = new QComboBox(Pos);
    BetaalCombo->setObjectName(QStringLiteral("BetaalCombo"));
    // The texts of this box and of the language box are data as well as captions: choices() passes
    // on the current text, not the index. Rewording or translating an item changes what the
    // enrolment receives.
    BetaalCombo->addItems({QStringLiteral("Bankoorplasing"), QStringLiteral("Kontantuitbetaling")});
    // Index 1 preselects "Kontantuitbetaling". The language box gets no such call and therefore
    // starts on its first item, "Afrikaans".
    BetaalCombo->setCurrentIndex(1);
    TaalCombo = new QComboBox(Pos);
    TaalCombo->setObjectName(QStringLiteral("TaalCombo"));
    TaalCombo->addItems({QStringLiteral("Afrikaans"), QStringLiteral("Engels"), QStringLiteral("Tswana")});
    IndiensPicker = new QDateEdit(QDate::currentDate(), Pos);
    IndiensPicker->setObjectName(QStringLiteral("IndiensPicker"));
    IndiensPicker->setCalendarPopup(true);
    // Affects the display only; choices() takes the value as a QDate, so the regional format never
    // has to be parsed back.
    IndiensPicker->setDisplayFormat(platform::core::RegionalSettings::current().shortDateFormat);
    field(1, "Hours", HoevEdit);
    field(2, "Tariff", TariefEdit);
    field(3, "Method of payment", BetaalCombo);
    field(4, "Language", TaalCombo);
    field(5, "Leave increment", VerlofEdit);
    field(6, "Date in service", IndiensPicker);
    posGrid->setColumnStretch(0, 1);
    posGrid->setRowStretch(7, 1);
    pos->addWidget(
        label(QStringLiteral("Use number of hours in one paid period together with a hour tariff OR "
                             "number of days in one pay period together with a day tariff."),
              Pos, true));
    pos->addWidget(
        label(QStringLiteral("Leave increment is the number of days leave per pay period."), Pos, true));
    // The three rates agree over a year: 0.29 x 52 and 0.58 x 26 both give 15.08 days, and 1.25 x
    // 12 gives 15.
    QLabel *red =
        label(QStringLiteral("Leave inc = 0.29 weekly or 0.58 twoweekly or 1.25 monthly"), Pos, true);
    red->setObjectName(QStringLiteral("LabelLeaveInc"));
    QPalette redText = red->palette();
    redText.setColor(QPalette::WindowText, Qt::red);
    red->setPalette(redText);
    pos->addWidget(red);

    QVBoxLayout *names = page(Name, "Name");
    names->addWidget(
        label(QStringLiteral("Enter the employee's name and click on 'Add' or press ENTER.  Edit the "
                             "list until all employees are entered and click on 'Finish'"),
              Name, true));
    names->addWidget(
        label(QStringLiteral("If a employee should have an specific number then it can be entered "
                             "before the person's name, seperated by a space.  If not, the employe "
                             "would get the next open number."),
              Name, true));
    auto *entry = new QHBoxLayout;
    NaamEdit = edit(QStringLiteral("NaamEdit"), Name);
    AddBtn = new QPushButton(QStringLiteral("Add"), Name);
    AddBtn->setObjectName(QStringLiteral("AddBtn"));
    // As the default button it is clicked by ENTER in the name field, which is what the page's
    // text promises. While the field is empty updateButtons() keeps it disabled, and ENTER adds
    // nothing.
    AddBtn->setDefault(true);
    RemoteBtn = new QPushButton(QStringLiteral("Remote"), Name);
    RemoteBtn->setObjectName(QStringLiteral("RemoteBtn"));
    entry->addWidget(NaamEdit, 1);
    entry->addWidget(AddBtn);
    entry->addWidget(RemoteBtn);
    names->addLayout(entry);
    NaamList = new QTreeWidget(Name);
    NaamList->setObjectName(QStringLiteral("NaamList"));
    NaamList->setHeaderLabels({QStringLiteral("No"), QStringLiteral("Name")});
    NaamList->setRootIsDecorated(false);
    NaamList->header()->resizeSection(0, 60);
    names->addWidget(NaamList, 1);

    QVBoxLayout *single = page(EnkelNaam, "EnkelNaam");
    single->addWidget(
        label(QStringLiteral("Enter the name and number of the employee.  If the number is left "
                             "blank, the next open number would be assigned."),
              EnkelNaam, true));
    auto *singleGrid = new QGridLayout;
    NommerEdit = edit(QStringLiteral("NommerEdit"), EnkelNaam);
    EnkelNaamEdit = edit(QStringLiteral("EnkelNaamEdit"), EnkelNaam);
    QLabel *numberLabel = label(QStringLiteral("Number"), EnkelNaam);
    numberLabel->setBuddy(NommerEdit);
    QLabel *nameLabel = label(QStringLiteral("Name"), EnkelNaam);
    nameLabel->setBuddy(EnkelNaamEdit);
    singleGrid->addWidget(numberLabel, 0, 0);
    singleGrid->addWidget(NommerEdit, 0, 1);
    singleGrid->addWidget(nameLabel, 1, 0);
    singleGrid->addWidget(EnkelNaamEdit, 1, 1);
    singleGrid->setColumnStretch(1, 1);
    single->addLayout(singleGrid);
    single->addStretch(1);

    // Stays hidden until AddName() starts writing a list; the single employee is written without
    // it.
    ProgressBar1 = new platform::ui::ProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();
    layout->addWidget(ProgressBar1);

    auto *buttons = new QHBoxLayout;
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    BackBtn = new QPushButton(QStringLiteral("< Back"), this);
    BackBtn->setObjectName(QStringLiteral("BackBtn"));
    NextBtn = new QPushButton(QStringLiteral("Next >"), this);
    NextBtn->setObjectName(QStringLiteral("NextBtn"));
    // In a dialog, push buttons are auto-default and would become the default when they get the
    // focus. Turned off here, ENTER cannot move the wizard on or cancel it in place of pressing
    // "Add".
    for (QPushButton *b : {CancelBtn, BackBtn, NextBtn})
        b->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(BackBtn);
    buttons->addWidget(NextBtn);
    layout->addLayout(buttons);
    resize(560, 440);

    connect(NextBtn, &QPushButton::clicked, this, &TByvoegWizForm::NextBtnClick);
    connect(BackBtn, &QPushButton::clicked, this, &TByvoegWizForm::BackBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TByvoegWizForm::CancelBtnClick);
    // The selection signal also fires for moves with the arrow keys, so the position's values
    // follow the keyboard as well as the mouse.
    connect(PosList, &QListWidget::itemSelectionChanged, this, &TByvoegWizForm::PosListClick);
    connect(AddBtn, &QPushButton::clicked, this, &TByvoegWizForm::AddBtnClick);
    connect(RemoteBtn, &QPushButton::clicked, this, &TByvoegWizForm::RemoteBtnClick);
    connect(NaamEdit, &QLineEdit::textChanged, this, &TByvoegWizForm::updateButtons);
    connect(NaamList, &QTreeWidget::itemSelectionChanged, this, &TByvoegWizForm::updateButtons);
}

// Reads through two local tables, opened under the names the data module uses, so the module's own
// tables keep their state and current record. The groups come in the order of the "alfabeties"
// index, the positions in the table's own order. Both loads share one handleErrors(): a failure on
// the groups also leaves the positions unread, and NextBtnClick() does not pass a page whose list
// has no selection.
void TByvoegWizForm::fillLists()
{
    const QString folder = Formdata->payrollFolder();
    handleErrors([&] {
        Table groups(folder, Formdata->Table4.tableName());
        groups.setIndexName(QStringLiteral("alfabeties"));
        groups.open();
        for (groups.first(); !groups.eof(); groups.next())
            WerkspanList->addItem(groups.fieldByName(QStringLiteral("Werkspan")).asString());
        Table positions(folder, Formdata->Table10.tableName());
        positions.open();
        for (positions.first(); !positions.eof(); positions.next())
            PosList->addItem(positions.fieldByName(QStringLiteral("Posbenaming")).asString());
    });
}

// Works out the state afresh from the widgets, so it can be called at any time after buildPages().
// It serves as the slot for typing in the name field and for selection changes in the name list,
// and the handlers call it after a page change. Next and Cancel are not touched and stay enabled.
void TByvoegWizForm::updateButtons()
{
    BackBtn->setEnabled(Pages->currentWidget() != Hoeveel);
    AddBtn->setEnabled(!NaamEdit->text().isEmpty());
    RemoteBtn->setEnabled(!NaamList->selectedItems().isEmpty());
}

// Copies the position's standard hours and tariff into the fields, replacing what was typed there,
// and remembers its duties for choices(). The leave increment is left as it is. Figures meant to
// differ from the position's must therefore be entered after the position is picked.
void TByvoegWizForm::PosListClick()
{
    QListWidgetItem *item = selected(PosList);
    if (!item)
        return;
    const QString position = item->text();
    handleErrors([&] {
        // This is the data module's shared table, unlike the local one in fillLists(): it is
        // opened when needed, left open, and moved to the picked position.
        Table &positions = Formdata->Table10;
        if (!positions.active())
            positions.open();
        // When the position is no longer found, the fields and duties_ keep their earlier values.
        if (!positions.locate({QStringLiteral("Posbenaming")}, {position}))
            return;
        HoevEdit->setText(
            platform::core::formatGeneral(positions.fieldByName(QStringLiteral("Ure")).asFloat()));
        TariefEdit->setText(
            platform::core::formatGeneral(positions.fieldByName(QStringLiteral("Uurtarief")).asFloat()));
        duties_ = employees::positionDuties(*Formdata, position);
    });
}

// Completes and checks the position page; a false result means the user has been told why and the
// page must stay. The empty fields are filled first, so the zeros remain visible even when a later
// check refuses.
bool TByvoegWizForm::checkPosPage()
{
    // An empty field counts as zero; writing the "0" into it shows the user the value that will be
    // used and lets the number check below read it.
    for (QLineEdit *e : {HoevEdit, TariefEdit, VerlofEdit})
        if (e->text().isEmpty())
            e->setText(QStringLiteral("0"));
    if (!selected(PosList)) {
        platform::ui::warning(QStringLiteral("First select a position"));
        return false;
    }
    if (BetaalCombo->currentIndex() < 0) {
        platform::ui::warning(QStringLiteral("First select a method of payment"));
        return false;
    }
    // The order of this table decides which message comes first: with both the leave increment and
    // the tariff invalid, only the leave increment is reported, since the loop stops at the first
    // failure.
    const struct
    {
        QLineEdit *edit;
        const char *what;
    } numbers[] = {{VerlofEdit, "leave increment"}, {HoevEdit, "number of hours"}, {TariefEdit, "tariff"}};
    for (const auto &n : numbers) {
        if (!employees::enrolmentNumber(n.edit->text())) {
            platform::ui::error(QStringLiteral("'") + n.edit->text() + QStringLiteral("' is not a valid ") +
                                QString::fromUtf8(n.what));
            return false;
        }
    }
    return true;
}

// Returns true when the page may be written. The number stays unset when its field is empty, which
// is valid: AddEnkelNaam() then asks for an open number. A number that is given must parse and
// must not be in use.
bool TByvoegWizForm::checkEnkelNaamPage(std::optional<int> &number)
{
    if (EnkelNaamEdit->text().isEmpty()) {
        platform::ui::warning(QStringLiteral("Enter the name of the employee first"));
        return false;
    }
    const QString text = NommerEdit->text();
    if (text.isEmpty())
        return true;
    number = employees::employeeNumber(text);
    if (!number) {
        platform::ui::error(text + QStringLiteral(" is not a valid number"));
        return false;
    }
    // The lookup can fail, and handleErrors() then returns false. The page stays open in that
    // case, because an unanswered lookup must not count as a free number.
    bool exists = true;
    if (!handleErrors([&] { exists = employees::employeeExists(*Formdata, *number); }))
        return false;
    if (exists) {
        platform::ui::warning(QStringLiteral("Number ") + QString::number(*number) +
                              QStringLiteral(" already exists"));
        return false;
    }
    return true;
}

// One step forward for the page that is showing. The work group and position pages hold the user
// back until their choices are made; the last page, Name or EnkelNaam, does the writing instead of
// moving on.
void TByvoegWizForm::NextBtnClick()
{
    QWidget *page = Pages->currentWidget();
    if (page == Hoeveel) {
        Pages->setCurrentWidget(Werkspan);
    } else if (page == Werkspan) {
        if (!selected(WerkspanList))
            platform::ui::warning(QStringLiteral("First select a work group"));
        else
            Pages->setCurrentWidget(Geregistreer);
    } else if (page == Geregistreer) {
        Pages->setCurrentWidget(Pos);
    } else if (page == Pos) {
        if (checkPosPage()) {
            // The same button now ends the wizard, so its caption changes with the page;
            // BackBtnClick() sets it back.
            NextBtn->setText(QStringLiteral("FINISH"));
            // The choice from the first page takes effect here. A user who goes back and changes
            // it gets the other last page the next time this point is reached.
            Pages->setCurrentWidget(HoevMany->isChecked() ? Name : EnkelNaam);
        }
    } else if (page == Name) {
        if (NaamList->topLevelItemCount() == 0)
            platform::ui::warning(QStringLiteral("Add names first"));
        else
            AddName();
    } else if (page == EnkelNaam) {
        std::optional<int> number;
        if (checkEnkelNaamPage(number))
            AddEnkelNaam();
    }
    updateButtons();
}

// Mirrors the order of NextBtnClick(); both must change together when a page is added. Both last
// pages lead back to the position page. Nothing is cleared on the way, so names already listed and
// fields already filled are still there on return.
void TByvoegWizForm::BackBtnClick()
{
    QWidget *page = Pages->currentWidget();
    if (page == Werkspan) {
        Pages->setCurrentWidget(Hoeveel);
    } else if (page == Geregistreer) {
        Pages->setCurrentWidget(Werkspan);
    } else if (page == Pos) {
        Pages->setCurrentWidget(Geregistreer);
    } else if (page == Name || page == EnkelNaam) {
        Pages->setCurrentWidget(Pos);
        NextBtn->setText(QStringLiteral("Next >"));
    }
    updateButtons();
}

void TByvoegWizForm::CancelBtnClick()
{
    if (platform::ui::askYesNo(QStringLiteral("Leave wizard ?")))
        reject();
}

// Moves the typed entry into the list. A number in front is checked before the row is added, and
// on any refusal the text stays in the field for correction. An entry without a number is listed
// with an empty first column.
void TByvoegWizForm::AddBtnClick()
{
    const QString text = NaamEdit->text();
    if (text.isEmpty())
        return;
    const employees::NameEntry entry = employees::parseNameEntry(text);
    if (!entry.number.isEmpty()) {
        const std::optional<int> number = employees::employeeNumber(entry.number);
        if (!number) {
            platform::ui::error(entry.number + QStringLiteral(" is not a valid number"));
            // Selects just the number, so that typing replaces it and keeps the name: for "12 Jan"
            // the first two characters are selected.
            NaamEdit->setSelection(0, int(entry.number.size()));
            return;
        }
        bool taken = false;
        // Listed employees are not in the payroll yet, so the list must be searched as well as the
        // tables; otherwise one number could be entered twice. The loop ends at the first match.
        for (int i = 0; i < NaamList->topLevelItemCount() && !taken; ++i) {
            const std::optional<int> listed = employees::employeeNumber(NaamList->topLevelItem(i)->text(0));
            // Compares parsed numbers, not their text. A row whose number does not parse gives an
            // empty optional, which never equals the valid number being added.
            taken = listed == number;
        }
        // The tables are asked only when the list has no match. If the lookup fails nothing is
        // added, because it is then unknown whether the number is free.
        if (!taken && !handleErrors([&] { taken = employees::employeeExists(*Formdata, *number); }))
            return;
        if (taken) {
            platform::ui::warning(QStringLiteral("Nommer ") + entry.number +
                                  QStringLiteral(" bestaan reeds"));
            NaamEdit->setFocus();
            NaamEdit->setSelection(0, int(entry.number.size()));
            return;
        }
    }
    // The tree given as parent takes ownership and appends the row at the end, so AddName() passes
    // the names on in the order they were entered.
    new QTreeWidgetItem(NaamList, {entry.number, entry.name});
    NaamEdit->clear();
    updateButtons();
}

// Takes the selected row out of the list after a question. Nothing has been written for it at this
// stage, so only the row itself goes.
void TByvoegWizForm::RemoteBtnClick()
{
    const QList<QTreeWidgetItem *> selected = NaamList->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem *item = selected.first();
    const platform::ui::Answer answer = platform::ui::ask(
        {.kind = platform::ui::MessageKind::Confirmation,
         .text = QStringLiteral("Verwyder '") + item->text(0) + QStringLiteral("' uit naamlys ?"),
         .buttons = platform::ui::Buttons::YesNo});
    // Deleting a tree item also detaches it from its tree, so no separate removal is needed.
    if (answer != platform::ui::Answer::No)
        delete item;
    updateButtons();
}

// Takes a copy of the answers on all the pages, made once just before writing, so that every
// employee of a list gets the same values.
employees::EnrolmentChoices TByvoegWizForm::choices() const
{
    employees::EnrolmentChoices c;
    // The empty text for a missing selection only guards against a null item: NextBtnClick() lets
    // nobody past this page, or the position page, without a selection.
    c.workGroup = selected(WerkspanList) ? selected(WerkspanList)->text() : QString();
    c.paye = LBSRegistered->isChecked();
    c.uif = WVFRegistered->isChecked();
    c.formula = VakbondRegistered->isChecked();
    c.sdl = SkillsDevRegistered->isChecked();
    c.position = selected(PosList) ? selected(PosList)->text() : QString();
    // Zero is a fallback that the normal path does not reach, since checkPosPage() has already
    // parsed the same three texts and the fields can only be changed by going back through that
    // page.
    c.hours = employees::enrolmentNumber(HoevEdit->text()).value_or(0);
    c.tariff = employees::enrolmentNumber(TariefEdit->text()).value_or(0);
    c.leaveIncrement = employees::enrolmentNumber(VerlofEdit->text()).value_or(0);
    c.payMethod = BetaalCombo->currentText();
    c.language = TaalCombo->currentText();
    c.inService = IndiensPicker->date();
    // The duties come from the moment the position was picked; they are not read again here.
    c.duties = duties_;
    return c;
}

// Shared by AddName() and AddEnkelNaam(). Errors raised by the work end in handleErrors(), so
// control comes back here and the callers go on to accept the dialog themselves.
void TByvoegWizForm::write(const std::function<void()> &work)
{
    // Clears the switch on construction and sets it on destruction, so it comes back on however
    // write() is left. It lives to the end of the function, which keeps the switch off during the
    // notice below too. Both ends test FormIndiens, because the wizard does not require the master
    // form to exist.
    struct Messages
    {
        Messages()
        {
            if (FormIndiens)
                FormIndiens->Boodskap = false;
        }
        ~Messages()
        {
            if (FormIndiens)
                FormIndiens->Boodskap = true;
        }
    } messages;
    // The list can already hold entries from earlier work, so only growth counts: going from 2 to
    // 4 brings the notice, staying at 2 does not.
    const std::size_t waitingBefore = data::employeeState.PayFilesToFollow.size();
    handleErrors(work);
    // The pay sheet takes no new record while it is open: the pay files come when it closes.
    if (data::employeeState.PayFilesToFollow.size() > waitingBefore)
        platform::ui::showMessage(
            QStringLiteral("The pay sheet is open: the pay file of each new employee is "
                           "created when the pay sheet is closed."));
}

// Writes every listed name with the same choices. The two callbacks let writeNameList() drive the
// progress bar without knowing about this dialog.
void TByvoegWizForm::AddName()
{
    // Names and choices are copied before the writing starts. The callbacks process pending
    // messages, so the widgets can receive events in the middle of the run, and the copies keep
    // those from altering the work.
    QList<employees::NameEntry> entries;
    for (int i = 0; i < NaamList->topLevelItemCount(); ++i)
        entries.append({NaamList->topLevelItem(i)->text(0), NaamList->topLevelItem(i)->text(1)});
    const employees::EnrolmentChoices c = choices();
    const auto start = [&] {
        // The bar starts at 0 and ends at the count less one: three names give the range 0 to 2,
        // which two steps fill.
        ProgressBar1->setRange(0, int(entries.size()) - 1);
        ProgressBar1->setStep(1);
        ProgressBar1->setValue(0);
        ProgressBar1->show();
        // The writing runs on the interface thread, so without this the bar would not be painted
        // until the end.
        platform::ui::processPendingMessages();
    };
    const auto step = [&] {
        ProgressBar1->stepIt();
        platform::ui::processPendingMessages();
    };
    write([&] { employees::writeNameList(*Formdata, c, entries, start, step); });
    ProgressBar1->hide();
    accept();
}

// The number is parsed again from the field, which checkEnkelNaamPage() has just accepted, so an
// unset value here means the field was left empty.
void TByvoegWizForm::AddEnkelNaam()
{
    const employees::EnrolmentChoices c = choices();
    const std::optional<int> given = employees::employeeNumber(NommerEdit->text());
    const QString name = EnkelNaamEdit->text();
    write([&] {
        // The open number is looked up inside the work, so an error in the lookup is handled like
        // one in the writing, and only when no number was given.
        employees::SkryfRekord(*Formdata, c, given ? *given : employees::KryOopNommer(*Formdata), name);
    });
    accept();
}

// accept() and reject() both end in done(), which makes this the one place that covers finishing
// and cancelling. The base call comes first and hides the wizard before the master form returns.
// The pointer is tested because that form may not exist, and a form that is already visible is
// left alone.
void TByvoegWizForm::done(int result)
{
    QDialog::done(result);
    if (FormIndiens && !FormIndiens->isVisible())
        FormIndiens->show();
}
