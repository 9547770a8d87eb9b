// The first clock screen as the main window's clock button and the pay sheet's menu open it:
// its opening, creation, showing and closing, the questions of its commands, its searches and
// filters, the manuals and videos, its captions and menus.

#include "ClockScreenFixture.h"

#include "support/QtPrint.h"

#include "paysheet/forms/Bstate.h"
#include "shell/forms/Main.h"

#include "data/logic/InstallationSettings.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/LayoutCheck.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using attendance::testing::ClockScreen;
using attendance::testing::kToday;
using attendance::testing::shown;
using platform::ui::Answer;

namespace {

// Decodes UTF-8, so the case tables below can hold plain C strings that become a QString only
// where a test uses them.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// The period that most tests give the screen. 1 March 2023 is a Wednesday, so the calendar week
// that holds it begins on Monday 27 February; dates expected below depend on that.
const QDate kMarch1(2023, 3, 1);
const QDate kMarch31(2023, 3, 31);

// The screen's current employee.
int current()
{
    // Reads the row Table16 stands on through the global Formdata, so a test can follow a search
    // without asking the form. The answer changes whenever the screen moves that table.
    return Formdata->Table16.fieldByName(text("Nommer")).asInteger();
}

// Gives null when no QAction has the name. The questions test uses that null to tell a menu item
// from a button; the other callers dereference the result at once, so they must pass the name of
// an existing item.
QAction *action(QWidget &form, const char *name)
{
    return form.findChild<QAction *>(text(name));
}

} // namespace

// ---- opening ----

struct OpeningCase
{
    int level;
    // False means the screen is refused with the password message, and the pay sheet must be gone
    // afterwards just as after a normal closing.
    bool opens;
};

class Form3800POpening : public ::testing::TestWithParam<OpeningCase>
{
};

// The callback runs while the screen is open, and run() tells whether it was reached. For a
// refused level the callback never runs, so its two captured values keep their initial state and
// are checked only in the branch that opens.
TEST_P(Form3800POpening, TheClockButtonOpensTheScreenBehindAHiddenPaySheetOrRefusesTheLevel)
{
    const OpeningCase c = GetParam();
    ClockScreen f({.accessLevel = c.level});
    f.addEmployee(7, text("Botha JP"), text("7"));
    f.setPeriod(1, kMarch1, kMarch31);
    bool paySheetHidden = false;
    QString caption;
    const bool reached = f.run([&](TForm3800P &form) {
        // The pointer is tested first, because calling isVisible() through a null pay sheet would
        // crash the test instead of failing it. The value is copied out because the pay sheet no
        // longer exists after run().
        paySheetHidden = Formbstaat != nullptr && !Formbstaat->isVisible();
        caption = form.windowTitle();
    });
    EXPECT_EQ(reached, c.opens);
    if (c.opens) {
        EXPECT_TRUE(paySheetHidden);
        EXPECT_EQ(caption, text("3800P BIOMETRIC CLOCK DOWNLOAD"));
        // Comparing the whole list proves that no error or question came up besides the screen
        // itself. An added message anywhere on this path makes the test fail.
        EXPECT_EQ(f.ui.lines(), QStringList{text("form TForm3800P -> rejected")});
    } else {
        EXPECT_EQ(f.ui.lines(), QStringList{text("error: Password too low")});
    }
    // Holds for both outcomes: the global pointer must be null again after the screen closes and
    // also after a refusal.
    EXPECT_EQ(Formbstaat, nullptr);
    EXPECT_EQ(f.ui.problems(), QStringList());
}

// The right to open does not grow with the level: 1, 3 and 5 open the screen while 2 and 4, lying
// between them, are refused. The suffix is built from the level, and test names must be unique, so
// a level can be listed only once.
INSTANTIATE_TEST_SUITE_P(Form3800P, Form3800POpening,
                         ::testing::Values(OpeningCase{1, true}, OpeningCase{2, false}, OpeningCase{3, true},
                                           OpeningCase{4, false}, OpeningCase{5, true}),
                         [](const auto &param) { return "Level" + std::to_string(param.param.level); });

// Takes the second way in. The click opens the pay sheet, whose handler triggers the menu item,
// which in turn opens the clock screen. Both handlers have to be registered before the click,
// since the dialogs run inside it.
TEST(Form3800P, ThePaySheetItemIsEnabledAndOpensTheScreen)
{
    ClockScreen f;
    f.addEmployee(7, text("Botha JP"), text("7"));
    f.setPeriod(1, kMarch1, kMarch31);
    bool enabled = false, reached = false;
    f.ui.onForm(text("TFormbstaat"), [&](QDialog &paySheet) {
        QAction *item = action(paySheet, "N3800PBiometricClock1");
        // A failed ASSERT inside a lambda leaves only the lambda, and the test itself goes on. A
        // missing item is still reported again below, because both flags then remain false.
        ASSERT_NE(item, nullptr);
        enabled = item->isEnabled();
        item->trigger();
    });
    f.ui.onForm(text("TForm3800P"), [&](QDialog &) { reached = true; });
    platform::ui::click(*f.open.main, text("LoneButton"));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(reached);
    // Only membership is tested, so further lines from the pay sheet's own dialog would not fail
    // the test. On failure the whole list is printed.
    EXPECT_TRUE(f.ui.lines().contains(text("form TForm3800P -> rejected")))
        << f.ui.lines().join('\n').toStdString();
}

// Here the clock screen runs inside the pay sheet, so two forms close one after the other. If the
// pay sheet wrote back the factor it had before, the 8 would be lost, which is why the file is
// read only after the click has returned.
TEST(Form3800P, AConversionFactorChangedFromThePaySheetIsTheOneThePaySheetStores)
{
    ClockScreen f;
    f.addEmployee(7, text("Botha JP"), text("7"));
    f.setPeriod(1, kMarch1, kMarch31);
    f.ui.onForm(text("TFormbstaat"),
                [&](QDialog &paySheet) { action(paySheet, "N3800PBiometricClock1")->trigger(); });
    f.ui.onForm(text("TForm3800P"), [&](QDialog &form) {
        // The handler receives a plain QDialog; the downcast is valid because it is registered for
        // the name TForm3800P. The text must be set before reject(), since closing is what writes
        // the settings.
        static_cast<TForm3800P &>(form).DeeltalEdit->setText(text("8"));
        form.reject();
    });
    platform::ui::click(*f.open.main, text("LoneButton"));
    EXPECT_EQ(f.setting(f.open.folder(), text("RESET.INI"), text("RESET"), text("DEELTAL")), text("8"));
}

// ---- creation, showing and closing ----

