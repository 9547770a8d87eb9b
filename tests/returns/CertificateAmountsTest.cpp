#include "FiveCertificateEmployeesFixture.h"

#include "returns/logic/CertificateAmounts.h"

#include "platform/core/RegionalSettings.h"

#include "support/GoldenFile.h"

#include "InterfaceLanguage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <optional>
#include <set>
#include <vector>

using namespace returns;

namespace {

const QString kNoTax = QStringLiteral("02 - Vergoeding is minder as belastingdrempel");
const QString kReasonLine = QStringLiteral("4150 - Verpligte veld want belasting afgetrek is nul/Botha AM");

struct TaxLine
{
    const char *code;
    double amount;
};

// An ETIReport row of the employee; the period end is the month's last day in the tax year
// 2025/2026 unless given.
struct EtiRow
{
    int month = 3;
    double monthNo = 2;
    double hours = 200;
    double gross = 3000;
    std::optional<double> minimum = 0.0; // nothing: the field left empty
    double incentive = 1500;
    QDate start{2024, 5, 1};
    QDate periodEnd{};
    bool disqualified = false;
};

QDate monthEnd(int month)
{
    const QDate first(month >= 3 ? 2025 : 2026, month, 1);
    return first.addMonths(1).addDays(-1);
}

// What one run wrote for the employee after its bank fields.
struct Written
{
    CertificateFileResult result;
    QString fields;     // between the bank fields and "9999"
    qint64 codes = 0;   // what the fields added to 6020
    QString amounts;    // 6030
    QStringList reason; // the warnings list's 4150 lines
};

QStringList trailerOf(const CertificateFileResult &result)
{
    return result.fileText.split(QLatin1Char('\n'), Qt::SkipEmptyParts).last().split(QLatin1Char(','));
}

} // namespace

class CertificateAmounts : public FiveCertificateEmployees
{
protected:
    void SetUp() override
    {
        FiveCertificateEmployees::SetUp();
        company({});
        selectOnly({1});
        setEmployee(1, {{QStringLiteral("RedeKode"), kNoTax}});
    }

    // The full employer with these fields on top; only work group "A" selected.
    void company(const Values &values) const
    {
        Values all{{QStringLiteral("EWspan"), QStringLiteral("A")}};
        all.append(values);
        setCompany(all);
    }

    void selectOnly(const std::set<int> &numbers) const
    {
        platform::db::Table t(folder(), QStringLiteral("BSTAAT.DB"));
        t.open();
        for (t.first(); !t.eof(); t.next()) {
            t.edit();
            t.fieldByName(QStringLiteral("Werkspan"))
                .setAsString(numbers.contains(t.fieldByName(QStringLiteral("Nommer")).asInteger())
                                 ? QStringLiteral("A")
                                 : QStringLiteral("B"));
            t.post();
        }
    }

    void empty(const QString &table) const
    {
        platform::db::Table t(folder(), table);
        t.open();
        while (!t.isEmpty()) {
            t.first();
            t.deleteRecord();
        }
    }

    void addTaxLines(int number, const std::vector<TaxLine> &lines) const
    {
        for (const TaxLine &l : lines)
            addRow(QStringLiteral("Tax.db"), {{QStringLiteral("Nommer"), number},
                                              {QStringLiteral("Grp"), 1},
                                              {QStringLiteral("Kode"), QString::fromLatin1(l.code)},
                                              {QStringLiteral("Bedrag"), l.amount}});
    }

    void addEtiRows(int number, const std::vector<EtiRow> &rows) const
    {
        for (const EtiRow &r : rows)
            addRow(QStringLiteral("ETIReport.db"),
                   {{QStringLiteral("No"), number},
                    {QStringLiteral("Month"), r.month},
                    {QStringLiteral("MNo"), r.monthNo},
                    {QStringLiteral("Hrs"), r.hours},
                    {QStringLiteral("Gross"), r.gross},
                    {QStringLiteral("Minimum"), r.minimum ? QVariant(*r.minimum) : QVariant()},
                    {QStringLiteral("ETI"), r.incentive},
                    {QStringLiteral("StartDate"), r.start},
                    {QStringLiteral("PerEndDate"), r.periodEnd.isValid() ? r.periodEnd : monthEnd(r.month)},
                    {QStringLiteral("DisQ"), r.disqualified}});
    }

    QString firstText(const QString &table, const QString &name) const
    {
        platform::db::Table t(folder(), table);
        t.open();
        t.first();
        return t.fieldByName(name).asString();
    }

