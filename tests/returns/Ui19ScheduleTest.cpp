/*
 * Runs the UI-19 schedule calculation on small payrolls and checks what it wrote to the tables and
 * what it said on screen. A schedule test first adds month rows, employees, history, posted sheets
 * and employment records through the fixture's helpers, then starts the run from the dialog, and
 * last reads back the schedule rows, the employee fields and the company totals. Input has to be
 * in place before the run, and an answer has to be queued before the call that raises its question
 * or error. The page tests use the same helpers to look at the dialog's labels, grids and status
 * menu.
 */
#include "Ui19Fixture.h"

#include "returns/logic/Ui19Schedule.h"

#include "platform/core/RegionalSettings.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>

namespace {

using platform::ui::Answer;

// A transcript line is the kind of box, a colon and its text. Tests compare the whole list with
// this one entry, so an extra warning or error in a run fails them too.
const QString kFinished = QStringLiteral("message: Finished Calculation");

// Adds nothing to the fixture. TEST_F takes the suite's name from the class, so an empty subclass
// groups the calculation tests apart from the page tests further down.
class Ui19Schedule : public Ui19Fixture
{
};

// The rule looks at the distance from the period's begin to 31 December. From 15 December it is 31
// - 15 = 16 days and the row belongs to the new year; from 14 December it is 17 and the row keeps
// the old one.
TEST_F(Ui19Schedule, TheYearOfAMonthRowFollowsTheSixteenDayRule)
{
    // The test numbers its own periods from 1, so the table is cleared first. The other schedule
    // tests use period 1 as it already stands.
    empty(QStringLiteral("PERIODES.DB"));
    struct Case
    {
        QDate begin, end;
        int year;
    };
    const Case cases[] = {
        {QDate(2022, 12, 20), QDate(2023, 1, 19), 2023}, // 11 days of the old year
        {QDate(2022, 12, 15), QDate(2023, 1, 14), 2023}, // 16 days before the year's end
        {QDate(2022, 12, 14), QDate(2023, 1, 13), 2022}, // 17 days
        {QDate(2022, 6, 1), QDate(2022, 6, 30), 2022},   // within one year
    };
    for (int i = 0; i < 4; ++i) {
        // The function is called directly as well as through the run below, so a failure shows
        // whether the rule itself or its use in the schedule is wrong.
        EXPECT_EQ(returns::ui19Year(cases[i].begin, cases[i].end), cases[i].year) << i;
        period(i + 1, cases[i].begin, cases[i].end);
        monthRow(QStringLiteral("Month%1").arg(i + 1), i + 1, i + 1);
    }
    // A row from the first period's begin to the last one's end.
    monthRow(QStringLiteral("Span"), 1, 3);
    // One employee gives one schedule row per month row, hence five years in the order the month
    // rows were added. The Span row begins on 20 December 2022, 11 days before the year's end, so
    // its year is 2023.
    employee(1);
    const auto dialog = calculate();
    QList<int> years;
    for (const Row &row : schedule())
        years << row.year;
    EXPECT_EQ(years, (QList<int>{2023, 2023, 2022, 2022, 2023}));
    EXPECT_EQ(ui->lines(), QStringList{kFinished});
}

// Hours posted on the sheets win over days times deeltal, but a deeltal of zero gives zero hours
// even when 172.5 hours are posted.
TEST_F(Ui19Schedule, TheHoursAreTheHoursWorkedElseTheDaysTimesDeeltal)
{
    struct Case
    {
        // Kept as text because the decimal separator in force decides how it is read: "8,5" with a
        // comma gives 20 x 8.5 = 170.
        const char *deeltal; // nullptr: no key
        QChar separator;
        // Days and hours are totals for the month. Each is split evenly over two sheets below, so
        // the run must add the sheets up to reach the expected figure.
        double days, hours, expected;
    };
    // Without the key the run works with 9 hours a day, so 20 days give 180. Of "7.500001" just
    // the first five characters, "7.500", are read, which gives exactly 150.
    const Case cases[] = {
        {"8", QLatin1Char('.'), 20, 0, 160},
        {"8", QLatin1Char('.'), 20, 172.5, 172.5},
        {"0", QLatin1Char('.'), 20, 0, 0},
        {"0", QLatin1Char('.'), 20, 172.5, 0},
        {"8,5", QLatin1Char(','), 20, 0, 170},
        {"7.5", QLatin1Char('.'), 10, 0, 75},
        {nullptr, QLatin1Char('.'), 20, 0, 180},
        {"7.500001", QLatin1Char('.'), 20, 0, 150}, // five characters
    };
    // The regional settings are shared by the whole process, so they are kept here and put back
    // after the loop for the tests that follow.
    const platform::core::RegionalSettings saved = platform::core::RegionalSettings::current();
    monthRow(QStringLiteral("March"), 1, 1);
    employee(1);
    int run = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(run++);
        // Each case starts from the saved settings, so the separator is the one thing that differs
        // between cases.
        platform::core::RegionalSettings regional = saved;
        regional.decimalSeparator = c.separator;
        platform::core::RegionalSettings::setCurrent(regional);
        if (c.deeltal)
            deeltal(QString::fromLatin1(c.deeltal));
        else
            QFile::remove(open->file(QStringLiteral("RESET.INI")));
        // The sheets of the previous case would otherwise be added to this one's sums.
        empty(QStringLiteral("Bstaat1.DB"));
        // Two posted sheets of the month and one of the next.
        posted(1, 1, c.days / 2, c.hours / 2);
        posted(1, 1, c.days / 2, c.hours / 2);
        // Period 2 lies outside the March row. Its 99 days and 99 hours would spoil every expected
        // figure if the run did not keep to the row's periods.
        posted(1, 2, 99, 99);
        ui->clearTranscript();
        const auto dialog = calculate();
        // Still one row after several runs in the same tables, because a run replaces the schedule
        // instead of adding to it.
        ASSERT_EQ(schedule().size(), 1);
        EXPECT_DOUBLE_EQ(schedule().front().hours, c.expected);
        EXPECT_EQ(ui->lines(), QStringList{kFinished});
    }
    platform::core::RegionalSettings::setCurrent(saved);
}

