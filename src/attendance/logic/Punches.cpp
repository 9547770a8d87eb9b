#include "attendance/logic/Punches.h"

#include "attendance/logic/ClockWork.h"

#include "data/logic/Unitdata.h"

#include "platform/db/ControlsDisabled.h"
#include "platform/db/Table.h"

namespace attendance {

using platform::db::where;

namespace {

const QString kMagneetnr = QStringLiteral("Magneetnr");
const QString kNaam = QStringLiteral("Naam");

} // namespace

bool matchesPunch(const QString &punchNumber, const QString &magneetnr, const QString &alfanommer)
{
    if (punchNumber.isEmpty())
        return false;
    return punchNumber == magneetnr || punchNumber == alfanommer;
}

PunchOwners::PunchOwners(const QString &payrollFolder)
{
    platform::db::Table sheet(payrollFolder, QStringLiteral("BSTAAT.DB"));
    sheet.setIndexName(QStringLiteral("Numeries"));
    sheet.setFieldNames({QStringLiteral("Nommer"), kNaam, kMagneetnr, QStringLiteral("Alfanommer")});
    sheet.setReadOnly(true);
    sheet.open();
    platform::db::Field &nommer = sheet.fieldByName(QStringLiteral("Nommer"));
    platform::db::Field &naam = sheet.fieldByName(kNaam);
    platform::db::Field &magneetnr = sheet.fieldByName(kMagneetnr);
    platform::db::Field &alfanommer = sheet.fieldByName(QStringLiteral("Alfanommer"));
    for (sheet.first(); !sheet.eof(); sheet.next()) {
        const QString clock = magneetnr.asString(), second = alfanommer.asString();
        for (const QString &number : {clock, second})
            if (matchesPunch(number, clock, second) && !byNumber_.contains(number))
                byNumber_.insert(number, {nommer.asInteger(), naam.asString()});
    }
}

std::optional<PunchOwners::Owner> PunchOwners::ownerOf(const QString &punchNumber) const
{
    const auto it = byNumber_.constFind(punchNumber);
    if (it == byNumber_.constEnd())
        return std::nullopt;
    return *it;
}

int FillNames(TFormdata &dm, platform::db::Table &punches)
{
    const PunchOwners owners(dm.payrollFolder());
    const OpenWhile open(punches);
    const platform::db::ControlsDisabled frozen(punches);
    const Unfiltered every(punches);
    platform::db::Transaction unit = unitOf({&punches});
    platform::db::Field &number = punches.fieldByName(kMagneetnr);
    int named = 0;
    for (punches.first(); !punches.eof(); punches.next()) {
        const std::optional<PunchOwners::Owner> owner = owners.ownerOf(number.asString());
        if (!owner)
            continue;
        naming([&] { return punchText(punches); },
               [&] {
                   punches.edit();
                   punches.fieldByName(kNaam).setAsString(owner->naam);
                   punches.post();
               });
        ++named;
    }
    unit.commit();
    return named;
}

platform::db::Filter clockNumberRange(const QString &from, const QString &to)
{
    return where(kMagneetnr) >= from && where(kMagneetnr) <= to;
}

platform::db::Filter clockNumberRangeOn(const QString &from, const QString &to, const QDate &day)
{
    return clockNumberRange(from, to) && where(QStringLiteral("Datum")) == day;
}

platform::db::Filter workGroupFilter(const QString &workGroup)
{
    return where(QStringLiteral("Werkspan")) == workGroup.left(20);
}

platform::db::Filter detailStatusFilter(const QString &status)
{
    const auto field = where(QStringLiteral("Status"));
    if (status.isEmpty())
        return field.isNull() || field == QString();
    return field == status;
}

} // namespace attendance
