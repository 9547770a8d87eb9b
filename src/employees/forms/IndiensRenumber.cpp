// The employee master form's number commands: renumbering the current employee or all of them,
// behind the service code, and the consolidation of workers with the same identity number.

#include "employees/forms/Indiens.h"

#include "employees/logic/NumberMoves.h"
#include "employees/logic/SameIdConsolidation.h"
#include "data/logic/ServiceCode.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/db/Table.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QAction>
#include <QLabel>

using platform::ui::handleErrors;
using platform::ui::lang;

namespace {

// Changes employee numbers from the form: one employee, the whole table, or workers merged by
// identity number. Each command confirms first, posts a pending edit of the shared list Table12,
// switches that list to the Snumeries index and hands the payroll folder to the employees
// functions that do the moves. These report back through the callback made by moveProgress, which
// feeds the labels and the bar set up by showMoveStatus. Small local objects undo the status
// display and the index switch in their destructors.
constexpr int kHighestNumber = 32767;

// Numeries is the order the list is returned to; Snumeries, led by the number, serves while a
// command works and is what findKey by number needs.
const QString kNumeries = QStringLiteral("Numeries");
const QString kSNumeries = QStringLiteral("Snumeries");

// The service code, asked masked; false (after the message) when it is wrong or not given.
bool serviceCodeGiven(const QString &prompt, const QString &wrong)
{
    const std::optional<QString> typed = platform::ui::inputPassword(QStringLiteral("Input"), prompt);
    // A cancelled prompt gives no value, so the check is skipped and the caller gets the same
    // message as for a wrong code.
    if (typed && data::checkServiceCode(platform::core::programFolder(), *typed))
        return true;
    platform::ui::showMessage(wrong);
    return false;
}

bool numberHeld(const QString &folder, int number)
{
    // A table object of its own, so the answer does not depend on the filter, order or position of
    // the form's list, and the search does not move that list. Errors from opening it go to the
    // caller, which runs this inside handleErrors.
    platform::db::Table t(folder, QStringLiteral("AANSTEL.DB"));
    t.open();
    return t.findKey({number});
}

// The index switch back, however the command ends.
struct BackToNumeries
{
    platform::db::Table &list;
    ~BackToNumeries()
    {
        // An exception leaving a destructor would end the program, so errors are handled here.
        handleErrors([this] { list.setIndexName(kNumeries); });
    }
};

} // namespace

void TFormIndiens::connectRenumberCommands()
{
    const auto on = [this](const char *stem, const std::function<void()> &handler) {
        // Tries the stem with 1, 2, 3 and so on until action() returns null. The numbering must
        // have no gap: with actions 1 and 3, the loop stops at 2 and the third stays unconnected.
        for (int i = 1; QAction *a = action(QString::fromUtf8(stem) + QString::number(i)); ++i) {
            a->setEnabled(true);
            connect(a, &QAction::triggered, this, handler);
        }
    };
    on("Renumbercurrentemployee", [this] { BitBtn7Click(); });
    on("Renumberallemplyeesmakebackupbeforehand", allEmployees(&TFormIndiens::BitBtn6Click));
    on("ConsolidateworkerswithsameID", allEmployees(&TFormIndiens::ConsolidateworkerswithsameID1Click));
}

employees::MoveProgress TFormIndiens::moveProgress(int barSteps)
{
    // barSteps is copied into the callback and must equal the value given to showMoveStatus, or
    // the bar would stop short of its end or run past it.
    return [this, barSteps](const employees::EmployeeTable &table, int number, int done, int total) {
        StatusLabel1->setText(QString::number(number));
        StatusLabel2->setText(employees::moveStepName(table));
        // Scales progress to the bar: done 3 of total 8 with 80 steps gives 240 / 8 = 30. The
        // product is taken in 64 bits because done times barSteps may exceed an int. A total of 0
        // is skipped to avoid dividing by it.
        if (ProgressBar1->isVisible() && total > 0)
            ProgressBar1->setValue(int(qint64(done) * barSteps / total));
        // Lets the labels and the bar repaint during the long move.
        platform::ui::processPendingMessages();
    };
}