// The deeltal has to be read before the first table is written. An existing gross amount and an
// old schedule row are put in beforehand, so that any clearing or overwriting shows in the dumps.
TEST_F(Ui19Schedule, ADeeltalThatIsNoNumberStopsBeforeAnythingChanges)
{
    monthRow(QStringLiteral("March"), 1, 1);
    employee(1, QStringLiteral("Geregistreer"), {{QStringLiteral("BBB"), 11.11}});
    history(1, 1, 1, 0, 5000);
    // A run that emptied the schedule before it read the deeltal would lose this row.
    addRow(QStringLiteral("UI19_schedule.db"), {{QStringLiteral("KL_Nom"), 1},
                                                {QStringLiteral("Year"), 2021},
                                                {QStringLiteral("Month"), QStringLiteral("Earlier")}});
    const QList<QStringList> before = dumps();
    // The decimal separator is set to a comma for these runs, so "8.5" is refused although it
    // would be read with a point.
    for (const char *text : {"abc", "8.5", ""}) {
        SCOPED_TRACE(text);
        deeltal(QString::fromLatin1(text));
        platform::core::RegionalSettings regional = platform::core::RegionalSettings::current();
        const QChar saved = regional.decimalSeparator;
        regional.decimalSeparator = QLatin1Char(',');
        platform::core::RegionalSettings::setCurrent(regional);
        ui->clearTranscript();
        // The error box waits for an answer, so it is queued before the run starts.
        ui->answer(Answer::Ok);
        const auto dialog = calculate();
        // Put back before the checks, so a failed expectation cannot carry the comma into later
        // tests.
        regional.decimalSeparator = saved;
        platform::core::RegionalSettings::setCurrent(regional);
        EXPECT_EQ(ui->lines(), QStringList{QStringLiteral("error: '%1' is not a valid floating point value")
                                               .arg(QString::fromLatin1(text))});
        EXPECT_EQ(dumps(), before);
    }
}

