// The employee master form: its openers, showing and closing, the pay-file refresh, the orders
// and the active-only list, the search by identity number, the photo, the position close-up and
// the blinking warning.

#include "EmployeeFormFixture.h"

#include "data/forms/Progress.h"
#include "data/logic/SharedState.h"

#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Language.h"
#include "support/QtPrint.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using platform::db::DatasetState;
using platform::ui::Answer;

namespace {

// The source literals are UTF-8, so they are decoded explicitly here. The table, field and control
// names in the tests pass through this too.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

// The opener owns the form's lifetime. While the form is up, both the global FormIndiens and the
// shared state refer to it, and both must be empty again after a normal close as well as after an
// opener that throws.
TEST_F(EmployeeFormTest, MainWindowOpenerShowsTheFormAndLeavesNoFormBehindEvenWhenCreationFails)
{
    addEmployee(1, text("Botha J"), text("Aktief"));
    openAsMainWindow();
    // Set from inside the callback and checked after it, so the test fails if the form is never
    // shown and the callback never runs.
    bool shown = false;
    showForm([&](TFormIndiens &form) {
        shown = form.isVisible();
        EXPECT_EQ(FormIndiens, &form);
        EXPECT_TRUE(bool(data::employeeState.FormIndiens));
        EXPECT_EQ(form.windowTitle(), text("KORVEL LONE - EMPLOYEE INFORMATION"));
        EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
        EXPECT_FALSE(platform::ui::closeFromTitleBar(form)); // no close box
        EXPECT_EQ(form.Edit1->text(), text("Payroll"));
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(FormIndiens, nullptr);
    EXPECT_FALSE(bool(data::employeeState.FormIndiens));

    // Without a payroll the form cannot be made; nothing of it is left.
    dm->setPayrollFolder(QString());
    // With the payroll folder emptied the opener throws. The two checks that follow matter because
    // a pointer left set here would make later code believe that a form is still open.
    EXPECT_THROW(showEmployeeMasterFromMainWindow(nullptr), std::runtime_error);
    EXPECT_EQ(FormIndiens, nullptr);
    EXPECT_FALSE(bool(data::employeeState.FormIndiens));
    EXPECT_EQ(ui.problems(), QStringList());
}

// Covers the opener used from the pay sheet. It lists one employee, leaves the pay lines in memory
// alone, and on return has the position and gender written to that employee's pay-sheet row.
TEST_F(EmployeeFormTest, PaySheetOpenerShowsTheCurrentEmployeeAndCopiesPositionAndGenderBack)
{
    for (int n : {1, 2, 3}) {
        addEmployee(n, QStringLiteral("Werker %1").arg(n), text("Aktief"),
                    {{text("Geslag"), text("Manlik")}});
        addPaySheet(n, {{text("Naam"), QStringLiteral("Werker %1").arg(n)}});
    }
    addRow(text("POSNAAM.DB"), {{text("Posbenaming"), text("Klerk")}, {text("Ure"), 40}});
    openAsPaySheet(2);
    // These recognisable values stand for a pay sheet in progress. The main-window opening reloads
    // the pay lines from file, so finding 7, 3 and the text unchanged afterwards shows that this
    // path does not.
    data::paySheetState.PaySheetOpen = true;
    data::paySheetState.PayLineFlags[1] = {7, 3};
    data::paySheetState.PayLineTexts[1].description = text("Soos die betaalstaat");
    // Both questions are answered No, so neither the rate nor the duties change and the test sees
    // just the copy of position and gender. The answers are queued before the form opens because
    // the questions come up while it is running.
    ui.answer(Answer::No).answer(Answer::No); // the close-up's tariff and duties questions

    // The handler has to be registered before the opener is called, since it works on the form
    // while the opener is still running.
    ui.onForm(text("TFormIndiens"), [&](QDialog &dialog) {
        auto &form = static_cast<TFormIndiens &>(dialog);
        QApplication::processEvents();
        // Three employees exist, but the form was opened for number 2 and lists that one alone.
        EXPECT_EQ(listed(form), QVariantList{2});
        // Table9 and Table10 are open while the form is up and must be closed again once the
        // opener returns, which is checked at the end.
        EXPECT_TRUE(dm->Table9.active());
        EXPECT_TRUE(dm->Table10.active());
        platform::ui::setText(form, text("a6"), text("Vroulik"));
        platform::ui::setText(form, text("b2"), text("Klerk"));
        // Posting from the navigator stores the employee before the form closes, so the new
        // position and gender are in the file for the pay sheet to receive.
        form.DBNavigator3->click(platform::ui::NavButton::Post);
    });
    showEmployeeMasterFromPaySheet(nullptr);

    EXPECT_EQ(FormIndiens, nullptr);
    EXPECT_TRUE(data::paySheetState.PaySheetOpen);
    EXPECT_EQ(data::paySheetState.PayLineFlags[1].money, 7);
    EXPECT_EQ(data::paySheetState.PayLineFlags[1].fixed, 3);
    EXPECT_EQ(data::paySheetState.PayLineTexts[1].description, text("Soos die betaalstaat"));
    EXPECT_EQ(valueOf(text("BSTAAT.DB"), text("Nommer"), 2, text("Posnaam")), QVariant(text("Klerk")));
    EXPECT_EQ(valueOf(text("BSTAAT.DB"), text("Nommer"), 2, text("Geslag")), QVariant(text("Vroulik")));
    // Employee 1 was added with the gender Manlik, yet its pay-sheet row still has none. The copy
    // goes to the current employee and not to the whole pay sheet.
    EXPECT_EQ(valueOf(text("BSTAAT.DB"), text("Nommer"), 1, text("Geslag")), QVariant());
    EXPECT_FALSE(dm->Table9.active());
    EXPECT_FALSE(dm->Table10.active());
    EXPECT_EQ(ui.problems(), QStringList());
}

// Covers the side effects of showing the form: a first employee record without a number is
// deleted, the payroll name is written to Finger.ini, and the pay-line texts are read again from
// REKENING.DB.
TEST_F(EmployeeFormTest, ShowingWritesFingerIniDropsANumberlessFirstRecordAndReloadsThePayLines)
{
    // This row has a name and a status but no Nommer. It is added first so that it is the record
    // the form meets at the start.
    addRow(text("AANSTEL.DB"),
           {{text("Van & voorletters"), text("Sonder nommer")}, {text("Aktief"), text("Aktief")}});
    addEmployee(4, text("Dube S"), text("Aktief"));
    addPaySheet(4);
    openAsMainWindow();
    // A stale text that the opening must overwrite. If the reload were skipped, "oud" would still
    // be there at the comparison below.
    data::paySheetState.PayLineTexts[1].description = text("oud");
    showForm([&](TFormIndiens &form) {
        EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet1);
        EXPECT_TRUE(form.Boodskap);
        EXPECT_TRUE(dm->TableFPrints.active());
        EXPECT_EQ(ProgressForm, nullptr); // shown while the pay sheet was read, and gone
        EXPECT_EQ(listed(form), QVariantList{4});
        // The expected text is read from the table rather than written out here, so the test does
        // not depend on what the first pay line is called.
        EXPECT_EQ(data::paySheetState.PayLineTexts[1].description,
                  valueOf(text("REKENING.DB"), text("No"), 1, text("Beskrywing")).toString());
    });
    // The numberless row is gone from the file itself and not just hidden from the list.
    EXPECT_EQ(column(text("AANSTEL.DB"), text("Nommer")), QVariantList{4});
    const platform::ini::IniFile finger(QDir(home.path()).filePath(text("Finger.ini")));
    // The entry holds the payroll's name, the same text that Edit1 shows on the form, and not a
    // full path.
    EXPECT_EQ(finger.readString(text("FIND"), text("DIR")), text("Payroll"));
    EXPECT_FALSE(dm->TableFPrints.active());
}

// A new detail record typed into is stored at the close like an edit; one opened and left
// untouched is dropped rather than stored empty.
TEST_F(EmployeeFormTest, ClosingStoresANewRecordTypedIntoAndDropsAnUntouchedOne)
{
    addEmployee(1, text("Botha J"), text("Aktief"));
    addRow(text("Ontslag.db"), {{text("Nommer"), 1}, {text("EquityReason"), text("Resignation")}});
    openAsMainWindow();
    showForm([&](TFormIndiens &form) {
        platform::ui::setText(form, text("a2"), text("Botha"));
        platform::ui::setText(form, text("DBEditEquityReason"), text("Other"));
        // The typing has put the table into Edit and the callback ends without a post, which
        // leaves the storing to the close.
        EXPECT_EQ(dm->Table12.state(), DatasetState::Edit);
    });
    EXPECT_EQ(valueOf(text("AANSTEL.DB"), text("Nommer"), 1, text("Handelsnaam")), QVariant(text("Botha")));
    // There is still one row, so the existing record was changed and no second one was added.
    EXPECT_EQ(column(text("Ontslag.db"), text("EquityReason")), QVariantList{text("Other")});

    showForm([&](TFormIndiens &form) {
        form.DBNavigatorOntslag->click(platform::ui::NavButton::Insert);
        platform::ui::setText(form, text("DBEditEquityReason"), text("Misconduct"));
        EXPECT_EQ(dm->TableOntslag.state(), DatasetState::Insert);
    });
    EXPECT_EQ(column(text("Ontslag.db"), text("EquityReason")),
              (QVariantList{text("Other"), text("Misconduct")}));
    // The test never fills in Nommer for the inserted record. The second 1 shows that the new row
    // was linked to the current employee.
    EXPECT_EQ(column(text("Ontslag.db"), text("Nommer")), (QVariantList{1, 1}));

    showForm([&](TFormIndiens &form) {
        form.DBNavigatorOntslag->click(platform::ui::NavButton::Insert);
        // The state is Insert here too, exactly as in the previous opening. What separates the two
        // cases at the close is whether something was typed.
        EXPECT_EQ(dm->TableOntslag.state(), DatasetState::Insert);
    });
    EXPECT_EQ(column(text("Ontslag.db"), text("EquityReason")),
              (QVariantList{text("Other"), text("Misconduct")}));
    EXPECT_EQ(ui.problems(), QStringList());
}

// An edit left pending on every page of the form, through its memo where the page has one and
// otherwise as a grid leaves it in its row: closing stores each of them.
TEST_F(EmployeeFormTest, ClosingStoresThePendingEditOfEveryPage)
{
    addEmployee(1, text("Botha J"), text("Aktief"));
    addRow(text("POSNAAM.DB"), {{text("Posbenaming"), text("Klerk")}});
    // One row per page: the file, the key field and value that find its test record, the field to
    // be changed, and the control to type into. A null memo means that the field is set directly
    // on the table.
    struct Page
    {
        const char *table, *key, *field, *memo; // memo: the control typed into, or none
        QVariant keyValue;
    };
    const Page pages[] = {
        {"AANSTEL1.DB", "Kloknr", "Besonderhede", "DBMemoBesonderhede", 1},
        {"PligVer.DB", "No", "Plig", nullptr, 1},
        {"VORDER.DB", "KlokNr", "Opmerking", nullptr, 1},
        {"KURSUSSE.DB", "KlokNr", "Kursusbeskrywing", nullptr, 1}, // its side memo is read-only
        {"WAARSKU.DB", "KlokNr", "Oortreding", "DBMemoOortreding", 1},
        {"AANPRYS.DB", "KlokNr", "Aanprysing", "DBMemoAanprysing", 1},
        {"PERSOPM.DB", "KlokNr", "Debiete", "DBMemoDebiete", 1},
        {"Ontslag.db", "Nommer", "EquityReason", "DBEditEquityReason", 1},
        {"GRAD.DB", "Gradering", "Omskrywing", nullptr, text("Geskoold")},
        {"DEPT.DB", "Departement", "Hoev", nullptr, text("Winkel")},
        {"PosDet.DB", "Posnaam", "Plig", nullptr, text("Klerk")},
    };
    // Each file gets one record holding just its key, so the field under test starts out empty.
    // POSNAAM.DB has its own row above because its benefits memo is checked separately at the end.
    for (const Page &p : pages)
        addRow(text(p.table), {{text(p.key), p.keyValue}});
    openAsMainWindow();
    // The text contains the file name, for example "Nuut in GRAD.DB", so a value that landed in
    // the wrong table would not pass.
    const auto typed = [](const Page &p) { return QStringLiteral("Nuut in %1").arg(text(p.table)); };
    showForm([&](TFormIndiens &form) {
        for (const Page &p : pages) {
            SCOPED_TRACE(p.table);
            platform::db::Dataset *table = nullptr;
            // The table is found by file name among the open ones, without regard to case, so the
            // list above need not know the data module's table numbers. Closed tables are passed
            // over, as they could not hold an edit.
            for (platform::db::Table *t : dm->tables())
                if (t->active() && t->tableName().compare(text(p.table), Qt::CaseInsensitive) == 0)
                    table = t;
            // A failed ASSERT leaves the callback, not the whole test. The remaining pages are
            // then not typed into, and the checks after showForm still run.
            ASSERT_NE(table, nullptr);
            ASSERT_FALSE(table->isEmpty());
            if (p.memo) {
                ASSERT_TRUE(platform::ui::setText(form, text(p.memo), typed(p)));
            } else if (table->fieldByName(text(p.field)).type() == platform::db::FieldType::Number) {
                // A text such as "Nuut in DEPT.DB" does not suit a number field, so the value 7 is
                // used there and compared as a number further down.
                table->edit();
                table->fieldByName(text(p.field)).setAsFloat(7);
            } else {
                table->edit();
                table->fieldByName(text(p.field)).setAsString(typed(p));
            }
            // All these edits stay pending side by side: none is posted before the next page is
            // changed, so the close has to deal with the whole set.
            EXPECT_EQ(table->state(), DatasetState::Edit);
        }
        // The employee's own memo and the position's benefits on the setup page.
        platform::ui::setText(form, text("DBMemoVoordele"), text("Mediese fonds"));
        platform::ui::setText(form, text("DBMemoPosVoordele"), text("Pensioen"));
    });
    for (const Page &p : pages) {
        SCOPED_TRACE(p.table);
        const QVariant stored = valueOf(text(p.table), text(p.key), p.keyValue, text(p.field));
        // Hoev is the field that received 7 in place of the text, so it is compared as a number.
        if (text(p.field) == text("Hoev"))
            EXPECT_EQ(stored.toDouble(), 7.0);
        else
            EXPECT_EQ(stored.toString(), typed(p));
    }
    EXPECT_EQ(valueOf(text("AANSTEL.DB"), text("Nommer"), 1, text("Voordele")).toString(),
              text("Mediese fonds"));
    EXPECT_EQ(valueOf(text("POSNAAM.DB"), text("Posbenaming"), text("Klerk"), text("Voordele")).toString(),
              text("Pensioen"));
    EXPECT_EQ(ui.problems(), QStringList());
}

// A pending edit that cannot be stored keeps the form open with the engine's message.
TEST_F(EmployeeFormTest, AnEditThatCannotBeStoredKeepsTheFormOpen)
{
    addEmployee(1, text("Botha J"), text("Aktief"));
    addRow(text("WAARSKU.DB"), {{text("KlokNr"), 1}, {text("Opmerking"), text("Laat")}});
    openAsMainWindow();
    // Visibility must be noted inside the callback, right after the refused close, because the
    // form is gone once showForm returns.
    bool stayedOpen = false;
    showForm([&](TFormIndiens &form) {
        platform::ui::setText(form, text("DBMemoOortreding"), text("Weer laat"));
        // Another workstation changes the warning meanwhile: the post is refused.
        platform::db::Table elsewhere(payroll, text("WAARSKU.DB"));
        elsewhere.open();
        elsewhere.first();
        elsewhere.edit();
        elsewhere.fieldByName(text("Opmerking")).setAsString(text("Elders"));
        elsewhere.post();
        // The close is tried with the edit pending. The form has to stay visible and the table in
        // Edit, so that the typed text is not lost.
        form.reject();
        stayedOpen = form.isVisible();
        EXPECT_EQ(dm->Table13.state(), DatasetState::Edit);
        dm->Table13.cancel(); // the user gives the edit up; the form can close now
    });
    EXPECT_TRUE(stayedOpen);
    ASSERT_GE(ui.shown().size(), 2); // the form, then the refusal
    const auto &refusal = ui.shown().at(1);
    EXPECT_EQ(refusal.kind, platform::ui::MessageKind::Error);
    EXPECT_FALSE(refusal.text.isEmpty());
    // The field was empty from the start and still is, so the refused text did not reach the file.
    EXPECT_EQ(valueOf(text("WAARSKU.DB"), text("KlokNr"), 1, text("Oortreding")), QVariant());
}

// Posting an employee carries the name, language and second number over to the pay-sheet row with
// the same number. Employee 6 has no such row and covers the case where there is nothing to
// update.
TEST_F(EmployeeFormTest, RefreshCopiesNameLanguageAndSecondNumberToThePaySheet)
{
    addEmployee(5, text("Kort"), text("Aktief"), {{text("Taalvoorkeur"), text("Afrikaans")}});
    addPaySheet(5, {{text("Naam"), text("Kort")}, {text("Taal"), text("Afrikaans")}});
    addEmployee(6, text("Sonder betaalstaat"), text("Aktief"));
    openAsMainWindow();
    const QString longName = text("Mahlangu-Vilakazi Thandekile Nomvula Zand"); // 41 characters
    showForm([&](TFormIndiens &form) {
        ASSERT_TRUE(dm->Table12.locate({text("Nommer")}, {5}));
        // The rename entry unlocks the name box, and the white background shows the user that it
        // can be typed in.
        form.action(text("Editorrename1"))->trigger();
        EXPECT_FALSE(form.DBEditNaam->isReadOnly());
        EXPECT_EQ(form.DBEditNaam->palette().color(QPalette::Base), QColor(Qt::white));
        platform::ui::setText(form, text("DBEditNaam"), longName);
        platform::ui::setText(form, text("DBComboBox1"), text("Engels"));
        platform::ui::setText(form, text("DBEdit6"), text("SS-77"));
        form.DBNavigator3->click(platform::ui::NavButton::Post);

        ASSERT_TRUE(dm->Table12.locate({text("Nommer")}, {6}));
        platform::ui::setText(form, text("DBEditNaam"), text("Nog steeds sonder"));
        form.DBNavigator3->click(platform::ui::NavButton::Post);
    });
    // The pay sheet takes the first 30 characters: from the 41 typed it keeps "Mahlangu-Vilakazi
    // Thandekile N".
    EXPECT_EQ(valueOf(text("BSTAAT.DB"), text("Nommer"), 5, text("Naam")), QVariant(longName.left(30)));
    EXPECT_EQ(valueOf(text("BSTAAT.DB"), text("Nommer"), 5, text("Taal")), QVariant(text("Engels")));
    EXPECT_EQ(valueOf(text("BSTAAT.DB"), text("Nommer"), 5, text("Alfanommer")), QVariant(text("SS-77")));
    EXPECT_EQ(valueOf(text("AANSTEL.DB"), text("Nommer"), 6, text("Van & voorletters")),
              QVariant(text("Nog steeds sonder")));
    // Posting employee 6 stored the new name but did not create a pay-sheet row.
    EXPECT_EQ(column(text("BSTAAT.DB"), text("Nommer")), QVariantList{5});
    // The form's own line is the whole transcript, so the missing pay-sheet row is passed over
    // without a message.
    EXPECT_EQ(ui.lines(), QStringList{text("form TFormIndiens -> rejected")});
}

// The pay sheet cannot take the refresh (here it is read-only): the user is told in the interface
// language, the employee's post stays, and the pay-sheet record is left as it was.
TEST_F(EmployeeFormTest, ARefreshThatFailsIsReportedAndTheEmployeeStaysPosted)
{
    // Runs once in Afrikaans and once in English. Each pass uses its own employee number, 5 and
    // then 6, so the rows of the first pass do not affect the lookups of the second.
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english);
        platform::ui::setEnglish(english);
        // The second pass starts with the tables that the first one left behind, so they are
        // closed before rows are added and the form is opened again.
        dm->closeAll();
        const int number = english ? 6 : 5;
        addEmployee(number, text("Kort"), text("Aktief"));
        addPaySheet(number, {{text("Naam"), text("Kort")}});
        openAsMainWindow();
        // Clears the messages of the previous pass, as exactly one error is expected in each.
        ui.clearTranscript();
        showForm([&](TFormIndiens &form) {
            ASSERT_TRUE(dm->Table12.locate({text("Nommer")}, {number}));
            // Table16 is the pay sheet as the form uses it. Making it read-only blocks the refresh
            // but not the employee's own post, and it must be lifted again because the data module
            // serves both passes.
            dm->Table16.setReadOnly(true);
            form.action(text("Editorrename1"))->trigger();
            platform::ui::setText(form, text("DBEditNaam"), text("Langer"));
            form.DBNavigator3->click(platform::ui::NavButton::Post);
            // Neither table may be left in an edit state: the employee has been posted, and the
            // failed refresh must not leave a half-made pay-sheet edit for the close to trip over.
            EXPECT_FALSE(dm->Table12.isEditing());
            EXPECT_FALSE(dm->Table16.isEditing());
            dm->Table16.setReadOnly(false);
        });
        EXPECT_EQ(valueOf(text("AANSTEL.DB"), text("Nommer"), number, text("Van & voorletters")),
                  QVariant(text("Langer")));
        EXPECT_EQ(valueOf(text("BSTAAT.DB"), text("Nommer"), number, text("Naam")), QVariant(text("Kort")));
        const QStringList errors = ui.lines().filter(QStringLiteral("error: "));
        ASSERT_EQ(errors.size(), 1);
        const QString said = english ? text("error: The pay sheet could not be updated: ")
                                     : text("error: Die betaalstaat kon nie opgedateer word nie: ");
        EXPECT_TRUE(errors.first().startsWith(said)) << errors.first().toStdString();
        EXPECT_GT(errors.first().size(), said.size()); // followed by the engine's own message
    }
}

