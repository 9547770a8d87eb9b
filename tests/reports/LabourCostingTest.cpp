// The hidden "Korvel Boer Labour Costing": the window's settings, its imports from the farm
// program's database and the costing amounts of the pay sheet while it is shown.

#include "FarmProgramFixture.h"

#include "reports/forms/UnitLabourCosting.h"

#include "data/logic/PaySheetState.h"
#include "data/logic/Unitdata.h"
#include "paysheet/forms/Bstate.h"

#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/testing/TestSeam.h"

#include "support/QtPrint.h"
#include "support/RenameFault.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <functional>
#include <optional>
#include <vector>

using reports::testing::FarmPayroll;

namespace {

// Runs the hidden menu item and `during` in the window, which is then closed from its title bar.
QStringList inWindow(FarmPayroll &p, const std::function<void(TFormLabourCosting &)> &during,
                     const std::function<void()> &before = {})
{
    // The list handed back is what onPaySheet returns: the lines logged by the scripted user
    // interface, which tests compare after the window is gone. `before` runs while the pay sheet
    // is open but before the costing window exists, so it can change the data that the window
    // reads as it is created.
    return p.onPaySheet([&](TFormbstaat &screen) {
        if (before)
            before();
        // The handler has to be registered before the hook is called, because the hook returns
        // only after the window has been shown and closed. The cast relies on the form name, and
        // the check against FormLabourCosting confirms that the dialog is the one the global
        // pointer refers to.
        p.f.ui.onForm(QStringLiteral("TFormLabourCosting"), [&](QDialog &dialog) {
            auto &form = static_cast<TFormLabourCosting &>(dialog);
            EXPECT_EQ(FormLabourCosting, &form);
            during(form);
            platform::ui::closeFromTitleBar(form);
        });
        // The item is hidden, so it cannot be triggered: its hook is what it would run.
        ASSERT_TRUE(TFormbstaat::korvelBoerLabourCosting);
        // The global pointer is null again once the hook returns, so `during` must copy whatever a
        // test wants to compare afterwards into variables outside the window.
        TFormbstaat::korvelBoerLabourCosting(screen);
        EXPECT_EQ(FormLabourCosting, nullptr);
    });
}

// CostingAmount of every pay-sheet record by employee, read through the data module's table.
std::map<int, QVariant> costing()
{
    // The walk moves the shared Table16 and leaves it at its end. Values stay QVariant so that a
    // null amount can be told apart from 0.0. Two records with the same Nommer would collapse into
    // one entry holding the later value.
    platform::db::Table &sheet = Formdata->Table16;
    std::map<int, QVariant> all;
    for (sheet.first(); !sheet.eof(); sheet.next())
        all[sheet.fieldByName(QStringLiteral("Nommer")).asInteger()] =
            sheet.fieldByName(QStringLiteral("CostingAmount")).value();
    return all;
}

// Leaves Table16 on the employee it finds, so a caller can read further fields of the same record
// straight afterwards. A failed locate is reported but does not stop the read, which then takes
// whatever record is current.
double costingOf(int employee)
{
    platform::db::Table &sheet = Formdata->Table16;
    EXPECT_TRUE(sheet.locate({QStringLiteral("Nommer")}, {employee}));
    return sheet.fieldByName(QStringLiteral("CostingAmount")).asFloat();
}

// Index 0 of the result is CheckBox1 and index 9 is CheckBox10, the order in which the settings
// test lists its expected ticks.
std::vector<bool> ticks(const TFormLabourCosting &form)
{
    std::vector<bool> all;
    for (QCheckBox *box : form.CheckBoxes)
        all.push_back(box->isChecked());
    return all;
}

// Follows the same order as ticks(), so entry i belongs to line i + 1.
QStringList captions(const TFormLabourCosting &form)
{
    QStringList all;
    for (QCheckBox *box : form.CheckBoxes)
        all << box->text();
    return all;
}

// Employee 101's earning lines: 188.70, 30.00 and 50.00 on lines 1 to 3, 5.00 on line 10.
void earnings(FarmPayroll &p)
{
    p.setPaySheet(101, {{QStringLiteral("Hoev1"), 2.0},
                        {QStringLiteral("Tarief1"), 94.35},
                        {QStringLiteral("Hoev2"), 3.0},
                        {QStringLiteral("Tarief2"), 10.0},
                        {QStringLiteral("Hoev3"), 1.0},
                        {QStringLiteral("Tarief3"), 50.0},
                        {QStringLiteral("Hoev10"), 0.5},
                        {QStringLiteral("Tarief10"), 10.0}});
}

// The fatal assertion needs a function returning void and leaves just this one; the caller carries
// on. SQLite fills `message` on an error, and freeing a null pointer does nothing, so the normal
// path needs no test for it.
void runSql(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
}

// A farm database as the farm program leaves it, in a folder of its own.
class FarmData
{
public:
    // The default script has one table for each of the three import buttons: Orchards, Products
    // and Activities. A test passes its own script to leave a table out or to change the spelling
    // of names, and its own file name to change the case of that.
    explicit FarmData(const char *sql = "CREATE TABLE Orchards (Orchard TEXT, Hectares REAL);"
                                        "INSERT INTO Orchards VALUES ('B12', 3.5), ('C7', 1.25);"
                                        "CREATE TABLE Products (Product TEXT, Description TEXT);"
                                        "INSERT INTO Products VALUES ('NAV', 'Navels');"
                                        "CREATE TABLE Activities (FarmActivity TEXT);"
                                        "INSERT INTO Activities VALUES ('Pruning'), ('Thinning');",
                      const QString &name = QStringLiteral("Farmdatafiles.db"))
        : path(QDir(dir.path()).filePath(name))
    {
        sqlite3 *db = nullptr;
        EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        runSql(db, sql);
        // The connection is closed before the window opens the file, so the bytes and the folder
        // listing taken later show what the import did and not what this set-up still had open.
        sqlite3_close(db);
    }
    QString folder() const { return dir.path(); }
    // An unreadable file gives an empty array. Tests compare the content before and after an
    // import to show that the farm program's file is left untouched.
    QByteArray bytes() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Must stay declared before `path`: members are initialised in declaration order, and the
    // initialiser of `path` calls dir.path(). The folder and the database in it are deleted
    // together with this object.
    QTemporaryDir dir;
    QString path;
};

// Turns a record into one string with its fields joined by '|', so an orchard without a
// description reads "B12|" and a product reads "NAV|Navels". The walk leaves the list at its end,
// so a test that cares about the current row must read it first.
QStringList rows(platform::db::MemDataset &list)
{
    QStringList all;
    for (list.first(); !list.eof(); list.next()) {
        QStringList fields;
        for (int i = 0; i < list.fieldCount(); ++i)
            fields << list.field(i).asString();
        all << fields.join(QLatin1Char('|'));
    }
    return all;
}

// Hands every question to the script and records where the folder dialogs start.
class FolderStarts final : public platform::ui::Backend
{
public:
    // Construction replaces the backend for the whole program and destruction puts the script
    // back. An instance must therefore be declared after the fixture that owns the script, so that
    // it is destroyed first and the reference stays valid.
    explicit FolderStarts(platform::ui::ScriptedUi &ui) : ui_(ui) { platform::ui::setBackend(this); }
    ~FolderStarts() override { platform::ui::setBackend(&ui_); }
    platform::ui::Answer message(const platform::ui::Message &m) override { return ui_.message(m); }
    std::optional<QString> askText(const platform::ui::TextQuestion &q) override { return ui_.askText(q); }
    std::optional<QString> openFileName(const platform::ui::FileQuestion &q) override
    {
        return ui_.openFileName(q);
    }
    std::optional<QString> saveFileName(const platform::ui::FileQuestion &q) override
    {
        return ui_.saveFileName(q);
    }
    std::optional<QString> folderName(const QString &title, const QString &startDir) override
    {
        // Recorded before the script answers, so a dialog that is cancelled counts as well.
        starts << startDir;
        return ui_.folderName(title, startDir);
    }
    // Passing this on keeps the handlers registered with onForm working while this backend is in
    // place; the costing window itself is shown through it.
    int showModal(QDialog &form) override { return ui_.showModal(form); }

