// The detail report per employee and account through the report criteria dialog's third item:
// the window's lists and grid, the totals of the account shown, the printed report and the
// lists of two windows at once.

#include "ReportsFixture.h"

#include "reports/forms/Detail.h"
#include "reports/forms/ReportPreview.h"

#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/db/Table.h"
#include "platform/report/Render.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/testing/LayoutCheck.h"

#include "support/PdfText.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

using platform::ui::NavButton;
using reports::testing::ReportsFixture;

namespace {

// Turns a UTF-8 literal into the QString that field names, cell values and captions are compared
// as.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// The pair checks the cut to 40 characters: employee 1 is stored under the 42-character name and
// expected everywhere under kCutName, which loses the final "us".
const char *const kLongName = "Van der Merwe-Bezuidenhout Johannes Petrus"; // 42 characters
const char *const kCutName = "Van der Merwe-Bezuidenhout Johannes Petr";    // its first 40

// One transaction row, in the shape the fixture writes to TRSAKSIE.DB. The date and the fields
// left out here are filled in by the constructor, the same way for each row.
struct Posted
{
    int period, employee, account;
    double debit, credit, quantity;
    const char *reference;
};

// The fixture's history: employee 1 on account 1 in periods 1, 2 and 5; employee 2 on account 3.
const Posted kHistory[] = {
    {1, 1, 1, 100.00, 0, 2, "POS1"},
    {2, 1, 1, 50.00, 0, 3, "POS2"},
    {5, 1, 1, 999.00, 0, 0, "POS5"},
    {2, 2, 3, 0, 40.00, 0, "POS2"},
};

class DetailReport : public ::testing::Test
{
protected:
    // Builds the payroll the tests start from. A test that needs another range calls f.setCompany
    // again before run, naming just the fields that differ.
    explicit DetailReport(bool english = false) : f({.english = english})
    {
        // Only periods 1 to 3 are given dates. Period 5 occurs in the history but is never added,
        // so a case can ask for transactions of a period that has no dates.
        f.addPeriod(1, {2023, 3, 1}, {2023, 3, 31});
        f.addPeriod(2, {2023, 4, 1}, {2023, 4, 30});
        f.addPeriod(3, {2023, 5, 1}, {2023, 5, 31});
        f.addEmployee(1, text(kLongName));
        f.addEmployee(2, text("Dlamini S"));
        // Employee 3 gets no transactions: he must still be listed in the window but must not
        // appear in the printed report.
        f.addEmployee(3, text("Nkosi T"), text("Onaktief"));
        {
            // The inner block ends the life of this table object before the transactions are
            // added.
            platform::db::Table accounts(f.open.folder(), text("REKENING.DB"));
            accounts.open();
            const std::pair<int, const char *> names[] = {
                {1, "Basiese Loon"}, {2, "Normale Oortyd"}, {3, "Sondag Oortyd"}};
            // findKey searches on the current index, so the index by number has to be chosen
            // before accounts are looked up by their number.
            accounts.setIndexName(text("numeries"));
            for (const auto &[no, name] : names) {
                // The three accounts must already be in the table: they are found and renamed
                // here, never inserted.
                EXPECT_TRUE(accounts.findKey({no}));
                accounts.edit();
                accounts.fieldByName(text("Beskrywing")).setAsString(text(name));
                accounts.post();
            }
        }
        // The month is 2 + the period, so period 1 is dated 2023/03/25, period 2 2023/04/25 and
        // period 5 2023/07/25. The tariff is 50.00 on each row and does not have to agree with the
        // amounts: 2 units stand beside a debit of 100.00, but 3 beside 50.00.
        for (const Posted &p : kHistory)
            f.addRow(text("TRSAKSIE.DB"), {{text("Periode"), p.period},
                                           {text("Klok"), p.employee},
                                           {text("Rekening"), p.account},
                                           {text("Datum"), QDate(2023, 2 + p.period, 25)},
                                           {text("Verwysing"), text(p.reference)},
                                           {text("Beskrywing"), text("Gepos")},
                                           {text("Hoev"), p.quantity},
                                           {text("Tarief"), 50.0},
                                           {text("Debiet"), p.debit},
                                           {text("Krediet"), p.credit},
                                           {text("Bygewerk"), text("Anna")}});
        // The default range takes in periods, employees and accounts 1 to 3, which leaves the
        // 999.00 of period 5 outside it.
        f.setCompany({{text("FirmaNaam"), text("Kameeldoring Boerdery")},
                      {text("BPeriode"), 1},
                      {text("EPeriode"), 3},
                      {text("BKlok"), 1},
                      {text("EKlok"), 3},
                      {text("BRek"), 1},
                      {text("ERek"), 3},
                      {text("BPerDatum"), QDate(2023, 3, 1)},
                      {text("EPerDatum"), QDate(2023, 5, 31)}});
        // The hook receives each document meant for the preview and keeps a copy, so a test can
        // examine it after the window has closed.
        reports::previewHook = [this](const platform::report::Document &doc, QWidget *) {
            documents.push_back(doc);
        };
    }
    // The hook is global and its lambda holds this fixture's address. It is cleared before the
    // members are destroyed, otherwise a later preview would write into a dead object.
    ~DetailReport() override { reports::previewHook = nullptr; }

