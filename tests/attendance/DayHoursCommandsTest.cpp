// The first clock screen's hours commands as the user gives them: "Summarize" and the pay-sheet
// grid's items, "Recalc Overtime", "Day Totals", their questions and messages, the holiday
// account's columns, the allowance example and the help texts of the work procedures.

#include "ClockScreenFixture.h"

#include "support/QtPrint.h"

#include "data/logic/Unitdata.h"

#include "platform/db/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/LayoutCheck.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>

using attendance::testing::ClockScreen;
using platform::ui::Answer;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

const QDate kMarch1(2023, 3, 1);
const QDate kMarch31(2023, 3, 31);
const char *const kQuestion = "warning: Bring into account - unpaid lunch hours + holidays + allowance?  -> ";

// A payroll of employees 3 (work group "O'Brien") and 7 ("Boord"), each with a Monday of 9
// normal hours clocked 07:00-16:36 (2M) and a Sunday holiday clocked 07:00-11:00 (2Su), and
// quantities from earlier: Hoev1 40, Hoev2 10, Hoev5 5, day field 1M 1.
class Screen : public ClockScreen
{
public:
    Screen()
    {
        addWorkGroup(text("Boord"));
        addWorkGroup(text("O'Brien"));
        addEmployee(3, text("O'Brien P"), text("3"), text("O'Brien"));
        addEmployee(7, text("Botha JP"), text("7"), text("Boord"));
        setPeriod(1, kMarch1, kMarch31);
        platform::db::Table sheet(open.folder(), text("BSTAAT.DB"));
        sheet.open();
        for (sheet.first(); !sheet.eof(); sheet.next()) {
            sheet.edit();
            for (const auto &[field, value] : {std::pair{"Hoev1", 40.0}, std::pair{"Hoev2", 10.0},
                                               std::pair{"Hoev5", 5.0}, std::pair{"1M", 1.0}})
                sheet.fieldByName(text(field)).setAsFloat(value);
            sheet.post();
        }
        for (int nommer : {3, 7}) {
            addDay(nommer, QDate(2023, 3, 6), text("2M"), 9, QTime(16, 36), false);
            addDay(nommer, QDate(2023, 3, 12), text("2Su"), 0, QTime(11, 0), true);
        }
    }
    // A register row clocked from 07:00 to out.
    void addDay(int nommer, const QDate &day, const QString &dagno, double nhrs, const QTime &out,
                bool holiday)
    {
        platform::db::Table reg(open.folder(), text("register.db"));
        reg.open();
        reg.append();
        reg.fieldByName(text("No")).setAsInteger(nommer);
        reg.fieldByName(text("Date")).setAsDate(day);
        reg.fieldByName(text("Dagno")).setAsString(dagno);
        reg.fieldByName(text("NHrs")).setAsFloat(nhrs);
        reg.fieldByName(text("Holiday")).setAsBoolean(holiday);
        reg.fieldByName(text("In0")).setAsTime(QTime(7, 0));
        reg.fieldByName(text("Out0")).setAsTime(out);
        reg.post();
    }
    // Register rows: employee, day code and the four figures; pay-sheet records: the quantities.
    QStringList registerRows() const
    {
        return rows(open.folder(), text("register.db"),
                    {text("No"), text("Dagno"), text("WHrs"), text("OT1"), text("OT2"), text("HHrs")});
    }
    QStringList sheetRows() const
    {
        return rows(open.folder(), text("BSTAAT.DB"),
                    {text("Nommer"), text("1M"), text("2M"), text("2Su"), text("Hoev1"), text("Hoev2"),
                     text("Hoev3"), text("Hoev5"), text("UreGewerk")});
    }
};

// The rows an employee's register and record hold after the hours with the defaults.
const QStringList kComputedRows{text("No=%1 Dagno=2M WHrs=8 OT1=0.6 OT2=0 HHrs=0"),
                                text("No=%1 Dagno=2Su WHrs=0 OT1=0 OT2=4 HHrs=0")};
const QString kComputedSheet =
    text("Nommer=%1 1M=1 2M=8.6 2Su=4 Hoev1=8 Hoev2=0.6 Hoev3=4 Hoev5=5 UreGewerk=12.6");
