// The pay sheet's processing command: the checks before a pay run and the processing wizard.

#include "paysheet/forms/Bstate.h"

#include "paysheet/logic/OvertimeTariffs.h"

#include "data/logic/Unitdata.h"

#include "platform/ui/DataAware.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QAction>
#include <QScopedValueRollback>
#include <QLabel>
#include <QLineEdit>

namespace {

// Hides the pay sheet's progress bar and status label however the command ends.
class HideProgress
{
public:
    // Both widgets are borrowed, not owned, so they must outlive this object.
    HideProgress(QWidget *bar, QWidget *label) : bar_(bar), label_(label) {}
    ~HideProgress()
    {
        bar_->hide();
        label_->hide();
    }
    // A copy would hide the bar and label when it went out of scope, while the command was still
    // using them.
    HideProgress(const HideProgress &) = delete;
    HideProgress &operator=(const HideProgress &) = delete;

private:
    QWidget *bar_;
    QWidget *label_;
};

} // namespace

void TFormbstaat::buildPreRunCommand()
{
    Verwerk1 = new QAction(platform::ui::lang(QStringLiteral("Process and print summary"),
                                              QStringLiteral("Verwerk en druk opsommings")),
                           this);
    Verwerk1->setObjectName(QStringLiteral("Verwerk1"));
    Verwerk1->setToolTip(QStringLiteral("Bereken WVF, Belasting, muntontleding, ens."));
    Verwerk1->setShortcut(QKeySequence(Qt::Key_F5));
    // F5 works while this window is the active one. The shortcut depends on the action having been
    // added to a widget, which is what addAction below does.
    Verwerk1->setShortcutContext(Qt::WindowShortcut);
    addAction(Verwerk1);
    connect(Verwerk1, &QAction::triggered, this, [this] { Verwerk1Click(); });
}

// Runs in two stages. The guarded block may recalculate the tariffs, then checks the rows and
// copies their registrations. Once it has reached its end, the screen steps aside for the wizard
// and comes back afterwards.
void TFormbstaat::Verwerk1Click()
{
    TFormdata &dm = *Formdata;
    platform::db::Table &sheet = dm.Table16;
    // Starts as true and is cleared on the last line of the block, so an early return from the
    // lambda counts as a refusal and the wizard does not open.
    bool refused = true;
    platform::ui::handleErrors([&] {
        const HideProgress hide(ProgressBar1, Label97);
        sheet.setIndexName(QStringLiteral("Numeries"));
        // The range is the row count, so one step per row fills the bar: with 40 rows it is full
        // after 40 steps. Both passes count this way.
        ProgressBar1->setRange(0, sheet.recordCount());
        ProgressBar1->setValue(0);
        ProgressBar1->setStep(1);
        ProgressBar1->show();
        Label97->setText(
            QStringLiteral("Oortyd tariewe 2 en 3 word herbereken volgens die opgestelde skale"));
        Label97->show();
        // Lets the new label and bar be painted before the work below holds up the event loop.
        platform::ui::processPendingMessages();

        const platform::ui::Answer answer = platform::ui::ask(
            {.kind = platform::ui::MessageKind::Warning,
             .text =
                 QStringLiteral("Bereken oortyd tariewe - indien u \"Yes\" kies , sal tarief 2 en tarief 3 "
                                "weer bereken word volgens die opgestelde oortyd skale ?"),
             .buttons = platform::ui::Buttons::YesNo});
        // Any answer other than Yes leaves the tariffs as they stand and goes straight on to the
        // negative payment check.
        if (answer == platform::ui::Answer::Yes) {
            // The divisor comes from typed text and may be unusable. It is tested before the
            // recalculation starts, so a bad entry ends the command with the tariffs untouched.
            const std::optional<double> divisor = paysheet::overtimeDivisor(Edit12->text());
            if (!divisor) {
                platform::ui::error(paysheet::overtimeDivisorError());
                return;
            }
            // The two overtime rates are read from the first record of Tablemagt, whichever record
            // it stood on before.
            dm.Tablemagt.first();
            paysheet::recalculateOvertimeTariffs(
                sheet, dm.Tablemagt.fieldByName(QStringLiteral("Oortydtarief1")).asFloat(),
                dm.Tablemagt.fieldByName(QStringLiteral("Oortydtarief2")).asFloat(), *divisor,
                [this] { ProgressBar1->stepIt(); });
        }

        Label97->hide();
        // The bar starts again from zero for the second pass, within the same range.
        ProgressBar1->setValue(0);
        ProgressBar1->show();
        Label97->setText(QStringLiteral("Toets of daar enige negatiewe uitbetalings bestaan"));
        Label97->show();
        platform::ui::processPendingMessages();

        platform::db::Table &master = dm.Table12;
        for (sheet.first(); !sheet.eof(); sheet.next()) {
            // A row blocks the run from minus one cent downwards: -0.01 is refused, while -0.004
            // passes as a rounding remainder. Rows whose Betaal holds another text may be
            // negative.
            if (sheet.fieldByName(QStringLiteral("NKleing")).asFloat() <= -0.01 &&
                sheet.fieldByName(QStringLiteral("Betaal")).asString() == QLatin1String("Betaal")) {
                platform::ui::error(
                    platform::ui::lang(QStringLiteral("There are negative payments - Please correct"),
                                       QStringLiteral("Daar bestaan negatiewe uitbetalings - Stel "
                                                      "eers reg")));
                // The first negative row ends the pass. The rows before it have already had their
                // registrations copied to the master.
                return;
            }
            ProgressBar1->stepIt();
            // An employee without a master record has nothing to receive the registrations.
            if (master.isEmpty())
                continue;
            // This loop moves only the sheet and never searches the master, so the copy relies on
            // Table12 standing on the employee of the current sheet row.
            master.edit();
            // The field names are the same in both tables, so one name serves for reading and
            // writing. A field added here must exist in both.
            for (const char *name : {"LBS", "WVF", "Vakbond", "Werkspan"}) {
                const QString field = QString::fromUtf8(name);
                master.fieldByName(field).assign(sheet.fieldByName(field));
            }
            master.post();
        }
        refused = false;
    });
    if (refused)
        return;

    CDS_StelselInfo.close();
    // The run's tax tables and ages follow the computer's date: warned once for the run, not
    // again when the screen comes back.
    warnOutsidePayPeriod(now());
    // Hidden without ending this screen's own modal loop, which a dialog's hide() would.
    QWidget::setVisible(false);
    // The wizard has its own guarded block, so that an error reported there still lets the code go
    // on to bring this screen back.
    platform::ui::handleErrors([this] {
        if (showProcessingWizard)
            showProcessingWizard(this);
    });
    // The flag is true while show() runs, which lets code triggered by it tell a return from an
    // ordinary opening. The earlier value is restored when this function ends.
    const QScopedValueRollback<bool> back(backFromRun_, true);
    show();
}
