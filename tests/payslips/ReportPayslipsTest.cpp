/*
 * Tests the printing of payslips from stored pay sheets to the text on the printed page. The tests
 * add employees and pay lines, open the tables, and then mostly run the print command with
 * scripted answers to its dialogs. While the preview is open, its document is exported to a PDF
 * and read back page by page, together with the filter and mark datasets that the command had set
 * up. Other tests call the selection filter, the marks, one report definition or the dot matrix
 * grid directly. Rows are added before the tables are opened, and dialog handlers are registered
 * before the command starts, because the command returns after its dialogs are done.
 */
#include "PayslipFixture.h"

#include "payslips/forms/BSOpsies.h"
#include "payslips/logic/ReportPayslips.h"

#include "data/logic/ShellState.h"

#include "platform/report/Render.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/ui/testing/TestSeam.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>

#include <gtest/gtest.h>

#include <map>

using payslips::PayslipLayout;
using platform::ui::ScriptedUi;

namespace {

// Adds the payslip data and the dialog script that the tests share. The usual order is add rows,
// open tables, run a layout, look at what was shown, then check that nothing is left set.
class ReportPayslips : public PayslipTest
{
protected:
    // Six employees: one not paid, work groups A to D and O'Brien, pay groups 2 to 7.
    void addSixEmployees()
    {
        // Employee 4 is the unpaid one. Group BB sorts between B and C, which tells a text range
        // from a match on single letters, and O'Brien carries a quote that the filter text has to
        // survive.
        const struct
        {
            int nommer;
            const char *naam, *werkspan, *betaal;
            int group;
        } rows[] = {{1, "Adams A", "A", "Betaal", 3},   {2, "Botha B", "B", "Betaal", 2},
                    {3, "Cele C", "BB", "Betaal", 7},   {4, "Dlamini D", "C", "Betaal nie", 5},
                    {5, "Erasmus E", "D", "Betaal", 4}, {6, "Fourie F", "O'Brien", "Betaal", 3}};
        for (const auto &r : rows)
            addEmployee(r.nommer, QString::fromLatin1(r.naam),
                        {{QStringLiteral("Werkspan"), QString::fromLatin1(r.werkspan)},
                         {QStringLiteral("Betaal"), QString::fromLatin1(r.betaal)},
                         {QStringLiteral("BetaalGrp"), r.group}});
    }

    // One employee whose every printed value is distinct.
    void addMokoena(int nommer = 7, const QString &naam = QStringLiteral("Mokoena T"))
    {
        addEmployee(nommer, naam,
                    {{QStringLiteral("Werkspan"), QStringLiteral("Wingerd")},
                     {QStringLiteral("Beskr1"), QStringLiteral("Normal hours")},
                     {QStringLiteral("Hoev1"), 160},
                     {QStringLiteral("Tarief1"), 25.5},
                     {QStringLiteral("ABeskr1"), QStringLiteral("PAYE")},
                     {QStringLiteral("Bedrag1"), 245.5},
                     {QStringLiteral("ABeskr2"), QStringLiteral("UIF")},
                     {QStringLiteral("Bedrag2"), 40.8},
                     {QStringLiteral("Bal9"), 111.11},
                     {QStringLiteral("Bal10"), 222.22},
                     {QStringLiteral("Bal1"), 333.33},
                     {QStringLiteral("Verlofbal"), 12.5},
                     {QStringLiteral("UreGewerk"), 176},
                     {QStringLiteral("BelasbareBedr"), 4080},
                     {QStringLiteral("Koevert_boodskap"), QStringLiteral("Thank you")}});
    }

    // Writes the record that the options dialog would otherwise provide, for tests that skip the
    // dialog. It leaves the dataset open, so expectCleanedUp, which wants it closed, does not fit
    // after it.
    void setOptions(int fromGroup, int toGroup, bool twee = false, bool fier = false)
    {
        // A test that loops over cases comes here with the dataset still open from the previous
        // round, so it is closed before it is opened and appended to again.
        options.close();
        options.open();
        options.append();
        options.fieldByName(QStringLiteral("BeginBetaalGroep")).setAsInteger(fromGroup);
        options.fieldByName(QStringLiteral("EindBetaalGroep")).setAsInteger(toGroup);
        options.fieldByName(QStringLiteral("Twee")).setAsBoolean(twee);
        options.fieldByName(QStringLiteral("Fier")).setAsBoolean(fier);
        options.post();
    }

