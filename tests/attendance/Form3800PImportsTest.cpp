// The first clock screen's commands of the flash-drive files and backups, the clock numbers,
// the statuses and the double clockings, as its buttons and menus run them.

#include "ClockScreenFixture.h"

#include "attendance/logic/PunchFiles.h"

#include "support/QtPrint.h"
#include "support/TestSupport.h"

#include "data/logic/Unitdata.h"

#include "platform/ui/DbGrid.h"
#include "platform/ui/Window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

using attendance::testing::ClockScreen;
using platform::ui::Answer;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

const QDate kMarch1(2023, 3, 1);
const QDate kMarch31(2023, 3, 31);

QString fixture(const QString &name)
{
    return testsupport::fixturePath(QStringLiteral("attendance/") + name);
}

QAction *action(QWidget &form, const char *name)
{
    return form.findChild<QAction *>(text(name));
}

// A screen over a payroll with two employees and the March period.
struct Screen : ClockScreen
{
    Screen()
    {
        addWorkGroup(text("O'Brien"));
        addEmployee(7, text("Botha JP"), text("B7"), text("Kantoor"));
        addEmployee(12, text("O'Brien K"), QString(), text("O'Brien"));
        setPeriod(1, kMarch1, kMarch31);
    }
    QStringList punches(const QStringList &fields = {text("Magneetnr"), text("Status")}) const
    {
        return rows(open.home(), text("Data.db"), fields);
    }
    QStringList backups() const
    {
        return QDir(open.home()).entryList({text("*.dat")}, QDir::Files, QDir::Name);
    }
    QStringList clockNumbers() const
    {
        return rows(open.folder(), text("BSTAAT.DB"), {text("Nommer"), text("Magneetnr")});
    }
};

// ---- the menus ----

QStringList itemsOf(QMenu &menu)
{
    QStringList items;
    for (QAction *a : menu.actions())
        items << (a->isSeparator() ? text("-") : a->text() + (a->isEnabled() ? QString() : text(" (off)")));
    return items;
}

TEST(Form3800PImports, TheImportMenuOpensAtTheButtonAndTheGridsCarryTheirMenus)
{
    Screen f;
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        form.show();
        EXPECT_EQ(
            itemsOf(*form.ImportMenu),
            (QStringList{text("3800P : Download from flashdrive"), text("3800P : Download 2"),
                         text("3800P : Download 3"), text("3800P : Download 4"), text("-"),
                         text("Mobile Download"), text("Mobile Import"), text("-"),
                         text("Load clockdata from harddisk, that is any data previously downloaded from "
                              "flashdrive"),
                         text("CSV Import"), text("Import HX2600"), text("Import HX2600 Update"),
                         text("Download Coin system")}));
        EXPECT_EQ(
            itemsOf(*form.PunchMenu),
            (QStringList{text("Status according Time Slots setup"), text("Enter status chronologically"),
                         text("Change current status"), text("Change all following statuses")}));
        EXPECT_EQ(itemsOf(*form.PaySheetMenu),
                  (QStringList{text("Autocreate clock number"),
                               text("Determine working and overtime hours and deduct lunch hours"),
                               text("Determine working and overtime hours and deduct lunch hours for single "
                                    "person"),
                               text("Determine overtime after working the full time"),
                               text("Recalc having the normal time not exceeded the fulltime (off)")}));
        EXPECT_FALSE(form.ImportMenu->isVisible());
        form.BitBtn19->click();
        EXPECT_TRUE(form.ImportMenu->isVisible());
        form.ImportMenu->hide();
    }));
}

// ---- the flash-drive readers ----

struct DownloadCase
{
    const char *name;
    const char *item; // the menu item chosen
    int layout;       // of the file chosen
    int punches;
};

class Form3800PDownloads : public ::testing::TestWithParam<DownloadCase>
{
};

