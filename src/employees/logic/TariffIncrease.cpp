/*
 * Raises pay-sheet tariffs by a percentage and copies each result to the employee master, for one
 * record or for the whole pay sheet in one transaction.
 */
#include "employees/logic/TariffIncrease.h"

#include "data/logic/Unitdata.h"

#include "platform/core/NumberFormat.h"
#include "platform/db/Transaction.h"

namespace employees {

std::optional<double> readPercentage(const QString &text)
{
    // The regional reading goes first; only text it rejects is tried with a point.
    if (const std::optional<double> regional = platform::core::parseNumber(text))
        return regional;
    return platform::core::parseNumber(text, QLatin1Char('.'));
}

void raiseTariff(TFormdata &dm, double percentage)
{
    platform::db::Dataset &sheet = dm.Table16;
    if (sheet.isEmpty())
        return;
    sheet.edit();
    platform::db::Field &tariff = sheet.fieldByName(QStringLiteral("Tarief1"));
    // A tariff of 50 raised by 10 becomes 50 x 1.1 = 55; a negative percentage lowers it.
    tariff.setAsFloat(tariff.asFloat() * (1 + percentage / 100));
    sheet.post();
    const double raised = sheet.fieldByName(QStringLiteral("Tarief1")).asFloat();
    platform::db::Dataset &master = dm.Table12;
    if (master.active() && !master.isEmpty()) {
        master.edit();
        master.fieldByName(QStringLiteral("Uurtarief")).setAsFloat(raised);
        master.post();
    }
}

void raiseAllTariffs(TFormdata &dm, double percentage, const std::function<void()> &step)
{
    // An exception from a record or from step leaves before the commit.
    platform::db::Transaction tx(dm.payrollFolder(), {dm.Table16.tableName(), dm.Table12.tableName()});
    for (dm.Table16.first(); !dm.Table16.eof(); dm.Table16.next()) {
        raiseTariff(dm, percentage);
        if (step)
            step();
    }
    tx.commit();
    dm.Table16.last();
}

} // namespace employees
