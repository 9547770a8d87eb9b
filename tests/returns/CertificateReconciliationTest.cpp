// The certificate reconciliation: the month and year sums, the certificate sums, the list of
// names not included, the three checks, the export and the print, over a payroll whose rows are
// put in through the table engine.

#include "ReturnsFixture.h"

#include "support/GoldenFile.h"
#include "support/PdfText.h"

#include "returns/forms/Rekon.h"
#include "returns/logic/Reconciliation.h"

#include "platform/db/Transaction.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The order here is the index order of StoredMonth::sums: an even index holds an account sum and
// the odd one after it the matching code sum, so sums[0] is account 11 and sums[1] is code 4101.
// The tests use these indexes as bare numbers, so a reordering must reach them too.
const QStringList kSumFields{u"Rek11Tot"_s, u"Tot4101"_s, u"Rek12Tot"_s, u"Tot4141"_s,
                             u"Rek21Tot"_s, u"Tot4142"_s, u"Rek24Tot"_s, u"Tot4118"_s};

// The eight sums of a month row as stored.
struct StoredMonth
{
    // Indexes 6 and 7 follow the periods of ETIMaand.db and not the month row's own range, so they
    // can be non-zero while the six before them are zero.
    std::array<double, 8> sums{};
    // This compares the doubles exactly. That suits sums of a few round amounts; the test over
    // generated rows compares with a tolerance instead.
    bool operator==(const StoredMonth &) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints the sums when a comparison fails,
// instead of the raw bytes. It has to stay in the same namespace as StoredMonth.
void PrintTo(const StoredMonth &m, std::ostream *out)
{
    for (double v : m.sums)
        *out << v << ' ';
}

} // namespace

// Each test starts from payroll(), changes some rows, then runs the reconciliation either directly
// through recompute() or through the window with showWindow(). The helpers are public because the
// case tables call them through a CertificateReconciliation reference, which a test class derived
// from it could not do with protected members.
class CertificateReconciliation : public ReturnsFixture
{
public:
    using ReturnsFixture::addRow;

protected:
    void SetUp() override
    {
        // The base set-up comes first because payroll() adds its rows to the tables in folder().
        ReturnsFixture::SetUp();
        payroll();
    }

public:
    // The payroll: March is period 1, April period 2; employee 1 on the pay sheet, 9 not.
    void payroll() const
    {
        addRow(u"PERIODES.DB"_s, {{u"Periodenr"_s, 1},
                                  {u"Begindatum"_s, QDate(2025, 3, 1)},
                                  {u"Einddatum"_s, QDate(2025, 3, 31)}});
        addRow(u"PERIODES.DB"_s, {{u"Periodenr"_s, 2},
                                  {u"Begindatum"_s, QDate(2025, 4, 1)},
                                  {u"Einddatum"_s, QDate(2025, 4, 30)}});
        // Only the first two month rows get a range here. The tests that need all twelve set rows
        // 3 to 12 themselves.
        setMonth(1, 1, 1);
        setMonth(2, 2, 2);
        addEmployee(1, u"Een"_s);
        // Over the two periods employee 1 comes to 3000.00 on account 11, 354.24 on account 12 and
        // 400.00 on account 21.
        for (int period : {1, 2}) {
            post(1, period, 11, u"4101"_s, 1500.00);
            post(1, period, 12, u"4141"_s, 177.12);
            post(1, period, 21, u"4142"_s, 200.00);
        }
        // The certificate has the tax under 4102 while the history has it under 4101. The 4141
        // line is twice the 354.24 of the history, so the UIF section has a difference to show;
        // the tax and the 4142 line agree with employee 1's history.
        certificateLine(1, u"4102"_s, 3000.00);
        certificateLine(1, u"4141"_s, 708.48);
        certificateLine(1, u"4142"_s, 400.00);
        addRow(u"AANSTEL.DB"_s, {{u"Nommer"_s, 9}, {u"Van & voorletters"_s, u"Nege"_s}});
        // Employee 9 has history but no certificate line, which makes the 300.00 an amount not
        // included and brings March's account 11 to 1800.00.
        post(9, 1, 11, u"4101"_s, 300.00);
        // A debit and a credit on the same account and code net to 30.00. The names list is
        // expected to show 50.00 on the person's line and 30.00 in the total, so the pair pins
        // both figures.
        post(9, 1, 24, u"4118"_s, 50.00);
        post(9, 1, 24, u"4118"_s, -20.00);
        // Incentive months go by calendar number, so 3 is March, which is row 1 of the month
        // table.
        setIncentiveMonth(3, 1, 1);
    }

    // A history row: a positive value as a debit, a negative one as a credit.
    void post(const QVariant &klok, const QVariant &period, int account, const QString &code,
              double value) const
    {
        Values v{{u"Klok"_s, klok}, {u"Periode"_s, period}, {u"Rekening"_s, account}, {u"Kode"_s, code}};
        // Only one of the two amount columns is filled, and without a sign: -20.00 becomes a
        // Krediet of 20.00. Zero goes to Debiet.
        v << std::pair(value >= 0 ? u"Debiet"_s : u"Krediet"_s, QVariant(value >= 0 ? value : -value));
        addRow(u"TRSAKSIE.DB"_s, v);
    }

    void certificateLine(int employee, const QString &code, double amount) const
    {
        addRow(u"Tax.db"_s, {{u"Nommer"_s, employee}, {u"Kode"_s, code}, {u"Bedrag"_s, amount}});
    }

