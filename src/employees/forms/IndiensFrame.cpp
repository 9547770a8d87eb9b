// The employee master form's frame: the top bar with name, number, navigators, payroll name,
// active-only box and exit button; the bottom panel with the warning text and the renumbering's
// progress; the main menu and the pop-up menus of the name, the number and the photo.

#include "employees/forms/Indiens.h"
#include "employees/forms/IndiensParts.h"

#include "platform/ui/DataControls.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Window.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using platform::ui::DbNavigator;
using platform::ui::NavButton;

namespace {

// A navigator of two buttons, each with its hint.
DbNavigator *twoButtons(QWidget *parent, const char *name, platform::db::DataSource *source, NavButton a,
                        const char *hintA, NavButton b, const char *hintB)
{
    // The parent owns the navigator; the caller still has to add it to a layout.
    auto *nav = new DbNavigator(parent);
    nav->setObjectName(QString::fromUtf8(name));
    nav->setDataSource(source);
    nav->setVisibleButtons({a, b});
    nav->setConfirmDelete(false);
    nav->button(a)->setToolTip(QString::fromUtf8(hintA));
    nav->button(b)->setToolTip(QString::fromUtf8(hintB));
    return nav;
}

// A menu entry's component name as the form designer makes it: the caption's letters and digits
// and a number.
QString nameStem(const QString &caption)
{
    // Plain ASCII letters and digits only: "Check if black&listed" becomes "Checkifblacklisted"
    // and "Copy SIC7 code" becomes "CopySIC7code". Spaces, hyphens, ampersands and accented
    // letters drop out, so captions differing only in these share a stem.
    QString stem;
    for (const QChar c : caption)
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            stem += c;
    return stem;
}

} // namespace

// Creates the name and number fields that eventFilter(), EditOrRename() and buildPopupMenus() rely
// on, so it has to run before buildPopupMenus() and connectCommands().
void TFormIndiens::buildTopBar(QWidget *bar)
{
    using employees::form::bound;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    DBEditNaam = bound<platform::ui::DbEdit>(bar, QStringLiteral("DBEditNaam"), DataSource12,
                                             QStringLiteral("Van & voorletters"));
    // More than a lock: eventFilter() opens the name's menu only while this is set, and
    // EditOrRename() clears it.
    DBEditNaam->setReadOnly(true);
    DBEditNaam->setMinimumWidth(220);
    employees::form::setGrey(DBEditNaam, true);
    DBEditNommer = bound<platform::ui::DbEdit>(bar, QStringLiteral("DBEditNommer"), DataSource12,
                                               QStringLiteral("Nommer"));
    DBEditNommer->setReadOnly(true);
    DBEditNommer->setFixedWidth(70);
    employees::form::setGrey(DBEditNommer, true);
    // The stretch of 1 gives the name the spare width of the bar; the number keeps its fixed 70
    // pixels.
    row->addWidget(DBEditNaam, 1);
    row->addWidget(DBEditNommer);

    // The three navigators share the data source of the fields, so they move, post and cancel the
    // very record shown beside them.
    DBNavigator1 = twoButtons(bar, "DBNavigator1", DataSource12, NavButton::First, "Eerste werknemer",
                              NavButton::Prior, "Vorige werknemer");
    DBNavigator2 = twoButtons(bar, "DBNavigator2", DataSource12, NavButton::Next, "Volgende werknemer",
                              NavButton::Last, "Laaste werknemer");
    DBNavigator3 =
        twoButtons(bar, "DBNavigator3", DataSource12, NavButton::Post, "Pos werknemersbesonderhede",
                   NavButton::Cancel, "Kanselleer veranderings op werknemer");
    for (DbNavigator *nav : {DBNavigator1, DBNavigator2, DBNavigator3})
        row->addWidget(nav);

    Edit1 = new QLineEdit(QStringLiteral("payroll"), bar);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setFixedWidth(150);
    row->addWidget(Edit1);
    // Starts unticked and sets no filter here; CheckBox1Click() applies one when the user clicks.
    CheckBox1 = new QCheckBox(QStringLiteral("Show only active employee's"), bar);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    row->addWidget(CheckBox1);
    ExitBtn = new QPushButton(QStringLiteral("&Verlaat"), bar);
    ExitBtn->setObjectName(QStringLiteral("ExitBtn"));
    row->addWidget(ExitBtn);

    // The menus open below the fields on a left click.
    DBEditNaam->installEventFilter(this);
    // The filter needs the pop-up menus only at the time of a click, so they may be built after
    // this bar.
    DBEditNommer->installEventFilter(this);
}