TEST(Form3800P, CreationRewritesTheCompanyPeriodAndShowingDatesTheCalendarOnTheProcedurePage)
{
    // The company record and the period row get different months, February and March, so the dates
    // on the form reveal which of the two was used. The row wins, and its dates must also end up
    // in the company record.
    ClockScreen f;
    f.addEmployee(7, text("Botha JP"), text("7"));
    f.setPeriod(3, kMarch1, kMarch31);
    f.setCompanyDates({2023, 2, 1}, {2023, 2, 28});
    bool tablesOpen = false;
    // Asserting the result of run() matters: if the screen were never reached, the callback and
    // every expectation in it would be skipped and the test could pass without checking them.
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        EXPECT_EQ(form.PeriodBegin, kMarch1);
        EXPECT_EQ(form.PeriodEnd, kMarch31);
        EXPECT_EQ(form.PageControl1->currentIndex(), int(TForm3800P::ProcedurePage));
        EXPECT_EQ(form.WeekToPrintBox->currentText(), text("1"));
        EXPECT_EQ(form.DateTimePicker2->date(), kToday);
        platform::db::Table &calendar = Formdata->TableBSUre;
        calendar.first();
        EXPECT_EQ(calendar.fieldByName(text("Day")).asString(), text("1M"));
        // The calendar starts on the Monday of the week that holds the period's first day, not on
        // that day itself. For Wednesday 1 March this gives 27 February, and the Sunday of the
        // same week, 1Su, falls six days later on 5 March.
        EXPECT_EQ(calendar.fieldByName(text("Date")).asDate(), QDate(2023, 2, 27));
        ASSERT_TRUE(calendar.locate({text("Day")}, {text("1Su")}));
        EXPECT_EQ(calendar.fieldByName(text("Date")).asDate(), QDate(2023, 3, 5));
        // Sunday is marked as a holiday from the start. The Fridays command tested further down
        // takes this mark away, so the two tests belong together.
        EXPECT_TRUE(calendar.fieldByName(text("Holiday")).asBoolean());
        // Recorded while the form is open, because the second half of the rule is that closing the
        // screen closes the shared tables again.
        tablesOpen = form.Tablekdata.active() && Formdata->TableRegister.active() &&
                     Formdata->Tableklokdetail.active() && calendar.active();
    }));
    EXPECT_TRUE(tablesOpen);
    EXPECT_EQ(f.company(text("BPerDatum")).toDate(), kMarch1);
    EXPECT_EQ(f.company(text("EPerDatum")).toDate(), kMarch31);
    // The casts give the differently used tables one base type, which the initializer list needs.
    // Tablekdata is a member of the form and is therefore looked at only inside the callback,
    // where the form exists.
    for (const platform::db::Dataset *closed :
         {static_cast<platform::db::Dataset *>(&Formdata->TableRegister),
          static_cast<platform::db::Dataset *>(&Formdata->Tableklokdetail),
          static_cast<platform::db::Dataset *>(&Formdata->TableBSUre)})
        EXPECT_FALSE(closed->active()) << closed->displayName().toStdString();
    EXPECT_EQ(f.ui.lines(), QStringList{text("form TForm3800P -> rejected")});
}

TEST(Form3800P, ACurrentPeriodWithoutARowLeavesTheCompanyRecordAndTheResetsUseItsDates)
{
    // Period 3 is current but has no row in the period table, so the screen falls back on the
    // company dates. April is used so that a result taken from the March arguments would be
    // noticed.
    ClockScreen f;
    f.addEmployee(7, text("Botha JP"), text("7"));
    f.setPeriod(3, kMarch1, kMarch31, /*inPeriodTable=*/false);
    f.setCompanyDates({2023, 4, 1}, {2023, 4, 30});
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        EXPECT_EQ(form.PeriodBegin, QDate(2023, 4, 1));
        EXPECT_EQ(form.PeriodEnd, QDate(2023, 4, 30));
        // This reset asks nothing and writes one register row for each day of the period in use.
        // With 1 to 30 April that makes 30 rows for employee 7, against 31 if the March period had
        // been taken.
        form.Resetattendanceregisterofcurrentperson1->trigger();
    }));
    EXPECT_EQ(f.company(text("BPerDatum")).toDate(), QDate(2023, 4, 1));
    EXPECT_EQ(f.company(text("EPerDatum")).toDate(), QDate(2023, 4, 30));
    const QStringList days = f.rows(f.open.folder(), text("register.db"), {text("No"), text("Date")});
    // An ASSERT and not an EXPECT, because front() and back() on an empty list are undefined.
    ASSERT_EQ(days.size(), 30);
    EXPECT_EQ(days.front(), text("No=7 Date=2023/04/01"));
    EXPECT_EQ(days.back(), text("No=7 Date=2023/04/30"));
}

TEST(Form3800P, ClosingWritesEverySettingAsShown)
{
    // Two settings are changed on the form and the rest stay as loaded, so the table below checks
    // both that edits are stored and that untouched values are written in full.
    ClockScreen f;
    f.addEmployee(7, text("Botha JP"), text("7"));
    f.setPeriod(1, kMarch1, kMarch31);
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        form.LunchEdit->setText(text("45"));
        // Index 0 of the checks belongs to the key STUKW1, which is why that key alone of the four
        // is expected to be 1.
        form.PieceWorkChecks[0]->click();
        // Leaves by the menu item, so the settings have to be written on this way out too.
        form.Exit1->trigger();
    }));
    const QString folder = f.open.folder(), home = f.open.home();
    struct Key
    {
        const char *file, *section, *key, *value;
    };
    // Values are compared as stored text, so their form counts as well: a time must be written
    // with seconds, as 08:00:00, and a coordinate with a decimal point and its sign. A key renamed
    // in the screen has to be renamed here too.
    const Key keys[] = {
        {"RESET.INI", "RESET", "DEELTAL", "9"},
        {"RESET.INI", "KLOK", "ETETEE", "45"},
        {"RESET.INI", "KLOK", "MINURE", "5"},
        {"RESET.INI", "KLOK", "VOLURE", "45"},
        {"RESET.INI", "KLOK", "DOUBLE", "6"},
        {"RESET.INI", "KLOK", "HOLIDAY", "0"},
        {"RESET.INI", "KLOK", "HOLIDAYACC", "0"},
        {"RESET.INI", "KLOK", "ALLOWINCE", "30"},
        {"RESET.INI", "KLOK", "STARTINGTIME", "08:00:00"},
        {"RESET.INI", "KLOK", "CLOSINGTIME", "17:00:00"},
        {"RESET.INI", "KLOK", "CLOCKLUNCH", "0"},
        {"RESET.INI", "KLOK", "V_IN1", "07:00:00"},
        {"RESET.INI", "KLOK", "V_IN2", "09:00:00"},
        {"RESET.INI", "KLOK", "V_IN3", "07:00:00"},
        {"RESET.INI", "KLOK", "V_IN4", "09:00:00"},
        {"RESET.INI", "KLOK", "V_UIT1", "17:00:00"},
        {"RESET.INI", "KLOK", "V_UIT2", "18:00:00"},
        {"RESET.INI", "KLOK", "V_UIT3", "17:00:00"},
        {"RESET.INI", "KLOK", "V_UIT4", "18:00:00"},
        {"RESET.INI", "MOBILE_CLOCK", "FILENAME", ""},
        {"RESET.INI", "MOBILE_CLOCK", "LATITUDE", "-25.7545"},
        {"RESET.INI", "MOBILE_CLOCK", "LONGITUDE", "28.1896"},
        {"verwerk.ini", "BIOKLOK", "STUKW1", "1"},
        {"verwerk.ini", "BIOKLOK", "STUKW2", "0"},
        {"verwerk.ini", "BIOKLOK", "STUKW3", "0"},
        {"verwerk.ini", "BIOKLOK", "STUKW4", "0"},
    };
    // The key is added to the message because a failure would otherwise show only two values, and
    // many of these are alike.
    for (const Key &k : keys)
        EXPECT_EQ(f.setting(folder, text(k.file), text(k.section), text(k.key)), text(k.value)) << k.key;
    // The counter lives in klok.ini in the home folder, apart from the settings in the opened
    // folder. With nothing stored beforehand it is written as 1.
    EXPECT_EQ(f.setting(home, text("klok.ini"), text("COUNTER"), text("TELLER")), text("1"));
}

TEST(Form3800P, ATimeThatDoesNotReadStopsTheCreationAndTheScreenStillShowsAndCloses)
{
    // Hour 25 is outside the range of a time of day, so reading STARTINGTIME fails partway through
    // the creation. The test fixes what must still hold after that: the screen opens without its
    // tables, closes normally and does not overwrite settings it had not read.
    ClockScreen f;
    f.addEmployee(7, text("Botha JP"), text("7"));
    f.setPeriod(1, kMarch1, kMarch31);
    f.writeSetting(f.open.folder(), text("RESET.INI"), text("KLOK"), text("STARTINGTIME"), text("25:00:00"));
    f.writeSetting(f.open.folder(), text("verwerk.ini"), text("BIOKLOK"), text("STUKW2"), text("1"));
    bool tablesClosed = false;
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        // The tables are opened after the settings are read, so the failed time leaves them
        // closed. Moving the opening forward would break this expectation.
        tablesClosed = !form.Tablekdata.active() && !Formdata->TableRegister.active() &&
                       !Formdata->Tableklokdetail.active();
        EXPECT_EQ(form.DeeltalEdit->text(), text("9")); // read before the time
    }));
    EXPECT_TRUE(tablesClosed);
    // The error stands before the form's line because it arises during creation, before the form
    // is shown. The outer parentheses are needed since the preprocessor would otherwise split the
    // braced list at its comma into extra macro arguments.
    EXPECT_EQ(f.ui.lines(), (QStringList{text("error: '25:00:00' is not a valid time"),
                                         text("form TForm3800P -> rejected")}));
    // A setting the failed reading never reached keeps its value.
    EXPECT_EQ(f.setting(f.open.folder(), text("verwerk.ini"), text("BIOKLOK"), text("STUKW2")), text("1"));
}

