// The function panel of the pay-sheet screen, hidden until a command shows it: its ten tabs, the
// evaluation lists, the setup pages with the screen's settings and "Leave Setup", the settings of
// the bank-transfer tab and the settings that no page shows.

#include "paysheet/forms/Bstate.h"
#include "paysheet/forms/BstateWidgets.h"

#include "platform/ui/DbNavigator.h"

#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>

#include <stdexcept>

using namespace paysheet::widgets;
using platform::ui::NavButton;

namespace {

// Builds a panel over the pay-sheet screen whose tabs hold evaluation, bank, setup and other
// pages. The pages are created first, empty, and separate builders then fill them, so a builder
// must not run before its page exists. Parts supplied by other subsystems arrive through hooks:
// the bank tab has a small substitute when its hook is unset, while the payslip page then stays
// empty. The panel starts hidden, and a command shows it, selects its tab and raises it. The line
// edits shown nowhere belong to the form itself instead of a page.
QWidget *page(QTabWidget *tabs, const QString &name, const QString &caption)
{
    auto *sheet = named(new QWidget, name);
    tabs->addTab(sheet, caption);
    return sheet;
}

} // namespace

void TFormbstaat::buildFunctionPanel()
{
    // Parented to the form and placed from y = 68 down, leaving the strip above it uncovered.
    Panel1 = panel(this, QStringLiteral("Panel1"), {0, 68, 1025, 580});
    label(Panel1, QStringLiteral("CloseNoteLabel"),
          QStringLiteral("Click here to close and continue with the payroll  ------------->"),
          {520, 6, 404, 18}, Qt::AlignRight | Qt::AlignVCenter);
    Button5 = button(Panel1, QStringLiteral("Button5"), QStringLiteral("Close"), {931, 3, 86, 24});
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });

    PageControl1 = named(new QTabWidget(Panel1), QStringLiteral("PageControl1"));
    PageControl1->setGeometry(4, 30, 1017, 546);
    // Ten tabs in one row: their captions a pixel smaller than the screen's text.
    QFont tabFont = PageControl1->tabBar()->font();
    tabFont.setPixelSize(11);
    PageControl1->tabBar()->setFont(tabFont);
    TabSheet39 = page(PageControl1, QStringLiteral("TabSheet39"), QStringLiteral("Funksies"));
    TabSheet22 = page(PageControl1, QStringLiteral("TabSheet22"), QStringLiteral("Evaluering"));
    TabSheet23 = page(PageControl1, QStringLiteral("TabSheet23"), QStringLiteral("Admin"));
    TabSheet11 = page(PageControl1, QStringLiteral("TabSheet11"), QStringLiteral("Werknemer"));
    TabSheet12 = page(PageControl1, QStringLiteral("TabSheet12"), QStringLiteral("Oorplasings"));
    TabSheet3 = page(PageControl1, QStringLiteral("TabSheet3"), QStringLiteral("Rekening uitdrukke"));
    TabSheet10 = page(PageControl1, QStringLiteral("TabSheet10"), QStringLiteral("Statistiek"));
    TabSheet13 = page(PageControl1, QStringLiteral("TabSheet13"), QStringLiteral("Opstelling"));
    TabSheet2 = page(PageControl1, QStringLiteral("TabSheet2"), QStringLiteral("YouTube Tutorials"));
    TabSheet44 = page(PageControl1, QStringLiteral("TabSheet44"),
                      QStringLiteral("Two or more updates to the same period"));
    // Connected after the tabs are added: the first addTab() changes the current tab, which would
    // otherwise run PageControl1Change() before the pages have any content.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });

    // Each builder puts its controls on a page made above, so these calls must stay below the
    // page() lines. An exception from the bank tab passes through here and ends the building of
    // the form.
    buildEvaluationTab();
    buildBankTransfersTab();
    buildAccountsTab();
    buildSamePeriodTab();
    buildSetupPages();
    Panel1->hide();
}

