#include "PayslipFixture.h"

#include "payslips/logic/PaysheetHistory.h"
#include "payslips/logic/PreviousPayslips.h"

#include "support/GoldenFile.h"
#include "support/PdfText.h"
#include "support/TestSupport.h"

#include "platform/report/Render.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using payslips::PreviousPrintout;

namespace {

// Periods 1 and 2 posted: 1, 5 (not paid) and 9 in period 1; 1 and 7 in period 2.
class PreviousPeriodPrintout : public PayslipTest
{
protected:
    void SetUp() override
    {
        PayslipTest::SetUp();
        addPeriod(1, QDate(2023, 2, 1), QDate(2023, 2, 28));
        addPeriod(2, QDate(2023, 3, 1), QDate(2023, 3, 31));
        const QString obrien = QStringLiteral("O'Brien");
        posted(1, 1, QStringLiteral("Adams A"), QStringLiteral("Betaal"),
               {{QStringLiteral("Werkspan"), obrien},
                {QStringLiteral("Totverd"), 1234.5},
                {QStringLiteral("Bedrag2"), 12.5},
                {QStringLiteral("Bedrag1"), 100},
                {QStringLiteral("SDLAmount"), 12.5}});
        posted(1, 5, QStringLiteral("Botha B"), QStringLiteral("Betaal nie"));
        posted(1, 9, QStringLiteral("Cele, C"), QStringLiteral("Betaal"),
               {{QStringLiteral("Totverd"), 10000000},
                {QStringLiteral("Bedrag2"), 148.81},
                {QStringLiteral("Bedrag1"), 2500000},
                {QStringLiteral("SDLAmount"), 100000}});
        posted(2, 7, QStringLiteral("Dube D"), QStringLiteral("Betaal"),
               {{QStringLiteral("Werkspan"), obrien}});
        posted(2, 1, QStringLiteral("Adams A"), QStringLiteral("Betaal"));
        for (int n : {1, 5, 7, 9})
            addRow(QStringLiteral("AANSTEL.DB"),
                   {{QStringLiteral("Nommer"), n},
                    {QStringLiteral("Posbenaming"), QStringLiteral("Tractor driver")},
                    {QStringLiteral("ID nommer"), QStringLiteral("800101500900%1").arg(n)}});
        addPayLines({1, 0, 2, 1});
        openTables();
        dm->Table3.open();
        // As the previous-period view has it: the employee master following the posted record.
        dm->Table12.setMasterLink(&dm->Table3, {QStringLiteral("Nommer")}, {QStringLiteral("Nommer")});
    }

    void addPeriod(int number, QDate begin, QDate end)
    {
        addRow(QStringLiteral("PERIODES.DB"), {{QStringLiteral("Periodenr"), number},
                                               {QStringLiteral("Begindatum"), begin},
                                               {QStringLiteral("Einddatum"), end}});
    }

    void posted(int period, int nommer, const QString &naam, const QString &betaal, const Row &more = {})
    {
        Row row{{QStringLiteral("Periode"), period},
                {QStringLiteral("Nommer"), nommer},
                {QStringLiteral("Naam"), naam},
                {QStringLiteral("Betaal"), betaal},
                {QStringLiteral("Beskr1"), QStringLiteral("Normal hours")},
                {QStringLiteral("Hoev1"), 160 + period},
                {QStringLiteral("Beskr2"), QStringLiteral("Rations")},
                {QStringLiteral("NKleing"), 1000 * period + nommer}};
        addRow(QStringLiteral("BSTAAT1.DB"), row + more);
    }

    // The previous-period view on a period: PERIODES there, the posted pay sheets following it.
    void show(int period)
    {
        ASSERT_TRUE(dm->Table6.locate({QStringLiteral("Periodenr")}, {period}));
        dm->Table3.first();
    }

    QList<int> shownNumbers()
    {
        QList<int> numbers;
        for (dm->Table3.first(); !dm->Table3.eof(); dm->Table3.next())
            numbers << dm->Table3.fieldByName(QStringLiteral("Nommer")).asInteger();
        return numbers;
    }

    QString exported(const platform::report::Report &layout, const payslips::PeriodDates &dates)
    {
        payslips::PreviousPayslipSources sources(*dm, datasets, dates);
        const platform::report::Document doc = platform::report::prepare(layout, sources.sources());
        const QString pdf = dir.filePath(layout.title + QStringLiteral(".pdf"));
        EXPECT_TRUE(platform::report::exportPdf(doc, pdf));
        return pdf;
    }

