// The tax adjustment over periods 1 to 3 (1 March to 31 May 2024: 92 days) of the 2025 tax
// year, monthly, through the shipped tax tables; the answers are worked out from the brackets
// (240 000 a year: 42 678 + 26% x 2 900 - 17 235 = 26 197).

#include "PayRunFixture.h"

#include "payrun/forms/Herstel.h"

#include "payrun/logic/AdjustmentReport.h"
#include "payrun/logic/TaxAdjustment.h"

#include "platform/core/Codec.h"
#include "platform/db/Table.h"
#include "platform/ui/testing/LayoutCheck.h"
#include "platform/ui/testing/TestSeam.h"
#include "support/GoldenFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using payrun::AdjustmentOutcome;
using payrun::AdjustmentReport;
using payrun::AdjustmentYear;

namespace {

// The value of LBS that marks an employee as registered for tax.
const QString Registered = QStringLiteral("Geregistreer");

Row earning(double amount)
{
    return {{QStringLiteral("Hoev1"), 1.0}, {QStringLiteral("Tarief1"), amount}};
}

// A test writes pay sheet rows, employment rows and posted journal rows, calls adjust() and
// compares up to three results: the returned outcome, the pay sheet fields Bedrag1 and
// MedCreditGranted, and the text of Aanpassing.txt.
class TaxAdjustment : public PayRunFixture
{
protected:
    void SetUp() override
    {
        PayRunFixture::SetUp();
        // Period 3 is the current one: its earnings stand on the pay sheet, while periods 1 and 2
        // come from the journal. The group and number ranges are wide, so a test that is about
        // selection has to narrow them.
        setCompany({{QStringLiteral("BPeriode"), 1},
                    {QStringLiteral("EPeriode"), 3},
                    {QStringLiteral("Periode"), 3},
                    {QStringLiteral("BWspan"), QStringLiteral("A")},
                    {QStringLiteral("EWspan"), QStringLiteral("Z")},
                    {QStringLiteral("BKlok"), 1},
                    {QStringLiteral("EKlok"), 9999}});
        period(1, QDate(2024, 3, 1), QDate(2024, 3, 31));
        period(2, QDate(2024, 4, 1), QDate(2024, 4, 30));
        period(3, QDate(2024, 5, 1), QDate(2024, 5, 31));
    }

    void period(int no, QDate begin, QDate end)
    {
        addRow(QStringLiteral("PERIODES.DB"), {{QStringLiteral("Periodenr"), no},
                                               {QStringLiteral("Begindatum"), begin},
                                               {QStringLiteral("Einddatum"), end}});
    }

    // Registered for tax on the pay sheet and in AANSTEL, employed from `from` (open row).
    void employee(int nommer, const Row &sheet, double age = 40, QDate from = QDate(2020, 1, 1),
                  const Row &master = {})
    {
        // The caller's pairs follow the default, so an LBS among them is the one that counts. The
        // tests use this for an employee registered in just one of the two places.
        addEmployee(nommer, Row{{QStringLiteral("LBS"), Registered}} + sheet,
                    Row{{QStringLiteral("LBS"), Registered}} + master, age);
        // An invalid date gives an employee without any employment row.
        if (from.isValid())
            employed(nommer, from, QDate());
    }

    void employed(int nommer, QDate from, QDate to)
    {
        // A date that is not valid is left out of the row, so the field stays empty. A row without
        // Ontslagdatum is an open one, still running at the end of the range.
        Row row{{QStringLiteral("Nommer"), nommer}};
        if (from.isValid())
            row.append({QStringLiteral("Indiensdatum"), from});
        if (to.isValid())
            row.append({QStringLiteral("Ontslagdatum"), to});
        addRow(QStringLiteral("Ontslag.db"), row);
    }

    void clearEmployment()
    {
        platform::db::Table t(payroll, QStringLiteral("Ontslag.db"));
        t.open();
        while (!t.isEmpty()) {
            t.first();
            t.deleteRecord();
        }
    }

    // Earnings are posted as a credit, tax and medical credits as a debit. The tests use account 1
    // for earnings, 11 for tax and 23 for the medical credit.
    void journal(int nommer, int periode, int rekening, double debiet, double krediet)
    {
        addRow(QStringLiteral("TRSAKSIE.DB"), {{QStringLiteral("Periode"), periode},
                                               {QStringLiteral("Klok"), nommer},
                                               {QStringLiteral("Rekening"), rekening},
                                               {QStringLiteral("Debiet"), debiet},
                                               {QStringLiteral("Krediet"), krediet}});
    }

