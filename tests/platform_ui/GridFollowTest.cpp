/*
 * Puts two in-memory datasets, linked as master and detail, behind two grids and checks how cursor
 * and grids follow each other. Painting or reading the rows must leave the master's cursor alone,
 * while a selection in the grid or a move in code has to reach the dataset, the master grid and
 * the detail rows. The test pumps pending messages before it looks at the detail grid, so that its
 * refresh can be delivered.
 */
#include <gtest/gtest.h>

#include "platform/db/MemDataset.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Seam.h"
#include "platform/ui/testing/TestSeam.h"
#include "support/QtPrint.h"

using namespace platform::ui;
namespace db = platform::db;

namespace {

// Values go to fields by position, so each row must list them in the order of the addField calls.
void fill(db::MemDataset &ds, const QList<QVariantList> &rows)
{
    for (const QVariantList &row : rows) {
        ds.append();
        for (int f = 0; f < row.size(); ++f)
            ds.field(f).setValue(row[f]);
        ds.post();
    }
}

QStringList column(const QAbstractItemModel &model, int c)
{
    QStringList texts;
    for (int r = 0; r < model.rowCount(); ++r)
        texts << model.index(r, c).data().toString();
    return texts;
}

} // namespace

TEST(GridOverDatasets, ReadingRowsFiresNoScrollEventAndAMoveFiresOne)
{
    ScriptedUi ui;
    db::MemDataset master;
    master.addField("Nommer", db::FieldType::Integer);
    master.addField("Naam", db::FieldType::Alpha, 20);
    master.open();
    fill(master, {{1, "Anna"}, {2, "Piet"}, {3, "Sipho"}, {4, "Thandi"}});
    db::MemDataset leave;
    leave.addField("KlokNr", db::FieldType::Integer);
    leave.addField("Soort", db::FieldType::Alpha, 3);
    leave.open();
    // Number 1 has one leave row, number 3 has two, and 2 and 4 have none, so the detail grid's
    // row count tells which master record is current.
    fill(leave, {{1, "BV"}, {3, "SV"}, {3, "OV"}});
    leave.setMasterLink(&master, {"Nommer"}, {"KlokNr"});
    // Done before afterScroll is attached, so this move is not counted.
    master.locate({"Nommer"}, {2});

    int scrolls = 0;
    master.afterScroll = [&](db::Dataset &) { ++scrolls; };
    db::DataSource masterSource, leaveSource;
    masterSource.setDataSet(&master);
    leaveSource.setDataSet(&leave);
    DbGrid masterGrid, leaveGrid;
    masterGrid.setDataSource(&masterSource);
    leaveGrid.setDataSource(&leaveSource);
    masterGrid.show();
    leaveGrid.show();
    processPendingMessages();

    EXPECT_EQ(column(*masterGrid.model(), 1), (QStringList{"Anna", "Piet", "Sipho", "Thandi"}));
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(master.fieldByName("Nommer").asInteger(), 2); // reading left the cursor where it was
    EXPECT_EQ(masterGrid.currentIndex().row(), 1);
    EXPECT_EQ(leaveGrid.model()->rowCount(), 0);

    // Two rows down: one scroll event, and the detail grid follows the master.
    masterGrid.setCurrentIndex(masterGrid.model()->index(3, 1));
    masterGrid.setCurrentIndex(masterGrid.model()->index(2, 1));
    processPendingMessages();
    // Both selections count: row 1 to row 3, then row 3 to row 2.
    EXPECT_EQ(scrolls, 2);
    EXPECT_EQ(master.fieldByName("Naam").asString(), "Sipho");
    EXPECT_EQ(column(*leaveGrid.model(), 1), (QStringList{"SV", "OV"}));

    // A move made in code shows in the grid.
    master.first();
    // Checked before messages are pumped: the master grid has to follow at once, while the detail
    // rows are read after the pump.
    EXPECT_EQ(masterGrid.currentIndex().row(), 0);
    processPendingMessages();
    EXPECT_EQ(column(*leaveGrid.model(), 1), QStringList{"BV"});
}
