// The employee master form's pages "Address and Contact", "Postal", "Equity", "Medical",
// "Promotions Warnings Training etc" and "Setup": what they write into the tables, the equity
// boxes' protection, the classifier tables edited through their grids, and the pages as a clerk
// sees them in both languages.

#include "EmployeeFormFixture.h"

#include "platform/core/RegionalSettings.h"
#include "platform/db/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/core/Language.h"
#include "platform/ui/Language.h"
#include "platform/ui/testing/LayoutCheck.h"
#include "support/QtPrint.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using platform::ui::DbGrid;
using platform::ui::DbNavigator;
using platform::ui::NavButton;

namespace {

// Decodes the literal as UTF-8, so accented captions such as "Dissiplinêre Stappe  geneem" compare
// correctly with what the form shows. A null pointer gives an empty string.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// Keeps the order of the literals. QStringList comparison depends on order, so the caller must
// list the texts in the order expected or sort both sides first.
QStringList texts(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *s : list)
        out << text(s);
    return out;
}

// Adds two helpers to the shared fixture: a lookup of a stored field of employee 1 and a way of
// typing a new row into a grid. The tests below drive the real form and then compare what the
// tables hold.
class EmployeeFormPagesTest : public EmployeeFormTest
{
protected:
    // Finds the row of AANSTEL.DB whose "Nommer" is 1 and returns one field of it. A test that
    // uses this must have added employee 1 first. The result is a QVariant, so an unset field
    // gives an empty string or false when converted.
    QVariant employeeField(const char *field)
    {
        return valueOf(text("AANSTEL.DB"), text("Nommer"), 1, text(field));
    }

    // A new record through the grid's navigator: each column's value typed into the new row.
    void appendRow(TFormIndiens &form, const char *nav, const char *grid, const QVariantList &values)
    {
        // The values are matched to the grid by column position and not by field name, so a change
        // in a grid's column order changes which field each value lands in.
        auto *n = form.findChild<DbNavigator *>(text(nav));
        auto *g = form.findChild<DbGrid *>(text(grid));
        // A failed ASSERT returns from this helper alone. The failure is recorded, but the calling
        // test goes on with its next statement.
        ASSERT_TRUE(n && g) << nav;
        n->click(NavButton::Insert);
        platform::ui::DatasetModel *model = g->datasetModel();
        // The model is reloaded after Insert and before the current row is asked for, so that the
        // row number belongs to the dataset with the new record in it. A number taken earlier
        // could point at an existing row, and the values would overwrite that one.
        model->reload();
        const int row = model->currentRow();
        ASSERT_GE(row, 0) << grid;
        for (int c = 0; c < values.size(); ++c) {
            // An invalid QVariant leaves its column alone. For example {"Eerstehulp", {}, "3 dae"}
            // writes columns 0 and 2 of the course grid and does not touch the date in column 1.
            if (!values[c].isValid())
                continue;
            EXPECT_TRUE(model->setData(model->index(row, c), values[c], Qt::EditRole)) << grid << c;
        }
        // When the table refuses the row, as with a duplicate key, this helper does not cancel it.
        // The caller has to click Cancel before it goes on working with that table.
        n->click(NavButton::Post);
        QApplication::processEvents();
    }
};

} // namespace

// Sets one control at a time, posts, and reads the field back from the table. A control bound to
// the wrong field fails under its own name, because the table is checked before the next control
// is touched.
TEST_F(EmployeeFormPagesTest, EveryBoundControlWritesItsField)
{
    addEmployee(1, text("Botha J"), text("Aktief"));
    openAsMainWindow();
    // Some fields have two controls: Posadreslyn1 to Posadreslyn4, Poskode and CCodePostal. Their
    // two cases carry different values, such as "14" from d1 and "Posbus 12" from DBEdit48, so the
    // second check cannot pass on what the first control left behind. Other values test the text
    // itself: leading zeros in "0181", the apostrophe in "Mev. O'Neill" and the line break in the
    // benefits memo.
    const struct
    {
        const char *name;
        const char *field;
        const char *value;
    } cases[] = {
        {"DBEdit4", "Epos", "jan@voorbeeld.co.za"},
        {"DBEdit5", "Webadres", "www.voorbeeld.co.za"},
        {"d6", "Huistelefoon", "011 555 0101"},
        {"d7", "Naasbestaande", "Marie Botha"},
        {"d8", "NaasbTel", "082 555 0102"},
        {"DBEditCell", "Cell", "0825550103"},
        {"DBEditWerktel", "Werktel", "0115550104"},
        {"DBEditFax", "Fax", "0115550105"},
        {"DBEditBusUnitnr", "BusUnitnr", "12"},
        {"DBEditBusComplex", "BusComplex", "Sakepark"},
        {"DBEditBusStreetnr", "BusStreetnr", "7"},
        {"DBEditBusStreet", "BusStreet", "Kerkstraat"},
        {"DBEditBusSuburb", "BusSuburb", "Brooklyn"},
        {"DBEditBusCity", "BusCity", "Pretoria"},
        {"DBEditBusPostal", "BusPostal", "0181"},
        {"DBEditCountryCode", "CountryCode", "ZA"},
        {"DBEditResUnitnr", "ResUnitnr", "3"},
        {"DBEditResComplex", "ResComplex", "Eikehof"},
        {"DBEditResStreetnr", "ResStreetnr", "45"},
        {"DBEditResStreet", "ResStreet", "Eikelaan"},
        {"DBEditResSuburb", "ResSuburb", "Lynnwood"},
        {"DBEditResCity", "ResCity", "Pretoria"},
        {"DBEditResPostal", "ResPostal", "0081"},
        {"DBEditCCodeRes", "CCodeRes", "NA"},
        {"DBComboBoxPostal3218", "Postal3218", "3"},
        {"DBComboBoxPostalisCO", "PostalisCO", "Y"},
        {"DBEdit44", "CareOfPerson", "Mev. O'Neill"},
        {"DBComboBoxBoxOrBag", "BoxOrBag", "PRIVATE_BAG"},
        {"DBComboBoxPostalisBag", "PostalisBag", "X"},
        {"DBEditPostal3251", "Postal3251", "Poste Restante"},
        {"DBEditPostal3280", "Postal3280", "X123"},
        {"DBEditPOBranch", "POBranch", "Hatfield"},
        {"DBEditPoskode", "Poskode", "0028"},
        {"DBEditPostalBoxNo", "PostalBoxNo", "X55"},
        {"DBEdit45", "CCodePostal", "SZ"},
        {"DBEditPostalUnitNo", "PostalUnitNo", "9"},
        {"DBEditPostalComplex", "PostalComplex", "Plaas Rusoord"},
        {"d1", "Posadreslyn1", "14"},
        {"d2", "Posadreslyn2", "Rusoord"},
        {"d3", "Posadreslyn3", "Bronkhorstspruit"},
        {"d4", "Posadreslyn4", "Tshwane"},
        {"d5", "PoskodeRes", "1020"},
        {"DBEdit46", "CCodeStreet", "ZA"},
        {"DBEdit48", "Posadreslyn1", "Posbus 12"},
        {"DBEdit49", "Posadreslyn2", "Lydenburg"},
        {"DBEdit50", "Posadreslyn3", "Mpumalanga"},
        {"DBEdit53", "Posadreslyn4", "Suid-Afrika"},
        {"DBEdit51", "Poskode", "1120"},
        {"DBEdit52", "CCodePostal", "NA"},
        {"DBComboBoxDesignation", "Designation", "Non designated"},
        {"DBComboBoxFunction", "Function", "Supportive"},
        {"DBComboBoxCategory", "Category", "Plant and machine operators and assemblers"},
        {"DBComboBoxLevel", "Level",
         "Skilled technical and academically qualified, jr management,supervisors"},
        {"f1", "Bloedgroep", "O+"},
        {"f2", "Allergie", "Penisillien"},
        {"f3", "HuisDokter", "Dr. Ndlovu"},
        {"f4", "DokterTel", "012 555 0199"},
        {"DBMemoVoordele", "Voordele", "Mediese fonds\nPensioen"},
    };
    showForm([&](TFormIndiens &form) {
        // Controls are found by object name and no page is selected first, so the cases can run
        // across pages in one loop.
        for (const auto &c : cases) {
            // A failed ASSERT here leaves the lambda, which skips the remaining controls. The
            // check for problems after the form is still made.
            ASSERT_TRUE(platform::ui::setText(form, text(c.name), text(c.value))) << c.name;
            form.DBNavigator3->click(NavButton::Post);
            EXPECT_EQ(employeeField(c.field).toString(), text(c.value)) << c.name;
        }
    });
    EXPECT_EQ(ui.problems(), QStringList());
}

