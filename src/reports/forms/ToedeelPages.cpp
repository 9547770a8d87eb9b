// The pages of the labour-allocation window and its English captions.

#include "reports/forms/Placed.h"
#include "reports/forms/ToedeelForm.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/RegionalSettings.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Language.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>

using platform::ui::DbEdit;
using platform::ui::DbLookupComboBox;
using platform::ui::GridColumn;
using platform::ui::NavButton;
using reports::forms::button;
using reports::forms::grid;
using reports::forms::label;
using reports::forms::lookup;
using reports::forms::named;
using reports::forms::navigator;

namespace {

// Decodes the literal as UTF-8, so a caption here may hold letters beyond ASCII as long as the
// source file itself is saved in UTF-8. Object names do not pass through it; the builders below
// hand those on as plain C strings.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// A quantity column shown "#0.000".
GridColumn quantityColumn(int width)
{
    // The width is left to the caller because the project and activity lists share this column and
    // its format but may want different space for it.
    GridColumn c{text("Hoev"), {}, width};
    // Turns the field's value into the text of the cell. With a decimal comma set, 12.5 becomes
    // "12.500" and then "12,500". The separator is read anew for each value and not once when the
    // grid is built, so it follows the regional settings in force at that moment.
    c.display = [](const QVariant &value) {
        if (!value.isValid() || value.isNull())
            return QString();
        return platform::core::formatFixed(value.toDouble(), 3)
            .replace(QLatin1Char('.'), platform::core::RegionalSettings::current().decimalSeparator);
    };
    return c;
}

} // namespace