    QHash<QString, std::pair<QString, qint64>> bases; // the part before the amounts, and its 6020

    CertificateFileResult runWith(const QString &period, const QString &minimumWage, int *biAnnual = nullptr)
    {
        return writeCertificateFile(dm(), period, QStringLiteral("IRP5.23F"), QDate(2025, 12, 27),
                                    {.confirm = [](const QString &) { return true; },
                                     .biAnnualReturn =
                                         [biAnnual] {
                                             if (biAnnual)
                                                 ++*biAnnual;
                                         },
                                     .minimumWage = minimumWage});
    }

    // Employee 1's certificate lines and incentive rows through the whole run. The record written
    // with one unwritten 4102 line and no incentive rows gives the part up to the bank fields and
    // the code total without amounts; it is written once for each period, employer and employee
    // fields that it shows.
    Written write(const std::vector<TaxLine> &tax, const std::vector<EtiRow> &rows,
                  const QString &period = QStringLiteral("202602"),
                  const QString &minimumWage = QStringLiteral("2000.00"))
    {
        Written w;
        empty(QStringLiteral("Tax.db"));
        empty(QStringLiteral("ETIReport.db"));
        const QString key =
            QStringList{period, field(QStringLiteral("AANSTEL.DB"), 1, QStringLiteral("ETI")).toString(),
                        field(QStringLiteral("AANSTEL.DB"), 1, QStringLiteral("Geboortedatum")).toString(),
                        firstText(QStringLiteral("FIRMA.DB"), QStringLiteral("SDLRefNo")),
                        firstText(QStringLiteral("FIRMA.DB"), QStringLiteral("UIFRefNo"))}
                .join(u'|');
        if (!bases.contains(key)) {
            const CertificateFileResult base = runWith(period, minimumWage);
            EXPECT_EQ(base.outcome, CertificateFileOutcome::Done) << base.message.toStdString();
            if (base.outcome != CertificateFileOutcome::Done)
                return w;
            const QString baseRecord = base.fileText.split(QLatin1Char('\n')).at(1);
            EXPECT_TRUE(baseRecord.endsWith(QLatin1String(",9999"))) << baseRecord.toStdString();
            // The record up to its bank fields, and what the fields after them added to 6020.
            const QString bank = QStringLiteral("3246,1,");
            const QString front = baseRecord.left(baseRecord.indexOf(bank) + bank.size());
            const QStringList after = baseRecord.mid(front.size()).chopped(4).split(QLatin1Char(','));
            qint64 afterCodes = 0;
            for (qsizetype i = 0; i + 1 < after.size(); i += 2)
                afterCodes += after[i].toLongLong();
            bases.insert(key, {front, trailerOf(base).at(3).toLongLong() - afterCodes});
        }
        const auto [prefix, baseCodes] = bases.value(key);

        empty(QStringLiteral("Tax.db"));
        addTaxLines(1, tax);
        addEtiRows(1, rows);
        w.result = runWith(period, minimumWage);
        EXPECT_EQ(w.result.outcome, CertificateFileOutcome::Done) << w.result.message.toStdString();
        if (w.result.outcome != CertificateFileOutcome::Done)
            return w;
        const QString record = w.result.fileText.split(QLatin1Char('\n')).at(1);
        EXPECT_TRUE(record.startsWith(prefix) && record.endsWith(QLatin1String("9999")))
            << record.toStdString();
        w.fields = record.mid(prefix.size()).chopped(4);
        w.codes = trailerOf(w.result).at(3).toLongLong() - baseCodes;
        w.amounts = trailerOf(w.result).at(5);
        for (const QString &line : w.result.warningsText.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("4150")))
                w.reason << line;
        return w;
    }
};