    // Presses "Generate" of the detail report and runs `during` in its window.
    void run(const std::function<void(TFormdetail &)> &during)
    {
        // The checks in `during` run only if the window opens. Without this flag a window that
        // never appeared would let the test pass with nothing checked.
        bool reached = false;
        f.ui.onForm(text("TFormdetail"), [&](QDialog &form) {
            reached = true;
            // The cast relies on the handler being registered under the window's own class name.
            // `during` runs while the window is open, so it may capture the test's locals by
            // reference.
            during(static_cast<TFormdetail &>(form));
        });
        // The handler of the criteria dialog presses its button, which leads on to the detail
        // window. A failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(
            f.runReport(3, [](TFormkrit &form) { ASSERT_TRUE(platform::ui::click(form, text("BitBtn1"))); }));
        EXPECT_TRUE(reached);
    }

    // Reads number and name of each row in the window's employee list, in list order, so that a
    // comparison checks the order as well as the contents.
    static std::vector<std::pair<int, QString>> employees(TFormdetail &form)
    {
        std::vector<std::pair<int, QString>> out;
        // Columns are found by field name, and their order here fixes the order in each row read:
        // row[0] is the number, row[1] the name.
        const std::vector<int> fields{form.Employees.fieldByName(text("Nommer")).index(),
                                      form.Employees.fieldByName(text("Naam")).index()};
        for (const auto &row : platform::ui::readAllRows(form.Employees, fields))
            out.emplace_back(row[0].toInt(), row[1].toString());
        return out;
    }

    // Reloads the grid's model before counting, so that the count belongs to the account the
    // window has just moved to and not to an earlier reading.
    static int gridRows(TFormdetail &form)
    {
        form.DBGrid1->datasetModel()->reload();
        return form.DBGrid1->datasetModel()->rowCount();
    }

    // The order is quantity, debit, credit, net, the same as in Shown::totals. The texts are
    // returned with their leading spaces, which the comparisons include.
    static QStringList totals(TFormdetail &form)
    {
        return {form.Edit1->text(), form.Edit2->text(), form.Edit3->text(), form.Edit4->text()};
    }

    // Moves the window to an employee and account through its navigators, as the user does.
    static void show(TFormdetail &form, int employee, int account)
    {
        // Each pair of loops goes back while the number is too high, then forward while it is too
        // low. The bof and eof tests end the loop when the wanted number is not in the list, and
        // the assertions at the end then report it. From employee 1 and account 1, show(form, 2,
        // 3) takes one step in the employees and two in the accounts.
        while (form.Employees.fieldByName(text("Nommer")).asInteger() > employee && !form.Employees.bof())
            form.DBNavigator1->click(NavButton::Prior);
        while (form.Employees.fieldByName(text("Nommer")).asInteger() < employee && !form.Employees.eof())
            form.DBNavigator1->click(NavButton::Next);
        // The employee is settled first, so these loops start from wherever his change has left
        // the account list.
        while (form.Accounts.fieldByName(text("Rekening")).asInteger() > account && !form.Accounts.bof())
            form.DBNavigator2->click(NavButton::Prior);
        while (form.Accounts.fieldByName(text("Rekening")).asInteger() < account && !form.Accounts.eof())
            form.DBNavigator2->click(NavButton::Next);
        // A failure here returns from show only, so the caller's next checks still run, on the
        // wrong record.
        ASSERT_EQ(form.Employees.fieldByName(text("Nommer")).asInteger(), employee);
        ASSERT_EQ(form.Accounts.fieldByName(text("Rekening")).asInteger(), account);
    }

