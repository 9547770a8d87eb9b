// A small form of the system's kind, driven entirely through the seam: scripted answers, a
// modal child answered by a hook, data-aware widgets over a table whose rules run on post.

#include <gtest/gtest.h>

#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"
#include "platform/ui/testing/LayoutCheck.h"
#include "platform/ui/testing/TestSeam.h"
#include "support/QtPrint.h"

#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

using namespace platform::ui;
namespace db = platform::db;

namespace {

// Builds a table layout from pairs of field name and type code, keeping their order. Each code
// must be one that parseFieldType accepts, since its result is dereferenced directly. The names in
// key must be among the fields.
db::TableLayout layout(const QString &file, const QList<QPair<QString, QString>> &fields,
                       const QStringList &key)
{
    db::TableLayout l;
    l.fileName = file;
    for (const auto &[name, type] : fields)
        l.fields << *db::parseFieldType(name, type);
    l.primaryKey = key;
    return l;
}

// The kind of exception a data-module rule raises with its own message.
class RuleRefused : public std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Does no checking of its own: OK accepts whatever was typed, and the caller reads Edit1 after the
// dialog has closed.
class TNumberDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TNumberDlg(QWidget *parent = nullptr) : QDialog(parent)
    {
        setObjectName("NumberDlg");
        Edit1 = new QLineEdit(this);
        // The object names matter, because the test's hook finds the edit and the button by them.
        Edit1->setObjectName("Edit1");
        auto *ok = new QPushButton("OK", this);
        ok->setObjectName("OKBtn");
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
    QLineEdit *Edit1;
};

// Binds its data-aware controls to one data source over Table1, so they share the cursor, the edit
// state and pending values through the dataset and not with each other directly. A second source
// over Toegang only feeds the list of the lookup box. The constructor opens the tables first, then
// binds the controls, and translates captions last.
class TDemoForm : public QDialog
{
    Q_OBJECT

public:
    explicit TDemoForm(const QString &folder)
    {
        setObjectName("DemoForm");
        setWindowTitle("Werknemers");
        Table1.setDatabaseName(folder);
        Table1.setTableName("DEMO.DB");
        // Runs before a record is stored and can refuse it in two ways: a silent drop, or an
        // exception whose text is shown while the record stays in edit. The key is tested first,
        // so a record with neither a key nor a valid amount disappears without a message.
        Table1.beforePost = [](db::Dataset &d) {
            if (d.fieldByName("Nommer").isNull()) { // a record without its key is dropped silently
                // Cancelling discards the record and returns the dataset to browsing;
                // abortSilently then stops the post that is still under way.
                d.cancel();
                db::abortSilently();
            }
            // A record without an amount passes this test; several tests insert one with only a
            // number and a name.
            if (d.fieldByName("Bedrag").asFloat() < 0)
                throw RuleRefused("Bedrag mag nie negatief wees nie");
        };
        Table1.open();
        Toegang.setDatabaseName(folder);
        Toegang.setTableName("TOEGANG.DB");
        Toegang.open();

        DataSource1 = new db::DataSource(this);
        DataSource1->setDataSet(&Table1);
        DataSourceToegang = new db::DataSource(this);
        DataSourceToegang->setDataSet(&Toegang);

        auto *layout = new QVBoxLayout(this);
        DBNavigator1 = new DbNavigator(this);
        DBNavigator1->setObjectName("DBNavigator1");
        DBNavigator1->setDataSource(DataSource1);
        DBGrid1 = new DbGrid(this);
        DBGrid1->setObjectName("DBGrid1");
        DBGrid1->setDataSource(DataSource1);
        DBGrid1->setColumns({{"Nommer", "Nommer"}, {"Naam", "Naam"}, {"Bedrag", "Bedrag"}});
        DBEdit1 = new DbEdit(this);
        DBEdit1->setObjectName("DBEdit1");
        DBEdit1->setDataSource(DataSource1);
        DBEdit1->setDataField("Naam");
        DBEdit2 = new DbEdit(this);
        DBEdit2->setObjectName("DBEdit2");
        DBEdit2->setDataSource(DataSource1);
        DBEdit2->setDataField("Bedrag");
        DBCheckBox1 = new DbCheckBox(this);
        DBCheckBox1->setObjectName("DBCheckBox1");
        DBCheckBox1->setText("Aktief");
        DBCheckBox1->setDataSource(DataSource1);
        DBCheckBox1->setDataField("Aktief");
        DBMemo1 = new DbMemo(this);
        DBMemo1->setObjectName("DBMemo1");
        DBMemo1->setDataSource(DataSource1);
        DBMemo1->setDataField("Nota");
        DBDateEdit1 = new DbDateEdit(this);
        DBDateEdit1->setObjectName("DBDateEdit1");
        DBDateEdit1->setDataSource(DataSource1);
        DBDateEdit1->setDataField("Datum");
        DBComboBox1 = new DbComboBox(this);
        DBComboBox1->setObjectName("DBComboBox1");
        DBComboBox1->addItems({"Engels", "Afrikaans", "Tswana"});
        DBComboBox1->setDataSource(DataSource1);
        DBComboBox1->setDataField("Taal");
        DBLookupComboBox1 = new DbLookupComboBox(this);
        DBLookupComboBox1->setObjectName("DBLookupComboBox1");
        DBLookupComboBox1->setDataSource(DataSource1);
        DBLookupComboBox1->setDataField("Toegang");
        DBLookupComboBox1->setListSource(DataSourceToegang);
        // The key field's value goes into the record while the first list field is what the user
        // sees: choosing "Betaalmeester" stores 3.
        DBLookupComboBox1->setKeyField("Toegangsvlak");
        DBLookupComboBox1->setListFields({"Beskrywing", "Toegangsvlak"});
        BitBtn1 = new QPushButton("Skrap", this);
        BitBtn1->setObjectName("BitBtn1");
        BitBtn2 = new QPushButton("Soek nommer", this);
        BitBtn2->setObjectName("BitBtn2");
        // The order of this list is the order of the controls from top to bottom.
        for (QWidget *w :
             std::initializer_list<QWidget *>{DBNavigator1, DBGrid1, DBEdit1, DBEdit2, DBCheckBox1, DBMemo1,
                                              DBDateEdit1, DBComboBox1, DBLookupComboBox1, BitBtn1, BitBtn2})
            layout->addWidget(w);
        connect(BitBtn1, &QPushButton::clicked, this, &TDemoForm::BitBtn1Click);
        connect(BitBtn2, &QPushButton::clicked, this, &TDemoForm::BitBtn2Click);

        // Comes last because the entries refer to controls by object name and to grid columns as
        // grid name, slash, field name, so those must already exist. Without the English setting
        // the Afrikaans texts above stay.
        toEnglish(*this, {{"", "Employees"},
                          {"BitBtn1", "Delete"},
                          {"DBGrid1/Nommer", "Number"},
                          {"DBGrid1/Naam", "Name"},
                          {"DBGrid1/Bedrag", "Amount"}});
    }

