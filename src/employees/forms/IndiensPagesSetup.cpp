// The page "Setup" of the employee master form: inner pages editing the classifier tables, the
// benefits and duties of a position, and the positions.

#include "employees/forms/Indiens.h"
#include "employees/forms/IndiensParts.h"

#include "data/logic/Unitdata.h"

#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"

#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

using employees::form::caption;
using employees::form::note;
using platform::ui::DbGrid;
using platform::ui::DbNavigator;
using platform::ui::GridColumn;
using platform::ui::NavButton;

namespace {

// Builds the inner tabs of the setup page and ties their controls to the form's data sources. Most
// tabs are one call to tablePage, which stacks notes, a navigator and a grid that share one data
// source; the benefits tab is laid out by hand because it edits a single memo field. Apart from
// DataSource58, made at the start of buildSetup, the data sources are passed on as pointers, so
// they must be assigned before buildSetup runs. Tabs appear in the order of the addPage calls.
QString t(const char *s)
{
    return QString::fromUtf8(s);
}

struct Note
{
    // Object name first, then the shown text; both are plain strings, so swapping them would still
    // compile.
    const char *name;
    const char *text;
};

// Notes above a navigator and the grid of one table.
void tablePage(QWidget *page, std::initializer_list<Note> notes, const char *navName, const char *gridName,
               platform::db::DataSource *source, const QList<GridColumn> &columns)
{
    auto *layout = new QVBoxLayout(page);
    for (const Note &n : notes)
        layout->addWidget(note(t(n.text), page, t(n.name)));
    auto *nav = new DbNavigator(page);
    nav->setObjectName(t(navName));
    // Navigator and grid get the same source, so the buttons act on the row selected in the grid.
    nav->setDataSource(source);
    nav->setVisibleButtons({NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last,
                            NavButton::Insert, NavButton::Delete, NavButton::Post, NavButton::Cancel});
    auto *row = new QHBoxLayout;
    row->addWidget(nav);
    // The stretch takes up the spare width and keeps the navigator at its own size on the left.
    row->addStretch(1);
    layout->addLayout(row);
    auto *grid = new DbGrid(page);
    grid->setObjectName(t(gridName));
    grid->setDataSource(source);
    grid->setColumns(columns);
    // Stretch factor 1 gives the grid the height left over by the notes and the navigator.
    layout->addWidget(grid, 1);
}

} // namespace

void TFormIndiens::buildSetup()
{
    // Must come before the Duties tab below, which hands this pointer to its navigator and grid.
    // The form is its parent and deletes it.
    DataSource58 = new platform::db::DataSource(&Formdata->Table58, this);
    DataSource58->setObjectName(QStringLiteral("DataSource58"));

    auto *outer = new QVBoxLayout(TabSheet12);
    PageControl3 = new QTabWidget(TabSheet12);
    PageControl3->setObjectName(QStringLiteral("PageControl3"));
    outer->addWidget(PageControl3);
    // The page starts without a parent; addTab puts it under PageControl3, which then owns it. The
    // page is returned so that the caller can fill it.
    const auto addPage = [this](const char *name, const char *title) {
        auto *page = new QWidget;
        page->setObjectName(t(name));
        PageControl3->addTab(page, t(title));
        return page;
    };

    // A column is given as field name, heading and width; the heading is left empty here and set
    // where it differs from the field, as for Omskrywing on the next tab.
    tablePage(addPage("TabSheetBanks", "Banks"),
              {{"LabelBanks1", "Opstel van bankiers"},
               {"LabelBanks2", "Persone wat per BANKOORPLASING betaal word, moet aan 'n bank gekoppel wees"}},
              "DBNavigatorBank", "DBGridBank", DataSource7, {{t("Bank"), {}, 300}});
    tablePage(addPage("TabSheetGradings", "Gradings"),
              {{"LabelGradings1", "Opsionele veld"},
               {"LabelGradings2", "Werknemergradering. Voorbeeld : Geskoold , Halfgeskoold , Ongeskoold "}},
              "DBNavigatorGrad", "DBGridGrad", DataSource8,
              {{t("Gradering"), {}, 200}, {t("Omskrywing"), t("Verdere Omskrywing"), 500}});
    tablePage(addPage("TabSheetDepartments", "Departments"),
              {{"LabelDepartments1", "Kostebepaling kan per departement gedoen word"},
               {"LabelDepartments2", "Voorbeeld : Produksie, Finansies, Tegnies, Werkswinkel, ens."},
               {"LabelDepartments3", "Opsionele veld"}},
              "DBNavigatorDept", "DBGridDept", DataSource9, {{t("Departement"), {}, 200}});
    tablePage(addPage("TabSheetWorkGroups", "Work Groups"),
              {{"LabelWorkGroups1", "Elke werknemer moet aan 'n werkspan gekoppel wees."},
               {"LabelWorkGroups2", "Betaalstrokies en bywoningsregisters word per werkspan gedruk."},
               {"LabelWorkGroups3", "Muntstukke en kostebepaling kan per werkspan gedoen word"}},
              "DBNavigatorWspan", "DBGridWspan", DataSource4, {{t("Werkspan"), {}, 200}});

    // The benefits of the position current on "Jobs".
    QWidget *page = addPage("TabSheetBenefits", "Benefits");
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(caption(t("Voordele"), page, t("LabelBenefits1")));
    layout->addWidget(
        note(t("Voordele kan vir elke pos opgestel word. Kies eers die betrokke pos op die POS-bladsy. "
               "Die voordele hieronder sal in die dienskontrak vermeld word."),
             page, t("LabelBenefits2")));
    auto *nav = new DbNavigator(page);
    nav->setObjectName(t("DBNavigatorPosVoordele"));
    nav->setDataSource(DataSource10);
    // No moving, inserting or deleting here: the record is chosen on the Jobs tab, and this
    // navigator just saves or drops the edit.
    nav->setVisibleButtons({NavButton::Post, NavButton::Cancel});
    auto *row = new QHBoxLayout;
    row->addWidget(nav);
    row->addStretch(1);
    layout->addLayout(row);
    // The memo uses DataSource10, as the Jobs grid does, so it shows the Voordele field of the
    // position selected there.
    layout->addWidget(employees::form::bound<platform::ui::DbMemo>(page, t("DBMemoPosVoordele"), DataSource10,
                                                                   t("Voordele")),
                      1);

    tablePage(addPage("TabSheetDuties", "Duties"),
              {{"LabelDuties1",
                "Pligte kan vir elke pos opgestel word. Kies eers die betrokke pos op die POS-bladsy. "
                "Die pligte hieronder sal in die dienskontrak vermeld word."}},
              "DBNavigatorPosDet", "DBGridPosDet", DataSource58, {{t("Plig"), {}, 500}});
    // The same source as on Benefits: moving to another row here also changes the record that tab
    // edits.
    tablePage(addPage("TabSheetJobs", "Jobs"), {{"LabelJobs1", "Voer die minimum tarief vir elke pos in."}},
              "DBNavigatorPosnaam", "DBGridPosnaam", DataSource10,
              {{t("Posbenaming"), {}, 180},
               {t("Ure"), t("Ure of Dae in 1 betaalperiode"), 190},
               {t("Uurtarief"), t("Uur of Dag tarief"), 130},
               {t("Omskrywing"), t("Kortlikse Omskrywing van pos"), 400}});
}