// Gross is credits less debits on accounts 1 and 2. Remuneration takes account 1 alone, up to the
// ceiling of 17712, and UIF2 is twice the net debit on account 12.
TEST_F(Ui19Schedule, TheAmountsAreRoundedAtEveryAdditionAndCappedAtTheCeiling)
{
    monthRow(QStringLiteral("March"), 1, 1);
    struct Case
    {
        int number;
        // Several entries may share an account. They are posted one by one, which is what lets the
        // test see rounding at each addition.
        QList<std::tuple<int, double, double>> rows; // account, debit, credit
        double gross, remuneration, uif2;
    };
    // In case 2 each 0.005 becomes 0.01 as it is added, so the sum is 0.02. In case 3 gross is
    // 3000 - 500 + 1000 = 3500, remuneration 3000 - 500 = 2500 and UIF2 2 x (30 - 40) = -20, so a
    // refund makes it negative.
    const Case cases[] = {
        {1, {{1, 0, 20000}, {2, 0, 500}, {12, 177.12, 0}}, 20500, 17712, 354.24},
        {2, {{1, 0, 0.005}, {1, 0, 0.005}}, 0.02, 0.02, 0}, // once at the end: 0.01
        {3, {{1, 0, 3000}, {1, 500, 0}, {2, 0, 1000}, {12, 30, 0}, {12, 0, 40}}, 3500, 2500, -20},
        {4, {{1, 0, 17712.01}, {11, 999, 0}, {13, 0, 999}}, 17712.01, 17712, 0}, // other accounts left out
    };
    for (const Case &c : cases) {
        employee(c.number);
        for (const auto &[account, debit, credit] : c.rows)
            history(c.number, 1, account, debit, credit);
        // Each employee also earns 1000 in period 2, which has no month row and so must not reach
        // any amount.
        history(c.number, 2, 1, 0, 1000); // the next month
    }
    const auto dialog = calculate();
    const QList<Row> rows = schedule();
    ASSERT_EQ(rows.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.number);
        EXPECT_EQ(rows[i].number, c.number);
        EXPECT_DOUBLE_EQ(rows[i].remuneration, c.remuneration);
        EXPECT_DOUBLE_EQ(money(c.number, QStringLiteral("BBB")), c.gross);
        EXPECT_DOUBLE_EQ(money(c.number, QStringLiteral("BUIF")), c.remuneration);
        EXPECT_DOUBLE_EQ(money(c.number, QStringLiteral("UIF2")), c.uif2);
    }
    // The company totals add the employees' final figures: 20500 + 0.02 + 3500 + 17712.01 =
    // 41712.03. The remuneration total adds amounts already capped, 17712 + 0.02 + 2500 + 17712 =
    // 37924.02.
    EXPECT_DOUBLE_EQ(companyField(QStringLiteral("TBBB")).toDouble(), 41712.03);
    EXPECT_DOUBLE_EQ(companyField(QStringLiteral("TBUIF")).toDouble(), 37924.02);
    EXPECT_DOUBLE_EQ(companyField(QStringLiteral("TUIF2")).toDouble(), 334.24);
    EXPECT_EQ(dialog->Edit2->text(), QStringLiteral("17712"));
}

// The contribution of 250 gives 250 x 100 = 25000, and the ceiling is not applied to it. Gross
// still comes from the earnings, 30000.
TEST_F(Ui19Schedule, InMultiMonthModeTheRemunerationIsAHundredTimesTheUif)
{
    monthRow(QStringLiteral("March"), 1, 1);
    employee(1);
    history(1, 1, 1, 0, 30000);
    history(1, 1, 12, 250, 0);
    // The mode sits in the dialog's session and must be set before the run, so the dialog is
    // opened and the button pressed in separate steps.
    auto dialog = ui19Dialog();
    dialog->session.UifMultiMonth = true;
    dialog->BitBtn39Click();
    ASSERT_EQ(schedule().size(), 1);
    EXPECT_DOUBLE_EQ(schedule().front().remuneration, 25000); // above the ceiling
    EXPECT_DOUBLE_EQ(money(1, QStringLiteral("BUIF")), 25000);
    EXPECT_DOUBLE_EQ(money(1, QStringLiteral("BBB")), 30000);
}