void TFormIndiens::showMoveStatus(bool on, int barSteps)
{
    // Texts and bar are reset on showing and on hiding, so nothing from an earlier run appears at
    // the next start.
    StatusLabel1->setText(QString());
    StatusLabel2->setText(QString());
    StatusLabel1->setVisible(on);
    StatusLabel2->setVisible(on);
    ProgressBar1->setMinimum(0);
    // At least 1, because Qt shows a bar with the range 0 to 0 as a busy indicator.
    ProgressBar1->setMaximum(std::max(barSteps, 1));
    ProgressBar1->setValue(0);
    // With 0 steps just the labels appear; the single renumbering uses it this way.
    ProgressBar1->setVisible(on && barSteps > 0);
}

void TFormIndiens::BitBtn7Click()
{
    if (!serviceCodeGiven(QStringLiteral("Enter Password"),
                          QStringLiteral("Invalid Password please call KorvelLone Support")))
        return;
    TFormdata &dm = *Formdata;
    platform::db::Table &list = dm.Table12;
    int old = 0;
    if (!list.active() || list.isEmpty())
        return;
    // The pending edit is posted before the files are changed elsewhere, and the old number is
    // read while the list still stands on the chosen employee, before the order changes.
    if (!handleErrors([&] {
            if (list.isEditing())
                list.post();
            old = list.fieldByName(QStringLiteral("Nommer")).asInteger();
            list.setIndexName(kSNumeries);
        }))
        return;
    if (!platform::ui::askYesNo(lang(
            QStringLiteral("Renumber current person. Clock system version must be 1.2 or higher - otherwise "
                           "magnet number will have to be re-entered. Continue?"),
            QStringLiteral(
                "Verander die nommer van die huidige persoon ? Indien oor klokkaartstelsel beskik "
                "word weergawe 1.2 aanbeveel anders sal die magneetnommers oor ingelees moet word."))))
        return;
    const std::optional<QString> typed =
        platform::ui::inputQuery(lang(QStringLiteral("CHANGE NUMBER"), QStringLiteral("NOMMER VERANDERING")),
                                 lang(QStringLiteral("Please enter new number."),
                                      QStringLiteral("Lees die nuwe verlangde nommer in .")));
    const BackToNumeries back{list};
    bool isNumber = false;
    // A cancelled prompt leaves isNumber false, so it ends in the same message as "12a", 0 or
    // 32768; 1 and 32767 are still accepted.
    const int wanted = typed ? typed->trimmed().toInt(&isNumber) : 0;
    if (!isNumber || wanted < 1 || wanted > kHighestNumber) {
        platform::ui::showMessage(
            lang(QStringLiteral("Invalid number!"), QStringLiteral("Ongeldige nommer!")));
        return;
    }
    handleErrors([&] {
        // Entering the employee's present number is refused here too, since that number is in the
        // table.
        if (numberHeld(dm.payrollFolder(), wanted)) {
            platform::ui::showMessage(lang(QStringLiteral("This number already exists"),
                                           QStringLiteral("Die nommer bestaan reeds!")));
            return;
        }
        showMoveStatus(true, 0);
        // Hides the status when the block ends, whether normally or by an error.
        struct Hide
        {
            TFormIndiens *form;
            ~Hide() { form->showMoveStatus(false, 0); }
        } hide{this};
        // The list of moves holds a single pair, old number to new number.
        const QStringList messages =
            employees::changeEmployeeNumberEverywhere(dm.payrollFolder(), {{{old, wanted}}}, moveProgress(0));
        // Relies on the list still being in Snumeries order. It puts the list on the employee
        // under the new number before BitBtn5Click runs.
        list.findKey({wanted});
        BitBtn5Click();
        for (const QString &m : messages)
            platform::ui::showMessage(m);
    });
}