// Types a birth date under two date formats and expects the age to follow as soon as the field is
// left, before anything is posted. The stored date is checked afterwards.
TEST_F(EmployeeFormPagesTest, ATypedBirthDateIsPostedAndTheAgeShowsInWholeYears)
{
    // The regional settings are replaced through a static setter and so outlive this test. The
    // present ones are kept here and put back on the last line.
    const platform::core::RegionalSettings regional = platform::core::RegionalSettings::current();
    // A fixed day keeps the expected ages from changing with the calendar.
    dm->today = [] { return QDate(2026, 3, 14); };
    struct Case
    {
        const char *format;
        const char *typed;
        const char *age; // on 14 March 2026, the day before the birthday
    };
    // Both birthdays fall on 15 March, one day after the fixed date, so the running year does not
    // count yet: 2026 - 1980 = 46 gives 45, and 2026 - 1979 = 47 gives 46. An age taken from the
    // years alone would be one too high. The day 15 cannot be read as a month, so swapping day and
    // month would show.
    const Case cases[] = {{"yyyy/MM/dd", "1980/03/15", "45"}, {"dd/MM/yyyy", "15/03/1979", "46"}};
    addEmployee(1, text("Botha J"), text("Aktief"), {{text("Geboortedatum"), QDate(1990, 6, 1)}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        platform::core::RegionalSettings settings = regional;
        settings.shortDateFormat = text(c.format);
        platform::core::RegionalSettings::setCurrent(settings);
        {
            // The first pass posts its typed date, so the starting date is written again for each
            // pass. The inner block ends the life of this Table before the form is opened.
            platform::db::Table staff(payroll, text("AANSTEL.DB"));
            staff.open();
            staff.first();
            staff.edit();
            staff.fieldByName(text("Geboortedatum")).setAsDate(QDate(1990, 6, 1));
            staff.post();
        }
        openAsMainWindow();
        showForm([&](TFormIndiens &form) {
            form.PageControl1->setCurrentWidget(form.TabSheet2);
            auto *birth = form.findChild<platform::ui::DbDateEdit *>(text("a7"));
            ASSERT_NE(birth, nullptr);
            // The starting age comes from 1 June 1990: 2026 - 1990 = 36, less one because June has
            // not been reached. It differs from both expected results, so the later check shows a
            // real change.
            EXPECT_EQ(form.a12->text(), text("35"));
            // Keyboard focus is given within the active window. Without this the date field might
            // not become the focus widget, and leaving it with Tab would prove nothing.
            QApplication::setActiveWindow(&form);
            birth->setFocus();
            // Ctrl+A selects the date already there, so that the typed text replaces it and is not
            // inserted into it.
            QTest::keyClick(birth, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(birth, text(c.typed));
            // Tab moves the focus on, which is what makes the field take over the typed text. The
            // age is compared before Post, so it must follow the edited value and not the stored
            // one.
            QTest::keyClick(birth, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_NE(QApplication::focusWidget(), birth);
            EXPECT_EQ(form.a12->text(), text(c.age));
            form.DBNavigator3->click(NavButton::Post);
        });
        // The typed text is parsed with the same format the form was given, so "15/03/1979" under
        // dd/MM/yyyy has to be stored as 15 March 1979.
        EXPECT_EQ(employeeField("Geboortedatum").toDate(), QDate::fromString(text(c.typed), text(c.format)));
        EXPECT_EQ(ui.problems(), QStringList());
    }
    // Reached even when an ASSERT fails above, since that one leaves only the lambda.
    platform::core::RegionalSettings::setCurrent(regional);
}

// Works with real key presses, where appendRow writes to the grid's model directly. This covers
// the move of the focus into the grid after Insert and the handing over of the cell's text before
// Post.
TEST_F(EmployeeFormPagesTest, InsertOnASetupGridsNavigatorTakesTheTypedWorkGroup)
{
    addEmployee(1, text("Botha J"), text("Aktief"));
    openAsMainWindow();
    showForm([&](TFormIndiens &form) {
        // The grid must be on the page in front before it can take the focus, so both the outer
        // and the inner tab are selected first.
        form.PageControl1->setCurrentWidget(form.TabSheet12);
        form.PageControl3->setCurrentWidget(form.findChild<QWidget *>(text("TabSheetWorkGroups")));
        QApplication::setActiveWindow(&form);
        QApplication::processEvents();
        auto *nav = form.findChild<DbNavigator *>(text("DBNavigatorWspan"));
        ASSERT_NE(nav, nullptr);
        nav->click(NavButton::Insert);
        // Insert itself has to put the focus in the grid; the test does not do it. A clerk can
        // then type straight after clicking the navigator.
        EXPECT_EQ(QApplication::focusWidget(), form.findChild<DbGrid *>(text("DBGridWspan")));
        // The focus widget is asked for again at every key, because the first key may open a cell
        // editor that takes the focus from the grid. Keys sent to a remembered widget would then
        // miss the editor.
        for (const QChar key : text("Bosbou"))
            QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
        // Return finishes the cell. The navigator's Post comes after the events have been
        // processed, so that the typed name is in the record by then.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents(); // the view commits the cell once messages go through
        nav->click(NavButton::Post);
    });
    // The whole column is compared, so a second row, an empty one for instance, would fail as
    // well.
    EXPECT_EQ(column(text("WSPAN.DB"), text("Werkspan")), QVariantList{text("Bosbou")});
    EXPECT_EQ(ui.problems(), QStringList());
}

// "62O12345678" (a letter O for a zero) would be paid into another account once the bank file
// drops the letter; a tax number without its leading zero is another person's. The bank page
// and the IRP5 page refuse to store them, with the reason, and keep what was stored.
TEST_F(EmployeeFormPagesTest, BankAndTaxNumbersThatAreNotDigitsAreNotStored)
{
    // Both numbers start with valid stored values, which gives the refused entries something to
    // preserve.
    addEmployee(1, text("Botha J"), text("Aktief"),
                {{text("Bankrekeningnr"), text("62012345678")}, {text("Taknommer"), text("250655")}});
    openAsMainWindow();
    // The cases run in order on one record. An account number with a letter is refused in both
    // languages, while "62 0123-45678" is accepted and stored with its space and hyphen. For the
    // tax number the length counts: nine digits are refused, and the same number with its leading
    // zero, ten digits, is stored as typed.
    const struct
    {
        const char *name;
        const char *field;
        const char *typed;
        bool eng;
        const char *shown; // empty: stored
    } cases[] = {
        {"e5", "Bankrekeningnr", "62O12345678", false, "error: Rekeningnommer mag slegs syfers bevat"},
        {"e5", "Bankrekeningnr", "62O12345678", true, "error: Account number may contain digits only"},
        {"e5", "Bankrekeningnr", "62 0123-45678", false, ""},
        {"e3", "Taknommer", "25O655", true, "error: Branch code may contain digits only"},
        {"e3", "Taknommer", "632005", true, ""},
        {"c4", "Belasting nr", "123456789", false, "error: Belastingnommer moet tien syfers wees"},
        {"c4", "Belasting nr", "0123456789", false, ""},
    };
    showForm([&](TFormIndiens &form) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + c.typed);
            platform::core::setEnglish(c.eng);
            // Cleared for every case, so that the lines compared below come from this Post alone.
            ui.clearTranscript();
            // Read afresh for every case, because accepted cases change the record. A refusal is
            // measured against what was stored just before it, not against the starting values.
            const QVariant before = employeeField(c.field);
            ASSERT_TRUE(platform::ui::setText(form, text(c.name), text(c.typed)));
            form.DBNavigator3->click(NavButton::Post);
            // The first character of an empty string is its terminator, so this branch takes the
            // cases that expect no message. They must also be stored exactly as typed.
            if (*c.shown == 0) {
                EXPECT_EQ(ui.lines(), QStringList());
                EXPECT_EQ(employeeField(c.field).toString(), text(c.typed));
                continue;
            }
            // The list must hold this one line and nothing else, so a second message for the same
            // mistake would fail too.
            EXPECT_EQ(ui.lines(), QStringList{text(c.shown)});
            EXPECT_EQ(employeeField(c.field), before);
            // The refused text is still pending in the record after Post. Cancel drops it, so that
            // the next case does not post it again along with its own value.
            form.DBNavigator3->click(NavButton::Cancel);
        }
    });
    // Puts the language back for whatever runs next, independent of which case happens to stand
    // last in the table.
    platform::core::setEnglish(false);
    EXPECT_EQ(ui.problems(), QStringList());
}

