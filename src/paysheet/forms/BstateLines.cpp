// The pay sheet's line entry: the key moves of the entry grid, the steps between employees, the
// two searches, the code picker and the line controls that open the pay-line setup and the
// employee accounts.

#include "paysheet/forms/Bstate.h"
#include "paysheet/forms/BstateWidgets.h"
#include "paysheet/forms/CodeColumns.h"
#include "paysheet/forms/RekOpstel.h"
#include "paysheet/logic/LineEntry.h"
#include "paysheet/logic/PayLineSetup.h"

#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/ui/DbGrid.h"
#include "platform/ui/Seam.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>

#include <memory>

using namespace paysheet::widgets;
using paysheet::EntryBox;
using paysheet::EntryColumn;
using paysheet::EntryKey;
using platform::ui::handleErrors;

namespace {

// The balance number of deduction line 1 to 10, as the employee accounts count them.
int balanceNumber(int line)
{
    return line <= 2 ? line + 8 : line - 2;
}

// An empty result means the key is no move of the grid; eventFilter then leaves the key to the
// box. The Enter of the number pad counts as Return.
std::optional<EntryKey> entryKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return EntryKey::Left;
    case Qt::Key_Up:
        return EntryKey::Up;
    case Qt::Key_Right:
        return EntryKey::Right;
    case Qt::Key_Down:
        return EntryKey::Down;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return EntryKey::Enter;
    default:
        return std::nullopt;
    }
}

} // namespace

// Creates only the check box and the Navigasie menu. The boxes, buttons, panels, DBGrid1,
// RadioButton2 and PageControl4 it connects must already stand, since they are used at once, and
// it has to run before buildMenus, which hangs Navigasie1 in the menu bar.
void TFormbstaat::buildLineEntry()
{
    // "Persoon se rekeninge verskil van die algemene opstelling": the employee's own line set-up.
    DBCheckBox1 = named(new platform::ui::DbCheckBox(WorkerSetupSheet), QStringLiteral("DBCheckBox1"));
    DBCheckBox1->setText(QStringLiteral("Persoon se rekeninge verskil van die algemene opstelling"));
    DBCheckBox1->setDataSource(DataSource16);
    DBCheckBox1->setDataField(QStringLiteral("Opstelling"));
    DBCheckBox1->setGeometry(8, 204, 420, 22);

    Navigasie1 = named(new QMenu(QStringLiteral("Navigasie"), this), QStringLiteral("Navigasie1"));
    const std::pair<const char *, const char *> items[] = {
        {"Vorigewerknemer1", "Vorige werknemer = Page up"},
        {"Volgendewerknemer1", "Volgende werknemer = Page Down"},
        {"Eerstewerknemer1", "Eerste werknemer"},
        {"Laastewerknemer1", "Laaste werknemer"},
    };
    // Matched to items by position: items[0], "Vorigewerknemer1", runs moves[0], PreviousEmployee.
    // A command put into one array needs its partner at the same index in the other, and the count
    // of the loop below has to follow.
    const std::function<void()> moves[] = {[this] { PreviousEmployee(); }, [this] { NextEmployee(); },
                                           [this] { FirstEmployee(); }, [this] { LastEmployee(); }};
    for (size_t i = 0; i < 4; ++i) {
        QAction *action = Navigasie1->addAction(QString::fromUtf8(items[i].second));
        action->setObjectName(QString::fromUtf8(items[i].first));
        action->setStatusTip(QStringLiteral("Gebruik wanneer nie op 'n combobox staan"));
        action->setToolTip(action->statusTip());
        connect(action, &QAction::triggered, this, moves[i]);
    }
    Navigasie1->setToolTipsVisible(true);

    // With the form as event filter, eventFilter sees keys, focus changes and double clicks of
    // these fifty boxes before the boxes do.
    for (size_t i = 0; i < 10; ++i)
        for (DbEdit *box : {EditHoev[i], EditTarief[i], EditBedrag[i], EditBeskr[i], EditABeskr[i]})
            box->installEventFilter(this);
    for (QWidget *box : std::initializer_list<QWidget *>{NommerEdit, NaamEdit, DBCheckBox1})
        box->installEventFilter(this);
    // The totals are found by object name, "Netto" as "DBEditNetto". A name that is not found is
    // passed over, so a renamed box loses its page keys without any message.
    for (const char *total :
         {"TotVerd", "BelasbareBedr", "Kontver", "TotAft", "Netto", "NKleing", "SDLAmount", "SDLCalcTot"})
        if (auto *box = Panel24->findChild<DbEdit *>(QStringLiteral("DBEdit") + QString::fromUtf8(total)))
            box->installEventFilter(this);
    VerdienstePanel->installEventFilter(this);
    AftrekkingsPanel->installEventFilter(this);

    connect(NommerEdit, &QLineEdit::textChanged, this, [this] { NommerEditChange(); });
    connect(NaamEdit, &QLineEdit::textChanged, this, [this] { NaamEditChange(); });
    for (int line = 1; line <= 10; ++line) {
        connect(AccountButtons[size_t(line - 1)], &QToolButton::clicked, this,
                [this, line] { AccountButtonClick(line); });
    }
    for (int line = 1; line <= 20; ++line)
        connect(CodeButtons[size_t(line - 1)], &QToolButton::clicked, this,
                [this, line] { CodeButtonClick(line); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    connect(TerugButton, &QPushButton::clicked, this, [this] { TerugButtonClick(); });
    // toggled reports changes only, so the starting state, RadioButton2 off, is set by hand here.
    shadeTakenCode(*DBGrid1, false);
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) { shadeTakenCode(*DBGrid1, on); });
    connect(PageControl4, &QTabWidget::currentChanged, this, [this] { PageControl4Change(); });
}

