// The notes and coins of the cash payees, per row and in total.

#include "paysheet/forms/Kleingeld.h"
#include "paysheet/logic/CoinAnalysis.h"

#include "data/logic/PaySheetState.h"
#include "support/PayrollFixture.h"

#include "platform/db/Table.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVariant>

using platform::db::Table;

namespace {

// Counts the calls of letThrough, so a test can see that the analysis gives way during a run
// without having an event loop of its own.
struct CountingMessages : paysheet::PendingMessages
{
    void letThrough() override { ++count; }
    int count = 0;
};

// Each test writes payees to BSTAAT.DB, starts the analysis and then reads back what it stored:
// rows() for the lines per payee and company() for the totals in rand. The company record from
// SetUp decides who is selected: work groups A to M and numbers 1 to 100.
class CoinAnalysis : public DataModuleTest
{
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        setCompany({{QStringLiteral("Afronding"), QStringLiteral("01c")},
                    {QStringLiteral("Afronding1"), QStringLiteral("Na Bo")},
                    {QStringLiteral("Kleingeld_grootste"), QStringLiteral("R200")},
                    {QStringLiteral("BKlok"), 1},
                    {QStringLiteral("EKlok"), 100},
                    {QStringLiteral("BWspan"), QStringLiteral("A")},
                    {QStringLiteral("EWspan"), QStringLiteral("M")}});
    }
    // The defaults describe a payee who is selected: cash, group B and marked for payment. The net
    // pay is one unit at a rate of net, so payee(5, 0.60) is paid exactly 0.60. A test changes one
    // property to drop a payee; the number must also lie within 1 to 100.
    void payee(int nommer, double net, const QString &method = QStringLiteral("Kontantuitbetaling"),
               const QString &group = QStringLiteral("B"), const QString &betaal = QStringLiteral("Betaal"))
    {
        addRow(QStringLiteral("BSTAAT.DB"), {{QStringLiteral("Nommer"), nommer},
                                             {QStringLiteral("Werkspan"), group},
                                             {QStringLiteral("Betaal"), betaal},
                                             {QStringLiteral("Betaalmetode"), method},
                                             {QStringLiteral("Hoev1"), 1.0},
                                             {QStringLiteral("Tarief1"), net}});
    }
    paysheet::CoinTotals run()
    {
        // Loaded here, after the test has added its payees and set its company fields. The window
        // test does not come through run() and has to load the flags itself.
        data::loadPayLineFlags(payroll);
        return paysheet::runCoinAnalysis(*dm, messages);
    }
    // The KLEING.DB rows, one a line: amount, then the fourteen columns ("-" for an empty one).
    std::string rows() const
    {
        // A table of its own reads what was stored, whatever state the data module's tables are
        // in.
        Table t(payroll, QStringLiteral("KLEING.DB"));
        t.open();
        QStringList out;
        for (t.first(); !t.eof(); t.next()) {
            QStringList r{t.fieldByName(QStringLiteral("Bedrag")).asString()};
            for (const paysheet::Denomination &d : paysheet::denominations()) {
                const platform::db::Field &f = t.fieldByName(QString::fromLatin1(d.column));
                // The null check comes first because an empty note column and a count of 0 are
                // different results, and asInteger alone would not tell them apart.
                r << (f.isNull() ? QStringLiteral("-") : QString::number(f.asInteger()));
            }
            out << r.join(QLatin1Char(' '));
        }
        return out.join(QLatin1Char('\n')).toStdString();
    }
    double company(const char *field) const
    {
        Table t(payroll, QStringLiteral("FIRMA.DB"));
        t.open();
        return t.fieldByName(QString::fromLatin1(field)).asFloat();
    }

    CountingMessages messages;
};

} // namespace

// 1234.56 from R200 down: 6 x 200 leaves 34.56, then 20 and 10 leave 4.56, then 2 x R2, 50c, 5c
// and 1c. With R10 as the largest, the tens take all of 1230. A largest note that is empty or not
// a denomination, such as R25, gives five empty notes and nine zero coins.
TEST_F(CoinAnalysis, BreaksAnAmountDownFromTheLargestNote)
{
    struct Case
    {
        const char *largest;
        double amount;
        const char *counts; // R200 ... 1c, "-" empty
    };
    const Case cases[] = {
        {"R200", 1234.56, "6 0 0 1 1 0 2 0 1 0 0 1 0 1"}, {"R10", 1234.56, "0 0 0 0 123 0 2 0 1 0 0 1 0 1"},
        {"R50", 1234.56, "0 0 24 1 1 0 2 0 1 0 0 1 0 1"}, {"R200", 0.60, "0 0 0 0 0 0 0 0 1 0 1 0 0 0"},
        {"R200", 0.45, "0 0 0 0 0 0 0 0 0 2 0 1 0 0"}, // 0.2 twice, then 0.05: whole cents
        {"R200", 0.30, "0 0 0 0 0 0 0 0 0 1 1 0 0 0"},    {"R200", 0.09, "0 0 0 0 0 0 0 0 0 0 0 1 2 0"},
        {"", 1234.56, "- - - - - 0 0 0 0 0 0 0 0 0"},     {"R25", 1234.56, "- - - - - 0 0 0 0 0 0 0 0 0"},
    };
    for (const Case &c : cases) {
        const paysheet::Breakdown b = paysheet::breakDown(c.amount, QString::fromLatin1(c.largest));
        QStringList got;
        for (const std::optional<int> &n : b)
            got << (n ? QString::number(*n) : QStringLiteral("-"));
        EXPECT_EQ(got.join(QLatin1Char(' ')), QString::fromLatin1(c.counts)) << c.largest << " " << c.amount;
    }
}

