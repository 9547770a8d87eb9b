/*
 * Checks the UIF declaration figures worked out from payroll history, for each employee and for
 * the company, and the screens built on them: month choice, name list reports, bulk setters and
 * the old UI-19 columns. A test stores a payroll in the tables, opens the dialog, calls a button
 * handler directly and reads the tables or controls back. The clock is a static function of the
 * dialog, replaced for the length of each test, so rules that depend on today give fixed results.
 * Answers and form handlers must be registered before the handler that needs them is called.
 */
#include "UifPayrollFixture.h"

#include "returns/logic/OldUi19.h"
#include "returns/logic/UifDeclarationData.h"

#include "platform/db/Table.h"
#include "platform/report/Render.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using platform::ui::Answer;

// The month list ends at this date's month and the thirty-day rule counts from it, so changing it
// changes expected values in several tests.
const QDateTime kNow(QDate(2025, 12, 27), QTime(10, 0));

// Common base of the suites in this file: a fixed clock and short helpers for pay lines,
// employment records and employees.
class UifFixture : public UifPayroll
{
protected:
    void SetUp() override
    {
        UifPayroll::SetUp();
        // Set after the base's own set-up. A test that needs another moment replaces it again
        // afterwards.
        TTabbedJoernaalDlg::now = [] { return kNow; };
    }
    void TearDown() override
    {
        // The function is static and outlives the test, so the real clock is put back for whatever
        // runs next.
        TTabbedJoernaalDlg::now = [] { return QDateTime::currentDateTime(); };
        UifPayroll::TearDown();
    }

    void setLine(int line, double percent, double ceiling = 0) const { payLine(line, percent, ceiling); }
    // Leaving out the end passes an invalid date, which makes an open employment record.
    void spell(int number, const QDate &start, const QDate &end = {}) const { addSpell(number, start, end); }

    // The active text is what the run turns into a service status: "Aktief" becomes "01 = Aktief",
    // while an empty one leaves the status empty. Extra fields, such as figures from an earlier
    // run, come in through the last argument.
    void employee(int number, const QString &surname, const QString &registration, const QString &active,
                  const Values &more = {}) const
    {
        Values values{{QStringLiteral("Nommer"), number},
                      {QStringLiteral("Van & voorletters"), surname},
                      {QStringLiteral("Handelsnaam"), surname},
                      {QStringLiteral("WVF"), registration},
                      {QStringLiteral("Aktief"), active}};
        values << more;
        addRow(QStringLiteral("AANSTEL.DB"), values);
    }

    // The example payroll: lines 1 (1 %), 2 (0 %), 3 (0.01 %), ceiling 17712, period 12.
    void examplePayroll() const
    {
        setLine(1, 1);
        setLine(2, 0);
        setLine(3, 0.01);
        for (int line = 4; line <= 10; ++line)
            setLine(line, 0);
        setLine(12, 0, 17712);
        // The run sums the periods from BPeriode to EPeriode, here period 12 alone.
        setFirst(QStringLiteral("FIRMA.DB"),
                 {{QStringLiteral("BPeriode"), 12}, {QStringLiteral("EPeriode"), 12}});
        employee(1, QStringLiteral("Aardt"), QStringLiteral("Geregistreer"), QStringLiteral("Aktief"));
        employee(
            2, QStringLiteral("Botha"), QStringLiteral("Geregistreer"), QString(),
            {{QStringLiteral("UIFRedekode"), QStringLiteral("06 = Geen inkomste betaal vir die tydperk")}});
        // The figures already stored show whether a run passes this employee over or works it out
        // anew.
        employee(3, QStringLiteral("Cronje"), QStringLiteral("Ongeregistreer"), QStringLiteral("Aktief"),
                 {{QStringLiteral("BBB"), 11.11},
                  {QStringLiteral("BUIF"), 22.22},
                  {QStringLiteral("UIF2"), 33.33}});
        // A
        history(1, 12, 1, 0, 20000);
        history(1, 12, 2, 0, 500);
        history(1, 12, 3, 0, 100);
        history(1, 12, 12, 177.12, 0);
        history(1, 11, 1, 0, 99999); // outside the period range
        // B: a reversal on line 1, a contribution refunded
        history(2, 12, 1, 0, 3000);
        history(2, 12, 1, 500, 0);
        history(2, 12, 12, 30, 0);
        history(2, 12, 12, 0, 40);
        // C: not registered
        history(3, 12, 1, 0, 4000);
        history(3, 12, 12, 40, 0);
    }
};

// Holds the tests of the calculation, the month choice and the reports; it needs nothing beyond
// the base.
class UifDeclarationData : public UifFixture
{
};

