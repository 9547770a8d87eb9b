// The contribution pairs and their report.

#include "PaySheetFixture.h"

#include "paysheet/forms/Bydrae.h"
#include "paysheet/logic/Contributions.h"

#include "support/PdfText.h"

#include "platform/core/RegionalSettings.h"
#include "platform/db/Table.h"
#include "platform/report/Render.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/testing/LayoutCheck.h"

#include <QPushButton>
#include <QRegularExpression>

using paysheet::ContributionPair;

// Six employees, of whom each test sees those that pass the company's selection, are paid and have
// an amount on an account of the pair. rows() checks that choice as text and readBack() checks the
// printed report. Accounts 11 to 20 are the deduction lines, so Bedrag3 is account 13 and Bedrag4
// account 14.
class Contributions : public PaySheetTest
{
protected:
    // Anna: 100 on earning line 3 (1 at 100), 250 on deduction line 3 (account 13); Ben: 0.004 on
    // account 13; Carl, not paid: 80; Dora: 125.5 on account 13 and 100 on account 14; Eva in a
    // work group after the range; Frans with a number after it.
    void SetUp() override
    {
        PaySheetTest::SetUp();
        // The regional settings are shared by the whole process, so the old ones are kept here and
        // put back in TearDown.
        saved_ = platform::core::RegionalSettings::current();
        platform::core::RegionalSettings settings;
        // The report test expects its dates in this form, whatever the machine's own settings are.
        settings.shortDateFormat = QStringLiteral("dd/MM/yyyy");
        platform::core::RegionalSettings::setCurrent(settings);
        // The number fills the last five digits of the ID: Dora's 4 becomes 00004 and her ID
        // 8001015000004. The last two digits that rows() prints therefore identify the employee.
        auto employee = [this](int nommer, const char *name, const Values &sheet) {
            addEmployee(nommer, QString::fromUtf8(name), sheet, true,
                        {{QStringLiteral("ID nommer"),
                          QStringLiteral("80010150%1").arg(nommer, 5, 10, QLatin1Char('0'))}});
        };
        employee(1, "Anna",
                 {{QStringLiteral("Hoev3"), 1.0},
                  {QStringLiteral("Tarief3"), 100.0},
                  {QStringLiteral("Bedrag3"), 250.0},
                  {QStringLiteral("Werkspan"), QStringLiteral("B")}});
        employee(2, "Ben", {{QStringLiteral("Bedrag3"), 0.004}, {QStringLiteral("Bedrag4"), 0.0}});
        employee(
            3, "Carl",
            {{QStringLiteral("Bedrag3"), 80.0}, {QStringLiteral("Betaal"), QStringLiteral("Betaal nie")}});
        employee(4, "Dora",
                 {{QStringLiteral("Bedrag3"), 125.5},
                  {QStringLiteral("Bedrag4"), 100.0},
                  {QStringLiteral("Werkspan"), QStringLiteral("C")}});
        employee(5, "Eva",
                 {{QStringLiteral("Bedrag3"), 10.0}, {QStringLiteral("Werkspan"), QStringLiteral("X")}});
        employee(60, "Frans", {{QStringLiteral("Bedrag3"), 10.0}});
        // The group range ends at W, which keeps Eva's X out, and the numbers end at 50, which
        // keeps out Frans with 60. The lower group bound is empty and so sets no limit.
        setCompany({{QStringLiteral("FirmaNaam"), QStringLiteral("Korvel Boerdery")},
                    {QStringLiteral("BWspan"), QString()},
                    {QStringLiteral("EWspan"), QStringLiteral("W")},
                    {QStringLiteral("BKlok"), 1},
                    {QStringLiteral("EKlok"), 50}});
        // Opened last, after the employees and the company are written. A test that changes the
        // company later has to refresh Tablemagt.
        openTables();
    }
    void TearDown() override
    {
        // Both the settings and TBydraeForm::now are static and would carry over into the next
        // test. The clock is put back even for the tests that leave it alone.
        platform::core::RegionalSettings::setCurrent(saved_);
        TBydraeForm::now = [] { return QDateTime::currentDateTime(); };
        PaySheetTest::TearDown();
    }
    // "Nommer Naam ID employer employee" per row.
    std::string rows(const ContributionPair &pair)
    {
        QStringList out;
        for (const paysheet::ContributionRow &r : paysheet::contributionRows(*dm, pair))
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(r.nommer)
                       .arg(r.naam, r.idNommer.right(2), paysheet::randText(r.werkgewer),
                            paysheet::randText(r.werknemer));
        return out.join(QLatin1Char('|')).toStdString();
    }
    // The PDF's text, every page, with runs of blanks made one.
    QString readBack(const platform::report::Document &doc)
    {
        const QString path = QDir(dir.path()).filePath(QStringLiteral("contributions.pdf"));
        QString error;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(platform::report::exportPdf(doc, path, &error)) << error.toStdString();
        // Line ends are not among the blanks replaced, so an expected text can span several lines
        // and thereby check their order.
        return pdftext::pages(path)
            .join(QLatin1Char('\n'))
            .replace(QRegularExpression(QStringLiteral("[ \t]+")), QStringLiteral(" "));
    }
    platform::core::RegionalSettings saved_;
};