TEST_F(CertificateAmounts, CertificateLinesAndTheReasonCode)
{
    const InterfaceLanguage afrikaans(false);
    const struct
    {
        const char *what;
        std::vector<TaxLine> tax;
        QString reason;
        Values company;
        QString fields;
        qint64 codes;
        const char *amounts;
        QStringList lines;
    } cases[] = {
        {"income in whole rands",
         {{"3601", 1234.56}},
         kNoTax,
         {},
         u"3601,1234,3699,1234,4150,02,"_qs,
         3601 + 3699 + 4150,
         "2468.00",
         {}},
        {"income rounded down to whole rands",
         {{"3601", 1234.999}},
         kNoTax,
         {},
         u"3601,1234,3699,1234,4150,02,"_qs,
         3601 + 3699 + 4150,
         "2468.00",
         {}},
        {"income above zero under a rand is zero, not written",
         {{"3601", 0.004}},
         kNoTax,
         {},
         u"4150,02,"_qs,
         4150,
         "0.00",
         {}},
        {"income of zero", {{"3601", 0}}, kNoTax, {}, u"4150,02,"_qs, 4150, "0.00", {}},
        {"income below zero", {{"3601", -5}}, kNoTax, {}, u"4150,02,"_qs, 4150, "0.00", {}},
        {"tax in rands and cents, its total, no reason",
         {{"4102", 1234.5}},
         kNoTax,
         {},
         u"4102,1234.50,4149,1234.50,"_qs,
         4102 + 4149,
         "2469.00",
         {}},
        {"tax below zero is not written", {{"4102", -10}}, kNoTax, {}, u"4150,02,"_qs, 4150, "0.00", {}},
        {"skills levy of zero with the employer's number",
         {{"4142", 0}, {"4102", 50}},
         kNoTax,
         {},
         u"4142,0.00,4102,50.00,4149,50.00,"_qs,
         4142 + 4102 + 4149,
         "100.00",
         {}},
        {"skills levy without the employer's number",
         {{"4142", 0}, {"4142", 250}, {"4102", 50}},
         kNoTax,
         {{QStringLiteral("SDLRefNo"), QString()}},
         u"4102,50.00,4149,50.00,"_qs,
         4102 + 4149,
         "100.00",
         {}},
        {"unemployment insurance of zero with the employer's number",
         {{"4141", 0}, {"4102", 50}},
         kNoTax,
         {},
         u"4141,0.00,4102,50.00,4149,50.00,"_qs,
         4141 + 4102 + 4149,
         "100.00",
         {}},
        {"unemployment insurance without the employer's number",
         {{"4141", 30}, {"4102", 50}},
         kNoTax,
         {{QStringLiteral("UIFRefNo"), QString()}},
         u"4102,50.00,4149,50.00,"_qs,
         4102 + 4149,
         "100.00",
         {}},
        {"4115 and 4120 at zero, 4116 not",
         {{"4115", 0}, {"4116", 0}, {"4120", 0}, {"4116", 12.345}, {"4102", 50}},
         kNoTax,
         {},
         u"4115,0.00,4120,0.00,4116,12.35,4102,50.00,4149,50.00,"_qs,
         4115 + 4120 + 4116 + 4102 + 4149,
         "112.35",
         {}},
        {"the ranges' ends and the composed totals",
         {{"3600", 10},
          {"3601", 10},
          {"3699", 10},
          {"3700", 10},
          {"3701", 10},
          {"3999", 10},
          {"4000", 10},
          {"4001", 10},
          {"4030", 10},
          {"4031", 10},
          {"4050", 10},
          {"4100", 10},
          {"4149", 10},
          {"4471", 10},
          {"4472", 10},
          {"4497", 880.40},
          {"4582", 10},
          {"4583", 10},
          {"4102", 50}},
         kNoTax,
         {},
         u"3601,10,3699,30,3701,10,3999,10,4001,10,4030,10,4031,10,4050,10,4149,50.00,4472,10,4497,880,4582,"
         u"8,"
         "4102,50.00,"_qs,
         3601 + 3699 + 3701 + 3999 + 4001 + 4030 + 4031 + 4050 + 4149 + 4472 + 4497 + 4582 + 4102,
         "1098.00",
         {}},
        {"tax under 4101 goes to 4102",
         {{"4101", 99.99}},
         QString(),
         {},
         u"4102,99.99,4149,99.99,"_qs,
         4102 + 4149,
         "199.98",
         {}},
        {"tax under 4101 added to 4102",
         {{"4101", 100}, {"4102", 900.5}},
         QString(),
         {},
         u"4102,1000.50,4149,1000.50,"_qs,
         4102 + 4149,
         "2001.00",
         {}},
        {"tax on a lump sum only is no reason for 4150",
         {{"3915", 50000}, {"4115", 7500}},
         kNoTax,
         {},
         u"3699,50000,3915,50000,4115,7500.00,4149,7500.00,"_qs,
         3699 + 3915 + 4115 + 4149,
         "115000.00",
         {}},
        {"3697 is left out",
         {{"3601", 1000}, {"3697", 100}},
         kNoTax,
         {},
         u"3601,1000,3699,1000,4150,02,"_qs,
         3601 + 3699 + 4150,
         "2000.00",
         {}},
        {"a small 3622 is non-taxable",
         {{"3601", 1000}, {"3622", 4000}},
         kNoTax,
         {},
         u"3601,1000,3622,4000,3696,4000,3699,1000,4150,02,"_qs,
         3601 + 3622 + 3696 + 3699 + 4150,
         "10000.00",
         {}},
        {"3922 above R300 000 is taxable",
         {{"3922", 300001}},
         kNoTax,
         {},
         u"3699,300001,3922,300001,4150,02,"_qs,
         3699 + 3922 + 4150,
         "600002.00",
         {}},
        {"4582 is 80% of 3701 without 3702",
         {{"3701", 1000}, {"3702", 500}, {"4582", 1200}},
         kNoTax,
         {},
         u"3699,1500,3701,1000,3702,500,4582,800,4150,02,"_qs,
         3699 + 3701 + 3702 + 4582 + 4150,
         "3800.00",
         {}},
        {"4582 within 20% to 80% stays",
         {{"3701", 1000}, {"3699", 1000}, {"4582", 300}},
         kNoTax,
         {},
         u"3701,1000,3699,1000,4582,300,4150,02,"_qs,
         3701 + 3699 + 4582 + 4150,
         "2300.00",
         {}},
        {"no tax, exempt foreign income",
         {{"4141", 12.5}},
         u"05 - Exempt foreign income"_qs,
         {},
         u"4141,12.50,4149,12.50,4150,05,"_qs,
         4141 + 4149 + 4150,
         "25.00",
         {}},
        {"no tax below the threshold", {}, kNoTax, {}, u"4150,02,"_qs, 4150, "0.00", {}},
        {"no tax, non-taxable income without a directive",
         {},
         u"04 - Non-taxable income"_qs,
         {},
         u"4150,04,"_qs,
         4150,
         "0.00",
         {u"4150 - Rede-kode 04 vereis 'n aanwysing of slegs nie-belasbare inkomste (rekord 2, sertifikaat "
          "712345678420260200000001000001, werknemer 1)"_qs}},
        {"no tax, directors' remuneration",
         {},
         u"06 - Directors' remuneration"_qs,
         {},
         u"4150,06,"_qs,
         4150,
         "0.00",
         {}},
        {"no tax, sub-contractor without its codes",
         {},
         u"03 - Sub-contractor"_qs,
         {},
         u"4150,03,"_qs,
         4150,
         "0.00",
         {u"4150 - Rede-kode 03 vereis 3616/3666 of 3620/3670 op die sertifikaat (rekord 2, sertifikaat 712345678420260200000001000001, werknemer 1)"_qs}},
        {"no tax, sub-contractor",
         {{"3616", 100}},
         u"03 - Sub-contractor"_qs,
         {},
         u"3616,100,3699,100,4150,03,"_qs,
         3616 + 3699 + 4150,
         "200.00",
         {}},
        {"no tax, the reason the revenue authority no longer takes",
         {},
         u"01 - Invalid miv 2003 - Do not use"_qs,
         {},
         u"4150,01,"_qs,
         4150,
         "0.00",
         {kReasonLine,
          u"4150 - \"01\" is nie 'n geldige rede-kode nie (rekord 2, sertifikaat 712345678420260200000001000001, werknemer 1)"_qs}},
        {"no tax, no reason",
         {},
         QString(),
         {},
         u"4150,,"_qs,
         4150,
         "0.00",
         {kReasonLine,
          u"4150 - \"\" is nie 'n geldige rede-kode nie (rekord 2, sertifikaat 712345678420260200000001000001, werknemer 1)"_qs}},
    };
    for (const auto &c : cases) {
        company(c.company);
        setEmployee(1, {{QStringLiteral("RedeKode"), c.reason}});
        const Written w = write(c.tax, {});
        EXPECT_EQ(w.fields, c.fields) << c.what;
        EXPECT_EQ(w.codes, c.codes) << c.what;
        EXPECT_EQ(w.amounts, QString::fromLatin1(c.amounts)) << c.what;
        EXPECT_EQ(w.reason, c.lines) << c.what;
    }
}

