// The pay-sheet screen's lifecycle: creation, activation, showing, closing and destruction, and
// the handlers of the lifecycle's own controls.

#include "paysheet/forms/Bstate.h"

#include "paysheet/logic/EngagementDates.h"
#include "paysheet/logic/PayLineDefinitions.h"
#include "paysheet/logic/PayPeriod.h"
#include "paysheet/logic/ScreenSettings.h"
#include "paysheet/logic/SequenceNumbers.h"

#include "data/forms/Progress.h"
#include "data/logic/Release.h"
#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/ui/DataAware.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QTabWidget>
#include <QWindow>

#include <memory>

// Set by the constructor and cleared by the destructor, so it is null whenever no pay-sheet screen
// exists; code that uses it from outside must allow for that.
TFormbstaat *Formbstaat = nullptr;

using platform::db::FieldType;
using platform::ui::handleErrors;

namespace {

// The employee's eleven scores, in the order of ListBox1 to ListBox11.
const char *const kScores[11] = {"Bekwaamheid", "Gedrag",    "Houding", "Lojaliteit",  "Fisiek",    "Geestes",
                                 "Kwaliteit",   "Werktempo", "Netheid", "Teenwoordig", "Betroubaar"};

} // namespace

// Builds the widgets first and touches the tables last, because FormCreate fills boxes that must
// exist by then.
TFormbstaat::TFormbstaat(QWidget *parent) : QDialog(parent)
{
    // Set before anything is built, so code reached during construction can already find the
    // screen through the global pointer.
    Formbstaat = this;
    setObjectName(QStringLiteral("Formbstaat"));
    setWindowTitle(QStringLiteral("Doen Lone"));
    // CustomizeWindowHint switches off the default title-bar buttons, leaving just those listed.
    // There is no maximise button, in keeping with the fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QFont compact(QStringLiteral("Liberation Sans"));
    // Sized in pixels, not points, because the layout uses fixed pixel rectangles and the text has
    // to keep fitting them.
    compact.setPixelSize(12);
    setFont(compact);
    setFixedSize(1025, 690);

    CDS_BSOpsies.setObjectName(QStringLiteral("CDS_BSOpsies"));
    for (const char *f : {"Een", "Twee", "Drie"})
        CDS_BSOpsies.addField(QString::fromUtf8(f), FieldType::Logical);
    CDS_BSOpsies.addField(QStringLiteral("BeginBetaalGroep"), FieldType::Integer);
    CDS_BSOpsies.addField(QStringLiteral("EindBetaalGroep"), FieldType::Integer);
    CDS_BSOpsies.addField(QStringLiteral("Fier"), FieldType::Logical);
    CDS_PayslipBalance.setObjectName(QStringLiteral("CDS_PayslipBalance"));
    // The fields are named by line number, "1" to "10", and both FormCreate and FormClose address
    // them by that number.
    for (int line = 1; line <= 10; ++line)
        CDS_PayslipBalance.addField(QString::number(line), FieldType::Logical);
    CDS_StelselInfo.setObjectName(QStringLiteral("CDS_StelselInfo"));
    CDS_StelselInfo.addField(QStringLiteral("StalselNaam"), FieldType::Alpha, 50);

    // The order matters: the data sources come first as later builders bind to them, the code
    // picker comes before the pay lines so that it lies beneath them, and the tab order follows
    // once the boxes exist.
    buildDataSources();
    buildHeader();
    buildEmployeeBar();
    buildCodePicker();
    buildPayLines();
    buildTotals();
    buildBottomTabs();
    buildFoot();
    buildFunctionPanel();
    buildHiddenSettings();
    buildPreRunCommand();
    buildTariffTools();
    buildCarriedHours();
    buildBrowsing();
    buildLineEntry();
    buildAdminTabs();
    buildHiddenCarriers();
    buildMenus();
    setTabOrder();
    platform::ui::centreOnScreen(*this);

    // The screen is activated when it takes the focus from another window of the program, as
    // when a dialog it opened closes; coming back from another program is no activation.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focus) {
        // Not while it activates or closes: the focus that an error box gives back is no new activation.
        // Nor while a dialog it opened is still open over it (the speed entry's piece-work page
        // keeps the master detached until it is left).
        const QWidget *modal = QApplication::activeModalWidget();
        if (focus && focus == windowHandle() && focusInProgram_ && !closed_ && !busy_ && isVisible() &&
            (!modal || modal == this))
            FormActivate();
        // Updated last, so the test above still sees where the focus was before. Leaving for
        // another program reports a null window and clears the flag, and the return is then not
        // taken for an activation.
        focusInProgram_ = focus != nullptr;
    });

    // An error is shown and ends the creation; the screen opens all the same.
    handleErrors([this] { FormCreate(); });
}