TEST_F(EmployeeFormTest, SortOrdersAndTheActiveOnlyListWhichTheNextOpeningForgets)
{
    addEmployee(1, text("Botha"), text("Onaktief"));
    addEmployee(2, text("Cele"), text("Aktief"));
    addEmployee(3, text("Adams"), text("Aktief"));
    openAsMainWindow();
    // With Botha (1) inactive, Cele (2) and Adams (3), the alphabetical order with inactive
    // persons last is Adams, Cele, Botha, hence 3, 2, 1. The numerical order with inactive persons
    // last gives 2, 3, 1.
    const struct
    {
        const char *entry;
        QVariantList numbers;
    } orders[] = {
        {"Alphabeticallybutwithinactivepersonslast1", {3, 2, 1}},
        {"Numericalregardlessifinactive1", {1, 2, 3}},
        {"Numericalbutwithinactivepersonslast1", {2, 3, 1}},
    };
    showForm([&](TFormIndiens &form) {
        // A fresh form starts in numerical order with inactive persons last, the same result as
        // the third entry above.
        EXPECT_EQ(listed(form), (QVariantList{2, 3, 1}));
        for (const auto &order : orders) {
            form.action(text(order.entry))->trigger();
            EXPECT_EQ(listed(form), order.numbers) << order.entry;
        }
        platform::ui::setChecked(form, text("CheckBox1"), true);
        EXPECT_EQ(listed(form), (QVariantList{2, 3}));
        EXPECT_TRUE(dm->Table12.filtered());
    });
    // The filter sits on the shared table and would outlast the form, so closing must take it off.
    // The next opening then shows inactive employee 1 again.
    EXPECT_FALSE(dm->Table12.filtered());
    showForm([&](TFormIndiens &form) {
        EXPECT_FALSE(form.CheckBox1->isChecked());
        EXPECT_EQ(listed(form), (QVariantList{2, 3, 1}));
    });
    EXPECT_EQ(ui.problems(), QStringList());
}