    // Asks twice; deletes only after two Yes answers.
    void BitBtn1Click()
    {
        if (!askYesNo(lang("Delete " + Table1.fieldByName("Naam").asString() + " ?",
                           "Skrap " + Table1.fieldByName("Naam").asString() + " ?")))
            return;
        // The last warning has No as its default, and any answer other than Yes leaves the record
        // alone.
        if (ask({.kind = MessageKind::Warning,
                 .text = lang("LAST WARNING - Are you sure ?", "LAASTE WAARSKUWING - Is u seker ?"),
                 .buttons = Buttons::YesNo,
                 .defaultAnswer = Answer::No}) != Answer::Yes)
            return;
        handleErrors([this] { Table1.deleteRecord(); });
        information(lang("Done", "Klaar"));
    }

    // Asks for a number in a modal child and moves there.
    void BitBtn2Click()
    {
        // Held here so that the dialog outlives showModal and Edit1 can still be read below. It is
        // destroyed on return and does not wait for its parent.
        auto dlg = std::make_unique<TNumberDlg>(this);
        if (showModal(*dlg) != QDialog::Accepted)
            return;
        // Text that is not a whole number converts to 0, so the search is then for number 0.
        if (!Table1.locate({"Nommer"}, {dlg->Edit1->text().toInt()}))
            error(lang("Employee not found", "Werknemer nie gevind nie"));
    }

