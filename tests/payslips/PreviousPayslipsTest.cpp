/*
 * Checks the printing of payslips from posted periods and the browser over the pay-sheet history.
 * The base fixture posts pay sheets in two periods, and its helpers put the tables in the state
 * the screen would have them in, run the print command and record what the dialog and the preview
 * showed. The printout object switches a filter and a marks record on for its lifetime, so pages
 * are made while it exists and the tables are checked after it has gone. The history fixture
 * widens the same data to all periods and tests the filters, the summary, the export and the
 * editing.
 */
#include "PayslipFixture.h"

#include "payslips/forms/PreviousPayslipCommand.h"
#include "payslips/forms/UnitPaysheet.h"
#include "payslips/logic/PaysheetHistory.h"
#include "payslips/logic/PreviousPayslips.h"

#include "support/GoldenFile.h"
#include "support/PdfText.h"
#include "support/TestSupport.h"

#include "platform/db/Errors.h"
#include "platform/report/Render.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/testing/LayoutCheck.h"
#include "platform/ui/testing/TestSeam.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using payslips::PreviousPrintout;
using platform::ui::ScriptedUi;

namespace {

// Picks the item of a list as the user would: by its key, or by its text.
void choose(QComboBox &box, const QVariant &item)
{
    // An item without a key gives an invalid variant, which is kept out of the comparison, so
    // plain text lists are matched by their text. Only the signal is sent; the box's own index is
    // left alone.
    for (int i = 0; i < box.count(); ++i)
        if ((box.itemData(i).isValid() && box.itemData(i) == item) || box.itemText(i) == item.toString()) {
            emit box.activated(i);
            return;
        }
    ADD_FAILURE() << box.objectName().toStdString() << " has no " << item.toString().toStdString();
}

// Periods 1 and 2 posted: 1, 5 (not paid) and 9 in period 1; 1 and 7 in period 2.
class PreviousPeriodPrintout : public PayslipTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, then the rows, then the opening of the tables, and the
        // link last, since it joins two tables that already hold their records.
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
        // The comma in this name and the very large amount are there for the outputs: the name
        // goes through the CSV export and the ten million has to fit in the summary.
        posted(1, 9, QStringLiteral("Cele, C"), QStringLiteral("Betaal"),
               {{QStringLiteral("Totverd"), 10000000},
                {QStringLiteral("Bedrag2"), 148.81},
                {QStringLiteral("Bedrag1"), 2500000},
                {QStringLiteral("SDLAmount"), 100000}});
        // Employee 7 is added before employee 1, so a list that shows 1 and then 7 has been put in
        // employee order and does not just repeat the order of entry.
        posted(2, 7, QStringLiteral("Dube D"), QStringLiteral("Betaal"),
               {{QStringLiteral("Werkspan"), obrien}});
        posted(2, 1, QStringLiteral("Adams A"), QStringLiteral("Betaal"));
        for (int n : {1, 5, 7, 9})
            addRow(QStringLiteral("AANSTEL.DB"),
                   {{QStringLiteral("Nommer"), n},
                    {QStringLiteral("Posbenaming"), QStringLiteral("Tractor driver")},
                    {QStringLiteral("ID nommer"), QStringLiteral("800101500900%1").arg(n)},
                    {QStringLiteral("Belasting nr"), QStringLiteral("012345678%1").arg(n)}});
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