    // 20 000 earned in periods 1 and 2 with 2183.08 tax each.
    void employeeOne()
    {
        // Together with the pay sheet this makes 3 x 20000 = 60000 for the range, with 2 x 2183.08
        // = 4366.16 already deducted.
        employee(1, earning(20000));
        for (int p : {1, 2}) {
            journal(1, p, 1, 0, 20000);
            journal(1, p, 11, 2183.08, 0);
        }
    }

    // Employed from 16 April: 10 000 in period 2 without tax.
    void employeeTwo()
    {
        // From 16 April to 31 May is 15 + 31 = 46 days, exactly half of the 92 in the range.
        employee(2, earning(20000), 40, QDate(2024, 4, 16));
        journal(2, 2, 1, 0, 10000);
    }

    AdjustmentOutcome adjust(AdjustmentYear year = AdjustmentYear::Current)
    {
        return adjust(year, shipped());
    }
    AdjustmentOutcome adjust(AdjustmentYear year, const payrun::TaxTableExchange &exchange)
    {
        dm->Table16.close(); // reads the rows added since
        dm->Table16.open();
        // The decimal separator is passed in, so the numbers in the report do not depend on the
        // machine's locale.
        return payrun::runTaxAdjustment(*dm, year, exchange, QLatin1Char('.'));
    }

    QStringList report() const { return platform::core::decodeLines(fileInPayroll("Aanpassing.txt")); }

    // The report's block of an employee, from its first line to the line after its asterisks.
    QStringList block(int nommer) const
    {
        const QStringList lines = report();
        // An employee the run did not report gives an empty list, which the selection test relies
        // on.
        const qsizetype first = lines.indexOf(QStringLiteral("%1 / Werker %1").arg(nommer));
        if (first < 0)
            return {};
        qsizetype last = first;
        while (last < lines.size() && lines[last] != AdjustmentReport::asterisks())
            ++last;
        // The length takes in the asterisks and one line more, the closing medical line. With the
        // heading at 1 and the asterisks at 20, that is 21 lines, 1 to 21. Where nothing follows
        // the asterisks, mid() stops at the end of the list and they are the last line.
        return lines.mid(first, last + 2 - first);
    }

    static bool has(const QStringList &lines, const QString &piece)
    {
        for (const QString &l : lines)
            if (l.contains(piece))
                return true;
        return false;
    }

    static int daysWorked(const AdjustmentOutcome &out, int nommer)
    {
        for (const payrun::AdjustmentRecord &r : out.records)
            if (r.Nommer == nommer)
                return r.DaysWorked;
        // An employee without a record gives -1, which cannot be mistaken for one who worked 0
        // days.
        return -1;
    }
};

} // namespace

