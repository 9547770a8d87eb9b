/*
 * Checks the splash window and the creation of the windows that live as long as the program.
 * CreateLongLivedWindows fills global window pointers, moves the splash gauge on and installs
 * static hooks through which one screen opens another; FreeLongLivedWindows sets the pointers back
 * to null. The hooks are shared by all tests in the process, so the hook tests clear them before
 * creating the windows, and each test that creates windows frees them at its end.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QRegion>
#include <QTabWidget>

#include "StartUp.h"
#include "employees/forms/TabbedSkuld.h"
#include "returns/forms/ETI.h"
#include "shell/forms/Laai.h"
#include "shell/forms/Main.h"
#include "shell/forms/OpenBoxdir.h"
#include "shell/forms/PayrollScreenForms.h"
#include "shell/forms/UpgradeStatus.h"
#include "paysheet/forms/Bstate.h"
#include "paysheet/forms/Spoed.h"
#include "payrun/forms/WageRun.h"
#include "data/logic/Unitdata.h"
#include "platform/ui/testing/TestSeam.h"

// The arguments include the program name at index 0. The language switch counts only directly
// after it: as a third argument it leaves the first set of texts in place.
TEST(Splash, ShowsLoadingTextsByLanguageSwitch)
{
    TLaai afrikaans({QStringLiteral("korvel")});
    EXPECT_EQ(afrikaans.Label3->text(), QStringLiteral("Loading . . . Please Wait"));
    EXPECT_EQ(afrikaans.Panel1->text(), QStringLiteral("Korvel Lone"));

    TLaai english({QStringLiteral("korvel"), QStringLiteral("/eng")});
    EXPECT_EQ(english.Label3->text(), QStringLiteral("Program loading . . . Please wait"));
    EXPECT_EQ(english.Panel1->text(), QStringLiteral("PROGRAM DISPLAYS BEST AT 1024 X 768 PIXELS"));

    TLaai second({QStringLiteral("korvel"), QStringLiteral("x"), QStringLiteral("/ENG")});
    EXPECT_EQ(second.Label3->text(), QStringLiteral("Loading . . . Please Wait"));
}

TEST(Splash, IsItsTwoPanelsWithoutAFrame)
{
    TLaai splash({QStringLiteral("korvel")});
    EXPECT_EQ(splash.size(), QSize(789, 147));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash.P1->geometry(), QRect(0, 0, 789, 117));
    EXPECT_EQ(splash.P2->geometry(), QRect(0, 117, 789, 30));
    // The mask cuts the window to the union of both panels, whose heights of 117 and 30 add up to
    // the full 147.
    EXPECT_EQ(splash.mask(), QRegion(splash.P1->geometry()) + QRegion(splash.P2->geometry()));
    EXPECT_EQ(splash.Label3->height(), 27);
    EXPECT_EQ(splash.Panel1->font().pixelSize(), 47);
    EXPECT_TRUE(splash.Panel1->font().bold());
}

TEST(StartUp, CreatesTheLongLivedWindowsHiddenAndEndsTheGaugeAtSixty)
{
    TLaai splash({QStringLiteral("korvel")});
    splash.show();
    // The range is set here so that the later 60 is measured on a scale of 0 to 100 from a known
    // start.
    splash.Progress->setRange(0, 100);
    splash.Progress->setValue(0);

    CreateLongLivedWindows(splash);
    // Asserted and not just expected, as the pointers are dereferenced below.
    ASSERT_NE(MainForm, nullptr);
    ASSERT_NE(Formdata, nullptr);
    // Creating the data module must not open tables by itself, so each of its datasets is still
    // inactive at this stage.
    for (platform::db::Dataset *dataset : Formdata->datasets())
        EXPECT_FALSE(dataset->active()) << dataset->objectName().toStdString();
    ASSERT_NE(FormUpgradeStatus, nullptr);
    ASSERT_NE(FormETI, nullptr);
    ASSERT_NE(FormWageRun, nullptr);
    ASSERT_NE(TabbedSkuldDlg, nullptr);
    EXPECT_EQ(splash.Progress->value(), 60);

    EXPECT_EQ(MainForm->windowTitle(), QStringLiteral("Korvel Lone"));
    EXPECT_FALSE(FormUpgradeStatus->isVisible());
    EXPECT_EQ(FormUpgradeStatus->windowTitle(), QStringLiteral("Upgrade"));
    EXPECT_FALSE(FormETI->isVisible());
    EXPECT_EQ(FormETI->windowTitle(), QStringLiteral("ETI Monthly distribution"));
    EXPECT_FALSE(FormWageRun->isVisible());
    // Maximised is recorded as a state while the window is still hidden, so it takes effect when
    // the window is first shown.
    EXPECT_TRUE(FormWageRun->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(FormWageRun->windowTitle(),
              QStringLiteral("WAGE RUN - DOWNLOAD CLOCK DATA - LEAVE - ETI - UIF DECLARATION"));
    EXPECT_FALSE(TabbedSkuldDlg->isVisible());
    EXPECT_EQ(TabbedSkuldDlg->windowTitle(), QStringLiteral("Accounts"));
    EXPECT_FALSE(TabbedSkuldDlg->windowFlags() & Qt::WindowCloseButtonHint);
    // Both pages must exist before their texts are asked for by index.
    ASSERT_EQ(TabbedSkuldDlg->PageControl1->count(), 2);
    EXPECT_EQ(TabbedSkuldDlg->PageControl1->tabText(0), QStringLiteral("Rekeninge"));
    EXPECT_EQ(TabbedSkuldDlg->PageControl1->tabText(1), QStringLiteral("Transaksies"));

    // Qt ends the program when the last visible top-level window with this attribute closes. The
    // other windows lack it, so one of them left open cannot keep the program running after the
    // main window has gone.
    EXPECT_TRUE(MainForm->testAttribute(Qt::WA_QuitOnClose));
    for (const QWidget *other : {static_cast<QWidget *>(FormUpgradeStatus), static_cast<QWidget *>(FormETI),
                                 static_cast<QWidget *>(FormWageRun), static_cast<QWidget *>(TabbedSkuldDlg)})
        EXPECT_FALSE(other->testAttribute(Qt::WA_QuitOnClose)) << other->objectName().toStdString();

    // A record rule's message is shown to the user.
    {
        // ScriptedUi takes the place of the message box: the text is recorded as a line and
        // nothing waits for a click. It lives in its own block, so it is gone before the windows
        // are freed.
        platform::ui::ScriptedUi ui;
        ASSERT_TRUE(bool(Formdata->showMessage));
        Formdata->showMessage(QStringLiteral("Die Engelse dienskontrak se taal kan nie verander word nie"));
        EXPECT_EQ(ui.lines(), QStringList{QStringLiteral(
                                  "message: Die Engelse dienskontrak se taal kan nie verander word nie")});
    }

    // Code that tests a global pointer before using it relies on null here, as the old address
    // would no longer lead to a window.
    FreeLongLivedWindows();
    EXPECT_EQ(MainForm, nullptr);
    EXPECT_EQ(Formdata, nullptr);
    EXPECT_EQ(FormUpgradeStatus, nullptr);
    EXPECT_EQ(FormETI, nullptr);
    EXPECT_EQ(FormWageRun, nullptr);
    EXPECT_EQ(TabbedSkuldDlg, nullptr);
}

TEST(StartUp, InstallsTheOpenersOfOneSubsystemsScreensForAnother)
{
    TLaai splash({QStringLiteral("korvel")});
    // Cleared first, as an earlier test may have filled them; otherwise the checks below could
    // pass without this call doing anything.
    TOpenBoxdir::showBirthdays = nullptr;
    TFormbstaat::showFormIndiens = nullptr;
    // The whole set of screen openers is kept as a copy, emptied for the test and put back after
    // the checks.
    const shell::PayrollScreenForms saved = shell::payrollScreenForms;
    shell::payrollScreenForms = {};
    CreateLongLivedWindows(splash);
    EXPECT_TRUE(bool(TOpenBoxdir::showBirthdays));
    EXPECT_TRUE(bool(TFormbstaat::showFormIndiens)); // the employee master form from the pay sheet
    // The payroll screen's commands reach the forms that exist.
    const shell::PayrollScreenForms &forms = shell::payrollScreenForms;
    EXPECT_TRUE(forms.employeeMaster && forms.paySheet && forms.returnsDialog && forms.monthlyEti);
    // forms is a reference to the global, so it has to be read before the saved copy is put back.
    shell::payrollScreenForms = saved;
    FreeLongLivedWindows();
}

// The pay sheet's command hooks of the screens that exist: the six PDF payslip items, the
// annual bonus, the contribution reports, the two corrections of posted periods, the tax adjustment and the
// current-period reports.
TEST(StartUp, FillsThePaySheetsCommandHooksOfTheBuiltScreens)
{
    TLaai splash({QStringLiteral("korvel")});
    using Hook = std::function<void(TFormbstaat &)>;
    // Addresses of static hooks that share one signature, so that one loop can clear them and
    // another can check them. A new pay sheet hook of this kind is covered only once it is added
    // to the list.
    Hook *hooks[] = {&TFormbstaat::CreatePDFPaysheets1Click,
                     &TFormbstaat::CreatePDFPaysheets2Click,
                     &TFormbstaat::CreatePDFPaysheets3Click,
                     &TFormbstaat::EMailPaysheets1Click,
                     &TFormbstaat::EMailPaysheets2Click,
                     &TFormbstaat::EMailPayslips1Click,
                     &TFormbstaat::showAnnualBonus,
                     &TFormbstaat::contributionReports,
                     &TFormbstaat::rebuildHistory,
                     &TFormbstaat::postTaxDifferences,
                     &TFormbstaat::showTaxAdjustment,
                     &TFormbstaat::earningsSheet,
                     &TFormbstaat::deductionsSheet,
                     &TFormbstaat::quantities1To5,
                     &TFormbstaat::quantities6To10,
                     &TFormbstaat::debtBalances,
                     &TFormbstaat::uifReport,
                     &TFormbstaat::account13Report,
                     &TFormbstaat::exportWages,
                     &TFormbstaat::exportEtiList,
                     &TFormbstaat::printPayEnvelopes,
                     &TFormbstaat::reprintA5Statements,
                     &TFormbstaat::previousPayslip,
                     &TFormbstaat::showPaysheetHistory,
                     &TFormbstaat::showSpeedEntry};
    // Without this, hooks left by an earlier test would hide one that start-up no longer installs.
    for (Hook *hook : hooks)
        *hook = nullptr;
    CreateLongLivedWindows(splash);
    for (Hook *hook : hooks)
        EXPECT_TRUE(bool(*hook));
    FreeLongLivedWindows();
}

// The speed entry's "Fill column with specific account hours" reaches the attendance dialog.
TEST(StartUp, FillsTheSpeedEntrysAccountHoursHook)
{
    TLaai splash({QStringLiteral("korvel")});
    // Starts empty, so that a filled hook can only come from the call below.
    TSpoedForm::chooseAccountHours = nullptr;
    CreateLongLivedWindows(splash);
    EXPECT_TRUE(bool(TSpoedForm::chooseAccountHours));
    FreeLongLivedWindows();
}

TEST(StartUp, FillsThePaySheetsPayslipMenuHooks)
{
    TLaai splash({QStringLiteral("korvel")});
    TFormbstaat::addPayslipMenu = nullptr;
    TFormbstaat::showRangeOptions = nullptr;
    TFormbstaat::reportOptionsFirst = nullptr;
    CreateLongLivedWindows(splash);
    // The hooks are tested for being set but are not called, so no menu is built and no dialog
    // opens here.
    EXPECT_TRUE(bool(TFormbstaat::addPayslipMenu));     // "Payslip" in the three menus
    EXPECT_TRUE(bool(TFormbstaat::showRangeOptions));   // the tax adjustment's options
    EXPECT_TRUE(bool(TFormbstaat::reportOptionsFirst)); // "Opsies - kies eers en voltooi"
    FreeLongLivedWindows();
}
