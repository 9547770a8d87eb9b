// The hours and tariff tools of the pay sheet: the tab "Tariewe" with its settings and buttons,
// and the menus "Spesiale formules en funksies" and "Clock data processing".

#include "paysheet/forms/Bstate.h"
#include "paysheet/forms/BstateWidgets.h"

#include "paysheet/logic/OvertimeTariffs.h"
#include "paysheet/logic/TariffTools.h"

#include "data/logic/EmployeeState.h"
#include "data/logic/Unitdata.h"

#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

using namespace paysheet::widgets;

namespace {

// The screen's progress bar over the pay sheet's records, from 0 in steps of 1, shown; hidden
// again however the tool ends unless told to stay.
class ToolProgress
{
public:
    // The bar is borrowed, not owned, so it must outlive this object. With the record count as the
    // upper end, a tool that steps once per record ends with a full bar.
    ToolProgress(platform::ui::ProgressBar *bar, int records) : bar_(bar)
    {
        bar_->setRange(0, records);
        bar_->setValue(0);
        bar_->setStep(1);
        bar_->show();
    }
    // Runs on an early return and while an exception unwinds, so the tools below need no hide call
    // of their own on any way out.
    ~ToolProgress()
    {
        if (!keepShown_)
            bar_->hide();
    }
    // A copy would hide the bar at its own end while the first object was still counting on it.
    ToolProgress(const ToolProgress &) = delete;
    ToolProgress &operator=(const ToolProgress &) = delete;