// Builds the parts that other commands later bring to life: the warning takes its text from the
// record, while the status labels and the progress bar wait hidden.
void TFormIndiens::buildBottomPanel(QWidget *panel)
{
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    LabelWarning = employees::form::bound<platform::ui::DbText>(panel, QStringLiteral("LabelWarning"),
                                                                DataSource12, QStringLiteral("IDGebore"));
    QFont bold = LabelWarning->font();
    bold.setBold(true);
    LabelWarning->setFont(bold);
    // Measured after the bold font is set, as bold text is wider. The label then has room for this
    // sentence plus 8 pixels.
    LabelWarning->setMinimumWidth(LabelWarning->fontMetrics().horizontalAdvance(
                                      QStringLiteral("ID korrespondeer nie met die geboortedatum nie !")) +
                                  8);
    row->addWidget(LabelWarning, 1);

    StatusLabel1 = employees::form::caption(QString(), panel, QStringLiteral("StatusLabel1"));
    StatusLabel2 = employees::form::caption(QString(), panel, QStringLiteral("StatusLabel2"));
    ProgressBar1 = new platform::ui::ProgressBar(panel);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setFixedWidth(250);
    // The casts give the list a single element type, which the loop needs. Hidden widgets take no
    // room in the layout, so the warning has the whole row until they are shown.
    for (QWidget *w : {static_cast<QWidget *>(StatusLabel1), static_cast<QWidget *>(StatusLabel2),
                       static_cast<QWidget *>(ProgressBar1)}) {
        row->addWidget(w);
        w->hide();
    }

    // Only prepared here, not started; connectCommands() ties its ticks to Timer1Timer().
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(400);
}

// Adds a disabled entry with the object name by which action() finds it later. Without a given
// name, it is the caption's stem and a running number.
QAction *TFormIndiens::addEntry(QMenu *menu, const QString &caption, const QString &name)
{
    QAction *entry = menu->addAction(caption);
    if (name.isEmpty()) {
        const QString stem = nameStem(caption);
        // The counter starts at 0 and is raised before use, so the first entry of a stem gets 1.
        // "&Search" in the name's menu becomes "Search1" and the one in the number's menu
        // "Search2"; the numbers thus depend on the order of building.
        entry->setObjectName(stem + QString::number(++entryNames_[stem]));
    } else {
        // A given name bypasses the counter and does not shift the numbers of other entries.
        entry->setObjectName(name);
    }
    // Enabled by the command that wires it.
    entry->setEnabled(false);
    return entry;
}

// Draws on the same counters as addEntry(), so a submenu and an entry with the same stem cannot
// get the same number. Unlike entries, submenus stay enabled.
QMenu *TFormIndiens::addSubmenu(QMenu *menu, const QString &caption)
{
    QMenu *sub = menu->addMenu(caption);
    const QString stem = nameStem(caption);
    sub->setObjectName(stem + QString::number(++entryNames_[stem]));
    // The menu and its action share one name; a search by type, QMenu or QAction, tells them
    // apart.
    sub->menuAction()->setObjectName(sub->objectName());
    return sub;
}

// Searches all descendants of the form, which is why the menus are given the form as parent.
// Returns null if no action has that name.
QAction *TFormIndiens::action(const QString &name) const
{
    return findChild<QAction *>(name);
}

