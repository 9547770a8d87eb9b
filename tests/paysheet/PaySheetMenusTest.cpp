// The pay-sheet screen's menu bar, the commands that open other screens, and the buttons and help
// texts of the screen's areas.

#include "PaySheetFixture.h"

#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/ui/Language.h"
#include "platform/ui/testing/TestSeam.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <stdexcept>

using PaySheetMenus = PaySheetTest;

namespace {

// Searches all descendants by object name and gives null for an unknown name. Most callers
// dereference the result directly, so a renamed menu item would crash them.
QAction *item(TFormbstaat &form, const char *name)
{
    return form.findChild<QAction *>(QString::fromUtf8(name));
}

// Sets a static hook for the length of a test.
class HookFor
{
public:
    // Holds a reference to the static hook itself, so the destructor clears the same one. Menu
    // items take their enabled state from the hooks when the screen is created, so construct this
    // before create or run.
    HookFor(TFormbstaat::Command &hook, TFormbstaat::Command value) : hook_(hook)
    {
        hook_ = std::move(value);
    }
    // Clears the hook; it does not bring back an earlier value. Two of these alive on one hook
    // would therefore leave it empty as soon as the inner one goes. Declare it after the locals
    // its lambda captures, so that it is destroyed before them.
    ~HookFor() { hook_ = nullptr; }
    // A copy would empty the hook when it went out of scope, while the first object still counted
    // on it.
    HookFor(const HookFor &) = delete;
    HookFor &operator=(const HookFor &) = delete;

private:
    TFormbstaat::Command &hook_;
};

} // namespace

// The pay sheet starts with the position "Oud" and an empty gender, the master with "Klerk" and
// "Vroulik". The dialog hook writes nothing, so the values expected at the end can only have come
// from the master record.
TEST_F(PaySheetMenus, EmployeeFileCopiesPositionAndGenderEvenWhenNothingChanged)
{
    addEmployee(4, QStringLiteral("Botha J"),
                {{QStringLiteral("Posnaam"), QStringLiteral("Oud")}, {QStringLiteral("Geslag"), QString()}},
                true,
                {{QStringLiteral("Posbenaming"), QStringLiteral("Klerk")},
                 {QStringLiteral("Geslag"), QStringLiteral("Vroulik")}});
    bool openWhileShown = false;
    bool lookupsOpen = false;
    // This hook returns a dialog result, unlike the commands HookFor handles, so it is set and
    // cleared by hand. It has to be cleared before the locals it captures by reference go away.
    TFormbstaat::showFormIndiens = [&](data::PaySheetContext &) {
        // The open flag and the two lookup tables matter while the dialog is up, so they are
        // recorded here and judged after run has returned.
        openWhileShown = data::paySheetState.PaySheetOpen;
        lookupsOpen = Formdata->Table9.active() && Formdata->Table10.active();
        return int(QDialog::Accepted);
    };
    run([](TFormbstaat &form) { EXPECT_TRUE(form.runMenuItem(QStringLiteral("BesigtigPersoneeller1"))); });
    TFormbstaat::showFormIndiens = nullptr;
    EXPECT_TRUE(openWhileShown);
    EXPECT_TRUE(lookupsOpen);
    EXPECT_EQ(paySheetField(4, QStringLiteral("Posnaam")).toString(), QStringLiteral("Klerk"));
    EXPECT_EQ(paySheetField(4, QStringLiteral("Geslag")).toString(), QStringLiteral("Vroulik"));
}

