/*
 * Walks the pay sheet from first to last and relies on the linked datasets moving with it, so each
 * step sees one employee's master record and termination rows. The pay sheet's own position is not
 * restored afterwards.
 */
#include "paysheet/logic/EngagementDates.h"

#include "platform/db/Dataset.h"

namespace paysheet {

void syncEngagementDates(platform::db::Dataset &paySheet, platform::db::Dataset &master,
                         platform::db::Dataset &terminations)
{
    for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
        if (master.isEmpty())
            continue;
        QVariant engaged;
        if (!terminations.isEmpty()) {
            terminations.last();
            engaged = terminations.fieldByName(QStringLiteral("Indiensdatum")).value();
        }
        platform::db::Field &date = master.fieldByName(QStringLiteral("Datum indiens"));
        platform::db::Field &eti = master.fieldByName(QStringLiteral("ETI"));
        // A null date does not overwrite the stored one, and an equal date counts as no change.
        const bool newDate = !engaged.isNull() && date.value() != engaged;
        const bool marked = eti.asString() == QLatin1String("X");
        if (!newDate && !marked)
            continue;
        master.edit();
        if (newDate)
            date.setValue(engaged);
        if (marked)
            eti.clear();
        master.post();
    }
}

} // namespace paysheet