    // The figures are built from the keys, so a value leads back to its record: in period 1
    // employee 5 has 161 hours and an NKleing of 1005. Extra fields follow the fixed ones.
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
        // Walks whatever the present filter, range and link let through, and leaves the table at
        // its end. A caller that needs a certain record has to move there again.
        QList<int> numbers;
        for (dm->Table3.first(); !dm->Table3.eof(); dm->Table3.next())
            numbers << dm->Table3.fieldByName(QStringLiteral("Nommer")).asInteger();
        return numbers;
    }

    QString exported(const platform::report::Report &layout, const payslips::PeriodDates &dates)
    {
        // The report is prepared from the live tables, so a caller has to do this while its
        // printout still exists; once the printout has gone, the range filter and the marks have
        // gone too.
        payslips::PreviousPayslipSources sources(*dm, datasets, dates);
        const platform::report::Document doc = platform::report::prepare(layout, sources.sources());
        const QString pdf = dir.filePath(layout.title + QStringLiteral(".pdf"));
        EXPECT_TRUE(platform::report::exportPdf(doc, pdf));
        return pdf;
    }

    // Returns the first matching line, or an empty string when there is none, so a check for text
    // in a missing line fails.
    static QString line(const QString &page, const QString &containing)
    {
        for (const QString &l : page.split(QLatin1Char('\n')))
            if (l.contains(containing))
                return l;
        return {};
    }
    int marksRecords()
    {
        // A closed dataset counts as zero, so a test for no marks holds whether the dataset was
        // closed or only emptied.
        return datasets.CDS_PrevPayslip.active() ? datasets.CDS_PrevPayslip.recordCount() : 0;
    }

    // The previous-period view as the command finds it: the employee master closed and linked to
    // the pay sheet, the posted pay sheets shown through the screen's data source.
    void browse(int period, int nommer)
    {
        show(period);
        // The previous link is taken off a closed table. The print command has to open the
        // employee master by itself and make it follow the posted sheets.
        dm->Table12.close();
        dm->linkEmployeeMasterToPaySheet();
        ASSERT_TRUE(dm->Table3.locate({QStringLiteral("Nommer")}, {nommer}));
    }

    // Holds what the dialog and the preview showed while they were open. The last three members
    // would read differently after the command has returned, because it undoes that state.
    struct Run
    {
        QStringList fromItems, toItems;
        QString layout;
        QStringList pages;
        QString info;
        bool employeeOpen = false;
        bool filtered = false;
        int marks = 0;
    };

    // `choice` acts on TFormKoev (nothing: closed from the title bar as it stands).
    Run run(const std::function<void(payslips::TFormKoev &)> &choice)
    {
        // The handlers below keep references to this local and to the choice. That works because
        // both windows open and close inside printPreviousPayslips, before this method returns.
        Run r;
        ui.onForm(QStringLiteral("FormKoev"), [&](QDialog &d) {
            auto &koev = static_cast<payslips::TFormKoev &>(d);
            // Both lists are read by the index of the first one, as they are expected to hold the
            // same employees.
            for (int i = 0; i < koev.DBLookupComboBox1->count(); ++i) {
                r.fromItems << koev.DBLookupComboBox1->itemText(i);
                r.toItems << koev.DBLookupComboBox2->itemText(i);
            }
            if (choice)
                choice(koev);
            else
                platform::ui::closeFromTitleBar(d);
        });
        ui.onForm(QStringLiteral("PreviewWindow"), [&](QDialog &d) {
            const auto &doc = static_cast<platform::report::PreviewWindow &>(d).document();
            r.layout = d.windowTitle(); // the layout's caption
            const QString pdf = dir.filePath(QStringLiteral("previous.pdf"));
            EXPECT_TRUE(platform::report::exportPdf(doc, pdf));
            // A document without pages is not searched for text; the list of pages then stays
            // empty.
            r.pages = doc.pageCount() > 0 ? pdftext::pages(pdf) : QStringList();
            r.info = pdftext::info(pdf);
            // Table and marks state is taken here, inside the preview, because it is what the
            // pages depend on and is gone afterwards.
            r.employeeOpen = dm->Table12.active();
            r.filtered = dm->Table3.filtered();
            r.marks = marksRecords();
        });
        // The command is given the posted sheets through a data source, as from the screen. It is
        // a local object and outlives the call that uses it.
        platform::db::DataSource posted(&dm->Table3);
        payslips::PreviousPayslipScreen previous{nullptr, &posted, &datasets};
        payslips::printPreviousPayslips(previous);
        return r;
    }

    QVariant company(const char *field)
    {
        return dm->Tablemagt.fieldByName(QString::fromLatin1(field)).value();
    }

    ScriptedUi ui;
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
    // Period 2's second entry sits at index 1 and is employee 7. QList::value gives a default
    // entry when the list is too short, so the check fails in the normal way.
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
    // Both ends of the range count, as 5 to 5 gives employee 5. In period 2 the range 1 to 6
    // leaves out employee 7, and a range that hits nobody is still valid and just empty.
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
        // The full list is noted before the printout exists, to be compared once it has gone.
        const QList<int> all = shownNumbers();
        {
            // The inner block sets the printout's lifetime: the filter and the marks are checked
            // inside it, and its destructor has undone both by the time the block is left.
            PreviousPrintout printout(dm->Table3, dm->Table6, dm->Table1, datasets.CDS_PrevPayslip,
                                      QStringLiteral("A4 Betaalstaat"), c.from, c.to);
            ASSERT_TRUE(printout.valid());
            EXPECT_EQ(printout.dates().begin, c.begin);
            EXPECT_EQ(printout.dates().end, c.end);
            EXPECT_EQ(shownNumbers(), c.printed);
            // The marks take one record whatever the number of payslips, even when the range is
            // empty.
            EXPECT_EQ(marksRecords(), 1);
        }
        EXPECT_FALSE(dm->Table3.filtered());
        EXPECT_EQ(shownNumbers(), all);
        EXPECT_EQ(marksRecords(), 0);
    }
}

// A table error while the printout puts the posted sheets back (here an edit left open that
// cannot be posted) ends neither the printout nor the program: it is logged, and the filter is
// off all the same.
TEST_F(PreviousPeriodPrintout, ATableErrorWhileThePrintoutPutsThingsBackIsLogged)
{
    // A Qt message handler is a plain function pointer, so the lambda cannot capture anything and
    // the list it writes to has to be static. It is cleared in case the test is repeated in one
    // process.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &message) { logged << message; });
    show(1);
    {
        PreviousPrintout printout(dm->Table3, dm->Table6, dm->Table1, datasets.CDS_PrevPayslip,
                                  QStringLiteral("A4 Betaalstaat"), 5, 5);
        ASSERT_TRUE(printout.valid());
        // The hook makes each attempt to post fail, and the edit opened next leaves something to
        // post. The printout then meets the error in its destructor, where an exception that got
        // out would end the program.
        dm->Table3.beforePost = [](platform::db::Dataset &) {
            throw platform::db::LockTimeout(QStringLiteral("held by another workstation"),
                                            QStringLiteral("Bstaat1.DB"));
        };
        dm->Table3.edit();
    }
    // The earlier handler is put back only after the block, because the message is logged while
    // the printout is being destroyed.
    qInstallMessageHandler(before);
    // The hook has to go before the table is used again, or it would throw once more at the next
    // post.
    dm->Table3.beforePost = nullptr;
    EXPECT_FALSE(dm->Table3.filtered());
    EXPECT_EQ(marksRecords(), 0);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.first().contains(QStringLiteral("held by another workstation")))
        << logged.first().toStdString();
    // Cancelling drops the edit that could not be posted, and the refresh then shows that the
    // three records of period 1 are all still there.
    dm->Table3.cancel();
    dm->Table3.refresh();
    EXPECT_EQ(shownNumbers(), (QList<int>{1, 5, 9}));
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
    // The type decides the layout, the heading and the marks together. A5 Teksstaat and an empty
    // type have no layout of their own and get the same one as A5 Loonkoevert.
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
        // The printout of the round before was destroyed at the end of its round, so one record
        // here also shows that the marks do not pile up.
        ASSERT_EQ(marks.recordCount(), 1);
        marks.first();
        for (int k = 1; k <= 10; ++k) {
            const QString expected = k <= 4 ? c.marks[std::size_t(k - 1)] : QString();
            EXPECT_EQ(marks.fieldByName(QStringLiteral("Label%1").arg(17 + k)).asString(), expected)
                << "line " << k;
        }
    }
    // The list leaves out A5 Teksstaat and the empty type, though both are given a layout above.
    EXPECT_EQ(payslips::previousPayslipTypes(),
              QStringList({QStringLiteral("A5 Loonkoevert"), QStringLiteral("A4 Loonkoevert"),
                           QStringLiteral("A4 Loonstaat"), QStringLiteral("A4 Betaalstaat"),
                           QStringLiteral("2Koeverte op A4")}));
}