TEST_F(CertificateAmounts, IncentiveLinesAndStatus)
{
    const InterfaceLanguage afrikaans(false);
    const QString full = u"7007,160.0000,7002,3000.00,7003,2000.00,7008,3000.00,7004,1500.00,"_qs;
    // A month that does not qualify: status 0, the minimum wage and zero amounts.
    const QString none = u"7007,0.0000,7002,0.00,7003,2000.00,7008,0.00,7004,0.00,"_qs;
    constexpr qint64 allCodes = 7006 + 7005 + 7007 + 7002 + 7003 + 7008 + 7004;
    const struct
    {
        const char *what;
        QDate birth;
        EtiRow row;
        const char *incentive; // 4118, the sum of the 7004 lines
        QString lines;         // after "4150,02,"
        qint64 codes;          // besides 4118 and 4150
        const char *amounts;
        bool demoted; // a status 4 written as 0, with its line
    } cases[] = {
        {"first months",
         QDate(2000, 1, 15),
         {.monthNo = 2},
         "1500.00",
         u"7006,03,7005,1,"_qs + full,
         allCodes,
         "11000.00",
         false},
        {"twelfth month",
         QDate(2000, 1, 15),
         {.monthNo = 12},
         "1500.00",
         u"7006,03,7005,1,"_qs + full,
         allCodes,
         "11000.00",
         false},
        {"no incentive",
         QDate(2000, 1, 15),
         {.month = 4, .incentive = 0},
         "0.00",
         u"7006,04,7005,0,"_qs + none,
         allCodes,
         "2000.00",
         false},
        {"incentive below zero",
         QDate(2000, 1, 15),
         {.month = 4, .incentive = -5},
         "0.00",
         u"7006,04,7005,0,"_qs + none,
         allCodes,
         "2000.00",
         false},
        {"second year",
         QDate(2000, 1, 15),
         {.monthNo = 14},
         "1500.00",
         u"7006,03,7005,2,"_qs + full,
         allCodes,
         "11000.00",
         false},
        {"month 24",
         QDate(2000, 1, 15),
         {.monthNo = 24},
         "1500.00",
         u"7006,03,7005,2,"_qs + full,
         allCodes,
         "11000.00",
         false},
        {"past month 24",
         QDate(2000, 1, 15),
         {.monthNo = 25},
         "0.00",
         u"7006,03,7005,0,"_qs + none,
         allCodes,
         "2000.00",
         true},
        {"thirty on the period end",
         QDate(1995, 1, 1),
         {},
         "0.00",
         u"7006,03,7005,0,"_qs + none,
         allCodes,
         "2000.00",
         true},
        {"29 until the day before the 30th birthday",
         QDate(1995, 4, 1),
         {},
         "1500.00",
         u"7006,03,7005,1,"_qs + full,
         allCodes,
         "11000.00",
         false},
        {"18 on the birthday",
         QDate(2007, 3, 31),
         {},
         "1500.00",
         u"7006,03,7005,1,"_qs + full,
         allCodes,
         "11000.00",
         false},
        {"17 the day before",
         QDate(2007, 4, 1),
         {},
         "0.00",
         u"7006,03,7005,0,"_qs + none,
         allCodes,
         "2000.00",
         true},
        {"born on 29 February, 18 only on 1 March in a common year",
         QDate(2008, 2, 29),
         {.month = 2},
         "0.00",
         u"7006,02,7005,0,"_qs + none,
         allCodes,
         "2000.00",
         true},
        {"disqualified",
         QDate(2000, 1, 15),
         {.disqualified = true},
         "0.00",
         u"7006,03,7005,0,"_qs + none,
         allCodes,
         "2000.00",
         true},
        {"started before October 2013",
         QDate(2000, 1, 15),
         {.start = QDate(2013, 9, 30)},
         "0.00",
         u"7006,03,7005,0,"_qs + none,
         allCodes,
         "2000.00",
         true},
        {"started on 1 October 2013",
         QDate(2000, 1, 15),
         {.start = QDate(2013, 10, 1)},
         "1500.00",
         u"7006,03,7005,1,"_qs + full,
         allCodes,
         "11000.00",
         false},
        {"minimum below zero",
         QDate(2000, 1, 15),
         {.minimum = -1},
         "1500.00",
         u"7006,03,7005,1,7007,160.0000,7002,3000.00,7008,3000.00,7004,1500.00,"_qs,
         allCodes - 7003,
         "9000.00",
         false},
        {"minimum field empty",
         QDate(2000, 1, 15),
         {.minimum = std::nullopt},
         "1500.00",
         u"7006,03,7005,1,"_qs + full,
         allCodes,
         "11000.00",
         false},
        {"hours under the cap, remuneration with cents",
         QDate(2000, 1, 15),
         {.hours = 150.5, .gross = 2999.995, .incentive = 1000.004},
         "1000.00",
         u"7006,03,7005,1,7007,150.5000,7002,3000.00,7003,2000.00,7008,3000.00,7004,1000.00,"_qs,
         allCodes,
         "10000.00",
         false},
        {"hours and remuneration below zero",
         QDate(2000, 1, 15),
         {.hours = -3, .gross = -1},
         "1500.00",
         u"7006,03,7005,1,7003,2000.00,7004,1500.00,"_qs,
         7006 + 7005 + 7003 + 7004,
         "5000.00",
         false},
    };
    setEmployee(1, {{QStringLiteral("ETI"), QStringLiteral("Y")}});
    for (const auto &c : cases) {
        setEmployee(1, {{QStringLiteral("Geboortedatum"), c.birth}});
        const Written w = write({}, {c.row});
        EXPECT_EQ(w.fields, u"4118,"_qs + QString::fromLatin1(c.incentive) + u",4150,02,"_qs + c.lines)
            << c.what;
        EXPECT_EQ(w.codes, 4118 + 4150 + c.codes) << c.what;
        EXPECT_EQ(w.amounts, QString::fromLatin1(c.amounts)) << c.what;
        EXPECT_EQ(w.result.warningsText.contains(QLatin1String(" kwalifiseer nie (ouderdom, begindatum of "
                                                               "gediskwalifiseer) en word as 0 geskryf")),
                  c.demoted)
            << c.what;
    }

    setEmployee(1, {{QStringLiteral("ETI"), QStringLiteral("N")}});
    const Written notIncentive = write({}, {EtiRow{}});
    EXPECT_EQ(notIncentive.fields, u"4150,02,"_qs);
    EXPECT_EQ(notIncentive.amounts, u"0.00"_qs);
}