// Fills the detail tables while the second employee is current. The rows must come out under
// number 2 although no number is typed anywhere, which shows that the detail records take it from
// the employee on screen.
TEST_F(EmployeeFormPagesTest, DetailPagesWriteTheirMemosForTheCurrentEmployee)
{
    addEmployee(1, text("Botha J"), text("Aktief"));
    addEmployee(2, text("Cilliers K"), text("Aktief"));
    openAsMainWindow();
    // A null navigator means that the case goes on with the record of the case before it.
    // DBMemoStappe thus edits the same warning as DBMemoOortreding, and the two note memos share a
    // record in the same way.
    const struct
    {
        const char *navigator; // inserts a record first, unless null
        const char *memo;
        const char *table;
        const char *numberField;
        const char *field;
        const char *value;
    } cases[] = {
        {"DBNavigatorAnder", "DBMemoBesonderhede", "AANSTEL1.DB", "Kloknr", "Besonderhede",
         "Kode 10 rybewys"},
        {"DBNavigatorWaarsku", "DBMemoOortreding", "WAARSKU.DB", "KlokNr", "Oortreding", "Laat vir werk"},
        {nullptr, "DBMemoStappe", "WAARSKU.DB", "KlokNr", "Dissiplinere stappe", "Mondelinge waarskuwing"},
        {"DBNavigatorAanprys", "DBMemoAanprysing", "AANPRYS.DB", "KlokNr", "Aanprysing", "Uitstekende diens"},
        {"DBNavigatorPersopm", "DBMemoDebiete", "PERSOPM.DB", "KlokNr", "Debiete", "Lening terugbetaal"},
        {nullptr, "DBMemoKrediete", "PERSOPM.DB", "KlokNr", "Krediete", "Bonus toegeken"},
    };
    showForm([&](TFormIndiens &form) {
        // Moves to the last employee, number 2. Had the test stayed on the first record, a detail
        // row tied to the first employee by mistake would look right.
        dm->Table12.last();
        // Lives outside the loop because a case without a navigator posts through the previous
        // one. The first case must therefore name a navigator.
        DbNavigator *nav = nullptr;
        for (const auto &c : cases) {
            if (c.navigator) {
                nav = form.findChild<DbNavigator *>(text(c.navigator));
                ASSERT_NE(nav, nullptr) << c.navigator;
                nav->click(NavButton::Insert);
            }
            ASSERT_TRUE(platform::ui::setText(form, text(c.memo), text(c.value))) << c.memo;
            nav->click(NavButton::Post);
            EXPECT_EQ(valueOf(text(c.table), text(c.numberField), 2, text(c.field)).toString(), text(c.value))
                << c.memo;
        }
        // These two tables are edited in their grids and have no memo case above. Only the text
        // columns are typed, and the lookups by number 2 show that the rows belong to the current
        // employee.
        appendRow(form, "DBNavigatorPligVer", "DBGridPligVer", {text("Hou die stoor skoon")});
        EXPECT_EQ(valueOf(text("PligVer.DB"), text("No"), 2, text("Plig")).toString(),
                  text("Hou die stoor skoon"));
        appendRow(form, "DBNavigatorKursusse", "DBGridKursusse", {text("Eerstehulp"), {}, text("3 dae")});
        EXPECT_EQ(valueOf(text("KURSUSSE.DB"), text("KlokNr"), 2, text("Tydperk")).toString(), text("3 dae"));
        // The number column of "Kursusse" is the employee's, not to be typed over.
        auto *courses = form.findChild<DbGrid *>(text("DBGridKursusse"));
        platform::ui::DatasetModel *model = courses->datasetModel();
        // Reloaded so that the row just posted is what the model shows before its cells are
        // examined.
        model->reload();
        // The column is looked up by field, so this check does not depend on where the grid places
        // it.
        const QModelIndex number = model->index(0, model->columnOf(text("KlokNr")));
        // The number was not among the typed values, so the "2" here was filled in from the
        // current employee.
        EXPECT_EQ(model->data(number, Qt::DisplayRole).toString(), text("2"));
        EXPECT_FALSE(model->flags(number) & Qt::ItemIsEditable);
        EXPECT_EQ(model->headerData(number.column(), Qt::Horizontal, Qt::DisplayRole).toString(),
                  text("Nommer"));
    });
    // Two memos were posted but there is one row: the second case edited the existing warning and
    // did not add another.
    EXPECT_EQ(column(text("WAARSKU.DB"), text("KlokNr")), QVariantList({2}));
    EXPECT_EQ(ui.problems(), QStringList());
}

