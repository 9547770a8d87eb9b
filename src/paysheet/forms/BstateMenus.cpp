// The pay-sheet screen's menu bar and the commands that only open another screen: the main menu
// with its English twin "Basic wage procedures", the top-level commands, and the hidden buttons
// that carry handlers run from elsewhere. Menus keep their captions in both languages.

#include "paysheet/forms/Bstate.h"
#include "paysheet/forms/BstateWidgets.h"
#include "paysheet/forms/BuiteBondel.h"

#include "data/forms/PaySheetContext.h"
#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"

#include <QScopedValueRollback>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

using namespace paysheet::widgets;
using platform::ui::handleErrors;

namespace {

// The name goes on the menu and on its action as well, because runMenuItem and other look-ups of a
// QAction search by object name. Qt menus hide the tool tips of their items unless told otherwise,
// hence the switch that lets the hints of entry show.
QMenu *submenu(QMenu *menu, const char *name, const char *caption)
{
    QMenu *sub = named(menu->addMenu(QString::fromUtf8(caption)), QString::fromUtf8(name));
    sub->menuAction()->setObjectName(sub->objectName());
    sub->setToolTipsVisible(true);
    return sub;
}

// Makes the bare item without any handler; the caller connects it or disables it. Without a hint
// the status tip stays empty.
QAction *entry(QMenu *menu, const char *name, const char *caption, const char *hint = nullptr)
{
    QAction *a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromUtf8(name));
    if (hint) {
        a->setToolTip(QString::fromUtf8(hint));
        a->setStatusTip(a->toolTip());
    }
    return a;
}

} // namespace

