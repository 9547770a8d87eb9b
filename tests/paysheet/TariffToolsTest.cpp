// The pay sheet's hours and tariff tools, run from the screen as the user runs them: overtime
// tariffs, the tariff increase, hours to days, hours.minutes to decimal hours, the week lists and
// the tariffs posted to the master.

#include "PaySheetFixture.h"

#include "paysheet/logic/TariffTools.h"

#include "data/logic/EmployeeState.h"
#include "employees/forms/Verhoging.h"

#include "platform/ui/Window.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using platform::ui::Answer;

namespace {

// The transcript puts the kind of box before the text, and the tests append " -> Yes" or " -> No"
// for the answer. A plain error such as NotANumber has no answer after it.
const QString OvertimeQuestion = QStringLiteral("warning: Opdateer oortyd tariewe ?");
const QString HoursToDaysQuestion =
    QStringLiteral("confirmation: Omskakeling van ure na dae. Deel Basiese hoeveelheid deur deeltal?");
const QString NotANumber = QStringLiteral("error: Deeltal is nie 'n getal nie.");

} // namespace

// Runs one tool on the pay sheet screen and keeps what the screen showed. A test sets the answer,
// calls tool() or use(), then compares messages() with the expected boxes and paySheet() with the
// stored fields. use() takes a screen the test opened itself, so several cases can follow each
// other on the same one.
class TariffTools : public PaySheetTest
{
protected:
    void SetUp() override
    {
        PaySheetTest::SetUp();
        // These factors stand behind the overtime tariffs expected below: Tarief2 is Tarief1 * 1.5
        // / Deeltal and Tarief3 is Tarief1 * 2.0 / Deeltal.
        setCompany({{QStringLiteral("Oortydtarief1"), 1.5}, {QStringLiteral("Oortydtarief2"), 2.0}});
    }
    void TearDown() override
    {
        // The hook is static and outlives the test, so it is cleared here; otherwise the form one
        // test installs would still open in the next.
        TFormbstaat::showVerhoging = nullptr;
        PaySheetTest::TearDown();
    }

    // The tool run on the screen with "Deeltal" as given; the screen's progress bar is hidden after
    // it unless stated.
    void tool(const std::function<void(TFormbstaat &)> &command, const QString &deeltal = QStringLiteral("9"),
              bool barShownAfter = false)
    {
        run([&](TFormbstaat &form) { use(form, command, deeltal, barShownAfter); });
    }
    // The same on a screen that is open already.
    void use(TFormbstaat &form, const std::function<void(TFormbstaat &)> &command, const QString &deeltal,
             bool barShownAfter = false)
    {
        // The Deeltal must be in its box before the command runs, and the transcript is cleared
        // after that so that it holds nothing but what the command itself shows.
        form.Edit12->setText(deeltal);
        ui.clearTranscript();
        command(form);
        EXPECT_EQ(form.ProgressBar1->isVisible(), barShownAfter);
        // Copied while the screen is still open, so that messages() can be compared after run()
        // has returned.
        transcript = ui.lines();
    }
    // One string with a line for each box; a tool that shows nothing gives "".
    std::string messages() const { return transcript.join(QLatin1Char('\n')).toStdString(); }
    // Reads the stored field, not the text on the screen. A field that was not given a value reads
    // as 0, which the week lists test relies on for "2M".
    double paySheet(int nommer, const char *field) const
    {
        return paySheetField(nommer, QString::fromUtf8(field)).toDouble();
    }

    QStringList transcript;
};

TEST_F(TariffTools, OvertimeTariffsComeFromTariffOneOverTheDeeltal)
{
    const struct
    {
        const char *deeltal;
        // From a Tarief1 of 50 with Deeltal 8: 50 * 1.5 / 8 = 9.375, stored in cents as 9.38, and
        // 50 * 2 / 8 = 12.50. With Deeltal 1 they are 75 and 100. The second case runs on the
        // results of the first, so it also shows that the sums start from Tarief1 again and not
        // from the earlier overtime tariffs.
        double tarief2, tarief3;
    } cases[] = {{"8", 9.38, 12.50}, {"1", 75.00, 100.00}};
    addEmployee(1, QStringLiteral("Een"), {{QStringLiteral("Tarief1"), 50.0}});
    addEmployee(2, QStringLiteral("Twee"), {{QStringLiteral("Tarief1"), 20.0}});
    run([&](TFormbstaat &screen) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.deeltal);
            ui.answer(Answer::Yes);
            use(
                screen, [](TFormbstaat &form) { form.BitBtn13->click(); }, QString::fromUtf8(c.deeltal));
            EXPECT_EQ(messages(), (OvertimeQuestion + QStringLiteral(" -> Yes")).toStdString());
            EXPECT_DOUBLE_EQ(paySheet(1, "Tarief2"), c.tarief2);
            EXPECT_DOUBLE_EQ(paySheet(1, "Tarief3"), c.tarief3);
            // The second employee shows that the tool goes through the pay sheet and does not stop
            // at one record: 20 * 2 / 8 = 5, then 20 * 2 / 1 = 40.
            EXPECT_DOUBLE_EQ(paySheet(2, "Tarief3"), 20.0 * 2 / std::stod(c.deeltal));
        }
    });
}