// 4118 is the sum of the 7004 lines written, whatever the certificate line holds; without the
// incentive it is left out, each with a line.
TEST_F(CertificateAmounts, TheIncentiveTotalIsTheSumOfTheMonthsWritten)
{
    const InterfaceLanguage afrikaans(false);
    setEmployee(1, {{QStringLiteral("ETI"), QStringLiteral("Y")},
                    {QStringLiteral("Geboortedatum"), QDate(2000, 1, 15)}});
    const Written interim =
        write({{"4118", 4500}, {"4102", 100}}, {EtiRow{.month = 8}, EtiRow{.month = 9}, EtiRow{.month = 10}},
              QStringLiteral("202508"));
    EXPECT_EQ(interim.fields, u"4118,1500.00,4102,100.00,4149,100.00,7006,08,7005,1,"_qs +
                                  u"7007,160.0000,7002,3000.00,7003,2000.00,7008,3000.00,7004,1500.00,"_qs);
    EXPECT_TRUE(interim.result.warningsText.contains(
        u"4118 - Die sertifikaatlyn se 4500.00 word volgens SARS se reëls as 1500.00 geskryf/Botha AM/1"_qs))
        << interim.result.warningsText.toStdString();

    setEmployee(1, {{QStringLiteral("ETI"), QStringLiteral("N")}});
    const Written without = write({{"4118", 4500}, {"4102", 100}}, {EtiRow{}});
    EXPECT_EQ(without.fields, u"4102,100.00,4149,100.00,"_qs);
    EXPECT_TRUE(without.result.warningsText.contains(
        QLatin1String("4118 - Uitgelaat: 4118 kom slegs op die sertifikaat")))
        << without.result.warningsText.toStdString();
}