// Must run before connectCommands() and connectEquityCommands(), which look up what is built here.
// Captions double as keys: most object names derive from them, so a new wording or an inserted
// duplicate can change the name a command asks for.
void TFormIndiens::buildMenus()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    const auto entries = [this](QMenu *menu, std::initializer_list<const char *> captions) {
        for (const char *c : captions)
            addEntry(menu, QString::fromUtf8(c));
    };
    // Top-level menus are named by the same rule: "E&quity" becomes "Equity1", the name
    // connectEquityCommands() searches for.
    const auto menu = [this](const char *caption) {
        QMenu *m = MainMenu1->addMenu(QString::fromUtf8(caption));
        const QString stem = nameStem(QString::fromUtf8(caption));
        m->setObjectName(stem + QString::number(++entryNames_[stem]));
        m->menuAction()->setObjectName(m->objectName());
        return m;
    };

    QMenu *employee = menu("&Employee");
    entries(employee, {"&Add an employee", "&Delete current employee", "&Blacklist current employee",
                       "Check if current employee is black&listed", "Re&number current employee"});
    // The name is passed in because its spelling differs from what the caption would give; code
    // that looks up this entry must use it exactly as written here.
    addEntry(employee, QStringLiteral("&Reappoint current employee"),
             QStringLiteral("Reappointcurrentemplyee1"));
    addEntry(employee, QStringLiteral("&Create a new payfile for current employee"))
        ->setToolTip(QStringLiteral("There should not be an existing payfile"));
    // Qt menus do not show the tooltips of their entries unless told to, so each menu with hints
    // needs this call.
    employee->setToolTipsVisible(true);

    QMenu *group = menu("Grou&p");
    group->setToolTipsVisible(true);
    entries(group, {"&Renumber all emplyees - make backup beforehand", "Remove inactive emplo&yees"});
    QMenu *sort = addSubmenu(group, QStringLiteral("&Sort"));
    // Enabled at once, unlike the other entries of this menu. connectCommands() finds them by
    // stems such as "Numericalregardlessifinactive1", in which the hyphens and spaces of the
    // captions are gone.
    for (const char *c :
         {"&Numerical - but with inactive persons last", "&Alphabetically - but with inactive persons last",
          "N&umerical regardless if inactive"})
        addEntry(sort, QString::fromUtf8(c))->setEnabled(true);
    group->addSeparator();
    // The trailing space in "Postal Unstructured " does not reach the object name, which is
    // "PostalUnstructured1".
    entries(addSubmenu(group, QStringLiteral("Copy addresses")),
            {"Work Address", "Box or Bag Postal Address", "Residential Address", "WorkTelephone and Fax",
             "Postal Unstructured ", "Postal Physical", "Postal Indicator", "Postal Care of indicator"});
    entries(addSubmenu(group, QStringLiteral("Copy Banking Details")),
            {"Copy Bank Account Type", "Copy Account Holder Relationship", "Copy All Banking Details",
             "Account Holder"});
    entries(group, {"Copy SIC7 code", "Set OVER DEDUCTION  and FIXED RATE",
                    "Reset Account type to \"0\" for all", "Reset Reason code ", "Reset Certificate to ITReg",
                    "Remove spaces in ID numbers", "Remove spaces and fullstops in Initials",
                    "Set Nature of Person according to IDnrs and Passpnrs completed", "Enter DOB from IDno"});
    addEntry(group, QStringLiteral("Remove DOB - RSA ID not available"))
        ->setToolTip(QStringLiteral("Remove the DOB only if a RSA ID is not available"));
    entries(group, {"Consolidate workers with same ID", "Clear ID Numbers", "Remove Commas In Name"});
    group->addSeparator();
    entries(group, {"Import/Export Format"});
    entries(addSubmenu(group, QStringLiteral("Export")), {"Export Tax numbers", "Export IRP5 data"});
    QMenu *import = addSubmenu(group, QStringLiteral("Import"));
    import->setToolTipsVisible(true);
    entries(import, {"Import Tax numbers"});
    addEntry(import, QStringLiteral("Import IRP5 data"))->setToolTip(QStringLiteral("Verify Employee no"));
    // The caption's own digit comes before the running number, so this entry is named
    // "ImportIRP5data21", while the one above is "ImportIRP5data1".
    addEntry(import, QStringLiteral("Import IRP5 data2"))
        ->setToolTip(QStringLiteral("Verify Employee no + Name"));

    QMenu *equity = menu("E&quity");
    // connectEquityCommands() compares these titles and captions letter by letter with the command
    // list. Changing a text on one side only leaves the entry disabled.
    entries(addSubmenu(equity, QStringLiteral("EEA2")),
            {"Occupational Categories including disabilities",
             "Occupational Categories with disabilities only", "Occupational Levels including disabilities",
             "Occupational Levels with disabilities only"});
    entries(equity, {"Operational", "Supportive"});
    entries(addSubmenu(equity, QStringLiteral("Workforce movement")),
            {"Recruited including disabilities", "Recruited with disabilities only",
             "Promoted including disabilities", "Promoted with disabilities only",
             "Terminated including disabilities", "Terminated with disabilities only"});
    // Captions as short as "All" say little by themselves, so the submenu's title is part of the
    // match.
    entries(addSubmenu(equity, QStringLiteral("Termination")), {"All", "Disabilities only"});
    entries(
        addSubmenu(equity, QStringLiteral("Skills training")),
        {"Categories - All", "Categories - disabilities only", "Levels - All", "Levels - disabilities only"});
    entries(equity, {"General Report"});

    // Zoom and Exit sit directly on the menu bar and do not pass through addEntry(), so their
    // names are set by hand, and Zoom is disabled by hand.
    QAction *zoom = MainMenu1->addAction(QStringLiteral("&Zoom"));
    zoom->setObjectName(QStringLiteral("Zoom1"));
    zoom->setEnabled(false);

    QMenu *reports = menu("Reports");
    // The names connectCommands() uses come from these captions: "Start and Dismissal-Summary"
    // gives "StartandDismissalSummary1", and "Tariff" gives "Tariff1".
    entries(reports, {"Profile", "Tariff", "Tariffs inactive included", "Start and Dismissal-Summary",
                      "Custom Report", "Available Employee Numbers"});
    entries(menu("Scale"), {"Increase", "Decrease"});

    QAction *exit = MainMenu1->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("Exit1"));
}