// Each employee is one case of choosing the employment record: the one whose span holds the
// month's last day, else the last one. It supplies the reason in the schedule and the dates in the
// master, while a contribution on account 12 decides between YES and NO.
TEST_F(Ui19Schedule, ContributorsReasonsAndDatesComeFromTheEmploymentRecordOfTheMonth)
{
    // March 2022: the reference date is 31 March.
    monthRow(QStringLiteral("March"), 1, 1);
    // Employee 3 has 10 days and no hours posted, so this makes 10 x 9 = 90 hours.
    deeltal(QStringLiteral("9"));
    const QDate old(2015, 1, 1);
    // Old values in all three fields make a cleared or replaced field distinguishable from one the
    // run never touched.
    const Values earlier{{QStringLiteral("Datum indiens"), old},
                         {QStringLiteral("Datum ontslag"), old},
                         {QStringLiteral("UIFRedekode"), QStringLiteral("06 = Geen inkomste")}};
    // 1 contributed; an earlier record passed over.
    employee(1, QStringLiteral("Geregistreer"), earlier);
    spell(1, QDate(2010, 1, 1), QDate(2012, 1, 1), QStringLiteral("03 = Retired\r\nold"));
    // The span ends on the reference date itself and is still chosen, so its last day counts as
    // inside. As a contributor, employee 1 keeps just the first reason line, with an empty part
    // after the "#".
    spell(1, QDate(2020, 2, 1), QDate(2022, 3, 31), QStringLiteral("04 = Dismissed\r\nLate"));
    history(1, 1, 1, 0, 10000);
    history(1, 1, 12, 100, 0);
    // 2 did not contribute: both reason lines.
    employee(2, QStringLiteral("Geregistreer"), earlier);
    // The lines are parted by a bare line feed here and by carriage return and line feed
    // elsewhere; both must split. Without a contribution both lines are stored, joined by "#".
    spell(2, QDate(2021, 1, 1), QDate(2022, 12, 31),
          QStringLiteral("06 = Resigned\n07 Employees in receipt"));
    history(2, 1, 1, 0, 4000);
    // 3 has no history in the month; the hours still come from the posted sheet.
    employee(3, QStringLiteral("Geregistreer"), earlier);
    // 14 December 1900 stands for an empty date. The record still gives its reason, but the start
    // date in the master is cleared.
    spell(3, QDate(1900, 12, 14), QDate(), QStringLiteral("05 = Contract expired"));
    posted(3, 1, 10, 0);
    // 4 has an open span.
    employee(4, QStringLiteral("Geregistreer"), earlier);
    spell(4, QDate(2021, 6, 1), QDate(), QStringLiteral("01 = Temporary\r\n01 Temporary"));
    // A contribution without earnings still makes a contributor: remuneration 0, but YES.
    history(4, 1, 12, 50, 0);
    // 5 has no employment record: nothing of 4 carries over.
    employee(5, QStringLiteral("Geregistreer"), earlier);
    // With no record the dates are cleared and the reason is a bare "#", not employee 4's text
    // left over from the step before.
    history(5, 1, 1, 0, 1000);
    // 6 after him keeps his own; none of his spans holds the date: the last one.
    employee(6, QStringLiteral("Geregistreer"), earlier);
    spell(6, QDate(2016, 1, 1), QDate(2017, 1, 1), QStringLiteral("first"));
    spell(6, QDate(2018, 1, 1), QDate(2019, 1, 1), QStringLiteral("13 = Absconded"));
    // 7 is not registered.
    employee(7, QStringLiteral("Ongeregistreer"), earlier);
    history(7, 1, 1, 0, 7000);
    // Earnings and a contribution are both present, so registration alone keeps employee 7 out of
    // the schedule.
    history(7, 1, 12, 70, 0);

    const QStringList unregistered =
        dump(QStringLiteral("AANSTEL.DB")).filter(QRegularExpression(QStringLiteral("^7\\|")));
    // Guards the comparison at the end: two empty lists would also be equal.
    ASSERT_EQ(unregistered.size(), 1);
    const auto dialog = calculate();
    const QList<Row> expected{
        {1, 2022, QStringLiteral("March"), 10000, 0, QStringLiteral("YES"),
         QStringLiteral("04 = Dismissed#")},
        {2, 2022, QStringLiteral("March"), 4000, 0, QStringLiteral("NO"),
         QStringLiteral("06 = Resigned#07 Employees in receipt")},
        {3, 2022, QStringLiteral("March"), 0, 90, QStringLiteral("NO"),
         QStringLiteral("05 = Contract expired#")},
        {4, 2022, QStringLiteral("March"), 0, 0, QStringLiteral("YES"), QStringLiteral("01 = Temporary#")},
        {5, 2022, QStringLiteral("March"), 1000, 0, QStringLiteral("NO"), QStringLiteral("#")},
        {6, 2022, QStringLiteral("March"), 0, 0, QStringLiteral("NO"), QStringLiteral("13 = Absconded#")},
    };
    EXPECT_EQ(schedule(), expected);

    struct Fields
    {
        int number;
        // A null variant means the run must have cleared the field.
        QVariant employed, dismissed;
        QString reason;
    };
    const Fields fields[] = {
        {1, QDate(2020, 2, 1), QDate(2022, 3, 31), QStringLiteral("00 = Bydraer")},
        {2, QDate(2021, 1, 1), QDate(2022, 12, 31), QStringLiteral("06 = Geen inkomste")},
        {3, QVariant(), QVariant(), QStringLiteral("06 = Geen inkomste")}, // on 14 December 1900
        {4, QDate(2021, 6, 1), QVariant(), QStringLiteral("00 = Bydraer")},
        {5, QVariant(), QVariant(), QStringLiteral("06 = Geen inkomste")},
        {6, QDate(2018, 1, 1), QDate(2019, 1, 1), QStringLiteral("06 = Geen inkomste")},
    };
    for (const Fields &f : fields) {
        SCOPED_TRACE(f.number);
        const QVariant employed = employeeField(f.number, QStringLiteral("Datum indiens"));
        const QVariant dismissed = employeeField(f.number, QStringLiteral("Datum ontslag"));
        // A set field is reduced to its date and a null one to an empty variant, so both compare
        // directly with the table above.
        EXPECT_EQ(employed.isNull() ? QVariant() : QVariant(employed.toDate()), f.employed);
        EXPECT_EQ(dismissed.isNull() ? QVariant() : QVariant(dismissed.toDate()), f.dismissed);
        EXPECT_EQ(employeeField(f.number, QStringLiteral("UIFRedekode")).toString(), f.reason);
        // The run sets this status for each registered employee, even one whose record ended years
        // ago.
        EXPECT_EQ(employeeField(f.number, QStringLiteral("Diensstatus")).toString(),
                  QStringLiteral("01 = Aktief"));
    }
    EXPECT_EQ(dump(QStringLiteral("AANSTEL.DB")).filter(QRegularExpression(QStringLiteral("^7\\|"))),
              unregistered);
    // The record last examined: 6's.
    EXPECT_EQ(dialog->Memo5->toPlainText(), QStringLiteral("13 = Absconded"));
    EXPECT_TRUE(dialog->Memo5->isReadOnly());
}