// Follows the boxes through three states: protected when the form opens, open after "edit",
// protected again after "protect". In each state a choice is made and posted, and both the record
// and, where protected, the box are checked.
TEST_F(EmployeeFormPagesTest, EquityBoxesAreProtectedUntilEditAndAgainAfterProtect)
{
    addEmployee(1, text("Botha J"), text("Aktief"));
    openAsMainWindow();
    const QColor silver(0xC0, 0xC0, 0xC0);
    // The order matters, since it is compared with the fields of EquityFlags in their own order.
    const QStringList fields =
        texts({"Disabled", "Recruited", "Promoted", "Equity", "Terminated", "Trained", "Permanent"});
    showForm([&](TFormIndiens &form) {
        ASSERT_EQ(form.EquityFlags.size(), 7);
        // Checks the lock and its colour together for every box, grey when read-only and white
        // when editable, so the look cannot drift away from the behaviour.
        const auto state = [&](bool grey) {
            for (platform::ui::DbComboBox *flag : form.EquityFlags) {
                EXPECT_EQ(flag->link().readOnly(), grey) << flag->objectName().toStdString();
                EXPECT_EQ(flag->palette().color(QPalette::Base), grey ? silver : QColor(Qt::white))
                    << flag->objectName().toStdString();
            }
        };
        QStringList bound;
        for (platform::ui::DbComboBox *flag : form.EquityFlags) {
            bound << flag->link().dataField();
            QStringList items;
            for (int i = 0; i < flag->count(); ++i)
                items << flag->itemText(i);
            EXPECT_EQ(items, texts({"False", "True"}));
        }
        EXPECT_EQ(bound, fields);
        state(true);
        // Each box's right click offers the menu.
        for (platform::ui::DbComboBox *flag : {form.EquityFlags.first(), form.EquityFlags.last()}) {
            // The signal is emitted directly, which opens the menu without a simulated mouse
            // click. The first and last boxes stand for the rest. The menu is hidden after each,
            // so that the second check cannot pass on the menu the first one opened.
            Q_EMIT flag->customContextMenuRequested(QPoint(2, 2));
            EXPECT_TRUE(form.PopupMenuEquity->isVisible()) << flag->objectName().toStdString();
            form.PopupMenuEquity->hide();
        }
        QStringList entries;
        for (QAction *a : form.PopupMenuEquity->actions())
            entries << a->text();
        EXPECT_EQ(entries, texts({"edit", "protect"}));
        // Protected: a choice does not reach the record.
        ASSERT_TRUE(platform::ui::setText(form, text("DBComboBoxDisabled"), text("True")));
        form.DBNavigator3->click(NavButton::Post);
        // This field was not set before, and an unset value also converts to false. The next check
        // adds that the box has gone back to empty and does not go on showing the refused "True".
        EXPECT_FALSE(employeeField("Disabled").toBool());
        EXPECT_EQ(form.EquityFlags[0]->currentText(), QString());

        // One trigger has to open all seven boxes, not just the one under the mouse.
        form.action(text("EquityEdit1"))->trigger();
        state(false);
        // Two of the seven are set, and Trained, which is not, must stay false below. That shows a
        // box writes its own field and leaves its neighbours alone.
        for (const char *name : {"DBComboBoxDisabled", "DBComboBoxPermanent"})
            ASSERT_TRUE(platform::ui::setText(form, text(name), text("True")));
        form.DBNavigator3->click(NavButton::Post);
        EXPECT_TRUE(employeeField("Disabled").toBool());
        EXPECT_TRUE(employeeField("Permanent").toBool());
        EXPECT_FALSE(employeeField("Trained").toBool());

        form.action(text("EquityProtect1"))->trigger();
        state(true);
        // This time the record already holds "True", so the refused "False" must leave both the
        // field and the text in the box at their earlier value.
        ASSERT_TRUE(platform::ui::setText(form, text("DBComboBoxPermanent"), text("False")));
        form.DBNavigator3->click(NavButton::Post);
        EXPECT_TRUE(employeeField("Permanent").toBool());
        EXPECT_EQ(form.findChild<platform::ui::DbComboBox *>(text("DBComboBoxPermanent"))->currentText(),
                  text("True"));
    });
    EXPECT_EQ(ui.problems(), QStringList());
}

// Adds rows to the classifier tables through the Setup page's grids, then repeats a bank and a
// position to meet the unique key. The tables are read once the form is done, so the final checks
// cover the duplicates as well.
TEST_F(EmployeeFormPagesTest, SetupGridsEditTheClassifierTablesAndADuplicateMeetsTheKeyViolation)
{
    addEmployee(1, text("Botha J"), text("Aktief"));
    openAsMainWindow();
    // Counts the rows that hold exactly this value. A result of 1 means both that the row was
    // stored and that no second one was.
    const auto count = [&](const char *table, const char *field, const char *value) {
        return column(text(table), text(field)).count(text(value));
    };
    showForm([&](TFormIndiens &form) {
        ui.clearTranscript();
        appendRow(form, "DBNavigatorBank", "DBGridBank", {text("Kaapse Boerebank")});
        appendRow(form, "DBNavigatorGrad", "DBGridGrad", {text("Geskoold"), text("Vakman met sertifikaat")});
        appendRow(form, "DBNavigatorDept", "DBGridDept", {text("Werkswinkel")});
        // The apostrophe is deliberate test data: a name containing a quote must be stored
        // unchanged.
        appendRow(form, "DBNavigatorWspan", "DBGridWspan", {text("O'Brien span")});
        // The values follow the grid's columns: Posbenaming, Ure, Uurtarief and Omskrywing. That
        // is why 40 is later looked up as the hours and 55.5 as the tariff.
        appendRow(form, "DBNavigatorPosnaam", "DBGridPosnaam",
                  {text("Klerk"), 40, 55.5, text("Kantoorwerk")});
        // Duties and benefits belong to the position that is current in Table10. If it were
        // another one, the rows typed next would be tied to that position, so the test stops here
        // when it is not "Klerk".
        ASSERT_EQ(dm->Table10.fieldByName(text("Posbenaming")).asString(), text("Klerk"));
        appendRow(form, "DBNavigatorPosDet", "DBGridPosDet", {text("Liasseer")});
        appendRow(form, "DBNavigatorPosDet", "DBGridPosDet", {text("Beantwoord die telefoon")});
        // The benefits memo belongs to the position's own record and not to a new row, so there is
        // no Insert, just an edit and a Post on the memo's navigator.
        ASSERT_TRUE(platform::ui::setText(form, text("DBMemoPosVoordele"), text("Mediese fonds")));
        form.findChild<DbNavigator *>(text("DBNavigatorPosVoordele"))->click(NavButton::Post);
        // Everything up to here must have gone through without a message. Any line would point to
        // a failed post above, since the transcript was cleared at the start.
        EXPECT_EQ(ui.lines(), QStringList());

        // The same bank or position again: the engine's key violation, and the first one stays.
        const struct
        {
            const char *navigator;
            const char *grid;
            QVariantList values;
        } duplicates[] = {{"DBNavigatorBank", "DBGridBank", {text("Kaapse Boerebank")}},
                          {"DBNavigatorPosnaam", "DBGridPosnaam", {text("Klerk"), 45, 60.0}}};
        for (const auto &d : duplicates) {
            ui.clearTranscript();
            appendRow(form, d.navigator, d.grid, d.values);
            // The single message is asserted before it is read, because the lines below index it
            // and an empty list has no element 0.
            ASSERT_EQ(ui.shown().size(), 1) << d.grid;
            EXPECT_EQ(ui.shown()[0].kind, platform::ui::MessageKind::Error);
            EXPECT_TRUE(ui.shown()[0].text.contains(text("Key violation")))
                << ui.shown()[0].text.toStdString();
            // The rejected row is still being inserted after the failed Post. Cancel discards it,
            // so that it is not posted again later.
            form.findChild<DbNavigator *>(text(d.navigator))->click(NavButton::Cancel);
        }
    });
    EXPECT_EQ(count("BANK.DB", "Bank", "Kaapse Boerebank"), 1);
    EXPECT_EQ(valueOf(text("GRAD.DB"), text("Gradering"), text("Geskoold"), text("Omskrywing")).toString(),
              text("Vakman met sertifikaat"));
    EXPECT_EQ(count("DEPT.DB", "Departement", "Werkswinkel"), 1);
    EXPECT_EQ(count("WSPAN.DB", "Werkspan", "O'Brien span"), 1);
    EXPECT_EQ(valueOf(text("POSNAAM.DB"), text("Posbenaming"), text("Klerk"), text("Uurtarief")).toDouble(),
              55.5);
    EXPECT_EQ(valueOf(text("POSNAAM.DB"), text("Posbenaming"), text("Klerk"), text("Ure")).toDouble(), 40);
    EXPECT_EQ(valueOf(text("POSNAAM.DB"), text("Posbenaming"), text("Klerk"), text("Voordele")).toString(),
              text("Mediese fonds"));
    // Both duties are expected in the order they were entered.
    EXPECT_EQ(column(text("PosDet.DB"), text("Plig")),
              QVariantList({text("Liasseer"), text("Beantwoord die telefoon")}));
    // The position's name was not typed with the duties. Finding "Klerk" in both rows shows that
    // they were linked to the current position.
    EXPECT_EQ(column(text("PosDet.DB"), text("Posnaam")), QVariantList({text("Klerk"), text("Klerk")}));
    EXPECT_EQ(ui.problems(), QStringList());
}