void TFormIndiens::BitBtn6Click()
{
    if (!serviceCodeGiven(QStringLiteral("Enter Pawsword"),
                          QStringLiteral("Invalid Password please call KorvelLone Support.")))
        return;
    if (!platform::ui::askYesNo(
            lang(QStringLiteral(
                     "The renumbering process take long and may not be interrupted. Do a backup first. Did "
                     "you make a backup?"),
                 QStringLiteral(
                     "Hierdie proses kan lank duur - ongeveer 30 sekondes per persoon. Voordat hernommer "
                     "plaasvind moet 'n rugsteun gemaak word. Is 'n betroubare rugsteun gedoen ?"))))
        return;
    if (!platform::ui::askYesNo(
            lang(QStringLiteral(
                     "This option creates new numbers and keep persons in one workgroup together. Clock "
                     "system version must be 1.2 or higher - otherwise magnet numbers will have to be "
                     "re-entered. Continue?"),
                 QStringLiteral(
                     "Skep nuwe nommers kronologies en per werkspan vir alle persone. Indien oor "
                     "klokkaartstelsel beskik word weergawe 1.2 aanbeveel anders sal die magneetnommers oor "
                     "ingelees moet word. Gaan voort?"))))
        return;
    TFormdata &dm = *Formdata;
    platform::db::Table &list = dm.Table12;
    // Declared outside the guarded block, so the order is restored after that block has ended,
    // including after an error or a refusal.
    const BackToNumeries back{list};
    handleErrors([&] {
        if (list.isEditing())
            list.post();
        list.setIndexName(kSNumeries);
        // Counted from the table itself and not from the list, whose filter could hide employees.
        platform::db::Table all(dm.payrollFolder(), QStringLiteral("AANSTEL.DB"));
        all.open();
        const int count = all.recordCount();
        // The bar gets two steps per employee, so 50 employees give 100; moveProgress below is
        // given the same figure.
        showMoveStatus(true, 2 * count);
        struct Hide
        {
            TFormIndiens *form;
            ~Hide() { form->showMoveStatus(false, 0); }
        } hide{this};
        const employees::RenumberAllResult result =
            employees::renumberAllEmployees(dm.payrollFolder(), moveProgress(2 * count));
        // A refusal is explained and ends the command; the objects above still hide the status and
        // restore the order.
        if (result.refusal == employees::RenumberRefusal::TooManyEmployees)
            platform::ui::showMessage(lang(QStringLiteral("Too many employees to renumber"),
                                           QStringLiteral("Te veel werkers om hernommering te doen!")));
        else if (result.refusal == employees::RenumberRefusal::MissingWorkGroup)
            platform::ui::showMessage(lang(QStringLiteral("First link all employees to a workgroup"),
                                           QStringLiteral("Koppel eers alle werknemers aan 'n werkspan")));
        if (result.refusal != employees::RenumberRefusal::None)
            return;
        // Done before BitBtn5Click, so that it runs with the list in its usual order; the
        // destructor of back later sets the same index again.
        list.setIndexName(kNumeries);
        if (!list.isEmpty())
            BitBtn5Click();
        for (const QString &m : result.messages)
            platform::ui::showMessage(m);
    });
}

void TFormIndiens::ConsolidateworkerswithsameID1Click()
{
    // The second question is asked only after a Yes to the first; a No to either leaves the data
    // untouched.
    if (!platform::ui::askYesNo(QStringLiteral(
            "The maximum employee number must not exceed 9999 to prevent key violation errors. "
            "Please consult Korvel Lone support before using this option - proceed?")) ||
        !platform::ui::askYesNo(QStringLiteral("Did you verify use of this option and made a backup?")))
        return;
    TFormdata &dm = *Formdata;
    platform::db::Table &list = dm.Table12;
    const BackToNumeries back{list};
    handleErrors([&] {
        if (list.isEditing())
            list.post();
        list.setIndexName(kSNumeries);
        // Counted from the list this time, since the list itself is passed to consolidateSameId.
        const int count = list.recordCount();
        showMoveStatus(true, count);
        // Declared outside the inner block because the result is needed after it. The block exists
        // to end the life of hide, so the status is gone before the message boxes open.
        employees::ConsolidationResult result;
        {
            struct Hide
            {
                TFormIndiens *form;
                ~Hide() { form->showMoveStatus(false, 0); }
            } hide{this};
            result = employees::consolidateSameId(dm.payrollFolder(), list, moveProgress(count));
        }
        for (const QString &m : result.messages)
            platform::ui::showMessage(m);
        // The usual order is back before the closing message opens, not just when the command
        // returns.
        list.setIndexName(kNumeries);
        platform::ui::showMessage(employees::consolidationMessage(result.plan));
    });
}