    ReportsFixture f;
    // One entry per preview, in the order they were asked for. Tests check the size before using
    // an entry.
    std::vector<platform::report::Document> documents;
};

// ---- the lists, the grids and the totals per range ----

struct Shown
{
    int employee, account;
    int rows;              // in the grid
    const char *totals[4]; // quantity, debit, credit, net
};

// One company range and what the window must show for it. The name becomes part of the test's
// name, so it must be unique and consist of letters and digits. The first entries of `employees`
// and `accounts` are also where the window must open.
struct RangeCase
{
    const char *name;
    int firstPeriod, lastPeriod, firstEmployee, lastEmployee, firstAccount, lastAccount;
    std::vector<int> employees; // listed
    std::vector<int> accounts;  // listed for each
    std::vector<Shown> shown;   // the others: no rows, 0.00 everywhere
};

// Totals are right-aligned in 12 characters: eight spaces and "0.00" here, five spaces and
// "-150.00" for a negative net.
const char *const kZero = "        0.00";

// Net is credit less debit. In the whole range, employee 1 on account 1 has 2 + 3 = 5.00 units and
// 100 + 50 = 150.00 debit, so 0 - 150 = -150.00; employee 2 on account 3 has 40 - 0 = 40.00. A
// start period of 5 with an end of 3 matches no transaction, yet the employees and accounts are
// still listed in full.
const RangeCase kRanges[] = {
    {"TheWholeRange",
     1,
     3,
     1,
     3,
     1,
     3,
     {1, 2, 3},
     {1, 2, 3},
     {{1, 1, 2, {"        5.00", "      150.00", "        0.00", "     -150.00"}},
      {2, 3, 1, {"        0.00", "        0.00", "       40.00", "       40.00"}}}},
    {"AStartPeriodAfterTheEnd", 5, 3, 1, 3, 1, 3, {1, 2, 3}, {1, 2, 3}, {}},
    {"APeriodBeyondTheOthers",
     5,
     5,
     1,
     3,
     1,
     3,
     {1, 2, 3},
     {1, 2, 3},
     {{1, 1, 1, {"        0.00", "      999.00", "        0.00", "     -999.00"}}}},
    {"OneEmployeeAndTwoAccounts",
     1,
     3,
     2,
     2,
     2,
     3,
     {2},
     {2, 3},
     {{2, 3, 1, {"        0.00", "        0.00", "       40.00", "       40.00"}}}},
};

// Adds the parameter to the fixture through WithParamInterface, because DetailReport is already a
// ::testing::Test.
class DetailReportRanges : public DetailReport, public ::testing::WithParamInterface<RangeCase>
{
};

