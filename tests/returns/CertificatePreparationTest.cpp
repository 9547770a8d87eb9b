// The certificate preparation over the data module's tables, the "Verwerk betaal geskiedenis"
// command of the returns dialog, and "Change year".

#include "ReturnsFixture.h"

#include "returns/logic/CertificatePreparation.h"
#include "returns/logic/TaxYear.h"
#include "returns/logic/WarningsList.h"

#include "data/logic/Numeric.h"

#include "platform/core/Codec.h"
#include "platform/core/Language.h"
#include "platform/db/Errors.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/testing/TestSeam.h"

#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>

#include <cmath>
#include <map>
#include <optional>

using returns::PreparationOutcome;

namespace {

QString iso(const char *date)
{
    return QString::fromLatin1(date);
}

} // namespace

class CertificateFixture : public ReturnsFixture
{
protected:
    void SetUp() override
    {
        ReturnsFixture::SetUp();
        setCompany({});
        setFirst(QStringLiteral("Skepper.db"), {{QStringLiteral("FindatumEerste"), QDate(2025, 3, 1)},
                                                {QStringLiteral("FindatumLaaste"), QDate(2026, 2, 28)}});
        setLimits(QStringLiteral("0"), QStringLiteral("0"));
    }

    // A monthly company selecting everyone, tax year 2026, with these fields on top.
    void setCompany(const Values &values) const
    {
        Values all{{QStringLiteral("BetaalPeriode"), QStringLiteral("Maandeliks")},
                   {QStringLiteral("BWspan"), QString()},
                   {QStringLiteral("EWspan"), QStringLiteral("zzZZ")},
                   {QStringLiteral("BKlok"), 1},
                   {QStringLiteral("EKlok"), 9999},
                   {QStringLiteral("Belastingjaar"), QStringLiteral("2026")}};
        all.append(values);
        setFirst(QStringLiteral("FIRMA.DB"), all);
    }

    QString verwerk() const { return open->file(QStringLiteral("VERWERK.INI")); }

    void setLimits(const QString &under65, const QString &aged) const
    {
        platform::ini::IniFile ini(verwerk());
        ini.writeString(QStringLiteral("IRP5"), QStringLiteral("SIBWMAKS"), under65);
        ini.writeString(QStringLiteral("IRP5"), QStringLiteral("SIBWMAKS65"), aged);
    }

    void removeLimits() const
    {
        platform::ini::IniFile ini(verwerk());
        ini.eraseKey(QStringLiteral("IRP5"), QStringLiteral("SIBWMAKS"));
        ini.eraseKey(QStringLiteral("IRP5"), QStringLiteral("SIBWMAKS65"));
    }

    // An employee on the pay sheet and in the master, employed from `from` (to `to`, when given).
    void employ(int number, const QString &name, const QDate &from = QDate(2024, 1, 1), const QDate &to = {},
                const Values &master = {}) const
    {
        addEmployee(number, name);
        addRow(QStringLiteral("Ontslag.db"),
               {{QStringLiteral("Nommer"), number},
                {QStringLiteral("Indiensdatum"), from},
                {QStringLiteral("Ontslagdatum"), to.isValid() ? QVariant(to) : QVariant()}});
        if (!master.isEmpty())
            setEmployee(number, master);
    }

    // One posted history row of the employee.
    void post(int number, int account, const QString &code, double debit, double credit, int period = 1) const
    {
        addRow(QStringLiteral("Trsaksie.DB"), {{QStringLiteral("Periode"), period},
                                               {QStringLiteral("Klok"), number},
                                               {QStringLiteral("Rekening"), account},
                                               {QStringLiteral("Kode"), code},
                                               {QStringLiteral("Debiet"), debit},
                                               {QStringLiteral("Krediet"), credit}});
    }

    // The run with both questions answered as given.
    returns::PreparationResult run(const QString &period = QStringLiteral("202602"), bool first = true,
                                   bool second = true, const std::function<void(int, int)> &progress = {})
    {
        questions.clear();
        warningsShown.clear();
        int asked = 0;
        returns::CertificatePreparationUi preparationUi{
            .confirm =
                [&](const QString &q) {
                    questions << q;
                    return asked++ == 0 ? first : second;
                },
            .warning = [&](const QString &w) { warningsShown << w; },
            .progress = progress};
        return returns::prepareCertificates(dm(), period, session, preparationUi);
    }

