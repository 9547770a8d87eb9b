#include "PayslipFixture.h"

#include "payslips/forms/BSOpsies.h"
#include "payslips/forms/CurrentPeriodCommands.h"
#include "payslips/logic/CurrentPeriodReports.h"

#include "data/logic/PaySheetState.h"

#include "support/GoldenFile.h"

#include "platform/core/Paths.h"
#include "platform/report/Render.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/testing/TestSeam.h"

#include <QFile>

#include <gtest/gtest.h>

using platform::ui::ScriptedUi;

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The five employees of the golden files and the pay lines they are headed by.
class CurrentPeriodTest : public PayslipTest
{
protected:
    void SetUp() override
    {
        PayslipTest::SetUp();
        dm->today = [] { return QDate(2023, 3, 31); };
        for (int line = 1; line <= 20; ++line)
            data::paySheetState.PayLineFlags[line].money = 1;
        data::paySheetState.PayLineTexts[1].description = QStringLiteral("Normal hours");
        data::paySheetState.PayLineTexts[2].description = QStringLiteral("Overtime");
        data::paySheetState.PayLineTexts[11].description = QStringLiteral("PAYE");
        data::paySheetState.PayLineTexts[12].description = QStringLiteral("UIF");
    }

    void TearDown() override
    {
        data::paySheetState.reset();
        PayslipTest::TearDown();
    }

    void addPerson(int nommer, const QString &naam, const Row &paySheet, const Row &master = {})
    {
        Row row{{QStringLiteral("Nommer"), nommer},
                {QStringLiteral("Naam"), naam},
                {QStringLiteral("Werkspan"), QStringLiteral("A")},
                {QStringLiteral("Betaal"), QStringLiteral("Betaal")}};
        addRow(QStringLiteral("BSTAAT.DB"), row + paySheet);
        addRow(QStringLiteral("AANSTEL.DB"),
               Row{{QStringLiteral("Nommer"), nommer},
                   {QStringLiteral("Posbenaming"), QStringLiteral("Tractor driver")}} +
                   master);
    }

    void addFive()
    {
        const auto f = [](const char *name) { return QString::fromLatin1(name); };
        addPerson(1, f("Adams A"),
                  {{f("Hoev1"), 1},
                   {f("Tarief1"), 1234.5},
                   {f("Bedrag1"), 100},
                   {f("UreGewerk"), 160},
                   {f("ETI"), 500}},
                  {{f("Geboortedatum"), QDate(1991, 3, 31)}, {f("Datum indiens"), QDate(2020, 1, 6)}});
        addPerson(2, f("Botha B"),
                  {{f("Betaal"), f("Betaal nie")}, {f("Hoev1"), 1}, {f("Tarief1"), 999}, {f("ETI"), 500}});
        addPerson(5, f("Dube D"),
                  {{f("Hoev2"), 3}, {f("Tarief2"), 33.3}, {f("Bedrag2"), 12.25}, {f("ETI"), 500}});
        addPerson(3, f("Smith, J"),
                  {{f("Hoev1"), 2}, {f("Tarief1"), 50}, {f("UreGewerk"), 7.5}, {f("ETI"), 500}},
                  {{f("Datum indiens"), QDate(2010, 5, 1)}});
        addPerson(4, f("Cele C"), {{f("Hoev1"), 1}, {f("Tarief1"), 100}, {f("ETI"), 0}});
    }

    QString inPayroll(const QString &name) const { return platform::core::joinPath(payroll, name); }

    void writeBoth()
    {
        const payslips::Ranges ranges = payslips::readRanges(dm->Tablemagt);
        payslips::writeWagesCsv(inPayroll(payslips::WagesFileName), QDate(2023, 3, 1), QDate(2023, 3, 31),
                                payslips::payLineDescriptions(), payslips::wageRows(*dm, ranges));
        payslips::writeEtiCsv(inPayroll(payslips::EtiFileName), QDate(2023, 3, 1), QDate(2023, 3, 31),
                              payslips::etiRows(*dm, ranges));
    }