// Rows are written month by month and, within a month, by employee. The master and the company
// totals keep the figures of the last month alone and are not summed over the months.
TEST_F(Ui19Schedule, EachRunReplacesTheScheduleAndLeavesTheLastMonthInTheMasterAndCompany)
{
    monthRow(QStringLiteral("March"), 1, 1);
    monthRow(QStringLiteral("April"), 2, 2);
    for (int number : {1, 2})
        employee(number);
    history(1, 1, 1, 0, 5000);
    history(1, 1, 12, 50, 0);
    history(1, 2, 1, 0, 6000); // no contribution in April
    history(2, 2, 1, 0, 2000);
    history(2, 3, 1, 0, 3000); // May
    history(2, 3, 12, 30, 0);

    // "Process UIF Data" runs it without the closing message.
    auto dialog = ui19Dialog();
    // This command and the button's handler fill the same tables; the test uses both on one dialog
    // to show that the second run starts afresh.
    dialog->Calculate1->trigger();
    EXPECT_EQ(ui->lines(), QStringList{});
    const QList<Row> first{
        {1, 2022, QStringLiteral("March"), 5000, 0, QStringLiteral("YES"), QStringLiteral("#")},
        {2, 2022, QStringLiteral("March"), 0, 0, QStringLiteral("NO"), QStringLiteral("#")},
        {1, 2022, QStringLiteral("April"), 6000, 0, QStringLiteral("NO"), QStringLiteral("#")},
        {2, 2022, QStringLiteral("April"), 2000, 0, QStringLiteral("NO"), QStringLiteral("#")},
    };
    EXPECT_EQ(schedule(), first);
    // April's 6000 has replaced March's 5000. UIF2 is 0 for the same reason, as nothing was
    // contributed in April.
    EXPECT_DOUBLE_EQ(money(1, QStringLiteral("BBB")), 6000);
    EXPECT_DOUBLE_EQ(money(1, QStringLiteral("UIF2")), 0);
    // March's contribution set the reason; April does not take it away.
    EXPECT_EQ(employeeField(1, QStringLiteral("UIFRedekode")).toString(), QStringLiteral("00 = Bydraer"));
    EXPECT_EQ(employeeField(2, QStringLiteral("UIFRedekode")).toString(), QString());
    // April only: 6000 + 2000.
    EXPECT_DOUBLE_EQ(companyField(QStringLiteral("TBBB")).toDouble(), 8000);
    EXPECT_DOUBLE_EQ(companyField(QStringLiteral("TUIF2")).toDouble(), 0);
    // The employee grid's schedule shows the current employee's rows.
    EXPECT_EQ(dm().Table12.fieldByName(QStringLiteral("Nommer")).asInteger(), 1);
    // Four rows are stored, but this table follows the master's current employee, who has two of
    // them.
    EXPECT_EQ(dialog->TableSchedule.recordCount(), 2);

    // "April" moved to May on "Periods", then "CALC" again: every row anew, none twice.
    ASSERT_TRUE(dialog->Table2.locate({QStringLiteral("Month")}, {QStringLiteral("April")}));
    dialog->Table2.edit();
    // Both bounds move to period 3. The row keeps its name, so the second run stores May's amounts
    // under "April".
    dialog->Table2.fieldByName(QStringLiteral("StartPer")).setAsInteger(3);
    dialog->Table2.fieldByName(QStringLiteral("EndPer")).setAsInteger(3);
    dialog->Table2.post();
    dialog->BitBtn39Click();
    const QList<Row> second{
        {1, 2022, QStringLiteral("March"), 5000, 0, QStringLiteral("YES"), QStringLiteral("#")},
        {2, 2022, QStringLiteral("March"), 0, 0, QStringLiteral("NO"), QStringLiteral("#")},
        {1, 2022, QStringLiteral("April"), 0, 0, QStringLiteral("NO"), QStringLiteral("#")},
        {2, 2022, QStringLiteral("April"), 3000, 0, QStringLiteral("YES"), QStringLiteral("#")},
    };
    EXPECT_EQ(schedule(), second);
    // Twice the 30 contributed in period 3.
    EXPECT_DOUBLE_EQ(money(2, QStringLiteral("UIF2")), 60);
    EXPECT_DOUBLE_EQ(companyField(QStringLiteral("TBBB")).toDouble(), 3000);
    EXPECT_DOUBLE_EQ(companyField(QStringLiteral("TUIF2")).toDouble(), 60);
    // The first run added no line, so the one message belongs to the second.
    EXPECT_EQ(ui->lines(), QStringList{kFinished});
    EXPECT_EQ(dialog->ProgressBar3->value(), 0);
}

