// The page "Periodes" of "Opstelling": the pay periods, the current period and the pay
// frequency, the commands that add and date periods, and the posting entries of the screen.

#include "paysheet/forms/Bstate.h"
#include "paysheet/forms/BstateWidgets.h"
#include "paysheet/forms/Waarskuwing.h"

#include "paysheet/logic/PayPeriods.h"

#include "data/logic/Unitdata.h"

#include "platform/ui/DataAware.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"

#include <QFocusEvent>
#include <QCalendarWidget>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QTabWidget>

using namespace paysheet::widgets;
using platform::ui::handleErrors;
using platform::ui::lang;
using platform::ui::NavButton;

namespace {

const QColor kSilver(0xC0, 0xC0, 0xC0);

// The date columns of the period grid: white once the editing is unlocked.
class WhiteColumn : public QStyledItemDelegate
{
public:
    // Keeps a reference to the flag instead of its value, so the columns follow the unlocking
    // without being told. The flag must outlive the delegate.
    WhiteColumn(QObject *parent, const bool &white) : QStyledItemDelegate(parent), white_(white) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base class fills in the option first, the background included. In the other order it
        // would overwrite the white again.
        QStyledItemDelegate::initStyleOption(option, index);
        if (white_)
            option->backgroundBrush = QBrush(Qt::white);
    }

private:
    const bool &white_;
};

void syncCompanyDates()
{
    handleErrors([] {
        // Does nothing when the data module is gone or one of the two tables is closed, since a
        // focus change can come at such a moment too. The qualified name below calls the paysheet
        // function and not this one again.
        if (Formdata && Formdata->Table6.active() && Formdata->Tablemagt.active())
            paysheet::syncCompanyDates(Formdata->Table6, Formdata->Tablemagt);
    });
}

// The grid losing the focus to another control; not to its own popup menu.
class LeaveGrid : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Every reason but a popup counts, so switching to another window brings the dates over as
        // well, unlike the deduction boxes, which ignore that. The event itself is always passed
        // on.
        if (event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            syncCompanyDates();
        return QObject::eventFilter(watched, event);
    }
};

// A null date becomes empty text. The order is always year, month, day: 5 March 2024 shows as
// 2024/03/05.
QString periodDate(const QVariant &value)
{
    return value.isNull() ? QString() : value.toDate().toString(QStringLiteral("yyyy/MM/dd"));
}

} // namespace