// With one month, unregistered employees are skipped and BUIF is the earnings subject to UIF, held
// at the ceiling.
TEST_F(UifDeclarationData, OneMonthSumsTheRegisteredEmployeesAndTheCompanyTotals)
{
    examplePayroll();
    const auto dialog = showDialog(6);
    dialog->BitBtn3Click();

    struct Expected
    {
        int number;
        double bbb, buif, uif2;
        QString reason, status;
    };
    // Employee 1 has 20000 + 500 + 100 = 20600 gross, capped at 17712 for BUIF, and 2 x 177.12 =
    // 354.24 for UIF2. Employee 2 has a net refund, which gives -20 and leaves the stored reason
    // as it was.
    const Expected cases[] = {
        {1, 20600.00, 17712.00, 354.24, QStringLiteral("00 = Bydraer"), QStringLiteral("01 = Aktief")},
        {2, 2500.00, 2500.00, -20.00, QStringLiteral("06 = Geen inkomste betaal vir die tydperk"), QString()},
        {3, 11.11, 22.22, 33.33, QString(), QString()}, // not registered: the earlier figures stay
    };
    for (const Expected &e : cases) {
        SCOPED_TRACE(e.number);
        EXPECT_DOUBLE_EQ(money(e.number, QStringLiteral("BBB")), e.bbb);
        EXPECT_DOUBLE_EQ(money(e.number, QStringLiteral("BUIF")), e.buif);
        EXPECT_DOUBLE_EQ(money(e.number, QStringLiteral("UIF2")), e.uif2);
        EXPECT_EQ(employeeField(e.number, QStringLiteral("UIFRedekode")).toString(), e.reason);
        EXPECT_EQ(employeeField(e.number, QStringLiteral("Diensstatus")).toString(), e.status);
    }
    // 20600 + 2500; the 11.11 still stored for the unregistered employee is not added in.
    EXPECT_DOUBLE_EQ(companyField(QStringLiteral("TBBB")).toDouble(), 23100.00);
    EXPECT_DOUBLE_EQ(companyField(QStringLiteral("TBUIF")).toDouble(), 20212.00);
    EXPECT_DOUBLE_EQ(companyField(QStringLiteral("TUIF2")).toDouble(), 334.24);
    EXPECT_EQ(dialog->Edit2->text(), QStringLiteral("17712"));
    EXPECT_EQ(dm().Table12.fieldByName(QStringLiteral("Nommer")).asInteger(), 1); // back on the first
    EXPECT_EQ(ui->problems(), QStringList{});
    EXPECT_TRUE(ui->shown().isEmpty()); // it asks and shows nothing
}

// Registration no longer matters in this mode, and BUIF is worked back from the contribution:
// 177.12 at 1 % gives 17712.
TEST_F(UifDeclarationData, MultiMonthTakesEveryEmployeeWithBuifFromTheContribution)
{
    examplePayroll();
    const auto dialog = showDialog(6);
    // The handler reads the mode from the session, so it is set before the call.
    dialog->session.UifMultiMonth = true;
    dialog->BitBtn3Click();
    EXPECT_DOUBLE_EQ(money(1, QStringLiteral("BUIF")), 17712.00);
    // The net refund of 10 at 1 % gives -1000, so a negative result is kept and not raised to
    // zero.
    EXPECT_DOUBLE_EQ(money(2, QStringLiteral("BUIF")), -1000.00);
    EXPECT_DOUBLE_EQ(money(3, QStringLiteral("BBB")), 4000.00); // C included
    EXPECT_DOUBLE_EQ(money(3, QStringLiteral("BUIF")), 4000.00);
    EXPECT_DOUBLE_EQ(money(3, QStringLiteral("UIF2")), 80.00);
}

// In multi-month mode the remuneration subject to UIF is the contribution over the payroll's rate:
// the contribution of a capped month was charged on the ceiling, so that month counts with the
// ceiling. Two months: 6000 and 15000 earned under a ceiling of 9000.
TEST_F(UifDeclarationData, MultiMonthDerivesBuifFromTheContributionAtThePayrollsRate)
{
    // At 0.9 % the months give 54 + 81 = 135, and 135 / 0.009 = 15000, which is 6000 plus the
    // ceiling of 9000. Multiplying by a fixed 100 would give 13500, so the second case proves that
    // the payroll's own rate is used.
    const struct
    {
        const char *name;
        double rate, contribution11, contribution12, buif;
    } cases[] = {
        {"South Africa, 1%", 1, 60.00, 90.00, 15000.00},
        {"Namibia, 0.9%", 0.9, 54.00, 81.00, 15000.00},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setLine(1, c.rate);
        for (int line = 2; line <= 10; ++line)
            setLine(line, 0);
        setLine(12, 0, 9000);
        setFirst(QStringLiteral("FIRMA.DB"),
                 {{QStringLiteral("BPeriode"), 11}, {QStringLiteral("EPeriode"), 12}});
        employee(1, QStringLiteral("Aardt"), QStringLiteral("Geregistreer"), QStringLiteral("Aktief"));
        history(1, 11, 1, 0, 6000);
        history(1, 11, 12, c.contribution11, 0);
        history(1, 12, 1, 0, 15000);
        history(1, 12, 12, c.contribution12, 0);
        {
            // The inner block destroys the dialog before the tables are read and emptied for the
            // next case.
            const auto dialog = showDialog(6);
            dialog->session.UifMultiMonth = true;
            dialog->BitBtn3Click();
        }
        // Dividing by the rate is not exact in binary, so half a cent of difference is allowed.
        EXPECT_NEAR(money(1, QStringLiteral("BUIF")), c.buif, 0.005);
        EXPECT_NEAR(companyField(QStringLiteral("TBUIF")).toDouble(), c.buif, 0.005);
        // Gross is the full 6000 + 15000; the ceiling does not touch it.
        EXPECT_NEAR(money(1, QStringLiteral("BBB")), 21000.00, 0.005);
        for (const char *table : {"AANSTEL.DB", "Trsaksie.DB"}) {
            platform::db::Table t(folder(), QString::fromLatin1(table));
            t.open();
            // A filter without conditions takes every row. The next case adds employee 1 and its
            // history again, and leftovers would double the figures.
            t.deleteWhere(platform::db::Filter());
        }
    }
}