// Accounts 1 to 10 are the earning amounts Bedr1 to Bedr10; from 11 on, 10 is taken off, so
// account 13 is Bedrag3. A number outside 1 to 20 gives an empty field name.
TEST_F(Contributions, AccountsAreTheEarningAndDeductionAmounts)
{
    const std::pair<int, const char *> cases[] = {{1, "Bedr1"},     {10, "Bedr10"}, {11, "Bedrag1"},
                                                  {20, "Bedrag10"}, {0, ""},        {21, ""}};
    for (const auto &[account, field] : cases)
        EXPECT_EQ(paysheet::contributionAmountField(account).toStdString(), field) << account;
    // Less than one cent either way counts as zero; a whole cent, positive or negative, does not.
    const std::pair<double, bool> zero[] = {
        {0.004, true}, {-0.0099, true}, {0.01, false}, {-0.01, false}, {0, true}};
    for (const auto &[amount, counts] : zero)
        EXPECT_EQ(paysheet::countsAsZero(amount), counts) << amount;
    // The amount is written without padding to two decimals: 125.5 stays 125.5 and 250 gets no
    // decimal point.
    EXPECT_EQ(paysheet::randText(250).toStdString(), "R 250");
    EXPECT_EQ(paysheet::randText(125.5).toStdString(), "R 125.5");
    EXPECT_EQ(paysheet::randText(0).toStdString(), "R 0");
}

// An employee is left out when both amounts of the pair count as zero; one amount is enough for a
// row. For accounts 3 and 13 Dora has 0 and 125.5 and is listed with R 0. For 5 and 14 Anna has
// nothing on either side and is missing.
TEST_F(Contributions, RowsOfThePaidEmployeesInTheSelectionWithAnAmount)
{
    // Ben's 0.004 counts as zero; Carl is not paid; Eva and Frans lie outside the company's ranges.
    const std::pair<ContributionPair, const char *> cases[] = {
        {{QStringLiteral("Union"), 13, 14}, "1 Anna 01 R 250 R 0|4 Dora 04 R 125.5 R 100"},
        {{QStringLiteral("Same"), 13, 13}, "1 Anna 01 R 250 R 250|4 Dora 04 R 125.5 R 125.5"},
        {{QStringLiteral("Split"), 3, 13}, "1 Anna 01 R 100 R 250|4 Dora 04 R 0 R 125.5"},
        {{QStringLiteral("Only employee"), 5, 14}, "4 Dora 04 R 0 R 100"},
        {{QStringLiteral("Nothing"), 6, 15}, ""},
    };
    for (const auto &[pair, expected] : cases)
        EXPECT_EQ(rows(pair), expected) << pair.beskrywing.toStdString();
}

// Without the upper group Eva comes in, and without the upper number Frans does. Ben stays out,
// since his 0.004 still counts as zero.
TEST_F(Contributions, EmptyBoundsDoNotLimitAndThePaySheetStaysOnItsRecord)
{
    setCompany({{QStringLiteral("EWspan"), QString()}, {QStringLiteral("EKlok"), QVariant()}});
    // The table was opened in SetUp, before the company was changed, and has to read the record
    // again.
    dm->Tablemagt.refresh();
    // Put on Dora, away from the first record, so that the last check notices if gathering the
    // rows moves the pay sheet.
    ASSERT_TRUE(dm->Table16.locate({QStringLiteral("Nommer")}, {4}));
    EXPECT_EQ(rows({QStringLiteral("Union"), 13, 15}),
              "1 Anna 01 R 250 R 0|4 Dora 04 R 125.5 R 0|5 Eva 05 R 10 R 0|60 Frans 60 R 10 R 0");
    EXPECT_EQ(dm->Table16.fieldByName(QStringLiteral("Nommer")).asInteger(), 4);
}

// The employer column adds up to 250 + 125.5 = 375.5 and the employee column to 0 + 100; together
// 475.5 is payable for two contributors. The print time is passed in, which keeps the footer the
// same on every run.
TEST_F(Contributions, TheReportPrintsTheRowsAndTotals)
{
    const ContributionPair pair{QStringLiteral("Pension fund"), 13, 14};
    const QString text = readBack(paysheet::contributionReport(
        paysheet::contributionRows(*dm, pair), pair, QStringLiteral("Korvel Boerdery"), periodBegin,
        periodEnd, QDateTime(QDate(2024, 3, 15), QTime(10, 5, 7))));
    // The line breaks inside these texts matter: they show that the heading lines follow each
    // other directly, and likewise the three total lines.
    for (const char *expected :
         {"EMPLOYER AND EMPLOYEE CONTRIBUTIONS\nKorvel Boerdery\nPeriod: 01/03/2024 to 31/03/2024",
          "Pension fund\nNumber, Name ID Number Employer Employee\n",
          "\n4 Dora 8001015000004 R 125.5 R 100\n",
          "\n TOTAL R 375.5 R 100\n TOTAL AMOUNT PAYABLE R 475.5\n NUMBER OF CONTRIBUTORS 2\n",
          "Printed: 15/03/2024, 10:05:07 Page: 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // The text tool may run the blank of a narrow "R 0" into it.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\n1 Anna 8001015000001 R 250 R ?0\n"))))
        << text.toStdString();
    // Neither may appear in any part of the report: Ben's amount counts as zero and Carl is not
    // paid.
    EXPECT_FALSE(text.contains(QStringLiteral("Ben")));
    EXPECT_FALSE(text.contains(QStringLiteral("Carl")));
}