// Needs the menus and actions it takes over, such as Klokdata1, Verwerk1, Navigasie1 and
// Spesialeformules1, and the panels it shifts. The hooks of the other screens must be in place as
// well, because whether an item is enabled is decided once, here.
void TFormbstaat::buildMenus()
{
    MainMenu1 = named(new QMenuBar(this), QStringLiteral("MainMenu1"));
    MainMenu1->setNativeMenuBar(false);

    // An item running one of this screen's own operations.
    const auto own = [this](QMenu *menu, const char *name, const char *caption, std::function<void()> run,
                            const char *hint = nullptr) {
        QAction *a = entry(menu, name, caption, hint);
        // run is moved into the handler, which thus owns its copy for as long as the item lives.
        // Items made by own start enabled; where the operation rests on a hook, the call below
        // adds its own setEnabled.
        connect(a, &QAction::triggered, this, [run = std::move(run)] { handleErrors(run); });
        return a;
    };
    // An item running the hook of another screen; disabled while the hook is empty.
    const auto hooked = [this](QMenu *menu, const char *name, const char *caption, const Command &hook,
                               const char *hint = nullptr) {
        QAction *a = entry(menu, name, caption, hint);
        a->setEnabled(bool(hook));
        // The hook is held by reference, not copied: the click runs what the hook holds at that
        // moment. Whatever is passed in must therefore outlive the menu, and a temporary would not
        // do.
        connect(a, &QAction::triggered, this, [this, &hook] {
            handleErrors([&] {
                if (hook)
                    hook(*this);
            });
        });
        return a;
    };
    // A visible but greyed item with no handler, which keeps its place and its name in the menu.
    const auto disabled = [](QMenu *menu, const char *name, const char *caption) {
        QAction *a = entry(menu, name, caption);
        a->setEnabled(false);
        return a;
    };
    // Wraps the result of hooked, so the item keeps its name and its handler while it is out of
    // sight.
    const auto hidden = [](QAction *a) {
        a->setVisible(false);
        return a;
    };
    const auto payslipMenu = [this](QMenu *menu, int which, const char *const names[3]) {
        if (addPayslipMenu) {
            addPayslipMenu(*menu, which, *this);
            return;
        }
        QMenu *payslip = submenu(menu,
                                 which == 2   ? "Payslip2"
                                 : which == 1 ? "Payslip1"
                                              : "Payslip3",
                                 "Payslip");
        const char *const captions[3] = {"One payslip per page", "Two payslips per page",
                                         "Dot Matrix Payslip"};
        for (int i = 0; i < 3; ++i)
            entry(payslip, names[i], captions[i])->setEnabled(false);
    };

    MENU1 = named(MainMenu1->addMenu(QStringLiteral("MENU")), QStringLiteral("MENU1"));
    MENU1->menuAction()->setObjectName(QStringLiteral("MENU1"));
    MENU1->setToolTipsVisible(true);

    // Clock data processing: the two clock forms, the weekly hours, the imports.
    MENU1->addMenu(Klokdata1);
    Klokdata1->menuAction()->setObjectName(QStringLiteral("Klokdata1"));
    Klokdata1->setToolTipsVisible(true);
    QAction *weeks = VEQ62001->menuAction();
    // The weekly hours are already in the menu. They are taken out and added again so that they
    // come after the 3800P item instead of before it; removing an action from a menu does not
    // delete it.
    Klokdata1->removeAction(weeks);
    hooked(Klokdata1, "N3800PBiometricClock1", "3800P Biometric Clock", show3800P);
    Klokdata1->addAction(weeks);
    disabled(Klokdata1, "Werkstye1", "Werkstye");
    QMenu *imports = submenu(Klokdata1, "Import1", "Import");
    hooked(imports, "ekslerFormat1", "Format of Imports", importFormats);
    hooked(imports, "eksler1", "Import Earnings", importEarnings);
    hooked(imports, "ImportDeductions1", "Import Deductions", importDeductions);
    hooked(imports, "SpecialImport1", "Special Import", specialImport);
    hooked(Klokdata1, "N3800QBiometrieseKlok1", "3800Q Biometriese Klok", show3800Q);

    QMenu *manual = submenu(MENU1, "Ureoftyeinvoer1", "Ure of Tye invoer van handstelsels");
    // Goes through this form's own method instead of straight to the hook, because the tables must
    // be opened again afterwards. own knows nothing of the hook, so the enabling is added by hand.
    own(manual, "Bywoningsregister1", "Bywoningsregister uitdrukke vir invul", [this] {
        Bywoningsregister1Click();
    })->setEnabled(bool(showAttendanceRegisters));
    hooked(manual, "Opsie11", "Opsie1 : Invoer van bywoningsure en verlof", showHoursForm,
           "Invoere net nodig vir die wat ander ure as die normale ure gewerk het");
    hooked(manual, "Opsie21", "Opsie2 : Invoer bywoningstye en verlof", showRegisterForm,
           "Invoere net nodig vir die wat ander tye as die normale tye gewerk het");
    own(
        manual, "Opsie31", "Opsie3 : Biometriese Wendro klok", [this] { ClockingClick(); },
        "Vir daaglikse bywoning of vir ontvangerkenning van kontant");

    // The wage procedures, in Afrikaans and in English: the same commands in the same order.
    const bool closing = bool(closePeriod);
    Basieseloonprosedures1 = submenu(MENU1, "Basieseloonprosedures1", "Basiese loon prosedures");
    QMenu *af = Basieseloonprosedures1;
    // The Afrikaans and the English menu are built separately and nothing ties them together, so a
    // change to a command here has to be repeated in the other. The object names differ, which
    // lets a look-up by name tell the twins apart.
    own(af, "Buitekoeverttransaksies1", "Buite koevert transaksies",
        [this] { BuitekoeverttransaksiesClick(); });
    QMenu *pieceWork = submenu(af, "KorvelBoerPieceWorkImport1", "KorvelBoer PieceWork Import");
    hooked(pieceWork, "ImportFromFile1", "Import From File", importFromFile);
    hooked(pieceWork, "ImportFromCloud1", "Import From Cloud", importFromCloud);
    QAction *speed =
        own(af, "Spoedinskrywings1", "Spoed inskrywings = doen lone en verlof", [this] { SpeedEntry(1); });
    // Only this item carries F4. If its English twin had the key too, Qt would find the shortcut
    // ambiguous and run neither of them. The window context lets the key work without the menu
    // being open.
    speed->setShortcut(QKeySequence(Qt::Key_F4));
    speed->setShortcutContext(Qt::WindowShortcut);
    speed->setEnabled(bool(showSpeedEntry));
    own(af, "Belastingaanpassing1", "Belasting aanpassing", [this] {
        Belastingaanpassing1Click();
    })->setEnabled(bool(showTaxAdjustment));
    Verwerk1->setText(QStringLiteral("Verwerk en druk opsommings"));
    // Verwerk1 is an existing action that gets a new caption and is shared with this menu. The
    // English entry is an item of its own that calls Verwerk1Click.
    af->addAction(Verwerk1);
    static const char *const afPayslips[3] = {"Onepayslipperpage2", "wopayslipsperpage2",
                                              "DotMatrixPayslip1"};
    payslipMenu(af, 0, afPayslips);
    CreatePDFPaysheets2 = hooked(af, "CreatePDFPaysheets2", "Create PDF Paysheets", CreatePDFPaysheets2Click);
    EMailPaysheets1 = hooked(af, "EMailPaysheets1", "E-Mail Paysheets", EMailPaysheets1Click);
    hidden(hooked(af, "Drukloonkoevertebetaalstate1", "Druk loonkoeverte / betaalstate", printPayEnvelopes));
    disabled(af, "BiometrieseKontantOntvangserkenning1", "Biometriese Kontant Ontvangserkenning");
    own(
        af, "Bankoorplasings", "Elektroniese bank oorplasing", [this] { BankoorplasingsClick(); },
        "Bankoorplasings");
    hooked(af, "DoenArbeidtoedeling1", "Doen Arbeidtoedeling", showLabourAllocation);
    own(af, "Berekenstatistieke1", "Bereken statistieke", [this] { Berekenstatistieke1Click(); });
    own(
        af, "OnthouomterugsteunvoorPos1", "Onthou om te rugsteun net voor Pos",
        [this] { OnthouomterugsteunvoorPos1Click(); }, "Moet uit die betaallegger gaan om te kan rugsteun")
        ->setEnabled(bool(remindBackup));
    // closing was read once above, so this item and "Update current period" are enabled or greyed
    // together.
    own(af, "Possluitperiodeaf1", "Pos = sluit periode af", [this] {
        Possluitperiodeaf1Click();
    })->setEnabled(closing);

    Basicwageprocedures1 = submenu(MENU1, "Basicwageprocedures1", "Basic wage procedures");
    QMenu *en = Basicwageprocedures1;
    own(en, "Transactionsoutsideenvelope1", "Transactions outside envelope",
        [this] { BuitekoeverttransaksiesClick(); });
    own(en, "SpeedentriesandLeave1", "Speed entries and Leave", [this] {
        SpeedEntry(1);
    })->setEnabled(bool(showSpeedEntry));
    own(en, "Taxadjustments1", "Tax adjustments", [this] {
        Belastingaanpassing1Click();
    })->setEnabled(bool(showTaxAdjustment));
    own(en, "Processandprintsummary1", "Process and print summary", [this] { Verwerk1Click(); });
    static const char *const enPayslips[3] = {"Onepayslipperpage3", "wopayslipsperpage3",
                                              "DotMatrixPayslip2"};
    payslipMenu(en, 1, enPayslips);
    CreatePDFPaysheets3 = hooked(en, "CreatePDFPaysheets3", "Create PDF Paysheets", CreatePDFPaysheets3Click);
    EMailPaysheets2 = hooked(en, "EMailPaysheets2", "E-Mail Paysheets", EMailPaysheets2Click);
    hidden(hooked(en, "Printpayenvelopes1", "Print pay envelopes", printPayEnvelopes));
    own(en, "Electronicbanktransfers1", "Electronic bank transfers", [this] { BankoorplasingsClick(); });
    hooked(en, "Costing1", "Costing", showLabourAllocation);
    own(en, "Statistics1", "Statistics", [this] { Berekenstatistieke1Click(); });
    own(en, "BackuptoFLASHDRIVE1", "Backup to FLASH DRIVE", [this] {
        OnthouomterugsteunvoorPos1Click();
    })->setEnabled(bool(remindBackup));
    own(en, "Updatecurrentperiod1", "Update current period", [this] {
        Possluitperiodeaf1Click();
    })->setEnabled(closing);

    own(MENU1, "Verlof1", "Verlof", [this] { Verlof1Click(); })->setEnabled(bool(showFormVerlof));

    // The special formulas, in the design's order.
    const QList<QAction *> tools = Spesialeformules1->actions();
    for (QAction *a : tools)
        Spesialeformules1->removeAction(a);
    MENU1->addMenu(Spesialeformules1);
    Spesialeformules1->menuAction()->setObjectName(QStringLiteral("Spesialeformules1"));
    Spesialeformules1->addActions(
        {Tariefaanpassing1, Posaangepastetariewenapersoneeler1, Berekenoortydtariewe1});
    hooked(Spesialeformules1, "HerdrukvanA5Teksstate1", "Herdruk van A5 Teksstate", reprintA5Statements);
    hooked(Spesialeformules1, "Jaarliksebonus1", "Jaarlikse bonus", showAnnualBonus);
    Spesialeformules1->addActions(
        {Skakelureomnadae1, Vorigegewerkteureoordranabetaallegger1, Telurebybestaandeure1});
    own(Spesialeformules1, "Konsolideerskuldrekeninge1", "Konsolideer skuldrekeninge", [this] {
        Konsolideerskuldrekeninge1Click();
    })->setEnabled(bool(showTabbedSkuldDlg));
    Spesialeformules1->addAction(Hoursdotminutesconverttodecimalhoursforaccount11);
    hooked(Spesialeformules1, "Posbelastingverskilleallenliknadietransaksieler1",
           "Pos belasting verskille alleenlik na die transaksie l\u00EAer", postTaxDifferences);

    own(
        MENU1, "Ontslag1", "&Ontslag - staan eers op die betrokke koevert", [this] { Ontslag1Click(); },
        "Staan eers op die persoon se betaal koevert")
        ->setEnabled(bool(showFormOntslag));

    QMenu *reports = submenu(MENU1, "Verslaeslegsvirhuidigeperiode1", "Verslae slegs vir huidige periode");
    hooked(reports, "Opsieskieseersenvoltooi1", "Opsies - kies eers en voltooi", reportOptionsFirst,
           "Doen voor elke verslag hieronder");
    hooked(reports, "Sigbladverdienstes1", "Sigblad verdienstes", earningsSheet);
    hooked(reports, "Sigbladaftrekkings1", "Sigblad aftrekkings", deductionsSheet);
    hooked(reports, "Hoeveelhede151", "Hoeveelhede 1-5", quantities1To5);
    hooked(reports, "Hoeveelhede6101", "Hoeveelhede 6 -10", quantities6To10);
    hooked(reports, "SkuldBalanse1", "Skuld Balanse", debtBalances);
    hooked(reports, "Werkloosheidversekering1", "Rekening nommer 12 - WVF", uifReport);
    hooked(reports, "Rekeningnommer131", "Rekening nommer 13", account13Report);
    hooked(reports, "BydraersverslaeRek13tot201", "Bydraers verslae Rek13 tot 20", contributionReports);
    // The last call overrules hooked: this report stays greyed even when its hook is set.
    hooked(reports, "Vaardigheidsheffing1", "Vaardigheidsheffing", skillsLevyReport)->setEnabled(false);
    hooked(reports, "VoerloneuitnaExcel1", "Export Wages to Excel", exportWages);
    hooked(reports, "VoerETIlysuitnaExcel1", "Export ETI list to Excel", exportEtiList);

    QMenu *setup = submenu(MENU1, "Opstelling1", "Opstelling");
    disabled(setup, "Belastingkodes1", "Belasting kodes");
    own(setup, "BesigtigPersoneeller1", "Besigtig Personeell\u00EAer", [this] {
        BesigtigPersoneeller1Click();
    })->setEnabled(bool(showFormIndiens));

    // Navigasie1 is made by buildLineEntry, which must have run by now.
    MENU1->addMenu(Navigasie1);
    Navigasie1->menuAction()->setObjectName(QStringLiteral("Navigasie1"));

    QMenu *history = submenu(MENU1, "PaymentHistory1", "Payment History");
    hooked(history, "PaysheetHistoryReport1", "Paysheet History Report", showPaysheetHistory);
    hooked(history, "RebuildHistoryfromPaysheets1", "Rebuild History from Paysheets", rebuildHistory);
    entry(MENU1, "ExportPastelfile1", "Export Pastel file");
    hooked(MENU1, "KorvelBoer1", "Korvel Boer", korvelBoerExport);
    hidden(hooked(MENU1, "KorvelBoerLabourCosting1", "Korvel Boer Labour Costing", korvelBoerLabourCosting));

    // The top-level commands.
    SETUP1 = MainMenu1->addAction(QStringLiteral("SETUP"));
    SETUP1->setObjectName(QStringLiteral("SETUP1"));
    connect(SETUP1, &QAction::triggered, this, [this] { SETUP1Click(); });
    SpoedSpeed1 = MainMenu1->addAction(QStringLiteral("SPOED/SPEED"));
    SpoedSpeed1->setObjectName(QStringLiteral("SpoedSpeed1"));
    // The same condition as the two menu items for speed entry, so the three are enabled or greyed
    // alike.
    SpoedSpeed1->setEnabled(bool(showSpeedEntry));
    connect(SpoedSpeed1, &QAction::triggered, this, [this] { SpeedEntry(1); });
    Verwerk2 = MainMenu1->addAction(QStringLiteral("VERWERK/PROCESS"));
    Verwerk2->setObjectName(QStringLiteral("Verwerk2"));
    connect(Verwerk2, &QAction::triggered, this, [this] { Verwerk1Click(); });
    // VorigePeriode and VolgendePeriode are existing actions placed directly on the bar, so they
    // keep the handlers and the state they already have.
    MainMenu1->addAction(VorigePeriode);
    MainMenu1->addAction(VolgendePeriode);
    Report1 = named(MainMenu1->addMenu(QStringLiteral("Report")), QStringLiteral("Report1"));
    Report1->menuAction()->setObjectName(QStringLiteral("Report1"));
    static const char *const reportPayslips[3] = {"Onepayslipperpage1", "wopayslipsperpage1",
                                                  "DotMatrixPayslpi1"};
    payslipMenu(Report1, 2, reportPayslips);
    EMailPayslips1 = hooked(Report1, "EMailPayslips1", "E-Mail Paysheets", EMailPayslips1Click);
    CreatePDFPaysheets1 =
        hooked(Report1, "CreatePDFPaysheets1", "Create PDF Paysheets", CreatePDFPaysheets1Click);
    EXIT1 = MainMenu1->addAction(QStringLiteral("EXIT"));
    EXIT1->setObjectName(QStringLiteral("EXIT1"));
    connect(EXIT1, &QAction::triggered, this, [this] { BitBtn1Click(); });

    // The menu bar takes the top rows: the areas below move down, and the lower areas give up as
    // much of their height, so the screen keeps its size.
    const int h = MainMenu1->sizeHint().height();
    MainMenu1->setGeometry(0, 0, width(), h);
    for (QWidget *w : std::initializer_list<QWidget *>{Panel17, Panel28, BetaalPanel, Panel4, Panel1,
                                                       PageControl7, Panel24})
        w->move(w->x(), w->y() + h);
    for (QWidget *w : std::initializer_list<QWidget *>{Panel1, PageControl1, PageControl4, PageControl10,
                                                       PageControl7, Panel24})
        w->resize(w->width(), w->height() - h);
}