// Period 99 does not exist, so the run stops at May. June has a valid period and earnings but is
// not reached, and the closing message still appears.
TEST_F(Ui19Schedule, AMonthNotTabledEndsTheRunKeepingTheMonthsBeforeIt)
{
    monthRow(QStringLiteral("March"), 1, 1);
    monthRow(QStringLiteral("April"), 2, 2);
    monthRow(QStringLiteral("May"), 99, 99);
    monthRow(QStringLiteral("June"), 4, 4);
    employee(1);
    history(1, 1, 1, 0, 1000);
    history(1, 2, 1, 0, 2000);
    history(1, 4, 1, 0, 4000);
    addRow(QStringLiteral("UI19_schedule.db"), {{QStringLiteral("KL_Nom"), 1},
                                                {QStringLiteral("Year"), 2021},
                                                {QStringLiteral("Month"), QStringLiteral("Earlier")}});
    const auto dialog = calculate();
    const QList<Row> expected{
        {1, 2022, QStringLiteral("March"), 1000, 0, QStringLiteral("NO"), QStringLiteral("#")},
        {1, 2022, QStringLiteral("April"), 2000, 0, QStringLiteral("NO"), QStringLiteral("#")},
    };
    EXPECT_EQ(schedule(), expected);
    // The master holds April's 2000, the last month that was worked out.
    EXPECT_DOUBLE_EQ(money(1, QStringLiteral("BBB")), 2000);
    EXPECT_DOUBLE_EQ(companyField(QStringLiteral("TBBB")).toDouble(), 2000);
    EXPECT_EQ(ui->lines(), QStringList{kFinished});
}

