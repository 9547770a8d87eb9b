// The tab "Funksies" of the function panel: hours worked in earlier periods carried into an
// earning line, and hours added to a line of the selected employees.

#include "paysheet/forms/Bstate.h"
#include "paysheet/forms/BstateWidgets.h"

#include "paysheet/logic/CarriedHours.h"

#include "data/logic/Unitdata.h"

#include "platform/core/NumberFormat.h"
#include "platform/db/Table.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>

#include <stdexcept>

using namespace paysheet::widgets;

namespace {

// Lets the user move hours into an earning line in two ways. The first takes two steps: BitBtn48
// accumulates hours from the posted sheets of a range of periods into Table16, and BitBtn49
// carries the result to a chosen line. The second, BitBtn50, adds a typed number of hours to one
// line for the employees selected in the payslip options dialog. The line is passed on as the text
// of a list box, and the work on the tables is done by functions in the paysheet namespace, under
// handleErrors.
QComboBox *lineList(QWidget *parent, const QString &name, int from, int to, const QRect &rect)
{
    auto *box = named(new QComboBox(parent), name);
    for (int line = from; line <= to; ++line)
        box->addItem(QString::number(line));
    // A combo box selects its first item by itself when it is filled. Clearing that leaves the
    // text empty, so no line counts as chosen until the user picks one.
    box->setCurrentIndex(-1);
    box->setGeometry(rect);
    return box;
}

// A label for text longer than one line: it wraps and starts at the top of its rectangle, so the
// rectangle's height must fit the wrapped text.
QLabel *note(QWidget *parent, const QString &name, const QString &text, const QRect &rect)
{
    QLabel *l = label(parent, name, text, rect, Qt::AlignLeft | Qt::AlignTop);
    l->setWordWrap(true);
    return l;
}

} // namespace