// For controls set up elsewhere that should also step with Page Up and Page Down. The other cases
// of eventFilter compare the control with known boxes and panels, so they pass over one that is
// not among them.
void TFormbstaat::stepWithPageKeys(QWidget *control)
{
    control->installEventFilter(this);
}

// Rows count from 1 and the arrays from 0. The row must be 1 to 10: there is no check here, and
// row 0 would turn into a huge unsigned index.
TFormbstaat::DbEdit *TFormbstaat::entryBox(const EntryBox &box) const
{
    const size_t i = size_t(box.row - 1);
    switch (box.column) {
    case EntryColumn::Quantity:
        return EditHoev[i];
    case EntryColumn::Tariff:
        return EditTarief[i];
    case EntryColumn::Deduction:
        return EditBedrag[i];
    }
    return nullptr;
}

// The reverse of entryBox: compares the control with the thirty boxes by pointer. Description
// boxes, totals and the two search boxes give an empty result, so the arrow keys and Enter keep
// their usual meaning there.
std::optional<EntryBox> TFormbstaat::entryBoxOf(const QObject *control) const
{
    for (int row = 1; row <= 10; ++row)
        for (EntryColumn column : {EntryColumn::Quantity, EntryColumn::Tariff, EntryColumn::Deduction})
            if (entryBox({column, row}) == control)
                return EntryBox{column, row};
    return std::nullopt;
}

// Returning true swallows the event. The cases that break fall through to QDialog, so a focus
// change, double click or resize still reaches its control after the work done here.
bool TFormbstaat::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Tested before the grid moves and for every watched control, so the page keys step
        // between employees from an entry box, a total or a search box alike.
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            key == Qt::Key_PageUp ? PreviousEmployee() : NextEmployee();
            return true;
        }
        if (const std::optional<EntryBox> box = entryBoxOf(watched))
            if (const std::optional<EntryKey> move = entryKey(key)) {
                entryBox(paysheet::entryTarget(*box, *move))->setFocus(Qt::OtherFocusReason);
                return true; // the box that takes the focus gets nothing of the key
            }
        break;
    }
    case QEvent::FocusOut: {
        // Leaving a deduction amount for another box of the screen.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Going to another window or opening a popup menu is not leaving the box: the user comes
        // back to the same amount, so nothing is stored yet.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        for (int line = 1; line <= 10; ++line)
            if (watched == EditBedrag[size_t(line - 1)])
                EditBedragExit(line);
        break;
    }
    case QEvent::MouseButtonDblClick:
        for (int line = 1; line <= 10; ++line) {
            if (watched == EditBeskr[size_t(line - 1)])
                DescriptionDblClick(line);
            else if (watched == EditABeskr[size_t(line - 1)])
                DescriptionDblClick(line + 10);
        }
        break;
    case QEvent::Resize:
        if (watched == VerdienstePanel)
            VerdienstePanelResize();
        else if (watched == AftrekkingsPanel)
            AftrekkingsPanelResize();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// The shared path of the four employee steps; move gets the pay-sheet table and shifts its
// position. With the table closed nothing happens, and if writing the typed text throws, the move
// is skipped.
void TFormbstaat::moveEmployee(const std::function<void(platform::db::Dataset &)> &move)
{
    handleErrors([&] {
        platform::db::Table &sheet = Formdata->Table16;
        if (!sheet.active())
            return;
        DataSource16->updateRecord(); // what is typed in the box with the focus goes in first
        move(sheet);
    });
}

void TFormbstaat::PreviousEmployee()
{
    moveEmployee([](platform::db::Dataset &sheet) { sheet.prior(); });
}

void TFormbstaat::NextEmployee()
{
    moveEmployee([](platform::db::Dataset &sheet) { sheet.next(); });
}

void TFormbstaat::FirstEmployee()
{
    moveEmployee([](platform::db::Dataset &sheet) { sheet.first(); });
}

void TFormbstaat::LastEmployee()
{
    moveEmployee([](platform::db::Dataset &sheet) { sheet.last(); });
}