// Payees 2, 3, 4 and 101 each miss one condition, so 1 and 5 remain: 1234.56 + 0.60 = 1235.16. The
// totals hold counts, the company record holds rand: six R200 notes are stored as 1200.
TEST_F(CoinAnalysis, OneRowPerSelectedCashPayeeAndTheTotalsInRand)
{
    payee(1, 1234.56);
    payee(2, 999, QStringLiteral("Bankoorplasing"));
    payee(3, 999, QStringLiteral("Kontantuitbetaling"), QStringLiteral("B"), QStringLiteral("Betaal nie"));
    payee(4, 999, QStringLiteral("Kontantuitbetaling"), QStringLiteral("N")); // group above M
    payee(101, 999);                                                          // number above 100
    payee(5, 0.60);
    const paysheet::CoinTotals totals = run();
    EXPECT_EQ(rows(), "1234.56 6 0 0 1 1 0 2 0 1 0 0 1 0 1\n"
                      "0.6 0 0 0 0 0 0 0 0 1 0 1 0 0 0");
    EXPECT_DOUBLE_EQ(totals.total, 1235.16);
    EXPECT_EQ(totals.counts[0], 6);
    // Index 8 is the 50c column; each of the two payees gets one, hence 1.00 rand in the company
    // record.
    EXPECT_EQ(totals.counts[8], 2);
    EXPECT_DOUBLE_EQ(company("R200"), 1200.00);
    EXPECT_DOUBLE_EQ(company("R20"), 20);
    EXPECT_DOUBLE_EQ(company("R2"), 4);
    EXPECT_DOUBLE_EQ(company("50c"), 1.00);
    EXPECT_DOUBLE_EQ(company("10c"), 0.10);
    EXPECT_DOUBLE_EQ(company("1c"), 0.01);
    EXPECT_DOUBLE_EQ(company("Kleingeldtotaal"), 1235.16);
    EXPECT_GE(messages.count, 1 + 6 + 2);
    // The text is padded on the left to five characters.
    EXPECT_EQ(paysheet::countText(6), QStringLiteral("    6"));
}

// With the same payee in both runs, a table that was not emptied would show the row twice.
TEST_F(CoinAnalysis, EachRunEmptiesTheTableFirst)
{
    payee(1, 10);
    run();
    run();
    EXPECT_EQ(rows(), "10 0 0 0 0 1 0 0 0 0 0 0 0 0 0");
}

// An empty upper bound is still a bound here: group A sorts after it and drops out. The
// contribution rows treat an empty bound as no limit.
TEST_F(CoinAnalysis, AnEmptyUpperGroupBoundSelectsOnlyPayeesWithoutAGroup)
{
    setCompany({{QStringLiteral("BWspan"), QString()}, {QStringLiteral("EWspan"), QString()}});
    payee(1, 10, QStringLiteral("Kontantuitbetaling"), QString());
    payee(2, 20, QStringLiteral("Kontantuitbetaling"), QStringLiteral("A"));
    run();
    EXPECT_EQ(rows(), "10 0 0 0 0 1 0 0 0 0 0 0 0 0 0");
}

// The payee still gets a row and still counts in the total, though nothing is broken down. The
// row's notes are empty while the company's R200 field is 0.
TEST_F(CoinAnalysis, NoLargestNoteLeavesTheNotesEmptyAndTheCoinsAtZero)
{
    setCompany({{QStringLiteral("Kleingeld_grootste"), QString()}});
    payee(1, 1234.56);
    const paysheet::CoinTotals totals = run();
    EXPECT_EQ(rows(), "1234.56 - - - - - 0 0 0 0 0 0 0 0 0");
    EXPECT_DOUBLE_EQ(company("R200"), 0);
    EXPECT_DOUBLE_EQ(company("Kleingeldtotaal"), 1234.56);
    EXPECT_EQ(totals.counts[5], 0);
}

TEST_F(CoinAnalysis, TheWindowRunsOnCreationAndShowsTheCountsRightAligned)
{
    payee(1, 1234.56);
    payee(2, 400);
    data::loadPayLineFlags(payroll);
    // Set before the window is created, because the window runs the analysis in its constructor.
    Formdata = dm.get();
    {
        TKleingeldform window;
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Kleingeld"));
        EXPECT_EQ(window.Captions[0]->text(), QStringLiteral("R200"));
        EXPECT_EQ(window.Captions[13]->text(), QStringLiteral("1c"));
        // Six R200 notes for 1234.56 and two for 400.
        EXPECT_EQ(window.Counts[0]->text(), QStringLiteral("    8"));
        EXPECT_EQ(window.Counts[1]->text(), QStringLiteral("    0"));
        EXPECT_EQ(window.Counts[13]->text(), QStringLiteral("    1"));
        // isVisibleTo asks whether the button would show with its window, so the check works
        // although the window itself is not shown.
        EXPECT_FALSE(window.SpeedButton1->isVisibleTo(&window));
        EXPECT_FALSE(window.OKButton->isVisibleTo(&window));
        EXPECT_EQ(window.SpeedButton1->toolTip(), QStringLiteral("Bereken kleingeld ontleding"));
        EXPECT_TRUE(dm->Table2.active());
    }
    // The end of the block destroyed the window, which closes the table. Formdata is cleared after
    // that, so that it does not outlive the data module.
    EXPECT_FALSE(dm->Table2.active());
    Formdata = nullptr;
}