// Only the first employee has fingerprints. Moving to the second must empty all four images, or
// one person's prints would be shown under another's name.
TEST_F(EmployeeFormPagesTest, BiometricImagesShowTheCurrentEmployeesFingerprints)
{
    addEmployee(1, text("Botha J"), text("Aktief"));
    addEmployee(2, text("Cilliers K"), text("Aktief"));
    // A small plain picture, encoded to PNG in memory, is enough: the test asks whether an image
    // is shown and does not compare its contents.
    QImage print(8, 12, QImage::Format_RGB32);
    print.fill(Qt::darkGray);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(print.save(&buffer, "PNG"));
    // Images 1 and 4 are filled and 2 and 3 left out, so that an image bound to a neighbouring
    // field would change the pattern.
    addRow(text("Fingerprints.DB"), {{text("No"), 1}, {text("Image1"), png}, {text("Image4"), png}});
    openAsMainWindow();
    showForm([&](TFormIndiens &form) {
        // Sums up the four images in one string, X for a picture and - for none. The row stored
        // above must therefore read "X--X", and a failure shows at once which image differs.
        const auto shown = [&] {
            QString s;
            for (const char *name : {"DBImage1", "DBImage2", "DBImage3", "DBImage4"})
                s += form.findChild<platform::ui::DbImage *>(text(name))->picture().isNull()
                         ? QLatin1Char('-')
                         : QLatin1Char('X');
            return s;
        };
        EXPECT_EQ(shown(), text("X--X"));
        // The second employee has no row in Fingerprints.DB at all, so this covers a missing
        // detail record and not merely empty fields.
        dm->Table12.next();
        QApplication::processEvents();
        EXPECT_EQ(shown(), text("----"));
    });
    EXPECT_EQ(ui.problems(), QStringList());
}

// Two menu entries lead to the same panel, which is hidden when the form opens, and a button shows
// and hides the course description.
TEST_F(EmployeeFormPagesTest, OtherInfoShowsThePersonnelPanelAndTheCourseMemoToggles)
{
    addEmployee(1, text("Botha J"), text("Aktief"));
    openAsMainWindow();
    showForm([&](TFormIndiens &form) {
        // isHidden() reports the widget's own hidden state. isVisible() would also be false when
        // just the page around it is not in front, which says nothing about the panel.
        EXPECT_TRUE(form.PanelOther->isHidden());
        for (const char *entry : {"Otherinfo1", "Otherinfo2"}) {
            // Hidden again before each entry, so that the second one has to show the panel itself
            // and cannot rely on the first.
            form.PanelOther->hide();
            QAction *a = form.action(text(entry));
            ASSERT_TRUE(a && a->isEnabled()) << entry;
            a->trigger();
            EXPECT_FALSE(form.PanelOther->isHidden()) << entry;
            EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet11);
        }
        EXPECT_TRUE(form.DBMemoKursus->isHidden());
        EXPECT_TRUE(form.DBMemoKursus->isReadOnly());
        // The same button works both ways: the first click shows the memo and the second hides it
        // again.
        form.BitBtnKursusMemo->click();
        EXPECT_FALSE(form.DBMemoKursus->isHidden());
        form.BitBtnKursusMemo->click();
        EXPECT_TRUE(form.DBMemoKursus->isHidden());
    });
    EXPECT_EQ(ui.problems(), QStringList());
}

namespace {

// The data-aware control's field, or empty.
QString fieldOf(QWidget *w)
{
    using namespace platform::ui;
    // The control classes are tried one after another and the first match returns its link's
    // field. Anything else, such as a navigator or a plain button, falls through to the empty
    // string, which read() takes to mean "not bound".
    if (auto *c = qobject_cast<DbEdit *>(w))
        return c->link().dataField();
    if (auto *c = qobject_cast<DbComboBox *>(w))
        return c->link().dataField();
    if (auto *c = qobject_cast<DbMemo *>(w))
        return c->link().dataField();
    if (auto *c = qobject_cast<DbImage *>(w))
        return c->link().dataField();
    return {};
}

// What read() finds on a page, reduced to two sorted lists of text, so that a whole page can be
// compared at once and a failure prints the difference in words.
struct Shown
{
    QStringList captions; // labels, buttons and box titles shown, sorted
    QStringList controls; // "name field" with " (read-only)", " (disabled)" or " (hidden)", sorted
};

// Walks all the widgets below the page, at any depth, and sorts them into captions and controls.
// Hidden captions are left out, whereas hidden controls stay in the list with a mark.
Shown read(QWidget &form, QWidget *page)
{
    Shown s;
    for (QWidget *w : page->findChildren<QWidget *>()) {
        // Asks whether the widget would be visible if the form were, taking into account any
        // hidden parent between the two. The answer does not depend on whether the form itself is
        // on screen.
        const bool shown = w->isVisibleTo(&form);
        const QString field = fieldOf(w);
        // A label that is bound to a field counts as a control and goes on to the code below.
        // Plain labels end here, and those that are hidden or empty are dropped without a trace.
        if (auto *l = qobject_cast<QLabel *>(w); l && field.isEmpty()) {
            if (shown && !l->text().isEmpty())
                s.captions << l->text();
            continue;
        }
        // There is no continue here, because a button belongs in both lists: "Druk bylae van
        // almal" becomes a caption and BitBtnSubjectsAll a control.
        if (auto *b = qobject_cast<QPushButton *>(w); b && shown)
            s.captions << b->text();
        if (auto *g = qobject_cast<QGroupBox *>(w)) {
            if (shown)
                s.captions << g->title();
            continue;
        }
        // Leaves out the parts that carry no information of their own: unnamed widgets, Qt's
        // internal "qt_" children, tool buttons, tab widgets and the pages held by a stacked
        // widget.
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")) ||
            qobject_cast<QToolButton *>(w) || qobject_cast<QTabWidget *>(w) ||
            w->parentWidget()->inherits("QStackedWidget"))
            continue;
        QString line = w->objectName();
        if (!field.isEmpty())
            line += QLatin1Char(' ') + field;
        // A control gets at most one mark, and hidden goes before disabled and read-only. The
        // course memo is read-only as well as hidden, but is listed as "DBMemoKursus
        // Kursusbeskrywing (hidden)". The read-only mark is given to plain text edits alone, so
        // the protected equity boxes are listed without one.
        if (!shown)
            line += text(" (hidden)");
        else if (!w->isEnabled())
            line += text(" (disabled)");
        else if (auto *m = qobject_cast<QPlainTextEdit *>(w); m && m->isReadOnly())
            line += text(" (read-only)");
        s.controls << line;
    }
    // findChildren() returns widgets in the order of the object tree. Sorting both lists frees the
    // expected texts from that order.
    s.captions.sort();
    s.controls.sort();
    return s;
}

