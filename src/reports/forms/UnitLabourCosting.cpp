/*
 * Runs the labour costing window, from building its pages to restoring the pay sheet when it
 * closes. The constructor loads the saved settings before it connects the ticks; the first show
 * then switches costing on in the shared data::paySheetState and refreshes Table16. Each later
 * tick copies all ticks into that state and refreshes again, which is how a choice reaches the
 * amounts in the grid. Closing saves the settings, switches costing off and refreshes once more.
 * Formdata must exist before the window is created and until it is destroyed.
 */
#include "reports/forms/UnitLabourCosting.h"

#include "reports/forms/Placed.h"
#include "reports/logic/FarmDatabase.h"
#include "reports/logic/LabourCostingSettings.h"

#include "data/logic/PaySheetState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/Paths.h"
#include "platform/db/DataSource.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

#include <memory>

TFormLabourCosting *FormLabourCosting = nullptr;

using namespace reports::forms;
using platform::db::DataSource;
using platform::db::FieldType;
using platform::ui::NavButton;

namespace {

QString text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

// The buttons show only an icon, so the hint is what tells the user which list is imported. The
// parent widget owns the button.
QToolButton *importButton(QWidget *parent, const char *name, const char *hint, QStyle::StandardPixmap icon,
                          const QRect &at)
{
    auto *b = named(new QToolButton(parent), name);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(text(hint));
    b->setGeometry(at);
    return b;
}

} // namespace

TFormLabourCosting::TFormLabourCosting(QWidget *parent) : QDialog(parent)
{
    setObjectName(text("FormLabourCosting"));
    platform::ui::setCaption(*this, text("Labour Costing"));
    setFixedSize(999, 535);

    // The fields of both lists are declared before FormCreate() opens them further down.
    CDS_OrchAndProd.setObjectName(text("CDS_OrchAndProd"));
    CDS_OrchAndProd.addField(text("Code"), FieldType::Alpha, 20);
    CDS_OrchAndProd.addField(text("Description"), FieldType::Alpha, 50);
    CDS_FActivities.setObjectName(text("CDS_FActivities"));
    CDS_FActivities.addField(text("Activities"), FieldType::Alpha, 50);
    DS_OrchAndProd = new DataSource(&CDS_OrchAndProd, this);
    DS_FActivities = new DataSource(&CDS_FActivities, this);
    // This source sits on the data module's own Table16 and not on a copy, so moving through
    // DBGrid3 moves the record of that shared table.
    DataSource16 = new DataSource(&Formdata->Table16, this);

    PageControl1 = named(new QTabWidget(this), "PageControl1");
    PageControl1->setGeometry(0, 0, 999, 535);
    // The pages are created without a parent; addTab() below gives them to the tab widget, which
    // deletes them.
    TabSheet1 = named(new QWidget, "TabSheet1");
    TabSheet2 = named(new QWidget, "TabSheet2");
    TabSheet3 = named(new QWidget, "TabSheet3");
    TabSheet4 = named(new QWidget, "TabSheet4");
    PageControl1->addTab(TabSheet1, text("Farm Data"));
    PageControl1->addTab(TabSheet2, text("Orchards / Products"));
    PageControl1->addTab(TabSheet3, text("Farm Activities"));
    PageControl1->addTab(TabSheet4, text("Earnings Setup"));

    Label1 = label(TabSheet1, "Label1", text("Korvel Boer Data Directory :"), {16, 24, 260, 20});
    Edit1 = named(new QLineEdit(TabSheet1), "Edit1");
    Edit1->setGeometry(16, 48, 640, 26);
    Button1 = button(TabSheet1, "Button1", text("Select Dir"), {668, 47, 110, 28});

    // A named list, because the project needs the same buttons twice; its values live until the
    // end of the constructor, past both navigators that are built from it.
    const std::initializer_list<NavButton> listButtons = {
        NavButton::First, NavButton::Last, NavButton::Delete, NavButton::Post, NavButton::Cancel};
    DBNavigator1 = navigator(TabSheet2, "DBNavigator1", DS_OrchAndProd, listButtons, {8, 8, 170, 30});
    SpeedButton1 =
        importButton(TabSheet2, "SpeedButton1", "Import Orchards", QStyle::SP_DirOpenIcon, {190, 8, 30, 30});
    SpeedButton2 =
        importButton(TabSheet2, "SpeedButton2", "Import Products", QStyle::SP_FileIcon, {224, 8, 30, 30});
    DBGrid1 = grid(TabSheet2, "DBGrid1", DS_OrchAndProd,
                   {{.field = text("Code"), .width = 160}, {.field = text("Description"), .width = 340}},
                   {8, 46, 540, 440});

    DBNavigator2 = navigator(TabSheet3, "DBNavigator2", DS_FActivities, listButtons, {8, 8, 170, 30});
    SpeedButton3 = importButton(TabSheet3, "SpeedButton3", "Import Farm Activities", QStyle::SP_DirOpenIcon,
                                {190, 8, 30, 30});
    DBGrid2 = grid(TabSheet3, "DBGrid2", DS_FActivities, {{.field = text("Activities"), .width = 340}},
                   {8, 46, 400, 440});

    DBNavigator3 =
        navigator(TabSheet4, "DBNavigator3", DataSource16,
                  {NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last}, {8, 8, 140, 30});
    // A null amount stays blank, while a real zero shows with two decimals, so the two can be told
    // apart.
    const auto costing = [](const QVariant &value) {
        return value.isNull() ? QString() : platform::core::formatFixed(value.toDouble(), 2);
    };
    DBGrid3 = grid(
        TabSheet4, "DBGrid3", DataSource16,
        {{.field = text("Nommer"), .width = 80},
         {.field = text("Naam"), .width = 260},
         {.field = text("CostingAmount"), .title = text("Costing_Amount"), .width = 130, .display = costing}},
        {8, 46, 560, 440});
    DBGrid3->setReadOnly(true);
    GroupBox1 = named(new QGroupBox(text("Earning Accounts"), TabSheet4), "GroupBox1");
    GroupBox1->setGeometry(584, 46, 390, 440);
    // Box i gets the name CheckBox(i + 1) and sits 40 pixels below the one before: the first at
    // 28, the tenth at 28 + 9 * 40 = 388, still inside the group's 440. The captions stay empty
    // until FormShow() reads them from the pay sheet.
    for (size_t i = 0; i < CheckBoxes.size(); ++i) {
        auto *box = new QCheckBox(GroupBox1);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        box->setGeometry(16, 28 + int(i) * 40, 360, 24);
        CheckBoxes[i] = box;
    }

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    FormCreate();
    // The ticks read from the settings are no changes; from here each one recalculates.
    for (QCheckBox *box : CheckBoxes)
        connect(box, &QCheckBox::toggled, this, [this] { CheckBoxClick(); });
}