// Lays out the allocation page at fixed pixel positions, employees above their allocations on the
// left and the options on the right. TabSheet1 and every data source used here must exist before
// the call, since their pointers are handed straight to the controls. No click handlers are
// connected here.
void TFormToedeel::buildAllocationPage()
{
    QWidget *page = TabSheet1;
    // This navigator only moves through the employees; together with the read-only grid below it
    // leaves no way to change an employee from this page.
    DBNavigator1 =
        navigator(page, "DBNavigator1", DataSource16,
                  {NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last}, {8, 8, 120, 26});
    NaamGrid = grid(page, "NaamGrid", DataSource16,
                    {{text("Nommer"), text("No"), 44, true},
                     {text("Werkspan"), {}, 90, true},
                     {text("Naam"), {}, 150, true},
                     {text("TotVerd"), text("Totale Verdienstes"), 120, true},
                     {text("Kontver"), text("CashPortion"), 90, true}},
                    {8, 40, 560, 250});
    NaamGrid->setReadOnly(true);
    // Navigator and grid share DataSource53, so the editing buttons act on the row that is current
    // in ToeGrid.
    DBNavigator2 =
        navigator(page, "DBNavigator2", DataSource53, reports::forms::kEditingButtons, {8, 300, 240, 26});
    ToeGrid = grid(page, "ToeGrid", DataSource53,
                   {{text("Projek"), {}, 170},
                    {text("Aktiwiteit"), {}, 170},
                    {text("Hoev"), {}, 70},
                    {text("Toegedeel"), {}, 100, true}},
                   {8, 332, 560, 212});

    SpeedButton2 = button(page, "SpeedButton2", text("Reset"), {580, 8, 96, 28});
    SpeedButton3 = button(page, "SpeedButton3", text("Toedelings"), {680, 8, 96, 28});
    SpeedButton4 = button(page, "SpeedButton4", text("Opdateer"), {780, 8, 96, 28});
    // The red caption sets this button apart from the two beside it, which keep the normal colour.
    SpeedButton4->setStyleSheet(text("color: red;"));

    // Controls inside the box are placed relative to it and not to the page: an x of 148 in here
    // lies at 580 + 148 = 728 on the page.
    GroupBox1 = named(new QGroupBox(text(" Opsies "), page), "GroupBox1");
    GroupBox1->setGeometry(580, 44, 296, 262);
    // The captions run from 10 to 146, two pixels short of the input boxes at 148. The boxes end
    // at 148 + 138 = 286, which leaves a margin of 10 in a group 296 wide. Both group boxes use
    // these numbers, so a change must fit both.
    const int captionWidth = 136, boxLeft = 148, boxWidth = 138;
    // Takes the y of the input box and puts the caption 3 pixels lower, because a label 20 high is
    // centred on a box 26 high by (26 - 20) / 2 = 3. Pass the same y to the caption and to its
    // box.
    const auto caption = [&](QWidget *box, const char *name, const char *words, int y) {
        label(box, name, text(words), {10, y + 3, captionWidth, 20});
    };
    caption(GroupBox1, "Label2", "Periode", 24);
    // Two sources are at work in this box: DataSource6 supplies the list, with Periodenr as its
    // key, while the binding that follows ties the choice to the Periode field of DataSource1.
    DBLookupPeriode =
        lookup(GroupBox1, "DBLookupPeriode", DataSource6, text("Periodenr"), {boxLeft, 24, boxWidth, 26});
    DBLookupPeriode->setDataSource(DataSource1);
    DBLookupPeriode->setDataField(text("Periode"));
    DBLookupPeriode->setListFields({text("Periodenr"), text("Begindatum"), text("Einddatum")});
    // The drop-down shows a period number and two dates, which do not fit the 138 pixels of the
    // box itself, so only the list is widened.
    DBLookupPeriode->view()->setMinimumWidth(400);
    caption(GroupBox1, "Label3", "Begin Werkspan", 56);
    // The begin and end boxes draw on the same list, DataSource4, and differ only in the field
    // they are bound to, BWspan here and EWspan below.
    DBLookupBWspan =
        lookup(GroupBox1, "DBLookupBWspan", DataSource4, text("Werkspan"), {boxLeft, 56, boxWidth, 26});
    DBLookupBWspan->setDataSource(DataSource1);
    DBLookupBWspan->setDataField(text("BWspan"));
    caption(GroupBox1, "Label4", "Eind Werkspan", 88);
    DBLookupEWspan =
        lookup(GroupBox1, "DBLookupEWspan", DataSource4, text("Werkspan"), {boxLeft, 88, boxWidth, 26});
    DBLookupEWspan->setDataSource(DataSource1);
    DBLookupEWspan->setDataField(text("EWspan"));
    caption(GroupBox1, "Label5", "Begin Werknemer", 120);
    // The first and last employee are typed and not picked from a list. They sit on the same
    // DataSource1 record as the period and the work groups, so the five values are posted or
    // cancelled together.
    DBEditBKlok = named(new DbEdit(GroupBox1), "DBEditBKlok");
    DBEditBKlok->setDataSource(DataSource1);
    DBEditBKlok->setDataField(text("BKlok"));
    DBEditBKlok->setGeometry(boxLeft, 120, 80, 26);
    caption(GroupBox1, "Label6", "Eind Werknemer", 152);
    DBEditEKlok = named(new DbEdit(GroupBox1), "DBEditEKlok");
    DBEditEKlok->setDataSource(DataSource1);
    DBEditEKlok->setDataField(text("EKlok"));
    DBEditEKlok->setGeometry(boxLeft, 152, 80, 26);
    // Post and Cancel are enough here, because the controls above edit a single record of
    // DataSource1 and offer no browsing through others.
    DBNavigator3 = navigator(GroupBox1, "DBNavigator3", DataSource1, {NavButton::Post, NavButton::Cancel},
                             {boxLeft, 186, 60, 26});
    // An ordinary check box with no data field behind it, so Post and Cancel of the navigator
    // above do not touch its state. Its caption is English from the start and therefore has no
    // entry in englishCaptions().
    CheckBox1 = named(new QCheckBox(text("Allocate only cash earnings"), GroupBox1), "CheckBox1");
    CheckBox1->setGeometry(10, 222, 276, 24);

    GroupBox2 = named(new QGroupBox(text(" Spoed Indelings "), page), "GroupBox2");
    // The first box ends at 44 + 262 = 306, so starting at 316 keeps a gap of 10. Making the first
    // box taller means moving this one down.
    GroupBox2->setGeometry(580, 316, 296, 164);
    caption(GroupBox2, "Label7", "Projek", 24);
    // Unlike the lookups in the options box, this one and the activity box below get a list but no
    // data field, so a choice made here changes no record by itself. Their lists are the sources
    // that the project and activity pages edit.
    DBLookupComboBox1 =
        lookup(GroupBox2, "DBLookupComboBox1", DataSource50, text("Projek"), {boxLeft, 24, boxWidth, 26});
    caption(GroupBox2, "Label8", "Aktiwiteit", 56);
    DBLookupComboBox2 =
        lookup(GroupBox2, "DBLookupComboBox2", DataSource51, text("Aktiwiteit"), {boxLeft, 56, boxWidth, 26});
    caption(GroupBox2, "Label9", "Hoeveelhede", 88);
    // A plain text box that starts at "0"; whatever uses it has to turn the text into a number.
    Edit1 = named(new QLineEdit(text("0"), GroupBox2), "Edit1");
    Edit1->setGeometry(boxLeft, 88, 80, 26);
    SpeedButton1 = button(GroupBox2, "SpeedButton1", text("Verwerk"), {boxLeft, 124, 96, 28});
}

