/*
 * Drives the report payslips: a menu action fetches the screen, the options dialog is shown, the
 * pay sheet is filtered to the chosen employees and the report for the layout is previewed. The
 * commands share the data module's Table16, so the filter, the mark records and the options record
 * are temporary, and a CommandState object removes them when a print command ends.
 * chooseOptionsFirst shows the same dialog without printing. The setup page at the end works apart
 * from this and keeps the ten balance ticks in step with their dataset.
 */
#include "payslips/forms/ReportPayslipCommands.h"

#include "payslips/forms/ReportPreview.h"
#include "payslips/forms/BSOpsies.h"
#include "payslips/logic/PayslipOptions.h"
#include "payslips/logic/ReportPayslips.h"

#include "data/logic/ShellState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Language.h"
#include "platform/db/MemDataset.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>

#include <array>

namespace payslips {

QString previousPeriodRefusal()
{
    // The button caption is quoted in English in both languages, with the two spaces it has on the
    // button.
    return platform::core::english()
               ? QStringLiteral(
                     "Payslips of an earlier period are printed with the button \"Print a payslip of a "
                     "previous  period\"")
               : QStringLiteral(
                     "Betaalstrokies van 'n vorige periode word gedruk met die knoppie \"Print a payslip "
                     "of a previous  period\"");
}

int showOptions(PayslipScreen &screen, const std::function<void(TBSOpsies &)> &hide)
{
    TBSOpsies dialog(*screen.options, screen.window);
    // The default is an empty function, and calling that would throw, hence the test. It runs
    // between construction and showing, so the hidden parts do not appear at all.
    if (hide)
        hide(dialog);
    return platform::ui::showModal(dialog);
}

namespace {

void removeRecords(platform::db::MemDataset &cds)
{
    // A command can end before these datasets were opened, so an inactive one is left alone.
    if (cds.active())
        cds.emptyDataSet();
}

// Undoes what a command set up, however it ends.
class CommandState
{
public:
    explicit CommandState(PayslipScreen &screen) : screen_(screen)
    {
        // Notes the employee before the filter and the report move the table; on an empty pay
        // sheet employee_ stays invalid.
        platform::db::Dataset &paySheet = Formdata->Table16;
        if (!paySheet.isEmpty())
            employee_ = paySheet.fieldByName(QStringLiteral("Nommer")).value();
    }
    ~CommandState()
    {
        platform::ui::handleErrors([this] {
            platform::db::Dataset &paySheet = Formdata->Table16;
            // The filter goes first, so that the search below covers the whole pay sheet. With
            // employee 12 on the screen and 20 to 30 selected, a search among the selected records
            // would not find 12.
            paySheet.setFiltered(false);
            paySheet.setFilter(platform::db::Filter());
            // The report walked the pay sheet: back on the employee the screen showed.
            if (employee_.isValid())
                paySheet.locate({QStringLiteral("Nommer")}, {employee_});
            removeRecords(screen_.datasets->CDS_PayrolNature);
            removeRecords(screen_.datasets->CDS_PrevPayslip);
            screen_.options->close();
        });
    }
    CommandState(const CommandState &) = delete;
    CommandState &operator=(const CommandState &) = delete;

private:
    PayslipScreen &screen_;
    QVariant employee_;
};

platform::report::Report layoutOf(PayslipLayout layout)
{
    switch (layout) {
    case PayslipLayout::OnePerPage:
        return FR_A4Paysheet();
    case PayslipLayout::TwoPerPage:
        return FR_DoublePaysheet();
    case PayslipLayout::DotMatrix:
        // Leaves the switch for the return below it, which also covers a value outside the enum.
        break;
    }
    return FR_A5MatrixPayslip();
}

} // namespace

void printReportPayslips(PayslipScreen &screen, PayslipLayout layout)
{
    // Refused before CommandState exists, so there is nothing to undo.
    if (data::shellState.ShowPreviousPeriod) {
        platform::ui::information(previousPeriodRefusal());
        return;
    }
    // Must come before the options dialog, so that the early return below also closes the options
    // record.
    const CommandState state(screen);
    showOptions(screen, [](TBSOpsies &d) { d.GroupBox1->hide(); });
    // Closed without "Accept": no ranges were chosen, so nothing is printed.
    if (!screen.options->active() || screen.options->isEmpty())
        return;

    TFormdata &dm = *Formdata;
    const std::array<QString, 10> marks = payLineMarks(dm.Table1);
    // The dot matrix layout gets no marks. The destructor of state empties CDS_PayrolNature and
    // CDS_PrevPayslip whichever branch ran.
    if (layout == PayslipLayout::OnePerPage)
        screen.datasets->appendMarks(marks);
    else if (layout == PayslipLayout::TwoPerPage)
        screen.datasets->appendPreviousMarks(marks);

    // The new filter is in place before filtering is switched on, so no earlier condition takes
    // effect in between.
    dm.Table16.setFilter(selectionFilter(readSelection(dm.Tablemagt, *screen.options)));
    dm.Table16.setFiltered(true);

    // The report and its sources are declared after state and are therefore gone before the filter
    // and the records are taken away.
    const platform::report::Report report = layoutOf(layout);
    const PayslipSources sources(dm, *screen.options, *screen.balances, *screen.datasets);
    // The screen's controls follow the pay sheet again once the report has walked it.
    previewReport(report, sources.sources(), dm.Table16, screen.window);
}

void chooseOptionsFirst(PayslipScreen &screen)
{
    platform::db::Dataset &paySheet = Formdata->Table16;
    // An invalid value stands for an empty pay sheet, and then nothing is searched for afterwards.
    const QVariant current =
        paySheet.isEmpty() ? QVariant() : paySheet.fieldByName(QStringLiteral("Nommer")).value();
    showOptions(screen);
    if (current.isValid())
        paySheet.locate({QStringLiteral("Nommer")}, {current});
    screen.options->close();
}

namespace {

// Refreshes the ticks each time the page is shown.
class PayslipPrintingPage : public QObject
{
public:
    // The page is the parent and deletes this object; the label and the boxes are children of the
    // page as well.
    PayslipPrintingPage(QWidget &page, platform::db::MemDataset &balances)
        : QObject(&page), balances_(balances)
    {
        auto *text =
            new QLabel(QStringLiteral("Select which Balances should be printed on the Payslips."), &page);
        text->setObjectName(QStringLiteral("PayslipBalancesLabel"));
        text->setGeometry(12, 12, 480, 20);
        for (int k = 1; k <= 10; ++k) {
            auto *box = new QCheckBox(&page);
            // The names and positions follow from k: 1 gives CheckBox22 at height 40, 10 gives
            // CheckBox31 at 40 + 9 * 26 = 274.
            box->setObjectName(QStringLiteral("CheckBox%1").arg(21 + k));
            box->setGeometry(12, 40 + (k - 1) * 26, 300, 22);
            // Bound to clicked, which setChecked does not emit. With toggled, refresh would write
            // the ticks it has just read back to the balances.
            connect(box, &QCheckBox::clicked, this,
                    [this, k](bool checked) { platform::ui::handleErrors([&] { store(k, checked); }); });
            boxes_[std::size_t(k - 1)] = box;
        }
        page.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            platform::ui::handleErrors([this] { refresh(); });
        // The base returns false, so the page still handles the event itself.
        return QObject::eventFilter(watched, event);
    }

private:
    void refresh()
    {
        platform::db::Dataset &paySheet = Formdata->Table16;
        // The captions and the ticks come from different datasets and are checked apart: without a
        // pay-sheet record the captions are blank, without a balances record the ticks are off.
        const bool record = paySheet.active() && !paySheet.isEmpty();
        const bool chosen = balances_.active() && !balances_.isEmpty();
        for (int k = 1; k <= 10; ++k) {
            QCheckBox *box = boxes_[std::size_t(k - 1)];
            box->setText(record ? paySheet.fieldByName(deductionField(k)).asString() : QString());
            box->setChecked(chosen && balances_.fieldByName(QString::number(k)).asBoolean());
        }
    }

