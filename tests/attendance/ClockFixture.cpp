#include "ClockFixture.h"

#include "platform/core/RegionalSettings.h"
#include "platform/db/TableFiles.h"

#include <QDir>

#include <gtest/gtest.h>

void ClockTest::SetUp()
{
    DataModuleTest::SetUp();
    platform::core::RegionalSettings::setCurrent({});
    home = dir.filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    platform::db::TableFiles::copy(fixture::templateHome(), QStringLiteral("Data.db"), home);
    punches = std::make_unique<platform::db::Table>(home, QStringLiteral("Data.db"));
    punches->setIndexName(QStringLiteral("Tydorder"));
}

void ClockTest::TearDown()
{
    punches.reset();
    DataModuleTest::TearDown();
}

void ClockTest::addEmployee(int nommer, const QString &naam, const QString &magneetnr,
                            const QString &alfanommer, const QString &werkspan)
{
    addRow(QStringLiteral("BSTAAT.DB"), {{QStringLiteral("Nommer"), nommer},
                                         {QStringLiteral("Naam"), naam},
                                         {QStringLiteral("Magneetnr"), magneetnr},
                                         {QStringLiteral("Alfanommer"), alfanommer},
                                         {QStringLiteral("Werkspan"), werkspan}});
}

void ClockTest::setSheet(int nommer, const QList<std::pair<QString, QVariant>> &values) const
{
    platform::db::Table t(payroll, QStringLiteral("BSTAAT.DB"));
    t.open();
    ASSERT_TRUE(t.locate({QStringLiteral("Nommer")}, {nommer}));
    t.edit();
    for (const auto &[field, value] : values)
        t.fieldByName(field).setValue(value);
    t.post();
}

void ClockTest::setPeriod(const QDate &begin, const QDate &end, bool inPeriodTable)
{
    setCompany({{QStringLiteral("Periode"), 1},
                {QStringLiteral("BPerDatum"), begin},
                {QStringLiteral("EPerDatum"), end}});
    if (inPeriodTable)
        addRow(QStringLiteral("PERIODES.DB"), {{QStringLiteral("Periodenr"), 1},
                                               {QStringLiteral("Begindatum"), begin},
                                               {QStringLiteral("Einddatum"), end}});
}

void appendPunch(const QString &home, const QString &magneetnr, const QDate &day, const QTime &time,
                 const QString &status, const QString &naam)
{
    platform::db::Table t(home, QStringLiteral("Data.db"));
    t.open();
    t.append();
    t.fieldByName(QStringLiteral("Magneetnr")).setAsString(magneetnr);
    t.fieldByName(QStringLiteral("Datum")).setAsDate(day);
    t.fieldByName(QStringLiteral("Tyd")).setAsTime(time);
    t.fieldByName(QStringLiteral("Status")).setAsString(status);
    t.fieldByName(QStringLiteral("Naam")).setAsString(naam);
    t.post();
}

void ClockTest::addPunch(const QString &magneetnr, const QDate &day, const QTime &time, const QString &status,
                         const QString &naam)
{
    appendPunch(home, magneetnr, day, time, status, naam);
}