const QStringList kUntouchedRows{text("No=%1 Dagno=2M WHrs= OT1= OT2= HHrs="),
                                 text("No=%1 Dagno=2Su WHrs= OT1= OT2= HHrs=")};
const QString kUntouchedSheet = text("Nommer=%1 1M=1 2M= 2Su= Hoev1=40 Hoev2=10 Hoev3= Hoev5=5 UreGewerk=");

QStringList withNumber(const QStringList &rows, int nommer)
{
    QStringList out;
    for (const QString &r : rows)
        out << r.arg(nommer);
    return out;
}

// What the screen said and asked, without the screen's own opening and closing.
QStringList said(const ClockScreen &f)
{
    QStringList lines = f.ui.lines();
    lines.removeIf([](const QString &line) { return line.startsWith(QStringLiteral("form ")); });
    return lines;
}

int current()
{
    return Formdata->Table16.fieldByName(text("Nommer")).asInteger();
}

} // namespace

TEST(DayHoursCommands, TheSinglePersonCommandComputesTheCurrentEmployeeAloneWhoStaysCurrent)
{
    Screen f;
    f.ui.answer(Answer::Yes);
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        form.PageControl1->setCurrentIndex(TForm3800P::AttendancePage);
        form.SearchNoEdit->setText(text("7"));
        ASSERT_EQ(current(), 7);
        form.Determineworkingandovertimehoursanddeductlunchhoursforsingleperson1->trigger();
        EXPECT_EQ(current(), 7);
        EXPECT_EQ(form.ProgressBar2->value(), 0);
    }));
    EXPECT_EQ(f.registerRows(), withNumber(kUntouchedRows, 3) + withNumber(kComputedRows, 7));
    EXPECT_EQ(f.sheetRows(), (QStringList{kUntouchedSheet.arg(3), kComputedSheet.arg(7)}));
    EXPECT_EQ(said(f), QStringList{text(kQuestion) + text("Yes")});
    EXPECT_EQ(f.ui.problems(), QStringList());
}

TEST(DayHoursCommands, SummarizeAndRecalcOvertimeWorkOnTheWorkGroupShown)
{
    Screen f;
    f.ui.answer(Answer::Yes).answer(Answer::Yes);
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        form.PageControl1->setCurrentIndex(TForm3800P::AttendancePage);
        form.WorkgroupBox->setCurrentText(text("O'Brien"));
        form.CheckBox6->click();
        form.BitBtn20->click();
        // Hoev1 8 and Hoev2 0.6 over full hours of 6.
        form.FullHoursEdit->setText(text("6"));
        form.BitBtn21->click();
        EXPECT_EQ(form.ProgressBar2->value(), 0);
    }));
    EXPECT_EQ(f.registerRows(), withNumber(kComputedRows, 3) + withNumber(kUntouchedRows, 7));
    EXPECT_EQ(
        f.sheetRows(),
        (QStringList{text("Nommer=3 1M=1 2M=8.6 2Su=4 Hoev1=6 Hoev2=2.6 Hoev3=4 Hoev5=5 UreGewerk=12.6"),
                     kUntouchedSheet.arg(7)}));
    EXPECT_EQ(said(f),
              (QStringList{text(kQuestion) + text("Yes"), text("warning: Recalc overtime? -> Yes")}));
    EXPECT_EQ(f.ui.problems(), QStringList());
}

TEST(DayHoursCommands, ARerunAfterTheSplitGivesTheDailyFiguresAgainWithoutAddingThem)
{
    Screen f;
    for (int i = 0; i < 5; ++i)
        f.ui.answer(Answer::Yes);
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        form.FullHoursEdit->setText(text("6"));
        form.Calcworkinghours1->trigger();
        form.Determineovertimeafterworkingthefulltime1->trigger();
        form.Calcworkinghours2->trigger();
        form.Determineovertimeafterworkingthefulltime2->trigger();
        form.Calcworkinghours1->trigger();
    }));
    EXPECT_EQ(f.registerRows(), withNumber(kComputedRows, 3) + withNumber(kComputedRows, 7));
    EXPECT_EQ(f.sheetRows(), (QStringList{kComputedSheet.arg(3), kComputedSheet.arg(7)}));
    EXPECT_EQ(f.ui.problems(), QStringList());
}

// ---- the settings the hours read ----

struct SettingsCase
{
    const char *name;
    const char *lunch, *threshold, *allowance;
    bool clockOutForLunch;
    std::vector<Answer> answers;
    QStringList lines;
    bool computed;
};