// Runs an item by its object name, as if it were clicked. An unknown name or a disabled item gives
// false and runs nothing. True only says that the item was triggered, not that its command
// succeeded, and the call comes back after the handler has finished, any modal dialog included.
bool TFormbstaat::runMenuItem(const QString &name)
{
    QAction *a = findChild<QAction *>(name);
    if (!a || !a->isEnabled())
        return false;
    a->trigger();
    return true;
}

void TFormbstaat::buildHiddenCarriers()
{
    // Buttons no command shows: they carry handlers that run from elsewhere.
    BitBtn2 = button(TabSheet3, QStringLiteral("BitBtn2"), QStringLiteral("Word gebruik moenie uithaal"),
                     {700, 460, 200, 26});
    // A hidden button still answers click() from code, which is what makes it usable as a carrier.
    BitBtn2->hide();
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    Button6 =
        button(TabSheet3, QStringLiteral("Button6"), QStringLiteral("Herbou skuld2.db"), {700, 430, 200, 26});
    Button6->hide();
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });

    // "Old payslips": the payslip of the period browsed.
    BitBtn23->setToolTip(QStringLiteral("Print a payslip of a previous  period"));
    // The hook is looked at when the button is clicked, so unlike the menu items this button stays
    // enabled without one and then does nothing.
    connect(BitBtn23, &QPushButton::clicked, this, [this] {
        if (previousPayslip)
            handleErrors([this] { previousPayslip(*this); });
    });

    // The button must already exist under this name, since the pointer is used straight away.
    EnterLeaveButton = findChild<QPushButton *>(QStringLiteral("EnterLeaveButton"));
    EnterLeaveButton->setEnabled(bool(showSpeedEntry));
    // Page 2 here, while the menu commands and F4 start the same screen at page 1.
    connect(EnterLeaveButton, &QPushButton::clicked, this, [this] { SpeedEntry(2); });
}