    // Fields of the month row `row` (from 1, March first).
    void setMonthFields(int row, const Values &values) const
    {
        // The row is found by position, not by key: row 1 takes no step and row 3 takes two.
        // Nothing checks `row` against the number of rows, so callers keep to 1 to 12.
        platform::db::Table t(folder(), u"Rekon.db"_s);
        t.open();
        t.first();
        for (int i = 1; i < row; ++i)
            t.next();
        t.edit();
        for (const auto &[field, value] : values)
            t.fieldByName(field).setValue(value);
        t.post();
    }

    // A null QVariant for either side leaves the range without that end.
    void setMonth(int row, const QVariant &start, const QVariant &end) const
    {
        setMonthFields(row, {{u"StartPer"_s, start}, {u"EndPer"_s, end}});
    }

    // `month` is the calendar number in Nommer, not the position of a month row: April is 4 here
    // and 2 in setMonth().
    void setIncentiveMonth(int month, const QVariant &first, const QVariant &last) const
    {
        platform::db::Table t(folder(), u"ETIMaand.db"_s);
        t.open();
        // A failed assertion in a helper leaves only the helper. The test is marked as failed but
        // carries on, with the incentive month unchanged.
        ASSERT_TRUE(t.locate({u"Nommer"_s}, {month}));
        t.edit();
        t.fieldByName(u"BPer"_s).setValue(first);
        t.fieldByName(u"EPer"_s).setValue(last);
        t.post();
    }

    // Opens the table anew and reads what is stored, in table order, so index 0 is March. After
    // recompute() it shows what was written, apart from what was returned.
    std::vector<StoredMonth> storedMonths() const
    {
        platform::db::Table t(folder(), u"Rekon.db"_s);
        t.open();
        std::vector<StoredMonth> out;
        for (t.first(); !t.eof(); t.next()) {
            StoredMonth m;
            for (int i = 0; i < 8; ++i)
                m.sums[size_t(i)] = t.fieldByName(kSumFields[i]).asFloat();
            out.push_back(m);
        }
        return out;
    }

    // The recompute both writes the sums into the month rows and returns them with the year and
    // certificate figures, so storedMonths() has to be called after it.
    returns::Reconciliation recompute() const
    {
        platform::db::Table months(folder(), u"Rekon.db"_s);
        months.open();
        return returns::recomputeReconciliation(months);
    }

    // The window as the returns dialog shows it; `act` runs while it is shown.
    void showWindow(const std::function<void(TFormRekon &)> &act)
    {
        // The handler is registered before the click that opens the window, since it is what
        // drives and closes the window. The visibility check lets `act` close the window itself
        // without a second click on the close button.
        ui->onForm(u"TFormRekon"_s, [&](QDialog &d) {
            act(static_cast<TFormRekon &>(d));
            if (d.isVisible())
                platform::ui::click(d, u"BitBtn1"_s);
        });
        const auto dialog = showDialog(5);
        platform::ui::click(*dialog, u"SpeedButton5"_s);
    }
};

// The payroll, as the sums come out of it.
TEST_F(CertificateReconciliation, MonthAndYearSumsOfTheHistoryAndTheCertificates)
{
    const returns::Reconciliation r = recompute();
    std::vector<StoredMonth> expected(12);
    // March is 1500.00 of employee 1 plus 300.00 of employee 9 on account 11, and 50.00 less 20.00
    // on account 24.
    expected[0] = {{1800.00, 1800.00, 177.12, 177.12, 200.00, 200.00, 30.00, 30.00}};
    // April has only employee 1's rows. The ten rows after it have no range and stay zero.
    expected[1] = {{1500.00, 1500.00, 177.12, 177.12, 200.00, 200.00, 0, 0}};
    EXPECT_EQ(storedMonths(), expected);
    ASSERT_EQ(r.months.size(), 12u);
    EXPECT_DOUBLE_EQ(r.months[0].rek11, 1800.00);
    EXPECT_DOUBLE_EQ(r.months[1].tot4101, 1500.00);
    // The year is the sum of the month rows: 1800.00 + 1500.00.
    EXPECT_DOUBLE_EQ(r.year.rek11, 3300.00);
    EXPECT_DOUBLE_EQ(r.year.tot4101, 3300.00);
    EXPECT_NEAR(r.year.rek12, 354.24, 1e-9);
    EXPECT_DOUBLE_EQ(r.year.rek21, 400.00);
    EXPECT_DOUBLE_EQ(r.year.rek24, 30.00);
    EXPECT_DOUBLE_EQ(r.year.tot4118, 30.00);
    EXPECT_DOUBLE_EQ(r.certificateTax, 3000.00);
    EXPECT_DOUBLE_EQ(r.certificateUif, 708.48);
    EXPECT_DOUBLE_EQ(r.certificateSdl, 400.00);
    // Three certificate lines of one employee count as one certificate.
    EXPECT_EQ(r.certificates, 1);
    // Account 24 has rows in the history, but without a row in ETIReport.db none of them reaches
    // the certificate side.
    EXPECT_DOUBLE_EQ(r.certificateEti, 0);
}

