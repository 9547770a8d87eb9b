// A lookup box without a field of its own: the name chosen stays chosen while its list is read
// again, and goes when its record does.

#include <gtest/gtest.h>

#include "platform/db/MemDataset.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Seam.h"
#include "platform/ui/testing/TestSeam.h"

using namespace platform::ui;
namespace db = platform::db;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// Each case builds its own dataset and box and chooses "Blok 2". The dataset then gains "Blok 3"
// or loses "Blok 2", and after reloadList the box must show the old choice or nothing.
TEST(LookupChoice, AnUnboundBoxKeepsItsChoiceOverListReloadsWhileTheNameIsListed)
{
    struct Case
    {
        const char *what;
        bool deleteChosen;
        const char *shown;
    };
    const Case cases[] = {
        {"a name added to the list", false, "Blok 2"},
        {"the chosen name deleted", true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedUi ui;
        db::MemDataset projects;
        projects.addField("Projek", db::FieldType::Alpha, 40);
        projects.open();
        for (const char *name : {"Blok 1", "Blok 2"}) {
            projects.append();
            projects.fieldByName("Projek").setAsString(text(name));
            projects.post();
        }
        db::DataSource source(&projects);
        DbLookupComboBox box;
        box.setListSource(&source);
        box.setKeyField(text("Projek"));
        EXPECT_EQ(box.currentText(), QString()) << "nothing chosen at first";
        // Index 1 is "Blok 2", the second record appended.
        box.setCurrentIndex(1);
        if (c.deleteChosen) {
            // deleteRecord removes the current record, so the cursor must first be on "Blok 2",
            // the last one. Without this step the case would depend on where the box left the
            // cursor.
            projects.last();
            projects.deleteRecord();
        } else {
            projects.append();
            projects.fieldByName("Projek").setAsString(text("Blok 3"));
            projects.post();
        }
        box.reloadList();
        // After the deletion the text must be empty; falling back to "Blok 1" would be a choice
        // the user never made.
        EXPECT_EQ(box.currentText(), text(c.shown));
    }
}

} // namespace