// The old gross of 5.0 must give way to zero, while the reason changes only when there is a
// contribution.
TEST_F(UifDeclarationData, AnEmployeeWithoutRowsGetsZeroAndKeepsItsReason)
{
    examplePayroll();
    employee(4, QStringLiteral("Dlamini"), QStringLiteral("Geregistreer"), QString(),
             {{QStringLiteral("BBB"), 5.0},
              {QStringLiteral("UIFRedekode"), QStringLiteral("07 = Seisoenwerker")}});
    const auto dialog = showDialog(6);
    dialog->BitBtn3Click();
    // Compared as variants, so a field that was merely cleared does not pass for a stored zero.
    for (const char *field : {"BBB", "BUIF", "UIF2"})
        EXPECT_EQ(employeeField(4, QString::fromLatin1(field)), QVariant(0.0)) << field;
    EXPECT_EQ(employeeField(4, QStringLiteral("UIFRedekode")).toString(),
              QStringLiteral("07 = Seisoenwerker"));
}

// Case 12 ends 40 days from today, too far ahead, so no dismissal date is stored. Case 13 ends in
// 20 days and keeps its date.
TEST_F(UifDeclarationData, TheDatesComeFromTheLastSpellWithTheEmptyBoundAndTheThirtyDayRule)
{
    examplePayroll();
    // Taken from the fixed clock, the same one the dialog uses, so the distances of 20 and 40 days
    // hold on any real date.
    const QDate today = kNow.date();
    struct Case
    {
        int number;
        QDate start, end;
        QVariant indiens, ontslag; // expected; null = cleared
    };
    // In case 11 the start is 14 December 1900, which stands for an empty date and is stored as
    // none. An end in the past, as in case 14, is kept.
    const Case cases[] = {
        {11, QDate(1900, 12, 14), {}, QVariant(), QVariant()},
        {12, QDate(2020, 1, 6), today.addDays(40), QDate(2020, 1, 6), QVariant()},
        {13, QDate(2020, 1, 6), today.addDays(20), QDate(2020, 1, 6), today.addDays(20)},
        {14, QDate(2021, 3, 1), QDate(2024, 2, 29), QDate(2021, 3, 1), QDate(2024, 2, 29)},
        {15, {}, {}, QVariant(), QVariant()}, // no spells: both cleared
    };
    for (const Case &c : cases) {
        // An old end stored before the run, which the new end replaces or clears.
        employee(c.number, QStringLiteral("Spell"), QStringLiteral("Geregistreer"), QString(),
                 {{QStringLiteral("Datum indiens"), QDate(2000, 1, 1)},
                  {QStringLiteral("Datum ontslag"), QDate(2001, 1, 1)}});
        // An invalid start marks the employee who gets no records at all.
        if (c.start.isValid()) {
            // Added first, so a run that took the first record instead of the last would store
            // 2010 and 2012.
            spell(c.number, QDate(2010, 1, 1), QDate(2012, 1, 1)); // an earlier spell
            spell(c.number, c.start, c.end);
        }
    }
    const auto dialog = showDialog(6);
    dialog->BitBtn3Click();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        const QVariant indiens = employeeField(c.number, QStringLiteral("Datum indiens"));
        const QVariant ontslag = employeeField(c.number, QStringLiteral("Datum ontslag"));
        // Null fields and dates are brought to one form, so a cleared field equals the empty
        // variant in the table.
        EXPECT_EQ(indiens.isNull() ? QVariant() : QVariant(indiens.toDate()), c.indiens);
        EXPECT_EQ(ontslag.isNull() ? QVariant() : QVariant(ontslag.toDate()), c.ontslag);
    }
}

// All figures are stored or none. The failure is forced at the second post, when employee 1 has
// already been written.
TEST_F(UifDeclarationData, AFailedRunLeavesTheEmployeesAndTheCompanyAsBefore)
{
    examplePayroll();
    const auto dialog = showDialog(6);
    // The second employee's post fails: the first one's figures must not stay behind alone.
    int posts = 0;
    auto saved = dm().Table12.beforePost;
    // The hook that was there before is still called, so posting works as usual up to the forced
    // error.
    dm().Table12.beforePost = [&](platform::db::Dataset &d) {
        if (saved)
            saved(d);
        if (++posts == 2)
            throw platform::db::DbError(QStringLiteral("locked"));
    };
    ui->answer(Answer::Ok);
    dialog->BitBtn3Click();
    // The lambda refers to local variables of this test, so it is taken out before they go.
    dm().Table12.beforePost = saved;
    // Null, not zero: the field had never been filled, and the failed run must leave it that way.
    EXPECT_EQ(employeeField(1, QStringLiteral("BBB")), QVariant());
    EXPECT_EQ(companyField(QStringLiteral("TBBB")), QVariant());
    // The failing post came in the middle of an edit, which must have been given up.
    EXPECT_FALSE(dm().Table12.isEditing());
}

// The first two entries both mean more than one month, in two languages; single months follow from
// 201703 up to the clock's month.
TEST_F(UifDeclarationData, TheMonthChoiceSwitchesTheButtonsAndTheMode)
{
    const auto dialog = showDialog(6);
    QComboBox *box = dialog->ComboBox1;
    EXPECT_EQ(box->itemText(0), QStringLiteral("Meer as een maand"));
    EXPECT_EQ(box->itemText(1), QStringLiteral("More than one month"));
    EXPECT_EQ(box->itemText(2), QStringLiteral("201703"));
    EXPECT_EQ(box->itemText(box->count() - 1), QStringLiteral("202512")); // to this month
    EXPECT_NE(box->findText(QStringLiteral("202303")), -1);
    // Nothing has been chosen yet, so both the processing and the file build are off.
    EXPECT_FALSE(dialog->BitBtn6->isEnabled());
    EXPECT_FALSE(dialog->BitBtn9->isEnabled());
    struct Case
    {
        int item;
        bool multi;
    };
    // Multi-month and single-month entries take turns, so each step has to switch the buttons over
    // and none passes by keeping the last state.
    for (const Case c : {Case{0, true}, Case{3, false}, Case{1, true}, Case{box->count() - 1, false}}) {
        SCOPED_TRACE(c.item);
        box->setCurrentIndex(c.item);
        // The handler is called by hand after the index is set, and it reads the choice from the
        // box.
        dialog->ComboBox1Click();
        EXPECT_EQ(dialog->session.UifMultiMonth, c.multi);
        EXPECT_EQ(dialog->BitBtn13->isEnabled(), c.multi);
        EXPECT_EQ(dialog->BitBtn6->isEnabled(), !c.multi);
        EXPECT_EQ(dialog->BitBtn24->isEnabled(), !c.multi);
    }
}