TEST_F(CertificateAmounts, MonthsWrittenByPeriod)
{
    setEmployee(1, {{QStringLiteral("ETI"), QStringLiteral("Y")},
                    {QStringLiteral("Geboortedatum"), QDate(2000, 1, 15)}});
    const auto months = [](std::initializer_list<int> list) {
        std::vector<EtiRow> rows;
        for (const int m : list)
            rows.push_back({.month = m});
        return rows;
    };
    const auto allYear = months({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2});
    const struct
    {
        const char *period;
        std::vector<EtiRow> rows;
        QStringList written;
        qint64 codes;
        const char *amounts;
    } cases[] = {
        {"202508",
         allYear,
         {u"03"_qs, u"04"_qs, u"05"_qs, u"06"_qs, u"07"_qs, u"08"_qs},
         6 * 49035 + 4118,
         "66000.00"},
        {"202508", months({9, 10, 11, 12, 1, 2}), {}, 4118, "0.00"},
        {"202602",
         allYear,
         {u"01"_qs, u"02"_qs, u"03"_qs, u"04"_qs, u"05"_qs, u"06"_qs, u"07"_qs, u"08"_qs, u"09"_qs, u"10"_qs,
          u"11"_qs, u"12"_qs},
         12 * 49035 + 4118,
         "132000.00"},
        {"202602", months({9, 10}), {u"09"_qs, u"10"_qs}, 2 * 49035 + 4118, "22000.00"},
    };
    for (const auto &c : cases) {
        const Written w = write({}, c.rows, QString::fromLatin1(c.period));
        QStringList written;
        const QStringList parts = w.fields.split(QLatin1Char(','));
        for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
            if (parts[i] == QLatin1String("7006"))
                written << parts[i + 1];
        EXPECT_EQ(written, c.written) << c.period;
        EXPECT_EQ(w.codes, 4150 + c.codes) << c.period;
        EXPECT_EQ(w.amounts, QString::fromLatin1(c.amounts)) << c.period;
    }
}