    payslips::CurrentPeriodScreen currentScreen()
    {
        if (!systemInfo.active()) {
            systemInfo.addField(QStringLiteral("StalselNaam"), platform::db::FieldType::Alpha, 60);
            systemInfo.open();
            systemInfo.append();
            systemInfo.fieldByName(QStringLiteral("StalselNaam")).setAsString(QStringLiteral("Plaaslone"));
            systemInfo.post();
        }
        return {nullptr, &options, &datasets, &systemInfo};
    }

    platform::db::MemDataset systemInfo;
    ScriptedUi ui;
};

using CurrentPeriodExports = CurrentPeriodTest;

TEST_F(CurrentPeriodExports, WriteTheGoldenFilesWhateverTheDecimalSeparator)
{
    addFive();
    openTables();
    for (const QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
        SCOPED_TRACE(QString(separator).toStdString());
        platform::core::RegionalSettings regional;
        regional.decimalSeparator = separator;
        platform::core::RegionalSettings::setCurrent(regional);
        writeBoth();
        EXPECT_TRUE(testsupport::matchesGolden(readFile(inPayroll(payslips::WagesFileName)),
                                               QStringLiteral("payslips/reports/Lone.csv")));
        EXPECT_TRUE(testsupport::matchesGolden(readFile(inPayroll(payslips::EtiFileName)),
                                               QStringLiteral("payslips/reports/LoneETI.csv")));
    }
}

TEST_F(CurrentPeriodExports, ReadBackANameWithACommaIsOneCellAndEveryRowKeepsItsColumns)
{
    addFive();
    openTables();
    writeBoth();
    const struct
    {
        QString file;
        int columns;
    } cases[] = {{payslips::WagesFileName, 26}, {payslips::EtiFileName, 19}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const platform::sheet::Sheet sheet = platform::sheet::openWorkbook(inPayroll(c.file));
        EXPECT_EQ(sheet.cell(2, c.columns).kind, platform::sheet::Cell::Kind::Text);
        const QList<int> numbers{1, 3, 4, 5};
        for (int i = 0; i < numbers.size(); ++i) {
            const int row = 3 + i;
            EXPECT_EQ(sheet.cell(row, 1).number, numbers[i]);
            // The last column is the row's last value or empty, never beyond.
            EXPECT_EQ(sheet.cell(row, c.columns + 1).kind, platform::sheet::Cell::Kind::Empty);
        }
        EXPECT_EQ(sheet.cell(4, 2).text, QStringLiteral("Smith, J"));
        EXPECT_EQ(sheet.cell(4, 3).number, 100);
        EXPECT_EQ(sheet.cell(4, 13).number, 100); // gross in its own column
    }
    const platform::sheet::Sheet eti = platform::sheet::openWorkbook(inPayroll(payslips::EtiFileName));
    EXPECT_EQ(eti.cell(4, 19).text, QStringLiteral("False"));
    EXPECT_EQ(eti.cell(3, 19).text, QStringLiteral("True"));
}

TEST_F(CurrentPeriodExports, WithoutEmployeesOnlyTheHeadingsAndAZeroCount)
{
    addPerson(2, QStringLiteral("Botha B"), {{QStringLiteral("Betaal"), QStringLiteral("Betaal nie")}});
    openTables();
    writeBoth();
    EXPECT_TRUE(testsupport::sameBytes(
        "Lone en Salarisse,Vanaf datum:,2023/03/01,Tot datum:,2023/03/31\r\n"
        "Nommer,Naam,Normal hours,Overtime,,,,,,,,,Bruto,Kontantverdienste,PAYE,UIF,,,,,,,,,Netto "
        "Kontant,Ure gewerk\r\n",
        readFile(inPayroll(payslips::WagesFileName))));
    EXPECT_TRUE(
        testsupport::sameBytes("ETI verslag,Vanaf datum:,2023/03/01,Tot datum:,2023/03/31\r\n"
                               "Number,Name,Acc1,Acc2,Acc3,Acc4,Acc5,Acc6,Acc7,Acc8,Acc9,Acc10,Total,ETI "
                               "amount,DOB,Age,DateEnrolled,Post,ETICandidate\r\n"
                               "Number of ETI employee,Total Amount\r\n"
                               "0,R         0.00\r\n",
                               readFile(inPayroll(payslips::EtiFileName))));
}