TEST_F(TaxAdjustment, TheRangeTaxOfEachEmployeeInBothRuns)
{
    employeeOne();
    employeeTwo();
    // 40, "4005" on deduction line 3 with a credit of 364: 9 000 a period, no tax, 183.75 credit each.
    employee(3, earning(9000) + Row{{QStringLiteral("Kode13"), QStringLiteral("4005")},
                                    {QStringLiteral("Bedrag3"), 800.0},
                                    {QStringLiteral("Medcapped"), 364.0}});
    // The two credits posted for employee 3 add up to 2 x 183.75 = 367.50. The zero tax postings
    // put account 11 in the journal without changing any sum.
    for (int p : {1, 2}) {
        journal(3, p, 1, 0, 9000);
        journal(3, p, 11, 0, 0);
        journal(3, p, 23, 183.75, 0);
    }

    // The two texts are padded on the left to the 12 characters the report uses, so the comparison
    // covers the alignment too.
    struct Case
    {
        AdjustmentYear year;
        int nommer, days;
        const char *taxable, *tax;
        double bedrag1, granted;
    };
    // The value for Bedrag1 is the tax due less the tax already deducted, and below zero it is tax
    // given back. For employee 1 the current run gives 6549.25 - 4366.16 = 2183.09 and the posted
    // periods alone give 2891.25 - 4366.16 = -1474.91. In the second run employee 2 has 10000 over
    // 1.5 periods, 80000 a year, which the rebate takes to nil.
    const Case cases[] = {
        // T 60 000 over W 3, A 4: 26 197 / 4; less 4 366.16 deducted.
        {AdjustmentYear::Current, 1, 92, "    60000.00", "     6549.25", 2183.09, 0},
        // 46 days: W 1.5, A 8: T 30 000 -> 26 197 / 8, all its decimals kept.
        {AdjustmentYear::Current, 2, 46, "    30000.00", "     3274.63", 3274.625, 0},
        // 108 000 a year: 2 205 / 4 = 551.25, less the 367.50 credited: the credit takes it to nil.
        {AdjustmentYear::Current, 3, 92, "    27000.00", "      551.25", 0, 183.75},
        // The posted periods alone: 160 000 a year: 11 565 / 4.
        {AdjustmentYear::Previous, 1, 92, "    40000.00", "     2891.25", -1474.91, 0},
        {AdjustmentYear::Previous, 2, 46, "    10000.00", "        0.00", 0, 0},
        {AdjustmentYear::Previous, 3, 92, "    18000.00", "        0.00", 0, 0},
    };
    dm->Table6.open();
    for (AdjustmentYear year : {AdjustmentYear::Current, AdjustmentYear::Previous}) {
        // The table is sent back to its first row before each run, so finding it on period 3
        // afterwards shows that the run moved it.
        dm->Table6.first();
        const AdjustmentOutcome out = adjust(year);
        ASSERT_TRUE(out.completed) << out.error.toStdString();
        EXPECT_EQ(out.adjusted, 3);
        for (const Case &c : cases) {
            if (c.year != year)
                continue;
            const QString what = QStringLiteral("employee %1, run %2").arg(c.nommer).arg(int(year));
            EXPECT_EQ(daysWorked(out, c.nommer), c.days) << what.toStdString();
            const QStringList lines = block(c.nommer);
            // The label that follows the number is part of the piece searched for, so the number
            // has to match to its last digit.
            EXPECT_TRUE(has(lines, QStringLiteral("Belasbare bedrag =") + QString::fromLatin1(c.taxable) +
                                       QStringLiteral(" Belastingjaar")))
                << what.toStdString();
            EXPECT_TRUE(has(lines, QStringLiteral("Belasting te betaal =") + QString::fromLatin1(c.tax) +
                                       QStringLiteral(" Belasting reeds")))
                << what.toStdString();
            // The second run starts from the values the first one stored. Its results show that
            // these are replaced: what the first run put in Bedrag1 does not count as tax
            // deducted, and the 183.75 granted to employee 3 goes back to 0.
            EXPECT_DOUBLE_EQ(sheet(c.nommer, "Bedrag1"), c.bedrag1) << what.toStdString();
            EXPECT_DOUBLE_EQ(sheet(c.nommer, "MedCreditGranted"), c.granted) << what.toStdString();
        }
        // PERIODES is back on the current period after a current-year run.
        if (year == AdjustmentYear::Current) {
            EXPECT_EQ(dm->Table6.fieldByName(QStringLiteral("Periodenr")).asInteger(), 3);
        }
    }
    // The credit entered stays.
    EXPECT_EQ(sheet(3, "Medcapped"), 364.0);
}

TEST_F(TaxAdjustment, TheAgeOnTheTaxYearsLastDayDecidesTheRebates)
{
    // Born 28 February 1961: 65 on the last day of 2026 (2025/26), adjusted a week before it.
    // T 60 000 over W 3, A 4: 240 000 a year, 43 432 - 17 235 - 9 444 = 16 753; / 4 = 4 188.25,
    // less the 4 366.16 deducted.
    dm->today = [] { return QDate(2026, 2, 20); };
    // The range keeps its dates in 2024; the tax year set here is what picks the tables and the
    // day on which the age is taken.
    setCompany({{QStringLiteral("Belastingjaar"), 2026.0}});
    // The age of 40 passed here must not show: the report has to give 65.0, from the birth date.
    // On the day of the run, 20 February 2026, the employee is still 64.
    employee(1, earning(20000), 40, QDate(2020, 1, 1),
             {{QStringLiteral("Geboortedatum"), QDate(1961, 2, 28)}});
    for (int p : {1, 2}) {
        journal(1, p, 1, 0, 20000);
        journal(1, p, 11, 2183.08, 0);
    }
    const AdjustmentOutcome out = adjust();
    ASSERT_TRUE(out.completed) << out.error.toStdString();
    EXPECT_TRUE(has(block(1), QStringLiteral(" Belastingjaar = 2026 Ouderdom =65.0 ")));
    // The deduction follows from this figure: 4188.25 - 4366.16 = -177.91.
    EXPECT_TRUE(has(block(1), QStringLiteral("Belasting te betaal =     4188.25 Belasting reeds")));
    EXPECT_NEAR(sheet(1, "Bedrag1"), -177.91, 1e-9); // stored unrounded
}