TEST_F(TariffTools, ADeeltalOfNoughtOrAWordChangesNoTariffAndNoIsNoChangeEither)
{
    // 7 and 8 are not what the tool would work out from 50 (9.38 and 12.50 with Deeltal 8), so a
    // recalculation that should not happen would be seen.
    addEmployee(1, QStringLiteral("Een"),
                {{QStringLiteral("Tarief1"), 50.0},
                 {QStringLiteral("Tarief2"), 7.0},
                 {QStringLiteral("Tarief3"), 8.0}});
    const struct
    {
        const char *deeltal;
        Answer answer;
        // The question comes before the Deeltal is checked: after Yes the bad Deeltal gives the
        // error, after No nothing more is shown.
        QStringList shown;
    } cases[] = {{"0", Answer::Yes, {OvertimeQuestion + QStringLiteral(" -> Yes"), NotANumber}},
                 {"nege", Answer::Yes, {OvertimeQuestion + QStringLiteral(" -> Yes"), NotANumber}},
                 {"8", Answer::No, {OvertimeQuestion + QStringLiteral(" -> No")}}};
    run([&](TFormbstaat &screen) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.deeltal);
            ui.answer(c.answer);
            // The menu item is used here and the button in the test above; both ask the same
            // question.
            use(
                screen, [](TFormbstaat &form) { form.Berekenoortydtariewe1->trigger(); },
                QString::fromUtf8(c.deeltal));
            EXPECT_EQ(messages(), c.shown.join(QLatin1Char('\n')).toStdString());
            EXPECT_EQ(paySheet(1, "Tarief2"), 7.0);
            EXPECT_EQ(paySheet(1, "Tarief3"), 8.0);
        }
    });
}

TEST_F(TariffTools, TariffIncreaseThenNoAtTheOvertimeQuestionKeepsTheOvertimeTariffs)
{
    // The screen opens the increase form through this hook, so the test supplies the function that
    // runs the real form modally on the pay sheet's window.
    TFormbstaat::showVerhoging = [](data::PaySheetContext &paySheet) {
        return platform::ui::runModal<TVerhoging>(paySheet.window());
    };
    // Starts as false, so the true seen inside the form must come from the command on the screen.
    data::employeeState.IncreaseOnPaySheet = false;
    bool onPaySheet = false;
    // Runs while the form is open. The cast relies on the form's name, since the handler is given
    // a plain QDialog.
    ui.onForm(QStringLiteral("TVerhoging"), [&](QDialog &dialog) {
        auto &increase = static_cast<TVerhoging &>(dialog);
        onPaySheet = data::employeeState.IncreaseOnPaySheet;
        increase.Edit1->setText(QStringLiteral("10"));
        increase.RadioButton2->setChecked(true);
        increase.BitBtn1->click();
        increase.BitBtn2->click();
    });
    addEmployee(1, QStringLiteral("Een"),
                {{QStringLiteral("Tarief1"), 50.0},
                 {QStringLiteral("Tarief2"), 7.0},
                 {QStringLiteral("Tarief3"), 8.0}});
    // This answers the overtime question that follows the form. With Yes, Tarief2 would become 55
    // * 1.5 / 8 = 10.31 instead of staying 7.
    ui.answer(Answer::No);
    tool([](TFormbstaat &form) { form.Button4->click(); }, QStringLiteral("8"));
    EXPECT_TRUE(onPaySheet);
    EXPECT_EQ(messages(),
              ("form TVerhoging -> accepted\n" + OvertimeQuestion + QStringLiteral(" -> No")).toStdString());
    // The increase of 10 is a percentage: 50 becomes 55. It is stored although the overtime
    // question is answered with No.
    EXPECT_DOUBLE_EQ(paySheet(1, "Tarief1"), 55.0);
    EXPECT_EQ(paySheet(1, "Tarief2"), 7.0);
    EXPECT_EQ(paySheet(1, "Tarief3"), 8.0);

    // Yes recalculates from the raised tariff.
    ui.answer(Answer::Yes);
    tool([](TFormbstaat &form) { form.Tariefaanpassing1->trigger(); }, QStringLiteral("8"));
    // The form handler is still in place, so this run raises the tariff by 10 percent again: 55
    // becomes 60.5, and Tarief2 is 60.5 * 1.5 / 8 = 11.34375, stored as 11.34.
    EXPECT_DOUBLE_EQ(paySheet(1, "Tarief1"), 60.5);
    EXPECT_DOUBLE_EQ(paySheet(1, "Tarief2"), 11.34);
}