// A refusal must leave both the tables and the file button untouched. The confirmed run then fills
// the figures and turns the button on.
TEST_F(UifDeclarationData, TheProcessingCommandAsksAndThenEnablesTheFileBuild)
{
    examplePayroll();
    const auto dialog = showDialog(6);
    ui->answer(Answer::No);
    dialog->BitBtn6Click();
    EXPECT_EQ(employeeField(1, QStringLiteral("BBB")), QVariant());
    EXPECT_FALSE(dialog->BitBtn9->isEnabled());
    ui->answer(Answer::Yes);
    dialog->BitBtn6Click();
    EXPECT_DOUBLE_EQ(money(1, QStringLiteral("BBB")), 20600.00);
    EXPECT_TRUE(dialog->BitBtn9->isEnabled());
    EXPECT_EQ(ui->lines(),
              (QStringList{
                  QStringLiteral("confirmation: Verkwerk betaalgeskiedenis vir WVF deklarasie ? -> No"),
                  QStringLiteral("confirmation: Verkwerk betaalgeskiedenis vir WVF deklarasie ? -> Yes")}));
}

// Writes the report to a PDF and returns its text line by line. A failure comes back as a marker
// line, so the caller's check for a name or title fails and prints what went wrong.
QStringList pdfText(const platform::report::Document &doc, const QString &path)
{
    if (!platform::report::exportPdf(doc, path))
        return {QStringLiteral("<no pdf>")};
    QProcess p;
    // With -layout the columns of a report row stay on one text line, which the row test depends
    // on; the last "-" sends the text to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {QStringLiteral("<pdftotext failed>")};
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
}

// Each report command does its own multi-month run, prints its list and then sets the mode back.
// The file build, enabled by the earlier single-month run, ends up disabled.
TEST_F(UifDeclarationData, TheNameListsReportAfterAMultiMonthRunAndLeaveTheFileBuildDisabled)
{
    examplePayroll();
    employee(7, QStringLiteral("Zulu"), QStringLiteral("Ongeregistreer"), QStringLiteral("Aktief"),
             {{QStringLiteral("Volle voorname"), QStringLiteral("Sipho")}});
    employee(8, QStringLiteral("Mokoena"), QStringLiteral("Geregistreer"), QString(),
             {{QStringLiteral("Diensstatus"), QStringLiteral("06 = Resigned")}});
    // Neither active nor given a status, so it shows that the second list also takes employees
    // with an empty status.
    employee(9, QStringLiteral("Naidoo"), QStringLiteral("Geregistreer"), QString());
    history(7, 12, 1, 0, 1234.5);
    const auto dialog = showDialog(6);
    ui->answer(Answer::Yes);
    dialog->BitBtn6Click();
    // Makes sure the button is on beforehand; otherwise finding it off later would prove nothing.
    ASSERT_TRUE(dialog->BitBtn9->isEnabled());

    QTemporaryDir out;
    struct Case
    {
        // A pointer to a member function, so both report commands go through the same checks.
        void (TTabbedJoernaalDlg::*command)();
        QStringList present, absent;
    };
    const Case cases[] = {
        {&TTabbedJoernaalDlg::BitBtn17Click,
         {QStringLiteral("Zulu"), QStringLiteral("Mokoena"), QStringLiteral("Aardt")},
         {}},
        // Not the active ones, but the empty status and the others.
        {&TTabbedJoernaalDlg::BitBtn15Click,
         {QStringLiteral("Mokoena"), QStringLiteral("Naidoo"), QStringLiteral("Botha")},
         {QStringLiteral("Zulu"), QStringLiteral("Aardt")}},
    };
    int run = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(run);
        QStringList text;
        // Registered before the command, because the preview opens and closes inside that call.
        // The cast relies on the form of this name being a preview window.
        ui->onForm(QStringLiteral("FR_WVFverslag"), [&](QDialog &form) {
            text = pdfText(static_cast<platform::report::PreviewWindow &>(form).document(),
                           out.filePath(QStringLiteral("r%1.pdf").arg(run)));
        });
        (dialog.get()->*c.command)();
        // Raised only after the command, since the form handler uses it by reference for the PDF's
        // name.
        ++run;
        const QString all = text.join(QLatin1Char('\n'));
        EXPECT_TRUE(all.contains(QStringLiteral("UIF Report"))) << all.toStdString();
        for (const char *title : {"Nr", "Van", "Name", "ID Number", "Submission Date", "Dismissal",
                                  "Service Status", "BBB", "BUIF", "UIF2", "Page : 1", "Printed : "})
            EXPECT_TRUE(all.contains(QString::fromLatin1(title))) << title;
        for (const QString &name : c.present)
            EXPECT_TRUE(all.contains(name)) << name.toStdString();
        for (const QString &name : c.absent)
            EXPECT_FALSE(all.contains(name)) << name.toStdString();
        EXPECT_FALSE(dialog->session.UifMultiMonth);
        EXPECT_FALSE(dialog->BitBtn9->isEnabled());
        // The list is picked by filtering the employee table, and the filter must not stay on for
        // the rest of the dialog.
        EXPECT_FALSE(dm().Table12.filtered());
    }
    // Employee 7, not registered, has its figures from the multi-month run.
    EXPECT_DOUBLE_EQ(money(7, QStringLiteral("BBB")), 1234.50);
    platform::db::Table company(folder(), QStringLiteral("FIRMA.DB"));
    EXPECT_EQ(ui->problems(), QStringList{});
}

