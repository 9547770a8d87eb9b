// The speed entry's tariff tools over the records shown: an amount added to tariff 1, the
// percentage dialog's set-up, and tariff 1 carried to the masters with new overtime tariffs.

#include "SpeedEntryFixture.h"

#include "paysheet/logic/SpeedEntryTariffs.h"

#include "data/logic/EmployeeState.h"

#include <QProgressBar>

using paysheet::TariffPostOutcome;
using platform::ui::Answer;

namespace {

// The transcript's entry for the first warning once it is accepted. The " -> Yes" at its end is
// the scripted answer, so the text fits just those tests that queue Yes.
const QString AddWarning =
    QStringLiteral("warning: Verhoog die huidige tarief1 vir die geselekteerde persone. Haal "
                   "alle filters af om dit vir almal te doen. -> Yes");
const QString PostWarning = QStringLiteral("warning: Dra huidige tarief1 oor na die personeell\u00EAers vir "
                                           "die geselekteerde persone. Haal alle filters af "
                                           "om dit vir almal te doen. -> Yes");
// Stops after the arrow, because the answer differs by case: the test appends "Yes" or "No".
const QString OvertimeQuestion =
    QStringLiteral("warning: Bereken nuwe oortyd tariewe ?. Tarief2 en Tarief3 sal "
                   "moontlik verander. Sien die TARIEWE bladsy by Finansies/Lone. -> ");

} // namespace

// Two of the three employees pass the filter on work group A. Employee 2, in group B, is the
// control that no tool may touch.
class SpeedTariffs : public SpeedEntryTest
{
protected:
    void SetUp() override
    {
        SpeedEntryTest::SetUp();
        // The factors behind the expected overtime tariffs: 50 * 1.5 = 75 for Tarief2 and 50 * 2.0
        // = 100 for Tarief3, each then divided by the divisor given.
        setCompany({{QStringLiteral("Oortydtarief1"), 1.5}, {QStringLiteral("Oortydtarief2"), 2.0}});
        // Tarief2 and Tarief3 start at 1 and 2, values no calculation here yields, so an untouched
        // record is told from a calculated one.
        const Values tariffs{{QStringLiteral("Tarief1"), 50.0},
                             {QStringLiteral("Tarief2"), 1.0},
                             {QStringLiteral("Tarief3"), 2.0}};
        // The master's own work group passes the master filter too.
        const Values a{{QStringLiteral("Werkspan"), QStringLiteral("A")}};
        const Values b{{QStringLiteral("Werkspan"), QStringLiteral("B")}};
        addEmployee(1, QStringLiteral("Een"), tariffs + a, true, a);
        addEmployee(2, QStringLiteral("Twee"), tariffs + b, true, b);
        // On the pay sheet this employee is in group A like employee 1, but is added with false
        // and without master fields. The overtime tariffs must reach it all the same.
        addEmployee(3, QStringLiteral("Drie"),
                    tariffs + Values{{QStringLiteral("Werkspan"), QStringLiteral("A")}}, false);
        open();
        // Another index than the one the tools leave behind, so that finding "Numeries" afterwards
        // proves that they set it.
        dm->Table16.setIndexName(QStringLiteral("Alfabeties"));
        // Leaves employees 1 and 3, hence the two posts and the bar's maximum of 2 expected below.
        ASSERT_TRUE(filter({.workgroupOn = true, .workgroup = QStringLiteral("A")}));
        ui.clearTranscript();
    }
    double sheet(int n, const char *field) const
    {
        return paySheetField(n, QString::fromUtf8(field)).toDouble();
    }

    // Declared before barUi, which holds its address: members are built in this order and
    // destroyed in reverse.
    QProgressBar bar;
    SeamDialogue barUi{&bar};
};

