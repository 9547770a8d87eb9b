/*
 * Lets the user build a batch of entries for one deduction account, fill it with names from the
 * filtered pay sheet, and post or clear it. The current record of the shared Table1 decides the
 * account: a master link narrows the entry grid to it, and adding or posting reads its number at
 * the moment of the click. The filter panel works on the shared Table16, so other users of that
 * table see the narrowed set until the form closes. Formdata must therefore exist before the form
 * and outlive it, and closing gives both shared tables back unfiltered.
 */
#include "paysheet/forms/BuiteBondel.h"

#include "paysheet/forms/BstateWidgets.h"

#include "data/forms/Progress.h"
#include "data/logic/ShellState.h"
#include "data/logic/Unitdata.h"

#include "platform/db/Filter.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Language.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace paysheet::widgets;
using platform::db::where;
using platform::ui::NavButton;

// Controls, links and handlers are set up first and the form's own tables opened last, so the
// first entries read already have their calculated name, their order and their account link.
TBuiteBondelForm::TBuiteBondelForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BuiteBondelForm"));
    setWindowTitle(QStringLiteral("External transactions"));
    setFixedSize(940, 560);
    TFormdata &dm = *Formdata;
    const QString folder = Formdata->payrollFolder();

    DataSource1 = new platform::db::DataSource(&dm.Table1, this);
    DBGrid1 = named(new platform::ui::DbGrid(this), QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(8, 8, 220, 260);
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->setColumns({{QStringLiteral("Beskrywing"), QStringLiteral("Account"), 190, true}});
    DBGrid1->setReadOnly(true);
    DBNavigator1 = named(new platform::ui::DbNavigator(this), QStringLiteral("DBNavigator1"));
    DBNavigator1->setDataSource(DataSource1);
    DBNavigator1->setVisibleButtons({NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last});
    DBNavigator1->setGeometry(8, 272, 120, 24);

    // A second table object on the pay-sheet file, so that looking up a name moves only this
    // cursor and not that of the shared Table16.
    NaamTable.setDatabaseName(folder);
    NaamTable.setTableName(QStringLiteral("BSTAAT.DB"));
    NaamTable.setIndexName(QStringLiteral("Numeries"));
    BondelTable.setDatabaseName(folder);
    BondelTable.setTableName(QStringLiteral("BuiteBondel.DB"));
    BondelTable.setIndexName(QStringLiteral("RekeningNo"));
    BondelTable.addCalcField(QStringLiteral("Naam"), platform::db::FieldType::Alpha, 100);
    // Looks up the name for each entry by its number, using the "Numeries" index set above. An
    // empty or unknown number gives a blank name. The check for an active table matters at
    // closing, when NaamTable is closed before BondelTable.
    BondelTable.onCalcFields = [this](platform::db::Dataset &d) {
        const QVariant nommer = d.fieldByName(QStringLiteral("Nommer")).value();
        QString naam;
        if (!nommer.isNull() && NaamTable.active() && NaamTable.findKey({nommer}))
            naam = NaamTable.fieldByName(QStringLiteral("Naam")).asString();
        d.fieldByName(QStringLiteral("Naam")).setAsString(naam);
    };
    BondelTable.onNewRecord = [](platform::db::Dataset &d) {
        // Asks the replaceable function anew for each record, so a date fixed by a test, or a
        // change of day while the form is open, is taken up.
        d.fieldByName(QStringLiteral("Datum")).setAsDate(today());
    };
    // An entry without an employee number is not kept.
    BondelTable.beforePost = [](platform::db::Dataset &d) {
        // Cancelling first drops the unfinished row, and the abort then ends the post that called
        // this handler.
        if (d.fieldByName(QStringLiteral("Nommer")).isNull()) {
            d.cancel();
            platform::db::abortSilently();
        }
    };
    // Table1's "No" is matched with "RekeningNo", the field that the index chosen above is named
    // for. Moving in the account grid thus changes which entries DBGrid2, the clearing loop and
    // the insertions work on.
    BondelTable.setMasterLink(&dm.Table1, {QStringLiteral("No")}, {QStringLiteral("RekeningNo")});
    DataSource2 = new platform::db::DataSource(&BondelTable, this);
    DBGrid2 = named(new platform::ui::DbGrid(this), QStringLiteral("DBGrid2"));
    DBGrid2->setGeometry(236, 8, 696, 260);
    DBGrid2->setDataSource(DataSource2);
    DBGrid2->setColumns({{QStringLiteral("Nommer"), QStringLiteral("No"), 50},
                         {QStringLiteral("Naam"), QStringLiteral("Name"), 170, true},
                         {QStringLiteral("Datum"), QStringLiteral("Date"), 80},
                         {QStringLiteral("Debiet"), QStringLiteral("Debit"), 80},
                         {QStringLiteral("Krediet"), QStringLiteral("Credit"), 80},
                         {QStringLiteral("Verw"), QStringLiteral("Ref"), 80},
                         {QStringLiteral("Beskrywing"), QStringLiteral("Description"), 140}});
    DBNavigator2 = named(new platform::ui::DbNavigator(this), QStringLiteral("DBNavigator2"));
    DBNavigator2->setDataSource(DataSource2);
    DBNavigator2->setVisibleButtons({NavButton::Prior, NavButton::Next, NavButton::Insert, NavButton::Delete,
                                     NavButton::Post, NavButton::Cancel});
    DBNavigator2->setGeometry(236, 272, 180, 24);

    Button1 = button(this, QStringLiteral("Button1"), QStringLiteral("Post to account"), {236, 310, 140, 28});
    Button2 = button(this, QStringLiteral("Button2"), QStringLiteral("Vee bondel uit"), {384, 310, 140, 28});
    Button4 = button(this, QStringLiteral("Button4"), QStringLiteral("Done"), {792, 520, 140, 28});
    // Button1Click, Button2Click, Button3Click and Button5Click do not catch errors themselves, so
    // the wrapping is done where they are connected. A direct call from other code lets an
    // exception through.
    connect(Button1, &QPushButton::clicked, this,
            [this] { platform::ui::handleErrors([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this,
            [this] { platform::ui::handleErrors([this] { Button2Click(); }); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });

    // The filter panel.
    QFrame *panel1 = panel(this, QStringLiteral("Panel1"), {8, 350, 600, 200});
    label(panel1, QStringLiteral("Label1"),
          QStringLiteral("Name word ingetrek volgens die filter op die paneel gekies"), {8, 6, 580, 18});
    CheckBox1 = checkBox(panel1, QStringLiteral("CheckBox1"), QStringLiteral("Werkspan"), {8, 30, 100, 22});
    ComboBox1 = named(new QComboBox(panel1), QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(112, 30, 200, 22);
    CheckBox2 = checkBox(panel1, QStringLiteral("CheckBox2"), QStringLiteral("BetaalGrp"), {8, 58, 100, 22});
    Edit1 = lineEdit(panel1, QStringLiteral("Edit1"), {112, 58, 80, 22});
    CheckBox3 = checkBox(panel1, QStringLiteral("CheckBox3"), QStringLiteral("Geslag"), {8, 86, 100, 22});
    ComboBox3 = named(new QComboBox(panel1), QStringLiteral("ComboBox3"));
    ComboBox3->addItems({QStringLiteral("Manlik"), QStringLiteral("Vroulik")});
    ComboBox3->setGeometry(112, 86, 200, 22);
    CheckBox4 = checkBox(panel1, QStringLiteral("CheckBox4"), QStringLiteral("Posnaam"), {8, 114, 100, 22});
    ComboBox4 = named(new QComboBox(panel1), QStringLiteral("ComboBox4"));
    ComboBox4->setGeometry(112, 114, 200, 22);
    CheckBox5 = checkBox(panel1, QStringLiteral("CheckBox5"), QStringLiteral("Betaal"), {8, 142, 100, 22});
    ComboBox5 = named(new QComboBox(panel1), QStringLiteral("ComboBox5"));
    ComboBox5->addItems({QStringLiteral("Betaal"), QStringLiteral("Betaal nie")});
    ComboBox5->setGeometry(112, 142, 200, 22);
    Button5 = button(panel1, QStringLiteral("Button5"), QStringLiteral("Add names"), {340, 30, 120, 28});
    Button3 = button(panel1, QStringLiteral("Button3"), QStringLiteral("with balances"), {340, 66, 120, 28});
    connect(Button5, &QPushButton::clicked, this,
            [this] { platform::ui::handleErrors([this] { Button5Click(); }); });
    connect(Button3, &QPushButton::clicked, this,
            [this] { platform::ui::handleErrors([this] { Button3Click(); }); });
    // The clicked signal answers the user and not setChecked, so code that ticks a box must call
    // ApplyFilter itself.
    for (QCheckBox *box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5})
        connect(box, &QCheckBox::clicked, this, [this] { ApplyFilter(); });
    // ComboBox3 and ComboBox5 already have their fixed entries here, so filling them called
    // nothing. ComboBox1 and ComboBox4 are filled further down, with this connection in place.
    for (QComboBox *list : {ComboBox1, ComboBox3, ComboBox4, ComboBox5})
        connect(list, &QComboBox::currentIndexChanged, this, [this] { ApplyFilter(); });
    // Waits for Enter or the loss of focus, so a half-typed pay group does not bring up the error
    // message.
    connect(Edit1, &QLineEdit::editingFinished, this, [this] { ApplyFilter(); });

    // Opening: the lists, REKENING restricted to the deduction lines, the form's own tables.
    platform::ui::handleErrors([&] {
        // The first entry moves the index from -1 to 0 and so already calls ApplyFilter. No box is
        // ticked yet, which means the pay sheet starts out with its filter switched off.
        ComboBox1->addItem(QString());
        platform::db::Table groups(folder, QStringLiteral("WSPAN.DB"));
        groups.setIndexName(QStringLiteral("alfabeties"));
        groups.open();
        for (groups.first(); !groups.eof(); groups.next())
            ComboBox1->addItem(groups.fieldByName(QStringLiteral("Werkspan")).asString());
        ComboBox4->addItem(QString());
        platform::db::Table positions(folder, QStringLiteral("POSNAAM.DB"));
        positions.open();
        for (positions.first(); !positions.eof(); positions.next())
            ComboBox4->addItem(positions.fieldByName(QStringLiteral("Posbenaming")).asString());
    });
    // Both ends are included, which leaves the ten accounts 11 to 20. The move to the first record
    // puts the cursor on one of them before BondelTable opens and follows it.
    dm.Table1.setFilter(where(QStringLiteral("No")) >= 11 && where(QStringLiteral("No")) <= 20);
    dm.Table1.setFiltered(true);
    dm.Table1.first();
    // Opened before BondelTable, whose calculated field reads names from it.
    NaamTable.open();
    BondelTable.open();
}

// Covers a form that is destroyed without having gone through done(). After a normal close the
// flag in FormClose makes this call do nothing.
TBuiteBondelForm::~TBuiteBondelForm()
{
    FormClose();
}

// Returns 0 when there is no account to work on; this cannot clash with a real one, as the filter
// lets only 11 to 20 through. Callers take 0 as a reason to stop.
int TBuiteBondelForm::currentAccount()
{
    TFormdata &dm = *Formdata;
    if (!dm.Table1.active() || dm.Table1.isEmpty())
        return 0;
    return dm.Table1.fieldByName(QStringLiteral("No")).asInteger();
}

// Builds a new selection from the ticked boxes alone, so clearing a box removes its condition at
// the next call. Nothing is stored or applied until the pay group has been read: " 3 " is trimmed
// and gives 3, while "3a" or an empty box returns before the shared table is touched.
bool TBuiteBondelForm::ApplyFilter()
{
    paysheet::BatchSelection s;
    if (CheckBox1->isChecked())
        s.werkspan = ComboBox1->currentText();
    if (CheckBox2->isChecked()) {
        bool ok = false;
        const int group = Edit1->text().trimmed().toInt(&ok);
        if (!ok) {
            platform::ui::error(QStringLiteral("Ongeldige heelgetal"));
            return false;
        }
        s.betaalGrp = group;
    }
    if (CheckBox3->isChecked())
        s.geslag = ComboBox3->currentText();
    if (CheckBox4->isChecked())
        s.posnaam = ComboBox4->currentText();
    if (CheckBox5->isChecked())
        s.betaal = ComboBox5->currentText();
    selection_ = s;
    platform::db::Table &paySheet = Formdata->Table16;
    paySheet.setFilter(s.filter());
    // With no box ticked the filter is switched off altogether, and the whole pay sheet takes
    // part.
    paySheet.setFiltered(s.any());
    return true;
}

// Works on Table16 as the last successful ApplyFilter left it and does not read the panel again.
// After a rejected pay group the names therefore still follow the earlier filter.
void TBuiteBondelForm::pullNames(bool withBalances)
{
    const int account = currentAccount();
    if (account == 0)
        return;
    platform::db::Table &paySheet = Formdata->Table16;
    // Ties the global ProgressForm to this call. It is deleted on an exception too, and the
    // pointer is cleared so that nothing is left pointing at a deleted form. The step callback
    // uses the same global, so this object must live until addNames returns.
    struct Progress
    {
        Progress() { ProgressForm = new TProgressForm; }
        ~Progress()
        {
            delete ProgressForm;
            ProgressForm = nullptr;
        }
    } progress;
    ProgressForm->Progress->setMaximum(paySheet.recordCount());
    ProgressForm->show();
    paysheet::addNames(paySheet, BondelTable, account, today(), withBalances,
                       [] { ProgressForm->Progress->stepIt(); });
}

void TBuiteBondelForm::Button5Click()
{
    if (platform::ui::askYesNo(QStringLiteral("Add names to current account ?")))
        pullNames(false);
}

void TBuiteBondelForm::Button3Click()
{
    if (platform::ui::askYesNo(QStringLiteral("Add names to current account with balances ?")))
        pullNames(true);
}

// The account is read after the question and before the open row is saved. With no account the
// method leaves without saving or posting anything.
void TBuiteBondelForm::Button1Click()
{
    if (!platform::ui::askYesNo(QStringLiteral("Post entries to current account ?")))
        return;
    const int account = currentAccount();
    if (account == 0)
        return;
    // postBatch is given only the folder and the account, not this table, so a row still being
    // edited has to be saved first to be part of the batch.
    if (BondelTable.state() != platform::db::DatasetState::Browse)
        BondelTable.post();
    // Its destructor rereads the tables after the posting, also when that fails halfway, so the
    // grids show what is really stored. The errors are handled inside because an exception leaving
    // a destructor would end the program.
    struct Reread
    {
        TBuiteBondelForm *form;
        ~Reread()
        {
            platform::ui::handleErrors([this] {
                form->BondelTable.refresh();
                Formdata->Table16.refresh();
                form->NaamTable.refresh();
            });
        }
    } reread{this};
    paysheet::postBatch(Formdata->payrollFolder(), account, data::shellState.Gebruiker);
}

// Removes only what the master link shows, so entries of other accounts stay.
void TBuiteBondelForm::Button2Click()
{
    if (!platform::ui::askYesNo(QStringLiteral("Remove all entries from current account ?")))
        return;
    // Goes back to the first record after each deletion instead of stepping on, so no row is
    // skipped when the cursor shifts. Three entries take three rounds; then first() finds an empty
    // set and eof ends the loop.
    for (BondelTable.first(); !BondelTable.eof(); BondelTable.first())
        BondelTable.deleteRecord();
}

// Saves an open row before looking for entries, so that it is counted as well. The check gets the
// folder and no account, and the question accordingly speaks of any account. Answering No keeps
// the form open.
void TBuiteBondelForm::Button4Click()
{
    bool left = false;
    platform::ui::handleErrors([&] {
        if (BondelTable.state() != platform::db::DatasetState::Browse)
            BondelTable.post();
        left = paysheet::batchHasEntries(Formdata->payrollFolder());
    });
    if (left && !platform::ui::askYesNo(platform::ui::lang(
                    QStringLiteral("There are still entries under an account - Leave ?"),
                    QStringLiteral("Daar bestaan nog inskrywings onder 'n rekening - Verlaat ?"))))
        return;
    // Goes on to done(), which does the cleaning up.
    accept();
}

// Accepting, Escape and the window's close button all come through here in a QDialog. The cleanup
// runs first, so the shared tables are free of the form's filters before the caller hears that the
// dialog has finished.
void TBuiteBondelForm::done(int result)
{
    FormClose();
    QDialog::done(result);
}

// Reached from both done() and the destructor; the flag is set before any work, so the second call
// returns at once.
void TBuiteBondelForm::FormClose()
{
    if (closed_)
        return;
    closed_ = true;
    TFormdata &dm = *Formdata;
    // Handled apart, so an error while resetting the pay sheet does not keep the form's own tables
    // and the account filter from being dealt with below.
    platform::ui::handleErrors([&] {
        dm.Table16.setIndexName(QStringLiteral("Numeries"));
        dm.Table16.setFilter({});
        dm.Table16.setFiltered(false);
    });
    // The link goes first, while Table1 is still filtered, so that lifting its filter cannot drag
    // the entries along to another account.
    BondelTable.clearMasterLink();
    NaamTable.close();
    BondelTable.close();
    dm.Table1.setFilter({});
    dm.Table1.setFiltered(false);
}
