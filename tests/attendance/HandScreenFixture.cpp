#include "HandScreenFixture.h"

#include "platform/db/Table.h"

#include <QDate>

using platform::db::Table;

HandScreenTest::HandScreenTest(const fixture::OpenPayrollOptions &options)
    : open(options), savedForms_(shell::payrollScreenForms), savedHours_(TFormbstaat::showHoursForm),
      savedRegister_(TFormbstaat::showRegisterForm)
{
    addRow(QStringLiteral("BSTAAT.DB"), {{QStringLiteral("Nommer"), 1},
                                         {QStringLiteral("Naam"), QStringLiteral("Botha JP")},
                                         {QStringLiteral("Betaal"), QStringLiteral("Betaal")}});
    addRow(QStringLiteral("BSTAAT.DB"), {{QStringLiteral("Nommer"), 2},
                                         {QStringLiteral("Naam"), QStringLiteral("Nel A")},
                                         {QStringLiteral("Betaal"), QStringLiteral("Betaal")}});
    addRow(QStringLiteral("PERIODES.DB"), {{QStringLiteral("Periodenr"), 1},
                                           {QStringLiteral("Begindatum"), QDate(2024, 3, 1)},
                                           {QStringLiteral("Einddatum"), QDate(2024, 3, 31)}});
    Table company(open.folder(), QStringLiteral("FIRMA.DB"));
    company.open();
    company.first();
    company.edit();
    company.fieldByName(QStringLiteral("Periode")).setAsInteger(1);
    company.fieldByName(QStringLiteral("BPerDatum")).setAsDate(QDate(2024, 3, 1));
    company.fieldByName(QStringLiteral("EPerDatum")).setAsDate(QDate(2024, 3, 31));
    company.post();
    shell::payrollScreenForms.paySheet = [](QWidget *parent, const QString &name) {
        paysheet::showPaySheet(parent, name);
    };
    installHoursForm();
}

HandScreenTest::~HandScreenTest()
{
    shell::payrollScreenForms = savedForms_;
    TFormbstaat::showHoursForm = savedHours_;
    TFormbstaat::showRegisterForm = savedRegister_;
}

void HandScreenTest::addRow(const QString &table, const QList<std::pair<QString, QVariant>> &values)
{
    Table t(open.folder(), table);
    t.open();
    t.append();
    for (const auto &[field, value] : values)
        t.fieldByName(field).setValue(value);
    t.post();
}

double HandScreenTest::sheet(int nommer, const char *field)
{
    Table t(open.folder(), QStringLiteral("BSTAAT.DB"));
    t.open();
    EXPECT_TRUE(t.locate({QStringLiteral("Nommer")}, {nommer}));
    return t.fieldByName(QLatin1String(field)).asFloat();
}

int HandScreenTest::leaveRows()
{
    Table t(open.folder(), QStringLiteral("LEAVE.DB"));
    t.open();
    return t.recordCount();
}