TEST_F(CertificateReconciliation, NamesNotIncludedListEachSectionWithItsDifference)
{
    const QString dashes29(29, u'-');
    // Each difference is the year's account sum less the certificates less the total listed above
    // it. For account 11 that is 3300.00 - 3000.00 - 300.00 = 0.00, for account 12 it is 354.24 -
    // 708.48 - 0.00 = -354.24, and for account 24 it is 30.00 - 0.00 - 30.00 = 0.00. Three empty
    // lines part the sections, but six come before ETI.
    const QStringList expected{
        dashes29 + u"PAYE"_s + QString(41, u'-'),
        u"PAYE not reflected on IRP Certificates are listed below"_s,
        u"9 = R        300.00"_s,
        u"Totaal hierbo gelys het geen betaalleggers = : R        300.00"_s,
        u"Verskil tussen Rekening 11 en die op sertifikate =           0.00"_s,
        dashes29 + u"PAYE END"_s + QString(37, u'-'),
        {},
        {},
        {},
        dashes29 + u"UIF"_s + QString(42, u'-'),
        u"UIF not reflected on IRP Certificates are listed below"_s,
        u"Totaal hierbo gelys het geen betaalleggers = : R          0.00"_s,
        u"Verskil tussen Rekening 12 en die op sertifikate =        -354.24"_s,
        dashes29 + u"UIF END"_s + QString(38, u'-'),
        {},
        {},
        {},
        dashes29 + u"SDL"_s + QString(42, u'-'),
        u"SDL not reflected on IRP Certificates are listed below"_s,
        u"Totaal hierbo gelys het geen betaalleggers = : R          0.00"_s,
        u"Verskil tussen Rekening 21 en die op sertifikate =           0.00"_s,
        dashes29 + u"SDL END"_s + QString(38, u'-'),
        {},
        {},
        {},
        {},
        {},
        {},
        dashes29 + u"ETI"_s + QString(42, u'-'),
        u"ETI not reflected on IRP Certificates are listed below"_s,
        u"9 = R         50.00"_s,
        u"Totaal hierbo gelys het geen betaalleggers = : R         30.00"_s,
        u"Verskil tussen Rekening 24 en die op sertifikate =           0.00"_s,
        dashes29 + u"ETI END"_s + QString(38, u'-'),
    };
    const returns::Reconciliation r = recompute();
    EXPECT_EQ(r.namesNotIncluded, expected);
    // The ruled lines keep one width whatever their title, so the dashes after it vary: 29 + 4 +
    // 41 for PAYE and 29 + 8 + 37 for PAYE END both make 74.
    for (const QString &line : r.namesNotIncluded) {
        if (line.startsWith(u'-')) {
            EXPECT_EQ(line.size(), 74) << line.toStdString();
        }
    }
}