TEST_P(Form3800PDownloads, ReadTheFileKeepTheBackupShowTheCounterAndAskForTheNames)
{
    const DownloadCase c = GetParam();
    Screen f;
    const QString file = fixture(QStringLiteral("attlog-layout%1.dat").arg(c.layout));
    f.ui.choosePath(file).answer(Answer::No);
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        action(form, c.item)->trigger();
        EXPECT_EQ(form.CounterEdit->text(), text("2"));
        EXPECT_EQ(form.Tablekdata.recordCount(), c.punches);
    }));
    EXPECT_EQ(f.ui.lines(), (QStringList{text("form TForm3800P -> rejected"),
                                         text("open file Get 3800P Datafile -> ") + file,
                                         text("information: Fill in the names? -> No")}));
    ASSERT_EQ(f.ui.fileQuestions().size(), 1);
    const platform::ui::FileQuestion &q = f.ui.fileQuestions().front();
    EXPECT_EQ(q.filter, text("*attlog.dat|*attlog.dat"));
    EXPECT_EQ(q.defaultExtension, text("dat"));
    EXPECT_EQ(q.initialDir, attendance::flashDriveFolder(QDir::homePath(), qEnvironmentVariable("USER")));
    EXPECT_EQ(f.backups(), QStringList{text("2023315_2.dat")});
    EXPECT_EQ(testsupport::readFile(QDir(f.open.home()).filePath(text("2023315_2.dat"))),
              testsupport::readFile(fixture(QStringLiteral("backup-layout%1.dat").arg(c.layout))));
    EXPECT_EQ(f.setting(f.open.home(), text("klok.ini"), text("COUNTER"), text("TELLER")), text("2"));
    EXPECT_EQ(f.ui.problems(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Form3800P, Form3800PDownloads,
                         ::testing::Values(DownloadCase{"ClockDataMenu", "Downloadfromflashdrive1", 1, 8},
                                           DownloadCase{"Layout1", "N3800PDownloadfromflashdrive1", 1, 8},
                                           DownloadCase{"Layout2", "N3800PDownload21", 2, 8},
                                           DownloadCase{"Layout3", "N3800PDownload31", 3, 8},
                                           DownloadCase{"Layout4", "N3800PDownload41", 4, 10}),
                         [](const auto &param) { return std::string(param.param.name); });

TEST(Form3800PImports, ACancelledDownloadOnlyAsksForTheNames)
{
    Screen f;
    f.ui.cancelPath().answer(Answer::No);
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        form.DownloadItems[1]->trigger();
        EXPECT_EQ(form.CounterEdit->text(), text("1"));
    }));
    EXPECT_EQ(f.ui.lines(), (QStringList{text("form TForm3800P -> rejected"),
                                         text("open file Get 3800P Datafile -> Cancel"),
                                         text("information: Fill in the names? -> No")}));
    EXPECT_EQ(f.backups(), QStringList());
    EXPECT_EQ(f.setting(f.open.home(), text("klok.ini"), text("COUNTER"), text("TELLER")), text("1"));
}

TEST(Form3800PImports, AFileWithABadFieldShowsItsLineAndChangesNothing)
{
    Screen f;
    const QString file = f.open.folder() + text("/ATTLOG.DAT");
    testsupport::writeFile(file, QByteArrayLiteral("   42\t2023-03-02 07:30:00\t1\t0\n"
                                                   "   42\t2023-03-02 12:00:00\t1\t1\n"
                                                   "   43\t2023-03-02 07:30:00\t1\t0\n"
                                                   "   43\t2023-1x-02 12:00:00\t1\t1\n"));
    f.ui.choosePath(file);
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        form.Downloadfromflashdrive1->trigger();
        EXPECT_EQ(form.CounterEdit->text(), text("1"));
    }));
    EXPECT_EQ(
        f.ui.lines(),
        (QStringList{text("form TForm3800P -> rejected"), text("open file Get 3800P Datafile -> ") + file,
                     text("error: Line 4 (   43\t2023-1x-02 12:00:00\t1\t1): '1x' is not a "
                          "valid integer value")}));
    EXPECT_EQ(f.punches(), QStringList());
    EXPECT_EQ(f.backups(), QStringList());
}

TEST(Form3800PImports, TheLoaderReadsABackupOfTheHomeFolderInItsLayoutWithoutANewCopy)
{
    Screen f;
    const QString copy = QDir(f.open.home()).filePath(text("2023228_4.dat"));
    QFile::copy(fixture(text("backup-layout2.dat")), copy);
    f.ui.choosePath(copy).answer(Answer::No);
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        form.Loadclockdatafromharddisk1->trigger();
        EXPECT_EQ(form.CounterEdit->text(), text("1"));
    }));
    EXPECT_EQ(f.ui.lines(), (QStringList{text("form TForm3800P -> rejected"),
                                         text("open file Get Backup Datafile -> ") + copy,
                                         text("information: Fill in the names? -> No")}));
    const platform::ui::FileQuestion &q = f.ui.fileQuestions().front();
    EXPECT_EQ(q.filter, text("*.dat|*.dat"));
    EXPECT_EQ(q.initialDir, f.open.home());
    EXPECT_EQ(f.punches().size(), 8);
    EXPECT_EQ(f.punches().front(), text("Magneetnr=42 Status=IN"));
    EXPECT_EQ(f.backups(), QStringList{text("2023228_4.dat")});
}

