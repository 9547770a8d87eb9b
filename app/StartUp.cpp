#include "StartUp.h"

#include "attendance/forms/BRegist.h"
#include "attendance/forms/Form3800P.h"
#include "attendance/forms/HoursWorkedChoice.h"
#include "attendance/forms/RegisterCommands.h"
#include "attendance/forms/RegisterForm.h"
#include "attendance/forms/UreForm.h"

#include "employees/forms/Indiens.h"
#include "employees/forms/Ontslag.h"
#include "employees/forms/Swartlys.h"
#include "employees/forms/TabbedSkuld.h"
#include "employees/forms/Verhoging.h"
#include "employees/forms/Verjaarsdag.h"
#include "employees/forms/Verlof.h"
#include "employees/logic/PayFile.h"
#include "employees/logic/Purge.h"
#include "employees/logic/NumberMoves.h"
#include "returns/forms/ETI.h"
#include "returns/forms/Joernl.h"
#include "shell/forms/PayrollScreenForms.h"
#include "shell/forms/Laai.h"
#include "shell/forms/Main.h"
#include "shell/forms/UpgradeStatus.h"
#include "shell/forms/OpenBoxdir.h"
#include "shell/forms/Password.h"
#include "shell/forms/PeriodeVerwyder.h"
#include "paysheet/forms/Bstate.h"
#include "paysheet/forms/BonusBerekening.h"
#include "paysheet/forms/Bydrae.h"
#include "payrun/forms/WageRun.h"
#include "payrun/forms/PostedCorrections.h"
#include "payrun/forms/Herstel.h"
#include "payrun/forms/Opsom.h"
#include "reports/forms/ExportExcel.h"
#include "reports/forms/FarmProgramCommands.h"
#include "reports/forms/Krit.h"
#include "reports/forms/KorvelBoerPieceWorkImport.h"
#include "reports/forms/PaySheetImportCommands.h"
#include "reports/forms/ToedeelForm.h"
#include "reports/forms/UnitLabourCosting.h"
#include "payrun/forms/SkillsForm.h"
#include "payslips/forms/BankTransfersTab.h"
#include "payslips/forms/BSOpsies.h"
#include "payslips/forms/EMailPayslipsUnit.h"
#include "payslips/forms/PayEnvelopesCommand.h"
#include "payslips/forms/ReportPayslipCommands.h"
#include "payslips/logic/PayslipOptions.h"
#include "payrun/forms/VerwerkWizF.h"
#include "payrun/forms/VerwerkWizReports.h"
#include "payrun/forms/PeriodPostingCommand.h"
#include "paysheet/forms/Kleingeld.h"
#include "paysheet/forms/Spoed.h"
#include "paysheet/logic/ScreenSettings.h"
#include "data/logic/Unitdata.h"
// The current-period reports.
#include "payslips/forms/CurrentPeriodCommands.h"
// The previous-period payslips and the pay-sheet history browser.
#include "payslips/forms/PreviousPayslipCommand.h"
#include "payslips/forms/UnitPaysheet.h"
// The period close of the pay-sheet screen.
#include "payrun/forms/PeriodClose.h"
#include "payrun/logic/PaySheetReset.h"
// The reprints of the text statements.
#include "payslips/forms/HerdrukF.h"

#include "platform/core/Paths.h"

#include "platform/ui/DataAware.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

// Only the main window's closing ends the message loop, whatever else is still shown.
void keepOutOfQuitting(QWidget *window)
{
    window->setAttribute(Qt::WA_QuitOnClose, false);
}

// The forms the payroll screen's commands show, for those whose form exists.
void installPayrollScreenForms()
{
    shell::PayrollScreenForms &forms = shell::payrollScreenForms;
    forms.employeeMaster = [](QWidget *parent) { showEmployeeMasterFromMainWindow(parent); };
    forms.paySheet = [](QWidget *parent, const QString &payrollName) {
        paysheet::showPaySheet(parent, payrollName);
    };
    forms.returnsDialog = [](QWidget *parent, const shell::ReturnsDialogSetup &setup) {
        showTabbedJoernaalDlg(parent, setup.page, setup.hiddenTabs, setup.caption);
    };
    installReturnsLogIn();
    forms.monthlyEti = [](QWidget *parent) { showMonthlyEti(parent); };
    installHoursForm();
    installAttendanceRegisters();
}