TEST_F(EmployeeFormTest, IdentitySearchFindsTheTextAnywhereInCapitalsFromTheFirstRecord)
{
    addEmployee(1, text("Een"), text("Aktief"), {{text("ID nommer"), text("8001015009087")}});
    addEmployee(2, text("Twee"), text("Aktief"), {{text("ID nommer"), text("XA1234")}});
    addEmployee(3, text("Drie"), text("Aktief"), {{text("ID nommer"), text("7707075001082")}});
    openAsMainWindow();
    // "a12" finds XA1234 because the typed text is put in capitals. "50" occurs in the numbers of
    // employees 1 and 3, and the first one wins, while "5001" occurs in that of 3 alone. "zzz"
    // matches nothing and leaves the first record current.
    const struct
    {
        const char *typed;
        int found;
    } searches[] = {
        {"0101", 1}, {"a12", 2}, {"zzz", 1}, {"50", 1}, {"5001", 3},
    };
    showForm([&](TFormIndiens &form) {
        for (const auto &search : searches) {
            // Starting from the last record shows that the search begins at the top: a search
            // going forward from here would miss employees 1 and 2.
            dm->Table12.last();
            form.EditSearchID2->setText(text(search.typed));
            EXPECT_EQ(dm->Table12.fieldByName(text("Nommer")).asInteger(), search.found) << search.typed;
            // The display must be switched on again after every search, including the one that
            // finds nothing, or the form would stop following the table.
            EXPECT_FALSE(dm->Table12.controlsDisabled());
        }
    });
}