TFormLabourCosting::~TFormLabourCosting()
{
    // Covers a window destroyed without passing through done(). After a normal close, or if the
    // window was never shown, the call returns at once.
    FormClose();
}

void TFormLabourCosting::FormCreate()
{
    const reports::LabourCostingSettings settings =
        reports::readLabourCostingSettings(Formdata->payrollFolder());
    Edit1->setText(settings.farm);
    for (size_t i = 0; i < CheckBoxes.size(); ++i)
        CheckBoxes[i]->setChecked(settings.checked[i]);
    // The lists start empty and must be open before an import can append to them.
    CDS_OrchAndProd.open();
    CDS_FActivities.open();
    PageControl1->setCurrentIndex(0);
}

void TFormLabourCosting::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. They and any later show are passed over, so the window is centred and costing
    // switched on only once.
    if (event->spontaneous() || shown_)
        return;
    shown_ = true;
    platform::ui::centreOnScreen(*this);
    FormShow();
}

void TFormLabourCosting::FormShow()
{
    platform::db::Table &sheet = Formdata->Table16;
    // The tick captions are fields of the current pay sheet record, Beskr1 to Beskr10, so without
    // a record there is nothing to read and the ticks go without text.
    const bool onRecord = sheet.active() && !sheet.isEmpty();
    for (size_t i = 0; i < CheckBoxes.size(); ++i)
        CheckBoxes[i]->setText(onRecord ? sheet.fieldByName(QStringLiteral("Beskr%1").arg(i + 1)).asString()
                                        : QString());
    // The switch must be on before applyTicks(), whose refresh is meant to work out the sheet with
    // costing in force.
    data::paySheetState.LabourCosting = true;
    applyTicks();
}

void TFormLabourCosting::CheckBoxClick()
{
    if (data::paySheetState.LabourCosting)
        applyTicks();
}

