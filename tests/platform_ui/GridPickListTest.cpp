// A grid column's pick list: its cells edited in an editable drop-down of the names, which takes
// a name typed freely too; columns without one keep the plain edit.

#include <gtest/gtest.h>

#include "platform/db/MemDataset.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Seam.h"
#include "platform/ui/testing/TestSeam.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QLineEdit>

using namespace platform::ui;
namespace db = platform::db;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

class GridPickList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rows.addField("Projek", db::FieldType::Alpha, 40);
        rows.addField("Hoev", db::FieldType::Number);
        rows.open();
        rows.append();
        rows.fieldByName("Projek").setAsString(text("Blok 1"));
        rows.fieldByName("Hoev").setAsFloat(3);
        rows.post();
        source.setDataSet(&rows);
        grid.setDataSource(&source);
        grid.setColumns({{text("Projek"), {}, 120}, {text("Hoev"), {}, 60}});
        grid.resize(300, 200);
        grid.show();
        processPendingMessages();
    }

    // Opens the editor of the first row's cell in the column and returns it.
    QWidget *editCell(int column)
    {
        const QModelIndex cell = grid.model()->index(0, column);
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        return grid.indexWidget(cell) ? grid.indexWidget(cell) : grid.viewport()->focusWidget();
    }

    // Hands the editor's text to the cell and closes it, as Enter does.
    void commit(QWidget *editor)
    {
        emit grid.itemDelegate()->commitData(editor);
        emit grid.itemDelegate()->closeEditor(editor);
        processPendingMessages();
    }

    ScriptedUi ui;
    db::MemDataset rows;
    db::DataSource source;
    DbGrid grid;
};

} // namespace

TEST_F(GridPickList, TheDropDownOffersTheNamesAndTakesAChosenOrTypedName)
{
    EXPECT_TRUE(grid.setPickList(text("projek"), {text("Blok 1"), text("Blok 2"), text("Blok 3")}));
    EXPECT_FALSE(grid.setPickList(text("Aktiwiteit"), {text("Pluk")})) << "no such column";
    struct Case
    {
        const char *what;
        int choose;        // the item chosen, -1: typed
        const char *typed; // the text typed when none is chosen
        const char *stored;
    };
    const Case cases[] = {
        {"a name chosen", 1, "", "Blok 2"},
        {"a name typed freely", -1, "Nuwe blok", "Nuwe blok"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto *box = qobject_cast<QComboBox *>(editCell(0));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isEditable());
        QStringList offered;
        for (int i = 0; i < box->count(); ++i)
            offered << box->itemText(i);
        EXPECT_EQ(offered, (QStringList{text("Blok 1"), text("Blok 2"), text("Blok 3")}));
        if (c.choose >= 0)
            box->setCurrentIndex(c.choose);
        else
            box->setEditText(text(c.typed));
        commit(box);
        rows.post();
        EXPECT_EQ(rows.fieldByName("Projek").asString(), text(c.stored));
    }
}

TEST_F(GridPickList, TheEditorStartsWithTheCellsTextAndAColumnWithoutNamesKeepsThePlainEdit)
{
    grid.setPickList(text("Projek"), {text("Blok 2")});
    auto *box = qobject_cast<QComboBox *>(editCell(0));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), text("Blok 1"));
    emit grid.itemDelegate()->closeEditor(box);
    processPendingMessages();
    EXPECT_NE(qobject_cast<QLineEdit *>(editCell(1)), nullptr);
    grid.setPickList(text("Projek"), {});
    emit grid.itemDelegate()->closeEditor(grid.viewport()->focusWidget());
    processPendingMessages();
    EXPECT_EQ(qobject_cast<QComboBox *>(editCell(0)), nullptr) << "an emptied list: the plain edit";
}