// The period close of the pay-sheet screen and its backup reminder.
class PaySheetCloseScreen final : public payrun::PeriodCloseScreen
{
public:
    explicit PaySheetCloseScreen(TFormbstaat &screen) : screen_(screen) {}
    QDate today() override { return TFormbstaat::now().date(); }
    void checkLedger() override { screen_.Button6Click(); }
    void showPeriodEndWarning() override { screen_.showPeriodEndWarning(); }
    void closeScreen() override { screen_.close(); }

private:
    TFormbstaat &screen_;
};

// The pay sheet's menu commands of the payslips: the "Payslip" submenus, the options of the tax
// adjustment (ranges only) and the options chosen first.
// What the current-period reports use of the pay-sheet screen.
payslips::CurrentPeriodScreen currentPeriodScreen(TFormbstaat &screen)
{
    return {&screen, &screen.CDS_BSOpsies, &payslips::PayslipDatasets::of(screen), &screen.CDS_StelselInfo};
}

TFormbstaat::Command currentPeriodReport(payslips::CurrentPeriodReport report)
{
    return [report](TFormbstaat &screen) {
        payslips::CurrentPeriodScreen current = currentPeriodScreen(screen);
        payslips::previewCurrentPeriodReport(current, report);
    };
}

void installPaySheetMenus()
{
    // "Verslae slegs vir huidige periode".
    using payslips::CurrentPeriodReport;
    TFormbstaat::earningsSheet = currentPeriodReport(CurrentPeriodReport::SumEarnings);
    TFormbstaat::deductionsSheet = currentPeriodReport(CurrentPeriodReport::SumDeductions);
    TFormbstaat::quantities1To5 = currentPeriodReport(CurrentPeriodReport::Quantities1);
    TFormbstaat::quantities6To10 = currentPeriodReport(CurrentPeriodReport::Quantities6);
    TFormbstaat::debtBalances = currentPeriodReport(CurrentPeriodReport::Balances);
    TFormbstaat::uifReport = currentPeriodReport(CurrentPeriodReport::Account12);
    TFormbstaat::account13Report = currentPeriodReport(CurrentPeriodReport::Account13);
    TFormbstaat::exportWages = [](TFormbstaat &screen) {
        payslips::CurrentPeriodScreen current = currentPeriodScreen(screen);
        payslips::exportWages(current);
    };
    TFormbstaat::exportEtiList = [](TFormbstaat &screen) {
        payslips::CurrentPeriodScreen current = currentPeriodScreen(screen);
        payslips::exportEtiList(current);
    };
    TFormbstaat::skillsLevyReport = [](TFormbstaat &screen) { payrun::showSkillsForm(&screen); };
    // "Belasting aanpassing" / "Tax adjustments", shown by the pay sheet after the range options.
    TFormbstaat::showTaxAdjustment = [](TFormbstaat &screen) { payrun::openTaxAdjustment(&screen); };
    // "Rebuild History from Paysheets" and "Pos belasting verskille alleenlik na die transaksie lêer".
    TFormbstaat::rebuildHistory = [](TFormbstaat &screen) {
        payrun::rebuildHistoryFromPaysheets(screen, screen.Label97);
    };
    TFormbstaat::postTaxDifferences = [](TFormbstaat &) { payrun::postTaxDifferencesOnly(); };
    // "Jaarlikse bonus" and "Bydraers verslae Rek13 tot 20".
    TFormbstaat::showAnnualBonus = [](TFormbstaat &screen) { paysheet::showBonusBerekening(&screen); };
    TFormbstaat::contributionReports = [](TFormbstaat &screen) { paysheet::showBydraeForm(&screen); };
    const auto payslipScreen = [](TFormbstaat &screen) {
        return payslips::PayslipScreen{&screen, &screen.CDS_BSOpsies, &screen.CDS_PayslipBalance,
                                       &payslips::PayslipDatasets::of(screen)};
    };
    TFormbstaat::addPayslipMenu = [payslipScreen](QMenu &menu, int which, TFormbstaat &screen) {
        payslips::addPayslipMenu(menu, payslips::PayslipMenu(which),
                                 [payslipScreen, &screen] { return payslipScreen(screen); });
    };
    TFormbstaat::showRangeOptions = [payslipScreen](TFormbstaat &screen) {
        payslips::PayslipScreen options = payslipScreen(screen);
        return payslips::showOptions(options, [](TBSOpsies &dialog) {
            dialog.GroupBox1->hide();
            dialog.GroupBox2->hide();
            dialog.DirekCheck->hide();
        });
    };
    TFormbstaat::reportOptionsFirst = [payslipScreen](TFormbstaat &screen) {
        payslips::PayslipScreen options = payslipScreen(screen);
        payslips::chooseOptionsFirst(options);
    };
    // "Druk loonkoeverte / betaalstate" and "Print pay envelopes", both hidden.
    TFormbstaat::printPayEnvelopes = [payslipScreen](TFormbstaat &screen) {
        payslips::PayslipScreen envelopes = payslipScreen(screen);
        payslips::printPayEnvelopes(envelopes);
    };
    // "Herdruk van A5 Teksstate" in "Spesiale formules en funksies".
    TFormbstaat::reprintA5Statements = [](TFormbstaat &screen) { payslips::showReprints(&screen); };
    // "Old payslips" (BitBtn23) in the previous-period view, and "Paysheet History Report".
    TFormbstaat::previousPayslip = [](TFormbstaat &screen) {
        payslips::printPreviousPayslips(screen, *screen.DataSource16);
    };
    TFormbstaat::showPaysheetHistory = [](TFormbstaat &screen) {
        platform::ui::runModal<payslips::TFormPaysheet>(&screen);
    };
    // "Spoed inskrywings = doen lone en verlof" (F4), "Speed entries and Leave", "SPOED/SPEED" and
    // "Enter Leave Taken": the speed-entry screen.
    TFormbstaat::showSpeedEntry = [](TFormbstaat &screen) { paysheet::showSpeedEntry(&screen); };
    installSpeedEntryHours();
    installPaySheetImports();
    installFarmProgram();
    installPayFilesAfterPaySheet();
}

} // namespace