void TFormbstaat::EditBedragExit(int line)
{
    DbEdit *box = EditBedrag[size_t(line - 1)];
    handleErrors([&] {
        platform::db::Table &sheet = Formdata->Table16;
        if (!sheet.active())
            return;
        // The typed amount has to reach the record before refresh() below stores it; in the other
        // order it would miss this round of totals.
        box->commit();
        sheet.refresh(); // stores the change, so the balance and the totals follow at once
    });
}

// Runs at each change of the text, so the search also gets half-typed numbers and an emptied box.
void TFormbstaat::NommerEditChange()
{
    handleErrors([this] { paysheet::searchPaySheetByNumber(Formdata->Table16, NommerEdit->text()); });
}

void TFormbstaat::NaamEditChange()
{
    handleErrors([this] { paysheet::searchPaySheetByName(Formdata->Table16, NaamEdit->text()); });
}

void TFormbstaat::DescriptionDblClick(int line)
{
    // The dialog gets no line as an argument, so the shared CallerCode carries it and must be set
    // before the dialog is built. Here it is a line from 1 to 20, while AccountButtonClick puts a
    // balance number in the same field.
    data::shellState.CallerCode = line;
    handleErrors([this] {
        const auto setup = std::make_unique<TFRekOpstel>(this);
        platform::ui::showModal(*setup);
    });
}

// Suspends the display of the three account tables while the dialog is open. suspended[] keeps how
// each table stood before, so that a suspension made by somebody else is not lifted at the end:
// only a table that was live before and is still suspended gets resumed.
void TFormbstaat::AccountButtonClick(int line)
{
    TFormdata &dm = *Formdata;
    platform::db::Table *tables[] = {&dm.Table1, &dm.Table19, &dm.Table18}; // REKENING, SKULD2, SKULD1
    bool suspended[3];
    for (size_t i = 0; i < 3; ++i) {
        suspended[i] = tables[i]->controlsDisabled();
        tables[i]->disableControls();
    }
    data::shellState.CallerCode = balanceNumber(line);
    handleErrors([this] { openEmployeeDialog(showTabbedSkuldDlg); });
    // The dialog resumes the display; what it left suspended resumes here.
    for (size_t i = 0; i < 3; ++i)
        if (!suspended[i] && tables[i]->controlsDisabled())
            tables[i]->enableControls();
}

// Remembers the line and brings the picker panel to the front. The panels are only restacked, and
// DBGrid1DblClick or TerugButtonClick puts BetaalPanel on top again.
void TFormbstaat::CodeButtonClick(int line)
{
    CodeTargetLine = line;
    Panel4->raise();
}

void TFormbstaat::DBGrid1DblClick()
{
    handleErrors([this] {
        TFormdata &dm = *Formdata;
        platform::db::Table &sheet = dm.Table16;
        // A field can be set only while the record is being edited. If an edit is already open the
        // code joins it, and the post below stores both together.
        if (!sheet.isEditing())
            sheet.edit();
        // Outside 1 to 20 no code is written, yet the record is still posted.
        if (CodeTargetLine >= 1 && CodeTargetLine <= 20) {
            // RadioButton2 decides which of the two code columns is read. With Table43 closed or
            // empty the code is an empty string, which replaces whatever the line had.
            const QString code =
                dm.Table43.active() && !dm.Table43.isEmpty()
                    ? dm.Table43
                          .fieldByName(RadioButton2->isChecked() ? QStringLiteral("BuiteKode")
                                                                 : QStringLiteral("Kode"))
                          .asString()
                    : QString();
            sheet.fieldByName(paysheet::codeField(CodeTargetLine)).setAsString(code);
        }
        sheet.post();
    });
    // Stands after the guarded block, so the way back to the entry panel does not depend on the
    // block reaching its end.
    BetaalPanel->raise();
}

// Goes back without touching the record. CodeTargetLine keeps its old value, which does no harm as
// CodeButtonClick sets it again before the next pick.
void TFormbstaat::TerugButtonClick()
{
    BetaalPanel->raise();
}

void TFormbstaat::VerdienstePanelResize()
{
    // Only direct children follow the width, 6 pixels narrower than the panel: a panel of 400
    // gives rows of 394. What lies inside a row is not resized here.
    for (QWidget *child : VerdienstePanel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->resize(VerdienstePanel->width() - 6, child->height());
}

void TFormbstaat::AftrekkingsPanelResize()
{
    for (QWidget *child : AftrekkingsPanel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->resize(AftrekkingsPanel->width() - 6, child->height());
}

void TFormbstaat::Redigeer()
{
    Redigeer1Click();
}

void TFormbstaat::PageControl4Change()
{
    // The period grid is locked again until its "Redigeer".
    for (auto *periods : findChildren<platform::ui::DbGrid *>(QStringLiteral("DBGrid8"))) {
        // Runs at each change of page, on arriving as well as on leaving. The colour is the same
        // silver that buildPeriodsPage gives the locked grid, so the two places have to change
        // together.
        periods->setReadOnly(true);
        setBase(periods, QColor(0xC0, 0xC0, 0xC0));
    }
}