// The same deductions stand in both columns, so the amount payable is 2 x 375.5 = 751. The company
// name is empty and the print time null here, and the totals are still printed.
TEST_F(Contributions, APairNamingOneAccountTwiceCountsItTwice)
{
    const ContributionPair pair{QStringLiteral("Same"), 13, 13};
    const QString text = readBack(paysheet::contributionReport(paysheet::contributionRows(*dm, pair), pair,
                                                               QString(), periodBegin, periodEnd, {}));
    EXPECT_TRUE(text.contains(QStringLiteral(" TOTAL R 375.5 R 375.5"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" TOTAL AMOUNT PAYABLE R 751"))) << text.toStdString();
}

// Adds the stored pairs from Bydraes.db, which the form steps through, to the employees of the
// base fixture.
class ContributionsForm : public Contributions
{
protected:
    void addPair(const char *name, int employer, int employee)
    {
        addRow(QStringLiteral("Bydraes.db"), {{QStringLiteral("Beskrywing"), QString::fromUtf8(name)},
                                              {QStringLiteral("Werkgewer Rekening"), employer},
                                              {QStringLiteral("Werknemer Rekening"), employee}});
    }
};

// Two pairs are stored and the form is moved to the second, so a report on the first pair would
// show up as the wrong name and total.
TEST_F(ContributionsForm, PrintsTheCurrentPairAndClosesThePairsWhenFreed)
{
    addPair("Medical", 3, 13);
    addPair("Union", 13, 14);
    // Fixes the time printed in the footer; TearDown puts the real clock back.
    TBydraeForm::now = [] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)); };
    QStringList printed;
    // Registered before the click, because the preview opens and closes during it. The cast relies
    // on this name belonging to a preview window, which the check of the log below confirms by
    // class.
    ui.onForm(QStringLiteral("FR_Bydrae"), [&printed](QDialog &window) {
        for (const auto &page : static_cast<platform::report::PreviewWindow &>(window).document().pages)
            printed << page.textLines();
    });
    {
        TBydraeForm form;
        EXPECT_EQ(form.windowTitle().toStdString(), "Contributions");
        ASSERT_TRUE(dm->BydraeTable.active());
        form.show();
        EXPECT_EQ(platform::ui::checkLayout(form).lines(), QStringList());
        form.DBNavigator1->click(platform::ui::NavButton::Last);
        // The first pair has employer account 3, so 13 shows that the combo box followed the
        // navigator.
        EXPECT_EQ(form.WerkgewerRekening->currentText().toStdString(), "13");
        form.PrintButton->click();
        // The whole log is compared, so a message box or a second window would also fail the test.
        EXPECT_EQ(ui.lines().join(QLatin1Char('\n')).toStdString(),
                  "form platform::report::PreviewWindow -> rejected");
        EXPECT_TRUE(printed.contains(QStringLiteral("Union")));
        EXPECT_TRUE(printed.contains(QStringLiteral("R 475.5")));
        EXPECT_TRUE(printed.contains(QStringLiteral("Printed: 15/03/2024, 10:00:00")));
        form.DoneButton->click();
        EXPECT_EQ(form.result(), int(QDialog::Accepted));
    }
    // Checked after the block, when the form has been destroyed.
    EXPECT_FALSE(dm->BydraeTable.active());
}

// Goes the user's way, from Insert through the two account lists to Post, and then looks at what
// reached the table.
TEST_F(ContributionsForm, NavigatorAddsAPairThroughTheLookUps)
{
    TBydraeForm form;
    form.DBNavigator1->click(platform::ui::NavButton::Insert);
    dm->BydraeTable.fieldByName(QStringLiteral("Beskrywing")).setAsString(QStringLiteral("Provident"));
    // activated is emitted by hand because Qt sends it for a choice by the user, not when code
    // changes the index.
    emit form.WerkgewerRekening->activated(form.WerkgewerRekening->findText(QStringLiteral("5")));
    emit form.WerknemerRekening->activated(form.WerknemerRekening->findText(QStringLiteral("15")));
    form.DBNavigator1->click(platform::ui::NavButton::Post);
    // A second table on the same data shows what was really posted, not what the form's table
    // holds in its edit buffer.
    platform::db::Table pairs(payroll, QStringLiteral("Bydraes.db"));
    pairs.open();
    ASSERT_EQ(pairs.recordCount(), 1);
    EXPECT_EQ(pairs.fieldByName(QStringLiteral("Werkgewer Rekening")).asInteger(), 5);
    EXPECT_EQ(pairs.fieldByName(QStringLiteral("Werknemer Rekening")).asInteger(), 15);
}