TEST_F(PreviousPeriodPrintout, APostedRecordWhosePeriodIsMissingSetsNothingUp)
{
    posted(4, 3, QStringLiteral("Els E"), QStringLiteral("Betaal"));
    dm->Table3.refresh();
    // The posted sheets normally follow the record in PERIODES, and none exists for period 4. The
    // link is dropped and a range on the period is set in its place, after the refresh has brought
    // the new row in.
    dm->Table3.clearMasterLink();
    dm->Table3.setRange({4}, {4});
    dm->Table3.first();
    {
        PreviousPrintout printout(dm->Table3, dm->Table6, dm->Table1, datasets.CDS_PrevPayslip,
                                  QStringLiteral("A4 Betaalstaat"), 1, 9999);
        // An invalid printout is still an object with a lifetime, but it has set no filter and
        // added no marks, so there is nothing for it to undo.
        EXPECT_FALSE(printout.valid());
        EXPECT_FALSE(dm->Table3.filtered());
        EXPECT_EQ(marksRecords(), 0);
    }
    EXPECT_EQ(payslips::invalidPeriodMessage(), QStringLiteral("Period number and dates are invalid."));
    EXPECT_EQ(shownNumbers(), QList<int>{3});
}

TEST_F(PreviousPeriodPrintout, TheA4PayslipPrintsOnePageEachWithThePeriodsDatesAndTheMoneyMarks)
{
    // The company record's own period dates are noted first. The payslip has to show period 1's
    // dates without their being written into this record, as the end of the test checks.
    const QVariant begin = dm->Tablemagt.fieldByName(QStringLiteral("BPerDatum")).value();
    const QVariant end = dm->Tablemagt.fieldByName(QStringLiteral("EPerDatum")).value();
    show(1);
    QString pdf;
    {
        PreviousPrintout printout(dm->Table3, dm->Table6, dm->Table1, datasets.CDS_PrevPayslip,
                                  QStringLiteral("A4 Betaalstaat"), 1, 5);
        ASSERT_TRUE(printout.valid());
        ASSERT_EQ(printout.type().layout, QStringLiteral("FR_PrevPayslip"));
        // The export belongs inside the block, while the range and the marks are on; only the path
        // is carried out, and the file is read later.
        pdf = exported(payslips::FR_PrevPayslip(), printout.dates());
    }
    const QStringList pages = pdftext::pages(pdf);
    ASSERT_EQ(pages.size(), 2); // 9 outside the range
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Adams A")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Botha B"))); // not paid
    EXPECT_TRUE(line(pages[1], QStringLiteral("ID no :")).contains(QStringLiteral("8001015009005")));
    // The tax number with the 0 it begins with.
    EXPECT_TRUE(line(pages[1], QStringLiteral("Tax no:")).contains(QStringLiteral("0123456785")));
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
    // The quantity is 160 plus the period number, so 161, and this layout prints it with two
    // decimals.
    EXPECT_TRUE(hours.contains(QStringLiteral("161.00"))) << hours.toStdString();
    EXPECT_TRUE(hours.endsWith(QLatin1Char('#'))) << hours.toStdString();
    EXPECT_FALSE(line(pages[0], QStringLiteral("Rations")).contains(QLatin1Char('#')));
    // The C at the end of this line is the heading over the marks column, taken from the
    // printout's type.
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
    // The sizes are in points: 595 x 842 is A4 upright and 595 x 420 is A5 on its side.
    const QList<Case> cases{{payslips::FR_PrevPayslip1(), "595 x 842 pts"},
                            {payslips::FR_PrevPayslip2(), "595 x 842 pts"},
                            {payslips::FR_PrevPayslip4(), "595 x 420 pts"}};
    show(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout.title.toStdString());
        QString pdf;
        {
            // One type serves all three layouts here, because the types that lead to them share
            // the same marks and the same heading. The range 5 to 9 gives two payslips in period
            // 1.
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
        // The dates are compared after runs of blanks are reduced to one, as the PDF text keeps
        // the spacing of the columns.
        const QString dates = line(pages[0], QStringLiteral("Period: From")).simplified();
        EXPECT_TRUE(dates.contains(QStringLiteral("2023/02/01 To 2023/02/28"))) << dates.toStdString();
        const QString heads = line(pages[0], QStringLiteral("QUANTITY")).simplified();
        EXPECT_TRUE(
            heads.startsWith(QStringLiteral("EARNINGS AMOUNT QUANTITY SUB-TOT C DEDUCTIONS AMOUNT BALANCE")))
            << heads.toStdString();
        const QString hours = line(pages[0], QStringLiteral("Normal hours")).simplified();
        // Only the digits are looked for, so the check holds with or without decimals.
        EXPECT_TRUE(hours.contains(QStringLiteral("161"))) << hours.toStdString();
        // The deductions follow the marks column on the same line, so the mark is looked for
        // anywhere in the line and not at its end.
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
        // Without this the posted sheets would keep to the period PERIODES stands on. The index
        // then gives them by period and, within it, by employee.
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

    // The dialog opened, WSPAN holding "O'Brien".
    void openDialog()
    {
        // The work group has to be in its table before the dialog is built, because the tests pick
        // it from a list. Its apostrophe checks that the text gets through the filter unharmed.
        dm->Table4.append();
        dm->Table4.fieldByName(QStringLiteral("Werkspan")).setAsString(QStringLiteral("O'Brien"));
        dm->Table4.post();
        // The company's dates are noted before the dialog exists, so a test can show later that
        // closing it left them alone.
        begin = company("BPerDatum");
        end = company("EPerDatum");
        form = std::make_unique<payslips::TFormPaysheet>();
    }
    void TearDown() override
    {
        // The dialog works on the tables of the base fixture, so it is destroyed before they are.
        form.reset();
        PreviousPeriodPrintout::TearDown();
    }

    // What the grid shows: period and employee per row.
    QList<std::pair<int, int>> grid()
    {
        platform::ui::DatasetModel *model = form->DBGrid1->datasetModel();
        // The model is reloaded so that the rows read are those of the present filter. The first
        // two columns are the period and the employee.
        model->reload();
        QList<std::pair<int, int>> rows;
        for (int row = 0; row < model->rowCount(); ++row)
            rows.append({model->index(row, 0).data().toInt(), model->index(row, 1).data().toInt()});
        return rows;
    }
    std::pair<QString, QString> dates() { return {form->DateEdit1->text(), form->DateEdit2->text()}; }
    void tick(QCheckBox *box) { box->click(); }

    QVariant begin, end;
    std::unique_ptr<payslips::TFormPaysheet> form;

    void apply(const payslips::HistoryChoice &choice)
    {
        const std::optional<platform::db::Filter> filter = payslips::historyFilter(choice);
        ASSERT_TRUE(filter.has_value());
        dm->Table3.setFilter(*filter);
        // A choice with no box ticked gives a filter that lets everything through, and filtering
        // is then switched off altogether.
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
    // Ticked boxes are combined, so period 2 with employee 1 leaves a single record. Typed text is
    // trimmed before it is used, and the text of an unticked box is not even read: abc there
    // causes no error.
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
        // Each choice replaces the filter of the one before, so the cases do not depend on their
        // order.
        apply(c.choice);
        EXPECT_EQ(shown(), c.records);
    }
}

