// The period close from "<== Update period" through the real period-end warning and the real
// posting with the pay-sheet reset in its unit, hooks as the program installs them.

#include "PaySheetFixture.h"

#include "StartUp.h"

#include "payrun/logic/PeriodPosting.h"

#include "data/logic/SharedState.h"

#include "platform/db/Errors.h"
#include "platform/db/Table.h"

#include "platform/ui/Window.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The reset sets this text as its status. The table error test looks for it on the screen's label
// to tell the reset's posts from those made earlier by the posting.
const QString ResetStatus = QStringLiteral("Reset betaalstrokies gereed vir 'n nuwe periode");
// The answer is part of the text, so a filter on it matches only a warning that was shown and
// answered with Yes.
const QString LastWarning =
    QStringLiteral("warning: LAST WARNING - Are you want to update this period ? -> Yes");

class PeriodCloseEndToEnd : public PaySheetTest
{
protected:
    void SetUp() override
    {
        PaySheetTest::SetUp();
        // Fills the static hooks of the screen with the program's own functions. TearDown empties
        // them again, because static members outlive the test and would leak into the next one.
        installPeriodClose();
        data::shellState.Gebruiker = QStringLiteral("Betaalmeester");
        setCompany({{QStringLiteral("BetaalPeriode"), QStringLiteral("Maandeliks")}});
        // The close is refused before the last day of the period, so the clock is set to that day.
        TFormbstaat::now = [] { return QDateTime(periodEnd, QTime(17, 0)); };
        // Line 3 resets to 0 (rule 0), line 4 is an instalment (rule 3), line 5 is kept (rule 1).
        addEmployee(1, QStringLiteral("Adams J"),
                    {{QStringLiteral("Hoev1"), 10.0},
                     {QStringLiteral("Tarief1"), 100.0},
                     {QStringLiteral("Bedrag3"), 25.0},
                     {QStringLiteral("Bal1"), 100.0},
                     {QStringLiteral("A_Vas4"), 3},
                     {QStringLiteral("Bedrag4"), 30.0},
                     {QStringLiteral("Bal2"), 10.0},
                     {QStringLiteral("A_Vas5"), 1},
                     {QStringLiteral("Bedrag5"), 40.0},
                     {QStringLiteral("Bal3"), 200.0},
                     {QStringLiteral("Opmerking"), QStringLiteral("bonus")}});
        addEmployee(2, QStringLiteral("Botha K"),
                    {{QStringLiteral("Betaal"), QStringLiteral("Betaal nie")},
                     {QStringLiteral("Hoev1"), 10.0},
                     {QStringLiteral("Tarief1"), 100.0},
                     {QStringLiteral("Bedrag3"), 50.0},
                     {QStringLiteral("Bal1"), 70.0}});
    }
    void TearDown() override
    {
        TFormbstaat::closePeriod = nullptr;
        TFormbstaat::remindBackup = nullptr;
        TFormbstaat::postPeriod = nullptr;
        data::shellState.PostConfirmed = false;
        PaySheetTest::TearDown();
    }
    // Every table of the posting's unit, as stored.
    QStringList tables() const
    {
        QStringList rows;
        for (const QString &name : payrun::postingTables()) {
            platform::db::Table t(payroll, name);
            t.open();
            for (t.first(); !t.eof(); t.next()) {
                QStringList values;
                for (int i = 0; i < t.fieldCount(); ++i)
                    values << t.field(i).asString();
                rows << name + QLatin1Char(' ') + values.join(QLatin1Char('|'));
            }
        }
        return rows;
    }
    int rowCount(const char *table) const
    {
        platform::db::Table t(payroll, QString::fromLatin1(table));
        t.open();
        return t.recordCount();
    }
    struct Outcome
    {
        bool open = false;
        QStringList before, after;
    };
    // "<== Update period", then "Gaan Voort" and Yes to the last warning.
    Outcome closeFromScreen()
    {
        ui.answer(platform::ui::Answer::Yes);
        ui.onForm(QStringLiteral("TWaarskuwingForm"),
                  [](QDialog &window) { platform::ui::click(window, QStringLiteral("BitBtn1")); });
        Outcome outcome;
        run([this, &outcome](TFormbstaat &screen) {
            outcome.before = tables();
            screen.BitBtn5->click();
            outcome.open = screen.isVisible();
            outcome.after = tables();
        });
        return outcome;
    }
    QString transcript() const { return ui.lines().join(QLatin1Char('\n')); }
};

} // namespace

