// The summary per account through the report criteria dialog's fourth item: the amounts and
// references stored in the employee master, the window with its total and heading, the printed
// report, "Use other", the refusal without an account, and another workstation holding AANSTEL.

#include "ReportsFixture.h"

#include "reports/forms/OpsomRek.h"
#include "reports/forms/ReportPreview.h"

#include "data/logic/Unitdata.h"

#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/LayoutCheck.h"

#include "support/TestSupport.h"

#include <QCheckBox>
#include <QToolButton>
#include <QPushButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>

using reports::testing::pdfLines;
using reports::testing::ReportsFixture;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// One history transaction; the fields are in the argument order of addTransaction, so a case's
// list can be fed to it directly.
struct Posted
{
    int period, employee, account;
    double debit, credit;
};

// What a run left in an employee: Bedrag and Verwysing.
struct Stored
{
    double bedrag;
    std::string verwysing;
    // Compares the double exactly, so an expected amount has to be what the summary's own
    // arithmetic yields. The cases use sums that come out exactly, such as 40 + 40 = 80 or 1000 -
    // 10 = 990, or a single amount such as 0.01.
    bool operator==(const Stored &) const = default;
};

// googletest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of Stored. Without it a failed map comparison would show the raw bytes of the
// struct.
void PrintTo(const Stored &s, std::ostream *os)
{
    *os << s.bedrag << " '" << s.verwysing << "'";
}

class SummaryPerAccount : public ::testing::Test
{
protected:
    // Gives every employee an old amount of 7 and the reference "OUD" before a run. An employee
    // the run skips can then be told from one it set to 0 and an empty reference.
    SummaryPerAccount()
    {
        f.addPeriod(1, {2023, 3, 1}, {2023, 3, 31});
        f.addPeriod(2, {2023, 4, 1}, {2023, 4, 30});
        f.addPeriod(3, {2023, 5, 1}, {2023, 5, 31});
        const char *const names[] = {"Adams J", "Botha P", "Cele B", "Dube S"};
        for (int n = 1; n <= 4; ++n) {
            f.addEmployee(n, text(names[n - 1]));
            // A reference of an earlier summary, and the employee's own for the union.
            setEmployee(
                n, {{text("Verwysing"), text("OUD")}, {text("Bedrag"), 7.0}, {text("ID nommer"), n * 111}});
        }
        // Only employee 1 gets a reference for account 13. A summary of that account has to copy
        // "UNION-77" into Verwysing for this employee and empty the field for the other three.
        setEmployee(1, {{text("Verw13"), text("UNION-77")}});
        platform::db::Table accounts(f.open.folder(), text("REKENING.DB"));
        accounts.setIndexName(text("numeries"));
        accounts.open();
        // Names the two accounts that the cases use as start account, because the window's heading
        // and the report's title are expected to show these descriptions.
        for (const auto &[no, name] : {std::pair{1, "Basiese Loon"}, std::pair{13, "Vakbond"}}) {
            // EXPECT rather than ASSERT, since googletest's fatal assertions return from the
            // function and do not compile in a constructor.
            EXPECT_TRUE(accounts.findKey({no}));
            accounts.edit();
            accounts.fieldByName(text("Beskrywing")).setAsString(text(name));
            accounts.post();
        }
        // A selection that yields a full summary: periods 1 to 3, employees 1 to 4, account 13.
        // The tests without parameters run with it as it stands, so a refusal or an error there
        // comes from what the test itself arranges.
        f.setCompany({{text("FirmaNaam"), text("Kameeldoring Boerdery")},
                      {text("BPeriode"), 1},
                      {text("EPeriode"), 3},
                      {text("BKlok"), 1},
                      {text("EKlok"), 4},
                      {text("BRek"), 13},
                      {text("ERek"), 13}});
        // Keeps a copy of each document sent to the preview, so that the printed report can be
        // read after the window has gone.
        reports::previewHook = [this](const platform::report::Document &doc, QWidget *) {
            documents.push_back(doc);
        };
    }
    // The hook is a global that captured this fixture, so it has to be reset before the fixture's
    // members are destroyed.
    ~SummaryPerAccount() override { reports::previewHook = nullptr; }

    // Writes through a table object of its own and not through the application's Table12. The
    // index set here makes findKey look the employee up by number; a failed ASSERT leaves just
    // this helper, and the test goes on.
    void setEmployee(int number, const QList<std::pair<QString, QVariant>> &values)
    {
        platform::db::Table t(f.open.folder(), text("AANSTEL.DB"));
        t.setIndexName(text("Snumeries"));
        t.open();
        ASSERT_TRUE(t.findKey({number}));
        t.edit();
        for (const auto &[field, value] : values)
            t.fieldByName(field).setValue(value);
        t.post();
    }