void installReturnsLogIn()
{
    TTabbedJoernaalDlg::showLogIn = [](QWidget *parent) {
        TPasswordDlg dialog(parent);
        platform::ui::showModal(dialog);
        return dialog.Tag;
    };
}

void installHoursForm()
{
    shell::payrollScreenForms.hoursForm = [](QWidget *parent) { showUreForm(parent); };
    TFormbstaat::showHoursForm = [](TFormbstaat &screen) { showUreForm(&screen); };
    // The register writes the pay sheet through its own table object: a pending edit of the
    // shared one goes first, and the shared one rereads what the register carried.
    const auto showRegister = [](QWidget *parent) {
        platform::db::Table &sheet = Formdata->Table16;
        if (sheet.state() == platform::db::DatasetState::Edit ||
            sheet.state() == platform::db::DatasetState::Insert)
            sheet.post();
        showRegisterForm(parent);
        if (sheet.active())
            sheet.refresh();
    };
    shell::payrollScreenForms.registerForm = showRegister;
    TFormbstaat::showRegisterForm = [showRegister](TFormbstaat &screen) { showRegister(&screen); };
}

void installAttendanceRegisters()
{
    shell::payrollScreenForms.attendanceRegisters = [](QWidget *parent) { showAttendanceRegisters(parent); };
    TFormbstaat::showAttendanceRegisters = [](TFormbstaat &screen) { showAttendanceRegisters(&screen); };
    shell::payrollScreenForms.prepareAttendanceRegisters = [](QWidget *) {
        platform::ui::handleErrors([] { attendance::ensureRegisterSettings(Formdata->payrollFolder()); });
    };
}