TEST_F(PaysheetHistory, AnEmployeeNumberThatIsNotWholeIsRefused)
{
    // Plain text, an empty box and a fraction are all refused, and the message quotes what was
    // typed, so the empty box gives a pair of quotes with nothing between them.
    for (const QString &typed : {QStringLiteral("abc"), QString(), QStringLiteral("3.5")}) {
        QString error;
        EXPECT_FALSE(payslips::historyFilter({.employee = true, .employeeText = typed}, &error).has_value());
        EXPECT_EQ(error, QStringLiteral("'%1' is not a valid integer value").arg(typed));
    }
}

TEST_F(PaysheetHistory, DatumsRunsFromTheFirstPeriodToTheLast)
{
    // The span runs from the first begin date to the last end date. It ends on 30 April, beyond
    // the two periods added in this file, because PERIODES also holds a later one.
    const payslips::PeriodDates dates = payslips::allPeriodDates(dm->Table6);
    EXPECT_EQ(dates.begin, QDate(2023, 2, 1));
    EXPECT_EQ(dates.end, QDate(2023, 4, 30));
    const std::optional<payslips::PeriodDates> two = payslips::periodDates(dm->Table6, 2);
    ASSERT_TRUE(two.has_value());
    EXPECT_EQ(two->begin, QDate(2023, 3, 1));
    EXPECT_EQ(two->end, QDate(2023, 3, 31));
    // A period that is not in the table gives no value, so the caller has to test before using the
    // dates.
    EXPECT_FALSE(payslips::periodDates(dm->Table6, 7).has_value());
}

TEST_F(PaysheetHistory, TheExportWritesTheShownRecordsInThePayrollFolder)
{
    apply({.period = true, .periode = 1});
    const QString path = payslips::paysheetExportPath(payroll);
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(payroll).absoluteFilePath());
    // The export takes the records the table currently lets through, so the filter set above
    // decides what is in the file. The dialog's own export is compared with the same expected file
    // further down.
    payslips::writePaysheetExport(dm->Table3, path);
    EXPECT_TRUE(testsupport::matchesGolden(testsupport::readFile(path),
                                           QStringLiteral("payslips/reports/Paysheet_Export.csv")));
}

