// The weekly hours register's right-click menu on the real speed-entry screen, with the attendance
// commands that app/StartUp.cpp installs: every item with its caption and state in both languages,
// a speed fill and "Reset all", and the daily overtime totals posted as days, through the menu,
// the grids showing what they wrote.

#include "SpeedScreenFixture.h"
#include "StartUp.h"

#include "platform/core/Language.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

#include <gtest/gtest.h>

using platform::ui::Answer;

namespace {

// The menu as the user sees it: one line an item, "name caption", "(off)" when disabled, a
// submenu's items indented under it.
QStringList described(const QMenu *menu, const QString &indent = {})
{
    QStringList lines;
    for (const QAction *a : menu->actions()) {
        // For a submenu the name sits on the QMenu, not on the action that opens it. Visibility is
        // not written out, so a hidden item is listed like a visible one.
        const QString name = a->menu() ? a->menu()->objectName() : a->objectName();
        lines << indent + name + QLatin1Char(' ') + a->text() +
                     (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
        if (a->menu())
            lines << described(a->menu(), indent + QStringLiteral("  "));
    }
    return lines;
}

QStringList expectedMenu()
{
    QStringList lines{QStringLiteral("Maakregisterskoon1 Reset register"),
                      QStringLiteral("  Alleweke1 Reset all")};
    // The names follow no single pattern, so they are listed in week order; entry 0 belongs to
    // week 1.
    const char *const resets[] = {"Week11", "Week21", "Week31",      "Week41",
                                  "Week51", "Re1",    "Resetweek71", "Resetweek72"};
    for (int week = 1; week <= 8; ++week)
        lines << QStringLiteral("  %1 Reset week %2").arg(QLatin1String(resets[week - 1])).arg(week);
    lines << QStringLiteral("Speedentries1 Speed entries");
    const char *const days[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    for (int week = 1; week <= 5; ++week) {
        // Week 5 has its caption without a space, unlike weeks 1 to 4.
        lines << (week == 5 ? QStringLiteral("  Speedweek5 Week5")
                            : QStringLiteral("  Speedweek%1 Week %1").arg(week));
        // The first arg() fills both places of %1, the second the week: "Monday1 Monday" for week
        // 1.
        for (const char *day : days)
            lines << QStringLiteral("    %1%2 %1").arg(QLatin1String(day)).arg(week);
    }
    lines << QStringLiteral("  Aspersetup1 As per setup (off)") << QStringLiteral("Calculation1 Calc totals")
          << QStringLiteral("  Overtimedaytotday1 Overtime daily basis")
          << QStringLiteral("  Overtimeafterfullhours1 Overtime after full hours")
          << QStringLiteral("  Deductlunchhours1 Deduct lunch hours")
          << QStringLiteral("  Specialcalculation1 Special calculation")
          << QStringLiteral("  Addweek61 Add week6 Special Calc")
          << QStringLiteral("Posttopayshee1 Post to paysheet")
          << QStringLiteral("  Converthrstodays1 Post and convert hrs to days")
          << QStringLiteral("  Donotconverthrs1 Post and do not convert hrs")
          << QStringLiteral("  SpecialPost1 Special Post") << QStringLiteral("RegisterExport Export to Excel")
          << QStringLiteral("  NumbersandNames1 Numbers and Names");
    // The digit 3 is part of the item names and not of the captions: week 1 gives "Week13 Week 1
    // (off)". These items are expected to be disabled, under the export submenu.
    for (int week = 1; week <= 5; ++week)
        lines << QStringLiteral("  Week%1%2 Week %1 (off)").arg(week).arg(3);
    return lines;
}

// The text the grid shows (or starts an edit with) in the column of that field on that row.
QString shown(platform::ui::DbGrid *grid, int row, const QString &field, int role = Qt::DisplayRole)
{
    // Goes through the grid's model, so the result is the formatted text and not the stored value.
    // Rows count from 0. Columns are found by field name, so a changed column order does not
    // disturb the tests.
    platform::ui::DatasetModel *model = grid->datasetModel();
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->columns()[c].field == field)
            return model->data(model->index(row, c), role).toString();
    // Without this failure a missing column would pass wherever a blank is expected, because the
    // empty string returned below would match.
    ADD_FAILURE() << "no column " << field.toStdString();
    return {};
}

} // namespace

class RegisterMenu : public SpeedScreenTest
{
protected:
    // Each case installs the hooks it needs; an earlier test of the program may have left them.
    void SetUp() override
    {
        SpeedScreenTest::SetUp();
        // Both hooks are static and shared by all screens in the program. Null is also the
        // starting state that the test of the placeholders depends on.
        TSpoedForm::chooseAccountHours = nullptr;
        TSpoedForm::attendanceCommands = nullptr;
    }
    void TearDown() override
    {
        TSpoedForm::chooseAccountHours = nullptr;
        TSpoedForm::attendanceCommands = nullptr;
        // The language is global as well, and the caption test leaves it on English.
        platform::core::setEnglish(false);
        SpeedScreenTest::TearDown();
    }
};

TEST_F(RegisterMenu, EveryItemHasItsCaptionAndStateInBothLanguages)
{
    addEmployee(1, QStringLiteral("Anna"));
    installSpeedEntryHours();
    // A new screen is opened after each switch, so the menu is built under that language. Both
    // passes compare with the same list: the captions are expected to be identical in the two
    // languages.
    for (const bool english : {false, true}) {
        platform::core::setEnglish(english);
        speedEntry(QStringLiteral("SpoedSpeed1"), [english](TSpoedForm &form) {
            // Joined into one string, so a failed comparison prints the menu line by line.
            EXPECT_EQ(described(form.RegisterMenu).join(QLatin1Char('\n')).toStdString(),
                      expectedMenu().join(QLatin1Char('\n')).toStdString())
                << english;
            for (platform::ui::DbGrid *grid : form.RegisterGrids)
                EXPECT_EQ(grid->toolTip(), QStringLiteral("SEE RIGHT CLICK MENU")) << english;
        });
    }
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(RegisterMenu, WithoutTheAttendanceCommandsThePlaceholdersStay)
{
    addEmployee(1, QStringLiteral("Anna"));
    // SetUp has cleared the hook and installSpeedEntryHours() is deliberately not called. The
    // three attendance submenus and the reset entry are then single disabled items under other
    // names, while the export remains usable.
    speedEntry(QStringLiteral("SpoedSpeed1"), [](TSpoedForm &form) {
        EXPECT_EQ(described(form.RegisterMenu),
                  (QStringList{QStringLiteral("Resetregister1 Reset register (off)"),
                               QStringLiteral("Speedentries1 Speed entries (off)"),
                               QStringLiteral("Calctotals1 Calc totals (off)"),
                               QStringLiteral("Posttopaysheet1 Post to paysheet (off)"),
                               QStringLiteral("RegisterExport Export to Excel"),
                               QStringLiteral("  NumbersandNames1 Numbers and Names")}));
    });
}

// A fill of Tuesday of week 3 and then "Reset all", each through its menu item, the week-3 grid
// showing the hours with two decimals, the totals with one, and blanks empty.
TEST_F(RegisterMenu, AFillAndResetAllThroughTheMenuShowInTheGrid)
{
    // 1.125 and 40.25 are exact in binary and lie halfway between two displayed values. The
    // expected 1.13 and 40.3 therefore require rounding upwards, where rounding to even would give
    // 1.12 and 40.2.
    addEmployee(1, QStringLiteral("Anna"),
                {{QStringLiteral("3T"), 2.0},
                 {QStringLiteral("W3tot"), 40.25},
                 {QStringLiteral("3M"), 1.125},
                 {QStringLiteral("6M"), 2.5}});
    // Ben has no hours on the Tuesday to be filled, but does have totals for weeks 3 and 4, so the
    // test can tell which totals a fill clears.
    addEmployee(2, QStringLiteral("Ben"), {{QStringLiteral("W3N"), 38.0}, {QStringLiteral("W4tot"), 7.75}});
    installSpeedEntryHours();
    // The answers are used in the order in which the dialogs appear: confirm the fill, enter the
    // hours, confirm the reset.
    ui.answer(Answer::Yes).answerText(QStringLiteral("7.5")).answer(Answer::Yes);
    speedEntry(QStringLiteral("SpoedSpeed1"), [](TSpoedForm &form) {
        form.PageControl1->setCurrentIndex(TSpoedForm::RegisterWeek3And4);
        platform::ui::DbGrid *weeks3And4 = form.RegisterGrids[1];
        EXPECT_EQ(shown(weeks3And4, 0, QStringLiteral("3M")), QStringLiteral("1.13"));
        // The edit text keeps all the decimals; starting an edit from the rounded 1.13 would
        // change the stored hours.
        EXPECT_EQ(shown(weeks3And4, 0, QStringLiteral("3M"), Qt::EditRole), QStringLiteral("1.125"));
        EXPECT_EQ(shown(weeks3And4, 0, QStringLiteral("W3tot")), QStringLiteral("40.3"));
        EXPECT_EQ(shown(weeks3And4, 1, QStringLiteral("3T")), QString());
        EXPECT_EQ(shown(form.RegisterGrids[3], 0, QStringLiteral("6M")), QStringLiteral("2.5"));

        form.findChild<QAction *>(QStringLiteral("Tuesday3"))->trigger();
        // The fill overwrites Anna's 2 hours as well as Ben's blank. The totals of week 3 become
        // empty on both rows, since they no longer fit the hours.
        for (int row : {0, 1}) {
            EXPECT_EQ(shown(weeks3And4, row, QStringLiteral("3T")), QStringLiteral("7.50")) << row;
            EXPECT_EQ(shown(weeks3And4, row, QStringLiteral("W3tot")), QString()) << row;
            EXPECT_EQ(shown(weeks3And4, row, QStringLiteral("W3N")), QString()) << row;
        }
        // Week 4 was not filled, so its total stays: 7.75 shown with one decimal.
        EXPECT_EQ(shown(weeks3And4, 1, QStringLiteral("W4tot")), QStringLiteral("7.8"));
        EXPECT_TRUE(form.ProgressBar1->isHidden());

        form.findChild<QAction *>(QStringLiteral("Alleweke1"))->trigger();
        for (int row : {0, 1})
            for (const char *field : {"3M", "3T", "W4tot"})
                EXPECT_EQ(shown(weeks3And4, row, QString::fromLatin1(field)), QString()) << row << field;
        // Week 6 is on another page's grid, so this shows that the reset reaches beyond the page
        // on screen.
        EXPECT_EQ(shown(form.RegisterGrids[3], 0, QStringLiteral("6M")), QString());
    });
    EXPECT_EQ(messages(ui),
              (QStringList{QStringLiteral("information: Fill Tuesday week3? -> Yes"),
                           QStringLiteral("input Hours worked: Number of hours worked ? -> 7.5"),
                           QStringLiteral("information: Reset all weeks of register? -> Yes")}));
    // Reset fields are null in the table and not 0, which the empty grid text alone would not
    // prove.
    for (int n : {1, 2}) {
        EXPECT_TRUE(paySheetField(n, QStringLiteral("3T")).isNull()) << n;
        EXPECT_TRUE(paySheetField(n, QStringLiteral("W3N")).isNull()) << n;
    }
    EXPECT_EQ(ui.problems(), QStringList{});
}

// "Overtime daily basis" and then "Post and convert hrs to days" (the box's 9 hours a day), each
// through its menu item: the register grid shows the week totals (weeks 6 to 8 in the general
// format) and the quantities page the quantities with two decimals.
TEST_F(RegisterMenu, DailyTotalsPostedAsDaysThroughTheMenuShowInTheGrids)
{
    // Five days of 10 hours against 9 a day give 45 normal hours and 5 overtime hours. The Hoev1
    // of 21 is there to be replaced by the posting, not added to.
    addEmployee(1, QStringLiteral("Anna"),
                {{QStringLiteral("1M"), 10.0},
                 {QStringLiteral("1T"), 10.0},
                 {QStringLiteral("1W"), 10.0},
                 {QStringLiteral("1Th"), 10.0},
                 {QStringLiteral("1F"), 10.0},
                 {QStringLiteral("Hoev1"), 21.0}});
    // Days are split one at a time: 12 hours give 9 and 3, 7 hours give 7 and 0, so 16 and 3.
    // Taken over the two days together, 19 against 18 would leave only 1 hour of overtime.
    addEmployee(2, QStringLiteral("Ben"),
                {{QStringLiteral("2M"), 12.0}, {QStringLiteral("2T"), 7.0}, {QStringLiteral("W7tot"), 3.0}});
    installSpeedEntryHours();
    // One answer is enough: the overtime calculation asks nothing and only the posting wants a
    // confirmation.
    ui.answer(Answer::Yes);
    speedEntry(QStringLiteral("SpoedSpeed1"), [](TSpoedForm &form) {
        // This is the divisor used by both commands below: the daily limit for normal hours and
        // the hours that make up one day.
        EXPECT_EQ(form.DeeltalEdit->text(), QStringLiteral("9"));
        form.PageControl1->setCurrentIndex(TSpoedForm::RegisterWeek1And2);
        platform::ui::DbGrid *weeks1And2 = form.RegisterGrids[0];
        form.findChild<QAction *>(QStringLiteral("Overtimedaytotday1"))->trigger();
        // A calculated nothing is shown as "0.0", unlike the blanks of a reset: Anna's week 2 has
        // no hours and still receives a total.
        const struct
        {
            int row;
            const char *field, *text;
        } totals[] = {{0, "W1tot", "50.0"}, {0, "W1N", "45.0"},   {0, "W1O1", "5.0"}, {0, "W1O2", "0.0"},
                      {0, "W2tot", "0.0"},  {1, "W2tot", "19.0"}, {1, "W2N", "16.0"}, {1, "W2O1", "3.0"}};
        for (const auto &t : totals)
            EXPECT_EQ(shown(weeks1And2, t.row, QString::fromLatin1(t.field)), QString::fromLatin1(t.text))
                << t.row << t.field;
        // Ben's week 7 total was entered beforehand and the calculation leaves it alone.
        EXPECT_EQ(shown(form.RegisterGrids[3], 1, QStringLiteral("W7tot")), QStringLiteral("3"));
        EXPECT_TRUE(form.ProgressBar1->isHidden());

        form.findChild<QAction *>(QStringLiteral("Converthrstodays1"))->trigger();
        form.PageControl1->setCurrentIndex(TSpoedForm::Quantities);
        // Normal hours become days, 45 / 9 = 5 and 16 / 9 = 1.78, while the overtime in Hoev2
        // stays in hours.
        EXPECT_EQ(shown(form.QuantitiesGrid, 0, QStringLiteral("Hoev1")), QStringLiteral("5.00"));
        EXPECT_EQ(shown(form.QuantitiesGrid, 1, QStringLiteral("Hoev1")), QStringLiteral("1.78"));
        EXPECT_EQ(shown(form.QuantitiesGrid, 1, QStringLiteral("Hoev2")), QStringLiteral("3.00"));
        EXPECT_TRUE(form.ProgressBar1->isHidden());
    });
    EXPECT_EQ(messages(ui), (QStringList{QStringLiteral(
                                "information: Post totals to paysheet and convert hrs to days? -> Yes")}));
    // Compared exactly: Ben's Hoev1 is stored as the full 16 / 9, and the 1.78 exists in the grid
    // alone. UreGewerk keeps the unconverted hours, and Ben's 19 does not include the 3 from
    // W7tot.
    const struct
    {
        int nommer;
        const char *field;
        double value;
    } posted[] = {{1, "Hoev1", 5},      {1, "Hoev2", 5},        {1, "Hoev3", 0},
                  {1, "UreGewerk", 50}, {2, "Hoev1", 16.0 / 9}, {2, "Hoev2", 3},
                  {2, "Hoev3", 0},      {2, "UreGewerk", 19},   {2, "W7tot", 3}};
    for (const auto &p : posted)
        EXPECT_EQ(paySheetField(p.nommer, QString::fromLatin1(p.field)).toDouble(), p.value)
            << p.nommer << p.field;
    EXPECT_EQ(ui.problems(), QStringList{});
}

// The special calculation and the special post through the real screen's menu, the quantities
// and tariffs pages showing the daily-rate layout of the record.
class RegisterCalcScreen : public RegisterMenu
{
};

TEST_F(RegisterCalcScreen, SpecialPostThroughTheMenuShowsTheDailyRateLayout)
{
    // Twenty weekdays of 10 hours, 200 in all, with 6 hours on each of two Saturdays kept apart to
    // see where they are posted.
    QList<std::pair<QString, QVariant>> values{{QStringLiteral("1S"), 6.0},
                                               {QStringLiteral("2S"), 6.0},
                                               {QStringLiteral("Tarief1"), 180.0},
                                               {QStringLiteral("Tarief3"), 20.0}};
    for (int week = 1; week <= 4; ++week)
        for (const char *day : {"M", "T", "W", "Th", "F"})
            values.push_back({QString::number(week) + QLatin1String(day), 10.0});
    addEmployee(1, QStringLiteral("Anna"), values);
    installSpeedEntryHours();
    ui.answer(Answer::Yes);
    speedEntry(QStringLiteral("SpoedSpeed1"), [](TSpoedForm &form) {
        for (const char *name : {"Deductlunchhours1", "Specialcalculation1", "Addweek61", "SpecialPost1"}) {
            const QAction *a = form.findChild<QAction *>(QLatin1String(name));
            // The assertion leaves this lambda only; the checks after speedEntry() still run.
            ASSERT_NE(a, nullptr) << name;
            EXPECT_TRUE(a->isEnabled()) << name;
            EXPECT_TRUE(a->isVisible()) << name;
        }
        const QAction *fill = form.findChild<QAction *>(QStringLiteral("LeaveCalc"));
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->text(), QStringLiteral("Fill column with normal working hrs"));
        // The item exists under its own menu but is not offered to the user, so it has to be
        // looked up by name.
        EXPECT_FALSE(fill->isVisible());
        EXPECT_EQ(fill->parent(), form.findChild<QMenu *>(QStringLiteral("ETIHrscolumn1")));

        form.PageControl1->setCurrentIndex(TSpoedForm::RegisterWeek1And2);
        // The record starts with day hours and no week totals, so the calculation comes before the
        // posting. The 50 and 45 for week 1 leave out the 6 Saturday hours.
        form.findChild<QAction *>(QStringLiteral("Specialcalculation1"))->trigger();
        EXPECT_EQ(shown(form.RegisterGrids[0], 0, QStringLiteral("W1tot")), QStringLiteral("50.0"));
        EXPECT_EQ(shown(form.RegisterGrids[0], 0, QStringLiteral("W1N")), QStringLiteral("45.0"));
        form.findChild<QAction *>(QStringLiteral("SpecialPost1"))->trigger();
        EXPECT_TRUE(form.ProgressBar1->isHidden());
        form.PageControl1->setCurrentIndex(TSpoedForm::Quantities);
        // The figures agree with a 9-hour day: 180 normal hours make 20 days, the 12 Saturday
        // hours make 1.33 and the remaining 20 weekday hours appear unconverted in Hoev6.
        // UreGewerk is 200, again without the Saturdays.
        const struct
        {
            const char *field, *text;
        } quantities[] = {{"Hoev1", "20.00"}, {"Hoev2", "0.00"},   {"Hoev5", "1.33"},      {"Hoev6", "20.00"},
                          {"Hoev7", "0.00"},  {"Hoev10", "22.00"}, {"UreGewerk", "200.00"}};
        for (const auto &q : quantities)
            EXPECT_EQ(shown(form.QuantitiesGrid, 0, QLatin1String(q.field)), QLatin1String(q.text))
                << q.field;
    });
    EXPECT_EQ(messages(ui), (QStringList{QStringLiteral(
                                "information: Post totals to paysheet and convert hrs to days? -> Yes")}));
    // The tariffs agree with 180 - 20 = 160, 180 x 1.5 = 270, 160 / 9 x 1.5 = 26.6667 and 160 / 9
    // x 2 = 35.5556. Bedrag9 equals 22 x 5. Tarief1 and Tarief3 are listed to show that the
    // posting does not alter them.
    const struct
    {
        const char *field;
        double value;
    } posted[] = {{"Tarief2", 160}, {"Tarief5", 270}, {"Tarief6", 26.6667}, {"Tarief7", 35.5556},
                  {"Tarief10", 5},  {"Bedrag9", 110}, {"Hoev1", 20},        {"Hoev10", 22},
                  {"Tarief1", 180}, {"Tarief3", 20}};
    // The tolerance is far smaller than the fourth decimal, so Tarief6 has to be stored rounded:
    // an unrounded 26.66666... would fail against 26.6667.
    for (const auto &p : posted)
        EXPECT_NEAR(paySheetField(1, QLatin1String(p.field)).toDouble(), p.value, 1e-9) << p.field;
    EXPECT_EQ(paySheetField(1, QStringLiteral("Beskr10")).toString(), QStringLiteral("Attendance Bonus"));
    EXPECT_EQ(ui.problems(), QStringList{});
}