    QStringList starts;

private:
    platform::ui::ScriptedUi &ui_;
};

} // namespace

TEST(LabourCosting, TheCostingAmountIsTheSumOfTheTickedLinesWhileTheWindowIsShown)
{
    struct Case
    {
        const char *name;
        std::vector<int> ticked; // 1 to 10
        double expected;         // < 0: TotVerd
    };
    const Case cases[] = {
        {"lines 1 and 3", {1, 3}, 238.70},
        {"no line", {}, 0.0},
        {"every line", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FarmPayroll p;
        earnings(p);
        // The starting values differ from each other and from the expected results, so a window
        // that was never shown fails the checks instead of passing by chance.
        double shown = -2, totVerd = -3, afterUntick = -4;
        std::map<int, QVariant> afterClose;
        inWindow(p, [&](TFormLabourCosting &form) {
            EXPECT_TRUE(data::paySheetState.LabourCosting);
            for (int line : c.ticked)
                EXPECT_TRUE(platform::ui::setChecked(form, QStringLiteral("CheckBox%1").arg(line), true));
            // costingOf leaves the sheet on employee 101, which is why the next statement can read
            // TotVerd without locating again. The two reads must stay in this order and before the
            // one for 102.
            shown = costingOf(101);
            totVerd = Formdata->Table16.fieldByName(QStringLiteral("TotVerd")).asFloat();
            // The earning lines were set for employee 101 alone, so the same ticks must give 102 a
            // zero amount.
            EXPECT_EQ(costingOf(102), 0.0);
            for (int line : c.ticked)
                platform::ui::setChecked(form, QStringLiteral("CheckBox%1").arg(line), false);
            afterUntick = costingOf(101);
        });
        EXPECT_NEAR(shown, c.expected < 0 ? 273.70 : c.expected, 1e-9);
        EXPECT_NEAR(totVerd, 273.70, 1e-9);
        EXPECT_EQ(afterUntick, 0.0);
        EXPECT_FALSE(data::paySheetState.LabourCosting);
        // The pay sheet is opened again without the costing window. The amounts must then be null
        // and not merely zero: they exist just while the window is shown, unlike the 0.0 seen
        // after unticking inside it.
        p.onPaySheet([&](TFormbstaat &) { afterClose = costing(); });
        // Fatal, because the loop below would pass without checking anything if the map were
        // empty.
        ASSERT_EQ(afterClose.size(), 4u);
        for (const auto &[employee, value] : afterClose)
            EXPECT_TRUE(value.isNull()) << employee;
    }
}

TEST(LabourCosting, SettingsAreReadWhenCreatedAndWrittenWhenClosed)
{
    struct Case
    {
        const char *name;
        const char *ini; // nullptr: no file
        const char *folder;
        std::vector<bool> ticks;
    };
    // The values 1, 5 and -1 tick a box, while 0, the word "ja" and the missing keys for boxes 5
    // to 9 leave it clear. The folder name contains a space, which must survive the reading.
    const Case cases[] = {
        {"no file", nullptr, "", std::vector<bool>(10, false)},
        {"ticks and a folder",
         "[Registration]\r\nFarm=/data/plaas "
         "een\r\n[Checked]\r\nCheckBox1=1\r\nCheckBox2=5\r\nCheckBox3=0\r\n"
         "CheckBox4=ja\r\nCheckBox10=-1\r\n",
         "/data/plaas een",
         {true, true, false, false, false, false, false, false, false, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FarmPayroll p;
        // The file must be in place before inWindow runs, since the window reads its settings as
        // it is created. Without it the window has to start with an empty folder and no ticks.
        const QString ini = QDir(p.folder()).filePath(QStringLiteral("LabourCosting.ini"));
        if (c.ini)
            testsupport::writeFile(ini, c.ini);
        inWindow(p, [&](TFormLabourCosting &form) {
            EXPECT_EQ(form.Edit1->text(), QString::fromUtf8(c.folder));
            EXPECT_EQ(ticks(form), c.ticks);
            EXPECT_EQ(form.PageControl1->currentIndex(), 0);
            EXPECT_EQ(form.CDS_OrchAndProd.recordCount(), 0);
            EXPECT_EQ(form.CDS_FActivities.recordCount(), 0);
            // Both settings are changed by hand so that the file written on closing has to differ
            // from what was read. Box 2 is flipped: on in the first case, off in the second.
            form.Edit1->setText(QStringLiteral("typed by hand"));
            platform::ui::setChecked(form, QStringLiteral("CheckBox2"), !c.ticks[1]);
        });
        const platform::ini::IniFile written(ini);
        EXPECT_EQ(written.readString(QStringLiteral("Registration"), QStringLiteral("Farm")),
                  QStringLiteral("typed by hand"));
        QStringList expected;
        for (int i = 1; i <= 10; ++i) {
            // Boxes are numbered from 1 and the vector from 0. In the second case the -1 of box 10
            // is expected back as 1 and the "ja" of box 4 as 0, so the file holds plain 0 or 1
            // after a close.
            const bool on = i == 2 ? !c.ticks[1] : c.ticks[size_t(i - 1)];
            expected << QStringLiteral("CheckBox%1=%2").arg(i).arg(on ? 1 : 0);
        }
        QStringList stored;
        for (const QString &key : written.keys(QStringLiteral("Checked")))
            stored << key + QLatin1Char('=') + written.readString(QStringLiteral("Checked"), key);
        // A new file must hold exactly these ten keys in this order. Where a file already existed
        // the test asks just that each line is present, leaving the order of its keys open.
        if (!c.ini)
            EXPECT_EQ(stored, expected);
        else
            for (const QString &line : expected)
                EXPECT_TRUE(stored.contains(line)) << line.toStdString();
    }
}

TEST(LabourCosting, ACloseThatCannotWriteItsSettingsStillEndsTheCosting)
{
    FarmPayroll p;
    // Set up before the window opens and alive until the end of the test, so it is in force when
    // closing the window tries to save LabourCosting.ini.
    testsupport::RenameFault refused(QStringLiteral("LabourCosting.ini"), 20);
    const QStringList lines = inWindow(p, [](TFormLabourCosting &) {});
    // Proves that the save was really refused; without this the checks below could pass on an
    // ordinary close.
    EXPECT_GE(refused.refused(), 1);
    // The flag must be cleared even though saving failed, or the pay sheet would go on working as
    // if the window were still open.
    EXPECT_FALSE(data::paySheetState.LabourCosting);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("error: "))) << lines.join(u'\n').toStdString();
}

TEST(LabourCosting, CaptionsComeFromTheRecordCurrentWhenShown)
{
    FarmPayroll p;
    QList<std::pair<QString, QVariant>> first, second;
    QStringList expected;
    for (int i = 1; i <= 10; ++i) {
        first << std::pair{QStringLiteral("Beskr%1").arg(i), QVariant(QStringLiteral("Lyn %1").arg(i))};
        // The two employees get different texts, "Lyn 1" against "Ander 1", so a caption reloaded
        // from the wrong record would show.
        second << std::pair{QStringLiteral("Beskr%1").arg(i), QVariant(QStringLiteral("Ander %1").arg(i))};
        expected << QStringLiteral("Lyn %1").arg(i);
    }
    p.setPaySheet(101, first);
    p.setPaySheet(102, second);
    QStringList shown, afterMove;
    int movedTo = 0;
    inWindow(p, [&](TFormLabourCosting &form) {
        shown = captions(form);
        // Moving to the next record must not reload the captions. The number read afterwards
        // proves that the navigator did reach employee 102; otherwise unchanged captions would say
        // nothing.
        form.DBNavigator3->click(platform::ui::NavButton::Next);
        movedTo = Formdata->Table16.fieldByName(QStringLiteral("Nommer")).asInteger();
        afterMove = captions(form);
    });
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(movedTo, 102);
    EXPECT_EQ(afterMove, expected);

    FarmPayroll empty;
    empty.setPaySheet(101, first);
    // The table is emptied through `before`, after the pay sheet has opened but before the window
    // reads its captions. With no current record the ten captions must be empty.
    inWindow(
        empty, [&](TFormLabourCosting &form) { EXPECT_EQ(captions(form), QStringList(10)); },
        [&] { empty.empty(Formdata->Table16); });
}

TEST(LabourCosting, SelectDirStartsInTheHomeFolderAndACancelKeepsTheFolder)
{
    FarmPayroll p;
    FolderStarts folders(p.f.ui);
    QString afterCancel, afterChoice;
    inWindow(p, [&](TFormLabourCosting &form) {
        form.Edit1->setText(QStringLiteral("/elders"));
        // The answer is given to the script before the click, because the click opens the folder
        // dialog and the result is read from Edit1 as soon as it returns.
        p.f.ui.cancelPath();
        EXPECT_TRUE(platform::ui::click(form, QStringLiteral("Button1")));
        afterCancel = form.Edit1->text();
        p.f.ui.choosePath(QStringLiteral("/data/plaas"));
        platform::ui::click(form, QStringLiteral("Button1"));
        afterChoice = form.Edit1->text();
    });
    EXPECT_EQ(afterCancel, QStringLiteral("/elders"));
    EXPECT_EQ(afterChoice, QStringLiteral("/data/plaas"));
    // Both dialogs start in the home folder although Edit1 held "/elders", so the start does not
    // depend on the folder already entered.
    EXPECT_EQ(folders.starts, (QStringList{platform::core::homeFolder(), platform::core::homeFolder()}));
    EXPECT_EQ(p.f.ui.problems(), QStringList{});
}

TEST(LabourCosting, ImportsAddTheFarmDatabaseRowsToTheLists)
{
    struct Case
    {
        const char *name;
        std::vector<const char *> buttons;
        QStringList orchardsAndProducts, activities;
    };
    // Importing orchards twice doubles the rows, and products follow orchards in the same list, so
    // an import appends and does not replace. Activities go to a list of their own.
    const Case cases[] = {
        {"orchards twice", {"SpeedButton1", "SpeedButton1"}, {"B12|", "C7|", "B12|", "C7|"}, {}},
        {"products after orchards", {"SpeedButton1", "SpeedButton2"}, {"B12|", "C7|", "NAV|Navels"}, {}},
        {"activities", {"SpeedButton3"}, {}, {"Pruning", "Thinning"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FarmPayroll p;
        const FarmData farm;
        const QByteArray before = farm.bytes();
        QStringList listed, activities;
        int firstRow = -1;
        const QStringList lines = inWindow(p, [&](TFormLabourCosting &form) {
            form.Edit1->setText(farm.folder());
            form.PageControl1->setCurrentWidget(c.activities.isEmpty() ? form.TabSheet2 : form.TabSheet3);
            for (const char *b : c.buttons)
                EXPECT_TRUE(platform::ui::click(form, QString::fromLatin1(b)));
            // Read before rows() moves the list. An import must leave the list on its first row
            // and not on the last one added.
            firstRow = form.CDS_OrchAndProd.recNo();
            listed = rows(form.CDS_OrchAndProd);
            activities = rows(form.CDS_FActivities);
        });
        EXPECT_EQ(listed, c.orchardsAndProducts);
        EXPECT_EQ(activities, c.activities);
        // The activities case leaves this list empty, so it has no first row to check.
        if (!c.orchardsAndProducts.isEmpty()) {
            EXPECT_EQ(firstRow, 1);
        }
        EXPECT_EQ(lines, QStringList{QStringLiteral("form TFormLabourCosting -> rejected")});
        // Equal bytes and a folder holding nothing but the database show that the import only
        // reads: no changed data, and no journal file left beside it.
        EXPECT_EQ(farm.bytes(), before);
        EXPECT_EQ(QDir(farm.folder()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("Farmdatafiles.db")});
    }
}

TEST(LabourCosting, FarmDatabaseRowsAreCutToTheirFieldsAndFoundWithoutRegardToCase)
{
    FarmPayroll p;
    // The table, the column and the file name are spelled in another case than the other tests
    // use. The text has 30 characters and is cut to 20, ending at T; the NULL still gives a row,
    // with an empty field.
    const FarmData farm("CREATE TABLE orchards (ORCHARD TEXT);"
                        "INSERT INTO orchards VALUES ('ABCDEFGHIJKLMNOPQRSTUVWXYZ0123'), (NULL);",
                        QStringLiteral("FARMDATAFILES.DB"));
    QStringList listed;
    inWindow(p, [&](TFormLabourCosting &form) {
        form.Edit1->setText(farm.folder());
        form.PageControl1->setCurrentWidget(form.TabSheet2);
        platform::ui::click(form, QStringLiteral("SpeedButton1"));
        listed = rows(form.CDS_OrchAndProd);
    });
    EXPECT_EQ(listed, (QStringList{QStringLiteral("ABCDEFGHIJKLMNOPQRST|"), QStringLiteral("|")}));
}

TEST(LabourCosting, AFarmDatabaseThatCannotBeReadIsSaidAndTheListKept)
{
    struct Case
    {
        const char *name;
        bool withFile;
        const char *button;
        const char *reason;
    };
    // The reasons are SQLite's own messages. In the first case there is no file to open; in the
    // second the file opens but lacks the table that the button asks for.
    const Case cases[] = {
        {"no file in the folder", false, "SpeedButton1", "unable to open database file"},
        {"no activities table", true, "SpeedButton3", "no such table: Activities"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FarmPayroll p;
        // Built only for the case that needs a database; the other case uses the empty folder
        // `bare`.
        std::optional<FarmData> farm;
        QTemporaryDir bare;
        if (c.withFile)
            farm.emplace("CREATE TABLE Orchards (Orchard TEXT); INSERT INTO Orchards VALUES ('B12');");
        const QString folder = farm ? farm->folder() : bare.path();
        QStringList activities;
        const QStringList lines = inWindow(p, [&](TFormLabourCosting &form) {
            form.Edit1->setText(folder);
            // A row entered by hand before the import, which must still be there, alone, after the
            // failure.
            form.CDS_FActivities.append();
            form.CDS_FActivities.fieldByName(QStringLiteral("Activities")).setAsString(QStringLiteral("Eie"));
            form.CDS_FActivities.post();
            form.PageControl1->setCurrentWidget(c.withFile ? form.TabSheet3 : form.TabSheet2);
            platform::ui::click(form, QString::fromLatin1(c.button));
            activities = rows(form.CDS_FActivities);
        });
        const QString path = QDir(folder).filePath(QStringLiteral("Farmdatafiles.db"));
        EXPECT_EQ(lines, (QStringList{QStringLiteral("form TFormLabourCosting -> rejected"),
                                      QStringLiteral("error: The farm database cannot be read: %1: %2")
                                          .arg(path, QString::fromLatin1(c.reason))}));
        EXPECT_EQ(activities, QStringList{QStringLiteral("Eie")});
        // A failed open must not leave a new, empty database behind, as SQLite's default open mode
        // could.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), c.withFile ? 1 : 0);
    }
}

TEST(LabourCosting, TheMenuItemStaysHiddenWithItsHookFilled)
{
    FarmPayroll p;
    p.onPaySheet([](TFormbstaat &screen) {
        QAction *item = screen.findChild<QAction *>(QStringLiteral("KorvelBoerLabourCosting1"));
        // Fatal, since the lines after it use the pointer; a renamed item ends the lambda here.
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->isVisible());
        EXPECT_EQ(item->text(), QStringLiteral("Korvel Boer Labour Costing"));
        // The neighbouring export item must stay visible and enabled, so that hiding is confined
        // to the costing item.
        QAction *exportItem = screen.findChild<QAction *>(QStringLiteral("KorvelBoer1"));
        ASSERT_NE(exportItem, nullptr);
        EXPECT_TRUE(exportItem->isVisible());
        EXPECT_TRUE(exportItem->isEnabled());
    });
}