void installPayFilesAfterPaySheet()
{
    TFormbstaat::afterClosing = [] {
        if (!Formdata)
            return;
        QStringList failed;
        platform::ui::handleErrors([&failed] { employees::createFollowingPayFiles(*Formdata, &failed); });
        if (!failed.isEmpty())
            platform::ui::error(
                platform::ui::lang(QStringLiteral("These pay files could not be created:\n"),
                                   QStringLiteral("Hierdie betaallêers kon nie geskep word nie:\n")) +
                failed.join(QLatin1Char('\n')));
    };
}

void installSpeedEntryHours()
{
    TSpoedForm::chooseAccountHours =
        [](QWidget *parent, const QStringList &captions) -> std::optional<paysheet::AccountHoursChoice> {
        const std::optional<attendance::AccountTicks> ticks =
            attendance::chooseAccountHours(parent, captions);
        if (!ticks)
            return std::nullopt;
        return paysheet::AccountHoursChoice{.lines = ticks->lines, .pieceWork = ticks->pieceWork};
    };
    TSpoedForm::attendanceCommands = [](data::SpeedEntryContext &screen) {
        attendance::installRegisterCommands(screen);
    };
}

void installClockScreens()
{
    shell::payrollScreenForms.clockData = [](QWidget *parent, const QString &payrollName) {
        paysheet::withHiddenPaySheet(parent, payrollName, [parent] { attendance::show3800P(parent); });
    };
    TFormbstaat::show3800P = [](TFormbstaat &screen) {
        attendance::show3800P(&screen);
        // The conversion factor the clock screen wrote is the one the pay sheet shows and stores.
        screen.Edit12->setText(paysheet::readResetSettings(paysheet::payrollFolder()).deeltal);
    };
}

void installPaySheetImports()
{
    TFormbstaat::importFormats = [](TFormbstaat &screen) { reports::showImportFormats(&screen); };
    TFormbstaat::importEarnings = [](TFormbstaat &) { reports::importEarnings(); };
    TFormbstaat::importDeductions = [](TFormbstaat &) { reports::importDeductions(); };
    TFormbstaat::specialImport = [](TFormbstaat &) { reports::specialImport(); };
    TFormbstaat::importFromFile = [](TFormbstaat &) { reports::importPieceWorkFromFile(); };
    TFormbstaat::importFromCloud = [](TFormbstaat &screen) {
        platform::ui::runModal<TFormKorvelBoerPiecework>(&screen);
    };
}

void installFarmProgram()
{
    TFormbstaat::korvelBoerExport = [](TFormbstaat &) { reports::exportFarmProgramFiles(); };
    TFormbstaat::korvelBoerLabourCosting = [](TFormbstaat &screen) { reports::showLabourCosting(&screen); };
}

void installReportCriteria()
{
    shell::payrollScreenForms.reportCriteria = [](QWidget *parent) {
        platform::ui::runModal<TFormkrit>(parent);
    };
    TFormkrit::showPeriodSummary = [](QWidget *parent, const TFormkrit::PeriodSummary &setup) {
        TFormOpsom summary(parent);
        summary.SpeedButton1->hide();
        summary.PrintMainButton->setVisible(setup.printMainShown);
        summary.PrintEmployeeButton->setVisible(setup.printEmployeeShown);
        if (setup.debitTotal)
            summary.DebitTotal->setText(*setup.debitTotal);
        if (setup.creditTotal)
            summary.CreditTotal->setText(*setup.creditTotal);
        summary.BeginDate = setup.beginDate;
        summary.EndDate = setup.endDate;
        platform::ui::showModal(summary);
    };
}

void installExcelExport()
{
    shell::payrollScreenForms.excelExport = [](QWidget *parent) {
        platform::ui::runModal<TFormExcelExport>(parent);
    };
}