// Needs TabSheet39 and the menu Spesialeformules1 to exist already, since it puts its pages in the
// one and its two commands in the other.
void TFormbstaat::buildCarriedHours()
{
    PageControl10 = named(new QTabWidget(TabSheet39), QStringLiteral("PageControl10"));
    PageControl10->setGeometry(4, 4, 1003, 508);
    CarryHoursSheet = named(new QWidget, QStringLiteral("CarryHoursSheet"));
    PageControl10->addTab(CarryHoursSheet, QStringLiteral("Oordra van ure gewerk in vorige periodes"));
    AddHoursSheet = named(new QWidget, QStringLiteral("AddHoursSheet"));
    PageControl10->addTab(AddHoursSheet, QStringLiteral("Tel ure by op die bestaande ure"));

    note(CarryHoursSheet, QStringLiteral("Label262"),
         QStringLiteral("Hierdie opsie kan tuseen geselekteerde periodes ure gewerk sommeer en intrek na 'n "
                        "verdienste hoeveelheid."),
         {12, 10, 640, 36});
    note(CarryHoursSheet, QStringLiteral("Label263"),
         QStringLiteral("Die uregewerk veld wat gebruik word is die \"Ure gewerk\" kolom by SPOED, en nie "
                        "hoev1,2 en 3 nie."),
         {12, 50, 640, 36});
    // Makes a box that picks from the periods of DataSource6 and stores the chosen Periodenr in
    // the given field of DataSource1. The begin and end boxes differ only in name, field and
    // height on the page.
    const auto periodBox = [this](const QString &name, const QString &field, int y) {
        auto *box = named(new platform::ui::DbLookupComboBox(CarryHoursSheet), name);
        box->setListSource(DataSource6);
        box->setKeyField(QStringLiteral("Periodenr"));
        box->setListFields(
            {QStringLiteral("Periodenr"), QStringLiteral("Begindatum"), QStringLiteral("Einddatum")});
        box->setDataSource(DataSource1);
        box->setDataField(field);
        box->setGeometry(236, y, 260, 22);
        return box;
    };
    label(CarryHoursSheet, QStringLiteral("Label259"), QStringLiteral("Begin periode"), {12, 98, 220, 18});
    BeginPeriodBox = periodBox(QStringLiteral("BeginPeriodBox"), QStringLiteral("BPeriode"), 96);
    label(CarryHoursSheet, QStringLiteral("Label260"), QStringLiteral("Eind periode"), {12, 128, 220, 18});
    EndPeriodBox = periodBox(QStringLiteral("EndPeriodBox"), QStringLiteral("EPeriode"), 126);
    label(CarryHoursSheet, QStringLiteral("Label261"), QStringLiteral("Verdienste rekeningnommer"),
          {12, 158, 220, 18});
    CarryLineBox = lineList(CarryHoursSheet, QStringLiteral("CarryLineBox"), 4, 10, {236, 156, 80, 22});
    BitBtn48 = button(CarryHoursSheet, QStringLiteral("BitBtn48"), QStringLiteral("Ure Opgehoop"),
                      {12, 196, 220, 28});
    BitBtn49 = button(CarryHoursSheet, QStringLiteral("BitBtn49"), QStringLiteral("Dra oor na hoev"),
                      {242, 196, 220, 28});
    note(CarryHoursSheet, QStringLiteral("Label264"),
         QStringLiteral("Akkumuleer ure gewerk kolom by SPOED en nie HOEV1 nie"), {12, 232, 640, 18});
    connect(BitBtn48, &QPushButton::clicked, this, [this] { BitBtn48Click(); });
    connect(BitBtn49, &QPushButton::clicked, this, [this] { BitBtn49Click(); });

    label(AddHoursSheet, QStringLiteral("Label268"), QStringLiteral("Ure"), {12, 14, 120, 18});
    UreEdit = lineEdit(AddHoursSheet, QStringLiteral("UreEdit"), {136, 12, 80, 22});
    // Starts as a valid number, so an untouched box passes the number check and stands for no
    // hours.
    UreEdit->setText(QStringLiteral("0"));
    label(AddHoursSheet, QStringLiteral("Label269"), QStringLiteral("Reknr"), {12, 44, 120, 18});
    AddLineBox = lineList(AddHoursSheet, QStringLiteral("AddLineBox"), 1, 10, {136, 42, 80, 22});
    BitBtn50 =
        button(AddHoursSheet, QStringLiteral("BitBtn50"), QStringLiteral("Ure bytel"), {12, 80, 204, 28});
    connect(BitBtn50, &QPushButton::clicked, this, [this] { BitBtn50Click(); });

    Vorigegewerkteureoordranabetaallegger1 =
        Spesialeformules1->addAction(QStringLiteral("Vorige gewerkte ure oordra na betaallegger"));
    Vorigegewerkteureoordranabetaallegger1->setObjectName(
        QStringLiteral("Vorigegewerkteureoordranabetaallegger1"));
    Telurebybestaandeure1 = Spesialeformules1->addAction(QStringLiteral("Tel ure by bestaande ure"));
    Telurebybestaandeure1->setObjectName(QStringLiteral("Telurebybestaandeure1"));
    connect(Vorigegewerkteureoordranabetaallegger1, &QAction::triggered, this,
            [this] { Vorigegewerkteureoordranabetaallegger1Click(); });
    connect(Telurebybestaandeure1, &QAction::triggered, this, [this] { Telurebybestaandeure1Click(); });
}

// Three levels have to be set: the panel shown, its tab selected, and then the inner page, as
// PageControl10 keeps whichever page was used last.
void TFormbstaat::Vorigegewerkteureoordranabetaallegger1Click()
{
    Panel1->show();
    PageControl1->setCurrentWidget(TabSheet39);
    PageControl10->setCurrentWidget(CarryHoursSheet);
    Panel1->raise();
}

void TFormbstaat::Telurebybestaandeure1Click()
{
    Panel1->show();
    PageControl1->setCurrentWidget(TabSheet39);
    PageControl10->setCurrentWidget(AddHoursSheet);
    Panel1->raise();
}

// First step of the carry-over. It changes no earning line by itself; BitBtn49Click() does that
// with what was accumulated.
void TFormbstaat::BitBtn48Click()
{
    TFormdata &dm = *Formdata;
    platform::ui::handleErrors([&] {
        // The posted pay sheets of every period: the data module's own table follows the current
        // period.
        platform::db::Table posted(dm.payrollFolder(), QStringLiteral("BSTAAT1.DB"));
        // The table is local to this command, so moving through it leaves the cursor of the data
        // module's table, which the browsing buttons use, where it was.
        posted.open();
        // The range comes from the fields BPeriode and EPeriode, the same names the two period
        // boxes store into, and not from the boxes themselves.
        paysheet::accumulateHours(dm.Table16, posted,
                                  dm.Tablemagt.fieldByName(QStringLiteral("BPeriode")).asInteger(),
                                  dm.Tablemagt.fieldByName(QStringLiteral("EPeriode")).asInteger());
    });
}