// Runs the command twice, once under each menu name, and lets its screen throw both times. The
// command has to catch the exception, show its text, bring the pay sheet back and close the
// options data; otherwise the second run would not start from the same state.
TEST_F(PaySheetMenus, TaxAdjustmentShowsThePaySheetAgainAndClosesTheOptionsWhenItsScreenFails)
{
    addEmployee(1, QStringLiteral("Een"));
    int optionsShown = 0;
    TFormbstaat::showRangeOptions = [&](TFormbstaat &screen) {
        ++optionsShown;
        // Opened as the real options dialog would leave it, so that the later check for a closed
        // table proves that the command closed it.
        screen.CDS_BSOpsies.open();
        return int(QDialog::Accepted);
    };
    bool hiddenWhileRunning = false;
    bool stelselClosed = false;
    const HookFor failing(TFormbstaat::showTaxAdjustment, [&](TFormbstaat &screen) {
        // Both flags are overwritten at each call, so the checks at the end see the values of the
        // second run. Only optionsShown adds up over the two.
        hiddenWhileRunning = !screen.isVisible();
        stelselClosed = !screen.CDS_StelselInfo.active();
        throw std::runtime_error("tax tables missing");
    });
    run([&](TFormbstaat &form) {
        EXPECT_TRUE(form.runMenuItem(QStringLiteral("Belastingaanpassing1")));
        // Reaching this line already shows that the exception did not leave runMenuItem.
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(form.CDS_BSOpsies.active());
        // The English twin runs the same command.
        EXPECT_TRUE(form.runMenuItem(QStringLiteral("Taxadjustments1")));
        EXPECT_TRUE(form.isVisible());
    });
    TFormbstaat::showRangeOptions = nullptr;
    EXPECT_EQ(optionsShown, 2);
    EXPECT_TRUE(hiddenWhileRunning);
    EXPECT_TRUE(stelselClosed);
    EXPECT_TRUE(ui.lines().join(QLatin1Char('\n')).contains(QStringLiteral("tax tables missing")));
}

// The options step reports that storing failed. The command still counts as run, but it must end
// before the adjustment screen, with the pay sheet visible and the options data closed.
TEST_F(PaySheetMenus, TaxAdjustmentStopsWhenTheOptionsCouldNotBeStored)
{
    addEmployee(1, QStringLiteral("Een"));
    TFormbstaat::showRangeOptions = [](TFormbstaat &screen) {
        screen.CDS_BSOpsies.open();
        return data::PayslipOptionsNotStored;
    };
    bool adjusted = false;
    // With a hook installed, adjusted staying false means the command stopped early, and not
    // merely that there was nothing to call.
    const HookFor adjustment(TFormbstaat::showTaxAdjustment, [&](TFormbstaat &) { adjusted = true; });
    run([&](TFormbstaat &form) {
        EXPECT_TRUE(form.runMenuItem(QStringLiteral("Belastingaanpassing1")));
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(form.CDS_BSOpsies.active());
    });
    TFormbstaat::showRangeOptions = nullptr;
    EXPECT_FALSE(adjusted);
}

// CallerCode is shared state that other commands leave behind. The test plants 13, 12 and 3 in
// turn, and the dialog must find 0 each time.
TEST_F(PaySheetMenus, AccountConsolidationOpensTheDialogWithCallerCodeZero)
{
    addEmployee(1, QStringLiteral("Een"));
    QList<int> seen;
    TFormbstaat::showTabbedSkuldDlg = [&](data::PaySheetContext &) {
        seen << data::shellState.CallerCode;
        return int(QDialog::Accepted);
    };
    run([](TFormbstaat &form) {
        for (int left : {13, 12, 3}) {
            data::shellState.CallerCode = left;
            EXPECT_TRUE(form.runMenuItem(QStringLiteral("Konsolideerskuldrekeninge1")));
        }
    });
    TFormbstaat::showTabbedSkuldDlg = nullptr;
    EXPECT_EQ(seen, (QList<int>{0, 0, 0}));
}

