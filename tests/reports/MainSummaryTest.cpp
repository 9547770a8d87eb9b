// The main summary and the summary per employee of the report criteria dialog: the account totals
// in REKENING, what the period summary window is handed, the window itself, the access level and
// another workstation holding REKENING.

#include "ReportsFixture.h"

#include "payrun/forms/Opsom.h"

#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>

using reports::testing::Handed;
using reports::testing::ReportsFixture;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// One transaction. The account number may be one that REKENING lacks, in which case the amounts
// must appear in no total.
struct Row
{
    int period, employee, account;
    double debit, credit;
};

// The fixture's transactions: account 1 of an employee in the range and of a terminated one
// outside it, a period beyond the range, an account that REKENING does not hold.
const std::vector<Row> kHistory = {
    {1, 1, 1, 1000.00, 0}, {2, 5, 1, 234.50, 0},   {4, 1, 1, 99.00, 0},
    {2, 1, 11, 0, 150.25}, {3, 1, 21, 12.3456, 0}, {1, 1, 30, 500.00, 0},
};

class MainSummary : public ::testing::Test
{
protected:
    MainSummary()
    {
        // Period p covers one whole calendar month of 2023, starting at month 2 + p: period 1 is 1
        // to 31 March and period 5 is 1 to 31 July. The date checks below rely on this.
        for (int p = 1; p <= 5; ++p)
            f.addPeriod(p, QDate(2023, 2 + p, 1), QDate(2023, 2 + p, 1).addMonths(1).addDays(-1));
        f.addEmployee(1, text("Adams J"));
        f.addEmployee(5, text("Dube S"), text("Onaktief"));
        f.addRow(text("REKENING.DB"), {{text("No"), 21}, {text("Beskrywing"), text("Werkgewer SDL")}});
        // The employee range is 1 to 1 and the period range 1 to 3. Employee 5 thus lies outside
        // the range, yet the main summary must count that employee's amounts.
        f.setCompany({{text("BKlok"), 1}, {text("EKlok"), 1}, {text("BPeriode"), 1}, {text("EPeriode"), 3}});
        // Totals of an earlier summary, which the run overwrites.
        platform::db::Table accounts(f.open.folder(), text("REKENING.DB"));
        accounts.open();
        for (accounts.first(); !accounts.eof(); accounts.next()) {
            accounts.edit();
            // The 7 and 8 mark an untouched account: a test that expects every(7, 8) is saying
            // that the run wrote nothing, or that what it wrote was undone.
            accounts.fieldByName(text("Debiet")).setAsFloat(7);
            accounts.fieldByName(text("Krediet")).setAsFloat(8);
            accounts.post();
        }
    }

    void history(const std::vector<Row> &rows)
    {
        for (const Row &r : rows)
            f.addTransaction(r.period, r.employee, r.account, r.debit, r.credit);
    }

    // Presses "Generate" of the main summary, and runs `after` in the dialog.
    void generate(const std::function<void(TFormkrit &)> &after = {})
    {
        // The assertions inside the lambda leave just the lambda, so a failed click skips `after`
        // but still lets the dialog close.
        ASSERT_TRUE(f.runReport(1, [&](TFormkrit &form) {
            ASSERT_TRUE(platform::ui::click(form, text("BitBtn1")));
            if (after)
                after(form);
        }));
    }

    // Builds the expected table for accounts 1 to 21, the last of which the constructor adds.
    // Comparing whole maps also catches an account that is missing or extra.
    static std::map<int, std::pair<double, double>> every(double debit, double credit)
    {
        std::map<int, std::pair<double, double>> all;
        for (int no = 1; no <= 21; ++no)
            all[no] = {debit, credit};
        return all;
    }

    ReportsFixture f;
};

// `accounts` lists just the accounts with amounts, and the two boxes hold the grand totals as
// text, padded on the left to twelve characters.
struct TotalsCase
{
    const char *name;
    std::vector<Row> rows;
    int first, last;
    std::map<int, std::pair<double, double>> accounts; // the others 0 / 0
    const char *debitBox, *creditBox;
};

