/*
 * Reads accounts 1 to 20 of the REKENING table into local arrays and then hands them to
 * paySheetState, indexed by pay-sheet line.
 */
#include "data/logic/PaySheetState.h"

#include "platform/db/Table.h"

namespace data {

void loadPayLineFlags(const QString &payrollFolder)
{
    platform::db::Table rekening(payrollFolder, QStringLiteral("REKENING.DB"));
    rekening.open();
    PayLineArray<PayLineFlag> flags;
    PayLineArray<PayLineText> texts;
    for (int line = 1; line <= 20; ++line) {
        if (!rekening.findKey({line}))
            continue;
        flags[line].money = rekening.fieldByName(QStringLiteral("Natura")).asInteger() == 1 ? 1 : 0;
        flags[line].fixed = rekening.fieldByName(QStringLiteral("Vaste")).asInteger();
        texts[line].description = rekening.fieldByName(QStringLiteral("Beskrywing")).asString();
        texts[line].unit = rekening.fieldByName(QStringLiteral("Eenh")).asString();
        texts[line].code = rekening.fieldByName(QStringLiteral("Kode")).asString();
    }
    // Assigned only after the last read, so an exception on the way leaves the earlier flags and
    // texts in place.
    paySheetState.PayLineFlags = flags;
    paySheetState.PayLineTexts = texts;
}

} // namespace data
