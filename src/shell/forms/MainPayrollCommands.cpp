// The payroll screen's commands: gate, preparation of the data module's tables, the target form
// through its opener (shell/forms/PayrollScreenForms.h) or directly for the shell's own, and the
// closing of what the command opened.

#include "shell/forms/Main.h"

#include "shell/forms/Jaarafs.h"
#include "shell/forms/Opstel.h"
#include "shell/forms/PayrollScreenForms.h"
#include "shell/forms/Wagw.h"
#include "shell/logic/PayrollCommands.h"
#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Language.h"
#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <initializer_list>
#include <vector>

using platform::db::Dataset;
using platform::db::Table;
using shell::PayrollCommand;

namespace {

// The entries of this table are openers installed elsewhere and may be empty, so callers test an
// entry before calling it; an empty one makes the command end without showing a form.
const shell::PayrollScreenForms &forms()
{
    return shell::payrollScreenForms;
}

// Whether the logged-in user may run the command; shows the refusal when not.
bool gatePasses(PayrollCommand command)
{
    // The access level is read at the moment of the command, so a new log-in takes effect without
    // reconnecting anything.
    if (shell::admits(command, data::shellState.AccessLevel))
        return true;
    // refusalOf may give nothing; the command is then refused without a message. Otherwise the
    // kind of the refusal picks the information or the error box.
    if (const auto refusal = shell::refusalOf(command, platform::core::english())) {
        if (refusal->kind == shell::Refusal::Kind::Information)
            platform::ui::information(refusal->text);
        else
            platform::ui::error(refusal->text);
    }
    return false;
}

// Closes the datasets when it goes, however the command ends; a close that fails leaves the
// others to be closed.
class CloseAfter
{
public:
    // Keeps plain pointers and owns nothing, so the datasets must outlive the guard. Build it
    // before opening the tables: if an open throws or the command returns early, the ones already
    // opened are still closed.
    CloseAfter(std::initializer_list<Dataset *> datasets) : datasets_(datasets) {}
    ~CloseAfter()
    {
        // Closes in the order listed. The catch sits inside the loop because an exception leaving
        // a destructor during unwinding would end the program, and because the remaining datasets
        // must still get their turn.
        for (Dataset *d : datasets_) {
            try {
                d->close();
            } catch (...) {
                // the payroll's closing closes it again
            }
        }
    }
    CloseAfter(const CloseAfter &) = delete;
    CloseAfter &operator=(const CloseAfter &) = delete;

private:
    std::vector<Dataset *> datasets_;
};

void openAll(std::initializer_list<Dataset *> datasets)
{
    // Stops at the first table that fails to open and lets the exception out; the tables before it
    // stay open until the caller's CloseAfter closes them.
    for (Dataset *d : datasets)
        d->open();
}

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// Ties buttons and menu items to their handlers by object name. The strings must match the names
// the widgets were given, because findChild returns null for an unknown name and the connection is
// then not made. Each handler is started through runCommand, not called directly, so anything
// common to all commands belongs there.
void TMainForm::connectPayrollCommands()
{
    struct Button
    {
        const char *name;
        void (TMainForm::*handler)();
    };
    static const Button buttons[] = {
        {"ByvoegButton", &TMainForm::Indiensneming1Click},
        {"SpeedButton9", &TMainForm::SpeedButton9Click},
        {"LoneButton", &TMainForm::DoenLone1Click},
        {"IRP5Button", &TMainForm::IRP5ButtonClick},
        {"SpeedButton7", &TMainForm::SpeedButton7Click},
        {"SpeedButton6", &TMainForm::SpeedButton6Click},
        {"SpeedButton10", &TMainForm::SpeedButton10Click},
        {"JaarafsluitButton", &TMainForm::JaarafsluitButtonClick},
        {"OpstelButton", &TMainForm::OpstelButtonClick},
        {"WagwoordButton", &TMainForm::Wagwoorde1Click},
        {"UreButton", &TMainForm::UreButtonClick},
        {"RegisterButton", &TMainForm::RegisterButtonClick},
        {"ToedelingButton", &TMainForm::ToedelingButtonClick},
    };
    for (const Button &b : buttons) {
        auto *button = ButtonPanel->findChild<QPushButton *>(QLatin1String(b.name));
        // The member pointer is copied into the lambda, so each connection carries its own handler
        // after the loop variable is gone.
        const auto handler = b.handler;
        connect(button, &QPushButton::clicked, this, [this, handler] { runCommand(handler); });
    }
    // The same name and handler pairs serve for menu items; only the widget type, the signal and
    // the parent searched differ.
    static const Button items[] = {
        {"MainSummary1", &TMainForm::MainSummary1Click},
        {"SummaryperEmployee1", &TMainForm::SummaryperEmployee1Click},
        {"DetailedEmployeereport1", &TMainForm::DetailedEmployeereport1Click},
        {"SummaryperAccount1", &TMainForm::SummaryperAccount1Click},
        {"Daysandhoursworked1", &TMainForm::Daysandhoursworked1Click},
        {"Determin1", &TMainForm::Determin1Click},
        {"PrintingofAttendanceRegisters1", &TMainForm::PrintingofAttendanceRegisters1Click},
    };
    for (const Button &b : items) {
        auto *item = Reports1->findChild<QAction *>(QLatin1String(b.name));
        const auto handler = b.handler;
        connect(item, &QAction::triggered, this, [this, handler] { runCommand(handler); });
    }
    // This action hangs under Finansies1, not Reports1, so the loop above would not find it.
    connect(Finansies1->findChild<QAction *>(QStringLiteral("Toedelings1")), &QAction::triggered, this,
            [this] { runCommand(&TMainForm::Toedelings1Click); });
}

// Opens the tables that the employee form works on, puts Table12 in Numeries order, shows the form
// through its opener, and resets the index orders afterwards. The closing is left to the guard, so
// it also happens when the form throws.
void TMainForm::Indiensneming1Click()
{
    TFormdata &dm = *Formdata;
    dm.Tablemagt.open();
    dm.Tablemagt.first();
    data::paySheetState.PaySheetOpen = false;
    if (!gatePasses(PayrollCommand::Enrolment))
        return;
    platform::ui::WaitCursor wait;
    // Tablemagt is in this list but not in the openAll below, since it has been opened at the top
    // of the method.
    CloseAfter close{&dm.Tablemagt, &dm.Table4,  &dm.Table12,     &dm.Table45, &dm.Table32, &dm.Table33,
                     &dm.Table36,   &dm.Table16, &dm.Table10,     &dm.Table17, &dm.Table8,  &dm.Table9,
                     &dm.Table7,    &dm.Table1,  &dm.Query5,      &dm.Table56, &dm.Table58, &dm.Table13,
                     &dm.Table14,   &dm.Table15, &dm.TableOntslag};
    // The index is chosen only while Table36 is closed; if an earlier command left it open, it
    // keeps the order it has.
    if (!dm.Table36.active())
        dm.Table36.setIndexName(QStringLiteral("Snumeries"));
    openAll({&dm.Table4,  &dm.Table12, &dm.Table45, &dm.Table32, &dm.Table33, &dm.Table36,     &dm.Table16,
             &dm.Table10, &dm.Table17, &dm.Table8,  &dm.Table9,  &dm.Table7,  &dm.Table1,      &dm.Query5,
             &dm.Table56, &dm.Table58, &dm.Table13, &dm.Table14, &dm.Table15, &dm.TableOntslag});
    dm.detachEmployeeMaster();
    // The order is set before the refresh so that the form starts on freshly read records in
    // Numeries order.
    dm.Table12.setIndexName(QStringLiteral("Numeries"));
    dm.Table12.refresh();
    dm.Table16.refresh();
    {
        // Clears the shared form pointer as soon as the inner block ends, by return or by
        // exception, so that nobody can reach the form through it later. It runs before the index
        // changes and the closing of the tables below.
        struct Clear
        {
            ~Clear() { data::employeeState.FormIndiens = nullptr; }
        } clear;
        if (forms().employeeMaster)
            forms().employeeMaster(this);
    }
    // Sets the order again whatever index the form left behind, while both tables are still open;
    // the guard closes them after this.
    dm.Table12.setIndexName(QStringLiteral("Numeries"));
    dm.Table16.setIndexName(QStringLiteral("Numeries"));
}

// Common preparation for the pay sheet and the clock data: makes sure that a period and an
// employee exist, opens the tables, and copies the current period's dates to the company record.
// Returns false only when Table16 has no records, and the user has been told by then. The tables
// opened here are not closed here; callers close the queries and Tablemagt.
bool TMainForm::prepareWageRun(bool clockData)
{
    TFormdata &dm = *Formdata;
    Table &firma = dm.Tablemagt;
    Table &periods = dm.Table6;
    firma.open();
    firma.first();
    periods.open();
    // A new payroll has no periods yet. Period 1 is made from the company record's own dates, not
    // yet updated (NEE), and the company's Periode is set to 1 so that the locate further down
    // finds it.
    if (periods.isEmpty()) {
        // Both tables are named in one transaction and the commit comes last, because a period
        // without the matching Periode, or the reverse, would leave the payroll without a usable
        // current period.
        platform::db::Transaction unit(dm.payrollFolder(), {firma.tableName(), periods.tableName()});
        periods.append();
        periods.fieldByName(QStringLiteral("Periodenr")).setAsInteger(1);
        periods.fieldByName(QStringLiteral("Opdateer")).setAsString(QStringLiteral("NEE"));
        periods.fieldByName(QStringLiteral("Begindatum"))
            .setAsDate(firma.fieldByName(QStringLiteral("BPerDatum")).asDate());
        periods.fieldByName(QStringLiteral("Einddatum"))
            .setAsDate(firma.fieldByName(QStringLiteral("EPerDatum")).asDate());
        periods.post();
        firma.edit();
        firma.fieldByName(QStringLiteral("Periode")).setAsInteger(1);
        firma.post();
        unit.commit();
    }

    dm.Table16.open();
    // The clockData flag changes only the wording here; both commands stop when there is nobody to
    // pay.
    if (dm.Table16.isEmpty()) {
        platform::ui::showMessage(clockData ? text("No available employees - please enrol employees")
                                            : text("No paysheets available - please enrol employees"));
        return false;
    }

    // Table43 is read from the program folder. It is closed before its folder is changed and
    // opened again with the others below.
    dm.Table43.close();
    dm.Table43.setDatabaseName(platform::core::programFolder());
    openAll({&dm.Table27, &dm.Table28, &dm.Table39, &dm.Table41, &dm.Table42, &dm.Table29,
             &dm.Table12, &dm.Table43, &dm.Table34, &dm.Table38, &dm.Table36, &dm.Query2,
             &dm.Query3,  &dm.Query4,  &dm.Table4,  &dm.Table5,  &dm.Table7,  &dm.Table8,
             &dm.Table9,  &dm.Table10, &dm.Table1,  &dm.Table18, &dm.Table19, &dm.Table57});
    // The wage run works in SNumeries order, while the enrolment command sets Numeries for itself,
    // so each command must choose its index and not rely on the last one.
    dm.Table12.setIndexName(QStringLiteral("SNumeries"));

    const QVariant current = firma.fieldByName(QStringLiteral("Periode")).value();
    // A Periode without a matching period record is not a refusal: the method returns true, but
    // leaves the company's dates as they are and shows no period messages.
    if (!periods.locate({QStringLiteral("Periodenr")}, {current}))
        return true;
    // The period record is the source and the company record holds a copy. If period 4 runs from 1
    // to 30 June, BPerDatum and EPerDatum become those dates, replacing whatever they held.
    const QDate begin = periods.fieldByName(QStringLiteral("Begindatum")).asDate();
    const QDate end = periods.fieldByName(QStringLiteral("Einddatum")).asDate();
    firma.edit();
    firma.fieldByName(QStringLiteral("BPerDatum")).setAsDate(begin);
    firma.fieldByName(QStringLiteral("EPerDatum")).setAsDate(end);
    firma.post();
    // The clock data needs the dates copied above but not the reminders about updating and the
    // year end.
    if (clockData)
        return true;

    using platform::core::formatShortDate;
    platform::ui::information(text("The current period is: ") + formatShortDate(begin) + text(" to ") +
                              formatShortDate(end) +
                              text(".  If this period has been completed, please update it first. ") +
                              text("Start and End dates can be changed on the Setup page."));
    // Either end in February counts. A period from 26 January to 25 February shows this message,
    // and so does one from 26 February to 25 March.
    if (end.month() == 2 || begin.month() == 2)
        platform::ui::showMessage(text("After updating FEBRUARY, a YEAR END procedure is required."));
    // Only the first day is tested: 1 to 31 March shows both messages below, while 26 February to
    // 25 March shows neither of them.
    if (begin.month() == 3) {
        platform::ui::showMessage(
            text("Please make sure that a YEAR END has been done for the period ending FEB. "));
        platform::ui::showMessage(
            text("New taxtables should be used, when PROCESS, make sure the latest is selected"));
    }
    return true;
}

// The order is gate, guard, preparation, form. The guard stands before prepareWageRun so that a
// false return or an exception there also closes the queries and the company table.
void TMainForm::DoenLone1Click()
{
    if (!gatePasses(PayrollCommand::WageRun))
        return;
    platform::ui::WaitCursor wait;
    TFormdata &dm = *Formdata;
    // Only these four are closed; the other tables that prepareWageRun opened stay open after the
    // command.
    CloseAfter close{&dm.Query2, &dm.Query3, &dm.Query4, &dm.Tablemagt};
    if (!prepareWageRun(false))
        return;
    if (forms().paySheet)
        forms().paySheet(this, StaticText1->text());
}

// Follows the same path as the pay sheet, but with its own gate and with true passed to
// prepareWageRun, which leaves out the period messages.
void TMainForm::SpeedButton9Click()
{
    if (!gatePasses(PayrollCommand::ClockData))
        return;
    platform::ui::WaitCursor wait;
    TFormdata &dm = *Formdata;
    CloseAfter close{&dm.Query2, &dm.Query3, &dm.Query4, &dm.Tablemagt};
    if (!prepareWageRun(true))
        return;
    if (forms().clockData)
        forms().clockData(this, StaticText1->text());
}

void TMainForm::UreButtonClick()
{
    // The screen writes the pay sheet: the pay sheet's gate.
    if (!gatePasses(PayrollCommand::WageRun))
        return;
    TFormdata &dm = *Formdata;
    // Neither table is opened here. The guard closes them after the form, whether the form or an
    // earlier command opened them.
    CloseAfter close{&dm.Table16, &dm.Table34};
    if (forms().hoursForm)
        forms().hoursForm(this);
}

void TMainForm::RegisterButtonClick()
{
    // The screen writes the pay sheet: the pay sheet's gate.
    if (!gatePasses(PayrollCommand::WageRun))
        return;
    if (forms().registerForm)
        forms().registerForm(this);
}

void TMainForm::IRP5ButtonClick()
{
    if (!gatePasses(PayrollCommand::UifDeclaration))
        return;
    if (forms().returnsDialog)
        forms().returnsDialog(this, {6, {0, 1, 2, 3, 4, 5, 7, 8}, QStringLiteral("UIF Declaration")});
}

void TMainForm::SpeedButton10Click()
{
    if (!gatePasses(PayrollCommand::Irp5Submissions))
        return;
    if (forms().returnsDialog)
        forms().returnsDialog(this, {5, {6}, QString()});
    // The flag is looked at after the opener has returned, so a request to leave the payroll made
    // by then is carried out only when the dialog no longer needs the tables.
    if (data::shellState.ExitPayRoll)
        ClosePayroll1Click();
}

// Runs the monthly form with Table12 in SNumeries order and puts the Numeries order back
// afterwards, also when opening a table or the form itself throws.
void TMainForm::SpeedButton7Click()
{
    TFormdata &dm = *Formdata;
    dm.detachEmployeeMaster();
    dm.Table12.setIndexName(QStringLiteral("SNumeries"));
    struct Restore
    {
        TFormdata &dm;
        // The exception is swallowed because this runs in a destructor, possibly while another
        // exception is already on its way.
        ~Restore()
        {
            try {
                dm.Table12.setIndexName(QStringLiteral("Numeries"));
            } catch (...) {
                // the table is closed below all the same
            }
        }
    };
    // FIRMA stays open: the rest of the program reads the company record through it.
    CloseAfter close{&dm.Table6,           &dm.Table12, &dm.TableEti,     &dm.Table16,
                     &dm.Table21,          &dm.Table1,  &dm.Table_ETI,    &dm.TableETI_pers,
                     &dm.Table_ETIsummary, &dm.Table25, &dm.TableOntslag, &dm.Table_etirep1};
    // Declared after CloseAfter on purpose: locals are destroyed in reverse order, so the index is
    // put back first, while Table12 is still open, and the tables are closed after that.
    Restore restore{dm};
    openAll({&dm.Table6, &dm.Table12, &dm.TableEti, &dm.Table16, &dm.Table21, &dm.Table1, &dm.Table_ETI,
             &dm.TableETI_pers, &dm.Table_ETIsummary, &dm.Tablemagt, &dm.Table25, &dm.TableOntslag,
             &dm.Table_etirep1});
    if (forms().monthlyEti)
        forms().monthlyEti(this);
}

void TMainForm::ToedelingButtonClick()
{
    if (forms().labourAllocation)
        forms().labourAllocation(this);
}

void TMainForm::Toedelings1Click()
{
    ToedelingButtonClick();
}

void TMainForm::SpeedButton6Click()
{
    if (forms().excelExport)
        forms().excelExport(this);
}

// Common path of the report items. The choice goes into shared state and is not passed to the
// criteria opener, so it has to be stored before that form is shown.
void TMainForm::showReport(int choice)
{
    data::shellState.ReportChoice = choice;
    TFormdata &dm = *Formdata;
    CloseAfter close{&dm.Table21, &dm.Table1,  &dm.Tablemagt, &dm.Table12,
                     &dm.Table6,  &dm.Table16, &dm.Table25};
    {
        // The block ends the wait cursor before any form appears; the tables stay open, because
        // their guard lives in the outer scope.
        platform::ui::WaitCursor wait;
        openAll({&dm.Table21, &dm.Table1, &dm.Tablemagt, &dm.Table12, &dm.Table6, &dm.Table16, &dm.Table25});
        dm.detachEmployeeMaster();
        dm.Table12.setIndexName(QStringLiteral("SNumeries"));
        dm.Table12.refresh();
    }
    // Uses admits and not gatePasses, so a user without access gets no message; the guard closes
    // the tables that were opened above.
    if (!shell::admits(PayrollCommand::Reports, data::shellState.AccessLevel))
        return;
    // Every report but the main summary makes the attendance registers' settings first.
    if (choice >= 2 && forms().prepareAttendanceRegisters)
        forms().prepareAttendanceRegisters(this);
    if (forms().reportCriteria)
        forms().reportCriteria(this);
}

// The number passed is both the stored ReportChoice and the test for the attendance settings, so
// renumbering the reports affects both.
void TMainForm::MainSummary1Click()
{
    showReport(1);
}

void TMainForm::SummaryperEmployee1Click()
{
    showReport(2);
}

void TMainForm::DetailedEmployeereport1Click()
{
    showReport(3);
}

void TMainForm::SummaryperAccount1Click()
{
    showReport(4);
}

void TMainForm::Daysandhoursworked1Click()
{
    showReport(5);
}

void TMainForm::Determin1Click()
{
    showReport(6);
}

void TMainForm::PrintingofAttendanceRegisters1Click()
{
    TFormdata &dm = *Formdata;
    // This item does not go through showReport and leaves ReportChoice untouched; it only sees to
    // it that these two tables are closed afterwards.
    CloseAfter close{&dm.Table16, &dm.Table4};
    if (forms().attendanceRegisters)
        forms().attendanceRegisters(this);
}

void TMainForm::JaarafsluitButtonClick()
{
    // Cleared before the gate, so a value left by an earlier year end is gone even when this
    // attempt is refused.
    data::shellState.JaarAfsluit = false;
    // The dialog receives the closing of the payroll as a callback, which keeps it independent of
    // the main form's type.
    if (gatePasses(PayrollCommand::YearEnd))
        TJaarafsDlg::Execute(this, [this] { ClosePayroll1Click(); });
}

void TMainForm::OpstelButtonClick()
{
    // A refusal is silent here, since admits only answers and does not show the message that
    // gatePasses would.
    if (shell::admits(PayrollCommand::CompanyInformation, data::shellState.AccessLevel))
        platform::ui::runModal<TTabbedOpstelDlg>(this);
}

void TMainForm::Wagwoorde1Click()
{
    if (gatePasses(PayrollCommand::ChangePasswords))
        platform::ui::runModal<TFormwagw>(this);
}
