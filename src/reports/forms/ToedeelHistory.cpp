// The history page of the labour-allocation window, "Opdateer" and "Genereer Verslae".

#include "reports/forms/Placed.h"
#include "reports/forms/ToedeelForm.h"

#include "reports/logic/AllocationHistory.h"

#include "data/logic/Unitdata.h"

#include "platform/ui/DataControls.h"
#include "platform/ui/Seam.h"

#include <QAbstractItemView>
#include <QGroupBox>

using reports::forms::button;
using reports::forms::grid;
using reports::forms::label;
using reports::forms::lookup;
using reports::forms::named;
using reports::forms::navigator;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

// Called from the constructor once TabSheet2 and the data sources exist, and before SpeedButton5
// is connected.
void TFormToedeel::buildHistoryPage()
{
    QWidget *page = TabSheet2;
    DBNavigator7 =
        navigator(page, "DBNavigator7", DataSource52, reports::forms::kEditingButtons, {8, 8, 240, 26});
    DBGrid4 = grid(page, "DBGrid4", DataSource52,
                   {{text("Per"), {}, 50},
                    {text("Dept"), {}, 110},
                    {text("Site"), text("Projek"), 140},
                    {text("Akt"), text("Aktiwiteit"), 140},
                    {text("Hoev"), {}, 60},
                    {text("Bedrag"), {}, 90}},
                   {8, 40, 620, 504});

    GroupBox3 = named(new QGroupBox(text(" Opsies "), page), "GroupBox3");
    GroupBox3->setGeometry(640, 40, 236, 100);
    label(GroupBox3, "Label10", text("Van Periode"), {10, 27, 96, 20});
    label(GroupBox3, "Label11", text("Na Periode"), {10, 61, 96, 20});
    // Each box has two sources: the periods to choose from come from DataSource6, while the chosen
    // Periodenr goes into a field of the company record through DataSource1. SpeedButton5Click
    // later reads its range from that same record, not from the boxes.
    const auto period = [&](const char *name, const char *field, int y) {
        auto *box = lookup(GroupBox3, name, DataSource6, text("Periodenr"), {110, y, 116, 26});
        box->setDataSource(DataSource1);
        box->setDataField(text(field));
        box->setListFields({text("Periodenr"), text("Begindatum"), text("Einddatum")});
        // The box is only 116 pixels wide, so the drop-down list is widened to give its three
        // columns room.
        box->view()->setMinimumWidth(400);
        return box;
    };
    DBLookupVanPeriode = period("DBLookupVanPeriode", "BPeriode", 24);
    DBLookupNaPeriode = period("DBLookupNaPeriode", "EPeriode", 58);
    SpeedButton5 = button(page, "SpeedButton5", text("Genereer Verslae"), {640, 150, 160, 30});
}

void TFormToedeel::SpeedButton4Click()
{
    if (!platform::ui::askYesNo(text("Opdateer?")))
        return;
    // The history is built from the payroll folder, so an allocation row still being typed would
    // be left out unless it is stored first.
    if (!postPending())
        return;
    TFormdata &dm = *Formdata;
    // The company's period at this moment, a change on the allocation page included.
    const QVariant period = dm.Tablemagt.fieldByName(text("Periode")).value();
    // A second update of one period would write every row again and double its totals.
    if (reports::historyHoldsPeriod(dm.payrollFolder(), period)) {
        platform::ui::error(text("Periode %1 is reeds opgedateer: niks is bygevoeg nie")
                                .arg(dm.Tablemagt.fieldByName(text("Periode")).asString()));
        return;
    }
    // Uses the value that was checked above, so the period tested and the period written are the
    // same.
    writing([&] { reports::appendAllocationHistory(dm.Table16, dm.payrollFolder(), period); });
}

void TFormToedeel::SpeedButton5Click()
{
    // Posts edits made in the history grid, so that the totals, worked out from the payroll
    // folder, count them.
    if (!postPending())
        return;
    TFormdata &dm = *Formdata;
    // Read from the company record on each click. Without a range the user is asked to choose the
    // periods and no totals are written.
    const std::optional<reports::PeriodRange> range = reports::readHistoryPeriods(dm.Tablemagt);
    if (!range) {
        platform::ui::error(text("Kies eers die van- en na-periode"));
        return;
    }
    // The reread that follows brings the new totals into the project, activity and department
    // grids.
    writing([&] { reports::totalAllocationHistory(dm.payrollFolder(), *range); });
}