TEST(Form3800P, ClosingStoresAChangeStillBeingEdited)
{
    ClockScreen f;
    f.addEmployee(7, text("Botha JP"), text("7"));
    f.setPeriod(1, kMarch1, kMarch31);
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        // The register needs a row before one can be edited, and this command creates the rows of
        // the period for the current employee.
        form.Resetattendanceregisterofcurrentperson1->trigger();
        platform::db::Table &reg = Formdata->TableRegister;
        reg.first();
        // The row is put into edit state and deliberately not posted. Closing the table without
        // posting first would drop the 7.5, so the stored file shows whether the closing takes
        // care of it.
        reg.edit();
        reg.fieldByName(text("WHrs")).setAsFloat(7.5); // typed into the grid, not yet stored
    }));
    const QStringList days = f.rows(f.open.folder(), text("register.db"), {text("Date"), text("WHrs")});
    ASSERT_FALSE(days.isEmpty());
    EXPECT_EQ(days.front(), text("Date=2023/03/01 WHrs=7.5"));
}

TEST(Form3800P, ClosingRemovesTheWorkGroupFilterFromThePaySheet)
{
    // The filter sits on the shared Table16, which outlives the screen. If it stayed on, the pay
    // sheet would go on showing only employee 3. The group's name contains a quote, so the filter
    // expression must also cope with that character.
    ClockScreen f;
    f.addWorkGroup(text("O'Brien"));
    f.addEmployee(3, text("Adams J"), text("3"), text("O'Brien"));
    f.addEmployee(7, text("Botha JP"), text("7"), text("Kantoor"));
    f.setPeriod(1, kMarch1, kMarch31);
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        // The page is chosen before the group, because a page change takes the work group filter
        // off again.
        form.PageControl1->setCurrentIndex(TForm3800P::AttendancePage);
        form.WorkgroupBox->setCurrentText(text("O'Brien"));
        form.CheckBox6->click();
        EXPECT_EQ(shown(Formdata->Table16, text("Nommer")), QVariantList{3});
    }));
    platform::db::Table &sheet = Formdata->Table16;
    // The sheet is opened again before looking, so that both the filter flag and the rows it lets
    // through can be checked: 3 and 7, not 3 alone.
    sheet.open();
    EXPECT_FALSE(sheet.filtered());
    EXPECT_EQ(shown(sheet, text("Nommer")), (QVariantList{3, 7}));
}

// ---- the questions ----

struct QuestionCase
{
    const char *name;
    const char *control;   // a button or a menu item
    // Made current before the command is given. For a menu item it does not say where the item is,
    // as the lookup goes by name.
    TForm3800P::Page page; // the page of the button
    // The one line the command may add to the record: the kind of box, its question and the answer
    // given.
    const char *line;
};

class Form3800PQuestions : public ::testing::TestWithParam<QuestionCase>
{
};

// Answering No must leave everything as it was. The data is laid out so that each command would
// leave a trace if it ran: a punch with a name other than the employee's, a counter at 4 and a
// filled register. The same rows are then read before and after the command.
TEST_P(Form3800PQuestions, NoChangesNoTableAndNoSetting)
{
    const QuestionCase &c = GetParam();
    ClockScreen f;
    f.addEmployee(7, text("Botha JP"), text("7"));
    f.setPeriod(1, kMarch1, kMarch31);
    // The stored name differs from the employee's, Botha JP, so filling in the names would change
    // this row.
    f.addPunch(text("7"), kMarch1, {7, 0}, text("IN"), text("Old name"));
    f.writeSetting(f.open.home(), text("klok.ini"), text("COUNTER"), text("TELLER"), text("4"));
    const QString folder = f.open.folder();
    // Joins selected columns of four tables into one list, so a single comparison covers them all.
    // It is called twice while the screen is open, and a command that changes another column needs
    // that column added here.
    const auto tables = [&] {
        return f.rows(f.open.home(), text("Data.db"), {text("Magneetnr"), text("Naam")}) +
               f.rows(folder, text("register.db"), {text("No"), text("Date")}) +
               f.rows(folder, text("BSTAAT.DB"), {text("Nommer"), text("1M"), text("W1tot")}) +
               f.rows(folder, text("BSure.db"), {text("Day"), text("Nhrs")});
    };
    QStringList before, during;
    qsizetype asked = 0;
    // A single answer is queued, for the single question expected. The register reset at the start
    // of the callback asks nothing and so does not use it up.
    f.ui.answer(Answer::No);
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        form.Resetattendanceregisterofcurrentperson1->trigger();
        // Taken only after the register has been filled; a snapshot made earlier would show the
        // filling itself as a change.
        before = tables();
        const QList<QTime> times{form.TimeSlotPickers[0]->time(), form.TimeSlotPickers[7]->time()};
        // Marks where the record stands before the command. The form's own line is entered when
        // the form opens, so it lies before this mark, and only what the command asks comes after
        // it.
        asked = f.ui.shown().size();
        form.PageControl1->setCurrentIndex(c.page);
        // Menu items and buttons share one column in the case table. A name that is not an action
        // is taken to be a button.
        if (QAction *item = action(form, c.control))
            item->trigger();
        else
            platform::ui::click(form, text(c.control));
        // Read before the screen closes, so that the comparison sees what the command did and not
        // what the closing writes.
        during = tables();
        EXPECT_EQ(form.CounterEdit->text(), text("4"));
        EXPECT_EQ((QList<QTime>{form.TimeSlotPickers[0]->time(), form.TimeSlotPickers[7]->time()}), times);
    }));
    EXPECT_EQ(during, before);
    EXPECT_EQ(f.ui.lines().mid(asked), QStringList{text(c.line)});
    // The stored value is checked as well as the box, since the closing writes the counter: a
    // changed box would reach the file here.
    EXPECT_EQ(f.setting(f.open.home(), text("klok.ini"), text("COUNTER"), text("TELLER")), text("4"));
    EXPECT_EQ(f.setting(folder, text("RESET.INI"), text("KLOK"), text("V_IN1")), text("07:00:00"));
    EXPECT_EQ(f.ui.problems(), QStringList());
}

// The name column becomes the suffix of the test's name, so it must be unique and consist of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Form3800P, Form3800PQuestions,
    ::testing::Values(QuestionCase{"FillNormalHours", "FillNormalHoursButton", TForm3800P::PayPeriodPage,
                                   "confirmation: Fill normal hours? -> No"},
                      QuestionCase{"DefaultTimeSlots", "DefaultTimeSlotsButton", TForm3800P::ClockDataPage,
                                   "confirmation: Reset current Time Slots to default times? -> No"},
                      QuestionCase{"ResetRegisterOfAll", "Resetattendanceregisterofall1",
                                   TForm3800P::AttendancePage,
                                   "information: Reset the attendance register? -> No"},
                      QuestionCase{"ResetAllData", "ResetClockDataButton", TForm3800P::ProcedurePage,
                                   "information: Reset clock data? -> No"},
                      QuestionCase{"FillNames", "Fillnames1", TForm3800P::ClockDataPage,
                                   "information: Fill in the names? -> No"},
                      QuestionCase{"ResetCounter", "ResetCounter1", TForm3800P::ClockDataPage,
                                   "information: Reset the backup counter? -> No"}),
    [](const auto &param) { return std::string(param.param.name); });

