#include "attendance/logic/ClockWork.h"

#include "platform/core/RegionalSettings.h"
#include "platform/db/Table.h"

namespace attendance {

OpenWhile::OpenWhile(platform::db::Dataset &dataset) : dataset_(dataset)
{
    if (!dataset_.active()) {
        dataset_.open();
        opened_ = true;
    }
}

OpenWhile::~OpenWhile()
{
    if (!opened_)
        return;
    try {
        dataset_.close();
    } catch (...) { // a close that fails leaves nothing to undo
    }
}

Unfiltered::Unfiltered(platform::db::Dataset &dataset) : dataset_(dataset), was_(dataset.filtered())
{
    dataset_.setFiltered(false);
}

Unfiltered::~Unfiltered()
{
    try {
        dataset_.setFiltered(was_);
    } catch (...) { // the filter is only what the screen shows
    }
}

platform::db::Transaction unitOf(std::initializer_list<const platform::db::Table *> tables)
{
    QStringList names;
    for (const platform::db::Table *t : tables)
        names << t->tableName();
    return platform::db::Transaction((*tables.begin())->databaseName(), names);
}

QString employeeText(platform::db::Dataset &paySheet)
{
    return QStringLiteral("Employee ") + paySheet.fieldByName(QStringLiteral("Nommer")).asString();
}

QString punchText(platform::db::Dataset &punches)
{
    return QStringLiteral("Punch %1 of %2 %3")
        .arg(punches.fieldByName(QStringLiteral("Magneetnr")).asString(),
             platform::core::formatShortDate(punches.fieldByName(QStringLiteral("Datum")).asDate()),
             platform::core::formatLongTime(punches.fieldByName(QStringLiteral("Tyd")).asTime()));
}

} // namespace attendance