    // Edits the current record of balances; the field is named by the number itself, so the third
    // box writes field "3".
    void store(int k, bool checked)
    {
        balances_.edit();
        balances_.fieldByName(QString::number(k)).setAsBoolean(checked);
        balances_.post();
    }

    // Kept by reference, so the dataset must outlive the page.
    platform::db::MemDataset &balances_;
    std::array<QCheckBox *, 10> boxes_{};
};

} // namespace

void buildPayslipPrintingPage(QWidget &page, platform::db::MemDataset &balances)
{
    // Not a leak: the constructor makes the page its parent.
    new PayslipPrintingPage(page, balances);
}

QMenu *addPayslipMenu(QMenu &menu, PayslipMenu which, std::function<PayslipScreen()> screen)
{
    struct Names
    {
        const char *one, *two, *dotMatrix;
    };
    // Indexed by the value of PayslipMenu, so the rows must keep the order of that enum. These are
    // object names, and a lookup by name needs exactly these spellings.
    static constexpr Names names[3] = {{"Onepayslipperpage2", "wopayslipsperpage2", "DotMatrixPayslip1"},
                                       {"Onepayslipperpage3", "wopayslipsperpage3", "DotMatrixPayslip2"},
                                       {"Onepayslipperpage1", "wopayslipsperpage1", "DotMatrixPayslpi1"}};
    const Names &n = names[int(which)];
    QMenu *payslip = menu.addMenu(QStringLiteral("Payslip"));
    payslip->setObjectName(QStringLiteral("PayslipMenu%1").arg(int(which) + 1));
    const struct
    {
        const char *name;
        QString caption;
        PayslipLayout layout;
    } commands[3] = {{n.one, QStringLiteral("One payslip per page"), PayslipLayout::OnePerPage},
                     {n.two, QStringLiteral("Two payslips per page"), PayslipLayout::TwoPerPage},
                     {n.dotMatrix, QStringLiteral("Dot Matrix Payslip"), PayslipLayout::DotMatrix}};
    for (const auto &c : commands) {
        QAction *action = payslip->addAction(c.caption);
        action->setObjectName(QString::fromLatin1(c.name));
        const PayslipLayout layout = c.layout;
        // The function and the layout are captured by value, because the parameter and the
        // commands array are gone when the action fires. With payslip as the context the
        // connection ends with the submenu.
        QObject::connect(action, &QAction::triggered, payslip, [screen, layout] {
            platform::ui::handleErrors([&] {
                // Asked for at each trigger, so the command works on the screen as it is then and
                // not as it was when the menu was built.
                PayslipScreen s = screen();
                printReportPayslips(s, layout);
            });
        });
    }
    return payslip;
}

} // namespace payslips
