#include "support/PayrollFixture.h"

#include "shell/logic/EngineTableStore.h"
#include "shell/logic/Installation.h"
#include "shell/logic/TableSet.h"

#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"

#include <QDir>

namespace fixture {

QString templateHome()
{
    static QTemporaryDir home;
    static bool made = false;
    if (!made) {
        shell::EngineTableStore store;
        shell::installTableSet(store, {home.path(), home.path(), {}});
        made = true;
    }
    return home.path();
}

QString makePayroll(const QTemporaryDir &dir)
{
    const QString folder = dir.filePath(QStringLiteral("Payroll"));
    QDir().mkpath(folder);
    const QString home = templateHome();
    for (const QString &name : shell::templateCopyOrder())
        platform::db::TableFiles::copy(home, name + QStringLiteral(".db"), folder);
    return folder;
}

void resetSharedState()
{
    shell::AccessLevel = 0;
    shell::PaySheetOpen = false;
    shell::FilterBeginPeriod = 0;
    shell::FilterEndPeriod = 0;
    shell::CallerCode = 0;
    shell::Eng = false;
    shell::PieceWorkOptions = 0;
    shell::LabourCosting = false;
    shell::LabourCostingLines.fill(false);
    shell::FormIndiens = nullptr;
    shell::PayLineFlags.reset();
    shell::PayLineTexts.reset();
}

} // namespace fixture

void DataModuleTest::SetUp()
{
    fixture::resetSharedState();
    payroll = fixture::makePayroll(dir);
    dm = std::make_unique<TFormdata>();
    dm->setPayrollFolder(payroll);
}

void DataModuleTest::TearDown()
{
    dm.reset();
    fixture::resetSharedState();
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
    if (t.isEmpty())
        t.append();
    else
        t.edit();
    for (const auto &[field, value] : values)
        t.fieldByName(field).setValue(value);
    t.post();
}