TEST_F(PreviousPeriodPrintout, PreviewsTheChosenTypeOverTheRangeAndPutsEverythingBack)
{
    // Besides the choices, a case names the record the view stands on before printing, because the
    // command has to bring the table back to it.
    struct Case
    {
        const char *name;
        int period, shown;
        QString koevert; // chosen in the dialog; empty: the dialog closed from the title bar
        int from, to;
        QString layout;
        QList<QStringList> names; // per page
        const char *pageSize;
    };
    // An empty type means that nothing is picked in the dialog; the values are then written to the
    // company record beforehand and the dialog is only closed.
    const QString noChoice;
    const QList<Case> cases{
        {"one per A4 page, the unpaid employee included",
         1,
         5,
         QStringLiteral("A4 Betaalstaat"),
         1,
         5,
         QStringLiteral("Previous period payslips - A4 Betaalstaat"),
         {{QStringLiteral("Adams A")}, {QStringLiteral("Botha B")}},
         "595 x 842 pts"},
        {"two on A4",
         2,
         7,
         QStringLiteral("2Koeverte op A4"),
         1,
         7,
         QStringLiteral("Previous period payslips - 2Koeverte op A4"),
         {{QStringLiteral("Adams A"), QStringLiteral("Dube D")}},
         "595 x 842 pts"},
        {"a text statement type left in Koevert",
         1,
         1,
         noChoice,
         9,
         9,
         QStringLiteral("Previous period payslips - A5"),
         {{QStringLiteral("Cele, C")}},
         "595 x 420 pts"},
        {"a range outside the period's employees",
         2,
         1,
         noChoice,
         2,
         6,
         QStringLiteral("Previous period payslips - A5"),
         {},
         nullptr},
    };
    const QVariant begin = company("BPerDatum"), end = company("EPerDatum");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first line of the transcript is checked in each round, so the lines of the round
        // before are removed.
        ui.clearTranscript();
        if (c.koevert.isEmpty()) {
            dm->Tablemagt.edit();
            dm->Tablemagt.fieldByName(QStringLiteral("Koevert")).setAsString(QStringLiteral("A5 Teksstaat"));
            dm->Tablemagt.fieldByName(QStringLiteral("BKlok")).setAsInteger(c.from);
            dm->Tablemagt.fieldByName(QStringLiteral("EKlok")).setAsInteger(c.to);
            dm->Tablemagt.post();
        }
        browse(c.period, c.shown);
        // The answer is queued before the command runs, since the question is asked as its first
        // step.
        ui.answer(platform::ui::Answer::Yes);
        const Run r = run(c.koevert.isEmpty() ? std::function<void(payslips::TFormKoev &)>()
                                              : [&c](payslips::TFormKoev &koev) {
                                                    choose(*koev.DBComboBox1, c.koevert);
                                                    choose(*koev.DBLookupComboBox1, c.from);
                                                    choose(*koev.DBLookupComboBox2, c.to);
                                                    platform::ui::click(koev, QStringLiteral("BitBtn1"));
                                                });
        EXPECT_EQ(ui.lines().value(0), QStringLiteral("confirmation: Print paysheet? -> Yes"));
        // The lists hold the shown period's employees only.
        const QStringList employees =
            c.period == 1 ? QStringList{QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("9")}
                          : QStringList{QStringLiteral("1"), QStringLiteral("7")};
        EXPECT_EQ(r.fromItems, employees);
        EXPECT_EQ(r.toItems, employees);
        EXPECT_EQ(r.layout, c.layout);
        if (c.names.isEmpty()) {
            // No employee of period 2 lies between 2 and 6. The preview still opens, and its page
            // must not carry the frame of a payslip.
            EXPECT_FALSE(r.pages.join(QString()).contains(QStringLiteral("PAYSHEET"))); // a blank page
        } else {
            // This check ends the test when it fails, so the loop below cannot index past the
            // pages.
            ASSERT_EQ(r.pages.size(), c.names.size());
            for (int p = 0; p < c.names.size(); ++p)
                for (const QString &name : c.names[p])
                    EXPECT_TRUE(r.pages[p].contains(name)) << "page " << p << ": " << name.toStdString();
        }
        if (c.pageSize) {
            EXPECT_TRUE(r.info.contains(QString::fromLatin1(c.pageSize))) << r.info.toStdString();
        }
        // These three were read while the preview was open: the employee master in use, the range
        // filter on and one marks record present.
        EXPECT_TRUE(r.employeeOpen);
        EXPECT_TRUE(r.filtered);
        EXPECT_EQ(r.marks, 1);
        EXPECT_EQ(ui.problems(), QStringList());

        // Afterwards: the choices kept, FIRMA's dates as they were, nothing left switched on.
        EXPECT_FALSE(dm->Tablemagt.isEditing());
        EXPECT_EQ(company("Koevert").toString(),
                  c.koevert.isEmpty() ? QStringLiteral("A5 Teksstaat") : c.koevert);
        EXPECT_EQ(company("BKlok").toInt(), c.from);
        EXPECT_EQ(company("EKlok").toInt(), c.to);
        EXPECT_EQ(company("BPerDatum"), begin);
        EXPECT_EQ(company("EPerDatum"), end);
        EXPECT_FALSE(dm->Table12.active());
        EXPECT_EQ(dm->Table12.master(), &dm->Table16);
        EXPECT_FALSE(dm->Table3.filtered());
        EXPECT_EQ(marksRecords(), 0);
        // Printing moves through the posted sheets, so the record that was shown has to be found
        // again afterwards.
        EXPECT_EQ(dm->Table3.fieldByName(QStringLiteral("Nommer")).asInteger(), c.shown);
    }
}