TEST_F(EmployeeFormTest, PhotoIsImportedFromABitmapAndRemovedAfterTheQuestion)
{
    addEmployee(1, text("Botha"), text("Aktief"));
    openAsMainWindow();
    const QString file = QDir(program.path()).filePath(text("foto.bmp"));
    QImage image(20, 24, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(file, "BMP"));
    QFile bmp(file);
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    // The file's bytes are kept for comparison, because the import stores the bitmap as it is on
    // disk and does not encode it anew.
    const QByteArray bytes = bmp.readAll();

    // The replies are used up in order: the file for the import, No for the first removal and Yes
    // for the second.
    ui.choosePath(file).answer(Answer::No).answer(Answer::Yes);
    showForm([&](TFormIndiens &form) {
        form.action(text("ImportPhoto1"))->trigger();
        // Browse means that the import has already posted the record, so the photo does not wait
        // for the form to close.
        EXPECT_EQ(dm->Table12.state(), DatasetState::Browse);
        EXPECT_EQ(form.a14->picture().size(), QSize(20, 24));
        form.action(text("RemovePhoto1"))->trigger();
        EXPECT_FALSE(form.a14->picture().isNull());
        EXPECT_EQ(valueOf(text("AANSTEL.DB"), text("Nommer"), 1, text("FotoKlein")).toByteArray(), bytes);
        form.action(text("RemovePhoto1"))->trigger();
        EXPECT_TRUE(form.a14->picture().isNull());
    });
    EXPECT_TRUE(valueOf(text("AANSTEL.DB"), text("Nommer"), 1, text("FotoKlein")).isNull());
    // The first line of the transcript is the form itself, so the dialogs start at index 1.
    EXPECT_EQ(ui.lines().mid(1, 3), (QStringList{text("open file  -> ") + file,
                                                 text("confirmation: Verwyder huidige beeld ? -> No"),
                                                 text("confirmation: Verwyder huidige beeld ? -> Yes")}));
    EXPECT_EQ(ui.problems(), QStringList());
}