void TFormLabourCosting::applyTicks()
{
    // Entry 0 of the mask belongs to CheckBox1, entry 9 to CheckBox10. The whole mask is rewritten
    // each time, so it cannot drift from the ticks.
    for (size_t i = 0; i < CheckBoxes.size(); ++i)
        data::paySheetState.LabourCostingLines[i] = CheckBoxes[i]->isChecked();
    platform::db::Table &sheet = Formdata->Table16;
    // The refresh makes the new mask show in the amounts. A closed table is left closed, and a
    // failure goes through handleErrors() instead of escaping into Qt's event handling.
    if (sheet.active())
        platform::ui::handleErrors([&sheet] { sheet.refresh(); });
}

void TFormLabourCosting::Button1Click()
{
    const std::optional<QString> folder =
        platform::ui::folderName(text("Select Dir"), platform::core::homeFolder());
    // No folder comes back when the user cancels, and the path already in the box is kept.
    if (folder)
        Edit1->setText(*folder);
}

void TFormLabourCosting::SpeedButton1Click()
{
    import(0);
}

void TFormLabourCosting::SpeedButton2Click()
{
    import(1);
}

void TFormLabourCosting::SpeedButton3Click()
{
    import(2);
}

// Reads one farm list into the window; which is an index into lists and must be 0, 1 or 2.
// Orchards and products share CDS_OrchAndProd. Rows are appended and nothing is cleared first, so
// importing orchards and then products leaves both in the grid.
void TFormLabourCosting::import(int which)
{
    const reports::FarmList lists[] = {reports::FarmList::Orchards, reports::FarmList::Products,
                                       reports::FarmList::Activities};
    const reports::FarmList list = lists[which];
    platform::db::MemDataset &target =
        list == reports::FarmList::Activities ? CDS_FActivities : CDS_OrchAndProd;
    // A row the user is still typing is posted first, since the import appends to the same
    // dataset. If that post fails, the import does not start.
    if (target.isEditing() && !platform::ui::handleErrors([&target] { target.post(); }))
        return;
    try {
        // The callback runs once for each row read and posts it straight away, so rows that
        // arrived before an error stay in the list.
        reports::readFarmList(Edit1->text(), list, [&](const reports::FarmRow &row) {
            target.append();
            if (list == reports::FarmList::Activities) {
                target.fieldByName(text("Activities")).setAsString(row.code);
            } else {
                target.fieldByName(text("Code")).setAsString(row.code);
                if (!row.description.isEmpty())
                    target.fieldByName(text("Description")).setAsString(row.description);
            }
            target.post();
        });
    } catch (const reports::FarmDatabaseError &e) {
        platform::ui::error(e.text());
    }
    target.first();
}

void TFormLabourCosting::done(int result)
{
    // accept(), reject() and the window's close button all end in done(), so the settings are
    // saved whichever way the user leaves.
    FormClose();
    QDialog::done(result);
}

void TFormLabourCosting::FormClose()
{
    // Lets the closing work run once, although both done() and the destructor call it, and skips
    // it for a window that never got as far as switching costing on.
    if (closed_ || !shown_)
        return;
    closed_ = true;
    reports::LabourCostingSettings settings;
    settings.farm = Edit1->text();
    for (size_t i = 0; i < CheckBoxes.size(); ++i)
        settings.checked[i] = CheckBoxes[i]->isChecked();
    // A file that cannot be written is said; the window closes all the same.
    platform::ui::handleErrors(
        [&settings] { reports::writeLabourCostingSettings(Formdata->payrollFolder(), settings); });
    CDS_OrchAndProd.close();
    CDS_FActivities.close();
    // Cleared before the refresh, so that the sheet is worked out again without the costing of
    // this window.
    data::paySheetState.LabourCosting = false;
    platform::db::Table &sheet = Formdata->Table16;
    if (sheet.active())
        platform::ui::handleErrors([&sheet] { sheet.refresh(); });
}

namespace reports {

void showLabourCosting(QWidget *parent)
{
    auto form = std::make_unique<TFormLabourCosting>(parent);
    FormLabourCosting = form.get();
    platform::ui::showModal(*form);
    // The window is destroyed by hand here so that the global pointer is cleared only after its
    // destructor has finished.
    form.reset();
    FormLabourCosting = nullptr;
}

} // namespace reports