// Follows one employee from the tables to the printed line. The amounts are 5000 gross, 50 x 100 =
// 5000 for BUIF and 2 x 50 = 100 for UIF2.
TEST_F(UifDeclarationData, TheReportRowOfAnEmployeeShowsItsFigures)
{
    examplePayroll();
    employee(7, QStringLiteral("Zulu"), QStringLiteral("Geregistreer"), QStringLiteral("Aktief"),
             {{QStringLiteral("Volle voorname"), QStringLiteral("Sipho")},
              {QStringLiteral("ID nommer"), QStringLiteral("8001015009087")}});
    history(7, 12, 1, 0, 5000);
    history(7, 12, 12, 50, 0);
    const auto dialog = showDialog(6);
    QStringList text;
    QTemporaryDir out;
    ui->onForm(QStringLiteral("FR_WVFverslag"), [&](QDialog &form) {
        text = pdfText(static_cast<platform::report::PreviewWindow &>(form).document(),
                       out.filePath(QStringLiteral("r.pdf")));
    });
    dialog->BitBtn17Click();
    QString row;
    for (const QString &line : text)
        if (line.contains(QStringLiteral("Zulu")))
            row = line.simplified();
    EXPECT_TRUE(row.startsWith(QStringLiteral("7 Zulu Sipho 8001015009087"))) << row.toStdString();
    // No status was stored for this employee; the run derived it from "Aktief" before the list was
    // printed.
    EXPECT_TRUE(row.contains(QStringLiteral("01 = Aktief"))) << row.toStdString();
    EXPECT_TRUE(row.endsWith(QStringLiteral("5,000.00 5,000.00 100.00"))) << row.toStdString();
}

// The name list's setters: marked rows, or the current one when none is marked.
class UifDeclarationDataNameList : public UifFixture
{
protected:
    // The employees are added before the dialog opens, and the first tab is chosen because the
    // name list is marked there by mouse clicks.
    void SetUp() override
    {
        UifFixture::SetUp();
        for (int number = 1; number <= 5; ++number)
            employee(number, QStringLiteral("Naam%1").arg(number), QStringLiteral("Geregistreer"), QString());
        dialog = showDialog(6);
        dialog->PageControl1->setCurrentIndex(0);
    }
    void TearDown() override
    {
        // The dialog goes before the base takes down what it works on. Left to the member's
        // destructor, it would outlive that step.
        dialog.reset();
        UifFixture::TearDown();
    }
    // Ctrl+clicks on the rows.
    void mark(const QList<int> &rows) const { UifPayroll::mark(dialog->DBGrid7, rows); }
    // Employee numbers run from 1, so entry 0 of the list is employee 1 and the indexes match the
    // grid's rows.
    QStringList column(const QString &field) const
    {
        QStringList values;
        for (int number = 1; number <= 5; ++number)
            values << employeeField(number, field).toString();
        return values;
    }
    std::unique_ptr<TTabbedJoernaalDlg> dialog;
};