// Clears the global pointer only if it still refers to this screen, so a newer one that has
// replaced it stays reachable.
TFormbstaat::~TFormbstaat()
{
    FormDestroy();
    if (Formbstaat == this)
        Formbstaat = nullptr;
}

// Runs inside the constructor's handleErrors, so the first step that throws skips all later ones.
// Linking and loading depend on the tables opened at the top.
void TFormbstaat::FormCreate()
{
    TFormdata &dm = *Formdata;
    setWindowTitle(QStringLiteral("Korvel Lone ") + data::Release);
    dm.Table1.open();
    dm.Table26.open();
    dm.TableOntslag.open();
    data::paySheetState.PaySheetOpen = true;
    readSettings();
    if (platform::ui::english())
        SetEnglishCaptions();

    data::shellState.ShowPreviousPeriod = false;
    dm.Tablemagt.first();
    dm.Table1.first();
    fillPayLines();

    // Recalculates the first pay sheet and stores the result. The record must be in edit state
    // before fields are assigned, and an empty table has no record to edit.
    if (!dm.Table16.isEmpty()) {
        if (!dm.Table16.isEditing())
            dm.Table16.edit();
        dm.Table16CalcFields(dm.Table16);
        dm.Table16.post();
    }

    BetaalPanel->raise();
    BPButton->setChecked(false);
    // setChecked() sends no click, so the handler is called by hand to show the entry view and set
    // the panel widths.
    BPButtonClick();

    dm.Table6.findKey({dm.Tablemagt.fieldByName(QStringLiteral("Periode")).value()});
    // Numbering comes before linkMaster, whose refresh of both tables then brings the newly
    // assigned numbers to the screen.
    numberRecords();
    linkMaster();

    CDS_PayslipBalance.open();
    const std::array<bool, 10> balances = paysheet::readPayslipBalances(paysheet::payrollFolder());
    CDS_PayslipBalance.append();
    for (int line = 1; line <= 10; ++line)
        CDS_PayslipBalance.fieldByName(QString::number(line)).setAsBoolean(balances[size_t(line - 1)]);
    CDS_PayslipBalance.post();

    loadLeaveSetup();
    // Refreshed once more because loadLeaveSetup has just published PieceWorkOptions, and the
    // leave hours of the records depend on those flags.
    dm.Table16.refresh();
}

// The counterpart of writeSettings: a setting added to one has to be added to the other, or
// closing the screen would not store what was loaded.
void TFormbstaat::readSettings()
{
    const paysheet::ResetSettings s = paysheet::readResetSettings(paysheet::payrollFolder());
    Edit12->setText(s.deeltal);
    LeerEdit->setText(s.leernaam);
    Edit11->setText(s.bankstaat);
    Edit55->setText(s.clientCode);
    for (size_t i = 0; i < 10; ++i) {
        ClothingEdits[i]->setText(s.klere[i]);
        ToolEdits[i]->setText(s.tools[i]);
    }
    CheckBox11->setChecked(paysheet::clockCardInUse(s.klokkaart));
}

void TFormbstaat::writeSettings()
{
    // Starts from a fresh structure, not from the stored settings, so a member that is not copied
    // from its box here is written with its default.
    paysheet::ResetSettings s;
    s.deeltal = Edit12->text();
    s.klokkaart = paysheet::klokkaartValue(CheckBox11->isChecked());
    s.leernaam = LeerEdit->text();
    s.bankstaat = Edit11->text();
    s.clientCode = Edit55->text();
    for (size_t i = 0; i < 10; ++i) {
        s.klere[i] = ClothingEdits[i]->text();
        s.tools[i] = ToolEdits[i]->text();
    }
    paysheet::writeResetSettings(paysheet::payrollFolder(), s);
}

// Expects readPayLines to fill the shared pay-line state first; both loops read only from there.
// The shared arrays count lines from 1, the widget arrays from 0.
void TFormbstaat::fillPayLines()
{
    paysheet::readPayLines(Formdata->Table1);
    for (int line = 1; line <= 20; ++line) {
        QCheckBox *marker = MarkerBoxes[size_t(line - 1)];
        marker->setEnabled(true);
        // The tick means that the money flag is anything but 1: a flag of 1 clears the box, a flag
        // of 0 ticks it.
        marker->setChecked(data::paySheetState.PayLineFlags[line].money != 1);
        marker->setEnabled(false);
    }
    // Stops at 10 because only the earnings lines have a unit box.
    for (int line = 1; line <= 10; ++line)
        UnitBoxes[size_t(line - 1)]->setText(data::paySheetState.PayLineTexts[line].unit);
}