// Changes to the payroll above and the sums they give.
TEST_F(CertificateReconciliation, SumsFollowTheRangesCodesAndIncentiveRows)
{
    // `change` runs on a fresh payroll before the recompute; `check` gets the returned figures and
    // the month rows as stored afterwards.
    struct Case
    {
        const char *name;
        std::function<void(CertificateReconciliation &)> change;
        std::function<void(const returns::Reconciliation &, const std::vector<StoredMonth> &)> check;
    };
    const std::vector<Case> cases{
        {"a month without rows", [](CertificateReconciliation &f) { f.setMonth(3, 5, 5); },
         [](const returns::Reconciliation &, const std::vector<StoredMonth> &m) {
             // Index 2 is May, whose range now covers period 5, where the history has no row.
             EXPECT_EQ(m[2], StoredMonth{});
         }},
        {"account 11 coded 4102 in no code sum",
         [](CertificateReconciliation &f) { f.post(1, 2, 11, u"4102"_s, 400.00); },
         [](const returns::Reconciliation &r, const std::vector<StoredMonth> &m) {
             // The 400.00 counts by its account, 1500.00 + 400.00, but not under 4101, so the
             // account sum and the code sum part by exactly that amount.
             EXPECT_DOUBLE_EQ(m[1].sums[0], 1900.00);
             EXPECT_DOUBLE_EQ(m[1].sums[1], 1500.00);
             EXPECT_DOUBLE_EQ(r.year.tot4101, 3300.00);
         }},
        {"moving April's range leaves its incentive sums",
         [](CertificateReconciliation &f) {
             // April's incentive month is set to period 2 and the 80.00 is posted there. When the
             // month row then moves to period 1, it takes March's 1800.00 for account 11 but keeps
             // the 80.00, because the incentive sums read their own periods. The year has 30.00 +
             // 80.00.
             f.setIncentiveMonth(4, 2, 2);
             f.post(1, 2, 24, u"4118"_s, 80.00);
             f.setMonth(2, 1, 1);
         },
         [](const returns::Reconciliation &r, const std::vector<StoredMonth> &m) {
             EXPECT_DOUBLE_EQ(m[1].sums[0], 1800.00); // its own sums moved with it
             EXPECT_DOUBLE_EQ(m[1].sums[6], 80.00);
             EXPECT_DOUBLE_EQ(m[1].sums[7], 80.00);
             EXPECT_DOUBLE_EQ(r.year.rek24, 110.00);
         }},
        {"an incentive row of a pay-sheet employee",
         [](CertificateReconciliation &f) {
             // The row covers period 1 only, so the 750.00 counts and the 60.00 in period 2 does
             // not. The employee already has a certificate, so the number of certificates stays 1.
             f.addRow(u"ETIReport.db"_s,
                      {{u"No"_s, 1}, {u"Month"_s, 3}, {u"StartPer"_s, 1}, {u"EndPer"_s, 1}});
             f.post(1, 1, 24, u"4118"_s, 750.00);
             f.post(1, 2, 24, u"4118"_s, 60.00); // outside the row's periods
         },
         [](const returns::Reconciliation &r, const std::vector<StoredMonth> &) {
             EXPECT_DOUBLE_EQ(r.certificateEti, 750.00);
             EXPECT_EQ(r.certificates, 1);
         }},
        {"an incentive row without its end counts nothing",
         [](CertificateReconciliation &f) {
             // The 750.00 lies in the row's start period, so it is only the empty end that keeps
             // it out.
             f.addRow(u"ETIReport.db"_s, {{u"No"_s, 1}, {u"Month"_s, 3}, {u"StartPer"_s, 1}});
             f.post(1, 1, 24, u"4118"_s, 750.00);
         },
         [](const returns::Reconciliation &r, const std::vector<StoredMonth> &) {
             EXPECT_DOUBLE_EQ(r.certificateEti, 0);
         }},
        {"an incentive row of an employee off the pay sheet",
         [](CertificateReconciliation &f) {
             // Employee 9 does have account 24 rows in period 1, so the zero comes from not being
             // on the pay sheet and not from a lack of history.
             f.addRow(u"ETIReport.db"_s,
                      {{u"No"_s, 9}, {u"Month"_s, 3}, {u"StartPer"_s, 1}, {u"EndPer"_s, 1}});
         },
         [](const returns::Reconciliation &r, const std::vector<StoredMonth> &) {
             EXPECT_DOUBLE_EQ(r.certificateEti, 0);
         }},
        {"a month row without its start counts nothing",
         [](CertificateReconciliation &f) { f.setMonth(2, QVariant(), 2); },
         [](const returns::Reconciliation &r, const std::vector<StoredMonth> &m) {
             // The end alone does not make a range. The year's account 11 is then March's 1800.00
             // only.
             EXPECT_EQ(m[1], StoredMonth{});
             EXPECT_DOUBLE_EQ(r.year.rek11, 1800.00);
         }},
        {"an incentive month numbered outside 1 to 12 is passed over",
         [](CertificateReconciliation &f) {
             // Both rows span periods 1 and 2, where the history has a net 30.00 on account 24.
             // Taking either of them would raise the year above 30.00.
             f.addRow(u"ETIMaand.db"_s, {{u"Nommer"_s, 13}, {u"BPer"_s, 1}, {u"EPer"_s, 2}});
             f.addRow(u"ETIMaand.db"_s, {{u"Nommer"_s, 0}, {u"BPer"_s, 1}, {u"EPer"_s, 2}});
         },
         [](const returns::Reconciliation &r, const std::vector<StoredMonth> &) {
             EXPECT_DOUBLE_EQ(r.year.rek24, 30.00);
         }},
        {"certificate lines of an employee off the pay sheet",
         [](CertificateReconciliation &f) { f.certificateLine(9, u"4102"_s, 300.00); },
         [](const returns::Reconciliation &r, const std::vector<StoredMonth> &) {
             EXPECT_DOUBLE_EQ(r.certificateTax, 3000.00);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest has already called SetUp() for the first case and calls TearDown() after the
        // last, so this order keeps the two paired while each case gets a payroll untouched by the
        // one before.
        TearDown();
        SetUp();
        c.change(*this);
        const returns::Reconciliation r = recompute();
        c.check(r, storedMonths());
    }
}

// Over a mixed history (empty periods and employees, debits and credits, other accounts and codes)
// the grouped sums equal those of a walk over every row, row by row, as the month rows take them.
TEST_F(CertificateReconciliation, GroupedSumsEqualARowByRowWalk)
{
    // Row n takes period n + 1 from row 3 on, which leaves period 3 between rows 2 and 3 in no
    // range. Rows posted there must stay out of the six range sums.
    for (int row = 3; row <= 12; ++row)
        setMonth(row, row + 1, row + 1);
    setMonth(12, 13, 12); // ends before it starts: nothing
    // Turns calendar months into month rows: March gives 1, December 10, January 11 and February
    // 12. Incentive period n thus belongs to month row n, which the walk below relies on.
    for (int month = 1; month <= 12; ++month)
        setIncentiveMonth(month, month >= 3 ? month - 2 : month + 10, month >= 3 ? month - 2 : month + 10);
    // Accounts 1 and 13 and the codes 4102, 3601 and empty belong to none of the eight sums. They
    // mix with the others, so a row may count by its account, by its code, by both or by neither.
    const int accounts[] = {11, 12, 21, 24, 1, 13};
    const char *codes[] = {"4101", "4141", "4142", "4118", "4102", "", "3601"};
    const QVariant employees[] = {1, 9, 4, QVariant()};
    // A fixed seed gives the same 300 rows on every run. Each draw depends on the one before, so
    // an added or moved call to next() changes all the rows after it.
    quint32 seed = 83;
    const auto next = [&seed](quint32 n) {
        // The unsigned product wraps at 32 bits, which is well defined. The low bits of such a
        // generator repeat quickly, so the lowest eight are dropped before the remainder is taken.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    {
        platform::db::Table rows(folder(), u"TRSAKSIE.DB"_s);
        rows.open();
        // The appended rows form one transaction, committed before the walk opens the same table.
        platform::db::Transaction unit(folder(), {u"TRSAKSIE.DB"_s});
        for (int i = 0; i < 300; ++i) {
            // About one row in ten has no period. The others run from 0 to 13, so some fall
            // outside all the month ranges.
            const QVariant period = next(10) == 0 ? QVariant() : QVariant(int(next(14)));
            // The draw of 0 to 200000 becomes -1000.00 to 1000.00 in whole cents: 0 gives -1000.00
            // and 100000 gives 0.00.
            const double value = (int(next(200001)) - 100000) / 100.0;
            rows.append();
            rows.fieldByName(u"Klok"_s).setValue(employees[next(4)]);
            rows.fieldByName(u"Periode"_s).setValue(period);
            rows.fieldByName(u"Rekening"_s).setAsInteger(accounts[next(6)]);
            rows.fieldByName(u"Kode"_s).setAsString(QString::fromLatin1(codes[next(7)]));
            rows.fieldByName(value >= 0 ? u"Debiet"_s : u"Krediet"_s).setAsFloat(std::abs(value));
            rows.post();
        }
        unit.commit();
    }

    // The walk: every history row against every month row's range.
    platform::db::Table history(folder(), u"TRSAKSIE.DB"_s);
    history.open();
    const std::vector<returns::MonthRange> ranges = [&] {
        platform::db::Table months(folder(), u"Rekon.db"_s);
        months.open();
        return returns::monthRanges(months);
    }();
    std::vector<std::array<double, 8>> walked(12);
    // The null test is needed because toInt() of a null value is 0, which would pass for a real
    // period 0. A range whose end lies before its start holds no period, as with row 12's 13 to
    // 12.
    const auto within = [](const QVariant &period, int first, int last) {
        return !period.isNull() && period.toInt() >= first && period.toInt() <= last;
    };
    double unlistedPaye = 0;
    for (history.first(); !history.eof(); history.next()) {
        const QVariant period = history.fieldByName(u"Periode"_s).value();
        const int account = history.fieldByName(u"Rekening"_s).asInteger();
        const QString code = history.fieldByName(u"Kode"_s).asString();
        const double v =
            history.fieldByName(u"Debiet"_s).asFloat() - history.fieldByName(u"Krediet"_s).asFloat();
        const QVariant klok = history.fieldByName(u"Klok"_s).value();
        // Amounts not on a certificate are taken from the whole history, whatever the period and
        // even without one, while the month sums take only rows within a range. Only employee 1 is
        // on the pay sheet; an empty employee counts as not included.
        if (account == 11 && (klok.isNull() || klok.toInt() != 1))
            unlistedPaye += v;
        for (int row = 0; row < 12; ++row) {
            const returns::MonthRange &r = ranges[size_t(row)];
            // A month row with neither start nor end falls back to 1 to 0, which holds no period.
            if (within(period, r.start.value_or(1), r.end.value_or(0))) {
                std::array<double, 8> &m = walked[size_t(row)];
                // Account and code are tested separately, so a row on account 11 coded 4141 adds
                // to both m[0] and m[3].
                m[0] += account == 11 ? v : 0;
                m[1] += code == u"4101"_s ? v : 0;
                m[2] += account == 12 ? v : 0;
                m[3] += code == u"4141"_s ? v : 0;
                m[4] += account == 21 ? v : 0;
                m[5] += code == u"4142"_s ? v : 0;
            }
            const int incentivePeriod = row + 1; // month row n has incentive period n
            // This stands outside the range test above because the incentive sums do not depend on
            // the month row's own range: row 12 has an empty range but still takes period 12 here.
            if (within(period, incentivePeriod, incentivePeriod)) {
                walked[size_t(row)][6] += account == 24 ? v : 0;
                walked[size_t(row)][7] += code == u"4118"_s ? v : 0;
            }
        }
    }

    const returns::Reconciliation r = recompute();
    const std::vector<StoredMonth> stored = storedMonths();
    double year11 = 0;
    for (int row = 0; row < 12; ++row) {
        // Adding the same doubles in another order can change their last bits, so the sums are
        // compared within far less than a cent.
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(stored[size_t(row)].sums[size_t(i)], walked[size_t(row)][size_t(i)], 0.00005)
                << "row " << row + 1 << " " << kSumFields[i].toStdString();
        year11 += walked[size_t(row)][0];
    }
    EXPECT_NEAR(r.year.rek11, year11, 1e-6);
    // 3000.00 is the certificate tax from payroll(). The amount goes through the same formatting
    // as the list, so the whole line can be looked up, padding included.
    const QString difference = u"Verskil tussen Rekening 11 en die op sertifikate = "_s +
                               returns::reconciliationAmount(year11 - 3000.00 - unlistedPaye);
    EXPECT_TRUE(r.namesNotIncluded.contains(difference)) << difference.toStdString();
}

TEST_F(CertificateReconciliation, WindowShowsTheFiguresThenDone)
{
    QStringList boxes;
    QString names;
    bool listHidden = false, hiddenAgain = false;
    showWindow([&](TFormRekon &w) {
        // The boxes run by section: account, code and certificate sum, with the number of
        // certificates fourth. SDL (5 to 7) comes before UIF (8 to 10), unlike the order in the
        // names list.
        for (int i = 1; i <= 13; ++i)
            boxes << w.edit(i)->text();
        listHidden = w.Memo1->isHidden();
        // One button both shows and hides the list, so the text is read between the two clicks.
        platform::ui::click(w, u"Button1"_s);
        names = w.Memo1->isVisible() ? w.Memo1->toPlainText() : QString();
        EXPECT_EQ(w.Memo1->geometry().size(), QSize(425, 500));
        platform::ui::click(w, u"Button1"_s);
        hiddenAgain = w.Memo1->isHidden();
    });
    EXPECT_EQ(boxes, (QStringList{u"       3300.00"_s, u"       3300.00"_s, u"       3000.00"_s, u"1"_s,
                                  u"        400.00"_s, u"        400.00"_s, u"        400.00"_s,
                                  u"        354.24"_s, u"        354.24"_s, u"        708.48"_s,
                                  u"         30.00"_s, u"         30.00"_s, u"          0.00"_s}));
    EXPECT_TRUE(listHidden);
    EXPECT_TRUE(hiddenAgain);
    EXPECT_TRUE(names.contains(u"\n9 = R        300.00\n"_s)) << names.toStdString();
    // "Done" comes after the window's own line, and nothing else is reported.
    EXPECT_EQ(ui->lines(), (QStringList{u"form TFormRekon -> accepted"_s, u"message: Done"_s}));
    // The test never calls recompute(), so March's stored sum shows that using the window wrote
    // the month rows.
    EXPECT_EQ(storedMonths()[0].sums[0], 1800.00);
}

// The month ranges are chosen from the periods; a choice still pending when the window closes is
// stored.
TEST_F(CertificateReconciliation, RangeListsAndGridColumns)
{
    QStringList titles, periods;
    std::vector<bool> editable;
    int listColumns = 0;
    showWindow([&](TFormRekon &w) {
        // The editable flags are read from the cells of row 0, so the grid model has to hold its
        // rows first.
        w.DBGrid1->datasetModel()->reload();
        QAbstractItemModel *grid = w.DBGrid1->model();
        for (int c = 0; c < grid->columnCount(); ++c) {
            titles << grid->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            editable.push_back(grid->flags(grid->index(0, c)).testFlag(Qt::ItemIsEditable));
        }
        QAbstractItemModel *list = w.DBLookupEnd->model();
        listColumns = list->columnCount();
        for (int row = 0; row < list->rowCount(); ++row)
            periods << list->index(row, 0).data().toString();
        w.TableRekon.next(); // April
        // Signals the choice of the first period as a user's pick would, without posting it. The
        // row is still being edited when showWindow() closes the window.
        emit w.DBLookupEnd->activated(0);
    });
    EXPECT_EQ(titles, (QStringList{u"Maand"_s, u"Begin periode"_s, u"Eind periode"_s, u"Rek11 Tot"_s,
                                   u"Tot4101"_s, u"Rek12Tot"_s, u"Tot4141"_s, u"Rek21Tot"_s, u"Tot4142"_s,
                                   u"Rek24Tot"_s, u"Tot4118"_s}));
    // The month name and the account 11 sum are the two columns that cannot be edited.
    EXPECT_EQ(editable,
              (std::vector<bool>{false, true, true, false, true, true, true, true, true, true, true}));
    EXPECT_EQ(listColumns, 3);
    EXPECT_EQ(periods, (QStringList{u"1"_s, u"2"_s}));
    platform::db::Table months(folder(), u"Rekon.db"_s);
    months.open();
    months.next();
    // The payroll gave April the end period 2, so a 1 can only come from the pending choice.
    EXPECT_EQ(months.fieldByName(u"EndPer"_s).asInteger(), 1);
}

// A month row that cannot be stored stops the recompute: no row keeps a new sum, and no "Done".
TEST_F(CertificateReconciliation, FailedRecomputeLeavesEveryMonthRow)
{
    // 99.00 is a sum this payroll does not give, so any row that kept a recomputed value would
    // differ from `before`.
    for (int row = 1; row <= 12; ++row)
        setMonthFields(row, {{u"Rek11Tot"_s, 99.0}});
    const std::vector<StoredMonth> before = storedMonths();
    // The window is made here and not through showWindow(), because the hook has to be on its
    // table before it is shown.
    auto window = std::make_unique<TFormRekon>();
    int posts = 0;
    window->TableRekon.beforePost = [&posts](platform::db::Dataset &) {
        // Five posts go through before the sixth throws, so the month rows can only match `before`
        // if those five are undone as well.
        if (++posts == 6)
            throw platform::db::DbError(u"Record locked by another user"_s, u"Rekon.db"_s);
    };
    ui->onForm(u"TFormRekon"_s, [](QDialog &d) { platform::ui::click(d, u"BitBtn1"_s); });
    platform::ui::showModal(*window);
    EXPECT_EQ(storedMonths(), before);
    const QStringList lines = ui->lines();
    EXPECT_FALSE(lines.contains(u"message: Done"_s)) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString &l) {
        return l.contains(u"Record locked by another user"_s);
    })) << lines.join(u'\n').toStdString();
}