TEST(Form3800P, ResettingTheBackupCounterShowsAndSavesOne)
{
    // Starts from 4 so that the 1 expected afterwards can come only from the reset. The button is
    // kept hidden until the counter's own menu brings it out, and pressing it still asks first.
    ClockScreen f;
    f.addEmployee(7, text("Botha JP"), text("7"));
    f.setPeriod(1, kMarch1, kMarch31);
    f.writeSetting(f.open.home(), text("klok.ini"), text("COUNTER"), text("TELLER"), text("4"));
    f.ui.answer(Answer::Yes);
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        // The page has to be current, because isVisibleTo() also looks at the parents between the
        // button and the form, and a page that is not current is hidden. It does not depend on the
        // form itself being on the screen.
        form.PageControl1->setCurrentIndex(TForm3800P::ClockDataPage);
        EXPECT_EQ(form.CounterEdit->text(), text("4"));
        EXPECT_FALSE(form.ResetCounterButton->isVisibleTo(&form));
        form.CounterMenu->actions().constFirst()->trigger(); // "Reset the counter"
        EXPECT_TRUE(form.ResetCounterButton->isVisibleTo(&form));
        EXPECT_EQ(form.ResetCounterButton->toolTip(), text("Reset only once a year"));
        platform::ui::click(form, text("ResetCounterButton"));
        EXPECT_EQ(form.CounterEdit->text(), text("1"));
    }));
    // The form's line comes first although the form closes last: an entry takes its place when a
    // dialog opens and gets its result later.
    EXPECT_EQ(f.ui.lines(), (QStringList{text("form TForm3800P -> rejected"),
                                         text("information: Reset the backup counter? -> Yes")}));
    EXPECT_EQ(f.setting(f.open.home(), text("klok.ini"), text("COUNTER"), text("TELLER")), text("1"));
}

TEST(Form3800P, TheCalendarCommandsDateMarkAndFillTheDays)
{
    ClockScreen f;
    f.addEmployee(7, text("Botha JP"), text("7"));
    f.setPeriod(1, kMarch1, kMarch31);
    // One answer is for filling the normal hours and one for the default time slots. The command
    // for the Fridays asks nothing, so a question added to it would take an answer meant for
    // another.
    f.ui.answer(Answer::Yes).answer(Answer::Yes);
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        form.PageControl1->setCurrentIndex(TForm3800P::PayPeriodPage);
        // The week and the date are moved away from their opening values on purpose. The Fridays
        // command then has to bring back week 1 and today's date, which could not be seen if they
        // had been there all along.
        form.WeekToPrintBox->setCurrentIndex(3);
        form.DateTimePicker2->setDate({2023, 1, 1});
        platform::ui::click(form, text("FridaysButton"));
        EXPECT_EQ(form.PageControl1->currentIndex(), int(TForm3800P::PayPeriodPage));
        EXPECT_EQ(form.WeekToPrintBox->currentText(), text("1"));
        EXPECT_EQ(form.DateTimePicker2->date(), kToday);
        platform::db::Table &calendar = Formdata->TableBSUre;
        // The mark moves from Sunday to Friday. 2F is included to show that the change reaches
        // beyond the first week.
        for (const auto &[day, holiday] :
             {std::pair{"1F", true}, std::pair{"1Su", false}, std::pair{"2F", true}}) {
            ASSERT_TRUE(calendar.locate({text("Day")}, {text(day)}));
            EXPECT_EQ(calendar.fieldByName(text("Holiday")).asBoolean(), holiday) << day;
        }
        platform::ui::click(form, text("FillNormalHoursButton"));
        // Filling walks through the calendar, so the position is checked to make sure the user is
        // returned to the first row.
        EXPECT_EQ(calendar.recNo(), 1); // back on the first day
        // Monday and Thursday get 9 hours and Saturday gets 0; the zero shows that the command
        // does not simply write the same number on each day.
        for (const auto &[day, hours] : {std::pair{"1M", 9.0}, std::pair{"1Th", 9.0}, std::pair{"1S", 0.0}}) {
            ASSERT_TRUE(calendar.locate({text("Day")}, {text(day)}));
            EXPECT_DOUBLE_EQ(calendar.fieldByName(text("Nhrs")).asFloat(), hours) << day;
        }
        // Index 1 is also what the closing stores as CLOCKLUNCH, checked at the end.
        form.ClockLunchBox->setCurrentIndex(1);
        form.PageControl1->setCurrentIndex(TForm3800P::ClockDataPage);
        platform::ui::click(form, text("DefaultTimeSlotsButton"));
        // Without the command the first slot stands at 07:00, as the closing test shows, so 03:00
        // proves that it was reset. The same picker is stored under V_IN1, which is why the file
        // must then hold 03:00:00.
        EXPECT_EQ(form.TimeSlotPickers[0]->time(), QTime(3, 0));
        EXPECT_EQ(form.TimeSlotPickers[5]->time(), QTime(23, 0));
    }));
    EXPECT_EQ(f.setting(f.open.folder(), text("RESET.INI"), text("KLOK"), text("V_IN1")), text("03:00:00"));
    EXPECT_EQ(f.setting(f.open.folder(), text("RESET.INI"), text("KLOK"), text("CLOCKLUNCH")), text("1"));
}

TEST(Form3800P, ResetAllDataEmptiesThePunchesAndSaysDone)
{
    ClockScreen f;
    f.addEmployee(7, text("Botha JP"), text("7"));
    f.setPeriod(1, kMarch1, kMarch31);
    f.addPunch(text("7"), kMarch1, {7, 0}, text("IN"));
    f.ui.answer(Answer::Yes);
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        // Shows that the punch really was loaded; without this, the count of 0 after the reset
        // would prove nothing.
        EXPECT_EQ(form.Tablekdata.recordCount(), 1);
        form.Resetalldata1->trigger();
        EXPECT_EQ(form.Tablekdata.recordCount(), 0);
        // The bar must be back at zero once the work is done, not left standing at its end.
        EXPECT_EQ(form.ProgressBar1->value(), 0);
    }));
    EXPECT_EQ(f.ui.lines(),
              (QStringList{text("form TForm3800P -> rejected"), text("information: Reset clock data? -> Yes"),
                           text("message: Done")}));
    // The rows are read again from the file in the home folder, so emptying only the view on the
    // screen would not satisfy the test.
    EXPECT_TRUE(f.rows(f.open.home(), text("Data.db"), {text("Magneetnr")}).isEmpty());
}

TEST(Form3800P, FillNamesRemovesTheWorkGroupFilterFirstAndNamesThePunches)
{
    // The punch belongs to employee 7, who is in Kantoor, while the filter lets through only
    // O'Brien. With the filter still on, employee 7 could not be found and the punch would stay
    // without a name.
    ClockScreen f;
    f.addWorkGroup(text("O'Brien"));
    f.addEmployee(3, text("Adams J"), text("3"), text("O'Brien"));
    f.addEmployee(7, text("Botha JP"), text("7"), text("Kantoor"));
    f.setPeriod(1, kMarch1, kMarch31);
    f.addPunch(text("7"), kMarch1, {7, 0}, text("IN"));
    f.ui.answer(Answer::Yes);
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        form.PageControl1->setCurrentIndex(TForm3800P::AttendancePage);
        form.WorkgroupBox->setCurrentText(text("O'Brien"));
        form.CheckBox6->click();
        form.Fillnames1->trigger();
        // The box and the table's filter are checked separately, since clearing only one of them
        // would leave the screen showing a state that does not hold.
        EXPECT_FALSE(form.CheckBox6->isChecked());
        EXPECT_FALSE(Formdata->Table16.filtered());
        EXPECT_EQ(shown(form.Tablekdata, text("Naam")), QVariantList{text("Botha JP")});
    }));
}

// ---- searches ----

struct SearchCase
{
    const char *name;
    // Object name of the edit box. The two number boxes and the name box follow different rules
    // when nothing is found.
    const char *box;
    const char *typed;
    int lands; // the employee current afterwards
};