void TFormbstaat::numberRecords()
{
    TFormdata &dm = *Formdata;
    // Keeps the bound boxes from following every record while the numbering walks through the
    // tables, which would be slow and flicker.
    dm.Table16.disableControls();
    dm.Table12.disableControls();
    auto progress = std::make_unique<TProgressForm>();
    ProgressForm = progress.get();
    // Runs on every way out, also when the numbering throws, so the controls cannot stay disabled.
    // The global pointer is cleared before the form is destroyed, so it never points at a deleted
    // form.
    const auto resume = qScopeGuard([&] {
        ProgressForm = nullptr;
        progress.reset();
        dm.Table12.enableControls();
        dm.Table16.enableControls();
    });
    progress->StatusLabel->setText(QStringLiteral("Ken volgnommers toe"));
    // The numbering runs on this same thread, so the label is given the chance to paint before the
    // work begins.
    platform::ui::processPendingMessages();
    progress->Progress->setMaximum(dm.Table16.recordCount());
    paysheet::assignSequenceNumbers(dm.Table16, dm.Table12, [&] { progress->Progress->stepIt(); });
}

void TFormbstaat::FormActivate()
{
    // Keeps the focus handler from starting a second activation when an error box shown below
    // closes and hands the focus back. The rollback restores the old value however the method
    // ends.
    const QScopedValueRollback<bool> busy(busy_, true);
    handleErrors([this] {
        TFormdata &dm = *Formdata;
        // The master is closed while posted pay sheets are shown.
        if (!data::shellState.ShowPreviousPeriod)
            linkMaster();
        dm.Tablemagt.first();
        dm.Table1.first();
        // The definitions are read again because a dialog that has just closed may have changed
        // them.
        fillPayLines();
    });
}

void TFormbstaat::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window. Only a show made by the program counts as a new showing, and it clears closed_ so
    // that done() runs the closing steps again.
    if (!e->spontaneous()) {
        closed_ = false;
        FormShow();
    }
}

void TFormbstaat::FormShow()
{
    TFormdata &dm = *Formdata;
    Button1Click();
    // Taken once, so the date pickers and the pay-period check work with the same moment even
    // around midnight.
    const QDateTime moment = now();
    for (int n = 1; n <= 5; ++n)
        if (auto *picker = findChild<QDateTimeEdit *>(QStringLiteral("DateTimePicker%1").arg(n)))
            picker->setDate(moment.date());
    EditHoev[0]->setFocus();

    // Each step on its own, so a refused delete leaves the rest of the showing to run.
    handleErrors([&] {
        dm.Table16.first();
        // Removes a leading pay sheet that has no employee number; only the first record is looked
        // at.
        if (!dm.Table16.isEmpty() && dm.Table16.fieldByName(QStringLiteral("Nommer")).isNull())
            dm.Table16.deleteRecord();
    });
    Button6Click();
    // Coming back from the processing wizard, the run has warned already.
    if (!backFromRun_)
        warnOutsidePayPeriod(moment);
    handleErrors([&] {
        dm.Tablemagt.edit();
        dm.Tablemagt.fieldByName(QStringLiteral("Afronding1")).setAsString(QStringLiteral("Na Bo"));
        dm.Tablemagt.post();
    });
    handleErrors([&] {
        // Closed first because the screen can be shown more than once, and the set may still be
        // open from the time before.
        CDS_StelselInfo.close();
        CDS_StelselInfo.open();
        CDS_StelselInfo.append();
        CDS_StelselInfo.fieldByName(QStringLiteral("StalselNaam")).setAsString(data::shellState.Stelsel);
        CDS_StelselInfo.post();
    });
    PageControl7->setCurrentWidget(WorkerSetupSheet);
}

// Only informs: nothing is blocked, and the showing carries on after the message.
void TFormbstaat::warnOutsidePayPeriod(const QDateTime &moment)
{
    handleErrors([&] {
        platform::db::Table &company = Formdata->Tablemagt;
        if (paysheet::outsidePayPeriod(moment, company.fieldByName(QStringLiteral("BPerDatum")).asDate(),
                                       company.fieldByName(QStringLiteral("EPerDatum")).asDate()))
            platform::ui::showMessage(
                QStringLiteral("Computer date is not within current pay period. Tax tables "
                               "and age calculations is dependant on computer date."));
    });
}

// CLOSE, Escape and the title-bar button all end up here through QDialog. Returning without
// calling the base keeps the screen open, which happens when a pay sheet cannot be posted; closed_
// stops the closing steps from running twice.
void TFormbstaat::done(int result)
{
    if (!closed_) {
        const QScopedValueRollback<bool> busy(busy_, true);
        if (!FormClose())
            return;
        closed_ = true;
    }
    QDialog::done(result);
}