// Needs the name field and a14 to exist already, since it connects to their signals. The name and
// number menus are opened by eventFilter() on a left click, the other two by a context menu
// request.
void TFormIndiens::buildPopupMenus()
{
    const auto popup = [this](const char *name) {
        // The form as parent owns the menu and lets action() reach its entries.
        auto *m = new QMenu(this);
        m->setObjectName(QString::fromUtf8(name));
        return m;
    };
    PopupMenuName = popup("PopupMenuName");
    addEntry(PopupMenuName, QStringLiteral("&Edit or rename"))->setEnabled(true);
    for (const char *c : {"&Search", "&Add employee", "&Delete employee", "&Blacklist employee",
                          "Check if black&listed", "&Reappoint", "&Create a payfile", "&Other info"})
        addEntry(PopupMenuName, QString::fromUtf8(c));

    // Several captions repeat those of other menus and get the next number. "&Renumber current
    // employee" has the same stem as "Re&number current employee" in the Employee menu, so the
    // order in which buildMenus() and this method run decides which of them is number 1.
    PopupMenuNumber = popup("PopupMenuNumber");
    for (const char *c :
         {"&Renumber current employee", "&Search", "&Add employee", "&Delete employee", "&Blacklist employee",
          "Check &if blacklisted", "&Reappoint", "&Create payfile", "&Other info"})
        addEntry(PopupMenuNumber, QString::fromUtf8(c));

    PopupMenuNameRight = popup("PopupMenuNameRight");
    // Named by hand, since the caption "Edit" would give "Edit1", while connectCommands() asks for
    // "EditStatus1".
    addEntry(PopupMenuNameRight, QStringLiteral("Edit"), QStringLiteral("EditStatus1"))->setEnabled(true);
    addEntry(PopupMenuNameRight, QStringLiteral("Remove Commas "));
    // Replaces the line edit's built-in context menu with its cut and paste entries, also while
    // the name is being edited.
    DBEditNaam->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBEditNaam, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenuNameRight->popup(DBEditNaam->mapToGlobal(at)); });

    PopupMenuPhoto = popup("PopupMenuPhoto");
    // The captions are Afrikaans and the commands are looked up as "ImportPhoto1" and
    // "RemovePhoto1", so both names are passed in.
    addEntry(PopupMenuPhoto, QStringLiteral("Voer nuwe beeld in..."), QStringLiteral("ImportPhoto1"))
        ->setEnabled(true);
    addEntry(PopupMenuPhoto, QStringLiteral("Verwyder huidige beeld"), QStringLiteral("RemovePhoto1"))
        ->setEnabled(true);
    a14->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the position relative to the widget, while popup() expects screen
    // coordinates, hence the mapping.
    connect(a14, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenuPhoto->popup(a14->mapToGlobal(at)); });
}