// Visits each listed employee with each listed account through the navigators, so combinations
// without transactions are checked as strictly as those with them.
TEST_P(DetailReportRanges, ListsEveryEmployeeWithEveryAccountAndTotalsTheAccountShown)
{
    const RangeCase &c = GetParam();
    // Replaces the constructor's range before the criteria dialog opens; the company name and the
    // period dates set there stay as they were.
    f.setCompany({{text("BPeriode"), c.firstPeriod},
                  {text("EPeriode"), c.lastPeriod},
                  {text("BKlok"), c.firstEmployee},
                  {text("EKlok"), c.lastEmployee},
                  {text("BRek"), c.firstAccount},
                  {text("ERek"), c.lastAccount}});
    const std::map<int, QString> names{{1, text(kCutName)}, {2, text("Dlamini S")}, {3, text("Nkosi T")}};
    const std::map<int, QString> accountNames{
        {1, text("Basiese Loon")}, {2, text("Normale Oortyd")}, {3, text("Sondag Oortyd")}};
    run([&](TFormdetail &form) {
        // The window's range must also reach the shared pay sheet state, including a start that
        // lies after the end.
        EXPECT_EQ(data::paySheetState.FilterBeginPeriod, c.firstPeriod);
        EXPECT_EQ(data::paySheetState.FilterEndPeriod, c.lastPeriod);
        std::vector<std::pair<int, QString>> listed;
        for (int e : c.employees)
            listed.emplace_back(e, names.at(e));
        EXPECT_EQ(employees(form), listed);
        // The window starts on the first employee and his first account.
        EXPECT_EQ(form.DBText1->text(), names.at(c.employees.front()));
        EXPECT_EQ(form.DBText2->text(), accountNames.at(c.accounts.front()));

        int accountRows = 0;
        for (int e : c.employees) {
            for (int a : c.accounts) {
                show(form, e, a);
                ++accountRows;
                EXPECT_EQ(form.DBText1->text(), names.at(e));
                EXPECT_EQ(form.DBText2->text(), accountNames.at(a));
                // Stays null for a combination that the case does not name, which means an empty
                // grid and four zero totals.
                const Shown *expected = nullptr;
                for (const Shown &s : c.shown)
                    if (s.employee == e && s.account == a)
                        expected = &s;
                EXPECT_EQ(gridRows(form), expected ? expected->rows : 0) << e << "/" << a;
                // The totals are worked out on this press only, so it has to follow the move to
                // the account; before it the boxes still hold the figures of the previous one.
                ASSERT_TRUE(platform::ui::click(form, text("SpeedButton1")));
                const QStringList want =
                    expected ? QStringList{text(expected->totals[0]), text(expected->totals[1]),
                                           text(expected->totals[2]), text(expected->totals[3])}
                             : QStringList{text(kZero), text(kZero), text(kZero), text(kZero)};
                EXPECT_EQ(totals(form), want) << e << "/" << a;
            }
            // Counted after the accounts of this employee have been walked, so it shows that the
            // list holds no account besides those visited.
            EXPECT_EQ(form.Accounts.recordCount(), int(c.accounts.size()));
        }
        EXPECT_EQ(accountRows, int(c.employees.size() * c.accounts.size()));
    });
}

INSTANTIATE_TEST_SUITE_P(DetailReport, DetailReportRanges, ::testing::ValuesIn(kRanges),
                         [](const auto &param) { return std::string(param.param.name); });

// The boxes keep their figures while the user moves about. The 5.00 and 150.00 of employee 1 stay
// on display over an empty grid and then beside employee 2, and turn to zero only on the second
// press, since employee 2 has transactions on account 3 alone.
TEST_F(DetailReport, TheTotalsStayUntilPressedAgain)
{
    run([&](TFormdetail &form) {
        const QStringList account1{text("        5.00"), text("      150.00"), text("        0.00"),
                                   text("     -150.00")};
        ASSERT_TRUE(platform::ui::click(form, text("SpeedButton1")));
        EXPECT_EQ(totals(form), account1);
        form.DBNavigator2->click(NavButton::Next);
        EXPECT_EQ(form.DBText2->text(), text("Normale Oortyd"));
        EXPECT_EQ(gridRows(form), 0);
        EXPECT_EQ(totals(form), account1);
        form.DBNavigator1->click(NavButton::Next);
        EXPECT_EQ(totals(form), account1);
        ASSERT_TRUE(platform::ui::click(form, text("SpeedButton1")));
        EXPECT_EQ(totals(form), (QStringList{text(kZero), text(kZero), text(kZero), text(kZero)}));
    });
}

TEST_F(DetailReport, ThePeriodDatesAreTheCompanyRecords)
{
    run([&](TFormdetail &form) {
        // With the default range these are also the first day of period 1 and the last day of
        // period 3.
        EXPECT_EQ(form.BeginDateText->text(), text("2023/03/01"));
        EXPECT_EQ(form.EndDateText->text(), text("2023/05/31"));
        EXPECT_TRUE(form.DBGrid1->isReadOnly());
    });
}

// ---- the printed report ----

