// The page "Promotions Warnings Training etc" of the employee master form: a panel, shown by
// "&Other info", of inner pages over the employee's detail tables.

#include "employees/forms/Indiens.h"
#include "employees/forms/IndiensParts.h"

#include "data/logic/Unitdata.h"

#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Seam.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using employees::form::bound;
using employees::form::caption;
using platform::ui::DbGrid;
using platform::ui::DbMemo;
using platform::ui::DbNavigator;
using platform::ui::GridColumn;
using platform::ui::NavButton;

namespace {

// Makes a grid for one detail table. The object name comes from the caller and should stay unique
// within the form, as Qt look-ups by name return one match.
platform::ui::DbGrid *grid(QWidget *page, const char *name, platform::db::DataSource *source,
                           const QList<GridColumn> &columns)
{
    auto *g = new DbGrid(page);
    g->setObjectName(QString::fromUtf8(name));
    g->setDataSource(source);
    g->setColumns(columns);
    return g;
}

// Makes a navigator with moving, insert, delete, post and cancel buttons. It acts on the given
// source, so it must receive the same source as the grid or memo it is meant to steer.
DbNavigator *navigator(QWidget *page, const char *name, platform::db::DataSource *source)
{
    auto *nav = new DbNavigator(page);
    nav->setObjectName(QString::fromUtf8(name));
    nav->setDataSource(source);
    nav->setVisibleButtons({NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last,
                            NavButton::Insert, NavButton::Delete, NavButton::Post, NavButton::Cancel});
    return nav;
}

// The object name matters beyond display: connectPersonnelCommands() finds most of these buttons
// by it, and the compiler cannot check that the two literals agree.
QPushButton *button(QWidget *page, const char *name, const char *text)
{
    auto *b = new QPushButton(QString::fromUtf8(text), page);
    b->setObjectName(QString::fromUtf8(name));
    return b;
}

// A navigator (with buttons after it) above the rest of a page.
QVBoxLayout *pageWithNavigator(QWidget *page, DbNavigator *nav, std::initializer_list<QWidget *> buttons = {})
{
    // Passing the page to the constructor installs this as the page's layout. A page that goes
    // through this helper must not create a second top-level layout; callers add their content to
    // the returned one.
    auto *layout = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    row->addWidget(nav);
    // The stretch stands between the navigator and the buttons, which pushes the buttons to the
    // right edge. With an empty list it simply keeps the navigator at the left.
    row->addStretch(1);
    for (QWidget *b : buttons)
        row->addWidget(b);
    layout->addLayout(row);
    return layout;
}

// Binds a multi-line text box to one field. Because it shares its source with the grid of the same
// page, it follows the row selected there.
DbMemo *memo(QWidget *page, const char *name, platform::db::DataSource *source, const char *field)
{
    return bound<DbMemo>(page, QString::fromUtf8(name), source, QString::fromUtf8(field));
}

// Keeps the column lists short. Decoding as UTF-8 matters for accented text: the "ê" in
// "Dissiplinêre" is two bytes in the literal and has to become one character.
QString t(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

// Builds the personnel tab in three stages: data sources over the detail tables, then the hidden
// panel with its inner tab widget, then one inner page after another. The variables page, layout,
// split and memos are reused from page to page, so the blocks depend on their order and a block
// must assign page before it adds controls.
void TFormIndiens::buildPersonnel()
{
    // Formdata is dereferenced without a test, so the data module must have been created before
    // this method runs.
    TFormdata &dm = *Formdata;
    // Wraps a table of the data module in a data source that has the form as parent, and names it
    // after the member that will hold it.
    const auto source = [this](platform::db::Dataset &d, const char *name) {
        auto *s = new platform::db::DataSource(&d, this);
        s->setObjectName(QString::fromUtf8(name));
        return s;
    };
    // The sources come first because the grids, navigators and memos below receive the pointers by
    // value. A control built before its source is assigned would not pick it up later.
    DataSource17 = source(dm.Table17, "DataSource17");
    DataSource56 = source(dm.Table56, "DataSource56");
    DataSource32 = source(dm.Table32, "DataSource32");
    DataSource33 = source(dm.Table33, "DataSource33");
    DataSource13 = source(dm.Table13, "DataSource13");
    DataSource14 = source(dm.Table14, "DataSource14");
    DataSource15 = source(dm.Table15, "DataSource15");
    DataSourceFPrints = source(dm.TableFPrints, "DataSourceFPrints");

    auto *outer = new QVBoxLayout(TabSheet11);
    outer->setContentsMargins(0, 0, 0, 0);
    // This panel is the sole content of the tab. Hiding it therefore leaves the tab blank while
    // the tab itself remains.
    PanelOther = new QWidget(TabSheet11);
    PanelOther->setObjectName(QStringLiteral("PanelOther"));
    outer->addWidget(PanelOther);
    auto *panelLayout = new QVBoxLayout(PanelOther);
    PageControl2 = new QTabWidget(PanelOther);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    panelLayout->addWidget(PageControl2);
    const auto addPage = [this](const char *name, const char *title) {
        // The page has no parent at first; addTab() puts it into the tab widget, which then owns
        // it. The title is separate from the object name and can be changed without touching
        // look-ups by name.
        auto *page = new QWidget;
        page->setObjectName(QString::fromUtf8(name));
        PageControl2->addTab(page, QString::fromUtf8(title));
        return page;
    };

    // "Ander": free subjects and their details.
    QWidget *page = addPage("TabSheetAnder", "Ander");
    QVBoxLayout *layout =
        pageWithNavigator(page, navigator(page, "DBNavigatorAnder", DataSource17),
                          {button(page, "BitBtnSubjectsAll", "Druk bylae van almal"),
                           button(page, "BitBtnSubjectsCurrent", "Druk bylae van huidige persoon")});
    auto *split = new QHBoxLayout;
    // Stretch factors 2 and 3 share the width: of 1000 pixels, the subject list gets about 400 and
    // the details about 600.
    split->addWidget(grid(page, "DBGridAnder", DataSource17, {{t("Onderwerp"), t("Onderwerp"), 300}}), 2);
    auto *details = new QVBoxLayout;
    details->addWidget(caption(QStringLiteral("Besonderhede"), page, QStringLiteral("LabelBesonderhede")));
    details->addWidget(memo(page, "DBMemoBesonderhede", DataSource17, "Besonderhede"), 1);
    split->addLayout(details, 3);
    layout->addLayout(split, 1);

    // "Kontrakte": the employee's benefits and duties of the service contract.
    page = addPage("TabSheetKontrakte", "Kontrakte");
    // This page has two sections, each with its own navigator, so it builds its layout by hand
    // instead of calling pageWithNavigator().
    layout = new QVBoxLayout(page);
    auto *benefitsRow = new QHBoxLayout;
    benefitsRow->addWidget(caption(QStringLiteral("Voordele"), page, QStringLiteral("LabelVoordele")));
    auto *benefitsNav = new DbNavigator(page);
    benefitsNav->setObjectName(QStringLiteral("DBNavigatorVoordele"));
    benefitsNav->setDataSource(DataSource12);
    // This navigator works on the employee record itself, not on a detail table. Leaving it with
    // Post and Cancel lets the user save or undo the benefits text without moving to another
    // employee, or adding or deleting one, from this inner page.
    benefitsNav->setVisibleButtons({NavButton::Post, NavButton::Cancel});
    benefitsRow->addWidget(benefitsNav);
    benefitsRow->addStretch(1);
    layout->addLayout(benefitsRow);
    layout->addWidget(memo(page, "DBMemoVoordele", DataSource12, "Voordele"), 1);
    auto *dutiesRow = new QHBoxLayout;
    dutiesRow->addWidget(caption(QStringLiteral("Pligte"), page, QStringLiteral("LabelPligte")));
    // The duties are rows of a detail table, so this section gets the full navigator on
    // DataSource56.
    dutiesRow->addWidget(navigator(page, "DBNavigatorPligVer", DataSource56));
    dutiesRow->addStretch(1);
    layout->addLayout(dutiesRow);
    layout->addWidget(grid(page, "DBGridPligVer", DataSource56, {{t("Plig"), t("Plig"), 500}}), 1);

    // "Bevorderings": promotions.
    page = addPage("TabSheetBevorderings", "Bevorderings");
    layout = pageWithNavigator(page, navigator(page, "DBNavigatorVorder", DataSource32));
    layout->addWidget(grid(page, "DBGridVorder", DataSource32,
                           {{t("Datum"), {}, 90},
                            {t("Posnaam"), {}, 130},
                            {t("Gradering"), {}, 130},
                            {t("Departement"), {}, 130},
                            {t("Uurtarief"), {}, 90},
                            {t("Opmerking"), {}, 330}}),
                      1);

    // "Kursusse": courses, with the course description whole in a side memo.
    page = addPage("TabSheetKursusse", "Kursusse");
    // Kept in a member and created before the layout, because pageWithNavigator() takes the
    // finished button in its list.
    BitBtnKursusMemo = button(page, "BitBtnKursusMemo", "Beskrywing");
    layout =
        pageWithNavigator(page, navigator(page, "DBNavigatorKursusse", DataSource33), {BitBtnKursusMemo});
    split = new QHBoxLayout;
    split->addWidget(grid(page, "DBGridKursusse", DataSource33,
                          {{t("Kursusbeskrywing"), {}, 250},
                           {t("Datum"), {}, 90},
                           {t("Tydperk"), {}, 110},
                           {t("%"), {}, 50},
                           {t("Terugwerk"), {}, 200},
                           {t("KlokNr"), t("Nommer"), 70, true}}),
                     3);
    // Bound to the same field as the first grid column, so it shows the selected course's
    // description in full. It is read-only; the text is changed through the grid.
    DBMemoKursus = memo(page, "DBMemoKursus", DataSource33, "Kursusbeskrywing");
    DBMemoKursus->setReadOnly(true);
    // While hidden, the memo takes no part in the row and the grid has the whole width. Once
    // shown, the factors 3 and 1 leave the grid about three quarters.
    DBMemoKursus->hide();
    split->addWidget(DBMemoKursus, 1);
    layout->addLayout(split, 1);

    // "Waarskuwings": warnings.
    page = addPage("TabSheetWaarskuwings", "Waarskuwings");
    layout = pageWithNavigator(page, navigator(page, "DBNavigatorWaarsku", DataSource13),
                               {button(page, "BitBtnWarningsCurrent", "Uitdruk van huidige persoon"),
                                button(page, "BitBtnWarningsAll", "Uitdruk van almal")});
    layout->addWidget(grid(page, "DBGridWaarsku", DataSource13,
                           {{t("Datum"), {}, 90}, {t("Opmerking"), t("Opmerkings"), 600}}),
                      1);
    // Captions go in row 0 and their memos in row 1 of the same column, so the two texts stand
    // side by side under the grid. Both belong to the warning selected in it.
    auto *memos = new QGridLayout;
    memos->addWidget(caption(QStringLiteral("Aard van Oortreding"), page), 0, 0);
    memos->addWidget(memo(page, "DBMemoOortreding", DataSource13, "Oortreding"), 1, 0);
    memos->addWidget(caption(t("Dissiplinêre Stappe  geneem"), page), 0, 1);
    // The field name is written without the accent that the caption carries. It has to match the
    // table's column, so the two spellings must not be brought into line.
    memos->addWidget(memo(page, "DBMemoStappe", DataSource13, "Dissiplinere stappe"), 1, 1);
    layout->addLayout(memos, 1);

    // "Aanprysings": commendations.
    page = addPage("TabSheetAanprysings", "Aanprysings");
    layout = pageWithNavigator(page, navigator(page, "DBNavigatorAanprys", DataSource14));
    layout->addWidget(grid(page, "DBGridAanprys", DataSource14, {{t("Datum"), {}, 90}, {t("Prys"), {}, 600}}),
                      1);
    layout->addWidget(memo(page, "DBMemoAanprysing", DataSource14, "Aanprysing"), 1);

    // "Nota's": confidential notes.
    page = addPage("TabSheetNotas", "Nota's");
    layout = pageWithNavigator(page, navigator(page, "DBNavigatorPersopm", DataSource15),
                               {button(page, "BitBtnNotesCurrent", "Uitdruk van huidige persoon"),
                                button(page, "BitBtnNotesAll", "Uitdruk van almal")});
    layout->addWidget(grid(page, "DBGridPersopm", DataSource15, {{t("Datum"), {}, 90}}), 1);
    // The variable is pointed at a fresh grid layout. The earlier one already belongs to the
    // warnings page and is not affected.
    memos = new QGridLayout;
    memos->addWidget(caption(QStringLiteral("Debiete"), page), 0, 0);
    memos->addWidget(memo(page, "DBMemoDebiete", DataSource15, "Debiete"), 1, 0);
    memos->addWidget(caption(QStringLiteral("Krediete"), page), 0, 1);
    memos->addWidget(memo(page, "DBMemoKrediete", DataSource15, "Krediete"), 1, 1);
    layout->addLayout(memos, 1);

    // "Biometric": the four fingerprint images; the commands are wired with the black list.
    page = addPage("TabSheetBiometric", "Biometric");
    auto *prints = new QGridLayout(page);
    const struct
    {
        const char *caption;
        const char *name;
        const char *field;
    } images[] = {{"Left index", "DBImage1", "Image1"},
                  {"Left middel", "DBImage2", "Image2"},
                  {"Right index", "DBImage3", "Image3"},
                  {"Right middel", "DBImage4", "Image4"}};
    // Counts the image columns from 0 to 3. It is raised after the picture is placed, so that a
    // caption in row 0 and its picture in row 1 share a column. A fifth image would also require a
    // wider command row and a later stretch column.
    int col = 0;
    for (const auto &image : images) {
        prints->addWidget(caption(QString::fromUtf8(image.caption), page), 0, col);
        auto *picture = bound<platform::ui::DbImage>(page, QString::fromUtf8(image.name), DataSourceFPrints,
                                                     QString::fromUtf8(image.field));
        picture->setFixedSize(160, 200);
        picture->setFrameShape(QFrame::Box);
        prints->addWidget(picture, 1, col++);
    }
    auto *commands = new QHBoxLayout;
    for (const char *c : {"Assign", "Find", "Clear", "Load"}) {
        QPushButton *b = button(page, "", c);
        // The name is put together from the label, for example "BitBtn" and "Load" into
        // "BitBtnLoad". Changing a label here therefore changes the name by which the button can
        // be found.
        b->setObjectName(QStringLiteral("BitBtn") + QString::fromUtf8(c));
        b->setEnabled(false);
        commands->addWidget(b);
    }
    commands->addStretch(1);
    // The command row spans the four image columns. Row 3 and column 4 are empty and take the
    // spare space, which keeps the pictures at the top left.
    prints->addLayout(commands, 2, 0, 1, 4);
    prints->setRowStretch(3, 1);
    prints->setColumnStretch(4, 1);

    // Shown by "&Other info".
    PanelOther->hide();
}

// Connects the menu actions and the page buttons to their handlers. It must run after
// buildPersonnel(), since the buttons are looked up by name among the form's children. Running it
// twice would connect the handlers twice, and one click would then act two times.
void TFormIndiens::connectPersonnelCommands()
{
    // Enables the action as well as connecting it. The result of action() is used at once, so the
    // name must belong to an existing action.
    const auto entry = [this](const char *name, void (TFormIndiens::*handler)()) {
        QAction *a = action(QString::fromUtf8(name));
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, handler);
    };
    // Two actions lead to the same handler, so the panel opens in the same way from either of
    // them.
    entry("Otherinfo1", &TFormIndiens::OtherInfoClick);
    entry("Otherinfo2", &TFormIndiens::OtherInfoClick);
    entry("EquityEdit1", &TFormIndiens::EquityEditClick);
    entry("EquityProtect1", &TFormIndiens::EquityProtectClick);
    const auto click = [this](const char *name, auto handler) {
        // findChild() searches nested children too, which is how it reaches buttons inside the
        // inner pages. For an unknown name it returns null; connect() then gives a warning at run
        // time and the button stays dead, so the literals must match those in buildPersonnel().
        // The form is the context object, which ends the connection when the form is destroyed.
        connect(findChild<QPushButton *>(QString::fromUtf8(name)), &QPushButton::clicked, this, handler);
    };
    click("BitBtnKursusMemo", [this] { KursusMemoClick(); });
    // The print call is passed on as a function for overAllEmployees() to run, with true for
    // everyone. The button for the current person calls the same print method directly with false.
    // Warnings and notes follow the same pattern.
    click("BitBtnSubjectsAll", [this] { overAllEmployees([this] { PrintSubjects(true); }); });
    click("BitBtnSubjectsCurrent", [this] { PrintSubjects(false); });
    click("BitBtnWarningsAll", [this] { overAllEmployees([this] { PrintWarnings(true); }); });
    click("BitBtnWarningsCurrent", [this] { PrintWarnings(false); });
    click("BitBtnNotesAll", [this] { overAllEmployees([this] { PrintNotes(true); }); });
    click("BitBtnNotesCurrent", [this] { PrintNotes(false); });
}

// Reveals the panel that buildPersonnel() left hidden and brings its tab to the front. Switching
// tabs alone would show an empty page. Further calls do no harm, as showing a visible widget
// changes nothing.
void TFormIndiens::OtherInfoClick()
{
    PanelOther->show();
    PageControl1->setCurrentWidget(TabSheet11);
}

void TFormIndiens::KursusMemoClick()
{
    // isHidden() reports the memo's own hidden state, whereas isVisible() would also be false when
    // a parent is not showing. The first click finds it hidden and shows it; the next one hides it
    // again.
    DBMemoKursus->setVisible(DBMemoKursus->isHidden());
}