    static QString line(const QString &page, const QString &containing)
    {
        for (const QString &l : page.split(QLatin1Char('\n')))
            if (l.contains(containing))
                return l;
        return {};
    }
    int marksRecords()
    {
        return datasets.CDS_PrevPayslip.active() ? datasets.CDS_PrevPayslip.recordCount() : 0;
    }
};

TEST_F(PreviousPeriodPrintout, RangeListsHoldOnlyTheShownPeriodsEmployees)
{
    for (const auto &[period, expected] :
         {std::pair{1, QList<int>{1, 5, 9}}, std::pair{2, QList<int>{1, 7}}}) {
        show(period);
        QList<int> numbers;
        for (const payslips::PostedEmployee &e : payslips::postedEmployees(dm->Table3))
            numbers << e.nommer;
        EXPECT_EQ(numbers, expected) << "period " << period;
    }
    show(2);
    EXPECT_EQ(payslips::postedEmployees(dm->Table3).value(1).naam, QStringLiteral("Dube D"));
}

TEST_F(PreviousPeriodPrintout, TheRangeSelectsPaidOrNotInEmployeeOrderAndIsUndoneAfterwards)
{
    struct Case
    {
        int period, from, to;
        QList<int> printed;
        QDate begin, end;
    };
    const QList<Case> cases{
        {1, 1, 9999, {1, 5, 9}, QDate(2023, 2, 1), QDate(2023, 2, 28)},
        {1, 5, 5, {5}, QDate(2023, 2, 1), QDate(2023, 2, 28)}, // not paid, printed
        {1, 2, 4, {}, QDate(2023, 2, 1), QDate(2023, 2, 28)},  // between the period's employees
        {2, 1, 6, {1}, QDate(2023, 3, 1), QDate(2023, 3, 31)},
        {2, 8, 9999, {}, QDate(2023, 3, 1), QDate(2023, 3, 31)}, // 9 is in period 1 only
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "period " << c.period << " range " << c.from << ".." << c.to);
        show(c.period);
        const QList<int> all = shownNumbers();
        {
            PreviousPrintout printout(dm->Table3, dm->Table6, dm->Table1, datasets.CDS_PrevPayslip,
                                      QStringLiteral("A4 Betaalstaat"), c.from, c.to);
            ASSERT_TRUE(printout.valid());
            EXPECT_EQ(printout.dates().begin, c.begin);
            EXPECT_EQ(printout.dates().end, c.end);
            EXPECT_EQ(shownNumbers(), c.printed);
            EXPECT_EQ(marksRecords(), 1);
        }
        EXPECT_FALSE(dm->Table3.filtered());
        EXPECT_EQ(shownNumbers(), all);
        EXPECT_EQ(marksRecords(), 0);
    }
}

TEST_F(PreviousPeriodPrintout, TypesGiveTheirLayoutAndMarks)
{
    // REKENING: line 1 in money, 2 in kind, 3 employer contribution, 4 in money; 5 to 10 absent.
    const QString h = QStringLiteral("#"), b = QStringLiteral(" ");
    const std::array<QString, 4> money{h, b, b, h}, notMoney{b, h, h, b};
    struct Case
    {
        QString koevert, layout, heading;
        std::array<QString, 4> marks;
    };
    const QList<Case> cases{
        {QStringLiteral("A4 Betaalstaat"), QStringLiteral("FR_PrevPayslip"), QStringLiteral("C"), money},
        {QStringLiteral("A4 Loonstaat"), QStringLiteral("FR_PrevPayslip1"), QStringLiteral("C"), money},
        {QStringLiteral("A4 Loonkoevert"), QStringLiteral("FR_PrevPayslip2"), QStringLiteral("C"), money},
        {QStringLiteral("2Koeverte op A4"), QStringLiteral("FR_PrevPayslip3"), QStringLiteral("N"), notMoney},
        {QStringLiteral("A5 Loonkoevert"), QStringLiteral("FR_PrevPayslip4"), QStringLiteral("C"), money},
        {QStringLiteral("A5 Teksstaat"), QStringLiteral("FR_PrevPayslip4"), QStringLiteral("C"), money},
        {QString(), QStringLiteral("FR_PrevPayslip4"), QStringLiteral("C"), money},
    };
    show(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.koevert.toStdString());
        PreviousPrintout printout(dm->Table3, dm->Table6, dm->Table1, datasets.CDS_PrevPayslip, c.koevert, 1,
                                  9999);
        EXPECT_EQ(printout.type().layout, c.layout);
        EXPECT_EQ(printout.type().markHeading, c.heading);
        platform::db::MemDataset &marks = datasets.CDS_PrevPayslip;
        ASSERT_EQ(marks.recordCount(), 1);
        marks.first();
        for (int k = 1; k <= 10; ++k) {
            const QString expected = k <= 4 ? c.marks[std::size_t(k - 1)] : QString();
            EXPECT_EQ(marks.fieldByName(QStringLiteral("Label%1").arg(17 + k)).asString(), expected)
                << "line " << k;
        }
    }
    EXPECT_EQ(payslips::previousPayslipTypes(),
              QStringList({QStringLiteral("A5 Loonkoevert"), QStringLiteral("A4 Loonkoevert"),
                           QStringLiteral("A4 Loonstaat"), QStringLiteral("A4 Betaalstaat"),
                           QStringLiteral("2Koeverte op A4")}));
}