class DayHoursCommandsSettings : public ::testing::TestWithParam<SettingsCase>
{
};

TEST_P(DayHoursCommandsSettings, AreConvertedBeforeAnythingIsWritten)
{
    const SettingsCase &c = GetParam();
    Screen f;
    // Employee 1 comes first with a Saturday that needs no lunch off: a lunch converted only at
    // the first row that needs it would have stored that row before failing.
    f.addEmployee(1, text("Adams P"), text("1"));
    f.addDay(1, QDate(2023, 3, 4), text("1S"), 0, QTime(9, 0), false);
    for (Answer a : c.answers)
        f.ui.answer(a);
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        form.LunchEdit->setText(text(c.lunch));
        form.LunchThresholdEdit->setText(text(c.threshold));
        form.AllowanceEdit->setText(text(c.allowance));
        form.ClockLunchBox->setCurrentIndex(c.clockOutForLunch ? 1 : 0);
        form.BitBtn20->click();
    }));
    EXPECT_EQ(said(f), c.lines);
    if (c.computed) {
        // No lunch off: 9 normal hours and 0.6 over them.
        EXPECT_EQ(f.registerRows().first(), text("No=3 Dagno=2M WHrs=9 OT1=0.6 OT2=0 HHrs=0"));
        EXPECT_EQ(f.registerRows().last(), text("No=1 Dagno=1S WHrs=0 OT1=2 OT2=0 HHrs=0"));
    } else {
        EXPECT_EQ(f.registerRows(), withNumber(kUntouchedRows, 3) + withNumber(kUntouchedRows, 7) +
                                        QStringList{text("No=1 Dagno=1S WHrs= OT1= OT2= HHrs=")});
        EXPECT_EQ(f.sheetRows(),
                  (QStringList{text("Nommer=1 1M= 2M= 2Su= Hoev1= Hoev2= Hoev3= Hoev5= UreGewerk="),
                               kUntouchedSheet.arg(3), kUntouchedSheet.arg(7)}));
    }
    EXPECT_EQ(f.ui.problems(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    DayHoursCommands, DayHoursCommandsSettings,
    ::testing::Values(
        SettingsCase{
            "LunchNotANumber",
            "abc",
            "5",
            "30",
            false,
            {Answer::Yes},
            {text(kQuestion) + text("Yes"), text("error: 'abc' is not a valid floating point value")},
            false},
        SettingsCase{"ThresholdNotANumber",
                     "60",
                     "x",
                     "30",
                     false,
                     {Answer::Yes},
                     {text(kQuestion) + text("Yes"), text("error: 'x' is not a valid floating point value")},
                     false},
        // Asked again until No.
        SettingsCase{"AllowanceNotANumber",
                     "60",
                     "5",
                     "x",
                     false,
                     {Answer::Yes, Answer::Yes, Answer::No},
                     {text(kQuestion) + text("Yes"), text("error: \"x\" is not a valid integer value"),
                      text(kQuestion) + text("Yes"), text("error: \"x\" is not a valid integer value"),
                      text(kQuestion) + text("No")},
                     false},
        SettingsCase{"ClockingOutForLunchDoesNotReadTheLunch",
                     "abc",
                     "5",
                     "30",
                     true,
                     {Answer::Yes},
                     {text(kQuestion) + text("Yes")},
                     true}),
    [](const auto &param) { return std::string(param.param.name); });

// ---- No to each question ----

struct NoCase
{
    const char *name;
    std::function<void(TForm3800P &)> command;
    const char *line;
};

class DayHoursCommandsNo : public ::testing::TestWithParam<NoCase>
{
};

TEST_P(DayHoursCommandsNo, ChangesNothing)
{
    const NoCase &c = GetParam();
    Screen f;
    f.ui.answer(Answer::No);
    ASSERT_TRUE(f.run([&](TForm3800P &form) { c.command(form); }));
    EXPECT_EQ(said(f), QStringList{text(c.line)});
    EXPECT_EQ(f.registerRows(), withNumber(kUntouchedRows, 3) + withNumber(kUntouchedRows, 7));
    EXPECT_EQ(f.sheetRows(), (QStringList{kUntouchedSheet.arg(3), kUntouchedSheet.arg(7)}));
    EXPECT_EQ(f.ui.problems(), QStringList());
}

const std::string kNo = std::string(kQuestion) + "No";

INSTANTIATE_TEST_SUITE_P(
    DayHoursCommands, DayHoursCommandsNo,
    ::testing::Values(
        NoCase{"Summarize", [](TForm3800P &f) { f.BitBtn20->click(); }, kNo.c_str()},
        NoCase{"AttendanceMenu", [](TForm3800P &f) { f.Calcworkinghours1->trigger(); }, kNo.c_str()},
        NoCase{"GridMenu", [](TForm3800P &f) { f.Calcworkinghours2->trigger(); }, kNo.c_str()},
        NoCase{"SinglePerson",
               [](TForm3800P &f) {
                   f.Determineworkingandovertimehoursanddeductlunchhoursforsingleperson1->trigger();
               },
               kNo.c_str()},
        NoCase{"RecalcOvertime", [](TForm3800P &f) { f.BitBtn21->click(); },
               "warning: Recalc overtime? -> No"},
        NoCase{"RecalcFromTheAttendanceMenu",
               [](TForm3800P &f) { f.Determineovertimeafterworkingthefulltime1->trigger(); },
               "warning: Recalc overtime? -> No"},
        NoCase{"RecalcFromTheGridMenu",
               [](TForm3800P &f) { f.Determineovertimeafterworkingthefulltime2->trigger(); },
               "warning: Recalc overtime? -> No"},
        NoCase{"RecalcNotExceedingTheFullTime",
               [](TForm3800P &f) { f.Recalchavethenormaltimenotexceededfulltime1Click(); },
               "warning: Recalc overtime - normal time not exceeding full normal hours?  -> No"},
        NoCase{"DayTotals", [](TForm3800P &f) { f.BitBtn23->click(); },
               "warning: Summarize day total only? -> No"}),
    [](const auto &param) { return std::string(param.param.name); });

TEST(DayHoursCommands, FullHoursThatAreNotANumberStopTheRecalcBeforeItsQuestion)
{
    Screen f;
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        form.FullHoursEdit->setText(text("45 uur"));
        form.BitBtn21->click();
    }));
    EXPECT_EQ(said(f), QStringList{text("error: '45 uur' is not a valid floating point value")});
    EXPECT_EQ(f.sheetRows(), (QStringList{kUntouchedSheet.arg(3), kUntouchedSheet.arg(7)}));
    EXPECT_EQ(f.ui.problems(), QStringList());
}