TEST_F(DetailReport, PrintsOnlyWhatHasTransactions)
{
    // The print button hands its document to the preview hook, so it is in `documents` by the time
    // run returns.
    run([&](TFormdetail &form) { ASSERT_TRUE(platform::ui::click(form, text("SpeedButton2"))); });
    ASSERT_EQ(documents.size(), 1u);
    const platform::report::Document &doc = documents[0];
    EXPECT_EQ(doc.page.orientation, QPageLayout::Landscape);
    EXPECT_TRUE(doc.page.size.isEquivalentTo(QPageSize(QPageSize::A4)));

    // The document is exported to a real PDF and its text read back, so the comparison covers what
    // reaches the paper and not just the document in memory.
    QTemporaryDir dir;
    const QString path = dir.filePath(text("detail.pdf"));
    QString error;
    ASSERT_TRUE(platform::report::exportPdf(doc, path, &error)) << error.toStdString();
    const QStringList pages = pdftext::pages(path);
    ASSERT_EQ(pages.size(), 1);
    QStringList lines;
    // Blank lines are dropped and runs of spaces reduced to one, so the expected lines depend on
    // the words and their order, not on column positions.
    for (const QString &line : pages[0].split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.simplified();

    // Compares whole lines, unlike the contains checks further down, which look for a piece of
    // text anywhere on the page.
    const auto has = [&](const QString &wanted) {
        for (const QString &line : lines)
            if (line == wanted)
                return true;
        return false;
    };
    const QString title = text("DETAILED REPORT OF EARNINGS AND DEDUCTIONS");
    const QString headings = text("Period Date Reference Amount Debit Credit Tariff Description Updated");
    // The quantity is printed under "Amount" and the tariff after debit and credit: POS1 gives
    // 2.00, 100.00, 0.00, 50.00. The total line carries quantity, debit and credit, without the
    // net that the window shows. Employee 1 appears with account 1 alone, as his accounts 2 and 3
    // are empty.
    const QStringList expected = {
        title,
        text("Kameeldoring Boerdery Page Nr : 1"),
        text("Date : From : 2023/03/01 To : 2023/05/31 LONE2024"),
        text("1 ") + text(kCutName),
        text("Account : 1 Basiese Loon"),
        headings,
        text("1 2023/03/25 POS1 2.00 100.00 0.00 50.00 Gepos Anna"),
        text("2 2023/04/25 POS2 3.00 50.00 0.00 50.00 Gepos Anna"),
        text("Total : 5.00 150.00 0.00"),
        text("2 Dlamini S"),
        text("Account : 3 Sondag Oortyd"),
        headings,
        text("2 2023/04/25 POS2 0.00 0.00 40.00 50.00 Gepos Anna"),
        text("Total : 0.00 0.00 40.00"),
    };
    // Fourteen expected lines and the closing "Printed : " line make fifteen. The assertion comes
    // first so that mid and back have lines to work on; the exact count is checked after the
    // contents, so a surplus line is reported together with the page.
    ASSERT_GE(lines.size(), expected.size() + 1) << pages[0].toStdString();
    EXPECT_EQ(lines.mid(0, expected.size()), expected) << pages[0].toStdString();
    EXPECT_TRUE(lines.back().startsWith(text("Printed : "))) << lines.back().toStdString();
    EXPECT_EQ(lines.size(), expected.size() + 1) << pages[0].toStdString();
    // Left out are the employee without transactions, the account without transactions and the
    // amount of period 5, which lies beyond the end period.
    EXPECT_FALSE(has(text("3 Nkosi T")));
    EXPECT_FALSE(pages[0].contains(text("Normale Oortyd")));
    EXPECT_FALSE(pages[0].contains(text("999.00")));
}

TEST_F(DetailReport, AStartPeriodAfterTheEndPrintsTheHeadingsAlone)
{
    // Only the two periods change. Nothing can lie from 5 up to 3, so no employee, account or
    // total line is expected.
    f.setCompany({{text("BPeriode"), 5}, {text("EPeriode"), 3}});
    run([&](TFormdetail &form) { ASSERT_TRUE(platform::ui::click(form, text("SpeedButton2"))); });
    ASSERT_EQ(documents.size(), 1u);
    ASSERT_EQ(documents[0].pageCount(), 1);
    // These lines come from the document itself and not from a PDF: company and page number are
    // separate entries here, where the PDF text joins them in one line. Spaces are not reduced
    // either, so the empty date leaves two of them before "To".
    const QStringList lines = documents[0].pages[0].textLines();
    ASSERT_EQ(lines.size(), 6) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[0], text("DETAILED REPORT OF EARNINGS AND DEDUCTIONS"));
    EXPECT_EQ(lines[1], text("Kameeldoring Boerdery"));
    EXPECT_EQ(lines[2], text("Page Nr : 1"));
    // Period 5 is no period of the payroll: its date is empty.
    EXPECT_EQ(lines[3], text("Date : From :  To : 2023/05/31"));
    EXPECT_EQ(lines[4], text("LONE2024"));
    EXPECT_TRUE(lines[5].startsWith(text("Printed : ")));
}