// Needs PageControl4, the data sources, BitBtn5 and the data module to exist. The page starts
// locked, with the grid, the two dates, the removal button and both combo boxes out of use;
// PeriodEditClick is the handler of the button that unlocks.
void TFormbstaat::buildPeriodsPage()
{
    // Made without a parent; addTab on the next line hands it to PageControl4, which then owns it.
    TabSheet7 = named(new QWidget, QStringLiteral("TabSheet7"));
    PageControl4->addTab(TabSheet7, QStringLiteral("Periodes"));
    TFormdata &dm = *Formdata;

    QLabel *note =
        label(TabSheet7, QStringLiteral("Label60"),
              QStringLiteral("Aanvanklik hoef slegs een periode opgestel te word. Na POS sal die "
                             "volgende periode outomaties bygevoeg word. Periodenr is 'n heelgetal "
                             "wat gewoonlik by 1 begin"),
              {8, 6, 980, 36}, Qt::AlignLeft | Qt::AlignTop);
    note->setWordWrap(true);
    QFont bold = note->font();
    bold.setBold(true);
    note->setFont(bold);
    QPalette red = note->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    note->setPalette(red);
    label(TabSheet7, QStringLiteral("Label62"), QStringLiteral("Gebruik die volgende datum formaat :"),
          {8, 48, 240, 18});
    dbEdit(TabSheet7, QStringLiteral("DBEditDatumvoorbeeld"), DataSource1, QStringLiteral("Datumvoorbeeld"),
           {252, 46, 100, 22}, true);

    DBGrid8 = named(new platform::ui::DbGrid(TabSheet7), QStringLiteral("DBGrid8"));
    DBGrid8->setDataSource(DataSource6);
    // The order matters: the white delegate is set below by position, on columns 1 and 2, counted
    // from 0, which are Begindatum and Einddatum. A column put in front of them shifts those
    // numbers.
    DBGrid8->setColumns({
        {QStringLiteral("Periodenr"), {}, 60},
        {QStringLiteral("Begindatum"), {}, 84, false, periodDate},
        {QStringLiteral("Einddatum"), {}, 84, false, periodDate},
        {QStringLiteral("Opdateer"), {}, 64},
        {QStringLiteral("NrWkn"), QStringLiteral("No of Employees"), 104},
        {QStringLiteral("NrUif"), QStringLiteral("No of Uif contribution"), 136},
        {QStringLiteral("NrSdl"), QStringLiteral("No of SDL Contribution"), 138},
        {QStringLiteral("PayableUIF"), {}, 78},
        {QStringLiteral("PayableSDL"), {}, 78},
        {QStringLiteral("LeviableUIF"), {}, 78},
        {QStringLiteral("LeviableSDL"), {}, 78},
        {QStringLiteral("PAYE"), {}, 78},
    });
    DBGrid8->setGeometry(8, 76, 980, 228);
    DBGrid8->setReadOnly(true);
    setBase(DBGrid8, kSilver);
    DBGrid8->setToolTip(QStringLiteral("Gebruiker regter muisknop om vandag se datum in te trek"));
    auto *white = new WhiteColumn(DBGrid8, periodsUnlocked);
    DBGrid8->setItemDelegateForColumn(1, white);
    DBGrid8->setItemDelegateForColumn(2, white);
    PeriodPopup = named(new QMenu(DBGrid8), QStringLiteral("PopupMenu3"));
    // Takes a pointer to a method of the form, so each item needs only its name, its caption and
    // the method to run.
    const auto item = [this](const char *name, const QString &text, void (TFormbstaat::*run)()) {
        QAction *a = PeriodPopup->addAction(text);
        a->setObjectName(QString::fromUtf8(name));
        connect(a, &QAction::triggered, this, [this, run] { (this->*run)(); });
    };
    item("Begindatumvanperiodeisvandag1", QStringLiteral("Begindatum van periode is vandag"),
         &TFormbstaat::Begindatumvanperiodeisvandag1Click);
    item("Einddatumvanperiodeisvandag1", QStringLiteral("Einddatum van periode is vandag"),
         &TFormbstaat::Einddatumvanperiodeisvandag1Click);
    item("Wysigopdateerstatus1", QStringLiteral("Wysig \"opdateer\" status."),
         &TFormbstaat::Wysigopdateerstatus1Click);
    item("Wysigsyfersreedsgepos1", QStringLiteral("Wysig syfers reeds gepos"),
         &TFormbstaat::Wysigsyfersreedsgepos1Click);
    DBGrid8->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view Qt gives the position relative to the viewport, so it is the viewport
    // that turns it into a screen position. From the grid itself the menu would be off by the
    // header.
    connect(DBGrid8, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PeriodPopup->popup(DBGrid8->viewport()->mapToGlobal(at)); });
    // Leaving the grid brings the current period's dates to the company record.
    DBGrid8->installEventFilter(new LeaveGrid(DBGrid8));

    auto *periodsNavigator = named(new platform::ui::DbNavigator(TabSheet7), QStringLiteral("DBNavigator3"));
    periodsNavigator->setDataSource(DataSource6);
    // Only storing and cancelling are offered here; adding and removing periods go through Button2
    // and Button3, which ask or check first through their own handlers.
    periodsNavigator->setVisibleButtons({NavButton::Post, NavButton::Cancel});
    periodsNavigator->setGeometry(8, 314, 54, 26);
    PeriodEditButton =
        button(TabSheet7, QStringLiteral("PeriodEditButton"), QStringLiteral("Redigeer"), {70, 314, 100, 26});
    connect(PeriodEditButton, &QPushButton::clicked, this, [this] { PeriodEditClick(); });
    Button2 = button(TabSheet7, QStringLiteral("Button2"), QStringLiteral("Voeg volgende periode by"),
                     {178, 314, 190, 26});
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    Button3 = button(TabSheet7, QStringLiteral("Button3"), QStringLiteral("Verwyder 'n periode"),
                     {376, 314, 170, 26});
    // Enabled by PeriodEditClick, so a period cannot be removed from this button while the page is
    // locked.
    Button3->setEnabled(false);
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    BitBtn4 = button(TabSheet7, QStringLiteral("BitBtn4"), QStringLiteral("UIF SDL PAYE Reconsiliation"),
                     {554, 314, 230, 26});
    connect(BitBtn4, &QPushButton::clicked, this, [this] {
        if (uifSdlPayeReconciliation)
            handleErrors([this] { uifSdlPayeReconciliation(*this); });
    });

    // Builds a label with its date box 174 pixels to the right of it: x = 8 puts the box at 182, x
    // = 330 at 504. The box stays disabled until PeriodEditClick.
    const auto picker = [this](const char *labelName, const QString &caption, const char *name, int x,
                               void (TFormbstaat::*closeUp)()) {
        label(TabSheet7, QString::fromUtf8(labelName), caption, {x, 352, 170, 18});
        auto *p = named(new platform::ui::DateEdit(TabSheet7), QString::fromUtf8(name));
        p->setGeometry(x + 174, 349, 120, 24);
        p->setEnabled(false);
        const auto picked = [this, p, closeUp](QDate date) {
            // The date goes into the box first because the closeUp handler reads it back from
            // there.
            p->setDate(date);
            (this->*closeUp)();
        };
        // The calendar's signals are used instead of the box's change of date, so picking the date
        // already shown counts too. A double click sends both signals, so the handler may run more
        // than once for one choice and has to bear a repeat.
        connect(p->calendarWidget(), &QCalendarWidget::clicked, this, picked);
        connect(p->calendarWidget(), &QCalendarWidget::activated, this, picked);
        return p;
    };
    DateTimePicker4 = picker("Label185", QStringLiteral("Begin datum verandering"), "DateTimePicker4", 8,
                             &TFormbstaat::DateTimePicker4CloseUp);
    DateTimePicker5 = picker("Label186", QStringLiteral("Einddatum verandering"), "DateTimePicker5", 330,
                             &TFormbstaat::DateTimePicker5CloseUp);

    label(TabSheet7, QStringLiteral("Label59"), QStringLiteral("Betaalperiode"), {8, 388, 170, 18});
    BetaalPeriodeBox = named(new platform::ui::DbComboBox(TabSheet7), QStringLiteral("DBComboBox1"));
    BetaalPeriodeBox->addItems({QStringLiteral("Jaarliks"), QStringLiteral("Maandeliks"),
                                QStringLiteral("Vier Weekliks"), QStringLiteral("Drie Weekliks"),
                                QStringLiteral("Twee Weekliks"), QStringLiteral("Weekliks"),
                                QStringLiteral("Daagliks")});
    BetaalPeriodeBox->setDataSource(DataSource1);
    BetaalPeriodeBox->setDataField(QStringLiteral("BetaalPeriode"));
    BetaalPeriodeBox->setReadOnly(true);
    BetaalPeriodeBox->setGeometry(182, 386, 160, 24);
    label(TabSheet7, QStringLiteral("Label58"), QStringLiteral("Huidige periodenr"), {8, 420, 170, 18});
    PeriodeLookup = named(new platform::ui::DbLookupComboBox(TabSheet7), QStringLiteral("DBLookupComboBox3"));
    PeriodeLookup->setDataSource(DataSource1);
    PeriodeLookup->setDataField(QStringLiteral("Periode"));
    PeriodeLookup->setListSource(DataSource6);
    PeriodeLookup->setKeyField(QStringLiteral("Periodenr"));
    PeriodeLookup->setListFields(
        {QStringLiteral("Periodenr"), QStringLiteral("Begindatum"), QStringLiteral("Einddatum")});
    PeriodeLookup->setMaxVisibleItems(12);
    PeriodeLookup->setReadOnly(true);
    PeriodeLookup->setGeometry(182, 418, 160, 24);
    // After the box has written the choice: the periods on the chosen row, its dates to the company.
    connect(PeriodeLookup, &QComboBox::activated, this, [this, &dm](int index) {
        if (PeriodeLookup->link().readOnly())
            return;
        handleErrors([&] {
            const QVariant key = PeriodeLookup->itemData(index);
            // The periods are not moved while one of them is being edited, so that an unfinished
            // edit is left alone. The company dates are still brought over below.
            if (key.isValid() && !key.isNull() && !dm.Table6.isEditing())
                dm.Table6.findKey({key});
        });
        SyncCompanyDates();
    });
    auto *companyNavigator = named(new platform::ui::DbNavigator(TabSheet7), QStringLiteral("DBNavigator4"));
    companyNavigator->setDataSource(DataSource1);
    companyNavigator->setVisibleButtons({NavButton::Post, NavButton::Cancel});
    companyNavigator->setGeometry(350, 418, 54, 26);

    if (platform::ui::english())
        PeriodEditButton->setText(QStringLiteral("Edit"));

    // Leaving the page puts the periods on the current period.
    connect(PageControl4, &QTabWidget::currentChanged, this,
            [this, &dm, previous = PageControl4->currentIndex()](int index) mutable {
                if (PageControl4->widget(previous) == TabSheet7 && index != previous)
                    handleErrors([&dm] {
                        // The current period is read from the first company record, so the table
                        // is put there first. An empty Periode or a closed Table6 leaves the
                        // periods where they are.
                        dm.Tablemagt.first();
                        const QVariant current = dm.Tablemagt.fieldByName(QStringLiteral("Periode")).value();
                        if (dm.Table6.active() && !current.isNull())
                            dm.Table6.findKey({current});
                    });
                previous = index;
            });

    // The hidden posting button "O&pdateer".
    BitBtn19 =
        button(TabSheet7, QStringLiteral("BitBtn19"), QStringLiteral("O&pdateer"), {800, 314, 100, 26});
    BitBtn19->hide();
    // Passes itself as the sender, which BitBtn19Click hands on to the hook; a caller from
    // elsewhere can name another object.
    connect(BitBtn19, &QPushButton::clicked, this, [this] { BitBtn19Click(BitBtn19); });
    // The same closing command as the items in both wage menus, which also end in
    // Possluitperiodeaf1Click.
    connect(BitBtn5, &QPushButton::clicked, this, [this] { Possluitperiodeaf1Click(); });
}