// ---- the day totals and the holiday account ----

TEST(DayTotalsCommands, DayTotalsCarryTheRegisterAsItStandsOnTheHolidayAccount)
{
    Screen f;
    f.ui.answer(Answer::Yes).answer(Answer::Yes);
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        form.BitBtn20->click();
        // A Sunday of double time and no normal hours is no holiday work; the Monday made a holiday
        // worked 8.6 of its 8 hours is.
        form.CheckBox9->click();
        form.HolidayAccountBox->setCurrentIndex(form.HolidayAccountBox->findText(text("5")));
        platform::db::Table &reg = Formdata->TableRegister;
        Formdata->Table16.first();
        reg.first();
        reg.edit();
        reg.fieldByName(text("WHrs")).setAsFloat(0);
        reg.fieldByName(text("OT1")).setAsFloat(0);
        reg.fieldByName(text("OT2")).setAsFloat(8.6);
        // Still being typed when the button is pressed.
        form.BitBtn23->click();
        EXPECT_EQ(form.ProgressBar2->value(), 0);
    }));
    EXPECT_EQ(said(f), (QStringList{text(kQuestion) + text("Yes"),
                                    text("warning: Summarize day total only? -> Yes")}));
    EXPECT_EQ(
        f.sheetRows(),
        (QStringList{text("Nommer=3 1M=1 2M=8.6 2Su=4 Hoev1=0 Hoev2=0 Hoev3=4 Hoev5=17.2 UreGewerk=12.6"),
                     kComputedSheet.arg(7).replace(text("Hoev5=5"), text("Hoev5=0"))}));
    EXPECT_EQ(f.ui.problems(), QStringList());
}

const char *const kChooseAccount = "message: Please choose a holiday account and try again.";