class Form3800PSearches : public ::testing::TestWithParam<SearchCase>
{
};

// Each case starts on employee 7, who is neither the first nor the last. That keeps staying put
// apart from jumping to the first row, which would be employee 2.
TEST_P(Form3800PSearches, MoveThePaySheetOrStay)
{
    const SearchCase &c = GetParam();
    ClockScreen f;
    f.addEmployee(2, text("Adams J"));
    f.addEmployee(4, text("Botha, Van"));
    f.addEmployee(7, text("Mokoena T"));
    f.addEmployee(9, text("Van Wyk"));
    f.setPeriod(1, kMarch1, kMarch31);
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        ASSERT_TRUE(Formdata->Table16.locate({text("Nommer")}, {7}));
        // The result is asserted so that text which could not be entered is not mistaken for a
        // search that left the employee alone.
        ASSERT_TRUE(platform::ui::setText(form, text(c.box), text(c.typed)));
        EXPECT_EQ(current(), c.lands);
    }));
    EXPECT_EQ(f.ui.problems(), QStringList());
}

// A number that fails to match leaves the sheet on 7, but a name that fails goes to the first
// employee, 2. The name may stand anywhere and in either case: "van" matches both "Botha, Van" and
// "Van Wyk", and the lower number, 4, wins. If only beginnings counted, the answer would be 9.
INSTANTIATE_TEST_SUITE_P(
    Form3800P, Form3800PSearches,
    ::testing::Values(SearchCase{"NumberMoves", "SearchNoEdit", "9", 9},
                      SearchCase{"NumberOfNobodyStays", "SearchNoEdit", "99", 7},
                      SearchCase{"TextStays", "SearchNoEdit", "x", 7},
                      SearchCase{"DetailNumberMoves", "SearchNumberEdit", "2", 2},
                      SearchCase{"DetailNumberOfNobodyStays", "SearchNumberEdit", "99", 7},
                      SearchCase{"DetailTextStays", "SearchNumberEdit", "x", 7},
                      SearchCase{"NameFindsTheFirstHolderInNumberOrder", "SearchNameEdit", "van", 4},
                      SearchCase{"NameInCapitalsTheSame", "SearchNameEdit", "VAN", 4},
                      SearchCase{"NameOfNobodyTheFirst", "SearchNameEdit", "zzz", 2},
                      SearchCase{"EmptyNameTheFirst", "SearchNameEdit", "", 2}),
    [](const auto &param) { return std::string(param.param.name); });

// The search follows the text as it changes, without Enter. On the way from 7 to 2 the text 7x is
// not a number and must leave the sheet on 7.
TEST(Form3800P, SearchNoMovesAtEveryChange)
{
    ClockScreen f;
    f.addEmployee(2, text("Adams J"));
    f.addEmployee(7, text("Mokoena T"));
    f.setPeriod(1, kMarch1, kMarch31);
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        form.SearchNoEdit->setText(text("7"));
        EXPECT_EQ(current(), 7);
        form.SearchNoEdit->setText(text("7x"));
        EXPECT_EQ(current(), 7);
        form.SearchNoEdit->setText(text("2"));
        EXPECT_EQ(current(), 2);
    }));
}

// ---- filters ----

TEST(Form3800P, TheClockDataSwitchesWriteOneFilterThatAPageChangeKeeps)
{
    ClockScreen f;
    f.addWorkGroup(text("O'Brien"));
    f.addEmployee(3, text("Adams J"), text("3"), text("O'Brien"));
    f.addEmployee(7, text("Botha JP"), text("7"), text("Kantoor"));
    f.setPeriod(1, kMarch1, kMarch31);
    // The punches are chosen so that the number range and the date each remove something
    // different: 99999 lies outside the range, while clock numbers 1 and 2 also have punches on
    // other days.
    f.addPunch(text("1"), kMarch1, {7, 0});
    f.addPunch(text("1"), {2023, 3, 2}, {7, 0});
    f.addPunch(text("10"), {2023, 3, 2}, {7, 5});
    f.addPunch(text("99999"), {2023, 3, 2}, {7, 10});
    f.addPunch(text("2"), {2023, 3, 3}, {7, 0});
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        platform::db::Table &punches = form.Tablekdata;
        form.PageControl1->setCurrentIndex(TForm3800P::ClockDataPage);
        EXPECT_EQ(form.FromClockEdit->text(), text("1"));
        EXPECT_EQ(form.ToClockEdit->text(), text("9999"));
        form.CheckBox5->click();
        // With the range 1 to 9999 only the punch of 99999 drops out. The numbers are text, so
        // they come in text order, with 10 before 2.
        EXPECT_EQ(shown(punches, text("Magneetnr")),
                  (QVariantList{text("1"), text("1"), text("10"), text("2")}));
        form.FilterDateEdit->setDate({2023, 3, 2});
        form.CheckBox7->click();
        // Three punches fall on 2 March, yet only 1 and 10 are shown. The range ticked before
        // still keeps 99999 out, so both conditions must be combined in one filter.
        EXPECT_EQ(shown(punches, text("Magneetnr")), (QVariantList{text("1"), text("10")}));
        form.CheckBox7->click(); // unticked: every punch
        // Unticking the date takes away the whole filter, the number range included: all five
        // punches are back, also 99999.
        EXPECT_EQ(punches.recordCount(), 5);
        form.CheckBox7->click();

        // The work group on the Attendance page, a value with a quote in it.
        form.PageControl1->setCurrentIndex(TForm3800P::AttendancePage);
        form.WorkgroupBox->setCurrentText(text("O'Brien"));
        form.CheckBox6->click();
        EXPECT_EQ(shown(Formdata->Table16, text("Nommer")), QVariantList{3});
        form.PageControl1->setCurrentIndex(TForm3800P::DetailPage);
        // A page change removes the work group filter and unticks its box, but leaves the filter
        // on the punches alone. Code that cleared all filters on a page change would break the
        // last two expectations here.
        EXPECT_FALSE(form.CheckBox6->isChecked());
        EXPECT_EQ(shown(Formdata->Table16, text("Nommer")), (QVariantList{3, 7}));
        EXPECT_TRUE(form.CheckBox7->isChecked());
        EXPECT_EQ(shown(punches, text("Magneetnr")), (QVariantList{text("1"), text("10")}));
    }));
}

TEST(Form3800P, TheDetailFilterOffersThePunchCodesAndActsWhileFiltered)
{
    // Three punches with different codes let the test tell a filtered table, with one row, from an
    // unfiltered one, with three.
    ClockScreen f;
    f.addEmployee(7, text("Botha JP"), text("7"));
    f.setPeriod(1, kMarch1, kMarch31);
    f.addDetail(7, kMarch1, {7, 0}, text("IN"));
    f.addDetail(7, kMarch1, {10, 0}, text("BO5"));
    f.addDetail(7, kMarch1, {17, 0}, text("OUT"));
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        form.PageControl1->setCurrentIndex(TForm3800P::DetailPage);
        QStringList entries;
        for (int i = 0; i < form.StatusFilterBox->count(); ++i)
            entries << form.StatusFilterBox->itemText(i);
        // The order matters as well as the content. The empty first entry is a choice without a
        // code.
        EXPECT_EQ(entries, (QStringList{QString(), text("IN"), text("OUT"), text("BO5"), text("BI6"),
                                        text("OI7"), text("OO8")}));
        platform::db::Table &detail = Formdata->Tableklokdetail;
        const int bo5 = form.StatusFilterBox->findText(text("BO5"));
        form.StatusFilterBox->setCurrentIndex(bo5);
        // Qt emits activated only when a user makes the choice, not for setCurrentIndex, so the
        // test sends the signal itself. Without it the screen's handler would not run.
        emit form.StatusFilterBox->activated(bo5);
        EXPECT_EQ(detail.recordCount(), 3); // "Filtered" not ticked
        // The code chosen earlier takes effect only now. Choosing one prepares the filter, and
        // this box applies it; leaving the page takes it off again.
        form.CheckBox8->click();
        EXPECT_EQ(shown(detail, text("Status")), QVariantList{text("BO5")});
        form.PageControl1->setCurrentIndex(TForm3800P::AttendancePage);
        EXPECT_FALSE(form.CheckBox8->isChecked());
        EXPECT_EQ(detail.recordCount(), 3);
    }));
}