// The button hands over the number of the current pay-sheet record, here "2", while the menu item
// hands over an empty text. The button goes first on purpose: a number left behind by it would
// turn up in the menu's run.
TEST_F(PaySheetMenus, LeaveFileGetsTheEmployeeOnlyFromTheButton)
{
    addEmployee(1, QStringLiteral("Een"));
    addEmployee(2, QStringLiteral("Twee"));
    QStringList numbers;
    TFormbstaat::showFormVerlof = [&](data::PaySheetContext &) {
        // Read while the dialog is up, through the global form pointer, because the hook gets only
        // the context interface.
        numbers << Formbstaat->LeaveFileNommer;
        return int(QDialog::Accepted);
    };
    run([](TFormbstaat &form) {
        ASSERT_TRUE(Formdata->Table16.locate({QStringLiteral("Nommer")}, {2}));
        form.findChild<QPushButton *>(QStringLiteral("LeaveFileButton"))->click();
        EXPECT_TRUE(form.runMenuItem(QStringLiteral("Verlof1")));
        EXPECT_TRUE(form.LeaveFileNommer.isEmpty());
    });
    TFormbstaat::showFormVerlof = nullptr;
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("2"), QString()}));
}

TEST_F(PaySheetMenus, AttendanceRegistersGetTheirTablesOpenedAgain)
{
    addEmployee(1, QStringLiteral("Een"));
    // Stands for a register screen that closes four of the data module's tables. The command has
    // to open them again, or the pay sheet behind it would be left without its data.
    const HookFor registers(TFormbstaat::showAttendanceRegisters, [](TFormbstaat &) {
        TFormdata &d = *Formdata;
        for (platform::db::Table *t : {&d.Tablemagt, &d.Table4, &d.Table16, &d.Table6})
            t->close();
    });
    run([](TFormbstaat &form) {
        EXPECT_TRUE(form.runMenuItem(QStringLiteral("Bywoningsregister1")));
        TFormdata &d = *Formdata;
        EXPECT_TRUE(d.Tablemagt.active());
        EXPECT_TRUE(d.Table6.active());
        EXPECT_TRUE(d.Table16.active());
        EXPECT_TRUE(d.Table4.active());
    });
}

// Three menu names lead to page 1 and the leave button to page 2, so the recorded list must be 1,
// 1, 1, 2 in the order of the calls below.
TEST_F(PaySheetMenus, SpeedEntryStartsOnTheDeductionsOrTheLeavePage)
{
    addEmployee(1, QStringLiteral("Een"));
    QList<int> pages;
    // The start page is passed through shared state, not as an argument, so the hook reads it at
    // the moment the command calls.
    const HookFor speed(TFormbstaat::showSpeedEntry,
                        [&](TFormbstaat &) { pages << data::shellState.SpeedEntryStartPage; });
    run([](TFormbstaat &form) {
        EXPECT_EQ(item(form, "Spoedinskrywings1")->shortcut(), QKeySequence(Qt::Key_F4));
        EXPECT_TRUE(form.runMenuItem(QStringLiteral("Spoedinskrywings1")));
        EXPECT_TRUE(form.runMenuItem(QStringLiteral("SpoedSpeed1")));
        EXPECT_TRUE(form.runMenuItem(QStringLiteral("SpeedentriesandLeave1")));
        form.EnterLeaveButton->click();
    });
    EXPECT_EQ(pages, (QList<int>{1, 1, 1, 2}));
}

TEST_F(PaySheetMenus, SetupShowsThePeriodsPage)
{
    addEmployee(1, QStringLiteral("Een"));
    run([](TFormbstaat &form) {
        // Without this check the later one would pass even if the panel had been visible from the
        // start.
        EXPECT_FALSE(form.Panel1->isVisible());
        EXPECT_TRUE(form.runMenuItem(QStringLiteral("SETUP1")));
        EXPECT_TRUE(form.Panel1->isVisible());
        EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet13);
        EXPECT_EQ(form.PageControl4->currentWidget(), form.TabSheet7);
    });
}