    db::Table Table1;
    db::Table Toegang;
    // The pointers from here on are children of the form, which deletes them. They are public so
    // that tests can read the controls directly.
    db::DataSource *DataSource1;
    db::DataSource *DataSourceToegang;
    DbNavigator *DBNavigator1;
    DbGrid *DBGrid1;
    DbEdit *DBEdit1;
    DbEdit *DBEdit2;
    DbCheckBox *DBCheckBox1;
    DbMemo *DBMemo1;
    DbDateEdit *DBDateEdit1;
    DbComboBox *DBComboBox1;
    DbLookupComboBox *DBLookupComboBox1;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
};

// Gives each test its own temporary folder with two freshly filled tables. The tests build their
// TDemoForm themselves, after SetUp, because its constructor opens these files.
class DemoForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(dir.isValid());
        db::TableFiles::create(dir.path(), layout("DEMO.DB",
                                                  {{"Nommer", "I"},
                                                   {"Naam", "A20"},
                                                   {"Bedrag", "$"},
                                                   {"Aktief", "L"},
                                                   {"Datum", "D"},
                                                   {"Nota", "M240"},
                                                   {"Taal", "A10"},
                                                   {"Toegang", "S"}},
                                                  {"Nommer"}));
        db::TableFiles::create(
            dir.path(),
            layout("TOEGANG.DB", {{"Toegangsvlak", "S"}, {"Beskrywing", "A30"}}, {"Toegangsvlak"}));
        db::Table t(dir.path(), "DEMO.DB");
        t.open();
        // Only the number, name and amount are filled. The remaining fields stay null, and the
        // tests count on that when they expect an unticked box, an empty date and no chosen level.
        for (const auto &[n, name, amount] :
             {std::tuple{1, "Anna", 10.0}, {2, "Piet", 20.0}, {3, "Sipho", 30.0}}) {
            t.append();
            t.fieldByName("Nommer").setAsInteger(n);
            t.fieldByName("Naam").setAsString(name);
            t.fieldByName("Bedrag").setAsFloat(amount);
            t.post();
        }
        db::Table levels(dir.path(), "TOEGANG.DB");
        levels.open();
        // The levels are 1, 3 and 5, so a position in the list cannot be mistaken for the stored
        // value: position 1 holds level 3.
        for (const auto &[n, name] :
             {std::pair{1, "Betaalklerk"}, {3, "Betaalmeester"}, {5, "Program opsteller"}}) {
            levels.append();
            levels.fieldByName("Toegangsvlak").setAsInteger(n);
            levels.fieldByName("Beskrywing").setAsString(name);
            levels.post();
        }
    }

    // A record as stored, read through a table object of its own.
    QString stored(int nommer, const QString &field)
    {
        // A separate table object sees only what has been posted, so edits still pending in the
        // form do not show up here.
        db::Table t(dir.path(), "DEMO.DB");
        t.open();
        // Keeps a missing record apart from an empty field, which gives an empty string.
        if (!t.locate({"Nommer"}, {nommer}))
            return "(none)";
        return t.fieldByName(field).asString();
    }

    // Types text into a grid cell and presses Enter, as the user would.
    static void typeIntoCell(DbGrid &grid, int row, int column, const QString &text)
    {
        const QModelIndex cell = grid.model()->index(row, column);
        // Making the cell current also moves the dataset to that row, so a pending edit on another
        // row would be posted first.
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        QLineEdit *editor = nullptr;
        // Editors of cells edited earlier may still exist as hidden children until Qt deletes
        // them, so only a visible one counts.
        for (QLineEdit *e : grid.viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                editor = e;
        // ASSERT returns from this helper only; the calling test carries on with its next line.
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        processPendingMessages(); // the view commits the editor's text once messages go through
    }

    QTemporaryDir dir;
    ScriptedUi ui;
};

} // namespace