// The expected state of one page in both languages. A null englishTab or an empty English list
// means that the Afrikaans value is expected in English too. The slug serves to name the page in
// failure messages.
struct PageSeen
{
    const char *slug;
    const char *tab;        // as the tab shows it, Afrikaans
    const char *englishTab; // when it differs
    QStringList captions;   // Afrikaans
    QStringList english;    // the English captions when they differ, else empty
    QStringList controls;
    QStringList columns;          // "field: title" of the page's grids
    QStringList englishColumns{}; // the English ones when they differ
};

// Unlike the captions and controls, the columns are not sorted, so their order in the grid is part
// of what is tested. A column without a title of its own is shown under its field name, which
// gives entries such as "Plig: Plig". A page without a grid gives an empty list.
QStringList columnsOf(QWidget *page)
{
    QStringList out;
    for (DbGrid *g : page->findChildren<DbGrid *>())
        for (const platform::ui::GridColumn &c : g->datasetModel()->columns())
            out << c.field + text(": ") + (c.title.isEmpty() ? c.field : c.title);
    return out;
}

// The entries stand in the order of the tabs, because the test pairs them with the pages by index.
// Pages with empty English lists, such as "waarskuwings", are expected to read the same in both
// languages.
QList<PageSeen> innerPages()
{
    return {
        {"ander", "Ander", "Other",
         texts({"Besonderhede", "Druk bylae van almal", "Druk bylae van huidige persoon"}),
         texts({"Details", "Print report for all", "Print report for current person"}),
         texts({"BitBtnSubjectsAll", "BitBtnSubjectsCurrent", "DBGridAnder",
                "DBMemoBesonderhede Besonderhede", "DBNavigatorAnder"}),
         texts({"Onderwerp: Onderwerp"}), texts({"Onderwerp: Subject"})},
        {"kontrakte", "Kontrakte", "Service Contracts", texts({"Pligte", "Voordele"}),
         texts({"Benefits", "Duties"}),
         texts({"DBGridPligVer", "DBMemoVoordele Voordele", "DBNavigatorPligVer", "DBNavigatorVoordele"}),
         texts({"Plig: Plig"}), texts({"Plig: Duties"})},
        {"bevorderings",
         "Bevorderings",
         nullptr,
         {},
         {},
         texts({"DBGridVorder", "DBNavigatorVorder"}),
         texts({"Datum: Datum", "Posnaam: Posnaam", "Gradering: Gradering", "Departement: Departement",
                "Uurtarief: Uurtarief", "Opmerking: Opmerking"})},
        {"kursusse",
         "Kursusse",
         nullptr,
         texts({"Beskrywing"}),
         {},
         texts({"BitBtnKursusMemo", "DBGridKursusse", "DBMemoKursus Kursusbeskrywing (hidden)",
                "DBNavigatorKursusse"}),
         texts({"Kursusbeskrywing: Kursusbeskrywing", "Datum: Datum", "Tydperk: Tydperk", "%: %",
                "Terugwerk: Terugwerk", "KlokNr: Nommer"})},
        {"waarskuwings",
         "Waarskuwings",
         nullptr,
         texts({"Aard van Oortreding", "Dissiplinêre Stappe  geneem", "Uitdruk van almal",
                "Uitdruk van huidige persoon"}),
         {},
         texts({"BitBtnWarningsAll", "BitBtnWarningsCurrent", "DBGridWaarsku", "DBMemoOortreding Oortreding",
                "DBMemoStappe Dissiplinere stappe", "DBNavigatorWaarsku"}),
         texts({"Datum: Datum", "Opmerking: Opmerkings"})},
        {"aanprysings",
         "Aanprysings",
         nullptr,
         {},
         {},
         texts({"DBGridAanprys", "DBMemoAanprysing Aanprysing", "DBNavigatorAanprys"}),
         texts({"Datum: Datum", "Prys: Prys"})},
        {"notas",
         "Nota's",
         nullptr,
         texts({"Debiete", "Krediete", "Uitdruk van almal", "Uitdruk van huidige persoon"}),
         {},
         texts({"BitBtnNotesAll", "BitBtnNotesCurrent", "DBGridPersopm", "DBMemoDebiete Debiete",
                "DBMemoKrediete Krediete", "DBNavigatorPersopm"}),
         texts({"Datum: Datum"})},
        {"biometric",
         "Biometric",
         nullptr,
         texts(
             {"Assign", "Clear", "Find", "Left index", "Left middel", "Load", "Right index", "Right middel"}),
         {},
         texts({"BitBtnAssign", "BitBtnClear", "BitBtnFind", "BitBtnLoad", "DBImage1 Image1",
                "DBImage2 Image2", "DBImage3 Image3", "DBImage4 Image4"}),
         {}},
    };
}

