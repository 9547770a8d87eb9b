// Browsing the posted pay sheets: the previous- and next-period buttons show the current
// employee's posted pay sheet of an earlier period, read-only, in the controls that edit the live
// pay sheet, and return to the live pay sheet at the current period.

#include "paysheet/forms/Bstate.h"
#include "paysheet/forms/BstateWidgets.h"

#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/ui/DataAware.h"
#include "platform/ui/DataControls.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

using platform::ui::handleErrors;

namespace {

// Swaps the data behind the pay-sheet controls between the live table, Table16, and the posted
// one, Table3, while Table6 steps through the periods. The first step back closes Table12 and
// Table16, points DataSource16 at Table3 and sets ShowPreviousPeriod; later steps only search
// again for the number kept in browsedNommer_. Stepping forward to a period that is not below the
// current one undoes the swap and locates the same employee in Table16. Entering and leaving
// mirror each other, so a control changed on one side needs its counterpart on the other.
const char *const kRegistrations[3] = {"LBS", "WVF", "Vakbond"};

int fieldNumber(platform::db::Dataset &d, const char *name)
{
    return d.fieldByName(QString::fromUtf8(name)).asInteger();
}

} // namespace

void TFormbstaat::buildBrowsing()
{
    SpeedButton36->setToolTip(QStringLiteral("Dispay payslip info of the previous pay period "));
    SpeedButton35->setToolTip(QStringLiteral("Display the payslip info of the next pay period"));
    connect(SpeedButton36, &QToolButton::clicked, this, [this] { SpeedButton36Click(); });
    connect(SpeedButton35, &QToolButton::clicked, this, [this] { SpeedButton35Click(); });
    VorigePeriode = new QAction(QStringLiteral("VorigePeriode"), this);
    VorigePeriode->setObjectName(QStringLiteral("VorigePeriode"));
    connect(VorigePeriode, &QAction::triggered, this, [this] { SpeedButton36Click(); });
    VolgendePeriode = new QAction(QStringLiteral("VolgendePeriode"), this);
    VolgendePeriode->setObjectName(QStringLiteral("VolgendePeriode"));
    connect(VolgendePeriode, &QAction::triggered, this, [this] { SpeedButton35Click(); });
    addAction(VorigePeriode);
    addAction(VolgendePeriode);
}

void TFormbstaat::SpeedButton36Click()
{
    handleErrors([this] {
        TFormdata &dm = *Formdata;
        // An edit still open on the live sheet is posted before the table is closed below. While
        // browsing, Table16 is closed, hence the test of active() first. If the post throws, none
        // of the later steps run and the screen stays as it was.
        if (dm.Table16.active() && dm.Table16.isEditing())
            dm.Table16.post();
        const int current = fieldNumber(dm.Tablemagt, "Periode");
        // Already browsing: the tables are swapped, so only the period moves and the search runs
        // again.
        if (data::shellState.ShowPreviousPeriod) {
            dm.Table6.prior();
            const int period = fieldNumber(dm.Table6, "Periodenr");
            if (period < current)
                searchPosted(period, browsedNommer_);
            return;
        }
        // Read while Table16 is still open; it is closed before the search needs the number.
        const int nommer = fieldNumber(dm.Table16, "Nommer");
        dm.Table6.prior();
        const int period = fieldNumber(dm.Table6, "Periodenr");
        if (period >= current)
            return;
        // The sixth-week boxes lose their fields before DataSource16 changes tables, so they are
        // never bound to Table3.
        bindSixthWeek(false);
        dm.Table12.close();
        dm.Table16.close();
        DataSource16->setDataSet(&dm.Table3);
        dm.Table3.setReadOnly(true);
        dm.Table3.open();
        // Kept for the later steps and for the return, when Table16 has been closed and no longer
        // holds the employee's place.
        browsedNommer_ = nommer;
        searchPosted(period, nommer);
        data::shellState.ShowPreviousPeriod = true;
        // The boxes DBComboBoxLBS, DBComboBoxWVF and DBComboBoxVakbond normally read DataSource12,
        // whose place DataSource16 takes while browsing. A box that is not found is skipped.
        for (const char *field : kRegistrations)
            if (auto *box = findChild<platform::ui::DbComboBox *>(QStringLiteral("DBComboBox") +
                                                                  QString::fromUtf8(field)))
                box->setDataSource(DataSource16);
        showBrowsing(true);
    });
}