// ---- clock numbers ----

struct AutocreateCase
{
    const char *name;
    const char *command; // a button or a menu item
    Answer answer;
    QStringList lines;
    QStringList numbers;
};

class Form3800PAutocreate : public ::testing::TestWithParam<AutocreateCase>
{
};

TEST_P(Form3800PAutocreate, RemovesTheWorkGroupFilterAsksAndNumbersEveryone)
{
    const AutocreateCase c = GetParam();
    Screen f;
    f.ui.answer(c.answer);
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        form.PageControl1->setCurrentIndex(TForm3800P::AttendancePage);
        form.WorkgroupBox->setCurrentText(text("O'Brien"));
        form.CheckBox6->click();
        if (QAction *a = action(form, c.command))
            a->trigger();
        else
            form.findChild<QPushButton *>(text(c.command))->click();
        EXPECT_FALSE(form.CheckBox6->isChecked());
        EXPECT_FALSE(Formdata->Table16.filtered());
        EXPECT_EQ(form.ProgressBar1->value(), 0);
    }));
    EXPECT_EQ(f.ui.lines(), c.lines);
    EXPECT_EQ(f.clockNumbers(), c.numbers);
}

const char *const kAutocreateQuestion =
    "confirmation: Autocreate a clocknumber from employeenr. Are you sure - current clocknumbers will be "
    "replaced? -> ";
const char *const kAllocateQuestion = "confirmation: Make the ClockNo The same as the EmployeNo for all? -> ";
const QStringList kNumbered{text("Nommer=7 Magneetnr=7"), text("Nommer=12 Magneetnr=12")};
const QStringList kAsBefore{text("Nommer=7 Magneetnr=B7"), text("Nommer=12 Magneetnr=")};

INSTANTIATE_TEST_SUITE_P(
    Form3800P, Form3800PAutocreate,
    ::testing::Values(
        AutocreateCase{"AttendanceMenu",
                       "Autocreateclocknumber1",
                       Answer::Yes,
                       {text("form TForm3800P -> rejected"), text(kAutocreateQuestion) + text("Yes")},
                       kNumbered},
        AutocreateCase{"PaySheetGridMenu",
                       "Autocreateclocknumber2",
                       Answer::Yes,
                       {text("form TForm3800P -> rejected"), text(kAutocreateQuestion) + text("Yes")},
                       kNumbered},
        AutocreateCase{"AllocateSaysDone",
                       "Button9",
                       Answer::Yes,
                       {text("form TForm3800P -> rejected"), text(kAllocateQuestion) + text("Yes"),
                        text("message: Done")},
                       kNumbered},
        AutocreateCase{"NoChangesNone",
                       "Button9",
                       Answer::No,
                       {text("form TForm3800P -> rejected"), text(kAllocateQuestion) + text("No")},
                       kAsBefore}),
    [](const auto &param) { return std::string(param.param.name); });

// ---- statuses ----

struct SlotCommandCase
{
    const char *name;
    bool button;
    Answer answer;
    QStringList lines;
    const char *status; // of the punch at 06:30 afterwards
};

class Form3800PTimeSlots : public ::testing::TestWithParam<SlotCommandCase>
{
};

TEST_P(Form3800PTimeSlots, AskAndTakeTheWindowsShown)
{
    const SlotCommandCase c = GetParam();
    Screen f;
    f.addPunch(text("7"), kMarch1, {6, 30}, text("OUT"));
    f.ui.answer(c.answer);
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        form.TimeSlotPickers[0]->setTime({6, 0}); // the first IN window from 06:00
        if (c.button)
            form.Button8->click();
        else
            form.StatusvolgensWINDOWopstelling1->trigger();
        EXPECT_EQ(form.ProgressBar1->value(), 0);
    }));
    EXPECT_EQ(f.ui.lines(), c.lines);
    EXPECT_EQ(f.punches(), QStringList{text("Magneetnr=7 Status=") + text(c.status)});
}

INSTANTIATE_TEST_SUITE_P(
    Form3800P, Form3800PTimeSlots,
    ::testing::Values(SlotCommandCase{"ButtonSaysDone",
                                      true,
                                      Answer::Yes,
                                      {text("form TForm3800P -> rejected"),
                                       text("confirmation: Change STATUS according to WINDOW setup? -> Yes"),
                                       text("message: Done")},
                                      "IN"},
                      SlotCommandCase{
                          "PunchGridMenuQuiet",
                          false,
                          Answer::Yes,
                          {text("form TForm3800P -> rejected"),
                           text("confirmation: Change STATUS according to TIME SLOTS setup? -> Yes")},
                          "IN"},
                      SlotCommandCase{"NoChangesNothing",
                                      true,
                                      Answer::No,
                                      {text("form TForm3800P -> rejected"),
                                       text("confirmation: Change STATUS according to WINDOW setup? -> No")},
                                      "OUT"}),
    [](const auto &param) { return std::string(param.param.name); });