TEST_F(CertificateAmounts, MinimumWageBox)
{
    setEmployee(1, {{QStringLiteral("ETI"), QStringLiteral("Y")},
                    {QStringLiteral("Geboortedatum"), QDate(2000, 1, 15)}});
    const struct
    {
        const char *typed;
        char separator;
        const char *minimum; // 7003
        const char *amounts;
    } written[] = {
        {"2500", '.', "2500.00", "11500.00"},
        {"2500,50", ',', "2500.50", "11500.50"},
        {"2500.5", ',', "2500.50", "11500.50"},
        {" 2000.00 ", '.', "2000.00", "11000.00"},
    };
    for (const auto &c : written) {
        platform::core::RegionalSettings::setCurrent({.decimalSeparator = QLatin1Char(c.separator)});
        const Written w = write({}, {EtiRow{}}, QStringLiteral("202602"), QString::fromLatin1(c.typed));
        EXPECT_EQ(w.fields, u"4118,1500.00,4150,02,7006,03,7005,1,7007,160.0000,7002,3000.00,7003,"_qs +
                                QString::fromLatin1(c.minimum) + u",7008,3000.00,7004,1500.00,"_qs)
            << c.typed;
        EXPECT_EQ(w.amounts, QString::fromLatin1(c.amounts)) << c.typed;
    }

    const struct
    {
        const char *typed;
        char separator;
    } refused[] = {{"abc", '.'},   {"2 500", '.'}, {"", '.'},     {"2500,50", '.'},
                   {"1.234", '.'}, {"-5", '.'},    {"R2000", ','}};
    QFile::remove(path());
    QFile::remove(open->file(QStringLiteral("FOUTE.TXT")));
    setFirst(QStringLiteral("Skepper.db"), {{QStringLiteral("Datum"), QDate(2025, 1, 2)}});
    for (const bool english : {false, true}) {
        const InterfaceLanguage language(english);
        for (const auto &c : refused) {
            platform::core::RegionalSettings::setCurrent({.decimalSeparator = QLatin1Char(c.separator)});
            int biAnnual = 0;
            const CertificateFileResult result =
                runWith(QStringLiteral("202508"), QString::fromLatin1(c.typed), &biAnnual);
            EXPECT_EQ(result.outcome, CertificateFileOutcome::Refused) << c.typed;
            EXPECT_TRUE(result.message.contains(QLatin1String("\"Minimum Wage pm\"")))
                << result.message.toStdString();
            EXPECT_EQ(biAnnual, 0) << c.typed;
            EXPECT_FALSE(QFile::exists(path())) << c.typed;
            EXPECT_FALSE(QFile::exists(open->file(QStringLiteral("FOUTE.TXT")))) << c.typed;
            EXPECT_EQ(creatorDate(), QDate(2025, 1, 2)) << c.typed;
        }
    }
    platform::core::RegionalSettings::setCurrent({});
}