TEST_F(PreviousPeriodPrintout, TheTwoOnA4LayoutMarksTheLinesInKindWithoutBalancesOrMessage)
{
    browse(1, 1);
    ui.answer(platform::ui::Answer::Yes);
    // Here the dialog's own button closes it, after the type and both ends of the range have been
    // picked.
    const Run r = run([](payslips::TFormKoev &koev) {
        choose(*koev.DBComboBox1, QStringLiteral("2Koeverte op A4"));
        choose(*koev.DBLookupComboBox1, 1);
        choose(*koev.DBLookupComboBox2, 9);
        platform::ui::click(koev, QStringLiteral("BitBtn1"));
    });
    ASSERT_EQ(r.pages.size(), 2); // three payslips, two to a page
    const QString page = r.pages[0];
    EXPECT_TRUE(page.contains(QStringLiteral("Adams A")) && page.contains(QStringLiteral("Botha B")));
    for (const char *caption :
         {"PAYSHEET", "Period: From", "RATE", "SUB-TOT", "DEDUCTIONS", "Available leave:", "GROSS INCOME",
          "Hours Worked:", "CALCULATE NET", "Avg Total", "NET ROUNDED", "CASH EARNINGS",
          "UIF Number:", "Contact:", "Address:", "Postcode:"})
        EXPECT_TRUE(page.contains(QString::fromLatin1(caption))) << caption;
    // The other compact layouts have a BALANCE column beside the deductions; this one does not.
    EXPECT_FALSE(page.contains(QStringLiteral("BALANCE")));
    const QString heads = line(page, QStringLiteral("RATE")).simplified();
    // This type's heading is N where the others print C, in keeping with its reversed marks.
    EXPECT_TRUE(heads.startsWith(QStringLiteral("EARNINGS AMOUNT RATE SUB-TOT N DEDUCTIONS AMOUNT")))
        << heads.toStdString();
    // Period 1's dates; "Rations" (in kind) marked, "Normal hours" (in money) not.
    EXPECT_TRUE(line(page, QStringLiteral("Period: From"))
                    .simplified()
                    .contains(QStringLiteral("2023/02/01 To 2023/02/28")));
    EXPECT_TRUE(line(page, QStringLiteral("Rations")).contains(QLatin1Char('#')));
    EXPECT_FALSE(line(page, QStringLiteral("Normal hours")).contains(QLatin1Char('#')));
}

TEST_F(PreviousPeriodPrintout, TheDialogStoresItsChoicesHoweverItIsClosed)
{
    browse(1, 1);
    platform::db::DataSource posted(&dm->Table3);
    // The type also picks the way of closing: the one that starts with a 2 is closed from the
    // title bar, the other with the button. Both have to store the choices.
    for (const QString &type : {QStringLiteral("2Koeverte op A4"), QStringLiteral("A4 Loonstaat")}) {
        SCOPED_TRACE(type.toStdString());
        payslips::TFormKoev koev(posted);
        koev.show();
        choose(*koev.DBComboBox1, type);
        choose(*koev.DBLookupComboBox2, 5);
        // Choosing puts the company record into an edit, which the dialog has to post when it
        // closes.
        ASSERT_TRUE(dm->Tablemagt.isEditing());
        if (type.startsWith(QLatin1Char('2')))
            ASSERT_TRUE(platform::ui::closeFromTitleBar(koev));
        else
            koev.BitBtn1->click();
        EXPECT_FALSE(dm->Tablemagt.isEditing());
        // A second table opened on the file reads what was really stored, not the values still
        // held by the data module.
        platform::db::Table firma(payroll, QStringLiteral("FIRMA.DB"));
        firma.open();
        EXPECT_EQ(firma.fieldByName(QStringLiteral("Koevert")).asString(), type);
        EXPECT_EQ(firma.fieldByName(QStringLiteral("EKlok")).asInteger(), 5);
    }
}

TEST_F(PreviousPeriodPrintout, NoOrAMissingPeriodPrintsNothing)
{
    browse(1, 1);
    ui.answer(platform::ui::Answer::No);
    // After No the dialog must not appear at all, so a handler that is called counts as a failure.
    run([](payslips::TFormKoev &) { ADD_FAILURE() << "the dialog was shown"; });
    EXPECT_EQ(ui.lines(), QStringList{QStringLiteral("confirmation: Print paysheet? -> No")});

    // A posted record of period 4, which PERIODES does not hold.
    posted(4, 3, QStringLiteral("Els E"), QStringLiteral("Betaal"));
    // As long as the sheets follow PERIODES a record of period 4 cannot be reached, so the link is
    // replaced by a range on that period.
    dm->Table3.clearMasterLink();
    dm->Table3.refresh();
    dm->Table3.setRange({4}, {4});
    dm->Table3.first();
    const QVariant begin = company("BPerDatum"), end = company("EPerDatum");
    ui.clearTranscript();
    ui.answer(platform::ui::Answer::Yes);
    // An empty choice closes the dialog from the title bar, and the command still goes on to check
    // the period.
    const Run r = run({});
    EXPECT_TRUE(r.layout.isEmpty()); // no preview
    // The message is the third and last line, so nothing is shown after it.
    EXPECT_EQ(ui.lines().value(2), QStringLiteral("message: Period number and dates are invalid."));
    EXPECT_EQ(ui.lines().size(), 3);
    EXPECT_EQ(company("BPerDatum"), begin);
    EXPECT_EQ(company("EPerDatum"), end);
    EXPECT_FALSE(dm->Table12.active());
    EXPECT_EQ(marksRecords(), 0);
}