// Each setter goes through the same three steps: refused, confirmed with three marked rows, and
// confirmed with none marked.
TEST_F(UifDeclarationDataNameList, TheSettersChangeTheMarkedRowsOrTheCurrentOne)
{
    struct Case
    {
        const char *what;
        // A function object lets setters that take a text and a plain click handler share one
        // table.
        std::function<void(TTabbedJoernaalDlg &)> command;
        QString field, question, stored;
    };
    const Case cases[] = {
        {"status", [](TTabbedJoernaalDlg &d) { d.SetServiceStatusOfMarked(QStringLiteral("06 = Resigned")); },
         QStringLiteral("Diensstatus"), QStringLiteral("Die gemerkte persone se diensstatus word verstel!"),
         QStringLiteral("06 = Resigned")},
        {"reason",
         [](TTabbedJoernaalDlg &d) { d.SetReasonCodeOfMarked(QStringLiteral("07 = Seisoenwerker")); },
         QStringLiteral("UIFRedekode"), QStringLiteral("Die gemerkte persone se redekode word verstel?"),
         QStringLiteral("07 = Seisoenwerker")},
        {"unregistered", [](TTabbedJoernaalDlg &d) { d.NaOngeregistreer1Click(); }, QStringLiteral("WVF"),
         QStringLiteral("Die gemerkte persone word op ongeregistreer gestel. Dit beteken hulle vorm nie meer "
                        "deel van die verslag nie."),
         QStringLiteral("Ongeregistreer")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Read anew for each case, as the cases change different fields.
        const QStringList before = column(c.field);
        // No: nothing changes.
        ui->clearTranscript();
        ui->answer(Answer::No);
        mark({1, 2, 4});
        // Moves the cursor off the marked rows, so a setter that also changed the current one
        // would be caught.
        dm().Table12.first(); // the current row, not marked
        c.command(*dialog);
        EXPECT_EQ(column(c.field), before);
        EXPECT_EQ(ui->lines(),
                  QStringList{QStringLiteral("warning: ") + c.question + QStringLiteral(" -> No")});
        // Three marked, the current row elsewhere: those three.
        ui->answer(Answer::Yes);
        c.command(*dialog);
        QStringList expected = before;
        // The marks survived the refused attempt. Rows 1, 2 and 4 are employees 2, 3 and 5.
        for (int row : {1, 2, 4})
            expected[row] = c.stored;
        EXPECT_EQ(column(c.field), expected);
        // The setter visits the marked rows and must bring the cursor back to employee 1.
        EXPECT_EQ(dm().Table12.fieldByName(QStringLiteral("Nommer")).asInteger(), 1);
        // None marked: the current one only.
        dialog->DBGrid7->clearSelection();
        dm().Table12.locate({QStringLiteral("Nommer")}, {4});
        dm().Table12.first();
        ui->answer(Answer::Yes);
        c.command(*dialog);
        // Employee 1 joins the three changed earlier, which must keep their values.
        expected[0] = c.stored;
        EXPECT_EQ(column(c.field), expected);
    }
    EXPECT_EQ(ui->problems(), QStringList{});
}

// What is stored is not always the caption: some items have a text of their own, and it is cut to
// the field's length. "11 = Retrenched/Staff reduction" loses its last letter and is stored with
// 30 characters.
TEST_F(UifDeclarationDataNameList, TheMenuItemsStoreTheirTextsCutToTheField)
{
    struct Case
    {
        QString menu, caption, field, stored;
    };
    const Case cases[] = {
        {QStringLiteral("Diensstatus1"), QStringLiteral("10 = Illness/Medical boarded"),
         QStringLiteral("Diensstatus"), QStringLiteral("10 = Illness/Medical boarded ")},
        {QStringLiteral("Diensstatus1"), QStringLiteral("04 = Dismissed "), QStringLiteral("Diensstatus"),
         QStringLiteral("04 = Dismissed")},
        {QStringLiteral("Diensstatus1"), QStringLiteral("11 = Retrenched/Staff reduction"),
         QStringLiteral("Diensstatus"), QStringLiteral("11 = Retrenched/Staff reductio")},
        {QStringLiteral("Diensstatus1"), QStringLiteral("19 = Parental Leave"), QStringLiteral("Diensstatus"),
         QStringLiteral("19 = Parental Leave")},
        {QStringLiteral("Redekode1"),
         QStringLiteral("02 = Leerders ingevolge SDL wet / Namibia 65 years or older"),
         QStringLiteral("UIFRedekode"), QStringLiteral("02 = Leerders in gevolge die SDL wet")},
        {QStringLiteral("Redekode1"), QStringLiteral("01 = Tydelike werknemer (minder as 24 uur pm)"),
         QStringLiteral("UIFRedekode"),
         QStringLiteral("01 = Tydelike werknemer (minder as 24 uur per maand)")},
        {QStringLiteral("Redekode1"), QStringLiteral("10 = Namibia Sick Leave"),
         QStringLiteral("UIFRedekode"), QStringLiteral("10 = Namibia Sick Leave")},
        {QStringLiteral("WVFStatus1"), QStringLiteral("Geregistreer"), QStringLiteral("WVF"),
         QStringLiteral("Geregistreer")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        auto *menu = dialog->PopupMenu1->findChild<QMenu *>(c.menu);
        ASSERT_NE(menu, nullptr);
        QAction *item = nullptr;
        // Items are looked up by their exact caption, blanks at the end included.
        for (QAction *a : menu->actions())
            if (a->text() == c.caption)
                item = a;
        ASSERT_NE(item, nullptr);
        // No row is marked, so the command acts on the current one, employee 1.
        dm().Table12.first();
        ui->answer(Answer::Yes);
        item->trigger();
        EXPECT_EQ(employeeField(1, c.field).toString(), c.stored);
    }
    // The sizes of both menus are fixed, so an item added or dropped is noticed even if no case
    // above names it.
    EXPECT_EQ(dialog->PopupMenu1->findChild<QMenu *>(QStringLiteral("Diensstatus1"))->actions().size(), 19);
    EXPECT_EQ(dialog->PopupMenu1->findChild<QMenu *>(QStringLiteral("Redekode1"))->actions().size(), 11);
    EXPECT_EQ(ui->problems(), QStringList{});
}

// The old UI-19 figures.
class OldUi19Forms : public UifFixture
{
protected:
    // Sets up one employee with contributions of 4 + 6 = 10 inside ten weekly periods. The 50
    // posted in period 11 must stay out, as that period is not in the table.
    void weeklyPayroll(const QString &frequency) const
    {
        setLine(12, 0, 17712);
        // Ten weekly periods from 2025-01-01.
        platform::db::Table periods(folder(), QStringLiteral("PERIODES.DB"));
        periods.open();
        // Removes the existing periods one at a time from the front, so the numbers 1 to 10 carry
        // just the dates set below.
        while (!periods.isEmpty()) {
            periods.first();
            periods.deleteRecord();
        }
        for (int p = 1; p <= 10; ++p) {
            periods.append();
            periods.fieldByName(QStringLiteral("Periodenr")).setAsInteger(p);
            periods.fieldByName(QStringLiteral("Begindatum"))
                .setAsDate(QDate(2025, 1, 1).addDays(7 * (p - 1)));
            // Seven days counting both ends: period 1 runs from 1 to 7 January, and period 10 ends
            // on 11 March.
            periods.fieldByName(QStringLiteral("Einddatum")).setAsDate(QDate(2025, 1, 1).addDays(7 * p - 1));
            periods.post();
        }
        // The spans and numbers form the selection of employees; A to Z and 1 to 100 take in
        // employee 5 with span B.
        setFirst(QStringLiteral("FIRMA.DB"), {{QStringLiteral("BetaalPeriode"), frequency},
                                              {QStringLiteral("BWspan"), QStringLiteral("A")},
                                              {QStringLiteral("EWspan"), QStringLiteral("Z")},
                                              {QStringLiteral("BKlok"), 1},
                                              {QStringLiteral("EKlok"), 100}});
        employee(5, QStringLiteral("Vusi"), QStringLiteral("Geregistreer"), QString(),
                 {{QStringLiteral("Werkspan"), QStringLiteral("B")}});
        history(5, 3, 12, 4, 0);
        history(5, 9, 12, 6, 0);
        history(5, 11, 12, 50, 0); // outside the periods
    }
    QStringList lines(QPlainTextEdit *memo) const
    {
        // Splitting an empty text would give a list with one empty entry, so an empty memo is
        // handled apart.
        return memo->toPlainText().isEmpty() ? QStringList{} : memo->toPlainText().split(QLatin1Char('\n'));
    }
};

// Earnings are the contribution times 100 spread over the pay periods in the spell: 10 x 100 over
// 70 / 7 = 10 weeks gives 100.00. The contribution column shows twice the amount, 20 / 10 = 2.00.
TEST_F(OldUi19Forms, TheColumnsShowTheFiguresPerPayPeriodOfEachSpell)
{
    struct Case
    {
        const char *what;
        QString frequency;
        QDate end; // empty: a current employee
        QString earnings, contribution, shownEnd, selection;
    };
    // A current employee is counted up to noon on 11 March, 70.5 days, so 1000 / (70.5 / 7) =
    // 99.29. Three-weekly pay has no length in days and gives 0.00 in place of a division by zero.
    const Case cases[] = {
        {"weekly, 70 days", QStringLiteral("Weekliks"), QDate(2025, 3, 11), QStringLiteral("      100.00"),
         QStringLiteral("        2.00"), QStringLiteral("2025/03/11"),
         QStringLiteral("(Periode <= 10) AND (Periode >= 1) AND (Klok = 5)")},
        {"three-weekly", QStringLiteral("Drie Weekliks"), QDate(2025, 3, 11), QStringLiteral("        0.00"),
         QStringLiteral("        0.00"), QStringLiteral("2025/03/11"),
         QStringLiteral("(Periode <= 10) AND (Periode >= 1) AND (Klok = 5)")},
        {"current, 70.5 days", QStringLiteral("Weekliks"), QDate(), QStringLiteral("       99.29"),
         QStringLiteral("        1.99"), QString(),
         QStringLiteral("(Periode <= 10) AND (Periode >= 1) AND (Klok = 5)")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs fresh tables, so the fixture is taken down and set up again by hand.
        // Setting up also resets the clock, which is why the case's own time is set after it.
        TearDown();
        SetUp();
        TTabbedJoernaalDlg::now = [] { return QDateTime(QDate(2025, 3, 11), QTime(12, 0)); };
        weeklyPayroll(c.frequency);
        // Begin and end are the same day, so this spell must produce no line; the columns below
        // hold exactly one.
        spell(5, QDate(2024, 6, 1), QDate(2024, 6, 1)); // no length: adds nothing
        spell(5, QDate(2025, 1, 1), c.end);
        const auto dialog = showDialog(6);
        dialog->PageControl1->setCurrentIndex(2);
        // The run shows its selection in a message box, which needs an answer.
        ui->answer(Answer::Ok);
        dialog->Button3Click();
        EXPECT_EQ(lines(dialog->Memo3), QStringList{c.frequency});
        EXPECT_EQ(lines(dialog->Memo4), QStringList{c.earnings});
        EXPECT_EQ(lines(dialog->MemoContribution), QStringList{c.contribution});
        EXPECT_EQ(lines(dialog->Memo6), QStringList{QStringLiteral("2025/01/01")});
        EXPECT_EQ(dialog->Memo7->toPlainText(), c.shownEnd);
        EXPECT_EQ(dialog->Edit2->text(), QStringLiteral("17712"));
        EXPECT_EQ(ui->lines(), QStringList{QStringLiteral("message: ") + c.selection});
    }
}

// With the box checked, the two date fields are used in place of the employment record. Equal
// dates give no length, so every column is emptied and no message is shown.
TEST_F(OldUi19Forms, GivenDatesOfNoLengthLeaveTheColumnsEmpty)
{
    weeklyPayroll(QStringLiteral("Weekliks"));
    spell(5, QDate(2025, 1, 1), QDate(2025, 3, 11));
    const auto dialog = showDialog(6);
    dialog->CheckBox1->setChecked(true);
    dialog->CheckBox1Click();
    EXPECT_TRUE(dialog->DateTimePicker1->isEnabled());
    EXPECT_TRUE(dialog->DateTimePicker2->isEnabled());
    // Old text in a column must be cleared even when the run has nothing to put there.
    dialog->Memo4->setPlainText(QStringLiteral("left over"));
    dialog->DateTimePicker1->setDate(QDate(2025, 2, 2));
    dialog->DateTimePicker2->setDate(QDate(2025, 2, 2));
    dialog->Button3Click();
    for (QPlainTextEdit *memo : {dialog->Memo3, dialog->Memo4, dialog->MemoContribution, dialog->Memo6,
                                 dialog->Memo7, dialog->Memo8})
        EXPECT_EQ(memo->toPlainText(), QString()) << memo->objectName().toStdString();
    EXPECT_TRUE(ui->lines().isEmpty());
    // Given dates of 70 days: the same figures as the spell.
    dialog->DateTimePicker1->setDate(QDate(2025, 1, 1));
    dialog->DateTimePicker2->setDate(QDate(2025, 3, 11));
    // The typed reason goes to Memo8 as it stands.
    dialog->Edit4->setText(QStringLiteral("Bedank"));
    ui->answer(Answer::Ok);
    dialog->Button3Click();
    EXPECT_EQ(dialog->Memo4->toPlainText(), QStringLiteral("      100.00"));
    EXPECT_EQ(dialog->Memo8->toPlainText(), QStringLiteral("Bedank"));
    dialog->CheckBox1->setChecked(false);
    dialog->CheckBox1Click();
    EXPECT_FALSE(dialog->DateTimePicker1->isEnabled());
}

// The range starts at the period holding the first date and ends at the one holding the second.
// Dates beyond the table fall back to its first or last period.
TEST_F(OldUi19Forms, PeriodRangeForDatesFallsBackToTheFirstAndLastPeriods)
{
    weeklyPayroll(QStringLiteral("Weekliks"));
    const auto dialog = showDialog(6);
    struct Case
    {
        QDateTime d1, d2;
        int first, last;
        double days;
    };
    // Both end days count: 9 to 20 January is 12 days and touches periods 2 (8 to 14 January) and
    // 3 (15 to 21 January). The 183 days of the first case are those of the given dates, not cut
    // to the periods found.
    const Case cases[] = {
        {QDate(2024, 12, 1).startOfDay(), QDate(2025, 6, 1).startOfDay(), 1, 10, 183},
        {QDate(2025, 1, 9).startOfDay(), QDate(2025, 1, 20).startOfDay(), 2, 3, 12},
        {QDate(2025, 1, 1).startOfDay(), QDateTime(QDate(2025, 3, 11), QTime(12, 0)), 1, 10, 70.5},
    };
    for (const Case &c : cases) {
        const auto range = returns::periodRangeForDates(dm().Table6, c.d1, c.d2);
        EXPECT_EQ(range.first, c.first);
        EXPECT_EQ(range.last, c.last);
        EXPECT_DOUBLE_EQ(range.days, c.days);
    }
    // A frequency that is not known gives 0 days, which is where the 0.00 figures of three-weekly
    // pay come from.
    for (const auto &[frequency, factor] :
         {std::pair{"Weekliks", 7.0}, std::pair{"Twee Weekliks", 14.0}, std::pair{"Vier Weekliks", 28.0},
          std::pair{"Maandeliks", 30.5}, std::pair{"Daagliks", 1.0}, std::pair{"Drie Weekliks", 0.0},
          std::pair{"Jaarliks", 0.0}})
        EXPECT_EQ(returns::daysPerPeriod(QString::fromLatin1(frequency)), factor) << frequency;
}

// The first month row has days only, (12 + 8) x 9 = 180. The second has hours, 100 + 70 = 170, so
// its 5 days are ignored. With zero hours per day both give 0, even where hours were posted.
TEST_F(OldUi19Forms, SumBstaatHoursTakesTheHoursElseTheDaysTimesHoursPerDay)
{
    employee(5, QStringLiteral("Vusi"), QStringLiteral("Geregistreer"), QString());
    const auto posted = [&](int period, double days, double hours) {
        addRow(QStringLiteral("Bstaat1.DB"), {{QStringLiteral("Nommer"), 5},
                                              {QStringLiteral("Periode"), period},
                                              {QStringLiteral("Hoev1"), days},
                                              {QStringLiteral("UreGewerk"), hours}});
    };
    posted(1, 12, 0);
    posted(2, 8, 0);
    posted(3, 0, 100);
    posted(4, 5, 70);
    // Belongs to no month row used here, and 99 would stand out in either sum.
    posted(9, 99, 99); // outside
    addRow(QStringLiteral("Rekon.db"), {{QStringLiteral("Month"), QStringLiteral("209901")},
                                        {QStringLiteral("StartPer"), 1},
                                        {QStringLiteral("EndPer"), 2}});
    addRow(QStringLiteral("Rekon.db"), {{QStringLiteral("Month"), QStringLiteral("209902")},
                                        {QStringLiteral("StartPer"), 3},
                                        {QStringLiteral("EndPer"), 4}});
    const auto dialog = showDialog(6);
    // The sum is taken for the employee the master stands on, so the cursor is put there before
    // the loop.
    dm().Table12.locate({QStringLiteral("Nommer")}, {5});
    struct Case
    {
        int row;
        double hoursPerDay, expected;
    };
    for (const Case c : {Case{0, 9, 180}, Case{1, 9, 170}, Case{0, 0, 0}, Case{1, 0, 0}}) {
        // The schedule's month row made current.
        ASSERT_TRUE(
            dialog->Table2.locate({QStringLiteral("Month")}, {QStringLiteral("20990%1").arg(c.row + 1)}));
        // Read from the session at each call, so it can change between cases on the same dialog.
        dialog->session.HoursPerDay = c.hoursPerDay;
        EXPECT_DOUBLE_EQ(dialog->SumBstaatHours(), c.expected) << c.row << " " << c.hoursPerDay;
        // The filter used to pick the sheets must be gone afterwards, or later readers of the
        // table would see only a part of it.
        EXPECT_FALSE(dialog->table_bstaat1_nuut.filtered());
    }
}

} // namespace