// Builds the project, activity and department pages to one pattern: an editing navigator, a print
// button and a grid, with navigator and grid on the same source so that the buttons act on the
// selected row. TabSheet3 to TabSheet5 and the three sources must exist first.
void TFormToedeel::buildListPages()
{
    DBNavigator4 =
        navigator(TabSheet3, "DBNavigator4", DataSource50, reports::forms::kEditingButtons, {8, 8, 240, 26});
    // The navigator ends at 8 + 240 = 248, so 256 leaves a gap of 8. The other two pages repeat
    // these positions.
    SpeedButton6 = button(TabSheet3, "SpeedButton6", text("Druk"), {256, 8, 80, 26});
    DBGrid1 =
        grid(TabSheet3, "DBGrid1", DataSource50,
             {{text("Nr"), {}, 50}, {text("Projek"), {}, 280}, quantityColumn(90), {text("Bedrag"), {}, 110}},
             {8, 40, 600, 504});
    DBNavigator5 =
        navigator(TabSheet4, "DBNavigator5", DataSource51, reports::forms::kEditingButtons, {8, 8, 240, 26});
    SpeedButton7 = button(TabSheet4, "SpeedButton7", text("Druk"), {256, 8, 80, 26});
    DBGrid2 = grid(
        TabSheet4, "DBGrid2", DataSource51,
        {{text("Nr"), {}, 50}, {text("Aktiwiteit"), {}, 280}, quantityColumn(90), {text("Bedrag"), {}, 110}},
        {8, 40, 600, 504});
    DBNavigator6 =
        navigator(TabSheet5, "DBNavigator6", DeptSource, reports::forms::kEditingButtons, {8, 8, 240, 26});
    SpeedButton8 = button(TabSheet5, "SpeedButton8", text("Druk"), {256, 8, 80, 26});
    // Departments have no Nr column, and their quantity is an ordinary column without the
    // three-decimal format of the other two lists.
    DBGrid3 = grid(TabSheet5, "DBGrid3", DeptSource,
                   {{text("Departement"), {}, 200}, {text("Hoev"), {}, 90}, {text("Bedrag"), {}, 110}},
                   {8, 40, 600, 504});
}

// Replaces captions by name: a plain key is a widget's object name, and a key such as
// "ToeGrid/Hoev" is a grid's name followed by the field of one column. The keys must stay equal to
// the names and fields given when the pages are built, so renaming a control or field there means
// changing its key here. Captions without a pair, such as "Reset", "No" and "CashPortion", are not
// replaced.
void TFormToedeel::englishCaptions()
{
    platform::ui::toEnglish(*this, {{QString(), text("Costing")},
                                    {text("BitBtn2"), text("Done")},
                                    {text("TabSheet1"), text("Costing")},
                                    {text("TabSheet2"), text("History")},
                                    {text("TabSheet3"), text("Projects")},
                                    {text("TabSheet4"), text("Activities")},
                                    {text("TabSheet5"), text("Departments")},
                                    {text("NaamGrid/Werkspan"), text("Work group")},
                                    {text("NaamGrid/Naam"), text("Name")},
                                    {text("NaamGrid/TotVerd"), text("Total Earnings")},
                                    {text("ToeGrid/Projek"), text("Project")},
                                    {text("ToeGrid/Aktiwiteit"), text("Activity")},
                                    {text("ToeGrid/Hoev"), text("Qty")},
                                    {text("ToeGrid/Toegedeel"), text("Costed")},
                                    {text("SpeedButton3"), text("Costing")},
                                    {text("SpeedButton4"), text("Update")},
                                    {text("GroupBox1"), text(" Options ")},
                                    {text("Label2"), text("Period")},
                                    {text("Label3"), text("Start with work group")},
                                    {text("Label4"), text("End with work group")},
                                    {text("Label5"), text("First employee")},
                                    {text("Label6"), text("Last employee")},
                                    {text("GroupBox2"), text(" Speed entries ")},
                                    {text("Label7"), text("Project")},
                                    {text("Label8"), text("Activity")},
                                    {text("Label9"), text("Quantity")},
                                    {text("SpeedButton1"), text("Add")},
                                    {text("DBGrid1/Projek"), text("Project")},
                                    {text("DBGrid1/Hoev"), text("Qty")},
                                    {text("DBGrid1/Bedrag"), text("Amount")},
                                    {text("DBGrid2/Aktiwiteit"), text("Activity")},
                                    {text("DBGrid2/Hoev"), text("Qty")},
                                    {text("DBGrid2/Bedrag"), text("Amount")},
                                    {text("DBGrid3/Departement"), text("Department")},
                                    {text("DBGrid3/Hoev"), text("Qty")},
                                    {text("DBGrid3/Bedrag"), text("Amount")},
                                    {text("SpeedButton6"), text("Print")},
                                    {text("SpeedButton7"), text("Print")},
                                    {text("SpeedButton8"), text("Print")},
                                    {text("DBGrid4/Per"), text("Period")},
                                    {text("DBGrid4/Dept"), text("Department")},
                                    {text("DBGrid4/Site"), text("Project")},
                                    {text("DBGrid4/Akt"), text("Activity")},
                                    {text("DBGrid4/Hoev"), text("Qty")},
                                    {text("DBGrid4/Bedrag"), text("Amount")},
                                    {text("GroupBox3"), text(" Options ")},
                                    {text("Label10"), text("From period")},
                                    {text("Label11"), text("To period")},
                                    {text("SpeedButton5"), text("Generate reports")}});
}