// Again in tab order. The texts are compared exactly, so the trailing space after "Ongeskoold "
// and the spaces before the colons are part of the expectation. The benefits page has a memo and
// no grid, hence its empty column list.
QList<PageSeen> setupPages()
{
    return {
        {"banks", "Banks", "Bankers",
         texts({"Opstel van bankiers",
                "Persone wat per BANKOORPLASING betaal word, moet aan 'n bank gekoppel wees"}),
         texts({"Setup Bankers", "Persons paid by BANK TRANSFER must be linked to a bank"}),
         texts({"DBGridBank", "DBNavigatorBank"}), texts({"Bank: Bank"})},
        {"gradings", "Gradings", "Grading",
         texts({"Opsionele veld", "Werknemergradering. Voorbeeld : Geskoold , Halfgeskoold , Ongeskoold "}),
         texts({"Optional field", "Employee grading. Example : Skilled , Semi-skilled , Unskilled "}),
         texts({"DBGridGrad", "DBNavigatorGrad"}),
         texts({"Gradering: Gradering", "Omskrywing: Verdere Omskrywing"}),
         texts({"Gradering: Grading", "Omskrywing: Description"})},
        {"departments", "Departments", nullptr,
         texts({"Kostebepaling kan per departement gedoen word", "Opsionele veld",
                "Voorbeeld : Produksie, Finansies, Tegnies, Werkswinkel, ens."}),
         texts({"Costing can be done by department",
                "Example : Production, Finance, Technical, Workshop, etc.", "Optional field"}),
         texts({"DBGridDept", "DBNavigatorDept"}), texts({"Departement: Departement"}),
         texts({"Departement: Department"})},
        {"work-groups", "Work Groups", "Workgroups",
         texts({"Betaalstrokies en bywoningsregisters word per werkspan gedruk.",
                "Elke werknemer moet aan 'n werkspan gekoppel wees.",
                "Muntstukke en kostebepaling kan per werkspan gedoen word"}),
         texts({"Coinage and costing can be done per workgroup",
                "Every employee has to be linked to a workgroup.",
                "Payslips and attendance registers will be printed per workgroup."}),
         texts({"DBGridWspan", "DBNavigatorWspan"}), texts({"Werkspan: Werkspan"}),
         texts({"Werkspan: Workgroup"})},
        {"benefits",
         "Benefits",
         nullptr,
         texts({"Voordele",
                "Voordele kan vir elke pos opgestel word. Kies eers die betrokke pos op die POS-bladsy. "
                "Die voordele hieronder sal in die dienskontrak vermeld word."}),
         texts({"Benefits",
                "Benefits can be set up for each position. First select relative position from POSITION "
                "page. Benefits below will be stated in the service contract."}),
         texts({"DBMemoPosVoordele Voordele", "DBNavigatorPosVoordele"}),
         {}},
        {"duties", "Duties", nullptr,
         texts({"Pligte kan vir elke pos opgestel word. Kies eers die betrokke pos op die POS-bladsy. Die "
                "pligte "
                "hieronder sal in die dienskontrak vermeld word."}),
         texts({"Duties can be set up for each position. First select relative position from POSITION page. "
                "Duties "
                "below will be stated in the service contract."}),
         texts({"DBGridPosDet", "DBNavigatorPosDet"}), texts({"Plig: Plig"}), texts({"Plig: Duties"})},
        {"jobs", "Jobs", "Positions", texts({"Voer die minimum tarief vir elke pos in."}),
         texts({"Enter the minimum tariff for each position."}),
         texts({"DBGridPosnaam", "DBNavigatorPosnaam"}),
         texts({"Posbenaming: Posbenaming", "Ure: Ure of Dae in 1 betaalperiode",
                "Uurtarief: Uur of Dag tarief", "Omskrywing: Kortlikse Omskrywing van pos"}),
         texts({"Posbenaming: Position", "Ure: Hours or Days in 1 pay period",
                "Uurtarief: Hour or Day Tariff", "Omskrywing: Description"})},
    };
}

// Keeps one form open for the length of each test and runs it once per language; the parameter is
// true for English.
class EmployeeFormPagesScreens : public EmployeeFormTest, public ::testing::WithParamInterface<bool>
{
protected:
    // The order matters: the base fixture first, then the employee and the main window the form
    // needs, then the language, and the form last, so that it is built with the language already
    // chosen.
    void SetUp() override
    {
        EmployeeFormTest::SetUp();
        addEmployee(1, text("Botha J"), text("Aktief"));
        openAsMainWindow();
        platform::ui::setEnglish(GetParam());
        form = std::make_unique<TFormIndiens>();
        // The window state is cleared before resizing, so that the form takes exactly 1024 by 768.
        // The layout check then works on the same size in every run.
        form->setWindowState(Qt::WindowNoState);
        form->resize(1024, 768);
        form->show();
        QApplication::processEvents();
    }
    // The form is closed and destroyed before the base fixture is taken down, because it works on
    // the tables that the fixture provides.
    void TearDown() override
    {
        form->reject();
        form.reset();
        EmployeeFormTest::TearDown();
    }

    // The page shown, its captions, controls and grid columns as expected, and the layout whole.
    void check(QWidget *page, const PageSeen &e)
    {
        const bool english = GetParam();
        QApplication::processEvents();
        const Shown seen = read(*form, page);
        // Falls back to the Afrikaans captions when no English ones are given. The copy is sorted
        // here to match read(); the controls are compared as they come, so the caller must have
        // sorted e.controls already.
        QStringList captions = english && !e.english.isEmpty() ? e.english : e.captions;
        captions.sort();
        EXPECT_EQ(seen.captions, captions) << e.slug;
        EXPECT_EQ(seen.controls, e.controls) << e.slug;
        EXPECT_EQ(columnsOf(page), english && !e.englishColumns.isEmpty() ? e.englishColumns : e.columns)
            << e.slug;
        // The layout is checked for the whole form with this page in front, not for the page
        // alone. An empty list means that no layout problem was reported.
        EXPECT_EQ(platform::ui::checkLayout(*form).lines(), QStringList()) << e.slug;
    }

    // Built in SetUp and not as a plain member, since its construction has to wait for the fixture
    // and the language.
    std::unique_ptr<TFormIndiens> form;
};

} // namespace