// Nothing in this method can lock again, so a second click changes nothing. The white date columns
// read periodsUnlocked while painting.
void TFormbstaat::PeriodEditClick()
{
    periodsUnlocked = true;
    DateTimePicker4->setEnabled(true);
    DateTimePicker5->setEnabled(true);
    Button3->setEnabled(true);
    PeriodeLookup->setReadOnly(false);
    BetaalPeriodeBox->setReadOnly(false);
    // Changing the flag tells the grid nothing, so it is asked to repaint; otherwise the columns
    // would turn white only at the next paint.
    DBGrid8->viewport()->update();
}

void TFormbstaat::Button2Click()
{
    if (!platform::ui::askYesNo(
            lang(QStringLiteral("Add next period ?"), QStringLiteral("Voeg volgende periode by ?"))))
        return;
    handleErrors([this] {
        TFormdata &dm = *Formdata;
        // The frequency is passed as the text held in BetaalPeriode, for instance "Weekliks". An
        // empty period table or an unusable frequency comes back as a result and not as an
        // exception, so each gets its own message.
        switch (paysheet::addNextPeriod(
            dm.Table6, dm.Tablemagt.fieldByName(QStringLiteral("BetaalPeriode")).asString())) {
        case paysheet::AddPeriodResult::NoPeriods:
            platform::ui::warning(lang(QStringLiteral("First enter the first line"),
                                       QStringLiteral("Vul eers self die eerste reël")));
            break;
        case paysheet::AddPeriodResult::NoFrequency:
            platform::ui::warning(lang(QStringLiteral("First select the pay period, eg. Weekly"),
                                       QStringLiteral("Kies eers die betaal periode, bv. weekliks")));
            break;
        // Needs no message, but naming it keeps the switch complete, so a compiler can point out a
        // result added later.
        case paysheet::AddPeriodResult::Added:
            break;
        }
    });
}

