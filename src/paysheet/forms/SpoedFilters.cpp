// The speed-entry screen's filter panel, its function keys F3 to F7, the pay-groups page ("Stoor",
// "Reset 'n Betaalgroep") and "Numbers and Names", and the screen's answer to the
// passes' questions through the user-interface seam.

#include "paysheet/forms/Spoed.h"

#include "paysheet/forms/Bstate.h"
#include "paysheet/logic/NameList.h"
#include "paysheet/logic/ScreenSettings.h"

#include "data/logic/Unitdata.h"

#include "platform/ui/DataAware.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

using platform::ui::handleErrors;

namespace {

// The passes' messages, questions, input boxes and progress bar through the seam.
class ScreenDialogue final : public paysheet::SpeedEntryDialogue
{
public:
    explicit ScreenDialogue(QProgressBar *progress) : progress_(progress) {}

    void tell(paysheet::SpeedMessage kind, const QString &text) override
    {
        platform::ui::ask({.kind = kindOf(kind), .text = text});
    }
    // Yes alone counts as agreement; whatever other answer the seam gives back becomes false, so a
    // pass goes ahead on a clear Yes and on nothing else.
    bool askYesNo(paysheet::SpeedMessage kind, const QString &text) override
    {
        return platform::ui::ask(
                   {.kind = kindOf(kind), .text = text, .buttons = platform::ui::Buttons::YesNo}) ==
               platform::ui::Answer::Yes;
    }
    QString inputBox(const QString &caption, const QString &prompt, const QString &defaultText) override
    {
        return platform::ui::inputBox(caption, prompt, defaultText);
    }
    void showProgress(int maximum) override
    {
        // A pass with nothing to do may announce 0, and a Qt bar with the range 0 to 0 turns into
        // a busy indicator. The maximum is therefore at least 1.
        progress_->setRange(0, std::max(1, maximum));
        progress_->setValue(0);
        progress_->show();
    }
    void stepProgress() override
    {
        // Held at the maximum: with 3 steps announced, a fourth call leaves the bar at 3.
        progress_->setValue(std::min(progress_->value() + 1, progress_->maximum()));
        // The pass runs inside the handler that started it, so waiting messages are handled here
        // for the bar to be redrawn before the pass ends.
        platform::ui::processPendingMessages();
    }
    void hideProgress() override { progress_->hide(); }

private:
    // The two lists of message kinds name the same kinds in the same order.
    static platform::ui::MessageKind kindOf(paysheet::SpeedMessage kind)
    {
        // The cast below carries the number over unchanged, so a kind added or moved in one list
        // must be added or moved in the other. The build stops here when Confirmation no longer
        // lines up.
        static_assert(int(paysheet::SpeedMessage::Confirmation) ==
                      int(platform::ui::MessageKind::Confirmation));
        return static_cast<platform::ui::MessageKind>(kind);
    }

    // Not owned: this is the form's ProgressBar1, handed over by TSpoedForm::dialogue.
    QProgressBar *progress_;
};

// F3 to F7 on the controls that wireFilters lists; on the pay-group box also the digit check of every
// typed key (the key still reaches the box) and the filter when the box is left.
class KeyFilter final : public QObject
{
public:
    explicit KeyFilter(TSpoedForm *form) : QObject(form), form_(form) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // The range test relies on Qt numbering F3 to F7 consecutively. A key with a modifier
            // is left alone, so Alt+F4 still reaches the window and does not sort by name.
            if (key->key() >= Qt::Key_F3 && key->key() <= Qt::Key_F7 && key->modifiers() == Qt::NoModifier) {
                form_->FunctionKey(key->key());
                // True ends the event here, so the control does not act on the key as well; a Qt
                // combo box would otherwise open its list on F4.
                return true;
            }
            // Tab moves the focus and types nothing, as in the original.
            if (watched == form_->PayGroupEdit && !key->text().isEmpty() && key->key() != Qt::Key_Tab &&
                key->key() != Qt::Key_Backtab && !paysheet::isPayGroupDigit(key->text().front()))
                form_->dialogue().tell(paysheet::SpeedMessage::Plain, paysheet::invalidPayGroupText());
        } else if (event->type() == QEvent::FocusOut && watched == form_->PayGroupEdit) {
            // Typing in the pay-group box does not filter. The text takes effect when the focus
            // leaves the box, which spares a rebuild for every digit.
            form_->FilterChange();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TSpoedForm *form_;
};

} // namespace

// Made on first use, when buildTopPanel has already created ProgressBar1, and kept for later
// calls, so the passes share one dialogue and one bar.
paysheet::SpeedEntryDialogue &TSpoedForm::dialogue()
{
    if (!dialogue_)
        dialogue_ = std::make_unique<ScreenDialogue>(ProgressBar1);
    return *dialogue_;
}

// A snapshot of the panel. The texts are filled in even where the check beside them is off, so a
// reader must look at the matching "On" flag first; a list with nothing chosen gives an empty
// text.
paysheet::SpeedFilterBoxes TSpoedForm::filterBoxes() const
{
    return {.workgroupOn = WorkgroupCheck->isChecked(),
            .workgroup = WorkgroupBox->currentText(),
            .payGroupOn = PayGroupCheck->isChecked(),
            .payGroup = PayGroupEdit->text(),
            .genderOn = GenderCheck->isChecked(),
            .gender = GenderBox->currentText(),
            .posnaamOn = PosnaamCheck->isChecked(),
            .posnaam = PosnaamBox->currentText(),
            .betaalOn = BetaalCheck->isChecked(),
            .betaal = BetaalBox->currentText()};
}