// Lays out eleven score lists in a grid of four columns and keeps them in EvaluationLists by
// position, so the order of the scores table decides which score each list stands for.
void TFormbstaat::buildEvaluationTab()
{
    DBNavigator6 = named(new platform::ui::DbNavigator(TabSheet22), QStringLiteral("DBNavigator6"));
    DBNavigator6->setDataSource(DataSource16);
    DBNavigator6->setVisibleButtons({NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last});
    DBNavigator6->setGeometry(8, 8, 104, 24);
    // All four moves run the same handler, which is therefore not told which button was pressed.
    for (NavButton b : {NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last})
        connect(DBNavigator6->button(b), &QToolButton::clicked, this, [this] { DBNavigator6Click(); });
    label(TabSheet22, QStringLiteral("Label146"), QStringLiteral("Gradering - maks = 5"), {130, 10, 200, 18});

    // In the order of the employee's scores the lists show (Bekwaamheid, Gedrag, Houding ...).
    struct Score
    {
        // The object name of the label; its caption is in text.
        const char *label;
        const char *text;
    };
    static constexpr Score scores[11] = {
        {"Label135", "Bekwaamheid"},     {"Label136", "Gedrag"},           {"Label141", "Houding"},
        {"Label142", "Lojaliteit"},      {"Label143", "Fisieke toestand"}, {"Label144", "Geestes toestand"},
        {"Label137", "Kwaliteit werk"},  {"Label138", "Werktempo"},        {"Label139", "Netheid"},
        {"Label140", "Teenwoordigheid"}, {"Label145", "Betroubaarheid"},
    };
    // Row 0 means not yet evaluated and rows 1 to 5 run from "Swak" to "Goed", so the row number
    // fits the maximum of 5 named in Label146. Inserting or reordering entries would shift what a
    // row stands for.
    const QStringList items{QStringLiteral("Nog nie ge-evalueer"), QStringLiteral("Swak"),
                            QStringLiteral("Ondergemiddeld"),      QStringLiteral("Gemiddeld"),
                            QStringLiteral("Bogemiddeld"),         QStringLiteral("Goed")};
    for (int i = 0; i < 11; ++i) {
        // Column and row come from the index: i = 5 gives x = 8 + 1 * 250 = 258 and y = 42 + 1 *
        // 150 = 192. The last list, i = 10, lands at 508, 342, which leaves the fourth cell of
        // that row, at x = 758, for the average below.
        const int x = 8 + (i % 4) * 250;
        const int y = 42 + (i / 4) * 150;
        label(TabSheet22, QString::fromUtf8(scores[i].label), QString::fromUtf8(scores[i].text),
              {x, y, 230, 18});
        // Object names count from 1 and the array from 0: ListBox1 is EvaluationLists[0].
        auto *list = named(new QListWidget(TabSheet22), QStringLiteral("ListBox%1").arg(i + 1));
        list->addItems(items);
        list->setGeometry(x, y + 20, 230, 118);
        EvaluationLists[size_t(i)] = list;
    }
    // Called only once the loop has filled EvaluationLists.
    lockEvaluation(true);
    label(TabSheet22, QStringLiteral("EvalTotalLabel"), QStringLiteral("Gemiddeld - totaal uit 5"),
          {758, 344, 180, 18});
    dbEdit(TabSheet22, QStringLiteral("DBEditEvalpunt"), DataSource12, QStringLiteral("evalpunt"),
           {758, 364, 80, 22}, true);
}

// Whichever way the tab is built, LeerEdit, Edit11 and Edit55 point to existing line edits when
// this returns.
void TFormbstaat::buildBankTransfersTab()
{
    if (buildBankTransfers) {
        buildBankTransfers(TabSheet12, DataSource16, DataSource12);
        LeerEdit = TabSheet12->findChild<QLineEdit *>(QStringLiteral("LeerEdit"));
        Edit11 = TabSheet12->findChild<QLineEdit *>(QStringLiteral("Edit11"));
        Edit55 = TabSheet12->findChild<QLineEdit *>(QStringLiteral("Edit55"));
        // The hook must create these three as QLineEdits under exactly these names, at any depth
        // below the tab. A missing one stops the building here instead of leaving a null pointer
        // for later use.
        if (!LeerEdit || !Edit11 || !Edit55)
            throw std::logic_error("the bank tab lacks one of LeerEdit, Edit11 and Edit55");
        return;
    }
    // The Cashfocus and FNB settings alone.
    label(TabSheet12, QStringLiteral("Label114"), QStringLiteral("Leernaam"), {12, 14, 220, 18});
    LeerEdit = lineEdit(TabSheet12, QStringLiteral("LeerEdit"), {236, 12, 260, 22});
    label(TabSheet12, QStringLiteral("Label113"), QStringLiteral("Beskrywing op bankstaat"),
          {12, 46, 220, 18});
    Edit11 = lineEdit(TabSheet12, QStringLiteral("Edit11"), {236, 44, 260, 22});
    label(TabSheet12, QStringLiteral("ClientCodeLabel"), QStringLiteral("FNB Client code"),
          {12, 78, 220, 18});
    Edit55 = lineEdit(TabSheet12, QStringLiteral("Edit55"), {236, 76, 120, 22});
}