TEST(DayTotalsCommands, DayTotalsWithoutAHolidayAccountLeaveThePaySheetUnchanged)
{
    Screen f;
    f.writeSetting(f.open.folder(), text("RESET.INI"), text("KLOK"), text("HOLIDAY"), text("1"));
    f.writeSetting(f.open.folder(), text("RESET.INI"), text("KLOK"), text("HOLIDAYACC"), text("0"));
    f.ui.answer(Answer::Yes);
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        form.BitBtn23->click();
        EXPECT_EQ(form.ProgressBar2->value(), 0);
    }));
    EXPECT_EQ(said(f),
              (QStringList{text("warning: Summarize day total only? -> Yes"), text(kChooseAccount)}));
    EXPECT_EQ(f.sheetRows(), (QStringList{kUntouchedSheet.arg(3), kUntouchedSheet.arg(7)}));
    EXPECT_EQ(f.ui.problems(), QStringList());
}

TEST(DayTotalsCommands, SummarizeWithoutAHolidayAccountKeepsTheDaysAndLeavesThePaySheetUnchanged)
{
    Screen f;
    f.writeSetting(f.open.folder(), text("RESET.INI"), text("KLOK"), text("HOLIDAY"), text("1"));
    f.ui.answer(Answer::Yes);
    ASSERT_TRUE(f.run([&](TForm3800P &form) { form.BitBtn20->click(); }));
    EXPECT_EQ(said(f), (QStringList{text(kQuestion) + text("Yes"), text(kChooseAccount)}));
    EXPECT_EQ(f.registerRows(), withNumber(kComputedRows, 3) + withNumber(kComputedRows, 7));
    EXPECT_EQ(f.sheetRows(), (QStringList{kUntouchedSheet.arg(3), kUntouchedSheet.arg(7)}));
    EXPECT_EQ(f.ui.problems(), QStringList());
}

struct DisplayCase
{
    const char *name;
    const char *holiday, *account; // HOLIDAY and HOLIDAYACC as loaded
    std::function<void(TForm3800P &)> change;
    QStringList accounts; // the columns of Acc4 to Acc10 shown
    bool listShown;
    QStringList messages;
};

class DayTotalsDisplay : public ::testing::TestWithParam<DisplayCase>
{
};

TEST_P(DayTotalsDisplay, ShowsTheChosenAccountsColumnOnly)
{
    const DisplayCase &c = GetParam();
    Screen f;
    f.writeSetting(f.open.folder(), text("RESET.INI"), text("KLOK"), text("HOLIDAY"), text(c.holiday));
    f.writeSetting(f.open.folder(), text("RESET.INI"), text("KLOK"), text("HOLIDAYACC"), text(c.account));
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        if (c.change)
            c.change(form);
        QStringList titles;
        platform::ui::DatasetModel &model = *form.PaySheetGrid->datasetModel();
        for (int column = 0; column < model.columnCount(); ++column)
            if (!form.PaySheetGrid->isColumnHidden(column))
                titles << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_EQ(titles.filter(text("Acc")), c.accounts);
        EXPECT_EQ(titles.mid(4, 3), (QStringList{text("Normal"), text("Overtime"), text("DoubleOT")}));
        EXPECT_EQ(form.HolidayAccountBox->isHidden(), !c.listShown);
        EXPECT_EQ(form.HolidayAccountLabel->isHidden(), !c.listShown);
    }));
    QStringList messages = said(f).filter(text("message: "));
    EXPECT_EQ(messages, c.messages);
}

void choose(TForm3800P &form, const char *account)
{
    const int at = form.HolidayAccountBox->findText(text(account));
    form.HolidayAccountBox->setCurrentIndex(at);
    emit form.HolidayAccountBox->activated(at);
}