TEST_F(EmployeeFormTest, PhotoDialogAsksForBitmapsInTheProgramFolder)
{
    addEmployee(1, text("Botha"), text("Aktief"));
    openAsMainWindow();
    platform::ui::setEnglish(true);
    // The employee has no photo and the file dialog is cancelled, yet the removal question is
    // still asked. Neither action may leave the record in an edit state.
    ui.cancelPath().answer(Answer::No);
    showForm([&](TFormIndiens &form) {
        EXPECT_EQ(form.action(text("ImportPhoto1"))->text(), text("Import photo"));
        EXPECT_EQ(form.action(text("RemovePhoto1"))->text(), text("Remove photo"));
        form.action(text("ImportPhoto1"))->trigger();
        form.action(text("RemovePhoto1"))->trigger();
        EXPECT_EQ(dm->Table12.state(), DatasetState::Browse);
    });
    EXPECT_EQ(ui.lines().mid(1), (QStringList{text("open file  -> Cancel"),
                                              text("confirmation: Remove current image ? -> No")}));
    ASSERT_EQ(ui.fileQuestions().size(), 1);
    const platform::ui::FileQuestion &asked = ui.fileQuestions().first();
    EXPECT_EQ(asked.filter, text("Bitmaps (*.bmp)|*.bmp"));
    EXPECT_EQ(asked.defaultExtension, text("BMP"));
    EXPECT_EQ(asked.initialDir, program.path());
    EXPECT_EQ(asked.fileName, QString());
}