    // Only switches off the hiding at the end; the caller then decides what value the bar is left
    // with.
    void keepShown() { keepShown_ = true; }
    // The callback holds the bar pointer itself and not this object, so it stays usable after a
    // ToolProgress is gone, as long as the bar lives.
    paysheet::Step step() const
    {
        return [bar = bar_] { bar->stepIt(); };
    }

private:
    platform::ui::ProgressBar *bar_;
    bool keepShown_ = false;
};

// Anything but Yes counts as a refusal, so the callers can simply return on false.
bool confirmed(const QString &question,
               platform::ui::MessageKind kind = platform::ui::MessageKind::Confirmation)
{
    return platform::ui::ask({.kind = kind, .text = question, .buttons = platform::ui::Buttons::YesNo}) ==
           platform::ui::Answer::Yes;
}

// The menu owns the new action. The object name is set apart from the caption, so the action can
// be found by name whatever text it shows.
QAction *menuItem(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

} // namespace

// TabSheet6 and DataSource1 must exist before this runs, since the controls are placed on the one
// and the two factor boxes bound to the other. Three tools can be reached both by a button and by
// a menu item; both ways call the same click method, so a change to a tool needs making only once.
void TFormbstaat::buildTariffTools()
{
    Label68 =
        label(TabSheet6, QStringLiteral("Label68"),
              QStringLiteral("Die DEELTAL moet ingevul wees voordat tariewe aangepas word en is ook "
                             "belangrik om oortyd tariewe korrek te bereken. Indien die Basiese loon ( "
                             "Rekening nr 1)  en Oortyd per uur betaal word, is die DEELTAL = 1. Indien "
                             "die Basiese loon per dag betaal word en oortyd per uur is die DEELTAL = "
                             "Aantal werksure per dag."),
              {12, 80, 640, 70}, Qt::AlignLeft | Qt::AlignTop);
    Label68->setWordWrap(true);
    label(TabSheet6, QStringLiteral("Label66"), QStringLiteral("Normale oortydfaktor"), {12, 164, 260, 18});
    DBEditOortyd1 = dbEdit(TabSheet6, QStringLiteral("DBEditOortyd1"), DataSource1,
                           QStringLiteral("Oortydtarief1"), {276, 162, 80, 22});
    label(TabSheet6, QStringLiteral("Label67"), QStringLiteral("Sondag en vakansiedag Oortydfaktor"),
          {12, 192, 260, 18});
    DBEditOortyd2 = dbEdit(TabSheet6, QStringLiteral("DBEditOortyd2"), DataSource1,
                           QStringLiteral("Oortydtarief2"), {276, 190, 80, 22});
    label(TabSheet6, QStringLiteral("Label71"),
          QStringLiteral("Oortyd Tariewe word elke keer bereken wanneer daar VERWERK word."),
          {12, 222, 640, 18});
    BitBtn21 = button(TabSheet6, QStringLiteral("BitBtn21"), QStringLiteral("Ure na Dae omskakeling"),
                      {12, 254, 200, 28});
    BitBtn21->setToolTip(QStringLiteral("Die deeltal word ge-ag as die aantal uur per dag"));
    BitBtn13 = button(TabSheet6, QStringLiteral("BitBtn13"), QStringLiteral("Bereken Oortyd Tariewe"),
                      {222, 254, 200, 28});
    Button4 = button(TabSheet6, QStringLiteral("Button4"), QStringLiteral("Tarief aanpassing"),
                     {432, 254, 200, 28});
    // The lambdas drop the checked flag that the clicked signal carries, so the click methods can
    // stay without parameters and be called directly, as Button4Click does with BitBtn13Click.
    connect(BitBtn21, &QPushButton::clicked, this, [this] { BitBtn21Click(); });
    connect(BitBtn13, &QPushButton::clicked, this, [this] { BitBtn13Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });

    Spesialeformules1 = named(new QMenu(QStringLiteral("Spesiale formules en funksies"), this),
                              QStringLiteral("Spesialeformules1"));
    // Qt menus do not show the tool tips of their actions unless told to; without this the
    // explanation set on the hours-and-minutes item below would not appear.
    Spesialeformules1->setToolTipsVisible(true);
    Tariefaanpassing1 =
        menuItem(Spesialeformules1, QStringLiteral("Tariefaanpassing1"), QStringLiteral("Tarief aanpassing"));
    Posaangepastetariewenapersoneeler1 =
        menuItem(Spesialeformules1, QStringLiteral("Posaangepastetariewenapersoneeler1"),
                 QStringLiteral("Pos aangepaste tariewe na personeel\u00EAer"));
    Berekenoortydtariewe1 = menuItem(Spesialeformules1, QStringLiteral("Berekenoortydtariewe1"),
                                     QStringLiteral("Bereken oortyd tariewe"));
    Skakelureomnadae1 = menuItem(Spesialeformules1, QStringLiteral("Skakelureomnadae1"),
                                 QStringLiteral("Skakel ure om na dae"));
    Hoursdotminutesconverttodecimalhoursforaccount11 =
        menuItem(Spesialeformules1, QStringLiteral("Hoursdotminutesconverttodecimalhoursforaccount11"),
                 QStringLiteral("Convert Hours dot minutes to decimal hours for account1"));
    Hoursdotminutesconverttodecimalhoursforaccount11->setToolTip(
        QStringLiteral("10.15 (10hrs and 15minutes) will be converted to 10.25 hrs for account1 only"));
    connect(Tariefaanpassing1, &QAction::triggered, this, [this] { Button4Click(); });
    connect(Posaangepastetariewenapersoneeler1, &QAction::triggered, this,
            [this] { Posaangepastetariewenapersoneeler1Click(); });
    connect(Berekenoortydtariewe1, &QAction::triggered, this, [this] { BitBtn13Click(); });
    connect(Skakelureomnadae1, &QAction::triggered, this, [this] { BitBtn21Click(); });
    connect(Hoursdotminutesconverttodecimalhoursforaccount11, &QAction::triggered, this,
            [this] { Hoursdotminutesconverttodecimalhoursforaccount11Click(); });

    Klokdata1 = named(new QMenu(QStringLiteral("Clock data processing"), this), QStringLiteral("Klokdata1"));
    VEQ62001 = named(Klokdata1->addMenu(QStringLiteral("VEQ6200 + QZ3 + QZ4")), QStringLiteral("VEQ62001"));
    for (int week = 1; week <= 5; ++week) {
        QAction *item = menuItem(VEQ62001, QStringLiteral("UrevanafWeek%11").arg(week),
                                 QStringLiteral("Ure vanaf Week%1").arg(week));
        // The week is captured by value because the loop variable is gone by the time an item is
        // chosen.
        connect(item, &QAction::triggered, this, [this, week] { UrevanafWeekClick(week); });
        // Weeks count from 1 and slots from 0: week 1 goes to slot 0 and week 5 to slot 4.
        UrevanafWeek[size_t(week - 1)] = item;
    }
}

// The bar is set up before the question here, so it is already visible while the user decides; a
// refusal or a rejected divisor returns from the lambda and the destructor of the progress object
// hides it. The divisor comes from the text in Edit12, the two overtime factors from the current
// record of Tablemagt.
void TFormbstaat::BitBtn13Click()
{
    TFormdata &dm = *Formdata;
    platform::ui::handleErrors([&] {
        const ToolProgress progress(ProgressBar1, dm.Table16.recordCount());
        if (!confirmed(QStringLiteral("Opdateer oortyd tariewe ?"), platform::ui::MessageKind::Warning))
            return;
        // A divisor of 0 or one that is no number changes nothing.
        const std::optional<double> divisor = paysheet::overtimeDivisor(Edit12->text());
        if (!divisor) {
            platform::ui::error(paysheet::overtimeDivisorError());
            return;
        }
        // The factors and the divisor are read once, before the run starts, so the same three
        // numbers serve the whole pay sheet.
        paysheet::recalculateOvertimeTariffs(
            dm.Table16, dm.Tablemagt.fieldByName(QStringLiteral("Oortydtarief1")).asFloat(),
            dm.Tablemagt.fieldByName(QStringLiteral("Oortydtarief2")).asFloat(), *divisor, progress.step());
    });
}

// The flag is raised before the dialog is asked for, so that it is already set when the dialog
// starts. The overtime tariffs are derived from other figures, so their recalculation follows; it
// asks its own question, and the user can still decline that part.
void TFormbstaat::Button4Click()
{
    data::employeeState.IncreaseOnPaySheet = true;
    openEmployeeDialog(showVerhoging);
    BitBtn13Click();
}

// Takes its divisor from the same box as the overtime tariffs, but reads it as hours per day. By
// the wording of the question the basic quantity is divided by it: 45 hours with a divisor of 9
// become 5 days. An unusable divisor gives the message and leaves before the pay sheet is touched.
void TFormbstaat::BitBtn21Click()
{
    TFormdata &dm = *Formdata;
    platform::ui::handleErrors([&] {
        if (!confirmed(QStringLiteral("Omskakeling van ure na dae. Deel Basiese hoeveelheid deur deeltal?")))
            return;
        const std::optional<double> divisor = paysheet::hoursPerDay(Edit12->text());
        if (!divisor) {
            platform::ui::error(paysheet::overtimeDivisorError());
            return;
        }
        // Made only after the answer and the divisor check, so a refused run never flashes the
        // bar.
        const ToolProgress progress(ProgressBar1, dm.Table16.recordCount());
        paysheet::hoursToDays(dm.Table16, *divisor, progress.step());
    });
}

// The digits after the point are minutes, not hundredths: 10.15 means 10 hours and 15 minutes, and
// 15 / 60 = 0.25 gives the 10.25 of the menu's tool tip.
void TFormbstaat::Hoursdotminutesconverttodecimalhoursforaccount11Click()
{
    TFormdata &dm = *Formdata;
    platform::ui::handleErrors([&] {
        if (!confirmed(QStringLiteral("Convert hours and minutes to decimal hours for account1?")))
            return;
        const ToolProgress progress(ProgressBar1, dm.Table16.recordCount());
        paysheet::hoursDotMinutesToDecimal(dm.Table16, progress.step());
    });
}

// The week must be 1 to 5, as it is used unchecked to index the list below; the menu items pass no
// other value.
void TFormbstaat::UrevanafWeekClick(int week)
{
    TFormdata &dm = *Formdata;
    // The tables are not numbered in a row, so the order of this list is what ties a week to its
    // table: week 3 takes index 2, which is Table39.
    platform::db::Table *const lists[5] = {&dm.Table27, &dm.Table28, &dm.Table39, &dm.Table41, &dm.Table42};
    platform::ui::handleErrors([&] {
        if (!confirmed(QStringLiteral("Dra ure oor vanaf week%1 - is u seker?").arg(week)))
            return;
        platform::db::Table &list = *lists[week - 1];
        // Opened at first use and left open, so a later run for the same week finds it active and
        // skips this.
        if (!list.active())
            list.open();
        paysheet::copyWeekHours(dm.Table16, list, week);
    });
}

// Unlike the other tools this one starts without a question. The bar stays visible afterwards and
// is put back to 0 as the sign that the run is over; if the posting throws, that last step is
// skipped and the bar stays where it stopped.
void TFormbstaat::Posaangepastetariewenapersoneeler1Click()
{
    TFormdata &dm = *Formdata;
    platform::ui::handleErrors([&] {
        ToolProgress progress(ProgressBar1, dm.Table16.recordCount());
        progress.keepShown();
        // The index is chosen before the posting walks the pay sheet, and it stays chosen
        // afterwards.
        dm.Table16.setIndexName(QStringLiteral("Numeries"));
        paysheet::postTariffsToMaster(dm.Table16, dm.Table12, progress.step());
        ProgressBar1->setValue(0);
    });
}