// ---- manuals and videos ----

TEST(Form3800P, AManualPresentInTheHomeFolderOpensAndAnAbsentOneDoesNothing)
{
    ClockScreen f;
    f.addEmployee(7, text("Botha JP"), text("7"));
    f.setPeriod(1, kMarch1, kMarch31);
    // Only this one of the three manuals is put in place. The name has to match the file the
    // mounted scanner's button looks for in the home folder.
    const QString manual = platform::core::joinPath(f.open.home(), text("3800P_MountedScanner.pdf"));
    QFile file(manual);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
    // Closed before the screen runs so that the content is on disk when the button is pressed.
    file.close();
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        form.PageControl1->setCurrentIndex(TForm3800P::ClockManualsPage);
        platform::ui::click(form, text("MountedScannerButton"));
        platform::ui::click(form, text("PortableScannerButton"));
        platform::ui::click(form, text("FacialScannerButton"));
    }));
    // Three buttons are pressed but just one line is added, so an absent manual brings neither an
    // attempt to open it nor a message.
    EXPECT_EQ(f.ui.lines(), (QStringList{text("form TForm3800P -> rejected"), text("open ") + manual}));
}

struct VideoCase
{
    const char *name;
    const char *key;
    const char *address;
    // Several buttons can share one key: VideoButton2 and VideoButton6 both belong to Steps2to6.
    const char *button;
    bool opens;
};

class Form3800PVideos : public ::testing::TestWithParam<VideoCase>
{
};

// The address comes from the installation settings and is opened only if it begins as a web
// address. Anything else is passed over without a message, so the record then holds nothing but
// the form.
TEST_P(Form3800PVideos, OpenOnlyAWebAddress)
{
    const VideoCase &c = GetParam();
    ClockScreen f;
    f.addEmployee(7, text("Botha JP"), text("7"));
    f.setPeriod(1, kMarch1, kMarch31);
    // Written before the screen opens, into the settings of the program folder and not into those
    // of the opened folder.
    f.writeSetting(platform::core::programFolder(), data::InstallationSettingsFile, text("ClockVideos"),
                   text(c.key), text(c.address));
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        const char *pageOf = c.button;
        // The page is worked out from the button's name, so a new button on the Clock Data page
        // must have a name beginning with ClockData to be found on the right one.
        form.PageControl1->setCurrentIndex(QByteArray(pageOf).startsWith("ClockData")
                                               ? TForm3800P::ClockDataPage
                                               : TForm3800P::ProcedurePage);
        platform::ui::click(form, text(c.button));
    }));
    QStringList expected{text("form TForm3800P -> rejected")};
    if (c.opens)
        expected << text("open ") + text(c.address);
    EXPECT_EQ(f.ui.lines(), expected);
    EXPECT_EQ(f.ui.problems(), QStringList());
}

// Both http and https count as web addresses, while a file address, a bare path and an empty value
// do not. In the last case an address is stored for Step1 but VideoButton2 is pressed, which shows
// that a button does not fall back on another step's video.
INSTANTIATE_TEST_SUITE_P(
    Form3800P, Form3800PVideos,
    ::testing::Values(
        VideoCase{"Step1", "Step1", "https://example.org/v1", "VideoButton1", true},
        VideoCase{"Steps2to6", "Steps2to6", "http://example.org/v2", "VideoButton6", true},
        VideoCase{"Steps7and8", "Steps7and8", "https://example.org/v3", "VideoButton8", true},
        VideoCase{"Step9", "Step9", "https://example.org/v4", "VideoButton9", true},
        VideoCase{"ClockData", "ClockData", "https://example.org/v5", "ClockDataVideoButton", true},
        VideoCase{"AFileIsNotOpened", "Step1", "file:///etc/passwd", "VideoButton1", false},
        VideoCase{"AProgramIsNotOpened", "Steps2to6", "/usr/bin/xterm", "VideoButton2", false},
        VideoCase{"EmptyDoesNothing", "Step9", "", "VideoButton9", false},
        VideoCase{"AnotherStepsVideoIsNotThisOne", "Step1", "https://example.org/v1", "VideoButton2", false}),
    [](const auto &param) { return std::string(param.param.name); });

// ---- captions, pages and menus ----