namespace {

// The pair of answers to the close-up's two questions, used as the parameter of the tests below.
struct CloseUp
{
    Answer tariff, duties;
};

// GoogleTest finds this function through the namespace of CloseUp, so the two must stay together.
// It makes a failing case readable, for example "tariff Yes, duties No".
void PrintTo(const CloseUp &c, std::ostream *out)
{
    *out << (c.tariff == Answer::Yes ? "tariff Yes" : "tariff No") << ", "
         << (c.duties == Answer::Yes ? "duties Yes" : "duties No");
}

class PositionCloseUp : public EmployeeFormTest, public ::testing::WithParamInterface<CloseUp>
{
};

} // namespace

// The tariff answer governs hours and rate, the duties answer governs duties and benefits.
// Arbeider and employee 7 are there to show that other positions and other people are left alone.
TEST_P(PositionCloseUp, AsksForTariffThenDutiesAndChangesWhatWasAnswered)
{
    const CloseUp answers = GetParam();
    const bool tariff = answers.tariff == Answer::Yes;
    const bool duties = answers.duties == Answer::Yes;
    addRow(text("POSNAAM.DB"), {{text("Posbenaming"), text("Klerk")},
                                {text("Ure"), 45},
                                {text("Uurtarief"), 50.5},
                                {text("Voordele"), text("Mediese fonds")}});
    addRow(text("POSNAAM.DB"), {{text("Posbenaming"), text("Arbeider")}, {text("Ure"), 48}});
    for (const char *duty : {"Tik", "Liasseer"})
        addRow(text("PosDet.DB"), {{text("Posnaam"), text("Klerk")}, {text("Plig"), text(duty)}});
    addRow(text("PosDet.DB"), {{text("Posnaam"), text("Arbeider")}, {text("Plig"), text("Grawe")}});
    addEmployee(4, text("Dube"), text("Aktief"),
                {{text("Werksure"), 40}, {text("Uurtarief"), 30}, {text("Voordele"), text("Geen")}});
    addEmployee(7, text("Ander"), text("Aktief"));
    addPaySheet(4, {{text("Tarief1"), 30}});
    for (const char *duty : {"Oud1", "Oud2"})
        addRow(text("PligVer.DB"), {{text("No"), 4}, {text("Plig"), text(duty)}});
    addRow(text("PligVer.DB"), {{text("No"), 7}, {text("Plig"), text("Bly")}});
    openAsMainWindow();
    ui.answer(answers.tariff).answer(answers.duties);
    showForm([&](TFormIndiens &form) {
        ASSERT_TRUE(dm->Table12.locate({text("Nommer")}, {4}));
        platform::ui::setText(form, text("b2"), text("Klerk"));
        // With Yes to the tariff the position's 45 hours and rate of 50.5 replace the employee's
        // 40 and 30. With No both stay as they were.
        EXPECT_EQ(dm->Table12.fieldByName(text("Werksure")).asFloat(), tariff ? 45 : 40);
        EXPECT_EQ(dm->Table12.fieldByName(text("Uurtarief")).asFloat(), tariff ? 50.5 : 30);
        // Only the duties post the employee.
        EXPECT_EQ(dm->Table12.state(), duties ? DatasetState::Browse : DatasetState::Edit);
        // The first duty listed is Tik, which belongs to Klerk, and not Arbeider's Grawe, so this
        // table follows the chosen position.
        EXPECT_EQ(dm->Table58.fieldByName(text("Plig")).asString(), text("Tik"));
        // Throws away an edit that is still pending, so that the close does not store it. What the
        // files hold afterwards is therefore just what the two answers posted themselves.
        form.DataSource12->dataSet()->cancel();
    });
    EXPECT_EQ(
        ui.lines().mid(1, 2),
        (QStringList{
            text("confirmation: Verander die tarief vir die persoon soos opgestel by Admin/Opstel/Poste "
                 "? -> ") +
                (tariff ? text("Yes") : text("No")),
            text("confirmation: Verander die Pligte en Voordele vir die persoon soos opgestel vir die "
                 "pos by Admin/Opstel/Poste ? -> ") +
                (duties ? text("Yes") : text("No"))}));
    // The pay sheet has the new rate even when the duties were refused and the employee edit was
    // cancelled, so this write does not depend on the employee's post.
    EXPECT_EQ(valueOf(text("BSTAAT.DB"), text("Nommer"), 4, text("Tarief1")).toDouble(), tariff ? 50.5 : 30);
    EXPECT_EQ(valueOf(text("AANSTEL.DB"), text("Nommer"), 4, text("Voordele")),
              QVariant(duties ? text("Mediese fonds") : text("Geen")));
    // The new hours reach the file only if both answers were Yes: the tariff puts 45 in the record
    // and the duties post it. With tariff Yes and duties No, the cancel brings back 40.
    EXPECT_EQ(valueOf(text("AANSTEL.DB"), text("Nommer"), 4, text("Werksure")).toDouble(),
              duties && tariff ? 45 : 40);
    EXPECT_EQ(valueOf(text("AANSTEL.DB"), text("Nommer"), 4, text("Posbenaming")),
              duties ? QVariant(text("Klerk")) : QVariant());
    // Read through the Numeries index so that the rows come grouped by employee number. Yes
    // replaces both old duties of employee 4 with the position's two, and Bly of employee 7
    // survives in each case.
    platform::db::Table pligVer(payroll, text("PligVer.DB"));
    pligVer.setIndexName(text("Numeries"));
    pligVer.open();
    QStringList rows;
    for (pligVer.first(); !pligVer.eof(); pligVer.next())
        rows << pligVer.fieldByName(text("No")).asString() + QLatin1Char(' ') +
                    pligVer.fieldByName(text("Plig")).asString();
    EXPECT_EQ(rows, duties ? (QStringList{text("4 Tik"), text("4 Liasseer"), text("7 Bly")})
                           : (QStringList{text("4 Oud1"), text("4 Oud2"), text("7 Bly")}));
    EXPECT_EQ(ui.problems(), QStringList());
}

