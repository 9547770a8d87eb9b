/*
 * Gives each test a payroll folder of its own without installing the table set again. templateHome
 * installs the set once per process, makePayroll copies it, and DataModuleTest points a data
 * module at the copy. The installed set is shared, so tests must change only their copies.
 */
#include "support/PayrollFixture.h"

#include "data/logic/EngineTableStore.h"
#include "data/logic/Installation.h"
#include "data/logic/SharedState.h"
#include "data/logic/TableSet.h"

#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"

#include <QDir>

namespace fixture {

QString templateHome()
{
    static QTemporaryDir home;
    static bool made = false;
    if (!made) {
        data::EngineTableStore store;
        data::installTableSet(store, {home.path(), home.path(), {}});
        // Set only after the installation, so if that throws, the next call tries again.
        made = true;
    }
    return home.path();
}

QString makePayroll(const QTemporaryDir &dir)
{
    const QString folder = dir.filePath(QStringLiteral("Payroll"));
    QDir().mkpath(folder);
    const QString home = templateHome();
    for (const QString &name : data::templateCopyOrder())
        platform::db::TableFiles::copy(home, name + QStringLiteral(".db"), folder);
    return folder;
}

} // namespace fixture

void DataModuleTest::SetUp()
{
    data::resetSharedState();
    payroll = fixture::makePayroll(dir);
    dm = std::make_unique<TFormdata>();
    dm->setPayrollFolder(payroll);
}

void DataModuleTest::TearDown()
{
    // The data module goes while its folder still exists, since dir is a member and is removed
    // only after TearDown.
    dm.reset();
    data::resetSharedState();
}

void DataModuleTest::addRow(const QString &table, const QList<std::pair<QString, QVariant>> &values)
{
    platform::db::Table t(payroll, table);
    t.open();
    t.append();
    for (const auto &[field, value] : values)
        t.fieldByName(field).setValue(value);
    t.post();
}

void DataModuleTest::setCompany(const QList<std::pair<QString, QVariant>> &values)
{
    platform::db::Table t(payroll, QStringLiteral("FIRMA.DB"));
    t.open();
    t.first();
    // An existing company record is edited, so repeated calls change the same record instead of
    // adding another.
    if (t.isEmpty())
        t.append();
    else
        t.edit();
    for (const auto &[field, value] : values)
        t.fieldByName(field).setValue(value);
    t.post();
}