TEST_F(TariffTools, HoursToDaysDividesTheBasicQuantityByTheDeeltal)
{
    addEmployee(1, QStringLiteral("Een"), {{QStringLiteral("Hoev1"), 45.0}});
    addEmployee(2, QStringLiteral("Twee"), {{QStringLiteral("Hoev1"), 40.0}});
    ui.answer(Answer::Yes);
    // With the default Deeltal of 9, 45 hours give 5 days and 40 hours give 4.444, stored as 4.44.
    tool([this](TFormbstaat &form) {
        form.BitBtn21->click();
        // Checked inside the command, while the screen is open: after going through both employees
        // the table stands on the first one again.
        EXPECT_EQ(dm->Table16.fieldByName(QStringLiteral("Nommer")).asInteger(), 1);
    });
    EXPECT_EQ(messages(), (HoursToDaysQuestion + QStringLiteral(" -> Yes")).toStdString());
    EXPECT_DOUBLE_EQ(paySheet(1, "Hoev1"), 5.00);
    EXPECT_DOUBLE_EQ(paySheet(2, "Hoev1"), 4.44);
}

TEST_F(TariffTools, HoursToDaysRefusesADeeltalThatIsNoNumberOrNought)
{
    addEmployee(1, QStringLiteral("Een"), {{QStringLiteral("Hoev1"), 45.0}});
    const struct
    {
        const char *deeltal;
        Answer answer;
        // As with the overtime tariffs, the question comes first and the Deeltal is checked after
        // Yes. The last case has a good Deeltal, so the No alone must keep the 45 hours; 9 would
        // have made them 5.
        QStringList shown;
    } cases[] = {{"nege", Answer::Yes, {HoursToDaysQuestion + QStringLiteral(" -> Yes"), NotANumber}},
                 {"0", Answer::Yes, {HoursToDaysQuestion + QStringLiteral(" -> Yes"), NotANumber}},
                 {"9", Answer::No, {HoursToDaysQuestion + QStringLiteral(" -> No")}}};
    run([&](TFormbstaat &screen) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.deeltal);
            ui.answer(c.answer);
            use(
                screen, [](TFormbstaat &form) { form.Skakelureomnadae1->trigger(); },
                QString::fromUtf8(c.deeltal));
            EXPECT_EQ(messages(), c.shown.join(QLatin1Char('\n')).toStdString());
            EXPECT_EQ(paySheet(1, "Hoev1"), 45.0);
        }
    });
}

TEST_F(TariffTools, HoursDotMinutesBecomeDecimalHours)
{
    const struct
    {
        // The two decimals are minutes: 10.15 is 10 + 15/60 = 10.25. Minutes above 59 carry into
        // the hours, so 10.75 is 10 + 75/60 = 11.25. The negative quantity is expected back as its
        // whole hours.
        double before, after;
    } cases[] = {{10.15, 10.25}, {7.30, 7.50}, {8, 8.00}, {10.75, 11.25}, {-1.30, -1.00}};
    int nommer = 0;
    for (const auto &c : cases)
        addEmployee(++nommer, QStringLiteral("Werker"), {{QStringLiteral("Hoev1"), c.before}});
    ui.answer(Answer::Yes);
    tool([](TFormbstaat &form) { form.Hoursdotminutesconverttodecimalhoursforaccount11->trigger(); });
    EXPECT_EQ(messages(), "confirmation: Convert hours and minutes to decimal hours for account1? -> Yes");
    // Numbered from 1 again, in the order of adding, so that each case meets its own employee.
    nommer = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before);
        EXPECT_DOUBLE_EQ(paySheet(++nommer, "Hoev1"), c.after);
    }
}