void installLabourAllocation()
{
    shell::payrollScreenForms.labourAllocation = [](QWidget *parent) { showLabourAllocation(parent); };
    TFormbstaat::showLabourAllocation = [](TFormbstaat &screen) { showLabourAllocation(&screen); };
}

void installPeriodClose()
{
    TFormbstaat::closePeriod = [](TFormbstaat &screen) {
        PaySheetCloseScreen closing(screen);
        payrun::closePeriod(*Formdata, closing);
    };
    TFormbstaat::remindBackup = [] { payrun::remindBackup(); };
    // The posting (the hidden "O&pdateer", run by the period-end warning), with the pay-sheet
    // reset inside its unit of work.
    TFormbstaat::postPeriod = [](TFormbstaat &screen, QObject *) {
        payrun::ScreenPostingProgress progress(screen.ProgressBar1, screen.Label97);
        payrun::PeriodPostingCommand command(*Formdata, progress);
        const bool clockCard = screen.CheckBox11->isChecked();
        command.beforeCommit = [&screen, clockCard] {
            payrun::ScreenResetProgress reset(screen.ProgressBar1, screen.Label97);
            payrun::ResetPaySheetsForNewPeriod(*Formdata, reset, clockCard);
        };
        platform::ui::handleErrors([&] { command.run(); });
    };
}