// All four combinations of the two answers are run, because the employee's hours depend on both.
INSTANTIATE_TEST_SUITE_P(EmployeeFormTest, PositionCloseUp,
                         ::testing::Values(CloseUp{Answer::Yes, Answer::No}, CloseUp{Answer::No, Answer::Yes},
                                           CloseUp{Answer::Yes, Answer::Yes},
                                           CloseUp{Answer::No, Answer::No}));

// The first six digits of the identity number, 800101, give 1 January 1980. Employee 1 has 1
// February as birth date and gets the warning; employee 2 has the same number with the matching
// date and gets none.
TEST_F(EmployeeFormTest, WarningBlinksBetweenRedAndTheButtonFaceOnlyWhenThereIsOne)
{
    addEmployee(1, text("Verkeerd"), text("Aktief"),
                {{text("ID nommer"), text("8001015009087")}, {text("Geboortedatum"), QDate(1980, 2, 1)}});
    addEmployee(2, text("Reg"), text("Aktief"),
                {{text("ID nommer"), text("8001015009087")}, {text("Geboortedatum"), QDate(1980, 1, 1)}});
    openAsMainWindow();
    showForm([&](TFormIndiens &form) {
        EXPECT_EQ(form.Timer1->interval(), 400);
        EXPECT_TRUE(form.Timer1->isActive());
        ASSERT_TRUE(dm->Table12.locate({text("Nommer")}, {1}));
        EXPECT_EQ(form.LabelWarning->text(), text("ID korrespondeer nie met die geboortedatum nie !"));
        QList<QColor> colours;
        for (int tick = 0; tick < 3; ++tick) {
            // The timer's handler is called directly, so the test need not wait out the 400 ms
            // interval.
            form.Timer1Timer();
            colours << form.LabelWarning->palette().color(QPalette::WindowText);
        }
        const QColor face = form.palette().color(QPalette::Button);
        EXPECT_NE(colours[0], colours[1]);
        EXPECT_EQ(colours[0], colours[2]);
        // Three ticks must give one colour, the other, and the first again. Which of the two comes
        // first is left open, as it depends on the phase the blinking is in.
        EXPECT_TRUE((colours[0] == QColor(Qt::red) && colours[1] == face) ||
                    (colours[1] == QColor(Qt::red) && colours[0] == face));

        ASSERT_TRUE(dm->Table12.locate({text("Nommer")}, {2}));
        // One more tick after moving to the correct record shows that the blinking does not bring
        // the warning text back.
        form.Timer1Timer();
        EXPECT_EQ(form.LabelWarning->text(), QString());
    });
}