void TFormbstaat::SpeedButton35Click()
{
    if (!data::shellState.ShowPreviousPeriod)
        return;
    handleErrors([this] {
        TFormdata &dm = *Formdata;
        const int current = fieldNumber(dm.Tablemagt, "Periode");
        const int nommer = browsedNommer_;
        dm.Table6.next();
        const int period = fieldNumber(dm.Table6, "Periodenr");
        // With current period 8, a step from 6 to 7 only searches again, while a step to 8 goes on
        // to restore the live sheet.
        if (period < current) {
            searchPosted(period, nommer);
            return;
        }
        // The read-only flag is cleared only after Table3 is closed, the reverse of the way in,
        // where it is set before opening.
        dm.Table3.close();
        dm.Table3.setReadOnly(false);
        DataSource16->setDataSet(&dm.Table16);
        // The last search may have disabled the source because it found no sheet; without this the
        // live sheet would stay blank.
        DataSource16->setEnabled(true);
        dm.Table12.open();
        dm.Table16.open();
        dm.Table16.locate({QStringLiteral("Nommer")}, {nommer});
        data::shellState.ShowPreviousPeriod = false;
        for (const char *field : kRegistrations)
            if (auto *box = findChild<platform::ui::DbComboBox *>(QStringLiteral("DBComboBox") +
                                                                  QString::fromUtf8(field)))
                box->setDataSource(DataSource12);
        showBrowsing(false);
        // Comes after DataSource16 is back on Table16, for the reason it came first on the way in.
        bindSixthWeek(true);
    });
}

// Walks back from the last row, so of several sheets for the same period and employee the last in
// table order is shown. The cursor stays on the match.
void TFormbstaat::searchPosted(int period, int nommer)
{
    platform::db::Table &posted = Formdata->Table3;
    posted.disableControls();
    const auto matches = [&] {
        return fieldNumber(posted, "Periode") == period && fieldNumber(posted, "Nommer") == nommer;
    };
    bool found = false;
    try {
        posted.last();
        while (!posted.bof() && !(found = matches()))
            posted.prior();
    } catch (...) {
        // Controls are switched back on before the error travels on, so each disableControls()
        // keeps its one enableControls().
        posted.enableControls();
        throw;
    }
    posted.enableControls();
    // Not the period's first posted sheet in the employee's place: nothing, as the employee had none.
    DataSource16->setEnabled(found);
}

void TFormbstaat::bindSixthWeek(bool bound)
{
    QList<std::pair<QString, QString>> boxes; // name, field
    for (const char *day : {"M", "T", "W", "Th", "F", "S", "Su"}) {
        const QString field = QStringLiteral("6") + QString::fromUtf8(day);
        // The leave sheet and the worked sheet each have a box on the same field: "Th" gives field
        // 6Th for both EditHoursLeaveSheet_6Th and EditHoursWorkedSheet_6Th.
        boxes << std::pair{QStringLiteral("EditHoursLeaveSheet_") + field, field}
              << std::pair{QStringLiteral("EditHoursWorkedSheet_") + field, field};
    }
    boxes << std::pair{QStringLiteral("HoursLeaveLeaveHrs"), QStringLiteral("LeaveHrs")}
          << std::pair{QStringLiteral("LeaveLeaveHrs"), QStringLiteral("LeaveHrs")};
    for (const char *total : {"W6tot", "W6N", "W6O1", "W6O2"})
        boxes << std::pair{QStringLiteral("EditHoursWorked_") + QString::fromUtf8(total),
                           QString::fromUtf8(total)};
    for (const auto &[name, field] : boxes)
        if (auto *box = findChild<DbEdit *>(name)) {
            box->setDataField(bound ? field : QString());
            box->setEnabled(bound);
        }
}

void TFormbstaat::showBrowsing(bool browsing)
{
    if (browsing) {
        QPalette red = Panel8->palette();
        red.setColor(QPalette::Window, Qt::red);
        Panel8->setPalette(red);
    } else {
        // A default palette drops the red and lets the panel inherit its colours again.
        Panel8->setPalette(QPalette());
    }
    for (QWidget *tab :
         {TabSheet2, TabSheet13, TabSheet10, TabSheet3, TabSheet12, TabSheet11, TabSheet22, TabSheet39})
        PageControl1->setTabVisible(PageControl1->indexOf(tab), !browsing);
    if (Verwerk1)
        Verwerk1->setEnabled(!browsing);
    // The menu bar's commands that would process, post or close.
    if (MainMenu1) {
        // Needs showSpeedEntry to be set as well, so leaving browsing does not enable a command
        // that has nothing to open.
        SpoedSpeed1->setEnabled(!browsing && showSpeedEntry);
        Verwerk2->setEnabled(!browsing);
        EXIT1->setEnabled(!browsing);
        if (!browsing)
            MENU1->menuAction()->setEnabled(true);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{BitBtn1, BitBtn5, BPButton})
        w->setEnabled(!browsing);
    BitBtn23->setEnabled(browsing);
}