// The link is made first, so the refreshes already load the employee that belongs to the current
// pay sheet.
void TFormbstaat::linkMaster()
{
    TFormdata &dm = *Formdata;
    dm.linkEmployeeMasterToPaySheet();
    dm.Table12.refresh();
    dm.Table16.refresh();
}

// Returns false only when a pending pay sheet cannot be posted, before settings are written or
// Table16 is closed. After that point errors are shown but no longer stop the close.
bool TFormbstaat::FormClose()
{
    TFormdata &dm = *Formdata;
    const auto postPending = [&dm] {
        if (dm.Table16.active() && dm.Table16.isEditing())
            dm.Table16.post();
    };
    if (!handleErrors(postPending))
        return false;
    dm.Table26.close();
    dm.TableOntslag.close();
    dm.Table1.close();
    // Asked again after the three closes: if Table16 is in edit state once more, that change is
    // posted too; otherwise this does nothing.
    if (!handleErrors(postPending))
        return false;
    handleErrors([this] { writeSettings(); });
    data::paySheetState.PaySheetOpen = false;

    dm.Table3.close();
    dm.Table3.setReadOnly(false);
    dm.Table16.close();
    // Puts the source back on Table16 and enables it, in case it was showing another dataset or
    // was switched off.
    DataSource16->setDataSet(&dm.Table16);
    DataSource16->setEnabled(true);
    data::shellState.ShowPreviousPeriod = false;
    dm.Table1.close();
    dm.Table12.close();
    CDS_BSOpsies.close();
    CDS_StelselInfo.close();

    handleErrors([this] {
        // Starts with every flag false, so a set that is closed or empty is written as ten times
        // false.
        std::array<bool, 10> balances{};
        if (CDS_PayslipBalance.active() && !CDS_PayslipBalance.isEmpty())
            for (int line = 1; line <= 10; ++line)
                balances[size_t(line - 1)] =
                    CDS_PayslipBalance.fieldByName(QString::number(line)).asBoolean();
        paysheet::writePayslipBalances(paysheet::payrollFolder(), balances);
    });
    // Writes only the boxes. saveLeaveSetup would also recompute the flags and refresh the pay
    // sheets, which are closed by now.
    handleErrors([this] { writeLeaveBoxes(); });
    return true;
}

void TFormbstaat::FormDestroy()
{
    // The data module may be gone before the screen at the end of the program, and then there are
    // no tables left to close.
    if (!Formdata)
        return;
    TFormdata &dm = *Formdata;
    for (platform::db::Table *t :
         {&dm.Table1,  &dm.Table18, &dm.Table19, &dm.Table29, &dm.Table38, &dm.Table36,
          &dm.Table16, &dm.Table34, &dm.Table8,  &dm.Table9,  &dm.Table10, &dm.Table4,
          &dm.Table12, &dm.Table7,  &dm.Table6,  &dm.Table5,  &dm.Table57, &dm.Tablemagt,
          &dm.Table43, &dm.Table27, &dm.Table28, &dm.Table39, &dm.Table41, &dm.Table42})
        t->close();
}

void TFormbstaat::BitBtn1Click()
{
    close();
}

// Leaving the setup panel stores the boxes, publishes the new flags and refreshes an open Table16.
void TFormbstaat::Button5Click()
{
    Panel1->hide();
    saveLeaveSetup();
}

void TFormbstaat::Button1Click()
{
    TFormdata &dm = *Formdata;
    // Only while the employee master follows the pay sheet, so each record edits its own employee.
    if (dm.Table12.master() != &dm.Table16)
        return;
    handleErrors([&dm] { paysheet::syncEngagementDates(dm.Table16, dm.Table12, dm.TableOntslag); });
}

// A score is used directly as the row number, so a score of 3 selects the fourth row. With no
// employee the score is -1, which selects nothing.
void TFormbstaat::DBNavigator6Click()
{
    platform::db::Table &master = Formdata->Table12;
    for (size_t i = 0; i < EvaluationLists.size(); ++i) {
        QListWidget *list = EvaluationLists[i];
        const int score = master.active() && !master.isEmpty()
                              ? master.fieldByName(QString::fromUtf8(kScores[i])).asInteger()
                              : -1;
        list->clearSelection();
        // A score outside the list, such as 12 in a list of ten rows, also becomes -1, Qt's value
        // for no current row.
        list->setCurrentRow(score >= 0 && score < list->count() ? score : -1);
    }
}

void TFormbstaat::PageControl1Change()
{
    // Both panels are made visible because they share one place: the stacking order decides which
    // is seen.
    Panel4->show();
    BetaalPanel->show();
    if (PageControl1->currentWidget() == TabSheet22)
        DBNavigator6Click();
}