TEST_F(PreviousPeriodPrintout, APostedRecordWhosePeriodIsMissingSetsNothingUp)
{
    posted(4, 3, QStringLiteral("Els E"), QStringLiteral("Betaal"));
    dm->Table3.refresh();
    dm->Table3.clearMasterLink();
    dm->Table3.setRange({4}, {4});
    dm->Table3.first();
    {
        PreviousPrintout printout(dm->Table3, dm->Table6, dm->Table1, datasets.CDS_PrevPayslip,
                                  QStringLiteral("A4 Betaalstaat"), 1, 9999);
        EXPECT_FALSE(printout.valid());
        EXPECT_FALSE(dm->Table3.filtered());
        EXPECT_EQ(marksRecords(), 0);
    }
    EXPECT_EQ(payslips::invalidPeriodMessage(), QStringLiteral("Period number and dates are invalid."));
    EXPECT_EQ(shownNumbers(), QList<int>{3});
}

TEST_F(PreviousPeriodPrintout, TheA4PayslipPrintsOnePageEachWithThePeriodsDatesAndTheMoneyMarks)
{
    const QVariant begin = dm->Tablemagt.fieldByName(QStringLiteral("BPerDatum")).value();
    const QVariant end = dm->Tablemagt.fieldByName(QStringLiteral("EPerDatum")).value();
    show(1);
    QString pdf;
    {
        PreviousPrintout printout(dm->Table3, dm->Table6, dm->Table1, datasets.CDS_PrevPayslip,
                                  QStringLiteral("A4 Betaalstaat"), 1, 5);
        ASSERT_TRUE(printout.valid());
        ASSERT_EQ(printout.type().layout, QStringLiteral("FR_PrevPayslip"));
        pdf = exported(payslips::FR_PrevPayslip(), printout.dates());
    }
    const QStringList pages = pdftext::pages(pdf);
    ASSERT_EQ(pages.size(), 2); // 9 outside the range
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Adams A")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Botha B"))); // not paid
    EXPECT_TRUE(line(pages[1], QStringLiteral("ID no :")).contains(QStringLiteral("8001015009005")));
    for (const QString &caption : {QStringLiteral("PAYSHEET"),
                                   QStringLiteral("Postcode :"),
                                   QStringLiteral("Personnel Manager:"),
                                   QStringLiteral("Tel:"),
                                   QStringLiteral("UIF Number:"),
                                   QStringLiteral("Attach Here"),
                                   QStringLiteral("Job title:"),
                                   QStringLiteral("Tax no:"),
                                   QStringLiteral("PAYMENT METHOD"),
                                   QStringLiteral("Period from:"),
                                   QStringLiteral("ID no :"),
                                   QStringLiteral("to:"),
                                   QStringLiteral("Available leave:"),
                                   QStringLiteral("Hours Worked:"),
                                   QStringLiteral("Date of submission:"),
                                   QStringLiteral("EARNINGS"),
                                   QStringLiteral("TARIFF"),
                                   QStringLiteral("SUB-TOT"),
                                   QStringLiteral("TAXABLE AMOUNTS"),
                                   QStringLiteral("TOTAL PACKAGE"),
                                   QStringLiteral("AMOUNT PAYABLE FOR DEDUCTIONS"),
                                   QStringLiteral("DEDUCTIONS"),
                                   QStringLiteral("BALANCE"),
                                   QStringLiteral("TOTAL DEDUCTIONS"),
                                   QStringLiteral("CALCULATE NET"),
                                   QStringLiteral("NET PAYABLE"),
                                   QStringLiteral("ACKNOWLEDGEMENT OF RECEIPT"),
                                   QStringLiteral("Date: "),
                                   QStringLiteral("SIGNATURE"),
                                   QStringLiteral("APPROVAL: IMMEDIATE HEAD")})
        EXPECT_TRUE(pages[0].contains(caption)) << caption.toStdString();
    // Period 1's dates, not the company record's.
    EXPECT_TRUE(line(pages[0], QStringLiteral("Period from:")).contains(QStringLiteral("2023/02/01")));
    EXPECT_TRUE(line(pages[0], QStringLiteral("to:")).contains(QStringLiteral("2023/02/28")));
    // Hours in money format; line 1 is paid in money, line 2 in kind.
    const QString hours = line(pages[0], QStringLiteral("Normal hours")).simplified();
    EXPECT_TRUE(hours.contains(QStringLiteral("161.00"))) << hours.toStdString();
    EXPECT_TRUE(hours.endsWith(QLatin1Char('#'))) << hours.toStdString();
    EXPECT_FALSE(line(pages[0], QStringLiteral("Rations")).contains(QLatin1Char('#')));
    EXPECT_TRUE(line(pages[0], QStringLiteral("SUB-TOT")).simplified().endsWith(QStringLiteral(" C")));

    const QString info = pdftext::info(pdf);
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
    EXPECT_EQ(dm->Tablemagt.fieldByName(QStringLiteral("BPerDatum")).value(), begin);
    EXPECT_EQ(dm->Tablemagt.fieldByName(QStringLiteral("EPerDatum")).value(), end);
}