// The window is first moved away to employee 2 and account 3, so that finding employee 1 and
// account 1 afterwards proves that printing went back to the start.
TEST_F(DetailReport, ThePreviewClosedShowsTheFirstEmployeeAndAccountAgain)
{
    run([&](TFormdetail &form) {
        show(form, 2, 3);
        EXPECT_EQ(gridRows(form), 1);
        ASSERT_TRUE(platform::ui::click(form, text("SpeedButton2")));
        EXPECT_EQ(form.Employees.fieldByName(text("Nommer")).asInteger(), 1);
        EXPECT_EQ(form.Accounts.fieldByName(text("Rekening")).asInteger(), 1);
        EXPECT_EQ(form.DBText1->text(), text(kCutName));
        EXPECT_EQ(form.DBText2->text(), text("Basiese Loon"));
        // The grid must follow the lists back: the two rows are POS1 and POS2 of employee 1,
        // against the single row of employee 2 before printing.
        EXPECT_EQ(gridRows(form), 2);
        EXPECT_FALSE(form.CDS_StelselInfo.active());
    });
    EXPECT_EQ(documents.size(), 1u);
}

TEST_F(DetailReport, AReturnFromAnotherProgramBuildsAgainAndClosingClosesTheLists)
{
    // Only shows that the window was reached. It is compared with null after run and must not be
    // followed there, as the window need no longer exist.
    TFormdetail *shown = nullptr;
    run([&](TFormdetail &form) {
        shown = &form;
        show(form, 2, 3);
        // The signals are sent by hand to imitate leaving the program and returning. Leaving must
        // keep the position on employee 2; the return builds the lists again and so goes back to
        // employee 1 and account 1.
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        EXPECT_EQ(form.Employees.fieldByName(text("Nommer")).asInteger(), 2);
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        EXPECT_EQ(form.Employees.fieldByName(text("Nommer")).asInteger(), 1);
        EXPECT_EQ(form.Accounts.fieldByName(text("Rekening")).asInteger(), 1);
        // The datasets are checked while the window object still exists, so it is the closing that
        // must shut them and not the destructor.
        ASSERT_TRUE(platform::ui::click(form, text("BitBtn1")));
        EXPECT_FALSE(form.Employees.active());
        EXPECT_FALSE(form.Accounts.active());
        EXPECT_FALSE(form.Transactions.active());
    });
    EXPECT_NE(shown, nullptr);
    // The criteria dialog comes first in the log and as rejected: pressing its button ends it
    // before the detail window is finished.
    EXPECT_EQ(f.ui.lines(),
              (QStringList{text("form TFormkrit -> rejected"), text("form TFormdetail -> accepted")}));
}

// Registers its own handlers in place of run, because the accounts table has to disappear after
// the criteria dialog is open and before its button is pressed.
TEST_F(DetailReport, AFailedBuildShowsItsErrorOnceAndTheReturnDoesNotRepeatIt)
{
    bool reached = false;
    f.ui.onForm(text("TFormdetail"), [&](QDialog &form) {
        reached = true;
        // A return to the program normally builds the lists again. After a failed build it must
        // neither report the error a second time nor hide the window.
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        EXPECT_TRUE(form.isVisible());
    });
    ASSERT_TRUE(f.runReport(3, [&](TFormkrit &form) {
        // The accounts table gone from the payroll folder: the window's build fails.
        Formdata->Table1.close();
        // Table1 is closed before the removal because Windows can refuse to delete a file that is
        // still open.
        ASSERT_TRUE(QFile::remove(f.open.file(text("REKENING.DB"))));
        ASSERT_TRUE(platform::ui::click(form, text("BitBtn1")));
    }));
    EXPECT_TRUE(reached);
    const QStringList lines = f.ui.lines();
    // Two window results and one error make three lines; an error repeated on the return would be
    // a fourth.
    ASSERT_EQ(lines.size(), 3) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[0], text("form TFormkrit -> rejected"));
    EXPECT_EQ(lines[1], text("form TFormdetail -> rejected"));
    EXPECT_TRUE(lines[2].startsWith(text("error: "))) << lines[2].toStdString();
}