TEST_F(CertificateReconciliation, PeriodOrderCheckCases)
{
    using returns::MonthRange;
    // Fills the list up to twelve rows with single periods that rise from well above the given
    // ones: two given rows are followed by 12-12, 13-13 and so on. The verdict then depends on the
    // given rows alone.
    const auto months = [](std::vector<MonthRange> first) {
        for (int p = int(first.size()) + 10; first.size() < 12; ++p)
            first.push_back({p, p});
        return first;
    };
    std::vector<MonthRange> eachItsOwn;
    for (int p = 1; p <= 12; ++p)
        eachItsOwn.push_back({p, p});
    // A row has to start after the end of the one before it and must not end before it starts; a
    // gap is allowed. With eleven rows the last is held against itself, and since 11 does not come
    // after 11 the answer is false.
    const struct
    {
        const char *name;
        std::vector<MonthRange> ranges;
        bool correct;
    } cases[] = {
        {"1-1 ... 12-12", eachItsOwn, true},
        {"1-2 then 2-3 overlap", months({{1, 2}, {2, 3}}), false},
        {"1-2 then 4-5 leave a gap", months({{1, 2}, {4, 5}}), true},
        {"an end before its start", months({{1, 2}, {5, 4}}), false},
        {"the first row ends before it starts", months({{3, 2}}), false},
        {"eleven rows: the last compared with itself", std::vector(eachItsOwn.begin(), eachItsOwn.end() - 1),
         false},
        {"thirteen rows: the thirteenth is not examined",
         [&] {
             auto r = eachItsOwn;
             // 1-1 after 12-12 would be out of order if it were looked at, so a true result shows
             // that the check stops at twelve rows.
             r.push_back({1, 1});
             return r;
         }(),
         true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(returns::periodOrderIsCorrect(c.ranges), c.correct) << c.name;
}

TEST_F(CertificateReconciliation, PeriodOrderMessageAddsBelowUntilOkay)
{
    // March ends with period 1 and April now starts with it.
    setMonth(2, 1, 3); // overlaps March
    QString twice, afterOkay;
    bool hiddenAfterOkay = false;
    showWindow([&](TFormRekon &w) {
        // The second click shows that the message is added on a new line and does not replace the
        // first.
        platform::ui::click(w, u"Button2"_s);
        platform::ui::click(w, u"Button2"_s);
        twice = w.Memo3->toPlainText();
        EXPECT_TRUE(w.Panel2->isVisible());
        EXPECT_EQ(w.Panel2->geometry(), QRect(278, 77, 425, 500));
        // Button3 empties the text as well as hiding the panel, so the next check starts with a
        // clear one.
        platform::ui::click(w, u"Button3"_s);
        afterOkay = w.Memo3->toPlainText();
        hiddenAfterOkay = w.Panel2->isHidden();
    });
    const QString message =
        u"The Period Numbers are not in the correct order. Make sure that the next row starts with the next "
        "following period and that the EndPeriod is not Smaller than the StartPeriod."_s;
    EXPECT_EQ(twice, message + u'\n' + message);
    EXPECT_EQ(afterOkay, QString());
    EXPECT_TRUE(hiddenAfterOkay);
}

TEST_F(CertificateReconciliation, PeriodOrderInOrderIsAMessageBox)
{
    // Rows 1 and 2 already have periods 1 and 2 from payroll(), so all twelve now follow on from
    // each other.
    for (int row = 3; row <= 12; ++row)
        setMonth(row, row, row);
    bool panelHidden = false;
    showWindow([&](TFormRekon &w) {
        platform::ui::click(w, u"Button2"_s);
        panelHidden = w.Panel2->isHidden();
    });
    EXPECT_TRUE(panelHidden);
    EXPECT_TRUE(ui->lines().contains(u"message: Period Numbers are in the correct order."_s))
        << ui->lines().join(u'\n').toStdString();
}

TEST_F(CertificateReconciliation, MissingPeriodNumbersAndUncodedRows)
{
    // A finding goes to the panel and a good result to a message box, so each case fills either
    // `panel` or `message` and leaves the other empty.
    struct Case
    {
        const char *name;
        std::function<void(CertificateReconciliation &)> rows;
        const char *button;
        QString panel;   // empty: the message box
        QString message; // the message box's line
    };
    const std::vector<Case> cases{
        {"rows without a period",
         [](CertificateReconciliation &f) {
             // The message names an employee once for each row, in order of number and not of
             // entry, so 9, 7, 7 is reported as 7, 7, 9. The row on account 1 counts too, so the
             // check is not limited to the reconciled accounts.
             f.post(9, QVariant(), 11, u"4101"_s, 5.00);
             f.post(7, QVariant(), 11, u"4101"_s, 5.00);
             f.post(7, QVariant(), 1, u"3601"_s, 5.00);
         },
         "Button4",
         u"There is a period number missing. To add the period number go to Payment History and fill in the "
         "missing period number next to the Person 7, 7, 9. It is recommend to run this again to make sure "
         "there are no more missing period numbers."_s,
         {}},
        {"every row with a period",
         [](CertificateReconciliation &) {},
         "Button4",
         {},
         u"message: No missing period numbers"_s},
        {"uncoded rows on examined accounts only",
         [](CertificateReconciliation &f) {
             // Accounts 1 and 24 are reported, 13 and 22 are not. The lines are ordered by period,
             // so the row posted last, in period 2, comes first.
             f.post(7, 3, 1, QString(), 10.00);
             f.post(7, 3, 13, QString(), 10.00);
             f.post(7, 3, 22, QString(), 10.00);
             f.post(4, 2, 24, QString(), 10.00);
         },
         "Button5",
         u"LIST OF ACCOUNTS THAT ARE NOT CODED\nFORMAT : PERIODE, EMPLOYEE, ACCOUNT\n2,4,24\n3,7,1"_s,
         {}},
        {"every account coded",
         [](CertificateReconciliation &) {},
         "Button5",
         {},
         u"message: Every account has a code"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.rows(*this);
        QString panel;
        bool shown = false;
        showWindow([&](TFormRekon &w) {
            platform::ui::click(w, QLatin1String(c.button));
            // The memo is read even when the panel is hidden, so the cases that end in a message
            // box also show that it stayed empty.
            panel = w.Memo3->toPlainText();
            shown = w.Panel2->isVisible();
        });
        EXPECT_EQ(panel, c.panel);
        EXPECT_EQ(shown, !c.panel.isEmpty());
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(ui->lines().contains(c.message)) << ui->lines().join(u'\n').toStdString();
        }
    }
}

TEST_F(CertificateReconciliation, ExportWritesThePartLinesAndOpensThem)
{
    QTemporaryDir out;
    const QString path = out.filePath(u"Rekonsiliasie.csv"_s);
    // The answer to the save dialog is set before the click that asks for it.
    ui->choosePath(path);
    showWindow([](TFormRekon &w) { platform::ui::click(w, u"BitBtn2"_s); });
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(testsupport::matchesGolden(file.readAll(), u"returns/Rekonsiliasie.csv"_s));
    ASSERT_FALSE(ui->fileQuestions().isEmpty());
    EXPECT_EQ(ui->fileQuestions().last().fileName, u"Rekonsiliasie.csv"_s);
    EXPECT_EQ(ui->fileQuestions().last().filter, u"CSV Files|*.csv"_s);
    EXPECT_EQ(ui->fileQuestions().last().initialDir, QString());
    EXPECT_TRUE(ui->lines().contains(u"open "_s + path)) << ui->lines().join(u'\n').toStdString();

    const platform::sheet::Sheet sheet = platform::sheet::openWorkbook(path);
    // Two lines stand above the twelve months and thirteen figures follow, one for each box of the
    // window. March is therefore row 3 and the figures start at row 15.
    EXPECT_EQ(sheet.rowCount(), 2 + 12 + 13);
    EXPECT_EQ(sheet.cell(3, 1).text, u"March"_s);
    // Column 4 is the account 11 sum, after the month's name and its two periods; column 5 is the
    // 4101 sum.
    EXPECT_EQ(sheet.cell(3, 4).number, 1800.00);
    EXPECT_EQ(sheet.cell(4, 5).number, 1500.00);
    // May has no start period, and its cell is empty rather than zero.
    EXPECT_EQ(sheet.cell(5, 2).kind, platform::sheet::Cell::Kind::Empty);
    EXPECT_EQ(sheet.cell(15, 1).text, u"Rekening 11"_s);
    EXPECT_EQ(sheet.cell(15, 2).number, 3300.00);
}

// An existing file is neither overwritten nor opened; a cancelled dialog does nothing.
TEST_F(CertificateReconciliation, ExportRefusesAnExistingFileAndHonoursCancel)
{
    QTemporaryDir out;
    const QString path = out.filePath(u"Rekonsiliasie.csv"_s);
    {
        // The inner block closes the file, so its text is on disk before the export meets it.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("last year\r\n");
    }
    ui->choosePath(path);
    showWindow([](TFormRekon &w) { platform::ui::click(w, u"BitBtn2"_s); });
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("last year\r\n"));
    QStringList lines = ui->lines();
    EXPECT_TRUE(lines.contains(u"error: File already exists. Cannot overwrite."_s))
        << lines.join(u'\n').toStdString();
    EXPECT_FALSE(
        std::any_of(lines.begin(), lines.end(), [](const QString &l) { return l.startsWith(u"open "_s); }));

    // Without this the lines of the refused export would still be there and would upset the count
    // below.
    ui->clearTranscript();
    ui->cancelPath();
    showWindow([](TFormRekon &w) { w.ExporttoExcel1->trigger(); }); // the grid menu's export
    lines = ui->lines();
    EXPECT_EQ(lines.size(), 3) << lines.join(u'\n').toStdString(); // the form, Done, the save dialog
    EXPECT_FALSE(std::any_of(lines.begin(), lines.end(), [](const QString &l) {
        return l.startsWith(u"open "_s) || l.startsWith(u"error"_s);
    })) << lines.join(u'\n').toStdString();
    // A cancelled dialog must not leave a file under the default name in the data folder either.
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath(u"Rekonsiliasie.csv"_s)));
}