void TFormbstaat::Button3Click()
{
    // Without the hook the button does nothing, even once PeriodEditClick has enabled it.
    if (showPeriodDelete)
        handleErrors([this] { showPeriodDelete(this); });
}

void TFormbstaat::Begindatumvanperiodeisvandag1Click()
{
    handleErrors([this] {
        TFormdata &dm = *Formdata;
        // Today is the date part of now(), and the pay frequency goes along as it does for the end
        // date.
        paysheet::dateIsToday(dm.Table6, paysheet::PeriodDate::Begin, now().date(),
                              dm.Tablemagt.fieldByName(QStringLiteral("BetaalPeriode")).asString());
    });
}

void TFormbstaat::Einddatumvanperiodeisvandag1Click()
{
    handleErrors([this] {
        TFormdata &dm = *Formdata;
        paysheet::dateIsToday(dm.Table6, paysheet::PeriodDate::End, now().date(),
                              dm.Tablemagt.fieldByName(QStringLiteral("BetaalPeriode")).asString());
    });
}

void TFormbstaat::DateTimePicker4CloseUp()
{
    handleErrors([this] {
        // Runs after the picked handler has set the box, so date() is the day just chosen. The
        // company table goes along with the periods.
        paysheet::pickDate(Formdata->Table6, Formdata->Tablemagt, paysheet::PeriodDate::Begin,
                           DateTimePicker4->date());
    });
}