class MainSummaryTotals : public MainSummary, public ::testing::WithParamInterface<TotalsCase>
{
};

TEST_P(MainSummaryTotals, StoresEveryAccountsSumsAndHandsTheGrandTotals)
{
    const TotalsCase &c = GetParam();
    history(c.rows);
    // Replaces the period range set by the constructor, while the employee range stays at 1 to 1.
    f.setCompany({{text("BPeriode"), c.first}, {text("EPeriode"), c.last}});
    generate();
    // Starting from zero means that accounts without transactions must have been reset from 7 and
    // 8 to 0, not left as they were.
    std::map<int, std::pair<double, double>> expected = every(0, 0);
    for (const auto &[no, amounts] : c.accounts)
        expected[no] = amounts;
    EXPECT_EQ(f.accountTotals(), expected);
    ASSERT_EQ(f.handed.size(), 1u);
    const Handed &h = f.handed[0];
    EXPECT_EQ(h.callerCode, 0);
    EXPECT_TRUE(h.summary.printMainShown);
    EXPECT_FALSE(h.summary.printEmployeeShown);
    EXPECT_EQ(h.summary.debitTotal, std::optional<QString>(text(c.debitBox)));
    EXPECT_EQ(h.summary.creditTotal, std::optional<QString>(text(c.creditBox)));
    EXPECT_EQ(h.summary.beginDate, QDate(2023, 2 + c.first, 1));
    // The end date is the day before the month after the last period: for period 3 that is 1 June
    // less one day, 31 May. With a range of 5 to 3 the window is still handed its dates, 1 July
    // and 31 May.
    EXPECT_EQ(h.summary.endDate, QDate(2023, 3 + c.last, 1).addDays(-1));
    EXPECT_EQ(f.ui.lines(), QStringList{text("form TFormkrit -> rejected")});
}

// In the first case account 1 gets 1000.00 + 234.50 = 1234.50, as the 99.00 falls in period 4.
// Adding 12.3456 gives 1246.8456, shown as 1246.85. The 500.00 on account 30 is in neither the
// stored sums nor the grand total.
const TotalsCase kTotals[] = {
    {"EveryEmployeeOfThePeriodRange",
     kHistory,
     1,
     3,
     {{1, {1234.50, 0}}, {11, {0, 150.25}}, {21, {12.3456, 0}}},
     "     1246.85",
     "      150.25"},
    {"OnlyDebits",
     {{1, 1, 1, 1000.00, 0}, {2, 5, 1, 234.50, 0}},
     1,
     3,
     {{1, {1234.50, 0}}},
     "     1234.50",
     "        0.00"},
    {"AStartAfterTheEndMatchesNothing", kHistory, 5, 3, {}, "        0.00", "        0.00"},
    // 0.03125 is a tie between two ten-thousandths: each amount goes to the even one, 0.0312, before
    // it is added, where a sum of the floating amounts would give 0.0625.
    {"EachAmountTakenToTenThousandthsBeforeItIsAdded",
     {{1, 1, 13, 0.03125, 0.03125}, {2, 1, 13, 0.03125, 0.03125}},
     1,
     3,
     {{13, {0.0624, 0.0624}}},
     "        0.06",
     "        0.06"},
};

// GoogleTest builds the test names from these strings, so a case name must be unique and made of
// letters, digits or underscores, without spaces.
INSTANTIATE_TEST_SUITE_P(MainSummary, MainSummaryTotals, ::testing::ValuesIn(kTotals),
                         [](const auto &param) { return std::string(param.param.name); });