// The run is interrupted after one month has been worked out. Nothing of that month may stay
// behind: the old gross of 11.11 and the old schedule row must both be found again.
TEST_F(Ui19Schedule, ATableErrorLeavesTheScheduleMasterAndCompanyAsBefore)
{
    monthRow(QStringLiteral("March"), 1, 1);
    monthRow(QStringLiteral("April"), 2, 2);
    employee(1, QStringLiteral("Geregistreer"), {{QStringLiteral("BBB"), 11.11}});
    employee(2);
    history(1, 1, 1, 0, 1000);
    history(2, 2, 12, 10, 0);
    addRow(QStringLiteral("UI19_schedule.db"), {{QStringLiteral("KL_Nom"), 1},
                                                {QStringLiteral("Year"), 2021},
                                                {QStringLiteral("Month"), QStringLiteral("Earlier")}});
    const QList<QStringList> before = dumps();

    const int savedWait = platform::db::Database::lockWait();
    // The run has to give up while the other process still holds the table. With a longer wait it
    // could outlast the holder and succeed.
    platform::db::Database::setLockWait(200);
    auto dialog = ui19Dialog();
    // Another workstation takes the employee master while the second month is worked out.
    QProcess holder;
    // The slot runs inside the call that moves the progress bar, so the calculation stands still
    // until the table is held. That fixes the moment of the failure without relying on timing.
    QObject::connect(dialog->ProgressBar3, &QProgressBar::valueChanged, [&](int value) {
        // The state check keeps a repeated value from starting the process while it is already
        // running.
        if (value != 2 || holder.state() != QProcess::NotRunning)
            return;
        holder.start(
            QDir(testsupport::binDir()).filePath(QStringLiteral("platform_db_worker")),
            {QStringLiteral("hold"), folder(), QStringLiteral("AANSTEL.DB"), QStringLiteral("3000")});
        // The worker prints "ready" once it has the table; going on before that would let the run
        // slip through.
        ASSERT_TRUE(holder.waitForReadyRead(10000));
        ASSERT_EQ(holder.readLine().trimmed(), QByteArray("ready"));
    });
    ui->answer(Answer::Ok);
    dialog->BitBtn39Click();
    platform::db::Database::setLockWait(savedWait);
    // The dumps below read the same table, so the other process must be gone first.
    ASSERT_TRUE(holder.waitForFinished(15000));
    EXPECT_EQ(holder.exitCode(), 0) << holder.readAllStandardError().toStdString();

    ASSERT_EQ(ui->lines().size(), 1);
    EXPECT_TRUE(ui->lines().front().startsWith(QStringLiteral("error: ")))
        << ui->lines().front().toStdString();
    // The dumps cover whole tables, so a single changed field or a missing row is enough to fail.
    EXPECT_EQ(dumps(), before);
    EXPECT_FALSE(dm().Table12.isEditing());
}

// Groups the tests of the dialog itself under their own suite name, on the same fixture.
class Ui19Page : public Ui19Fixture
{
};

// A double click on a month row looks up its start and end period and shows month and year. If
// either period is missing, a message names it and the labels stay as they were.
TEST_F(Ui19Page, TheMonthPickSetsTheLabelsOrNamesTheUnknownPeriod)
{
    // Begins 11 days before the year's end, so the picked year is 2023, by the same rule as in the
    // schedule.
    period(13, QDate(2022, 12, 20), QDate(2023, 1, 19));
    monthRow(QStringLiteral("March"), 1, 2);
    monthRow(QStringLiteral("Nowhere"), 99, 1);
    monthRow(QStringLiteral("Half"), 1, 99);
    monthRow(QStringLiteral("January"), 13, 13);
    const auto dialog = ui19Dialog();
    EXPECT_EQ(dialog->Label99->text(), QStringLiteral("MONTH"));
    EXPECT_EQ(dialog->Label100->text(), QStringLiteral("YEAR"));
    struct Case
    {
        QString month, message, shownMonth, shownYear;
    };
    // The order matters: the two failing picks follow March and must leave its labels in place,
    // then January proves that the labels still change.
    const Case cases[] = {
        {QStringLiteral("March"), {}, QStringLiteral("March"), QStringLiteral("2022")},
        {QStringLiteral("Nowhere"), QStringLiteral("Invalid Start Period"), QStringLiteral("March"),
         QStringLiteral("2022")},
        {QStringLiteral("Half"), QStringLiteral("Invalid End Period"), QStringLiteral("March"),
         QStringLiteral("2022")},
        {QStringLiteral("January"), {}, QStringLiteral("January"), QStringLiteral("2023")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.month.toStdString());
        ui->clearTranscript();
        // The cursor is placed on the row first, since the double click acts on the table's
        // current record.
        ASSERT_TRUE(dialog->Table2.locate({QStringLiteral("Month")}, {c.month}));
        dialog->DBGrid13->doubleClicked(dialog->DBGrid13->currentIndex());
        EXPECT_EQ(ui->lines(),
                  c.message.isEmpty() ? QStringList{} : QStringList{QStringLiteral("message: ") + c.message});
        EXPECT_EQ(dialog->Label99->text(), c.shownMonth);
        EXPECT_EQ(dialog->Label100->text(), c.shownYear);
    }
}