void CreateLongLivedWindows(TLaai &splash)
{
    // The wide changes this workstation can run, and finish for another.
    employees::registerPurge();

    // Employee number moves, finished at the next opening after a crash.
    employees::registerNumberMoves();

    MainForm = new TMainForm;
    TOpenBoxdir::showBirthdays = [](QWidget *parent) { platform::ui::runModal<TFormVerjaarsdag>(parent); };
    TFormbstaat::showFormIndiens = [](data::PaySheetContext &paySheet) {
        return showEmployeeMasterFromPaySheet(paySheet.window());
    };
    TFormbstaat::buildBankTransfers = payslips::buildBankTransfersTab;
    installPayrollScreenForms();
    installPeriodClose();
    installReportCriteria();
    installClockScreens();
    installExcelExport();
    installLabourAllocation();
    // The main window's black list.
    TMainForm::showBlackList = [](QWidget *parent) { platform::ui::runModal<TFormSwartlys>(parent); };
    // The payslip options and balances of the pay-sheet screen.
    TFormbstaat::showBSOpsies = [](QWidget *) {
        if (!Formbstaat)
            return int(QDialog::Rejected);
        payslips::PayslipScreen screen{Formbstaat, &Formbstaat->CDS_BSOpsies, &Formbstaat->CDS_PayslipBalance,
                                       &payslips::PayslipDatasets::of(*Formbstaat)};
        return payslips::showOptions(screen);
    };
    TFormbstaat::fillPayslipPrinting = [](QWidget &page, platform::db::MemDataset &balances) {
        payslips::buildPayslipPrintingPage(page, balances);
    };
    // The pay sheet's PDF and e-mailed payslips: Email set by the item, then TEMailPayslips.
    const auto pdfPayslips = [](bool email) {
        return [email](TFormbstaat &screen) {
            screen.Email = email;
            payslips::showEMailPayslips({&screen, &screen.CDS_BSOpsies, &screen.CDS_PayslipBalance,
                                         &payslips::PayslipDatasets::of(screen)},
                                        screen.Email);
        };
    };
    TFormbstaat::CreatePDFPaysheets1Click = pdfPayslips(false);
    TFormbstaat::CreatePDFPaysheets2Click = pdfPayslips(false);
    TFormbstaat::CreatePDFPaysheets3Click = pdfPayslips(false);
    TFormbstaat::EMailPaysheets1Click = pdfPayslips(true);
    TFormbstaat::EMailPaysheets2Click = pdfPayslips(true);
    TFormbstaat::EMailPayslips1Click = pdfPayslips(true);
    // The periods tab's "UIF SDL PAYE Reconsiliation".
    TFormbstaat::uifSdlPayeReconciliation =
        currentPeriodReport(payslips::CurrentPeriodReport::Reconciliation);
    // The pay sheet's processing command opens the processing wizard.
    TFormbstaat::showProcessingWizard = [](QWidget *parent) {
        return platform::ui::runModal<TVerwerkWizForm>(parent);
    };
    // The pay sheet's period page deletes a period through the period-delete dialog.
    TFormbstaat::showPeriodDelete = [](QWidget *parent) {
        platform::ui::runModal<TPeriodeVerwyderForm>(parent);
    };
    // The period grid's corrections of posted periods.
    TFormbstaat::toggleUpdateStatus = [](TFormbstaat &) { payrun::toggleUpdateStatus(); };
    TFormbstaat::changePostedFigures = [](TFormbstaat &screen) {
        payrun::changePostedFigures(*screen.DBGrid8);
    };
    // The processing wizard's run reports, with the pay sheet's coin-analysis window.
    TVerwerkWizForm::printRunReports = [](TVerwerkWizForm &wizard) {
        payrun::printWizardReports(wizard, [] {
            auto window = std::make_shared<TKleingeldform>();
            window->show();
            return std::shared_ptr<void>(window);
        });
    };
    Formdata = new TFormdata;
    Formdata->FormCreate(platform::core::homeFolder());
    // The record rules' messages (a contract language that may not change) reach the user.
    Formdata->showMessage = [](const QString &text) { platform::ui::showMessage(text); };
    splash.StepSplashProgress();
    FormUpgradeStatus = new TFormUpgradeStatus;
    keepOutOfQuitting(FormUpgradeStatus);
    FormETI = new TFormETI;
    keepOutOfQuitting(FormETI);
    FormWageRun = new TFormWageRun;
    keepOutOfQuitting(FormWageRun);
    splash.StepSplashProgress();
    TabbedSkuldDlg = new TTabbedSkuldDlg;
    keepOutOfQuitting(TabbedSkuldDlg);
    // The pay sheet's dialogs of the employee accounts, termination and tariff increase.
    TFormbstaat::showTabbedSkuldDlg = [](data::PaySheetContext &paySheet) {
        TabbedSkuldDlg->setPaySheet(&paySheet);
        const int result = platform::ui::showModal(*TabbedSkuldDlg);
        TabbedSkuldDlg->setPaySheet(nullptr);
        return result;
    };
    // The employee accounts beside an account printout of the pay sheet.
    TFormbstaat::showAccountsWindow = [](data::PaySheetContext &paySheet) {
        TabbedSkuldDlg->setPaySheet(&paySheet);
        TabbedSkuldDlg->show();
    };
    TFormbstaat::hideAccountsWindow = [] {
        TabbedSkuldDlg->hide();
        TabbedSkuldDlg->setPaySheet(nullptr);
    };
    TFormbstaat::showFormOntslag = [](data::PaySheetContext &paySheet) {
        return platform::ui::runModal<TFormOntslag>(paySheet.window());
    };
    TFormbstaat::showVerhoging = [](data::PaySheetContext &paySheet) {
        data::employeeState.IncreaseOnPaySheet = true;
        return platform::ui::runModal<TVerhoging>(paySheet.window());
    };
    // The pay sheet's leave file, on the pay sheet's current employee.
    TFormbstaat::showFormVerlof = [](data::PaySheetContext &paySheet) {
        TFormVerlof form(paySheet);
        // The employee only from "Go to the Leave File"; the menu "Verlof" leaves it empty.
        if (Formbstaat)
            form.BStaatNommer = Formbstaat->LeaveFileNommer;
        return platform::ui::showModal(form);
    };
    installPaySheetMenus();
    splash.StepSplashProgress();
}

void FreeLongLivedWindows()
{
    delete TabbedSkuldDlg;
    TabbedSkuldDlg = nullptr;
    delete FormWageRun;
    FormWageRun = nullptr;
    delete FormETI;
    FormETI = nullptr;
    delete FormUpgradeStatus;
    FormUpgradeStatus = nullptr;
    delete MainForm;
    MainForm = nullptr;
    delete Formdata;
    Formdata = nullptr;
}