TEST(Form3800P, ThePagesAndTheProcedureCarryTheirCaptionsInEnglishWhateverTheLanguage)
{
    // The same captions are expected in both passes, because this screen stays English whatever
    // language is set. Each pass builds a new fixture, so nothing carries over from the first.
    for (const bool english : {false, true}) {
        ClockScreen f({.english = english});
        f.addEmployee(7, text("Botha JP"), text("7"));
        f.setPeriod(1, kMarch1, kMarch31);
        ASSERT_TRUE(f.run([&](TForm3800P &form) {
            QStringList tabs;
            for (int i = 0; i < form.PageControl1->count(); ++i)
                tabs << form.PageControl1->tabText(i);
            EXPECT_EQ(tabs, (QStringList{text("Procedure"), text("Clock Data"), text("Pay Period"),
                                         text("Attendance"), text("Detail"), text("General Setup"),
                                         text("Mobile Setup"), text("Piecework"), text("Clock Manuals")}));
            // Steps are counted from 1 and the labels from 0, so step 9 is found at index 8.
            for (int step = 1; step <= 9; ++step)
                EXPECT_EQ(form.StepLabels[size_t(step - 1)]->text(), QStringLiteral("Step %1 :").arg(step));
            // Captions are compared letter for letter, including trailing and double blanks and
            // unusual spelling, so tidying one in the form means changing it here as well.
            const std::pair<const char *, const char *> captions[] = {
                {"Step1Text", "Check General, Time Slots and Pay Period Setup."},
                {"Button9", "Allocate Clock Numbers"},
                {"Step2Text", "Make the ClockNo The same as the EmployeNo for all"},
                {"ResetClockDataButton", "Reset all data"},
                {"Step3Text", "This option clears the clock data table on the Clock Data Tab."},
                {"BitBtn19", "Import Clock Data"},
                {"BitBtn10", "Trim"},
                {"Step5Text", "Trim Clock Data to Pay Period dates only."},
                {"Button8", "Set IN / OUT status according to the Time Slots Setup "},
                {"BitBtn3", "Reset and Process"},
                {"Step7Text", "Reset and populate the attendance register."},
                {"BitBtn9", "Process sel. Data"},
                {"Step8Text", "Process data from selected date"},
                {"Step9Text", "To be done on the ATTENDANCE page above."},
                {"FillNamesButton", "Fill Names - optional"},
                {"BitBtn13", "Remove double clockings"},
                {"CheckBox5", "Filter the clock data table"},
                {"CheckBox7", "Filter Date"},
                {"Button1", "Export clock history of selected workers to Excel"},
                {"CounterNote",
                 "The counter is an integer value used in the backup file to distinguish between "
                 "backups. The date is part of the backup file."},
                {"DefaultTimeSlotsButton", "Default Time Slots"},
                {"DefaultTimeSlotsText", "Reset Time Slots to default times"},
                {"BackupHistoryText", "If required download history clockdata from backup files"},
                {"FridaysButton", "Change Fridays to double time"},
                {"FillNormalHoursButton", "Fill Normal Hours"},
                {"ClockLunchLabel", "Does the employee clock out for lunch?"},
                {"CheckBox6", "Filter workgroup"},
                {"WorkgroupLabel", "WORKGROUP"},
                {"WeekToPrintLabel", "Weeknr to print"},
                {"SearchNoLabel", "Search no :"},
                {"BitBtn5", "Reset all"},
                {"ResetWorkerButton", "Reset current worker without warning"},
                {"SearchNumberLabel", "Search Number"},
                {"SearchNameLabel", "Search Name"},
                {"StatusFilterLabel", "Filter"},
                {"CheckBox8", "Filtered"},
                {"MobileNumberText", "The mobile number must be entered in the SECOND CLOCK number."},
                {"ReopenText",
                 "After entering or changing the above, close this form and re-open  to register."},
                {"MobileFileLabel", "Authorised download Filename"},
                {"LatitudeLabel", "Reference Latitude :"},
                {"LatitudeUnit", "degrees"},
                {"LongitudeLabel", "Reference Longitude :"},
                {"LongitudeUnit", "degrees"},
                {"MobileExampleText", "Example of a mobile number in international form : +27821234567"},
                {"MobileDownloadText",
                 "Use the button \"Mobile download\" to download the clock data from the website"},
                {"MobileImportText",
                 "Use the button \"Mobile Import\" to import data into the table for viewing"},
                {"ReferenceText", "Reference Values : Use decimal point and at least 3 decimal digits."},
                {"DirectionText", "Do not include the direction letters ( N, S, E, W),, but enter negative "
                                  "values for S and W"},
                {"ProvidedText", "(Provided by Korvel Lone)"},
                {"CheckBox1", "Use"},
                {"PieceWorkLabel1", "Break-Out"},
                {"PieceWorkLabel2", "Break-In"},
                {"PieceWorkLabel3", "OT-Out"},
                {"PieceWorkLabel4", "OT-In"},
                {"MountedScannerButton", "3800P Mounted Scanner"},
                {"PortableScannerButton", "3800P Portable Scanner"},
                {"FacialScannerButton", "HX2600 Facial Scanner"},
            };
            for (const auto &[name, caption] : captions) {
                QObject *widget = form.findChild<QObject *>(text(name));
                // Leaves the callback at the first missing control, since the next line would
                // dereference null; captions after it in the table are then not checked.
                ASSERT_NE(widget, nullptr) << name;
                // Reads the text through Qt's property system, so labels, buttons and check boxes
                // can share one table without casts. A control without such a property yields an
                // empty text and fails the comparison.
                EXPECT_EQ(widget->property("text").toString(), text(caption)) << name;
            }
            EXPECT_EQ(form.TimeSlotsPanel->title(), text("TIME SLOTS"));
            QStringList slotTitles;
            // The headings have no object name and lie directly in the group box. Both conditions
            // are needed to leave out named labels and those nested deeper; giving a heading a
            // name would drop it from this list.
            for (QLabel *l : form.TimeSlotsPanel->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
                if (l->objectName().isEmpty())
                    slotTitles << l->text();
            EXPECT_EQ(slotTitles, (QStringList{text("IN"), text("IN"), text("OUT"), text("OUT")}));
            // These buttons are hidden but still built, and their captions are checked in the
            // table above.
            EXPECT_TRUE(form.FillNamesButton->isHidden());
            EXPECT_TRUE(form.BitBtn5->isHidden());
            EXPECT_TRUE(form.ResetWorkerButton->isHidden());
            // These must be enabled as soon as the screen opens, without any choice being made
            // first.
            for (QPushButton *built :
                 {form.BitBtn10, form.BitBtn3, form.BitBtn9, form.Button9, form.BitBtn19, form.Button8,
                  form.BitBtn20, form.BitBtn21, form.BitBtn23, form.BitBtn22, form.WorkProceduresButton,
                  form.Step9HelpButton, form.Button1, form.PrintButton, form.BitBtn12, form.Button7})
                EXPECT_TRUE(built->isEnabled()) << built->objectName().toStdString();
            EXPECT_TRUE(form.BitBtn13->isHidden());
            EXPECT_TRUE(form.Button3->isHidden());
            EXPECT_EQ(form.Button3->text(), text("Reset Spoed ure"));
        }));
    }
}

TEST(Form3800P, EveryPageIsWholeAndTheFormFitsTheScreenItIsMadeFor)
{
    ClockScreen f;
    f.addEmployee(7, text("Botha JP"), text("7"));
    f.setPeriod(1, kMarch1, kMarch31);
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        form.show();
        // 1024 x 768, less a title bar and a task bar.
        EXPECT_LE(form.width(), 1024);
        EXPECT_LE(form.height(), 720);
        // A form smaller than its minimum hint would squeeze or cut off its controls, so meeting
        // the limits above by shrinking the form is not enough.
        EXPECT_LE(form.minimumSizeHint().width(), form.width());
        EXPECT_LE(form.minimumSizeHint().height(), form.height());
        for (int page = 0; page < TForm3800P::PageCount; ++page) {
            // Each page is made current before it is checked, because a tab widget shows one page
            // at a time. Going up to PageCount takes in a page added later without a change here.
            form.PageControl1->setCurrentIndex(page);
            // The findings are compared as one string with an empty one, so that a failure prints
            // what is wrong on the page named in the message.
            EXPECT_EQ(platform::ui::checkLayout(form).lines().join(QLatin1Char('\n')).toStdString(), "")
                << form.PageControl1->tabText(page).toStdString();
        }
    }));
}

struct MenuItem
{
    // Object name of the menu that must hold the item directly; for an item in a submenu it is the
    // submenu's name.
    const char *menu;
    const char *name;
    const char *caption;
    bool enabled;
};

// Looks at each item in its own menu, so an item that exists but has been moved elsewhere fails.
// Captions include the & that marks the access key.
TEST(Form3800P, EveryMenuItemIsThereWithItsCaption)
{
    const MenuItem items[] = {
        {"Clock_data_menu1", "Resetalldata1", "&Reset all data", true},
        {"Clock_data_menu1", "Downloadfromflashdrive1", "&Download from flashdrive", true},
        {"Clock_data_menu1", "Loadfromclockdataharddisk1", "&Load from clockdata harddisk", true},
        {"Clock_data_menu1", "Fillnames1", "&Fill names", true},
        {"Clock_data_menu1", "ImportCSVFileFormat1", "Import CSV File Format", true},
        {"Clock_data_menu1", "Removedoubleclockings1", "Remove do&uble clockings", true},
        {"Resettodate1", "SelectTOdate1", "Select TO date", true},
        {"Resettodate1", "Resettodate2", "Reset to date", true},
        {"Clock_data_menu1", "ResetandProcess1", "Reset and &Process", true},
        {"Processseldata1", "SelectFROMdate1", "Select FROM date", true},
        {"Processseldata1", "Processseldate1", "Process sel. data", true},
        {"Clock_data_menu1", "ResetCounter1", "Reset &Counter", true},
        {"Exportclockhistorytoexcel1", "EnterFROMclocknumber1", "Enter FROM clock number", true},
        {"Exportclockhistorytoexcel1", "EnterTOclocknumber1", "Enter TO clock number", true},
        {"Exportclockhistorytoexcel1", "Filter1", "Filter", true},
        {"Exportclockhistorytoexcel1", "ExporttoExcel1", "Export to Excel", true},
        {"Attendance_menu1", "Autocreateclocknumber1", "Autocreate clock number", true},
        {"Attendance_menu1", "AutocreateMobilenumberasclocknumber1",
         "Autocreate Mobile number as clock number", true},
        {"Attendance_menu1", "Calcworkinghours1",
         "Determine working an overtime hours and deduct lunch hours", true},
        {"Attendance_menu1", "Determineovertimeafterworkingthefulltime1",
         "Determine overtime after working the full time", true},
        {"Attendance_menu1", "Resetattendanceregisterofall1", "Reset attendance register of all", true},
        {"Attendance_menu1", "Resetattendanceregisterofcurrentperson1",
         "Reset attendance register of current person - NO WARNING", true},
        {"Attendance_menu1", "ReadCoin1", "ReadCoin and place in Magneetnr", true},
        {"Attendance_menu1", "ReadCoin2", "Read Coin and place in Alfanr", true},
        {"Attendance_menu1", "Clearattendancefromdate1", "Clear attendance from date", true},
        {"Attendance_menu1", "RemoveDubbleClockings1", "Remove Double Clockings", true},
        {"Attendance_menu1", "PDFDetail1", "Save Clock Data", true},
        {"Setup1", "EditTable1", "EditTable", true},
    };
    ClockScreen f;
    f.addEmployee(7, text("Botha JP"), text("7"));
    f.setPeriod(1, kMarch1, kMarch31);
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        QStringList bar;
        for (QAction *top : form.MainMenu1->actions())
            bar << top->text();
        EXPECT_EQ(bar, (QStringList{text("Clock_data_menu"), text("Attendance_menu"), text("Detail"),
                                    text("Setup"), text("E&xit")}));
        for (const MenuItem &i : items) {
            auto *menu = form.findChild<QMenu *>(text(i.menu));
            ASSERT_NE(menu, nullptr) << i.menu;
            QAction *found = nullptr;
            // Goes through the menu's own actions instead of searching the whole form, which would
            // also find an item placed in a different menu.
            for (QAction *a : menu->actions())
                if (a->objectName() == text(i.name))
                    found = a;
            ASSERT_NE(found, nullptr) << i.name;
            EXPECT_EQ(found->text(), text(i.caption)) << i.name;
            EXPECT_EQ(found->isEnabled(), i.enabled) << i.name;
        }
        // Submenu titles are checked apart, because the table lists only the items inside them.
        QStringList submenus;
        for (QMenu *sub : {form.Resettodate1, form.Processseldata1, form.Exportclockhistorytoexcel1})
            submenus << sub->title();
        EXPECT_EQ(submenus, (QStringList{text("Reset to date"), text("Process sel. Data"),
                                         text("E&xport clock history to Excel")}));
    }));
}