TEST_F(CurrentPeriodExports, ExportsSelectByTheRangesInEmployeeOrder)
{
    addFive();
    addPerson(7, QStringLiteral("Fourie F"), {{QStringLiteral("Werkspan"), QStringLiteral("Z")}});
    setCompany({{QStringLiteral("BWspan"), QStringLiteral("A")},
                {QStringLiteral("EWspan"), QStringLiteral("B")},
                {QStringLiteral("BKlok"), 3},
                {QStringLiteral("EKlok"), 7}});
    openTables();
    QList<int> numbers;
    for (const auto &row : payslips::wageRows(*dm, payslips::readRanges(dm->Tablemagt)))
        numbers << row.nommer;
    EXPECT_EQ(numbers, (QList<int>{3, 4, 5}));
    EXPECT_FALSE(payslips::exportSelects(payslips::readRanges(dm->Tablemagt), QStringLiteral("a"), 4,
                                         QStringLiteral("Betaal"))); // ordinal: "a" > "B"
}

TEST_F(CurrentPeriodExports, TheCommandOpensTheWrittenFileOrShowsTheFileError)
{
    addFive();
    openTables();
    payslips::CurrentPeriodScreen current = currentScreen();
    platform::ui::handleErrors([&] { payslips::exportEtiList(current); });
    EXPECT_EQ(ui.lines(), QStringList{QStringLiteral("open ") + inPayroll(payslips::EtiFileName)});

    // Held read-only: the error and nothing opened; the file as it was.
    ui.clearTranscript();
    const QString wages = inPayroll(payslips::WagesFileName);
    {
        QFile f(wages);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("held");
    }
    QFile::setPermissions(wages, QFile::ReadOwner);
    EXPECT_FALSE(platform::ui::handleErrors([&] { payslips::exportWages(current); }));
    ASSERT_EQ(ui.lines().size(), 1);
    EXPECT_TRUE(ui.lines()[0].startsWith(QStringLiteral("error: "))) << ui.lines()[0].toStdString();
    EXPECT_TRUE(ui.lines()[0].contains(QStringLiteral("Lone.csv")));
    QFile::setPermissions(wages, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(readFile(wages), QByteArray("held"));

    // The spreadsheet program cannot be started: the file is complete, then the message.
    ui.clearTranscript();
    ui.failLaunches(QStringLiteral("No program for CSV files"));
    platform::ui::handleErrors([&] { payslips::exportWages(current); });
    EXPECT_EQ(ui.lines(), (QStringList{QStringLiteral("open ") + wages + QStringLiteral(" -> failed"),
                                       QStringLiteral("error: No program for CSV files")}));
    EXPECT_TRUE(testsupport::matchesGolden(readFile(wages), QStringLiteral("payslips/reports/Lone.csv")));
}

class CurrentPeriodReports : public CurrentPeriodTest
{
protected:
    // 1 and 4 in the ranges, 2 outside them, 3 not paid.
    void addFour()
    {
        const auto f = [](const char *name) { return QString::fromLatin1(name); };
        addPerson(1, f("Adams A"),
                  {{f("Hoev1"), 1},
                   {f("Tarief1"), 1000},
                   {f("Bedrag2"), 10},
                   {f("Bedrag3"), 50},
                   {f("Bal1"), 7.5},
                   {f("ABeskr3"), f("Loan")}},
                  {{f("Magneetnr"), f("SSC-77")}, {f("Tipe rekening"), f("T-13")}});
        addPerson(2, f("Botha B"),
                  {{f("Werkspan"), f("Z")},
                   {f("Hoev1"), 1},
                   {f("Tarief1"), 2000},
                   {f("Bedrag2"), 0},
                   {f("Bedrag3"), 50}},
                  {{f("Tipe rekening"), f("T-22")}});
        addPerson(3, f("Cele C"), {{f("Betaal"), f("Betaal nie")}, {f("Bedrag2"), 10}, {f("Bedrag3"), 50}});
        addPerson(4, f("Dube D"), {{f("Hoev1"), 1}, {f("Tarief1"), 500}, {f("Bal1"), 2.5}});
        setCompany({{f("BWspan"), f("A")}, {f("EWspan"), f("B")}});
    }

    struct Shown
    {
        QString text; // every page
        bool filtered = false;
        QStringList heads;
    };

    Shown run(payslips::CurrentPeriodReport report, bool accept = false)
    {
        Shown shown;
        ui.onForm(QStringLiteral("BSOpsies"), [accept](QDialog &d) {
            if (accept)
                platform::ui::click(d, QStringLiteral("BitBtn1"));
            else
                d.reject();
        });
        ui.onForm(QStringLiteral("PreviewWindow"), [&](QDialog &d) {
            const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
            EXPECT_TRUE(platform::report::exportPdf(
                static_cast<platform::report::PreviewWindow &>(d).document(), pdf));
            shown.text = pdfPages(pdf).join(QLatin1Char('\f'));
            shown.filtered = dm->Table16.filtered();
            platform::db::MemDataset &heads = datasets.CDS_SumEarnings;
            if (heads.active() && !heads.isEmpty())
                for (const int k : {3, 19, 14, 18})
                    shown.heads << heads.fieldByName(QStringLiteral("Label%1").arg(k)).asString();
        });
        payslips::CurrentPeriodScreen current = currentScreen();
        EXPECT_TRUE(
            platform::ui::handleErrors([&] { payslips::previewCurrentPeriodReport(current, report); }));
        return shown;
    }

    static QString line(const QString &text, const QString &holding)
    {
        for (const QString &l : text.split(QLatin1Char('\n')))
            if (l.contains(holding))
                return l.simplified();
        return {};
    }
};

TEST_F(CurrentPeriodReports, SelectionsTakeThePaidEmployeesOfTheRangesOrTheContributors)
{
    addFour();
    openTables();
    const payslips::Ranges ranges = payslips::readRanges(dm->Tablemagt);
    const struct
    {
        const char *name;
        platform::db::Filter filter;
        QList<int> numbers;
    } cases[] = {{"ranges", payslips::rangeFilter(ranges), {1, 4}},
                 {"account 12", payslips::contributorFilter(12), {1}},
                 {"account 13", payslips::contributorFilter(13), {1, 2}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dm->Table16.setFilter(c.filter);
        dm->Table16.setFiltered(true);
        EXPECT_EQ(paySheetNumbers(), c.numbers);
    }
}

TEST_F(CurrentPeriodReports, SummaryHeadsSplitEachDescriptionAfterTenCharacters)
{
    std::array<QString, 20> descriptions;
    descriptions[0] = QStringLiteral("Overtime Sunday"); // 15 characters
    descriptions[10] = QStringLiteral("Pension fund contrib");
    const payslips::Ranges ranges{QStringLiteral("A"), QStringLiteral("B"), 1, 9};
    const struct
    {
        bool deductions;
        QString first, second;
    } cases[] = {{false, QStringLiteral("Overtime S"), QStringLiteral("unday")},
                 {true, QStringLiteral("Pension fu"), QStringLiteral("nd contrib")}};
    for (const auto &c : cases) {
        payslips::fillSummaryHeads(datasets.CDS_SumEarnings, descriptions, c.deductions, ranges);
        EXPECT_EQ(datasets.CDS_SumEarnings.recordCount(), 1);
        EXPECT_EQ(datasets.CDS_SumEarnings.fieldByName(QStringLiteral("Label3")).asString(), c.first);
        EXPECT_EQ(datasets.CDS_SumEarnings.fieldByName(QStringLiteral("Label19")).asString(), c.second);
        EXPECT_EQ(datasets.CDS_SumEarnings.fieldByName(QStringLiteral("Label4")).asString(), QString());
        EXPECT_EQ(datasets.CDS_SumEarnings.fieldByName(QStringLiteral("Label14")).asString(),
                  QStringLiteral("A"));
        EXPECT_EQ(datasets.CDS_SumEarnings.fieldByName(QStringLiteral("Label18")).asString(),
                  QStringLiteral("B"));
    }
}

TEST_F(CurrentPeriodReports, SummaryFollowsACancelledOptionsDialogOverTheRangesAndCleansUp)
{
    addFour();
    data::paySheetState.PayLineTexts[1].description = QStringLiteral("Overtime Sunday");
    openTables();
    const Shown shown = run(payslips::CurrentPeriodReport::SumEarnings);
    EXPECT_TRUE(shown.filtered);
    EXPECT_EQ(shown.heads, (QStringList{QStringLiteral("Overtime S"), QStringLiteral("unday"),
                                        QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_TRUE(shown.text.contains(QStringLiteral("SUMMARY - EARNINGS")));
    EXPECT_TRUE(shown.text.contains(QStringLiteral("Plaaslone")));
    EXPECT_EQ(line(shown.text, QStringLiteral("From Workgroup")),
              QStringLiteral("From Workgroup : A To : B"));
    EXPECT_FALSE(line(shown.text, QStringLiteral("unday")).isEmpty());
    EXPECT_FALSE(line(shown.text, QStringLiteral("Adams A")).isEmpty());
    EXPECT_FALSE(line(shown.text, QStringLiteral("Dube D")).isEmpty());
    EXPECT_TRUE(line(shown.text, QStringLiteral("Botha B")).isEmpty());
    EXPECT_TRUE(line(shown.text, QStringLiteral("Cele C")).isEmpty());
    EXPECT_TRUE(line(shown.text, QStringLiteral("Totals :")).contains(QStringLiteral("1,500.00")))
        << line(shown.text, QStringLiteral("Totals :")).toStdString();
    EXPECT_FALSE(dm->Table16.filtered());
    EXPECT_TRUE(datasets.CDS_SumEarnings.isEmpty());
    EXPECT_FALSE(options.active());
}

TEST_F(CurrentPeriodReports, AccountListsIgnoreTheRangesAndCountTheirContributors)
{
    addFour();
    openTables();
    const struct
    {
        payslips::CurrentPeriodReport report;
        const char *title, *column;
        QStringList listed, absent;
        const char *count, *totals;
    } cases[] = {
        {payslips::CurrentPeriodReport::Account12,
         "Name List - Account12",
         "CONTIBUTOR'S NO",
         {QStringLiteral("SSC-77")},
         {QStringLiteral("Botha B"), QStringLiteral("Cele C"), QStringLiteral("Dube D")},
         "Number of Employees: 1",
         "Totals: 10.00 1,000.00"},
        {payslips::CurrentPeriodReport::Account13,
         "Name List - Account13",
         "NUMBER",
         {QStringLiteral("T-13"), QStringLiteral("T-22"), QStringLiteral("Botha B")},
         {QStringLiteral("Cele C"), QStringLiteral("Dube D")},
         "Number of Employees: 2",
         "Totals: 100.00 3,000.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const Shown shown = run(c.report);
        EXPECT_TRUE(shown.text.contains(QString::fromLatin1(c.title)));
        EXPECT_TRUE(shown.text.contains(QString::fromLatin1(c.column)));
        for (const QString &s : c.listed)
            EXPECT_FALSE(line(shown.text, s).isEmpty()) << s.toStdString();
        for (const QString &s : c.absent)
            EXPECT_TRUE(line(shown.text, s).isEmpty()) << s.toStdString();
        EXPECT_FALSE(line(shown.text, QString::fromLatin1(c.count)).isEmpty()) << shown.text.toStdString();
        EXPECT_EQ(line(shown.text, QStringLiteral("Totals:")), QString::fromLatin1(c.totals));
        EXPECT_FALSE(dm->Table16.filtered());
    }
}

TEST_F(CurrentPeriodReports, ReconciliationRunsOverEveryPeriodWithItsTotals)
{
    const auto f = [](const char *name) { return QString::fromLatin1(name); };
    addRow(f("PERIODES.DB"), {{f("Periodenr"), 1},
                              {f("Begindatum"), QDate(2023, 2, 1)},
                              {f("Einddatum"), QDate(2023, 2, 28)},
                              {f("Opdateer"), f("Ja")},
                              {f("NrWkn"), 4},
                              {f("NrUif"), 3},
                              {f("NrSdl"), 2},
                              {f("PayableUIF"), 100},
                              {f("PayableSDL"), 50.5},
                              {f("PAYE"), 1000},
                              {f("LeviableUIF"), 5000},
                              {f("LeviableSDL"), 5050}});
    addRow(f("PERIODES.DB"), {{f("Periodenr"), 2},
                              {f("Begindatum"), QDate(2023, 3, 1)},
                              {f("Einddatum"), QDate(2023, 3, 31)},
                              {f("NrWkn"), 5},
                              {f("NrUif"), 4},
                              {f("NrSdl"), 1},
                              {f("PayableUIF"), 200},
                              {f("PayableSDL"), 20},
                              {f("PAYE"), 2000.25},
                              {f("LeviableUIF"), 10000},
                              {f("LeviableSDL"), 2000}});
    openTables();
    const Shown shown = run(payslips::CurrentPeriodReport::Reconciliation);
    EXPECT_TRUE(shown.text.contains(QStringLiteral("Report : SDL UIF and PAYE Reconciliation")));
    EXPECT_TRUE(shown.text.contains(QStringLiteral("Kleinplaas Boerdery")));
    const QString first = line(shown.text, QStringLiteral("2023/02/01"));
    EXPECT_EQ(
        first,
        QStringLiteral("1 2023/02/01 2023/02/28 Ja 4 3 2 100.00 50.50 1,000.00 5,000.00 5,050.00 1,150.50"));
    EXPECT_FALSE(line(shown.text, QStringLiteral("2023/04/30")).isEmpty()); // the fixture's period 3
    EXPECT_EQ(line(shown.text, QStringLiteral("TOTALS")),
              QStringLiteral("TOTALS 9 7 3 300.00 70.50 3,000.25 15,000.00 7,050.00 3,370.75"));
}

TEST_F(CurrentPeriodReports, QuantitiesBalancesAndDeductionsTotalTheirColumnsOverTheRanges)
{
    addFour();
    const auto f = [](const char *name) { return QString::fromLatin1(name); };
    addPerson(6, f("Erasmus E"),
              {{f("Hoev6"), 4.5}, {f("Hoev2"), 2}, {f("Bal8"), 1000}, {f("Bedrag1"), 30.25}});
    openTables();
    const struct
    {
        payslips::CurrentPeriodReport report;
        const char *title;
        QStringList heads;
        const char *totals;
    } cases[] = {
        {payslips::CurrentPeriodReport::Quantities1,
         "Quantities",
         {f("Quantity1"), f("Quantity5"), f("Period: 2023/03/01 - 2023/03/31"), f("Group: A to: B")},
         "Totals : 2.00 2.00 0.00 0.00 0.00"},
        {payslips::CurrentPeriodReport::Quantities6,
         "Quantities",
         {f("Quantity6"), f("Quantity10")},
         "Totals : 4.50 0.00 0.00 0.00 0.00"},
        {payslips::CurrentPeriodReport::Balances,
         "Balance Totals",
         {f("Loan"), f("Period: 2023/03/01 to 2023/03/31")},
         "Totals: 10.00 0.00 0.00 0.00 0.00 0.00 0.00 1,000.00"},
        {payslips::CurrentPeriodReport::SumDeductions,
         "SUMMARY - DEDUCTIONS",
         {f("Cash Portion"), f("Nett-Rounded")},
         "Totals : 1,500.00 30.25 10.00 50.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 1,409.75"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const Shown shown = run(c.report, true);
        EXPECT_TRUE(shown.text.contains(QString::fromLatin1(c.title)));
        for (const QString &head : c.heads)
            EXPECT_FALSE(line(shown.text, head).isEmpty()) << head.toStdString();
        EXPECT_FALSE(line(shown.text, QStringLiteral("Erasmus E")).isEmpty());
        EXPECT_TRUE(line(shown.text, QStringLiteral("Botha B")).isEmpty());
        const QString totals = QString::fromLatin1(c.totals);
        EXPECT_EQ(line(shown.text, totals.left(totals.indexOf(QLatin1Char(':')) + 1)), totals);
    }
}

} // namespace