// The filter is built afresh from the whole panel, whichever control changed, so the order in
// which the boxes are ticked does not matter.
void TSpoedForm::FilterChange()
{
    handleErrors([this] {
        TFormdata &dm = *Formdata;
        paysheet::applySpeedFilter(dm.Table16, dm.Table12, filterBoxes(), dialogue());
    });
}

// Reached from KeyFilter with a Qt key code. Errors are handled here, so that none escapes into
// Qt's event delivery.
void TSpoedForm::FunctionKey(int key)
{
    handleErrors([this, key] {
        TFormdata &dm = *Formdata;
        switch (key) {
        case Qt::Key_F3:
            paysheet::orderAndRenumber(dm.Table16, paysheet::SpeedOrder::ByNumber);
            break;
        case Qt::Key_F4:
            paysheet::orderAndRenumber(dm.Table16, paysheet::SpeedOrder::ByName);
            break;
        case Qt::Key_F5:
        case Qt::Key_F6:
            // F6 passes true for forward and F5 false for back. The new index fires
            // currentChanged, so the page buttons and the employee master follow just as after a
            // click on a page button.
            PageControl1->setCurrentIndex(paysheet::neighbourPage(PageControl1->currentIndex(),
                                                                  PageControl1->count(), key == Qt::Key_F6));
            break;
        case Qt::Key_F7:
            paysheet::searchShownByNumber(dm.Table16, dialogue());
            break;
        default:
            break;
        }
    });
}

// Reverses the join with which FormCreate fills the box: two lines become a list of two. An empty
// box gives a list holding one empty line, not an empty list.
void TSpoedForm::StoorClick()
{
    handleErrors([this] {
        paysheet::savePayGroupNotes(paysheet::payrollFolder(),
                                    PayGroupNotes->toPlainText().split(QLatin1Char('\n')));
    });
}

void TSpoedForm::ResetPayGroupClick()
{
    handleErrors([this] { paysheet::resetPayGroup(Formdata->Table16, dialogue()); });
}

void TSpoedForm::NumbersAndNamesClick()
{
    handleErrors([this] {
        // The name comes from a box on the pay-sheet form. Without that form or that box the
        // export still runs, with an empty name.
        const QString name = Formbstaat && Formbstaat->Edit51 ? Formbstaat->Edit51->text() : QString();
        paysheet::exportNameList(paysheet::payrollFolder(), name, Formdata->Table16, dialogue());
    });
}

// Brings a menu item to life that buildMenus left disabled. The item is found by its object name,
// so the name here and the one in buildMenus must agree to the letter; a name that is not found
// changes nothing and gives no message. Call it once per item, as a second call would connect the
// command twice.
void TSpoedForm::wireCommand(const char *name, void (TSpoedForm::*click)())
{
    if (auto *a = findChild<QAction *>(QString::fromUtf8(name))) {
        connect(a, &QAction::triggered, this, [this, click] { (this->*click)(); });
        a->setEnabled(true);
    }
}

void TSpoedForm::wireFilters()
{
    for (QCheckBox *box : {WorkgroupCheck, PayGroupCheck, GenderCheck, PosnaamCheck, BetaalCheck}) {
        // The signal clicked comes from the user's action and not from setChecked, so a box ticked
        // by the program does not rebuild the filter.
        connect(box, &QCheckBox::clicked, this, [this] { FilterChange(); });
        box->setEnabled(true);
    }
    for (QComboBox *list : {WorkgroupBox, GenderBox, PosnaamBox, BetaalBox}) {
        // Unlike clicked above, this signal also fires when the program changes the choice, even
        // when an item is added to an empty list. The lists must therefore be filled before this
        // line runs.
        connect(list, &QComboBox::currentIndexChanged, this, [this] { FilterChange(); });
        list->setEnabled(true);
    }
    // No signal is connected for this box; KeyFilter watches its keys and its loss of focus.
    PayGroupEdit->setEnabled(true);

    connect(StoorButton, &QPushButton::clicked, this, [this] { StoorClick(); });
    connect(ResetPayGroupButton, &QPushButton::clicked, this, [this] { ResetPayGroupClick(); });
    StoorButton->setEnabled(true);
    ResetPayGroupButton->setEnabled(true);
    wireCommand("NumbersandNames1", &TSpoedForm::NumbersAndNamesClick);

    // The controls with the function keys: every page's grid but the piece-work page's and
    // the day calendar, the account list and its buttons, the pay-status buttons, the filter
    // boxes, the notes box with its buttons and the exit button.
    auto *keys = new KeyFilter(this);
    QList<QWidget *> controls{QuantitiesGrid,      TariffsGrid,        EarningsGrid,        DeductionsGrid,
                              SummaryGrid,         LeaveGrid,          PayGroupsGrid,       AccountList,
                              CarryBalancesButton, AmountForAllButton, TariffForAllButton,  BetaalButton,
                              BetaalNieButton,     OmgekeerdButton,    WorkgroupCheck,      PayGroupCheck,
                              GenderCheck,         PosnaamCheck,       BetaalCheck,         WorkgroupBox,
                              PayGroupEdit,        GenderBox,          PosnaamBox,          BetaalBox,
                              PayGroupNotes,       StoorButton,        ResetPayGroupButton, UitgangButton};
    for (DbGrid *g : RegisterGrids)
        controls << g;
    // One filter object serves them all and tells the pay-group box apart by its pointer. A new
    // control answers F3 to F7 only once it is in this list.
    for (QWidget *w : controls)
        w->installEventFilter(keys);
}
