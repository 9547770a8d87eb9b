#pragma once

// Punches and the employees they belong to, and the selections of the clock screens' tables.
//
// A punch belongs to the employee whose clock number (Magneetnr) or second clock number
// (Alfanommer) is its Magneetnr, compared as exact text, capitals counting. An empty number
// matches nothing: an empty punch number belongs to nobody, and an employee without a second
// clock number is not the owner of every empty-numbered punch.

#include "platform/db/Filter.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>

class TFormdata;

namespace platform::db {
class Table;
}

namespace attendance {

bool matchesPunch(const QString &punchNumber, const QString &magneetnr, const QString &alfanommer);

// The pay sheet's employees by the punch numbers they own: the first employee in employee-number
// order that matchesPunch, every record of the pay sheet of the folder (no filter), read once.
class PunchOwners
{
public:
    explicit PunchOwners(const QString &payrollFolder);

    struct Owner
    {
        int nommer = 0;
        QString naam;
    };
    std::optional<Owner> ownerOf(const QString &punchNumber) const;

private:
    QHash<QString, Owner> byNumber_;
};

// "Fill names": every punch of the punch table, in its order and whatever filter it shows, whose
// owner the pay sheet holds gets that employee's Naam; the others keep theirs. One unit of work of the
// punch table's folder; an error leaves every punch as it was and names the punch (ClockError).
// The punch table's controls are frozen while it runs. Returns how many punches were named.
int FillNames(TFormdata &dm, platform::db::Table &punches);

// The punch table's "Filter the clock data table": Magneetnr from .. to, compared as text, so
// "10" and "10000" lie between "1" and "9999" and "99999" does not.
platform::db::Filter clockNumberRange(const QString &from, const QString &to);
// "Filter Date": the same range on one day (Datum).
platform::db::Filter clockNumberRangeOn(const QString &from, const QString &to, const QDate &day);
// "Filter workgroup": the pay sheet's Werkspan equal to the list's text cut to 20 characters.
platform::db::Filter workGroupFilter(const QString &workGroup);
// The punch detail's "Filter": Status equal to the entry; the empty entry gives the rows without one.
platform::db::Filter detailStatusFilter(const QString &status);

} // namespace attendance