    // Reads the employee master back from the folder, again apart from Table12, so it shows what
    // was really stored. The map is keyed by employee number, which makes the order of the rows
    // irrelevant to a comparison.
    std::map<int, Stored> stored()
    {
        platform::db::Table t(f.open.folder(), text("AANSTEL.DB"));
        t.open();
        std::map<int, Stored> out;
        for (t.first(); !t.eof(); t.next())
            out[t.fieldByName(text("Nommer")).asInteger()] = {
                t.fieldByName(text("Bedrag")).asFloat(),
                t.fieldByName(text("Verwysing")).asString().toStdString()};
        return out;
    }

    // "Generate" with "Use other" ticked and the item chosen (-1: none), the window handled by
    // `during`; false when no window was shown.
    bool generate(bool useOther, int item, const std::function<void(TFormOpsomRek &)> &during = {})
    {
        bool shown = false;
        // Registered before the report is started, so that the handler is in place when the
        // summary window opens during the run.
        f.ui.onForm(text("TFormOpsomRek"), [&](QDialog &dialog) {
            shown = true;
            if (during)
                during(static_cast<TFormOpsomRek &>(dialog));
        });
        EXPECT_TRUE(f.runReport(4, [&](TFormkrit &form) {
            form.CheckBox1->setChecked(useOther);
            form.ComboBox1->setCurrentIndex(item);
            // The two checks after this click run for refused and failed summaries as well as for
            // good ones. The progress bar must be hidden and the filter on the shared employee
            // table gone, whatever the outcome.
            ASSERT_TRUE(platform::ui::click(form, text("BitBtn1")));
            EXPECT_TRUE(form.ProgressBar1->isHidden());
            EXPECT_FALSE(Formdata->Table12.filtered());
        }));
        return shown;
    }

    // The employee numbers in the shared Table12 while the window is open, which is how a case
    // sees the restriction to the chosen range: with employees 1 to 2 the list is 1, 2 although
    // four are stored. The grid must show the same number of rows.
    static QList<int> listed(TFormOpsomRek &window)
    {
        QList<int> numbers;
        for (const auto &row : platform::ui::readAllRows(
                 Formdata->Table12, {Formdata->Table12.fieldByName(text("Nommer")).index()}))
            numbers << row[0].toInt();
        EXPECT_EQ(window.DBGrid1->datasetModel()->rowCount(), numbers.size());
        return numbers;
    }

    ReportsFixture f;
    std::vector<platform::report::Document> documents;
};

// One selection with what it must store, show and print. An employee left out of the range still
// belongs in `stored`, with the old values 7 and "OUD", because the whole map is compared.
struct SummaryCase
{
    const char *name;
    std::vector<Posted> history;
    // Stored as BRek. With `useOther` set it no longer decides the amounts, yet the window's
    // AccountText is still expected to show it.
    int startAccount;
    int firstPeriod, lastPeriod, firstEmployee, lastEmployee;
    bool useOther;
    int item;
    std::map<int, Stored> stored; // every employee afterwards
    QList<int> listed;            // in the window
    // The total is right-aligned in 13 characters. The rekopskrif is the heading cut to 20
    // characters: "22 -  Employer Med Contribution" becomes "22 -  Employer Med C", while the 18
    // characters of "24 - Tax Incentive" remain whole.
    const char *total, *heading, *rekopskrif;
    std::vector<const char *> printed; // the report's rows and total line
};

// Account 13: employee 1 two debits, employee 2 a credit, employee 3 nothing, employee 4 a cent.
const std::vector<Posted> kUnion = {
    {1, 1, 13, 40.00, 0}, {2, 1, 13, 40.00, 0},  {2, 2, 13, 0, 25.00},
    {3, 4, 13, 0.01, 0},  {4, 1, 13, 500.00, 0}, {2, 3, 12, 60.00, 0},
};