// No hook is installed in this test, so the table shows each item's state as the screen builds it.
// A hidden item is expected to be disabled as well.
TEST_F(PaySheetMenus, HiddenAndDisabledItemsAreSo)
{
    addEmployee(1, QStringLiteral("Een"));
    struct Case
    {
        const char *name;
        bool visible, enabled;
    };
    // Hooks empty: the hidden items are hidden whatever their hook.
    static constexpr Case cases[] = {
        {"Werkstye1", true, false},
        {"BiometrieseKontantOntvangserkenning1", true, false},
        {"Belastingkodes1", true, false},
        {"Vaardigheidsheffing1", true, false},
        {"Drukloonkoevertebetaalstate1", false, false},
        {"Printpayenvelopes1", false, false},
        {"KorvelBoerLabourCosting1", false, false},
        {"ExportPastelfile1", true, true},
        {"Bankoorplasings", true, true},
        {"Berekenstatistieke1", true, true},
        {"Verwerk1", true, true},
    };
    run([](TFormbstaat &form) {
        for (const Case &c : cases) {
            QAction *a = item(form, c.name);
            // Leaves the callback at the first missing item, before the pointer is used. run still
            // closes the screen afterwards.
            ASSERT_NE(a, nullptr) << c.name;
            EXPECT_EQ(a->isVisible(), c.visible) << c.name;
            EXPECT_EQ(a->isEnabled(), c.enabled) << c.name;
        }
        EXPECT_EQ(form.Verwerk1->shortcut(), QKeySequence(Qt::Key_F5));
        // The menu "LOON PROSEDURES" is not built; the top level is as designed.
        QStringList top;
        // Collects the texts in the order of the menu bar, so a moved entry fails the comparison
        // just as a missing one does.
        for (QAction *a : form.MainMenu1->actions())
            top << a->text();
        EXPECT_EQ(top, (QStringList{QStringLiteral("MENU"), QStringLiteral("SETUP"),
                                    QStringLiteral("SPOED/SPEED"), QStringLiteral("VERWERK/PROCESS"),
                                    QStringLiteral("VorigePeriode"), QStringLiteral("VolgendePeriode"),
                                    QStringLiteral("Report"), QStringLiteral("EXIT")}));
    });
}

// Each case builds two screens, since an item's enabled state follows from its hook at creation.
// With the hook empty the item is disabled and runMenuItem returns false; with it set the item is
// enabled and the command runs.
TEST_F(PaySheetMenus, AnItemWithoutItsHookDoesNothingAndWithItRunsIt)
{
    addEmployee(1, QStringLiteral("Een"));
    struct Case
    {
        const char *name;
        TFormbstaat::Command *hook;
    };
    const Case cases[] = {
        {"N3800PBiometricClock1", &TFormbstaat::show3800P},
        {"N3800QBiometrieseKlok1", &TFormbstaat::show3800Q},
        {"Opsie11", &TFormbstaat::showHoursForm},
        {"eksler1", &TFormbstaat::importEarnings},
        {"ImportFromCloud1", &TFormbstaat::importFromCloud},
        {"Jaarliksebonus1", &TFormbstaat::showAnnualBonus},
        {"DoenArbeidtoedeling1", &TFormbstaat::showLabourAllocation},
        {"Costing1", &TFormbstaat::showLabourAllocation},
        {"HerdrukvanA5Teksstate1", &TFormbstaat::reprintA5Statements},
        {"Sigbladverdienstes1", &TFormbstaat::earningsSheet},
        {"PaysheetHistoryReport1", &TFormbstaat::showPaysheetHistory},
        {"KorvelBoer1", &TFormbstaat::korvelBoerExport},
        {"CreatePDFPaysheets1", &TFormbstaat::CreatePDFPaysheets1Click},
        {"CreatePDFPaysheets3", &TFormbstaat::CreatePDFPaysheets3Click},
        {"EMailPaysheets1", &TFormbstaat::EMailPaysheets1Click},
        {"EMailPayslips1", &TFormbstaat::EMailPayslips1Click},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto form = create();
        EXPECT_FALSE(item(*form, c.name)->isEnabled());
        EXPECT_FALSE(form->runMenuItem(QString::fromUtf8(c.name)));
        // The first screen has to go before the second is made, because the form is also reached
        // through one global pointer.
        form.reset();

        QList<TFormbstaat *> ran;
        // Lives for one pass of the loop. DoenArbeidtoedeling1 and Costing1 share a hook, so
        // Costing1 would fail its disabled check if the hook were still set from the pass before.
        const HookFor hook(*c.hook, [&](TFormbstaat &screen) { ran << &screen; });
        form = create();
        EXPECT_TRUE(item(*form, c.name)->isEnabled());
        EXPECT_TRUE(form->runMenuItem(QString::fromUtf8(c.name)));
        // The list must hold exactly this form, which proves one call and the right screen in a
        // single comparison.
        EXPECT_EQ(ran, QList<TFormbstaat *>{form.get()});
    }
}