// Runs the same hook as the report item "Opsies - kies eers en voltooi", for callers that go
// through the button.
void TFormbstaat::BitBtn2Click()
{
    if (reportOptionsFirst)
        handleErrors([this] { reportOptionsFirst(*this); });
}

void TFormbstaat::SpeedEntry(int startPage)
{
    // The hook receives only the form, so the start page travels in the shared state and has to be
    // set before the call.
    data::shellState.SpeedEntryStartPage = startPage;
    if (showSpeedEntry)
        handleErrors([this] { showSpeedEntry(*this); });
}

// Asks for the range, warns about the date, then hides this screen while the tax adjustment runs
// and shows it again afterwards. The two scope guards do the cleaning up, whichever way the block
// is left.
void TFormbstaat::Belastingaanpassing1Click()
{
    handleErrors([this] {
        // Closes the options on the early return and on an exception too. As the first guard made
        // it is the last to run, so the screen is back before the options close.
        const auto closeOptions = qScopeGuard([this] { CDS_BSOpsies.close(); });
        // Options that were not stored end the command here, before the screen is hidden. Without
        // a showRangeOptions hook the question is skipped and the run goes on.
        if (showRangeOptions && showRangeOptions(*this) == data::PayslipOptionsNotStored)
            return;
        CDS_StelselInfo.close();
        // As the processing wizard: the date warned of as the run starts, not when the screen
        // comes back.
        warnOutsidePayPeriod(now());
        // Hidden without ending this screen's own modal loop, which a dialog's hide() would.
        QWidget::setVisible(false);
        // Brings the screen back even when the adjustment throws. backFromRun_ is true just while
        // show() runs and then returns to its former value, which marks this show() as a return
        // and not a first opening.
        const auto showAgain = qScopeGuard([this] {
            const QScopedValueRollback<bool> back(backFromRun_, true);
            show();
        });
        if (showTaxAdjustment)
            showTaxAdjustment(*this);
    });
}

