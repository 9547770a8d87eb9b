// Marking whole rows of a data grid by Control-click, and the list of marks.

#include <gtest/gtest.h>

#include "platform/db/Filter.h"
#include "platform/db/MemDataset.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Seam.h"
#include "platform/ui/testing/TestSeam.h"

#include <QTest>

using namespace platform::ui;
namespace db = platform::db;

namespace {

// Shows four people in a grid that allows several marks. Their numbers 4, 7, 9 and 12 differ from
// the row indexes 0 to 3, so a test can't mistake a row index for a value. The grid is declared
// last and so destroyed first, while the source and dataset it uses still exist.
class GridMarking : public ::testing::Test
{
protected:
    void SetUp() override
    {
        people.addField("Nommer", db::FieldType::Integer);
        people.addField("Naam", db::FieldType::Alpha, 20);
        people.open();
        for (const auto &[n, name] :
             QList<std::pair<int, const char *>>{{4, "Anna"}, {7, "Piet"}, {9, "Sipho"}, {12, "Thandi"}}) {
            people.append();
            people.fieldByName("Nommer").setAsInteger(n);
            people.fieldByName("Naam").setAsString(QString::fromUtf8(name));
            people.post();
        }
        source.setDataSet(&people);
        grid.setDataSource(&source);
        grid.setMultiSelect(true);
        grid.resize(400, 300);
        grid.show();
        processPendingMessages();
    }

    void clickRow(int row, Qt::KeyboardModifiers modifiers)
    {
        // visualRect answers in viewport coordinates, so the click must go to the viewport and not
        // to the grid itself. The grid has to be shown for this, which SetUp sees to.
        const QRect cell = grid.visualRect(grid.model()->index(row, 1));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, cell.center());
        processPendingMessages();
    }

    ScriptedUi ui;
    db::MemDataset people;
    db::DataSource source;
    DbGrid grid;
};

} // namespace

TEST_F(GridMarking, ControlClickTogglesRowsAndAPlainClickOnlyMoves)
{
    clickRow(2, Qt::ControlModifier);
    clickRow(0, Qt::ControlModifier);
    clickRow(3, Qt::ControlModifier);
    clickRow(1, Qt::NoModifier); // moves the dataset, marks nothing
    EXPECT_EQ(people.fieldByName("Nommer").asInteger(), 7);
    // In row order, whatever the order of the clicks.
    EXPECT_EQ(grid.markedValues("Nommer"), (QVariantList{4, 9, 12}));
    clickRow(2, Qt::ControlModifier); // unmarks
    // The field name is matched without regard to case: "naam" finds Naam. With row 2 (Sipho)
    // unmarked, rows 0 and 3 remain.
    EXPECT_EQ(grid.markedValues("naam"), (QVariantList{QStringLiteral("Anna"), QStringLiteral("Thandi")}));
    // An unknown field gives an empty list, even though two rows are still marked.
    EXPECT_EQ(grid.markedValues("NoSuchField"), QVariantList{});
}

TEST_F(GridMarking, MarksNameTheRecordsOfTheRowsShownUnderAFilter)
{
    people.setFilter(db::where("Nommer") > 5);
    people.setFiltered(true);
    // After the reload the rows are 7, 9 and 12, so clicks on rows 0 and 2 must yield 7 and 12;
    // positions in the unfiltered data would give 4 and 9.
    grid.datasetModel()->reload();
    clickRow(0, Qt::ControlModifier);
    clickRow(2, Qt::ControlModifier);
    EXPECT_EQ(grid.markedValues("Nommer"), (QVariantList{7, 12}));
}

TEST_F(GridMarking, WithoutMultiSelectNothingIsMarked)
{
    grid.setMultiSelect(false);
    clickRow(1, Qt::ControlModifier);
    clickRow(2, Qt::ControlModifier);
    EXPECT_EQ(grid.markedValues("Nommer"), QVariantList{});
}