TEST_F(PaySheetMenus, MenusKeepTheirCaptionsInEnglishWhileTheButtonsChange)
{
    addEmployee(1, QStringLiteral("Een"));
    struct Case
    {
        const char *name;
        const char *afrikaans, *english;
    };
    // Both columns are equal on purpose: these menu texts must not change with the language. In
    // the button table below the columns differ.
    static constexpr Case menus[] = {
        {"Spoedinskrywings1", "Spoed inskrywings = doen lone en verlof",
         "Spoed inskrywings = doen lone en verlof"},
        {"Verwerk1", "Verwerk en druk opsommings", "Verwerk en druk opsommings"},
        {"Konsolideerskuldrekeninge1", "Konsolideer skuldrekeninge", "Konsolideer skuldrekeninge"},
        {"Transactionsoutsideenvelope1", "Transactions outside envelope", "Transactions outside envelope"},
    };
    static constexpr Case buttons[] = {
        {"BitBtn48", "Ure Opgehoop", "Accum. Hours"},
        {"PeriodEditButton", "Redigeer", "Edit"},
        {"BitBtn29", "Redigeer", "Edit"},
        {"Button2", "Voeg volgende periode by", "Increment period"},
        {"BitBtn9", "Huidige boodskap vir almal", "Current message for all"},
        {"SpeedButton39", "Druk Brief", "Print Letter"},
    };
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Afrikaans");
        // Goes before create, because the captions under test are those the screen has right after
        // construction.
        platform::ui::setEnglish(english);
        auto form = create();
        for (const Case &c : menus)
            EXPECT_EQ(item(*form, c.name)->text(), QString::fromUtf8(english ? c.english : c.afrikaans))
                << c.name;
        for (const Case &c : buttons)
            EXPECT_EQ(form->findChild<QPushButton *>(QString::fromUtf8(c.name))->text(),
                      QString::fromUtf8(english ? c.english : c.afrikaans))
                << c.name;
    }
    // The language is global, so it is put back for the tests that follow.
    platform::ui::setEnglish(false);
}