// Each grid is reduced to a list of its headings, with a star after a column that can be edited,
// so order, wording and editing are compared at once.
TEST_F(Ui19Page, TheGridsShowTheirFieldsAndOnlyThePeriodsAreTyped)
{
    monthRow(QStringLiteral("March"), 1, 1);
    employee(1);
    posted(1, 1, 0, 172.25);
    // The run gives the schedule a row, which the editing flags and the hours format are read
    // from.
    const auto dialog = calculate();
    QApplication::processEvents(); // the grids read their rows
    const auto columns = [](platform::ui::DbGrid *grid) {
        QStringList fields;
        platform::ui::DatasetModel *model = grid->datasetModel();
        for (int c = 0; c < model->columnCount(); ++c)
            fields << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() +
                          (model->flags(model->index(0, c)) & Qt::ItemIsEditable ? QStringLiteral("*")
                                                                                 : QString());
        return fields;
    };
    EXPECT_EQ(columns(dialog->DBGrid10),
              (QStringList{QStringLiteral("Nommer"), QStringLiteral("Van & voorletters")}));
    EXPECT_EQ(columns(dialog->DBGrid9),
              (QStringList{QStringLiteral("Year*"), QStringLiteral("Month*"), QStringLiteral("Renumeration*"),
                           QStringLiteral("Hours*"), QStringLiteral("Contributor*"),
                           QStringLiteral("ReasonCode*")}));
    EXPECT_EQ(columns(dialog->DBGrid13),
              (QStringList{QStringLiteral("Month"), QStringLiteral("StartPer"), QStringLiteral("EndPer")}));
    // Here just the two period numbers can be typed. The month grid above shows the same periods
    // but edits none of its columns.
    EXPECT_EQ(columns(dialog->DBGrid11),
              (QStringList{QStringLiteral("Month"), QStringLiteral("StartPer*"), QStringLiteral("EndPer*"),
                           QStringLiteral("Rek12Tot"), QStringLiteral("Tot4141")}));
    EXPECT_EQ(
        columns(dialog->DBGrid12),
        (QStringList{QStringLiteral("Periodenr"), QStringLiteral("Begindatum"), QStringLiteral("Einddatum"),
                     QStringLiteral("Opdateer"), QStringLiteral("NrWkn"), QStringLiteral("NrUif"),
                     QStringLiteral("PayableUIF"), QStringLiteral("LeviableUIF")}));
    // The hours with one decimal.
    platform::ui::DatasetModel *schedule = dialog->DBGrid9->datasetModel();
    // 172.25 lies exactly half way between 172.2 and 172.3 and is shown rounded up.
    EXPECT_EQ(schedule->data(schedule->index(0, 3), Qt::DisplayRole).toString(), QStringLiteral("172.3"));
    EXPECT_EQ(dialog->Calculate1->text(), QStringLiteral("Process UIF Data"));
    EXPECT_EQ(dialog->Edit17->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog->Edit18->text(), QStringLiteral("999"));
}

TEST_F(Ui19Page, ReducedWorkTimeIsStoredInTheMarkedRows)
{
    for (int number = 1; number <= 4; ++number)
        employee(number);
    const auto dialog = showDialog(6);
    dialog->PageControl1->setCurrentIndex(0);
    // Rows count from 0, so these are employees 2 and 4, the ones that must change below.
    mark(dialog->DBGrid7, {1, 3});
    QMenu *status = dialog->PopupMenu1->findChild<QMenu *>(QStringLiteral("Diensstatus1"));
    ASSERT_NE(status, nullptr);
    QAction *item = nullptr;
    for (QAction *a : status->actions())
        if (a->text() == QStringLiteral("17 = Reduced Work Time"))
            item = a;
    ASSERT_NE(item, nullptr);
    // The menu command asks first and stores nothing until it is confirmed, so the answer is
    // queued before the trigger.
    ui->answer(Answer::Yes);
    item->trigger();
    QStringList stored;
    for (int number = 1; number <= 4; ++number)
        stored << employeeField(number, QStringLiteral("Diensstatus")).toString();
    EXPECT_EQ(stored, (QStringList{QString(), QStringLiteral("17 = Reduced Work Time"), QString(),
                                   QStringLiteral("17 = Reduced Work Time")}));
    EXPECT_EQ(ui->lines(), QStringList{QStringLiteral(
                               "warning: Die gemerkte persone se diensstatus word verstel! -> Yes")});
}

} // namespace