TEST(Form3800PImports, TheTimeSlotsButtonSaysDoneOnAnEmptyTable)
{
    Screen f;
    f.ui.answer(Answer::Yes);
    ASSERT_TRUE(f.run([&](TForm3800P &form) { form.Button8->click(); }));
    EXPECT_EQ(f.ui.lines(),
              (QStringList{text("form TForm3800P -> rejected"),
                           text("confirmation: Change STATUS according to WINDOW setup? -> Yes"),
                           text("message: Done")}));
}

TEST(Form3800PImports, ThePunchGridStatusItemsAskNothing)
{
    Screen f;
    f.addPunch(text("B7"), kMarch1, {7, 0}, text("OUT"), text("Botha JP"));
    f.addPunch(text("B7"), kMarch1, {12, 0}, text("OUT"), text("Botha JP"));
    f.addPunch(text("B7"), kMarch1, {13, 0}, text("OUT"), text("Botha JP"));
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        form.Enterstatuschronologically1->trigger(); // IN OUT IN
        form.Tablekdata.last();
        form.Changecurrentstatus1->trigger(); // IN OUT OUT
        form.Tablekdata.first();
        form.Tablekdata.next();
        form.Changeallfollowingstatuses1->trigger(); // IN IN IN
    }));
    EXPECT_EQ(f.ui.lines(), QStringList{text("form TForm3800P -> rejected")});
    EXPECT_EQ(f.punches({text("Status")}),
              (QStringList{text("Status=IN"), text("Status=IN"), text("Status=IN")}));
}

// ---- double clockings ----

struct DoubleCommandCase
{
    const char *name;
    const char *window;
    QStringList lines;
    int left;
};

class Form3800PDoubles : public ::testing::TestWithParam<DoubleCommandCase>
{
};

TEST_P(Form3800PDoubles, TakeTheWindowOfTheGeneralSetupAndSayNothing)
{
    const DoubleCommandCase c = GetParam();
    Screen f;
    f.addPunch(text("7"), kMarch1, {8, 0});
    f.addPunch(text("7"), kMarch1, {8, 3});
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        form.DoubleEdit->setText(text(c.window));
        form.Removedoubleclockings1->trigger();
        EXPECT_EQ(form.Tablekdata.recordCount(), c.left);
        EXPECT_EQ(form.ProgressBar1->value(), 0);
    }));
    EXPECT_EQ(f.ui.lines(), c.lines);
    EXPECT_EQ(f.punches().size(), c.left);
}

INSTANTIATE_TEST_SUITE_P(
    Form3800P, Form3800PDoubles,
    ::testing::Values(DoubleCommandCase{"SixMinutes", "6", {text("form TForm3800P -> rejected")}, 1},
                      DoubleCommandCase{"TwoMinutes", "2", {text("form TForm3800P -> rejected")}, 2},
                      DoubleCommandCase{"NoNumber",
                                        "x",
                                        {text("form TForm3800P -> rejected"),
                                         text("error: 'x' is not a valid floating point value")},
                                        2}),
    [](const auto &param) { return std::string(param.param.name); });

TEST(Form3800PImports, TheRegisterDoublesAskFirst)
{
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        Screen f;
        {
            platform::db::Table reg(f.open.folder(), text("register.db"));
            reg.open();
            reg.append();
            reg.fieldByName(text("No")).setAsInteger(7);
            reg.fieldByName(text("Date")).setAsDate(kMarch1);
            reg.fieldByName(text("In0")).setAsTime({7, 0});
            reg.fieldByName(text("In1")).setAsTime({7, 0});
            reg.post();
        }
        f.ui.answer(answer);
        ASSERT_TRUE(f.run([&](TForm3800P &form) { form.RemoveDubbleClockings1->trigger(); }));
        EXPECT_EQ(f.ui.lines(), (QStringList{text("form TForm3800P -> rejected"),
                                             text("confirmation: Remove double clockings? -> ") +
                                                 text(answer == Answer::Yes ? "Yes" : "No")}));
        EXPECT_EQ(f.rows(f.open.folder(), text("register.db"), {text("In1")}),
                  QStringList{answer == Answer::Yes ? text("In1=") : text("In1=07:00:00")});
    }
}

} // namespace