// ---- two windows at once ----

TEST_F(DetailReport, TwoWindowsKeepTheirOwnListsAndTheWorkTablesAreLeftAlone)
{
    // What an earlier version's build left in the work tables.
    f.addRow(text("REPDET1.DB"), {{text("Nommer"), 7}, {text("Naam"), text("Ou lys")}});
    f.addRow(text("REPDET2.DB"),
             {{text("Nommer"), 7}, {text("Rekening"), 1}, {text("Beskrywing"), text("Ou rekening")}});
    // Copies every field of every row in both work tables as text, each row marked with its
    // table's name. The tables are opened anew on each call, so two results can be compared to
    // find any row added, removed or altered in between.
    const auto workTables = [&] {
        QStringList rows;
        for (const char *name : {"REPDET1.DB", "REPDET2.DB"}) {
            platform::db::Table t(f.open.folder(), text(name));
            t.open();
            for (t.first(); !t.eof(); t.next()) {
                QStringList values;
                for (int i = 0; i < t.fieldCount(); ++i)
                    values << t.field(i).asString();
                rows << text(name) + QLatin1Char(':') + values.join(QLatin1Char(','));
            }
        }
        return rows;
    };
    // Taken after the old rows are in place, so the later comparisons show that they are neither
    // cleared nor overwritten.
    const QStringList before = workTables();
    f.setCompany({{text("BKlok"), 1}, {text("EKlok"), 1}});
    run([&](TFormdetail &first) {
        EXPECT_EQ(employees(first), (std::vector<std::pair<int, QString>>{{1, text(kCutName)}}));
        // The company's range is changed while the first window is open. The second window must be
        // built from 2 to 3, and the first must keep the list it made from 1 to 1.
        platform::db::Table &company = Formdata->Tablemagt;
        company.edit();
        company.fieldByName(text("BKlok")).setAsInteger(2);
        company.fieldByName(text("EKlok")).setAsInteger(3);
        company.post();
        {
            // A child of the first window but held on the stack: the block destroys it before its
            // parent, which therefore never tries to delete it.
            TFormdetail second(&first);
            // Shown without a modal loop, so the test keeps control with both windows open; the
            // events of the showing are then processed before the lists are read.
            second.show();
            QApplication::processEvents();
            EXPECT_EQ(employees(second),
                      (std::vector<std::pair<int, QString>>{{2, text("Dlamini S")}, {3, text("Nkosi T")}}));
            EXPECT_EQ(employees(first), (std::vector<std::pair<int, QString>>{{1, text(kCutName)}}));
            EXPECT_EQ(gridRows(first), 2);
            EXPECT_EQ(first.DBText1->text(), text(kCutName));
            EXPECT_EQ(workTables(), before);
            second.reject();
        }
        // Read once more after the second window is gone, to show that its closing did not take
        // the first window's list with it.
        EXPECT_EQ(employees(first), (std::vector<std::pair<int, QString>>{{1, text(kCutName)}}));
    });
    EXPECT_EQ(workTables(), before);
}

// ---- captions ----

struct CaptionCase
{
    // The texts of one language, with `columns` in the grid's order from left to right. The
    // comparisons are exact, so the space before a colon and the "&" of a shortcut count.
    bool english;
    const char *window, *name, *period, *from, *to, *account, *quantity, *debit, *credit, *net, *done;
    std::vector<const char *> columns;
};

const CaptionCase kCaptions[] = {
    {false,
     "Detail verslae per werknemer per rekening oor 'n gegewe periode",
     "NAAM :",
     "PERIODE :",
     "Vanaf",
     "Tot",
     "REKENING :",
     "Hoeveelheid",
     "Debiet Totaal",
     "Krediet Totaal",
     "Netto",
     "&Voltooi",
     {"Periode", "Datum", "Verwysing", "Beskrywing", "Hoev", "Tarief", "Debiet", "Krediet", "Bygewerk"}},
    {true,
     "Detailed report per employee and per account for the span of specified periods",
     "NAME:",
     "PERIOD:",
     "From",
     "to",
     "ACCOUNT:",
     "Quantity",
     "Debit total",
     "Credit total",
     "Balance",
     "Done",
     {"Period", "Date", "Reference", "Description", "Qty", "Tariff", "Debit", "Credit", "Added by"}},
};