struct MenuPageCase
{
    const char *name;
    const char *opened; // a menu opened or an item chosen
    TForm3800P::Page page;
    // Null means that the focus is not checked for this case, not that no control may have it.
    const char *focus; // the control with the focus, or none
};

class Form3800PMenuPages : public ::testing::TestWithParam<MenuPageCase>
{
};

TEST_P(Form3800PMenuPages, ShowTheirPageAndPutTheFocus)
{
    const MenuPageCase &c = GetParam();
    ClockScreen f;
    f.addEmployee(7, text("Botha JP"), text("7"));
    f.setPeriod(1, kMarch1, kMarch31);
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        // Starts on the Piecework page, which no case expects, so the right page at the end can
        // only be the work of the menu.
        form.PageControl1->setCurrentIndex(TForm3800P::PieceworkPage);
        // For a menu the signal sent just before it opens is enough to run the page change,
        // without a real popup that would wait for the user. A name that is not a menu is taken as
        // an item and triggered.
        if (auto *menu = form.findChild<QMenu *>(text(c.opened)))
            emit menu->aboutToShow();
        else
            action(form, c.opened)->trigger();
        EXPECT_EQ(form.PageControl1->currentIndex(), int(c.page));
        if (c.focus) {
            // focusWidget() gives the control in this form that was last given the focus, even if
            // the window is not the active one, so the check does not depend on the desktop.
            EXPECT_EQ(form.focusWidget(), form.findChild<QWidget *>(text(c.focus)));
        }
    }));
}

INSTANTIATE_TEST_SUITE_P(
    Form3800P, Form3800PMenuPages,
    ::testing::Values(
        MenuPageCase{"ClockDataMenu", "Clock_data_menu1", TForm3800P::ClockDataPage, nullptr},
        MenuPageCase{"AttendanceMenu", "Attendance_menu1", TForm3800P::AttendancePage, nullptr},
        MenuPageCase{"Detail", "Detail1", TForm3800P::DetailPage, nullptr},
        MenuPageCase{"Setup", "Setup1", TForm3800P::GeneralSetupPage, nullptr},
        MenuPageCase{"SelectToDate", "SelectTOdate1", TForm3800P::ClockDataPage, nullptr},
        MenuPageCase{"SelectFromDate", "SelectFROMdate1", TForm3800P::ProcedurePage, "DateTimePicker2"},
        MenuPageCase{"EnterFromClockNumber", "EnterFROMclocknumber1", TForm3800P::ClockDataPage,
                     "FromClockEdit"},
        MenuPageCase{"EnterToClockNumber", "EnterTOclocknumber1", TForm3800P::ClockDataPage, "ToClockEdit"},
        MenuPageCase{"Filter", "Filter1", TForm3800P::ClockDataPage, "CheckBox5"}),
    [](const auto &param) { return std::string(param.param.name); });

// The day and the date are locked at first while the normal hours can already be edited; the
// command unlocks the first two for as long as the test looks.
TEST(Form3800P, EditTableMakesTheCalendarDayAndDateEditable)
{
    ClockScreen f;
    f.addEmployee(7, text("Botha JP"), text("7"));
    f.setPeriod(1, kMarch1, kMarch31);
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        platform::ui::DatasetModel &model = *form.DBGrid5->datasetModel();
        const auto editable = [&](const char *field) {
            // Reloaded on each call so that the flags reflect the state after the command and not
            // the one the model took over earlier. The first row stands for its whole column.
            model.reload();
            return bool(model.flags(model.index(0, model.columnOf(text(field)))) & Qt::ItemIsEditable);
        };
        EXPECT_FALSE(editable("Day"));
        EXPECT_FALSE(editable("Date"));
        EXPECT_TRUE(editable("Nhrs"));
        form.EditTable1->trigger();
        EXPECT_TRUE(editable("Day"));
        EXPECT_TRUE(editable("Date"));
    }));
}

TEST(Form3800P, TheHolidayAccountShowsItsColumnAndWarnsForAccountThree)
{
    // The holiday account is switched on in the settings before the screen opens, which is what
    // makes the box visible. Of the pay sheet's account columns only the chosen one is shown.
    ClockScreen f;
    f.addEmployee(7, text("Botha JP"), text("7"));
    f.setPeriod(1, kMarch1, kMarch31);
    f.writeSetting(f.open.folder(), text("RESET.INI"), text("KLOK"), text("HOLIDAY"), text("1"));
    f.writeSetting(f.open.folder(), text("RESET.INI"), text("KLOK"), text("HOLIDAYACC"), text("3"));
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        // Collects the titles of the columns that are not hidden and keeps those containing "Acc",
        // so other columns of the grid can change without touching this test.
        const auto visibleAccounts = [&] {
            QStringList titles;
            platform::ui::DatasetModel &model = *form.PaySheetGrid->datasetModel();
            for (int column = 0; column < model.columnCount(); ++column)
                if (!form.PaySheetGrid->isColumnHidden(column))
                    titles << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
            return titles.filter(QStringLiteral("Acc"));
        };
        EXPECT_FALSE(form.HolidayAccountBox->isHidden());
        // The box opens on 5 although 3 is stored, and the column shown agrees with the box.
        EXPECT_EQ(form.HolidayAccountBox->currentText(), text("5"));
        EXPECT_EQ(visibleAccounts(), QStringList{text("Acc5")});
        const int three = form.HolidayAccountBox->findText(text("3"));
        form.HolidayAccountBox->setCurrentIndex(three);
        // As with the status filter, a choice made by code does not emit activated, so the signal
        // is sent by hand to run the handler that changes the column and gives the warning.
        emit form.HolidayAccountBox->activated(three);
        // Account 3 has no column to show here, so the list becomes empty.
        EXPECT_EQ(visibleAccounts(), QStringList());
        // The box was ticked through the stored HOLIDAY setting, so this click unticks it, and the
        // account box and its label must disappear together.
        form.CheckBox9->click();
        EXPECT_TRUE(form.HolidayAccountBox->isHidden());
        EXPECT_TRUE(form.HolidayAccountLabel->isHidden());
    }));
    // The message appears exactly once, for the choice made in the box; the 3 stored beforehand
    // brings no warning of its own at opening.
    EXPECT_EQ(f.ui.lines(),
              (QStringList{text("form TForm3800P -> rejected"),
                           text("message: There must be no Sunday hours worked when choosing account 3.")}));
}