    // Changes the current record of Tablemagt, so the tables must be open by now. Work group
    // bounds are stored as text and employee bounds as whole numbers; pay group bounds go through
    // setOptions instead.
    void setRanges(const QString &fromGroup, const QString &toGroup, int fromEmployee, int toEmployee)
    {
        dm->Tablemagt.edit();
        dm->Tablemagt.fieldByName(QStringLiteral("BWspan")).setAsString(fromGroup);
        dm->Tablemagt.fieldByName(QStringLiteral("EWspan")).setAsString(toGroup);
        dm->Tablemagt.fieldByName(QStringLiteral("BKlok")).setAsInteger(fromEmployee);
        dm->Tablemagt.fieldByName(QStringLiteral("EKlok")).setAsInteger(toEmployee);
        dm->Tablemagt.post();
    }

    // What a preview showed, and the state the command had set up while it was shown.
    struct Shown
    {
        // Stays 0, and the lists stay empty, when no preview opens, so a check on the page count
        // then fails.
        int pages = 0;
        QStringList pdf; // per page
        bool filtered = false;
        QStringList marks, previousMarks;
    };

    // Runs a command: `drive` answers the options dialog (default "Accept" as it opens).
    Shown run(PayslipLayout layout, const std::function<void(TBSOpsies &)> &drive = {})
    {
        // Both handlers fill or use locals by reference. That works because printReportPayslips
        // comes back after the dialogs have closed, and by then the result is complete.
        Shown shown;
        ui.onForm(QStringLiteral("BSOpsies"), [&](QDialog &d) {
            auto &form = static_cast<TBSOpsies &>(d);
            // For these commands the options dialog must hide this group box, whichever layout is
            // asked for.
            EXPECT_FALSE(form.GroupBox1->isVisibleTo(&form));
            // The caller's changes come before the click, since the click accepts the dialog with
            // the settings it has at that moment. An empty function means the dialog is accepted
            // as it opened.
            if (drive)
                drive(form);
            platform::ui::click(d, QStringLiteral("BitBtn1"));
        });
        // Everything is recorded inside the handler because the command removes the filter and the
        // marks once the preview is gone; reading them after the call would show the cleaned
        // state.
        ui.onForm(QStringLiteral("PreviewWindow"), [&](QDialog &d) {
            const auto &doc = static_cast<platform::report::PreviewWindow &>(d).document();
            shown.pages = doc.pageCount();
            // Each run uses the same file name, so the text is read out here, before another run
            // can write over it.
            const QString pdf = dir.filePath(QStringLiteral("payslips.pdf"));
            EXPECT_TRUE(platform::report::exportPdf(doc, pdf));
            shown.pdf = pdfPages(pdf);
            shown.filtered = dm->Table16.filtered();
            // Reads ten fields with consecutive numbers, starting at the given one. A closed or
            // empty dataset gives an empty list, which the tests can tell apart from ten empty
            // strings.
            const auto record = [](platform::db::MemDataset &cds, const QString &stem, int first) {
                QStringList values;
                if (cds.active() && !cds.isEmpty())
                    for (int k = 0; k < 10; ++k)
                        values << cds.fieldByName(stem + QString::number(first + k)).asString();
                return values;
            };
            // Reads N1 to N10 here and Label18 to Label27 below. The one-page layout fills the
            // first set and the two-page layout the second, and the set not in use must come out
            // empty.
            shown.marks = record(datasets.CDS_PayrolNature, QStringLiteral("N"), 1);
            shown.previousMarks = record(datasets.CDS_PrevPayslip, QStringLiteral("Label"), 18);
        });
        payslips::printReportPayslips(screen, layout);
        return shown;
    }

    // Checks the state after a command, whether it printed, failed or was cancelled. A mark
    // dataset may be either closed or open without rows; the options dataset must be closed.
    void expectCleanedUp()
    {
        EXPECT_FALSE(dm->Table16.filtered());
        EXPECT_EQ(dm->Table16.recordCount(), paySheetNumbers().size());
        EXPECT_TRUE(!datasets.CDS_PayrolNature.active() || datasets.CDS_PayrolNature.isEmpty());
        EXPECT_TRUE(!datasets.CDS_PrevPayslip.active() || datasets.CDS_PrevPayslip.isEmpty());
        EXPECT_FALSE(options.active());
    }

    // Searches the pages in order and returns the first line that holds the text, so with several
    // employees it finds the earliest payslip. With no match it returns an empty string, which a
    // test can compare with QString() to prove that a line is gone.
    static QString line(const QStringList &pages, const QString &holding)
    {
        for (const QString &page : pages)
            for (const QString &l : page.split(QLatin1Char('\n')))
                if (l.contains(holding))
                    return l;
        return {};
    }