TEST_F(DemoForm, IsDrivenThroughTheSeamWithTheTranscriptCheckedExactly)
{
    TDemoForm form(dir.path());
    form.show();
    processPendingMessages();
    DbGrid &grid = *form.DBGrid1;
    ASSERT_EQ(grid.model()->rowCount(), 3);

    // A grid edit that the before-post rule refuses: the message, the record still in edit,
    // the grid kept on its row, nothing stored.
    typeIntoCell(grid, 1, 2, "-5");
    // Enter put -5 into the field but did not post, so the rule has not run yet.
    EXPECT_EQ(form.Table1.state(), db::DatasetState::Edit);
    // Moving to another row makes the dataset post first. The rule throws on -5, so the move is
    // undone and the grid is back on row 1, which is record 2.
    grid.setCurrentIndex(grid.model()->index(0, 2));
    EXPECT_EQ(grid.currentIndex().row(), 1);
    EXPECT_EQ(form.Table1.fieldByName("Nommer").asInteger(), 2);
    EXPECT_EQ(stored(2, "Bedrag"), "20");

    // Corrected, the move posts it.
    typeIntoCell(grid, 1, 2, "25.5");
    grid.setCurrentIndex(grid.model()->index(2, 2));
    processPendingMessages();
    EXPECT_EQ(form.Table1.state(), db::DatasetState::Browse);
    EXPECT_EQ(form.Table1.fieldByName("Nommer").asInteger(), 3);
    EXPECT_EQ(stored(2, "Bedrag"), "25.5");
    // The grid shows the amount with two decimals, while the stored value reads as 25.5.
    EXPECT_EQ(grid.model()->index(1, 2).data().toString(), "25.50");

    // A modal child answered by its hook, then one that finds nothing.
    int number = 1;
    // The hook goes by the class name, not by the object name "NumberDlg". It captures number by
    // reference, so one hook answers both clicks: first with 1, later with 9.
    ui.onForm("TNumberDlg", [&](QDialog &d) {
        setText(d, "Edit1", QString::number(number));
        click(d, "OKBtn");
    });
    click(form, "BitBtn2");
    EXPECT_EQ(form.Table1.fieldByName("Naam").asString(), "Anna");
    EXPECT_EQ(form.DBEdit1->text(), "Anna");
    EXPECT_EQ(grid.currentIndex().row(), 0);
    // No record has number 9. The failed search leaves the cursor on Anna, and the delete below
    // depends on that.
    number = 9;
    click(form, "BitBtn2");

    // Delete asks twice: No to the last warning keeps the record; two Yes answers delete it.
    ui.answer(Answer::Yes).answer(Answer::No).answer(Answer::Yes).answer(Answer::Yes);
    // Uses up the first two queued answers, Yes and No. The second click takes the remaining two,
    // both Yes.
    click(form, "BitBtn1");
    EXPECT_EQ(stored(1, "Naam"), "Anna");
    click(form, "BitBtn1");
    processPendingMessages();
    EXPECT_EQ(stored(1, "Naam"), "(none)");
    EXPECT_EQ(grid.model()->rowCount(), 2);

    // The whole transcript is compared, in order, so a message too many fails the test just as a
    // missing one does. The texts are Afrikaans because English was not switched on.
    EXPECT_EQ(ui.lines(), (QStringList{
                              "error: Bedrag mag nie negatief wees nie",
                              "form TNumberDlg -> accepted",
                              "form TNumberDlg -> accepted",
                              "error: Werknemer nie gevind nie",
                              "confirmation: Skrap Anna ? -> Yes",
                              "warning: LAASTE WAARSKUWING - Is u seker ? -> No",
                              "confirmation: Skrap Anna ? -> Yes",
                              "warning: LAASTE WAARSKUWING - Is u seker ? -> Yes",
                              "information: Klaar",
                          }));
    // Holds what the seam could not carry out, such as a click on a hidden button, so an empty
    // list means that every scripted step reached its control.
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(DemoForm, EditControlsFollowTheCursorAndPostThroughTheDataset)
{
    TDemoForm form(dir.path());
    form.show();
    processPendingMessages();
    click(*form.DBNavigator1, "nbNext");
    EXPECT_EQ(form.DBEdit1->text(), "Piet");
    EXPECT_EQ(form.DBEdit2->text(), "20.00");
    EXPECT_EQ(form.DBGrid1->currentIndex().row(), 1);
    // The next checks show how null fields appear: an unticked box, the empty date, and no
    // selection in a lookup list that is itself filled.
    EXPECT_FALSE(form.DBCheckBox1->isChecked());
    EXPECT_EQ(form.DBDateEdit1->date(), DbDateEdit::emptyDate());
    EXPECT_EQ(form.DBLookupComboBox1->count(), 3);
    EXPECT_EQ(form.DBLookupComboBox1->currentIndex(), -1);

    setText(form, "DBEdit1", "Pieter");
    // The first change in any bound control is enough to put the dataset into edit.
    EXPECT_EQ(form.Table1.state(), db::DatasetState::Edit);
    setText(form, "DBEdit2", "12.345");
    setChecked(form, "DBCheckBox1", true);
    setText(form, "DBMemo1", "Reël een\nReël twee");
    form.DBDateEdit1->setDate(QDate(2023, 3, 1));
    setText(form, "DBComboBox1", "Tswana");
    form.DBLookupComboBox1->setCurrentIndex(1);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the test
    // sends it to have the choice reach the field.
    emit form.DBLookupComboBox1->activated(1);
    EXPECT_EQ(form.DBGrid1->model()->index(1, 1).data().toString(), "Pieter"); // live in the grid
    // Storage still has the old name, although every control already shows the new one.
    EXPECT_EQ(stored(2, "Naam"), "Piet");

    click(*form.DBNavigator1, "nbPost");
    EXPECT_EQ(form.Table1.state(), db::DatasetState::Browse);
    EXPECT_EQ(stored(2, "Naam"), "Pieter");
    // All three decimals are kept; the two-decimal form is only for display.
    EXPECT_EQ(stored(2, "Bedrag"), "12.345");
    EXPECT_EQ(stored(2, "Aktief"), "True");
    EXPECT_EQ(stored(2, "Nota"), "Reël een\nReël twee");
    EXPECT_EQ(stored(2, "Datum"), "2023/03/01");
    EXPECT_EQ(stored(2, "Taal"), "Tswana");
    // Position 1 in the list is level 3, so the key is what was stored and not the position.
    EXPECT_EQ(stored(2, "Toegang"), "3");
    EXPECT_EQ(form.DBLookupComboBox1->currentText(), "Betaalmeester");

    // Moving elsewhere shows that record; a typed number that is no number is refused.
    click(*form.DBNavigator1, "nbFirst");
    EXPECT_EQ(form.DBEdit1->text(), "Anna");
    EXPECT_FALSE(form.DBCheckBox1->isChecked());
    setText(form, "DBEdit2", "12,5x");
    EXPECT_EQ(ui.lines(), QStringList{"error: '12,5x' is not a valid number (field Bedrag, edit)"});
    // Gives up the edit begun by the refused text, after which the box shows the stored amount
    // again.
    click(*form.DBNavigator1, "nbCancel");
    EXPECT_EQ(form.DBEdit2->text(), "10.00");
    EXPECT_EQ(stored(1, "Bedrag"), "10");
}

TEST_F(DemoForm, GridInsertsThroughTheDatasetAndItsSilentAbortShowsNothing)
{
    TDemoForm form(dir.path());
    form.show();
    processPendingMessages();
    DbGrid &grid = *form.DBGrid1;
    grid.setFocus();

    // Inserted without its key: the rule drops it without a message.
    QTest::keyClick(&grid, Qt::Key_Insert);
    EXPECT_EQ(form.Table1.state(), db::DatasetState::Insert);
    // The new row counts at once, before anything is posted, and is shown after the three existing
    // ones.
    EXPECT_EQ(grid.model()->rowCount(), 4);
    EXPECT_EQ(grid.currentIndex().row(), 3);
    typeIntoCell(grid, 3, 1, "Zola");
    // Only the name was typed, so the before-post rule cancels the insert and the row disappears
    // from the grid.
    click(*form.DBNavigator1, "nbPost");
    processPendingMessages();
    EXPECT_EQ(form.Table1.state(), db::DatasetState::Browse);
    EXPECT_EQ(grid.model()->rowCount(), 3);

    // With its key it takes its place in the table's order.
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Insert);
    typeIntoCell(grid, 3, 0, "0");
    typeIntoCell(grid, 3, 1, "Zola");
    click(*form.DBNavigator1, "nbPost");
    processPendingMessages();
    EXPECT_EQ(grid.model()->rowCount(), 4);
    // Number 0 sorts before 1, 2 and 3, so posting moves the row from position 3 to position 0,
    // and the cursor goes with it.
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), "Zola");
    EXPECT_EQ(form.Table1.fieldByName("Naam").asString(), "Zola");
    EXPECT_EQ(grid.currentIndex().row(), 0);

    // Ctrl+Delete asks first.
    ui.answer(Answer::No);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(stored(0, "Naam"), "Zola");
    // This single line is the transcript of the whole test, so it also proves that the dropped
    // record raised no message.
    EXPECT_EQ(ui.lines(), QStringList{"confirmation: Delete record? -> No"});
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(DemoForm, NavigatorInsertPutsTheCursorInTheNewRowsFirstEditableCellForTyping)
{
    TDemoForm form(dir.path());
    form.show();
    // QApplication::focusWidget() is null unless a window is active, and the keys below are sent
    // to whatever it returns.
    QApplication::setActiveWindow(&form);
    processPendingMessages();
    DbGrid &grid = *form.DBGrid1;
    // Keys typed where the focus is, as a clerk types them; the view moves on between cells
    // once messages go through.
    const auto type = [](const QString &keys) {
        // The focus widget is looked up again for each key, because the first key opens a cell
        // editor that takes over the focus. Characters must be in Latin-1 to survive the
        // conversion.
        for (const QChar key : keys)
            QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
    };
    const auto press = [](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        processPendingMessages();
    };

    // Puts the focus outside the grid first, so the check below proves that the insert moved it
    // there.
    form.DBEdit1->setFocus();
    click(*form.DBNavigator1, "nbInsert");
    EXPECT_EQ(QApplication::focusWidget(), &grid);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(3, 0));
    type("9");
    press(Qt::Key_Tab);
    type("Zola");
    press(Qt::Key_Return);
    click(*form.DBNavigator1, "nbPost");
    processPendingMessages();
    EXPECT_EQ(stored(9, "Naam"), "Zola");

    // A column that takes no typing is passed over; the Insert key does the same.
    grid.setColumns({{.field = "Nommer", .readOnly = true}, {"Naam"}});
    // Nommer can no longer be typed, so the key is filled in here; without it the before-post rule
    // would drop the record.
    form.Table1.onNewRecord = [](db::Dataset &d) { d.fieldByName("Nommer").setAsInteger(11); };
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Insert);
    EXPECT_EQ(grid.currentIndex().column(), 1);
    type("Lerato");
    press(Qt::Key_Return);
    click(*form.DBNavigator1, "nbPost");
    EXPECT_EQ(stored(11, "Naam"), "Lerato");
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(DemoForm, AGridColumnIsNeverNarrowerThanItsTitle)
{
    TDemoForm form(dir.path());
    DbGrid &grid = *form.DBGrid1;
    grid.setColumns({{.field = "Nommer", .title = "Nr", .width = 20}, {.field = "Naam", .width = 20}});
    // The column starts at width 20 with a short title, so the longer title set afterwards must
    // widen it too.
    grid.setColumnTitle("Naam", "Naam en van van die werknemer");
    form.show();
    processPendingMessages();
    QHeaderView *header = grid.horizontalHeader();
    // sectionSizeHint is the width the header needs for its title, so it serves as the lower limit
    // for each column.
    for (int c : {0, 1})
        EXPECT_GE(grid.columnWidth(c), header->sectionSizeHint(c)) << c;
    EXPECT_GT(grid.columnWidth(1), 100);
    // Other remarks about the form's layout are left out; only those that mention a column count
    // here.
    EXPECT_EQ(checkLayout(form).lines().filter(QStringLiteral("column")), QStringList());
}