// Second step: carries what BitBtn48Click() accumulated in Table16, so that button has to be used
// first.
void TFormbstaat::BitBtn49Click()
{
    TFormdata &dm = *Formdata;
    platform::ui::handleErrors([&] {
        // Any answer other than Yes leaves Table16 untouched.
        if (platform::ui::ask(
                {.kind = platform::ui::MessageKind::Confirmation,
                 .text = QStringLiteral("Dra die opgehoopte ure gewerk oor na die geselekteerde "
                                        "verdienste rekening se hoeveelheid kolom?"),
                 .buttons = platform::ui::Buttons::YesNo}) != platform::ui::Answer::Yes)
            return;
        // The text is empty when no line was picked; turning it into a line number is left to
        // chosenLine().
        paysheet::carryAccumulatedHours(dm.Table16, paysheet::chosenLine(CarryLineBox->currentText()));
    });
}

// Runs its checks from cheap to costly: the question, the number, the options dialog, then the pay
// groups. Each can end the command, and Table16 is changed only by addHours() near the end.
void TFormbstaat::BitBtn50Click()
{
    TFormdata &dm = *Formdata;
    platform::ui::handleErrors([&] {
        if (platform::ui::ask({.kind = platform::ui::MessageKind::Warning,
                               .text = QStringLiteral("Tel die ure by die betaande ure van die geselekteerde "
                                                      "reknr - is u seker?"),
                               .buttons = platform::ui::Buttons::YesNo}) != platform::ui::Answer::Yes)
            return;
        // Parsed before the dialog opens, so a typing mistake does not cost the user a selection.
        // Blanks around the number are ignored.
        const std::optional<double> hours = platform::core::parseNumber(UreEdit->text().trimmed());
        if (!hours) {
            // Quotes the text as typed, with its blanks, not the trimmed form that was parsed.
            platform::ui::error(
                QStringLiteral("'%1' is not a valid floating point value").arg(UreEdit->text()));
            return;
        }
        // showPayslipOptions() answers Rejected when no dialog is registered, so the command then
        // ends below without adding hours.
        const int chosen = showPayslipOptions();
        // The options record the dialog filled is closed however the command ends.
        struct CloseOptions
        {
            // Not owned; the guard lives only inside this call, which the screen outlives.
            TFormbstaat *screen;
            // Runs on every way out, by return or by exception. As the guard is declared before
            // the selection, the options record stays open until addHours() has finished.
            ~CloseOptions() { screen->closePayslipOptionsData(); }
        } closeOptions{this};
        // Closed without "Accept": no selection was made, so no hours are added.
        if (chosen != QDialog::Accepted)
            return;
        std::pair<int, int> payGroups;
        try {
            // The only step whose invalid_argument is caught here, to be shown as a plain message;
            // its other exceptions go on to handleErrors.
            payGroups = paysheet::payGroupRange(dm.payrollFolder());
        } catch (const std::invalid_argument &e) {
            platform::ui::error(QString::fromUtf8(e.what()));
            return;
        }
        // The ranges are read after the dialog was accepted, so changes made to these fields while
        // it was open are included.
        platform::db::Table &firma = dm.Tablemagt;
        paysheet::HoursSelection selection;
        // Three ranges make up the selection: work groups as text, employee numbers as integers,
        // and pay groups from payGroupRange(). Each has a from and a to value, passed on as read,
        // without a check of their order here.
        selection.fromWorkGroup = firma.fieldByName(QStringLiteral("BWspan")).asString();
        selection.toWorkGroup = firma.fieldByName(QStringLiteral("EWspan")).asString();
        selection.fromEmployee = firma.fieldByName(QStringLiteral("BKlok")).asInteger();
        selection.toEmployee = firma.fieldByName(QStringLiteral("EKlok")).asInteger();
        selection.fromPayGroup = payGroups.first;
        selection.toPayGroup = payGroups.second;
        // The dereference is valid because an empty result has already returned above.
        paysheet::addHours(dm.Table16, selection, paysheet::chosenLine(AddLineBox->currentText()), *hours);
        // Reached only when addHours() returned normally; after an exception the user sees no
        // "Done".
        platform::ui::showMessage(QStringLiteral("Done"));
    });
}