// For account 13 the amount is debit less credit. With kUnion over periods 1 to 3, employee 1 gets
// 40 + 40 = 80 (the 500 lies in period 4), employee 2 gets 0 - 25 = -25, employee 3 gets 0 because
// the 60 is on account 12, and employee 4 gets 0.01, together 55.01. In the second case 0.009 is
// stored and the window rounds 55.009 to 55.01, but the report leaves that row out of its lines
// and of its total, 55.00.
const SummaryCase kCases[] = {
    {"ADeductionAccount",
     kUnion,
     13,
     1,
     3,
     1,
     4,
     false,
     -1,
     {{1, {80, "UNION-77"}}, {2, {-25, ""}}, {3, {0, ""}}, {4, {0.01, ""}}},
     {1, 2, 3, 4},
     "        55.01",
     "Vakbond",
     "Vakbond",
     {"1 Adams J 111 UNION-77 80.00", "2 Botha P 222 -25.00", "4 Dube S 444 0.01", "Total : 55.01"}},
    {"AnAmountOfAtMostATenthOfACentIsNotPrinted",
     {{1, 1, 13, 40.00, 0}, {2, 1, 13, 40.00, 0}, {2, 2, 13, 0, 25.00}, {3, 4, 13, 0.009, 0}},
     13,
     1,
     3,
     1,
     4,
     false,
     -1,
     {{1, {80, "UNION-77"}}, {2, {-25, ""}}, {3, {0, ""}}, {4, {0.009, ""}}},
     {1, 2, 3, 4},
     "        55.01",
     "Vakbond",
     "Vakbond",
     {"1 Adams J 111 UNION-77 80.00", "2 Botha P 222 -25.00", "Total : 55.00"}},
    // The employer account chosen rules the sign and the reference, not the start account 1.
    {"UseOtherWithTheEmployersMedicalContribution",
     {{1, 1, 22, 300.00, 0}, {1, 1, 1, 1000.00, 0}},
     1,
     1,
     3,
     1,
     2,
     true,
     1,
     {{1, {300, ""}}, {2, {0, ""}}, {3, {7, "OUD"}}, {4, {7, "OUD"}}},
     {1, 2},
     "       300.00",
     "22 -  Employer Med Contribution",
     "22 -  Employer Med C",
     {"1 Adams J 111 300.00", "Total : 300.00"}},
    {"UseOtherWithTheTaxIncentive",
     {{1, 2, 24, 0, 12.50}},
     13,
     1,
     3,
     1,
     4,
     true,
     3,
     {{1, {0, ""}}, {2, {-12.5, ""}}, {3, {0, ""}}, {4, {0, ""}}},
     {1, 2, 3, 4},
     "       -12.50",
     "24 - Tax Incentive",
     "24 - Tax Incentive",
     {"2 Botha P 222 -12.50", "Total : -12.50"}},
    {"AnEarningsAccountIsCreditLessDebit",
     {{1, 1, 1, 10.00, 1000.00}},
     1,
     1,
     3,
     1,
     1,
     false,
     -1,
     {{1, {990, ""}}, {2, {7, "OUD"}}, {3, {7, "OUD"}}, {4, {7, "OUD"}}},
     {1},
     "       990.00",
     "Basiese Loon",
     "Basiese Loon",
     {"1 Adams J 111 990.00", "Total : 990.00"}},
    {"AStartPeriodAfterTheEnd",
     kUnion,
     13,
     5,
     3,
     1,
     4,
     false,
     -1,
     {{1, {0, "UNION-77"}}, {2, {0, ""}}, {3, {0, ""}}, {4, {0, ""}}},
     {1, 2, 3, 4},
     "         0.00",
     "Vakbond",
     "Vakbond",
     {"Total : 0.00"}},
    {"NoEmployeeInTheRange",
     kUnion,
     13,
     1,
     3,
     8,
     9,
     false,
     -1,
     {{1, {7, "OUD"}}, {2, {7, "OUD"}}, {3, {7, "OUD"}}, {4, {7, "OUD"}}},
     {},
     "         0.00",
     "Vakbond",
     "Vakbond",
     {"Total : 0.00"}},
};

// Adds the parameter through WithParamInterface, because the fixture already derives from
// ::testing::Test and TestWithParam would bring in a second copy of that base.
class SummaryPerAccountCases : public SummaryPerAccount, public ::testing::WithParamInterface<SummaryCase>
{
};