// Does not build on DetailReport: the language is chosen when ReportsFixture is constructed, so
// each case makes its own and adds no periods, employees or transactions to it.
class DetailReportCaptions : public ::testing::TestWithParam<CaptionCase>
{
};

TEST_P(DetailReportCaptions, AreThoseOfTheLanguage)
{
    const CaptionCase &c = GetParam();
    ReportsFixture f({.english = c.english});
    bool reached = false;
    f.ui.onForm(text("TFormdetail"), [&](QDialog &dialog) {
        reached = true;
        auto &form = static_cast<TFormdetail &>(dialog);
        EXPECT_EQ(form.windowTitle(), text(c.window));
        EXPECT_EQ(form.Label1->text(), text(c.name));
        EXPECT_EQ(form.Label2->text(), text(c.period));
        EXPECT_EQ(form.Label3->text(), text(c.from));
        EXPECT_EQ(form.Label4->text(), text(c.to));
        EXPECT_EQ(form.Label5->text(), text(c.account));
        EXPECT_EQ(form.Label6->text(), text(c.quantity));
        EXPECT_EQ(form.Label7->text(), text(c.debit));
        EXPECT_EQ(form.Label8->text(), text(c.credit));
        EXPECT_EQ(form.Label9->text(), text(c.net));
        EXPECT_EQ(form.BitBtn1->text(), text(c.done));
        QStringList columns;
        // The headings are taken from the model as the user sees them and change with the
        // language; the field names behind them, checked next, are the same in both.
        auto *model = form.DBGrid1->datasetModel();
        for (int i = 0; i < model->columnCount(); ++i)
            columns << model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        QStringList wanted;
        for (const char *column : c.columns)
            wanted << text(column);
        EXPECT_EQ(columns, wanted);
        QStringList fields;
        for (const auto &column : model->columns())
            fields << column.field;
        EXPECT_EQ(fields, (QStringList{text("Periode"), text("Datum"), text("Verwysing"), text("Beskrywing"),
                                       text("Hoev"), text("Tarief"), text("Debiet"), text("Krediet"),
                                       text("Bygewerk")}));
        // These hints are expected in Afrikaans in both cases, so they are written out here and
        // not kept in CaptionCase.
        EXPECT_EQ(form.DBNavigator1->button(NavButton::Prior)->toolTip(), text("Vorige persoon"));
        EXPECT_EQ(form.DBNavigator1->button(NavButton::Next)->toolTip(), text("Volgende persoon"));
        EXPECT_EQ(form.DBNavigator2->button(NavButton::Prior)->toolTip(), text("Vorige rekening"));
        EXPECT_EQ(form.DBNavigator2->button(NavButton::Next)->toolTip(), text("Volgende rekening"));
        // The two speed buttons carry a picture alone, so an empty text has to go with an icon
        // that is present.
        EXPECT_TRUE(form.SpeedButton1->text().isEmpty());
        EXPECT_TRUE(form.SpeedButton2->text().isEmpty());
        EXPECT_FALSE(form.SpeedButton1->icon().isNull());
        EXPECT_FALSE(form.SpeedButton2->icon().isNull());
        // The layout check must return no lines in either language, as longer captions could
        // otherwise upset the arrangement of the window.
        EXPECT_EQ(platform::ui::checkLayout(form).lines(), QStringList{});
    });
    ASSERT_TRUE(
        f.runReport(3, [](TFormkrit &form) { ASSERT_TRUE(platform::ui::click(form, text("BitBtn1"))); }));
    EXPECT_TRUE(reached);
}

INSTANTIATE_TEST_SUITE_P(DetailReport, DetailReportCaptions, ::testing::ValuesIn(kCaptions),
                         [](const auto &param) {
                             // Names the test after its language, since the case has no name of
                             // its own; this works for one case per language, as test names may
                             // not repeat.
                             return std::string(param.param.english ? "English" : "Afrikaans");
                         });

} // namespace