TEST_F(PeriodCloseEndToEnd, GaanVoortPostsResetsAndClosesTheScreen)
{
    const Outcome outcome = closeFromScreen();
    EXPECT_FALSE(outcome.open);
    EXPECT_TRUE(data::shellState.PostConfirmed);
    const QStringList lines = ui.lines();
    EXPECT_EQ(lines.filter(LastWarning).size(), 1) << transcript().toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("error:")), QStringList{}) << transcript().toStdString();

    // Posted: the period marked, the next one current, transactions and the posted pay sheets.
    platform::db::Table periods(payroll, QStringLiteral("PERIODES.DB"));
    periods.open();
    ASSERT_EQ(periods.recordCount(), 2);
    periods.first();
    EXPECT_EQ(periods.fieldByName(QStringLiteral("Opdateer")).asString(), QStringLiteral("JA"));
    platform::db::Table firma(payroll, QStringLiteral("FIRMA.DB"));
    firma.open();
    firma.first();
    EXPECT_EQ(firma.fieldByName(QStringLiteral("Periode")).asInteger(), 2);
    // Both pay sheets are copied, including that of the employee who is not paid, but only the
    // paid one produces transactions.
    EXPECT_EQ(rowCount("BSTAAT1.DB"), 2);
    EXPECT_EQ(rowCount("TRSAKSIE.DB"), 4); // accounts 1, 13, 14 and 15 of the paid employee

    // Reset after the posting lowered the balances: the amount a line no longer deducts returns
    // to its balance.
    struct Line
    {
        int nommer;
        const char *amount, *balance;
        double amountAfter, balanceAfter;
    };
    const Line lines_[] = {
        {1, "Bedrag3", "Bal1", 0.0, 100.0}, // 75 after the posting, 25 no longer deducted
        {1, "Bedrag4", "Bal2", 10.0, 0.0},  // -20 after the posting: the instalment pays it off
        {1, "Bedrag5", "Bal3", 40.0, 160.0},
        {2, "Bedrag3", "Bal1", 0.0, 120.0}, // not paid, so not lowered by the posting
    };
    for (const Line &l : lines_) {
        SCOPED_TRACE(testing::Message() << l.nommer << ' ' << l.amount);
        EXPECT_DOUBLE_EQ(paySheetField(l.nommer, QString::fromLatin1(l.amount)).toDouble(), l.amountAfter);
        EXPECT_DOUBLE_EQ(paySheetField(l.nommer, QString::fromLatin1(l.balance)).toDouble(), l.balanceAfter);
    }
    EXPECT_EQ(paySheetField(1, QStringLiteral("Opmerking")).toString(), QString());
    EXPECT_EQ(paySheetField(2, QStringLiteral("Betaal")).toString(),
              QStringLiteral("Betaal")); // active again

    // The posted copy keeps what was paid.
    platform::db::Table posted(payroll, QStringLiteral("BSTAAT1.DB"));
    posted.open();
    posted.first();
    // The copy has to be made before the reset, which sets Bedrag3 to 0 and empties the remark on
    // the live sheet. The 25 also shows that the first row belongs to employee 1, since employee 2
    // had 50.
    EXPECT_EQ(posted.fieldByName(QStringLiteral("Periode")).asInteger(), 1);
    EXPECT_DOUBLE_EQ(posted.fieldByName(QStringLiteral("Bedrag3")).asFloat(), 25.0);
    EXPECT_EQ(posted.fieldByName(QStringLiteral("Opmerking")).asString(), QStringLiteral("bonus"));
}

TEST_F(PeriodCloseEndToEnd, ATableErrorInTheResetWritesNothingAndKeepsTheScreen)
{
    int resetPosts = 0;
    QLabel *status = nullptr;
    // In front of the balance rule, on the reset's second pay sheet.
    const platform::db::Dataset::Event balanceRule = dm->Table16.beforePost;
    dm->Table16.beforePost = [&, balanceRule](platform::db::Dataset &d) {
        // The order of the tests matters: status is null until the screen is up, and the counter
        // only moves once the label shows the reset text. Posts made by the posting itself are
        // therefore not counted, and the error falls on the second post of the reset, after the
        // first has gone through.
        if (status && status->text() == ResetStatus && ++resetPosts == 2)
            throw platform::db::DbError(QStringLiteral("disk full"), QStringLiteral("BSTAAT.DB"));
        balanceRule(d);
    };
    ui.answer(platform::ui::Answer::Yes);
    ui.onForm(QStringLiteral("TWaarskuwingForm"),
              [](QDialog &window) { platform::ui::click(window, QStringLiteral("BitBtn1")); });
    Outcome outcome;
    run([&](TFormbstaat &screen) {
        status = screen.Label97;
        outcome.before = tables();
        screen.BitBtn5->click();
        outcome.open = screen.isVisible();
        outcome.after = tables();
        EXPECT_FALSE(screen.ProgressBar1->isVisible());
    });
    EXPECT_EQ(resetPosts, 2); // the second pay sheet of the reset
    EXPECT_TRUE(outcome.open);
    EXPECT_FALSE(data::shellState.PostConfirmed);
    // By the time of the error the posting and one sheet of the reset had already been written, so
    // equal snapshots show that both belong to the same unit of work and are undone together.
    EXPECT_EQ(outcome.after, outcome.before);
    const QStringList lines = ui.lines();
    // The message must reach the user once, even though the error passes through the posting, the
    // warning window and the screen.
    EXPECT_EQ(lines.filter(QStringLiteral("disk full")).size(), 1) << transcript().toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("form TWaarskuwingForm")).size(), 1);
    EXPECT_EQ(lines.filter(LastWarning).size(), 1);
}

TEST_F(PeriodCloseEndToEnd, APaySheetWithoutAnEmployeeRecordIsRefusedBeforeTheLastWarning)
{
    // The last argument leaves out the employee record, so only the pay sheet of number 7 exists.
    addEmployee(7, QStringLiteral("Coetzee L"), {}, false);
    const Outcome outcome = closeFromScreen();
    EXPECT_TRUE(outcome.open);
    EXPECT_FALSE(data::shellState.PostConfirmed);
    EXPECT_EQ(outcome.after, outcome.before);
    // The full transcript is compared, so the missing last warning is itself part of the check:
    // the refusal comes after "Gaan Voort" but before the question. A window is listed where it
    // opened, which puts the screen first although it closes last.
    EXPECT_EQ(ui.lines(),
              (QStringList{QStringLiteral("form TFormbstaat -> rejected"),
                           QStringLiteral("form TWaarskuwingForm -> rejected"),
                           QStringLiteral(
                               "error: Geen werknemerrekord vir betaalstaat(e) 7 nie - niks is gepos nie")}))
        << transcript().toStdString();
}