TEST_F(TaxAdjustment, TheRequestCarriesTheAnnualEquivalentAndNoDaysAskNothing)
{
    // Twelve periods over 365 days; employed for the last 181 of them.
    setCompany({{QStringLiteral("EPeriode"), 12}, {QStringLiteral("Periode"), 12}});
    // SetUp has made periods 1 to 3, so 4 to 12 are added. Period 4 runs from 1 to 30 June 2024
    // and period 12 ends on 28 February 2025.
    for (int no = 4; no <= 12; ++no) {
        const QDate begin = QDate(2024, 3, 1).addMonths(no - 1);
        period(no, begin, begin.addMonths(1).addDays(-1));
    }
    // From 1 September 2024 to 28 February 2025 is 30 + 31 + 30 + 31 + 31 + 28 = 181 days.
    employee(1, earning(1000), 40, QDate(2024, 9, 1));
    // Employed only after the range, with tax and credits in it: all the tax given back.
    employee(2,
             earning(1000) +
                 Row{{QStringLiteral("Kode15"), QStringLiteral("4005")}, {QStringLiteral("Medcapped"), 50.0}},
             40, QDate(2025, 3, 1));
    journal(2, 4, 11, 500, 0);
    journal(2, 4, 23, 100, 0);
    // The probe takes the place of the tax library: it gives this answer and leaves the request
    // and a list of the calls in the payroll folder for the checks below.
    probeAnswers("100.5\r\n");

    const AdjustmentOutcome out = adjust(AdjustmentYear::Current, probe());
    ASSERT_TRUE(out.completed) << out.error.toStdString();
    EXPECT_EQ(daysWorked(out, 1), 181);
    EXPECT_EQ(daysWorked(out, 2), 0);
    const QStringList request = platform::core::decodeLines(fileInPayroll("Probe.Vraag.txt"));
    ASSERT_EQ(request.size(), 4);
    // The range holds all 12 periods, of which 12 x 181 / 365 were worked, so the factor to a full
    // year is 365 / 181 = 2.01657458563536, written with 15 significant digits.
    EXPECT_EQ(request[2], QStringLiteral("2.01657458563536"));
    EXPECT_EQ(request[3], QStringLiteral("2025"));
    // One call: the employee without days is not asked.
    EXPECT_EQ(fileInPayroll("Probe.calls"), QByteArray("BelastRSA 1\n"));
    // Nothing was deducted from employee 1 before, so the answer is stored as it came.
    EXPECT_DOUBLE_EQ(sheet(1, "Bedrag1"), 100.5);
    // Without days in the range no tax is due, so the 500 deducted is given back in full. The 100
    // of credits posted does not change that figure.
    EXPECT_DOUBLE_EQ(sheet(2, "Bedrag1"), -500.0);
    EXPECT_DOUBLE_EQ(sheet(2, "MedCreditGranted"), 0.0);
    EXPECT_TRUE(has(block(2), QStringLiteral("Aantal dae gewerk =   0 Aantal periodes gewerk =  0.000")));
}