void TFormbstaat::DateTimePicker5CloseUp()
{
    handleErrors([this] {
        paysheet::pickDate(Formdata->Table6, Formdata->Tablemagt, paysheet::PeriodDate::End,
                           DateTimePicker5->date());
    });
}

void TFormbstaat::SyncCompanyDates()
{
    // This is the local function at the top, whose name differs only in its first letter, so there
    // is no recursion. The method makes it reachable from outside, with the same checks.
    syncCompanyDates();
}

void TFormbstaat::Possluitperiodeaf1Click()
{
    if (closePeriod)
        handleErrors([this] { closePeriod(*this); });
}

void TFormbstaat::BitBtn19Click(QObject *sender)
{
    // The sender is handed on unchanged, so the hook can tell which control asked for the posting.
    if (postPeriod)
        postPeriod(*this, sender);
}

void TFormbstaat::Wysigopdateerstatus1Click()
{
    // The popup items are not greyed when their hook is empty; the click then simply has no
    // effect.
    if (toggleUpdateStatus)
        handleErrors([this] { toggleUpdateStatus(*this); });
}

void TFormbstaat::Wysigsyfersreedsgepos1Click()
{
    if (changePostedFigures)
        handleErrors([this] { changePostedFigures(*this); });
}

int TFormbstaat::showPeriodEndWarning()
{
    // The form lives only for this call and is gone when the method returns. The caller gets the
    // dialog's result code as it is and has to judge it.
    TWaarskuwingForm warning(this);
    return platform::ui::showModal(warning);
}
