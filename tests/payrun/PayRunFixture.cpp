/*
 * Builds a small payroll on disk, runs the pay calculation over it and reads the stored results
 * back. SetUp must come first, since it makes the payroll folder current and fixes the date,
 * language and company settings that the calculation depends on. Tests then add rows, call run(),
 * which selects the paid sheets and reports to the shared bars, and check the outcome. The reading
 * helpers open their own Table, so they see what was stored and not what the data module holds in
 * memory.
 */
#include "PayRunFixture.h"

#include "data/logic/PaySheetState.h"

#include "platform/core/Language.h"
#include "platform/db/Table.h"

#include "support/TestSupport.h"

#include <QDir>

#include <cmath>

using platform::db::Table;

// The base class goes first because the payroll folder and dm are used right after it.
void PayRunFixture::SetUp()
{
    DataModuleTest::SetUp();
    previousFolder_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(payroll)); // the tax exchange's files live in the payroll folder
    previousSettings_ = platform::core::RegionalSettings::current();
    platform::core::RegionalSettings::setCurrent({});
    platform::core::setEnglish(true);
    // A fixed day keeps ages and the tax year the same whenever the tests are run.
    dm->today = [] { return Today; };
    setCompany({{QStringLiteral("BetaalPeriode"), QStringLiteral("Maandeliks")},
                {QStringLiteral("Belastingjaar"), 2025.0},
                {QStringLiteral("BelastingTabelle"), QStringLiteral("R.S.A.")},
                {QStringLiteral("Afronding"), QStringLiteral("01c")},
                {QStringLiteral("Afronding1"), QStringLiteral("Na Bo")}});
}

void PayRunFixture::TearDown()
{
    // The current folder and the regional settings belong to the whole process, so they are put
    // back for tests that follow.
    DataModuleTest::TearDown();
    platform::core::RegionalSettings::setCurrent(previousSettings_);
    QDir::setCurrent(previousFolder_);
}

void PayRunFixture::addEmployee(int nommer, const Row &sheetValues, const Row &masterValues, double age)
{
    Row s{{QStringLiteral("Nommer"), nommer},
          {QStringLiteral("Naam"), QStringLiteral("Werker %1").arg(nommer)},
          {QStringLiteral("Werkspan"), QStringLiteral("A")},
          {QStringLiteral("Betaal"), QStringLiteral("Betaal")}};
    // The given values come after the defaults, so a test can override one, as with a Betaal of
    // "Betaal nie".
    addRow(QStringLiteral("BSTAAT.DB"), s + sheetValues);
    // Ouderdom1 counts days over 365.25 up to today.
    const QDate born = Today.addDays(-qint64(std::llround(age * 365.25)));
    Row m{{QStringLiteral("Nommer"), nommer}, {QStringLiteral("Geboortedatum"), born}};
    addRow(QStringLiteral("AANSTEL.DB"), m + masterValues);
}

void PayRunFixture::addLeave(int nommer, const Row &values)
{
    addRow(QStringLiteral("LEAVE.DB"), Row{{QStringLiteral("KlokNr"), nommer}} + values);
}

void PayRunFixture::setAccount(int no, const Row &values)
{
    Table t(payroll, QStringLiteral("REKENING.DB"));
    t.setIndexName(QStringLiteral("numeries"));
    t.open();
    // The account must already exist. A failed ASSERT leaves this helper only, and the calling
    // test carries on with the failure recorded.
    ASSERT_TRUE(t.findKey({no})) << no;
    t.edit();
    for (const auto &[field, value] : values)
        t.fieldByName(field).setValue(value);
    t.post();
}

payrun::RunResult PayRunFixture::run(const payrun::RunOptions &options)
{
    return run(options, shipped());
}

payrun::RunResult PayRunFixture::run(const payrun::RunOptions &options,
                                     const payrun::TaxTableExchange &exchange)
{
    // The flags come from the payroll's tables, so they are loaded on every run and pick up what
    // setAccount changed before it.
    data::loadPayLineFlags(payroll); // as the pay-sheet screen does when it opens
    dm->Table16.open();
    dm->Table16.setFilter(payrun::paySheetSelection(1, 9999, QStringLiteral("A"), QStringLiteral("Z")));
    dm->Table16.setFiltered(true);
    return payrun::RunCalculations(*dm, options, bars, exchange);
}

QVariant PayRunFixture::sheetValue(int nommer, const char *field) const
{
    Table t(payroll, QStringLiteral("BSTAAT.DB"));
    t.open();
    // A missing sheet gives a text, which sheet() turns into 0.0. Where 0 is the expected amount,
    // sheetText() can tell the two apart.
    if (!t.findKey({nommer}))
        return QStringLiteral("<no pay sheet>");
    return t.fieldByName(QString::fromLatin1(field)).value();
}

double PayRunFixture::sheet(int nommer, const char *field) const
{
    return sheetValue(nommer, field).toDouble();
}

QString PayRunFixture::sheetText(int nommer, const char *field) const
{
    return sheetValue(nommer, field).toString();
}

double PayRunFixture::master(int nommer, const char *field) const
{
    Table t(payroll, QStringLiteral("AANSTEL.DB"));
    t.setIndexName(QStringLiteral("Snumeries"));
    t.open();
    // An impossible amount, so a missing master record fails a comparison instead of passing as
    // zero.
    if (!t.findKey({nommer}))
        return -999999;
    return t.fieldByName(QString::fromLatin1(field)).asFloat();
}

// Each record becomes one line such as Nommer=1|Naam=Werker 1, so a failed comparison shows which
// field changed.
QStringList PayRunFixture::dump(const char *table) const
{
    Table t(payroll, QString::fromLatin1(table));
    t.open();
    QStringList rows;
    for (t.first(); !t.eof(); t.next()) {
        QStringList values;
        for (int i = 0; i < t.fieldCount(); ++i)
            values << t.field(i).name() + QLatin1Char('=') + t.field(i).asString();
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

payrun::TaxTableExchange PayRunFixture::shipped()
{
    // The path starts from the test binaries' folder, because SetUp has made the payroll folder
    // the current one.
    return payrun::TaxTableExchange(QDir(testsupport::binDir()).filePath(QStringLiteral(TAXTABLES_FILE)));
}

payrun::TaxTableExchange PayRunFixture::probe()
{
    return payrun::TaxTableExchange(QDir(testsupport::binDir()).filePath(QStringLiteral(PROBE_FILE)));
}

void PayRunFixture::probeAnswers(const QByteArray &bytes) const
{
    // The bytes are written as given, so a test decides on the line ending itself, as in
    // "100\r\n".
    testsupport::writeFile(QDir(payroll).filePath(QStringLiteral("Probe.answer")), bytes);
}

QByteArray PayRunFixture::fileInPayroll(const char *name) const
{
    return testsupport::readFile(QDir(payroll).filePath(QString::fromLatin1(name)));
}