// Compares four outer pages of the form in both languages. They have no English lists, so the same
// captions are expected either way.
TEST_P(EmployeeFormPagesScreens, AddressPostalEquityAndMedicalShowTheirCaptionsAndFields)
{
    // Captions that occur more than once are listed as often as they appear: "Postal code" and
    // "Country code" three times each on the postal page. Sorting keeps the duplicates, so one
    // missing label among equals is still noticed.
    const QList<PageSeen> pages = {
        {"address",
         "Address and Contact",
         nullptr,
         texts({"3125:  Email address",
                "Website",
                "Contact number",
                "Next of kin",
                "Relative number",
                "Mobile no",
                "3136:  Work Tel no",
                "3137:  Work Fax",
                "Contact",
                "Business address",
                "3144:  Unit number",
                "3145:  Complex",
                "3146:  Street number",
                "3147:  Street or farm",
                "3148:  Suburb",
                "3149:  City or town",
                "3150:  Postal code",
                "3151:  Country code",
                "Residential address",
                "3211:  Unit number",
                "3212:  Complex",
                "3213:  Street number",
                "3214:  Street or farm",
                "3215:  Suburb",
                "3216:  City or town",
                "3217:  Postal code",
                "3285:  Country code"}),
         {},
         texts({"DBEdit4 Epos",
                "DBEdit5 Webadres",
                "d6 Huistelefoon",
                "d7 Naasbestaande",
                "d8 NaasbTel",
                "DBEditCell Cell",
                "DBEditWerktel Werktel",
                "DBEditFax Fax",
                "DBEditBusUnitnr BusUnitnr",
                "DBEditBusComplex BusComplex",
                "DBEditBusStreetnr BusStreetnr",
                "DBEditBusStreet BusStreet",
                "DBEditBusSuburb BusSuburb",
                "DBEditBusCity BusCity",
                "DBEditBusPostal BusPostal",
                "DBEditCountryCode CountryCode",
                "DBEditResUnitnr ResUnitnr",
                "DBEditResComplex ResComplex",
                "DBEditResStreetnr ResStreetnr",
                "DBEditResStreet ResStreet",
                "DBEditResSuburb ResSuburb",
                "DBEditResCity ResCity",
                "DBEditResPostal ResPostal",
                "DBEditCCodeRes CCodeRes"}),
         {}},
        {"postal",
         "Postal",
         nullptr,
         texts({"3288 : Postal Address structure indicator",
                "1 : Postal Address same as Residential Address",
                "2 : Structured Postal Address",
                "3 : Structured Physical Address (not the same as Residential Address)    ",
                "4 : Unstructured 4 line Postal Address",
                "3279 : Is the Postal Address a C/O - care of Yes (Y) or No (N)",
                "3283 : Person or organization that will pass the mail on to the final recipient",
                "2 : Structured Postal Address",
                "Box or bag",
                "Private bag",
                "3251",
                "3280",
                "Post office",
                "Postal code",
                "Box number",
                "Country code",
                "3 : Structured Physical Address",
                "Unit number",
                "Complex",
                "Street number",
                "Street or farm name",
                "Suburb",
                "City",
                "Postal code",
                "Country code",
                "4 : Unstructured 4 line Postal Address",
                "Address line 1",
                "Address line 2",
                "Address line 3",
                "Address line 4",
                "Postal code",
                "Country code"}),
         {},
         texts({"DBComboBoxPostal3218 Postal3218",
                "DBComboBoxPostalisCO PostalisCO",
                "DBEdit44 CareOfPerson",
                "DBComboBoxBoxOrBag BoxOrBag",
                "DBComboBoxPostalisBag PostalisBag",
                "DBEditPostal3251 Postal3251",
                "DBEditPostal3280 Postal3280",
                "DBEditPOBranch POBranch",
                "DBEditPoskode Poskode",
                "DBEditPostalBoxNo PostalBoxNo",
                "DBEdit45 CCodePostal",
                "DBEditPostalUnitNo PostalUnitNo",
                "DBEditPostalComplex PostalComplex",
                "d1 Posadreslyn1",
                "d2 Posadreslyn2",
                "d3 Posadreslyn3",
                "d4 Posadreslyn4",
                "d5 PoskodeRes",
                "DBEdit46 CCodeStreet",
                "DBEdit48 Posadreslyn1",
                "DBEdit49 Posadreslyn2",
                "DBEdit50 Posadreslyn3",
                "DBEdit53 Posadreslyn4",
                "DBEdit51 Poskode",
                "DBEdit52 CCodePostal"}),
         {}},
        {"equity",
         "Equity",
         nullptr,
         texts({"Designation", "Function", "Occupation Category", "Occupation Level", "Disabled person",
                "Recruited this period", "Promoted this period", "Include in report", "Terminated this per",
                "Trained this period", "Permanent", "See rightclick menu"}),
         {},
         texts({"DBComboBoxDesignation Designation", "DBComboBoxFunction Function",
                "DBComboBoxCategory Category", "DBComboBoxLevel Level", "DBComboBoxDisabled Disabled",
                "DBComboBoxRecruited Recruited", "DBComboBoxPromoted Promoted", "DBComboBoxEquity Equity",
                "DBComboBoxTerminated Terminated", "DBComboBoxTrained Trained",
                "DBComboBoxPermanent Permanent"}),
         {}},
        {"medical",
         "Medical",
         nullptr,
         texts({"Blood Type", "Allergic info", "Family docter", "GP Telephone"}),
         {},
         texts({"f1 Bloedgroep", "f2 Allergie", "f3 HuisDokter", "f4 DokterTel"}),
         {}},
    };
    // Paired with the list above by index, so both must keep the same order. A further page needs
    // an entry in each and a higher loop limit.
    QWidget *sheets[] = {form->TabSheet7, form->TabSheet8, form->TabSheet9, form->TabSheet10};
    for (int i = 0; i < 4; ++i) {
        // A copy, because the list is const and the controls, written above in the order of the
        // form, have to be sorted before check() compares them.
        PageSeen expected = pages[i];
        expected.controls.sort();
        form->PageControl1->setCurrentWidget(sheets[i]);
        EXPECT_EQ(form->PageControl1->tabText(form->PageControl1->indexOf(sheets[i])), text(expected.tab));
        check(sheets[i], expected);
    }
    // Collects a combo box's choices in order. If the box is not found the list stays empty, so
    // the comparison fails and a null pointer is not followed.
    const auto items = [&](const char *name) {
        QStringList out;
        auto *combo = form->findChild<QComboBox *>(text(name));
        for (int i = 0; combo && i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    };
    EXPECT_EQ(items("DBComboBoxPostal3218"), texts({"1", "2", "3", "4"}));
    EXPECT_EQ(items("DBComboBoxPostalisCO"), texts({"Y", "N"}));
    EXPECT_EQ(items("DBComboBoxBoxOrBag"), texts({"PO_BOX", "PRIVATE_BAG"}));
    // The empty first choice lets a clerk take the mark away again.
    EXPECT_EQ(items("DBComboBoxPostalisBag"), texts({"", "X"}));
    EXPECT_EQ(items("DBComboBoxDesignation"),
              texts({"African", "Coloured", "Indian", "White", "Non designated"}));
    EXPECT_EQ(items("DBComboBoxFunction"), texts({"Operational", "Supportive"}));
    EXPECT_EQ(items("DBComboBoxCategory"),
              texts({"Legislators, senior officials, managers", "Professionals",
                     "Technicians and associate professionals", "Clerks", "Service and sales workers",
                     "Skilled agricultural and fishery workers", "Craft and related trades workers",
                     "Plant and machine operators and assemblers", "Elementary occupations"}));
    EXPECT_EQ(items("DBComboBoxLevel"),
              texts({"Top management", "Senior management",
                     "Professionally qualified and experienced, mid managemid",
                     "Skilled technical and academically qualified, jr management,supervisors",
                     "Semi-skilled", "Unskilled"}));
    EXPECT_EQ(ui.problems(), QStringList());
}

// Goes through the inner tabs of the personnel and Setup pages in both languages, comparing tab
// text, captions, controls, columns and layout for each.
TEST_P(EmployeeFormPagesScreens, PersonnelAndSetupInnerPagesShowTheirCaptionsControlsAndColumns)
{
    // Hidden until "&Other info".
    form->PageControl1->setCurrentWidget(form->TabSheet11);
    // The sheet was brought to the front first, so a hidden panel here is due to the panel itself
    // and not to its page being in the background.
    EXPECT_FALSE(form->PanelOther->isVisibleTo(form.get()));
    // Must come before the loop. While the panel is hidden, read() would leave out its captions
    // and mark its controls "(hidden)".
    form->OtherInfoClick();
    // Ties each outer sheet to its inner tab control and the pages expected there, so that one
    // loop can handle both.
    const struct
    {
        QWidget *sheet;
        QTabWidget *inner;
        QList<PageSeen> pages;
    } groups[] = {{form->TabSheet11, form->PageControl2, innerPages()},
                  {form->TabSheet12, form->PageControl3, setupPages()}};
    for (const auto &g : groups) {
        form->PageControl1->setCurrentWidget(g.sheet);
        // Stops the test unless the tabs and the expected pages match in number. Otherwise a tab
        // added to the form would go unnoticed, and an index past the last tab would give check()
        // a null page.
        ASSERT_EQ(g.inner->count(), g.pages.size());
        for (int i = 0; i < g.pages.size(); ++i) {
            PageSeen expected = g.pages[i];
            expected.controls.sort();
            g.inner->setCurrentIndex(i);
            // The English tab text is used only when the run is in English and the page has one.
            // "Bevorderings", for example, is expected unchanged in both runs.
            EXPECT_EQ(g.inner->tabText(i),
                      text(GetParam() && expected.englishTab ? expected.englishTab : expected.tab));
            check(g.inner->widget(i), expected);
        }
    }
    EXPECT_EQ(ui.problems(), QStringList());
}

// Runs each TEST_P above twice, with false for Afrikaans and true for English.
INSTANTIATE_TEST_SUITE_P(EmployeeFormPagesTest, EmployeeFormPagesScreens, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &language) {
                             // The returned word becomes the end of the test's name in place of a
                             // bare index, so a failure shows its language. GoogleTest requires
                             // these names to be unique and without spaces.
                             return language.param ? "English" : "Afrikaans";
                         });