// Selecting the tab also runs PageControl1Change() if another tab was current. raise() puts the
// panel above the form's other controls.
void TFormbstaat::BankoorplasingsClick()
{
    Panel1->show();
    PageControl1->setCurrentWidget(TabSheet12);
    Panel1->raise();
}

void TFormbstaat::buildSetupPages()
{
    PageControl4 = named(new QTabWidget(TabSheet13), QStringLiteral("PageControl4"));
    PageControl4->setGeometry(4, 4, 1003, 508);

    TabSheet6 = page(PageControl4, QStringLiteral("TabSheet6"), QStringLiteral("Tariewe"));
    label(TabSheet6, QStringLiteral("Label34"), QStringLiteral("Deeltal"), {12, 14, 160, 18});
    Edit12 = lineEdit(TabSheet6, QStringLiteral("Edit12"), {176, 12, 80, 22});
    CheckBox11 = checkBox(TabSheet6, QStringLiteral("CheckBox11"), QStringLiteral("Klokkaart word gebruik"),
                          {12, 48, 320, 22});

    LeaveSetupSheet = page(PageControl4, QStringLiteral("LeaveSetupSheet"), QStringLiteral("Leave Setup"));
    // LeaveBoxes[0] is the main choice, CheckBox32; entries 1 to 4 are the hour kinds on
    // LeaveHoursPanel.
    LeaveBoxes[0] =
        checkBox(LeaveSetupSheet, QStringLiteral("CheckBox32"),
                 QStringLiteral("Do not use the ETI Hrs Column. Leave hours are different from ETI Hrs."),
                 {12, 12, 560, 22});
    LeaveHoursPanel = panel(LeaveSetupSheet, QStringLiteral("LeaveHoursPanel"), {32, 40, 260, 112});
    const char *const hours[4] = {"Normal Hrs", "OT1 Hrs", "OT2 Hrs", "PieceWork Hrs"};
    for (int i = 0; i < 4; ++i)
        LeaveBoxes[size_t(i + 1)] = checkBox(LeaveHoursPanel, QStringLiteral("CheckBox%1").arg(33 + i),
                                             QString::fromUtf8(hours[i]), {10, 6 + i * 26, 240, 22});
    // Normal hours are the starting choice. clicked comes from a click and not from setChecked(),
    // so this does not run LeaveSetupClick().
    LeaveBoxes[1]->setChecked(true);
    for (QCheckBox *box : LeaveBoxes)
        connect(box, &QCheckBox::clicked, this, [this, box] { LeaveSetupClick(box); });
    LeaveHoursPanel->hide();
    // The tax-incentive tab's hidden "Read date ", run at every showing.
    Button1 =
        button(LeaveSetupSheet, QStringLiteral("Button1"), QStringLiteral("Read date "), {12, 170, 100, 24});
    Button1->hide();
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    // The balances the report payslips print, filled by the payslips.
    TabSheet50 = page(PageControl4, QStringLiteral("TabSheet50"), QStringLiteral("Payslip Printing"));
    // Without the hook the page is still added, but has no controls.
    if (fillPayslipPrinting)
        fillPayslipPrinting(*TabSheet50, CDS_PayslipBalance);

    buildPeriodsPage();
}

void TFormbstaat::buildHiddenSettings()
{
    // The names of the protective clothing and the tools, kept for their lists but shown nowhere.
    for (int i = 0; i < 10; ++i) {
        // The names run on without a gap: Edit24 to Edit33 for clothing, Edit34 to Edit43 for
        // tools. Changing the count of 10 would make the two ranges overlap or leave a gap.
        ClothingEdits[size_t(i)] = named(new QLineEdit(this), QStringLiteral("Edit%1").arg(24 + i));
        // Hidden explicitly, because a child that is not would appear together with the form.
        ClothingEdits[size_t(i)]->hide();
        ToolEdits[size_t(i)] = named(new QLineEdit(this), QStringLiteral("Edit%1").arg(34 + i));
        ToolEdits[size_t(i)]->hide();
    }
}