TEST_F(EmployeeFormTest, StatisticsSiteLinkFollowsTheInstallationSetting)
{
    addEmployee(1, text("Botha"), text("Aktief"));
    openAsMainWindow();
    // isHidden tells whether the link itself was hidden, whichever page is in front. Without the
    // setting it must be hidden.
    showForm([&](TFormIndiens &form) { EXPECT_TRUE(form.SICLink->isHidden()); });

    // Written between two openings: the form picks the setting up when it is next shown.
    platform::ini::IniFile(QDir(program.path()).filePath(text("KorvelLone.ini")))
        .writeString(text("Links"), text("StatisticsSite"), text("https://www.statssa.gov.za"));
    showForm([&](TFormIndiens &form) {
        // A tab widget hides the pages that are not in front, so the link's page must be current
        // before isVisibleTo can be true.
        form.PageControl1->setCurrentWidget(form.TabSheet5);
        EXPECT_TRUE(form.SICLink->isVisibleTo(&form));
        EXPECT_EQ(form.SICLink->text(), text("https://www.statssa.gov.za"));
        platform::ui::click(form, text("SICLink"));
    });
    EXPECT_TRUE(ui.lines().contains(text("open https://www.statssa.gov.za")));
    EXPECT_EQ(ui.problems(), QStringList());
}

// With Yes to the duties the employee is posted as well. If that post is refused, the old duties
// must still be there, both in the open table and in the file.
TEST_F(EmployeeFormTest, DutiesStayAsTheyWereWhenTheEmployeeCannotBePosted)
{
    addRow(text("POSNAAM.DB"),
           {{text("Posbenaming"), text("Klerk")}, {text("Voordele"), text("Mediese fonds")}});
    addRow(text("PosDet.DB"), {{text("Posnaam"), text("Klerk")}, {text("Plig"), text("Tik")}});
    addEmployee(4, text("Dube"), text("Aktief"));
    for (const char *duty : {"Oud1", "Oud2"})
        addRow(text("PligVer.DB"), {{text("No"), 4}, {text("Plig"), text(duty)}});
    openAsMainWindow();
    ui.answer(Answer::No).answer(Answer::Yes);
    showForm([&](TFormIndiens &form) {
        // This edit is begun before the other workstation's change, so the form holds an outdated
        // version of the record and its post is refused.
        platform::ui::setText(form, text("a2"), text("Dube"));
        // Another workstation changes the employee meanwhile: the post is refused.
        platform::db::Table elsewhere(payroll, text("AANSTEL.DB"));
        elsewhere.open();
        ASSERT_TRUE(elsewhere.locate({text("Nommer")}, {4}));
        elsewhere.edit();
        elsewhere.fieldByName(text("Krimrekord")).setAsString(text("Geen"));
        elsewhere.post();
        platform::ui::setText(form, text("b2"), text("Klerk"));
        EXPECT_EQ(dm->Table12.state(), DatasetState::Edit);
        QStringList duties;
        for (dm->Table56.first(); !dm->Table56.eof(); dm->Table56.next())
            duties << dm->Table56.fieldByName(text("Plig")).asString();
        EXPECT_EQ(duties, (QStringList{text("Oud1"), text("Oud2")}));
        // Drops the edit that cannot be stored; otherwise the close would try the same post again
        // and the form would stay open.
        dm->Table12.cancel();
    });
    EXPECT_EQ(column(text("PligVer.DB"), text("Plig")), (QVariantList{text("Oud1"), text("Oud2")}));
    EXPECT_EQ(valueOf(text("AANSTEL.DB"), text("Nommer"), 4, text("Voordele")), QVariant());
    // The four entries are the form, the two questions and then the refusal, which is why the
    // error is looked up at index 3.
    ASSERT_EQ(ui.shown().size(), 4);
    EXPECT_EQ(ui.shown().at(3).kind, platform::ui::MessageKind::Error);
}