TEST_F(PreviousPeriodPrintout, TheCompactPayslipsPrintOnePerSheetOfTheirPaper)
{
    struct Case
    {
        platform::report::Report layout;
        const char *pageSize; // as pdfinfo gives it
    };
    const QList<Case> cases{{payslips::FR_PrevPayslip1(), "595 x 842 pts"},
                            {payslips::FR_PrevPayslip2(), "595 x 842 pts"},
                            {payslips::FR_PrevPayslip4(), "595 x 420 pts"}};
    show(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout.title.toStdString());
        QString pdf;
        {
            PreviousPrintout printout(dm->Table3, dm->Table6, dm->Table1, datasets.CDS_PrevPayslip,
                                      QStringLiteral("A4 Loonstaat"), 5, 9);
            ASSERT_TRUE(printout.valid());
            pdf = exported(c.layout, printout.dates());
        }
        const QStringList pages = pdftext::pages(pdf);
        ASSERT_EQ(pages.size(), 2);
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Botha B")));
        EXPECT_TRUE(pages[1].contains(QStringLiteral("Cele, C")));
        for (const QString &caption :
             {QStringLiteral("PAYSHEET"),         QStringLiteral("Kleinplaas Boerdery"),
              QStringLiteral("Period: From"),     QStringLiteral("ID No:"),
              QStringLiteral("Tax No:"),          QStringLiteral("EARNINGS"),
              QStringLiteral("QUANTITY"),         QStringLiteral("SUB-TOT"),
              QStringLiteral("DEDUCTIONS"),       QStringLiteral("BALANCE"),
              QStringLiteral("Hours Worked:"),    QStringLiteral("GROSS INCOME"),
              QStringLiteral("TOTAL DEDUCTIONS"), QStringLiteral("Available leave:"),
              QStringLiteral("CASH EARNINGS"),    QStringLiteral("CALCULATE NET"),
              QStringLiteral("NET ROUNDED"),      QStringLiteral("UIF Number:"),
              QStringLiteral("Contact:"),         QStringLiteral("Tel:"),
              QStringLiteral("Address:"),         QStringLiteral("Postcode:")})
            EXPECT_TRUE(pages[0].contains(caption)) << caption.toStdString();
        const QString dates = line(pages[0], QStringLiteral("Period: From")).simplified();
        EXPECT_TRUE(dates.contains(QStringLiteral("2023/02/01 To 2023/02/28"))) << dates.toStdString();
        const QString heads = line(pages[0], QStringLiteral("QUANTITY")).simplified();
        EXPECT_TRUE(
            heads.startsWith(QStringLiteral("EARNINGS AMOUNT QUANTITY SUB-TOT C DEDUCTIONS AMOUNT BALANCE")))
            << heads.toStdString();
        const QString hours = line(pages[0], QStringLiteral("Normal hours")).simplified();
        EXPECT_TRUE(hours.contains(QStringLiteral("161"))) << hours.toStdString();
        EXPECT_TRUE(hours.contains(QLatin1Char('#'))) << hours.toStdString();
        EXPECT_FALSE(line(pages[0], QStringLiteral("Rations")).contains(QLatin1Char('#')));
        EXPECT_TRUE(pdftext::info(pdf).contains(QString::fromLatin1(c.pageSize)))
            << pdftext::info(pdf).toStdString();
    }
}