// The cases run on the same records without a reset, so their order matters: 50 stays 50 after the
// refused text and the cancelled box, then 50 + 12.5025 = 62.5025 with all four decimals kept.
TEST_F(SpeedTariffs, AnAmountIsAddedToTheRecordsShownUnrounded)
{
    int posts = 0;
    // Counts the posts themselves, since adding 0 leaves the tariff at 50 and the field values
    // would not show that the records were written.
    dm->Table16.afterPost = [&posts](platform::db::Dataset &) { ++posts; };
    const struct
    {
        bool cancel;
        const char *typed;
        bool changed;
        double een;
        int posts;
    } cases[] = {{false, "abc", false, 50, 0},
                 {true, "", true, 50, 2}, // Cancel adds the initial 0, every record shown posted
                 {false, "12.5025", true, 62.5025, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        posts = 0;
        ui.clearTranscript();
        ui.answer(Answer::Yes);
        c.cancel ? ui.cancelText() : ui.answerText(QString::fromUtf8(c.typed));
        // Shown beforehand, so that a hidden bar afterwards is the tool's doing.
        bar.show();
        EXPECT_EQ(paysheet::addToTariff1(dm->Table16, barUi), c.changed);
        EXPECT_EQ(posts, c.posts);
        EXPECT_DOUBLE_EQ(sheet(1, "Tarief1"), c.een);
        EXPECT_DOUBLE_EQ(sheet(3, "Tarief1"), c.een);
        EXPECT_DOUBLE_EQ(sheet(2, "Tarief1"), 50); // another work group
        EXPECT_EQ(ui.lines().at(0), AddWarning);
        // The bar is checked where the pass over the records ran; after refused text it has not
        // been moved to 2.
        if (c.changed) {
            EXPECT_TRUE(bar.isHidden());
            EXPECT_EQ(bar.maximum(), 2);
            EXPECT_EQ(bar.value(), 2);
        }
    }
    // The transcript is cleared for each case, so these are the last case's two lines: the warning
    // and the input box.
    EXPECT_EQ(ui.lines().size(), 2);
    EXPECT_EQ(dm->Table16.indexName(), QStringLiteral("Numeries"));
}

// A decimal comma is refused, and the error quotes the text as typed.
TEST_F(SpeedTariffs, AnAmountThatIsNoNumberChangesNothing)
{
    ui.answer(Answer::Yes).answerText(QStringLiteral("12,50"));
    EXPECT_FALSE(paysheet::addToTariff1(dm->Table16, dialogue));
    EXPECT_EQ(ui.lines(),
              (QStringList{AddWarning,
                           QStringLiteral("input TARIEF VERHOGING: Bedrag wat bygetel moet word -> 12,50"),
                           QStringLiteral("error: '12,50' is not a valid floating point value")}));
    EXPECT_DOUBLE_EQ(sheet(1, "Tarief1"), 50);
}

// The flag is cleared first so that true can come from nowhere but the call. It lives in shared
// state that outlasts the test, so it is cleared again at the end.
TEST_F(SpeedTariffs, ThePercentageDialogRaisesThePaySheet)
{
    data::employeeState.IncreaseOnPaySheet = false;
    paysheet::prepareTariffPercentage(dm->Table16);
    EXPECT_TRUE(data::employeeState.IncreaseOnPaySheet);
    EXPECT_EQ(dm->Table16.indexName(), QStringLiteral("Numeries"));
    data::employeeState.IncreaseOnPaySheet = false;
}

// With divisor 8, 75 / 8 = 9.375 is rounded to 9.38 and 100 / 8 = 12.50. "2.5" followed by spaces
// and more text counts as 2.5, giving 30 and 40, whereas "8,5", "0" and an empty text are refused.
TEST_F(SpeedTariffs, TariffOneGoesToTheMastersShownAndOvertimeFollowsTheDivisor)
{
    const struct
    {
        const char *deeltal;
        Answer overtime;
        TariffPostOutcome outcome;
        double tarief2, tarief3;
        // The error line expected after the two questions; empty where the case ends without one.
        QString last;
    } cases[] = {
        {"8", Answer::Yes, TariffPostOutcome::MasterAndOvertime, 9.38, 12.50, {}},
        {"1", Answer::Yes, TariffPostOutcome::MasterAndOvertime, 75.00, 100.00, {}},
        {"8", Answer::No, TariffPostOutcome::MasterOnly, 1, 2, {}},
        {"0", Answer::Yes, TariffPostOutcome::DivisorRefused, 1, 2,
         QStringLiteral("error: Deeltal is nie 'n getal nie.")},
        {"8,5", Answer::Yes, TariffPostOutcome::DivisorRefused, 1, 2,
         QStringLiteral("error: Deeltal is nie 'n getal nie.")},
        {"", Answer::Yes, TariffPostOutcome::DivisorRefused, 1, 2,
         QStringLiteral("error: Deeltal is nie 'n getal nie.")},
        {"2.5       tail", Answer::Yes, TariffPostOutcome::MasterAndOvertime, 30, 40, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.deeltal);
        // The overtime tariffs as they were before each case.
        for (const int n : {1, 3}) {
            // Without this reset the cases that expect 1 and 2 would find the tariffs calculated
            // by the case before. Employee 2 needs none, as its tariffs are not to change.
            ASSERT_TRUE(dm->Table16.locate({QStringLiteral("Nommer")}, {n}));
            dm->Table16.edit();
            dm->Table16.fieldByName(QStringLiteral("Tarief2")).setAsFloat(1);
            dm->Table16.fieldByName(QStringLiteral("Tarief3")).setAsFloat(2);
            dm->Table16.post();
        }
        ui.clearTranscript();
        // Queued in the order asked: the first accepts the posting to the masters, the second
        // answers the overtime question.
        ui.answer(Answer::Yes).answer(c.overtime);
        bar.show();
        EXPECT_EQ(paysheet::postTariffsAndOvertime(*dm, QString::fromUtf8(c.deeltal), barUi), c.outcome);
        EXPECT_TRUE(bar.isHidden());
        // Holds for a refused divisor and for No to overtime as well: tariff 1 goes to the master
        // before either matters.
        EXPECT_DOUBLE_EQ(masterField(1, QStringLiteral("Uurtarief")).toDouble(), 50);
        EXPECT_TRUE(masterField(2, QStringLiteral("Uurtarief")).isNull()); // another work group
        for (const int n : {1, 3}) {
            EXPECT_DOUBLE_EQ(sheet(n, "Tarief2"), c.tarief2) << n;
            EXPECT_DOUBLE_EQ(sheet(n, "Tarief3"), c.tarief3) << n;
        }
        EXPECT_DOUBLE_EQ(sheet(2, "Tarief2"), 1);
        // Both questions are expected even with a bad divisor, so the divisor is judged after the
        // overtime question has been answered Yes.
        QStringList expected{PostWarning,
                             OvertimeQuestion +
                                 (c.overtime == Answer::Yes ? QStringLiteral("Yes") : QStringLiteral("No"))};
        if (!c.last.isEmpty())
            expected << c.last;
        EXPECT_EQ(ui.lines(), expected);
    }
}

// One transcript line means that the overtime question is not reached after the refusal.
TEST_F(SpeedTariffs, NoToTheFirstWarningWritesNothing)
{
    ui.answer(Answer::No);
    EXPECT_EQ(paysheet::postTariffsAndOvertime(*dm, QStringLiteral("8"), dialogue),
              TariffPostOutcome::Declined);
    EXPECT_TRUE(masterField(1, QStringLiteral("Uurtarief")).isNull());
    EXPECT_EQ(ui.lines().size(), 1);
}