void TFormbstaat::Bywoningsregister1Click()
{
    TFormdata &dm = *Formdata;
    handleErrors([this] {
        if (showAttendanceRegisters)
            showAttendanceRegisters(*this);
    });
    // The registers close these tables when they close.
    for (platform::db::Table *t : {&dm.Tablemagt, &dm.Table6, &dm.Table16, &dm.Table4})
        handleErrors([t] {
            // Opens only what is closed. Each table has its own handleErrors, so trouble with one
            // does not keep the next from being tried.
            if (!t->active())
                t->open();
        });
}

// Opens the employee master and afterwards copies Posbenaming and Geslag of the master record in
// Table12 to the pay sheet in Table16, so that the sheet follows what was changed in the dialog.
void TFormbstaat::BesigtigPersoneeller1Click()
{
    TFormdata &dm = *Formdata;
    handleErrors([&] {
        data::paySheetState.PaySheetOpen = true;
        // DEPT and POSNAAM for the master's look-ups; closed again only when opened here.
        QList<platform::db::Table *> opened;
        for (platform::db::Table *t : {&dm.Table9, &dm.Table10})
            if (!t->active()) {
                // Listed only after open() has succeeded, so the guard below closes exactly the
                // tables opened here and leaves those that were open before.
                t->open();
                opened << t;
            }
        const auto close = qScopeGuard([&opened] {
            for (platform::db::Table *t : opened)
                t->close();
        });
        openEmployeeDialog(showFormIndiens);
        linkMaster();
        // Without a record on both sides there is nothing to copy. Leaving before edit() keeps an
        // empty sheet from being put into editing, and the guard still closes the look-up tables.
        if (dm.Table16.isEmpty() || dm.Table12.isEmpty())
            return;
        // An edit that is already open is carried on, and the post below stores it together with
        // the two copied fields.
        if (!dm.Table16.isEditing())
            dm.Table16.edit();
        dm.Table16.fieldByName(QStringLiteral("Posnaam"))
            .assign(dm.Table12.fieldByName(QStringLiteral("Posbenaming")));
        dm.Table16.fieldByName(QStringLiteral("Geslag"))
            .assign(dm.Table12.fieldByName(QStringLiteral("Geslag")));
        dm.Table16.post();
    });
}