TEST_F(DemoForm, TypingIntoAnEmptyTableAppendsTheRecord)
{
    // Must come before the form is made, because its constructor opens the table.
    db::TableFiles::empty(dir.path(), "DEMO.DB");
    TDemoForm form(dir.path());
    form.show();
    processPendingMessages();
    EXPECT_EQ(form.DBGrid1->model()->rowCount(), 0);
    EXPECT_FALSE(form.DBNavigator1->button(NavButton::Delete)->isEnabled());

    // With no record to edit, the same typing that elsewhere starts an edit starts an insert.
    setText(form, "DBEdit1", "Thandi");
    EXPECT_EQ(form.Table1.state(), db::DatasetState::Insert);
    // Set in code, because none of the form's edit controls is bound to Nommer and the rule drops
    // a record without it.
    form.Table1.fieldByName("Nommer").setAsInteger(7);
    click(*form.DBNavigator1, "nbPost");
    processPendingMessages();
    EXPECT_EQ(stored(7, "Naam"), "Thandi");
    EXPECT_EQ(form.DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(DemoForm, ColumnWithItsOwnDisplayAndWriteMasksTheStoredValue)
{
    TDemoForm form(dir.path());
    DbGrid &grid = *form.DBGrid1;
    grid.setColumns(
        {{"Nommer"},
         {.field = "Naam",
          .title = "Password",
          .display = [](const QVariant &v) { return v.toString().isEmpty() ? QString() : "****"; },
          .write = [](db::Field &f, const QString &typed) { f.setAsString("h:" + typed); }}});
    form.show();
    processPendingMessages();
    EXPECT_EQ(grid.model()->index(1, 1).data().toString(), "****");
    // The editor starts from nothing although the field holds "Piet", so neither the mask nor the
    // stored value can be written back by accident.
    EXPECT_EQ(grid.model()->index(1, 1).data(Qt::EditRole).toString(), ""); // edited from empty
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), "Password");
    typeIntoCell(grid, 1, 1, "geheim");
    click(*form.DBNavigator1, "nbPost");
    // The write function stored "h:" followed by the typed text, and the cell goes on showing only
    // the mask.
    EXPECT_EQ(stored(2, "Naam"), "h:geheim");
    EXPECT_EQ(grid.model()->index(1, 1).data().toString(), "****");
}