// The browser reads every posted pay sheet, in period order.
class PaysheetHistory : public PreviousPeriodPrintout
{
protected:
    void SetUp() override
    {
        PreviousPeriodPrintout::SetUp();
        dm->Table3.clearMasterLink();
        dm->Table3.setIndexName(QStringLiteral("PerNumeries"));
    }

    QList<std::pair<int, int>> shown()
    {
        QList<std::pair<int, int>> records;
        for (dm->Table3.first(); !dm->Table3.eof(); dm->Table3.next())
            records.append({dm->Table3.fieldByName(QStringLiteral("Periode")).asInteger(),
                            dm->Table3.fieldByName(QStringLiteral("Nommer")).asInteger()});
        return records;
    }

    void apply(const payslips::HistoryChoice &choice)
    {
        const std::optional<platform::db::Filter> filter = payslips::historyFilter(choice);
        ASSERT_TRUE(filter.has_value());
        dm->Table3.setFilter(*filter);
        dm->Table3.setFiltered(!filter->isAll());
    }
};

TEST_F(PaysheetHistory, TheBoxesSelectByPeriodEmployeeAndWorkGroup)
{
    using Records = QList<std::pair<int, int>>;
    const QString obrien = QStringLiteral("O'Brien");
    struct Case
    {
        const char *name;
        payslips::HistoryChoice choice;
        Records records;
    };
    const QList<Case> cases{
        {"none ticked", {}, Records{{1, 1}, {1, 5}, {1, 9}, {2, 1}, {2, 7}}},
        {"period 2", {.period = true, .periode = 2}, Records{{2, 1}, {2, 7}}},
        {"period 2, employee 1",
         {.period = true, .periode = 2, .employee = true, .employeeText = QStringLiteral(" 1 ")},
         Records{{2, 1}}},
        {"employee 1 in both periods",
         {.employee = true, .employeeText = QStringLiteral("1")},
         Records{{1, 1}, {2, 1}}},
        {"work group, trimmed",
         {.workGroup = true, .workGroupText = obrien + QStringLiteral("  ")},
         Records{{1, 1}, {2, 7}}},
        {"unticked boxes keep no condition",
         {.periode = 2, .employeeText = QStringLiteral("abc")},
         Records{{1, 1}, {1, 5}, {1, 9}, {2, 1}, {2, 7}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        apply(c.choice);
        EXPECT_EQ(shown(), c.records);
    }
}

TEST_F(PaysheetHistory, AnEmployeeNumberThatIsNotWholeIsRefused)
{
    for (const QString &typed : {QStringLiteral("abc"), QString(), QStringLiteral("3.5")}) {
        QString error;
        EXPECT_FALSE(payslips::historyFilter({.employee = true, .employeeText = typed}, &error).has_value());
        EXPECT_EQ(error, QStringLiteral("'%1' is not a valid integer value").arg(typed));
    }
}

TEST_F(PaysheetHistory, DatumsRunsFromTheFirstPeriodToTheLast)
{
    const payslips::PeriodDates dates = payslips::allPeriodDates(dm->Table6);
    EXPECT_EQ(dates.begin, QDate(2023, 2, 1));
    EXPECT_EQ(dates.end, QDate(2023, 4, 30));
    const std::optional<payslips::PeriodDates> two = payslips::periodDates(dm->Table6, 2);
    ASSERT_TRUE(two.has_value());
    EXPECT_EQ(two->begin, QDate(2023, 3, 1));
    EXPECT_EQ(two->end, QDate(2023, 3, 31));
    EXPECT_FALSE(payslips::periodDates(dm->Table6, 7).has_value());
}

TEST_F(PaysheetHistory, TheExportWritesTheShownRecordsInThePayrollFolder)
{
    apply({.period = true, .periode = 1});
    const QString path = payslips::paysheetExportPath(payroll);
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(payroll).absoluteFilePath());
    payslips::writePaysheetExport(dm->Table3, path);
    EXPECT_TRUE(testsupport::matchesGolden(testsupport::readFile(path),
                                           QStringLiteral("payslips/reports/Paysheet_Export.csv")));
}

} // namespace