TEST_F(CertificateReconciliation, PrintPutsTheWindowOnOneLandscapePage)
{
    QTemporaryDir out;
    const QString pdf = out.filePath(u"rekon.pdf"_s);
    // The handler sends the print to a PDF file, whose pages can then be examined.
    ui->onForm(u"PrintDialog"_s, [&](QDialog &d) {
        QPrinter *printer = static_cast<QPrintDialog &>(d).printer();
        d.accept(); // the dialog's own settings go to the printer first
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
    });
    showWindow([](TFormRekon &w) { platform::ui::click(w, u"SpeedButton2"_s); });
    EXPECT_TRUE(ui->lines().contains(u"message: Please set printer to print this report in LANDSCAPE!"_s))
        << ui->lines().join(u'\n').toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    const QString info = pdftext::info(pdf);
    EXPECT_TRUE(info.contains(QRegularExpression(u"Pages:\\s+1\\n"_s))) << info.toStdString();
    const QRegularExpressionMatch size =
        QRegularExpression(u"Page size:\\s+([0-9.]+) x ([0-9.]+)"_s).match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    // The width comes first in the page size, so a width above the height means landscape.
    EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble());
    const QStringList images = pdftext::imageList(pdf).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(images.size(), 3) << images.join(u'\n').toStdString(); // two header lines, one image
}