TEST_F(DemoForm, ColumnBackgroundColoursItsCellsOnly)
{
    TDemoForm form(dir.path());
    DbGrid &grid = *form.DBGrid1;
    grid.setColumns({{"Nommer"}, {.field = "Naam", .background = QColor(Qt::yellow)}});
    form.show();
    processPendingMessages();
    EXPECT_EQ(grid.model()->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_EQ(grid.model()->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    // A column without a background returns no value at all, which leaves the colour to the view.
    EXPECT_FALSE(grid.model()->index(0, 0).data(Qt::BackgroundRole).isValid());
}

TEST_F(DemoForm, ReadOnlyGridRefusesEditsAndInserts)
{
    TDemoForm form(dir.path());
    form.show();
    processPendingMessages();
    DbGrid &grid = *form.DBGrid1;
    grid.setReadOnly(true);
    const QModelIndex cell = grid.model()->index(0, 1);
    EXPECT_FALSE(grid.model()->flags(cell) & Qt::ItemIsEditable);
    // Calls the model directly, so the refusal does not depend on the view respecting the flags.
    EXPECT_FALSE(grid.model()->setData(cell, "X", Qt::EditRole));
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Insert);
    // The Insert key was ignored: the dataset never left browsing.
    EXPECT_EQ(form.Table1.state(), db::DatasetState::Browse);
    EXPECT_EQ(stored(1, "Naam"), "Anna");
}

TEST_F(DemoForm, NavigatorButtonsHideOneByOneAndFollowTheState)
{
    TDemoForm form(dir.path());
    DbNavigator &nav = *form.DBNavigator1;
    nav.setVisibleButtons({NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last,
                           NavButton::Post, NavButton::Cancel});
    // Changes one button of the set given above and leaves the other five visible.
    nav.setButtonVisible(NavButton::Cancel, false);
    form.show();
    processPendingMessages();
    EXPECT_TRUE(nav.button(NavButton::Post)->isVisible());
    EXPECT_FALSE(nav.button(NavButton::Cancel)->isVisible());
    EXPECT_FALSE(nav.button(NavButton::Insert)->isVisible());
    EXPECT_FALSE(nav.button(NavButton::First)->isEnabled()); // on the first record
    EXPECT_TRUE(nav.button(NavButton::Next)->isEnabled());
    // Nothing has been changed yet, so there is nothing to post; typing into DBEdit1 further down
    // enables the button.
    EXPECT_FALSE(nav.button(NavButton::Post)->isEnabled());
    click(nav, "nbLast");
    EXPECT_FALSE(nav.button(NavButton::Next)->isEnabled());
    EXPECT_TRUE(nav.button(NavButton::Prior)->isEnabled());
    setText(form, "DBEdit1", "Sipho M");
    EXPECT_TRUE(nav.button(NavButton::Post)->isEnabled());

    // Delete through the navigator asks "Delete record?".
    nav.setVisibleButtons({NavButton::Delete});
    click(nav, "nbCancel"); // hidden: cannot be clicked
    ui.answer(Answer::Yes);
    // Calling the navigator directly works even though the button is hidden. It drops the pending
    // "Sipho M" edit without a question, so the queued Yes is left for the delete.
    nav.click(NavButton::Cancel);
    click(nav, "nbDelete");
    EXPECT_EQ(stored(3, "Naam"), "(none)");
    EXPECT_EQ(ui.lines(), QStringList{"confirmation: Delete record? -> Yes"});
    EXPECT_EQ(ui.problems(), QStringList{"nbCancel cannot be clicked"});
}

TEST_F(DemoForm, EnglishSwitchReplacesCaptionsAndGridTitles)
{
    // Must be set before the form is made, because the captions are replaced in its constructor.
    setEnglish(true);
    TDemoForm form(dir.path());
    EXPECT_EQ(form.windowTitle(), "Employees");
    EXPECT_EQ(form.BitBtn1->text(), "Delete");
    EXPECT_EQ(form.BitBtn2->text(), "Soek nommer"); // not in the English list: as designed
    const QAbstractItemModel &model = *form.DBGrid1->model();
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Number");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Amount");
}

#include "DemoFormTest.moc"