TEST_F(TaxAdjustment, DaysEmployedAndTheEmploymentChecks)
{
    employeeOne();
    // Stands for a date left empty.
    const QDate none;
    struct Period
    {
        QDate from, to;
    };
    // A case with a message expects the run to stop with it; one with a null message expects the
    // run to complete with the given days.
    struct Case
    {
        const char *what;
        QList<Period> rows;
        int days;            // when the run completes
        const char *message; // else
    };
    // Both end dates count, and a row is cut to the range before its days are added. From 10 April
    // to 31 May is 21 + 31 = 52. The rows that overlap it give 10 days in March and 31 in May, 41
    // in all. The reversed row adds 1 - 10 + 1 = -8 days, so 92 becomes 84; on its own it leaves
    // less than nothing and the run stops.
    const Case cases[] = {
        {"overlapping the range", {{QDate(2024, 4, 10), QDate(2024, 7, 1)}}, 52, nullptr},
        {"one before, one after, one open",
         {{QDate(2023, 1, 1), QDate(2024, 2, 29)},
          {QDate(2024, 6, 1), QDate(2024, 8, 1)},
          {QDate(2024, 5, 22), none}},
         10,
         nullptr},
        {"two overlapping rows add up",
         {{QDate(2024, 1, 1), QDate(2024, 3, 10)}, {QDate(2024, 5, 1), none}},
         41,
         nullptr},
        {"a reversed row subtracts",
         {{QDate(2024, 1, 1), none}, {QDate(2024, 5, 10), QDate(2024, 5, 1)}},
         84,
         nullptr},
        {"a reversed row alone",
         {{QDate(2024, 5, 10), QDate(2024, 5, 1)}},
         0,
         "Nommer 1 employment/dismissal dates are incorrect. Please fix"},
        {"two open rows",
         {{QDate(2024, 1, 1), none}, {QDate(2024, 4, 1), none}},
         0,
         "Nommer 1 has more than one incomplete date of dismissal. Please correct."},
        {"no row", {}, 0, "Werknemer 1 het nie 'n datum van indiensneming nie."},
        {"a first row without Indiensdatum",
         {{none, QDate(2024, 4, 1)}, {QDate(2024, 4, 2), none}},
         0,
         "Werknemer 1 het nie 'n datum van indiensneming nie."},
    };
    for (const Case &c : cases) {
        // Each case starts without employment rows, the one from employeeOne() included.
        clearEmployment();
        for (const Period &p : c.rows)
            employed(1, p.from, p.to);
        // The pay sheet is dumped afresh for each case, because the cases that complete change it.
        const QStringList before = dump("BSTAAT.DB");
        const AdjustmentOutcome out = adjust();
        if (c.message) {
            EXPECT_FALSE(out.completed) << c.what;
            EXPECT_EQ(out.error, QString::fromUtf8(c.message)) << c.what;
            EXPECT_EQ(dump("BSTAAT.DB"), before) << c.what;
            // A run that stops at a check leaves the pay sheet as it was and the report with its
            // line of asterisks alone.
            EXPECT_EQ(report(), QStringList{AdjustmentReport::asterisks()}) << c.what;
        } else {
            ASSERT_TRUE(out.completed) << c.what << ": " << out.error.toStdString();
            EXPECT_EQ(daysWorked(out, 1), c.days) << c.what;
        }
    }

    // The rule itself, with an open row ending at the range's end and an empty start at the zero date.
    const QDate b(2024, 3, 1), e(2024, 5, 31);
    // Called directly, the rule accepts a row without a start date and counts from the start of
    // the range: 1 to 5 March is 5 days. The whole run refuses such a row, as the last case above
    // shows.
    EXPECT_EQ(payrun::daysEmployed({{QDate(), QDate(2024, 3, 5)}}, b, e).days, 5);
    EXPECT_EQ(payrun::daysEmployed({{QDate(2024, 5, 31), QDate()}}, b, e).days, 1);
    // The number of open rows is returned beside the days; two of them is the state for which the
    // run gives its message about incomplete dates.
    EXPECT_EQ(
        payrun::daysEmployed({{QDate(2024, 5, 31), QDate()}, {QDate(2024, 1, 1), QDate()}}, b, e).openRows,
        2);
}