    // Answers the dialogs in place of a user and keeps a transcript of them, which the tests for
    // refused and cancelled commands compare line by line.
    ScriptedUi ui;
};

// Tests the filter without the dialog or a report. Each case stores its bounds, reads them back as
// a selection, turns that into filter text and compares the employee numbers that remain in
// Table16.
TEST_F(ReportPayslips, SelectionKeepsPaidEmployeesWithinTheRanges)
{
    addSixEmployees();
    openTables();
    const struct
    {
        // Employee 4 is missing from every result because he is not paid: numbers 2 to 5 give 2, 3
        // and 5. Groups A to C take in BB, and " B " to " BB" works like B to BB. Pay groups 3 to
        // 7 drop employee 2, who is in group 2. With -9999 as the lower bound the pay groups are
        // not tested at all, so -9999 to 2 still keeps groups 3, 4 and 7.
        const char *name;
        QString fromGroup, toGroup;
        int fromEmployee, toEmployee, fromPayGroup, toPayGroup;
        QList<int> selected;
    } cases[] = {
        {"everything but the unpaid", {}, QStringLiteral("zzz"), 1, 9999, -9999, 9999, {1, 2, 3, 5, 6}},
        {"both employee bounds in", {}, QStringLiteral("zzz"), 2, 5, -9999, 9999, {2, 3, 5}},
        {"work groups A to C as text",
         QStringLiteral("A"),
         QStringLiteral("C"),
         1,
         9999,
         -9999,
         9999,
         {1, 2, 3}},
        {"bounds trimmed", QStringLiteral(" B "), QStringLiteral(" BB"), 1, 9999, -9999, 9999, {2, 3}},
        {"pay groups 3 to 7", {}, QStringLiteral("zzz"), 1, 9999, 3, 7, {1, 3, 5, 6}},
        {"pay groups unused", {}, QStringLiteral("zzz"), 1, 9999, -9999, 2, {1, 2, 3, 5, 6}},
        {"O'Brien alone", QStringLiteral("O'Brien"), QStringLiteral("O'Brien"), 1, 9999, -9999, 9999, {6}},
        {"after O'Brien", QStringLiteral("O'Briens"), QStringLiteral("zzz"), 1, 9999, -9999, 9999, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The selection is read from two datasets, so both must be written before readSelection is
        // called below.
        setRanges(c.fromGroup, c.toGroup, c.fromEmployee, c.toEmployee);
        setOptions(c.fromPayGroup, c.toPayGroup);
        dm->Table16.setFilter(payslips::selectionFilter(payslips::readSelection(dm->Tablemagt, options)));
        dm->Table16.setFiltered(true);
        EXPECT_EQ(paySheetNumbers(), c.selected);
        // Switched off again so that the next case sets its filter on the full table.
        dm->Table16.setFiltered(false);
    }
}

// Pay lines with the values 0 and 2 get a "#" and a line with 1 gets a blank. Positions without a
// pay line are empty strings, so a blank means "line present, no mark" and must not be confused
// with "no line".
TEST_F(ReportPayslips, MarksFollowNaturaAndStopWithThePayLines)
{
    addPayLines({0, 1, 2});
    openTables();
    const std::array<QString, 10> marks = payslips::payLineMarks(dm->Table1);
    EXPECT_EQ(marks[0], QStringLiteral("#"));
    EXPECT_EQ(marks[1], QStringLiteral(" "));
    EXPECT_EQ(marks[2], QStringLiteral("#"));
    for (std::size_t k = 3; k < 10; ++k)
        EXPECT_TRUE(marks[k].isEmpty()) << k;
}

// Prints one employee in each of the three layouts and looks for the fixed captions and some of
// the record's values on the single page.
TEST_F(ReportPayslips, EachLayoutPrintsEveryCaption)
{
    addPayLines({1, 0, 1});
    addMokoena();
    // The first balance is switched on because the balance heading is left out when no line has
    // its balance chosen, and all three lists below ask for that heading.
    openTables({true});
    // The entries at the end are data rather than captions: company, employee, job, message,
    // taxable amount and tax number. They show that the sources are connected as well as the
    // texts.
    const QStringList a4{"PAYSHEET",
                         "Personnel Manager :",
                         "UIF Number",
                         "Postal code :",
                         "Tel :",
                         "AFFIX HERE",
                         "Job description :",
                         "Tax no :",
                         "PAY METHOD",
                         "Pay period from :",
                         "ID Number :",
                         "to :",
                         "Available leave :",
                         "Hours worked :",
                         "Enrolment date :",
                         "EARNINGS",
                         "AMOUNT",
                         "TARIFF",
                         "TOT-SUB",
                         "TAXABLE AMOUNT",
                         "TOTAL PACKAGE",
                         "AMOUNT PAYABLE BEFORE DEDUCTIONS",
                         "DEDUCTIONS",
                         "BALANCE",
                         "TOTAL DEDUCTIONS",
                         "NET CALCULATED",
                         "NET PAYABLE",
                         "PROOF OF ACCEPTANCE",
                         "DATE :",
                         "SIGNATURE",
                         "CLEARED : IMMEDIATE HEAD",
                         "Kleinplaas Boerdery",
                         "Mokoena T",
                         "Tractor driver",
                         "Thank you",
                         "4,080.00",
                         "0123456789"};
    // The period date and the two long numbers at the end come from the tables; 8001015009007 is
    // the ID number of employee 7.
    const QStringList two{"PAYSHEET",
                          "Period: From",
                          "To",
                          "ID No:",
                          "Tax No:",
                          "EARNINGS",
                          "AMOUNT",
                          "QUANTITY",
                          "SUB-TOT",
                          "DEDUCTIONS",
                          "BALANCE",
                          "Available leave:",
                          "GROSS INCOME :",
                          "TOTAL DEDUCTIONS :",
                          "Hours Worked :",
                          "NET :",
                          "Avg Tariff :",
                          "NET ROUNDED :",
                          "CASH EARNINGS :",
                          "UIF Number:",
                          "Contact:",
                          "Tel:",
                          "Address:",
                          "Postcode:",
                          "2023/04/01",
                          "8001015009007",
                          "0123456789"};
    // The search is case-sensitive, and this layout writes "Balance" where the other two write
    // "BALANCE". The captions are also worded differently, so the lists cannot be shared.
    const QStringList matrix{"PAYSHEET",
                             "Period: From:",
                             "To:",
                             "ID:",
                             "Tax no:",
                             "Werkspan :",
                             "EARNINGS",
                             "AMOUNT",
                             "TARIFF",
                             "SUBTOTAL",
                             "DEDUCTIONS",
                             "Balance",
                             "GROSS EARNINGS :",
                             "TOTAL DEDUCTIONS :",
                             "CASH EARNINGS :",
                             "NET INCOME :",
                             "Hours worked :",
                             "NET PAID OUT :",
                             "AVAILABLE LEAVE :",
                             "DAYS",
                             "UIF NO :",
                             "CONTACT :",
                             "TELEPHONE :",
                             "POSTAL CODE :",
                             "ADDRESS :",
                             "0123456789"};
    const struct
    {
        // The lists are held by reference and not copied; they are declared above in the same test
        // and outlive the loop.
        PayslipLayout layout;
        const QStringList &captions;
    } layouts[] = {{PayslipLayout::OnePerPage, a4},
                   {PayslipLayout::TwoPerPage, two},
                   {PayslipLayout::DotMatrix, matrix}};
    for (const auto &l : layouts) {
        SCOPED_TRACE(int(l.layout));
        const Shown shown = run(l.layout);
        ASSERT_EQ(shown.pages, 1);
        // value(0) gives an empty string when there is no page text, so a failed export shows up
        // as missing captions and not as a bad index.
        for (const QString &caption : l.captions)
            EXPECT_TRUE(shown.pdf.value(0).contains(caption)) << caption.toStdString();
        expectCleanedUp();
    }
    // "AFFIX HERE" in its own size.
    const platform::report::Report report = payslips::FR_A4Paysheet();
    // Page text says nothing about font size, so the report definition is searched instead, in the
    // texts of its first data band.
    bool affix = false;
    for (const auto &t : report.data.front().band.texts)
        affix = affix || (t.text == QStringLiteral("AFFIX HERE") && t.font.size == 18);
    EXPECT_TRUE(affix);
}

// Uses amounts above a thousand, where a plain number and a money format look different. The dot
// matrix layout is left out because it prints plain numbers such as 4080.
TEST_F(ReportPayslips, AmountsPrintAsMoneyLikeTheFormattedOnesBesideThem)
{
    addPayLines({1, 0, 1});
    addEmployee(7, QStringLiteral("Mokoena T"),
                {{QStringLiteral("Werkspan"), QStringLiteral("Wingerd")},
                 {QStringLiteral("Beskr1"), QStringLiteral("Salary")},
                 {QStringLiteral("Hoev1"), 1},
                 {QStringLiteral("Tarief1"), 20000},
                 {QStringLiteral("ABeskr1"), QStringLiteral("PAYE")},
                 {QStringLiteral("Bedrag1"), 3250.5},
                 {QStringLiteral("Bal9"), 1500}});
    openTables({true});
    // The line of a payslip's text that holds `what`, blanks made single.
    const auto lineWith = [](const QString &page, const QString &what) {
        for (const QString &line : page.split(QLatin1Char('\n')))
            if (line.contains(what))
                return line.simplified();
        return QString();
    };
    for (PayslipLayout layout : {PayslipLayout::OnePerPage, PayslipLayout::TwoPerPage}) {
        SCOPED_TRACE(int(layout));
        const Shown shown = run(layout);
        const QString page = shown.pdf.value(0);
        const QString salary = lineWith(page, QStringLiteral("Salary"));
        // One unit at 20000 makes tariff and amount equal, so one search covers both. The check
        // for "20000" below then catches either of them printed without the separator.
        EXPECT_TRUE(salary.contains(QStringLiteral("20,000.00")))
            << salary.toStdString(); // tariff and amount
        EXPECT_FALSE(salary.contains(QStringLiteral("20000"))) << salary.toStdString();
        const QString paye = lineWith(page, QStringLiteral("PAYE"));
        EXPECT_TRUE(paye.contains(QStringLiteral("3,250.50"))) << paye.toStdString();
        EXPECT_TRUE(paye.contains(QStringLiteral("1,500.00"))) << paye.toStdString(); // the balance
        expectCleanedUp();
    }
}

// Checks that the marks reach the right dataset and the page for each layout, and that printing
// puts the table back on the record it was on.
TEST_F(ReportPayslips, MarksPrintBesideTheEarningLinesWhileThePreviewShows)
{
    addPayLines({0, 1, 2});
    addMokoena(7);
    addMokoena(8, QStringLiteral("Naidoo N"));
    addMokoena(9, QStringLiteral("Olivier O"));
    openTables();
    // The middle one of three employees is chosen, so a table left on its first or last record
    // after printing would be noticed.
    ASSERT_TRUE(dm->Table16.locate({QStringLiteral("Nommer")}, {8}));
    const Shown one = run(PayslipLayout::OnePerPage);
    EXPECT_EQ(one.pages, 3);
    EXPECT_EQ(dm->Table16.fieldByName(QStringLiteral("Nommer")).asInteger(), 8); // back where it was
    EXPECT_TRUE(one.filtered);
    // Pay line values 0, 1 and 2 give "#", a blank and "#"; the seven unused lines stay empty.
    EXPECT_EQ(one.marks, (QStringList{"#", " ", "#", "", "", "", "", "", "", ""}));
    EXPECT_TRUE(one.previousMarks.isEmpty());
    // "Normal hours" is line 1, paid in kind.
    EXPECT_TRUE(line(one.pdf, QStringLiteral("Normal hours")).trimmed().endsWith(QLatin1Char('#')));
    expectCleanedUp();

    const Shown two = run(PayslipLayout::TwoPerPage);
    EXPECT_TRUE(two.marks.isEmpty());
    EXPECT_EQ(two.previousMarks, (QStringList{"#", " ", "#", "", "", "", "", "", "", ""}));
    EXPECT_TRUE(line(two.pdf, QStringLiteral("Normal hours")).contains(QLatin1Char('#')));
    expectCleanedUp();
}

TEST_F(ReportPayslips, BalancesPrintOnlyWhereChosen)
{
    addMokoena();
    const struct
    {
        const char *name;
        std::array<bool, 10> choices;
        bool heading, first, second, third;
    } cases[] = {
        {"none chosen", {}, false, false, false, false},
        {"line 1 only", {true}, true, true, false, false},
        {"line 3 only", {false, false, true}, true, false, false, true},
    };
    bool opened = false;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The tables are opened once, with the choices of the first case. Later cases change the
        // record that is already there.
        if (!opened)
            openTables(c.choices);
        opened = true;
        balances.edit();
        // The fields are named "1" to "10" while the array counts from 0, hence the k - 1.
        for (int k = 1; k <= 10; ++k)
            balances.fieldByName(QString::number(k)).setAsBoolean(c.choices[std::size_t(k - 1)]);
        balances.post();
        for (PayslipLayout layout :
             {PayslipLayout::OnePerPage, PayslipLayout::TwoPerPage, PayslipLayout::DotMatrix}) {
            SCOPED_TRACE(int(layout));
            const QString text = run(layout).pdf.join(QLatin1Char('\f'));
            const QString heading =
                layout == PayslipLayout::DotMatrix ? QStringLiteral("Balance") : QStringLiteral("BALANCE");
            EXPECT_EQ(text.contains(heading), c.heading);
            EXPECT_EQ(text.contains(QStringLiteral("111.11")), c.first);
            // The amount must stand on the PAYE line, the first deduction, and not just somewhere
            // on the page. When it is not chosen, the same line must be without it.
            EXPECT_EQ(line({text}, QStringLiteral("PAYE")).contains(QStringLiteral("111.11")), c.first);
            EXPECT_EQ(text.contains(QStringLiteral("222.22")), c.second);
            EXPECT_EQ(text.contains(QStringLiteral("333.33")), c.third);
        }
    }
}

// Prepares a different one-page report directly, without the command. No balance choices are
// passed to openTables, yet the balances of all three lines must print.
TEST_F(ReportPayslips, TheOnePageLayoutPrintsEveryBalance)
{
    addMokoena();
    openTables();
    ASSERT_TRUE(dm->Table16.locate({QStringLiteral("Nommer")}, {7}));
    // No dialog runs here to fill the options, so the record is written by hand, with the widest
    // pay group range.
    setOptions(-9999, 9999);
    // Kept in a named object so that it is still alive while prepare reads from the sources it
    // hands out.
    const payslips::PayslipSources sources(*dm, options, balances, datasets);
    const platform::report::Document doc =
        platform::report::prepare(payslips::FR_A4Payslip1(), sources.sources());
    ASSERT_EQ(doc.pageCount(), 1);
    const QString text = doc.pages[0].textLines().join(QLatin1Char('\n'));
    for (const char *expected : {"BALANCE", "111.11", "222.22", "333.33", "Mokoena T", "PROOF OF ACCEPTANCE"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected;
}

// Three employees at two a page make two pages, with 7 and 8 on the first and 9 on the second. The
// ID numbers end in the employee number, which shows whose master record was printed with each
// payslip.
TEST_F(ReportPayslips, TwoPerPageTakesTwoEmployeesAPageAndHidesByTheOptions)
{
    addMokoena(7, QStringLiteral("Mokoena T"));
    addMokoena(8, QStringLiteral("Naidoo N"));
    addMokoena(9, QStringLiteral("Olivier O"));
    openTables();
    // NKleing of each: 4080 - 245.5 - 40.8 = 3793.7 rounded to the company's coin.
    const Shown plain = run(PayslipLayout::TwoPerPage, [](TBSOpsies &d) { d.CheckBox4->setChecked(false); });
    EXPECT_EQ(plain.pages, 2);
    // Stops the test here if the page texts are not two, because they are indexed directly below.
    ASSERT_EQ(plain.pdf.size(), 2);
    // Each payslip with its own employee's master record.
    EXPECT_TRUE(plain.pdf[0].contains(QStringLiteral("8001015009007")));
    EXPECT_TRUE(plain.pdf[0].contains(QStringLiteral("8001015009008")));
    EXPECT_TRUE(plain.pdf[1].contains(QStringLiteral("8001015009009")));
    EXPECT_FALSE(plain.pdf[1].contains(QStringLiteral("8001015009007")));
    const QString nameLine = line(plain.pdf, QStringLiteral("Mokoena T"));
    // Takes the last word of the line as the rounded net amount. The expected value is read from
    // the print, so the test does not depend on which coin the company rounds to.
    const QString rounded =
        line(plain.pdf, QStringLiteral("NET ROUNDED :")).split(QLatin1Char(' '), Qt::SkipEmptyParts).last();
    EXPECT_TRUE(nameLine.contains(rounded)) << nameLine.toStdString();
    EXPECT_TRUE(line(plain.pdf, QStringLiteral("Available leave:")).contains(QStringLiteral("12.5")));

    // With CheckBox4 on, the net amount must go from the name line but stay on its own line. With
    // CheckBox6 on, the whole leave line goes, caption and value. The amount from the first run
    // can be used again because the data has not changed.
    const Shown hidden = run(PayslipLayout::TwoPerPage, [](TBSOpsies &d) {
        d.CheckBox4->setChecked(true);
        d.CheckBox6->setChecked(true);
    });
    EXPECT_FALSE(line(hidden.pdf, QStringLiteral("Mokoena T")).contains(rounded));
    EXPECT_TRUE(line(hidden.pdf, QStringLiteral("NET ROUNDED :")).contains(rounded));
    EXPECT_EQ(line(hidden.pdf, QStringLiteral("Available leave:")), QString());
    EXPECT_FALSE(hidden.pdf.join(QString()).contains(QStringLiteral("12.5")));
}

// Tests the text grid by itself, with values from maps in place of tables, so that columns and
// padding can be compared character by character.
TEST_F(ReportPayslips, TheDotMatrixGridFollowsTheColumnTable)
{
    // The figures agree with each other: 160 at 25.5 is 4080, less 245.5 is 3834.5, and NKleing is
    // that amount rounded to 3835. Netto and NKleing print on different lines, so they must
    // differ.
    const std::map<QString, QVariant> paySheet{{"Nommer", 7},
                                               {"Naam", "Mokoena T"},
                                               {"Posnaam", "Driver"},
                                               {"Werkspan", "Wingerd"},
                                               {"Beskr1", "Normal hours"},
                                               {"Hoev1", 160.0},
                                               {"Tarief1", 25.5},
                                               {"Bedr1", 4080.0},
                                               {"ABeskr1", "PAYE"},
                                               {"Bedrag1", 245.5},
                                               {"Bal9", 11.0},
                                               {"Bal10", 22.0},
                                               {"TotVerd", 4080.0},
                                               {"TotAft", 245.5},
                                               {"Kontver", 4080.0},
                                               {"Netto", 3834.5},
                                               {"NKleing", 3835.0},
                                               {"UreGewerk", 160.0},
                                               {"Verlofbal", 12.5}};
    const std::map<QString, QVariant> company{{"FirmaNaam", "Kleinplaas Boerdery"},
                                              {"BPerDatum", QDate(2023, 4, 1)},
                                              {"EPerDatum", QDate(2023, 4, 30)},
                                              {"WVFNommer", "U123456789"},
                                              {"Vraesteller", "M. van Wyk"},
                                              {"Telefoon", "021 555 0123"},
                                              {"Poskode", "7655"},
                                              {"Adreslyn1", "Posbus 12"},
                                              {"Adreslyn2", "Wellington"},
                                              {"Adreslyn3", "Paarl"},
                                              {"Adreslyn4", "Wes-Kaap"}};
    const std::map<QString, QVariant> employee{{"ID nommer", "8001015009087"},
                                               {"Belasting nr", "0123456789"}};
    // Stands in for the datasets by looking a field up under its source. For the balance choices
    // it answers true for field "1" alone, so Bal9 prints as 11 on the first line and Bal10 does
    // not print. An unknown source or field gives an empty value.
    const auto value = [&](const QString &source, const QString &field) -> QVariant {
        const std::map<QString, QVariant> *m = source == payslips::source::PaySheet   ? &paySheet
                                               : source == payslips::source::Company  ? &company
                                               : source == payslips::source::Employee ? &employee
                                                                                      : nullptr;
        if (source == payslips::source::Balances)
            return field == QStringLiteral("1");
        // Without a map the iterator still needs a value of the right type; the next line tests m
        // first and so never compares it with another map's end.
        const auto it = m ? m->find(field) : paySheet.end();
        return m && it != m->end() ? it->second : QVariant();
    };
    const QStringList lines = payslips::matrixLines(value, {}, QDate(2023, 4, 28));
    // Must hold before the lines are indexed, the highest index used being 27.
    ASSERT_EQ(lines.size(), 28);
    const std::map<int, QString> expected{
        {0, "PAYSHEET Kleinplaas Boerdery"},
        {1, "7     Mokoena T                    Driver"},
        {2, "Period: From:2023/04/01To:2023/04/30ID:8001015009087"},
        {3, "Tax no:0123456789         Werkspan :Wingerd"},
        {4, "----------------------------------------+-----------------------------"},
        {5, "EARNINGS          AMOUNT TARIFF SUBTOTAL|DEDUCTIONS   AMOUNT Balance"},
        {6, "Normal hours         160   25.5     4080|PAYE          245.5      11"},
        {17, "             GROSS EARNINGS :       4080|TOTAL DEDUCTIONS :    245.5"},
        {18, "              CASH EARNINGS :       4080|      NET INCOME :   3834.5"},
        {19, "Hours worked :160                       |    NET PAID OUT :     3835"},
        {20, "AVAILABLE LEAVE :12.5   DAYS            |2023/04/28"},
        {22, "UIF NO :U123456789     CONTACT :M. van Wyk"},
        {23, "TELEPHONE :021 555 0123       POSTAL CODE :7655"},
        {24, "ADDRESS :Posbus 12"},
        {25, "         Wellington"},
        {26, "         Wes-Kaap"},
    };
    for (const auto &[number, text] : expected)
        EXPECT_EQ(lines[number], text) << "line " << number;
    EXPECT_EQ(lines[7],
              QString(40, QLatin1Char(' ')) + QLatin1Char('|')); // line 2 of the deductions: no balance
    EXPECT_EQ(lines[27], QString());
}

// Two employees must give two sheets, with the second employee on the second. The paper size is a
// fractional number and is compared within 0.1.
TEST_F(ReportPayslips, ADotMatrixSheetHoldsOnePayslip)
{
    addMokoena(7);
    addMokoena(8, QStringLiteral("Naidoo N"));
    openTables();
    const Shown shown = run(PayslipLayout::DotMatrix);
    ASSERT_EQ(shown.pages, 2);
    EXPECT_TRUE(shown.pdf.value(1).contains(QStringLiteral("Naidoo N")));
    const platform::report::Report r = payslips::FR_A5MatrixPayslip();
    EXPECT_NEAR(r.page.paperSize().width(), 210.8, 0.1);
    EXPECT_NEAR(r.page.paperSize().height(), 148.4, 0.1);
}

TEST_F(ReportPayslips, NothingIsLeftSetAfterAnErrorOrWithoutAccept)
{
    addPayLines({1});
    addMokoena();
    openTables();
    // The employee master closed under the report.
    dm->Table12.close();
    // The command is called directly and not through run, because no preview is expected in either
    // half of this test.
    ui.onForm(QStringLiteral("BSOpsies"),
              [](QDialog &d) { platform::ui::click(d, QStringLiteral("BitBtn1")); });
    EXPECT_ANY_THROW(payslips::printReportPayslips(screen, PayslipLayout::OnePerPage));
    expectCleanedUp();
    // Opened again so that in the second half the closed dialog is the one reason why nothing
    // prints.
    dm->Table12.open();

    // Closed with the close box: no preview.
    ui.clearTranscript();
    ui.onForm(QStringLiteral("BSOpsies"), [](QDialog &d) { platform::ui::closeFromTitleBar(d); });
    payslips::printReportPayslips(screen, PayslipLayout::OnePerPage);
    // The transcript was cleared before this half and must hold just the rejected dialog. A
    // preview or a message would add another line and fail the comparison.
    EXPECT_EQ(ui.lines(), QStringList{QStringLiteral("form TBSOpsies -> rejected")});
    expectCleanedUp();
}

// With an earlier period on the screen the command must stop at a message, before the options
// dialog. The whole transcript is compared, so a dialog that opened after all would fail the test.
TEST_F(ReportPayslips, AnEarlierPeriodOnTheScreenIsRefused)
{
    addMokoena();
    openTables();
    data::shellState.ShowPreviousPeriod = true;
    payslips::printReportPayslips(screen, PayslipLayout::TwoPerPage);
    // The flag is global and would otherwise carry over into the tests that run after this one.
    data::shellState.ShowPreviousPeriod = false;
    // The message says that payslips of a previous period are printed with the button named in it.
    // It is matched exactly, including the two blanks before "period".
    EXPECT_EQ(ui.lines(),
              QStringList{QStringLiteral("information: Betaalstrokies van 'n vorige periode word gedruk "
                                         "met die knoppie \"Print a payslip of a previous  period\"")});
}

// Triggers all nine menu commands and checks that each leads to a preview under its own caption
// and cleans up afterwards. The object names differ between the three menus and are compared
// letter by letter, while the visible texts are the same.
TEST_F(ReportPayslips, EachPayslipMenuRunsItsThreeCommands)
{
    addMokoena();
    openTables();
    const struct
    {
        payslips::PayslipMenu menu;
        QStringList names;
    } menus[] = {
        {payslips::PayslipMenu::Basiese, {"Onepayslipperpage2", "wopayslipsperpage2", "DotMatrixPayslip1"}},
        {payslips::PayslipMenu::Basic, {"Onepayslipperpage3", "wopayslipsperpage3", "DotMatrixPayslip2"}},
        {payslips::PayslipMenu::Report, {"Onepayslipperpage1", "wopayslipsperpage1", "DotMatrixPayslpi1"}},
    };
    const QStringList captions{"One payslip per page", "Two payslips per page", "Dot Matrix Payslip"};
    // Registered once, ahead of the loop; these two handlers answer the dialogs of all nine
    // commands.
    ui.onForm(QStringLiteral("BSOpsies"),
              [](QDialog &d) { platform::ui::click(d, QStringLiteral("BitBtn1")); });
    QStringList previewed;
    ui.onForm(QStringLiteral("PreviewWindow"), [&](QDialog &d) { previewed << d.windowTitle(); });
    for (const auto &m : menus) {
        QMenu menu;
        QMenu *payslip = payslips::addPayslipMenu(menu, m.menu, [this] { return screen; });
        EXPECT_EQ(payslip->title(), QStringLiteral("Payslip"));
        // Guards the indexing in the loop below.
        ASSERT_EQ(payslip->actions().size(), 3);
        // Emptied for each menu, so that the comparison after the loop sees the three titles of
        // this menu in the order they were triggered.
        previewed.clear();
        for (int i = 0; i < 3; ++i) {
            QAction *action = payslip->actions()[i];
            EXPECT_EQ(action->objectName(), m.names[i]);
            EXPECT_EQ(action->text(), captions[i]);
            action->trigger();
        }
        EXPECT_EQ(previewed, captions); // each preview under its command's caption
        expectCleanedUp();
    }
}

} // namespace