TEST_F(MainSummary, AnErrorWhileWritingLeavesEveryAccountAsItWasAndShowsNoWindow)
{
    history(kHistory);
    // The post of account 11 fails part of the way through the table, so accounts posted before it
    // have to be put back as well.
    Formdata->Table1.beforePost = [](platform::db::Dataset &d) {
        if (d.fieldByName(text("No")).asInteger() == 11)
            throw platform::db::DbError(text("Disk full"), text("REKENING.DB"));
    };
    generate([](TFormkrit &form) {
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(form.CDS_Dates.active());
    });
    // Removed once the run is over, so that later posts through the shared table do not throw.
    Formdata->Table1.beforePost = nullptr;
    // The stored totals change together or not at all: account 1, which had new sums to receive,
    // must still hold 7 and 8.
    EXPECT_EQ(f.accountTotals(), every(7, 8));
    EXPECT_TRUE(f.handed.empty());
    const QStringList lines = f.ui.lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], text("form TFormkrit -> rejected"));
    EXPECT_TRUE(lines[1].startsWith(text("error: ")) && lines[1].contains(text("Disk full")))
        << lines[1].toStdString();
}

TEST_F(MainSummary, AnotherWorkstationHoldingTheAccountsStopsTheRunUntilItLetsGo)
{
    history(kHistory);
    // The wait applies to the whole program, so the old value is kept and restored at the end. It
    // is lowered so that the first click gives up while the other process still holds the table.
    const int savedWait = platform::db::Database::lockWait();
    platform::db::Database::setLockWait(200);
    QProcess holder;
    holder.start(QDir(testsupport::binDir()).filePath(text("platform_db_worker")),
                 {text("hold"), f.open.folder(), text("REKENING.DB"), text("1500")});
    // The worker reports "ready" on its output. Waiting for that keeps the first click from
    // running before the table is held.
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("ready"));
    ASSERT_TRUE(f.runReport(1, [&](TFormkrit &form) {
        // The refused run must leave the dialog open, hand nothing over and keep the old totals,
        // so that the user can simply press the button again.
        ASSERT_TRUE(platform::ui::click(form, text("BitBtn1")));
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(form.CDS_Dates.active());
        EXPECT_TRUE(f.handed.empty());
        EXPECT_EQ(f.accountTotals(), every(7, 8));
        // This workstation's reads end when its event loop runs, as an idle screen's do.
        QDeadlineTimer deadline(10000);
        // Alternates between running this program's events and waiting briefly for the worker. The
        // deadline keeps a worker that does not end from hanging the test; the assertion after the
        // loop then stops before the second click.
        while (holder.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            holder.waitForFinished(20);
        }
        ASSERT_EQ(holder.state(), QProcess::NotRunning);
        EXPECT_EQ(holder.exitCode(), 0) << holder.readAllStandardError().toStdString();
        // The second click, in the same dialog, must succeed now that the table is free.
        ASSERT_TRUE(platform::ui::click(form, text("BitBtn1")));
    }));
    platform::db::Database::setLockWait(savedWait);
    const QStringList lines = f.ui.lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith(text("error: "))) << lines[1].toStdString();
    // Two clicks but one hand-over, so it comes from the second run.
    ASSERT_EQ(f.handed.size(), 1u);
    EXPECT_EQ(f.handed[0].summary.debitTotal, std::optional<QString>(text("     1246.85")));
    EXPECT_EQ(f.accountTotals()[1], (std::pair<double, double>{1234.50, 0}));
}

TEST_F(MainSummary, AtLevelTwoNoReportItemShowsAnythingAndItsTablesAreClosed)
{
    data::shellState.AccessLevel = 2;
    bool shown = false;
    for (int choice = 1; choice <= 6; ++choice) {
        // runReport still succeeds for the six choices, but its callback must not run, which
        // `shown` checks afterwards. The datasets are checked after each choice so that a failure
        // names the item that left a table open.
        ASSERT_TRUE(f.runReport(choice, [&](TFormkrit &) { shown = true; })) << choice;
        for (platform::db::Dataset *d : Formdata->datasets())
            EXPECT_FALSE(d->active()) << choice << " " << d->objectName().toStdString();
    }
    EXPECT_FALSE(shown);
    // An empty list means that neither a dialog nor a message appeared.
    EXPECT_EQ(f.ui.lines(), QStringList{});
    EXPECT_EQ(f.accountTotals(), every(7, 8));
}

