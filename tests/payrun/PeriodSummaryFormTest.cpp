// The period-summary window: its three uses by CallerCode.

#include "PayRunFixture.h"

#include "payrun/forms/Opsom.h"

#include "data/logic/PaySheetState.h"

#include "platform/core/Language.h"
#include "platform/db/Table.h"
#include "platform/report/Document.h"
#include "platform/ui/DbNavigator.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Opens the form on the fixture's data module and collects what it prints. The form reads global
// state (Formdata, shellState, the preview hook), so whatever SetUp puts there has to be taken
// away again for the next test.
class PeriodSummaryForm : public PayRunFixture
{
protected:
    void SetUp() override
    {
        PayRunFixture::SetUp();
        // Needs the base SetUp first, which makes the data module that dm holds.
        Formdata = dm.get();
        data::shellState.Stelsel = QStringLiteral("Payroll");
        // Stands in for the preview window, so that a print click stores its document and returns
        // at once. The hook belongs to the class and captures this fixture, so it must not outlive
        // the test.
        TFormOpsom::preview = [this](const platform::report::Document &doc, QWidget *) { printed << doc; };
    }
    void TearDown() override
    {
        // The hook and the Formdata pointer are cleared before the base TearDown, so neither is
        // left pointing at something already destroyed.
        TFormOpsom::preview = nullptr;
        data::resetSharedState();
        Formdata = nullptr;
        PayRunFixture::TearDown();
    }
    // Employees 1 to 3, each with a row on account 1 in periods 1 to 5; FIRMA's ranges 1 to 2
    // and periods 2 to 4.
    void history()
    {
        // Employee 3 and periods 1 and 5 get rows too but lie outside these ranges, so a form that
        // ignored a bound would show another total or another employee.
        setCompany({{QStringLiteral("BKlok"), 1},
                    {QStringLiteral("EKlok"), 2},
                    {QStringLiteral("BPeriode"), 2},
                    {QStringLiteral("EPeriode"), 4}});
        // Period p runs from the 1st to the 28th of month p + 2: period 2 starts on 2024/04/01 and
        // period 4 ends on 2024/06/28.
        for (int p = 1; p <= 5; ++p)
            addRow(QStringLiteral("PERIODES.DB"), {{QStringLiteral("Periodenr"), p},
                                                   {QStringLiteral("Begindatum"), QDate(2024, 2 + p, 1)},
                                                   {QStringLiteral("Einddatum"), QDate(2024, 2 + p, 28)}});
        // Each period credits 100 times the employee number, so periods 2 to 4 add up to 300 for
        // employee 1 and 600 for employee 2.
        for (int klok = 1; klok <= 3; ++klok) {
            addEmployee(klok, {},
                        {{QStringLiteral("Van & voorletters"), QStringLiteral("Werker %1").arg(klok)}});
            for (int p = 1; p <= 5; ++p)
                addRow(QStringLiteral("TRSAKSIE.DB"), {{QStringLiteral("Klok"), klok},
                                                       {QStringLiteral("Periode"), p},
                                                       {QStringLiteral("Rekening"), 1},
                                                       {QStringLiteral("Krediet"), 100.0 * klok}});
        }
    }

    QList<platform::report::Document> printed;
};