TEST_P(SummaryPerAccountCases, StoresTheAmountsShowsTheWindowAndPrintsTheRowsAboveATenthOfACent)
{
    const SummaryCase &c = GetParam();
    for (const Posted &p : c.history)
        f.addTransaction(p.period, p.employee, p.account, p.debit, p.credit);
    // Replaces the constructor's selection in the company record before the dialog is opened,
    // which takes its range and start account from there.
    f.setCompany({{text("BRek"), c.startAccount},
                  {text("BPeriode"), c.firstPeriod},
                  {text("EPeriode"), c.lastPeriod},
                  {text("BKlok"), c.firstEmployee},
                  {text("EKlok"), c.lastEmployee}});
    // The checks on the window have to run inside this handler, while it is open. Printing comes
    // after them, and the stored amounts and the document are examined once the run has ended.
    ASSERT_TRUE(generate(c.useOther, c.item, [&](TFormOpsomRek &window) {
        EXPECT_EQ(listed(window), c.listed);
        EXPECT_EQ(window.Edit1->text(), text(c.total));
        EXPECT_EQ(window.Label6->text(), text(c.heading));
        EXPECT_EQ(window.AccountText->text(), QString::number(c.startAccount));
        EXPECT_EQ(window.Rekopskrif, text(c.rekopskrif));
        EXPECT_EQ(Formkrit->ClientDataSet1.fieldByName(text("Rekopskrif")).asString(), text(c.rekopskrif));
        ASSERT_TRUE(platform::ui::click(window, text("SpeedButton1")));
        // The data set with the report's system information has to be closed again once printing
        // is over.
        EXPECT_FALSE(window.CDS_StelselInfo.active());
    }));
    EXPECT_EQ(stored(), c.stored);
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0].page.orientation, QPageLayout::Portrait);
    const QStringList lines = pdfLines(documents[0]);
    // Four heading lines and the page line are the least a report has. Stopping here keeps the
    // indexed reads below within the list.
    ASSERT_GE(lines.size(), 5) << lines.join(QLatin1Char('|')).toStdString();
    // The heading is simplified because the extracted lines hold single spaces, whereas "22 -
    // Employer Med C" has two after the dash. What follows the heading on that line is left open.
    EXPECT_TRUE(
        lines[0].startsWith(text("SUMMARY PER ACCOUNT ") + text(c.rekopskrif).simplified() + text(" ")))
        << lines[0].toStdString();
    // A period without a record is printed as its bare number, as with start period 5, which the
    // fixture does not add. The end period is 3 in every case, so its text below is fixed.
    const QString from = c.firstPeriod == 1 ? text("1 2023/03/01") : QString::number(c.firstPeriod);
    EXPECT_EQ(lines[1], text("Periods : From : ") + from + text(" To : 3 2023/05/31"));
    EXPECT_EQ(lines[2], text("Kameeldoring Boerdery LONE2024"));
    EXPECT_EQ(lines[3], text("Nommer Name ID Number Reference Amount"));
    QStringList printed;
    for (const char *line : c.printed)
        printed << text(line);
    // Takes off the four heading lines and the page line at the end. The first case has 9 lines,
    // so mid(4, 4) leaves three employees and the total.
    EXPECT_EQ(lines.mid(4, lines.size() - 5), printed) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines.back(), text("Page : 1"));
}

// The case name becomes part of the test name, so it must be unique and may hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(SummaryPerAccount, SummaryPerAccountCases, ::testing::ValuesIn(kCases),
                         [](const auto &param) { return std::string(param.param.name); });

TEST_F(SummaryPerAccount, UseOtherWithoutAnAccountIsRefusedBeforeAnythingChanges)
{
    for (const Posted &p : kUnion)
        f.addTransaction(p.period, p.employee, p.account, p.debit, p.credit);
    // Taken before the run, so that the old 7 and "OUD" are what must still be there afterwards.
    const std::map<int, Stored> before = stored();
    EXPECT_FALSE(generate(true, -1));
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(documents.empty());
    EXPECT_EQ(f.ui.lines(), (QStringList{text("form TFormkrit -> rejected"),
                                         text("error: Choose one of the accounts 21 to 24 in the list.")}));
}

TEST_F(SummaryPerAccount, AnotherWorkstationHoldingTheEmployeesLeavesEveryAmountAsItWas)
{
    for (const Posted &p : kUnion)
        f.addTransaction(p.period, p.employee, p.account, p.debit, p.credit);
    const std::map<int, Stored> before = stored();
    const int savedWait = platform::db::Database::lockWait();
    // The wait of 200 is shorter than the 1500 passed to the holder, so the summary gives up while
    // the table is still held and does not simply wait its turn.
    platform::db::Database::setLockWait(200);
    QProcess holder;
    holder.start(QDir(testsupport::binDir()).filePath(text("platform_db_worker")),
                 {text("hold"), f.open.folder(), text("AANSTEL.DB"), text("1500")});
    // The helper reports "ready" once it has the table. Starting the summary earlier could let it
    // finish before there is anything to collide with.
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("ready"));
    EXPECT_FALSE(generate(false, -1));
    QDeadlineTimer deadline(10000);
    // Lets the helper finish, for at most ten seconds, before the employees are read back. Events
    // are processed meanwhile so that the application keeps running.
    while (holder.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        holder.waitForFinished(20);
    }
    platform::db::Database::setLockWait(savedWait);
    ASSERT_EQ(holder.state(), QProcess::NotRunning);
    EXPECT_EQ(stored(), before);
    const QStringList lines = f.ui.lines();
    // The criteria form's own line and one error. The wording of the error is not pinned, only
    // that a message of that kind is shown.
    ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lines[1].startsWith(text("error: "))) << lines[1].toStdString();
}