    // The employee's certificate lines, code to amount, in their order in the table.
    std::map<QString, double> lines(int number) const
    {
        std::map<QString, double> result;
        platform::db::Table t(folder(), QStringLiteral("Tax.db"));
        t.open();
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName(QStringLiteral("Nommer")).asInteger() == number)
                result[t.fieldByName(QStringLiteral("Kode")).asString()] =
                    t.fieldByName(QStringLiteral("Bedrag")).asFloat();
        return result;
    }

    std::optional<double> line(int number, const QString &code) const
    {
        const auto all = lines(number);
        const auto it = all.find(code);
        if (it == all.end())
            return std::nullopt;
        return it->second;
    }

    QVariant masterField(int number, const QString &field) const
    {
        platform::db::Table t(folder(), QStringLiteral("AANSTEL.DB"));
        t.open();
        if (!t.locate({QStringLiteral("Nommer")}, {number}))
            return {};
        return t.fieldByName(field).value();
    }

    QString masterText(int number, const QString &field) const
    {
        return masterField(number, field).toString();
    }

    // Every row of the tables the run changes, as text.
    QStringList dump() const
    {
        QStringList rows;
        for (const char *table : {"Tax.db", "AANSTEL.DB", "BSTAAT.DB"}) {
            platform::db::Table t(folder(), QString::fromLatin1(table));
            t.open();
            for (t.first(); !t.eof(); t.next()) {
                QStringList values{QString::fromLatin1(table)};
                for (int i = 0; i < t.fieldCount(); ++i)
                    values << t.field(i).asString();
                rows << values.join(QLatin1Char('|'));
            }
        }
        return rows;
    }

    QByteArray warningsFile() const
    {
        QFile f(open->file(QStringLiteral("FOUTE.TXT")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }

    bool onPaySheet(int number) const
    {
        platform::db::Table t(folder(), QStringLiteral("BSTAAT.DB"));
        t.open();
        return t.locate({QStringLiteral("Nommer")}, {number});
    }

    returns::ReturnsSession session;
    QStringList questions, warningsShown;
};

// --- rounding -------------------------------------------------------------------------------

TEST(CertificateRounding, RoundsTheEighteenDigitFormAtTheCent)
{
    const struct
    {
        double amount, expected;
    } cases[] = {
        {std::nextafter(12.345, 0.0), 12.34}, // a total of 12.345 held just below it
        {12.345, 12.35},                      // the literal lies just above
        {1234.996, 1235.00},                  // up into the next rand
        {1234.994, 1234.99},                  //
        {-0.125, -0.13},                      // away from zero
        {0.005, 0.01},                        //
        {0.004, 0.0},                         //
        {148.5, 148.5},                       //
        {0.0, 0.0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(data::RoundCentsAt18Digits(c.amount), c.expected) << c.amount;
}

// --- periods worked -------------------------------------------------------------------------

TEST_F(CertificateFixture, PeriodsWorkedFromTheSpellsInTheFinancialYear)
{
    const struct
    {
        const char *frequency, *period, *lastDay;
        QDate from;
        double expected;
    } cases[] = {
        {"Maandeliks", "202602", "2026-02-28", QDate(2025, 6, 1), 8.9753}, // 273 / 365 * 12
        {"Maandeliks", "202508", "2025-08-31", QDate(2025, 6, 1), 3.0},    // 92 of 184 days, 6 a year
        {"Weekliks", "202602", "2026-02-28", QDate(2020, 1, 1), 53.0},
        {"Drie Weekliks", "202602", "2026-02-28", QDate(2020, 1, 1), 17.3333},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.frequency + std::string(" ") + c.period);
        setCompany({{QStringLiteral("BetaalPeriode"), QString::fromLatin1(c.frequency)}});
        setFirst(QStringLiteral("Skepper.db"),
                 {{QStringLiteral("FindatumLaaste"), QDate::fromString(iso(c.lastDay), Qt::ISODate)}});
        const int number = 10 + int(&c - cases);
        employ(number, QStringLiteral("Werker"), c.from);
        post(number, 1, QStringLiteral("3601"), 0, 1000);
        ASSERT_EQ(run(QString::fromLatin1(c.period)).outcome, PreparationOutcome::Done);
        EXPECT_NEAR(masterField(number, QStringLiteral("Betaalpergewerk")).toDouble(), c.expected, 0.00005);
    }
}

TEST(CertificateDays, SpellsClippedToTheYearAndAddedAsTheyAre)
{
    const QDate first(2025, 3, 1), last(2026, 2, 28);
    EXPECT_EQ(returns::daysEmployed({{QDate(2025, 6, 1), QDate()}}, first, last), 273);
    EXPECT_EQ(returns::daysEmployed({{QDate(2020, 1, 1), QDate(2025, 3, 10)}}, first, last), 10);
    EXPECT_EQ(returns::daysEmployed({{QDate(2020, 1, 1), QDate(2025, 2, 28)}}, first, last), 0);
    EXPECT_EQ(returns::daysEmployed({{QDate(2026, 3, 1), QDate()}}, first, last), 0);
    // Overlapping spells count twice.
    EXPECT_EQ(
        returns::daysEmployed(
            {{QDate(2025, 3, 1), QDate(2025, 3, 31)}, {QDate(2025, 3, 1), QDate(2025, 3, 31)}}, first, last),
        62);
    EXPECT_EQ(returns::periodsAYear(QStringLiteral("Twee Weekliks")), 26.0);
    EXPECT_EQ(returns::periodsAYear(QStringLiteral("Vier Weekliks")), 13.0);
    EXPECT_EQ(returns::periodsAYear(QStringLiteral("Jaarliks")), 1.0);
    EXPECT_EQ(returns::periodsAYear(QStringLiteral("Daagliks")), 365.0);
    EXPECT_EQ(returns::periodsAYear(QStringLiteral("Tweeweekliks")), std::nullopt);
}

TEST_F(CertificateFixture, RefusesWhatItCannotComputeBeforeAnythingChanges)
{
    const struct
    {
        const char *what;
        std::function<void()> arrange;
        const char *messageStart;
    } cases[] = {
        {"pay frequency",
         [&] {
             setCompany({{QStringLiteral("BetaalPeriode"), QStringLiteral("Tweeweekliks")}});
         },
         "Die betaalperiode \"Tweeweekliks\""},
        {"limit", [&] { setLimits(QStringLiteral("3060.50"), QStringLiteral("0")); },
         "VERWERK.INI [IRP5] SIBWMAKS = \"3060.50\""},
        {"aged limit", [&] { setLimits(QStringLiteral("0"), QStringLiteral("x")); },
         "VERWERK.INI [IRP5] SIBWMAKS65 = \"x\""},
        {"empty financial year",
         [&] {
             setFirst(QStringLiteral("Skepper.db"), {{QStringLiteral("FindatumEerste"), QVariant()},
                                                     {QStringLiteral("FindatumLaaste"), QVariant()}});
         },
         "Finansiële jaar se datum nie reg op bladsy SKEPPER INFO nie. Stel eers reg."},
        {"year before 2000",
         [&] {
             setFirst(QStringLiteral("Skepper.db"), {{QStringLiteral("FindatumEerste"), QDate(2000, 1, 1)}});
         },
         "Finansiële jaar se datum nie reg op bladsy SKEPPER INFO nie. Stel eers reg."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown(); // a fresh payroll
        SetUp();
        employ(1, QStringLiteral("Een"));
        post(1, 1, QStringLiteral("3601"), 0, 1000);
        addRow(QStringLiteral("Tax.db"), {{QStringLiteral("Nommer"), 1},
                                          {QStringLiteral("Kode"), QStringLiteral("3699")},
                                          {QStringLiteral("Bedrag"), 5.0}});
        employ(2, QStringLiteral("Twee")); // no lines: a run would delete it
        c.arrange();
        const QStringList before = dump();
        const auto result = run();
        EXPECT_EQ(result.outcome, PreparationOutcome::Refused);
        EXPECT_TRUE(result.message.startsWith(QString::fromUtf8(c.messageStart)))
            << result.message.toStdString();
        EXPECT_EQ(dump(), before);
        EXPECT_FALSE(session.CertificateErrorsFound);
    }
}

// --- the tax split, reason codes --------------------------------------------------------------

TEST_F(CertificateFixture, SplitsTheTaxAtTheLimitOfTheYearAndAge)
{
    const struct
    {
        const char *what;
        std::optional<std::pair<const char *, const char *>> limits; // none: no keys
        const char *taxYear;
        QDate birth;
        double site, paye;
    } cases[] = {
        {"limit 0", std::pair{"0", "0"}, "2026", QDate(1980, 5, 5), 0, 15000},
        {"no key, 2008", std::nullopt, "2008", QDate(1980, 5, 5), 3060, 11940},
        {"no key, 2026", std::nullopt, "2026", QDate(1980, 5, 5), 0, 15000},
        {"65 on the year's last day", std::pair{"100", "200"}, "2013", QDate(1948, 2, 28), 200, 14800},
        {"65 a day later", std::pair{"100", "200"}, "2013", QDate(1948, 3, 1), 100, 14900},
        {"29 February, common year", std::pair{"100", "200"}, "2013", QDate(1948, 2, 29), 100, 14900},
        // From the 2014 year no tax stays under 4101, whatever the keys hold.
        {"a limit key in 2014", std::pair{"3060", "3060"}, "2014", QDate(1980, 5, 5), 0, 15000},
        {"an aged limit key in 2026", std::pair{"100", "200"}, "2026", QDate(1961, 2, 28), 0, 15000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        setCompany({{QStringLiteral("Belastingjaar"), QString::fromLatin1(c.taxYear)}});
        if (c.limits)
            setLimits(QString::fromLatin1(c.limits->first), QString::fromLatin1(c.limits->second));
        else
            removeLimits();
        employ(1, QStringLiteral("Een"), QDate(2020, 1, 1), {},
               {{QStringLiteral("Geboortedatum"), c.birth}, {QStringLiteral("RedeKode"), QString()}});
        post(1, 11, QStringLiteral("4101"), 15000, 0); // tax: a debit on a deduction account
        ASSERT_EQ(run().outcome, PreparationOutcome::Done);
        EXPECT_EQ(line(1, QStringLiteral("4101")).value_or(0), c.site); // a total of 0 has no line
        EXPECT_EQ(line(1, QStringLiteral("4102")).value_or(-1), c.paye);
        EXPECT_EQ(masterText(1, QStringLiteral("Certificate")), QStringLiteral("IRP5"));
        EXPECT_EQ(masterText(1, QStringLiteral("RedeKode")), QStringLiteral("00 - Nie van toepassing"));
    }
}

TEST_F(CertificateFixture, EarningsOnlyChangeOnlyTheNotApplicableReason)
{
    employ(1, QStringLiteral("Een"), QDate(2020, 1, 1), {},
           {{QStringLiteral("RedeKode"), QStringLiteral("00 - Nie van toepassing")},
            {QStringLiteral("Certificate"), QStringLiteral("IRP5")}});
    employ(2, QStringLiteral("Twee"), QDate(2020, 1, 1), {},
           {{QStringLiteral("RedeKode"), QStringLiteral("04 - Non-taxable income")},
            {QStringLiteral("Certificate"), QStringLiteral("IRP5")}});
    post(1, 1, QStringLiteral("3601"), 0, 1000);
    post(2, 1, QStringLiteral("3601"), 0, 1000);
    ASSERT_EQ(run().outcome, PreparationOutcome::Done);
    EXPECT_EQ(masterText(1, QStringLiteral("RedeKode")),
              QStringLiteral("02 - Vergoeding is minder as belastingdrempel"));
    EXPECT_EQ(masterText(1, QStringLiteral("Certificate")), QStringLiteral("IT3(a)"));
    EXPECT_EQ(masterText(2, QStringLiteral("RedeKode")), QStringLiteral("04 - Non-taxable income"));
    EXPECT_EQ(masterText(2, QStringLiteral("Certificate")), QStringLiteral("IRP5"));
    EXPECT_EQ(masterText(1, QStringLiteral("ETI")), QStringLiteral("N"));
}

// --- amounts ----------------------------------------------------------------------------------

TEST_F(CertificateFixture, SignsAndRoundingOfTheCodeTotals)
{
    struct Row
    {
        int account;
        const char *code;
        double debit, credit;
    };
    const struct
    {
        const char *what;
        QList<Row> rows;
        const char *code;
        double expected;
    } cases[] = {
        {"credit on an earning", {{1, "3601", 0, 500}}, "3601", 500},
        {"debit on a deduction", {{11, "4101", 500, 0}}, "4102", 500},
        {"debit on an earning", {{1, "3601", 500, 0}}, "3601", -500},
        {"cents of an earning cut", {{1, "3601", 0, 1000.60}}, "3601", 1000},
        {"and counted so in 3699", {{1, "3601", 0, 1000.60}}, "3699", 1000},
        {"UIF doubled", {{12, "4141", 148.50, 0}}, "4141", 297.00},
        {"UIF total of 12.345 held just below",
         {{12, "4141", 12.325, 0}, {12, "4141", 0.02, 0}},
         "4141",
         24.68},
        {"rounded up into a rand", {{1, "3605", 0, 1234.0}, {1, "3605", 0, 0.996}}, "3605", 1235},
        {"rounded and cut", {{1, "3605", 0, 1234.0}, {1, "3605", 0, 0.994}}, "3605", 1234},
    };
    int number = 1;
    for (const auto &c : cases) {
        employ(number, QString::fromLatin1(c.what));
        for (const Row &r : c.rows)
            post(number, r.account, QString::fromLatin1(r.code), r.debit, r.credit);
        ++number;
    }
    ASSERT_EQ(run().outcome, PreparationOutcome::Done);
    number = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(line(number++, QString::fromLatin1(c.code)).value_or(-99999), c.expected, 0.000001);
    }
}

TEST_F(CertificateFixture, DerivedTotals)
{
    employ(1, QStringLiteral("Een"));
    post(1, 1, QStringLiteral("3602"), 0, 500);
    post(1, 1, QStringLiteral("3703"), 0, 200);
    post(1, 1, QStringLiteral("3601"), 0, 1000);
    post(1, 1, QStringLiteral("3605"), 0, 300);
    post(1, 1, QStringLiteral("3607"), 0, 40);
    post(1, 1, QStringLiteral("3701"), 0, 1000);
    post(1, 1, QStringLiteral("3802"), 0, 500);
    post(1, 1, QStringLiteral("3699"), 0, 77); // the history's own total
    post(1, 11, QStringLiteral("4101"), 900, 0);
    post(1, 12, QStringLiteral("4141"), 10, 0);
    post(1, 21, QStringLiteral("4142"), 20, 0);
    post(1, 13, QStringLiteral("4001"), 100, 0);
    post(1, 13, QStringLiteral("4005"), 50, 0);
    post(1, 13, QStringLiteral("4474"), 25, 0);
    for (const char *period : {"202602", "201602"}) {
        SCOPED_TRACE(period);
        ASSERT_EQ(run(QString::fromLatin1(period)).outcome, PreparationOutcome::Done);
        EXPECT_EQ(line(1, QStringLiteral("3696")), 700.0);
        // 3601 + 3605 + 3607 + 3701 + 3802; not 3602, 3703 or the history's 3699.
        EXPECT_EQ(line(1, QStringLiteral("3699")), QString::fromLatin1(period) == QLatin1String("201602")
                                                       ? 77.0
                                                       : 1000.0 + 300 + 40 + 1000 + 500);
        EXPECT_EQ(line(1, QStringLiteral("4101")), std::nullopt); // 0: no line
        EXPECT_EQ(line(1, QStringLiteral("4102")), 900.0);
        EXPECT_EQ(line(1, QStringLiteral("4149")), 20.0 + 20 + 0 + 900); // UIF doubled
        EXPECT_EQ(line(1, QStringLiteral("4497")), 175.0);
        EXPECT_EQ(line(1, QStringLiteral("4582")), 1200.0);
    }
}

// The totals by the revenue authority's current rules: 3830 and a small 3622 are non-taxable,
// 3697 is never counted again in 3699, 4582 leaves 3702 out, 4149 counts the tax on a lump sum
// (4115), and a certificate with only that tax is an IRP5.
TEST_F(CertificateFixture, DerivedTotalsByTheCurrentComposition)
{
    employ(1, QStringLiteral("Een"), QDate(2020, 1, 1), {},
           {{QStringLiteral("RedeKode"), QStringLiteral("00 - Nie van toepassing")}});
    post(1, 1, QStringLiteral("3601"), 0, 1000);
    post(1, 1, QStringLiteral("3830"), 0, 300);
    post(1, 1, QStringLiteral("3622"), 0, 4000);
    post(1, 1, QStringLiteral("3697"), 0, 50);
    post(1, 1, QStringLiteral("3701"), 0, 1000);
    post(1, 1, QStringLiteral("3702"), 0, 500);
    post(1, 11, QStringLiteral("4115"), 250, 0);
    post(1, 12, QStringLiteral("4141"), 10, 0);
    post(1, 21, QStringLiteral("4142"), 20, 0);
    ASSERT_EQ(run().outcome, PreparationOutcome::Done);
    EXPECT_EQ(line(1, QStringLiteral("3696")), 300.0 + 4000);
    EXPECT_EQ(line(1, QStringLiteral("3699")), 1000.0 + 1000 + 500);
    EXPECT_EQ(line(1, QStringLiteral("4582")), 800.0);
    EXPECT_EQ(line(1, QStringLiteral("4149")), 20.0 + 20 + 250);
    EXPECT_EQ(masterText(1, QStringLiteral("Certificate")), QStringLiteral("IRP5"));
    EXPECT_EQ(masterText(1, QStringLiteral("RedeKode")), QStringLiteral("00 - Nie van toepassing"));
}

TEST_F(CertificateFixture, LinesCodesAndWarnings)
{
    employ(1, QStringLiteral("Een"));
    post(1, 24, QStringLiteral("4118"), 250, 0);
    employ(2, QStringLiteral("Twee"));
    post(2, 1, QStringLiteral("3601"), 0, 800);
    post(2, 1, QStringLiteral("36A1"), 0, 100);
    post(2, 1, QStringLiteral(""), 0, 100);
    post(2, 1, QStringLiteral("10000"), 0, 100);
    post(2, 1, QStringLiteral("3604"), 0, 500); // not in the code list
    const auto result = run();
    ASSERT_EQ(result.outcome, PreparationOutcome::Done);

    const std::map<QString, double> one{
        {QStringLiteral("4118"), 250.0}, {QStringLiteral("4141"), 0.0}, {QStringLiteral("4142"), 0.0}};
    EXPECT_EQ(lines(1), one);
    EXPECT_EQ(masterText(1, QStringLiteral("ETI")), QStringLiteral("Y"));
    EXPECT_EQ(line(2, QStringLiteral("3601")), 800.0);
    EXPECT_EQ(line(2, QStringLiteral("3699")), 1300.0); // 3604 is an earning of 3699 still
    EXPECT_EQ(line(2, QStringLiteral("3604")), std::nullopt);
    EXPECT_EQ(warningsShown, (QStringList{QStringLiteral("Kode is ongeldig (36A1)"),
                                          QStringLiteral("Kode is ongeldig (10000)")}));
    EXPECT_TRUE(session.CertificateErrorsFound);
    EXPECT_EQ(warningsFile(),
              QByteArray("Kode 3604 van 500.00 is nie in die kodelys (KODES) nie en is van die sertifikaat "
                         "uitgelaat  /Twee / 2\r\n"));

    // The lines come in code order with the code list's group and description.
    platform::db::Table t(folder(), QStringLiteral("Tax.db"));
    t.open();
    t.first();
    EXPECT_EQ(t.fieldByName(QStringLiteral("Kode")).asString(), QStringLiteral("4118"));
    EXPECT_EQ(t.fieldByName(QStringLiteral("Grp")).asInteger(), 6);
    EXPECT_EQ(t.fieldByName(QStringLiteral("Beskrywing")).asString(),
              QStringLiteral("Employment tax incentive"));
    EXPECT_EQ(t.fieldByName(QStringLiteral("IndKlaring")).asString(), QString());
}

TEST_F(CertificateFixture, WarningsLinesOfTheRunInEnglish)
{
    platform::core::setEnglish(true);
    employ(1, QStringLiteral("Één"), QDate(2026, 6, 1)); // after the year: reported
    post(1, 1, QStringLiteral("3604"), 0, 500);
    addRow(QStringLiteral("BSTAAT.DB"),
           {{QStringLiteral("Nommer"), 3}, {QStringLiteral("Naam"), QStringLiteral("Ƶ Drie")}});
    post(3, 1, QStringLiteral("3601"), 0, 500);
    ASSERT_EQ(run().outcome, PreparationOutcome::Done);
    EXPECT_EQ(
        warningsFile(),
        QByteArray("Indiens- en ontslagdatums buite finansiele jaar  /\xC9\xE9n / 1\r\n"
                   "Code 3604 of 500.00 is not in the code list (KODES) and is left off the certificate  "
                   "/\xC9\xE9n / 1\r\n"
                   "Indiens- en ontslagdatums buite finansiele jaar  /? Drie / 3\r\n"
                   "Not in the employee master, its fields are not set  /? Drie / 3\r\n"));
    // A reported employee gets no pay periods worked, not another's.
    EXPECT_EQ(masterField(1, QStringLiteral("Betaalpergewerk")).toDouble(), 0.0);
    EXPECT_EQ(line(3, QStringLiteral("3601")), 500.0);
}

// --- the pay sheet, the questions, failures -------------------------------------------------

TEST_F(CertificateFixture, PaySheetRecordsWithoutLinesGoSelectedOrNot)
{
    setCompany({{QStringLiteral("BKlok"), 1}, {QStringLiteral("EKlok"), 2}});
    employ(1, QStringLiteral("Een"));
    post(1, 1, QStringLiteral("3601"), 0, 100);
    employ(5, QStringLiteral("Vyf")); // outside the selection, no lines
    employ(6, QStringLiteral("Ses")); // outside, lines from an earlier run
    addRow(QStringLiteral("Tax.db"), {{QStringLiteral("Nommer"), 6},
                                      {QStringLiteral("Kode"), QStringLiteral("3601")},
                                      {QStringLiteral("Bedrag"), 7.0}});
    ASSERT_EQ(run().outcome, PreparationOutcome::Done);
    EXPECT_TRUE(onPaySheet(1));
    EXPECT_FALSE(onPaySheet(5));
    EXPECT_TRUE(onPaySheet(6));
    EXPECT_EQ(line(6, QStringLiteral("3601")), 7.0);                 // passed over, kept
    EXPECT_TRUE(masterField(5, QStringLiteral("Nommer")).isValid()); // the master record stays
}

TEST_F(CertificateFixture, EitherQuestionAnsweredNoLeavesOnlyAnEmptyList)
{
    employ(1, QStringLiteral("Een"));
    post(1, 1, QStringLiteral("3601"), 0, 100);
    employ(2, QStringLiteral("Twee"));
    QFile f(open->file(QStringLiteral("FOUTE.TXT")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("an earlier run's line\r\n");
    f.close();
    session.CertificateErrorsFound = true;
    const QStringList before = dump();
    for (const auto &[first, second] : {std::pair{false, true}, std::pair{true, false}}) {
        EXPECT_EQ(run(QStringLiteral("202602"), first, second).outcome, PreparationOutcome::Declined);
        EXPECT_EQ(dump(), before);
        EXPECT_EQ(warningsFile(), QByteArray());
        EXPECT_FALSE(session.CertificateErrorsFound);
    }
    EXPECT_EQ(questions.size(), 2);
    EXPECT_EQ(
        questions.first(),
        QStringLiteral("Genereer SARS verslae volgens die opsies hierlangsaan (Begin- en eind "
                       "werknemers/werkspanne) ? - WAARSKUWING BETAALLêERS BUITE DIE OPSIES GAAN UITGEHAAL "
                       "WORD !!! Is u seker ?"));
    EXPECT_EQ(questions.last(),
              QStringLiteral("Begin- en eind werknemers/werkspanne moet almal insluit  ? - "
                             "WAARSKUWING BETAALLêERS BUITE DIE OPSIES GAAN UITGEHAAL WORD !!! Is "
                             "u seker ?"));
    platform::core::setEnglish(true);
    run(QStringLiteral("202602"), true, false);
    EXPECT_EQ(questions,
              (QStringList{QStringLiteral("Generate SARS reports accordingly the options (Start and End "
                                          "workgroup/employee)? - WARNING ! PAY ENVELOPES OUTSIDE THE "
                                          "OPTIONS WILL BE REMOVED !!! Are you sure ?"),
                           QStringLiteral("Start and End workgroup/employee selection must include all - "
                                          "WARNING ! PAY ENVELOPES OUTSIDE THE OPTIONS WILL BE REMOVED "
                                          "!!! Are you sure ?")}));
}

TEST_F(CertificateFixture, AFailureLeavesTheTablesAsTheyWereAndNamesTheEmployee)
{
    for (int n = 1; n <= 5; ++n) {
        employ(n, QStringLiteral("Werker %1").arg(n));
        post(n, 1, QStringLiteral("3601"), 0, 100.0 * n);
        addRow(QStringLiteral("Tax.db"), {{QStringLiteral("Nommer"), n},
                                          {QStringLiteral("Kode"), QStringLiteral("3601")},
                                          {QStringLiteral("Bedrag"), 1.0}});
    }
    employ(9, QStringLiteral("Nege")); // would lose its pay-sheet record
    const QStringList before = dump();
    const auto result = run(QStringLiteral("202602"), true, true, [](int done, int) {
        if (done == 2)
            throw platform::db::DbError(QStringLiteral("disk full"));
    });
    EXPECT_EQ(result.outcome, PreparationOutcome::Failed);
    EXPECT_TRUE(result.message.contains(QStringLiteral("Werker 3 / 3: disk full")))
        << result.message.toStdString();
    EXPECT_EQ(dump(), before);
}

TEST_F(CertificateFixture, ASecondRunGivesTheSameLinesAndDropsTypedClearances)
{
    employ(1, QStringLiteral("Een"));
    post(1, 1, QStringLiteral("3601"), 0, 1000);
    post(1, 11, QStringLiteral("4101"), 150, 0);
    ASSERT_EQ(run().outcome, PreparationOutcome::Done);
    const auto first = lines(1);
    {
        platform::db::Table t(folder(), QStringLiteral("Tax.db"));
        t.open();
        t.first();
        t.edit();
        t.fieldByName(QStringLiteral("IndKlaring")).setAsString(QStringLiteral("typed"));
        t.post();
    }
    ASSERT_EQ(run().outcome, PreparationOutcome::Done);
    EXPECT_EQ(lines(1), first);
    platform::db::Table t(folder(), QStringLiteral("Tax.db"));
    t.open();
    EXPECT_EQ(t.recordCount(), int(first.size()));
    for (t.first(); !t.eof(); t.next())
        EXPECT_EQ(t.fieldByName(QStringLiteral("IndKlaring")).asString(), QString());
}

// --- "Verwerk betaal geskiedenis" -----------------------------------------------------------

class CertificateCommand : public CertificateFixture
{
protected:
    std::unique_ptr<TTabbedJoernaalDlg> dialog(const QString &period)
    {
        auto d = showDialog(5);
        d->ComboBox3->setCurrentIndex(-1);
        if (!period.isEmpty())
            d->ComboBox3->setCurrentText(period);
        ui->clearTranscript();
        return d;
    }

    static QString yes(const QString &q)
    {
        return QStringLiteral("confirmation: ") + q + QStringLiteral(" -> Yes");
    }
    static QString no(const QString &q)
    {
        return QStringLiteral("confirmation: ") + q + QStringLiteral(" -> No");
    }

    const QString q1 = QStringLiteral(
        "Genereer SARS verslae volgens die opsies hierlangsaan (Begin- en eind werknemers/werkspanne) ? - "
        "WAARSKUWING BETAALLêERS BUITE DIE OPSIES GAAN UITGEHAAL WORD !!! Is u seker ?");
    const QString q2 =
        QStringLiteral("Begin- en eind werknemers/werkspanne moet almal insluit  ? - WAARSKUWING "
                       "BETAALLêERS BUITE DIE OPSIES GAAN UITGEHAAL WORD !!! Is u seker ?");
};

TEST_F(CertificateCommand, Transcripts)
{
    employ(1, QStringLiteral("Een"));
    post(1, 1, QStringLiteral("3601"), 0, 1000);
    {
        auto d = dialog(QString());
        d->SpeedButton6Click();
        EXPECT_EQ(ui->lines(),
                  QStringList{QStringLiteral(
                      "information: No reconciliation period has been selected - see combobox above")});
    }
    {
        auto d = dialog(QStringLiteral("202508"));
        for (int i = 0; i < 4; ++i)
            ui->answer(platform::ui::Answer::Yes);
        d->SpeedButton6Click();
        EXPECT_EQ(ui->lines(),
                  (QStringList{yes(q1), yes(q2), yes(q1), yes(q2), QStringLiteral("information: Done")}));
        platform::db::Table creator(folder(), QStringLiteral("Skepper.db"));
        creator.open();
        creator.first();
        EXPECT_EQ(creator.fieldByName(QStringLiteral("FindatumLaaste")).asDate(), QDate(2025, 8, 31));
        EXPECT_NEAR(masterField(1, QStringLiteral("Betaalpergewerk")).toDouble(), 6.0, 0.00001);
        EXPECT_EQ(ui->problems(), QStringList{});
    }
    {
        employ(2, QStringLiteral("Twee"), QDate(2027, 1, 1)); // outside the year: a warnings line
        post(2, 1, QStringLiteral("3601"), 0, 10);
        auto d = dialog(QStringLiteral("202602"));
        for (int i = 0; i < 4; ++i)
            ui->answer(platform::ui::Answer::Yes);
        d->SpeedButton6Click();
        EXPECT_EQ(ui->lines(),
                  (QStringList{
                      yes(q1), yes(q2), yes(q1), yes(q2),
                      QStringLiteral("information: Sien die foute bladsy en korrigeer eers / See fault page "
                                     "and make corrections before continue "),
                      QStringLiteral("information: Done")}));
        EXPECT_EQ(d->Memo1->toPlainText(),
                  QStringLiteral("Indiens- en ontslagdatums buite finansiele jaar  /Twee / 2"));
    }
    {
        auto d = dialog(QStringLiteral("202602"));
        ui->answer(platform::ui::Answer::No)
            .answer(platform::ui::Answer::Yes)
            .answer(platform::ui::Answer::No);
        d->SpeedButton6Click();
        EXPECT_EQ(ui->lines(), (QStringList{no(q1), yes(q1), no(q2)}));
        EXPECT_EQ(ui->problems(), QStringList{});
    }
}

// --- "Change year" ----------------------------------------------------------------------------

class TaxYearChange : public CertificateFixture
{
protected:
    QDate creatorDate(const char *field) const
    {
        platform::db::Table t(folder(), QStringLiteral("Skepper.db"));
        t.open();
        t.first();
        return t.fieldByName(QString::fromLatin1(field)).asDate();
    }
    QString key(const char *k) const
    {
        return platform::ini::IniFile(verwerk()).readString(QStringLiteral("IRP5"), QString::fromLatin1(k),
                                                            QStringLiteral("(none)"));
    }
};

TEST_F(TaxYearChange, SetsTheYearsDatesAndKeys)
{
    const struct
    {
        const char *year;
        QDate first, last;
        const char *max, *max65, *file;
    } cases[] = {
        {"2020", QDate(2019, 3, 1), QDate(2020, 2, 29), "0", "0", "IRP5.20F"},
        {"2008", QDate(2007, 3, 1), QDate(2008, 2, 29), "3060", "0", "IRP5.08"},
        {"2005", QDate(2004, 3, 1), QDate(2005, 2, 28), "5000", "1800", "IRP5.05"},
        {"2018", QDate(2017, 3, 1), QDate(2018, 2, 28), "0", "0", "IRP5.17A"},
        {"2021", QDate(2020, 3, 1), QDate(2021, 2, 28), "0", "0", "IRP5.21A"},
        {"2026", QDate(2025, 3, 1), QDate(2026, 2, 28), "0", "0", "IRP5.26F"},
        {"2028", QDate(2027, 3, 1), QDate(2028, 2, 29), "0", "0", "IRP5.28F"},
    };
    auto d = showDialog(4);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.year);
        setLimits(QStringLiteral("7"), QStringLiteral("7"));
        // The tax-year box changed and not yet posted.
        dm().Tablemagt.edit();
        dm().Tablemagt.fieldByName(QStringLiteral("Belastingjaar")).setAsString(QString::fromLatin1(c.year));
        d->Button1Click();
        EXPECT_FALSE(dm().Tablemagt.isEditing());
        EXPECT_EQ(creatorDate("FindatumEerste"), c.first);
        EXPECT_EQ(creatorDate("FindatumLaaste"), c.last);
        EXPECT_EQ(key("SIBWMAKS"), QString::fromLatin1(c.max));
        EXPECT_EQ(key("SIBWMAKS65"), QString::fromLatin1(c.max65));
        EXPECT_EQ(key("LEGGER"), QString::fromLatin1(c.file));
    }
    EXPECT_EQ(ui->lines(), QStringList{});
}

TEST_F(TaxYearChange, AYearWithoutARowChangesNothing)
{
    auto d = showDialog(4);
    for (const char *year : {"", "1999", "2000"}) {
        SCOPED_TRACE(year);
        QFile f(verwerk());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();
        dm().Tablemagt.edit();
        dm().Tablemagt.fieldByName(QStringLiteral("Belastingjaar")).setAsString(QString::fromLatin1(year));
        d->Button1Click();
        EXPECT_EQ(creatorDate("FindatumEerste"), QDate(2025, 3, 1));
        EXPECT_EQ(creatorDate("FindatumLaaste"), QDate(2026, 2, 28));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes);
    }
}

TEST(TaxYearRows, KeysAsPayrollsOfThoseYearsHoldThem)
{
    const auto row2019 = returns::taxYearRow(QStringLiteral("2019"));
    ASSERT_TRUE(row2019);
    EXPECT_EQ(row2019->max65Key, QStringLiteral("SIBWM2019F"));
    const auto row2021 = returns::taxYearRow(QStringLiteral("2021"));
    ASSERT_TRUE(row2021);
    EXPECT_EQ(row2021->fileKey, QStringLiteral("LEGGER21A"));
    EXPECT_EQ(row2021->fileDefault, QStringLiteral("IRP5.21F"));
    const auto row2030 = returns::taxYearRow(QStringLiteral("2030"));
    ASSERT_TRUE(row2030);
    EXPECT_EQ(row2030->max65Key, QStringLiteral("SIBWM2030A"));
    EXPECT_EQ(row2030->fileKey, QStringLiteral("LEGGER30F"));
    EXPECT_EQ(returns::taxYearRow(QStringLiteral("2000")), std::nullopt);
    const auto row2001 = returns::taxYearRow(QStringLiteral("2001"));
    ASSERT_TRUE(row2001);
    EXPECT_EQ(row2001->maxDefault, QStringLiteral("9900"));
    EXPECT_EQ(row2001->first, QDate(2000, 3, 1));
}
