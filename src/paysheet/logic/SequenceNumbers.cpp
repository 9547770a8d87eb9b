/*
 * Numbers the pay sheet in its current order and refreshes two employee fields from the master in
 * the same pass. The order and filter set by the caller decide which record gets which number.
 */
#include "paysheet/logic/SequenceNumbers.h"

#include "platform/db/Dataset.h"

namespace paysheet {

void assignSequenceNumbers(platform::db::Dataset &paySheet, platform::db::Dataset &master,
                           const std::function<void()> &step)
{
    const QString nommer = QStringLiteral("Nommer");
    int n = 0;
    for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
        if (step)
            step();
        paySheet.edit();
        // Counted before the master is searched, so an employee missing there still gets a number
        // and leaves no gap.
        paySheet.fieldByName(QStringLiteral("Volgnr")).setAsInteger(++n);
        if (master.locate({nommer}, {paySheet.fieldByName(nommer).value()})) {
            paySheet.fieldByName(QStringLiteral("Posnaam"))
                .setAsString(master.fieldByName(QStringLiteral("Posbenaming")).asString());
            paySheet.fieldByName(QStringLiteral("Geslag"))
                .setAsString(master.fieldByName(QStringLiteral("Geslag")).asString());
        }
    }
    paySheet.first();
}

} // namespace paysheet