TEST_F(SummaryPerAccount, AnErrorAtALaterEmployeeLeavesTheEarlierOnesAsTheyWere)
{
    for (const Posted &p : kUnion)
        f.addTransaction(p.period, p.employee, p.account, p.debit, p.credit);
    const std::map<int, Stored> before = stored();
    platform::db::Table &staff = Formdata->Table12;
    const auto saved = staff.beforePost;
    // Makes the write of employee 3 fail. The handler already installed runs first, so the table
    // otherwise behaves as in the application. Because all four employees are compared afterwards,
    // an amount written before the failure has to be undone as well.
    staff.beforePost = [saved](platform::db::Dataset &d) {
        if (saved)
            saved(d);
        if (d.fieldByName(text("Nommer")).asInteger() == 3)
            throw platform::db::DbError(text("Disk full"), text("AANSTEL.DB"));
    };
    EXPECT_FALSE(generate(false, -1));
    // Formdata's table is shared, so the handler is put back before anything else uses it.
    staff.beforePost = saved;
    EXPECT_EQ(stored(), before);
    const QStringList lines = f.ui.lines();
    ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lines[1].contains(text("Disk full"))) << lines[1].toStdString();
}

// Does not build on SummaryPerAccount, because the language has to be passed when ReportsFixture
// is constructed. The parameter is true for English.
class SummaryPerAccountWindow : public ::testing::TestWithParam<bool>
{
};

TEST_P(SummaryPerAccountWindow, IsAfrikaansInBothLanguagesAndItsLayoutHolds)
{
    ReportsFixture f({.english = GetParam()});
    bool reached = false;
    f.ui.onForm(text("TFormOpsomRek"), [&](QDialog &dialog) {
        reached = true;
        auto &window = static_cast<TFormOpsomRek &>(dialog);
        EXPECT_EQ(window.windowTitle(), text("Opsomming per rekening"));
        EXPECT_EQ(window.Label1->text(), text("Periode vanaf :"));
        EXPECT_EQ(window.Label2->text(), text("tot"));
        EXPECT_EQ(window.Label3->text(), text("Vanaf werknemer :"));
        EXPECT_EQ(window.Label4->text(), text("tot"));
        EXPECT_EQ(window.Label5->text(), text("Totaal :"));
        EXPECT_EQ(window.BitBtn1->text(), text("&Uitgang"));
        EXPECT_TRUE(window.SpeedButton1->text().isEmpty());
        EXPECT_FALSE(window.SpeedButton1->icon().isNull());
        EXPECT_TRUE(window.Edit1->isReadOnly());
        EXPECT_TRUE(window.DBGrid1->isReadOnly());
        // The grid's titles are expected to equal its field names, so one list serves for both
        // checks.
        QStringList fields, titles;
        auto *model = window.DBGrid1->datasetModel();
        for (const auto &column : model->columns())
            fields << column.field;
        for (int i = 0; i < model->columnCount(); ++i)
            titles << model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        const QStringList wanted{text("Nommer"), text("Van & voorletters"), text("ID nommer"),
                                 text("Verwysing"), text("Bedrag")};
        EXPECT_EQ(fields, wanted);
        EXPECT_EQ(titles, wanted);
        EXPECT_EQ(platform::ui::checkLayout(window).lines(), QStringList{});
        ASSERT_TRUE(platform::ui::click(window, text("BitBtn1")));
    });
    ASSERT_TRUE(f.runReport(4, [](TFormkrit &form) { platform::ui::click(form, text("BitBtn1")); }));
    // The caption checks live in the handler; without this line the test would pass if the window
    // never opened.
    EXPECT_TRUE(reached);
    EXPECT_EQ(f.ui.lines(),
              (QStringList{text("form TFormkrit -> rejected"), text("form TFormOpsomRek -> accepted")}));
}

INSTANTIATE_TEST_SUITE_P(SummaryPerAccount, SummaryPerAccountWindow, ::testing::Bool(),
                         [](const auto &param) {
                             // Replaces googletest's default suffix, a bare index, with the
                             // language.
                             return std::string(param.param ? "English" : "Afrikaans");
                         });

} // namespace