TEST_F(TaxAdjustment, WhoIsSelectedAndWhatCounts)
{
    // The range is narrowed to groups up to M and numbers up to 8, which shuts out employee 4 by
    // the group N and employee 9 by the number.
    setCompany({{QStringLiteral("EWspan"), QStringLiteral("M")}, {QStringLiteral("EKlok"), 8}});
    employeeOne();
    // Not selected: none has an employment row, which the check would stop at.
    employee(4,
             earning(20000) +
                 Row{{QStringLiteral("Werkspan"), QStringLiteral("N")}, {QStringLiteral("Bedrag1"), 4.0}},
             40, QDate());
    employee(9, earning(20000) + Row{{QStringLiteral("Bedrag1"), 9.0}}, 40, QDate());
    // Employee 6 is registered on the pay sheet but not in AANSTEL, the reverse of employee 5. In
    // each employee left out Bedrag1 is set to the employee number, so the loop below can tell at
    // once that it was not touched.
    employee(6, earning(20000) + Row{{QStringLiteral("Bedrag1"), 6.0}}, 40, QDate(),
             {{QStringLiteral("LBS"), QStringLiteral("Nie")}});
    employee(7,
             earning(20000) + Row{{QStringLiteral("Betaal"), QStringLiteral("Betaal nie")},
                                  {QStringLiteral("Bedrag1"), 7.0}},
             40, QDate());
    // Registered in AANSTEL only: computed and reported, its deduction left alone.
    employee(5, earning(20000) +
                    Row{{QStringLiteral("LBS"), QStringLiteral("Nie")}, {QStringLiteral("Bedrag1"), 55.0}});
    journal(5, 1, 1, 0, 20000);
    journal(5, 2, 1, 0, 20000);
    // Transactions outside the range or of employees not selected.
    journal(1, 4, 1, 0, 99999);
    journal(1, 0, 11, 99999, 0);
    journal(4, 2, 1, 0, 99999);
    // This one is in the range and belongs to a selected employee, but it is on account 25: it
    // must not count as tax deducted, so the 2183.09 of employee 1 stays the same.
    journal(1, 2, 25, 99999, 0);

    // The second pass runs over the results of the first and must give the same figures, so the
    // adjustment can be repeated without adding up.
    for (int pass = 1; pass <= 2; ++pass) {
        const AdjustmentOutcome out = adjust();
        ASSERT_TRUE(out.completed) << out.error.toStdString();
        // Two employees are computed, 1 and 5, but just one is adjusted, since employee 5 is not
        // registered on the pay sheet.
        EXPECT_EQ(out.records.size(), 2) << pass;
        EXPECT_EQ(out.adjusted, 1) << pass;
        EXPECT_DOUBLE_EQ(sheet(1, "Bedrag1"), 2183.09) << pass; // the same again in the second run
        EXPECT_EQ(sheet(5, "Bedrag1"), 55.0);
        for (int n : {4, 9, 6, 7}) {
            EXPECT_EQ(sheet(n, "Bedrag1"), double(n)) << n;
            EXPECT_TRUE(block(n).isEmpty()) << n;
        }
        const QStringList five = block(5);
        ASSERT_FALSE(five.isEmpty());
        EXPECT_EQ(five.last(), AdjustmentReport::asterisks()); // no closing medical line
        // The amount is the full tax on 60000, the same as for employee 1, although nothing is
        // written to this employee's pay sheet.
        EXPECT_TRUE(
            has(five, QStringLiteral("Geregistreer vir belasting =Nie Belasting te betaal =     6549.25")));
    }

    // A pay frequency outside the seven names counts one period a year; the company record left
    // in edit by the screen's boxes is posted first.
    dm->Tablemagt.open();
    dm->Tablemagt.first();
    dm->Tablemagt.edit();
    // The blank at the end is what makes this an unknown name. The record is left in edit on
    // purpose, without a post.
    dm->Tablemagt.fieldByName(QStringLiteral("BetaalPeriode")).setAsString(QStringLiteral("Maandeliks "));
    ASSERT_TRUE(adjust().completed);
    EXPECT_EQ(dm->Tablemagt.state(), platform::db::DatasetState::Browse);
    {
        // A second table opened on the file shows what was stored, not what is still in the buffer
        // of Tablemagt.
        platform::db::Table firma(payroll, QStringLiteral("FIRMA.DB"));
        firma.open();
        EXPECT_EQ(firma.fieldByName(QStringLiteral("BetaalPeriode")).asString(),
                  QStringLiteral("Maandeliks "));
    }
    EXPECT_TRUE(has(block(1), QStringLiteral(" Jaarekw = 1.00Tabelle =R.S.A.")));
    EXPECT_EQ(payrun::adjustmentPeriodsPerYear(QStringLiteral("Drie Weekliks")), 17.33);
    EXPECT_EQ(payrun::adjustmentPeriodsPerYear(QString()), 1.0);
}

