/*
 * Copies twenty successive account records into the shared pay-line arrays of paySheetState. The
 * caller positions the table beforehand, as nothing here rewinds it.
 */
#include "paysheet/logic/PayLineDefinitions.h"

#include "data/logic/PaySheetState.h"

#include "platform/db/Dataset.h"

namespace paysheet {

void readPayLines(platform::db::Dataset &rekening)
{
    using data::paySheetState;
    const auto text = [&rekening](const char *field) {
        return rekening.fieldByName(QString::fromUtf8(field)).asString().left(20);
    };
    for (int line = 1; line <= 20; ++line) {
        data::PayLineFlag &flag = paySheetState.PayLineFlags[line];
        data::PayLineText &texts = paySheetState.PayLineTexts[line];
        // Only a Natura of exactly 1 sets money; 0 and 2 both give 0.
        flag.money = rekening.fieldByName(QStringLiteral("Natura")).asInteger() == 1 ? 1 : 0;
        flag.fixed = rekening.fieldByName(QStringLiteral("Vaste")).asInteger();
        texts.description = text("Beskrywing");
        texts.unit = text("Eenh");
        texts.code = text("Kode");
        if (line < 20)
            rekening.next();
    }
}

} // namespace paysheet