TEST_F(PaysheetHistory, TheBoxesNarrowTheGridAndThePeriodSetsTheReportDates)
{
    openDialog();
    using Rows = QList<std::pair<int, int>>;
    const std::pair<QString, QString> all{QStringLiteral("2023/02/01"), QStringLiteral("2023/04/30")};
    // These are period 2's own dates, expected while its box is ticked; with the box off the dates
    // go back to the full span.
    const std::pair<QString, QString> two{QStringLiteral("2023/03/01"), QStringLiteral("2023/03/31")};
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Paysheet History"));
    EXPECT_EQ(grid(), (Rows{{1, 1}, {1, 5}, {1, 9}, {2, 1}, {2, 7}}));
    EXPECT_EQ(dates(), all);
    EXPECT_EQ(form->DBGrid1->datasetModel()->columnOf(QStringLiteral("Betaal")), 4);
    EXPECT_EQ(form->DBGrid1->datasetModel()->columnOf(QStringLiteral("Bedr10")), 21);

    // The steps share one dialog and build on each other. A tick left by one step is still there
    // in the next, so they cannot be reordered or run alone.
    struct Step
    {
        const char *name;
        std::function<void()> act;
        Rows rows;
        std::pair<QString, QString> dates;
    };
    const QList<Step> steps{
        {"period 2",
         [&] {
             choose(*form->DBLookupComboBox1, 2);
             tick(form->CheckBox1);
         },
         {{2, 1}, {2, 7}},
         two},
        {"and employee 7",
         [&] {
             form->Edit1->setText(QStringLiteral("7"));
             tick(form->CheckBox2);
         },
         {{2, 7}},
         two},
        {"period unticked: Datums", [&] { tick(form->CheckBox1); }, {{2, 7}}, all},
        {"employee 1 alone, in both periods",
         [&] {
             // The box is cleared, the number changed and the box ticked again, as the click is
             // what applies the typed number.
             tick(form->CheckBox2);
             form->Edit1->setText(QStringLiteral("1"));
             tick(form->CheckBox2);
         },
         {{1, 1}, {2, 1}},
         all},
        {"work group O'Brien",
         [&] {
             tick(form->CheckBox2);
             choose(*form->DBLookupComboBox2, QStringLiteral("O'Brien"));
             tick(form->CheckBox3);
         },
         {{1, 1}, {2, 7}},
         all},
        {"a period not in PERIODES leaves the dates",
         [&] {
             tick(form->CheckBox3);
             // The list offers only periods that exist, so 7 is written straight into the field
             // the dialog reads. The grid becomes empty, as no record has that period, and the
             // report dates keep their last valid values.
             dm->Tablemagt.edit();
             dm->Tablemagt.fieldByName(QStringLiteral("BPeriode")).setAsInteger(7);
             tick(form->CheckBox1);
         },
         {},
         all},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(grid(), s.rows);
        EXPECT_EQ(dates(), s.dates);
    }
    EXPECT_EQ(ui.lines(), QStringList());

    // "abc": the message, the box back as it was and the filter kept.
    tick(form->CheckBox1);
    form->Edit1->setText(QStringLiteral("abc"));
    tick(form->CheckBox2);
    EXPECT_EQ(ui.lines(), QStringList{QStringLiteral("error: 'abc' is not a valid integer value")});
    // The box goes back to unticked, so what it shows agrees with the filter that is still in
    // force.
    EXPECT_FALSE(form->CheckBox2->isChecked());
    EXPECT_EQ(grid(), (Rows{{1, 1}, {1, 5}, {1, 9}, {2, 1}, {2, 7}}));
}

TEST_F(PaysheetHistory, TheSummaryAndTheExportCoverTheRecordsShown)
{
    openDialog();
    // Runs the summary once and returns its page texts. The button's click returns only after the
    // preview has closed, so the lists filled by the handler are complete by then.
    const auto summary = [&] {
        QStringList pages;
        QString info;
        ui.onForm(QStringLiteral("PreviewWindow"), [&](QDialog &d) {
            const auto &doc = static_cast<platform::report::PreviewWindow &>(d).document();
            const QString pdf = dir.filePath(QStringLiteral("payrep.pdf"));
            EXPECT_TRUE(platform::report::exportPdf(doc, pdf));
            pages = pdftext::pages(pdf);
            info = pdftext::info(pdf);
            // The report's own dataset holds one record while the preview is open and is emptied
            // when it closes.
            EXPECT_EQ(form->CDS_PayRep.recordCount(), 1);
            // Under its caption, and on its side fitted to the window's width.
            EXPECT_EQ(d.windowTitle(), QStringLiteral("REPORT : SUMMARY EARNINGS"));
            EXPECT_TRUE(static_cast<platform::report::PreviewWindow &>(d).fitsPageWidth());
        });
        form->BitBtn1->click();
        EXPECT_EQ(form->CDS_PayRep.recordCount(), 0);
        // A4 on its side: the width and height of the upright page are swapped.
        EXPECT_TRUE(info.contains(QStringLiteral("842 x 595 pts"))) << info.toStdString();
        return pages;
    };
    EXPECT_EQ(form->BitBtn1->text(), QStringLiteral("\"Betaal\" Only"));
    // No box ticked: every record, the unpaid one too.
    const QStringList every = summary();
    ASSERT_EQ(every.size(), 1);
    const QString page = every[0];
    for (const char *text : {"REPORT : SUMMARY EARNINGS",
                             "Kleinplaas Boerdery",
                             "Nr",
                             "Name",
                             "Normal hours",
                             "Rations",
                             "OT2",
                             "Gross",
                             "Cash Portion",
                             "Totals",
                             "Basic",
                             "Overtime",
                             "Loan",
                             "Extra",
                             "Bonus",
                             "Spray",
                             "Nagtarief",
                             "Crates",
                             "Page : 1",
                             "Printed : ",
                             "Adams A",
                             "Botha B",
                             "Cele, C",
                             "Dube D"})
        EXPECT_TRUE(page.contains(QString::fromLatin1(text))) << text;
    // With no period ticked the heading shows the full span, from the first period's start to the
    // last one's end.
    EXPECT_TRUE(line(page, QStringLiteral("Period Nr :"))
                    .simplified()
                    .contains(QStringLiteral("2023/02/01 To 2023/04/30")));
    // The amount is accepted with or without thousands separators.
    EXPECT_TRUE(line(page, QStringLiteral("Cele, C")).contains(QStringLiteral("10,000,000.00")) ||
                line(page, QStringLiteral("Cele, C")).contains(QStringLiteral("10000000.00")))
        << line(page, QStringLiteral("Cele, C")).toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("Workgroup : ")));

    // The work group covers one sheet in each period, Adams A in period 1 and Dube D in period 2,
    // so Botha B drops out.
    choose(*form->DBLookupComboBox2, QStringLiteral("O'Brien"));
    form->CheckBox3->click();
    const QStringList group = summary();
    ASSERT_EQ(group.size(), 1);
    EXPECT_TRUE(group[0].contains(QStringLiteral("Workgroup : O'Brien")));
    EXPECT_TRUE(group[0].contains(QStringLiteral("Dube D")));
    EXPECT_FALSE(group[0].contains(QStringLiteral("Botha B")));

    // The export: No writes nothing; Yes writes period 1 as shown, "Betaal nie" included.
    form->CheckBox3->click();
    choose(*form->DBLookupComboBox1, 1);
    form->CheckBox1->click();
    const QString path = payslips::paysheetExportPath(payroll);
    ui.clearTranscript();
    // The answers are used in the order they are queued: the first click gets No and must leave no
    // file, the second gets Yes.
    ui.answer(platform::ui::Answer::No).answer(platform::ui::Answer::Yes);
    form->Button2->click();
    EXPECT_FALSE(QFile::exists(path));
    form->Button2->click();
    EXPECT_EQ(ui.lines(), (QStringList{QStringLiteral("warning: Export data - are you sure? -> No"),
                                       QStringLiteral("warning: Export data - are you sure? -> Yes")}));
    // The expected file is the one used for the export function, so the dialog has to write
    // exactly the same records and format.
    EXPECT_TRUE(testsupport::matchesGolden(testsupport::readFile(path),
                                           QStringLiteral("payslips/reports/Paysheet_Export.csv")));
    EXPECT_EQ(ui.problems(), QStringList());
}