TEST_F(TaxAdjustment, TheReportOfTheCurrentYearRun)
{
    // One employee for the full range and one for half of it, so the stored report has both a
    // whole and a broken number of periods worked.
    employeeOne();
    employeeTwo();
    ASSERT_TRUE(adjust().completed);
    EXPECT_TRUE(
        testsupport::matchesGolden(fileInPayroll("Aanpassing.txt"), QStringLiteral("payrun/Aanpassing.txt")));
}

TEST_F(TaxAdjustment, TheReportsWideNumbersTheMedicalCreditAt70AndEmptyRun)
{
    // No selected employee: the line of asterisks alone.
    ASSERT_TRUE(adjust().completed);
    // The raw bytes are compared here, so the line end is checked to be a carriage return and a
    // line feed.
    EXPECT_EQ(fileInPayroll("Aanpassing.txt"), AdjustmentReport::asterisks().toLatin1() + "\r\n");

    // 70, "4005" on lines 3 and 5: as at any age the contributions stay taxable and the credit
    // of the period is taken.
    employee(1,
             earning(20000) + Row{{QStringLiteral("Kode13"), QStringLiteral("4005")},
                                  {QStringLiteral("Bedrag3"), 1000.0},
                                  {QStringLiteral("Kode15"), QStringLiteral("4005")},
                                  {QStringLiteral("Bedrag5"), 500.0},
                                  {QStringLiteral("Medcapped"), 364.0}},
             70);
    journal(1, 1, 13, 1000, 0);
    journal(1, 1, 15, 250, 0);
    // The amount takes 13 characters, one more than the column of 12, and must be printed in full.
    // With the 20000 of the current period it makes 1234587890.12, so none of the medical
    // contributions has been taken off.
    journal(1, 2, 1, 0, 1234567890.12);
    ASSERT_TRUE(adjust().completed);
    const QStringList lines = block(1);
    const qsizetype taxable = lines.indexOf(QStringLiteral(
        "Belasbare bedrag =1234587890.12 Belastingjaar = 2025 Ouderdom =70.0 Jaarekw =12.00Tabelle =R.S.A."));
    // This also stops the test when the line is not found, before the index is used to read the
    // line above it.
    ASSERT_GE(taxable, 2) << lines.join(QLatin1Char('\n')).toStdString();
    // The line of account 20 stands directly above the taxable amount, so no line for a medical
    // deduction comes between them.
    EXPECT_TRUE(lines[taxable - 1].startsWith(QStringLiteral("Rekening nr20 : JTD =")))
        << lines[taxable - 1].toStdString();
    for (const QString &l : lines)
        EXPECT_FALSE(l.contains(QStringLiteral("bo 65"))) << l.toStdString();
    EXPECT_EQ(lines[3],
              QStringLiteral("Rekening nr01 : JTD =1234567890.12 Bedrag huidige periode =    20000.00 %Bel : "
                             "100.00 Belasbare bedrag =1234587890.12"));
    // Nothing was posted as a credit in the earlier periods, so the first amount is 0.00 and the
    // 364.00 entered is the credit of this period.
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral(
        "Medical Tax Credits previous periods =         0.00 Med Tax Credit this Period =       364.00")))
        << lines.last().toStdString();

    // The separator affects just the last number: the two credits keep their point and two
    // decimals, while 1234.5678 comes out as "1234,5678", with all its decimals and without
    // padding.
    EXPECT_EQ(AdjustmentReport::creditLine(0, 0, 1234.5678, QLatin1Char(',')),
              QStringLiteral(
                  "Medical Tax Credits previous periods =         0.00 Med Tax Credit this Period =         "
                  "0.00 Belasting nou te betaal = 1234,5678"));
}