TEST_F(MainSummary, PerEmployeeTheWindowComputesItself)
{
    history(kHistory);
    ASSERT_TRUE(f.runReport(2, [](TFormkrit &form) { platform::ui::click(form, text("BitBtn1")); }));
    ASSERT_EQ(f.handed.size(), 1u);
    const Handed &h = f.handed[0];
    EXPECT_EQ(h.callerCode, 1);
    EXPECT_FALSE(h.summary.printMainShown);
    EXPECT_TRUE(h.summary.printEmployeeShown);
    // No totals are handed over here, which differs from handing over zeros, and the accounts keep
    // their 7 and 8: this summary does not store sums in REKENING.
    EXPECT_FALSE(h.summary.debitTotal.has_value());
    EXPECT_FALSE(h.summary.creditTotal.has_value());
    EXPECT_EQ(h.summary.beginDate, QDate(2023, 3, 1));
    EXPECT_EQ(h.summary.endDate, QDate(2023, 5, 31));
    EXPECT_EQ(f.accountTotals(), every(7, 8));
}

// The real period summary window, as the dialog sets it up for each use.
TEST_F(MainSummary, ThePeriodSummaryWindowShowsWhatItIsHanded)
{
    history(kHistory);
    f.addEmployee(3, text("Cele B"));
    f.addEmployee(9, text("Ndlovu P"));
    // With the range 2 to 9, employee 3 is the first one in it, although that employee has no
    // transactions. Employee 1 now lies outside, yet the main totals must not change.
    f.setCompany({{text("BKlok"), 2}, {text("EKlok"), 9}});
    f.useRealPeriodSummary();
    struct Case
    {
        int choice;
        int callerCode;
        bool printMain, printEmployee;
        const char *debit, *credit; // the totals shown
        const char *employee;       // the employee shown first, "" for none
    };
    const Case cases[] = {{1, 0, true, false, "     1246.85", "      150.25", ""},
                          {2, 1, false, true, nullptr, nullptr, "3"}};
    for (const Case &c : cases) {
        bool shown = false;
        // Registered anew for each case before the report runs, because the handler refers to this
        // round's `shown` and `c`.
        f.ui.onForm(text("TFormOpsom"), [&](QDialog &dialog) {
            auto &window = static_cast<TFormOpsom &>(dialog);
            shown = true;
            EXPECT_EQ(data::shellState.CallerCode, c.callerCode);
            EXPECT_TRUE(window.SpeedButton1->isHidden());
            EXPECT_EQ(window.PrintMainButton->isVisible(), c.printMain);
            EXPECT_EQ(window.PrintEmployeeButton->isVisible(), c.printEmployee);
            EXPECT_EQ(window.BeginDate, QDate(2023, 3, 1));
            EXPECT_EQ(window.EndDate, QDate(2023, 5, 31));
            // The per-employee case has no expected totals, so its two boxes are not compared.
            if (c.debit) {
                EXPECT_EQ(window.DebitTotal->text(), text(c.debit));
                EXPECT_EQ(window.CreditTotal->text(), text(c.credit));
            }
            // A hidden label counts as an empty text, so the main summary, which shows no
            // employee, can be checked with the same line.
            EXPECT_EQ(window.NumberLabel->isVisible() ? window.NumberLabel->text() : QString(),
                      text(c.employee));
        });
        ASSERT_TRUE(
            f.runReport(c.choice, [](TFormkrit &form) { platform::ui::click(form, text("BitBtn1")); }));
        EXPECT_TRUE(shown) << c.choice;
    }
    EXPECT_TRUE(f.handed.empty());
}

} // namespace