INSTANTIATE_TEST_SUITE_P(
    DayTotalsCommands, DayTotalsDisplay,
    ::testing::Values(
        DisplayCase{"LoadedAccount6AtOpening", "1", "4", {}, {text("Acc6")}, true, {}},
        DisplayCase{"LoadedNotSeparate", "0", "4", {}, {}, false, {}},
        DisplayCase{"SeparateWithoutAccount", "1", "0", {}, {}, true, {}},
        DisplayCase{"Chosen5", "1", "0", [](TForm3800P &f) { choose(f, "5"); }, {text("Acc5")}, true, {}},
        DisplayCase{"Chosen3",
                    "1",
                    "4",
                    [](TForm3800P &f) { choose(f, "3"); },
                    {},
                    true,
                    {text("message: There must be no Sunday hours worked when choosing account 3.")}},
        DisplayCase{"Chosen10", "1", "0", [](TForm3800P &f) { choose(f, "10"); }, {text("Acc10")}, true, {}},
        DisplayCase{"Cleared", "1", "4", [](TForm3800P &f) { f.CheckBox9->click(); }, {}, false, {}},
        DisplayCase{
            "TickedAgain", "0", "2", [](TForm3800P &f) { f.CheckBox9->click(); }, {text("Acc4")}, true, {}}),
    [](const auto &param) { return std::string(param.param.name); });

// ---- the allowance example and the help texts ----

TEST(DayHoursCommands, TheExampleAndTheHelpTextsStartHiddenAndEachButtonShowsAndHidesItsOwn)
{
    Screen f;
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        form.show();
        QList<QWidget *> example{form.AllowanceExampleLabel, form.AllowanceExampleText};
        QList<QWidget *> steps(form.ProcedureHelpLabels.begin(), form.ProcedureHelpLabels.end());
        QList<QWidget *> memo{form.Step9Memo};
        const auto hidden = [](const QList<QWidget *> &widgets) {
            QList<bool> out;
            for (QWidget *w : widgets)
                out << w->isHidden();
            return out;
        };
        for (const QList<QWidget *> &help : {example, steps, memo})
            EXPECT_EQ(hidden(help), QList<bool>(help.size(), true));
        EXPECT_EQ(form.AllowanceExampleLabel->text(), text("Example: Allowance = 20 minutes"));
        EXPECT_EQ(
            form.AllowanceExampleText->text(),
            text("Let's say the normal hours of a working day are 9 hours. Then the employee will receive "
                 "only 9 hours' pay for any time clocked in between 9 hours and 9 hours 20 minutes."));
        QStringList stepTexts;
        for (QLabel *l : form.ProcedureHelpLabels)
            stepTexts << l->text();
        EXPECT_EQ(stepTexts, (QStringList{text("A) 1. Press the Summarize button. "),
                                          text("2. If necessary edit the clock IN and OUT times."),
                                          text("3. Press the Summarize button to update totals."),
                                          text("4. Press the Recalc Overtime button."),
                                          text("5. Press the Save Clock Edits button."),
                                          text("B) 1. Press the Summarize button."),
                                          text("2. If necessary edit the day totals."),
                                          text("3. Press the Day Totals button."),
                                          text("4. Press the Recalc Overtime button."),
                                          text("5. Press the Save Clock Edits button")}));
        const QStringList memoLines = form.Step9Memo->toPlainText().split(QLatin1Char('\n'));
        EXPECT_EQ(memoLines.mid(0, 2), (QStringList{text("Step 9"), text("Method 1 ")}));
        EXPECT_EQ(memoLines.value(4), text("3. Press the 'Summarize' button to update the new totals."));
        EXPECT_EQ(memoLines.value(7), text("Method 2"));
        EXPECT_EQ(memoLines.value(9),
                  text("2. If necessary edit the day totals (Values in the Yellow Fields)."));
        EXPECT_EQ(memoLines.value(10), text("3. Press the 'Day Totals' button to update the new totals."));
        EXPECT_TRUE(form.Step9Memo->isReadOnly());
        EXPECT_EQ(form.Step9HelpButton->toolTip(), text("Step 9 Help"));

        const std::pair<QPushButton *, QList<QWidget *>> switches[] = {
            {form.BitBtn22, example}, {form.WorkProceduresButton, steps}, {form.Step9HelpButton, memo}};
        for (const auto &[button, help] : switches) {
            SCOPED_TRACE(button->objectName().toStdString());
            button->click();
            EXPECT_EQ(hidden(help), QList<bool>(help.size(), false));
            // Shown, each page stays whole.
            for (int page = 0; page < TForm3800P::PageCount; ++page) {
                form.PageControl1->setCurrentIndex(page);
                EXPECT_EQ(platform::ui::checkLayout(form).lines().join(QLatin1Char('\n')).toStdString(), "")
                    << page;
            }
            button->click();
            EXPECT_EQ(hidden(help), QList<bool>(help.size(), true));
        }
    }));
}