TEST_F(TaxAdjustment, RunsThatStopChangeNothing)
{
    employeeOne();
    employeeTwo();
    const QStringList before = dump("BSTAAT.DB");

    // The library missing: nobody adjusted, no "Done".
    AdjustmentOutcome out = adjust(
        AdjustmentYear::Current, payrun::TaxTableExchange(QDir(payroll).filePath(QStringLiteral("none.so"))));
    EXPECT_FALSE(out.completed);
    EXPECT_TRUE(
        out.error.startsWith(QStringLiteral("Die belastingtabel-biblioteek kan nie gelaai word nie: ")))
        << out.error.toStdString();
    // The fixed part of the message is 55 characters long, so this asks for some text after it.
    EXPECT_GT(out.error.size(), 56);
    EXPECT_EQ(dump("BSTAAT.DB"), before);

    // End period before the begin period, or a period PERIODES lacks: no days in the range.
    for (const Row &range : {Row{{QStringLiteral("BPeriode"), 3}, {QStringLiteral("EPeriode"), 2}},
                             Row{{QStringLiteral("BPeriode"), 1}, {QStringLiteral("EPeriode"), 7}}}) {
        // The other values of the company record stay, and the shipped tax tables are used again,
        // so the range of periods is the one thing wrong with the run.
        setCompany(range);
        out = adjust();
        EXPECT_FALSE(out.completed);
        EXPECT_EQ(out.error,
                  QStringLiteral(
                      "Die geselekteerde periodes het geen dae nie - kies die begin- en eindperiode weer."));
        EXPECT_EQ(dump("BSTAAT.DB"), before);
    }
}

TEST_F(TaxAdjustment, TheScreenRunsOnConfirmationAndShowsTheReport)
{
    employeeOne();
    // The form works on tables that are already open, so they are opened, and the employee master
    // linked to the pay sheet, before it is built.
    for (platform::db::Table *t : {&dm->Tablemagt, &dm->Table6, &dm->Table16, &dm->Table12, &dm->Table1})
        t->open();
    dm->Tablemagt.first();
    dm->linkEmployeeMasterToPaySheet();
    // The form finds its data module through this global, which must be set before the constructor
    // runs.
    Formdata = dm.get();
    {
        platform::ui::ScriptedUi ui;
        TFormherstel form;
        form.exchange = shipped();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("BELASTING AANPASSING / BELASTING KOMPENSASIE"));
        EXPECT_EQ(form.Memo1->toPlainText().split(QLatin1Char('\n')).size(), 19);
        EXPECT_EQ(form.SpeedButton9->toolTip(),
                  QStringLiteral("Vir gebruik om huidige periode in ag te neem"));
        // The button that shows the report stays disabled until a run has completed; a refused
        // confirmation leaves it so.
        EXPECT_FALSE(form.Button1->isEnabled());
        EXPECT_EQ(dm->TableOntslag.recordCount(), 1); // the employee's period in the grid

        // The answer is queued before the click, because the question is asked and answered while
        // the click is being handled.
        ui.answer(platform::ui::Answer::No);
        form.SpeedButton9->click();
        EXPECT_FALSE(form.Button1->isEnabled());
        EXPECT_EQ(sheet(1, "Bedrag1"), 0.0);

        ui.answer(platform::ui::Answer::Yes);
        form.SpeedButton9->click();
        EXPECT_TRUE(form.Button1->isEnabled());
        EXPECT_DOUBLE_EQ(sheet(1, "Bedrag1"), 2183.09);
        form.Button1->click();
        // The heading of employee 1 is expected on the second line of the report.
        EXPECT_EQ(form.Memo2->toPlainText().split(QLatin1Char('\n')).value(1),
                  QStringLiteral("1 / Werker 1"));

        ui.answer(platform::ui::Answer::Yes);
        // This button starts the run over the posted periods alone, which gives the same -1474.91
        // as in the table of cases.
        form.SpeedButton1->click();
        EXPECT_DOUBLE_EQ(sheet(1, "Bedrag1"), -1474.91);
        // The record of the dialogs shows that "Done" follows each completed run and does not
        // follow the refusal.
        EXPECT_EQ(ui.lines(),
                  (QStringList{QStringLiteral("confirmation: Doen belasting aanpassing ? -> No"),
                               QStringLiteral("confirmation: Doen belasting aanpassing ? -> Yes"),
                               QStringLiteral("message: Done"),
                               QStringLiteral("confirmation: Bepaal belasting tekorte/oorskotte ? -> Yes"),
                               QStringLiteral("message: Done")}));
        EXPECT_EQ(ui.problems(), QStringList{});
        // The layout is checked on the shown form, with the report loaded in Memo2.
        form.show();
        EXPECT_EQ(platform::ui::checkLayout(form).lines().join(QLatin1Char('\n')).toStdString(), "");
    }
    // The block above has destroyed the form by now, so nothing uses the global any more when it
    // is cleared.
    Formdata = nullptr;
    dm->Table12.clearMasterLink();
}