TEST_F(PaysheetHistory, EditStoresAChangeAndClosingKeepsTheCompanysDatesAndChoices)
{
    openDialog();
    platform::ui::DatasetModel *model = form->DBGrid1->datasetModel();
    const int gross = model->columnOf(QStringLiteral("Totverd"));
    // The grid cannot be changed until Button3 has been pressed.
    EXPECT_FALSE(model->flags(model->index(0, gross)) & Qt::ItemIsEditable);
    form->Button3->click();
    ASSERT_TRUE(model->flags(model->index(0, gross)) & Qt::ItemIsEditable);
    // Row 0 is period 1, employee 1. Nothing in the test posts this edit; the stored table read at
    // the end shows that the dialog did.
    EXPECT_TRUE(model->setData(model->index(0, gross), QStringLiteral("4321.5"), Qt::EditRole));

    choose(*form->DBLookupComboBox1, 2);
    form->CheckBox1->click();
    EXPECT_EQ(dates(), (std::pair{QStringLiteral("2023/03/01"), QStringLiteral("2023/03/31")}));
    // An employee number changed after its box was ticked does not hold the close up.
    form->Edit1->setText(QStringLiteral("1"));
    form->CheckBox2->click();
    // The text is made invalid only after the tick was accepted. Closing clears the boxes, and
    // that must not read the number again and raise the message.
    form->Edit1->setText(QStringLiteral("abc"));
    // PERIODES goes back to the current period.
    dm->Tablemagt.edit();
    dm->Tablemagt.fieldByName(QStringLiteral("Periode")).setAsInteger(2);
    dm->Tablemagt.post();
    // PERIODES is moved off the current period on purpose, so finding it on period 2 after the
    // close shows that the dialog put it there.
    dm->Table6.last();
    form->show();
    form->BitBtn2->click();
    EXPECT_EQ(dm->Table6.fieldByName(QStringLiteral("Periodenr")).asInteger(), 2);
    EXPECT_EQ(ui.lines(), QStringList());
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->CheckBox1->isChecked());
    EXPECT_FALSE(form->CheckBox2->isChecked());
    // Closing also has to switch the filter off, as the period box was still ticked.
    EXPECT_FALSE(form->Posted.filtered());

    platform::db::Table stored(payroll, QStringLiteral("Bstaat1.DB"));
    stored.open();
    ASSERT_TRUE(stored.locate({QStringLiteral("Periode"), QStringLiteral("Nommer")}, {1, 1}));
    EXPECT_DOUBLE_EQ(stored.fieldByName(QStringLiteral("Totverd")).asFloat(), 4321.5);
    platform::db::Table firma(payroll, QStringLiteral("FIRMA.DB"));
    firma.open();
    // The chosen period stays in the company record, while the company's own dates are the ones
    // noted before the dialog opened.
    EXPECT_EQ(firma.fieldByName(QStringLiteral("BPeriode")).asInteger(), 2);
    EXPECT_EQ(firma.fieldByName(QStringLiteral("BPerDatum")).value(), begin);
    EXPECT_EQ(firma.fieldByName(QStringLiteral("EPerDatum")).value(), end);
}

TEST_F(PaysheetHistory, BothDialogsShowTheirControlsWhole)
{
    browse(1, 1);
    platform::db::DataSource posted(&dm->Table3);
    payslips::TFormKoev koev(posted);
    koev.show();
    // The findings are joined and compared with an empty text, so a failure prints each of them.
    EXPECT_EQ(platform::ui::checkLayout(koev).lines().join(QLatin1Char('\n')).toStdString(), "");
    koev.hide();
    openDialog();
    form->show();
    EXPECT_EQ(platform::ui::checkLayout(*form).lines().join(QLatin1Char('\n')).toStdString(), "");
}

} // namespace