void TFormbstaat::Verlof1Click()
{
    // Emptied before the dialog opens, so that a number from an earlier use is not carried into
    // it.
    LeaveFileNommer.clear();
    handleErrors([this] { openEmployeeDialog(showFormVerlof); });
}

void TFormbstaat::Ontslag1Click()
{
    handleErrors([this] { openEmployeeDialog(showFormOntslag); });
}

// The dialog is the one AccountButtonClick opens, but 0 lies outside the balance numbers 1 to 10
// that it passes, so no deduction line is singled out.
void TFormbstaat::Konsolideerskuldrekeninge1Click()
{
    // Whatever the last opener left, the dialog opens as the main window opens it.
    data::shellState.CallerCode = 0;
    handleErrors([this] { openEmployeeDialog(showTabbedSkuldDlg); });
}

void TFormbstaat::SETUP1Click()
{
    // Showing alone is not enough where panels overlap; raise() puts this one in front. TabSheet7
    // comes from buildPeriodsPage, and if it was not yet the current page, selecting it also runs
    // PageControl4Change.
    Panel1->show();
    Panel1->raise();
    PageControl1->setCurrentWidget(TabSheet13);
    PageControl4->setCurrentWidget(TabSheet7);
}

void TFormbstaat::BuitekoeverttransaksiesClick()
{
    handleErrors([this] { platform::ui::runModal<TBuiteBondelForm>(this); });
}