TEST_F(PaySheetMenus, HelpButtonsShowAndHideTheirTextsLineByLine)
{
    addEmployee(1, QStringLiteral("Een"));
    struct Case
    {
        const char *button;
        QPlainTextEdit *TFormbstaat::*memo;
        QStringList lines;
    };
    // The memos are given as pointers to members because no form exists yet; run supplies the form
    // they are applied to. The blank entry stands for an empty line, and the line breaks inside
    // sentences are part of the expected text.
    const Case cases[] = {
        {"HoursHelpButton",
         &TFormbstaat::HoursHelpMemo,
         {QStringLiteral("Click on the \"Help\" to close the info block"), QString(),
          QStringLiteral("Hours can be entered HERE or in the SPEED mode (if not using a clocking systems)."),
          QStringLiteral("To calc totals and overtime hours - use right hand menu in the SPEED mode"),
          QStringLiteral(
              "An option also exist to book overtime only after the full 45 hrs per week has been worked"),
          QStringLiteral("You can print payslips showing the daily worked hours using the  \"A5 Teksure "
                         "Koevert\" payslip"),
          QStringLiteral("Hours worked in previous periods will also be available when browsing back to "),
          QStringLiteral("previous periods.")}},
        {"LeaveHelpButton",
         &TFormbstaat::LeaveHelpMemo,
         {QStringLiteral("Click on  the \"Help\" button to close the info block"), QString(),
          QStringLiteral(
              "The LEAVE INCREMENT for every person must be completed. The LEAVE INCREMENT equal number of "
              "leave days per "),
          QStringLiteral("period."),
          QStringLiteral(
              "Leave granted can be calculated on the basis of 1 hour leave for every 17 hours worked."),
          QStringLiteral(
              "Leave hours can only be calculated after the \"HOURS WORKED\" field has been completed."),
          QStringLiteral("Leave granted will be calculated during PROCESS/VERWERK")}},
    };
    run([&](TFormbstaat &form) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.button);
            QPlainTextEdit *memo = form.*c.memo;
            // A widget reports itself visible only if its ancestors are too. Without turning to
            // the memo's page, the check after the first click would fail even with the memo
            // shown.
            form.PageControl7->setCurrentWidget(memo->parentWidget());
            EXPECT_EQ(memo->toPlainText().split(QLatin1Char('\n')), c.lines);
            EXPECT_TRUE(memo->isReadOnly());
            auto *help = form.findChild<QPushButton *>(QString::fromUtf8(c.button));
            EXPECT_FALSE(memo->isVisible());
            help->click();
            EXPECT_TRUE(memo->isVisible());
            help->click();
            EXPECT_FALSE(memo->isVisible());
        }
    });
}

// Builds two periods with period 2 as the current one and a posted record for period 1. Stepping
// back must disable speed entry, processing and exit but leave the main menu usable; stepping
// forward must enable them again.
TEST_F(PaySheetMenus, BrowsingAPostedPeriodDisablesTheCommandsThatProcessOrClose)
{
    // addMonths keeps the day within the month: 1 March becomes 1 April, and 31 March becomes 30
    // April.
    addRow(QStringLiteral("PERIODES.DB"), {{QStringLiteral("Periodenr"), 2},
                                           {QStringLiteral("Begindatum"), periodBegin.addMonths(1)},
                                           {QStringLiteral("Einddatum"), periodEnd.addMonths(1)},
                                           {QStringLiteral("Opdateer"), QStringLiteral("NEE")}});
    setCompany({{QStringLiteral("Periode"), 2}});
    addRow(QStringLiteral("Bstaat1.DB"), {{QStringLiteral("Periode"), 1}, {QStringLiteral("Nommer"), 1}});
    addEmployee(1, QStringLiteral("Een"));
    // The command does nothing, but it is installed before create so that a missing hook cannot be
    // the reason for a disabled speed-entry item.
    const HookFor speed(TFormbstaat::showSpeedEntry, [](TFormbstaat &) {});
    auto form = create();
    // Reads the live state at each call. The order is speed entry, process, exit, main menu, which
    // is how the expected lists below are to be read.
    const auto enabled = [&form] {
        return QList<bool>{form->SpoedSpeed1->isEnabled(), form->Verwerk2->isEnabled(),
                           form->EXIT1->isEnabled(), form->MENU1->menuAction()->isEnabled()};
    };
    // Both steps start from the current period; if the table stood elsewhere, the step back would
    // not lead to period 1.
    ASSERT_TRUE(Formdata->Table6.findKey({2}));
    EXPECT_EQ(enabled(), (QList<bool>{true, true, true, true}));
    form->SpeedButton36->click();
    ASSERT_TRUE(data::shellState.ShowPreviousPeriod);
    EXPECT_EQ(enabled(), (QList<bool>{false, false, false, true}));
    form->SpeedButton35->click();
    ASSERT_FALSE(data::shellState.ShowPreviousPeriod);
    EXPECT_EQ(enabled(), (QList<bool>{true, true, true, true}));
}