TEST_F(CertificateAmounts, TheDialogsBoxGoesToTheRun)
{
    const InterfaceLanguage afrikaans(false);
    auto d = showDialog(5);
    d->ComboBox3->setCurrentText(QStringLiteral("202602"));
    d->Edit15->setText(QStringLiteral("abc"));
    ui->clearTranscript();
    ui->answer(platform::ui::Answer::Yes);
    d->SpeedButton4Click();
    ASSERT_EQ(ui->lines().size(), 2) << ui->lines().join(u'\n').toStdString();
    EXPECT_TRUE(ui->lines().at(1).startsWith(QLatin1String("information: \"Minimum Wage pm\" moet")))
        << ui->lines().at(1).toStdString();
    EXPECT_FALSE(QFile::exists(path()));

    setEmployee(1, {{QStringLiteral("ETI"), QStringLiteral("Y")},
                    {QStringLiteral("Geboortedatum"), QDate(2000, 1, 15)}});
    addEtiRows(1, {EtiRow{}});
    d->Edit15->setText(QStringLiteral("2100"));
    ui->clearTranscript();
    ui->answer(platform::ui::Answer::Yes);
    d->SpeedButton4Click();
    EXPECT_EQ(ui->lines().last(), QStringLiteral("information: Done"));
    EXPECT_TRUE(d->Memo2->toPlainText().contains(QLatin1String(",7003,2100.00,")))
        << d->Memo2->toPlainText().toStdString();
}

// Employees 3 (incentive rows for all twelve months, tax) and 5 (IT3(a) with its reason).
TEST_F(CertificateAmounts, TwoCertificatesOfAMonthlyPayroll)
{
    const InterfaceLanguage afrikaans(false);
    selectOnly({3, 5});
    setEmployee(5, {{QStringLiteral("RedeKode"), kNoTax}});
    addTaxLines(3, {{"3601", 21000.00},
                    {"3605", 1250.75},
                    {"3699", 22250.75},
                    {"4001", 500.00},
                    {"4497", 500.00},
                    {"4102", 1234.50},
                    {"4141", 210.00},
                    {"4142", 0},
                    {"4118", 6966.37}});
    addTaxLines(5, {{"3601", 36000.00}, {"3699", 36000.00}, {"4141", 0}});
    std::vector<EtiRow> rows;
    for (const int month : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2}) {
        const bool worked = month >= 4 && month <= 10;
        EtiRow row{.month = month,
                   .monthNo = worked ? double(month - 3) : 0,
                   .hours = worked ? (month == 4 ? 172.0 : 160.0) : 0.0,
                   .gross = worked ? 3000.0 : 0.0,
                   .minimum = worked ? 2000.0 : 0.0,
                   .incentive = worked ? 1000.0 : 0.0,
                   .start = QDate(2025, 4, 1)};
        if (month == 10) {
            row.gross = 3100.50;
            row.incentive = 966.37;
        }
        rows.push_back(row);
    }
    addEtiRows(3, rows);
    addEtiRows(1, {EtiRow{}}); // not selected
    for (const char *period : {"202602", "202508"}) {
        if (QLatin1String(period) == QLatin1String("202508")) {
            // The periods worked by the end of August: April to August, and May to August.
            setEmployee(3, {{QStringLiteral("Betaalpergewerk"), 5.0}});
            setEmployee(5, {{QStringLiteral("Betaalpergewerk"), 4.0}});
        }
        const CertificateFileResult result = runWith(QString::fromLatin1(period), QStringLiteral("2000.00"));
        ASSERT_EQ(result.outcome, CertificateFileOutcome::Done) << result.message.toStdString();
        EXPECT_TRUE(testsupport::matchesGolden(
            bytesOf(path()), QStringLiteral("returns/irp5-amounts-%1.txt").arg(QLatin1String(period))))
            << period;
        QStringList expected{
            u"3060 - IDNo of employee is invalid/Dlamini S/3"_qs,
            u"IDnommer korrespondeer nie met die geboortedatum nie /Dlamini S / 3"_qs,
            u"3136 - Verpligte veldEmployee business telephone number/Dlamini S/3"_qs,
            u"3148 - Verpligte veldEmployee Address Details - Business: Suburb/District/Van Wyk P/5"_qs,
            u"3151 - Verpligte veld/Van Wyk P/5"_qs};
        // The interim file carries March to August, and 4118 their incentive.
        if (QLatin1String(period) == QLatin1String("202508"))
            expected.insert(
                3,
                u"4118 - Die sertifikaatlyn se 6966.37 word volgens SARS se reëls as 5000.00 geskryf/Dlamini S/3"_qs);
        EXPECT_EQ(result.warningsText.split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected) << period;
    }
}