TEST_F(TariffTools, WeekThreeTakesTheDayHoursOfTheEmployeesOnItsList)
{
    // The pay sheet's fields for week 3, in the order of the list's columns Ma to So.
    const char *const days[7] = {"3M", "3T", "3W", "3Th", "3F", "3S", "3Su"};
    // Every employee starts with 1.5 on each day, so hours that were not taken over can be told
    // from hours that were.
    Values kept;
    for (const char *day : days)
        kept.append({QString::fromUtf8(day), 1.5});
    addEmployee(1, QStringLiteral("Een"), kept);
    addEmployee(2, QStringLiteral("Twee sonder lys"), kept);
    addEmployee(3, QStringLiteral("Drie"), kept);
    // The tens give the employee and the units the day: employee 1 has 11 to 17 and employee 3 has
    // 31 to 37. Hours put under a wrong day or employee would therefore show. Employee 2 is left
    // off the list.
    for (int nommer : {1, 3})
        addRow(QStringLiteral("Name2.DB"), {{QStringLiteral("No"), nommer},
                                            {QStringLiteral("Ma"), nommer * 10 + 1},
                                            {QStringLiteral("Di"), nommer * 10 + 2},
                                            {QStringLiteral("Wo"), nommer * 10 + 3},
                                            {QStringLiteral("Do"), nommer * 10 + 4},
                                            {QStringLiteral("Vr"), nommer * 10 + 5},
                                            {QStringLiteral("Sa"), nommer * 10 + 6},
                                            {QStringLiteral("So"), nommer * 10 + 7}});
    // Week 2's list has the same employee: it is not the list week 3 reads.
    addRow(QStringLiteral("Name1.DB"), {{QStringLiteral("No"), 2}, {QStringLiteral("Ma"), 99}});
    ui.answer(Answer::Yes);
    tool([this](TFormbstaat &form) {
        // The menu items count from 0, so index 2 is week 3 and index 1, further down, is week 2.
        form.UrevanafWeek[2]->trigger();
        // Unlike hours to days, this tool leaves the table on the last employee.
        EXPECT_EQ(dm->Table16.fieldByName(QStringLiteral("Nommer")).asInteger(), 3);
    });
    EXPECT_EQ(messages(), "confirmation: Dra ure oor vanaf week3 - is u seker? -> Yes");
    for (int d = 0; d < 7; ++d) {
        SCOPED_TRACE(days[d]);
        EXPECT_EQ(paySheet(1, days[d]), 11 + d);
        EXPECT_EQ(paySheet(2, days[d]), 1.5);
        EXPECT_EQ(paySheet(3, days[d]), 31 + d);
    }
    // Week 3's run leaves week 2's field alone, although Name1.DB already holds 99 for this
    // employee.
    EXPECT_EQ(paySheet(2, "2M"), 0.0);

    ui.answer(Answer::No);
    tool([](TFormbstaat &form) { form.UrevanafWeek[1]->trigger(); });
    EXPECT_EQ(paySheet(2, "2M"), 0.0);
    ui.answer(Answer::Yes);
    tool([](TFormbstaat &form) { form.UrevanafWeek[1]->trigger(); });
    // Now week 2's list is read: employee 2 gets its 99, and employee 1, who is not on that list,
    // still has nothing.
    EXPECT_EQ(paySheet(2, "2M"), 99.0);
    EXPECT_EQ(paySheet(1, "2M"), 0.0);
}

TEST_F(TariffTools, PostTariffsCopiesTariffAndHoursIntoTheMaster)
{
    addEmployee(1, QStringLiteral("Een"),
                {{QStringLiteral("Tarief1"), 62.50}, {QStringLiteral("Hoev1"), 176.0}}, true,
                {{QStringLiteral("Uurtarief"), 40.0}, {QStringLiteral("Werksure"), 160.0}});
    // Stands between two employees with a master, so the values checked for employee 3 show that
    // the run goes on past a missing master.
    addEmployee(2, QStringLiteral("Twee sonder meester"), {{QStringLiteral("Tarief1"), 30.0}}, false);
    addEmployee(3, QStringLiteral("Drie"),
                {{QStringLiteral("Tarief1"), 45.0}, {QStringLiteral("Hoev1"), 8.5}});
    // No answer is set because this tool asks nothing. It is also the one that leaves the progress
    // bar visible, set back to 0, hence the true at the end.
    tool(
        [](TFormbstaat &form) {
            form.Posaangepastetariewenapersoneeler1->trigger();
            EXPECT_EQ(form.ProgressBar1->value(), 0);
        },
        QStringLiteral("9"), true);
    EXPECT_EQ(messages(), "");
    // The master's own 40.0 and 160.0 are overwritten with the pay sheet's tariff and hours.
    EXPECT_DOUBLE_EQ(masterField(1, QStringLiteral("Uurtarief")).toDouble(), 62.50);
    EXPECT_DOUBLE_EQ(masterField(1, QStringLiteral("Werksure")).toDouble(), 176.0);
    EXPECT_DOUBLE_EQ(masterField(3, QStringLiteral("Uurtarief")).toDouble(), 45.0);
    EXPECT_DOUBLE_EQ(masterField(3, QStringLiteral("Werksure")).toDouble(), 8.5);
}