// Joins the text lines of all pages, so a test can look for a phrase without knowing its page or
// position.
QString allText(const platform::report::Document &doc)
{
    QStringList lines;
    for (const platform::report::Page &p : doc.pages)
        lines << p.textLines();
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TEST_F(PeriodSummaryForm, PerEmployeeItWalksTheEmployeeRangeAndClosesBeyondIt)
{
    history();
    // Set before the form is constructed, as the constructor may already act on it: the main
    // summary has its title before show().
    data::shellState.CallerCode = 1;
    data::shellState.ReportChoice = 2;
    TFormOpsom form;
    form.BeginDate = QDate(2024, 4, 1);
    form.EndDate = QDate(2024, 6, 28);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("EMPLOYEE SUMMARY"));
    EXPECT_EQ(form.DateLine->text(), QStringLiteral("From 2024/04/01 to 2024/06/28"));
    EXPECT_EQ(form.NumberLabel->text(), QStringLiteral("1"));
    EXPECT_EQ(form.NameLabel->text(), QStringLiteral("Werker 1"));
    // Three periods of 100, right-aligned in twelve characters; the leading spaces are part of the
    // expected text.
    EXPECT_EQ(form.CreditTotal->text(), QStringLiteral("      300.00"));
    EXPECT_FALSE(form.DBNavigator1->isVisibleTo(&form));
    EXPECT_FALSE(form.PrintMainButton->isVisibleTo(&form));
    EXPECT_TRUE(form.PrintEmployeeButton->isVisibleTo(&form));

    form.PrintEmployeeClick();
    // An ASSERT, since printed[0] does not exist if nothing was printed.
    ASSERT_EQ(printed.size(), 1);
    const QString text = allText(printed[0]);
    for (const char *expected : {"EMPLOYEE SALARY/WAGE SUMMARY", "Date from: 2024/04/01 to 2024/06/28",
                                 "1  Werker 1", "Totals:", "300.00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // CallerCode is back at 0 here, yet the Next click below still moves to employee 2. The walk
    // must not depend on the global still being 1.
    EXPECT_EQ(data::shellState.CallerCode, 0);

    form.NextButtonClick();
    EXPECT_EQ(form.NumberLabel->text(), QStringLiteral("2"));
    EXPECT_EQ(form.CreditTotal->text(), QStringLiteral("      600.00"));
    EXPECT_TRUE(form.isVisible());
    // Stepping past the last employee ends the dialog as Accepted, not as a cancel.
    form.NextButtonClick(); // employee 3 lies beyond EKlok
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// Periods 9 and 10 are not among the five that history() adds, so the date line has its words but
// blanks for both dates. The window must still open, on employee 1, from where one step back
// leaves the range and closes it.
TEST_F(PeriodSummaryForm, PreviousBeforeTheFirstEmployeeClosesAndMissingPeriodsGiveBlanks)
{
    history();
    setCompany({{QStringLiteral("BPeriode"), 9}, {QStringLiteral("EPeriode"), 10}});
    platform::core::setEnglish(false);
    data::shellState.CallerCode = 1;
    TFormOpsom form;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("WERKNEMER OPSOMMING"));
    EXPECT_EQ(form.DateLine->text(), QStringLiteral("Vanaf    tot   "));
    form.PreviousButtonClick();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(PeriodSummaryForm, TheMainSummaryListsTheAccountsAndPrintsThem)
{
    data::shellState.CallerCode = 0;
    data::shellState.ReportChoice = 1;
    setCompany({{QStringLiteral("FirmaNaam"), QStringLiteral("Boegoe Boerdery")}});
    setAccount(1, {{QStringLiteral("Krediet"), 1500.0}});
    setAccount(11, {{QStringLiteral("Debiet"), 200.0}});
    TFormOpsom form;
    // Checked before show(), so the title has to be set during construction.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Summary of period"));
    form.show();
    EXPECT_TRUE(form.PrintMainButton->isVisibleTo(&form));
    EXPECT_FALSE(form.PrintEmployeeButton->isVisibleTo(&form));
    EXPECT_FALSE(form.NextButton->isVisibleTo(&form));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    // Assigned after show() and still expected in the print, so the dates have to be read when the
    // print button is clicked.
    form.BeginDate = QDate(2024, 3, 1);
    form.EndDate = QDate(2025, 2, 28);
    form.PrintMainClick();
    ASSERT_EQ(printed.size(), 1);
    const QString text = allText(printed[0]);
    for (const char *expected :
         {"MAIN SALARY AND WAGE SUMMARY", "Boegoe Boerdery", "Payroll", "Page nr : 1",
          "Date : From : 2024/03/01", "To : 2025/02/28", "Number", "Totals :", "1500.00", "200.00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

// Here showing the form runs the calculation itself: 1 x 1000 is credited, the deduction of 100 is
// debited, and the net pay of 900 is written back to the pay sheet.
TEST_F(PeriodSummaryForm, CallerCodeTwoComputesWhenShown)
{
    addEmployee(1, {{QStringLiteral("Betaalmetode"), QStringLiteral("Kontantuitbetaling")},
                    {QStringLiteral("Hoev1"), 1.0},
                    {QStringLiteral("Tarief1"), 1000.0},
                    {QStringLiteral("Bedrag1"), 100.0}});
    // Loaded after the employee is added and before show(), because the calculation starts as soon
    // as the form is shown.
    data::loadPayLineFlags(payroll);
    data::shellState.CallerCode = 2;
    TFormOpsom form;
    form.show();
    EXPECT_EQ(form.DebitTotal->text(), QStringLiteral("      100.00"));
    EXPECT_EQ(form.CreditTotal->text(), QStringLiteral("     1000.00"));
    EXPECT_EQ(sheet(1, "Bedrag"), 900);
}
